// A janela "Preferências" da folha.
#include "folha/shell/janelas/setup.h"

#include "common/tabelas/camposfolha.h"
#include "platform/db/dataset.h"
#include "platform/errors/logfailure.h"
#include "platform/settings/paths.h"
#include "platform/ui/datasource.h"
#include "platform/ui/fieldcontrols.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/servicehooks.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace folha::janelas {

namespace {

// The object name is read as Latin-1, so it has to stay within that set. The parent given here
// owns the box.
QCheckBox *caixa(const QString &legenda, const char *nome, bool marcada, QWidget *pai)
{
    auto *c = new QCheckBox(legenda, pai);
    c->setObjectName(QString::fromLatin1(nome));
    c->setChecked(marcada);
    return c;
}

QLineEdit *campo(const QString &texto, const char *nome, QWidget *pai)
{
    auto *e = new QLineEdit(texto, pai);
    e->setObjectName(QString::fromLatin1(nome));
    return e;
}

} // namespace

// Reads the stored preferences into m_lidas before any control exists, then fills the controls
// from that copy. Typing changes only the controls until BitBtn1Click gathers them with
// lerControles and writes them. The two D.S.R. fields take another path: they are bound to the
// setup dataset, so their values are posted or cancelled there and do not pass through the
// preferences. setup may be null, and each use of it is guarded.
TSETUP::TSETUP(platform::settings::RegistryIni &configuracao, platform::db::Dataset *setup,
               std::function<void(const shell::PreferenciasFolha &)> aoGravar, QWidget *parent, GanchosSetup ganchos)
    : QDialog(parent), m_cfg(configuracao), m_setup(setup), m_aoGravar(std::move(aoGravar)),
      m_lidas(shell::LerPreferenciasFolha(configuracao)), m_ganchos(std::move(ganchos))
{
    // Sem a escolha de pasta do programa, o diálogo de pastas comum.
    platform::ui::declareHooks(this, {{"padronizacaoVerbas", bool(m_ganchos.padronizacaoVerbas)},
                                      {"historicoEmails", bool(m_ganchos.historicoEmails)},
                                      {"escolherPasta", bool(m_ganchos.escolherPasta), true}});
    setObjectName(QStringLiteral("SETUP"));
    setWindowTitle(QStringLiteral("Preferências"));
    const shell::PreferenciasFolha &p = m_lidas;

    auto *email = new QGroupBox(QStringLiteral("E-mail"), this);
    auto *formEmail = new QFormLayout(email);
    m_nome = campo(p.conta.nomeRemetente, "EdtNomeRmttEmail", email);
    m_remetente = campo(p.conta.remetente, "EdtEdrcEmail", email);
    m_servidor = campo(p.conta.servidor, "EdtSmtpEmail", email);
    m_conta = campo(p.conta.conta, "EdtCtaEmail", email);
    m_senha = campo(p.conta.senha, "EdtSenhaEmail", email);
    platform::ui::hideTypedSecret(m_senha);
    m_seguranca = new QComboBox(email);
    m_seguranca->setObjectName(QStringLiteral("CmbBxSeguranca"));
    // Each entry carries its Security value as item data. Selection and reading back both use that
    // value and not the position, so the entries can be reordered or relabelled without changing
    // what is stored. A stored Smtps, for example, selects "SSL/TLS (465)".
    m_seguranca->addItem(QStringLiteral("STARTTLS (587)"), QVariant::fromValue(int(platform::mail::Security::StartTls)));
    m_seguranca->addItem(QStringLiteral("SSL/TLS (465)"), QVariant::fromValue(int(platform::mail::Security::Smtps)));
    m_seguranca->addItem(QStringLiteral("Nenhuma (25)"), QVariant::fromValue(int(platform::mail::Security::None)));
    m_seguranca->setCurrentIndex(m_seguranca->findData(QVariant::fromValue(int(p.conta.seguranca))));
    formEmail->addRow(QStringLiteral("Nome do remetente"), m_nome);
    formEmail->addRow(QStringLiteral("Endereço eletrônico do remetente (seu email)"), m_remetente);
    formEmail->addRow(QStringLiteral("Servidor de mensagens enviadas (SMTP)"), m_servidor);
    formEmail->addRow(QStringLiteral("Nome da conta"), m_conta);
    formEmail->addRow(QStringLiteral("Senha da conta"), m_senha);
    formEmail->addRow(QStringLiteral("Segurança da conexão"), m_seguranca);

    m_dtPgto = caixa(QStringLiteral("Preencher o campo data para pagamento na folha de pro-labore"),
                     "CkBxDtPgtoFolhProlaboreServicos", p.DtPgtoFolhaProlaboreServicos, this);
    m_assinatura = caixa(QStringLiteral("Incluir campo para assinatura da empresa no recibo de pagamento de autônomo"),
                         "CkBxAssinaturaEmpresaRPA", p.IncluirAssinaturaEmpresaRPA, this);
    m_privado = caixa(QStringLiteral("Utilizar diretório privativo para controle de sessão"), "CkBxPrivateDir",
                      p.PrivateDir, this);
    m_gps = caixa(QStringLiteral("Imprimir totalização da GPS no resumo da folha"), "CkBxImprTotlGpsRsmoFolh",
                  p.ImprTotlGpsRsmoFolh, this);
    m_menuShift = caixa(QStringLiteral("Mostrar descrição do menu quando a tecla shift estiver pressionada."),
                        "CkBxMostrarDscrMenu_Shift", p.MostrarDscrMenu_Shift, this);
    m_jpg = caixa(QStringLiteral("Salvar todos relatórios como jpg no diretório imagens (WebVorn na internet)"),
                  "CkBxSalvarRltrEmJpg", p.SalvarRltrEmJpg, this);
    m_pasta = campo(p.PastaRltrJpg, "EdtPastaRltrJpg", this);
    // Runs when the user leaves the field or presses Enter in it. Text set by code does not emit
    // editingFinished, which is why BitBtn1Click and SpeedButton1Click apply SemBarraFinal
    // themselves.
    connect(m_pasta, &QLineEdit::editingFinished, this, [this] { m_pasta->setText(shell::SemBarraFinal(m_pasta->text())); });
    m_proxy = caixa(QStringLiteral("Usar servidor proxy (este micro deve ser uma estação da rede e não o servidor)"),
                    "CkBxServidorProxy", p.CfgFTPProxy, this);
    m_proxyServidor = campo(p.CfgFTPProxyServer, "EdtServidorProxy", this);
    m_proxyServidor->setToolTip(QStringLiteral("Endereço IP ou nome do Host"));
    m_proxyPorta = campo(p.CfgFTPProxyPort, "EdtPorta", this);

    auto *governo = new QGroupBox(QStringLiteral("Arquivos do governo (Sefip)"), this);
    auto *formGoverno = new QFormLayout(governo);
    m_cnpjFornecedor = campo(p.Sefip_CnpjFornecedor, "EdtCnpjFornecedorSefip", governo);
    m_cnpjFornecedor->setToolTip(QStringLiteral("Em branco, vale o CNPJ do escritório (Arquivo › Contabilista)"));
    m_programaSefip = campo(p.Sefip_Programa, "EdtProgramaSefip", governo);
    m_programaConectividade = campo(p.Conectividade_Programa, "EdtProgramaConectividade", governo);
    formGoverno->addRow(QStringLiteral("CNPJ do fornecedor do programa"), m_cnpjFornecedor);
    formGoverno->addRow(QStringLiteral("Programa Sefip"), m_programaSefip);
    formGoverno->addRow(QStringLiteral("Programa Conectividade Social"), m_programaConectividade);

    auto *dsr = new QGroupBox(QStringLiteral(" D.S.R. "), this);
    auto *formDsr = new QFormLayout(dsr);
    auto *domingos = new platform::ui::DbLineEdit(dsr);
    domingos->setObjectName(QStringLiteral("DBEdtDomFer"));
    auto *uteis = new platform::ui::DbLineEdit(dsr);
    uteis->setObjectName(QStringLiteral("DBEdtDiasUteis"));
    // Without a dataset the two fields are still created and laid out, but stay unbound, and
    // nothing typed in them is stored.
    if (m_setup) {
        m_fonte = new platform::ui::DataSource(m_setup, this);
        domingos->bind(m_fonte, folha::campos::Numero_de_Dom_Fer);
        uteis->bind(m_fonte, folha::campos::Numero_Dias_Uteis);
    }
    formDsr->addRow(QStringLiteral("Qtde. de Dom/Feriados"), domingos);
    formDsr->addRow(QStringLiteral("Qtde. Dias Úteis"), uteis);

    m_escolherPasta = new QPushButton(QStringLiteral("..."), this);
    m_escolherPasta->setObjectName(QStringLiteral("SpeedButton1"));
    m_escolherPasta->setToolTip(QStringLiteral("Selecionar diretório"));
    // Buttons in a dialog are auto-default unless told otherwise. With this off, Enter pressed
    // while the button has the focus goes to OK instead of opening the folder choice.
    m_escolherPasta->setAutoDefault(false);
    // SpeedButton1Click only returns its conversion error; the message is shown here.
    connect(m_escolherPasta, &QPushButton::clicked, this, [this] {
        if (auto s = SpeedButton1Click(); !s)
            platform::ui::showError(this, s.error());
    });
    auto *linhaPasta = new QHBoxLayout;
    linhaPasta->addWidget(m_pasta, 1);
    linhaPasta->addWidget(m_escolherPasta);
    auto *outros = new QFormLayout;
    outros->addRow(QStringLiteral("Pasta para gravação das imagens jpg"), linhaPasta);
    outros->addRow(QStringLiteral("Endereço IP do servidor proxy (Ex.: 192.168.0.1)"), m_proxyServidor);
    outros->addRow(QStringLiteral("Porta (Exemplo: 21)"), m_proxyPorta);

    auto *ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("BitBtn1"));
    ok->setDefault(true);
    auto *cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    cancelar->setObjectName(QStringLiteral("Button1"));
    connect(ok, &QPushButton::clicked, this, &TSETUP::BitBtn1Click);
    // A pending D.S.R. edit is undone before closing, so it does not stay open in the dataset,
    // which lives outside this window. A failure to undo is only logged and does not stop the
    // window from closing.
    connect(cancelar, &QPushButton::clicked, this, [this] {
        if (m_setup && m_setup->isEditing())
            platform::logFailure(m_setup->cancel(), u"Preferências: desfazer o D.S.R.");
        reject();
    });
    m_padronizacao = new QPushButton(QStringLiteral("&Padronização Geral de Verbas"), this);
    m_padronizacao->setObjectName(QStringLiteral("Button2"));
    m_padronizacao->setAutoDefault(false);
    // Disabling the button when the hook is empty is what lets the click handler call it without a
    // test; calling an empty std::function throws. The history button below follows the same rule.
    m_padronizacao->setEnabled(static_cast<bool>(m_ganchos.padronizacaoVerbas));
    // A padronização abre por cima das preferências, que fecham depois dela.
    connect(m_padronizacao, &QPushButton::clicked, this, [this] {
        // The call gets this window as its argument, so the window must still be open at that
        // point. The reject that follows writes no preferences: whatever was changed in the
        // controls and not confirmed with OK is dropped.
        m_ganchos.padronizacaoVerbas(this);
        reject();
    });
    m_historico = new QPushButton(QStringLiteral("Histórico de Emails"), this);
    m_historico->setObjectName(QStringLiteral("BttnHistoricoEmails"));
    m_historico->setAutoDefault(false);
    m_historico->setEnabled(static_cast<bool>(m_ganchos.historicoEmails));
    // Unlike the standardisation button, this one leaves the preferences open, with the typed
    // values intact.
    connect(m_historico, &QPushButton::clicked, this, [this] { m_ganchos.historicoEmails(this); });
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(m_padronizacao);
    botoes->addWidget(m_historico);
    botoes->addStretch();
    botoes->addWidget(ok);
    botoes->addWidget(cancelar);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(email);
    // The boxes are created with the dialog as parent, but get their place only from this list. A
    // new checkbox must be added here as well as in lerControles.
    for (QCheckBox *c : {m_dtPgto, m_assinatura, m_privado, m_gps, m_menuShift, m_jpg, m_proxy})
        layout->addWidget(c);
    layout->addLayout(outros);
    layout->addWidget(governo);
    layout->addWidget(dsr);
    layout->addLayout(botoes);
}

