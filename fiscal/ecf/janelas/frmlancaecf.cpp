/*
 * Edits the daily Z reductions of fiscal printers: a main form with a master record and its
 * analytic lines, and a modal dialog for the partial totalizers. Controls write to the database
 * tables through data sources and are also registered by column name, so that controle() can find
 * them for focus, locking and checks. Checks run as the user leaves a field; they first push the
 * typed text into the record and then validate or fill related columns. Searches, CFOP lookup and
 * RCPE come in as optional functions, and the buttons and keys that use them test for their
 * presence. Totals, padding and bulk deletions are delegated to the functions in the ecf
 * namespace.
 */
#include "fiscal/ecf/janelas/frmlancaecf.h"

#include "common/regras/facilitadigitacao.h"
#include "fiscal/ecf/janelas/frmcadecf.h"
#include "fiscal/ecf/reducoes.h"
#include "fiscal/tabelas/campos.h"
#include "platform/db/errors.h"
#include "platform/db/table.h"
#include "platform/errors/abort.h"
#include "platform/errors/logfailure.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/exitchecks.h"
#include "platform/ui/fieldcontrols.h"
#include "platform/ui/inputbox.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/navigator.h"
#include "platform/ui/servicehooks.h"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace fiscal::janelas {

namespace c = fiscal::campos;
using platform::Status;

namespace {

QString campoLancaEcf(const char *campo) { return QString::fromUtf8(campo); }

/// Uma lista "código - descrição" que grava só o código.
class ComboCodigoEcf : public platform::ui::DbComboBox {
public:
    // Each item must start with its code followed by a space, since both reading and writing cut
    // the text at the first space.
    explicit ComboCodigoEcf(QWidget *parent, const QStringList &itens) : DbComboBox(parent) { addItems(itens); }

protected:
    // Selects the item whose leading code equals the field's text, so "5" shows "5 - Isento". A
    // missing field, an empty value or a code not in the list gives index -1, which leaves the
    // combo blank instead of showing a wrong description.
    void showValue(platform::db::Field *field) override
    {
        const QString valor = field ? field->asString() : QString();
        int indice = -1;
        for (int i = 0; i < count() && !valor.isEmpty(); ++i)
            if (itemText(i).section(u' ', 0, 0) == valor)
                indice = i;
        setCurrentIndex(indice);
    }
    // Writes only the part before the first space: "7 - Cancelamentos" is stored as "7". With
    // nothing selected the code is an empty string, and that is what goes to the field. A refused
    // value becomes an InvalidValue error that carries the field name.
    Status storeValue(platform::db::Field &field) override
    {
        const QString codigo = currentText().section(u' ', 0, 0);
        if (!field.setAsString(codigo))
            return platform::Status(platform::db::dbError(platform::db::DbErrorCode::InvalidValue,
                                                          QStringLiteral("'") + codigo
                                                              + QStringLiteral("' não é um valor válido."),
                                                          field.name()));
        return {};
    }
};

} // namespace

// --- Totalizadores parciais -----------------------------------------------------------

