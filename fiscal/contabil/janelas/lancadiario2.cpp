// O lançamento rápido de partida dobrada.
#include "fiscal/contabil/janelas/lancadiario2.h"
#include "fiscal/tabelas/campos.h"

#include "common/regras/facilitadigitacao.h"
#include "fiscal/contabil/lancamentos.h"
#include "fiscal/contabil/janelas/pesquisascontabeis.h"
#include "platform/db/editmask.h"
#include "platform/text/brformat.h"
#include "platform/ui/fieldcontrols.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/servicehooks.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace fiscal::janelas {

namespace cp = fiscal::campos;
using platform::Status;

namespace {

/// O código da conta como o campo com a máscara "999.999-9" o mostra; vazio quando
/// nenhum algarismo foi digitado.
QString CodigoDigitado(const QLineEdit *conta)
{
    const QString texto = conta->text();
    return std::any_of(texto.begin(), texto.end(), [](QChar c) { return c.isDigit(); }) ? texto : QString();
}

} // namespace

TLancaDiario2::TLancaDiario2(QWidget *parent, AmbienteContabil ambiente) : QDialog(parent), m_amb(std::move(ambiente))
{
    platform::ui::declareHooks(this, {{"abrirPlanoContas", bool(m_amb.abrirPlanoContas)},
                                      {"calculadora", bool(m_amb.calculadora)}});
    setWindowTitle(QStringLiteral("Livro Diário - Lançamento"));
    auto *layout = new QVBoxLayout(this);
    auto *topo = new QGridLayout;
    const auto campo = [this](int tamanho) {
        auto *e = new QLineEdit(this);
        if (tamanho)
            e->setMaxLength(tamanho);
        e->installEventFilter(this);
        return e;
    };
    m_data = campo(10);
    platform::ui::installDateTyping(m_data, comum::BarraDaDataNoCampo);
    m_valor = campo(0);
    m_codHist = campo(4);
    topo->addWidget(new QLabel(QStringLiteral("Data"), this), 0, 0);
    topo->addWidget(m_data, 0, 1);
    topo->addWidget(new QLabel(QStringLiteral("Valor"), this), 0, 2);
    topo->addWidget(m_valor, 0, 3);
    topo->addWidget(new QLabel(QStringLiteral("Hist. (F2)"), this), 0, 4);
    topo->addWidget(m_codHist, 0, 5);
    const auto botaoPesquisa = [this](QLineEdit *campo) {
        QPushButton *b = BotaoPesquisa(this);
        b->setMaximumWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("....")) + 12);
        connect(b, &QPushButton::clicked, this, [this, campo] { this->pesquisar(campo); });
        return b;
    };
    m_pesquisaHist = botaoPesquisa(m_codHist);
    topo->addWidget(m_pesquisaHist, 0, 6);
    layout->addLayout(topo);
    const QString titulos[] = {QStringLiteral("DÉBITO"), QStringLiteral("CRÉDITO")};
    auto *lados = new QHBoxLayout;
    for (int i = 0; i < 2; ++i) {
        auto *g = new QGroupBox(titulos[i], this);
        auto *grade = new QGridLayout(g);
        Lado &l = m_lados[static_cast<size_t>(i)];
        l.reduzido = campo(20);
        l.conta = campo(9);
        l.conta->setInputMask(platform::db::EditMask(u"999.999-9;1;_").qtInputMask());
        l.centro = campo(4);
        l.descricao = new QLabel(QStringLiteral("conta"), this);
        grade->addWidget(new QLabel(QStringLiteral("Cód. Red."), this), 0, 0);
        grade->addWidget(l.reduzido, 0, 1);
        grade->addWidget(new QLabel(QStringLiteral("Conta"), this), 1, 0);
        grade->addWidget(l.conta, 1, 1);
        l.pesquisa = botaoPesquisa(l.conta);
        grade->addWidget(l.pesquisa, 1, 2);
        grade->addWidget(new QLabel(QStringLiteral("Centro de Custo"), this), 2, 0);
        grade->addWidget(l.centro, 2, 1);
        grade->addWidget(l.descricao, 3, 0, 1, 2);
        lados->addWidget(g);
    }
    layout->addLayout(lados);
    auto *historico = new QGroupBox(QStringLiteral("Histórico do lançamento"), this);
    auto *hl = new QVBoxLayout(historico);
    for (auto &h : m_hist) {
        h = campo(40);
        hl->addWidget(h);
    }
    layout->addWidget(historico);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    m_lancar = new QPushButton(QStringLiteral("&Lançar"), this);
    m_cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    botoes->addWidget(m_lancar);
    botoes->addWidget(m_cancelar);
    layout->addLayout(botoes);
    QAction *calculadora = AdicionarCalculadoraF9(this, m_amb.calculadora);
    auto *pesquisar = new QAction(QStringLiteral("Pesquisar no Campo Atual"), this);
    pesquisar->setShortcut(QKeySequence(Qt::Key_F2));
    addAction(pesquisar);
    auto *plano = new QAction(QStringLiteral("Atalho para &Cadastrar Contas no Plano"), this);
    connect(plano, &QAction::triggered, this, [this] {
        if (m_amb.abrirPlanoContas)
            m_amb.abrirPlanoContas(this);
    });
    // O menu de cada campo (botão direito).
    for (QLineEdit *e : findChildren<QLineEdit *>()) {
        e->addActions({pesquisar, plano, calculadora});
        e->setContextMenuPolicy(Qt::ActionsContextMenu);
    }
    connect(pesquisar, &QAction::triggered, this, [this] { this->pesquisar(QApplication::focusWidget()); });
    connect(m_cancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_lancar, &QPushButton::clicked, this, [this] {
        const Status s = LancarClick();
        if (!s)
            platform::ui::showError(this, s.error().text());
    });
}