// Starts from the copy in m_lidas and not from an empty structure, so a preference that has no
// control here keeps the value it was read with. It only collects: nothing is checked or written,
// and the folder is taken as typed. A new control needs a line here, or its change is lost on OK.
shell::PreferenciasFolha TSETUP::lerControles() const
{
    shell::PreferenciasFolha p = m_lidas;
    p.conta.nomeRemetente = m_nome->text();
    p.conta.remetente = m_remetente->text();
    p.conta.servidor = m_servidor->text();
    p.conta.conta = m_conta->text();
    p.conta.senha = m_senha->text();
    // The inverse of the filling in the constructor: the integer held as item data becomes the
    // Security value again.
    p.conta.seguranca = static_cast<platform::mail::Security>(m_seguranca->currentData().toInt());
    p.DtPgtoFolhaProlaboreServicos = m_dtPgto->isChecked();
    p.IncluirAssinaturaEmpresaRPA = m_assinatura->isChecked();
    p.PrivateDir = m_privado->isChecked();
    p.ImprTotlGpsRsmoFolh = m_gps->isChecked();
    p.MostrarDscrMenu_Shift = m_menuShift->isChecked();
    p.SalvarRltrEmJpg = m_jpg->isChecked();
    p.PastaRltrJpg = m_pasta->text();
    p.CfgFTPProxy = m_proxy->isChecked();
    p.CfgFTPProxyServer = m_proxyServidor->text();
    p.CfgFTPProxyPort = m_proxyPorta->text();
    p.Sefip_CnpjFornecedor = m_cnpjFornecedor->text();
    p.Sefip_Programa = m_programaSefip->text();
    p.Conectividade_Programa = m_programaConectividade->text();
    return p;
}

