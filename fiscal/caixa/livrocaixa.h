// O livro caixa de uma empresa no exercício: a ordem do livro (data, entradas antes
// das saídas no mesmo dia, ordem de lançamento), o saldo corrido linha a linha e as
// rotinas de manutenção da grade (recálculo total e parcial, próximo estouro de
// caixa, exclusões por mês, de tudo e das linhas zeradas).
//
// As rotinas sobre o conjunto trabalham na ordem em que ele está (o índice
// "DATA E/S INDEX") e gravam em uma transação: ou tudo, ou nada.
#pragma once

#include "platform/errors/result.h"
#include "platform/plain/currency.h"

#include <QDate>
#include <QString>

#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace platform::db {
class Dataset;
class Table;
}

namespace fiscal::caixa {

using platform::Result;
using platform::Status;
using platform::text::Currency;

/// Um lançamento do caixa, só o que decide a ordem e o saldo.
struct MovimentoCaixa {
    qint64 id = 0;
    QDate data;
    QString entradaSaida;  ///< "E" ou "S"
    Currency entrada, saida;
};

/// Ordem do livro: data, depois "E" antes de "S" (sem distinção de caixa), depois o ID.
bool AntesNoLivro(const MovimentoCaixa &a, const MovimentoCaixa &b);

/// Saldos corridos de linhas já na ordem do livro: o saldo de cada linha é o da
/// anterior (ou `saldoAnterior`, na primeira) mais a entrada menos a saída.
/// Soma exata em centavos (sem ponto flutuante).
std::vector<Currency> SaldosCorridos(std::span<const MovimentoCaixa> emOrdem, Currency saldoAnterior = {});

/// Avanço de uma rotina longa: linhas vistas e total (para a barra de progresso).
using Progresso = std::function<void(qint64 feitas, qint64 total)>;

/// Recalcula o saldo de todas as linhas do conjunto na ordem atual, desde zero.
/// Entrada ou saída em branco passam a 0. Só as linhas cujo saldo (ou valor em
/// branco) muda são gravadas, numa transação. Devolve quantas foram gravadas.
Result<int> RecalculaSaldoDeTudo(platform::db::Table &caixa, const Progresso &progresso = {});

/// Recalcula as linhas de `inicial` a `final` (inclusive) a partir de
/// `saldoAnterior`; as de fora guardam os saldos que têm. A faixa é levantada no fim.
Result<int> RecalculaSaldoParcial(platform::db::Table &caixa, const QDate &inicial, const QDate &final,
                                  Currency saldoAnterior);

/// A partir da linha atual (inclusive), anda até a primeira de saldo negativo e
/// fica nela (true). Sem nenhuma, fica na última linha (false): "O saldo do caixa
/// não está estourado.".
Result<bool> ProximoEstouroDeCaixa(platform::db::Dataset &caixa);

/// O mês respondido para a exclusão: dois caracteres, de 01 a 12. Nada quando não
/// vale (a janela mostra "Mês inválido."), inclusive quando não é número.
std::optional<int> MesDaExclusao(const QString &resposta);

/// Apaga as linhas do mês `mes` (1 a 12) do exercício; devolve quantas.
Result<int> ExcluirLancamentosDoMes(platform::db::Table &caixa, int mes, const Progresso &progresso = {});
/// Apaga todas as linhas; devolve quantas.
Result<int> ExcluirTodosLancamentos(platform::db::Table &caixa, const Progresso &progresso = {});
/// Apaga as linhas de entrada e saída ambas iguais a 0; devolve quantas.
Result<int> ExcluirLancamentosZerados(platform::db::Table &caixa, const Progresso &progresso = {});

/// O saldo proposto no recálculo parcial: vírgula decimal, sem milhar, menos à
/// frente quando negativo ("1234,5", "-10").
QString TextoSaldoAnterior(Currency saldo);
/// Os caracteres recusados no "Saldo Anterior" (nem algarismo, nem vírgula, nem o
/// menos à frente), cada um precedido de dois espaços; vazio quando vale.
QString CaracteresInvalidosSaldo(const QString &texto);
/// O "Saldo Anterior" digitado (vazio vale 0); nada quando não é número.
std::optional<Currency> LerSaldoAnterior(const QString &texto);

} // namespace fiscal::caixa
