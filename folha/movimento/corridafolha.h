// As corridas das folhas sem janela: cada tipo de folha tem uma entrada que recebe
// a empresa, os funcionários e a competência, abre o que precisa nos módulos de
// dados, acerta o que a janela acertaria ao se mostrar, calcula e devolve o que fez
// com os achados (os funcionários que ficaram de fora e por quê, as linhas que um
// passo deixou como estavam e a tabela que faltou). As janelas das folhas e os lotes
// de empresas chamam estas entradas.
//
// Aqui ficam o que as corridas repartem e as da folha mensal, da semanal/quinzenal,
// do adiantamento e das folhas de pró-labore e de autônomos; as das férias, do 13º
// e da rescisão ficam nas suas pastas.
#pragma once

#include "common/interacao/interacao.h"
#include "folha/calculo/motorcalculo.h"
#include "folha/dados/tdm1.h"
#include "folha/dados/tdm2.h"
#include "folha/movimento/folhamovimento.h"
#include "folha/movimento/prolabore.h"
#include "folha/tabelas/abrirtabela.h"
#include "platform/db/table.h"
#include "platform/errors/result.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace folha::movimento {

/// Os módulos de dados e a abertura de tabelas com que uma corrida abre o que lê.
struct ModulosCorrida {
    dados::TDM1 &dm1;
    dados::TDM2 &dm2;
    tabelas::AberturaTabelas &abertura;
    Table *setup = nullptr;  ///< SETUP.DB da instalação (dias úteis, domingos e feriados)
    QString pastaDados;      ///< a pasta de dados da folha (as médias lidas das folhas pagas)
};

/// O que se pede a uma corrida.
struct PedidoCorrida {
    QString empresa;            ///< código de quatro letras ou algarismos
    QString competencia;        ///< "MM/AA"
    QStringList funcionarios;   ///< vazio: todos os da lista da competência
};

/// Um funcionário que a corrida não calculou, com o motivo.
struct FuncionarioDeixado {
    QString funcionario, motivo;
};

/// O que uma corrida fez.
struct ResultadoCorrida {
    QStringList calculados;  ///< os funcionários calculados, na ordem da corrida
    QStringList lancados;    ///< os que não tinham linhas e tiveram as verbas padrão lançadas
    std::vector<FuncionarioDeixado> deixados;
    std::vector<calculo::LinhaDeixada> linhasDeixadas;  ///< linhas que um passo deixou como estavam
};

/// Leva os módulos à empresa: o cadastro de empresas nela e as tabelas da empresa
/// apontadas para a pasta dela (fechadas até a corrida abri-las).
Status PosicionarEmpresa(ModulosCorrida &m, const QString &empresa);

/// O filtro da lista de funcionários durante uma corrida (ou uma janela de folha):
/// o anterior volta no fim.
class FiltroFuncionariosCorrida {
public:
    explicit FiltroFuncionariosCorrida(Table &func);
    ~FiltroFuncionariosCorrida();
    FiltroFuncionariosCorrida(const FiltroFuncionariosCorrida &) = delete;
    FiltroFuncionariosCorrida &operator=(const FiltroFuncionariosCorrida &) = delete;
    /// Só os funcionários ativos na competência ("" volta ao filtro anterior); a lista
    /// vai ao primeiro.
    Status competencia(const QString &competencia);
    /// O mesmo, com `funcionario` (o mostrado na janela) atual quando ele está na lista
    /// (true); fora dela, a lista vai ao primeiro (false).
    platform::Result<bool> competencia(const QString &competencia, const QString &funcionario);
    /// Todos os funcionários da empresa, também os demitidos.
    Status todos();

private:
    Table &m_func;
    QString m_filtro;
    bool m_ligado;
};

/// Roda `umFuncionario` em cada funcionário pedido (vazio: em cada um da lista, na
/// ordem dela), com a lista posicionada nele. Um código fora da lista e uma falha de
/// um funcionário ficam em `deixados` e a corrida segue; o cancelamento pelo usuário
/// para a corrida.
Status ParaCadaFuncionario(Table &func, const QStringList &funcionarios, ResultadoCorrida &resultado,
                           const std::function<Status(const QString &funcionario)> &umFuncionario);

/// Posiciona `registros` (as férias ou as rescisões do funcionário atual) no registro
/// cujo "Competencia" é a dada; false quando não há.
platform::Result<bool> RegistroDaCompetencia(Table &registros, const QString &competencia);
/// Os funcionários pedidos ou, sem pedido, os da lista que têm registro na competência.
platform::Result<QStringList> FuncionariosComRegistro(Table &func, Table &registros, const PedidoCorrida &pedido);

/// Um funcionário na moldura: as verbas padrão lançadas quando não tem linhas e
/// todas as linhas recalculadas; as linhas deixadas vão para o resultado.
Status CalcularNaMoldura(FolhaMovimento &moldura, const QString &funcionario, ResultadoCorrida &resultado);

/// A semanal/quinzenal: o intervalo de dias da competência que a corrida calcula.
struct IntervaloCorrida {
    QString diaInicial, diaFinal;  ///< "01" a "31"
};

/// Uma folha mensal ou semanal/quinzenal aberta na competência: as tabelas da folha
/// abertas, a lista de funcionários só com os da competência (o filtro anterior volta
/// quando a folha aberta sai), a moldura na competência e, em cada funcionário da
/// lista, o afastamento e o salário-maternidade que cruzam a competência. A corrida e
/// a janela da folha abrem a folha por aqui.
struct FolhaPagamentoAberta {
    std::unique_ptr<FiltroFuncionariosCorrida> filtro;
    std::unique_ptr<FolhaMovimento> moldura;
};
platform::Result<FolhaPagamentoAberta> AbrirFolhaPagamento(ModulosCorrida &m, TipoFolha tipo,
                                                          const QString &competencia,
                                                          calculo::ContextoCalculo &contexto, common::Interacao &ui,
                                                          calculo::PerguntaCalculo &pergunta);

/// A folha mensal ou a semanal/quinzenal (com o intervalo, que já deve estar
/// cadastrado na competência) dos funcionários pedidos.
platform::Result<ResultadoCorrida> CorridaFolhaPagamento(ModulosCorrida &m, const PedidoCorrida &pedido, TipoFolha tipo,
                                                         common::Interacao &ui, calculo::PerguntaCalculo &pergunta,
                                                         const IntervaloCorrida &intervalo = {});

/// O adiantamento de salários da competência (`percentual` como digitado, "040,00")
/// para os funcionários pedidos (vazio: todos os que participam).
platform::Result<ResultadoCorrida> CorridaAdiantamento(ModulosCorrida &m, const PedidoCorrida &pedido,
                                                       const QString &percentual, int dias = 30);

/// A folha de pró-labore ou a de autônomos da competência, de todas as pessoas da
/// empresa (`pedido.funcionarios` não se aplica). `dataPagamento`: a preferência
/// "DtPgtoFolhaProlaboreServicos". `perguntarTabelas` true: a tabela do INSS sem a
/// competência é avisada a cada pessoa (como na janela); false: quem chama já
/// perguntou pelas tabelas de taxas sem a competência (o lote, uma vez só).
platform::Result<ResultadoCorrida> CorridaPessoas(ModulosCorrida &m, const PedidoCorrida &pedido, FolhaPessoas tipo,
                                                  bool dataPagamento, common::Interacao &ui,
                                                  bool perguntarTabelas = true);

/// A mensagem de um funcionário pedido que não está na lista da corrida.
QString MensagemFuncionarioForaDaLista();

} // namespace folha::movimento
