#include "fiscal/estoque/janelas/inventario.h"
#include "platform/errors/logfailure.h"

#include "fiscal/estoque/inventario.h"
#include "fiscal/estoque/janelas/lancarcpe.h"
#include "fiscal/regras/regrasitens.h"
#include "fiscal/tabelas/campos.h"
#include "platform/errors/abort.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/exitchecks.h"
#include "platform/ui/fieldcontrols.h"
#include "platform/ui/inputbox.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/reachkey.h"
#include "platform/ui/servicehooks.h"

#include <QAction>
#include <QApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace fiscal::estoque::janelas {

namespace cp = fiscal::campos;
namespace ui = platform::ui;
using platform::Status;

TInventario::TInventario(QWidget *parent, ConjuntosInventario conjuntos, ServicosInventario servicos)
    : TModelForm(parent), m_c(std::move(conjuntos)), m_s(std::move(servicos))
{
    platform::ui::declareHooks(this, {{"cadastroUnidades", bool(m_s.cadastroUnidades)},
                                      {"cadastrarParticipante", bool(m_s.cadastrarParticipante)},
                                      {"abrirOrigemImportacao", bool(m_s.abrirOrigemImportacao)},
                                      {"reabrirPesquisa", bool(m_s.reabrirPesquisa)}});
    setWindowTitle(QStringLiteral("Livro Reg. de Inventário"));
    Panel4()->setText(QStringLiteral("Livro Registro de Inventário"));
    m_fonte = new ui::DataSource(m_c.inventario, this);
    setDataSource(m_fonte);
    m_checks = new ui::ExitChecks(this);
    m_checks->addSkipTarget(BitBtn3());
    m_checks->addSkipTarget(DBNavigator1());
    montar();
    montarMenu();
    ligarConferencias();
    connect(m_fonte, &ui::DataSource::changed, this, [this](int mudanca, int) {
        using C = platform::db::DatasetChange;
        const auto c = static_cast<C>(mudanca);
        if (c == C::Scroll || c == C::State || c == C::Data)
            atualizarRegistro();
    });
    atualizarRegistro();
}

ui::DbLineEdit *TInventario::campo(const QString &nome, bool valor)
{
    auto *e = new ui::DbLineEdit(this);
    e->setObjectName(nome);
    e->bind(m_fonte, nome);
    e->installEventFilter(this);
    m_controles.insert(nome, e);
    if (valor)
        m_campoDoControle.insert(e, nome);
    return e;
}

