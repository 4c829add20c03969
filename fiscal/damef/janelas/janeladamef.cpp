// A janela da DAMEF de Minas Gerais.
#include "fiscal/damef/janelas/janeladamef.h"

#include "fiscal/damef/impressaodamef.h"
#include "platform/errors/abort.h"
#include "platform/text/brformat.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/servicehooks.h"

#include <QAction>
#include <QApplication>
#include <QFormLayout>
#include <QGuiApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace fiscal::damef::janelas {

namespace {

using platform::text::BrFormat;

const QString kDma = QStringLiteral("dd/MM/yyyy");

} // namespace

TFrmDamefMG::TFrmDamefMG(QWidget *parent, ServicosDamef servicos) : QDialog(parent), m_s(std::move(servicos))
{
    platform::ui::declareHooks(this, {{"gerar", bool(m_s.gerar)},
                                      {"ler", bool(m_s.ler)},
                                      {"gravar", bool(m_s.gravar)},
                                      {"periodos", bool(m_s.periodos)},
                                      {"excluir", bool(m_s.excluir)},
                                      {"gravarConfiguracao", bool(m_s.gravarConfiguracao)},
                                      {"pesquisarConta", bool(m_s.pesquisarConta)},
                                      {"trocarEmpresa", bool(m_s.trocarEmpresa)},
                                      {"mostrarPrevia", bool(m_s.mostrarPrevia)}});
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

    // "DAMEF": a declaração do período nas três páginas do formulário, os valores
    // editáveis; "Salvar" grava as três linhas, "Cancelar" volta ao que está gravado.
    auto *pagina = new QWidget(PageControl1);
    auto *ld = new QVBoxLayout(pagina);
    PaginasDamef = new QTabWidget(pagina);
    PaginasDamef->setTabPosition(QTabWidget::South);
    PaginasDamef->addTab(paginaMovimento(false), QStringLiteral("Entradas"));
    PaginasDamef->addTab(paginaMovimento(true), QStringLiteral("Saídas"));
    PaginasDamef->addTab(paginaDetalhes(), QStringLiteral("Detalhes"));
    auto *navegador = new QHBoxLayout;
    using Acao = platform::ui::Navigator::Action;
    auto botao = [&](Acao acao, QStyle::StandardPixmap icone) {
        auto *b = new QToolButton(pagina);
        b->setIcon(style()->standardIcon(icone));
        b->setToolTip(platform::ui::Navigator::hint(acao));
        b->setFocusPolicy(Qt::NoFocus);
        navegador->addWidget(b);
        return b;
    };
    BttnPrimeiro = botao(Acao::First, QStyle::SP_MediaSkipBackward);
    BttnAnterior = botao(Acao::Prior, QStyle::SP_MediaSeekBackward);
    BttnProximo = botao(Acao::Next, QStyle::SP_MediaSeekForward);
    BttnUltimo = botao(Acao::Last, QStyle::SP_MediaSkipForward);
    BttnExcluir = botao(Acao::Delete, QStyle::SP_TrashIcon);
    BttnSalvar = new QPushButton(QStringLiteral("&Salvar"), pagina);
    BttnSalvar->setToolTip(platform::ui::Navigator::hint(Acao::Post));
    BttnCancelar = new QPushButton(QStringLiteral("&Cancelar"), pagina);
    BttnCancelar->setToolTip(platform::ui::Navigator::hint(Acao::Cancel));
    navegador->addWidget(BttnSalvar);
    navegador->addWidget(BttnCancelar);
    navegador->addStretch(1);
    ld->addLayout(navegador);
    ld->addWidget(PaginasDamef, 1);
    PageControl1->addTab(pagina, QStringLiteral("DAMEF"));
    // Enter numa caixa passa à seguinte; nenhum botão responde ao Enter (um valor
    // digitado não dispara a geração).
    for (QPushButton *b : findChildren<QPushButton *>())
        b->setAutoDefault(false);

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
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int pagina) {
        // Aberta sem período, a declaração passa ao período digitado nas opções.
        if (pagina == 1 && !m_periodoDeclaracao.first.isValid())
            carregarDeclaracao();
    });
    connect(BttnPrimeiro, &QToolButton::clicked, this, [this] { mover(Acao::First); });
    connect(BttnAnterior, &QToolButton::clicked, this, [this] { mover(Acao::Prior); });
    connect(BttnProximo, &QToolButton::clicked, this, [this] { mover(Acao::Next); });
    connect(BttnUltimo, &QToolButton::clicked, this, [this] { mover(Acao::Last); });
    connect(BttnExcluir, &QToolButton::clicked, this, [this] { excluirPeriodo(); });
    connect(BttnSalvar, &QPushButton::clicked, this, [this] { salvarPendentes(); });
    connect(BttnCancelar, &QPushButton::clicked, this, [this] {
        // O que foi digitado desde a última gravação é descartado: as linhas ficam
        // como estão gravadas.
        if (platform::ui::askYesNo(this, QStringLiteral("Deseja cancelar as últimas alterações ?")))
            lerDeclaracao(m_periodoDeclaracao);
    });

    carregarEmpresa();
    carregarDeclaracao();

    // Do tamanho que mostra as páginas inteiras, quando a tela deixa (senão as
    // páginas rolam), no centro da tela.
    QSize paginas;
    for (int i = 0; i < PaginasDamef->count(); ++i)
        if (const auto *area = qobject_cast<QScrollArea *>(PaginasDamef->widget(i)))
            paginas = paginas.expandedTo(area->widget()->sizeHint());
    QSize tamanho = sizeHint().expandedTo(paginas + QSize(60, 150));
    if (const QScreen *tela = QGuiApplication::primaryScreen())
        tamanho = tamanho.boundedTo(tela->availableGeometry().size() * 0.95);
    resize(tamanho);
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

