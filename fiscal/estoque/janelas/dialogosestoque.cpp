#include "fiscal/estoque/janelas/dialogosestoque.h"

#include "common/regras/facilitadigitacao.h"
#include "fiscal/cadastros/janelas/grupoempresa.h"
#include "fiscal/estoque/custo.h"
#include "platform/errors/abort.h"
#include "platform/ui/fieldcontrols.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/servicehooks.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace fiscal::estoque::janelas {

namespace {

// O grupo com a empresa do diálogo e a sua pesquisa (Alt+D, F2 no código, um clique
// num rótulo).
GrupoEmpresa *grupoEmpresa(QWidget *dono, const QString &titulo, EmpresaDialogo empresa)
{
    auto *g = new GrupoEmpresa(titulo, dono);
    g->mostrar(empresa.codigo, empresa.razaoSocial);
    g->definirPesquisa(std::move(empresa.escolher));
    return g;
}

QLineEdit *editDeData(QWidget *dono, const QString &texto = {})
{
    auto *e = new QLineEdit(texto, dono);
    e->setMaxLength(10);
    e->setMaximumWidth(100);
    platform::ui::installDateTyping(e, comum::BarraDaDataNoCampo);
    return e;
}

QHBoxLayout *botoes(QWidget *dono, QPushButton *principal, QPushButton *fechar)
{
    auto *l = new QHBoxLayout;
    l->addStretch(1);
    l->addWidget(principal);
    l->addWidget(fechar);
    QObject::connect(fechar, &QPushButton::clicked, dono, [dono] { static_cast<QDialog *>(dono)->reject(); });
    return l;
}

void mostrarFalha(QWidget *dono, const platform::Status &s)
{
    if (!s && !platform::ui::isSilentAbort(s.error()))
        platform::ui::showError(dono, s.error());
}

} // namespace

std::optional<QDate> DataDoTexto(const QString &texto)
{
    const QDate d = QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid())
        return std::nullopt;
    return d;
}

// --- TApuraDadosRCPE ------------------------------------------------------------

TApuraDadosRCPE::TApuraDadosRCPE(QWidget *parent, EmpresaDialogo empresa, const QString &exercicio, Imprimir imprimir)
    : QDialog(parent), m_exercicio(exercicio), m_imprimir(std::move(imprimir))
{
    platform::ui::declareHooks(this, {{"escolher", bool(empresa.escolher)}, {"imprimir", bool(m_imprimir)}});
    setWindowTitle(QStringLiteral("Impressão do RCPE: Reg. Contr. da Prod. e Estoque"));
    auto *l = new QVBoxLayout(this);
    m_empresa = grupoEmpresa(this, QStringLiteral(" Seleção de empresa "), std::move(empresa));
    l->addWidget(m_empresa);
    auto *form = new QFormLayout;
    m_mes = new QSpinBox(this);
    m_mes->setRange(1, 12);
    m_mes->setValue(1);
    m_vezav = new QSpinBox(this);
    m_vezav->setRange(2, 30000);
    m_vezav->setValue(2);
    form->addRow(QStringLiteral("Mês"), m_mes);
    form->addRow(QStringLiteral("Folha Inicial"), m_vezav);
    l->addLayout(form);
    m_ok = new QPushButton(QStringLiteral("&OK"), this);
    m_ok->setToolTip(QStringLiteral("Imprime o RCPE"));
    auto *cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    cancelar->setToolTip(QStringLiteral("Cancela e sai"));
    l->addLayout(botoes(this, m_ok, cancelar));
    connect(m_ok, &QPushButton::clicked, this, &TApuraDadosRCPE::OkClick);
    connect(m_mes, &QSpinBox::valueChanged, this, [this] { recalcularDatas(); });
    recalcularDatas();
}

QString TApuraDadosRCPE::codigoEmpresa() const { return m_empresa->codigo()->text(); }

void TApuraDadosRCPE::recalcularDatas()
{
    const int ano = m_exercicio.toInt();
    const QDate inicio(ano, m_mes->value(), 1);
    if (!inicio.isValid())
        return;
    m_inicio = inicio;
    m_fim = inicio.addMonths(1).addDays(-1);
}

void TApuraDadosRCPE::OkClick()
{
    recalcularDatas();
    if (m_imprimir)
        mostrarFalha(this, m_imprimir(this, m_empresa->codigo()->text(), m_mes->value(), m_vezav->value()));
}

// --- TFrmApuraCMV ---------------------------------------------------------------

