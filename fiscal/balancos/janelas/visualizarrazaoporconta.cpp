#include "fiscal/balancos/janelas/visualizarrazaoporconta.h"

#include "fiscal/balancos/relatoriocontabil.h"
#include "fiscal/cadastros/janelas/campoconta.h"
#include "platform/errors/abort.h"
#include "platform/ui/servicehooks.h"

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace fiscal::balancos::janelas {

TFrmVisualizarRazaoPorConta::TFrmVisualizarRazaoPorConta(QWidget *dono, ServicosRazaoPorConta servicos)
    : QDialog(dono), m_servicos(std::move(servicos))
{
    platform::ui::declareHooks(this, {{"linhas", bool(m_servicos.linhas)},
                                      {"descricaoConta", bool(m_servicos.descricaoConta)},
                                      {"pesquisarConta", bool(m_servicos.pesquisarConta)},
                                      {"confirmar", bool(m_servicos.confirmar)},
                                      {"excluir", bool(m_servicos.excluir)},
                                      {"informar", bool(m_servicos.informar)}});
    setWindowTitle(QStringLiteral("Razão"));
    auto *layout = new QVBoxLayout(this);
    auto *topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QStringLiteral("Conta Contábil (F2)"), this));
    m_conta = new QLineEdit(this);
    // A conta se digita como nos outros campos de conta: só os algarismos.
    fiscal::janelas::MascaraDeConta(m_conta);
    topo->addWidget(m_conta);
    auto *pesquisa = new QPushButton(QStringLiteral("..."), this);
    topo->addWidget(pesquisa);
    auto *filtrar = new QPushButton(QStringLiteral("&Filtrar"), this);
    topo->addWidget(filtrar);
    auto *fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    topo->addWidget(fechar);
    layout->addLayout(topo);

    m_grade = new QTableWidget(this);
    const QStringList titulos{QStringLiteral("DATA"),          QStringLiteral("D/C"),          QStringLiteral("DÉBITO"),
                              QStringLiteral("CRÉDITO"),       QStringLiteral("CÓD. OPERAÇÃO"), QStringLiteral("LOTE"),
                              QStringLiteral("ID"),            QStringLiteral("CONTA"),        QStringLiteral("USUÁRIO"),
                              QStringLiteral("DATA LANCTº"),   QStringLiteral("HORA LANCTº"),  QStringLiteral("CÓD. HIST."),
                              QStringLiteral("HISTÓRICO 1"),   QStringLiteral("HISTÓRICO 2"),  QStringLiteral("HISTÓRICO 3"),
                              QStringLiteral("HISTÓRICO 4"),   QStringLiteral("HISTÓRICO 5"),  QStringLiteral("CÓD. CENTRO CUSTO")};
    m_grade->setColumnCount(int(titulos.size()));
    m_grade->setHorizontalHeaderLabels(titulos);
    m_grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grade->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(m_grade, 1);

    auto *rodape = new QHBoxLayout;
    rodape->addWidget(new QLabel(QStringLiteral("TOTAIS:"), this));
    rodape->addStretch();
    m_debitos = new QLabel(QStringLiteral("0,00"), this);
    m_creditos = new QLabel(QStringLiteral("0,00"), this);
    rodape->addWidget(m_debitos);
    rodape->addWidget(m_creditos);
    layout->addLayout(rodape);

    // O menu do botão direito, na janela toda, com as suas teclas.
    auto *pesquisaF2 = new QAction(QStringLiteral("Pesquisa de campo"), this);
    pesquisaF2->setShortcut(QKeySequence(Qt::Key_F2));
    auto *fecharJanela = new QAction(QStringLiteral("Fechar janela"), this);
    fecharJanela->setShortcut(QKeySequence(Qt::Key_Escape));
    auto *apagar = new QAction(QStringLiteral("Apagar registro atual"), this);
    apagar->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
    auto *colar = new QAction(QStringLiteral("Colar da área de transferência"), this);
    colar->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
    colar->setShortcutContext(Qt::WidgetShortcut);  // no campo da conta o Ctrl+V é dele
    addActions({pesquisaF2, fecharJanela, apagar, colar});
    setContextMenuPolicy(Qt::ActionsContextMenu);
    m_grade->setContextMenuPolicy(Qt::NoContextMenu);
    m_conta->setContextMenuPolicy(Qt::NoContextMenu);  // no campo também vale o menu da janela
    connect(fecharJanela, &QAction::triggered, this, &QDialog::reject);
    // Cola na conta quando é ela que tem o foco.
    connect(colar, &QAction::triggered, this, [this] {
        if (focusWidget() == m_conta)
            m_conta->paste();
    });

    connect(m_conta, &QLineEdit::textChanged, this, [this] {
        m_debitos->setText(QStringLiteral("0,00"));
        m_creditos->setText(QStringLiteral("0,00"));
    });
    connect(m_conta, &QLineEdit::editingFinished, this, [this] {
        const QString c = contaDigitada();
        if (c.isEmpty() || !m_servicos.descricaoConta)
            return;
        const QString d = m_servicos.descricaoConta(c);
        if (!d.isEmpty())
            setWindowTitle(QStringLiteral("Razão da conta: ") + d);
    });
    const auto pesquisar = [this] {
        if (!m_servicos.pesquisarConta)
            return;
        if (const auto c = m_servicos.pesquisarConta(this)) {
            m_conta->setText(*c);
            mostrar(Filtrar());
            m_grade->setFocus();
        }
    };
    connect(pesquisa, &QPushButton::clicked, this, pesquisar);
    connect(pesquisaF2, &QAction::triggered, this, pesquisar);
    connect(filtrar, &QPushButton::clicked, this, [this] { mostrar(Filtrar()); });
    connect(apagar, &QAction::triggered, this, [this] { mostrar(ApagarRegistroAtual()); });
    connect(fechar, &QPushButton::clicked, this, &QDialog::accept);
    // Sair da conta pelo Tab leva a "&Filtrar"; o "..." vem depois de "&Fechar" (e o F2
    // o abre da conta).
    QWidget::setTabOrder(m_conta, filtrar);
    QWidget::setTabOrder(filtrar, fechar);
    QWidget::setTabOrder(fechar, pesquisa);
    QWidget::setTabOrder(pesquisa, m_grade);
}

