// "Seleção de Período": um clique escolhe mês, bimestre, trimestre, semestre ou o
// ano do exercício atual como data inicial e final dos relatórios.
#pragma once

#include "common/regras/periodoimpressao.h"

#include <QDialog>

#include <optional>
#include <vector>

class QPushButton;

namespace fiscal::janelas {

class TFrmSelPeriodo : public QDialog {
    Q_OBJECT
public:
    /// `ano`: o exercício atual; `atual`: as datas de antes (ficam com "&CANCELAR").
    TFrmSelPeriodo(QWidget *parent, int ano, comum::PeriodoImpressao atual);

    QPushButton *botao(int indice) const { return m_botoes.at(static_cast<size_t>(indice)); }
    QPushButton *BttnCancelar() const { return m_cancelar; }
    /// As datas escolhidas (as de antes enquanto nenhum botão foi clicado).
    const comum::PeriodoImpressao &periodo() const { return m_periodo; }

private:
    int m_ano;
    comum::PeriodoImpressao m_periodo;
    std::vector<QPushButton *> m_botoes;
    QPushButton *m_cancelar;
};

/// Mostra o seletor (modal): as datas escolhidas, ou nada quando cancelado.
std::optional<comum::PeriodoImpressao> MostrarSelecaoPeriodo(QWidget *parent, int ano,
                                                             const comum::PeriodoImpressao &atual);

} // namespace fiscal::janelas
