// O encerramento das contas de resultado: numa data, cada conta analítica marcada
// para encerrar no balanço com saldo diferente de zero é levada a zero contra a
// conta de resultado, um lote por conta (operação "09", indicador "E"). O lado de
// cada linha sai da natureza da conta e do sinal do saldo. Com o LALUR marcado, as
// contas de adição, exclusão e compensação entram na parte A e o lucro líquido do
// mês é o saldo da conta de resultado depois do encerramento.
#pragma once

#include "fiscal/integracaocontabil/integracaoescrita.h"

namespace fiscal::integracaocontabil {

/// Uma conta a encerrar: o saldo do lado da sua natureza.
struct ContaAEncerrar {
    QString codigo, natureza;
    Currency saldo;
};

/// Os lotes do encerramento: um por conta de saldo diferente de zero, a linha de
/// débito primeiro. Natureza "D" com saldo positivo: débito na conta de resultado,
/// crédito na conta; as outras naturezas ao contrário; um saldo negativo troca os
/// lados. A própria conta de resultado não é encerrada.
std::vector<LoteDiario> LotesDeEncerramento(const std::vector<ContaAEncerrar> &contas, const QDate &data,
                                            const QString &contaResultado, const QString &codHist,
                                            const std::array<QString, 5> &historico);

/// O que a janela pede.
struct PedidoEncerramento {
    QString data;
    QString contaResultado = QStringLiteral("595.000-7");
    QString codHist = QStringLiteral("9999");
    bool lalur = true;
};

/// Onde o encerramento lê e grava: o plano (PlanCont), o histórico (HistCont), os
/// lotes e as linhas (LotD, Diario) e o LALUR (LalurParteA, LalurADemo) de `dm2`,
/// abertos; os saldos pelo fechamento de balanço da empresa.
struct EmpresaEncerramento {
    dados::TDM2 *dm2 = nullptr;
    platform::db::Session *sessao = nullptr;
    QString pastaExercicio, codigoEmpresa;
    int exercicio = 0;
};

/// Onde a recusa aconteceu, para a janela pôr o foco.
enum class CampoEncerramento { Nenhum, Data, Conta };

struct ResultadoEncerramento {
    CampoEncerramento campo = CampoEncerramento::Nenhum;
    QString mensagem;  ///< a recusa; vazia quando gravou
    int lotes = 0;
    bool ok() const { return mensagem.isEmpty(); }
};

/// Confere o pedido ("Data não preenchida.", "Data inválida.", "Conta de resultado
/// não preenchida.", "Conta ... não existente."), calcula os saldos na data e grava
/// os lotes do encerramento, tudo ou nada; depois, com o LALUR marcado, as linhas da
/// parte A e o lucro líquido do mês. Um erro de gravação vem como erro.
Result<ResultadoEncerramento> EncerrarContasResultado(const EmpresaEncerramento &empresa,
                                                      const PedidoEncerramento &pedido);

} // namespace fiscal::integracaocontabil
