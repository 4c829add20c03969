// Custo de montar e gravar o arquivo do SINTEGRA de uma empresa com 1.000.000 de
// itens de nota (registros 54): 100.000 notas de saída de dez itens cada, 1.000
// produtos (registros 75), os registros 50 e o 90. Os dados já lidos das tabelas
// entram prontos; mede-se a montagem dos registros (conversões, ordem do arquivo,
// numeração dos itens, totais do 90) e a gravação.
//
// "ms sintegra_1m" é montar e gravar (o menor de três tempos); "ratio sintegra_write"
// compara esse mesmo tempo, dos registros já lidos até o arquivo gravado, com o de
// fwrite dos mesmos bytes, linha a linha, em buffer. A leitura das tabelas fica de
// fora: os dados entram prontos na memória.
//
// "ms sintegra_tabelas" é guardar os registros do arquivo montado nas tabelas de
// preparação de uma pasta de dados no disco (esvaziadas antes, como em toda
// exportação), o menor de três tempos; "ratio sintegra_tabelas" o compara com montar
// e gravar.
#include "bench/tamanhobench.h"
#include "fiscal/declaracoes/sintegra.h"
#include "fiscal/declaracoes/tabelassintegra.h"
#include "fiscal/tabelas/catalogo.h"
#include "fiscal/tabelas/definicaotabela.h"
#include "platform/db/session.h"
#include "platform/db/tablefile.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>

