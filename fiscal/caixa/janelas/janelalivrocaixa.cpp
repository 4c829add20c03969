#include "fiscal/caixa/janelas/janelalivrocaixa.h"

#include "common/interacao/janelas/interacaojanelas.h"
#include "fiscal/caixa/janelas/saldodatas.h"
#include "fiscal/caixa/livrocaixa.h"
#include "fiscal/tabelas/campos.h"
#include "platform/db/table.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/inputbox.h"
#include "platform/ui/messagebox.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace fiscal::janelas {

namespace c = fiscal::campos;
using platform::text::Currency;

TLivroCaixa::TLivroCaixa(QWidget *parent, platform::db::Table &caixa, platform::db::Dataset &historicos,
                         platform::db::Dataset &contas, const QString &razaoSocial, const QString &exercicio,
                         ServicosLancaCaixa servicos, common::Interacao *ui)
    : QDialog(parent), m_caixa(caixa), m_historicos(historicos), m_contas(contas), m_exercicio(exercicio),
      m_servicos(std::move(servicos)), m_fonte(new platform::ui::DataSource(&caixa, this))
{
    setWindowTitle(QStringLiteral("Livro Caixa"));
    auto *layout = new QVBoxLayout(this);
    auto *topo = new QHBoxLayout;
    m_fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    auto *titulo = new QLabel(QStringLiteral("Livro Caixa"), this);
    QFont f = titulo->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.5);
    titulo->setFont(f);
    auto *lancamento = new QPushButton(QStringLiteral("&Lançamento"), this);
    auto *recalcular = new QGroupBox(QStringLiteral(" Recalcular Saldos "), this);
    auto *hr = new QHBoxLayout(recalcular);
    auto *total = new QPushButton(QStringLiteral("&Total"), recalcular);
    auto *parcial = new QPushButton(QStringLiteral("&Parcial"), recalcular);
    hr->addWidget(total);
    hr->addWidget(parcial);
    topo->addWidget(m_fechar);
    topo->addWidget(titulo, 1, Qt::AlignCenter);
    topo->addWidget(lancamento);
    topo->addWidget(recalcular);
    layout->addLayout(topo);
    m_progresso = new QProgressBar(this);
    m_progresso->setValue(0);
    layout->addWidget(m_progresso);
    layout->addWidget(new QLabel(QStringLiteral("Dê um clique duplo para alterar o lançamento"), this));
    m_grade = new platform::ui::DbGrid(this);
    QList<platform::ui::DatasetModel::Column> colunas{
        {c::Data, QString()},
        {c::Descricao, QStringLiteral("Complemento do Histórico")},
        {c::Entrada, QString()},
        {c::Saida, QString()},
        {c::Saldo, QString()},
        {c::Diario_Conta_Debitada, QStringLiteral("Cód.Conta")},
        {c::Diario_Conta_Creditada, QStringLiteral("Cód. Hist.")}};
    m_grade->setDataSource(m_fonte, colunas);
    m_grade->setSelectionMode(QAbstractItemView::ExtendedSelection);
    layout->addWidget(m_grade, 1);
    auto *rodape = new QHBoxLayout;
    rodape->addWidget(new QLabel(razaoSocial, this), 1);
    rodape->addWidget(new QLabel(QStringLiteral("Ctrl + Del    Apaga registro"), this));
    layout->addLayout(rodape);

    connect(m_fechar, &QPushButton::clicked, this, &TLivroCaixa::reject);
    connect(lancamento, &QPushButton::clicked, this, &TLivroCaixa::IncluirLancamento);
    connect(total, &QPushButton::clicked, this, &TLivroCaixa::RecalcularTotal);
    connect(parcial, &QPushButton::clicked, this, &TLivroCaixa::RecalcularParcial);
    connect(m_grade, &QAbstractItemView::doubleClicked, this, &TLivroCaixa::AlterarLancamento);
    // O Enter na grade abre a linha atual, como o clique duplo.
    platform::ui::onEnterInGrid(m_grade, [this] { AlterarLancamento(); });

    // O menu da janela, comum a todos os controles.
    auto *menu = new QMenu(this);
    const auto item = [this, menu](const QString &titulo, const QKeySequence &tecla, void (TLivroCaixa::*alvo)()) {
        QAction *a = menu->addAction(titulo, this, alvo);
        if (!tecla.isEmpty()) {
            a->setShortcut(tecla);
            a->setShortcutContext(Qt::WindowShortcut);
            addAction(a);
        }
        return a;
    };
    item(QStringLiteral("&Incluir Lançamento"), QKeySequence(Qt::CTRL | Qt::Key_Insert), &TLivroCaixa::IncluirLancamento);
    item(QStringLiteral("&Alterar Lançamento Atual"), QKeySequence(Qt::CTRL | Qt::Key_A),
         &TLivroCaixa::AlterarLancamento);
    menu->addSeparator();
    const std::pair<const char16_t *, int> movimentos[] = {{u"Pri&meiro Registro", Qt::Key_1},
                                                           {u"Registro A&nterior", Qt::Key_2},
                                                           {u"&Próximo Registro", Qt::Key_3},
                                                           {u"Últim&o Registro", Qt::Key_4}};
    for (const auto &[titulo, tecla] : movimentos) {
        const int k = tecla;
        QAction *a = menu->addAction(QString::fromUtf16(titulo), this, [this, k] {
            platform::Status s = k == Qt::Key_1 ? m_caixa.first()
                               : k == Qt::Key_2 ? m_caixa.prior()
                               : k == Qt::Key_3 ? m_caixa.next()
                                                : m_caixa.last();
            mostrarErro(s);
        });
        a->setShortcut(QKeySequence(Qt::CTRL | tecla));
        addAction(a);
    }
    menu->addSeparator();
    item(QStringLiteral("&Excluir Lançamento"), QKeySequence(Qt::CTRL | Qt::Key_Delete), &TLivroCaixa::ExcluirLancamento);
    item(QStringLiteral("Excl&uir Lançamentos do Mês ..."), {}, &TLivroCaixa::ExcluirLancamentosDoMes);
    item(QStringLiteral("&Excluir &Todos os Lançamentos"), {}, &TLivroCaixa::ExcluirTodos);
    item(QStringLiteral("Excluir Lançamentos zerados"), {}, &TLivroCaixa::ExcluirZerados);
    menu->addSeparator();
    item(QStringLiteral("&Verificar próximo estouro de caixa"), QKeySequence(Qt::Key_F3), &TLivroCaixa::VerificarEstouro);
    // A calculadora própria do programa, nunca um executável de pasta gravável.
    common::AdicionarCalculadora(this, menu, ui);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, [this, menu](const QPoint &p) { menu->popup(mapToGlobal(p)); });
    m_grade->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_grade, &QWidget::customContextMenuRequested, this,
            [this, menu](const QPoint &p) { menu->popup(m_grade->viewport()->mapToGlobal(p)); });
    resize(1270, 700);
}

