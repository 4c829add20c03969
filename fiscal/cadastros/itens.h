// O cadastro de unidades de medida (UNDDMDDA, tabela do sistema) e o cadastro de
// itens da empresa (ITEM<código>.DB do exercício): a lista das situações
// tributárias, as conferências dos campos ao sair deles, a consulta do estoque do
// item, a importação de outro exercício e as correções em lote. As regras da
// gravação do item (códigos de valor, unidade, fornecedor, padrões do próximo item)
// são do módulo de dados; nada aqui pergunta ao usuário.
#pragma once

#include "platform/errors/result.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace platform::db {
class Dataset;
class Query;
class Table;
}

namespace fiscal::cadastros {

/// As 33 situações tributárias (origens 0, 1 e 2, situações 00 a 90) com as quatro
/// linhas vazias depois de "060", "141", "210" e "260": "000        Nacional
/// tributada integralmente.".
const QStringList &ItensSituacaoTributaria();
/// "1 - Produto Tributado", "2 - Produto Isento", "3 - Produto Outras".
const QStringList &ItensCodigoValorFiscal();
/// Os tipos de item do SPED ("00 - Mercadoria para Revenda"...).
const QStringList &ItensTipoItemSped();
/// Os indicadores de propriedade do item ("0 - Item de propriedade do informante e em seu poder"...).
const QStringList &ItensIndicadorPropriedade();

/// A unidade existe quando alguma linha a tem como unidade a converter.
platform::Result<bool> UnidadeCadastrada(platform::db::Dataset &unidades, const QString &unidade);
/// " Unidade de medida não cadastrada.  \rDeseja cadastrar esta unidade agora?"
QString PerguntaUnidadeNaoCadastrada();

/// A pergunta do fornecedor do item que não está no cadastro.
QString PerguntaFornecedorDoItem(const QString &id, const QString &cnpj);

/// O ID de outro item (que não `idAtual`) com exatamente `codigo` em `campo`; nada
/// quando não há. Procura por valor, nunca por texto montado.
platform::Result<std::optional<qint64>> ItemComMesmoCodigo(platform::db::Dataset &itens, const QString &campo,
                                                           const QString &codigo, qint64 idAtual);
/// "O item registrado com o ID <id> possui este mesmo código.\rVerifique para que
/// não haja cadastro em duplicidade."
QString AvisoCodigoRepetido(qint64 id);

/// "A Situação Tributária deve ser informada com 3 dígitos" quando o texto não tem
/// três caracteres; vazio quando serve.
QString RecusaSituacaoUnica(const QString &situacao);

// --- correções em lote (do primeiro ao último item, cada um gravado) -------------------

platform::Status PreencherSituacaoTributaria(platform::db::Dataset &itens, const QString &situacao);
/// Os itens sem CNPJ do fornecedor recebem "00.000.000/0000-00".
platform::Status PreencherCnpjEmBranco(platform::db::Dataset &itens);
/// O código de venda vazio recebe o código do fornecedor, ou (ambos) o ID; depois o
/// código do fornecedor vazio recebe o de venda, ou o ID.
platform::Status CopiarCodigosItens(platform::db::Dataset &itens);
/// Código de venda e do fornecedor passam a ser o ID de cada item.
platform::Status RecodificarItens(platform::db::Dataset &itens);

/// Como a importação reconhece um item já cadastrado.
enum class ImportacaoItens { PorId, PorDescricaoEUnidade };
/// Copia de `origem` os itens que `destino` ainda não tem. Os campos são copiados
/// pelo nome (os arquivos de exercícios diferentes podem ter estruturas diferentes):
/// um campo que só um dos lados tem fica de fora; o ID do item novo é o do destino.
/// Devolve quantos itens entraram.
platform::Result<int> ImportarItens(platform::db::Table &destino, platform::db::Dataset &origem, ImportacaoItens modo);

/// O saldo do item nos lançamentos de estoque da empresa.
struct EstoqueItem {
    QString saldo;
    QString custoUnitarioMaximo;
};
/// Consulta RCPE<código>.DB da pasta `pasta` (o nome vem do código conferido; o
/// item vai como parâmetro).
platform::Result<EstoqueItem> ConsultarEstoque(platform::db::Query &consulta, const QString &pasta,
                                               const QString &codigoEmpresa, qint64 idItem);
/// "Saldo em estoque: <saldo>   -   Custo unitário máximo: <custo>"
QString TextoEstoque(const EstoqueItem &estoque);

} // namespace fiscal::cadastros
