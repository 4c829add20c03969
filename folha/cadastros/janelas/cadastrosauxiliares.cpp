// Os registros pequenos da folha.
#include "folha/cadastros/janelas/cadastrosauxiliares.h"

#include "common/interacao/janelas/interacaojanelas.h"
#include "common/tabelas/camposfolha.h"
#include "folha/cadastros/janelas/listacodigo.h"
#include "folha/cadastros/janelas/perguntaaofechar.h"
#include "folha/cadastros/regrasempresafolha.h"
#include "platform/errors/logfailure.h"
#include "platform/ui/command.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/fieldcontrols.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/navigator.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace folha::janelas {

namespace {

namespace cf = folha::campos;
using platform::db::Dataset;
using platform::db::DatasetState;

bool aberturaComLinhas(const Dataset &d) { return d.isActive() && !d.isEmpty(); }

// A atividade procurada em maiúsculas só nas letras de a a z: as acentuadas ficam como
// foram digitadas ("técnico" procura "TéCNICO"), como a pesquisa sempre fez.
QString maiusculasAZ(QString texto)
{
    for (QChar &c : texto)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - (u'a' - u'A'));
    return texto;
}

// Um formulário de campos ligados: rótulo e campo.
QFormLayout *formulario(QWidget *dono, platform::ui::DataSource *fonte,
                        const QList<std::pair<QString, QString>> &campos, QHash<QString, QWidget *> *controles = nullptr)
{
    auto *form = new QFormLayout;
    for (const auto &[rotulo, campo] : campos) {
        auto *e = new platform::ui::DbLineEdit(dono);
        e->bind(fonte, campo);
        e->setObjectName(campo);
        form->addRow(rotulo, e);
        if (controles)
            controles->insert(campo, e);
    }
    return form;
}

} // namespace

// ---------------------------------------------------------------- sindicatos

