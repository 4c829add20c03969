/*
 * Builds the windows that maintain the item register and its units of measure, plus the item
 * search dialog and the log of item changes. Controls are bound to datasets through a shared
 * DataSource, so a typed value travels from control to field, and checks run when the focus leaves
 * certain controls. The search dialog moves the cursor of the very dataset it is given, and
 * callers read the chosen item from that current row. Batch menu actions ask for confirmation or
 * input, call the register functions and return a Status, which one helper turns into a message.
 * External services are optional and are tested before use.
 */
#include "fiscal/cadastros/janelas/cadastroitens.h"
#include "fiscal/cadastros/janelas/comboprefixo.h"
#include "platform/ui/servicehooks.h"

#include "common/regras/facilitadigitacao.h"
#include "fiscal/cadastros/fornecedores.h"
#include "fiscal/cadastros/itens.h"
#include "fiscal/tabelas/campos.h"
#include "platform/db/deleteall.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/db/table.h"
#include "platform/errors/abort.h"
#include "platform/errors/logfailure.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/exitchecks.h"
#include "platform/ui/fieldcontrols.h"
#include "platform/ui/inputbox.h"
#include "platform/ui/messagebox.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCloseEvent>
#include <QApplication>
#include <QCursor>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace fiscal::janelas {

namespace c = fiscal::campos;
using platform::Status;

namespace {

// Field constants are plain char strings, while datasets, bindings and the m_controles map take
// QString. Building every key through this one conversion keeps the name used to register a
// control equal to the one used to look it up.
QString nomeCampoItem(const char *campo) { return QString::fromUtf8(campo); }

// Common end point for actions that return a Status. A success shows nothing, and neither does a
// silent abort, which stands for an operation stopped without a further message; other errors go
// to the user.
void mostrarFalhaItens(QWidget *janela, const Status &s)
{
    if (!s && !platform::ui::isSilentAbort(s.error()))
        platform::ui::showError(janela, s.error());
}

} // namespace

// --- unidades -----------------------------------------------------------------------------

TFrmUnddMdda::TFrmUnddMdda(QWidget *parent, platform::db::Dataset &unidades) : TModelForm(parent)
{
    // The units are typed straight into the grid, so the form's scroll area for separate field
    // controls is hidden and the grid takes the stretch of the body.
    setWindowTitle(QStringLiteral("Cadastro de Unidades e Fatores de Conversões"));
    Panel4()->setText(QStringLiteral("Cadastro de Unidades e Fatores de Conversões"));
    ScrollBox1()->hide();
    auto *fonte = new platform::ui::DataSource(&unidades, this);
    setDataSource(fonte);
    m_grade = new platform::ui::DbGrid(this);
    // The captions fix the direction of the conversion: the first column is the unit being
    // converted, the second the unit it becomes, and the factor belongs to that pair in that
    // order. Swapping columns or captions would invert the meaning of the factor for whoever types
    // it.
    m_grade->setDataSource(fonte, {{nomeCampoItem(c::UnddMdda), QStringLiteral("Unidade (a converter)")},
                                   {nomeCampoItem(c::UnddMddaAltv), QStringLiteral("Unidade Alternativa (convertida)")},
                                   {nomeCampoItem(c::FtorCnvs), QStringLiteral("Fator de Conversão")},
                                   {nomeCampoItem(c::DscrUnddMdda), QStringLiteral("Descrição Unidade")},
                                   {nomeCampoItem(c::DscrUnddMddaAltv), QStringLiteral("Descrição Unidade Alternativa")}});
    m_grade->setReadOnly(false);
    corpo()->addWidget(m_grade, 1);
    // The factor multiplies the quantity in the first unit. With a box as the unit to convert, a
    // piece as the alternative and 12 as the factor, 3 boxes give 3 x 12 = 36 pieces.
    auto *nota = new QLabel(QStringLiteral("Atenção: O \"Fator de conversão\" é um valor que multiplicado pela "
                                           "\"Unidade de medida a converter\" resulta na \"Unidade de medida alternativa\""),
                            this);
    nota->setWordWrap(true);
    corpo()->addWidget(nota);
}

// After the navigator inserts a row, the focus goes to the grid and to column 0 of the current
// row, so typing starts at the unit to convert whichever column was current before. Other
// navigator actions leave the focus alone.
void TFrmUnddMdda::DBNavigator1Click(Action acao)
{
    if (acao != Action::Insert)
        return;
    m_grade->setFocus();
    const QModelIndex atual = m_grade->currentIndex();
    // The row is kept and just the column changes. The validity test covers a grid with no current
    // cell, where there is no row to build an index from.
    if (atual.isValid())
        m_grade->setCurrentIndex(m_grade->model()->index(atual.row(), 0));
}

// --- itens ------------------------------------------------------------------------------------

