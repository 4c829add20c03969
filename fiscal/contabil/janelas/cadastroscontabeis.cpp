// Os pequenos cadastros da contabilidade.
#include "fiscal/contabil/janelas/cadastroscontabeis.h"
#include "fiscal/tabelas/campos.h"

#include "fiscal/contabil/cca.h"
#include "fiscal/contabil/janelas/pesquisascontabeis.h"
#include "fiscal/pesquisas/janelas/pesquisaincremental.h"
#include "fiscal/pesquisas/pesquisaincremental.h"
#include "platform/errors/abort.h"
#include "platform/settings/paths.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/navigator.h"
#include "platform/ui/servicehooks.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace fiscal::janelas {

namespace cp = fiscal::campos;
using platform::Status;
using platform::db::Dataset;
using ColunaCadastro = platform::ui::DatasetModel::Column;

namespace {

void FalhaCadastro(QWidget *dono, const Status &s)
{
    if (!s && !platform::ui::isSilentAbort(s.error()))
        platform::ui::showError(dono, s.error().text());
}

platform::ui::DbGrid *GradeDoCadastro(QWidget *dono, platform::ui::DataSource *fonte, const QList<ColunaCadastro> &colunas)
{
    // Os cadastros são digitados na própria grade: código, descrição e linhas.
    auto *grade = new platform::ui::DbGrid(dono);
    grade->setDataSource(fonte, colunas);
    grade->setReadOnly(false);
    return grade;
}

/// Tab e Shift+Tab na grade das linhas de um código ainda sem linhas: numa grade com
/// linhas eles dão a volta nas células; sem nenhuma, o Shift+Tab levaria o foco à
/// grade dos códigos, e o que o usuário digitasse para a linha iria parar no código do
/// cabeçalho. A grade os guarda também vazia; Ctrl+Tab sai dela.
class TabNasLinhasVazias : public QObject {
public:
    explicit TabNasLinhasVazias(platform::ui::DbGrid *grade) : QObject(grade), m_grade(grade) {}

    bool eventFilter(QObject *alvo, QEvent *evento) override
    {
        if (alvo != m_grade || evento->type() != QEvent::KeyPress)
            return false;
        auto *tecla = static_cast<QKeyEvent *>(evento);
        const Qt::KeyboardModifiers mods = tecla->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
        if ((tecla->key() != Qt::Key_Tab && tecla->key() != Qt::Key_Backtab) || mods != Qt::NoModifier)
            return false;
        if (m_grade->datasetModel() && m_grade->datasetModel()->rowCount() > 0)
            return false;
        tecla->accept();
        return true;
    }

private:
    platform::ui::DbGrid *m_grade;
};

bool EmEdicao(QWidget *dono, Dataset &d)
{
    if (!d.isEditing())
        return false;
    platform::ui::showInformation(dono, QStringLiteral("Primeiramente, finalize a edição do registro atual."));
    return true;
}


using AcaoNavegador = platform::ui::Navigator::Action;
/// Os botões dos navegadores do cabeçalho e das linhas dos CCAs.
const QList<AcaoNavegador> kBotoesCCA = {AcaoNavegador::First,  AcaoNavegador::Prior,  AcaoNavegador::Next,
                                         AcaoNavegador::Last,   AcaoNavegador::Insert, AcaoNavegador::Delete,
                                         AcaoNavegador::Post};
/// Os botões dos navegadores dos históricos e dos centros de custo: sem o alterar.
const QList<AcaoNavegador> kBotoesCadastroSimples = {
    AcaoNavegador::First,  AcaoNavegador::Prior,  AcaoNavegador::Next, AcaoNavegador::Last,
    AcaoNavegador::Insert, AcaoNavegador::Delete, AcaoNavegador::Post, AcaoNavegador::Cancel};

/// A lista do "Cód. Integração" na grade: os códigos em grupos, cada grupo depois de
/// uma linha em branco e do seu título. O branco e os títulos só separam.
QStringList ListaIntegracaoComGrupos()
{
    // O grupo é o primeiro caractere do código; "0" (digitado e contábil) vem sem título.
    const std::pair<QChar, QStringList> titulos[] = {
        {u'1', {QStringLiteral("       I.C.M.S.")}},
        {u'3', {QStringLiteral("       I.P.I.")}},
        {u'5', {QStringLiteral("       I.S.S.")}},
        {u'7', {QStringLiteral("      Calculados"), QStringLiteral("          Cód.")}},
        {u'?', {}},
    };
    QStringList lista;
    QChar grupo;
    for (const QString &item : contabil::ListaIntegracaoCCA()) {
        if (!lista.isEmpty() && item.at(0) != grupo) {
            lista << QString();
            for (const auto &[inicial, textos] : titulos)
                if (inicial == item.at(0))
                    lista << textos;
        }
        grupo = item.at(0);
        lista << item;
    }
    return lista;
}

} // namespace

