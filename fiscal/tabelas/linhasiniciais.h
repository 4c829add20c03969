// As linhas com que algumas tabelas do programa são entregues. A tabela de
// impressão IMPR.DB tem uma única linha, com ParaImpressao verdadeiro: os livros a
// usam como conjunto mestre filtrado nesse campo, e sem ela não imprimem nada.
// Criar ou reparar uma tabela completa as linhas que faltam, sem repetir nem
// apagar as que já estão lá.
#pragma once

#include "platform/db/session.h"
#include "platform/errors/result.h"

#include <QString>

namespace fiscal::tabelas {

/// True quando a tabela `nomeCatalogo` ("IMPR.DB", qualquer caixa) é entregue com linhas.
bool TemLinhasIniciais(const QString &nomeCatalogo);

/// Grava no arquivo `caminho` da tabela `nomeCatalogo` as linhas de entrega quando
/// ele não tem nenhuma linha; um arquivo com linhas fica como está. Nada a fazer
/// para as demais tabelas. Erro quando o arquivo não abre ou a gravação falha.
platform::Status GarantirLinhasIniciais(platform::db::Session &sessao, const QString &caminho,
                                        const QString &nomeCatalogo);

} // namespace fiscal::tabelas
