// Atribuição do período dos relatórios a partir dos textos das datas.
#include "common/regras/periodoimpressao.h"

#include "common/regras/calendario.h"

namespace comum {

PeriodoImpressao AtribuirPeriodoImpressao(PeriodoImpressao atual, const DatasPropostas &datas)
{
    const auto inicial = LerData(datas.DataInicial);
    if (!inicial)
        return atual;
    atual.DtInicImpressao = *inicial;
    const auto final_ = LerData(datas.DataFinal);
    if (!final_)
        return atual;
    atual.DtFinlImpressao = *final_;
    return atual;
}

} // namespace comum
