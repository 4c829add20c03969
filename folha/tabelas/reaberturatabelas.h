// Fechar e reabrir as tabelas compartilhadas da folha: a manutenção das tabelas e a
// cópia de segurança precisam de todos os arquivos fechados, e depois as tabelas
// que os módulos de dados mantêm abertas o tempo todo abrem de novo.
#pragma once

#include "common/interacao/interacao.h"
#include "folha/tabelas/modulosfolha.h"
#include "platform/errors/result.h"

#include <functional>

namespace folha::tabelas {

/// Quem pede o fechamento.
enum class RemetenteReabertura {
    Aplicacao,      ///< partida, fim da cópia de segurança: fecha e reabre
    CopiaSeguranca, ///< a cópia de segurança antes de ler ou gravar: só fecha
};

class ReaberturaTabelas {
public:
    /// `abrirPreferencias` abre a tabela da janela de preferências (SETUP.db) no fim
    /// da reabertura das tabelas da empresa; sem ele, nada.
    ReaberturaTabelas(ModulosFolha &modulos, common::Interacao &ui,
                      std::function<platform::Status()> abrirPreferencias = {});

    /// Fecha todas as tabelas e, para a aplicação, reabre as do sistema e as da
    /// empresa. Nenhuma verificação de tabelas roda aqui.
    void RdxrTbSstm(RemetenteReabertura remetente);
    /// Fecha todas as tabelas compartilhadas, na ordem dos módulos.
    void FecharTabelas();
    /// Abre as tabelas do sistema em ordem. A primeira falha para a lista e mostra o
    /// texto do erro e "Mensagem para suporte: erro na tabela " + rótulo; as seguintes
    /// ficam fechadas. False quando parou numa falha.
    bool AtivarTabelasSistema();
    /// O mesmo para as tabelas da empresa; as avulsas (menus do usuário) e as
    /// preferências abrem cada uma por si, com a sua mensagem. False quando alguma falhou.
    bool AtivarTabelasEmpresa();

    static QString TextoFalha(const QString &mensagem, const QString &rotulo);

private:
    bool abrirLista(const std::vector<TabelaReaberta> &lista);

    ModulosFolha &m_modulos;
    common::Interacao &m_ui;
    std::function<platform::Status()> m_abrirPreferencias;
};

} // namespace folha::tabelas
