// Os recibos de honorários do escritório: um recibo por empresa escolhida numa data,
// com o honorário padrão da empresa, e a exclusão dos recibos de uma data.
#pragma once

#include "platform/db/dataset.h"

#include <QDate>
#include <QStringList>

#include <array>

namespace fiscal::contabil {

/// A linha de endereço do escritório no cabeçalho dos honorários: "Endereço, Número -
/// Complemento Bairro - Cidade/UF - Cep", só com as partes preenchidas e os
/// separadores entre elas (sem nada preenchido, vazia). O endereço gravado no recibo
/// da empresa tem sempre todos os separadores (GerarRecibos).
QString LinhaEnderecoHonorarios(const QString &endereco, const QString &numero, const QString &complemento,
                                const QString &bairro, const QString &cidade, const QString &uf,
                                const QString &cep = {});

/// Os campos das dez linhas de referência do recibo e dos seus valores.
const std::array<QString, 10> &CamposReferencia();
const std::array<QString, 10> &CamposValor();

/// Acrescenta a `honorarios` um recibo para cada empresa de `codigos` achada em
/// `empresas`, com a data, as linhas de referência (a segunda vira ".........." quando
/// vazia), o endereço "Endereço, Número - Complemento Bairro - Município/UF" (com todos
/// os separadores, mesmo sem a parte) e o honorário da empresa no primeiro valor; o
/// total e o extenso vêm da regra de gravação. Tudo ou nada. Devolve quantos entraram.
platform::Result<int> GerarRecibos(platform::db::Dataset &honorarios, platform::db::Dataset &empresas,
                                   const QDate &data, const QStringList &referencias, const QStringList &codigos);

/// Apaga os recibos da data, tudo ou nada. Devolve quantos saíram.
platform::Result<int> ExcluirRecibosDaData(platform::db::Dataset &honorarios, const QDate &data);

} // namespace fiscal::contabil
