// O que os testes dos relatórios conferem em todo relatório impresso: as folhas A4
// e nada cortado, encostado ou sobre as molduras; e o texto das páginas, uma linha
// por linha impressa, com os espaços reduzidos.
#pragma once

#include "platform/report/exports.h"
#include "platform/report/page.h"
#include "platform/report/tests/layoutcheck.h"

#include <QStringList>

namespace comum::testes {

/// As falhas de `doc`: uma folha que não é A4 (retrato ou paisagem) e o que
/// `documentFaults` acha; vazio quando o relatório está bom. VORN_CAPTURA=<pasta>
/// grava o PDF em <pasta>/<nome>.pdf para ver as páginas.
inline QStringList FalhasDoRelatorio(const platform::report::Document &doc, const QString &nome)
{
    QStringList falhas;
    if (doc.pageCount() == 0)
        return {nome + QStringLiteral(": nenhuma página")};
    const double curto = platform::report::mm(210), longo = platform::report::mm(297);
    for (int i = 0; i < doc.pageCount(); ++i) {
        const QSizeF s = doc.pages[size_t(i)].size;
        const double a = std::min(s.width(), s.height()), b = std::max(s.width(), s.height());
        if (std::abs(a - curto) > 1 || std::abs(b - longo) > 1)
            falhas << nome + QStringLiteral(", página %1: folha de %2 x %3 mm, não A4")
                                 .arg(i + 1)
                                 .arg(s.width() / platform::report::mm(1), 0, 'f', 1)
                                 .arg(s.height() / platform::report::mm(1), 0, 'f', 1);
    }
    return falhas + platform::report::checks::documentFaults(doc, nome);
}

/// O texto de todas as páginas, uma linha por linha impressa, com os espaços reduzidos.
inline QString TextoDoRelatorio(const platform::report::Document &doc)
{
    QStringList linhas;
    for (const auto &pagina : doc.pages)
        for (const QString &l : platform::report::pageTextLines(pagina))
            linhas << l.simplified();
    return linhas.join(u'\n');
}

} // namespace comum::testes
