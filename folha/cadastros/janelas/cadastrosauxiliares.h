// Os registros pequenos da folha: a seleção e o cadastro de sindicatos, a pesquisa
// de CBO, o registro do escritório de contabilidade e o calendário. As pesquisas
// passam o texto digitado como parâmetro da consulta, nunca como parte do comando.
#pragma once

#include "platform/db/dataset.h"
#include "platform/db/query.h"

#include <QDialog>

#include <functional>

class QMenu;

class QCalendarWidget;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace platform::db {
class Session;
}
namespace platform::ui {
class DataSource;
class DbGrid;
}

namespace folha::janelas {

/// "Seleção/Cadastro de Sindicatos": a consulta por parte do nome e a escolha de um
/// CNPJ; o cadastro dos sindicatos (DM1.CadSind) na outra página.
class TFrmCadSindicatos : public QDialog {
    Q_OBJECT
public:
    /// `pastaDados`: a pasta (ou o apelido) onde está CadSind.db.
    TFrmCadSindicatos(QWidget *parent, platform::db::Session &sessao, const QString &pastaDados,
                      platform::db::Dataset &cadSind);
    ~TFrmCadSindicatos() override;

    /// O CNPJ escolhido com OK; vazio depois de Cancelar.
    QString CnpjSindicatoEscolhido() const { return m_escolhido; }
    QLineEdit *EdtNome() const { return m_nome; }
    QPushButton *BttnPesquisar() const { return m_pesquisar; }
    QPushButton *BttnOk() const { return m_ok; }
    QPushButton *BttnCancelar() const { return m_cancelar; }
    QTabWidget *paginas() const { return m_paginas; }
    platform::db::Query &QuryPesquisa() { return m_consulta; }

    platform::Status Pesquisar();

public slots:
    /// Esc, "&Cancelar" e o botão de fechar: um sindicato digitado e não gravado
    /// pergunta antes.
    void reject() override;

private:
    platform::db::Query m_consulta;
    platform::db::Dataset &m_cadSind;
    platform::ui::DataSource *m_fonteConsulta = nullptr;
    platform::ui::DataSource *m_fonteCadastro = nullptr;
    platform::ui::DbGrid *m_grade = nullptr;
    QTabWidget *m_paginas = nullptr;
    QLineEdit *m_nome = nullptr;
    QPushButton *m_pesquisar = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancelar = nullptr;
    QString m_escolhido;
};

/// "Pesquisa de CBO": a ocupação por parte do nome; ao fechar, o código escolhido vai
/// para "NovoCBO" da linha de destino, quando ela está em edição ou inclusão.
class TPesquisaCBO : public QDialog {
    Q_OBJECT
public:
    /// `destino`: a linha que recebe o código (sócio, autônomo ou funcionário), lida ao fechar.
    TPesquisaCBO(QWidget *parent, platform::db::Session &sessao, const QString &pastaDados,
                 std::function<platform::db::Dataset *()> destino);
    ~TPesquisaCBO() override;

    QLineEdit *EdtAtividade() const { return m_atividade; }
    QPushButton *BttnPesquisar() const { return m_pesquisar; }
    QPushButton *BttnFechar() const { return m_fechar; }
    platform::db::Query &QuryCBO() { return m_consulta; }

    /// A pesquisa do texto da caixa (em maiúsculas as letras de a a z; as acentuadas
    /// ficam como estão); caixa vazia: o aviso.
    platform::Status Pesquisar();

protected:
    void done(int resultado) override;

private:
    platform::db::Query m_consulta;
    std::function<platform::db::Dataset *()> m_destino;
    platform::ui::DataSource *m_fonte = nullptr;
    platform::ui::DbGrid *m_grade = nullptr;
    QLineEdit *m_atividade = nullptr;
    QPushButton *m_pesquisar = nullptr;
    QPushButton *m_fechar = nullptr;
    bool m_fechada = false;
};

/// O registro do escritório (a linha de CONTADOR.DB): OK grava, Cancelar (Esc) desfaz
/// sem perguntar; o botão de fechar, com alterações por gravar, pergunta.
class TForm3 : public QDialog {
    Q_OBJECT
public:
    TForm3(QWidget *parent, platform::db::Dataset &contador);
    QPushButton *BttnOk() const { return m_ok; }
    QWidget *controle(const QString &campo) const;
    platform::Status confirmar();

public slots:
    /// Esc e "&Cancelar": desfaz as alterações por gravar e fecha.
    void reject() override;

private:
    platform::db::Dataset &m_contador;
    platform::ui::DataSource *m_fonte = nullptr;
    QPushButton *m_ok = nullptr;
};

/// Os dois itens que o menu "&Arquivo" de toda janela de registro da folha termina:
/// "&Calculadora" (F9), cujo valor confirmado vai para a área de transferência, e
/// "Calendário" (Ctrl+F9). As teclas valem na janela inteira.
void AdicionarCalculadoraECalendario(QWidget *janela, QMenu *arquivo);

/// "Calendário": o mês e o ano escolhidos nas caixas; "&Hoje" volta ao mês da abertura.
class TCalendario : public QDialog {
    Q_OBJECT
public:
    explicit TCalendario(QWidget *parent = nullptr, QDate hoje = QDate::currentDate());
    QSpinBox *SpinMes() const { return m_mes; }
    QSpinBox *SpinAno() const { return m_ano; }
    QCalendarWidget *Calendario() const { return m_calendario; }
    QPushButton *BttnHoje() const { return m_hoje; }

private:
    QCalendarWidget *m_calendario;
    QSpinBox *m_mes;
    QSpinBox *m_ano;
    QPushButton *m_hoje;
    int m_mesInicial;
    int m_anoInicial;
};

} // namespace folha::janelas
