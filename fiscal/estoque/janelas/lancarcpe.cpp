/*
 * Runs a data-entry window whose fields, grid and navigator work on one dataset through a single
 * DataSource. The constructor builds the controls first, then the menu, then the checks that run
 * when a field is left, because those checks look controls up by field name. Rule functions decide
 * whether a value is accepted, and the window turns their answers into message boxes, focus moves
 * or a silent abort. An event filter on the edit fields adds the decimal comma, the F2 searches
 * and the automatic item search on a new row. The menu operations act on the same dataset, and
 * several of them report through one shared helper. The last note number and the last divisor live
 * in a static shared by the windows of this class.
 */
#include "fiscal/estoque/janelas/lancarcpe.h"

#include "common/regras/facilitadigitacao.h"
#include "fiscal/estoque/operacoesrcpe.h"
#include "fiscal/regras/regrasitens.h"
#include "fiscal/tabelas/campos.h"
#include "platform/errors/abort.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/exitchecks.h"
#include "platform/ui/fieldcontrols.h"
#include "platform/ui/inputbox.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/reachkey.h"
#include "platform/text/brformat.h"
#include "platform/ui/servicehooks.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace fiscal::estoque::janelas {

namespace cp = fiscal::campos;
namespace ui = platform::ui;
using platform::Status;

namespace {

// Os textos que a janela guarda enquanto o programa roda.
struct MemoriaRcpe {
    // ultimaNota seeds the prompts of both note searches. divisor is filled by the quantity
    // conversion, offered by the unit value conversion, and cleared when a row is posted by button
    // or a navigator action starts, so that a factor from one row is not proposed for another.
    QString ultimaNota, dividendo, divisor;
};
MemoriaRcpe &memoriaRcpe()
{
    // Built on the first call and kept until the program ends, so a window that is closed and
    // opened again still finds the texts. The caller gets a reference and writes straight into the
    // shared copy.
    static MemoriaRcpe m;
    return m;
}

// Fields where a typed point becomes a comma. A new numeric field has to be listed here as well as
// laid out in montar, because eventFilter consults this list and not the flag given to campo.
const char16_t *const kCamposValorRcpe[] = {cp::Qtde,     cp::VlrUntr,   cp::VlrContabil, cp::VlrDesc,
                                            cp::BCIcms,   cp::AliqIcms,  cp::VlrIcms,     cp::BCIcmsST,
                                            cp::VlrIcmsST, cp::BCIpi,    cp::AliqIpi,     cp::VlrIpi};

bool campoValorRcpe(const QString &nome)
{
    // The comparison is by content, through QStringView, since the names are char16_t pointers and
    // two equal names need not share an address.
    for (const char16_t *c : kCamposValorRcpe)
        if (nome == QStringView(c))
            return true;
    return false;
}

// Os controles da nota: sem parada do Tab quando a nota vem do documento.
const char16_t *const kCamposNotaRcpe[] = {cp::Data, cp::Especie_SemAcento, cp::Serie_SemAcento, cp::Nota,
                                           cp::NotaA, cp::RazaoSocial, cp::CNPJ, cp::InscricaoEstadual,
                                           cp::UF,   cp::CFOP, cp::Obsv, cp::NumrMaqn, cp::TipoNF};

// Os rótulos que, clicados, fazem uma conta do campo ao lado: a mesma do item do menu.
struct RotuloClicavel {
    // campo selects the edit whose label becomes a button. itemMenu serves both as the caption of
    // the menu item and as the tail of the declared key path, so the two cannot drift apart. A
    // null dica means no tooltip.
    const char16_t *campo;
    const char16_t *dica;
    const char16_t *itemMenu;
    void (TLancaRCPE::*acao)();
};
const RotuloClicavel kRotulosClicaveis[] = {
    {cp::Qtde, u"Clique aqui para recalcular a quantidade em função do Valor Total e Unitário",
     u"Recalcular Quantidade Dividindo Valor Total por Unitário", &TLancaRCPE::QuantidadePeloTotalClick},
    {cp::VlrUntr, nullptr, u"Conversão de valor unitário", &TLancaRCPE::ValorUnitarioClick},
};

} // namespace

// Stores the leading code instead of the whole caption: with a width of 1, "2- Saída" is written
// as "2". The captions therefore have to start with their code, and a longer code needs a larger
// width. When the field rejects the text, the error quotes the full caption.
Status ComboCodigo::storeValue(platform::db::Field &field)
{
    if (!field.setAsString(currentText().left(m_largura).trimmed()))
        return platform::makeError(QStringLiteral("Valor inválido: ") + currentText());
    return {};
}

// Lets the point key act as the decimal comma. Returning true tells the filter to swallow the
// original key, so the point does not reach the edit. Read-only edits and other events go through
// unchanged.
bool TrocarPontoPorVirgula(QLineEdit *edit, QEvent *evento)
{
    if (!edit || evento->type() != QEvent::KeyPress || edit->isReadOnly())
        return false;
    auto *tecla = static_cast<QKeyEvent *>(evento);
    if (tecla->text() != u".")
        return false;
    // Moves the cursor to the end and drops any selection, so the comma is appended instead of
    // replacing selected text. With "12" selected, typing a point gives "12," and not a lone
    // comma.
    edit->end(false);
    QKeyEvent virgula(QEvent::KeyPress, Qt::Key_Comma, Qt::NoModifier, QStringLiteral(","));
    // The synthetic key passes through the same event filter, but its text is a comma, so it fails
    // the test above and there is no recursion.
    QCoreApplication::sendEvent(edit, &virgula);
    return true;
}

