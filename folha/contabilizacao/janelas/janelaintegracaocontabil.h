// "Integração com o VornContábil": em sete abas, as contas da empresa por evento
// ("Sugerir" o plano padrão), as opções, as datas e o código da empresa no fiscal, a
// preparação e a configuração das verbas de cada funcionário, os lotes montados
// ("Criar lançamentos"), revistos na memória da janela, e a integração no diário do
// fiscal ("Integrar"), com a metodologia. Os campos da empresa são gravados ao usar
// cada botão e ao fechar.
#pragma once

#include "common/interacao/interacao.h"
#include "folha/contabilizacao/lotesfolha.h"

#include <QDialog>

#include <functional>
#include <optional>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QTabWidget;

namespace folha::contabilizacao::janelas {

struct ContextoIntegracaoContabil : ContextoEmpresa {
    std::function<platform::Result<Currency>(platform::db::Dataset &)> salarioBase;
    common::Interacao *ui = nullptr;
    /// A pesquisa de funcionários da empresa: o código escolhido, nada quando cancelada.
    /// Os funcionários voltam ao filtro da competência; a linha atual pode mudar.
    std::function<std::optional<QString>(QWidget *)> escolherFuncionario;
    std::function<QDateTime()> agora = [] { return QDateTime::currentDateTime(); };
};

class TFrmItgrCtbl : public QDialog {
    Q_OBJECT
public:
    explicit TFrmItgrCtbl(ContextoIntegracaoContabil contexto, QWidget *parent = nullptr);
    ~TFrmItgrCtbl() override;

    QTabWidget *PageControl1 = nullptr;
    std::vector<std::pair<QLineEdit *, QLineEdit *>> contas;  ///< débito e crédito dos quinze pares
    std::vector<QCheckBox *> opcoes;
    std::vector<QLineEdit *> datas;  ///< a da provisão, depois as nove de pagamento
    QLineEdit *DBEdtCodgEmprVNEF = nullptr;
    QLabel *LblUltmComp = nullptr;
    QCheckBox *CkBxSugerirDatas = nullptr, *CkBxSugerirContas = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    QLabel *LblFuncionario = nullptr;
    QTableWidget *GradeVerbas = nullptr, *GradeLotes = nullptr, *GradeLinhas = nullptr, *GradeDiario = nullptr;
    /// As linhas, no diário do fiscal, do lote escolhido em `GradeDiario`.
    QTableWidget *GradeLinhasDiario = nullptr;
    QPushButton *BttnSugerirContas = nullptr, *BttnPreparar = nullptr, *BttnCriarLancamentos = nullptr,
                *BttnIntegrar = nullptr, *BttnCopiarConfiguracao = nullptr, *SpeedButton2 = nullptr;

    void BttnSugerirContasClick();
    void BttnPrepararClick();
    void BttnCriarLancamentosClick();
    void BttnIntegrarClick();
    void BttnCopiarConfiguracaoClick();
    /// F2 num editor de conta (aba de contas) ou numa coluna de conta da grade das
    /// verbas: a pesquisa no plano de contas do fiscal; o código escolhido vai para lá.
    void PesquisarContasClick();
    /// F2 numa coluna de histórico da grade das verbas: a pesquisa nos históricos
    /// padrões do fiscal; o código escolhido vai para a célula.
    void PesquisarHistoricosClick();
    /// O botão de pesquisa da aba de configuração: troca o funcionário atual.
    void SpeedButton2Click();
    /// Os lotes montados (vazio até "Criar lançamentos" e depois de mudar uma opção).
    const std::vector<LoteFolha> &lotes() const { return m_lotes; }

    /// Fechar por qualquer caminho (Esc, o botão da janela) grava a empresa.
    void done(int resultado) override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    QWidget *abaContas();
    QWidget *abaSelecao();
    QWidget *abaPreparacao();
    QWidget *abaConfiguracao();
    QWidget *abaValidacao();
    QWidget *abaIntegracao();
    QWidget *abaMetodologia();
    void carregarEmpresa();
    bool gravarEmpresa();
    void mostrarFuncionario(int passo);
    void mostrarVerbas();
    void gravarVerba(int linha, int coluna);
    /// Posiciona a configuração na verba da linha da grade; false se não está lá.
    bool localizarVerba(int linha);
    /// "Apagar verba": a linha atual da grade sai da configuração, confirmada.
    void apagarVerba();
    void mostrarLotes();
    void mostrarLinhas();
    void mostrarDiario();
    void mostrarLinhasDiario();
    bool relatar(const platform::Status &s);
    std::optional<QString> escolherConta();
    std::optional<QString> escolherHistorico();
    /// A pesquisa da célula atual da grade das verbas (de conta ou de histórico) e o
    /// código escolhido gravado na verba.
    void pesquisarNaGrade(bool historico);
    QString funcionarioAtual();
    /// Leva os funcionários da competência ao de código `codigo`; false se não está lá.
    bool irParaFuncionario(const QString &codigo);

    ContextoIntegracaoContabil m_c;
    std::unique_ptr<platform::db::Table> m_configuracao;
    std::vector<LoteFolha> m_lotes;
    QStringList m_faltam;  ///< os lotes que a montagem deixou de fora, e por quê
    bool m_carregando = false;
};

} // namespace folha::contabilizacao::janelas
