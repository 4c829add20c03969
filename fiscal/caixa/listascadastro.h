// As relações impressas dos cadastros do caixa: "Relação de Contas p/ Livro Caixa"
// (código, descrição, entrada ou saída e grupo) e "Relação de Históricos p/ Livro
// Caixa" (código, descrição e a conta), uma linha por registro na ordem atual do
// cadastro, em papel Carta.
#pragma once

#include "platform/errors/result.h"
#include "platform/report/report.h"

#include <QDateTime>
#include <QStringList>

#include <vector>

namespace platform::db {
class Dataset;
}

namespace fiscal::caixa {

enum class CadastroCaixa { Contas, Historicos };

/// O título da relação.
QString TituloRelacaoCaixa(CadastroCaixa cadastro);

/// As linhas do cadastro na ordem atual do conjunto, já como texto das colunas; a
/// linha atual volta a ser a de antes.
platform::Result<std::vector<QStringList>> LerRelacaoCaixa(platform::db::Dataset &tabela, CadastroCaixa cadastro);

/// As páginas da relação; sem linhas, o cabeçalho ainda sai. `agora` inválida: a
/// data/hora do momento. "Processado por:" e o `escritorio` na margem de cima; sem
/// escritório, a linha não sai.
platform::report::Document ImprimirRelacaoCaixa(CadastroCaixa cadastro, const std::vector<QStringList> &linhas,
                                                const QDateTime &agora = {}, const QString &escritorio = {});

} // namespace fiscal::caixa
