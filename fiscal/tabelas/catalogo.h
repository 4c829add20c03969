// Catálogo das tabelas do programa fiscal: para cada tabela, seus campos em
// ordem (nome, tipo, tamanho) e seus índices (chave primária e índices
// secundários nomeados). É o único lugar que declara a estrutura das tabelas;
// a criação, a verificação e a atualização de tabelas partem dele.
#pragma once

#include "common/tabelas/deftabela.h"

#include <QString>

#include <span>
#include <string_view>

namespace fiscal::tabelas {

using common::tabelas::DefCampo;
using common::tabelas::DefIndice;
using common::tabelas::DefTabela;
using common::tabelas::EscopoTabela;
using common::tabelas::GrupoTabela;
using common::tabelas::TipoCampo;

/// Todas as tabelas, na ordem em que a verificação as percorre.
std::span<const DefTabela> Catalogo();

/// A declaração da tabela de nome `nome` (maiúsculas ou minúsculas, com ou sem
/// ".DB"); nullptr quando o catálogo não a tem.
const DefTabela *CarregarEstrutura(std::string_view nome);

/// A declaração da tabela guardada no arquivo `caminho`, pelo nome do arquivo:
/// "ENTR.DB" (o modelo, ou uma tabela do sistema) ou "ENTR0001.DB" (a tabela de
/// uma empresa), no catálogo fiscal e depois no da folha; nullptr quando nenhum
/// catálogo a declara (arquivos de trabalho, consultas).
const DefTabela *EstruturaDoArquivo(const QString &caminho);

/// True quando a tabela do arquivo `caminho` declara o campo `campo` (sem
/// distinção de caixa, como a busca de campos), ou quando nenhum catálogo declara
/// a tabela e não há como julgar.
bool CampoDeclarado(const QString &caminho, const QString &campo);

/// Faz a camada de datasets parar o programa, nomeando tabela e campo, quando se
/// lê ou grava um campo que o catálogo não declara. Nas compilações de depuração e
/// de testes o catálogo a instala sozinho na partida; a versão final não confere.
void InstalarConferenciaCampos();

} // namespace fiscal::tabelas
