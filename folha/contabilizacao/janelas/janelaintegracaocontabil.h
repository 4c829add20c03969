// "Integração com o VornContábil": em sete abas, as contas da empresa por evento
// ("Sugerir" o plano padrão), as opções, as datas e o código da empresa no fiscal, a
// preparação e a configuração das verbas de cada funcionário, os lotes montados
// ("Criar lançamentos"), revistos na memória da janela, e a integração no diário do
// fiscal ("Integrar"), com a metodologia. Os campos da empresa são gravados ao usar
// cada botão e ao fechar.
//
// A configuração das verbas (aba 4) mostra as linhas do funcionário atual numa grade
// só de leitura; a linha atual é alterada nos editores abaixo dela e gravada ao mudar
// de linha, de funcionário ou de aba, antes de cada botão e ao fechar.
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

namespace platform::ui {
class DataSource;
class DbGrid;
class DbLineEdit;
class Navigator;
} // namespace platform::ui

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
    /// O funcionário atual na aba de configuração, só mostrado.
    platform::ui::DbLineEdit *EdtCodigoFuncionario = nullptr, *EdtNomeFuncionario = nullptr, *EdtAdmissao = nullptr;
    /// As verbas do funcionário atual, só mostradas; a linha atual é a dos editores.
    platform::ui::DbGrid *GradeVerbas = nullptr;
    platform::ui::Navigator *NavegadorFuncionarios = nullptr, *NavegadorVerbas = nullptr;
    QTableWidget *GradeLotes = nullptr, *GradeLinhas = nullptr, *GradeDiario = nullptr;
    /// As linhas, no diário do fiscal, do lote escolhido em `GradeDiario`.
    QTableWidget *GradeLinhasDiario = nullptr;
    QPushButton *BttnSugerirContas = nullptr, *BttnPreparar = nullptr, *BttnCriarLancamentos = nullptr,
                *BttnIntegrar = nullptr, *BttnCopiarConfiguracao = nullptr, *SpeedButton2 = nullptr;

    void BttnSugerirContasClick();
    void BttnPrepararClick();
    void BttnCriarLancamentosClick();
    void BttnIntegrarClick();
    void BttnCopiarConfiguracaoClick();
    /// F2 num editor de conta (da empresa ou da verba atual): a pesquisa no plano de
    /// contas do fiscal; o código escolhido vai para o editor (na verba, para o campo,
    /// sem tocar a descrição; sem verbas, nada é escrito).
    void PesquisarContasClick();
    /// F2 num editor de histórico da verba atual: a pesquisa nos históricos padrões do
    /// fiscal; o código escolhido vai para o campo.
    void PesquisarHistoricosClick();
    /// O botão de pesquisa da aba de configuração: troca o funcionário atual.
    void SpeedButton2Click();
    /// Os lotes montados (vazio até "Criar lançamentos" e depois de mudar uma opção).
    const std::vector<LoteFolha> &lotes() const { return m_lotes; }

    /// Fechar por qualquer caminho (Esc, o botão da janela) grava a empresa.
    void done(int resultado) override;

protected:
    void keyPressEvent(QKeyEvent *event) override;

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
    /// Grava o que foi digitado na verba atual; falha deixa a linha em edição.
    platform::Status gravarVerbaAtual();
    /// Depois das gravações feitas fora da aba (preparação, cópia): as verbas do
    /// funcionário atual lidas de novo.
    void relerVerbas();
    /// O código escolhido numa pesquisa vai para o campo do editor na verba atual.
    void escreverNaVerba(platform::ui::DbLineEdit *editor, const QString &codigo);
    void mostrarLotes();
    void mostrarLinhas();
    void mostrarDiario();
    void mostrarLinhasDiario();
    bool relatar(const platform::Status &s);
    std::optional<QString> escolherConta();
    std::optional<QString> escolherHistorico();
    QString funcionarioAtual();
    /// Leva os funcionários da competência ao de código `codigo`; false se não está lá.
    bool irParaFuncionario(const QString &codigo);

    ContextoIntegracaoContabil m_c;
    std::unique_ptr<platform::db::Table> m_configuracao;
    /// A mesma tabela, nas linhas do funcionário atual (detalhe dos funcionários): o
    /// que a aba de configuração mostra e altera.
    std::unique_ptr<platform::db::Table> m_verbas;
    platform::ui::DataSource *m_fonteFuncionarios = nullptr, *m_fonteVerbas = nullptr;
    std::vector<platform::ui::DbLineEdit *> m_contasVerba, m_historicosVerba;
    std::vector<LoteFolha> m_lotes;
    QStringList m_faltam;  ///< os lotes que a montagem deixou de fora, e por quê
    bool m_carregando = false;
};

} // namespace folha::contabilizacao::janelas
