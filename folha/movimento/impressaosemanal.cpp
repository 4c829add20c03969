// A impressão de um intervalo da folha semanal/quinzenal.
#include "folha/movimento/impressaosemanal.h"

#include "common/regras/textos.h"
#include "common/tabelas/camposfolha.h"
#include "folha/calculo/numeroscalculo.h"
#include "folha/shell/competencia.h"
#include "platform/db/transaction.h"
#include "platform/report/report.h"
#include "platform/text/brformat.h"
#include "platform/errors/logfailure.h"

#include <QHash>
#include <QSet>

#include <map>

namespace folha::movimento {

namespace cf = folha::campos;
using platform::report::Align;
using platform::report::Band;
using platform::report::MemoryDataSource;
using platform::report::Report;

namespace {

// A column the table does not have yields an empty text instead of an error, because findField
// returns null for it. The readers below therefore work on tables that lack an optional text
// column; dates and amounts go through field() and do not get this leniency.
QString textoCampoImp(platform::db::Dataset &t, const QString &campo)
{
    platform::db::Field *f = t.findField(campo);
    return f ? f->asString() : QString();
}

// An invalid or null variant counts as a zero Moeda, so sums and comparisons need no null test of
// their own. Where a blank must stay different from zero, valorTexto makes that distinction.
Moeda moedaDe(const QVariant &v)
{
    return v.isValid() && !v.isNull() ? Moeda::fromDouble(v.toDouble()) : Moeda();
}

// A reference that LerNumero cannot read as a number counts as 0.0, so a quota taken from free
// text adds nothing to the closing.
double numeroDe(const QString &texto) { return calculo::LerNumero(texto).value_or(0.0); }

// Null gives an empty text, while a stored zero is formatted as an amount. This is what keeps the
// value columns blank on header rows and on rows with an unused second column.
QString valorTexto(const QVariant &v)
{
    return v.isValid() && !v.isNull() ? platform::text::BrFormat::format(moedaDe(v), u"#,##0.00") : QString();
}


/// Os campos de uma linha lida do arquivo das linhas, com o cadastro de verbas.
LinhaImpressa linhaComCadastro(Table &itens, Table &verbas)
{
    // The item table must already be positioned on the row to read. The lookup moves the cursor of
    // the verbas table, so a caller must not count on its position afterwards.
    LinhaImpressa l;
    l.item.verba = textoCampoImp(itens, cf::Codigo_da_verba_SemAcento);
    l.item.descricao = textoCampoImp(itens, cf::Descricao_da_verba);
    l.item.provDesc = textoCampoImp(itens, cf::Provento_Desconto);
    l.item.rotina = textoCampoImp(itens, cf::Codigo_rotina_mensal);
    l.item.referencia = textoCampoImp(itens, cf::Referencia);
    // Value and base stay as variants, so a null in the row remains distinguishable from zero
    // until it is printed.
    l.item.valor = itens.field(cf::Valor).value();
    l.item.base = itens.field(cf::Base_de_Calculo).value();
    // The routine recorded in the row is the fallback. When the verba is found in the register,
    // the register's monthly routine replaces it, and the totals, base rows and receipts below
    // decide by l.rotina, not by l.item.rotina.
    l.rotina = l.item.rotina;
    // A closed register is treated as "not found" rather than as a failure. A failed lookup ends
    // the same way: the row is still returned, with its own routine and without a RAIS flag read
    // from the register.
    auto achou = verbas.isActive() ? verbas.locate(cf::Codigo_SemAcento, {l.item.verba})
                                   : platform::Result<bool>(false);
    if (achou.ok() && *achou) {
        l.rotina = textoCampoImp(verbas, cf::Rotina_mensal);
        l.baseRais = verbas.field(cf::Base_para_RAIS).asBool();
    }
    return l;
}

} // namespace

// Adds the amounts and the quotas but leaves funcionario as it is, so the accumulator must have
// its code set beforehand, as FechamentoDaCompetencia does. A new amount in the struct also needs
// a line here, or it is lost when the intervals are summed.
FechamentoFuncionario &FechamentoFuncionario::operator+=(const FechamentoFuncionario &o)
{
    bcInss += o.bcInss;
    valorInss += o.valorInss;
    bcIrrf += o.bcIrrf;
    valorIrrf += o.valorIrrf;
    valorSalarioFamilia += o.valorSalarioFamilia;
    bcFgts += o.bcFgts;
    valorFgts += o.valorFgts;
    bcRais += o.bcRais;
    salarioMaternidade += o.salarioMaternidade;
    cotaIr += o.cotaIr;
    cotaSalarioFamilia += o.cotaSalarioFamilia;
    return *this;
}

// Expects the rows of one employee in one interval. Most amounts are assigned rather than added,
// so with two rows of the same routine the later one stands; adding across intervals is the job of
// operator+=.
FechamentoFuncionario TotaisFechamento(const QString &funcionario, const std::vector<LinhaImpressa> &linhas)
{
    FechamentoFuncionario f;
    f.funcionario = funcionario;
    for (const LinhaImpressa &l : linhas) {
        const Moeda base = moedaDe(l.item.base), valor = moedaDe(l.item.valor);
        const QString &r = l.rotina;
        if (r == QStringLiteral("11")) {
            f.bcInss = base;
            f.valorInss = valor;
        } else if (r == QStringLiteral("12")) {
            f.bcIrrf = base;
            f.valorIrrf = valor;
            // For routines 12 and 13 the reference column carries the quota count, which is why it
            // is read as a number here and stored apart from the amounts.
            f.cotaIr = numeroDe(l.item.referencia);
        } else if (r == QStringLiteral("13")) {
            f.valorSalarioFamilia = valor;
            f.cotaSalarioFamilia = numeroDe(l.item.referencia);
        } else if (r == QStringLiteral("14")) {
            f.bcFgts = base;
            f.valorFgts = valor;
        } else if (r == QStringLiteral("06")) {
            // Routine 06 sets the amount and A6 adds to what is there: a 06 row of 1,000.00
            // followed by an A6 row of 200.00 gives 1,200.00.
            f.salarioMaternidade = valor;
        } else if (r == QStringLiteral("A6")) {
            f.salarioMaternidade += valor;
        }
        // Independent of the routine chain above, so a row can feed both. Rows flagged for RAIS
        // add when they are "P" and subtract otherwise: a "P" of 1,000.00 and a "D" of 80.00 leave
        // a base of 920.00.
        if (l.baseRais && valor != Moeda()) {
            if (l.item.provDesc == QStringLiteral("P"))
                f.bcRais += valor;
            else
                f.bcRais -= valor;
        }
    }
    return f;
}

// Walks the employees and, for each, the item rows that follow the current one, so itens must be
// linked to func and already filtered to the wanted interval. The cursors of func, itens and
// verbas are moved and not put back. A closed func gives an empty list.
std::vector<FuncionarioImpresso> LerFuncionarios(Table &func, Table &itens, Table &verbas)
{
    std::vector<FuncionarioImpresso> r;
    if (!func.isActive())
        return r;
    for (platform::Status s = func.first(); s && !func.eof() && !func.isEmpty(); s = func.next()) {
        FuncionarioImpresso f;
        f.codigo = textoCampoImp(func, cf::Codigo_do_funcionario);
        f.nome = textoCampoImp(func, cf::Nome);
        f.cargo = textoCampoImp(func, cf::Cargo);
        f.centroCusto = textoCampoImp(func, cf::Centro_Custo);
        f.novoCbo = textoCampoImp(func, cf::NovoCBO);
        f.carteira = textoCampoImp(func, cf::Carteira_Profissional);
        f.serieCtps = textoCampoImp(func, cf::Serie_da_CTPS);
        f.ufCtps = textoCampoImp(func, cf::UF_da_CTPS);
        f.admissao = func.field(cf::Data_de_admissao).asDate();
        f.nascimento = func.field(cf::Data_de_nascimento).asDate();
        f.salarioBase = func.field(cf::Salario_Base).asCurrency();
        // Moving func changes which rows itens shows, hence the fresh first() for each employee.
        // An employee without rows still enters the result with an empty linhas; PreparaFolha and
        // PreparaHollerith are the ones that skip him.
        if (itens.isActive())
            for (platform::Status t = itens.first(); t && !itens.eof() && !itens.isEmpty(); t = itens.next())
                f.linhas.push_back(linhaComCadastro(itens, verbas));
        r.push_back(std::move(f));
    }
    return r;
}

// Reads the row the table is positioned on, without searching for a company. A closed or empty
// table gives a default EmpresaImpressa, so the reports can still be built, with blank company
// data.
EmpresaImpressa LerEmpresa(Table &empresas)
{
    EmpresaImpressa e;
    if (!empresas.isActive() || empresas.isEmpty())
        return e;
    e.codigo = textoCampoImp(empresas, cf::Codigo);
    e.razaoSocial = textoCampoImp(empresas, cf::Razao_Social);
    e.endereco = textoCampoImp(empresas, cf::Endereco);
    e.numero = textoCampoImp(empresas, cf::Numero);
    e.bairro = textoCampoImp(empresas, cf::Bairro);
    e.municipio = textoCampoImp(empresas, cf::Municipio);
    e.cnpj = textoCampoImp(empresas, cf::CGC_MF);
    // A company with a blank CNPJ is identified by its CEI in the same field, which is why the
    // printed label reads "CNPJ/CEI:".
    if (e.cnpj.trimmed().isEmpty())
        e.cnpj = textoCampoImp(empresas, cf::CEI_INSS);
    return e;
}

QString LinhaEndereco(const EmpresaImpressa &empresa, bool comBairro)
{
    // The inner join makes street and number one piece, and the outer one sets the district after
    // it. With the three filled and comBairro on, the result looks like "Rua A, 10 - Centro"; with
    // comBairro off the district goes in as an empty text.
    return comum::JuntarPreenchidos({comum::JuntarPreenchidos({empresa.endereco, empresa.numero}, QStringLiteral(", ")),
                                     comBairro ? empresa.bairro : QString()},
                                    QStringLiteral(" - "));
}

// Sums the whole competence, not just the interval on screen, and returns one entry per code in
// funcionarios, in that order. A listed employee with no rows gets an entry of zeros, so that
// GravarFechamento also replaces his earlier closing.
platform::Result<std::vector<FechamentoFuncionario>> FechamentoDaCompetencia(Table &itens, Table &verbas,
                                                                             const QString &competencia,
                                                                             const QStringList &funcionarios)
{
    // Um cursor próprio sobre o arquivo das linhas, sem filtro nem ligação.
    Table todas(&itens.session());
    todas.setDatabaseName(itens.databaseName());
    todas.setTableName(itens.tableName());
    if (platform::Status s = todas.open(); !s)
        return s.error();
    // Por funcionário e intervalo, na ordem das linhas.
    std::map<QString, std::map<QString, std::vector<LinhaImpressa>>> grupos;
    // A set, because membership is tested for the rows of the whole file; the original list is
    // kept for the order of the result.
    const QSet<QString> lista(funcionarios.begin(), funcionarios.end());
    for (platform::Status s = todas.first(); s && !todas.eof() && !todas.isEmpty(); s = todas.next()) {
        if (textoCampoImp(todas, cf::Competencia_SemAcento) != competencia)
            continue;
        const QString func = textoCampoImp(todas, cf::Codigo_do_funcionario_SemAcento);
        if (!lista.contains(func))
            continue;
        // The interval key joins both days, for example "01-07". Rows of different intervals must
        // stay apart because TotaisFechamento assigns: fed together, the INSS base of 08-14 would
        // replace that of 01-07 instead of being added to it.
        const QString intervalo = textoCampoImp(todas, cf::DiaInic) + QLatin1Char('-') + textoCampoImp(todas, cf::DiaFinl);
        grupos[func][intervalo].push_back(linhaComCadastro(todas, verbas));
    }
    std::vector<FechamentoFuncionario> r;
    for (const QString &func : funcionarios) {
        FechamentoFuncionario total;
        total.funcionario = func;
        // Each interval is totalled by itself and then accumulated. With INSS bases of 500.00 and
        // 600.00 in two intervals, the month gets 1,100.00. For an employee without rows,
        // grupos[func] creates an empty group and the loop does nothing.
        for (const auto &[intervalo, linhas] : grupos[func])
            total += TotaisFechamento(func, linhas);
        r.push_back(total);
    }
    return r;
}

namespace {
Status gravarFechamento(Table &fech, const QString &competencia, const QSet<QString> &funcionarios,
                        const std::vector<FechamentoFuncionario> &totais);
}

// Replaces the closing rows of the employees present in totais for one competence; rows of other
// employees or other competences stay. The codes to remove come from totais itself, so an empty
// vector removes and writes nothing.
Status GravarFechamento(Table &fechamento, const QString &competencia, const std::vector<FechamentoFuncionario> &totais)
{
    QSet<QString> funcionarios;
    for (const auto &t : totais)
        funcionarios.insert(t.funcionario);
    // Um cursor próprio sobre o arquivo inteiro, qualquer que seja o filtro ou a
    // ligação do conjunto do módulo de dados.
    Table fech(&fechamento.session());
    fech.setDatabaseName(fechamento.databaseName());
    fech.setTableName(fechamento.tableName());
    if (Status s = fech.open(); !s)
        return s;
    // The replacement runs in a helper so that its transaction object is gone before the refresh
    // below, which makes the data module's own dataset show the rows written through the separate
    // cursor.
    if (Status s = gravarFechamento(fech, competencia, funcionarios, totais); !s)
        return s;
    return fechamento.isActive() ? fechamento.refresh() : Status();
}

namespace {

Status gravarFechamento(Table &fech, const QString &competencia, const QSet<QString> &funcionarios,
                        const std::vector<FechamentoFuncionario> &totais)
{
    // Removal and rewriting share one transaction, so the old rows of a competence and the new
    // ones change together. The commit is reached only after every append and post has succeeded.
    platform::db::Transaction tx(fech);
    if (!tx.status())
        return tx.status();
    // As linhas anteriores da competência desses funcionários saem todas, onde
    // quer que estejam no arquivo.
    for (Status s = fech.first(); s && !fech.eof() && !fech.isEmpty();) {
        // next() is called only for the rows that are kept. The loop relies on a deletion leaving
        // the cursor on the following row; advancing after it as well would skip one row per
        // deletion.
        if (textoCampoImp(fech, cf::Competencia_SemAcento) == competencia
            && funcionarios.contains(textoCampoImp(fech, cf::Codigo_do_funcionario_SemAcento)))
            s = fech.deleteRecord();
        else
            s = fech.next();
    }
    for (const auto &t : totais) {
        if (Status s = fech.append(); !s)
            return s;
        fech.field(cf::Competencia_SemAcento).setAsString(competencia);
        fech.field(cf::Codigo_do_funcionario_SemAcento).setAsString(t.funcionario);
        fech.field(cf::BC_INSS).setAsCurrency(t.bcInss);
        fech.field(cf::Valor_INSS).setAsCurrency(t.valorInss);
        fech.field(cf::BC_IRRF).setAsCurrency(t.bcIrrf);
        fech.field(cf::Valor_IRRF).setAsCurrency(t.valorIrrf);
        // The two quota fields hold counts, not money, so they are written as plain numbers and
        // not through setAsCurrency.
        fech.field(cf::Qtde_Cota_IR).setValue(t.cotaIr);
        fech.field(cf::Valor_Salario_Familia).setAsCurrency(t.valorSalarioFamilia);
        fech.field(cf::Qtde_Cota_Sal_Fam).setValue(t.cotaSalarioFamilia);
        fech.field(cf::BC_FGTS).setAsCurrency(t.bcFgts);
        fech.field(cf::Valor_FGTS).setAsCurrency(t.valorFgts);
        fech.field(cf::BC_RAIS).setAsCurrency(t.bcRais);
        fech.field(cf::Salario_Maternidade).setAsCurrency(t.salarioMaternidade);
        if (Status s = fech.post(); !s)
            return s;
    }
    return tx.commit();
}

} // namespace

// --- folha de pagamento ---------------------------------------------------------------

namespace {

/// A linha de base que vai antes da linha de uma rotina (nada quando não vai).
std::optional<LinhaFolhaSemanal> linhaDeBase(const LinhaImpressa &l)
{
    // Routines 84, 11 and 14 get a base row even when the base is zero, while routine 12 gets one
    // only for a base above zero. Other routines return nothing, and the caller then writes just
    // the verba row.
    QString descricao;
    if (l.rotina == QStringLiteral("84"))
        descricao = QStringLiteral("B.C. INSS s/ 13º Salário");
    else if (l.rotina == QStringLiteral("11"))
        descricao = QStringLiteral("B.C. I.N.S.S.");
    else if (l.rotina == QStringLiteral("14"))
        descricao = QStringLiteral("B.C. F.G.T.S.");
    else if (l.rotina == QStringLiteral("12") && moedaDe(l.item.base) > Moeda())
        descricao = QStringLiteral("B.C. I.R.R.F.");
    else
        return std::nullopt;
    LinhaFolhaSemanal b;
    // "0000" stands in the code column of a base row. It has to stay within four characters,
    // because DocumentoFolhaSemanal takes a longer codigo1 as a full-width text row. The employee
    // code is left for the caller to fill.
    b.codigo1 = QStringLiteral("0000");
    b.descricao1 = descricao;
    b.valor1 = moedaDe(l.item.base).toDouble();
    return b;
}

} // namespace

// Lays each employee out as three header rows followed by his verbas in two side-by-side columns.
// Employees without rows are left out and not counted. listados may be null when the caller does
// not need the count.
std::vector<LinhaFolhaSemanal> PreparaFolha(const std::vector<FuncionarioImpresso> &funcionarios, int *listados)
{
    std::vector<LinhaFolhaSemanal> r;
    int n = 0;
    const QString igual(122, QLatin1Char('='));
    for (const FuncionarioImpresso &f : funcionarios) {
        if (f.linhas.empty())
            continue;
        ++n;
        const auto linhaDeTexto = [&f](const QString &texto) {
            LinhaFolhaSemanal l;
            l.funcionario = f.codigo;
            l.codigo1 = texto;
            return l;
        };
        r.push_back(linhaDeTexto(igual));
        // The name is padded to 30 characters so that what follows lines up from one employee to
        // the next. leftJustified does not cut, so a longer name pushes the admission date and the
        // cargo to the right.
        r.push_back(linhaDeTexto(QStringLiteral(" Nº Reg.: ") + f.codigo + QStringLiteral("  ")
                                 + f.nome.leftJustified(30, QLatin1Char(' ')) + QStringLiteral("     Admissão: ")
                                 + (f.admissao.isValid() ? f.admissao.toString(QStringLiteral("dd/MM/yyyy")) : QString())
                                 + QStringLiteral("         Cargo: ") + f.cargo));
        r.push_back(linhaDeTexto(igual));
        const int total = static_cast<int>(f.linhas.size());
        // The right column gets one verba less than half, and the left one the rest: 10 verbas
        // split into 6 and 4, 7 into 5 and 2. With up to 3 verbas the right column is empty, and
        // max() keeps a single verba from giving -1. Base rows are not part of this count.
        const int segunda = std::max(0, total / 2 - 1);
        const int primeira = total - segunda;
        // Taken after the three header rows, so that the right column starts beside the first
        // verba or base row and does not write over the header.
        const size_t inicio = r.size();
        for (int i = 0; i < primeira; ++i) {
            const LinhaImpressa &l = f.linhas[static_cast<size_t>(i)];
            // The base comes immediately before its verba, so a verba with a base takes two rows
            // of the column.
            if (auto b = linhaDeBase(l)) {
                b->funcionario = f.codigo;
                r.push_back(*b);
            }
            LinhaFolhaSemanal x;
            x.funcionario = f.codigo;
            x.codigo1 = l.item.verba;
            x.descricao1 = l.item.descricao;
            x.referencia1 = l.item.referencia;
            // A null value becomes zero here. It is the rows where valor1 is not set at all, such
            // as the header ones, that print with a blank value.
            x.valor1 = moedaDe(l.item.valor).toDouble();
            r.push_back(x);
        }
        // A segunda coluna volta à primeira linha de verba do funcionário.
        size_t destino = inicio;
        // Hands out the next row for the right column, reusing those of the left one and appending
        // a new row when they run out, which can happen when base rows fall on the right side.
        // Appending may reallocate r, so the returned reference must not be used after another
        // call.
        const auto proxima = [&]() -> LinhaFolhaSemanal & {
            if (destino >= r.size()) {
                LinhaFolhaSemanal nova;
                nova.funcionario = f.codigo;
                r.push_back(nova);
            }
            return r[destino++];
        };
        for (int i = primeira; i < total; ++i) {
            const LinhaImpressa &l = f.linhas[static_cast<size_t>(i)];
            // The base is moved from the first-column fields of linhaDeBase to the second-column
            // ones. It takes its own row, and the verba then asks for another; the reference d of
            // this block ends before that second call.
            if (auto b = linhaDeBase(l)) {
                LinhaFolhaSemanal &d = proxima();
                d.codigo2 = b->codigo1;
                d.descricao2 = b->descricao1;
                d.valor2 = b->valor1;
            }
            LinhaFolhaSemanal &d = proxima();
            d.codigo2 = l.item.verba;
            d.descricao2 = l.item.descricao;
            d.referencia2 = l.item.referencia;
            d.valor2 = moedaDe(l.item.valor).toDouble();
        }
    }
    // Counts employees, not rows, and feeds the figure in the report's summary.
    if (listados)
        *listados = n;
    return r;
}

QString TituloFolhaSemanal(const QString &competencia, const QString &diaInicial, const QString &diaFinal)
{
    return QStringLiteral("FOLHA DE PAGAMENTO SEMANAL/QUINZENAL - COMPETÊNCIA: ") + competencia
           + QStringLiteral(" - DIAS: DE ") + diaInicial + QStringLiteral(" A ") + diaFinal;
}

namespace {

/// O cabeçalho de página dos relatórios da folha: empresa, endereço, título,
/// CNPJ/CEI, cidade e a página.
void cabecalhoEmpresa(Report &rel, const EmpresaImpressa &empresa, const QString &titulo, const QString &endereco,
                      const QString &rotuloCnpj = QStringLiteral("CNPJ/CEI:"), const QString &periodo = {})
{
    Band &h = rel.pageHeader();
    // Rows are 12 points high, and the optional period adds one. The closing rule falls at y + 8,
    // that is, at 56 of 62 points without the period and at 68 of 74 with it, so both heights must
    // follow any change in the rows.
    h.height = periodo.isEmpty() ? 62 : 74;
    const double w = rel.page.bodyPoints().width();
    QFont negrito = platform::report::defaultFont();
    negrito.setBold(true);
    h.addLabel({0, 0, 80, 12}, QStringLiteral("Empresa ......:"));
    h.addLabel({82, 0, w - 170, 12}, empresa.razaoSocial).font = negrito;
    h.addSystem({w - 90, 0, 90, 12}, platform::report::SystemField::PageNumber, QStringLiteral("Página: "),
                Align::Right);
    h.addLabel({0, 12, 80, 12}, QStringLiteral("Endereço ......:"));
    h.addLabel({82, 12, w - 82, 12}, endereco);
    h.addLabel({0, 24, 80, 12}, QStringLiteral("Relatório .....:"));
    h.addLabel({82, 24, w - 82, 12}, titulo).font = negrito;
    h.addLabel({0, 36, 80, 12}, rotuloCnpj);
    h.addLabel({82, 36, 150, 12}, empresa.cnpj);
    h.addLabel({240, 36, 40, 12}, QStringLiteral("Cidade:"));
    h.addLabel({282, 36, w - 282, 12}, empresa.municipio);
    double y = 48;
    if (!periodo.isEmpty()) {
        h.addLabel({0, y, 80, 12}, QStringLiteral("Período:"));
        h.addLabel({82, y, 200, 12}, periodo);
        y += 12;
    }
    h.addLine({0, y + 8, w, 0});
}

} // namespace

// Turns the rows of PreparaFolha into a landscape report. The data source and the callback that
// refers to it are local, so the report has to run before this function returns.
platform::report::Document DocumentoFolhaSemanal(const EmpresaImpressa &empresa, const QString &titulo,
                                                 const std::vector<LinhaFolhaSemanal> &linhas, int listados)
{
    MemoryDataSource dados({QStringLiteral("texto"), QStringLiteral("c1"), QStringLiteral("d1"), QStringLiteral("r1"),
                            QStringLiteral("v1"), QStringLiteral("c2"), QStringLiteral("d2"), QStringLiteral("r2"),
                            QStringLiteral("v2")});
    for (const LinhaFolhaSemanal &l : linhas) {
        // As linhas de cabeçalho do funcionário ocupam a largura toda.
        const bool texto = l.codigo1.size() > 4;
        // Text rows move codigo1 to the "texto" column and leave "c1" blank, so the full-width
        // field and the narrow code field do not print over each other.
        dados.append({texto ? l.codigo1 : QString(), texto ? QString() : l.codigo1, l.descricao1, l.referencia1,
                      valorTexto(l.valor1), l.codigo2, l.descricao2, l.referencia2, valorTexto(l.valor2)});
    }
    Report rel;
    rel.page.orientation = platform::report::Orientation::Landscape;
    rel.title = titulo;
    rel.data = &dados;
    cabecalhoEmpresa(rel, empresa, titulo, LinhaEndereco(empresa));
    const double w = rel.page.bodyPoints().width();
    Band &d = rel.detail();
    d.height = 11;
    QFont fixa(QStringLiteral("Courier New"), 7);
    d.addField({0, 0, w, 11}, QStringLiteral("texto")).font = fixa;
    const double meia = w / 2;
    // Both halves share one layout, shifted by half the body width, and the digit appended to the
    // name picks the fields of that side. The value field ends at meia - 10, which leaves 10
    // points between the columns.
    for (int c = 0; c < 2; ++c) {
        const double x = c * meia;
        const QString n = QString::number(c + 1);
        d.addField({x, 0, 30, 11}, QStringLiteral("c") + n);
        d.addField({x + 32, 0, 180, 11}, QStringLiteral("d") + n);
        d.addField({x + 214, 0, 50, 11}, QStringLiteral("r") + n, {}, Align::Center);
        d.addField({x + 266, 0, meia - 276, 11}, QStringLiteral("v") + n, {}, Align::Right);
    }
    d.beforePrint = [&dados](platform::report::PrintContext &ctx) {
        // A row prints when it has a text, a code or a description on either side. References and
        // values are not tested, so a row holding just those is suppressed.
        const auto cheio = [&dados](const char *f) { return !dados.value(QString::fromLatin1(f)).toString().isEmpty(); };
        ctx.print = cheio("texto") || cheio("c1") || cheio("d1") || cheio("c2") || cheio("d2");
    };
    Band &s = rel.summary();
    s.height = 20;
    s.addLine({0, 2, w, 0});
    s.addLabel({0, 6, w, 12}, QStringLiteral("Qtde. de funcionários listados: ") + QString::number(listados));
    return rel.run();
}

// --- holerites ---------------------------------------------------------------------------

namespace {

// Gives the column name of a receipt slot: slot 10 is "c10". PreparaHollerith fills the slots by
// number and both receipt documents read the same numbers: 1 to 9 for the heading, 10 to 84 for
// the verbas, 100 to 104 for messages and totals, 110 to 114 for the base salary and the bases.
QString campoHol(int n) { return QStringLiteral("c") + QString::number(n); }

// These codes carry the totals of the payslip. They are kept out of the verba lines and go to
// slots 101, 102 and 104 of the last receipt.
bool ehTotal(const QString &verba)
{
    return verba == QStringLiteral("9997") || verba == QStringLiteral("9998") || verba == QStringLiteral("9999");
}

// Routine 14 is left out of the verba lines as well, since its base and value have their own
// slots, 112 and 113, at the foot of the receipt.
bool imprimivel(const LinhaImpressa &l) { return !ehTotal(l.item.verba) && l.rotina != QStringLiteral("14"); }

} // namespace

// Produces one or more receipts per employee, with up to 15 verbas on each; the totals go on the
// last one. Employees without rows get no receipt.
std::vector<Holerite> PreparaHollerith(const std::vector<FuncionarioImpresso> &funcionarios,
                                       const EmpresaImpressa &empresa, const QString &competencia,
                                       const QString &diaInicial, const QString &diaFinal, const OpcoesHolerite &opcoes)
{
    std::vector<Holerite> r;
    for (const FuncionarioImpresso &f : funcionarios) {
        if (f.linhas.empty())
            continue;
        // Builds a fresh receipt with the heading filled in, and is called again for each
        // continuation so that every page identifies the employee.
        const auto cabecalho = [&]() {
            Holerite h;
            auto &c = h.campo;
            c[1] = empresa.cnpj;
            c[2] = empresa.razaoSocial;
            c[3] = LinhaEndereco(empresa, true);
            // The competence must stay at the start of this slot: DocumentoHoleritesTexto recovers
            // it from the first five characters.
            c[4] = competencia + QStringLiteral(" DIAS: DE ") + diaInicial + QStringLiteral(" A ") + diaFinal;
            c[5] = f.codigo;
            c[6] = f.nome;
            c[7] = (opcoes.preImpresso ? QStringLiteral("CBO:") : QString()) + f.novoCbo;
            c[8] = (opcoes.preImpresso ? QStringLiteral("CTPS: ") : QString()) + f.carteira + QLatin1Char('/')
                   + f.serieCtps + QLatin1Char('-') + f.ufCtps;
            c[9] = f.cargo + QStringLiteral(" C.C.: ") + f.centroCusto;
            c[110] = platform::text::BrFormat::format(f.salarioBase, u"0.00");
            // Compares the month of birth with the first two characters of the competence: someone
            // born in March matches "03/24". An invalid birth date gives no greeting.
            if (f.nascimento.isValid() && f.nascimento.toString(QStringLiteral("MM")) == competencia.left(2)) {
                c[100] = QStringLiteral("Parabéns pelo transcurso de seu");
                c[103] = QStringLiteral("A N I V E R S A R I O");
            }
            // An option message takes an empty slot, or replaces the greeting when
            // preferirMensagem is set. Slots 100 and 103 are decided separately, each by its own
            // message.
            if (!opcoes.mensagem1.isEmpty() && (c[100].isEmpty() || opcoes.preferirMensagem))
                c[100] = opcoes.mensagem1;
            if (!opcoes.mensagem2.isEmpty() && (c[103].isEmpty() || opcoes.preferirMensagem))
                c[103] = opcoes.mensagem2;
            return h;
        };
        // Quantas linhas ainda vão para um recibo: o recibo continua enquanto houver.
        size_t restantes = 0;
        // Counts printable rows rather than all of them, so totals or routine 14 rows left at the
        // end do not open an extra receipt.
        for (const LinhaImpressa &l : f.linhas)
            restantes += imprimivel(l) ? 1 : 0;
        size_t i = 0;
        // Each pass makes one receipt, and i carries on from where the last one stopped. With 20
        // printable rows the first receipt takes 15 and the second 5; with exactly 15 there is a
        // single receipt. An employee with no printable row still gets one, with his totals.
        for (;;) {
            Holerite h = cabecalho();
            int k = 0;
            while (i < f.linhas.size() && k < 15) {
                const LinhaImpressa &l = f.linhas[i++];
                // A skipped row advances i but not k, so it leaves no gap among the 15 lines.
                if (!imprimivel(l))
                    continue;
                auto &c = h.campo;
                // Five slots per line: the first line uses 10 to 14 and the fifteenth, with k =
                // 14, uses 80 to 84. The document functions repeat this formula, so it must change
                // in the three places together.
                const int b = 10 + 5 * k;
                c[static_cast<size_t>(b)] = l.item.verba;
                c[static_cast<size_t>(b + 1)] = l.item.descricao;
                c[static_cast<size_t>(b + 2)] = l.item.referencia;
                // The value goes in the earnings slot for "P" and in the deductions slot for any
                // other mark; the other of the two stays empty.
                c[static_cast<size_t>(l.item.provDesc == QStringLiteral("P") ? b + 3 : b + 4)] = valorTexto(l.item.valor);
                ++k;
                --restantes;
            }
            if (restantes > 0) {
                auto &c = h.campo;
                // The notice replaces whatever message slot 100 had. The base salary and the
                // second message, already set by the heading, are cleared too, so the foot of an
                // unfinished receipt shows nothing but the notice.
                c[100] = QStringLiteral("*** Continua no próximo recibo ***");
                for (int n : {101, 102, 103, 104, 110, 111, 112, 113, 114})
                    c[static_cast<size_t>(n)].clear();
                r.push_back(std::move(h));
                continue;
            }
            // Os totais do último recibo, de todas as linhas do funcionário.
            auto &c = h.campo;
            for (const LinhaImpressa &l : f.linhas) {
                if (l.item.verba == QStringLiteral("9997"))
                    c[101] = valorTexto(l.item.valor);
                else if (l.item.verba == QStringLiteral("9998"))
                    c[102] = valorTexto(l.item.valor);
                else if (l.item.verba == QStringLiteral("9999"))
                    c[104] = valorTexto(l.item.valor);
                // The routine 12 base is shown only when tax was actually withheld, whereas the
                // bases of routines 11 and 14 are shown regardless of the value. These tests stand
                // apart from the total codes above, which look at the verba and not at the
                // routine.
                if (l.rotina == QStringLiteral("11"))
                    c[111] = valorTexto(l.item.base);
                else if (l.rotina == QStringLiteral("12") && moedaDe(l.item.valor) > Moeda())
                    c[114] = valorTexto(l.item.base);
                else if (l.rotina == QStringLiteral("14")) {
                    c[112] = valorTexto(l.item.base);
                    c[113] = valorTexto(l.item.valor);
                }
            }
            r.push_back(std::move(h));
            break;
        }
    }
    return r;
}

// Draws one detail band per receipt. On pre-printed forms the frame, the headings and the captions
// of the totals are omitted, and the values keep the same positions.
platform::report::Document DocumentoHolerites(const std::vector<Holerite> &holerites, const OpcoesHolerite &opcoes)
{
    QStringList nomes;
    // The names are matched to campo by position, so the count must cover slot 114, the highest in
    // use, and the order must follow the array.
    for (int n = 0; n < 115; ++n)
        nomes << campoHol(n);
    MemoryDataSource dados(nomes);
    for (const Holerite &h : holerites)
        dados.append(std::vector<QVariant>(h.campo.begin(), h.campo.end()));
    Report rel;
    rel.title = QStringLiteral("Recibo de Pagamento");
    rel.data = &dados;
    const double w = rel.page.bodyPoints().width();
    Band &d = rel.detail();
    // The frame is 372 points high, which leaves 8 points between one receipt and the next.
    d.height = 380;
    const bool comRotulos = !opcoes.preImpresso;
    // The company block is drawn whenever the captions are; on a pre-printed form it depends on
    // dadosEmpresa.
    const bool empresa = comRotulos || opcoes.dadosEmpresa;
    QFont negrito = platform::report::defaultFont();
    negrito.setBold(true);
    if (comRotulos) {
        d.addBox({0, 0, w, 372});
        d.addLabel({w - 260, 4, 255, 12}, QStringLiteral("RECIBO DE PAGAMENTO DE SALÁRIOS"), Align::Right).font = negrito;
    }
    if (empresa) {
        d.addLabel({4, 4, 60, 12}, QStringLiteral("CNPJ/CEI:"));
        d.addField({66, 4, 150, 12}, campoHol(1));
        d.addLabel({4, 16, 60, 12}, QStringLiteral("Empresa:"));
        d.addField({66, 16, 300, 12}, campoHol(2));
        d.addLabel({4, 28, 60, 12}, QStringLiteral("Endereço:"));
        d.addField({66, 28, 360, 12}, campoHol(3));
    }
    d.addLabel({w - 200, 28, 40, 12}, QStringLiteral("Período:"));
    d.addField({w - 158, 28, 154, 12}, campoHol(4));
    d.addField({4, 46, 30, 12}, campoHol(5));
    d.addField({36, 46, 180, 12}, campoHol(6));
    d.addField({218, 46, 110, 12}, campoHol(8));
    d.addField({330, 46, 60, 12}, campoHol(7));
    d.addField({392, 46, w - 396, 12}, campoHol(9));
    if (comRotulos) {
        const double y = 62;
        d.addLine({0, y, w, 0});
        d.addLabel({4, y + 2, 30, 12}, QStringLiteral("Cód."));
        d.addLabel({36, y + 2, 180, 12}, QStringLiteral("Descrição"));
        d.addLabel({250, y + 2, 60, 12}, QStringLiteral("Referência"), Align::Center);
        d.addLabel({330, y + 2, 80, 12}, QStringLiteral("Vencimentos"), Align::Right);
        d.addLabel({420, y + 2, w - 424, 12}, QStringLiteral("Descontos"), Align::Right);
        d.addLine({0, y + 15, w, 0});
    }
    for (int k = 0; k < 15; ++k) {
        // The first line is at 80, below the headings, and the fifteenth at 80 + 12 * 14 = 248. It
        // ends at 260, just before the totals block, which starts at 264; more lines or a taller
        // row would run into it.
        const double y = 80 + 12 * k;
        const int b = 10 + 5 * k;
        d.addField({4, y, 30, 12}, campoHol(b));
        d.addField({36, y, 210, 12}, campoHol(b + 1));
        d.addField({250, y, 60, 12}, campoHol(b + 2), {}, Align::Center);
        d.addField({330, y, 80, 12}, campoHol(b + 3), {}, Align::Right);
        d.addField({420, y, w - 424, 12}, campoHol(b + 4), {}, Align::Right);
    }
    const double y = 264;
    if (comRotulos) {
        d.addLine({0, y - 2, w, 0});
        d.addLabel({330, y, 80, 12}, QStringLiteral("Total Vencimentos"), Align::Right);
        d.addLabel({420, y, w - 424, 12}, QStringLiteral("Total Descontos"), Align::Right);
        d.addLabel({330, y + 28, 80, 12}, QStringLiteral("Líquido"), Align::Right);
    }
    d.addField({4, y + 14, 250, 12}, campoHol(100));
    d.addField({330, y + 14, 80, 12}, campoHol(101), {}, Align::Right);
    d.addField({420, y + 14, w - 424, 12}, campoHol(102), {}, Align::Right);
    d.addField({4, y + 26, 250, 12}, campoHol(103));
    d.addField({420, y + 28, w - 424, 12}, campoHol(104), {}, Align::Right).font = negrito;
    // The captions must keep the order of slots 110 to 114, because the same index n picks both
    // the caption and the field beneath it.
    const char16_t *rotulos[] = {u"Salário Base", u"Base INSS", u"Base FGTS", u"FGTS do Mês", u"Base IRRF"};
    for (int n = 0; n < 5; ++n) {
        const double x = 4 + n * (w - 8) / 5;
        if (comRotulos)
            d.addLabel({x, y + 48, (w - 8) / 5, 12}, QString::fromUtf16(rotulos[n]));
        d.addField({x, y + 60, (w - 8) / 5 - 6, 12}, campoHol(110 + n), {}, Align::Right);
    }
    return rel.run();
}

platform::textprint::TextDocument DocumentoHoleritesTexto(const std::vector<Holerite> &holerites,
                                                          const OpcoesHolerite &opcoes)
{
    using platform::textprint::TextAlign;
    platform::textprint::PageFormat formato;
    formato.lines = 33;
    platform::textprint::TextDocument doc(formato);
    doc.setTitle(QStringLiteral("Recibo de Pagamento"));
    bool primeira = true;
    for (const Holerite &h : holerites) {
        // The page break comes before each receipt except the first, so the document neither opens
        // nor ends with a break of its own.
        if (!primeira)
            doc.newPage();
        primeira = false;
        const auto &c = h.campo;
        // Empty slots are skipped, so the caller can pass them without testing. A text that does
        // not fit is logged and the rest of the receipt is still printed.
        const auto p = [&doc](int linha, int coluna, const QString &texto, TextAlign a = TextAlign::Left,
                              platform::textprint::TextStyle estilo = {}) {
            if (!texto.isEmpty())
                platform::logFailure(doc.print(linha, coluna, texto, a, estilo), u"Folha semanal: texto fora da página");
        };
        // Here the title depends on dadosEmpresa together with the company data, unlike the
        // graphic receipt, where it depends on preImpresso.
        if (opcoes.dadosEmpresa) {
            p(2, 1, QStringLiteral("CNPJ/CEI: ") + c[1]);
            p(2, 68, QStringLiteral("RECIBO DE PAGAMENTO DE SALÁRIOS"), TextAlign::Right);
            p(3, 1, QStringLiteral("Empresa: ") + c[2]);
            p(4, 1, QStringLiteral("Endereço: ") + c[3]);
        }
        // Cuts the competence out of the slot: "03/24 DIAS: DE 01 A 07" yields "03/24". The days
        // of the interval therefore do not appear in this form.
        p(4, 58, QStringLiteral("Período: ") + shell::CompPorExtenso(c[4].left(5)), TextAlign::Center);
        // A linha do empregado no formulário do recibo: o nome em 12 cpi, os demais em
        // 17, cada campo depois do anterior com um branco (a carteira completa,
        // "CTPS: 7654321/00034-SP", passa da coluna do CBO, e o CBO da do cargo).
        const platform::textprint::TextStyle c12{platform::textprint::Pitch::Cpi12};
        const platform::textprint::TextStyle c17{platform::textprint::Pitch::Cpi17};
        p(6, 1, c[5], TextAlign::Left, c17);
        p(6, 5, c[6], TextAlign::Left, c12);
        p(6, 35, c[8], TextAlign::Left, c17);
        // Kept in a variable because the cargo is placed in turn from where the CBO really
        // started, not from its usual column.
        const int colunaCbo = doc.columnAfter(35, c[8], c17, 48);
        p(6, colunaCbo, c[7], TextAlign::Left, c17);
        p(6, doc.columnAfter(colunaCbo, c[7], c17, 57), c[9], TextAlign::Left, c17);
        for (int k = 0; k < 15; ++k) {
            const size_t b = static_cast<size_t>(10 + 5 * k);
            const int linha = 10 + k;
            p(linha, 1, c[b]);
            p(linha, 5, c[b + 1]);
            p(linha, 39, c[b + 2], TextAlign::Center);
            p(linha, 55, c[b + 3], TextAlign::Right);
            p(linha, 68, c[b + 4], TextAlign::Right);
        }
        p(26, 21, c[100], TextAlign::Center);
        p(26, 55, c[101], TextAlign::Right);
        p(26, 68, c[102], TextAlign::Right);
        p(27, 21, c[103], TextAlign::Center);
        p(28, 68, c[104], TextAlign::Right);
        // The foot takes slots 110 to 114 in the same order as the graphic receipt, without
        // captions.
        p(30, 10, c[110], TextAlign::Right);
        p(30, 21, c[111], TextAlign::Right);
        p(30, 35, c[112], TextAlign::Right);
        p(30, 46, c[113], TextAlign::Right);
        p(30, 63, c[114], TextAlign::Right);
    }
    return doc;
}

} // namespace folha::movimento
