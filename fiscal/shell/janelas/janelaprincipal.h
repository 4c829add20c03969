// A janela principal do programa fiscal: a barra de menus montada da árvore de
// menus, os botões da barra de ferramentas, o botão do exercício atual, o nome da
// empresa atual e a caixa "FIXAR EMPRESA", a troca de módulo e a saída. Ela
// mostra o EstadoPrincipal e entrega cada comando ao PadraoComando; as janelas de
// outras partes do programa entram pelo registro de destinos.
#pragma once

#include "fiscal/shell/comandos.h"
#include "fiscal/shell/estadoprincipal.h"
#include "fiscal/shell/senhamenu.h"
#include "common/interacao/janelas/interacaojanelas.h"

#include <QHash>
#include <QMainWindow>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QStackedWidget;

namespace platform::settings {
class RegistryIni;
}
namespace platform::db {
class Dataset;
}
namespace platform::ui {
class DataSource;
class DbGrid;
}

namespace fiscal::janelas {

class TEFPrinc : public QMainWindow, private shell::DestinosComando {
    Q_OBJECT
public:
    /// Abre uma janela (ou executa uma ação) de um comando: `no` é o item da árvore
    /// de menus, `doMenu` diz se quem chamou foi o item do menu.
    using Abridor = std::function<platform::Status(int no, bool doMenu)>;
    /// Mostra o diálogo de parâmetros de um relatório; cancelado: o cancelamento silencioso.
    using AbridorDialogo = std::function<platform::Status(const shell::DialogoComando &dialogo, int no)>;

    /// Cria a janela (os passos de criação): lê a configuração do usuário, monta os
    /// menus no módulo Escrita Fiscal e pergunta a senha do menu quando há uma.
    /// `estado` já tem as pastas de dados; `dados` são os módulos de dados.
    TEFPrinc(shell::EstadoPrincipal &estado, shell::ModulosDados &dados,
             platform::settings::RegistryIni &configuracao, QWidget *parent = nullptr);
    ~TEFPrinc() override;

    /// Os passos da primeira exibição (escritório, menus por estado, módulo pedido
    /// na partida, unidade de dados, aviso do orientador, primeiro acesso).
    void FormShow(const QString &parametroInicial);

    shell::EstadoPrincipal &estado() { return m_estado; }
    shell::PadraoComando &comandos() { return *m_comandos; }
    const shell::ArvoreMenu &arvore() const { return m_arvore; }

    /// A ação do menu do nó `no` (para submenus, a que abre o submenu).
    QAction *acao(int no) const;
    /// A ação do botão da barra de ferramentas do comando `nome`.
    QAction *botao(const QString &nome) const;
    QPushButton *botaoExercicio() const { return m_botaoExercicio; }
    /// A caixa "FIXAR EMPRESA (Ctrl+E)" está marcada: o seletor de empresa confirma
    /// a empresa atual sozinho.
    bool fixarEmpresa() const;

    /// Registra a janela ou ação de um destino (a classe da janela, como na árvore).
    void registrarJanela(const QString &destino, Abridor abridor);
    /// Registra um diálogo de parâmetros de relatório pela classe ("TDadosImpressao").
    void registrarDialogo(const QString &dialogo, AbridorDialogo abridor);
    /// O destino (janela, ação ou diálogo) já tem quem o abra.
    bool destinoRegistrado(const QString &destino) const { return disponivel(destino); }

    /// Liga o nome da empresa ao cadastro de empresas (DM1.Empresas): o nome mostrado
    /// passa a ser a "Razão Social" da linha atual e acompanha cada mudança da tabela
    /// (outra empresa escolhida, nome alterado, tabela fechada ou reaberta). O
    /// conjunto vive mais que a janela.
    void ligarEmpresas(platform::db::Dataset *empresas);
    /// Mostra de novo o exercício atual no botão do exercício e o nome da empresa
    /// atual (vazio sem empresa). Quem muda o exercício ou a empresa por fora dos
    /// comandos (a janela de preferências, por exemplo) chama esta função.
    void atualizarCabecalho();
    /// O nome da empresa como a janela o mostra agora.
    QString nomeEmpresaExibido() const;

    /// Visibilidade dos menus do módulo ativo, do estado do escritório e o atalho Ctrl+M.
    void HabilitaMenu();
    /// Verifica o ano e mostra as mensagens; true quando o ano não pode ser usado.
    bool ExercicioFalso(const QString &ano);
    /// Aplica a troca de exercício para `ano` (pasta, configuração, estado, botão, máscaras).
    void aplicarExercicio(int ano);

