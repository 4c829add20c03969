// Um gravador mínimo de tabelas Paradox para os testes da leitura: cabeçalho da
// versão 4 em diante (campos a partir de 0x78), blocos de 2 KB encadeados.
#pragma once

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

#include <cstring>
#include <utility>

namespace fiscal::importacao::teste {

struct CampoTeste {
    QByteArray nome;  ///< em Windows-1252
    quint8 tipo;
    quint8 tamanho;
};

inline void poe16(QByteArray &b, int p, quint16 v)
{
    b[p] = char(v & 0xFF);
    b[p + 1] = char(v >> 8);
}

inline void poe32(QByteArray &b, int p, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        b[p + i] = char((v >> (8 * i)) & 0xFF);
}

inline QByteArray valorParadox(const CampoTeste &c, const QVariant &v)
{
    QByteArray r(c.tamanho, '\0');
    if (!v.isValid())
        return r;
    switch (c.tipo) {
    case 0x01: {
        const QByteArray t = v.toByteArray().left(c.tamanho);
        std::memcpy(r.data(), t.constData(), size_t(t.size()));
        break;
    }
    case 0x02: {
        const quint32 dias = quint32(v.toDate().toJulianDay() - 1721425) ^ 0x80000000u;
        for (int i = 0; i < 4; ++i)
            r[i] = char((dias >> (8 * (3 - i))) & 0xFF);
        break;
    }
    case 0x04: {
        const quint32 x = quint32(v.toInt()) ^ 0x80000000u;
        for (int i = 0; i < 4; ++i)
            r[i] = char((x >> (8 * (3 - i))) & 0xFF);
        break;
    }
    case 0x05:
    case 0x06: {
        const double d = v.toDouble();
        quint64 bits;
        std::memcpy(&bits, &d, 8);
        for (int i = 0; i < 8; ++i)
            r[i] = char((bits >> (8 * (7 - i))) & 0xFF);
        if (d >= 0)
            r[0] = char(r[0] | 0x80);
        else
            for (char &ch : r)
                ch = char(~ch);
        break;
    }
    case 0x09:
        r[0] = char(v.toBool() ? 0x81 : 0x80);
        break;
    }
    return r;
}

/// O arquivo .DB com os campos e as linhas dados; `porBloco` linhas em cada bloco.
inline QByteArray TabelaParadoxTeste(const QList<CampoTeste> &campos, const QList<QVariantList> &linhas,
                                     int porBloco = 3)
{
    const int cabecalho = 2048, bloco = 2048;
    int registro = 0;
    for (const CampoTeste &c : campos)
        registro += c.tamanho;
    const int blocos = int((linhas.size() + porBloco - 1) / porBloco);
    QByteArray b(cabecalho + blocos * bloco, '\0');
    poe16(b, 0x00, quint16(registro));
    poe16(b, 0x02, quint16(cabecalho));
    b[0x04] = 0;
    b[0x05] = 2;
    poe32(b, 0x06, quint32(linhas.size()));
    poe16(b, 0x0C, quint16(blocos));
    poe16(b, 0x0E, quint16(blocos > 0 ? 1 : 0));
    poe16(b, 0x10, quint16(blocos));
    poe16(b, 0x21, quint16(campos.size()));
    b[0x39] = 9;
    int p = 0x78;
    for (const CampoTeste &c : campos) {
        b[p++] = char(c.tipo);
        b[p++] = char(c.tamanho);
    }
    p += 4 + 4 * int(campos.size()) + 79;
    for (const CampoTeste &c : campos) {
        std::memcpy(b.data() + p, c.nome.constData(), size_t(c.nome.size()));
        p += int(c.nome.size()) + 1;
    }
    for (int k = 0; k < blocos; ++k) {
        const int inicio = cabecalho + k * bloco;
        poe16(b, inicio, quint16(k + 1 < blocos ? k + 2 : 0));
        poe16(b, inicio + 2, quint16(k));
        const int n = std::min<int>(porBloco, int(linhas.size()) - k * porBloco);
        poe16(b, inicio + 4, quint16((n - 1) * registro));
        for (int r = 0; r < n; ++r) {
            QByteArray linha;
            const QVariantList &valores = linhas[k * porBloco + r];
            for (int i = 0; i < campos.size(); ++i)
                linha += valorParadox(campos[i], i < valores.size() ? valores[i] : QVariant());
            std::memcpy(b.data() + inicio + 6 + r * registro, linha.constData(), size_t(linha.size()));
        }
    }
    return b;
}

} // namespace fiscal::importacao::teste
