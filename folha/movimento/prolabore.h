// As folhas de quem não é empregado da empresa: o pró-labore dos sócios e a
// remuneração dos autônomos. Cada folha grava uma linha por pessoa e competência
// (FolhProL.DB, FolhServ.DB) com o INSS, o FGTS, o IRRF e o líquido; os relatórios
// das duas folhas e o recibo do pró-labore saem daqui.
#pragma once

#include "common/interacao/interacao.h"
#include "platform/db/table.h"
#include "platform/errors/result.h"
#include "platform/plain/currency.h"
#include "platform/report/page.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace folha::movimento {

using platform::Status;
using platform::db::Table;
using Moeda = platform::text::Currency;

/// Uma faixa da tabela do IRRF; limite nulo quando vazio.
struct FaixaIrrf {
    std::optional<Moeda> limite;
    double percentual = 0;
    Moeda deducao;
};
struct TabelaIrrf {
    std::array<FaixaIrrf, 5> faixas;
    Moeda valorPorDependente;
};

/// O IRRF na competência de quem recebe `bruto` com `inss` retido e `dependentes`,
/// pela regra de todo rendimento da tabela mensal (o desconto simplificado quando dá a
/// base menor e a redução de 2026, medida pelo bruto): a menor faixa cujo limite não
/// fica abaixo da base (a quinta só acima de todos os limites); as faixas sem limite
/// não contam. Nada quando o bruto fica abaixo do primeiro limite (o valor da linha
/// não muda).
std::optional<Moeda> VlrRotina12(const QString &competencia, Moeda bruto, Moeda inss, double dependentes,
                                 const TabelaIrrf &tabela);

/// A alíquota do FGTS de um sócio ou autônomo na competência.
double AliquotaFgts(const QString &competencia, bool optanteSimples, const QString &codigoFpas);

struct TabelasPessoas {
    Table *Folha = nullptr;       ///< FolhProL ou FolhServ, detalhe da empresa
    Table *Pessoas = nullptr;     ///< Socios ou Autonomos, detalhe da empresa
    Table *Empresas = nullptr;
    Table *TabINSS = nullptr, *TabIRRF = nullptr, *TabSalMin = nullptr, *ClasseINSS = nullptr;
};

enum class FolhaPessoas { ProLabore, Autonomos };

/// A folha da competência: uma linha por pessoa que participa. Uma tabela de taxas
/// sem a linha da competência fica na última linha: a do INSS é avisada ("Tabela de
/// INSS: Competência não encontrada.") a cada pessoa e a folha segue; as do IRRF, do
/// salário mínimo e das classes seguem sem aviso.
/// `dataPagamento`: a preferência "DtPgtoFolhaProlaboreServicos" ("S").
Status GerarFolhaPessoas(FolhaPessoas tipo, const TabelasPessoas &t, const QString &competencia,
                         bool dataPagamento, common::Interacao &ui);

/// As tabelas de taxas que não têm a linha da competência ("INSS", "IRRF",
/// "Salário Mínimo", "Classes do INSS"), só as que a folha usa; cada tabela fica
/// na linha da competência ou, sem ela, na última.
QStringList TabelasSemCompetencia(FolhaPessoas tipo, const TabelasPessoas &t, const QString &competencia);

/// A pergunta das tabelas sem a competência (nenhuma: segue sem perguntar):
/// true quando o usuário segue com a última linha delas.
bool ConfirmarTabelasAnteriores(const QStringList &tabelas, common::Interacao &ui);

/// A folha sem os avisos: quem chama já perguntou (o lote pergunta uma vez, antes
/// da primeira empresa). As linhas são as mesmas da folha de uma empresa só.
Status GravarFolhaPessoas(FolhaPessoas tipo, const TabelasPessoas &t, const QString &competencia,
                          bool dataPagamento);

/// As mensagens das tabelas sem a competência.
QString MensagemTabelaSemCompetencia(const QString &tabela);

/// Os relatórios: a folha (pró-labore ou autônomos) das linhas de `folha` e o
/// recibo do pró-labore. O cabeçalho traz o período `competencia` ("MM/AA"; vazio: o
/// das linhas), o endereço com número e bairro e o CNPJ com a sua pontuação.
platform::report::Document DocumentoFolhaPessoas(FolhaPessoas tipo, Table &folha, Table &empresas,
                                                 const QString &escritorio, const QString &competencia = {});

/// O CNPJ de 14 algarismos como "99.999.999/9999-99"; outro texto fica como está.
QString CnpjDoCabecalho(const QString &cnpj);
/// `vias`: cópias de cada recibo (1 ou 2; fora disso, o limite mais próximo).
platform::report::Document DocumentoRecibosProLabore(Table &folha, Table &socios, Table &empresas, int vias = 2);

} // namespace folha::movimento
