// As janelas de revisão do lote de DARF.
#include "fiscal/guias/janelas/darfalteracao.h"

#include "common/regras/calendario.h"
#include "fiscal/tabelas/campos.h"
#include "platform/db/table.h"
#include "platform/errors/abort.h"
#include "platform/ui/command.h"
#include "platform/ui/datasource.h"
#include "platform/ui/fieldcontrols.h"
#include "platform/ui/inputbox.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/servicehooks.h"

#include <QAction>
#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace fiscal::janelas {

namespace {

QString chavePreImpresso(bool simples)
{
    return simples ? QStringLiteral("DARFSimplesPreImpresso") : QStringLiteral("DARFNormalPreImpresso");
}

} // namespace

TDARFAlteracao::TDARFAlteracao(QWidget *parent, bool simples, platform::db::Table &darf, ServicosRevisaoDarf servicos)
    : TModelForm(parent), m_simples(simples), m_darf(darf), m_servicos(std::move(servicos))
{
    platform::ui::declareHooks(this, {{"lerConfiguracao", bool(m_servicos.lerConfiguracao)},
                                      {"gravarConfiguracao", bool(m_servicos.gravarConfiguracao)},
                                      {"importar", bool(m_servicos.importar), !simples}});
    setObjectName(simples ? QStringLiteral("TDARFSimplesAlteracao") : QStringLiteral("TDARFIRPJAlteracao"));
    Panel4()->setText(simples ? QStringLiteral("Simples") : QStringLiteral("IRPJ"));
    auto *fonte = new platform::ui::DataSource(&darf, this);
    setDataSource(fonte);

    auto *area = new QWidget(this);
    auto *form = new QFormLayout(area);
    namespace c = fiscal::campos;
    struct CampoRevisao {
        const char *campo;
        const char16_t *rotulo;
        int tipo;  // 0 texto, 1 data, 2 valor
    };
    std::vector<CampoRevisao> campos = {
        {c::NOME, simples ? u"Nome da Empresa" : u"Nome", 0},
        {c::TELEFONE, u"Telefone", 0},
        {c::OBSERVACOES, u"Observações", 0},
        {c::PERIODO, u"Período de Apuração", 1},
        {c::CGC, simples ? u"Número CNPJ" : u"Número do CPF ou CNPJ", 0},
    };
    if (simples) {
        campos.push_back({c::RECEITA_BRUTA_ACUMULADA, u"Valor da Receita Bruta Acumulada", 2});
        campos.push_back({c::PERCENTUAL, u"Percentual", 0});
    } else {
        campos.push_back({c::CODIGO_DA_RECEITA, u"Código da Receita", 0});
        campos.push_back({c::REFERENCIA, u"Número de Referência", 0});
        campos.push_back({c::DATA_DE_VENCIMENTO, u"Data de Vencimento", 1});
    }
    for (const CampoRevisao &v : {CampoRevisao{c::PRINCIPAL, u"Valor do Principal", 2},
                                  CampoRevisao{c::MULTA, u"Valor da Multa", 2},
                                  CampoRevisao{c::JUROS, u"Valor dos Juros", 2},
                                  CampoRevisao{c::TOTAL, u"Valor Total", 2}})
        campos.push_back(v);
    QWidget *primeiro = nullptr;
    for (const CampoRevisao &v : campos) {
        platform::ui::DbLineEdit *e = v.tipo == 1   ? new platform::ui::DbDateEdit(area)
                                      : v.tipo == 2 ? new platform::ui::DbCurrencyEdit(area)
                                                    : new platform::ui::DbLineEdit(area);
        e->bind(fonte, QString::fromUtf8(v.campo));
        e->setObjectName(QString::fromUtf8(v.campo));
        form->addRow(QString::fromUtf16(v.rotulo), e);
        if (!primeiro)
            primeiro = e;
    }
    corpo()->addWidget(area);
    if (primeiro)
        primeiro->setFocus();

    m_preImpresso = new QCheckBox(QStringLiteral("DARF Pré-Impresso"), this);
    m_preImpresso->setToolTip(QStringLiteral("Tamanho:   Largura=3000  Altura=1020  Unidade= 0.1 milímetro"));
    const QString lido = m_servicos.lerConfiguracao ? m_servicos.lerConfiguracao(chavePreImpresso(simples))
                                                    : QStringLiteral("S");
    m_preImpresso->setChecked(lido != u"N");
    auto *linha = new QHBoxLayout;
    linha->addWidget(m_preImpresso);
    auto *nota = new QLabel(QStringLiteral("Pré-Impresso - Configurações na Impressora: Unidade (Units) 0.1 milímetro  "
                                           "Largura= 3000    Comprimento=1020"),
                            this);
    nota->setWordWrap(true);
    linha->addWidget(nota, 1);
    corpo()->addLayout(linha);

    auto *botoes = new QHBoxLayout;
    auto *imprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
    botoes->addWidget(imprimir);
    connect(imprimir, &QPushButton::clicked, this, &TDARFAlteracao::BtnImprimirClick);
    if (simples) {
        auto *importar = new QPushButton(QStringLiteral("Importar dados cadastrais (sem valores)"), this);
        importar->setObjectName(QStringLiteral("BtnImportar"));
        botoes->addWidget(importar);
        connect(importar, &QPushButton::clicked, this,
                [this] { platform::ui::runCommand(this, [this] { return BtnImportarClick(); }); });
        auto *notaImportar = new QLabel(
            QStringLiteral("Para importar com valores você deve utilizar a opção Darf Simples do menu Relatórios."), this);
        notaImportar->setWordWrap(true);
        botoes->addWidget(notaImportar, 1);
        QAction *excluir = menuArquivo()->addAction(QStringLiteral("&Exclui todos"));
        excluir->setToolTip(QStringLiteral("Apaga todos os DARF's Simples"));
        excluir->setObjectName(QStringLiteral("ExcluiTodos1"));
        connect(excluir, &QAction::triggered, this,
                [this] { platform::ui::runCommand(this, [this] { return ExcluiTodos1Click(); }); });
    }
    botoes->addStretch();
    corpo()->addLayout(botoes);
    setWindowTitle(QStringLiteral("Vorn"));
}