void TLancaDiario2::pesquisar(QWidget *campo)
{
    if (campo == m_codHist && PesquisarHistoricoPadrao(this, m_amb.dm2))
        m_codHist->setText(m_amb.dm2.HistCont.field(cp::CodHist).asString());
    for (Lado &l : m_lados) {
        if (campo == l.reduzido || campo == l.conta) {
            if (const auto conta = PesquisarContaPlano(this, m_amb.dm2, true)) {
                l.reduzido->setText(conta->reduzido);
                l.conta->setText(conta->codigo);
                l.descricao->setText(conta->descricao);
            }
        } else if (campo == l.centro) {
            if (const auto centro = PesquisarCentroCusto(this, m_amb.dm2))
                l.centro->setText(*centro);
        }
    }
}

bool TLancaDiario2::eventFilter(QObject *objeto, QEvent *evento)
{
    for (QLineEdit *h : m_hist)
        if (objeto == h)
            SelecionarVariavelDoHistorico(h, evento);
    if (objeto == m_data && evento->type() == QEvent::FocusIn)
        SelecionarDiaDaData(m_data);
    if (evento->type() == QEvent::KeyPress && objeto == m_valor) {
        auto *tecla = static_cast<QKeyEvent *>(evento);
        if (tecla->text() == u".") {
            m_valor->setText(m_valor->text() + u',');
            m_valor->end(false);
            return true;
        }
    }
    if (evento->type() == QEvent::FocusOut) {
        auto *foco = static_cast<QFocusEvent *>(evento);
        QWidget *destino = QApplication::focusWidget();
        // Uma caixa de mensagem ou um menu que toma o foco não é sair do campo.
        if (foco->reason() != Qt::PopupFocusReason && foco->reason() != Qt::ActiveWindowFocusReason
            && destino != m_cancelar && isVisible() && !m_conferindo) {
            m_conferindo = true;
            const bool serve = sairDoCampo(objeto);
            // A volta ao campo recusado tira o foco de onde o usuário foi: aquele
            // campo não é conferido agora (os dois campos se devolveriam o foco sem fim).
            if (!serve)
                static_cast<QWidget *>(objeto)->setFocus(Qt::OtherFocusReason);
            m_conferindo = false;
            if (serve)
                return QDialog::eventFilter(objeto, evento);
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

bool TLancaDiario2::sairDoCampo(QObject *campo)
{
    if (campo == m_data) {
        const QString erro = contabil::ConferirDataExercicio(m_data->text(), m_amb.exercicio);
        if (!erro.isEmpty()) {
            platform::ui::showError(this, erro);
            return false;
        }
        return true;
    }
    if (campo == m_valor) {
        // A volta à data não confere o valor.
        if (QApplication::focusWidget() == m_data)
            return true;
        const auto valor = platform::text::BrFormat::parseCurrency(m_valor->text());
        if (!valor) {
            platform::ui::showError(this, QStringLiteral("Valor inválido."));
            return false;
        }
        m_valor->setText(platform::text::BrFormat::format(*valor, u"0.00"));
        return true;
    }
    for (int i = 0; i < 2; ++i) {
        Lado &l = m_lados[static_cast<size_t>(i)];
        if (campo == l.reduzido && !l.reduzido->text().isEmpty()) {
            auto conta = contabil::ContaPorReduzido(m_amb.dm2.PesqPlanCont, l.reduzido->text());
            if (!conta || !*conta) {
                l.descricao->setText(QStringLiteral("Conta não encontrada (Cód. Red.)"));
                return false;
            }
            l.conta->setText((*conta)->codigo);
        }
        if (campo == l.conta && QApplication::focusWidget() != l.reduzido) {
            auto conta = contabil::ContaDoPlano(m_amb.dm2.PesqPlanCont, CodigoDigitado(l.conta));
            if (!conta || !*conta) {
                l.descricao->setText(QStringLiteral("Conta não encontrada"));
                return false;
            }
            l.descricao->setText((*conta)->descricao);
            if (i == 0 && !(*conta)->contraPartida.isEmpty())
                m_lados[1].conta->setText((*conta)->contraPartida);
        }
    }
    if (campo == m_codHist && !m_codHist->text().isEmpty() && m_hist[0]->text().isEmpty()) {
        auto achou = m_amb.dm2.HistCont.locate(cp::CodHist, {m_codHist->text()});
        if (!achou || !*achou) {
            platform::ui::showError(this, QStringLiteral("Histórico não encontrado."));
            return false;
        }
        const QString linhas[] = {cp::DescrHist1, cp::DescrHist2, cp::DescrHist3, cp::DescrHist4, cp::DescrHist5};
        for (int i = 0; i < 5; ++i)
            m_hist[static_cast<size_t>(i)]->setText(m_amb.dm2.HistCont.field(linhas[i]).asString());
    }
    for (QLineEdit *h : m_hist)
        if (campo == h)
            if (const auto marca = contabil::MarcadorHistorico(h->text())) {
                h->setSelection(marca->first, marca->second);
                return false;
            }
    // Deixar vazia uma das linhas 2 a 5 do histórico, para a frente, leva a "&Lançar".
    for (size_t i = 1; i < m_hist.size(); ++i)
        if (campo == m_hist[i] && m_hist[i]->text().isEmpty())
            for (size_t j = i + 1; j < m_hist.size(); ++j)
                if (QApplication::focusWidget() == m_hist[j]) {
                    m_lancar->setFocus(Qt::TabFocusReason);
                    break;
                }
    return true;
}

Status TLancaDiario2::LancarClick()
{
    contabil::PartidaDobrada p;
    p.data = m_data->text();
    p.valor = m_valor->text();
    p.contaDebito = CodigoDigitado(m_lados[0].conta);
    p.centroDebito = m_lados[0].centro->text();
    p.contaCredito = CodigoDigitado(m_lados[1].conta);
    p.centroCredito = m_lados[1].centro->text();
    p.codHist = m_codHist->text();
    for (int i = 0; i < 5; ++i)
        p.historico[static_cast<size_t>(i)] = m_hist[static_cast<size_t>(i)]->text();
    const contabil::ResultadoPartida r = contabil::LancarPartidaDobrada(m_amb.dm2, p);
    if (!r.ok()) {
        platform::ui::showError(this, r.mensagem);
        QLineEdit *foco = r.campo == contabil::CampoPartida::Data    ? m_data
                          : r.campo == contabil::CampoPartida::Valor ? m_valor
                          : r.campo == contabil::CampoPartida::Debito ? m_lados[0].conta
                          : r.campo == contabil::CampoPartida::Credito ? m_lados[1].conta
                          : r.campo == contabil::CampoPartida::Historico ? m_hist[0]
                                                                       : nullptr;
        if (foco)
            foco->setFocus();
        return {};
    }
    platform::ui::showInformation(this, QStringLiteral("Lote nº ") + QString::number(r.numeroLote)
                                            + QStringLiteral(" lançado com ") + QStringLiteral("sucesso."));
    // A tela limpa recomeça na data: o campo deixado vazio agora não é conferido.
    m_conferindo = true;
    for (QLineEdit *e : {m_valor, m_codHist})
        e->clear();
    for (Lado &l : m_lados) {
        l.reduzido->clear();
        l.conta->clear();
        l.centro->clear();
        l.descricao->setText(QStringLiteral("conta"));
    }
    for (QLineEdit *h : m_hist)
        h->clear();
    m_data->setFocus(Qt::OtherFocusReason);
    m_conferindo = false;
    return {};
}

} // namespace fiscal::janelas
