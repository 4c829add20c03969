// Regras de gravação das tabelas contábeis: plano de contas (com a troca em cascata
// do código das contas sintéticas e a proibição de apagar conta com lançamentos),
// demonstrações, históricos padrão, códigos de contabilização automática (cabeçalho e
// linhas), lotes e linhas do diário (totais, situação e fórmula do lote), bens do
// ativo, LALUR, razão e recibos de honorários.
#pragma once

#include "fiscal/regras/ambienteregras.h"
#include "platform/errors/result.h"
#include "platform/plain/currency.h"

#include <QString>

#include <optional>

namespace platform::db {
class Dataset;
}

namespace fiscal::regras {

using platform::Status;
using Conjunto = platform::db::Dataset;

/// Estado do módulo usado pelas regras contábeis; vive enquanto o programa roda.
struct EstadoContabil {
    QString CodDemoAtual = QStringLiteral("01");
    QString PeriodoDemo;
    bool ContaSinteticaAlterada = false;
    QString CodCtaSinteticaAnterior;
    QString CodCtaSinteticaNova;
};

Status PlanContAposInserir(Conjunto &plano, EstadoContabil &estado);
/// O aviso da conta cujo saldo atual fica acima de zero e até R$ 0,01 ("A conta ...
/// possui saldo atual menor/igual a R$ 0,01"); nada para os outros saldos. Só informa:
/// a gravação segue.
std::optional<QString> AvisoSaldoAteUmCentavo(const QString &codigo, const QString &descricao,
                                              platform::text::Currency saldo);

/// Descarta a conta nova sem código nem descrição (cancela a edição), acerta os
/// padrões das contas sintéticas novas, avisa saldo atual de até R$ 0,01 (apurado do
/// diário da empresa, como nos balanços), zera os
/// números e esvazia o código reduzido das contas de grau abaixo de 5.
Status PlanContAntesGravar(Conjunto &plano, const AmbienteRegras &ambiente);
/// Relê, roda ArrumaCodCtaGrupo quando uma sintética mudou de código e volta à conta.
Status PlanContAposGravar(Conjunto &plano, EstadoContabil &estado, const AmbienteRegras &ambiente);
/// Pergunta e leva o novo código da conta sintética às contas do grau seguinte que a
/// tinham como grupo.
Status ArrumaCodCtaGrupo(Conjunto &plano, EstadoContabil &estado, const AmbienteRegras &ambiente);
/// Recusa apagar uma conta do plano de uma empresa que tem lançamentos no diário.
Status PlanContAntesApagar(Conjunto &plano, const AmbienteRegras &ambiente);

Status DemoAposInserir(Conjunto &demo, const EstadoContabil &estado);
/// Avisa código repetido; a gravação segue.
Status DemoAntesGravar(Conjunto &demo, const AmbienteRegras &ambiente);
/// Recusa histórico novo de código repetido.
Status HistContAntesGravar(Conjunto &historicos, const AmbienteRegras &ambiente);
/// Recusa um centro de custo, novo ou alterado, com o código de outro centro de custo.
Status CentCustAntesGravar(Conjunto &centros, const AmbienteRegras &ambiente);

/// Recusa um cabeçalho sem código ou com o código de outro; a troca do código de um
/// cabeçalho gravado leva as linhas dele para o código novo.
Status HCCAAntesGravar(Conjunto &hcca, Conjunto &dcca, const AmbienteRegras &ambiente);
/// Leva as linhas do código antigo para o novo.
Status HCCATrocaCodigo(Conjunto &hcca, Conjunto &dcca, const QString &antigo, const QString &novo);
Status HCCAAntesApagar(Conjunto &hcca, Conjunto &dcca);
Status DCCAAposInserir(Conjunto &dcca, Conjunto &hcca);
/// Confere a variável da linha: dois algarismos (ou "00") com débito/crédito e conta,
/// ou quatro algarismos que chamam outro código.
Status DCCAAntesGravar(Conjunto &dcca, const AmbienteRegras &ambiente);

Status LotDAposInserir(Conjunto &lotd, const AmbienteRegras &ambiente);
Status LotDAntesGravar(Conjunto &lotd, Conjunto &diario, const AmbienteRegras &ambiente);
/// Leva a data do lote às linhas (pelo conjunto sem eventos) e relê as linhas.
Status LotDAposGravar(Conjunto &lotd, Conjunto &diarioSemEventos, Conjunto &diario);
Status LotDAntesApagar(Conjunto &lotd, Conjunto &diario);
Status DiarioAposInserir(Conjunto &diario, Conjunto &lotd, const AmbienteRegras &ambiente);
Status DiarioAntesGravar(Conjunto &diario, Conjunto &lotd, const AmbienteRegras &ambiente);
/// Soma débitos e créditos das linhas do lote atual e grava-os no lote; só age com
/// as linhas ligadas ao lote.
Status SomarTotalLotD(Conjunto &diario, Conjunto &lotd);
/// 1: um débito e um crédito; 2: um débito e vários créditos; 3: vários débitos e
/// um crédito; 4: vários de cada; 0: o resto. Deixa as linhas depois da última.
int FormulaDoLancamento(Conjunto &diario);
/// A fórmula pelas quantidades de linhas de débito e de crédito.
int FormulaPorQuantidade(int debitos, int creditos);

Status BensAtivoAposInserir(Conjunto &bens);
Status BensAtivoAntesGravar(Conjunto &bens, const AmbienteRegras &ambiente);
Status LalurADemoAposInserir(Conjunto &lalur, const AmbienteRegras &ambiente);
/// Zera, soma os dez valores e escreve o total por extenso.
Status HonorariosAntesGravar(Conjunto &honorarios, const AmbienteRegras &ambiente);
/// O total por extenso como o recibo o guarda: sem o " e " do começo, até 147 letras.
QString ValorTotalExtenso(const QString &extenso);

} // namespace fiscal::regras