TFrmCadSindicatos::TFrmCadSindicatos(QWidget *parent, platform::db::Session &sessao, const QString &pastaDados,
                                     Dataset &cadSind)
    : QDialog(parent), m_consulta(&sessao), m_cadSind(cadSind)
{
    setWindowTitle(QStringLiteral("Seleção/Cadastro de Sindicatos"));
    m_consulta.setDatabaseName(pastaDados);
    if (platform::Status s = cadastros::TodosSindicatos(m_consulta); !s)
        platform::logFailure(s, u"Sindicatos: consulta inicial");
    auto *layout = new QVBoxLayout(this);
    m_paginas = new QTabWidget(this);
    layout->addWidget(m_paginas, 1);

    auto *consulta = new QWidget(m_paginas);
    auto *lc = new QVBoxLayout(consulta);
    auto *linha = new QHBoxLayout;
    linha->addWidget(new QLabel(QStringLiteral("Nome a pesquisar"), consulta));
    m_nome = new QLineEdit(consulta);
    m_nome->setObjectName(QStringLiteral("EdtNome"));
    linha->addWidget(m_nome, 1);
    m_pesquisar = new QPushButton(QStringLiteral("&Pesquisar"), consulta);
    m_pesquisar->setAutoDefault(false);
    linha->addWidget(m_pesquisar);
    lc->addLayout(linha);
    m_fonteConsulta = new platform::ui::DataSource(&m_consulta, this);
    m_grade = new platform::ui::DbGrid(consulta);
    m_grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grade->setDataSource(m_fonteConsulta, {{cf::Cnpj, QStringLiteral("CNPJ")},
                                             {cf::Nome, {}},
                                             {cf::AtividadesAbrangidas, QStringLiteral("Atividades Abrangidas")},
                                             {cf::Cidade, {}},
                                             {cf::Estado, {}},
                                             {cf::PatronalOuEmpregaticio, QStringLiteral("Patronal/Empreg.")}});
    lc->addWidget(m_grade, 1);
    m_paginas->addTab(consulta, QStringLiteral("Consulta/&Seleção"));

    auto *cadastro = new QWidget(m_paginas);
    auto *lcad = new QVBoxLayout(cadastro);
    m_fonteCadastro = new platform::ui::DataSource(&m_cadSind, this);
    // Esc e o fechamento com algo por gravar perguntam "Deseja salvar estes dados?".
    m_fonteCadastro->setLeaveRules(platform::ui::LeaveRule::Ask, platform::ui::LeaveRule::AskSave);
    auto *nav = new platform::ui::Navigator(cadastro);
    nav->setDataSource(m_fonteCadastro);
    lcad->addWidget(nav);
    QHash<QString, QWidget *> controles;
    lcad->addLayout(formulario(cadastro, m_fonteCadastro,
                               {{QStringLiteral("Cnpj (sem pontos)"), cf::Cnpj},
                                {QStringLiteral("Nome"), cf::Nome},
                                {QStringLiteral("Endereço"), cf::Endereco_SemAcento},
                                {QStringLiteral("Número"), cf::Numero_SemAcento},
                                {QStringLiteral("Complemento"), cf::Complemento},
                                {QStringLiteral("Bairro"), cf::Bairro},
                                {QStringLiteral("Cidade"), cf::Cidade},
                                {QStringLiteral("Estado"), cf::Estado},
                                {QStringLiteral("Cep"), cf::Cep},
                                {QStringLiteral("Cód. Entidade Sindical"), cf::CodigoEntidadeSindical},
                                {QStringLiteral("Atividades abrangidas"), cf::AtividadesAbrangidas}},
                               &controles));
    auto *tipo = new platform::ui::DbRadioGroup(
        QStringLiteral(" Tipo de Sindicato "),
        {{QStringLiteral("Patronal"), QStringLiteral("P")}, {QStringLiteral("Empregatício"), QStringLiteral("E")}}, cadastro);
    tipo->setObjectName(QStringLiteral("RadioGroupTipoSindicato"));
    tipo->bind(m_fonteCadastro, cf::PatronalOuEmpregaticio);
    lcad->addWidget(tipo);
    lcad->addStretch();
    m_paginas->addTab(cadastro, QStringLiteral("Ca&dastro"));
    QWidget *cnpj = controles.value(cf::Cnpj);

    connect(m_paginas, &QTabWidget::currentChanged, this, [this, cnpj](int p) {
        if (p == 0) {
            // Mostrar a consulta a relê com o comando atual.
            m_consulta.close();
            platform::logFailure(m_consulta.open(), u"Sindicatos: releitura da consulta");
            return;
        }
        if (aberturaComLinhas(m_consulta)) {
            const QString atual = m_consulta.field(cf::Cnpj).asString();
            if (const auto achou = m_cadSind.locate(cf::Cnpj, {atual}); !achou)
                platform::logFailure(platform::Status(achou.error()), u"Sindicatos: posição no cadastro");
        }
        if (cnpj)
            cnpj->setFocus();
    });
    connect(m_pesquisar, &QPushButton::clicked, this, [this] { platform::ui::runCommand(this, [this] { return Pesquisar(); }); });

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    m_ok = new QPushButton(QStringLiteral("&OK"), this);
    m_cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    for (QPushButton *b : {m_ok, m_cancelar}) {
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    layout->addLayout(botoes);
    connect(m_ok, &QPushButton::clicked, this, [this] {
        m_escolhido.clear();
        if (aberturaComLinhas(m_consulta))
            m_escolhido = m_consulta.field(cf::Cnpj).asString();
        accept();
    });
    connect(m_cancelar, &QPushButton::clicked, this, [this] {
        m_escolhido.clear();
        reject();
    });
    resize(760, 480);
}

void TFrmCadSindicatos::reject()
{
    platform::logFailure(m_fonteCadastro->updateRecord(), u"Sindicatos: leitura dos controles ao fechar");
    switch (PerguntarAoFechar(this, {&m_cadSind})) {
    case RespostaAoFechar::Ficar:
        return;
    case RespostaAoFechar::Gravar:
        if (platform::Status s = m_cadSind.post(); !s) {
            platform::ui::showError(this, s.error());
            return;
        }
        break;
    case RespostaAoFechar::Descartar:
        platform::logFailure(m_cadSind.cancel(), u"Sindicatos: cancelamento");
        break;
    case RespostaAoFechar::NadaPendente:
        if (m_cadSind.isEditing())
            platform::logFailure(m_cadSind.cancel(), u"Sindicatos: cancelamento");
        break;
    }
    QDialog::reject();
}

TFrmCadSindicatos::~TFrmCadSindicatos()
{
    // A grade e a fonte da consulta saem antes da consulta, que é membro.
    delete m_grade;
    delete m_fonteConsulta;
    m_consulta.close();
}

platform::Status TFrmCadSindicatos::Pesquisar()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const platform::Status s = cadastros::PesquisarSindicatos(m_consulta, m_nome->text());
    QApplication::restoreOverrideCursor();
    return s;
}

