// A janela do DCT.
#include "folha/listas/janelas/tfrmpis.h"
#include "platform/ui/servicehooks.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace folha::janelas {

namespace {

using formularios::CamposDct;

struct CaixaDct {
    const char16_t *nome, *rotulo;
    QString CamposDct::*campo;
    int linha, coluna, largura;
};

// As caixas na ordem do formulário: (linha, coluna, colunas ocupadas) numa grade de 6.
const CaixaDct kCaixas[] = {
    {u"edtf1", u"CNPJ/CEI", &CamposDct::edtf1, 0, 0, 2},
    {u"edtnome", u"Nome", &CamposDct::edtnome, 0, 2, 4},
    {u"edtend", u"Endereço", &CamposDct::edtend, 1, 0, 6},
    {u"edttel", u"Telefone", &CamposDct::edttel, 2, 0, 3},
    {u"edtfax", u"Fax", &CamposDct::edtfax, 2, 3, 3},
    {u"edtnometrab", u"03- Nome do trabalhador", &CamposDct::edtnometrab, 3, 0, 6},
    {u"edtn1", u"04- Data de nascimento", &CamposDct::edtn1, 4, 0, 2},
    {u"edtsexo", u"05- Sexo", &CamposDct::edtsexo, 4, 2, 1},
    {u"edtmae", u"06- Nome da mãe", &CamposDct::edtmae, 4, 3, 3},
    {u"edtmuni", u"07- Município de nascimento", &CamposDct::edtmuni, 5, 0, 3},
    {u"edtuf", u"UF", &CamposDct::edtuf, 5, 3, 1},
    {u"edtcona", u"08- Cód. Nac.", &CamposDct::edtcona, 5, 4, 2},
    {u"edtcar", u"09- Carteira de Trabalho - Número", &CamposDct::edtcar, 6, 0, 2},
    {u"edtserie", u"Série", &CamposDct::edtserie, 6, 2, 1},
    {u"edtuf2", u"UF", &CamposDct::edtuf2, 6, 3, 1},
    {u"edtcpf", u"10- CPF - Número", &CamposDct::edtcpf, 6, 4, 1},
    {u"edtcont", u"Contr.", &CamposDct::edtcont, 6, 5, 1},
    {u"edtcain", u"11- Carteira de Identidade - Número", &CamposDct::edtcain, 7, 0, 2},
    {u"edtemi", u"Emissor", &CamposDct::edtemi, 7, 2, 1},
    {u"edttie", u"12- Título de Eleitor - Número", &CamposDct::edttie, 7, 3, 2},
    {u"edtdv", u"DV", &CamposDct::edtdv, 7, 5, 1},
    {u"edtend2", u"13- Endereço do trabalhador", &CamposDct::edtend2, 8, 0, 6},
    {u"edtba", u"Bairro", &CamposDct::edtba, 9, 0, 2},
    {u"edtmu", u"Município", &CamposDct::edtmu, 9, 2, 2},
    {u"edtuf3", u"UF", &CamposDct::edtuf3, 9, 4, 1},
    {u"edtc1", u"Cep", &CamposDct::edtc1, 9, 5, 1},
};

} // namespace

TFrmPIS::TFrmPIS(ContextoPis contexto, QWidget *parent) : QDialog(parent), m_c(std::move(contexto))
{
    platform::ui::declareHooks(this, {{"preencher", bool(m_c.preencher)},
                                      {"imprimir", bool(m_c.imprimir)}});
    setWindowTitle(QStringLiteral("DCT - Documento de Cadastramento do Trabalhador"));
    auto *layout = new QVBoxLayout(this);
    auto *empregador = new QGroupBox(QStringLiteral("02- IDENTIFICAÇÃO DO EMPREGADOR/SINDICATO"), this);
    auto *trabalhador = new QGroupBox(QStringLiteral("IDENTIFICAÇÃO DO TRABALHADOR"), this);
    auto *g1 = new QGridLayout(empregador);
    auto *g2 = new QGridLayout(trabalhador);
    for (const CaixaDct &c : kCaixas) {
        const bool doEmpregador = c.linha < 3;
        QGroupBox *grupo = doEmpregador ? empregador : trabalhador;
        QGridLayout *grade = doEmpregador ? g1 : g2;
        const int linha = (doEmpregador ? c.linha : c.linha - 3) * 2;
        auto *caixa = new QLineEdit(grupo);
        caixa->setObjectName(QString::fromUtf16(c.nome));
        auto *rotulo = new QLabel(QString::fromUtf16(c.rotulo), grupo);
        rotulo->setBuddy(caixa);
        grade->addWidget(rotulo, linha, c.coluna, 1, c.largura);
        grade->addWidget(caixa, linha + 1, c.coluna, 1, c.largura);
        m_caixas.insert(QString::fromUtf16(c.nome), caixa);
    }
    layout->addWidget(empregador);
    layout->addWidget(trabalhador);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    BttnPreenchimento = new QPushButton(QStringLiteral("&Preenchimento"), this);
    BttnImprPisDCT = new QPushButton(QStringLiteral("&Imprimir"), this);
    BttnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    for (QPushButton *b : {BttnPreenchimento, BttnImprPisDCT, BttnFechar})
        botoes->addWidget(b);
    layout->addLayout(botoes);
    connect(BttnPreenchimento, &QPushButton::clicked, this, [this] {
        if (!m_c.preencher)
            return;
        if (const auto c = m_c.preencher(this, campos()))
            mostrar(*c);
    });
    connect(BttnImprPisDCT, &QPushButton::clicked, this, [this] {
        if (m_c.imprimir)
            m_c.imprimir(this, campos());
    });
    connect(BttnFechar, &QPushButton::clicked, this, &QDialog::reject);
    resize(900, 600);
}

formularios::CamposDct TFrmPIS::campos() const
{
    CamposDct r;
    for (const CaixaDct &c : kCaixas)
        r.*c.campo = m_caixas.value(QString::fromUtf16(c.nome))->text();
    return r;
}

void TFrmPIS::mostrar(const formularios::CamposDct &campos)
{
    for (const CaixaDct &c : kCaixas)
        m_caixas.value(QString::fromUtf16(c.nome))->setText(campos.*c.campo);
}

} // namespace folha::janelas
