// O lançamento de um lote e das suas linhas.
#include "fiscal/contabil/janelas/lancadiario.h"
#include "fiscal/tabelas/campos.h"

#include "common/regras/facilitadigitacao.h"
#include "fiscal/contabil/codigoconta.h"
#include "fiscal/contabil/gravacaodiario.h"
#include "fiscal/contabil/lancamentos.h"
#include "fiscal/contabil/janelas/cadastroscontabeis.h"
#include "fiscal/contabil/janelas/pesquisascontabeis.h"
#include "fiscal/regras/camposregras.h"
#include "platform/errors/abort.h"
#include "platform/errors/logfailure.h"
#include "platform/text/brdate.h"
#include "platform/text/brformat.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dialogdefaults.h"
#include "platform/ui/fieldcontrols.h"
#include "platform/ui/messagebox.h"

#include <QAction>
#include <QApplication>
#include <QTimer>
#include <QCheckBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace fiscal::janelas {

namespace cp = fiscal::campos;
using platform::Status;
using platform::db::Dataset;
using platform::text::Currency;

QDate TLancaDiario::UltimaDataLote;
QString TLancaDiario::UltimoCCA;
QString TLancaDiario::UltimoCodHist;

namespace {

const QString kHistLanc[] = {cp::Hist1, cp::Hist2, cp::Hist3, cp::Hist4, cp::Hist5};
const QString kDicaConta = QStringLiteral("Conta Contábil  (Atalho p/ pesquisa: Tecla F2)");

void MostrarFalha(QWidget *dono, const Status &s)
{
    if (!s && !platform::ui::isSilentAbort(s.error()))
        platform::ui::showError(dono, s.error().text());
}

/// A saída de um campo conferida: uma caixa de mensagem ou um menu que toma o foco
/// não conta, nem a ida para `cancelar`.
bool SaidaConferida(QEvent *evento, QWidget *cancelar)
{
    if (evento->type() != QEvent::FocusOut)
        return false;
    const auto motivo = static_cast<QFocusEvent *>(evento)->reason();
    return motivo != Qt::PopupFocusReason && motivo != Qt::ActiveWindowFocusReason
        && QApplication::focusWidget() != cancelar;
}

/// Um campo de histórico com variável ("*"): a variável fica selecionada e o campo não é deixado.
template <class Campos>
bool VariavelPendente(QObject *objeto, const Campos &historicos)
{
    for (auto *h : historicos)
        if (objeto == h)
            if (const auto marca = contabil::MarcadorHistorico(h->text())) {
                h->setSelection(marca->first, marca->second);
                return true;
            }
    return false;
}

/// O fim da conferência da saída de um campo: sem servir, o foco volta a ele. Chamada
/// ainda durante a conferência, para que o campo de onde o foco sai agora não seja
/// conferido (dois campos recusados se devolveriam o foco sem fim).
bool VoltarAoCampo(QObject *objeto, bool serve)
{
    if (serve)
        return false;
    static_cast<QWidget *>(objeto)->setFocus(Qt::OtherFocusReason);
    return true;
}

bool PontoViraVirgula(QObject *objeto, QEvent *evento)
{
    auto *edit = qobject_cast<QLineEdit *>(objeto);
    if (!edit || evento->type() != QEvent::KeyPress || static_cast<QKeyEvent *>(evento)->text() != u".")
        return false;
    edit->setText(edit->text() + u',');
    edit->end(false);
    return true;
}

} // namespace