QWidget *TFrmDamefMG::identificacao(QWidget *pai)
{
    auto *quadro = new QWidget(pai);
    auto *g = new QGridLayout(quadro);
    g->setContentsMargins(0, 0, 0, 0);
    QList<QLineEdit *> campos;
    // Um campo só de leitura, da largura de `digitos` algarismos (0: a que sobra).
    auto campo = [&](int digitos) {
        auto *e = new QLineEdit(quadro);
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::ClickFocus);
        if (digitos > 0)
            e->setFixedWidth(e->fontMetrics().horizontalAdvance(QString(digitos, u'9')) + 12);
        campos << e;
        return e;
    };
    auto rotulo = [&](const QString &texto) { return new QLabel(texto, quadro); };
    g->addWidget(rotulo(QStringLiteral("Empresa:")), 0, 0, Qt::AlignRight);
    g->addWidget(campo(5), 0, 1);
    g->addWidget(campo(0), 0, 2, 1, 5);
    g->addWidget(rotulo(QStringLiteral("C.N.P.J.:")), 1, 0, Qt::AlignRight);
    g->addWidget(campo(18), 1, 1);
    g->addWidget(rotulo(QStringLiteral("Inscr. Estadual:")), 1, 2, Qt::AlignRight);
    g->addWidget(campo(15), 1, 3);
    g->addWidget(rotulo(QStringLiteral("Período:")), 1, 4, Qt::AlignRight);
    g->addWidget(campo(10), 1, 5);
    auto *ate = new QHBoxLayout;
    ate->addWidget(rotulo(QStringLiteral("a")));
    ate->addWidget(campo(10));
    g->addLayout(ate, 1, 6);
    g->setColumnStretch(7, 1);
    Identificacao << campos;
    return quadro;
}

QLineEdit *TFrmDamefMG::novoValor(QWidget *pai, const QString &tabela, const QString &campo)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(tabela + u'.' + campo);
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    e->setFixedWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("-999.999.999,99")) + 12);
    m_caixas.push_back({e,
                        tabela == u"DAMEF_E"   ? &DeclaracaoDamef::entradas
                        : tabela == u"DAMEF_S" ? &DeclaracaoDamef::saidas
                                               : &DeclaracaoDamef::totais,
                        campo});
    connect(e, &QLineEdit::textEdited, this, [this] { marcarAlterada(true); });
    connect(e, &QLineEdit::editingFinished, this, [this, e] { valorDigitado(e); });
    // Enter passa à caixa seguinte (a saída da caixa confirma o valor).
    connect(e, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
    return e;
}

QLineEdit *TFrmDamefMG::valor(const QString &tabela, const QString &campo) const
{
    return findChild<QLineEdit *>(tabela + u'.' + campo);
}

