/*
 * Turns a list of pay receipts into printable documents by two routes. Text mode writes each cell
 * of a receipt straight onto a 33-line page at a fixed line and column. The two graphical forms
 * first copy the receipts into a data source with one row per receipt, then place fields in
 * millimetres on a report's detail band and run it. Both routes address a receipt by the same slot
 * numbers: 1 to 9 for the heading, five slots from CampoLinha(k) for item k, 100 to 104 for the
 * closing block and 110 to 114 for the bottom line. Changing the meaning of a slot therefore
 * affects all three layouts.
 */
#include "folha/holerites/impressaoholerites.h"

#include "folha/shell/competencia.h"
#include "platform/report/report.h"
#include "platform/text/brformat.h"
#include "platform/errors/logfailure.h"

#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace folha::holerites {

using platform::report::Align;
using platform::report::Band;
using platform::report::mmRect;
using platform::textprint::Pitch;
using platform::textprint::TextAlign;
using platform::textprint::TextStyle;

// Length is the sole test: "03/24" has five characters and is expanded, while an empty or longer
// text comes back unchanged. The graphical forms get their period through here. Text mode does
// not: it cuts slot 4 to its first five characters and expands that, so a longer period prints
// differently in the two routes.
QString PeriodoFormulario(const QString &campo4)
{
    return campo4.size() == 5 ? shell::CompPorExtenso(campo4) : campo4;
}

// --- modo texto --------------------------------------------------------------------


platform::textprint::TextDocument ImprimeHollerithPreImpresso(const std::vector<Holerite> &holerites,
                                                             const OpcoesHolerite &opcoes)
{
    platform::textprint::PageFormat formato;
    // The cells below use fixed lines up to 31, so the page length cannot drop under that without
    // losing the closing rule.
    formato.lines = 33;
    platform::textprint::TextDocument doc(formato);
    doc.setTitle(QStringLiteral("Hollerith"));
    // Pre-printed paper already carries its rules and titles, so the rules, the receipt title and
    // the "DATA E / ASS." column are drawn on plain paper alone.
    const bool comum = !opcoes.preImpresso;
    const bool empresa = opcoes.dadosEmpresa;
    const TextStyle normal{}, c12{Pitch::Cpi12}, c17{Pitch::Cpi17};
    bool primeira = true;
    for (const Holerite &h : holerites) {
        // The break comes before each receipt except the first, so no page is opened after the
        // last one.
        if (!primeira)
            doc.newPage();
        primeira = false;
        const auto &t = h.texto;
        // An empty text is skipped and leaves its cell untouched. A print that fails goes to
        // logFailure and the remaining cells of the receipt are still written.
        const auto p = [&doc](int linha, int coluna, const QString &texto, TextAlign a, TextStyle estilo) {
            if (!texto.isEmpty())
                platform::logFailure(doc.print(linha, coluna, texto, a, estilo), u"Holerite: texto fora da página");
        };
        const auto v = [&h](size_t n) { return TextoValor(h.valor[n]); };
        const QString igual(79, QLatin1Char('=')), traco(79, QLatin1Char('-'));
        // The top rule needs both conditions: with the company data switched off it is left out
        // even on plain paper, unlike the rules further down.
        if (empresa && comum)
            p(1, 1, igual, TextAlign::Left, normal);
        if (empresa) {
            p(2, 1, QStringLiteral("CNPJ/CEI: ") + t[1], TextAlign::Left, c12);
            p(3, 1, QStringLiteral("Empresa: ") + t[2], TextAlign::Left, c12);
            p(4, 1, QStringLiteral("Endereço: ") + t[3], TextAlign::Left, c12);
        }
        if (empresa && comum)
            p(2, 68, QStringLiteral("RECIBO DE PAGAMENTO DE SALÁRIOS"), TextAlign::Right, normal);
        // Só o mês e o ano da competência, em qualquer folha.
        p(4, 58, QStringLiteral("Período: ") + shell::CompPorExtenso(t[4].left(5)), TextAlign::Center, c12);
        if (comum) {
            p(5, 1, traco, TextAlign::Left, normal);
            p(7, 1, traco, TextAlign::Left, normal);
            p(8, 70, QStringLiteral("DATA E"), TextAlign::Left, normal);
            p(9, 71, QStringLiteral("ASS."), TextAlign::Left, normal);
            for (int linha = 10; linha <= 22; ++linha)
                p(linha, 76, QStringLiteral("|"), TextAlign::Left, normal);
            p(25, 1, traco, TextAlign::Left, normal);
            p(29, 1, traco, TextAlign::Left, normal);
            p(31, 1, igual, TextAlign::Left, normal);
        }
        p(6, 1, t[5], TextAlign::Left, c17);
        p(6, 5, t[6], TextAlign::Left, c12);
        p(6, 35, t[8], TextAlign::Left, c17);
        // A carteira completa do pré-impresso ("CTPS: 7654321/00034-SP") vai até a
        // coluna do CBO; o CBO sai um branco depois dela, nunca colado ("...-SPCBO:").
        p(6, doc.columnAfter(35, t[8], c17, 48), t[7], TextAlign::Left, c17);
        // This column stays at 57 wherever the previous text ended.
        p(6, 57, t[9], TextAlign::Left, c17);
        for (int k = 0; k < kLinhasPorRecibo; ++k) {
            const size_t b = static_cast<size_t>(CampoLinha(k));
            const int linha = 10 + k;
            p(linha, 1, t[b], TextAlign::Left, c17);
            p(linha, 5, t[b + 1], TextAlign::Left, c12);
            p(linha, 39, t[b + 2], TextAlign::Center, c12);
            p(linha, 55, v(b + 3), TextAlign::Right, c12);
            p(linha, 68, v(b + 4), TextAlign::Right, c12);
        }
        // Texts and values alternate in this block: 100 and 103 are texts, 101, 102 and 104 are
        // values. The values use columns 55 and 68, the same as the item values above, so the
        // totals line up under them.
        p(26, 21, t[100], TextAlign::Center, c17);
        p(26, 55, v(101), TextAlign::Right, c12);
        p(26, 68, v(102), TextAlign::Right, c12);
        p(27, 21, t[103], TextAlign::Center, c17);
        p(28, 68, v(104), TextAlign::Right, c12);
        // One column for each of the slots 110 to 114, so the array and the loop limit have to
        // change together.
        const int colunas[] = {10, 21, 35, 46, 63};
        for (size_t n = 0; n < 5; ++n)
            p(30, colunas[n], v(110 + n), TextAlign::Right, c12);
    }
    return doc;
}

