// A leitura, nas tabelas da folha, do que a RAIS de uma empresa e de um ano-base
// usa, e as duas ferramentas que a preparam: o acúmulo das contribuições sindicais
// do ano no cadastro dos funcionários e a lista das verbas usadas no ano. Empresa,
// ano e verbas nunca entram no texto de uma consulta: as linhas são lidas e
// separadas aqui.
#pragma once

#include "folha/rais/arquivorais.h"

#include <utility>

namespace platform::db {
class Session;
}

namespace folha::rais {

/// "  Primeiramente, crie os bancos de dados desta empresa, ..." (sem a tabela de fechamento).
QString MensagemSemFechamentoRais();

/// Tudo o que a RAIS lê da empresa no ano. Sem a tabela de fechamento: a mensagem acima.
platform::Result<DadosRais> LerDadosRais(platform::db::Session &sessao, const QString &pastaDados,
                                         const QString &codigoEmpresa, int anoBase);

/// O código do município (MUNIC.DB) pelo nome, sem distinção de maiúsculas nem de
/// acentos ("Ribeirão Preto" acha "RIBEIRAO PRETO"); vazio quando não há.
platform::Result<QString> CodigoMunicipio(platform::db::Session &sessao, const QString &pastaDados,
                                          const QString &nomeMunicipio);

/// As verbas das quatro contribuições (associativa, sindical, assistencial,
/// confederativa); vazia: a contribuição não é acumulada.
using VerbasContribuicao = std::array<QString, 4>;

/// "Nenhuma verba foi especificada." quando as quatro estão vazias.
QString MensagemNenhumaVerba();

/// Soma, para cada funcionário da empresa, o que as folhas mensal, de férias e de
/// rescisão do ano descontaram em cada verba, e grava a soma nos campos VlrAssoc,
/// VlrSind, VlrAssist e VlrConf. Soma zero deixa o campo como estava, salvo quando
/// `zerarAntes` zera os quatro antes.
platform::Status AcumularContribuicoes(platform::db::Session &sessao, const QString &pastaDados,
                                       const QString &codigoEmpresa, int anoBase, const VerbasContribuicao &verbas,
                                       bool zerarAntes);

/// As verbas (código e descrição) da folha mensal do ano, na ordem do código.
platform::Result<std::vector<std::pair<QString, QString>>>
VerbasUsadasNoAno(platform::db::Session &sessao, const QString &pastaDados, const QString &codigoEmpresa, int anoBase);

} // namespace folha::rais
