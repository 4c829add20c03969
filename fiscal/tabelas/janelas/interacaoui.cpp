// Diálogos das operações de tabelas pelas caixas da plataforma.
#include "fiscal/tabelas/janelas/interacaoui.h"

#include "platform/ui/dialoghook.h"
#include "platform/ui/inputbox.h"
#include "platform/ui/messagebox.h"

#include <QApplication>
#include <QFileDialog>

namespace fiscal::tabelas {

namespace ui = platform::ui;

// Puts the questions and notices of the table operations on screen as platform boxes over
// m_janela. A choice of folder or file takes one of two routes: an installed dialog answerer gets
// it as a text request, otherwise the Qt dialog opens, and giving up yields nullopt on both. Table
// name and progress go to the callbacks, if set, and the wait cursor is counted so that the
// destructor can undo what is left.
InteracaoUi::InteracaoUi(QWidget *janela) : m_janela(janela)
{
}

InteracaoUi::~InteracaoUi()
{
    // Qt stacks override cursors, so a count left at 2 needs two restores; otherwise the wait
    // cursor would outlive this object.
    while (m_ampulhetas-- > 0)
        QApplication::restoreOverrideCursor();
}

void InteracaoUi::mostrar(Tipo tipo, const QString &texto, const QString &titulo)
{
    switch (tipo) {
    case Tipo::Simples: ui::showPlain(m_janela, texto, titulo); break;
    case Tipo::Informacao: ui::showInformation(m_janela, texto, titulo); break;
    case Tipo::Erro: ui::showError(m_janela, texto, titulo); break;
    }
}

bool InteracaoUi::confirmar(const QString &texto)
{
    return ui::askYesCancel(m_janela, texto);
}

bool InteracaoUi::confirmarOk(const QString &texto)
{
    return ui::askOkCancel(m_janela, texto);
}

std::optional<QString> InteracaoUi::perguntar(const QString &titulo, const QString &pergunta)
{
    return ui::inputQuery(m_janela, titulo, pergunta);
}

std::optional<QString> InteracaoUi::escolherPasta(const QString &titulo, const QString &raiz)
{
    if (ui::hasDialogAnswerer()) {
        ui::DialogRequest pedido;
        pedido.type = ui::DialogRequest::Type::Input;
        pedido.caption = titulo;
        pedido.text = titulo;
        pedido.defaultText = raiz;
        const ui::DialogAnswer resposta = ui::answerDialog(pedido);
        // OK with empty text returns an empty string here, while an empty path from the Qt dialog
        // below means cancelled.
        if (resposta.button != ui::Button::Ok)
            return std::nullopt;
        return resposta.text;
    }
    const QString pasta = QFileDialog::getExistingDirectory(m_janela, titulo, raiz);
    if (pasta.isEmpty())
        return std::nullopt;
    return pasta;
}

std::optional<QString> InteracaoUi::escolherArquivo(const QString &titulo, const QString &filtro, const QString &pasta)
{
    // The request carries no field for filtro, so the filter narrows the choice only in the Qt
    // dialog.
    if (ui::hasDialogAnswerer()) {
        ui::DialogRequest pedido;
        pedido.type = ui::DialogRequest::Type::Input;
        pedido.caption = titulo;
        pedido.text = titulo;
        pedido.defaultText = pasta;
        const ui::DialogAnswer resposta = ui::answerDialog(pedido);
        if (resposta.button != ui::Button::Ok)
            return std::nullopt;
        return resposta.text;
    }
    const QString arquivo = QFileDialog::getOpenFileName(m_janela, titulo, pasta, filtro);
    if (arquivo.isEmpty())
        return std::nullopt;
    return arquivo;
}

void InteracaoUi::mostrarTabela(const QString &nome)
{
    if (aoMostrarTabela)
        aoMostrarTabela(QStringLiteral("Tabela: ") + nome);
}

void InteracaoUi::andamento(int posicao, int maximo)
{
    if (aoAndamento)
        aoAndamento(posicao, maximo);
}

void InteracaoUi::ampulheta(bool ligada)
{
    // The cast also gives null when there is no application object or only a QCoreApplication,
    // where no cursor can be set.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    if (ligada) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ++m_ampulhetas;
    } else if (m_ampulhetas > 0) {
        // Reached only with a cursor of this object pending, so a surplus ampulheta(false) does
        // not remove one set elsewhere.
        QApplication::restoreOverrideCursor();
        --m_ampulhetas;
    }
}

} // namespace fiscal::tabelas