void TLivroCaixa::mostrarErro(const platform::Status &s)
{
    if (!s)
        platform::ui::showError(this, s.error());
}

void TLivroCaixa::progresso(qint64 feitas, qint64 total)
{
    m_progresso->setMaximum(int(std::max<qint64>(total, 1)));
    m_progresso->setValue(int(feitas));
}

void TLivroCaixa::abrirLancamento()
{
    TLancaCaixa lancamento(this, m_caixa, m_historicos, m_contas, m_exercicio, m_servicos);
    m_lancamento = &lancamento;
    lancamento.exec();
    m_lancamento = nullptr;
    if (m_caixa.isEditing())
        (void)m_caixa.cancel();
}

void TLivroCaixa::IncluirLancamento()
{
    if (platform::Status s = m_caixa.append(); !s) {
        mostrarErro(s);
        return;
    }
    abrirLancamento();
}

void TLivroCaixa::AlterarLancamento()
{
    if (m_caixa.isEmpty())
        return;
    if (platform::Status s = m_caixa.edit(); !s) {
        mostrarErro(s);
        return;
    }
    abrirLancamento();
}

void TLivroCaixa::RecalcularTotal()
{
    if (m_caixa.isEmpty())
        return;
    mostrarErro(m_caixa.refresh());
    const qint64 id = m_caixa.field(c::ID).asInteger();
    if (!platform::ui::askYesCancel(this, QStringLiteral("Deseja recalcular o saldo de todos os lançamentos ?")))
        return;
    m_caixa.disableControls();
    auto r = caixa::RecalculaSaldoDeTudo(m_caixa, [this](qint64 f, qint64 t) { progresso(f, t); });
    m_caixa.enableControls();
    m_progresso->setValue(0);
    if (!r)
        platform::ui::showError(this, r.error());
    (void)m_caixa.locate(c::ID, {id});
}