TLancaRCPE::TLancaRCPE(QWidget *parent, ConjuntosRcpe conjuntos, ServicosRcpe servicos)
    : TModelForm(parent), m_c(std::move(conjuntos)), m_s(std::move(servicos))
{
    // Reads m_s because the servicos parameter has already been moved from. Converting each hook
    // to bool reports whether the caller supplied it.
    platform::ui::declareHooks(this, {{"pesquisarModelo", bool(m_s.pesquisarModelo)},
                                      {"pesquisarCfop", bool(m_s.pesquisarCfop)},
                                      {"pesquisarItem", bool(m_s.pesquisarItem)},
                                      {"cadastrarParticipante", bool(m_s.cadastrarParticipante)},
                                      {"cadastroItens", bool(m_s.cadastroItens)},
                                      {"cadastroUnidades", bool(m_s.cadastroUnidades)},
                                      {"areaTransferencia", bool(m_s.areaTransferencia)}});
    setWindowTitle(QStringLiteral("Lançamento Reg. de Controle da Produção e do Estoque"));
    Panel4()->setText(QStringLiteral("Lançamento Reg. de Controle da Produção e do Estoque"));
    m_fonte = new ui::DataSource(m_c.rcpe, this);
    setDataSource(m_fonte);
    // A pesquisa de itens abre uma só vez em cada linha nova: a volta do foco ao
    // "ID Item" quando ela fecha não a abre de novo.
    m_pesquisaPendente = m_c.rcpe->state() == platform::db::DatasetState::Insert;
    // Arms the item search when the state goes from another one into Insert, and disarms it on
    // leaving Insert. Other notifications, including a second one while still inserting, must not
    // rearm it, or the search would open again on the same row.
    connect(m_fonte, &ui::DataSource::changed, this, [this](int mudanca, int) {
        if (mudanca != int(platform::db::DatasetChange::State))
            return;
        const bool inserindo = m_c.rcpe->state() == platform::db::DatasetState::Insert;
        if (inserindo && !m_inserindo)
            m_pesquisaPendente = true;
        else if (!inserindo)
            m_pesquisaPendente = false;
        m_inserindo = inserindo;
    });
    // Gives the handler above its starting point: a window opened on an inserting row counts as
    // already inside Insert, so a repeated state notice is not taken for a new row.
    m_inserindo = m_pesquisaPendente;
    m_checks = new ui::ExitChecks(this);
    m_checks->addSkipTarget(BitBtn3());
    m_checks->addSkipTarget(DBNavigator1());
    // The order matters from here: montar binds to m_fonte and fills m_controles, and
    // ligarConferencias needs both those controls and m_checks.
    montar();
    montarMenu();
    ligarConferencias();
}

// Creates one bound edit and registers it in two maps: by name for controle, and by widget for
// eventFilter and the F2 menu item. The combos and the check box are created elsewhere and enter
// the first map alone, so they get neither the comma nor the field search.
ui::DbLineEdit *TLancaRCPE::campo(const QString &nome, bool valor)
{
    ui::DbLineEdit *e = nome == cp::Data ? new ui::DbDateEdit(this) : new ui::DbLineEdit(this);
    if (nome == cp::Data)
        e->setTypingAid(comum::BarraDaDataNoCampo);
    e->setObjectName(nome);
    e->bind(m_fonte, nome);
    if (valor)
        e->setMinimumWidth(90);
    e->installEventFilter(this);
    m_controles.insert(nome, e);
    m_campoDoControle.insert(e, nome);
    return e;
}

