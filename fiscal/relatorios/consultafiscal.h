// A consulta dos relatórios sobre os arquivos da empresa no exercício: o nome do
// arquivo vem do código conferido, os valores digitados e as datas vão como
// parâmetros, e as linhas do resultado são lidas da primeira à última.
#pragma once

#include "fiscal/tabelas/nomearquivo.h"
#include "platform/db/query.h"
#include "platform/errors/result.h"
#include "platform/plain/currency.h"

#include <QDate>
#include <QString>
#include <QVariantMap>

namespace fiscal::relatorios {

/// Abre `consulta` na pasta com o texto e os parâmetros dados.
platform::Status AbrirConsulta(platform::db::Query &consulta, const QString &pasta, const QString &sql,
                               const QVariantMap &parametros);

/// Percorre as linhas abertas; `porLinha` lê a linha atual. A consulta é fechada no fim.
template <typename F> platform::Status LerLinhas(platform::db::Query &consulta, F &&porLinha)
{
    if (auto s = consulta.first(); !s)
        return s;
    while (!consulta.isEmpty() && !consulta.eof()) {
        porLinha();
        if (auto s = consulta.next(); !s)
            return s;
    }
    consulta.close();
    return {};
}

/// Um campo de moeda da linha atual (nulo: zero).
platform::text::Currency MoedaDaLinha(const platform::db::Dataset &d, const QString &campo);
/// Um campo de texto da linha atual (ausente: vazio).
QString TextoDaLinha(const platform::db::Dataset &d, const QString &campo);

/// O nome do arquivo da empresa entre aspas, para o texto da consulta.
platform::Result<QString> ArquivoNaConsulta(const QString &prefixo, const QString &codigoEmpresa);

/// Um texto de data "dd/mm/aaaa" (também "d/m/aaaa"); inválida quando não converte.
QDate LerData(const QString &texto);

/// "dd-mm-aaaa" de uma data "dd/mm/aaaa" digitada, como os nomes das cópias em imagem.
QString DataComTracos(const QString &texto);

} // namespace fiscal::relatorios
