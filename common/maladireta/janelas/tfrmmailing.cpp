#include "common/maladireta/janelas/tfrmmailing.h"

#include "common/interacao/janelas/dialogoabertura.h"
#include "common/regras/pastagravacao.h"
#include "common/email/contaemail.h"
#include "common/janelas/emaillog.h"
#include "common/regras/facilitadigitacao.h"
#include "common/tabelas/camposfolha.h"
#include "platform/db/field.h"
#include "platform/db/table.h"
#include "platform/errors/logfailure.h"
#include "platform/settings/paths.h"
#include "platform/settings/registry.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/fieldcontrols.h"
#include "platform/ui/inputbox.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/navigator.h"
#include "platform/ui/servicehooks.h"

#include <QApplication>
#include <QCheckBox>
#include <QEventLoop>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace comum::janelas {

using namespace Qt::StringLiterals;
namespace cf = folha::campos;

namespace {

QWidget *paginaDeGrade(platform::db::Table &tabela, QObject *dono)
{
    auto *pagina = new QWidget;
    auto *l = new QVBoxLayout(pagina);
    auto *fonte = new platform::ui::DataSource(&tabela, dono);
    auto *grade = new platform::ui::DbGrid(pagina);
    // O nome do grupo se digita na grade, a partir da sua primeira coluna; o código é
    // o contador da tabela.
    grade->setReadOnly(false);
    platform::ui::DatasetModel::Column codigo{QString(cf::ID), QString()};
    codigo.readOnly = true;
    grade->setDataSource(fonte, {platform::ui::DatasetModel::Column(QString(cf::Grupo), QString()), codigo});
    auto *nav = new platform::ui::Navigator(pagina);
    nav->setDataSource(fonte);
    l->addWidget(grade, 1);
    l->addWidget(nav);
    return pagina;
}

// Um grupo de opções ligado a um campo de texto: cada botão grava o seu valor.
using GrupoOpcoes = platform::ui::DbRadioGroup;

// A conta está configurada quando tem remetente e servidor.
bool contaConfigurada(const ContaEmail &conta)
{
    return !conta.remetente.trimmed().isEmpty() && !conta.servidor.trimmed().isEmpty();
}

} // namespace

ContextoMailing ContextoMailingDaConta(const QString &chaveConfiguracao, const QString &arquivoEmailLog)
{
    ContextoMailing ctx;
    ctx.conta = [chaveConfiguracao] {
        return LerContaEmail(platform::settings::RegistryIni(platform::settings::Hive::CurrentUser, chaveConfiguracao));
    };
    const QString log = platform::settings::Paths::nativePath(arquivoEmailLog).valueOr(QString());
    ctx.registrar = [log](const QString &assunto, const QString &email, const QDateTime &quando) {
        if (!log.isEmpty())
            platform::logFailure(AcrescentarEmailLog(log, LinhasEmailLog(assunto, email, quando)),
                                 u"Mala direta: histórico dos e-mails");
    };
    return ctx;
}

