// Os conjuntos padrão de verbas ("padronização de verbas") e as listagens do
// cadastro de verbas: a inclusão e a troca de uma verba num conjunto a partir da
// verba escolhida no cadastro, o número de conjunto digitado na pesquisa, a
// listagem dos conjuntos com as suas verbas, a relação de verbas e a lista das
// rotinas de cálculo.
#pragma once

#include "common/regras/conversaotexto.h"
#include "folha/verbas/listagens.h"
#include "platform/errors/result.h"

namespace platform::db {
class Table;
}

namespace folha::dados {
class TDM2;
}

namespace folha::verbas {

/// "&Incluir": uma linha nova no conjunto atual com o código, a descrição, o P/D e a
/// rotina da verba atual do cadastro, gravada.
platform::Status IncluirVerbaNoConjunto(dados::TDM2 &dm2);

/// "&Alterar": a linha atual do conjunto recebe o código, a descrição e o P/D da
/// verba atual do cadastro; a rotina fica a que era. Gravada quando `gravar`.
platform::Status TrocarVerbaDoConjunto(dados::TDM2 &dm2, bool gravar);

/// O número de conjunto que o texto digitado na pesquisa pede: o número, ou 0 para
/// um texto que não é número ("1a" dá 0).
int NumeroConjuntoDigitado(const QString &texto);

/// "PADRONIZAÇÃO GERAL DE VERBAS": cada conjunto, em ordem de número, com as suas
/// verbas em ordem de código; um conjunto sem verbas sai com as colunas das verbas
/// vazias. Lê os arquivos por cursores próprios.
platform::Result<Listagem> RelatorioPadronizacao(const platform::db::Table &conjuntos,
                                                 const platform::db::Table &verbasDosConjuntos,
                                                 const QDateTime &agora);

/// A conversão de maiúsculas e minúsculas de `campo` na linha atual de `tabela`
/// (gravada), ou em todas as linhas, da primeira à última, com `todas`.
platform::Status ConverterCampo(platform::db::Table &tabela, const QString &campo, comum::OpcaoConversao opcao,
                                bool todas);

/// "Conv. &Carac." da padronização: as descrições das verbas de cada conjunto, do
/// primeiro ao último; para num conjunto sem verbas.
platform::Status ConverterDescricoesDosConjuntos(dados::TDM2 &dm2, comum::OpcaoConversao opcao);

/// O escritório (o contabilista) que o cabeçalho das relações dos cadastros mostra.
struct EscritorioListagem {
    QString razaoSocial;
    QString cgcCei;
};

/// O escritório cadastrado na pasta de dados de `vizinha` (o CONTADOR.DB ao lado
/// dela): vazio sem o arquivo ou sem linha.
platform::Result<EscritorioListagem> EscritorioDaPasta(const platform::db::Table &vizinha);

/// A data do cabeçalho de `listagem` passa a sair com a hora ("Data: dd/mm/aaaa hh:mm:ss").
void DataEHoraNoCabecalho(Listagem &listagem);

/// "RELAÇÃO DE VERBAS" (o relatório "Cadastro de Verbas"), A4 deitada: o escritório
/// ("Cliente:" e "Doc.:"), data, hora e página no cabeçalho; as verbas do cadastro em
/// ordem de código, com código, descrição, PD, CF, RM, percentual, tabela, as bases,
/// o reservatório de incidência e os dez reservatórios; cada marca sai "S" quando o
/// campo é "True" e "N" nos outros casos.
platform::Result<Listagem> RelacaoVerbas(const platform::db::Table &verbas, const QDateTime &agora);

/// "Rotinas de Cálculo Mensal": as 46 linhas da lista impressa.
Listagem ListaRotinasCalculo(const QDateTime &agora);

} // namespace folha::verbas