TFrmLancaTotalizadoresParciais::TFrmLancaTotalizadoresParciais(
    QWidget *parent, platform::db::Table &ecft, std::function<std::optional<QString>(QWidget *)> pesquisarMunicipio)
    : QDialog(parent), m_ecft(ecft), m_pesquisarMunicipio(std::move(pesquisarMunicipio))
{
    platform::ui::declareHooks(this, {{"pesquisarMunicipio", bool(m_pesquisarMunicipio)}});
    setWindowTitle(QStringLiteral("Totalizadores Parciais da Redução Z"));
    m_fonte = new platform::ui::DataSource(&m_ecft, this);
    auto *layout = new QVBoxLayout(this);
    m_navegador = new platform::ui::Navigator(this);
    m_navegador->setDataSource(m_fonte);
    // The focus change is queued with a zero timer, so it takes place once control is back in the
    // event loop, after the navigator has dealt with the click. Passing w as context drops the
    // call if the control is destroyed first.
    m_fonte->setBeforeAction([this](platform::ui::Navigator::Action a) -> Status {
        if (a == platform::ui::Navigator::Action::Insert) {
            QWidget *w = controle(campoLancaEcf(c::Cod_Tot_Par));
            QTimer::singleShot(0, w, [w] { w->setFocus(); });
        }
        return {};
    });
    // Fechar com uma linha em digitação não sai, por nenhum caminho (Fechar, Esc, a
    // caixa da janela): o usuário grava ou cancela antes.
    m_fonte->setWindowLeave([this]() -> Status {
        platform::ui::showInformation(this, QStringLiteral("Primeiramente, salve as alterações realizadas."));
        // The user has already been told why, so the refusal goes back as a silent abort, which
        // callers can tell apart from an error that still needs a message.
        return platform::ui::silentAbort();
    });
    layout->addWidget(m_navegador);
    auto *grade = new QGridLayout;
    // Each entry is label, column and tooltip, in the order in which the loop below unpacks them.
    // The array order is also the row order on screen.
    const std::tuple<const char *, const char *, const char *> campos[] = {
        {"Código do totalizador", c::Cod_Tot_Par, "Código do totalizador"},
        {"Valor acumulado", c::Vlr_Acum_Tot, "Valor acumulado no totalizador, relativo à respectiva Redução Z"},
        {"Número do totalizador", c::Nr_Tot,
         "Número do Totalizador quando ocorrer mais de uma situação com a mesma carga tributária efetiva"},
        {"Descrição", c::Descr_Nr_Tot,
         "Descrição da situação tributária relativa ao totalizador parcial, quando houver mais de um com a mesma "
         "carga tributária efetiva"},
        {"Município de origem (F2)", c::Cod_Mun_Orig, "Código do município de origem"}};
    int linha = 0;
    for (const auto &[rotulo, campo, dica] : campos) {
        auto *e = new platform::ui::DbLineEdit(this);
        e->bind(m_fonte, campoLancaEcf(campo));
        e->setToolTip(QString::fromUtf8(dica));
        auto *r = new QLabel(QString::fromUtf8(rotulo), this);
        r->setBuddy(e);
        grade->addWidget(r, linha, 0);
        // The row advances here, after the label has used the same number; swapping the two
        // addWidget calls would put label and field on different rows.
        grade->addWidget(e, linha++, 1);
        m_controles.insert(campoLancaEcf(campo), e);
    }
    layout->addLayout(grade);
    auto *lista = new platform::ui::DbGrid(this);
    lista->setDataSource(m_fonte, {platform::ui::DatasetModel::Column(campoLancaEcf(c::Cod_Tot_Par), QStringLiteral("Cód. Tot.")),
                                   platform::ui::DatasetModel::Column(campoLancaEcf(c::Vlr_Acum_Tot), QStringLiteral("Vlr. Acum.")),
                                   platform::ui::DatasetModel::Column(campoLancaEcf(c::Nr_Tot), QStringLiteral("Nr. Tot."))});
    lista->setReadOnly(true);
    layout->addWidget(lista, 1);
    m_fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    m_fechar->setToolTip(QStringLiteral("Fechar janela"));
    // Push buttons in a QDialog are auto-default unless told otherwise, so without this Enter in a
    // field could press Fechar.
    m_fechar->setAutoDefault(false);
    layout->addWidget(m_fechar, 0, Qt::AlignRight);
    connect(m_fechar, &QPushButton::clicked, this, [this] { reject(); });
}

// The row is put into edit mode only after a code has been chosen, so giving up the search leaves
// a browsed row untouched. Without a search function the call does nothing.
void TFrmLancaTotalizadoresParciais::PesquisaMunicipio()
{
    if (!m_pesquisarMunicipio)
        return;
    if (const auto codigo = m_pesquisarMunicipio(this)) {
        if (!m_ecft.isEditing())
            if (Status s = m_ecft.edit(); !s)
                return;
        m_ecft.field(campoLancaEcf(c::Cod_Mun_Orig)).setAsString(*codigo);
    }
}

// F2 is taken only while the municipality field has the focus. Other keys go on to QDialog, which
// is how Esc reaches reject().
void TFrmLancaTotalizadoresParciais::keyPressEvent(QKeyEvent *evento)
{
    if (evento->key() == Qt::Key_F2 && focusWidget() == controle(campoLancaEcf(c::Cod_Mun_Orig))) {
        PesquisaMunicipio();
        return;
    }
    QDialog::keyPressEvent(evento);
}

// The button calls this directly, and QDialog routes both Esc and the window's close box here, so
// one test covers them all. Leaving out the base call is what keeps the dialog open.
void TFrmLancaTotalizadoresParciais::reject()
{
    // Text still sitting in a control is sent to the record before the editing test. A failure
    // here is logged and does not decide the outcome; the pending edit below does.
    platform::logFailure(m_fonte->updateRecord(), u"totalizadores parciais: valores digitados ao fechar");
    if (m_ecft.isEditing()) {
        platform::ui::showInformation(this, QStringLiteral("Primeiramente, salve as alterações realizadas."));
        return;
    }
    QDialog::reject();
}

// --- Lançamento das reduções ----------------------------------------------------------

