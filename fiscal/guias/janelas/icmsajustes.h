// Os ajustes da apuração do ICMS de cada mês (TIcmsOutrasInformacoes): seis
// grupos de três linhas de histórico, valor e código de ajuste, e o total de cada
// grupo; o F2 num código abre a lista dos códigos do estado da empresa
// (TPesquisaCod_Aj_Apur).
#pragma once

#include "fiscal/cadastros/janelas/modelform.h"

#include <QDialog>
#include <QStringList>

#include <functional>
#include <vector>

class QListWidget;
class QPushButton;

namespace platform::db {
class Table;
}
namespace platform::ui {
class DbLineEdit;
}

namespace fiscal::janelas {

/// A lista dos códigos de ajuste. `codigo` é o último código confirmado na execução
/// (o campo da janela principal): a lista abre nele, e o OK o troca; o cancelar o limpa.
class TPesquisaCod_Aj_Apur : public QDialog {
    Q_OBJECT
public:
    TPesquisaCod_Aj_Apur(QWidget *parent, const QString &pastaListas, const QString &uf, QString &codigo);

    QListWidget *lista() const { return m_lista; }
    /// Falso quando o arquivo do estado não existe (a mensagem já foi mostrada e o
    /// código limpo): a janela não deve aparecer.
    bool carregada() const { return m_carregada; }
    void BtnOkClick();
    void BtnCancelarClick();

private:
    QString &m_codigo;
    QListWidget *m_lista;
    bool m_carregada = false;
};

struct ServicosAjustesIcms {
    QString pastaListas;  ///< onde a instalação põe as listas dos estados (a pasta SPED)
    QString uf;                     ///< a UF da empresa
    QString *codigoAjuste = nullptr;  ///< o último código confirmado (janela principal)
};

class TIcmsOutrasInformacoes : public TModelForm {
    Q_OBJECT
public:
    TIcmsOutrasInformacoes(QWidget *parent, platform::db::Table &icmo, ServicosAjustesIcms servicos);

    /// Os 18 campos dos códigos, na ordem dos grupos.
    const std::vector<platform::ui::DbLineEdit *> &camposCodigo() const { return m_codigos; }
    platform::ui::DbLineEdit *campo(const QString &nome) const;

    /// F2: só num campo de código; edita (ou inclui numa tabela vazia), abre a lista
    /// e grava o código escolhido no campo.
    platform::Status Pesquisar_Cod_Apur_Icms(platform::ui::DbLineEdit *campo);
    /// "Excluir todos registros e lançar novamente (zerar)".
    platform::Status Zerar1Click();

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    platform::db::Table &m_icmo;
    ServicosAjustesIcms m_servicos;
    std::vector<platform::ui::DbLineEdit *> m_codigos;
    std::vector<platform::ui::DbLineEdit *> m_todos;
    platform::ui::DbLineEdit *m_primeiroValor = nullptr;
};

} // namespace fiscal::janelas
