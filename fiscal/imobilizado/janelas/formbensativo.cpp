// A janela do cadastro e dos cálculos dos bens do ativo.
#include "fiscal/imobilizado/janelas/formbensativo.h"

#include "common/regras/facilitadigitacao.h"
#include "fiscal/contabil/janelas/pesquisascontabeis.h"
#include "fiscal/imobilizado/bensativo.h"
#include "fiscal/imobilizado/contabilizacaobens.h"
#include "fiscal/imobilizado/janelas/pesquisabens.h"
#include "fiscal/tabelas/campos.h"
#include "platform/errors/abort.h"
#include "platform/errors/logfailure.h"
#include "platform/ui/datasource.h"
#include "platform/ui/exitchecks.h"
#include "platform/ui/fieldcontrols.h"
#include "platform/ui/inputbox.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/navigator.h"
#include "platform/ui/servicehooks.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace fiscal::janelas {

namespace c = fiscal::campos;
namespace im = fiscal::imobilizado;
using platform::Status;

namespace {

enum TipoCampo { Texto, Data, Moeda, Numero };

const QString kLimiteTaxa = QStringLiteral("O percentual limite é de 100%");

struct CampoTela {
    const char16_t *campo;
    const char16_t *rotulo;
    TipoCampo tipo;
};

} // namespace

QString &TFormBensAtivo::MesLembrado()
{
    static QString mes;
    return mes;
}

QWidget *TFormBensAtivo::Campo(const QString &campo, platform::ui::DataSource *fonte, int tipo)
{
    platform::ui::DbLineEdit *e = nullptr;
    switch (tipo) {
    case Data:
        e = new platform::ui::DbDateEdit(this);
        e->setTypingAid(comum::BarraDaDataNoCampo);
        break;
    case Moeda:
        e = new platform::ui::DbCurrencyEdit(this);
        e->setTypingAid(comum::PontoViraVirgulaNoCampo);
        break;
    case Numero:
        e = new platform::ui::DbLineEdit(this);
        e->setTypingAid(comum::PontoViraVirgulaNoCampo);
        break;
    default:
        e = new platform::ui::DbLineEdit(this);
        break;
    }
    e->bind(fonte, campo);
    m_controles.insert(campo, e);
    return e;
}

