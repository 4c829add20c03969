// Rotinas de campo dos arquivos de declaração.
#include "fiscal/declaracoes/camposdeclaracao.h"

#include <initializer_list>
#include <utility>

namespace fiscal::declaracoes {

namespace {

QString preenchido(qsizetype quantos, QChar c)
{
    return quantos > 0 ? QString(quantos, c) : QString();
}

// Valor em unidades de 10^-casas, arredondado metade para longe do zero.
qint64 escalado(Currency valor, int casas)
{
    const qint64 divisor = casas == 2 ? 100 : 10;
    const qint64 bruto = valor.raw();
    return bruto >= 0 ? (bruto + divisor / 2) / divisor : -((-bruto + divisor / 2) / divisor);
}

} // namespace

QString SomenteLetra_e_Numero(QStringView texto)
{
    QString r;
    r.reserve(texto.size());
    for (const QChar c : texto)
        if ((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'))
            r.append(c);
    return r;
}

QString Conv(QStringView texto, TipoConv tipo, int largura, Currency valor)
{
    switch (tipo) {
    case TipoConv::A:
    case TipoConv::AN:
        return texto.toString() + preenchido(largura - texto.size(), u' ');
    case TipoConv::N:
        return preenchido(largura - texto.size(), u'0') + texto;
    case TipoConv::V:
    case TipoConv::D3: {
        const qint64 n = escalado(valor, tipo == TipoConv::V ? 2 : 3);
        const QString digitos = QString::number(n < 0 ? -n : n);
        if (n < 0)
            return u'-' + preenchido(largura - 1 - digitos.size(), u'0') + digitos;
        return preenchido(largura - digitos.size(), u'0') + digitos;
    }
    }
    return {};
}

QString DataAAAAMMDD(const QDate &data)
{
    if (!data.isValid())
        return QString(8, u' ');
    int ano = 0, mes = 0, dia = 0;
    data.getDate(&ano, &mes, &dia);
    if (ano < 0 || ano > 9999)
        return data.toString(QStringLiteral("yyyyMMdd"));
    QString r(8, Qt::Uninitialized);
    QChar *p = r.data();
    for (const auto &[valor, algarismos] : {std::pair{ano, 4}, std::pair{mes, 2}, std::pair{dia, 2}}) {
        int v = valor;
        for (int k = algarismos - 1; k >= 0; --k, v /= 10)
            p[k] = QChar(static_cast<char16_t>(u'0' + v % 10));
        p += algarismos;
    }
    return r;
}

QString DataDigitadaAAAAMMDD(QStringView d)
{
    if (d.size() < 10)
        return QString(8, u' ');
    return d.mid(6, 4) + d.mid(3, 2) + d.mid(0, 2);
}

} // namespace fiscal::declaracoes
