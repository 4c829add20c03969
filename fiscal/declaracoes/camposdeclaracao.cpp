// Rotinas de campo dos arquivos de declaração.
#include "fiscal/declaracoes/camposdeclaracao.h"

#include <initializer_list>
#include <utility>

namespace fiscal::declaracoes {

namespace {

// O que a limpeza faz com um caractere: 0 = some, outro = o caractere que fica.
char16_t trocaDeclaracao(char16_t c)
{
    switch (c) {
    case u'à': case u'á': case u'ã': case u'â': case u'ä': return u'a';
    case u'À': case u'Á': case u'Ã': case u'Â': case u'Ä': return u'A';
    case u'è': case u'é': case u'ê': case u'ë': return u'e';
    case u'È': case u'É': case u'Ê': case u'Ë': return u'E';
    case u'ì': case u'í': case u'î': case u'ï': return u'i';
    case u'Ì': case u'Í': case u'Î': case u'Ï': return u'I';
    case u'ò': case u'ó': case u'õ': case u'ô': case u'ö': return u'o';
    case u'Ò': case u'Ó': case u'Õ': case u'Ô': case u'Ö': return u'O';
    case u'ù': case u'ú': case u'û': case u'ü': return u'u';
    case u'Ù': case u'Ú': case u'Û': case u'Ü': return u'U';
    case u'ç': return u'c';
    case u'Ç': return u'C';
    case u'Ý': case u'Ÿ': return u'Y';
    case u'ý': case u'ÿ': return u'y';
    case u'&': return u'e';
    case u'"': case u'\'': case u'!': case u'#': case u'$': case u'%': case u'¨': case u'(': case u')':
    case u'_': case u'-': case u'=': case u'\\': case u'/': case u'|':
        return u' ';
    case u'<': case u'>': case u',': case u'.': case u':': case u';': case u'?':
        return 0;
    default:
        return c;
    }
}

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

QString TirarCaracteresEspeciais(QStringView texto)
{
    QString r;
    r.reserve(texto.size());
    for (const QChar c : texto) {
        const char16_t t = trocaDeclaracao(c.unicode());
        if (t == 0)
            continue;
        if (t == u' ' && r.endsWith(u' '))
            continue;
        r.append(QChar(t));
    }
    return r;
}

QString SomenteNumero(QStringView texto)
{
    QString r(texto.size(), Qt::Uninitialized);
    QChar *destino = r.data();
    qsizetype n = 0;
    for (const QChar c : texto)
        if (c >= u'0' && c <= u'9')
            destino[n++] = c;
    r.truncate(n);
    return r;
}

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
