// A janela de andamento dos livros impressos.
#include "fiscal/livros/janelas/impressaolivro.h"

#include "platform/ui/command.h"
#include "platform/ui/servicehooks.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace fiscal::livros::janelas {

JanelaImpressaoLivro::JanelaImpressaoLivro(QWidget *dono, OpcoesImpressaoLivro opcoes)
    : QDialog(dono), m_opcoes(std::move(opcoes))
{
    platform::ui::declareHooks(this, {{"executar", bool(m_opcoes.executar)}});
    setWindowTitle(m_opcoes.titulo);
    auto *layout = new QVBoxLayout(this);
    m_texto = new QLabel(m_opcoes.texto, this);
    layout->addWidget(m_texto);
    m_andamento = new QProgressBar(this);
    m_andamento->setRange(0, 200);
    m_andamento->setValue(0);
    m_andamento->setMinimumWidth(320);
    layout->addWidget(m_andamento);
    auto *linha = new QHBoxLayout;
    if (m_opcoes.quebraResumo) {
        m_quebra = new QCheckBox(QStringLiteral("Quebrar Resumo CFOP"), this);
        linha->addWidget(m_quebra);
    }
    linha->addStretch();
    m_botao = new QPushButton(QStringLiteral("&Iniciar"), this);
    m_botao->setDefault(true);
    linha->addWidget(m_botao);
    layout->addLayout(linha);
    m_empresa = new QLabel(m_opcoes.codigoEmpresa + QStringLiteral(" - ") + m_opcoes.razaoSocial, this);
    m_empresa->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    layout->addWidget(m_empresa);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(m_botao, &QPushButton::clicked, this,
            [this] { platform::ui::runCommand(this, [this] { return BitBtn1Click(); }); });
}

bool JanelaImpressaoLivro::quebrarResumoCFOP() const { return m_quebra && m_quebra->isChecked(); }

void JanelaImpressaoLivro::avancar(int posicao) { m_andamento->setValue(posicao); }

platform::Status JanelaImpressaoLivro::BitBtn1Click()
{
    m_andamento->setValue(0);
    if (m_botao->text() == u"&Fechar") {
        m_botao->setText(QStringLiteral("&Iniciar"));
        accept();
        return {};
    }
    m_resultado = m_opcoes.executar ? m_opcoes.executar(*this) : platform::Status();
    if (m_opcoes.fecharAoTerminar) {
        // Com ou sem erro a janela fecha; o erro segue para quem a abriu.
        if (m_resultado)
            accept();
        else
            reject();
        return {};
    }
    if (!m_resultado)
        return m_resultado;
    m_botao->setText(QStringLiteral("&Fechar"));
    return {};
}

} // namespace fiscal::livros::janelas
