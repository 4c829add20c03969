#include "common/regras/pastagravacao.h"

#include "platform/settings/paths.h"

#include <QDir>
#include <QFileInfo>

namespace comum {

namespace {

using platform::settings::Paths;

/// Um caminho na forma do escritório: "X:..." ou começado por uma barra invertida.
bool FormaDoEscritorio(const QString &caminho)
{
    return (caminho.size() >= 2 && caminho.at(1) == u':') || caminho.startsWith(u'\\');
}

/// A pasta lembrada, como caminho desta máquina, quando ela existe.
QString PastaExistente(const QString &lembrada)
{
    const QString caminho = lembrada.trimmed();
    if (caminho.isEmpty())
        return {};
    if (!FormaDoEscritorio(caminho))
        return QDir::isAbsolutePath(caminho) && QFileInfo(caminho).isDir() ? QDir::cleanPath(caminho) : QString();
    // A conversão cria a pasta da unidade: uma unidade que o escritório não tem
    // ("A:\" sem disquete) fica sem pasta.
    const QString unidade = caminho.startsWith(u'\\') ? QStringLiteral("C") : caminho.left(1).toUpper();
    if (!QFileInfo(Paths::resolveCaseInsensitive(QDir(Paths::root()).filePath(unidade))).isDir())
        return {};
    const QString pasta = Paths::nativePath(caminho).valueOr(QString());
    return !pasta.isEmpty() && QFileInfo(pasta).isDir() ? pasta : QString();
}

} // namespace

QString PastaInicialGravacao(const QString &lembrada, const QString &padrao)
{
    if (const QString pasta = PastaExistente(lembrada); !pasta.isEmpty())
        return pasta;
    const QString pasta = Paths::nativePath(padrao).valueOr(QString());
    if (!pasta.isEmpty() && QDir().mkpath(pasta))
        return pasta;
    return Paths::nativePath(u"C:\\").valueOr(QDir::homePath());
}

QString CaminhoDigitado(const QString &digitado)
{
    const QString caminho = digitado.trimmed();
    if (!FormaDoEscritorio(caminho))
        return caminho;
    return Paths::nativePath(caminho).valueOr(caminho);
}

QString ArquivoDoDialogo(const QString &devolvido)
{
    const QString nome = QFileInfo(devolvido).fileName();
    return FormaDoEscritorio(nome) ? CaminhoDigitado(nome) : devolvido;
}

QString CaminhoDoEscritorio(const QString &nativo)
{
    return Paths::windowsPath(nativo).value_or(QDir::toNativeSeparators(nativo));
}

QString PastaInicialAbertura(const QString &atual)
{
    if (!atual.trimmed().isEmpty())
        return QFileInfo(CaminhoDigitado(atual)).absolutePath();
    return Paths::nativePath(u"C:\\").valueOr(QString());
}

} // namespace comum
