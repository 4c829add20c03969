// O cadastro do escritório de contabilidade e do seu contabilista responsável: a
// única linha de CONTADOR.DB, que relatórios, declarações e o cadastro de empresas
// leem. O diálogo da senha do contabilista grava só o resumo salgado da senha
// (fiscal/pesquisas/senhacontador.h), nunca o texto digitado.
#pragma once

#include "platform/errors/result.h"

#include <QDialog>
#include <QHash>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

class QLineEdit;
class QPushButton;

namespace platform::db {
class Dataset;
}
namespace platform::ui {
class DataSource;
class DbLineEdit;
}

namespace fiscal::janelas {

/// A pesquisa de municípios: código e nome escolhidos, ou nada quando cancelada.
using PesquisaMunicipio = std::function<std::optional<std::pair<QString, QString>>(QWidget *janela)>;

class TForm3 : public QDialog {
    Q_OBJECT
public:
    /// `contador`: DM1.Contador, aberto e vivo enquanto a janela existir.
    TForm3(QWidget *parent, platform::db::Dataset &contador, PesquisaMunicipio pesquisarMunicipio = {});

    /// O controle ligado ao campo `campo` (nullptr quando não há).
    QWidget *controle(const QString &campo) const { return m_controles.value(campo); }
    QPushButton *BitBtn2() const { return m_ok; }
    QPushButton *BitBtn3() const { return m_cancelar; }
    QPushButton *BttnPesquisar() const { return m_pesquisar; }
    QPushButton *BitBtn1() const { return m_definirSenha; }

    /// "&OK": grava quando em edição ou inclusão e fecha; gravação recusada mantém a janela.
    platform::Status BitBtn2Click();
    /// "&Cancelar" (Esc): cancela a edição e fecha.
    void BitBtn3Click();
    /// "Pesquisar" do código do município: grava código e nome quando escolhidos.
    platform::Status BttnPesquisarClick();
    /// "&Definir Senha  ...": o diálogo da senha.
    void BitBtn1Click();

public slots:
    void reject() override;

private:
    platform::db::Dataset &m_contador;
    PesquisaMunicipio m_pesquisarMunicipio;
    platform::ui::DataSource *m_fonte = nullptr;
    QHash<QString, QWidget *> m_controles;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancelar = nullptr;
    QPushButton *m_pesquisar = nullptr;
    QPushButton *m_definirSenha = nullptr;
};

/// O diálogo da identificação e da senha do contabilista.
class TForm4 : public QDialog {
    Q_OBJECT
public:
    TForm4(QWidget *parent, platform::db::Dataset &contador, platform::ui::DataSource *fonte);

    platform::ui::DbLineEdit *DBEdit1() const { return m_identificacao; }
    QLineEdit *Edit1() const { return m_senha; }
    QLineEdit *Edit2() const { return m_confirmacao; }
    QPushButton *Button1() const { return m_ok; }

    /// "OK": digitações diferentes avisam e mantêm o diálogo com o foco na senha;
    /// iguais põem a linha em edição, gravam o resumo em "Senha" e fecham. A linha é
    /// gravada pelo "&OK" do cadastro.
    platform::Status Button1Click();

private:
    platform::db::Dataset &m_contador;
    platform::ui::DbLineEdit *m_identificacao = nullptr;
    QLineEdit *m_senha = nullptr;
    QLineEdit *m_confirmacao = nullptr;
    QPushButton *m_ok = nullptr;
};

} // namespace fiscal::janelas
