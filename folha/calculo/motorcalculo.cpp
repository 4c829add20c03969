// O protocolo dos motores: a carga das linhas do funcionário, a passagem dos
// reservatórios, o despacho de uma linha, o recálculo de todas, a gravação e o
// texto do rastreamento.
#include "folha/calculo/motorinterno.h"
#include "folha/calculo/salariohistorico.h"

#include "common/tabelas/camposfolha.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "platform/errors/abort.h"

#include <algorithm>

namespace folha::calculo {

namespace campos = folha::campos;
using platform::Status;
using platform::db::Table;

namespace {

// The text is built once, on the first call. despachar() appends the description of the line to it
// when the question is shown, hence the space at the end.
const QString &TextoPadraoPergunta()
{
    static const QString t = QStringLiteral("Digite uma Referência para a verba: ");
    return t;
}

// Compares the code as exact text, so "7B" and "7b" differ and "1" is not "01". An empty list
// matches nothing, which recalcularFuncionario() uses for the engines that drop no line.
bool Eh(const QString &codigo, std::initializer_list<const char *> lista)
{
    for (const char *c : lista)
        if (codigo == QLatin1String(c))
            return true;
    return false;
}

} // namespace

// ---------------------------------------------------------------------------------------
// Estado

MotorCalculo::Estado::Estado(Motor m, ContextoCalculo &c, const TabelasCalculo &tabelas, JanelaCalculo &j,
                             common::Interacao &i, PerguntaCalculo &p)
    : motor(m), ctx(c), t(tabelas), janela(j), ui(i), pergunta(p)
{
}

// The monthly engine and both 13º engines work on the same table; the others have their own. The
// result may be null, either because the table was not supplied or because the engine is not
// listed, so the callers test it before use.
Table *MotorCalculo::Estado::tabelaLinhas() const
{
    switch (motor) {
    case Motor::CalcVerb:
    case Motor::CalcDeci:
    case Motor::CalcDec2: return t.Paga;
    case Motor::CalcVrbM: return t.PagQ;
    case Motor::CalcFeri: return t.PgF2;
    case Motor::CalcResc: return t.PagR;
    }
    return nullptr;
}

// Leaves the calculation step by exception, so the numeric helpers below can return plain values.
// despachar(), Referencia() and Calcular() catch FalhaPasso and put the lines back; a call from
// outside those three try blocks would let it escape.
void MotorCalculo::Estado::falhar(const QString &mensagem) { throw FalhaPasso{platform::makeError(mensagem)}; }

// Text that is not a number ends the step through falhar(), so the dereference below is reached
// with a value present.
double MotorCalculo::Estado::numero(const QString &texto)
{
    const auto v = LerNumero(texto);
    if (!v)
        falhar(QStringLiteral("'%1' não é um número válido.").arg(texto));
    return *v;
}

// Stops the step before a zero divisor could put an infinity or a NaN into a payroll value. Only
// an exact zero is refused; a very small divisor still divides.
double MotorCalculo::Estado::dividir(double a, double b)
{
    if (b == 0.0)
        falhar(QStringLiteral("Divisão por zero."));
    return a / b;
}

// A blank answer, spaces included, counts as zero; other text has to be a number or the step fails
// in numero().
double MotorCalculo::Estado::resposta() const
{
    return ctx.Resposta.trimmed().isEmpty() ? 0.0 : numero(ctx.Resposta);
}

bool MotorCalculo::Estado::tipo134() const
{
    return func.tipoSalario == QStringLiteral("1") || func.tipoSalario == QStringLiteral("3")
        || func.tipoSalario == QStringLiteral("4");
}

// The way for a step to change the current line. The mark makes postarPendentes() round the
// amounts and set `alterada` later; a line changed without either mark would be passed over by
// gravarLinhas().
LinhaFolha &MotorCalculo::Estado::escrever()
{
    LinhaFolha &l = L();
    l.emEdicao = true;
    return l;
}

// An absent, closed or empty table gives an invalid QVariant instead of an error, so the caller
// sees "no value" in the three cases.
QVariant MotorCalculo::Estado::campo(Table *tabela, const QString &nome) const
{
    if (!tabela || !tabela->isActive() || tabela->isEmpty())
        return {};
    return tabela->field(nome).value();
}

double MotorCalculo::Estado::setupNumero(const QString &nome)
{
    if (!t.Setup || !t.Setup->isActive() || t.Setup->isEmpty())
        return 0;
    return t.Setup->field(nome).asFloat();
}

// Works out the salary on first use and keeps it until carregarFuncionario() resets it, so the
// steps of one employee share one lookup. Being an optional, it also remembers a salary of zero. A
// change of competência in between is not noticed before that reset.
double MotorCalculo::Estado::S()
{
    if (!salarioCompetencia)
        salarioCompetencia = salarioBaseCompetencia(competencia());
    return *salarioCompetencia;
}

// Reads the whole table on the first call and groups its rows by employee; later calls are
// lookups. From then on `tabela` and `nomes` are ignored, so one cache must be used with one table
// and one column list. The values keep the order of `nomes`, which callers index by position. The
// returned reference may point into the cache and must not be held past iniciarOperacao(), which
// empties it.
const std::vector<QVariantList> &MotorCalculo::Estado::linhasDoFuncionario(PorFuncionario &cache, Table *tabela,
                                                                          const QString &campoFuncionario,
                                                                          const QStringList &nomes,
                                                                          const QString &chave)
{
    static const std::vector<QVariantList> nenhuma;
    if (!cache.carregado) {
        // Set before the table is looked at, so a closed or empty table also counts as read and is
        // not tried again during the operation.
        cache.carregado = true;
        cache.linhas.clear();
        if (tabela && tabela->isActive() && !tabela->isEmpty()) {
            platform::db::Field *fFunc = tabela->findField(campoFuncionario);
            std::vector<platform::db::Field *> fs;
            for (const QString &n : nomes)
                fs.push_back(tabela->findField(n));
            // The table is shared with the rest of the program, so its cursor goes back to where
            // it was after the scan.
            const auto marca = tabela->bookmark();
            for (Status s = tabela->first(); s && !tabela->eof(); s = tabela->next()) {
                QVariantList v;
                v.reserve(static_cast<qsizetype>(fs.size()));
                for (auto *f : fs)
                    v.push_back(f ? f->value() : QVariant());
                cache.linhas[fFunc ? fFunc->asString() : QString()].push_back(std::move(v));
            }
            if (marca.isValid())
                platform::logFailure(tabela->gotoBookmark(marca), QStringLiteral("Voltar à linha atual"));
        }
    }
    auto it = cache.linhas.constFind(chave);
    return it == cache.linhas.constEnd() ? nenhuma : it.value();
}

// Gathers the salary changes of this employee in this company and lets SalarioBaseNaData() choose
// for the last day of the competência, with the salary of the employee record as the other input.
// In each row v[0] is the company, v[1] the date and v[2] the salary, as in the column list; rows
// without a salary are left out.
double MotorCalculo::Estado::salarioBaseCompetencia(const QString &comp)
{
    const Moeda cadastro = t.Func ? t.Func->field(campos::Salario_Base).asCurrency() : Moeda();
    // O histórico do funcionário nesta empresa.
    const auto &hist = linhasDoFuncionario(cacheSalarios, t.SalAltr, campos::CodgFunc,
                                           {campos::CodgEmpr, campos::Data, campos::SalarioBase}, func.codigo);
    std::vector<LinhaHistoricoSalario> linhas;
    linhas.reserve(hist.size());
    for (const QVariantList &v : hist)
        if (v[0].toString() == func.empresa && v[2].isValid())
            linhas.push_back({v[1].toDate(), MoedaDe(v[2].toDouble())});
    return SalarioBaseNaData(linhas, cadastro, UltimoDiaCompetencia(comp)).toDouble();
}

// Counts the employee's dependents in this company that have both flags on and pass the age test,
// measured at the first day of the competência.
int MotorCalculo::Estado::quantidadeDependentesSalarioFamilia()
{
    const QDate primeiro = primeiroDia();
    int n = 0;
    const auto &deps = linhasDoFuncionario(cacheDependentes, t.Dependentes, campos::Codigo_do_funcionario_SemAcento,
                                           {campos::Codigo_da_empresa_SemAcento, campos::Cota_SF, campos::Situacao,
                                            campos::Data_de_Nascimento},
                                           func.codigo);
    for (const QVariantList &d : deps) {
        if (d[0].toString() != func.empresa || !d[1].toBool() || !d[2].toBool())
            continue;
        const QDate nasc = d[3].toDate();
        // A missing birth date counts the dependent. Otherwise the days lived must be below 5110:
        // for a first day of 2024-01-01, a birth on 2010-01-05 gives 5109 and counts, one on
        // 2010-01-04 gives 5110 and does not. A birth after the first day gives a negative number
        // and counts.
        if (!nasc.isValid() || nasc.daysTo(primeiro) < 5110)
            ++n;
    }
    return n;
}

// ---------------------------------------------------------------------------------------
// Carga e gravação

std::optional<MotorCalculo::Estado::OrigemCatalogo> MotorCalculo::Estado::origemAtualCatalogo() const
{
    // The connection, its change counter and the filter state together identify what the catalogue
    // was read from. No value means the table cannot be identified, and iniciarOperacao() then
    // drops the loaded catalogue.
    if (!t.Verbas || !t.Verbas->isActive() || !t.Verbas->connection())
        return std::nullopt;
    const Table &v = *t.Verbas;
    return OrigemCatalogo{v.connection(), v.connection()->changeCounter(), v.filter(), v.isFiltered()};
}

// Copies the table of verbas into memory, keyed by code, unless it is already loaded. The lines
// and the trace events hold pointers into this map, so after a reload carregarLinhas() must run
// again before any line is used; the public operations load in that order.
Status MotorCalculo::Estado::carregarCatalogo()
{
    if (catalogoCarregado)
        return {};
    catalogo.clear();
    origemCatalogo.reset();
    if (!t.Verbas || !t.Verbas->isActive())
        return platform::makeError(QStringLiteral("O cadastro de verbas não está aberto."));
    Table &v = *t.Verbas;
    const auto marca = v.bookmark();
    static const common::tabelas::NomeCampo reservatorios[10] = {
        campos::Reservatorio_01, campos::Reservatorio_02, campos::Reservatorio_03, campos::Reservatorio_04,
        campos::Reservatorio_05, campos::Reservatorio_06, campos::Reservatorio_07, campos::Reservatorio_08,
        campos::Reservatorio_09, campos::Reservatorio_10};
    for (Status s = v.first(); !v.eof(); s = v.next()) {
        if (!s)
            return s;
        ItemVerba i;
        i.codigo = v.field(campos::Codigo_SemAcento).asString();
        i.descricao = v.field(campos::Descricao).asString();
        i.provDesc = v.field(campos::Provento_Desconto).asString();
        i.rotina = v.field(campos::Rotina_mensal).asString();
        i.percentual = v.field(campos::Percentual_Informacoes).asString();
        i.codigoTabela = v.field(campos::Codigo_da_Tabela).asString();
        i.incidir = v.field(campos::Incidir_s_reservatorio).asString();
        for (int r = 0; r < 10; ++r)
            i.reservatorio[static_cast<size_t>(r)] = v.field(reservatorios[r]).asBool();
        i.baseINSS = v.field(campos::Base_para_INSS).asBool();
        i.baseIRRF = v.field(campos::Base_para_IRRF).asBool();
        i.baseFGTS = v.field(campos::Base_para_FGTS).asBool();
        i.baseSalarioFamilia = v.field(campos::Base_para_Salario_Familia).asBool();
        i.verbaPadrao = v.field(campos::Verba_padrao).asBool();
        i.valorFixo = v.field(campos::ValorFixo).asCurrency();
        if (!catalogo.contains(i.codigo))  // a localização acha a primeira
            catalogo.insert(i.codigo, i);
    }
    if (marca.isValid())
        platform::logFailure(v.gotoBookmark(marca), QStringLiteral("Voltar à verba atual"));
    // Marked as loaded only after the last row. A read that stopped halfway leaves the flag off,
    // and the next operation starts the catalogue again.
    catalogoCarregado = true;
    origemCatalogo = origemAtualCatalogo();
    return {};
}

// Clears the previous employee before reading, salary cache included, so nothing of that person
// survives. With no employee table or no row it still succeeds, leaving an employee with an empty
// code.
Status MotorCalculo::Estado::carregarFuncionario()
{
    func = {};
    salarioCompetencia.reset();
    funcCarregado = true;
    if (!t.Func || !t.Func->isActive() || t.Func->isEmpty())
        return {};
    Table &f = *t.Func;
    func.codigo = f.field(campos::Codigo_do_funcionario).asString();
    func.empresa = f.field(campos::Codigo_da_empresa).asString();
    func.situacao = f.field(campos::Situacao).asString();
    func.tipoSalario = f.field(campos::Tipo_Salario).asString();
    func.horasMensais = f.field(campos::Horas_mensais).asString();
    func.horasDiarias = f.field(campos::Horas_diarias).asString();
    func.ocorrenciaFgts = f.field(campos::OcorrenciaFgts).asString();
    func.tipoFgts = f.field(campos::Tipo_FGTS).asString();
    func.admissao = f.field(campos::Data_de_admissao).asDate();
    func.demissao = f.field(campos::Data_de_demissao).asDate();
    func.optanteFgts = f.field(campos::Optante_pelo_FGTS).asBool();
    func.cotaSalarioFamilia = f.field(campos::Cota_Salario_Familia).asFloat();
    auto &dep = f.field(campos::Numero_de_dependentes);
    func.dependentes = dep.asFloat();
    return {};
}

// Rebuilds the in-memory lines from the table or, when a block is loaded, from the rows grouped by
// employee. The catalogue has to be loaded first, since each line is linked to its verba here, and
// in block mode the employee too, since `func.codigo` is the key. Changes not yet written are
// lost.
Status MotorCalculo::Estado::carregarLinhas()
{
    linhas.clear();
    excluidas.clear();
    atual = -1;
    Table *tab = tabelaEscrita();
    if (!tab || !tab->isActive())
        return {};
    if (!bloco && tab->isEmpty())
        return {};
    // A row still being edited is posted first, so the read below includes what was typed; a
    // refused post ends the load.
    if (tab->isEditing())
        if (Status s = tab->post(); !s)
            return s;
    // As linhas como a tabela as mostra (filtro e funcionário), lidas de uma vez,
    // sem mover o cursor; todas, por mais que sejam.
    const qint64 idAtual = bloco ? -1 : tab->currentRowData().rowId;
    // A column may be missing from one of the tables; it gets index -1, which `texto` reads as an
    // empty text and `nulo` as null.
    auto indice = [tab](const QString &nome) {
        platform::db::Field *f = tab->findField(nome);
        return f ? f->index() : -1;
    };
    const int iId = indice(campos::ID), iComp = indice(campos::Competencia_SemAcento),
              iFunc = indice(campos::Codigo_do_funcionario_SemAcento), iVerba = indice(campos::Codigo_da_verba_SemAcento),
              iDescr = indice(campos::Descricao_da_verba), iPD = indice(campos::Provento_Desconto),
              iRot = indice(campos::Codigo_rotina_mensal), iRef = indice(campos::Referencia),
              iValor = indice(campos::Valor), iBase = indice(campos::Base_de_Calculo), iObsv = indice(campos::Obsv);
    auto texto = [](const platform::db::Dataset::Row &r, int i) {
        return i >= 0 && i < r.values.size() ? r.values[i].toString() : QString();
    };
    auto nulo = [](const platform::db::Dataset::Row &r, int i) {
        return i < 0 || i >= r.values.size() || !r.values[i].isValid() || r.values[i].isNull();
    };
    constexpr int kLote = 512;
    std::vector<platform::db::Dataset::Row> lidas;
    if (bloco) {
        lidas = bloco->porFuncionario.value(func.codigo);
    } else for (;;) {
        // Each read continues after the last row already held, and a short batch ends the loop.
        // With 1100 rows the batches are 512, 512 and 76; with exactly 1024 a third, empty batch
        // ends it.
        const size_t antes = lidas.size();
        std::vector<platform::db::Dataset::Row> lote;
        if (Status s = tab->readAhead(lidas.empty() ? nullptr : &lidas.back(), kLote, lote); !s)
            return s;
        for (auto &r : lote)
            lidas.push_back(std::move(r));
        if (lidas.size() - antes < static_cast<size_t>(kLote))
            break;
    }
    linhas.reserve(lidas.size());
    for (const auto &r : lidas) {
        LinhaFolha l;
        l.marca = platform::db::Bookmark{r.rowId, {}};
        l.id = iId >= 0 ? r.values[iId].toLongLong() : r.rowId;
        l.competencia = texto(r, iComp);
        l.funcionario = texto(r, iFunc);
        l.verba = texto(r, iVerba);
        l.descricao = texto(r, iDescr);
        l.provDesc = texto(r, iPD);
        l.rotina = texto(r, iRot);
        l.referencia = texto(r, iRef);
        // Null is remembered apart from zero, because a null that becomes 0 is a change to be
        // written.
        l.valorVazio = nulo(r, iValor);
        l.valor = l.valorVazio ? Moeda() : MoedaDe(r.values[iValor].toDouble());
        l.baseVazia = nulo(r, iBase);
        l.base = l.baseVazia ? Moeda() : MoedaDe(r.values[iBase].toDouble());
        l.obsv = texto(r, iObsv);
        // Snapshot of the row as read. gravarLinhas() compares against it to avoid rewriting a
        // line that was recalculated to the same result.
        l.gravada = {l.referencia, l.rotina, l.provDesc, l.obsv, l.valor, l.base, l.valorVazio, l.baseVazia};
        auto it = catalogo.constFind(l.verba);
        // Points into the catalogue and is null for a verba not found there; code that needs the
        // verba's data tests it first.
        l.item = it == catalogo.constEnd() ? nullptr : &it.value();
        if (r.rowId == idAtual)
            atual = static_cast<int>(linhas.size());
        linhas.push_back(std::move(l));
    }
    // In block mode, or when the row under the cursor is not among those read, the first line
    // becomes the current one. `atual` stays -1 only with no lines.
    if (atual < 0 && !linhas.empty())
        atual = 0;
    return {};
}

// Settles a line in memory, without touching the table; the write itself belongs to
// gravarLinhas(). Calling it again on a settled line changes no value.
void MotorCalculo::Estado::postar(LinhaFolha &l)
{
    // A gravação de uma linha de folha: números vazios viram 0, a referência vazia
    // vira "0", valor e base vão a centavos pela regra da gravação da folha (o meio
    // centavo para longe do zero), a mesma das linhas gravadas pelas janelas.
    l.valor = ArredondarGravacao(l.valor);
    l.base = ArredondarGravacao(l.base);
    l.valorVazio = false;
    l.baseVazia = false;
    if (l.referencia.isEmpty())
        l.referencia = QStringLiteral("0");
    l.emEdicao = false;
    l.alterada = true;
}

void MotorCalculo::Estado::postarPendentes()
{
    for (LinhaFolha &l : linhas)
        if (l.emEdicao)
            postar(l);
}

// Brings the table in line with memory: settles pending lines, discards the changes that change
// nothing, then writes and deletes inside one transaction. A failure returns before the commit.
Status MotorCalculo::Estado::gravarLinhas()
{
    postarPendentes();
    Table *tab = tabelaEscrita();
    if (!tab)
        return {};
    const bool temObsv = tab->findField(campos::Obsv) != nullptr;
    // Remembers where the cursor must return: the current line or, with no current line, the row
    // the table is on. In block mode nobody is looking at this table's cursor, so nothing is kept.
    const auto marcaAtual = bloco ? platform::db::Bookmark()
        : atual >= 0 && atual < static_cast<int>(linhas.size()) ? L().marca
                                                                 : tab->bookmark();
    // recalcularFuncionario() zeroes the lines before calculating, which flags nearly every one as
    // changed. This comparison, made before the transaction opens, lets a recalculation with equal
    // results end without writing.
    for (LinhaFolha &l : linhas)
        if (l.alterada && l.igualAGravada())
            l.alterada = false;  // refeita igual ao que está gravado: nada a gravar
    const bool haGravacao = !excluidas.empty()
        || std::any_of(linhas.begin(), linhas.end(), [](const LinhaFolha &l) { return l.alterada; });
    if (!haGravacao)
        return {};
    // As linhas do funcionário vão juntas; cada uma, inteira.
    platform::db::Transaction transacao(*tab);
    for (LinhaFolha &l : linhas) {
        if (!l.alterada)
            continue;
        if (Status s = tab->gotoBookmark(l.marca); !s)
            return s;
        auto &fRef = tab->field(campos::Referencia);
        auto &fValor = tab->field(campos::Valor);
        auto &fBase = tab->field(campos::Base_de_Calculo);
        auto &fRot = tab->field(campos::Codigo_rotina_mensal);
        auto &fPD = tab->field(campos::Provento_Desconto);
        // A second comparison, against what the table holds now. A null value or base never counts
        // as equal, even to zero, so the null is replaced by 0 in the table.
        const bool igual = fRef.asString() == l.referencia && !fValor.isNull() && fValor.asCurrency() == l.valor
            && !fBase.isNull() && fBase.asCurrency() == l.base && fRot.asString() == l.rotina
            && fPD.asString() == l.provDesc && (!temObsv || tab->field(campos::Obsv).asString() == l.obsv);
        if (igual) {
            l.alterada = false;
            continue;
        }
        Status s = tab->edit();
        // A linha é gravada inteira ou não é gravada.
        if (s && !(fRef.setAsString(l.referencia) && fValor.setAsCurrency(l.valor) && fBase.setAsCurrency(l.base)
                   && fRot.setAsString(l.rotina) && fPD.setAsString(l.provDesc)
                   && (!temObsv || tab->field(campos::Obsv).setAsString(l.obsv))))
            s = platform::Status(tab->lastError());
        if (s)
            s = tab->post();
        // The row leaves edit mode before returning. A failure of the cancel is only logged, so
        // the caller receives the error that caused it.
        if (!s) {
            platform::logFailure(tab->cancel(), QStringLiteral("Desfazer a linha da folha"));
            return s;
        }
        l.alterada = false;
        // The snapshot follows the table, so another save in the same operation finds this line
        // unchanged. The two empty flags are false because both columns have just received a
        // value.
        l.gravada = {l.referencia, l.rotina, l.provDesc, l.obsv, l.valor, l.base, false, false};
    }
    // Rows dropped from memory by an "NNN" answer or by the list of foreign rotinas are removed
    // here, in the same transaction as the updates.
    for (const auto &m : excluidas) {
        if (Status s = tab->gotoBookmark(m); !s)
            return s;
        if (Status s = tab->deleteRecord(); !s)
            return s;
    }
    excluidas.clear();
    if (transacao.isActive())
        if (Status s = transacao.commit(); !s)
            return s;
    // The remembered row may be one of those just deleted, hence the validity test before going
    // back.
    if (marcaAtual.isValid() && tab->bookmarkValid(marcaAtual))
        platform::logFailure(tab->gotoBookmark(marcaAtual), QStringLiteral("Voltar à verba atual"));
    return {};
}

// The order matters: lines are linked to the catalogue and, in block mode, picked by employee
// code, so they come last.
platform::Status MotorCalculo::Estado::carregarFuncionarioELinhas()
{
    if (Status s = carregarCatalogo(); !s)
        return s;
    if (Status s = carregarFuncionario(); !s)
        return s;
    return carregarLinhas();
}

void MotorCalculo::Estado::iniciarOperacao()
{
    // O catálogo lido numa operação anterior vale enquanto o cadastro de verbas não
    // mudou; uma gravação nele (por este ou outro conjunto do programa) o relê.
    const auto origem = origemAtualCatalogo();
    // Without a known origin the catalogue is never reused. Only the flag is lowered here;
    // carregarCatalogo() does the clearing and reading.
    if (!origem || origem != origemCatalogo)
        catalogoCarregado = false;
    funcCarregado = false;
    // The rate rows survive from one operation to the next only while ManterTaxasDaCorrida(true)
    // is in force.
    if (!manterTaxas)
        linhasTaxa.clear();
    taxasFaltando.clear();
    deixadas.clear();
    // These caches live for one operation, so a change to salaries, dependents, holidays or time
    // records is seen by the next one.
    cacheSalarios = cacheDependentes = cacheFerias = cachePonto = {};
}

// ---------------------------------------------------------------------------------------
// A passagem dos reservatórios

void MotorCalculo::Estado::passagem()
{
    // O cursor anda: a linha em edição é gravada antes de ser somada.
    postarPendentes();
    // Taken before the loop because only a current line of rotina "24" makes the loop clear the
    // old rounding further down.
    const QString codigoAtual = atual >= 0 ? L().rotina : QString();
    // The sums restart from zero and are rebuilt from the lines, so the passage can be repeated
    // before every line without counting anything twice. ctx.ValorSalarioFamilia is not among
    // them; recalcularFuncionario() takes care of it.
    ctx.SalarioBase = {};
    ctx.Reservatorio.fill({});
    ctx.BaseINSS = ctx.BaseIRRF = ctx.BaseFGTS = ctx.BaseSalarioFamilia = {};
    ctx.INSSDescontado = ctx.TotalProventos = ctx.TotalDescontos = ctx.Liquido = {};
    ctx.TotalFerias = ctx.BaseINSS13Salario = ctx.BaseIRRF13Salario = ctx.BaseIRRFFerias = {};
    ctx.INSS13SalarioDescontado = {};
    if (motor == Motor::CalcFeri)
        ctx.BaseINSSCompetencia1 = ctx.BaseINSSCompetencia2 = {};
    // The passage notes what went into which sum, and preencherRastreamentos() writes the text
    // later. That spares building strings on every passage. The events point into the catalogue,
    // so they must be turned into text before it is read again.
    eventos.clear();
    eventos.reserve(linhas.size() * 8);
    const bool rescisao = motor == Motor::CalcResc;
    Moeda fgts13, adiantamento13;
    const ItemVerba *itemAdiantamento13 = nullptr;

    // The sign comes from the verba in the catalogue, not from the line's own `provDesc`. With a
    // provento of 1000.00 and a desconto of 200.00 marked for the same reservoir, the reservoir
    // ends at 800.00.
    auto somar = [this](Moeda &acumulador, int rast, const LinhaFolha &l) {
        const bool soma = l.item->provento();
        if (soma)
            acumulador += l.valor;
        else
            acumulador -= l.valor;
        eventos.push_back({rast, soma, l.item});
    };

    for (LinhaFolha &l : linhas) {
        // Done before the catalogue test, so an empty value becomes 0 even on a line whose verba
        // is unknown. The base gets the same treatment only in the rescisão.
        if (l.valorVazio) {
            l.valorVazio = false;
            l.alterada = true;
        }
        if (rescisao && l.baseVazia) {
            l.baseVazia = false;
            l.alterada = true;
        }
        if (!l.item)
            continue;  // verba fora do cadastro: não entra em nenhuma soma
        const ItemVerba &v = *l.item;
        // Two codes are in play: `cod` is the rotina stored on the line and `v.rotina` the one in
        // the catalogue. They can differ, since despachar() aligns only the line it works on, so
        // swapping one for the other in a test below may change the sums.
        const QString &cod = l.rotina;
        // Assigned, not added: with two such lines the last one gives the base salary. In both 13º
        // engines it stays at zero.
        if (v.rotina == QStringLiteral("00") && motor != Motor::CalcDeci && motor != Motor::CalcDec2) {
            ctx.SalarioBase = l.valor;
            eventos.push_back({RastSalarioBase, true, l.item});
        }
        if (rescisao && (cod == QStringLiteral("71") || cod == QStringLiteral("72")))
            ctx.TotalFerias += l.valor;
        for (int r = 0; r < 10; ++r)
            if (v.reservatorio[static_cast<size_t>(r)])
                somar(ctx.Reservatorio[static_cast<size_t>(r)], RastReservatorio01 + r, l);
        if (rescisao) {
            // In the rescisão, rotina "70" goes to the separate INSS base of the 13º, whether or
            // not the verba is marked for INSS, and never to the ordinary one.
            if (v.baseINSS && cod != QStringLiteral("70"))
                somar(ctx.BaseINSS, RastBaseINSS, l);
            if (cod == QStringLiteral("70"))
                somar(ctx.BaseINSS13Salario, RastBaseINSS13Salario, l);
            // A line marked for IRRF enters exactly one of three bases, chosen by the catalogue's
            // rotina, so the 13º, the holidays and the rest are not mixed.
            if (v.baseIRRF) {
                if (Eh(v.rotina, {"70", "7B"}))
                    somar(ctx.BaseIRRF13Salario, RastBaseIRRF13Salario, l);
                else if (Eh(v.rotina, {"71", "72", "73"}))
                    somar(ctx.BaseIRRFFerias, RastBaseIRRFFerias, l);
                else
                    somar(ctx.BaseIRRF, RastBaseIRRF, l);
            }
            // The advance, rotina "35", stays out of the base here and is deducted once, after the
            // loop.
            if (v.baseFGTS && cod != QStringLiteral("35"))
                somar(ctx.BaseFGTS, RastBaseFGTS, l);
            // Tracks how much of BaseFGTS comes from the 13º; these lines were also added to the
            // base just above. It limits the deduction made after the loop.
            if (v.baseFGTS && Eh(cod, {"70", "7B"}))
                fgts13 += v.provento() ? l.valor : -l.valor;
        } else {
            if (v.baseINSS) {
                somar(ctx.BaseINSS, RastBaseINSS, l);
                if (motor == Motor::CalcFeri) {
                    // Recomputed from the running base after each line, so the last line leaves
                    // the final split. With a base of 1000.00 and fractions of 0.4 and 0.6 the two
                    // parts are 400.00 and 600.00. Without any INSS line both keep the zero set
                    // above.
                    ctx.BaseINSSCompetencia1 = MoedaDe(ctx.BaseINSS.toDouble() * ctx.FracaoCompetencia1);
                    ctx.BaseINSSCompetencia2 = MoedaDe(ctx.BaseINSS.toDouble() * ctx.FracaoCompetencia2);
                }
            }
            if (v.baseIRRF)
                somar(ctx.BaseIRRF, RastBaseIRRF, l);
            if (v.baseFGTS && !(motor == Motor::CalcDec2 && cod == QStringLiteral("35")))
                somar(ctx.BaseFGTS, RastBaseFGTS, l);
        }
        // Several advance lines are added up, whatever sign the catalogue gives them; the first
        // one names the deduction in the trace.
        if ((motor == Motor::CalcDec2 || rescisao) && cod == QStringLiteral("35")) {
            adiantamento13 += l.valor;
            if (!itemAdiantamento13)
                itemAdiantamento13 = l.item;
        }
        if (v.baseSalarioFamilia)
            somar(ctx.BaseSalarioFamilia, RastBaseSalarioFamilia, l);
        if (cod == QStringLiteral("11"))
            ctx.INSSDescontado += l.valor;
        if (rescisao && cod == QStringLiteral("84"))
            ctx.INSS13SalarioDescontado += l.valor;
        if (codigoAtual == QStringLiteral("24") && cod == QStringLiteral("24") && v.provento()) {
            // O arredondamento anterior não entra no líquido que o novo arredonda.
            if (l.valor != Moeda()) {
                l.valor = {};
                l.alterada = true;
            }
        }
        // These three verbas have already entered the reservoirs and bases they are marked for;
        // they are kept out only of the totals and therefore of the net pay.
        if (Eh(v.codigo, {"9997", "9998", "9999"}))
            continue;
        // In these two engines the advance is a discount even if the catalogue lists it as a
        // provento.
        const bool desconto35 = (motor == Motor::CalcDec2 || rescisao) && cod == QStringLiteral("35");
        if (v.provento() && !desconto35) {
            // Proventos of these rotinas still feed the reservoirs and bases above but not the
            // total of proventos, so they do not raise the net pay; they leave no event in that
            // trace either.
            const bool fora = rescisao ? Eh(cod, {"14", "79", "80", "81", "82"}) : cod == QStringLiteral("14");
            if (!fora) {
                ctx.TotalProventos += l.valor;
                eventos.push_back({RastProventos, true, l.item});
            }
        } else {
            ctx.TotalDescontos += l.valor;
            eventos.push_back({RastDescontos, true, l.item});
        }
    }
    ctx.Liquido = ctx.TotalProventos - ctx.TotalDescontos;
    // O FGTS da 1ª parcela do 13º foi depositado no mês em que ela foi paga: na 2ª
    // parcela e na rescisão o 13º entra na base só pelo que falta depositar, o 13º
    // menos o adiantamento, nunca abaixo de zero.
    if (motor == Motor::CalcDec2)
        fgts13 = ctx.BaseFGTS;
    // Example for the 2nd instalment: a base of 3000.00 and an advance of 1500.00 leave 1500.00,
    // while an advance of 3500.00 takes off just 3000.00 and leaves zero. In the rescisão, with a
    // base of 5000.00 of which 2000.00 is 13º, the same 1500.00 leaves 3500.00: the limit is the
    // 13º part, not the whole base.
    if (itemAdiantamento13 && adiantamento13 > Moeda() && fgts13 > Moeda()) {
        ctx.BaseFGTS -= std::min(adiantamento13, fgts13);
        eventos.push_back({RastBaseFGTS, false, itemAdiantamento13});
    }
}

// Turns the events of the latest passage into text, one block per sum. The blocks are cleared
// first, so calling it again does not repeat entries. Calling it once after a series of passages
// is enough, as each passage discards the events of the one before.
void MotorCalculo::Estado::preencherRastreamentos()
{
    for (QString &r : ctx.Rastreamento)
        r.clear();
    // Na mensal, a subtração do reservatório 1 se escreve como sempre se escreveu.
    const bool grafiaAntiga = motor == Motor::CalcVerb;
    for (const auto &e : eventos) {
        QString verbo = e.soma ? QStringLiteral("SOMANDO")
                               : (grafiaAntiga && e.rastreamento == RastReservatorio01 ? QStringLiteral("SUBSTRAINDO")
                                                                                        : QStringLiteral("SUBTRAINDO"));
        ctx.Rastreamento[static_cast<size_t>(e.rastreamento)] +=
            verbo + QStringLiteral(": ") + e.item->codigo + QStringLiteral(" - ") + e.item->descricao
            + QStringLiteral("\r\n");
    }
}

// ---------------------------------------------------------------------------------------
// O despacho de uma linha

QString MotorCalculo::Estado::respostaPonto()
{
    // The company comes from the open company table; failing that, from the employee's record.
    const QString empresa = t.Empresas && t.Empresas->isActive() && !t.Empresas->isEmpty()
        ? t.Empresas->field(campos::Codigo).asString()
        : func.empresa;
    // The order of this list fixes the indexes used below: p[0] competência, p[1] company, p[2]
    // verba, p[3] hours.
    const auto &ponto = linhasDoFuncionario(cachePonto, t.PontoEletronico, campos::CodigoFuncionario,
                                            {campos::Competencia_SemAcento, campos::CodigoEmpresa,
                                             campos::CodigoEventoVerba, campos::QtdeHoras},
                                            func.codigo);
    for (const QVariantList &p : ponto) {
        // The first record that matches all three decides; later ones for the same verba are not
        // added to it.
        if (p[0].toString() != competencia() || p[1].toString() != empresa || p[2].toString() != L().verba)
            continue;
        if (!p[3].isValid())
            return ctx.Resposta;
        const QString texto = TextoNumero(p[3].toDouble());
        // No matching record, no hours, or hours that read "000" leave the answer already in the
        // context untouched.
        return texto == QStringLiteral("000") ? ctx.Resposta : texto;
    }
    return ctx.Resposta;
}

// Passes on the employee and the current line so that the question can say what it is about. A
// result without a value means the user gave up, which despachar() turns into ctx.Cancelado.
std::optional<QString> MotorCalculo::Estado::perguntar(const QString &titulo, const QString &enunciado,
                                                      const QString &proposta)
{
    const LinhaFolha &l = L();
    return pergunta.perguntarLinha({func.codigo, l.verba, l.descricao}, titulo, enunciado, proposta);
}

// Calculates the current line: runs the passage, aligns the line with the catalogue, settles the
// answer by proposal, time record or question, and then either drops the line or runs its step. A
// cancellation and a dropped line both return success; a step that fails returns its error and
// adds an entry to `deixadas`. Nothing is written to the table here.
Status MotorCalculo::Estado::despachar()
{
    LinhaFolha &linha = L();
    const int indice = atual;
    const LinhaFolha copia = linha;  // a linha volta a isto se o cálculo falhar
    try {
        if (motor == Motor::CalcDec2 && linha.rotina == QStringLiteral("35") && linha.provDesc != QStringLiteral("D")) {
            linha.provDesc = QStringLiteral("D");
            postar(linha);
        }
        passagem();
        // Tested before V(), which needs the verba. The return is a success, so a recalculation of
        // all lines goes on to the next one.
        if (!L().item) {
            // Uma verba fora do cadastro não é calculada com os dados de outra.
            ui.informar(QStringLiteral("A verba %1 da linha não está no cadastro de verbas: a linha não foi "
                                       "calculada.")
                            .arg(L().verba));
            return {};
        }
        const ItemVerba &v = V();
        // From this point the catalogue decides which steps run, since `codigo` is read from the
        // line after this alignment.
        if (L().rotina != v.rotina) {
            L().rotina = v.rotina;
            postar(L());
        }
        if (motor == Motor::CalcDec2) {
            const QString pd = L().rotina == QStringLiteral("35") ? QStringLiteral("D") : v.provDesc;
            if (L().provDesc != pd) {
                L().provDesc = pd;
                postar(L());
            }
        }
        textos(TextoPadraoPergunta(), QStringLiteral("Informação"));
        const QString codigo = L().rotina;
        // Nas outras folhas cada linha começa sem a resposta da anterior: uma rotina sem
        // passo de referência propõe a referência guardada na própria linha. Na
        // rescisão a resposta passa de uma linha à seguinte: a rotina sem passo propõe
        // o que a linha anterior deixou.
        if (motor != Motor::CalcResc)
            ctx.Resposta = L().referencia;
        QString proposta;
        // A rotina with a reference step replaces the answer by its own proposal; otherwise the
        // answer set above remains.
        if (referencia(codigo, proposta))
            ctx.Resposta = proposta;
        if (motor == Motor::CalcVerb && codigo == QStringLiteral("11")
            && Eh(func.ocorrenciaFgts, {"05", "06", "07", "08"}))
            ui.informar(QStringLiteral("No cadastro deste funcionário (aba Sefip - Campo Ocorrência)\r"
                                       "foi informado que ele possui mais de um vínculo empregatício.\r"
                                       "  Ressaltamos que a Sefip não calcula Inss automaticamente\r"
                                       "para este tipo de ocorrência. Após a exportação dos dados\r"
                                       "você terá que informar o valor retido a título de Inss\r"
                                       "manualmente dentro da Sefip."));
        if (motor == Motor::CalcFeri)
            janela.RateioPendente = true;
        // Na rescisão a proposta vazia vira "0" antes da pergunta; nas férias a caixa
        // vem vazia e só a resposta vazia vira "0", antes do cálculo.
        if (motor == Motor::CalcResc && ctx.Resposta.isEmpty())
            ctx.Resposta = QStringLiteral("0");
        // Without anyone to ask, only the two monthly engines can run unattended; the others still
        // ask even when the window has the flag on.
        const bool automatico =
            janela.ProcessamentoAutomatico && (motor == Motor::CalcVerb || motor == Motor::CalcVrbM);
        if (automatico) {
            ctx.Resposta = respostaPonto();
            // Fallback when neither the time record nor the proposal gave anything useful: the
            // line's value for rotina "01", the stored reference for the others.
            if (ctx.Resposta == QStringLiteral("0") || ctx.Resposta.isEmpty())
                ctx.Resposta = codigo == QStringLiteral("01") ? TextoNumero(L().valor) : L().referencia;
        } else if (ctx.Resposta != QStringLiteral("NNN") && v.verbaPadrao && v.rotina != QStringLiteral("0A")) {
            // Reached only for a standard verba whose rotina is not "0A" and whose proposal is not
            // "NNN"; in the other cases the proposal goes straight to the calculation.
            auto r = perguntar(ctx.TituloPergunta, ctx.TextoPergunta + L().descricao, ctx.Resposta);
            if (!r) {
                // The context flag, not the return value, tells the caller to stop.
                // recalcularFuncionario() reads it before the next line and once more after the
                // last. For holidays the pending mark set above is withdrawn, as nothing was
                // calculated.
                ctx.Cancelado = true;
                if (motor == Motor::CalcFeri)
                    janela.RateioPendente = false;
                return {};
            }
            ctx.Resposta = *r;
        }
        if (motor == Motor::CalcFeri && ctx.Resposta.isEmpty())
            ctx.Resposta = QStringLiteral("0");
        // The value can come from the proposal, the time record or the user; the effect is the
        // same in the three cases.
        if (ctx.Resposta == QStringLiteral("NNN")) {
            // O "NNN" apaga esta linha só: na rescisão, a linha seguinte sem passo não o
            // herda como resposta.
            if (motor == Motor::CalcResc)
                ctx.Resposta.clear();
            // The bookmark is saved before the erase, which destroys the line holding it. The row
            // itself disappears from the table in gravarLinhas().
            excluidas.push_back(L().marca);
            linhas.erase(linhas.begin() + atual);
            // Keeps the index within range: erasing index 4 of five lines moves it to 3, and
            // erasing the only line leaves -1. Otherwise it now points to the line that followed.
            if (atual >= static_cast<int>(linhas.size()))
                atual = static_cast<int>(linhas.size()) - 1;
            return {};
        }
        calcular(codigo);
        return {};
    } catch (const FalhaPasso &f) {
        // A linha fica como estava antes do despacho; nada pela metade é gravado.
        if (indice >= 0 && indice < static_cast<int>(linhas.size()))
            linhas[static_cast<size_t>(indice)] = copia;
        atual = indice;
        // Identity comes from the copy, and the reason from the step's own text when it has one,
        // otherwise from the error. The callers rely on this entry to list the line for the user
        // and to tell a failed step apart.
        deixadas.push_back({func.codigo, copia.verba, copia.descricao,
                            f.motivo.isEmpty() ? f.erro.text() : f.motivo, f.tabela});
        return f.erro;
    }
}

// Recalculates every line of the employee under the cursor: loads, has the window enter the
// standard verbas if there are no lines, clears the amounts, drops rotinas that belong elsewhere,
// dispatches line by line and saves. `parar` tells the caller not to go on to the next employee.
Status MotorCalculo::Estado::recalcularFuncionario(bool &parar)
{
    // Set when the entry of the verbas was refused, so that RecalcularVerbas() moves on without
    // counting this employee.
    pulado = false;
    // Cada funcionário começa do zero: o salário-família e as linhas de outro
    // funcionário não entram no cálculo deste.
    if (Status s = carregarFuncionario(); !s)
        return s;
    if (Status s = carregarLinhas(); !s)
        return s;
    if (linhas.empty() && janela.LancarVerbas) {
        // No recálculo de vários, as linhas e as verbas padrão da janela voltam a
        // seguir o funcionário enquanto as dele são lançadas.
        if (bloco)
            t.Func->enableControls();
        Status lancou = janela.LancarVerbas();
        if (bloco)
            t.Func->disableControls();
        if (!lancou) {
            // No recálculo de vários, o funcionário cujo lançamento foi recusado (a
            // recusa já falou com o usuário) fica sem linhas e a corrida segue.
            if (bloco && platform::ui::isSilentAbort(lancou)) {
                pulado = true;
                return {};
            }
            return lancou;
        }
        ++lancados;
        if (bloco) {
            // As linhas que a janela acabou de lançar: lidas de novo do arquivo.
            bloco.reset();
            // The block holds the rows of all employees as read at the start, so the new rows
            // would not be found in it. Every new entry of verbas therefore rereads everybody.
            if (Status s = lerEmBloco(); !s)
                return s;
        }
        if (Status s = carregarLinhas(); !s)
            return s;
    }
    ctx.Cancelado = false;
    // The 2nd instalment keeps the stored amounts; the other engines start every line from zero.
    // As despachar() runs a passage over all lines, the sums then contain only what has been
    // calculated so far, and the order of calculation matters.
    const bool zera = motor != Motor::CalcDec2;
    if (motor != Motor::CalcVrbM && motor != Motor::CalcDeci)
        ctx.ValorSalarioFamilia = {};
    if (zera)
        for (LinhaFolha &l : linhas) {
            // The old value is kept aside before the clearing below wipes it.
            l.valorAnterior = l.valor;
            if (l.valor != Moeda() || l.base != Moeda() || l.valorVazio || l.baseVazia) {
                l.valor = l.base = {};
                l.valorVazio = l.baseVazia = false;
                l.alterada = true;
            }
        }
    // Remembered by id because the erasures below shift the indexes.
    const qint64 idAtual = atual >= 0 ? L().id : -1;
    // As rotinas de outros tipos de folha saem da folha ao recalcular todas.
    static const std::initializer_list<const char *> nenhuma = {};
    // Static, so the arrays behind the lists outlive this function's statements; `apagar` is only
    // a reference to one of them.
    static const std::initializer_list<const char *> mensal = {"19", "20", "35"};
    static const std::initializer_list<const char *> decimo1 = {"00", "09", "11", "13", "15", "16",
                                                                "19", "20", "21", "24", "25"};
    static const std::initializer_list<const char *> decimo2 = {"09", "13", "15", "16", "19", "20", "21", "24", "25"};
    // Monthly and weekly share one list and each 13º engine has its own. Holidays and rescisão get
    // the empty list and lose no line.
    const std::initializer_list<const char *> &apagar = motor == Motor::CalcVerb || motor == Motor::CalcVrbM ? mensal
        : motor == Motor::CalcDeci                                                                           ? decimo1
        : motor == Motor::CalcDec2                                                                           ? decimo2
                                                                                                             : nenhuma;
    // After an erase the next line slides into position i, so the index advances only when the
    // line stays.
    for (size_t i = 0; i < linhas.size();) {
        if (Eh(linhas[i].rotina, apagar)) {
            excluidas.push_back(linhas[i].marca);
            linhas.erase(linhas.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        ++i;
    }
    // Works through ids instead of indexes, since an "NNN" answer removes a line and moves those
    // after it.
    for (const qint64 id : ordemDeCalculo()) {
        if (ctx.Cancelado) {
            parar = true;
            break;
        }
        const auto it = std::find_if(linhas.begin(), linhas.end(), [id](const LinhaFolha &l) { return l.id == id; });
        if (it == linhas.end())
            continue;  // excluída por uma resposta "NNN"
        atual = static_cast<int>(it - linhas.begin());
        // A failed step is recognised by a new entry in `deixadas`: the size before and after the
        // call tells it from an error that must end the run.
        const size_t deixadasAntes = deixadas.size();
        if (Status s = despachar(); !s && deixadas.size() == deixadasAntes) {
            parar = true;
            platform::logFailure(gravarLinhas(), QStringLiteral("Gravar as linhas já calculadas"));
            return s;
        }
        // Um passo que parou deixou só a sua linha como estava: o recálculo segue.
    }
    // Goes back to the line that was current at the start. If it was removed, the index stays -1
    // and gravarLinhas() keeps the table's own position.
    atual = -1;
    for (size_t i = 0; i < linhas.size(); ++i)
        if (linhas[i].id == idAtual)
            atual = static_cast<int>(i);
    // A cancellation on the last line is not seen inside the loop, which tests the flag only
    // before a line.
    if (ctx.Cancelado)
        parar = true;
    // Also reached after a cancellation, so the lines finished until then are saved.
    return gravarLinhas();
}

// Reads the lines of all employees through a second table object with the same database, name,
// index and filter, and groups them by employee code; the window's table does not move. It
// succeeds without creating the block when the lines are not a detail of the employee table or a
// needed column is missing, and the run then reads employee by employee.
Status MotorCalculo::Estado::lerEmBloco()
{
    Table *tab = tabelaLinhas();
    if (!tab || !tab->isActive() || tab->masterSource() != t.Func)
        return {};
    // The second table sees only what is recorded, so a row under edit in the window is posted
    // first.
    if (tab->isEditing())
        if (Status s = tab->post(); !s)
            return s;
    LinhasEmBloco b;
    b.tabela = std::make_unique<Table>(&tab->session());
    b.tabela->setDatabaseName(tab->databaseName());
    b.tabela->setTableName(tab->tableName());
    if (Status s = b.tabela->open(); !s)
        return s;
    if (!tab->indexName().isEmpty())
        if (Status s = b.tabela->setIndexName(tab->indexName()); !s)
            return s;
    if (tab->isFiltered() && !tab->filter().isEmpty()) {
        if (Status s = b.tabela->setFilter(tab->filter()); !s)
            return s;
        if (Status s = b.tabela->setFiltered(true); !s)
            return s;
    }
    // Só as linhas da competência da janela (e, na semanal, do intervalo atual),
    // qualquer que seja o filtro da tabela da janela.
    QString diaInic, diaFinl;
    // RecalcularVerbas() has already made sure that the interval table is open and has a row.
    if (motor == Motor::CalcVrbM) {
        diaInic = t.PagC->field(campos::DiaInic).asString();
        diaFinl = t.PagC->field(campos::DiaFinl).asString();
    }
    auto indice = [&](const QString &nome) {
        platform::db::Field *f = b.tabela->findField(nome);
        return f ? f->index() : -1;
    };
    const int iFunc = indice(campos::Codigo_do_funcionario_SemAcento), iComp = indice(campos::Competencia_SemAcento),
              iIni = indice(campos::DiaInic), iFin = indice(campos::DiaFinl);
    if (iFunc < 0 || iComp < 0)
        return {};
    std::vector<platform::db::Dataset::Row> lote;
    platform::db::Dataset::Row ultima;
    bool temUltima = false;
    // Same reading in batches as in carregarLinhas(): 10000 rows come as 4096, 4096 and 1808. The
    // last row is copied because `lote` is emptied before the next read, which starts from it.
    for (;;) {
        lote.clear();
        if (Status s = b.tabela->readAhead(temUltima ? &ultima : nullptr, 4096, lote); !s)
            return s;
        for (auto &r : lote) {
            const bool daCompetencia = r.values[iComp].toString() == competencia();
            // The days are compared as text, which follows the calendar only with equal widths:
            // "09" comes before "10", while "9" would come after it. A table without the two day
            // columns is not filtered by interval.
            const bool doIntervalo = motor != Motor::CalcVrbM || iIni < 0 || iFin < 0
                || (r.values[iIni].toString() >= diaInic && r.values[iFin].toString() <= diaFinl);
            if (daCompetencia && doIntervalo)
                b.porFuncionario[r.values[iFunc].toString()].push_back(r);
        }
        if (lote.size() < 4096)
            break;
        ultima = lote.back();
        temUltima = true;
    }
    // Assigned only once everything was read; an earlier return leaves no half-filled block
    // behind.
    bloco = std::move(b);
    return {};
}

// ---------------------------------------------------------------------------------------
// MotorCalculo

MotorCalculo::MotorCalculo(Motor motor, ContextoCalculo &contexto, const TabelasCalculo &tabelas,
                           JanelaCalculo &janela, common::Interacao &interacao, PerguntaCalculo &pergunta)
    : m_e(std::make_unique<Estado>(motor, contexto, tabelas, janela, interacao, pergunta)), m_motor(motor)
{
}

// Defined here, where Estado is a complete type, as unique_ptr requires in order to delete it.
MotorCalculo::~MotorCalculo() = default;

// Moves the cursor of the verbas table to the verba of the line under the cursor. False covers a
// table that is closed or empty, a code not found and a search that failed.
bool MotorCalculo::LocalizarVerba()
{
    Estado &e = *m_e;
    Table *linhas = e.tabelaLinhas();
    if (!e.t.Verbas || !linhas || !linhas->isActive() || linhas->isEmpty())
        return false;
    auto r = e.t.Verbas->locate(campos::Codigo_SemAcento, {linhas->field(campos::Codigo_da_verba_SemAcento).asString()});
    return r.ok() && *r;
}

// Recalculates only the line under the cursor. A missing interval or an employee without lines
// ends in a silent abort, not in an error message.
Status MotorCalculo::RecalcularVerba()
{
    Estado &e = *m_e;
    e.iniciarOperacao();
    if (m_motor == Motor::CalcVrbM && (!e.t.PagC || !e.t.PagC->isActive() || e.t.PagC->isEmpty())) {
        e.ui.informar(QStringLiteral("Primeiramente, informe o intervalo de dias."));
        return platform::ui::silentAbort();
    }
    if (m_motor == Motor::CalcVrbM && e.t.PagC->isEditing())
        if (Status s = e.t.PagC->post(); !s)
            return s;
    if (Status s = e.carregarFuncionarioELinhas(); !s)
        return s;
    if (e.linhas.empty())
        return platform::ui::silentAbort();
    // The trace is filled in before the status is examined, so it shows the last passage even when
    // the step failed. In that case nothing is written.
    Status s = e.despachar();
    e.preencherRastreamentos();
    if (!s)
        return s;
    return e.gravarLinhas();
}

// Recalculates one employee or, in automatic processing with a monthly or weekly engine, the
// employee under the cursor and those after it. The local objects below do the closing work in
// their destructors, on every way out, errors included. They run in reverse order of declaration:
// first the summary, then the list of lines left alone, and last the release of the window.
Status MotorCalculo::RecalcularVerbas()
{
    Estado &e = *m_e;
    e.iniciarOperacao();
    if (m_motor == Motor::CalcVrbM && (!e.t.PagC || !e.t.PagC->isActive() || e.t.PagC->isEmpty())) {
        e.ui.informar(QStringLiteral("Primeiramente, informe o intervalo de dias."));
        return platform::ui::silentAbort();
    }
    if (Status s = e.carregarCatalogo(); !s)
        return s;
    const bool varios = e.janela.ProcessamentoAutomatico && (m_motor == Motor::CalcVerb || m_motor == Motor::CalcVrbM)
        && e.t.Func && e.t.Func->isActive();
    // Vários funcionários: as linhas de todos lidas de uma vez, e as linhas da janela
    // só voltam a seguir o funcionário no fim.
    struct Bloco {
        Estado &e;
        // Turned on only after the controls were disabled, so the destructor never enables what
        // this function did not disable.
        bool ligado = false;
        ~Bloco()
        {
            if (!ligado)
                return;
            // The block is dropped before the window's table is reread, so everything afterwards
            // works on that table again.
            e.bloco.reset();
            e.t.Func->enableControls();
            if (Table *tab = e.tabelaLinhas())
                platform::logFailure(tab->refresh(), QStringLiteral("Reler as linhas da folha"));
        }
    } emBloco{e};
    if (varios) {
        if (Status s = e.lerEmBloco(); !s)
            return s;
        // Without a block the run still covers several employees, but with the controls active,
        // because the lines must follow the cursor of the employee table.
        if (e.bloco) {
            e.t.Func->disableControls();
            emBloco.ligado = true;
        }
    }
    // Ao terminar, a lista das linhas que algum passo deixou como estavam.
    struct Lista {
        Estado &e;
        ~Lista()
        {
            if (!e.deixadas.empty())
                e.ui.informar(TextoLinhasDeixadas(e.deixadas));
        }
    } lista{e};
    // Vários funcionários: o andamento a cada um e, no fim, o que foi feito.
    const qint64 total = varios ? e.t.Func->recordCount() : 0;
    qint64 feitos = 0;
    e.lancados = 0;
    struct Resumo {
        Estado &e;
        bool ligado;
        // A reference, so the destructor reports the count at the end of the run and not the zero
        // it had when the object was created.
        const qint64 &feitos;
        ~Resumo()
        {
            if (!ligado)
                return;
            e.ui.andamento(0, -1);
            e.ui.informar(QStringLiteral("Recálculo concluído: %1 funcionário(s) calculado(s), %2 com as verbas "
                                         "padrão lançadas.")
                              .arg(feitos)
                              .arg(e.lancados));
        }
    } resumo{e, varios, feitos};
    int posicao = 0;
    for (;;) {
        if (varios)
            e.ui.andamento(posicao++, static_cast<int>(total));
        bool parar = false;
        Status s = e.recalcularFuncionario(parar);
        if (s && !e.pulado)
            ++feitos;
        if (!s || parar || !varios)
            e.preencherRastreamentos();  // os rastreamentos da última passagem
        if (!s)
            return s;
        if (parar || !varios)
            break;
        // The loop never goes to the first record: whoever wants everybody must place the cursor
        // there before calling.
        if (Status n = e.t.Func->next(); !n)
            return n;
        if (e.t.Func->eof()) {
            e.preencherRastreamentos();
            break;
        }
    }
    return {};
}

// Runs the passage alone, without calculating any line. The employee is not loaded, as the sums
// need only the lines and the catalogue. It still saves, because the passage itself may change
// lines, such as an empty value turned into 0.
Status MotorCalculo::AcumularReservatorios()
{
    Estado &e = *m_e;
    e.iniciarOperacao();
    if (Status s = e.carregarCatalogo(); !s)
        return s;
    if (Status s = e.carregarLinhas(); !s)
        return s;
    e.passagem();
    e.preencherRastreamentos();
    return e.gravarLinhas();
}

// Runs only the reference step of a rotina on the current line and leaves the proposal in
// ctx.Resposta. False means there was nothing to do: no such step, no lines or a verba outside the
// catalogue.
platform::Result<bool> MotorCalculo::Referencia(const QString &codigo)
{
    Estado &e = *m_e;
    if (!TemReferencia(m_motor, codigo))
        return false;
    e.iniciarOperacao();
    if (Status s = e.carregarFuncionarioELinhas(); !s)
        return s.error();
    if (e.linhas.empty() || !e.L().item)
        return false;
    // The whole list is copied, not just the current line, because the passage can alter several
    // of them. After a failure the copy returns and nothing is saved.
    const auto copia = e.linhas;
    try {
        e.passagem();
        e.textos(TextoPadraoPergunta(), QStringLiteral("Informação"));
        QString proposta;
        e.referencia(codigo, proposta);
        e.ctx.Resposta = proposta;
    } catch (const FalhaPasso &f) {
        e.linhas = copia;
        return f.erro;
    }
    e.preencherRastreamentos();
    if (Status s = e.gravarLinhas(); !s)
        return s.error();
    // O passo de cálculo que vier em seguida usa as bases como esta referência as
    // deixou (o INSS pode ter reduzido a sua), sem nova passagem.
    m_referenciaDaLinha = e.L().id;
    return true;
}

// Runs only the calculation step of a rotina on the current line, using the answer already in the
// context. It may be called alone or right after Referencia(), and false has the same meaning as
// there.
platform::Result<bool> MotorCalculo::Calcular(const QString &codigo)
{
    Estado &e = *m_e;
    if (!TemCalculo(m_motor, codigo))
        return false;
    e.iniciarOperacao();
    if (Status s = e.carregarFuncionarioELinhas(); !s)
        return s.error();
    if (e.linhas.empty() || !e.L().item)
        return false;
    const auto copia = e.linhas;
    // Compared by line id, as the lines have just been read again. The mark is then cleared before
    // the step runs, so it serves one calculation only; a second call on the same line makes a
    // full passage.
    const bool aposReferencia = m_referenciaDaLinha == e.L().id;
    m_referenciaDaLinha = -1;
    try {
        // The sums left in the context stay as they are; only lines still in edit are settled, as
        // a passage would have done first.
        if (aposReferencia)
            e.postarPendentes();
        else
            e.passagem();
        e.calcular(codigo);
    } catch (const FalhaPasso &f) {
        e.linhas = copia;
        return f.erro;
    }
    if (Status s = e.gravarLinhas(); !s)
        return s.error();
    return true;
}

// Joins the blocks already in the context, so it shows the state of the last
// preencherRastreamentos() and not of lines changed since. The two 13º blocks appear only for the
// rescisão. The titles number the reservoirs from 1 to 10 while the index runs from 0 to 9.
QString MotorCalculo::TextoRastreamento() const
{
    const ContextoCalculo &c = m_e->ctx;
    QString t;
    auto bloco = [&](const QString &rotulo, int r) {
        t += rotulo + QStringLiteral("\r\n") + c.Rastreamento[static_cast<size_t>(r)];
    };
    bloco(QStringLiteral("SALÁRIO BASE: "), RastSalarioBase);
    for (int r = 0; r < 10; ++r)
        bloco(QStringLiteral("RESERVATÓRIO %1: ").arg(r + 1), RastReservatorio01 + r);
    bloco(QStringLiteral("BASE DE CÁLCULO DO INSS: "), RastBaseINSS);
    if (m_motor == Motor::CalcResc)
        bloco(QStringLiteral("BASE DE CÁLCULO DO INSS SOBRE 13º SALÁRIO: "), RastBaseINSS13Salario);
    bloco(QStringLiteral("BASE DE CÁLCULO DO IRRF: "), RastBaseIRRF);
    if (m_motor == Motor::CalcResc)
        bloco(QStringLiteral("BASE DE CÁLCULO DO IRRF 13º SAL.: "), RastBaseIRRF13Salario);
    bloco(QStringLiteral("BASE DE CÁLCULO DO FGTS: "), RastBaseFGTS);
    bloco(QStringLiteral("BASE PARA DIREITO AO SALÁRIO FAMÍLIA: "), RastBaseSalarioFamilia);
    bloco(QStringLiteral("BASE DE CÁLCULO DO TOTAL DE PROVENTOS: "), RastProventos);
    bloco(QStringLiteral("BASE DE CÁLCULO DO TOTAL DE DESCONTOS: "), RastDescontos);
    return t;
}

// The reference stays valid, but its content is cleared at the start of the next operation; a
// caller that needs the list for longer must copy it.
const std::vector<LinhaDeixada> &MotorCalculo::LinhasDeixadas() const { return m_e->deixadas; }

// For a caller that starts many operations in a row: true before the first one avoids rereading
// the rates, false after the last one discards them. In between, changes to the rates are not
// picked up.
void MotorCalculo::ManterTaxasDaCorrida(bool manter)
{
    m_e->manterTaxas = manter;
    if (!manter)
        m_e->linhasTaxa.clear();
}

// The four texts go into a single arg() call, so a "%1" inside a description or a reason is left
// as it is and not replaced by the next argument.
QString TextoLinhasDeixadas(const std::vector<LinhaDeixada> &deixadas)
{
    QString t = QStringLiteral("Verbas não calculadas (ficaram como estavam):");
    for (const LinhaDeixada &d : deixadas)
        t += QStringLiteral("\r") + QStringLiteral("Funcionário %1, verba %2 - %3: %4")
                                        .arg(d.funcionario, d.verba, d.descricao, d.motivo);
    return t;
}

QString MotorCalculo::MensagemRastreamento()
{
    return QStringLiteral("O rastreamento da formação da base de cálculo foi copiado\r"
                          "  para a área de transferência. Abra o Bloco de Notas e  \r"
                          "            pressione Ctrl+V para visualizá-lo.");
}

// Adds up the absences of the current employee whose competência begins within the period, both
// ends included. Rotina "15" is counted in hours and "16" in days; the hours are converted at the
// end. With 16 hours, a working day of 8 and 2 days the result is 4.
platform::Result<Moeda> MotorCalculo::ContarFaltasPeriodoAquisitivo(QDate inicio, QDate fim)
{
    Estado &e = *m_e;
    common::Ampulheta ampulheta(e.ui);
    if (Status s = e.carregarFuncionario(); !s)
        return s.error();
    Table *p = e.t.PagaMensal;
    // A closed table gives zero absences, not an error.
    if (!p || !p->isActive())
        return Moeda();
    double horas = 0, dias = 0;
    const auto marca = p->bookmark();
    for (Status s = p->first(); !p->eof(); s = p->next()) {
        if (!s)
            return s.error();
        if (p->field(campos::Codigo_do_funcionario_SemAcento).asString() != e.func.codigo)
            continue;
        // The first day of the month decides. For a period from 2023-03-15 to 2024-03-14, March
        // 2023 is left out because it begins before the period, and March 2024 is included whole.
        const QDate d = PrimeiroDiaCompetencia(p->field(campos::Competencia_SemAcento).asString());
        if (!d.isValid() || d < inicio || d > fim)
            continue;
        const QString rot = p->field(campos::Codigo_rotina_mensal).asString();
        if (rot != QStringLiteral("15") && rot != QStringLiteral("16"))
            continue;
        // Uma referência que não é número conta zero; a linha não é regravada.
        const double r = LerNumero(p->field(campos::Referencia).asString()).value_or(0.0);
        // Rounded after each addition and not once at the end, so fractions do not build up from
        // one line to the next; the order of the lines can affect the result.
        if (rot == QStringLiteral("15"))
            horas = ArredondarInteiroPar(horas + r);
        else
            dias = ArredondarInteiroPar(dias + r);
    }
    if (marca.isValid())
        platform::logFailure(p->gotoBookmark(marca), QStringLiteral("Voltar à linha atual"));
    // The daily hours are needed only when there are hours to convert, so an employee without that
    // field filled in is refused here and not when there are only whole days. Zero is refused as
    // well, since it is the divisor.
    if (horas > 0) {
        const auto hd = LerNumero(e.func.horasDiarias);
        if (!hd || *hd == 0)
            return platform::makeError(QStringLiteral("As horas diárias do funcionário não são um número válido."));
        return MoedaDe(dias + horas / *hd);
    }
    return MoedaDe(dias);
}

} // namespace folha::calculo
