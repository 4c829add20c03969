// As janelas da rescisão: o diálogo dos dados, a folha de rescisão e a guia do FGTS.
#include "folha/rescisao/janelas/janelasrescisao.h"

#include "common/regras/facilitadigitacao.h"
#include "common/tabelas/camposfolha.h"
#include "folha/funcionarios/regrasfuncionarios.h"
#include "folha/movimento/janelas/janelasfolha.h"
#include "folha/movimento/janelas/montagemfolha.h"
#include "folha/shell/competencia.h"
#include "folha/shell/funcionariosfolha.h"
#include "platform/errors/abort.h"
#include "platform/errors/logfailure.h"
#include "platform/ui/command.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/fieldcontrols.h"
#include "platform/ui/inputbox.h"
#include "platform/ui/navigator.h"
#include "platform/ui/servicehooks.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace folha::janelas {

namespace cf = folha::campos;
using platform::ui::Navigator;

// m_dono is the parent of the input box and is read at the moment of the question, so
// TDadosResc::BitBtn1Click can move it to the folha window with setDono without creating another
// object.
std::optional<QString> PerguntaRescisao::perguntar(const QString &titulo, const QString &enunciado,
                                                   const QString &proposta)
{
    return platform::ui::inputQuery(m_dono, titulo, enunciado, proposta);
}

namespace {

// Gives an invalid QDate whenever there is no date to read: null or closed table, no rows, unknown
// field or null value. Callers need no test of their own; in the folha window an invalid date
// simply becomes an empty label.
QDate dataDe(Table *t, const QString &campo)
{
    // The pointer test must come first, since the other two call methods on t.
    if (!t || !t->isActive() || t->isEmpty())
        return {};
    platform::db::Field *f = t->findField(campo);
    return f && !f->isNull() ? f->asDate() : QDate();
}

/// O código, o nome e a admissão do funcionário atual, só para leitura, nas duas
/// primeiras linhas da grade do quadro; devolve a grade.
QGridLayout *identificacaoFuncionario(QGroupBox *quadro, Table &func)
{
    // Built with quadro as parent, the grid becomes the layout of that box. It fills rows 0 and 1
    // of columns 0 to 2, so whoever uses the returned grid adds from row 2 on, as
    // TFolhaResc::montar does.
    auto *g = new QGridLayout(quadro);
    const std::pair<const char16_t *, QString> campos[] = {
        {u"Código", cf::Codigo_do_funcionario}, {u"Nome do empregado", cf::Nome}, {u"Admissão", cf::Data_de_admissao}};
    int coluna = 0;
    for (const auto &[rotulo, campo] : campos) {
        g->addWidget(new QLabel(QString::fromUtf16(rotulo), quadro), 0, coluna);
        // The text is copied once, with no link to the field: if func moves to another row while
        // the window is open, these boxes keep the old employee.
        auto *e = new QLineEdit(TextoDoCampo(&func, campo), quadro);
        e->setReadOnly(true);
        g->addWidget(e, 1, coluna++);
    }
    return g;
}

/// As perguntas da impressão do termo em caixas de entrada.
class PerguntasTermoJanela : public rescisao::PerguntasTermo {
public:
    // Carries the window that will be the parent of the input boxes. BtBtnImprRescClick creates it
    // on the stack, so it lives just as long as the making of one termo.
    explicit PerguntasTermoJanela(QWidget *dono) : m_dono(dono) {}
    std::optional<QString> perguntar(const QString &titulo, const QString &pergunta, const QString &proposta) override
    {
        return platform::ui::inputQuery(m_dono, titulo, pergunta, proposta);
    }

private:
    QWidget *m_dono;
};

} // namespace

// --- TFolhaResc ---------------------------------------------------------------------

TFolhaResc::TFolhaResc(ContextoRescisao &contexto, rescisao::FolhaRescisao &folha, QWidget *parent)
    : QDialog(parent), m_c(contexto), m_folha(folha)
{
    setObjectName(QStringLiteral("TFolhaResc"));
    setWindowTitle(QStringLiteral("Rescisão"));
    // Criação: o contexto de cálculo começa limpo.
    m_folha.moldura().contexto().IniciarJanela();
    // Has to run before the steps below, because it creates m_imprimirAviso, which the constructor
    // checks or unchecks at the end.
    montar();
    // Ao mostrar: a caixa da data do aviso e o saldo de salário que o motor lê.
    const QString anterior = rescisao::CompetenciaAnterior(m_folha.competencia());
    // The hook is consulted only when it is filled and there is a previous competência; otherwise
    // the answer counts as "no salary folha in the previous month".
    const bool teve = m_c.teveFolhaSalarios && !anterior.isEmpty() && m_c.teveFolhaSalarios(anterior);
    const rescisao::SaldoSalario s = m_folha.AcertarSaldoSalario(teve);
    m_imprimirAviso->setChecked(s.imprimirDataAviso);
}

TFolhaResc::~TFolhaResc() = default;

QString TFolhaResc::PanelCompetencia() const { return m_competencia->text(); }