// ---------------------------------------------------------------- CBO

TPesquisaCBO::TPesquisaCBO(QWidget *parent, platform::db::Session &sessao, const QString &pastaDados,
                           std::function<Dataset *()> destino)
    : QDialog(parent), m_consulta(&sessao), m_destino(std::move(destino))
{
    setWindowTitle(QStringLiteral("Pesquisa de CBO"));
    m_consulta.setDatabaseName(pastaDados);
    auto *layout = new QVBoxLayout(this);
    auto *linha = new QHBoxLayout;
    linha->addWidget(new QLabel(QStringLiteral("Atividade"), this));
    m_atividade = new QLineEdit(this);
    m_atividade->setObjectName(QStringLiteral("EdtAtividade"));
    linha->addWidget(m_atividade, 1);
    m_pesquisar = new QPushButton(QStringLiteral("&Pesquisar"), this);
    m_pesquisar->setAutoDefault(false);
    linha->addWidget(m_pesquisar);
    layout->addLayout(linha);
    m_fonte = new platform::ui::DataSource(&m_consulta, this);
    m_grade = new platform::ui::DbGrid(this);
    m_grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grade->setDataSource(m_fonte, {{cf::CoCbo, QStringLiteral(" ")}, {cf::NoCbo, QStringLiteral(" ")}});
    layout->addWidget(m_grade, 1);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    m_fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    m_fechar->setAutoDefault(false);
    botoes->addWidget(m_fechar);
    layout->addLayout(botoes);

    connect(m_pesquisar, &QPushButton::clicked, this, [this] { platform::ui::runCommand(this, [this] { return Pesquisar(); }); });
    connect(m_atividade, &QLineEdit::returnPressed, this,
            [this] { platform::ui::runCommand(this, [this] { return Pesquisar(); }); });
    connect(m_fechar, &QPushButton::clicked, this, [this] { accept(); });
    connect(m_grade, &QAbstractItemView::doubleClicked, this, [this] {
        if (aberturaComLinhas(m_consulta))
            accept();
    });
    auto *fecharTela = new QAction(QStringLiteral("Fechar Tela"), this);
    fecharTela->setShortcut(Qt::Key_Escape);
    addAction(fecharTela);
    connect(fecharTela, &QAction::triggered, this, [this] { accept(); });
    resize(620, 420);
}

TPesquisaCBO::~TPesquisaCBO()
{
    delete m_grade;
    delete m_fonte;
    m_consulta.close();
}

platform::Status TPesquisaCBO::Pesquisar()
{
    if (m_atividade->text().isEmpty()) {
        platform::ui::showInformation(this, cadastros::MensagemInformeAtividade());
        return {};
    }
    m_atividade->setText(maiusculasAZ(m_atividade->text()));
    const platform::Status s = cadastros::PesquisarCBO(m_consulta, m_atividade->text());
    m_atividade->setFocus();
    return s;
}

void TPesquisaCBO::done(int resultado)
{
    if (!m_fechada) {
        m_fechada = true;
        Dataset *destino = m_destino ? m_destino() : nullptr;
        if (destino && aberturaComLinhas(m_consulta)
            && (destino->state() == DatasetState::Edit || destino->state() == DatasetState::Insert))
            destino->field(cf::NovoCBO).setAsString(m_consulta.field(cf::CoCbo).asString());
        m_consulta.close();
    }
    QDialog::done(resultado);
}