TLancaDiario::TLancaDiario(QWidget *parent, AmbienteContabil ambiente) : QDialog(parent), m_amb(std::move(ambiente))
{
    setWindowTitle(QStringLiteral("Livro Diário - Lançamento"));
    m_fonteLote = new platform::ui::DataSource(&m_amb.dm2.LotD, this);
    m_fonteLinhas = new platform::ui::DataSource(&m_amb.dm2.Diario, this);
    // As linhas do lote se gravam uma a uma ao passar de linha. Fechar a janela por
    // qualquer caminho (o "&Cancelar", Esc, Alt+F4) cancela o lote e a linha pendentes
    // (CancelarClick).
    for (platform::ui::DataSource *f : {m_fonteLinhas, m_fonteLote}) {
        f->setEntryWindow(this);
        f->setLeaveRules(platform::ui::LeaveRule::Post, platform::ui::LeaveRule::Cancel, platform::ui::LeaveRule::Cancel);
    }
    connect(m_fonteLote, &platform::ui::DataSource::changed, this, [this](int mudanca, int) {
        if (mudanca == static_cast<int>(platform::db::DatasetChange::State) && m_amb.dm2.LotD.isEditing())
            m_loteEmInclusao = m_amb.dm2.LotD.state() == platform::db::DatasetState::Insert;
    });
    m_loteEmInclusao = m_amb.dm2.LotD.state() == platform::db::DatasetState::Insert;
    m_loteNovo = m_loteEmInclusao;
    connect(m_fonteLote, &platform::ui::DataSource::rowLeft, this, [this] { m_loteNovoDeixado = m_loteEmInclusao; });
    auto *layout = new QVBoxLayout(this);
    auto *gerais = new QGridLayout;
    m_data = new platform::ui::DbDateEdit(this);
    m_data->setTypingAid(comum::BarraDaDataNoCampo);
    m_data->bind(m_fonteLote, cp::Data);
    m_diaSemana = new QLabel(this);
    m_cca = new platform::ui::DbLineEdit(this);
    m_cca->bind(m_fonteLote, cp::CCA);
    m_codHist = new platform::ui::DbLineEdit(this);
    m_codHist->bind(m_fonteLote, cp::CodHist);
    auto *numero = new platform::ui::DbLineEdit(this);
    numero->bind(m_fonteLote, cp::CodigoRelatorioGerencial);
    numero->setReadOnly(true);
    numero->setFocusPolicy(Qt::NoFocus);
    gerais->addWidget(new QLabel(QStringLiteral("Data"), this), 0, 0);
    gerais->addWidget(m_data, 0, 1);
    gerais->addWidget(m_diaSemana, 0, 2);
    m_pesquisaCCA = BotaoPesquisa(this);
    m_pesquisaHist = BotaoPesquisa(this);
    gerais->addWidget(new QLabel(QStringLiteral("CCA (F2)"), this), 0, 3);
    gerais->addWidget(m_cca, 0, 4);
    gerais->addWidget(m_pesquisaCCA, 0, 5);
    gerais->addWidget(new QLabel(QStringLiteral("Nº lote"), this), 0, 6);
    gerais->addWidget(numero, 0, 7);
    layout->addLayout(gerais);

    auto *grupo = new QGroupBox(QStringLiteral(" Lançamentos "), this);
    auto *gl = new QVBoxLayout(grupo);
    m_linhas = new platform::ui::DbGrid(this);
    m_linhas->setToolTip(QStringLiteral("Lançamentos  (Ctrl + Del apaga registro)"));
    m_linhas->setReadOnly(false);
    m_linhas->installEventFilter(this);
    // A conta da linha tem o botão "..." (ou Ctrl+Enter): a pesquisa no plano.
    platform::ui::DatasetModel::Column contaLinha(cp::CodCta, QStringLiteral("Conta"));
    contaLinha.button = true;
    m_linhas->setDataSource(m_fonteLinhas, {contaLinha,
                                            {cp::DebCred, QStringLiteral("D/C")},
                                            {cp::ValorDeb, QStringLiteral("Débito")},
                                            {cp::ValorCred, QStringLiteral("Crédito")}});
    connect(m_linhas, &platform::ui::DbGrid::editButtonClicked, this, [this](const QString &campo) {
        if (campo == cp::CodCta)
            PesquisarContaDaLinha();
    });
    gl->addWidget(m_linhas);
    auto *totais = new QHBoxLayout;
    totais->addWidget(new QLabel(QStringLiteral("Totais"), this));
    for (const QString &campo : {QString(cp::TotalDebitos), QString(cp::TotalCreditos)}) {
        auto *t = new platform::ui::DbCurrencyEdit(this);
        t->bind(m_fonteLote, campo);
        t->setReadOnly(true);
        t->setFocusPolicy(Qt::NoFocus);
        totais->addWidget(t);
    }
    m_formula = new QLabel(this);
    m_formula->setStyleSheet(QStringLiteral("font-size: 20pt; font-weight: bold"));
    totais->addWidget(m_formula);
    gl->addLayout(totais);
    layout->addWidget(grupo);

    // Com um histórico por lote ("N") o histórico é digitado aqui; senão, nas linhas.
    auto *historico = new QGroupBox(QStringLiteral("Histórico:"), this);
    auto *hl = new QGridLayout(historico);
    hl->addWidget(new QLabel(QStringLiteral("Hist. (F2)"), this), 0, 0);
    auto *codigoHist = new QHBoxLayout;
    codigoHist->addWidget(m_codHist);
    codigoHist->addWidget(m_pesquisaHist);
    hl->addLayout(codigoHist, 0, 1);
    for (int i = 0; i < 5; ++i) {
        auto *h = new platform::ui::DbLineEdit(this);
        h->bind(m_fonteLote, kHistLanc[i]);
        h->installEventFilter(this);
        m_hist[static_cast<size_t>(i)] = h;
        hl->addWidget(h, i + 1, 0, 1, 2);
    }
    // Sem a preferência marcada (instalação nova) vale um histórico por lote, como no
    // diário: o lote digitado à mão não fica sem histórico.
    historico->setVisible(m_amb.variosHistoricosPorLote != u"S");
    layout->addWidget(historico);

    auto *botoes = new QHBoxLayout;
    m_novo = new QPushButton(QStringLiteral("&Novo Lote"), this);
    m_ok = new QPushButton(QStringLiteral("&OK"), this);
    m_cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    botoes->addStretch();
    for (QPushButton *b : {m_novo, m_ok, m_cancelar}) {
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    layout->addLayout(botoes);
    connect(m_novo, &QPushButton::clicked, this, [this] { MostrarFalha(this, OkClick(true)); });
    connect(m_ok, &QPushButton::clicked, this, [this] { MostrarFalha(this, OkClick(false)); });
    connect(m_cancelar, &QPushButton::clicked, this, [this] { MostrarFalha(this, CancelarClick()); });
    for (QWidget *w : {static_cast<QWidget *>(m_data), static_cast<QWidget *>(m_cca), static_cast<QWidget *>(m_codHist)})
        w->installEventFilter(this);
    connect(m_data, &QLineEdit::textChanged, this, [this] { mostrarDiaSemana(); });

    auto *apagar = new QAction(QStringLiteral("&Apagar registro atual"), m_linhas);
    apagar->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
    auto *recalcular = new QAction(QStringLiteral("&Recalcular Totais"), m_linhas);
    auto *plano = new QAction(QStringLiteral("Atalho para Cadastrar &Contas no Plano"), m_linhas);
    connect(plano, &QAction::triggered, this, [this] {
        if (m_amb.abrirPlanoContas)
            m_amb.abrirPlanoContas(this);
    });
    m_linhas->addActions({apagar, recalcular, plano, AdicionarCalculadoraF9(this, m_amb.calculadora)});
    m_linhas->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(apagar, &QAction::triggered, this, [this] {
        Dataset &l = m_amb.dm2.Diario;
        if (!l.isEmpty() && !l.isEditing())
            MostrarFalha(this, l.deleteRecord());
        atualizarFormula();
    });
    connect(recalcular, &QAction::triggered, this, [this] {
        Dataset &l = m_amb.dm2.Diario;
        if (l.isEditing())
            MostrarFalha(this, l.post());
        if (!l.isEditing())
            MostrarFalha(this, m_amb.dm2.SomarTotalLotD());
        atualizarFormula();
    });
    auto *cadHist = new QPushButton(QStringLiteral("Cad. &Hist."), this);
    cadHist->setAutoDefault(false);
    hl->addWidget(cadHist, 0, 2);
    connect(cadHist, &QPushButton::clicked, this, [this] {
        // A janela-modelo se libera ao fechar.
        QPointer<THistContab> historicos = new THistContab(this, m_amb);
        historicos->exec();
    });
    auto *pesquisar = new QAction(QStringLiteral("Pesquisar no Campo Atual"), this);
    pesquisar->setShortcut(QKeySequence(Qt::Key_F2));
    addAction(pesquisar);
    connect(pesquisar, &QAction::triggered, this, [this] {
        QWidget *foco = QApplication::focusWidget();
        if (foco == m_cca)
            pesquisarCCA();
        else if (foco == m_codHist)
            pesquisarHistorico();
    });
    connect(m_pesquisaCCA, &QPushButton::clicked, this, [this] { pesquisarCCA(); });
    connect(m_pesquisaHist, &QPushButton::clicked, this, [this] { pesquisarHistorico(); });
    // O Tab segue a digitação do lote: data, CCA, histórico e as suas linhas, os
    // botões; a grade das linhas fica por último (o CCA de um lote existente leva a ela).
    QWidget *ordem[] = {m_data, m_cca, m_codHist, m_hist[0], m_hist[1], m_hist[2], m_hist[3], m_hist[4],
                        m_novo, m_ok, m_cancelar, cadHist, m_linhas};
    for (size_t i = 1; i < std::size(ordem); ++i)
        setTabOrder(ordem[i - 1], ordem[i]);

    // Uma linha só fica numa conta analítica do plano: a digitada na grade é conferida
    // ao sair da célula (a célula fica aberta nela) e toda linha, antes de gravar,
    // menos as da janela das linhas, que confere as suas.
    Dataset &linhas = m_amb.dm2.Diario;
    m_antesGravarLinha = linhas.events().beforePost;
    linhas.events().beforePost = [this](Dataset &d) -> Status {
        if (m_contaConferidaNasLinhas)
            return m_antesGravarLinha ? m_antesGravarLinha(d) : Status();
        auto erro = contabil::ConferirContaDaLinha(m_amb.dm2.PesqPlanCont, d.field(cp::CodCta).asString());
        if (!erro)
            return erro.error();
        if (!erro->isEmpty())
            return platform::makeError(*erro);
        return m_antesGravarLinha ? m_antesGravarLinha(d) : Status();
    };
    if (platform::db::Field *conta = linhas.findField(cp::CodCta))
        conta->setOnValidate([this](platform::db::Field &campo) -> Status {
            // Só a conta digitada na grade desta janela (a janela das linhas confere as
            // suas); a conta em branco fica para a gravação da linha.
            const QString codigo = campo.asString();
            if (!isActiveWindow() || std::none_of(codigo.begin(), codigo.end(), [](QChar c) { return c.isDigit(); }))
                return {};
            auto erro = contabil::ConferirContaDaLinha(m_amb.dm2.PesqPlanCont, codigo);
            if (!erro)
                return erro.error();
            return erro->isEmpty() ? Status() : Status(platform::makeError(*erro));
        });
    atualizarFormula();
    mostrarDiaSemana();
    m_data->setFocus();
}

TLancaDiario::~TLancaDiario()
{
    Dataset &linhas = m_amb.dm2.Diario;
    linhas.events().beforePost = m_antesGravarLinha;
    if (platform::db::Field *conta = linhas.findField(cp::CodCta))
        conta->setOnValidate({});
}

void TLancaDiario::pesquisarCCA()
{
    const auto cca = PesquisarCodigoCCA(this, m_amb.dm2);
    if (!cca)
        return;
    Dataset &lote = m_amb.dm2.LotD;
    if (!lote.isEditing())
        MostrarFalha(this, lote.edit());
    regras::Gravar(lote, cp::CCA, *cca);
    m_cca->setFocus();
}

void TLancaDiario::PesquisarContaDaLinha()
{
    // Só uma conta analítica serve; outra escolha não muda a linha.
    const auto conta = PesquisarContaPlano(this, m_amb.dm2, true);
    if (!conta)
        return;
    Dataset &linha = m_amb.dm2.Diario;
    if (!linha.isEditing())
        if (Status s = linha.isEmpty() ? linha.append() : linha.edit(); !s) {
            MostrarFalha(this, s);
            return;
        }
    regras::Gravar(linha, cp::CodCta, conta->codigo);
    m_linhas->setFocus(Qt::OtherFocusReason);
}

void TLancaDiario::pesquisarHistorico()
{
    if (!PesquisarHistoricoPadrao(this, m_amb.dm2))
        return;
    Dataset &lote = m_amb.dm2.LotD;
    if (!lote.isEditing())
        MostrarFalha(this, lote.edit());
    regras::Gravar(lote, cp::CodHist, m_amb.dm2.HistCont.field(cp::CodHist).asString());
}

void TLancaDiario::mostrarDiaSemana()
{
    const QDate data = platform::text::BrDate::parseDate(m_data->text());
    m_diaSemana->setText(data.isValid()
                             ? QStringLiteral("(") + platform::text::BrFormat::dayName(data.dayOfWeek()) + QStringLiteral(")")
                             : QString());
}

void TLancaDiario::selecionarDia()
{
    SelecionarDiaDaData(m_data);
}

void TLancaDiario::atualizarFormula()
{
    const QString formula = m_amb.dm2.LotD.field(cp::Formula).displayText();
    m_formula->setVisible(!formula.isEmpty() && formula != u"0");
    m_formula->setText(formula + QStringLiteral("ª Fórmula"));
}

bool TLancaDiario::eventFilter(QObject *objeto, QEvent *evento)
{
    for (QLineEdit *h : m_hist)
        if (objeto == h)
            SelecionarVariavelDoHistorico(h, evento);
    if (objeto == m_data && evento->type() == QEvent::FocusIn)
        selecionarDia();
    // As linhas de um lote novo apontam para ele: entrar na grade das linhas (por um
    // clique, sem passar pelo CCA) grava o lote antes, como a saída do CCA.
    if (objeto == m_linhas && evento->type() == QEvent::FocusIn
        && m_amb.dm2.LotD.state() == platform::db::DatasetState::Insert && !m_conferindo) {
        MostrarFalha(this, m_fonteLote->updateRecord());
        if (!GravarLoteNovo())
            QTimer::singleShot(0, m_data, [this] { m_data->setFocus(); });
    }
    // Um lote novo propõe, ao entrar no CCA e no histórico vazios, os do último lote
    // aceito; o texto fica selecionado, e o que se digita o substitui.
    // Entrar no código do histórico põe em edição o lote que está só sendo visto (as
    // linhas gravadas deixam o lote assim).
    if (objeto == m_codHist && evento->type() == QEvent::FocusIn && m_amb.dm2.LotD.isActive()
        && !m_amb.dm2.LotD.isEditing() && !m_amb.dm2.LotD.isEmpty())
        MostrarFalha(this, m_amb.dm2.LotD.edit());
    const bool emInclusao = m_amb.dm2.LotD.state() == platform::db::DatasetState::Insert;
    if ((objeto == m_cca || objeto == m_codHist) && evento->type() == QEvent::FocusIn
        && (emInclusao || (objeto == m_codHist && m_loteNovo && m_amb.dm2.LotD.isEditing()))) {
        const bool cca = objeto == m_cca;
        const QString proposta = cca ? UltimoCCA : UltimoCodHist;
        if (!proposta.isEmpty()) {
            regras::GravarSeVazio(m_amb.dm2.LotD, cca ? QString(cp::CCA) : QString(cp::CodHist), proposta);
            auto *campo = static_cast<QLineEdit *>(objeto);
            QTimer::singleShot(0, campo, [campo] {
                if (campo->hasFocus())
                    campo->selectAll();
            });
        }
    }
    if (SaidaConferida(evento, m_cancelar) && isVisible() && !m_conferindo) {
        m_conferindo = true;
        bool serve = true;
        if (objeto == m_data)
            serve = SairData();
        else if (objeto == m_cca)
            serve = SairCCA();
        else if (objeto == m_codHist)
            serve = SairCodHist();
        else if (objeto == m_linhas)
            serve = SairLinhas();
        else
            serve = !VariavelPendente(objeto, m_hist);
        const bool voltou = VoltarAoCampo(objeto, serve);
        m_conferindo = false;
        if (voltou)
            return true;
    }
    return QDialog::eventFilter(objeto, evento);
}

bool TLancaDiario::SairData()
{
    MostrarFalha(this, m_fonteLote->updateRecord());
    const QDate data = m_amb.dm2.LotD.field(cp::Data).asDate();
    if (QString::number(data.year()) != m_amb.exercicio) {
        platform::ui::showError(this, QStringLiteral("O exercício atual é: ") + m_amb.exercicio + QStringLiteral("\r")
                                          + QStringLiteral("Se preferir, pode alterar o exercício atual na opção preferências."));
        return false;
    }
    return true;
}

bool TLancaDiario::SairCCA()
{
    if (QApplication::focusWidget() == m_data)
        return true;
    MostrarFalha(this, m_fonteLote->updateRecord());
    Dataset &lote = m_amb.dm2.LotD;
    const QString cca = lote.field(cp::CCA).asString();
    std::vector<TLancaContasDiario::LinhaCCA> linhasCCA;
    if (!cca.isEmpty()) {
        auto achou = m_amb.dm2.HCCA.locate(cp::CCA, {cca});
        if (!achou || !*achou) {
            platform::ui::showError(this, QStringLiteral("Código de Contabilização Automática não encontrado."));
            return false;
        }
        if (lote.field(cp::CodHist).asString().isEmpty())
            regras::Gravar(lote, cp::CodHist, m_amb.dm2.HCCA.field(cp::CodHist).asString());
        Dataset &dcca = m_amb.dm2.DCCA;
        for (Status s = dcca.first(); s && !dcca.eof(); s = dcca.next())
            linhasCCA.push_back({dcca.field(cp::CodCta).asString(), dcca.field(cp::DebCred).asString(),
                                 dcca.field(cp::Observacoes_SemAcento).asString()});
    }
    if (lote.state() != platform::db::DatasetState::Insert) {
        // Um lote existente: as linhas são corrigidas na grade; sem nenhuma, uma linha
        // nova fica em edição para ser digitada ali.
        Dataset &linhas = m_amb.dm2.Diario;
        if (linhas.isEmpty() && !linhas.isEditing())
            MostrarFalha(this, linhas.append());
        m_linhas->setFocus(Qt::OtherFocusReason);
        return true;
    }
    if (!GravarLoteNovo())
        return false;
    TLancaContasDiario contas(this, m_amb, std::move(linhasCCA));
    // As linhas gravadas pela janela das linhas já foram conferidas por ela (sem a
    // descrição da conta, só o dígito verificador).
    m_contaConferidaNasLinhas = true;
    contas.exec();
    m_contaConferidaNasLinhas = false;
    atualizarFormula();
    m_codHist->setFocus();
    return true;
}

bool TLancaDiario::GravarLoteNovo()
{
    // O lote novo passa a existir: as linhas apontam para ele.
    Dataset &lote = m_amb.dm2.LotD;
    if (Status s = lote.post(); !s) {
        MostrarFalha(this, s);
        return false;
    }
    MostrarFalha(this, lote.edit());
    return true;
}

bool TLancaDiario::SairLinhas()
{
    // Uma linha em digitação sem conta e sem lado não fica (a célula aberta na grade
    // ainda é a grade).
    QWidget *celula = m_linhas->cellEditor();
    if (celula && (celula == QApplication::focusWidget() || celula->isAncestorOf(QApplication::focusWidget())))
        return true;
    Dataset &linha = m_amb.dm2.Diario;
    if (linha.isEditing() && linha.field(cp::CodCta).asString().isEmpty()
        && linha.field(cp::DebCred).asString().isEmpty())
        MostrarFalha(this, linha.cancel());
    return true;
}

bool TLancaDiario::SairCodHist()
{
    if (QApplication::focusWidget() == m_cca)
        return true;
    MostrarFalha(this, m_fonteLote->updateRecord());
    Dataset &lote = m_amb.dm2.LotD;
    const QString codigo = lote.field(cp::CodHist).asString();
    if (codigo.isEmpty() || !lote.field(cp::Hist1).asString().isEmpty())
        return true;
    auto achou = m_amb.dm2.HistCont.locate(cp::CodHist, {codigo});
    if (!achou || !*achou) {
        platform::ui::showError(this, QStringLiteral("Histórico não encontrado."));
        return false;
    }
    if (!lote.isEditing())
        MostrarFalha(this, lote.edit());
    const QString linhas[] = {cp::DescrHist1, cp::DescrHist2, cp::DescrHist3, cp::DescrHist4, cp::DescrHist5};
    for (int i = 0; i < 5; ++i)
        regras::Gravar(lote, kHistLanc[i], m_amb.dm2.HistCont.field(linhas[i]).asString());
    for (auto *h : m_hist)
        if (const auto marca = contabil::MarcadorHistorico(h->text())) {
            h->setFocus();
            h->setSelection(marca->first, marca->second);
            break;
        }
    return true;
}

Status TLancaDiario::OkClick(bool novoLote)
{
    Dataset &lote = m_amb.dm2.LotD;
    Dataset &linha = m_amb.dm2.Diario;
    if (Status s = m_fonteLote->updateRecord(); !s)
        return s;
    if (lote.isEditing())
        if (Status s = lote.post(); !s)
            return s;
    // Uma linha aberta na grade sem conta e sem lado não é uma linha: não fica.
    if (linha.isEditing() && linha.field(cp::CodCta).asString().isEmpty()
        && linha.field(cp::DebCred).asString().isEmpty())
        if (Status s = linha.cancel(); !s)
            return s;
    if (linha.isEditing())
        if (Status s = linha.post(); !s)
            return s;
    if (!contabil::LoteConfere(m_amb.dm2)
        && platform::ui::showMessage(this, platform::ui::MessageKind::Confirmation,
                                     QStringLiteral("O Total de Débitos não confere com o Total de Créditos.\rConfirma ?"),
                                     platform::ui::Button::Yes | platform::ui::Button::Cancel)
            != platform::ui::Button::Yes)
        return {};
    UltimaDataLote = lote.field(cp::Data).asDate();
    UltimoCCA = lote.field(cp::CCA).asString();
    UltimoCodHist = lote.field(cp::CodHist).asString();
    // As linhas gravadas antes de o histórico do lote ser digitado ficam com ele.
    if (m_amb.variosHistoricosPorLote != u"S")
        if (Status s = contabil::HistoricoDoLoteNasLinhas(m_amb.dm2); !s)
            return s;
    if (!novoLote) {
        accept();
        return {};
    }
    if (Status s = lote.append(); !s)
        return s;
    m_loteNovo = true;
    lote.field(cp::Data).setAsDate(UltimaDataLote);
    regras::Gravar(lote, cp::CCA, UltimoCCA);
    regras::Gravar(lote, cp::CodHist, UltimoCodHist);
    // A data, o CCA e o histórico do lote anterior são o padrão do lote novo.
    lote.markNewRowDefaults();
    atualizarFormula();
    m_data->setFocus();
    selecionarDia();
    return {};
}

Status TLancaDiario::CancelarClick()
{
    if (m_loteNovoDeixado && !m_amb.dm2.LotD.isEditing()) {
        // O lote novo já foi gravado ou desfeito pela pergunta do fechamento: o lote
        // atual é outro, e não é deste cancelamento.
        Status s;
        if (m_amb.dm2.Diario.isEditing())
            s = m_amb.dm2.Diario.cancel();
        QDialog::reject();
        return s;
    }
    const Status s = contabil::CancelarLote(m_amb.dm2);
    QDialog::reject();
    return s;
}

void TLancaDiario::reject()
{
    MostrarFalha(this, CancelarClick());
}

TLancaContasDiario::TLancaContasDiario(QWidget *parent, AmbienteContabil ambiente, std::vector<LinhaCCA> linhasCCA)
    : QDialog(parent), m_amb(std::move(ambiente)), m_cca(std::move(linhasCCA))
{
    setWindowTitle(QStringLiteral("Contabilização"));
    m_fonte = new platform::ui::DataSource(&m_amb.dm2.Diario, this);
    // As linhas se gravam ao passar de linha. O Esc é o "&Cancelar": cancela a linha
    // pendente (reject). O fechamento da janela (Alt+F4, o botão da barra de título)
    // pergunta pela gravação em vez de perder o digitado.
    m_fonte->setEntryWindow(this);
    m_fonte->setLeaveRules(platform::ui::LeaveRule::Post, platform::ui::LeaveRule::Ask, platform::ui::LeaveRule::Cancel);
    // O "Sim" do fechamento grava como o "&OK": a conferência da linha e a marca de
    // lançamento manual; uma linha recusada mantém a janela.
    m_fonte->setStore([this]() -> Status { return gravarLinha(); });
    // Compacta: a janela tem 243 de altura útil sem as linhas anteriores.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setSpacing(1);
    m_instrucao = new QLabel(kDicaConta, this);
    layout->addWidget(m_instrucao);
    auto *grade = new QGridLayout;
    grade->setVerticalSpacing(1);
    m_reduzido = new QLineEdit(this);
    m_conta = new platform::ui::DbLineEdit(this);
    m_conta->bind(m_fonte, cp::CodCta);
    m_mostrarDescricao = new QCheckBox(QStringLiteral("Descrição da Conta"), this);
    m_mostrarDescricao->setChecked(true);
    m_descricao = new QLabel(QStringLiteral("Descrição da Conta"), this);
    m_debito = new QRadioButton(QStringLiteral("&Débito"), this);
    // Alt+D é do "Mostrar &Descrição da Conta" do menu da janela: a letra do "&Débito"
    // fica só sublinhada, e o atalho nunca troca o lado de uma linha.
    m_debito->setShortcut(QKeySequence());
    m_credito = new QRadioButton(QStringLiteral("C&rédito"), this);
    m_valorDeb = new platform::ui::DbCurrencyEdit(this);
    m_valorDeb->bind(m_fonte, cp::ValorDeb);
    m_valorCred = new platform::ui::DbCurrencyEdit(this);
    m_valorCred->bind(m_fonte, cp::ValorCred);
    m_centro = new platform::ui::DbLineEdit(this);
    m_centro->bind(m_fonte, cp::CodgCentroCusto);
    grade->addWidget(new QLabel(QStringLiteral("Cód. Red."), this), 0, 0);
    grade->addWidget(m_reduzido, 0, 1);
    grade->addWidget(new QLabel(QStringLiteral("Conta"), this), 0, 2);
    grade->addWidget(m_conta, 0, 3);
    grade->addWidget(m_mostrarDescricao, 1, 0);
    grade->addWidget(m_descricao, 1, 1, 1, 3);
    auto *lados = new QGroupBox(QStringLiteral(" D/C "), this);
    auto *ll = new QHBoxLayout(lados);
    ll->setContentsMargins(6, 0, 6, 0);
    ll->addWidget(m_debito);
    ll->addWidget(m_credito);
    grade->addWidget(lados, 2, 0, 1, 2);
    grade->addWidget(new QLabel(QStringLiteral("Débito"), this), 3, 0);
    grade->addWidget(m_valorDeb, 3, 1);
    grade->addWidget(new QLabel(QStringLiteral("Crédito"), this), 3, 2);
    grade->addWidget(m_valorCred, 3, 3);
    grade->addWidget(new QLabel(QStringLiteral("Centro de Custo (F2)"), this), 4, 0);
    grade->addWidget(m_centro, 4, 1);
    layout->addLayout(grade);
    auto *historico = new QGroupBox(QStringLiteral("Histórico (F2= pesquisa de históricos)"), this);
    auto *hl = new QVBoxLayout(historico);
    for (int i = 0; i < 5; ++i) {
        auto *h = new platform::ui::DbLineEdit(this);
        h->bind(m_fonte, kHistLanc[i]);
        h->installEventFilter(this);
        m_hist[static_cast<size_t>(i)] = h;
        hl->addWidget(h);
    }
    historico->setVisible(m_amb.variosHistoricosPorLote == u"S");
    layout->addWidget(historico);
    auto *info = new QGroupBox(QStringLiteral(" Informações do Sistema "), this);
    auto *il = new QVBoxLayout(info);
    il->setContentsMargins(6, 2, 6, 2);
    il->setSpacing(0);
    m_totais = new QLabel(this);
    m_restantes = new QLabel(this);
    m_restantes->hide();
    il->addWidget(m_totais);
    il->addWidget(m_restantes);
    // As linhas já lançadas do lote, só para ver: o clique nelas não faz nada.
    m_visualizar = new QCheckBox(QStringLiteral("&Visualizar lançamentos. anteriores"), this);
    m_visualizar->setFocusPolicy(Qt::NoFocus);
    il->addWidget(m_visualizar);
    m_anteriores = new platform::ui::DbGrid(this);
    m_anteriores->setDataSource(m_fonte, {{cp::CodCta, QStringLiteral("Conta")},
                                          {cp::DebCred, QStringLiteral("D/C")},
                                          {cp::ValorDeb, QStringLiteral("Débito")},
                                          {cp::ValorCred, QStringLiteral("Crédito")}});
    m_anteriores->setFocusPolicy(Qt::NoFocus);
    m_anteriores->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_anteriores->setFixedHeight(m_anteriores->horizontalHeader()->sizeHint().height()
                                 + 5 * m_anteriores->verticalHeader()->defaultSectionSize() + 4);
    m_anteriores->hide();
    il->addWidget(m_anteriores);
    // Com as linhas à vista a janela cresce para 477 de altura útil, sem elas fica em
    // 243; nos dois casos volta ao centro da tela.
    connect(m_visualizar, &QCheckBox::toggled, this, [this](bool ver) {
        m_anteriores->setVisible(ver);
        ajustarAltura();
    });
    // O Alt+V (o atalho da caixa, que não toma o foco) repõe a descrição depois de uma
    // conta não encontrada, como o item do menu.
    connect(m_visualizar, &QCheckBox::clicked, this, [this] { reporDescricaoNaConta(); });
    layout->addWidget(info);
    auto *botoes = new QHBoxLayout;
    m_lancar = new QPushButton(QStringLiteral("&Lançar"), this);
    m_lancar->setToolTip(QStringLiteral("Lançar mais um débito ou um crédito"));
    m_ok = new QPushButton(QStringLiteral("&OK"), this);
    m_cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    auto *cadContas = new QPushButton(QStringLiteral("Cad. Co&ntas"), this);
    botoes->addStretch();
    for (QPushButton *b : {m_lancar, m_ok, m_cancelar, cadContas}) {
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    layout->addLayout(botoes);
    connect(cadContas, &QPushButton::clicked, this, [this] { abrirPlano(); });
    connect(m_lancar, &QPushButton::clicked, this, [this] { MostrarFalha(this, LancarClick()); });
    connect(m_ok, &QPushButton::clicked, this, [this] { MostrarFalha(this, OkClick()); });
    connect(m_cancelar, &QPushButton::clicked, this, &TLancaContasDiario::reject);
    connect(m_debito, &QRadioButton::clicked, this, [this] { EscolherLado(true); });
    connect(m_credito, &QRadioButton::clicked, this, [this] { EscolherLado(false); });
    connect(m_mostrarDescricao, &QCheckBox::clicked, this, [this] { m_descricao->setText(QStringLiteral("Descrição da Conta")); });
    for (QWidget *w : {static_cast<QWidget *>(m_reduzido), static_cast<QWidget *>(m_conta),
                       static_cast<QWidget *>(m_valorDeb), static_cast<QWidget *>(m_valorCred),
                       static_cast<QWidget *>(m_debito), static_cast<QWidget *>(m_credito)})
        w->installEventFilter(this);
    // O Tab segue a digitação da linha: da conta vai ao lado, do lado ao valor.
    QWidget *ordem[] = {m_reduzido, m_conta, m_debito, m_credito, m_valorDeb, m_valorCred, m_centro,
                        m_hist[0], m_hist[1], m_hist[2], m_hist[3], m_hist[4], m_lancar, m_ok, m_cancelar,
                        cadContas, m_mostrarDescricao};
    for (size_t i = 1; i < std::size(ordem); ++i)
        setTabOrder(ordem[i - 1], ordem[i]);

    // O menu da janela (botão direito).
    auto *mostrarDescricao = new QAction(QStringLiteral("Mostrar &Descrição da Conta"), this);
    mostrarDescricao->setCheckable(true);
    mostrarDescricao->setChecked(true);
    mostrarDescricao->setShortcut(QKeySequence(Qt::ALT | Qt::Key_D));
    connect(mostrarDescricao, &QAction::triggered, this, [this](bool marcado) { m_mostrarDescricao->setChecked(marcado); });
    connect(m_mostrarDescricao, &QCheckBox::toggled, mostrarDescricao, &QAction::setChecked);
    auto *visualizar = new QAction(QStringLiteral("&Visualizar Lançamentos Anteriores"), this);
    connect(visualizar, &QAction::triggered, this, [this] {
        QWidget *foco = QApplication::focusWidget();
        m_visualizar->toggle();
        if (foco)
            foco->setFocus(Qt::OtherFocusReason);
        reporDescricaoNaConta();
    });
    auto *plano = new QAction(QStringLiteral("Atalho para &Cadastrar Contas no Plano"), this);
    connect(plano, &QAction::triggered, this, [this] { abrirPlano(); });
    auto *proxima = new QAction(QStringLiteral("Próxima conta do CCA (Cód. Contab. Autom.)"), this);
    proxima->setShortcut(QKeySequence(Qt::Key_F6));
    AdicionarCalculadoraF9(this, m_amb.calculadora);
    auto *anterior = new QAction(QStringLiteral("Conta anterior do CCA (Cód. Contab. Autom.)"), this);
    anterior->setShortcut(QKeySequence(Qt::Key_F5));
    addActions({anterior, proxima});
    connect(proxima, &QAction::triggered, this, [this] { ProximaContaCCA(); });
    connect(anterior, &QAction::triggered, this, [this] { ContaAnteriorCCA(); });

    auto *pesquisar = new QAction(QStringLiteral("Pesquisar no Campo Atual"), this);
    pesquisar->setShortcut(QKeySequence(Qt::Key_F2));
    addAction(pesquisar);
    auto *separador = new QAction(this);
    separador->setSeparator(true);
    // F5, F6 e a calculadora já estão na janela; o menu os mostra com os outros.
    QList<QAction *> menu{pesquisar, mostrarDescricao, visualizar, separador, anterior, proxima, plano};
    for (QAction *a : actions())
        if (a->shortcut() == QKeySequence(Qt::Key_F9))
            menu << a;
    for (QAction *a : menu)
        if (!actions().contains(a))
            addAction(a);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, [this, menu, anterior, proxima, pesquisar](const QPoint &p) {
        QWidget *foco = QApplication::focusWidget();
        anterior->setEnabled(!m_cca.empty());
        proxima->setEnabled(!m_cca.empty());
        pesquisar->setEnabled(foco == m_conta || foco == m_reduzido || foco == m_centro || foco == m_hist[0]);
        QMenu::exec(menu, mapToGlobal(p), nullptr, this);
        anterior->setEnabled(true);
        proxima->setEnabled(true);
        pesquisar->setEnabled(true);
    });
    connect(pesquisar, &QAction::triggered, this, [this] {
        Dataset &linha = m_amb.dm2.Diario;
        QWidget *foco = QApplication::focusWidget();
        if (!linha.isEditing())
            MostrarFalha(this, linha.edit());
        if (foco == m_conta || foco == m_reduzido) {
            if (const auto conta = PesquisarContaPlano(this, m_amb.dm2, true)) {
                regras::Gravar(linha, cp::CodCta, conta->codigo);
                m_descricao->setText(conta->descricao);
                m_instrucao->setText(conta->observacoes.isEmpty()
                                         ? kDicaConta
                                         : conta->observacoes + QStringLiteral("  (Atalho p/ pesquisa: Tecla F2)"));
            }
        } else if (foco == m_centro) {
            if (const auto centro = PesquisarCentroCusto(this, m_amb.dm2))
                regras::Gravar(linha, cp::CodgCentroCusto, *centro);
        } else if (foco == m_hist[0] && PesquisarHistoricoPadrao(this, m_amb.dm2)) {
            const QString linhas[] = {cp::DescrHist1, cp::DescrHist2, cp::DescrHist3, cp::DescrHist4, cp::DescrHist5};
            for (int i = 0; i < 5; ++i)
                regras::Gravar(linha, kHistLanc[i], m_amb.dm2.HistCont.field(linhas[i]).asString());
        }
    });
    ajustarAltura();
    platform::ui::centerOnScreenWhenShown(this);
    novaLinha();
    if (!m_cca.empty()) {
        // A primeira linha do código vem da janela do lote: o que falta aparece só
        // quando o caminho pelo código propõe a linha seguinte.
        proporCCA(false);
        m_amb.dm2.Diario.markNewRowDefaults();
        m_restantes->hide();
        m_conta->setFocus();
    } else {
        // Um lote com código de contabilização começa pela conta, mesmo sem linhas no
        // código; sem código, pelo código reduzido.
        const platform::db::Field *cca = m_amb.dm2.LotD.isActive() ? m_amb.dm2.LotD.findField(cp::CCA) : nullptr;
        const bool loteComCCA = cca && !cca->asString().trimmed().isEmpty();
        (loteComCCA ? static_cast<QWidget *>(m_conta) : static_cast<QWidget *>(m_reduzido))->setFocus();
    }
}

void TLancaContasDiario::novaLinha()
{
    Dataset &linha = m_amb.dm2.Diario;
    MostrarFalha(this, linha.append());
    // O lado proposto (e a conta que o código propõe) é o padrão da linha, não digitação.
    regras::Gravar(linha, cp::DebCred, QStringLiteral("D"));
    linha.markNewRowDefaults();
    m_ladoEscolhido = false;
    m_reduzido->clear();
    m_debito->setChecked(true);
    m_valorCred->setEnabled(false);
    m_valorDeb->setEnabled(true);
    Dataset &lote = m_amb.dm2.LotD;
    m_totais->setText(QStringLiteral("Data: ") + lote.field(cp::Data).displayText()
                      + QStringLiteral("   Total de Débitos: ") + lote.field(cp::TotalDebitos).displayText()
                      + QStringLiteral("   Total de Créditos: ") + lote.field(cp::TotalCreditos).displayText()
                      + QStringLiteral("   Situação: ") + lote.field(cp::Situacao_SemAcento).asString()
                      + QStringLiteral("   CCA: ") + lote.field(cp::CCA).asString());
}

void TLancaContasDiario::ajustarAltura()
{
    const int altura = m_visualizar->isChecked() ? 477 : 243;
    // O tamanho mínimo da janela segue as linhas à vista ou não já nesta chamada.
    m_anteriores->parentWidget()->layout()->invalidate();
    layout()->invalidate();
    layout()->activate();
    setMinimumHeight(minimumSizeHint().height());
    resize(width(), std::max(altura, minimumHeight()));
    if (QScreen *tela = screen()) {
        QRect r = frameGeometry();
        r.moveCenter(tela->availableGeometry().center());
        move(r.topLeft());
    }
}

void TLancaContasDiario::reporDescricaoNaConta()
{
    if (QApplication::focusWidget() == m_conta && m_descricao->text() == u"Conta não encontrada")
        m_descricao->setText(QStringLiteral("Descrição da Conta"));
}

void TLancaContasDiario::proporCCA(bool testarUltima)
{
    if (m_cca.empty() || (testarUltima && m_ultimaLinhaCCA)) {
        m_instrucao->setText(kDicaConta);
        m_restantes->hide();
        return;
    }
    const int quantidade = static_cast<int>(m_cca.size());
    m_restantes->setText(contabil::TextoRestantes(quantidade, m_posicaoCCA + 1));
    m_restantes->show();
    const LinhaCCA &l = m_cca[static_cast<size_t>(m_posicaoCCA)];
    Dataset &linha = m_amb.dm2.Diario;
    regras::Gravar(linha, cp::CodCta, l.conta);
    // O lado da linha do código, com o crédito que equilibra o lote já proposto.
    ajustarLado(l.debCred == u"D");
    m_instrucao->setText(l.observacoes.isEmpty() ? kDicaConta
                                                 : l.observacoes + QStringLiteral("  (Atalho p/ pesquisa: Tecla F2)"));
    m_ultimaLinhaCCA = m_posicaoCCA == quantidade - 1;
}

void TLancaContasDiario::ProximaContaCCA()
{
    if (!m_amb.dm2.Diario.isEditing())
        return;
    if (m_cca.empty()) {
        platform::ui::showInformation(this, QStringLiteral("CCA não preenchido na tela anterior."));
        return;
    }
    // A linha volta a débito antes da proposta: passada a última linha do código, nada
    // se propõe e ela fica a débito.
    m_restantes->hide();
    ajustarLado(true);
    m_posicaoCCA = std::min(m_posicaoCCA + 1, static_cast<int>(m_cca.size()) - 1);
    proporCCA(true);
}

void TLancaContasDiario::ContaAnteriorCCA()
{
    if (!m_amb.dm2.Diario.isEditing())
        return;
    if (m_cca.empty()) {
        platform::ui::showInformation(this, QStringLiteral("CCA não preenchido na tela anterior."));
        return;
    }
    m_restantes->hide();
    ajustarLado(true);
    m_posicaoCCA = std::max(m_posicaoCCA - 1, 0);
    proporCCA(false);
}

void TLancaContasDiario::EscolherLado(bool debito)
{
    m_ladoEscolhido = true;
    MostrarFalha(this, m_fonte->updateRecord());
    ajustarLado(debito);
    QLineEdit *valor = debito ? m_valorDeb : m_valorCred;
    valor->setFocus();
    valor->selectAll();
}

void TLancaContasDiario::ajustarLado(bool debito)
{
    m_debito->setChecked(debito);
    m_credito->setChecked(!debito);
    Dataset &linha = m_amb.dm2.Diario;
    if (!linha.isEditing())
        MostrarFalha(this, linha.edit());
    regras::Gravar(linha, cp::DebCred, debito ? QStringLiteral("D") : QStringLiteral("C"));
    m_valorDeb->setEnabled(debito);
    m_valorCred->setEnabled(!debito);
    if (debito) {
        linha.field(cp::ValorCred).setAsCurrency(Currency());
        return;
    }
    linha.field(cp::ValorDeb).setAsCurrency(Currency());
    // O crédito ainda sem valor vem com o que equilibra as linhas já lançadas.
    if (linha.field(cp::ValorCred).asCurrency() == Currency()) {
        Dataset &lote = m_amb.dm2.LotD;
        linha.field(cp::ValorCred)
            .setAsCurrency(contabil::PropostaCredito(lote.field(cp::TotalDebitos).asCurrency(),
                                                     lote.field(cp::TotalCreditos).asCurrency()));
    }
}


bool TLancaContasDiario::SairReduzido()
{
    if (m_reduzido->text().isEmpty())
        return true;
    auto conta = contabil::ContaPorReduzido(m_amb.dm2.PesqPlanCont, m_reduzido->text());
    if (!conta || !*conta) {
        m_descricao->setText(QStringLiteral("Conta não encontrada (Cód. Red.)"));
        return false;
    }
    Dataset &linha = m_amb.dm2.Diario;
    if (!linha.isEditing())
        MostrarFalha(this, linha.edit());
    regras::Gravar(linha, cp::CodCta, (*conta)->codigo);
    m_descricao->setText((*conta)->descricao);
    return true;
}

void TLancaContasDiario::abrirPlano()
{
    if (m_amb.abrirPlanoContas)
        m_amb.abrirPlanoContas(this);
}

bool TLancaContasDiario::SairConta()
{
    QWidget *destino = QApplication::focusWidget();
    if (destino == m_reduzido || destino == m_lancar || destino == m_mostrarDescricao)
        return true;
    MostrarFalha(this, m_fonte->updateRecord());
    Dataset &linha = m_amb.dm2.Diario;
    const QString codigo = linha.field(cp::CodCta).asString();
    auto conta = contabil::ContaDoPlano(m_amb.dm2.PesqPlanCont, codigo);
    const bool analitica = conta && *conta && (*conta)->grau == 5;
    // O código reduzido mostrado é o da conta da linha, não o de uma linha anterior.
    m_reduzido->setText(analitica ? (*conta)->reduzido : QString());
    if (!m_mostrarDescricao->isChecked()) {
        // Sem a descrição só o dígito verificador é conferido: a conta que o plano
        // ainda não tem serve, e o lado da linha fica o que o usuário escolheu.
        if (!contabil::CodigoContaConfere(codigo)) {
            m_descricao->setText(QStringLiteral("Digito Verificador não confere"));
            return false;
        }
        m_descricao->setText(QStringLiteral("Descrição da Conta"));
    } else if (!analitica) {
        m_descricao->setText(QStringLiteral("Conta não encontrada"));
        return false;
    } else {
        m_descricao->setText((*conta)->descricao);
    }
    if (m_mostrarDescricao->isChecked() && m_cca.empty() && !(*conta)->natureza.isEmpty()) {
        if (!linha.isEditing())
            MostrarFalha(this, linha.edit());
        regras::Gravar(linha, cp::DebCred, (*conta)->natureza);
        m_debito->setChecked((*conta)->natureza == u"D");
        m_credito->setChecked((*conta)->natureza != u"D");
    }
    // Daqui a digitação segue no lado da linha.
    QRadioButton *lado = m_credito->isChecked() ? m_credito : m_debito;
    if (destino != lado)
        lado->setFocus(Qt::TabFocusReason);
    return true;
}

bool TLancaContasDiario::SairLado()
{
    QWidget *destino = QApplication::focusWidget();
    if (destino == m_conta || destino == m_debito || destino == m_credito)
        return true;
    const bool debito = !m_credito->isChecked();
    // Já escolhido (o clique no lado propôs e levou o foco ao valor): nada a refazer.
    if (destino == (debito ? m_valorDeb : m_valorCred) && m_ladoEscolhido)
        return true;
    EscolherLado(debito);
    return true;
}

bool TLancaContasDiario::eventFilter(QObject *objeto, QEvent *evento)
{
    for (QLineEdit *h : m_hist)
        if (objeto == h)
            SelecionarVariavelDoHistorico(h, evento);
    if ((objeto == m_valorDeb || objeto == m_valorCred) && PontoViraVirgula(objeto, evento))
        return true;
    if (SaidaConferida(evento, m_cancelar) && isVisible() && !m_conferindo) {
        m_conferindo = true;
        bool serve = true;
        if (objeto == m_reduzido)
            serve = SairReduzido();
        else if (objeto == m_conta)
            serve = SairConta();
        else if (objeto == m_debito || objeto == m_credito)
            serve = SairLado();
        else
            serve = !VariavelPendente(objeto, m_hist);
        const bool voltou = VoltarAoCampo(objeto, serve);
        m_conferindo = false;
        if (voltou)
            return true;
    }
    return QDialog::eventFilter(objeto, evento);
}

bool TLancaContasDiario::conferirLinha()
{
    MostrarFalha(this, m_fonte->updateRecord());
    Dataset &linha = m_amb.dm2.Diario;
    const QString codigo = linha.field(cp::CodCta).asString();
    // Sem a descrição da conta basta o dígito verificador; com ela, a conta analítica do plano.
    bool contaServe = contabil::CodigoContaConfere(codigo);
    if (m_mostrarDescricao->isChecked()) {
        auto conta = contabil::ContaDoPlano(m_amb.dm2.PesqPlanCont, codigo);
        contaServe = conta && *conta && (*conta)->grau == 5;
    }
    const QString erro = contabil::ConferirLinha({codigo, linha.field(cp::DebCred).asString(),
                                                  linha.field(cp::ValorDeb).asCurrency(),
                                                  linha.field(cp::ValorCred).asCurrency()},
                                                 contaServe);
    if (erro.isEmpty())
        return true;
    platform::ui::showError(this, erro);
    if (codigo.isEmpty() || !contaServe)
        m_conta->setFocus();
    return false;
}

Status TLancaContasDiario::LancarClick()
{
    m_restantes->hide();
    if (!conferirLinha())
        return {};
    if (Status s = contabil::GravarLinhaDigitada(m_amb.dm2); !s)
        return s;
    if (!m_cca.empty() && !m_ultimaLinhaCCA)
        m_posicaoCCA = std::min(m_posicaoCCA + 1, static_cast<int>(m_cca.size()) - 1);
    novaLinha();
    proporCCA(true);
    m_amb.dm2.Diario.markNewRowDefaults();
    m_descricao->setText(QStringLiteral("Descrição da Conta"));
    if (m_cca.empty())
        m_reduzido->setFocus();
    else
        m_conta->setFocus();
    return {};
}

Status TLancaContasDiario::gravarLinha()
{
    m_restantes->hide();
    if (!conferirLinha())
        return platform::ui::silentAbort();
    return contabil::GravarLinhaDigitada(m_amb.dm2);
}

Status TLancaContasDiario::OkClick()
{
    if (Status s = gravarLinha(); !s)
        return platform::ui::isSilentAbort(s.error()) ? Status{} : s;
    accept();
    return {};
}

void TLancaContasDiario::reject()
{
    Dataset &linha = m_amb.dm2.Diario;
    if (linha.isEditing())
        MostrarFalha(this, linha.cancel());
    QDialog::reject();
}

} // namespace fiscal::janelas
