// A impressão dos recibos de honorários de uma data: o recibo, o boleto bancário e a
// relação de honorários, e as margens do boleto guardadas no arquivo "Margens" da
// pasta do usuário.
#pragma once

#include "platform/errors/result.h"
#include "platform/report/page.h"

#include <QDate>
#include <QString>

#include <array>
#include <vector>

namespace platform::db {
class Dataset;
}

namespace fiscal::contabil {

/// Um recibo como sai no papel.
struct ReciboImpresso {
    qint64 numSeq = 0;
    QString numDocto, codigoEmpresa, razaoSocial, endereco, documento;
    QDate data;
    std::array<QString, 10> descricoes;
    std::array<double, 10> valores{};
    double valorTotal = 0;
    QString valorTotalExtenso;
};

/// O cabeçalho do escritório, do cadastro do contador.
struct EscritorioContador {
    QString razaoSocial;
    QString endereco;   ///< "Endereço, Número - Complemento Bairro - Cidade/Estado - Cep"
    QString telefones;  ///< "Telefone: ..." e "    Fax: ..." quando preenchidos; vazio sem telefone
};

/// O cabeçalho a partir do registro atual do cadastro do contador (vazio sem registro).
EscritorioContador EscritorioDoContador(platform::db::Dataset &contador);

/// Os recibos da data em ordem de NumSeq; com duas cópias cada recibo vem duas vezes
/// seguidas. A posição de `honorarios` é restaurada.
platform::Result<std::vector<ReciboImpresso>> RecibosDaData(platform::db::Dataset &honorarios, const QDate &data,
                                                             int copias);

/// Margens do boleto, em milímetros.
struct MargensBoleto {
    int esquerda = 5;
    int topo = 0;
    friend bool operator==(const MargensBoleto &, const MargensBoleto &) = default;
};

/// Lê o arquivo de margens (duas linhas: esquerda e topo). Quando ele não existe é
/// criado com "5" e "0". Um arquivo com linhas que não são números é recusado.
platform::Result<MargensBoleto> LerMargens(const QString &arquivo);
/// Regrava o arquivo de margens (a pasta é criada quando falta).
platform::Status GravarMargens(const QString &arquivo, const MargensBoleto &margens);
/// As margens digitadas: números inteiros de 0 a 100; nada quando não são.
std::optional<MargensBoleto> MargensDigitadas(const QString &esquerda, const QString &topo);

/// Os recibos, dois por página.
platform::report::Document ImprimirRecibosHonorarios(const std::vector<ReciboImpresso> &recibos,
                                                     const EscritorioContador &escritorio);
/// Os boletos, um por recibo, com a data de emissão e as margens dadas (no máximo
/// quatro linhas de referência).
platform::report::Document ImprimirBoletosHonorarios(const std::vector<ReciboImpresso> &recibos,
                                                     const QString &dataEmissao, const MargensBoleto &margens);
/// A relação de honorários da data, com o total.
platform::report::Document ImprimirRelacaoHonorarios(const std::vector<ReciboImpresso> &recibos,
                                                     const EscritorioContador &escritorio, const QDate &data);

} // namespace fiscal::contabil
