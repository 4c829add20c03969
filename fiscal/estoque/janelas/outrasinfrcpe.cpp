// As informações de uma linha do RCPE para o SPED.
#include "fiscal/estoque/janelas/lancarcpe.h"

#include "fiscal/cadastros/janelas/comboprefixo.h"
#include "fiscal/tabelas/campos.h"
#include "platform/ui/fieldcontrols.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/navigator.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace fiscal::estoque::janelas {

namespace cp = fiscal::campos;
namespace ui = platform::ui;

namespace {

// The rows for the CST_Ipi combo. A row must begin with its two-digit code, because the combo is
// built with width 2: "50  - Saída tributada" is cut to "50". A space or sign before the code
// would end up in the field.
QStringList listaCstIpi()
{
    return {QStringLiteral("00  - Entrada com recuperação de crédito"), QStringLiteral("01  - Entrada tributada com alíquota zero"),
            QStringLiteral("02  - Entrada isenta"), QStringLiteral("03  - Entrada não-tributada"),
            QStringLiteral("04  - Entrada imune"), QStringLiteral("05  - Entrada com suspensão"),
            QStringLiteral("49  - Outras entradas"), QStringLiteral("50  - Saída tributada"),
            QStringLiteral("51  - Saída tributada com alíquota zero"), QStringLiteral("52  - Saída isenta"),
            QStringLiteral("53  - Saída não-tributada"), QStringLiteral("54  - Saída imune"),
            QStringLiteral("55  - Saída com suspensão"), QStringLiteral("99  - Outras saídas")};
}

// Feeds both CST_Pis and CST_Cofins, so a change here alters the two combos together. The
// two-digit code has to come first in the row, since both are built with width 2 and "06  -
// Operação Tributável - Alíquota zero" is kept as "06".
QStringList listaCstPisCofins()
{
    return {QStringLiteral("01  - Operação Tributável - Base de Cálculo = Valor da Operação Alíquota Normal "
                           "(Cumulativo/Não Cumulativo)"),
            QStringLiteral("02  - Operação Tributável - Base de Calculo = Valor da Operação (Alíquota Diferenciada)"),
            QStringLiteral("03  - Operação Tributável - Base de Calculo = Quantidade Vendida x Alíquota por Unidade "
                           "de Produto"),
            QStringLiteral("04  - Operação Tributável - Tributação Monofásica - (Alíquota Zero)"),
            QStringLiteral("05  - Operação Tributável (substituição tributária)"),
            QStringLiteral("06  - Operação Tributável - Alíquota zero"),
            QStringLiteral("07  - Operação Isenta da contribuição"),
            QStringLiteral("08  - Operação Sem Incidência da contribuição"),
            QStringLiteral("09  - Operação com suspensão da contribuição"), QStringLiteral("99  - Outras Operações")};
}

// Uma lista cuja escolha grava só o código: o texto até a largura do campo.
ui::DbComboBox *listaDeCodigos(QWidget *dono, ui::DataSource *fonte, const QString &campo, const QStringList &linhas,
                               int largura)
{
    // The width handed over here is what separates code from description, so it must equal the
    // length of the codes in the rows: 3 for the ICMS list, 2 for IPI, PIS and Cofins, 1 for
    // IndRec. The rows are already in the list when the combo is bound to its field, and the
    // parent widget owns the combo.
    auto *c = new ComboCodigo(dono, largura);
    c->setObjectName(campo);
    c->addItems(linhas);
    c->bind(fonte, campo);
    return c;
}

// Os indicadores dos complementos: listas dos códigos do SPED; o campo guarda só o
// código (um caractere).
QStringList listaIndicador(QStringView campo)
{
    // Compares the text of the field name, so the caller can pass the name of whatever field it is
    // laying out. Rows start with a one-character code, which is the part the one-character prefix
    // combo works with.
    if (campo == cp::Ind_Med.vista())
        return {QStringLiteral("0 - Base de cálculo referente ao preço tabelado ou preço máximo sugerido"),
                QStringLiteral("1 - Base de cálculo - Margem de valor agregado"),
                QStringLiteral("2 - Base de cálculo - referente à Lista Negativa"),
                QStringLiteral("3 - Base de cálculo - referente à Lista Positiva"),
                QStringLiteral("4 - Base de cálculo - referente à Lista Neutra")};
    if (campo == cp::Tp_Prod.vista())
        return {QStringLiteral("0 - Similar"), QStringLiteral("1 - Genérico"),
                QStringLiteral("2 - Ético ou de marca")};
    if (campo == cp::Ind_Arm.vista())
        return {QStringLiteral("0 - Uso permitido"), QStringLiteral("1 - Uso restrito")};
    if (campo == cp::Ind_Veic_Oper.vista())
        return {QStringLiteral("0 - Venda para concessionária"), QStringLiteral("1 - Faturamento direto"),
                QStringLiteral("2 - Venda direta"), QStringLiteral("3 - Venda da concessionária"),
                QStringLiteral("4 - Outros")};
    // An empty list is the answer for a field without fixed codes, and the constructor relies on
    // it to build a plain line edit instead of a combo.
    return {};
}

// The names that make the edit helper install the event filter which turns a typed point into a
// comma. A field absent from this table, such as CodCta or CodClass, gets no filter and keeps the
// point as typed, so a new numeric field on these pages has to be added here as well as to its
// layout.
const char16_t *const kCamposValorSped[] = {cp::AliqIcmsST,    cp::BCPis,          cp::AliqPis,  cp::VlrPis,
                                            cp::QuantBCPis,    cp::AliqPisReais,   cp::BCCofins, cp::AliqCofins,
                                            cp::VlrCofins,     cp::QuantBCCofins,  cp::AliqCofinsReais,
                                            cp::VlRedBCIcms,   cp::QtdCanc,        cp::VlrCanc,  cp::CodigoServico,
                                            cp::CodigoTerminal};

} // namespace

