#include "fiscal/escrita/janelas/outrasinformacoes.h"

#include "common/regras/facilitadigitacao.h"
#include "fiscal/escrita/janelas/dialogoslivro.h"
#include "fiscal/escrita/regraslancamento.h"
#include "platform/errors/logfailure.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/navigator.h"

#include "fiscal/tabelas/campos.h"
#include "platform/db/dataset.h"
#include "platform/errors/abort.h"
#include "platform/ui/datasource.h"
#include "platform/ui/exitchecks.h"
#include "platform/ui/fieldcontrols.h"
#include "platform/ui/messagebox.h"

#include <QCheckBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>
#include <QFormLayout>
#include <QHash>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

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

// Os campos de cada página, na ordem (a da tecla Tab); os que só um dos livros tem
// vêm marcados.
const CampoOutrasInf kCamposOutrasInf[] = {
    {0, cp::TipoEmissao, " Emissão da NF ", false, false, false},
    {0, cp::TipoFrete, " Frete por conta ", false, false, false},
    {0, cp::MovimentaCombustiveis, "Esta NF movimenta combustíveis/solventes (S/N)", false, false, false},
    {0, cp::Transp_CnpjCpf, "Cnpj", false, false, false},
    {0, cp::Transp_IE, "Inscrição Estadual", false, false, false},
    {0, cp::Transp_UF, "UF", false, false, false},
    {0, cp::Transp_Modalidade, "Modalidade Transporte", false, false, false},
    {0, cp::Transp_Placa1, "Placa 1", false, false, false},
    {0, cp::Transp_PlacaUF1, "UF", false, false, false},
    {0, cp::Transp_Placa2, "Placa 2", false, false, false},
    {0, cp::Transp_PlacaUF2, "UF", false, false, false},
    {0, cp::Transp_Placa3, "Placa 3", false, false, false},
    {0, cp::Transp_PlacaUF3, "UF", false, false, false},
    {0, cp::Saida_Cnpj, "Cnpj", false, false, false},
    {0, cp::Saida_IE, "Insc. Estadual", false, false, false},
    {0, cp::Saida_UF, "UF", false, false, false},
    {0, cp::Cod_Mun_Col, "Cód. Mun. (F2)", false, false, false},
    {0, cp::Entrega_Cnpj, "Cnpj", false, false, false},
    {0, cp::Entrega_IE, "Insc. Estadual", false, false, false},
    {0, cp::Entrega_UF, "UF", false, false, false},
    {0, cp::Cod_Mun_Entg, "Cód. Mun. (F2)", false, false, false},
    {0, cp::BnfcFscl, "Benefício Fiscal", false, false, false},
    {0, cp::AliqIntSaid, "Alíq. Interna de Saída", false, false, false},
    {0, cp::ImpRural, "Imposto Rural", true, false, true},
    {0, cp::Qtd_Vol, "Qtde. Volumes", false, false, false},
    {0, cp::Peso_Brt, "Peso Bruto", false, false, false},
    {0, cp::Peso_Liq, "Peso Líquido", false, false, false},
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

// O quadro em que o campo aparece na sua página; vazio: direto na página.
QString quadroOutrasInf(const QString &campo)
{
    if (campo == cp::MovimentaCombustiveis)
        return QStringLiteral(" Sintegra - Registro 88 ");
    if (campo == cp::Saida_Cnpj || campo == cp::Saida_IE || campo == cp::Saida_UF || campo == cp::Cod_Mun_Col
        || campo == cp::Entrega_Cnpj || campo == cp::Entrega_IE || campo == cp::Entrega_UF || campo == cp::Cod_Mun_Entg)
        return QStringLiteral(" Informações sobre locais de armazenagem ");
    if (campo == cp::Transp_CnpjCpf || campo == cp::Transp_IE || campo == cp::Transp_UF
        || campo == cp::Transp_Modalidade || campo == cp::Transp_Placa1 || campo == cp::Transp_PlacaUF1
        || campo == cp::Transp_Placa2 || campo == cp::Transp_PlacaUF2 || campo == cp::Transp_Placa3
        || campo == cp::Transp_PlacaUF3)
        return QStringLiteral(" Transportadora ");
    if (campo == cp::BCIcmsAT || campo == cp::IcmsAT)
        return QStringLiteral(" Icms por Substituição Tributária - Antecipação");
    if (campo == cp::Vl_Forn || campo == cp::Vl_Serv || campo == cp::Vl_Terc || campo == cp::VL_DA)
        return QStringLiteral(" Energia Elétrica / Gás ");
    if (campo == cp::Cod_Cons || campo == cp::Cons_Kwh)
        return QStringLiteral(" Para empresas fornecedoras de Energia Elétrica / Gás / Água ");
    return {};
}

// Dentro do quadro dos locais de armazenagem, o local de retirada e o de entrega.
QString subquadroOutrasInf(const QString &campo)
{
    if (campo == cp::Saida_Cnpj || campo == cp::Saida_IE || campo == cp::Saida_UF || campo == cp::Cod_Mun_Col)
        return QStringLiteral(" Saída ");
    if (campo == cp::Entrega_Cnpj || campo == cp::Entrega_IE || campo == cp::Entrega_UF || campo == cp::Cod_Mun_Entg)
        return QStringLiteral(" Entrega ");
    return {};
}

// As listas de códigos: o campo guarda o começo do item, do tamanho do código.
struct ListaOutrasInf {
    const char16_t *campo;
    int largura;
    QStringList itens;
};

const std::vector<ListaOutrasInf> &listasOutrasInf()
{
    static const std::vector<ListaOutrasInf> listas{
        {cp::Transp_Modalidade, 1,
         {QStringLiteral("1- Rodoviário"), QStringLiteral("2- Ferroviário"), QStringLiteral("3- Rodo-ferroviário"),
          QStringLiteral("4- Aquaviário"), QStringLiteral("5- Dutoviário"), QStringLiteral("6- Aéreo"),
          QStringLiteral("7- Outro")}},
        {cp::BnfcFscl, 1,
         {QStringLiteral("0- Operação interna"), QStringLiteral("1- Com benefício"), QStringLiteral("2- Sem benefício")}},
    };
    return listas;
}

// Os modelos de documento dos cupons referenciados.
QStringList modelosCupom()
{
    return {QStringLiteral("01 - Nota Fiscal"), QStringLiteral("1B - Nota Fiscal Avulsa"),
            QStringLiteral("02 - Nota Fiscal de Venda a Consumidor"), QStringLiteral("2D - Cupom Fiscal emitido por ECF"),
            QStringLiteral("2E - Bilhete de Passagem emitido por ECF"), QStringLiteral("04 - Nota Fiscal de Produtor"),
            QStringLiteral("06 - Nota Fiscal/Conta de Energia Elétrica"),
            QStringLiteral("07 - Nota Fiscal de Serviço de Transporte"),
            QStringLiteral("08 - Conhecimento de Transporte Rodoviário de Cargas"),
            QStringLiteral("8B - Conhecimento de Transporte de Cargas Avulso"),
            QStringLiteral("09 - Conhecimento de Transporte Aquaviário de Cargas"),
            QStringLiteral("10 - Conhecimento Aéreo"),
            QStringLiteral("11 - Conhecimento de Transporte Ferroviário de Cargas"),
            QStringLiteral("13 - Bilhete de Passagem Rodoviário"), QStringLiteral("14 - Bilhete de Passagem Aquaviário"),
            QStringLiteral("15 - Bilhete de Passagem e Nota de Bagagem"), QStringLiteral("17 - Despacho de Transporte"),
            QStringLiteral("16 - Bilhete de Passagem Ferroviário"), QStringLiteral("18 - Resumo de Movimento Diário"),
            QStringLiteral("20 - Ordem de Coleta de Cargas"),
            QStringLiteral("21 - Nota Fiscal de Serviço de Comunicação"),
            QStringLiteral("22 - Nota Fiscal de Serviço de Telecomunicação"), QStringLiteral("23 - GNRE"),
            QStringLiteral("24 - Autorização de Carregamento e Transporte"), QStringLiteral("25 - Manifesto de Carga"),
            QStringLiteral("26 - Conhecimento de Transporte Multimodal de Cargas"),
            QStringLiteral("27 - Nota Fiscal de Transporte Ferroviário de Cargas"),
            QStringLiteral("28 - Nota Fiscal/Conta de Fornecimento de Gás Canalizado"),
            QStringLiteral("29 - Nota Fiscal/Conta de Fornecimento de Água Canalizada"),
            QStringLiteral("30 - Bilhete/Recibo do Passageiro"), QStringLiteral("55 - Nota Fiscal Eletrônica"),
            QStringLiteral("57 - Conhecimento de Transporte Eletrônico – CT-e")};
}

// Um campo de uma tabela de complementos: o rótulo, o tipo do controle e, nas
// listas, os itens e a largura do código.
enum class TipoCampoDetalhe { Texto, Moeda, Data, Lista };
struct CampoDetalhe {
    const char16_t *campo;
    const char *rotulo;
    TipoCampoDetalhe tipo = TipoCampoDetalhe::Texto;
    QStringList itens = {};
    int largura = 1;
};

// Uma página de complementos: a tabela, o texto que a explica, os campos, as
// colunas da grade e o campo que recebe o foco ao incluir.
struct PaginaDetalhe {
    platform::db::Dataset *tabela;
    QString titulo;
    QString explicacao;
    std::vector<CampoDetalhe> campos;
    QList<QPair<const char16_t *, const char *>> colunas;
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
        if (i > 0)
            new QFormLayout(paginas[i]);
        m_paginas->addTab(paginas[i], titulos[i]);
    }
    // A primeira página em duas colunas, para caber na tela: a emissão, o frete e o
    // transporte à esquerda; os locais de armazenagem e as quantidades à direita.
    QFormLayout *colunas[2];
    auto *lado = new QHBoxLayout(paginas[0]);
    for (QFormLayout *&coluna : colunas) {
        auto *w = new QWidget(paginas[0]);
        coluna = new QFormLayout(w);
        coluna->setContentsMargins(0, 0, 0, 0);
        lado->addWidget(w, 1, Qt::AlignTop);
    }
    const auto colunaDoCampo = [](const QString &nome) {
        return nome == cp::TipoEmissao || nome == cp::TipoFrete || nome == cp::MovimentaCombustiveis
                       || nome.startsWith(QStringLiteral("Transp_"))
                   ? 0
                   : 1;
    };
    // O formulário do campo: o da página, ou o do seu quadro, criado no primeiro campo.
    QHash<QString, QFormLayout *> quadros;
    const auto formularioDoCampo = [&paginas, &quadros, &colunas, &colunaDoCampo](int pagina,
                                                                                 const QString &nome) -> QFormLayout * {
        auto *formulario = pagina == 0 ? colunas[colunaDoCampo(nome)]
                                       : static_cast<QFormLayout *>(paginas[pagina]->layout());
        const QString titulo = quadroOutrasInf(nome);
        if (titulo.isEmpty())
            return formulario;
        QFormLayout *&doQuadro = quadros[titulo];
        if (!doQuadro) {
            auto *quadro = new QGroupBox(titulo, formulario->parentWidget());
            doQuadro = new QFormLayout(quadro);
            formulario->addRow(quadro);
        }
        const QString subtitulo = subquadroOutrasInf(nome);
        if (subtitulo.isEmpty())
            return doQuadro;
        QFormLayout *&doSubquadro = quadros[titulo + subtitulo];
        if (!doSubquadro) {
            auto *subquadro = new QGroupBox(subtitulo, doQuadro->parentWidget());
            doSubquadro = new QFormLayout(subquadro);
            doQuadro->addRow(subquadro);
        }
        return doSubquadro;
    };
    for (const CampoOutrasInf &c : kCamposOutrasInf) {
        if ((c.soSaidas && !saidas) || (c.soEntradas && saidas))
            continue;
        const QString nome = QString::fromUtf16(c.campo);
        QWidget *w = nullptr;
        for (const ListaOutrasInf &l : listasOutrasInf())
            if (nome == QStringView(l.campo))
                w = lista(paginas[c.pagina], nome, l.itens, l.largura);
        if (nome == cp::Cod_Sit) {
            // As situações do documento, da tabela do sistema: "00 - Documento regular".
            QStringList situacoes;
            if (platform::db::Dataset *t = conjuntos.situacoes; t && t->isActive() && t->first())
                while (!t->eof()) {
                    situacoes << t->field(cp::Cod_Sit).asString() + QStringLiteral(" - ")
                                     + t->field(cp::DescrSit).asString();
                    if (!t->next())
                        break;
                }
            w = lista(paginas[c.pagina], nome, situacoes, 2);
        }
        if (nome == cp::TipoEmissao || nome == cp::TipoFrete) {
            // A emissão e o frete são escolhas de um quadro cada.
            const bool emissao = nome == cp::TipoEmissao;
            auto *grupo = new ui::DbRadioGroup(
                QString::fromUtf8(c.rotulo),
                emissao ? std::vector<std::pair<QString, QString>>{{QStringLiteral("Própria"), QStringLiteral("P")},
                                                                   {QStringLiteral("Terceiros"), QStringLiteral("T")}}
                        : std::vector<std::pair<QString, QString>>{{QStringLiteral("1- CIF / Remetente"), QStringLiteral("1")},
                                                                   {QStringLiteral("2- FOB / Destinatário"), QStringLiteral("2")}},
                paginas[c.pagina]);
            grupo->setObjectName(nome);
            grupo->bind(m_fonte, nome);
            m_controles.insert(nome, grupo);
            formularioDoCampo(c.pagina, nome)->addRow(grupo);
            continue;
        }
        if (nome == cp::MovimentaCombustiveis || nome == cp::EmitiuECF) {
            auto *caixa = new ui::DbCheckBox(QString::fromUtf8(c.rotulo).section(QStringLiteral(" ("), 0, 0), paginas[c.pagina]);
            caixa->setObjectName(nome);
            caixa->setTextValues(QStringLiteral("S"), QStringLiteral("N"));
            caixa->bind(m_fonte, nome);
            m_controles.insert(nome, caixa);
            formularioDoCampo(c.pagina, nome)->addRow(QString(), caixa);
            continue;
        }
        if (!w)
            w = campo(paginas[c.pagina], nome, c.moeda);
        if (nome == cp::Cod_Nat_Padr)
            w->setToolTip(QStringLiteral("Natureza da Operação/Prestação informada na NF"));
        else if (nome == cp::VlrAbatNT)
            w->setToolTip(QStringLiteral("Exemplo: desconto de ICMS nas remessas para Zona Franca de Manaus"));
        else if (nome == cp::Pis_ST || nome == cp::Cofins_ST || nome == cp::IR_ST || nome == cp::CSSL_ST)
            w->setToolTip(QStringLiteral("Retenção por Substituição Tributária"));
        formularioDoCampo(c.pagina, nome)->addRow(QString::fromUtf8(c.rotulo), w);
    }
    montarDetalhes(saidas);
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
    // A página mostrada põe o foco no seu primeiro campo.
    connect(m_paginas, &QTabWidget::currentChanged, this, [this](int) {
        if (QWidget *primeiro = m_primeiroDaPagina.value(m_paginas->currentWidget()))
            QTimer::singleShot(0, primeiro, [primeiro] { primeiro->setFocus(Qt::OtherFocusReason); });
    });
    // Do tamanho da primeira página, sem passar da altura da tela.
    const QSize conteudo = paginas[0]->sizeHint();
    int altura = conteudo.height() + 3 * m_fechar->sizeHint().height() + 40;
    if (QScreen *tela = screen())
        altura = std::min(altura, tela->availableGeometry().height() - 40);
    resize(conteudo.width() + 60, altura);
}