TFrmLancaECF::TFrmLancaECF(QWidget *parent, const TabelasLancaECF &tabelas, ServicosLancaECF servicos,
                           OpcoesLancaECF opcoes)
    : TModelForm(parent), m_tabelas(tabelas), m_servicos(std::move(servicos)), m_opcoes(std::move(opcoes))
{
    platform::ui::declareHooks(this, {{"pesquisarCfop", bool(m_servicos.pesquisarCfop)},
                                      {"pesquisarCca", bool(m_servicos.pesquisarCca)},
                                      {"pesquisarAnexo", bool(m_servicos.pesquisarAnexo)},
                                      {"pesquisarMunicipio", bool(m_servicos.pesquisarMunicipio)},
                                      {"consultarCfop", bool(m_servicos.consultarCfop)},
                                      {"abrirRcpe", bool(m_servicos.abrirRcpe)}});
    setWindowTitle(QStringLiteral("Lançamento de ECF"));
    Panel4()->setText(QStringLiteral("Lançamento de ECF"));
    ScrollBox1()->hide();
    m_fonteMestre = new platform::ui::DataSource(m_tabelas.ecfm, this);
    m_fonteAnalitica = new platform::ui::DataSource(m_tabelas.ecfa, this);
    setDataSource(m_fonteMestre);

    // Creates a control of the right kind, binds it and registers it. The date flag wins over the
    // value flag if both are set. Because lookup goes by column name alone, a column present in
    // both tables, such as DtEmissao, may have an edit control for just one of them; the grid
    // shows the other.
    const auto edit = [this](platform::ui::DataSource *fonte, const char *campo, bool data = false, bool valor = false) {
        platform::ui::DbLineEdit *e = nullptr;
        if (data) {
            e = new platform::ui::DbDateEdit(this);
            e->setTypingAid(comum::BarraDaDataNoCampo);
        } else if (valor) {
            e = new platform::ui::DbCurrencyEdit(this);
            e->setTypingAid(comum::PontoViraVirgulaNoCampo);
        } else {
            e = new platform::ui::DbLineEdit(this);
        }
        e->bind(fonte, campoLancaEcf(campo));
        m_controles.insert(campoLancaEcf(campo), e);
        return e;
    };
    // A logical column takes two grid columns, label then field: coluna 2 lands in grid columns 4
    // and 5. That is why blocks meant to fill the three-pair layouts span six columns. The label
    // gets its parent when the layout takes it in.
    const auto rotulado = [](QGridLayout *g, int linha, int coluna, const QString &rotulo, QWidget *w) {
        auto *r = new QLabel(rotulo);
        r->setBuddy(w);
        g->addWidget(r, linha, coluna * 2);
        g->addWidget(w, linha, coluna * 2 + 1);
    };

    auto *exercicio = new QLabel(QStringLiteral("Exercício Atual: ") + QString::number(m_opcoes.exercicio), this);
    corpo()->addWidget(exercicio);
    auto *mestre = new QGroupBox(QStringLiteral(" Registro Mestre: "), this);
    auto *gm = new QGridLayout(mestre);
    rotulado(gm, 0, 0, QStringLiteral("Data de emissão"), edit(m_fonteMestre, c::DtEmissao, true));
    rotulado(gm, 0, 1, QStringLiteral("Cód. ECF (F2)"), edit(m_fonteMestre, c::CodECF));
    rotulado(gm, 0, 2, QStringLiteral("Nº Máquina"), edit(m_fonteMestre, c::NumrMaqn));
    rotulado(gm, 1, 0, QStringLiteral("Nº de série de fabricação"), edit(m_fonteMestre, c::NumrSerieFabric));
    auto *modelo = edit(m_fonteMestre, c::ModDocmFiscal);
    modelo->setToolTip(QStringLiteral("Exemplos de modelos:  2B, 2C e 2D"));
    rotulado(gm, 1, 1, QStringLiteral("Mod. do doc. fiscal"), modelo);
    rotulado(gm, 1, 2, QStringLiteral("Nº COO da redução Z"), edit(m_fonteMestre, c::NumrContadorRedZ));
    rotulado(gm, 2, 0, QStringLiteral("Posição CRO"), edit(m_fonteMestre, c::CRO));
    auto *coo = new QGroupBox(QStringLiteral(" Número do COO (Controle de Ordem de Operação) em relação ao "), this);
    auto *gc = new QGridLayout(coo);
    rotulado(gc, 0, 0, QStringLiteral("Início do dia"), edit(m_fonteMestre, c::NCOOID));
    rotulado(gc, 0, 1, QStringLiteral("Final do dia"), edit(m_fonteMestre, c::NCOOFD));
    gm->addWidget(coo, 3, 0, 1, 6);
    auto *gt = new QGroupBox(QStringLiteral(" Valor do Grande Total ou Totalizador Geral em relação a "), this);
    auto *gg = new QGridLayout(gt);
    rotulado(gg, 0, 0, QStringLiteral("Início do dia"), edit(m_fonteMestre, c::VlrGrndTotalInicDia, false, true));
    rotulado(gg, 0, 1, QStringLiteral("Final do dia"), edit(m_fonteMestre, c::VlrGrndTotalFinDia, false, true));
    m_parciais = new QPushButton(QStringLiteral("&Parciais"), this);
    gg->addWidget(m_parciais, 0, 4);
    gm->addWidget(gt, 4, 0, 1, 6);
    m_rcpe = new QPushButton(QStringLiteral("&RCPE"), this);
    // Without a focus policy a click on this button does not pull the focus out of the field being
    // typed in, so the click by itself is not a field exit.
    m_rcpe->setFocusPolicy(Qt::NoFocus);
    m_rcpe->setVisible(bool(m_servicos.abrirRcpe));
    gm->addWidget(m_rcpe, 5, 5);
    // O navegador das reduções fica no quadro do registro mestre, como o do analítico
    // fica no seu; o quadro do navegador da janela-modelo some.
    {
        using A = platform::ui::Navigator::Action;
        DBNavigator1()->setVisibleActions(
            {A::First, A::Prior, A::Next, A::Last, A::Insert, A::Delete, A::Edit, A::Post, A::Cancel});
        gm->addWidget(DBNavigator1(), 5, 0, 1, 4, Qt::AlignLeft);
        GroupBox1()->hide();
    }
    corpo()->addWidget(mestre);

    auto *analitico = new QGroupBox(QStringLiteral(" Registro Analítico: "), this);
    auto *ga = new QGridLayout(analitico);
    m_navegadorAnalitico = new platform::ui::Navigator(this);
    m_navegadorAnalitico->setDataSource(m_fonteAnalitica);
    m_navegadorAnalitico->setVisibleActions({platform::ui::Navigator::Action::First, platform::ui::Navigator::Action::Prior,
                                             platform::ui::Navigator::Action::Next, platform::ui::Navigator::Action::Last,
                                             platform::ui::Navigator::Action::Insert, platform::ui::Navigator::Action::Delete,
                                             platform::ui::Navigator::Action::Edit, platform::ui::Navigator::Action::Post,
                                             platform::ui::Navigator::Action::Cancel});
    ga->addWidget(m_navegadorAnalitico, 0, 0, 1, 6);
    auto *situacao = new ComboCodigoEcf(this, {QStringLiteral("0 - Tributado"), QStringLiteral("1 - ST CFOP 5401"),
                                               QStringLiteral("2 - ST CFOP 5402"), QStringLiteral("3 - ST CFOP 5403"),
                                               QStringLiteral("4 - ST CFOP 5405"), QStringLiteral("5 - Isento"),
                                               QStringLiteral("6 - Não incidência"), QStringLiteral("7 - Cancelamentos"),
                                               QStringLiteral("8 - Descontos"), QStringLiteral("9 - ISSQN")});
    // This combo is not built by the edit helper, so it has to be bound and registered by hand;
    // ajustarAliquota() and the insert focus look it up by column name.
    situacao->bind(m_fonteAnalitica, campoLancaEcf(c::StucTrib));
    m_controles.insert(campoLancaEcf(c::StucTrib), situacao);
    rotulado(ga, 1, 0, QStringLiteral("Sit. tributária"), situacao);
    rotulado(ga, 1, 1, QStringLiteral("CFOP"), edit(m_fonteAnalitica, c::CFOP));
    rotulado(ga, 1, 2, QStringLiteral("CCA(F2)"), edit(m_fonteAnalitica, c::CCA));
    rotulado(ga, 2, 0, QStringLiteral("Vlr. Acum. Tot. Parcial"), edit(m_fonteAnalitica, c::VlrAcumTotalizParcial, false, true));
    rotulado(ga, 2, 1, QStringLiteral("Alíq."), edit(m_fonteAnalitica, c::AliqSubsTrib));
    rotulado(ga, 2, 2, QStringLiteral("Vlr. Icms"), edit(m_fonteAnalitica, c::VlrIcms, false, true));
    auto *trib = new ComboCodigoEcf(this, {QStringLiteral("0 - Não tributada"), QStringLiteral("1 - Combustível"),
                                           QStringLiteral("2 - Comércio")});
    trib->bind(m_fonteAnalitica, campoLancaEcf(c::Trib));
    m_controles.insert(campoLancaEcf(c::Trib), trib);
    rotulado(ga, 3, 0, QStringLiteral("Trib."), trib);
    auto *anexo = edit(m_fonteAnalitica, c::SN_CodAnexo);
    auto *rotuloAnexo = new QLabel(QStringLiteral("Anexo Simples Nacional (F2)"), this);
    rotuloAnexo->setBuddy(anexo);
    ga->addWidget(rotuloAnexo, 3, 2);
    ga->addWidget(anexo, 3, 3);
    // With a single annex the control is hidden but still created and registered, so controle()
    // keeps finding it. The label was built apart from the rotulado helper because it has to be
    // hidden together with the field.
    anexo->setVisible(m_opcoes.variosAnexos);
    rotuloAnexo->setVisible(m_opcoes.variosAnexos);
    auto *grade = new platform::ui::DbGrid(this);
    QList<platform::ui::DatasetModel::Column> colunas;
    for (const auto &[campo, titulo] : std::initializer_list<std::pair<const char *, const char *>>{
             {c::DtEmissao, "Data"}, {c::NumrMaqn, "Máquina"}, {c::StucTrib, "Sit."}, {c::AliqSubsTrib, "Alíq."},
             {c::VlrAcumTotalizParcial, "Vlr. Acum."}, {c::VlrIcms, "Vlr. Icms"}, {c::Trib, "Trib."},
             {c::CFOP, ""}, {c::CCA, ""}, {c::SN_CodAnexo, "Anexo"}}) {
        // These columns come from the analytic table itself, including its own date and machine
        // number, which have no edit control in this group.
        platform::ui::DatasetModel::Column coluna(campoLancaEcf(campo), QString::fromUtf8(titulo));
        coluna.readOnly = true;
        colunas.append(coluna);
    }
    grade->setDataSource(m_fonteAnalitica, colunas);
    grade->setReadOnly(true);
    ga->addWidget(grade, 4, 0, 1, 6);
    m_lancamentos = new QPushButton(QStringLiteral("&Lançamentos"), this);
    m_lancamentos->setToolTip(QStringLiteral("Confere se o total dos lançamentos parciais batem com a diferença entre "
                                             "o Valor do Grande Total no início e no fim do dia"));
    ga->addWidget(m_lancamentos, 5, 5);
    corpo()->addWidget(analitico);
    corpo()->addWidget(new QLabel(m_opcoes.razaoSocial, this));
    for (QPushButton *b : {m_parciais, m_rcpe, m_lancamentos})
        b->setAutoDefault(false);

    QMenu *menu = MainMenu1()->addMenu(QStringLiteral("&Verificações"));
    m_verificarModelo = menu->addAction(QStringLiteral("Verificar campo modelo doc. fiscal"));
    m_verificarModelo->setShortcut(QKeySequence(Qt::Key_F3));
    m_excluirMes = menu->addAction(QStringLiteral("Excluir lançamentos por mês"));
    m_excluirZerados = menu->addAction(QStringLiteral("Excluir todos registros analíticos com valores zerados"));
    connect(m_verificarModelo, &QAction::triggered, this, [this] { VerificarModeloClick(); });
    connect(m_excluirMes, &QAction::triggered, this, [this] { ExcluirMesClick(); });
    connect(m_excluirZerados, &QAction::triggered, this, [this] { ExcluirZeradosClick(); });
    connect(m_lancamentos, &QPushButton::clicked, this, [this] { BttnLancamentosClick(); });
    connect(m_parciais, &QPushButton::clicked, this, [this] { BttnParciaisClick(); });
    // The test is repeated here although the button is hidden when the function is absent.
    // Afterwards the focus goes to the opening COO field, where typing continues.
    connect(m_rcpe, &QPushButton::clicked, this, [this] {
        if (m_servicos.abrirRcpe)
            m_servicos.abrirRcpe(this);
        controle(campoLancaEcf(c::NCOOID))->setFocus();
    });
    // Same queued focus as in the totalizers dialog: a new analytic line starts at the tax
    // situation, whose value decides whether rate and ICMS can be typed.
    m_navegadorAnalitico->dataSource()->setBeforeAction([this](platform::ui::Navigator::Action a) -> Status {
        if (a == platform::ui::Navigator::Action::Insert) {
            QWidget *w = controle(campoLancaEcf(c::StucTrib));
            QTimer::singleShot(0, w, [w] { w->setFocus(); });
        }
        return {};
    });
    // Two triggers are needed. The combo signal reacts to a choice before it reaches the field,
    // while the data source signal covers moving to another line, cancelling and other record
    // changes.
    connect(situacao, &QComboBox::currentIndexChanged, this, [this] { ajustarAliquota(); });
    connect(m_fonteAnalitica, &platform::ui::DataSource::changed, this, [this] { ajustarAliquota(); });

    // As conferências ao sair dos campos.
    m_verificacoes = new platform::ui::ExitChecks(this);
    for (QWidget *w : {static_cast<QWidget *>(BitBtn3()), static_cast<QWidget *>(DBNavigator1()),
                       static_cast<QWidget *>(m_navegadorAnalitico), static_cast<QWidget *>(grade)})
        m_verificacoes->addSkipTarget(w);
    platform::db::Table &ecfm = *m_tabelas.ecfm;
    // Compares characters 6 to 9 of the displayed text with the fiscal year: "15/03/2024" gives
    // "2024". It reads the control, so nothing has to be written to the record first. An empty or
    // incomplete date fails the comparison as well and is refused with the same message.
    m_verificacoes->attach(controle(campoLancaEcf(c::DtEmissao)), [this, &ecfm](platform::ui::FieldExit &) -> Status {
        if (!ecfm.isEditing())
            return {};
        const QString texto = static_cast<QLineEdit *>(controle(campoLancaEcf(c::DtEmissao)))->text();
        if (texto.mid(6, 4) != QString::number(m_opcoes.exercicio)) {
            platform::ui::showError(this, QStringLiteral("Ano diferente do exercício atual."));
            return platform::ui::silentAbort();
        }
        return {};
    });
    // Applies to new masters alone, because an existing row being edited would match itself. It is
    // attached to both the machine number and the ECF code, since choosing a code through F2 also
    // fills in the machine number.
    const auto reducaoRepetida = [this, &ecfm](platform::ui::FieldExit &) -> Status {
        if (ecfm.state() != platform::db::DatasetState::Insert)
            return {};
        // The lookup below reads date and machine from the record, so the typed values must be
        // there first; otherwise it would search with the previous ones.
        if (Status s = m_fonteMestre->updateRecord(); !s)
            return s;
        auto existe = ecf::ReducaoExiste(ecfm, ecfm.field(campoLancaEcf(c::DtEmissao)).asDate(),
                                         ecfm.field(campoLancaEcf(c::NumrMaqn)).asString());
        if (!existe)
            return existe.error();
        if (*existe) {
            platform::ui::showError(this, QStringLiteral("Já existe lançamento para esta máquina nesta data."));
            QWidget *maquina = controle(campoLancaEcf(c::NumrMaqn));
            // The focus goes to the machine number even when the check was started by leaving the
            // ECF code, as the number is half of the duplicated pair. The timer delays it until
            // the exit being refused has finished.
            QTimer::singleShot(0, maquina, [maquina] { maquina->setFocus(); });
            return platform::ui::silentAbort();
        }
        return {};
    };
    m_verificacoes->attach(controle(campoLancaEcf(c::NumrMaqn)), reducaoRepetida);
    m_verificacoes->attach(controle(campoLancaEcf(c::CodECF)), reducaoRepetida);
    // Builds one exit check per column, with its own width: 6 for the counters and 3 for CRO. The
    // values are captured by copy because the check runs long after this constructor has returned,
    // so the campo pointer must refer to text that stays alive, as the column constants do.
    const auto completar = [this, &ecfm](const char *campo, int tamanho, bool cooFinal) {
        return [this, &ecfm, campo, tamanho, cooFinal](platform::ui::FieldExit &) -> Status {
            if (!ecfm.isEditing())
                return {};
            if (Status s = m_fonteMestre->updateRecord(); !s)
                return s;
            platform::db::Field &f = ecfm.field(campoLancaEcf(campo));
            const QString completo = ecf::CompletarZeros(f.asString(), tamanho);
            // Writing only on a difference avoids assigning the field again when it already has
            // its full width.
            if (completo != f.asString())
                f.setAsString(completo);
            // Just the Z reduction counter asks for this. The closing COO is derived from the
            // completed number and replaces what was in that field; when no closing number can be
            // derived, the field keeps its value.
            if (cooFinal)
                if (const auto fim = ecf::CooFinalDoDia(completo))
                    ecfm.field(campoLancaEcf(c::NCOOFD)).setAsString(*fim);
            return {};
        };
    };
    m_verificacoes->attach(controle(campoLancaEcf(c::NumrContadorRedZ)), completar(c::NumrContadorRedZ, 6, true));
    m_verificacoes->attach(controle(campoLancaEcf(c::NCOOID)), completar(c::NCOOID, 6, false));
    m_verificacoes->attach(controle(campoLancaEcf(c::NCOOFD)), completar(c::NCOOFD, 6, false));
    m_verificacoes->attach(controle(campoLancaEcf(c::CRO)), completar(c::CRO, 3, false));

    platform::db::Table &ecfa = *m_tabelas.ecfa;
    // The lookup has three outcomes: no value means an unknown CFOP and holds the user in the
    // field, an empty text means a known CFOP without an annex, and any other text is the annex.
    // The annex is stored only when the company works with several.
    m_verificacoes->attach(controle(campoLancaEcf(c::CFOP)), [this, &ecfa](platform::ui::FieldExit &) -> Status {
        if (!ecfa.isEditing() || !m_servicos.consultarCfop)
            return {};
        if (Status s = m_fonteAnalitica->updateRecord(); !s)
            return s;
        const auto anexo = m_servicos.consultarCfop(ecfa.field(campoLancaEcf(c::CFOP)).asString());
        if (!anexo) {
            platform::ui::showError(this, QStringLiteral("Cfop inexistente."));
            return platform::ui::silentAbort();
        }
        if (m_opcoes.variosAnexos && !anexo->isEmpty())
            ecfa.field(campoLancaEcf(c::SN_CodAnexo)).setAsString(*anexo);
        return {};
    });
    // Leaving the rate fills in the ICMS value, replacing whatever was there. The calculation is
    // limited to situation "0", the same condition that unlocks both fields, and it is skipped
    // while the total or the rate is null, so a blank is not treated as zero.
    m_verificacoes->attach(controle(campoLancaEcf(c::AliqSubsTrib)), [this, &ecfa](platform::ui::FieldExit &) -> Status {
        if (!ecfa.isEditing())
            return {};
        // Brings the rate just typed into the record; the calculation reads the fields, not the
        // controls.
        if (Status s = m_fonteAnalitica->updateRecord(); !s)
            return s;
        if (ecfa.field(campoLancaEcf(c::StucTrib)).asString() != u"0")
            return {};
        const platform::db::Field &acumulado = ecfa.field(campoLancaEcf(c::VlrAcumTotalizParcial));
        const platform::db::Field &aliquota = ecfa.field(campoLancaEcf(c::AliqSubsTrib));
        if (acumulado.isNull() || aliquota.isNull())
            return {};
        ecfa.field(campoLancaEcf(c::VlrIcms)).setAsCurrency(ecf::IcmsDaLinha(acumulado.asCurrency(), aliquota.asFloat()));
        return {};
    });
    resize(980, 720);
}

