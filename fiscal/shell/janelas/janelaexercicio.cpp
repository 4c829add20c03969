// Diálogo do exercício atual.
#include "fiscal/shell/janelas/janelaexercicio.h"

#include <QAction>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace fiscal::janelas {

// The result is read with exercicio() after exec(), not from the dialog's return code. The spin
// box limits the year received: 1985 opens as 1990 and 2150 as 2100.
TFormExercicioAtual::TFormExercicioAtual(QWidget *parent, int exercicio) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormExercicioAtual"));
    setWindowTitle(QStringLiteral("Exercício Atual"));
    auto *grupo = new QGroupBox(QStringLiteral(" Exercício Atual "), this);
    grupo->setToolTip(QStringLiteral("Digite o exercício atual"));
    m_spin = new QSpinBox(grupo);
    m_spin->setObjectName(QStringLiteral("SpnEdtExercAtual"));
    // The range must come before the value: a new QSpinBox goes from 0 to 99, so 2010 set first
    // would be cut to 99.
    m_spin->setRange(1990, 2100);
    m_spin->setValue(exercicio);
    m_spin->setToolTip(QStringLiteral("Digite o exercício atual"));
    QFont fonte = m_spin->font();
    fonte.setBold(true);
    fonte.setPointSize(fonte.pointSize() * 2);
    m_spin->setFont(fonte);
    auto *caixa = new QVBoxLayout(grupo);
    caixa->addWidget(m_spin);

    auto *fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    fechar->setObjectName(QStringLiteral("BotaoFechar"));
    fechar->setToolTip(QStringLiteral("Fecha esta tela"));
    // Buttons in a QDialog are auto-default, which would let Enter typed in the year field press
    // this one.
    fechar->setAutoDefault(false);
    connect(fechar, &QPushButton::clicked, this, &QDialog::accept);

    auto *fecharJanela = new QAction(QStringLiteral("Fechar janela"), this);
    connect(fecharJanela, &QAction::triggered, this, &QDialog::accept);
    addAction(fecharJanela);
    setContextMenuPolicy(Qt::ActionsContextMenu);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(grupo);
    layout->addWidget(fechar);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// An incomplete text, such as "20", is out of range and gives way to the previous valid year when
// interpreted.
int TFormExercicioAtual::exercicio() const
{
    // O texto digitado e ainda não confirmado também vale.
    m_spin->interpretText();
    return m_spin->value();
}

void TFormExercicioAtual::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_spin->setFocus();
    // With the year selected, the first digit typed replaces it instead of being inserted into it.
    m_spin->selectAll();
}

} // namespace fiscal::janelas
