// Leitura, só leitura, das tabelas Paradox (.DB) que o sistema de gestão exporta:
// o cabeçalho (tamanho do registro e do bloco, quantidade de registros, campos com
// tipo, tamanho e nome) e os registros dos blocos de dados, na ordem da cadeia de
// blocos. Tipos lidos: texto (A), data (D), inteiros curto e longo (S, I, +),
// número e moeda (N, $), lógico (L), hora (T) e data e hora (@); os demais (memo,
// gráfico, BCD) ficam nulos. Textos em Windows-1252, sem os zeros do fim.
//
// Um arquivo danificado (cabeçalho curto, blocos fora do arquivo, cadeia em laço)
// dá erro ou para na parte sã; nada é lido fora dos limites do arquivo.
#pragma once

#include "platform/errors/result.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QVector>

namespace fiscal::importacao {

struct CampoParadox {
    QString nome;
    quint8 tipo = 0;     ///< o código do tipo (0x01 texto, 0x02 data ...)
    quint8 tamanho = 0;  ///< bytes no registro
};

class TabelaParadox {
public:
    static constexpr quint8 kTexto = 0x01, kData = 0x02, kCurto = 0x03, kLongo = 0x04, kMoeda = 0x05,
                            kNumero = 0x06, kLogico = 0x09, kHora = 0x14, kDataHora = 0x15, kAutoIncremento = 0x16;

    /// Lê a tabela inteira do arquivo `caminho`.
    static platform::Result<TabelaParadox> Abrir(const QString &caminho);
    /// Lê a tabela dos bytes de um arquivo.
    static platform::Result<TabelaParadox> Ler(const QByteArray &arquivo, const QString &nome = {});

    const QVector<CampoParadox> &campos() const { return m_campos; }
    /// A posição do campo de nome `nome` (sem distinção de caixa), ou -1.
    int indice(const QString &nome) const;
    qsizetype quantidade() const { return m_registros.size(); }
    /// O valor do campo `campo` no registro `registro`: QString, QDate, QTime,
    /// QDateTime, double, qint64 ou bool; nulo (QVariant inválido) quando vazio.
    QVariant valor(qsizetype registro, int campo) const { return m_registros.at(registro).at(campo); }
    QVariant valor(qsizetype registro, const QString &nome) const;

private:
    QVector<CampoParadox> m_campos;
    QList<QVector<QVariant>> m_registros;
};

} // namespace fiscal::importacao
