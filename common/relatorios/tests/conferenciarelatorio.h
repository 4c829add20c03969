// O que os testes dos relatórios conferem em todo relatório impresso: as folhas A4
// ou Carta e nada cortado, encostado ou sobre as molduras; e o texto das páginas, uma linha
// por linha impressa, com os espaços reduzidos.
#pragma once

#include "platform/report/exports.h"
#include "platform/report/page.h"
#include "platform/report/tests/layoutcheck.h"

#include <QStringList>

namespace comum::testes {

/// As falhas de `doc`: uma folha que não é A4 nem Carta (retrato ou paisagem) e o que
/// `documentFaults` acha; vazio quando o relatório está bom. VORN_CAPTURA=<pasta>
/// grava o PDF em <pasta>/<nome>.pdf para ver as páginas.
inline QStringList FalhasDoRelatorio(const platform::report::Document &doc, const QString &nome)
{
    QStringList falhas;
    if (doc.pageCount() == 0)
        return {nome + QStringLiteral(": nenhuma página")};
    const auto folha = [](double a, double b, double curtoMm, double longoMm) {
        return std::abs(a - platform::report::mm(curtoMm)) <= 1 && std::abs(b - platform::report::mm(longoMm)) <= 1;
    };
    for (int i = 0; i < doc.pageCount(); ++i) {
        const QSizeF s = doc.pages[size_t(i)].size;
        const double a = std::min(s.width(), s.height()), b = std::max(s.width(), s.height());
        if (!folha(a, b, 210, 297) && !folha(a, b, 215.9, 279.4))
            falhas << nome + QStringLiteral(", página %1: folha de %2 x %3 mm, nem A4 nem Carta")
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
