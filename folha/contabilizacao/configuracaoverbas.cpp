// Preparação, sugestões e cópia da configuração das verbas para o diário.
#include "folha/contabilizacao/configuracaoverbas.h"

#include "common/tabelas/camposfolha.h"
#include "common/tabelas/nomearquivo.h"
#include "folha/contabilizacao/lotesfolha.h"
#include "folha/contabilizacao/parametrosintegracao.h"
#include "platform/db/transaction.h"
#include "platform/errors/abort.h"

#include <QHash>
#include <QSet>

#include <map>
#include <tuple>
#include <vector>

namespace folha::contabilizacao {

namespace cf = folha::campos;
using platform::Status;
using platform::db::Dataset;
using platform::text::Currency;

// The position in this array is the second part of ChaveVerba: lerVerbas stores the index and
// PrepararVerbas turns it back into the origin text. That text is saved in OrgmVerb and compared
// literally by despesa, adiantamento and SugerirDatas, so a changed spelling here has to be
// changed there too, and in the rows already saved.
const std::array<OrigemVerba, 5> kOrigensVerbas = {{
    {"Paga", kOrigemMensal},
    {"PagF", kOrigemFerias},
    {"PagR", kOrigemRescisao},
    {"PagD", u"13o. Salário 1"},
    {"PgD2", u"13o. Salário 2"},
}};

QString TextoOrigem(const QString &origem)
{
    return origem == QStringView(kOrigemMensal) ? QStringLiteral("Folha mensal") : origem;
}

namespace {

bool vazio(Dataset &d, const QString &campo) { return TextoCampo(d, campo).isEmpty(); }

// Both limits are included. The text must be a number of exactly two characters: "75" lies between
// 70 and 84, while "A6" fails the conversion and "075" fails the length test.
bool rotinaEntre(const QString &r, int de, int ate)
{
    bool ok = false;
    const int n = r.toInt(&ok);
    return ok && r.size() == 2 && n >= de && n <= ate;
}

bool rotinaEm(const QString &r, std::initializer_list<const char *> lista)
{
    for (const char *c : lista)
        if (r == QLatin1String(c))
            return true;
    return false;
}

// Uma conta sugerida com a sua descrição.
struct Conta {
    QString codigo, descricao;
    // An account without a code means "nothing to suggest", even when it has a description. The
    // por lambda and gravarSeVazia both rely on this to leave the target field as it was.
    bool definida() const { return !codigo.isEmpty(); }
};

struct Sugestao {
    // A member left empty means that no rule had a value for it, and SugerirContas then leaves the
    // matching field of the row alone.
    Conta prvsDebito, prvsCredito, pgtoDebito, pgtoCredito;
    QString histPrvs, histPgto;
};

const Conta kSalariosPagar{QStringLiteral("214.101-5"), QStringLiteral("Salários e Ordenados a Pagar")};
// Com "p" minúsculo nas regras da contribuição sindical, do INSS e do IRRF descontados.
const Conta kSalariosPagarMinusculo{QStringLiteral("214.101-5"), QStringLiteral("Salários e Ordenados a pagar")};
const Conta kFgtsRecolher{QStringLiteral("214.102-3"), QStringLiteral("Fgts a Recolher")};
const Conta kInssRecolher{QStringLiteral("214.103-1"), QStringLiteral("Inss a Recolher")};
const Conta kIrrfRecolher{QStringLiteral("213.104-6"), QStringLiteral("Irrf a Recolher")};
const Conta kSindicalRecolher{QStringLiteral("214.106-2"), QStringLiteral("Contrib. Sindical a Recolher")};
const Conta kIndenizacoes{QStringLiteral("364.017-2"), QStringLiteral("Indenizações e Aviso Prévio")};

// A conta de despesa da origem.
Conta despesa(const QString &origem)
{
    if (origem == QStringView(kOrigemMensal))
        return {QStringLiteral("364.001-5"), QStringLiteral("Salários e Ordenados")};
    if (origem == QStringView(kOrigemFerias))
        return {QStringLiteral("364.010-6"), QStringLiteral("Férias")};
    // The first twelve characters are exactly "13o. Salário", so "13o. Salário 1" and "13o.
    // Salário 2" share one expense account.
    if (origem.left(12) == QStringLiteral("13o. Salário"))
        return {QStringLiteral("364.008-1"), QStringLiteral("13o. Salário")};
    if (origem == QStringView(kOrigemRescisao))
        return kIndenizacoes;
    return {};
}

// A conta de adiantamento da origem.
Conta adiantamento(const QString &origem)
{
    if (origem == QStringView(kOrigemMensal) || origem == QStringView(kOrigemRescisao))
        return {QStringLiteral("117.001-5"), QStringLiteral("Adiantamentos de Salários")};
    if (origem == QStringView(kOrigemFerias))
        return {QStringLiteral("117.002-3"), QStringLiteral("Adiantamentos de Férias")};
    if (origem.startsWith(QStringLiteral("13o. Salário")))
        return {QStringLiteral("117.003-1"), QStringLiteral("Adiantamentos de 13o. Salário")};
    return {};
}

// As regras do plano padrão, na ordem: as que casam escrevem os seus campos, as
// posteriores sobre as anteriores.
Sugestao sugestao(const QString &pd, const QString &r, const QString &origem, const QString &contaCaixa)
{
    // The blocks below are independent ifs, so a later match overwrites an earlier one. A
    // deduction of routine 84 first gets the expense account as provision credit with history
    // 3001, then the INSS block changes the credit to 214.103-1 and the history to 3005. Moving a
    // block changes the result.
    Sugestao s;
    // When contaCaixa is empty this account has a description but no code, so gravarSeVazia writes
    // neither of the two and the payment credit stays blank.
    const Conta caixa{contaCaixa, QStringLiteral("Caixa ou Banco")};
    const auto por = [](Conta &campo, const Conta &conta) {
        if (conta.definida())
            campo = conta;
    };
    const bool p = pd == QLatin1String("P"), d = pd == QLatin1String("D");
    // Earnings debit the expense account of the origin and credit salaries payable. Routine 09 is
    // in this list but not in the one for deductions, because a deduction of routine 09 has its
    // own block further down.
    if (p && (rotinaEm(r, {"00", "01", "02", "03", "04", "05", "06", "A6", "07", "08", "09", "10", "17", "18", "19",
                           "20", "21", "24", "26", "35", "36", "60", "61", "62", "63"})
              || rotinaEntre(r, 70, 84))) {
        por(s.prvsDebito, despesa(origem));
        s.prvsCredito = kSalariosPagar;
        s.histPrvs = QStringLiteral("3001");
    }
    if (d && (rotinaEm(r, {"00", "01", "02", "03", "04", "05", "06", "A6", "07", "08", "10", "15", "16", "17", "18",
                           "19", "20", "21", "24", "26", "35", "36", "60", "61", "62", "63", "83", "84"})
              || rotinaEntre(r, 70, 78))) {
        // The mirror of the earnings rule: a deduction debits salaries payable and credits the
        // expense account, which takes back part of the expense.
        s.prvsDebito = kSalariosPagar;
        por(s.prvsCredito, despesa(origem));
        s.histPrvs = QStringLiteral("3001");
    }
    // Routine 79 must be a deduction here, but 80 to 82 match with either sign. An earning of
    // routine 80 has already passed through the first rule, so only its debit changes to FGTS
    // payable; its credit stays in salaries payable unless the origin is the rescission.
    if ((d && r == QLatin1String("79")) || rotinaEm(r, {"80", "81", "82"})) {
        s.prvsDebito = kFgtsRecolher;
        if (origem == QStringView(kOrigemRescisao))
            s.prvsCredito = kIndenizacoes;
        s.histPrvs = QStringLiteral("3001");
    }
    if (d && r == QLatin1String("30")) {
        s.prvsDebito = kSalariosPagar;
        por(s.prvsCredito, adiantamento(origem));
        s.pgtoDebito = kSalariosPagar;
        s.pgtoCredito = caixa;
        s.histPrvs = s.histPgto = QStringLiteral("3000");
    }
    if (d && r == QLatin1String("09")) {
        s.prvsDebito = kSalariosPagarMinusculo;
        // The account credited by the provision is the one debited by the payment, so the payment
        // clears the liability that the provision raised. Routines 12 and 14 follow the same
        // scheme with their own accounts.
        s.prvsCredito = s.pgtoDebito = kSindicalRecolher;
        s.pgtoCredito = caixa;
        s.histPrvs = QStringLiteral("3005");
        s.histPgto = QStringLiteral("3024");
    }
    if (d && rotinaEm(r, {"11", "84"})) {
        s.prvsDebito = kSalariosPagarMinusculo;
        s.prvsCredito = kInssRecolher;
        s.histPrvs = QStringLiteral("3005");
    }
    if (p && r == QLatin1String("13")) {
        // The reverse of the INSS deduction above: this earning lowers the INSS payable and raises
        // the salaries payable.
        s.prvsDebito = kInssRecolher;
        s.prvsCredito = kSalariosPagar;
        s.histPrvs = QStringLiteral("3006");
    }
    if (d && r == QLatin1String("12")) {
        s.prvsDebito = kSalariosPagarMinusculo;
        s.prvsCredito = s.pgtoDebito = kIrrfRecolher;
        s.pgtoCredito = caixa;
        s.histPrvs = s.histPgto = QStringLiteral("3005");
    }
    if (p && r == QLatin1String("14")) {
        s.prvsDebito = {QStringLiteral("364.015-3"), QStringLiteral("Fgts")};
        s.prvsCredito = s.pgtoDebito = kFgtsRecolher;
        s.pgtoCredito = caixa;
        s.histPrvs = QStringLiteral("3012");
        s.histPgto = QStringLiteral("3023");
    }
    // Routine 93 has a payment side alone. The provision members stay empty, so SugerirContas
    // writes no provision account or history for it.
    if (p && r == QLatin1String("93")) {
        s.pgtoDebito = kSalariosPagar;
        s.pgtoCredito = caixa;
        s.histPgto = QStringLiteral("3021");
    }
    return s;
}

// The code field alone decides: if it is filled, neither field is touched; if it is empty, code
// and description are written together, so that the description belongs to the code. The row must
// already be in edit or append state.
void gravarSeVazia(Dataset &d, const QString &campoCodigo, const QString &campoDescricao, const Conta &conta)
{
    if (!conta.definida() || !vazio(d, campoCodigo))
        return;
    d.field(campoCodigo).setAsString(conta.codigo);
    d.field(campoDescricao).setAsString(conta.descricao);
}

// Uma verba paga na competência: a soma das linhas de mesma verba do funcionário.
struct VerbaPaga {
    QString descricao, proventoDesconto, rotina;
    Currency valor;
};
// Funcionário, ordem da origem, verba.
using ChaveVerba = std::tuple<QString, int, QString>;

// Fills the map that PrepararVerbas walks later. The key order (employee, origin index, verba)
// keeps the verbas of one employee side by side, which the lower_bound search there depends on.
// The first file that fails ends the reading and its error is returned.
Status lerVerbas(const ContextoPreparacao &c, const QString &codigoEmpresa, std::map<ChaveVerba, VerbaPaga> &verbas)
{
    for (int o = 0; o < static_cast<int>(kOrigensVerbas.size()); ++o) {
        const auto arquivo = common::tabelas::NomeArquivoEmpresa(QString::fromLatin1(kOrigensVerbas[o].prefixo), codigoEmpresa);
        if (!arquivo)
            return arquivo.error();
        const Status s = PercorrerArquivo(c.sessao, c.pastaEmpresa, *arquivo, [&](Dataset &itens) {
            if (TextoCampo(itens, cf::Competencia_SemAcento) != c.competencia)
                return;
            // The subscript creates a zeroed entry the first time a key appears and finds the same
            // entry afterwards. Two rows of 100,00 and 50,00 for the same employee, origin and
            // verba end as one entry of 150,00.
            VerbaPaga &v = verbas[{TextoCampo(itens, cf::Codigo_do_funcionario_SemAcento), o,
                                    TextoCampo(itens, cf::Codigo_da_verba_SemAcento)}];
            // Description, sign and routine are assigned rather than accumulated, so with repeated
            // rows the last one read decides them.
            v.descricao = itens.field(cf::Descricao_da_verba).asString();
            v.proventoDesconto = TextoCampo(itens, cf::Provento_Desconto);
            v.rotina = TextoCampo(itens, cf::Codigo_rotina_mensal);
            v.valor += itens.field(cf::Valor).asCurrency();
        });
        if (!s)
            return s;
    }
    return {};
}

} // namespace

DatasEmpresa LerDatasEmpresa(Dataset &empresa)
{
    DatasEmpresa d;
    d.provisao = empresa.field(cf::ItgrDtPrvsFolha).asDate();
    d.adiantamento = empresa.field(cf::ItgrDtPgtoAdiantFunc).asDate();
    d.folha = empresa.field(cf::ItgrDtPgtoFolhaFunc).asDate();
    d.inss13 = empresa.field(cf::ItgrDtPgtoInss13).asDate();
    d.fgts = empresa.field(cf::ItgrDtPgtoFgts).asDate();
    d.irrf = empresa.field(cf::ItgrDtPgtoIrrf).asDate();
    d.sindical = empresa.field(cf::ItgrDtPgtoSindical).asDate();
    return d;
}

// Unlike the accounts, the dates are overwritten even when the row already has some. The tests run
// from specific to general: routine 30, then rescission or routines 70 to 84, then the remaining
// origins. A row that matches none of them keeps its dates.
void SugerirDatas(Dataset &cfg, const DatasEmpresa &d, const QDate &demissao)
{
    const QString o = TextoCampo(cfg, cf::OrgmVerb);
    // The rules compare two characters, so whatever follows them in the routine field is ignored.
    // SugerirContas cuts the field in the same way.
    const QString r = TextoCampo(cfg, cf::RotinaMensalVerba).left(2);
    const auto datas = [&cfg](const QDate &provisao, const QDate &pagamento) {
        cfg.field(cf::DtLanctoPrvs).setAsDate(provisao);
        cfg.field(cf::DtLanctoPgto).setAsDate(pagamento);
    };
    const auto pagamento = [&cfg](const QDate &data) { cfg.field(cf::DtLanctoPgto).setAsDate(data); };
    // Tested before the origin, so an advance deducted in a rescission gets the advance date and
    // not the dismissal date.
    if (r == QLatin1String("30")) {
        datas(d.adiantamento, d.adiantamento);
    } else if (o == QStringView(kOrigemRescisao) || rotinaEntre(r, 70, 84)) {
        // Sem a data de demissão, as datas da folha: lote sem data não vai ao diário.
        if (demissao.isValid())
            datas(demissao, demissao);
        else
            datas(d.provisao, d.folha);
        // Replaces the payment date alone. With a dismissal on 10/03/2024, a routine 09 row keeps
        // 10/03/2024 as provision date and takes the union contribution date for the payment.
        if (r == QLatin1String("09"))
            pagamento(d.sindical);
    } else if (o == QStringView(kOrigemMensal) || o == QStringView(kOrigemFerias)) {
        // The general pair for these two origins. The routines tested next replace the payment
        // date and leave the provision date as set here; routine 11, for example, matches none of
        // them and stays with the payroll payment date.
        datas(d.provisao, d.folha);
        if (r == QLatin1String("14"))
            pagamento(d.fgts);
        else if (r == QLatin1String("12"))
            pagamento(d.irrf);
        else if (r == QLatin1String("09"))
            pagamento(d.sindical);
    } else if (o == QStringLiteral("13o. Salário 2")) {
        // Provision and payment share the 13th-salary INSS date. There is no test for routine 12
        // in this branch or in the next one, so such a row keeps the general pair.
        datas(d.inss13, d.inss13);
        if (r == QLatin1String("14"))
            pagamento(d.fgts);
        else if (r == QLatin1String("09"))
            pagamento(d.sindical);
    } else if (o == QStringLiteral("13o. Salário 1")) {
        datas(d.provisao, d.provisao);
        if (r == QLatin1String("14"))
            pagamento(d.fgts);
        else if (r == QLatin1String("09"))
            pagamento(d.sindical);
    }
}

void SugerirContas(Dataset &cfg, const QString &contaCaixa)
{
    // The rules read sign, routine and origin from the row itself, so these fields must be filled
    // before the call.
    const Sugestao s = sugestao(TextoCampo(cfg, cf::ProventoOuDesconto), TextoCampo(cfg, cf::RotinaMensalVerba).left(2),
                                TextoCampo(cfg, cf::OrgmVerb), contaCaixa);
    gravarSeVazia(cfg, cf::Prvs_CodCtaDebt, cf::Prvs_DscrCtaDebt, s.prvsDebito);
    gravarSeVazia(cfg, cf::Prvs_CodCtaCred, cf::Prvs_DscrCtaCred, s.prvsCredito);
    gravarSeVazia(cfg, cf::Pgto_CodCtaDebt, cf::Pgto_DscrCtaDebt, s.pgtoDebito);
    gravarSeVazia(cfg, cf::Pgto_CodCtaCred, cf::Pgto_DscrCtaCred, s.pgtoCredito);
    // Each account pair and each history code is checked for itself. A row where the user
    // configured just the provision debit keeps it and still receives the other suggestions.
    if (!s.histPrvs.isEmpty() && vazio(cfg, cf::CodHistPrvs))
        cfg.field(cf::CodHistPrvs).setAsString(s.histPrvs);
    if (!s.histPgto.isEmpty() && vazio(cfg, cf::CodHistPgto))
        cfg.field(cf::CodHistPgto).setAsString(s.histPgto);
}

// The checks run in a fixed order and stop at the first failure, so the user sees one message at a
// time: accounts first, dates after.
std::optional<QString> ErroPreparacao(Dataset &e)
{
    // An option counts as marked when its field holds exactly "S"; any other content, blank
    // included, skips its check.
    const auto marcada = [&e](const QString &campo) { return TextoCampo(e, campo) == QLatin1String("S"); };
    const auto faltaConta = [&e](std::initializer_list<NomeCampo> campos) {
        for (const NomeCampo &c : campos)
            if (vazio(e, c))
                return true;
        return false;
    };
    if (marcada(cf::ItgrPrvsFolhaProLab)
        && faltaConta({cf::CodCtaProLabDebt, cf::CodCtaProLabCred, cf::CodCtaInssProLabDebt, cf::CodCtaInssProLabCred,
                       cf::CodCtaIrrfProLabDebt, cf::CodCtaIrrfProLabCred}))
        return QStringLiteral("Contas para Pro-Labore não informadas.");
    if (marcada(cf::ItgrPrvsFolhaAuton)
        && faltaConta({cf::CodCtaAutonDebt, cf::CodCtaAutonCred, cf::CodCtaInssAutonDebt, cf::CodCtaInssAutonCred,
                       cf::CodCtaIrrfAutonDebt, cf::CodCtaIrrfAutonCred}))
        return QStringLiteral("Contas para Folha de Autonômos não informadas.");
    if (marcada(cf::ItgrPrvs13Sal)
        && faltaConta({cf::CodCta13Debt, cf::CodCta13Cred, cf::CodCtaInss13Debt, cf::CodCtaInss13Cred,
                       cf::CodCtaFgts13Debt, cf::CodCtaFgts13Cred}))
        return QStringLiteral("Contas para Provisão de 13o. salário não informadas.");
    if (marcada(cf::ItgrPrvsFerias)
        && faltaConta({cf::CodCtaFeriasDebt, cf::CodCtaFeriasCred, cf::CodCtaInssFeriasDebt, cf::CodCtaInssFeriasCred,
                       cf::CodCtaFgtsFeriasDebt, cf::CodCtaFgtsFeriasCred}))
        return QStringLiteral("Contas para Provisão de férias não informadas.");
    // Required whatever options are marked, because SugerirDatas uses this date for the monthly,
    // vacation and first 13th-salary origins.
    if (e.field(cf::ItgrDtPrvsFolha).isNull())
        return QStringLiteral("Data de provisão da folha não informada.");
    if (marcada(cf::ItgrPgtoFolhaFunc)
        && (e.field(cf::ItgrDtPgtoAdiantFunc).isNull() || e.field(cf::ItgrDtPgtoFolhaFunc).isNull()))
        return QStringLiteral("Data de pagamento da folha de salários\rmensal ou adiantamento não informada.");
    if (marcada(cf::ItgrPgtoFolhaProLab) && e.field(cf::ItgrDtPgtoFolhaProLab).isNull())
        return QStringLiteral("Data de pagamento da folha de Pro-Labore não informada.");
    if (marcada(cf::ItgrPgtoFolhaAuton) && e.field(cf::ItgrDtPgtoFolhaAuton).isNull())
        return QStringLiteral("Data de pagamento da folha de autonômos não informada.");
    return std::nullopt;
}

// Runs in two passes over the configuration after loading payments and employees into memory. The
// first zeroes the existing rows and the second writes the paid amounts, so their order cannot be
// swapped: the zeroing would erase the new values.
Status PrepararVerbas(const ContextoPreparacao &c, common::Interacao &ui)
{
    if (const auto erro = ErroPreparacao(*c.empresa))
        return Recusar(ui, *erro);
    if (!CompetenciaCompleta(c.competencia))
        return platform::Error{QStringLiteral("Competência inválida: ") + c.competencia};
    common::Ampulheta ampulheta(ui);
    const QString empresa = TextoCampo(*c.empresa, cf::Codigo);
    const DatasEmpresa datas = LerDatasEmpresa(*c.empresa);
    const QString caixa = ContaCaixa(*c.empresa);
    std::map<ChaveVerba, VerbaPaga> verbas;
    // Read before the transaction starts, so a payroll file that fails to open or read ends the
    // operation with the configuration still untouched.
    if (Status s = lerVerbas(c, empresa, verbas); !s)
        return s;

    // Os funcionários da competência, na ordem do conjunto.
    struct Funcionario {
        QString codigo, centroCusto;
        QDate demissao;
    };
    std::vector<Funcionario> funcionarios;
    // Employee code to index in the vector. The first pass uses it both to tell whether a row
    // belongs to an employee of the set and to reach the dismissal date.
    QHash<QString, int> posicao;
    for (Status s = c.funcionarios->first(); !c.funcionarios->eof(); s = c.funcionarios->next()) {
        if (!s)
            return s;
        Funcionario f{TextoCampo(*c.funcionarios, cf::Codigo_do_funcionario), TextoCampo(*c.funcionarios, cf::Centro_Custo),
                      c.funcionarios->field(cf::Data_de_demissao).asDate()};
        posicao.insert(f.codigo, static_cast<int>(funcionarios.size()));
        funcionarios.push_back(f);
    }

    platform::db::Table &cfg = *c.configuracao;
    // Both passes run under this one transaction, and every error path below returns before the
    // commit.
    platform::db::Transaction transacao(cfg);
    if (!transacao.status())
        return transacao.status();
    // Works on the current row of cfg, so it must be called between edit or append and post. It
    // honours the two switches of the context independently.
    const auto sugerir = [&](const Funcionario &f) {
        if (c.sugerirDatas)
            SugerirDatas(cfg, datas, f.demissao);
        if (c.sugerirContas)
            SugerirContas(cfg, caixa);
    };
    // As linhas existentes dos funcionários da competência: valor zero e sugestões.
    for (Status s = cfg.first(); !cfg.eof(); s = cfg.next()) {
        if (!s)
            return s;
        // The table holds the rows of all companies; those of other companies, or of employees
        // outside the set, stay as they are.
        if (TextoCampo(cfg, cf::CodgEmpr) != empresa || !posicao.contains(TextoCampo(cfg, cf::CodgFunc)))
            continue;
        if (Status e = cfg.edit(); !e)
            return e;
        // A verba that was configured earlier but is not paid in this competência ends at zero
        // instead of keeping an old amount, while its accounts remain for the next time. The
        // verbas that were paid get their amount back in the second pass.
        cfg.field(cf::VlrLancto).setAsCurrency(Currency());
        sugerir(funcionarios[static_cast<size_t>(posicao.value(TextoCampo(cfg, cf::CodgFunc)))]);
        if (Status p = cfg.post(); !p)
            return p;
    }
    // As verbas pagas, funcionário por funcionário.
    int feitos = 0;
    for (const Funcionario &f : funcionarios) {
        // Index 0 and an empty verba form the lowest possible key of an employee, so the search
        // lands on the first entry. With keys (0001, 0, 010), (0001, 2, 005) and (0002, 0, 010),
        // employee 0001 visits the first two and stops at the change of code.
        for (auto it = verbas.lower_bound({f.codigo, 0, QString()}); it != verbas.end() && std::get<0>(it->first) == f.codigo;
             ++it) {
            const QString origem = QString::fromUtf16(kOrigensVerbas[static_cast<size_t>(std::get<1>(it->first))].origem);
            const QString verba = std::get<2>(it->first);
            // Company, employee, origin and verba together identify a row. Dropping the origin
            // would mix the same verba of the monthly payroll with that of the vacation.
            const platform::Result<bool> achou =
                cfg.locate(QString(cf::CodgEmpr) + QLatin1Char(';') + cf::CodgFunc + QLatin1Char(';') + cf::OrgmVerb
                               + QLatin1Char(';') + cf::CodgVerb,
                           {empresa, f.codigo, origem, verba});
            if (!achou)
                return achou.error();
            if (Status s = *achou ? cfg.edit() : cfg.append(); !s)
                return s;
            // The cost centre is written when the row is created and not afterwards, so an
            // existing row keeps the one it has even if the employee has moved.
            if (!*achou) {
                cfg.field(cf::CodgCentroCusto).setAsString(f.centroCusto);
                cfg.field(cf::CodgEmpr).setAsString(empresa);
                cfg.field(cf::CodgFunc).setAsString(f.codigo);
                cfg.field(cf::CodgVerb).setAsString(verba);
            }
            const VerbaPaga &v = it->second;
            cfg.field(cf::OrgmVerb).setAsString(origem);
            cfg.field(cf::DscrVerb).setAsString(v.descricao);
            cfg.field(cf::ProventoOuDesconto).setAsString(v.proventoDesconto);
            cfg.field(cf::RotinaMensalVerba).setAsString(v.rotina);
            cfg.field(cf::VlrLancto).setAsCurrency(v.valor);
            // Has to follow the assignments above, since both suggestions read origin, sign and
            // routine from this row; on a newly appended row those fields would still be blank.
            sugerir(f);
            if (Status s = cfg.post(); !s)
                return s;
        }
        // Counts employees, not verbas, so one without payments also advances the progress and the
        // last call reports feitos equal to total.
        if (c.andamento)
            c.andamento(++feitos, static_cast<int>(funcionarios.size()));
    }
    return transacao.commit();
}

// Updates existing rows of the target employee and creates none: a verba that only the source has
// is not added, and one that only the target has keeps its configuration.
Status CopiarConfiguracao(platform::db::Table &cfg, const QString &empresa, const QString &origem,
                          const QString &destino)
{
    // The position in this list links the two loops: value i read from the source goes back to
    // field i of the target. The amount and the cost centre are left out, as they belong to each
    // employee.
    const NomeCampo copiados[] = {cf::Prvs_CodCtaDebt, cf::Prvs_DscrCtaDebt, cf::Prvs_CodCtaCred, cf::Prvs_DscrCtaCred,
                                  cf::Pgto_CodCtaDebt, cf::Pgto_DscrCtaDebt, cf::Pgto_CodCtaCred, cf::Pgto_DscrCtaCred,
                                  cf::CodHistPrvs,     cf::CodHistPgto,      cf::DtLanctoPrvs,    cf::DtLanctoPgto};
    // Origem e verba -> os valores copiados da linha do funcionário de origem.
    std::map<std::pair<QString, QString>, std::vector<QVariant>> fonte;
    for (Status s = cfg.first(); !cfg.eof(); s = cfg.next()) {
        if (!s)
            return s;
        if (TextoCampo(cfg, cf::CodgEmpr) != empresa || TextoCampo(cfg, cf::CodgFunc) != origem)
            continue;
        std::vector<QVariant> valores;
        for (const NomeCampo &n : copiados)
            valores.push_back(cfg.field(n).value());
        // If the source has two rows with the same origin and verba, the later one replaces the
        // earlier.
        fonte[{TextoCampo(cfg, cf::OrgmVerb), TextoCampo(cfg, cf::CodgVerb)}] = std::move(valores);
    }
    platform::db::Transaction transacao(cfg);
    if (!transacao.status())
        return transacao.status();
    for (Status s = cfg.first(); !cfg.eof(); s = cfg.next()) {
        if (!s)
            return s;
        if (TextoCampo(cfg, cf::CodgEmpr) != empresa || TextoCampo(cfg, cf::CodgFunc) != destino)
            continue;
        const auto it = fonte.find({TextoCampo(cfg, cf::OrgmVerb), TextoCampo(cfg, cf::CodgVerb)});
        if (it == fonte.end())
            continue;
        if (Status e = cfg.edit(); !e)
            return e;
        // Copies whatever the source holds without testing for blanks, so an empty account in the
        // source also clears the one in the target.
        for (size_t i = 0; i < std::size(copiados); ++i)
            cfg.field(copiados[i]).setValue(it->second[i]);
        if (Status p = cfg.post(); !p)
            return p;
    }
    return transacao.commit();
}

} // namespace folha::contabilizacao
