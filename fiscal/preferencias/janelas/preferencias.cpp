// A janela de preferências.
#include "fiscal/preferencias/janelas/preferencias.h"
#include "platform/errors/logfailure.h"

#include "fiscal/tabelas/campos.h"
#include "platform/settings/paths.h"
#include "platform/settings/registry.h"
#include "platform/errors/abort.h"
#include "platform/ui/command.h"
#include "platform/ui/datasource.h"
#include "platform/ui/exitchecks.h"
#include "platform/ui/fieldcontrols.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/servicehooks.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace fiscal::janelas {

using platform::Status;
using platform::mail::Security;
using platform::ui::DataSource;
using platform::ui::DbCheckBox;
using platform::ui::DbLineEdit;

namespace {

// The literals passed here are UTF-8 and include table field names with accents, which must reach
// the table layer unchanged.
QString u8(const char *texto) { return QString::fromUtf8(texto); }

// The position in this list ties a code field to its row on the integration page: index 0 goes
// with "Integra Caixa 1" and the first label there. PesquisaCampoClick walks the same list to find
// out which field has the focus.
const char *const kCamposHistorico[] = {fiscal::campos::CodHistCompra, fiscal::campos::CodHistVenda, fiscal::campos::CodHistVendaServ};

// A ordem das escolhas de segurança na caixa.
const Security kSegurancas[] = {Security::StartTls, Security::Smtps, Security::None};

QGroupBox *grupo(const char *titulo, QWidget *pai) { return new QGroupBox(u8(titulo), pai); }

} // namespace

// Builds the whole window in an order the later steps rely on. The data sources must exist before
// the pages, whose fields bind to them, and m_verificacoes before the pages attach their checks.
// The user preferences come last because they fill controls created by the pages. The context must
// bring a preferences object, which is dereferenced at once; the CFOP lists, the configuration and
// the callbacks may be missing.
TSETUP::TSETUP(QWidget *parent, ContextoPreferencias contexto) : QDialog(parent), m_contexto(std::move(contexto))
{
    platform::ui::declareHooks(this, {{"definirMostrarDscrMenuShift", bool(m_contexto.definirMostrarDscrMenuShift)},
                                      {"aoGravarEmail", bool(m_contexto.aoGravarEmail)},
                                      {"reabrirPreferenciaPrincipal", bool(m_contexto.reabrirPreferenciaPrincipal)},
                                      {"pesquisarHistorico", bool(m_contexto.pesquisarHistorico)},
                                      {"mostrarHistoricoEmails", bool(m_contexto.mostrarHistoricoEmails)},
                                      {"escolherPasta", bool(m_contexto.escolherPasta), true}});
    setObjectName(QStringLiteral("SETUP"));
    setWindowTitle(QStringLiteral("Vorn"));
    auto *layout = new QVBoxLayout(this);
    auto *titulo = new QLabel(QStringLiteral("Preferências"), this);
    QFont fonte = titulo->font();
    fonte.setBold(true);
    fonte.setPointSize(fonte.pointSize() + 4);
    titulo->setFont(fonte);
    layout->addWidget(titulo);

    m_fonteSetup = new DataSource(&m_contexto.preferencias->Table1(), this);
    platform::db::Dataset *listas[] = {m_contexto.cfopFat, m_contexto.cfopFatD, m_contexto.cfopComp,
                                       m_contexto.cfopComD};
    // A missing CFOP list leaves a null source in its slot, so the positions stay fixed and loops
    // over fontes() have to test for null.
    for (int i = 0; i < 4; ++i)
        m_fontesCfop[i] = listas[i] ? new DataSource(listas[i], this) : nullptr;
    // Esc e o fechamento valem como "&Cancelar": o que está em edição é cancelado.
    for (DataSource *fonte : fontes())
        if (fonte)
            fonte->setLeaveRules(platform::ui::LeaveRule::Ask, platform::ui::LeaveRule::Cancel);
    m_verificacoes = new platform::ui::ExitChecks(this);

    // The tab order matters: BitBtn1Click shows the Internet page by its index, 3, when the port
    // is refused.
    m_paginas = new QTabWidget(this);
    m_paginas->addTab(montarAtalhos(), QStringLiteral("&Atalhos"));
    m_paginas->addTab(montarFechamento(), QStringLiteral("&Fechamento Mensal"));
    m_paginas->addTab(montarIntegracao(), QStringLiteral("&Integração"));
    m_paginas->addTab(montarInternet(), QStringLiteral("&Internet"));
    layout->addWidget(m_paginas);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    m_ok = new QPushButton(QStringLiteral("&OK"), this);
    m_ok->setToolTip(QStringLiteral("Confirma alterações e sai"));
    m_ok->setDefault(true);
    m_cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    m_cancelar->setToolTip(QStringLiteral("Cancela alterações e sai"));
    m_ajuda = new QPushButton(QStringLiteral("&Ajuda"), this);
    m_ajuda->setEnabled(false);
    m_ajuda->setVisible(false);
    for (QPushButton *b : {m_ok, m_cancelar, m_ajuda})
        botoes->addWidget(b);
    layout->addLayout(botoes);
    // BitBtn1Click returns a Status and therefore goes through runCommand; Button1Click below
    // returns nothing and is called directly.
    connect(m_ok, &QPushButton::clicked, this,
            [this] { platform::ui::runCommand(this, [this] { return BitBtn1Click(); }); });
    connect(m_cancelar, &QPushButton::clicked, this, [this] { Button1Click(); });
    m_verificacoes->addSkipTarget(m_cancelar);

    auto *pesquisa = new QAction(QStringLiteral("Pesquisa Campo"), this);
    pesquisa->setShortcut(QKeySequence(Qt::Key_F2));
    addAction(pesquisa);
    // With this policy Qt builds the context menu from the window's own actions, so the search is
    // offered on a right click as well as by F2.
    setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(pesquisa, &QAction::triggered, this,
            [this] { platform::ui::runCommand(this, [this] { return PesquisaCampoClick(); }); });

    // Without a configuration the controls not bound to a table keep their initial state, and
    // BitBtn1Click does not save them either.
    if (m_contexto.configuracao)
        mostrarPreferenciasUsuario(cadastros::LerPreferenciasUsuario(*m_contexto.configuracao));
}