// Creates the controls from top to bottom and connects them. It runs once, from the constructor,
// and already reads the competência and the tables, so the folha must arrive with its competência
// applied.
void TFolhaResc::montar()
{
    dados::TDM2 &dm2 = *m_c.dm2;
    auto *raiz = new QVBoxLayout(this);
    m_competencia = TopoFolha(raiz, this, QStringLiteral("Rescisão"), m_folha.competencia());

    auto *ident = new QGroupBox(QStringLiteral(" Identificação "), this);
    QGridLayout *g = identificacaoFuncionario(ident, dm2.Func);
    g->addWidget(new QLabel(QStringLiteral("Tipo Rescisão:"), ident), 2, 0);
    m_conjunto = new QLabel(TextoDoCampo(&dm2.Rescisao, cf::Tipo_Rescisao), ident);
    m_conjunto->setObjectName(QStringLiteral("Label2"));
    g->addWidget(m_conjunto, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("Afastamento:"), ident), 2, 2);
    m_dataDemis = new QLabel(dataDe(&dm2.Rescisao, cf::Data_do_Afastamento).toString(QStringLiteral("dd/MM/yyyy")), ident);
    m_dataDemis->setObjectName(QStringLiteral("DataDemis"));
    g->addWidget(m_dataDemis, 2, 3);
    g->addWidget(new QLabel(QStringLiteral("Causa:"), ident), 3, 0);
    // Not bound to the table: the field's cause is turned into text once, the operator may change
    // it here, and Termo prints what is left in the box. The change does not go back to Rescisao.
    m_causa = new QLineEdit(rescisao::TextoDaCausa(TextoDoCampo(&dm2.Rescisao, cf::Causa_Rescisao)), ident);
    m_causa->setObjectName(QStringLiteral("CausaRescisao1"));
    // Also cuts the text already placed in the box, so a cause longer than 50 characters appears,
    // and prints, with its first 50.
    m_causa->setMaxLength(50);
    g->addWidget(m_causa, 3, 1, 1, 3);
    raiz->addWidget(ident);

    auto *meio = new QHBoxLayout;
    m_grid = GradeVerbas(m_folha.moldura().tabelas().Linhas, QStringLiteral("DBGrid1"), this, ColunasVerbas(), this);
    // A linha que a seta para baixo abre na última verba só existe gravada: "Não" à
    // gravação a desfaz, e a grade volta às verbas gravadas.
    m_grid->datasetModel()->dataSource()->setLeaveRules(platform::ui::LeaveRule::AskDropNew, platform::ui::LeaveRule::Ask);
    // The stretch of 1 gives the spare width to the grid; the column of buttons keeps its own
    // size.
    meio->addWidget(m_grid, 1);
    connect(m_grid, &QAbstractItemView::doubleClicked, this, &TFolhaResc::DBGrid1DblClick);

    auto *botoes = new QVBoxLayout;
    // These two callbacks act on the current verba and are the same ones the grid's menu receives
    // below, so button and menu cannot drift apart.
    botoes->addWidget(GrupoVerbaAtual(this, [this] { BitBtn1Click(); }, [this] { BitBtn9Click(); }));
    botoes->addWidget(GrupoDeBotoes(
        this, QStringLiteral(" Lançamentos "),
        {{QStringLiteral("&Excluir"), QStringLiteral("BitBtn7"), {}, [this] { BitBtn7Click(); }},
         {QStringLiteral("&Lançar verbas"), QStringLiteral("BitBtn8"), {}, [this] { BitBtn8Click(); }},
         {QStringLiteral("Recalcular verb&as"), QStringLiteral("BitBtn11"), {}, [this] { BitBtn11Click(); }}}));
    // Radio buttons under the same parent exclude one another, which is why both are children of
    // this box. Termo looks just at m_antigo; with the other one checked the new model is printed.
    auto *modelo = new QGroupBox(QStringLiteral(" Modelo "), this);
    auto *vm = new QVBoxLayout(modelo);
    m_novo = new QRadioButton(QStringLiteral("Modelo novo"), modelo);
    m_novo->setObjectName(QStringLiteral("ModeloNovo"));
    m_novo->setChecked(true);
    m_antigo = new QRadioButton(QStringLiteral("Modelo antigo"), modelo);
    m_antigo->setObjectName(QStringLiteral("ModeloAntigo"));
    vm->addWidget(m_novo);
    vm->addWidget(m_antigo);
    botoes->addWidget(modelo);
    auto *imprResc = BotaoFolha(QStringLiteral("&Imprimir Rescisão"), QStringLiteral("BtBtnImprResc"), this);
    auto *imprGrfc = BotaoFolha(QStringLiteral("Imprimir &GRRF"), QStringLiteral("BtBtnImprGRFC"), this);
    auto *fechar = BotaoFolha(QStringLiteral("Fec&har"), QStringLiteral("BitBtn6"), this);
    botoes->addWidget(imprResc);
    botoes->addWidget(imprGrfc);
    botoes->addStretch();
    botoes->addWidget(fechar);
    meio->addLayout(botoes);
    raiz->addLayout(meio, 1);
    // Born unchecked; the constructor sets it after montar from the result of AcertarSaldoSalario,
    // and Termo reads it again at each printing.
    m_imprimirAviso = new QCheckBox(QStringLiteral("Imprimir data do aviso na rescisão"), this);
    m_imprimirAviso->setObjectName(QStringLiteral("ImprimirDataAviso"));
    raiz->addWidget(m_imprimirAviso);
    raiz->addWidget(new QLabel(TextoDoCampo(&m_c.dm1->Empresas, cf::Razao_Social), this), 0, Qt::AlignHCenter);

    connect(imprResc, &QPushButton::clicked, this, &TFolhaResc::BtBtnImprRescClick);
    connect(imprGrfc, &QPushButton::clicked, this, &TFolhaResc::BtBtnImprGRFCClick);
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);

    ItensMenuVerbas itens;
    itens.recalcular = [this] { BitBtn1Click(); };
    itens.excluir = [this] { BitBtn9Click(); };
    itens.excluirZeradas = [this] { Excluirverbaszeradas1Click(); };
    itens.incluir = [this] { Incluirverbanova1Click(); };
    itens.ui = m_c.ui;
    itens.depoisDaCalculadora = [this](QMenu &menu) {
        // The hook is tested when the item is chosen, not when the menu is built: without it the
        // item still appears and does nothing.
        auto *calendario = menu.addAction(QStringLiteral("Calendário"), this, [this] {
            if (m_c.mostrarCalendario)
                m_c.mostrarCalendario(this);
        });
        calendario->setObjectName(QStringLiteral("Calendrio1"));
        calendario->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F9));
        // An action's shortcut works through the widgets that hold it. Adding it to the window as
        // well makes Ctrl+F9 answer without the menu being open.
        addAction(calendario);
    };
    itens.copiarRastreamento = [this] { CopiarRastreamento(); };
    MenuDaGrade(this, m_grid, itens);
    // O navegador de funcionários do formulário base fica oculto, ligado ao cadastro.
    m_fonteFunc = new platform::ui::DataSource(&m_c.dm2->Func, this);
    m_navFunc = new Navigator(this);
    m_navFunc->setObjectName(QStringLiteral("DBNavigator1"));
    m_navFunc->setDataSource(m_fonteFunc);
    m_navFunc->hide();
    m_navFunc->setEnabled(false);
    // Lets the moldura ask for a verba without knowing the window: the choice opens over this
    // dialog, and a missing hook gives the same empty answer as no choice.
    m_folha.moldura().EscolherVerba = [this]() -> std::optional<movimento::VerbaEscolhida> {
        return m_c.escolherVerba ? m_c.escolherVerba(this) : std::nullopt;
    };
    resize(900, 620);
}