THistContab::THistContab(QWidget *parent, AmbienteContabil ambiente) : TModelForm(parent), m_amb(std::move(ambiente))
{
    setWindowTitle(QStringLiteral("Históricos Padrões p/ Livro Diário"));
    Panel4()->setText(QStringLiteral("Históricos Padrões p/ Livro Diário"));
    ScrollBox1()->hide();
    auto *fonte = new platform::ui::DataSource(&m_amb.dm2.HistCont, this);
    setDataSource(fonte);
    DBNavigator1()->setVisibleActions(kBotoesCadastroSimples);
    m_grade = GradeDoCadastro(this, fonte,
                                       {{cp::CodHist, QStringLiteral("Cód. Hist.")},
                                        {cp::DescrHist1, QStringLiteral("Histórico Linha 1")},
                                        {cp::DescrHist2, QStringLiteral("Histórico Linha 2")},
                                        {cp::DescrHist3, QStringLiteral("Histórico Linha 3")},
                                        {cp::DescrHist4, QStringLiteral("Histórico Linha 4")},
                                        {cp::DescrHist5, QStringLiteral("Histórico Linha 5")}});
    corpo()->addWidget(m_grade, 1);
    auto *variaveis = new QGroupBox(QStringLiteral(" Variáveis para Integração com Livro Diário "), this);
    auto *vl = new QHBoxLayout(variaveis);
    for (const auto &[marca, dica] : {std::pair{u"*ESP*", u"Espécie de documento fiscal"},
                                      std::pair{u"*NF1*", u"Número da nota fiscal"},
                                      std::pair{u"*NF2*", u"Segundo número da nota fiscal"},
                                      std::pair{u"*SER*", u"Série do documento fiscal"},
                                      std::pair{u"*RAZAOSOCIAL*", u"Razão Social do fornecedor"},
                                      std::pair{u"*", u"Asterisco = Coringa"}}) {
        auto *l = new QLabel(QString::fromUtf16(marca), this);
        l->setToolTip(QString::fromUtf16(dica));
        vl->addWidget(l);
    }
    corpo()->addWidget(variaveis);
    auto *dica = new QLabel(QStringLiteral("Recomenda-se atenção ao alterar/excluir históricos padronizados. Por exemplo, "
                                           "com a instalação original o Vorn já vem com os históricos padrões configurados "
                                           "para integração com o VornFolha (Cód. 3001 em diante). O mesmo acontece em "
                                           "outros casos. O ideal é sempre criar uma codificação nova para atender às suas "
                                           "novas necessidades."),
                            this);
    dica->setWordWrap(true);
    corpo()->addWidget(dica);
    auto *pesquisar = new QPushButton(QStringLiteral("&Pesquisar"), this);
    pesquisar->setAutoDefault(false);
    corpo()->addWidget(pesquisar);
    connect(pesquisar, &QPushButton::clicked, this, [this] { FalhaCadastro(this, PesquisarClick()); });
    BitBtn2()->setText(QStringLiteral("&Fechar"));
    BitBtn3()->hide();
    resize(800, 500);
}

