// As janelas das duas parcelas do 13º salário.
#include "folha/decimo/janelas/janelasdecimo.h"
#include "folha/movimento/janelas/montagemfolha.h"

#include "common/tabelas/camposfolha.h"
#include "platform/ui/command.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/navigator.h"
#include "platform/ui/servicehooks.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace folha::janelas {

namespace cf = folha::campos;
using decimo::Parcela;
using platform::Status;
using platform::ui::Navigator;

// Builds the one dialog that serves both parcelas and turns its buttons into calls on the folha of
// the 13º. Which parcela it shows is asked of the folha through segunda(), not decided by the C++
// class. The two button handlers do their work inside rodar and answer with a Status, and the
// labels are read again from the current record of Func when an employee is chosen or the
// competência changes. The callbacks in m_c are optional and are tested before each use.
TFolha13Salario::TFolha13Salario(ContextoJanelaDecimo contexto, QWidget *parent)
    : TFolhaSobreMoldura(contexto.folha->moldura(), contexto.ui, contexto.Func, parent), m_c(std::move(contexto))
{
    // The parameter was moved into m_c, so from here on only m_c may be read. The base could still
    // take its values from the parameter because bases are initialised before members.
    platform::ui::declareHooks(this, {{"perguntarCompetencia", bool(m_c.perguntarCompetencia)},
                                      {"competenciaMudou", bool(m_c.competenciaMudou)},
                                      {"pesquisarFuncionario", bool(m_c.pesquisarFuncionario)}});
    setObjectName(segunda() ? QStringLiteral("TFolha13Salario2") : QStringLiteral("TFolha13Salario"));
    setWindowTitle(segunda() ? QStringLiteral("13º Salário - 2ª Parcela") : QStringLiteral("13º Salário - 1ª Parcela"));
    m_c.folha->moldura().contexto().IniciarJanela();
    // Must come before atualizarFuncionario, which writes to m_codigo and m_nome without a null
    // test; both are created in here.
    montar();
    atualizarFuncionario();
}

TFolha13Salario::~TFolha13Salario() = default;

bool TFolha13Salario::segunda() const { return m_c.folha->parcela() == Parcela::Segunda; }

void TFolha13Salario::montar()
{
    auto *raiz = new QVBoxLayout(this);
    montarTopo(raiz);

    auto *ident = new QGroupBox(QStringLiteral(" Identificação "), this);
    auto *g = new QGridLayout(ident);
    g->addWidget(new QLabel(QStringLiteral("Código"), ident), 0, 0);
    g->addWidget(new QLabel(QStringLiteral("Nome do empregado"), ident), 0, 2);
    m_codigo = new QLabel(ident);
    m_codigo->setObjectName(QStringLiteral("LbelCodigo"));
    m_nome = new QLabel(ident);
    m_nome->setObjectName(QStringLiteral("LbelNome"));
    g->addWidget(m_codigo, 1, 0);
    auto *pesquisa = new QToolButton(ident);
    pesquisa->setObjectName(QStringLiteral("SpeedButton1"));
    pesquisa->setText(QStringLiteral("..."));
    pesquisa->setToolTip(QStringLiteral("Pesquisa de funcionários"));
    g->addWidget(pesquisa, 1, 1);
    g->addWidget(m_nome, 1, 2);
    montarNavegador(ident);
    g->addWidget(m_navFunc, 1, 3);
    raiz->addWidget(ident);
    // In the 1ª parcela m_admissao stays null, and atualizarFuncionario relies on that to skip the
    // date.
    if (segunda()) {
        auto *h = new QHBoxLayout;
        h->addWidget(new QLabel(QStringLiteral("Admissão:"), this));
        m_admissao = new QLabel(this);
        m_admissao->setObjectName(QStringLiteral("LbelAdmissao"));
        h->addWidget(m_admissao);
        h->addStretch();
        raiz->addLayout(h);
    }
    connect(pesquisa, &QToolButton::clicked, this, [this] {
        if (m_c.pesquisarFuncionario && m_c.pesquisarFuncionario())
            atualizarFuncionario();
    });

    auto *meio = new QHBoxLayout;
    montarGrade(QStringLiteral("Referência"), QStringLiteral("Base de Cálculo"));
    auto *esquerda = new QVBoxLayout;
    esquerda->addWidget(m_grid, 1);
    // O lembrete do salário-maternidade é da 1ª parcela; a 2ª não o tem.
    if (!segunda())
        esquerda->addWidget(new QLabel(
            QStringLiteral("Colocar a verba de Salário Maternidade somente na 2a. Parcela (quando for o caso)"), this));
    meio->addLayout(esquerda, 1);
    connect(m_grid, &QAbstractItemView::doubleClicked, this, [this] { DBGrid1DblClick(); });

    meio->addLayout(montarBotoes());
    raiz->addLayout(meio, 1);
    raiz->addWidget(new QLabel(QStringLiteral("Clique com o botão direito do mouse sobre a planilha para mais opções"), this));
    raiz->addWidget(new QLabel(TextoDaEmpresa(m_c.Empresas), this));

    // O menu da grade, com a calculadora (F9).
    montarMenu(true);
    resize(820, 560);
}

void TFolha13Salario::atualizarFuncionario()
{
    m_codigo->setText(TextoDoCampo(m_c.Func, cf::Codigo_do_funcionario));
    m_nome->setText(TextoDoCampo(m_c.Func, cf::Nome));
    if (m_admissao)
        m_admissao->setText(TextoDoCampo(m_c.Func, cf::Data_de_admissao));
}

void TFolha13Salario::BitBtn8Click() { rodar([this] { return m_c.folha->LancarVerbas(); }); }

void TFolha13Salario::BitBtn5Click()
{
    rodar([this]() -> Status {
        // An absent callback counts as a cancelled question: both give nullopt and end in a silent
        // abort before anything has changed.
        const auto nova = m_c.perguntarCompetencia ? m_c.perguntarCompetencia() : std::nullopt;
        if (!nova)
            return platform::ui::silentAbort();
        // O funcionário atual fica onde está.
        const QString funcionario = TextoDoCampo(m_c.Func, cf::Codigo_do_funcionario);
        // Applied before anyone is told: if it fails, the callback does not run and the panel
        // keeps the old competência.
        if (Status s = m_c.folha->moldura().AplicarCompetencia(*nova); !s)
            return s;
        if (m_c.competenciaMudou)
            m_c.competenciaMudou(*nova);
        m_competencia->setText(*nova);
        if (!funcionario.isEmpty() && m_c.Func->isActive() && !m_c.Func->isEmpty()) {
            // Returns to the employee by the code read before competenciaMudou, which may refilter
            // Func. Only a failed search stops here; one that finds nobody goes on, and the labels
            // then show the record Func is on.
            auto achou = m_c.Func->locate(cf::Codigo_do_funcionario, {funcionario});
            if (!achou)
                return achou.error();
        }
        atualizarFuncionario();
        return {};
    });
}

void TFolha13Salario::done(int resultado)
{
    // Told before QDialog::done hides the dialog. Since accept and reject both pass through done,
    // the caller hears the competência in force even if it was never changed.
    if (m_c.competenciaMudou)
        m_c.competenciaMudou(PanelCompetencia());
    QDialog::done(resultado);
}

} // namespace folha::janelas
