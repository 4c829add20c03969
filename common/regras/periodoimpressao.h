// Período dos relatórios (data inicial e final) guardado pela janela principal e
// proposto ao seletor de período. A regra de atribuição a partir dos textos das
// datas fica aqui; a janela do seletor vem com a camada de janelas.
#pragma once

#include <QDate>
#include <QString>

namespace comum {

/// O período guardado pela janela principal para os relatórios.
struct PeriodoImpressao {
    QDate DtInicImpressao;
    QDate DtFinlImpressao;

    friend bool operator==(const PeriodoImpressao &, const PeriodoImpressao &) = default;
};

/// Os textos "dd/mm/aaaa" que o comando de relatório propõe.
struct DatasPropostas {
    QString DataInicial;
    QString DataFinal;
};

/// O período depois de propor `datas`: a data inicial é atribuída, depois a final;
/// o primeiro texto que não é data interrompe as atribuições sem mensagem (inicial
/// inválida deixa as duas como estavam; inicial válida e final inválida muda só a
/// inicial).
PeriodoImpressao AtribuirPeriodoImpressao(PeriodoImpressao atual, const DatasPropostas &datas);

} // namespace comum
