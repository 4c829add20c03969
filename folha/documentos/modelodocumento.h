// O preenchimento dos documentos do próprio escritório (.docx e .odt): uma cópia do
// modelo em que cada coringa do texto principal é trocado pelo seu valor. O modelo
// nunca é gravado; nenhuma macro roda, o arquivo só é lido e reescrito como ZIP e XML.
#pragma once

#include "platform/errors/result.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>

namespace folha::documentos {

/// Um coringa e o texto que entra no lugar dele.
using Substituicao = QPair<QString, QString>;

/// Os limites do que se lê de um modelo: um documento de escritório fica muito aquém
/// deles; um pacote além deles está danificado ou foi montado para esgotar a memória.
struct LimitesModelo {
    /// Partes (entradas) do pacote.
    static constexpr unsigned long long partes = 10000;
    /// Bytes do texto principal descomprimido.
    static constexpr unsigned long long texto = 64ull * 1024 * 1024;
    /// Quantas vezes o texto principal pode crescer ao descomprimir...
    static constexpr unsigned long long compressao = 100;
    /// ...conferido só acima deste tamanho (textos pequenos e repetitivos comprimem muito).
    static constexpr unsigned long long semConferirCompressao = 1024 * 1024;
};

/// Troca, no XML de um texto de documento, cada ocorrência dos coringas pelo valor,
/// na ordem da lista. O coringa é procurado no texto de cada parágrafo, mesmo quando
/// o editor o partiu em vários trechos de formatação: o valor entra no trecho onde o
/// coringa começa e o resto dele sai dos trechos seguintes. Os valores entram
/// escapados como XML; as marcas e os atributos ficam como estavam.
QByteArray SubstituirNoXml(const QByteArray &xml, const QList<Substituicao> &substituicoes);

/// A parte do pacote que guarda o texto principal: "word/document.xml" nos .docx,
/// "content.xml" nos .odt; vazia nos outros tipos.
QString ParteTextoPrincipal(const QString &caminhoModelo);

/// O caminho da cópia preenchida na pasta dada: o nome do modelo com a data e a hora,
/// a mesma extensão.
QString CaminhoCopia(const QString &caminhoModelo, const QString &pasta, const QDateTime &agora);

/// Copia o modelo para `destino` e troca os coringas do texto principal da cópia.
/// Um .doc (formato binário antigo), um tipo desconhecido, um arquivo que não é um
/// pacote válido, um pacote além dos `LimitesModelo` ou um destino igual ao modelo
/// voltam como erro com a mensagem para o usuário; nesses casos não fica cópia pela
/// metade.
platform::Status PreencherModelo(const QString &caminhoModelo, const QString &destino,
                                 const QList<Substituicao> &substituicoes);

} // namespace folha::documentos
