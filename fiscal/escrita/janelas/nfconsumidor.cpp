#include "fiscal/escrita/janelas/nfconsumidor.h"

#include "common/regras/facilitadigitacao.h"
#include "fiscal/tabelas/campos.h"
#include "platform/db/dataset.h"
#include "platform/errors/abort.h"
#include "platform/errors/logfailure.h"
#include "platform/ui/datasource.h"
#include "platform/ui/exitchecks.h"
#include "platform/ui/fieldcontrols.h"
#include "platform/ui/leavegate.h"
#include "platform/ui/messagebox.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QToolButton>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace fiscal::janelas {

namespace cp = fiscal::campos;
namespace ui = platform::ui;
namespace esc = fiscal::escrita;
using platform::Status;

TFrmNFConsumidorFinal::TFrmNFConsumidorFinal(QWidget *parent, esc::ConjuntosLancamento conjuntos,
                                             esc::LerConfiguracao ler, esc::GravarConfiguracao gravar,
                                             QString ufEmpresa, ServicosLancamento servicos)
    : QDialog(parent), m_venda(std::move(conjuntos), esc::LerDadosConsumidor(ler, ufEmpresa)),
      m_gravar(std::move(gravar)), m_servicos(std::move(servicos))
{
    setObjectName(QStringLiteral("TFrmNFConsumidorFinal"));
    setWindowTitle(QStringLiteral("Lançamento Simplificado --> Livro Reg. de Saídas"));
    m_fonte = new ui::DataSource(m_venda.lancamento().conjuntos().notas, this);
    // Esc e o fechamento da janela cancelam a venda pendente (as vendas já gravadas
    // ficam): "Cancelar Alterações e Fechar Janela".
    m_fonte->setEntryWindow(this);
    m_fonte->setLeaveRules(ui::LeaveRule::Ask, ui::LeaveRule::Cancel, ui::LeaveRule::Cancel);
    m_checks = new ui::ExitChecks(this);

    auto *raiz = new QVBoxLayout(this);
    auto *fixos = new QGroupBox(QStringLiteral(" Dados fixos - preencher somente no 1o. lançamento "), this);
    auto *ff = new QFormLayout(fixos);
    // Os botões de pesquisa de modelo de NF e de CFOP fazem o que o F2 faz no campo.
    const auto comPesquisa = [this](const QString &nome, const QString &dica) {
        QLayout *linha = nullptr;
        m_botoesPesquisa.insert(nome, BotaoDePesquisa(this, campo(nome), nome, dica,
                                                      [this, nome] { pesquisarCampo(nome); }, &linha));
        return linha;
    };
    ff->addRow(QStringLiteral("Espécie"), comPesquisa(cp::Especie, QStringLiteral("Pesquisa de Modelo de NF")));
    ff->addRow(QStringLiteral("Série"), campo(cp::Serie));
    ff->addRow(QStringLiteral("UF"), campo(cp::UF));
    ff->addRow(QStringLiteral("CFOP"), comPesquisa(cp::CFOP, QStringLiteral("Pesquisa de CFOP")));
    ff->addRow(QStringLiteral("CCA (F2)"), campo(cp::CODCONTA));
    auto *jub = new ui::DbCheckBox(QStringLiteral("Lança como venda a vista no Livro Caixa/Diário"), fixos);
    jub->setTextValues(QStringLiteral("02"), QStringLiteral("Fal"));
    jub->bind(m_fonte, cp::Jub);
    ff->addRow(QString(), jub);
    ff->addRow(QStringLiteral("Cnpj/Cpf/MF"), campo(cp::CGCCPF));
    for (const QString &somenteLeitura : {QString(cp::Inscricao_Estadual), QString(cp::Razao_Social)}) {
        auto *e = campo(somenteLeitura);
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        ff->addRow(somenteLeitura == cp::Razao_Social ? QStringLiteral("Razão Social") : QStringLiteral("Inscrição Estadual"),
                   e);
    }
    raiz->addWidget(fixos);

    auto *nota = new QGroupBox(QStringLiteral(" Lançamento de NF de Venda a Consumidor Final "), this);
    auto *fn = new QFormLayout(nota);
    auto *diaMes = campo(cp::Dia_Mes);
    diaMes->setTypingAid([](const QString &texto, int cursor) {
        const comum::TextoDigitado r = comum::FacilitaDigitacaoCampoDiaMes({texto, cursor});
        return std::pair<QString, int>{r.texto, static_cast<int>(r.cursor)};
    });
    fn->addRow(QStringLiteral("Dia/Mês"), diaMes);
    fn->addRow(QStringLiteral("NF. nº"), campo(cp::Nota));
    fn->addRow(QStringLiteral("a NF. nº"), campo(cp::NotaA));
    fn->addRow(QStringLiteral("Valor Contábil"), campo(cp::Valor_Contabil, true));
    auto *cancelada = new ui::DbCheckBox(QStringLiteral("NF canc."), nota);
    cancelada->setTextValues(QStringLiteral("S"), QStringLiteral("N"));
    cancelada->bind(m_fonte, cp::NFCanc);
    fn->addRow(QString(), cancelada);
    m_lancar = new QPushButton(QStringLiteral("&Lançamento"), nota);
    m_lancar->setAutoDefault(false);
    connect(m_lancar, &QPushButton::clicked, this, &TFrmNFConsumidorFinal::BttnLancamentoClick);
    fn->addRow(QStringLiteral("CONFERÊNCIA"), m_lancar);
    raiz->addWidget(nota);

    auto *rodape = new QHBoxLayout;
    m_repetir = new QCheckBox(QStringLiteral("Repetir Dados do Último Lançamento"), this);
    m_repetir->setChecked(m_venda.mantidos().repete);
    connect(m_repetir, &QCheckBox::toggled, this, [this](bool marcado) { m_venda.mantidos().repete = marcado; });
    rodape->addWidget(m_repetir);
    rodape->addStretch();
    m_fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    m_fechar->setAutoDefault(false);
    connect(m_fechar, &QPushButton::clicked, this, &TFrmNFConsumidorFinal::reject);
    rodape->addWidget(m_fechar);
    raiz->addLayout(rodape);
    m_checks->addSkipTarget(m_fechar);

    // O menu da janela (botão direito): a pesquisa do campo e o fechamento.
    m_menu = new QMenu(this);
    const auto item = [this](const QString &texto, const QKeySequence &tecla, std::function<void()> acao) {
        QAction *a = m_menu->addAction(texto);
        a->setShortcut(tecla);
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
        connect(a, &QAction::triggered, this, std::move(acao));
    };
    // O F2 pesquisa a CFOP e o CCA; o modelo de NF só pelo botão.
    item(QStringLiteral("Pesquisa de campo"), QKeySequence(Qt::Key_F2), [this] {
        const QString nome = m_campoDoControle.value(focusWidget());
        if (nome == cp::CFOP || nome == cp::CODCONTA)
            pesquisarCampo(nome);
    });
    // O Esc do item passa pela saída da linha como o Esc da janela: com algo digitado,
    // a pergunta antes do cancelamento.
    item(QStringLiteral("Cancelar Alterações e Fechar Janela"), QKeySequence(Qt::Key_Escape), [this] {
        const platform::Status s = ui::leaveWindow(this, true);
        if (!s) {
            if (!ui::isSilentAbort(s))
                ui::showError(this, s.error());
            return;
        }
        reject();
    });
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { m_menu->popup(mapToGlobal(p)); });

    esc::LancamentoLivro &l = m_venda.lancamento();
    const auto anexar = [this](const QString &nome, std::function<Status()> regra, const QList<QWidget *> &pular = {}) {
        m_checks->attach(
            controle(nome),
            [this, regra](ui::FieldExit &) -> Status {
                if (auto s = m_fonte->updateRecord(); !s)
                    return s;
                return regra();
            },
            pular);
    };
    anexar(cp::Especie, [this, &l] { return mostrar(l.SairEspecie()); });
    anexar(cp::CFOP, [this, &l]() -> Status {
        const esc::SaidaCfop r = l.SairCfop();
        for (const QString &m : r.checagem.mensagens)
            ui::showError(this, m);
        if (r.checagem.recusa)
            return ui::silentAbort();
        if (r.perguntarUf && !ui::askYesNo(this, esc::mensagens::CfopInvalidoContinua()))
            return ui::silentAbort();
        return {};
    });
    anexar(cp::CGCCPF, [this, &l]() -> Status {
        if (m_fonte->dataset()->field(cp::CGCCPF).asString().isEmpty())
            return {};
        const esc::SaidaParticipante p = l.SairParticipante();
        if (p.achado)
            return {};
        if (ui::askYesCancel(this, p.pergunta) && m_servicos.cadastrarParticipante)
            m_servicos.cadastrarParticipante(this, p.texto, QString());
        return ui::silentAbort();
    });
    anexar(cp::Dia_Mes, [this] { return mostrar(m_venda.SairDiaMes()); });
    anexar(cp::Nota, [&l]() -> Status {
        l.SairNota(cp::Nota);
        return {};
    });
    anexar(cp::NotaA, [&l]() -> Status {
        l.SairNota(cp::NotaA);
        return {};
    });
}

