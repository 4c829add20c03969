// Os percursos dos conjuntos que os comandos e as janelas da folha usam: o filtro dos
// funcionários da competência, as cotas de salário-família, o salário-base pelo
// histórico, o afastamento da competência copiado para o funcionário, a conversão de
// maiúsculas de uma coluna, a exclusão de linhas repetidas e as razões sociais do
// cadastro de empresas.
#pragma once

#include "common/interacao/interacao.h"
#include "common/regras/conversaotexto.h"
#include "platform/db/dataset.h"
#include "platform/errors/result.h"
#include "platform/plain/currency.h"

#include <QHash>
#include <QString>

namespace platform::db {
class Session;
class Table;
}

namespace folha::shell {

/// Liga no cadastro de funcionários o filtro dos ativos na competência.
platform::Status FiltrarFuncionariosParaCompetencia(platform::db::Dataset &func, const QString &competencia);
/// Desliga o filtro dos funcionários e o esvazia: todos os da empresa, também os demitidos.
platform::Status TirarFiltroFuncionarios(platform::db::Dataset &func);
/// Tira o filtro da competência e volta ao de sempre, o dos funcionários em atividade
/// (situações 01, 05 e 07), que as janelas seguintes oferecem.
platform::Status CancelarFiltroFuncionarios(platform::db::Dataset &func);

/// As cotas de salário-família: dependentes com cota e situação ativas e menos de
/// 5110 dias de vida no primeiro dia da competência (ou sem nascimento).
platform::Result<int> QtdeSalFamDependAtual(platform::db::Dataset &dependentes, const QString &competencia);

/// O último salário do histórico (com data e diferente de zero), ou o salário-base do
/// funcionário quando não há. O histórico termina na primeira linha.
platform::Result<platform::text::Currency> SalarioBaseUltimo(platform::db::Dataset &historico,
                                                             platform::db::Dataset &func);
/// O salário-base que vale na data (calculo::SalarioBaseNaData): o da última linha do
/// histórico até ela, ou o salário-base inicial do cadastro.
platform::Result<platform::text::Currency> SalarioBaseNaData(platform::db::Dataset &historico,
                                                             platform::db::Dataset &func, const QDate &ate);
/// O salário-base na competência (calculo::SalarioBaseNaData): o da última linha do
/// histórico até o último dia dela; antes da primeira linha, ou sem histórico, o
/// salário-base inicial do cadastro. O histórico termina na primeira linha.
platform::Result<platform::text::Currency> SalarioBaseCompetencia(platform::db::Dataset &historico,
                                                                  platform::db::Dataset &func,
                                                                  const QString &competencia);

/// O salário-base na competência de cada funcionário de `func`, pelo código como
/// gravado: o mesmo que SalarioBaseCompetencia dá com `func` na primeira linha que
/// tem o código (na ordem e no filtro dele) e `historico` ligado a ele pela empresa e
/// pelo funcionário, como os módulos de dados ligam. O cadastro é lido numa passada e
/// o histórico da empresa numa leitura pelo índice "INDEX_DATA"; `func` volta à linha
/// em que estava. Um histórico que não está assim (sem a ligação a `func`, noutro
/// índice, filtrado ou em edição) ou um cadastro sem código de empresa dá erro, e
/// então vale o percurso funcionário a funcionário.
platform::Result<QHash<QString, platform::text::Currency>> SalariosBaseCompetencia(platform::db::Table &historico,
                                                                                  platform::db::Dataset &func,
                                                                                  const QString &competencia);

/// Limpa os afastamentos do funcionário e copia o afastamento que vale na competência
/// (só os que a cruzam; a demissão encerra o afastamento). Uma linha com fim do
/// salário-maternidade sem início é avisada.
platform::Status AtualizarMovimentacaoFuncionario(platform::db::Dataset &afastamentos, platform::db::Dataset &func,
                                                  const QString &competencia, common::Interacao &ui);

/// Converte `campo` de até `linhas` linhas, da atual em diante, pela opção.
platform::Status ConverteString(platform::db::Dataset &dados, const QString &campo, int linhas,
                                comum::OpcaoConversao opcao);

/// Apaga as linhas seguidas com o mesmo texto em `campo` (o conjunto ordenado por ele).
platform::Status ExcluirRegistrosRepetidos(platform::db::Dataset &dados, const QString &campo);

QString MensagemAfastamentoSemInicio(const QString &nome);

/// A razão social de cada empresa do cadastro (EMPRESAS.DB em `pastaDados`), pelo
/// código sem espaços, lida de um cursor próprio.
platform::Result<QHash<QString, QString>> RazoesSociaisEmpresas(platform::db::Session &sessao,
                                                                const QString &pastaDados);

} // namespace folha::shell
