// O grupo "Seleção de empresa" dos diálogos dos livros e das apurações.
#include "fiscal/cadastros/janelas/grupoempresa.h"

#include "platform/ui/reachkey.h"

#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace fiscal::janelas {

GrupoEmpresa::GrupoEmpresa(const QString &titulo, QWidget *parent) : QGroupBox(titulo, parent)
{
    auto *grade = new QGridLayout(this);
    m_rotuloCodigo = new QLabel(QStringLiteral("Có&digo"), this);
    m_rotuloRazao = new QLabel(QStringLiteral("Razão Social"), this);
    m_codigo = new QLineEdit(this);
    m_codigo->setReadOnly(true);
    m_codigo->setObjectName(QStringLiteral("EditCodigoEmpresa"));
    m_rotuloCodigo->setBuddy(m_codigo);
    m_razao = new QLineEdit(this);
    m_razao->setReadOnly(true);
    m_razao->setFocusPolicy(Qt::NoFocus);
    m_razao->setObjectName(QStringLiteral("EditRazaoEmpresa"));
    m_botao = new QToolButton(this);
    m_botao->setText(QStringLiteral("..."));
    m_botao->setToolTip(QStringLiteral("Pesquisa empresa"));
    m_botao->setAutoRaise(true);
    m_botao->setFocusPolicy(Qt::NoFocus);
    // Pelo teclado a pesquisa abre pelo Alt+D do botão ou pelo F2 no código.
    m_botao->setShortcut(QKeySequence(Qt::ALT | Qt::Key_D));
    platform::ui::declareReachKey(m_botao, QStringLiteral("Alt+D ou F2 no código"));
    m_botao->hide();
    grade->addWidget(m_rotuloCodigo, 0, 0);
    grade->addWidget(m_codigo, 0, 1);
    grade->addWidget(m_botao, 0, 2);
    grade->addWidget(m_rotuloRazao, 1, 0);
    grade->addWidget(m_razao, 1, 1, 1, 2);
    for (QObject *o : {static_cast<QObject *>(m_rotuloCodigo), static_cast<QObject *>(m_rotuloRazao),
                       static_cast<QObject *>(m_codigo)})
        o->installEventFilter(this);
    connect(m_botao, &QToolButton::clicked, this, [this] { pesquisar(); });
}

void GrupoEmpresa::mostrar(const QString &codigo, const QString &razaoSocial)
{
    m_codigo->setText(codigo);
    m_razao->setText(razaoSocial);
}

void GrupoEmpresa::definirPesquisa(Pesquisa pesquisa)
{
    m_pesquisa = std::move(pesquisa);
    m_botao->setVisible(static_cast<bool>(m_pesquisa));
    // Com a pesquisa, o Alt+D é do botão; sem ela, a letra do rótulo leva ao código.
    m_rotuloCodigo->setBuddy(m_pesquisa ? nullptr : m_codigo);
}

bool GrupoEmpresa::pesquisar()
{
    if (!m_pesquisa)
        return false;
    const auto escolhida = m_pesquisa(window());
    if (!escolhida)
        return false;
    mostrar(escolhida->first, escolhida->second);
    emit empresaEscolhida(escolhida->first);
    return true;
}

bool GrupoEmpresa::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() == QEvent::MouseButtonRelease && (objeto == m_rotuloCodigo || objeto == m_rotuloRazao)) {
        pesquisar();
        return true;
    }
    if (evento->type() == QEvent::KeyPress && objeto == m_codigo
        && static_cast<QKeyEvent *>(evento)->key() == Qt::Key_F2) {
        pesquisar();
        return true;
    }
    return QGroupBox::eventFilter(objeto, evento);
}

} // namespace fiscal::janelas