bool TDARFAlteracao::preImpresso() const
{
    return m_preImpresso->isChecked();
}

void TDARFAlteracao::BtnImprimirClick()
{
    // Grava o que está em edição e fecha; quem abriu a janela imprime.
    if (m_darf.isEditing())
        if (platform::Status s = m_darf.post(); !s) {
            platform::ui::showError(this, s.error());
            return;
        }
    m_imprimir = true;
    accept();
}

platform::Status TDARFAlteracao::ExcluiTodos1Click()
{
    if (m_darf.isEditing())
        if (platform::Status s = m_darf.cancel(); !s)
            return s;
    if (platform::Status s = m_darf.emptyTable(); !s)
        return s;
    return m_darf.refresh();
}

platform::Status TDARFAlteracao::BtnImportarClick()
{
    auto periodo = platform::ui::inputQuery(this, QStringLiteral("Período de Apuração"),
                                            QStringLiteral("Informe o período no formato dd/mm/aaaa:"), m_ultimoPeriodo);
    if (!periodo)
        return platform::ui::silentAbort();
    m_ultimoPeriodo = *periodo;
    const auto dataPeriodo = comum::LerData(*periodo);
    if (!dataPeriodo) {
        platform::ui::showError(this, QStringLiteral("'%1' não é uma data válida.").arg(*periodo));
        return platform::ui::silentAbort();
    }
    auto vencimento = platform::ui::inputQuery(this, QStringLiteral("Vencimento"),
                                               QStringLiteral("Informe o vencimento no formato dd/mm/aaaa:"),
                                               m_ultimoVencimento);
    if (!vencimento)
        return platform::ui::silentAbort();
    m_ultimoVencimento = *vencimento;
    if (!comum::LerData(*vencimento)) {
        platform::ui::showError(this, QStringLiteral("'%1' não é uma data válida.").arg(*vencimento));
        return platform::ui::silentAbort();
    }
    if (!m_servicos.importar)
        return {};
    if (m_darf.isEditing())
        if (platform::Status s = m_darf.post(); !s)
            return s;
    platform::Status s = m_servicos.importar(this, *dataPeriodo, *vencimento);
    if (platform::Status r = m_darf.refresh(); !r && s)
        return r;
    return s;
}

void TDARFAlteracao::done(int resultado)
{
    if (!m_chaveGravada && m_servicos.gravarConfiguracao) {
        m_chaveGravada = true;
        m_servicos.gravarConfiguracao(chavePreImpresso(m_simples), m_preImpresso->isChecked() ? QStringLiteral("S")
                                                                                              : QStringLiteral("N"));
    }
    TModelForm::done(resultado);
}

} // namespace fiscal::janelas