TSETUP::~TSETUP() = default;

// Creates a text field bound to one column, with tamanho as the limit of characters. The field
// starts as a child of the window and moves to the group whose layout receives it; either way Qt
// deletes it together with the window.
DbLineEdit *TSETUP::campoTexto(DataSource *fonte, const QString &campo, int tamanho)
{
    auto *edit = new DbLineEdit(this);
    edit->setMaxLength(tamanho);
    edit->bind(fonte, campo);
    return edit;
}

// Builds the shortcuts page. Bound controls are registered in m_controles under their table field
// name, while the two check boxes at the bottom belong to the user preferences instead.
QWidget *TSETUP::montarAtalhos()
{
    auto *pagina = new QWidget(this);
    auto *layout = new QGridLayout(pagina);

    auto *reducoes = grupo(" Redução de B.C. ICMS ", pagina);
    auto *gr = new QGridLayout(reducoes);
    for (int n = 1; n <= 10; ++n) {
        const QString campo = cadastros::CampoReducaoBC(n);
        DbLineEdit *edit = campoTexto(m_fonteSetup, campo, 6);
        edit->setObjectName(QStringLiteral("DBEditReducao") + QString::number(n));
        m_controles.insert(campo, edit);
        // Ten fields fill two blocks of five rows, and a block takes three columns for number,
        // field and percent sign. For n = 7 the row is 6 % 5 = 1 and the first column is 6 / 5 * 3
        // = 3, so the field itself lands in column 4.
        const int linha = (n - 1) % 5;
        const int coluna = (n - 1) / 5 * 3;
        gr->addWidget(new QLabel(QString::number(n) + QStringLiteral("-"), reducoes), linha, coluna);
        gr->addWidget(edit, linha, coluna + 1);
        gr->addWidget(new QLabel(QStringLiteral("%"), reducoes), linha, coluna + 2);
        m_verificacoes->attach(edit, [this, edit](platform::ui::FieldExit &) -> Status {
            const cadastros::ConferenciaReducao r = cadastros::ConferirReducaoBC(edit->text());
            // O percentual em branco (o de uma raiz nova) deixa sair: a conferência é do
            // que foi digitado.
            if (r == cadastros::ConferenciaReducao::Valida || r == cadastros::ConferenciaReducao::Vazia)
                return {};
            // The reason is shown here, so the check then fails with the silent abort instead of
            // an error that would be shown a second time.
            platform::ui::showPlain(this, cadastros::MensagemReducaoBC(r));
            return platform::ui::silentAbort();
        });
    }
    layout->addWidget(reducoes, 0, 0, 3, 1);

    auto *entradas = grupo(" Padronização dos lançamentos - Entradas ", pagina);
    auto *ge = new QGridLayout(entradas);
    auto *emissao = new DbCheckBox(QStringLiteral("Repete a Data de Entrada no campo Data de Emissão"), entradas);
    emissao->bind(m_fonteSetup, fiscal::campos::Emissao_Entradas);
    m_controles.insert(fiscal::campos::Emissao_Entradas, emissao);
    ge->addWidget(emissao, 0, 0, 1, 4);
    auto *saidas = grupo(" Padronização dos lançamentos - Saídas ", pagina);
    auto *gs = new QGridLayout(saidas);
    // Both groups get the same pair of fields, and the suffix completes the column name, as in
    // "Espécie Entradas" or "Série Saídas". Changing a suffix would therefore bind the fields to
    // other columns.
    const std::pair<QGridLayout *, const char *> especies[] = {{ge, "Entradas"}, {gs, "Saídas"}};
    for (const auto &[g, sufixo] : especies) {
        // In the entries group row 0 already holds the date check box, so the pair goes to row 1;
        // the exits group has nothing above it.
        const int linha = g == ge ? 1 : 0;
        const QString especie = QStringLiteral("Espécie ") + u8(sufixo);
        const QString serie = QStringLiteral("Série ") + u8(sufixo);
        DbLineEdit *e = campoTexto(m_fonteSetup, especie, 4);
        DbLineEdit *s = campoTexto(m_fonteSetup, serie, 4);
        m_controles.insert(especie, e);
        m_controles.insert(serie, s);
        g->addWidget(new QLabel(QStringLiteral("Espécie"), g->parentWidget()), linha, 0);
        g->addWidget(e, linha, 1);
        g->addWidget(new QLabel(QStringLiteral("Série"), g->parentWidget()), linha, 2);
        g->addWidget(s, linha, 3);
    }
    layout->addWidget(entradas, 0, 1);
    layout->addWidget(saidas, 1, 1);

    auto *micro = grupo(" Livro Reg. Entradas e Saídas - Microempresa ", pagina);
    auto *gm = new QVBoxLayout(micro);
    auto *isentas = new DbCheckBox(QStringLiteral("Coluna Valor Contábil e Coluna Isentas"), micro);
    isentas->bind(m_fonteSetup, fiscal::campos::ColunaIsentas);
    m_controles.insert(fiscal::campos::ColunaIsentas, isentas);
    gm->addWidget(isentas);
    layout->addWidget(micro, 2, 1);

    auto *diario = grupo(" Histórico para Livro Diário (Contabilidade) ", pagina);
    auto *gd = new QVBoxLayout(diario);
    auto *varios = new DbCheckBox(QStringLiteral("Usar vários históricos por lote no livro diário"), diario);
    // This column holds the texts "S" and "N", and the pair is set before the bind so that the box
    // knows them when it meets the field.
    varios->setTextValues(QStringLiteral("S"), QStringLiteral("N"));
    varios->bind(m_fonteSetup, fiscal::campos::VariosHistoricosPorLote);
    m_controles.insert(fiscal::campos::VariosHistoricosPorLote, varios);
    gd->addWidget(varios);
    layout->addWidget(diario, 3, 0, 1, 2);

    // Neither of these two boxes is bound to the table: mostrarPreferenciasUsuario fills them and
    // preferenciasDaTela reads them back.
    m_privateDir = new QCheckBox(QStringLiteral("Utilizar diretório privativo para controle de sessão"), pagina);
    m_mostrarDscrMenu = new QCheckBox(
        QStringLiteral("Mostrar descrição do menu quando a tecla shift estiver pressionada."), pagina);
    layout->addWidget(m_privateDir, 4, 0, 1, 2);
    layout->addWidget(m_mostrarDscrMenu, 5, 0, 1, 2);
    layout->setRowStretch(6, 1);
    return pagina;
}

