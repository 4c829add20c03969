// O diálogo dos livros impressos.
#include "fiscal/livros/janelas/dialogolivro.h"

#include "fiscal/cadastros/janelas/grupoempresa.h"
#include "platform/ui/servicehooks.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace fiscal::livros::janelas {

DialogoLivro::DialogoLivro(QWidget *dono, const OpcoesDialogoLivro &o) : QDialog(dono)
{
    platform::ui::declareHooks(this, {{"pesquisarEmpresa", bool(o.pesquisarEmpresa)}});
    setWindowTitle(o.titulo);
    auto *layout = new QVBoxLayout(this);

    m_empresa = new fiscal::janelas::GrupoEmpresa(
        o.formaIpi ? QStringLiteral(" Seleção de empresa p/ apuração do IPI ") : QStringLiteral(" Seleção de empresa "),
        this);
    m_empresa->mostrar(o.codigoEmpresa, o.razaoSocial);
    m_empresa->razaoSocial()->setMinimumWidth(300);
    m_empresa->definirPesquisa(o.pesquisarEmpresa);
    layout->addWidget(m_empresa);

    auto *parametros = new QGroupBox(QStringLiteral(" Parâmetros "), this);
    auto *form = new QFormLayout(parametros);
    m_mes = new QSpinBox(parametros);
    m_mes->setRange(1, 12);
    m_mes->setValue(1);
    m_vezav = new QSpinBox(parametros);
    m_vezav->setRange(o.vezavMinimo, 30000);
    m_vezav->setValue(2);
    form->addRow(QStringLiteral("Mês"), m_mes);
    form->addRow(QStringLiteral("Folha Inicial"), m_vezav);
    layout->addWidget(parametros);

    if (o.formaIpi) {
        auto *forma = new QGroupBox(QStringLiteral(" Forma "), this);
        auto *lf = new QVBoxLayout(forma);
        m_forma = new QButtonGroup(this);
        const std::pair<const char16_t *, FormaIPI> formas[] = {{u"Mensal", FormaIPI::Mensal},
                                                                 {u"1º Decêndio", FormaIPI::Decendio1},
                                                                 {u"2º Decêndio", FormaIPI::Decendio2},
                                                                 {u"3º Decêndio", FormaIPI::Decendio3}};
        for (const auto &[texto, valor] : formas) {
            auto *b = new QRadioButton(QString::fromUtf16(texto), forma);
            m_forma->addButton(b, static_cast<int>(valor));
            lf->addWidget(b);
        }
        m_forma->button(static_cast<int>(FormaIPI::Mensal))->setChecked(true);
        layout->addWidget(forma);
    }

    auto *botoes = new QDialogButtonBox(this);
    QPushButton *ok = botoes->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
    ok->setToolTip(o.dicaOk);
    ok->setDefault(true);
    QPushButton *cancelar = botoes->addButton(QStringLiteral("&Cancelar"), QDialogButtonBox::RejectRole);
    cancelar->setToolTip(QStringLiteral("Cancela e sai"));
    connect(botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(botoes);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

int DialogoLivro::mes() const { return m_mes->value(); }
int DialogoLivro::vezavInicial() const { return m_vezav->value(); }

FormaIPI DialogoLivro::forma() const
{
    return m_forma ? static_cast<FormaIPI>(m_forma->checkedId()) : FormaIPI::Mensal;
}

} // namespace fiscal::livros::janelas
