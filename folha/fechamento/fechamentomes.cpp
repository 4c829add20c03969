/*
 * Computes and stores the monthly payroll closing of a company: one row of INSS, IRRF, FGTS, RAIS,
 * family allowance, maternity and 13th salary totals per active employee. Control runs from
 * FecharLote to FecharMes, which validates, calculates in memory through MontarFechamento and then
 * writes through GravarFechamento. The calculation crosses three sources: the verba catalogue, the
 * employee register and five payroll files of the company. The routine code that the catalogue
 * gives to a payroll line decides which total of LinhaFech it feeds. The five passes share that
 * one LinhaFech and must run in the order set by MontarLinhaFech, because some assign and others
 * add.
 */
#include "folha/fechamento/fechamentomes.h"

#include "common/tabelas/camposfolha.h"
#include "common/tabelas/nomearquivo.h"
#include "folha/shell/competencia.h"
#include "platform/db/collation.h"
#include "platform/db/query.h"
#include "platform/db/session.h"
#include "platform/db/table.h"
#include "platform/db/tablefile.h"
#include "platform/db/transaction.h"

#include <QDir>

#include <algorithm>

namespace folha::fechamento {

namespace cf = folha::campos;
using platform::Status;

namespace {

// A referência de uma linha (texto "7,5" ou "30") como número; texto que não é
// número vale 0.
double numeroReferencia(const QString &referencia)
{
    QString t = referencia.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok ? v : 0.0;
}

// The comparison is exact, with no trimming or case folding; it relies on LerVerbasFechamento
// having trimmed the routine.
bool rotinaEm(const QString &rotina, std::initializer_list<const char *> lista)
{
    return std::any_of(lista.begin(), lista.end(), [&](const char *r) { return rotina == QLatin1String(r); });
}

// A verba da linha no cadastro; nada quando o código não está lá.
const VerbaFechamento *acharVerba(const CatalogoVerbas &verbas, const ItemFechamento &item)
{
    // The code is trimmed because the catalogue keys are stored trimmed. The returned pointer
    // points into the catalogue, so it holds only while that entry exists. The passes skip a line
    // whose verba is not found, so it affects no total, RAIS included.
    auto it = verbas.find(item.verba.trimmed());
    return it == verbas.end() ? nullptr : &it->second;
}

// Adds the line to the RAIS base or takes it off, when the verba is flagged for RAIS. Whatever is
// not exactly "P" is subtracted, a blank type included: flagged lines of P 3000 and D 200 leave
// 2800. The monthly, vacation and termination passes call it; the two 13th salary passes do not.
void somarRais(LinhaFech &l, const VerbaFechamento &v, const ItemFechamento &item)
{
    if (!v.baseRais || item.valor == Moeda())
        return;
    if (v.provDesc == QLatin1String("P"))
        l.bcRais += item.valor;
    else
        l.bcRais -= item.valor;
}

// Mensal: cada rotina substitui o que a linha anterior da mesma rotina deixou
// (menos "A6", que soma).
void passoMensal(LinhaFech &l, const std::vector<ItemFechamento> &itens, const CatalogoVerbas &verbas)
{
    for (const ItemFechamento &i : itens) {
        const VerbaFechamento *v = acharVerba(verbas, i);
        if (!v)
            continue;
        // RAIS accumulates line by line even here, where the routine totals below are overwritten.
        somarRais(l, *v, i);
        const QString &r = v->rotina;
        if (r == QLatin1String("11")) {
            // Base and value are assigned together, so they come from the same line. With two "11"
            // lines of value 100 and then 50, the total ends at 50, not 150.
            l.bcInss = i.base;
            l.valorInss = i.valor;
        } else if (r == QLatin1String("12")) {
            l.bcIrrf = i.base;
            l.valorIrrf = i.valor;
            l.cotaIr = numeroReferencia(i.referencia);
        } else if (r == QLatin1String("13")) {
            l.salarioFamilia = i.valor;
            l.cotaSalarioFamilia = numeroReferencia(i.referencia);
        } else if (r == QLatin1String("14")) {
            l.bcFgts = i.base;
            l.valorFgts = i.valor;
        } else if (r == QLatin1String("06")) {
            // Since "06" assigns and "A6" adds, file order counts: "06" of 100 followed by "A6" of
            // 30 gives 130, while the reverse order gives 100.
            l.salarioMaternidade = i.valor;
        } else if (r == QLatin1String("A6")) {
            l.salarioMaternidade += i.valor;
        }
    }
}

// Férias: somam ao que o mensal deixou.
void passoFerias(LinhaFech &l, const std::vector<ItemFechamento> &itens, const CatalogoVerbas &verbas)
{
    for (const ItemFechamento &i : itens) {
        const VerbaFechamento *v = acharVerba(verbas, i);
        if (!v)
            continue;
        // The RAIS base continues from the monthly pass, as do the sums below.
        somarRais(l, *v, i);
        const QString &r = v->rotina;
        if (r == QLatin1String("11")) {
            l.bcInss += i.base;
            l.valorInss += i.valor;
        } else if (r == QLatin1String("12")) {
            l.bcIrrf += i.base;
            l.valorIrrf += i.valor;
            // The IR quota is the exception in this pass: it replaces the monthly one instead of
            // adding to it, so an "12" line with an unreadable reference sets it to 0. The family
            // allowance quota below is summed.
            l.cotaIr = numeroReferencia(i.referencia);
        } else if (r == QLatin1String("13")) {
            l.salarioFamilia += i.valor;
            l.cotaSalarioFamilia += numeroReferencia(i.referencia);
        } else if (r == QLatin1String("14")) {
            l.bcFgts += i.base;
            l.valorFgts += i.valor;
        } else if (rotinaEm(r, {"06", "A6"})) {
            l.salarioMaternidade += i.valor;
        } else if (r == QLatin1String("10")) {
            // Only this pass fills adiantamento13; routine "10" in the other payrolls has no
            // branch that leads to it.
            l.adiantamento13 += i.valor;
        }
    }
}

// Separates the FGTS of the first instalment (routine "14") from the amount paid. Only "P" lines
// count as payment, so deductions here do not reduce primeiraParcela13, unlike in
// passoSegundaParcela.
void passoPrimeiraParcela(LinhaFech &l, const std::vector<ItemFechamento> &itens, const CatalogoVerbas &verbas)
{
    for (const ItemFechamento &i : itens) {
        const VerbaFechamento *v = acharVerba(verbas, i);
        if (!v)
            continue;
        if (v->rotina == QLatin1String("14")) {
            l.fgtsPrimeiraParcela += i.valor;
        } else if (!rotinaEm(v->rotina, {"90", "91", "93"}) && v->provDesc == QLatin1String("P")) {
            l.primeiraParcela13 += i.valor;
            // The month is set only when a payment line was found; otherwise the field keeps its
            // initial value. The first two characters of the competence are the month, as
            // AtivoNaCompetencia also reads them.
            l.mesPrimeiraParcela = l.competencia.left(2);
        }
    }
}

// Splits the second instalment into taxes, which are assigned to their own fields, and a net
// amount, which is accumulated. With P 2000, a D of 1000 under some other routine and an "11" line
// of 150, segundaParcela13 ends at 1000 and inss13 at 150: the tax lines never reduce the
// instalment.
void passoSegundaParcela(LinhaFech &l, const std::vector<ItemFechamento> &itens, const CatalogoVerbas &verbas)
{
    for (const ItemFechamento &i : itens) {
        const VerbaFechamento *v = acharVerba(verbas, i);
        if (!v)
            continue;
        const QString &r = v->rotina;
        if (rotinaEm(r, {"11", "84"})) {
            l.inss13 = i.valor;
        } else if (r == QLatin1String("12")) {
            l.irrf13 = i.valor;
        } else if (r == QLatin1String("14")) {
            l.fgtsSegundaParcela = i.valor;
        } else if (!rotinaEm(r, {"90", "91", "93"})) {
            if (v->provDesc == QLatin1String("P")) {
                l.segundaParcela13 += i.valor;
                l.mesSegundaParcela = l.competencia.left(2);
            } else if (v->provDesc == QLatin1String("D") && !rotinaEm(r, {"06", "A6"})) {
                l.segundaParcela13 -= i.valor;
            }
        }
    }
}

// Adds the termination payroll to what the earlier passes left. The flag comes from RescisaoCom13,
// worked out over the whole list beforehand, since a line read here cannot know what follows it.
void passoRescisao(LinhaFech &l, const std::vector<ItemFechamento> &itens, const CatalogoVerbas &verbas,
                   bool comDecimoTerceiro)
{
    for (const ItemFechamento &i : itens) {
        const VerbaFechamento *v = acharVerba(verbas, i);
        if (!v)
            continue;
        somarRais(l, *v, i);
        const QString &r = v->rotina;
        // This test comes first so that verba 4810 is treated as 13th salary whatever its routine
        // is; placed lower, a routine such as "14" or "12" would capture it.
        if (i.verba.trimmed() == QLatin1String("4810") || r == QLatin1String("7B")) {
            // O 13º da rescisão: o FGTS dele é 8 % fixos, não a alíquota da verba.
            l.segundaParcela13 += i.valor;
            // Works on the raw amount to avoid floating point: 1000.00 gives 80.00.
            l.fgtsSegundaParcela += Moeda::fromRaw(i.valor.raw() * 8 / 100);
            l.mesSegundaParcela = l.competencia.left(2);
        } else if (r == QLatin1String("11")) {
            l.bcInss += i.base;
            l.valorInss += i.valor;
        } else if (r == QLatin1String("84")) {
            // Assigned, not added: it replaces the inss13 that the second instalment pass may have
            // left.
            l.inss13 = i.valor;
        } else if (rotinaEm(r, {"12", "85", "86", "87"})) {
            // The four routines feed a single IRRF total, and the IR quota stays as the earlier
            // passes left it.
            l.bcIrrf += i.base;
            l.valorIrrf += i.valor;
        } else if (r == QLatin1String("13")) {
            l.salarioFamilia += i.valor;
        } else if (r == QLatin1String("14")) {
            l.bcFgts += i.base;
            l.valorFgts += i.valor;
            // Takes the 13th salary out of the general FGTS, since it is kept in the second
            // instalment fields. The amount removed is what those fields hold at this point,
            // second instalment pass included: with 1000 and 80 already there, a line of base 4000
            // and value 320 adds 3000 and 240.
            if (comDecimoTerceiro) {
                l.bcFgts -= l.segundaParcela13;
                l.valorFgts -= l.fgtsSegundaParcela;
            }
        } else if (rotinaEm(r, {"06", "A6"})) {
            l.salarioMaternidade += i.valor;
        }
    }
}

} // namespace

// Looks for routine "70" among the termination lines; an empty list, or one whose verbas are not
// in the catalogue, gives false.
bool RescisaoCom13(const std::vector<ItemFechamento> &rescisao, const CatalogoVerbas &verbas)
{
    return std::any_of(rescisao.begin(), rescisao.end(), [&](const ItemFechamento &i) {
        const VerbaFechamento *v = acharVerba(verbas, i);
        return v && v->rotina == QLatin1String("70");
    });
}

LinhaFech MontarLinhaFech(const QString &competencia, const QString &funcionario,
                          const MovimentoFuncionario &movimento, const CatalogoVerbas &verbas)
{
    LinhaFech l;
    l.competencia = competencia;
    l.funcionario = funcionario;
    // The monthly pass has to come first because it assigns: an INSS base of 3000 plus 1000 from
    // vacation gives 4000, but in the reverse order the monthly line would wipe out the 1000.
    passoMensal(l, movimento.mensal, verbas);
    passoFerias(l, movimento.ferias, verbas);
    passoPrimeiraParcela(l, movimento.primeiraParcela, verbas);
    // Must stay ahead of the termination pass for the same reason: it assigns fgtsSegundaParcela,
    // to which the termination adds. An empty payroll list contributes nothing.
    passoSegundaParcela(l, movimento.segundaParcela, verbas);
    passoRescisao(l, movimento.rescisao, verbas, RescisaoCom13(movimento.rescisao, verbas));
    return l;
}

// True when the employment touches at least one day of the month and the status is admitted. Both
// ends are inclusive: for March 2024, someone admitted on 31/03 or dismissed on 01/03 is active,
// and someone dismissed on 29/02 is not.
bool AtivoNaCompetencia(const FuncionarioFechamento &f, const QString &competencia)
{
    // Checked before the text is cut into month and year, so that the dates below are built from a
    // valid competence.
    if (shell::ErroCompetencia(competencia, QString::fromUtf16(shell::kExemploCompetencia)))
        return false;
    const int mes = competencia.left(2).toInt();
    const int ano = shell::AnoCom4Digitos(competencia).toInt();
    const QDate primeiro(ano, mes, 1);
    const QDate ultimo(ano, mes, primeiro.daysInMonth());
    // Without a valid admission date the employee is not active; a missing dismissal date, by
    // contrast, means the employment is still open.
    if (!f.admissao.isValid() || f.admissao > ultimo)
        return false;
    if (f.demissao.isValid() && f.demissao < primeiro)
        return false;
    return shell::SituacoesAdmitidas().contains(f.situacao.trimmed());
}

namespace {

// Common entry check of the public functions, made before files are touched. The company code
// becomes a folder name in pastaEmpresa and part of the table names, so it has to pass here first.
Status conferir(const OrigemFechamento &origem, const QString &competencia)
{
    if (!common::tabelas::CodigoEmpresaValido(origem.codigoEmpresa))
        return platform::makeError(QStringLiteral("Código de empresa inválido: ") + origem.codigoEmpresa,
                                   QStringLiteral("O código da empresa tem quatro letras ou algarismos."));
    if (auto erro = shell::ErroCompetencia(competencia, QString::fromUtf16(shell::kExemploCompetencia)))
        return platform::makeError(*erro, QStringLiteral("Fechamento da folha"));
    return {};
}

// The payroll files and the closing table live in this per-company folder, while VERBAS.DB and
// FUNC.DB are read from pastaDados itself.
QString pastaEmpresa(const OrigemFechamento &origem)
{
    return QDir(origem.pastaDados).filePath(origem.codigoEmpresa);
}

// Quotes inside the name are not doubled, so it is meant for field constants and generated file
// names.
QString aspas(const QString &nome) { return QLatin1Char('"') + nome + QLatin1Char('"'); }
// Um campo da tabela da consulta (apelido T): sem o apelido, o texto entre aspas
// seria uma constante.
QString campoT(const QString &nome) { return QStringLiteral("T.") + aspas(nome); }

// O cadastro de verbas: a primeira linha de cada código vale.
} // namespace

platform::Result<CatalogoVerbas> LerVerbasFechamento(platform::db::Session &sessao, const QString &pastaDados)
{
    platform::db::Query q(&sessao);
    q.setDatabaseName(pastaDados);
    // The order by ID makes the choice between repeated codes stable: the lowest ID comes first.
    q.setSql(QStringLiteral("SELECT * FROM \"VERBAS.DB\" T ORDER BY ") + campoT(cf::ID));
    if (Status s = q.open(); !s)
        return s.error();
    CatalogoVerbas r;
    for (Status s = q.first(); s && !q.eof() && !q.isEmpty(); s = q.next()) {
        VerbaFechamento v;
        // Routine and type are trimmed once here because the passes compare them exactly.
        v.rotina = q.field(cf::Rotina_mensal).asString().trimmed();
        v.provDesc = q.field(cf::Provento_Desconto).asString().trimmed();
        v.baseRais = q.field(cf::Base_para_RAIS).asBool();
        // emplace leaves an existing key alone, which is what makes the first row win; assigning
        // through the index operator would let the last one win.
        r.emplace(q.field(cf::Codigo_SemAcento).asString().trimmed(), v);
    }
    return r;
}

namespace {

// Os funcionários da empresa ativos em cada competência, pelo código.
platform::Result<std::vector<std::vector<QString>>> lerAtivos(platform::db::Session &sessao,
                                                              const OrigemFechamento &origem,
                                                              const QStringList &competencias)
{
    platform::db::Query q(&sessao);
    q.setDatabaseName(origem.pastaDados);
    q.setSql(QStringLiteral("SELECT * FROM \"FUNC.DB\" T WHERE ") + campoT(cf::Codigo_da_empresa)
             + QStringLiteral(" = :CodEmpresa ORDER BY ") + campoT(cf::ID));
    q.setParam(QStringLiteral("CodEmpresa"), origem.codigoEmpresa);
    if (Status s = q.open(); !s)
        return s.error();
    // One list per competence, at the same index as in competencias; lerItens and
    // MontarFechamentos use the same indexing.
    std::vector<std::vector<QString>> r(std::size_t(competencias.size()));
    for (Status s = q.first(); s && !q.eof() && !q.isEmpty(); s = q.next()) {
        FuncionarioFechamento f;
        f.codigo = q.field(cf::Codigo_do_funcionario).asString().trimmed();
        f.situacao = q.field(cf::Situacao).asString();
        f.admissao = q.field(cf::Data_de_admissao).asDate();
        f.demissao = q.field(cf::Data_de_demissao).asDate();
        if (f.codigo.isEmpty())
            continue;
        // One read of the register serves the whole period: each employee is tested against each
        // competence and may enter several lists.
        for (qsizetype c = 0; c < competencias.size(); ++c)
            if (AtivoNaCompetencia(f, competencias.at(c)))
                r[std::size_t(c)].push_back(f.codigo);
    }
    // Sorting comes first because std::unique only removes neighbours. Without this, a code
    // repeated in the register would produce two closing rows. The order is by text, so "10" comes
    // before "9", and it becomes the order of the rows.
    for (std::vector<QString> &ativos : r) {
        std::sort(ativos.begin(), ativos.end());
        ativos.erase(std::unique(ativos.begin(), ativos.end()), ativos.end());
    }
    return r;
}

// As linhas de cada competência de uma folha da empresa, por funcionário, na ordem do
// arquivo: todas as competências numa leitura só.
Status lerItens(platform::db::Session &sessao, const OrigemFechamento &origem, const char *prefixo,
                const QStringList &competencias, std::vector<std::map<QString, MovimentoFuncionario>> &movimento,
                std::vector<ItemFechamento> MovimentoFuncionario::*folha)
{
    // Loads one payroll file into the member chosen by the folha pointer, so the same code serves
    // the five payrolls. Rows are grouped by competence index and then by trimmed employee code.
    auto arquivo = common::tabelas::NomeArquivoEmpresa(QString::fromLatin1(prefixo), origem.codigoEmpresa);
    if (!arquivo)
        return arquivo.error();
    platform::db::Query q(&sessao);
    q.setDatabaseName(pastaEmpresa(origem));
    QString condicao = QStringLiteral(" = :Comp");
    if (competencias.size() == 1) {
        q.setParam(QStringLiteral("Comp"), competencias.first());
    } else {
        // One parameter per competence: two of them give IN (:Comp0, :Comp1).
        QStringList nomes;
        for (qsizetype c = 0; c < competencias.size(); ++c) {
            nomes << QStringLiteral(":Comp%1").arg(c);
            q.setParam(QStringLiteral("Comp%1").arg(c), competencias.at(c));
        }
        condicao = QStringLiteral(" IN (") + nomes.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    // The order by ID matters for the result, since in several passes a later line replaces an
    // earlier one.
    q.setSql(QStringLiteral("SELECT * FROM ") + aspas(*arquivo) + QStringLiteral(" T WHERE ")
             + campoT(cf::Competencia_SemAcento) + condicao + QStringLiteral(" ORDER BY ") + campoT(cf::ID));
    if (Status s = q.open(); !s)
        return s;
    for (Status s = q.first(); s && !q.eof() && !q.isEmpty(); s = q.next()) {
        qsizetype c = 0;
        // With a single competence the query has already filtered the rows and index 0 is right;
        // with several, the row's own text tells which one it belongs to.
        if (competencias.size() > 1) {
            const QString daLinha = q.field(cf::Competencia_SemAcento).asString();
            c = competencias.indexOf(daLinha);
            // Used only when the exact search fails: both sides are folded so that a row the query
            // accepted under a looser text comparison still finds its competence. The loop stops
            // at the first match.
            for (qsizetype k = 0; c < 0 && k < competencias.size(); ++k)
                if (platform::db::foldPtBr(competencias.at(k)) == platform::db::foldPtBr(daLinha))
                    c = k;
            if (c < 0)
                continue;
        }
        ItemFechamento i;
        i.verba = q.field(cf::Codigo_da_verba_SemAcento).asString().trimmed();
        i.referencia = q.field(cf::Referencia).asString();
        // Valor ou base vazios valem zero.
        i.valor = q.field(cf::Valor).asCurrency();
        i.base = q.field(cf::Base_de_Calculo).asCurrency();
        (movimento[std::size_t(c)][q.field(cf::Codigo_do_funcionario_SemAcento).asString().trimmed()].*folha)
            .push_back(i);
    }
    return {};
}

} // namespace

platform::Result<std::vector<LinhaFech>> MontarFechamento(platform::db::Session &sessao,
                                                         const OrigemFechamento &origem,
                                                         const QString &competencia)
{
    // Validated before the catalogue is read, so a bad company or competence fails without opening
    // a table.
    if (Status s = conferir(origem, competencia); !s)
        return s.error();
    auto verbas = LerVerbasFechamento(sessao, origem.pastaDados);
    if (!verbas)
        return verbas.error();
    return MontarFechamento(sessao, origem, competencia, *verbas);
}

// For callers that already hold the catalogue and want a single competence; it delegates to
// MontarFechamentos with a list of one.
platform::Result<std::vector<LinhaFech>> MontarFechamento(platform::db::Session &sessao,
                                                         const OrigemFechamento &origem, const QString &competencia,
                                                         const CatalogoVerbas &verbas)
{
    auto r = MontarFechamentos(sessao, origem, {competencia}, verbas);
    if (!r)
        return r.error();
    // front() exists because one competence went in and the result has one list per competence.
    // The list is moved out, not copied.
    return std::move(r->front());
}

// Calculates several competences with one query on the register and one on each of the five
// payroll files, however long the period is. The result follows the order of competencias. They
// should not repeat: lerItens gives the rows to the first occurrence, and the second would have
// employees with no movement.
platform::Result<std::vector<std::vector<LinhaFech>>> MontarFechamentos(platform::db::Session &sessao,
                                                                        const OrigemFechamento &origem,
                                                                        const QStringList &competencias,
                                                                        const CatalogoVerbas &verbas)
{
    if (competencias.isEmpty())
        return std::vector<std::vector<LinhaFech>>{};
    // The whole list is checked before the first read; one invalid competence fails the request.
    for (const QString &competencia : competencias)
        if (Status s = conferir(origem, competencia); !s)
            return s.error();
    auto ativos = lerAtivos(sessao, origem, competencias);
    if (!ativos)
        return ativos.error();
    std::vector<std::map<QString, MovimentoFuncionario>> movimento(std::size_t(competencias.size()));
    // Pairs each file prefix with the member that receives its lines. The pairing decides which
    // pass handles the file; the order of the entries does not matter, since the calculation
    // starts after the five are loaded.
    const struct {
        const char *prefixo;
        std::vector<ItemFechamento> MovimentoFuncionario::*folha;
    } folhas[] = {{"Paga", &MovimentoFuncionario::mensal},
                  {"PagF", &MovimentoFuncionario::ferias},
                  {"PagD", &MovimentoFuncionario::primeiraParcela},
                  {"PgD2", &MovimentoFuncionario::segundaParcela},
                  {"PagR", &MovimentoFuncionario::rescisao}};
    for (const auto &f : folhas)
        if (Status s = lerItens(sessao, origem, f.prefixo, competencias, movimento, f.folha); !s)
            return s.error();
    std::vector<std::vector<LinhaFech>> r(std::size_t(competencias.size()));
    for (std::size_t c = 0; c < r.size(); ++c) {
        r[c].reserve((*ativos)[c].size());
        // The active list drives the rows. Movement of someone not active in the month is ignored,
        // and an active employee without movement still gets a row, because the index operator
        // creates an empty entry.
        for (const QString &codigo : (*ativos)[c])
            r[c].push_back(MontarLinhaFech(competencias.at(qsizetype(c)), codigo, movimento[c][codigo], verbas));
    }
    return r;
}

namespace {

// Rounding happens only when storing, so sums are made on the unrounded amounts; 2.345 is stored
// as 2.35.
Moeda centavos(Moeda m) { return m.roundedHalfUp(2); }

// Replaces the competence in full: deletes its rows, then inserts the new ones, in one
// transaction. With an empty list it only deletes.
Status gravarLinhas(platform::db::Table &fech, const QString &competencia, const std::vector<LinhaFech> &linhas)
{
    platform::db::Transaction tx(fech);
    if (!tx.status())
        return tx.status();
    // Todas as linhas da competência saem, qualquer que seja o funcionário.
    for (Status s = fech.first(); !fech.eof() && !fech.isEmpty();) {
        if (!s)
            return s;
        // next() is called only when nothing was deleted: the loop relies on the cursor standing
        // on the following record after a deletion, and advancing again would skip one.
        if (fech.field(cf::Competencia_SemAcento).asString().trimmed() == competencia)
            s = fech.deleteRecord();
        else
            s = fech.next();
    }
    for (const LinhaFech &l : linhas) {
        if (Status s = fech.append(); !s)
            return s;
        // The competence written is the parameter, the same one used for the deletion, not the one
        // held in the row.
        fech.field(cf::Competencia_SemAcento).setAsString(competencia);
        fech.field(cf::Codigo_do_funcionario_SemAcento).setAsString(l.funcionario);
        fech.field(cf::BC_RAIS).setAsCurrency(centavos(l.bcRais));
        fech.field(cf::BC_INSS).setAsCurrency(centavos(l.bcInss));
        fech.field(cf::Valor_INSS).setAsCurrency(centavos(l.valorInss));
        fech.field(cf::BC_IRRF).setAsCurrency(centavos(l.bcIrrf));
        fech.field(cf::Valor_IRRF).setAsCurrency(centavos(l.valorIrrf));
        // The two quotas are numbers, not money, and go in without rounding.
        fech.field(cf::Qtde_Cota_IR).setValue(l.cotaIr);
        fech.field(cf::Qtde_Cota_Sal_Fam).setValue(l.cotaSalarioFamilia);
        fech.field(cf::Valor_Salario_Familia).setAsCurrency(centavos(l.salarioFamilia));
        fech.field(cf::BC_FGTS).setAsCurrency(centavos(l.bcFgts));
        fech.field(cf::Valor_FGTS).setAsCurrency(centavos(l.valorFgts));
        fech.field(cf::Salario_Maternidade).setAsCurrency(centavos(l.salarioMaternidade));
        // Written as zero for each row, as is Debito below; the passes calculate neither.
        fech.field(cf::Salario_Natalidade).setAsCurrency(Moeda());
        fech.field(cf::Adiant_13o_Salario).setAsCurrency(centavos(l.adiantamento13));
        fech.field(cf::C13o_Salario_1a_Parcela).setAsCurrency(centavos(l.primeiraParcela13));
        fech.field(cf::FGTS_s_13o_Sal_1a_Parc).setAsCurrency(centavos(l.fgtsPrimeiraParcela));
        fech.field(cf::Mes_pagto_13o_1a_Parc).setAsString(l.mesPrimeiraParcela);
        fech.field(cf::C13o_Salario_2a_Parcela).setAsCurrency(centavos(l.segundaParcela13));
        fech.field(cf::FGTS_s_13o_Sal_2a_Parc).setAsCurrency(centavos(l.fgtsSegundaParcela));
        fech.field(cf::Mes_pagto_13o_2a_Parc).setAsString(l.mesSegundaParcela);
        fech.field(cf::IRRF_s_13o_Salario).setAsCurrency(centavos(l.irrf13));
        fech.field(cf::INSS_s_13o_Salario).setAsCurrency(centavos(l.inss13));
        fech.field(cf::Debito).setAsCurrency(Moeda());
        if (Status s = fech.post(); !s)
            return s;
    }
    // Reached only after the deletions, inserts and posts went through; the failures handled above
    // return before the commit.
    return tx.commit();
}

} // namespace

Status GravarFechamento(platform::db::Session &sessao, const OrigemFechamento &origem, const QString &competencia,
                        const std::vector<LinhaFech> &linhas)
{
    // Repeated here because this function can be called without going through FecharMes.
    if (Status s = conferir(origem, competencia); !s)
        return s;
    auto arquivo = common::tabelas::NomeArquivoEmpresa(QStringLiteral("Fech"), origem.codigoEmpresa);
    if (!arquivo)
        return arquivo.error();
    platform::db::Table fech(&sessao);
    fech.setDatabaseName(pastaEmpresa(origem));
    fech.setTableName(*arquivo);
    if (Status s = fech.open(); !s)
        return s;
    return gravarLinhas(fech, competencia, linhas);
}

QString MensagemEmpresaSemTabelas()
{
    return QStringLiteral("  Primeiramente, crie os bancos de dados desta empresa,  \r"
                          "  através do Cadastro de Empregadores.");
}

// Closes one company for one month. The rows are fully calculated before the closing table is
// opened, so an error reported by the calculation leaves the stored closing as it was.
platform::Result<std::vector<LinhaFech>> FecharMes(platform::db::Session &sessao, const OrigemFechamento &origem,
                                                  const QString &competencia)
{
    if (Status s = conferir(origem, competencia); !s)
        return s.error();
    // Sem a pasta da empresa ou sem a folha mensal dela, nada é criado nem gravado.
    auto mensal = common::tabelas::NomeArquivoEmpresa(QStringLiteral("Paga"), origem.codigoEmpresa);
    if (!mensal)
        return mensal.error();
    // Only the monthly payroll is tested here; the other four files are first touched in the
    // calculation.
    if (!QDir(pastaEmpresa(origem)).exists() || !platform::db::TableFile(pastaEmpresa(origem), *mensal).exists())
        return platform::makeError(MensagemEmpresaSemTabelas(), QStringLiteral("Fechamento da folha"));
    auto linhas = MontarFechamento(sessao, origem, competencia);
    if (!linhas)
        return linhas.error();
    if (Status s = GravarFechamento(sessao, origem, competencia, *linhas); !s)
        return s.error();
    // These are the calculated rows, without the rounding to cents applied when storing.
    return linhas;
}

// Closes the companies in the given order and stops at the first failure. Each one is committed on
// its own: if the second of three fails, the first stays closed and the third is not tried. The
// caller then gets the error, not the list of those already closed.
platform::Result<std::vector<QString>> FecharLote(platform::db::Session &sessao, const QString &pastaDados,
                                                 const QStringList &empresas, const QString &competencia)
{
    std::vector<QString> fechadas;
    for (const QString &codigo : empresas) {
        auto r = FecharMes(sessao, {pastaDados, codigo}, competencia);
        // The error is rebuilt with the company code, so the caller can tell where the batch
        // stopped.
        if (!r)
            return platform::makeError(r.error().text(), QStringLiteral("Empresa ") + codigo);
        fechadas.push_back(codigo);
    }
    return fechadas;
}

} // namespace folha::fechamento
