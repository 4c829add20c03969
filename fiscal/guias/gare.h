// A GARE de São Paulo (GARE-ICMS ou GARE-DR, "- DEMAIS RECEITAS -"): a linha atual
// da tabela do sistema GARE, preenchida pelo usuário ou pelas importações — os
// dados da empresa, o ICMS a recolher do mês (código "046-2") ou o diferencial de
// alíquota das entradas de um período (código "063-2") — e as suas impressões: no
// formulário pré-impresso ou o formulário inteiro numa folha A4, duas vias.
#pragma once

#include "fiscal/guias/regrasguias.h"
#include "platform/errors/result.h"
#include "platform/report/page.h"

#include <QDate>
#include <QString>

#include <optional>

namespace platform::db {
class Table;
}

namespace fiscal::guias {

/// Põe a linha da GARE em edição (a primeira edição de uma tabela vazia inclui a linha).
platform::Status EditarGare(platform::db::Table &gare);

/// Os dados da empresa atual do cadastro na GARE em edição: nome, endereço numa
/// linha, município, UF, telefone, CNAE, a inscrição estadual como está no cadastro
/// e o CNPJ ou CPF com a sua máscara; `icms` vai para "Gare Icms".
platform::Status PreencherGareEmpresa(platform::db::Table &gare, platform::db::Table &empresas, bool icms);

/// A importação do ICMS: código "046-2", tributo "Icms" e a referência mês/exercício.
platform::Status PreencherGareIcms(platform::db::Table &gare, int mes, const QString &exercicio);

/// A importação do diferencial de alíquota: código "063-2", tributo "Dif. Alíquota",
/// a referência "MM/AAAA" da data final e, quando houve entradas, o valor.
platform::Status PreencherGareDiferencial(platform::db::Table &gare, const QDate &dataFinal,
                                          std::optional<Currency> valor);

/// Receita e total := `valor`.
platform::Status DefinirValorGare(platform::db::Table &gare, Currency valor);

/// O ICMS a recolher do mês na tabela de controle do ICMS aberta; nada sem a linha.
platform::Result<std::optional<Currency>> IcmsDoMes(platform::db::Table &ricm, int mes);

/// O diferencial de alíquota das entradas de `dataInicial` a `dataFinal` (a base do
/// diferencial vezes a alíquota do campo da portaria, por cento), na tabela de
/// entradas aberta; nada quando nenhuma entrada cai no período.
platform::Result<std::optional<Currency>> DiferencialAliquotaEntradas(platform::db::Table &entradas,
                                                                      const QDate &dataInicial, const QDate &dataFinal);

/// A GARE como se imprime.
struct DadosGare {
    QString nome, endereco, municipio, uf, telefone, tributoReceita, cae, placaVeiculo, observacoes;
    QDate vencimento;
    QString codReceita, inscEst, cnpj, inscDividaAtiva, referencia, aiim;
    Currency receita, juros, multa, acrescimoFinanceiro, honorarios, total;
    /// "Gare Icms" marcada; a GARE ainda sem linha não a tem marcada e sai como DR.
    bool icms = false;
};

/// A linha atual da tabela.
DadosGare LerGare(platform::db::Table &gare);

/// `preImpresso`: só os valores no papel do formulário (210 × 102 mm); senão a
/// GARE-ICMS ou a GARE-DR inteira, duas vias numa folha A4.
platform::report::Document ImpressaoGare(const DadosGare &g, bool preImpresso);

} // namespace fiscal::guias
