// Os campos dos arquivos da GRRF e do CAGED: a conversão de um texto ou valor para
// a largura do campo, a limpeza dos nomes e endereços, o filtro de algarismos da
// GRRF, as datas DDMMAAAA e a linha de largura fixa de um registro de preparação,
// gravada em Windows-1252.
#pragma once

#include "common/regras/textos.h"
#include "platform/errors/result.h"
#include "platform/plain/currency.h"

#include <QByteArray>
#include <QDate>
#include <QString>

#include <functional>
#include <utility>
#include <vector>

namespace platform::db {
class Dataset;
class Table;
}

namespace folha::grrf {

using Moeda = platform::text::Currency;

/// "AN": o texto seguido de brancos; "N": brancos na frente; "V": o valor em
/// centavos com zeros na frente (zero dá só zeros).
enum class TipoConv { AN, N, V };

/// O campo de largura `largura`; um texto maior que a largura fica com os seus
/// primeiros caracteres (o campo de preparação não guarda mais).
QString Conv(const QString &texto, TipoConv tipo, int largura, Moeda valor = {});

/// A limpeza de nomes e endereços de todos os arquivos de largura fixa.
using comum::TirarCaracteresEspeciais;

/// O filtro da GRRF: tira "-", "/", ".", ":", ";", o branco, ",", "_", "=", "\",
/// "+", "|", "!", "(" e ")" e deixa o resto (letras inclusive).
QString SomenteNumero(const QString &texto);

/// A data como DDMMAAAA; data vazia dá texto vazio.
QString DataDDMMAAAA(const QDate &data);

/// O texto precedido de `preenchimento` até a largura (nunca cortado).
QString CompletarEsquerda(const QString &texto, int largura, QChar preenchimento = QLatin1Char('0'));

/// A linha da linha atual de uma tabela de preparação: cada campo depois da chave,
/// completado com brancos até o tamanho declarado, sem separadores.
QString LinhaDoRegistro(platform::db::Dataset &registro);

/// Um registro de preparação: (campo, valor) na ordem do leiaute; campo ausente fica vazio.
using Registro = std::vector<std::pair<QString, QString>>;

/// Abre a tabela `nome` da pasta, no índice dado (vazio: o da chave).
platform::Status AbrirPreparacao(platform::db::Table &tabela, const QString &pasta, const QString &nome,
                                 const QString &indice = {});

/// Acrescenta e grava o registro; `antesDeGravar` ajusta a linha antes da gravação.
/// Uma falha cancela a linha: nenhuma linha pela metade fica na tabela.
platform::Status AcrescentarRegistro(platform::db::Table &tabela, const Registro &registro,
                                     const std::function<void(platform::db::Dataset &)> &antesDeGravar = {});

/// As linhas em Windows-1252, cada uma seguida de CR LF. Um caractere que a página
/// de código não tem é recusado com o número da linha.
platform::Result<QByteArray> BytesWindows1252(const QStringList &linhas);

/// Grava os bytes no arquivo, trocando o que havia; a falha de disco volta com o caminho.
platform::Status GravarArquivo(const QString &caminho, const QByteArray &bytes);

} // namespace folha::grrf