QWidget *TFrmOutrasInf::lista(QWidget *pagina, const QString &nome, const QStringList &itens, int largura)
{
    auto *c = new TComboCodigo(pagina, itens, largura);
    c->setObjectName(nome);
    c->bind(m_fonte, nome);
    m_controles.insert(nome, c);
    return c;
}

void TFrmOutrasInf::montarDetalhes(bool saidas)
{
    const QString explicaDocumentos = QStringLiteral(
        "Este registro tem por objetivo informar, detalhadamente, outros documentos fiscais que tenham sido "
        "mencionados nas informações complementares do documento que está sendo escriturado no livro.");
    const QString explicaProcessos = QStringLiteral(
        "Este registro deve ser apresentado sempre que no campo de informações complementares da nota fiscal "
        "constar a indicação de processo referenciado.");
    const QString explicaArrecadacao = QStringLiteral(
        "Este registro deve ser apresentado sempre que no campo de informações complementares da nota fiscal "
        "constar a indicação de documento de arrecadação referenciado.");
    const QString explicaCupons = QStringLiteral(
        "Este registro será utilizado para informar, detalhadamente, cupons fiscais que tenham sido mencionados "
        "nas informações complementares do documento que está sendo escriturado no livro.");
    const QString explicaServicos = QStringLiteral(
        "Este registro tem por objetivo informar dados da prestação de serviços sob não incidência ou não "
        "tributados pelo Icms e ainda detalhes sobre a retenção de Imposto de Renda Retido na Fonte (Irrf) e de "
        "contribuições previdenciárias.");
    using T = TipoCampoDetalhe;
    const escrita::ConjuntosLancamento &c = m_conjuntos;
    std::vector<std::pair<QString, std::vector<PaginaDetalhe>>> grupos;
    grupos.push_back(
        {QStringLiteral("&Referências"),
         {{c.nfRf, QStringLiteral("Documento Fiscal Referenciado"), explicaDocumentos,
           {{cp::NotaRef, "Nota"}, {cp::NotaRefA, "Nota a"}},
           {{cp::NotaRef, "Nota"}, {cp::NotaRefA, "Nota A"}}},
          {c.pcRf, QStringLiteral("Processo Referenciado"), explicaProcessos,
           {{cp::Num_Proc, "Identificação do Processo"},
            {cp::Ind_Proc, "Indicador da origem do processo", T::Lista,
             {QStringLiteral("0  - Sefaz"), QStringLiteral("1  - Justiça Federal"),
              QStringLiteral("2  - Justiça Estadual"), QStringLiteral("3  - Secex/SRF"), QStringLiteral("9  - Outros")}}},
           {{cp::Num_Proc, "Identificação do Processo"}}},
          {c.doRf, QStringLiteral("Documento de Arrecadação Referenciado"), explicaArrecadacao,
           {{cp::Cod_DA, "Modelo de Documento de Arrecadação", T::Lista,
             {QStringLiteral("0  - Documento estadual de arrecadação"), QStringLiteral("1  - GNRE")}},
            {cp::UF, "UF"},
            {cp::Num_DA, "Número do Doc. de Arrecadação"},
            {cp::Cod_Aut, "Cód. completo da autenticação bancária"},
            {cp::VL_DA, "Valor", T::Moeda},
            {cp::Dt_Vcto, "Dt. Vencto.", T::Data},
            {cp::Dt_Pgto, "Dt. Pagto.", T::Data}},
           {{cp::Cod_DA, "Cód. Mod."}, {cp::UF, "UF"}, {cp::Num_DA, "Núm. Doc. Arrec."}, {cp::Cod_Aut, "Cód. Aut."},
            {cp::VL_DA, "Valor"}, {cp::Dt_Vcto, "Vencimento"}, {cp::Dt_Pgto, "Pagamento"}}},
          {c.cfRf, QStringLiteral("Cupom Fiscal Referenciado"), explicaCupons,
           {{cp::Cod_Mod, "Modelo do Documento Fiscal", T::Lista, modelosCupom(), 2},
            {cp::ECF_Fab, "Número de série de fabricação do ECF"},
            {cp::ECF_Cx, "Número do Caixa atribuído ao ECF"},
            {cp::Num_Doc, "Número do Cupom"},
            {cp::Dt_Doc, "Data", T::Data}},
           {{cp::Cod_Mod, "Modelo"}, {cp::ECF_Fab, "Fabricação"}, {cp::ECF_Cx, "Caixa"}, {cp::Num_Doc, "Cupom"},
            {cp::Dt_Doc, "Data"}}}}});
    if (saidas) {
        grupos.push_back({QStringLiteral("&Serviços"),
                          {{c.nfTb, QStringLiteral("Serviços"), explicaServicos,
                            {{cp::Vl_Serv_NT, "Valor do Serviço", T::Moeda},
                             {cp::Vl_BC_Issqn, "BC Iss", T::Moeda},
                             {cp::Vl_Issqn, "Iss", T::Moeda},
                             {cp::Vl_BC_Irrf, "BC Irrf", T::Moeda},
                             {cp::Vl_Irrf, "Irrf", T::Moeda},
                             {cp::Vl_BC_Prev, "BC Inss", T::Moeda},
                             {cp::Vl_Prev, "Inss", T::Moeda}},
                            {{cp::Vl_Serv_NT, "Valor do Serviço"}, {cp::Vl_Issqn, "Iss"}, {cp::Vl_Irrf, "Irrf"},
                             {cp::Vl_Prev, "Inss"}}}}});
        grupos.push_back(
            {QStringLiteral("&Transportadoras"),
             {{c.ccRc, QStringLiteral("Rodoviário (08, 8B)"), QString(),
               {{cp::Cod_Part_Consg, "Cnpj Consignatário"},
                {cp::Cod_Part_Red, "Cnpj redespachante"},
                {cp::Ind_Frt_Red, "Indicador do redespacho", T::Lista,
                 {QStringLiteral("0 - Sem redespacho"), QStringLiteral("1 - Por conta do emitente"),
                  QStringLiteral("2 - Por conta do destinatário"), QStringLiteral("9 - Outros")}},
                {cp::Veic_ID, "Placa do veículo"},
                {cp::Vl_Liq_Frt, "Valor líquido do frete", T::Moeda},
                {cp::Vl_Sec_Cat, "Valor do SEC/CAT", T::Moeda},
                {cp::Vl_Desp, "Valor do despacho", T::Moeda},
                {cp::Vl_Pedg, "Valor do pedágio", T::Moeda},
                {cp::Vl_Out, "Outros valores", T::Moeda},
                {cp::Vl_Frt, "Valor total do frete", T::Moeda}},
               {{cp::Cod_Part_Consg, "Consignatário"}, {cp::Veic_ID, "Placa"}, {cp::Vl_Frt, "Frete"}}},
              {c.ccAc, QStringLiteral("Aquaviário (09)"), QString(),
               {{cp::Cod_Part_Consg, "Cnpj Consignatário"},
                {cp::Ind_Veic, "Tipo da embarcação", T::Lista,
                 {QStringLiteral("0 - Embarcação"), QStringLiteral("1 - Empurrador/rebocador")}},
                {cp::Veic_ID, "Identificação da embarcação (IRIM ou Registro CPP)"},
                {cp::Ind_Nav, "Tipo da navegação", T::Lista,
                 {QStringLiteral("0 - Interior"), QStringLiteral("1 - Cabotagem")}},
                {cp::Viagem, "Viagem"},
                {cp::Vl_Frt_Liq, "Valor líquido do frete", T::Moeda},
                {cp::Vl_Desp_Port, "Despesas portuárias", T::Moeda},
                {cp::Vl_Desp_Car_Desc, "Despesas de carga e descarga", T::Moeda},
                {cp::Vl_Out, "Outros valores", T::Moeda},
                {cp::Vl_Frt_Brt, "Valor bruto do frete", T::Moeda},
                {cp::Vl_Frt_MM, "Adicional de frete da marinha mercante", T::Moeda}},
               {{cp::Cod_Part_Consg, "Consignatário"}, {cp::Veic_ID, "Embarcação"}, {cp::Vl_Frt_Brt, "Frete"}}},
              {c.ccAr, QStringLiteral("Aéreo (10)"), QString(),
               {{cp::Veic_ID, "Identificação da Aeronave (DAC)"},
                {cp::Viagem, "Viagem"},
                {cp::Ind_Tfa, "Tarifa", T::Lista,
                 {QStringLiteral("0 - Exp."), QStringLiteral("1 - Enc."), QStringLiteral("2 - C.I."),
                  QStringLiteral("3 - Outra")}},
                {cp::Vl_Peso_Tx, "Peso taxado", T::Moeda},
                {cp::Vl_Tx_Terr, "Taxa terrestre", T::Moeda},
                {cp::Vl_Tx_Red, "Taxa de redespacho", T::Moeda},
                {cp::Vl_Out, "Outros valores", T::Moeda},
                {cp::Vl_Tx_Adv, "Taxa ad valorem", T::Moeda}},
               {{cp::Veic_ID, "Aeronave"}, {cp::Viagem, "Viagem"}}}}});
    } else {
        grupos.push_back(
            {QStringLiteral("&Importação"),
             {{c.opIm, QStringLiteral("Importação"), QString(),
               {{cp::Cod_Doc_Imp, "Cód. Documento de Importação", T::Lista,
                 {QStringLiteral("0 - Declaração de Importação"),
                  QStringLiteral("1 - Declaração Simplificada de Importação")}},
                {cp::Num_Doc_Imp, "Nº Documento Importação"},
                {cp::Pis_Imp, "Pis", T::Moeda},
                {cp::Cofins_Imp, "Cofins", T::Moeda}},
               {{cp::Cod_Doc_Imp, "Cód. Doc."}, {cp::Num_Doc_Imp, "Nº Documento"}, {cp::Pis_Imp, "Pis"},
                {cp::Cofins_Imp, "Cofins"}}}}});
    }
    for (auto &[tituloGrupo, paginas] : grupos) {
        QWidget *alvo = nullptr;
        QTabWidget *sub = nullptr;
        if (paginas.size() > 1) {
            sub = new QTabWidget(m_paginas);
            alvo = sub;
        }
        for (PaginaDetalhe &p : paginas) {
            if (!p.tabela)
                continue;
            QWidget *pagina = new QWidget(alvo ? alvo : m_paginas);
            auto *v = new QVBoxLayout(pagina);
            auto *fonte = new ui::DataSource(p.tabela, pagina);
            auto *navegador = new ui::Navigator(pagina);
            navegador->setDataSource(fonte);
            navegador->setVisibleActions({ui::Navigator::Action::First, ui::Navigator::Action::Prior,
                                          ui::Navigator::Action::Next, ui::Navigator::Action::Last,
                                          ui::Navigator::Action::Insert, ui::Navigator::Action::Delete,
                                          ui::Navigator::Action::Post, ui::Navigator::Action::Cancel});
            v->addWidget(navegador);
            if (!p.explicacao.isEmpty()) {
                auto *texto = new QLabel(p.explicacao, pagina);
                texto->setWordWrap(true);
                v->addWidget(texto);
            }
            auto *form = new QFormLayout;
            QWidget *primeiro = nullptr;
            QWidget *aoIncluir = nullptr;
            for (const CampoDetalhe &cd : p.campos) {
                const QString nome = QString::fromUtf16(cd.campo);
                QWidget *w = nullptr;
                switch (cd.tipo) {
                case T::Lista: {
                    auto *combo = new TComboCodigo(pagina, cd.itens, cd.largura);
                    combo->bind(fonte, nome);
                    w = combo;
                    break;
                }
                case T::Data: {
                    auto *e = new ui::DbDateEdit(pagina);
                    e->setTypingAid(comum::BarraDaDataNoCampo);
                    e->bind(fonte, nome);
                    w = e;
                    break;
                }
                case T::Moeda: {
                    auto *e = new ui::DbCurrencyEdit(pagina);
                    e->bind(fonte, nome);
                    e->installEventFilter(this);
                    w = e;
                    break;
                }
                case T::Texto: {
                    auto *e = new ui::DbLineEdit(pagina);
                    e->bind(fonte, nome);
                    w = e;
                    break;
                }
                }
                w->setObjectName(p.tabela->name() + u'.' + nome);
                m_controlesDetalhe.insert(w->objectName(), w);
                form->addRow(QString::fromUtf8(cd.rotulo), w);
                if (!primeiro)
                    primeiro = w;
                if (!aoIncluir && (nome == cp::Cod_Part_Consg || nome == cp::Veic_ID))
                    aoIncluir = w;
                if (nome == cp::Cod_Part_Consg || nome == cp::Cod_Part_Red) {
                    const QString tabela = p.tabela == c.ccRc ? QStringLiteral("CCRC") : QStringLiteral("CCAC");
                    m_checks->attach(w, [this, fonte, nome, tabela](ui::FieldExit &) -> Status {
                        if (auto s = fonte->updateRecord(); !s)
                            return s;
                        return sairParticipanteTransporte(*fonte->dataset(), nome, tabela);
                    });
                }
            }
            v->addLayout(form);
            auto *grade = new ui::DbGrid(pagina);
            QList<ui::DatasetModel::Column> colunas;
            for (const auto &[campo, titulo] : p.colunas)
                colunas.append({QString::fromUtf16(campo), QString::fromUtf8(titulo)});
            grade->setDataSource(fonte, colunas);
            grade->setFocusPolicy(Qt::NoFocus);
            v->addWidget(grade, 1);
            m_primeiroDaPagina.insert(pagina, primeiro);
            if (aoIncluir || primeiro) {
                QWidget *foco = aoIncluir ? aoIncluir : primeiro;
                fonte->setBeforeAction([this, foco](ui::Navigator::Action a) -> Status {
                    if (a == ui::Navigator::Action::Insert)
                        QTimer::singleShot(0, this, [foco] { foco->setFocus(Qt::OtherFocusReason); });
                    return {};
                });
            }
            if (sub)
                sub->addTab(pagina, p.titulo);
            else
                m_paginas->addTab(pagina, tituloGrupo);
        }
        if (sub) {
            if (sub->count() == 0) {
                delete sub;
                continue;
            }
            m_paginas->addTab(sub, tituloGrupo);
            connect(sub, &QTabWidget::currentChanged, this, [this, sub](int) {
                if (QWidget *primeiro = m_primeiroDaPagina.value(sub->currentWidget()))
                    QTimer::singleShot(0, primeiro, [primeiro] { primeiro->setFocus(Qt::OtherFocusReason); });
            });
            m_primeiroDaPagina.insert(sub, m_primeiroDaPagina.value(sub->widget(0)));
        }
    }
}