QString TFrmVisualizarRazaoPorConta::contaDigitada() const { return fiscal::janelas::ContaDigitada(m_conta); }

platform::Status TFrmVisualizarRazaoPorConta::Filtrar()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto r = m_servicos.linhas(contaDigitada());
    QApplication::restoreOverrideCursor();
    m_linhas.clear();
    m_grade->setRowCount(0);
    if (!r)
        return r.error();
    m_linhas = std::move(*r);
    m_grade->setRowCount(int(m_linhas.size()));
    for (int i = 0; i < int(m_linhas.size()); ++i) {
        const LinhaRazaoConta &l = m_linhas[size_t(i)];
        const QStringList textos{l.Data.toString(QStringLiteral("dd/MM/yyyy")), l.DebCred, ValorContabil(l.ValorDeb),
                                 ValorContabil(l.ValorCred), l.CodOperacao, QString::number(l.Lote),
                                 QString::number(l.UsoVorn), l.CodCta, l.Usuario,
                                 l.DataLancto.toString(QStringLiteral("dd/MM/yyyy")),
                                 l.HoraLancto.toString(QStringLiteral("HH:mm:ss")), l.CodHist, l.Hist1, l.Hist2, l.Hist3,
                                 l.Hist4, l.Hist5, l.CodgCentroCusto};
        for (int c = 0; c < textos.size(); ++c)
            m_grade->setItem(i, c, new QTableWidgetItem(textos[c]));
    }
    if (!m_linhas.empty())
        m_grade->selectRow(0);
    const TotaisRazaoConta t = SomarLinhasDaConta(m_linhas);
    m_debitos->setText(ValorContabil(t.debitos));
    m_creditos->setText(ValorContabil(t.creditos));
    return {};
}

platform::Status TFrmVisualizarRazaoPorConta::ApagarRegistroAtual()
{
    const int i = m_grade->currentRow();
    if (m_linhas.empty() || i < 0 || i >= int(m_linhas.size()))
        return {};
    const LinhaRazaoConta linha = m_linhas[size_t(i)];
    if (!m_servicos.confirmar(QStringLiteral("Confirma a exclusão do lançamento ID %1 do lote %2 ?")
                                  .arg(linha.UsoVorn)
                                  .arg(linha.Lote)))
        return {};
    if (auto s = m_servicos.excluir(linha); !s.ok())
        return s;
    return Filtrar();
}

void TFrmVisualizarRazaoPorConta::mostrar(const platform::Status &s)
{
    if (!s.ok() && !platform::ui::isSilentAbort(s) && m_servicos.informar)
        m_servicos.informar(s.error().text());
}

} // namespace fiscal::balancos::janelas
