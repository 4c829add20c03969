// O cálculo do diferencial de alíquotas do ICMS das entradas de um período, por
// documento e agrupado por estado: o valor de cada linha é a base do diferencial /
// 100 × a alíquota (a "Portaria CAT"), arredondado a centavos; as linhas sem base
// positiva não entram, e o total é a soma dos valores calculados. A consulta é feita
// sobre o arquivo de entradas da empresa, com o nome formado pelo código conferido e
// o período em parâmetros.
#pragma once

#include "fiscal/escrita/regraslancamento.h"
#include "platform/errors/result.h"

#include <QDate>
#include <QString>

#include <vector>

namespace platform::db {
class Query;
}

namespace fiscal::escrita {

struct LinhaDiferencial {
    QDate data;                                          ///< por documento
    QString especie, serie, nota, cgcCpf, uf, cfop;      ///< por estado, só a UF
    Moeda base;
    QString aliquota;                                    ///< como gravada ("5")
    Moeda valor;
};

struct CalculoDiferencial {
    std::vector<LinhaDiferencial> linhas;
    Moeda totalBase;   ///< soma das bases do período
    Moeda totalValor;  ///< soma dos valores calculados
};

/// Por documento, em ordem de data e nota.
platform::Result<CalculoDiferencial> DiferencialPorDocumento(platform::db::Query &consulta,
                                                             const QString &pastaExercicio,
                                                             const QString &codigoEmpresa, const QDate &inicio,
                                                             const QDate &fim);
/// Por estado e alíquota, em ordem de UF e alíquota.
platform::Result<CalculoDiferencial> DiferencialPorEstado(platform::db::Query &consulta, const QString &pastaExercicio,
                                                          const QString &codigoEmpresa, const QDate &inicio,
                                                          const QDate &fim);

/// O controle do ICMS retido por substituição tributária (base e ICMS ST, entradas
/// ou saídas) ou antecipado (base e ICMS AT das entradas) de um período: as colunas
/// como gravadas, em ordem de data e nota, e as somas simples.
struct LinhaSubstituicao {
    QDate data;
    QString especie, serie, nota, cgcCpf, cfop;
    Moeda base, valor;
};
struct ControleSubstituicao {
    std::vector<LinhaSubstituicao> linhas;
    Moeda totalBase, totalValor;
};
enum class TipoSubstituicao { RetidoEntradas, RetidoSaidas, AntecipadoEntradas };
platform::Result<ControleSubstituicao> ControleIcmsSubstituicao(platform::db::Query &consulta,
                                                                const QString &pastaExercicio,
                                                                const QString &codigoEmpresa, TipoSubstituicao tipo,
                                                                const QDate &inicio, const QDate &fim);

} // namespace fiscal::escrita
