// A gravação do diário parada entre a confirmação das linhas e a dos lotes: a
// próxima abertura das tabelas desfaz a metade gravada e avisa, e gravar de novo
// dá um lote só, com os valores uma vez.
#include "fiscal/contabil/gravacaodiario.h"
#include "fiscal/contabil/tests/diarioteste.h"
#include "platform/db/transactiongroup.h"

#include <QFileInfo>

#include <sys/wait.h>
#include <unistd.h>

namespace fiscal::contabil {
namespace {

class GravacaoDiarioParada : public testes::DiarioTeste {
protected:
    /// As linhas de `d` e a soma de `campo`, lidas como numa nova partida do programa.
    std::pair<qint64, double> noArquivo(platform::db::Dataset &d, const char *campo)
    {
        platform::db::Session nova;
        platform::db::Table t(&nova);
        t.setDatabaseName(QFileInfo(d.filePath()).absolutePath());
        t.setTableName(QFileInfo(d.filePath()).fileName());
        EXPECT_TRUE(t.open().ok());
        double soma = 0;
        EXPECT_TRUE(t.first().ok());
        while (!t.eof()) {
            soma += t.field(QString::fromLatin1(campo)).asFloat();
            EXPECT_TRUE(t.next().ok());
        }
        return {t.recordCount(), soma};
    }

    /// Um lote de 70,95 com as suas duas linhas, gravado tudo ou nada.
    void lancar()
    {
        GravacaoDiario gravacao(*dm2);
        ASSERT_TRUE(gravacao.status().ok());
        lote(QDate(2010, 3, 5));
        linha("111.001-6", "D", 70.95);
        linha("411.001-6", "C", 70.95);
        ASSERT_TRUE(gravacao.confirmar().ok());
    }
};

TEST_F(GravacaoDiarioParada, AProximaAberturaDesfazAMetadeEORefazerNaoDobra)
{
    QStringList avisos;
    const auto anterior =
        platform::db::setInterruptedWriteNotice([&avisos](const QString &texto) { avisos << texto; });
    const pid_t filho = ::fork();
    if (filho == 0) {
        // O programa para logo depois de confirmado o primeiro arquivo.
        platform::db::TransactionGroup::setAfterCommitHook([](int confirmados) {
            if (confirmados == 1)
                ::_exit(9);
        });
        lancar();
        ::_exit(0);
    }
    int estado = 0;
    ASSERT_EQ(::waitpid(filho, &estado, 0), filho);
    ASSERT_EQ(WEXITSTATUS(estado), 9);

    // Nem lote sem linhas nem linhas sem lote.
    EXPECT_EQ(noArquivo(dm2->Diario, "ValorDeb"), std::make_pair(qint64(0), 0.0));
    EXPECT_EQ(noArquivo(dm2->LotD, "TotalDebitos"), std::make_pair(qint64(0), 0.0));
    ASSERT_EQ(avisos.size(), 1);
    EXPECT_TRUE(avisos[0].contains(QStringLiteral("foi desfeita: nada dela ficou gravado"))) << avisos[0].toStdString();

    // O usuário refaz o lançamento: um lote, duas linhas, 70,95 a débito.
    ASSERT_TRUE(dm2->LotD.refresh().ok());
    ASSERT_TRUE(dm2->Diario.refresh().ok());
    lancar();
    EXPECT_EQ(noArquivo(dm2->Diario, "ValorDeb"), std::make_pair(qint64(2), 70.95));
    EXPECT_EQ(noArquivo(dm2->LotD, "TotalDebitos"), std::make_pair(qint64(1), 70.95));
    platform::db::setInterruptedWriteNotice(anterior);
}

} // namespace
} // namespace fiscal::contabil
