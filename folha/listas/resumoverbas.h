// O resumo de verbas por período em quadro: por empregado, uma linha por verba e tipo
// de folha com o valor de cada mês do período e o total da linha. As colunas são os
// meses do período pelo ano e pelo mês, do inicial ao final, no máximo doze: o mesmo
// mês de anos diferentes nunca soma na mesma coluna.
#pragma once

#include "platform/errors/result.h"
#include "platform/plain/currency.h"
#include "platform/report/page.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <vector>

namespace platform::db {
class Session;
}

namespace folha::listas {

using Moeda = platform::text::Currency;

/// Os tipos de folha do resumo, na ordem em que entram, com o rótulo de cada um.
struct TipoFolhaResumo {
    const char16_t *tabela;  ///< a tabela de lançamentos da empresa
    const char16_t *rotulo;  ///< o rótulo que distingue a linha ("FOLHA", "FÉRIAS"...)
};
inline constexpr TipoFolhaResumo kTiposFolhaResumo[] = {{u"Paga", u"FOLHA"},
                                                       {u"PagF", u"FÉRIAS"},
                                                       {u"PagR", u"RESCISÃO"},
                                                       {u"PagD", u"13 SALÁRIO 1"},
                                                       {u"PgD2", u"13 SALÁRIO 2"}};

/// O primeiro dia de cada mês do período "MM/AA" a "MM/AA". Competência inválida,
/// final antes do inicial ou mais de doze meses: erro com a mensagem para o usuário.
platform::Result<std::vector<QDate>> MesesDoPeriodo(const QString &inicial, const QString &final);

/// Um lançamento de uma tabela de folha.
struct LancamentoResumo {
    QString funcionario, nomeFuncionario;
    QString verba, descricaoVerba;
    QString rotulo;       ///< o tipo de folha de onde veio
    QString competencia;  ///< "MM/AA"
    Moeda valor;
};

struct LinhaQuadroVerbas {
    QString funcionario, nomeFuncionario;
    QString descricao1;  ///< código da verba + "-" + descrição
    QString descricao2;  ///< o tipo de folha
    std::vector<Moeda> valores;  ///< um por mês do período
    Moeda total;
};

/// Soma os lançamentos nas colunas dos meses; lançamento fora do período (ou de
/// competência inválida) fica de fora. As linhas seguem a ordem em que cada chave
/// (empregado, verba, tipo de folha) aparece pela primeira vez.
std::vector<LinhaQuadroVerbas> MontarQuadroVerbas(const std::vector<QDate> &meses,
                                                  const std::vector<LancamentoResumo> &lancamentos);

/// Os lançamentos da empresa nas folhas escolhidas (índices de kTiposFolhaResumo):
/// por empregado da empresa, na ordem do cadastro, e em cada um as folhas na ordem
/// da lista e os lançamentos na ordem da tabela. Lançamento de quem não é empregado
/// da empresa fica de fora.
platform::Result<std::vector<LancamentoResumo>> LancamentosQuadroVerbas(platform::db::Session &sessao,
                                                                       const QString &pastaDados,
                                                                       const QString &codigoEmpresa,
                                                                       const std::vector<int> &tipos);

/// A tabela de trabalho do quadro (CROSSTAB.DB, tabela do sistema na pasta de dados,
/// de todas as empresas) guarda o último quadro impresso até a impressão seguinte:
/// esvaziada e preenchida com `linhas`, na ordem, numa só gravação (ficam todas as
/// linhas novas, ou as de antes, nunca parte delas). Cada linha leva o empregado, a
/// empresa, as duas descrições, o valor de cada mês do período na coluna do seu mês
/// ("Valor01" a "Valor12", zero nos meses sem valor) e o total.
platform::Status GuardarQuadroVerbas(platform::db::Session &sessao, const QString &pastaDados,
                                     const QString &codigoEmpresa, const QString &razaoSocial,
                                     const std::vector<QDate> &meses, const std::vector<LinhaQuadroVerbas> &linhas);

/// "RESUMO DE VERBAS POR PERÍODO" em A4 deitado, cada empregado em página nova com os
/// seus totais no fim.
platform::report::Document RelatorioQuadroVerbas(const QString &codigoEmpresa, const QString &razaoSocial,
                                                 const QString &inicial, const QString &final,
                                                 const std::vector<QDate> &meses,
                                                 const std::vector<LinhaQuadroVerbas> &linhas, const QDateTime &agora);

} // namespace folha::listas
