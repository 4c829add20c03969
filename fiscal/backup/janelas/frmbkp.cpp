// A janela de cópia de segurança do programa fiscal.
#include "fiscal/backup/janelas/frmbkp.h"

#include "common/backup/caminhosbackup.h"
#include "fiscal/backup/backupfiscal.h"
#include "platform/errors/abort.h"
#include "platform/settings/paths.h"

#include <QApplication>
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
#include <QTabWidget>
#include <QThread>
#include <QVBoxLayout>

namespace fiscal::janelas {

namespace {

QString formaWindowsJanela(const QString &nativo)
{
    const auto w = common::backup::CaminhoWindows(nativo);
    return w ? *w : nativo;
}

QString pastaInicial()
{
    const auto c = platform::settings::Paths::driveFolder(u"C:");
    return c ? *c : QString();
}

} // namespace

TFrmBkp::TFrmBkp(ContextoBackupFiscal contexto, QWidget *parent) : QDialog(parent), m_ctx(std::move(contexto))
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
    auto *lb = new QVBoxLayout(pBackup);
    auto *memo1 = new QPlainTextEdit(pBackup);
    memo1->setObjectName(QStringLiteral("Memo1"));
    memo1->setReadOnly(true);
    memo1->setPlainText(QStringLiteral(
        "O backup copia todas as tabelas do sistema e as empresas cadastradas com os seus lançamentos.\n"
        "Em rede, o backup deve ser feito no servidor.\n"
        "Use conjuntos de mídia diferentes (de preferência novos) para cada cópia."));
    lb->addWidget(memo1);
    auto *label2 = new QLabel(QStringLiteral("Obs.: no backup são inclusos apenas as tabelas do exercício atual. Para "
                                             "fazer backup de outro exercício, entre na opção Arquivo-Exercício Atual e "
                                             "altere-o."),
                              pBackup);
    label2->setWordWrap(true);
    lb->addWidget(label2);
    m_inclIndx = new QCheckBox(QStringLiteral("Incluir arquivos de índ&ices"), pBackup);
    m_inclIndx->setChecked(true);
    m_rndxRstr = new QCheckBox(QStringLiteral("&Reindexar após restauração"), pBackup);
    m_geral = new QCheckBox(QStringLiteral("Backup Geral (todas empresas)"), pBackup);
    m_geral->setChecked(true);
    m_especificos = new QCheckBox(QStringLiteral("Arquivos específicos"), pBackup);
    m_especificos->setToolTip(QStringLiteral("Arquivos que você selecionar manualmente."));
    for (QWidget *w : {static_cast<QWidget *>(m_inclIndx), static_cast<QWidget *>(m_rndxRstr),
                       static_cast<QWidget *>(m_geral), static_cast<QWidget *>(m_especificos)})
        lb->addWidget(w);
    auto *linhaEmpresa = new QHBoxLayout;
    m_empresaAtual = new QLabel(QStringLiteral("Empresa Atual:"), pBackup);
    m_codEmpresa = new QLabel(pBackup);
    m_razaoSocial = new QLabel(pBackup);
    linhaEmpresa->addWidget(m_empresaAtual);
    linhaEmpresa->addWidget(m_codEmpresa);
    linhaEmpresa->addWidget(m_razaoSocial, 1);
    lb->addLayout(linhaEmpresa);
    mostrarEmpresa(false);
    auto *botoes = new QHBoxLayout;
    m_bckp = new QPushButton(QStringLiteral("&Backup"), pBackup);
    m_rstr = new QPushButton(QStringLiteral("&Restaurar"), pBackup);
    m_fchr = new QPushButton(QStringLiteral("&Fechar"), pBackup);
    botoes->addWidget(m_bckp);
    botoes->addWidget(m_rstr);
    botoes->addStretch();
    botoes->addWidget(m_fchr);
    lb->addLayout(botoes);
    m_paginas->addTab(pBackup, QStringLiteral("&Backup"));

    // "&Conteúdo"
    auto *pConteudo = new QWidget;
    auto *lc = new QVBoxLayout(pConteudo);
    m_lista = new QListWidget(pConteudo);
    m_lista->setSortingEnabled(true);
    lc->addWidget(m_lista);
    auto *bc = new QHBoxLayout;
    m_adicionarPath = new QPushButton(QStringLiteral("&Adicionar"), pConteudo);
    m_limparTudo = new QPushButton(QStringLiteral("&Limpar"), pConteudo);
    bc->addWidget(m_adicionarPath);
    bc->addWidget(m_limparTudo);
    bc->addStretch();
    lc->addLayout(bc);
    m_paginas->addTab(pConteudo, QStringLiteral("&Conteúdo"));