Status TFrmOutrasInf::sairParticipanteTransporte(platform::db::Dataset &detalhe, const QString &campo,
                                                 const QString &tabela)
{
    QString texto = detalhe.field(campo).asString();
    if (m_conjuntos.notas->isEditing() && !texto.contains(u'.')) {
        const QString formatado = escrita::FormatarCnpjCpf(texto);
        if (formatado != texto) {
            if (!detalhe.isEditing())
                platform::logFailure(detalhe.edit(), u"outras informações: editar o transporte");
            detalhe.field(campo).setAsString(formatado);
            texto = formatado;
        }
    }
    if (texto.isEmpty())
        return {};
    platform::db::Dataset *f = m_conjuntos.fornecedores;
    const auto achou = f && f->isActive() ? f->locate(cp::CGC, {texto}) : platform::Result<bool>(false);
    if (achou && *achou) {
        if (!detalhe.isEditing())
            platform::logFailure(detalhe.edit(), u"outras informações: editar o transporte");
        detalhe.field(campo).setAsString(f->field(cp::CGC).asString());
        return {};
    }
    const QString pergunta = QStringLiteral("Tabela: ") + tabela
                             + QStringLiteral(" - SPED\r\rCliente/Fornecedor não cadastrado. \rCNPJ: ") + texto
                             + QStringLiteral("\rNF: ") + m_conjuntos.notas->field(cp::Nota).asString()
                             + QStringLiteral("\rDeseja cadastrá-lo agora ?");
    if (ui::askYesCancel(this, pergunta) && m_servicos.cadastrarParticipante)
        m_servicos.cadastrarParticipante(this, texto, QString());
    return ui::silentAbort();
}

