// A janela de cópia de segurança comum aos dois programas.
#include "common/backup/copia/janelas/janelacopia.h"

#include "common/backup/caminhosbackup.h"
#include "common/regras/pastagravacao.h"
#include "platform/errors/abort.h"
#include "platform/settings/paths.h"

#include <QApplication>
#include <QDir>
#include <QCheckBox>
#include <QEventLoop>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QKeySequence>
#include <QShortcutEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QThread>
#include <QVBoxLayout>

namespace common::backup::janelas {

// Runs the backup window: builds its three pages, turns button clicks into calls on a
// CopiaSeguranca, and shows progress and results through the hooks given to that object. Backup
// refills the list with masks and hands them over; restore empties the same list and fills it with
// restored files. The support memo gathers the backup's volumes and any files added by hand, and
// sending reads its lines as attachments. Program-specific parts, such as closing tables or
// choosing a company, come from the context's callbacks, many of them optional.
QString FormaWindowsJanela(const QString &nativo)
{
    const auto w = common::backup::CaminhoWindows(nativo);
    return w ? *w : nativo;
}

// Gives an empty string when no folder answers for C:; BttnRstrClick then proposes the bare file
// name instead of a full path.
QString PastaInicialCopia()
{
    const auto c = platform::settings::Paths::driveFolder(u"C:");
    return c ? *c : QString();
}

// The widgets come first, then the hooks that write to them, and m_copia last. The `ui` pointer in
// the context must not be null and its object must outlive the window, because m_copia keeps a
// reference to it.
JanelaCopia::JanelaCopia(const ContextoCopia &contexto, const TextosCopia &textos,
                         common::backup::ConfiguracaoCopia configuracao, QWidget *parent)
    : QDialog(parent), m_ctx(contexto), m_filtroSuporte(textos.filtroSuporte)
{
    setWindowTitle(QStringLiteral("Cópia de Segurança (Backup e Restore)"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto *raiz = new QVBoxLayout(this);
    m_progresso = new QLabel(this);
    QFont negrito = m_progresso->font();
    negrito.setBold(true);
    m_progresso->setFont(negrito);
    m_progresso->setStyleSheet(QStringLiteral("color: red"));
    raiz->addWidget(m_progresso);
    m_paginas = new QTabWidget(this);
    raiz->addWidget(m_paginas);

    // "&Backup"
    auto *pBackup = new QWidget;
    m_layoutBackup = new QVBoxLayout(pBackup);
    if (!textos.rotuloLembrete.isEmpty())
        m_layoutBackup->addWidget(new QLabel(textos.rotuloLembrete, pBackup));
    auto *memo1 = new QPlainTextEdit(pBackup);
    memo1->setObjectName(QStringLiteral("Memo1"));
    memo1->setReadOnly(true);
    memo1->setPlainText(textos.lembrete);
    m_layoutBackup->addWidget(memo1);
    if (!textos.observacao.isEmpty()) {
        auto *observacao = new QLabel(textos.observacao, pBackup);
        observacao->setWordWrap(true);
        m_layoutBackup->addWidget(observacao);
    }
    m_inclIndx = new QCheckBox(QStringLiteral("Incluir arquivos de índ&ices"), pBackup);
    m_inclIndx->setChecked(true);
    m_geral = new QCheckBox(QStringLiteral("Backup Geral (todas empresas)"), pBackup);
    m_geral->setChecked(true);
    m_layoutBackup->addWidget(m_inclIndx);
    m_layoutBackup->addWidget(m_geral);
    auto *linhaEmpresa = new QHBoxLayout;
    m_empresaAtual = new QLabel(QStringLiteral("Empresa Atual:"), pBackup);
    m_codEmpresa = new QLabel(pBackup);
    m_razaoSocial = new QLabel(pBackup);
    linhaEmpresa->addWidget(m_empresaAtual);
    linhaEmpresa->addWidget(m_codEmpresa);
    linhaEmpresa->addWidget(m_razaoSocial, 1);
    m_layoutBackup->addLayout(linhaEmpresa);
    // Matches the general backup box, which starts checked: the company labels only appear for a
    // backup of a single company.
    mostrarEmpresa(false);
    auto *botoes = new QHBoxLayout;
    m_bckp = new QPushButton(QStringLiteral("&Backup"), pBackup);
    m_rstr = new QPushButton(QStringLiteral("&Restaurar"), pBackup);
    m_fchr = new QPushButton(QStringLiteral("&Fechar"), pBackup);
    botoes->addWidget(m_bckp);
    botoes->addWidget(m_rstr);
    botoes->addStretch();
    botoes->addWidget(m_fchr);
    m_layoutBackup->addLayout(botoes);
    m_paginas->addTab(pBackup, QStringLiteral("&Backup"));
    // A página "&Backup" e o botão "&Backup" têm a mesma letra: Alt+B mostra a página
    // e, com ela à vista, aperta o botão (não fica indo de um ao outro).
    m_paginas->tabBar()->installEventFilter(this);
    m_bckp->installEventFilter(this);

    // "&Conteúdo"
    auto *pConteudo = new QWidget;
    m_layoutConteudo = new QVBoxLayout(pConteudo);
    m_lista = new QListWidget(pConteudo);
    // Sorting applies to masks and restored files alike, so mascaras() returns them in sorted
    // order, not in the order they were added.
    m_lista->setSortingEnabled(true);
    m_layoutConteudo->addWidget(m_lista);
    m_paginas->addTab(pConteudo, QStringLiteral("&Conteúdo"));

    // "&Suporte"
    auto *pSuporte = new QWidget;
    auto *ls = new QVBoxLayout(pSuporte);
    ls->addWidget(new QLabel(textos.explicacaoSuporte, pSuporte));
    if (!textos.rotuloListaSuporte.isEmpty())
        ls->addWidget(new QLabel(textos.rotuloListaSuporte, pSuporte));
    m_memo = new QPlainTextEdit(pSuporte);
    ls->addWidget(m_memo);
    auto *bs = new QHBoxLayout;
    m_adicionar = new QPushButton(QStringLiteral("&Adicionar"), pSuporte);
    m_limpar = new QPushButton(QStringLiteral("&Limpar todos"), pSuporte);
    m_enviar = new QPushButton(QStringLiteral("&Enviar"), pSuporte);
    m_work = new QLabel(pSuporte);
    bs->addWidget(m_adicionar);
    bs->addWidget(m_limpar);
    bs->addWidget(m_enviar);
    bs->addWidget(m_work, 1);
    ls->addLayout(bs);
    m_paginas->addTab(pSuporte, QStringLiteral("&Suporte"));

    m_barra = new QProgressBar(this);
    m_barra->setRange(0, 100);
    m_barra->setValue(0);
    raiz->addWidget(m_barra);
    resize(560, 420);

    // `clicked` fires on user action only, so a setChecked() made by the handlers does not call
    // them again.
    connect(m_inclIndx, &QCheckBox::clicked, this, &JanelaCopia::CkBxInclArqvIndxClick);
    connect(m_geral, &QCheckBox::clicked, this, &JanelaCopia::CkBxBackupGeralClick);
    connect(m_bckp, &QPushButton::clicked, this, &JanelaCopia::BttnBckpClick);
    connect(m_rstr, &QPushButton::clicked, this, &JanelaCopia::BttnRstrClick);
    connect(m_fchr, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_adicionar, &QPushButton::clicked, this, &JanelaCopia::BttnAdicionarClick);
    connect(m_limpar, &QPushButton::clicked, m_memo, &QPlainTextEdit::clear);
    connect(m_enviar, &QPushButton::clicked, this, &JanelaCopia::BttnEnviarClick);

    common::backup::GanchosCopia g;
    g.fecharTabelas = [this] {
        // The list is emptied here, not at the click, because a restore closes the tables only
        // after the title check and the confirmation; a cancelled restore keeps the list. During a
        // backup the list holds masks and is left alone.
        if (m_restaurando)
            m_lista->clear();
        if (m_ctx.fecharTabelas)
            m_ctx.fecharTabelas();
    };
    g.reabrirTabelas = m_ctx.reabrirTabelas;
    g.andamento = [this](const QString &nome, int pct) {
        m_progresso->setText(nome);
        // A negative percentage means that only the name is known, as in a restore, so the bar
        // keeps its last value.
        if (pct >= 0)
            m_barra->setValue(pct);
    };
    g.restaurado = [this](const QString &nome) {
        m_lista->addItem(nome);
        arquivoRestaurado(nome);
    };
    // A lista do suporte mostra os arquivos como o usuário os conhece ("A:\\VornEscrita.001").
    g.volumeGravado = [this](const QString &volume) { m_memo->appendPlainText(comum::CaminhoDoEscritorio(volume)); };
    g.escolherArquivoGravar = [this](const QString &titulo, const QString &nome, const QString &filtro) {
        std::optional<QString> escolhido;
        if (m_ctx.escolherGravar) {
            escolhido = m_ctx.escolherGravar(titulo, nome, filtro);
        } else {
            const QString f = QFileDialog::getSaveFileName(this, titulo, PastaInicialCopia() + u'/' + nome, filtro);
            if (!f.isEmpty())
                escolhido = comum::ArquivoDoDialogo(f);
        }
        // A newly chosen file starts the support list afresh, and volumeGravado then appends the
        // further volumes. Cancelling the dialog keeps the previous list.
        if (escolhido) {
            m_memo->clear();
            m_memo->appendPlainText(comum::CaminhoDoEscritorio(*escolhido));
        }
        return escolhido;
    };
    // Lets the window repaint between blocks but holds back clicks and keys, which could otherwise
    // start a second operation in the middle of this one.
    g.processarEventos = [] { QApplication::processEvents(QEventLoop::ExcludeUserInputEvents); };
    // The hooks capture `this`, so the copy object must not be used after the window is gone.
    m_copia = std::make_unique<common::backup::CopiaSeguranca>(std::move(configuracao), *m_ctx.ui, std::move(g));
}

JanelaCopia::~JanelaCopia() = default;

void JanelaCopia::mostrarEmpresa(bool mostrar)
{
    m_empresaAtual->setVisible(mostrar);
    m_codEmpresa->setVisible(mostrar);
    m_razaoSocial->setVisible(mostrar);
    if (mostrar) {
        m_codEmpresa->setText(m_ctx.codigoEmpresa ? m_ctx.codigoEmpresa() : QString());
        m_razaoSocial->setText(m_ctx.razaoEmpresa ? m_ctx.razaoEmpresa() : QString());
    }
}

// For work done in the window's own thread: without the processEvents call the new text and bar
// would not be drawn until that work returned. User input stays excluded meanwhile.
void JanelaCopia::mostrarAndamento(const QString &texto, int pct)
{
    m_progresso->setText(texto);
    m_barra->setValue(pct);
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void JanelaCopia::limparAndamento()
{
    m_progresso->clear();
}

// Takes the list exactly as displayed, so it has to be refreshed through CkBxInclArqvIndxClick
// before its contents are used as masks.
QStringList JanelaCopia::mascaras() const
{
    QStringList r;
    for (int i = 0; i < m_lista->count(); ++i)
        r << m_lista->item(i)->text();
    return r;
}

void JanelaCopia::CkBxInclArqvIndxClick()
{
    const std::optional<QStringList> lista = mascarasDoBackup();
    // No value leaves the displayed list untouched, whereas an empty list clears it.
    if (!lista)
        return;
    m_lista->clear();
    m_lista->addItems(*lista);
}

void JanelaCopia::CkBxBackupGeralClick()
{
    // The box has already changed state when this runs: unchecked means the user has just asked
    // for a single company. Both refusals check it again and return before the labels or masks
    // change. A missing haEmpresas callback counts as having companies.
    if (!m_geral->isChecked()) {
        if (m_ctx.haEmpresas && !m_ctx.haEmpresas()) {
            m_ctx.ui->mensagem(QStringLiteral("Primeiramente, cadastre uma empresa."));
            m_geral->setChecked(true);
            return;
        }
        if (m_ctx.escolherEmpresa && !m_ctx.escolherEmpresa()) {
            m_geral->setChecked(true);
            return;
        }
    }
    // Comes after the company choice, because the labels read the code and name at this moment;
    // the masks are then rebuilt for the new scope.
    mostrarEmpresa(!m_geral->isChecked());
    CkBxInclArqvIndxClick();
}

void JanelaCopia::BttnBckpClick()
{
    m_barra->setValue(0);
    // The masks are worked out when FazerBackup asks for them, not at the click, so they follow
    // the boxes as they stand then.
    auto feito = m_copia->FazerBackup([this] {
        CkBxInclArqvIndxClick();
        return mascaras();
    });
    // Os erros já foram mostrados pela cópia e um cancelamento não diz nada; o backup
    // completo termina dizendo onde ficou.
    if (feito && *feito)
        m_ctx.ui->informar(QStringLiteral("Backup concluído com sucesso.\r\rArquivo: ")
                           + FormaWindowsJanela(m_copia->nomeBackup()));
}

void JanelaCopia::BttnRstrClick()
{
    // Proposto: o nome padrão do backup na raiz de C:.
    const QString pasta = PastaInicialCopia();
    const auto arquivo = m_ctx.ui->escolherArquivo(QStringLiteral("Restauração de backup"),
                                                   QStringLiteral("Backup Vorn (*.001);;Todos os arquivos (*)"),
                                                   pasta.isEmpty() ? m_copia->nomePadrao()
                                                                   : QDir(pasta).filePath(m_copia->nomePadrao()));
    if (!arquivo)
        return;
    // Runs once a file is chosen but before the title check and the confirmation, so it also
    // happens for a restore that is then cancelled.
    antesDaRestauracao();
    // Set only around Restaurar, so that the fecharTabelas hook can tell a restore from a backup;
    // it is reset before any of the returns below.
    m_restaurando = true;
    auto r = m_copia->Restaurar(*arquivo);
    m_restaurando = false;
    // Um cancelamento antes de fechar as tabelas (título de outro sistema, confirmação
    // negada) deixa tudo como estava.
    if (!r && platform::ui::isSilentAbort(r.error()))
        return;
    // Uma restauração recusada ou interrompida antes da troca não mudou nada: as
    // tabelas voltam a abrir como estavam.
    if (!r && m_copia->ArquivosTrocados() == 0) {
        if (m_ctx.reabrirTabelas)
            m_ctx.reabrirTabelas();
        return;
    }
    // The tables are still closed here. A success passes the restored files; a failure after, say,
    // 3 replaced files passes no value, since the data folder has changed even though the restore
    // did not finish. The result decides whether closing the system is offered.
    if (depoisDaRestauracao(r ? std::optional<QStringList>(*r) : std::nullopt))
        oferecerFechamento();
}

QString PerguntaFecharSistema()
{
    return QStringLiteral("O sistema deverá ser fechado e aberto novamente.\r\rDeseja fechar o sistema agora?");
}

void JanelaCopia::oferecerFechamento()
{
    if (!m_ctx.ui->simNao(PerguntaFecharSistema()))
        return;
    // A program with its own way of closing takes over completely; the window is then not rejected
    // here.
    if (m_ctx.fecharSistema) {
        m_ctx.fecharSistema();
        return;
    }
    // The modal window closes first; the application then leaves its main loop.
    reject();
    QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

void JanelaCopia::BttnAdicionarClick()
{
    const auto r = m_ctx.ui->escolherArquivo(QStringLiteral("Envio de backup para o Suporte Vorn"), m_filtroSuporte,
                                             PastaInicialCopia());
    // Adds to the memo without replacing it, so backup volumes and hand-picked files can go in the
    // same message.
    if (r)
        m_memo->appendPlainText(comum::CaminhoDoEscritorio(*r));
}

void JanelaCopia::BttnEnviarClick()
{
    const comum::ContaEmail conta = m_ctx.contaEmail ? m_ctx.contaEmail() : comum::ContaEmail{};
    // Sem conta para enviar, nada se pergunta.
    if (const platform::Status pronta = common::backup::ConferirContaSuporte(conta); !pronta) {
        m_ctx.ui->erro(pronta.error().text());
        return;
    }
    const QString razao = m_ctx.razaoContador ? m_ctx.razaoContador() : QString();
    QStringList anexos;
    // Each memo line becomes one attachment, turned back from the form shown to the user into a
    // path. The split keeps empty parts, so an empty memo still yields one empty entry.
    for (const QString &linha : m_memo->toPlainText().split(u'\n'))
        anexos << comum::CaminhoDigitado(linha);
    // A cancelled question returns its proposed text, so cancelling here does not stop the
    // sending.
    const QStringList respostas = common::backup::PerguntasSuporte(*m_ctx.ui, razao + QStringLiteral(" - ") + conta.remetente);
    auto mensagem = common::backup::MensagemSuporte(conta, m_ctx.enderecos,
                                                    m_ctx.estadoContador ? m_ctx.estadoContador() : QString(),
                                                    respostas, anexos);
    if (!mensagem) {
        m_ctx.ui->erro(mensagem.error().text());
        return;
    }
    platform::Status enviado;
    if (m_ctx.enviar) {
        enviado = m_ctx.enviar(*mensagem);
    } else {
        // O envio bloqueia: roda fora da linha da janela, que segue redesenhando.
        QPointer<JanelaCopia> eu(this);
        const auto andamento = [eu](const platform::mail::SendProgress &p) {
            // The handler is called from the sending thread, while widgets may only be touched in
            // the main one. Invoking through qApp queues the update there, with its own copy of
            // `p`.
            QMetaObject::invokeMethod(qApp, [eu, p] {
                if (!eu)
                    return;
                if (p.stage == platform::mail::SendProgress::Stage::Sending)
                    eu->m_work->setText(QString::number(p.bytesSent));
                else {
                    eu->m_progresso->setText(p.text);
                    if (eu->m_ctx.barraEstado)
                        eu->m_ctx.barraEstado(p.text);
                }
            });
        };
        // The local loop keeps this function, and with it the variables the thread uses by
        // reference, alive until sending ends.
        QEventLoop espera;
        QThread *linha = QThread::create([&] { enviado = common::backup::EnviarSuporte(conta, *mensagem, andamento); });
        connect(linha, &QThread::finished, &espera, &QEventLoop::quit);
        // The local loop still handles input, so without this the user could press send again or
        // close the window during the sending.
        setEnabled(false);
        linha->start();
        espera.exec();
        // `finished` is emitted shortly before the thread really ends, and deleting a running
        // QThread aborts the program. After the wait, `enviado` holds its final value.
        linha->wait();
        delete linha;
        setEnabled(true);
    }
    if (!enviado) {
        // The progress texts stay on screen after a failure, showing how far the sending got; only
        // a success clears them.
        m_ctx.ui->erro(enviado.error().text());
        return;
    }
    m_ctx.ui->informar(QStringLiteral("O backup foi enviado para o Suporte Técnico Vorn com sucesso!!!"));
    m_progresso->clear();
    m_work->clear();
}

// Both the tab bar and the button receive the Alt+B shortcut event, and both lead here to the same
// decision. Other shortcuts, such as Alt+C for the contents page, go on to the normal handling.
bool JanelaCopia::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() == QEvent::Shortcut && (objeto == m_paginas->tabBar() || objeto == m_bckp)
        && static_cast<QShortcutEvent *>(evento)->key() == QKeySequence(Qt::ALT | Qt::Key_B)) {
        QWidget *pagina = m_bckp->parentWidget();
        // Climbs from the button to the widget that is a page of the tab set; indexOf gives -1 for
        // anything else. This keeps working if the button is placed inside a nested container.
        while (pagina && m_paginas->indexOf(pagina) < 0)
            pagina = pagina->parentWidget();
        if (pagina && m_paginas->currentWidget() != pagina)
            m_paginas->setCurrentWidget(pagina);
        else if (m_bckp->isEnabled())
            m_bckp->animateClick();
        // The event is consumed even when the button is disabled, so Alt+B then does nothing while
        // the page is showing.
        return true;
    }
    return QDialog::eventFilter(objeto, evento);
}

} // namespace common::backup::janelas
