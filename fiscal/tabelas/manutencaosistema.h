// Fechar e reabrir as tabelas do sistema e desligar as pastas do programa antes de
// criar, indexar, reestruturar ou substituir arquivos de tabela. As tabelas vêm dos
// módulos de dados (ModulosDados); as conexões, da sessão da camada de dados.
#pragma once

#include "common/interacao/interacao.h"
#include "fiscal/tabelas/modulosdados.h"
#include "fiscal/tabelas/pastasfiscais.h"
#include "platform/db/session.h"

#include <functional>

namespace fiscal::tabelas {

/// Grupo de uma pasta para os desligamentos: a de instalação (termina em
/// "DuroDazu"), a de dados (termina em "Dados", também a da folha) ou uma pasta de
/// exercício (abaixo de uma pasta "Dados").
enum class GrupoPasta { Nenhum, Instalacao, Dados, Empresa };
GrupoPasta GrupoDaPasta(const QString &pasta);

/// Quem pede o fechamento e a reabertura.
enum class Remetente {
    MenuReindexar,  ///< "Criar/Reindexar tabelas (sistema)": confirma, fecha, verifica, reabre
    Aplicacao,      ///< partida, fim de verificação, cópia de segurança concluída: fecha e reabre
    CopiaSeguranca, ///< a cópia de segurança antes de ler ou gravar: só fecha
};

class ManutencaoSistema {
public:
    /// `pastas` dá as pastas de agora a cada uso: uma troca de exercício vale para a
    /// criação, a reindexação e a reabertura seguintes.
    ManutencaoSistema(platform::db::Session &sessao, std::function<PastasFiscais()> pastas, common::Interacao &ui,
                      ModulosDados &modulos);
    /// Pastas que não mudam enquanto a manutenção vive (lidas de `pastas` a cada uso).
    ManutencaoSistema(platform::db::Session &sessao, const PastasFiscais &pastas, common::Interacao &ui,
                      ModulosDados &modulos);

    /// Fecha todas as tabelas dos módulos de dados.
    void DesabilitarTabelas();
    /// Abre as tabelas do sistema em ordem. Numa falha mostra o texto do erro e
    /// "Mensagem para suporte: erro na tabela " + rótulo, e para: as seguintes ficam
    /// fechadas. False quando parou numa falha.
    bool HabilitarTabelasDoSistema();

    /// Fecham todas as tabelas cujos arquivos estão nas pastas do grupo. True sempre:
    /// uma tabela que não fecha é deixada como está.
    bool DesconectarJubFisc1();
    bool DesconectarJubFisc2();
    bool DesconectarJubFiscEmpresa();
    /// Os três desligamentos, em ordem.
    void DesconectarTudo();

    /// Fecha e, conforme o remetente, reabre as tabelas do sistema e de preferências
    /// e ajusta a máscara do CFOP pelo exercício. Com MenuReindexar pergunta antes
    /// (Cancelar dá o cancelamento silencioso) e roda `passagemSistema`, reabrindo
    /// quando ela devolve true.
    platform::Status RdxrTbSstm(Remetente remetente,
                                const std::function<platform::Result<bool>()> &passagemSistema = {});

    /// Reabre as tabelas do sistema, na ordem, e depois as de preferências, como no fim
    /// do reparo de uma tabela. A primeira que não abre interrompe a reabertura e
    /// mostra, como erro, TextoErroIndiceSistema com o texto da falha; false então.
    bool ReabrirSistemaEPreferencias();

    /// Texto da caixa de erro quando uma tabela do sistema não abre ao reabrir.
    static QString TextoErroIndiceSistema(const QString &mensagem);
    /// A pergunta, com Sim e Cancelar, antes de criar e reindexar as tabelas do
    /// sistema: pelo menu e no primeiro acesso de uma estação.
    static QString TextoConfirmacaoReindexacao();

    common::Interacao &ui() { return m_ui; }
    platform::db::Session &sessao() { return m_sessao; }
    ModulosDados &modulos() { return m_modulos; }
    PastasFiscais pastas() const { return m_pastas(); }

private:
    /// Abre as tabelas do sistema em ordem até a primeira falha (as de menus do
    /// usuário só quando o arquivo de menus existe); a falha e o rótulo da tabela.
    platform::Status abrirTabelasDoSistema(QString &rotuloFalha);

    platform::db::Session &m_sessao;
    std::function<PastasFiscais()> m_pastas;
    common::Interacao &m_ui;
    ModulosDados &m_modulos;
};

} // namespace fiscal::tabelas
