// Os lotes de empresas da folha: o mesmo serviço mensal corrido numa lista de
// empresas, uma depois da outra. Uma empresa que falha ou que saiu do cadastro
// não para o lote: fica na lista das puladas com o motivo, e o lote segue com a
// próxima. O andamento é avisado a cada empresa e o usuário pode cancelar entre
// uma empresa e outra. No fim, a lista do que foi feito e do que foi pulado,
// empresa por empresa.
#pragma once

#include "common/interacao/interacao.h"
#include "folha/movimento/corridafolha.h"
#include "folha/movimento/prolabore.h"
#include "platform/errors/result.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace folha::lotes {

/// Uma empresa que o lote não fez, com o motivo.
struct EmpresaPulada {
    QString empresa, motivo;
};

/// Uma empresa feita, com o que o serviço contou dela (as pessoas calculadas).
struct EmpresaFeita {
    QString empresa;
    QStringList itens;
    /// As tabelas de taxas sem a competência que a empresa usou na última linha.
    QStringList tabelasAnteriores;
};

/// O que um lote fez.
struct ResultadoLote {
    std::vector<EmpresaFeita> feitas;
    std::vector<EmpresaPulada> puladas;
    bool cancelado = false;
    /// O usuário não quis seguir com as tabelas de taxas sem a competência: nenhuma
    /// empresa foi feita.
    bool desistiu = false;
};

/// O andamento de um lote: `passo` depois de cada empresa (feita ou pulada);
/// `cancelado` é perguntado antes de cada empresa.
struct AndamentoLote {
    std::function<void(int total)> inicio;
    std::function<void(int feitas, const QString &empresa)> passo;
    std::function<bool()> cancelado;
};

/// O código de uma linha das listas de empresas ("0001 - RAZÃO", "12   - RAZÃO"
/// ou "0001 RAZÃO"): os quatro primeiros caracteres sem os brancos.
QString CodigoDaLinha(const QString &linha);
/// A linha de uma empresa na janela de seleção dos lotes: o código completado
/// com brancos até quatro caracteres, " - " e a razão social.
QString LinhaDaEmpresa(const QString &codigo, const QString &razaoSocial);

/// A mensagem de uma empresa da lista que não está mais no cadastro.
QString MensagemEmpresaNaoEncontrada();
/// O motivo das empresas que ficaram de fora quando o usuário cancelou o lote.
QString MensagemLoteCancelado();

/// Corre `umaEmpresa` em cada empresa de `linhas`, na ordem. `existe` diz se a
/// empresa ainda está no cadastro; a que não está fica pulada e o lote segue. O
/// que `umaEmpresa` devolve como erro vira o motivo (com `mensagemErro` na
/// frente) e o lote segue com a próxima. Cancelado, as que faltavam ficam
/// puladas.
ResultadoLote ParaCadaEmpresa(const QStringList &linhas, const std::function<bool(const QString &codigo)> &existe,
                              const std::function<platform::Result<QStringList>(const QString &codigo)> &umaEmpresa,
                              const QString &mensagemErro, const AndamentoLote &andamento = {});

/// As mensagens dos lotes de pró-labore e de autônomos.
QString MensagemErroLote(movimento::FolhaPessoas tipo);
QString MensagemSemCandidatas(movimento::FolhaPessoas tipo);

/// As empresas candidatas do lote (as que têm ao menos um sócio, ou um
/// autônomo), na ordem do cadastro, como linhas da janela de seleção. O
/// cadastro volta à empresa em que estava.
platform::Result<QStringList> EmpresasCandidatas(movimento::ModulosCorrida &m, movimento::FolhaPessoas tipo);

/// A folha de pró-labore (ou a de autônomos) da competência em cada empresa das
/// linhas, com as regras da folha de uma empresa só. As tabelas de taxas são as
/// mesmas para todas: sem a linha da competência, a pergunta é feita uma vez,
/// antes da primeira empresa (não: nada é feito). Nunca apaga linhas: correr duas
/// vezes acrescenta outra folha. Uma linha que o erro deixou sem gravar é
/// descartada antes da próxima empresa.
ResultadoLote LoteFolhaPessoas(movimento::ModulosCorrida &m, const QStringList &linhas, const QString &competencia,
                               movimento::FolhaPessoas tipo, bool dataPagamento, common::Interacao &ui,
                               const AndamentoLote &andamento = {});

/// O que o comando do menu pede à janela principal: a escolha das empresas (as
/// candidatas entram todas escolhidas; nada quando cancelada) e o andamento.
struct PassosComandoLote {
    std::function<std::optional<QStringList>(const QStringList &candidatas)> selecionar;
    AndamentoLote andamento;
};

/// Os comandos "Rodar folha ... para todas empresas": as candidatas (sem
/// nenhuma, o aviso e fim), a escolha (cancelada ou vazia, fim sem aviso), o
/// lote e, no fim, a lista do feito e do pulado (as empresas que usaram tabelas
/// de competência anterior vêm com elas). Devolve o resultado quando o lote correu.
std::optional<ResultadoLote> ComandoLoteFolhaPessoas(movimento::ModulosCorrida &m, const QString &competencia,
                                                     movimento::FolhaPessoas tipo, bool dataPagamento,
                                                     common::Interacao &ui, const PassosComandoLote &passos);

/// O título da lista do fim do lote.
QString TituloLote(movimento::FolhaPessoas tipo, const QString &competencia);

/// O texto do fim do lote: as empresas feitas e as puladas com o motivo.
QString RelatorioLote(const ResultadoLote &r, const QString &titulo);

} // namespace folha::lotes
