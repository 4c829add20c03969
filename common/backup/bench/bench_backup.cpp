// O backup de 200 MB de arquivos de tabela no nível padrão, comparado com o gzip -6
// dos mesmos bytes na mesma execução: imprime "ratio backup_default VALOR" (tempo do
// backup / tempo do gzip).
#include "bench/tamanhobench.h"
#include "common/backup/backupfile.h"

#include "platform/settings/paths.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>

namespace {

const qint64 kTotal = vorn::bench::Tamanho(200, 2) * 1024LL * 1024;
constexpr int kArquivos = 40;

/// Páginas parecidas com as de uma tabela: registros com textos, datas, valores e
/// espaço livre, que comprimem como os arquivos de verdade.
QByteArray conteudoTabela(qint64 tamanho, unsigned semente)
{
    std::mt19937 g(semente);
    static const char *nomes[] = {"COMERCIO DE ALIMENTOS LTDA", "JOSE DA SILVA ME", "POSTO CENTRAL", "MERCADO BOM PRECO",
                                  "TRANSPORTES RAPIDO", "CONSTRUTORA HORIZONTE"};
    QByteArray b;
    b.reserve(tamanho);
    while (b.size() < tamanho) {
        char linha[160];
        const int n = std::snprintf(linha, sizeof linha, "%06u|%02u/%02u/2010|%-40s|%12u,%02u|5102|%014u|",
                                    unsigned(g() % 999999), unsigned(1 + g() % 28), unsigned(1 + g() % 12),
                                    nomes[g() % 6], unsigned(g() % 100000), unsigned(g() % 100),
                                    unsigned(g() % 4000000000u));
        b.append(linha, n);
        if (g() % 8 == 0)
            b.append(QByteArray(int(g() % 200), '\0'));
    }
    b.truncate(tamanho);
    return b;
}

struct Cenario {
    QTemporaryDir raiz;
    QString dados;
    QString tudo;  ///< os mesmos bytes num só arquivo, para o gzip
    Cenario()
    {
        platform::settings::Paths::setRoot(raiz.path());
        dados = raiz.path() + QStringLiteral("/C/Jub/DuroDazu/Dados");
        QDir().mkpath(dados);
        tudo = raiz.path() + QStringLiteral("/tudo.bin");
        QFile junto(tudo);
        junto.open(QIODevice::WriteOnly);
        for (int i = 0; i < kArquivos; ++i) {
            const QByteArray b = conteudoTabela(kTotal / kArquivos, unsigned(i + 1));
            QFile f(dados + QStringLiteral("/Tab%1.DB").arg(i, 4, 10, QLatin1Char('0')));
            f.open(QIODevice::WriteOnly);
            f.write(b);
            junto.write(b);
        }
    }
    double backup()
    {
        common::backup::TBackupFile b;
        b.CompressionLevel = common::backup::TCompressionLevel::clDefault;
        QElapsedTimer t;
        t.start();
        const auto r = b.Backup({QStringLiteral("C:\\Jub\\DuroDazu\\Dados\\*.db")}, raiz.path() + QStringLiteral("/b.001"));
        const double s = double(t.nsecsElapsed()) / 1e9;
        return r && *r ? s : -1;
    }
    double gzip()
    {
        QProcess p;
        p.setStandardOutputFile(raiz.path() + QStringLiteral("/tudo.gz"));
        QElapsedTimer t;
        t.start();
        p.start(QStringLiteral("gzip"), {QStringLiteral("-6"), QStringLiteral("-c"), tudo});
        p.waitForFinished(-1);
        return double(t.nsecsElapsed()) / 1e9;
    }
};

Cenario &cenario()
{
    static Cenario c;
    return c;
}

void BM_BackupPadrao(benchmark::State &state)
{
    double backup = 0, gzip = 0;
    for (auto _ : state) {
        backup = cenario().backup();
        gzip = cenario().gzip();
        state.SetIterationTime(backup);
    }
    state.SetBytesProcessed(state.iterations() * kTotal);
    state.counters["gzip_s"] = gzip;
    std::printf("ratio backup_default %.3f\n", backup / gzip);
}
BENCHMARK(BM_BackupPadrao)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond)->Apply(vorn::bench::UmaVezNoPequeno);

} // namespace

BENCHMARK_MAIN();
