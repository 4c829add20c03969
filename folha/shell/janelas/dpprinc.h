// A janela principal do programa da folha: a barra de menus montada da árvore de
// menus, os botões da barra de ferramentas, o nome da empresa atual, as caixas
// "FIXAR EMPRESA" e "FIXAR COMPETÊNCIA", a barra de estado, a releitura das tabelas
// compartilhadas e a saída com confirmação. Ela mostra o EstadoFolha e entrega cada
// comando ao PadraoComandoFolha; as janelas de outras partes do programa entram
// pelo registro de destinos, e um destino sem janela avisa que ainda não está
// disponível.
#pragma once

#include "common/interacao/janelas/interacaojanelas.h"
#include "common/tabelas/senhamenu.h"
#include "folha/shell/janelas/criandotabelas.h"
#include "folha/shell/atualizacaorede.h"
#include "folha/shell/comandosfolha.h"
#include "folha/shell/estadofolha.h"
#include "folha/shell/janelas/frminputqueryvorn.h"
#include "folha/shell/utilitariosprincipal.h"

#include <QHash>
#include <QMainWindow>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QCheckBox;
class QLabel;

namespace platform::settings {
class RegistryIni;
}
namespace platform::db {
class Dataset;
}
namespace platform::ui {
class DataSource;
}

namespace folha::janelas {

/// O que a janela principal pede ao programa montado na saída e na primeira exibição.
struct GanchosPrincipal {
    /// O código da empresa atual (gravado em Tabelas/UltmEmpresa na saída).
    std::function<QString()> codigoEmpresaAtual;
    /// A razão social do escritório (cadastro do contabilista).
    std::function<QString()> nomeEscritorio;
    /// A criação das tabelas do sistema do primeiro acesso.
    std::function<platform::Status()> primeiroAcesso;
    /// Fecha todas as tabelas dos módulos de dados (saída).
    std::function<void()> fecharTabelas;
    /// As tabelas que a releitura periódica visita.
    std::function<std::vector<platform::db::Dataset *>()> tabelasCompartilhadas;
    /// O escritório (cadastro do contabilista): a identificação gravada na saída e o
    /// estado e a cidade que escolhem o contato do suporte.
    std::function<shell::DadosEscritorio()> escritorio;
};

class TDPPrinc : public QMainWindow, public shell::DestinosFolha {
    Q_OBJECT
public:
    using Abridor = std::function<platform::Status(const shell::ComandoFolha &comando, const QString &competencia)>;

    /// Cria a janela: lê a preferência das notícias, monta menus e barra, liga o
    /// relógio da releitura. `caminhoVornComp` é o arquivo da competência da estação.
    TDPPrinc(shell::EstadoFolha &estado, shell::DadosComandoFolha &dados,
             platform::settings::RegistryIni &configuracao, QString caminhoVornComp, GanchosPrincipal ganchos,
             QWidget *parent = nullptr);
    ~TDPPrinc() override;

    /// A primeira exibição: escritório, valores do atualizador, a integração pedida
    /// na partida, o aviso do orientador e o primeiro acesso.
    void FormShow(const QString &parametroInicial);

    shell::EstadoFolha &estado() { return m_estado; }
    /// Clique no nome da empresa: com empresas, desmarca "FIXAR EMPRESA" e mostra o
    /// seletor de empresa; sem empresa, nada.
    void DBText2Click();
    shell::PadraoComandoFolha &comandos() { return *m_comandos; }
    common::Interacao &interacao() { return m_interacao; }
    TFrmInputQueryVorn &perguntaCompetencia() { return *m_pergunta; }
    /// A pergunta da competência das janelas: mostra a competência atual; OK com uma
    /// competência válida a guarda como a atual e a devolve; Cancelar devolve nada, e
    /// uma inválida mostra a mensagem de VerComp e devolve nada (a atual fica). Com
    /// `canceladaConfere`, Cancelar responde vazio e é a conferência que o recusa, com
    /// a sua mensagem.
    std::optional<QString> FazerPergunta(const QString &titulo, const QString &pergunta,
                                         bool canceladaConfere = false);
    shell::AtualizacaoRede *atualizacao() { return m_rede; }

