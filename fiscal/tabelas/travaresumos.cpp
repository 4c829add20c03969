// O uso exclusivo das tabelas compartilhadas de um resumo.
#include "fiscal/tabelas/travaresumos.h"

#include "platform/db/errors.h"
#include "platform/db/session.h"

namespace fiscal::tabelas {

platform::Result<std::unique_ptr<TravaResumos>> TravaResumos::Tomar(const std::vector<const platform::db::Table *> &tabelas)
{
    auto trava = std::unique_ptr<TravaResumos>(new TravaResumos);
    for (const platform::db::Table *t : tabelas) {
        auto caminho = t->session().tablePath(t->databaseName(), t->tableName());
        if (!caminho)
            return caminho.error();
        auto lock = platform::db::TableLock::acquire(*caminho);
        if (!lock) {
            if (lock.error().code == static_cast<int>(platform::db::DbErrorCode::Busy))
                return platform::makeError(MensagemResumoEmUso(), *caminho, lock.error().code);
            return lock.error();
        }
        trava->m_travas.push_back(std::move(*lock));
    }
    return trava;
}

QString MensagemResumoEmUso()
{
    return QStringLiteral("Outra estação está imprimindo um livro ou uma apuração com o resumo por CFOP. "
                          "Aguarde o fim da impressão e tente de novo.");
}

} // namespace fiscal::tabelas