TFrmCadItens::TFrmCadItens(QWidget *parent, platform::db::Table &itens, platform::db::Table &pesquisaItens,
                           platform::db::Dataset &unidades, platform::db::Dataset &fornecedores, ServicosItens servicos)
    : TModelForm(parent), m_itens(itens), m_pesquisa(pesquisaItens), m_unidades(unidades),
      m_fornecedores(fornecedores), m_servicos(std::move(servicos))
{
    // Reads the member and not the parameter: servicos was moved from in the initialiser list, so
    // its functions can no longer be relied on here.
    const ServicosItens &s = m_servicos;
    // Publishes which optional services this window received: functions are tested for a target,
    // datasets for a null pointer. A new service that may be absent needs an entry here as well as
    // a test where it is called.
    platform::ui::declareHooks(this, {{"abrirUnidades", bool(s.abrirUnidades)},
                                      {"escolherFornecedor", bool(s.escolherFornecedor)},
                                      {"arquivoImportacao", bool(s.arquivoImportacao)},
                                      {"consulta", s.consulta != nullptr},
                                      {"alteracoes", s.alteracoes != nullptr}});
    setWindowTitle(QStringLiteral("Produtos/Mercadorias para revenda"));
    Panel4()->setText(QStringLiteral("Produtos/Mercadorias para revenda"));
    auto *fonte = new platform::ui::DataSource(&m_itens, this);
    setDataSource(fonte);

    // Creates a bound line edit with its label and records it in m_controles under its field name.
    // A pair takes two grid columns, so calls pass 0 or 2 as the column and the edits land in 1
    // and 3. The exit checks and F2 later find the control through that map, so a field created
    // outside these helpers must be inserted by hand.
    const auto texto = [&](QGridLayout *g, int linha, int coluna, const char *rotulo, const char *campo,
                           bool decimal = false) {
        auto *edit = new platform::ui::DbLineEdit(this);
        edit->bind(fonte, nomeCampoItem(campo));
        edit->setMaximumWidth(320);
        // Fields flagged as decimal get the typing aid that deals with the point and the comma
        // while the user types.
        if (decimal)
            edit->setTypingAid(comum::PontoViraVirgulaNoCampo);
        auto *r = new QLabel(QString::fromUtf8(rotulo), this);
        r->setBuddy(edit);
        g->addWidget(r, linha, coluna);
        g->addWidget(edit, linha, coluna + 1);
        m_controles.insert(nomeCampoItem(campo), edit);
        return edit;
    };
    // Counterpart of the previous helper for fields chosen from a list, with the same two-column
    // layout and the same registration in m_controles. The control stored here is a ComboPrefixo,
    // so code that casts a looked-up control to DbLineEdit must not be used on these fields.
    const auto lista = [&](QGridLayout *g, int linha, int coluna, const char *rotulo, const char *campo,
                           const QStringList &itensLista, int n) {
        auto *combo = new ComboPrefixo(this, n);
        combo->addItems(itensLista);
        combo->setMaximumWidth(420);
        combo->bind(fonte, nomeCampoItem(campo));
        g->addWidget(new QLabel(QString::fromUtf8(rotulo), this), linha, coluna);
        g->addWidget(combo, linha, coluna + 1);
        m_controles.insert(nomeCampoItem(campo), combo);
        return combo;
    };

    // Os grupos de campos rolam dentro da área da janela-modelo.
    auto *conteudo = new QWidget;
    auto *grupos = new QVBoxLayout(conteudo);
    auto *principais = new QGroupBox(QStringLiteral(" DADOS PRINCIPAIS "), this);
    auto *gp = new QGridLayout(principais);
    // The ID is shown but cannot be typed here; the import, the stock query and the item choice
    // identify items by it.
    texto(gp, 0, 0, "ID", c::ID)->setReadOnly(true);
    texto(gp, 0, 2, "Descrição do item", c::DscrItem);
    texto(gp, 1, 0, "Unid. (F2)", c::Undd);
    texto(gp, 1, 2, "Classif. Fiscal", c::ClsfFscl);
    texto(gp, 2, 0, "Tipo de item", c::TipoItem);
    texto(gp, 2, 2, "Cód. de Barras", c::CodgBarra);
    lista(gp, 3, 0, "Sit. Trib.", c::StucTrbt, cadastros::ItensSituacaoTributaria(), 6)->setToolTip(
        QStringLiteral("Situação tributária"));
    texto(gp, 3, 2, "Perc. Red. BC Icms", c::PercReducaoBCIcms, true);
    texto(gp, 4, 0, "BC Icms ST", c::BCIcmsST, true);
    grupos->addWidget(principais);

    auto *compras = new QGroupBox(QStringLiteral(" Facilidade de lançamento de NFs de Entradas (COMPRAS) "), this);
    auto *gc = new QGridLayout(compras);
    auto *naCompra = new QGroupBox(QStringLiteral(" Na compra "), compras);
    auto *gnc = new QGridLayout(naCompra);
    texto(gnc, 0, 0, "CNPJ Forn. (F2)", c::CNPJForn);
    texto(gnc, 0, 2, "Código Item", c::CodgItemForn);
    gc->addWidget(naCompra, 0, 0, 1, 4);
    lista(gc, 1, 0, "Cód. Valor Fiscal Icms", c::CVFIcmsCmpr, cadastros::ItensCodigoValorFiscal(), 1);
    texto(gc, 1, 2, "Alíq. Icms", c::AliqIcmsCmpr, true);
    lista(gc, 2, 0, "Cód. Valor Fiscal Ipi", c::CVFIpiCmpr, cadastros::ItensCodigoValorFiscal(), 1);
    texto(gc, 2, 2, "Alíq. Ipi", c::AliqIpiCmpr, true);
    texto(gc, 3, 0, "Vlr. Unitário para compra", c::PrcoUntrCmpr, true);
    grupos->addWidget(compras);

    auto *vendas = new QGroupBox(
        QStringLiteral(" Facilidade de lançamento de NFs de Saídas/Cupom Fiscal ECF (VENDAS) "), this);
    auto *gv = new QGridLayout(vendas);
    auto *naVenda = new QGroupBox(QStringLiteral(" Na venda "), vendas);
    auto *gnv = new QGridLayout(naVenda);
    texto(gnv, 0, 0, "Código Item", c::CodgItem);
    gv->addWidget(naVenda, 0, 0, 1, 4);
    lista(gv, 1, 0, "Cód. Valor Fiscal Icms", c::CVFIcmsVnda, cadastros::ItensCodigoValorFiscal(), 1);
    texto(gv, 1, 2, "Alíq. Icms", c::AliqIcmsVnda, true);
    lista(gv, 2, 0, "Cód. Valor Fiscal Ipi", c::CVFIpiVnda, cadastros::ItensCodigoValorFiscal(), 1);
    texto(gv, 2, 2, "Alíq. Ipi", c::AliqIpiVnda, true);
    texto(gv, 3, 0, "Vlr. Unitário para venda", c::PrcoUntrVnda, true);
    grupos->addWidget(vendas);

    auto *outros = new QGroupBox(QStringLiteral(" Dados Inventário, Sintegra, SPED e outros "), this);
    auto *go = new QGridLayout(outros);
    texto(go, 0, 0, "Alíq. Cofins", c::AliqCofins);
    texto(go, 0, 2, "Alíq. Pis", c::AliqPis);
    lista(go, 1, 0, "Tipo Material SPED", c::Tipo_Item, cadastros::ItensTipoItemSped(), 2);
    texto(go, 1, 2, "Cód. NCM", c::Cod_NCM)->setToolTip(QStringLiteral("Código da Nomenclatura Comum do Mercosul"));
    texto(go, 2, 0, "Cód. EX - TIPI", c::Ex_Ipi);
    texto(go, 2, 2, "Cód. Gênero do Item - SPED", c::Cod_Gen);
    texto(go, 3, 0, "Cód. Serv.", c::Cod_Lst)->setToolTip(
        QStringLiteral("Código do serviço conforme lista do Anexo I da Lei Complementar Federal nº 116/03"));
    texto(go, 3, 2, "Cód. Anterior Item", c::Cod_Ant_Item);
    texto(go, 4, 0, "Cód. Combustível na ANP", c::Cod_Comb_Anp);
    texto(go, 4, 2, "CNPJ Proprietário/Possuidor", c::CNPJ_Prop);
    lista(go, 5, 0, "Indicador de propriedade/posse do item", c::Ind_Prop, cadastros::ItensIndicadorPropriedade(), 1);
    auto *registro88 = new platform::ui::DbCheckBox(
        QStringLiteral("Este item deve ser informado no registro 88 do sintegra"), this);
    // Built outside the two helpers because it is a check box spanning the whole row, hence its
    // own bind and its own entry in m_controles.
    registro88->bind(fonte, nomeCampoItem(c::ExportaRegistro88));
    go->addWidget(registro88, 6, 0, 1, 4);
    m_controles.insert(nomeCampoItem(c::ExportaRegistro88), registro88);
    grupos->addWidget(outros);

    // The container was created without a parent; handing it to the scroll area gives it an owner.
    // The group boxes were created with the window as parent, but adding them to the container's
    // layout moves them into it, so they scroll together.
    ScrollBox1()->setWidget(conteudo);
    resize(900, 700);

    auto *rodape = new QHBoxLayout;
    rodape->addWidget(new QLabel(m_servicos.nomeEmpresa, this), 1);
    auto *alteracoes = new QPushButton(QStringLiteral("Alterações SPED"), this);
    auto *localizar = new QPushButton(QStringLiteral("&Localizar"), this);
    for (QPushButton *b : {alteracoes, localizar}) {
        // In a dialog, push buttons are auto-default unless told otherwise, and Enter pressed in a
        // field could then trigger one of these two.
        b->setAutoDefault(false);
        rodape->addWidget(b);
    }
    corpo()->addLayout(rodape);
    connect(localizar, &QPushButton::clicked, this, [this] { LocalizarClick(); });
    connect(alteracoes, &QPushButton::clicked, this, [this] { AlteracoesClick(); });

    // Checks are attached to controls fetched from m_controles, so this block has to come after
    // the groups are built. The unit check can hold the focus; the supplier check may write to the
    // record; the code check just informs.
    m_verificacoes = new platform::ui::ExitChecks(this);
    m_verificacoes->addSkipTarget(BitBtn3());
    m_verificacoes->addSkipTarget(DBNavigator1());
    m_verificacoes->attach(controle(nomeCampoItem(c::Undd)),
                           [this](platform::ui::FieldExit &saida) { return sairDaUnidade(saida); });
    m_verificacoes->attach(controle(nomeCampoItem(c::CNPJForn)),
                           [this](platform::ui::FieldExit &) { return sairDoFornecedor(); });
    for (const char *campo : {c::CodgItem, c::CodgItemForn}) {
        // The name is copied into a QString and captured by value, since the handler runs long
        // after this loop has ended. The same handler serves both code fields and learns from this
        // name which one to check.
        const QString nome = nomeCampoItem(campo);
        m_verificacoes->attach(controle(nome), [this, nome](platform::ui::FieldExit &) { return sairDoCodigo(nome); });
    }
    // The sales code also needs an action on entry, which exit checks do not provide; eventFilter
    // handles it.
    controle(nomeCampoItem(c::CodgItem))->installEventFilter(this);

    QMenu *menu = menuArquivo();
    menu->addSeparator();
    // Adds a menu entry whose action returns a Status and routes the result to mostrarFalhaItens.
    // The action is captured by value because the lambda passed in is a temporary. The two entries
    // at the end of the menu return no Status and are connected directly.
    const auto item = [this, menu](const QString &rotulo, auto acao) {
        connect(menu->addAction(rotulo), &QAction::triggered, this, [this, acao] { mostrarFalhaItens(this, acao()); });
    };
    item(QStringLiteral("Importar Itens do Exercício Anterior - Não duplica itens com ID igual"),
         [this] { return ImportarClick(false); });
    item(QStringLiteral("Importar Itens do Exercício Anterior - Não duplica itens com Descrição e Unidade iguais"),
         [this] { return ImportarClick(true); });
    item(QStringLiteral("Preencher Situação Tributária de todos os itens"), [this] { return SituacaoUnicaClick(); });
    item(QStringLiteral("Preencher CNPJs em branco com 00.000.000/0000-00"), [this] { return CnpjEmBrancoClick(); });
    item(QStringLiteral("Copiar Código Item Forn. ou ID para Cód. Item na Venda todos itens (se em branco)"),
         [this] { return CopiarCodigosClick(); });
    item(QStringLiteral("Copiar ID para Cód. Item Forn. e Cód. Item Venda"), [this] { return RecodificarClick(); });
    item(QStringLiteral("Excluir todos registros"), [this] { return ExcluirTodosClick(); });
    // Opens the register with the supplier CNPJ of the current item, the same path F2 takes from
    // that field.
    connect(menu->addAction(QStringLiteral("Cadastro de Fornecedores")), &QAction::triggered, this,
            [this] { escolherFornecedor(true); });
    connect(menu->addAction(QStringLiteral("Cadastro de Unidades de Medidas")), &QAction::triggered, this, [this] {
        if (m_servicos.abrirUnidades)
            m_servicos.abrirUnidades(this);
    });
}