// Common path of the commands below: the action returns a Status and runCommand receives it with
// this window as parent, so the handlers do not treat errors one by one.
void TFolhaResc::rodar(const std::function<Status()> &acao) { platform::ui::runCommand(this, acao); }

// Launching the verbas is the one button command that belongs to the rescission folha itself; the
// neighbours that act on verbas go to its moldura.
void TFolhaResc::BitBtn8Click() { rodar([this] { return m_folha.LancarVerbas(); }); }
void TFolhaResc::BitBtn1Click() { rodar([this] { return m_folha.moldura().RecalcularVerba(); }); }
// Does not go through rodar: it recalculates the whole set of verbas, so it hands
// RecalcularComGradeParada the very table the grid is showing, together with the action.
void TFolhaResc::BitBtn11Click()
{
    RecalcularComGradeParada(this, m_folha.moldura().tabelas().Linhas,
                             [this] { return m_folha.moldura().RecalcularVerbas(); });
}
void TFolhaResc::BitBtn9Click() { rodar([this] { return m_folha.moldura().ExcluirVerbaAtual(); }); }
void TFolhaResc::BitBtn7Click() { rodar([this] { return m_folha.moldura().ExcluirLancamentosFuncionario(); }); }
void TFolhaResc::Excluirverbaszeradas1Click() { rodar([this] { return m_folha.moldura().ExcluirVerbasZeradas(false); }); }
void TFolhaResc::Incluirverbanova1Click() { rodar([this] { return m_folha.moldura().IncluirNovaVerba(true); }); }

void TFolhaResc::DBGrid1DblClick() { InformarVerba(m_folha.moldura(), *m_c.ui); }

// The janelas:: prefix is needed: inside the class the plain name would find this method, which
// takes no arguments, and not the function of the namespace.
void TFolhaResc::CopiarRastreamento() { janelas::CopiarRastreamento(m_folha.moldura(), *m_c.ui); }

// Gathers the data and builds the termo without showing it; BtBtnImprRescClick does the showing.
// The first step that fails ends the method with its error, and no document is made. The questions
// come through the parameter, so the caller decides how they are asked.
platform::Result<rescisao::ImpressaoTermo> TFolhaResc::Termo(rescisao::PerguntasTermo &perguntas)
{
    dados::TDM2 &dm2 = *m_c.dm2;
    // O afastamento e o salário-maternidade da competência da rescisão no cadastro,
    // que o termo e a guia leem.
    if (!m_c.dm1->Afastam.isActive())
        if (Status s = m_c.dm1->Afastam.open(); !s)
            return s.error();
    if (Status s = shell::AtualizarMovimentacaoFuncionario(m_c.dm1->Afastam, dm2.Func, m_folha.competencia(), *m_c.ui);
        !s)
        return s.error();
    // The verbas come from PagR, filtered by the folha's competência and the current employee's
    // code, not from the rows displayed in the grid.
    const auto verbas = rescisao::LerVerbasRescisao(dm2.PagR, m_folha.competencia(),
                                                    TextoDoCampo(&dm2.Func, cf::Codigo_do_funcionario));
    // Must stay after AtualizarMovimentacaoFuncionario: it reads the same Func table that the
    // update above was given, and read earlier it would carry the previous data to the termo.
    rescisao::DadosTermo dados = rescisao::LerDadosTermo(m_c.dm1->Empresas, dm2.Func, dm2.Rescisao, m_c.Tomadores);
    // The check box has the last word, replacing whatever LerDadosTermo put in this member.
    dados.imprimirDataAviso = m_imprimirAviso->isChecked();
    const auto modelo = m_antigo->isChecked() ? rescisao::ModeloTermo::Antigo : rescisao::ModeloTermo::Novo;
    // The cause is the text now in the box, with the operator's changes. Without the hook for
    // today's date, the termo receives an empty string in its place.
    return rescisao::ImprimirTermo(modelo, dados, verbas, m_causa->text(),
                                   m_c.hojePorExtenso ? m_c.hojePorExtenso() : QString(), perguntas, m_c.Resccomp);
}