TFrmApuraCMV::TFrmApuraCMV(QWidget *parent, EmpresaDialogo empresa, const QString &dataInicial,
                           const QString &dataFinal, Apurar apurar)
    : QDialog(parent), m_apurar(std::move(apurar))
{
    platform::ui::declareHooks(this, {{"escolher", bool(empresa.escolher)}, {"apurar", bool(m_apurar)}});
    setWindowTitle(QStringLiteral("Apuração do CMV através do RCPE"));
    auto *l = new QVBoxLayout(this);
    m_empresa = grupoEmpresa(this, QStringLiteral(" Seleção de empresa p/ impressão "), std::move(empresa));
    l->addWidget(m_empresa);
    auto *form = new QFormLayout;
    m_inicio = editDeData(this, dataInicial);
    m_fim = editDeData(this, dataFinal);
    form->addRow(QStringLiteral("Data Inicial"), m_inicio);
    form->addRow(QStringLiteral("Data Final"), m_fim);
    l->addLayout(form);
    m_barra = new QProgressBar(this);
    m_rotulo = new QLabel(this);
    l->addWidget(m_barra);
    l->addWidget(m_rotulo);
    auto *apurarBotao = new QPushButton(QStringLiteral("&Apurar"), this);
    auto *fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    l->addLayout(botoes(this, apurarBotao, fechar));
    connect(apurarBotao, &QPushButton::clicked, this, &TFrmApuraCMV::ApurarClick);
}

void TFrmApuraCMV::ApurarClick()
{
    if (!m_apurar)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto andamento = [this](int etapa, int linha, int total) {
        m_barra->setMaximum(total);
        m_barra->setValue(linha);
        m_rotulo->setText(QString::number(etapa) + QStringLiteral(". Reg. ") + QString::number(linha) + u'/'
                          + QString::number(total));
    };
    auto r = m_apurar(m_empresa->codigo()->text(), m_inicio->text(), m_fim->text(), andamento);
    QApplication::restoreOverrideCursor();
    if (!r) {
        mostrarFalha(this, r.error());
        return;
    }
    platform::ui::showInformation(this, MensagemCMV(*r));
}

// --- TFrmFichaEstoque -----------------------------------------------------------

TFrmFichaEstoque::TFrmFichaEstoque(QWidget *parent, EmpresaDialogo empresa, Imprimir imprimir)
    : QDialog(parent), m_imprimir(std::move(imprimir))
{
    platform::ui::declareHooks(this, {{"escolher", bool(empresa.escolher)}, {"imprimir", bool(m_imprimir)}});
    setWindowTitle(QStringLiteral("Impressão da Ficha de Controle de Estoque"));
    auto *l = new QVBoxLayout(this);
    m_empresa = grupoEmpresa(this, QStringLiteral(" Seleção de empresa p/ impressão "), std::move(empresa));
    l->addWidget(m_empresa);
    auto *form = new QFormLayout;
    m_inicio = editDeData(this);
    m_fim = editDeData(this);
    form->addRow(QStringLiteral("Data Inicial"), m_inicio);
    form->addRow(QStringLiteral("Data Final"), m_fim);
    l->addLayout(form);
    m_barra = new QProgressBar(this);
    l->addWidget(m_barra);
    l->addWidget(new QLabel(QStringLiteral("Esta ficha é extraída do Registro de Controle da Produção e do Estoque (RCPE)"),
                            this));
    auto *imprimirBotao = new QPushButton(QStringLiteral("&Imprimir"), this);
    auto *fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    l->addLayout(botoes(this, imprimirBotao, fechar));
    connect(imprimirBotao, &QPushButton::clicked, this, &TFrmFichaEstoque::ImprimirClick);
}

void TFrmFichaEstoque::ImprimirClick()
{
    const auto fim = DataDoTexto(m_fim->text());
    const auto inicio = DataDoTexto(m_inicio->text());
    if (!fim || !inicio) {
        platform::ui::showError(this, QStringLiteral("'") + (fim ? m_inicio->text() : m_fim->text())
                                          + QStringLiteral("' não é uma data válida."));
        (fim ? m_inicio : m_fim)->setFocus();
        return;
    }
    if (m_imprimir)
        mostrarFalha(this, m_imprimir(this, m_empresa->codigo()->text(), *inicio, *fim,
                                      [this](int, int linha, int total) {
                                          m_barra->setMaximum(total);
                                          m_barra->setValue(linha);
                                      }));
}

// --- TApuraDadosInventario ------------------------------------------------------