// Gives null for a field that has no registered control, so callers either use names registered in
// the constructor or test the result.
QWidget *TFrmCadItens::controle(const QString &campo) const { return m_controles.value(campo); }

Status TFrmCadItens::DBNavigator1BeforeAction(Action acao) { return TModelForm::DBNavigator1BeforeAction(acao); }

// A new item starts at its description, since the ID is read-only. Other navigator actions do not
// move the focus.
void TFrmCadItens::DBNavigator1Click(Action acao)
{
    if (acao == Action::Insert)
        if (QWidget *descricao = controle(nomeCampoItem(c::DscrItem)))
            descricao->setFocus();
}

// Runs when the focus leaves the unit. A registered unit lets it go; an unknown one keeps it
// there, whatever the answer to the question, and a failed lookup is returned as an error.
Status TFrmCadItens::sairDaUnidade(platform::ui::FieldExit &saida)
{
    auto *edit = static_cast<platform::ui::DbLineEdit *>(controle(nomeCampoItem(c::Undd)));
    // With no edit in progress and nothing typed, the user is merely passing through the field, so
    // an old item with an unregistered unit can be browsed without questions.
    if (!m_itens.isEditing() && !edit->hasPendingValue())
        return {};
    const QString unidade = edit->text().trimmed();
    // The result has two levels: the outer test tells whether the search itself worked, the
    // dereferenced value whether the unit exists. The error must be handled first.
    auto cadastrada = cadastros::UnidadeCadastrada(m_unidades, unidade);
    if (!cadastrada)
        return cadastrada.error();
    if (*cadastrada)
        return {};
    if (platform::ui::askYesNo(this, cadastros::PerguntaUnidadeNaoCadastrada()) && m_servicos.abrirUnidades)
        m_servicos.abrirUnidades(this);
    // Reached even after the units window was opened. The unit just registered is not looked up
    // again here; the next attempt to leave the field does that and then lets the focus go.
    saida.keepFocus();
    return {};
}