namespace {

using fiscal::declaracoes::ArquivoSintegra;
using fiscal::declaracoes::Currency;
using fiscal::declaracoes::DadosSintegra;
using fiscal::declaracoes::OpcoesSintegra;

const int kNotasBench = vorn::bench::Tamanho(100000, 100);
constexpr int kItensPorNotaBench = 10;

struct AmbienteBench {
    std::shared_ptr<DadosSintegra> dados = std::make_shared<DadosSintegra>();
    OpcoesSintegra opcoes;
    std::optional<ArquivoSintegra> arquivo;
    QByteArray conteudo;
    std::filesystem::path pasta;
    double sMontarGravar = 0, sGravar = 0, sFwrite = 0, sTabelas = 0;
};

AmbienteBench &ambienteBench()
{
    static AmbienteBench a;
    return a;
}

void prepararBench()
{
    AmbienteBench &a = ambienteBench();
    a.pasta = std::filesystem::temp_directory_path() / "bench_sintegra";
    std::filesystem::create_directories(a.pasta);
    // As tabelas de preparação, vazias, como a criação das tabelas do sistema as deixa.
    const QString pastaTabelas = QString::fromStdString(a.pasta.string());
    for (const QString &t : fiscal::declaracoes::TabelasPreparacaoSintegra()) {
        const auto *def = fiscal::tabelas::CarregarEstrutura(t.toStdString());
        if (!def || !platform::db::TableFile(pastaTabelas, t).create(fiscal::tabelas::DefinicaoTabela(*def)).ok()) {
            std::fprintf(stderr, "falhou: criar %s\n", qPrintable(t));
            std::abort();
        }
    }
    DadosSintegra &d = *a.dados;
    d.empresa.codigo = QStringLiteral("0001");
    d.empresa.cnpj = QStringLiteral("12345678000190");
    d.empresa.inscricao = QStringLiteral("110042490114");
    d.empresa.razaoSocial = QStringLiteral("COMERCIO DE TESTE LTDA");
    d.empresa.uf = QStringLiteral("SP");
    d.modelos.insert(QStringLiteral("NF"), {QStringLiteral("01"), QStringLiteral("50")});
    for (qint64 p = 1; p <= 1000; ++p)
        d.itens.insert(p, {QStringLiteral("PROD%1").arg(p, 6, 10, QChar(u'0')), QStringLiteral("84713012"),
                           QStringLiteral("PRODUTO DE TESTE NUMERO %1").arg(p), QStringLiteral("UN"), QStringLiteral("000"),
                           {}});
    const QDate inicio(2010, 3, 1);
    d.saidas.reserve(kNotasBench);
    d.estoque.reserve(static_cast<std::size_t>(kNotasBench) * kItensPorNotaBench);
    for (int n = 1; n <= kNotasBench; ++n) {
        fiscal::declaracoes::DocumentoLivro doc;
        doc.data = inicio.addDays(n % 31);
        doc.especie = QStringLiteral("NF");
        doc.serie = QStringLiteral("1");
        doc.nota = QString::number(n);
        doc.cfop = QStringLiteral("5102");
        doc.cgccpf = QStringLiteral("98.765.432/0001-%1").arg(n % 100, 2, 10, QChar(u'0'));
        doc.inscricao = QStringLiteral("ISENTO");
        doc.uf = QStringLiteral("SP");
        doc.aliquota = 18;
        doc.valorContabil = Currency::fromUnits(100 * kItensPorNotaBench);
        doc.bcIcms = doc.valorContabil;
        doc.icms = Currency::fromUnits(18 * kItensPorNotaBench);
        for (int i = 0; i < kItensPorNotaBench; ++i) {
            fiscal::declaracoes::LinhaEstoque e;
            e.data = doc.data;
            e.especie = doc.especie;
            e.serie = doc.serie;
            e.nota = doc.nota;
            e.cfop = doc.cfop;
            e.cnpj = doc.cgccpf;
            e.tipoNF = QStringLiteral("2");
            e.idItem = 1 + (n * kItensPorNotaBench + i) % 1000;
            e.qtdeSaida = 1.5 + i;
            e.vlrContabil = Currency::fromUnits(100);
            e.bcIcms = e.vlrContabil;
            e.temAliqIcms = true;
            e.aliqIcms = 18;
            d.estoque.push_back(std::move(e));
        }
        d.saidas.push_back(std::move(doc));
    }
    a.opcoes.inicio = inicio;
    a.opcoes.fim = QDate(2010, 3, 31);
    a.opcoes.ufArquivo = QStringLiteral("SP");
    a.opcoes.itens54e75 = true;
}

double segundosDesde(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void BM_MontarEGravarSintegra(benchmark::State &state)
{
    AmbienteBench &a = ambienteBench();
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        auto arquivo = fiscal::declaracoes::MontarSintegra(a.dados, a.opcoes);
        if (!arquivo) {
            state.SkipWithError("montagem falhou");
            return;
        }
        std::FILE *f = std::fopen((a.pasta / "Sintegra.txt").c_str(), "wb");
        const bool ok = arquivo->gravar(f);
        std::fclose(f);
        const double s = segundosDesde(t0);
        if (!ok) {
            state.SkipWithError("gravação falhou");
            return;
        }
        a.sMontarGravar = a.sMontarGravar > 0 ? std::min(a.sMontarGravar, s) : s;
        a.arquivo.emplace(std::move(*arquivo));
    }
    a.conteudo = a.arquivo->conteudo();
    state.counters["linhas"] = static_cast<double>(a.arquivo->quantidadeLinhas());
}

void BM_GravarSintegra(benchmark::State &state)
{
    AmbienteBench &a = ambienteBench();
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        std::FILE *f = std::fopen((a.pasta / "Sintegra.txt").c_str(), "wb");
        a.arquivo->gravar(f);
        std::fclose(f);
        const double s = segundosDesde(t0);
        a.sGravar = a.sGravar > 0 ? std::min(a.sGravar, s) : s;
    }
}

// Os registros do arquivo montado guardados nas tabelas de preparação.
void BM_GuardarTabelasSintegra(benchmark::State &state)
{
    AmbienteBench &a = ambienteBench();
    platform::db::Session sessao;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const platform::Status s =
            fiscal::declaracoes::GuardarTabelasSintegra(sessao, QString::fromStdString(a.pasta.string()), *a.arquivo);
        const double segundos = segundosDesde(t0);
        if (!s) {
            std::fprintf(stderr, "falhou: %s\n", qPrintable(s.error().text()));
            std::abort();
        }
        a.sTabelas = a.sTabelas > 0 ? std::min(a.sTabelas, segundos) : segundos;
    }
}

