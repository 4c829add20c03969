// Janela de abertura do programa fiscal.
#include "fiscal/shell/janelas/janelasplash.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace fiscal::janelas {

TFormSplash::TFormSplash(const QDate &hoje, QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("FormSplash"));
    setAutoFillBackground(true);
    QPalette paleta = palette();
    paleta.setColor(QPalette::Window, paleta.color(QPalette::ToolTipBase));
    setPalette(paleta);
    const auto negrito = [this](const QString &texto, int aumento) {
        auto *l = new QLabel(texto, this);
        QFont f = l->font();
        f.setBold(true);
        f.setPointSize(f.pointSize() + aumento);
        l->setFont(f);
        l->setAlignment(Qt::AlignCenter);
        return l;
    };
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 24, 32, 16);
    layout->addWidget(negrito(QStringLiteral("CONTABILIDADE + ESCRITA FISCAL"), 6));
    layout->addWidget(negrito(QStringLiteral("ATIVO + LALUR"), 4));
    layout->addSpacing(24);
    auto *rodape = new QLabel(QStringLiteral("Vorn Sistemas - ") + QString::number(hoje.year()), this);
    rodape->setAlignment(Qt::AlignCenter);
    layout->addWidget(rodape);
    adjustSize();
    if (const QScreen *tela = QGuiApplication::primaryScreen())
        move(tela->geometry().center() - rect().center());
}

} // namespace fiscal::janelas
