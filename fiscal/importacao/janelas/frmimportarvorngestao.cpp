// A janela da importação do Vorn Gestão.
#include "fiscal/importacao/janelas/frmimportarvorngestao.h"

#include "platform/settings/paths.h"

#include <QApplication>
#include <QCheckBox>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace fiscal::janelas {

TFrmImportarVornGestao::TFrmImportarVornGestao(importacao::DestinosGestao destinos, common::Interacao &ui,
                                               QWidget *parent)
    : QDialog(parent), m_destinos(destinos), m_ui(ui)
{
    setWindowTitle(QStringLiteral("Importação do Vorn Gestão"));
    auto *l = new QVBoxLayout(this);
    m_entradas = new QCheckBox(QStringLiteral("Reg. de Entradas"), this);
    m_saidas = new QCheckBox(QStringLiteral("Reg. de Saídas"), this);
    m_ecf = new QCheckBox(QStringLiteral("Reg. de ECF"), this);
    for (QCheckBox *c : {m_entradas, m_saidas, m_ecf}) {
        c->setChecked(true);
        l->addWidget(c);
    }
    m_importar = new QPushButton(QStringLiteral("&Importar"), this);
    m_importar->setToolTip(QStringLiteral("Importa documentos fiscais emitidos no sistema Vorn Gestão Empresarial"));
    l->addWidget(m_importar);
    m_barra = new QProgressBar(this);
    m_barra->setValue(0);
    l->addWidget(m_barra);
    connect(m_importar, &QPushButton::clicked, this, &TFrmImportarVornGestao::BttnImptClick);
}

void TFrmImportarVornGestao::BttnImptClick()
{
    // Um fim antes da hora deixa o botão desligado até a janela abrir de novo.
    m_importar->setEnabled(false);
    // O diálogo já vem com o nome do arquivo que o Vorn Gestão gera.
    const auto c = platform::settings::Paths::driveFolder(u"C:");
    const QString proposto = (c ? *c + u'/' : QString()) + QStringLiteral("VERereda.001");
    const auto arquivo = m_ui.escolherArquivo(QStringLiteral("Restauração de backup"),
                                              QStringLiteral("Backup Vorn (VERereda.001)"), proposto);
    if (!arquivo)
        return;
    importacao::OpcoesGestao opcoes;
    opcoes.entradas = m_entradas->isChecked();
    opcoes.saidas = m_saidas->isChecked();
    opcoes.ecf = m_ecf->isChecked();
    auto r = importacao::ImportarGestao(*arquivo, opcoes, m_destinos, m_ui, [this](int posicao, int maximo) {
        m_barra->setMaximum(std::max(maximo, 1));
        m_barra->setValue(std::clamp(posicao, 0, std::max(maximo, 1)));
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    m_barra->setValue(0);
    if (r)
        m_importar->setEnabled(true);
}

} // namespace fiscal::janelas