TFormBensAtivo::TFormBensAtivo(QWidget *parent, AmbienteBensAtivo ambiente) : QDialog(parent), m_amb(std::move(ambiente))
{
    platform::ui::declareHooks(this, {{"copiarAnoAnterior", bool(m_amb.copiarAnoAnterior)}});
    setWindowTitle(QStringLiteral("Contabilidade/Controle de Ativo Imobilizado"));
    platform::db::Dataset &bens = m_amb.dm2.BensAtivo;
    m_fonte = new platform::ui::DataSource(&bens, this);
    m_fontePreferencias = new platform::ui::DataSource(&m_amb.preferencias, this);

    auto *layout = new QVBoxLayout(this);
    auto *titulo = new QLabel(QStringLiteral("Ativo Imobilizado"), this);
    QFont fonte = titulo->font();
    fonte.setBold(true);
    fonte.setPointSizeF(fonte.pointSizeF() * 1.4);
    titulo->setFont(fonte);
    auto *topo = new QHBoxLayout;
    topo->addWidget(titulo);
    topo->addStretch();
    topo->addWidget(new QLabel(m_amb.razaoSocial, this));
    topo->addSpacing(20);
    topo->addWidget(new QLabel(QStringLiteral("Exercício atual: ") + m_amb.exercicio, this));
    layout->addLayout(topo);

    auto *barra = new QHBoxLayout;
    m_navegador = new platform::ui::Navigator(this);
    using A = platform::ui::Navigator::Action;
    m_navegador->setVisibleActions({A::First, A::Prior, A::Next, A::Last, A::Insert, A::Delete, A::Post, A::Cancel});
    m_navegador->setDataSource(m_fonte);
    // Só a exclusão pergunta antes.
    m_fonte->setBeforeAction([this](A acao) {
        return acao == A::Delete ? platform::ui::Navigator::recordConfirmations(m_amb.dm2.BensAtivo, acao, this)
                                 : Status();
    });
    barra->addWidget(m_navegador);
    m_pesquisa = new QPushButton(QStringLiteral("Pesquisa de Bens/Direitos"), this);
    m_pesquisa->setAutoDefault(false);
    barra->addWidget(m_pesquisa);
    auto *ativo = new platform::ui::DbCheckBox(QStringLiteral("&Participa dos cálculos automáticos"), this);
    ativo->bind(m_fonte, c::Ativo);
    m_controles.insert(c::Ativo, ativo);
    barra->addWidget(ativo);
    barra->addStretch();
    layout->addLayout(barra);

    const auto montar = [this](QWidget *dono, const QString &tituloGrupo, std::initializer_list<CampoTela> campos,
                               int pares) {
        auto *g = new QGroupBox(tituloGrupo, dono);
        auto *grade = new QGridLayout(g);
        int i = 0;
        for (const CampoTela &cp : campos) {
            QWidget *e = Campo(QString::fromUtf16(cp.campo), m_fonte, cp.tipo);
            auto *r = new QLabel(QString::fromUtf16(cp.rotulo), g);
            r->setBuddy(e);
            grade->addWidget(r, i / pares, (i % pares) * 2);
            grade->addWidget(e, i / pares, (i % pares) * 2 + 1);
            ++i;
        }
        return g;
    };

    auto *abas = m_abas = new QTabWidget(this);
    auto *cadastro = new QWidget(abas);
    auto *lc = new QVBoxLayout(cadastro);
    lc->addWidget(montar(cadastro, QStringLiteral(" Identificação do Bem/Direito "),
                         {{c::CodigoBem, u"Código", Texto},
                          {c::DescricaoBem, u"Descrição", Texto},
                          {c::NFData, u"Data da NF", Data},
                          {c::NFNum, u"Nº da NF", Texto},
                          {c::NFCNPJ, u"CNPJ da NF", Texto},
                          {c::Chapa, u"Chapa", Texto},
                          {c::Grupo, u"Grupo", Texto},
                          {c::DataAquisicaoImplantacao, u"Aquisição/Implantação", Data},
                          {c::UfirDataAquisImplant, u"Ufir da Aquisição", Moeda},
                          {c::ValorAquisicao, u"Valor de Aquisição", Moeda},
                          {c::ValorLegalAnterior, u"Valor Legal Inicial", Moeda},
                          {c::ValorResidual, u"Valor Residual", Moeda}},
                         2));
    lc->addWidget(montar(cadastro, QStringLiteral(" Depreciação/Amortização/Exaustão Legal "),
                         {{c::DeprLegalDataInicial, u"Data Inicial", Data},
                          {c::DeprLegalDataFinal, u"Data Final (Término)", Data},
                          {c::DeprLegalTaxaAnual, u"Taxa Anual (%)", Numero},
                          {c::DeprLegalTaxaMensal, u"Taxa Mensal (%)", Numero},
                          {c::DeprLegalValorAcumAnt, u"Acumulada Anterior", Moeda},
                          {c::DeprLegalTaxaAcumAnt, u"Acumulada Anterior (%)", Numero},
                          {c::FatorDeprAcelerLeg, u"Fator de Aceleração", Numero}},
                         2));
    lc->addWidget(montar(cadastro, QStringLiteral(" Contas para Contabilização / Históricos "),
                         {{c::ContaBemDireito, u"Conta do Bem/Direito", Texto},
                          {c::ContaRetifAtivoDepr, u"Conta Retificadora (Depr. Acumulada)", Texto},
                          {c::ContaDepreciacao, u"Conta de Depreciação", Texto},
                          {c::CodHistDepreciacao, u"Histórico da Depreciação", Texto},
                          {c::ContaCorrecaoMonetaria, u"Conta de Correção Monetária", Texto},
                          {c::CodHistCorrecaoMonetaria, u"Histórico da Correção", Texto}},
                         2));
    lc->addWidget(montar(cadastro, QStringLiteral(" Baixa "),
                         {{c::BaixaData, u"Data", Data},
                          {c::BaixaValor, u"Valor", Moeda},
                          {c::BaixaCodMotivo, u"Código do Motivo", Texto},
                          {c::BaixaConta, u"Contrapartida", Texto},
                          {c::BaixaDescricaoMotivo, u"Motivo", Texto}},
                         2));
    lc->addWidget(montar(cadastro, QString(), {{c::Observacoes_SemAcento, u"Observações", Texto}}, 1));
    lc->addStretch();
    abas->addTab(cadastro, QStringLiteral("Bem/Direito"));

    auto *valores = new QWidget(abas);
    auto *lv = new QVBoxLayout(valores);
    // Uma linha por mês, uma coluna por grupo de campos mensais.
    const auto grupoMeses = [this](QWidget *dono, const QString &tituloGrupo,
                                   std::initializer_list<std::pair<QString, const im::ColunasMes *>> colunas) {
        auto *g = new QGroupBox(tituloGrupo, dono);
        auto *grade = new QGridLayout(g);
        const QString nomesMeses[] = {QStringLiteral("Janeiro"), QStringLiteral("Fevereiro"), QStringLiteral("Março"),
                                      QStringLiteral("Abril"),   QStringLiteral("Maio"),      QStringLiteral("Junho"),
                                      QStringLiteral("Julho"),   QStringLiteral("Agosto"),    QStringLiteral("Setembro"),
                                      QStringLiteral("Outubro"), QStringLiteral("Novembro"),  QStringLiteral("Dezembro")};
        for (size_t m = 0; m < im::kMesesAno; ++m)
            grade->addWidget(new QLabel(nomesMeses[m], g), static_cast<int>(m) + 1, 0);
        int coluna = 1;
        for (const auto &[cabecalho, campos] : colunas) {
            grade->addWidget(new QLabel(cabecalho, g), 0, coluna);
            for (size_t m = 0; m < im::kMesesAno; ++m)
                grade->addWidget(Campo((*campos)[m], m_fonte, Moeda), static_cast<int>(m) + 1, coluna);
            ++coluna;
        }
        // Abaixo dos meses (e da linha dos totais, quando há) o espaço que sobra.
        grade->setRowStretch(static_cast<int>(im::kMesesAno) + 2, 1);
        return std::pair{g, grade};
    };
    const QString depreciacao = QStringLiteral("Depreciação"), diferenca = QStringLiteral("Diferença (Correção)");
    auto [meses, gm] = grupoMeses(valores, QStringLiteral(" Valores que serão transferidos para contabilidade "),
                                  {{depreciacao, &im::ColunasQuota()},
                                   {diferenca, &im::ColunasDiferenca()},
                                   {QStringLiteral("Correção Monetária"), &im::ColunasCorrecao()}});
    gm->addWidget(new QLabel(QStringLiteral("Valor Legal Atual"), meses), 13, 0);
    gm->addWidget(Campo(c::VlrContabLegalAtual, m_fonte, Moeda), 13, 1);
    gm->addWidget(new QLabel(QStringLiteral("Depreciação Acumulada Atual"), meses), 13, 2);
    gm->addWidget(Campo(c::VlrDeprLegalAtual, m_fonte, Moeda), 13, 3);
    auto *lm = new QHBoxLayout;
    lm->addWidget(meses, 1);

    auto *calculos = new QVBoxLayout;
    const auto grupoCalculo = [this, valores](const QString &tituloGrupo, const QString &mensal,
                                              const QString &anual, const QString &contabilizar,
                                              const QString &todos, QCheckBox *&caixa, auto aoMensal, auto aoAnual,
                                              auto aoContabilizar) {
        auto *g = new QGroupBox(tituloGrupo, valores);
        auto *l = new QGridLayout(g);
        const std::pair<QString, std::function<void()>> botoes[] = {
            {mensal, aoMensal}, {anual, aoAnual}, {contabilizar, aoContabilizar}};
        int col = 0;
        for (const auto &[texto, acao] : botoes) {
            auto *b = new QPushButton(texto, g);
            b->setAutoDefault(false);
            connect(b, &QPushButton::clicked, this, acao);
            l->addWidget(b, 0, col++);
        }
        caixa = new QCheckBox(todos, g);
        l->addWidget(caixa, 1, 0, 1, 3);
        return g;
    };
    // "&Cancelar" já tem o C: o contabilizar da depreciação fica com o N.
    calculos->addWidget(grupoCalculo(QStringLiteral(" Depreciação/Amortização/Exaustão "), QStringLiteral("&Mensal"),
                                     QStringLiteral("&Anual"), QStringLiteral("Co&ntabilizar"),
                                     QStringLiteral("&Inclusive todos os outros bens"), m_todosDepr,
                                     [this] { DeprMensalClick(); }, [this] { DeprAnualClick(); },
                                     [this] { DeprContabilizarClick(); }));
    calculos->addWidget(grupoCalculo(QStringLiteral(" Correção Monetária "), QStringLiteral("M&ensal"),
                                     QStringLiteral("An&ual"), QStringLiteral("Contabili&zar"),
                                     QStringLiteral("Inclusive todos os &outros bens"), m_todosCorr,
                                     [this] { CorrMonetMensalClick(); }, [this] { CorrMonetAnualClick(); },
                                     [this] { CorrMonetContabilizarClick(); }));
    auto *ufir = new QGroupBox(QStringLiteral(" Dados para Correção Monetária "), valores);
    auto *gu = new QGridLayout(ufir);
    const std::pair<QString, QString> ufirs[] = {{c::UfirAnterior, QStringLiteral("Ufir Anterior")},
                                                 {c::UfirMedia, QStringLiteral("Ufir Média")},
                                                 {c::UfirAtual, QStringLiteral("Ufir Atual")}};
    int lu = 0;
    for (const auto &[campo, rotulo] : ufirs) {
        gu->addWidget(new QLabel(rotulo, ufir), lu, 0);
        gu->addWidget(Campo(campo, m_fontePreferencias, Numero), lu++, 1);
    }
    auto *fazer = new platform::ui::DbCheckBox(QStringLiteral("&Fazer"), ufir);
    fazer->bind(m_fontePreferencias, c::FazerCorrecaoMonetaria);
    m_controles.insert(c::FazerCorrecaoMonetaria, fazer);
    gu->addWidget(fazer, lu, 0, 1, 2);
    calculos->addWidget(ufir);
    calculos->addStretch();
    lm->addLayout(calculos);
    lv->addLayout(lm);
    lv->addWidget(new QLabel(QStringLiteral("Primeiramente, calcule as quotas de depreciação/amortização/exaustão e "
                                            "depois calcule a correção monetária"),
                             valores));
    abas->addTab(valores, QStringLiteral("Valores e Cálculos"));

    // Depreciação econômica e incentivada: guardadas e copiadas, fora dos cálculos.
    auto *outras = new QWidget(abas);
    auto *lo = new QHBoxLayout(outras);
    auto *termos = new QVBoxLayout;
    termos->addWidget(montar(outras, QStringLiteral(" Depreciação/Amortização/Exaustão Econômica "),
                             {{c::DeprEconDataInicial, u"Data Inicial", Data},
                              {c::DeprEconDataFinal, u"Data Final (Término)", Data},
                              {c::DeprEconTaxaAnual, u"Taxa Anual (%)", Numero},
                              {c::DeprEconTaxaMensal, u"Taxa Mensal (%)", Numero},
                              {c::DeprEconValorAcumAnt, u"Acumulada Anterior", Moeda},
                              {c::DeprEconTaxaAcumAnt, u"Acumulada Anterior (%)", Numero},
                              {c::FatorDeprAcelerEcon, u"Fator de Aceleração", Numero},
                              {c::ValorEconAnterior, u"Valor Econômico Inicial", Moeda},
                              {c::VlrContabEconAtual, u"Valor Econômico Atual", Moeda},
                              {c::VlrDeprEconAtual, u"Depreciação Acumulada Atual", Moeda}},
                             2));
    termos->addWidget(montar(outras, QStringLiteral(" Depreciação/Amortização/Exaustão Incentivada "),
                             {{c::DeprIncentDataInicial, u"Data Inicial", Data},
                              {c::DeprIncentDataFinal, u"Data Final (Término)", Data},
                              {c::DeprIncentTaxaAnual, u"Taxa Anual (%)", Numero},
                              {c::DeprIncentTaxaMensal, u"Taxa Mensal (%)", Numero},
                              {c::DeprIncentValorAcumAnt, u"Acumulada Anterior", Moeda},
                              {c::DeprIncentTaxaAcumAnt, u"Acumulada Anterior (%)", Numero},
                              {c::FatorDeprAcelerIncentLeg, u"Fator de Aceleração", Numero}},
                             2));
    termos->addStretch();
    lo->addLayout(termos, 1);
    lo->addWidget(grupoMeses(outras, QStringLiteral(" Depreciação Econômica Mensal "),
                             {{depreciacao, &im::ColunasQuotaEconomica()},
                              {diferenca, &im::ColunasDiferencaEconomica()}})
                      .first);
    abas->addTab(outras, QStringLiteral("Econômica/Incentivada"));
    layout->addWidget(abas, 1);

    auto *botoes = new QHBoxLayout;
    m_copiar = new QPushButton(QStringLiteral("Copiar bens ano anterior"), this);
    m_ok = new QPushButton(QStringLiteral("&OK"), this);
    m_cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    for (QPushButton *b : {m_copiar, m_ok, m_cancelar})
        b->setAutoDefault(false);
    botoes->addWidget(m_copiar);
    botoes->addStretch();
    botoes->addWidget(m_ok);
    botoes->addWidget(m_cancelar);
    layout->addLayout(botoes);

    connect(m_ok, &QPushButton::clicked, this, [this] { Confirmar(); });
    connect(m_cancelar, &QPushButton::clicked, this, [this] { reject(); });
    connect(m_pesquisa, &QPushButton::clicked, this, [this] { PesqBensClick(); });
    connect(m_copiar, &QPushButton::clicked, this, [this] {
        if (m_amb.copiarAnoAnterior)
            m_amb.copiarAnoAnterior(this);
    });
    connect(m_navegador, &platform::ui::Navigator::actionDone, this, [this](A acao) {
        if (acao == A::Insert)
            Focar(c::CodigoBem);
    });
    // A dica das observações mostra o texto inteiro.
    connect(m_fonte, &platform::ui::DataSource::changed, this, [this] {
        platform::db::Dataset &b = m_amb.dm2.BensAtivo;
        if (QWidget *obs = Controle(c::Observacoes_SemAcento))
            obs->setToolTip(b.isActive() && !b.isEmpty() ? b.field(c::Observacoes_SemAcento).asString() : QString());
    });

    setContextMenuPolicy(Qt::ActionsContextMenu);
    m_menu = new QMenu(this);
    const auto item = [this](const QString &texto, const QKeySequence &tecla, auto acao) {
        auto *a = new QAction(texto, this);
        if (!tecla.isEmpty()) {
            a->setShortcut(tecla);
            a->setShortcutContext(Qt::WindowShortcut);
        }
        connect(a, &QAction::triggered, this, acao);
        addAction(a);
        m_menu->addAction(a);
    };
    item(QStringLiteral("&Pesquisar no campo atual"), QKeySequence(Qt::Key_F2), [this] { PesquisarNoCampoAtualClick(); });
    m_menu->addAction(AdicionarCalculadoraF9(this));
    item(QStringLiteral("&Zerar Campos de Correção Monetária"), {}, [this] { ZerarCamposCorrecaoMonetariaClick(); });
    item(QStringLiteral("Zerar Campos de &Depreciação/Amortização/Exaustão"), {},
         [this] { ZerarCamposDepreciacaoClick(); });
    item(QStringLiteral("&Recalcular Totais de Depreciação e Valor Legal (Atuais)"), {},
         [this] { RecalcularTotaisClick(); });

    LigarConferencias();
    resize(980, 760);
}