void TInventario::montar()
{
    auto *g = new QGridLayout;
    const std::tuple<const char16_t *, const char16_t *, bool> campos[] = {
        {cp::Discriminacao, u"Discriminação do produto (F2)", false},
        {cp::Codigo_SemAcento, u"Código Item", false},
        {cp::Classificacao, u"Classificação fiscal", false},
        {cp::Tipo_produto, u"Tipo produto", false},
        {cp::Unidade, u"Unid. (F2)", false},
        {cp::AliqTrib, u"Alíq.Trib.", false},
        {cp::Qtde_Final, u"Qtde. Final", true},
        {cp::Valor_Unitario, u"Valor Unitário", true},
        {cp::Valor_Total, u"Valor Total", true},
        {cp::Observacao, u"Observação", false},
        {cp::Cod_Cta, u"Conta Contábil", false},
        {cp::CNPJProprietario, u"CNPJ do proprietário", false}};
    m_empresa = new QLabel(m_c.razaoEmpresa, this);
    m_empresa->setObjectName(QStringLiteral("LbelEmpresa"));
    m_empresa->setStyleSheet(QStringLiteral("color: navy; font-weight: bold"));
    corpo()->addWidget(m_empresa);
    int i = 0;
    // Os dois códigos entram na ordem do Tab: o de valor fiscal antes da alíquota (que
    // só o produto tributado digita), o de propriedade antes da conta do SPED.
    const auto combo = [&](const QString &nome, const QString &rotulo, const QStringList &itens) {
        auto *c = new ComboCodigo(this, 1);
        c->setObjectName(nome);
        c->addItems(itens);
        c->bind(m_fonte, nome);
        m_controles.insert(nome, c);
        g->addWidget(new QLabel(rotulo, this), i, 0);
        g->addWidget(c, i++, 1);
    };
    for (const auto &[nome, rotulo, valor] : campos) {
        if (QString::fromUtf16(nome) == QString(cp::AliqTrib))
            combo(QString(cp::CVF), QStringLiteral("Código de Valor Fiscal"),
                  {QStringLiteral("1 - Produto Tributado"), QStringLiteral("2 - Produto Isento"),
                   QStringLiteral("3 - Produto Outras")});
        if (QString::fromUtf16(nome) == QString(cp::Cod_Cta))
            combo(QString(cp::Ind_Prop), QStringLiteral("Indicador de propriedade"),
                  {QStringLiteral("0 - Item de propriedade do informante e em seu poder"),
                   QStringLiteral("1 - Item de propriedade do informante em posse de terceiros"),
                   QStringLiteral("2 - Item de propriedade de terceiros em posse do informante")});
        g->addWidget(new QLabel(QString::fromUtf16(rotulo), this), i, 0);
        g->addWidget(campo(QString::fromUtf16(nome), valor), i, 1);
        ++i;
    }
    // "Pesquisar Produto", ao lado da descrição, fora da ordem do Tab; pelo teclado, o F2
    // na descrição abre a mesma pesquisa de produtos.
    m_pesquisar = new QToolButton(this);
    m_pesquisar->setObjectName(QStringLiteral("SpeedButton2"));
    m_pesquisar->setText(QStringLiteral("Pesquisar Produto"));
    m_pesquisar->setToolTip(QStringLiteral("Pesquisar Produto"));
    m_pesquisar->setFocusPolicy(Qt::NoFocus);
    platform::ui::declareReachKey(m_pesquisar, QStringLiteral("F2 na descrição"));
    g->addWidget(m_pesquisar, 0, 2);
    connect(m_pesquisar, &QToolButton::clicked, this, &TInventario::PesquisarProdutoClick);
    corpo()->addLayout(g);
    auto *rodape = new QHBoxLayout;
    m_registro = new QLabel(this);
    rodape->addWidget(m_registro, 1);
    m_lancar = new QPushButton(QStringLiteral("&Lançamento"), this);
    rodape->addWidget(m_lancar);
    corpo()->addLayout(rodape);
    connect(m_lancar, &QPushButton::clicked, this, &TInventario::LancamentoClick);
}

void TInventario::montarMenu()
{
    QMenu *m = menuArquivo();
    m->addSeparator();
    const auto item = [this, m](const QString &legenda, std::function<void()> acao) {
        QAction *a = m->addAction(legenda);
        connect(a, &QAction::triggered, this, std::move(acao));
        m_itens.insert(legenda, a);
    };
    item(QStringLiteral("Excluir todos registros"), [this] { ExcluirTodosClick(); });
    item(QStringLiteral("Excluir registros com saldo estoque negativo ou zerado"), [this] { ExcluirNegativosClick(); });
    item(QStringLiteral("Localizar item (por codigo)"), [this] { LocalizarCodigoClick(); });
    item(QStringLiteral("Localizar item (por descrição)"), [this] { LocalizarDescricaoClick(); });
    item(QStringLiteral("Localizar próximo registro com Quantidade negativa"), [this] { LocalizarNegativoClick(0); });
    item(QStringLiteral("Localizar próximo registro com Valor unitário negativo"), [this] { LocalizarNegativoClick(1); });
    item(QStringLiteral("Localizar próximo registro com Valor total negativo"), [this] { LocalizarNegativoClick(2); });
    item(QStringLiteral("Conferir Valor total de todos registros"), [this] { ConferirTotalClick(); });
    item(QStringLiteral("Recalcular o Valor total de todos registros"), [this] { RecalcularTotalClick(); });
    item(QStringLiteral("Importar saldo do ano anterior"), [this] { ImportarClick(); });
    item(QStringLiteral("Valorizar todo estoque pelo Cadastro de Itens"), [this] { ValorizarClick(); });
    item(QStringLiteral("Alterar alíquotas zeradas de produtos tributados"), [this] { AliquotasClick(); });
}

void TInventario::atualizarRegistro()
{
    platform::db::Table &d = *m_c.inventario;
    if (!d.isActive() || d.state() == platform::db::DatasetState::Insert || d.isEmpty()) {
        m_registro->clear();
        return;
    }
    // A posição na ordem atual: uma leitura própria até a linha de mesmo ID.
    platform::db::Table leitura(&d.session());
    leitura.setDatabaseName(d.databaseName());
    leitura.setTableName(d.tableName());
    if (!leitura.setIndexName(d.indexName()) || !leitura.open())
        return;
    const qint64 id = d.field(cp::ID).asInteger();
    qint64 numero = 0;
    for (auto s = leitura.first(); s && !leitura.eof(); s = leitura.next()) {
        ++numero;
        if (leitura.field(cp::ID).asInteger() == id)
            break;
    }
    m_registro->setText(QStringLiteral("Registro ") + QString::number(numero) + QStringLiteral(" de ")
                        + QString::number(leitura.recordCount()));
}

