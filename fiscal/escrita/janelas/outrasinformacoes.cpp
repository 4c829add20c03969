#include "fiscal/escrita/janelas/outrasinformacoes.h"

#include "fiscal/tabelas/campos.h"
#include "platform/db/dataset.h"
#include "platform/errors/abort.h"
#include "platform/ui/datasource.h"
#include "platform/ui/exitchecks.h"
#include "platform/ui/fieldcontrols.h"
#include "platform/ui/messagebox.h"

#include <QEvent>
#include <QFormLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace fiscal::janelas {

namespace cp = fiscal::campos;
namespace ui = platform::ui;
namespace esc = fiscal::escrita;
using platform::Status;

namespace {

struct CampoOutrasInf {
    int pagina;
    const char16_t *campo;
    const char *rotulo;
    bool moeda;
    bool soSaidas;
    bool soEntradas;
};

// Os campos de cada página, na ordem; os que só um dos livros tem vêm marcados.
const CampoOutrasInf kCamposOutrasInf[] = {
    {0, cp::TipoEmissao, "Emissão da NF (P - Própria, T - Terceiros)", false, false, false},
    {0, cp::TipoFrete, "Frete por conta (1- CIF / Remetente, 2- FOB / Destinatário)", false, false, false},
    {0, cp::MovimentaCombustiveis, "Esta NF movimenta combustíveis/solventes (S/N)", false, false, false},
    {0, cp::Saida_Cnpj, "Saída - Cnpj", false, false, false},
    {0, cp::Saida_IE, "Saída - Insc. Estadual", false, false, false},
    {0, cp::Saida_UF, "Saída - UF", false, false, false},
    {0, cp::Cod_Mun_Col, "Saída - Cód. Mun. (F2)", false, false, false},
    {0, cp::Entrega_Cnpj, "Entrega - Cnpj", false, false, false},
    {0, cp::Entrega_IE, "Entrega - Insc. Estadual", false, false, false},
    {0, cp::Entrega_UF, "Entrega - UF", false, false, false},
    {0, cp::Cod_Mun_Entg, "Entrega - Cód. Mun. (F2)", false, false, false},
    {0, cp::BnfcFscl, "Benefício Fiscal (0- Operação interna, 1- Com benefício, 2- Sem benefício)", false, false, false},
    {0, cp::AliqIntSaid, "Alíq. Interna de Saída", false, false, false},
    {0, cp::ImpRural, "Imposto Rural", true, false, true},
    {0, cp::Qtd_Vol, "Qtde. Volumes", false, false, false},
    {0, cp::Peso_Brt, "Peso Bruto", false, false, false},
    {0, cp::Peso_Liq, "Peso Líquido", false, false, false},
    {0, cp::Transp_CnpjCpf, "Transportadora - Cnpj", false, false, false},
    {0, cp::Transp_IE, "Transportadora - Inscrição Estadual", false, false, false},
    {0, cp::Transp_UF, "Transportadora - UF", false, false, false},
    {0, cp::Transp_Modalidade, "Modalidade Transporte (1 a 7)", false, false, false},
    {0, cp::Transp_Placa1, "Placa 1", false, false, false},
    {0, cp::Transp_PlacaUF1, "UF da placa 1", false, false, false},
    {0, cp::Transp_Placa2, "Placa 2", false, false, false},
    {0, cp::Transp_PlacaUF2, "UF da placa 2", false, false, false},
    {0, cp::Transp_Placa3, "Placa 3", false, false, false},
    {0, cp::Transp_PlacaUF3, "UF da placa 3", false, false, false},
    {1, cp::Cod_Nat_Padr, "Cód. Natureza Padrão (F2)", false, false, false},
    {1, cp::Cod_Inf, "Cód. Informação Complementar (F2)", false, false, false},
    {1, cp::Cod_Sit, "Cód. Situação do Documento Fiscal (F2)", false, false, false},
    {1, cp::Chv_NFe, "Chave NFe", false, false, false},
    {1, cp::VlrDesc, "Valor Desconto", true, false, false},
    {1, cp::VlrAbatNT, "Valor Abatimento não tributado e não comercial", true, false, false},
    {1, cp::VlrFrt, "Valor do Frete", true, false, false},
    {1, cp::VlrSgr, "Valor do Seguro", true, false, false},
    {1, cp::VLrDesp, "Valor de Despesas Acessórias", true, false, false},
    {1, cp::EmitiuECF, "Emitiu ECF para esta NF (S/N)", false, true, false},
    {1, cp::BCIcmsAT, "BC Icms AT", true, false, true},
    {1, cp::IcmsAT, "Icms AT", true, false, true},
    {2, cp::Pis_ST, "Pis ST", true, false, false},
    {2, cp::Cofins_ST, "Cofins ST", true, false, false},
    {2, cp::IR_ST, "IR ST", true, false, false},
    {2, cp::CSSL_ST, "CSSL ST", true, false, false},
    {2, cp::Pis, "Pis", true, false, false},
    {2, cp::Cofins, "Cofins", true, false, false},
    {2, cp::IR, "IR", true, false, false},
    {2, cp::CSLL, "CSLL", true, false, false},
    {2, cp::Vl_Forn, "Valor total fornecido/consumido", true, false, false},
    {2, cp::Vl_Serv, "Valor do Serviços Não Tributados", true, false, false},
    {2, cp::Vl_Terc, "Valor de Terceiros", true, false, false},
    {2, cp::VL_DA, "Valor Despesas Acessórias", true, false, false},
    {2, cp::Cod_Cons, "Cód. de Classe de Consumo", false, true, false},
    {2, cp::Cons_Kwh, "Consumo total acumulado em KWh", false, true, false},
};

} // namespace