void TLancaRCPE::montar()
{
    // No alto, as linhas já lançadas: aberta por uma nota, os itens dela.
    ScrollBox1()->hide();
    m_grade = new ui::DbGrid(this);
    m_grade->setObjectName(QStringLiteral("GradeRcpe"));
    m_grade->setDataSource(m_fonte, {{cp::Data, QStringLiteral("Data")},
                                     {cp::Especie_SemAcento, QStringLiteral("Espécie")},
                                     {cp::Nota, QStringLiteral("Nota")},
                                     {cp::CodgItem, QStringLiteral("Código")},
                                     {cp::DscrItem, QStringLiteral("Descrição")},
                                     {cp::Qtde, QStringLiteral("Quantidade")},
                                     {cp::Undd, QStringLiteral("Unidade")},
                                     {cp::VlrUntr, QStringLiteral("Valor Unitário")},
                                     {cp::VlrContabil, QStringLiteral("Valor Total")},
                                     {cp::VlrDesc, QStringLiteral("Desconto")}});
    // The grid takes focus by mouse click, which keeps it out of the Tab path through the entry
    // fields.
    m_grade->setFocusPolicy(Qt::ClickFocus);
    corpo()->addWidget(m_grade, 1);

    auto *nota = new QGroupBox(QStringLiteral(" Documento Fiscal "), this);
    auto *gn = new QGridLayout(nota);
    const std::pair<const char16_t *, const char16_t *> camposNota[] = {
        {cp::Data, u"Data"},         {cp::Especie_SemAcento, u"Espécie"}, {cp::Serie_SemAcento, u"Série"},
        {cp::Nota, u"Nota"},         {cp::NotaA, u"Nota até"},            {cp::CNPJ, u"CNPJ (F2)"},
        {cp::RazaoSocial, u"Razão Social"}, {cp::InscricaoEstadual, u"Insc. Estadual"}, {cp::UF, u"UF"},
        {cp::CFOP, u"CFOP"},         {cp::Obsv, u"Observação"},           {cp::NumrMaqn, u"Nº Máquina"}};
    int i = 0;
    // Four label and edit pairs fit in a row, so the grid has eight columns. Index 5, the CNPJ,
    // lands in row 1, with its label in column 2 and its edit in column 3.
    for (const auto &[nome, rotulo] : camposNota) {
        auto *e = campo(QString::fromUtf16(nome));
        gn->addWidget(new QLabel(QString::fromUtf16(rotulo), nota), i / 4, (i % 4) * 2);
        gn->addWidget(e, i / 4, (i % 4) * 2 + 1);
        ++i;
    }
    // The cast holds because campo created this control. It would be wrong for names that montar
    // maps to a combo or a check box. The CNPJ exit check fills this field and the two others
    // copied from the supplier.
    static_cast<ui::DbLineEdit *>(controle(cp::RazaoSocial))->setReadOnly(true);
    static_cast<ui::DbLineEdit *>(controle(cp::InscricaoEstadual))->setReadOnly(true);
    auto *tipo = new ComboCodigo(nota, 1);
    tipo->setObjectName(QString(cp::TipoNF));
    tipo->addItems({QStringLiteral("1- Entrada"), QStringLiteral("2- Saída"), QStringLiteral("3- ECF")});
    tipo->bind(m_fonte, cp::TipoNF);
    m_controles.insert(cp::TipoNF, tipo);
    // The twelve edits above fill rows 0 to 2, so row 3 is free. A thirteenth entry in camposNota
    // would land on this same row.
    gn->addWidget(new QLabel(QStringLiteral("Tipo de NF"), nota), 3, 0);
    gn->addWidget(tipo, 3, 1);
    corpo()->addWidget(nota);

    auto *item = new QGroupBox(QStringLiteral(" Item "), this);
    auto *gi = new QGridLayout(item);
    const std::tuple<const char16_t *, const char16_t *, bool> camposItem[] = {
        {cp::IDItem, u"ID Item (F2)", false},     {cp::CodgItem, u"Código", false},
        {cp::DscrItem, u"Descrição", false},      {cp::Undd, u"Unidade (F2)", false},
        {cp::Qtde, u"Quantidade", true},          {cp::VlrUntr, u"Valor Unitário", true},
        {cp::VlrContabil, u"Valor Total", true},  {cp::VlrDesc, u"Desconto", true},
        {cp::BCIcms, u"BC Icms", true},           {cp::AliqIcms, u"Alíq. Icms", true},
        {cp::VlrIcms, u"Valor Icms", true},       {cp::BCIcmsST, u"BC Icms ST", true},
        {cp::VlrIcmsST, u"Valor Icms ST", true},  {cp::BCIpi, u"BC Ipi", true},
        {cp::AliqIpi, u"Alíq. Ipi", true},        {cp::VlrIpi, u"Valor Ipi", true},
        {cp::Cod_Nat, u"Cód. Natureza (F2)", false}, {cp::CodCta, u"Conta", false},
        {cp::EtrdQtdeConv, u"Entrada convertida", false}, {cp::EtrdUndd, u"Un.", false},
        {cp::SaidQtdeConv, u"Saída convertida", false},   {cp::SaidUndd, u"Un.", false}};
    i = 0;
    // Uses the same four-pair layout as the note group. The 22 entries take indexes 0 to 21 and
    // end in row 5, which is why the combo and the check box below are placed in row 6. More than
    // 24 entries would collide with them.
    for (const auto &[nome, rotulo, valor] : camposItem) {
        auto *e = campo(QString::fromUtf16(nome), valor);
        // Os rótulos da quantidade e do valor unitário, clicados, fazem a conta de cada um;
        // pelo teclado, a mesma conta está no menu "&Arquivo".
        const RotuloClicavel *clicavel = nullptr;
        for (const RotuloClicavel &r : kRotulosClicaveis)
            if (QString::fromUtf16(nome) == QString::fromUtf16(r.campo))
                clicavel = &r;
        if (clicavel) {
            auto *rotuloBotao = new QPushButton(QString::fromUtf16(rotulo), item);
            rotuloBotao->setFlat(true);
            // In a Qt dialog an auto-default button can answer the Enter key. Turning that off
            // keeps Enter in a field from starting the calculation.
            rotuloBotao->setAutoDefault(false);
            // Clicking the label leaves the focus where it was, and Tab does not stop on it. The
            // click handlers move the focus themselves when they need to.
            rotuloBotao->setFocusPolicy(Qt::NoFocus);
            if (clicavel->dica)
                rotuloBotao->setToolTip(QString::fromUtf16(clicavel->dica));
            connect(rotuloBotao, &QPushButton::clicked, this, clicavel->acao);
            platform::ui::declareReachKey(rotuloBotao,
                                          QStringLiteral("Arquivo > ") + QString::fromUtf16(clicavel->itemMenu));
            gi->addWidget(rotuloBotao, i / 4, (i % 4) * 2);
            gi->addWidget(e, i / 4, (i % 4) * 2 + 1);
            ++i;
            continue;
        }
        gi->addWidget(new QLabel(QString::fromUtf16(rotulo), item), i / 4, (i % 4) * 2);
        gi->addWidget(e, i / 4, (i % 4) * 2 + 1);
        ++i;
    }
    // These fields stay bound and visible but refuse typing. The cast is valid because each of
    // them came from campo.
    for (const char16_t *somenteLeitura : {cp::CodgItem, cp::DscrItem, cp::EtrdQtdeConv, cp::EtrdUndd,
                                           cp::SaidQtdeConv, cp::SaidUndd})
        static_cast<ui::DbLineEdit *>(controle(QString::fromUtf16(somenteLeitura)))->setReadOnly(true);
    auto *codigo = new ComboCodigo(item, 1);
    codigo->setObjectName(QString(cp::CodgEtrdSaid));
    codigo->addItems({QStringLiteral("1- No próprio estabelecimento"), QStringLiteral("2- Em outro estabelecimento"),
                      QStringLiteral("3- Diversas")});
    codigo->bind(m_fonte, cp::CodgEtrdSaid);
    m_controles.insert(cp::CodgEtrdSaid, codigo);
    auto *movimenta = new ui::DbCheckBox(QStringLiteral("Movimenta Estoque"), item);
    // The field holds text, with "0" for unchecked and "1" for checked.
    movimenta->setTextValues(QStringLiteral("0"), QStringLiteral("1"));
    movimenta->bind(m_fonte, cp::Ind_Mov);
    m_controles.insert(cp::Ind_Mov, movimenta);
    gi->addWidget(new QLabel(QStringLiteral("Cód. (a)"), item), 6, 0);
    gi->addWidget(codigo, 6, 1, 1, 3);
    gi->addWidget(movimenta, 6, 4, 1, 2);
    corpo()->addWidget(item);

    auto *rodape = new QHBoxLayout;
    rodape->addWidget(new QLabel(m_c.razaoEmpresa, this), 1);
    rodape->addWidget(new QLabel(QStringLiteral("SPED"), this));
    m_outras = new QPushButton(QStringLiteral("Outras &Informações"), this);
    m_lancar = new QPushButton(QStringLiteral("&Lançamento"), this);
    m_lancar->setToolTip(QStringLiteral("Confere o lançamento atual e insere outro registro"));
    rodape->addWidget(m_outras);
    rodape->addWidget(m_lancar);
    corpo()->addLayout(rodape);
    connect(m_lancar, &QPushButton::clicked, this, &TLancaRCPE::BitBtn1Click);
    connect(m_outras, &QPushButton::clicked, this, &TLancaRCPE::BttnOutrasInformacoesClick);

    // Has to run after both groups are built, since it finds the controls by name. Click focus
    // takes them out of the Tab order but still lets the user correct them with the mouse.
    if (m_c.deDocumento)
        for (const char16_t *c : kCamposNotaRcpe)
            if (QWidget *w = controle(QString::fromUtf16(c)))
                w->setFocusPolicy(Qt::ClickFocus);
}

