// A janela-modelo das janelas de registro da folha: a faixa do título, o corpo, o
// navegador sobre o conjunto da janela (com as confirmações das janelas de
// registro), "&OK" (grava o que estiver em edição e fecha) e "&Cancelar" (cancela e
// fecha), e o menu "&Arquivo" com os atalhos do navegador.
#pragma once

#include "common/regras/conversaotexto.h"
#include "platform/errors/result.h"
#include "platform/ui/datasource.h"
#include "platform/ui/navigator.h"

#include <QDialog>

#include <optional>

class QLabel;
class QMenu;
class QMenuBar;
class QPushButton;
class QVBoxLayout;

namespace folha::janelas {

class TModelFormFolha : public QDialog {
    Q_OBJECT
public:
    using Action = platform::ui::Navigator::Action;

    TModelFormFolha(const QString &titulo, QWidget *parent = nullptr);

    /// O conjunto do navegador e dos atalhos (trocado pelas páginas que editam outro).
    void setDataSource(platform::ui::DataSource *fonte);
    platform::ui::DataSource *dataSource() const { return m_fonte; }
    platform::db::Dataset *conjunto() const { return m_fonte ? m_fonte->dataset() : nullptr; }

    /// Uma ação do navegador (como o botão).
    platform::Status acaoRegistro(Action acao);
    /// "&OK": grava o que está em edição e fecha; uma gravação recusada mantém a janela.
    platform::Status confirmar();
    /// "&Cancelar": cancela o que está em edição e fecha.
    void cancelar();

    QLabel *titulo() const { return m_titulo; }
    platform::ui::Navigator *navegador() const { return m_navegador; }
    QPushButton *botaoOk() const { return m_ok; }
    QPushButton *botaoCancelar() const { return m_cancelar; }
    QMenu *menuRegistro() const { return m_menu; }
    QVBoxLayout *corpo() const { return m_corpo; }

public slots:
    /// Esc e o botão de fechar: com alterações por gravar, pergunta antes.
    void reject() override;

protected:
    /// Os conjuntos que "&OK" grava e "&Cancelar" cancela; o padrão é o do navegador.
    virtual std::vector<platform::db::Dataset *> conjuntosEditaveis() const;
    /// O campo que recebe o cursor depois de uma ação do navegador, do menu ou das
    /// teclas (a inclusão leva ao primeiro campo da linha nova); nenhum: o cursor fica
    /// onde está. Uma linha nova começada pela digitação num campo não passa por aqui:
    /// a digitação continua no campo.
    virtual QWidget *campoDepoisDe(Action acao);

private:
    platform::ui::DataSource *m_fonte = nullptr;
    QLabel *m_titulo = nullptr;
    platform::ui::Navigator *m_navegador = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancelar = nullptr;
    QMenu *m_menu = nullptr;
    QVBoxLayout *m_corpo = nullptr;
};

/// "CONVERSÃO DE DADOS": as quatro escolhas; nada quando cancelada.
std::optional<comum::OpcaoConversao> EscolherConversao(QWidget *dono);

/// Mostra um erro de uma ação numa caixa (o cancelamento silencioso não mostra nada).
void MostrarFalha(QWidget *janela, const platform::Status &status);

} // namespace folha::janelas
