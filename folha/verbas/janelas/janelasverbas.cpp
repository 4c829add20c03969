// As janelas das verbas.
#include "folha/verbas/janelas/janelasverbas.h"

#include "common/regras/facilitadigitacao.h"
#include "common/tabelas/camposfolha.h"
#include "folha/dados/tdm2.h"
#include "folha/verbas/padronizacao.h"
#include "folha/verbas/regrasverbas.h"
#include "folha/verbas/rotinascalculo.h"
#include "platform/db/field.h"
#include "platform/db/table.h"
#include "platform/errors/logfailure.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/fieldcontrols.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/servicehooks.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace folha::janelas {

namespace campos = folha::campos;
using platform::Status;
using platform::db::DatasetState;
using platform::ui::DbCheckBox;
using platform::ui::DbComboBox;
using platform::ui::DbDateEdit;
using platform::ui::DbCurrencyEdit;
using platform::ui::DbGrid;
using platform::ui::DbLineEdit;

namespace {

/// As tabelas de base do cálculo ("Código da Tabela").
const QStringList &linhasTabelaBase()
{
    // Built once, on the first call, and shared afterwards. The first three characters of each row
    // are the code kept in Codigo_da_Tabela: escolherTabela writes them and mostrarLinha uses them
    // to find the row again. A row added here must therefore start with its own three-digit code.
    static const QStringList linhas = {
        QStringLiteral("001  -  Cálculo sobre reservatório"),
        QStringLiteral("002  -  Cálculo sobre tabela de INSS"),
        QStringLiteral("003  -  Cálculo sobre tabela de IRRF"),
        QStringLiteral("004  -  Cálculo sobre tabela de Salário Família"),
        QStringLiteral("005  -  Cálculo sobre tabela de Salário Mínimo"),
        QStringLiteral("006  -  Cálculo sobre remunerações"),
        QStringLiteral("007  -  Cálculo sobre Maior Remuneração (Rescisão)"),
        QStringLiteral("008  -  Cálculo sobre Total de Proventos"),
        QStringLiteral("009  -  Cálculo sobre Total de Descontos"),
        QStringLiteral("010  -  Cálculo s/ Total de Proventos - Sal. Família")};
    return linhas;
}

// An open dataset is left alone, so a window opened over another does not reopen the table they
// share. When the opening fails, the failure is shown and the constructor that called goes on, so
// code that runs later still has to test isActive().
void abrirSeFechado(platform::db::Dataset &ds, QWidget *janela)
{
    if (!ds.isActive())
        MostrarFalha(janela, ds.open());
}

/// Um "." digitado vira "," no fim do texto.
void pontoViraVirgula(QLineEdit *edit)
{
    // textEdited comes from the user's typing and not from setText, so the correction made below
    // does not call this handler again.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString &texto) {
        if (!texto.contains(u'.'))
            return;
        // Points are removed and one comma goes at the end, so "12." becomes "12,". The cursor is
        // then put after the comma, and a 5 typed next gives "12,5".
        QString t = texto;
        t.remove(u'.');
        edit->setText(t + u',');
        edit->setCursorPosition(edit->text().size());
    });
}

// Gives an empty text when the dataset is closed or has no rows, so callers can read a field
// without testing first. An empty result therefore means either "no row" or "blank field".
QString textoCampo(platform::db::Dataset &ds, const QString &campo)
{
    return ds.isActive() && !ds.isEmpty() ? ds.field(campo).asString() : QString();
}

} // namespace

// ---------------------------------------------------------------- pesquisa de verba

TPesquisaVerba::TPesquisaVerba(dados::TDM2 &dm2, QWidget *parent) : LookupDialog(parent), m_dm2(dm2)
{
    setWindowTitle(QStringLiteral("Vorn - Seleção de Verba"));
    // The search runs over dm2.Verbas itself, not over a copy. The record left current there is
    // the choice: incluir and alterar in the standardization window pass nothing else on after the
    // dialog is accepted.
    abrirSeFechado(dm2.Verbas, this);
    auto *layout = new QVBoxLayout(this);
    auto *busca = new QGridLayout;
    m_descricao = new QLineEdit(this);
    m_codigo = new QLineEdit(this);
    busca->addWidget(new QLabel(QStringLiteral("Descrição"), this), 0, 0);
    busca->addWidget(new QLabel(QStringLiteral("Cód. Verba"), this), 0, 1);
    busca->addWidget(m_descricao, 1, 0);
    busca->addWidget(m_codigo, 1, 1);
    layout->addLayout(busca);
    m_andamento = new QProgressBar(this);
    m_andamento->setRange(0, 100);
    m_andamento->setValue(0);
    layout->addWidget(m_andamento);
    setDataset(dm2.Verbas, {{campos::Codigo_SemAcento, QStringLiteral("Cód.")}, {campos::Descricao, {}}}, false);
    grid()->setSelectionBehavior(QAbstractItemView::SelectRows);
    layout->addWidget(grid(), 1);
    layout->addWidget(new QLabel(QStringLiteral("Home= primeiro registro      PgUp= registro anterior      PgDn= "
                                                "próximo registro      End= último registro"),
                                 this));
    createButtons(QStringLiteral("OK"), QStringLiteral("Cancelar"));
    layout->addLayout(buttonRow());
    chooseOnDoubleClick();
    addRecordKeys(grid());
    // Each box searches by its own field over the same dataset, so the box changed last decides
    // where the grid stands.
    connect(m_descricao, &QLineEdit::textChanged, this, [this](const QString &t) { localizar(campos::Descricao, t); });
    connect(m_codigo, &QLineEdit::textChanged, this,
            [this](const QString &t) { localizar(campos::Codigo_SemAcento, t); });
    m_descricao->setFocus();
    resize(560, 480);
}

void TPesquisaVerba::localizar(const QString &campo, const QString &texto)
{
    // The steps of the bar are fixed numbers and do not measure the search; it goes back to 0 at
    // the end so that the next key starts it again.
    for (int p : {30, 50, 60, 70})
        m_andamento->setValue(p);
    // With an empty box no search is made and the current record stays where it was, so clearing
    // the text does not move the list.
    if (!texto.isEmpty()) {
        platform::db::LocateOptions opcoes;
        opcoes.caseInsensitive = true;
        opcoes.partialKey = true;
        // The search runs at each change of the text, so a failure goes to the log and counts as
        // "not found" instead of stopping the typing with a message. The result is not used: the
        // effect wanted is the move of the current record.
        platform::valueOrLogged(m_dm2.Verbas.locate(campo, {texto}, opcoes), false, u"Seleção de verba: localizar");
    }
    m_andamento->setValue(100);
    m_andamento->setValue(0);
}

// ---------------------------------------------------------------- cadastro de verbas