// Saves in a fixed order: the preferences, then the D.S.R. record, then the notice to the caller,
// and only then closes. A failure in either write shows its message and leaves the window open for
// another try. When the first write fails, the dataset has not been touched; when the post fails,
// the preferences are already written but m_aoGravar has not been called.
void TSETUP::BitBtn1Click()
{
    shell::PreferenciasFolha p = lerControles();
    p.PastaRltrJpg = shell::SemBarraFinal(p.PastaRltrJpg);
    // Puts the adjusted folder back in the field, so that what is on screen matches what is
    // written even if the window stays open after an error.
    m_pasta->setText(p.PastaRltrJpg);
    if (auto s = shell::GravarPreferenciasFolha(m_cfg, p); !s) {
        platform::ui::showError(this, s.error());
        return;
    }
    // Only the controls are emptied. p was gathered earlier, so m_lidas and the callback still
    // receive the proxy address and port as typed.
    if (!p.CfgFTPProxy) {
        m_proxyServidor->clear();
        m_proxyPorta->clear();
    }
    // From here on the written values are the base for lerControles, which matters if the post
    // below fails and OK is pressed again.
    m_lidas = p;
    // The post is made only with an edit in progress; when the D.S.R. values were not touched and
    // the dataset is just browsing, this step is skipped.
    if (m_setup && m_setup->isEditing())
        if (auto s = m_setup->post(); !s) {
            platform::ui::showError(this, s.error());
            return;
        }
    // Reached only after both writes succeeded, so the receiver can apply p as already stored. An
    // empty callback is allowed.
    if (m_aoGravar)
        m_aoGravar(p);
    accept();
}

