// Custo de gravar pela biblioteca: 1.000.000 de linhas do registro 0200 gravadas
// pelo gravador exportado (carregado com dlopen, como um programa de fora) e os
// mesmos bytes gravados com fwrite, na mesma execução. A biblioteca deixa o
// arquivo completo a cada chamada (uma escrita por linha); a comparação principal é
// com fwrite seguido de fflush a cada linha, que dá a mesma garantia; a com fwrite
// em buffer (o arquivo só fica completo no fim) sai à parte.
#include <benchmark/benchmark.h>

#include <dlfcn.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

constexpr int Linhas = 1000000;

using Inicia = int (*)(const char *, const char *);
using Finaliza = void (*)();
using Registro0200 = int (*)(const char *, const char *, const char *, const char *, const char *, const char *,
                             const char *, const char *, const char *, const char *, const char *);

struct Ambiente {
    std::filesystem::path pasta;
    void *biblioteca = nullptr;
    Inicia inicia = nullptr;
    Finaliza finaliza = nullptr;
    Registro0200 registro0200 = nullptr;
    std::string linha;  // a linha que a biblioteca grava, com CR LF
    double segundosSped = 0, segundosFflush = 0, segundosBuffer = 0;
};

Ambiente &ambiente()
{
    static Ambiente a;
    return a;
}

void escreveRes(const std::filesystem::path &caminho, const char *linhas)
{
    std::ofstream(caminho, std::ios::binary) << linhas;
}

bool prepara()
{
    Ambiente &a = ambiente();
    char modelo[] = "/tmp/sped_bench_XXXXXX";
    if (!mkdtemp(modelo))
        return false;
    a.pasta = modelo;
    std::filesystem::create_directories(a.pasta / "entrada");
    escreveRes(a.pasta / "entrada" / "cfop.res", "CFOP\r\n5102 Venda\r\n");
    escreveRes(a.pasta / "entrada" / "municipio.res", "MUNICIPIO\r\n3550308 Sao Paulo\r\n");
    escreveRes(a.pasta / "entrada" / "ncm.res", "NCM\r\n73181500 Parafusos\r\n");
    escreveRes(a.pasta / "entrada" / "pais.res", "PAIS\r\n1058 Brasil\r\n");
    a.biblioteca = dlopen(VORNSPED_ARQUIVO, RTLD_NOW | RTLD_LOCAL);
    if (!a.biblioteca) {
        std::fprintf(stderr, "%s\n", dlerror());
        return false;
    }
    a.inicia = reinterpret_cast<Inicia>(dlsym(a.biblioteca, "Inicia_SPED"));
    a.finaliza = reinterpret_cast<Finaliza>(dlsym(a.biblioteca, "Finaliza_SPED"));
    a.registro0200 = reinterpret_cast<Registro0200>(dlsym(a.biblioteca, "Registro0200"));
    return a.inicia && a.finaliza && a.registro0200;
}

int gravaItem(const Ambiente &a)
{
    return a.registro0200("ITEM000123", "Parafuso sextavado de aco inox 10mm", "7891234567895", "", "UN", "00",
                          "73181500", "", "73", "", "18,00");
}

void BM_GravaPelaBiblioteca(benchmark::State &estado)
{
    Ambiente &a = ambiente();
    for (auto _ : estado) {
        const std::string saida = (a.pasta / "saida_sped").string();
        std::filesystem::create_directories(saida);
        const std::string entrada = (a.pasta / "entrada").string();
        if (a.inicia(saida.c_str(), entrada.c_str()) != 0) {
            estado.SkipWithError("Inicia_SPED recusou");
            return;
        }
        const auto inicio = std::chrono::steady_clock::now();
        for (int i = 0; i < Linhas; ++i)
            benchmark::DoNotOptimize(gravaItem(a));
        a.segundosSped = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
        a.finaliza();
        std::ifstream arquivo(a.pasta / "saida_sped" / "SPED.txt", std::ios::binary);
        std::getline(arquivo, a.linha);
        a.linha += '\n';
        std::filesystem::remove_all(saida);
    }
}

void gravaComFwrite(double &segundos, bool descarregaCadaLinha)
{
    Ambiente &a = ambiente();
    const auto caminho = a.pasta / "fwrite.txt";
    std::FILE *arquivo = std::fopen(caminho.c_str(), "ab");
    const auto inicio = std::chrono::steady_clock::now();
    for (int i = 0; i < Linhas; ++i) {
        std::fwrite(a.linha.data(), 1, a.linha.size(), arquivo);
        if (descarregaCadaLinha)
            std::fflush(arquivo);
    }
    std::fclose(arquivo);
    segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
    std::filesystem::remove(caminho);
}

void BM_FwriteComFflushPorLinha(benchmark::State &estado)
{
    for (auto _ : estado)
        gravaComFwrite(ambiente().segundosFflush, true);
}

void BM_FwriteEmBuffer(benchmark::State &estado)
{
    for (auto _ : estado)
        gravaComFwrite(ambiente().segundosBuffer, false);
}

BENCHMARK(BM_GravaPelaBiblioteca)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FwriteComFflushPorLinha)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FwriteEmBuffer)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (!prepara())
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const Ambiente &a = ambiente();
    if (a.segundosSped > 0 && a.segundosFflush > 0 && a.segundosBuffer > 0) {
        std::printf("ratio sped_write %.2f\n", a.segundosSped / a.segundosBuffer);
        std::printf("ratio sped_write_vs_flushed_fwrite %.2f\n", a.segundosSped / a.segundosFflush);
    }
    if (a.biblioteca)
        dlclose(a.biblioteca);
    std::error_code erro;
    std::filesystem::remove_all(a.pasta, erro);
    return 0;
}
