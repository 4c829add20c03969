// A janela do livro razão.
#include "fiscal/balancos/janelas/dialogorazao.h"

#include "common/regras/facilitadigitacao.h"
#include "platform/errors/abort.h"
#include "platform/ui/fieldcontrols.h"
#include "platform/ui/servicehooks.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace fiscal::balancos::janelas {

namespace {

QDate lerData(const QString &texto) { return QDate::fromString(texto, QStringLiteral("dd/MM/yyyy")); }

} // namespace

DialogoRazao::DialogoRazao(QWidget *dono, bool segundoModelo, ServicosRazao servicos)
    : QDialog(dono), m_segundo(segundoModelo), m_servicos(std::move(servicos))
{
    platform::ui::declareHooks(this, {{"lerConfiguracao", bool(m_servicos.lerConfiguracao)},
                                      {"gravarConfiguracao", bool(m_servicos.gravarConfiguracao)},
                                      {"pesquisarConta", bool(m_servicos.pesquisarConta)},
                                      {"pesquisarCentroCusto", bool(m_servicos.pesquisarCentroCusto)},
                                      {"imprimir", bool(m_servicos.imprimir)},
                                      {"informar", bool(m_servicos.informar)}});
    setWindowTitle(m_segundo ? QStringLiteral("Impressão do Razão (2o. modelo)")
                             : QStringLiteral("Livro Razão / Livro Caixa"));
    auto *coluna = new QVBoxLayout(this);
    coluna->addWidget(new QLabel(m_servicos.codigoEmpresa + QStringLiteral(" - ") + m_servicos.razaoSocial, this));
    auto *form = new QFormLayout;
    coluna->addLayout(form);
    m_folha = new QSpinBox(this);
    m_folha->setRange(2, 30000);
    m_folha->setValue(2);
    form->addRow(QStringLiteral("Folha Inicial"), m_folha);
    const QString ano = QString::number(m_servicos.exercicio);
    const auto ler = [this](const QString &chave, const QString &padrao) {
        return m_servicos.lerConfiguracao ? m_servicos.lerConfiguracao(chave, padrao) : padrao;
    };
    m_dataInicial = new QLineEdit(ler(QStringLiteral("DataInicial"), QStringLiteral("01/01/") + ano), this);
    m_dataFinal = new QLineEdit(ler(QStringLiteral("DataFinal"), QStringLiteral("31/01/") + ano), this);
    m_contaInicial = new QLineEdit(QStringLiteral("0"), this);
    m_contaFinal = new QLineEdit(QStringLiteral("899.999-9"), this);
    m_centro = new QLineEdit(this);
    m_centro->setMaxLength(4);
    for (QLineEdit *e : {m_dataInicial, m_dataFinal}) {
        e->setPlaceholderText(QStringLiteral("DD/MM/AAAA"));
        platform::ui::installDateTyping(e, comum::BarraDaDataNoCampo);
    }
    form->addRow(QStringLiteral("Data Inicial"), m_dataInicial);
    form->addRow(QStringLiteral("Data Final"), m_dataFinal);
    form->addRow(QStringLiteral("Conta Inicial"), m_contaInicial);
    form->addRow(QStringLiteral("Conta Final"), m_contaFinal);
    form->addRow(QStringLiteral("Centro de Custo (F2)"), m_centro);
    for (QLineEdit *e : {m_contaInicial, m_contaFinal, m_centro})
        e->installEventFilter(this);
    if (m_segundo) {
        m_planilha = new QCheckBox(QStringLiteral("Exportar para Excel"), this);
        m_planilha->setToolTip(QStringLiteral("Exporta os dados do Livro Razão 2º modelo para o Microsoft Excel"));
        coluna->addWidget(m_planilha);
    } else {
        m_caixa = new QCheckBox(QStringLiteral("Imprimir em formato de Livro &Caixa"), this);
        m_historicos = new QCheckBox(QStringLiteral("Imprimir os &históricos dos lançamentos"), this);
        coluna->addWidget(m_caixa);
        coluna->addWidget(m_historicos);
        connect(m_caixa, &QCheckBox::toggled, this, [this](bool marcado) {
            const auto [inicial, final] = FaixaContasCaixa(marcado, m_contaInicial->text(), m_contaFinal->text());
            m_contaInicial->setText(inicial);
            m_contaFinal->setText(final);
        });
    }
    auto *botoes = new QDialogButtonBox(this);
    QPushButton *imprimir = botoes->addButton(QStringLiteral("&Imprimir"), QDialogButtonBox::ActionRole);
    imprimir->setToolTip(QStringLiteral("Imprime o razão"));
    imprimir->setDefault(true);
    QPushButton *fechar = botoes->addButton(QStringLiteral("&Fechar"), QDialogButtonBox::RejectRole);
    fechar->setToolTip(QStringLiteral("Fecha esta janela"));
    coluna->addWidget(botoes);
    connect(imprimir, &QPushButton::clicked, this, &DialogoRazao::imprimir);
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
}

