// O fechamento mensal da folha: as linhas da tabela de fechamento (Fech) de uma
// competência, uma por funcionário ativo, com as bases e os valores de INSS, IRRF,
// FGTS e RAIS, o salário-família, o salário-maternidade e o 13º salário, tirados
// das verbas mensais, de férias, da 1ª e da 2ª parcela do 13º e da rescisão.
//
// As regras (MontarLinhaFech) são puras. A leitura traz as verbas da competência
// para a memória por consultas com a competência como parâmetro; a gravação troca
// as linhas da competência numa só transação do arquivo: duas estações que fecham
// ao mesmo tempo esperam uma pela outra e nunca somam linhas.
#pragma once

#include "platform/errors/result.h"
#include "platform/plain/currency.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <map>
#include <vector>

namespace platform::db {
class Session;
}

namespace folha::fechamento {

using Moeda = platform::text::Currency;

/// Uma linha de verba de uma das folhas do funcionário.
struct ItemFechamento {
    QString verba;
    QString referencia;
    Moeda valor;
    Moeda base;
};

/// O que o cadastro de verbas diz de uma verba.
struct VerbaFechamento {
    QString rotina;     ///< a rotina mensal do cadastro
    QString provDesc;   ///< "P" ou "D"
    bool baseRais = false;
};

/// O cadastro de verbas pelo código (a primeira linha de cada código vale).
using CatalogoVerbas = std::map<QString, VerbaFechamento>;

/// As verbas da competência de um funcionário, na ordem das tabelas.
struct MovimentoFuncionario {
    std::vector<ItemFechamento> mensal, ferias, primeiraParcela, segundaParcela, rescisao;
};

/// Uma linha do fechamento.
struct LinhaFech {
    QString competencia, funcionario;
    Moeda bcRais, bcInss, valorInss, bcIrrf, valorIrrf;
    double cotaIr = 0, cotaSalarioFamilia = 0;
    Moeda salarioFamilia, bcFgts, valorFgts, salarioMaternidade, adiantamento13;
    Moeda primeiraParcela13, fgtsPrimeiraParcela;
    QString mesPrimeiraParcela;
    Moeda segundaParcela13, fgtsSegundaParcela;
    QString mesSegundaParcela;
    Moeda irrf13, inss13;
};

/// A rescisão do funcionário traz o 13º salário (alguma verba de rotina "70"):
/// decidido pelas linhas de rescisão dele, antes de montar a linha dele.
bool RescisaoCom13(const std::vector<ItemFechamento> &rescisao, const CatalogoVerbas &verbas);

/// A linha do fechamento de um funcionário: mensal, férias, 1ª parcela, 2ª parcela
/// e rescisão, nessa ordem.
LinhaFech MontarLinhaFech(const QString &competencia, const QString &funcionario,
                          const MovimentoFuncionario &movimento, const CatalogoVerbas &verbas);

/// Um funcionário do cadastro, para saber se está ativo na competência.
struct FuncionarioFechamento {
    QString codigo;
    QString situacao;
    QDate admissao, demissao;
};

/// Ativo na competência: admitido até o último dia, não demitido antes do
/// primeiro, numa das situações que a folha admite.
bool AtivoNaCompetencia(const FuncionarioFechamento &f, const QString &competencia);

/// Onde ficam as tabelas: a pasta de dados (funcionários e verbas) e a empresa.
struct OrigemFechamento {
    QString pastaDados;
    QString codigoEmpresa;
};

/// Lê o cadastro de verbas, os funcionários ativos da empresa e as verbas da
/// competência, e monta as linhas (na ordem dos códigos dos funcionários).
/// Recusa um código de empresa ou uma competência malformados antes de ler.
platform::Result<std::vector<LinhaFech>> MontarFechamento(platform::db::Session &sessao,
                                                         const OrigemFechamento &origem,
                                                         const QString &competencia);

/// O cadastro de verbas como o fechamento o lê (VERBAS.DB da pasta de dados).
platform::Result<CatalogoVerbas> LerVerbasFechamento(platform::db::Session &sessao, const QString &pastaDados);

/// MontarFechamento com o cadastro de verbas já lido: quem monta vários meses o lê
/// uma vez só.
platform::Result<std::vector<LinhaFech>> MontarFechamento(platform::db::Session &sessao,
                                                         const OrigemFechamento &origem, const QString &competencia,
                                                         const CatalogoVerbas &verbas);

/// MontarFechamento de várias competências da mesma empresa, com as mesmas linhas
/// que cada uma daria sozinha (na ordem das competências pedidas), lendo os
/// funcionários e cada folha uma vez só. Uma competência malformada recusa todas.
platform::Result<std::vector<std::vector<LinhaFech>>> MontarFechamentos(platform::db::Session &sessao,
                                                                        const OrigemFechamento &origem,
                                                                        const QStringList &competencias,
                                                                        const CatalogoVerbas &verbas);

/// Troca as linhas da competência pelas de `linhas`, numa transação: todas as
/// linhas da competência saem, qualquer que seja o funcionário; as de outras
/// competências ficam.
platform::Status GravarFechamento(platform::db::Session &sessao, const OrigemFechamento &origem,
                                  const QString &competencia, const std::vector<LinhaFech> &linhas);

/// "Primeiramente, crie os bancos de dados desta empresa, através do Cadastro de
/// Empregadores." em duas linhas.
QString MensagemEmpresaSemTabelas();

/// Fecha a competência da empresa: monta e grava. Sem a pasta da empresa ou sem
/// a tabela da folha mensal dela, o erro traz MensagemEmpresaSemTabelas e nada muda.
platform::Result<std::vector<LinhaFech>> FecharMes(platform::db::Session &sessao, const OrigemFechamento &origem,
                                                  const QString &competencia);

/// Fecha a mesma competência em cada empresa da lista, na ordem; a primeira que
/// falha encerra o lote (as seguintes ficam sem fechar) e o erro diz qual foi.
/// Devolve as empresas fechadas.
platform::Result<std::vector<QString>> FecharLote(platform::db::Session &sessao, const QString &pastaDados,
                                                 const QStringList &empresas, const QString &competencia);

} // namespace folha::fechamento