void TFolhaResc::BtBtnImprRescClick()
{
    rodar([this]() -> Status {
        PerguntasTermoJanela perguntas(this);
        auto r = Termo(perguntas);
        if (!r)
            return r.error();
        // The termo has already been built here. With no viewer the command still ends well, just
        // without showing anything.
        if (m_c.visualizar)
            m_c.visualizar(r->documento, QStringLiteral("Rescisão"), r->nomeImagem);
        return {};
    });
}

void TFolhaResc::BtBtnImprGRFCClick()
{
    rodar([this]() -> Status {
        // The guide's controls are bound to this table, so it is opened before the window is
        // created; if it does not open, the window does not appear.
        Table &grfc = m_c.dm1->GRFC;
        if (!grfc.isActive())
            if (Status s = grfc.open(); !s)
                return s;
        // The window shows what GRFC already holds. Opening it recalculates nothing: that happens
        // when the operator presses Recalcular.
        TFrmGRFC guia(m_c, m_folha.competencia(), this);
        guia.exec();
        return {};
    });
}

// --- TFrmGRFC -----------------------------------------------------------------------

TFrmGRFC::TFrmGRFC(ContextoRescisao &contexto, const QString &competencia, QWidget *parent)
    : QDialog(parent), m_c(contexto), m_competencia(competencia)
{
    setObjectName(QStringLiteral("TFrmGRFC"));
    setWindowTitle(QStringLiteral("Guia de Recolhimento Rescisório do FGTS e da Contribuição Social"));
    auto *raiz = new QVBoxLayout(this);
    raiz->addWidget(TituloFolha(QStringLiteral("G.R.R.F."), this));
    // One source serves the whole form, so the boxes follow the same GRFC row and an edit in any
    // of them belongs to the same record.
    m_fonte = new platform::ui::DataSource(&m_c.dm1->GRFC, this);
    auto *area = new QScrollArea(this);
    auto *painel = new QWidget(area);
    auto *form = new QGridLayout(painel);
    // The order of this list is the order on the screen, two fields to a row. Inserting an item in
    // the middle moves the ones after it, and the numbers in the labels are plain text that does
    // not adjust.
    const std::pair<const char16_t *, QString> campos[] = {
        {u"02- Razão social/nome", cf::RazaoSocial},    {u"03- Cnpj/Cei", cf::CnpjCei},
        {u"04- Pessoa para contato", cf::PessoaContato}, {u"Ddd", cf::DddContato},
        {u"Telefone", cf::TelefoneContato},              {u"05- Endereço", cf::Endereco_SemAcento},
        {u"06- Bairro", cf::Bairro},                     {u"07- Município", cf::Municipio_SemAcento},
        {u"08- UF", cf::UF},                             {u"09- Cep", cf::Cep},
        {u"10- Tomador de serviço (Cnpj/Cei)", cf::TomadorServicoCnpj},
        {u"11- Tomador de serviço (razão social)", cf::TomadorServicoRazaoSocial},
        {u"12- FPAS", cf::FPAS},                         {u"13- Simples", cf::Simples},
        {u"14- CNAE", cf::CNAE},                         {u"15- Nome do trabalhador", cf::NomeFunc},
        {u"16- Nº do Pis/Pasep", cf::Pis},               {u"17- Dt. Admissão", cf::DtAdmissao},
        {u"18- Cat.", cf::Categoria},                    {u"19- Dt. Movimentação", cf::DtMovimentacao},
        {u"Cód.", cf::CodMovimentacao},                  {u"20- Aviso Prévio", cf::AvisoPrevio},
        {u"21- Rec. dissídio/acordo", cf::RecDissidioAcordo}, {u"22- Dt. de nascimento", cf::DtNascimento},
        {u"23- Carteira de trabalho (nº/série)", cf::CarteiraTrabalho}, {u"24- Dt. opção", cf::DtOpcao},
        {u"25- Mês anterior à rescisão", cf::MesAnteriorRescisao}, {u"26- Mês da rescisão", cf::MesRescisao},
        {u"27- Aviso prévio indenizado", cf::AvisoPrevioIndenizado},
        {u"28- Saldo para fins rescisórios", cf::SaldoFinsRescisorios},
        {u"29- Somatório (campos 25 a 28)", cf::Somatorio}, {u"30- Mês anterior à rescisão", cf::RMesAnteriorRescisao},
        {u"31- Mês da rescisão", cf::RMesRescisao},      {u"32- Aviso prévio indenizado", cf::RAvisoPrevioIndenizado},
        {u"33- Multa rescisória", cf::RMultaRescisoria}, {u"34- Total a recolher", cf::RTotalRecolher},
        {u"Local e data", cf::LocalData}};
    int i = 0;
    for (const auto &[rotulo, campo] : campos) {
        // The index gives the cell: row i / 2, label in column 0 or 2 and box in the column after
        // it. For "05- Endereço", i is 5: row 2, label in column 2, box in column 3.
        form->addWidget(new QLabel(QString::fromUtf16(rotulo), painel), i / 2, (i % 2) * 2);
        auto *e = new platform::ui::DbLineEdit(painel);
        e->bind(m_fonte, campo);
        // Item 21 of the list, counted from zero: the box and its caption share row 10, column 3,
        // the cell the box alone would take, so the rest of the grid keeps its place.
        if (campo == cf::AvisoPrevio) {
            // O campo 20 leva o código do aviso; a legenda fica ao lado.
            auto *linha = new QHBoxLayout;
            linha->addWidget(e);
            linha->addWidget(new QLabel(QStringLiteral("1- Trabalhado / 2- Indenizado"), painel), 1);
            form->addLayout(linha, i / 2, (i % 2) * 2 + 1);
        } else {
            form->addWidget(e, i / 2, (i % 2) * 2 + 1);
        }
        ++i;
    }
    // Called after the panel has its layout and fields, as QScrollArea requires for the content to
    // be sized and shown properly.
    area->setWidget(painel);
    area->setWidgetResizable(true);
    raiz->addWidget(area, 1);
    auto *nota = new QLabel(QStringLiteral("É importante verificar se os saldos para fins rescisórios e respectivos\n"
                                           "valores a recolher estão de acordo com a situação ocorrida, em\n"
                                           "especial, os campos 25 e 30: \"Mês anterior à rescisão\""),
                            this);
    nota->setObjectName(QStringLiteral("LabelNota"));
    raiz->addWidget(nota);
    auto *botoes = new QHBoxLayout;
    auto *recalcular = BotaoFolha(QStringLiteral("&Recalcular"), QStringLiteral("BttnRecalcular"), this,
                                 QStringLiteral("Recalcula a GRFC"));
    auto *imprimir = BotaoFolha(QStringLiteral("&Imprimir"), QStringLiteral("BttnImprGRFC"), this,
                               QStringLiteral("Imprime a GRFC"));
    auto *fechar = BotaoFolha(QStringLiteral("&Fechar"), QStringLiteral("BitBtn2"), this);
    botoes->addWidget(recalcular);
    botoes->addWidget(imprimir);
    botoes->addStretch();
    botoes->addWidget(fechar);
    raiz->addLayout(botoes);
    raiz->addWidget(new QLabel(TextoDoCampo(&m_c.dm1->Empresas, cf::Razao_Social), this), 0, Qt::AlignHCenter);
    connect(recalcular, &QPushButton::clicked, this, &TFrmGRFC::BttnRecalcularClick);
    connect(imprimir, &QPushButton::clicked, this, &TFrmGRFC::BttnImprGRFCClick);
    // Closing by accept passes through done, which deals with the edit still open in GRFC.
    connect(fechar, &QPushButton::clicked, this, &QDialog::accept);
    resize(900, 640);
}

