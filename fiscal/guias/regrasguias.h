// As regras das guias de recolhimento que não dependem de tabela: o CNPJ ou CPF
// impresso, o percentual do Simples, os vencimentos e períodos, os percentuais de
// multa e juros, o código da receita.
#pragma once

#include "platform/plain/currency.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

namespace fiscal::guias {

using platform::text::Currency;

/// O CNPJ ou CPF do cadastro (só os algarismos contam) como a guia o imprime: com
/// 14 algarismos "99.999.999/9999-99"; com qualquer outro número, recortado como
/// CPF "999.999.999-99" (os algarismos 1-3, 4-6, 7-9 e 10-11). Vale para o DARF, a
/// GARE, o DAE e o DARJ: um CPF nunca sai com a máscara do CNPJ.
QString FormatarCnpjCpfGuia(const QString &cgc);

/// Um número decimal do cadastro ("5,4", "1", " 2,50 "); vazio ou malformado: nada.
std::optional<Currency> LerDecimal(const QString &texto);

/// O número na forma decimal mais curta, com vírgula: 6,4 → "6,4"; 6 → "6"; 2,25 → "2,25".
QString TextoDecimalCurto(Currency valor);

/// O percentual do DARF do Simples: a alíquota mais o acréscimo (quando o acréscimo
/// não está vazio), vezes `fator` (1 ou 1,5), na forma mais curta, seguido de " %"
/// e cortado à largura do campo (6). Sem acréscimo e com fator 1, o texto da
/// alíquota como está. Uma alíquota que não é número (com acréscimo ou fator) fica
/// como está.
QString PercentualSimples(const QString &aliquota, const QString &acrescimo, bool fatorServicos = false);

/// Largura do campo PERCENTUAL das tabelas de DARF.
constexpr int kLarguraPercentual = 6;

/// O último dia do mês `mes` (1 a 12) do ano: o período de apuração do mês.
QDate PeriodoDoMes(int mes, int ano);

/// O vencimento do DARF do Simples da competência `mes`/`ano`: dia 20 do mês
/// seguinte; num domingo o dia 18, num sábado o dia 19.
QDate VencimentoSimples(int mes, int ano);

/// Um trimestre da apuração do IRPJ e da CSLL.
struct TrimestreDarf {
    int mes = 3;          ///< o mês da competência (3, 6, 9, 12)
    QDate periodo;        ///< o último dia do trimestre
    QDate vencimento;     ///< o último dia do mês seguinte
};
/// O trimestre `n` (1 a 4) do ano `ano`.
TrimestreDarf Trimestre(int n, int ano);

/// O primeiro mês do trimestre do mês `mes`: 1, 4, 7 ou 10.
int PrimeiroMesDoTrimestre(int mes);

/// Um percentual de multa ou juros digitado: algarismos com vírgula decimal opcional
/// ("2", "2,5", ",5"). Vazio, ponto decimal ou letras: nada.
std::optional<Currency> LerPercentual(const QString &texto);

/// `percentual` % de `valor`, arredondado a centavos (metade para cima).
Currency AplicarPercentual(Currency valor, Currency percentual);

/// As mensagens do código da receita, na ordem em que aparecem: "Caracteres
/// inválidos" com um caractere que não é algarismo, "Número de caracteres inválido"
/// com um tamanho diferente de 4. Vazio: código aceito.
QStringList ProblemasCodigoReceita(const QString &codigo);

/// O mês com dois algarismos ("01".."12") a partir de um texto digitado; outro
/// texto: nada.
std::optional<int> LerMesDigitado(const QString &texto);

/// O mês anterior ao da data, de 1 a 12 (janeiro dá 12).
int MesAnterior(const QDate &hoje);

/// O endereço da empresa numa linha: endereço, ", ", número, " - ", complemento,
/// " ", bairro.
QString LinhaEndereco(const QString &endereco, const QString &numero, const QString &complemento,
                      const QString &bairro);

/// Texto em reais: "1.234,56".
QString TextoReais(Currency valor);

} // namespace fiscal::guias