// Runs when the focus leaves the supplier CNPJ: formats the number, writes it to the item and
// looks the supplier up. Unlike the unit, an unknown supplier does not hold the focus; the user
// may decline to register it and the formatted number stays in the item.
Status TFrmCadItens::sairDoFornecedor()
{
    auto *edit = static_cast<platform::ui::DbLineEdit *>(controle(nomeCampoItem(c::CNPJForn)));
    if (!m_itens.isEditing() && !edit->hasPendingValue())
        return {};
    // Qt keeps override cursors on a stack, so this call needs exactly one restore on whichever
    // path is taken. That is why the failed edit restores before returning, and why the normal
    // path restores before a question can appear.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Taken from the control before the reload below, so the typed number is already safe in a
    // local variable when the control goes back to the field's content.
    const QString cnpj = cadastros::FormatarCnpjCpf(edit->text());
    // A pending value can exist while the dataset is still browsing; the field can be written only
    // after the record enters edit mode.
    if (!m_itens.isEditing())
        if (Status s = m_itens.edit(); !s) {
            QApplication::restoreOverrideCursor();
            return s;
        }
    edit->reload();
    m_itens.field(nomeCampoItem(c::CNPJForn)).setAsString(cnpj);
    auto achado = cadastros::LocalizarFornecedor(m_fornecedores, cnpj);
    QApplication::restoreOverrideCursor();
    if (!achado)
        return achado.error();
    if (*achado)
        return {};
    if (!platform::ui::askYesCancel(this, cadastros::PerguntaFornecedorDoItem(
                                              m_itens.field(nomeCampoItem(c::ID)).asString(), cnpj)))
        return {};
    // The editing state is tested again because a whole window ran in between. When nothing was
    // saved there, the formatted number already written remains; otherwise the saved CGC replaces
    // it.
    if (m_servicos.escolherFornecedor)
        if (const auto gravado = m_servicos.escolherFornecedor(this, cnpj); gravado && m_itens.isEditing())
            m_itens.field(nomeCampoItem(c::CNPJForn)).setAsString(*gravado);
    return {};
}