TFrmGRFC::~TFrmGRFC() = default;

// Recalculates the guide over the GRFC table itself. The boxes are bound to that table, so the
// handler copies no value to the screen.
void TFrmGRFC::BttnRecalcularClick()
{
    platform::ui::runCommand(this, [this]() -> Status {
        dados::TDM2 &dm2 = *m_c.dm2;
        Table &grfc = m_c.dm1->GRFC;
        // What the operator was typing is saved before the calculation uses the table; if the
        // saving fails, the recalculation does not start.
        if (Status s = GravarSeEmEdicao(&grfc); !s)
            return s;
        // Uses PagaMensal when the context brings one and dm2's Paga otherwise. The casts give
        // both branches the common type Dataset, without which the conditional could not yield a
        // reference to either.
        platform::db::Dataset &paga = m_c.PagaMensal ? static_cast<platform::db::Dataset &>(*m_c.PagaMensal)
                                                     : static_cast<platform::db::Dataset &>(dm2.Paga);
        auto g = rescisao::RecalcularGuia(m_c.dm1->Empresas, dm2.Func, dm2.Rescisao, dm2.PagR, paga, m_competencia,
                                          grfc);
        // Just the error matters here: the calculated guide returned in g is not used, since grfc
        // was passed to the calculation.
        if (!g)
            return g.error();
        return {};
    });
}

// Builds the document from the GRFC table and not from the boxes, so whoever calls it with an edit
// in progress should save first, as BttnImprGRFCClick does.
platform::report::Document TFrmGRFC::Demonstracao()
{
    return rescisao::DocumentoGuia(rescisao::LerGuia(m_c.dm1->GRFC));
}

void TFrmGRFC::BttnImprGRFCClick()
{
    platform::ui::runCommand(this, [this]() -> Status {
        Table &grfc = m_c.dm1->GRFC;
        // Saving comes before Demonstracao so that the document includes what was just typed; a
        // failure here stops both the message and the document.
        if (Status s = GravarSeEmEdicao(&grfc); !s)
            return s;
        // The notice comes before the document and appears even when there is no viewer to show
        // it.
        m_c.ui->informar(rescisao::MensagemDemonstracaoGuia());
        if (m_c.visualizar)
            m_c.visualizar(Demonstracao(), QStringLiteral("G.R.R.F."), QString());
        return {};
    });
}

// In a QDialog, accept, reject and the window's close button all end up here, so this one point
// covers the pending edit of GRFC whichever way the operator leaves.
void TFrmGRFC::done(int resultado)
{
    platform::ui::runCommand(this, [this] { return GravarSeEmEdicao(&m_c.dm1->GRFC); });
    QDialog::done(resultado);
}

// --- TDadosResc ---------------------------------------------------------------------

