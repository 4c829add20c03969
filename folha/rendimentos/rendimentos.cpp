/*
 * Computes the yearly income statements of a company from its payroll tables and stores them in
 * CRPIRRF.DB. RecalcularEmpresa runs the whole path: LerDadosRendimentos gathers employees,
 * partners and self-employed people, RecalcularComprovantes turns them into statements without
 * touching the database, and GravarComprovantes replaces the company's stored rows.
 * LerComprovantes reads those rows back through the same field tables that the writing uses. Rows
 * are assigned to a year by their "MM/AA" competence, and partners and self-employed people are
 * merged by punctuated CPF. An empty amount is kept apart from zero throughout and is stored as
 * null.
 */
#include "folha/rendimentos/rendimentos.h"

#include "common/tabelas/camposfolha.h"
#include "common/tabelas/nomearquivo.h"
#include "platform/db/query.h"
#include "platform/db/session.h"
#include "platform/db/table.h"
#include "platform/db/tablefile.h"
#include "platform/db/transaction.h"
#include "platform/text/brformat.h"

#include <QDir>

#include <algorithm>

#include <map>
#include <set>

namespace folha::rendimentos {

namespace cf = folha::campos;
using platform::Status;

QString NaturezaAssalariado() { return QStringLiteral("Rendimento do trabalho assalariado"); }
QString NaturezaAutonomo() { return QStringLiteral("Prestação de serviços como autonômo"); }

// Accepts exactly four digits from 1950 to 2050, both ends included. Text is not trimmed, so
// "2003" gives 2003 while " 2003" fails on its length and "2051" on the range.
std::optional<int> AnoCalendario(const QString &texto)
{
    if (texto.size() != 4)
        return std::nullopt;
    for (QChar c : texto)
        if (!c.isDigit())
            return std::nullopt;
    const int ano = texto.toInt();
    if (ano < 1950 || ano > 2050)
        return std::nullopt;
    return ano;
}

namespace {

// O dia 15 da competência "MM/AA", com o século da regra das competências.
QDate dia15(const QString &competencia)
{
    const QString c = competencia.trimmed();
    // The length is tested first, so at(2) is never reached on a shorter text.
    if (c.size() != 5 || c.at(2) != QLatin1Char('/'))
        return {};
    bool okMes = false, okAno = false;
    const int mes = c.left(2).toInt(&okMes);
    const int aa = c.mid(3, 2).toInt(&okAno);
    if (!okMes || !okAno || mes < 1 || mes > 12)
        return {};
    // Two-digit years from 50 up belong to the 1900s and the others to the 2000s: "03/50" gives 15
    // March 1950 and "03/49" gives 15 March 2049. Callers use only the month and year; an invalid
    // QDate means the competence could not be read.
    return QDate(aa >= 50 ? 1900 + aa : 2000 + aa, mes, 15);
}

// An empty field counts as zero, and the result is always filled: adding zero to an empty field
// leaves an explicit zero, which the caller has to clear where it is not wanted.
void somar(std::optional<Moeda> &campo, Moeda valor) { campo = campo.value_or(Moeda()) + valor; }

// O campo só fica preenchido quando a soma passa de zero.
std::optional<Moeda> seMaiorQueZero(Moeda soma) { return soma > Moeda() ? std::optional<Moeda>(soma) : std::nullopt; }

// The date falls in the year after the calendar year: for 2024 it is "02/01/2025".
QString dataResponsavel(int ano) { return QStringLiteral("02/01/") + QString::number(ano + 1); }

QString valorCentavos(Moeda v) { return platform::text::BrFormat::format(v, u"0.00"); }

} // namespace

// A competence that cannot be read belongs to no year, so its row is left out of the sums instead
// of stopping the calculation.
bool CompetenciaDoAno(const QString &competencia, int ano)
{
    const QDate d = dia15(competencia);
    return d.isValid() && d.year() == ano;
}

// True when the employment overlaps the year by at least one day. For 2004, an admission on
// 31/12/2004 or a dismissal on 01/01/2004 still counts, and a dismissal on 31/12/2003 does not. A
// missing dismissal date means still employed; a missing admission date excludes the person.
bool FuncionarioParticipa(const QDate &admissao, const QDate &demissao, int ano)
{
    if (!admissao.isValid() || admissao > QDate(ano, 12, 31))
        return false;
    return !demissao.isValid() || demissao >= QDate(ano, 1, 1);
}

// Drops everything but digits before punctuating, so "12345678901" and "123.456.789-01" give the
// same text. RecalcularComprovantes relies on this when it matches people by CPF. Without exactly
// 11 digits the input comes back only trimmed.
QString PontuarCPF(const QString &cpf)
{
    QString d;
    for (QChar c : cpf)
        if (c.isDigit())
            d += c;
    if (d.size() != 11)
        return cpf.trimmed();
    return d.left(3) + QLatin1Char('.') + d.mid(3, 3) + QLatin1Char('.') + d.mid(6, 3) + QLatin1Char('-') + d.mid(9, 2);
}

// Unlike PontuarCPF, this does not strip punctuation: it counts characters, so "12345678000190"
// becomes "12.345.678/0001-90", while an already punctuated text is not 14 long and returns
// unchanged.
QString PontuarCNPJ(const QString &cnpj)
{
    const QString d = cnpj.trimmed();
    if (d.size() != 14)
        return d;
    return d.left(2) + QLatin1Char('.') + d.mid(2, 3) + QLatin1Char('.') + d.mid(5, 3) + QLatin1Char('/') + d.mid(8, 4)
           + QLatin1Char('-') + d.mid(12, 2);
}

QString MarcaComprovanteComErro() { return QStringLiteral("Este comprovante contém erro"); }

QString MensagemComprovanteComErro() { return QStringLiteral("Comprovante com erro"); }

// Fills one employee's statement from rows already in memory, keeping only those whose competence
// falls in the year. The caller decides whether the employee takes part in that year. Sums at or
// below zero leave their field empty. The first three information lines have fixed uses here:
// pension beneficiary, error mark and gross thirteenth salary.
Comprovante CalculoComprovanteFunc(const FuncionarioRendimentos &f, int ano, const QString &responsavel)
{
    Comprovante c;
    c.codgFunc = f.codigo;
    c.nome = f.nome;
    c.cpf = PontuarCPF(f.cpf);
    c.endereco = f.endereco;
    c.bairro = f.bairro;
    c.cep = f.cep;
    c.cidade = f.cidade;
    c.uf = f.uf;
    c.ano = QString::number(ano);
    c.natureza = NaturezaAssalariado();
    c.responsavel = responsavel;
    c.data = dataResponsavel(ano);

    Moeda pensao, liquido13, total, inss, irrf, salFam, bruto13;
    // Only routines 22 and 23 count as pension, and the item's valor is summed; the loop after it
    // takes routine 12 and sums base instead.
    for (const ItemRendimentos &i : f.itensPensao)
        if (CompetenciaDoAno(i.competencia, ano) && (i.rotina == QLatin1String("22") || i.rotina == QLatin1String("23")))
            pensao += i.valor;
    for (const ItemRendimentos &i : f.segundaParcela)
        if (CompetenciaDoAno(i.competencia, ano) && i.rotina == QLatin1String("12"))
            liquido13 += i.base;
    for (const FechRendimentos &l : f.fech) {
        if (!CompetenciaDoAno(l.competencia, ano))
            continue;
        total += l.bcRais;
        inss += l.valorInss;
        irrf += l.valorIrrf;
        salFam += l.salarioFamilia;
        // The gross thirteenth salary joins both instalments of each closing row, so instalments
        // of 800 and 700 in different months of the year still give 1500.
        bruto13 += l.primeiraParcela13 + l.segundaParcela13;
    }
    // Uma linha do ano com competência que não forma data: o comprovante fica marcado
    // e é gravado com o que somou; os outros funcionários seguem.
    const auto malformada = [](const QString &competencia) {
        // A blank competence is not an error, only one with text that forms no date, such as
        // "13/04", whose month is out of range.
        return !competencia.trimmed().isEmpty() && !dia15(competencia).isValid();
    };
    // All rows are examined, whatever their year, because an unreadable competence has no year to
    // filter by. Such a row was already left out of the sums above.
    bool comErro = std::any_of(f.fech.begin(), f.fech.end(),
                               [&](const FechRendimentos &l) { return malformada(l.competencia); });
    for (const auto *itens : {&f.itensPensao, &f.segundaParcela})
        comErro = comErro || std::any_of(itens->begin(), itens->end(),
                                         [&](const ItemRendimentos &i) { return malformada(i.competencia); });
    if (comErro)
        c.info2 = MarcaComprovanteComErro();
    c.pensao = seMaiorQueZero(pensao);
    // The beneficiary line depends on the filled field and not on the rows, so it appears only
    // beside a pension amount.
    if (c.pensao)
        c.info1 = QStringLiteral("Beneficiário(a) da pensão: ") + f.pensionista;
    c.decimoTerceiroLiquido = seMaiorQueZero(liquido13);
    c.totalRendimentos = seMaiorQueZero(total);
    c.previdenciaOficial = seMaiorQueZero(inss);
    c.irrf = seMaiorQueZero(irrf);
    c.salarioFamilia = seMaiorQueZero(salFam);
    c.decimoTerceiroBruto = seMaiorQueZero(bruto13);
    if (c.decimoTerceiroBruto)
        c.info3 = QStringLiteral("13o. Salário - Valor Bruto: R$ ") + valorCentavos(bruto13);
    return c;
}

namespace {

// R$ 100,00 por mês de agosto a dezembro de 2004 em que a pessoa teve pagamento.
Moeda reducao2004(const std::set<int> &meses)
{
    Moeda r;
    for (int mes : meses)
        if (mes >= 8 && mes <= 12)
            r += Moeda::fromDouble(100);
    return r;
}

// Assigns the reduction instead of adding it, so calling this again with a larger set of months
// replaces the earlier amount and does not count a month twice. In years other than 2004 the
// statement is left alone.
void aplicarReducao(Comprovante &c, const std::set<int> &meses, int ano)
{
    if (ano != 2004)
        return;
    const Moeda r = reducao2004(meses);
    if (r > Moeda()) {
        c.outros = r;
        c.especOutrosIsentos = QStringLiteral("Redução concedida pela Lei 10996/04");
    }
}

// Competences outside the year, or unreadable ones, are dropped, so dia15 is valid by the time its
// month is taken.
std::set<int> mesesNoAno(const std::vector<QString> &competencias, int ano)
{
    std::set<int> r;
    for (const QString &c : competencias)
        if (CompetenciaDoAno(c, ano))
            r.insert(dia15(c).month());
    return r;
}

} // namespace

// Employees come first, one statement each. Partners and then self-employed people are merged in
// by CPF, adding to an existing statement or opening a new one. The result keeps that order. The
// year is not checked here, so callers pass one already validated.
std::vector<Comprovante> RecalcularComprovantes(const std::vector<FuncionarioRendimentos> &funcionarios,
                                                const std::vector<PagamentoPessoa> &socios,
                                                const std::vector<PagamentoPessoa> &autonomos, int ano,
                                                const QString &responsavel)
{
    std::vector<Comprovante> r;
    std::map<QString, std::set<int>> mesesPorCpf;
    for (const FuncionarioRendimentos &f : funcionarios) {
        if (!FuncionarioParticipa(f.admissao, f.demissao, ano))
            continue;
        r.push_back(CalculoComprovanteFunc(f, ano, responsavel));
        std::vector<QString> comps;
        for (const FechRendimentos &l : f.fech)
            comps.push_back(l.competencia);
        const std::set<int> meses = mesesNoAno(comps, ano);
        aplicarReducao(r.back(), meses, ano);
        // Keeps the employee's paid months under the punctuated CPF, so a later payment to the
        // same person as partner or self-employed extends this set.
        mesesPorCpf[r.back().cpf].insert(meses.begin(), meses.end());
    }
    // Each input line is one payment, so a person with twelve lines passes here twelve times: the
    // identity fields are rewritten and the amounts accumulate.
    const auto pessoas = [&](const std::vector<PagamentoPessoa> &linhas, bool autonomo) {
        for (const PagamentoPessoa &p : linhas) {
            if (!CompetenciaDoAno(p.competencia, ano))
                continue;
            const QString cpf = PontuarCPF(p.cpf);
            auto it = std::find_if(r.begin(), r.end(), [&](const Comprovante &c) { return c.cpf == cpf; });
            if (it == r.end()) {
                r.emplace_back();
                // emplace_back may move the vector's storage and invalidate iterators, so the
                // position is taken again afterwards. For the same reason the reference below must
                // not be kept past this pass.
                it = r.end() - 1;
            }
            Comprovante &c = *it;
            c.codgFunc = QStringLiteral("0");
            c.nome = p.nome;
            c.cpf = cpf;
            c.endereco = p.endereco;
            c.bairro = p.bairro;
            c.cep = p.cep;
            c.cidade = p.cidade;
            c.uf = p.uf;
            c.ano = QString::number(ano);
            // The last line processed sets the nature. Self-employed lines run after partner
            // lines, so a person with both kinds ends with the self-employed text.
            c.natureza = autonomo ? NaturezaAutonomo() : NaturezaAssalariado();
            c.responsavel = responsavel;
            c.data = dataResponsavel(ano);
            c.info1.clear();
            c.info2.clear();
            somar(c.totalRendimentos, p.bruto);
            somar(c.previdenciaOficial, p.inss);
            somar(c.irrf, p.irrf);
            std::set<int> &meses = mesesPorCpf[cpf];
            meses.insert(dia15(p.competencia).month());
            // Recomputed on every line from all months known so far: an employee paid in August
            // and September 2004 who also has a partner payment in October goes from 200.00 to
            // 300.00.
            aplicarReducao(c, meses, ano);
            // Clears only an exact zero. This differs from the employee calculation, where
            // negative sums are emptied as well.
            const auto vazioSeZero = [](std::optional<Moeda> &v) {
                if (v && *v == Moeda())
                    v.reset();
            };
            vazioSeZero(c.irrf);
            vazioSeZero(c.totalRendimentos);
            // Do autônomo, a contribuição zerada fica como zero.
            if (!autonomo)
                vazioSeZero(c.previdenciaOficial);
        }
    };
    pessoas(socios, false);
    pessoas(autonomos, true);
    // The reduction is taken off the taxable total only once all payments are in: 5000.00 with
    // 300.00 reduced becomes 4700.00. Done inside the payment loop, it would be subtracted again
    // for each line.
    for (Comprovante &c : r)
        if (c.totalRendimentos && c.outros && *c.totalRendimentos > Moeda() && *c.outros > Moeda())
            c.totalRendimentos = *c.totalRendimentos - *c.outros;
    return r;
}

// --- tabelas -------------------------------------------------------------------------

namespace {

QString aspasRend(const QString &nome) { return QLatin1Char('"') + nome + QLatin1Char('"'); }
// Sempre com o apelido: sem ele, um nome entre aspas que não é coluna vira constante.
QString campoRend(const QString &nome) { return QStringLiteral("T.") + aspasRend(nome); }

// Runs before the company code is used to build a folder, a file name or a filter, so a bad code
// stops the operation before any table is opened.
Status conferirEmpresa(const OrigemRendimentos &o)
{
    if (!common::tabelas::CodigoEmpresaValido(o.codigoEmpresa))
        return platform::makeError(QStringLiteral("Código de empresa inválido: ") + o.codigoEmpresa,
                                   QStringLiteral("Comprovante de rendimentos"));
    return {};
}

QString txt(platform::db::Dataset &q, const QString &campo) { return q.field(campo).asString(); }

// Abre uma consulta "SELECT * FROM <arquivo> T [WHERE T.<campo> = :CodEmpresa]".
Status abrir(platform::db::Query &q, const QString &pasta, const QString &arquivo, const QString &campoEmpresa,
             const QString &empresa)
{
    q.setDatabaseName(pasta);
    QString sql = QStringLiteral("SELECT * FROM ") + aspasRend(arquivo) + QStringLiteral(" T");
    // Without a company column the whole file is read, which suits the files that belong to a
    // single company. File and column names are quoted into the text; the company value goes in as
    // a parameter.
    if (!campoEmpresa.isEmpty()) {
        sql += QStringLiteral(" WHERE ") + campoRend(campoEmpresa) + QStringLiteral(" = :CodEmpresa");
        q.setParam(QStringLiteral("CodEmpresa"), empresa);
    }
    q.setSql(sql + QStringLiteral(" ORDER BY ") + campoRend(cf::ID));
    return q.open();
}

// The callback takes no argument: callers capture the query and read its current row from it.
template <typename F> Status percorrer(platform::db::Query &q, F &&f)
{
    for (Status s = q.first(); !q.eof() && !q.isEmpty(); s = q.next()) {
        if (!s)
            return s;
        f();
    }
    return {};
}

// As linhas de uma folha da empresa, por funcionário (arquivo que não existe: nenhuma).
Status lerItensRend(platform::db::Session &sessao, const OrigemRendimentos &o, const char *prefixo,
                    std::map<QString, std::vector<ItemRendimentos>> &porFunc)
{
    auto arquivo = common::tabelas::NomeArquivoEmpresa(QString::fromLatin1(prefixo), o.codigoEmpresa);
    if (!arquivo)
        return arquivo.error();
    const QString pasta = QDir(o.pastaDados).filePath(o.codigoEmpresa);
    if (!platform::db::TableFile(pasta, *arquivo).exists())
        return {};
    platform::db::Query q(&sessao);
    if (Status s = abrir(q, pasta, *arquivo, {}, {}); !s)
        return s;
    return percorrer(q, [&] {
        // Rows are appended to whatever the map already holds, so several files can be read into
        // one map. The key is the trimmed employee code, the same form used for the employees
        // themselves.
        porFunc[txt(q, cf::Codigo_do_funcionario_SemAcento).trimmed()].push_back(
            {txt(q, cf::Competencia_SemAcento).trimmed(), txt(q, cf::Codigo_rotina_mensal).trimmed(),
             q.field(cf::Valor).asCurrency(), q.field(cf::Base_de_Calculo).asCurrency()});
    });
}

Status lerPessoas(platform::db::Session &sessao, const OrigemRendimentos &o, bool autonomo,
                  std::vector<PagamentoPessoa> &saida)
{
    // O cadastro das pessoas da empresa, pelo CPF.
    platform::db::Query qp(&sessao);
    if (Status s = abrir(qp, o.pastaDados, autonomo ? QStringLiteral("AUTON.DB") : QStringLiteral("SOCIOS.DB"),
                         cf::Codigo_da_empresa, o.codigoEmpresa);
        !s)
        return s;
    std::map<QString, PagamentoPessoa> cadastro;
    if (Status s = percorrer(qp, [&] {
            PagamentoPessoa p;
            p.cpf = txt(qp, cf::CPF).trimmed();
            p.nome = txt(qp, autonomo ? cf::Nome_do_Autonomo : cf::Nome_Socio);
            p.endereco = txt(qp, cf::Endereco);
            p.bairro = txt(qp, cf::Bairro);
            p.cep = txt(qp, cf::Cep);
            p.cidade = txt(qp, cf::Cidade);
            p.uf = txt(qp, cf::UF);
            // emplace keeps the first record when a CPF repeats, and the query is ordered by ID,
            // so that is the one with the lowest ID.
            cadastro.emplace(p.cpf, p);
        });
        !s)
        return s;
    platform::db::Query qf(&sessao);
    if (Status s = abrir(qf, o.pastaDados, autonomo ? QStringLiteral("FOLHSERV.DB") : QStringLiteral("FOLHPROL.DB"),
                         cf::Codigo_da_empresa_SemAcento, o.codigoEmpresa);
        !s)
        return s;
    return percorrer(qf, [&] {
        auto it = cadastro.find(txt(qf, cf::CPF).trimmed());
        // A payment whose CPF is not in the register is skipped. The two texts are compared
        // trimmed but with punctuation as stored.
        if (it == cadastro.end())
            return;
        // Copies the registered person once per payment, so each output line carries both the
        // identity and the amounts of its month.
        PagamentoPessoa p = it->second;
        p.competencia = txt(qf, cf::Competencia_SemAcento).trimmed();
        p.bruto = qf.field(autonomo ? cf::Servicos : cf::Valor_Bruto).asCurrency();
        p.inss = qf.field(autonomo ? cf::Carne_I_N_S_S : cf::I_N_S_S).asCurrency();
        p.irrf = qf.field(cf::I_R_R_F).asCurrency();
        saida.push_back(std::move(p));
    });
}

} // namespace

// Reads everything the calculation needs, unfiltered by year. The company's own payroll files may
// be absent and then contribute no rows; an error while opening or reading a file that exists ends
// the reading.
platform::Result<DadosRendimentos> LerDadosRendimentos(platform::db::Session &sessao, const OrigemRendimentos &origem)
{
    if (Status s = conferirEmpresa(origem); !s)
        return s.error();
    DadosRendimentos d;
    platform::db::Query qf(&sessao);
    if (Status s = abrir(qf, origem.pastaDados, QStringLiteral("FUNC.DB"), cf::Codigo_da_empresa, origem.codigoEmpresa);
        !s)
        return s.error();
    if (Status s = percorrer(qf, [&] {
            FuncionarioRendimentos f;
            f.codigo = txt(qf, cf::Codigo_do_funcionario).trimmed();
            f.nome = txt(qf, cf::Nome);
            f.cpf = txt(qf, cf::CPF);
            f.endereco = txt(qf, cf::Endereco);
            f.bairro = txt(qf, cf::Bairro);
            f.cep = txt(qf, cf::Cep);
            f.cidade = txt(qf, cf::Cidade);
            f.uf = txt(qf, cf::UF);
            f.pensionista = txt(qf, cf::Pensionista);
            f.admissao = qf.field(cf::Data_de_admissao).asDate();
            f.demissao = qf.field(cf::Data_de_demissao).asDate();
            d.funcionarios.push_back(std::move(f));
        });
        !s)
        return s.error();
    // Codes are compared as text, so "10" comes before "2". The stable sort keeps ID order between
    // equal codes.
    std::stable_sort(d.funcionarios.begin(), d.funcionarios.end(),
                     [](const auto &a, const auto &b) { return a.codigo < b.codigo; });

    std::map<QString, std::vector<FechRendimentos>> fech;
    auto arqFech = common::tabelas::NomeArquivoEmpresa(QStringLiteral("Fech"), origem.codigoEmpresa);
    if (!arqFech)
        return arqFech.error();
    const QString pasta = QDir(origem.pastaDados).filePath(origem.codigoEmpresa);
    if (platform::db::TableFile(pasta, *arqFech).exists()) {
        platform::db::Query q(&sessao);
        if (Status s = abrir(q, pasta, *arqFech, {}, {}); !s)
            return s.error();
        if (Status s = percorrer(q, [&] {
                fech[txt(q, cf::Codigo_do_funcionario_SemAcento).trimmed()].push_back(
                    {txt(q, cf::Competencia_SemAcento).trimmed(), q.field(cf::BC_RAIS).asCurrency(),
                     q.field(cf::Valor_INSS).asCurrency(), q.field(cf::Valor_IRRF).asCurrency(),
                     q.field(cf::Valor_Salario_Familia).asCurrency(), q.field(cf::C13o_Salario_1a_Parcela).asCurrency(),
                     q.field(cf::C13o_Salario_2a_Parcela).asCurrency()});
            });
            !s)
            return s.error();
    }
    std::map<QString, std::vector<ItemRendimentos>> pensao, segunda;
    // The three files feed the same map, so pension items from all of them are summed together for
    // each employee.
    for (const char *p : {"Paga", "PagF", "PagR"})
        if (Status s = lerItensRend(sessao, origem, p, pensao); !s)
            return s.error();
    if (Status s = lerItensRend(sessao, origem, "PgD2", segunda); !s)
        return s.error();
    for (FuncionarioRendimentos &f : d.funcionarios) {
        // operator[] gives an empty list to an employee without rows. The lists are copied and not
        // moved, so two records with the same code would both receive them.
        f.fech = fech[f.codigo];
        f.itensPensao = pensao[f.codigo];
        f.segundaParcela = segunda[f.codigo];
    }
    if (Status s = lerPessoas(sessao, origem, false, d.socios); !s)
        return s.error();
    if (Status s = lerPessoas(sessao, origem, true, d.autonomos); !s)
        return s.error();

    // Optional: without the file, or with no record in it, the responsible name stays empty and
    // the calculation goes on. Only the first record is used.
    if (platform::db::TableFile(origem.pastaDados, QStringLiteral("CONTADOR.DB")).exists()) {
        platform::db::Query qc(&sessao);
        qc.setDatabaseName(origem.pastaDados);
        qc.setSql(QStringLiteral("SELECT * FROM \"CONTADOR.DB\" T"));
        if (Status s = qc.open(); !s)
            return s.error();
        if (Status s = qc.first(); s && !qc.isEmpty())
            d.responsavel = txt(qc, cf::Razao_Social);
    }
    return d;
}

namespace {

// Stores cents rounded half up, so 10.005 becomes 10.01. An empty amount clears the column, which
// lerMoeda turns back into an empty one.
void gravarMoeda(platform::db::Table &t, const QString &campo, const std::optional<Moeda> &v)
{
    if (v)
        t.field(campo).setAsCurrency(v->roundedHalfUp(2));
    else
        t.field(campo).clear();
}

std::optional<Moeda> lerMoeda(platform::db::Dataset &t, const QString &campo)
{
    const platform::db::Field &f = t.field(campo);
    return f.isNull() ? std::nullopt : std::optional<Moeda>(f.asCurrency());
}

// Os campos de valor do comprovante, com o seu membro.
struct CampoValor {
    const common::tabelas::NomeCampo *campo;
    std::optional<Moeda> Comprovante::*membro;
};

// Single list of amount columns, used for both writing and reading. A new amount must be added
// here, or it is neither saved nor loaded. The entries hold addresses, so the column constants
// must live as long as the program.
const std::vector<CampoValor> &camposValor()
{
    static const std::vector<CampoValor> v = {
        {&cf::TotalRendimentos, &Comprovante::totalRendimentos},
        {&cf::PrevidenciaOficial, &Comprovante::previdenciaOficial},
        {&cf::PrevidenciaPrivada, &Comprovante::previdenciaPrivada},
        {&cf::Pensao, &Comprovante::pensao},
        {&cf::IRRF, &Comprovante::irrf},
        {&cf::SalarioFamilia, &Comprovante::salarioFamilia},
        {&cf::Proventos65Anos, &Comprovante::proventos65Anos},
        {&cf::Diarias, &Comprovante::diarias},
        {&cf::ProventosPensao, &Comprovante::proventosPensao},
        {&cf::LucroDividendo1996, &Comprovante::lucroDividendo1996},
        {&cf::Outros, &Comprovante::outros},
        {&cf::DecimoTerceiroLiquido, &Comprovante::decimoTerceiroLiquido},
        {&cf::DecimoTerceiroBruto, &Comprovante::decimoTerceiroBruto},
        {&cf::OutrosTribExclusiva, &Comprovante::outrosTribExclusiva},
        {&cf::LucroMEEPP, &Comprovante::lucroMeEpp},
    };
    return v;
}

// The text counterpart of CampoValor. The pointer to member lets one loop copy every text field in
// either direction.
struct CampoTexto {
    const common::tabelas::NomeCampo *campo;
    QString Comprovante::*membro;
};

const std::vector<CampoTexto> &camposTexto()
{
    static const std::vector<CampoTexto> v = {
        {&cf::CodgFunc, &Comprovante::codgFunc},
        {&cf::NomeFunc, &Comprovante::nome},
        {&cf::CPFFunc, &Comprovante::cpf},
        {&cf::Endereco_SemAcento, &Comprovante::endereco},
        {&cf::Bairro, &Comprovante::bairro},
        {&cf::Cep, &Comprovante::cep},
        {&cf::Cidade, &Comprovante::cidade},
        {&cf::UF, &Comprovante::uf},
        {&cf::AnoCalendario, &Comprovante::ano},
        {&cf::NaturezaRendimento, &Comprovante::natureza},
        {&cf::InfoComplementar1, &Comprovante::info1},
        {&cf::InfoComplementar2, &Comprovante::info2},
        {&cf::InfoComplementar3, &Comprovante::info3},
        {&cf::InfoComplementar4, &Comprovante::info4},
        {&cf::InfoComplementar5, &Comprovante::info5},
        {&cf::InfoResponsavel, &Comprovante::responsavel},
        {&cf::Data, &Comprovante::data},
        {&cf::EspecOutrosIsentos, &Comprovante::especOutrosIsentos},
        {&cf::EspecOutrosTribExcl, &Comprovante::especOutrosTribExcl},
    };
    return v;
}

} // namespace

// Replaces all of the company's rows, whatever their calendar year, so the table ends up holding
// just the statements given; an empty list leaves the company with none. Deleting and appending
// share one transaction, and commit is the last step, so an early return leaves without
// committing.
Status GravarComprovantes(platform::db::Session &sessao, const OrigemRendimentos &origem,
                          const std::vector<Comprovante> &comprovantes)
{
    if (Status s = conferirEmpresa(origem); !s)
        return s;
    platform::db::Table t(&sessao);
    t.setDatabaseName(origem.pastaDados);
    t.setTableName(QStringLiteral("CRPIRRF.DB"));
    if (Status s = t.open(); !s)
        return s;
    platform::db::Transaction tx(t);
    if (!tx.status())
        return tx.status();
    for (Status s = t.first(); !t.eof() && !t.isEmpty();) {
        if (!s)
            return s;
        // next is called only when nothing was deleted: the loop counts on the cursor standing on
        // the following row after a deletion, and another step would jump over it.
        if (t.field(cf::CodgEmpresa).asString().trimmed() == origem.codigoEmpresa)
            s = t.deleteRecord();
        else
            s = t.next();
    }
    for (const Comprovante &c : comprovantes) {
        if (Status s = t.append(); !s)
            return s;
        t.field(cf::CodgEmpresa).setAsString(origem.codigoEmpresa);
        for (const CampoTexto &ct : camposTexto())
            t.field(*ct.campo).setAsString(c.*ct.membro);
        for (const CampoValor &cv : camposValor())
            gravarMoeda(t, *cv.campo, c.*cv.membro);
        if (Status s = t.post(); !s)
            return s;
    }
    return tx.commit();
}

// Returns the statements as calculated, before the rounding applied on writing, so amounts may
// differ below the cent from what LerComprovantes gives. If writing fails, the error is returned
// and not the list.
platform::Result<std::vector<Comprovante>> RecalcularEmpresa(platform::db::Session &sessao,
                                                            const OrigemRendimentos &origem, int ano)
{
    auto dados = LerDadosRendimentos(sessao, origem);
    if (!dados)
        return dados.error();
    auto r = RecalcularComprovantes(dados->funcionarios, dados->socios, dados->autonomos, ano, dados->responsavel);
    if (Status s = GravarComprovantes(sessao, origem, r); !s)
        return s.error();
    return r;
}

// Rebuilds the statements from the stored rows, including any changes made by hand since the
// calculation. Nothing is recomputed, and null amounts come back empty instead of as zero.
platform::Result<std::vector<Comprovante>> LerComprovantes(platform::db::Session &sessao,
                                                          const OrigemRendimentos &origem)
{
    if (Status s = conferirEmpresa(origem); !s)
        return s.error();
    platform::db::Query q(&sessao);
    q.setDatabaseName(origem.pastaDados);
    q.setSql(QStringLiteral("SELECT * FROM \"CRPIRRF.DB\" T WHERE ") + campoRend(cf::CodgEmpresa)
             + QStringLiteral(" = :CodEmpresa ORDER BY ") + campoRend(cf::NumrSqnc));
    q.setParam(QStringLiteral("CodEmpresa"), origem.codigoEmpresa);
    if (Status s = q.open(); !s)
        return s.error();
    std::vector<Comprovante> r;
    if (Status s = percorrer(q, [&] {
            Comprovante c;
            for (const CampoTexto &ct : camposTexto())
                c.*ct.membro = txt(q, *ct.campo);
            for (const CampoValor &cv : camposValor())
                c.*cv.membro = lerMoeda(q, *cv.campo);
            r.push_back(std::move(c));
        });
        !s)
        return s.error();
    return r;
}

} // namespace folha::rendimentos