void TInventario::ligarConferencias()
{
    platform::db::Table &d = *m_c.inventario;
    m_checks->attach(controle(cp::Discriminacao), [this, &d](ui::FieldExit &) -> Status {
        const QString texto = d.field(cp::Discriminacao).asString();
        if (texto.isEmpty() || !d.isEditing() || !m_c.pesquisa)
            return {};
        platform::db::Table &p = *m_c.pesquisa;
        if (auto s = p.setIndexName(QStringLiteral("DISCRIMINACAO INDEX")); !s)
            return s;
        auto achou = p.locate(cp::Discriminacao, {texto});
        if (!achou || !*achou || p.field(cp::Discriminacao).asString() != texto)
            return {};
        if (!ui::askYesNo(this, QStringLiteral("Já existe um produto cadastrado com esta discriminação. Deseja "
                                               "alterá-lo ?")))
            return {};
        platform::logFailure(d.cancel(), u"inventário: desfazer a edição");
        if (auto s = d.setIndexName(QStringLiteral("DISCRIMINACAO INDEX")); !s)
            return s;
        if (auto s = d.locate(cp::Discriminacao, {texto}); !s)
            return s.error();
        return d.edit();
    });
    m_checks->attach(controle(cp::Valor_Unitario), [&d](ui::FieldExit &) {
        if (d.isEditing() && !d.field(cp::Qtde_Final).asString().isEmpty() && !d.field(cp::Valor_Unitario).isNull()) {
            const double q = NumeroDoTexto(d.field(cp::Qtde_Final).asString()).value_or(0);
            d.field(cp::Valor_Total).setAsCurrency(
                Currency::fromDouble(q * d.field(cp::Valor_Unitario).asFloat()));
        }
        return Status{};
    });
    m_checks->attach(controle(cp::CNPJProprietario), [this, &d](ui::FieldExit &saida) -> Status {
        if (d.field(cp::Ind_Prop).asString().startsWith(u'0')) {
            ui::showInformation(this, QStringLiteral("Quando o campo Indicador de propriedade for igual a 0\r         "
                                                     "este campo não deve ser preenchido."));
            if (!d.isEditing())
                if (auto s = m_fonte->edit(); !s)
                    return s;
            d.field(cp::CNPJProprietario).clear();
            return {};
        }
        QString texto = d.field(cp::CNPJProprietario).asString();
        if (d.isEditing() && !texto.contains(u'.') && (texto.size() == 14 || texto.size() == 11)) {
            texto = regras::FormatarCnpjCpf(texto);
            d.field(cp::CNPJProprietario).setAsString(texto);
        }
        if (texto.isEmpty() || !m_c.fornecedores)
            return {};
        auto achou = m_c.fornecedores->locate(cp::CGC, {texto});
        if (achou && *achou)
            return {};
        const QString pergunta = QStringLiteral("Tabela: Livro de Inventário.\r\rCliente/Fornecedor não cadastrado. "
                                                "\rCNPJ: ") + texto + QStringLiteral("\rItem: ")
            + d.field(cp::Discriminacao).asString() + QStringLiteral("\rDeseja cadastrá-lo agora ?");
        if (ui::askYesCancel(this, pergunta) && m_s.cadastrarParticipante)
            m_s.cadastrarParticipante(this, texto);
        saida.keepFocus();
        return {};
    });
}

bool TInventario::eventFilter(QObject *objeto, QEvent *evento)
{
    if (m_campoDoControle.contains(objeto) && TrocarPontoPorVirgula(qobject_cast<QLineEdit *>(objeto), evento))
        return true;
    platform::db::Dataset &d = *m_c.inventario;
    if (evento->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(evento)->key() == Qt::Key_F2) {
        if (objeto == controle(cp::Discriminacao)) {
            PesquisarProduto();
            return true;
        }
        if (objeto == controle(cp::Unidade) && d.isEditing() && m_s.cadastroUnidades) {
            if (const auto u = m_s.cadastroUnidades(this))
                d.field(cp::Unidade).setAsString(*u);
            return true;
        }
    }
    if (evento->type() == QEvent::FocusIn && objeto == controle(cp::AliqTrib) && d.isEditing()
        && d.field(cp::CVF).asString() != u"1") {
        QTimer::singleShot(0, this, [this] { controle(cp::Qtde_Final)->setFocus(); });
    }
    return TModelForm::eventFilter(objeto, evento);
}

