// O estado da janela principal: valores de criação, exercício e o que a saída grava.
#include "fiscal/shell/estadoprincipal.h"

#include "platform/settings/paths.h"
#include "platform/settings/registry.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace fiscal::shell;
using platform::settings::Hive;
using platform::settings::RegistryIni;

namespace {

// Each test gets its own fixture with an empty temporary directory as the settings root, so what
// one test writes to cfg is not there for the next. Most of the tests follow one path: write
// values to cfg or leave it empty, build the state with criar(), then compare its fields or what
// gravarNaSaida put back into cfg.
class EstadoTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(raiz.isValid());
        platform::settings::Paths::setRoot(raiz.path());
    }
    // The root is static, shared by the whole test process, so it is cleared here, before the
    // fixture is destroyed and raiz deletes the directory it points to.
    void TearDown() override { platform::settings::Paths::setRoot({}); }

    EstadoPrincipal criar()
    {
        // The moment is fixed instead of read from the clock, so that defaults derived from the
        // date can be compared: 27/09/2010 gives the calendar date and the year of the printing
        // range.
        return EstadoPrincipal::criar(cfg, QStringLiteral("C:\\Jub\\DuroDazu\\Dados"), QStringLiteral("C:\\Jub\\Vezav\\Dados"),
                                      QDateTime(QDate(2010, 9, 27), QTime(10, 0)));
    }

    QTemporaryDir raiz;
    RegistryIni cfg{Hive::CurrentUser, QStringLiteral("Software\\Vorn\\VornEscrita\\Configuracao")};
};

} // namespace

TEST_F(EstadoTest, ConfiguracaoVaziaDaOsPadroes)
{
    const EstadoPrincipal e = criar();
    // With nothing stored the year is 2004, not the 2010 of the date passed to criar(). The
    // previous year is 2004 - 1 = 2003, and both folders are the data folder plus the year.
    EXPECT_EQ(e.ExercicioAtual, QStringLiteral("2004"));
    EXPECT_EQ(e.PastaExercicio, QStringLiteral("C:\\Jub\\DuroDazu\\Dados\\2004"));
    EXPECT_EQ(e.ExercicioAnterior, QStringLiteral("2003"));
    EXPECT_EQ(e.PastaExercicioAnterior, QStringLiteral("C:\\Jub\\DuroDazu\\Dados\\2003"));
    EXPECT_EQ(e.MesBalancete, QStringLiteral("12"));
    // The default range is January of the year passed in, not the current month: September 2010
    // still gives 01/01/2010 to 31/01/2010.
    EXPECT_EQ(e.DtInicImpressao, QDate(2010, 1, 1));
    EXPECT_EQ(e.DtFinlImpressao, QDate(2010, 1, 31));
    EXPECT_FALSE(e.MostrarDscrMenuShift);
    EXPECT_FALSE(e.MostrarNoticias);
    EXPECT_TRUE(e.ApurarSaldoCompleto);
    EXPECT_TRUE(e.MenuClicado.isEmpty());
    EXPECT_EQ(e.ModuloAtivo, Modulo::EscritaFiscal);
    EXPECT_EQ(e.DataCalendario.date(), QDate(2010, 9, 27));
    EXPECT_TRUE(e.MascaraCfop.isEmpty());
}

TEST_F(EstadoTest, LeOQueAConfiguracaoGuarda)
{
    // The values have to be in cfg before criar(), which is where the state picks them up.
    ASSERT_TRUE(cfg.writeString(u"Exercicio", u"ExercicioAtual", QStringLiteral("2002")).ok());
    ASSERT_TRUE(cfg.writeString(u"Outros1", u"MostrarDscrMenu_Shift", QStringLiteral("S")).ok());
    ASSERT_TRUE(cfg.writeString(u"Mes_Balancete", u"Mes_Balancete", QStringLiteral("03")).ok());
    ASSERT_TRUE(cfg.writeString(u"DadosImpressao", u"DtInic", QStringLiteral("01/03/2009")).ok());
    ASSERT_TRUE(cfg.writeString(u"DadosImpressao", u"DtFinl", QStringLiteral("não é data")).ok());
    ASSERT_TRUE(cfg.writeString(u"Config", u"MostrarNoticias", QStringLiteral("S")).ok());
    const EstadoPrincipal e = criar();
    EXPECT_EQ(e.ExercicioAtual, QStringLiteral("2002"));
    // No mask was written to cfg: it follows from the stored year, 2002, which is below 2003.
    EXPECT_EQ(e.MascaraCfop, QStringLiteral("9.99;1;_"));
    EXPECT_TRUE(e.MostrarDscrMenuShift);
    EXPECT_EQ(e.MesBalancete, QStringLiteral("03"));
    // The stored text is read as day/month/year, so 01/03/2009 is 1 March, not 3 January.
    EXPECT_EQ(e.DtInicImpressao, QDate(2009, 3, 1));
    EXPECT_EQ(e.DtFinlImpressao, QDate(2010, 1, 31));  // texto que não é data dá o padrão
    EXPECT_TRUE(e.MostrarNoticias);
}

