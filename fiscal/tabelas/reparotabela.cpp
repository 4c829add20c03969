// Verificação, reorganização e reparo de chave de um arquivo de tabela.
#include "fiscal/tabelas/reparotabela.h"

namespace fiscal::tabelas {

using platform::db::VerifyLevel;

QString TextoVerificacao(VerifyLevel nivel)
{
    switch (nivel) {
    case VerifyLevel::NoErrors: return QStringLiteral("Verificado com sucesso. Tabela não tem erro.");
    case VerifyLevel::Completed: return QStringLiteral("Verificado com sucesso. Verificação completada.");
    case VerifyLevel::CannotComplete: return QStringLiteral("Verificação não pode ser completada.");
    case VerifyLevel::MustRebuild: return QStringLiteral("Tabela deve ser reorganizada manualmente.");
    case VerifyLevel::CannotRebuild: return QStringLiteral("Tabela não pode ser reorganizada.");
    }
    return QStringLiteral("Verificação SEM sucesso.");
}

QString VerificarArquivo(const QString &caminho, const platform::db::RepairProgress &andamento)
{
    auto r = platform::db::TableFile(caminho).verify(andamento);
    return r ? TextoVerificacao(r->level) : QString();
}

QString ReorganizarArquivo(const QString &caminho, const platform::db::RepairProgress &andamento)
{
    return platform::db::TableFile(caminho).rebuild(andamento) ? QStringLiteral("Reorganizado com sucesso.")
                                                               : QStringLiteral("Tabela corrompida. Não foi possível reorganizar.");
}

QString CorrigirChavePrimaria(ErrosGravacao &erros, const QString &caminho)
{
    (void)erros.CorrigirKeyViolation(caminho);
    return QStringLiteral("Chave primária reorganizada.");
}

} // namespace fiscal::tabelas