TCadastraVerbas::TCadastraVerbas(ContextoVerbas contexto, QWidget *parent)
    : TModelFormFolha(QStringLiteral("Verbas"), parent), m_ctx(std::move(contexto)), m_fonte(&m_ctx.dm2->Verbas)
{
    // Tells which optional functions of the context were filled in. The window works without them:
    // with no "agora" the report takes the system clock, and with no "mostrarRelatorio" the report
    // is built but not run or shown.
    platform::ui::declareHooks(this, {{"mostrarRelatorio", bool(m_ctx.mostrarRelatorio)},
                                      {"agora", bool(m_ctx.agora)}});
    // From here on the context is read through m_ctx, since the parameter was moved into it.
    // m_fonte is also built from m_ctx, and members are initialized in the order of their
    // declaration, so m_ctx has to be declared before m_fonte in the class.
    dados::TDM2 &dm2 = *m_ctx.dm2;
    abrirSeFechado(dm2.Verbas, this);
    setDataSource(&m_fonte);
    m_checks = new platform::ui::ExitChecks(this);
    // The cancel button and the navigator are left out of the exit checks. Without this, a code or
    // a percentage that does not pass could hold the user in the field when all he wants is to
    // give up the change.
    m_checks->addSkipTarget(botaoCancelar());
    m_checks->addSkipTarget(navegador());

    auto *pagina = new QWidget(this);
    auto *grade = new QGridLayout(pagina);
    corpo()->addWidget(pagina, 1);

    // Identificação.
    auto *ident = new QGroupBox(QStringLiteral(" Identificação "), pagina);
    auto *fi = new QGridLayout(ident);
    m_codigo = new DbLineEdit(ident);
    m_codigo->bind(&m_fonte, campos::Codigo_SemAcento);
    m_descricao = new DbLineEdit(ident);
    m_descricao->bind(&m_fonte, campos::Descricao);
    auto *pesquisar = new QPushButton(QStringLiteral("..."), ident);
    pesquisar->setToolTip(QStringLiteral("Pesquisar verbas"));
    // In each pair the caption comes first and the value of the field second: "Provento" goes with
    // "P" and "Desconto" with "D".
    auto *tipo = new platform::ui::DbRadioGroup(
        QStringLiteral(" Tipo "), {{QStringLiteral("Provento"), QStringLiteral("P")}, {QStringLiteral("Desconto"), QStringLiteral("D")}},
        ident);
    tipo->setObjectName(QStringLiteral("RadioGroupTipo"));
    tipo->bind(&m_fonte, campos::Provento_Desconto);
    auto *naoExcluir = new DbCheckBox(QStringLiteral("Esta verba não pode ser excluída"), ident);
    naoExcluir->bind(&m_fonte, campos::Nao_pode_ser_excluida);
    auto *confirmarAntes = new DbCheckBox(QStringLiteral("Confirmar antes de calcular"), ident);
    confirmarAntes->bind(&m_fonte, campos::Verba_padrao);
    fi->addWidget(new QLabel(QStringLiteral("Código"), ident), 0, 0);
    fi->addWidget(m_codigo, 0, 1);
    fi->addWidget(new QLabel(QStringLiteral("Descrição"), ident), 0, 2);
    fi->addWidget(m_descricao, 0, 3);
    fi->addWidget(pesquisar, 0, 4);
    fi->addWidget(tipo, 1, 0, 1, 3);
    fi->addWidget(naoExcluir, 2, 0, 1, 3);
    fi->addWidget(confirmarAntes, 2, 3, 1, 2);
    // Os perfis de configuração ainda não se aplicam: o botão fica escondido.
    m_autoConfiguracao = new QPushButton(QStringLiteral("Auto-Configuração"), ident);
    m_autoConfiguracao->setObjectName(QStringLiteral("BttnAutoConfiguracao"));
    m_autoConfiguracao->setVisible(false);
    fi->addWidget(m_autoConfiguracao, 1, 3, 1, 2);
    grade->addWidget(ident, 0, 0, 1, 2);

    // Forma de cálculo.
    auto *forma = new QGroupBox(QStringLiteral(" Forma de cálculo "), pagina);
    auto *ff = new QFormLayout(forma);
    // This list and m_tabela are plain combo boxes, not bound to the source, because the field
    // keeps only a code while the row also shows its description. mostrarLinha brings the field to
    // the list, and escolherRotina and escolherTabela take the choice back to the field.
    m_rotina = new QComboBox(forma);
    // The rows must come in the same order as verbas::RotinasCalculoMensal(), because mostrarLinha
    // finds the position in that list and uses it as the row number here.
    m_rotina->addItems(verbas::LinhasRotinas());
    m_percentual = new DbLineEdit(forma);
    m_percentual->bind(&m_fonte, campos::Percentual_Informacoes);
    pontoViraVirgula(m_percentual);
    m_tabela = new QComboBox(forma);
    m_tabela->addItems(linhasTabelaBase());
    auto *dsr = new DbCheckBox(QStringLiteral("Calcula D.S.R."), forma);
    dsr->bind(&m_fonte, campos::Calcula_DSR);
    auto *reserv = new DbComboBox(forma);
    // Two digits with a leading zero: the loop gives "00", "01" and so on up to "10", eleven
    // entries in all.
    for (int i = 0; i <= 10; ++i)
        reserv->addItem(QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')));
    reserv->bind(&m_fonte, campos::Incidir_s_reservatorio);
    // Kept, together with its label, so that mostrarLinha can hide both when the verba is not
    // calculated over a reservoir.
    m_reservatorio = reserv;
    auto *valorFixo = new DbCurrencyEdit(forma);
    valorFixo->bind(&m_fonte, campos::ValorFixo);
    valorFixo->setToolTip(QStringLiteral("Rotina de Cálculo Mensal tem que ser igual a 0A"));
    pontoViraVirgula(valorFixo);
    ff->addRow(QStringLiteral("Rotina de cálculo mensal"), m_rotina);
    ff->addRow(QStringLiteral("Percentual %"), m_percentual);
    ff->addRow(QStringLiteral("Código da Tabela"), m_tabela);
    ff->addRow(QString(), dsr);
    m_rotuloReservatorio = new QLabel(QStringLiteral("Calcular esta verba s/ qual reservatório ?"), forma);
    ff->addRow(m_rotuloReservatorio, reserv);
    ff->addRow(QStringLiteral("Valor Fixo"), valorFixo);
    grade->addWidget(forma, 1, 0);

    // Bases e reservatórios.
    auto *bases = new QGroupBox(QStringLiteral(" Acumular esta verba em quais bases e reservatórios? "), pagina);
    auto *fb = new QGridLayout(bases);
    // The position in this array decides which field each box is bound to: entry i goes with the
    // box numbered i + 1, so the order must not change.
    const common::tabelas::NomeCampo reservatorios[] = {
        campos::Reservatorio_01, campos::Reservatorio_02, campos::Reservatorio_03, campos::Reservatorio_04,
        campos::Reservatorio_05, campos::Reservatorio_06, campos::Reservatorio_07, campos::Reservatorio_08,
        campos::Reservatorio_09, campos::Reservatorio_10};
    for (int i = 0; i < 10; ++i) {
        auto *c = new DbCheckBox(QStringLiteral("Reservatório %1").arg(i + 1, 2, 10, QLatin1Char('0')), bases);
        c->bind(&m_fonte, reservatorios[i]);
        // Five boxes to a column: i = 7, "Reservatório 08", falls in row 2 of column 1. Column 2
        // is left for the bases below.
        fb->addWidget(c, i % 5, i / 5);
    }
    const std::pair<const char16_t *, common::tabelas::NomeCampo> baseCampos[] = {
        {u"RAIS", campos::Base_para_RAIS}, {u"INSS", campos::Base_para_INSS}, {u"IRRF", campos::Base_para_IRRF},
        {u"FGTS", campos::Base_para_FGTS}, {u"Salário Família", campos::Base_para_Salario_Familia},
        {u"13º Salário", campos::Base_para_13o_Salario}};
    int linha = 0;
    for (const auto &[rotulo, campo] : baseCampos) {
        auto *c = new DbCheckBox(QString::fromUtf16(rotulo), bases);
        c->bind(&m_fonte, campo);
        // The six bases take rows 0 to 5 of the third column, which is why the button below goes
        // in row 6, across the three columns. One more base here would need that row.
        fb->addWidget(c, linha++, 2);
    }
    auto *comoUsarBotao = new QPushButton(QStringLiteral("Como usar?"), bases);
    fb->addWidget(comoUsarBotao, 6, 0, 1, 3);
    grade->addWidget(bases, 1, 1);

    // Meses.
    auto *meses = new QGroupBox(QStringLiteral(" Usar em quais meses ? "), pagina);
    auto *fm = new QGridLayout(meses);
    // Fields and names are two arrays read with the same index, so both must keep the order of the
    // months and have twelve entries.
    const common::tabelas::NomeCampo camposMeses[] = {campos::C01, campos::C02, campos::C03, campos::C04,
                                                      campos::C05, campos::C06, campos::C07, campos::C08,
                                                      campos::C09, campos::C10, campos::C11, campos::C12};
    const char16_t *nomes[] = {u"Janeiro", u"Fevereiro", u"Março",    u"Abril",   u"Maio",     u"Junho",
                               u"Julho",   u"Agosto",    u"Setembro", u"Outubro", u"Novembro", u"Dezembro"};
    for (int i = 0; i < 12; ++i) {
        auto *c = new DbCheckBox(QString::fromUtf16(nomes[i]), meses);
        c->bind(&m_fonte, camposMeses[i]);
        // Six months to a row: January to June in the first, July to December in the second.
        // September, i = 8, falls in row 1, column 2.
        fm->addWidget(c, i / 6, i % 6);
    }
    grade->addWidget(meses, 2, 0, 1, 2);

    auto *converterAtual = menuRegistro()->addAction(QStringLiteral("Converte Caracteres (Registro Atual)"));
    // EscolherConversao gives back an empty optional when no conversion was chosen, and then
    // nothing is changed. The last argument of ConverterCampo is what separates this action, on
    // the current record, from the next one, on all of them.
    connect(converterAtual, &QAction::triggered, this, [this] {
        if (const auto opcao = EscolherConversao(this))
            MostrarFalha(this, verbas::ConverterCampo(m_ctx.dm2->Verbas, campos::Descricao, *opcao, false));
    });
    auto *converterTodos = menuRegistro()->addAction(QStringLiteral("Converte Caracteres (Todos Registros)"));
    connect(converterTodos, &QAction::triggered, this, [this] {
        if (const auto opcao = EscolherConversao(this))
            MostrarFalha(this, verbas::ConverterCampo(m_ctx.dm2->Verbas, campos::Descricao, *opcao, true));
    });
    auto *imprimir = menuRegistro()->addAction(QStringLiteral("Imprimir Relação de Verbas"));
    connect(imprimir, &QAction::triggered, this, [this] { imprimirRelacao(); });
    connect(comoUsarBotao, &QPushButton::clicked, this, [this] { comoUsar(); });
    connect(m_autoConfiguracao, &QPushButton::clicked, this, [this] {
        platform::db::Dataset &ds = m_ctx.dm2->Verbas;
        // The window receives texts read at this moment and not the dataset, so it has no way to
        // change the verba through them. textoCampo makes the call valid even with the table
        // closed or empty.
        TFrmAutoConfiguracaoVerba janela(textoCampo(ds, campos::Codigo_SemAcento), textoCampo(ds, campos::Descricao),
                                         textoCampo(ds, campos::Rotina_mensal), this);
        janela.exec();
    });
    connect(pesquisar, &QPushButton::clicked, this, [this] {
        TPesquisaVerba pesquisa(*m_ctx.dm2, this);
        // The result of exec() is not needed: the search moves the current record of the same
        // Verbas this window shows, and the screen follows through the source.
        pesquisa.exec();
    });
    // activated comes only from a choice made by the user. With currentIndexChanged, the
    // setCurrentIndex calls in mostrarLinha would also get here, and just moving through the
    // records would put them in edit mode.
    connect(m_rotina, qOverload<int>(&QComboBox::activated), this, [this](int i) { escolherRotina(i); });
    connect(m_tabela, qOverload<int>(&QComboBox::activated), this, [this](int i) { escolherTabela(i); });
    // The bound controls follow the source by themselves. What is not bound (the two lists, the
    // reservoir and the look of the code box) needs this call at each change of row or state.
    connect(&m_fonte, &platform::ui::DataSource::changed, this, [this](int, int) { mostrarLinha(); });

    m_checks->attach(m_codigo, [this](platform::ui::FieldExit &) { return conferirCodigo(); });
    m_checks->attach(m_percentual, [this](platform::ui::FieldExit &) -> Status {
        platform::db::Dataset &ds = m_ctx.dm2->Verbas;
        // Outside an edit there is nothing new to check, and without the function from the context
        // there is nothing to check it with; in both cases the exit is accepted.
        if (!ds.isEditing() || !m_ctx.PercVerdadeiro)
            return {};
        // The text typed is still in the control, so it must go to the field before the field is
        // read. Without this step the check would look at the previous value.
        if (Status s = m_fonte.updateRecord(); !s)
            return s;
        return m_ctx.PercVerdadeiro(ds.field(campos::Percentual_Informacoes).asString()) ? Status()
                                                                                         : platform::ui::silentAbort();
    });
    // The connection above only catches changes from now on, so the row that is already current
    // has to be shown by hand once.
    mostrarLinha();
    // Abre como depois de cada ação do navegador: o código cinza e o foco na descrição.
    m_descricao->setFocus();
}

TCadastraVerbas::~TCadastraVerbas()
{
    // The checks hold functions that use this window, and the child controls are destroyed only
    // later, by the base class, when the members used here are already gone. Marking the closing
    // first keeps a change of focus during the destruction from running a check.
    m_checks->setClosing(true);
}

// Check made on leaving the code. An empty Status lets the focus go; silentAbort refuses the exit,
// always after the reason was shown here; an error of the table is returned as it came. The length
// is tested before the search, so the table is not searched for an incomplete code.
Status TCadastraVerbas::conferirCodigo()
{
    platform::db::Dataset &ds = m_ctx.dm2->Verbas;
    // Takes the typed text to the field before textoCampo reads it; otherwise the code checked
    // would be the one from before the typing.
    if (Status s = m_fonte.updateRecord(); !s)
        return s;
    const QString codigo = textoCampo(ds, campos::Codigo_SemAcento);
    if (!ds.isEditing())
        return {};
    if (!verbas::CodigoVerbaTemQuatroCaracteres(codigo)) {
        m_ctx.ui->mensagem(verbas::MensagemCodigoQuatroCaracteres());
        return platform::ui::silentAbort();
    }
    // The ID goes with the code so that the row being edited can be told apart from another one
    // with the same code. A new row, or one with no ID yet, has nothing to be told apart by and
    // sends -1.
    const qint64 id = ds.state() == DatasetState::Insert || ds.field(campos::ID).isNull()
                          ? -1
                          : ds.field(campos::ID).asInteger();
    const auto emUso = verbas::CodigoVerbaEmUso(m_ctx.dm2->Verbas, codigo, id);
    // Two different tests: !emUso means the search itself failed, while *emUso is its answer.
    // Reading the value before testing for the failure would be an error.
    if (!emUso)
        return emUso.error();
    if (*emUso) {
        m_ctx.ui->mensagem(verbas::MensagemCodigoJaExistente());
        return platform::ui::silentAbort();
    }
    return {};
}

QWidget *TCadastraVerbas::campoDepoisDe(Action acao)
{
    // The state is tested as well as the action: if the insertion did not take place, the code is
    // still read-only (see mostrarLinha) and the focus goes to the description, which can be typed
    // in.
    if (acao == Action::Insert && m_ctx.dm2->Verbas.state() == DatasetState::Insert)
        return m_codigo;
    return m_descricao;
}

// Brings the current row to the controls that are not bound to the source. It only reads the
// dataset and never starts an edit, so it can be called at any change, and escolherTabela calls it
// after writing to the field.
void TCadastraVerbas::mostrarLinha()
{
    platform::db::Dataset &ds = m_ctx.dm2->Verbas;
    // O código só se digita numa verba nova.
    const bool nova = ds.state() == DatasetState::Insert;
    m_codigo->setReadOnly(!nova);
    m_codigo->setStyleSheet(nova ? QString() : QStringLiteral("background-color: silver;"));
    const QString rotina = textoCampo(ds, campos::Rotina_mensal);
    // Stays at -1 when the code of the row is not in the list or there is no row;
    // setCurrentIndex(-1) then leaves the box with nothing selected, instead of showing the
    // routine of the previous record.
    int indice = -1;
    const auto &rotinas = verbas::RotinasCalculoMensal();
    for (int i = 0; i < static_cast<int>(rotinas.size()); ++i)
        if (rotinas[static_cast<std::size_t>(i)].codigo == rotina)
            indice = i;
    m_rotina->setCurrentIndex(indice);
    // The field is compared by its first three characters, the same ones that escolherTabela
    // writes: "001" finds row 0 and "010" finds row 9.
    const QString tabela = textoCampo(ds, campos::Codigo_da_Tabela).trimmed();
    int linhaTabela = -1;
    // The test for empty is needed because every text starts with an empty one: without it, a
    // verba with no table would match each row and the loop would end on the last, "010".
    for (int i = 0; i < linhasTabelaBase().size(); ++i)
        if (!tabela.isEmpty() && linhasTabelaBase().at(i).startsWith(tabela.left(3)))
            linhaTabela = i;
    m_tabela->setCurrentIndex(linhaTabela);
    // The reservoir matters only for table 001, the calculation over a reservoir. For the other
    // tables the box and its label disappear, but the value in the field is not touched.
    const bool reservatorio = tabela.left(3) == u"001";
    m_reservatorio->setVisible(reservatorio);
    m_rotuloReservatorio->setVisible(reservatorio);
}

void TCadastraVerbas::escolherRotina(int indice)
{
    platform::db::Dataset &ds = m_ctx.dm2->Verbas;
    // A negative index means no row chosen, and a closed table has no field to write to.
    if (indice < 0 || !ds.isActive())
        return;
    // The list is not bound, so nothing else puts the record in edit mode before the field is
    // written. If the edit is refused, the failure is shown and the field keeps its value.
    if (!ds.isEditing())
        if (Status s = m_fonte.edit(); !s)
            return MostrarFalha(this, s);
    // Only the code goes to the field; it is taken from the row of the list by the function that
    // goes with LinhasRotinas.
    ds.field(campos::Rotina_mensal).setAsString(verbas::CodigoDaLinhaRotina(m_rotina->itemText(indice)));
}

void TCadastraVerbas::escolherTabela(int indice)
{
    platform::db::Dataset &ds = m_ctx.dm2->Verbas;
    if (indice < 0 || !ds.isActive())
        return;
    if (!ds.isEditing())
        if (Status s = m_fonte.edit(); !s)
            return MostrarFalha(this, s);
    // Keeps just the code: the row "006  -  Cálculo sobre remunerações" is stored as "006".
    ds.field(campos::Codigo_da_Tabela).setAsString(m_tabela->itemText(indice).left(3));
    // The reservoir box depends on the table just chosen, so it is shown or hidden at once: going
    // from 001 to 006 hides it and going back shows it again.
    mostrarLinha();
}

void TCadastraVerbas::comoUsar()
{
    // Two messages, one after the other: first the idea of accumulating in a reservoir, then the
    // suggested use of each one. The lines are separated by "\r", and the spaces inside the texts
    // do the alignment.
    m_ctx.ui->informar(QStringLiteral("Informe em quais reservatórios o valor desta verba será acumulado.\r"
                                      "Posteriormente, você poderá criar uma verba que será calculada\r"
                                      "         sobre um desses reservatórios."));
    m_ctx.ui->informar(QStringLiteral(
        "RESERVATÓRIOS \r\r01:    Verbas de SALÁRIO BASE  e  todas verbas tributadas\r02:    Adicionais de salário "
        "como: Insalubridade, Anuênio, \r          Adic. Tempo Serviço, Periculosidade, etc. \r          e todas "
        "verbas tributadas \r03:    Todas verbas tributadas \r04:    Verbas de adic. de insalubridade \r05:    "
        "Verbas de adic. de periculosidade \r06:    Verbas de adic. noturno \r07:    Verbas de adic. horas extras "
        "\r08:    Verbas de comissões / gratificações \r09:    Conforme necessidade \r10:    Conforme necessidade "));
}

void TCadastraVerbas::imprimirRelacao()
{
    // The date of the report comes from the context when it supplies one, which lets the caller
    // fix it; otherwise it is the clock of the machine.
    auto relacao = verbas::RelacaoVerbas(m_ctx.dm2->Verbas, m_ctx.agora ? m_ctx.agora() : QDateTime::currentDateTime());
    if (!relacao)
        return MostrarFalha(this, relacao.error());
    // The report is run only if there is someone to show it. Without the function nothing is
    // shown, and that does not count as a failure.
    if (m_ctx.mostrarRelatorio)
        m_ctx.mostrarRelatorio(relacao->relatorio->run(), this);
}

// ---------------------------------------------------------------- auto-configuração

TFrmAutoConfiguracaoVerba::TFrmAutoConfiguracaoVerba(const QString &codigo, const QString &descricao,
                                                     const QString &rotina, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TFrmAutoConfiguracaoVerba"));
    setWindowTitle(QStringLiteral("Auto-Configuração de Verba"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Verba a configurar:"), this));
    // The code and the description are trimmed before being joined, so the spaces at the ends of
    // either field do not show around the " - ".
    m_verba = new QLabel(codigo.trimmed() + QStringLiteral(" - ") + descricao.trimmed(), this);
    m_verba->setObjectName(QStringLiteral("LblVerba"));
    layout->addWidget(m_verba);
    layout->addWidget(new QLabel(QStringLiteral("Selecione um perfil para aplicar nesta verba"), this));
    // A lista mostra a rotina da verba; nada é gravado por esta janela.
    m_perfis = new QListWidget(this);
    m_perfis->setObjectName(QStringLiteral("LstBxPerfis"));
    m_perfis->addItems(verbas::LinhasRotinas());
    const auto &rotinas = verbas::RotinasCalculoMensal();
    // Uses the position in RotinasCalculoMensal as the row of the list, so it depends on
    // LinhasRotinas having the same order. With an unknown or blank routine, no row is selected.
    for (int i = 0; i < static_cast<int>(rotinas.size()); ++i)
        if (rotinas[static_cast<std::size_t>(i)].codigo == rotina)
            m_perfis->setCurrentRow(i);
    layout->addWidget(m_perfis, 1);
    auto *botoes = new QHBoxLayout;
    auto *aplicar = new QPushButton(QStringLiteral("&Aplicar"), this);
    aplicar->setObjectName(QStringLiteral("BttnAplicar"));
    auto *fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    fechar->setObjectName(QStringLiteral("BttnFechar"));
    botoes->addStretch();
    botoes->addWidget(aplicar);
    botoes->addWidget(fechar);
    layout->addLayout(botoes);
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
    resize(480, 420);
}

// ---------------------------------------------------------------- rotinas de cálculo

TRotinaCalcMensal::TRotinaCalcMensal(ContextoVerbas contexto, QWidget *parent)
    : QDialog(parent), m_ctx(std::move(contexto))
{
    platform::ui::declareHooks(this, {{"mostrarRelatorio", bool(m_ctx.mostrarRelatorio)},
                                      {"agora", bool(m_ctx.agora)}});
    setWindowTitle(QStringLiteral("Vorn"));
    auto *layout = new QVBoxLayout(this);
    auto *titulo = new QLabel(QStringLiteral("Rotina de Cálculo Mensal"), this);
    titulo->setAlignment(Qt::AlignCenter);
    titulo->setStyleSheet(QStringLiteral("background-color: navy; color: white; font-weight: bold; font-size: 20px;"));
    layout->addWidget(titulo);
    m_texto = new QPlainTextEdit(this);
    m_texto->setReadOnly(true);
    // One routine to a line, from the same rows the register offers in its list, so the text on
    // this screen and the choices there cannot differ.
    m_texto->setPlainText(verbas::LinhasRotinas().join(u'\n'));
    layout->addWidget(m_texto, 1);
    auto *botoes = new QHBoxLayout;
    auto *botaoImprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
    botaoImprimir->setToolTip(QStringLiteral("Imprime as Rotinas de Cálculo Mensal"));
    auto *fechar = new QPushButton(QStringLiteral("&OK"), this);
    botoes->addStretch();
    botoes->addWidget(botaoImprimir);
    botoes->addWidget(fechar);
    layout->addLayout(botoes);
    connect(botaoImprimir, &QPushButton::clicked, this, [this] { imprimir(); });
    connect(fechar, &QPushButton::clicked, this, &QDialog::accept);
    resize(640, 560);
}

void TRotinaCalcMensal::imprimir()
{
    // Unlike the list of verbas, this one reads no table and comes back as a plain value, so there
    // is no failure to show before running it.
    auto lista = verbas::ListaRotinasCalculo(m_ctx.agora ? m_ctx.agora() : QDateTime::currentDateTime());
    if (m_ctx.mostrarRelatorio)
        m_ctx.mostrarRelatorio(lista.relatorio->run(), this);
}

// ---------------------------------------------------------------- padronização

TPadronizacaoVerbasGeral::TPadronizacaoVerbasGeral(ContextoVerbas contexto, QWidget *parent)
    : QDialog(parent), m_ctx(std::move(contexto)), m_fonteConjuntos(&m_ctx.dm2->CodPVerb),
      m_fonteVerbas(&m_ctx.dm2->Verb)
{
    platform::ui::declareHooks(this, {{"mostrarRelatorio", bool(m_ctx.mostrarRelatorio)},
                                      {"agora", bool(m_ctx.agora)}});
    dados::TDM2 &dm2 = *m_ctx.dm2;
    // The three tables are needed: CodPVerb feeds the upper grid, with the sets, Verb feeds the
    // lower one, with the verbas of the sets, and Verbas is where TPesquisaVerba finds the verba
    // to include or to put in place of another.
    abrirSeFechado(dm2.CodPVerb, this);
    abrirSeFechado(dm2.Verb, this);
    abrirSeFechado(dm2.Verbas, this);
    setWindowTitle(QStringLiteral("Padronização Geral de Verbas"));
    setWindowState(windowState() | Qt::WindowMaximized);
    auto *layout = new QVBoxLayout(this);
    m_gradeConjuntos = new DbGrid(this);
    m_gradeConjuntos->setDataSource(&m_fonteConjuntos, {{campos::CodigoPadronizacaoVerba, QStringLiteral("Código")},
                                                        {campos::DescricaoPadronizacao,
                                                         QStringLiteral("Descrição da Padronização")}});
    m_gradeConjuntos->setReadOnly(false);
    layout->addWidget(m_gradeConjuntos, 1);
    layout->addWidget(new QLabel(
        QStringLiteral("Padronize também as \"verbas por funcionário\" para  folha de pagamento"), this));
    m_gradeVerbas = new DbGrid(this);
    platform::ui::DatasetModel::Column verba(campos::Codigo_da_verba, QStringLiteral("Verba"));
    // The code of the verba cannot be typed in the grid. It comes in through the search, so what
    // enters the set is a record chosen from Verbas; the description and the remarks can be edited
    // in place.
    verba.readOnly = true;
    m_gradeVerbas->setDataSource(&m_fonteVerbas, {verba, {campos::Descricao_da_Verba, QStringLiteral("Descrição da Verba")},
                                                  {campos::Observacoes_SemAcento, QStringLiteral("Observações")}});
    m_gradeVerbas->setReadOnly(false);
    layout->addWidget(m_gradeVerbas, 2);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(new QLabel(QStringLiteral("Ctrl+Del  Apaga linha"), this));
    botoes->addStretch();
    // Each entry joins the text, the hint and the method of a button, and the order here is the
    // order on the screen. A new action needs only one more entry and a method with no arguments.
    const struct {
        const char16_t *texto, *dica;
        void (TPadronizacaoVerbasGeral::*acao)();
    } itens[] = {{u"&Incluir", u"Inclui uma verba", &TPadronizacaoVerbasGeral::incluir},
                 {u"&Alterar", u"Trocar a verba atual por outra", &TPadronizacaoVerbasGeral::alterar},
                 {u"&Excluir", u"Exclui a verba atual", &TPadronizacaoVerbasGeral::excluir},
                 {u"&Imprimir", u"Imprime cópia na impressora", &TPadronizacaoVerbasGeral::imprimir}};
    for (const auto &i : itens) {
        auto *b = new QPushButton(QString::fromUtf16(i.texto), this);
        b->setToolTip(QString::fromUtf16(i.dica));
        // In a QDialog the push buttons are auto-default, so Enter pressed in the window could set
        // one off. This is turned off because Enter is also used while editing the grids.
        b->setAutoDefault(false);
        // The pointer is copied to a local so that the function below keeps its own value: the
        // array is gone when the constructor ends, long before the first click.
        const auto acao = i.acao;
        connect(b, &QPushButton::clicked, this, [this, acao] { (this->*acao)(); });
        botoes->addWidget(b);
        // "&Incluir" e "&Imprimir" têm a mesma letra: Alt+I é do primeiro, que inclui; o
        // "&Imprimir" se alcança pelo Tab.
        if (acao == &TPadronizacaoVerbasGeral::imprimir)
            b->setShortcut(QKeySequence());
    }
    auto *converter = new QPushButton(QStringLiteral("Conv. &Carac."), this);
    converter->setToolTip(QStringLiteral("Converte caracteres para maiúsculo, minúsculo, etc."));
    converter->setAutoDefault(false);
    connect(converter, &QPushButton::clicked, this, [this] {
        if (const auto opcao = EscolherConversao(this))
            MostrarFalha(this, verbas::ConverterDescricoesDosConjuntos(*m_ctx.dm2, *opcao));
    });
    botoes->addWidget(converter);
    auto *fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    fechar->setToolTip(QStringLiteral("Fecha esta tela"));
    fechar->setAutoDefault(false);
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
    botoes->addWidget(fechar);
    layout->addLayout(botoes);
    // Um conjunto novo gravado continua o atual: a grade, ao tirar a linha nova, leva a
    // tabela para a vizinha, e as verbas incluídas em seguida iriam para outro conjunto.
    m_antesGravarAnterior = dm2.CodPVerb.events().beforePost;
    // The two handlers already there are kept for two reasons: the new ones call them first, and
    // the destructor puts them back.
    m_depoisGravarAnterior = dm2.CodPVerb.events().afterPost;
    dm2.CodPVerb.events().beforePost = [this](platform::db::Dataset &ds) -> platform::Status {
        // The previous handler goes first and may refuse the record. In that case the error is
        // returned before the code is kept, and nothing is left over from a record that was not
        // saved.
        if (m_antesGravarAnterior)
            if (platform::Status s = m_antesGravarAnterior(ds); !s)
                return s;
        // The code is read here because before the save the current record is still the one being
        // saved; in afterPost the table may already be on another.
        m_conjuntoGravado = ds.field(campos::CodigoPadronizacaoVerba).asString();
        return {};
    };
    dm2.CodPVerb.events().afterPost = [this](platform::db::Dataset &ds) -> platform::Status {
        // The status of the previous handler is kept rather than returned at once, so the return
        // to the saved set is tried even if that handler failed; its status is then the one
        // returned.
        platform::Status s = m_depoisGravarAnterior ? m_depoisGravarAnterior(ds) : platform::Status();
        // Takes the code and clears the member in one step, before the search, so that a code
        // already used is not found again at a later save.
        const QString gravado = std::exchange(m_conjuntoGravado, QString());
        // Searches only if the table really moved. If set 31 was saved and the grid left the table
        // on 61, the codes differ and locate goes back to 31; if it is still on 31, nothing is
        // done. Only a failure of the search is returned as an error.
        if (!gravado.isEmpty() && ds.field(campos::CodigoPadronizacaoVerba).asString() != gravado)
            if (const auto achou = ds.locate(campos::CodigoPadronizacaoVerba, {gravado}); !achou)
                return achou.error();
        return s;
    };
    connect(m_gradeVerbas, &QAbstractItemView::doubleClicked, this, [this] { alterar(); });
    // The button inside the cell makes the same exchange as alterar, through the same search, but
    // with the last argument of TrocarVerbaDoConjunto as false, where alterar sends true. Keep the
    // two calls apart when changing either.
    connect(m_gradeVerbas, &DbGrid::editButtonClicked, this, [this](const QString &) {
        TPesquisaVerba pesquisa(*m_ctx.dm2, this);
        if (pesquisa.exec() == QDialog::Accepted)
            MostrarFalha(this, verbas::TrocarVerbaDoConjunto(*m_ctx.dm2, false));
    });
    resize(860, 620);
}

TPadronizacaoVerbasGeral::~TPadronizacaoVerbasGeral()
{
    // The handlers installed by the constructor use this window, and CodPVerb outlives it: if they
    // stayed there, the next save of a set would call an object already destroyed. They are also
    // removed before the saves below, which then run with the previous handlers only.
    m_ctx.dm2->CodPVerb.events().beforePost = m_antesGravarAnterior;
    m_ctx.dm2->CodPVerb.events().afterPost = m_depoisGravarAnterior;
    // A row still being edited in either grid is saved when the window closes, first the verba and
    // then the set. A destructor has no way to return an error, so a failure goes to the log.
    for (platform::db::Dataset *ds : {static_cast<platform::db::Dataset *>(&m_ctx.dm2->Verb),
                                      static_cast<platform::db::Dataset *>(&m_ctx.dm2->CodPVerb)})
        if (ds->isEditing())
            platform::logFailure(ds->post(), u"Padronização: gravação ao fechar");
}

void TPadronizacaoVerbasGeral::incluir()
{
    // The search leaves Verbas on the chosen record, and IncluirVerbaNoConjunto receives only dm2:
    // the choice reaches it through the current record. Nothing should move Verbas between the two
    // calls.
    TPesquisaVerba pesquisa(*m_ctx.dm2, this);
    if (pesquisa.exec() != QDialog::Accepted)
        return;
    MostrarFalha(this, verbas::IncluirVerbaNoConjunto(*m_ctx.dm2));
}

void TPadronizacaoVerbasGeral::alterar()
{
    // With no row in the lower grid there is no verba to exchange, so the search is not even
    // opened. A double click on that grid comes here too.
    if (!m_ctx.dm2->Verb.isActive() || m_ctx.dm2->Verb.isEmpty())
        return;
    TPesquisaVerba pesquisa(*m_ctx.dm2, this);
    if (pesquisa.exec() != QDialog::Accepted)
        return;
    MostrarFalha(this, verbas::TrocarVerbaDoConjunto(*m_ctx.dm2, true));
}

void TPadronizacaoVerbasGeral::excluir()
{
    platform::db::Table &verb = m_ctx.dm2->Verb;
    if (!verb.isActive() || verb.isEmpty())
        return;
    // The question shows the code and the description of the current row, read before anything is
    // changed. Any answer other than the confirmation leaves the row in place.
    if (!m_ctx.ui->simCancelar(QStringLiteral("Confirma a exclusão da verba:\r") + verb.field(campos::Codigo_da_verba).asString()
                               + QStringLiteral(" - ") + verb.field(campos::Descricao_da_Verba).asString()))
        return;
    // Deletes only a row at rest. If it is being inserted or edited, it stays, even after the
    // confirmation, until the edit is saved or cancelled.
    if (verb.state() == DatasetState::Browse)
        MostrarFalha(this, verb.deleteRecord());
}

void TPadronizacaoVerbasGeral::imprimir()
{
    auto relatorio = verbas::RelatorioPadronizacao(m_ctx.dm2->CodPVerb, m_ctx.dm2->Verb,
                                                   m_ctx.agora ? m_ctx.agora() : QDateTime::currentDateTime());
    // A failure while reading the two tables is shown here, and relatorio is only used after this
    // test.
    if (!relatorio)
        return MostrarFalha(this, relatorio.error());
    if (m_ctx.mostrarRelatorio)
        m_ctx.mostrarRelatorio(relatorio->relatorio->run(), this);
}

// ---------------------------------------------------------------- pesquisa de padronização

TPesqPadronVerbas::TPesqPadronVerbas(dados::TDM2 &dm2, QWidget *parent) : LookupDialog(parent), m_dm2(dm2)
{
    setWindowTitle(QStringLiteral("Vorn"));
    abrirSeFechado(dm2.CodPVerb, this);
    auto *layout = new QVBoxLayout(this);
    auto *busca = new QGridLayout;
    m_codigo = new QLineEdit(this);
    m_descricao = new QLineEdit(this);
    busca->addWidget(new QLabel(QStringLiteral("Código"), this), 0, 0);
    busca->addWidget(new QLabel(QStringLiteral("Descrição da Padronização"), this), 0, 1);
    busca->addWidget(m_codigo, 1, 0);
    busca->addWidget(m_descricao, 1, 1);
    layout->addLayout(busca);
    layout->addWidget(new QLabel(QStringLiteral("Selecione uma padronização dando um clique duplo sobre sua descrição"), this));
    setDataset(dm2.CodPVerb, {{campos::CodigoPadronizacaoVerba, QStringLiteral("Código")},
                              {campos::DescricaoPadronizacao, QStringLiteral("Descrição da Padronização")}},
               false);
    grid()->setSelectionBehavior(QAbstractItemView::SelectRows);
    layout->addWidget(grid(), 1);
    createButtons(QStringLiteral("&Ok"), QStringLiteral("&Cancelar"));
    okButton()->setToolTip(QStringLiteral("Confirma e fecha esta janela"));
    cancelButton()->setToolTip(QStringLiteral("Cancela e fecha esta janela"));
    layout->addLayout(buttonRow());
    chooseOnDoubleClick();
    addRecordKeys(grid());
    // textEdited does not come from setText, so writing the corrected number in the box does not
    // start the search a second time.
    connect(m_codigo, &QLineEdit::textEdited, this, [this](const QString &t) {
        const int numero = verbas::NumeroConjuntoDigitado(t);
        // The box is rewritten only when it differs from the number understood. If "031" is read
        // as 31, the box becomes "31"; if it already has "31", it is not touched and the cursor
        // stays where the user left it.
        if (QString::number(numero) != t.trimmed())
            m_codigo->setText(QString::number(numero));
        // The search is for the whole number, with no partial match, unlike the search by
        // description below. A code not found is not an error, and a failure only goes to the log.
        platform::valueOrLogged(m_dm2.CodPVerb.locate(campos::CodigoPadronizacaoVerba, {numero}), false, u"Padronização: localizar");
    });
    connect(m_descricao, &QLineEdit::textEdited, this, [this](const QString &t) {
        platform::db::LocateOptions opcoes;
        opcoes.caseInsensitive = true;
        opcoes.partialKey = true;
        platform::valueOrLogged(m_dm2.CodPVerb.locate(campos::DescricaoPadronizacao, {t}, opcoes), false, u"Padronização: localizar");
    });
    // The focus starts on the confirmation button and not on a search box, so Enter accepts the
    // set that is already current.
    okButton()->setFocus();
}

// ---------------------------------------------------------------- tabelas de alíquotas

namespace {

// The minimum wage leaves the switch and takes the title at the end, which also serves a value
// outside the cases. In this way the function has a title to return on each path.
QString tituloTabela(verbas::TabelaAliquota t)
{
    switch (t) {
    case verbas::TabelaAliquota::INSS: return QStringLiteral("Tabela de I.N.S.S.");
    case verbas::TabelaAliquota::ClasseINSS: return QStringLiteral("INSS (Contribuinte Individual)");
    case verbas::TabelaAliquota::IRRF: return QStringLiteral("Tabela de I.R.R.F.");
    case verbas::TabelaAliquota::SalarioFamilia: return QStringLiteral("Salário Família");
    case verbas::TabelaAliquota::SalarioMinimo: break;
    }
    return QStringLiteral("Tabela de Salário Mínimo");
}

// Builds the columns in three steps: the competence, the values of the table and, for the tables
// that have it, the first day of the month. The order of the appends is the order on the screen.
QList<platform::ui::DatasetModel::Column> colunasTabela(verbas::TabelaAliquota t)
{
    QList<platform::ui::DatasetModel::Column> colunas;
    colunas.append({verbas::CampoCompetenciaTabela(t), QStringLiteral("Comp.")});
    switch (t) {
    case verbas::TabelaAliquota::INSS: {
        // Quatro pares "Até" / "Percentual".
        const common::tabelas::NomeCampo ate[] = {campos::INSS1, campos::INSS2, campos::INSS3, campos::INSS4};
        const common::tabelas::NomeCampo perc[] = {campos::Percentual1, campos::Percentual2, campos::Percentual3,
                                                   campos::Percentual4};
        // The limits and the percentages are in separate arrays and come out interleaved, so each
        // percentage stands beside its own limit: INSS1, Percentual1, INSS2, Percentual2 and so
        // on.
        for (int i = 0; i < 4; ++i) {
            colunas.append({ate[i], QStringLiteral("Até")});
            colunas.append({perc[i], QStringLiteral("Percentual")});
        }
        break;
    }
    case verbas::TabelaAliquota::SalarioFamilia:
        colunas.append({campos::Limite1, QStringLiteral("Até")});
        colunas.append({campos::Salario1, QStringLiteral("Cota Sal. Família")});
        colunas.append({campos::Limite2, QStringLiteral("Até")});
        colunas.append({campos::Salario2, QStringLiteral("Cota Sal. Família")});
        break;
    case verbas::TabelaAliquota::SalarioMinimo:
        colunas.append({campos::Salario_Minimo, QStringLiteral("Valor do Salário Mínimo")});
        break;
    // Takes the repeated fields as they are, with no title given here. The constructor of
    // TTabelaAliquota shows IRRF and ClasseINSS in a form and asks for columns only for the
    // others, so it does not come through here.
    default:
        for (const QString &c : verbas::CamposRepetidos(t))
            colunas.append({c, {}});
    }
    // The first day of the month is left out for these two tables. For the others it is shown but
    // not typed, just as in the IRRF form.
    if (t != verbas::TabelaAliquota::ClasseINSS && t != verbas::TabelaAliquota::SalarioFamilia) {
        platform::ui::DatasetModel::Column dia(campos::C1o_dia_do_mes, {});
        dia.readOnly = true;
        colunas.append(dia);
    }
    return colunas;
}

} // namespace

TTabelaAliquota::TTabelaAliquota(verbas::TabelaAliquota tabela, ContextoVerbas contexto, QWidget *parent)
    : TModelFormFolha(tituloTabela(tabela), parent), m_tabela(tabela), m_ctx(std::move(contexto)),
      m_fonte(&verbas::ConjuntoDaTabela(*m_ctx.dm2, tabela))
{
    platform::ui::declareHooks(this, {{"PercVerdadeiro", bool(m_ctx.PercVerdadeiro)},
                                      {"VerComp", bool(m_ctx.VerComp)},
                                      {"perguntarCompetencia", bool(m_ctx.perguntarCompetencia)},
                                      {"competenciaAtual", bool(m_ctx.competenciaAtual)},
                                      {"definirCompetencia", bool(m_ctx.definirCompetencia)}});
    // The same class serves the different tables: ConjuntoDaTabela gives the dataset for m_tabela,
    // and the methods below ask for it again in the same way instead of naming a table.
    platform::db::Table &t = verbas::ConjuntoDaTabela(*m_ctx.dm2, tabela);
    abrirSeFechado(t, this);
    setDataSource(&m_fonte);
    m_checks = new platform::ui::ExitChecks(this);
    m_checks->addSkipTarget(botaoCancelar());
    m_checks->addSkipTarget(navegador());
    m_grade = new DbGrid(this);
    // These two tables have too many values for one row of a grid, so they are edited in a form
    // with one row for each range or class; the others are edited straight in the grid.
    const bool formulario = tabela == verbas::TabelaAliquota::IRRF || tabela == verbas::TabelaAliquota::ClasseINSS;
    if (formulario) {
        // As competências da tabela, para andar; os valores no formulário abaixo.
        platform::ui::DatasetModel::Column comp(verbas::CampoCompetenciaTabela(tabela), QStringLiteral("Comp."));
        // This grid only serves to move from one competence to another. The competence is changed
        // in the form, where leaving the box goes through the check.
        comp.readOnly = true;
        m_grade->setDataSource(&m_fonte, {comp});
        m_grade->setMaximumHeight(140);
        corpo()->addWidget(m_grade);
        // Must come after m_checks is created, because the form attaches its checks to it.
        montarFormulario();
    } else {
        m_grade->setDataSource(&m_fonte, colunasTabela(tabela));
        m_grade->setReadOnly(false);
        corpo()->addWidget(m_grade, 1);
    }
    if (tabela == verbas::TabelaAliquota::ClasseINSS)
        corpo()->addWidget(new QLabel(QStringLiteral("Como as classes de 02 a 09 foram extintas é necessário preencher "
                                                     "somente os valores relativos às classes 01 e 10, piso e teto, "
                                                     "respectivamente."),
                                      this));
    m_repetir = new QPushButton(QStringLiteral("&Repetir Tabela"), this);
    m_repetir->setAutoDefault(false);
    corpo()->addWidget(m_repetir, 0, Qt::AlignLeft);
    connect(m_repetir, &QPushButton::clicked, this, [this] { repetir(); });
    // Opens on the last record, which is also the one that "&Repetir Tabela" copies if the user
    // does not move.
    if (t.isActive() && !t.isEmpty())
        MostrarFalha(this, t.last());
    // Fills the "De" labels for the record just reached. For the tables shown in a grid,
    // m_faixasDe is empty and the call does nothing.
    mostrarFaixas();
}

// Looks for the control by the name of its field among those montarFormulario created. Gives
// nullptr for a field with no control there, which includes each field of a table shown in a grid.
QWidget *TTabelaAliquota::controle(const QString &campo) const
{
    for (const auto &[nome, w] : m_controles)
        if (nome == campo)
            return w;
    return nullptr;
}

// Each label repeats the upper limit of the range before it, so it has to be written again when
// the row or that limit changes. With no row, or with a null limit, the label is blank; a value of
// 1234.5 shows as "1.234,50", in the Brazilian format.
void TTabelaAliquota::mostrarFaixas()
{
    platform::db::Dataset &ds = verbas::ConjuntoDaTabela(*m_ctx.dm2, m_tabela);
    for (const auto &[rotulo, campo] : m_faixasDe)
        rotulo->setText(ds.isActive() && !ds.isEmpty() && !ds.field(campo).isNull()
                            ? QLocale(QLocale::Portuguese, QLocale::Brazil).toString(ds.field(campo).asFloat(), 'f', 2)
                            : QString());
}

void TTabelaAliquota::montarFormulario()
{
    auto *area = new QWidget(this);
    auto *grade = new QGridLayout(area);
    corpo()->addWidget(area, 1);
    // Creates the box, binds it to the field and records it in m_controles, where controle() finds
    // it later. A box made without this function, such as the date below, is not found there.
    const auto linha = [this, area](const QString &campo, bool moeda) -> QWidget * {
        DbLineEdit *e = moeda ? new DbCurrencyEdit(area) : new DbLineEdit(area);
        e->bind(&m_fonte, campo);
        m_controles.emplace_back(campo, e);
        return e;
    };
    const QString competencia = verbas::CampoCompetenciaTabela(m_tabela);
    grade->addWidget(new QLabel(QStringLiteral("Competência:"), area), 0, 0);
    grade->addWidget(linha(competencia, false), 0, 1);
    if (m_tabela == verbas::TabelaAliquota::IRRF) {
        auto *dia = new DbDateEdit(area);
        dia->bind(&m_fonte, campos::C1o_dia_do_mes);
        dia->setReadOnly(true);
        grade->addWidget(new QLabel(QStringLiteral("1º dia do mês"), area), 0, 2);
        grade->addWidget(dia, 0, 3);
        grade->addWidget(new QLabel(QStringLiteral("Base de Cálculo Mensal"), area), 1, 1, 1, 2);
        grade->addWidget(new QLabel(QStringLiteral("Alíquota %"), area), 1, 3);
        grade->addWidget(new QLabel(QStringLiteral("Parcela a deduzir"), area), 1, 4);
        const common::tabelas::NomeCampo limites[] = {campos::Limite1, campos::Limite2, campos::Limite3,
                                                      campos::Limite4, campos::Limite5};
        const common::tabelas::NomeCampo aliquotas[] = {campos::Percentual1, campos::Percentual2,
                                                        campos::Percentual3, campos::Percentual4,
                                                        campos::Percentual5};
        const common::tabelas::NomeCampo deducoes[] = {campos::Deducao1, campos::Deducao2, campos::Deducao3,
                                                       campos::Deducao4, campos::Deducao5};
        // The five ranges take rows 2 to 6, after the titles in row 1, and the deduction per
        // dependant goes in row 7. The first range has only "Até", the three in the middle have
        // "De" and "Até", and the last has "Acima de".
        for (int i = 0; i < 5; ++i) {
            const int r = 2 + i;
            if (i == 0) {
                grade->addWidget(new QLabel(QStringLiteral("Até"), area), r, 0);
            } else if (i < 4) {
                auto *de = new QLabel(area);
                // The start of a range is the limit of the one before: for i = 2 the label shows
                // Limite2, while the box beside it edits Limite3. It is a label and not a box, so
                // the same value is not typed in two places.
                m_faixasDe.emplace_back(de, limites[i - 1]);
                grade->addWidget(new QLabel(QStringLiteral("De"), area), r, 0);
                auto *faixa = new QHBoxLayout;
                faixa->addWidget(de);
                faixa->addWidget(new QLabel(QStringLiteral("Até"), area));
                grade->addLayout(faixa, r, 1);
            } else {
                grade->addWidget(new QLabel(QStringLiteral("Acima de"), area), r, 0);
            }
            grade->addWidget(linha(limites[i], true), r, 2);
            QWidget *aliquota = linha(aliquotas[i], false);
            grade->addWidget(aliquota, r, 3);
            grade->addWidget(linha(deducoes[i], true), r, 4);
            // Copied to a QString of its own because the array ends with this method, while the
            // check goes on being called as long as the window exists.
            const QString campo = aliquotas[i];
            m_checks->attach(aliquota, [this, campo](platform::ui::FieldExit &) -> Status {
                // Names the table directly because this branch is built only for IRRF. The
                // sequence is the same as for the percentage of the verbas: take the text to the
                // field, then read it and ask the context.
                platform::db::Dataset &ds = m_ctx.dm2->TabIRRF;
                if (!ds.isEditing() || !m_ctx.PercVerdadeiro)
                    return {};
                if (Status s = m_fonte.updateRecord(); !s)
                    return s;
                return m_ctx.PercVerdadeiro(ds.field(campo).asString()) ? Status() : platform::ui::silentAbort();
            });
        }
        grade->addWidget(new QLabel(QStringLiteral("Valor a deduzir por dependente:"), area), 7, 0, 1, 2);
        grade->addWidget(linha(campos::Valor_por_dependente, true), 7, 2);
    } else {
        grade->addWidget(new QLabel(QStringLiteral("Salário Base - R$"), area), 1, 1);
        grade->addWidget(new QLabel(QStringLiteral("Alíquota"), area), 1, 2);
        grade->addWidget(new QLabel(QStringLiteral("Contribuição - R$"), area), 1, 3);
        const QStringList valores = verbas::CamposRepetidos(m_tabela);
        // The fields come in groups of three for each class: base, rate and contribution. Row i =
        // 2, shown as "03", uses positions 6, 7 and 8. CamposRepetidos must therefore give at
        // least 30 names, in this order, since at() does not accept a position past the end.
        for (int i = 0; i < 10; ++i) {
            grade->addWidget(new QLabel(QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0')), area), 2 + i, 0);
            grade->addWidget(linha(valores.at(3 * i), true), 2 + i, 1);
            grade->addWidget(linha(valores.at(3 * i + 1), false), 2 + i, 2);
            grade->addWidget(linha(valores.at(3 * i + 2), true), 2 + i, 3);
        }
    }
    // Competência: a conferência da janela principal (no IRRF, só em edição).
    m_checks->attach(controle(competencia), [this, competencia](platform::ui::FieldExit &) -> Status {
        platform::db::Dataset &ds = verbas::ConjuntoDaTabela(*m_ctx.dm2, m_tabela);
        // For IRRF the check is skipped when the record is only being viewed; for the contributor
        // classes it runs in that case too.
        if (m_tabela == verbas::TabelaAliquota::IRRF && !ds.isEditing())
            return {};
        if (!m_ctx.VerComp)
            return {};
        // Same rule as for the other checks: the typed text goes to the field first, so that the
        // competence read below is the new one.
        if (Status s = m_fonte.updateRecord(); !s)
            return s;
        const QString texto = ds.isActive() && !ds.isEmpty() ? ds.field(competencia).asString() : QString();
        return m_ctx.VerComp(texto) ? Status() : platform::ui::silentAbort();
    });
    // Connected only for the tables with a form, the ones that can have "De" labels to update.
    connect(&m_fonte, &platform::ui::DataSource::changed, this, [this](int, int) { mostrarFaixas(); });
}

TTabelaAliquota::~TTabelaAliquota() = default;

void TTabelaAliquota::repetir()
{
    platform::db::Table &t = verbas::ConjuntoDaTabela(*m_ctx.dm2, m_tabela);
    if (!t.isActive() || t.isEmpty())
        return;
    // A change not yet saved is written before the copy, so the repeated row starts from a stored
    // record. If the save is refused, the repetition stops and the edit stays open.
    if (t.isEditing())
        if (Status s = t.post(); !s)
            return MostrarFalha(this, s);
    const bool classes = m_tabela == verbas::TabelaAliquota::ClasseINSS;
    // Without the function from the context, or with the question cancelled, the answer is empty
    // and the method ends with nothing copied. Only the wording of the question differs between
    // the classes and the other tables.
    const auto resposta =
        m_ctx.perguntarCompetencia
            ? m_ctx.perguntarCompetencia(classes ? QStringLiteral("Competência") : QStringLiteral("Novo mês de competência"),
                                         classes ? QStringLiteral("Digite o mês e o ano para folha.  Exemplo: ")
                                                 : QStringLiteral(" Digite um novo mês de competência,  no formato "
                                                                  "Mês/Ano. Exemplo: "))
            : std::nullopt;
    if (!resposta)
        return;
    // The competence answered is passed on before the copy is made, and not for the contributor
    // classes, whose answer is used in the copy alone. RepetirLinhaAtual receives the same
    // distinction in its last argument.
    if (!classes && m_ctx.definirCompetencia)
        m_ctx.definirCompetencia(*resposta);
    const Status s = verbas::RepetirLinhaAtual(t, m_tabela, *resposta, !classes);
    if (!s)
        m_ctx.ui->mensagem(s.error().message);
}

// ---------------------------------------------------------------- repetição de tabelas

TRepeticaoTabelas::TRepeticaoTabelas(ContextoVerbas contexto, QWidget *parent)
    : QDialog(parent), m_ctx(std::move(contexto))
{
    setWindowTitle(QStringLiteral("Repetição de Tabelas"));
    // The tables are opened here, whatever the user ticks later, because the choice is only known
    // in repetir() and the initial competence is read from one of them.
    for (verbas::TabelaAliquota t : verbas::TabelasAliquota())
        abrirSeFechado(verbas::ConjuntoDaTabela(*m_ctx.dm2, t), this);
    auto *layout = new QVBoxLayout(this);
    auto *comp = new QGroupBox(QStringLiteral(" Competência "), this);
    auto *fc = new QFormLayout(comp);
    // A barra da competência entra sozinha enquanto se digita ("0427" vira "04/27"),
    // e a competência é conferida ao sair da caixa e de novo em "&Repetir".
    const auto caixa = [this, comp](const QString &qual) {
        platform::ui::CompetenceEdit::Rules regras;
        regras.aid = &comum::BarraDoDiaMesNoCampo;
        regras.valid = &verbas::CompetenciaDeCopiaValida;
        regras.invalidMessage = QStringLiteral("   Competência inválida. (") + qual + QStringLiteral(") ");
        // The rule keeps this window and uses its context to show the message, so the boxes cannot
        // outlive the window; as children of the group they are destroyed with it.
        regras.tell = [this](const QString &m) { m_ctx.ui->mensagem(m); };
        return new platform::ui::CompetenceEdit(std::move(regras), comp);
    };
    m_de = caixa(QStringLiteral("Copiar de"));
    m_de->edit()->setToolTip(QStringLiteral("Mês/Ano Origem"));
    m_para = caixa(QStringLiteral("Copiar para"));
    m_para->edit()->setToolTip(QStringLiteral("Mês/Ano Destino"));
    fc->addRow(QStringLiteral("Copiar de"), m_de);
    fc->addRow(QStringLiteral("Copiar para"), m_para);
    layout->addWidget(comp);
    const struct {
        verbas::TabelaAliquota t;
        const char16_t *texto, *dica;
    } marcas[] = {{verbas::TabelaAliquota::INSS, u"I.N.S.S.", u"INSS de trabalhadores empregados"},
                  {verbas::TabelaAliquota::ClasseINSS, u"I.N.S.S. (Contrib. Individual)",
                   u"INSS de Empresários/Autonômos/Facultativos"},
                  {verbas::TabelaAliquota::IRRF, u"I.R.R.F.", u"Imposto de Renda Retido na Fonte"},
                  {verbas::TabelaAliquota::SalarioFamilia, u"Salário Família", u"Tabela de Salário Família"},
                  {verbas::TabelaAliquota::SalarioMinimo, u"Salário Mínimo", u"Tabela de Salário Mínimo"}};
    for (const auto &m : marcas) {
        auto *c = new QCheckBox(QString::fromUtf16(m.texto), this);
        c->setToolTip(QString::fromUtf16(m.dica));
        c->setChecked(true);
        // Stored by the number of the table and not by the position in this list, so the order on
        // the screen can change freely. repetir() uses the box of each table in TabelasAliquota
        // without testing it, so a table added there needs an entry here as well.
        m_marcas[static_cast<int>(m.t)] = c;
        layout->addWidget(c);
    }
    auto *botoes = new QHBoxLayout;
    auto *repetirBotao = new QPushButton(QStringLiteral("&Repetir"), this);
    repetirBotao->setToolTip(QStringLiteral("Repete as tabelas neste momento"));
    auto *fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    fechar->setToolTip(QStringLiteral("Fecha esta janela"));
    botoes->addWidget(repetirBotao);
    botoes->addWidget(fechar);
    layout->addLayout(botoes);
    m_andamento = new QProgressBar(this);
    m_andamento->setRange(0, 100);
    m_andamento->setValue(0);
    layout->addWidget(m_andamento);
    connect(repetirBotao, &QPushButton::clicked, this, [this] { repetir(); });
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
    auto *conferencias = new platform::ui::ExitChecks(this);
    // Leaving a box towards "&Fechar" is not checked, so an invalid competence does not keep the
    // window from being closed.
    conferencias->addSkipTarget(fechar);
    m_de->attachCheck(conferencias);
    m_para->attachCheck(conferencias);

    const QString atual = m_ctx.competenciaAtual ? m_ctx.competenciaAtual() : QString();
    platform::db::Table &inss = m_ctx.dm2->TabINSS;
    // The origin suggested is the competence of the last INSS record, and the destination is the
    // current one. If INSS is closed, empty or cannot reach its last record, the origin is also
    // the current competence. last() comes at the end of the condition because it needs an open
    // table with rows.
    QString ultima = atual;
    if (inss.isActive() && !inss.isEmpty() && inss.last().ok())
        ultima = inss.field(campos::Competencia).asString();
    m_de->setText(ultima);
    m_para->setText(atual);
}

QCheckBox *TRepeticaoTabelas::marca(verbas::TabelaAliquota tabela) const
{
    return m_marcas[static_cast<int>(tabela)];
}

void TRepeticaoTabelas::repetir()
{
    // Checks the box again even if leaving it already did, since the button can be used without
    // passing through both boxes. On failure it shows the message and takes the focus to the box
    // at fault.
    const auto valida = [this](platform::ui::CompetenceEdit *caixa, const QString &qual) {
        if (!caixa->isValid()) {
            m_ctx.ui->mensagem(QStringLiteral("   Competência inválida. (") + qual + QStringLiteral(") "));
            caixa->setFocus();
            return false;
        }
        return true;
    };
    // The second box is only checked if the first passes, so the user sees one message at a time
    // and the focus stays on the first one to correct.
    if (!valida(m_de, QStringLiteral("Copiar de")) || !valida(m_para, QStringLiteral("Copiar para")))
        return;
    std::set<verbas::TabelaAliquota> marcadas;
    for (verbas::TabelaAliquota t : verbas::TabelasAliquota())
        if (marca(t)->isChecked())
            marcadas.insert(t);
    // With nothing ticked there would be nothing to copy; the message says so, and the focus goes
    // to the first box of the list.
    if (marcadas.empty()) {
        m_ctx.ui->mensagem(QStringLiteral(" Nenhuma tabela selecionada. "));
        marca(verbas::TabelaAliquota::INSS)->setFocus();
        return;
    }
    const QString de = m_de->text().trimmed();
    const QString para = m_para->text().trimmed();
    // The tables are copied by a single call, which moves the bar through the function it
    // receives. The result covers the tables together and goes to one message at the end, instead
    // of one for each table.
    const auto resultados =
        verbas::RepetirTabelas(*m_ctx.dm2, de, para, marcadas, [this](int p) { m_andamento->setValue(p); });
    m_ctx.ui->informar(verbas::MensagemRepeticao(resultados, de, para));
    // Goes back to zero only after the message is closed, so the bar keeps its last position while
    // the user reads the result.
    m_andamento->setValue(0);
}

} // namespace folha::janelas
