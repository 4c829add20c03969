// A planilha do Simples Nacional e a listagem dos códigos de acesso ao portal, pelo
// texto das folhas.
#include "fiscal/apuracao/relatoriosimples.h"
#include "common/relatorios/tests/conferenciarelatorio.h"
#include "fiscal/apuracao/tests/fechamento_fixture.h"
#include "fiscal/regras/codigoacesso.h"
#include "fiscal/tabelas/campos.h"
#include "platform/secrets/secretstore.h"
#include "platform/report/datasource.h"
#include "platform/report/exports.h"
#include "platform/ui/tests/testapplication.h"

namespace fiscal::apuracao::testes {
namespace {

QStringList textosPlanilha(std::initializer_list<const char *> textos)
{
    QStringList r;
    for (const char *t : textos)
        r << QString::fromUtf8(t);
    return r;
}

int linhaComTexto(const QStringList &linhas, const QString &texto)
{
    for (int i = 0; i < linhas.size(); ++i)
        if (linhas[i].contains(texto))
            return i;
    return -1;
}

// A planilha: os doze meses com os anexos, o faturamento e a folha acumulados e a
// relação, sem linha de totais.
TEST(PlanilhaSimplesNacional, DozeMesesSemTotais)
{
    namespace c = fiscal::campos;
    platform::report::MemoryDataSource meses(
        QStringList{QString(c::Mes), QString(c::FatAnexoI), QString(c::FatAnexoII),
                    QString(c::FatAnexoIII), QString(c::FatAnexoIV),
                    QString(c::FatAnexoV), QString(c::FatUltm12),
                    QString(c::TotalFolhaUltm12), QString(c::RelacaoFolhaFat)});
    for (int m = 1; m <= 12; ++m)
        meses.append({TextoMes(m), m == 3 ? 10000.0 : 0.0, 0.0, m == 3 ? 1234.5 : 0.0, 0.0, 0.0,
                      m == 3 ? 250000.0 : 0.0, m == 3 ? 70000.0 : 0.0, m == 3 ? 28.0 : 0.0});
    CabecalhoRelatorioControle cab{TituloPlanilhaSimplesNacional(), QStringLiteral("COMERCIO TESTE LTDA"),
                                   QStringLiteral("12345678000190"), QStringLiteral("2026")};
    auto r = RelatorioControleMensal(meses, cab, ColunasPlanilhaSimplesNacional());
    const auto doc = r->run();
    ASSERT_EQ(doc.pageCount(), 1);
    // Em carta retrato, nada cortado, e o CNPJ do cadastro (só os algarismos) com a máscara.
    const QStringList falhas = comum::testes::FalhasDoRelatorio(doc, QStringLiteral("planilha"));
    EXPECT_TRUE(falhas.isEmpty()) << falhas.join(u'\n').toStdString();
    EXPECT_NEAR(doc.pages[0].size.width(), platform::report::mm(215.9), 0.5) << "folha carta retrato";
    EXPECT_NEAR(doc.pages[0].size.height(), platform::report::mm(279.4), 0.5);
    EXPECT_TRUE(comum::testes::TextoDoRelatorio(doc).contains(QStringLiteral("CNPJ: 12.345.678/0001-90")));
    const QStringList p = platform::report::pageTextLines(doc.pages[0]);
    EXPECT_GE(linhaComTexto(p, QStringLiteral("PLANILHA DO SIMPLES NACIONAL")), 0);
    EXPECT_GE(linhaComTexto(p, QStringLiteral("EXERCÍCIO: 2026")), 0);
    const int titulos = linhaComTexto(p, QStringLiteral("Anexo I"));
    ASSERT_GE(titulos, 0);
    for (const char *t : {"MÊS", "Anexo V", "Fat. Acum.", "Folha Acum.", "% Folha"})
        EXPECT_TRUE(p[titulos].contains(QString::fromUtf8(t))) << t;
    // Os valores com a máscara "0.00": sem o ponto dos milhares.
    const int marco = linhaComTexto(p, QStringLiteral("10000,00"));
    ASSERT_GT(marco, titulos);
    EXPECT_EQ(p[marco].split(u' ', Qt::SkipEmptyParts),
              textosPlanilha({"03", "10000,00", "0,00", "1234,50", "0,00", "0,00", "250000,00", "70000,00", "28,00"}));
    EXPECT_EQ(linhaComTexto(p, QStringLiteral("Totais:")), -1);
}

// A listagem: todas as empresas em ordem de razão social, com o CPF do sócio e o
// código de acesso; o cadastro fica na empresa em que estava.
TEST_F(FechamentoTeste, ListagemDosCodigosDeAcessoEmOrdemDeNome)
{
    platform::db::Table &empresas = amb.empresas;
    const auto nova = [&](const char *codigo, const char *razao, const char *cpf, const char *acesso) {
        ASSERT_TRUE(empresas.insert().ok());
        empresas.field(fiscal::campos::Codigo).setAsString(QString::fromLatin1(codigo));
        empresas.field(fiscal::campos::Razao_Social).setAsString(QString::fromLatin1(razao));
        empresas.field(fiscal::campos::CPFSocio).setAsString(QString::fromLatin1(cpf));
        empresas.field(fiscal::campos::CodAcessoRFB).setAsString(QString::fromLatin1(acesso));
        ASSERT_TRUE(empresas.post().ok()) << empresas.lastError().text().toStdString();
    };
    // Uma empresa com o código no cofre de senhas (a tabela só tem a marca) e as
    // outras com o código em texto, como versões anteriores o gravavam.
    platform::secrets::MemorySecretStore cofre;
    platform::secrets::setSecretStore(&cofre);
    struct Restaurar {
        ~Restaurar() { platform::secrets::setSecretStore(nullptr); }
    } restaurar;
    ASSERT_TRUE(cofre.write(fiscal::regras::NomeCodigoAcessoNoCofre(QStringLiteral("0004")),
                            QStringLiteral("777788889999")));
    const QByteArray marca = fiscal::regras::MarcaCodigoNoCofre().toLatin1();
    nova("0002", "ZETA SERVICOS", "12345678909", "111122223333");
    nova("0003", "beta comercio", "98765432100", "444455556666");
    nova("0004", "OMEGA DO COFRE", "11144477735", marca.constData());
    ASSERT_TRUE(empresas.locate(fiscal::campos::Codigo, {QStringLiteral("0003")}).valueOr(false));

    auto lista = LerCodigosAcesso(empresas);
    ASSERT_TRUE(lista.ok());
    ASSERT_EQ(lista->size(), 4u);
    EXPECT_EQ(lista->at(0).razaoSocial, QStringLiteral("beta comercio"));
    EXPECT_EQ(lista->at(1).razaoSocial, QStringLiteral("COMERCIO TESTE LTDA"));
    EXPECT_EQ(lista->at(2).razaoSocial, QStringLiteral("OMEGA DO COFRE"));
    EXPECT_EQ(lista->at(2).codigoAcesso, QStringLiteral("777788889999"));
    EXPECT_EQ(lista->at(3).razaoSocial, QStringLiteral("ZETA SERVICOS"));
    EXPECT_EQ(empresas.field(fiscal::campos::Codigo).asString(), QStringLiteral("0003"));

    const auto doc = ListagemCodigosAcesso(*lista, QDateTime(QDate(2026, 4, 10), QTime(9, 30)));
    ASSERT_EQ(doc.pageCount(), 1);
    const QStringList falhas = comum::testes::FalhasDoRelatorio(doc, QStringLiteral("codigosacesso"));
    EXPECT_TRUE(falhas.isEmpty()) << falhas.join(u'\n').toStdString();
    EXPECT_NEAR(doc.pages[0].size.width(), platform::report::mm(215.9), 0.5) << "folha carta retrato";
    EXPECT_NEAR(doc.pages[0].size.height(), platform::report::mm(279.4), 0.5);
    const QStringList p = platform::report::pageTextLines(doc.pages[0]);
    EXPECT_GE(linhaComTexto(p, QStringLiteral("LISTAGEM DOS CÓDIGOS DE ACESSOS AO PORTAL SIMPLES NACIONAL")), 0);
    EXPECT_GE(linhaComTexto(p, QStringLiteral("Data/Hora: 10/04/2026")), 0);
    EXPECT_GE(linhaComTexto(p, QStringLiteral("Folha: 1")), 0);
    const int titulos = linhaComTexto(p, QStringLiteral("Cód. Acesso RFB"));
    const int beta = linhaComTexto(p, QStringLiteral("beta comercio"));
    const int comercio = linhaComTexto(p, QStringLiteral("COMERCIO TESTE LTDA"));
    const int zeta = linhaComTexto(p, QStringLiteral("ZETA SERVICOS"));
    ASSERT_TRUE(titulos >= 0 && titulos < beta && beta < comercio && comercio < zeta);
    EXPECT_TRUE(p[beta].contains(QStringLiteral("987.654.321-00")));
    EXPECT_TRUE(p[beta].contains(QStringLiteral("444455556666")));
    EXPECT_TRUE(p[zeta].contains(QStringLiteral("111122223333")));
}

} // namespace
} // namespace fiscal::apuracao::testes
