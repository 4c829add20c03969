// As tabelas que cada folha abre antes de mostrar a janela, pela abertura de
// tabelas da folha (que confere o código da empresa antes de montar um caminho e
// cria as tabelas da empresa que faltam). Uma falha já falou com o usuário.
#pragma once

#include "folha/calculo/motorcalculo.h"
#include "folha/dados/tdm1.h"
#include "folha/dados/tdm2.h"
#include "folha/movimento/adiantamento.h"
#include "folha/movimento/folhamovimento.h"
#include "folha/movimento/prolabore.h"
#include "folha/tabelas/abrirtabela.h"

#include <vector>

namespace folha::movimento {

enum class AberturaFolha { Mensal, Semanal, Adiantamento, ProLabore, Autonomos };

Status AbrirTabelasFolha(AberturaFolha folha, dados::TDM1 &dm1, dados::TDM2 &dm2, tabelas::AberturaTabelas &abertura);

/// Uma tabela que a folha abre: se é da empresa, o nome base e o índice.
struct TabelaAAbrir {
    Table *tabela;
    bool empresa;
    const char *base;
    const char *indice;
};

/// As tabelas de taxas que toda folha lê: INSS, IRRF, salário-família, salário
/// mínimo e classes do INSS.
std::vector<TabelaAAbrir> TabelasDeTaxas(dados::TDM2 &dm2);

/// Abre as tabelas na ordem dada e, por fim, as alterações salariais (quando ainda
/// fechadas); para na primeira que falha.
Status AbrirTabelasESalarios(const std::vector<TabelaAAbrir> &lista, dados::TDM1 &dm1,
                             tabelas::AberturaTabelas &abertura);

/// As tabelas da moldura e do motor de uma folha, dos módulos de dados.
TabelasMovimento TabelasDaFolha(TipoFolha tipo, dados::TDM1 &dm1, dados::TDM2 &dm2);
calculo::TabelasCalculo TabelasDoMotor(dados::TDM1 &dm1, dados::TDM2 &dm2, Table *setup);
/// As tabelas do adiantamento e as das folhas de pró-labore e de autônomos.
TabelasAdiantamento TabelasDoAdiantamento(dados::TDM1 &dm1, dados::TDM2 &dm2);
TabelasPessoas TabelasDasPessoas(FolhaPessoas tipo, dados::TDM1 &dm1, dados::TDM2 &dm2);

} // namespace folha::movimento
