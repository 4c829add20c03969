#include "fiscal/notas/janelas/cartacorrecaojanela.h"

#include "platform/errors/abort.h"
#include "platform/ui/exitchecks.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/servicehooks.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>

namespace fiscal::notas::janelas {

namespace {

QString nomeCampoCarta(const char *prefixo, int n) { return QString::fromLatin1(prefixo) + QString::number(n); }

} // namespace

QLineEdit *TFCarCorrDad::novoCampo(const QString &nome, QWidget *dono, int largura)
{
    auto *e = new QLineEdit(dono);
    e->setObjectName(nome);
    if (largura > 0)
        e->setMaximumWidth(largura);
    m_campos.insert(nome, e);
    return e;
}

TFCarCorrDad::TFCarCorrDad(QWidget *parent, Opcoes opcoes) : QDialog(parent), m_opcoes(std::move(opcoes))
{
    platform::ui::declareHooks(this, {{"empresa", bool(m_opcoes.empresa)},
                                      {"escolherEmpresa", bool(m_opcoes.escolherEmpresa)},
                                      {"mostrar", bool(m_opcoes.mostrar)}});
    setWindowTitle(QStringLiteral("Vorn"));
    auto *externo = new QVBoxLayout(this);
    auto *area = new QScrollArea(this);
    area->setWidgetResizable(true);
    auto *pagina = new QWidget(area);
    auto *layout = new QVBoxLayout(pagina);
    area->setWidget(pagina);
    externo->addWidget(area, 1);

    auto *de = new QGroupBox(QStringLiteral(" De "), pagina);
    auto *ld = new QHBoxLayout(de);
    m_codigo = new QLineEdit(m_opcoes.codigoEmpresa, de);
    m_razao = new QLineEdit(m_opcoes.razaoSocial, de);
    for (QLineEdit *e : {m_codigo, m_razao})
        e->setReadOnly(true);
    // O código fica fora do Tab; a razão social o recebe, para o F2 da pesquisa.
    m_codigo->setFocusPolicy(Qt::ClickFocus);
    m_codigo->setMaximumWidth(60);
    ld->addWidget(m_codigo);
    ld->addWidget(m_razao, 1);
    auto *escolher = new QPushButton(QStringLiteral("..."), de);
    escolher->setToolTip(QStringLiteral("Razão Social"));
    escolher->setAutoDefault(false);
    escolher->setVisible(bool(m_opcoes.escolherEmpresa));
    ld->addWidget(escolher);
    const auto escolherEmpresa = [this] {
        if (!m_opcoes.escolherEmpresa)
            return;
        if (const auto e = m_opcoes.escolherEmpresa()) {
            m_codigo->setText(e->first);
            m_razao->setText(e->second);
        }
    };
    connect(escolher, &QPushButton::clicked, this, escolherEmpresa);
    auto *f2 = new QShortcut(QKeySequence(Qt::Key_F2), m_razao);
    f2->setContext(Qt::WidgetShortcut);
    connect(f2, &QShortcut::activated, this, escolherEmpresa);
    layout->addWidget(de);

    auto *cabeca = new QGridLayout;
    cabeca->addWidget(new QLabel(QStringLiteral("A"), pagina), 0, 0);
    cabeca->addWidget(novoCampo(QStringLiteral("Edit1"), pagina), 0, 1, 1, 7);
    cabeca->addWidget(new QLabel(QStringLiteral("Local e data por extenso  de   emissão da carta de correção"), pagina), 1, 0, 1, 8);
    cabeca->addWidget(novoCampo(QStringLiteral("Edit99"), pagina), 2, 0, 1, 2);
    cabeca->addWidget(new QLabel(QStringLiteral(","), pagina), 2, 2);
    cabeca->addWidget(novoCampo(QStringLiteral("Edit100"), pagina, 40), 2, 3);
    cabeca->addWidget(new QLabel(QStringLiteral("de"), pagina), 2, 4);
    cabeca->addWidget(novoCampo(QStringLiteral("Edit101"), pagina), 2, 5);
    cabeca->addWidget(new QLabel(QStringLiteral("de"), pagina), 2, 6);
    cabeca->addWidget(novoCampo(QStringLiteral("Edit102"), pagina, 60), 2, 7);
    layout->addLayout(cabeca);
    layout->addWidget(new QLabel(QStringLiteral("Prezado(s) Senhor(es)"), pagina));
    layout->addWidget(new QLabel(QStringLiteral("REF.: CONFERÊNCIA DE DOCUMENTO FISCAL E COMUNICAÇÃO DE INCORREÇÕES"), pagina));

    auto *referencias = new QGridLayout;
    const std::tuple<int, int, int, int, const char16_t *> notas[] = {{2, 4, 6, 8, u"S/ NOTA FISCAL Nº"},
                                                                      {3, 5, 7, 9, u"N/ NOTA FISCAL Nº"}};
    int linha = 0;
    for (const auto &[marca, numero, serie, data, rotulo] : notas) {
        referencias->addWidget(novoCampo(nomeCampoCarta("Edit", marca), pagina, 24), linha, 0);
        referencias->addWidget(new QLabel(QString::fromUtf16(rotulo), pagina), linha, 1);
        referencias->addWidget(novoCampo(nomeCampoCarta("Edit", numero), pagina), linha, 2);
        referencias->addWidget(new QLabel(QStringLiteral("SÉRIE"), pagina), linha, 3);
        referencias->addWidget(novoCampo(nomeCampoCarta("Edit", serie), pagina, 60), linha, 4);
        referencias->addWidget(new QLabel(QStringLiteral("DE"), pagina), linha, 5);
        referencias->addWidget(novoCampo(nomeCampoCarta("Edit", data), pagina), linha, 6);
        ++linha;
    }
    layout->addLayout(referencias);
    layout->addWidget(new QLabel(QStringLiteral("Em face do que determina a legislação fiscal vigente, vimos pela presente "
                                                "comunicar-lhe(s) que a Nota Fiscal\nem referência contém a(s) "
                                                "irregularidade(s) que abaixo apontamos,cuja correção seja providenciada "
                                                "imediatamente."),
                                 pagina));

    auto *irregularidades = new QGridLayout;
    for (int codigo = 1; codigo <= kIrregularidades; ++codigo) {
        const int coluna = ((codigo - 1) / 12) * 3;
        const int l = (codigo - 1) % 12;
        irregularidades->addWidget(novoCampo(nomeCampoCarta("Edit", codigo + 9), pagina, 24), l, coluna);
        irregularidades->addWidget(new QLabel(QString::number(codigo).rightJustified(2, u'0'), pagina), l, coluna + 1);
        if (codigo <= 31)
            irregularidades->addWidget(new QLabel(EspecificacaoIrregularidade(codigo), pagina), l, coluna + 2);
        else
            irregularidades->addWidget(novoCampo(nomeCampoCarta("Comp", codigo - 31), pagina), l, coluna + 2);
    }
    layout->addLayout(irregularidades);
    layout->addWidget(new QLabel(QStringLiteral("RETIFICAÇÕES A SEREM CONSIDERADAS"), pagina));
    auto *retificacoes = new QGridLayout;
    retificacoes->addWidget(new QLabel(QStringLiteral("Códigos com\nIrregularidades"), pagina), 0, 0);
    for (int i = 0; i < kRetificacoes; ++i) {
        retificacoes->addWidget(novoCampo(nomeCampoCarta("Edit", 46 + i), pagina, 120), i + 1, 0);
        retificacoes->addWidget(novoCampo(nomeCampoCarta("Edit", 49 + i), pagina), i + 1, 1);
    }
    layout->addLayout(retificacoes);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    m_imprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
    m_cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    for (QPushButton *b : {m_imprimir, m_cancelar}) {
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    externo->addLayout(botoes);
    connect(m_imprimir, &QPushButton::clicked, this, [this] { ImprimirClick(); });
    connect(m_cancelar, &QPushButton::clicked, this, [this] { reject(); });

    // As marcas só aceitam "X" (ou nada).
    m_verificacoes = new platform::ui::ExitChecks(this);
    m_verificacoes->addSkipTarget(m_cancelar);
    QStringList marcas{QStringLiteral("Edit2"), QStringLiteral("Edit3")};
    for (int n = 10; n <= 45; ++n)
        marcas << nomeCampoCarta("Edit", n);
    for (const QString &nome : marcas) {
        QLineEdit *e = campo(nome);
        e->setMaxLength(1);
        m_verificacoes->attach(e, [this, e](platform::ui::FieldExit &) -> platform::Status {
            if (MarcaCartaValida(e->text()))
                return {};
            platform::ui::showInformation(this, MensagemMarcaInvalida());
            return platform::ui::silentAbort();
        });
    }
    setWindowState(Qt::WindowMaximized);
}

void TFCarCorrDad::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    m_verificacoes->setClosing(false);
    setWindowState(windowState() | Qt::WindowMaximized);
    campo(QStringLiteral("Edit1"))->setFocus();
}

void TFCarCorrDad::reject()
{
    m_verificacoes->setClosing(true);
    QDialog::reject();
}

CartaCorrecao TFCarCorrDad::carta() const
{
    const auto t = [this](const char *prefixo, int n) { return campo(nomeCampoCarta(prefixo, n))->text(); };
    CartaCorrecao c;
    c.destinatario = t("Edit", 1);
    c.local = t("Edit", 99);
    c.dia = t("Edit", 100);
    c.mes = t("Edit", 101);
    c.ano = t("Edit", 102);
    c.marcaSua = t("Edit", 2);
    c.numeroSua = t("Edit", 4);
    c.serieSua = t("Edit", 6);
    c.dataSua = t("Edit", 8);
    c.marcaNossa = t("Edit", 3);
    c.numeroNossa = t("Edit", 5);
    c.serieNossa = t("Edit", 7);
    c.dataNossa = t("Edit", 9);
    for (int codigo = 1; codigo <= kIrregularidades; ++codigo)
        c.marcas[size_t(codigo - 1)] = t("Edit", codigo + 9);
    for (int i = 0; i < 5; ++i)
        c.complementos[size_t(i)] = t("Comp", i + 1);
    for (int i = 0; i < kRetificacoes; ++i) {
        c.codigosRetificacao[size_t(i)] = t("Edit", 46 + i);
        c.retificacoes[size_t(i)] = t("Edit", 49 + i);
    }
    return c;
}

void TFCarCorrDad::ImprimirClick()
{
    if (QWidget *foco = focusWidget(); foco && !m_verificacoes->check(foco, m_imprimir))
        return;
    const EmpresaCarta empresa = m_opcoes.empresa ? m_opcoes.empresa() : EmpresaCarta{};
    platform::report::Document documento = ImprimirCartaCorrecao(carta(), empresa);
    if (m_opcoes.mostrar)
        m_opcoes.mostrar(std::move(documento), this);
}

} // namespace fiscal::notas::janelas
