// As listagens simples dos cadastros da folha.
#include "folha/verbas/listagens.h"

#include "platform/report/band.h"

namespace folha::verbas {

using namespace platform::report;

// The header and the detail walk the same columns with the same widths, which keeps each title
// above its values. Nothing here checks the sum of the widths: for an upright page it has to stay
// within 186 mm.
Listagem MontarListagem(const QString &titulo, const QString &subtitulo, std::vector<ColunaListagem> colunas,
                        std::unique_ptr<MemoryDataSource> dados, const QDateTime &agora)
{
    Listagem l;
    l.dados = std::move(dados);
    l.relatorio = std::make_unique<Report>();
    Report &r = *l.relatorio;
    r.title = titulo;
    // The report keeps a bare pointer to the data. Both live on the heap and belong to the same
    // Listagem, so moving the Listagem does not invalidate it.
    r.data = l.dados.get();
    r.setNow(agora);
    r.page.leftMm = r.page.rightMm = 12;
    r.page.topMm = r.page.bottomMm = 10;

    Band &cab = r.pageHeader();
    // The title ends at 17 mm. Column titles take the next 5 mm, closing at 22; a subtitle pushes
    // them down 5 more, to 27.
    cab.height = mm(subtitulo.isEmpty() ? 22 : 27);
    QFont negrito = defaultFont(10);
    negrito.setBold(true);
    cab.addLabel(mmRect(0, 0, 60, 5), QStringLiteral("Vorn")).font = negrito;
    cab.addLabel(mmRect(0, 5, 90, 5), QStringLiteral("Sistema de Departamento Pessoal"));
    cab.addSystem(mmRect(126, 0, 60, 5), SystemField::Date, QStringLiteral("Data: "), Align::Right);
    cab.addSystem(mmRect(126, 5, 60, 5), SystemField::PageNumber, QStringLiteral("Página: "), Align::Right);
    auto &t = cab.addLabel(mmRect(0, 11, 186, 6), titulo, Align::Center);
    t.font = defaultFont(12);
    t.font.setBold(true);
    double y = 17;
    if (!subtitulo.isEmpty()) {
        cab.addLabel(mmRect(0, y, 186, 5), subtitulo, Align::Center);
        y += 5;
    }
    double x = 0;
    for (const ColunaListagem &c : colunas) {
        // One millimetre less than the column leaves a gap before its neighbour.
        cab.addLabel(mmRect(x, y, c.larguraMm - 1, 5), c.titulo, c.direita ? Align::Right : Align::Left).font = negrito;
        x += c.larguraMm;
    }
    cab.addLine(mmRect(0, y + 5, 186, 0));

    Band &det = r.detail();
    det.height = mm(5);
    x = 0;
    for (const ColunaListagem &c : colunas) {
        det.addField(mmRect(x, 0.5, c.larguraMm - 1, 4.5), c.campo, c.formato, c.direita ? Align::Right : Align::Left);
        x += c.larguraMm;
    }
    return l;
}

} // namespace folha::verbas
