// A impressão dos recibos de honorários: os recibos da data, as três impressões pelo
// texto das páginas e o arquivo das margens do boleto.
#include "fiscal/contabil/impressaohonorarios.h"
#include "fiscal/regras/tests/regras_fixture.h"

#include "platform/report/exports.h"
#include "platform/ui/tests/testapplication.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace fiscal::contabil {
namespace {

using platform::report::pageTextLines;

class ImpressaoHonorarios : public fiscal::testes::ModuloTeste {
protected:
    void SetUp() override
    {
        ModuloTeste::SetUp();
        abrir({&dm2->Honorarios});
    }
    void recibo(const QDate &data, const char *empresa, const char *razao, double valor1, double valor2 = 0)
    {
        ASSERT_TRUE(dm2->Honorarios.append().ok());
        gravar(dm2->Honorarios, "Data", data);
        gravar(dm2->Honorarios, "CodigoEmpresa", QString::fromUtf8(empresa));
        gravar(dm2->Honorarios, "RazaoSocial", QString::fromUtf8(razao));
        gravar(dm2->Honorarios, "Documento", QStringLiteral("CNPJ nº:  11.222.333/0001-81"));
        gravar(dm2->Honorarios, "Descricao1", QStringLiteral("Honorários relativos ao mês Março/2010"));
        gravar(dm2->Honorarios, "Descricao2", QStringLiteral(".........."));
        gravar(dm2->Honorarios, "Valor1", valor1);
        gravar(dm2->Honorarios, "Valor2", valor2);
        ASSERT_TRUE(dm2->Honorarios.post().ok()) << dm2->Honorarios.lastError().text().toStdString();
    }
    void gravarEndereco(const char *endereco)
    {
        ASSERT_TRUE(dm2->Honorarios.edit().ok());
        gravar(dm2->Honorarios, "Endereco", QString::fromUtf8(endereco));
        ASSERT_TRUE(dm2->Honorarios.post().ok());
    }
    static QString texto(const platform::report::Document &d)
    {
        QStringList t;
        for (const auto &p : d.pages)
            t << pageTextLines(p);
        return t.join(u'|');
    }
    const QDate dia{2010, 3, 31};
    EscritorioContador escritorio{QStringLiteral("ESCRITÓRIO MODELO"),
                                  QStringLiteral("Rua A, 10 - sala 2 Centro - Campinas/SP - 13000000"),
                                  QStringLiteral("Telefone: 3232-0000    Fax: 3232-0001")};
};

TEST_F(ImpressaoHonorarios, RecibosDaDataEmOrdemEDuasCopiasSeguidas)
{
    recibo(dia, "0001", "ALFA LTDA", 1000);
    recibo(dia.addDays(-1), "0002", "BETA LTDA", 500);
    recibo(dia, "0003", "GAMA SA", 750, 250);
    const auto um = RecibosDaData(dm2->Honorarios, dia, 1);
    ASSERT_TRUE(um.ok());
    ASSERT_EQ(um->size(), 2u);
    EXPECT_EQ((*um)[0].codigoEmpresa, QStringLiteral("0001"));
    EXPECT_EQ((*um)[1].codigoEmpresa, QStringLiteral("0003"));
    EXPECT_DOUBLE_EQ((*um)[1].valorTotal, 1000.0);
    const auto dois = RecibosDaData(dm2->Honorarios, dia, 2);
    ASSERT_TRUE(dois.ok());
    QStringList codigos;
    for (const auto &r : *dois)
        codigos << r.codigoEmpresa;
    EXPECT_EQ(codigos.join(u' '), QStringLiteral("0001 0001 0003 0003"));
}

TEST_F(ImpressaoHonorarios, ReciboTrazEscritorioReferenciasPagadorELinhaDaData)
{
    recibo(dia, "0003", "GAMA SA", 750, 250);
    gravarEndereco("Rua B, 20");
    const auto recibos = RecibosDaData(dm2->Honorarios, dia, 1);
    ASSERT_TRUE(recibos.ok());
    const auto doc = ImprimirRecibosHonorarios(*recibos, escritorio);
    ASSERT_EQ(doc.pageCount(), 1);
    const QStringList linhas = pageTextLines(doc.pages[0]);
    const QString t = linhas.join(u'|');
    ASSERT_FALSE((*recibos)[0].valorTotalExtenso.isEmpty());
    struct Caso {
        QString texto;
        bool impresso;
    };
    const Caso casos[] = {
        {QStringLiteral("ESCRITÓRIO MODELO"), true},
        {QStringLiteral("Rua A, 10 - sala 2 Centro - Campinas/SP - 13000000"), true},
        {QStringLiteral("Telefone: 3232-0000    Fax: 3232-0001"), true},
        {QStringLiteral("R E C I B O"), true},
        {QStringLiteral("Referência"), true},
        {QStringLiteral("Valor"), true},
        {QStringLiteral("Honorários relativos ao mês Março/2010 ....."), true},
        {QStringLiteral("750,00"), true},
        {QStringLiteral(".........."), true},
        {QStringLiteral("250,00"), true},
        {QStringLiteral("Total:"), true},
        {QStringLiteral("1.000,00"), true},
        {QStringLiteral("----------------------"), true},
        {(*recibos)[0].valorTotalExtenso, true},
        {QStringLiteral("Pagador:  0003 - GAMA SA   CNPJ nº:  11.222.333/0001-81"), true},
        {QStringLiteral("Endereço:  Rua B, 20"), true},
        {QStringLiteral("Por ser verdade, firmamos o presente."), true},
        {QStringLiteral("Data:  ___ / ___ / _____"), true},
        {QStringLiteral("Recebedor autorizado:  ____"), true},
        // A data do recibo não ocupa o lugar da data em branco.
        {QStringLiteral("31/03/2010"), false},
    };
    for (const auto &c : casos)
        EXPECT_EQ(t.contains(c.texto), c.impresso) << c.texto.toStdString() << "\n" << t.toStdString();
}

// O endereço do escritório no cabeçalho do recibo e da relação: só as partes que o
// cadastro do contabilista tem, sem vírgulas, traços ou barra sobrando; sem endereço,
// nada.
TEST_F(ImpressaoHonorarios, EnderecoDoEscritorioSoComAsPartesPreenchidas)
{
    platform::db::Table contador(&amb.sessao);
    amb.abrirSistema(contador, "CONTADOR.DB");
    ASSERT_TRUE(contador.append().ok());
    gravar(contador, "Razão Social", QStringLiteral("ESCRITÓRIO MODELO"));
    ASSERT_TRUE(contador.post().ok());
    struct Caso {
        const char *endereco, *numero, *complemento, *bairro, *cidade, *estado, *cep, *linha;
    };
    const Caso casos[] = {
        {"", "", "", "", "", "", "", ""},
        {"Rua A", "10", "sala 2", "Centro", "Campinas", "SP", "13000000",
         "Rua A, 10 - sala 2 Centro - Campinas/SP - 13000000"},
        {"", "", "", "", "Campinas", "SP", "", "Campinas/SP"},
        {"Rua A", "", "", "Centro", "", "", "", "Rua A - Centro"},
        {"Rua A", "10", "", "", "", "SP", "13000000", "Rua A, 10 - SP - 13000000"},
        {"", "10", "sala 2", "", "Campinas", "", "", "10 - sala 2 - Campinas"},
    };
    for (const Caso &c : casos) {
        ASSERT_TRUE(contador.edit().ok());
        gravar(contador, "Endereço", QString::fromUtf8(c.endereco));
        gravar(contador, "Número", QString::fromUtf8(c.numero));
        gravar(contador, "Complemento", QString::fromUtf8(c.complemento));
        gravar(contador, "Bairro", QString::fromUtf8(c.bairro));
        gravar(contador, "Cidade", QString::fromUtf8(c.cidade));
        gravar(contador, "Estado", QString::fromUtf8(c.estado));
        gravar(contador, "Cep", QString::fromUtf8(c.cep));
        ASSERT_TRUE(contador.post().ok());
        EXPECT_EQ(EscritorioDoContador(contador).endereco, QString::fromUtf8(c.linha)) << c.linha;
    }
}

TEST_F(ImpressaoHonorarios, LinhaSemValorNaoTemValorNemPontilhado)
{
    recibo(dia, "0003", "GAMA SA", 750, 0);
    const auto recibos = RecibosDaData(dm2->Honorarios, dia, 1);
    ASSERT_TRUE(recibos.ok());
    QStringList linhas;
    for (const QString &l : pageTextLines(ImprimirRecibosHonorarios(*recibos, escritorio).pages.at(0)))
        linhas << l.trimmed();
    // A segunda referência ("..........") sai como está, sem pontilhado acrescentado.
    EXPECT_TRUE(linhas.contains(QStringLiteral(".........."))) << linhas.join(u'|').toStdString();
}

TEST_F(ImpressaoHonorarios, BoletoUsaAsMargensEADataDeEmissao)
{
    recibo(dia, "0001", "ALFA LTDA", 1000);
    const auto recibos = RecibosDaData(dm2->Honorarios, dia, 1);
    ASSERT_TRUE(recibos.ok());
    const auto doc = ImprimirBoletosHonorarios(*recibos, QStringLiteral("05/04/2010"), MargensBoleto{20, 15});
    ASSERT_EQ(doc.pageCount(), 1);
    const QString t = texto(doc);
    for (const char *esperado : {"Data Emissão", "05/04/2010", "31/03/2010", "1.000,00", "0001 - ALFA LTDA",
                                 "Honorários relativos ao mês Março/2010"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(esperado))) << esperado << "\n" << t.toStdString();
    ASSERT_FALSE(doc.pages[0].bands.empty());
    EXPECT_NEAR(doc.pages[0].bands[0].rect.left(), platform::report::mm(20), 0.01);
    EXPECT_NEAR(doc.pages[0].bands[0].rect.top(), platform::report::mm(15), 0.01);
}

TEST_F(ImpressaoHonorarios, RelacaoTrazClienteTotalEAsReferenciasDeCadaHonorario)
{
    recibo(dia, "0001", "ALFA LTDA", 1000);
    recibo(dia, "0003", "GAMA SA", 750, 250);
    const auto recibos = RecibosDaData(dm2->Honorarios, dia, 1);
    ASSERT_TRUE(recibos.ok());
    const auto doc = ImprimirRelacaoHonorarios(*recibos, escritorio, dia);
    ASSERT_EQ(doc.pageCount(), 1);
    QStringList linhas;
    for (const QString &l : pageTextLines(doc.pages[0]))
        linhas << l.trimmed();
    const QString t = linhas.join(u'|');
    for (const char *esperado : {"ESCRITÓRIO MODELO", "Rua A, 10 - sala 2 Centro - Campinas/SP - 13000000",
                                 "Relação de Honorários - 31/03/2010", "Cliente:  0001 ALFA LTDA",
                                 "Cliente:  0003 GAMA SA", "Valor Total:", "Obs.:",
                                 "Honorários relativos ao mês Março/2010 ...", "750,00", "250,00", "1.000,00",
                                 "Total", "2.000,00"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(esperado))) << esperado << "\n" << t.toStdString();
    // ALFA tem só a primeira referência com valor: a sua faixa termina nela, e a linha
    // "..........", sem valor, não sai; na GAMA ela tem valor e sai com ele.
    EXPECT_FALSE(linhas.contains(QStringLiteral(".........."))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("|.......... ....."))) << t.toStdString();
}

TEST(MargensHonorarios, CriadoCom5E0RegravadoERecusadoQuandoInvalido)
{
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("usuario/Margens"));
    const auto lidas = LerMargens(arquivo);
    ASSERT_TRUE(lidas.ok());
    EXPECT_EQ(*lidas, (MargensBoleto{5, 0}));
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("5\n0\n"));
    f.close();
    ASSERT_TRUE(GravarMargens(arquivo, MargensBoleto{12, 3}).ok());
    EXPECT_EQ(LerMargens(arquivo).value(), (MargensBoleto{12, 3}));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("x\n0\n");
    f.close();
    EXPECT_FALSE(LerMargens(arquivo).ok());
    EXPECT_FALSE(MargensDigitadas(QStringLiteral("-1"), QStringLiteral("0")));
    EXPECT_FALSE(MargensDigitadas(QStringLiteral("a"), QStringLiteral("0")));
    EXPECT_EQ(MargensDigitadas(QStringLiteral(" 7"), QStringLiteral("2 ")), (MargensBoleto{7, 2}));
}

} // namespace
} // namespace fiscal::contabil
