// A janela do histórico dos e-mails enviados.
#include "common/janelas/historicoemails.h"

#include "common/janelas/registroemails.h"
#include "platform/settings/paths.h"
#include "platform/ui/command.h"
#include "platform/ui/messagebox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace comum {

TFrmHistoricoEmails::TFrmHistoricoEmails(QWidget *parent, const QString &arquivoWindows, const QString &arquivo)
    : QDialog(parent), m_arquivo(arquivo)
{
    setObjectName(QStringLiteral("FrmHistoricoEmails"));
    setWindowTitle(QStringLiteral("Histórico de Emails enviados --> ") + arquivoWindows);
    m_memo = new QPlainTextEdit(this);
    m_memo->setObjectName(QStringLiteral("Memo1"));
    m_memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_linhas = new QLabel(this);
    m_caracteres = new QLabel(this);
    m_limpar = new QPushButton(QStringLiteral("Limpar"), this);
    m_salvar = new QPushButton(QStringLiteral("Salvar"), this);
    m_fechar = new QPushButton(QStringLiteral("Fechar janela"), this);
    for (QPushButton *b : {m_limpar, m_salvar, m_fechar})
        b->setAutoDefault(false);

    auto *rodape = new QHBoxLayout;
    rodape->addWidget(m_linhas);
    rodape->addWidget(m_caracteres);
    rodape->addStretch();
    rodape->addWidget(m_limpar);
    rodape->addWidget(m_salvar);
    rodape->addWidget(m_fechar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_memo, 1);
    layout->addLayout(rodape);
    resize(720, 480);

    connect(m_memo, &QPlainTextEdit::textChanged, this, [this] { contar(); });
    connect(m_limpar, &QPushButton::clicked, m_memo, &QPlainTextEdit::clear);
    connect(m_salvar, &QPushButton::clicked, this,
            [this] { platform::ui::runCommand(this, [this] { return BttnSalvarClick(); }); });
    connect(m_fechar, &QPushButton::clicked, this, &QDialog::accept);
    carregar();
}

void TFrmHistoricoEmails::carregar()
{
    const auto texto = LerHistoricoEmails(m_arquivo);
    if (!texto)
        platform::ui::showError(this, texto.error());
    m_memo->setPlainText(texto ? *texto : QString());
    contar();
}

platform::Status TFrmHistoricoEmails::BttnSalvarClick()
{
    return GravarHistoricoEmails(m_arquivo, m_memo->toPlainText());
}

void TFrmHistoricoEmails::contar()
{
    const QString texto = m_memo->toPlainText();
    m_linhas->setText(QStringLiteral("Linhas: %1").arg(LinhasDoTexto(texto)));
    // A quebra de linha do registro são dois caracteres (CR LF), como no arquivo.
    m_caracteres->setText(QStringLiteral("Caracteres: %1").arg(texto.size() + texto.count(u'\n')));
}

void MostrarHistoricoEmails(QWidget *parent, const QString &arquivoWindows)
{
    const auto nativo = platform::settings::Paths::nativePath(arquivoWindows);
    if (!nativo) {
        platform::ui::showError(parent, nativo.error());
        return;
    }
    TFrmHistoricoEmails janela(parent, arquivoWindows, *nativo);
    janela.exec();
}

} // namespace comum
