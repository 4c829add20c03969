// A janela do formulário do Seguro Desemprego: a empresa e o funcionário atuais, o
// domicílio bancário, as margens e a via, a impressão, e o editor do leiaute
// SEGDES.INI (aplicado ao abrir e em "Atualizar", gravado com as margens em "Salvar").
#pragma once

#include "folha/grrf/formulariosegdes.h"
#include "platform/report/page.h"

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace platform::db {
class Dataset;
}
namespace platform::settings {
class RegistryIni;
}

namespace folha::grrf::janelas {

struct ContextoSegDes {
    platform::db::Dataset *empresas = nullptr;
    platform::db::Dataset *funcionarios = nullptr;  ///< os da empresa atual
    platform::settings::RegistryIni *configuracao = nullptr;
    QString caminhoLeiaute;  ///< o SEGDES.INI
    std::function<void(QWidget *)> pesquisarEmpresa;
    std::function<void(QWidget *)> pesquisarFuncionario;
    std::function<void(const platform::report::Document &, const QString &titulo)> visualizar;
    /// Mostra um aviso; vazio: a caixa comum.
    std::function<void(QWidget *, bool erro, const QString &texto)> avisar;
    /// Pergunta sim ou não; vazio: a caixa comum.
    std::function<bool(QWidget *, const QString &texto)> confirmar;
};

class TFrmSeguroDesemprego : public QDialog {
    Q_OBJECT
public:
    explicit TFrmSeguroDesemprego(ContextoSegDes contexto, QWidget *parent = nullptr);
    ~TFrmSeguroDesemprego() override;

    QLineEdit *EdtBanco = nullptr;
    QLineEdit *EdtAgencia = nullptr;
    QSpinBox *SpnMargemTopo = nullptr;
    QSpinBox *SpnMargemEsquerda = nullptr;
    QRadioButton *RdBttnVia1 = nullptr;
    QRadioButton *RdBttnVia2 = nullptr;
    QPushButton *BttnImpr = nullptr;
    QPushButton *BttnFechar = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    QPushButton *BttnAtualizar = nullptr;
    QPushButton *BttnSalvar = nullptr;
    QPushButton *BttnLocalizar = nullptr;
    QLabel *LbelPosicao = nullptr;
    /// O diálogo "Localizar", sem modo: o texto procurado e "Localizar &próxima", que
    /// procura de novo a partir do fim da última ocorrência a cada toque.
    QDialog *FindDialog1 = nullptr;
    QLineEdit *EdtLocalizar = nullptr;
    QPushButton *BttnLocalizarProxima = nullptr;

    const PosicoesSegDes &posicoes() const { return m_posicoes; }
    LigacaoInscricao ligacaoInscricao() const { return m_ligacao; }

    void SpeedButton1Click();
    void SpeedButton2Click();
    void BttnImprClick();
    void FormShow();
    void FormActivate();
    void BttnAtualizarClick();
    void BttnSalvarClick();
    void Memo1Click();
    /// Procura o texto a partir do fim da última ocorrência (ou do começo).
    bool localizar(const QString &texto);
    void BttnLocalizarClick();
    void FindDialog1Find();

protected:
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;

private:
    void avisar(bool erro, const QString &texto);
    void carregarLeiaute();
    void atualizarSalvar();
    DadosSegDes lerDados() const;

    ContextoSegDes m_c;
    PosicoesSegDes m_posicoes;
    LigacaoInscricao m_ligacao = LigacaoInscricao::Cnpj;
    bool m_cargaFalhou = false;
    bool m_mostrada = false;
    bool m_leiauteLido = false;
    int m_ultimaOcorrencia = 0;
};

} // namespace folha::grrf::janelas