// Clears the closing mark on the exit checks whenever the form is shown, so that a reopened form
// does not carry it over from an earlier close. The lock state is then set for the current line.
void TFrmLancaECF::showEvent(QShowEvent *evento)
{
    TModelForm::showEvent(evento);
    m_verificacoes->setClosing(false);
    ajustarAliquota();
}

// Success and silent aborts are filtered out here, so callers can hand over any status without
// testing it; a silent abort means that its message has already been shown.
void TFrmLancaECF::mostrarFalha(const Status &s)
{
    if (!s && !platform::ui::isSilentAbort(s.error()))
        platform::ui::showError(this, s.error());
}

// Opens rate and ICMS for situation "0" and locks them otherwise. The editing test matters for the
// first line being inserted, when the table may still count as empty but has a current record to
// read. With no usable line both fields end up locked.
void TFrmLancaECF::ajustarAliquota()
{
    platform::db::Table &ecfa = *m_tabelas.ecfa;
    const bool tributado = ecfa.isActive() && (ecfa.isEditing() || !ecfa.isEmpty())
        && ecfa.field(campoLancaEcf(c::StucTrib)).asString() == u"0";
    auto *situacao = static_cast<QComboBox *>(controle(campoLancaEcf(c::StucTrib)));
    // While the user is in the combo its text prevails, because the field may still hold the old
    // code. If the field says "0" and "5 - Isento" is picked, the text does not start with 0 and
    // both fields lock at once.
    const bool escolhidoZero = situacao->hasFocus() ? situacao->currentText().startsWith(u'0') : tributado;
    for (const char *campo : {static_cast<const char *>(c::AliqSubsTrib), static_cast<const char *>(c::VlrIcms)}) {
        auto *e = static_cast<QLineEdit *>(controle(campoLancaEcf(campo)));
        platform::ui::lockBox(e, !escolhidoZero);
        // Removing the focus policy makes Tab skip the locked fields; restoring StrongFocus brings
        // them back for Tab and click.
        e->setFocusPolicy(escolhidoZero ? Qt::StrongFocus : Qt::NoFocus);
    }
}