    /// Traz a janela para a frente, restaurando-a quando minimizada.
    void restaurar();

    // Ajudantes que as outras janelas chamam pela janela principal.

    /// Converte maiúsculas e minúsculas do campo `nomeCampo` da linha atual de
    /// `tabela` e das seguintes, até `quantidade` linhas, pela opção escolhida na
    /// janela "CONVERSÃO DE DADOS". Tabela vazia, quantidade zero ou cancelada: o
    /// cancelamento silencioso.
    platform::Status ConverteString(platform::db::Dataset &tabela, const QString &nomeCampo, int quantidade);
    /// Põe na área de transferência as linhas do conjunto da grade, com os campos das
    /// colunas na ordem das colunas, separados por tabulação. A grade fica na linha
    /// em que estava.
    platform::Status CopiarDBGrid(platform::ui::DbGrid &grade);
    /// Propõe as datas ("dd/mm/aaaa") ao período dos relatórios (a primeira que não
    /// é data interrompe, sem mensagem) e mostra o seletor de período; um período
    /// clicado passa a ser o dos relatórios.
    void ChamarSelecaoPeriodo(const QString &DataInicial, const QString &DataFinal);
    /// O rótulo do contato do suporte, no rodapé.
    QLabel *LbelTelefone() const { return m_telefone; }

    /// O andamento da criação e da carga das tabelas, na barra de estado: o nome da
    /// tabela em trabalho ("Tabela: " + nome), que aparece com o primeiro nome, e a
    /// barra, de 0 a `maximo`; `maximo` negativo esconde os dois. Pintados na hora,
    /// pois a passagem não devolve o controle ao laço de eventos.
    void mostrarTabelaEmTrabalho(const QString &texto);
    void mostrarAndamento(int posicao, int maximo);
    QLabel *LbelTabela() const { return m_lbelTabela; }
    QProgressBar *ProgressBar1() const { return m_progressBar1; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *evento) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    // DestinosComando
    bool disponivel(const QString &destino) const override;
    platform::Status abrir(const QString &destino, int no, bool doMenu) override;
    platform::Status abrirDialogo(const shell::DialogoComando &dialogo, int no) override;

    void montarMenus();
    void montarMenu(QMenu *menu, int pai);
    void montarBarra();
    void montarCentro();
    void registrarDestinosDaCasca();
    void executarItem(int no, bool doMenu);
    void executarBotao(const QString &nome);

    platform::Status AlterarExercicioAtualClick();
    platform::Status SeguranaTrocardeSenha1Click();
    platform::Status Calendrio1Click();
    platform::Status MostrarNoticiasClick();
    platform::Status SpdBttnOrientadorClick();
    platform::Status ExecutarVornExportador1Click();
    platform::Status PromptdoMSDOS1Click();
    platform::Status DBText1Click();
    platform::Status IntegraodoDepartamentoPessoal1Click();
    platform::Status abrirPaginaSite(const QString &pagina, bool avisarSemEndereco);
    void AbrirHelp(QWidget *janelaAtiva);

    shell::EstadoPrincipal &m_estado;
    shell::ModulosDados &m_dados;
    platform::settings::RegistryIni &m_cfg;
    const shell::ArvoreMenu &m_arvore;
    shell::SenhaMenu m_senha;
    /// Com quem os comandos falam: as caixas sobre esta janela e a sua barra de estado.
    common::InteracaoJanelas m_interacao;
    std::unique_ptr<shell::PadraoComando> m_comandos;

    std::vector<QAction *> m_acoes;
    QHash<QString, QAction *> m_botoes;
    QHash<QString, Abridor> m_destinos;
    QHash<QString, AbridorDialogo> m_dialogos;
    QPushButton *m_botaoExercicio = nullptr;
    QStackedWidget *m_imagens = nullptr;
    QLabel *m_image1 = nullptr;
    QLabel *m_image2 = nullptr;
    QLabel *m_nomeEmpresa = nullptr;
    platform::ui::DataSource *m_fonteEmpresas = nullptr;
    QCheckBox *m_fixarEmpresa = nullptr;
    QLabel *m_telefone = nullptr;
    QLabel *m_lbelTabela = nullptr;
    QProgressBar *m_progressBar1 = nullptr;
    bool m_fechando = false;
};

} // namespace fiscal::janelas