// Warns about a code already used by another item, for the sales code and the supplier code alike.
// It applies only to a row being inserted: changing the code of an existing item brings no
// warning. The warning does not block, so a repeated code can be kept.
Status TFrmCadItens::sairDoCodigo(const QString &campo)
{
    if (m_itens.state() != platform::db::DatasetState::Insert)
        return {};
    auto *edit = static_cast<platform::ui::DbLineEdit *>(controle(campo));
    const QString codigo = edit->text();
    // The search runs on the second table, not on m_itens, whose current row is the one being
    // inserted and must not be left.
    auto repetido = cadastros::ItemComMesmoCodigo(m_pesquisa, campo, codigo, -1);
    if (!repetido)
        return repetido.error();
    // Two dereferences: the first passes the search result, the second reaches the item found,
    // which is empty when no item has the code.
    if (*repetido)
        platform::ui::showInformation(this, cadastros::AvisoCodigoRepetido(**repetido));
    return {};
}

bool TFrmCadItens::eventFilter(QObject *objeto, QEvent *evento)
{
    // Entrar no código de venda em edição copia o código do fornecedor.
    if (evento->type() == QEvent::FocusIn && objeto == controle(nomeCampoItem(c::CodgItem)) && m_itens.isEditing()) {
        m_itens.field(nomeCampoItem(c::CodgItem)).setAsString(m_itens.field(nomeCampoItem(c::CodgItemForn)).asString());
    }
    // The focus event is handed on to the base class instead of being swallowed, so the control
    // still receives its focus normally.
    return TModelForm::eventFilter(objeto, evento);
}

// F2 acts according to the focused control: both CNPJ fields open the supplier register, the unit
// opens the units window, and elsewhere nothing happens. The unit branch also requires the item to
// be in edit mode, because it writes to it.
void TFrmCadItens::pesquisarNoCampo()
{
    QWidget *foco = focusWidget();
    if (foco == controle(nomeCampoItem(c::CNPJForn)) || foco == controle(nomeCampoItem(c::CNPJ_Prop))) {
        escolherFornecedor(foco == controle(nomeCampoItem(c::CNPJForn)));
    } else if (foco == controle(nomeCampoItem(c::Undd)) && m_itens.isEditing()) {
        if (m_servicos.abrirUnidades)
            m_servicos.abrirUnidades(this);
        // The units window returns no value; the row left current in m_unidades is the choice. An
        // inactive or empty dataset has no such row, and the item's unit stays as it was.
        if (m_unidades.isActive() && !m_unidades.isEmpty())
            m_itens.field(nomeCampoItem(c::Undd)).setAsString(m_unidades.field(nomeCampoItem(c::UnddMdda)).asString());
    }
}

// O cadastro de fornecedores abre com o CNPJ do item digitado; o que lá for gravado
// volta ao fornecedor do item em edição (o do proprietário só é consultado).
void TFrmCadItens::escolherFornecedor(bool doFornecedor)
{
    if (!m_servicos.escolherFornecedor)
        return;
    const auto gravado = m_servicos.escolherFornecedor(
        this, m_itens.field(nomeCampoItem(doFornecedor ? c::CNPJForn : c::CNPJ_Prop)).asString());
    // The return is dropped in three cases: nothing was saved, the item is not being edited, or
    // the call was for the owner's CNPJ.
    if (gravado && m_itens.isEditing() && doFornecedor)
        m_itens.field(nomeCampoItem(c::CNPJForn)).setAsString(*gravado);
}

// F2 ends here and is not passed to the base form; other keys follow its normal handling.
void TFrmCadItens::keyPressEvent(QKeyEvent *evento)
{
    if (evento->key() == Qt::Key_F2) {
        pesquisarNoCampo();
        return;
    }
    TModelForm::keyPressEvent(evento);
}

