// Os livros e fichas impressos do estoque: o livro Registro de Controle da Produção
// e do Estoque do mês (por item, com o saldo de abertura, os totais do mês e o
// saldo), a ficha de controle de estoque de um período pelo custo médio e o livro
// Registro de Inventário (por código de valor fiscal, com os totais de cada grupo).
//
// O resumo do inventário (INVERESU.DB) é uma tabela do sistema, de todas as empresas
// e estações: a execução a refaz e monta as páginas sob a trava dela, e as páginas
// saem dos totais desta execução.
#pragma once

#include "platform/db/table.h"
#include "platform/errors/result.h"
#include "platform/plain/currency.h"
#include "platform/report/page.h"

#include <QDate>
#include <QString>

#include <functional>
#include <map>

namespace fiscal::estoque {

using platform::Result;
using platform::text::Currency;

struct EmpresaEstoque {
    QString razaoSocial, inscricaoEstadual, cnpj;
    QString escritorio;  ///< "Processado por:" na margem de cima; vazio, a linha não sai
    QString uf;          ///< o estado, que dá a máscara da inscrição estadual
};

/// O primeiro e o último dia do mês do exercício.
std::pair<QDate, QDate> PeriodoDoMesEstoque(int mes, int exercicio);
/// "Período: Março de 2010".
QString TextoPeriodoRcpe(int mes, int exercicio);

/// Os totais de um item no livro do mês.
struct TotaisItemRcpe {
    double abertura = 0, entradas = 0, saidas = 0;
    double saldo() const { return abertura + entradas - saidas; }
};

struct LivroRcpeImpresso {
    platform::report::Document documento;
    std::map<qint64, TotaisItemRcpe> itens;  ///< só os itens com linhas no mês
};
/// O livro do mês `mes` de `exercicio` sobre as linhas de `rcpe` (lidas na ordem
/// "ID DATA TIPONF INDEX"; o índice, o filtro e o mestre voltam como estavam). Antes
/// das páginas, o `SaldoImpressao` de cada item do cadastro `itens` fica com o saldo
/// de abertura do mês (zero ao item sem linhas antes dele), numa só gravação; as
/// linhas de itens fora do cadastro não contam.
Result<LivroRcpeImpresso> ImprimirLivroRcpe(platform::db::Table &rcpe, platform::db::Table &itens,
                                           const EmpresaEstoque &empresa, int mes, int exercicio, int vezavInicial);

struct FichaEstoqueImpressa {
    platform::report::Document documento;
    Currency compras, cmv;
};
/// A ficha do período: apura o custo médio até `fim` e imprime as linhas de `inicio`
/// a `fim`, um item por página.
Result<FichaEstoqueImpressa> ImprimirFichaEstoque(platform::db::Table &rcpe, const EmpresaEstoque &empresa,
                                                  const QDate &inicio, const QDate &fim,
                                                  const std::function<void(int, int, int)> &progresso = {});

struct TotaisInventario {
    Currency tributadas, isentas, outras;
    Currency total() const { return tributadas + isentas + outras; }
};
struct LivroInventarioImpresso {
    platform::report::Document documento;
    TotaisInventario totais;
};
/// O livro de inventário: `inventario` na ordem da classificação ou da descrição,
/// `resumo` (INVERESU.DB) refeito com uma linha, tudo sob a trava do resumo (erro
/// quando outra execução a tem).
Result<LivroInventarioImpresso> ImprimirLivroInventario(platform::db::Table &inventario, platform::db::Table &resumo,
                                                        const EmpresaEstoque &empresa, const QDate &data,
                                                        bool porClassificacao, int vezavInicial);

} // namespace fiscal::estoque
