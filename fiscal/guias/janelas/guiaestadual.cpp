// As janelas do DAE e do DARJ.
#include "fiscal/guias/janelas/guiaestadual.h"

#include "common/regras/facilitadigitacao.h"
#include "platform/errors/abort.h"
#include "platform/ui/command.h"
#include "platform/ui/fieldcontrols.h"
#include "platform/ui/inputbox.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/servicehooks.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace fiscal::janelas {

TGuiaEstadual::TGuiaEstadual(QWidget *parent, guias::GuiaEstadual guia, ServicosGuiaEstadual servicos)
    : QDialog(parent), m_guia(guia), m_servicos(std::move(servicos))
{
    platform::ui::declareHooks(this, {{"hoje", bool(m_servicos.hoje), true},
                                      {"escolherEmpresa", bool(m_servicos.escolherEmpresa)},
                                      {"icmsDoMes", bool(m_servicos.icmsDoMes)},
                                      {"previa", bool(m_servicos.previa)}});
    const bool dae = guia == guias::GuiaEstadual::DAE;
    setObjectName(dae ? QStringLiteral("TFrmMG_DAE") : QStringLiteral("TFrmRJ_DARJ"));
    setWindowTitle(dae ? QStringLiteral("Documento de Arrecadação do Est. de MG- DAE")
                       : QStringLiteral("Doc. de Arrecadação DARJ"));
    auto *raiz = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    for (const guias::CampoGuia &c : guias::CamposGuia(guia)) {
        auto *e = new QLineEdit(this);
        e->setMinimumWidth(320);
        if (c.data)
            platform::ui::installDateTyping(e, comum::BarraDaDataNoCampo);
        form->addRow(c.rotulo, e);
        m_campos.push_back(e);
    }
    raiz->addLayout(form);
    m_campos.front()->setFocus();
    auto *botoes = new QHBoxLayout;
    auto *importar = new QPushButton(QStringLiteral("Importar &Icms"), this);
    importar->setToolTip(QStringLiteral("Importa dados do cadastro de empresas"));
    auto *imprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
    auto *fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    for (QPushButton *b : {importar, imprimir, fechar}) {
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    raiz->addLayout(botoes);
    connect(importar, &QPushButton::clicked, this,
            [this] { platform::ui::runCommand(this, [this] { return BtnImportarIcmsClick(); }); });
    connect(imprimir, &QPushButton::clicked, this,
            [this] { platform::ui::runCommand(this, [this] { return BtnImprimirClick(); }); });
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
}

std::vector<QString> TGuiaEstadual::valores() const
{
    std::vector<QString> r;
    for (QLineEdit *e : m_campos)
        r.push_back(e->text());
    return r;
}

std::optional<int> PerguntarMesApuracao(QWidget *dono, const QDate &hoje)
{
    auto mes = platform::ui::inputQuery(dono, QStringLiteral("Mês de apuração"), QStringLiteral("Informe o mês com 2 dígitos:"),
                                        QStringLiteral("%1").arg(guias::MesAnterior(hoje), 2, 10, QLatin1Char('0')));
    if (!mes)
        return std::nullopt;
    const auto m = guias::LerMesDigitado(*mes);
    if (!m)
        platform::ui::showError(dono, QStringLiteral("O mês informado está em um formato inválido."));
    return m;
}

platform::Status TGuiaEstadual::BtnImportarIcmsClick()
{
    if (!m_servicos.escolherEmpresa || !m_servicos.escolherEmpresa(this))
        return platform::ui::silentAbort();
    const QDate hoje = m_servicos.hoje ? m_servicos.hoje() : QDate::currentDate();
    const auto m = PerguntarMesApuracao(this, hoje);
    if (!m)
        return platform::ui::silentAbort();
    // Um só ano para a tabela lida e para a referência.
    const guias::AnoGuia ano = guias::AnoDaGuia(m_guia, *m, m_servicos.exercicio, hoje);
    const std::vector<QString> cadastro = guias::ValoresImportados(m_guia, *m_servicos.empresas, ano, std::nullopt);
    const auto &campos = guias::CamposGuia(m_guia);
    for (size_t i = 0; i < campos.size(); ++i)
        if (campos[i].origem != guias::OrigemCampoGuia::Nenhuma && campos[i].origem != guias::OrigemCampoGuia::Valor &&
            campos[i].origem != guias::OrigemCampoGuia::Total)
            m_campos[i]->setText(cadastro[i]);
    if (!m_servicos.icmsDoMes)
        return {};
    auto v = m_servicos.icmsDoMes(*m, ano.ano);
    if (!v)
        return v.error();
    if (!v->has_value())
        return {};
    for (size_t i = 0; i < campos.size(); ++i)
        if (campos[i].origem == guias::OrigemCampoGuia::Valor || campos[i].origem == guias::OrigemCampoGuia::Total)
            m_campos[i]->setText(guias::TextoReais(**v));
    return {};
}

platform::Status TGuiaEstadual::BtnImprimirClick()
{
    if (m_servicos.previa)
        m_servicos.previa(guias::ImpressaoGuiaEstadual(m_guia, valores()), this);
    return {};
}

} // namespace fiscal::janelas
