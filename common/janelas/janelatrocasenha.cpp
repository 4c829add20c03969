// Janela de troca da senha do menu.
#include "common/janelas/janelatrocasenha.h"
#include "platform/ui/fieldcontrols.h"

#include "common/tabelas/senhamenu.h"
#include "platform/ui/dialogdefaults.h"
#include "platform/ui/messagebox.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace comum {

using common::tabelas::ResultadoTrocaSenha;

namespace {

QLineEdit *campoSenha(QWidget *pai, const char16_t *nome, const char16_t *dica)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(QString::fromUtf16(nome));
    e->setMaxLength(4);
    platform::ui::hideTypedSecret(e);
    e->setToolTip(QString::fromUtf16(dica));
    return e;
}

QLabel *rotulo(QWidget *pai, const char16_t *texto)
{
    auto *l = new QLabel(QString::fromUtf16(texto), pai);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

void focar(QLineEdit *campo)
{
    campo->setFocus();
    campo->selectAll();
}

} // namespace

TFrmTrocSenh::TFrmTrocSenh(QWidget *parent, common::tabelas::SenhaMenu &senha) : QDialog(parent), m_senha(senha)
{
    setObjectName(QStringLiteral("FrmTrocSenh"));
    setWindowTitle(QStringLiteral("Senha do sistema"));
    m_atual = campoSenha(this, u"EdtSenhUsrAtual", u"Digite a senha atual com 4 dígitos");
    m_nova = campoSenha(this, u"EdtSenhUsr", u"Digite a nova senha com 4 dígitos");
    m_confirmacao = campoSenha(this, u"EdtCfmrSenhUsr", u"Confirme a digitação da nova senha");

    auto *campos = new QFormLayout;
    campos->addRow(rotulo(this, u"1. Informe sua senha atual:"), m_atual);
    campos->addRow(rotulo(this, u"2. Digite sua nova senha:"), m_nova);
    campos->addRow(rotulo(this, u"3. Confirmação da nova senha:"), m_confirmacao);

    auto *ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("BttnOK"));
    ok->setToolTip(QStringLiteral("Confirma alteração da senha"));
    ok->setDefault(true);
    auto *cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    cancelar->setObjectName(QStringLiteral("BttnCanc"));
    cancelar->setToolTip(QStringLiteral("Cancela alteração da senha"));
    connect(ok, &QPushButton::clicked, this, &TFrmTrocSenh::BttnOKClick);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(ok);
    botoes->addWidget(cancelar);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(campos);
    layout->addLayout(botoes);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    platform::ui::centerOnScreenWhenShown(this);
    m_atual->setFocus();
}

void TFrmTrocSenh::BttnOKClick()
{
    const QString atual = m_atual->text();
    const QString nova = m_nova->text();
    const auto resultado = common::tabelas::AvaliarTrocaSenha(m_senha, atual, nova, m_confirmacao->text());
    switch (resultado) {
    case ResultadoTrocaSenha::SenhaAtualNaoConfere:
        platform::ui::showPlain(this, common::tabelas::MensagemTrocaSenha(resultado));
        m_confirmacao->clear();
        focar(m_atual);
        return;
    case ResultadoTrocaSenha::TamanhoInvalido:
        platform::ui::showPlain(this, common::tabelas::MensagemTrocaSenha(resultado));
        m_confirmacao->clear();
        focar(m_nova);
        return;
    case ResultadoTrocaSenha::ConfirmacaoNaoConfere:
        platform::ui::showPlain(this, common::tabelas::MensagemTrocaSenha(resultado));
        focar(m_confirmacao);
        return;
    case ResultadoTrocaSenha::Confirmar:
        if (platform::ui::askYesCancel(this, QStringLiteral("Confirma a gravação da nova senha?"))) {
            if (auto s = m_senha.gravar(nova); !s)
                platform::ui::showError(this, s.error());
        }
        break;
    case ResultadoTrocaSenha::SemAlteracao:
        break;
    }
    accept();
}

} // namespace comum
