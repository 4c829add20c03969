// A pesquisa de funcionários: enquanto aberta, o conjunto de funcionários mostra
// todos os da empresa atual (demitidos também), a partir do primeiro sem data de
// demissão; cada letra digitada no nome ou no código posiciona no primeiro que
// começa com o texto, sem diferença de maiúsculas; ao fechar, o filtro sai e a
// linha escolhida continua a atual. O filtro compara o código da empresa como
// valor, nunca como texto de expressão.
#pragma once

#include "platform/errors/result.h"

#include <QString>
#include <QStringList>

namespace platform::db {
class Table;
}

namespace folha::funcionarios {

/// Ao mostrar: só os funcionários da empresa `empresa` (e, quando `situacoes` não é
/// vazia, só os que estão numa delas: "01", "05"...), no primeiro sem demissão.
platform::Status AbrirPesquisaFuncionario(platform::db::Table &func, const QString &empresa,
                                          const QStringList &situacoes = {});
/// Posiciona no primeiro cujo `campo` começa com `texto` (maiúsculas ou não); false
/// quando nenhum começa.
platform::Result<bool> LocalizarFuncionario(platform::db::Table &func, const QString &campo, const QString &texto);
/// Ao fechar: sem filtro, na linha que era a atual.
platform::Status FecharPesquisaFuncionario(platform::db::Table &func);

} // namespace folha::funcionarios
