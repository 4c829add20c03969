// O lançamento simplificado das vendas a consumidor final no livro de saídas
// (TFrmNFConsumidorFinal, "Lançamento Simplificado --> Livro Reg. de Saídas"): os
// dados fixos digitados uma vez, e por nota só o dia, o número, a faixa e o valor.
// Os valores guardados voltam da configuração ao abrir e vão para ela ao fechar.
#pragma once

#include "fiscal/escrita/janelas/lancalivro.h"
#include "fiscal/escrita/vendaconsumidor.h"

#include <QDialog>
#include <QHash>

class QCheckBox;
class QMenu;
class QToolButton;
class QPushButton;

namespace platform::ui {
class DataSource;
class DbCheckBox;
class DbLineEdit;
class ExitChecks;
} // namespace platform::ui

namespace fiscal::janelas {

class TFrmNFConsumidorFinal : public QDialog {
    Q_OBJECT
public:
    /// O livro já está com uma nota nova (a do comando do menu).
    TFrmNFConsumidorFinal(QWidget *parent, escrita::ConjuntosLancamento conjuntos, escrita::LerConfiguracao ler,
                          escrita::GravarConfiguracao gravar, QString ufEmpresa, ServicosLancamento servicos = {});
    ~TFrmNFConsumidorFinal() override;

    escrita::VendaConsumidor &venda() { return m_venda; }
    QWidget *controle(const QString &campo) const { return m_controles.value(campo); }
    QPushButton *BttnLancamento() const { return m_lancar; }
    QCheckBox *CkBxRepetir() const { return m_repetir; }
    /// O botão de pesquisa ao lado do campo (espécie, CFOP); nullptr nos demais.
    QToolButton *BotaoPesquisa(const QString &campo) const { return m_botoesPesquisa.value(campo); }
    /// O menu do botão direito: "Pesquisa de campo" (F2) e "Cancelar Alterações e Fechar Janela" (Esc).
    QMenu *MenuJanela() const { return m_menu; }
    /// A pesquisa do campo: a do modelo de NF (botão ao lado da espécie), a da CFOP
    /// (botão e F2) e a do CCA (F2). Falso quando o campo não tem.
    bool pesquisarCampo(const QString &nome);

    /// "&Lançamento": confere o valor, pergunta e grava; a próxima nota começa.
    void BttnLancamentoClick();
    /// Esc e o fechamento: guarda os valores, descarta a nota pendente e fecha.
    void reject() override;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void showEvent(QShowEvent *evento) override;

private:
    platform::ui::DbLineEdit *campo(const QString &nome, bool moeda = false);
    platform::Status mostrar(const escrita::Checagem &c);

    escrita::VendaConsumidor m_venda;
    escrita::GravarConfiguracao m_gravar;
    ServicosLancamento m_servicos;
    platform::ui::DataSource *m_fonte = nullptr;
    platform::ui::ExitChecks *m_checks = nullptr;
    QHash<QString, QWidget *> m_controles;
    QHash<QObject *, QString> m_campoDoControle;
    QPushButton *m_lancar = nullptr;
    QPushButton *m_fechar = nullptr;
    QCheckBox *m_repetir = nullptr;
    QHash<QString, QToolButton *> m_botoesPesquisa;
    QMenu *m_menu = nullptr;
    bool m_fechado = false;
};

} // namespace fiscal::janelas
