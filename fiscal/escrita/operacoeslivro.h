// As operações das janelas que listam os livros de saídas e de entradas: localizar
// uma nota, excluir os lançamentos de um mês ou todos (numa transação: ou saem
// todos, ou nenhum) e preencher os CNPJs em branco das saídas de consumidor final.
// Os valores digitados são comparados pelo conjunto de dados, nunca postos num texto
// de consulta.
#pragma once

#include "platform/errors/result.h"

#include <QString>

#include <optional>

namespace platform::db {
class Dataset;
class Table;
} // namespace platform::db

namespace fiscal::escrita {

/// O mês digitado para a exclusão: a mensagem que o recusa, ou nada quando serve.
std::optional<QString> RecusaMesExclusao(const QString &mes);
/// A pergunta antes de excluir os lançamentos do mês.
QString PerguntaExclusaoMes(const QString &mes);

/// Exclui as linhas cujo "Dia / Mês" é do mês `mes` ("03"), numa transação. Devolve
/// quantas saíram.
platform::Result<int> ExcluirLancamentosDoMes(platform::db::Table &livro, const QString &mes);
/// Exclui todas as linhas, numa transação.
platform::Result<int> ExcluirTodosLancamentos(platform::db::Table &livro);

/// Saídas: a primeira linha cujo número começa com `numero`, sem diferença de
/// maiúsculas (vazio: a primeira). Nada muda quando não há.
platform::Result<bool> LocalizarNotaPorPrefixo(platform::db::Dataset &livro, const QString &numero);
/// Entradas: a primeira linha cujo número é exatamente `numero`.
platform::Result<bool> LocalizarNotaExata(platform::db::Dataset &livro, const QString &numero);

/// Saídas: toda linha sem CNPJ recebe "00.000.000/0000-00", "CONSUMIDOR FINAL",
/// "ISENTO" e a UF da empresa. Devolve quantas mudaram.
platform::Result<int> PreencherCnpjsEmBranco(platform::db::Table &livro, const QString &ufEmpresa);

/// Do registro atual ao último, as notas à prazo (`aVista` false: "Jub" diferente
/// de `marcaAVista`, "02" nas saídas e "01" nas entradas) ou à vista recebem o CCA
/// `cca`. Devolve quantas mudaram.
platform::Result<int> PadronizarCcas(platform::db::Table &livro, bool aVista, const QString &cca,
                                     const QString &marcaAVista = QStringLiteral("02"));
/// Saídas: o anexo principal da empresa em todas as linhas. Devolve quantas mudaram.
platform::Result<int> PreencherAnexoPrincipal(platform::db::Table &livro, const QString &anexo);
/// Saídas: do registro seguinte ao atual (quando o atual já tem o valor) em diante,
/// a primeira linha cujo CCA (ou ID, em texto) é exatamente `valor`; sem ela, a última.
platform::Status LocalizarAdiante(platform::db::Table &livro, const QString &campo, const QString &valor);

} // namespace fiscal::escrita