TFrmMailing::TFrmMailing(platform::db::Table &mailing, platform::db::Table &grupos, platform::db::Table &mensagens,
                         ContextoMailing contexto, QWidget *parent)
    : QDialog(parent), m_mailing(mailing), m_grupos(grupos), m_mensagens(mensagens), m_ctx(std::move(contexto))
{
    platform::ui::declareHooks(this, {{"conta", bool(m_ctx.conta)},
                                      {"abrirPreferencias", bool(m_ctx.abrirPreferencias)},
                                      {"registrar", bool(m_ctx.registrar)},
                                      {"enviar", bool(m_ctx.enviar), true},
                                      {"escolherEmpresa", bool(m_ctx.escolherEmpresa)},
                                      {"haEmpresas", bool(m_ctx.haEmpresas)},
                                      {"empresasEmEdicao", bool(m_ctx.empresasEmEdicao)}});
    setWindowTitle(u"Cadastro/Envio de Mala Direta via internet (mailing)"_s);
    resize(820, 560);
    auto *layout = new QVBoxLayout(this);
    auto *abas = new QTabWidget(this);
    layout->addWidget(abas);
    // "&Pessoas": os campos do contato.
    auto *pagPessoas = new QWidget;
    {
        auto *lp = new QVBoxLayout(pagPessoas);
        auto *fonte = new platform::ui::DataSource(&m_mailing, this);
        auto *fp = new QFormLayout;
        const auto linha = [&](const QString &rotulo, const QString &campo) {
            auto *e = new platform::ui::DbLineEdit(pagPessoas);
            e->bind(fonte, campo);
            fp->addRow(rotulo, e);
            return e;
        };
        auto *codigo = linha(u"Código"_s, QString(cf::ID));
        codigo->setReadOnly(true);
        auto *empresa = new platform::ui::DbLineEdit(pagPessoas);
        empresa->bind(fonte, QString(cf::ID_Empresa));
        auto *pesquisa = new QToolButton(pagPessoas);
        pesquisa->setText(u"..."_s);
        pesquisa->setToolTip(u"Pesquisar empresa"_s);
        auto *linhaEmpresa = new QHBoxLayout;
        linhaEmpresa->addWidget(empresa);
        linhaEmpresa->addWidget(pesquisa);
        fp->addRow(u"Cód. Empresa"_s, linhaEmpresa);
        linha(u"Empresa"_s, QString(cf::RazaoSocialEmpresa));
        m_nome = linha(u"Nome"_s, QString(cf::Nome));
        auto *sexo = new GrupoOpcoes(u" Sexo "_s, {{u"Masculino"_s, u"M"_s}, {u"Feminino"_s, u"F"_s}}, pagPessoas);
        sexo->bind(fonte, QString(cf::Sexo));
        fp->addRow(sexo);
        linha(u"Cargo"_s, QString(cf::Cargo));
        linha(u"Setor"_s, QString(cf::Setor));
        linha(u"DDD"_s, QString(cf::DDD));
        linha(u"Telefones"_s, QString(cf::Telefones));
        auto *nascimento = new platform::ui::DbDateEdit(pagPessoas);
        nascimento->bind(fonte, QString(cf::DtNasc));
        nascimento->setTypingAid(comum::BarraDaDataNoCampo);
        fp->addRow(u"Dt. Nascimento"_s, nascimento);
        linha(u"Email"_s, QString(cf::Email));
        auto *ultimo = new platform::ui::DbDateEdit(pagPessoas);
        ultimo->bind(fonte, QString(cf::DtUltmEmailPbct));
        ultimo->setReadOnly(true);
        fp->addRow(u"Dt. último email publicitário"_s, ultimo);
        auto *recebe = new platform::ui::DbCheckBox(u"Recebe Email Publicitário"_s, pagPessoas);
        recebe->setTextValues(u"S"_s, u"N"_s);
        recebe->bind(fonte, QString(cf::RcbrEmailPbct));
        fp->addRow(recebe);
        linha(u"Grupos *"_s, QString(cf::ID_Grupo));
        fp->addRow(new QLabel(u"* Separar os códigos por ponto e vírgula. Ex.: ;1;3;6;8;"_s, pagPessoas));
        auto *obs = new platform::ui::DbMemo(pagPessoas);
        obs->bind(fonte, QString(cf::Obsv));
        obs->setMaximumHeight(60);
        fp->addRow(u"Observações"_s, obs);
        lp->addLayout(fp);
        auto *nav = new platform::ui::Navigator(pagPessoas);
        nav->setDataSource(fonte);
        // Inserir e editar levam o foco ao nome.
        fonte->setBeforeAction([this](platform::ui::Navigator::Action a) {
            if (a == platform::ui::Navigator::Action::Insert || a == platform::ui::Navigator::Action::Edit)
                QTimer::singleShot(0, m_nome, [this] { m_nome->setFocus(); });
            return platform::Status();
        });
        lp->addWidget(nav);
        connect(pesquisa, &QToolButton::clicked, this, &TFrmMailing::SpdBttnPesquisaEmpresaClick);
        // Sair do código da empresa vazio limpa o nome da empresa.
        connect(empresa, &QLineEdit::editingFinished, this, [this, empresa] {
            if (m_mailing.state() == platform::db::DatasetState::Browse || !empresa->text().trimmed().isEmpty())
                return;
            platform::logFailure(empresa->commit(), u"Mala direta: empresa do contato");
            m_mailing.field(QString(cf::RazaoSocialEmpresa)).setAsString(QString());
        });
    }
    abas->addTab(pagPessoas, u"&Pessoas"_s);
    m_pessoas = pagPessoas;
    abas->addTab(paginaDeGrade(m_grupos, this), u"&Grupos"_s);

    auto *pagMsg = new QWidget;
    auto *lm = new QVBoxLayout(pagMsg);
    auto *fonteMsg = new platform::ui::DataSource(&m_mensagens, this);
    auto *form = new QFormLayout;
    auto *assunto = new platform::ui::DbLineEdit(pagMsg);
    assunto->bind(fonteMsg, QString(cf::Asnt));
    auto *texto = new platform::ui::DbMemo(pagMsg);
    texto->bind(fonteMsg, QString(cf::Msg));
    auto *sexo = new GrupoOpcoes(u" Filtro Sexo "_s,
                                 {{u"Masculino"_s, u"1"_s}, {u"Feminino"_s, u"2"_s}, {u"Não filtrar"_s, u"3"_s}},
                                 pagMsg);
    sexo->bind(fonteMsg, QString(cf::FiltroSexo));
    auto *aceita = new platform::ui::DbCheckBox(u"Recebe Email Publicitário"_s, pagMsg);
    aceita->setTextValues(u"S"_s, u"N"_s);
    aceita->bind(fonteMsg, QString(cf::FiltroRcbrEmailPbct));
    auto *destino = new GrupoOpcoes(u" Enviar somente para ... "_s,
                                    {{u"Uma empresa específica"_s, u"01"_s},
                                     {u"Todos aniversariantes"_s, u"02"_s},
                                     {u"Um grupo específico"_s, u"03"_s},
                                     {u"Um cadastro específico"_s, u"04"_s},
                                     {u"Todos cadastrados"_s, u"99"_s}},
                                    pagMsg);
    destino->bind(fonteMsg, QString(cf::OpcEmail));
    destino->onChosen = [this] { DBRdGrpFiltroPrincipalChange(); };
    auto *valor = new platform::ui::DbLineEdit(pagMsg);
    valor->bind(fonteMsg, QString(cf::OpcEmailVlr));
    m_valor = valor;
    form->addRow(u"Assunto"_s, assunto);
    form->addRow(u"Mensagem"_s, texto);
    auto *filtros = new QHBoxLayout;
    filtros->addWidget(sexo);
    auto *somente = new QVBoxLayout;
    somente->addWidget(new QLabel(u"Enviar somente para quem"_s, pagMsg));
    somente->addWidget(aceita);
    somente->addStretch();
    filtros->addLayout(somente);
    filtros->addWidget(destino);
    auto *colunaValor = new QVBoxLayout;
    colunaValor->addStretch();
    colunaValor->addWidget(valor);
    filtros->addLayout(colunaValor);
    form->addRow(filtros);
    lm->addLayout(form);
    // O valor só aparece com uma opção que o usa.
    const auto mostrarValor = [this] {
        const QString opcao = m_mensagens.isActive() && !m_mensagens.isEmpty()
                                  ? m_mensagens.field(QString(cf::OpcEmail)).asString()
                                  : QString();
        m_valor->setVisible(!opcao.isEmpty() && opcao != u"99");
    };
    connect(fonteMsg, &platform::ui::DataSource::changed, this, mostrarValor);
    mostrarValor();
    auto *navMsg = new platform::ui::Navigator(pagMsg);
    navMsg->setDataSource(fonteMsg);
    lm->addWidget(navMsg);

    auto *linhaIntervalo = new QHBoxLayout;
    m_intervalo = new QSpinBox(pagMsg);
    m_intervalo->setRange(0, 9999);
    m_intervalo->setValue(3);
    m_usar = new QCheckBox(u"Usar"_s, pagMsg);
    m_usar->setChecked(true);
    linhaIntervalo->addWidget(new QLabel(u"Intervalo de Dias para Reenvio"_s, pagMsg));
    linhaIntervalo->addWidget(m_intervalo);
    linhaIntervalo->addWidget(m_usar);
    linhaIntervalo->addStretch();
    lm->addLayout(linhaIntervalo);
    lm->addWidget(new QLabel(u"Lista de arquivos"_s, pagMsg));
    m_anexos = new QListWidget(pagMsg);
    lm->addWidget(m_anexos);
    auto *botoes = new QHBoxLayout;
    auto *adicionar = new QPushButton(u"&Adicionar"_s, pagMsg);
    auto *limpar = new QPushButton(u"&Limpar todos"_s, pagMsg);
    m_enviar = new QPushButton(u"&Enviar"_s, pagMsg);
    m_cancelar = new QPushButton(u"&Cancelar envio"_s, pagMsg);
    m_cancelar->setVisible(false);
    botoes->addWidget(adicionar);
    botoes->addWidget(limpar);
    botoes->addStretch();
    botoes->addWidget(m_enviar);
    botoes->addWidget(m_cancelar);
    lm->addLayout(botoes);
    m_barra = new QProgressBar(pagMsg);
    m_barra->setVisible(false);
    lm->addWidget(m_barra);
    m_progresso = new QLabel(pagMsg);
    lm->addWidget(m_progresso);
    abas->addTab(pagMsg, u"&Mensagens"_s);

    QString coringas;
    for (const QString &c : NomesCoringas())
        coringas += c + u'\n';
    abas->addTab(new QLabel(coringas), u"Coringas"_s);

    connect(adicionar, &QPushButton::clicked, this, [this] {
        const QString arquivo = comum::ArquivoParaAbrir(this, u"Adicionar arquivo"_s, comum::PastaInicialAbertura(QString()));
        if (!arquivo.isEmpty())
            m_anexos->addItem(arquivo);
    });
    connect(limpar, &QPushButton::clicked, m_anexos, &QListWidget::clear);
    connect(m_enviar, &QPushButton::clicked, this, &TFrmMailing::BttnEnviarMailingClick);
    connect(m_cancelar, &QPushButton::clicked, this, &TFrmMailing::cancelarEnvio);
    connect(abas, &QTabWidget::currentChanged, this, [this, abas, pagMsg](int i) {
        if (abas->widget(i) == pagMsg)
            TabSheet3Show();
    });
}

