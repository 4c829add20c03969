// A contabilização automática dos pagamentos.
#include "fiscal/balancos/contabilizacaoautomatica.h"

#include "platform/db/dataset.h"
#include "platform/errors/abort.h"

#include <array>
#include <vector>
#include "fiscal/tabelas/campos.h"

namespace fiscal::balancos {

namespace cmp = fiscal::campos;

namespace {

Result<bool> irParaConta(platform::db::Dataset &plano, qint64 usoVorn)
{
    return plano.locate(QString(cmp::UsoVorn), {usoVorn});
}

Status gravarLinha(platform::db::Dataset &linhas, qint64 lote, const QDate &data, const QString &conta,
                   const QString &lado, Currency valor)
{
    if (auto s = AcrescentarLinhaAutomatica(linhas, {lote, data, conta, lado, valor, QStringLiteral("02")}); !s)
        return s;
    return linhas.post();
}

} // namespace

Status AcrescentarLinhaAutomatica(platform::db::Dataset &linhas, const LinhaAutomatica &l)
{
    if (auto s = linhas.append(); !s)
        return s;
    linhas.field(QString(cmp::Lote)).setValue(l.lote);
    linhas.field(QString(cmp::Data)).setAsDate(l.data);
    linhas.field(QString(cmp::CodCta)).setValue(l.conta);
    linhas.field(QString(cmp::DebCred)).setValue(l.lado);
    linhas.field(l.lado == QStringLiteral("D") ? QString(cmp::ValorDeb) : QString(cmp::ValorCred)).setAsCurrency(l.valor);
    linhas.field(QString(cmp::CodOperacao)).setValue(l.operacao);
    linhas.field(QString(cmp::Usuario)).setValue(QStringLiteral("Sistema"));
    return {};
}

Result<std::vector<ContaAutomatica>> LerContasAutomaticas(platform::db::Dataset &contas)
{
    std::vector<ContaAutomatica> lista;
    for (auto s = contas.first(); !contas.eof(); s = contas.next()) {
        if (!s)
            return s.error();
        if (contas.isEmpty())
            break;
        ContaAutomatica c;
        c.UsoVorn = contas.field(QString(cmp::UsoVorn)).asInteger();
        c.CodCta = contas.field(QString(cmp::CodCta)).asString();
        c.DescrCta = contas.field(QString(cmp::DescrCta)).asString();
        c.NatCta = contas.field(QString(cmp::NatCta)).asString();
        c.SaldoAtual = contas.field(QString(cmp::SaldoAtual)).asCurrency();
        c.BaixarValor = contas.field(QString(cmp::BaixarValor)).asCurrency();
        c.DataBaixa = contas.field(QString(cmp::DataBaixa)).asDate();
        c.CodHistBaixa = contas.field(QString(cmp::CodHistBaixa)).asString();
        c.ContaContraPartidaPagto = contas.field(QString(cmp::ContaContraPartidaPagto)).asString();
        for (int i = 0; i < 5; ++i)
            c.HistoricoBaixa[static_cast<size_t>(i)] =
                contas.field(QStringLiteral("HistoricoBaixa") + QString::number(i + 1)).asString();
        lista.push_back(std::move(c));
    }
    return lista;
}

Status GravarContaAutomatica(platform::db::Dataset &plano, const ContaAutomatica &conta)
{
    auto achou = irParaConta(plano, conta.UsoVorn);
    if (!achou)
        return achou.error();
    if (!*achou)
        return {};
    if (auto s = plano.edit(); !s)
        return s;
    plano.field(QString(cmp::DataBaixa)).setAsDate(conta.DataBaixa);
    plano.field(QString(cmp::BaixarValor)).setAsCurrency(conta.BaixarValor);
    plano.field(QString(cmp::CodHistBaixa)).setAsString(conta.CodHistBaixa);
    plano.field(QString(cmp::ContaContraPartidaPagto)).setAsString(conta.ContaContraPartidaPagto);
    for (int i = 0; i < 5; ++i)
        plano.field(QStringLiteral("HistoricoBaixa") + QString::number(i + 1))
            .setAsString(conta.HistoricoBaixa[static_cast<size_t>(i)]);
    return plano.post();
}

Status NaoBaixarConta(platform::db::Dataset &plano, qint64 usoVorn)
{
    auto achou = irParaConta(plano, usoVorn);
    if (!achou)
        return achou.error();
    if (!*achou)
        return {};
    if (auto s = plano.edit(); !s)
        return s;
    plano.field(QString(cmp::ContabPagtoAutom)).setValue(QStringLiteral("N"));
    return plano.post();
}

QString TituloContabilizacaoAutomatica(int mes, int exercicio)
{
    return QStringLiteral("Contabilização Automática - ") + QString::number(mes).rightJustified(2, u'0') + u'/'
           + QString::number(exercicio);
}

QDate DataBaixaNoMes(const QDate &data, int mes, int exercicio)
{
    const QDate primeiro(exercicio, mes, 1);
    if (!data.isValid())
        return primeiro;
    return QDate(exercicio, mes, std::min(data.day(), primeiro.daysInMonth()));
}

QString FiltroContasABaixar() { return QStringLiteral("[ContabPagtoAutom] = 'S' and [BaixarValor] > '0,00'"); }

Result<int> PrepararContabilizacao(platform::db::Dataset &plano, const SaldosPlano &saldos, int mes, int exercicio)
{
    int comValor = 0;
    for (auto s = plano.first(); !plano.eof(); s = plano.next()) {
        if (!s)
            return s.error();
        if (plano.isEmpty())
            break;
        if (plano.field(QString(cmp::ContabPagtoAutom)).asString() != QStringLiteral("S"))
            continue;
        const SaldoConta *c = saldos.conta(plano.field(QString(cmp::CodCta)).asString());
        const Currency atual = c ? c->SaldoAtual : Currency();
        if (auto e = plano.edit(); !e)
            return e.error();
        plano.field(QString(cmp::SaldoAtual)).setAsCurrency(atual);
        plano.field(QString(cmp::BaixarValor)).setAsCurrency(atual);
        // Só as contas com valor a baixar vão para o mês escolhido; as outras ficam
        // com a data que tinham.
        if (atual.raw() > 0)
            plano.field(QString(cmp::DataBaixa))
                .setAsDate(DataBaixaNoMes(plano.field(QString(cmp::DataBaixa)).asDate(), mes, exercicio));
        if (auto p = plano.post(); !p)
            return p.error();
        if (atual.raw() > 0)
            ++comValor;
    }
    return comValor;
}

Status Contabilizar(const ConjuntosContabilizacao &c, const Continuar &continuar)
{
    auto contas = LerContasAutomaticas(*c.contas);
    if (!contas)
        return contas.error();
    const int total = static_cast<int>(contas->size());
    int feito = 0;
    // Primeiro todas as contrapartidas: faltando uma, nada é gravado.
    continuar.avisar(QStringLiteral("Verificando Contas"));
    for (const ContaAutomatica &conta : *contas) {
        auto achou = c.pesquisaPlano->locate(QString(cmp::CodCta), {conta.ContaContraPartidaPagto});
        if (!achou)
            return achou.error();
        if (conta.ContaContraPartidaPagto.isEmpty() || !*achou)
            return platform::makeError(QStringLiteral("Contra partida não existente. Conta ")
                                       + conta.ContaContraPartidaPagto);
        if (continuar && !continuar(++feito, total))
            return platform::ui::silentAbort();
    }
    feito = 0;
    continuar.avisar(QStringLiteral("Contabilizando ..."));
    for (const ContaAutomatica &conta : *contas) {
        if (continuar && !continuar(++feito, total))
            return platform::ui::silentAbort();
        if (!conta.DataBaixa.isValid() || conta.BaixarValor.raw() <= 0 || conta.ContaContraPartidaPagto.isEmpty())
            continue;
        platform::db::Dataset &lotes = *c.lotes;
        if (auto s = lotes.append(); !s)
            return s;
        lotes.field(QString(cmp::Data)).setAsDate(conta.DataBaixa);
        for (int i = 0; i < 5; ++i)
            lotes.field(QStringLiteral("Hist") + QString::number(i + 1)).setAsString(conta.HistoricoBaixa[static_cast<size_t>(i)]);
        if (auto s = lotes.post(); !s)
            return s;
        const qint64 numero = lotes.field(QString(cmp::Lote)).asInteger();
        // O lado que reduz o saldo da conta; a contrapartida fica do lado da natureza.
        const bool devedora = conta.NatCta == QStringLiteral("D");
        const QString ladoConta = devedora ? QStringLiteral("C") : QStringLiteral("D");
        const QString ladoContra = devedora ? QStringLiteral("D") : QStringLiteral("C");
        if (auto s = gravarLinha(*c.linhas, numero, conta.DataBaixa, conta.CodCta, ladoConta, conta.BaixarValor); !s)
            return s;
        if (auto s = gravarLinha(*c.linhas, numero, conta.DataBaixa, conta.ContaContraPartidaPagto, ladoContra,
                                 conta.BaixarValor);
            !s)
            return s;
        auto achou = irParaConta(*c.contas, conta.UsoVorn);
        if (!achou)
            return achou.error();
        if (!*achou)
            continue;
        if (auto s = c.contas->edit(); !s)
            return s;
        c.contas->field(QString(cmp::SaldoAtual)).setAsCurrency(c.contas->field(QString(cmp::SaldoAtual)).asCurrency()
                                                             - conta.BaixarValor);
        c.contas->field(QString(cmp::BaixarValor)).setAsCurrency(Currency());
        if (auto s = c.contas->post(); !s)
            return s;
    }
    return {};
}

} // namespace fiscal::balancos
