// Telefones dos cadastros separados em DDD e número.
#include "common/regras/telefone.h"

#include "common/regras/textos.h"

namespace comum {

Telefone SepararTelefone(const QString &texto)
{
    QString digitos = SomenteNumeros(texto);
    // O zero da discagem de longa distância ("011 3333-4444", "0 11 ...") não é do DDD.
    while (digitos.startsWith(u'0'))
        digitos.remove(0, 1);
    if (digitos.size() != 10 && digitos.size() != 11)
        return {};
    // Nenhum DDD tem zero: "0800 123 4567" (ou 0300, 0500, 0900) é um número
    // nacional sem DDD, não o DDD 80.
    if (digitos.at(0) == u'0' || digitos.at(1) == u'0')
        return {};
    return {digitos.left(2), digitos.mid(2)};
}

bool TelefoneAceito(const QString &texto) { return texto.trimmed().isEmpty() || SepararTelefone(texto).valido(); }

QString AvisoTelefoneInvalido(const QString &texto, const QString &onde)
{
    return QStringLiteral("Telefone \"%1\" %2 não tem DDD e número (10 ou 11 algarismos): o campo foi deixado em branco.")
        .arg(texto.trimmed(), onde);
}

} // namespace comum
