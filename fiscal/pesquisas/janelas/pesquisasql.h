// As janelas de pesquisa por descrição (município, país, natureza da operação e
// informações complementares): o usuário digita parte da descrição, "&Pesquisar"
// lista as linhas achadas, "&OK" copia o código (e o nome) da linha escolhida para
// os resultados de pesquisa do estado da janela principal, onde quem abriu a
// janela os lê. A consulta fica em fiscal/pesquisas; aqui só a janela.
#pragma once

#include "fiscal/pesquisas/pesquisasql.h"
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

class TPesquisaSql : public platform::ui::LookupDialog {
    Q_OBJECT
public:
    TPesquisaSql(QWidget *parent, pesquisas::TipoPesquisa tipo, pesquisas::LocalPesquisa local,
                 shell::EstadoPrincipal &estado, platform::db::Session *sessao = nullptr);
    ~TPesquisaSql() override;

    QLineEdit *EdtPesquisa() const { return m_pesquisa; }
    QPushButton *BttnPesquisar() const { return m_pesquisar; }
    QPushButton *BttnOK() const { return okButton(); }
    QPushButton *BttnCancelar() const { return cancelButton(); }
    platform::ui::DbGrid *DBGrdPesquisa() const { return grid(); }
    platform::db::Query &QuPesq() { return m_consulta; }

    /// "&Pesquisar": refaz a consulta com o texto; com linhas, o foco vai ao "&OK".
    /// Um erro da consulta é mostrado e a janela continua aberta.
    void BttnPesquisarClick();
    /// "&OK": com a consulta aberta e com linhas, copia a linha atual; fecha.
    void BttnOKClick() { choose(); }
    /// "&Cancelar" e Esc: esvazia os resultados desta pesquisa; fecha.
    void BttnCancelarClick() { reject(); }
    void Primeiroregistro1Click() { moveTo(platform::ui::RecordKey::First); }
    void Registroanterior1Click() { moveTo(platform::ui::RecordKey::Prior); }
    void Prximoregistro1Click() { moveTo(platform::ui::RecordKey::Next); }
    void ltimoregistro1Click() { moveTo(platform::ui::RecordKey::Last); }

protected:
    void showEvent(QShowEvent *evento) override;
    /// O botão de fechar da janela fecha sem mexer nos resultados.
    void closeEvent(QCloseEvent *evento) override;
    bool confirm() override;
    void cancelled() override;

private:
    pesquisas::TipoPesquisa m_tipo;
    pesquisas::LocalPesquisa m_local;
    shell::EstadoPrincipal &m_estado;
    platform::db::Query m_consulta;
    QLineEdit *m_pesquisa = nullptr;
    QPushButton *m_pesquisar = nullptr;
};

/// Cria a pesquisa `tipo`, mostra-a modal e a libera; os resultados ficam em `estado`.
void ExecutarPesquisa(QWidget *parent, pesquisas::TipoPesquisa tipo, const pesquisas::LocalPesquisa &local,
                      shell::EstadoPrincipal &estado, platform::db::Session *sessao = nullptr);

} // namespace fiscal::janelas
