// O console de consultas SQL do suporte.
#include "fiscal/tabelas/janelas/consultasql.h"

#include "fiscal/tabelas/codigoservico.h"
#include "fiscal/tabelas/execucaosql.h"
#include "platform/db/query.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace fiscal::janelas {

// Puts a support console for SQL behind a warning and a service code, then lets the user run
// commands against the system folder or the folder of the fiscal year. Abrir is the gate and shows
// the dialog modally. Inside it, the execute button hands the typed text and the chosen folder to
// ExecutarSql, which works on the query that also feeds the grid, so rows appear there without
// being copied. The radio buttons choose the folder and control whether the current company is
// shown.
QString ConsultaSql::TextoCodigoSegurancaInvalido()
{
    return QStringLiteral("Código de segurança inválido!  Peça o código do dia\r ao consultor Vorn. ");
}

// The query, folders, data modules and user interaction are kept as references, so the caller's
// objects must outlive the dialog. The query in particular is shared: running a command here
// replaces its SQL and folder.
ConsultaSql::ConsultaSql(platform::db::Query &consulta, const tabelas::PastasFiscais &pastas,
                         tabelas::ModulosDados &modulos, common::Interacao &ui, QWidget *parent)
    : QDialog(parent), m_consulta(consulta), m_pastas(pastas), m_modulos(modulos), m_ui(ui)
{
    setWindowTitle(QStringLiteral("Consultas SQL"));
    // Abrir creates the dialog on the stack, so Qt must not delete it on closing.
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto *layout = new QVBoxLayout(this);
    auto *titulo = new QLabel(QStringLiteral("CONSULTAS NA LINGUAGEM SQL"), this);
    QFont negrito = titulo->font();
    negrito.setBold(true);
    titulo->setFont(negrito);
    layout->addWidget(titulo);
    auto *explicacao = new QLabel(QStringLiteral("Utilize o campo abaixo para fazer consultas no banco de dados. É "
                                                 "necessário conhecer a linguagem SQL bem como a estrutura das tabelas "
                                                 "do banco de dados."),
                                  this);
    explicacao->setWordWrap(true);
    layout->addWidget(explicacao);
    m_memo = new QPlainTextEdit(this);
    layout->addWidget(m_memo);
    auto *atencao = new QLabel(QStringLiteral("Atenção: a utilização incorreta da linguagem SQL pode causar danos "
                                              "sérios aos dados. Use esta opção somente se você possuir conhecimentos "
                                              "avançados de programação."),
                               this);
    atencao->setWordWrap(true);
    atencao->setStyleSheet(QStringLiteral("color: red"));
    layout->addWidget(atencao);

    auto *linha = new QHBoxLayout;
    m_sistema = new QRadioButton(QStringLiteral("Tabelas do Sistema"), this);
    m_empresa = new QRadioButton(QStringLiteral("Tabelas da Empresa (F2)"), this);
    // The system folder is the starting choice, which matches the company labels being hidden
    // below until the other button is clicked.
    m_sistema->setChecked(true);
    m_codigo = new QLabel(this);
    m_razao = new QLabel(this);
    m_codigo->hide();
    m_razao->hide();
    // A letra leva ao botão de quem digita a consulta: no texto o Tab é do texto.
    auto *executar = new QPushButton(QStringLiteral("&Executar"), this);
    executar->setStyleSheet(QStringLiteral("color: red"));
    linha->addWidget(m_sistema);
    linha->addWidget(m_empresa);
    linha->addWidget(m_codigo);
    linha->addWidget(m_razao, 1);
    linha->addWidget(executar);
    layout->addLayout(linha);
    m_situacao = new QLabel(this);
    layout->addWidget(m_situacao);

    // The data source ties the shared query to the grid, so a SELECT opened by ExecutarSql has its
    // rows shown with no further step in the click handler.
    m_fonte = new platform::ui::DataSource(&m_consulta, this);
    m_grade = new platform::ui::DbGrid(this);
    m_grade->setDataSource(m_fonte);
    layout->addWidget(m_grade, 2);

    connect(executar, &QPushButton::clicked, this, &ConsultaSql::BttnExecutarClick);
    // Both buttons share one slot, which looks at the checked state instead of at the sender. The
    // clicked signal answers the user's action, not setChecked in code.
    connect(m_sistema, &QRadioButton::clicked, this, &ConsultaSql::RdBttnSistemaClick);
    connect(m_empresa, &QRadioButton::clicked, this, &ConsultaSql::RdBttnSistemaClick);
    auto *selecionar = new QAction(QStringLiteral("Selecionar Empresa"), this);
    selecionar->setShortcut(Qt::Key_F2);
    connect(selecionar, &QAction::triggered, this, &ConsultaSql::SelecionarEmpresa1Click);
    auto *fechar = new QAction(QStringLiteral("Fechar Tela"), this);
    fechar->setShortcut(Qt::Key_Escape);
    connect(fechar, &QAction::triggered, this, &QDialog::close);
    addAction(selecionar);
    addAction(fechar);
    // The actions added to the dialog double as its context menu, so F2 and Esc can also be
    // reached with the right mouse button.
    setContextMenuPolicy(Qt::ActionsContextMenu);
    resize(760, 560);
}

