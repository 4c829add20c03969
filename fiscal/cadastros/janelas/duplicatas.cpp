#include "fiscal/cadastros/janelas/duplicatas.h"

#include "common/regras/facilitadigitacao.h"
#include "fiscal/cadastros/fornecedores.h"
#include "fiscal/tabelas/campos.h"
#include "platform/db/table.h"
#include "platform/errors/abort.h"
#include "platform/errors/logfailure.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/exitchecks.h"
#include "platform/ui/fieldcontrols.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/navigator.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace fiscal::janelas {

namespace c = fiscal::campos;
using platform::Status;

namespace {

QString nomeCampoDupl(const char *campo) { return QString::fromUtf8(campo); }

} // namespace

TLancaDuplicata::TLancaDuplicata(QWidget *parent, platform::db::Table &duplicatas)
    : QDialog(parent), m_duplicatas(duplicatas)
{
    setWindowTitle(QStringLiteral("Duplicatas"));
    m_fonte = new platform::ui::DataSource(&m_duplicatas, this);
    auto *layout = new QVBoxLayout(this);
    auto *titulo = new QLabel(QStringLiteral("Duplicatas"), this);
    titulo->setAlignment(Qt::AlignCenter);
    layout->addWidget(titulo);

    const auto grupo = [&](const char *nome, std::initializer_list<std::pair<const char *, const char *>> campos) {
        auto *g = new QGroupBox(QString::fromUtf8(nome), this);
        auto *grade = new QGridLayout(g);
        int i = 0;
        for (const auto &[rotulo, campo] : campos) {
            const QString nomeCampo = nomeCampoDupl(campo);
            platform::ui::DbLineEdit *edit = nullptr;
            const bool data = nomeCampo.startsWith(u"Dt");
            const bool valor = nomeCampo == nomeCampoDupl(c::VlrDupl) || nomeCampo == nomeCampoDupl(c::ImpsPago);
            if (data) {
                edit = new platform::ui::DbDateEdit(this);
                edit->setTypingAid(comum::BarraDaDataNoCampo);
            } else if (valor) {
                edit = new platform::ui::DbCurrencyEdit(this);
                edit->setTypingAid(comum::PontoViraVirgulaNoCampo);
            } else {
                edit = new platform::ui::DbLineEdit(this);
            }
            edit->bind(m_fonte, nomeCampo);
            auto *r = new QLabel(QString::fromUtf8(rotulo), this);
            r->setBuddy(edit);
            grade->addWidget(r, i / 2, (i % 2) * 2);
            grade->addWidget(edit, i / 2, (i % 2) * 2 + 1);
            m_controles.insert(nomeCampo, edit);
            ++i;
        }
        layout->addWidget(g);
    };
    grupo(" Fatura Originária ", {{"Núm. Ord. Fatura", c::NumrOrdmFtur},
                                  {"Data de emissão", c::DtEmss},
                                  {"Data de expedição", c::DtExpd}});
    grupo(" Comprador ", {{"Cnpj comprador", c::CnpjCpdr},
                          {"Comprador", c::NomeCpdr},
                          {"Endereço", c::EdrcCpdr},
                          {"Praça", c::Prca},
                          {"Fólio Comprador", c::FlioCpdr}});
    grupo(" Dados da duplicata ", {{"Valor", c::VlrDupl},
                                   {"Imposto pago", c::ImpsPago},
                                   {"Data assinatura", c::DtAssn},
                                   {"Data devolução", c::DtDvlc},
                                   {"Data protesto", c::DtPrtt},
                                   {"Ofício Protesto", c::OfciPrtt},
                                   {"À ordem", c::AOrdm},
                                   {"Prazo", c::Przo},
                                   {"Vencimento", c::DtVcto},
                                   {"Data Pagto.", c::DtPgto},
                                   {"Observações", c::Obsv}});

    auto *botoes = new QHBoxLayout;
    auto *navegador = new platform::ui::Navigator(this);
    navegador->setDataSource(m_fonte);
    // Andar grava a duplicata. O Esc é o "&Fechar": cancela a duplicata pendente. O
    // fechamento da janela (Alt+F4, o botão da barra de título) pergunta pela gravação
    // em vez de perder o digitado.
    m_fonte->setEntryWindow(this);
    m_fonte->setLeaveRules(platform::ui::LeaveRule::Post, platform::ui::LeaveRule::Ask, platform::ui::LeaveRule::Cancel);
    m_fonte->setBeforeAction([this](platform::ui::Navigator::Action acao) -> Status {
        if (acao == platform::ui::Navigator::Action::Insert)
            QTimer::singleShot(0, this, [this] { controle(nomeCampoDupl(c::NumrOrdmFtur))->setFocus(); });
        return {};
    });
    botoes->addWidget(navegador);
    botoes->addStretch();
    m_lancamento = new QPushButton(QStringLiteral("&Lançamento"), this);
    m_lancamento->setToolTip(QStringLiteral("Confere o lançamento atual e insere outro registro"));
    m_fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    for (QPushButton *b : {m_lancamento, m_fechar}) {
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    layout->addLayout(botoes);
    connect(m_lancamento, &QPushButton::clicked, this, [this] {
        if (const Status s = LancamentoClick(); !s && !platform::ui::isSilentAbort(s.error()))
            platform::ui::showError(this, s.error());
    });
    connect(m_fechar, &QPushButton::clicked, this, [this] { FecharClick(); });

    m_verificacoes = new platform::ui::ExitChecks(this);
    m_verificacoes->addSkipTarget(m_fechar);
    m_verificacoes->attach(controle(nomeCampoDupl(c::CnpjCpdr)), [this](platform::ui::FieldExit &) -> Status {
        if (Status s = m_fonte->updateRecord(); !s)
            return s;
        if (!m_duplicatas.isEditing())
            return {};
        platform::db::Field &cnpj = m_duplicatas.field(nomeCampoDupl(c::CnpjCpdr));
        const QString formatado = cadastros::FormatarCnpjCpf(cnpj.asString());
        if (formatado != cnpj.asString())
            cnpj.setAsString(formatado);
        return {};
    });
    controle(nomeCampoDupl(c::DtExpd))->installEventFilter(this);
}

void TLancaDuplicata::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    m_verificacoes->setClosing(false);
    QTimer::singleShot(0, this, [this] { controle(nomeCampoDupl(c::NumrOrdmFtur))->setFocus(); });
}

