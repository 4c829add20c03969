// A leitura, nas tabelas da folha, do que a SEFIP de uma competência usa: o
// escritório, as empresas do código de recolhimento e, por empresa, os funcionários
// da competência com o fechamento e os afastamentos, sócios, autônomos e as suas
// folhas, tomadores e alocações, contratantes, GPS e informações adicionais.
// Empresa, competência e códigos vão sempre como parâmetros das consultas.
#pragma once

#include "folha/sefip/arquivosefip.h"
#include "platform/errors/result.h"

namespace platform::db {
class Session;
}

namespace folha::sefip {

struct EmpresaDoCodigo {
    QString codigo, razaoSocial;
    /// "0001 - Razão Social": a entrada do diálogo de empresas.
    QString entrada() const;
};

/// O escritório (a primeira linha de CONTADOR.DB); sem linha, tudo vazio.
platform::Result<ContadorSefip> LerContadorSefip(platform::db::Session &sessao, const QString &pastaDados);

/// As empresas com "CodRecSefip" igual ao código e "FGTS em disquete", na ordem do código.
platform::Result<std::vector<EmpresaDoCodigo>> EmpresasDoCodigoSefip(platform::db::Session &sessao,
                                                                     const QString &pastaDados, const QString &codigo);

/// Os dados de uma empresa na competência. Uma empresa sem a tabela de fechamento,
/// ou que não pode ser lida, volta sem dados e com o motivo.
EntradaEmpresaSefip LerEmpresaSefip(platform::db::Session &sessao, const QString &pastaDados,
                                    const QString &codigoEmpresa, const QString &competencia);

/// A data de referência da competência: o dia 20 com o 13º salário, senão o último dia.
QDate DataReferenciaSefip(const QString &competencia, bool salario13);

/// Garante a linha das informações adicionais (SEFIPADI.DB) da empresa na data de
/// referência: quando não há, acrescenta uma com a competência, a razão social e os
/// valores zerados, para a janela das informações adicionais a mostrar. A do 13º
/// fica ao lado da do mês.
platform::Status AcrescentarAdicionalSefip(platform::db::Session &sessao, const QString &pastaDados,
                                           const QString &codigoEmpresa, const QString &razaoSocial,
                                           const QString &competencia, bool salario13);

/// Grava no cadastro (FUNC.DB) os campos de movimentação que a exportação refez
/// ("Afastamento de", "Afastamento a", "Salário maternidade de", "Salário maternidade
/// a", CodMovFgts e IndicativoRecFgts), o vazio limpando o campo; tudo ou nada.
platform::Status GravarMovimentacaoSefip(platform::db::Session &sessao, const QString &pastaDados,
                                         const std::vector<MovimentosEmpresa> &movimentos);

/// "Primeiramente, crie os bancos de dados desta empresa..." com a tabela e a empresa.
QString MensagemSemFechamento(const QString &caminho, const QString &codigo, const QString &razaoSocial);

} // namespace folha::sefip