// Builds the rows by crossing three origins with eleven situations. Headings and blank rows are
// entries too: 3 x (heading + blank + 11 codes) = 39, plus one separator after the first group and
// two after the second, gives 42. They count in the indexes, so "000" sits at 2, "010" at 3 and
// "290" at 41.
QStringList TFrmRCPE_OutrasInf::ListaCstIcms()
{
    // The last two digits of the code with their description, shared by the three origins; an
    // entry added here adds three rows to the list. The codes are plain ASCII and are read as
    // Latin-1 below, while the descriptions carry accents and must be read as UTF-8.
    const char *situacoes[][2] = {{"00", "Tributada integralmente"},
                                  {"10", "Tributada e com cobrança do ICMS por substituição tributária"},
                                  {"20", "Com redução de base de cálculo"},
                                  {"30", "Isenta ou não tributada e com cobrança do ICMS por substituição tributária"},
                                  {"40", "Isenta"},
                                  {"41", "Não tributada"},
                                  {"50", "Suspensão"},
                                  {"51", "Diferimento"},
                                  {"60", "ICMS cobrado anteriormente por substituição tributária"},
                                  {"70", "Com redução de base de cálculo e cobrança do ICMS por substituição tributária"},
                                  {"90", "Outras"}};
    const char *cabecalhos[] = {"NACIONAL:", "ESTRANGEIRA - IMPORTAÇÃO DIRETA:",
                                "ESTRANGEIRA - ADQUIRIDA NO MERCADO INTERNO:"};
    QStringList l;
    // The loop index is also the first digit of the code, so the order of the headings matters.
    // Origin 2 with situation "90" gives "290", three characters, which is why the ICMS combo is
    // built with width 3.
    for (int origem = 0; origem < 3; ++origem) {
        l << QString::fromUtf8(cabecalhos[origem]) << QString();
        for (const auto &s : situacoes)
            l << QString::number(origem) + QString::fromLatin1(s[0]) + QStringLiteral(" - ") + QString::fromUtf8(s[1]);
        // Blank separators follow the first two groups, one and then two; the last group gets
        // none, so the list ends on a real code.
        if (origem == 0)
            l << QString();
        else if (origem == 1)
            l << QString() << QString();
    }
    return l;
}