void TLivroCaixa::RecalcularParcial()
{
    if (m_caixa.isEmpty())
        return;
    if (m_caixa.isEditing())
        mostrarErro(m_caixa.post());
    QString proposto;
    if (!m_caixa.field(c::Saldo).isNull()) {
        // O saldo da linha anterior à atual; na primeira linha do livro, o saldo que
        // vem antes dela (o seu menos o seu movimento).
        const auto marca = m_caixa.bookmark();
        const Currency atual = m_caixa.field(c::Saldo).asCurrency()
            - (m_caixa.field(c::Entrada).asCurrency() - m_caixa.field(c::Saida).asCurrency());
        Currency anterior = atual;
        if (m_caixa.prior().ok() && !m_caixa.bof())
            anterior = m_caixa.field(c::Saldo).asCurrency();
        (void)m_caixa.gotoBookmark(marca);
        proposto = caixa::TextoSaldoAnterior(anterior);
    }
    const QDate inicial = m_caixa.field(c::Data).asDate();
    const QDate final(m_exercicio.toInt(), 12, 31);
    TSaldoDatas saldo(this, inicial, final, proposto,
                      [this](Currency saldoAnterior, const QDate &ini, const QDate &fim) {
                          auto r = caixa::RecalculaSaldoParcial(m_caixa, ini, fim, saldoAnterior);
                          if (!r)
                              platform::ui::showError(this, r.error());
                      });
    saldo.exec();
}

void TLivroCaixa::ExcluirLancamento()
{
    if (m_caixa.isEmpty())
        return;
    mostrarErro(m_caixa.deleteRecord());
}

void TLivroCaixa::ExcluirLancamentosDoMes()
{
    if (m_caixa.isEmpty())
        return;
    const auto resposta = platform::ui::inputQuery(this, QStringLiteral("Exclusão de lançamentos"),
                                                   QStringLiteral("Informe o mês desejado:(De 01 a 12)"));
    if (!resposta)
        return;
    const auto mes = caixa::MesDaExclusao(*resposta);
    if (!mes) {
        platform::ui::showPlain(this, QStringLiteral("Mês inválido."));
        return;
    }
    auto r = caixa::ExcluirLancamentosDoMes(m_caixa, *mes, [this](qint64 f, qint64 t) { progresso(f, t); });
    m_progresso->setValue(0);
    if (!r)
        platform::ui::showError(this, r.error());
}

void TLivroCaixa::ExcluirTodos()
{
    if (m_caixa.isEmpty())
        return;
    if (!platform::ui::askYesCancelSafe(this, QStringLiteral("Confirma a exclusão de todos os lançamentos ?")))
        return;
    auto r = caixa::ExcluirTodosLancamentos(m_caixa, [this](qint64 f, qint64 t) { progresso(f, t); });
    m_progresso->setValue(0);
    if (!r)
        platform::ui::showError(this, r.error());
}

void TLivroCaixa::ExcluirZerados()
{
    if (!platform::ui::askYesCancelSafe(this, QStringLiteral("Esta rotina irá excluir os lançamentos zerados.\nConfirma?")))
        return;
    auto r = caixa::ExcluirLancamentosZerados(m_caixa, [this](qint64 f, qint64 t) { progresso(f, t); });
    m_progresso->setValue(0);
    if (!r)
        platform::ui::showError(this, r.error());
}

void TLivroCaixa::VerificarEstouro()
{
    auto r = caixa::ProximoEstouroDeCaixa(m_caixa);
    if (!r)
        platform::ui::showError(this, r.error());
    else if (!*r)
        platform::ui::showPlain(this, QStringLiteral("O saldo do caixa não está estourado."));
}

void TLivroCaixa::reject()
{
    if (m_caixa.isEditing())
        mostrarErro(m_caixa.post());
    m_caixa.close();
    QDialog::reject();
}

} // namespace fiscal::janelas
