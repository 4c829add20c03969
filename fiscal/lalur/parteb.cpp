// A parte B do LALUR: a correção monetária e a leitura do movimento.
#include "fiscal/lalur/parteb.h"

#include "common/regras/calendario.h"
#include "fiscal/balancos/arquivoscontabeis.h"
#include "fiscal/balancos/contabilizacaoautomatica.h"
#include "fiscal/balancos/relatoriocontabil.h"
#include "fiscal/lalur/valoreslalur.h"
#include "fiscal/tabelas/campos.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/db/session.h"
#include "platform/db/transactiongroup.h"

namespace fiscal::lalur {

namespace cmp = fiscal::campos;

namespace {

constexpr std::int64_t kEscalaCoeficiente = 10000;

Status gravarLinha(platform::db::Dataset &linhas, const balancos::LinhaAutomatica &l, const PedidoCorrecao &p,
                   Currency saldo, std::int64_t coeficiente)
{
    if (auto s = balancos::AcrescentarLinhaAutomatica(linhas, l); !s)
        return s;
    linhas.field(QString(cmp::LalurMesRef)).setAsString(p.mesReferencia);
    linhas.field(QString(cmp::LalurValorCorrigir)).setAsCurrency(saldo);
    linhas.field(QString(cmp::LalurCoeficiente)).setAsFloat(static_cast<double>(coeficiente) / kEscalaCoeficiente);
    return linhas.post();
}

Status juntarNaTransacao(platform::db::TransactionGroup &t, platform::db::Dataset &d)
{
    if (d.filePath().isEmpty())
        return {};
    auto conexao = d.session().connection(d.filePath());
    if (!conexao)
        return conexao.error();
    return t.add(*conexao);
}

Result<int> corrigir(const ConjuntosCorrecao &c, const balancos::SaldosPlano &saldos, const PedidoCorrecao &p,
                     std::int64_t k)
{
    const QDate data = comum::LerData(p.data).value_or(QDate());
    platform::db::TransactionGroup transacao;
    for (platform::db::Dataset *d : {c.lotes, c.linhas})
        if (Status s = juntarNaTransacao(transacao, *d); !s)
            return s.error();
    platform::db::Dataset &plano = *c.plano;
    if (auto s = plano.setFilter(QStringLiteral("[ParteBLalurCta] = 'S'")); !s)
        return s.error();
    if (auto s = plano.setFiltered(true); !s)
        return s.error();
    // As contas primeiro: gravar lotes move o cursor dos conjuntos ligados ao plano.
    std::vector<std::pair<QString, Currency>> contas;
    for (auto s = plano.first(); !plano.eof(); s = plano.next()) {
        if (!s)
            return s.error();
        if (plano.isEmpty())
            break;
        if (plano.field(QString(cmp::CorrCta)).asString() != u"S")
            continue;
        const QString codigo = plano.field(QString(cmp::CodCta)).asString();
        const balancos::SaldoConta *conta = saldos.conta(codigo);
        if (conta && conta->SaldoAtual.raw() > 0)
            contas.emplace_back(codigo, conta->SaldoAtual);
    }
    const QString hist2 = HistoricoCoeficiente(p.ufirAtual, p.ufirAnterior, k);
    for (const auto &[codigo, saldo] : contas) {
        platform::db::Dataset &lotes = *c.lotes;
        if (auto s = lotes.append(); !s)
            return s.error();
        lotes.field(QString(cmp::Data)).setAsDate(data);
        lotes.field(QString(cmp::Hist1)).setAsString(QStringLiteral("Correção monetária do saldo"));
        lotes.field(QString(cmp::Hist2)).setAsString(hist2);
        if (auto s = lotes.post(); !s)
            return s.error();
        const qint64 numero = lotes.field(QString(cmp::Lote)).asInteger();
        const Currency valor = ValorCorrecao(saldo, k);
        const QString operacao = QStringLiteral("05");
        if (auto s = gravarLinha(*c.linhas, {numero, data, p.contraPartida, QStringLiteral("D"), valor, operacao}, p,
                                 saldo, k);
            !s)
            return s.error();
        if (auto s = gravarLinha(*c.linhas, {numero, data, codigo, QStringLiteral("C"), valor, operacao}, p, saldo, k);
            !s)
            return s.error();
    }
    if (Status s = transacao.commit(); !s)
        return s.error();
    return static_cast<int>(contas.size());
}

} // namespace

Result<std::int64_t> CoeficienteCorrecao(int ufirAnterior, int ufirAtual)
{
    if (ufirAnterior <= 0)
        return platform::makeError(MensagemUfirNaoPreenchida(QStringLiteral("Ufir Anterior")));
    if (ufirAtual <= 0)
        return platform::makeError(MensagemUfirNaoPreenchida(QStringLiteral("Ufir Atual")));
    return static_cast<std::int64_t>(ufirAtual) * kEscalaCoeficiente / ufirAnterior + 1;
}

QString TextoCoeficiente(std::int64_t coeficiente)
{
    return QString::number(coeficiente / kEscalaCoeficiente) + u','
           + QString::number(coeficiente % kEscalaCoeficiente).rightJustified(4, u'0');
}

Currency ValorCorrecao(Currency saldo, std::int64_t coeficiente)
{
    // Em centavos: saldo (décimos de milésimo) x (k - 1) (décimos de milésimo).
    const std::int64_t centavos =
        DividirArredondando(saldo.raw() * (coeficiente - kEscalaCoeficiente), kEscalaCoeficiente * 100);
    return Currency::fromRaw(centavos * (Currency::kScale / 100));
}

QString HistoricoCoeficiente(int ufirAtual, int ufirAnterior, std::int64_t coeficiente)
{
    return u'(' + QString::number(ufirAtual) + QStringLiteral(" ÷ ") + QString::number(ufirAnterior)
           + QStringLiteral(") = ") + TextoCoeficiente(coeficiente);
}

std::optional<RecusaCorrecao> ConferirPedido(const PedidoCorrecao &p,
                                             const std::function<bool(const QString &)> &contaExiste)
{
    if (p.data.trimmed().isEmpty() || p.data.trimmed() == u"/  /")
        return RecusaCorrecao{QStringLiteral("Data não preenchida."), CampoCorrecao::Data};
    if (!comum::LerData(p.data.trimmed()))
        return RecusaCorrecao{QStringLiteral("Data inválida."), CampoCorrecao::Data};
    if (p.mesReferencia.trimmed().isEmpty())
        return RecusaCorrecao{QStringLiteral("Mês de Referência não preenchido."), CampoCorrecao::MesReferencia};
    if (p.contraPartida.trimmed().isEmpty())
        return RecusaCorrecao{QStringLiteral("Conta contrapartida não preenchida."), CampoCorrecao::ContraPartida};
    if (!contaExiste(p.contraPartida.trimmed()))
        return RecusaCorrecao{QStringLiteral("Conta ") + p.contraPartida.trimmed() + QStringLiteral(" não existente."),
                              CampoCorrecao::ContraPartida};
    if (auto k = CoeficienteCorrecao(p.ufirAnterior, p.ufirAtual); !k)
        return RecusaCorrecao{k.error().message,
                              p.ufirAnterior <= 0 ? CampoCorrecao::UfirAnterior : CampoCorrecao::UfirAtual};
    return std::nullopt;
}

Result<int> CorrigirParteB(const ConjuntosCorrecao &c, const balancos::SaldosPlano &saldos, const PedidoCorrecao &p)
{
    auto k = CoeficienteCorrecao(p.ufirAnterior, p.ufirAtual);
    if (!k)
        return k.error();
    auto r = corrigir(c, saldos, p, *k);
    // O plano volta sem filtro, com ou sem falha.
    (void)c.plano->setFiltered(false);
    (void)c.plano->setFilter(QString());
    return r;
}

Result<std::vector<LinhaParteB>> LerParteB(platform::db::Session *sessao, const QString &pasta,
                                           const QString &codigo, const QDate &fim)
{
    const auto diario = balancos::ArquivoDiario(codigo);
    const auto lotes = balancos::ArquivoLotes(codigo);
    const auto plano = balancos::ArquivoPlano(codigo);
    for (const auto *a : {&diario, &lotes, &plano})
        if (!*a)
            return a->error();
    platform::db::Query q(sessao);
    q.setDatabaseName(pasta);
    q.setSql(QStringLiteral("SELECT ") + balancos::ColunasLinhaDiarioSql(false)
             + QStringLiteral(", Diario.LalurMesRef, Diario.LalurValorCorrigir, Diario.LalurCoeficiente, "
                              "PlanoContas.DescrCta, PlanoContas.SaldoInicial FROM \"")
             + *diario + QStringLiteral("\" Diario LEFT OUTER JOIN \"") + *lotes
             + QStringLiteral("\" LotD ON (Diario.Lote = LotD.Lote) LEFT OUTER JOIN \"") + *plano
             + QStringLiteral("\" PlanoContas ON (Diario.CodCta = PlanoContas.CodCta) WHERE (Diario.CodCta BETWEEN "
                              "'900.000-0' AND '999.998-9') and (Diario.Data <= :DataLalur) "
                              "ORDER BY Diario.CodCta, Diario.Data, Diario.Lote"));
    q.setParam(QStringLiteral("DataLalur"), fim);
    if (auto s = q.open(); !s)
        return s.error();
    std::vector<LinhaParteB> linhas;
    for (auto s = q.first(); !q.eof(); s = q.next()) {
        if (!s)
            return s.error();
        LinhaParteB l;
        balancos::LerColunasLinhaDiario(q, l);
        l.LalurMesRef = q.field(12).asString();
        l.LalurValorCorrigir = q.field(13).asCurrency();
        l.LalurCoeficiente = q.field(14).asFloat();
        l.DescrCta = q.field(15).asString();
        l.SaldoInicial = q.field(16).asCurrency();
        linhas.push_back(std::move(l));
    }
    return linhas;
}

} // namespace fiscal::lalur