void TLancaRCPE::montarMenu()
{
    QMenu *m = menuArquivo();
    m->addSeparator();
    // Adds an action and indexes it by its caption without the ampersand. itemMenu finds it by
    // that exact text, so changing a caption also changes the lookup key. An omitted shortcut
    // leaves the action without a key.
    const auto item = [this, m](const QString &legenda, void (TLancaRCPE::*acao)(), const QKeySequence &tecla = {}) {
        QAction *a = m->addAction(legenda);
        a->setShortcut(tecla);
        connect(a, &QAction::triggered, this, acao);
        m_itens.insert(QString(legenda).remove(u'&'), a);
    };
    item(QStringLiteral("Criar lançamento transportando saldo anterior de cada item"), &TLancaRCPE::CriarTransporteClick);
    item(QStringLiteral("Excluir lançamentos de transporte de saldo anterior de todos itens"),
         &TLancaRCPE::ExcluirTransporteClick);
    item(QStringLiteral("Excluir lançamentos por mês"), &TLancaRCPE::ExcluirMesClick);
    item(QStringLiteral("Excluir todos os lançamentos"), &TLancaRCPE::ExcluirTodosClick);
    item(QStringLiteral("Localizar NF"), &TLancaRCPE::LocalizarNFClick, QKeySequence(Qt::CTRL | Qt::Key_L));
    item(QStringLiteral("Localizar próxima NF (mesmo número)"), &TLancaRCPE::LocalizarProximaNFClick,
         QKeySequence(Qt::Key_F3));
    item(QStringLiteral("Localizar qtde. não convertida"), &TLancaRCPE::LocalizarNaoConvertidaClick,
         QKeySequence(Qt::Key_F5));
    item(QStringLiteral("Preencher CNPJs em branco com 00.000.000/0000-00"), &TLancaRCPE::PreencherCnpjClick);
    item(QStringLiteral("Corrigir Espécie e Série dos lançamentos de ECF"), &TLancaRCPE::CorrigirEcfClick);
    item(QStringLiteral("Recodificar Todos os Itens"), &TLancaRCPE::RecodificarClick);
    item(QStringLiteral("Verificar cadastro de itens"), &TLancaRCPE::VerificarItensClick);
    for (const RotuloClicavel &r : kRotulosClicaveis)
        item(QString::fromUtf16(r.itemMenu), r.acao);
    QAction *pesquisa = m->addAction(QStringLiteral("Pesquisa de campo"));
    pesquisa->setShortcut(QKeySequence(Qt::Key_F2));
    // F2 in a field is handled by eventFilter. With a window-wide context Qt would match the
    // shortcut first, and the key press would not get to the filter.
    pesquisa->setShortcutContext(Qt::WidgetShortcut);
    connect(pesquisa, &QAction::triggered, this, [this] {
        // A focused widget that campo did not register yields an empty name, which matches no
        // branch of PesquisaDeCampo, so nothing opens.
        if (QWidget *w = QApplication::focusWidget())
            PesquisaDeCampo(m_campoDoControle.value(w));
    });
    // The entries for the optional registers exist when the caller supplied the matching hook,
    // which lets their handlers call it without testing again.
    if (m_s.cadastroItens) {
        QAction *a = m->addAction(QStringLiteral("Cadastro de Itens"));
        connect(a, &QAction::triggered, this, [this] { m_s.cadastroItens(this); });
    }
    if (m_s.cadastrarParticipante) {
        QAction *a = m->addAction(QStringLiteral("Cadastro de Fornecedores"));
        connect(a, &QAction::triggered, this, [this] { m_s.cadastrarParticipante(this, QString()); });
    }
    if (m_s.cadastroUnidades) {
        QAction *a = m->addAction(QStringLiteral("Cadastro de Unidades de Medidas"));
        m_itens.insert(a->text(), a);
        // The unit chosen here is discarded. Writing it into the row happens through F2 on the
        // unit field, in PesquisaDeCampo.
        connect(a, &QAction::triggered, this, [this] { m_s.cadastroUnidades(this); });
    }
}

