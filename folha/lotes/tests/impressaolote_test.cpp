// A impressão em lote: as folhas e os recibos (de pró-labore e de autônomo) de cada
// empresa escolhida vão para a impressora; a empresa sem as tabelas criadas fica pulada com a mensagem que tem o
// nome dela e as outras são impressas; os filtros das tabelas voltam no fim.
#include "folha/lotes/impressaolote.h"
#include "folha/movimento/tests/empresamovimento.h"
#include "platform/report/exports.h"

using namespace folha::lotes;
using folha::movimento::FolhaPessoas;
using folha::movimento::ModulosCorrida;
using folha::movimento::testes::EmpresaMovimento;
namespace cf = folha::campos;

#include <QGuiApplication>

namespace {

int argcLote = 1;
char nomeLote[] = "folha_lotes_test";
char *argvLote[] = {nomeLote, nullptr};

class ImpressaoLoteTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // O texto dos relatórios mede as fontes: precisa da aplicação gráfica.
        if (!QGuiApplication::instance())
            new QGuiApplication(argcLote, argvLote);
    }
    EmpresaMovimento e;
    ModulosCorrida modulos{*e.dm1, *e.dm2, *e.abertura, &e.setup, e.ambiente.pastas.dados};
    QStringList impressos; ///< título e texto das páginas de cada impressão

    void SetUp() override
    {
        e.taxas2010(QStringLiteral("01/10"));
        EmpresaMovimento::gravar(e.dm2->TabSalMin,
                                 {{cf::Competencia, QStringLiteral("01/10")}, {cf::Salario_Minimo, 510.0}});
        // A 0005 está no cadastro, mas as tabelas dela nunca foram criadas.
        EmpresaMovimento::gravar(e.dm1->Empresas, {{cf::Codigo, QStringLiteral("0005")},
                                                   {cf::Razao_Social, QStringLiteral("SEM TABELAS LTDA")}});
        e.abrir(folha::movimento::AberturaFolha::ProLabore);
        socio(QStringLiteral("0001"), QStringLiteral("ANA SOCIA"), 2000.0);
        socio(QStringLiteral("0005"), QStringLiteral("DIVA SOCIA"), 1200.0);
        const auto r = LoteFolhaPessoas(modulos, {QStringLiteral("0001 - A"), QStringLiteral("0005 - B")},
                                        QStringLiteral("01/10"), FolhaPessoas::ProLabore, true, e.ui);
        ASSERT_EQ(r.feitas.size(), 2u) << RelatorioLote(r, {}).toStdString();
    }
    void socio(const QString &empresa, const QString &nome, double retirada)
    {
        auto &s = e.dm2->Socios;
        if (!s.isActive())
            ASSERT_TRUE(s.open().ok());
        ASSERT_TRUE(s.append().ok());
        s.field(cf::Codigo_da_empresa).setAsString(empresa);
        s.field(cf::Nome_Socio).setAsString(nome);
        s.field(cf::Valor_Retirada).setValue(retirada);
        s.field(cf::CalcInss).setValue(true);
        ASSERT_TRUE(s.post().ok());
    }
    ImprimirRelatorio impressora()
    {
        return [this](const platform::report::Document &doc, const QString &titulo) {
            impressos << titulo + u'|' + platform::report::exportText(doc);
            return platform::Status{};
        };
    }
};

TEST_F(ImpressaoLoteTest, FolhasDeCadaEmpresaNaImpressora)
{
    const auto r =
        LoteImpressao(modulos, {QStringLiteral("0001 - A"), QStringLiteral("0005 - B")}, QStringLiteral("01/10"),
                      ImpressaoLote::FolhaProLabore, {QStringLiteral("ESCRITORIO")}, impressora());
    ASSERT_EQ(r.feitas.size(), 2u) << RelatorioLote(r, {}).toStdString();
    EXPECT_EQ(r.feitas[0].itens, QStringList{QStringLiteral("ANA SOCIA")});
    EXPECT_EQ(r.feitas[1].itens, QStringList{QStringLiteral("DIVA SOCIA")});
    ASSERT_EQ(impressos.size(), 2);
    EXPECT_TRUE(impressos[0].startsWith(QStringLiteral("FOLHA DE PRO-LABORE|")));
    EXPECT_TRUE(impressos[0].contains(QStringLiteral("ANA SOCIA")));
    EXPECT_FALSE(impressos[0].contains(QStringLiteral("DIVA SOCIA")));
    EXPECT_TRUE(impressos[1].contains(QStringLiteral("DIVA SOCIA")));
    EXPECT_FALSE(e.dm2->ProLabore.isFiltered()) << "o filtro do relatório sai no fim";
}

