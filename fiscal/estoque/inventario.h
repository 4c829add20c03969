// O registro de inventário da empresa (INVE<código>.DB do exercício): as operações
// do menu da janela sobre todas as linhas (importação do saldo final do ano anterior,
// exclusões, localizações, conferência e recálculo do valor total, valorização pelo
// cadastro de itens, alíquotas zeradas dos tributados) e a integração do saldo de
// cada item no RCPE, apurado pelo custo médio até uma data.
//
// As quantidades são textos com a vírgula decimal; vazio vale menos que qualquer
// número. O dinheiro é comparado em centavos.
#pragma once

#include "platform/db/table.h"
#include "platform/errors/result.h"
#include "platform/plain/currency.h"

#include <QDate>
#include <QString>

#include <functional>
#include <optional>

namespace fiscal::estoque {

using platform::Result;
using platform::Status;
using platform::text::Currency;

/// O número de um texto com vírgula decimal; nada quando vazio ou inválido.
std::optional<double> NumeroDoTexto(const QString &texto);
/// O texto mais curto de `valor`, com a vírgula, cortado em 15 caracteres.
QString TextoDaQuantidade(double valor);

struct ResultadoImportacao {
    int incluidos = 0, atualizados = 0;
};
/// Soma o saldo final das linhas de `origem` às linhas de mesmo código de
/// `inventario` (só as com valor unitário e total positivos) e inclui as que faltam.
Result<ResultadoImportacao> ImportarSaldoAnterior(platform::db::Dataset &inventario, platform::db::Dataset &origem);
/// "Operação concluída.\rItens não existentes incluídos: ...".
QString MensagemImportacao(const ResultadoImportacao &r);

Result<int> ExcluirTodosInventario(platform::db::Dataset &inventario);
/// Apaga as linhas com quantidade ou valor total não positivos.
Result<int> ExcluirSaldoNaoPositivo(platform::db::Dataset &inventario);

enum class CampoNegativo { Quantidade, ValorUnitario, ValorTotal };
/// Da linha atual em diante, a primeira com o campo abaixo de zero (vazio conta);
/// senão, para na última.
Result<bool> LocalizarNegativo(platform::db::Dataset &inventario, CampoNegativo campo);
/// Da linha atual em diante, a primeira cujo valor total difere de quantidade ×
/// valor unitário arredondado ao centavo.
Result<bool> ConferirValorTotal(platform::db::Dataset &inventario);
Result<int> RecalcularValorTotal(platform::db::Dataset &inventario);
/// O valor unitário do preço de compra do item de mesmo código, quando positivo.
Result<int> ValorizarPeloCadastro(platform::db::Dataset &inventario, platform::db::Dataset &itens);
/// A alíquota de número inteiro (0 a 99) dos tributados com alíquota zero; recusa
/// "Alíquota inválida." para o resto (uma alíquota cortada mudaria o imposto).
Result<int> AlterarAliquotasZeradas(platform::db::Dataset &inventario, const QString &aliquota);

/// A integração do RCPE com o inventário.
struct IntegracaoInventario {
    platform::db::Table *rcpe = nullptr;
    platform::db::Dataset *itens = nullptr;
    platform::db::Dataset *inventario = nullptr;
    QDate data;
    bool importarNegativos = false;
    /// As linhas de mesmo código já no inventário recebem o saldo, em vez de uma
    /// linha nova repetida.
    bool substituir = false;
    std::function<void(int linha, int total)> progresso;
};
struct ResultadoIntegracao {
    int incluidos = 0, substituidos = 0;
};
/// Apura o custo médio até a data e grava no inventário o último saldo de cada item.
Result<ResultadoIntegracao> IntegrarRcpeInventario(const IntegracaoInventario &p);
/// Quantos itens com saldo no RCPE (depois da apuração até a data) já têm linha de
/// mesmo código no inventário: a janela pergunta antes de substituir.
Result<int> ItensJaNoInventario(const IntegracaoInventario &p);

} // namespace fiscal::estoque
