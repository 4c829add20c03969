// Os resumos da folha por um intervalo de competências: o resumo de uma verba pelas
// cinco folhas da empresa, a ficha financeira por funcionário e o resumo para a
// DIRF, estes dois tirados das linhas de fechamento. As linhas vêm de consultas com
// parâmetros (a empresa e a verba nunca entram no texto da consulta; os nomes das
// tabelas da empresa saem do construtor conferido) e os relatórios somam o que
// imprimem.
#pragma once

#include "platform/errors/result.h"
#include "platform/plain/currency.h"
#include "platform/report/page.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace platform::db {
class Session;
}

namespace folha::relatorios {

using Moeda = platform::text::Currency;

/// As folhas que o resumo por verba oferece, na ordem da união.
enum class FolhaResumo { Mensal, Ferias, Rescisao, Parcela13_1, Parcela13_2 };

/// O prefixo da tabela da folha ("Paga", "PagF", "PagR", "PagD", "PgD2").
QString PrefixoFolha(FolhaResumo folha);

/// A empresa e o intervalo de competências "MM/AA" (os dois extremos entram).
struct FiltroResumo {
    QString pastaDados, codigoEmpresa, compInicial, compFinal;
};

/// O funcionário, como o cabeçalho dos resumos o mostra.
struct FuncionarioResumo {
    QString codigo, nome, situacao, ctps, serieCtps, ufCtps;
    Moeda salarioContratual, salarioBase;
    QDate admissao;
};

/// Uma linha de verba do resumo por verba.
struct LinhaResumoVerba {
    FuncionarioResumo func;
    QString competencia, verba, descricao, rotina;
    double referencia = 0;
    Moeda base, valor;
};

/// "Erro na conversão do campo Referência da folha."
QString MensagemErroReferencia();

/// As linhas da verba `verba` nas folhas escolhidas, dos funcionários da empresa,
/// com a competência no intervalo; pelo funcionário, pelo texto da competência e
/// pela verba. Uma referência que não é número dá o erro de MensagemErroReferencia.
platform::Result<std::vector<LinhaResumoVerba>> LinhasResumoPorVerba(platform::db::Session &sessao,
                                                                     const FiltroResumo &filtro,
                                                                     const std::vector<FolhaResumo> &folhas,
                                                                     const QString &verba);

/// "RESUMO DE VERBAS POR PERÍODO": um grupo por funcionário com os totais da
/// referência e do valor.
platform::report::Document RelatorioResumoPorVerba(const std::vector<LinhaResumoVerba> &linhas,
                                                   const QString &periodo, const QDateTime &agora);

/// Uma linha de fechamento do funcionário, para a ficha e a DIRF.
struct LinhaFechResumo {
    FuncionarioResumo func;
    QString competencia;
    std::optional<Moeda> bcIrrf, valorInss;
    Moeda bcRais, bcInss, valorIrrf, salarioFamilia, bcFgts, valorFgts, salarioMaternidade, adiantamento13;
    Moeda primeiraParcela13, fgtsPrimeira, segundaParcela13, fgtsSegunda, irrf13, inss13;
    double cotaIr = 0, cotaSalFam = 0;
    QString mesPrimeira, mesSegunda;
};

/// "As competências têm que ser do mesmo ano."
QString MensagemAnosDiferentes();

/// As linhas de fechamento dos funcionários da empresa no intervalo (do mesmo ano),
/// pelo funcionário e pela competência.
platform::Result<std::vector<LinhaFechResumo>> LinhasFechamento(platform::db::Session &sessao,
                                                                const FiltroResumo &filtro);

/// O que a linha da DIRF imprime nas colunas de rendimentos e de descontos.
struct ImpressaoDirf {
    std::optional<Moeda> rendimentos, descontos;  ///< vazio: a coluna sai em branco
};

/// As regras da DIRF para uma linha: descontos = BC RAIS − BC IRRF quando há BC
/// IRRF positivo; senão o INSS do mês. Rendimentos: a BC RAIS; com BC IRRF acima
/// da BC RAIS, o INSS mais a BC IRRF (zero sem INSS).
ImpressaoDirf RegrasDirf(const LinhaFechResumo &linha);

/// "RESUMO PARA DIRF (SEM 13o. SALÁRIO)": os totais de cada funcionário são as
/// somas do que as linhas dele imprimem.
platform::report::Document RelatorioResumoDirf(const std::vector<LinhaFechResumo> &linhas, const QString &periodo,
                                               const QDateTime &agora);

/// "RESUMO POR FUNCIONÁRIO - FICHA FINANCEIRA", com as bases e os valores de cada
/// competência.
platform::report::Document RelatorioFichaFinanceira(const std::vector<LinhaFechResumo> &linhas,
                                                    const QString &razaoSocial, const QString &cgcCei,
                                                    const QDateTime &agora);

} // namespace folha::relatorios
