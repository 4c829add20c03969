#include "folha/sefip/camposarquivo.h"

#include "platform/text/codepage.h"

#include <QSaveFile>

namespace folha::sefip {

QString Centavos(Moeda valor)
{
    const std::int64_t centesimos = valor.roundedHalfUp(2).raw() / (Moeda::kScale / 100);
    return QString::number(centesimos);
}

QString CompletarEsquerda(const QString &valor, int largura, QChar preenchimento)
{
    if (valor.size() >= largura)
        return valor;
    return QString(largura - valor.size(), preenchimento) + valor;
}

namespace {

QString completarDireita(const QString &valor, int largura)
{
    if (valor.size() >= largura)
        return valor;
    return valor + QString(largura - valor.size(), QLatin1Char(' '));
}

QString valorZeros(Moeda valor, int largura)
{
    const QString digitos = valor == Moeda() ? QString() : Centavos(valor);
    return CompletarEsquerda(digitos, largura, QLatin1Char('0'));
}

} // namespace

QString Conv(const QString &texto, TipoCampo tipo, int largura, Moeda valor)
{
    switch (tipo) {
    case TipoCampo::A:
    case TipoCampo::AN:
        return completarDireita(texto, largura);
    case TipoCampo::N:
        return CompletarEsquerda(texto, largura, QLatin1Char(' '));
    case TipoCampo::V:
        return valorZeros(valor, largura);
    }
    return texto;
}

QString ConvRais(const QString &texto, TipoCampo tipo, int largura, Moeda valor)
{
    if (tipo == TipoCampo::N)
        return CompletarEsquerda(texto, largura, QLatin1Char('0'));
    return Conv(texto, tipo, largura, valor);
}

QString DataDDMMAAAA(const QDate &data)
{
    return data.isValid() ? data.toString(QStringLiteral("ddMMyyyy")) : QString();
}

QString MontarLinha(const QStringList &valores, const int *larguras, int quantidade)
{
    QString linha;
    for (int i = 0; i < quantidade; ++i) {
        const QString v = i < valores.size() ? valores.at(i).left(larguras[i]) : QString();
        linha += completarDireita(v, larguras[i]);
    }
    return linha;
}

platform::Result<QByteArray> LinhasWindows1252(const QStringList &linhas)
{
    QByteArray saida;
    for (qsizetype n = 0; n < linhas.size(); ++n) {
        const platform::text::Cp1252Bytes b = platform::text::toCp1252(linhas.at(n));
        if (!b.ok())
            return platform::makeError(QStringLiteral("Caractere \"%1\" sem correspondência no arquivo (linha %2, posição %3).")
                                           .arg(QString::fromUcs4(&b.badChar, 1))
                                           .arg(n + 1)
                                           .arg(b.badPosition + 1));
        saida += b.bytes;
        saida += "\r\n";
    }
    return saida;
}

platform::Status GravarArquivo(const QString &caminho, const QByteArray &bytes)
{
    QSaveFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(bytes) != bytes.size() || !arquivo.commit())
        return platform::makeError(QStringLiteral("Erro de entrada/saída ao gravar o arquivo: ") + arquivo.errorString(),
                                   caminho);
    return {};
}

} // namespace folha::sefip
