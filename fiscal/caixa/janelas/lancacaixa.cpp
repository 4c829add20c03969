#include "fiscal/caixa/janelas/lancacaixa.h"

#include "common/regras/facilitadigitacao.h"
#include "fiscal/caixa/lancamentocaixa.h"
#include "fiscal/tabelas/campos.h"
#include "platform/db/table.h"
#include "platform/errors/abort.h"
#include "platform/ui/datasource.h"
#include "platform/ui/fieldcontrols.h"
#include "platform/ui/messagebox.h"

#include <QAction>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

namespace fiscal::janelas {

namespace c = fiscal::campos;

QString &TLancaCaixa::DataGuardada()
{
    static QString data;
    return data;
}

QString &TLancaCaixa::HistoricoGuardado()
{
    static QString historico;
    return historico;
}

TLancaCaixa::TLancaCaixa(QWidget *parent, platform::db::Table &caixa, platform::db::Dataset &historicos,
                         platform::db::Dataset &contas, const QString &exercicio, ServicosLancaCaixa servicos)
    : QDialog(parent), m_caixa(caixa), m_historicos(historicos), m_contas(contas), m_exercicio(exercicio),
      m_servicos(std::move(servicos)), m_fonte(new platform::ui::DataSource(&caixa, this))
{
    setWindowTitle(QStringLiteral("Vorn - Lançamento de Livro Caixa"));
    auto *layout = new QVBoxLayout(this);
    auto *ano = new QLabel(exercicio, this);
    ano->setObjectName(QStringLiteral("LbelExercicio"));
    layout->addWidget(ano, 0, Qt::AlignRight);

    const auto grupoCodigo = [this, layout](const QString &titulo, const QString &campo, const QString &rotulo,
                                            platform::ui::DbLineEdit *&edit, QLabel *&label, auto pesquisa) {
        auto *g = new QGroupBox(titulo, this);
        auto *h = new QHBoxLayout(g);
        edit = new platform::ui::DbLineEdit(g);
        edit->bind(m_fonte, campo);
        edit->setMaxLength(4);
        edit->setMaximumWidth(70);
        auto *busca = new QToolButton(g);
        busca->setText(QStringLiteral("..."));
        busca->setFocusPolicy(Qt::NoFocus);
        label = new QLabel(rotulo, g);
        h->addWidget(edit);
        h->addWidget(busca);
        h->addWidget(label, 1);
        connect(busca, &QToolButton::clicked, this, pesquisa);
        layout->addWidget(g);
        return g;
    };
    const auto pesquisarHistorico = [this] {
        if (!m_servicos.pesquisarHistorico)
            return;
        if (auto cod = m_servicos.pesquisarHistorico(this); cod && emEdicao()) {
            m_caixa.field(c::Diario_Conta_Creditada).setAsString(*cod);
            SaiHistorico();
        }
    };
    const auto pesquisarConta = [this] {
        if (!m_servicos.pesquisarConta)
            return;
        if (auto cod = m_servicos.pesquisarConta(this); cod && emEdicao()) {
            m_caixa.field(c::Diario_Conta_Debitada).setAsString(*cod);
            SaiConta();
            RegraTipo(false);
        }
    };
    m_grupoHistorico = grupoCodigo(QStringLiteral(" Código do &Histórico "), c::Diario_Conta_Creditada,
                                   QStringLiteral("Descrição do Histórico"), m_historico, m_lblHistorico,
                                   pesquisarHistorico);
    m_grupoConta = grupoCodigo(QStringLiteral(" Código da Cont&a "), c::Diario_Conta_Debitada,
                               QStringLiteral("Descrição da Conta"), m_conta, m_lblConta, pesquisarConta);
    m_pesquisarHistorico = pesquisarHistorico;
    m_pesquisarConta = pesquisarConta;

    auto *dados = new QGridLayout;
    dados->addWidget(new QLabel(QStringLiteral("Data"), this), 0, 0);
    m_data = new platform::ui::DbDateEdit(this);
    m_data->bind(m_fonte, c::Data);
    m_data->setTypingAid(comum::BarraDaDataNoCampo);
    dados->addWidget(m_data, 1, 0);
    dados->addWidget(new QLabel(QStringLiteral("Complemento de Histórico (máximo 65 caracteres)"), this), 0, 1);
    m_complemento = new platform::ui::DbLineEdit(this);
    m_complemento->bind(m_fonte, c::Descricao);
    m_complemento->setMaxLength(65);
    dados->addWidget(m_complemento, 1, 1);
    layout->addLayout(dados);

    auto *linha = new QHBoxLayout;
    m_grupoTipo = new QGroupBox(QStringLiteral(" Tipo "), this);
    auto *tipo = new QVBoxLayout(m_grupoTipo);
    m_rbEntrada = new QRadioButton(QStringLiteral("&Entrada"), m_grupoTipo);
    m_rbSaida = new QRadioButton(QStringLiteral("&Saída"), m_grupoTipo);
    tipo->addWidget(m_rbEntrada);
    tipo->addWidget(m_rbSaida);
    linha->addWidget(m_grupoTipo);
    auto *valor = new QGroupBox(QStringLiteral(" Valor "), this);
    auto *gv = new QGridLayout(valor);
    gv->addWidget(new QLabel(QStringLiteral("Entrada-R$"), valor), 0, 0);
    gv->addWidget(new QLabel(QStringLiteral("Saída-R$"), valor), 0, 1);
    m_entrada = new platform::ui::DbCurrencyEdit(valor);
    m_entrada->bind(m_fonte, c::Entrada);
    m_saida = new platform::ui::DbCurrencyEdit(valor);
    m_saida->bind(m_fonte, c::Saida);
    gv->addWidget(m_entrada, 1, 0);
    gv->addWidget(m_saida, 1, 1);
    linha->addWidget(valor, 1);
    layout->addLayout(linha);

    auto *botoes = new QHBoxLayout;
    m_lancamento = new QPushButton(QStringLiteral("&Lançamento"), this);
    m_ok = new QPushButton(QStringLiteral("&OK"), this);
    m_fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    botoes->addStretch();
    for (QPushButton *b : {m_lancamento, m_ok, m_fechar}) {
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    layout->addLayout(botoes);
    connect(m_lancamento, &QPushButton::clicked, this, &TLancaCaixa::LancamentoClick);
    connect(m_ok, &QPushButton::clicked, this, &TLancaCaixa::OkClick);
    connect(m_fechar, &QPushButton::clicked, this, &TLancaCaixa::reject);
    // Esc é o "&Fechar": descarta a linha. O fechamento da janela (Alt+F4, o botão da
    // barra de título) grava como o "&OK": confere os campos e fica aberta com a linha
    // pendente quando falta algo.
    m_fonte->setEntryWindow(this);
    m_fonte->setLeaveRules(platform::ui::LeaveRule::Ask, platform::ui::LeaveRule::Post, platform::ui::LeaveRule::Cancel);
    m_fonte->setWindowLeave([this]() -> platform::Status {
        return gravar() ? platform::Status{} : platform::ui::silentAbort();
    });
    // Escolher o tipo (clique, Alt+letra, setas) libera o seu valor; o foco vai para
    // ele quando o grupo " Tipo " é deixado pelo Tab.
    const auto escolherTipo = [this](const QString &t) {
        if (emEdicao() && texto(c::Entrada_Saida) != t)
            m_caixa.field(c::Entrada_Saida).setAsString(t);
        RegraTipo(false);
    };
    connect(m_rbEntrada, &QRadioButton::clicked, this, [escolherTipo] { escolherTipo(QStringLiteral("E")); });
    connect(m_rbSaida, &QRadioButton::clicked, this, [escolherTipo] { escolherTipo(QStringLiteral("S")); });

    const auto acao = [this](const QString &titulo, const QKeySequence &tecla, auto alvo) {
        // O menu mostra a tecla; quem a atende é o atalho da janela. Alt+H e Alt+A são
        // também as letras dos grupos dos códigos: o atalho ou o grupo, quem a tecla
        // alcançar, abre a pesquisa.
        auto *a = new QAction(titulo + u'\t' + tecla.toString(QKeySequence::NativeText), this);
        connect(a, &QAction::triggered, this, alvo);
        addAction(a);
        auto *atalho = new QShortcut(tecla, this);
        atalho->setContext(Qt::WindowShortcut);
        connect(atalho, &QShortcut::activated, this, alvo);
        connect(atalho, &QShortcut::activatedAmbiguously, this, alvo);
    };
    acao(QStringLiteral("Alterar &Histórico"), QKeySequence(Qt::ALT | Qt::Key_H), pesquisarHistorico);
    acao(QStringLiteral("Alterar Cont&a"), QKeySequence(Qt::ALT | Qt::Key_A), pesquisarConta);
    acao(QStringLiteral("Pesquisa no campo atual"), QKeySequence(Qt::Key_F2), [this, pesquisarHistorico, pesquisarConta] {
        if (m_historico->hasFocus())
            pesquisarHistorico();
        else if (m_conta->hasFocus())
            pesquisarConta();
    });
    setContextMenuPolicy(Qt::ActionsContextMenu);
    for (QWidget *w : {static_cast<QWidget *>(m_historico), static_cast<QWidget *>(m_conta),
                       static_cast<QWidget *>(m_data), static_cast<QWidget *>(m_entrada),
                       static_cast<QWidget *>(m_saida), static_cast<QWidget *>(m_grupoTipo),
                       static_cast<QWidget *>(m_rbEntrada), static_cast<QWidget *>(m_rbSaida),
                       static_cast<QWidget *>(m_grupoHistorico), static_cast<QWidget *>(m_grupoConta)})
        w->installEventFilter(this);
}

bool TLancaCaixa::emEdicao() const { return m_caixa.isEditing(); }

QString TLancaCaixa::texto(const char16_t *campo) const
{
    return m_caixa.field(QString::fromUtf16(campo)).asString();
}

void TLancaCaixa::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    if (emEdicao() && !texto(c::Diario_Conta_Creditada).isEmpty()) {
        SaiHistorico();
    } else {
        m_lblHistorico->setText(QStringLiteral("Descrição do histórico"));
        m_lblConta->setText(QStringLiteral("Descrição da Conta"));
        RegraTipo(false);
        // Numa linha nova, os dois valores ficam cinza até o histórico, a conta ou o
        // grupo " Tipo " darem o tipo.
        if (m_caixa.state() == platform::db::DatasetState::Insert) {
            TravarValor(m_entrada, true);
            TravarValor(m_saida, true);
        }
    }
    // O que a linha nova traz ao abrir é o seu padrão: só o que for digitado depois conta.
    m_caixa.markNewRowDefaults();
    m_historico->setFocus();
}

void TLancaCaixa::SaiHistorico()
{
    if (!emEdicao())
        return;
    // O filtro roda antes de o controle gravar o que foi digitado: vale o texto dele.
    QString cod = m_historico->text().trimmed();
    if (cod.isEmpty())
        cod = QStringLiteral("0000");
    if (texto(c::Diario_Conta_Creditada) != cod)
        m_caixa.field(c::Diario_Conta_Creditada).setAsString(cod);
    const QVariant descricao = m_historicos.lookup(c::CodHist, {cod}, c::Descricao_SemAcento);
    if (!descricao.isValid()) {
        m_lblHistorico->setText(QStringLiteral("Histórico não encontrado"));
        RegraTipo(false);
        return;
    }
    m_lblHistorico->setText(descricao.toString());
    m_caixa.field(c::Diario_Conta_Debitada)
        .setAsString(m_historicos.lookup(c::CodHist, {cod}, c::CodConta).toString());
    SaiConta();
    RegraTipo(false);
}

void TLancaCaixa::SaiConta()
{
    if (!emEdicao())
        return;
    const QString cod = m_conta->text().trimmed();
    if (texto(c::Diario_Conta_Debitada) != cod)
        m_caixa.field(c::Diario_Conta_Debitada).setAsString(cod);
    m_caixa.field(c::Entrada_Saida).setAsString(QStringLiteral("E"));
    const QVariant descricao = m_contas.lookup(c::CodConta, {cod}, c::Descricao_SemAcento);
    if (!descricao.isValid()) {
        m_lblConta->setText(QStringLiteral("Conta não encontrada"));
        return;
    }
    m_lblConta->setText(descricao.toString());
    m_caixa.field(c::Entrada_Saida)
        .setAsString(m_contas.lookup(c::CodConta, {cod}, c::EntradaSaida).toString().left(1));
}

void TLancaCaixa::TravarValor(platform::ui::DbCurrencyEdit *valor, bool travado)
{
    valor->setReadOnly(travado);
    valor->setEnabled(!travado);
    valor->setFocusPolicy(travado ? Qt::NoFocus : Qt::StrongFocus);
    valor->setStyleSheet(travado ? QStringLiteral("background-color: #c0c0c0;") : QString());
}

void TLancaCaixa::RegraTipo(bool moverFoco)
{
    const bool entrada = texto(c::Entrada_Saida) != QStringLiteral("S");
    m_rbEntrada->setChecked(entrada);
    m_rbSaida->setChecked(!entrada);
    if (!emEdicao())
        return;
    const bool nova = m_caixa.state() == platform::db::DatasetState::Insert;
    platform::ui::DbCurrencyEdit *liberado = entrada ? m_entrada : m_saida;
    TravarValor(liberado, false);
    TravarValor(entrada ? m_saida : m_entrada, true);
    if (nova)
        m_caixa.field(entrada ? c::Saida : c::Entrada).setAsCurrency({});
    if (moverFoco) {
        // Como ao entrar com Tab: o que se digita substitui o valor mostrado.
        liberado->setFocus(Qt::TabFocusReason);
        liberado->selectAll();
    }
}

bool TLancaCaixa::SaiData()
{
    // O texto como a máscara "DD/MM/AAAA" o mostraria: oito algarismos ganham as
    // barras; em branco, só as barras.
    QString digitado = m_data->text().trimmed();
    QString algarismos = digitado;
    algarismos.remove(QRegularExpression(QStringLiteral("[^0-9]")));
    if (algarismos.size() == 8)
        digitado = algarismos.left(2) + u'/' + algarismos.mid(2, 2) + u'/' + algarismos.mid(4);
    // Em branco, o ano também não é o do exercício: a mesma informação.
    const std::optional<QString> recusa = caixa::RecusaDataCaixa(digitado.leftJustified(10, u' '), m_exercicio);
    if (recusa) {
        platform::ui::showInformation(this, *recusa);
        m_data->setFocus();
        return false;
    }
    return true;
}

bool TLancaCaixa::ValidacaoCampos()
{
    // Um atalho não tira o foco do campo: o que está digitado nele vai para a linha.
    // Um valor recusado fica digitado e a mensagem é a do campo.
    if (emEdicao())
        if (platform::Status s = m_fonte->updateRecord(); !s) {
            if (!platform::ui::isSilentAbort(s))
                platform::ui::showError(this, s.error());
            return false;
        }
    // A data de outro exercício não se grava, seja qual for o caminho até aqui (o clique
    // num botão depois da mensagem do campo não a confere de novo ao sair).
    if (!m_caixa.field(c::Data).isNull()) {
        const QString data = m_caixa.field(c::Data).asDate().toString(QStringLiteral("dd/MM/yyyy"));
        if (const std::optional<QString> fora = caixa::RecusaDataCaixa(data, m_exercicio)) {
            platform::ui::showInformation(this, *fora);
            m_data->setFocus();
            return false;
        }
    }
    const auto recusa = caixa::RecusaLancamentoCaixa(m_caixa.field(c::Data).isNull(), texto(c::Entrada_Saida),
                                                     m_caixa.field(c::Entrada).isNull(),
                                                     m_caixa.field(c::Saida).isNull());
    if (recusa)
        platform::ui::showPlain(this, *recusa);
    return !recusa;
}

bool TLancaCaixa::gravar()
{
    if (!emEdicao())
        return true;
    if (!ValidacaoCampos())
        return false;
    if (platform::Status s = m_caixa.post(); !s) {
        platform::ui::showError(this, s.error());
        return false;
    }
    return true;
}

void TLancaCaixa::LancamentoClick()
{
    if (!emEdicao() || !ValidacaoCampos())
        return;
    const QString data = m_caixa.field(c::Data).asDate().toString(QStringLiteral("dd/MM/yyyy"));
    const QString historico = texto(c::Diario_Conta_Creditada);
    if (!gravar())
        return;
    DataGuardada() = data;
    HistoricoGuardado() = historico;
    m_lblConta->setText(QStringLiteral("Descrição da Conta"));
    m_lblHistorico->setText(QStringLiteral("Descrição do Histórico"));
    if (platform::Status s = m_caixa.append(); !s) {
        platform::ui::showError(this, s.error());
        return;
    }
    m_caixa.field(c::Diario_Conta_Creditada).setAsString(historico);
    // O histórico guardado é o padrão da linha seguinte, não digitação.
    m_caixa.markNewRowDefaults();
    m_historico->setFocus();
}

void TLancaCaixa::OkClick()
{
    if (gravar())
        accept();
}

void TLancaCaixa::reject()
{
    // "&Fechar" (Esc) abandona a linha: a data que perde o foco ao fechar não é conferida.
    m_fechando = true;
    if (emEdicao())
        (void)m_caixa.cancel();
    QDialog::reject();
    m_fechando = false;
}

bool TLancaCaixa::clicandoFechar() const
{
    // O clique em "&Fechar" tira o foco da data antes de fechar. Só o botão apertado
    // agora dispensa a conferência: o cursor que ficou parado sobre ele, de uma abertura
    // anterior no mesmo lugar da tela, não.
    return m_fechar->underMouse() && (QGuiApplication::mouseButtons() & Qt::LeftButton);
}

bool TLancaCaixa::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == m_grupoHistorico || objeto == m_grupoConta) {
        const auto tipo = evento->type();
        if (tipo == QEvent::MouseButtonPress || tipo == QEvent::MouseButtonDblClick || tipo == QEvent::Shortcut) {
            const std::function<void()> &pesquisa =
                objeto == m_grupoHistorico ? m_pesquisarHistorico : m_pesquisarConta;
            // A pesquisa abre depois do evento: o clique duplo não a abre duas vezes.
            if (tipo != QEvent::MouseButtonDblClick)
                QMetaObject::invokeMethod(this, pesquisa, Qt::QueuedConnection);
            return true;
        }
    }
    if (evento->type() == QEvent::FocusOut && isVisible()) {
        if (objeto == m_historico)
            SaiHistorico();
        else if (objeto == m_conta) {
            SaiConta();
            RegraTipo(false);
        } else if (objeto == m_data && !m_fechando && !clicandoFechar() && !SaiData())
            // A data fica com o foco e com o que foi digitado: o campo não a confere
            // de novo (uma meia data daria uma segunda mensagem).
            return true;
    }
    if (evento->type() == QEvent::FocusIn && objeto == m_data && emEdicao()
        && m_caixa.state() == platform::db::DatasetState::Insert && m_caixa.field(c::Data).isNull()
        && !DataGuardada().isEmpty()) {
        m_caixa.field(c::Data).setAsDate(QDate::fromString(DataGuardada(), QStringLiteral("dd/MM/yyyy")));
        QMetaObject::invokeMethod(this, [this] { m_data->setSelection(0, 2); }, Qt::QueuedConnection);
    }
    if (evento->type() == QEvent::KeyPress && (objeto == m_rbEntrada || objeto == m_rbSaida) && emEdicao()) {
        // Deixar o grupo " Tipo " pelo Tab aplica o tipo e leva ao seu valor.
        auto *tecla = static_cast<QKeyEvent *>(evento);
        const auto outras = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
        if (tecla->key() == Qt::Key_Tab && !(tecla->modifiers() & outras)) {
            RegraTipo(true);
            return true;
        }
    }
    if (evento->type() == QEvent::KeyPress && (objeto == m_entrada || objeto == m_saida)) {
        auto *tecla = static_cast<QKeyEvent *>(evento);
        if (tecla->text() == QStringLiteral(".")) {
            auto *edit = static_cast<platform::ui::DbCurrencyEdit *>(objeto);
            edit->end(false);
            edit->insert(QStringLiteral(","));
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

} // namespace fiscal::janelas