// Lets the user pick the image folder and puts it in the field in Windows form; the preference
// itself is written only on OK. Paths are converted twice, to the native form to open the dialog
// and back to the Windows form for the field. Cancelling counts as success.
platform::Status TSETUP::SpeedButton1Click()
{
    // Começa na pasta do campo (ou na padrão); quando ela não existe, em "C:\".
    QString inicio = m_pasta->text().isEmpty() ? QString::fromUtf16(shell::kPastaRltrJpgPadrao) : m_pasta->text();
    auto nativa = platform::settings::Paths::nativePath(inicio);
    if (!nativa || !QFileInfo(*nativa).isDir())
        nativa = platform::settings::Paths::nativePath(u"C:\\");
    // Last resort: when not even "C:\" has a native path, the dialog starts at Paths::root().
    const QString pastaNativa = nativa ? *nativa : platform::settings::Paths::root();
    // Stays empty on cancel. The common dialog reports a cancel as an empty string, which is
    // turned into the same empty optional below, so both ways of choosing end alike.
    std::optional<QString> escolhida;
    if (m_ganchos.escolherPasta) {
        escolhida = m_ganchos.escolherPasta(this, pastaNativa);
    } else {
        const QString pasta = QFileDialog::getExistingDirectory(this, QStringLiteral("Selecionar diretório"), pastaNativa);
        if (!pasta.isEmpty())
            escolhida = pasta;
    }
    platform::Status resultado;
    // A folder with no Windows equivalent is refused: the field keeps its previous text and the
    // error, with the chosen path, goes back to the caller.
    if (escolhida) {
        if (const auto windows = platform::settings::Paths::windowsPath(*escolhida))
            m_pasta->setText(*windows);
        else
            resultado = platform::makeError(
                QStringLiteral("A pasta escolhida não fica em nenhuma unidade de dados do sistema: ") + *escolhida);
    }
    // Runs on each outcome, cancel and error included, so the field gets the same treatment as
    // when the user leaves it.
    m_pasta->setText(shell::SemBarraFinal(m_pasta->text()));
    return resultado;
}

} // namespace folha::janelas