QWidget *TSETUP::montarFechamento()
{
    auto *pagina = new QWidget(this);
    auto *layout = new QVBoxLayout(pagina);
    layout->addWidget(
        new QLabel(QStringLiteral("Informações para a opção \"Totalização das Notas Fiscais\""), pagina));
    layout->addWidget(new QLabel(QStringLiteral("Observação:\n"
                                                "A partir de 01/01/2003 a configuração dos CFOP's que\n"
                                                "irão participar da \"Totalização das Notas Fiscais\" será\n"
                                                "feita no próprio cadastro de CFOP."),
                                 pagina));
    // The titles follow the order in which the constructor filled m_fontesCfop. Reordering one
    // without the other would put codes under the wrong heading.
    const char *const titulos[] = {" Faturamento ", " Deduções no Faturamento (Devoluções) ", " Compras ",
                                   " Deduções nas Compras (Devoluções) "};
    auto *grade = new QGridLayout;
    for (int lista = 0; lista < 4; ++lista) {
        auto *g = grupo(titulos[lista], pagina);
        auto *gl = new QGridLayout(g);
        for (int n = 1; n <= 10; ++n) {
            // When the list was not supplied the source is null, and the field is still created so
            // that the grid keeps its shape.
            DbLineEdit *edit = campoTexto(m_fontesCfop[lista], QStringLiteral("Código ") + QString::number(n), 4);
            m_codigosCfop[lista][n - 1] = edit;
            // Two rows of five: n = 7 goes to row 1, column 1. The groups themselves form a two by
            // two grid, so list 2 sits at row 1, column 0.
            gl->addWidget(edit, (n - 1) / 5, (n - 1) % 5);
        }
        grade->addWidget(g, lista / 2, lista % 2);
    }
    layout->addLayout(grade);
    layout->addStretch();
    return pagina;
}