Status THistContab::PesquisarClick()
{
    if (EmEdicao(this, m_amb.dm2.HistCont))
        return {};
    TPesqHistCont pesquisa(this, m_amb.dm2.HistCont);
    pesquisa.exec();
    return {};
}

TCentroCusto::TCentroCusto(QWidget *parent, AmbienteContabil ambiente) : TModelForm(parent), m_amb(std::move(ambiente))
{
    setWindowTitle(QStringLiteral("Contabilidade - Centro de Custo"));
    Panel4()->setText(QStringLiteral("Centro de Custo"));
    ScrollBox1()->hide();
    auto *fonte = new platform::ui::DataSource(&m_amb.dm2.CentCust, this);
    setDataSource(fonte);
    DBNavigator1()->setVisibleActions(kBotoesCadastroSimples);
    m_grade = GradeDoCadastro(this, fonte,
                              {{cp::CodCentCust, QStringLiteral("Código")}, {cp::DescrCentCust, QStringLiteral("Descrição")}});
    corpo()->addWidget(m_grade, 1);
    auto *pesquisar = new QPushButton(QStringLiteral("&Pesquisar"), this);
    pesquisar->setToolTip(QStringLiteral("Pesquisa de Centro de Custo para Contabilidade"));
    pesquisar->setAutoDefault(false);
    corpo()->addWidget(pesquisar);
    connect(pesquisar, &QPushButton::clicked, this, [this] {
        if (EmEdicao(this, m_amb.dm2.CentCust))
            return;
        TPesquisaIncremental pesquisa(this, pesquisas::TipoPesquisaIncremental::CentroCusto, m_amb.dm2.CentCust);
        pesquisa.exec();
    });
    BitBtn2()->setText(QStringLiteral("&Fechar"));
    BitBtn3()->hide();
    resize(600, 450);
}

TPesqHistCont::TPesqHistCont(QWidget *parent, Dataset &historicos) : platform::ui::LookupDialog(parent)
{
    setWindowTitle(QStringLiteral("Pesquisa de Históricos Padrões p/ Livro Diário"));
    auto *buscas = new QGridLayout;
    const std::pair<const char16_t *, QString> campos[] = {{u"Código", cp::CodHist},
                                                           {u"Histórico Linha 1", cp::DescrHist1},
                                                           {u"Histórico Linha 2", cp::DescrHist2}};
    int i = 0;
    for (const auto &[rotulo, campo] : campos) {
        auto *e = new QLineEdit(this);
        buscas->addWidget(new QLabel(QString::fromUtf16(rotulo), this), 0, i);
        buscas->addWidget(e, 1, i++);
        m_buscas << e;
        const QString nome = campo;
        connect(e, &QLineEdit::textChanged, this, [this, &historicos, nome](const QString &texto) {
            if (texto.isEmpty())
                return;
            auto achou = pesquisas::LocalizarInicio(historicos, nome, texto, false);
            if (!achou)
                platform::ui::showError(this, achou.error().text());
        });
    }
    setDataset(historicos, {{cp::CodHist, QStringLiteral("Cód. Hist.")},
                            {cp::DescrHist1, QStringLiteral("Histórico Linha 1")},
                            {cp::DescrHist2, QStringLiteral("Histórico Linha 2")}},
               false);
    createButtons(QStringLiteral("&Ok"), QStringLiteral("&Cancelar"));
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buscas);
    layout->addWidget(grid(), 1);
    QHBoxLayout *botoes = buttonRow();
    botoes->insertWidget(0, new QLabel(QStringLiteral("Selecione um histórico dando um clique duplo sobre sua descrição"), this));
    layout->addLayout(botoes);
    chooseOnDoubleClick();
    m_buscas.value(1)->setFocus();
}

