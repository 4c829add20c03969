#include "common/relatoriosusuario/janelas/tfrmestatisticauso.h"

#include "platform/ui/messagebox.h"
#include "platform/ui/servicehooks.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace comum::janelas {

using namespace Qt::StringLiterals;

TFrmEstatisticaUso::TFrmEstatisticaUso(Contar contar, QWidget *parent) : QDialog(parent), m_contar(std::move(contar))
{
    platform::ui::declareHooks(this, {{"contar", bool(m_contar)}});
    setWindowTitle(u"Estatística de Uso"_s);
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    for (const QString &rotulo :
         {u"Empresas"_s, u"Funcionários"_s, u"Funcionários ativos"_s, u"Sócios"_s, u"Autonômos"_s}) {
        auto *valor = new QLabel(u"0"_s, this);
        valor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        valor->setMinimumWidth(80);
        form->addRow(rotulo, valor);
        m_valores.emplace_back(rotulo, valor);
    }
    layout->addLayout(form);
    auto *botoes = new QHBoxLayout;
    auto *executar = new QPushButton(u"Executar"_s, this);
    auto *fechar = new QPushButton(u"Fechar"_s, this);
    botoes->addStretch();
    botoes->addWidget(executar);
    botoes->addWidget(fechar);
    layout->addLayout(botoes);
    executar->setDefault(true);
    connect(executar, &QPushButton::clicked, this, &TFrmEstatisticaUso::Executar);
    connect(fechar, &QPushButton::clicked, this, &QDialog::accept);
}

void TFrmEstatisticaUso::Executar()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto r = m_contar ? m_contar() : platform::Result<EstatisticaGeral>(EstatisticaGeral{});
    QApplication::restoreOverrideCursor();
    if (!r) {
        platform::ui::showError(this, r.error());
        return;
    }
    const qint64 numeros[] = {r->empresas, r->funcionarios, r->funcionariosAtivos, r->socios, r->autonomos};
    for (size_t i = 0; i < m_valores.size(); ++i)
        m_valores[i].second->setText(QString::number(numeros[i]));
}

QString TFrmEstatisticaUso::valor(const QString &rotulo) const
{
    for (const auto &[r, l] : m_valores)
        if (r == rotulo)
            return l->text();
    return {};
}

} // namespace comum::janelas