TEST_F(EstadoTest, MascaraDoCfopMudaEm2003)
{
    // 2002 is the last year with the one-digit, two-decimal mask and 2003 the first without a
    // mask, so the boundary is checked on both sides.
    EXPECT_EQ(MascaraCfopDoExercicio(2002), QStringLiteral("9.99;1;_"));
    EXPECT_EQ(MascaraCfopDoExercicio(1998), QStringLiteral("9.99;1;_"));
    EXPECT_EQ(MascaraCfopDoExercicio(2003), QString());
}

TEST_F(EstadoTest, SaidaGravaMesDatasEmpresaEEscritorio)
{
    EstadoPrincipal e = criar();
    e.MesBalancete = QStringLiteral("05");
    e.DtInicImpressao = QDate(2010, 5, 1);
    e.DtFinlImpressao = QDate(2010, 5, 31);
    // The order of the values matters: name, street, number, city and state. The last four are
    // joined in pairs with a comma, giving "Rua A, 10" and "Campinas, SP" below.
    DadosEscritorio escritorio{QStringLiteral("Escritório Modelo"), QStringLiteral("Rua A"), QStringLiteral("10"),
                               QStringLiteral("Campinas"), QStringLiteral("SP")};
    ASSERT_TRUE(e.gravarNaSaida(cfg, QStringLiteral("0007"), escritorio).ok());
    EXPECT_EQ(cfg.readString(u"Mes_Balancete", u"Mes_Balancete"), QStringLiteral("05"));
    EXPECT_EQ(cfg.readString(u"DadosImpressao", u"DtInic"), QStringLiteral("01/05/2010"));
    EXPECT_EQ(cfg.readString(u"DadosImpressao", u"DtFinl"), QStringLiteral("31/05/2010"));
    // The company code is kept as text, so its leading zeros survive.
    EXPECT_EQ(cfg.readString(u"Tabelas", u"UltmEmpresa"), QStringLiteral("0007"));
    EXPECT_EQ(cfg.readString(u"Identif", u"EnderecoCompleto"), QStringLiteral("Rua A, 10"));
    EXPECT_EQ(cfg.readString(u"Identif", u"MunicipioUF"), QStringLiteral("Campinas, SP"));
    // A próxima partida começa com o que foi gravado.
    const EstadoPrincipal depois = criar();
    EXPECT_EQ(depois.MesBalancete, QStringLiteral("05"));
    // The round trip works only while writing and reading use the same date format: 31/05/2010 as
    // text must come back as 31 May.
    EXPECT_EQ(depois.DtFinlImpressao, QDate(2010, 5, 31));
}

// The argument is the menu item clicked, not the module wanted. The four clicks cover both items,
// each once while marked and once while unmarked.
TEST_F(EstadoTest, CadaCliqueNoModuloMarcadoTrocaDeModulo)
{
    EstadoPrincipal e = criar();
    e.alternarModulo(Modulo::EscritaFiscal);  // o item marcado: passa ao outro
    EXPECT_EQ(e.ModuloAtivo, Modulo::Contabilidade);
    e.alternarModulo(Modulo::EscritaFiscal);  // não marcado: marca-o
    EXPECT_EQ(e.ModuloAtivo, Modulo::EscritaFiscal);
    e.alternarModulo(Modulo::Contabilidade);
    EXPECT_EQ(e.ModuloAtivo, Modulo::Contabilidade);
    e.alternarModulo(Modulo::Contabilidade);
    EXPECT_EQ(e.ModuloAtivo, Modulo::EscritaFiscal);
}
