#include "common/relatoriosusuario/janelas/tfrmcriaprmt.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace comum::janelas {

using namespace Qt::StringLiterals;

TFrmCriaPrmt::TFrmCriaPrmt(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(u"Criação de parâmetro"_s);
    auto *layout = new QVBoxLayout(this);
    auto *grupoTipo = new QGroupBox(u" Tipo de parâmetro "_s, this);
    auto *tipos = new QGridLayout(grupoTipo);
    const std::pair<QString, QString> textos[6] = {
        {u"Código"_s, u"Completa dígitos à esquerda automaticamente"_s},
        {u"Texto"_s, u"Ideal para campos do tipo Nome, Endereço, Bairro por exemplo"_s},
        {u"Numérico (inclusive moeda)"_s, u"Permite a especificação do número de casas decimais"_s},
        {u"Número Inteiro"_s, u"Permite apenas números inteiros"_s},
        {u"Data"_s, u"Permite a digitação de datas no formato DD/MM/AAAA"_s},
        {u"Hora"_s, u"Permite a digitação de hora"_s},
    };
    for (int i = 0; i < 6; ++i) {
        m_tipos[i] = new QRadioButton(textos[i].first, grupoTipo);
        m_tipos[i]->setToolTip(textos[i].second);
        tipos->addWidget(m_tipos[i], i / 2, i % 2);
        connect(m_tipos[i], &QRadioButton::toggled, this, [this](bool marcado) {
            if (marcado)
                RecalculaParametro();
        });
    }
    layout->addWidget(grupoTipo);

    auto *medidas = new QHBoxLayout;
    auto *grupoTamanho = new QGroupBox(u" Tamanho "_s, this);
    m_tamanho = new QSpinBox(grupoTamanho);
    m_tamanho->setRange(0, 999);
    m_tamanho->setValue(15);
    (new QVBoxLayout(grupoTamanho))->addWidget(m_tamanho);
    auto *grupoDecimais = new QGroupBox(u" Casas decimais "_s, this);
    m_decimais = new QSpinBox(grupoDecimais);
    m_decimais->setRange(0, 9);
    (new QVBoxLayout(grupoDecimais))->addWidget(m_decimais);
    medidas->addWidget(grupoTamanho);
    medidas->addWidget(grupoDecimais);
    layout->addLayout(medidas);

    auto *grupoNome = new QGroupBox(u" Nome do parâmetro "_s, this);
    auto *nome = new QVBoxLayout(grupoNome);
    m_nome = new QLineEdit(u"Coloque aqui o nome do campo"_s, grupoNome);
    m_nome->setToolTip(u"Nome amigável do parâmetro"_s);
    m_obrigatorio = new QCheckBox(u"O campo é de preenchimento obrigatório?"_s, grupoNome);
    m_obrigatorio->setChecked(true);
    nome->addWidget(m_nome);
    nome->addWidget(m_obrigatorio);
    layout->addWidget(grupoNome);

    m_resultado = new QLabel(this);
    m_resultado->setFrameShape(QFrame::Panel);
    m_resultado->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_resultado);
    auto *botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    botoes->button(QDialogButtonBox::Cancel)->setText(u"&Cancelar"_s);
    layout->addWidget(botoes);
    connect(botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);

    connect(m_tamanho, &QSpinBox::valueChanged, this, &TFrmCriaPrmt::RecalculaParametro);
    connect(m_decimais, &QSpinBox::valueChanged, this, &TFrmCriaPrmt::RecalculaParametro);
    connect(m_nome, &QLineEdit::textChanged, this, &TFrmCriaPrmt::RecalculaParametro);
    connect(m_obrigatorio, &QCheckBox::toggled, this, &TFrmCriaPrmt::RecalculaParametro);
    m_tipos[int(TipoCampoParametro::CODIGO)]->setChecked(true);
}

TipoCampoParametro TFrmCriaPrmt::tipoEscolhido() const
{
    for (int i = 0; i < 6; ++i)
        if (m_tipos[i]->isChecked())
            return TipoCampoParametro(i);
    return TipoCampoParametro::CODIGO;
}

void TFrmCriaPrmt::RecalculaParametro()
{
    if (m_recalculando)
        return;
    m_recalculando = true;
    const TipoCampoParametro tipo = tipoEscolhido();
    // Só o numérico tem casas decimais; a data tem sempre 10 caracteres.
    if (tipo != TipoCampoParametro::NUMERICO)
        m_decimais->setValue(0);
    if (tipo == TipoCampoParametro::DATA)
        m_tamanho->setValue(10);
    m_marcador = MontarMarcadorParametro(tipo, m_tamanho->value(), m_decimais->value(),
                                         m_obrigatorio->isChecked(), m_nome->text());
    m_resultado->setText(m_marcador);
    QGuiApplication::clipboard()->setText(m_marcador);
    m_recalculando = false;
}

} // namespace comum::janelas
