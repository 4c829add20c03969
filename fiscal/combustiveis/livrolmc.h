// A impressão do LMC de um combustível num mês do exercício: uma folha por dia,
// no modelo oficial ("LIVRO DE MOVIMENTAÇÃO DE COMBUSTÍVEL - (LMC)") com os
// quadros 1 a 13, numeradas a partir da folha inicial.
//
// As folhas são montadas na memória, numa execução só desta impressão: duas
// estações que imprimem ao mesmo tempo não misturam as folhas uma da outra. Um dia
// com mais linhas do que a folha comporta (6 tanques na abertura e no fechamento, 3
// notas, 7 bicos) continua numa folha seguinte do mesmo dia, com as linhas que
// sobraram e a observação de continuação; nada é deixado de fora. O número da nota
// é impresso como foi digitado.
#pragma once

#include "fiscal/combustiveis/lmc.h"
#include "platform/report/page.h"

#include <QStringList>

namespace fiscal::combustiveis {

/// As linhas que cabem numa folha.
inline constexpr int kAberturasPorFolha = 6;
inline constexpr int kNotasPorFolha = 3;
inline constexpr int kBicosPorFolha = 7;
inline constexpr int kFechamentosPorFolha = 6;

struct BicoImpresso {
    int tanque = 0, bico = 0;
    double fechamento = 0, abertura = 0, afericoes = 0, vendas = 0;
};

/// Um dia lido das tabelas, com todas as suas linhas.
struct DiaImpressoLMC {
    QDate data;
    std::vector<AberturaTanque> aberturas;
    std::vector<Recebimento> recebimentos;
    std::vector<BicoImpresso> bicos;
    std::vector<AberturaTanque> fechamentos;  ///< tanque e estoque de fechamento
    double totalAbertura = 0, totalRecebido = 0, disponivel = 0, vendasDia = 0, escritural = 0, fechamento = 0,
           perdas = 0, ganhos = 0, vlrVendasDia = 0, vlrAcumuladoMes = 0;
    QString observacoes;
};

/// Uma folha impressa.
struct FolhaLMC {
    int numero = 0;
    QString produto;
    QDate data;
    /// 0 na primeira folha do dia; 1, 2... nas de continuação (só as linhas que sobraram).
    int continuacao = 0;
    std::vector<AberturaTanque> aberturas;
    std::vector<Recebimento> recebimentos;
    std::vector<BicoImpresso> bicos;
    std::vector<AberturaTanque> fechamentos;
    const DiaImpressoLMC *dia = nullptr;
};

struct ParametrosLMC {
    QString codigoItem;      ///< o combustível (CodgItem)
    QString descricaoItem;   ///< DscrItem
    int mes = 1;
    int exercicio = 0;
    int folhaInicial = 2;
};

struct TabelasLMC {
    Conjunto *lmc1 = nullptr, *lmc2 = nullptr, *lmc3 = nullptr, *lmc4 = nullptr, *lmc5 = nullptr;
};

/// Os dias do combustível no mês, em ordem de data, com as linhas de cada um na
/// ordem do índice das tabelas. As tabelas são percorridas inteiras (sem filtro nem
/// ligação a um mestre).
Result<std::vector<DiaImpressoLMC>> LerMesLMC(const TabelasLMC &tabelas, const ParametrosLMC &parametros);

/// As folhas dos dias: uma por dia, mais as de continuação.
std::vector<FolhaLMC> MontarFolhasLMC(const std::vector<DiaImpressoLMC> &dias, const ParametrosLMC &parametros);

/// Quadro 8: ganhos menos perdas, em duas casas.
double PerdasGanhos(const DiaImpressoLMC &dia);

struct LivroLMCImpresso {
    platform::report::Document documento;
    std::vector<DiaImpressoLMC> dias;
    std::vector<FolhaLMC> folhas;
    /// Os dias que continuaram noutra folha ("dd/mm/aaaa: 2 folhas").
    QStringList continuacoes;
};

/// Lê o mês e monta as páginas. Um mês sem dias dá um documento com uma folha vazia.
Result<LivroLMCImpresso> ImprimirLivroLMC(const TabelasLMC &tabelas, const ParametrosLMC &parametros);

} // namespace fiscal::combustiveis
