// Os relatórios da aba do Simples Nacional da receita bruta: a planilha do Simples
// Nacional (os doze meses com a receita de cada anexo, o faturamento e a folha dos
// últimos doze meses e a relação folha/faturamento) e a listagem dos códigos de
// acesso ao portal do Simples Nacional de todas as empresas do cadastro.
#pragma once

#include "fiscal/apuracao/relatoriocontrole.h"
#include "platform/errors/result.h"
#include "platform/report/page.h"

#include <QDateTime>

namespace platform::db {
class Table;
}

namespace fiscal::apuracao {

/// O título da planilha e as colunas depois do mês (sem totais).
QString TituloPlanilhaSimplesNacional();
std::vector<ColunaRelatorioControle> ColunasPlanilhaSimplesNacional();

/// Uma empresa da listagem dos códigos de acesso.
struct CodigoAcessoEmpresa {
    QString cnpj, razaoSocial, cpfSocio, codigoAcesso;
};

/// As empresas do cadastro em ordem de razão social (sem distinguir maiúsculas),
/// lidas sem mudar o índice do cadastro; a posição do cadastro volta à de antes.
/// Os códigos de acesso só vão para a listagem impressa: nada aqui os registra.
platform::Result<std::vector<CodigoAcessoEmpresa>> LerCodigosAcesso(platform::db::Table &empresas);

/// A listagem "LISTAGEM DOS CÓDIGOS DE ACESSOS AO PORTAL SIMPLES NACIONAL" (carta,
/// retrato), com a data e hora e o número da folha no cabeçalho. `agora` vazio: o
/// relógio.
platform::report::Document ListagemCodigosAcesso(const std::vector<CodigoAcessoEmpresa> &empresas,
                                                 const QDateTime &agora = {});

} // namespace fiscal::apuracao
