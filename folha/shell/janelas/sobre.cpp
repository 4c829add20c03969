// A janela "Sobre" do programa da folha.
#include "folha/shell/janelas/sobre.h"

#include "folha/shell/inicializacao.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace folha::janelas {

TFrmSobre::TFrmSobre(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmSobre"));
    setWindowTitle(QStringLiteral("Sobre"));
    auto *layout = new QVBoxLayout(this);
    auto *titulo = new QLabel(QString::fromUtf16(shell::kTituloAplicacao), this);
    QFont fonte = titulo->font();
    fonte.setBold(true);
    fonte.setPointSize(fonte.pointSize() + 6);
    titulo->setFont(fonte);
    titulo->setAlignment(Qt::AlignCenter);
    layout->addWidget(titulo);
    auto *versao = new QLabel(QStringLiteral("Folha de Pagamento - Versão ") + QString::fromUtf16(shell::kVersaoFolha),
                              this);
    versao->setObjectName(QStringLiteral("LbelVersao"));
    versao->setAlignment(Qt::AlignCenter);
    layout->addWidget(versao);
    auto *ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(ok, 0, Qt::AlignCenter);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

} // namespace folha::janelas