void TFormBensAtivo::LigarConferencias()
{
    platform::db::Dataset &bens = m_amb.dm2.BensAtivo;
    m_verificacoes = new platform::ui::ExitChecks(this);
    for (QWidget *w : std::initializer_list<QWidget *>{m_cancelar, m_navegador, m_pesquisa})
        m_verificacoes->addSkipTarget(w);
    // Os valores digitados entram no campo antes de cada conferência.
    const auto conferir = [this, &bens](const QString &campo, std::function<Status(platform::db::Dataset &)> regra) {
        m_verificacoes->attach(Controle(campo), [this, &bens, regra](platform::ui::FieldExit &) -> Status {
            if (!bens.isActive() || bens.isEmpty())
                return {};
            if (Status s = m_fonte->updateRecord(); !s)
                return s;
            return regra(bens);
        });
    };
    const auto vazioViraZero = [](platform::db::Dataset &b, const QString &campo) {
        if (b.isEditing() && b.field(campo).isNull())
            b.field(campo).setAsFloat(0.0);
    };
    conferir(c::CodigoBem, [this](platform::db::Dataset &b) -> Status {
        if (!b.isEditing())
            return {};
        auto repetido = im::CodigoDeOutroBem(b, b.field(c::CodigoBem).asString());
        if (!repetido)
            return repetido.error();
        if (*repetido) {
            platform::ui::showInformation(this, QStringLiteral("Já existe outro bem/direito cadastrado com este código."));
            return platform::ui::silentAbort();
        }
        return {};
    });
    // As datas seguintes vazias tomam a digitada: aquisição da NF, início da depreciação da aquisição.
    for (const auto &par : {std::pair{QString(c::NFData), QString(c::DataAquisicaoImplantacao)},
                            std::pair{QString(c::DataAquisicaoImplantacao), QString(c::DeprLegalDataInicial)}})
        conferir(par.first, [de = par.first, para = par.second](platform::db::Dataset &b) -> Status {
            if (b.isEditing() && b.field(para).isNull() && !b.field(de).isNull())
                b.field(para).setValue(b.field(de).value());
            return {};
        });
    conferir(c::DeprLegalTaxaAnual, [this, vazioViraZero](platform::db::Dataset &b) -> Status {
        vazioViraZero(b, c::DeprLegalTaxaAnual);
        const double anual = b.field(c::DeprLegalTaxaAnual).asFloat();
        if (im::TaxaAcimaDoLimite(anual)) {
            platform::ui::showInformation(this, kLimiteTaxa);
            return platform::ui::silentAbort();
        }
        if (b.isEditing() && b.field(c::DeprLegalTaxaMensal).asFloat() == 0)
            b.field(c::DeprLegalTaxaMensal).setAsFloat(im::TaxaMensalDaAnual(anual));
        return {};
    });
    conferir(c::DeprLegalTaxaMensal, [this, vazioViraZero](platform::db::Dataset &b) -> Status {
        vazioViraZero(b, c::DeprLegalTaxaMensal);
        if (im::TaxaAcimaDoLimite(b.field(c::DeprLegalTaxaMensal).asFloat())) {
            platform::ui::showInformation(this, kLimiteTaxa);
            return platform::ui::silentAbort();
        }
        const QDate termino = im::TerminoDepreciacao(b.field(c::DeprLegalDataInicial).asDate(),
                                                     b.field(c::DeprLegalTaxaAnual).asFloat());
        if (b.isEditing() && !b.field(c::DeprLegalDataInicial).isNull() && termino.isValid())
            b.field(c::DeprLegalDataFinal).setAsDate(termino);
        return {};
    });
    conferir(c::FatorDeprAcelerLeg, [](platform::db::Dataset &b) -> Status {
        if (b.isEditing() && b.field(c::FatorDeprAcelerLeg).asFloat() == 0)
            b.field(c::FatorDeprAcelerLeg).setAsFloat(1.0);
        return {};
    });
}

