// Avisos das regras nas caixas de mensagem da plataforma.
#include "fiscal/regras/janelas/avisosui.h"

#include "platform/ui/messagebox.h"

#include <QApplication>
#include <QGuiApplication>

namespace fiscal::regras {

void AvisosUi::informar(const QString &texto) { platform::ui::showInformation(m_janela, texto); }

void AvisosUi::erro(const QString &texto) { platform::ui::showError(m_janela, texto); }

bool AvisosUi::simNao(const QString &texto) { return platform::ui::askYesNo(m_janela, texto); }

bool AvisosUi::simCancelar(const QString &texto) { return platform::ui::askYesCancel(m_janela, texto); }

void AvisosUi::ampulheta(bool ligada)
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    if (ligada) {
        if (m_ampulhetas++ == 0)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    } else if (m_ampulhetas > 0 && --m_ampulhetas == 0) {
        QGuiApplication::restoreOverrideCursor();
    }
}

} // namespace fiscal::regras
