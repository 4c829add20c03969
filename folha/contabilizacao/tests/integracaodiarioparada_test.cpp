// A integração da folha no diário do fiscal parada entre os seus três arquivos (os
// lotes, as linhas e a marca da empresa) numa pasta que outra estação usa: o lote que
// a outra estação lança depois da parada, com as tabelas abertas desde antes, fica; a
// integração fica inteira ou nada dela; os índices batem e o aviso diz o que ficou.
#include "folha/contabilizacao/integracaodiario.h"

#include "folha/contabilizacao/tests/mescontabil_fixture.h"
#include "platform/db/tests/stoppedwrite.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <unistd.h>

using namespace folha::contabilizacao;
namespace cf = folha::campos;
using platform::text::Currency;
using namespace platform::db::fixtures;

namespace {

class IntegracaoDiarioParadaTest : public folha::testes::MesContabilTeste, public testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        MesContabilTeste::SetUp();
        ASSERT_TRUE(avisosDosFilhos.isValid());
        linha(*lotesFiscal, {{cf::Data, QDate(2010, 10, 31)}, {cf::CodigoRelatorioGerencial, 57}});
        for (const auto &[d, c, valor] : {std::tuple{"220.510-6", "100.040-7", "3115.00"},
                                          std::tuple{"364.001-5", "220.510-6", "3500.00"},
                                          std::tuple{"364.012-2", "221.701-5", "1584.00"}})
            lotes.push_back(LoteFolha{QDate(2010, 11, 30),
                                      {},
                                      {QStringLiteral("Folha * comp."), {}, {}, {}, {}},
                                      QString::fromLatin1(d),
                                      QString::fromLatin1(c),
                                      {},
                                      *Currency::parse(valor)});
        static_cast<ContextoEmpresa &>(contexto) = contextoEmpresa();
        contexto.agora = QDateTime(QDate(2010, 12, 6), QTime(9, 30));
    }

    /// As linhas do arquivo de `t` e os valores de `campo`, como numa nova partida.
    std::pair<qint64, QStringList> naProximaPartida(platform::db::Table &t, const char *campo)
    {
        platform::db::Session nova;
        platform::db::Table outra(&nova);
        outra.setDatabaseName(QFileInfo(t.filePath()).absolutePath());
        outra.setTableName(QFileInfo(t.filePath()).fileName());
        EXPECT_TRUE(outra.open().ok());
        QStringList valores;
        EXPECT_TRUE(outra.first().ok());
        while (!outra.eof()) {
            valores << outra.field(QString::fromLatin1(campo)).asString();
            EXPECT_TRUE(outra.next().ok());
        }
        return {outra.recordCount(), valores};
    }

    std::vector<LoteFolha> lotes;
    ContextoIntegracaoDiario contexto;
    QTemporaryDir avisosDosFilhos;
};

TEST_P(IntegracaoDiarioParadaTest, OLoteDaOutraEstacaoFicaEAIntegracaoFicaInteiraOuNada)
{
    const int parada = GetParam();
    const QString avisosDaOutra = avisosDosFilhos.path() + QStringLiteral("/avisos");
    QStringList avisos;
    const auto anterior = platform::db::setInterruptedWriteNotice([&avisos](const QString &texto) { avisos << texto; });
    ProcessSignal pronta, lancar;
    const QString arquivoDosLotes = lotesFiscal->filePath();
    // A outra estação: os lotes do fiscal abertos antes da parada.
    const pid_t outra = ::fork();
    if (outra == 0) {
        sendNoticesTo(avisosDaOutra);
        platform::db::Session sessao;
        platform::db::Table t(&sessao);
        t.setDatabaseName(QFileInfo(arquivoDosLotes).absolutePath());
        t.setTableName(QFileInfo(arquivoDosLotes).fileName());
        if (!t.open() || t.recordCount() != 1)
            ::_exit(3);
        pronta.give();
        if (!lancar.await())
            ::_exit(4);
        if (!t.append() || !t.field(cf::Data).setValue(QDate(2010, 12, 20))
            || !t.field(cf::CodigoRelatorioGerencial).setValue(90))
            ::_exit(5);
        ::_exit(t.post() ? 0 : 6);
    }
    ASSERT_TRUE(pronta.await());
    const pid_t integracao = ::fork();
    if (integracao == 0) {
        stopAfterCommit(parada);
        ::_exit(IntegrarNoDiario(contexto, lotes, ui).ok() ? 0 : 1);
    }
    ASSERT_EQ(childExitStatus(integracao), kStoppedExitCode);
    lancar.give();
    ASSERT_EQ(childExitStatus(outra), 0);

    // Parada depois do terceiro arquivo: completa; antes, nada dela.
    const bool completa = parada == 3;
    const auto [quantosLotes, numeros] = naProximaPartida(*lotesFiscal, "CodigoRelatorioGerencial");
    EXPECT_EQ(quantosLotes, completa ? 5 : 2) << numeros.join(u' ').toStdString();
    EXPECT_TRUE(numeros.contains(QStringLiteral("57")));
    EXPECT_TRUE(numeros.contains(QStringLiteral("90"))) << numeros.join(u' ').toStdString();
    EXPECT_EQ(naProximaPartida(*linhasFiscal, "CodCta").first, completa ? 6 : 0);
    const auto marca = naProximaPartida(*empresas, "ItgrUltmComp").second;
    ASSERT_EQ(marca.size(), 1);
    EXPECT_EQ(marca[0].isEmpty(), !completa) << marca[0].toStdString();
    for (platform::db::Table *t : {lotesFiscal.get(), linhasFiscal.get(), empresas.get()})
        EXPECT_EQ(integrityCheck(t->filePath()), "ok") << t->filePath().toStdString();
    avisos += readNotices(avisosDaOutra);
    ASSERT_EQ(avisos.size(), 1) << avisos.join(u'|').toStdString();
    EXPECT_TRUE(avisos[0].contains(completa ? QStringLiteral("está completa")
                                            : QStringLiteral("foi desfeita: nada dela ficou gravado")))
        << avisos[0].toStdString();
    platform::db::setInterruptedWriteNotice(anterior);
}

// Parada depois de cada um dos três arquivos.
INSTANTIATE_TEST_SUITE_P(Paradas, IntegracaoDiarioParadaTest, testing::Values(1, 2, 3));

} // namespace
