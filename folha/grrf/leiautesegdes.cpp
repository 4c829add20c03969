#include "folha/grrf/leiautesegdes.h"

#include "platform/text/codepage.h"

#include <QFile>
#include <QSaveFile>

// Os recursos ficam numa biblioteca estática: sem a chamada o ligador os descarta.
static void iniciarRecursosGrrf()
{
    Q_INIT_RESOURCE(dadosgrrf);
}

namespace folha::grrf {

using platform::Result;
using platform::Status;

QString leiautePadraoSegDes()
{
    iniciarRecursosGrrf();
    QFile f(QStringLiteral(":/folha/grrf/dados/segdes.ini"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return platform::text::fromCp1252(f.readAll());
}

PosicoesSegDes posicoesPadraoSegDes()
{
    PosicoesSegDes p{};
    const bool ok = aplicarLeiauteSegDes(linhasLeiaute(leiautePadraoSegDes()), p);
    Q_ASSERT(ok);
    (void)ok;
    return p;
}

QStringList linhasLeiaute(const QString &texto)
{
    QStringList linhas;
    QString atual;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        if (c == u'\r' || c == u'\n') {
            linhas << atual;
            atual.clear();
            if (c == u'\r' && i + 1 < texto.size() && texto.at(i + 1) == u'\n')
                ++i;
        } else {
            atual += c;
        }
    }
    if (!atual.isEmpty())
        linhas << atual;
    return linhas;
}

std::optional<int> campoLeiaute(QStringView campo)
{
    if (campo.size() != 6)
        return std::nullopt;
    qsizetype i = 0;
    while (i < campo.size() && campo.at(i) == u' ')
        ++i;
    bool negativo = false;
    if (i < campo.size() && (campo.at(i) == u'-' || campo.at(i) == u'+'))
        negativo = campo.at(i++) == u'-';
    if (i == campo.size())
        return std::nullopt;
    int valor = 0;
    for (; i < campo.size(); ++i) {
        const QChar c = campo.at(i);
        if (c < u'0' || c > u'9')
            return std::nullopt;
        valor = valor * 10 + (c.unicode() - u'0');
    }
    return negativo ? -valor : valor;
}

namespace {

std::optional<int> esquerdaDe(const QStringList &linhas, int item)
{
    const QString l = item < linhas.size() ? linhas.at(item) : QString();
    return campoLeiaute(QStringView(l).left(6));
}

std::optional<int> topoDe(const QStringList &linhas, int item)
{
    const QString l = item < linhas.size() ? linhas.at(item) : QString();
    return l.size() < 13 ? std::nullopt : campoLeiaute(QStringView(l).mid(7, 6));
}

} // namespace

bool aplicarLeiauteSegDes(const QStringList &linhas, PosicoesSegDes &posicoes)
{
    for (int i = 0; i < kPrimeiroItemIsolado; ++i) {
        const auto v = esquerdaDe(linhas, i);
        if (!v)
            return false;
        posicoes[i].esquerda = *v;
    }
    for (int i = 0; i < kPrimeiroItemIsolado; ++i) {
        const auto v = topoDe(linhas, i);
        if (!v)
            return false;
        posicoes[i].topo = *v;
    }
    for (int i = kPrimeiroItemIsolado; i < kItensSegDes; ++i) {
        const auto e = esquerdaDe(linhas, i);
        if (!e)
            return false;
        posicoes[i].esquerda = *e;
        const auto t = topoDe(linhas, i);
        if (!t)
            return false;
        posicoes[i].topo = *t;
    }
    return true;
}

Result<QString> lerLeiauteSegDes(const QString &caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return platform::makeError(QStringLiteral("Não foi possível localizar o arquivo de configuração."), caminho);
    return platform::text::fromCp1252(f.readAll());
}

Status gravarLeiauteSegDes(const QString &caminho, const QString &texto)
{
    QString normalizado = texto;
    normalizado.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    normalizado.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    const auto bytes = platform::text::toCp1252(normalizado);
    if (!bytes.ok())
        return platform::makeError(QStringLiteral("O caractere \"%1\" não pode ser gravado no arquivo de configuração.")
                                       .arg(QString::fromUcs4(&bytes.badChar, 1)),
                                   caminho);
    QSaveFile f(caminho);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes.bytes) != bytes.bytes.size() || !f.commit())
        return platform::makeError(f.errorString(), caminho);
    return {};
}

} // namespace folha::grrf
