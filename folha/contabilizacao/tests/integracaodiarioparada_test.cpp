// A integração da folha no diário do fiscal parada entre os seus três arquivos (os
// lotes, as linhas e a marca da empresa) numa pasta que outra estação usa: o lote que
// a outra estação lança depois da parada, com as tabelas abertas desde antes, fica; a
// integração fica inteira ou nada dela; os índices batem e o aviso diz o que ficou.
#include "folha/contabilizacao/integracaodiario.h"

#include "folha/contabilizacao/tests/mescontabil_fixture.h"
#include "platform/db/collation.h"
#include "platform/db/transactiongroup.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace folha::contabilizacao;
namespace cf = folha::campos;
using platform::text::Currency;

namespace {

/// Um sinal de um processo para outro.
struct SinalEntreProcessos {
    int fds[2] = {-1, -1};
    SinalEntreProcessos() { EXPECT_EQ(::pipe(fds), 0); }
    ~SinalEntreProcessos()
    {
        for (int fd : fds)
            ::close(fd);
    }
    void dar() { (void)!::write(fds[1], "x", 1); }
    bool esperar()
    {
        char x = 0;
        return ::read(fds[0], &x, 1) == 1;
    }
};

std::string integridadeDoArquivo(const QString &arquivo)
{
    sqlite3 *db = nullptr;
    std::string r;
    if (sqlite3_open_v2(QFile::encodeName(arquivo).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        platform::db::registerCollations(db);
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK)
            while (sqlite3_step(st) == SQLITE_ROW)
                r += reinterpret_cast<const char *>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
    }
    sqlite3_close_v2(db);
    return r;
}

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
    SinalEntreProcessos pronta, lancar;
    const QString arquivoDosLotes = lotesFiscal->filePath();
    // A outra estação: os lotes do fiscal abertos antes da parada.
    const pid_t outra = ::fork();
    if (outra == 0) {
        platform::db::setInterruptedWriteNotice([avisosDaOutra](const QString &texto) {
            QFile f(avisosDaOutra);
            if (f.open(QIODevice::Append))
                f.write(texto.toUtf8() + '\n');
        });
        platform::db::Session sessao;
        platform::db::Table t(&sessao);
        t.setDatabaseName(QFileInfo(arquivoDosLotes).absolutePath());
        t.setTableName(QFileInfo(arquivoDosLotes).fileName());
        if (!t.open() || t.recordCount() != 1)
            ::_exit(3);
        pronta.dar();
        if (!lancar.esperar())
            ::_exit(4);
        if (!t.append() || !t.field(cf::Data).setValue(QDate(2010, 12, 20))
            || !t.field(cf::CodigoRelatorioGerencial).setValue(90))
            ::_exit(5);
        ::_exit(t.post() ? 0 : 6);
    }
    ASSERT_TRUE(pronta.esperar());
    const pid_t integracao = ::fork();
    if (integracao == 0) {
        platform::db::TransactionGroup::setAfterCommitHook([parada](int confirmados) {
            if (confirmados == parada)
                ::_exit(9);
        });
        ::_exit(IntegrarNoDiario(contexto, lotes, ui).ok() ? 0 : 1);
    }
    int estado = 0;
    ASSERT_EQ(::waitpid(integracao, &estado, 0), integracao);
    ASSERT_EQ(WEXITSTATUS(estado), 9);
    lancar.dar();
    ASSERT_EQ(::waitpid(outra, &estado, 0), outra);
    ASSERT_EQ(WEXITSTATUS(estado), 0);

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
        EXPECT_EQ(integridadeDoArquivo(t->filePath()), "ok") << t->filePath().toStdString();
    QFile f(avisosDaOutra);
    if (f.open(QIODevice::ReadOnly))
        avisos += QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(avisos.size(), 1) << avisos.join(u'|').toStdString();
    EXPECT_TRUE(avisos[0].contains(completa ? QStringLiteral("está completa")
                                            : QStringLiteral("foi desfeita: nada dela ficou gravado")))
        << avisos[0].toStdString();
    platform::db::setInterruptedWriteNotice(anterior);
}

// Parada depois de cada um dos três arquivos.
INSTANTIATE_TEST_SUITE_P(Paradas, IntegracaoDiarioParadaTest, testing::Values(1, 2, 3));

} // namespace
