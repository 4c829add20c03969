// A retenção de 11 %: valores da nota, notas do mês, consolidação, demonstrativo e guias.
#include "folha/retencao/retencao11.h"

#include "common/tabelas/camposfolha.h"
#include "common/tabelas/catalogofolha.h"
#include "common/tabelas/definicaotabela.h"
#include "common/tabelas/nomearquivo.h"
#include "folha/fechamento/substituirlinhas.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/table.h"
#include "platform/db/tablefile.h"
#include "platform/report/report.h"

#include <QDir>

#include <algorithm>
#include <map>

namespace folha::retencao {

namespace cf = folha::campos;
using platform::Status;
using namespace platform::report;

namespace {

// Builds a quoted column reference on the alias T, the one LerNotas gives RET11.DB in its FROM
// clause. The quotes let a column name hold spaces or accents. The name itself is not escaped, so
// it has to come from the field constants and not from typed text.
QString campoRet(const QString &nome) { return QStringLiteral("T.\"") + nome + QLatin1Char('"'); }

// Text shorter than the limit comes back whole, without padding, and nothing is trimmed.
QString cortar(const QString &texto, int tamanho) { return texto.left(tamanho); }

// Money goes to report cells and table fields as a double inside a QVariant. Sums and rounding are
// done on Moeda before this point.
QVariant valorMoeda(Moeda m) { return m.toDouble(); }

} // namespace

// Works on the integer inside Moeda, so no floating-point error reaches the centavos. The raw
// value counts ten-thousandths of the currency unit, as the last line shows by turning centavos
// into raw with × 100. The raw value times 11 must fit in 64 bits.
Moeda Retencao11(Moeda bruto)
{
    // bruto / 100 × 11 em centavos, arredondado (metade para longe do zero).
    const std::int64_t n = bruto.raw() * 11;
    // 100 for the percentage times 100 raw units per centavo, so that n / d is already in
    // centavos.
    const std::int64_t d = 10000;
    // The rounding is done without the sign. With a negative n the remainder would be negative
    // too, the half test would fail and a negative gross would round differently from the same
    // positive one.
    const std::int64_t absn = n < 0 ? -n : n;
    // Gross 1234.50 is raw 12345000, so n is 135795000. The quotient is 13579 and the remainder
    // 5000; twice 5000 reaches 10000, so it goes up to 13580 centavos, that is 135.80.
    std::int64_t centavos = absn / d + (2 * (absn % d) >= d ? 1 : 0);
    if (n < 0)
        centavos = -centavos;
    return Moeda::fromRaw(centavos * 100);
}

// Returns the two values to fill in, or nothing when the note must stay as it is. A gross of
// 1000.00 with no retention gives 110.00 and 890.00.
std::optional<ValoresNota> CalcularNota(std::optional<Moeda> bruto, std::optional<Moeda> retencao)
{
    // A retention of zero counts as empty and is calculated; any other value is kept, so an amount
    // already entered is not overwritten. A missing or zero gross gives nothing to calculate from.
    if (!bruto || *bruto == Moeda() || (retencao && *retencao != Moeda()))
        return std::nullopt;
    ValoresNota v;
    v.retencao = Retencao11(*bruto);
    // The net comes from subtracting the rounded retention, not from its own 89 % calculation, so
    // retention plus net gives back the gross exactly: 1234.50 - 135.80 = 1098.70.
    v.liquido = *bruto - v.retencao;
    return v;
}

// Turns "MM/YY" or "MM/YYYY" into the first and last day of that month: "02/2024" gives 01/02/2024
// and 29/02/2024. Text in another form gives nothing, which LerNotas reports as an error.
std::optional<std::pair<QDate, QDate>> DiasDaCompetencia(const QString &competencia)
{
    const QString c = competencia.trimmed();
    // The length test has to come first: it guarantees that position 2 exists for the slash test
    // below.
    if (c.size() != 5 && c.size() != 7)
        return std::nullopt;
    if (c.at(2) != QLatin1Char('/'))
        return std::nullopt;
    // toInt alone would accept a sign or a space, as in "+1/24", so each position except the slash
    // must be a digit.
    for (int i = 0; i < c.size(); ++i)
        if (i != 2 && !c.at(i).isDigit())
            return std::nullopt;
    const int mes = c.left(2).toInt();
    int ano = c.mid(3).toInt();
    // Two-digit years turn at 50: "49" becomes 2049 and "50" becomes 1950. A four-digit year is
    // used as written.
    if (c.size() == 5)
        ano += ano < 50 ? 2000 : 1900;
    if (mes < 1 || mes > 12)
        return std::nullopt;
    const QDate primeiro(ano, mes, 1);
    // Going to the next month's first day and back one day handles month lengths, leap years and
    // December: 12/2024 goes to 01/01/2025 and back to 31/12/2024.
    return std::make_pair(primeiro, primeiro.addMonths(1).addDays(-1));
}

// Reads one company's notes of one type for a month. The month is decided by the issue date, not
// by the competence stored in the row. A bad company code or competence is refused before the
// query is built; a month without notes gives an empty list, not an error.
platform::Result<std::vector<NotaRetencao>> LerNotas(platform::db::Session &sessao, const QString &pastaDados,
                                                     const QString &codigoEmpresa, TipoRetencao tipo,
                                                     const QString &competencia)
{
    if (!common::tabelas::CodigoEmpresaValido(codigoEmpresa))
        return platform::makeError(QStringLiteral("Código de empresa inválido: ") + codigoEmpresa,
                                   QStringLiteral("Retenção 11%"));
    const auto dias = DiasDaCompetencia(competencia);
    if (!dias)
        return platform::makeError(QStringLiteral("Competência inválida: ") + competencia,
                                   QStringLiteral("Retenção 11%"));
    platform::db::Query q(&sessao);
    q.setDatabaseName(pastaDados);
    // Both ends of the month are included. The order matters to Consolidar, which keeps the
    // descriptive fields of the last note it sees; NumOrd settles the order of notes issued on the
    // same day.
    q.setSql(QStringLiteral("SELECT * FROM \"RET11.DB\" T WHERE ") + campoRet(cf::CodigoEmpresa)
             + QStringLiteral(" = :CodEmp AND ") + campoRet(cf::ContratanteOuCedente) + QStringLiteral(" = :TipoNota AND ")
             + campoRet(cf::DataEmissaoNF) + QStringLiteral(" >= :Inicio AND ") + campoRet(cf::DataEmissaoNF)
             + QStringLiteral(" <= :Fim ORDER BY ") + campoRet(cf::DataEmissaoNF) + QStringLiteral(", ")
             + campoRet(cf::NumOrd));
    q.setParam(QStringLiteral("CodEmp"), codigoEmpresa);
    // The enum's number is compared directly with the column, so renumbering TipoRetencao would
    // stop the rows already stored from matching.
    q.setParam(QStringLiteral("TipoNota"), static_cast<int>(tipo));
    q.setParam(QStringLiteral("Inicio"), dias->first);
    q.setParam(QStringLiteral("Fim"), dias->second);
    if (Status s = q.open(); !s)
        return s.error();
    std::vector<NotaRetencao> notas;
    for (Status s = q.first(); s && !q.eof() && !q.isEmpty(); s = q.next()) {
        NotaRetencao n;
        n.codigo = q.field(cf::Codigo_SemAcento).asString();
        n.razaoSocial = q.field(cf::RazSoc).asString();
        n.cnpjCei = q.field(cf::CnpjCei).asString();
        n.codigoGps = q.field(cf::CodigoPagamentoGps).asString();
        n.endereco = q.field(cf::Endereco_SemAcento).asString();
        n.municipio = q.field(cf::Municipio_SemAcento).asString();
        n.uf = q.field(cf::UF).asString();
        // Taken from the row, not from the competence asked for; it later becomes field 4 of the
        // guide.
        n.competencia = q.field(cf::Competencia_SemAcento).asString();
        n.numeroNF = q.field(cf::NumeroNF).asString();
        n.emissao = q.field(cf::DataEmissaoNF).asDate();
        n.bruto = q.field(cf::ValorBruto).asCurrency();
        n.retencao = q.field(cf::Retencao).asCurrency();
        n.liquido = q.field(cf::ValorLiquido).asCurrency();
        notas.push_back(n);
    }
    return notas;
}

// Adds up the notes of each code. With comTotal a closing line with the general sums is added,
// even when there are no notes, and then it holds zeros. Guides must be made without it, or the
// total would become a guide of its own.
std::vector<LinhaConsolidacao> Consolidar(const std::vector<NotaRetencao> &notas, bool comTotal)
{
    // Um estabelecimento por código, na ordem dos códigos; as notas vêm na ordem da
    // emissão, e a última nota de cada um dá os campos da guia.
    std::map<QString, LinhaConsolidacao> porCodigo;
    for (const NotaRetencao &n : notas) {
        // The trimmed code is the key, so "12" and "12 " fall on the same line. The first use of a
        // key creates an empty line. Keys sort as text, so "10" comes before "2".
        LinhaConsolidacao &l = porCodigo[n.codigo.trimmed()];
        l.codigo = n.codigo;
        l.razaoSocial = n.razaoSocial;
        l.cnpjCei = n.cnpjCei;
        l.codigoGps = n.codigoGps;
        l.competencia = n.competencia;
        // The cut happens here, so both the guides and the saved consolidation receive the address
        // and city already limited to 26 characters.
        l.endereco = cortar(n.endereco, 26);
        l.municipio = cortar(n.municipio, 26);
        l.uf = n.uf;
        // Unlike the fields above, which each note overwrites, these three accumulate.
        l.bruto += n.bruto;
        l.retencao += n.retencao;
        l.liquido += n.liquido;
    }
    std::vector<LinhaConsolidacao> linhas;
    linhas.reserve(porCodigo.size() + 1);
    // The lines are moved out of the map, which must not be read after this loop.
    for (auto &[codigo, l] : porCodigo)
        linhas.push_back(std::move(l));
    if (comTotal) {
        LinhaConsolidacao total;
        total.codigo = QString::fromUtf16(kCodigoTotal);
        total.razaoSocial = QString::fromUtf16(kNomeTotal);
        // Summed before the total is appended, so it does not count itself. Its registration,
        // address and guide fields stay empty.
        for (const LinhaConsolidacao &l : linhas) {
            total.bruto += l.bruto;
            total.retencao += l.retencao;
            total.liquido += l.liquido;
        }
        linhas.push_back(total);
    }
    return linhas;
}

// Puts the notes and their consolidation in one data source and lets the report print both with
// the same columns. The "secao" column tells them apart: 1 for a note, 2 for a consolidated line.
Document DemonstrativoRetencao(const EmpresaRetencao &empresa, TipoRetencao tipo, const QString &competencia,
                               const std::vector<NotaRetencao> &notas, const QDateTime &agora)
{
    MemoryDataSource dados({QStringLiteral("secao"), QStringLiteral("codigo"), QStringLiteral("razao"),
                            QStringLiteral("cnpj"), QStringLiteral("emissao"), QStringLiteral("nf"),
                            QStringLiteral("bruto"), QStringLiteral("retencao"), QStringLiteral("liquido")});
    // The notes go in first and all together, since the group breaks when "secao" changes; mixing
    // the two kinds would open extra groups.
    for (const NotaRetencao &n : notas)
        dados.append({1, n.codigo, n.razaoSocial, n.cnpjCei, n.emissao.toString(QStringLiteral("dd/MM/yyyy")),
                      n.numeroNF, valorMoeda(n.bruto), valorMoeda(n.retencao), valorMoeda(n.liquido)});
    // A consolidated line covers several notes, so registration, issue date and note number stay
    // blank.
    for (const LinhaConsolidacao &l : Consolidar(notas))
        dados.append({2, l.codigo, l.razaoSocial, QString(), QString(), QString(), valorMoeda(l.bruto),
                      valorMoeda(l.retencao), valorMoeda(l.liquido)});

    Report r;
    r.page.paper = Paper::Letter;
    r.title = QStringLiteral("DEMONSTRATIVO DE RETENÇÃO DE 11% - INSS");
    // The report keeps a pointer to this local source, so run() has to finish before the function
    // returns.
    r.data = &dados;
    r.setNow(agora);
    Band &cab = r.pageHeader();
    cab.height = mm(31);
    QFont negrito = defaultFont(9);
    negrito.setBold(true);
    cab.addLabel(mmRect(0, 0, 30, 5), QStringLiteral("Empresa ......:"));
    cab.addLabel(mmRect(30, 0, 130, 5), empresa.razaoSocial).font = negrito;
    cab.addSystem(mmRect(160, 0, 36, 5), SystemField::PageNumber, QStringLiteral("Página nº "), Align::Right);
    cab.addLabel(mmRect(0, 5, 30, 5), QStringLiteral("Endereço ......:"));
    cab.addLabel(mmRect(30, 5, 166, 5),
                 empresa.endereco + QStringLiteral(", ") + empresa.numero + QStringLiteral(" - ") + empresa.bairro);
    cab.addLabel(mmRect(0, 10, 30, 5), QStringLiteral("Relatório .....:"));
    cab.addLabel(mmRect(30, 10, 110, 5), r.title).font = negrito;
    cab.addLabel(mmRect(140, 10, 18, 5), QStringLiteral("CGC/CEI:"));
    cab.addLabel(mmRect(158, 10, 38, 5), empresa.cgc);
    cab.addLabel(mmRect(0, 15, 30, 5), QStringLiteral("Cidade:"));
    cab.addLabel(mmRect(30, 15, 110, 5), empresa.municipio);
    cab.addLabel(mmRect(140, 15, 18, 5), QStringLiteral("Período:"));
    cab.addLabel(mmRect(158, 15, 38, 5), competencia);
    cab.addLine(mmRect(0, 21, 196, 0));
    // One table places both the headings and the detail fields, which keeps them aligned.
    // Positions and widths are in millimetres and add up to the 196 of the ruled lines (174 + 22);
    // a new column has to take its space from the others.
    const struct {
        const char16_t *titulo, *campo;
        double x, w;
        bool dinheiro;
    } colunas[] = {{u"Código", u"codigo", 0, 12, false},         {u"Razão Social/Nome", u"razao", 12, 56, false},
                   {u"Cnpj/Cei", u"cnpj", 68, 29, false},        {u"Emissão NF", u"emissao", 97, 22, false},
                   {u"Nº NF", u"nf", 119, 13, false},            {u"Vlr. Bruto", u"bruto", 132, 21, true},
                   {u"Retenção", u"retencao", 153, 21, true},    {u"Vlr. Líquido", u"liquido", 174, 22, true}};
    for (const auto &c : colunas)
        cab.addLabel(mmRect(c.x, 23, c.w - 1, 5), QString::fromUtf16(c.titulo), c.dinheiro ? Align::Right : Align::Left)
            .font = negrito;
    cab.addLine(mmRect(0, 29, 196, 0));

    // A consolidação começa com o seu título; as notas não têm título de grupo.
    Group &g = r.addGroup(QStringLiteral("secao"));
    g.header.height = mm(9);
    g.header.addLabel(mmRect(0, 2, 196, 5),
                      tipo == TipoRetencao::Contratante
                          ? QStringLiteral("Consolidação por Estabelecimento Contratante de Mão-de-Obra")
                          : QStringLiteral("Consolidação por Estabelecimento Cedente de Mão-de-Obra"))
        .font = negrito;
    // Decided from the current row when the group header is about to print: the title appears for
    // section 2 and is suppressed for the notes.
    g.header.beforePrint = [&dados](PrintContext &c) { c.print = dados.value(QStringLiteral("secao")).toInt() == 2; };

    Band &det = r.detail();
    det.height = mm(5);
    for (const auto &c : colunas)
        det.addField(mmRect(c.x, 0, c.w - 1, 5), QString::fromUtf16(c.campo),
                     c.dinheiro ? QStringLiteral("#,##0.00") : QString(), c.dinheiro ? Align::Right : Align::Left);
    return r.run();
}

// Makes one guide per code from the consolidated lines, without the total line. No notes means no
// guides.
std::vector<GuiaCedente> GuiasPorCedente(const std::vector<NotaRetencao> &notas, const QString &razaoEmpresa)
{
    std::vector<GuiaCedente> guias;
    for (const LinhaConsolidacao &l : Consolidar(notas, false)) {
        GuiaCedente g;
        g.campo1a = l.razaoSocial.trimmed() + QLatin1Char('/') + razaoEmpresa.trimmed();
        g.campo1b = l.endereco;
        g.campo1c = l.municipio.trimmed() + QLatin1Char('-') + l.uf;
        g.campo5 = l.cnpjCei;
        g.campo3 = l.codigoGps;
        // Nothing is added to the retention here, so the INSS value and the total are equal. Two
        // notes of one code with 110.00 and 55.00 withheld give 165.00 in both fields.
        g.campo6 = l.retencao;
        g.campo11 = l.retencao;
        g.campo4 = l.competencia;
        guias.push_back(g);
    }
    return guias;
}

Document ImpressaoGuiasCedentes(const std::vector<GuiaCedente> &guias, const QDateTime &agora)
{
    MemoryDataSource dados({QStringLiteral("c1a"), QStringLiteral("c1b"), QStringLiteral("c1c"), QStringLiteral("c3"),
                            QStringLiteral("c4"), QStringLiteral("c5"), QStringLiteral("c6"), QStringLiteral("c11")});
    for (const GuiaCedente &g : guias)
        dados.append({g.campo1a, g.campo1b, g.campo1c, g.campo3, g.campo4, g.campo5, valorMoeda(g.campo6),
                      valorMoeda(g.campo11)});
    Report r;
    r.page.paper = Paper::Letter;
    r.title = QStringLiteral("GPS - Guia da Previdência Social");
    r.data = &dados;
    r.setNow(agora);
    Band &det = r.detail();
    det.height = mm(95);
    // One detail row is one guide, and each starts on its own page.
    det.forceNewPage = true;
    QFont titulo = defaultFont(11);
    titulo.setBold(true);
    det.addBox(mmRect(0, 0, 190, 90));
    det.addLabel(mmRect(2, 2, 110, 6), QStringLiteral("GUIA DA PREVIDÊNCIA SOCIAL - GPS")).font = titulo;
    det.addLabel(mmRect(2, 10, 110, 4), QStringLiteral("1 - NOME OU RAZÃO SOCIAL/FONE/ENDEREÇO"));
    det.addField(mmRect(2, 15, 110, 5), QStringLiteral("c1a"));
    det.addField(mmRect(2, 20, 110, 5), QStringLiteral("c1b"));
    det.addField(mmRect(2, 25, 110, 5), QStringLiteral("c1c"));
    // Boxes of the right-hand column, with y in millimetres. Each is 10 high, so the first four
    // touch one another at 2, 12, 22 and 32, and the total sits apart at 72, still inside the 90
    // of the outer frame.
    const struct {
        const char16_t *rotulo, *campo;
        double y;
        bool dinheiro;
    } caixas[] = {{u"3 - CÓDIGO DE PAGAMENTO", u"c3", 2, false},  {u"4 - COMPETÊNCIA", u"c4", 12, false},
                  {u"5 - IDENTIFICADOR", u"c5", 22, false},        {u"6 - VALOR DO INSS", u"c6", 32, true},
                  {u"11 - TOTAL", u"c11", 72, true}};
    for (const auto &c : caixas) {
        det.addBox(mmRect(114, c.y, 76, 10));
        det.addLabel(mmRect(116, c.y + 0.5, 72, 4), QString::fromUtf16(c.rotulo));
        det.addField(mmRect(116, c.y + 4.5, 72, 5), QString::fromUtf16(c.campo),
                     c.dinheiro ? QStringLiteral("#,##0.00") : QString(), Align::Right);
    }
    return r.run();
}

namespace {

const QString kTabelaGuias = QStringLiteral("GPS.DB");
const QString kTabelaConsolidacao = QStringLiteral("HOLIMPR.DB");

// Os campos de texto e de valor de uma guia na tabela das guias.
struct CampoTexto {
    // Pairs a column with a member of the guide, so that writing and reading go through the same
    // list and cannot drift apart.
    common::tabelas::NomeCampo campo;
    QString guias::GuiaGps::*membro;
};
struct CampoValor {
    common::tabelas::NomeCampo campo;
    Moeda guias::GuiaGps::*membro;
};
// GuardarGuias and LerGuiasGuardadas both walk this list. A text member left out of it is neither
// stored nor read back, with no error to show it.
constexpr CampoTexto kTextosGuia[] = {
    {cf::Campo_1_a, &guias::GuiaGps::campo1a},
    {cf::Campo_1_b, &guias::GuiaGps::campo1b},
    {cf::Campo_1_c, &guias::GuiaGps::campo1c},
    {cf::Campo_3, &guias::GuiaGps::campo3},
    {cf::Campo_4, &guias::GuiaGps::campo4},
    {cf::Campo_5, &guias::GuiaGps::campo5},
    {cf::Campo_7_Descricao, &guias::GuiaGps::campo7Descricao},
    {cf::Campo_8_Descricao, &guias::GuiaGps::campo8Descricao},
    {cf::Campo_12_Descricao_1, &guias::GuiaGps::campo12Descricao1},
    {cf::Observacao_1, &guias::GuiaGps::observacao1},
    {cf::Observacao_2, &guias::GuiaGps::observacao2},
};
// The same arrangement for the money members, kept apart because they are written as numbers and
// read with asCurrency.
constexpr CampoValor kValoresGuia[] = {
    {cf::Campo_6, &guias::GuiaGps::campo6},
    {cf::Campo_7_Valor, &guias::GuiaGps::campo7Valor},
    {cf::Campo_8_Valor, &guias::GuiaGps::campo8Valor},
    {cf::Campo_9, &guias::GuiaGps::campo9},
    {cf::Campo_10_Valor, &guias::GuiaGps::campo10Valor},
    {cf::Campo_11_Valor, &guias::GuiaGps::campo11Valor},
};

// Leaves t open on the guides table. With criar, a missing file is first created from the
// structure in the catalogue; without it, a missing file is an error. The caller supplies t
// already tied to a session.
Status AbrirTabelaGuias(platform::db::Table &t, const QString &pastaDados, bool criar)
{
    platform::db::TableFile arquivo(QDir(pastaDados).filePath(kTabelaGuias));
    if (!arquivo.exists()) {
        if (!criar)
            return platform::makeError(QStringLiteral("A tabela das guias não existe."), kTabelaGuias);
        const common::tabelas::DefTabela *def = folha::tabelas::CarregarEstruturaFolha("GPS.DB");
        if (!def)
            return platform::makeError(QStringLiteral("Estrutura da tabela das guias desconhecida."), kTabelaGuias);
        if (Status s = arquivo.create(common::tabelas::DefinicaoTabela(*def)); !s)
            return s;
    }
    t.setName(kTabelaGuias);
    t.setDatabaseName(pastaDados);
    t.setTableName(kTabelaGuias);
    return t.open();
}

} // namespace

// Replaces the stored guides with the given list, creating the table on first use. The function
// below only appends; removing the old rows is left to SubstituirLinhas, which receives the first
// error found.
Status GuardarGuias(platform::db::Session &sessao, const QString &pastaDados, const std::vector<guias::GuiaGps> &guias)
{
    platform::db::Table t(&sessao);
    if (Status s = AbrirTabelaGuias(t, pastaDados, true); !s)
        return s;
    // As guias de antes saem e as novas entram juntas.
    return fechamento::SubstituirLinhas(t, [&]() -> Status {
        // Read once, so all the guides of one save carry the same date even if midnight passes
        // during the loop.
        const QDate hoje = QDate::currentDate();
        for (const guias::GuiaGps &g : guias) {
            if (Status s = t.append(); !s)
                return s;
            t.field(cf::Data).setAsDate(hoje);
            for (const CampoTexto &c : kTextosGuia)
                t.field(c.campo).setAsString(g.*c.membro);
            for (const CampoValor &c : kValoresGuia)
                t.field(c.campo).setValue(valorMoeda(g.*c.membro));
            if (Status s = t.post(); !s)
                return s;
        }
        return {};
    });
}

// Writes the consolidation in the generic numbered columns of HOLIMPR.DB, replacing what was
// there. Unlike the guides table, this one is not created here: a failure to open it is returned
// to the caller.
Status GuardarConsolidacao(platform::db::Session &sessao, const QString &pastaDados,
                           const std::vector<LinhaConsolidacao> &linhas, bool camposGuia)
{
    struct CampoLinha {
        common::tabelas::NomeCampo campo;
        QString LinhaConsolidacao::*membro;
    };
    static constexpr CampoLinha kTextos[] = {{cf::Campo_5, &LinhaConsolidacao::codigo},
                                             {cf::Campo_6, &LinhaConsolidacao::razaoSocial}};
    // These columns are filled when camposGuia is set; otherwise they are not assigned at all.
    static constexpr CampoLinha kTextosGuia[] = {
        {cf::Campo_11, &LinhaConsolidacao::cnpjCei},   {cf::Campo_16, &LinhaConsolidacao::codigoGps},
        {cf::Campo_21, &LinhaConsolidacao::competencia}, {cf::Campo_51, &LinhaConsolidacao::endereco},
        {cf::Campo_56, &LinhaConsolidacao::municipio}, {cf::Campo_57, &LinhaConsolidacao::uf}};
    static constexpr struct {
        common::tabelas::NomeCampo campo;
        Moeda LinhaConsolidacao::*membro;
    } kSomas[] = {{cf::Campo_13, &LinhaConsolidacao::bruto},
                  {cf::Campo_23, &LinhaConsolidacao::retencao},
                  {cf::Campo_33, &LinhaConsolidacao::liquido}};
    platform::db::Table t(&sessao);
    t.setDatabaseName(pastaDados);
    t.setTableName(kTabelaConsolidacao);
    if (Status s = t.open(); !s)
        return s;
    return fechamento::SubstituirLinhas(t, [&]() -> Status {
        for (const LinhaConsolidacao &l : linhas) {
            if (Status s = t.append(); !s)
                return s;
            for (const CampoLinha &c : kTextos)
                t.field(c.campo).setAsString(l.*c.membro);
            if (camposGuia)
                for (const CampoLinha &c : kTextosGuia)
                    t.field(c.campo).setAsString(l.*c.membro);
            for (const auto &c : kSomas)
                t.field(c.campo).setValue(valorMoeda(l.*c.membro));
            if (Status s = t.post(); !s)
                return s;
        }
        return {};
    });
}

// Reads back what GuardarGuias stored, in the order it was saved. The save date is not returned.
platform::Result<std::vector<guias::GuiaGps>> LerGuiasGuardadas(platform::db::Session &sessao, const QString &pastaDados)
{
    std::vector<guias::GuiaGps> lidas;
    // No file yet means that no guide was saved, which is an empty list and not an error. The test
    // must come before AbrirTabelaGuias, which would report the missing file as a failure.
    if (!platform::db::TableFile(QDir(pastaDados).filePath(kTabelaGuias)).exists())
        return lidas;
    platform::db::Table t(&sessao);
    if (Status s = AbrirTabelaGuias(t, pastaDados, false); !s)
        return s.error();
    // Na ordem da gravação: o número automático.
    std::vector<std::pair<qint64, guias::GuiaGps>> porOrdem;
    for (Status s = t.first(); s && !t.eof() && !t.isEmpty(); s = t.next()) {
        guias::GuiaGps g;
        for (const CampoTexto &c : kTextosGuia)
            g.*c.membro = t.field(c.campo).asString();
        for (const CampoValor &c : kValoresGuia)
            g.*c.membro = t.field(c.campo).asCurrency();
        porOrdem.emplace_back(t.field(cf::ID).asInteger(), std::move(g));
    }
    // The rows are not assumed to arrive in ID order, so they are sorted by it. Only the number is
    // compared, since the guide itself has no part in the order.
    std::sort(porOrdem.begin(), porOrdem.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    for (auto &[id, g] : porOrdem)
        lidas.push_back(std::move(g));
    return lidas;
}

} // namespace folha::retencao
