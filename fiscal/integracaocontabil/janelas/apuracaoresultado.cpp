// "Resultado do Exercício".
#include "fiscal/integracaocontabil/janelas/apuracaoresultado.h"

#include "common/regras/facilitadigitacao.h"
#include "fiscal/contabil/janelas/pesquisascontabeis.h"
#include "platform/errors/abort.h"
#include "platform/text/brdate.h"
#include "platform/ui/fieldcontrols.h"
#include "platform/ui/exitchecks.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/servicehooks.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace fiscal::integracaocontabil::janelas {

TApuracaoResultadoExercicio::TApuracaoResultadoExercicio(QWidget *parent, const QString &data,
                                                         ServicosApuracaoResultado servicos)
    : QDialog(parent), m_servicos(std::move(servicos))
{
    platform::ui::declareHooks(this, {{"encerrar", bool(m_servicos.encerrar)},
                                      {"pesquisarConta", bool(m_servicos.pesquisarConta)},
                                      {"pesquisarHistorico", bool(m_servicos.pesquisarHistorico)}});
    setWindowTitle(QStringLiteral("Resultado do Exercício"));
    const PedidoEncerramento padrao;
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    m_data = new QLineEdit(data, this);
    platform::ui::installDateTyping(m_data, comum::BarraDaDataNoCampo);
    m_conta = new QLineEdit(padrao.contaResultado, this);
    m_conta->setMaxLength(9);
    m_codHist = new QLineEdit(padrao.codHist, this);
    m_codHist->setMaxLength(4);
    form->addRow(QStringLiteral("Data"), m_data);
    form->addRow(QStringLiteral("Conta de Resultado"), m_conta);
    form->addRow(QStringLiteral("Cód. Hist."), m_codHist);
    layout->addLayout(form);
    m_lalur = new QCheckBox(QStringLiteral("&Lançar a Parte A do Lalur automaticamente"), this);
    m_lalur->setChecked(padrao.lalur);
    layout->addWidget(m_lalur);
    m_progresso = new QProgressBar(this);
    m_progresso->setRange(0, 100);
    m_progresso->setValue(0);
    layout->addWidget(m_progresso);
    auto *botoes = new QHBoxLayout;
    m_contabilizar = new QPushButton(QStringLiteral("&Contabilizar"), this);
    m_fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    botoes->addStretch();
    botoes->addWidget(m_contabilizar);
    botoes->addWidget(m_fechar);
    layout->addLayout(botoes);
    connect(m_contabilizar, &QPushButton::clicked, this, &TApuracaoResultadoExercicio::ButtonContabilizarClick);
    connect(m_fechar, &QPushButton::clicked, this, &QDialog::accept);
    // Digitar na data ou na conta faz de "&Contabilizar" o botão padrão.
    for (QLineEdit *e : {m_data, m_conta})
        connect(e, &QLineEdit::textEdited, this, [this] { m_contabilizar->setDefault(true); });
    auto *pesquisa = new QAction(QStringLiteral("&Pesquisar no Plano de Contas"), this);
    pesquisa->setShortcut(Qt::Key_F2);
    addAction(pesquisa);
    setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(pesquisa, &QAction::triggered, this, &TApuracaoResultadoExercicio::pesquisar);
    fiscal::janelas::AdicionarCalculadoraF9(this);
    m_contabilizar->setDefault(true);
    // Sair da data com um texto que não é data: recusa e o foco fica, salvo indo
    // para "&Fechar".
    auto *verificacoes = new platform::ui::ExitChecks(this);
    verificacoes->addSkipTarget(m_fechar);
    verificacoes->attach(m_data, [this](platform::ui::FieldExit &) -> platform::Status {
        if (platform::text::BrDate::parseDate(m_data->text().trimmed()).isValid())
            return {};
        platform::ui::showError(this, QStringLiteral("Data inválida."));
        return platform::ui::silentAbort();
    });
}

void TApuracaoResultadoExercicio::pesquisar()
{
    const bool historico = m_codHist->hasFocus();
    const auto &pesquisa = historico ? m_servicos.pesquisarHistorico : m_servicos.pesquisarConta;
    if (!pesquisa || !(historico || m_conta->hasFocus()))
        return;
    if (const auto escolhido = pesquisa(this))
        (historico ? m_codHist : m_conta)->setText(*escolhido);
}

void TApuracaoResultadoExercicio::ButtonContabilizarClick()
{
    if (!m_servicos.encerrar)
        return;
    PedidoEncerramento p;
    p.data = m_data->text().trimmed();
    p.contaResultado = m_conta->text().trimmed();
    p.codHist = m_codHist->text().trimmed();
    p.lalur = m_lalur->isChecked();
    m_progresso->setValue(30);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto r = m_servicos.encerrar(p);
    QApplication::restoreOverrideCursor();
    m_progresso->setValue(0);
    if (!r) {
        if (!platform::ui::isSilentAbort(r.error()))
            platform::ui::showError(this, r.error());
        return;
    }
    if (!r->ok()) {
        platform::ui::showError(this, r->mensagem);
        (r->campo == CampoEncerramento::Data ? m_data : m_conta)->setFocus();
        return;
    }
    platform::ui::showInformation(this, QStringLiteral("Contabilização realizada com sucesso."));
    m_fechar->setDefault(true);
    m_fechar->setFocus();
}

} // namespace fiscal::integracaocontabil::janelas
