// A janela do histórico dos e-mails enviados.
#include "common/janelas/historicoemails.h"

#include "common/janelas/registroemails.h"
#include "platform/settings/paths.h"
#include "platform/ui/command.h"
#include "platform/ui/messagebox.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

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
    for (QPushButton *b : {m_limpar, m_salvar})
        b->setAutoDefault(false);
    // "Fechar janela" (Esc) no menu do botão direito, da janela e do texto.
    m_fecharJanela = new QAction(QStringLiteral("Fechar janela"), this);
    m_fecharJanela->setShortcut(QKeySequence(Qt::Key_Escape));
    m_fecharJanela->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(m_fecharJanela);
    setContextMenuPolicy(Qt::ActionsContextMenu);
    m_memo->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_memo, &QWidget::customContextMenuRequested, this, [this](const QPoint &onde) {
        std::unique_ptr<QMenu> menu(m_memo->createStandardContextMenu());
        menu->addSeparator();
        menu->addAction(m_fecharJanela);
        menu->exec(m_memo->mapToGlobal(onde));
    });

    // O texto ocupa a janela; ao lado, os botões e as contagens sob "Informações:".
    auto *lado = new QVBoxLayout;
    lado->addWidget(m_limpar);
    lado->addWidget(m_salvar);
    lado->addSpacing(12);
    lado->addWidget(new QLabel(QStringLiteral("Informações:"), this));
    lado->addWidget(m_linhas);
    lado->addWidget(m_caracteres);
    lado->addStretch();
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(m_memo, 1);
    layout->addLayout(lado);
    resize(720, 480);

    connect(m_memo, &QPlainTextEdit::textChanged, this, [this] { contar(); });
    connect(m_limpar, &QPushButton::clicked, m_memo, &QPlainTextEdit::clear);
    connect(m_salvar, &QPushButton::clicked, this,
            [this] { platform::ui::runCommand(this, [this] { return BttnSalvarClick(); }); });
    connect(m_fecharJanela, &QAction::triggered, this, &QDialog::accept);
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
