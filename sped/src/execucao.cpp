// Abertura e fechamento da execução, relatos em erro.txt, estatísticas em log.txt
// e as exportações de execução, mensagens e liberação de textos.
#include "sped/src/execucao.h"

#include "platform/plain/cp1252.h"
#include "sped/src/literal1252.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace sped {
namespace {


// Opens and closes an execution and writes its three output files. Inicia checks folders and
// reference files, removes old outputs and opens; records then arrive through GravaRegistro or
// GravaErro, which build text in shared buffers, write it through acrescenta and empty the trace
// and the two lists; Finaliza writes the statistics and closes. Messages go through mensagem to a
// registered function or to stderr. Paths are kept in Windows-1252 for messages and converted to
// UTF-8 for system calls.
std::string caminhoSistema(std::string_view caminho)
{
    return platform::text::cp1252ToUtf8(caminho);
}

bool pastaExiste(std::string_view pasta)
{
    // Sem nome não há pasta: a raiz do sistema nunca é a pasta pedida.
    if (pasta.empty())
        return false;
    std::error_code erro;
    // The error_code form makes a path that can't be examined count as a missing folder instead of
    // throwing out through the C interface.
    return std::filesystem::is_directory(caminhoSistema(pasta), erro);
}

bool arquivoExiste(const std::string &caminho)
{
    std::error_code erro;
    return std::filesystem::exists(caminho, erro);
}

// Por que um arquivo de saída não pôde ser gravado, para a mensagem.
std::string motivoFalha(int erro)
{
    switch (erro) {
    case ENOENT: return "a pasta de saída não existe mais"_cp;
    case ENOTDIR: return "a pasta de saída não é mais uma pasta"_cp;
    case EISDIR: return "há uma pasta com o nome do arquivo"_cp;
    case EACCES:
    case EPERM: return "sem permissão de escrita"_cp;
    case ENOSPC:
    case EDQUOT: return "sem espaço em disco"_cp;
    case EFBIG: return "o arquivo passou do tamanho máximo permitido"_cp;
    case EROFS: return "o disco está protegido contra gravação"_cp;
    // An unlisted code is shown by its number, so the user still has something to look up.
    default: return "erro de sistema " + std::to_string(erro);
    }
}

// "###,##0.00": vírgula decimal e ponto de milhar, fixos.
std::string formataDuasCasas(long long centesimos)
{
    std::string inteiro = std::to_string(centesimos / 100);
    // Works from the right so that earlier insertions don't shift the later positions: 123456789
    // gives "1234567", then "1234.567", then "1.234.567", and finally "1.234.567,89". The value
    // must not be negative.
    for (int i = static_cast<int>(inteiro.size()) - 3; i > 0; i -= 3)
        inteiro.insert(static_cast<std::size_t>(i), 1, '.');
    char casas[4];
    std::snprintf(casas, sizeof casas, "%02lld", centesimos % 100);
    return inteiro + ',' + casas;
}

// erros * 100 / total em centésimos, arredondado (metades para cima).
long long percentualCentesimos(long long erros, long long total)
{
    if (total <= 0)
        return 0;
    // Adding half the divisor before an integer division rounds to nearest: 2 errors in 3 give
    // (40000 + 3) / 6 = 6667, shown as 66,67.
    return (erros * 10000 * 2 + total) / (2 * total);
}

// O total do log passa antes por quatro casas, depois por duas.
long long percentualTotalCentesimos(long long erros, long long total)
{
    if (total <= 0)
        return 0;
    // Rounding twice can differ from rounding once: 1 error in 20100 gives 50 here and then (50 +
    // 50) / 100 = 1, shown as 0,01, while percentualCentesimos gives 0 for the same counts.
    // Merging the two functions would change the log.
    const long long dezMilesimos = (erros * 1000000 * 2 + total) / (2 * total);
    return (dezMilesimos + 50) / 100;
}

} // namespace

Execucao::Execucao()
{
    m_linha.reserve(4096);
    m_relatorio.reserve(4096);
}

Execucao &Execucao::instancia()
{
    // Built on first use and shared by the C functions and by each Registro, so state such as the
    // message function outlives a Finaliza.
    static Execucao execucao;
    return execucao;
}

