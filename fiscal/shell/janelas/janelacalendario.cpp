// Janela do calendário.
#include "fiscal/shell/janelas/janelacalendario.h"

#include "platform/ui/dialogdefaults.h"

#include <QAction>
#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace fiscal::janelas {

namespace {

// Campo numérico que só muda pelas setas.
QSpinBox *campoSetas(QWidget *pai, const char16_t *nome, int minimo, int maximo)
{
    auto *s = new QSpinBox(pai);
    s->setObjectName(QString::fromUtf16(nome));
    s->setRange(minimo, maximo);
    if (auto *edicao = s->findChild<QLineEdit *>())
        edicao->setReadOnly(true);
    return s;
}

} // namespace

TCalendario::TCalendario(QWidget *parent, QDateTime &dataCalendario) : QDialog(parent), m_data(dataCalendario)
{
    setObjectName(QStringLiteral("Calendario"));
    setWindowTitle(QStringLiteral("Calendário"));
    platform::ui::centerOnScreenWhenShown(this);
    m_mes = campoSetas(this, u"SpinEdit1", 1, 12);
    m_ano = campoSetas(this, u"SpinEdit2", 1600, 2100);
    auto *hoje = new QPushButton(QStringLiteral("Hoje"), this);
    hoje->setObjectName(QStringLiteral("SpeedButton1"));
    hoje->setAutoDefault(false);
    m_calendario = new QCalendarWidget(this);
    m_calendario->setObjectName(QStringLiteral("Calendar1"));
    m_calendario->setFirstDayOfWeek(Qt::Sunday);
    m_calendario->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_calendario->setNavigationBarVisible(false);
    m_calendario->setGridVisible(true);

    auto *topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QStringLiteral("Mês"), this));
    topo->addWidget(m_mes);
    topo->addWidget(new QLabel(QStringLiteral("Ano"), this));
    topo->addWidget(m_ano);
    topo->addWidget(hoje);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(topo);
    layout->addWidget(m_calendario);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    auto *fechar = new QAction(QStringLiteral("Fechar Tela"), this);
    connect(fechar, &QAction::triggered, this, &QDialog::reject);
    addAction(fechar);
    setContextMenuPolicy(Qt::ActionsContextMenu);

    m_mes->setValue(m_calendario->selectedDate().month());
    m_ano->setValue(m_calendario->selectedDate().year());

    connect(m_mes, &QSpinBox::valueChanged, this, [this](int mes) {
        if (!m_sincronizando)
            irPara(m_calendario->selectedDate().year(), mes);
    });
    connect(m_ano, &QSpinBox::valueChanged, this, [this](int ano) {
        if (!m_sincronizando)
            irPara(ano, m_calendario->selectedDate().month());
    });
    connect(hoje, &QPushButton::clicked, this, &TCalendario::SpeedButton1Click);
    connect(m_calendario, &QCalendarWidget::selectionChanged, this, &TCalendario::aoMudarData);
    connect(m_calendario, &QCalendarWidget::activated, this, [this] {
        aoMudarData();
        accept();
    });
}

void TCalendario::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_data.date().isValid())
        m_calendario->setSelectedDate(m_data.date());
    aoMudarData();
}

void TCalendario::SpeedButton1Click()
{
    m_calendario->setSelectedDate(QDate::currentDate());
    aoMudarData();
}

void TCalendario::irPara(int ano, int mes)
{
    // O dia que não existe no mês escolhido cai no último dia dele.
    const QDate atual = m_calendario->selectedDate();
    const QDate primeiro(ano, mes, 1);
    m_calendario->setSelectedDate(QDate(ano, mes, qMin(atual.day(), primeiro.daysInMonth())));
    aoMudarData();
}

void TCalendario::aoMudarData()
{
    const QDate data = m_calendario->selectedDate();
    m_calendario->setCurrentPage(data.year(), data.month());
    m_sincronizando = true;
    m_mes->setValue(data.month());
    m_ano->setValue(data.year());
    m_sincronizando = false;
    m_data = data.startOfDay();
}

} // namespace fiscal::janelas
