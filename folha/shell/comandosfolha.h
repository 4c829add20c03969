// O padrão de comando da janela principal da folha: cada item do menu (e cada botão
// da barra) roda, na ordem, a cópia do caminho do menu, o prólogo (legenda ou senha
// e título fixo), a verificação e a escolha da empresa, a verificação de
// funcionários, as tabelas do comando, a pergunta da competência, a guarda dela,
// os filtros da competência e por fim mostra a janela — ou avisa que ela ainda não
// está disponível nesta versão.
//
// Tudo o que depende de janelas ou dos módulos de dados chega por interfaces; um
// passo que encerra o comando devolve o cancelamento silencioso.
#pragma once

#include "common/interacao/interacao.h"
#include "folha/shell/estadofolha.h"
#include "folha/shell/menufolha.h"
#include "platform/errors/result.h"

#include <QDate>
#include <QString>

#include <functional>
#include <optional>

namespace common::tabelas {
class SenhaMenu;
}

namespace folha::shell {

/// Os módulos de dados como os comandos os veem.
class DadosComandoFolha {
public:
    virtual ~DadosComandoFolha() = default;
    virtual bool haEmpresas() = 0;
    /// O seletor de empresa (modal); false quando não terminou com OK.
    virtual bool escolherEmpresa() = 0;
    /// A empresa atual tem funcionários (pelo filtro em vigor no cadastro).
    virtual bool haFuncionarios() = 0;
    /// A pasta da empresa atual e a folha mensal ("Paga") dela existem.
    virtual bool tabelasDaEmpresaCriadas() { return true; }
    /// Tira o filtro do cadastro de funcionários: todos os da empresa, também os demitidos.
    virtual platform::Status tirarFiltroFuncionarios() = 0;
    /// Volta ao filtro de sempre do cadastro de funcionários: só os em atividade.
    virtual platform::Status restaurarFiltroFuncionarios() = 0;
    /// Abre as tabelas do comando para a empresa atual. Uma falha já falou com o usuário.
    virtual platform::Status abrirTabelas(const ComandoFolha &comando) = 0;
    /// Filtra as tabelas do comando pela competência escolhida.
    virtual platform::Status aplicarCompetencia(const ComandoFolha &comando, const QString &competencia) = 0;
};

/// Dados de quando ainda não há módulos de dados: nenhuma empresa.
class DadosComandoAusentes : public DadosComandoFolha {
public:
    bool haEmpresas() override { return false; }
    bool escolherEmpresa() override { return false; }
    bool haFuncionarios() override { return false; }
    platform::Status tirarFiltroFuncionarios() override { return {}; }
    platform::Status restaurarFiltroFuncionarios() override { return {}; }
    platform::Status abrirTabelas(const ComandoFolha &) override { return {}; }
    platform::Status aplicarCompetencia(const ComandoFolha &, const QString &) override { return {}; }
};

/// As janelas e ações que os comandos mostram, pelo nome do destino.
class DestinosFolha {
public:
    virtual ~DestinosFolha() = default;
    virtual bool disponivel(const QString &destino) const = 0;
    /// Mostra a janela ou executa a ação; `competencia` é a escolhida (vazia quando
    /// o comando não pergunta).
    virtual platform::Status abrir(const QString &destino, const ComandoFolha &comando,
                                   const QString &competencia) = 0;
};

/// A pergunta da competência (FazerPergunta): título, pergunta e a competência
/// inicial; nada quando cancelada.
using PerguntaCompetencia =
    std::function<std::optional<QString>(const QString &titulo, const QString &pergunta, const QString &inicial)>;

/// O aviso de uma janela que esta versão ainda não tem.
QString MensagemJanelaIndisponivelFolha();
QString MensagemSemEmpresa();
QString MensagemSemFuncionario();
QString MensagemSenhaInvalida();

class PadraoComandoFolha {
public:
    PadraoComandoFolha(const MenuFolha &menu, EstadoFolha &estado, common::tabelas::SenhaMenu &senha,
                       DadosComandoFolha &dados, DestinosFolha &destinos, common::Interacao &ui,
                       PerguntaCompetencia pergunta, std::function<QDate()> hoje = {});

    /// Executa o comando do item `indice`; `doMenu`: quem chamou foi o item do menu.
    platform::Status executar(int indice, bool doMenu);
    /// Pelo nome do tratador (os botões da barra e a partida com "ItgrCtbl").
    platform::Status executarComando(QStringView nome, bool doMenu);

    /// A senha do menu, uma vez por execução. `naPartida`: a senha errada só avisa.
    platform::Status MainMenu1Change(int item, bool naPartida = false);
    /// Com Shift (e a preferência ligada) copia o caminho do item e o mostra.
    void CopiaPosicaoMenuParaAreaTransferencia(int indice);

    /// Pesquisa de palavra no menu: pergunta a palavra, acha os itens que a contêm,
    /// copia e mostra os caminhos. Nada achado: nada mostrado.
    platform::Status Localizarpalavranomenu();
    /// Os caminhos (com "&") dos itens cuja legenda sem "&", em maiúsculas, contém `palavra`.
    QStringList itensComPalavra(const QString &palavra) const;

    /// A competência de onde a pergunta do comando parte.
    QString competenciaInicial(const ComandoFolha &comando) const;

    /// Chamado a cada comando executado, com a legenda do item (vazia quando veio
    /// de um botão da barra) e a competência atual: o registro de uso.
    void aoUsarMenu(std::function<void(const QString &legenda, const QString &competencia)> registrar)
    {
        m_registrarUso = std::move(registrar);
    }

private:
    const MenuFolha &m_menu;
    EstadoFolha &m_estado;
    common::tabelas::SenhaMenu &m_senha;
    DadosComandoFolha &m_dados;
    DestinosFolha &m_destinos;
    common::Interacao &m_ui;
    PerguntaCompetencia m_pergunta;
    std::function<QDate()> m_hoje;
    std::function<bool(const QString &)> m_existeArquivoDados;
    std::function<void(const QString &, const QString &)> m_registrarUso;
};

} // namespace folha::shell
