// Os títulos a receber e a pagar de uma empresa (um por parcela de nota, ligados ao
// participante pelo CNPJ/CPF): a busca pelo número da nota, a regra do fechamento da
// janela com um título pendente, e a listagem dos títulos em aberto ou pagos de um
// período com o seu total.
#pragma once

#include "platform/errors/result.h"
#include "platform/plain/currency.h"
#include "platform/report/page.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace platform::db {
class Dataset;
class Query;
class Table;
}

namespace fiscal::titulos {

using platform::Result;
using platform::text::Currency;

/// Leva o conjunto ao primeiro título, desde o primeiro, com `NFNUMR` igual a `nf`
/// (com distinção de maiúsculas); sem achar, não sai do lugar. Devolve se achou.
Result<bool> LocalizarNF(platform::db::Dataset &titulos, const QString &nf);

/// "Localizar Próximo" (F3): procura depois do título atual e para sobre o título
/// achado; sem achar, não sai do lugar.
Result<bool> LocalizarProximaNF(platform::db::Dataset &titulos, const QString &nf);

/// O que o fechamento faz com o título pendente.
enum class FechamentoTitulo {
    Fechar,    ///< nada pendente
    Gravar,    ///< valor diferente de zero: grava e fecha
    Perguntar, ///< valor zero: pergunta se descarta
};
FechamentoTitulo RegraFechamento(bool pendente, Currency valor);

/// A pergunta do fechamento com valor zero.
QString PerguntaValorZerado();

enum class LadoTitulos { Receber, Pagar };

/// Um título só é gravado com o seu cliente (a receber) ou fornecedor (a pagar): a
/// janela mostra os títulos do participante atual, e um título sem CNPJ/CPF não
/// apareceria em participante algum. Devolve a recusa, com a mensagem.
platform::Status ConferirParticipanteTitulo(platform::db::Dataset &titulo, LadoTitulos lado);

struct PedidoListagemTitulos {
    LadoTitulos lado = LadoTitulos::Receber;
    bool pagos = false;          ///< false: os títulos em aberto
    bool porPagamento = false;   ///< a ordem: pagamento ("DtPgto") ou vencimento ("DtVcto")
    QDate inicial, final;
    QString textoInicial, textoFinal;  ///< as datas como digitadas, para o subtítulo
};

struct LinhaListagemTitulos {
    QDate vencimento, emissao, pagamento;
    Currency valor;
    QString nf, documento, cnpj, razaoSocial, cheque;
};

struct ListagemTitulos {
    std::vector<LinhaListagemTitulos> linhas;
    Currency total;
};

/// Os títulos do período de `titulos` (o arquivo RCBR ou PGAR da empresa, aberto) de
/// valor positivo: em aberto pelo vencimento, ou pagos pelo pagamento, na ordem
/// pedida. O participante vem de `fornecedores` pelo CNPJ/CPF (vazio quando falta).
Result<ListagemTitulos> LerListagemTitulos(platform::db::Table &titulos, platform::db::Dataset *fornecedores,
                                           const PedidoListagemTitulos &pedido);

/// A nota que está sendo lançada (saídas ou serviços para os títulos a receber,
/// entradas para os a pagar), de onde o título novo tira os seus dados.
struct NotaEmLancamento {
    QString nota;
    QString diaMes;  ///< "DD/MM": o "Dia / Mês" das saídas e serviços, a "Emissão" das entradas
    QString conta;   ///< o `CODCONTA` da nota
};

/// O campo do título que o usuário acaba de alcançar.
enum class CampoDaNota { Nota, Data, Conta };

/// Preenche o `campo` do título em edição com o dado da nota, só quando vazio: o
/// número, a data da venda ou da compra (o dia/mês da nota no `exercicio`; um dia/mês
/// que não dá data deixa o campo vazio) ou o CCA. Um título que não está em edição
/// fica como está.
void PreencherTituloDaNota(platform::db::Dataset &titulo, LadoTitulos lado, CampoDaNota campo,
                           const NotaEmLancamento &nota, const QString &exercicio);

/// As tabelas da lista dos erros possíveis da integração contábil dos títulos.
struct TabelasErrosTitulos {
    LadoTitulos lado = LadoTitulos::Receber;
    /// O cadastro de fornecedores e clientes, mestre de `titulos`: percorrido na sua
    /// ordem, cada participante mostra os seus títulos.
    platform::db::Dataset *participantes = nullptr;
    /// Os títulos do participante atual, em ordem de vencimento.
    platform::db::Dataset *titulos = nullptr;
    platform::db::Dataset *hcca = nullptr;  ///< os códigos de contabilização automática
    /// Um segundo cursor sobre o cadastro, onde o participante de cada título é
    /// procurado pelo CNPJ/CPF sem mexer no que se percorre.
    platform::db::Dataset *consultaParticipantes = nullptr;
    /// As contas analíticas (grau 5) do plano de contas da empresa; nulo quando a
    /// empresa não tem plano (nenhuma conta é achada).
    platform::db::Dataset *planoContas = nullptr;
    /// A consulta do resumo dos CCA (volta à sua pasta no fim); nula, sem resumo.
    platform::db::Query *consulta = nullptr;
    QString pastaExercicio, codigoEmpresa;
    QDateTime agora;
    /// Depois dos títulos de cada participante (a janela se redesenha).
    std::function<void()> aoPassarParticipante;
};

/// As linhas da lista dos erros que a integração contábil acharia nos títulos: CCA
/// não informado ou não cadastrado, participante não cadastrado, conta contábil do
/// participante em branco ou fora do plano de contas; depois o resumo dos CCA de
/// todos os títulos e a lista sintética dos participantes sem conta. O cadastro fica
/// no último participante.
Result<QStringList> ListarErrosTitulos(const TabelasErrosTitulos &t);

/// A mensagem depois da lista: "Nenhum erro foi encontrado." com menos de três
/// linhas, senão a da área de transferência.
QString MensagemErrosTitulos(const QStringList &linhas);

/// O título ("CONTAS A RECEBER: TÍTULOS EM ABERTO"...).
QString TituloListagem(const PedidoListagemTitulos &pedido);

/// As folhas da listagem (paisagem): `empresa` é "código - razão social"; `agora`, a
/// data/hora impressa no título (inválida: a do momento).
platform::report::Document ImprimirListagemTitulos(const ListagemTitulos &listagem, const PedidoListagemTitulos &pedido,
                                                   const QString &empresa, const QDateTime &agora = {});

} // namespace fiscal::titulos
