// A leitura, nas tabelas da empresa, do que o arquivo do SINTEGRA usa: os livros de
// entradas e saídas do período agrupados por documento, CFOP e alíquota, o controle
// de estoque, os itens, o inventário, as reduções Z, os modelos de nota e o
// contabilista. Só lê: nenhuma tabela é alterada.
#pragma once

#include "fiscal/declaracoes/dadossintegra.h"
#include "platform/errors/result.h"

namespace platform::db {
class Dataset;
class Session;
} // namespace platform::db

namespace fiscal::declaracoes {

struct OrigemSintegra {
    platform::db::Session *sessao = nullptr;
    /// A empresa, na linha atual do cadastro de empresas.
    platform::db::Dataset *empresa = nullptr;
    QString pastaDados;         ///< tabelas do sistema (modelos de nota, contabilista)
    QString pastaExercicio;     ///< tabelas da empresa no exercício
    QString pastaInventario;    ///< o exercício do inventário (o atual ou o anterior)
};

/// Lê os dados da empresa no período de `opcoes`. Nos livros, só os documentos do
/// estado `opcoes.ufArquivo` quando `opcoes.interestaduais`. Falha quando uma tabela
/// não abre, nomeando-a.
platform::Result<DadosSintegra> LerDadosSintegra(const OrigemSintegra &origem, const OpcoesSintegra &opcoes);

} // namespace fiscal::declaracoes