TFrmOutrasInf::TFrmOutrasInf(QWidget *parent, esc::ConjuntosLancamento conjuntos, ServicosLancamento servicos)
    : QDialog(parent), m_conjuntos(conjuntos), m_regras(conjuntos), m_servicos(std::move(servicos))
{
    const bool saidas = conjuntos.livro == esc::Livro::Saidas;
    setObjectName(saidas ? QStringLiteral("TFrmSaidas_OutrasInf") : QStringLiteral("TFrmEntradas_OutrasInf"));
    setWindowTitle(saidas ? QStringLiteral("Livro Reg. Saídas: Outras Informações para o SPED")
                          : QStringLiteral("Livro Reg. Entradas: Outras Informações para o SPED"));
    m_fonte = new ui::DataSource(conjuntos.notas, this);
    m_checks = new ui::ExitChecks(this);
    auto *raiz = new QVBoxLayout(this);
    m_paginas = new QTabWidget(this);
    QWidget *paginas[3];
    const QString titulos[3] = {QStringLiteral("Dados &1"), QStringLiteral("Dados &2"), QStringLiteral("Dados &3")};
    for (int i = 0; i < 3; ++i) {
        paginas[i] = new QWidget(m_paginas);
        new QFormLayout(paginas[i]);
        m_paginas->addTab(paginas[i], titulos[i]);
    }
    for (const CampoOutrasInf &c : kCamposOutrasInf) {
        if ((c.soSaidas && !saidas) || (c.soEntradas && saidas))
            continue;
        QWidget *w = campo(paginas[c.pagina], QString::fromUtf16(c.campo), c.moeda);
        static_cast<QFormLayout *>(paginas[c.pagina]->layout())->addRow(QString::fromUtf8(c.rotulo), w);
    }
    raiz->addWidget(m_paginas);
    m_fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    m_fechar->setAutoDefault(false);
    connect(m_fechar, &QPushButton::clicked, this, [this] {
        // O que foi digitado fica na nota, que a janela de lançamento grava.
        if (auto s = m_fonte->updateRecord(); !s) {
            ui::showError(this, s.error());
            return;
        }
        accept();
    });
    raiz->addWidget(m_fechar);
    m_checks->addSkipTarget(m_fechar);

    const auto anexar = [this](const QString &nome, std::function<Status()> regra) {
        m_checks->attach(controle(nome), [this, regra](ui::FieldExit &) -> Status {
            if (auto s = m_fonte->updateRecord(); !s)
                return s;
            return regra();
        });
    };
    anexar(cp::Saida_Cnpj, [this] { return perguntar(m_regras.SairLocal(esc::LocalArmazenagem::Saida)); });
    anexar(cp::Entrega_Cnpj, [this] { return perguntar(m_regras.SairLocal(esc::LocalArmazenagem::Entrega)); });
    anexar(cp::Transp_CnpjCpf, [this] { return perguntar(m_regras.SairTransportadora()); });
}

TFrmOutrasInf::~TFrmOutrasInf() = default;

QWidget *TFrmOutrasInf::campo(QWidget *pagina, const QString &nome, bool moeda)
{
    ui::DbLineEdit *e = moeda ? new ui::DbCurrencyEdit(pagina) : new ui::DbLineEdit(pagina);
    e->setObjectName(nome);
    e->bind(m_fonte, nome);
    e->installEventFilter(this);
    m_controles.insert(nome, e);
    return e;
}

Status TFrmOutrasInf::perguntar(const esc::SaidaParticipante &p)
{
    if (p.achado)
        return {};
    if (ui::askYesCancel(this, p.pergunta) && m_servicos.cadastrarParticipante)
        m_servicos.cadastrarParticipante(this, p.texto);
    return ui::silentAbort();
}

bool TFrmOutrasInf::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() == QEvent::FocusIn && objeto == controle(cp::Entrega_Cnpj))
        m_regras.EntrarEntrega();
    return QDialog::eventFilter(objeto, evento);
}

} // namespace fiscal::janelas