void TFormBensAtivo::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    m_verificacoes->setClosing(false);
}

void TFormBensAtivo::MostrarFalha(const platform::Error &erro)
{
    if (!platform::ui::isSilentAbort(erro))
        platform::ui::showError(this, erro);
}

void TFormBensAtivo::Focar(const QString &campo)
{
    QWidget *w = Controle(campo);
    if (!w)
        return;
    for (int i = 0; i < m_abas->count(); ++i)
        if (m_abas->widget(i)->isAncestorOf(w))
            m_abas->setCurrentIndex(i);
    w->setFocus();
    // A caixa de mensagem recém-fechada devolve o foco a quem o tinha: o campo o toma depois.
    QTimer::singleShot(0, w, [w] { w->setFocus(); });
}

std::optional<int> TFormBensAtivo::CapturaMes(const QString &titulo, bool lembrar)
{
    const auto texto =
        platform::ui::inputQuery(this, titulo, QStringLiteral("Informe o mês com 2 dígitos"), MesLembrado());
    if (!texto)
        return std::nullopt;
    const auto mes = im::MesDigitado(*texto);
    if (!mes) {
        platform::ui::showError(this, QStringLiteral("Mês inválido."));
        return std::nullopt;
    }
    if (lembrar)
        MesLembrado() = *texto;
    return mes;
}

