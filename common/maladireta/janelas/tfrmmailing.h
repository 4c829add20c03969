// "Cadastro/Envio de Mala Direta via internet (mailing)": os contatos, os grupos
// e as mensagens da mala direta, e o envio de uma mensagem aos contatos que ela
// escolhe, pela conta de e-mail do escritório.
#pragma once

#include "common/maladireta/maladireta.h"
#include "platform/mail/smtpclient.h"

#include <QDialog>
#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QListWidget;
class QSpinBox;

namespace platform::db {
class Table;
}
namespace platform::ui {
class DataSource;
}

namespace comum::janelas {

struct ContextoMailing {
    platform::mail::SmtpSettings smtp;       ///< Da conta do escritório (TLS, senha guardada à parte).
    platform::mail::Address remetente;
    bool contaConfigurada = true;            ///< Falso: o endereço ainda é o de exemplo.
    std::function<void(QWidget *)> abrirPreferencias;
    /// O histórico dos e-mails enviados (sem a senha).
    std::function<void(const QString &assunto, const QString &email, const QDateTime &quando)> registrar;
    std::function<platform::Status(const platform::mail::Message &)> enviar;  ///< Vazio: SmtpClient(smtp).
};

/// O contexto da conta de e-mail do escritório, lida da configuração do usuário
/// (`chaveConfiguracao`), com o histórico em `arquivoEmailLog` (forma do Windows).
ContextoMailing ContextoMailingDaConta(const QString &chaveConfiguracao, const QString &arquivoEmailLog);

class TFrmMailing : public QDialog {
    Q_OBJECT
public:
    TFrmMailing(platform::db::Table &mailing, platform::db::Table &grupos, platform::db::Table &mensagens,
                ContextoMailing contexto, QWidget *parent = nullptr);

    QListWidget *anexos() const { return m_anexos; }
    QSpinBox *intervalo() const { return m_intervalo; }
    QCheckBox *usarIntervalo() const { return m_usar; }
    /// Envia a mensagem atual; o resumo é mostrado ao fim.
    void BttnEnviarMailingClick();
    void TabSheet3Show();

private:
    std::vector<ContatoMailing> lerContatos();
    MensagemMailing mensagemAtual();
    platform::Status marcarEnviado(const ContatoMailing &c, const QDateTime &quando);

    platform::db::Table &m_mailing;
    platform::db::Table &m_grupos;
    platform::db::Table &m_mensagens;
    ContextoMailing m_ctx;
    QListWidget *m_anexos = nullptr;
    QSpinBox *m_intervalo = nullptr;
    QCheckBox *m_usar = nullptr;
    QLabel *m_progresso = nullptr;
};

} // namespace comum::janelas
