// Os nomes dos arquivos de backup entre o Windows e esta máquina.
#include "common/backup/caminhosbackup.h"

#include "platform/settings/paths.h"

#include <QDir>
#include <QRegularExpression>

#include <algorithm>

namespace common::backup {

QString MinusculasAscii(const QString &texto)
{
    QString r = texto;
    for (QChar &c : r)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    return r;
}

platform::Result<QString> CaminhoWindows(const QString &caminhoNativo)
{
    const QString raiz = QDir::cleanPath(platform::settings::Paths::root());
    const QString limpo = QDir::cleanPath(QDir(caminhoNativo).absolutePath());
    if (!limpo.startsWith(raiz + u'/'))
        return platform::makeError(QStringLiteral("O arquivo não fica na raiz de dados do programa."), caminhoNativo);
    const QString resto = limpo.mid(raiz.size() + 1);
    const qsizetype barra = resto.indexOf(u'/');
    const QString unidade = barra < 0 ? resto : resto.left(barra);
    if (unidade.size() != 1 || !unidade.at(0).isLetter() || unidade.at(0).unicode() > 127)
        return platform::makeError(QStringLiteral("O arquivo não fica numa unidade da raiz de dados."), caminhoNativo);
    QString caminho = unidade.toUpper() + QStringLiteral(":\\");
    if (barra >= 0)
        caminho += QString(resto.mid(barra + 1)).replace(u'/', u'\\');
    return caminho;
}

qint32 DataHoraDos(const QDateTime &momento)
{
    QDateTime m = momento.toLocalTime();
    const QDate d = m.date();
    const QTime t = m.time();
    if (!d.isValid() || d.year() < 1980)
        return (0 << 25) | (1 << 21) | (1 << 16);
    if (d.year() > 2107)
        return qint32((quint32(127) << 25) | (12u << 21) | (31u << 16) | (23u << 11) | (59u << 5) | 29u);
    const quint32 data = (quint32(d.year() - 1980) << 9) | (quint32(d.month()) << 5) | quint32(d.day());
    const quint32 hora = (quint32(t.hour()) << 11) | (quint32(t.minute()) << 5) | quint32(t.second() / 2);
    return qint32((data << 16) | hora);
}

QDateTime MomentoDos(qint32 dos)
{
    const quint32 v = quint32(dos);
    const quint32 data = v >> 16, hora = v & 0xFFFF;
    const QDate d(int(data >> 9) + 1980, int((data >> 5) & 0x0F), int(data & 0x1F));
    const QTime t(int(hora >> 11), int((hora >> 5) & 0x3F), int((hora & 0x1F) * 2));
    if (!d.isValid() || !t.isValid())
        return {};
    return QDateTime(d, t);
}

bool NomeGuardadoSeguro(const QString &nome)
{
    if (nome.isEmpty() || nome.size() > 1024)
        return false;
    for (QChar c : nome)
        if (c.unicode() < 32 || c.unicode() == 127)
            return false;
    if (nome.startsWith(QStringLiteral("\\\\")) || nome.startsWith(QStringLiteral("//")))
        return false;
    QString resto = nome;
    if (nome.size() >= 2 && nome.at(1) == u':') {
        if (!nome.at(0).isLetter() || nome.at(0).unicode() > 127 || nome.size() < 4 || (nome.at(2) != u'\\'))
            return false;
        resto = nome.mid(3);
    }
    if (resto.contains(u':'))
        return false;
    const QStringList partes = resto.split(QRegularExpression(QStringLiteral("[\\\\/]")));
    for (const QString &p : partes)
        if (p.trimmed() == QStringLiteral("..") || p.trimmed() == QStringLiteral("."))
            return false;
    return true;
}

QString NomeVolume(const QString &arquivo, int volume)
{
    const qsizetype barra = std::max(arquivo.lastIndexOf(u'/'), arquivo.lastIndexOf(u'\\'));
    const qsizetype ponto = arquivo.lastIndexOf(u'.');
    const QString base = ponto > barra ? arquivo.left(ponto) : arquivo;
    return base + u'.' + QStringLiteral("%1").arg(volume, 3, 10, QLatin1Char('0'));
}

QString MapearPastaDados(const QString &alvo, const QString &nomePasta, const QString &pastaAtual)
{
    if (nomePasta.isEmpty())
        return alvo;
    const QString procura = u'\\' + MinusculasAscii(nomePasta) + u'\\';
    const QString minusculo = MinusculasAscii(alvo);
    const qsizetype pos = minusculo.lastIndexOf(procura);
    if (pos < 0)
        return alvo;
    QString atual = pastaAtual;
    while (atual.endsWith(u'\\'))
        atual.chop(1);
    return atual + alvo.mid(pos + procura.size() - 1);
}

bool ArquivoDeControle(const QString &nome)
{
    const QString m = nome.toUpper();
    for (const QString &t : {QStringLiteral("PDOXUSRS.NET"), QStringLiteral("PDOXUSRS.LCK"),
                             QStringLiteral("PARADOX.NET"), QStringLiteral("PARADOX.LCK")})
        if (m.contains(t))
            return true;
    // Também os registros de uma gravação em grupo ou de uma troca de arquivos em
    // andamento: copiados sem o estado dos arquivos que descrevem, a abertura seguinte
    // desfaria gravações que nunca aconteceram.
    if (m.endsWith(QStringLiteral(".TMP")))
        return ArquivoDeControle(nome.left(nome.size() - 4));
    return m.endsWith(QStringLiteral(".LCK")) || m.endsWith(QStringLiteral("-LOCK")) || m.endsWith(QStringLiteral("-JOURNAL")) ||
           m.endsWith(QStringLiteral("-WAL")) || m.endsWith(QStringLiteral("-SHM")) || m.endsWith(QStringLiteral("-GRUPO")) ||
           m.endsWith(QStringLiteral(".VORN-RESTAURACAO"));
}

} // namespace common::backup
