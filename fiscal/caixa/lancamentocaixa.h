// As regras do lançamento de uma linha do caixa à mão: o que falta para gravar, o
// e a data fora do exercício.
#pragma once

#include <QString>

#include <optional>

namespace fiscal::caixa {

/// A primeira recusa de `ValidacaoCampos`, na ordem: data, tipo, valor do tipo. Um
/// valor zero conta como preenchido.
std::optional<QString> RecusaLancamentoCaixa(bool dataVazia, const QString &tipo, bool entradaVazia, bool saidaVazia);

/// A data digitada (dez caracteres da máscara) de outro exercício: a informação a
/// mostrar, ou nada. Uma data deixada em branco também é de outro exercício.
std::optional<QString> RecusaDataCaixa(const QString &textoDaMascara, const QString &exercicio);

} // namespace fiscal::caixa
