// O diálogo dos termos de abertura e de encerramento.
#include "fiscal/relatorios/janelas/imprimelivros.h"
#include "platform/ui/servicehooks.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace fiscal::relatorios::janelas {

TImprimeLivros::TImprimeLivros(QWidget *dono, const QString &codigo, const QString &razaoSocial, ServicosTermos servicos,
                               int exercicio)
    : QDialog(dono), m_servicos(std::move(servicos))
{
    platform::ui::declareHooks(this, {{"escolherEmpresa", bool(m_servicos.escolherEmpresa)},
                                      {"imprimir", bool(m_servicos.imprimir)}});
    setWindowTitle(QStringLiteral("Impressão de Termo de Abertura/Encerramento"));
    auto *layout = new QVBoxLayout(this);

    auto *empresa = new QGroupBox(QStringLiteral(" Seleção de empresa p/ impressão "), this);
    auto *le = new QGridLayout(empresa);
    // Os rótulos sobre o código e a razão social também abrem a pesquisa, num clique.
    m_rotuloCodigo = new QLabel(QStringLiteral("Código"), empresa);
    m_rotuloRazao = new QLabel(QStringLiteral("Razão Social"), empresa);
    for (QLabel *r : {m_rotuloCodigo, m_rotuloRazao}) {
        r->setCursor(Qt::PointingHandCursor);
        r->installEventFilter(this);
    }
    m_codigo = new QLineEdit(codigo, empresa);
    m_codigo->setReadOnly(true);
    m_codigo->setMaximumWidth(60);
    m_codigo->setToolTip(QStringLiteral("Use o botão ao lado para selecionar empresas"));
    m_razao = new QLineEdit(razaoSocial, empresa);
    m_razao->setReadOnly(true);
    m_razao->setMinimumWidth(300);
    m_razao->setToolTip(m_codigo->toolTip());
    m_botaoEmpresa = new QPushButton(QStringLiteral("..."), empresa);
    m_botaoEmpresa->setShortcut(QKeySequence(Qt::ALT | Qt::Key_D));
    m_botaoEmpresa->setToolTip(QStringLiteral("Pesquisa empresa"));
    le->addWidget(m_rotuloCodigo, 0, 0);
    le->addWidget(m_rotuloRazao, 0, 1);
    le->addWidget(m_codigo, 1, 0);
    le->addWidget(m_razao, 1, 1);
    le->addWidget(m_botaoEmpresa, 1, 2);
    layout->addWidget(empresa);

    auto *form = new QFormLayout;
    // O período começa no ano do exercício inteiro.
    const int ano = exercicio > 0 ? exercicio : QDate::currentDate().year();
    m_inicio = new QDateEdit(QDate(ano, 1, 1), this);
    m_fim = new QDateEdit(QDate(ano, 12, 31), this);
    for (QDateEdit *d : {m_inicio, m_fim}) {
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->setCalendarPopup(true);
    }
    m_tipo = new QComboBox(this);
    for (const LivroTermo &l : LivrosTermo())
        m_tipo->addItem(l.item);
    m_modelo = new QLineEdit(LivrosTermo().front().modelo, this);
    m_ordem = new QLineEdit(QStringLiteral("1"), this);
    m_vezav = new QLineEdit(QStringLiteral("003"), this);
    m_registro = new QLineEdit(QStringLiteral("Junta Comercial do Estado de São Paulo"), this);
    form->addRow(QStringLiteral("Data Inicial"), m_inicio);
    form->addRow(QStringLiteral("Data Final"), m_fim);
    form->addRow(QStringLiteral("Tipo"), m_tipo);
    form->addRow(QStringLiteral("Modelo"), m_modelo);
    form->addRow(QStringLiteral("Nº Ordem"), m_ordem);
    form->addRow(QStringLiteral("Folha Final"), m_vezav);
    form->addRow(QStringLiteral("Registrado em"), m_registro);
    layout->addLayout(form);

    auto *termo = new QGroupBox(QStringLiteral(" Imprimir termo de "), this);
    auto *lt = new QHBoxLayout(termo);
    m_abertura = new QRadioButton(QStringLiteral("Abertura"), termo);
    m_encerramento = new QRadioButton(QStringLiteral("Encerramento"), termo);
    m_abertura->setChecked(true);
    lt->addWidget(m_abertura);
    lt->addWidget(m_encerramento);
    layout->addWidget(termo);

    auto *botoes = new QHBoxLayout;
    m_imprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
    m_imprimir->setToolTip(QStringLiteral("Inicia a impressão"));
    m_imprimir->setDefault(true);
    m_fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    m_fechar->setToolTip(QStringLiteral("Fecha a janela atual"));
    botoes->addStretch();
    botoes->addWidget(m_imprimir);
    botoes->addWidget(m_fechar);
    layout->addLayout(botoes);

    connect(m_tipo, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= 0 && size_t(i) < LivrosTermo().size())
            m_modelo->setText(LivrosTermo()[size_t(i)].modelo);
    });
    connect(m_botaoEmpresa, &QPushButton::clicked, this, &TImprimeLivros::escolherEmpresa);
    connect(m_imprimir, &QPushButton::clicked, this, [this] {
        if (m_servicos.imprimir)
            m_servicos.imprimir(m_codigo->text(), pedido());
    });
    connect(m_fechar, &QPushButton::clicked, this, &QDialog::reject);
}

PedidoTermo TImprimeLivros::pedido() const
{
    PedidoTermo p;
    p.dataInicial = m_inicio->date();
    p.dataFinal = m_fim->date();
    p.livro = std::max(0, m_tipo->currentIndex());
    p.modelo = m_modelo->text();
    p.numeroOrdem = m_ordem->text();
    p.vezavFinal = m_vezav->text();
    p.registradoEm = m_registro->text();
    p.abertura = m_abertura->isChecked();
    return p;
}

QString TImprimeLivros::codigoEmpresa() const { return m_codigo->text(); }

void TImprimeLivros::escolherEmpresa()
{
    if (!m_servicos.escolherEmpresa)
        return;
    if (const auto escolhida = m_servicos.escolherEmpresa(this)) {
        m_codigo->setText(escolhida->first);
        m_razao->setText(escolhida->second);
    }
}

bool TImprimeLivros::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() == QEvent::MouseButtonRelease && (objeto == m_rotuloCodigo || objeto == m_rotuloRazao)) {
        escolherEmpresa();
        return true;
    }
    return QDialog::eventFilter(objeto, evento);
}

void TImprimeLivros::keyPressEvent(QKeyEvent *evento)
{
    // F2 no código abre o seletor de empresas ("Pesquisa Campo").
    if (evento->key() == Qt::Key_F2) {
        escolherEmpresa();
        return;
    }
    QDialog::keyPressEvent(evento);
}

} // namespace fiscal::relatorios::janelas
