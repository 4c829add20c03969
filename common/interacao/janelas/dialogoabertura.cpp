#include "common/interacao/janelas/dialogoabertura.h"

#include "common/regras/pastagravacao.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>

namespace comum {

namespace {

class DialogoAbertura : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    QString escolhido() const
    {
        if (!m_digitado.isEmpty())
            return m_digitado;
        return selectedFiles().isEmpty() ? QString() : ArquivoDoDialogo(selectedFiles().constFirst());
    }

    void accept() override
    {
        // O diálogo da plataforma procura o nome digitado dentro da pasta mostrada e
        // recusa "C:\..." como arquivo que não existe: o caminho do escritório é
        // resolvido aqui.
        if (const auto *nome = findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))) {
            const QString digitado = nome->text().trimmed();
            const QString caminho = CaminhoDigitado(digitado);
            if (caminho != digitado && QFileInfo(caminho).isFile()) {
                m_digitado = caminho;
                QDialog::accept();
                return;
            }
        }
        QFileDialog::accept();
    }

private:
    QString m_digitado;
};

} // namespace

QString ArquivoParaAbrir(QWidget *dono, const QString &titulo, const QString &pasta, const QString &filtro)
{
    DialogoAbertura dialogo(dono, titulo, pasta, filtro);
    dialogo.setOption(QFileDialog::DontUseNativeDialog);
    dialogo.setFileMode(QFileDialog::ExistingFile);
    dialogo.setAcceptMode(QFileDialog::AcceptOpen);
    if (dialogo.exec() != QDialog::Accepted)
        return {};
    return dialogo.escolhido();
}

} // namespace comum
