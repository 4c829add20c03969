// A apuração dos saldos que as ferramentas do plano de contas pedem.
#include "fiscal/integracao/saldoscontabeis.h"

#include "fiscal/balancos/arquivoscontabeis.h"
#include "fiscal/balancos/fechamentobalanco.h"
#include "fiscal/integracao/janelascontabil.h"
#include "fiscal/integracao/modulosfiscais.h"
#include "fiscal/regras/regrascontabeis.h"
#include "fiscal/tabelas/campos.h"
#include "platform/db/table.h"
#include "platform/db/transaction.h"
#include "platform/errors/logfailure.h"

namespace fiscal::integracao {

namespace cp = fiscal::campos;

platform::Status GravarSaldosNoPlano(platform::db::Session &sessao, const QString &pasta, const QString &arquivo,
                                     const balancos::SaldosPlano &saldos, const regras::AmbienteRegras &ambiente)
{
    // Os avisos de saldo de até R$ 0,01 das contas gravadas, na ordem do plano: mostrados
    // depois da gravação, para que nenhuma caixa espere o usuário com o plano preso.
    QStringList avisos;
    platform::db::Table plano(&sessao);
    plano.setDatabaseName(pasta);
    plano.setTableName(arquivo);
    if (platform::Status s = plano.open(); !s)
        return s;
    platform::db::Transaction transacao(plano);
    if (!transacao.status())
        return transacao.status();
    for (platform::Status s = plano.first(); !plano.eof(); s = plano.next()) {
        if (!s)
            return s;
        const balancos::SaldoConta *conta = saldos.conta(plano.field(cp::CodCta).asString());
        if (!conta)
            continue;
        if (platform::Status e = plano.edit(); !e)
            return e;
        plano.field(cp::TotalDebitos).setAsCurrency(conta->TotalDebitos);
        plano.field(cp::TotalCreditos).setAsCurrency(conta->TotalCreditos);
        plano.field(cp::SaldoAtual).setAsCurrency(conta->SaldoAtual);
        // O valor a baixar de um fechamento numa data é o próprio saldo: a contabilização
        // automática do pagamento propõe o que ficar nesta coluna.
        plano.field(cp::BaixarValor).setAsCurrency(conta->BaixarValor);
        // O saldo inicial das analíticas é o digitado; o das sintéticas, o que as filhas somam.
        if (conta->GrauCta < 5)
            plano.field(cp::SaldoInicial).setAsCurrency(conta->SaldoInicial);
        if (platform::Status p = plano.post(); !p) {
            platform::logFailure(plano.cancel(), u"Saldos do plano: desfazer a conta");
            return p;
        }
        if (const auto aviso = regras::AvisoSaldoAteUmCentavo(plano.field(cp::CodCta).asString(),
                                                              plano.field(cp::DescrCta).asString(), conta->SaldoAtual))
            avisos << *aviso;
    }
    if (platform::Status s = transacao.commit(); !s)
        return s;
    for (const QString &aviso : avisos)
        ambiente.informar(aviso);
    return {};
}

platform::Status GuardarSaldosDaEmpresa(ModulosFiscais &dados, const balancos::SaldosPlano &saldos)
{
    auto arquivo = balancos::ArquivoPlano(dados.empresaAtual().codigoEmpresaAtual());
    if (!arquivo)
        return arquivo.error();
    platform::db::Table &plano = dados.dm2().PlanCont;
    if (platform::Status s =
            GravarSaldosNoPlano(plano.session(), dados.pastas().exercicio, *arquivo, saldos, dados.dm2().Ambiente());
        !s)
        return s;
    if (plano.isActive())
        platform::logFailure(plano.refresh(), u"Saldos do plano: reler o plano");
    return {};
}

void LigarSaldosContabeis(ModulosFiscais &)
{
    Ganchos().apurarSaldos = [](ModulosFiscais &dados, const QDate &ate) -> platform::Result<bool> {
        balancos::PedidoSaldos pedido;
        pedido.pastaExercicio = dados.pastas().exercicio;
        pedido.codigoEmpresa = dados.empresaAtual().codigoEmpresaAtual();
        pedido.exercicio = ate.year();
        auto saldos = balancos::FechamentoBalanco(&dados.dm2().PlanCont.session()).Fechou(pedido, ate);
        if (!saldos)
            return saldos.error();
        if (platform::Status s = GuardarSaldosDaEmpresa(dados, *saldos); !s)
            return s.error();
        return true;
    };
}

} // namespace fiscal::integracao