TPesquisaDemonstracao::TPesquisaDemonstracao(QWidget *parent, Dataset &itens, const QString &legenda)
    : platform::ui::LookupDialog(parent)
{
    setWindowTitle(legenda);
    auto *buscas = new QGridLayout;
    const std::pair<const char16_t *, QString> campos[] = {{u"Código", cp::Codigo_SemAcento}, {u"Descrição do Item", cp::Descricao_SemAcento}};
    int i = 0;
    for (const auto &[rotulo, campo] : campos) {
        auto *e = new QLineEdit(this);
        buscas->addWidget(new QLabel(QString::fromUtf16(rotulo), this), 0, i);
        buscas->addWidget(e, 1, i++);
        m_buscas << e;
        const QString nome = campo;
        connect(e, &QLineEdit::textChanged, this, [this, &itens, nome](const QString &texto) {
            if (texto.isEmpty())
                return;
            auto achou = pesquisas::LocalizarInicio(itens, nome, texto, false);
            if (!achou)
                platform::ui::showError(this, achou.error().text());
        });
    }
    setDataset(itens, {{cp::Codigo_SemAcento, QStringLiteral("Código")}, {cp::Descricao_SemAcento, QStringLiteral("Descrição do Item")}},
               false);
    createButtons(QStringLiteral("&Ok"), QStringLiteral("&Cancelar"));
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buscas);
    layout->addWidget(grid(), 1);
    QHBoxLayout *botoes = buttonRow();
    botoes->insertWidget(0, new QLabel(QStringLiteral("Selecione um item dando um clique duplo sobre sua descrição"), this));
    layout->addLayout(botoes);
    chooseOnDoubleClick();
    m_buscas.value(0)->setFocus();
}