// ---------------------------------------------------------------- contabilista

TForm3::TForm3(QWidget *parent, Dataset &contador) : QDialog(parent), m_contador(contador)
{
    setWindowTitle(QStringLiteral("Vorn"));
    m_fonte = new platform::ui::DataSource(&m_contador, this);
    // O Esc é o "&Cancelar": desfaz o que se digitou e fecha, sem pergunta. O botão de
    // fechar da janela, com algo por gravar, pergunta "Deseja salvar estes dados?".
    m_fonte->setLeaveRules(platform::ui::LeaveRule::Ask, platform::ui::LeaveRule::AskSave,
                           platform::ui::LeaveRule::Cancel);
    auto *layout = new QVBoxLayout(this);
    auto *titulo = new QLabel(QStringLiteral("Contabilista"), this);
    QFont f = titulo->font();
    f.setBold(true);
    titulo->setFont(f);
    layout->addWidget(titulo);
    auto *gerais = new QGroupBox(QStringLiteral(" Dados Gerais (Inclusive para Sefip) "), this);
    auto *lg = new QVBoxLayout(gerais);
    lg->addLayout(formulario(gerais, m_fonte,
                             {{QStringLiteral("Nome/Razão Social - Responsável"), cf::Razao_Social},
                              {QStringLiteral("Especificação / Ramo de atividade"), cf::Especificacao},
                              {QStringLiteral("Endereço"), cf::Endereco},
                              {QStringLiteral("Número"), cf::Numero},
                              {QStringLiteral("Complemento"), cf::Complemento},
                              {QStringLiteral("Bairro"), cf::Bairro},
                              {QStringLiteral("Cidade"), cf::Cidade},
                              {QStringLiteral("Cep"), cf::Cep},
                              {QStringLiteral("UF"), cf::Estado},
                              {QStringLiteral("Cnpj/Cei/Cpf (s/ponto)"), cf::CGC_CEI},
                              {QStringLiteral("Telefone"), cf::Telefone},
                              {QStringLiteral("Fax"), cf::Fax}}));
    lg->addWidget(new QLabel(QStringLiteral("Exemplo de telefone: 011 3333-4444"), gerais));
    // O tipo de inscrição: a lista mostra "1 - Cnpj"...; o campo guarda só o código.
    auto *tipo = new ComboCodigo(gerais);
    tipo->addItems(ItensTipoInscricao());
    tipo->setObjectName(cf::TipodeInscricaoResp);
    tipo->bind(m_fonte, cf::TipodeInscricaoResp);
    auto *lt = new QFormLayout;
    lt->addRow(QStringLiteral("Tipo Inscr."), tipo);
    lg->addLayout(lt);
    layout->addWidget(gerais);
    auto *contabilista = new QGroupBox(QStringLiteral(" Dados do Contabilista "), this);
    auto *lcon = new QVBoxLayout(contabilista);
    lcon->addLayout(formulario(contabilista, m_fonte,
                               {{QStringLiteral("Nome"), cf::Nome_do_Contabilista},
                                {QStringLiteral("Endereço residencial"), cf::Endereco_residencial},
                                {QStringLiteral("Bairro"), cf::Bairro_2},
                                {QStringLiteral("Cidade"), cf::Cidade_2},
                                {QStringLiteral("UF"), cf::Estado_2},
                                {QStringLiteral("Cpf"), cf::CPF},
                                {QStringLiteral("Identidade (RG)"), cf::RG},
                                {QStringLiteral("Crc"), cf::CRC}}));
    layout->addWidget(contabilista);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    m_ok = new QPushButton(QStringLiteral("&OK"), this);
    auto *cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    for (QPushButton *b : {m_ok, cancelar}) {
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    layout->addLayout(botoes);
    connect(m_ok, &QPushButton::clicked, this, [this] { platform::ui::runCommand(this, [this] { return confirmar(); }); });
    connect(cancelar, &QPushButton::clicked, this, [this] { reject(); });
}

void TForm3::reject()
{
    // "&Cancelar" e o Esc desfazem o que está por gravar e fecham. O botão de fechar
    // chega aqui depois da pergunta da saída da linha, com nada mais por gravar.
    if (m_contador.isEditing())
        platform::logFailure(m_contador.cancel(), u"Escritório: cancelamento");
    QDialog::reject();
}

QWidget *TForm3::controle(const QString &campo) const
{
    return findChild<QWidget *>(campo);
}

platform::Status TForm3::confirmar()
{
    if (platform::Status s = m_fonte->updateRecord(); !s)
        return s;
    if (m_contador.state() == DatasetState::Edit || m_contador.state() == DatasetState::Insert)
        if (platform::Status s = m_contador.post(); !s)
            return s;
    accept();
    return {};
}

// ---------------------------------------------------------------- calendário

void AdicionarCalculadoraECalendario(QWidget *janela, QMenu *arquivo)
{
    // A conversa da calculadora (a área de transferência) vive com a janela.
    auto *ui = new common::InteracaoJanelas(janela);
    QObject::connect(janela, &QObject::destroyed, [ui] { delete ui; });
    arquivo->addSeparator();
    common::AdicionarCalculadora(janela, arquivo, ui)->setText(QStringLiteral("&Calculadora"));
    QAction *calendario = arquivo->addAction(QStringLiteral("Calendário"), janela, [janela] {
        TCalendario dialogo(janela);
        dialogo.exec();
    });
    calendario->setObjectName(QStringLiteral("Calendrio1"));
    calendario->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F9));
    janela->addAction(calendario);
}

