// Um documento de páginas numeradas para os testes da prévia e da exportação.
#pragma once

#include "platform/report/page.h"

#include <QString>

namespace comum::testes {

inline platform::report::Document documentoDe(int paginas, const QString &titulo = QStringLiteral("Livro de Apuracao"))
{
    platform::report::Document d;
    d.title = titulo;
    for (int n = 1; n <= paginas; ++n) {
        platform::report::Page p;
        p.size = QSizeF(595, 842);
        platform::report::TextItem t;
        t.box = QRectF(72, 72, 300, 14);
        t.origin = QPointF(72, 82);
        t.text = QStringLiteral("Página %1").arg(n);
        t.font = platform::report::defaultFont(10);
        p.items.push_back(t);
        d.pages.push_back(std::move(p));
    }
    return d;
}

} // namespace comum::testes