void TFrmMailing::TabSheet3Show()
{
    if (!m_ctx.conta || contaConfigurada(m_ctx.conta()))
        return;
    if (platform::ui::askYesNo(
            this, u"O seu email  para envio de mensagens ainda não\nfoi configurado. Acesse o menu Arquivo na tela\n"
                  u"  principal do sistema e em seguida entre na  \n opção Preferências. Na aba Integração faça a \n"
                  u"        Configuração da Conta de Email.       \nEm qualquer caso de dúvida, entrar em contato\n"
                  u"com a Consultoria Vorn.\n\nVocê deseja fazer a configuração agora?"_s) &&
        m_ctx.abrirPreferencias)
        m_ctx.abrirPreferencias(this);
}

void TFrmMailing::SpdBttnPesquisaEmpresaClick()
{
    if (m_ctx.empresasEmEdicao && m_ctx.empresasEmEdicao()) {
        platform::ui::showInformation(this, u"         Opção indisponível.         "_s);
        return;
    }
    if (!m_ctx.escolherEmpresa || (m_ctx.haEmpresas && !m_ctx.haEmpresas())) {
        platform::ui::showInformation(this, u"Não existe empresa cadastrada no sistema"_s);
        return;
    }
    // A empresa vai para a pessoa mostrada: sem pessoa cadastrada nem em inclusão, não
    // há a quem ligá-la (e nenhuma pessoa sem nome é criada).
    if (m_mailing.state() == platform::db::DatasetState::Browse && m_mailing.isEmpty())
        return;
    const auto empresa = m_ctx.escolherEmpresa(this);
    if (!empresa)
        return;
    if (m_mailing.state() == platform::db::DatasetState::Browse) {
        if (auto s = m_mailing.edit(); !s) {
            platform::ui::showError(this, s.error());
            return;
        }
    }
    m_mailing.field(QString(cf::ID_Empresa)).setAsString(empresa->first);
    m_mailing.field(QString(cf::RazaoSocialEmpresa)).setAsString(empresa->second);
    if (auto s = m_mailing.post(); !s)
        platform::ui::showError(this, s.error());
}