PedidoRazao DialogoRazao::pedido() const
{
    PedidoRazao p;
    p.dataInicial = lerData(m_dataInicial->text());
    p.dataFinal = lerData(m_dataFinal->text());
    p.contaInicial = m_contaInicial->text().trimmed().isEmpty() ? QStringLiteral("0") : m_contaInicial->text().trimmed();
    p.contaFinal = m_contaFinal->text().trimmed().isEmpty() ? QStringLiteral("899.999-9") : m_contaFinal->text().trimmed();
    p.centroCusto = m_centro->text().trimmed();
    p.folhaInicial = m_folha->value();
    p.formatoCaixa = m_caixa && m_caixa->isChecked();
    p.imprimirHistoricos = m_historicos && m_historicos->isChecked();
    return p;
}

void DialogoRazao::imprimir()
{
    const auto informar = [this](const QString &t) {
        if (m_servicos.informar)
            m_servicos.informar(t);
    };
    // As duas janelas conferem as datas: uma data que não é data não chega à apuração.
    QString erro = ConferirDatasRazao(m_dataInicial->text(), m_dataFinal->text(), m_servicos.exercicio);
    const PedidoRazao p = pedido();
    if (erro.isEmpty() && (!p.dataInicial.isValid() || !p.dataFinal.isValid()))
        erro = QStringLiteral("Erro no intervalo de datas.");
    if (!erro.isEmpty()) {
        informar(erro);
        return;
    }
    m_contaInicial->setText(p.contaInicial);
    m_contaFinal->setText(p.contaFinal);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    platform::Status s = m_servicos.imprimir ? m_servicos.imprimir(p, m_planilha && m_planilha->isChecked())
                                             : platform::Status();
    QApplication::restoreOverrideCursor();
    if (!s && s.error().code != platform::kSilentAbortCode)
        informar(s.error().text());
    if (!m_segundo)
        accept();
}

void DialogoRazao::done(int resultado)
{
    if (m_servicos.gravarConfiguracao) {
        m_servicos.gravarConfiguracao(QStringLiteral("DataInicial"), m_dataInicial->text());
        m_servicos.gravarConfiguracao(QStringLiteral("DataFinal"), m_dataFinal->text());
    }
    QDialog::done(resultado);
}

bool DialogoRazao::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(evento)->key() == Qt::Key_F2) {
        auto *campo = qobject_cast<QLineEdit *>(objeto);
        const auto &pesquisa = campo == m_centro ? m_servicos.pesquisarCentroCusto : m_servicos.pesquisarConta;
        if (campo && pesquisa)
            if (const auto valor = pesquisa(this))
                campo->setText(*valor);
        return true;
    }
    return QDialog::eventFilter(objeto, evento);
}

} // namespace fiscal::balancos::janelas
