// O reajuste coletivo de salários: uma linha nova no histórico de salários de cada
// funcionário em atividade (sem demissão), com o último salário em vigor vezes
// (1 + P / 100), filtrada por centro de custo e setor quando preenchidos, com a
// confirmação de cada um quando pedida. O salário base da admissão não muda.
#pragma once

#include "common/interacao/interacao.h"
#include "platform/errors/result.h"
#include "platform/plain/currency.h"

#include <QDate>
#include <QString>

namespace platform::db {
class Table;
}

namespace folha::dados {
class TDM1;
class TDM2;
}

namespace folha::funcionarios {

struct ParametrosReajuste {
    QString data;          ///< "dd/mm/aaaa" como digitada
    QString percentual;    ///< "21,75" como digitado (sem sinal: aumento; "-5" reduz)
    QString centroCusto;   ///< vazio: todos
    QString setor;         ///< vazio: todos
    QString motivo = QStringLiteral("REAJUSTE SALARIAL");
    bool confirmarCada = false;
};

QString MensagemDataReajusteInvalida();
QString MensagemPercentualInvalido();
QString MensagemInformePercentual();

/// O percentual digitado ("10,5", "21,75", "-3"); nada quando não é número.
std::optional<double> PercentualDigitado(const QString &texto);

/// O salário reajustado, com quatro casas (a gravação o leva a duas, metade para
/// longe do zero): 1234,57 com 3 % dá 1271,6071.
platform::text::Currency SalarioReajustado(platform::text::Currency salario, double percentual);

/// O último salário em vigor do funcionário atual: o da última linha do histórico
/// (do funcionário, em ordem de data) com data e salário, senão o salário base.
platform::text::Currency SalarioBaseUltimo(dados::TDM1 &dm1, dados::TDM2 &dm2);

/// Reajusta os funcionários do conjunto de funcionários, do primeiro ao último, e
/// devolve quantos ganharam uma linha. Os erros de entrada voltam com a mensagem
/// (a janela a mostra numa caixa de erro).
platform::Result<int> ReajustarSalarios(dados::TDM1 &dm1, dados::TDM2 &dm2, const ParametrosReajuste &parametros,
                                        common::Interacao &ui);

} // namespace folha::funcionarios