// Builds six tabs in a fixed order: the general page at 0, the four complements at 1 to 4 and
// telecommunications at 5. The first and last edit the current RCPE row through the data source
// received from the caller, while a complement page creates a data source of its own. The focus
// handling at the end depends on these positions.
TFrmRCPE_OutrasInf::TFrmRCPE_OutrasInf(QWidget *parent, ui::DataSource *rcpe, const ConjuntosRcpe &c) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Livro RCPE: Outras Informações para o SPED"));
    auto *l = new QVBoxLayout(this);
    m_paginas = new QTabWidget(this);
    l->addWidget(m_paginas);

    // Creates a line edit bound to a field and records it in the map passed as the last argument.
    // That map is m_controles for fields of the RCPE row, or the map of one complement page, so
    // the same field name on two pages does not collide. Being recorded matters: accept goes
    // through these maps to find text not yet stored.
    const auto edit = [this](QWidget *dono, ui::DataSource *fonte, const QString &campo, QHash<QString, QWidget *> &onde) {
        auto *e = new ui::DbLineEdit(dono);
        e->setObjectName(campo);
        e->bind(fonte, campo);
        onde.insert(campo, e);
        for (const char16_t *v : kCamposValorSped)
            if (campo == QStringView(v))
                e->installEventFilter(this);
        return e;
    };

    auto *geral = new QWidget(m_paginas);
    auto *fg = new QFormLayout(geral);
    // Captures the general page and its form by reference, which is valid because it is called
    // only while the constructor runs. It also records the combo in m_controles, so that controle
    // and accept can reach it.
    const auto combo = [&](const QString &campo, const QString &rotulo, const QStringList &linhas, int largura) {
        auto *cb = listaDeCodigos(geral, rcpe, campo, linhas, largura);
        m_controles.insert(campo, cb);
        fg->addRow(rotulo, cb);
    };
    combo(cp::CST_Icms, QStringLiteral("CST Icms (Código de Situação Tributária)"), ListaCstIcms(), 3);
    fg->addRow(QStringLiteral("Alíq. Icms ST"), edit(geral, rcpe, cp::AliqIcmsST, m_controles));
    combo(cp::CST_Ipi, QStringLiteral("CST Ipi (Código de Situação Tributária)"), listaCstIpi(), 2);
    // The list is empty on purpose of the call: the combo is editable, so the code is typed in,
    // with 3 as its width.
    combo(cp::Cod_Enq, QStringLiteral("Cód. de Enquadramento Legal do IPI"), {}, 3);
    combo(cp::CST_Pis, QStringLiteral("CST Pis (Código de Situação Tributária)"), listaCstPisCofins(), 2);
    // Pairs of field and label, laid out in this order. The editors are created in the same order,
    // which is also the default order in which Tab visits them in Qt.
    const std::pair<const char16_t *, const char16_t *> pis[] = {
        {cp::BCPis, u"BC Pis"},       {cp::AliqPis, u"Alíq. Pis"},        {cp::VlrPis, u"Valor Pis"},
        {cp::QuantBCPis, u"Quantidade BC Pis"}, {cp::AliqPisReais, u"Alíq. Pis em reais"}};
    for (const auto &[campo, rotulo] : pis)
        fg->addRow(QString::fromUtf16(rotulo), edit(geral, rcpe, QString::fromUtf16(campo), m_controles));
    combo(cp::CST_Cofins, QStringLiteral("CST Cofins (Código de Situação Tributária)"), listaCstPisCofins(), 2);
    const std::pair<const char16_t *, const char16_t *> outros[] = {
        {cp::BCCofins, u"BC Cofins"},           {cp::AliqCofins, u"Alíq Cofins"},
        {cp::VlrCofins, u"Valor Cofins"},       {cp::QuantBCCofins, u"Quantidade BC Cofins"},
        {cp::AliqCofinsReais, u"Alíq. Cofins em reais"}, {cp::CodCta, u"Cód. Conta Contábil"},
        {cp::VlRedBCIcms, u"Valor Red. BC Icms"}, {cp::QtdCanc, u"Quantidade cancelada ECF"},
        {cp::VlrCanc, u"Valor cancelado em ECF"}};
    for (const auto &[campo, rotulo] : outros)
        fg->addRow(QString::fromUtf16(rotulo), edit(geral, rcpe, QString::fromUtf16(campo), m_controles));
    // The editors in this box are its children rather than the page's, yet they belong to the same
    // RCPE row and go into m_controles like the others.
    auto *energia = new QGroupBox(QStringLiteral(" Somente para Fornecedores de Energia Elétrica "), geral);
    auto *fe = new QFormLayout(energia);
    fe->addRow(QStringLiteral("Cód. de Classificação do Item de Energia Elétrica"),
               edit(energia, rcpe, cp::CodClass, m_controles));
    // Built by hand instead of through the combo helper, because that helper puts its widget on
    // the general form and this one belongs inside the energy box. The explicit insert that
    // follows replaces the one the helper would have done.
    auto *receita = listaDeCodigos(energia, rcpe, cp::IndRec,
                                   {QStringLiteral("0 - Receita própria"), QStringLiteral("1 - Receita de terceiros")}, 1);
    m_controles.insert(cp::IndRec, receita);
    fe->addRow(QStringLiteral("Indicador do Tipo de Receita"), receita);
    fg->addRow(energia);
    m_paginas->addTab(geral, QStringLiteral("Geral"));

    // What is needed to build one complement page. The dataset may be null; the fields pair a name
    // with a label, and the notes are the explanatory texts shown above them.
    struct Complemento {
        const char16_t *titulo;
        platform::db::Dataset *conjunto;
        std::vector<std::pair<const char16_t *, const char16_t *>> campos;
        std::vector<const char16_t *> notas;
    };
    // The position in this array is the index used in m_complementos and m_navegadores, and by
    // controleComplemento: 0 fuels, 1 medicines, 2 firearms, 3 vehicles. Reordering the entries
    // would also break the tab numbers in the focus table further down.
    const Complemento complementos[] = {
        {u"Combustíveis", c.combustiveis,
         {{cp::Cod_Aut, u"Código de autorização fornecido pela SEFAZ"}, {cp::Nr_Passe, u"Número do Passe Fiscal"},
          {cp::Hora, u"Hora"}, {cp::Temper, u"Temperatura"}, {cp::Qtde_Vol, u"Quantidade"},
          {cp::Peso_Brt, u"Peso Bruto (em Kg)"}, {cp::Peso_Liq, u"Peso Líquido (em Kg)"},
          {cp::Nom_Mot, u"Nome do motorista"}, {cp::CPF_Mot, u"CPF do motorista"}},
         {u"Este registro deve ser apresentado pelas empresas do segmento de combustíveis (distribuidoras, "
          u"refinarias, revendedoras) em operações de saída. Postos de combustíveis não devem apresentar este registro. "
          u"Não podem ser informados, para um mesmo documento fiscal, dois ou mais registros com a mesma combinação de "
          u"conteúdo nos campos CNPJ e Placa de veículo.",
          u"Não preencher estes campos no caso de Postos de Combustíveis"}},
        {u"Medicamentos", c.medicamentos,
         {{cp::Lote_Med, u"Número do Lote de fabricação do medicamento"}, {cp::Qtd_Item, u"Quantidade de item por lote"},
          {cp::Dt_Fab, u"Data fabricação"}, {cp::Dt_Val, u"Data validade"},
          {cp::Ind_Med, u"Indicador de tipo de referência da base de cálculo"}, {cp::Tp_Prod, u"Tipo de produto"},
          {cp::Vl_Tab_Max, u"Valor do preço tabelado ou valor do preço máximo"}},
         {u"Este registro deve ser informado nas operações com os medicamentos de que trata o Ajuste SINIEF 07/04: "
          u"os produtos classificados nos códigos 3002, 3003, 3004 e 3006.60 da NBM/SH.",
          u"Não podem ser informados, para um mesmo documento fiscal, dois ou mais registros com a mesma combinação de "
          u"valores dos campos: Número do Lote e Quantidade de Item."}},
        {u"Armas de Fogo", c.armas,
         {{cp::Ind_Arm, u"Indicador do tipo da arma de fogo"}, {cp::Numr_Arm, u"Numeração de série de fabricação da arma"},
          {cp::Descr_Compl, u"Descrição da arma (número do cano, calibre, marca, capacidade de cartuchos, tipo de "
                            u"funcionamento, quantidade de canos"}},
         {u"Este registro deve ser informado somente nas saídas.",
          u"A descrição da arma compreende o número do cano, o calibre, a marca, a capacidade de cartuchos, o tipo "
          u"de funcionamento e a quantidade de canos."}},
        {u"Veículos Novos", c.veiculos,
         {{cp::Ind_Veic_Oper, u"Indicador do tipo de operação com o veículo"}, {cp::CNPJFor, u"CNPJ da Concessionária"},
          {cp::UF, u"UF"}, {cp::Chassi_Veic, u"Chassi do veículo"}},
         {u"Este registro deve ser informado nas entradas e saídas, exceto nas exportações (Convênio ICMS nº "
          u"51/2000)."}}};
    for (int i = 0; i < 4; ++i) {
        const Complemento &k = complementos[i];
        auto *pagina = new QWidget(m_paginas);
        auto *lp = new QVBoxLayout(pagina);
        for (const char16_t *texto : k.notas) {
            auto *nota = new QLabel(QString::fromUtf16(texto), pagina);
            nota->setWordWrap(true);
            lp->addWidget(nota);
        }
        // Without a dataset the page shows just its notes: the navigator pointer stays null and
        // the control map stays empty, so callers have to test what Navegador and
        // controleComplemento return. The tab is added all the same, which keeps the later tab
        // positions fixed.
        if (k.conjunto) {
            // The data source is a child of the page and is destroyed with it. The editors and the
            // navigator of the page share it, so they work on the same record of this complement.
            auto *fonte = new ui::DataSource(k.conjunto, pagina);
            auto *fp = new QFormLayout;
            for (const auto &[campo, rotulo] : k.campos) {
                const QString nome = QString::fromUtf16(campo);
                // Whether the field has fixed codes decides the kind of control: Tp_Prod has three
                // rows and gets a prefix combo of length 1, while Lote_Med has none and gets a
                // line edit. Both are recorded under the field name.
                if (const QStringList linhas = listaIndicador(nome); !linhas.isEmpty()) {
                    auto *lista = new fiscal::janelas::ComboPrefixo(pagina, 1);
                    lista->setObjectName(nome);
                    lista->addItems(linhas);
                    lista->bind(fonte, nome);
                    m_complementos[i].insert(nome, lista);
                    fp->addRow(QString::fromUtf16(rotulo), lista);
                } else {
                    fp->addRow(QString::fromUtf16(rotulo), edit(pagina, fonte, nome, m_complementos[i]));
                }
            }
            lp->addLayout(fp);
            m_navegadores[i] = new ui::Navigator(pagina);
            m_navegadores[i]->setDataSource(fonte);
            lp->addWidget(m_navegadores[i]);
        }
        lp->addStretch(1);
        // Complement i lands on tab i + 1, because the general page already took position 0.
        m_paginas->addTab(pagina, QString::fromUtf16(k.titulo));
    }

    // These two fields belong to the RCPE row itself and not to a complement, so they use the
    // caller's data source and m_controles and need no navigator.
    auto *telecom = new QWidget(m_paginas);
    auto *ft = new QFormLayout(telecom);
    ft->addRow(QStringLiteral("Código do Serviço do Informante"), edit(telecom, rcpe, cp::CodigoServico, m_controles));
    ft->addRow(QStringLiteral("Código (Nº terminal)"), edit(telecom, rcpe, cp::CodigoTerminal, m_controles));
    m_paginas->addTab(telecom, QStringLiteral("Telecomunicações/Comunicações"));
    // The handler for tab changes is connected further down, so choosing the starting page here
    // does not trigger its focus move.
    m_paginas->setCurrentIndex(0);

    // A lookup for an absent control gives null, as happens with Temper when there is no fuel
    // dataset; the loop below skips such entries.
    const std::pair<QWidget *, const char16_t *> dicas[] = {
        {m_complementos[0].value(cp::Temper),
         u"Temperatura em graus Celsius utilizada para quantificação do volume de combustível"},
        {m_controles.value(cp::QtdCanc), u"Quantidade cancelada acumulada, no caso de cancelamento parcial de item"},
        {m_controles.value(cp::VlrCanc), u"Valor acumulado dos cancelamentos"},
        {m_controles.value(cp::CodClass),
         u"Cód. de Classificação do Item de Energia Elétrica, conforme a tabela 4.4.1"},
        {m_controles.value(cp::CodigoServico),
         u"Para efeito exclusivo de controle do tipo de receita relativa ao serviço prestado, utilizar a codificação "
         u"determinada pela Anatel"},
        {m_controles.value(cp::CodigoTerminal), u"Código que designa o usuário final na rede do informante"}};
    for (const auto &[controle, dica] : dicas)
        if (controle)
            controle->setToolTip(QString::fromUtf16(dica));
    // A saída de combustível nova começa pelo código de autorização.
    if (m_navegadores[0])
        connect(m_navegadores[0], &ui::Navigator::actionDone, this, [this](ui::Navigator::Action acao) {
            // Other navigator actions leave the focus alone. The connection exists only if the
            // fuel page got a navigator, and the control is looked up again when the signal
            // arrives.
            if (acao == ui::Navigator::Action::Insert)
                if (QWidget *w = m_complementos[0].value(cp::Cod_Aut))
                    w->setFocus();
        });

    auto *fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    fechar->setToolTip(QStringLiteral("Fechar janela"));
    // Since accept is virtual, the click runs the override below, which stores pending text before
    // closing.
    connect(fechar, &QPushButton::clicked, this, &QDialog::accept);
    l->addWidget(fechar, 0, Qt::AlignRight);
    connect(m_paginas, &QTabWidget::currentChanged, this, [this](int i) {
        // Maps a tab number to the field that receives the focus there. The complement index is
        // the tab number less one: tab 3 is firearms, m_complementos[2], starting at Ind_Arm. Tab
        // 1 is left out, as the fuel page moves its focus on insert instead.
        const struct {
            int pagina;
            const char16_t *campo;
        } focos[] = {{2, cp::Lote_Med}, {3, cp::Ind_Arm}, {4, cp::Ind_Veic_Oper}};
        // The focus is set through a zero timer, which fires on the next pass of the event loop,
        // once the tab change in progress has finished. The control is the timer's context object,
        // so if it is destroyed in the meantime the call is dropped.
        for (const auto &f : focos)
            if (f.pagina == i)
                if (QWidget *w = m_complementos[i - 1].value(QString::fromUtf16(f.campo)))
                    QTimer::singleShot(0, w, [w] { w->setFocus(); });
    });
}

