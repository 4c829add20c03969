/*
 * Shows one fiscal book, saídas or entradas, as a read-only grid over a table the window borrows,
 * and starts its entries, searches, bulk corrections and checks. The book passed to the
 * constructor decides titles, columns, buttons and menu items, while the handlers share the same
 * table and its current row. New and existing notes are put into insert or edit state here first
 * and then handed to the entry window through a callback. Bulk operations ask for confirmation,
 * call the rules in escrita and show their failure. For entradas, a modal search dialog works on a
 * second table and gives back a note's ID, which is then located in the book.
 */
#include "fiscal/escrita/janelas/livros.h"

#include "fiscal/escrita/errossaidas.h"
#include "fiscal/escrita/operacoeslivro.h"
#include "platform/errors/logfailure.h"
#include "fiscal/tabelas/campos.h"
#include "platform/db/table.h"
#include "platform/errors/abort.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/inputbox.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/servicehooks.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QLineEdit>
#include <QFormLayout>
#include <QVBoxLayout>

namespace fiscal::janelas {

namespace cp = fiscal::campos;
namespace ui = platform::ui;
using Acao = platform::ui::Navigator::Action;

// The table is held by reference, so it must outlive the window. The two callbacks may be empty:
// each is tested before it is called. The list of errors, the accounts payable check, the search
// table and the main annex do not come through here and must be supplied separately.
TLivros::TLivros(QWidget *parent, escrita::Livro livro, platform::db::Table &notas, QString ufEmpresa,
                 std::function<void(QWidget *)> abrirLancamento, std::function<void()> aoFechar)
    : TModelForm(parent), m_livro(livro), m_notas(notas), m_ufEmpresa(std::move(ufEmpresa)),
      m_abrirLancamento(std::move(abrirLancamento)), m_aoFechar(std::move(aoFechar))
{
    // The hooks are read from the members because the parameters have already been moved from at
    // this point.
    platform::ui::declareHooks(this, {{"abrirLancamento", bool(m_abrirLancamento)},
                                      {"aoFechar", bool(m_aoFechar), true}});
    // This flag drives the differences between the books in the rest of the constructor; handlers
    // that run later test m_livro instead.
    const bool saidas = livro == escrita::Livro::Saidas;
    setObjectName(saidas ? QStringLiteral("TSaidas") : QStringLiteral("TEntradas"));
    setWindowTitle(QStringLiteral("Vorn"));
    Panel4()->setText(saidas ? QStringLiteral("Saídas") : QStringLiteral("Entradas"));
    ScrollBox1()->hide();
    m_fonte = new ui::DataSource(&notas, this);
    // Automatic editing is off, so a row goes into edit through the explicit edit() call in
    // DBGrid1DblClick, which can report a refusal before the entry window opens.
    m_fonte->setAutoEdit(false);
    setDataSource(m_fonte);
    // Insert, Post and Cancel are left out of the navigator: new notes start at the "Lançamento"
    // button and changes at a double click, both leading to the entry window.
    DBNavigator1()->setVisibleActions({Acao::First, Acao::Prior, Acao::Next, Acao::Last, Acao::Delete});

    auto *cabecalho = new QLabel(saidas ? QStringLiteral("REGISTRO DE SAÍDAS") : QStringLiteral("REGISTRO DE ENTRADAS"),
                                 this);
    cabecalho->setAlignment(Qt::AlignCenter);
    corpo()->addWidget(cabecalho);
    m_grade = new ui::DbGrid(this);
    // Each pair ties a table field to its heading. "Alíq." appears twice, once for ICMS and once
    // for IPI, so a heading does not identify a column; the field name does.
    QList<ui::DatasetModel::Column> colunas{{cp::Dia_Mes, QStringLiteral("Data")},
                                            {cp::Especie, QStringLiteral("Espécie")},
                                            {cp::Serie, QStringLiteral("Série")},
                                            {cp::Nota, QStringLiteral("NF nº")},
                                            {cp::NotaA, QStringLiteral("a N.F. nº")},
                                            {cp::UF, QStringLiteral("UF")},
                                            {cp::Valor_Contabil, QStringLiteral("Valor Contábil")},
                                            {cp::CFOP, QStringLiteral("CFOP")},
                                            {cp::Base_de_Calculo_do_ICMS, QStringLiteral("B. C. ICMS")},
                                            {cp::Aliquota_do_ICMS, QStringLiteral("Alíq.")},
                                            {cp::ICMS, QStringLiteral("ICMS")},
                                            {cp::Isento_de_ICMS, QStringLiteral("Isentas - ICMS")},
                                            {cp::Outras_ICMS, QStringLiteral("Outras - ICMS")},
                                            {cp::Base_de_Calculo_do_IPI, QStringLiteral("B. C. IPI")},
                                            {cp::Aliquota_do_IPI, QStringLiteral("Alíq.")},
                                            {cp::IPI, QStringLiteral("IPI")},
                                            {cp::Isento_de_IPI, QStringLiteral("Isentas - IPI")},
                                            {cp::Outras_IPI, QStringLiteral("Outras - IPI")},
                                            {cp::Observacoes, QStringLiteral("Observações")},
                                            {cp::CGCCPF, QStringLiteral("CNPJ/MF")},
                                            {cp::Inscricao_Estadual, QStringLiteral("Inscrição Estadual")}};
    // The list is replaced whole rather than patched, so a column added above for saídas does not
    // reach entradas. Here "a N.F. nº" is absent, and the issue date and supplier name come in.
    if (!saidas)
        // As entradas: a data de entrada, a emissão e o fornecedor logo depois do número.
        colunas = {{cp::Dia_Mes, QStringLiteral("Entrada")},
                   {cp::Especie, QStringLiteral("Espécie")},
                   {cp::Serie, QStringLiteral("Série")},
                   {cp::Nota, QStringLiteral("NF nº")},
                   {cp::Emissao, QStringLiteral("Emissão")},
                   {cp::Razao_Social, QStringLiteral("Razão Social")},
                   {cp::Inscricao_Estadual, QStringLiteral("Inscrição Estadual")},
                   {cp::CGCCPF, QStringLiteral("CNPJ/MF")},
                   {cp::UF, QStringLiteral("UF")},
                   {cp::Valor_Contabil, QStringLiteral("Valor Contábil")},
                   {cp::CFOP, QStringLiteral("CFOP")},
                   {cp::Base_de_Calculo_do_ICMS, QStringLiteral("B. C. ICMS")},
                   {cp::Aliquota_do_ICMS, QStringLiteral("Alíq.")},
                   {cp::ICMS, QStringLiteral("ICMS")},
                   {cp::Isento_de_ICMS, QStringLiteral("Isentas - ICMS")},
                   {cp::Outras_ICMS, QStringLiteral("Outras - ICMS")},
                   {cp::Base_de_Calculo_do_IPI, QStringLiteral("B. C. IPI")},
                   {cp::Aliquota_do_IPI, QStringLiteral("Alíq.")},
                   {cp::IPI, QStringLiteral("IPI")},
                   {cp::Isento_de_IPI, QStringLiteral("Isentas - IPI")},
                   {cp::Outras_IPI, QStringLiteral("Outras - IPI")},
                   {cp::Observacoes, QStringLiteral("Observações")}};
    // The columns are handed over once, after the choice between the two lists; a later change to
    // the local list would not be asked for again here.
    m_grade->setDataSource(m_fonte, colunas);
    // Several rows can be selected with Ctrl or Shift, but double click and Enter still work on
    // the table's current row, not on the selection.
    m_grade->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // O duplo clique ou o Enter abre a nota atual.
    connect(m_grade, &QAbstractItemView::activated, this, [this] { DBGrid1DblClick(); });
    corpo()->addWidget(m_grade, 1);

    auto *rodape = new QHBoxLayout;
    m_nomeEmpresa = new QLabel(this);
    rodape->addWidget(m_nomeEmpresa);
    rodape->addWidget(new QLabel(QStringLiteral("Duplo clique permite alteração no lançamento selecionado"), this));
    rodape->addWidget(new QLabel(QStringLiteral("Ctrl + Del    Apaga registro"), this));
    rodape->addStretch();
    m_confirma = new QCheckBox(QStringLiteral("Confirma exclusão"), this);
    // The box starts checked, so the second confirmation in DBNavigator1BeforeAction is in force
    // until the user clears it.
    m_confirma->setChecked(true);
    rodape->addWidget(m_confirma);
    // The search button exists for entradas alone; code that touches m_pesquisaNF must first make
    // sure of the book.
    if (!saidas) {
        m_pesquisaNF = new QPushButton(QStringLiteral("&Pesquisa NF"), this);
        connect(m_pesquisaNF, &QPushButton::clicked, this, [this] { PesquisaNFClick(); });
        rodape->addWidget(m_pesquisaNF);
    }
    m_lancar = new QPushButton(QStringLiteral("&Lançamento"), this);
    connect(m_lancar, &QPushButton::clicked, this, [this] { BttnLancamentoClick(); });
    rodape->addWidget(m_lancar);
    corpo()->addLayout(rodape);

    // The base window's menu offers record actions that this window does not want there, so they
    // are hidden rather than removed. itemMenu can return null for an action, hence the test.
    for (Acao a : {Acao::Insert, Acao::Delete, Acao::Post, Acao::Cancel})
        if (QAction *item = itemMenu(a))
            item->setVisible(false);
    excluirPeloCtrlDel();
    QMenu *menu = menuArquivo();
    menu->addSeparator();
    // Builds a menu item bound to a handler without parameters. The connection copies this and the
    // method pointer, so it stays valid after the local lambda is gone. With a shortcut, the
    // action is also added to the window itself, so that the key works while the menu is closed;
    // an empty sequence skips that part.
    auto item = [this, menu](const QString &texto, const QKeySequence &atalho, void (TLivros::*f)()) {
        QAction *a = menu->addAction(texto);
        if (!atalho.isEmpty()) {
            a->setShortcut(atalho);
            a->setShortcutContext(Qt::WindowShortcut);
            addAction(a);
        }
        connect(a, &QAction::triggered, this, [this, f] { (this->*f)(); });
    };
    item(QStringLiteral("Localizar NF"), QKeySequence(Qt::CTRL | Qt::Key_L), &TLivros::LocalizarNF1Click);
    item(QStringLiteral("Excluir lançamentos por mês"), {}, &TLivros::ExcluirPorMes1Click);
    item(QStringLiteral("Excluir todos os lançamentos"), {}, &TLivros::ExcluirTodos1Click);
    // Accounts payable is compared with the entradas book, so saídas gets no such item.
    if (!saidas) {
        QAction *a = menu->addAction(QStringLiteral("Localizar NF lançada no Contas a Pagar e não lançada no Reg. Entradas"));
        connect(a, &QAction::triggered, this, [this] { ConferirPagar1Click(); });
    }
    {
        // The items below that need an argument use their own lambdas, because the helper above
        // takes handlers without parameters. The same handler serves two items:
        // LocalizarAdiante1Click with false searches by CCA and with true by ID, and
        // AlterarCcas1Click with false treats notes "à prazo" and with true "à vista".
        QMenu *integracao = menu->addMenu(QStringLiteral("Integração com VornContábil - Verificações/Correções"));
        if (saidas) {
            QAction *a = integracao->addAction(QStringLiteral("Preencher CNPJs em branco com 00.000.000/0000-00"));
            connect(a, &QAction::triggered, this, [this] { PreencherCnpjs1Click(); });
        }
        QAction *erros = integracao->addAction(QStringLiteral("Listar erros possíveis"));
        connect(erros, &QAction::triggered, this, [this] { ListarErros1Click(); });
        connect(integracao->addAction(QStringLiteral("Localizar CCA (a partir do registro atual)")), &QAction::triggered,
                this, [this] { LocalizarAdiante1Click(false); });
        if (saidas)
            connect(integracao->addAction(QStringLiteral("Localizar ID (a partir do registro atual)")),
                    &QAction::triggered, this, [this] { LocalizarAdiante1Click(true); });
        connect(integracao->addAction(QStringLiteral("Alterar CCA's de NF's à prazo")), &QAction::triggered, this,
                [this] { AlterarCcas1Click(false); });
        connect(integracao->addAction(QStringLiteral("Alterar CCA's de NF's à vista")), &QAction::triggered, this,
                [this] { AlterarCcas1Click(true); });
        connect(integracao->addAction(
                    QStringLiteral("Preencher Cód. Anexo com o Anexo Principal informado no Cadastro da Empresa")),
                &QAction::triggered, this, [this] { PreencherAnexo1Click(); });
    }
    m_lancar->setFocus();
}

void TLivros::definirNomeEmpresa(const QString &nome) { m_nomeEmpresa->setText(nome); }

QString TLivros::nomeEmpresa() const { return m_nomeEmpresa->text(); }

// Insertion comes before the callback, so the entry window finds a new row already pending in the
// shared table. If insert() fails, the error is shown and the window is not opened.
void TLivros::BttnLancamentoClick()
{
    if (auto s = m_notas.insert(); !s) {
        ui::showError(this, s.error());
        return;
    }
    if (m_abrirLancamento)
        m_abrirLancamento(this);
}

// Puts the current row into edit before passing control on, so the entry window works on that same
// row. An empty table has no row to edit and ends the call silently; a refused edit() shows its
// error and opens nothing.
void TLivros::DBGrid1DblClick()
{
    if (m_notas.isEmpty())
        return;
    if (auto s = m_notas.edit(); !s) {
        ui::showError(this, s.error());
        return;
    }
    if (m_abrirLancamento)
        m_abrirLancamento(this);
}

void TLivros::LocalizarNF1Click()
{
    // The books search differently. For saídas the typed text is taken as a prefix of the number,
    // so "12" can match 1250; for entradas the number must be exact.
    if (m_livro == escrita::Livro::Saidas) {
        const QString numero = ui::inputBox(this, QStringLiteral("Localizar"), QStringLiteral("Digite o número da NF"));
        platform::valueOrLogged(escrita::LocalizarNotaPorPrefixo(m_notas, numero), false, u"saídas: localizar NF");
        return;
    }
    // Locating moves the current row, so for entradas a pending edit stops the search before the
    // number is even asked for.
    if (m_notas.isEditing()) {
        ui::showInformation(this, QStringLiteral("Primeiramente, salve as alterações realizadas no registro atual."));
        return;
    }
    const auto numero = ui::inputQuery(this, QStringLiteral("Localizar NF"), QStringLiteral("Informe o número da NF:"));
    // The first test covers a cancelled question and the second an empty answer. The outcome of
    // the search is not used, so a number that is not found brings no message from here.
    if (numero && !numero->isEmpty())
        platform::valueOrLogged(escrita::LocalizarNotaExata(m_notas, *numero), false, u"entradas: localizar NF");
}

// The order is month, validation, confirmation, deletion, so an unacceptable month never reaches
// the question and nothing is deleted before the confirmation.
void TLivros::ExcluirPorMes1Click()
{
    const auto mes = ui::inputQuery(this, QStringLiteral("Atenção: Exclusão de lançamentos!"),
                                    QStringLiteral("Informe o mês para exclusão dos lançamentos com dois dígitos:"));
    // Only a cancelled question ends here in silence. An empty answer is still a value and goes on
    // to the month check.
    if (!mes)
        return;
    // This result works the other way round from the others: a value means refusal and carries the
    // text to show, while no value lets the deletion proceed.
    if (const auto recusa = escrita::RecusaMesExclusao(*mes)) {
        ui::showError(this, *recusa);
        return;
    }
    if (!ui::askYesCancelSafe(this, escrita::PerguntaExclusaoMes(*mes)))
        return;
    if (const auto r = escrita::ExcluirLancamentosDoMes(m_notas, *mes); !r)
        ui::showError(this, r.error());
}

void TLivros::ExcluirTodos1Click()
{
    if (!ui::askYesCancelSafe(this, QStringLiteral("Confirma a exclusão de todos os registros?")))
        return;
    if (const auto r = escrita::ExcluirTodosLancamentos(m_notas); !r)
        ui::showError(this, r.error());
}

// The company's UF, kept since the constructor, goes to the routine along with the table, since
// the corrected rows need data that the question does not ask for.
void TLivros::PreencherCnpjs1Click()
{
    if (!ui::askYesCancelSafe(this, QStringLiteral("Esta opção tem por objetivo corrigir todos os lançamentos\rde Notas "
                                               "Fiscais preenchendo os seguintes campos: \rCNPJ com 00.000.000/0000-00, "
                                               "I.E. com Isento\re nome de fornecedor: CONSUMIDOR FINAL.\r\rConfirma "
                                               "esta operação?")))
        return;
    if (const auto r = escrita::PreencherCnpjsEmBranco(m_notas, m_ufEmpresa); !r)
        ui::showError(this, r.error());
}

// One routine serves both searches; id chooses the prompt and the field compared. It begins at the
// current row, so an edit in progress or an empty table ends it before the question.
void TLivros::LocalizarAdiante1Click(bool id)
{
    if (m_notas.isEditing()) {
        ui::showInformation(this, QStringLiteral("Primeiramente, finalize a edição do registro."));
        return;
    }
    if (m_notas.isEmpty())
        return;
    // The last value typed is offered again, which allows repeated searches with a single
    // confirmation. CCA and ID share this memory: after searching for CCA 350, the ID question
    // also opens with 350.
    const auto valor = ui::inputQuery(this, QStringLiteral("Localizar"),
                                      id ? QStringLiteral("Informe o ID") : QStringLiteral("Informe o CCA"), m_ultimaBusca);
    if (!valor || valor->isEmpty())
        return;
    // Stored after the test for cancelled or empty input, so giving up on a search keeps the
    // earlier value for next time.
    m_ultimaBusca = *valor;
    if (auto s = escrita::LocalizarAdiante(m_notas, id ? QString(fiscal::campos::ID) : QString(fiscal::campos::CODCONTA),
                                           *valor);
        !s)
        ui::showError(this, s.error());
}

void TLivros::AlterarCcas1Click(bool aVista)
{
    const QString tipo = aVista ? QStringLiteral("à vista") : QStringLiteral("à prazo");
    if (!ui::askYesCancelSafe(this, QStringLiteral("Cuidado! Esta opção irá padronizar todos os CCAs\r   de todas as NFs ")
                                    + tipo + QStringLiteral(" a partir do registro\r           atual. Deseja continuar?")))
        return;
    // The new code is asked for after the warning is accepted, and an empty answer leaves before
    // any row is changed.
    const QString cca = ui::inputBox(this, QStringLiteral("Padronização de CCAs NFs ") + tipo,
                                     QStringLiteral("Informe o novo CCA:"));
    if (cca.isEmpty())
        return;
    // The mark follows the book, "02" for saídas and "01" for entradas, and goes to the routine
    // together with the payment type.
    const QString marca = m_livro == escrita::Livro::Saidas ? QStringLiteral("02") : QStringLiteral("01");
    if (const auto r = escrita::PadronizarCcas(m_notas, aVista, cca, marca); !r) {
        ui::showError(this, r.error());
        return;
    }
    ui::showInformation(this, QStringLiteral("Processo concluído com sucesso."));
}

// The annex code comes from m_anexoPrincipal, which is not set in the constructor; whoever opens
// the window must fill it before this item is used.
void TLivros::PreencherAnexo1Click()
{
    if (!ui::askYesCancelSafe(this, QStringLiteral("Confirma a alteração do código do anexo\rem todos os lançamentos pelo "
                                               "anexo principal\rinformado no cadastro da empresa?")))
        return;
    if (const auto r = escrita::PreencherAnexoPrincipal(m_notas, m_anexoPrincipal); !r)
        ui::showError(this, r.error());
}

void TLivros::ListarErros1Click()
{
    if (!m_listarErros)
        return;
    const auto linhas = m_listarErros();
    // A failed result means that the list could not be produced, which is different from a list
    // with errors in it; that second case goes on below.
    if (!linhas) {
        ui::showError(this, linhas.error());
        return;
    }
    // The clipboard is replaced only from three lines up. With two lines its previous content
    // stays, and with three they are joined by line breaks; the message receives the complete list
    // in either case.
    if (linhas->size() >= 3)
        QGuiApplication::clipboard()->setText(linhas->join(u'\n'));
    ui::showInformation(this, escrita::MensagemErrosSaidas(*linhas));
}

void TLivros::ConferirPagar1Click()
{
    if (!m_conferirPagar)
        return;
    const auto erros = m_conferirPagar();
    if (!erros) {
        ui::showError(this, erros.error());
        return;
    }
    // An empty list is success, and returning here keeps the user's clipboard untouched. Otherwise
    // the message does not show the errors themselves, so they must be copied before it appears.
    if (erros->isEmpty()) {
        ui::showInformation(this, QStringLiteral("Processo concluído. Nenhum erro foi encontrado."));
        return;
    }
    QGuiApplication::clipboard()->setText(erros->join(u'\n'));
    ui::showInformation(this, QStringLiteral("Os erros foram copiados para a área de transferência."));
}

platform::Status TLivros::DBNavigator1BeforeAction(Action acao)
{
    // A exclusão sempre faz a pergunta da janela base; "Confirma exclusão" marcada
    // acrescenta a segunda confirmação.
    if (platform::Status s = TModelForm::DBNavigator1BeforeAction(acao); !s)
        return s;
    // The conditions run from left to right, so moving between rows, or deleting with the box
    // cleared, asks nothing more. Answering No returns an abort status in place of success.
    if (acao == Action::Delete && m_confirma->isChecked() && !ui::askYesNo(this, QStringLiteral("Excluir registro?")))
        return ui::silentAbort();
    return {};
}

// The search uses a table of its own, so that changing index and position while typing does not
// move the book. The ID is the only thing carried from one table to the other.
void TLivros::PesquisaNFClick()
{
    if (!m_tabelaPesquisa)
        return;
    // A tabela da pesquisa é reaberta a cada vez, para ver as últimas notas.
    m_tabelaPesquisa->close();
    if (auto s = m_tabelaPesquisa->open(); !s) {
        ui::showError(this, s.error());
        return;
    }
    // The dialog borrows the table, which therefore stays open until exec() has returned and the
    // chosen ID has been read.
    TPesquisaEntradas pesquisa(this, *m_tabelaPesquisa);
    // Accepting is not enough: with no rows there is no current note whose ID could be read.
    if (pesquisa.exec() == QDialog::Accepted && !m_tabelaPesquisa->isEmpty()) {
        // The ID is copied before the table is closed further down, because the field depends on
        // the open table's current row.
        const QVariant id = m_tabelaPesquisa->field(cp::ID).value();
        if (auto s = m_notas.first(); !s)
            ui::showError(this, s.error());
        else
            platform::valueOrLogged(m_notas.locate(cp::ID, {id}), false, u"entradas: ir à nota pesquisada");
    }
    // From here on the code also runs when the dialog was cancelled, so the search table is closed
    // and the book goes back to date order in both cases.
    m_tabelaPesquisa->close();
    const QString dataIndex = QStringLiteral("DATA INDEX");
    // Changing the index can lose the current note, so its ID is saved first and located again
    // afterwards. When the date index is already active, nothing is touched.
    if (m_notas.indexName() != dataIndex) {
        const QVariant id = m_notas.field(cp::ID).value();
        platform::logFailure(m_notas.setIndexName(dataIndex), u"entradas: índice das datas");
        platform::valueOrLogged(m_notas.locate(cp::ID, {id}), false, u"entradas: voltar à nota pesquisada");
    }
}

// --- a pesquisa de notas das entradas ----------------------------------------------

TPesquisaEntradas::TPesquisaEntradas(QWidget *parent, platform::db::Table &tabela) : QDialog(parent), m_tabela(tabela)
{
    setObjectName(QStringLiteral("TPesquisaEntradas"));
    setWindowTitle(QStringLiteral("Vorn"));
    auto *raiz = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    // The order of these fields is a contract with pesquisar, which receives the position and not
    // the name. "CNPJ/MF" is at position 2 and so uses the third index, "CGC INDEX"; "ID" must
    // remain at position 4, which has its own path.
    const std::array<std::pair<QString, QString>, 5> campos{{
        {QStringLiteral("Entrada"), QStringLiteral("Digite a data de entrada para pesquisa")},
        {QStringLiteral("NF nº"), QStringLiteral("Digite o número da NF para pesquisa")},
        {QStringLiteral("CNPJ/MF"), QStringLiteral("Digite o CGC do fornecedor para pesquisa")},
        {QStringLiteral("UF"), QStringLiteral("Digite a unidade federativa onde se localiza o fornecedor para pesquisa")},
        {QStringLiteral("ID"), QStringLiteral("Identificação Interna do Registro")},
    }};
    for (size_t i = 0; i < campos.size(); ++i) {
        auto *e = new QLineEdit(this);
        e->setToolTip(campos[i].second);
        form->addRow(campos[i].first, e);
        m_campos[i] = e;
        // The position is captured by value, so each field keeps its own. The signal comes with
        // every change of text, so the search follows the typing, with no need for Enter.
        connect(e, &QLineEdit::textChanged, this, [this, i] { pesquisar(static_cast<int>(i)); });
    }
    raiz->addLayout(form);
    m_progresso = new QProgressBar(this);
    m_progresso->setRange(0, 100);
    m_progresso->setValue(0);
    m_progresso->setMaximumHeight(6);
    m_progresso->setTextVisible(false);
    raiz->addWidget(m_progresso);
    raiz->addWidget(new QLabel(QStringLiteral("Selecione uma NF dando um clique duplo na sua linha"), this));
    m_grade = new ui::DbGrid(this);
    // The grid shows the same table that pesquisar moves, so the row found there is the one the
    // caller reads after the dialog is accepted.
    auto *fonte = new ui::DataSource(&tabela, this);
    fonte->setAutoEdit(false);
    m_grade->setDataSource(fonte, {{cp::Dia_Mes, QStringLiteral("Entrada")},
                                   {cp::Especie, QStringLiteral("Espécie")},
                                   {cp::Emissao, QStringLiteral("Emissão")},
                                   {cp::Nota, QStringLiteral("Nº Nota")},
                                   {cp::CGCCPF, QStringLiteral("CNPJ/MF")},
                                   {cp::Razao_Social, QStringLiteral("Razão Social")},
                                   {cp::Valor_Contabil, QStringLiteral("Valor Contábil")},
                                   {cp::UF, QStringLiteral("UF")},
                                   {cp::ID, QStringLiteral("ID")}});
    connect(m_grade, &QAbstractItemView::doubleClicked, this, &QDialog::accept);
    raiz->addWidget(m_grade, 1);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    m_ok = new QPushButton(QStringLiteral("&Ok"), this);
    m_cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    // In a QDialog, buttons are automatic defaults unless told otherwise. Turning this off keeps
    // Enter in a search field from pressing Ok and closing the dialog halfway through a search.
    m_ok->setAutoDefault(false);
    m_cancelar->setAutoDefault(false);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancelar, &QPushButton::clicked, this, &QDialog::reject);
    botoes->addWidget(m_ok);
    botoes->addWidget(m_cancelar);
    raiz->addLayout(botoes);
    resize(760, 480);
}