bool Execucao::VerificaInicio()
{
    if (m_aberta)
        return true;
    mensagem("-0   Função Inicia_SPED não chamada"_cp);
    return false;
}

void Execucao::limpaListas()
{
    m_rastro.clear();
    m_observacoes.clear();
    m_erros.clear();
}

int Execucao::Inicia(std::string_view diretorioSaida, std::string_view diretorioEntrada)
{
    // A second Inicia without a Finaliza is refused with no message, and the running execution is
    // left untouched.
    if (m_aberta)
        return -1;

    // Leftovers from before would otherwise be written by the GravaErro call below as part of the
    // opening report.
    limpaListas();
    const std::string saida(diretorioSaida);
    const std::string entrada(diretorioEntrada);
    // Each file receives its path twice: in Windows-1252 for the messages and in UTF-8 for the
    // system.
    auto defineSaida = [&](ArquivoSaida &arquivo, const char *nome) {
        std::string caminho = saida + '/' + nome;
        arquivo.define(caminho, caminhoSistema(caminho));
    };
    auto defineEntrada = [&](ArquivoReferencia &arquivo, const char *nome) {
        std::string caminho = entrada + '/' + nome;
        arquivo.define(caminho, caminhoSistema(caminho));
    };
    defineSaida(m_erro, "erro.txt");
    defineSaida(m_sped, "SPED.txt");
    defineSaida(m_log, "log.txt");
    defineEntrada(m_cfop, "cfop.res");
    defineEntrada(m_municipio, "municipio.res");
    defineEntrada(m_ncm, "ncm.res");
    defineEntrada(m_pais, "pais.res");

    if (!pastaExiste(saida)) {
        mensagem("Erro. Diretório de saída informado inexistente. "_cp + saida + '/');
        return -1;
    }
    if (!pastaExiste(entrada)) {
        mensagem("Erro. Diretório de entrada informado inexistente. "_cp + entrada + '/');
        return -1;
    }
    const struct {
        const ArquivoReferencia &arquivo;
        const char *nome;
    } referencias[] = {{m_cfop, "CFOP.RES"}, {m_municipio, "MUNICIPIO.RES"}, {m_ncm, "NCM.RES"}, {m_pais, "PAIS.RES"}};
    // The four reference files must be present before opening, even if the caller never uses a
    // record that consults them; the first one missing stops the start.
    for (const auto &ref : referencias) {
        if (!arquivoExiste(ref.arquivo.caminhoSistema())) {
            mensagem(std::string("Erro. O arquivo de entrada ") + ref.nome + " não foi encontrado em "_cp
                     + ref.arquivo.caminho());
            return -1;
        }
    }

    // Old outputs are touched only after the checks above have passed, so a refused start leaves
    // the previous SPED.txt, erro.txt and log.txt in place.
    const struct {
        const ArquivoSaida &arquivo;
        const char *observacao;
    } anteriores[] = {
        {m_sped, "\tO arquivo de SPED previamente existente foi substituído pelo novo arquivo gerado."_cp},
        {m_erro, "\tO arquivo de ERRO previamente existente foi substituído pelo novo arquivo gerado."_cp},
        {m_log, "\tO arquivo de LOG previamente existente foi substituído pelo novo arquivo gerado."_cp},
    };
    for (const auto &anterior : anteriores) {
        if (arquivoExiste(anterior.arquivo.caminhoSistema())) {
            std::error_code erro;
            std::filesystem::remove(anterior.arquivo.caminhoSistema(), erro);
            m_observacoes.emplace_back(anterior.observacao);
        }
    }

    m_aberta = true;
    // The watch on the output folder starts after the removals above, so they come before the
    // period it covers.
    m_vigiaSaida.vigia(caminhoSistema(saida));
    // Old outputs are reported at once in the new erro.txt. This also empties the list, which
    // would otherwise be attached to the first record.
    if (!m_observacoes.empty())
        GravaErro();
    m_tabela.reinicia();
    return 0;
}