bool TLancaDuplicata::eventFilter(QObject *objeto, QEvent *evento)
{
    // A data de expedição vazia, ao entrar em edição, recebe a de emissão.
    if (evento->type() == QEvent::FocusIn && objeto == controle(nomeCampoDupl(c::DtExpd)) && m_duplicatas.isEditing()) {
        platform::logFailure(m_fonte->updateRecord(), QStringLiteral("Guardando a data de emissão digitada"));
        platform::db::Field &expedicao = m_duplicatas.field(nomeCampoDupl(c::DtExpd));
        if (expedicao.isNull())
            expedicao.setAsDate(m_duplicatas.field(nomeCampoDupl(c::DtEmss)).asDate());
    }
    return QDialog::eventFilter(objeto, evento);
}

Status TLancaDuplicata::LancamentoClick()
{
    if (QWidget *foco = focusWidget(); foco && !m_verificacoes->check(foco, m_lancamento))
        return {};
    if (Status s = m_fonte->updateRecord(); !s)
        return s;
    if (m_duplicatas.isEditing())
        if (Status s = m_duplicatas.post(); !s)
            return s;
    if (Status s = m_duplicatas.append(); !s)
        return s;
    controle(nomeCampoDupl(c::NumrOrdmFtur))->setFocus();
    return {};
}

void TLancaDuplicata::FecharClick()
{
    if (m_duplicatas.isEditing())
        platform::logFailure(m_duplicatas.cancel(), QStringLiteral("Cancelando a duplicata pendente"));
    m_verificacoes->setClosing(true);
    done(QDialog::Rejected);
}

void TLancaDuplicata::reject() { FecharClick(); }

