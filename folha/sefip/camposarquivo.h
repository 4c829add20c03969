// Os campos de largura fixa dos arquivos do governo da folha (SEFIP, RAIS e os
// demais): a conversão de um valor para o campo, a limpeza dos acentos e dos
// brancos repetidos, e as linhas gravadas em Windows-1252 com CR LF.
#pragma once

#include "platform/errors/result.h"
#include "platform/plain/currency.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

namespace folha::sefip {

using Moeda = platform::text::Currency;

/// O tipo da conversão de um campo: texto (alinhado à esquerda), número e valor.
enum class TipoCampo { A, AN, N, V };

/// A conversão da SEFIP. "A"/"AN": texto seguido de brancos até a largura; "N":
/// brancos na frente; "V": o valor em centavos, sem separadores, com zeros na frente
/// (zero dá só zeros; negativo leva o sinal na frente dos algarismos). Texto já tão
/// longo quanto a largura volta como veio: quem grava o campo corta.
QString Conv(const QString &texto, TipoCampo tipo, int largura, Moeda valor = {});

/// A conversão da RAIS: como a da SEFIP, salvo "N", que completa com zeros à esquerda.
QString ConvRais(const QString &texto, TipoCampo tipo, int largura, Moeda valor = {});

/// Os centavos do valor como texto ("123456" para 1.234,56; "-1000" para -10,00);
/// meio centavo vai para longe do zero.
QString Centavos(Moeda valor);


/// A data como "DDMMAAAA"; data vazia dá texto vazio.
QString DataDDMMAAAA(const QDate &data);

/// O valor preenchido à esquerda com `preenchimento` até a largura.
QString CompletarEsquerda(const QString &valor, int largura, QChar preenchimento);

/// Os campos de uma linha, cada um cortado ou completado com brancos à direita até a
/// sua largura.
QString MontarLinha(const QStringList &valores, const int *larguras, int quantidade);

/// As linhas em Windows-1252, cada uma terminada por CR LF. Um caractere que o código
/// de página não tem é recusado com a linha e a posição.
platform::Result<QByteArray> LinhasWindows1252(const QStringList &linhas);

/// Grava os bytes no arquivo, trocando o que havia; erro de disco volta com o caminho.
platform::Status GravarArquivo(const QString &caminho, const QByteArray &bytes);

} // namespace folha::sefip