TApuraDadosInventario::TApuraDadosInventario(QWidget *parent, EmpresaDialogo empresa, const QString &exercicio,
                                             Imprimir imprimir)
    : QDialog(parent), m_imprimir(std::move(imprimir))
{
    platform::ui::declareHooks(this, {{"escolher", bool(empresa.escolher)}, {"imprimir", bool(m_imprimir)}});
    setWindowTitle(QStringLiteral("Impressão do Livro Reg. de Inventário"));
    auto *l = new QVBoxLayout(this);
    m_empresa = grupoEmpresa(this, QStringLiteral(" Seleção de empresa "), std::move(empresa));
    l->addWidget(m_empresa);
    auto *form = new QFormLayout;
    m_vezav = new QSpinBox(this);
    m_vezav->setRange(2, 30000);
    m_vezav->setValue(2);
    m_data = new QDateEdit(QDate(exercicio.toInt(), 12, 31), this);
    m_data->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    form->addRow(QStringLiteral("Folha Inicial"), m_vezav);
    form->addRow(QStringLiteral("Estoque existentes em:"), m_data);
    l->addLayout(form);
    auto *ordem = new QGroupBox(QStringLiteral(" Imprimir por ordem de "), this);
    auto *lo = new QVBoxLayout(ordem);
    m_classificacao = new QRadioButton(QStringLiteral("Classificação fiscal"), ordem);
    m_descricao = new QRadioButton(QStringLiteral("Descrição produto"), ordem);
    m_descricao->setChecked(true);
    lo->addWidget(m_classificacao);
    lo->addWidget(m_descricao);
    l->addWidget(ordem);
    auto *ok = new QPushButton(QStringLiteral("&OK"), this);
    auto *cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    l->addLayout(botoes(this, ok, cancelar));
    connect(ok, &QPushButton::clicked, this, &TApuraDadosInventario::OkClick);
}

void TApuraDadosInventario::OkClick()
{
    if (m_imprimir)
        mostrarFalha(this, m_imprimir(this, m_empresa->codigo()->text(), m_data->date(), m_classificacao->isChecked(),
                                      m_vezav->value()));
    accept();
}

// --- TFrmItgrInventarioRCPE -----------------------------------------------------

TFrmItgrInventarioRCPE::TFrmItgrInventarioRCPE(QWidget *parent, EmpresaDialogo empresa, Integrar integrar)
    : QDialog(parent), m_integrar(std::move(integrar))
{
    platform::ui::declareHooks(this, {{"escolher", bool(empresa.escolher)}, {"integrar", bool(m_integrar)}});
    setWindowTitle(QStringLiteral("Integração RCPE com Livro Reg. Inventário"));
    auto *l = new QVBoxLayout(this);
    auto *aviso = new QLabel(QStringLiteral("Atenção: Esta opção irá integrar o Livro de Reg. Controle da Produção e "
                                            "Estoque (RCPE) com o Livro Reg. Inventário. Primeiramente, é necessário "
                                            "que o CMV tenha sido apurado até este período, na última vez."),
                             this);
    aviso->setWordWrap(true);
    l->addWidget(aviso);
    m_empresa = grupoEmpresa(this, QStringLiteral(" Seleção de empresa p/ impressão "), std::move(empresa));
    l->addWidget(m_empresa);
    auto *form = new QFormLayout;
    m_data = editDeData(this);
    form->addRow(QStringLiteral("Data Final para inventário"), m_data);
    l->addLayout(form);
    m_negativo = new QCheckBox(QStringLiteral("Importar estoque negativo"), this);
    l->addWidget(m_negativo);
    m_barra = new QProgressBar(this);
    l->addWidget(m_barra);
    auto *integrarBotao = new QPushButton(QStringLiteral("&Integrar"), this);
    auto *fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    l->addLayout(botoes(this, integrarBotao, fechar));
    connect(integrarBotao, &QPushButton::clicked, this, &TFrmItgrInventarioRCPE::IntegrarClick);
}

void TFrmItgrInventarioRCPE::IntegrarClick()
{
    const auto data = DataDoTexto(m_data->text());
    if (!data) {
        platform::ui::showError(this, QStringLiteral("'") + m_data->text() + QStringLiteral("' não é uma data válida."));
        m_data->setFocus();
        return;
    }
    if (!m_integrar)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const platform::Status s = m_integrar(this, m_empresa->codigo()->text(), *data, m_negativo->isChecked(),
                                          [this](int linha, int total) {
                                              m_barra->setMaximum(total);
                                              m_barra->setValue(linha);
                                          });
    QApplication::restoreOverrideCursor();
    if (!s) {
        mostrarFalha(this, s);
        return;
    }
    platform::ui::showInformation(this, QStringLiteral("Integração realizada com sucesso."));
}

} // namespace fiscal::estoque::janelas
