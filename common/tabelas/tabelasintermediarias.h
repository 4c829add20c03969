// As tabelas intermediárias dos arquivos de declaração de largura fixa (SEFIP e RAIS
// da folha, SINTEGRA do fiscal): uma tabela por tipo de registro, cujos campos de
// texto, depois da chave, são o leiaute do registro. Cada exportação as esvazia e
// guarda nelas as suas linhas, que ficam até a exportação seguinte.
#pragma once

#include "common/tabelas/deftabela.h"
#include "platform/errors/result.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>

namespace platform::db {
class Session;
}

namespace common::tabelas {

/// A declaração de uma tabela no catálogo do programa; nula quando ele não a tem.
using DeclaracaoTabela = std::function<const DefTabela *(const QString &nome)>;

/// Guarda uma linha do arquivo na tabela de posição `tabela` da lista dada a
/// GuardarNasTabelasIntermediarias.
using GuardarLinha = std::function<platform::Status(int tabela, QStringView linha)>;

/// Esvazia as `tabelas` da pasta de dados e guarda nelas as linhas que `linhas`
/// entrega, uma a uma, a `guardar` (uma falha de `guardar` devolvida por `linhas`
/// para tudo). Cada linha vira uma linha da sua tabela: os campos de texto, na ordem
/// do catálogo, recortados pelas larguras declaradas e sem os brancos das pontas; a
/// chave (autoincremento) fica com a camada de dados. Os campos de `foraDaLinha`
/// ("TABELA.DB.Campo") a tabela tem e o registro não: ficam vazios. Tudo ou nada: as
/// tabelas são gravadas juntas, e uma falha deixa todas como estavam.
platform::Status GuardarNasTabelasIntermediarias(platform::db::Session &sessao, const QString &pastaDados,
                                                 const QStringList &tabelas, const DeclaracaoTabela &declaracao,
                                                 const std::function<platform::Status(const GuardarLinha &guardar)> &linhas,
                                                 const QStringList &foraDaLinha = {});

} // namespace common::tabelas
