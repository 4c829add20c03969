// A janela de cópia de segurança do programa fiscal.
#include "fiscal/backup/janelas/frmbkp.h"

#include "fiscal/backup/backupfiscal.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace fiscal::janelas {

namespace {

common::backup::janelas::TextosCopia textosFiscal()
{
    common::backup::janelas::TextosCopia t;
    t.lembrete = QStringLiteral(
        "O backup copia todas as tabelas do sistema e as empresas cadastradas com os seus lançamentos.\n"
        "Em rede, o backup deve ser feito no servidor.\n"
        "Use conjuntos de mídia diferentes (de preferência novos) para cada cópia.");
    t.observacao = QStringLiteral("Obs.: no backup são inclusos apenas as tabelas do exercício atual. Para fazer "
                                  "backup de outro exercício, entre na opção Arquivo-Exercício Atual e altere-o.");
    t.explicacaoSuporte = QStringLiteral(
        "Utilize a opção abaixo para enviar arquivos de backup ao suporte, pela conta de e-mail do escritório.");
    t.filtroSuporte = QStringLiteral("Backup Vorn (VornEscrita*);;Todos os arquivos (*)");
    return t;
}

} // namespace

TFrmBkp::TFrmBkp(ContextoBackupFiscal contexto, QWidget *parent)
    : JanelaCopia(contexto, textosFiscal(), backup::ConfiguracaoBackupFiscal(contexto.pastaDados), parent),
      m_pastaExercicio(contexto.pastaExercicio)
{
    // "Reindexar após restauração" logo abaixo dos índices; "Arquivos específicos"
    // logo abaixo do backup geral.
    m_rndxRstr = new QCheckBox(QStringLiteral("&Reindexar após restauração"));
    layoutBackup()->insertWidget(layoutBackup()->indexOf(CkBxInclArqvIndx()) + 1, m_rndxRstr);
    m_especificos = new QCheckBox(QStringLiteral("Arquivos específicos"));
    m_especificos->setToolTip(QStringLiteral("Arquivos que você selecionar manualmente."));
    layoutBackup()->insertWidget(layoutBackup()->indexOf(CkBxBackupGeral()) + 1, m_especificos);

    auto *bc = new QHBoxLayout;
    m_adicionarPath = new QPushButton(QStringLiteral("&Adicionar"));
    m_limparTudo = new QPushButton(QStringLiteral("&Limpar"));
    bc->addWidget(m_adicionarPath);
    bc->addWidget(m_limparTudo);
    bc->addStretch();
    layoutConteudo()->addLayout(bc);
    connect(m_adicionarPath, &QPushButton::clicked, this, &TFrmBkp::BttnAdicionarPathClick);
    connect(m_limparTudo, &QPushButton::clicked, LstBxArqv(), &QListWidget::clear);
    CkBxInclArqvIndxClick();
}

TFrmBkp::~TFrmBkp() = default;

std::optional<QStringList> TFrmBkp::mascarasDoBackup()
{
    if (m_especificos->isChecked())
        return std::nullopt;
    const auto &ctx = contexto();
    const QString codigo = ctx.codigoEmpresa ? ctx.codigoEmpresa() : QString();
    const QString exercicio = m_pastaExercicio.isEmpty() ? ctx.pastaDados : m_pastaExercicio;
    return backup::MascarasBackupFiscal(CkBxBackupGeral()->isChecked(), CkBxInclArqvIndx()->isChecked(),
                                        common::backup::janelas::FormaWindowsJanela(ctx.pastaDados),
                                        common::backup::janelas::FormaWindowsJanela(exercicio), codigo);
}

bool TFrmBkp::depoisDaRestauracao(const std::optional<QStringList> &restaurados)
{
    const auto &ctx = contexto();
    // "Reindexar após restauração": com as tabelas ainda fechadas, refaz os índices
    // das tabelas que voltaram do backup.
    if (restaurados && m_rndxRstr->isChecked()) {
        const QStringList falhas = common::backup::ReindexarRestaurados(
            *restaurados, ctx.pastaDados, [this](const QString &arquivo, int porcentagem) {
                mostrarAndamento(QStringLiteral("Reindexando ") + arquivo, porcentagem);
            });
        limparAndamento();
        if (!falhas.isEmpty())
            ctx.ui->erro(common::backup::TextoFalhaReindexacao(falhas));
    }
    return backup::DepoisDaRestauracao(CkBxInclArqvIndx()->isChecked(), ctx.reabrirTabelas);
}

void TFrmBkp::BttnAdicionarPathClick()
{
    // A caixa já traz a pasta de dados; cancelada, vale essa mesma proposta.
    const QString proposta = QStringLiteral("C:\\Jub\\DuroDazu\\Dados\\*.*");
    const auto r = contexto().ui->perguntarComProposta(
        QStringLiteral("Adicionar caminho"), QStringLiteral("Informe o caminho/arquivo a ser adicionado:"), proposta);
    LstBxArqv()->addItem(r && !r->trimmed().isEmpty() ? *r : proposta);
}

} // namespace fiscal::janelas