void TPesquisaEntradas::showEvent(QShowEvent *evento)
{
    // The focus is set each time the dialog appears, leaving the user ready to type the entry
    // date.
    QDialog::showEvent(evento);
    m_campos[0]->setFocus(Qt::OtherFocusReason);
}

// Positions 0 to 3 switch the table to the matching index and go to the nearest key; position 4
// looks for an exact ID without changing the index. Clearing a field does nothing, so the table
// stays on the last row found.
void TPesquisaEntradas::pesquisar(int i)
{
    QLineEdit *e = m_campos[static_cast<size_t>(i)];
    const QString texto = e->text();
    if (texto.isEmpty())
        return;
    if (i == 4) {
        bool ok = false;
        const qlonglong id = texto.toLongLong(&ok);
        // Text that is not a whole number, such as "12a", is reported and left selected, so the
        // next key replaces it. Selecting does not change the text and so does not start another
        // search.
        if (!ok) {
            ui::showInformation(this, QStringLiteral("Informe um número válido."));
            e->selectAll();
            e->setFocus(Qt::OtherFocusReason);
            return;
        }
        // The search runs on partial input as well: typing 123 looks for ID 1, then 12, then 123.
        // For that reason, an ID not found on the way brings no message.
        platform::valueOrLogged(m_tabela.locate(cp::ID, {id}), false, u"pesquisa de entradas: ID");
        return;
    }
    // Has four entries for positions 0 to 3; position 4 has already returned above. A new field
    // placed before "ID" needs its index here and a new number in that test.
    static const char *const indices[] = {"DIA MES INDEX", "NOTA INDEX", "CGC INDEX", "UF INDEX"};
    m_progresso->setValue(30);
    // The index must be active before the nearest search, since the key is compared in the order
    // of the current index. With "UF INDEX", typing "S" stops at SC if that is the first UF from
    // there on. On failure the bar returns to zero and the table is not searched.
    if (auto s = m_tabela.setIndexName(QString::fromLatin1(indices[i])); !s) {
        m_progresso->setValue(0);
        ui::showError(this, s.error());
        return;
    }
    m_progresso->setValue(50);
    m_progresso->setValue(60);
    // A chave igual ou a seguinte ao texto, na ordem do índice.
    platform::logFailure(m_tabela.findNearest({texto}), u"pesquisa de entradas: chave mais próxima");
    m_progresso->setValue(70);
    m_progresso->setValue(100);
    m_progresso->setValue(0);
}

// A lista de erros e a conferência do contas a pagar são ligadas pelo abridor depois
// de construída a janela: declaram-se quando ela aparece, com o abridor já terminado.
void TLivros::showEvent(QShowEvent *evento)
{
    // A window can be shown more than once, so the flag limits the declaration to the first time.
    // For saídas conferirPagar is declared with a different last value, since that book has no
    // menu item that calls it.
    if (!m_servicosDeclarados) {
        m_servicosDeclarados = true;
        platform::ui::declareHooks(this, {{"listarErros", bool(m_listarErros)},
                                          {"conferirPagar", bool(m_conferirPagar),
                                           m_livro != escrita::Livro::Entradas}});
    }
    TModelForm::showEvent(evento);
}

// The closing callback runs before the base class finishes the dialog, so it must not destroy the
// window: TModelForm::done still needs it afterwards.
void TLivros::done(int resultado)
{
    if (m_aoFechar)
        m_aoFechar();
    TModelForm::done(resultado);
}

} // namespace fiscal::janelas