// The base form decides first and its refusal ends the action. Date and machine number identify a
// reduction in the duplicate lookup, so they are open on insert and locked on edit. Other actions
// leave the locks as they are.
Status TFrmLancaECF::DBNavigator1BeforeAction(Action acao)
{
    if (Status s = TModelForm::DBNavigator1BeforeAction(acao); !s)
        return s;
    if (acao != Action::Insert && acao != Action::Edit)
        return {};
    const bool inclui = acao == Action::Insert;
    for (const char *campo : {static_cast<const char *>(c::DtEmissao), static_cast<const char *>(c::NumrMaqn)}) {
        auto *e = static_cast<QLineEdit *>(controle(campoLancaEcf(campo)));
        platform::ui::lockBox(e, !inclui);
    }
    // The focus must land on a field that is open: the date when inserting, the serial number when
    // editing, since the date is locked by then.
    QWidget *foco = controle(campoLancaEcf(inclui ? c::DtEmissao : c::NumrSerieFabric));
    QTimer::singleShot(0, foco, [foco] { foco->setFocus(); });
    return {};
}

// F2 is consumed here whatever has the focus, so the base form does not see it even when no search
// applies. The field holding the focus selects the search.
void TFrmLancaECF::keyPressEvent(QKeyEvent *evento)
{
    if (evento->key() == Qt::Key_F2) {
        QWidget *foco = focusWidget();
        platform::db::Table &ecfa = *m_tabelas.ecfa;
        const auto pesquisarNaAnalitica = [&](const std::function<std::optional<QString>(QWidget *)> &pesquisa,
                                              const char *campo) {
            if (!pesquisa)
                return;
            // The line enters edit mode only once a code has come back, so a cancelled search
            // changes nothing. If editing is refused, the chosen code is dropped.
            if (const auto codigo = pesquisa(this)) {
                if (!ecfa.isEditing() && !ecfa.edit())
                    return;
                ecfa.field(campoLancaEcf(campo)).setAsString(*codigo);
            }
        };
        if (foco == controle(campoLancaEcf(c::CodECF)))
            PesquisaEcf();
        else if (foco == controle(campoLancaEcf(c::CCA)))
            pesquisarNaAnalitica(m_servicos.pesquisarCca, c::CCA);
        else if (foco == controle(campoLancaEcf(c::CFOP)))
            pesquisarNaAnalitica(m_servicos.pesquisarCfop, c::CFOP);
        else if (foco == controle(campoLancaEcf(c::SN_CodAnexo)) && m_servicos.pesquisarAnexo) {
            // A árvore dos anexos grava o escolhido na linha, já em edição.
            if (!ecfa.isEditing() && !ecfa.edit())
                return;
            if (const auto codigo = m_servicos.pesquisarAnexo(this))
                ecfa.field(campoLancaEcf(c::SN_CodAnexo)).setAsString(*codigo);
        }
        return;
    }
    TModelForm::keyPressEvent(evento);
}

