// A cópia de segurança do programa fiscal.
#include "fiscal/backup/backupfiscal.h"

namespace fiscal::backup {

QString TituloBackupFiscal()
{
    return QStringLiteral("Backup do Vorn Contabilidade e Escrita Fiscal");
}

common::backup::ConfiguracaoCopia ConfiguracaoBackupFiscal(const QString &pastaDados)
{
    common::backup::ConfiguracaoCopia c;
    c.titulo = TituloBackupFiscal();
    c.nivel = common::backup::TCompressionLevel::clMax;
    c.pastaDados = pastaDados;
    c.nomePadrao = QStringLiteral("VornEscrita.001");
    c.nomeSistema = QStringLiteral("VornEscrita");
    return c;
}

QStringList MascarasBackupFiscal(bool geral, bool indices, const QString &pastaDados, const QString &pastaExercicio,
                                 const QString &codigoEmpresa)
{
    const QString d = pastaDados, e = pastaExercicio, c = codigoEmpresa;
    if (geral && indices)
        return {d + QStringLiteral("\\*.*"), e + QStringLiteral("\\*.*")};
    if (geral)
        return {d + QStringLiteral("\\*.db"), d + QStringLiteral("\\*.mb"), e + QStringLiteral("\\*.db"),
                e + QStringLiteral("\\*.mb")};
    if (indices)
        return {e + QStringLiteral("\\????") + c + QStringLiteral(".*"), e + QStringLiteral("\\???") + c + QStringLiteral(".*")};
    return {e + QStringLiteral("\\????") + c + QStringLiteral(".db"), e + QStringLiteral("\\????") + c + QStringLiteral(".mb"),
            e + QStringLiteral("\\???") + c + QStringLiteral(".db"), e + QStringLiteral("\\???") + c + QStringLiteral(".mb")};
}

QString TextoReiniciar()
{
    return QStringLiteral("O sistema deverá ser fechado e aberto novamente.");
}

bool DepoisDaRestauracao(bool incluiIndices, const std::function<void()> &reabrir)
{
    if (!incluiIndices) {
        if (reabrir)
            reabrir();
        return false;
    }
    // Com os índices restaurados as tabelas não voltam a abrir nesta execução.
    return true;
}

} // namespace fiscal::backup
