// A janela de cópia de segurança do programa da folha.
#include "folha/backup/janelas/frmbkp.h"

#include "folha/backup/backupfolha.h"
#include "platform/ui/servicehooks.h"

#include <QCheckBox>
#include <QTabWidget>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace folha::janelas {

namespace {

common::backup::janelas::TextosCopia textosFolha()
{
    common::backup::janelas::TextosCopia t;
    t.rotuloLembrete = QStringLiteral("Lembrete");
    t.lembrete = QStringLiteral(
        "O backup copia todas as tabelas do sistema e das empresas cadastradas com os seus lançamentos.\n"
        "Em rede, o backup e a restauração devem ser feitos no servidor.\n"
        "Use conjuntos de mídia diferentes (de preferência novos) para cada cópia.");
    t.explicacaoSuporte = QStringLiteral(
        "Utilize a opção abaixo para enviar arquivos de backup\nao suporte, pela conta de e-mail do escritório.");
    t.rotuloListaSuporte = QStringLiteral("Lista de arquivos");
    t.filtroSuporte = QStringLiteral("Backup Vorn (VornDP*);;Todos os arquivos (*)");
    return t;
}

} // namespace

TFrmBkp::TFrmBkp(ContextoBackupFolha contexto, QWidget *parent)
    : JanelaCopia(contexto, textosFolha(), backup::ConfiguracaoBackupFolha(contexto.pastaDados), parent),
      m_empresas(std::move(contexto.empresas))
{
    // Sem a lista, as pastas de empresa da pasta de dados.
    platform::ui::declareHooks(this, {{"empresas", bool(m_empresas), true}});
    LbelProgresso()->setToolTip(QStringLiteral("Arquivo que está sendo copiado atualmente"));
    CkBxInclArqvIndx()->setToolTip(QStringLiteral("Inclui todos os arquivos do banco de dados, inclusive os índices"));
    BttnBckp()->setToolTip(QStringLiteral("Cria cópia de segurança em disquetes"));
    BttnRstr()->setToolTip(QStringLiteral("Restaura dados de uma cópia de segurança realizada em disquetes"));
    LstBxArqv()->setToolTip(QStringLiteral("Conteúdo do backup"));
    CkBxInclArqvIndxClick();
}

TFrmBkp::~TFrmBkp() = default;

std::optional<QStringList> TFrmBkp::mascarasDoBackup()
{
    const auto &ctx = contexto();
    const QString codigo = ctx.codigoEmpresa ? ctx.codigoEmpresa() : QString();
    // Todas as empresas, ativas ou não: um backup geral não deixa nenhuma de fora.
    const QStringList empresas = m_empresas ? m_empresas() : backup::EmpresasDaPasta(ctx.pastaDados);
    return backup::MascarasBackupFolha(CkBxBackupGeral()->isChecked(), CkBxInclArqvIndx()->isChecked(),
                                       common::backup::janelas::FormaWindowsJanela(ctx.pastaDados), empresas, codigo);
}

void TFrmBkp::arquivoRestaurado(const QString &nome)
{
    if (nome.toUpper().contains(QStringLiteral(".PX")))
        m_semIndicePrimario = false;
}

bool TFrmBkp::depoisDaRestauracao(const std::optional<QStringList> &)
{
    backup::DepoisDaRestauracaoFolha(mascaras(), CkBxInclArqvIndx()->isChecked(), contexto().reabrirTabelas);
    return true;
}

} // namespace folha::janelas
