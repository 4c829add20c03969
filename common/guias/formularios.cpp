// O desenho das guias.
#include "common/guias/formularios.h"

#include <algorithm>

namespace common::guias {

using platform::report::Align;
using platform::report::Band;
using platform::report::mmRect;

platform::report::Element &TextoGuia(Band &b, double x, double y, double w, const QString &texto, Align a, double pontos,
                                     bool negrito)
{
    platform::report::Element &e = b.addLabel(mmRect(x, y, w, pontos * 0.5 + 1), texto, a);
    e.font = platform::report::defaultFont(pontos);
    e.font.setBold(negrito);
    return e;
}

void QuadroGuia(Band &b, double x, double y, double w, double h, const QString &numero, const QString &rotulo,
                const QString &valor, bool seta, Align alinhamento)
{
    b.addBox(mmRect(x, y, w, h), 0.5);
    TextoGuia(b, x + 1, y + 0.5, w - 2, numero.isEmpty() ? rotulo : numero + u' ' + rotulo, Align::Left, 5.5);
    if (seta)
        TextoGuia(b, x + 1, y + h - 5, 8, QStringLiteral("->"), Align::Left, 9, true);
    TextoGuia(b, x + (seta ? 9 : 1), y + h - 5, w - (seta ? 10 : 2), valor, alinhamento, 9);
}

void LinhaDeCorte(Band &b, double y, double largura)
{
    for (double x = 0; x + 2 <= largura; x += 4)
        b.addLine(mmRect(x, y, 2, 0), 0.5);
}

platform::report::PageSetup FolhaGuia(platform::report::Paper papel, double larguraMm, double topoMm, double baixoMm)
{
    platform::report::PageSetup pagina;
    pagina.paper = papel;
    pagina.orientation = platform::report::Orientation::Portrait;
    const double largura = papel == platform::report::Paper::Letter ? 215.9 : 210.0;
    // Um décimo de milímetro de folga: o desenho cabe inteiro na área impressa.
    pagina.leftMm = pagina.rightMm = std::max(0.0, (largura - larguraMm - 0.1) / 2);
    pagina.topMm = topoMm;
    pagina.bottomMm = baixoMm;
    return pagina;
}

platform::report::Document FolhasDeGuias(const QString &titulo, const platform::report::PageSetup &pagina, int guias,
                                         const std::function<void(Band &, int)> &desenhar)
{
    platform::report::Document documento;
    documento.title = titulo;
    for (int i = 0; i < guias; ++i) {
        platform::report::Report r;
        r.title = titulo;
        r.page = pagina;
        Band &faixa = r.detail();
        faixa.height = pagina.bodyPoints().height() - 1;
        desenhar(faixa, i);
        documento.append(r.run());
    }
    documento.title = titulo;
    return documento;
}

} // namespace common::guias