void TFrmMailing::DBRdGrpFiltroPrincipalChange()
{
    using platform::db::DatasetState;
    if (m_mensagens.state() != DatasetState::Edit && m_mensagens.state() != DatasetState::Insert)
        return;
    const QString opcao = m_mensagens.field(QString(cf::OpcEmail)).asString();
    auto &valor = m_mensagens.field(QString(cf::OpcEmailVlr));
    m_valor->setVisible(opcao != u"99");
    if (opcao == u"01") {
        valor.setAsString(QString());
        if (m_ctx.escolherEmpresa)
            if (const auto empresa = m_ctx.escolherEmpresa(this))
                valor.setAsString(empresa->first);
    } else if (opcao == u"02") {
        const QString hoje = QDate::currentDate().toString(u"dd/MM"_s);
        const QString pergunta = u"Informe o dia/mês no formato dd/mm"_s;
        QString dia = platform::ui::inputBox(this, u"Dia/Mês do Aniversário"_s, pergunta, hoje);
        if (!DiaMesValido(dia))
            dia = platform::ui::inputBox(this, u"Informe o Dia/Mês correto!"_s, pergunta, hoje);
        if (DiaMesValido(dia))
            valor.setAsString(dia);
        else {
            valor.setAsString(hoje);
            platform::ui::showError(this, u"Data de aniversário inválida."_s);
        }
    } else if (opcao == u"03" || opcao == u"04") {
        platform::ui::showInformation(this, opcao == u"03"
                                                ? u"Informe o Cód. do Grupo desejado manualmente no campo."_s
                                                : u"Informe o Cód. do Cadastro desejado manualmente no campo."_s);
        m_valor->setFocus();
    }
}

