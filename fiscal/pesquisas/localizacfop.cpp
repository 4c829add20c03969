#include "fiscal/pesquisas/localizacfop.h"

#include "platform/db/dataset.h"

namespace fiscal::pesquisas {

platform::Result<bool> LocalizarCFOP(platform::db::Dataset &novoCfop, const QString &codigo)
{
    if (codigo.isEmpty())
        return false;
    return novoCfop.locate(QStringLiteral("CFOP"), {codigo});
}

} // namespace fiscal::pesquisas
