// O fechamento mensal: abertura das tabelas da empresa e ordem dos passos.
#include "fiscal/apuracao/fechamento.h"

#include "fiscal/apuracao/calculos.h"
#include "fiscal/apuracao/mesescontrole.h"
#include "fiscal/dados/tdm2.h"
#include "fiscal/tabelas/campos.h"
#include "fiscal/tabelas/mesesmensais.h"
#include "fiscal/tabelas/nomearquivo.h"
#include "platform/db/query.h"
#include "platform/db/table.h"
#include "platform/db/transactiongroup.h"
#include "platform/errors/logfailure.h"

#include <QDate>

#include <iterator>
#include <vector>

namespace fiscal::apuracao {

using platform::Result;

namespace {

// One row per company table that AbrirTabelas goes through. A table added to the list is opened
// without more code there, and one with a semear operation also joins the transaction in
// FecharEmpresa.
struct TabelaFechamento {
    const char *prefixo;
    // Pointer to a member of TDM2, resolved with dm2.*(t.conjunto), so the list can stay constant
    // while the module is supplied at run time.
    platform::db::Table dados::TDM2::*conjunto;
    const char *indice;
    // Null for the cash table and the three books, which get no twelve rows and stay out of the
    // transaction group.
    const char *semear;  // operação das doze linhas, nas tabelas mensais
    int andamento;
};

// The order matters: Entr and Said come before Serv because the books are totalled as soon as Serv
// opens, and that reads all three files. The positions rise with the rows and stay below the 27
// reported at the end of the opening.
const TabelaFechamento kTabelasFechamento[] = {
    {"Caix", &dados::TDM2::Caixa, "DATA INDEX", nullptr, 1},
    {"Entr", &dados::TDM2::Entradas, "DIA MES INDEX", nullptr, 3},
    {"Said", &dados::TDM2::Saidas, "DIA MES INDEX", nullptr, 5},
    {"Serv", &dados::TDM2::Servicos, "DIA MES INDEX", nullptr, 6},
    {"Rece", &dados::TDM2::Receitas, "MES INDEX", "CriaCampoReceita", 9},
    {"Simp", &dados::TDM2::Simples, "MES INDEX", "CriaCampoSimples", 12},
    {"SiPa", &dados::TDM2::SimplesP, "MES INDEX", "CriaCampoSimplesEstadual", 13},
    {"IRPJ", &dados::TDM2::IRPJ, "MES INDEX", "CriaCampoIRPJ", 14},
    {"CSSL", &dados::TDM2::CSSL, "MES INDEX", "CriaCampoCSSL", 16},
    {"Cofi", &dados::TDM2::COFINS, "MES INDEX", "CriaCampoCofins", 18},
    {"Pis", &dados::TDM2::PIS, "MES INDEX", "CriaCampoPIS", 21},
    {"Comp", &dados::TDM2::Compras, "MES INDEX", "CriaCampoCompras", 25},
};

// Calling an empty std::function throws, and the callers' default argument is an empty one, hence
// the test.
void avancar(const std::function<void(int)> &andamento, int posicao)
{
    if (andamento)
        andamento(posicao);
}

} // namespace

FechamentoMensal::FechamentoMensal(ConjuntosFechamento conjuntos, ParametrosFechamento parametros)
    : m_c(conjuntos), m_p(std::move(parametros))
{
}

// An exercise that is not a number converts to 0, which QDate rejects as a year, so the text comes
// back empty.
QString FechamentoMensal::primeiroDia() const
{
    return QDate(m_p.exercicio.toInt(), m_p.mes, 1).toString(QStringLiteral("dd/MM/yyyy"));
}

QString FechamentoMensal::ultimoDia() const
{
    const QDate inicio(m_p.exercicio.toInt(), m_p.mes, 1);
    // Stepping back from the first day of the next month gives the right length for each month:
    // for February 2008, 01/03/2008 minus one day is 29/02/2008.
    return inicio.addMonths(1).addDays(-1).toString(QStringLiteral("dd/MM/yyyy"));
}

// Chooses between the two CFOP schemes: "2002" still gives false, "2003" gives true. Text that is
// not a number counts as 0 and so gives false.
bool FechamentoMensal::novoCfop() const
{
    return m_p.exercicio.toInt() > 2002;
}

// Read from the current row of the company table, so the answer changes as soon as that cursor
// moves.
bool FechamentoMensal::optanteSimples() const
{
    return m_c.empresas->field(fiscal::campos::Optante_pelo_Simples).asBool();
}

QString FechamentoMensal::periodoIRPJ() const
{
    return m_c.empresas->field(fiscal::campos::PrdoAprcIRPJCSSL).asString();
}

// Relies on m_codigo, which FecharEmpresa sets from the current company and checks before calling.
// It stops at the first problem, leaving the tables already opened as they are.
Status FechamentoMensal::AbrirTabelas(const std::function<void(int)> &andamento)
{
    // Set before any work so that each early return below counts as an opening failure. It is
    // cleared once the tables, the books and the CFOP marks have all loaded, and
    // ExecutarFechamento uses it to decide whether to ask about going on.
    m_falhouAbertura = true;
    m_faltouTabela = false;
    dados::TDM2 &dm2 = *m_c.dm2;
    for (const TabelaFechamento &t : kTabelasFechamento) {
        auto arquivo = tabelas::NomeArquivoEmpresa(QString::fromLatin1(t.prefixo), m_codigo);
        if (!arquivo)
            return arquivo.error();
        // Updated before the table is touched, so a failure in the lines below is reported with
        // the name of the table that caused it.
        m_tabelaAtual = QStringLiteral("Tabela: ") + QString::fromLatin1(t.prefixo) + m_codigo + QStringLiteral(".DB");
        if (m_aoAbrirTabela)
            m_aoAbrirTabela(m_tabelaAtual);
        platform::db::Table &tabela = dm2.*(t.conjunto);
        // The same table objects serve each company of a batch and may still be open on the
        // previous one's file, so they are closed before being pointed elsewhere.
        tabela.close();
        tabela.setDatabaseName(m_p.pastaExercicio);
        tabela.setTableName(*arquivo);
        if (!tabela.exists()) {
            // Kept apart from other opening errors because the batch shows this case in its own
            // message box before asking whether to continue.
            m_faltouTabela = true;
            return platform::makeError(MensagemTabelaInexistente(), m_tabelaAtual);
        }
        if (t.semear) {
            // As doze linhas sem perder os meses que já existem.
            const tabelas::TabelaMensal *mensal = tabelas::TabelaMensalDaOperacao(QString::fromLatin1(t.semear));
            // The year calculations refuse a table without its twelve rows, so these have to be in
            // place before the steps run.
            auto ajuste = tabelas::GarantirDozeMeses(tabela, *mensal, m_p.pastaExercicio, m_codigo);
            if (!ajuste)
                return ajuste.error();
        }
        if (Status s = tabela.setIndexName(QString::fromLatin1(t.indice)); !s)
            return s;
        // Aberta aqui, a tabela já está na primeira linha; aberta para as doze linhas,
        // a troca de índice a deixou na linha em que estava, e volta à primeira.
        if (!tabela.isActive()) {
            if (Status s = tabela.open(); !s)
                return s;
        } else if (Status s = tabela.first(); !s) {
            return s;
        }
        avancar(andamento, t.andamento);
        // By now the three book files are known to exist. Totals are loaded once here and kept in
        // members for the steps, and an error still counts as an opening failure.
        if (QLatin1String(t.prefixo) == QLatin1String("Serv"))
            if (Status s = carregarLivros(); !s)
                return s;
    }
    if (Status s = carregarCfop(); !s)
        return s;
    m_falhouAbertura = false;
    avancar(andamento, 27);
    return {};
}

// Touches just the rows whose percentage is still empty, so a second run finds nothing more to
// change. Each CFOP becomes a named parameter: a set of two gives ":Cfop0,:Cfop1" in the IN list.
// The set's order does not matter, since name and value are bound together.
Status FechamentoMensal::zerarPercentualVazio(const char *prefixo, const QSet<QString> &cfops)
{
    // An empty set would produce "IN ()", which is not valid SQL.
    if (cfops.isEmpty())
        return {};
    auto arquivo = tabelas::NomeArquivoEmpresa(QString::fromLatin1(prefixo), m_codigo);
    if (!arquivo)
        return arquivo.error();
    platform::db::Query q(m_c.sessao);
    q.setDatabaseName(m_p.pastaExercicio);
    QStringList marcadores;
    int n = 0;
    for (const QString &cfop : cfops) {
        const QString nome = QStringLiteral("Cfop%1").arg(n++);
        marcadores << u':' + nome;
        q.setParam(nome, cfop);
    }
    q.setParam(QStringLiteral("MesLivro"), TextoMes(m_p.mes));
    // Os nomes com espaços vão atrás do apelido; o vazio compara igual a ''.
    q.setSql(QStringLiteral("UPDATE \"") + *arquivo +
             QStringLiteral("\" L SET \"Perc. de Fat. p/ DARF\" = '0' WHERE SUBSTRING(L.\"Dia / Mês\" FROM 4 FOR 2) = "
                            ":MesLivro AND L.\"Perc. de Fat. p/ DARF\" = '' AND TRIM(L.CFOP) IN (") +
             marcadores.join(u',') + u')');
    auto feitas = q.execSql();
    if (!feitas)
        return feitas.error();
    return {};
}

Status FechamentoMensal::carregarLivros()
{
    const QString mes = TextoMes(m_p.mes);
    // One query shape for the three books. Services are read without CFOP and ICMS, so those two
    // members keep their defaults in m_servicos.
    const auto somar = [&](const char *prefixo, bool comCfop, std::vector<GrupoLivro> &grupos) -> Status {
        // Drops the groups of the previous company, which would otherwise be added to this one's.
        grupos.clear();
        auto arquivo = tabelas::NomeArquivoEmpresa(QString::fromLatin1(prefixo), m_codigo);
        if (!arquivo)
            return arquivo.error();
        platform::db::Query q(m_c.sessao);
        q.setDatabaseName(m_p.pastaExercicio);
        // The same text feeds both SELECT and GROUP BY, so the two lists cannot drift apart. The
        // field positions read below depend on its order.
        const QString colunas = comCfop ? QStringLiteral("L.CFOP, L.SN_CodAnexo, L.\"Perc. de Fat. p/ DARF\"")
                                        : QStringLiteral("L.SN_CodAnexo, L.\"Perc. de Fat. p/ DARF\"");
        QString sql = QStringLiteral("SELECT ") + colunas + QStringLiteral(", SUM(L.\"Valor Contábil\") AS V");
        if (comCfop)
            sql += QStringLiteral(", SUM(L.ICMS) AS I");
        sql += QStringLiteral(" FROM \"") + *arquivo +
               QStringLiteral("\" L WHERE SUBSTRING(L.\"Dia / Mês\" FROM 4 FOR 2) = :MesLivro GROUP BY ") + colunas;
        q.setSql(sql);
        q.setParam(QStringLiteral("MesLivro"), mes);
        if (Status s = q.open(); !s)
            return s;
        platform::db::Field *cfop = comCfop ? &q.field(0) : nullptr;
        // Shifts the positions when CFOP comes first. With it, annex, percentage, value and ICMS
        // are fields 1, 2, 3 and 4; without it, annex, percentage and value are 0, 1 and 2.
        const int base = comCfop ? 1 : 0;
        for (; !q.eof();) {
            // The database groups the raw text and the trimming happens here, so two groups may
            // end with the same keys. Code that reads the vector should add up the matches, not
            // stop at the first.
            GrupoLivro g;
            if (cfop)
                g.cfop = cfop->asString().trimmed();
            g.anexo = q.field(base).asString().trimmed();
            g.percentualDarf = q.field(base + 1).asString().trimmed();
            g.valor = q.field(base + 2).asCurrency();
            if (comCfop)
                g.icms = q.field(base + 3).asCurrency();
            grupos.push_back(g);
            if (Status s = q.next(); !s)
                return s;
        }
        return {};
    };
    if (Status s = somar("Said", true, m_saidas); !s)
        return s;
    if (Status s = somar("Entr", true, m_entradas); !s)
        return s;
    if (Status s = somar("Serv", false, m_servicos); !s)
        return s;

    // As retenções dos serviços com data no mês.
    auto arquivo = tabelas::NomeArquivoEmpresa(QStringLiteral("Serv"), m_codigo);
    if (!arquivo)
        return arquivo.error();
    platform::db::Query q(m_c.sessao);
    q.setDatabaseName(m_p.pastaExercicio);
    q.setSql(QStringLiteral("SELECT SUM(IMPFONTE) AS IMPFONTE, SUM(VlrRetidoCSSL) AS VlrRetidoCSSL, "
                            "SUM(VlrRetidoCofins) AS VlrRetidoCofins, SUM(VlrRetidoPis) AS VlrRetidoPis FROM \"") +
             *arquivo + QStringLiteral("\" WHERE Data >= :Inicio AND Data <= :Fim"));
    // Unlike the sums above, which take the month from the day/month text, the withholdings are
    // chosen by the full date, with both ends included: 01/03/2010 to 31/03/2010 for March 2010.
    const QDate inicio(m_p.exercicio.toInt(), m_p.mes, 1);
    q.setParam(QStringLiteral("Inicio"), inicio);
    q.setParam(QStringLiteral("Fim"), inicio.addMonths(1).addDays(-1));
    if (Status s = q.open(); !s)
        return s;
    // SUM over no rows yields a row with nulls, not zero. Keeping that as an empty optional lets
    // the steps tell a month with nothing withheld on record from one whose total is zero.
    const auto retido = [&](int i) -> std::optional<Currency> {
        if (q.eof() || q.field(i).isNull())
            return std::nullopt;
        return q.field(i).asCurrency();
    };
    // The indexes follow the order of the SUM columns in the query above; change both together.
    m_irFonte = retido(0);
    m_retidoCssl = retido(1);
    m_retidoCofins = retido(2);
    m_retidoPis = retido(3);
    return {};
}

Status FechamentoMensal::carregarCfop()
{
    // Cleared before the early return, so up to 2002, or without the table, the map is empty and
    // holds nothing from an earlier company.
    m_cfop.clear();
    if (!novoCfop() || !m_c.novoCfop)
        return {};
    platform::db::Table &t = *m_c.novoCfop;
    if (!t.isActive())
        if (Status s = t.open(); !s)
            return s;
    // The table stays open between companies and the previous pass left it at its end, so without
    // this the next company would load no marks.
    if (Status s = t.first(); !s)
        return s;
    // Only an uppercase "S" sets a mark; an empty field or any other text counts as no.
    const auto sim = [&](const QString &campo) { return t.field(campo).asString().trimmed() == u"S"; };
    while (!t.eof()) {
        MarcasCfop m;
        m.faturamento = sim(fiscal::campos::CfTotFat);
        m.devolucaoFaturamento = sim(fiscal::campos::CfTotDevFat);
        m.compra = sim(fiscal::campos::CfTotCmpr);
        m.devolucaoCompra = sim(fiscal::campos::CfTotDevCmpr);
        // If a CFOP appears twice after trimming, the later row replaces the earlier one; the
        // marks are not combined.
        m_cfop.insert(t.field(fiscal::campos::CFOP).asString().trimmed(), m);
        if (Status s = t.next(); !s)
            return s;
    }
    return {};
}

Status FechamentoMensal::FecharEmpresa(const std::function<void(int)> &andamento)
{
    // One object closes the whole batch, so findings, totals and the table label are reset here
    // for each company.
    m_achados.clear();
    m_totais = {};
    m_codigo = m_c.empresas->field(fiscal::campos::Codigo).asString().trimmed();
    m_razao = m_c.empresas->field(fiscal::campos::Razao_Social).asString().trimmed();
    m_tabelaAtual.clear();
    // The code goes into file names and, through them, into the text of the queries, so it is
    // checked before any use. The failure is flagged as an opening one, which lets the batch offer
    // the next company.
    if (!tabelas::CodigoEmpresaValido(m_codigo)) {
        m_falhouAbertura = true;
        return platform::makeError(QStringLiteral("Código de empresa inválido: ") + m_codigo);
    }
    if (Status s = AbrirTabelas(andamento); !s)
        return s;
    dados::TDM2 &dm2 = *m_c.dm2;
    // As tabelas mensais que o fechamento grava: todas numa só gravação da empresa,
    // que os passos vão completando (cada passo lê o que o anterior gravou na mesma
    // conexão) e que vai ao disco uma vez, no fim, em todas ou em nenhuma, mesmo se o
    // programa parar entre os arquivos. Um passo que falha desfaz o que a empresa
    // gravou nelas.
    platform::db::TransactionGroup transacao;
    // The twelve rows added during the opening were written before this group existed, so undoing
    // the group does not cover them.
    for (const TabelaFechamento &t : kTabelasFechamento)
        if (t.semear)
            if (Status s = transacao.add((dm2.*(t.conjunto)).connection()); !s)
                return s;
    const QString periodo = periodoIRPJ();
    struct Passo {
        std::function<Status()> executar;
        int andamento;
    };
    // Within each tax the month's value comes first, then the amount due, then the running total,
    // because each reads what the one before wrote. Moving a step also means keeping the progress
    // positions rising to 200.
    const Passo passos[] = {
        {[&] { return ReceitaBruta(); }, 32},
        {[&] { return CalcularBaseCalculoReceita(dm2.Receitas); }, 41},
        {[&] { return CalcularBaseCalculoAcumulada(dm2.Receitas); }, 50},
        {[&] { return Compras(); }, 62},
        {[&] { return CalcularComprasMercadorias(dm2.Compras); }, 75},
        {[&]() -> Status {
             // A company outside the Simples skips this calculation without error, but the two
             // year calculations that follow still run on its Simples table.
             if (!optanteSimples())
                 return {};
             // The first day of the month is compared with 1 July 2007: June 2007 goes to
             // SimplesFederal, July 2007 to SimplesNacional.
             return QDate(m_p.exercicio.toInt(), m_p.mes, 1) < QDate(2007, 7, 1) ? SimplesFederal() : SimplesNacional();
         },
         86},
        {[&] { return CalcularSimplesARecolher(dm2.Simples); }, 92},
        {[&] { return CalcularSimplesAcumulado(dm2.Simples); }, 100},
        {[&] { return IRPJ(); }, 108},
        {[&] { return CalcularIRPJARecolher(dm2.IRPJ, periodo); }, 119},
        {[&] { return CalcularIRPJAcumulado(dm2.IRPJ); }, 125},
        {[&] { return CSLL(); }, 132},
        {[&] { return CalcularCSSLARecolher(dm2.CSSL, periodo); }, 141},
        {[&] { return CalcularCSSLAcumulada(dm2.CSSL); }, 150},
        {[&] { return Cofins(); }, 160},
        {[&] { return CalcularCofinsARecolher(dm2.COFINS); }, 165},
        {[&] { return CalcularCofinsAcumulado(dm2.COFINS); }, 175},
        {[&] { return Pis(); }, 177},
        {[&] { return CalcularPISARecolher(dm2.PIS); }, 178},
        {[&] { return CalcularPISAcumulado(dm2.PIS); }, 180},
        {[&] { return SimplesPaulista(); }, 185},
        {[&] { return CalcularSimplesPaulistaARecolher(dm2.SimplesP); }, 196},
        {[&] { return CalcularSimplesPaulistaAcumulado(dm2.SimplesP); }, 200},
    };
    for (size_t i = 0; i < std::size(passos); ++i) {
        // The opening flag is already false here, so an error from a step ends the batch instead
        // of leading to the question about the next company.
        if (Status s = passos[i].executar(); !s)
            return s;
        // A empresa vai ao disco antes de a barra chegar ao fim.
        if (i + 1 == std::size(passos))
            if (Status s = transacao.commit(); !s)
                return s;
        avancar(andamento, passos[i].andamento);
    }
    return {};
}

// Writes the given field and text pairs to the current company's row, all in one post. If a field
// refuses its text, the whole edit is cancelled, including changes that were pending before the
// call.
Status FechamentoMensal::gravarEmpresa(const std::vector<std::pair<QString, QString>> &textos)
{
    platform::db::Table &e = *m_c.empresas;
    // Comparing first avoids an edit and a post on the company record when the texts are already
    // there.
    bool muda = false;
    for (const auto &[campo, texto] : textos)
        muda = muda || e.field(campo).asString() != texto;
    if (!muda)
        return {};
    if (!e.isEditing())
        if (Status s = e.edit(); !s)
            return s;
    for (const auto &[campo, texto] : textos)
        if (!e.field(campo).setAsString(texto)) {
            // Copied before the cancel, another operation on the same table that could replace its
            // last error. A failure of the cancel itself is just logged, so the caller gets the
            // original cause.
            const platform::Error erro = e.lastError();
            platform::logFailure(e.cancel(), u"cancelar a edição da empresa");
            return erro;
        }
    return e.post();
}

Result<double> FechamentoMensal::aliquotaEmpresa(const QString &campo) const
{
    platform::db::Field &f = m_c.empresas->field(campo);
    const QString texto = f.asString().trimmed();
    if (texto.isEmpty())
        return 0.0;
    // A numeric field is read directly; the comma handling below is for rates stored as text.
    if (f.kind() != platform::db::FieldKind::Text)
        return f.asFloat();
    bool ok = false;
    const double v = QString(texto).replace(u',', u'.').toDouble(&ok);
    if (!ok)
        return platform::makeError(QStringLiteral("A alíquota \"") + texto + QStringLiteral("\" do campo ") + campo +
                                       QStringLiteral(" da empresa ") + m_razao + QStringLiteral(" não é um número."),
                                   campo);
    return v;
}

// --- O lote de empresas ---------------------------------------------------------------

ResultadoFechamento ExecutarFechamento(const ConjuntosFechamento &conjuntos, const ParametrosFechamento &parametros,
                                       bool subsequentes, const RetornosFechamento &retornos)
{
    ResultadoFechamento r;
    platform::db::Table &empresas = *conjuntos.empresas;
    FechamentoMensal fechamento(conjuntos, parametros);
    fechamento.aoAbrirTabela(retornos.tabela);
    bool lote = subsequentes;
    bool primeira = true;
    while (true) {
        // The first company starts without this check. It matters most after a company that failed
        // to open, since that path jumps back here without passing the check at the end of the
        // loop.
        if (!primeira && retornos.cancelado && retornos.cancelado()) {
            r.fim = FimFechamento::Cancelado;
            return r;
        }
        primeira = false;
        if (retornos.andamento)
            retornos.andamento(0);
        const Status s = fechamento.FecharEmpresa(retornos.andamento);
        if (!s && fechamento.falhouNaAbertura()) {
            QString mensagem = QStringLiteral("  Erro ao acessar a ") + fechamento.tabelaAtual() +
                               QStringLiteral("\n  da empresa ") +
                               empresas.field(fiscal::campos::Razao_Social).asString().trimmed() + QStringLiteral("  ");
            // A tabela que falta tem a sua mensagem, numa caixa simples, antes do erro
            // de acesso; outro erro vai junto do erro de acesso.
            if (fechamento.faltouTabela()) {
                if (retornos.avisos)
                    retornos.avisos(
                        {common::Achado{common::Interacao::Tipo::Simples, MensagemTabelaInexistente(), {}, true}});
            } else {
                mensagem += QStringLiteral("\n\n") + s.error().text();
            }
            // Without a callback the answer counts as no. The result then carries no error,
            // because the message has already been handed to the caller through the question.
            if (!retornos.continuarComProxima || !retornos.continuarComProxima(mensagem)) {
                r.fim = FimFechamento::Interrompido;
                return r;
            }
            // Sim: a próxima empresa, em lote ou sozinha.
            if (Status n = empresas.next(); !n || empresas.eof()) {
                r.fim = FimFechamento::Interrompido;
                return r;
            }
            continue;
        }
        if (!s) {
            r.fim = FimFechamento::Interrompido;
            r.erro = s.error();
            return r;
        }
        // Counts companies whose steps and commit all succeeded. With three companies, the second
        // failing to open and the user going on, the batch ends with 2 and Concluido.
        ++r.fechadas;
        if (retornos.avisos && !fechamento.achados().empty())
            retornos.avisos(fechamento.achados());
        if (!lote)
            return r;
        // Checked before moving on, so a cancel seen here leaves the cursor on the company just
        // closed.
        if (retornos.cancelado && retornos.cancelado()) {
            r.fim = FimFechamento::Cancelado;
            return r;
        }
        if (Status n = empresas.next(); !n) {
            r.fim = FimFechamento::Interrompido;
            r.erro = n.error();
            return r;
        }
        if (empresas.eof())
            return r;
    }
}

QString MensagemTabelaInexistente()
{
    return QStringLiteral("Tabela inexistente. Entre no Cadastro de\nEmpresas e clique no botão Criar Tabelas");
}

// An interrupted batch gets an empty text, since its cause is in the result's error or was already
// shown in the question. A cancel before any company closes reads "Cancelado (0 empresas
// fechadas)."; the singular is used for exactly 1.
QString TextoFimFechamento(const ResultadoFechamento &resultado)
{
    switch (resultado.fim) {
    case FimFechamento::Concluido:
        return QStringLiteral("Concluído.");
    case FimFechamento::Cancelado:
        return resultado.fechadas == 1 ? QStringLiteral("Cancelado (1 empresa fechada).")
                                       : QStringLiteral("Cancelado (%1 empresas fechadas).").arg(resultado.fechadas);
    case FimFechamento::Interrompido:
        break;
    }
    return QString();
}

} // namespace fiscal::apuracao
