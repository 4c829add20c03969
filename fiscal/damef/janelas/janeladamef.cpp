// A janela da DAMEF de Minas Gerais.
#include "fiscal/damef/janelas/janeladamef.h"

#include "fiscal/damef/impressaodamef.h"
#include "platform/errors/abort.h"
#include "platform/text/brformat.h"
#include "platform/ui/messagebox.h"

#include <QAction>
#include <QApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace fiscal::damef::janelas {

namespace {

using platform::text::BrFormat;

const QString kDma = QStringLiteral("dd/MM/yyyy");

/// Onde o valor de uma linha da grade mora na declaração.
std::map<QString, Currency> &tabelaDaLinha(DeclaracaoDamef &d, const QString &tabela)
{
    if (tabela == u"DAMEF_E")
        return d.entradas;
    if (tabela == u"DAMEF_S")
        return d.saidas;
    return d.totais;
}

} // namespace

TFrmDamefMG::TFrmDamefMG(QWidget *parent, ServicosDamef servicos) : QDialog(parent), m_s(std::move(servicos))
{
    setWindowTitle(QStringLiteral("DAMEF MG"));
    auto *raiz = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    raiz->addWidget(PageControl1, 1);

    // "Opções": a empresa, o período e as contas das despesas operacionais.
    auto *opcoes = new QWidget(PageControl1);
    auto *lo = new QVBoxLayout(opcoes);
    auto *empresa = new QGroupBox(QStringLiteral(" Seleção de empresa "), opcoes);
    auto *le = new QHBoxLayout(empresa);
    SpeedButton2 = new QPushButton(QStringLiteral("..."), empresa);
    SpeedButton2->setFlat(true);
    SpeedButton2->setToolTip(QStringLiteral("Pesquisa empresa"));
    DBEdtCodigo = new QLabel(empresa);
    DBEdtRazao = new QLabel(empresa);
    le->addWidget(SpeedButton2);
    le->addWidget(DBEdtCodigo);
    le->addWidget(DBEdtRazao, 1);
    lo->addWidget(empresa);

    auto *periodo = new QGroupBox(QStringLiteral(" Período "), opcoes);
    auto *lp = new QHBoxLayout(periodo);
    auto *datas = new QFormLayout;
    DBEdtDataInicial = new QLineEdit(periodo);
    DBEdtDataFinal = new QLineEdit(periodo);
    DBEdtDataInicial->setInputMask(QStringLiteral("99/99/9999;_"));
    DBEdtDataFinal->setInputMask(QStringLiteral("99/99/9999;_"));
    datas->addRow(QStringLiteral("Data Inicial"), DBEdtDataInicial);
    datas->addRow(QStringLiteral("Data Final"), DBEdtDataFinal);
    lp->addLayout(datas);
    BttnGerar = new QPushButton(QStringLiteral("&Gerar Período"), periodo);
    BttnImprimir = new QPushButton(QStringLiteral("&Imprimir"), periodo);
    lp->addWidget(BttnGerar);
    lp->addWidget(BttnImprimir);
    lo->addWidget(periodo);

    auto *contas = new QGroupBox(QStringLiteral(" Informe as contas para importação do saldo das Despesas Operacionais "),
                                 opcoes);
    auto *lc = new QGridLayout(contas);
    auto *fonte = new QGroupBox(QStringLiteral(" Fonte para importação do saldo "), contas);
    auto *lf = new QHBoxLayout(fonte);
    RadioContabilidade = new QRadioButton(QStringLiteral("Contabilidade"), fonte);
    RadioCaixa = new QRadioButton(QStringLiteral("Livro Caixa com Conta"), fonte);
    lf->addWidget(RadioContabilidade);
    lf->addWidget(RadioCaixa);
    lc->addWidget(fonte, 0, 0, 1, 3);
    lc->addWidget(new QLabel(QStringLiteral("F2= Pesquisa"), contas), 0, 3);
    const QStringList rotulos = RotulosDespesasDamef();
    for (int i = 0; i < rotulos.size(); ++i) {
        auto *edit = new QLineEdit(contas);
        const int coluna = i < 7 ? 0 : 2, linha = 1 + i % 7;
        lc->addWidget(new QLabel(rotulos[i], contas), linha, coluna);
        lc->addWidget(edit, linha, coluna + 1);
        DBEdtContas << edit;
        connect(edit, &QLineEdit::textEdited, this, [this] { m_configuracaoAlterada = true; });
    }
    BttnCopiarConfiguracao = new QPushButton(QStringLiteral("Copiar Configuração"), contas);
    BttnColarConfiguracao = new QPushButton(QStringLiteral("Colar Configuração"), contas);
    lc->addWidget(BttnCopiarConfiguracao, 8, 1);
    lc->addWidget(BttnColarConfiguracao, 8, 3);
    lo->addWidget(contas);
    lo->addStretch(1);
    ProgressBar1 = new QProgressBar(opcoes);
    ProgressBar1->setValue(0);
    lo->addWidget(ProgressBar1);
    PageControl1->addTab(opcoes, QStringLiteral("Opções"));

    // "DAMEF": as linhas da declaração do período, os valores editáveis.
    auto *pagina = new QWidget(PageControl1);
    auto *ld = new QVBoxLayout(pagina);
    Declaracao = new QTableWidget(0, 3, pagina);
    Declaracao->setHorizontalHeaderLabels({QStringLiteral("Tabela"), QStringLiteral("Campo"), QStringLiteral("Valor")});
    Declaracao->horizontalHeader()->setStretchLastSection(true);
    Declaracao->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                | QAbstractItemView::AnyKeyPressed);
    ld->addWidget(Declaracao, 1);
    auto *navegador = new QHBoxLayout;
    BttnSalvar = new QPushButton(QStringLiteral("Salvar"), pagina);
    BttnCancelar = new QPushButton(QStringLiteral("Cancelar"), pagina);
    navegador->addStretch(1);
    navegador->addWidget(BttnSalvar);
    navegador->addWidget(BttnCancelar);
    ld->addLayout(navegador);
    PageControl1->addTab(pagina, QStringLiteral("DAMEF"));

    auto *pesquisa = new QAction(QStringLiteral("Pesquisa Campo"), this);
    pesquisa->setShortcut(Qt::Key_F2);
    pesquisa->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    auto *fechar = new QAction(QStringLiteral("Fechar Janela"), this);
    fechar->setShortcut(Qt::Key_Escape);
    fechar->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(pesquisa);
    addAction(fechar);
    setContextMenuPolicy(Qt::ActionsContextMenu);

    connect(pesquisa, &QAction::triggered, this, [this] { PesquisaCampoClick(); });
    connect(fechar, &QAction::triggered, this, &QDialog::reject);
    connect(SpeedButton2, &QPushButton::clicked, this, [this] { SpeedButton2Click(); });
    connect(BttnGerar, &QPushButton::clicked, this, [this] { BttnGerarClick(); });
    connect(BttnImprimir, &QPushButton::clicked, this, [this] { BttnImprimirClick(); });
    connect(BttnCopiarConfiguracao, &QPushButton::clicked, this, [this] { BttnCopiarConfiguracaoClick(); });
    connect(BttnColarConfiguracao, &QPushButton::clicked, this, [this] { BttnColarConfiguracaoClick(); });
    for (QLineEdit *e : {DBEdtDataInicial, DBEdtDataFinal})
        connect(e, &QLineEdit::textEdited, this, [this] { m_configuracaoAlterada = true; });
    for (QRadioButton *r : {RadioContabilidade, RadioCaixa})
        connect(r, &QRadioButton::toggled, this, [this] {
            if (!m_carregando)
                m_configuracaoAlterada = true;
        });
    connect(Declaracao, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        if (!m_carregando && item->column() == 2)
            valorDigitado(item->row());
    });
    connect(BttnSalvar, &QPushButton::clicked, this, [this] {
        if (m_declaracaoAlterada)
            salvarPendentes();
    });
    connect(BttnCancelar, &QPushButton::clicked, this, [this] { carregarDeclaracao(); });

    carregarEmpresa();
    carregarDeclaracao();
}