QWidget *TSETUP::montarIntegracao()
{
    auto *pagina = new QWidget(this);
    auto *layout = new QVBoxLayout(pagina);
    auto *caixa = grupo(" Histórico padronizado para integração com o caixa ", pagina);
    auto *gc = new QGridLayout(caixa);
    const char *const rotulos[] = {"Compras de Mercadorias (a vista ou prazo)",
                                   "Vendas de Mercadorias (a vista ou prazo)",
                                   "Vendas de Serviços (a vista ou prazo)"};
    // A history takes two grid rows, the label on i * 2 and the fields on the next one, so the
    // third uses rows 4 and 5. The column names count from 1 while the array of code fields counts
    // from 0.
    for (int i = 0; i < 3; ++i) {
        const QString integra = QStringLiteral("Integra Caixa ") + QString::number(i + 1);
        const QString codigo = u8(kCamposHistorico[i]);
        DbLineEdit *texto = campoTexto(m_fonteSetup, integra, 60);
        DbLineEdit *cod = campoTexto(m_fonteSetup, codigo, 4);
        m_controles.insert(integra, texto);
        m_controles.insert(codigo, cod);
        auto *botao = new QToolButton(caixa);
        botao->setText(QStringLiteral("..."));
        botao->setEnabled(static_cast<bool>(m_contexto.pesquisarHistorico));
        m_botoesHistorico.insert(codigo, botao);
        // The column name is captured by value because the loop variable no longer exists when the
        // button is clicked.
        connect(botao, &QToolButton::clicked, this, [this, codigo] {
            platform::ui::runCommand(this, [this, codigo] { return pesquisarHistorico(codigo); });
        });
        gc->addWidget(new QLabel(u8(rotulos[i]), caixa), i * 2, 0, 1, 4);
        gc->addWidget(texto, i * 2 + 1, 0);
        gc->addWidget(new QLabel(QStringLiteral("Cód. Hist."), caixa), i * 2 + 1, 1);
        gc->addWidget(cod, i * 2 + 1, 2);
        gc->addWidget(botao, i * 2 + 1, 3);
    }
    layout->addWidget(caixa);

    auto *variaveis = grupo(" Variáveis para integração c/ caixa ", pagina);
    auto *gv = new QVBoxLayout(variaveis);
    // These marks are only shown as a reminder, with the meaning as a tooltip; nothing on this
    // page replaces them.
    const std::pair<const char *, const char *> nomes[] = {
        {"*ESP*", "Espécie de documento fiscal"},
        {"*NF1*", "Número da nota fiscal"},
        {"*NF2*", "Segundo número da nota fiscal"},
        {"*SER*", "Série do documento fiscal"},
        {"*RAZAOSOCIAL*", "Razão Social do fornecedor"},
    };
    for (const auto &[nome, dica] : nomes) {
        auto *rotulo = new QLabel(u8(nome), variaveis);
        rotulo->setToolTip(u8(dica));
        gv->addWidget(rotulo);
    }
    layout->addWidget(variaveis);
    layout->addStretch();
    return pagina;
}

