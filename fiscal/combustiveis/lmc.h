// O Livro de Movimentação de Combustíveis (LMC) de um combustível num dia: a
// totalização do dia (abertura, recebimentos, vendas nos bicos, perdas e ganhos,
// estoque escritural e de fechamento), o fechamento físico de cada tanque e a
// conferência entre os dois, e a cópia do fechamento de um dia como a abertura de
// outro.
//
// Os volumes são contados em milésimos de litro (inteiros), como o livro os mostra
// com três casas: somas e a conferência não acumulam os erros do ponto flutuante, e
// dois totais iguais em três casas conferem.
#pragma once

#include "platform/errors/result.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace platform::db {
class Dataset;
}

namespace fiscal::combustiveis {

using platform::Result;
using platform::Status;
using Conjunto = platform::db::Dataset;

/// Volume em milésimos de litro.
using Mililitros = std::int64_t;

/// Percorre as linhas de `d` do começo ao fim, chamando `linha` em cada uma; para na
/// primeira falha. Um conjunto fechado ou vazio não tem linhas.
Status PercorrerLinhas(Conjunto &d, const std::function<Status()> &linha);

/// Litros (ponto flutuante, como gravados) em milésimos, arredondados.
Mililitros EmMililitros(double litros);
double EmLitros(Mililitros volume);

struct AberturaTanque {
    int tanque = 0;
    Mililitros estoque = 0;
};

struct Recebimento {
    QString nota;
    QDate dataNota;
    int tanqueDescarga = 0;
    Mililitros volume = 0;
};

struct VendaBico {
    int tanque = 0;
    int bico = 0;
    Mililitros vendas = 0, perdas = 0, ganhos = 0;
};

/// As linhas de um dia, na ordem do índice de cada tabela.
struct DiaLMC {
    std::vector<AberturaTanque> aberturas;    ///< LMC2
    std::vector<Recebimento> recebimentos;    ///< LMC3
    std::vector<VendaBico> bicos;             ///< LMC4
    std::vector<int> tanquesFechamento;       ///< os tanques das linhas de LMC5
};

struct FechamentoTanque {
    int tanque = 0;
    Mililitros estoque = 0;
    /// O tanque tem abertura no dia (sem ela o fechamento não é apurado e fica como estava).
    bool apurado = false;
};

struct TotaisLMC {
    Mililitros abertura = 0, recebido = 0, disponivel = 0, vendas = 0, escritural = 0, perdas = 0, ganhos = 0,
               fechamento = 0;
    /// Os tanques que ficam com linha de fechamento, na ordem em que aparecem nas
    /// aberturas e depois nos recebimentos.
    std::vector<FechamentoTanque> tanques;
    /// Soma dos fechamentos dos tanques que ficam.
    Mililitros apurado = 0;
    bool correto = false;
};

/// Totaliza o dia e apura o fechamento de cada tanque: abertura do tanque, mais os
/// recebimentos descarregados nele, menos as vendas e as perdas e mais os ganhos dos
/// bicos dele. Um tanque que só aparece num recebimento fica com a linha de
/// fechamento que já tinha (ou zero). O dia está correto quando a soma dos
/// fechamentos dos tanques é igual ao estoque de fechamento do dia.
/// `fechamentoAnterior`: o estoque gravado de cada tanque em LMC5, para os não apurados.
TotaisLMC TotalizarDia(const DiaLMC &dia, const std::vector<FechamentoTanque> &fechamentoAnterior = {});

/// O aviso de diferença entre o fechamento do dia e o dos tanques.
QString MensagemDiferencaLMC(const TotaisLMC &totais);

/// Lê as linhas do dia atual de LMC1 nas tabelas de detalhe (ligadas a ele).
Result<DiaLMC> LerDiaLMC(Conjunto &lmc2, Conjunto &lmc3, Conjunto &lmc4, Conjunto &lmc5);

struct ResultadoTotalizacao {
    bool feito = false;  ///< falso: o dia não tem abertura, nada mudou
    TotaisLMC totais;
};

/// "&Totalizar" sobre o dia atual de LMC1: grava os totais e a situação no dia, cria
/// as linhas de fechamento que faltam, grava o fechamento apurado de cada tanque e
/// apaga os fechamentos de tanques que o dia não nomeia mais. O dia é gravado também
/// quando um passo falha, com os totais calculados até ali.
Result<ResultadoTotalizacao> TotalizarLMC(Conjunto &lmc1, Conjunto &lmc2, Conjunto &lmc3, Conjunto &lmc4,
                                          Conjunto &lmc5);

/// O texto da data proposta para a cópia do fechamento: o dia seguinte ao atual, ou
/// `hoje` quando não há dia.
QString DataPropostaCopia(Conjunto &lmc1, const QDate &hoje);

/// O que a cópia vai levar: o fechamento de cada tanque do dia atual (todas as
/// linhas, sem limite).
Result<std::vector<AberturaTanque>> FechamentoDoDia(Conjunto &lmc5);

/// Um dia do combustível atual já lançado em `data` (ele não é copiado de novo).
Result<bool> DiaJaLancado(Conjunto &lmc1, const QDate &data);

/// Inclui em LMC1 o dia `data` do combustível atual e uma abertura por tanque de
/// `fechamento`; o novo dia fica atual. Cada abertura gravada cria, pelas regras da
/// tabela, o fechamento do tanque.
Status CopiarFechamento(Conjunto &lmc1, Conjunto &lmc2, const QDate &data,
                        const std::vector<AberturaTanque> &fechamento);

} // namespace fiscal::combustiveis
