// Regras dos auxílios de digitação dos campos de data.
#include "common/regras/facilitadigitacao.h"

namespace comum {

namespace {

TextoDigitado completarBarras(TextoDigitado atual, qsizetype barrasCompletas,
                              std::initializer_list<qsizetype> tamanhosQuePedemBarra)
{
    if (atual.texto.count(u'/') == barrasCompletas)
        return atual;
    for (const qsizetype tamanho : tamanhosQuePedemBarra) {
        if (atual.texto.size() == tamanho) {
            atual.texto.append(u'/');
            break;
        }
    }
    // Uma passada só, da esquerda para a direita: "///" vira "//", como o campo
    // sempre fez; a próxima tecla termina o serviço.
    atual.texto.replace(QStringLiteral("//"), QStringLiteral("/"));
    atual.cursor = atual.texto.size();
    return atual;
}

} // namespace

TextoDigitado FacilitaDigitacaoCampoData(TextoDigitado atual)
{
    return completarBarras(std::move(atual), 2, {2, 5});
}

TextoDigitado FacilitaDigitacaoCampoDiaMes(TextoDigitado atual)
{
    return completarBarras(std::move(atual), 1, {2});
}

TextoDigitado FacilitaDigitacaoCampoMesAno(TextoDigitado atual)
{
    return completarBarras(std::move(atual), 1, {2});
}

TextoDigitado PontoViraVirgula(TextoDigitado atual)
{
    const qsizetype c = atual.cursor;
    if (c <= 0 || c > atual.texto.size() || atual.texto.at(c - 1) != u'.')
        return atual;
    QString t = atual.texto;
    t.remove(c - 1, 1);
    t += u',';
    return {t, t.size()};
}

namespace {

std::pair<QString, int> noCampo(TextoDigitado (*regra)(TextoDigitado), const QString &texto, int cursor)
{
    const TextoDigitado r = regra({texto, cursor});
    return {r.texto, static_cast<int>(r.cursor)};
}

} // namespace

std::pair<QString, int> PontoViraVirgulaNoCampo(const QString &texto, int cursor)
{
    return noCampo(PontoViraVirgula, texto, cursor);
}

std::pair<QString, int> BarraDaDataNoCampo(const QString &texto, int cursor)
{
    return noCampo(FacilitaDigitacaoCampoData, texto, cursor);
}

std::pair<QString, int> BarraDoDiaMesNoCampo(const QString &texto, int cursor)
{
    return noCampo(FacilitaDigitacaoCampoDiaMes, texto, cursor);
}

std::pair<QString, int> BarraDoMesAnoNoCampo(const QString &texto, int cursor)
{
    return noCampo(FacilitaDigitacaoCampoMesAno, texto, cursor);
}

} // namespace comum