void TFormBensAtivo::Calcular(im::TipoCalculo tipo, bool anual)
{
    platform::db::Dataset &bens = m_amb.dm2.BensAtivo;
    if (!bens.isActive() || bens.isEmpty())
        return;
    for (platform::ui::DataSource *f : {m_fonte, m_fontePreferencias})
        if (Status s = f->updateRecord(); !s)
            return MostrarFalha(s.error());
    if (m_amb.preferencias.isEditing())
        if (Status s = m_amb.preferencias.post(); !s)
            return MostrarFalha(s.error());
    const bool todos = (tipo == im::TipoCalculo::Depreciacao ? m_todosDepr : m_todosCorr)->isChecked();
    im::PedidoCalculo pedido{tipo, im::kMesesAno, anual, todos, m_amb.exercicio.toInt()};
    if (!anual) {
        const auto mes = CapturaMes(QStringLiteral("Cálculos Automáticos"), true);
        if (!mes)
            return;
        pedido.mes = *mes;
    }
    auto r = im::CalcularBens(bens, m_amb.preferencias, pedido);
    if (!r)
        return MostrarFalha(r.error());
    if (!r->naoCalculados.isEmpty())
        platform::ui::showInformation(this, QStringLiteral("Bens não calculados:\r") + r->naoCalculados.join(u'\r'));
}