namespace {

QLabel *negrito(const QString &texto, QWidget *pai)
{
    auto *l = new QLabel(texto, pai);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

/// A página dentro de uma área que rola quando a janela é menor que o formulário.
QWidget *rolavel(QWidget *conteudo, QWidget *pai)
{
    auto *area = new QScrollArea(pai);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setFocusPolicy(Qt::NoFocus);   // o Tab vai direto às caixas
    area->setWidget(conteudo);
    return area;
}

} // namespace

QWidget *TFrmDamefMG::paginaMovimento(bool saidas)
{
    const QString tabela = saidas ? QStringLiteral("DAMEF_S") : QStringLiteral("DAMEF_E");
    auto *pagina = new QWidget;
    auto *lp = new QVBoxLayout(pagina);
    lp->addWidget(identificacao(pagina));
    const CabecalhoMovimentoDamef cab = CabecalhoMovimento(saidas);
    auto *g = new QGridLayout;
    g->setVerticalSpacing(2);
    int linha = 0;
    auto *secao = negrito(cab.secao, pagina);
    g->addWidget(secao, linha++, 0, 1, 5, Qt::AlignHCenter);
    g->addWidget(negrito(cab.comIcms, pagina), linha, 1, 1, 3, Qt::AlignHCenter);
    g->addWidget(negrito(cab.semIcms, pagina), linha++, 4, Qt::AlignHCenter);
    for (int c = 0; c < cab.colunas.size(); ++c)
        g->addWidget(negrito(cab.colunas[c], pagina), linha, c, c == 0 ? Qt::AlignLeft : Qt::AlignHCenter);
    ++linha;
    for (const QuadroDamef &q : QuadrosMovimentoDamef(saidas, true)) {
        if (q.titulo.isEmpty()) {
            auto *traco = new QFrame(pagina);
            traco->setFrameShape(QFrame::HLine);
            g->addWidget(traco, linha++, 0, 1, 5);
        } else {
            g->addWidget(negrito(q.titulo, pagina), linha++, 0, 1, 5);
        }
        for (const LinhaQuadroDamef &l : q.linhas) {
            auto *rotulo = l.total ? negrito(l.rotulo, pagina) : new QLabel(l.rotulo, pagina);
            rotulo->setIndent(l.total ? 0 : 12);
            g->addWidget(rotulo, linha, 0);
            for (int c = 0; c < l.campos.size(); ++c)
                g->addWidget(novoValor(pagina, tabela, l.campos[c]), linha, c + 1);
            ++linha;
        }
    }
    g->setColumnStretch(5, 1);
    lp->addLayout(g);
    lp->addStretch(1);
    return rolavel(pagina, PageControl1);
}

QWidget *TFrmDamefMG::paginaDetalhes()
{
    const QString tabela = QStringLiteral("DAMEF_T");
    auto *pagina = new QWidget;
    auto *lp = new QVBoxLayout(pagina);
    lp->addWidget(identificacao(pagina));
    // Em cima as despesas e as operações; embaixo as exclusões e, ao lado delas, o
    // total das exclusões e os dois VAF (os quadros curtos). O Tab segue a ordem do
    // formulário.
    auto *grade = new QGridLayout;
    auto *curtos = new QVBoxLayout;
    grade->addLayout(curtos, 1, 1);
    grade->setColumnStretch(2, 1);
    lp->addLayout(grade);
    lp->addStretch(1);
    const QList<QuadroDamef> quadros = QuadrosDeclaracaoDamef();
    for (int i = 0; i < quadros.size(); ++i) {
        const QuadroDamef &q = quadros[i];
        auto *caixa = new QGroupBox(q.titulo, pagina);
        auto *g = new QGridLayout(caixa);
        g->setVerticalSpacing(2);
        const bool comCabecalho = q.colunas.size() > 1;
        if (comCabecalho)
            for (int c = 0; c < q.colunas.size(); ++c)
                g->addWidget(negrito(q.colunas[c], caixa), 0, 1 + c, Qt::AlignHCenter);
        // Criadas coluna a coluna: o Tab desce pela primeira antes de passar à segunda.
        const int porColuna = q.linhasPorColuna > 0 ? q.linhasPorColuna : int(q.linhas.size());
        for (int j = 0; j < q.linhas.size(); ++j) {
            const LinhaQuadroDamef &l = q.linhas[j];
            const int linha = (comCabecalho ? 1 : 0) + j % porColuna;
            const int coluna = (j / porColuna) * (1 + int(l.campos.size()));
            g->addWidget(l.total ? negrito(l.rotulo, caixa) : new QLabel(l.rotulo, caixa), linha, coluna);
            for (int c = 0; c < l.campos.size(); ++c)
                g->addWidget(novoValor(caixa, tabela, l.campos[c]), linha, coluna + 1 + c);
        }
        g->setColumnStretch(g->columnCount(), 1);   // cada valor junto do seu rótulo
        if (i == 0 || i == 1)
            grade->addWidget(caixa, 0, i, Qt::AlignTop);
        else if (q.linhas.size() > 4)
            grade->addWidget(caixa, 1, 0, Qt::AlignTop);
        else
            curtos->addWidget(caixa);
    }
    curtos->addStretch(1);
    return rolavel(pagina, PageControl1);
}

void TFrmDamefMG::carregarDeclaracao()
{
    const auto p = periodo(false);
    lerDeclaracao(p ? *p : std::pair<QDate, QDate>{});
}

void TFrmDamefMG::lerDeclaracao(const std::pair<QDate, QDate> &doPeriodo)
{
    m_declaracao = DeclaracaoZerada();
    m_periodoDeclaracao = doPeriodo;
    if (doPeriodo.first.isValid() && m_s.ler) {
        const auto lida = m_s.ler(doPeriodo.first, doPeriodo.second);
        if (!lida)
            platform::ui::showError(this, lida.error());
        else if (*lida)
            m_declaracao = std::move(**lida);
    }
    lerPeriodos();
    marcarAlterada(false);
    mostrar();
}

void TFrmDamefMG::lerPeriodos()
{
    if (!m_s.periodos)
        return;
    const auto lidos = m_s.periodos();
    if (!lidos)
        platform::ui::showError(this, lidos.error());
    else
        m_periodos = *lidos;
}

std::optional<std::pair<QDate, QDate>> TFrmDamefMG::destino(platform::ui::Navigator::Action acao) const
{
    using Acao = platform::ui::Navigator::Action;
    if (m_periodos.isEmpty())
        return std::nullopt;
    // O período mostrado pode ainda não estar gravado: o anterior e o próximo são os
    // vizinhos na ordem dos períodos.
    std::optional<std::pair<QDate, QDate>> r;
    switch (acao) {
    case Acao::First: r = m_periodos.front(); break;
    case Acao::Last: r = m_periodos.back(); break;
    case Acao::Prior:
        for (const auto &p : m_periodos)
            if (p < m_periodoDeclaracao)
                r = p;
        break;
    case Acao::Next:
        for (const auto &p : m_periodos)
            if (p > m_periodoDeclaracao) {
                r = p;
                break;
            }
        break;
    default: break;
    }
    if (r == m_periodoDeclaracao)
        return std::nullopt;
    return r;
}

void TFrmDamefMG::atualizarNavegador()
{
    using Acao = platform::ui::Navigator::Action;
    BttnPrimeiro->setEnabled(destino(Acao::First).has_value());
    BttnAnterior->setEnabled(destino(Acao::Prior).has_value());
    BttnProximo->setEnabled(destino(Acao::Next).has_value());
    BttnUltimo->setEnabled(destino(Acao::Last).has_value());
    BttnExcluir->setEnabled(m_periodos.contains(m_periodoDeclaracao));
}

bool TFrmDamefMG::mover(platform::ui::Navigator::Action acao)
{
    confirmarDigitacao();
    const auto alvo = destino(acao);
    if (!alvo)
        return false;
    if (m_declaracaoAlterada) {
        // Como nos cadastros: "Não" fica na declaração mostrada, com o digitado.
        if (!platform::ui::askYesNo(this, QStringLiteral("Confirma a gravação destes dados ?")) || !salvarPendentes())
            return false;
    }
    lerDeclaracao(*alvo);
    return true;
}

bool TFrmDamefMG::excluirPeriodo()
{
    if (!m_s.excluir || !m_periodos.contains(m_periodoDeclaracao))
        return false;
    if (!platform::ui::askYesNo(this, QStringLiteral("Confirma a exclusão destes dados ?")))
        return false;
    if (const auto r = m_s.excluir(m_periodoDeclaracao.first, m_periodoDeclaracao.second); !r) {
        platform::ui::showError(this, r.error());
        return false;
    }
    // Passa ao período seguinte (ao anterior, quando era o último); sem nenhum, às
    // datas das opções.
    const int i = int(m_periodos.indexOf(m_periodoDeclaracao));
    lerPeriodos();
    if (m_periodos.isEmpty())
        carregarDeclaracao();
    else
        lerDeclaracao(m_periodos[std::min(i, int(m_periodos.size()) - 1)]);
    return true;
}

void TFrmDamefMG::mostrar()
{
    const QString dma = kDma;
    const QStringList ident = {m_s.empresa.codigo,
                               m_s.empresa.razaoSocial,
                               m_s.empresa.cnpj,
                               m_s.empresa.inscricaoEstadual,
                               m_periodoDeclaracao.first.toString(dma),
                               m_periodoDeclaracao.second.toString(dma)};
    for (const QList<QLineEdit *> &campos : std::as_const(Identificacao))
        for (int i = 0; i < campos.size(); ++i) {
            campos[i]->setText(ident.value(i));
            campos[i]->setCursorPosition(0);
        }
    // Sem período não há linha onde gravar: nada se digita.
    const bool semPeriodo = !m_periodoDeclaracao.first.isValid();
    for (const CaixaValor &c : m_caixas) {
        const auto &valores = m_declaracao.*(c.tabela);
        const auto v = valores.find(c.campo);
        c.caixa->setText(BrFormat::number(v == valores.end() ? Currency() : v->second, 2));
        c.caixa->setReadOnly(semPeriodo);
    }
}

void TFrmDamefMG::marcarAlterada(bool alterada)
{
    m_declaracaoAlterada = alterada;
    BttnSalvar->setEnabled(alterada);
    BttnCancelar->setEnabled(alterada);
    atualizarNavegador();
}

void TFrmDamefMG::valorDigitado(QLineEdit *caixa)
{
    const auto c = std::find_if(m_caixas.cbegin(), m_caixas.cend(),
                                [caixa](const CaixaValor &x) { return x.caixa == caixa; });
    if (c == m_caixas.cend())
        return;
    Currency &valor = (m_declaracao.*(c->tabela))[c->campo];
    const QString texto = caixa->text().trimmed();
    const auto digitado = texto.isEmpty() ? std::optional<Currency>(Currency()) : BrFormat::parseCurrency(texto);
    if (!digitado) {
        // O valor anterior volta antes do aviso: a caixa perde o foco para a
        // mensagem e não deve confirmar de novo o texto recusado.
        caixa->setText(BrFormat::number(valor, 2));
        platform::ui::showInformation(this, QStringLiteral("'%1' não é um valor válido.").arg(texto));
        return;
    }
    const Currency novo = digitado->roundedHalfEven(2);
    if (novo != valor) {
        valor = novo;
        marcarAlterada(true);
    }
    caixa->setText(BrFormat::number(valor, 2));
}

void TFrmDamefMG::confirmarDigitacao()
{
    if (auto *caixa = qobject_cast<QLineEdit *>(focusWidget()))
        valorDigitado(caixa);
}

bool TFrmDamefMG::salvarPendentes()
{
    // O valor que está sendo digitado entra antes de gravar (Esc, Alt+I e Alt+G não
    // tiram o foco da caixa).
    confirmarDigitacao();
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
        // a gravação pode ter criado as linhas do período
        lerPeriodos();
        marcarAlterada(false);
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
    ProgressBar1->setRange(0, 1);
    ProgressBar1->setValue(0);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // A barra avança a cada linha lida dos livros, e a janela se redesenha enquanto
    // isso (sem aceitar o que o usuário digita ou clica até o fim).
    const auto declaracao = m_s.gerar(p->first, p->second, [this](int lidas, int total) {
        ProgressBar1->setMaximum(std::max(total, 1));
        ProgressBar1->setValue(std::clamp(lidas, 0, std::max(total, 1)));
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    QApplication::restoreOverrideCursor();
    if (!declaracao) {
        if (!platform::ui::isSilentAbort(declaracao.error()))
            platform::ui::showError(this, declaracao.error());
        return false;
    }
    m_s.configuracao.inicial = p->first;
    m_s.configuracao.final = p->second;
    ProgressBar1->setValue(ProgressBar1->maximum());
    m_declaracao = *declaracao;
    m_periodoDeclaracao = *p;
    lerPeriodos();
    marcarAlterada(false);
    mostrar();
    QString fim = QStringLiteral("Processo concluído.");
    if (!declaracao->problemas.isEmpty())
        fim += QStringLiteral("\n\nLinhas que não entraram na declaração:\n") + declaracao->problemas.join(u'\n');
    platform::ui::showInformation(this, fim);
    return true;
}

bool TFrmDamefMG::BttnImprimirClick()
{
    confirmarDigitacao();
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
    marcarAlterada(true);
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