// Returns null for a caption that was not indexed. Pass the caption without its ampersand.
QAction *TLancaRCPE::itemMenu(const QString &legenda) const { return m_itens.value(legenda); }

// Shows the message and then hands back a silent abort, which stops the caller's operation without
// a second message box for the same refusal.
Status TLancaRCPE::mostrarRecusa(const QString &mensagem, bool erro)
{
    if (erro)
        ui::showError(this, mensagem);
    else
        ui::showInformation(this, mensagem);
    return ui::silentAbort();
}

void TLancaRCPE::ligarConferencias()
{
    // The handlers below keep d by reference after this method returns. It refers to the dataset
    // behind m_c.rcpe, not to a local copy, so that dataset has to outlive the window's checks.
    platform::db::Dataset &d = *m_c.rcpe;
    m_checks->attach(controle(cp::Data), [this, &d](ui::FieldExit &saida) -> Status {
        // Heading for this button skips the date check, so a bad date does not hold the user in
        // the field.
        if (saida.destination() == BitBtn2())
            return {};
        if (const Recusa r = ConferirData(d, m_c.exercicio))
            return mostrarRecusa(r.mensagem, r.erro);
        // For a row that comes from a document, the note fields are already out of the Tab path,
        // so the entry goes on at the item. The zero timer waits until the current focus change
        // has finished; setting the focus inside it would compete with the move in progress.
        if (m_c.deDocumento)
            QTimer::singleShot(0, this, [this] { controle(cp::IDItem)->setFocus(); });
        return {};
    }, {BitBtn2()});
    m_checks->attach(controle(cp::Especie_SemAcento), [this, &d](ui::FieldExit &) -> Status {
        if (!m_c.modelos)
            return {};
        if (const Recusa r = ConferirEspecie(d, *m_c.modelos))
            return mostrarRecusa(r.mensagem, r.erro);
        return {};
    });
    // The name is captured by value because the loop variable is gone when the handler runs. The
    // first number is completed even when empty, while the second is left alone when blank, so an
    // unused range end stays blank.
    for (const char16_t *numero : {cp::Nota, cp::NotaA})
        m_checks->attach(controle(QString::fromUtf16(numero)), [&d, n = QString::fromUtf16(numero)](ui::FieldExit &) {
            const QString texto = d.field(n).asString();
            if (d.isEditing() && (n == cp::Nota || !texto.isEmpty()))
                d.field(n).setAsString(CompletarNumero(texto));
            return Status{};
        });
    m_checks->attach(controle(cp::CNPJ), [this, &d](ui::FieldExit &saida) -> Status {
        // Leaving for this button while the row is being edited starts the post-and-append routine
        // once the exit is over, and the CNPJ checks below are skipped.
        if (saida.destination() == BitBtn2() && d.isEditing()) {
            QTimer::singleShot(0, this, &TLancaRCPE::BitBtn1Click);
            return {};
        }
        QString cnpj = d.field(cp::CNPJ).asString().trimmed();
        // A blank CNPJ is accepted after a confirmation, with no supplier lookup. Answering no
        // aborts silently, since the question itself has already informed the user.
        if (cnpj.isEmpty()) {
            if (ui::askYesNo(this, QStringLiteral("Cnpj em branco. Confirma ?")))
                return {};
            return ui::silentAbort();
        }
        cnpj = regras::FormatarCnpjCpf(cnpj);
        // Writing to a field needs the dataset in edit mode. When edit fails, its status is
        // returned and nothing has been changed yet.
        if (!d.isEditing())
            if (auto s = m_fonte->edit(); !s)
                return s;
        // The formatted text is stored before the lookup, and the same text is the search key, so
        // the supplier table has to hold the CNPJ in that format to be matched.
        d.field(cp::CNPJ).setAsString(cnpj);
        if (!m_c.fornecedores)
            return {};
        auto achou = m_c.fornecedores->locate(cp::CGC, {cnpj});
        if (achou && *achou) {
            d.field(cp::RazaoSocial).setAsString(m_c.fornecedores->field(cp::Razao_Social).asString());
            d.field(cp::InscricaoEstadual).setAsString(m_c.fornecedores->field(cp::Inscricao_Estadual).asString());
            d.field(cp::UF).setAsString(m_c.fornecedores->field(cp::Estado).asString());
            return {};
        }
        const QString pergunta = QStringLiteral("Tabela: Lançamento RCPE.\r\rFornecedor não cadastrado. \rCNPJ: ") + cnpj
            + QStringLiteral("\rNF: ") + d.field(cp::Nota).asString() + QStringLiteral("\rDeseja cadastrá-lo agora ?");
        if (ui::askYesCancel(this, pergunta) && m_s.cadastrarParticipante)
            m_s.cadastrarParticipante(this, cnpj);
        // Focus stays on the CNPJ whatever the answer was, so leaving the field again repeats the
        // lookup and copies the data of a supplier registered in the meantime.
        saida.keepFocus();
        return {};
    });
    m_checks->attach(controle(cp::IDItem), [this, &d](ui::FieldExit &) -> Status {
        if (!m_c.itens)
            return {};
        if (const Recusa r = ItemEscolhido(d, *m_c.itens))
            return mostrarRecusa(r.mensagem, true);
        return {};
    });
    m_checks->attach(controle(cp::Undd), [this, &d](ui::FieldExit &saida) -> Status {
        if (!m_c.itens || !m_c.unidades)
            return {};
        const ConferenciaUnidade c = ConferirUnidade(d, *m_c.itens, *m_c.unidades);
        if (!c.recusa)
            return {};
        ui::showError(this, c.recusa.mensagem);
        // When the problem lies in the item, this exit is allowed to finish and the focus then
        // goes to the item field. Keeping the focus or aborting here would hold the user on the
        // unit, where it cannot be solved.
        if (c.foco == FocoUnidade::Item) {
            QTimer::singleShot(0, this, [this] { controle(cp::IDItem)->setFocus(); });
            return {};
        }
        saida.keepFocus();
        return ui::silentAbort();
    });
    // The total is recalculated on leaving any of these inputs, and these handlers do not refuse
    // the exit.
    for (const char16_t *c : {cp::Qtde, cp::VlrUntr, cp::AliqIcms, cp::AliqIpi})
        m_checks->attach(controle(QString::fromUtf16(c)), [this](ui::FieldExit &) {
            RecalcularTotalItem();
            return Status{};
        });
}

