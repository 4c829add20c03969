// Os registros 88 dos postos de combustível da Paraíba (doze tabelas por empresa):
// a conferência do período digitado ("MM/AAAA") e o produto dos encerrantes (88-19)
// e do estoque de fechamento (88-20).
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

/// Ao sair do campo, o período tem de ter os sete caracteres de "MM/AAAA". (O tipo de
/// declaração e o regime de pagamento são conferidos pelas regras da tabela, que a
/// janela usa também ao sair do campo.)
bool PeriodoDigitadoValido(const QString &periodo);

} // namespace fiscal::combustiveis
