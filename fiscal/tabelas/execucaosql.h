// A lógica do console de consultas SQL do suporte: roda um comando na pasta das
// tabelas do sistema ou na pasta do exercício. Uma consulta (SELECT) devolve linhas
// no conjunto de dados; qualquer outro comando altera arquivos compartilhados e só
// roda depois que o usuário confirma, e então relata quantas linhas mudou.
#pragma once

#include "platform/errors/result.h"

#include <QString>

#include <functional>

namespace platform::db {
class Query;
}

namespace fiscal::tabelas {

/// True quando `sql` é uma consulta que só lê (começa por SELECT, depois de brancos
/// e comentários).
bool ComandoSomenteLeitura(const QString &sql);

struct ResultadoSql {
    bool comLinhas = false;       ///< consulta aberta: as linhas estão no conjunto de dados
    qint64 linhasAlteradas = 0;   ///< comandos que alteram: linhas mudadas
    bool cancelado = false;       ///< o usuário não confirmou a alteração
};

/// Texto de confirmação antes de um comando que altera dados.
QString TextoConfirmacaoAlteracao();
/// Texto que relata as linhas alteradas.
QString TextoLinhasAlteradas(qint64 linhas);
/// A mensagem de qualquer falha do console.
QString TextoErroExecucao();

/// Fecha `consulta`, aponta-a para `pasta` e roda `sql`. Um comando que não seja
/// consulta só roda quando `confirmarAlteracao` devolve true. Falha: o erro da camada
/// (o console mostra TextoErroExecucao()).
platform::Result<ResultadoSql> ExecutarSql(platform::db::Query &consulta, const QString &pasta, const QString &sql,
                                           const std::function<bool()> &confirmarAlteracao);

} // namespace fiscal::tabelas
