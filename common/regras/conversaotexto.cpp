// Regras da conversão de maiúsculas e minúsculas dos campos de descrição.
#include "common/regras/conversaotexto.h"

namespace comum {

namespace {

constexpr QStringView kMaiusculasAcentuadas = u"ÀÁÂÃÄÈÉÊËÌÍÎÏÒÓÔÕÖÙÚÛÜÇ";
constexpr QStringView kMinusculasAcentuadas = u"àáâãäèéêëìíîïòóôõöùúûüç";

// Palavras que ficam em minúsculas no meio de um nome, com os brancos que as cercam.
constexpr QStringView kPalavrasPequenas[] = {
    u" de ",  u" da ",     u" das ",  u" do ",   u" dos ", u" para ",  u" pelo ", u" pelos ", u" e/ou ",
    u" por ", u" a ",      u" o ",    u" e ",    u" ou ",  u" com ",   u" sem ",  u" entre ",  u" fora ",
    u" após ", u" antes ", u" na ",   u" no ",   u" nas ", u" nos ",   u" em "};

QChar minuscula(QChar c)
{
    if (c >= u'A' && c <= u'Z')
        return QChar(c.unicode() + (u'a' - u'A'));
    const qsizetype i = kMaiusculasAcentuadas.indexOf(c);
    return i >= 0 ? kMinusculasAcentuadas[i] : c;
}

QChar maiusculaSemAcento(QChar c)
{
    return c >= u'a' && c <= u'z' ? QChar(c.unicode() - (u'a' - u'A')) : c;
}

QChar maiusculaAcentuada(QChar c)
{
    const qsizetype i = kMinusculasAcentuadas.indexOf(c);
    return i >= 0 ? kMaiusculasAcentuadas[i] : c;
}

QChar maiuscula(QChar c) { return maiusculaAcentuada(maiusculaSemAcento(c)); }

bool comecaComPalavraPequena(QStringView trecho)
{
    for (const QStringView palavra : kPalavrasPequenas)
        if (trecho.startsWith(palavra))
            return true;
    return false;
}

QString iniciaisMaiusculas(QString s)
{
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar anterior = i == 0 ? QChar() : s[i - 1];
        const bool inicioPalavra = i == 0 || anterior == u' ' || anterior == u'-';
        if (!inicioPalavra)
            continue;
        if (s[i] >= u'a' && s[i] <= u'z') {
            if (i == 0 || !comecaComPalavraPequena(QStringView(s).mid(i - 1)))
                s[i] = maiusculaSemAcento(s[i]);
        } else if (i == 0 || anterior == u' ') {
            s[i] = maiusculaAcentuada(s[i]);
        }
    }
    // Razão social: " s/a" escrito de qualquer jeito sai " S/A". O texto depois da
    // sigla fica com no máximo 100 caracteres, como sempre foi gravado.
    for (;;) {
        qsizetype p = s.indexOf(QStringView(u" s/a"));
        const qsizetype q = s.indexOf(QStringView(u" S/a"));
        if (p < 0 || (q >= 0 && q < p))
            p = q;
        if (p < 0)
            break;
        s = s.left(p) % u" S/A" % s.mid(p + 4, 100);
    }
    return s;
}

} // namespace

QString ConverteTexto(const QString &texto, OpcaoConversao opcao)
{
    QString s = texto;
    for (QChar &c : s)
        c = minuscula(c);
    switch (opcao) {
    case OpcaoConversao::TudoMaiusculo:
        for (QChar &c : s)
            c = maiuscula(c);
        break;
    case OpcaoConversao::IniciaisMaiusculas:
        s = iniciaisMaiusculas(std::move(s));
        break;
    case OpcaoConversao::PrimeiraLetraMaiuscula:
        if (!s.isEmpty())
            s[0] = maiuscula(s[0]);
        break;
    case OpcaoConversao::TudoMinusculo:
        break;
    }
    return s;
}

} // namespace comum
