// A janela do resumo de verbas por período em quadro.
#include "folha/listas/janelas/tfrmresumoverbasporperiodo.h"

#include "folha/listas/resumoverbas.h"
#include "folha/shell/janelas/campocompetencia.h"
#include "platform/ui/fieldcontrols.h"
#include "platform/ui/servicehooks.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace folha::janelas {

TFrmResumoVerbasPorPeriodo::TFrmResumoVerbasPorPeriodo(ContextoQuadroVerbas contexto, QWidget *parent)
    : QDialog(parent), m_ctx(std::move(contexto))
{
    platform::ui::declareHooks(this, {{"erro", bool(m_ctx.erro)},
                                      {"mostrarRelatorio", bool(m_ctx.mostrarRelatorio)},
                                      {"agora", bool(m_ctx.agora)}});
    setWindowTitle(QStringLiteral("Resumo de Verbas por Período"));
    auto *layout = new QVBoxLayout(this);
    const QString ano = m_ctx.competenciaAtual.trimmed().mid(3, 2);
    auto *linha = new QHBoxLayout;
    // As competências ganham a barra depois do mês e são conferidas na impressão; a
    // mostrada ao abrir é digitada por cima.
    const auto campo = [this](const QString &texto) {
        auto *c = new platform::ui::CompetenceEdit(RegrasCompetencia([](const QString &) {}, false), this);
        c->setText(texto);
        return c;
    };
    auto *inicial = campo(QStringLiteral("01/") + ano);
    auto *final = campo(QStringLiteral("12/") + ano);
    m_inicial = inicial->edit();
    m_final = final->edit();
    linha->addWidget(new QLabel(QStringLiteral("Competência inicial:"), this));
    linha->addWidget(inicial);
    linha->addWidget(new QLabel(QStringLiteral("Competência final:"), this));
    linha->addWidget(final);
    layout->addLayout(linha);
    auto *grupo = new QGroupBox(QStringLiteral("Folhas"), this);
    auto *lg = new QVBoxLayout(grupo);
    const struct {
        const char16_t *legenda;
        bool marcada;
    } caixas[] = {{u"Pagamento mensal", true},
                  {u"Férias", true},
                  {u"Rescisão", true},
                  {u"13o. Salário - 1a. parcela", false},
                  {u"13o. Salário - 2a. parcela", false}};
    for (int i = 0; i < 5; ++i) {
        m_caixas[i] = new QCheckBox(QString::fromUtf16(caixas[i].legenda), grupo);
        m_caixas[i]->setChecked(caixas[i].marcada);
        lg->addWidget(m_caixas[i]);
    }
    layout->addWidget(grupo);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    m_imprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
    auto *fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    botoes->addWidget(m_imprimir);
    botoes->addWidget(fechar);
    layout->addLayout(botoes);
    connect(m_imprimir, &QPushButton::clicked, this, &TFrmResumoVerbasPorPeriodo::imprimir);
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
}

void TFrmResumoVerbasPorPeriodo::imprimir()
{
    const auto erro = [this](const QString &texto) {
        if (m_ctx.erro)
            m_ctx.erro(texto);
    };
    std::vector<int> tipos;
    for (int i = 0; i < 5; ++i)
        if (m_caixas[i]->isChecked())
            tipos.push_back(i);
    if (tipos.empty()) {
        erro(QStringLiteral("Selecione ao menos um tipo de folha."));
        return;
    }
    const QString inicial = m_inicial->text().trimmed(), final = m_final->text().trimmed();
    const auto meses = listas::MesesDoPeriodo(inicial, final);
    if (!meses) {
        erro(meses.error().message);
        return;
    }
    if (!m_ctx.sessao)
        return;
    const auto lancamentos = listas::LancamentosQuadroVerbas(*m_ctx.sessao, m_ctx.pastaDados, m_ctx.codigoEmpresa, tipos);
    if (!lancamentos) {
        erro(lancamentos.error().text());
        return;
    }
    const auto quadro = listas::MontarQuadroVerbas(*meses, *lancamentos);
    // O quadro impresso fica na tabela de trabalho até a impressão seguinte.
    if (platform::Status s = listas::GuardarQuadroVerbas(*m_ctx.sessao, m_ctx.pastaDados, m_ctx.codigoEmpresa,
                                                         m_ctx.razaoSocial, *meses, quadro);
        !s) {
        erro(s.error().text());
        return;
    }
    auto doc = listas::RelatorioQuadroVerbas(m_ctx.codigoEmpresa, m_ctx.razaoSocial, inicial, final, *meses, quadro,
                                             m_ctx.agora());
    if (m_ctx.mostrarRelatorio)
        m_ctx.mostrarRelatorio(std::move(doc), this);
}

} // namespace folha::janelas
