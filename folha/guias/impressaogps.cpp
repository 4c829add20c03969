// O formulário da GPS em duas vias por folha, a lista dos códigos de pagamento e o
// demonstrativo do controle mensal.
#include "folha/guias/guiagps.h"

#include "platform/report/report.h"
#include "platform/text/brformat.h"

namespace folha::guias {

namespace rp = platform::report;
using platform::text::BrFormat;

// Each entry is one line of the selection list, not one code. A description too long for one line
// goes on in the next entry, and 1104 appears twice with different wording, so neither the
// position in the list nor the code alone identifies an entry. TFechaGPS2 loads this list into its
// combo box in this order and hands the whole selected text on, with the code as its first four
// characters; keep that layout when adding a line.
QStringList CodigosPagamentoGps()
{
    // Twelve blanks indent a continuation line under the description above it, so each one has to
    // stay directly after the entry it completes.
    const QString continua = QStringLiteral("            ");
    return {
        QStringLiteral("1007 -  Contribuinte Individual-Recolhimento Mensal-NIT/Pis/Pasep"),
        QStringLiteral("1104 -  Contribuinte Individual-Recolhimento Trimestral-NIT/Pis/Pasep"),
        QStringLiteral("1104 -  Trab. Autonômo e Equiparado-Recolhimento Trimestral-NIT/Pis/Pasep"),
        QStringLiteral("1120 -  Contribuinte Individual - Rec. Mensal - Com dedução de 45%"),
        continua + QStringLiteral("Lei 9.876/99 - NIT/PIS/PASEP"),
        QStringLiteral("1147 -  Contribuinte Individual - Rec. Trimestral - Com dedução de 45%"),
        continua + QStringLiteral("Lei 9.876/99 - NIT/PIS/PASEP"),
        QStringLiteral("1201 -  Contribuinte Individual - Recolhimento Mensal - Nº Título Eleitor"),
        QStringLiteral("1406 -  Facultativo - Recolhimento Mensal - NIT/PIS/PASEP"),
        QStringLiteral("1457 -  Facultativo - Recolhimento Trimestral - NIT/PIS/PASEP"),
        QStringLiteral("1503 -  Segurado Especial - Recolhimento Mensal - NIT/PIS/PASEP"),
        QStringLiteral("1554 -  Segurado Especial - Recolhimento Trimestral - NIT/PIS/PASEP"),
        QStringLiteral("1600 -  Empregado Doméstico - Recolhimento Mensal - NIT/PIS/PASEP"),
        QStringLiteral("1651 -  Empregado Doméstico - Recolhimento Trimestral - NIT/PIS/PASEP"),
        QStringLiteral("1708 -  Reclamatória Trabalhista - NIT/PIS/PASEP"),
        QStringLiteral("2003 -  Empresas Optantes pelo Simples - CNPJ"),
        QStringLiteral("2100 -  Empresas em Geral - CNPJ"),
        QStringLiteral("2119 -  Empresas em Geral - CNPJ - Rec. exclusivo para Outras Entidades"),
        QStringLiteral("2208 -  Empresas em Geral - CEI"),
        QStringLiteral("2216 -  Empresas em Geral - CEI - Rec. exclusivo para Outras Entidades"),
        QStringLiteral("2305 -  Entidades Filantrópicas com Isenção Total ou Parcial - CNPJ"),
        QStringLiteral("2321 -  Entidades Filantrópicas com Isenção Total ou Parcial - CEI"),
        QStringLiteral("2402 -  Órgãos do Poder Público - CNPJ"),
        QStringLiteral("2429 -  Órgãos do Poder Público - CEI"),
        QStringLiteral("2437 -  Órgãos do Poder Público - CNPJ - Rec. sobre aquisição de produto"),
        continua + QStringLiteral("rural do produtor rural pessoa física"),
        QStringLiteral("2500 -  Receita Bruta de Espetáculos Desportivos - CNPJ"),
        QStringLiteral("2607 -  Comercialização de Produto Rural - CNPJ"),
        QStringLiteral("2615 -  Comercialização de Produto Rural - CNPJ - Rec. exclusivo"),
        continua + QStringLiteral("para o SENAR"),
        QStringLiteral("2631 -  Contribuição retida sobre NF/Fatura da prestadora de serviço - CNPJ"),
        QStringLiteral("2640 -  Contribuição retida sobre NF/Fatura da prestadora de serviço - CNPJ (órgão público)"),
        QStringLiteral("2658 -  Contribuição retida sobre NF/Fatura da prestadora de serviço - CEI"),
        QStringLiteral("2682 -  Contribuição retida sobre NF/Fatura da prestadora de serviço - CEI (órgão público)"),
        QStringLiteral("2704 -  Comercialização de Produto Rural - CEI"),
        QStringLiteral("2712 -  Comercialização de Produto Rural - CEI - Rec. exclusivo"),
        continua + QStringLiteral("para o SENAR"),
        QStringLiteral("2801 -  Reclamatória Trabalhista - CEI"),
        QStringLiteral("2810 -  Reclamatória Trabalhista - CEI - Rec. exclusivo para Outras Entidades"),
        QStringLiteral("2909 -  Reclamatória Trabalhista - CNPJ"),
        QStringLiteral("2917 -  Reclamatória Trabalhista - CNPJ - Rec. exclusivo para Outras Entidades"),
        QStringLiteral("3000 -  ACAL - CNPJ"),
        QStringLiteral("3107 -  ACAL - CEI"),
        QStringLiteral("3204 -  Cooperativa de Trabalho - Contribuição descontada do cooperado"),
        QStringLiteral("4006 -  Pagamento de Parcelamento - CNPJ"),
        QStringLiteral("4103 -  Pagamento de Parcelamento - CEI"),
        QStringLiteral("4200 -  Pagamento de Parcelamento - NIT/PIS/PASEP"),
        QStringLiteral("4308 -  Pagamento de Parcelamento - Número do Título de Cobrança"),
        QStringLiteral("6009 -  Débito - CNPJ"),
        QStringLiteral("6106 -  Débito - CEI"),
        QStringLiteral("6203 -  Débito - NIT/PIS/PASEP"),
        QStringLiteral("6300 -  Débito - Número do Título de Cobrança"),
        QStringLiteral("6408 -  Depósito Recursal - CNPJ"),
        QStringLiteral("6432 -  Depósito Recursal - CEI"),
        QStringLiteral("6440 -  Depósito Recursal - NIT/PIS/PASEP"),
        QStringLiteral("6459 -  Depósito Recursal - Número do Título de Cobrança"),
        QStringLiteral("6467 -  Depósito Recursal - Referência"),
        QStringLiteral("8001 -  Financiamento Imobiliário - Pessoa Física - Número do Título"),
        QStringLiteral("8109 -  Financiamento Imobiliário - Pessoa Jurídica - Número do Título"),
        QStringLiteral("8133 -  Aluguéis e outras receitas de imóveis - Pessoa Física"),
        QStringLiteral("8141 -  Aluguéis e outras receitas de imóveis - Pessoa Jurídica"),
        QStringLiteral("8150 -  Outras receitas de imóveis - Pessoa Física"),
        QStringLiteral("8168 -  Outras receitas de imóveis - Pessoa Jurídica"),
        QStringLiteral("8176 -  Taxa de ocupação indevida - Pessoa Física"),
        QStringLiteral("8206 -  Serviços prestados pelo INSS - Pessoa Jurídica"),
        QStringLiteral("8257 -  Serviços prestados pelo INSS - Pessoa Física"),
        QStringLiteral("9008 -  Devolução de benefício pago indevidamente"),
    };
}

namespace {

// Places one line of text with its corner at x, y in millimetres; the font size alone decides the
// height. The element is returned by reference so that a caller can go on adjusting it inside the
// band.
rp::Element &textoGps(rp::Band &b, double x, double y, double w, const QString &texto, rp::Align a = rp::Align::Left,
                      double pontos = 8, bool negrito = false)
{
    // The height allows 0.45 mm per point plus 1 mm of slack: 8 points give 4.6 mm, 10 points give
    // 5.5 mm and 11 points give 5.95 mm. Callers that stack lines choose their own spacing, which
    // may be tighter than this height.
    rp::Element &e = b.addLabel(rp::mmRect(x, y, w, pontos * 0.45 + 1), texto, a);
    e.font = rp::defaultFont(pontos);
    // Bold is set after the default font is assigned, because that assignment replaces the whole
    // font and would discard it.
    e.font.setBold(negrito);
    return e;
}

// Rounds a half upwards at the second decimal, so 10.005 is printed as 10.01. Form and statement
// both get their amounts through here, so the two papers round alike. The stored value is left as
// it was.
QString valorGps(Moeda v) { return BrFormat::number(v.roundedHalfUp(2)); }

// Um quadro da coluna da direita: o rótulo (uma ou duas linhas) à esquerda e o
// valor à direita dele.
void quadroGps(rp::Band &b, double x, double y, double w, double h, const QStringList &rotulo, const QString &valor,
               rp::Align alinhamento)
{
    b.addBox(rp::mmRect(x, y, w, h), 0.5);
    // A rectangle of zero width draws the vertical rule that parts label from value, 30 mm from
    // the left edge. The label width of 28 and the value offset of 31 below depend on this
    // position.
    b.addLine(rp::mmRect(x + 30, y, 0, h), 0.5);
    // A single label line is centred, while two lines start near the top edge. With the 9.5 mm
    // height used by viaGps, one line starts 2.75 mm down, and two lines start at 0.8 and 4.4 mm.
    // A third line would start at 8 mm and run out of the box.
    double ry = y + (rotulo.size() == 1 ? h / 2 - 2 : 0.8);
    for (const QString &r : rotulo) {
        textoGps(b, x + 1, ry, 28, r);
        ry += 3.6;
    }
    // The value takes the rest of the box less a margin of 1 mm on each side: for a width of 92 it
    // starts 31 mm in and is 60 mm wide. It is set in 10 points, larger than the label.
    textoGps(b, x + 31, y + h / 2 - 2.5, w - 32, valor, alinhamento, 10);
}

// Uma via do formulário a partir de `topo`, em milímetros.
void viaGps(rp::Band &b, double topo, const GuiaGps &g)
{
    // The left column is 104 mm wide and the right one 92 mm, with 1 mm between them. Left boxes
    // measure 24 + 24 + 9.5 + 56 = 113.5 mm in height, and the right column is made to end at the
    // same depth; changing any of these heights means adjusting the other side too.
    constexpr double esquerda = 104, largura = 92, alto = 9.5;
    const double direita = esquerda + 1;
    // Cabeçalho.
    b.addBox(rp::mmRect(0, topo, esquerda, 24), 0.5);
    textoGps(b, 2, topo + 1.5, esquerda - 4, QStringLiteral("Ministério da Previdência e Assistência"), rp::Align::Left, 8,
             true);
    textoGps(b, 2, topo + 5.5, esquerda - 4, QStringLiteral("Social - MPAS"), rp::Align::Left, 8, true);
    textoGps(b, 2, topo + 10.5, esquerda - 4, QStringLiteral("Instituto Nacional do Seguro Social - INSS"));
    textoGps(b, 2, topo + 16.5, esquerda - 4, QStringLiteral("Guia da Previdência Social - GPS"), rp::Align::Left, 8, true);
    // 1.
    b.addBox(rp::mmRect(0, topo + 24, esquerda, 24), 0.5);
    textoGps(b, 1, topo + 25, esquerda - 2, QStringLiteral("1. Nome ou Razão Social/Fone/Endereço:"));
    textoGps(b, 2, topo + 30, esquerda - 4, g.campo1a);
    textoGps(b, 2, topo + 35, esquerda - 4, g.campo1b);
    textoGps(b, 2, topo + 40, esquerda - 4, g.campo1c);
    // 2.
    b.addBox(rp::mmRect(0, topo + 48, esquerda, 9.5), 0.5);
    // Box 2 gets its two captions and no value from the guide, as the second caption reserves it
    // for the INSS.
    textoGps(b, 1, topo + 49, 30, QStringLiteral("2. Vencimento"));
    textoGps(b, 1, topo + 52.6, 30, QStringLiteral("(Uso exclusivo INSS)"));
    // Instruções.
    b.addBox(rp::mmRect(0, topo + 57.5, esquerda, 56), 0.5);
    textoGps(b, 1, topo + 58.5, esquerda - 2, QStringLiteral("Instruções para preenchimento"));
    // The guide's two free lines sit in the upper part of the instructions box, above the fixed
    // notice that begins 92 mm down.
    textoGps(b, 2, topo + 63, esquerda - 4, g.observacao1);
    textoGps(b, 2, topo + 67, esquerda - 4, g.observacao2);
    // The line breaks and the double blanks are part of the layout: each string is placed as a
    // line of its own, and the extra blanks spread the words towards the right edge.
    const QStringList aviso = {
        QStringLiteral("Atenção:  É vedada a utilização de GPS para recolhimento de receita  de"),
        QStringLiteral("valor inferior ao estipulado em Resolução publicada pelo INSS. A receita"),
        QStringLiteral("que  resultar  valor  inferior  deverá  ser  adicionada  à  contribuição  ou"),
        QStringLiteral("importância correspondente  nos meses subsequentes,  até  que o total"),
        QStringLiteral("seja igual ou superior ao valor mínimo fixado."),
    };
    // Five lines at 4 mm steps start at 92, 96, 100, 104 and 108 mm. The last one ends at 112.6
    // mm, just inside the box that closes at 113.5 mm, so there is no room for a sixth.
    double y = topo + 92;
    for (const QString &l : aviso) {
        textoGps(b, 2, y, esquerda - 4, l);
        y += 4;
    }
    // 3 a 11.
    struct Quadro {
        QStringList rotulo;
        QString valor;
        rp::Align alinhamento;
    };
    // The order here is the order on paper, from top to bottom. Boxes 7 and 8 carry a description
    // from the guide after their number, and show the bare number when it is empty. Codes and
    // identifiers are centred, amounts are aligned to the right.
    const Quadro quadros[] = {
        {{QStringLiteral("3. Código de Pa-"), QStringLiteral("gamento")}, g.campo3, rp::Align::Center},
        {{QStringLiteral("4. Competência")}, g.campo4, rp::Align::Center},
        {{QStringLiteral("5. Identificador")}, g.campo5, rp::Align::Center},
        {{QStringLiteral("6. Valor do INSS")}, valorGps(g.campo6), rp::Align::Right},
        {{g.campo7Descricao.isEmpty() ? QStringLiteral("7.") : QStringLiteral("7. ") + g.campo7Descricao},
         valorGps(g.campo7Valor),
         rp::Align::Right},
        {{g.campo8Descricao.isEmpty() ? QStringLiteral("8.") : QStringLiteral("8. ") + g.campo8Descricao},
         valorGps(g.campo8Valor),
         rp::Align::Right},
        {{QStringLiteral("9. Valor de Outras"), QStringLiteral("Entidades")}, valorGps(g.campo9), rp::Align::Right},
        {{QStringLiteral("10. ATM/Multa e"), QStringLiteral("Juros")}, valorGps(g.campo10Valor), rp::Align::Right},
        {{QStringLiteral("11. Total")}, valorGps(g.campo11Valor), rp::Align::Right},
    };
    // The variable that placed the notice lines is reset to the top of the slip for the right
    // column. After nine boxes of 9.5 mm it stands at 85.5 mm, and box 12 takes the remaining 28
    // mm down to 113.5 mm.
    y = topo;
    for (const Quadro &q : quadros) {
        quadroGps(b, direita, y, largura, alto, q.rotulo, q.valor, q.alinhamento);
        y += alto;
    }
    // 12.
    b.addBox(rp::mmRect(direita, y, largura, topo + 113.5 - y), 0.5);
    textoGps(b, direita + 1, y + 1, largura - 2, QStringLiteral("12. Autenticação Bancária"));
    textoGps(b, direita + 2, y + 6, largura - 4, g.campo12Descricao1);
}

} // namespace

// Builds a separate one-page report for each guide and joins the pages in the order of the list.
// Both slips on a page come from the same guide, so they cannot differ. An empty list gives a
// document that has its title and no pages.
platform::report::Document ImpressaoGps(const std::vector<GuiaGps> &guias)
{
    rp::Document documento;
    const QString titulo = QStringLiteral("G.P.S.");
    for (const GuiaGps &g : guias) {
        rp::Report r;
        r.title = titulo;
        r.page.paper = rp::Paper::Letter;
        r.page.leftMm = r.page.rightMm = 10;
        r.page.topMm = r.page.bottomMm = 8;
        rp::Band &b = r.detail();
        // The band takes the body height less one point, so it stays within a single page. Letter
        // paper with 8 mm margins leaves 263.4 mm, and the lower slip ends at 136 + 113.5 = 249.5
        // mm.
        b.height = r.page.bodyPoints().height() - 1;
        viaGps(b, 2, g);
        // Draws the cutting line as dashes of 2 mm with gaps of 2 mm, the last one running from
        // 192 to 194 mm. It lies at 131 mm, between the end of the upper slip at 115.5 mm and the
        // start of the lower one at 136 mm.
        for (double x = 0; x + 2 <= 196; x += 4)
            b.addLine(rp::mmRect(x, 131, 2, 0), 0.5);
        viaGps(b, 136, g);
        documento.append(r.run());
    }
    documento.title = titulo;
    return documento;
}

// Prints one row per control line, in the order received. Amounts enter the data source already
// formatted as text, so the report only has to place them.
platform::report::Document DemonstrativoGps(const EmpresaGps &empresa, const std::vector<LinhaControleGps> &controle,
                                            const QDateTime &agora)
{
    // These names are the keys that the column table below refers to, and the values appended for
    // each row follow the same order. A new column needs its name, its value and its entry in the
    // table.
    rp::MemoryDataSource dados({QStringLiteral("comp"), QStringLiteral("seg"), QStringLiteral("emp"),
                                QStringLiteral("ter"), QStringLiteral("ded"), QStringLiteral("total"),
                                QStringLiteral("acum"), QStringLiteral("liq")});
    for (const LinhaControleGps &l : controle)
        dados.append({l.mes.competencia, valorGps(l.mes.segurados), valorGps(l.mes.empresa), valorGps(l.mes.terceiros),
                      valorGps(l.mes.deducoes), valorGps(l.mes.totalLiquido), l.saldo.mesAcumulado,
                      valorGps(l.saldo.sTotalLiquido)});
    rp::Report r;
    r.title = QStringLiteral("DEMONSTRATIVO DE GPS ACUMULADA");
    r.page.paper = rp::Paper::Letter;
    // The report keeps a pointer to this local data source, which therefore has to stay alive
    // until run() has built the document.
    r.data = &dados;
    r.setNow(agora);
    rp::Band &t = r.pageHeader();
    t.height = rp::mm(24);
    textoGps(t, 0, 0, 196, QStringLiteral("DEMONSTRATIVO DE GPS ACUMULADA"), rp::Align::Center, 11, true);
    textoGps(t, 0, 7, 130, QStringLiteral("Empresa: ") + empresa.codigo + QStringLiteral(" - ") + empresa.razaoSocial, rp::Align::Left, 9);
    textoGps(t, 0, 11.5, 80, QStringLiteral("CGC/MF: ") + empresa.cgcMf, rp::Align::Left, 9);
    textoGps(t, 80, 11.5, 60, QStringLiteral("Insc. Est.: ") + empresa.inscricaoEstadual, rp::Align::Left, 9);
    textoGps(t, 150, 7, 46, agora.date().toString(QStringLiteral("dd/MM/yyyy")), rp::Align::Right, 9);
    t.addSystem(rp::mmRect(150, 11.5, 46, 5), rp::SystemField::PageNumber, QStringLiteral("Página: "), rp::Align::Right)
        .font = rp::defaultFont(9);
    struct Coluna {
        const char16_t *titulo;
        const char *campo;
        double x, w;
        rp::Align a;
    };
    // Each column starts where the previous one ends, except for a gap of 2 mm before the
    // accumulated month: the total ends at 122 mm aligned to the right, and the text at 124 mm
    // aligned to the left would otherwise touch it. The last column closes at 172 + 24 = 196 mm.
    const Coluna colunas[] = {
        {u"COMP.", "comp", 0, 12, rp::Align::Left},          {u"SEGURADOS", "seg", 12, 22, rp::Align::Right},
        {u"EMPRESA", "emp", 34, 22, rp::Align::Right},       {u"TERCEIROS", "ter", 56, 22, rp::Align::Right},
        {u"DEDUÇÕES", "ded", 78, 22, rp::Align::Right},      {u"TOTAL", "total", 100, 22, rp::Align::Right},
        {u"MÊS ACUMULADO", "acum", 124, 48, rp::Align::Left}, {u"LÍQ. A RECOLHER", "liq", 172, 24, rp::Align::Right},
    };
    t.addLine(rp::mmRect(0, 17, 196, 0), 0.5);
    rp::Band &d = r.detail();
    d.height = rp::mm(4.5);
    // Heading and field are created from the same entry, so they share position, width and
    // alignment. The heading goes into the page header between the rules at 17 and 23 mm, the
    // field into the detail band.
    for (const Coluna &c : colunas) {
        textoGps(t, c.x, 18.5, c.w, QString::fromUtf16(c.titulo), c.a, 7, true);
        rp::Element &e = d.addField(rp::mmRect(c.x, 0.3, c.w, 4), QString::fromLatin1(c.campo), {}, c.a);
        e.font = rp::defaultFont(7);
    }
    t.addLine(rp::mmRect(0, 23, 196, 0), 0.5);
    return r.run();
}

} // namespace folha::guias
