// O controle mensal da GPS de uma empresa (tabela PSAC): o mês cujo valor fica
// abaixo do mínimo legal é acumulado e recolhido com o mês seguinte, até que a soma
// alcance o mínimo. O recálculo refaz os saldos de todas as linhas, em ordem de
// data, a cada vez: mudar um mês reflui todos os seguintes.
//
// RecalcularSaldosGps é pura; RecalcularGps lê e grava a tabela da empresa numa só
// transação (o resumo da folha chama esta depois de gravar as linhas do mês).
#pragma once

#include "platform/errors/result.h"
#include "platform/plain/currency.h"

#include <QDate>
#include <QString>

#include <vector>

namespace platform::db {
class Session;
class Table;
} // namespace platform::db

namespace folha::guias {

using Moeda = platform::text::Currency;

/// O texto de "Mes acumulado 1" de um mês acumulado (pago num mês posterior).
QString TextoMesAcumulado();
/// O texto de "Mes acumulado 1" de um mês pago sem acúmulo.
QString TextoSemAcumulo();

/// O mínimo de uma guia pela data da linha: R$ 25,00 antes de 30/11/2000, R$ 29,00
/// dali em diante (e numa linha sem data).
Moeda MinimoGps(const QDate &data);

/// Os valores de um mês no controle, como o resumo da folha os grava.
struct MesGps {
    QDate data;            ///< a chave: último dia do mês (folha mensal) ou dia 20 (13º)
    QString competencia;   ///< "MM/AA"
    Moeda segurados, empresa, terceiros, deducoes, totalLiquido;
};

/// O que o recálculo decide para um mês: acumulado (saldos zerados) ou pago com os
/// meses acumulados antes dele.
struct SaldoGps {
    bool acumulado = false;
    Moeda sSegurados, sEmpresa, sTerceiros, sDeducoes, sTotalLiquido;
    QString mesAcumulado;  ///< TextoMesAcumulado(), TextoSemAcumulo() ou "MM/AA a MM/AA"
};

/// Recalcula os saldos dos meses, que vêm em ordem de data; um resultado por mês,
/// na mesma ordem. A dedução que não cabe nos segurados e na empresa de um mês pago
/// passa para o próximo mês pago; um mês acumulado leva só as próprias deduções.
/// Meses acumulados no fim continuam acumulados.
std::vector<SaldoGps> RecalcularSaldosGps(const std::vector<MesGps> &meses);

/// Recalcula a tabela de controle aberta `psac` (qualquer índice: as linhas são
/// tomadas pela data e, na mesma data, pela chave) e grava os saldos numa transação.
/// Tabela vazia: nada muda.
platform::Status RecalcularGps(platform::db::Table &psac);

/// Os valores do mês da linha atual do controle.
MesGps LerMesGps(platform::db::Table &psac);

/// Abre em `psac` o controle da empresa na pasta de dados; um código de empresa
/// malformado é recusado.
platform::Status AbrirControleGps(platform::db::Table &psac, const QString &pastaDados, const QString &codigoEmpresa);

/// Abre o controle da empresa (PSAC + código, na pasta da empresa dentro de
/// `pastaDados`) e o recalcula. Recusa um código de empresa malformado; sem a tabela,
/// devolve o erro da abertura.
platform::Status RecalcularGps(platform::db::Session &sessao, const QString &pastaDados,
                               const QString &codigoEmpresa);

} // namespace folha::guias