// --- formulários --------------------------------------------------------------------

namespace {

// Links the data source to the fields: both sides build the column name here, so slot 101 is
// "c101" in the row and in the field that prints it.
QString colunaHol(size_t n) { return QStringLiteral("c") + QString::number(n); }

/// Os recibos como linhas de uma fonte de dados: os textos como estão, o período
/// por extenso e os valores formatados.
std::unique_ptr<platform::report::MemoryDataSource> fonteHolerites(const std::vector<Holerite> &holerites)
{
    // The names, the row size and the copy loop all use 116, giving columns c0 to c115. A new slot
    // past 115 needs all three raised together.
    QStringList nomes;
    for (size_t n = 0; n < 116; ++n)
        nomes << colunaHol(n);
    auto dados = std::make_unique<platform::report::MemoryDataSource>(nomes);
    for (const Holerite &h : holerites) {
        std::vector<QVariant> linha(116);
        for (size_t n = 0; n < 116; ++n) {
            // A value that is present wins over the text of the same slot, even when it is zero.
            // It is stored already formatted, with two decimals and grouped thousands, so the
            // report only has text to print.
            if (h.valor[n])
                linha[n] = platform::text::BrFormat::format(*h.valor[n], u"#,##0.00");
            else
                linha[n] = h.texto[n];
        }
        // Has to follow the loop, which would otherwise overwrite the expanded period with the raw
        // slot 4.
        linha[4] = PeriodoFormulario(h.texto[4]);
        dados->append(std::move(linha));
    }
    return dados;
}

// As poucas fontes dos formulários, uma de cada tamanho, e cópias dela em cada
// elemento: comparar duas fontes iguais na montagem e no desenho é comparar ponteiros.
QFont fonte(double pontos, bool negrito = false)
{
    // Each thread keeps its own list, so no lock is needed. Comparing the sizes exactly works
    // because they come from literals such as 7, 8 and 9, and a linear search is enough for so
    // few. The font is returned by value, since a later emplace_back may move the stored ones.
    thread_local std::vector<std::pair<std::pair<double, bool>, QFont>> fontes;
    for (const auto &[chave, f] : fontes)
        if (chave.first == pontos && chave.second == negrito)
            return f;
    QFont f = platform::report::defaultFont(pontos);
    f.setBold(negrito);
    fontes.emplace_back(std::pair(pontos, negrito), f);
    return f;
}

// Binds a field to slot n of the current row. The height follows the font: 4.2 mm above 8 points,
// otherwise 3.7 mm. The element is returned by reference so that a caller can adjust it further.
platform::report::Element &campo(Band &b, double esquerda, double topo, double largura, size_t n, Align a = Align::Left,
                                 double pontos = 8)
{
    auto &e = b.addField(mmRect(esquerda, topo, largura, pontos > 8 ? 4.2 : 3.7), colunaHol(n), {}, a);
    e.font = fonte(pontos);
    return e;
}

// Um campo alinhado à direita pela borda direita.
platform::report::Element &campoDireita(Band &b, double direita, double topo, double largura, size_t n,
                                        double pontos = 8)
{
    // A right edge of 140 with a width of 30 gives a field starting at 110. Callers can change the
    // width without moving the edge on which the figures align.
    return campo(b, direita - largura, topo, largura, n, Align::Right, pontos);
}

// The height threshold is 7 points here, not 8, so an 8-point label gets the same 3.7 mm as an
// 8-point field beside it.
platform::report::Element &rotulo(Band &b, double esquerda, double topo, double largura, const QString &texto,
                                  double pontos = 7, bool negrito = false)
{
    auto &e = b.addLabel(mmRect(esquerda, topo, largura, pontos > 7 ? 3.7 : 3.2), texto);
    e.font = fonte(pontos, negrito);
    return e;
}

} // namespace