void Execucao::Finaliza()
{
    // The statistics need the counts and an open log, so they come before the closes. Without an
    // open execution this step is skipped, and a repeated Finaliza doesn't write a second log.
    if (m_aberta) {
        GravaEstatisticas();
        limpaListas();
    }
    m_sped.fecha();
    m_erro.fecha();
    m_log.fecha();
    m_vigiaSaida.para();
    m_aberta = false;
}

bool Execucao::acrescenta(ArquivoSaida &arquivo, std::string_view bytes)
{
    // A change in the folder may concern any of the three files, so each one is told to check its
    // path, not just the one about to be written.
    if (m_vigiaSaida.houveMudanca()) {
        m_sped.confereNaProximaEscrita();
        m_erro.confereNaProximaEscrita();
        m_log.confereNaProximaEscrita();
    }
    const bool gravou = arquivo.acrescenta(bytes);
    // A replaced file brings a warning but does not decide the result: the return value depends on
    // whether these bytes were written.
    if (arquivo.substituidoDesdeAUltimaConsulta()) {
        // As linhas já gravadas ficaram no arquivo que saiu do lugar (ou foram apagadas).
        mensagem("Aviso: o arquivo " + arquivo.caminho()
                 + " foi apagado, movido ou substituído durante a geração; o que já tinha sido gravado nele não"_cp
                   " está no arquivo que o caminho indica agora, e a gravação continua nele."_cp);
    }
    if (gravou)
        return true;
    mensagem("Erro ao tentar escrever no arquivo " + arquivo.caminho() + " (" + motivoFalha(arquivo.ultimoErro())
             + ")");
    return false;
}

void Execucao::relataObservacoes(std::string &saida) const
{
    saida += FimLinha;
    saida += "\tObservação do Registro:"_cp;
    saida += FimLinha;
    for (const std::string &observacao : m_observacoes) {
        saida += "\t  ";
        saida += observacao;
        saida += FimLinha;
    }
}

// Starts with a blank line to separate reports, then the trace, the errors and the observations;
// an empty list gets no heading.
bool Execucao::GravaErro()
{
    m_relatorio.clear();
    m_relatorio += FimLinha;
    m_rastro.escreve(m_relatorio);
    if (!m_erros.empty()) {
        m_relatorio += FimLinha;
        m_relatorio += "\tErro(s) do Registro:";
        m_relatorio += FimLinha;
        for (const std::string &erro : m_erros) {
            m_relatorio += "\t  ";
            m_relatorio += erro;
            m_relatorio += FimLinha;
        }
    }
    if (!m_observacoes.empty())
        relataObservacoes(m_relatorio);
    // The report text is already complete, so the lists can be emptied before the write. They end
    // up empty even if erro.txt fails, and nothing leaks into the next record.
    limpaListas();
    return acrescenta(m_erro, m_relatorio);
}

bool Execucao::GravaRegistro(std::string_view linha)
{
    m_linha.assign(linha);
    m_linha += FimLinha;
    const bool gravou = acrescenta(m_sped, m_linha);
    if (!gravou) {
        // A recusa fica relatada no erro.txt, com o rastro, como a de um campo.
        m_erros.push_back("-0   Linha não gravada: erro ao tentar escrever no arquivo "_cp + m_sped.caminho() + " ("
                          + motivoFalha(m_sped.ultimoErro()) + ")");
        // GravaErro writes the trace together with the error just added and any pending
        // observations, then empties the lists, so this path needs no limpaListas.
        GravaErro();
        return false;
    }
    if (!m_observacoes.empty()) {
        m_relatorio.clear();
        m_relatorio += FimLinha;
        m_rastro.escreve(m_relatorio);
        relataObservacoes(m_relatorio);
        // The result is ignored because the line is already in SPED.txt; returning false here
        // would make grava count a written record as an error.
        acrescenta(m_erro, m_relatorio);
    }
    limpaListas();
    return gravou;
}

