// Limpeza de textos digitados.
#include "common/regras/textos.h"

namespace comum {

int QtdeRepeticoesCaractere(const QString &texto, const QString &caractere)
{
    if (caractere.size() != 1)
        return 0;
    return static_cast<int>(texto.count(caractere.front()));
}

QString SomenteNumeros(const QString &texto)
{
    QString numeros;
    numeros.reserve(texto.size());
    for (const QChar c : texto)
        if (c >= u'0' && c <= u'9')
            numeros.append(c);
    return numeros;
}

platform::Result<QString> TiraCaracteresEspeciaisCNPJCPF(const QString &cnpjCpf, const QString &nf,
                                                         bool avisar)
{
    if (cnpjCpf.isEmpty()) {
        if (avisar)
            return platform::makeError(u"Cnpj/Cpf em branco!\rNF: " % nf);
        return QStringLiteral("00000000000000");
    }
    QString limpo = cnpjCpf;
    for (const QChar separador : QStringView(u".-/;,|\\=_"))
        limpo.remove(separador);
    return limpo;
}

} // namespace comum
