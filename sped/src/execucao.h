// A execução de gravação do arquivo SPED: o único estado da biblioteca. Guarda se
// há execução aberta, os caminhos dos arquivos de saída e de referência, a tabela
// de registros com suas contagens, as três listas do registro em curso (rastro,
// observações, erros) e quem mostra as mensagens ao usuário. Uma execução por
// processo de cada vez, sem threads: Inicia_SPED ... Finaliza_SPED.
#pragma once

#include "sped/include/VornSPED.h"
#include "sped/src/arquivo_referencia.h"
#include "sped/src/arquivo_saida.h"
#include "sped/src/rastro.h"
#include "sped/src/tabela_registros.h"

#include <string>
#include <string_view>
#include <vector>

namespace sped {

enum class Referencia { Cfop, Municipio, Ncm, Pais };

class Execucao {
public:
    /// A execução do processo (criada na primeira chamada, vive até o fim do processo).
    static Execucao &instancia();

    bool aberta() const { return m_aberta; }

    /// Verdadeiro com a execução aberta; fechada, mostra "-0   Função Inicia_SPED
    /// não chamada" e dá falso.
    bool VerificaInicio();

    /// Abre a execução (ver Inicia_SPED em VornSPED.h): 0 aberta, -1 recusada.
    int Inicia(std::string_view diretorioSaida, std::string_view diretorioEntrada);

    /// Grava as estatísticas em log.txt e fecha a execução; fechada, não faz nada.
    void Finaliza();

    TabelaRegistros &tabela() { return m_tabela; }

    /// Rastro do registro em curso (escrito só quando vai a um relato).
    Rastro &rastro() { return m_rastro; }
    std::vector<std::string> &observacoes() { return m_observacoes; }
    std::vector<std::string> &erros() { return m_erros; }
    void limpaListas();

    /// Relata em erro.txt o registro recusado (rastro, erros, observações) e
    /// esvazia as listas. Falso (depois da mensagem) quando erro.txt não pôde ser gravado.
    bool GravaErro();

    /// Acrescenta `linha` (sem o fim de linha) ao SPED.txt; havendo observações,
    /// relata-as em erro.txt com o rastro; esvazia as listas. Falso (depois da
    /// mensagem) quando a linha não entrou no SPED.txt, e então o registro fica
    /// relatado em erro.txt como recusado; uma falha só no erro.txt é mostrada mas
    /// não desfaz a linha gravada. Um arquivo apagado ou substituído durante a
    /// geração é avisado, e a gravação segue no arquivo que o caminho indica agora.
    bool GravaRegistro(std::string_view linha);

    /// Mostra uma mensagem ao usuário (função registrada ou saída de erro padrão).
    void mensagem(std::string_view texto);
    void registraMensagem(VornSPED_FuncaoMensagem funcao, void *contexto);

    ArquivoReferencia &referencia(Referencia qual);

    const ArquivoSaida &arquivoSped() const { return m_sped; }
    const ArquivoSaida &arquivoErro() const { return m_erro; }
    const ArquivoSaida &arquivoLog() const { return m_log; }

private:
    Execucao();
    void GravaEstatisticas();
    bool acrescenta(ArquivoSaida &arquivo, std::string_view bytes);
    void relataObservacoes(std::string &saida) const;

    bool m_aberta = false;
    TabelaRegistros m_tabela;
    Rastro m_rastro;
    std::vector<std::string> m_observacoes;
    std::vector<std::string> m_erros;
    std::string m_linha;      // linha do SPED.txt em montagem
    std::string m_relatorio;  // relato do erro.txt em montagem
    ArquivoSaida m_sped, m_erro, m_log;
    VigiaPasta m_vigiaSaida;  // a pasta de saída: os três arquivos conferem o caminho depois de uma mudança
    ArquivoReferencia m_cfop{4, false}, m_municipio{7, false}, m_ncm{8, false}, m_pais{4, true};
    VornSPED_FuncaoMensagem m_funcaoMensagem = nullptr;
    void *m_contextoMensagem = nullptr;
};

/// Texto novo, alocado para quem chamou de fora (liberado com VornSPED_LiberaTexto).
char *NovoTexto(std::string_view texto);

} // namespace sped