// Places data on paper that already has its frame, so there are no boxes and few labels. Of the
// options it reads dadosEmpresa alone; choosing this form over the others is up to the caller.
platform::report::Document FormHollerith(const std::vector<Holerite> &holerites, const OpcoesHolerite &opcoes)
{
    auto dados = fonteHolerites(holerites);
    platform::report::Report rel;
    rel.title = QStringLiteral("Hollerith");
    // The report holds a plain pointer, so the data source must live until run() has finished.
    // Declaring dados before rel ensures that.
    rel.data = dados.get();
    // With no receipts the result should have no pages; the window tests for that before marking
    // copies or printing.
    rel.printIfEmpty = false;
    rel.page.paper = platform::report::Paper::Custom;
    rel.page.customMm = QSizeF(240, 140);
    rel.page.leftMm = 7.99;
    rel.page.rightMm = 10;
    rel.page.topMm = 0;
    rel.page.bottomMm = 0;
    Band &d = rel.detail();
    // With zero top and bottom margins, 137.8 mm fits once in the 140 mm page but not twice, which
    // gives one receipt per page.
    d.height = platform::report::mm(137.8);
    if (opcoes.dadosEmpresa) {
        rotulo(d, 2.1, 1.9, 14, QStringLiteral("CNPJ/CEI:"), 8);
        campo(d, 16.4, 1.9, 80, 1);
        rotulo(d, 2.1, 5.8, 14, QStringLiteral("Empresa:"), 8);
        campo(d, 16.4, 5.8, 85, 2);
        rotulo(d, 2.1, 9.8, 14, QStringLiteral("Endereço:"), 8);
        campo(d, 16.4, 9.8, 85, 3);
    }
    // Outside the company block, so the period prints even when the company data is switched off.
    rotulo(d, 103.7, 9.8, 12, QStringLiteral("Período:"), 8);
    campo(d, 115.9, 9.8, 70, 4);
    campo(d, 2.1, 19.1, 14, 5);
    campo(d, 16.9, 19.1, 54, 6);
    // A carteira do pré-impresso ("CTPS: 7654321/00034-SP") não cabe em 8 pontos no
    // espaço até o CBO e perdia a UF: ela sai em 7 pontos, no espaço todo.
    campo(d, 72.0, 19.1, 30.6, 8, Align::Left, 7);
    // Starts just after the previous field, which ends at 72.0 + 30.6 = 102.6.
    campo(d, 102.9, 19.1, 21.4, 7);
    campo(d, 124.9, 19.1, 60, 9);
    for (int k = 0; k < kLinhasPorRecibo; ++k) {
        // Rows are 4.23 mm apart and the fields 3.7 mm high, so they do not touch. For k = 3 the
        // row starts at 36.0 + 12.69 = 48.69.
        const double y = 36.0 + 4.23 * k;
        const size_t b = static_cast<size_t>(CampoLinha(k));
        campo(d, 2.1, y, 8.7, b);
        campo(d, 13.2, y, 73, b + 1);
        campo(d, 87.6, y, 106.1 - 87.6, b + 2, Align::Center);
        campoDireita(d, 140.0, y, 30, b + 3);
        campoDireita(d, 173.8, y, 30, b + 4);
    }
    campo(d, 2.1, 103.7, 107.4 - 2.1, 100, Align::Center);
    campo(d, 2.1, 108.0, 107.4 - 2.1, 103, Align::Center);
    // The right edges 140.0 and 173.8 repeat those of the item values, which keeps the totals
    // aligned with their columns.
    campoDireita(d, 140.0, 104.2, 30, 101, 9);
    campoDireita(d, 173.8, 104.2, 30, 102, 9);
    campoDireita(d, 173.8, 111.9, 30, 104, 9);
    campo(d, 11.1, 122.0, 28, 110);
    campo(d, 42.3, 122.0, 28, 111);
    campoDireita(d, 91.3, 122.0, 22, 112);
    campoDireita(d, 117.5, 122.0, 22, 113);
    campoDireita(d, 152.7, 122.0, 28, 114);
    return rel.run();
}

