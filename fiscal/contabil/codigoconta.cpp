// O código da conta contábil e o seu dígito verificador.
#include "fiscal/contabil/codigoconta.h"

#include "common/regras/digitoconta.h"

namespace fiscal::contabil {

namespace {

bool SeisAlgarismos(const QString &codigo)
{
    if (codigo.size() < 7)
        return false;
    for (int i : {0, 1, 2, 4, 5, 6})
        if (!codigo.at(i).isDigit() || codigo.at(i).unicode() > 127)
            return false;
    return true;
}

QString Algarismos(const QString &codigo)
{
    return codigo.mid(0, 3) + codigo.mid(4, 3);
}

} // namespace

platform::Result<QString> CodigoComDigito(const QString &digitado)
{
    if (!SeisAlgarismos(digitado))
        return platform::makeError(QStringLiteral("Use somente caracteres númericos."));
    const int digito = comum::DigitoVerificadorConta(Algarismos(digitado));
    return QString(Algarismos(digitado).left(3) + u'.' + Algarismos(digitado).mid(3) + u'-' + QString::number(digito));
}

bool CodigoContaConfere(const QString &codigo)
{
    if (codigo.size() != 9 || codigo.at(3) != u'.' || codigo.at(7) != u'-' || !SeisAlgarismos(codigo))
        return false;
    return QString::number(comum::DigitoVerificadorConta(Algarismos(codigo))) == codigo.mid(8, 1);
}

} // namespace fiscal::contabil
