// A janela de pesquisa de CFOP: o usuário digita o código ou palavras da descrição
// (um apaga o outro), "&Pesquisar" lista os códigos achados e "&Ok" (ou um clique
// duplo na grade) entrega o código da linha escolhida em
// EstadoPrincipal::CFOPPesquisado, onde quem abriu a janela o lê depois do OK.
// Nos lançamentos de saídas a lista começa no primeiro CFOP iniciado por "5".
// A consulta fica em fiscal/pesquisas; aqui só a janela.
#pragma once

#include "platform/db/query.h"
#include "platform/ui/lookupdialog.h"

class QLineEdit;
class QPushButton;

namespace platform::db {
class Session;
}
namespace fiscal::shell {
class EstadoPrincipal;
}

namespace fiscal::janelas {

class TPesquisaCFOP : public platform::ui::LookupDialog {
    Q_OBJECT
public:
    /// `pastaDados`: a pasta (caminho ou apelido da sessão) das tabelas de CFOP.
    TPesquisaCFOP(QWidget *parent, shell::EstadoPrincipal &estado, const QString &pastaDados,
                  platform::db::Session *sessao = nullptr);
    ~TPesquisaCFOP() override;

    QLineEdit *EdtCFOP() const { return m_codigo; }
    QLineEdit *EdtDescricao() const { return m_descricao; }
    QPushButton *BttnPesquisar() const { return m_pesquisar; }
    QPushButton *BttnOk() const { return okButton(); }
    QPushButton *BttnCancelar() const { return cancelButton(); }
    platform::ui::DbGrid *DBGrid1() const { return grid(); }
    platform::db::Query &QuryCFOP() { return m_consulta; }

    /// "&Pesquisar": refaz a consulta com o código ou a descrição; nas saídas, vai
    /// ao primeiro CFOP iniciado por "5"; com linhas, o foco vai ao "&Ok". Um erro
    /// da consulta é mostrado e a janela continua aberta.
    void BttnPesquisarClick();
    /// "&Ok" (e o clique duplo na grade): sem pesquisa com linhas avisa
    /// "Primeiramente, localize o CFOP desejado." e continua aberta; senão entrega
    /// o código da linha atual e fecha.
    void BttnOkClick() { choose(); }
    /// "&Cancelar", Esc e o botão de fechar: entrega um código vazio e fecha.
    void BttnCancelarClick() { reject(); }
    void Primeiroregistro1Click() { moveTo(platform::ui::RecordKey::First); }
    void Registroanterior1Click() { moveTo(platform::ui::RecordKey::Prior); }
    void Prximoregistro1Click() { moveTo(platform::ui::RecordKey::Next); }
    void ltimoregistro1Click() { moveTo(platform::ui::RecordKey::Last); }

protected:
    void showEvent(QShowEvent *evento) override;
    bool confirm() override;
    void cancelled() override;

private:
    shell::EstadoPrincipal &m_estado;
    QString m_pasta;
    platform::db::Query m_consulta;
    QLineEdit *m_codigo = nullptr;
    QLineEdit *m_descricao = nullptr;
    QPushButton *m_pesquisar = nullptr;
};

/// Cria a pesquisa de CFOP, mostra-a modal e a libera. True quando fechada com OK;
/// o código escolhido fica em `estado`.CFOPPesquisado (vazio sem escolha).
bool ExecutarPesquisaCFOP(QWidget *parent, shell::EstadoPrincipal &estado, const QString &pastaDados,
                          platform::db::Session *sessao = nullptr);

} // namespace fiscal::janelas