void TInventario::LancamentoClick()
{
    platform::db::Dataset &d = *m_c.inventario;
    if (!d.isEditing()) {
        if (auto s = d.append(); !s) {
            ui::showError(this, s.error());
            return;
        }
        controle(cp::Discriminacao)->setFocus();
        return;
    }
    if (!ui::askYesNo(this, QStringLiteral("     Deseja gravar este lançamento ?     "))) {
        platform::logFailure(BitBtn3Click(), u"inventário: confirmar");
        return;
    }
    if (auto s = d.post(); !s) {
        if (!ui::isSilentAbort(s))
            ui::showError(this, s.error());
        return;
    }
    if (auto s = d.append(); !s)
        ui::showError(this, s.error());
    controle(cp::Discriminacao)->setFocus();
}

void TInventario::PesquisarProdutoClick()
{
    platform::db::Dataset &d = *m_c.inventario;
    if (d.isEditing()) {
        if (!ui::askYesNo(this, QStringLiteral("Deseja gravar as últimas alterações ?")))
            return;
        if (auto s = m_fonte->updateRecord(); !s) {
            ui::showError(this, s.error());
            return;
        }
        if (auto s = d.post(); !s) {
            if (!ui::isSilentAbort(s))
                ui::showError(this, s.error());
            return;
        }
    }
    PesquisarProduto();
}

void TInventario::PesquisarProduto()
{
    TPesquisaInventario pesquisa(this, *m_c.inventario);
    pesquisa.exec();
}

void TInventario::ExcluirTodosClick()
{
    if (ui::askYesCancelSafe(this, QStringLiteral("Confirma a exclusão de todos os registros do inventário?")))
        ConcluirOperacao(this, ExcluirTodosInventario(*m_c.inventario));
}

void TInventario::ExcluirNegativosClick()
{
    if (ui::askYesCancelSafe(this, QStringLiteral("Confirma a exclusão de todos os registros com saldo negativo ou zerado?")))
        ConcluirOperacao(this, ExcluirSaldoNaoPositivo(*m_c.inventario));
}

void TInventario::LocalizarCodigoClick()
{
    const auto t = ui::inputQuery(this, QStringLiteral("Pesquisa"), QStringLiteral("Informe o código do item:"));
    if (t) {
        platform::db::LocateOptions o;
        o.partialKey = true;
        platform::valueOrLogged(m_c.inventario->locate(cp::Codigo_SemAcento, {*t}, o), false, u"inventário: localizar a linha");
    }
}

void TInventario::LocalizarDescricaoClick()
{
    const auto t = ui::inputQuery(this, QStringLiteral("Pesquisa"), QStringLiteral("Informe a descrição do item:"));
    if (t) {
        platform::db::LocateOptions o;
        o.partialKey = true;
        platform::valueOrLogged(m_c.inventario->locate(cp::Discriminacao, {*t}, o), false, u"inventário: localizar a linha");
    }
}

void TInventario::LocalizarNegativoClick(int campo)
{
    if (auto r = LocalizarNegativo(*m_c.inventario, static_cast<CampoNegativo>(campo)); !r)
        ui::showError(this, r.error());
}

void TInventario::ConferirTotalClick()
{
    auto r = ConferirValorTotal(*m_c.inventario);
    if (!r)
        ui::showError(this, r.error());
    else if (*r)
        ui::showInformation(this, QStringLiteral("Valor total com diferença."));
}

void TInventario::RecalcularTotalClick()
{
    if (ui::askYesCancel(this, QStringLiteral("Deseja recalcular o Valor Total de todos os produtos?")))
        ConcluirOperacao(this, RecalcularValorTotal(*m_c.inventario));
}