// The dialog works on m_itens itself, so the row located there is the row this form shows. Nothing
// has to be copied back and the result of exec is not needed.
void TFrmCadItens::LocalizarClick()
{
    TPesquisaItens pesquisa(this, m_itens, m_servicos);
    pesquisa.exec();
}

void TFrmCadItens::AlteracoesClick()
{
    // Without the log dataset there is nothing to show, and with no items there is no current row
    // from which the log window can take its heading.
    if (!m_servicos.alteracoes || m_itens.isEmpty())
        return;
    // The log is opened on first use and stays open afterwards, so later clicks skip this step. A
    // failure is shown here because this method returns no Status.
    if (!m_servicos.alteracoes->isActive())
        if (Status s = m_servicos.alteracoes->open(); !s) {
            mostrarFalhaItens(this, s);
            return;
        }
    // A janela-modelo se libera ao fechar.
    QPointer<TAlteraCadItem> log = new TAlteraCadItem(this, m_itens, *m_servicos.alteracoes);
    log->exec();
}

// Shows and edits the change log of the item that is current in itens when the window is built.
// The heading is read once and does not follow later moves of that dataset, while the edits and
// the grid stay bound to the log through one DataSource.
TAlteraCadItem::TAlteraCadItem(QWidget *parent, platform::db::Dataset &itens, platform::db::Dataset &alteracoes)
    : TModelForm(parent), m_alteracoes(alteracoes)
{
    setWindowTitle(QStringLiteral("SPED - Alterações no Cadastro de Item"));
    Panel4()->setText(QStringLiteral("SPED - Alterações no Cadastro de Item"));
    ScrollBox1()->hide();
    // Só "&Fechar" (e Esc): fechar com a linha em digitação é recusado, nada é gravado
    // nem cancelado por ele.
    BitBtn2()->hide();
    BitBtn3()->setText(QStringLiteral("&Fechar"));
    BitBtn3()->setToolTip(QStringLiteral("Fechar Tela"));
    // Drops what was already connected to this button's click. Otherwise the earlier handler would
    // run along with reject, and closing could do more than close.
    disconnect(BitBtn3(), &QPushButton::clicked, nullptr, nullptr);
    connect(BitBtn3(), &QPushButton::clicked, this, &TAlteraCadItem::reject);
    auto *fonte = new platform::ui::DataSource(&alteracoes, this);
    setDataSource(fonte);
    // Fechar com uma linha em digitação não sai: o usuário grava ou cancela antes.
    fonte->setWindowLeave([this]() -> platform::Status {
        // The message is given here and the refusal returned as a silent abort, so the operation
        // stops without a second error box.
        platform::ui::showInformation(this, QStringLiteral("Primeiramente, salve as alterações realizadas."));
        return platform::ui::silentAbort();
    });
    // Também com a linha nova ainda em branco, pelo Esc como pelo "&Fechar".
    fonte->setWindowLeaveForUntouchedRows(true);
    corpo()->addWidget(new QLabel(itens.field(nomeCampoItem(c::ID)).asString() + QStringLiteral("  -  ")
                                      + itens.field(nomeCampoItem(c::DscrItem)).asString(),
                                  this));
    auto *form = new QFormLayout;
    auto *descricao = new platform::ui::DbLineEdit(this);
    descricao->bind(fonte, nomeCampoItem(c::Descr_Ant_Item));
    auto *inicio = new platform::ui::DbDateEdit(this);
    inicio->bind(fonte, nomeCampoItem(c::Dt_Ini));
    auto *fim = new platform::ui::DbDateEdit(this);
    fim->bind(fonte, nomeCampoItem(c::Dt_Fin));
    for (platform::ui::DbDateEdit *e : {inicio, fim})
        e->setTypingAid(comum::BarraDaDataNoCampo);
    form->addRow(QStringLiteral("Descrição anterior do item"), descricao);
    form->addRow(QStringLiteral("Data inicial"), inicio);
    form->addRow(QStringLiteral("Data final"), fim);
    corpo()->addLayout(form);
    m_grade = new platform::ui::DbGrid(this);
    m_grade->setDataSource(fonte, {{nomeCampoItem(c::Descr_Ant_Item), QStringLiteral("Descrição Anterior do Item")},
                                   {nomeCampoItem(c::Dt_Ini), QStringLiteral("Data inicial")},
                                   {nomeCampoItem(c::Dt_Fin), QStringLiteral("Data final")}});
    corpo()->addWidget(m_grade, 1);
}

// Esc and the button arrive here. On success it calls QDialog::reject directly, so no step that
// TModelForm might add takes part in closing.
void TAlteraCadItem::reject()
{
    // "&Fechar" e Esc: só fecha; com a linha em digitação, o usuário grava ou cancela antes.
    if (m_alteracoes.isEditing()) {
        platform::ui::showInformation(this, QStringLiteral("Primeiramente, salve as alterações realizadas."));
        return;
    }
    QDialog::reject();
}