TDadosResc::TDadosResc(ContextoRescisao contexto, QWidget *parent) : QDialog(parent), m_c(std::move(contexto))
{
    // Tells, by name, which hooks were filled when the window was created. It reads m_c because
    // contexto has already been moved into it. A hook added to the context needs its entry here
    // too. Most are tested before use, but criarFolha must be filled for the Verbas button to
    // work.
    platform::ui::declareHooks(this, {{"criarFolha", bool(m_c.criarFolha)},
                                      {"teveFolhaSalarios", bool(m_c.teveFolhaSalarios)},
                                      {"escolherConjunto", bool(m_c.escolherConjunto)},
                                      {"escolherVerba", bool(m_c.escolherVerba)},
                                      {"mostrarAfastamentos", bool(m_c.mostrarAfastamentos)},
                                      {"validarCompetencia", bool(m_c.validarCompetencia)},
                                      {"competenciaMudou", bool(m_c.competenciaMudou)},
                                      {"visualizar", bool(m_c.visualizar)},
                                      {"mostrarCalendario", bool(m_c.mostrarCalendario)},
                                      {"hojePorExtenso", bool(m_c.hojePorExtenso)}});
    setObjectName(QStringLiteral("TDadosResc"));
    setWindowTitle(QStringLiteral("Rescisão"));
    dados::TDM2 &dm2 = *m_c.dm2;
    auto *raiz = new QVBoxLayout(this);
    raiz->addWidget(TituloFolha(QStringLiteral("Rescisão"), this));

    auto *ident = new QGroupBox(QStringLiteral(" Identificação "), this);
    identificacaoFuncionario(ident, dm2.Func);
    raiz->addWidget(ident);

    auto *consulta = new QGroupBox(QStringLiteral(" Consulta / Atualização "), this);
    auto *vc = new QVBoxLayout(consulta);
    // The navigator and the bound boxes share this source, so moving, editing or saving in one is
    // seen by the others. The cause is the exception: its combo is kept in step by hand further
    // down.
    m_fonte = new platform::ui::DataSource(&dm2.Rescisao, this);
    // A exclusão de uma rescisão pergunta uma vez: a pergunta é a da tabela.
    m_fonte->setAsksBeforeDelete(false);
    m_nav = new Navigator(consulta);
    m_nav->setObjectName(QStringLiteral("DBNavigator1"));
    m_nav->setDataSource(m_fonte);
    vc->addWidget(m_nav);
    raiz->addWidget(consulta);

    auto *form = new QGridLayout;
    int linha = 0;
    // Adds one bound field in the next row and returns the control, so those that need signals or
    // extra settings can be kept in a variable. The object name matters too: conferirAfastamento
    // looks for "DBAfast" by it.
    const auto campo = [&](const QString &rotulo, platform::ui::DbLineEdit *e, const QString &nomeCampo,
                           const QString &nome) {
        e->setObjectName(nome);
        e->bind(m_fonte, nomeCampo);
        form->addWidget(new QLabel(rotulo, this), linha, 0);
        form->addWidget(e, linha++, 1);
        return e;
    };
    auto *aviso = campo(QStringLiteral("Data do Aviso"), new platform::ui::DbDateEdit(this), cf::Data_do_Aviso_Previo,
                        QStringLiteral("DBAviso"));
    auto *afast = campo(QStringLiteral("Data do Afastamento"), new platform::ui::DbDateEdit(this),
                        cf::Data_do_Afastamento, QStringLiteral("DBAfast"));
    // O ano pode vir com dois dígitos ("dd/mm/aa").
    for (auto *data : {aviso, afast})
        static_cast<platform::ui::DbDateEdit *>(data)->setShortYearPivot(shell::kPivoAnoCurto);
    // As barras da data entram sozinhas enquanto se digita.
    for (platform::ui::DbLineEdit *data : {aviso, afast})
        data->setTypingAid([](const QString &t, int c) {
            // Receives the text and the cursor position and returns both, since inserting a bar
            // also moves the cursor.
            const comum::TextoDigitado r = comum::FacilitaDigitacaoCampoData({t, c});
            return std::make_pair(r.texto, static_cast<int>(r.cursor));
        });
    auto *comp = campo(QStringLiteral("Competência"), new platform::ui::DbLineEdit(this), cf::Competencia_SemAcento,
                       QStringLiteral("DBComp"));
    campo(QStringLiteral("Maior Remuneração - R$"), new platform::ui::DbCurrencyEdit(this), cf::Maior_Remuneracao,
          QStringLiteral("DBMaiorRem"));
    auto *tipo = campo(QStringLiteral("Tipo Rescisão"), new platform::ui::DbLineEdit(this), cf::Tipo_Rescisao,
                       QStringLiteral("DBTipoResc"));
    auto *pesquisa = BotaoFolha(QStringLiteral("..."), QStringLiteral("PesqPadrVerb"), this,
                               QStringLiteral("Tipos de rescisão"));
    // Botão de atalho: o Tab passa do tipo direto para a causa (a pesquisa pelo teclado é
    // a do menu do campo).
    pesquisa->setFocusPolicy(Qt::NoFocus);
    // The helper has already advanced linha, so linha - 1 is the row of Tipo Rescisão; the button
    // goes in the third column, beside its box.
    form->addWidget(pesquisa, linha - 1, 2);
    form->addWidget(new QLabel(QStringLiteral("Causa Rescisão"), this), linha, 0);
    // Not a bound control: mostrarCausa brings the field to the combo and gravarCausa takes it
    // back. Being editable, it accepts text that is not in the list.
    m_causa = new QComboBox(this);
    m_causa->setObjectName(QStringLiteral("DBCausaResc"));
    m_causa->setEditable(true);
    for (const rescisao::CausaRescisao &c : rescisao::CausasRescisao())
        m_causa->addItem(QString::fromUtf16(c.itemLista));
    form->addWidget(m_causa, linha++, 1);
    campo(QStringLiteral("Código Saque"), new platform::ui::DbLineEdit(this), cf::Codigo_Saque,
          QStringLiteral("DBCodSaque"));
    auto *saldoMulta = campo(QStringLiteral("Saldo p/ Multa de 40% - R$"), new platform::ui::DbCurrencyEdit(this),
                             cf::Saldo_40_Multa_FGTS, QStringLiteral("DBSaldoMulta"));
    // Qual verba usa o saldo: as multas sobre o depósito do mês (81 e 82) não o usam.
    saldoMulta->setToolTip(QStringLiteral("Saldo da conta do FGTS sobre o qual as verbas das rotinas 79 e 80 "
                                          "calculam a multa. As rotinas 81 e 82 calculam a multa sobre o FGTS do "
                                          "mês da rescisão."));
    campo(QStringLiteral("Faltas p/ Férias Vencidas"), new platform::ui::DbLineEdit(this), cf::Faltas_p_Ferias_Vencidas,
          QStringLiteral("DBFaltasVenc"));
    campo(QStringLiteral("Faltas p/ Férias Proporc."), new platform::ui::DbLineEdit(this), cf::Faltas_p_Ferias_Proporc,
          QStringLiteral("DBFaltasProp"));
    campo(QStringLiteral("Observações - Controle Interno (não imprime na rescisão)"), new platform::ui::DbLineEdit(this),
          cf::Obsv, QStringLiteral("DBObsv"));
    raiz->addLayout(form);

    auto *botoes = new QHBoxLayout;
    auto *verbas = BotaoFolha(QStringLiteral("&Verbas"), QStringLiteral("BitBtn1"), this);
    auto *afastamentos = BotaoFolha(QStringLiteral("&Afastamentos"), QStringLiteral("BttnAfastamentos"), this);
    auto *fechar = BotaoFolha(QStringLiteral("&Fechar"), QStringLiteral("BitBtn2"), this);
    botoes->addWidget(verbas);
    botoes->addWidget(afastamentos);
    botoes->addStretch();
    botoes->addWidget(fechar);
    raiz->addLayout(botoes);

    // A causa: o item da lista cortado na largura do campo.
    const auto mostrarCausa = [this] {
        // A cause found in the list appears as the whole item; one that is not found appears
        // exactly as it is in the field, so an unknown code stays visible instead of turning
        // blank.
        const QString atual = TextoDoCampo(&m_c.dm2->Rescisao, cf::Causa_Rescisao);
        const rescisao::CausaRescisao *c = rescisao::CausaDoCampo(atual);
        m_causa->setEditText(c ? QString::fromUtf16(c->itemLista) : atual);
    };
    mostrarCausa();
    // Refreshes the combo when the table changes, except for changes of the Record kind. The
    // function registered captures this window, so the returned number is kept for the destructor
    // to remove it.
    m_ouvinte = m_c.dm2->Rescisao.addListener([mostrarCausa](platform::db::DatasetChange mudanca, int) {
        if (mudanca != platform::db::DatasetChange::Record)
            mostrarCausa();
    });
    // Takes the combo's text to the field. Both signals below call it, for a choice from the list
    // and for typed text, so it must bear being called twice for the same change.
    const auto gravarCausa = [this] {
        platform::ui::runCommand(this, [this]() -> Status {
            Table &r = m_c.dm2->Rescisao;
            // With the table closed, or empty and with no new row being edited, there is no record
            // to receive the cause.
            if (!r.isActive() || (r.isEmpty() && !r.isEditing()))
                return {};
            // The field receives the first three characters: text typed as "abcdef" is kept as
            // "abc", and mostrarCausa then looks for the item that matches it.
            const QString texto = m_causa->currentText().left(3);
            // Leaving the combo without changing anything must not put the record in edit. It is
            // also what makes the second signal harmless: it finds the value already there.
            if (r.field(cf::Causa_Rescisao).asString() == texto)
                return {};
            if (!r.isEditing())
                if (Status s = r.edit(); !s)
                    return s;
            // Changes the record in edit without saving it; the saving is left to the navigator or
            // to one of the later steps, such as done.
            r.field(cf::Causa_Rescisao).setAsString(texto);
            return {};
        });
    };
    connect(m_causa, &QComboBox::activated, this, gravarCausa);
    connect(m_causa->lineEdit(), &QLineEdit::editingFinished, this, gravarCausa);
    // Depois que o campo grava a data digitada (a saída do controle vem antes).
    connect(afast, &QLineEdit::editingFinished, this, [this] { QTimer::singleShot(0, this, &TDadosResc::DBAfastExit); });
    // Validates the competência when the operator finishes typing it. A refused one gets the focus
    // back and is not announced through competenciaMudou.
    connect(comp, &QLineEdit::editingFinished, this, [this, comp] {
        const QString texto = comp->text().trimmed();
        // An empty box is accepted as it is. Without the validator the method also ends here, so
        // competenciaMudou is not called either, even if it is filled.
        if (texto.isEmpty() || !m_c.validarCompetencia)
            return;
        if (!m_c.validarCompetencia(texto)) {
            comp->setFocus();
            return;
        }
        if (m_c.competenciaMudou)
            m_c.competenciaMudou(texto);
    });
    connect(pesquisa, &QPushButton::clicked, this, &TDadosResc::PesqPadrVerbClick);
    auto *menuTipo = new QMenu(tipo);
    menuTipo->addAction(QStringLiteral("&Pesquisar no campo"), this, &TDadosResc::PesqPadrVerbClick);
    // With this policy the box emits a signal in place of opening its standard edit menu, and the
    // search menu appears instead.
    tipo->setContextMenuPolicy(Qt::CustomContextMenu);
    // The point arrives in the box's own coordinates, while popup expects screen coordinates;
    // hence the conversion.
    connect(tipo, &QWidget::customContextMenuRequested, this,
            [tipo, menuTipo](const QPoint &p) { menuTipo->popup(tipo->mapToGlobal(p)); });
    connect(verbas, &QPushButton::clicked, this, &TDadosResc::BitBtn1Click);
    connect(afastamentos, &QPushButton::clicked, this, [this] {
        if (m_c.mostrarAfastamentos)
            m_c.mostrarAfastamentos(this);
    });
    connect(fechar, &QPushButton::clicked, this, &QDialog::accept);
    resize(640, 560);
}

