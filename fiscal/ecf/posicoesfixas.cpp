// Leitura de campos de posição fixa dos arquivos texto importados.
#include "fiscal/ecf/posicoesfixas.h"

#include "platform/text/codepage.h"

#include <QFile>

namespace fiscal::ecf {

// Cuts imported text files into lines and reads checked fields out of them by position.
// ConteudoDoArquivo loads the bytes, LinhasDoArquivo splits them, and the readers for digits,
// dates and amounts each take a slice through Posicoes and validate it whole. Posicoes itself
// never fails but may return fewer bytes than asked, so these three compare the slice size with
// the expected width. Failures on a line go through ErroNaLinha, which puts the line number in
// front.
QList<QByteArray> LinhasDoArquivo(const QByteArray &conteudo)
{
    QList<QByteArray> linhas = conteudo.split('\n');
    // A final line break leaves one empty piece, which is dropped. Only one goes: "a\n\n" still
    // gives "a" and an empty line. Empty content gives an empty list.
    if (!linhas.isEmpty() && linhas.last().isEmpty())
        linhas.removeLast();
    // A carriage return left in place would count as a character, and a line one position too
    // short would pass ConferirTamanho.
    for (QByteArray &l : linhas)
        if (l.endsWith('\r'))
            l.chop(1);
    return linhas;
}

platform::Result<QByteArray> ConteudoDoArquivo(const QString &caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return platform::makeError(QStringLiteral("Não foi possível abrir o arquivo %1: %2").arg(caminho, f.errorString()));
    QByteArray c = f.readAll();
    // readAll returns plain bytes even when reading fails midway, so the device error is the only
    // sign that the content is incomplete.
    if (f.error() != QFileDevice::NoError)
        return platform::makeError(QStringLiteral("Não foi possível ler o arquivo %1: %2").arg(caminho, f.errorString()));
    return c;
}

QByteArray Posicoes(const QByteArray &linha, int inicio, int fim)
{
    if (inicio < 1 || fim < inicio || inicio > linha.size())
        return {};
    // mid stops at the end of the line: positions 178 to 191 of a 185-byte line give 8 bytes, not
    // 14.
    return linha.mid(inicio - 1, fim - inicio + 1);
}

QString TextoPosicoes(const QByteArray &linha, int inicio, int fim)
{
    // The cut is made on bytes and decoded afterwards; Windows-1252 uses one byte per character,
    // so positions and bytes agree.
    return platform::text::fromCp1252(Posicoes(linha, inicio, fim)).trimmed();
}

platform::Error ErroNaLinha(int linha, const QString &texto)
{
    // The text is inserted last, so a percent sign followed by a digit in quoted file content is
    // not taken as a placeholder.
    return platform::makeError(QStringLiteral("Linha %1: %2").arg(linha).arg(texto));
}

platform::Status ConferirTamanho(const QByteArray &linha, int numero, const QString &registro, int tamanho)
{
    // Longer lines pass; only the positions the parser needs are required.
    if (linha.size() < tamanho)
        return ErroNaLinha(numero, QStringLiteral("registro %1 com %2 caracteres; são precisos ao menos %3.")
                                       .arg(registro)
                                       .arg(linha.size())
                                       .arg(tamanho));
    return {};
}

platform::Result<QString> AlgarismosPosicoes(const QByteArray &linha, int numero, int inicio, int fim)
{
    const QByteArray p = Posicoes(linha, inicio, fim);
    // A slice cut short by the end of the line fails even when all its characters are digits.
    bool ok = p.size() == fim - inicio + 1;
    for (char c : p)
        ok = ok && c >= '0' && c <= '9';
    if (!ok)
        return ErroNaLinha(numero, QStringLiteral("as posições %1 a %2 (\"%3\") deveriam ter só algarismos.")
                                       .arg(inicio)
                                       .arg(fim)
                                       .arg(platform::text::fromCp1252(p)));
    // Kept as text, not a number, so leading zeros survive.
    return QString::fromLatin1(p);
}

platform::Result<QDate> DataPosicoes(const QByteArray &linha, int numero, int inicio, int fim)
{
    const QByteArray p = Posicoes(linha, inicio, fim);
    QDate d;
    if (p.size() == 8) {
        bool okA = false, okM = false, okD = false;
        const int a = p.left(4).toInt(&okA), m = p.mid(4, 2).toInt(&okM), dia = p.mid(6, 2).toInt(&okD);
        // toInt alone would accept a sign or a blank, as in "+1", so each byte must also be a
        // digit.
        bool algarismos = true;
        for (char c : p)
            algarismos = algarismos && c >= '0' && c <= '9';
        if (algarismos && okA && okM && okD)
            d = QDate(a, m, dia);
    }
    // d starts out invalid, so a wrong width, a non-digit and an impossible day all end here:
    // "20240229" passes and "20230229" does not.
    if (!d.isValid())
        return ErroNaLinha(numero, QStringLiteral("as posições %1 a %2 (\"%3\") não são uma data AAAAMMDD válida.")
                                       .arg(inicio)
                                       .arg(fim)
                                       .arg(platform::text::fromCp1252(p)));
    return d;
}

platform::Result<platform::text::Currency> CentavosPosicoes(const QByteArray &linha, int numero, int inicio, int fim)
{
    const QByteArray p = Posicoes(linha, inicio, fim);
    const auto falha = [&]() {
        return ErroNaLinha(numero, QStringLiteral("as posições %1 a %2 (\"%3\") não são um valor.")
                                       .arg(inicio)
                                       .arg(fim)
                                       .arg(platform::text::fromCp1252(p)));
    };
    // Até 18 algarismos cabem com folga num inteiro de 64 bits de décimos de milésimo.
    if (p.size() != fim - inicio + 1 || p.size() > 16)
        return falha();
    // With at most 16 digits the scaled amount stays below 10 to the 18th, inside the 64-bit
    // range.
    std::int64_t centavos = 0;
    bool algarismo = false, inicioBrancos = true;
    for (char c : p) {
        // Blanks are skipped only before the first digit; "12 45" fails at the inner blank.
        if (c == ' ' && inicioBrancos)
            continue;
        inicioBrancos = false;
        if (c < '0' || c > '9')
            return falha();
        algarismo = true;
        centavos = centavos * 10 + (c - '0');
    }
    // A field of blanks only is an error, not zero.
    if (!algarismo)
        return falha();
    // Moves from cents to the raw unit of Currency: "0012345" is 12345 cents, or 123.45.
    return platform::text::Currency::fromRaw(centavos * (platform::text::Currency::kScale / 100));
}

} // namespace fiscal::ecf
