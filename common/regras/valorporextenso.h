// Valor em reais escrito por extenso, como sai nos recibos de honorários, nas
// guias e nos livros. O texto guarda os espaços que os modelos impressos esperam:
// um valor inteiro abaixo de mil começa com " e " (quem imprime tira esses três
// caracteres) e "Um Mil,  e Cinco Reais." leva dois brancos depois da vírgula.
#pragma once

#include "platform/errors/result.h"
#include "platform/plain/currency.h"

#include <QString>

namespace comum {

/// `valor` por extenso ("Dois Mil, Trezentos e Quarenta e Cinco Reais, e Sessenta e
/// Sete Centavos."). Os centavos saem arredondados a duas casas, metade para longe
/// do zero. Zero, ou valor que arredonda a zero centavo, dá texto vazio. Valor
/// negativo ou maior que 999.999,99 dá o erro com a mensagem de intervalo, que o
/// chamador mostra e trata como texto vazio.
platform::Result<QString> ValorPorExtenso(platform::text::Currency valor);

} // namespace comum
