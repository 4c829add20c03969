// As linhas de texto de uma página de relatório, com os espaços reduzidos, para os
// testes conferirem o que se imprime.
#pragma once

#include "platform/report/exports.h"
#include "platform/report/page.h"
#include "platform/ui/tests/testapplication.h"

#include <QStringList>

namespace fiscal::balancos::testes {

inline QStringList LinhasDaPagina(const platform::report::Document &d, int pagina = 0)
{
    QStringList r;
    for (const QString &l : platform::report::pageTextLines(d.pages.at(size_t(pagina))))
        r << l.simplified();
    return r;
}

/// O texto de todas as páginas, uma linha por linha impressa.
inline QString TextoDoDocumento(const platform::report::Document &d)
{
    QStringList r;
    for (int p = 0; p < d.pageCount(); ++p)
        r << LinhasDaPagina(d, p);
    return r.join(u'\n');
}

} // namespace fiscal::balancos::testes