// Each step must pass before the next: confirmation, code, window. True means that the window was
// shown and closed again, not that a command was run or succeeded.
bool ConsultaSql::Abrir(platform::db::Query &consulta, const tabelas::PastasFiscais &pastas,
                        tabelas::ModulosDados &modulos, common::Interacao &ui, QWidget *parent)
{
    if (!ui.simCancelar(QStringLiteral("Esta opção deve ser utilizada somente sob a orientação\rde um consultor da Vorn "
                                     "Redidudadad. Deve-se realizar\rum backup em uma mídia nova antes de prosseguir.\r"
                                     "Deseja continuar?")))
        return false;
    const auto codigo =
        ui.perguntar(QStringLiteral("Pergunte ao Consultor Vorn"), QStringLiteral("Informe o código de segurança:"));
    // Cancelling the prompt ends silently, unlike a wrong code, which gets a message.
    if (!codigo)
        return false;
    // Como a senha do menu: um código errado é dito, para o usuário não esperar a janela.
    if (!tabelas::ConferirCodigoServico(*codigo, QStringLiteral("Consultas SQL"))) {
        ui.erro(TextoCodigoSegurancaInvalido());
        return false;
    }
    ConsultaSql janela(consulta, pastas, modulos, ui, parent);
    janela.exec();
    return true;
}

void ConsultaSql::BttnExecutarClick()
{
    // Cleared first, so a failed or cancelled command, or a SELECT, does not leave the count of an
    // earlier one on screen.
    m_situacao->clear();
    // The folder is read at each click, so changing the radio button takes effect on the next
    // command without reopening anything.
    const QString pasta = m_empresa->isChecked() ? m_pastas.exercicio : m_pastas.dados;
    // The confirmation is passed as a callback because ExecutarSql decides whether it is needed: a
    // plain SELECT never asks. It is called before ExecutarSql returns, so capturing this is
    // enough.
    auto r = tabelas::ExecutarSql(m_consulta, pasta, m_memo->toPlainText(),
                                  [this] { return m_ui.simCancelar(tabelas::TextoConfirmacaoAlteracao()); });
    if (!r) {
        m_ui.erro(tabelas::TextoErroExecucao() + QStringLiteral("\r\r") + r.error().message);
        return;
    }
    // A count is reported just for a command that really ran and altered data. A refused one also
    // has zero changed rows, and without the second test it would read as executed.
    if (!r->comLinhas && !r->cancelado)
        m_situacao->setText(tabelas::TextoLinhasAlteradas(r->linhasAlteradas));
    // As colunas do resultado com a largura dos seus campos: a janela cresce para
    // mostrá-las inteiras (até a largura da tela; além dela, a grade rola).
    if (const int largura = sizeHint().width(); largura > width())
        resize(largura, height());
}

void ConsultaSql::RdBttnSistemaClick()
{
    const bool empresa = m_empresa->isChecked();
    // The texts are refreshed even while hidden, so they are already current when the labels
    // become visible.
    m_codigo->setText(m_modulos.codigoEmpresaAtual());
    m_razao->setText(m_modulos.razaoSocialAtual());
    m_codigo->setVisible(empresa);
    m_razao->setVisible(empresa);
}

void ConsultaSql::SelecionarEmpresa1Click()
{
    // With no company registered there is nothing to choose, so the selector is not opened.
    if (!m_modulos.haEmpresas())
        return;
    // Reuses the radio button slot to refresh code and name after a choice. It does not switch the
    // folder: with the system tables checked, the labels stay hidden and commands still run there.
    if (m_modulos.escolherEmpresa())
        RdBttnSistemaClick();
}

} // namespace fiscal::janelas
