// A leitura do movimento de uma competência para a folha e o resumo, a folha
// impressa guardada na tabela de trabalho e a gravação do mês na tabela de acúmulo
// das GPS e na SEFIP adicional.
#include "folha/fechamento/impressaofechamento.h"

#include "common/tabelas/camposfolha.h"
#include "common/tabelas/nomearquivo.h"
#include "folha/fechamento/substituirlinhas.h"
#include "folha/shell/competencia.h"
#include "platform/db/query.h"
#include "platform/db/session.h"
#include "platform/db/table.h"
#include "platform/db/tablefile.h"
#include "platform/db/transaction.h"
#include "platform/errors/logfailure.h"

#include <QDir>

#include <algorithm>

namespace folha::fechamento {

namespace cf = folha::campos;
using platform::Status;

namespace {

// Loads one company's month from the data folder into a MovimentoEmpresa, and writes back the
// printed folha, the resumo and the month's contributions. LerMovimentoEmpresa checks the origin
// and then runs the small readers in a fixed order, employees before the folhas, because folha
// rows attach to employees already in the list. The readers share ConsultaMovimento, which builds
// a filtered query and hands each row to a lambda. GuardarFolha and GuardarResumo refill their
// tables through SubstituirLinhas, while GravarMesContribuicoes edits or appends one row in each
// of two tables, under separate transactions. Errors travel up as a Status.
QString aspasMovimento(const QString &nome) { return QLatin1Char('"') + nome + QLatin1Char('"'); }
// Sempre com o apelido: sem ele, um nome que não é coluna viraria uma constante.
QString campoM(const QString &nome) { return QStringLiteral("T.") + aspasMovimento(nome); }

/// Uma consulta numa tabela da pasta `pasta`, com as condições e os parâmetros dados.
class ConsultaMovimento {
public:
    // Use the object in this order: onde() once per condition, abrir(), then cada(). Conditions
    // are merely collected until abrir() builds the SQL, so an onde() call made after it would not
    // filter the rows.
    ConsultaMovimento(platform::db::Session &sessao, const QString &pasta, const QString &tabela) : m_q(&sessao)
    {
        m_q.setDatabaseName(pasta);
        m_tabela = tabela;
    }
    // Adds one equality test; repeated calls are joined with AND. The value is bound as a
    // parameter and stays out of the SQL text, so quotes inside it need no escaping. A field X
    // with parameter Cod becomes T."X" = :Cod. Give each condition of a query its own parameter
    // name. Returns the object so that calls can be chained.
    ConsultaMovimento &onde(const QString &campo, const QString &parametro, const QVariant &valor)
    {
        m_condicoes << campoM(campo) + QStringLiteral(" = :") + parametro;
        m_q.setParam(parametro, valor);
        return *this;
    }
    Status abrir(const QString &ordem = QString())
    {
        // The alias T must stay the same as the prefix written by campoM, which qualifies both the
        // conditions and the ORDER BY.
        QString sql = QStringLiteral("SELECT * FROM ") + aspasMovimento(m_tabela) + QStringLiteral(" T");
        // Without conditions the query returns the whole table, which is how lerVerbasInss and the
        // CONTADOR.DB query use it.
        if (!m_condicoes.isEmpty())
            sql += QStringLiteral(" WHERE ") + m_condicoes.join(QStringLiteral(" AND "));
        if (!ordem.isEmpty())
            sql += QStringLiteral(" ORDER BY ") + campoM(ordem);
        m_q.setSql(sql);
        return m_q.open();
    }
    /// Chama `linha` para cada linha lida.
    Status cada(const std::function<void(platform::db::Query &)> &linha)
    {
        // An empty result ends the loop at once and returns success without calling linha, so "no
        // row found" is not an error for the readers.
        for (Status s = m_q.first(); !m_q.eof() && !m_q.isEmpty(); s = m_q.next()) {
            // The status belongs to the first() or next() that has just moved the cursor, so it is
            // tested before linha touches the row.
            if (!s)
                return s;
            linha(m_q);
        }
        return {};
    }

private:
    platform::db::Query m_q;
    QString m_tabela;
    // Pieces of the WHERE clause in the order of the onde() calls; empty means no filter.
    QStringList m_condicoes;
};

// Trimming matters for codes: they are later compared exactly, as keys in lerFolha and as rotina
// codes in the resumo, so a padded "11 " would not match "11".
QString textoM(platform::db::Query &q, const QString &campo) { return q.field(campo).asString().trimmed(); }

// Gate for the functions that receive an origin and a competência. The company code also becomes a
// folder name and part of file names, so it has to be checked before a path is built from it.
Status conferirOrigem(const OrigemFechamento &origem, const QString &competencia)
{
    if (!common::tabelas::CodigoEmpresaValido(origem.codigoEmpresa))
        return platform::makeError(QStringLiteral("Código de empresa inválido: ") + origem.codigoEmpresa,
                                   QStringLiteral("O código da empresa tem quatro letras ou algarismos."));
    // ErroCompetencia yields a message when the text is not acceptable and nothing when it is,
    // hence the inverted look of this test.
    if (auto erro = shell::ErroCompetencia(competencia, QString::fromUtf16(shell::kExemploCompetencia)))
        return platform::makeError(*erro, QStringLiteral("Folha de pagamento"));
    return {};
}

// Fills m.empresa from the company's row. The percentages stay as text here and are turned into
// numbers when the resumo is calculated.
Status lerEmpresa(platform::db::Session &sessao, const OrigemFechamento &origem, MovimentoEmpresa &m)
{
    ConsultaMovimento c(sessao, origem.pastaDados, QStringLiteral("EMPRESAS.DB"));
    c.onde(cf::Codigo, QStringLiteral("Cod"), origem.codigoEmpresa);
    if (Status s = c.abrir(); !s)
        return s;
    // Set from the origin and not from the row, so the code is present even when the query finds
    // no company; the other fields then keep their initial values.
    m.empresa.codigo = origem.codigoEmpresa;
    return c.cada([&m](platform::db::Query &q) {
        EmpresaFolha &e = m.empresa;
        e.razaoSocial = textoM(q, cf::Razao_Social);
        e.endereco = textoM(q, cf::Endereco);
        e.numero = textoM(q, cf::Numero);
        e.municipio = textoM(q, cf::Municipio);
        e.cep = textoM(q, cf::Cep);
        e.cnpj = textoM(q, cf::CGC_MF);
        // A company without a CNPJ is identified by its CEI number in the same field.
        if (e.cnpj.isEmpty())
            e.cnpj = textoM(q, cf::CEI_INSS);
        e.percEmpregador = textoM(q, cf::Percentual_de_Empregador);
        e.percAutonomos = textoM(q, cf::Percentual_de_Autonomos);
        e.percTerceiros = textoM(q, cf::Percentual_de_Terceiros);
        e.percSat = textoM(q, cf::Percentual_de_SAT);
    });
}

// Os funcionários da empresa ativos na competência, pelo código.
Status lerFuncionarios(platform::db::Session &sessao, const OrigemFechamento &origem, const QString &competencia,
                       MovimentoEmpresa &m)
{
    // FUNC.DB holds employees of several companies, so the company filter is needed here, unlike
    // in the folha files, which are separate for each company.
    ConsultaMovimento c(sessao, origem.pastaDados, QStringLiteral("FUNC.DB"));
    c.onde(cf::Codigo_da_empresa, QStringLiteral("Cod"), origem.codigoEmpresa);
    if (Status s = c.abrir(cf::Codigo_do_funcionario); !s)
        return s;
    return c.cada([&](platform::db::Query &q) {
        // A small record with just what AtivoNaCompetencia needs, filled first so that the
        // remaining columns are read only for employees who stay in the list.
        FuncionarioFechamento ativo;
        ativo.codigo = textoM(q, cf::Codigo_do_funcionario);
        ativo.situacao = q.field(cf::Situacao).asString();
        ativo.admissao = q.field(cf::Data_de_admissao).asDate();
        ativo.demissao = q.field(cf::Data_de_demissao).asDate();
        // Rows without a code are dropped, since folha rows could not be matched to them.
        if (ativo.codigo.isEmpty() || !AtivoNaCompetencia(ativo, competencia))
            return;
        // Keeps the codes unique. With two entries for one code, the map in lerFolha would point
        // to the last of them and the first would stay without items.
        if (std::any_of(m.funcionarios.begin(), m.funcionarios.end(),
                        [&](const FuncionarioFolha &f) { return f.codigo == ativo.codigo; }))
            return;
        FuncionarioFolha f;
        f.codigo = ativo.codigo;
        f.nome = textoM(q, cf::Nome);
        f.cargo = textoM(q, cf::Cargo);
        f.centroCusto = textoM(q, cf::Centro_Custo);
        f.setor = textoM(q, cf::Setor);
        f.admissao = ativo.admissao;
        // A null SAT must stay absent and not become zero: aliquotaSat gives no rate for an absent
        // value, but falls back to the company's rate for a zero.
        if (!q.field(cf::SAT).isNull())
            f.sat = q.field(cf::SAT).asFloat();
        m.funcionarios.push_back(std::move(f));
    });
}

// Loads the verba table without a company filter, keyed by verba code. The resumo looks up here
// whether an item belongs to the INSS base and whether it adds or subtracts.
Status lerVerbasInss(platform::db::Session &sessao, const QString &pastaDados, MovimentoEmpresa &m)
{
    ConsultaMovimento c(sessao, pastaDados, QStringLiteral("VERBAS.DB"));
    if (Status s = c.abrir(cf::ID); !s)
        return s;
    return c.cada([&m](platform::db::Query &q) {
        VerbaInss v;
        v.baseInss = q.field(cf::Base_para_INSS).asBool();
        v.provDesc = textoM(q, cf::Provento_Desconto);
        // emplace does not overwrite, so if a code is repeated the row with the lowest ID is the
        // one kept.
        m.verbas.emplace(textoM(q, cf::Codigo_SemAcento), v);
    });
}

// As linhas da competência de uma das folhas da empresa, na ordem do arquivo.
Status lerFolha(platform::db::Session &sessao, const OrigemFechamento &origem, const char *prefixo,
                const QString &competencia, MovimentoEmpresa &m, std::vector<ItemFolha> FuncionarioFolha::*folha)
{
    // The file name is made of the prefix and the company code; an invalid combination comes back
    // as an error before a query is built.
    auto arquivo = common::tabelas::NomeArquivoEmpresa(QString::fromLatin1(prefixo), origem.codigoEmpresa);
    if (!arquivo)
        return arquivo.error();
    // Index from code to employee, to avoid a search through the list for each row. It holds
    // pointers into m.funcionarios, so that list must not be changed while the rows are being
    // read.
    std::map<QString, FuncionarioFolha *> porCodigo;
    for (FuncionarioFolha &f : m.funcionarios)
        porCodigo[f.codigo] = &f;
    // The folha files sit in a subfolder of the data folder named after the company code.
    ConsultaMovimento c(sessao, QDir(origem.pastaDados).filePath(origem.codigoEmpresa), *arquivo);
    c.onde(cf::Competencia_SemAcento, QStringLiteral("Comp"), competencia);
    if (Status s = c.abrir(cf::ID); !s)
        return s;
    return c.cada([&](platform::db::Query &q) {
        // Rows of employees left out by lerFuncionarios, such as those not active in the month,
        // are skipped without an error. If the employees had not been read first, every row would
        // be lost here.
        auto f = porCodigo.find(textoM(q, cf::Codigo_do_funcionario_SemAcento));
        if (f == porCodigo.end())
            return;
        ItemFolha i;
        i.verba = textoM(q, cf::Codigo_da_verba_SemAcento);
        i.descricao = q.field(cf::Descricao_da_verba).asString();
        i.rotina = textoM(q, cf::Codigo_rotina_mensal);
        i.referencia = q.field(cf::Referencia).asString();
        i.valor = q.field(cf::Valor).asCurrency();
        i.base = q.field(cf::Base_de_Calculo).asCurrency();
        (f->second->*folha).push_back(i);
    });
}

// Serves two tables with the same layout apart from the names of the gross and INSS columns, which
// the caller passes in. The rows go to the end of destino.
Status lerPagamentos(platform::db::Session &sessao, const OrigemFechamento &origem, const QString &competencia,
                     const QString &tabela, const QString &campoBruto, const QString &campoInss,
                     std::vector<PagamentoPessoa> &destino)
{
    ConsultaMovimento c(sessao, origem.pastaDados, tabela);
    c.onde(cf::Codigo_da_empresa_SemAcento, QStringLiteral("Cod"), origem.codigoEmpresa)
        .onde(cf::Competencia_SemAcento, QStringLiteral("Comp"), competencia);
    if (Status s = c.abrir(cf::ID); !s)
        return s;
    return c.cada([&](platform::db::Query &q) {
        PagamentoPessoa p;
        p.cpf = textoM(q, cf::CPF);
        p.bruto = q.field(campoBruto).asCurrency();
        p.inss = q.field(campoInss).asCurrency();
        // fgts stays empty when the column is null; the resumo counts a payment for FGTS when
        // there is a value greater than zero.
        if (!q.field(cf::FGTS).isNull())
            p.fgts = q.field(cf::FGTS).asCurrency();
        destino.push_back(p);
    });
}

// Reads the registered people of the company, whatever the month. The CPF links them to the
// payments, and the cost centre and sector let the resumo apply the filter to those payments.
Status lerPessoas(platform::db::Session &sessao, const OrigemFechamento &origem, const QString &tabela,
                  std::vector<PessoaEmpresa> &destino)
{
    ConsultaMovimento c(sessao, origem.pastaDados, tabela);
    c.onde(cf::Codigo_da_empresa, QStringLiteral("Cod"), origem.codigoEmpresa);
    if (Status s = c.abrir(cf::ID); !s)
        return s;
    return c.cada([&](platform::db::Query &q) {
        destino.push_back({textoM(q, cf::CPF), textoM(q, cf::CentroCusto), textoM(q, cf::Setor)});
    });
}

// Brings the company's retentions of all months, because the query has no competência condition;
// empregadorAutonomo later picks those of the month by comparing month and year.
Status lerRetencoes(platform::db::Session &sessao, const OrigemFechamento &origem, MovimentoEmpresa &m)
{
    ConsultaMovimento c(sessao, origem.pastaDados, QStringLiteral("RET11.DB"));
    // Only rows whose ContratanteOuCedente equals 1 take part.
    c.onde(cf::CodigoEmpresa, QStringLiteral("Cod"), origem.codigoEmpresa)
        .onde(cf::ContratanteOuCedente, QStringLiteral("Contratante"), 1);
    if (Status s = c.abrir(cf::NumOrd); !s)
        return s;
    return c.cada([&m](platform::db::Query &q) {
        m.retencoes.push_back({textoM(q, cf::Competencia_SemAcento), q.field(cf::Retencao).asCurrency()});
    });
}

} // namespace

// Returns either the complete movement or the first error; a partly filled result is never handed
// out. The order of the steps matters in one place: the employees must be loaded before the five
// folhas.
platform::Result<MovimentoEmpresa> LerMovimentoEmpresa(platform::db::Session &sessao, const OrigemFechamento &origem,
                                                       const QString &competencia)
{
    if (Status s = conferirOrigem(origem, competencia); !s)
        return s.error();
    MovimentoEmpresa m;
    if (Status s = lerEmpresa(sessao, origem, m); !s)
        return s.error();
    // O escritório só aparece no cabeçalho do modo texto: sem o cadastro, fica vazio.
    if (platform::db::TableFile(origem.pastaDados, QStringLiteral("CONTADOR.DB")).exists()) {
        // No condition is set, so the table is read from its start and the first non-empty name is
        // taken.
        ConsultaMovimento c(sessao, origem.pastaDados, QStringLiteral("CONTADOR.DB"));
        // A query that does not open leaves the office name empty and the reading goes on, unlike
        // the other tables, whose errors end the function.
        if (c.abrir())
            // Sem o escritório o cabeçalho sai sem ele; a impressão segue.
            platform::logFailure(c.cada([&m](platform::db::Query &q) {
                if (m.escritorio.isEmpty())
                    m.escritorio = textoM(q, cf::Razao_Social);
            }), u"Fechamento: cadastro do escritório");
    }
    if (Status s = lerFuncionarios(sessao, origem, competencia, m); !s)
        return s.error();
    if (Status s = lerVerbasInss(sessao, origem.pastaDados, m); !s)
        return s.error();
    // Pairs each file prefix with the employee list that receives its rows. A new kind of folha
    // needs an entry here and a list in FuncionarioFolha.
    const struct {
        const char *prefixo;
        std::vector<ItemFolha> FuncionarioFolha::*folha;
    } folhas[] = {{"Paga", &FuncionarioFolha::mensal},
                  {"PagF", &FuncionarioFolha::ferias},
                  {"PagR", &FuncionarioFolha::rescisao},
                  {"PagD", &FuncionarioFolha::primeiraParcela},
                  {"PgD2", &FuncionarioFolha::segundaParcela}};
    for (const auto &f : folhas)
        if (Status s = lerFolha(sessao, origem, f.prefixo, competencia, m, f.folha); !s)
            return s.error();
    // Pró-labore and services keep their amounts in differently named columns, so each call names
    // its own pair and its own destination.
    if (Status s = lerPagamentos(sessao, origem, competencia, QStringLiteral("FOLHPROL.DB"), cf::Valor_Bruto,
                                 cf::I_N_S_S, m.proLabore);
        !s)
        return s.error();
    if (Status s = lerPagamentos(sessao, origem, competencia, QStringLiteral("FOLHSERV.DB"), cf::Servicos,
                                 cf::Carne_I_N_S_S, m.servicos);
        !s)
        return s.error();
    if (Status s = lerPessoas(sessao, origem, QStringLiteral("SOCIOS.DB"), m.socios); !s)
        return s.error();
    if (Status s = lerPessoas(sessao, origem, QStringLiteral("AUTON.DB"), m.autonomos); !s)
        return s.error();
    if (Status s = lerRetencoes(sessao, origem, m); !s)
        return s.error();
    return m;
}

// Writes the mounted folha to HOLL.DB, one record per printed line. Both columns of the print live
// in the same record, each with its code, description, reference and value.
Status GuardarFolha(platform::db::Session &sessao, const QString &pastaDados, const FolhaMontada &folha)
{
    struct CampoTexto {
        common::tabelas::NomeCampo campo;
        QString LinhaFolha::*membro;
    };
    // Maps table columns to members of LinhaFolha, so the loop below copies them without naming
    // each one. A new text column only needs another entry.
    static constexpr CampoTexto kTextos[] = {
        {cf::Codigo_do_funcionario_SemAcento, &LinhaFolha::funcionario},
        {cf::Nome, &LinhaFolha::nome},
        {cf::Coluna_1_Codigo, &LinhaFolha::codigo1},
        {cf::Coluna_1_Descricao, &LinhaFolha::descricao1},
        {cf::Coluna_1_Referencia, &LinhaFolha::referencia1},
        {cf::Coluna_2_Codigo, &LinhaFolha::codigo2},
        {cf::Coluna_2_Descricao, &LinhaFolha::descricao2},
        {cf::Coluna_2_Referencia, &LinhaFolha::referencia2},
    };
    // Values are kept apart from the texts because they are optional and are written as currency.
    static constexpr struct {
        common::tabelas::NomeCampo campo;
        std::optional<Moeda> LinhaFolha::*membro;
    } kValores[] = {{cf::Coluna_1_Valor, &LinhaFolha::valor1}, {cf::Coluna_2_Valor, &LinhaFolha::valor2}};
    platform::db::Table t(&sessao);
    t.setDatabaseName(pastaDados);
    t.setTableName(QStringLiteral("HOLL.DB"));
    if (Status s = t.open(); !s)
        return s;
    // Uma linha por linha da folha, na ordem impressa: o "ID" guarda essa ordem.
    return SubstituirLinhas(t, [&]() -> Status {
        for (const LinhaFolha &l : folha.linhas) {
            if (Status s = t.append(); !s)
                return s;
            for (const CampoTexto &c : kTextos)
                t.field(c.campo).setAsString(l.*c.membro);
            // An absent value is not written at all, so a line without an amount stays distinct
            // from a line whose amount is 0,00.
            for (const auto &c : kValores)
                if (const std::optional<Moeda> &v = l.*c.membro)
                    t.field(c.campo).setAsCurrency(*v);
            if (Status s = t.post(); !s)
                return s;
        }
        return {};
    });
}

// Stores the resumo in two tables: RESUMO.DB gets one row per verba and RESUMO2.DB a single row
// with the contributions. Each row carries the company code, the competência and its first day.
Status GuardarResumo(platform::db::Session &sessao, const OrigemFechamento &origem, const QString &competencia,
                     const ResumoMontado &resumo)
{
    if (Status s = conferirOrigem(origem, competencia); !s)
        return s;
    static constexpr struct {
        common::tabelas::NomeCampo campo;
        Moeda LinhaResumo::*membro;
    } kColunas[] = {{cf::PG_Valor, &LinhaResumo::pagamento},
                    {cf::FE_Valor, &LinhaResumo::ferias},
                    {cf::RE_Valor, &LinhaResumo::rescisao}};
    // Column by column map of the contributions. The columns not listed here are set one by one
    // where the row is appended.
    static constexpr struct {
        common::tabelas::NomeCampo campo;
        Moeda Contribuicoes::*membro;
    } kContribuicoes[] = {{cf::Empregados, &Contribuicoes::empregados},
                          {cf::Empregadores_Auton, &Contribuicoes::empregadoresAutonomos},
                          {cf::Segurados, &Contribuicoes::segurados},
                          {cf::Empresa, &Contribuicoes::empresa},
                          {cf::Terceiros, &Contribuicoes::terceiros},
                          {cf::Deducoes_FPAS, &Contribuicoes::deducoesFpas},
                          {cf::Total_Liquido, &Contribuicoes::totalLiquido},
                          {cf::C11InssRetidoCompensavel, &Contribuicoes::retidoCompensavel},
                          {cf::Total_Liquido_a_recolher, &Contribuicoes::totalARecolher},
                          {cf::C11InssRetidoRestituicao, &Contribuicoes::retidoRestituicao},
                          {cf::C11InssTotalRetido, &Contribuicoes::totalRetido},
                          {cf::Empregados_FGTS, &Contribuicoes::empregadosFgts},
                          {cf::Deposito_FGTS, &Contribuicoes::depositoFgts}};
    // Valid at this point, because conferirOrigem has already applied the same competência check
    // that PrimeiroDiaDaCompetencia uses.
    const QDate primeiroDia = PrimeiroDiaDaCompetencia(competencia);
    platform::db::Table itens(&sessao), contribuicoes(&sessao);
    // Both tables are opened before the replacement starts, so a failure to open the second one
    // leaves the rows of the first as they were.
    for (auto [tabela, nome] : {std::pair{&itens, "RESUMO.DB"}, std::pair{&contribuicoes, "RESUMO2.DB"}}) {
        tabela->setDatabaseName(origem.pastaDados);
        tabela->setTableName(QString::fromLatin1(nome));
        if (Status s = tabela->open(); !s)
            return s;
    }
    // The two tables are passed together, so that items and contributions are replaced as one set.
    return SubstituirLinhas({&itens, &contribuicoes}, [&]() -> Status {
        for (const LinhaResumo &l : resumo.itens) {
            if (Status s = itens.append(); !s)
                return s;
            itens.field(cf::Codigo_da_Empresa).setAsString(origem.codigoEmpresa);
            itens.field(cf::Competencia_SemAcento).setAsString(competencia);
            itens.field(cf::Data_Competencia).setAsDate(primeiroDia);
            itens.field(cf::Codigo).setAsString(l.codigo);
            itens.field(cf::Descricao).setAsString(l.descricao);
            for (const auto &c : kColunas)
                itens.field(c.campo).setAsCurrency(l.*c.membro);
            // The total is calculated from the line at this moment; it is not a stored member like
            // the three columns above.
            itens.field(cf::Total_Geral).setAsCurrency(l.total());
            if (Status s = itens.post(); !s)
                return s;
        }
        // A linha das contribuições nasce com todos os números em zero, também os que
        // o resumo não preenche.
        if (Status s = contribuicoes.append(); !s)
            return s;
        contribuicoes.field(cf::Codigo_da_Empresa).setAsString(origem.codigoEmpresa);
        contribuicoes.field(cf::Competencia_SemAcento).setAsString(competencia);
        contribuicoes.field(cf::Data).setAsDate(primeiroDia);
        contribuicoes.field(cf::Numero_de_Empregados).setAsInteger(0);
        contribuicoes.field(cf::SaldoAnteriorGps).setAsCurrency(Moeda());
        for (const auto &c : kContribuicoes)
            contribuicoes.field(c.campo).setAsCurrency(resumo.contribuicoes.*c.membro);
        return contribuicoes.post();
    });
}

// Works on the current row of a table the caller has already opened and positioned. A closed or
// empty table is accepted and counts as success.
Status ZerarPercentuaisVazios(platform::db::Table &empresas)
{
    if (!empresas.isActive() || empresas.isEmpty())
        return {};
    const QString campos[] = {cf::Percentual_de_Empregador, cf::Percentual_de_Autonomos, cf::Percentual_de_Terceiros,
                              cf::Percentual_de_SAT};
    // First pass only looks. If none of the four is blank the function leaves without entering
    // edit mode, so the record is not posted for nothing.
    bool mudou = false;
    for (const QString &c : campos)
        mudou = mudou || empresas.field(c).asString().trimmed().isEmpty();
    if (!mudou)
        return {};
    if (Status s = empresas.edit(); !s)
        return s;
    // Blank means empty or just spaces; filled values are kept. For example "20", "", " ", "2"
    // becomes "20", "0", "0", "2".
    for (const QString &c : campos)
        if (empresas.field(c).asString().trimmed().isEmpty())
            empresas.field(c).setAsString(QStringLiteral("0"));
    return empresas.post();
}

namespace {

// A linha de `tabela` cuja data é `data` (e cuja empresa é `empresa`, quando dada),
// posta em edição; sem ela, uma linha nova.
Status editarLinhaDaData(platform::db::Table &tabela, const QString &campoData, const QDate &data,
                         const QString &empresa = QString())
{
    // Walks the table from the start and stops at the first match. On success the table is left in
    // edit or insert mode, so the caller must fill in the fields and post.
    for (Status s = tabela.first(); !tabela.eof() && !tabela.isEmpty(); s = tabela.next()) {
        if (!s)
            return s;
        // An empty empresa turns the company test off, which suits a file that belongs to one
        // company. In a shared table the code must be given, or the row of another company with
        // the same date would be edited.
        if (tabela.field(campoData).asDate() == data
            && (empresa.isEmpty() || tabela.field(cf::CodigoEmpresa).asString().trimmed() == empresa))
            return tabela.edit();
    }
    // The new row does not have the searched date or company yet; the caller writes both, in
    // either case, before posting.
    return tabela.append();
}

} // namespace

// Records the month in two steps, each with its own table and transaction: the PSAC file first,
// then SEFIPADI.DB. Running it again for the same date updates the existing rows and does not add
// others. recalcular may be empty; when given, it runs after each commit.
Status GravarMesContribuicoes(platform::db::Session &sessao, const OrigemFechamento &origem,
                              const RegistroMes &registro, const std::function<Status()> &recalcular)
{
    if (Status s = conferirOrigem(origem, registro.competencia); !s)
        return s;
    auto arquivo = common::tabelas::NomeArquivoEmpresa(QStringLiteral("PSAC"), origem.codigoEmpresa);
    if (!arquivo)
        return arquivo.error();
    {
        // The inner block ends the life of the transaction and of the table before recalcular is
        // called.
        platform::db::Table psac(&sessao);
        psac.setDatabaseName(QDir(origem.pastaDados).filePath(origem.codigoEmpresa));
        psac.setTableName(*arquivo);
        if (Status s = psac.open(); !s)
            return s;
        platform::db::Transaction tx(psac);
        if (!tx.status())
            return tx.status();
        // No company is passed, because this file lies in the company's own folder and has the
        // company code in its name.
        if (Status s = editarLinhaDaData(psac, cf::Data, registro.data); !s)
            return s;
        psac.field(cf::Data).setValue(registro.data);
        psac.field(cf::Competencia_SemAcento).setAsString(registro.competencia);
        psac.field(cf::Segurados).setAsCurrency(registro.segurados);
        psac.field(cf::Empresa).setAsCurrency(registro.empresa);
        psac.field(cf::Terceiros).setAsCurrency(registro.terceiros);
        psac.field(cf::Deducoes).setAsCurrency(registro.deducoes);
        psac.field(cf::Total_liquido).setAsCurrency(registro.totalLiquido);
        if (Status s = psac.post(); !s)
            return s;
        // From here on the PSAC row stays recorded, even if recalcular or the SEFIP step fails;
        // calling the function again finds it by date and edits it.
        if (Status s = tx.commit(); !s)
            return s;
    }
    // An error in the recalculation stops the function before the SEFIP row is touched.
    if (recalcular)
        if (Status s = recalcular(); !s)
            return s;
    {
        platform::db::Table sefip(&sessao);
        sefip.setDatabaseName(origem.pastaDados);
        sefip.setTableName(QStringLiteral("SEFIPADI.DB"));
        if (Status s = sefip.open(); !s)
            return s;
        platform::db::Transaction tx(sefip);
        if (!tx.status())
            return tx.status();
        // SEFIPADI.DB lies in the common data folder, so date and company together identify the
        // row.
        if (Status s = editarLinhaDaData(sefip, cf::DataCompetencia, registro.data, origem.codigoEmpresa); !s)
            return s;
        sefip.field(cf::CodigoEmpresa).setAsString(origem.codigoEmpresa);
        sefip.field(cf::DataCompetencia).setValue(registro.data);
        sefip.field(cf::Competencia_SemAcento).setAsString(registro.competencia);
        sefip.field(cf::Deducao13SalMaternidade).setAsCurrency(registro.deducaoMaternidade13);
        if (Status s = sefip.post(); !s)
            return s;
        if (Status s = tx.commit(); !s)
            return s;
    }
    // The second run comes after the SEFIP row is committed, so it can take the maternity
    // deduction into account; its status is the result of the whole operation.
    return recalcular ? recalcular() : Status();
}

} // namespace folha::fechamento
