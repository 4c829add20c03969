// Os DARF da folha (tabela DARFNORM da pasta de dados, de todas as empresas): as
// cinco importações que somam o valor de uma competência da empresa (o PIS de 1 %
// sobre as bases do INSS do fechamento; o IRRF dos salários, do 13º salário, do
// pró-labore dos sócios e dos autônomos) e acrescentam um DARF; e a leitura das
// linhas para a impressão no formulário do DARF.
//
// A competência e o código da empresa são parâmetros das consultas ou passam pela
// conferência antes de entrar num nome de arquivo: nada digitado vira texto de SQL.
#pragma once

#include "common/guias/impressaodarf.h"
#include "platform/errors/result.h"
#include "platform/plain/currency.h"

#include <QString>

#include <optional>
#include <vector>

namespace platform::db {
class Session;
class Table;
} // namespace platform::db

namespace folha::guias {

using Moeda = platform::text::Currency;

enum class ImportacaoDarf { Pis, IrrfSalarios, Irrf13, IrrfSocios, IrrfAutonomos };

/// O que cada importação grava e o que ela exige.
struct DefinicaoImportacaoDarf {
    QString observacao;
    QString codigoReceita;
    bool exigeFuncionarios = false;  ///< as três que leem o fechamento
};

DefinicaoImportacaoDarf DefinicaoImportacao(ImportacaoDarf tipo);

/// A soma da importação na competência "MM/AA" da empresa: o fechamento da empresa
/// (PIS, salários, 13º) ou as folhas de sócios e autônomos da pasta de dados. Sem
/// linhas, nada. Recusa uma competência ou um código de empresa malformados antes
/// de ler.
platform::Result<std::optional<Moeda>> SomaImportacaoDarf(platform::db::Session &sessao, const QString &pastaDados,
                                                          const QString &codigoEmpresa, const QString &competencia,
                                                          ImportacaoDarf tipo);

/// A empresa tem funcionários no cadastro (FUNC.DB da pasta de dados).
platform::Result<bool> EmpresaTemFuncionarios(platform::db::Session &sessao, const QString &pastaDados,
                                              const QString &codigoEmpresa);

/// O principal a partir da soma: no PIS, 1 % da soma (quatro casas) só quando ela
/// é maior que zero; nas outras, a própria soma. Sem valor: o principal fica vazio.
std::optional<Moeda> PrincipalImportado(ImportacaoDarf tipo, const std::optional<Moeda> &soma);

/// A empresa que paga, como o DARF a mostra.
struct EmpresaDarf {
    QString razaoSocial, telefone, cgcMf;
};

/// Acrescenta ao DARFNORM aberto a linha da importação: total = principal em duas
/// casas, período = último dia da competência, vencimento em branco (digitado
/// depois).
platform::Status GravarImportacaoDarf(platform::db::Table &darfNormal, const EmpresaDarf &empresa,
                                      const QString &competencia, ImportacaoDarf tipo,
                                      const std::optional<Moeda> &principal);

/// As linhas do DARFNORM aberto, na ordem da chave, para a impressão.
platform::Result<std::vector<common::guias::LinhaDarf>> LerDarfsFolha(platform::db::Table &darfNormal);

} // namespace folha::guias
