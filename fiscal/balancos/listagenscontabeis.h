// As listagens contábeis avulsas: a planilha em branco para lançar à mão, a relação
// das contabilizações automáticas (CCA) com as suas linhas e a relação dos
// históricos padrões.
#pragma once

#include "fiscal/balancos/relatoriocontabil.h"
#include "platform/errors/result.h"
#include "platform/report/page.h"

#include <array>
#include <vector>

namespace platform::db {
class Dataset;
class Session;
}

namespace fiscal::balancos {

/// A data e a folha inicial que o diálogo dos dados de impressão deu.
struct PedidoListagemContabil {
    QDate data;  ///< "DATA: " (o último dia do mês escolhido)
    int folhaInicial = 1;
};

/// A planilha de lançamentos: uma página pautada, sem dados, com o cabeçalho da empresa.
platform::report::Document ImprimirPlanilhaLancamentos(const EmpresaContabil &empresa);

/// Uma linha da relação de CCA: o cabeçalho da contabilização automática e uma das suas
/// linhas (vazias quando o código não tem linhas).
struct LinhaRelacaoCCA {
    QString CCA, DescrCCA, CodHist;
    QString CodCta, DebCred, Variavel, Observacoes;
};

/// Os códigos da empresa com as suas linhas: por código, débitos antes dos créditos e,
/// em cada lado, por conta; um código sem linhas vem uma vez, com as colunas da linha vazias.
platform::Result<std::vector<LinhaRelacaoCCA>> LerRelacaoCCA(platform::db::Session *sessao, const QString &pasta,
                                                             const QString &codigoEmpresa);

platform::report::Document ImprimirRelacaoCCA(const std::vector<LinhaRelacaoCCA> &linhas,
                                              const EmpresaContabil &empresa, const PedidoListagemContabil &pedido);

struct HistoricoPadrao {
    QString CodHist;
    std::array<QString, 5> DescrHist;
};

/// Os históricos do conjunto, na ordem em que ele os mostra (a do seu índice).
platform::Result<std::vector<HistoricoPadrao>> LerHistoricosPadroes(platform::db::Dataset &historicos);

/// A relação dos históricos: cada um com as suas linhas até a última preenchida.
platform::report::Document ImprimirHistoricosPadroes(const std::vector<HistoricoPadrao> &historicos,
                                                     const EmpresaContabil &empresa,
                                                     const PedidoListagemContabil &pedido);

} // namespace fiscal::balancos
