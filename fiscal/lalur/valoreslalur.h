// As contas do LALUR com valores em Ufir: a divisão e o percentual arredondados uma
// vez só, com as metades para longe do zero (também nos valores negativos), e os
// textos dos números como o livro os escreve.
#pragma once

#include "fiscal/balancos/relatoriocontabil.h"

#include <cstdint>

namespace fiscal::lalur {

using balancos::ValorContabil;
using platform::text::Currency;

/// a / b arredondado ao inteiro, metades para longe do zero; `b` diferente de zero.
std::int64_t DividirArredondando(std::int64_t a, std::int64_t b);

/// `valor` x `percentual` / 100, nas quatro casas da moeda.
Currency Percentual(Currency valor, Currency percentual);

/// O número no formato geral: vírgula decimal, sem zeros à direita nem separador de
/// milhar ("-8000", "26,5432").
QString NumeroGeral(Currency valor);

/// "<nome> não preenchida." — a Ufir zero ou vazia, que não pode dividir nada.
QString MensagemUfirNaoPreenchida(const QString &nome);

} // namespace fiscal::lalur