void TFrmDamefMG::carregarEmpresa()
{
    m_carregando = true;
    DBEdtCodigo->setText(m_s.empresa.codigo);
    DBEdtRazao->setText(m_s.empresa.razaoSocial);
    const ConfiguracaoDamef &c = m_s.configuracao;
    DBEdtDataInicial->setText(c.inicial.toString(kDma));
    DBEdtDataFinal->setText(c.final.toString(kDma));
    (c.contabCaixa == u"X" ? RadioCaixa : RadioContabilidade)->setChecked(true);
    for (int i = 0; i < DBEdtContas.size(); ++i)
        DBEdtContas[i]->setText(c.contas.value(i));
    m_configuracaoAlterada = false;
    m_carregando = false;
}

ConfiguracaoDamef TFrmDamefMG::configuracaoDaTela() const
{
    ConfiguracaoDamef c = m_s.configuracao;
    c.contabCaixa = RadioCaixa->isChecked() ? QStringLiteral("X") : QStringLiteral("C");
    c.contas.clear();
    for (const QLineEdit *e : DBEdtContas)
        c.contas << e->text().trimmed();
    // As datas digitadas só valem quando são datas.
    if (const QDate de = QDate::fromString(DBEdtDataInicial->text(), kDma); de.isValid())
        c.inicial = de;
    if (const QDate ate = QDate::fromString(DBEdtDataFinal->text(), kDma); ate.isValid())
        c.final = ate;
    return c;
}

