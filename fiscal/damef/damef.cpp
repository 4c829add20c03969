/*
 * Builds, stores, reads back and deletes a company's DAMEF for one period. The lines of the two
 * ledgers are read by date, summed by CFOP group and exclusion into maps keyed by column name,
 * joined by the expense account balances, and totalled last. Those maps are what the three tables
 * DAMEF_E, DAMEF_S and DAMEF_T receive, field by field, in the order given by the field lists.
 * Generation works purely in memory; saving and deleting open the three tables under one
 * transaction group and commit once at the end.
 */
#include "fiscal/damef/damef.h"

#include "common/tabelas/nomearquivo.h"
#include "fiscal/declaracoes/leituratabelas.h"
#include "fiscal/tabelas/campos.h"
#include "platform/db/session.h"
#include "platform/db/table.h"
#include "platform/db/transactiongroup.h"

#include <QRegularExpression>

#include <memory>
#include <set>

namespace fiscal::damef {

namespace C = fiscal::campos;

namespace {

using platform::makeError;

// First part of each movement field name. The first word of a key in kGruposEntrada or
// kGruposSaida must be one of these, or its sums would land in a field that is neither totalled
// nor saved.
const QStringList kOrigens = {QStringLiteral("Int"), QStringLiteral("Fora"), QStringLiteral("Ext")};
// somarLivro picks these by position, 0 to 3, so changing the order would send values to the wrong
// column. The last one receives exempt and other values added together.
const QStringList kColunas = {QStringLiteral("Contabil"), QStringLiteral("BCIcms"), QStringLiteral("Icms"),
                              QStringLiteral("Outras")};

// The second word of a movement group key must match one of these names. "Total" has to stay last:
// totalizarMovimento adds up the first seven entries and writes the result in the eighth.
QStringList naturezas(bool saidas)
{
    return {saidas ? QStringLiteral("Vendas") : QStringLiteral("Compras"),
            QStringLiteral("Transf"), QStringLiteral("Dev"), QStringLiteral("Energia"), QStringLiteral("Comunic"),
            QStringLiteral("Transp"), QStringLiteral("Outros"), QStringLiteral("Total")};
}

// The exclusion fields of DAMEF_T without their "Entr_" or "Said_" prefix. Every key of
// kExclusoesCfop must appear here to be zeroed, totalled and saved. ParcelaIcms comes from
// impFonte instead of a CFOP; entries fed by neither route, such as ParcelaIPI, stay at zero in a
// generated declaration.
const QStringList kExclusoes = {
    QStringLiteral("ParcelaIcms"),    QStringLiteral("EntregaFutura"), QStringLiteral("ParcelaIPI"),
    QStringLiteral("Ativo"),          QStringLiteral("MaterialUsoCons"), QStringLiteral("Mercadoria"),
    QStringLiteral("SimplesRemessa"), QStringLiteral("EnergiaComunic"), QStringLiteral("TranspNUtil"),
    QStringLiteral("TranspInternac"), QStringLiteral("SubContr"),      QStringLiteral("TranspOutrUF"),
    QStringLiteral("RemessaConsigDep"), QStringLiteral("Outras")};

struct Grupo {
    // A movement key needs exactly one space, because somarLivro splits it there and uses both
    // pieces. An exclusion key is a single word, appended unchanged to the ledger prefix.
    const char *chave;   ///< origem e natureza ("Int Compras") ou o tipo de exclusão
    // Codes are separated by a comma and one space; a hyphen marks a range that includes both
    // ends.
    const char *codigos; ///< "1101, 1116-1118"
};

// Grupos do livro de entradas.
const Grupo kGruposEntrada[] = {
    {"Int Compras", "1101, 1102, 1111, 1113, 1116-1118, 1120-1122, 1126, 1401, 1403, 1501, 1503, 1504, 1651-1653"},
    {"Int Transf", "1151-1154, 1408, 1409, 1414, 1415, 1658, 1659, 1663, 1664"},
    {"Int Dev", "1201-1209, 1410, 1411, 1660-1662"},
    {"Int Energia", "1251-1257"},
    {"Int Comunic", "1301-1306"},
    {"Int Transp", "1351-1356, 1932"},
    {"Int Outros", "1124, 1125, 1406, 1407, 1451, 1452, 1551-1557, 1601-1605, 1901-1926, 1931, 1933, 1949"},
    {"Fora Compras", "2101, 2102, 2111, 2113, 2116-2118, 2120-2122, 2126, 2401, 2403, 2501, 2503, 2504, 2651-2653"},
    {"Fora Transf", "2151-2154, 2408, 2409, 2414, 2415, 2658, 2659, 2663, 2664"},
    {"Fora Dev", "2201-2209, 2410, 2411, 2660-2662"},
    {"Fora Energia", "2251-2257"},
    {"Fora Comunic", "2301-2306"},
    {"Fora Transp", "2351-2356, 2932"},
    {"Fora Outros", "2124, 2125, 2406, 2407, 2551-2557, 2603, 2901-2925, 2931, 2933, 2949"},
    {"Ext Compras", "3101, 3102, 3111, 3113, 3126, 3503, 3651-3653"},
    {"Ext Dev", "3201, 3202, 3205-3209"},
    {"Ext Energia", "3251"},
    {"Ext Comunic", "3301"},
    {"Ext Transp", "3351-3356"},
    {"Ext Outros", "3551, 3553, 3556, 3949"},
};

// Grupos do livro de saídas. O 7251 (energia para o exterior) fica só no grupo do
// exterior: cada código soma uma vez só no total geral.
const Grupo kGruposSaida[] = {
    {"Int Vendas", "5101, 5102, 5111, 5113, 5116-5118, 5120, 5122, 5401, 5403, 5501, 5503, 5651-5653"},
    {"Int Transf", "5151-5153, 5155, 5156, 5408, 5409, 5414, 5415, 5502, 5657-5659, 5663-5666"},
    {"Int Dev", "5201, 5202, 5205-5210, 5410-5413, 5660-5662"},
    {"Int Energia", "5251-5258"},
    {"Int Comunic", "5301-5307"},
    {"Int Transp", "5351-5357, 5359, 5932"},
    {"Int Outros", "5124, 5125, 5451, 5551-5557, 5601-5603, 5605, 5901-5929, 5931, 5933, 5949"},
    {"Fora Vendas", "6101-6120, 6122, 6123, 6401-6404, 6501, 6503, 6651-6656"},
    {"Fora Transf", "6151-6153, 6155, 6156, 6408, 6409, 6414, 6415, 6502, 6657-6659, 6663-6666"},
    {"Fora Dev", "6201, 6202, 6205-6210, 6410-6413, 6660-6662"},
    {"Fora Energia", "6251-6258"},
    {"Fora Comunic", "6301-6307"},
    {"Fora Transp", "6351-6357, 6932"},
    {"Fora Outros", "6124, 6125, 6551-6557, 6603, 6901-6925, 6929, 6931, 6933, 6949"},
    {"Ext Vendas", "7101, 7102, 7105, 7106, 7127, 7501, 7651, 7654"},
    {"Ext Dev", "7201, 7202, 7205-7207, 7210, 7211"},
    {"Ext Energia", "7251"},
    {"Ext Comunic", "7301"},
    {"Ext Transp", "7358"},
    {"Ext Outros", "7551, 7553, 7556, 7930, 7949"},
};

// Exclusões por CFOP, as mesmas listas para entradas e saídas.
const Grupo kExclusoesCfop[] = {
    {"EntregaFutura", "5116, 5117, 5922, 6116, 6117, 6922"},
    {"Ativo", "1406, 1551-1555, 1604, 2406, 2551-2555, 2604, 3551, 3553, 5412, 5551-5555, 6412, 6551-6555, 7551, 7553"},
    {"MaterialUsoCons", "1407, 1556, 1557, 2407, 2556, 2557, 3556, 5413, 5556, 5557, 6413, 6556, 6557, 7556"},
    {"SimplesRemessa", "5666, 5923, 6666, 6923"},
    {"EnergiaComunic", "1252-1257, 2252-2257"},
    {"SubContr", "1351, 2351, 3351"},
    {"RemessaConsigDep", "1917, 1918, 2917, 2918, 5917, 5918, 6917, 6918"},
};

// Turns a code list into single codes. "1101, 1116-1118" gives 1101, 1116, 1117 and 1118.
std::set<int> expandir(const char *codigos)
{
    std::set<int> r;
    for (const QString &parte : QString::fromLatin1(codigos).split(QStringLiteral(", "))) {
        const QStringList faixa = parte.split(QLatin1Char('-'));
        // A part without a hyphen splits into one piece, so front and back are the same text and
        // the loop below runs once: "1101" goes from 1101 to 1101.
        const int de = faixa.front().toInt();
        const int ate = faixa.back().toInt();
        for (int c = de; c <= ate; ++c)
            r.insert(c);
    }
    return r;
}

/// Código -> chave do grupo. Cada código fica num só grupo.
std::map<int, QString> indice(const Grupo *grupos, std::size_t n)
{
    // emplace does not replace an existing key: if a code were listed in two groups, the first
    // group in the array would keep it and the second would silently lose it.
    std::map<int, QString> r;
    for (std::size_t i = 0; i < n; ++i)
        for (int c : expandir(grupos[i].codigos))
            r.emplace(c, QString::fromLatin1(grupos[i].chave));
    return r;
}

// Built on the first call and kept for the life of the program, so the code lists are parsed once
// and callers may hold the reference.
const std::map<int, QString> &indiceEntradas()
{
    static const auto r = indice(kGruposEntrada, std::size(kGruposEntrada));
    return r;
}
const std::map<int, QString> &indiceSaidas()
{
    static const auto r = indice(kGruposSaida, std::size(kGruposSaida));
    return r;
}
const std::map<int, QString> &indiceExclusoes()
{
    static const auto r = indice(kExclusoesCfop, std::size(kExclusoesCfop));
    return r;
}

// Composes a column name of DAMEF_E or DAMEF_S: "Int", "Contabil" and "Compras" give
// "IntVlrContabil_Compras". Summing, totalling and the field lists all go through here, which
// keeps their keys identical.
QString campoMovimento(const QString &origem, const QString &coluna, const QString &natureza)
{
    return origem + QStringLiteral("Vlr") + coluna + QLatin1Char('_') + natureza;
}

/// O CFOP de quatro dígitos, ou -1 quando o texto do livro não é um.
int cfopValido(const QString &texto)
{
    // The surrounding spaces are dropped before the match, so " 5102 " gives 5102, while "5.102",
    // "510" and an empty text give -1.
    static const QRegularExpression quatroDigitos(QStringLiteral("^[0-9]{4}$"));
    const QString t = texto.trimmed();
    return quatroDigitos.match(t).hasMatch() ? t.toInt() : -1;
}

// Adds one ledger into the movement map and the exclusion fields. An entry with CFOP 1102, book
// value 1000, base 800, ICMS 144, exempt 50 and other 150 adds 1000 to IntVlrContabil_Compras, 800
// to IntVlrBCIcms_Compras, 144 to IntVlrIcms_Compras and 200 to IntVlrOutras_Compras. It only
// accumulates, so the maps must start from zero, and totals are left to RecalcularTotais.
void somarLivro(const std::vector<LinhaLivroDamef> &linhas, bool saidas, std::map<QString, Currency> &movimento,
                std::map<QString, Currency> &totais, QStringList &problemas)
{
    const auto &grupos = saidas ? indiceSaidas() : indiceEntradas();
    const QString prefixo = saidas ? QStringLiteral("Said_") : QStringLiteral("Entr_");
    const QString livro = saidas ? QStringLiteral("saídas") : QStringLiteral("entradas");
    for (const LinhaLivroDamef &l : linhas) {
        // This comes before the CFOP check, so a line with a malformed CFOP still contributes its
        // impFonte. Zero and negative amounts are left out.
        if (l.impFonte > Currency())
            totais[prefixo + QStringLiteral("ParcelaIcms")] += l.impFonte;
        const int cfop = cfopValido(l.cfop);
        if (cfop < 0) {
            // The message quotes the ledger text untrimmed, so the user can find it as it was
            // typed. The rest of this line is skipped, and reading goes on with the next one.
            problemas << QStringLiteral("CFOP inválido no livro de %1: \"%2\"").arg(livro, l.cfop);
            continue;
        }
        // A four-digit code found in no group adds nothing to the movement and is not reported as
        // a problem: only malformed text goes to that list.
        if (auto g = grupos.find(cfop); g != grupos.end()) {
            const QStringList on = g->second.split(QLatin1Char(' '));
            movimento[campoMovimento(on[0], kColunas[0], on[1])] += l.valorContabil;
            movimento[campoMovimento(on[0], kColunas[1], on[1])] += l.baseIcms;
            movimento[campoMovimento(on[0], kColunas[2], on[1])] += l.icms;
            movimento[campoMovimento(on[0], kColunas[3], on[1])] += l.isentas + l.outras;
        }
        // Independent of the group above: the same line can count in both. CFOP 1551 adds its book
        // value to IntVlrContabil_Outros and also to Entr_Ativo.
        if (auto x = indiceExclusoes().find(cfop); x != indiceExclusoes().end())
            totais[prefixo + x->second] += l.valorContabil;
    }
}

// Adds the seven natures of each origin into its "Total" field, then the three origins into the
// "GeralVlr" field of the column. Totals are assigned, not accumulated, so running it again over
// the same parts gives the same result.
void totalizarMovimento(std::map<QString, Currency> &m, bool saidas)
{
    const QStringList nat = naturezas(saidas);
    for (const QString &coluna : kColunas) {
        Currency geral;
        for (const QString &origem : kOrigens) {
            Currency total;
            // Stops before index 7, which is "Total" itself; including it would count the previous
            // total again.
            for (int i = 0; i < 7; ++i)
                total += m[campoMovimento(origem, coluna, nat[i])];
            m[campoMovimento(origem, coluna, QStringLiteral("Total"))] = total;
            geral += total;
        }
        m[QStringLiteral("GeralVlr") + coluna + QStringLiteral("_Total")] = geral;
    }
}

} // namespace

// Three origins by eight natures by four columns, plus the four general totals, make 100 names.
// Zeroing, saving, reading and the text output all walk this list, so a field missing here would
// be missing from all of them.
QStringList CamposMovimentoDamef(bool saidas)
{
    QStringList r;
    const QStringList nat = naturezas(saidas);
    for (const QString &origem : kOrigens)
        for (const QString &n : nat)
            for (const QString &coluna : kColunas)
                r << campoMovimento(origem, coluna, n);
    for (const QString &coluna : kColunas)
        r << QStringLiteral("GeralVlr") + coluna + QStringLiteral("_Total");
    return r;
}

QStringList CamposDespesasDamef()
{
    // These names are also the keys looked up in contasDespesa by GerarDamef, and RecalcularTotais
    // adds them into DO_Total.
    return {QString(C::DO_Prolabore),    QString(C::DO_Salarios),  QString(C::DO_Encargos),
            QString(C::DO_Servicos),     QString(C::DO_Propaganda), QString(C::DO_Tributos),
            QString(C::DO_Alugueis),     QString(C::DO_Agua),      QString(C::DO_Fretes),
            QString(C::DO_Combustiveis), QString(C::DO_Seguros),   QString(C::DO_DespFinanc),
            QString(C::DO_DespGerais),   QString(C::DO_Outras)};
}

QStringList CamposTotaisDamef()
{
    // Starts with the account-fed expenses and then adds DO_Espaco and DO_Total, which do not come
    // from accounts: the first is only an addend and the second is computed.
    QStringList r = CamposDespesasDamef();
    r << QString(C::DO_Espaco) << QString(C::DO_Total);
    for (const char *es : {"E", "S"})
        for (const char *c : {"VlrContabil", "BCIcms", "Icms", "SemIcms", "Autuacoes"})
            r << QStringLiteral("OP_%1_%2").arg(QLatin1String(es), QLatin1String(c));
    r << QString(C::Excl_Entr) << QString(C::Excl_Said);
    r << QString(C::VAF_Saidas) << QString(C::VAF_Entradas) << QString(C::VAF_OutrasEntradas)
      << QString(C::VAF_VAF);
    // Produces "Entr_ParcelaIcms" to "Entr_Outras" and "Entr_Total", then the same fifteen names
    // with "Said_". somarLivro and RecalcularTotais build their keys with the same prefixes.
    for (const char *p : {"Entr_", "Said_"}) {
        for (const QString &k : kExclusoes)
            r << QLatin1String(p) + k;
        r << QLatin1String(p) + QStringLiteral("Total");
    }
    r << QString(C::VAFTot_Saidas) << QString(C::VAFTot_Entradas) << QString(C::VAFTot_OutrEntradas)
      << QString(C::VAFTot_VAF);
    return r;
}

platform::Result<std::pair<QDate, QDate>> ConferirPeriodoDamef(const QString &inicial, const QString &final,
                                                               int exercicio)
{
    // The text must be a real calendar date in this format: "31/02/2024" is refused as invalid
    // before its year is looked at.
    const QString formato = QStringLiteral("dd/MM/yyyy");
    const QDate de = QDate::fromString(inicial.trimmed(), formato);
    if (!de.isValid())
        return makeError(QStringLiteral("Data inicial inválida."));
    const QDate ate = QDate::fromString(final.trimmed(), formato);
    if (!ate.isValid())
        return makeError(QStringLiteral("Data final inválida."));
    // Both ends must fall in the current year, so a period can never cross from one year to the
    // next.
    if (de.year() != exercicio)
        return makeError(QStringLiteral("Ano da data inicial é diferente do Exercício Atual."));
    if (ate.year() != exercicio)
        return makeError(QStringLiteral("Ano da data final é diferente do Exercício Atual."));
    return std::pair{de, ate};
}

DeclaracaoDamef DeclaracaoZerada()
{
    // Creates a key for each field of the three tables, so fields that no ledger line touches are
    // still present with zero. The problem list starts empty.
    DeclaracaoDamef d;
    for (const QString &c : CamposMovimentoDamef(false))
        d.entradas[c] = Currency();
    for (const QString &c : CamposMovimentoDamef(true))
        d.saidas[c] = Currency();
    for (const QString &c : CamposTotaisDamef())
        d.totais[c] = Currency();
    return d;
}

DeclaracaoDamef GerarDamef(const std::vector<LinhaLivroDamef> &entradas, const std::vector<LinhaLivroDamef> &saidas,
                           const std::map<QString, QString> &contasDespesa,
                           const std::map<QString, Currency> &saldosContas)
{
    // Order matters: zero first, because the sums below accumulate, and totals last, because they
    // are derived from everything added before them.
    DeclaracaoDamef d = DeclaracaoZerada();
    somarLivro(entradas, false, d.entradas, d.totais, d.problemas);
    somarLivro(saidas, true, d.saidas, d.totais, d.problemas);
    for (const QString &campo : CamposDespesasDamef()) {
        // An expense field with no account, or with an empty one, stays at zero, and so does one
        // whose account has no balance. If two fields name the same account, each receives its
        // whole balance.
        const auto conta = contasDespesa.find(campo);
        if (conta == contasDespesa.end() || conta->second.isEmpty())
            continue;
        if (auto saldo = saldosContas.find(conta->second); saldo != saldosContas.end())
            d.totais[campo] += saldo->second;
    }
    // Until this call the "Total" fields, DO_Total and the OP_ and VAF fields are still zero.
    RecalcularTotais(d);
    return d;
}

namespace {

// O livro da empresa aberto na ordem de data, só com as linhas de `de` a `ate`.
platform::Status abrirLivroDamef(platform::db::Table &t, const QString &pastaExercicio, const QString &prefixo,
                                 const QString &codigoEmpresa, const QDate &de, const QDate &ate)
{
    // The name is built from the prefix and the company code; a failure there is returned before
    // any table is touched.
    const auto nome = common::tabelas::NomeArquivoEmpresa(prefixo, codigoEmpresa);
    if (!nome)
        return nome.error();
    // The index is chosen before opening because the range set below is expressed in dates, which
    // needs the table ordered by date.
    if (const auto s = t.setIndexName(QStringLiteral("DATA INDEX")); !s)
        return s;
    if (const auto s = declaracoes::AbrirTabelaFonte(t, pastaExercicio, *nome); !s)
        return s;
    if (const auto s = t.setRange({de}, {ate}); !s)
        return s;
    return t.first();
}

// As linhas do livro aberto, da atual ao fim; `lida` depois de cada uma.
platform::Status lerLinhasDamef(platform::db::Table &t, const QDate &de, const QDate &ate,
                                std::vector<LinhaLivroDamef> &linhas, const std::function<void()> &lida)
{
    // The callback runs once per record. The date is tested again here, so a record outside the
    // period never enters the sums even if the cursor reaches it.
    return declaracoes::PercorrerAteOFim(t, [&] {
        const QDate data = t.field(C::Data).asDate();
        // The values follow the member order of LinhaLivroDamef. Six of them have the same type,
        // so swapping two would compile and move money to another column.
        if (data >= de && data <= ate)
            linhas.push_back({t.field(C::CFOP).asString(), t.field(C::Valor_Contabil).asCurrency(),
                              t.field(C::Base_de_Calculo_do_ICMS).asCurrency(), t.field(C::ICMS).asCurrency(),
                              t.field(C::Isento_de_ICMS).asCurrency(), t.field(C::Outras_ICMS).asCurrency(),
                              t.field(C::IMPFONTE).asCurrency()});
        // Called for skipped records too, because the total announced to the user counts the
        // records of the table and not the lines kept. An empty function means no progress is
        // wanted.
        if (lida)
            lida();
    });
}

} // namespace

platform::Result<std::vector<LinhaLivroDamef>> LerLivroDamef(platform::db::Session *sessao,
                                                             const QString &pastaExercicio, const QString &prefixo,
                                                             const QString &codigoEmpresa, const QDate &de,
                                                             const QDate &ate)
{
    platform::db::Table t(sessao);
    if (const auto s = abrirLivroDamef(t, pastaExercicio, prefixo, codigoEmpresa, de, ate); !s)
        return s.error();
    std::vector<LinhaLivroDamef> linhas;
    // The empty braces pass an empty progress function, which lerLinhasDamef tests before calling.
    if (const auto s = lerLinhasDamef(t, de, ate, linhas, {}); !s)
        return s.error();
    return linhas;
}

platform::Result<LivrosDamef> LerLivrosDamef(platform::db::Session *sessao, const QString &pastaExercicio,
                                             const QString &codigoEmpresa, const QDate &de, const QDate &ate,
                                             const AndamentoDamef &andamento)
{
    // Both ledgers are opened before the first progress call, so a ledger that fails to open
    // returns its error with no progress shown, and the total is known from the start.
    platform::db::Table entradas(sessao), saidas(sessao);
    if (const auto s = abrirLivroDamef(entradas, pastaExercicio, QStringLiteral("Entr"), codigoEmpresa, de, ate); !s)
        return s.error();
    if (const auto s = abrirLivroDamef(saidas, pastaExercicio, QStringLiteral("Said"), codigoEmpresa, de, ate); !s)
        return s.error();
    const int total = int(entradas.recordCount() + saidas.recordCount());
    int lidas = 0;
    // The counter lives outside the lambda and is shared by the two readings: with 30 entries and
    // 20 sales, the first sale reports 31 of 50.
    const auto lida = [&] {
        if (andamento)
            andamento(++lidas, total);
    };
    if (andamento)
        andamento(0, total);
    LivrosDamef livros;
    if (const auto s = lerLinhasDamef(entradas, de, ate, livros.entradas, lida); !s)
        return s.error();
    if (const auto s = lerLinhasDamef(saidas, de, ate, livros.saidas, lida); !s)
        return s.error();
    return livros;
}

platform::Result<std::map<QString, Currency>> SaidasCaixaPorConta(platform::db::Session *sessao,
                                                                  const QString &pastaExercicio,
                                                                  const QString &codigoEmpresa, const QDate &de,
                                                                  const QDate &ate)
{
    const auto nome = common::tabelas::NomeArquivoEmpresa(QStringLiteral("Caix"), codigoEmpresa);
    if (!nome)
        return nome.error();
    platform::db::Table t(sessao);
    // Opened without choosing an index or setting a range, so the whole cash book is walked and
    // the date test in the callback selects the period.
    if (const auto s = declaracoes::AbrirTabelaFonte(t, pastaExercicio, *nome); !s)
        return s.error();
    std::map<QString, Currency> saldos;
    const auto lidas = declaracoes::PercorrerAteOFim(t, [&] {
        const QDate data = t.field(C::Data).asDate();
        if (data < de || data > ate)
            return;
        // The trimmed account code is the key, so it must match the configured code exactly in
        // GerarDamef. Records without an account gather under an empty key, which GerarDamef never
        // looks up.
        saldos[t.field(C::Diario_Conta_Debitada).asString().trimmed()] += t.field(C::Saida).asCurrency();
    });
    if (!lidas)
        return lidas.error();
    return saldos;
}

namespace {

// Ties a table file to its field list and, through a pointer to member, to the map of
// DeclaracaoDamef that holds its values. This lets GravarDamef and LerDamef handle the three
// tables with a single loop.
struct TabelaDamef {
    const char *arquivo;
    QStringList campos;
    std::map<QString, Currency> DeclaracaoDamef::*valores;
};

std::vector<TabelaDamef> tabelasDamef()
{
    return {{"DAMEF_E.DB", CamposMovimentoDamef(false), &DeclaracaoDamef::entradas},
            {"DAMEF_S.DB", CamposMovimentoDamef(true), &DeclaracaoDamef::saidas},
            {"DAMEF_T.DB", CamposTotaisDamef(), &DeclaracaoDamef::totais}};
}

platform::Status abrirDamef(platform::db::Table &t, const QString &pastaDados, const char *arquivo)
{
    t.setDatabaseName(pastaDados);
    t.setTableName(QString::fromLatin1(arquivo));
    return t.open();
}

/// Abre as tabelas da declaração (na ordem de `arquivos`) numa transação sobre os
/// seus arquivos: todas abrem antes de qualquer escrita, e nada se confirma antes
/// do commit.
platform::Status abrirEmTransacao(platform::db::Session *sessao, const QString &pastaDados,
                                  const std::vector<const char *> &arquivos,
                                  std::vector<std::unique_ptr<platform::db::Table>> &abertas,
                                  platform::db::TransactionGroup &transacao)
{
    for (const char *arquivo : arquivos) {
        auto t = std::make_unique<platform::db::Table>(sessao);
        if (const auto s = abrirDamef(*t, pastaDados, arquivo); !s)
            return s;
        // The connection is looked up by the file path of the table, after it has been opened, and
        // joins the group before any caller writes through it.
        auto conexao = sessao->connection(t->filePath());
        if (!conexao)
            return conexao.error();
        if (const auto s = transacao.add(*conexao); !s)
            return s;
        // Tables enter in the order of the file names, and callers rely on it: GravarDamef pairs
        // them by index, and ExcluirDamef deletes in this order. The pointers also keep each table
        // at a fixed address while the vector grows.
        abertas.push_back(std::move(t));
    }
    return {};
}

} // namespace

platform::Status GravarDamef(platform::db::Session *sessao, const QString &pastaDados, const EmpresaDamef &empresa,
                             const QDate &de, const QDate &ate, const DeclaracaoDamef &declaracao)
{
    // Uma declaração é sempre de uma empresa: sem o código, nada é gravado.
    if (empresa.codigo.trimmed().isEmpty())
        return platform::makeError(QStringLiteral("A DAMEF não foi gravada: nenhuma empresa escolhida."));
    // As três linhas são gravadas juntas ou nenhuma.
    const std::vector<TabelaDamef> tabelas = tabelasDamef();
    // Built from the same list used in the loop below, so position i means the same table in both
    // vectors.
    std::vector<const char *> arquivos;
    for (const TabelaDamef &tabela : tabelas)
        arquivos.push_back(tabela.arquivo);
    // Declared before the transaction group, so on any return the group is destroyed first, while
    // the tables still exist.
    std::vector<std::unique_ptr<platform::db::Table>> abertas;
    platform::db::TransactionGroup transacao;
    if (const auto s = abrirEmTransacao(sessao, pastaDados, arquivos, abertas, transacao); !s)
        return s;
    for (std::size_t i = 0; i < tabelas.size(); ++i) {
        const TabelaDamef &tabela = tabelas[i];
        platform::db::Table &t = *abertas[i];
        // The key is company, start date and end date, in that order. Not finding it is not an
        // error: it selects a new row instead of an edit.
        const auto achou = t.findKey({empresa.codigo, de, ate});
        if (!achou)
            return achou.error();
        if (const auto s = *achou ? t.edit() : t.append(); !s)
            return s;
        // The chain stops at the first field that refuses its value, and the result decides
        // whether the value fields are filled at all.
        bool ok = t.field(C::CodgEmpr).setValue(empresa.codigo) && t.field(C::PeriodoDtInic).setValue(de)
                  && t.field(C::PeriodoDtFinl).setValue(ate) && t.field(C::RazaoSocial).setValue(empresa.razaoSocial)
                  && t.field(C::CNPJ).setValue(empresa.cnpj) && t.field(C::InscEstd).setValue(empresa.inscricaoEstadual);
        const auto &valores = declaracao.*(tabela.valores);
        for (const QString &campo : tabela.campos) {
            if (!ok)
                break;
            const auto v = valores.find(campo);
            // A field absent from the map is written as zero, so an edited row never keeps an
            // amount from the previous saving.
            ok = t.field(campo).setValue((v == valores.end() ? Currency() : v->second).toDouble());
        }
        // The pending edit is undone and the result of cancel is ignored, so the caller receives
        // the original failure. Returning here also skips the commit, so rows already posted to
        // earlier tables are not confirmed.
        if (!ok) {
            (void)t.cancel();
            return makeError(QStringLiteral("Não foi possível preencher a linha da declaração."),
                             QString::fromLatin1(tabela.arquivo));
        }
        if (const auto s = t.post(); !s) {
            (void)t.cancel();
            return s;
        }
    }
    // Reached only after all three rows were posted. The problem list of the declaration has no
    // column and is not saved.
    return transacao.commit();
}

platform::Result<std::optional<DeclaracaoDamef>> LerDamef(platform::db::Session *sessao, const QString &pastaDados,
                                                          const QString &codigoEmpresa, const QDate &de,
                                                          const QDate &ate)
{
    // Only the three value maps are filled from the tables; the problem list of a declaration read
    // back is empty.
    DeclaracaoDamef d;
    for (const TabelaDamef &tabela : tabelasDamef()) {
        platform::db::Table t(sessao);
        if (const auto s = abrirDamef(t, pastaDados, tabela.arquivo); !s)
            return s.error();
        const auto achou = t.findKey({codigoEmpresa, de, ate});
        if (!achou)
            return achou.error();
        // A row missing from any of the three tables makes the whole declaration count as absent,
        // even if the other rows were found. A failed search is returned as an error above, so the
        // two cases stay distinct.
        if (!*achou)
            return std::optional<DeclaracaoDamef>();
        auto &valores = d.*(tabela.valores);
        for (const QString &campo : tabela.campos)
            valores[campo] = t.field(campo).asCurrency();
    }
    return std::optional<DeclaracaoDamef>(std::move(d));
}

platform::Result<QList<std::pair<QDate, QDate>>> PeriodosDamef(platform::db::Session *sessao, const QString &pastaDados,
                                                               const QString &codigoEmpresa)
{
    platform::db::Table t(sessao);
    if (const auto s = abrirDamef(t, pastaDados, "DAMEF_E.DB"); !s)
        return s.error();
    // Limits the table by the first part of the key alone, which takes in all periods of the
    // company.
    if (const auto s = t.setRange({codigoEmpresa}, {codigoEmpresa}); !s)
        return s.error();
    if (const auto s = t.first(); !s)
        return s.error();
    QList<std::pair<QDate, QDate>> periodos;
    const auto lidas = declaracoes::PercorrerAteOFim(t, [&] {
        periodos.push_back({t.field(C::PeriodoDtInic).asDate(), t.field(C::PeriodoDtFinl).asDate()});
    });
    if (!lidas)
        return lidas.error();
    return periodos;
}

platform::Status ExcluirDamef(platform::db::Session *sessao, const QString &pastaDados, const QString &codigoEmpresa,
                              const QDate &de, const QDate &ate)
{
    // As linhas ligadas (saídas e totais) saem antes da de entradas, numa transação
    // sobre os três arquivos: nenhuma fica órfã.
    std::vector<std::unique_ptr<platform::db::Table>> abertas;
    // Declared after the tables for the same reason as in GravarDamef: it is destroyed before them
    // when a step fails.
    platform::db::TransactionGroup transacao;
    if (const auto s = abrirEmTransacao(sessao, pastaDados, {"DAMEF_S.DB", "DAMEF_T.DB", "DAMEF_E.DB"}, abertas,
                                        transacao);
        !s)
        return s;
    for (const auto &t : abertas) {
        const auto achou = t->findKey({codigoEmpresa, de, ate});
        if (!achou)
            return achou.error();
        // A row that does not exist is passed over, so deleting an absent or partly present
        // declaration still succeeds.
        if (*achou)
            if (const auto s = t->deleteRecord(); !s)
                return s;
    }
    return transacao.commit();
}

// Works in dependency order: movement totals, expenses, the OP_ fields copied from the general
// totals, exclusions, and finally the VAF fields, which read the OP_ ones. Derived fields are
// overwritten, so it can be called again after any part changes.
void RecalcularTotais(DeclaracaoDamef &d)
{
    totalizarMovimento(d.entradas, false);
    totalizarMovimento(d.saidas, true);
    auto &t = d.totais;
    // DO_Espaco joins the sum here because CamposDespesasDamef leaves it out: 100 in it plus 900
    // in the fourteen accounts gives a DO_Total of 1000.
    Currency despesas = t[QString(C::DO_Espaco)];
    for (const QString &c : CamposDespesasDamef())
        despesas += t[c];
    t[QString(C::DO_Total)] = despesas;
    // Pairs each DAMEF_T suffix with its movement column, since the names differ: OP_E_SemIcms
    // takes GeralVlrOutras_Total. OP_E_Autuacoes and OP_S_Autuacoes have no source column and keep
    // their value.
    const char *colunasOp[][2] = {{"VlrContabil", "Contabil"}, {"BCIcms", "BCIcms"}, {"Icms", "Icms"},
                                  {"SemIcms", "Outras"}};
    for (const auto &c : colunasOp) {
        const QString geral = QStringLiteral("GeralVlr%1_Total").arg(QLatin1String(c[1]));
        t[QStringLiteral("OP_E_%1").arg(QLatin1String(c[0]))] = d.entradas[geral];
        t[QStringLiteral("OP_S_%1").arg(QLatin1String(c[0]))] = d.saidas[geral];
    }
    for (const char *p : {"Entr_", "Said_"}) {
        Currency total;
        // "Total" is not in kExclusoes, so the previous total is never added to the new one.
        for (const QString &k : kExclusoes)
            total += t[QLatin1String(p) + k];
        t[QLatin1String(p) + QStringLiteral("Total")] = total;
    }
    t[QString(C::Excl_Entr)] = t[QString(C::Entr_Total)];
    t[QString(C::Excl_Said)] = t[QString(C::Said_Total)];
    t[QString(C::VAF_Entradas)] = t[QString(C::OP_E_VlrContabil)];
    t[QString(C::VAF_Saidas)] = t[QString(C::OP_S_VlrContabil)];
    // Sales minus purchases: 1500 of sales and 1000 of entries give 500. The result is negative
    // when entries exceed sales.
    t[QString(C::VAF_VAF)] = t[QString(C::VAF_Saidas)] - t[QString(C::VAF_Entradas)];
    t[QString(C::VAFTot_Entradas)] = t[QString(C::VAF_Entradas)];
    t[QString(C::VAFTot_Saidas)] = t[QString(C::VAF_Saidas)];
    t[QString(C::VAFTot_VAF)] = t[QString(C::VAF_VAF)];
    t[QString(C::VAFTot_OutrEntradas)] = Currency();
}

// Follows the field lists and not the alphabetical order of the maps, so two declarations always
// produce the same lines in the same places and can be compared as text.
QString TextoDamef(const DeclaracaoDamef &d)
{
    QString r;
    auto escrever = [&r](const char *tabela, const QStringList &campos, const std::map<QString, Currency> &valores) {
        for (const QString &c : campos) {
            const auto v = valores.find(c);
            // A field missing from the map is written as zero, the same value GravarDamef would
            // store. Each amount is written with two decimals.
            const Currency valor = v == valores.end() ? Currency() : v->second;
            r += QLatin1String(tabela) + QLatin1Char('.') + c + QLatin1Char('=')
                 + QString::fromStdString(valor.toPlainString(2)) + QLatin1Char('\n');
        }
    };
    escrever("DAMEF_E", CamposMovimentoDamef(false), d.entradas);
    escrever("DAMEF_S", CamposMovimentoDamef(true), d.saidas);
    escrever("DAMEF_T", CamposTotaisDamef(), d.totais);
    return r;
}

} // namespace fiscal::damef
