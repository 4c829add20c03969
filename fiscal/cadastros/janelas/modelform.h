// A janela-modelo das janelas de registro do programa fiscal: painel de título,
// botões "&OK" e "&Cancelar", o navegador sobre o conjunto principal da janela com
// as confirmações, o menu "&Arquivo" cujos atalhos movem e editam os registros
// (sempre pelo navegador, para que as confirmações valham também no teclado), a
// calculadora no F9, o orientador no Ctrl+O, a ajuda no F1 e a cópia do conjunto
// para a área de transferência. A janela se libera ao fechar.
#pragma once

#include "platform/errors/result.h"
#include "platform/ui/datasource.h"
#include "platform/ui/navigator.h"

#include <QDialog>
#include <QKeySequence>
#include <QStringList>

#include <functional>
#include <vector>

class QAction;
class QGroupBox;
class QLabel;
class QMenu;
class QMenuBar;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class QWidget;

namespace fiscal::janelas {

class TModelForm : public QDialog {
    Q_OBJECT
public:
    using Action = platform::ui::Navigator::Action;

    explicit TModelForm(QWidget *parent = nullptr);
    ~TModelForm() override;

    /// O conjunto da janela: o navegador, os atalhos e a cópia trabalham sobre ele.
    /// Enquanto a janela existe, uma linha nova da tabela só é gravada com a chave
    /// preenchida.
    void setDataSource(platform::ui::DataSource *fonte);
    platform::ui::DataSource *dataSource() const;
    /// O conjunto de dados da fonte, ou nullptr.
    platform::db::Dataset *conjunto() const;
    /// O campo que identifica a linha quando a chave da tabela é um número automático
    /// (o código de um cadastro): uma linha nova deixada com ele vazio e sem nada
    /// digitado não é gravada por "&OK".
    void definirCampoChave(const QString &campo) { m_campoChave = campo; }

    /// Executa `acao` como o item do menu: só quando há o que fazer (mover e excluir
    /// com registros, gravar e cancelar em edição, anterior fora do começo e próximo
    /// fora do fim); sempre pelo navegador.
    platform::Status acaoRegistro(Action acao);

    /// "&OK": grava quando em edição e fecha. Uma gravação recusada mantém a janela.
    platform::Status BitBtn2Click();
    /// "&Cancelar" (Esc): cancela quando em edição e fecha; "Não" à pergunta do
    /// cancelamento mantém a janela aberta com as alterações.
    platform::Status BitBtn3Click();
    /// "&Calculadora" (F9).
    void Calculadora1Click();
    /// "Orientador Vorn + Suporte Técnico" (Ctrl+O).
    void OrientadorVornSuporteTcnico1Click();
    /// "Exportar dados para Microsoft Excel": copia o conjunto e avisa.
    platform::Status ExportardadosparaMicrosoftExcel1Click();

    /// Quem a janela principal põe para o orientador e a ajuda (F1).
    static void definirOrientador(std::function<void()> orientador);
    static void definirAjuda(std::function<void(QWidget *janela)> ajuda);
    /// Os itens de registro do menu "&Arquivo" das janelas de registro, na ordem do
    /// menu: o texto, a tecla, a ação do navegador e se um separador vem antes.
    struct ItemRegistro {
        QString texto;
        QKeySequence tecla;
        Action acao;
        bool separadorAntes;
    };
    static const std::vector<ItemRegistro> &itensRegistro();
    /// A ajuda (F1) e o orientador (Ctrl+O) do menu "&Arquivo", também para as janelas
    /// de registro que montam o seu próprio menu.
    static void mostrarAjuda(QWidget *janela);
    static void mostrarOrientador(QWidget *janela);

    // Componentes herdados, que as janelas derivadas movem, escondem ou estendem.
    QLabel *Panel4() const { return m_titulo; }
    QWidget *Panel1() const { return m_painel; }
    QPushButton *BitBtn2() const { return m_ok; }
    QPushButton *BitBtn3() const { return m_cancelar; }
    QPushButton *BitBtn4() const { return m_ajuda; }
    QGroupBox *GroupBox1() const { return m_grupoNavegador; }
    platform::ui::Navigator *DBNavigator1() const { return m_navegador; }
    QScrollArea *ScrollBox1() const { return m_area; }
    QMenuBar *MainMenu1() const { return m_menuBar; }
    QMenu *menuArquivo() const { return m_menu; }
    /// O item do menu que executa `acao` (nullptr para Refresh).
    QAction *itemMenu(Action acao) const;
    QAction *itemCalculadora() const { return m_itemCalculadora; }
    QAction *itemCopia() const { return m_itemCopia; }
    /// A área abaixo do painel e acima dos botões, onde a janela derivada põe o seu conteúdo.
    QVBoxLayout *corpo() const { return m_corpo; }

public slots:
    void reject() override;

protected:
    /// Ao mostrar: a área de rolagem sem conteúdo fica escondida, para os controles
    /// que a janela pôs no corpo ocuparem o espaço; as grades editáveis passam a dar o
    /// seu Esc à janela (ver eventFilter).
    void showEvent(QShowEvent *evento) override;
    /// O Esc numa grade editável do conjunto da janela, sem célula aberta e com a linha
    /// alterada, é o "&Cancelar": a pergunta do cancelamento, e o Sim desfaz e fecha.
    /// As janelas derivadas que filtram eventos chamam este no fim.
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    /// Janelas que escondem os itens de registro do menu mas dizem "Ctrl + Del    Apaga
    /// registro": a tecla exclui o registro atual como o botão do navegador.
    void excluirPeloCtrlDel();
    /// O passo antes de cada ação do navegador; o padrão são as confirmações das
    /// janelas de registro.
    virtual platform::Status DBNavigator1BeforeAction(Action acao);
    /// Depois de cada ação do navegador.
    virtual void DBNavigator1Click(Action acao);
    /// Campos que a cópia para a área de transferência não leva.
    virtual QStringList camposForaDaCopia() const { return {}; }

private:
    void montarMenu();
    /// Depois de "Inclui um registro": o foco vai à linha nova (a grade do conjunto,
    /// na primeira coluna editável, ou o primeiro controle ligado a ele), salvo
    /// quando já está num deles.
    void focarLinhaNova();
    /// Passa a conferir a chave das linhas novas de `conjunto` antes de gravar.
    void conferirChave(platform::db::Dataset *conjunto);

    platform::ui::DataSource *m_fonte = nullptr;
    QString m_campoChave;
    QWidget *m_painel = nullptr;
    QLabel *m_titulo = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancelar = nullptr;
    QPushButton *m_ajuda = nullptr;
    QGroupBox *m_grupoNavegador = nullptr;
    platform::ui::Navigator *m_navegador = nullptr;
    QScrollArea *m_area = nullptr;
    QMenuBar *m_menuBar = nullptr;
    QMenu *m_menu = nullptr;
    QVBoxLayout *m_corpo = nullptr;
    QAction *m_itensRegistro[platform::ui::Navigator::kActionCount] = {};
    QAction *m_itemCalculadora = nullptr;
    QAction *m_itemCopia = nullptr;
    /// Os conjuntos com a conferência da chave e o passo antes da gravação que ela envolve.
    struct ChaveConferida {
        platform::db::Dataset *conjunto;
        std::function<platform::Status(platform::db::Dataset &)> anterior;
    };
    std::vector<ChaveConferida> m_chaves;
};

} // namespace fiscal::janelas