TDadosResc::~TDadosResc()
{
    // A negative number means nothing was registered. Leaving the listener in the table would make
    // a later change call mostrarCausa on a window already destroyed.
    if (m_ouvinte >= 0)
        m_c.dm2->Rescisao.removeListener(m_ouvinte);
}

// Used on leaving the date and again before the verbas are prepared. RecusaDemissao answers with
// the text of the refusal, or with an empty text when the dates can stand. A missing date reaches
// it as an invalid QDate.
Status TDadosResc::conferirAfastamento()
{
    // Um afastamento antes da admissão não é gravado como demissão.
    const QString recusa = funcionarios::RecusaDemissao(dataDe(&m_c.dm2->Func, cf::Data_de_admissao),
                                                        dataDe(&m_c.dm2->Rescisao, cf::Data_do_Afastamento));
    if (recusa.isEmpty())
        return {};
    m_c.ui->mensagem(recusa);
    // The control is found by the object name given in the constructor; if that name changes, the
    // refusal still holds but the focus no longer returns to the date.
    if (auto *afast = findChild<QWidget *>(QStringLiteral("DBAfast")))
        afast->setFocus();
    // The operator has already read the reason, so the command is stopped with an abort that
    // carries no second message.
    return platform::ui::silentAbort();
}

// The order counts: a refused date ends the command before the highest pay and the competência are
// proposed from it, leaving both as they were.
void TDadosResc::DBAfastExit()
{
    platform::ui::runCommand(this, [this]() -> Status {
        if (Status s = conferirAfastamento(); !s)
            return s;
        m_c.dm2->ProporMaiorRemuneracaoPeloAfastamento();
        return rescisao::CompetenciaPeloAfastamento(m_c.dm2->Rescisao);
    });
}