std::vector<ContatoMailing> TFrmMailing::lerContatos()
{
    std::vector<ContatoMailing> contatos;
    if (!m_mailing.isActive() || m_mailing.isEmpty())
        return contatos;
    const auto marca = m_mailing.bookmark();
    const auto t = [this](const QString &campo) { return m_mailing.field(campo).asString(); };
    platform::logFailure(m_mailing.first(), u"Mala direta: contatos");
    while (!m_mailing.eof()) {
        ContatoMailing c;
        c.id = m_mailing.field(QString(cf::ID)).asInteger();
        c.idEmpresa = t(cf::ID_Empresa);
        c.idGrupo = t(cf::ID_Grupo);
        c.razaoSocialEmpresa = t(cf::RazaoSocialEmpresa);
        c.nome = t(cf::Nome);
        c.sexo = t(cf::Sexo);
        c.cargo = t(cf::Cargo);
        c.setor = t(cf::Setor);
        c.ddd = t(cf::DDD);
        c.telefones = t(cf::Telefones);
        c.dtNasc = m_mailing.field(QString(cf::DtNasc)).asDate();
        c.email = t(cf::Email);
        c.dtUltmEmailPbct = m_mailing.field(QString(cf::DtUltmEmailPbct)).asDateTime();
        c.rcbrEmailPbct = t(cf::RcbrEmailPbct);
        c.obsv = t(cf::Obsv);
        contatos.push_back(std::move(c));
        if (!platform::logFailure(m_mailing.next(), u"Mala direta: contatos"))
            break;
    }
    platform::logFailure(m_mailing.gotoBookmark(marca), u"Mala direta: contato atual");
    return contatos;
}