// The qualified name is required: inside the class the member hides the free function, and an
// unqualified call would look for a member that takes an argument.
void TLancaRCPE::RecalcularTotalItem() { estoque::RecalcularTotalItem(*m_c.rcpe); }

void TLancaRCPE::focarInicio()
{
    QWidget *alvo = controle(m_c.deDocumento ? QString(cp::IDItem) : QString(cp::Data));
    if (alvo)
        alvo->setFocus();
}

// Posts the current row, if one is being edited, and opens a new one. A failed post returns before
// append, so the user stays on the row with the typed data. A silent abort gets no box here
// because it carries no message for the user.
void TLancaRCPE::BitBtn1Click()
{
    memoriaRcpe().divisor.clear();
    platform::db::Dataset &d = *m_c.rcpe;
    if (d.isEditing())
        if (auto s = d.post(); !s) {
            if (!ui::isSilentAbort(s))
                ui::showError(this, s.error());
            return;
        }
    if (auto s = d.append(); !s) {
        ui::showError(this, s.error());
        return;
    }
    focarInicio();
}

void TLancaRCPE::BttnOutrasInformacoesClick()
{
    // The dialog shares this window's data source, so it works on the same current row. exec
    // blocks until it closes, which is why it can live on the stack.
    TFrmRCPE_OutrasInf outras(this, m_fonte, m_c);
    outras.exec();
}

void TLancaRCPE::showEvent(QShowEvent *evento)
{
    TModelForm::showEvent(evento);
    // Opened from a document, the window starts directly on a new row. The Browse test prevents a
    // second append when the dataset is already inserting, and leaves a row under edit untouched.
    if (m_c.deDocumento && m_c.rcpe->state() == platform::db::DatasetState::Browse) {
        if (auto s = m_c.rcpe->append(); !s)
            ui::showError(this, s.error());
        focarInicio();
    }
}

void TLancaRCPE::DBNavigator1Click(Action acao)
{
    // The base class performs the action first. The focus is moved afterwards, when the inserted
    // row is already current.
    TModelForm::DBNavigator1Click(acao);
    if (acao == Action::Insert)
        focarInicio();
}

Status TLancaRCPE::DBNavigator1BeforeAction(Action acao)
{
    // Cleared before the base class decides whether the action may go on, so even a refused action
    // forgets the divisor.
    memoriaRcpe().divisor.clear();
    return TModelForm::DBNavigator1BeforeAction(acao);
}

bool TLancaRCPE::eventFilter(QObject *objeto, QEvent *evento)
{
    const auto it = m_campoDoControle.constFind(objeto);
    // Objects that campo did not register go straight to the base class.
    if (it == m_campoDoControle.constEnd())
        return TModelForm::eventFilter(objeto, evento);
    const QString &nome = it.value();
    if (campoValorRcpe(nome) && TrocarPontoPorVirgula(qobject_cast<QLineEdit *>(objeto), evento))
        return true;
    platform::db::Dataset &d = *m_c.rcpe;
    // Requires a new row, a search hook and a pending flag. The flag is dropped before the search
    // is scheduled, because the focus comes back to this field when the search closes and would
    // start it again. The timer lets the focus event finish before a window opens on top.
    if (evento->type() == QEvent::FocusIn && nome == cp::IDItem && d.state() == platform::db::DatasetState::Insert
        && m_s.pesquisarItem && m_pesquisaPendente) {
        // Na linha nova, a pesquisa de itens abre ao entrar no campo, uma vez.
        m_pesquisaPendente = false;
        QTimer::singleShot(0, this, [this] { PesquisaDeCampo(cp::IDItem); });
    }
    if (evento->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(evento)->key() == Qt::Key_F2) {
        PesquisaDeCampo(nome);
        // The key is consumed even when the field has no search, so F2 does not travel on to
        // another handler.
        return true;
    }
    return TModelForm::eventFilter(objeto, evento);
}

// Opens the search that belongs to the named field. A name without a branch, or one whose hook is
// not set, does nothing. The item and unit searches open only on a row already being edited,
// whereas model and CFOP can start the edit themselves.
void TLancaRCPE::PesquisaDeCampo(const QString &nome)
{
    platform::db::Dataset &d = *m_c.rcpe;
    const auto editar = [this, &d] { return d.isEditing() || m_fonte->edit().ok(); };
    if (nome == cp::Especie_SemAcento && m_s.pesquisarModelo) {
        // editar runs after a choice was made, so cancelling the search leaves a browsed row out
        // of edit mode.
        if (const auto m = m_s.pesquisarModelo(this); m && editar()) {
            d.field(cp::Especie_SemAcento).setAsString(m->first);
            d.field(cp::Serie_SemAcento).setAsString(m->second);
        }
    } else if (nome == cp::CFOP && m_s.pesquisarCfop) {
        if (const auto c = m_s.pesquisarCfop(this); c && editar())
            d.field(cp::CFOP).setAsString(*c);
    } else if (nome == cp::CNPJ && m_s.cadastrarParticipante) {
        // Passes the current CNPJ to the register and writes nothing back here. The supplier data
        // reach the row through the exit check of the field.
        m_s.cadastrarParticipante(this, d.field(cp::CNPJ).asString());
    } else if (nome == cp::IDItem && d.isEditing() && m_s.pesquisarItem) {
        if (const auto id = m_s.pesquisarItem(this))
            d.field(cp::IDItem).setAsInteger(*id);
    } else if (nome == cp::Undd && d.isEditing() && m_s.cadastroUnidades) {
        if (const auto u = m_s.cadastroUnidades(this))
            d.field(cp::Undd).setAsString(*u);
    }
}