void TFormBensAtivo::Contabilizar(im::TipoCalculo tipo)
{
    platform::db::Dataset &bens = m_amb.dm2.BensAtivo;
    if (!bens.isActive() || bens.isEmpty())
        return;
    if (Status s = m_fonte->updateRecord(); !s)
        return MostrarFalha(s.error());
    if (const auto falta = im::ContaNaoPreenchida(bens, tipo)) {
        platform::ui::showInformation(this, falta->mensagem);
        return Focar(falta->campo);
    }
    const auto mes = CapturaMes(QStringLiteral("Contabilização Automática"), false);
    if (!mes)
        return;
    const bool todos = (tipo == im::TipoCalculo::Depreciacao ? m_todosDepr : m_todosCorr)->isChecked();
    auto r = im::ContabilizarBens(m_amb.dm2, {tipo, *mes, m_amb.exercicio.toInt(), todos});
    if (!r)
        return MostrarFalha(r.error());
    if (r->falha) {
        platform::ui::showInformation(this, r->falha->mensagem);
        return Focar(r->falha->campo);
    }
    QString texto = QStringLiteral("Contabilização realizada com sucesso.");
    if (!r->naoContabilizados.isEmpty())
        texto += QStringLiteral("\r\rNão contabilizados:\r") + r->naoContabilizados.join(u'\r');
    platform::ui::showInformation(this, texto);
}

