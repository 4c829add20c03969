// Conversão da declaração de uma tabela do catálogo para a definição que a camada
// de dados usa para criar, indexar e comparar arquivos de tabela.
#pragma once

#include "common/tabelas/deftabela.h"
#include "platform/db/tabledef.h"

#include <QString>

#include <optional>
#include <vector>

namespace common::tabelas {

/// Campos na ordem declarada (nomes em UTF-8, tamanhos de texto; o memo não guarda
/// tamanho) e índices: a chave primária única e os secundários sem distinção de
/// maiúsculas, descendentes onde declarado.
platform::db::TableDef DefinicaoTabela(const DefTabela &tabela);

/// Prefixo do arquivo de uma tabela do catálogo: o nome sem ".DB" ("ENTR").
QString PrefixoTabela(const DefTabela &tabela);

/// "Erro na criação da tabela" com o caminho e a mensagem para o suporte.
QString TextoErroCriacao(const QString &caminho, const QString &mensagem);
/// "Erro na criação do índice da tabela" com o caminho e a mensagem para o suporte.
QString TextoErroIndice(const QString &caminho, const QString &mensagem);

/// Acrescenta de novo ao arquivo `caminho`, que existe, cada um dos `indices`, na
/// ordem, como a verificação das tabelas faz (um índice que o arquivo já tem é
/// refeito). Enquanto outro programa ou outra estação tem a tabela aberta ela não pode
/// ser reindexada: um índice que o arquivo já tem como declarado fica como está, e só
/// um que lhe falta é falha, com o que fazer. Dá o texto da primeira falha
/// (TextoErroIndice), depois da qual nada mais é feito, ou nada.
std::optional<QString> AcrescentarIndices(const QString &caminho, const std::vector<platform::db::IndexDef> &indices);

} // namespace common::tabelas
