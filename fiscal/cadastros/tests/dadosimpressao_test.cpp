// Dados de impressão: mês válido, valores propostos ao abrir e gravação ao fechar.
#include "fiscal/cadastros/dadosimpressao.h"

#include <QHash>
#include <gtest/gtest.h>

using namespace fiscal::cadastros;

namespace {

struct CasoMes {
    const char *mes;
    bool valido;
};

class VerificaMesTest : public testing::TestWithParam<CasoMes> {};

TEST_P(VerificaMesTest, DoisAlgarismosDe01A12)
{
    EXPECT_EQ(VerificaMes(QString::fromUtf8(GetParam().mes)), GetParam().valido) << GetParam().mes;
}

INSTANTIATE_TEST_SUITE_P(Meses, VerificaMesTest,
                         testing::Values(CasoMes{"01", true}, CasoMes{"12", true}, CasoMes{"13", false},
                                         CasoMes{"00", false}, CasoMes{"1", false}, CasoMes{"ab", false},
                                         CasoMes{"", false}, CasoMes{"012", false}));

struct CasoData {
    const char *data;
    bool valida;
};

class VerificaDataTest : public testing::TestWithParam<CasoData> {};

TEST_P(VerificaDataTest, DiaMesEAnoInteirosDeUmaDataQueExiste)
{
    EXPECT_EQ(VerificaData(QString::fromUtf8(GetParam().data)), GetParam().valida) << GetParam().data;
}

INSTANTIATE_TEST_SUITE_P(Datas, VerificaDataTest,
                         testing::Values(CasoData{"01/02/2004", true}, CasoData{"29/02/2004", true},
                                         CasoData{"31/02/2004", false}, CasoData{"32/12/2004", false},
                                         CasoData{"1/2/2004", false}, CasoData{"01/02/04", false},
                                         CasoData{"  /  /    ", false}, CasoData{"", false},
                                         CasoData{"01/02/2004 ", false}));

class ValoresDadosImpressaoTest : public testing::Test {
protected:
    LerDadosImpressao ler = [this](const QString &nome, const QString &padrao) {
        return registro.value(nome, padrao);
    };
    GravarDadosImpressao gravar = [this](const QString &nome, const QString &valor) -> platform::Status {
        registro.insert(nome, valor);
        return {};
    };
    QHash<QString, QString> registro;
};

TEST_F(ValoresDadosImpressaoTest, SemNadaLembradoPropoeJaneiro)
{
    const ValoresDadosImpressao v = ValoresIniciaisDadosImpressao(ler, QStringLiteral("2026"), {}, QDate(2026, 1, 20));
    EXPECT_EQ(v, (ValoresDadosImpressao{QStringLiteral("2"), QStringLiteral("01"), {}, QStringLiteral("01/01/2026"),
                                        QStringLiteral("31/01/2026")}));
}

// Sem nada lembrado, o mês de hoje no exercício aberto (não janeiro, nem o ano de hoje).
TEST_F(ValoresDadosImpressaoTest, SemNadaLembradoPropoeOMesAtualDoExercicio)
{
    const ValoresDadosImpressao v = ValoresIniciaisDadosImpressao(ler, QStringLiteral("2010"), {}, QDate(2026, 4, 9));
    EXPECT_EQ(v, (ValoresDadosImpressao{QStringLiteral("2"), QStringLiteral("04"), {}, QStringLiteral("01/04/2010"),
                                        QStringLiteral("30/04/2010")}));
}

TEST_F(ValoresDadosImpressaoTest, MesDoBalanceteComFevereiroBissexto)
{
    registro.insert(QStringLiteral("FolhaInicial"), QStringLiteral("15"));
    const ValoresDadosImpressao v = ValoresIniciaisDadosImpressao(ler, QStringLiteral("2008"), QStringLiteral("02"));
    EXPECT_EQ(v.Mes, QStringLiteral("02"));
    EXPECT_EQ(v.DataInicial, QStringLiteral("01/02/2008"));
    EXPECT_EQ(v.DataFinal, QStringLiteral("29/02/2008"));
    EXPECT_EQ(v.FolhaInicial, QStringLiteral("15")) << "fora de janeiro a folha fica";
}

TEST_F(ValoresDadosImpressaoTest, BalanceteDeJaneiroVoltaAFolha2)
{
    registro.insert(QStringLiteral("FolhaInicial"), QStringLiteral("15"));
    EXPECT_EQ(ValoresIniciaisDadosImpressao(ler, QStringLiteral("2026"), QStringLiteral("01")).FolhaInicial,
              QStringLiteral("2"));
}

TEST_F(ValoresDadosImpressaoTest, MesLembradoVenceOBalancete)
{
    registro.insert(QStringLiteral("Mes"), QStringLiteral("07"));
    registro.insert(QStringLiteral("DataInicial"), QStringLiteral("01/07/2026"));
    const ValoresDadosImpressao v = ValoresIniciaisDadosImpressao(ler, QStringLiteral("2026"), QStringLiteral("02"));
    EXPECT_EQ(v.Mes, QStringLiteral("07"));
    EXPECT_EQ(v.DataInicial, QStringLiteral("01/07/2026"));
}

TEST_F(ValoresDadosImpressaoTest, FecharGravaTudoEMesInvalidoNaoMudaBalancete)
{
    QString balancete = QStringLiteral("03");
    ValoresDadosImpressao v{QStringLiteral("4"), QStringLiteral("13"), QStringLiteral("0001"),
                            QStringLiteral("01/03/2026"), QStringLiteral("31/03/2026")};
    ASSERT_TRUE(GravarValoresDadosImpressao(gravar, v, balancete).ok());
    EXPECT_EQ(balancete, QStringLiteral("03"));
    EXPECT_EQ(registro.value(QStringLiteral("Mes")), QStringLiteral("13"));
    EXPECT_EQ(registro.value(QStringLiteral("EdtCodgCentroCusto")), QStringLiteral("0001"));
    v.Mes = QStringLiteral("05");
    ASSERT_TRUE(GravarValoresDadosImpressao(gravar, v, balancete).ok());
    EXPECT_EQ(balancete, QStringLiteral("05"));
    EXPECT_EQ(ValoresIniciaisDadosImpressao(ler, QStringLiteral("2026"), {}), v) << "lembrado para a próxima vez";
}

} // namespace