// Unlike the searches on the analytic line, this one does not start an edit: the master must
// already be in insert or edit. It also needs the printer register to have been supplied.
void TFrmLancaECF::PesquisaEcf()
{
    platform::db::Table &ecfm = *m_tabelas.ecfm;
    if (!ecfm.isEditing() || !m_tabelas.cadastro)
        return;
    TPesquisaECF pesquisa(this, *m_tabelas.cadastro);
    pesquisa.exec();
    if (pesquisa.escolhido().isEmpty())
        return;
    // Serial number, model and machine are read from the register's current row, so this relies on
    // the search dialog leaving it on the chosen printer.
    platform::db::Table &cad = *m_tabelas.cadastro;
    ecfm.field(campoLancaEcf(c::CodECF)).setAsString(pesquisa.escolhido());
    ecfm.field(campoLancaEcf(c::NumrSerieFabric)).setAsString(cad.field(campoLancaEcf(c::ECF_Fab)).asString());
    ecfm.field(campoLancaEcf(c::ModDocmFiscal)).setAsString(cad.field(campoLancaEcf(c::Cod_Mod)).asString());
    ecfm.field(campoLancaEcf(c::NumrMaqn)).setAsString(cad.field(campoLancaEcf(c::ECF_Cx)).asString());
}

// The check reads the stored analytic rows, so a line still being typed would distort the totals
// and has to be saved first. With no lines there is nothing to compare and the click passes
// silently.
void TFrmLancaECF::BttnLancamentosClick()
{
    platform::db::Table &ecfa = *m_tabelas.ecfa;
    if (ecfa.isEditing()) {
        platform::ui::showError(this, QStringLiteral("Primeiramente salve as alterações no registro analítico."));
        return;
    }
    if (!ecfa.isActive() || ecfa.isEmpty())
        return;
    auto conferencia = ecf::ConferirTotaisReducao(*m_tabelas.ecfm, ecfa);
    if (!conferencia)
        return mostrarFalha(conferencia.error());
    // Both results use the same message builder; only the kind of box differs, information when
    // the totals match and error when they do not.
    if (conferencia->confere())
        platform::ui::showInformation(this, ecf::MensagemConferencia(*conferencia));
    else
        platform::ui::showError(this, ecf::MensagemConferencia(*conferencia));
}

