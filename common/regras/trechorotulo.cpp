// Corte do texto de um rótulo por posição e largura.
#include "common/regras/trechorotulo.h"

namespace comum {

namespace {

// Cópia por posição contada de 1: posição abaixo de 1 vale 1, largura negativa
// vale 0, e o trecho para no fim do texto.
QString copia(const QString &texto, qsizetype posicao, qsizetype largura)
{
    if (posicao < 1)
        posicao = 1;
    if (largura <= 0 || posicao > texto.size())
        return {};
    return texto.mid(posicao - 1, largura);
}

} // namespace

QString TextoDoTrecho(const QString &texto, const TrechoRotulo &trecho)
{
    if (trecho.StringPosition == 0 && trecho.StringWidth == 0)
        return texto;
    if (trecho.StringInitialLeft)
        return copia(texto, trecho.StringPosition, trecho.StringWidth);
    if (texto.size() < trecho.StringPosition)
        return {};
    return copia(texto, texto.size() - trecho.StringPosition + 1, trecho.StringWidth);
}

} // namespace comum
