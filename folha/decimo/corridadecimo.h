// A corrida de uma parcela do 13º salário sem janela: as tabelas da parcela e os
// adiantamentos já pagos abertos, e para cada funcionário o conjunto padrão da
// parcela (com as médias, na 2ª) lançado quando não tem linhas e o recálculo.
#pragma once

#include "folha/decimo/folhadecimo.h"
#include "folha/movimento/corridafolha.h"

#include <memory>

namespace folha::decimo {

/// Uma parcela do 13º aberta na competência: as tabelas da parcela e os adiantamentos
/// já pagos (a 1ª parcela e as férias de todas as competências) abertos, a lista de
/// funcionários só com os da competência (o filtro anterior volta quando a parcela
/// aberta sai) e a folha da parcela na competência. A corrida e a janela do 13º abrem
/// a parcela por aqui.
struct DecimoAberto {
    std::unique_ptr<Table> adian13, adian13Ferias;
    std::unique_ptr<movimento::FiltroFuncionariosCorrida> filtro;
    std::unique_ptr<FolhaDecimo> folha;
};
platform::Result<DecimoAberto> AbrirFolhaDecimo(movimento::ModulosCorrida &m, Parcela parcela,
                                                const QString &competencia, calculo::ContextoCalculo &contexto,
                                                common::Interacao &ui, calculo::PerguntaCalculo &pergunta);

/// A parcela dos funcionários pedidos (vazio: os da lista da competência). A
/// quantidade de meses das médias da 2ª parcela é perguntada pela pergunta dada.
platform::Result<movimento::ResultadoCorrida> CorridaDecimo(movimento::ModulosCorrida &m,
                                                             const movimento::PedidoCorrida &pedido, Parcela parcela,
                                                             common::Interacao &ui, calculo::PerguntaCalculo &pergunta);

} // namespace folha::decimo
