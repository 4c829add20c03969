// Seleção de período dos relatórios.
#include "fiscal/cadastros/janelas/selecaoperiodo.h"

#include "fiscal/cadastros/periodosrelatorio.h"

#include <QAction>
#include <QGridLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace fiscal::janelas {

TFrmSelPeriodo::TFrmSelPeriodo(QWidget *parent, int ano, comum::PeriodoImpressao atual)
    : QDialog(parent), m_ano(ano), m_periodo(atual)
{
    setWindowTitle(QStringLiteral("Seleção de Período"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto *layout = new QVBoxLayout(this);
    auto *grade = new QGridLayout;
    const auto &periodos = cadastros::PeriodosProntos();
    for (int i = 0; i < static_cast<int>(periodos.size()); ++i) {
        auto *b = new QPushButton(periodos[static_cast<size_t>(i)].legenda, this);
        b->setFlat(true);
        b->setAutoDefault(false);
        b->setStyleSheet(QStringLiteral("color: navy;"));
        // Meses em duas linhas de seis; bimestres, trimestres, semestres e o ano abaixo.
        const int linha = i < 12 ? i / 6 : (i < 18 ? 2 : (i < 22 ? 3 : 4));
        const int coluna = i < 12 ? i % 6 : (i < 18 ? i - 12 : (i < 22 ? i - 18 : i - 22));
        grade->addWidget(b, linha, coluna);
        connect(b, &QPushButton::pressed, b, [b] { b->setStyleSheet(QStringLiteral("color: red;")); });
        connect(b, &QPushButton::released, b, [b] { b->setStyleSheet(QStringLiteral("color: navy;")); });
        connect(b, &QPushButton::clicked, this, [this, i] {
            const auto [inicio, fim] = cadastros::DatasDoPeriodo(cadastros::PeriodosProntos()[static_cast<size_t>(i)],
                                                                 m_ano);
            m_periodo.DtInicImpressao = inicio;
            m_periodo.DtFinlImpressao = fim;
            accept();
        });
        m_botoes.push_back(b);
    }
    layout->addLayout(grade);
    m_cancelar = new QPushButton(QStringLiteral("&CANCELAR"), this);
    m_cancelar->setAutoDefault(false);
    connect(m_cancelar, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(m_cancelar);
    auto *fechar = new QAction(QStringLiteral("Fechar Janela"), this);
    setContextMenuPolicy(Qt::ActionsContextMenu);
    addAction(fechar);
    connect(fechar, &QAction::triggered, this, &QDialog::reject);
}

std::optional<comum::PeriodoImpressao> MostrarSelecaoPeriodo(QWidget *parent, int ano,
                                                             const comum::PeriodoImpressao &atual)
{
    TFrmSelPeriodo seletor(parent, ano, atual);
    if (seletor.exec() != QDialog::Accepted)
        return std::nullopt;
    return seletor.periodo();
}

} // namespace fiscal::janelas