TFrmOutrasInf::~TFrmOutrasInf() = default;

QWidget *TFrmOutrasInf::campo(QWidget *pagina, const QString &nome, bool moeda)
{
    ui::DbLineEdit *e = moeda ? new ui::DbCurrencyEdit(pagina) : new ui::DbLineEdit(pagina);
    e->setObjectName(nome);
    e->bind(m_fonte, nome);
    e->installEventFilter(this);
    m_controles.insert(nome, e);
    m_campoDoControle.insert(e, nome);
    return e;
}

Status TFrmOutrasInf::perguntar(const esc::SaidaParticipante &p)
{
    if (p.achado)
        return {};
    if (ui::askYesCancel(this, p.pergunta) && m_servicos.cadastrarParticipante)
        m_servicos.cadastrarParticipante(this, p.texto, QString());
    return ui::silentAbort();
}

bool TFrmOutrasInf::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() == QEvent::FocusIn && objeto == controle(cp::Entrega_Cnpj))
        m_regras.EntrarEntrega();
    if (evento->type() == QEvent::KeyPress) {
        auto *tecla = static_cast<QKeyEvent *>(evento);
        // Nos campos de valor, o "." do teclado numérico é a vírgula decimal.
        // As quantidades e os pesos também.
        const QString campoDoControle = m_campoDoControle.value(objeto);
        auto *valor = qobject_cast<ui::DbCurrencyEdit *>(objeto) ? qobject_cast<ui::DbLineEdit *>(objeto) : nullptr;
        if (!valor && (campoDoControle == cp::Qtd_Vol || campoDoControle == cp::Peso_Brt || campoDoControle == cp::Peso_Liq))
            valor = qobject_cast<ui::DbLineEdit *>(objeto);
        if (valor && tecla->text() == u"." && !valor->isReadOnly()) {
            valor->end(false);
            QKeyEvent virgula(QEvent::KeyPress, Qt::Key_Comma, Qt::NoModifier, QStringLiteral(","));
            QCoreApplication::sendEvent(valor, &virgula);
            return true;
        }
        if (tecla->key() == Qt::Key_F2) {
            const QString nome = m_campoDoControle.value(objeto);
            std::function<std::optional<QString>(QWidget *)> pesquisa;
            if (nome == cp::Cod_Mun_Col || nome == cp::Cod_Mun_Entg) {
                if (m_conjuntos.notas->isEditing())
                    pesquisa = m_servicos.pesquisarMunicipio;
            } else if (nome == cp::Cod_Nat_Padr) {
                pesquisa = m_servicos.pesquisarNatureza;
            } else if (nome == cp::Cod_Inf) {
                pesquisa = m_servicos.pesquisarInformacao;
            }
            if (pesquisa) {
                if (const auto codigo = pesquisa(this)) {
                    if (!m_conjuntos.notas->isEditing())
                        platform::logFailure(m_conjuntos.notas->edit(), u"outras informações: editar para a pesquisa");
                    m_conjuntos.notas->field(nome).setAsString(*codigo);
                }
                return true;
            }
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

} // namespace fiscal::janelas