void TFormBensAtivo::Zerar(im::TipoCalculo tipo, const QString &pergunta)
{
    platform::db::Dataset &bens = m_amb.dm2.BensAtivo;
    if (!bens.isActive() || bens.isEmpty() || !platform::ui::askYesCancel(this, pergunta))
        return;
    if (Status s = m_fonte->updateRecord(); !s)
        return MostrarFalha(s.error());
    if (Status s = im::ZerarColunasDoBem(bens, tipo); !s)
        MostrarFalha(s.error());
}

void TFormBensAtivo::ZerarCamposDepreciacaoClick()
{
    Zerar(im::TipoCalculo::Depreciacao, QStringLiteral("Deseja zerar todos os campos de depreciação ?"));
}

void TFormBensAtivo::ZerarCamposCorrecaoMonetariaClick()
{
    Zerar(im::TipoCalculo::Correcao, QStringLiteral("Deseja zerar todos os campos de correção ?"));
}

void TFormBensAtivo::RecalcularTotaisClick()
{
    platform::db::Dataset &bens = m_amb.dm2.BensAtivo;
    if (!bens.isActive() || bens.isEmpty())
        return;
    const auto mes = CapturaMes(QStringLiteral("Cálculos Automáticos"), true);
    if (!mes)
        return;
    if (Status s = m_fonte->updateRecord(); !s)
        return MostrarFalha(s.error());
    if (Status s = im::RecalcularTotaisDoBem(bens, *mes); !s)
        MostrarFalha(s.error());
}

