// A exportação para o MANAD/SINCO: esvazia as dez tabelas de entrada do exportador e
// as enche com a empresa, os trabalhadores, o contabilista, o plano de contas com os
// saldos do período, os centros de custo, o diário e a folha de pagamento.
//
// Tudo é conferido antes de tocar nas tabelas (a pasta, as dez tabelas e os seus
// campos, as tabelas da folha), e as linhas vão para cópias vazias de cada tabela,
// que só no fim tomam o lugar das originais: uma falha ou um cancelamento deixa as
// tabelas do exportador como estavam. A pasta fica travada durante a exportação,
// para que duas estações não misturem as suas linhas.
#pragma once

#include "fiscal/manad/folhamanad.h"

#include <functional>

namespace platform::db {
class Session;
}

namespace fiscal::manad {

/// Uma tabela de entrada do exportador: o arquivo, a palavra do andamento ao
/// esvaziá-la e os campos que a exportação grava nela.
struct TabelaEntradaManad {
    QString arquivo, palavra;
    QStringList campos;
};
/// As dez tabelas, na ordem em que são abertas e esvaziadas.
const std::vector<TabelaEntradaManad> &TabelasEntradaManad();

struct PedidoManad {
    platform::db::Session *sessao = nullptr;
    /// A pasta de dados fiscal, a do exercício, a de dados da folha e a das tabelas
    /// de entrada do exportador, como caminhos desta máquina.
    QString pastaDados, pastaExercicio, pastaFolha, pastaEntrada;
    QString exercicio;       ///< o ano do exercício atual ("2026")
    QString codigoEmpresa;   ///< o código fiscal da empresa
    QString codEmpresaDP;    ///< o código da mesma empresa na folha
    EmpresaManad empresa;
    ContadorManad contador;
    PeriodoManad periodo;    ///< como digitado
};

/// O andamento: o texto de cada passo, antes de ele começar, e o pedido de parar.
struct AndamentoManad {
    std::function<void(const QString &)> status;
    std::function<bool()> cancelado;
};

struct ResultadoManad {
    QStringList avisos;              ///< o que não foi exportado, e por quê
    std::map<QString, int> linhas;   ///< linhas gravadas por tabela
};

/// As datas, o exercício e o código da empresa na folha. Falha com a mensagem a
/// mostrar: código 1 para a data inicial, 2 para a final, 0 para o resto.
platform::Result<DatasManad> ConferirPedidoManad(const PedidoManad &pedido);

/// A exportação inteira. Um cancelamento devolve o aborto silencioso.
platform::Result<ResultadoManad> ExportarManad(const PedidoManad &pedido, const AndamentoManad &andamento = {});

} // namespace fiscal::manad