MensagemMailing TFrmMailing::mensagemAtual()
{
    MensagemMailing m;
    const auto t = [this](const QString &campo) { return m_mensagens.field(campo).asString(); };
    m.asnt = t(cf::Asnt);
    m.msg = t(cf::Msg);
    m.opcEmail = t(cf::OpcEmail);
    m.opcEmailVlr = t(cf::OpcEmailVlr);
    m.filtroSexo = t(cf::FiltroSexo);
    m.filtroRcbrEmailPbct = t(cf::FiltroRcbrEmailPbct);
    return m;
}

platform::Status TFrmMailing::marcarEnviado(const ContatoMailing &c, const QDateTime &quando)
{
    const auto marca = m_mailing.bookmark();
    platform::Status r = platform::makeError(u"Contato não encontrado."_s, QString::number(c.id));
    if (auto s = m_mailing.first(); !s)
        return s;
    while (!m_mailing.eof()) {
        if (m_mailing.field(QString(cf::ID)).asInteger() == c.id) {
            if (r = m_mailing.edit(); r) {
                m_mailing.field(QString(cf::DtUltmEmailPbct)).setAsDateTime(quando);
                r = m_mailing.post();
            }
            break;
        }
        if (auto s = m_mailing.next(); !s)
            return s;
    }
    platform::logFailure(m_mailing.gotoBookmark(marca), u"Mala direta: contato atual");
    return r;
}

TFrmMailing::~TFrmMailing()
{
    // The worker calls back into this window and waits; keep serving those calls
    // until it has stopped after its current message.
    if (m_trabalho) {
        disconnect(m_trabalho, nullptr, this, nullptr);
        m_pedidoCancelar->store(true);
        QEventLoop espera;
        connect(m_trabalho, &QThread::finished, &espera, &QEventLoop::quit);
        if (m_trabalho->isRunning())
            espera.exec(QEventLoop::ExcludeUserInputEvents);
        m_trabalho->wait();
        delete m_trabalho;
    }
}

void TFrmMailing::naJanela(const std::function<void()> &tarefa)
{
    if (QThread::currentThread() == thread())
        tarefa();
    else
        QMetaObject::invokeMethod(this, tarefa, Qt::BlockingQueuedConnection);
}

