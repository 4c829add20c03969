// Limpeza de textos digitados.
#include "common/regras/textos.h"

#include <QStringList>

namespace comum {

// Cleans typed text with independent functions that keep no state and leave their arguments
// unchanged. Counting and digit extraction work on single UTF-16 units, and the name cleaning
// sends each unit through trocaArquivo before deciding whether to append it. The document cleaning
// is the one that can return an error instead of a text.
int QtdeRepeticoesCaractere(const QString &texto, const QString &caractere)
{
    if (caractere.size() != 1)
        return 0;
    return static_cast<int>(texto.count(caractere.front()));
}

QString SomenteNumeros(QStringView texto)
{
    // The input length is the upper bound for the result. The buffer starts uninitialised, so the
    // truncate below is what keeps unwritten characters out of it.
    QString numeros(texto.size(), Qt::Uninitialized);
    QChar *destino = numeros.data();
    qsizetype n = 0;
    for (const QChar c : texto)
        if (c >= u'0' && c <= u'9')
            destino[n++] = c;
    numeros.truncate(n);
    return numeros;
}

namespace {

// O que a limpeza faz com um caractere: 0 = some, outro = o caractere que fica.
char16_t trocaArquivo(char16_t c, Pontuacao pontuacao)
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
    default:
        break;
    }
    // Accents were already replaced above, so Manter protects only the punctuation.
    if (pontuacao == Pontuacao::Manter)
        return c;
    switch (c) {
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

} // namespace

QString TirarCaracteresEspeciais(QStringView texto, Pontuacao pontuacao)
{
    QString r;
    r.reserve(texto.size());
    for (const QChar c : texto) {
        const char16_t t = trocaArquivo(c.unicode(), pontuacao);
        // Zero means drop. Blanks are compared after the replacement, so signs turned into blanks
        // collapse too: "A - B" gives "A B". A dropped sign does not break a run, so "A ; B" also
        // gives "A B".
        if (t == 0 || (t == u' ' && r.endsWith(u' ')))
            continue;
        r.append(QChar(t));
    }
    return r;
}

platform::Result<QString> TiraCaracteresEspeciaisCNPJCPF(const QString &cnpjCpf, const QString &nf,
                                                         bool avisar)
{
    // Only a text that arrives empty takes this path. One made up solely of separators goes on and
    // comes out empty, not as zeros.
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

QString JuntarPreenchidos(std::initializer_list<QString> partes, const QString &separador)
{
    QStringList preenchidas;
    for (const QString &p : partes)
        if (const QString t = p.trimmed(); !t.isEmpty())
            preenchidas << t;
    return preenchidas.join(separador);
}

} // namespace comum
