// Custo de gravar pela biblioteca um arquivo como o de uma empresa de verdade: o
// bloco 0, cerca de 100.000 notas fiscais (C100, oito itens C170 e um analítico
// C190 cada, umas 1.000.000 de linhas), os blocos sem movimento e o bloco 9, pelos
// gravadores exportados (carregados com dlopen, como um programa de fora), de modo
// que a verificação de ordem, os dois formatadores e as contagens rodam em cada
// linha. Na mesma execução, os mesmos bytes, linha a linha, com fwrite.
//
// A biblioteca deixa cada linha completa no arquivo quando a chamada volta; a
// comparação principal ("ratio sped_write") é com fwrite seguido de fflush a cada
// linha, que dá a mesma garantia; a com fwrite em buffer ("ratio
// sped_write_buffered", o arquivo só fica completo no fim) sai para informação.
// Um arquivo em ordem não deixa observação no erro.txt: a execução o confere.
#include "bench/tamanhobench.h"
#include <benchmark/benchmark.h>

#include <dlfcn.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <type_traits>
#include <vector>

namespace {

// Each note becomes ten lines: one C100, `ItensPorNota` (8) C170 and one C190. So 100,000 notes
// give 1,000,000 lines, and the records outside the loop add only a few more.
const int Notas = vorn::bench::Tamanho(100000, 100);
constexpr int ItensPorNota = 8;

// State handed from one benchmark to the next and then to `main`. The library run fills `conteudo`
// and `fimDasLinhas`, the two fwrite runs replay those bytes, and `main` divides the times.
struct Ambiente {
    std::filesystem::path pasta;
    void *biblioteca = nullptr;
    std::string conteudo;                 // o SPED.txt gravado pela biblioteca
    std::vector<std::size_t> fimDasLinhas;  // onde termina cada linha (depois do CR LF)
    long long linhasGravadas = 0;
    // -1 means not counted yet, so it can't be mistaken for a run whose erro.txt held no
    // observation.
    long long observacoes = -1;           // relatos de observação no erro.txt
    int recusados = 0;
    // Zero means that the run did not happen; `main` relies on this before it divides.
    double segundosSped = 0, segundosFflush = 0, segundosBuffer = 0;
};

Ambiente &ambiente()
{
    static Ambiente a;
    return a;
}

void escreveRes(const std::filesystem::path &caminho, const char *linhas)
{
    // Binary mode writes the CR LF of `linhas` exactly as given.
    std::ofstream(caminho, std::ios::binary) << linhas;
}

std::string leArquivo(const std::filesystem::path &caminho)
{
    // With an error code `file_size` does not throw: a file that does not exist reads as empty
    // text, so a run that left no erro.txt counts zero observations.
    std::error_code erro;
    const auto tamanho = std::filesystem::file_size(caminho, erro);
    if (erro)
        return {};
    std::string conteudo(static_cast<std::size_t>(tamanho), '\0');
    std::ifstream(caminho, std::ios::binary).read(conteudo.data(), static_cast<std::streamsize>(conteudo.size()));
    return conteudo;
}

bool prepara()
{
    Ambiente &a = ambiente();
    // `mkdtemp` writes the chosen name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char modelo[] = "/tmp/sped_bench_XXXXXX";
    if (!mkdtemp(modelo))
        return false;
    a.pasta = modelo;
    std::filesystem::create_directories(a.pasta / "entrada");
    // The four tables hold the codes that the records of `gravaArquivo` use: CFOP 5102,
    // municipality 3550308, NCM 73181500 and country 1058. A new code in a record needs its line
    // here too.
    escreveRes(a.pasta / "entrada" / "cfop.res", "CFOP\r\n5102 Venda\r\n");
    escreveRes(a.pasta / "entrada" / "municipio.res", "MUNICIPIO\r\n3550308 Sao Paulo\r\n");
    escreveRes(a.pasta / "entrada" / "ncm.res", "NCM\r\n73181500 Parafusos\r\n");
    escreveRes(a.pasta / "entrada" / "pais.res", "PAIS\r\n1058 Brasil\r\n");
    // RTLD_NOW resolves the library's undefined functions at load, so a missing one fails here and
    // not in the middle of the timed run. RTLD_LOCAL keeps its symbols out of the global scope;
    // they are reached through this handle.
    a.biblioteca = dlopen(VORNSPED_ARQUIVO, RTLD_NOW | RTLD_LOCAL);
    if (!a.biblioteca) {
        std::fprintf(stderr, "%s\n", dlerror());
        return false;
    }
    return true;
}

/// Chama o gravador exportado `nome` com um texto por campo.
template <class... Textos>
int grava(const char *nome, Textos... campos)
{
    using Gravador = int (*)(std::conditional_t<true, const char *, Textos>...);
    // Looked up again on each call, which is acceptable for the few records outside the loop; the
    // loop's three writers are looked up once instead.
    void *simbolo = dlsym(ambiente().biblioteca, nome);
    if (!simbolo) {
        std::fprintf(stderr, "%s ausente\n", nome);
        std::exit(1);
    }
    // `dlsym` returns an address with no signature, so the function type is built from the
    // arguments, one `const char *` for each. The compiler can't check the count: a call must pass
    // exactly as many texts as the exported function takes.
    return reinterpret_cast<Gravador>(simbolo)(static_cast<const char *>(campos)...);
}

// Os gravadores do laço, procurados uma vez, como um programa de fora faria.
using C = const char *;
using GravadorC100 = int (*)(C, C, C, C, C, C, C, C, C, C, C, C, C, C, C, C, C, C, C, C, C, C, C, C, C, C, C, C);
using GravadorC170 = int (*)(C, C, C, C, C, C, C, C, C, C, C, C, C, C, C, C, C, C, C, C, C, C, C, C, C, C, C, C, C,
                             C, C, C, C, C, C, C);
using GravadorC190 = int (*)(C, C, C, C, C, C, C, C, C, C);

void gravaArquivo(Ambiente &a)
{
    const auto c100 = reinterpret_cast<GravadorC100>(dlsym(a.biblioteca, "RegistroC100"));
    const auto c170 = reinterpret_cast<GravadorC170>(dlsym(a.biblioteca, "RegistroC170"));
    const auto c190 = reinterpret_cast<GravadorC190>(dlsym(a.biblioteca, "RegistroC190"));
    int recusados = 0;
    // The comparison binds tighter than `+=`: each call adds 1 when it returns nonzero, whatever
    // the code, so the total counts refused calls.
    recusados += grava("Registro0000", "002", "0", "01/01/2009", "31/01/2009", "Empresa Exemplo Ltda",
                       "11.222.333/0001-81", "", "SP", "123456789", "3550308", "", "", "A", "0")
        != 0;
    recusados += grava("Registro0001", "0") != 0;
    recusados += grava("Registro0005", "Loja Exemplo", "01310-100", "Av. Paulista", "1000", "", "Bela Vista",
                       "1133334444", "", "fiscal@exemplo.com.br")
        != 0;
    recusados += grava("Registro0150", "CLI01", "Cliente Exemplo Ltda", "1058", "11222333000181", "", "", "3550308",
                       "", "Rua das Flores", "100", "", "Centro")
        != 0;
    recusados += grava("Registro0190", "UN", "Unidade") != 0;
    recusados += grava("Registro0200", "ITEM000123", "Parafuso sextavado de aco inox 10mm", "7891234567895", "", "UN",
                       "00", "73181500", "", "73", "", "18,00")
        != 0;
    recusados += grava("Registro0990") != 0;
    recusados += grava("RegistroC001", "0") != 0;
    char numero[16], chave[48], sequencia[4];
    for (int nota = 1; nota <= Notas; ++nota) {
        std::snprintf(numero, sizeof numero, "%d", nota);
        // 25 fixed digits, the note number in nine, a 1 and the number again make 44 characters,
        // which with the terminator fit in `chave`. Note 7 ends in 0000000071000000007, so each
        // note has a key of its own.
        std::snprintf(chave, sizeof chave, "3509011122233300018155001%09d1%09d", nota, nota);
        recusados += c100("1", "0", "CLI01", "55", "00", "1", numero, chave, "05/01/2009", "05/01/2009", "1.062,40",
                          "0", "0", "0", "900,00", "0", "0", "0", "0", "900,00", "162,00", "0", "0", "0", "5,85",
                          "27,00", "0", "0")
            != 0;
        for (int item = 1; item <= ItensPorNota; ++item) {
            std::snprintf(sequencia, sizeof sequencia, "%d", item);
            recusados += c170(sequencia, "ITEM000123", "Parafuso sextavado de aco inox 10mm", "10,000", "UN",
                              "112,50", "0", "0", "000", "5102", "VENDA", "112,50", "18,00", "20,25", "0", "0", "0",
                              "0", "50", "", "0", "0", "0", "01", "112,50", "0,65", "", "", "0,73", "01", "112,50",
                              "3,00", "", "", "3,38", "1.1.01")
                != 0;
        }
        recusados += c190("000", "5102", "18,00", "1.062,40", "900,00", "162,00", "0", "0", "0", "0") != 0;
    }
    recusados += grava("RegistroC990") != 0;
    // Each of these blocks gets only its opening record, with "1", and its closing one: for "D",
    // RegistroD001 and then RegistroD990. The joined name is a temporary that lives until the call
    // returns.
    for (const char *bloco : {"D", "E", "H", "1"}) {
        recusados += grava((std::string("Registro") + bloco + "001").c_str(), "1") != 0;
        recusados += grava((std::string("Registro") + bloco + "990").c_str()) != 0;
    }
    recusados += grava("Registro9001", "0") != 0;
    recusados += grava("Registro9900") != 0;
    recusados += grava("Registro9990") != 0;
    recusados += grava("Registro9999") != 0;
    a.recusados = recusados;
}

void BM_GravaPelaBiblioteca(benchmark::State &estado)
{
    Ambiente &a = ambiente();
    using Inicia = int (*)(const char *, const char *);
    const auto inicia = reinterpret_cast<Inicia>(dlsym(a.biblioteca, "Inicia_SPED"));
    const auto finaliza = reinterpret_cast<void (*)()>(dlsym(a.biblioteca, "Finaliza_SPED"));
    for (auto _ : estado) {
        const std::filesystem::path saida = a.pasta / "saida_sped";
        std::filesystem::create_directories(saida);
        const std::string entrada = (a.pasta / "entrada").string();
        // Opening stays outside the measured time. When it is refused, `segundosSped` is not set
        // by this run.
        if (inicia(saida.c_str(), entrada.c_str()) != 0) {
            estado.SkipWithError("Inicia_SPED recusou");
            return;
        }
        // A clock of its own, because the loop body also reads the files back and deletes them;
        // the time the benchmark prints includes that work, the ratios do not.
        const auto inicio = std::chrono::steady_clock::now();
        gravaArquivo(a);
        finaliza();
        a.segundosSped = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();

        a.conteudo = leArquivo(saida / "SPED.txt");
        a.fimDasLinhas.clear();
        // Keeps the offset just past each CR LF: "ab\r\ncd\r\n" gives 4 and 8. Bytes after the
        // last CR LF would belong to no line and would not be replayed.
        for (std::size_t fim = a.conteudo.find("\r\n"); fim != std::string::npos; fim = a.conteudo.find("\r\n", fim + 2))
            a.fimDasLinhas.push_back(fim + 2);
        a.linhasGravadas = static_cast<long long>(a.fimDasLinhas.size());
        const std::string erro = leArquivo(saida / "erro.txt");
        a.observacoes = 0;
        // The text is searched in Latin-1, where E7 and E3 are "ç" and "ã".
        for (std::size_t p = erro.find("Observa\xE7\xE3o do Registro"); p != std::string::npos;
             p = erro.find("Observa\xE7\xE3o do Registro", p + 1))
            ++a.observacoes;
        std::filesystem::remove_all(saida);
    }
    estado.counters["linhas"] = static_cast<double>(a.linhasGravadas);
    estado.counters["observacoes_erro_txt"] = static_cast<double>(a.observacoes);
    estado.counters["recusados"] = a.recusados;
}

void gravaComFwrite(double &segundos, bool descarregaCadaLinha)
{
    Ambiente &a = ambiente();
    const auto caminho = a.pasta / "fwrite.txt";
    // Opened for appending, so the file must be removed at the end or the next run would add to
    // it. Opening is not timed.
    std::FILE *arquivo = std::fopen(caminho.c_str(), "ab");
    const char *dados = a.conteudo.data();
    const auto inicio = std::chrono::steady_clock::now();
    std::size_t comeco = 0;
    for (const std::size_t fim : a.fimDasLinhas) {
        // Writes the bytes from `comeco` up to `fim`, CR LF included: with ends 4 and 8, first 0
        // to 3, then 4 to 7.
        std::fwrite(dados + comeco, 1, fim - comeco, arquivo);
        if (descarregaCadaLinha)
            std::fflush(arquivo);
        comeco = fim;
    }
    // Closing is inside the timed part because it writes out what is still in the buffer, which
    // matters for the run without a flush per line.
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

// The benchmarks run in the order they are registered, and this one must stay first: the other two
// write the lines it read back.
BENCHMARK(BM_GravaPelaBiblioteca)->Iterations(1)->Unit(benchmark::kMillisecond)->Apply(vorn::bench::UmaVezNoPequeno);
BENCHMARK(BM_FwriteComFflushPorLinha)->Iterations(1)->Unit(benchmark::kMillisecond)->Apply(vorn::bench::UmaVezNoPequeno);
BENCHMARK(BM_FwriteEmBuffer)->Iterations(1)->Unit(benchmark::kMillisecond)->Apply(vorn::bench::UmaVezNoPequeno);

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (!prepara())
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const Ambiente &a = ambiente();
    // With a filter that leaves out one of the three, its time stays zero and no ratio is printed,
    // which also avoids dividing by zero.
    if (a.segundosSped > 0 && a.segundosFflush > 0 && a.segundosBuffer > 0) {
        std::printf("lines %lld refused %d erro_txt_observations %lld\n", a.linhasGravadas, a.recusados,
                    a.observacoes);
        std::printf("ratio sped_write %.2f\n", a.segundosSped / a.segundosFflush);
        std::printf("ratio sped_write_buffered %.2f\n", a.segundosSped / a.segundosBuffer);
    }
    if (a.biblioteca)
        dlclose(a.biblioteca);
    // The error code keeps a failed cleanup from throwing after the results are printed.
    std::error_code erro;
    std::filesystem::remove_all(a.pasta, erro);
    return 0;
}
