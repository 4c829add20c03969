// O cadastro dos emissores de cupom fiscal da empresa ("Cadastro de Equipamentos
// emissores de Cupom Fiscal - ECF"), a pesquisa de ECF que devolve o escolhido e o
// cadastro dos modelos de nota fiscal.
#pragma once

#include "fiscal/cadastros/janelas/modelform.h"
#include "platform/ui/lookupdialog.h"

#include <QDialog>
#include <QHash>

#include <functional>
#include <optional>

class QLineEdit;
class QPushButton;

namespace platform::db {
class Table;
}
namespace platform::ui {
class DataSource;
class DbGrid;
class ExitChecks;
class Navigator;
}

namespace fiscal::janelas {

class TFrmCadECF : public QDialog {
    Q_OBJECT
public:
    /// `cadastro`: CAD_ECF.DB, detalhe da empresa atual. `escolherEmpresa` mostra o
    /// seletor e devolve o código e a razão social da escolhida.
    TFrmCadECF(QWidget *parent, platform::db::Table &cadastro, const QString &codigoEmpresa, const QString &razaoSocial,
               std::function<std::optional<std::pair<QString, QString>>()> escolherEmpresa = {});

    QWidget *controle(const QString &campo) const { return m_controles.value(campo); }
    platform::ui::Navigator *navegador() const { return m_navegador; }
    QPushButton *BttnFechar() const { return m_fechar; }
    QLineEdit *EdtCodigoEmpresa() const { return m_codigo; }

public slots:
    /// "&Fechar" e Esc: com a linha em edição avisa e fica.
    void reject() override;

protected:
    void showEvent(QShowEvent *evento) override;

private:
    platform::db::Table &m_cadastro;
    platform::ui::DataSource *m_fonte = nullptr;
    platform::ui::Navigator *m_navegador = nullptr;
    platform::ui::ExitChecks *m_verificacoes = nullptr;
    QHash<QString, QWidget *> m_controles;
    QLineEdit *m_codigo = nullptr;
    QLineEdit *m_razao = nullptr;
    QPushButton *m_fechar = nullptr;
};

/// "Pesquisar ECF": OK devolve o código do ECF atual (a linha fica atual no cadastro).
class TPesquisaECF : public platform::ui::LookupDialog {
    Q_OBJECT
public:
    TPesquisaECF(QWidget *parent, platform::db::Dataset &cadastro);
    ~TPesquisaECF() override;
    QString escolhido() const { return m_escolhido; }

protected:
    bool confirm() override;
    void cancelled() override { m_escolhido.clear(); }

private:
    platform::db::Dataset &m_cadastro;
    QString m_escolhido;
};

/// "Cadastro de modelos de NF": a grade editável dos modelos.
class TFormNFMod : public TModelForm {
    Q_OBJECT
public:
    TFormNFMod(QWidget *parent, platform::db::Table &modelos);

    platform::ui::DbGrid *DBGrid1() const { return m_grade; }

private:
    platform::ui::DbGrid *m_grade = nullptr;
};

} // namespace fiscal::janelas
