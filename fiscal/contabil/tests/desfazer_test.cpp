// O desfazimento dos lançamentos automáticos.
#include "fiscal/contabil/desfazer.h"
#include "fiscal/contabil/tests/diarioteste.h"

namespace fiscal::contabil {
namespace {

class Desfazimento : public testes::DiarioTeste {
protected:
    void SetUp() override
    {
        DiarioTeste::SetUp();
        lote(QDate(2010, 3, 5));  // pagamento: duas linhas "02"
        linha("111.001-6", "D", 40, "02");
        linha("111.002-4", "C", 40, "02");
        lote(QDate(2010, 3, 6));  // digitado à mão
        linha("111.001-6", "D", 10);
        linha("411.001-6", "C", 10);
        lote(QDate(2010, 3, 7));  // misto: "12" e "01"
        linha("111.001-6", "D", 5, "12");
        linha("411.001-6", "C", 5, "01");
        lote(QDate(2010, 3, 8));  // sem linhas
        lote(QDate(2010, 4, 2));  // pagamento de abril
        linha("111.001-6", "D", 7, "02");
        linha("111.002-4", "C", 7, "02");
    }
};

TEST_F(Desfazimento, TiraOsPagamentosDoPeriodoEOsLotesVazios)
{
    dialogos.sim();
    ASSERT_TRUE(DesfazerLancamentos(*dm2, dialogos, {QStringLiteral("02")}, QDate(2010, 3, 1), QDate(2010, 3, 31)).ok());
    EXPECT_EQ(lotes(), (QStringList{QStringLiteral("2 06/03 10/10 CORRETO 2"), QStringLiteral("3 07/03 5/5 CORRETO 2"),
                                    QStringLiteral("5 02/04 7/7 CORRETO 2")}));
    EXPECT_EQ(dialogos.mensagens(),
              QStringList{QStringLiteral("Desfazimento de lançamentos automáticos realizado com sucesso.")});
}

TEST_F(Desfazimento, LoteMistoFicaComALinhaQueSobraEIncorreto)
{
    dialogos.sim();
    ASSERT_TRUE(DesfazerLancamentos(*dm2, dialogos, {QStringLiteral("12")}, QDate(2010, 3, 1), QDate(2010, 3, 31)).ok());
    EXPECT_TRUE(lotes().contains(QStringLiteral("3 07/03 0/5 INCORRETO 1")));
}

TEST_F(Desfazimento, SemCodigoMarcadoOuCanceladoNadaMuda)
{
    const QStringList antes = lotes();
    ASSERT_TRUE(DesfazerLancamentos(*dm2, dialogos, {}, QDate(2010, 3, 1), QDate(2010, 3, 31)).ok());
    EXPECT_EQ(dialogos.mensagens(), QStringList{QStringLiteral("Nenhum código de lançamento foi marcado.")});
    dialogos.cancelar();
    ASSERT_TRUE(DesfazerLancamentos(*dm2, dialogos, {QStringLiteral("02")}, QDate(2010, 3, 1), QDate(2010, 3, 31)).ok());
    EXPECT_EQ(lotes(), antes);
}

TEST_F(Desfazimento, InicioDepoisDoFimNaoApagaNada)
{
    const QStringList antes = lotes();
    dialogos.sim();
    ASSERT_TRUE(DesfazerLancamentos(*dm2, dialogos, {QStringLiteral("02")}, QDate(2010, 4, 1), QDate(2010, 3, 1)).ok());
    EXPECT_EQ(lotes(), antes);
}

} // namespace
} // namespace fiscal::contabil
