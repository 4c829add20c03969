// Leitura de campos de posição fixa dos arquivos texto importados: posições
// contadas a partir de 1, datas AAAAMMDD, valores em centavos em inteiros de 64 bits.
// Cada falha devolve uma mensagem que nomeia a linha e as posições.
#pragma once

#include "platform/errors/result.h"
#include "platform/plain/currency.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

namespace fiscal::ecf {

/// As linhas do arquivo, sem o fim de linha (CRLF ou LF); uma última linha vazia não conta.
QList<QByteArray> LinhasDoArquivo(const QByteArray &conteudo);

/// O conteúdo do arquivo `caminho`; erro com o caminho quando não abre ou não lê.
platform::Result<QByteArray> ConteudoDoArquivo(const QString &caminho);

/// Posições `inicio` a `fim` (1-based, inclusivas); o que passar do fim da linha falta.
QByteArray Posicoes(const QByteArray &linha, int inicio, int fim);

/// O texto das posições, de Windows-1252, sem os brancos das pontas.
QString TextoPosicoes(const QByteArray &linha, int inicio, int fim);

/// "Linha 12: " + texto.
platform::Error ErroNaLinha(int linha, const QString &texto);

/// Confere que a linha tem ao menos `tamanho` caracteres.
platform::Status ConferirTamanho(const QByteArray &linha, int numero, const QString &registro, int tamanho);

/// Data AAAAMMDD das posições; erro nomeando a linha quando não é uma data.
platform::Result<QDate> DataPosicoes(const QByteArray &linha, int numero, int inicio, int fim);

/// Só algarismos nas posições; erro quando há outro caractere.
platform::Result<QString> AlgarismosPosicoes(const QByteArray &linha, int numero, int inicio, int fim);

/// Valor em centavos (as duas últimas posições são os decimais); brancos à esquerda
/// são aceitos, qualquer outro caractere não.
platform::Result<platform::text::Currency> CentavosPosicoes(const QByteArray &linha, int numero, int inicio, int fim);

} // namespace fiscal::ecf
