// As janelas das férias: o diálogo dos dados de férias do funcionário (TDadosFerias),
// que abre a folha de férias (TFolhaFerias) do registro atual. Movem valores entre
// os controles e a lógica de folha/ferias; as contas ficam no motor das férias.
#pragma once

#include "common/interacao/interacao.h"
#include "folha/calculo/motorcalculo.h"
#include "folha/ferias/folhaferias.h"
#include "folha/ferias/reciboferias.h"
#include "platform/report/page.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QPushButton;

namespace platform::ui {
class DataSource;
class DbGrid;
class DbDateEdit;
class DbLineEdit;
class ExitChecks;
class Navigator;
}

namespace folha::janelas {

using platform::Status;
using platform::db::Table;

/// O que o diálogo das férias recebe de quem o abre.
struct ContextoFerias {
    common::Interacao *ui = nullptr;
    Table *Func = nullptr;
    Table *CFerias = nullptr;
    Table *Empresas = nullptr;
    /// A folha de férias sobre as tabelas dos módulos, com a pergunta dos motores.
    std::function<std::unique_ptr<ferias::FolhaFerias>(calculo::PerguntaCalculo &pergunta)> criarFolha;
    /// As faltas não justificadas do período aquisitivo, contadas pelo motor das férias.
    std::function<platform::Result<calculo::Moeda>(QDate inicio, QDate fim)> contarFaltas;
    /// A pesquisa de verbas de "&Incluir verba nova".
    std::function<std::optional<movimento::VerbaEscolhida>()> escolherVerba;
    /// Tira o filtro do cadastro de funcionários (ao fechar a folha de férias).
    std::function<Status()> cancelarFiltroFuncionarios;
    /// A visualização do recibo (modal), com o nome das imagens das páginas.
    std::function<void(const platform::report::Document &, const QString &titulo, const QString &nomeImagens)>
        visualizar;
};

class TFolhaFerias;

/// "Férias": os registros de férias do funcionário atual.
class TDadosFerias : public QDialog {
    Q_OBJECT
public:
    TDadosFerias(ContextoFerias contexto, QWidget *parent = nullptr);
    ~TDadosFerias() override;

    platform::ui::DbDateEdit *PADE() const { return m_pade; }
    platform::ui::DbDateEdit *PAA() const { return m_paa; }
    platform::ui::DbDateEdit *PGDE() const { return m_pgde; }
    platform::ui::DbDateEdit *PGA() const { return m_pga; }
    platform::ui::Navigator *Navegador() const { return m_nav; }
    /// A folha de férias aberta (nula fora de "&Verbas").
    TFolhaFerias *FolhaAberta() const { return m_folha; }

    /// "Competências" do registro: a do início e a do término do gozo.
    Status InformarCompetencias();
    Status RecalcularFaltas();
    void BitBtn1Click();  ///< "&Verbas"
    void BitBtn2Click();  ///< "&Fechar"

protected:
    void done(int resultado) override;

private:
    Status abrirFolha();
    void atualizarFuncionario();

    ContextoFerias m_c;
    platform::ui::DataSource *m_fonte = nullptr;
    platform::ui::ExitChecks *m_checks = nullptr;
    platform::ui::Navigator *m_nav = nullptr;
    platform::ui::DbDateEdit *m_pade = nullptr, *m_paa = nullptr, *m_pgde = nullptr, *m_pga = nullptr;
    QLabel *m_codigo = nullptr, *m_nome = nullptr, *m_admissao = nullptr;
    TFolhaFerias *m_folha = nullptr;
    int m_ouvinteFunc = -1;
};

/// "Férias": as verbas das férias do registro atual.
class TFolhaFerias : public QDialog {
    Q_OBJECT
public:
    TFolhaFerias(ferias::FolhaFerias &folha, const ContextoFerias &contexto, QWidget *parent = nullptr);
    ~TFolhaFerias() override;

    platform::ui::DbGrid *DBGrid1() const { return m_grid; }
    platform::ui::DbGrid *GradeComp1() const { return m_grid1; }
    platform::ui::DbGrid *GradeComp2() const { return m_grid2; }
    QString PanelCompetencia() const;

    void BitBtn8Click();   ///< "&Lançar verbas"
    void BitBtn7Click();   ///< "&Excluir" dos lançamentos
    void BitBtn11Click();  ///< "Recalcular verb&as"
    void BttnRatearClick();
    void BitBtn1Click();   ///< "&Recalcular"
    void BitBtn9Click();   ///< "E&xcluir" da verba atual
    void BitBtn5Click();   ///< "&Imprimir recibo"
    /// true quando o recibo foi impresso ou cancelado: a janela e o diálogo fecham.
    bool reciboTerminado() const { return m_reciboTerminado; }

protected:
    void done(int resultado) override;

private:
    void rodar(const std::function<Status()> &acao);
    Status imprimirRecibo();

    ferias::FolhaFerias &m_folha;
    const ContextoFerias &m_c;
    platform::ui::DbGrid *m_grid = nullptr, *m_grid1 = nullptr, *m_grid2 = nullptr;
    bool m_reciboTerminado = false;
};

} // namespace folha::janelas