QImage DeclaracaoRecebimento()
{
    // Desenhada deitada (404 × 62) e virada para ficar em pé na faixa.
    QImage deitada(404, 62, QImage::Format_RGB32);
    // A new QImage has undefined pixels, so the background must be painted before anything is
    // drawn.
    deitada.fill(Qt::white);
    {
        // The inner block ends the painter before the image is read for the rotation.
        QPainter p(&deitada);
        p.setPen(Qt::black);
        QFont f = platform::report::defaultFont(6.5);
        // Replaces the point size set above. A size in pixels keeps the text in proportion to the
        // 404 × 62 drawing whatever the screen resolution.
        f.setPixelSize(9);
        p.setFont(f);
        p.drawText(QRect(4, 2, 396, 24), Qt::AlignLeft | Qt::TextWordWrap,
                   QStringLiteral("DECLARO TER RECEBIDO A IMPORTÂNCIA LÍQUIDA DISCRIMINADA NESTE RECIBO"));
        p.drawLine(4, 44, 120, 44);
        p.drawText(QRect(4, 46, 120, 14), Qt::AlignCenter, QStringLiteral("DATA"));
        p.drawLine(150, 44, 400, 44);
        p.drawText(QRect(150, 46, 250, 14), Qt::AlignCenter, QStringLiteral("ASSINATURA DO FUNCIONÁRIO"));
    }
    // A negative angle turns counter-clockwise, so the strip becomes 62 × 404 and reads from
    // bottom to top.
    return deitada.transformed(QTransform().rotate(-90));
}

namespace {

// A faixa não muda de um recibo ou de uma empresa para outra: desenhada uma vez.
const QImage &declaracaoDesenhada()
{
    // Drawn on the first call in each thread, not at program start, when fonts may not be usable
    // yet. The returned reference is valid until that thread ends.
    thread_local const QImage declaracao = DeclaracaoRecebimento();
    return declaracao;
}

} // namespace

