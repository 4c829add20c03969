// A janela da criação das tabelas de uma empresa.
#include "folha/shell/janelas/criandotabelas.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace folha::janelas {

namespace {
constexpr int kPassoPizza = 20;
constexpr int kIntervaloPizzaMs = 1000;

QColor corDoBotao()
{
    return QApplication::palette().color(QPalette::Button);
}
} // namespace

MostradorPizza::MostradorPizza(QWidget *parent) : QWidget(parent), m_cor(corDoBotao())
{
    setFixedSize(32, 32);
}

void MostradorPizza::definir(int progresso, const QColor &cor)
{
    m_progresso = progresso;
    m_cor = cor;
    update();
}

void MostradorPizza::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF area = QRectF(rect()).adjusted(1, 1, -1, -1);
    p.setPen(palette().color(QPalette::WindowText));
    p.setBrush(m_cor);
    p.drawEllipse(area);
    p.setBrush(palette().color(QPalette::Highlight));
    p.drawPie(area, 90 * 16, -m_progresso * 360 * 16 / 100);
}

TCriandoTabelas::TCriandoTabelas(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("CriandoTabelas"));
    setWindowTitle(QStringLiteral("Criação de Tabelas e Índices"));
    m_empresa = new QLabel(this);
    m_empresa->setObjectName(QStringLiteral("Empresa"));
    m_empresa->setAlignment(Qt::AlignCenter);
    m_barra = new QProgressBar(this);
    m_barra->setObjectName(QStringLiteral("ProgressBar1"));
    m_barra->setRange(0, 100);
    m_pizza = new MostradorPizza(this);
    m_pizza->setObjectName(QStringLiteral("Gauge1"));
    auto *linha = new QHBoxLayout;
    linha->addWidget(m_barra, 1);
    linha->addWidget(m_pizza);
    auto *coluna = new QVBoxLayout(this);
    coluna->addWidget(m_empresa);
    coluna->addLayout(linha);
    setFixedSize(360, 100);
    m_relogio = new QTimer(this);
    m_relogio->setInterval(kIntervaloPizzaMs);
    connect(m_relogio, &QTimer::timeout, this, &TCriandoTabelas::girar);
}

void TCriandoTabelas::andamento(const QString &razaoSocial, int posicao)
{
    if (posicao < 0) {
        m_relogio->stop();
        hide();
        return;
    }
    m_empresa->setText(razaoSocial);
    if (!isVisible()) {
        m_barra->setValue(0);
        m_pizza->definir(0, corDoBotao());
        m_relogio->start();
        if (const QScreen *tela = (parentWidget() ? parentWidget()->screen() : QApplication::primaryScreen()))
            move(tela->availableGeometry().center() - rect().center());
        show();
        raise();
    }
    m_barra->setValue(posicao);
    // A janela se desenha antes de o trabalho seguir.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TCriandoTabelas::closeEvent(QCloseEvent *evento)
{
    m_relogio->stop();
    QDialog::closeEvent(evento);
}

void TCriandoTabelas::girar()
{
    // Cheio, recomeça do zero trocando a cor entre o cinza e a do botão.
    if (m_pizza->progresso() >= 100)
        m_pizza->definir(0, m_pizza->cor() == corDoBotao() ? QColor(Qt::gray) : corDoBotao());
    else
        m_pizza->definir(m_pizza->progresso() + kPassoPizza, m_pizza->cor());
}

void InteracaoPrincipalFolha::criacaoTabelas(const QString &razaoSocial, int posicao)
{
    if (m_criacao)
        m_criacao->andamento(razaoSocial, posicao);
    else
        common::InteracaoJanelas::criacaoTabelas(razaoSocial, posicao);
}

} // namespace folha::janelas