// Stores the text still pending in the controls of every tab, visible or not, and closes only if
// nothing fails. It commits values to fields and posts no record itself.
void TFrmRCPE_OutrasInf::accept()
{
    std::vector<QWidget *> todos(m_controles.begin(), m_controles.end());
    // The map of a complement without dataset is empty and adds nothing here.
    for (const auto &pagina : m_complementos)
        todos.insert(todos.end(), pagina.begin(), pagina.end());
    // The maps hold plain QWidget pointers, hence the cast to the interface that knows about
    // pending values. A QHash has no defined order, so when several values are bad, which one is
    // reported first is not fixed.
    for (QWidget *w : todos)
        if (auto *c = dynamic_cast<ui::FieldControl *>(w); c && c->hasPendingValue())
            if (auto s = c->commit(); !s) {
                // The first failure stops the loop and keeps the dialog open on the offending
                // control. Values committed before it are not undone; a second attempt goes on
                // with what is still pending.
                ui::showError(this, s.error());
                w->setFocus();
                return;
            }
    QDialog::accept();
}

QWidget *TFrmRCPE_OutrasInf::controleComplemento(int pagina, const QString &campo) const
{
    // An index outside 0 to 3 must not reach the array, so it yields null, the same answer as for
    // an unknown field name.
    return pagina >= 0 && pagina < 4 ? m_complementos[pagina].value(campo) : nullptr;
}

bool TFrmRCPE_OutrasInf::eventFilter(QObject *objeto, QEvent *evento)
{
    // Returning true keeps the key from reaching the line edit, otherwise the point would be
    // inserted besides the comma. Typing "1.5" therefore leaves "1,5". Other events go on to the
    // base class.
    if (TrocarPontoPorVirgula(qobject_cast<QLineEdit *>(objeto), evento))
        return true;
    return QDialog::eventFilter(objeto, evento);
}

} // namespace fiscal::estoque::janelas