// Closing by the window's own close box comes as an event and has to be refused separately:
// ignore() keeps the window open while a row is being typed.
void TAlteraCadItem::closeEvent(QCloseEvent *evento)
{
    if (m_alteracoes.isEditing()) {
        platform::ui::showInformation(this, QStringLiteral("Primeiramente, salve as alterações realizadas."));
        evento->ignore();
        return;
    }
    TModelForm::closeEvent(evento);
}

// Applies one tax situation to all items, after validating the typed value and asking for
// confirmation.
Status TFrmCadItens::SituacaoUnicaClick()
{
    const QString situacao = platform::ui::inputBox(this, QStringLiteral("Atenção: Situação Trib. única para todos os itens!"),
                                                    QStringLiteral("Informe a Situação Tributária:"));
    // RecusaSituacaoUnica answers with the reason for refusal, and an empty text means the value
    // is accepted. The refusal has already been shown, so a success is returned to keep the menu
    // handler from reporting it again.
    if (const QString recusa = cadastros::RecusaSituacaoUnica(situacao); !recusa.isEmpty()) {
        platform::ui::showError(this, recusa);
        return {};
    }
    if (!platform::ui::askYesCancelSafe(this, QStringLiteral("Tem certeza que deseja alterar a Situação Trib. de todos os itens?")))
        return {};
    return cadastros::PreencherSituacaoTributaria(m_itens, situacao);
}

Status TFrmCadItens::CnpjEmBrancoClick()
{
    if (!platform::ui::askYesCancelSafe(this, QStringLiteral("Esta opção tem por objetivo corrigir todos os cadastros de\r"
                                                         "Itens preenchendo o campo CNPJ com 00.000.000/0000-00.\r\r"
                                                         "Confirma esta operação?")))
        return {};
    return cadastros::PreencherCnpjEmBranco(m_itens);
}

Status TFrmCadItens::CopiarCodigosClick()
{
    if (!platform::ui::askYesCancel(this, QStringLiteral("Confirma a cópia do Cód. Item Forn. ou ID do Item\r"
                                                         "para o Cód. Item na Venda se este estiver em branco?")))
        return {};
    return cadastros::CopiarCodigosItens(m_itens);
}

Status TFrmCadItens::RecodificarClick()
{
    // The second question appears only after a yes to the first; declining either one leaves the
    // items untouched and counts as success.
    if (!platform::ui::askYesCancel(this, QStringLiteral("Confirma a recodificação dos itens?"))
        || !platform::ui::askYesCancel(this, QStringLiteral("Tem certeza?")))
        return {};
    return cadastros::RecodificarItens(m_itens);
}

Status TFrmCadItens::ExcluirTodosClick()
{
    if (!platform::ui::askYesCancelSafe(this, QStringLiteral("Confirma a exclusão de todos os registros?")))
        return {};
    return platform::db::deleteAllRecords(m_itens);
}

// Imports items from a table file picked through the service. The flag selects how duplicates are
// recognised: false compares the ID, true the description together with the unit.
Status TFrmCadItens::ImportarClick(bool porDescricaoEUnidade)
{
    if (!m_servicos.arquivoImportacao)
        return {};
    auto arquivo = m_servicos.arquivoImportacao(this);
    if (!arquivo)
        return arquivo.error();
    // The chosen path is split because a Table wants folder and file apart: /dados/ano/itens.db
    // gives /dados/ano as the database name and itens.db as the table name.
    const QFileInfo info(*arquivo);
    platform::db::Table origem;
    origem.setDatabaseName(info.absolutePath());
    origem.setTableName(info.fileName());
    auto r = cadastros::ImportarItens(m_itens, origem,
                                      porDescricaoEUnidade ? cadastros::ImportacaoItens::PorDescricaoEUnidade
                                                           : cadastros::ImportacaoItens::PorId);
    // Closed before the result is examined, so the source table is released after a failed import
    // as well.
    origem.close();
    if (!r)
        return r.error();
    return {};
}

// --- pesquisa -------------------------------------------------------------------------------

QString &TPesquisaItens::ultimoCampo()
{
    // One value shared by all the search dialogs of the process, kept from one opening to the
    // next. It is returned by reference because the typing handler assigns to it.
    static QString nome;
    return nome;
}