void TDadosResc::PesqPadrVerbClick()
{
    platform::ui::runCommand(this, [this]() -> Status {
        // A missing hook and a choice abandoned by the operator give the same empty value, and the
        // command ends quietly with the record untouched.
        const auto codigo = m_c.escolherConjunto ? m_c.escolherConjunto(this) : std::nullopt;
        if (!codigo)
            return platform::ui::silentAbort();
        Table &r = m_c.dm2->Rescisao;
        // The field can only be written with a row in edit. With no rescission yet, a new row is
        // started; with one on screen, it is edited; if an edit is already open, it goes on with
        // what was typed.
        if (!r.isEditing())
            if (Status s = r.isEmpty() ? r.append() : r.edit(); !s)
                return s;
        r.field(cf::Tipo_Rescisao).setAsString(*codigo);
        return {};
    });
}

// Goes from the rescission's data to its verbas: checks the date, prepares the verbas and records
// the dismissal, creates the folha, applies the competência and opens the window over it. An error
// at any step returns before the next, so the window opens only with the folha ready.
void TDadosResc::BitBtn1Click()
{
    platform::ui::runCommand(this, [this]() -> Status {
        dados::TDM2 &dm2 = *m_c.dm2;
        // Takes to the record what is still only in the boxes. It precedes the check because
        // conferirAfastamento reads the date from the table, and would otherwise judge the
        // previous one.
        if (Status s = m_fonte->updateRecord(); !s)
            return s;
        if (Status s = conferirAfastamento(); !s)
            return s;
        rescisao::TabelasDadosRescisao t{&dm2.Rescisao, &dm2.Func, &m_c.dm1->Afastam, &dm2.PagR, &dm2.Fech};
        // O funcionário demitido sai gravado: a folha fecha sem perguntar por ele.
        auto competencia = rescisao::PrepararVerbasEGravarDemissao(t, *m_c.ui);
        if (!competencia)
            return competencia.error();
        // Starts with this dialog as parent because the folha window does not exist yet. Declared
        // before folha and janela, it is destroyed after both, so it outlasts those who may use it
        // to ask.
        PerguntaRescisao pergunta(this);
        std::unique_ptr<rescisao::FolhaRescisao> folha = m_c.criarFolha(pergunta);
        // Comes before the window is created: the constructor of TFolhaResc already uses the
        // folha's competência for the heading and for the previous month.
        if (Status s = folha->AplicarCompetencia(*competencia); !s)
            return s;
        TFolhaResc janela(m_c, *folha, this);
        // From here on the questions open over the folha window, which is the modal one, and not
        // behind it.
        pergunta.setDono(&janela);
        // Points to an object on the stack, so it holds an address just while exec runs and goes
        // back to null before the window is destroyed.
        m_folhaAberta = &janela;
        janela.exec();
        m_folhaAberta = nullptr;
        return {};
    });
}

// Leaving by Fechar, Esc or the window's close button passes through here, so an edit still open
// in Rescisao is sent to be saved before the dialog closes.
void TDadosResc::done(int resultado)
{
    platform::ui::runCommand(this, [this] { return GravarSeEmEdicao(&m_c.dm2->Rescisao); });
    QDialog::done(resultado);
}

} // namespace folha::janelas