TCriaCodContabAutom::TCriaCodContabAutom(QWidget *parent, AmbienteContabil ambiente, bool daEmpresa,
                                         std::function<std::optional<std::pair<QString, QString>>(QWidget *)> copiarAnterior)
    : TModelForm(parent), m_amb(std::move(ambiente)), m_copiarAnterior(std::move(copiarAnterior))
{
    platform::ui::declareHooks(this, {{"copiarAnterior", bool(m_copiarAnterior), !daEmpresa}});
    setWindowTitle(QStringLiteral("Código de Contabilização Automática"));
    Panel4()->setText(QStringLiteral("Código de Contabilização Automática"));
    ScrollBox1()->hide();
    auto *fonteH = new platform::ui::DataSource(&m_amb.dm2.HCCA, this);
    auto *fonteD = new platform::ui::DataSource(&m_amb.dm2.DCCA, this);
    // As linhas do CCA se gravam uma a uma ao passar de linha na grade.
    fonteD->setLeaveRules(platform::ui::LeaveRule::Post, platform::ui::LeaveRule::Ask);
    setDataSource(fonteH);
    // Um cabeçalho novo em que nada foi digitado não é gravado por "&Fechar".
    definirCampoChave(cp::CCA);
    m_grade = GradeDoCadastro(this, fonteH,
                              {{cp::CCA, QStringLiteral("CCA")},
                               {cp::DescrCCA, QStringLiteral("Contabilização de (nome amigável)")},
                               {cp::CodHist, QStringLiteral("Cód. Hist.")}});
    corpo()->addWidget(m_grade, 1);
    auto *dica = new QLabel(QStringLiteral("Dica:  códigos até 5000 para contabilidade comercial.  De 5001 a 8000 para "
                                           "contabilidade de custos. De 8001 a 9999 conf. necessidade."),
                            this);
    dica->setWordWrap(true);
    corpo()->addWidget(dica);
    auto *linhas = new QGroupBox(QStringLiteral("Lançamentos a serem realizados"), this);
    auto *ll = new QVBoxLayout(linhas);
    ColunaCadastro dc(cp::DebCred, QStringLiteral("D/C"));
    dc.pickList = {QStringLiteral("D  -  Débito"), QStringLiteral("C  -  Crédito")};
    ColunaCadastro variavel(cp::Variavel, QStringLiteral("Cód. Integração"));
    // Um item da lista ou o código de outro CCA digitado no lugar de "????".
    variavel.pickList = ListaIntegracaoComGrupos();
    variavel.pickListTyped = true;
    variavel.accept = contabil::IntegracaoDigitadaCCA;
    auto *gradeLinhas = m_gradeLinhas = GradeDoCadastro(this, fonteD,
                                  {{cp::CodCta, QStringLiteral("Conta")}, dc,
                                   {cp::Observacoes_SemAcento,
                                    QStringLiteral("Dica para facilitar/auxiliar o lançamento pelo usuário no Livro Diário")},
                                   variavel});
    gradeLinhas->installEventFilter(new TabNasLinhasVazias(gradeLinhas));
    ll->addWidget(gradeLinhas);
    auto *navLinhas = new platform::ui::Navigator(this);
    navLinhas->setDataSource(fonteD);
    // Os dois navegadores têm só estes botões: sem alterar, cancelar nem atualizar.
    navLinhas->setVisibleActions(kBotoesCCA);
    DBNavigator1()->setVisibleActions(kBotoesCCA);
    ll->addWidget(navLinhas);
    corpo()->addWidget(linhas, 1);
    auto *botoes = new QHBoxLayout;
    m_copiarGeral = new QPushButton(QStringLiteral("Copiar CCA &Geral"), this);
    m_copiarAnteriorBotao = new QPushButton(QStringLiteral("Copiar CCA &Anterior"), this);
    m_verSequencia = new QPushButton(QStringLiteral("Ver. &Sequência"), this);
    for (QPushButton *b : {m_copiarGeral, m_copiarAnteriorBotao, m_verSequencia}) {
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    m_copiarGeral->setVisible(daEmpresa);
    m_copiarAnteriorBotao->setVisible(daEmpresa && m_copiarAnterior);
    botoes->addStretch();
    if (daEmpresa)
        botoes->addWidget(new QLabel(m_amb.razaoSocial, this));
    corpo()->addLayout(botoes);
    connect(m_copiarGeral, &QPushButton::clicked, this, [this] { FalhaCadastro(this, CopiarGeralClick()); });
    connect(m_verSequencia, &QPushButton::clicked, this, [this] { FalhaCadastro(this, VerSequenciaClick()); });
    auto *cadHist = new QPushButton(QStringLiteral("Cad. &Histórico"), this);
    cadHist->setAutoDefault(false);
    botoes->insertWidget(0, cadHist);
    connect(cadHist, &QPushButton::clicked, this, [this] {
        // A janela-modelo se libera ao fechar.
        QPointer<THistContab> historicos = new THistContab(this, m_amb);
        historicos->exec();
    });
    // F2: a pesquisa do histórico do cabeçalho ou da conta da linha, pela grade em foco.
    auto *pesquisar = new QAction(QStringLiteral("Pesquisar no Campo Atual"), this);
    pesquisar->setShortcut(QKeySequence(Qt::Key_F2));
    addAction(pesquisar);
    connect(pesquisar, &QAction::triggered, this, [this, gradeLinhas] {
        Dataset &alvo = gradeLinhas->hasFocus() ? static_cast<Dataset &>(m_amb.dm2.DCCA)
                                                : static_cast<Dataset &>(m_amb.dm2.HCCA);
        if (&alvo == &m_amb.dm2.DCCA) {
            const auto conta = PesquisarContaPlano(this, m_amb.dm2, true);
            if (!conta)
                return;
            if (!alvo.isEditing())
                FalhaCadastro(this, alvo.edit());
            alvo.field(cp::CodCta).setAsString(conta->codigo);
            return;
        }
        if (!PesquisarHistoricoPadrao(this, m_amb.dm2))
            return;
        if (!alvo.isEditing())
            FalhaCadastro(this, alvo.edit());
        alvo.field(cp::CodHist).setAsString(m_amb.dm2.HistCont.field(cp::CodHist).asString());
    });
    connect(m_copiarAnteriorBotao, &QPushButton::clicked, this, [this] {
        const auto arquivos = m_copiarAnterior(this);
        if (!arquivos)
            return;
        if (platform::ui::showMessage(this, platform::ui::MessageKind::Confirmation,
                                      QStringLiteral("Confirma a cópia do cadastro de CCA ?"),
                                      platform::ui::Button::Yes | platform::ui::Button::Cancel)
            != platform::ui::Button::Yes)
            return;
        // O arquivo de origem pode ter sumido durante a pergunta, ou não ter código algum.
        const auto tem = QFileInfo::exists(arquivos->first) ? contabil::TemCCA(m_amb.dm2.HCCA, arquivos->first)
                                                             : platform::Result<bool>(false);
        if (!tem) {
            platform::ui::showError(this, tem.error().text());
            return;
        }
        if (!*tem) {
            platform::ui::showError(this, QStringLiteral("Não existe CCA no exercício especificado para a empresa origem"));
            return;
        }
        auto r = contabil::CopiarCCA(m_amb.dm2.HCCA, m_amb.dm2.DCCA, arquivos->first, arquivos->second);
        if (!r)
            platform::ui::showError(this, r.error().text());
    });
    QAction *apagar = menuArquivo()->addAction(QStringLiteral("Apagar todos os CCAs"));
    connect(apagar, &QAction::triggered, this, [this] { FalhaCadastro(this, ApagarTodos()); });
    BitBtn2()->setText(QStringLiteral("&Fechar"));
    BitBtn3()->hide();
    resize(900, 600);
}

void TCriaCodContabAutom::done(int resultado)
{
    Dataset &linha = m_amb.dm2.DCCA;
    if (linha.isEditing()) {
        const bool gravar = resultado == QDialog::Accepted && linha.isModified();
        if (Status s = gravar ? linha.post() : linha.cancel(); !s) {
            FalhaCadastro(this, s);
            return;
        }
    }
    TModelForm::done(resultado);
}

Status TCriaCodContabAutom::CopiarGeralClick()
{
    if (platform::ui::showMessage(this, platform::ui::MessageKind::Confirmation, QStringLiteral("Deseja copiar o CCA (Geral) ?"),
                                  platform::ui::Button::Yes | platform::ui::Button::Cancel)
        != platform::ui::Button::Yes)
        return {};
    const QDir dados(m_amb.pastaDados);
    const QString geral = platform::settings::Paths::resolveCaseInsensitive(dados.filePath(QStringLiteral("HCCA.DB")));
    // Numa instalação nova o cadastro geral está vazio: a cópia não faria nada em silêncio.
    auto tem = contabil::TemCCA(m_amb.dm2.HCCA, geral);
    if (!tem)
        return tem.error();
    if (!*tem) {
        platform::ui::showMessage(this, platform::ui::MessageKind::Information,
                                  QStringLiteral("Não há CCA no cadastro geral para copiar."));
        return {};
    }
    auto r = contabil::CopiarCCA(m_amb.dm2.HCCA, m_amb.dm2.DCCA, geral,
                                 platform::settings::Paths::resolveCaseInsensitive(dados.filePath(QStringLiteral("DCCA.DB"))));
    return r ? Status() : Status(r.error());
}

Status TCriaCodContabAutom::VerSequenciaClick()
{
    auto r = contabil::ConferirSequenciaCCA(m_amb.dm2.HCCA, m_amb.dm2.DCCA);
    if (!r)
        return r.error();
    if (!r->isEmpty())
        platform::ui::showError(this, *r);
    return {};
}

Status TCriaCodContabAutom::ApagarTodos()
{
    // Apaga o cadastro inteiro: a pergunta abre em Cancelar, e o Enter não apaga nada.
    if (!platform::ui::askYesCancelSafe(this, QStringLiteral("Confirma a exclusão de todos os CCAs cadastrados?")))
        return {};
    Dataset &h = m_amb.dm2.HCCA;
    if (h.isEditing())
        if (Status s = h.cancel(); !s)
            return s;
    if (Status s = h.first(); !s)
        return s;
    // Cada cabeçalho leva as suas linhas (regra do módulo de dados).
    while (!h.isEmpty())
        if (Status s = h.deleteRecord(); !s)
            return s;
    return {};
}

} // namespace fiscal::janelas