void TFormBensAtivo::PesqBensClick()
{
    platform::db::Dataset &bens = m_amb.dm2.BensAtivo;
    if (bens.isEditing()) {
        platform::ui::showInformation(this, QStringLiteral("         Opção indisponível.         "));
        return;
    }
    TPesquisaBens pesquisa(this, bens);
    pesquisa.exec();
}

void TFormBensAtivo::PesquisarNoCampoAtualClick()
{
    platform::db::Dataset &bens = m_amb.dm2.BensAtivo;
    const QString campo = m_controles.key(focusWidget());
    const bool conta = campo == c::ContaBemDireito || campo == c::ContaRetifAtivoDepr || campo == c::ContaDepreciacao
                       || campo == c::ContaCorrecaoMonetaria || campo == c::BaixaConta;
    const bool historico = campo == c::CodHistDepreciacao || campo == c::CodHistCorrecaoMonetaria;
    if (!conta && !historico)
        return;
    if (Status s = m_fonte->edit(); !s)
        return MostrarFalha(s.error());
    QString escolhido;
    if (conta) {
        const auto achada = PesquisarContaPlano(this, m_amb.dm2, true);
        if (!achada)
            return;
        escolhido = achada->codigo;
    } else {
        if (!PesquisarHistoricoPadrao(this, m_amb.dm2))
            return;
        escolhido = m_amb.dm2.HistCont.field(c::CodHist).asString();
    }
    bens.field(campo).setAsString(escolhido);
}

void TFormBensAtivo::Confirmar()
{
    for (platform::ui::DataSource *f : {m_fonte, m_fontePreferencias})
        if (Status s = f->updateRecord(); !s)
            return MostrarFalha(s.error());
    for (platform::db::Dataset *d : {static_cast<platform::db::Dataset *>(&m_amb.dm2.BensAtivo), &m_amb.preferencias})
        if (d->isEditing())
            if (Status s = d->post(); !s)
                return MostrarFalha(s.error());
    m_verificacoes->setClosing(true);
    QDialog::accept();
}

void TFormBensAtivo::reject()
{
    for (platform::db::Dataset *d : {static_cast<platform::db::Dataset *>(&m_amb.dm2.BensAtivo), &m_amb.preferencias})
        if (d->isEditing())
            platform::logFailure(d->cancel(), u"bens do ativo: cancela a edição");
    m_verificacoes->setClosing(true);
    QDialog::reject();
}

} // namespace fiscal::janelas
