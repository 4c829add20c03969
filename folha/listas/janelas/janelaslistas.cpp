// As janelas das listas de empregados.
#include "folha/listas/janelas/janelaslistas.h"
#include "platform/ui/servicehooks.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace folha::janelas {

namespace {

/// O grupo " Identificação " com o código, a razão social e o botão da pesquisa.
QGroupBox *grupoIdentificacao(QWidget *dono, const EmpresaJanela &empresa, QLabel *&codigo, QLabel *&razao,
                              std::function<void()> depois)
{
    auto *g = new QGroupBox(QStringLiteral(" Identificação "), dono);
    auto *l = new QHBoxLayout(g);
    l->addWidget(new QLabel(QStringLiteral("Código"), g));
    codigo = new QLabel(g);
    codigo->setMinimumWidth(40);
    l->addWidget(codigo);
    l->addWidget(new QLabel(QStringLiteral("Razão Social"), g));
    razao = new QLabel(g);
    razao->setMinimumWidth(260);
    l->addWidget(razao, 1);
    auto *pesquisa = new QToolButton(g);
    pesquisa->setText(QStringLiteral("..."));
    pesquisa->setToolTip(QStringLiteral("Razão Social"));
    pesquisa->setEnabled(static_cast<bool>(empresa.pesquisar));
    l->addWidget(pesquisa);
    QObject::connect(pesquisa, &QToolButton::clicked, dono, [dono, empresa, depois] {
        empresa.pesquisar(dono);
        depois();
    });
    return g;
}

void mostrar(const EmpresaJanela &empresa, QLabel *codigo, QLabel *razao)
{
    if (!empresa.atual)
        return;
    const auto [c, r] = empresa.atual();
    codigo->setText(c);
    razao->setText(r);
}

} // namespace

TRelaAniv::TRelaAniv(const QString &titulo, bool todasEmpresasVisivel, const QDate &referencia,
                     EmpresaJanela empresa, QWidget *parent)
    : QDialog(parent), m_empresa(std::move(empresa))
{
    platform::ui::declareHooks(this, {{"atual", bool(m_empresa.atual)},
                                      {"pesquisar", bool(m_empresa.pesquisar)}});
    setWindowTitle(QStringLiteral("Vorn"));
    auto *layout = new QVBoxLayout(this);
    auto *painel = new QLabel(titulo, this);
    QFont f = painel->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.4);
    painel->setFont(f);
    painel->setAlignment(Qt::AlignCenter);
    painel->setFrameShape(QFrame::Panel);
    layout->addWidget(painel);
    layout->addWidget(grupoIdentificacao(this, m_empresa, m_codigo, m_razao, [this] { mostrarEmpresa(); }));
    auto *gData = new QGroupBox(QStringLiteral(" Data p/ referência "), this);
    DateTimePicker1 = new QDateEdit(referencia, gData);
    DateTimePicker1->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    DateTimePicker1->setCalendarPopup(true);
    (new QVBoxLayout(gData))->addWidget(DateTimePicker1);
    layout->addWidget(gData);
    CkBxImprimirTodasEmpresas = new QCheckBox(QStringLiteral("Imprimir de todas empresas de uma só vez"), this);
    CkBxImprimirTodasEmpresas->setVisible(todasEmpresasVisivel);
    layout->addWidget(CkBxImprimirTodasEmpresas);
    auto *botoes = new QDialogButtonBox(this);
    BotaoOK = botoes->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
    botoes->addButton(QStringLiteral("&Cancelar"), QDialogButtonBox::RejectRole);
    connect(botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(botoes);
    mostrarEmpresa();
    DateTimePicker1->setFocus();
}

void TRelaAniv::mostrarEmpresa() { mostrar(m_empresa, m_codigo, m_razao); }

TFrmRelFunc::TFrmRelFunc(ContextoRelFunc contexto, QWidget *parent) : QDialog(parent), m_c(std::move(contexto))
{
    platform::ui::declareHooks(this, {{"competencia", bool(m_c.competencia)},
                                      {"imprimir", bool(m_c.imprimir)}});
    setWindowTitle(QStringLiteral("Cadastro de Funcionários"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(grupoIdentificacao(this, m_c.empresa, m_codigo, m_razao, [this] { mostrarEmpresa(); }));
    CkBxCC = new QCheckBox(QStringLiteral("Imprimir funcionários inativos - cód. 02"), this);
    CkBxCC->setChecked(true);
    CkBxCC->setToolTip(QStringLiteral("Imprime apenas funcionários inativos"));
    layout->addWidget(CkBxCC);
    auto *gOrdem = new QGroupBox(QStringLiteral(" Ordem de impressão "), this);
    auto *lo = new QHBoxLayout(gOrdem);
    OrdemCodigo = new QRadioButton(QStringLiteral("Código"), gOrdem);
    OrdemNome = new QRadioButton(QStringLiteral("Nome"), gOrdem);
    OrdemAdmissao = new QRadioButton(QStringLiteral("Data Admissão"), gOrdem);
    OrdemCodigo->setChecked(true);
    for (QRadioButton *b : {OrdemCodigo, OrdemNome, OrdemAdmissao})
        lo->addWidget(b);
    layout->addWidget(gOrdem);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    BitBtn1 = new QPushButton(QStringLiteral("&Imprimir"), this);
    auto *fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    botoes->addWidget(BitBtn1);
    botoes->addWidget(fechar);
    layout->addLayout(botoes);
    connect(BitBtn1, &QPushButton::clicked, this, &TFrmRelFunc::BitBtn1Click);
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
    mostrarEmpresa();
}

void TFrmRelFunc::mostrarEmpresa() { mostrar(m_c.empresa, m_codigo, m_razao); }

void TFrmRelFunc::BitBtn1Click()
{
    if (!m_c.competencia || !m_c.imprimir)
        return;
    const auto competencia = m_c.competencia(this);
    if (!competencia)
        return;
    const listas::OrdemCadastro ordem = OrdemNome->isChecked()       ? listas::OrdemCadastro::Nome
                                        : OrdemAdmissao->isChecked() ? listas::OrdemCadastro::Admissao
                                                                     : listas::OrdemCadastro::Codigo;
    m_c.imprimir(this, *competencia, CkBxCC->isChecked(), ordem);
}

} // namespace folha::janelas