void Execucao::GravaEstatisticas()
{
    const std::string tracos(53, '-');
    std::string log;
    log += "Estastísticas dos Registros:"_cp;
    log += FimLinha;
    log += FimLinha;
    log += "REGISTROS\tOK\tOBS\tERROS\t%ERRO\tTOTAL";
    log += FimLinha;
    log += tracos;
    log += FimLinha;

    long long totalOk = 0, totalObs = 0, totalErros = 0;
    for (int i = 0; i < TabelaRegistros::Tamanho; ++i) {
        const SlotRegistro &slot = m_tabela[i];
        // Record types that were not used in this execution get no row.
        if (slot.OK <= 0 && slot.ERROS <= 0 && slot.OBS <= 0)
            continue;
        totalOk += slot.OK;
        totalObs += slot.OBS;
        totalErros += slot.ERROS;
        // OBS stays out of the total because an observed record is also counted as OK or as an
        // error. With OK 8, OBS 1 and ERROS 2, the total is 10 and the row shows 20,00%.
        const long long total = static_cast<long long>(slot.OK) + slot.ERROS;
        log += "Registro ";
        log += slot.codigo();
        log += '\t' + std::to_string(slot.OK) + '\t' + std::to_string(slot.OBS) + '\t'
            + std::to_string(slot.ERROS) + '\t' + formataDuasCasas(percentualCentesimos(slot.ERROS, total))
            + "%\t" + std::to_string(total);
        log += FimLinha;
    }
    log += tracos;
    log += FimLinha;
    const long long total = totalOk + totalErros;
    log += "Total\t\t" + std::to_string(totalOk) + '\t' + std::to_string(totalObs) + '\t'
        + std::to_string(totalErros) + '\t' + formataDuasCasas(percentualTotalCentesimos(totalErros, total))
        + "%\t" + std::to_string(total);
    log += FimLinha;

    // The log is built whole in memory and appended in one call; a failure is shown by acrescenta
    // and does not stop Finaliza.
    acrescenta(m_log, log);
    m_log.fecha();
}

void Execucao::mensagem(std::string_view texto)
{
    // A string_view may lack a final zero, which both the callback and fprintf need. The pointer
    // given to the callback is valid only during the call, so a receiver that keeps the text must
    // copy it.
    const std::string copia(texto);
    if (m_funcaoMensagem) {
        m_funcaoMensagem(copia.c_str(), m_contextoMensagem);
        return;
    }
    std::fprintf(stderr, "%s\n", copia.c_str());
}

void Execucao::registraMensagem(VornSPED_FuncaoMensagem funcao, void *contexto)
{
    m_funcaoMensagem = funcao;
    // Passing a null function goes back to stderr and also drops the context, so no stale pointer
    // is kept.
    m_contextoMensagem = funcao ? contexto : nullptr;
}

ArquivoReferencia &Execucao::referencia(Referencia qual)
{
    switch (qual) {
    case Referencia::Cfop: return m_cfop;
    case Referencia::Municipio: return m_municipio;
    case Referencia::Ncm: return m_ncm;
    // Pais leaves the switch and shares the final return, which also gives the function a result
    // for a value outside the enum.
    case Referencia::Pais: break;
    }
    return m_pais;
}

char *NovoTexto(std::string_view texto)
{
    // Allocated with malloc to match the free in VornSPED_LiberaTexto; new or a string buffer
    // would not be a valid pair. The extra byte holds the final zero, and null is returned when
    // memory runs out.
    char *copia = static_cast<char *>(std::malloc(texto.size() + 1));
    if (!copia)
        return nullptr;
    std::memcpy(copia, texto.data(), texto.size());
    copia[texto.size()] = '\0';
    return copia;
}

} // namespace sped

using sped::Execucao;

extern "C" {

int Info_Versao(void)
{
    return 104;
}

int Inicia_SPED(const char *DiretorioSaida, const char *DiretorioEntrada)
{
    // A null path becomes an empty one, which pastaExiste rejects, so the caller gets the
    // missing-folder message and -1.
    return Execucao::instancia().Inicia(DiretorioSaida ? DiretorioSaida : "",
                                        DiretorioEntrada ? DiretorioEntrada : "");
}

void Finaliza_SPED(void)
{
    Execucao::instancia().Finaliza();
}

void VornSPED_LiberaTexto(char *texto)
{
    std::free(texto);
}

void VornSPED_RegistraMensagem(VornSPED_FuncaoMensagem funcao, void *contexto)
{
    Execucao::instancia().registraMensagem(funcao, contexto);
}

} // extern "C"
