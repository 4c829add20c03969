// Os demonstrativos mensais assinados pela empresa (a relação de faturamento mensal
// e a relação mensal de compras de mercadorias, com o acumulado) e os relatórios do
// ativo imobilizado (as fichas dos bens e o controle da depreciação, amortização e
// exaustão). Leem as tabelas da empresa como estão; nada é gravado.
#pragma once

#include "fiscal/relatorios/tabelaimpressa.h"
#include "platform/db/dataset.h"
#include "platform/errors/result.h"

namespace fiscal::relatorios {

using platform::Result;

struct CabecalhoDemonstrativo {
    QString razaoSocial;
    QString endereco;  ///< "Endereço, Número"
    QString cnpj, inscricaoEstadual, pessoaContato;
    QString uf;  ///< o estado, que dá a máscara da inscrição estadual
    QString exercicio;
    QDateTime agora;  ///< a data impressa; inválida: a do momento
    QString escritorio;  ///< "Processado por:"; vazio: a linha não sai
};

struct LinhaMensal {
    QString mes;
    Currency valor, acumulado;
};

struct DemonstrativoImpresso {
    platform::report::Document documento;
    std::vector<LinhaMensal> linhas;
};

/// "Relação de Faturamento Mensal": cada mês da tabela de receitas com a base de
/// cálculo e a base acumulada gravadas.
Result<DemonstrativoImpresso> ImprimirFaturamentoMensal(platform::db::Dataset &receitas,
                                                        const CabecalhoDemonstrativo &cabecalho);
/// "Relação Mensal de Compra de Mercadorias": cada mês da tabela de compras com as
/// compras de mercadorias e o acumulado somado desde a primeira linha.
Result<DemonstrativoImpresso> ImprimirComprasMensais(platform::db::Dataset &compras,
                                                     const CabecalhoDemonstrativo &cabecalho);

/// "Ativo Imobilizado - Fichas dos Bens": uma ficha por bem do cadastro.
Result<platform::report::Document> ImprimirFichasBens(platform::db::Dataset &bens,
                                                      const CabecalhoDemonstrativo &cabecalho);
/// "Controle Depreciação/Amortização/Exaustão": uma linha por bem com os valores
/// dos doze meses.
Result<platform::report::Document> ImprimirControleDepreciacao(platform::db::Dataset &bens,
                                                               const CabecalhoDemonstrativo &cabecalho);

} // namespace fiscal::relatorios
