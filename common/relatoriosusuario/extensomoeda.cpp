#include "common/relatoriosusuario/extensomoeda.h"

#include <array>

namespace comum {
namespace {

using namespace Qt::StringLiterals;

// As palavras como sempre foram gravadas, brancos incluídos.
const std::array<QString, 10> kUnidades = {u""_s, u"UM "_s, u"DOIS "_s, u" TRES "_s, u" QUATRO "_s,
                                           u" CINCO "_s, u" SEIS "_s, u" SETE "_s, u" OITO "_s, u" NOVE "_s};
const std::array<QString, 10> kDezAte19 = {u"DEZ "_s, u"ONZE "_s, u" DOZE "_s, u"TREZE "_s, u"QUATORZE "_s,
                                           u"QUINZE "_s, u"DEZESSEIS "_s, u"DEZESSETE "_s, u"DEZOITO "_s,
                                           u"DEZENOVE "_s};
const std::array<QString, 10> kDezenas = {u""_s, u""_s, u"VINTE "_s, u"TRINTA "_s, u"QUARENTA "_s,
                                          u"CINQUENTA "_s, u"SESSENTA "_s, u"SETENTA "_s, u"OITENTA "_s,
                                          u"NOVENTA "_s};
const std::array<QString, 10> kCentenas = {u""_s, u"CENTO "_s, u"DUZENTOS "_s, u"TREZENTOS "_s,
                                           u"QUATROCENTOS "_s, u"QUINHENTOS "_s, u"SEISCENTOS "_s,
                                           u"SETECENTOS "_s, u"OITOCENTOS "_s, u"NOVECENTOS "_s};

enum class Papel { Milhoes, Milhares, Unidades, Centavos };

struct Moeda { QString singular, plural; };

Moeda moedaDoTipo(int tipo)
{
    switch (tipo) {
    case 1: return {u"CRUZEIRO "_s, u"CRUZEIROS "_s};
    case 2: return {u"DOLAR "_s, u"DOLARES "_s};
    default: return {u"REAL "_s, u"REAIS "_s};
    }
}

int digito(QChar c) { return c.unicode() - u'0'; }

// Um grupo de três dígitos com o nome do seu papel; `mtu` é milhões, milhares e
// unidades juntos (para "E " antes dos centavos e para o singular da moeda).
QString grupo(const QString &g, Papel papel, qint64 mtu, const Moeda &moeda)
{
    if (g == u"000")
        return {};
    QString r;
    const int h = digito(g[0]), t = digito(g[1]), u = digito(g[2]);
    const int tu = t * 10 + u;
    if (papel == Papel::Centavos && mtu != 0)
        r += u" E "_s;
    if (h != 0)
        r += (h == 1 && tu == 0) ? u"CEM "_s : kCentenas[h];
    const bool dezAte19 = tu >= 10 && tu <= 19;
    if (dezAte19)
        r += (h != 0 ? u"E "_s : QString()) + kDezAte19[tu - 10];
    if (t >= 2)
        r += (h != 0 ? u"E "_s : QString()) + kDezenas[t];
    if (u != 0 && !dezAte19)
        r += ((h != 0 || t != 0) ? u"E "_s : QString()) + kUnidades[u];
    const int valor = g.toInt();
    switch (papel) {
    case Papel::Milhoes: r += valor == 1 ? u"MILHAO "_s : u"MILHOES "_s; break;
    case Papel::Milhares: r += u"MIL "_s; break;
    case Papel::Unidades: r += mtu == 1 ? moeda.singular : moeda.plural; break;
    case Papel::Centavos: r += valor == 1 ? u"CENTAVO"_s : u"CENTAVOS"_s; break;
    }
    return r;
}

QString semBrancosADireita(QString s)
{
    while (!s.isEmpty() && s.back() == u' ')
        s.chop(1);
    return s;
}

// Alarga os intervalos entre as palavras, da direita para a esquerda, um branco a
// mais por intervalo a cada volta, até a largura.
QString alargar(QString s, int largura)
{
    const auto temIntervalo = [&s] {
        for (qsizetype i = 1; i < s.size(); ++i)
            if (s[i] == u' ' && s[i - 1] != u' ')
                return true;
        return false;
    };
    if (!temIntervalo())
        return s;
    while (s.size() < largura) {
        for (qsizetype i = s.size() - 1; i > 0 && s.size() < largura; --i) {
            if (s[i] == u' ' && s[i - 1] != u' ') {
                // Só conta como intervalo se houver palavra antes dele.
                bool palavraAntes = false;
                for (qsizetype j = i - 1; j >= 0; --j)
                    if (s[j] != u' ') { palavraAntes = true; break; }
                if (palavraAntes)
                    s.insert(i, u' ');
            }
        }
    }
    return s;
}

} // namespace

platform::Result<QStringList> ExtensoMoeda(platform::text::Currency valor, const OpcoesExtenso &opcoes)
{
    const auto arredondado = valor.roundedHalfUp(2);
    if (arredondado < platform::text::Currency() ||
        arredondado >= platform::text::Currency::fromUnits(1'000'000'000))
        return platform::makeError(
            u"Valor fora do intervalo do extenso (de 0,00 a 999.999.999,99)."_s,
            QString::fromStdString(arredondado.toPlainString(2)));
    const QString s = QString::fromStdString(arredondado.toPlainString(2)).rightJustified(13, u'0');
    const QString m = s.mid(1, 3), t = s.mid(4, 3), u = s.mid(7, 3), c = u"0"_s + s.right(2);
    const qint64 mtu = (m + t + u).toLongLong();
    const Moeda moeda = moedaDoTipo(opcoes.moeda);

    QString r = grupo(m, Papel::Milhoes, mtu, moeda);
    r = opcoes.prefixo + u' ' + r;
    r += grupo(t, Papel::Milhares, mtu, moeda);
    if (t != u"000" && u != u"000" && c == u"000")
        r += u"E "_s;
    r += grupo(u, Papel::Unidades, mtu, moeda);
    if (u == u"000" && (m + t) != u"000000")
        r += moeda.plural;
    r += grupo(c, Papel::Centavos, mtu, moeda);
    r += u' ' + opcoes.sufixo;

    const int largura = qMax(1, opcoes.largura), linhas = qMax(1, opcoes.linhas);
    QString junto;
    for (int i = 0; i < linhas; ++i) {
        QString pedaco = semBrancosADireita(r.mid(qsizetype(i) * largura, largura));
        if (largura - pedaco.size() <= 20 && !pedaco.endsWith(u'.'))
            pedaco = alargar(pedaco, largura);
        junto += pedaco.leftJustified(i + 1 < linhas ? largura : pedaco.size(), u' ');
    }
    if (opcoes.preenchimento != u'1')
        junto = semBrancosADireita(junto).leftJustified(qsizetype(linhas) * largura, opcoes.preenchimento);

    QStringList resultado;
    for (int i = 0; i < linhas; ++i) {
        QString linha = junto.mid(qsizetype(i) * largura, largura);
        qsizetype k = 0;
        while (k < linha.size() && linha[k] == u' ')
            ++k;
        resultado << linha.mid(k);
    }
    return resultado;
}

} // namespace comum