std::optional<std::pair<QDate, QDate>> TFrmDamefMG::periodo(bool avisar)
{
    const auto p = ConferirPeriodoDamef(DBEdtDataInicial->text(), DBEdtDataFinal->text(), m_s.exercicio);
    if (!p) {
        if (avisar)
            platform::ui::showInformation(this, p.error().message);
        return std::nullopt;
    }
    return *p;
}

void TFrmDamefMG::carregarDeclaracao()
{
    m_declaracao = DeclaracaoZerada();
    m_periodoDeclaracao = {};
    if (const auto p = periodo(false)) {
        m_periodoDeclaracao = *p;
        if (m_s.ler) {
            const auto lida = m_s.ler(p->first, p->second);
            if (!lida)
                platform::ui::showError(this, lida.error());
            else if (*lida)
                m_declaracao = std::move(**lida);
        }
    }
    m_declaracaoAlterada = false;
    mostrar();
}

void TFrmDamefMG::mostrar()
{
    m_carregando = true;
    const QStringList linhas = TextoDamef(m_declaracao).split(u'\n', Qt::SkipEmptyParts);
    Declaracao->setRowCount(int(linhas.size()));
    for (int i = 0; i < linhas.size(); ++i) {
        const QString tabela = linhas[i].section(u'.', 0, 0);
        const QString campo = linhas[i].section(u'.', 1).section(u'=', 0, 0);
        const auto valor = Currency::parse(linhas[i].section(u'=', 1).toStdString());
        for (int c = 0; c < 2; ++c) {
            auto *item = new QTableWidgetItem(c == 0 ? tabela : campo);
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            Declaracao->setItem(i, c, item);
        }
        auto *item = new QTableWidgetItem(BrFormat::number(valor.value_or(Currency()), 2));
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        Declaracao->setItem(i, 2, item);
    }
    m_carregando = false;
}

void TFrmDamefMG::valorDigitado(int linha)
{
    auto &valores = tabelaDaLinha(m_declaracao, Declaracao->item(linha, 0)->text());
    Currency &valor = valores[Declaracao->item(linha, 1)->text()];
    QTableWidgetItem *item = Declaracao->item(linha, 2);
    const auto digitado = BrFormat::parseCurrency(item->text());
    m_carregando = true;
    if (!digitado) {
        platform::ui::showInformation(this, QStringLiteral("'%1' não é um valor válido.").arg(item->text()));
        item->setText(BrFormat::number(valor, 2));
    } else {
        valor = digitado->roundedHalfEven(2);
        item->setText(BrFormat::number(valor, 2));
        m_declaracaoAlterada = true;
    }
    m_carregando = false;
}

bool TFrmDamefMG::salvarPendentes()
{
    if (m_configuracaoAlterada && m_s.gravarConfiguracao) {
        const ConfiguracaoDamef c = configuracaoDaTela();
        if (const auto r = m_s.gravarConfiguracao(c); !r) {
            platform::ui::showError(this, r.error());
            return false;
        }
        m_s.configuracao = c;
        m_configuracaoAlterada = false;
    }
    if (m_declaracaoAlterada && m_s.gravar && m_periodoDeclaracao.first.isValid()) {
        if (const auto r = m_s.gravar(m_periodoDeclaracao.first, m_periodoDeclaracao.second, m_declaracao); !r) {
            platform::ui::showError(this, r.error());
            return false;
        }
        m_declaracaoAlterada = false;
    }
    return true;
}