// Builds the page for images, e-mail and proxy. Its fields are not bound to any table, so their
// values travel only through mostrarPreferenciasUsuario and preferenciasDaTela.
QWidget *TSETUP::montarInternet()
{
    auto *pagina = new QWidget(this);
    auto *layout = new QVBoxLayout(pagina);

    auto *linhaPasta = new QHBoxLayout;
    m_pasta = new QLineEdit(pagina);
    m_botaoPasta = new QToolButton(pagina);
    m_botaoPasta->setText(QStringLiteral("..."));
    m_botaoPasta->setToolTip(QStringLiteral("Selecionar diretório"));
    linhaPasta->addWidget(new QLabel(QStringLiteral("Pasta para gravação das imagens jpg"), pagina));
    linhaPasta->addWidget(m_pasta, 1);
    linhaPasta->addWidget(m_botaoPasta);
    layout->addLayout(linhaPasta);
    m_salvarJpg = new QCheckBox(
        QStringLiteral("Salvar todos relatórios como jpg no diretório imagens (WebVorn na internet)"), pagina);
    layout->addWidget(m_salvarJpg);
    connect(m_botaoPasta, &QToolButton::clicked, this,
            [this] { platform::ui::runCommand(this, [this] { return SpeedButton1Click(); }); });
    // This exit check only tidies the path and lets the user leave the field whatever it holds.
    m_verificacoes->attach(m_pasta, [this](platform::ui::FieldExit &) -> Status {
        m_pasta->setText(cadastros::SemBarraFinal(m_pasta->text()));
        return {};
    });

    auto *email = grupo(" Configuração da conta de email para envio de relatórios pela internet ", pagina);
    auto *ge = new QGridLayout(email);
    m_nomeRemetente = new QLineEdit(email);
    m_remetente = new QLineEdit(email);
    m_servidor = new QLineEdit(email);
    m_conta = new QLineEdit(email);
    m_senha = new QLineEdit(email);
    platform::ui::hideTypedSecret(m_senha);
    m_apagarSenha = new QCheckBox(QStringLiteral("Apagar a senha gravada"), email);
    m_seguranca = new QComboBox(email);
    // The entries must stay in the order of kSegurancas, because the index of the box is used
    // directly to read that array: 0 is StartTls, 1 is Smtps and 2 is None.
    m_seguranca->addItems({QStringLiteral("TLS"), QStringLiteral("SSL"), QStringLiteral("Nenhuma")});
    m_seguranca->setToolTip(QStringLiteral("TLS: STARTTLS, porta padrão 587; SSL: porta padrão 465; "
                                           "Nenhuma: sem criptografia, porta padrão 25"));
    m_portaEmail = new QLineEdit(email);
    // Five digits are enough for the highest port, 65535.
    m_portaEmail->setMaxLength(5);
    m_portaEmail->setPlaceholderText(QStringLiteral("padrão"));
    m_senhaSemTls = new QCheckBox(QStringLiteral("Enviar a senha mesmo sem conexão segura"), email);
    m_historicoEmails = new QPushButton(QStringLiteral("Histórico de Emails"), email);
    m_historicoEmails->setEnabled(static_cast<bool>(m_contexto.mostrarHistoricoEmails));
    const std::pair<const char *, QWidget *> linhas[] = {
        {"Nome do remetente", m_nomeRemetente},
        {"Endereço eletrônico do remetente (seu email)", m_remetente},
        {"Servidor de mensagens enviadas (SMTP)", m_servidor},
        {"Nome da conta", m_conta},
        {"Senha da conta", m_senha},
    };
    // The counter runs on through the rows below: the five text fields take rows 0 to 4, the erase
    // box row 5, security and port share row 6, the box for sending without a secure connection is
    // on 7 and the history button on 8.
    int linha = 0;
    for (const auto &[rotulo, campo] : linhas) {
        ge->addWidget(new QLabel(u8(rotulo), email), linha, 0);
        ge->addWidget(campo, linha++, 1, 1, 3);
    }
    ge->addWidget(m_apagarSenha, linha++, 1, 1, 3);
    ge->addWidget(new QLabel(QStringLiteral("Segurança da conexão"), email), linha, 0);
    ge->addWidget(m_seguranca, linha, 1);
    ge->addWidget(new QLabel(QStringLiteral("Porta"), email), linha, 2);
    ge->addWidget(m_portaEmail, linha++, 3);
    ge->addWidget(m_senhaSemTls, linha++, 1, 1, 3);
    ge->addWidget(m_historicoEmails, linha, 3);
    layout->addWidget(email);
    // The index is -1 when nothing is selected, so it is tested before it reaches the array. The
    // connection is made after the entries were added, so the first selection does not pass
    // through here; mostrarPreferenciasUsuario sets the state itself.
    connect(m_seguranca, &QComboBox::currentIndexChanged, this,
            [this](int i) { m_senhaSemTls->setEnabled(i >= 0 && kSegurancas[i] == Security::None); });
    // Ticking the box drops a typed password and locks its field, so a new password and an order
    // to erase do not reach the save step together. Unticking unlocks the field but does not bring
    // the text back.
    connect(m_apagarSenha, &QCheckBox::toggled, this, [this](bool apagar) {
        if (apagar)
            m_senha->clear();
        m_senha->setEnabled(!apagar);
    });
    connect(m_historicoEmails, &QPushButton::clicked, this, [this] { BttnHistoricoEmailsClick(); });

    auto *proxy = new QGroupBox(pagina);
    auto *gp = new QGridLayout(proxy);
    m_proxy = new QCheckBox(
        QStringLiteral("Usar servidor proxy (este micro deve ser uma estação da rede e não o servidor)"), proxy);
    m_proxyServidor = new QLineEdit(proxy);
    m_proxyServidor->setToolTip(QStringLiteral("Endereço IP ou nome do Host"));
    m_proxyPorta = new QLineEdit(proxy);
    gp->addWidget(m_proxy, 0, 0, 1, 3);
    gp->addWidget(new QLabel(QStringLiteral("Endereço IP do servidor proxy (Exemplo: 192.168.0.1)"), proxy), 1, 0);
    gp->addWidget(m_proxyServidor, 2, 0);
    gp->addWidget(new QLabel(QStringLiteral("Porta (Exemplo: 21)"), proxy), 1, 1);
    gp->addWidget(m_proxyPorta, 2, 1);
    layout->addWidget(proxy);
    layout->addStretch();
    return pagina;
}