TCalendario::TCalendario(QWidget *parent, QDate hoje)
    : QDialog(parent), m_mesInicial(hoje.month()), m_anoInicial(hoje.year())
{
    setWindowTitle(QStringLiteral("Calendário"));
    auto *layout = new QVBoxLayout(this);
    auto *linha = new QHBoxLayout;
    m_mes = new QSpinBox(this);
    m_mes->setRange(1, 12);
    m_ano = new QSpinBox(this);
    m_ano->setRange(1600, 2100);
    // O mês e o ano mudam pelas setas e pelos botões; nada se digita neles.
    for (QSpinBox *s : {m_mes, m_ano}) {
        s->setKeyboardTracking(false);
        if (auto *texto = s->findChild<QLineEdit *>())
            texto->setReadOnly(true);
    }
    m_mes->setValue(m_mesInicial);
    m_ano->setValue(m_anoInicial);
    m_hoje = new QPushButton(QStringLiteral("&Hoje"), this);
    m_hoje->setAutoDefault(false);
    linha->addWidget(new QLabel(QStringLiteral("Mês"), this));
    linha->addWidget(m_mes);
    linha->addWidget(new QLabel(QStringLiteral("Ano"), this));
    linha->addWidget(m_ano);
    linha->addStretch();
    linha->addWidget(m_hoje);
    layout->addLayout(linha);
    m_calendario = new QCalendarWidget(this);
    m_calendario->setFirstDayOfWeek(Qt::Sunday);
    m_calendario->setSelectedDate(hoje);
    m_calendario->setCurrentPage(m_anoInicial, m_mesInicial);
    layout->addWidget(m_calendario, 1);
    connect(m_mes, &QSpinBox::valueChanged, this, [this](int m) { m_calendario->setCurrentPage(m_ano->value(), m); });
    connect(m_ano, &QSpinBox::valueChanged, this, [this](int a) { m_calendario->setCurrentPage(a, m_mes->value()); });
    connect(m_hoje, &QPushButton::clicked, this, [this] {
        m_mes->setValue(m_mesInicial);
        m_ano->setValue(m_anoInicial);
        m_calendario->setCurrentPage(m_anoInicial, m_mesInicial);
    });
    auto *fecharTela = new QAction(QStringLiteral("Fechar Tela"), this);
    fecharTela->setShortcut(Qt::Key_Escape);
    addAction(fecharTela);
    connect(fecharTela, &QAction::triggered, this, [this] { reject(); });
}

} // namespace folha::janelas
