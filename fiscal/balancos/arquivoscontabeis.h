// Os nomes dos arquivos contábeis de uma empresa ("Cont0001.DB", "Diar0001.DB",
// "LotD0001.DB"), sempre a partir do código conferido.
#pragma once

#include "fiscal/tabelas/nomearquivo.h"

namespace fiscal::balancos {

inline platform::Result<QString> ArquivoPlano(const QString &codigo)
{
    return tabelas::NomeArquivoEmpresa(u"Cont", codigo);
}
inline platform::Result<QString> ArquivoDiario(const QString &codigo)
{
    return tabelas::NomeArquivoEmpresa(u"Diar", codigo);
}
inline platform::Result<QString> ArquivoLotes(const QString &codigo)
{
    return tabelas::NomeArquivoEmpresa(u"LotD", codigo);
}

} // namespace fiscal::balancos
