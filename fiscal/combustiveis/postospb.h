// Os registros 88 dos postos de combustível da Paraíba (doze tabelas por empresa):
// as conferências do que se digita (período "MM/AAAA", tipo de declaração, regime de
// pagamento) e o produto dos encerrantes (88-19) e do estoque de fechamento (88-20).
//
// O produto é gravado pelo código do item; ao voltar ao campo o texto é procurado
// primeiro como código e só depois como número do item, para que um código já
// gravado não seja lido como o número de outro item.
#pragma once

#include "platform/errors/result.h"

#include <QString>

#include <optional>

namespace platform::db {
class Dataset;
}

namespace fiscal::combustiveis {

/// O item achado para um produto do posto.
struct ProdutoPosto {
    QString codigo;     ///< CodgItem, o que se grava em CodigoProduto
    QString descricao;  ///< DscrItem
};

/// Procura `texto` no cadastro de itens: como código (CodgItem), depois como número
/// (ID). Vazio vale "0". Nada quando nenhum item tem esse código ou número; o item
/// achado fica como linha atual de `itens`.
platform::Result<std::optional<ProdutoPosto>> ProcurarProdutoPosto(platform::db::Dataset &itens, const QString &texto);

/// "Item não encontrado..." (o texto da recusa do produto).
QString MensagemProdutoNaoEncontrado();

/// Ao sair do campo, o período tem de ter os sete caracteres de "MM/AAAA".
bool PeriodoDigitadoValido(const QString &periodo);
/// "N" (normal) ou "R" (retificadora), em maiúsculas.
bool TipoDeclaracaoValido(const QString &tipo);
/// "1" ou "7".
bool RegimePagamentoValido(const QString &regime);

} // namespace fiscal::combustiveis