void TLancaRCPE::QuantidadePeloTotalClick()
{
    platform::db::Dataset &d = *m_c.rcpe;
    controle(cp::Qtde)->setFocus();
    if (!d.isEditing())
        return;
    // With a total present, the quantity is worked out from the row itself. A zero total gives
    // nothing to divide, so the user is asked for two factors instead.
    if (d.field(cp::VlrContabil).asFloat() != 0) {
        QuantidadePeloTotal(d);
        return;
    }
    const auto primeiro = ui::inputQuery(this, QStringLiteral("Conversão de quantidade - Fator 1 de 2"),
                                         QStringLiteral("Informe o primeiro fator:"), d.field(cp::Qtde).asString());
    if (!primeiro)
        return;
    const auto segundo = ui::inputQuery(this, QStringLiteral("Conversão de quantidade - Fator 2 de 2"),
                                        QStringLiteral("Informe o segundo fator:"));
    if (!segundo)
        return;
    const auto a = platform::text::BrFormat::parseDouble(primeiro->trimmed());
    const auto b = platform::text::BrFormat::parseDouble(segundo->trimmed());
    if (!a || !b) {
        ui::showInformation(this, QStringLiteral("Valores incorretos."));
        return;
    }
    // The quantity is the product of the factors: 10 and 12 give 120. The second factor, here 12,
    // is kept as typed and becomes the suggested divisor in ValorUnitarioClick, so the price of a
    // pack can be brought to the same unit. Cancelling or an unreadable number returns earlier and
    // leaves both untouched.
    d.field(cp::Qtde).setAsFloat(*a * *b);
    memoriaRcpe().divisor = *segundo;
}

void TLancaRCPE::ValorUnitarioClick()
{
    platform::db::Dataset &d = *m_c.rcpe;
    if (!d.isEditing())
        return;
    // Both prompts come filled in: the dividend with the row's unit value, the divisor with the
    // factor left by the last quantity conversion. The row changes only after the conversion
    // succeeds.
    const auto dividendo = ui::inputQuery(this, QStringLiteral("Conversão de valor unitário - Dividendo"),
                                          QStringLiteral("Informe o valor unitário a ser convertido:"),
                                          d.field(cp::VlrUntr).asString());
    if (!dividendo)
        return;
    const auto divisor = ui::inputQuery(this, QStringLiteral("Conversão de valor unitário - Divisor"),
                                        QStringLiteral("Informe a quantidade para dividir o valor unitário:"),
                                        memoriaRcpe().divisor);
    if (!divisor)
        return;
    auto r = ConverterValorUnitario(*dividendo, *divisor);
    if (!r) {
        // The kind of box depends on the exact message text. Rewording it in
        // ConverterValorUnitario without changing this literal would turn the information box into
        // an error box.
        if (r.error().message == u"Valores incorretos.")
            ui::showInformation(this, r.error().message);
        else
            ui::showError(this, r.error().message);
        return;
    }
    d.field(cp::VlrUntr).setAsFloat(*r);
}

// --- Operações do menu ------------------------------------------------------------

void ConcluirOperacao(QWidget *dono, const platform::Result<int> &r, const QString &mensagem)
{
    if (!r) {
        ui::showError(dono, r.error());
        return;
    }
    if (!mensagem.isEmpty())
        ui::showInformation(dono, mensagem);
}

void TLancaRCPE::CriarTransporteClick()
{
    if (!ui::askYesCancel(this, QStringLiteral("Esta opção irá criar um lançamento com\rnúmero de NF igual a 000000 "
                                               "trazendo o\rsaldo anterior como transporte.\rTem certeza que deseja "
                                               "continuar?")))
        return;
    auto existe = ExisteTransporte(*m_c.rcpe);
    // The second question appears when the check succeeded and found earlier carry-over rows,
    // since going on replaces them.
    if (existe && *existe
        && !ui::askYesCancelSafe(this, QStringLiteral("Já existem lançamentos de transporte de saldo anterior neste "
                                                  "exercício.\rEles serão substituídos pelos saldos transportados "
                                                  "agora.\rConfirma?")))
        return;
    TransporteSaldo t{m_c.rcpe, m_c.itens, m_c.unidades, m_c.arquivoAnterior, m_c.exercicio, m_c.ufEmpresa};
    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto r = TransportarSaldoAnterior(t);
    // Restored before the result is examined, so success and failure both undo the override and
    // the message boxes appear with the normal cursor.
    QApplication::restoreOverrideCursor();
    if (!r) {
        ui::showInformation(this, r.error().message);
        return;
    }
    ui::showInformation(this, QStringLiteral("Os saldos foram transportados com sucesso."));
}

void TLancaRCPE::ExcluirTransporteClick()
{
    if (ui::askYesCancelSafe(this, QStringLiteral("Esta opção irá excluir os lançamentos com\rnúmero de NF igual a 000000 "
                                              "trazendo o\rsaldo anterior como transporte.\rTem certeza que deseja "
                                              "continuar?")))
        ConcluirOperacao(this, ExcluirTransporte(*m_c.rcpe));
}

