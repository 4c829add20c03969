// "Vorn - Lançamento de Livro Caixa": o lançamento ou a alteração de uma linha do
// caixa (a linha atual do conjunto, já em inclusão ou em edição): o histórico padrão
// traz a sua conta, a conta traz o tipo, e o tipo libera o valor de entrada ou o de
// saída. "&Lançamento" grava e começa outra linha com o mesmo histórico.
#pragma once

#include <QDialog>

#include <functional>
#include <optional>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace platform::db {
class Dataset;
class Table;
}
namespace platform::ui {
class DataSource;
class DbLineEdit;
class DbDateEdit;
class DbCurrencyEdit;
}

namespace fiscal::janelas {

struct ServicosLancaCaixa {
    /// As pesquisas de histórico e de conta: o código escolhido, ou nada.
    std::function<std::optional<QString>(QWidget *)> pesquisarHistorico, pesquisarConta;
};

class TLancaCaixa : public QDialog {
    Q_OBJECT
public:
    /// `caixa` está em inclusão ou em edição; `historicos` e `contas` são os cadastros
    /// abertos; `exercicio` o ano do exercício atual.
    TLancaCaixa(QWidget *parent, platform::db::Table &caixa, platform::db::Dataset &historicos,
                platform::db::Dataset &contas, const QString &exercicio, ServicosLancaCaixa servicos = {});

    platform::ui::DbLineEdit *EdtHistorico() const { return m_historico; }
    platform::ui::DbLineEdit *EdtConta() const { return m_conta; }
    platform::ui::DbDateEdit *EdtData() const { return m_data; }
    platform::ui::DbLineEdit *EdtComplemento() const { return m_complemento; }
    platform::ui::DbCurrencyEdit *EdtEntrada() const { return m_entrada; }
    platform::ui::DbCurrencyEdit *EdtSaida() const { return m_saida; }
    QRadioButton *RbEntrada() const { return m_rbEntrada; }
    QRadioButton *RbSaida() const { return m_rbSaida; }
    QLabel *LblHistorico() const { return m_lblHistorico; }
    QLabel *LblConta() const { return m_lblConta; }
    QPushButton *BttnLancamento() const { return m_lancamento; }
    QPushButton *BttnOk() const { return m_ok; }
    QPushButton *BttnFechar() const { return m_fechar; }

    /// True quando a linha pode ser gravada; senão mostra a primeira falta.
    bool ValidacaoCampos();
    /// Ao sair do código do histórico: resolve o histórico, a conta e o tipo.
    void SaiHistorico();
    /// Ao sair do código da conta: resolve a conta e o tipo.
    void SaiConta();
    /// A regra do tipo: libera o valor do tipo, trava o outro.
    void RegraTipo(bool moverFoco);
    static void TravarValor(platform::ui::DbCurrencyEdit *valor, bool travado);
    /// Ao sair da data: false quando é de outro exercício (o foco volta a ela).
    bool SaiData();
    /// "&Lançamento": grava e começa outra linha.
    void LancamentoClick();
    /// "&OK": grava e fecha.
    void OkClick();

    /// A data e o histórico da última linha gravada com "&Lançamento" (para o programa todo).
    static QString &DataGuardada();
    static QString &HistoricoGuardado();

public slots:
    void reject() override;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    /// "&Fechar" apertado agora pelo mouse (a data que perde o foco não é conferida).
    bool clicandoFechar() const;
    void showEvent(QShowEvent *evento) override;

private:
    bool emEdicao() const;
    QString texto(const char16_t *campo) const;
    bool gravar();

    platform::db::Table &m_caixa;
    platform::db::Dataset &m_historicos, &m_contas;
    QString m_exercicio;
    ServicosLancaCaixa m_servicos;
    platform::ui::DataSource *m_fonte;
    platform::ui::DbLineEdit *m_historico, *m_conta, *m_complemento;
    platform::ui::DbDateEdit *m_data;
    platform::ui::DbCurrencyEdit *m_entrada, *m_saida;
    QRadioButton *m_rbEntrada, *m_rbSaida;
    QGroupBox *m_grupoTipo;
    /// Os grupos dos códigos: clique, clique duplo ou a sua tecla abrem a pesquisa.
    QGroupBox *m_grupoHistorico = nullptr, *m_grupoConta = nullptr;
    std::function<void()> m_pesquisarHistorico, m_pesquisarConta;
    QLabel *m_lblHistorico, *m_lblConta;
    QPushButton *m_lancamento, *m_ok, *m_fechar;
    bool m_fechando = false;  ///< durante o "&Fechar": a linha é abandonada, nada é conferido
};

} // namespace fiscal::janelas