bool TFrmDamefMG::BttnGerarClick()
{
    const auto p = periodo(true);
    if (!p || !m_s.gerar)
        return false;
    // A geração lê as contas gravadas da empresa.
    if (!salvarPendentes())
        return false;
    ProgressBar1->setValue(0);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto declaracao = m_s.gerar(p->first, p->second);
    QApplication::restoreOverrideCursor();
    if (!declaracao) {
        if (!platform::ui::isSilentAbort(declaracao.error()))
            platform::ui::showError(this, declaracao.error());
        return false;
    }
    m_s.configuracao.inicial = p->first;
    m_s.configuracao.final = p->second;
    ProgressBar1->setMaximum(1);
    ProgressBar1->setValue(1);
    m_declaracao = *declaracao;
    m_periodoDeclaracao = *p;
    m_declaracaoAlterada = false;
    mostrar();
    QString fim = QStringLiteral("Processo concluído.");
    if (!declaracao->problemas.isEmpty())
        fim += QStringLiteral("\n\nLinhas que não entraram na declaração:\n") + declaracao->problemas.join(u'\n');
    platform::ui::showInformation(this, fim);
    return true;
}

bool TFrmDamefMG::BttnImprimirClick()
{
    const auto p = periodo(true);
    if (!p)
        return false;
    if (*p != m_periodoDeclaracao) {
        // Outro período digitado: as linhas dele (as edições pendentes do anterior
        // são gravadas antes).
        if (!salvarPendentes())
            return false;
        m_configuracaoAlterada = true;
        carregarDeclaracao();
    }
    RecalcularTotais(m_declaracao);
    m_declaracaoAlterada = true;
    if (!salvarPendentes())
        return false;
    mostrar();
    if (m_s.mostrarPrevia)
        m_s.mostrarPrevia(this, ImprimirDamef(m_declaracao, m_s.empresa, p->first, p->second));
    return true;
}

void TFrmDamefMG::BttnCopiarConfiguracaoClick()
{
    platform::ui::showInformation(this, QStringLiteral("O sistema irá copiar esta configuração para a memória."));
    m_configuracaoCopiada.clear();
    for (const QLineEdit *e : DBEdtContas)
        m_configuracaoCopiada << e->text();
}

bool TFrmDamefMG::BttnColarConfiguracaoClick()
{
    if (std::all_of(m_configuracaoCopiada.cbegin(), m_configuracaoCopiada.cend(),
                    [](const QString &t) { return t.isEmpty(); })) {
        platform::ui::showInformation(this, QStringLiteral("Primeiramente, copie a configuração de outra empresa."));
        return false;
    }
    if (!platform::ui::askYesCancel(this, TextoColarConfiguracao(m_configuracaoCopiada)))
        return false;
    for (int i = 0; i < DBEdtContas.size(); ++i)
        DBEdtContas[i]->setText(m_configuracaoCopiada.value(i));
    m_configuracaoAlterada = true;
    return true;
}

void TFrmDamefMG::PesquisaCampoClick()
{
    const int i = int(DBEdtContas.indexOf(qobject_cast<QLineEdit *>(focusWidget())));
    if (i < 0 || !m_s.pesquisarConta)
        return;
    if (const auto conta = m_s.pesquisarConta(this, RadioCaixa->isChecked())) {
        DBEdtContas[i]->setText(*conta);
        m_configuracaoAlterada = true;
    }
}

bool TFrmDamefMG::SpeedButton2Click()
{
    if (!m_s.trocarEmpresa || !salvarPendentes())
        return false;
    auto outra = m_s.trocarEmpresa(this);
    if (!outra)
        return false;
    m_s = std::move(*outra);
    carregarEmpresa();
    carregarDeclaracao();
    return true;
}

void TFrmDamefMG::done(int r)
{
    // Fechar grava o que foi editado; uma gravação que falha mantém a janela aberta.
    if (!salvarPendentes())
        return;
    QDialog::done(r);
}

void MostrarDamef(QWidget *parent, ServicosDamef servicos)
{
    TFrmDamefMG janela(parent, std::move(servicos));
    janela.exec();
}

} // namespace fiscal::damef::janelas