// Os mesmos bytes, linha a linha (126 caracteres e CR LF), com fwrite em buffer.
void BM_FwriteMesmosBytes(benchmark::State &state)
{
    AmbienteBench &a = ambienteBench();
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        std::FILE *f = std::fopen((a.pasta / "Sintegra.txt").c_str(), "wb");
        const char *p = a.conteudo.constData();
        const qsizetype fim = a.conteudo.size();
        for (qsizetype i = 0; i < fim; i += 128)
            std::fwrite(p + i, 1, 128, f);
        std::fflush(f);
        std::fclose(f);
        const double s = segundosDesde(t0);
        a.sFwrite = a.sFwrite > 0 ? std::min(a.sFwrite, s) : s;
    }
}

// Alternados, três vezes cada, sobre o mesmo arquivo: vale o menor tempo de cada um.
// A gravação sozinha, do arquivo já montado, aparece à parte (só informativa).
BENCHMARK(BM_MontarEGravarSintegra)->Iterations(1)->Unit(benchmark::kMillisecond)->Apply(vorn::bench::UmaVezNoPequeno);
BENCHMARK(BM_FwriteMesmosBytes)->Iterations(1)->Unit(benchmark::kMillisecond)->Apply(vorn::bench::UmaVezNoPequeno);
BENCHMARK(BM_GravarSintegra)->Iterations(1)->Unit(benchmark::kMillisecond)->Apply(vorn::bench::UmaVezNoPequeno);
BENCHMARK(BM_MontarEGravarSintegra)->Iterations(1)->Unit(benchmark::kMillisecond)->Apply(vorn::bench::UmaVezNoPequeno);
BENCHMARK(BM_FwriteMesmosBytes)->Iterations(1)->Unit(benchmark::kMillisecond)->Apply(vorn::bench::UmaVezNoPequeno);
BENCHMARK(BM_GravarSintegra)->Iterations(1)->Unit(benchmark::kMillisecond)->Apply(vorn::bench::UmaVezNoPequeno);
BENCHMARK(BM_MontarEGravarSintegra)->Iterations(1)->Unit(benchmark::kMillisecond)->Apply(vorn::bench::UmaVezNoPequeno);
BENCHMARK(BM_FwriteMesmosBytes)->Iterations(1)->Unit(benchmark::kMillisecond)->Apply(vorn::bench::UmaVezNoPequeno);
BENCHMARK(BM_GravarSintegra)->Iterations(1)->Unit(benchmark::kMillisecond)->Apply(vorn::bench::UmaVezNoPequeno);
BENCHMARK(BM_GuardarTabelasSintegra)->Iterations(1)->Unit(benchmark::kMillisecond)->Apply(vorn::bench::UmaVezNoPequeno);
BENCHMARK(BM_GuardarTabelasSintegra)->Iterations(1)->Unit(benchmark::kMillisecond)->Apply(vorn::bench::UmaVezNoPequeno);
BENCHMARK(BM_GuardarTabelasSintegra)->Iterations(1)->Unit(benchmark::kMillisecond)->Apply(vorn::bench::UmaVezNoPequeno);

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    prepararBench();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const AmbienteBench &a = ambienteBench();
    std::printf("ms sintegra_1m %.0f\n", a.sMontarGravar * 1000);
    if (a.sFwrite > 0)
        std::printf("ratio sintegra_write %.2f\n", a.sMontarGravar / a.sFwrite);
    std::printf("ms sintegra_tabelas %.0f\n", a.sTabelas * 1000);
    if (a.sMontarGravar > 0)
        std::printf("ratio sintegra_tabelas %.2f\n", a.sTabelas / a.sMontarGravar);
    std::filesystem::remove_all(a.pasta);
    return 0;
}
