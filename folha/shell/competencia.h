// Competência, datas e percentuais da folha: a competência "MM/AA" virando datas e
// anos, a conferência de uma competência ou de um percentual digitado, os acertos
// de data, a contagem de dias, o vencimento do IRRF, os textos por extenso e a
// escolha do afastamento que vale na competência. Regras puras: não leem tabela
// nem janela; quem mostra a mensagem é quem chama, por common::Interacao.
//
// O ano de dois dígitos segue a janela do sistema: 50 a 99 são 1950 a 1999, 00 a
// 49 são 2000 a 2049 (a exceção é VerDataStr, que põe o 50 em 2050).
#pragma once

#include "common/interacao/interacao.h"
#include "platform/errors/result.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace folha::shell {

/// O pivô do ano de dois dígitos: 50 a 99 são 1950 a 1999, 00 a 49 são 2000 a 2049
/// (as datas digitadas "dd/mm/aa" nos campos de data das janelas da folha).
inline constexpr int kPivoAnoCurto = 50;

/// A competência de exemplo das perguntas e das mensagens de VerComp.
inline constexpr char16_t kExemploCompetencia[] = u"01/09";

/// A mensagem que VerComp mostra para `competencia`, ou nada quando ela vale.
/// Mês ou ano que não são número também são recusados com mensagem.
std::optional<QString> ErroCompetencia(const QString &competencia, const QString &exemplo);
/// Confere a competência: inválida mostra a mensagem e devolve o cancelamento silencioso.
platform::Status VerComp(common::Interacao &ui, const QString &competencia, const QString &exemplo);

/// Confere um percentual "999,99" (seis caracteres); mostra no máximo uma mensagem.
/// Vazio: false sem mensagem.
bool PercVerdadeiro(common::Interacao &ui, const QString &percentual);

/// "19" + AA quando AA >= 50, senão "20" + AA.
QString AnoCom4Digitos(const QString &competencia);
/// Último dia do mês como "DD/MM/AAAA"; competência malformada dá vazio.
QString DataUltimoDiaMes(const QString &competencia);
/// "MM/AAAA".
QString CompAno4(const QString &competencia);
/// "MM-AAAA".
QString PeriodoComTraco(const QString &competencia);
/// A competência anterior e a seguinte, já em "MM/AA" (a forma que a pergunta mostra).
QString CompetenciaAnteriorCurta(const QString &competencia);
QString ProximaCompetenciaCurta(const QString &competencia);

/// Enquanto o texto "DD/MM/AAAA" não for uma data, tira um do dia (31/02/2010 vira
/// 28/02/2010). Dia que não é número, ou que chega a zero: nada.
std::optional<QString> CorrigeDataSeNecessario(const QString &data);
/// Leva a data para 1950..2050 somando ou tirando cem anos.
QDate VerDataVar(const QDate &data);
/// "DD/MM/AA" ganha o século ("20" até 50, "19" depois) e a data vai para
/// 1950..2050; devolve "DD/MM/AAAA". Texto que não é data: nada.
std::optional<QString> VerDataStr(const QString &data);
/// Dias de `inicial` a `final`, os dois incluídos. Com o mês comercial: no máximo 30,
/// e fevereiro inteiro (dia 1 a 28 ou 29) vale 30.
int DiferencaEntreDatas(bool mesComercial, const QString &competencia, const QDate &inicial, const QDate &final);
/// A primeira quarta-feira depois de `data` (uma quarta dá a da semana seguinte).
QDate CalcularDataVencimentoIrrf(const QDate &data);

/// "Dezembro/2010" para "12/10".
QString CompPorExtenso(const QString &competencia);
/// "09 de Dezembro de 2010".
QString DataPorExtenso(const QDate &data);
/// primeiro <= competência <= último, pelo primeiro dia de cada uma.
bool CompetenciaFazParteDoIntervalo(const QString &competencia, const QString &primeira, const QString &ultima);

/// A demissão caiu na competência (mês e ano); sem data, false.
bool FuncionarioFoiDemitidoNoMes(const QString &competencia, const QDate &demissao);

/// As situações do funcionário que a folha da competência admite.
QStringList SituacoesAdmitidas();
/// O filtro dos funcionários ativos na competência: admitidos até o último dia, não
/// demitidos antes do primeiro, numa das situações admitidas.
QString FiltroFuncionariosCompetencia(const QString &competencia);
/// As situações do filtro fixo: em atividade, em férias, afastado (01, 05 e 07).
QStringList SituacoesFixas();
/// O filtro fixo das situações 01, 05 e 07.
QString FiltroSituacoesFixas();
/// O filtro "Competencia = 'MM/AA'" dos itens de uma folha.
QString FiltroCompetencia(const QString &competencia);

/// Uma linha de afastamento do funcionário.
struct Afastamento {
    QDate de, a;                 ///< afastamento
    QDate maternidadeDe, maternidadeA;  ///< salário-maternidade
};

/// O afastamento que vale na competência: o último, na ordem da tabela, que a
/// cruza (ou que começou até o último dia e não tem fim). Um funcionário demitido
/// na competência não muda a regra: afastamentos antigos, já encerrados, não são
/// copiados para o cadastro. Nada quando nenhum cruza a competência.
std::optional<std::size_t> EscolherAfastamento(const std::vector<Afastamento> &linhas, const QString &competencia);

} // namespace folha::shell