// Gives the field of one CFOP code, with lists counted from 0 to 3 and codes from 1 to 10, or null
// outside these ranges. For list 1 and code 3 it reads m_codigosCfop[1][2].
DbLineEdit *TSETUP::codigoCfop(int lista, int n) const
{
    if (lista < 0 || lista > 3 || n < 1 || n > 10)
        return nullptr;
    return m_codigosCfop[lista][n - 1];
}

// Copies the stored preferences to the controls that are not bound to a table. The password itself
// is not shown: only the flag saying that one exists is kept, and mostrarSituacaoSenha turns it
// into a hint.
void TSETUP::mostrarPreferenciasUsuario(const cadastros::PreferenciasUsuario &p)
{
    m_salvarJpg->setChecked(p.salvarRltrEmJpg);
    m_pasta->setText(p.pastaRltrJpg);
    m_nomeRemetente->setText(p.email.nomeRemetente);
    m_remetente->setText(p.email.remetente);
    m_servidor->setText(p.email.servidor);
    m_conta->setText(p.email.conta);
    for (int i = 0; i < 3; ++i)
        if (kSegurancas[i] == p.email.seguranca)
            m_seguranca->setCurrentIndex(i);
    // Set explicitly because choosing the entry that is already current emits no signal, and the
    // handler of the box would then not run.
    m_senhaSemTls->setEnabled(p.email.seguranca == Security::None);
    // A port of zero or less stands for the default one and is shown as an empty field, where the
    // placeholder appears.
    m_portaEmail->setText(p.email.porta > 0 ? QString::number(p.email.porta) : QString());
    m_senhaSemTls->setChecked(p.email.senhaSemTls);
    m_senhaGravada = p.senhaGravada;
    mostrarSituacaoSenha();
    m_privateDir->setChecked(p.privateDir);
    m_mostrarDscrMenu->setChecked(p.mostrarDscrMenuShift);
    m_proxy->setChecked(p.usarProxy);
    m_proxyServidor->setText(p.proxyServidor);
    m_proxyPorta->setText(p.proxyPorta);
}

// Brings the password hint and the erase box in line with m_senhaGravada, which callers must
// update first. Unticking the box also runs its toggle handler when it was ticked, which unlocks
// the password field.
void TSETUP::mostrarSituacaoSenha()
{
    m_senha->setPlaceholderText(m_senhaGravada ? QStringLiteral("(senha gravada: em branco continua a mesma)")
                                               : QString());
    m_apagarSenha->setChecked(false);
    m_apagarSenha->setEnabled(m_senhaGravada);
}

// Reads back what mostrarPreferenciasUsuario shows, except the password: BitBtn1Click passes that
// on separately as a change to keep, replace or erase.
cadastros::PreferenciasUsuario TSETUP::preferenciasDaTela() const
{
    cadastros::PreferenciasUsuario p;
    p.salvarRltrEmJpg = m_salvarJpg->isChecked();
    p.pastaRltrJpg = m_pasta->text();
    p.email.nomeRemetente = m_nomeRemetente->text();
    p.email.remetente = m_remetente->text();
    p.email.servidor = m_servidor->text();
    p.email.conta = m_conta->text();
    const int i = m_seguranca->currentIndex();
    // Without a selection the choice falls back to StartTls, so the connection is not left
    // unencrypted by omission.
    p.email.seguranca = i >= 0 ? kSegurancas[i] : Security::StartTls;
    // An invalid port would turn into 0, the default, but BitBtn1Click refuses it with a message
    // before it calls this method.
    p.email.porta = cadastros::ConferirPortaEmail(m_portaEmail->text()).valueOr(0);
    // A senha sem TLS só vale como escolha explícita junto com a segurança "Nenhuma".
    p.email.senhaSemTls = p.email.seguranca == Security::None && m_senhaSemTls->isChecked();
    p.privateDir = m_privateDir->isChecked();
    p.mostrarDscrMenuShift = m_mostrarDscrMenu->isChecked();
    p.usarProxy = m_proxy->isChecked();
    p.proxyServidor = m_proxyServidor->text();
    p.proxyPorta = m_proxyPorta->text();
    return p;
}