void TInventario::ImportarClick()
{
    if (!m_c.pesquisa || !m_s.abrirOrigemImportacao)
        return;
    platform::db::Table &origem = *m_c.pesquisa;
    if (!m_s.abrirOrigemImportacao(this, origem))
        return;
    const bool confirmou =
        ui::askYesCancel(this, QStringLiteral("Confirma a importação do saldo final do\r exercício anterior como saldo "
                                              "inicial \rdo exercício atual (") + m_c.exercicio + QStringLiteral(")?"))
        && ui::askYesCancel(this, QStringLiteral("Tem certeza?"));
    if (confirmou) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        auto r = ImportarSaldoAnterior(*m_c.inventario, origem);
        QApplication::restoreOverrideCursor();
        if (m_s.reabrirPesquisa)
            m_s.reabrirPesquisa(origem);
        if (!r)
            ui::showError(this, r.error());
        else
            ui::showInformation(this, MensagemImportacao(*r));
        return;
    }
    if (m_s.reabrirPesquisa)
        m_s.reabrirPesquisa(origem);
}

void TInventario::ValorizarClick()
{
    if (!m_c.itens)
        return;
    if (!ui::askYesCancel(this, QStringLiteral("Confirma a revalorização de todo o Estoque\rtomando como base o Cadastro "
                                               "de Itens?"))
        || !ui::askYesCancel(this, QStringLiteral("Tem certeza?")))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto r = ValorizarPeloCadastro(*m_c.inventario, *m_c.itens);
    QApplication::restoreOverrideCursor();
    ConcluirOperacao(this, r, QStringLiteral("Operação concluída."));
}

void TInventario::AliquotasClick()
{
    const QString t = ui::inputBox(this, QStringLiteral("Alteração de alíquotas zeradas"),
                                   QStringLiteral("Informe a nova alíquota para produtos tributados:"), QStringLiteral("19"));
    auto r = AlterarAliquotasZeradas(*m_c.inventario, t);
    if (!r) {
        ui::showInformation(this, r.error().message);
        return;
    }
    ui::showInformation(this, QStringLiteral("Processo concluído com sucesso."));
}

// --- TPesquisaInventario -------------------------------------------------------------

TPesquisaInventario::TPesquisaInventario(QWidget *parent, platform::db::Table &inventario)
    : QDialog(parent), m_inventario(inventario)
{
    setWindowTitle(QStringLiteral("Vorn - Pesquisa de produto"));
    auto *l = new QVBoxLayout(this);
    auto *f = new QFormLayout;
    m_classificacao = new QLineEdit(this);
    m_descricao = new QLineEdit(this);
    f->addRow(QStringLiteral("Classif. Fiscal"), m_classificacao);
    f->addRow(QStringLiteral("Discriminação do produto"), m_descricao);
    l->addLayout(f);
    l->addWidget(new QLabel(QStringLiteral("Selecione um produto dando um clique duplo sobre sua descrição"), this));
    m_grade = new ui::DbGrid(this);
    auto *fonte = new ui::DataSource(&inventario, this);
    m_grade->setDataSource(fonte, {{cp::Classificacao, QStringLiteral("Classif.")},
                                   {cp::Discriminacao, QStringLiteral("Discriminação do produto")},
                                   {cp::Qtde_Inicial, {}},
                                   {cp::Qtde_Final, {}},
                                   {cp::Unidade, QStringLiteral("Unid.")},
                                   {cp::Valor_Total, {}},
                                   {cp::AliqTrib, QStringLiteral("Alíq.")}});
    l->addWidget(m_grade, 1);
    auto *ok = new QPushButton(QStringLiteral("&Ok"), this);
    auto *cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    auto *b = new QHBoxLayout;
    b->addStretch(1);
    b->addWidget(ok);
    b->addWidget(cancelar);
    l->addLayout(b);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_grade, &QAbstractItemView::doubleClicked, this, &QDialog::accept);
    connect(m_descricao, &QLineEdit::textChanged, this,
            [this](const QString &t) { buscar(QStringLiteral("DISCRIMINACAO INDEX"), t); });
    connect(m_classificacao, &QLineEdit::textChanged, this,
            [this](const QString &t) { buscar(QStringLiteral("CLASSIFICACAO INDEX"), t); });
    m_descricao->setFocus();
}

TPesquisaInventario::~TPesquisaInventario() { platform::logFailure(m_inventario.setIndexName(QString()), u"inventário: voltar ao índice"); }

void TPesquisaInventario::buscar(const QString &indice, const QString &texto)
{
    if (texto.isEmpty())
        return;
    if (m_inventario.setIndexName(indice))
        platform::logFailure(m_inventario.findNearest({texto}), u"inventário: posicionar na pesquisa");
}

} // namespace fiscal::estoque::janelas
