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

    /// Dá `data` às linhas do código `operacao` do lote atual sem gravar o lote (como as
    /// integrações as deixam: a data da linha diferente da do lote).
    void datarLinhas(const char *operacao, const QDate &data)
    {
        auto &d = dm2->DiarioSemEventos;
        ASSERT_TRUE(d.refresh().ok());
        QList<platform::db::Bookmark> marcas;
        for (auto s = d.first(); s && !d.eof(); s = d.next())
            if (texto(d, "CodOperacao") == QString::fromLatin1(operacao))
                marcas << d.bookmark();
        for (const auto &m : marcas) {
            ASSERT_TRUE(d.gotoBookmark(m).ok());
            ASSERT_TRUE(d.edit().ok());
            gravar(d, "Data", data);
            ASSERT_TRUE(d.post().ok());
        }
        ASSERT_TRUE(dm2->Diario.refresh().ok());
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

TEST_F(Desfazimento, SaemAsLinhasDoPeriodoQualquerQueSejaADataDoLote)
{
    // Um lote de fevereiro com o pagamento datado em março e uma linha digitada.
    lote(QDate(2010, 2, 26));
    linha("111.001-6", "D", 50, "02");
    linha("111.002-4", "C", 50, "02");
    linha("311.001-6", "D", 9);
    datarLinhas("02", QDate(2010, 3, 2));
    dialogos.sim();
    ASSERT_TRUE(DesfazerLancamentos(*dm2, dialogos, {QStringLiteral("02")}, QDate(2010, 3, 1), QDate(2010, 3, 31)).ok());
    EXPECT_EQ(lotes(), (QStringList{QStringLiteral("6 26/02 9/0 INCORRETO 1"), QStringLiteral("2 06/03 10/10 CORRETO 2"),
                                    QStringLiteral("3 07/03 5/5 CORRETO 2"), QStringLiteral("5 02/04 7/7 CORRETO 2")}));
}

// Os códigos se desfazem um a um, na ordem pedida: cada um é anunciado e o andamento
// conta os lotes do período dele; ao fim, nenhum código e o andamento zerado.
TEST_F(Desfazimento, CadaCodigoAnunciadoComOAndamentoDosSeusLotes)
{
    dialogos.sim();
    QStringList anunciados;
    ASSERT_TRUE(DesfazerLancamentos(*dm2, dialogos, {QStringLiteral("02"), QStringLiteral("12")}, QDate(2010, 3, 1),
                                    QDate(2010, 3, 31), [&anunciados](const QString &c) { anunciados << c; })
                    .ok());
    EXPECT_EQ(anunciados, (QStringList{QStringLiteral("02"), QStringLiteral("12"), QString()}));
    QStringList andamento;
    for (const auto &c : dialogos.chamadas())
        if (c.pedido == common::testes::InteracaoGravada::Pedido::Andamento)
            andamento << QString::number(c.posicao) + u'/' + QString::number(c.maximo);
    const QString umCodigo = QStringLiteral("0/4 1/4 2/4 3/4 4/4");
    EXPECT_EQ(andamento.join(u' '), umCodigo + u' ' + umCodigo + QStringLiteral(" 0/0"));
    EXPECT_EQ(lotes(), (QStringList{QStringLiteral("2 06/03 10/10 CORRETO 2"), QStringLiteral("3 07/03 0/5 INCORRETO 1"),
                                    QStringLiteral("5 02/04 7/7 CORRETO 2")}));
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
