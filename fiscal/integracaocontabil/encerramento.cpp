// O encerramento das contas de resultado.
#include "fiscal/integracaocontabil/encerramento.h"

#include "fiscal/balancos/fechamentobalanco.h"
#include "fiscal/contabil/lancamentos.h"
#include "fiscal/regras/camposregras.h"
#include "fiscal/tabelas/campos.h"
#include "platform/db/dataset.h"
#include "platform/db/transaction.h"
#include "platform/text/brdate.h"

namespace fiscal::integracaocontabil {

namespace c = fiscal::campos;
using platform::db::Dataset;

std::vector<LoteDiario> LotesDeEncerramento(const std::vector<ContaAEncerrar> &contas, const QDate &data,
                                            const QString &contaResultado, const QString &codHist,
                                            const std::array<QString, 5> &historico)
{
    std::vector<LoteDiario> lotes;
    for (const ContaAEncerrar &conta : contas) {
        if (conta.saldo == Currency() || conta.codigo == contaResultado)
            continue;
        // Para zerar, a conta recebe o lado contrário ao do seu saldo.
        const bool saldoDevedor = (conta.natureza == QStringLiteral("D")) == (conta.saldo > Currency());
        const Currency valor = conta.saldo > Currency() ? conta.saldo : -conta.saldo;
        LoteDiario l;
        l.data = data;
        l.codHist = codHist;
        l.historico = historico;
        l.codOperacao = QStringLiteral("09");
        l.indicador = QStringLiteral("E");
        const QString &debito = saldoDevedor ? contaResultado : conta.codigo;
        const QString &credito = saldoDevedor ? conta.codigo : contaResultado;
        l.linhas = {{debito, QStringLiteral("D"), valor}, {credito, QStringLiteral("C"), valor}};
        lotes.push_back(std::move(l));
    }
    return lotes;
}

namespace {

struct ContaDoPlanoLida {
    ContaAEncerrar conta;
    QString descricao, irpj;
    bool encerra = false;
};

Result<std::vector<ContaDoPlanoLida>> LerContasAnaliticas(Dataset &plano, const balancos::SaldosPlano &saldos)
{
    std::vector<ContaDoPlanoLida> contas;
    if (Status s = plano.first(); !s)
        return s.error();
    while (!plano.eof() && !plano.isEmpty()) {
        if (static_cast<int>(plano.field(c::GrauCta).asFloat()) == 5) {
            ContaDoPlanoLida l;
            l.conta.codigo = plano.field(c::CodCta).asString();
            l.conta.natureza = plano.field(c::NatCta).asString();
            const balancos::SaldoConta *s = saldos.conta(l.conta.codigo);
            l.conta.saldo = s ? s->SaldoAtual : Currency();
            l.descricao = plano.field(c::DescrCta).asString();
            l.irpj = plano.field(c::IRPJCta).asString();
            l.encerra = plano.field(c::EncerraParaBalanco).asString() == QStringLiteral("S");
            contas.push_back(std::move(l));
        }
        if (Status s = plano.next(); !s)
            return s.error();
    }
    return contas;
}

/// As linhas da parte A do LALUR das contas de adição ("01"), exclusão ("02") e
/// compensação ("03"), com o saldo antes do encerramento; toda conta marcada entra,
/// também com saldo zero.
Status LancarLalurParteA(Dataset &parteA, const std::vector<ContaDoPlanoLida> &contas, const QDate &data)
{
    auto transacao = regras::TransacaoNoArquivo(parteA);
    if (!transacao)
        return transacao.error();
    for (const ContaDoPlanoLida &l : contas) {
        const QString campo = l.irpj == QStringLiteral("01")   ? c::Adicoes_SemAcento.texto()
                              : l.irpj == QStringLiteral("02") ? c::Exclusoes.texto()
                              : l.irpj == QStringLiteral("03") ? c::Compensacoes_SemAcento.texto()
                                                               : QString();
        if (campo.isEmpty())
            continue;
        if (Status s = parteA.append(); !s)
            return s;
        parteA.field(c::Data).setAsDate(data);
        regras::Gravar(parteA, c::Historico, l.descricao.left(40));
        parteA.field(campo).setAsCurrency(l.conta.saldo);
        if (Status s = parteA.post(); !s) {
            (void)parteA.cancel();
            return s;
        }
    }
    return (*transacao)->commit();
}

/// A linha do mês na demonstração do LALUR, criada zerada quando falta.
Status IrParaMesDemonstracao(Dataset &demo, const QString &mes)
{
    auto achou = demo.locate(c::Mes_SemAcento, {mes});
    if (!achou)
        return achou.error();
    if (*achou)
        return {};
    if (Status s = demo.append(); !s)
        return s;
    regras::Gravar(demo, c::Mes_SemAcento, mes);
    return demo.post();
}

} // namespace

Result<ResultadoEncerramento> EncerrarContasResultado(const EmpresaEncerramento &e, const PedidoEncerramento &p)
{
    ResultadoEncerramento r;
    const auto recusa = [&r](CampoEncerramento campo, const QString &mensagem) {
        r.campo = campo;
        r.mensagem = mensagem;
        return r;
    };
    dados::TDM2 &dm2 = *e.dm2;
    if (p.data.trimmed().isEmpty() || p.data.trimmed() == QStringLiteral("/  /"))
        return recusa(CampoEncerramento::Data, QStringLiteral("Data não preenchida."));
    const QDate data = platform::text::BrDate::parseDate(p.data);
    if (!data.isValid())
        return recusa(CampoEncerramento::Data, QStringLiteral("Data inválida."));
    const QString conta = p.contaResultado.trimmed();
    if (conta.isEmpty())
        return recusa(CampoEncerramento::Conta, QStringLiteral("Conta de resultado não preenchida."));
    auto resultado = contabil::ContaDoPlano(dm2.PlanCont, conta);
    if (!resultado)
        return resultado.error();
    if (!*resultado || (*resultado)->grau != 5)
        return recusa(CampoEncerramento::Conta, QStringLiteral("Conta ") + conta + QStringLiteral(" não existente."));

    const balancos::FechamentoBalanco fechamento(e.sessao);
    const balancos::PedidoSaldos pedidoSaldos{e.pastaExercicio, e.codigoEmpresa, e.exercicio, {}, true};
    auto saldos = fechamento.Fechou(pedidoSaldos, data);
    if (!saldos)
        return saldos.error();
    auto contas = LerContasAnaliticas(dm2.PlanCont, *saldos);
    if (!contas)
        return contas.error();

    std::array<QString, 5> historico;
    QString codHist;
    if (!p.codHist.isEmpty()) {
        auto achou = dm2.HistCont.locate(c::CodHist, {p.codHist});
        if (!achou)
            return achou.error();
        if (*achou) {
            codHist = p.codHist;
            for (int i = 0; i < 5; ++i)
                historico[static_cast<size_t>(i)] =
                    dm2.HistCont.field(QStringLiteral("DescrHist") + QString::number(i + 1)).asString();
        }
    }
    std::vector<ContaAEncerrar> aEncerrar;
    for (const ContaDoPlanoLida &l : *contas)
        if (l.encerra)
            aEncerrar.push_back(l.conta);
    const auto lotes = LotesDeEncerramento(aEncerrar, data, conta, codHist, historico);
    if (Status s = GravarLotes(dm2, lotes); !s)
        return s.error();
    r.lotes = static_cast<int>(lotes.size());

    // A linha do mês na demonstração do LALUR existe depois de todo encerramento.
    const QString mes = QString::number(data.month()).rightJustified(2, u'0');
    if (Status s = IrParaMesDemonstracao(dm2.LalurADemo, mes); !s)
        return s.error();
    if (p.lalur) {
        if (Status s = LancarLalurParteA(dm2.LalurParteA, *contas, data); !s)
            return s.error();
        auto depois = fechamento.Fechou(pedidoSaldos, data);
        if (!depois)
            return depois.error();
        const balancos::SaldoConta *apurado = depois->conta(conta);
        if (apurado && apurado->SaldoAtual != Currency()) {
            if (Status s = dm2.LalurADemo.edit(); !s)
                return s.error();
            dm2.LalurADemo.field(c::LucroPrejuizoLiqExerc2).setAsCurrency(apurado->SaldoAtual);
            if (Status s = dm2.LalurADemo.post(); !s)
                return s.error();
        }
    }
    return r;
}

} // namespace fiscal::integracaocontabil