    // "&Suporte"
    auto *pSuporte = new QWidget;
    auto *ls = new QVBoxLayout(pSuporte);
    ls->addWidget(new QLabel(QStringLiteral("Utilize a opção abaixo para enviar arquivos de backup ao suporte, pela "
                                            "conta de e-mail do escritório."),
                             pSuporte));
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

    connect(m_inclIndx, &QCheckBox::clicked, this, &TFrmBkp::CkBxInclArqvIndxClick);
    connect(m_geral, &QCheckBox::clicked, this, &TFrmBkp::CkBxBackupGeralClick);
    connect(m_bckp, &QPushButton::clicked, this, &TFrmBkp::BttnBckpClick);
    connect(m_rstr, &QPushButton::clicked, this, &TFrmBkp::BttnRstrClick);
    connect(m_fchr, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_adicionarPath, &QPushButton::clicked, this, &TFrmBkp::BttnAdicionarPathClick);
    connect(m_limparTudo, &QPushButton::clicked, m_lista, &QListWidget::clear);
    connect(m_adicionar, &QPushButton::clicked, this, &TFrmBkp::BttnAdicionarClick);
    connect(m_limpar, &QPushButton::clicked, m_memo, &QPlainTextEdit::clear);
    connect(m_enviar, &QPushButton::clicked, this, &TFrmBkp::BttnEnviarClick);

    common::backup::GanchosCopia g;
    g.fecharTabelas = [this] {
        if (m_restaurando)
            m_lista->clear();
        if (m_ctx.fecharTabelas)
            m_ctx.fecharTabelas();
    };
    g.reabrirTabelas = m_ctx.reabrirTabelas;
    g.andamento = [this](const QString &nome, int pct) {
        m_progresso->setText(nome);
        if (pct >= 0)
            m_barra->setValue(pct);
    };
    g.restaurado = [this](const QString &nome) { m_lista->addItem(nome); };
    g.volumeGravado = [this](const QString &volume) { m_memo->appendPlainText(volume); };
    g.escolherArquivoGravar = [this](const QString &titulo, const QString &nome, const QString &filtro) {
        std::optional<QString> escolhido;
        if (m_ctx.escolherGravar) {
            escolhido = m_ctx.escolherGravar(titulo, nome, filtro);
        } else {
            const QString f = QFileDialog::getSaveFileName(this, titulo, pastaInicial() + u'/' + nome, filtro);
            if (!f.isEmpty())
                escolhido = f;
        }
        if (escolhido) {
            m_memo->clear();
            m_memo->appendPlainText(*escolhido);
        }
        return escolhido;
    };
    g.processarEventos = [] { QApplication::processEvents(QEventLoop::ExcludeUserInputEvents); };
    m_copia = std::make_unique<common::backup::CopiaSeguranca>(backup::ConfiguracaoBackupFiscal(m_ctx.pastaDados),
                                                               *m_ctx.ui, std::move(g));
    CkBxInclArqvIndxClick();
}

TFrmBkp::~TFrmBkp() = default;

void TFrmBkp::mostrarEmpresa(bool mostrar)
{
    m_empresaAtual->setVisible(mostrar);
    m_codEmpresa->setVisible(mostrar);
    m_razaoSocial->setVisible(mostrar);
    if (mostrar) {
        m_codEmpresa->setText(m_ctx.codigoEmpresa ? m_ctx.codigoEmpresa() : QString());
        m_razaoSocial->setText(m_ctx.razaoEmpresa ? m_ctx.razaoEmpresa() : QString());
    }
}

QStringList TFrmBkp::mascaras() const
{
    QStringList r;
    for (int i = 0; i < m_lista->count(); ++i)
        r << m_lista->item(i)->text();
    return r;
}

void TFrmBkp::CkBxInclArqvIndxClick()
{
    if (m_especificos->isChecked())
        return;
    m_lista->clear();
    const QString codigo = m_ctx.codigoEmpresa ? m_ctx.codigoEmpresa() : QString();
    const QString exercicio = m_ctx.pastaExercicio.isEmpty() ? m_ctx.pastaDados : m_ctx.pastaExercicio;
    m_lista->addItems(backup::MascarasBackupFiscal(m_geral->isChecked(), m_inclIndx->isChecked(),
                                                   formaWindowsJanela(m_ctx.pastaDados), formaWindowsJanela(exercicio),
                                                   codigo));
}