// Without a callback the dialog runs modally until the user leaves. With one, it is shown without
// blocking, handed to the callback and then closed through reject(), unless the callback has
// closed it already. Either way the dialog lives on the stack, so the callback must not keep the
// reference.
void TFrmLancaECF::BttnParciaisClick(const std::function<void(TFrmLancaTotalizadoresParciais &)> &aoMostrar)
{
    platform::db::Table &ecfm = *m_tabelas.ecfm;
    // An empty table that is being edited means the first master is still being typed; it passes
    // this test and is caught by the next one, so the user is asked to save instead of to include
    // a record.
    if (!ecfm.isActive() || (ecfm.isEmpty() && !ecfm.isEditing())) {
        platform::ui::showError(this, QStringLiteral("Primeiramente, inclua um registro mestre."));
        return;
    }
    if (ecfm.isEditing()) {
        platform::ui::showError(this, QStringLiteral("Primeiramente, salve as alterações no registro mestre."));
        return;
    }
    TFrmLancaTotalizadoresParciais parciais(this, *m_tabelas.ecft, m_servicos.pesquisarMunicipio);
    if (aoMostrar) {
        parciais.show();
        aoMostrar(parciais);
        if (parciais.isVisible())
            parciais.reject();
        return;
    }
    parciais.exec();
}