void TLancaRCPE::ExcluirMesClick()
{
    const auto mes = ui::inputQuery(this, QStringLiteral("Atenção: Exclusão de lançamentos!"),
                                    QStringLiteral("Informe o mês para exclusão dos lançamentos com dois dígitos:"));
    if (!mes)
        return;
    // The text is checked before the question and before toInt, which returns 0 for text that is
    // not a number. A month typed as "03" is passed on as 3.
    if (const Recusa r = ConferirMesExclusao(*mes)) {
        ui::showError(this, r.mensagem);
        return;
    }
    if (ui::askYesCancelSafe(this, QStringLiteral("Tem certeza que deseja excluir os lançamentos do mês ") + *mes + u'?'))
        ConcluirOperacao(this, ExcluirMes(*m_c.rcpe, mes->toInt()));
}

void TLancaRCPE::ExcluirTodosClick()
{
    if (ui::askYesCancelSafe(this, QStringLiteral("Confirma a exclusão de todos os registros?")))
        ConcluirOperacao(this, ExcluirTodos(*m_c.rcpe));
}

void TLancaRCPE::LocalizarNFClick()
{
    const auto texto = ui::inputQuery(this, QStringLiteral("Localizar"), QStringLiteral("Digite o número da NF"),
                                      memoriaRcpe().ultimaNota);
    if (!texto)
        return;
    // Saved before the search runs, so the number is offered again even when the search ends in an
    // error.
    memoriaRcpe().ultimaNota = *texto;
    if (auto r = LocalizarNota(*m_c.rcpe, *texto); !r)
        ui::showError(this, r.error());
}

void TLancaRCPE::LocalizarProximaNFClick()
{
    // Starts from the number last used in LocalizarNFClick. A different number typed here applies
    // to this search alone and is not stored.
    const auto texto = ui::inputQuery(this, QStringLiteral("Localizar"), QStringLiteral("Confirme o número da NF"),
                                      memoriaRcpe().ultimaNota);
    if (!texto)
        return;
    if (auto r = LocalizarProximaNota(*m_c.rcpe, *texto); !r)
        ui::showError(this, r.error());
}

void TLancaRCPE::LocalizarNaoConvertidaClick()
{
    // There are three outcomes: an error, a false value meaning nothing was found, and a true
    // value, which shows no message.
    auto r = LocalizarNaoConvertida(*m_c.rcpe);
    if (!r)
        ui::showError(this, r.error());
    else if (!*r)
        ui::showInformation(this, QStringLiteral("Não existe registro com a qtde. de entrada/saída\rnão convertida após "
                                                 "a posição inicial selecionada."));
}

void TLancaRCPE::PreencherCnpjClick()
{
    if (ui::askYesCancelSafe(this, QStringLiteral("Esta opção tem por objetivo corrigir todos os lançamentos\rdo RCPE "
                                              "preenchendo os seguintes campos: \rCNPJ com 00.000.000/0000-00, I.E. "
                                              "com Isento\re nome de fornecedor: CONSUMIDOR FINAL.\r\rConfirma esta "
                                              "operação?")))
        ConcluirOperacao(this, PreencherCnpjEmBranco(*m_c.rcpe, m_c.ufEmpresa), QStringLiteral("Operação concluída."));
}

void TLancaRCPE::CorrigirEcfClick()
{
    // Both values are collected before the confirmation, and cancelling either prompt ends the
    // operation with no row changed.
    const auto especie = ui::inputQuery(this, QStringLiteral("Alterar Espécie"), QStringLiteral("Informa a nova Espécie."),
                                        QStringLiteral("PDV"));
    if (!especie)
        return;
    const auto serie =
        ui::inputQuery(this, QStringLiteral("Alterar Série"), QStringLiteral("Informa a nova Série."), QStringLiteral("2C"));
    if (!serie)
        return;
    if (ui::askYesCancelSafe(this, QStringLiteral("Esta opção tem por objetivo corrigir todos os lançamentos\rde ECF no "
                                              "RCPE nos campos Espécie e Série.\r\rConfirma esta operação?")))
        ConcluirOperacao(this, CorrigirEspecieSerieEcf(*m_c.rcpe, *especie, *serie), QStringLiteral("Operação concluída."));
}

void TLancaRCPE::RecodificarClick()
{
    // Without an item table the command does nothing, not even ask. After a successful run no
    // message appears, because no text is passed to ConcluirOperacao.
    if (m_c.itens && ui::askYesCancel(this, QStringLiteral("Confirma a recodificação dos itens no RCPE?")))
        ConcluirOperacao(this, RecodificarItens(*m_c.rcpe, *m_c.itens));
}

void TLancaRCPE::VerificarItensClick()
{
    if (!m_c.itens)
        return;
    // Separates a failed check from an empty list: the first is an error, while the second means
    // that every item was found in the register.
    auto r = ItensNaoCadastrados(*m_c.rcpe, *m_c.itens);
    if (!r) {
        ui::showError(this, r.error());
        return;
    }
    if (r->isEmpty()) {
        ui::showInformation(this, QStringLiteral("Todos os itens estão cadastrados."));
        return;
    }
    // The list is joined with line breaks, which puts one item on each line when it is pasted.
    if (m_s.areaTransferencia)
        m_s.areaTransferencia(r->join(u'\n'));
    ui::showInformation(this, QStringLiteral("Os itens não cadastrados foram listados na área de transferência.\r"
                                             "Pressione Ctrl+V para colá-los no Bloco de Notas."));
}

} // namespace fiscal::estoque::janelas