// Builds four search boxes over a grid of the same dataset. Typing in a box moves the dataset's
// current row, which the grid shows and which becomes the choice.
TPesquisaItens::TPesquisaItens(QWidget *parent, platform::db::Dataset &itens, ServicosItens servicos)
    : LookupDialog(parent), m_itens(itens), m_servicos(std::move(servicos))
{
    setWindowTitle(QStringLiteral("Pesquisa de Itens (Mercadorias/Produtos)"));
    auto *layout = new QVBoxLayout(this);
    auto *topo = new QHBoxLayout;
    auto *buscas = new QGridLayout;
    // The three arrays run in parallel: index i must mean the same box in all of them and in
    // m_edits. The order also matters to showEvent, which takes index 1, the description, as the
    // default focus.
    const char *rotulos[] = {"ID do Item", "Descrição do Item", "Cód. Item", "Cód. Item Forn."};
    const char *nomes[] = {"EdtID", "EdtDscrItem", "EdtCodgItem", "EdtCodgItemForn"};
    const char *campos[] = {c::ID, c::DscrItem, c::CodgItem, c::CodgItemForn};
    for (int i = 0; i < 4; ++i) {
        m_edits[i] = new QLineEdit(this);
        m_edits[i]->setObjectName(QString::fromLatin1(nomes[i]));
        buscas->addWidget(new QLabel(QString::fromUtf8(rotulos[i]), this), 0, i);
        buscas->addWidget(m_edits[i], 1, i);
        const QString campo = nomeCampoItem(campos[i]);
        // textEdited fires on typing and not when the program sets the text. The index and field
        // name are captured by value because the loop variables are gone by then; m_saldo is
        // created further down, but the handler cannot run before the constructor ends.
        connect(m_edits[i], &QLineEdit::textEdited, this, [this, i, campo](const QString &texto) {
            ultimoCampo() = m_edits[i]->objectName();
            // The balance shown belonged to the row consulted before, and the search may move to
            // another, so the label returns to its neutral text.
            m_saldo->setText(QStringLiteral("SALDO"));
            // Clearing the box leaves the current row where it is instead of searching for an
            // empty key.
            if (texto.isEmpty())
                return;
            // Partial and case-insensitive matching lets the search work from the first letters:
            // "par" can stop at "PARAFUSO". Only an error is reported; a text that matches nothing
            // passes silently, since the user may still be typing.
            platform::db::LocateOptions opcoes;
            opcoes.partialKey = true;
            opcoes.caseInsensitive = true;
            auto achou = m_itens.locate(campo, {texto}, opcoes);
            if (!achou)
                platform::ui::showError(this, achou.error());
        });
    }
    topo->addLayout(buscas, 1);
    createButtons(QStringLiteral("&Ok"), QStringLiteral("&Cancelar"));
    topo->addWidget(okButton());
    topo->addWidget(cancelButton());
    layout->addLayout(topo);
    setDataset(m_itens, {{nomeCampoItem(c::ID), QStringLiteral("ID")},
                         {nomeCampoItem(c::DscrItem), QStringLiteral("Descrição do item")},
                         {nomeCampoItem(c::CodgItem), QStringLiteral("Cód. Item")},
                         {nomeCampoItem(c::CodgItemForn), QStringLiteral("Cód. Item Forn.")},
                         {nomeCampoItem(c::Undd), QStringLiteral("Unidade")}},
               false);
    grid()->setSelectionBehavior(QAbstractItemView::SelectRows);
    layout->addWidget(grid(), 1);
    chooseOnDoubleClick();
    addRecordKeys(grid());
    // A click may select another item, so the balance of the one consulted earlier is taken off
    // the screen.
    connect(grid(), &QAbstractItemView::clicked, this, [this] { m_saldo->setText(QStringLiteral("SALDO")); });
    layout->addWidget(new QLabel(QStringLiteral("Home= primeiro registro      PgUp= registro anterior      PgDn= próximo "
                                                "registro      End= último registro      F3= consulta estoque"),
                                 this));
    m_saldo = new QLabel(QStringLiteral("SALDO"), this);
    layout->addWidget(m_saldo);
}

// Puts the focus on the box used last. After typing in the item code box, the stored name is
// EdtCodgItem and the next dialog starts at m_edits[2]; before any typing no name matches and the
// description gets the focus.
void TPesquisaItens::showEvent(QShowEvent *evento)
{
    LookupDialog::showEvent(evento);
    QLineEdit *foco = m_edits[1];
    for (QLineEdit *e : m_edits)
        if (e->objectName() == ultimoCampo())
            foco = e;
    foco->setFocus();
}

void TPesquisaItens::keyPressEvent(QKeyEvent *evento)
{
    if (evento->key() == Qt::Key_F3) {
        mostrarFalhaItens(this, ConsultarEstoque());
        return;
    }
    LookupDialog::keyPressEvent(evento);
}

// Looks up the stock of the current item and puts it in the balance label. Without the query
// service, an open dataset or a row it does nothing and reports success, so F3 stays harmless in
// those cases.
Status TPesquisaItens::ConsultarEstoque()
{
    if (!m_servicos.consulta || !m_itens.isActive() || m_itens.isEmpty())
        return {};
    auto estoque = cadastros::ConsultarEstoque(*m_servicos.consulta, m_servicos.pastaExercicio,
                                               m_servicos.codigoEmpresa,
                                               m_itens.field(nomeCampoItem(c::ID)).asInteger());
    if (!estoque)
        return estoque.error();
    m_saldo->setText(cadastros::TextoEstoque(*estoque));
    return {};
}

// Runs the search modally and returns the ID of the row left current in itens. Cancelling gives no
// value, and neither does accepting with the dataset closed or empty, where there is no row to
// read. The caller's dataset cursor may have moved in either case.
std::optional<qint64> EscolherItem(QWidget *parent, platform::db::Dataset &itens, ServicosItens servicos)
{
    TPesquisaItens pesquisa(parent, itens, std::move(servicos));
    if (pesquisa.exec() != QDialog::Accepted || !itens.isActive() || itens.isEmpty())
        return std::nullopt;
    return itens.field(nomeCampoItem(c::ID)).asInteger();
}

} // namespace fiscal::janelas
