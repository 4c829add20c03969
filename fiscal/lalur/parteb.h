// A parte B do LALUR: os valores levados para ajustar o lucro de exercícios futuros
// são linhas do diário nas contas marcadas para ela ("900.000-0" a "999.998-9"). A
// correção monetária atualiza em Ufir os saldos das contas marcadas também para
// correção: um lote por conta, duas linhas de operação "05". A impressão lista o
// movimento dessas contas até uma data, conta a conta, com o saldo corrido.
#pragma once

#include "fiscal/balancos/fechamentobalanco.h"
#include "platform/errors/result.h"
#include "platform/plain/currency.h"

#include <QDate>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace platform::db {
class Dataset;
class Session;
}

namespace fiscal::lalur {

using platform::Result;
using platform::Status;
using platform::text::Currency;

/// O coeficiente em décimos de milésimo (10201 é 1,0201): a razão Ufir atual / Ufir
/// anterior cortada na quarta casa mais 0,0001, calculada uma vez só em inteiros. Uma
/// Ufir zero ou vazia é recusada ("Ufir Anterior não preenchida.").
Result<std::int64_t> CoeficienteCorrecao(int ufirAnterior, int ufirAtual);

/// O coeficiente como o livro o escreve, "1,0201".
QString TextoCoeficiente(std::int64_t coeficiente);

/// saldo x coeficiente - saldo, arredondado aos centavos uma vez só.
Currency ValorCorrecao(Currency saldo, std::int64_t coeficiente);

/// O segundo histórico do lote: "(102 ÷ 100) = 1,0201".
QString HistoricoCoeficiente(int ufirAtual, int ufirAnterior, std::int64_t coeficiente);

/// Os dados da janela "Contas da parte B do Lalur".
struct PedidoCorrecao {
    QString data;           ///< "Data Lancto.", como digitada
    QString mesReferencia;  ///< "Mês de Referência" das preferências
    QString contraPartida;  ///< "Conta Contrapartida"
    int ufirAnterior = 0, ufirAtual = 0;
};

enum class CampoCorrecao { Data, MesReferencia, ContraPartida, UfirAnterior, UfirAtual };

struct RecusaCorrecao {
    QString mensagem;
    CampoCorrecao campo;
};

/// As conferências antes de qualquer cálculo, na ordem da janela; `contaExiste` diz
/// se a conta está entre as analíticas do plano.
std::optional<RecusaCorrecao> ConferirPedido(const PedidoCorrecao &p,
                                             const std::function<bool(const QString &)> &contaExiste);

/// Os conjuntos da correção: o plano, os lotes e as linhas do diário.
struct ConjuntosCorrecao {
    platform::db::Dataset *plano = nullptr;
    platform::db::Dataset *lotes = nullptr;
    platform::db::Dataset *linhas = nullptr;
};

/// Um lote por conta da parte B com correção e saldo (de `saldos`) maior que zero:
/// débito na contrapartida, crédito na conta, ambos com os campos do LALUR. Os lotes
/// entram todos ou nenhum; o filtro do plano é tirado no fim, com ou sem falha.
/// Devolve quantas contas foram corrigidas.
Result<int> CorrigirParteB(const ConjuntosCorrecao &c, const balancos::SaldosPlano &saldos,
                           const PedidoCorrecao &p);

/// Uma linha do diário numa conta da parte B, com os históricos do lote.
struct LinhaParteB {
    qint64 Lote = 0;
    QDate Data;
    QString CodCta, DebCred, DescrCta, LalurMesRef;
    Currency ValorDeb, ValorCred, LalurSaldo, LalurValorCorrigir, SaldoInicial;
    double LalurCoeficiente = 0;
    std::array<QString, 5> Hist;
};

/// As linhas das contas "900.000-0" a "999.998-9" até `fim`, por conta e data.
Result<std::vector<LinhaParteB>> LerParteB(platform::db::Session *sessao, const QString &pasta,
                                           const QString &codigo, const QDate &fim);

} // namespace fiscal::lalur
