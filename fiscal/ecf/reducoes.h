// O lançamento das reduções Z: os números completados com zeros (COO, CRO, código do
// ECF), o COO final do dia pela redução, o ICMS da linha analítica, a conferência do
// grande total com a soma das linhas analíticas (em centavos inteiros) e as
// exclusões em lote (um mês de reduções, as linhas analíticas zeradas). A exclusão de
// uma redução leva junto as linhas analíticas e os totalizadores parciais dela (regra
// da tabela das reduções).
#pragma once

#include "platform/errors/result.h"
#include "platform/plain/currency.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace platform::db {
class Dataset;
class Table;
}

namespace fiscal::ecf {

using platform::Result;
using platform::Status;
using platform::text::Currency;

/// `texto` com zeros à esquerda até `tamanho` caracteres; vazio fica vazio.
QString CompletarZeros(const QString &texto, int tamanho);

/// O COO do fim do dia: o da redução Z menos um, em seis algarismos ("000123" dá
/// "000122"; "000000" dá "000000"). Nada quando o COO da redução não é um número.
std::optional<QString> CooFinalDoDia(const QString &cooReducaoZ);

/// ICMS da linha analítica: acumulado / 100 × alíquota, em centavos.
Currency IcmsDaLinha(Currency acumulado, double aliquota);

/// Os modelos de documento aceitos numa redução.
bool ModeloReducaoValido(const QString &modelo);

/// A conferência do grande total do dia com as linhas analíticas.
struct ConferenciaTotais {
    bool semLinhas = false;
    Currency inicio, fim, soma;
    Currency diferenca() const { return fim - inicio; }
    bool confere() const { return soma == diferenca().roundedHalfUp(2); }
};

/// Soma os acumulados (cada soma parcial em centavos, as vazias fora).
ConferenciaTotais ConferirTotais(Currency inicio, Currency fim, const std::vector<std::optional<Currency>> &acumulados);
/// Lê o grande total da redução atual e os acumulados das suas linhas analíticas.
Result<ConferenciaTotais> ConferirTotaisReducao(platform::db::Dataset &ecfm, platform::db::Dataset &ecfa);
/// "Os totais conferem." ou o quadro da apuração com as diferenças.
QString MensagemConferencia(const ConferenciaTotais &c);

/// Já há redução para `maquina` em `data` no arquivo de `ecfm` (lido por outro cursor).
Result<bool> ReducaoExiste(const platform::db::Table &ecfm, const QDate &data, const QString &maquina);

/// Anda pelas reduções desde a primeira e para na primeira de modelo inválido (true),
/// que fica atual; sem nenhuma, termina na última (false).
Result<bool> ProcurarModeloInvalido(platform::db::Dataset &ecfm);

/// O mês digitado para a exclusão: nada quando vale, ou o texto da recusa.
std::optional<QString> RecusaMesExclusao(const QString &mes);

/// Apaga as reduções do mês `mes` (1 a 12) com as suas linhas e totalizadores;
/// devolve quantas.
Result<int> ExcluirReducoesDoMes(platform::db::Dataset &ecfm, int mes);

/// Apaga, em todas as reduções do arquivo de `ecfa`, as linhas analíticas de valor
/// acumulado zero (lidas por outro cursor, sem a ligação à redução atual); devolve
/// quantas.
Result<int> ExcluirAnaliticosZerados(const platform::db::Table &ecfa);

} // namespace fiscal::ecf