// Lists the datasets whose pending edits are saved or cancelled together, the four CFOP lists
// first and the setup table last. The list entries are null when the context did not bring them.
std::vector<platform::db::Dataset *> TSETUP::conjuntos() const
{
    return {m_contexto.cfopFat, m_contexto.cfopFatD, m_contexto.cfopComp, m_contexto.cfopComD,
            &m_contexto.preferencias->Table1()};
}

// Follows the same order as conjuntos(). Entries can be null here too, so callers test them before
// use.
std::vector<DataSource *> TSETUP::fontes() const
{
    return {m_fontesCfop[0], m_fontesCfop[1], m_fontesCfop[2], m_fontesCfop[3], m_fonteSetup};
}

// Saves and closes in fixed steps: field check, port, image folder, user preferences, callbacks,
// and at last the tables. An error in any step returns before accept(), so the window stays open
// for correction. Preferences already written by then stay written when a table is refused later.
Status TSETUP::BitBtn1Click()
{
    // Enter e os atalhos confirmam sem tirar o foco do campo: ele é conferido aqui.
    if (QWidget *foco = focusWidget(); foco && !m_verificacoes->check(foco, m_ok))
        return platform::ui::silentAbort();
    // The port is checked before anything is stored. The page is brought to the front first, since
    // a field on a hidden page cannot take the focus at once.
    if (auto porta = cadastros::ConferirPortaEmail(m_portaEmail->text()); !porta) {
        m_paginas->setCurrentIndex(3);
        m_portaEmail->setFocus();
        return porta.error();
    }
    // The separator is removed before the folder is created, so that the created path and the
    // stored one are the same text.
    m_pasta->setText(cadastros::SemBarraFinal(m_pasta->text()));
    if (Status s = cadastros::CriarPasta(m_pasta->text()); !s)
        return s;
    if (m_contexto.configuracao) {
        // The typed text and the erase box are reduced to one action. Replacing leaves a stored
        // password, keeping leaves the situation as it was, and the remaining action leaves none.
        const auto senha = cadastros::AlteracaoSenhaEmail::daCaixa(m_senha->text(), m_apagarSenha->isChecked());
        if (Status s = cadastros::GravarPreferenciasUsuario(*m_contexto.configuracao, preferenciasDaTela(), senha); !s)
            return s;
        // A senha já está guardada: a caixa volta a ficar em branco.
        m_senhaGravada = senha.acao == cadastros::AlteracaoSenhaEmail::Acao::Trocar
                         || (senha.acao == cadastros::AlteracaoSenhaEmail::Acao::Manter && m_senhaGravada);
        // The window may stay open if a later step fails, so the field is emptied and unlocked for
        // further use. The hint is refreshed only after m_senhaGravada has its new value, because
        // it is built from it.
        m_senha->clear();
        m_senha->setEnabled(true);
        mostrarSituacaoSenha();
        // Called only after the preferences were written, so a listener that reads them again
        // finds the new values.
        if (m_contexto.aoGravarEmail)
            m_contexto.aoGravarEmail();
    }
    if (m_contexto.definirMostrarDscrMenuShift)
        m_contexto.definirMostrarDscrMenuShift(m_mostrarDscrMenu->isChecked());

    // What the controls hold goes to the records first, because the next step works on the
    // datasets and knows nothing of the controls.
    for (DataSource *fonte : fontes())
        if (fonte)
            if (Status s = fonte->updateRecord(); !s)
                return s;
    // Receives the dataset that refused to save. It is tested for null before use, since a failure
    // need not point to one.
    platform::db::Dataset *recusado = nullptr;
    const std::vector<platform::db::Dataset *> lista = conjuntos();
    if (Status s = cadastros::GravarPendentes(lista, &recusado); !s) {
        // As tabelas do módulo de dados mostram as próprias falhas de gravação.
        if (recusado && recusado->events().onPostError)
            return platform::ui::silentAbort();
        return s;
    }
    // accept() ends in done(), so the table is read again and the main preferences are reopened
    // after the tables were saved.
    accept();
    return {};
}

// Drops pending edits in the tables and then has the bound controls read their fields again. The
// order matters: reloading first would show the values about to be discarded.
void TSETUP::Button1Click()
{
    const std::vector<platform::db::Dataset *> lista = conjuntos();
    cadastros::CancelarPendentes(lista);
    for (DataSource *fonte : fontes())
        if (fonte)
            for (platform::ui::FieldControl *c : fonte->controls())
                c->reload();
    // The base class is called by name because reject() of this class calls this method; calling
    // it here would recurse without end.
    QDialog::reject();
}

