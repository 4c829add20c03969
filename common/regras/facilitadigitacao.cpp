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

} // namespace comum
