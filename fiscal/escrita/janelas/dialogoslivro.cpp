#include "fiscal/escrita/janelas/dialogoslivro.h"

#include "fiscal/escrita/regraslancamento.h"
#include "platform/errors/logfailure.h"
#include "fiscal/tabelas/campos.h"
#include "platform/db/dataset.h"
#include "platform/ui/datasource.h"
#include "platform/ui/fieldcontrols.h"
#include "platform/ui/messagebox.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace fiscal::janelas {

namespace cp = fiscal::campos;

TDarfSaidas::TDarfSaidas(QWidget *parent, platform::ui::DataSource *fonte) : QDialog(parent), m_fonte(fonte)
{
    setWindowTitle(QStringLiteral("Vorn"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto *raiz = new QVBoxLayout(this);
    auto *grupo = new QGroupBox(QStringLiteral(" Perc. de Fat. p/ DARF - Lucro Presum. / Real / Arbitrado"), this);
    auto *g = new QVBoxLayout(grupo);
    const QString rotulos[4] = {QStringLiteral("NF não tributada"), QStringLiteral("8% - Comércio"),
                                QStringLiteral("16% - Prest. de Serv."), QStringLiteral("32% - Prest. de Serv.")};
    for (int i = 0; i < 4; ++i) {
        m_opcoes[static_cast<size_t>(i)] = new QRadioButton(rotulos[i], grupo);
        g->addWidget(m_opcoes[static_cast<size_t>(i)]);
        connect(m_opcoes[static_cast<size_t>(i)], &QRadioButton::clicked, this, [this, i] { Escolher(i); });
    }
    m_opcoes[0]->setChecked(true);
    auto *linha = new QHBoxLayout;
    m_percentual = new platform::ui::DbLineEdit(grupo);
    m_percentual->bind(fonte, cp::Perc_de_Fat_p_DARF);
    linha->addWidget(m_percentual);
    linha->addWidget(new QLabel(QStringLiteral("%"), grupo));
    g->addLayout(linha);
    raiz->addWidget(grupo);
    m_fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    connect(m_fechar, &QPushButton::clicked, this, &TDarfSaidas::BttnFecharClick);
    raiz->addWidget(m_fechar);
}

void TDarfSaidas::Escolher(int i)
{
    static const QString valores[4] = {QStringLiteral("0"), QStringLiteral("8"), QStringLiteral("16"),
                                       QStringLiteral("32")};
    platform::db::Dataset *d = m_fonte ? m_fonte->dataset() : nullptr;
    if (!d)
        return;
    const bool emEdicao = d->isEditing();
    if (!emEdicao && !d->edit())
        return;
    d->field(cp::Perc_de_Fat_p_DARF).setAsString(valores[i]);
    if (!emEdicao)
        platform::logFailure(d->post(), u"DARF: gravar o percentual");
}

void TDarfSaidas::BttnFecharClick()
{
    platform::logFailure(m_fonte->updateRecord(), u"DARF: percentual digitado");
    platform::db::Dataset *d = m_fonte->dataset();
    const QString texto = d->field(cp::Perc_de_Fat_p_DARF).asString();
    if (texto.isEmpty()) {
        if (!d->isEditing())
            platform::logFailure(d->edit(), u"DARF: editar");
        d->field(cp::Perc_de_Fat_p_DARF).setAsString(QStringLiteral("0"));
    } else if (!escrita::EhInteiro(texto)) {
        platform::ui::showPlain(this, QStringLiteral("Caracteres inválidos."));
        m_fechar->setFocus();
        return;
    }
    accept();
}

void TDarfSaidas::Executar(QWidget *parent, platform::ui::DataSource *fonte)
{
    TDarfSaidas dialogo(parent, fonte);
    dialogo.exec();
}

TReduzBCICMS::TReduzBCICMS(QWidget *parent, const std::array<QString, 10> &percentuais) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Vorn"));
    auto *raiz = new QVBoxLayout(this);
    auto *grupo = new QGroupBox(QStringLiteral(" Redução de B.C. ICMS "), this);
    auto *g = new QGridLayout(grupo);
    m_opcoes[0] = new QRadioButton(QStringLiteral("0- Sem Redução"), grupo);
    m_opcoes[0]->setToolTip(QStringLiteral("Não reduz a Base de Cálculo"));
    m_opcoes[0]->setChecked(true);
    g->addWidget(m_opcoes[0], 0, 0);
    for (int i = 1; i <= 10; ++i) {
        auto *opcao = new QRadioButton(QString::number(i) + u'-', grupo);
        opcao->setObjectName(QStringLiteral("A") + QString::number(i));
        m_opcoes[static_cast<size_t>(i)] = opcao;
        auto *valor = new QLineEdit(percentuais[static_cast<size_t>(i - 1)], grupo);
        valor->setReadOnly(true);
        valor->setFrame(false);
        valor->setToolTip(QStringLiteral("Percentual de redução da Base de Cálculo"));
        g->addWidget(opcao, i, 0);
        g->addWidget(valor, i, 1);
        g->addWidget(new QLabel(QStringLiteral("%"), grupo), i, 2);
    }
    m_opcoes[0]->setObjectName(QStringLiteral("A0"));
    raiz->addWidget(grupo);
    auto *botoes = new QDialogButtonBox(this);
    auto *ok = botoes->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setToolTip(QStringLiteral("Confirma e sai"));
    auto *cancelar = botoes->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    cancelar->setToolTip(QStringLiteral("Sem redução"));
    connect(botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
    raiz->addWidget(botoes);
}

int TReduzBCICMS::opcao() const
{
    for (size_t i = 0; i < m_opcoes.size(); ++i)
        if (m_opcoes[i]->isChecked())
            return static_cast<int>(i);
    return 0;
}

std::optional<int> TReduzBCICMS::Escolher(QWidget *parent, const std::array<QString, 10> &percentuais)
{
    TReduzBCICMS dialogo(parent, percentuais);
    if (dialogo.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialogo.opcao();
}

namespace {

struct ExclusaoMG {
    const char16_t *campo;
    const char *rotulo;
};

const ExclusaoMG kExclusoesSaidas[] = {
    {cp::VlrExclusoes25, "25- Com suspensão do imposto"},
    {cp::VlrExclusoes27, "27- Outras exclusões - Exceto devolução de compras"},
    {cp::VlrExclusoes29, "29- Outras saídas que não constituem receita operacional"},
    {cp::VlrExclusoes32, "32- Adquiridas ICMS retido por substituição tributária"},
    {cp::VlrExclusoes33, "33- Sujeitas a ST (responsável recolhimento entrada)"},
    {cp::VlrExclusoes35, "35- Não incidência/isenção"},
    {cp::VlrExclusoes36, "36- Parcela da base de cálculo não tributadas nas saídas"},
    {cp::VlrExclusoes37, "37- Prestação de serviço de transporte iniciado em outro estado"},
    {cp::VlrExclusoes39, "39- NF simples fat. emitida nas vendas p/ entrega futura"},
    {cp::VlrExclusoes40, "40- Outras saídas tributadas - Exceto Transferências"},
};

const ExclusaoMG kExclusoesEntradas[] = {
    {cp::VlrExclusoes44, "44- Com suspensão"},
    {cp::VlrExclusoes45, "45- Não incidência/isenção"},
    {cp::VlrExclusoes46, "46- Tributada com posterior saída não tributada/isenta"},
    {cp::VlrExclusoes47, "47- Parcela base cálculo reduzida na entrada"},
    {cp::VlrExclusoes48, "48- Parcela não tributada na saída com operação anteriormente tributada"},
    {cp::VlrExclusoes49, "49- Utilização serviço iniciado em outra UF sem saída posterior tributada"},
    {cp::VlrExclusoes50, "50- Com Icms retido por ST"},
    {cp::VlrExclusoes51, "51- Com responsabilidade de recolhimento de ST"},
    {cp::VlrExclusoes52, "52- Combustíveis/Lubrif./Energia elétrica de outra UF não destinada a com./ind."},
    {cp::VlrExclusoes53, "53- Serviço/Aquisição de ME e EPP inscritas em MG e sem destaque de Icms"},
    {cp::VlrExclusoes54, "54- NFs no retorno do comércio ambulante"},
    {cp::VlrExclusoes55, "55- Outras exclusões - Exceto devolução de vendas"},
    {cp::VlrExclusoes56, "56- Outras exclusões - Exceto parcela Ipi, Energia elétrica e Telefone"},
    {cp::VlrExclusoes60, "60- Outros produtos considerados na composição do agregado"},
};

} // namespace

TFrmExclusoes::TFrmExclusoes(QWidget *parent, platform::ui::DataSource *fonte, bool saidas)
    : QDialog(parent), m_fonte(fonte)
{
    setObjectName(saidas ? QStringLiteral("TFrmExclusoesSaidas") : QStringLiteral("TFrmExclusoesEntradas"));
    setWindowTitle(QStringLiteral("Exclusões"));
    auto *raiz = new QVBoxLayout(this);
    auto *grade = new QGridLayout;
    const auto montar = [&](const auto &lista) {
        int linha = 0;
        for (const ExclusaoMG &e : lista) {
            auto *campo = new platform::ui::DbCurrencyEdit(this);
            campo->bind(fonte, QString::fromUtf16(e.campo));
            grade->addWidget(new QLabel(QString::fromUtf8(e.rotulo), this), linha, 0);
            grade->addWidget(campo, linha++, 1);
            m_campos.push_back(campo);
        }
    };
    if (saidas)
        montar(kExclusoesSaidas);
    else
        montar(kExclusoesEntradas);
    raiz->addLayout(grade);
    m_fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    connect(m_fechar, &QPushButton::clicked, this, [this] {
        if (auto s = m_fonte->updateRecord(); !s) {
            platform::ui::showError(this, s.error());
            return;
        }
        accept();
    });
    raiz->addWidget(m_fechar);
}

} // namespace fiscal::janelas