// Speaks up only when a wrong model is found or the search fails; a table without problems gives
// no message.
void TFrmLancaECF::VerificarModeloClick()
{
    auto invalido = ecf::ProcurarModeloInvalido(*m_tabelas.ecfm);
    if (!invalido)
        return mostrarFalha(invalido.error());
    if (*invalido)
        platform::ui::showError(this, QStringLiteral("Este documento possui erro no modelo de documento fiscal."));
}

// Three gates come before the deletion: the prompt may be cancelled, the typed text may be refused
// with its own message, and the confirmation names the month exactly as typed.
void TFrmLancaECF::ExcluirMesClick()
{
    const auto mes = platform::ui::inputQuery(this, QStringLiteral("Atenção: Exclusão de lançamentos!"),
                                              QStringLiteral("Informe o mês para exclusão dos lançamentos com dois dígitos:"));
    if (!mes)
        return;
    if (const auto recusa = ecf::RecusaMesExclusao(*mes)) {
        platform::ui::showError(this, *recusa);
        return;
    }
    if (!platform::ui::askYesCancelSafe(this, QStringLiteral("Tem certeza que deseja excluir os lançamentos do mês ") + *mes
                                              + QStringLiteral("?")))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The conversion has no error test of its own and counts on the refusal check above having
    // accepted the text; "03" becomes 3.
    auto apagadas = ecf::ExcluirReducoesDoMes(*m_tabelas.ecfm, mes->toInt());
    // Override cursors form a stack in Qt, so each set needs its restore. It comes before the
    // result is examined, so that an error box does not appear under the wait cursor.
    QApplication::restoreOverrideCursor();
    if (!apagadas)
        mostrarFalha(apagadas.error());
}

// Works on the analytic table directly, without asking for a period, which is why the confirmation
// describes the effect before anything runs.
void TFrmLancaECF::ExcluirZeradosClick()
{
    if (!platform::ui::askYesCancelSafe(this, QStringLiteral("Esta rotina irá apagar todos os registros analíticos\nque "
                                                         "tenham o campo Valor Acum. zerado. Confirma a operação?")))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto apagadas = ecf::ExcluirAnaliticosZerados(*m_tabelas.ecfa);
    QApplication::restoreOverrideCursor();
    if (!apagadas)
        return mostrarFalha(apagadas.error());
    // Rereads the table so that the grid stops showing the deleted lines. The status goes straight
    // to mostrarFalha, which stays quiet on success.
    mostrarFalha(m_tabelas.ecfa->refresh());
}

} // namespace fiscal::janelas
