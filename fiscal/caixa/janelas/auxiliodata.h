// O auxílio de digitação dos campos de data das janelas do caixa: a barra entra
// sozinha enquanto se digita "DD/MM/AAAA".
#pragma once

#include "common/regras/facilitadigitacao.h"
#include "platform/ui/fieldcontrols.h"

namespace fiscal::janelas {

inline platform::ui::TypingAid AuxilioDigitacaoData()
{
    return [](const QString &texto, int cursor) {
        const comum::TextoDigitado r = comum::FacilitaDigitacaoCampoData({texto, cursor});
        return std::make_pair(r.texto, static_cast<int>(r.cursor));
    };
}

} // namespace fiscal::janelas
