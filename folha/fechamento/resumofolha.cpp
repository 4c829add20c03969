// O resumo da folha: os totais por verba, as contribuições ao INSS e ao FGTS, o
// registro do mês e a impressão em faixas e em modo texto.
#include "folha/fechamento/impressaofechamento.h"
#include "folha/fechamento/paginatexto.h"

#include "folha/shell/competencia.h"
#include "platform/report/datasource.h"
#include "platform/report/report.h"
#include "platform/text/brformat.h"

#include <algorithm>

namespace folha::fechamento {

using platform::report::Align;
using platform::report::Band;
using platform::report::MemoryDataSource;
using platform::report::Report;
using platform::textprint::TextAlign;
using platform::textprint::TextDocument;

// Turns the movement of a month into the resumo: totals per verba, INSS and FGTS contributions,
// the month's record and two printed forms. PreparaResumo adds up the items, then calls
// contribuicoesMensal or contribuicoesParcela, which accumulate raw amounts, round the parts to
// cents and only then form the totals. RegistroDoMes takes the finished contributions and spreads
// the compensated retention over them. DocumentoResumo and ResumoModoTexto only lay out the same
// ResumoMontado, so they need it complete.
QDate PrimeiroDiaDaCompetencia(const QString &competencia)
{
    // A competência that does not pass the check gives an invalid QDate, not an error; callers
    // test isValid().
    if (shell::ErroCompetencia(competencia, QString::fromUtf16(shell::kExemploCompetencia)))
        return {};
    // The month is the first two characters, so "07" gives the first of July; the year is expanded
    // to four digits first.
    return QDate(shell::AnoCom4Digitos(competencia).toInt(), competencia.left(2).toInt(), 1);
}

QString TituloResumo(TipoFolhaFechamento tipo)
{
    switch (tipo) {
    case TipoFolhaFechamento::PrimeiraParcela:
        return QStringLiteral("RESUMO FOLHA 1ª PARC. 13º SALÁRIO");
    case TipoFolhaFechamento::SegundaParcela:
        return QStringLiteral("RESUMO FOLHA 2ª PARC. 13º SALÁRIO");
    // Mensal leaves the switch and shares the final return, so the function has a title for
    // whatever value arrives.
    case TipoFolhaFechamento::Mensal:
        break;
    }
    return QStringLiteral("RESUMO DA FOLHA DE PAGAMENTO MENSAL");
}

namespace {

// valor / 100 x percentual, em moeda de quatro casas.
Moeda porcento(Moeda valor, double percentual)
{
    // Works on the raw integer with four decimals: 1.000,00 is 10000000, and 11 percent of it is
    // 1100000, that is 110,00. llround goes to the nearest unit with halves away from zero, so a
    // negative value gives the mirrored result.
    return Moeda::fromRaw(std::llround(static_cast<double>(valor.raw()) * percentual / 100.0));
}

// O resumo imprime cada contribuição em centavos, e a GPS, o controle das GPS e o
// diário levam a soma do que se imprime: as parcelas ficam em centavos antes dos
// totais (metade para cima, como a guia).
void parcelasEmCentavos(Contribuicoes &c)
{
    // Changes the values in place, so it must run after the last sum and before the totals. With
    // 100,005 and 200,005 the parts print as 100,01 and 200,01, and the total is 300,02; summing
    // first would give 300,01, which does not match the printed parts.
    for (Moeda *v : {&c.segurados, &c.empresa, &c.terceiros, &c.deducoesFpas, &c.totalRetido})
        *v = v->roundedHalfUp(2);
}

// Exact comparison with a short list of codes: "06" is found, "6" is not.
bool rotinaResumo(const QString &rotina, std::initializer_list<const char *> lista)
{
    return std::any_of(lista.begin(), lista.end(), [&](const char *r) { return rotina == QLatin1String(r); });
}

// A alíquota do SAT de um funcionário: a dele quando maior que zero, senão a da
// empresa quando maior que zero; sem alíquota própria (vazia), nenhuma.
std::optional<double> aliquotaSat(const FuncionarioFolha &f, double satEmpresa)
{
    // With a company rate of 2, an employee without a rate gets none, one with 0 gets 2 and one
    // with 3 gets 3.
    if (!f.sat)
        return std::nullopt;
    if (*f.sat > 0)
        return *f.sat;
    if (satEmpresa > 0)
        return satEmpresa;
    return std::nullopt;
}

// Gathers the items of all employees into one line per verba code. The map keeps the lines sorted
// by code as text, which is also the order in which they are stored and printed.
class TotaisPorVerba {
public:
    // The member pointer chooses the column, so one verba may fill several: 500,00 in the mensal
    // and 200,00 in the férias give a single line with both. The description is that of the first
    // item seen with the code.
    void somar(const ItemFolha &i, Moeda LinhaResumo::*coluna)
    {
        auto it = m_linhas.find(i.verba);
        if (it == m_linhas.end()) {
            LinhaResumo l;
            l.codigo = i.verba;
            l.descricao = i.descricao;
            it = m_linhas.emplace(i.verba, l).first;
        }
        it->second.*coluna += i.valor;
    }
    std::vector<LinhaResumo> linhas() const
    {
        std::vector<LinhaResumo> r;
        for (const auto &[codigo, l] : m_linhas)
            r.push_back(l);
        return r;
    }

private:
    std::map<QString, LinhaResumo> m_linhas;
};

// Returns the first person with that CPF, or null. The pointer refers to an element of the vector
// passed in, so it is valid only while that vector is unchanged.
const PessoaEmpresa *pessoaPorCpf(const std::vector<PessoaEmpresa> &pessoas, const QString &cpf)
{
    for (const PessoaEmpresa &p : pessoas)
        if (p.cpf.trimmed() == cpf.trimmed())
            return &p;
    return nullptr;
}

// Sócios, autônomos e retenções sofridas (folha mensal).
void empregadorAutonomo(Contribuicoes &c, const MovimentoEmpresa &m, const FiltroFolha &filtro,
                        const QString &competencia)
{
    // Only this field is reset. The segurados, FGTS and retention amounts are added to what
    // contribuicoesMensal has already accumulated from the employees.
    c.empregadoresAutonomos = Moeda();
    const QDate dia = PrimeiroDiaDaCompetencia(competencia);
    // The INSS of partners and autônomos counts from April 2003 on: the first of March 2003 fails
    // this test and the first of April passes.
    const bool inssDosSocios = dia.isValid() && dia > QDate(2003, 3, 31);
    const auto somar = [&](const std::vector<PagamentoPessoa> &pagamentos, const std::vector<PessoaEmpresa> &pessoas) {
        for (const PagamentoPessoa &p : pagamentos) {
            const PessoaEmpresa *pessoa = pessoaPorCpf(pessoas, p.cpf);
            // A payment is left out when its CPF has no registered person, because cost centre and
            // sector come from that person and the filter could not be applied.
            if (!pessoa || !filtro.passa(pessoa->centroCusto, pessoa->setor))
                continue;
            c.empregadoresAutonomos += p.bruto;
            if (inssDosSocios)
                c.segurados += p.inss;
            // FGTS is optional for these people. The gross amount enters the FGTS base only
            // together with a deposit greater than zero.
            if (p.fgts && *p.fgts > Moeda()) {
                c.empregadosFgts += p.bruto;
                c.depositoFgts += *p.fgts;
            }
        }
    };
    // Each kind of payment is matched with its own register: pró-labore with the partners,
    // services with the autônomos.
    somar(m.proLabore, m.socios);
    somar(m.servicos, m.autonomos);
    // The retentions arrive for all months and are chosen here. Theirs is compared as month plus
    // the last two digits of a four-digit year, so "03/2004" matches the competência "03/04". The
    // employee filter does not apply to them.
    for (const RetencaoSofrida &r : m.retencoes)
        if (r.competencia.left(2) == competencia.left(2) && r.competencia.mid(5, 2) == competencia.mid(3, 2))
            c.totalRetido += r.retencao;
}

// Calculates the contributions of the monthly folha from three lists: mensal, férias and rescisão.
// The base comes from the verbas marked for INSS, while segurados, deductions and FGTS are taken
// from the values already present in the items.
void contribuicoesMensal(ResumoMontado &r, const MovimentoEmpresa &m, const FiltroFolha &filtro,
                         const QString &competencia)
{
    Contribuicoes &c = r.contribuicoes;
    const double satEmpresa = Percentual(m.empresa.percSat);
    Moeda base;
    // One pass over one list of the employees that the filter accepts. The second argument tells
    // whether the list is the rescisão, which matters only for the flag at the end.
    const auto passo = [&](std::vector<ItemFolha> FuncionarioFolha::*folha, bool rescisao) {
        for (const FuncionarioFolha &f : m.funcionarios) {
            if (!filtro.passa(f.centroCusto, f.setor))
                continue;
            for (const ItemFolha &i : f.*folha) {
                auto v = m.verbas.find(i.verba);
                // An item whose verba is not registered, or is not marked for INSS, stays out of
                // the base and of the SAT, but may still count below through its rotina.
                if (v != m.verbas.end() && v->second.baseInss) {
                    const bool provento = v->second.provDesc == QLatin1String("P");
                    // "P" adds to the base and other kinds subtract. A provento of 1.000,00 and a
                    // desconto of 100,00 give a base of 900,00.
                    base += provento ? i.valor : -i.valor;
                    // SAT is calculated item by item because the rate may differ between
                    // employees. At 3 percent the same two items give 30,00 less 3,00, that is
                    // 27,00. Without a rate the item still counts in the base.
                    if (auto sat = aliquotaSat(f, satEmpresa)) {
                        const Moeda parte = porcento(i.valor, *sat);
                        r.valorSat += provento ? parte : -parte;
                    }
                }
                // The branches exclude each other, so an item adds to only one of these groups.
                // This choice depends on the rotina alone, not on the verba's INSS mark.
                if (rotinaResumo(i.rotina, {"11", "84"})) {
                    c.segurados += i.valor;
                } else if (i.rotina == QLatin1String("14")) {
                    c.empregadosFgts += i.base;
                    c.depositoFgts += i.valor;
                } else if (rotinaResumo(i.rotina, {"13", "06", "A6"})) {
                    c.deducoesFpas += i.valor;
                }
                if (rescisao && i.rotina == QLatin1String("70"))
                    r.rescisaoCom13 = true;
            }
        }
    };
    passo(&FuncionarioFolha::mensal, false);
    passo(&FuncionarioFolha::ferias, false);
    r.rescisaoCom13 = false;
    passo(&FuncionarioFolha::rescisao, true);
    // The base is complete only after the three passes.
    c.empregados = base;
    // Must come before the company's part, which uses the total of partners and autônomos, and
    // before the rounding, since it also adds to segurados and to the retention.
    empregadorAutonomo(c, m, filtro, competencia);
    // Example: 2.000,00 of autônomos at 20 percent, a base of 10.000,00 at 20 percent and 300,00
    // of SAT give 400,00 + 2.000,00 + 300,00 = 2.700,00.
    c.empresa = porcento(c.empregadoresAutonomos, Percentual(m.empresa.percAutonomos))
                + porcento(c.empregados, Percentual(m.empresa.percEmpregador)) + r.valorSat;
    c.terceiros = porcento(c.empregados, Percentual(m.empresa.percTerceiros));
    parcelasEmCentavos(c);
    c.totalLiquido = c.segurados + c.empresa + c.terceiros - c.deducoesFpas;
    // O INSS devido absorve a retenção até onde vai; o resto fica para restituição.
    Moeda devido = c.segurados + c.empresa - c.deducoesFpas;
    // Deductions larger than the contributions would make the amount due negative. With zero in
    // its place nothing is compensated and the whole retention goes to restitution.
    if (devido < Moeda())
        devido = Moeda();
    // With segurados 500,00, empresa 2.700,00 and deductions 200,00 the amount due is 3.000,00. A
    // retention of 1.000,00 is compensated in full; one of 3.500,00 is split into 3.000,00
    // compensated and 500,00 for restitution.
    if (devido >= c.totalRetido) {
        c.retidoCompensavel = c.totalRetido;
        c.retidoRestituicao = Moeda();
    } else {
        c.retidoCompensavel = devido;
        c.retidoRestituicao = c.totalRetido - devido;
    }
    // Terceiros is not part of the amount that absorbs the retention, so it remains to be paid:
    // with terceiros at 580,00 and 3.000,00 compensated, 3.580,00 less 3.000,00 leaves 580,00.
    c.totalARecolher = c.totalLiquido - c.retidoCompensavel;
}

// Contributions of one 13º instalment. The base is the calculation base stored in the INSS items,
// not a sum of verbas, and partners, autônomos and retentions do not take part.
void contribuicoesParcela(ResumoMontado &r, const MovimentoEmpresa &m, const FiltroFolha &filtro, bool segunda)
{
    Contribuicoes &c = r.contribuicoes;
    const double satEmpresa = Percentual(m.empresa.percSat);
    for (const FuncionarioFolha &f : m.funcionarios) {
        if (!filtro.passa(f.centroCusto, f.setor))
            continue;
        for (const ItemFolha &i : segunda ? f.segundaParcela : f.primeiraParcela) {
            if (rotinaResumo(i.rotina, {"11", "84"})) {
                c.empregados += i.base;
                c.segurados += i.valor;
                // In the second instalment SAT follows each employee's own rate; in the first it
                // is calculated once, after the loop, at the company's rate.
                if (segunda)
                    if (auto sat = aliquotaSat(f, satEmpresa))
                        r.valorSat += porcento(i.base, *sat);
            } else if (i.rotina == QLatin1String("14")) {
                c.empregadosFgts += i.base;
                c.depositoFgts += i.valor;
            } else if (rotinaResumo(i.rotina, {"13", "06", "A6"})) {
                c.deducoesFpas += i.valor;
                // Rotinas 06 and A6 are also totalled apart, as RegistroDoMes passes that amount
                // on for the SEFIP; rotina 13 counts only in the deductions.
                if (segunda && i.rotina != QLatin1String("13"))
                    r.deducaoMaternidade13 += i.valor;
            }
        }
    }
    const Moeda parteEmpregador = porcento(c.empregados, Percentual(m.empresa.percEmpregador));
    // First instalment example: a base of 5.000,00 with 20 percent for the employer and 2 percent
    // of SAT gives 1.000,00 + 100,00 = 1.100,00.
    c.empresa = parteEmpregador + (segunda ? r.valorSat : porcento(c.empregados, satEmpresa));
    c.terceiros = porcento(c.empregados, Percentual(m.empresa.percTerceiros));
    parcelasEmCentavos(c);
    c.totalLiquido = c.segurados + c.empresa + c.terceiros - c.deducoesFpas;
}

} // namespace

// Builds everything the printed forms and the tables need. The verba lines and the contributions
// are separate walks over the same items, both under the same filter, so a change in the selection
// of employees has to be made in both.
ResumoMontado PreparaResumo(const MovimentoEmpresa &movimento, TipoFolhaFechamento tipo, const FiltroFolha &filtro,
                            const QString &competencia)
{
    ResumoMontado r;
    r.titulo = TituloResumo(tipo);
    TotaisPorVerba totais;
    // Adds one list of each accepted employee to one column. Items with total codes such as 9997
    // and 9999 are summed per code like the others.
    const auto passar = [&](std::vector<ItemFolha> FuncionarioFolha::*folha, Moeda LinhaResumo::*coluna) {
        for (const FuncionarioFolha &f : movimento.funcionarios)
            if (filtro.passa(f.centroCusto, f.setor))
                for (const ItemFolha &i : f.*folha)
                    totais.somar(i, coluna);
    };
    switch (tipo) {
    case TipoFolhaFechamento::Mensal:
        passar(&FuncionarioFolha::mensal, &LinhaResumo::pagamento);
        passar(&FuncionarioFolha::ferias, &LinhaResumo::ferias);
        passar(&FuncionarioFolha::rescisao, &LinhaResumo::rescisao);
        // Taken after the three passes, because linhas() returns a copy and later sums would not
        // reach it.
        r.itens = totais.linhas();
        contribuicoesMensal(r, movimento, filtro, competencia);
        break;
    case TipoFolhaFechamento::PrimeiraParcela:
    case TipoFolhaFechamento::SegundaParcela: {
        const bool segunda = tipo == TipoFolhaFechamento::SegundaParcela;
        // An instalment has a single list, so its values go to the payment column and the other
        // two columns receive nothing.
        passar(segunda ? &FuncionarioFolha::segundaParcela : &FuncionarioFolha::primeiraParcela,
               &LinhaResumo::pagamento);
        r.itens = totais.linhas();
        contribuicoesParcela(r, movimento, filtro, segunda);
        break;
    }
    }
    return r;
}

// Prepares the record that GravarMesContribuicoes writes. There is none for the first instalment
// or for an invalid competência, so the caller must check the optional before using it.
std::optional<RegistroMes> RegistroDoMes(const ResumoMontado &resumo, TipoFolhaFechamento tipo,
                                         const QString &competencia)
{
    if (tipo == TipoFolhaFechamento::PrimeiraParcela)
        return std::nullopt;
    const QDate primeiro = PrimeiroDiaDaCompetencia(competencia);
    if (!primeiro.isValid())
        return std::nullopt;
    const Contribuicoes &c = resumo.contribuicoes;
    RegistroMes g;
    g.competencia = competencia;
    // Mensal uses the last day of the month and the second instalment the 20th, so in December the
    // dates handed to VerDataVar are the 31st and the 20th. The record's date is what finds the
    // row again when it is written.
    g.data = shell::VerDataVar(tipo == TipoFolhaFechamento::SegundaParcela
                                   ? QDate(primeiro.year(), primeiro.month(), 20)
                                   : QDate(primeiro.year(), primeiro.month(), primeiro.daysInMonth()));
    // A retenção compensável sai primeiro da parte dos segurados, depois da empresa.
    const Moeda compensavel = c.retidoCompensavel;
    // Both shares start at zero; daEmpresa stays so when segurados can absorb the whole retention.
    Moeda dosSegurados, daEmpresa;
    // With segurados 500,00, deductions 200,00 and 1.000,00 to compensate, segurados takes 300,00
    // and empresa the other 700,00. With only 100,00 to compensate, it all comes out of segurados.
    if (c.segurados - c.deducoesFpas > compensavel) {
        dosSegurados = compensavel;
    } else {
        // max covers deductions larger than segurados: that share would be negative, so it becomes
        // zero and empresa takes the full amount.
        dosSegurados = std::max(c.segurados - c.deducoesFpas, Moeda());
        daEmpresa = compensavel - dosSegurados;
    }
    g.segurados = c.segurados - dosSegurados;
    g.empresa = c.empresa - daEmpresa;
    g.terceiros = c.terceiros;
    g.deducoes = c.deducoesFpas;
    // The deductions can cancel segurados and empresa but not terceiros. With 100,00 + 200,00
    // against deductions of 500,00 and terceiros of 60,00, the result is 60,00 and not a negative
    // total.
    g.totalLiquido = g.segurados + g.empresa < g.deducoes ? g.terceiros
                                                          : g.segurados + g.empresa + g.terceiros - g.deducoes;
    g.deducaoMaternidade13 = tipo == TipoFolhaFechamento::SegundaParcela ? resumo.deducaoMaternidade13 : Moeda();
    return g;
}

namespace {

QString valorResumo(Moeda v) { return platform::text::BrFormat::format(v, u"#,##0.00"); }
// A máscara da impressora de texto: dez posições, o valor encostado à direita.
QString valorResumoTexto(Moeda v)
{
    // A shorter value gets spaces on the left. A longer one is not cut: it keeps its full length
    // and runs past the ten positions.
    return platform::text::BrFormat::format(v, u"###,##0.00").rightJustified(10, QLatin1Char(' '));
}

} // namespace

// Lays out the resumo in bands: one detail row per verba and the contributions in the summary. The
// data source is local and the report points to it, so run() has to finish before this function
// returns.
platform::report::Document DocumentoResumo(const CabecalhoFechamento &cabecalho, const ResumoMontado &resumo,
                                           bool caixaGps)
{
    MemoryDataSource dados({QStringLiteral("codigo"), QStringLiteral("descricao"), QStringLiteral("pg"),
                            QStringLiteral("fe"), QStringLiteral("re"), QStringLiteral("total")});
    for (const LinhaResumo &l : resumo.itens)
        dados.append({l.codigo, l.descricao, valorResumo(l.pagamento), valorResumo(l.ferias), valorResumo(l.rescisao),
                      valorResumo(l.total())});
    Report rel;
    rel.page.paper = platform::report::Paper::Letter;
    rel.title = QStringLiteral("Resumo da Folha de Pagamento Mensal");
    rel.data = &dados;
    rel.printIfEmpty = true;
    CabecalhoRelatorioFechamento(rel, cabecalho);
    const double w = rel.page.bodyPoints().width();
    // Without verbas the column header and the detail are switched off, while the contributions in
    // the summary band remain to be printed.
    const bool comItens = !resumo.itens.empty();
    Band &ch = rel.columnHeader();
    ch.enabled = comItens;
    ch.height = 16;
    const struct {
        double x, largura;
        const char16_t *titulo;
        Align a;
    } colunas[] = {{2, 30, u"Cód.", Align::Left},          {36, 170, u"Descrição da verba", Align::Left},
                   {w - 330, 80, u"Pagamento", Align::Right}, {w - 245, 75, u"Férias", Align::Right},
                   {w - 165, 75, u"Rescisão", Align::Right},  {w - 85, 83, u"TOTAL GERAL", Align::Right}};
    // Same order as colunas and the same names as the data source; the loop below pairs them by
    // position, so a new column changes all three and the count of six.
    const char *campos[] = {"codigo", "descricao", "pg", "fe", "re", "total"};
    for (const auto &c : colunas)
        ch.addLabel({c.x, 2, c.largura, 12}, QString::fromUtf16(c.titulo), c.a);
    ch.addLine({0, 15, w, 0});
    Band &d = rel.detail();
    d.enabled = comItens;
    d.height = 12;
    for (size_t k = 0; k < 6; ++k)
        d.addField({colunas[k].x, 0, colunas[k].largura, 12}, QString::fromLatin1(campos[k]), {}, colunas[k].a);
    // Réguas em volta dos totais: acima da 9997 e abaixo da 9999.
    d.beforePrint = [&dados](platform::report::PrintContext &ctx) {
        // Both sides of the frame are assigned for each row, true or false, so the rule of a total
        // line does not remain on the next one.
        const QString codigo = dados.value(QStringLiteral("codigo")).toString();
        ctx.band.frame.top = codigo == QLatin1String("9997");
        ctx.band.frame.bottom = codigo == QLatin1String("9999");
    };
    Band &s = rel.summary();
    const Contribuicoes &c = resumo.contribuicoes;
    QFont negrito = platform::report::defaultFont();
    negrito.setBold(true);
    s.height = caixaGps ? 230 : 190;
    // A label and its value side by side: the value starts where the label's width ends and takes
    // 80 points, so at x 4 with width 130 it runs from 134 to 214, inside the box of 230.
    const auto par = [&s](double x, double y, double largura, const QString &rotulo, Moeda valor) {
        s.addLabel({x, y, largura, 12}, rotulo);
        s.addLabel({x + largura, y, 80, 12}, valorResumo(valor), Align::Right);
    };
    s.addLabel({2, 8, 150, 12}, QStringLiteral("DADOS I.N.S.S. :")).font = negrito;
    par(2, 22, 130, QStringLiteral("Empregados:"), c.empregados);
    par(2, 34, 130, QStringLiteral("Empregadores/Autonômos:"), c.empregadoresAutonomos);
    par(2, 46, 130, QStringLiteral("11% Inss retido"), c.totalRetido);
    s.addBox({0, 62, 230, 122});
    par(4, 64, 130, QStringLiteral("Segurados"), c.segurados);
    par(4, 76, 130, QStringLiteral("Empresa"), c.empresa);
    par(4, 88, 130, QStringLiteral("Terceiros"), c.terceiros);
    par(4, 100, 130, QStringLiteral("Deduções FPAS"), c.deducoesFpas);
    par(4, 112, 130, QStringLiteral("Total"), c.totalLiquido);
    par(4, 124, 130, QStringLiteral("11% Inss retido"), c.retidoCompensavel);
    s.addLabel({4, 136, 130, 12}, QStringLiteral("(Compensável)"));
    par(4, 148, 130, QStringLiteral("Total Líquido a recolher"), c.totalARecolher);
    par(4, 160, 130, QStringLiteral("11% Inss retido para fins"), c.retidoRestituicao);
    s.addLabel({4, 172, 130, 12}, QStringLiteral("de solicitação de restituição"));
    s.addLabel({260, 8, 150, 12}, QStringLiteral("DADOS F.G.T.S. :")).font = negrito;
    par(260, 22, 190, QStringLiteral("Valor da remuneração"), c.empregadosFgts);
    par(260, 34, 190, QStringLiteral("Valor total dos depósitos de F.G.T.S."), c.depositoFgts);
    if (caixaGps) {
        s.addBox({260, 62, w - 262, 44});
        s.addLabel({264, 64, 40, 12}, QStringLiteral("GPS:")).font = negrito;
        s.addLabel({264, 76, 220, 12}, QStringLiteral("Valor do Inss: Segurados + Empresa - Deduções:"));
        // This mask has no thousands separator, unlike the other amounts of the summary.
        s.addLabel({w - 86, 76, 80, 12}, platform::text::BrFormat::format(c.valorInssGps(), u"0.00"), Align::Right);
        s.addLabel({264, 88, 220, 12}, QStringLiteral("Valor de Outras Entidades:"));
        s.addLabel({w - 86, 88, 80, 12}, platform::text::BrFormat::format(c.terceiros, u"0.00"), Align::Right);
    }
    Band &p = rel.pageFooter();
    p.height = 16;
    p.addLine({0, 2, w, 0});
    p.addLabel({2, 4, w - 4, 12}, RotuloProdutor(), Align::Right);
    return rel.run();
}

// Writes the resumo at fixed rows and columns. l is the next free row, and the value 1 means the
// page is full and the next one has not been started yet.
TextDocument ResumoModoTexto(const CabecalhoFechamento &cabecalho, const ResumoMontado &resumo)
{
    TextDocument doc = DocumentoTextoFechamento(QStringLiteral("Resumo da Folha de Pagamento"));
    PaginaTextoFechamento p(doc, cabecalho);
    int l = 1;
    // Starts a page with its header and column titles and puts l on row 9, the first one below the
    // ruler.
    const auto pagina = [&] {
        p.cabecalho();
        p.escrever(7, 5, QStringLiteral("Cód."));
        p.escrever(7, 9, QStringLiteral("Descrição da verba"));
        p.escrever(7, 43, QStringLiteral("Pagamento"));
        p.escrever(7, 53, QStringLiteral("Férias"));
        p.escrever(7, 63, QStringLiteral("Rescisão"));
        p.escrever(7, 73, QStringLiteral("TOTAL GERAL"));
        p.regua(8, 5, 80);
        l = 9;
    };
    // Verba lines use rows 9 to 65. Reaching 66 only marks the page as full; the new page is
    // opened by the next thing written, so no blank page follows a list that ends exactly there.
    const auto avancar = [&] {
        if (++l >= 66)
            l = 1;
    };
    pagina();
    for (const LinhaResumo &x : resumo.itens) {
        if (l == 1)
            pagina();
        if (x.codigo == QLatin1String("9997")) {
            p.regua(l, 5, 80);
            avancar();
            // The ruler may have taken the last row, so the test is repeated before the line
            // itself is written.
            if (l == 1)
                pagina();
        }
        p.escrever(l, 5, x.codigo);
        p.escrever(l, 9, x.descricao);
        p.escrever(l, 43, valorResumoTexto(x.pagamento));
        p.escrever(l, 53, valorResumoTexto(x.ferias));
        p.escrever(l, 63, valorResumoTexto(x.rescisao));
        p.escrever(l, 73, valorResumoTexto(x.total()));
        avancar();
        if (x.codigo == QLatin1String("9999")) {
            // Here too the ruler needs a row of its own, which may fall on a new page.
            if (l == 1)
                pagina();
            p.regua(l, 5, 80);
            avancar();
        }
    }
    // O bloco do INSS ocupa 19 linhas depois da corrente: sem lugar, vai para uma nova página.
    if (l == 1 || l + 19 > 66)
        pagina();
    // From here l no longer moves and the rows are offsets from it. The test above leaves l at 47
    // at most, so the last row of the block, l + 19, is at most 66.
    const Contribuicoes &c = resumo.contribuicoes;
    const auto valor = [&p](int linha, int coluna, Moeda v) { p.escrever(linha, coluna, valorResumoTexto(v)); };
    p.escrever(l + 1, 5, QStringLiteral("DADOS I.N.S.S."));
    p.escrever(l + 1, 45, QStringLiteral("DADOS F.G.T.S."));
    p.escrever(l + 3, 5, QStringLiteral("Empregados:"));
    valor(l + 3, 33, c.empregados);
    p.escrever(l + 3, 45, QStringLiteral("Valor da remuneração:"));
    valor(l + 3, 73, c.empregadosFgts);
    p.escrever(l + 4, 5, QStringLiteral("Empregadores/Autonômos:"));
    valor(l + 4, 33, c.empregadoresAutonomos);
    p.escrever(l + 4, 45, QStringLiteral("Valor total dos depósitos de F.G.T.S.:"));
    valor(l + 4, 73, c.depositoFgts);
    p.escrever(l + 5, 5, QStringLiteral("11% Inss retido:"));
    valor(l + 5, 33, c.totalRetido);
    p.escrever(l + 7, 5, QStringLiteral("Segurados:"));
    valor(l + 7, 33, c.segurados);
    p.escrever(l + 8, 5, QStringLiteral("Empresa:"));
    valor(l + 8, 33, c.empresa);
    p.escrever(l + 9, 5, QStringLiteral("Terceiros:"));
    valor(l + 9, 33, c.terceiros);
    p.escrever(l + 10, 5, QStringLiteral("Deduções FPAS:"));
    valor(l + 10, 33, c.deducoesFpas);
    p.escrever(l + 10, 60, QStringLiteral("G.P.S."), TextAlign::Center);
    p.regua(l + 11, 31, 38);
    p.escrever(l + 12, 5, QStringLiteral("Total:"));
    valor(l + 12, 33, c.totalLiquido);
    p.escrever(l + 12, 45, QStringLiteral("Valor do Inss: Segurados + Empresa - Deduções:"));
    valor(l + 12, 73, c.valorInssGps());
    p.regua(l + 13, 5, 38);
    p.escrever(l + 14, 5, QStringLiteral("11% Inss retido compensável:"));
    valor(l + 14, 33, c.retidoCompensavel);
    p.escrever(l + 14, 45, QStringLiteral("Valor de Outras Entidades:"));
    valor(l + 14, 73, c.terceiros);
    p.regua(l + 15, 31, 38);
    p.escrever(l + 16, 5, QStringLiteral("Total líquido a recolher:"));
    valor(l + 16, 33, c.totalARecolher);
    p.regua(l + 17, 5, 38);
    p.escrever(l + 18, 5, QStringLiteral("11% Inss retido pra fins"));
    p.escrever(l + 19, 5, QStringLiteral("de solicitação de restituição"));
    valor(l + 19, 33, c.retidoRestituicao);
    return doc;
}

} // namespace folha::fechamento
