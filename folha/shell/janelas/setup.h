// A janela "Preferências" da folha: as preferências da estação (conta de e-mail,
// impressão, menu, pasta das imagens, proxy) e as duas contagens do D.S.R. da tabela
// de preferências. Lê a configuração uma vez, ao ser criada; OK grava tudo.
#pragma once

#include "folha/shell/preferenciasfolha.h"

#include <QDialog>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace platform::settings {
class RegistryIni;
}
namespace platform::db {
class Dataset;
}
namespace platform::ui {
class DataSource;
class DbLineEdit;
}

namespace folha::janelas {

/// O que a janela de preferências abre fora dela; um gancho vazio deixa o botão desligado.
struct GanchosSetup {
    /// "&Padronização Geral de Verbas": a janela dos conjuntos padrão.
    std::function<void(QWidget *janela)> padronizacaoVerbas;
    /// "Histórico de Emails": o registro dos e-mails enviados.
    std::function<void(QWidget *janela)> historicoEmails;
    /// "..." da pasta das imagens: a pasta escolhida (caminho desta máquina) a partir de
    /// `inicio`; nada quando o usuário cancela.
    std::function<std::optional<QString>(QWidget *janela, const QString &inicio)> escolherPasta;
};

class TSETUP : public QDialog {
    Q_OBJECT
public:
    /// `setup` é a tabela de preferências (pode ser nula ou fechada: o grupo D.S.R.
    /// fica vazio). `aoGravar` recebe as preferências gravadas (a janela principal
    /// passa a valer a cópia do caminho do menu na hora).
    TSETUP(platform::settings::RegistryIni &configuracao, platform::db::Dataset *setup,
           std::function<void(const shell::PreferenciasFolha &)> aoGravar = {}, QWidget *parent = nullptr,
           GanchosSetup ganchos = {});

    /// O OK: grava e fecha; uma falha mostra a mensagem e a janela fica.
    void BitBtn1Click();
    QLineEdit *EdtPastaRltrJpg() const { return m_pasta; }
    QLineEdit *EdtCnpjFornecedorSefip() const { return m_cnpjFornecedor; }
    QLineEdit *EdtProgramaSefip() const { return m_programaSefip; }
    QLineEdit *EdtProgramaConectividade() const { return m_programaConectividade; }
    QCheckBox *CkBxServidorProxy() const { return m_proxy; }
    QCheckBox *CkBxMostrarDscrMenu_Shift() const { return m_menuShift; }
    QLineEdit *EdtSenhaEmail() const { return m_senha; }
    QPushButton *Button2() const { return m_padronizacao; }
    QPushButton *BttnHistoricoEmails() const { return m_historico; }
    QPushButton *SpeedButton1() const { return m_escolherPasta; }
    /// "...": escolhe a pasta das imagens; uma pasta fora das unidades do sistema é recusada.
    platform::Status SpeedButton1Click();

private:
    shell::PreferenciasFolha lerControles() const;

    platform::settings::RegistryIni &m_cfg;
    platform::db::Dataset *m_setup = nullptr;
    std::function<void(const shell::PreferenciasFolha &)> m_aoGravar;
    shell::PreferenciasFolha m_lidas;
    QLineEdit *m_nome = nullptr, *m_remetente = nullptr, *m_servidor = nullptr, *m_conta = nullptr,
              *m_senha = nullptr, *m_pasta = nullptr, *m_proxyServidor = nullptr, *m_proxyPorta = nullptr,
              *m_cnpjFornecedor = nullptr, *m_programaSefip = nullptr, *m_programaConectividade = nullptr;
    QComboBox *m_seguranca = nullptr;
    QCheckBox *m_dtPgto = nullptr, *m_assinatura = nullptr, *m_privado = nullptr, *m_gps = nullptr,
              *m_menuShift = nullptr, *m_jpg = nullptr, *m_proxy = nullptr;
    platform::ui::DataSource *m_fonte = nullptr;
    GanchosSetup m_ganchos;
    QPushButton *m_padronizacao = nullptr, *m_historico = nullptr, *m_escolherPasta = nullptr;
};

} // namespace folha::janelas
