// "Cadastro/Envio de Mala Direta via internet (mailing)": os contatos, os grupos
// e as mensagens da mala direta, e o envio de uma mensagem aos contatos que ela
// escolhe, pela conta de e-mail do escritório.
#pragma once

#include "common/email/contaemail.h"
#include "common/maladireta/maladireta.h"
#include "platform/mail/smtpclient.h"

#include <QDialog>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QThread;

namespace platform::db {
class Table;
}
namespace platform::ui {
class DataSource;
}

namespace comum::janelas {

struct ContextoMailing {
    /// A conta de e-mail do escritório como está agora na configuração: lida a cada
    /// e-mail e a cada vez que a página das mensagens aparece, de modo que o que se
    /// grava nas preferências com a janela aberta vale no envio seguinte.
    std::function<ContaEmail()> conta;
    std::function<void(QWidget *)> abrirPreferencias;
    /// O histórico dos e-mails enviados (sem a senha).
    std::function<void(const QString &assunto, const QString &email, const QDateTime &quando)> registrar;
    /// Vazio: SmtpClient com a conta lida na hora.
    std::function<platform::Status(const platform::mail::Message &)> enviar;
    /// O seletor de empresas: o código e a razão social da escolhida; nada quando
    /// o usuário desiste.
    std::function<std::optional<std::pair<QString, QString>>(QWidget *)> escolherEmpresa;
    std::function<bool()> haEmpresas;
    /// O cadastro de empresas está sendo editado (o seletor fica indisponível).
    std::function<bool()> empresasEmEdicao;
};

/// O contexto da conta de e-mail do escritório, lida da configuração do usuário
/// (`chaveConfiguracao`), com o histórico em `arquivoEmailLog` (forma do Windows).
ContextoMailing ContextoMailingDaConta(const QString &chaveConfiguracao, const QString &arquivoEmailLog);

class TFrmMailing : public QDialog {
    Q_OBJECT
public:
    TFrmMailing(platform::db::Table &mailing, platform::db::Table &grupos, platform::db::Table &mensagens,
                ContextoMailing contexto, QWidget *parent = nullptr);
    ~TFrmMailing() override;

    QListWidget *anexos() const { return m_anexos; }
    QSpinBox *intervalo() const { return m_intervalo; }
    QCheckBox *usarIntervalo() const { return m_usar; }
    QPushButton *botaoCancelar() const { return m_cancelar; }
    QProgressBar *barraProgresso() const { return m_barra; }
    QLabel *linhaProgresso() const { return m_progresso; }
    QWidget *paginaPessoas() const { return m_pessoas; }
    bool enviando() const { return m_trabalho != nullptr; }
    /// Começa o envio da mensagem atual fora da linha da janela e volta; a janela
    /// segue respondendo, com o progresso e o botão de cancelar. O resumo é
    /// mostrado ao fim, e então `envioConcluido` é emitido.
    void BttnEnviarMailingClick();
    /// Pede o fim do envio depois do e-mail que está saindo.
    void cancelarEnvio();
    void TabSheet3Show();
    /// O botão ao lado de "Cód. Empresa": a empresa escolhida vai para o contato.
    void SpdBttnPesquisaEmpresaClick();
    /// A opção de destino escolhida (só com a mensagem em edição): pede o valor.
    void DBRdGrpFiltroPrincipalChange();
    /// O campo de valor da opção de destino.
    QLineEdit *valorDestino() const { return m_valor; }

signals:
    void envioConcluido();

protected:
    void reject() override;

private:
    void terminarEnvio(const platform::Result<ResumoMailing> &resultado);
    /// Roda `tarefa` na linha da janela e espera por ela (chamado pela linha do envio).
    void naJanela(const std::function<void()> &tarefa);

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
    QProgressBar *m_barra = nullptr;
    QPushButton *m_enviar = nullptr;
    QPushButton *m_cancelar = nullptr;
    QLineEdit *m_valor = nullptr;
    QWidget *m_pessoas = nullptr;
    QWidget *m_nome = nullptr;
    QThread *m_trabalho = nullptr;
    std::shared_ptr<std::atomic_bool> m_pedidoCancelar;
    bool m_fecharAoTerminar = false;
};

} // namespace comum::janelas
