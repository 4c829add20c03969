// O adiantamento de salários: a base de cada funcionário na competência (pelo tipo
// de salário, dos dias entre a admissão e a demissão), a geração das linhas de
// PagN para um funcionário ou para todos, a exclusão de uma competência e o
// relatório do adiantamento.
#pragma once

#include "common/interacao/interacao.h"
#include "platform/db/table.h"
#include "platform/errors/result.h"
#include "platform/plain/currency.h"
#include "platform/report/page.h"

#include <QDate>
#include <QString>

#include <functional>

namespace folha::movimento {

using platform::Status;
using platform::db::Table;
using Moeda = platform::text::Currency;

/// O que a base do adiantamento lê do funcionário.
struct FuncionarioAdiantamento {
    QString situacao, tipoSalario, horasMensais;
    QDate admissao, demissao;
};

/// A base do adiantamento na competência (quatro casas): quantidade × unidade.
Moeda BaseAdiantamento(const FuncionarioAdiantamento &f, const QString &competencia, Moeda salarioBaseCompetencia);

/// O salário base do funcionário atual na competência (calculo::SalarioBaseNaData):
/// o último reajuste do histórico (`salAltr`, as linhas do funcionário) até o último
/// dia dela; antes do primeiro, ou sem nenhum, o salário-base inicial do cadastro.
Moeda SalarioBaseCompetencia(Table *salAltr, Table &func, const QString &competencia);

struct TabelasAdiantamento {
    Table *Adiantamento = nullptr;  ///< PagN, detalhe do funcionário atual
    Table *Func = nullptr;
    Table *SalAltr = nullptr;
};

/// Gera o adiantamento: para o funcionário atual (`todos` falso, proporcional aos
/// `dias` de 30) ou para cada funcionário da lista que participa. `percentual`
/// como digitado ("040,00").
Status GerarAdiantamento(const TabelasAdiantamento &t, const QString &competencia, const QString &percentual,
                         bool todos, int dias = 30);
/// Apaga as linhas da competência de todos os funcionários da lista.
Status ExcluirAdiantamento(const TabelasAdiantamento &t, const QString &competencia);

/// Uma linha do relatório do adiantamento.
struct LinhaAdiantamento {
    QString funcionario, nome, registro, referencia, setor, centroCusto;
    Moeda valor;
};
/// As linhas da competência, de um cursor próprio sobre o arquivo de `adiantamento`.
platform::Result<std::vector<LinhaAdiantamento>> LerAdiantamento(Table &adiantamento, const QString &competencia);
platform::report::Document DocumentoAdiantamento(const QString &razaoSocial, const QString &endereco,
                                                 const QString &cnpj, const QString &municipio,
                                                 const QString &competencia,
                                                 const std::vector<LinhaAdiantamento> &linhas);

} // namespace folha::movimento
