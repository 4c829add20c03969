// A corrida da rescisão sem janela e as tabelas que a folha de rescisão abre: para
// cada funcionário pedido, a rescisão da competência preparada como o diálogo dos
// dados a prepara (o funcionário demitido, o afastamento do FGTS), o saldo de
// salário e o aviso acertados como a janela os acerta ao se mostrar, o conjunto
// padrão lançado quando a folha está vazia e o recálculo.
#pragma once

#include "folha/movimento/corridafolha.h"
#include "folha/rescisao/folharescisao.h"

#include <memory>

namespace folha::rescisao {

/// As tabelas próprias da folha de rescisão: a folha mensal sem filtro (o mês
/// anterior) e os adiantamentos do 13º já pagos (a 1ª parcela e as férias).
struct TabelasPropriasRescisao {
    explicit TabelasPropriasRescisao(platform::db::Session &sessao)
        : PagaMensal(&sessao), Adian13(&sessao), Adian13Ferias(&sessao)
    {
    }
    Table PagaMensal, Adian13, Adian13Ferias;
};

/// Abre o que a folha de rescisão e o seu motor leem: as taxas, as tabelas do
/// funcionário e da empresa, os conjuntos padrão, os afastamentos, a guia do FGTS e
/// as tabelas próprias. Uma falha já falou com o usuário.
Status AbrirTabelasRescisao(dados::TDM1 &dm1, dados::TDM2 &dm2, tabelas::AberturaTabelas &abertura,
                            TabelasPropriasRescisao &proprias);

/// A folha de rescisão sobre os módulos e as tabelas próprias.
std::unique_ptr<FolhaRescisao> CriarFolhaRescisao(dados::TDM1 &dm1, dados::TDM2 &dm2, Table *setup,
                                                  TabelasPropriasRescisao &proprias, calculo::ContextoCalculo &contexto,
                                                  common::Interacao &ui, calculo::PerguntaCalculo &pergunta);

/// As rescisões da competência dos funcionários pedidos (vazio: os que têm rescisão
/// nela), também dos já demitidos.
platform::Result<movimento::ResultadoCorrida> CorridaRescisao(movimento::ModulosCorrida &m,
                                                               const movimento::PedidoCorrida &pedido,
                                                               common::Interacao &ui,
                                                               calculo::PerguntaCalculo &pergunta);

QString MensagemSemRescisaoNaCompetencia();

} // namespace folha::rescisao