    QAction *acao(int item) const;
    QAction *acaoDoComando(QStringView nome) const;
    QAction *botao(const QString &nome) const;
    QCheckBox *CkBxFixarEmpresa() const { return m_fixarEmpresa; }
    QCheckBox *CkBxFixarCompetencia() const { return m_fixarCompetencia; }

    void registrarJanela(const QString &destino, Abridor abridor);
    bool destinoRegistrado(const QString &destino) const { return disponivel(destino); }

    /// Liga o nome da empresa ao cadastro de empresas: o nome mostrado acompanha a
    /// linha atual da tabela.
    void ligarEmpresas(platform::db::Dataset *empresas);
    QString nomeEmpresaExibido() const;
    void atualizarCabecalho();

    /// Traz a janela para a frente, restaurando-a quando minimizada.
    void restaurar();
    /// Executa um comando pelo nome, com o limite dos comandos (mensagens de erro).
    void executarComando(const QString &nome, bool doMenu);
    /// Abre a janela registrada para `destino` fora dos menus (a janela de
    /// preferências abre a padronização das verbas), com o limite dos comandos.
    void abrirJanela(const QString &destino);
    /// A senha do menu perguntada uma vez na partida: uma senha errada mostra a
    /// mensagem e não impede a partida; o primeiro comando guardado pergunta de novo.
    void SenhaNaPartida();
    /// O contato do suporte no rodapé.
    QString textoSuporte() const;

protected:
    void closeEvent(QCloseEvent *evento) override;
    void changeEvent(QEvent *evento) override;
    /// F1 em qualquer janela do programa abre a ajuda da janela ativa.
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    bool disponivel(const QString &destino) const override;
    platform::Status abrir(const QString &destino, const shell::ComandoFolha &comando,
                           const QString &competencia) override;

    void montarMenus();
    void montarMenu(class QMenu *menu, int pai);
    /// O filtro dos menus para as teclas de acesso repetidas.
    QObject *m_teclaRepetida = nullptr;
    void montarBarra();
    void montarCentro();
    void registrarAcoesDaCasca();
    void executarItem(int item, bool doMenu);
    void rodar(const std::function<platform::Status()> &comando);
    /// Uma página do site (as notícias, o calendário de obrigações) no navegador da
    /// área de trabalho, pelo endereço do site configurado; `avisarSemEndereco` diz
    /// quando o endereço falta.
    void abrirPaginaSite(const QString &pagina, bool avisarSemEndereco);

    shell::EstadoFolha &m_estado;
    shell::DadosComandoFolha &m_dados;
    platform::settings::RegistryIni &m_cfg;
    QString m_caminhoVornComp;
    GanchosPrincipal m_ganchos;
    const shell::MenuFolha &m_menu;
    common::tabelas::SenhaMenu m_senha;
    InteracaoPrincipalFolha m_interacao;
    /// A janela da criação das tabelas de uma empresa, feita uma vez.
    TCriandoTabelas *m_criandoTabelas = nullptr;
    TFrmInputQueryVorn *m_pergunta = nullptr;
    std::unique_ptr<shell::PadraoComandoFolha> m_comandos;
    shell::AtualizacaoRede *m_rede = nullptr;

    std::vector<QAction *> m_acoes;
    QHash<QString, QAction *> m_botoes;
    QHash<QString, Abridor> m_destinos;
    QLabel *m_nomeEmpresa = nullptr;
    QLabel *m_telefone = nullptr;
    QCheckBox *m_fixarEmpresa = nullptr;
    QCheckBox *m_fixarCompetencia = nullptr;
    platform::ui::DataSource *m_fonteEmpresas = nullptr;
    bool m_fechando = false;
};

} // namespace folha::janelas
