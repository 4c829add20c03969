// As contas dos doze meses das tabelas de controle de tributos: cada par calcula o
// valor de cada mês (base de cálculo, compras de mercadorias, imposto a recolher) e
// o acumulado do ano em cada mês. As rotinas reescrevem as doze linhas a cada vez,
// então podem rodar de novo depois de qualquer mudança; rodam o par na ordem (o
// do mês antes do do ano). A tabela precisa estar aberta com os doze meses; uma
// tabela sem eles é recusada com erro, sem nada gravado, e uma falha de gravação
// desfaz as doze linhas.
#pragma once

#include "platform/errors/result.h"
#include "platform/plain/currency.h"

#include <QString>

#include <array>

namespace platform::db {
class Table;
}

namespace fiscal::apuracao {

using platform::Status;
using platform::text::Currency;
using ValoresAno = std::array<Currency, 12>;

/// O mínimo de recolhimento: um mês só mostra o imposto quando o que vem se
/// acumulando desde o último pagamento chega a R$ 10,00; o que sobra no fim do ano
/// se perde.
ValoresAno PassarMinimo(const ValoresAno &valores);
/// O período trimestral: o imposto de cada trimestre aparece no último mês dele
/// (março, junho, setembro, dezembro) quando chega a R$ 10,00; senão, vai para o
/// fim do trimestre seguinte.
ValoresAno PassarTrimestre(const ValoresAno &valores);
/// Soma corrida do ano.
ValoresAno Acumular(const ValoresAno &valores);

// Receitas (RECE).
Status CalcularBaseCalculoReceita(platform::db::Table &receitas);
Status CalcularBaseCalculoAcumulada(platform::db::Table &receitas);
// Compras (COMP).
Status CalcularComprasMercadorias(platform::db::Table &compras);
Status CalcularComprasAcumuladas(platform::db::Table &compras);
// Simples (SIMP) e Simples Paulista (SIPA).
Status CalcularSimplesARecolher(platform::db::Table &simples);
Status CalcularSimplesAcumulado(platform::db::Table &simples);
Status CalcularSimplesPaulistaARecolher(platform::db::Table &simplesPaulista);
Status CalcularSimplesPaulistaAcumulado(platform::db::Table &simplesPaulista);
/// IRPJ e CSLL: `periodo` é o período de apuração da empresa (PrdoAprcIRPJCSSL):
/// "30" trimestral, "10" ou vazio mensal (o mínimo de recolhimento), outro valor
/// sem segunda passada.
Status CalcularIRPJARecolher(platform::db::Table &irpj, const QString &periodo);
Status CalcularIRPJAcumulado(platform::db::Table &irpj);
Status CalcularCSSLARecolher(platform::db::Table &cssl, const QString &periodo);
Status CalcularCSSLAcumulada(platform::db::Table &cssl);
// COFINS (COFI) e PIS.
Status CalcularCofinsARecolher(platform::db::Table &cofins);
Status CalcularCofinsAcumulado(platform::db::Table &cofins);
Status CalcularPISARecolher(platform::db::Table &pis);
Status CalcularPISAcumulado(platform::db::Table &pis);
// ICMS (RICM) e IPI (RIPI).
Status CalcularICMSARecolher(platform::db::Table &icms);
Status CalcularICMSAcumulado(platform::db::Table &icms);
Status CalcularIPIARecolher(platform::db::Table &ipi);
Status CalcularIPIAcumulado(platform::db::Table &ipi);
/// Compensações por decêndio (CICM, CIPI): os campos vazios viram zero.
Status ZerarCompensacoesICMS(platform::db::Table &compensacoes);
Status ZerarCompensacoesIPI(platform::db::Table &compensacoes);

} // namespace fiscal::apuracao