TDuplicatas::TDuplicatas(QWidget *parent, platform::db::Table &duplicatas, const QString &nomeEmpresa)
    : TModelForm(parent), m_duplicatas(duplicatas)
{
    setWindowTitle(QStringLiteral("REGISTRO DE DUPLICATAS"));
    Panel4()->setText(QStringLiteral("REGISTRO DE DUPLICATAS"));
    ScrollBox1()->hide();
    resize(1000, 560);
    auto *fonte = new platform::ui::DataSource(&m_duplicatas, this);
    fonte->setAutoEdit(false);
    setDataSource(fonte);
    DBNavigator1()->setVisibleActions({Action::First, Action::Prior, Action::Next, Action::Last, Action::Delete});
    for (Action a : {Action::Insert, Action::Delete, Action::Post, Action::Cancel})
        if (QAction *item = itemMenu(a))
            item->setVisible(false);
    m_grade = new platform::ui::DbGrid(this);
    QList<platform::ui::DatasetModel::Column> colunas;
    for (const auto &[campo, titulo] : std::initializer_list<std::pair<const char *, const char *>>{
             {c::NumrOrdmFtur, "N.Ord. Fatura"}, {c::DtEmss, "Dt. emissão"},   {c::DtExpd, "Dt. expedição"},
             {c::VlrDupl, "Vlr duplicata"},     {c::ImpsPago, ""},             {c::CnpjCpdr, ""},
             {c::NomeCpdr, ""},                 {c::EdrcCpdr, ""},             {c::Prca, ""},
             {c::FlioCpdr, ""},                 {c::DtAssn, "Dt. assinatura"}, {c::DtDvlc, "Dt. devolução"},
             {c::DtPrtt, "Dt. protesto"},       {c::OfciPrtt, ""},             {c::AOrdm, ""},
             {c::Przo, ""},                     {c::DtVcto, "Dt. Vencimento"}, {c::DtPgto, "Dt Pagto."},
             {c::Obsv, ""}}) {
        platform::ui::DatasetModel::Column coluna(nomeCampoDupl(campo), QString::fromUtf8(titulo));
        coluna.readOnly = true;
        colunas.append(coluna);
    }
    m_grade->setDataSource(fonte, colunas);
    m_grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    corpo()->addWidget(m_grade, 1);
    auto *rodape = new QHBoxLayout;
    rodape->addWidget(new QLabel(nomeEmpresa, this), 1);
    rodape->addWidget(new QLabel(QStringLiteral("Duplo clique permite alteração no lançamento selecionado"), this));
    rodape->addWidget(new QLabel(QStringLiteral("Ctrl + Del    Apaga registro"), this));
    m_confirma = new QCheckBox(QStringLiteral("Confirma exclusão"), this);
    m_confirma->setChecked(true);
    rodape->addWidget(m_confirma);
    auto *lancamento = new QPushButton(QStringLiteral("&Lançamento"), this);
    lancamento->setAutoDefault(false);
    rodape->addWidget(lancamento);
    corpo()->addLayout(rodape);
    connect(lancamento, &QPushButton::clicked, this, [this] { abrirLancamento(true); });
    connect(m_grade, &QAbstractItemView::doubleClicked, this, [this] {
        if (!m_duplicatas.isEmpty())
            abrirLancamento(false);
    });
    // "Ctrl + Del    Apaga registro": o item escondido do menu não atende; a tecla
    // exclui a duplicata atual como o botão do navegador.
    auto *apagar = new QAction(this);
    apagar->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
    apagar->setShortcutContext(Qt::WindowShortcut);
    addAction(apagar);
    connect(apagar, &QAction::triggered, this, [this] {
        if (const Status s = acaoRegistro(Action::Delete); !s && !platform::ui::isSilentAbort(s.error()))
            platform::ui::showError(this, s.error());
    });
}

Status TDuplicatas::DBNavigator1BeforeAction(Action acao)
{
    if (acao == Action::Delete && !m_confirma->isChecked())
        return {};
    return TModelForm::DBNavigator1BeforeAction(acao);
}

void TDuplicatas::abrirLancamento(bool inclusao, const std::function<void(TLancaDuplicata &)> &aoMostrar)
{
    const Status estado = inclusao ? m_duplicatas.append() : m_duplicatas.edit();
    if (!estado) {
        if (!platform::ui::isSilentAbort(estado.error()))
            platform::ui::showError(this, estado.error());
        return;
    }
    TLancaDuplicata lancamento(this, m_duplicatas);
    if (aoMostrar) {
        lancamento.show();
        aoMostrar(lancamento);
        if (lancamento.isVisible())
            lancamento.FecharClick();
        return;
    }
    lancamento.exec();
}

} // namespace fiscal::janelas