TEST_F(ImpressaoLoteTest, RecibosPulamAEmpresaSemTabelas)
{
    const auto r =
        LoteImpressao(modulos, {QStringLiteral("0005 - B"), QStringLiteral("0001 - A"), QStringLiteral("0009 - X")},
                      QStringLiteral("01/10"), ImpressaoLote::ReciboProLabore, {}, impressora());
    ASSERT_EQ(r.feitas.size(), 1u) << RelatorioLote(r, {}).toStdString();
    EXPECT_EQ(r.feitas[0].empresa, QStringLiteral("0001"));
    ASSERT_EQ(r.puladas.size(), 2u);
    EXPECT_EQ(r.puladas[0].empresa, QStringLiteral("0005"));
    EXPECT_TRUE(r.puladas[0].motivo.endsWith(MensagemSemTabelasEmpresa(QStringLiteral("SEM TABELAS LTDA"))))
        << r.puladas[0].motivo.toStdString();
    EXPECT_EQ(r.puladas[1].motivo, MensagemEmpresaNaoEncontrada());
    ASSERT_EQ(impressos.size(), 1);
    // O lote imprime as duas vias do recibo.
    EXPECT_EQ(impressos[0].count(QStringLiteral("RECIBO DE Pro-Labore")), 2) << impressos[0].toStdString();
}

TEST_F(ImpressaoLoteTest, RecibosDeAutonomoDoMesDeCadaEmpresa)
{
    // Uma tabela própria: a dos módulos segue a empresa atual do cadastro.
    platform::db::Table serv(&e.dm2->ServAuton.session());
    serv.setDatabaseName(e.ambiente.pastas.dados);
    serv.setTableName(QStringLiteral("FolhServ.DB"));
    ASSERT_TRUE(serv.open().ok());
    const auto servico = [&](const char *empresa, const char *nome, QDate data) {
        ASSERT_TRUE(serv.append().ok());
        serv.field(cf::Codigo_da_empresa_SemAcento).setAsString(QString::fromLatin1(empresa));
        serv.field(cf::Competencia_SemAcento).setAsString(QStringLiteral("01/10"));
        serv.field(cf::Nome).setAsString(QString::fromLatin1(nome));
        serv.field(cf::CPF).setAsString(QStringLiteral("12345678909"));
        serv.field(cf::Data).setValue(data);
        serv.field(cf::Servicos).setValue(800.0);
        serv.field(cf::Liquido_a_receber).setValue(712.0);
        ASSERT_TRUE(serv.post().ok());
    };
    servico("0001", "EDU PINTOR", QDate(2010, 1, 31));
    servico("0001", "FABIO ELETRICISTA", QDate(2010, 2, 1));  // data fora do mês: fica de fora
    servico("0005", "GIL ENCANADOR", QDate(2010, 1, 10));
    OpcoesImpressaoLote opcoes;
    opcoes.assinaturaEmpresaRpa = true;
    const auto r = LoteImpressao(modulos, {QStringLiteral("0005 - B"), QStringLiteral("0001 - A")},
                                 QStringLiteral("01/10"), ImpressaoLote::ReciboAutonomos, opcoes, impressora());
    ASSERT_EQ(r.feitas.size(), 1u) << RelatorioLote(r, {}).toStdString();
    EXPECT_EQ(r.feitas[0].itens, QStringList{QStringLiteral("EDU PINTOR")});
    ASSERT_EQ(r.puladas.size(), 1u);
    EXPECT_TRUE(r.puladas[0].motivo.endsWith(MensagemSemTabelasEmpresa(QStringLiteral("SEM TABELAS LTDA"))));
    ASSERT_EQ(impressos.size(), 1);
    EXPECT_TRUE(impressos[0].startsWith(TituloImpressao(ImpressaoLote::ReciboAutonomos) + u'|'));
    EXPECT_TRUE(impressos[0].contains(QStringLiteral("EDU PINTOR")));
    EXPECT_FALSE(impressos[0].contains(QStringLiteral("FABIO")));
    EXPECT_FALSE(e.dm2->ServAuton.isFiltered());
}

} // namespace
