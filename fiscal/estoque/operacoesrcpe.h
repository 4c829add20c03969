// O lançamento do registro de controle da produção e do estoque (RCPE) sobre o
// conjunto do livro: o total e os impostos da linha, o item escolhido, a conferência
// da unidade e da conversão, o número com zeros, a espécie e a data, e as operações
// do menu da janela sobre todas as linhas (transporte do saldo do ano anterior,
// exclusões, localizações, correções em lote e conferência dos itens). As perguntas
// ficam com a janela: aqui cada passo devolve o que mostrar.
#pragma once

#include "platform/db/table.h"
#include "platform/errors/result.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

namespace fiscal::estoque {

using platform::Result;
using platform::Status;
using Conjunto = platform::db::Dataset;

/// Um passo que recusa: a mensagem a mostrar (vazia quando passou).
struct Recusa {
    QString mensagem;
    bool erro = true;  ///< caixa de erro; senão, de informação
    explicit operator bool() const { return !mensagem.isEmpty(); }
};

/// O total da linha (Qtde × VlrUntr, meio para o par) e, fora do comércio exterior,
/// a base e o valor do ICMS e do IPI pelas alíquotas. Só em edição, com quantidade e
/// valor unitário preenchidos e numéricos.
void RecalcularTotalItem(Conjunto &rcpe);

/// O item escolhido (ao sair de "ID Item"): copia os dados do item e o preço e as
/// alíquotas da compra (entrada) ou da venda (saída e ECF).
Recusa ItemEscolhido(Conjunto &rcpe, Conjunto &itens);

/// Onde o foco vai depois da conferência da unidade.
enum class FocoUnidade { Segue, Unidade, Item };
struct ConferenciaUnidade {
    Recusa recusa;
    FocoUnidade foco = FocoUnidade::Segue;
};
/// Ao sair de "Unidade": unidade cadastrada, item existente e, com unidade diferente
/// da do item, o par de conversão; com o par, o valor unitário convertido e o total.
ConferenciaUnidade ConferirUnidade(Conjunto &rcpe, Conjunto &itens, Conjunto &unidades);

/// Zeros à esquerda até seis caracteres; texto mais longo fica como está.
QString CompletarNumero(const QString &numero);

/// A espécie existe nos modelos de nota; a série vem do modelo ("02" dá "D-1").
Recusa ConferirEspecie(Conjunto &rcpe, Conjunto &modelos);

/// O ano da data é o exercício (data vazia conta como 1899).
Recusa ConferirData(Conjunto &rcpe, const QString &exercicio);

/// A quantidade pelo total e pelo valor unitário; nada quando não se aplica.
void QuantidadePeloTotal(Conjunto &rcpe);
/// Dividendo / divisor em quatro casas; recusa com "Valores incorretos." ou divisor zero.
Result<double> ConverterValorUnitario(const QString &dividendo, const QString &divisor);

// --- Operações sobre todas as linhas ------------------------------------------

/// O transporte do saldo do ano anterior.
struct TransporteSaldo {
    platform::db::Table *rcpe = nullptr;  ///< o livro do exercício, com as suas regras
    Conjunto *itens = nullptr;            ///< o cadastro, na ordem da descrição
    Conjunto *unidades = nullptr;         ///< UNDDMDDA
    QString arquivoAnterior;              ///< caminho de RCPE<código>.DB do exercício anterior
    QString exercicio;                    ///< "2011"
    QString ufEmpresa;
};
/// Há linhas de transporte ("T*", "T*", "000000") no livro.
Result<bool> ExisteTransporte(Conjunto &rcpe);
/// Apaga as linhas de transporte de antes e grava uma linha por item com saldo
/// positivo no ano anterior, valorizada pela quantidade vezes o preço de compra.
/// Devolve quantas linhas gravou. Recusas: cadastro de itens vazio, arquivo do ano
/// anterior inexistente, unidade do item (as linhas anteriores ficam).
Result<int> TransportarSaldoAnterior(const TransporteSaldo &t);
/// Apaga as linhas de transporte; devolve quantas.
Result<int> ExcluirTransporte(Conjunto &rcpe);
/// "MM" com dois algarismos de 01 a 12; senão, a mensagem da recusa.
Recusa ConferirMesExclusao(const QString &mes);
Result<int> ExcluirMes(Conjunto &rcpe, int mes);
Result<int> ExcluirTodos(Conjunto &rcpe);
/// Localizar NF: a primeira linha cuja nota começa com `texto` (sem caixa).
Result<bool> LocalizarNota(Conjunto &rcpe, const QString &texto);
/// Localizar a próxima com a nota igual a `texto` (a atual não conta quando já é).
Result<bool> LocalizarProximaNota(Conjunto &rcpe, const QString &texto);
/// Da linha atual em diante, a primeira sem quantidade convertida.
Result<bool> LocalizarNaoConvertida(Conjunto &rcpe);
Result<int> PreencherCnpjEmBranco(Conjunto &rcpe, const QString &ufEmpresa);
Result<int> CorrigirEspecieSerieEcf(Conjunto &rcpe, const QString &especie, const QString &serie);
Result<int> RecodificarItens(Conjunto &rcpe, Conjunto &itens);
/// As linhas "Item não cadastrado: ..." das linhas de itens fora do cadastro.
Result<QStringList> ItensNaoCadastrados(Conjunto &rcpe, Conjunto &itens);

} // namespace fiscal::estoque