// Both copies sit in one detail band and bind to the same columns, so their figures cannot differ;
// apart from the position, the title is what changes.
platform::report::Document FormHolRecibo(const std::vector<Holerite> &holerites)
{
    auto dados = fonteHolerites(holerites);
    platform::report::Report rel;
    rel.title = QStringLiteral("Hollerith");
    rel.data = dados.get();
    rel.printIfEmpty = false;
    rel.page.paper = platform::report::Paper::Letter;
    rel.page.topMm = 5;
    rel.page.leftMm = 8;
    rel.page.rightMm = 10;
    rel.page.bottomMm = 0;
    Band &d = rel.detail();
    // Letter paper is 279.4 mm high; less the 5 mm top margin, 274.4 mm remain, so one band of
    // 273.1 mm fills the page.
    d.height = platform::report::mm(273.1);
    const QImage &declaracao = declaracaoDesenhada();
    for (int via = 0; via < 2; ++via) {
        // Offset of the copy: 0 for the upper one, 133.4 for the lower. The upper frame ends at
        // 5.0 + 118.0 = 123.0 and the lower begins at 138.4, which leaves 15.4 mm between them.
        const double o = via * 133.4;
        // These three helpers add the offset themselves, so their calls take positions within a
        // single copy. The image, label and field calls below must add o explicitly; adding it in
        // both places would shift the lower copy twice.
        const auto box = [&](double l, double t, double w, double h) { d.addBox(mmRect(l, t + o, w, h)); };
        const auto linhaH = [&](double l, double t, double w) { d.addLine(mmRect(l, t + o, w, 0)); };
        const auto linhaV = [&](double l, double t, double h) { d.addLine(mmRect(l, t + o, 0, h)); };
        box(3.4, 5.0, 171.2, 14.0);
        box(3.4, 18.8, 171.2, 8.7);
        // Neighbouring boxes overlap slightly so that their borders merge: this one ends at 3.4 +
        // 12.7 = 16.1 and the next starts at 15.9.
        box(3.4, 27.3, 12.7, 70.1);
        box(15.9, 27.3, 78.8, 70.1);
        box(94.5, 27.3, 18.3, 70.1);
        // Taller than the other item columns: it runs down to 113.8, level with the bottom of the
        // totals boxes.
        box(112.4, 27.3, 32.0, 86.5);
        box(144.2, 27.3, 30.4, 70.1);
        linhaH(3.4, 31.5, 171.2);
        box(3.4, 97.1, 171.2, 25.9);
        box(3.4, 97.1, 109.3, 16.7);
        box(112.4, 97.1, 62.2, 8.5);
        linhaV(143.9, 97.1, 8.5);
        box(112.4, 105.3, 62.2, 8.5);
        box(174.4, 5.0, 17.2, 118.0);
        // 16.4 × 106.9 mm has the same proportion as the 62 × 404 image, about 0.153, so the strip
        // is not distorted.
        d.addImage(mmRect(174.6, 11.1 + o, 16.4, 106.9), declaracao, false);

        rotulo(d, 122.5, 8.2 + o, 52, via == 0 ? QStringLiteral("Recibo de Pagamento de Salários")
                                              : QStringLiteral("Demonstrativo de Pagamento"),
               8, true);
        rotulo(d, 5.6, 5.8 + o, 14, QStringLiteral("CNPJ/CEI:"));
        rotulo(d, 5.6, 10.1 + o, 14, QStringLiteral("Empresa:"));
        rotulo(d, 5.6, 14.3 + o, 14, QStringLiteral("Endereço:"));
        campo(d, 19.8, 5.8 + o, 95, 1);
        campo(d, 19.8, 10.1 + o, 100, 2);
        campo(d, 19.8, 14.3 + o, 100, 3);
        rotulo(d, 122.5, 14.3 + o, 12, QStringLiteral("Período:"));
        campo(d, 134.4, 14.3 + o, 40, 4);

        rotulo(d, 7.1, 19.3 + o, 12, QStringLiteral("Código"));
        rotulo(d, 20.4, 19.3 + o, 50, QStringLiteral("Nome do Funcionário"));
        rotulo(d, 77.5, 19.3 + o, 25, QStringLiteral("CTPS"));
        rotulo(d, 103.7, 19.3 + o, 20, QStringLiteral("CBO"));
        rotulo(d, 124.9, 19.3 + o, 25, QStringLiteral("Função"));
        rotulo(d, 151.9, 19.3 + o, 20, QStringLiteral("Setor"));
        campo(d, 5.6, 22.8 + o, 14, 5);
        campo(d, 20.4, 22.8 + o, 56, 6);
        campo(d, 77.5, 22.8 + o, 26, 8);
        campo(d, 103.7, 22.8 + o, 21, 7);
        campo(d, 124.9, 22.8 + o, 49, 9);

        rotulo(d, 7.1, 27.8 + o, 8, QStringLiteral("Cód."));
        rotulo(d, 49.7, 27.8 + o, 20, QStringLiteral("Descrição"));
        rotulo(d, 97.4, 27.8 + o, 15, QStringLiteral("Referência"));
        rotulo(d, 121.2, 27.8 + o, 20, QStringLiteral("Vencimentos"));
        rotulo(d, 154.3, 27.8 + o, 20, QStringLiteral("Descontos"));
        for (int k = 0; k < kLinhasPorRecibo; ++k) {
            // For the third item of the lower copy, 32.8 + 8.46 + 133.4 = 174.66. The item box
            // ends at 97.4 within the copy, so a sixteenth row would run over its border.
            const double y = 32.8 + 4.23 * k + o;
            const size_t b = static_cast<size_t>(CampoLinha(k));
            campo(d, 5.6, y, 10, b);
            campo(d, 18.8, y, 75, b + 1);
            campo(d, 97.1, y, 13.0, b + 2, Align::Center);
            campoDireita(d, 142.9, y, 29, b + 3);
            campoDireita(d, 172.7, y, 27, b + 4);
        }
        rotulo(d, 116.4, 97.6 + o, 27, QStringLiteral("Total de Vencimentos"));
        rotulo(d, 149.5, 97.6 + o, 25, QStringLiteral("Total de Descontos"));
        // Same right edges as the item values, 142.9 and 172.7. The widths must change with the
        // columns above, but the edges have to stay equal for the figures to align.
        campoDireita(d, 142.9, 100.8 + o, 29, 101, 9);
        campoDireita(d, 172.7, 100.8 + o, 27, 102, 9);
        rotulo(d, 121.2, 108.0 + o, 20, QStringLiteral("Valor Líquido"));
        campoDireita(d, 172.7, 107.4 + o, 30, 104, 9);
        campo(d, 5.6, 99.7 + o, 110.9 - 5.6, 100, Align::Center);
        campo(d, 5.6, 104.8 + o, 110.9 - 5.6, 103, Align::Center);
        rotulo(d, 14.8, 114.0 + o, 28, QStringLiteral("Salário Base"));
        rotulo(d, 45.0, 114.0 + o, 30, QStringLiteral("Sal. Contr. INSS"));
        rotulo(d, 78.6, 114.0 + o, 25, QStringLiteral("Base Cálc. FGTS"));
        rotulo(d, 104.8, 114.0 + o, 20, QStringLiteral("FGTS do mês"));
        rotulo(d, 137.3, 114.0 + o, 22, QStringLiteral("Base Cálc. IRRF"));
        rotulo(d, 160.9, 114.0 + o, 13, QStringLiteral("Faixa Irrf"));
        // Slots 110 to 114 follow the order of the labels just above, from "Salário Base" to "Base
        // Cálc. IRRF".
        campo(d, 14.6, 117.7 + o, 30, 110);
        campo(d, 47.9, 117.7 + o, 30, 111);
        campoDireita(d, 94.8, 117.7 + o, 22, 112);
        campoDireita(d, 120.2, 117.7 + o, 22, 113);
        campoDireita(d, 156.2, 117.7 + o, 26, 114);
    }
    return rel.run();
}

} // namespace folha::holerites