TFrmNFConsumidorFinal::~TFrmNFConsumidorFinal() = default;

bool TFrmNFConsumidorFinal::pesquisarCampo(const QString &nome)
{
    return PesquisarCampoDaNota(this, m_servicos, *m_fonte, nome);
}

ui::DbLineEdit *TFrmNFConsumidorFinal::campo(const QString &nome, bool moeda)
{
    ui::DbLineEdit *e = moeda ? new ui::DbCurrencyEdit(this) : new ui::DbLineEdit(this);
    e->setObjectName(nome);
    e->bind(m_fonte, nome);
    e->installEventFilter(this);
    m_controles.insert(nome, e);
    m_campoDoControle.insert(e, nome);
    return e;
}

void TFrmNFConsumidorFinal::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    m_checks->setClosing(false);
    controle(cp::Especie)->setFocus(Qt::OtherFocusReason);
}

Status TFrmNFConsumidorFinal::mostrar(const esc::Checagem &c)
{
    for (const QString &m : c.mensagens)
        ui::showPlain(this, m);
    return c.recusa ? Status(ui::silentAbort()) : Status{};
}

bool TFrmNFConsumidorFinal::eventFilter(QObject *objeto, QEvent *evento)
{
    const auto it = m_campoDoControle.constFind(objeto);
    if (it != m_campoDoControle.constEnd()) {
        auto *edit = qobject_cast<QLineEdit *>(objeto);
        // Entrar no campo (não a janela que volta a ficar ativa depois de uma pesquisa
        // ou de um menu): os valores guardados.
        const bool entrou = evento->type() == QEvent::FocusIn
            && static_cast<QFocusEvent *>(evento)->reason() != Qt::ActiveWindowFocusReason
            && static_cast<QFocusEvent *>(evento)->reason() != Qt::PopupFocusReason;
        // O valor mantido que o campo recebe ao entrar, numa venda em que nada foi
        // digitado ainda, é o padrão dela: o Esc dessa venda fecha sem pergunta.
        platform::db::Dataset *venda = m_fonte->dataset();
        const bool nadaDigitado = venda && !venda->isChangedSinceNew();
        if (entrou && edit && m_venda.PreencherAoEntrar(it.value())) {
            if (nadaDigitado)
                venda->markNewRowDefaults();
            QPointer<QLineEdit> alvo(edit);
            QTimer::singleShot(0, this, [alvo] {
                if (alvo)
                    alvo->selectAll();
            });
        }
        if (evento->type() == QEvent::KeyPress && edit && it.value() == cp::Valor_Contabil
            && static_cast<QKeyEvent *>(evento)->text() == u".") {
            edit->end(false);
            QKeyEvent virgula(QEvent::KeyPress, Qt::Key_Comma, Qt::NoModifier, QStringLiteral(","));
            QCoreApplication::sendEvent(edit, &virgula);
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

void TFrmNFConsumidorFinal::BttnLancamentoClick()
{
    if (auto s = m_fonte->updateRecord(); !s) {
        ui::showError(this, s.error());
        return;
    }
    if (m_venda.valorVazio()
        && !ui::askYesCancel(this, QStringLiteral("O valor contábil não foi informado.\rDeseja continuar com este campo "
                                                  "zerado?")))
        return;
    if (!ui::askYesNo(this, esc::mensagens::DesejaGravar()))
        return;
    const auto g = m_venda.Gravar();
    if (!g) {
        if (!ui::isSilentAbort(g.error()))
            ui::showError(this, g.error());
        return;
    }
    // O que a venda seguinte já traz (o próximo número, os dados mantidos) é o seu padrão.
    m_fonte->dataset()->markNewRowDefaults();
    if (g->semProximoNumero)
        ui::showInformation(this, esc::mensagens::NumeroNaoNumerico());
    controle(cp::CGCCPF)->setFocus(Qt::OtherFocusReason);
}

void TFrmNFConsumidorFinal::reject()
{
    m_checks->setClosing(true);
    if (!m_fechado) {
        m_fechado = true;
        esc::GravarDadosConsumidor(m_gravar, m_venda.mantidos());
    }
    platform::db::Dataset *d = m_fonte->dataset();
    if (d && d->isEditing())
        platform::logFailure(d->cancel(), u"venda a consumidor: cancelar ao fechar");
    QDialog::reject();
}

} // namespace fiscal::janelas
