// Catálogo das tabelas do programa fiscal: para cada tabela, seus campos em
// ordem (nome, tipo, tamanho) e seus índices (chave primária e índices
// secundários nomeados). É o único lugar que declara a estrutura das tabelas;
// a criação, a verificação e a atualização de tabelas partem dele.
#pragma once

#include "common/tabelas/deftabela.h"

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

} // namespace fiscal::tabelas
