// A impressão em lote das folhas de pró-labore, de autônomos e de adiantamento e dos
// recibos de pró-labore e de autônomos: o relatório da competência de cada empresa escolhida, direto
// para a impressora. Uma empresa que falha (ou sem as tabelas criadas) fica na lista
// das puladas com o motivo e as outras são impressas.
#pragma once

#include "folha/lotes/lotefolha.h"
#include "folha/movimento/prolabore.h"

namespace folha::lotes {

enum class ImpressaoLote { FolhaProLabore, FolhaAutonomos, FolhaAdiantamento, ReciboProLabore, ReciboAutonomos };

/// O que o escritório põe nos relatórios do lote.
struct OpcoesImpressaoLote {
    QString escritorio;                 ///< a razão social do escritório, nas folhas
    bool assinaturaEmpresaRpa = false;  ///< a linha de assinatura da empresa nos recibos de autônomo
};

/// O título de cada impressão (o nome do relatório na fila da impressora).
QString TituloImpressao(ImpressaoLote tipo);
/// A mensagem de uma empresa cujas tabelas nunca foram criadas.
QString MensagemSemTabelasEmpresa(const QString &razaoSocial);

/// Manda o relatório de uma empresa para a impressora.
using ImprimirRelatorio = std::function<platform::Status(const platform::report::Document &, const QString &titulo)>;

/// Imprime o relatório da competência em cada empresa das linhas. Os filtros postos
/// nas tabelas dos módulos saem ao fim de cada empresa; o cadastro volta à empresa
/// em que estava.
ResultadoLote LoteImpressao(movimento::ModulosCorrida &m, const QStringList &linhas, const QString &competencia,
                            ImpressaoLote tipo, const OpcoesImpressaoLote &opcoes, const ImprimirRelatorio &imprimir,
                            const AndamentoLote &andamento = {});

} // namespace folha::lotes
