// O salário-base pelo histórico de salários.
#include "folha/calculo/salariohistorico.h"

namespace folha::calculo {

Moeda SalarioBaseNaData(const std::vector<LinhaHistoricoSalario> &historico, Moeda inicial, const QDate &ate)
{
    Moeda vale = inicial;
    QDate dataQueVale;
    for (const LinhaHistoricoSalario &l : historico) {
        if (!l.data.isValid() || l.salario == Moeda())
            continue;
        if (ate.isValid() && l.data > ate)
            continue;
        if (!dataQueVale.isValid() || l.data >= dataQueVale) {
            dataQueVale = l.data;
            vale = l.salario;
        }
    }
    return vale;
}

} // namespace folha::calculo