void TFrmMailing::BttnEnviarMailingClick()
{
    if (m_trabalho || !m_mensagens.isActive() || m_mensagens.isEmpty())
        return;
    OpcoesMailing opcoes;
    opcoes.usarIntervalo = m_usar->isChecked();
    opcoes.dias = m_intervalo->value();
    for (int i = 0; i < m_anexos->count(); ++i)
        opcoes.anexos << m_anexos->item(i)->text();
    m_pedidoCancelar = std::make_shared<std::atomic_bool>(false);

    // Na linha do envio só a montagem e a entrega dos e-mails; as tabelas, o
    // histórico e os controles são da linha da janela.
    PortasMailing portas;
    // Cada e-mail sai com o remetente, o servidor e a conta como estão na
    // configuração na hora dele (lida na linha da janela): a conta gravada nas
    // preferências com a janela aberta já vale.
    portas.enviar = [this, enviar = m_ctx.enviar](const platform::mail::Message &m) {
        ContaEmail conta;
        naJanela([&] {
            if (m_ctx.conta)
                conta = m_ctx.conta();
        });
        platform::mail::Message mensagem = m;
        mensagem.from = {conta.nomeRemetente, conta.remetente};
        return enviar ? enviar(mensagem) : platform::mail::SmtpClient(conta.smtp()).send(mensagem);
    };
    portas.marcarEnviado = [this](const ContatoMailing &c, const QDateTime &q) {
        platform::Status r;
        naJanela([&] { r = marcarEnviado(c, q); });
        return r;
    };
    if (m_ctx.registrar)
        portas.registrar = [this](const QString &assunto, const QString &email, const QDateTime &quando) {
            naJanela([&] { m_ctx.registrar(assunto, email, quando); });
        };
    portas.progresso = [this](int atual, int total, const QString &nome) {
        QMetaObject::invokeMethod(this, [this, atual, total, nome] {
            m_barra->setRange(0, total);
            m_barra->setValue(atual);
            m_progresso->setText(u"Enviando "_s + QString::number(atual) + u" de "_s + QString::number(total) +
                                 u" - "_s + nome);
        }, Qt::QueuedConnection);
    };
    portas.enviado = [this](int atual, int total) {
        QMetaObject::invokeMethod(this, [this, atual, total] {
            m_progresso->setText(QString::number(atual) + u" de "_s + QString::number(total) + u" enviado"_s);
        }, Qt::QueuedConnection);
    };
    portas.cancelado = [pedido = m_pedidoCancelar] { return pedido->load(); };

    auto resultado = std::make_shared<platform::Result<ResumoMailing>>(ResumoMailing{});
    m_trabalho = QThread::create([resultado, contatos = lerContatos(), mensagem = mensagemAtual(), opcoes,
                                  portas = std::move(portas)] {
        *resultado = EnviarMailing(contatos, mensagem, opcoes, portas);
    });
    connect(m_trabalho, &QThread::finished, this, [this, resultado] { terminarEnvio(*resultado); });
    // Os contatos recebem a data de cada envio: sem edição deles enquanto isso.
    m_pessoas->setEnabled(false);
    m_enviar->setEnabled(false);
    m_cancelar->setEnabled(true);
    m_cancelar->setVisible(true);
    m_barra->setRange(0, 0);
    m_barra->setVisible(true);
    m_progresso->setText(u"pesquisando próximo"_s);
    m_trabalho->start();
}

void TFrmMailing::cancelarEnvio()
{
    if (!m_trabalho)
        return;
    m_pedidoCancelar->store(true);
    m_cancelar->setEnabled(false);
    m_progresso->setText(u"cancelando após o e-mail atual"_s);
}

void TFrmMailing::reject()
{
    // Fechar durante o envio cancela; a janela fecha quando o e-mail atual termina.
    if (m_trabalho) {
        m_fecharAoTerminar = true;
        cancelarEnvio();
        return;
    }
    QDialog::reject();
}

void TFrmMailing::terminarEnvio(const platform::Result<ResumoMailing> &r)
{
    m_trabalho->wait();
    m_trabalho->deleteLater();
    m_trabalho = nullptr;
    m_pessoas->setEnabled(true);
    m_enviar->setEnabled(true);
    m_cancelar->setVisible(false);
    m_barra->setVisible(false);
    m_progresso->clear();
    if (!r)
        platform::ui::showError(this, r.error());
    else {
        m_progresso->setText(u"concluído"_s);
        platform::ui::showInformation(this, TextoConclusaoMailing(*r));
    }
    emit envioConcluido();
    if (m_fecharAoTerminar)
        QDialog::reject();
}

} // namespace comum::janelas