void TFrmBkp::CkBxBackupGeralClick()
{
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
    mostrarEmpresa(!m_geral->isChecked());
    CkBxInclArqvIndxClick();
}

void TFrmBkp::BttnBckpClick()
{
    m_barra->setValue(0);
    auto feito = m_copia->FazerBackup([this] {
        CkBxInclArqvIndxClick();
        return mascaras();
    });
    (void)feito;  // os erros já foram mostrados pela cópia; um cancelamento não diz nada
}

void TFrmBkp::BttnRstrClick()
{
    const auto arquivo = m_ctx.ui->escolherArquivo(QStringLiteral("Restauração de backup"),
                                                   QStringLiteral("Backup Vorn (*.001);;Todos os arquivos (*)"),
                                                   pastaInicial());
    if (!arquivo)
        return;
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
    // "Reindexar após restauração": com as tabelas ainda fechadas, refaz os índices
    // das tabelas que voltaram do backup.
    if (r && m_rndxRstr->isChecked()) {
        const QStringList falhas =
            common::backup::ReindexarRestaurados(*r, m_ctx.pastaDados, [this](const QString &arquivo, int porcentagem) {
                m_progresso->setText(QStringLiteral("Reindexando ") + arquivo);
                m_barra->setValue(porcentagem);
                QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            });
        m_progresso->clear();
        if (!falhas.isEmpty())
            m_ctx.ui->erro(common::backup::TextoFalhaReindexacao(falhas));
    }
    backup::DepoisDaRestauracao(m_inclIndx->isChecked(), *m_ctx.ui, m_ctx.reabrirTabelas);
}

void TFrmBkp::BttnAdicionarPathClick()
{
    const auto r = m_ctx.ui->perguntar(QStringLiteral("Adicionar caminho"),
                                       QStringLiteral("Informe o caminho/arquivo a ser adicionado:"));
    m_lista->addItem(r && !r->trimmed().isEmpty() ? *r : QStringLiteral("C:\\Jub\\DuroDazu\\Dados\\*.*"));
}

void TFrmBkp::BttnAdicionarClick()
{
    const auto r = m_ctx.ui->escolherArquivo(QStringLiteral("Envio de backup para o Suporte Vorn"),
                                             QStringLiteral("Backup Vorn (VornEscrita*);;Todos os arquivos (*)"),
                                             pastaInicial());
    if (r)
        m_memo->appendPlainText(*r);
}

void TFrmBkp::BttnEnviarClick()
{
    const comum::ContaEmail conta = m_ctx.contaEmail ? m_ctx.contaEmail() : comum::ContaEmail{};
    const QString razao = m_ctx.razaoContador ? m_ctx.razaoContador() : QString();
    const QStringList respostas = common::backup::PerguntasSuporte(*m_ctx.ui, razao + QStringLiteral(" - ") + conta.remetente);
    auto mensagem = common::backup::MensagemSuporte(conta, m_ctx.enderecos,
                                                    m_ctx.estadoContador ? m_ctx.estadoContador() : QString(),
                                                    respostas, m_memo->toPlainText().split(u'\n'));
    if (!mensagem) {
        m_ctx.ui->erro(mensagem.error().text());
        return;
    }
    platform::Status enviado;
    if (m_ctx.enviar) {
        enviado = m_ctx.enviar(*mensagem);
    } else {
        // O envio bloqueia: roda fora da linha da janela, que segue redesenhando.
        QPointer<TFrmBkp> eu(this);
        const auto andamento = [eu](const platform::mail::SendProgress &p) {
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
        QEventLoop espera;
        QThread *linha = QThread::create([&] { enviado = common::backup::EnviarSuporte(conta, *mensagem, andamento); });
        connect(linha, &QThread::finished, &espera, &QEventLoop::quit);
        setEnabled(false);
        linha->start();
        espera.exec();
        linha->wait();
        delete linha;
        setEnabled(true);
    }
    if (!enviado) {
        m_ctx.ui->erro(enviado.error().text());
        return;
    }
    m_ctx.ui->informar(QStringLiteral("O backup foi enviado para o Suporte Técnico Vorn com sucesso!!!"));
    m_progresso->clear();
    m_work->clear();
}

} // namespace fiscal::janelas
