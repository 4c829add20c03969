// A janela "Fgts - Exportação para Rais" (TExportaRais): o ano-base e o município do
// responsável da empresa atual, a leitura e a montagem do arquivo (folha/rais) com as
// mensagens de conferência das contribuições, e a gravação no arquivo escolhido; e a
// janela do acúmulo das contribuições sindicais do ano (TFrmAcumularContribSindic).
#pragma once

#include "common/interacao/interacao.h"
#include "folha/rais/leiturarais.h"
#include "platform/report/page.h"

#include <QDialog>

#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QSpinBox;
class QToolButton;

namespace folha::janelas {

struct ContextoRais {
    common::Interacao *ui = nullptr;
    /// Código e razão social da empresa atual; a troca pelo seletor de empresas.
    std::function<std::pair<QString, QString>()> empresaAtual;
    std::function<bool()> escolherEmpresa;
    /// O código do município do responsável pelo município da empresa atual.
    std::function<QString()> municipioDaEmpresa;
    /// Lê os dados da empresa atual no ano.
    std::function<platform::Result<rais::DadosRais>(int anoBase)> lerDados;
    /// Guarda as linhas montadas nas tabelas intermediárias (até a exportação seguinte).
    std::function<platform::Status(const QStringList &linhas)> guardarTabelas;
    /// O diálogo de gravação ("Exportação para Rais", "RAIS.TXT"); nada quando cancelado.
    std::function<std::optional<QString>()> escolherArquivo;
    int anoAtual = 2000;
    QDate hoje;
};

class TExportaRais : public QDialog {
    Q_OBJECT
public:
    explicit TExportaRais(ContextoRais contexto, QWidget *parent = nullptr);

    QSpinBox *AnoBase() const { return m_anoBase; }
    QLineEdit *CodMunResp() const { return m_codMunResp; }
    void ExportarClick();

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void mostrarEmpresa();
    /// O município vazio recebe o código do município da empresa atual.
    void preencherMunicipio();

    ContextoRais m_c;
    QSpinBox *m_anoBase = nullptr;
    QLineEdit *m_codMunResp = nullptr;
    QLabel *m_codigo = nullptr;
    QLabel *m_razao = nullptr;
    QProgressBar *m_progresso = nullptr;
};

struct ContextoAcumularContrib {
    common::Interacao *ui = nullptr;
    std::function<std::pair<QString, QString>()> empresaAtual;
    /// O seletor de empresas (o botão ao lado da empresa); verdadeiro quando trocou.
    std::function<bool()> escolherEmpresa;
    /// A pesquisa de verbas (F2 numa caixa de código): o código escolhido; nada quando
    /// cancelada.
    std::function<std::optional<QString>(QWidget *dono)> pesquisarVerba;
    /// Acumula no cadastro dos funcionários da empresa atual.
    std::function<platform::Status(int anoBase, const rais::VerbasContribuicao &, bool zerarAntes)> acumular;
};

class TFrmAcumularContribSindic : public QDialog {
    Q_OBJECT
public:
    explicit TFrmAcumularContribSindic(ContextoAcumularContrib contexto, QWidget *parent = nullptr);

    QSpinBox *AnoBase() const { return m_anoBase; }
    QCheckBox *CkBxZerarAntes() const { return m_zerarAntes; }
    QLineEdit *Verba(int i) const { return m_verbas[i]; }
    /// O botão do seletor de empresas.
    QToolButton *BttnEmpresa() const { return m_empresa; }
    void BttnAcumularClick();
    /// "Pesquisa de campo" (F2): a pesquisa de verbas para a caixa de código com o foco.
    void PesquisaCampoClick();

private:
    ContextoAcumularContrib m_c;
    QToolButton *m_empresa = nullptr;
    QSpinBox *m_anoBase = nullptr;
    QCheckBox *m_zerarAntes = nullptr;
    std::array<QLineEdit *, 4> m_verbas{};
};

struct ContextoListarVerbas {
    common::Interacao *ui = nullptr;
    std::function<std::pair<QString, QString>()> empresaAtual;
    /// O seletor de empresas (o botão ao lado da empresa); verdadeiro quando trocou.
    std::function<bool()> escolherEmpresa;
    /// As verbas da folha mensal da empresa atual no ano.
    std::function<platform::Result<std::vector<std::pair<QString, QString>>>(int anoBase)> verbas;
    /// Mostra o relatório na visualização.
    std::function<void(const platform::report::Document &, const QString &titulo)> visualizar;
};

class TFrmListarVerbasAnoBase : public QDialog {
    Q_OBJECT
public:
    explicit TFrmListarVerbasAnoBase(ContextoListarVerbas contexto, QWidget *parent = nullptr);

    QSpinBox *AnoBase() const { return m_anoBase; }
    QToolButton *BttnEmpresa() const { return m_empresa; }
    void BttnImprimirClick();

private:
    ContextoListarVerbas m_c;
    QToolButton *m_empresa = nullptr;
    QSpinBox *m_anoBase = nullptr;
};

} // namespace folha::janelas
