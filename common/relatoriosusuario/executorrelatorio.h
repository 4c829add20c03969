// Execução de um relatório do usuário: pergunta os parâmetros, troca as
// expressões pelos valores das fontes de dados (a empresa e o escritório) e
// monta as páginas.
#pragma once

#include "common/relatoriosusuario/definicaorelatorio.h"
#include "common/relatoriosusuario/expressaorelatorio.h"
#include "common/relatoriosusuario/parametrorelatorio.h"
#include "platform/report/page.h"

#include <QDateTime>
#include <functional>

namespace comum {

/// Mostra os parâmetros para o usuário preencher `valor`; falso quando ele saiu
/// sem parâmetros (os textos marcados saem vazios).
using PerguntaParametros = std::function<bool(std::vector<ParametroRelatorio> &parametros)>;

/// As páginas do relatório. Erros de parâmetro ou de expressão voltam como erro,
/// sem páginas.
platform::Result<platform::report::Document> ExecutarRelatorio(DefinicaoRelatorio definicao,
                                                               const LeitorCampo &campos,
                                                               const PerguntaParametros &pergunta,
                                                               const QDateTime &agora);

} // namespace comum