void TSETUP::reject()
{
    // Esc e o fechar da janela valem como "&Cancelar": nenhuma edição fica pendente
    // nas tabelas do módulo de dados, que outras janelas também gravam.
    Button1Click();
}

// Lets the user pick the image folder. The field holds a Windows path while the selection works on
// native ones, so the path is converted on the way in and again on the way out.
Status TSETUP::SpeedButton1Click()
{
    const QString inicio = cadastros::PastaInicialSelecao(m_pasta->text());
    const auto nativa = platform::settings::Paths::nativePath(inicio);
    // A start folder that has no native equivalent falls back to the root of the data paths, so
    // the selection can still open.
    const QString pastaNativa = nativa ? *nativa : platform::settings::Paths::root();
    std::optional<QString> escolhida;
    if (m_contexto.escolherPasta) {
        escolhida = m_contexto.escolherPasta(this, pastaNativa);
    } else {
        // Qt returns an empty text when the user cancels, and escolhida then stays unset, just as
        // when the callback returns nothing.
        const QString pasta =
            QFileDialog::getExistingDirectory(this, QStringLiteral("Selecionar diretório"), pastaNativa);
        if (!pasta.isEmpty())
            escolhida = pasta;
    }
    // The result is held back until the end so that the tidying of the path runs on success,
    // cancellation and failure alike. A folder with no Windows path leaves the earlier text in the
    // field and returns the error.
    Status resultado;
    if (escolhida) {
        if (const auto windows = cadastros::PastaWindowsDe(*escolhida))
            m_pasta->setText(*windows);
        else
            resultado = platform::makeError(
                QStringLiteral("A pasta escolhida não fica em nenhuma unidade de dados do sistema: ") + *escolhida);
    }
    m_pasta->setText(cadastros::SemBarraFinal(m_pasta->text()));
    return resultado;
}

// Lets the user choose a history and stores its code in the given column. Both the buttons and F2
// end here. A missing callback or a cancelled choice changes nothing and counts as success.
Status TSETUP::pesquisarHistorico(const QString &campo)
{
    if (!m_contexto.pesquisarHistorico)
        return {};
    const std::optional<QString> codigo = m_contexto.pesquisarHistorico(this);
    if (!codigo)
        return {};
    // Text still in the controls is handed to the record before the code is written to the same
    // row, so that other fields being edited are taken along. If that fails, the code is not
    // written.
    if (Status s = m_fonteSetup->updateRecord(); !s)
        return s;
    return cadastros::GravarCodigoHistorico(Table1(), campo, *codigo);
}

Status TSETUP::PesquisaCampoClick()
{
    // Without a focused widget the pointer is null, and so is the lookup for a column that is not
    // registered. The test on foco keeps these two nulls from counting as a match. With the focus
    // on any other field F2 does nothing.
    QWidget *foco = focusWidget();
    for (const char *campo : kCamposHistorico)
        if (foco && foco == m_controles.value(u8(campo)))
            return pesquisarHistorico(u8(campo));
    return {};
}

void TSETUP::BttnHistoricoEmailsClick()
{
    if (m_contexto.mostrarHistoricoEmails)
        m_contexto.mostrarHistoricoEmails(this);
}

void TSETUP::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    // done() marks the checks as closing; the mark is removed here so that a window shown a second
    // time checks its fields again.
    m_verificacoes->setClosing(false);
}

// Both OK and Cancel pass through here, since Qt routes accept() and reject() to done().
void TSETUP::done(int resultado)
{
    // Set before the base class hides the window, because hiding moves the focus and could
    // otherwise set off the check of the field being left.
    m_verificacoes->setClosing(true);
    QDialog::done(resultado);
    platform::db::Table &tabela = Table1();
    // The table is read again only when no edit is in progress. The window is already closed at
    // this point, so a failure goes to the log and does not stop the remaining steps.
    if (tabela.state() == platform::db::DatasetState::Browse)
        platform::logFailure(tabela.refresh(), u"preferências: reler a tabela");
    // Runs after the table was read again. An error is shown over the parent, since this window is
    // no longer visible.
    if (m_contexto.reabrirPreferenciaPrincipal)
        if (Status s = m_contexto.reabrirPreferenciaPrincipal(); !s)
            platform::ui::showError(parentWidget(), s.error());
}

// Reads the preferences row again before the window opens, so that editing starts from what is
// stored now. If that fails the window is not shown and the error goes to the caller. After exec()
// the result is a success whether the user confirmed or cancelled.
Status MostrarPreferencias(TSETUP &janela)
{
    if (Status s = cadastros::ReleLinhaPreferencias(janela.Table1()); !s)
        return s;
    janela.exec();
    return {};
}

} // namespace fiscal::janelas
