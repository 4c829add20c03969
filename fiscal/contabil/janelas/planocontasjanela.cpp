// O plano de contas e a edição de uma conta.
#include "fiscal/contabil/janelas/planocontasjanela.h"
#include "fiscal/tabelas/campos.h"

#include "common/interacao/janelas/interacaojanelas.h"
#include "fiscal/cadastros/janelas/comboprefixo.h"
#include "fiscal/contabil/codigoconta.h"
#include "fiscal/contabil/lancamentos.h"
#include "fiscal/contabil/planocontas.h"
#include "fiscal/contabil/janelas/cadastroscontabeis.h"
#include "fiscal/contabil/janelas/itemferramenta.h"
#include "fiscal/contabil/janelas/pesquisascontabeis.h"
#include "fiscal/pesquisas/janelas/pesquisaincremental.h"
#include "fiscal/regras/camposregras.h"
#include "fiscal/tabelas/nomearquivo.h"
#include "platform/db/table.h"
#include "platform/errors/abort.h"
#include "platform/settings/paths.h"
#include "platform/ui/reachkey.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/fieldcontrols.h"
#include "platform/ui/inputbox.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/servicehooks.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace fiscal::janelas {

namespace cp = fiscal::campos;
using platform::Status;
using platform::db::Dataset;
using ColunaPlano = platform::ui::DatasetModel::Column;

namespace {

contabil::ContextoPlano ContextoDoPlano(AmbienteContabil &a, common::Interacao &ui)
{
    return contabil::ContextoPlano{a.dm2, ui, a.pastaDados, a.pastaExercicio, a.exercicio, a.codigoEmpresa, a.apurarSaldos};
}

void FalhaPlano(QWidget *dono, const Status &s)
{
    if (!s && !platform::ui::isSilentAbort(s.error()))
        platform::ui::showError(dono, s.error().text());
}

} // namespace

QString MensagemPlanoGeralVazio()
{
    return QStringLiteral("O plano de contas geral está vazio: não há contas para copiar.\rCadastre-as em \"Plano de Contas "
                          "Contábil (Geral)\".");
}

TPlanoContas::TPlanoContas(QWidget *parent, AmbienteContabil ambiente,
                           std::function<std::optional<QString>(QWidget *, const QString &)> escolherOutraEmpresa)
    : TModelForm(parent), m_amb(std::move(ambiente)), m_outraEmpresa(std::move(escolherOutraEmpresa))
{
    platform::ui::declareHooks(this, {{"abrirCCA", bool(m_amb.abrirCCA)},
                                      {"apurarSaldos", bool(m_amb.apurarSaldos)},
                                      {"converter", bool(m_amb.converter)},
                                      {"imprimirPlanoGeral", bool(m_amb.imprimirPlanoGeral)},
                                      {"transportarSaldo", bool(m_amb.transportarSaldo), m_amb.codigoEmpresa.isEmpty()},
                                      {"verificarDRE", bool(m_amb.verificarDRE), m_amb.codigoEmpresa.isEmpty()},
                                      {"escolherOutraEmpresa", bool(m_outraEmpresa)},
                                      {"pedirMes", bool(m_amb.pedirMes)}});
    setWindowTitle(QStringLiteral("Contabilidade - Plano de Contas"));
    Panel4()->setText(QStringLiteral("Plano de Contas"));
    ScrollBox1()->hide();
    BitBtn2()->hide();
    BitBtn3()->setText(QStringLiteral("&Fechar"));
    m_fonte = new platform::ui::DataSource(&m_amb.dm2.PlanCont, this);
    setDataSource(m_fonte);
    DBNavigator1()->setVisibleActions({platform::ui::Navigator::Action::First, platform::ui::Navigator::Action::Prior,
                                       platform::ui::Navigator::Action::Next, platform::ui::Navigator::Action::Last,
                                       platform::ui::Navigator::Action::Delete});
    m_grade = new platform::ui::DbGrid(this);
    m_grade->setToolTip(QStringLiteral("As contas a partir de 900.000-0 são reservadas para escrituração da Parte B do Lalur"));
    QList<ColunaPlano> colunas{{cp::CodCta, QStringLiteral("Conta")},
                               {cp::CodContaReduzido, QStringLiteral("Cód. Red.")},
                               {cp::CodCtaRef, QString()},
                               {cp::DescrCta, QStringLiteral("Descrição da Conta")},
                               {cp::GrauCta, QStringLiteral("Grau")},
                               {cp::CorrCta, QStringLiteral("Correção Monetária")},
                               {cp::NatCta, QStringLiteral("Natureza")},
                               {cp::SaldoInicial, QStringLiteral("Saldo Inicial")},
                               {cp::ParteBLalurCta, QStringLiteral("Controla na Parte B Lalur")},
                               {cp::TaxaDeprCta, QStringLiteral("Taxa Depr./Amortiz./Exaust.")},
                               {cp::EncerraParaBalanco, QStringLiteral("Encerramento automático p/ Balanço")},
                               {cp::CodDLPA, QStringLiteral("Cód. DLPA")},
                               {cp::CodDMPL, QStringLiteral("Cód. DMPL")},
                               {cp::CodDRE, QStringLiteral("Cód. DRE")},
                               {cp::BaseParaIR, QStringLiteral("B.C. Imposto de Renda")},
                               {cp::BaseParaCSL, QStringLiteral("B.C. Contrib. Social")},
                               {cp::CodCta, QStringLiteral("Conta")},
                               {cp::DescrCta, QStringLiteral("Descrição da Conta")},
                               {cp::ContabPagtoAutom, QStringLiteral("Contab. Automática de Pagto.")},
                               {cp::ContaContraPartidaPagto, QStringLiteral("Conta Contra Partida Pagto.")}};
    static const char16_t *const kMeses[] = {u"Janeiro", u"Fevereiro", u"Março",    u"Abril",   u"Maio",     u"Junho",
                                             u"Julho",   u"Agosto",    u"Setembro", u"Outubro", u"Novembro", u"Dezembro"};
    for (int m = 0; m < 12; ++m)
        colunas.append({QStringLiteral("Orcamento%1").arg(m + 1, 2, 10, QLatin1Char('0')),
                        QStringLiteral("Orçamento ") + QString::fromUtf16(kMeses[m])});
    colunas.append({cp::Observacoes_SemAcento, QStringLiteral("Observações")});
    // Até um modo de exibição ser escolhido as colunas são digitáveis, menos o código
    // da conta: ele muda pela correção "Alterar o código da conta atual", que leva
    // junto as linhas do diário.
    for (auto &c : colunas)
        c.readOnly = c.field == cp::CodCta;
    m_grade->setDataSource(m_fonte, colunas);
    m_grade->setReadOnly(false);
    m_grade->installEventFilter(this);
    corpo()->addWidget(m_grade, 1);
    auto *linha = new QHBoxLayout;
    m_incluir = new QPushButton(QStringLiteral("&Incluir"), this);
    m_alterar = new QPushButton(QStringLiteral("Alt&erar"), this);
    auto *modo = new QGroupBox(QStringLiteral("Modo de Exibição"), this);
    auto *ml = new QHBoxLayout(modo);
    auto *consulta = new QRadioButton(QStringLiteral("&Consulta"), this);
    auto *alteracao = new QRadioButton(QStringLiteral("Al&teração"), this);
    consulta->setChecked(true);
    // Alt+C é do "&Consulta", como a legenda promete; o item "&Cancela alterações" no
    // mesmo atalho o tornaria ambíguo e nenhum dos dois responderia.
    if (QAction *cancela = itemMenu(Action::Cancel))
        cancela->setShortcut(QKeySequence());
    ml->addWidget(consulta);
    ml->addWidget(alteracao);
    auto *pesquisa = new QComboBox(this);
    pesquisa->addItems({QStringLiteral("Código"), QStringLiteral("Descrição")});
    // Sem escolha o combo mostra o que ele faz.
    pesquisa->setPlaceholderText(QStringLiteral("Pesquisar por"));
    pesquisa->setCurrentIndex(-1);
    pesquisa->setToolTip(QStringLiteral("Pesquisar por"));
    auto *copiar = new QGroupBox(QStringLiteral("Plano de Contas - Copiar de"), this);
    auto *cl = new QHBoxLayout(copiar);
    m_geral = new QPushButton(QStringLiteral("&Geral"), this);
    m_outra = new QPushButton(QStringLiteral("&Outra Empresa"), this);
    // O plano geral não copia de si mesmo; o de outra empresa ele pode receber.
    m_geral->setEnabled(!m_amb.codigoEmpresa.isEmpty());
    cl->addWidget(m_geral);
    cl->addWidget(m_outra);
    auto *saldos = new QGroupBox(QStringLiteral("Saldos dos Grupos"), this);
    auto *sl = new QHBoxLayout(saldos);
    m_recalcular = new QPushButton(QStringLiteral("&Recalcular"), this);
    m_recalcular->setToolTip(QStringLiteral("Recalcula o saldo dos grupos e subgrupos (Ativo, Ativo Circulante, ...)"));
    sl->addWidget(m_recalcular);
    for (QWidget *w : std::initializer_list<QWidget *>{m_incluir, m_alterar, modo, pesquisa, copiar, saldos})
        linha->addWidget(w);
    corpo()->addLayout(linha);
    m_instrucao = new QLabel(QStringLiteral("Para alterar uma conta dê duplo clique sobre sua descrição"), this);
    corpo()->addWidget(m_instrucao);
    if (!m_amb.razaoSocial.isEmpty() && !m_amb.codigoEmpresa.isEmpty())
        corpo()->addWidget(new QLabel(m_amb.razaoSocial, this));
    for (QPushButton *b : {m_incluir, m_alterar, m_geral, m_outra, m_recalcular})
        b->setAutoDefault(false);
    connect(m_incluir, &QPushButton::clicked, this, [this] { executar([this] { return IncluirClick(); }); });
    connect(m_alterar, &QPushButton::clicked, this, [this] { executar([this] { return AlterarClick(); }); });
    connect(m_grade, &QAbstractItemView::doubleClicked, this, [this] { executar([this] { return AlterarClick(); }); });
    connect(m_geral, &QPushButton::clicked, this, [this] { executar([this] { return GeralClick(); }); });
    connect(m_outra, &QPushButton::clicked, this, [this] { executar([this] { return OutraEmpresaClick(); }); });
    connect(m_recalcular, &QPushButton::clicked, this, [this] { executar([this] { return RecalcularClick(); }); });
    connect(consulta, &QRadioButton::clicked, this, [this] { Modo(false); });
    connect(alteracao, &QRadioButton::clicked, this, [this] { Modo(true); });
    connect(pesquisa, &QComboBox::activated, this, [this](int i) { executar([this, i] { return Pesquisar(i); }); });
    montarMenu();
    resize(950, 600);
}

bool TPlanoContas::eventFilter(QObject *objeto, QEvent *evento)
{
    // A grade altera as contas que já existem; conta nova só por "&Incluir", que confere
    // o código, a natureza, o grau e a conta superior. Nem Insert nem a seta para baixo
    // na última linha acrescentam uma conta na grade.
    if (objeto == m_grade && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent *>(evento)->key();
        const bool ultima = m_grade->currentIndex().row() >= m_grade->model()->rowCount() - 1;
        if (tecla == Qt::Key_Insert || (tecla == Qt::Key_Down && ultima))
            return true;
    }
    return TModelForm::eventFilter(objeto, evento);
}

void TPlanoContas::reject()
{
    Dataset &plano = m_amb.dm2.PlanCont;
    if (plano.isEditing()) {
        if (Status s = m_fonte->updateRecord(); !s) {
            FalhaPlano(this, s);
            return;
        }
        if (Status s = plano.post(); !s) {
            // Recusada, a conta fica em edição e a janela aberta.
            FalhaPlano(this, s);
            return;
        }
    }
    TModelForm::reject();
}

void TPlanoContas::executar(const std::function<Status()> &acao)
{
    FalhaPlano(this, acao());
}

QAction *TPlanoContas::itemPlano(const QString &texto) const
{
    for (QAction *a : m_itens)
        if (a->text().remove(u'&') == texto)
            return a;
    return nullptr;
}

void TPlanoContas::montarMenu()
{
    using Ferramenta = Status (*)(contabil::ContextoPlano &);
    const auto item = [this](QMenu *menu, const QString &texto, Ferramenta f) {
        return ItemFerramenta<contabil::ContextoPlano>(
            this, menu, texto, f, [this](common::Interacao &ui) { return ContextoDoPlano(m_amb, ui); }, m_itens);
    };
    QMenu *menu = menuArquivo();
    menu->addSeparator();
    item(menu, QStringLiteral("Apagar todos registros"), &contabil::ApagarTodasContas);
    const auto converter = [this](QMenu *m, const QString &texto, int modo) {
        QAction *a = m->addAction(texto);
        m_itens << a;
        connect(a, &QAction::triggered, this, [this, modo] {
            if (!m_amb.converter)
                return;
            Dataset &plano = m_amb.dm2.PlanCont;
            if (modo == 0) {
                executar([&] { return m_amb.converter(plano, cp::DescrCta, 1); });
                return;
            }
            if (modo == 2) {
                executar([&]() -> Status {
                    if (Status s = plano.first(); !s)
                        return s;
                    return m_amb.converter(plano, cp::DescrCta, static_cast<int>(plano.recordCount()));
                });
                return;
            }
            const auto grau = platform::ui::inputQuery(this, QStringLiteral("Conversão da descrição"),
                                                       QStringLiteral("Digite o grau das contas a converter"),
                                                       plano.field(cp::GrauCta).displayText());
            if (!grau)
                return;
            bool numero = false;
            const int g = grau->toInt(&numero);
            if (!numero) {
                platform::ui::showError(this, QStringLiteral("Grau inválido"));
                return;
            }
            if (g < 1 || g > 5)
                return;
            const QString filtro = plano.filter();
            const bool filtrado = plano.isFiltered();
            executar([&]() -> Status {
                if (Status s = plano.setFilter(QStringLiteral("[GrauCta]='") + QString::number(g) + u'\''); !s)
                    return s;
                if (Status s = plano.setFiltered(true); !s)
                    return s;
                if (Status s = plano.first(); !s)
                    return s;
                return m_amb.converter(plano, cp::DescrCta, static_cast<int>(plano.recordCount()));
            });
            FalhaPlano(this, plano.setFilter(filtro));
            FalhaPlano(this, plano.setFiltered(filtrado));
        });
    };
    converter(menu, QStringLiteral("Converter caracteres (linha atual)"), 0);
    converter(menu, QStringLiteral("Converter caracteres (por grau)"), 1);
    converter(menu, QStringLiteral("Converter caracteres (tudo)"), 2);
    QAction *transportar = menu->addAction(QStringLiteral("Transportar &saldo final do exercício anterior"));
    m_itens << transportar;
    connect(transportar, &QAction::triggered, this, [this] {
        if (!m_amb.transportarSaldo) {
            platform::ui::showInformation(this, QStringLiteral("Opção disponível somente no plano de contas por empresa."));
            return;
        }
        m_amb.transportarSaldo(this);
    });
    QMenu *integridade = menu->addMenu(QStringLiteral("Verificação de integridade"));
    item(integridade, QStringLiteral("Verificar ligação Contas Analíticas/Consolidadas"), &contabil::VerificarLigacaoContas);
    QAction *dre = integridade->addAction(QStringLiteral("Verificar configuração da DRE"));
    m_itens << dre;
    connect(dre, &QAction::triggered, this, [this] {
        if (!m_amb.verificarDRE) {
            platform::ui::showInformation(this, QStringLiteral("Opção disponível somente no plano de contas por empresa."));
            return;
        }
        m_amb.verificarDRE(this);
    });
    item(integridade, QStringLiteral("Relacionar contas inexistentes no exerc. atual"),
         &contabil::RelacionarContasInexistentes);
    QMenu *correcoes = integridade->addMenu(QStringLiteral("Correções"));
    item(correcoes, QStringLiteral("Zerar Saldo Inicial --> Contas de Resultado"), &contabil::ZerarSaldoContasResultado);
    item(correcoes, QStringLiteral("Zerar Saldo Inicial --> Contas Patrimoniais"), &contabil::ZerarSaldoContasPatrimoniais);
    item(correcoes, QStringLiteral("Remarcar \"Encerramento automático\" em Receitas/Despesas"),
         &contabil::RemarcarEncerramentoResultado);
    item(correcoes, QStringLiteral("Desmarcar \"Encerramento automático\" em Ativo/Passivo"),
         &contabil::DesmarcarEncerramentoPatrimonial);
    item(correcoes, QStringLiteral("Apagar configuração das Demonstrações de Resultado"),
         &contabil::ApagarConfiguracaoDemonstracoes);
    item(correcoes, QStringLiteral("Reinformar a conta sintética de acordo  com a ordenação dos códigos"),
         &contabil::ReinformarContaSintetica);
    item(correcoes, QStringLiteral("Alterar o código da conta atual"), &contabil::AlterarCodigoContaAtual)
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F12));
    QAction *naoUtilizadas = correcoes->addAction(QStringLiteral("Apagar todas as contas não utilizadas neste Plano de Contas"));
    m_itens << naoUtilizadas;
    connect(naoUtilizadas, &QAction::triggered, this, [this] {
        executar([this]() -> Status {
            if (m_amb.codigoEmpresa.isEmpty()) {
                platform::ui::showInformation(this, QStringLiteral("Opção disponível somente no plano de contas por empresa."));
                return {};
            }
            const std::optional<int> m = m_amb.pedirMes ? m_amb.pedirMes(this) : std::nullopt;
            if (!m)
                return {};
            common::InteracaoJanelas ui(this);
            auto c = ContextoDoPlano(m_amb, ui);
            return contabil::ApagarContasNaoUtilizadas(c, *m);
        });
    });
    item(correcoes, QStringLiteral("Apagar contas duplicadas do plano"), &contabil::ApagarContasDuplicadas);
    QAction *imprimirGeral = menu->addAction(QStringLiteral("Imprimir Plano de Contas Geral"));
    m_itens << imprimirGeral;
    connect(imprimirGeral, &QAction::triggered, this, [this] {
        if (m_amb.imprimirPlanoGeral)
            m_amb.imprimirPlanoGeral(this);
    });
}

Status TPlanoContas::IncluirClick()
{
    Dataset &plano = m_amb.dm2.PlanCont;
    if (plano.isEditing())
        if (Status s = plano.post(); !s)
            return s;
    if (Status s = plano.append(); !s)
        return s;
    for (const QString &campo : {QString(cp::EncerraParaBalanco), QString(cp::CorrCta), QString(cp::ParteBLalurCta),
                                 QString(cp::BaseParaIR), QString(cp::BaseParaCSL)})
        regras::Gravar(plano, campo, QStringLiteral("N"));
    TEditaConta editor(this, m_amb, QString());
    editor.exec();
    return {};
}

Status TPlanoContas::AlterarClick()
{
    Dataset &plano = m_amb.dm2.PlanCont;
    if (plano.isEmpty())
        return {};
    const QString anterior = plano.field(cp::GrauCta).asFloat() <= 4 ? plano.field(cp::CodCta).asString() : QString();
    if (!plano.isEditing())
        if (Status s = plano.edit(); !s)
            return s;
    TEditaConta editor(this, m_amb, anterior);
    editor.exec();
    return {};
}

Status TPlanoContas::GeralClick()
{
    if (platform::ui::showMessage(this, platform::ui::MessageKind::Confirmation,
                                  QStringLiteral("Deseja copiar o plano de contas geral ?"),
                                  platform::ui::Button::Yes | platform::ui::Button::Cancel)
        != platform::ui::Button::Yes)
        return {};
    const QString geral = platform::settings::Paths::resolveCaseInsensitive(QDir(m_amb.pastaDados).filePath(QStringLiteral("Cont.DB")));
    // Um plano geral vazio (ou que ainda não existe) não copia nada: é dito.
    qint64 contasGerais = 0;
    if (QFileInfo::exists(geral)) {
        platform::db::Table t(&m_amb.dm2.PlanCont.session());
        t.setDatabaseName(QFileInfo(geral).absolutePath());
        t.setTableName(QFileInfo(geral).fileName());
        if (Status s = t.open(); !s)
            return s;
        contasGerais = t.recordCount();
    }
    if (contasGerais == 0) {
        platform::ui::showInformation(this, MensagemPlanoGeralVazio());
        return {};
    }
    m_instrucao->setText(QStringLiteral("Copiando o plano de contas geral... Aguarde..."));
    common::InteracaoJanelas ui(this);
    auto c = ContextoDoPlano(m_amb, ui);
    auto copiadas = contabil::CopiarContasQueFaltam(c, geral);
    m_instrucao->setText(QStringLiteral("Para alterar uma conta dê duplo clique sobre sua descrição"));
    if (!copiadas)
        return copiadas.error();
    if (*copiadas == 0)
        platform::ui::showInformation(this, QStringLiteral("Todas as contas do plano geral já estão neste plano."));
    return {};
}

Status TPlanoContas::OutraEmpresaClick()
{
    const auto exercicio = platform::ui::inputQuery(this, QStringLiteral("Cópia de Plano de Contas"),
                                                    QStringLiteral("Informe o exercício:"), m_amb.exercicio);
    if (!exercicio)
        return {};
    bool numero = false;
    exercicio->toInt(&numero);
    if (exercicio->size() != 4 || !numero) {
        platform::ui::showError(this, QStringLiteral("Este campo deve ter 4 digítos representando \ro ano ref. aos "
                                                     "lançamentos. Exemplo:  2000"));
        return {};
    }
    if (!QDir(QDir(m_amb.pastaDados).filePath(*exercicio)).exists()) {
        platform::ui::showError(this, QStringLiteral("Exercício inexistente."));
        return {};
    }
    if (!m_outraEmpresa)
        return {};
    const auto arquivo = m_outraEmpresa(this, *exercicio);
    if (!arquivo)
        return {};
    if (!QFileInfo::exists(*arquivo)) {
        platform::ui::showError(this, QStringLiteral("Tabela inexistente."));
        return {};
    }
    common::InteracaoJanelas ui(this);
    auto c = ContextoDoPlano(m_amb, ui);
    auto copiadas = contabil::CopiarContasQueFaltam(c, *arquivo);
    return copiadas ? Status() : Status(copiadas.error());
}

Status TPlanoContas::RecalcularClick()
{
    // O mês vem do diálogo dos dados de impressão no modo do mês; cancelado, nada.
    const std::optional<int> mes = m_amb.pedirMes ? m_amb.pedirMes(this) : std::nullopt;
    if (!mes)
        return {};
    const int m = *mes;
    if (!m_amb.apurarSaldos) {
        platform::ui::showInformation(this, QStringLiteral("A apuração do saldo atualizado foi cancelada."));
        return {};
    }
    auto apurou = m_amb.apurarSaldos(contabil::UltimoDiaDoMes(m, m_amb.exercicio.toInt()));
    if (!apurou)
        return apurou.error();
    return m_amb.dm2.PlanCont.refresh();
}

Status TPlanoContas::Pesquisar(int campo)
{
    Dataset &plano = m_amb.dm2.PlanCont;
    if (plano.isEditing()) {
        platform::ui::showInformation(this, QStringLiteral("Primeiramente, finalize a edição do registro."));
        return {};
    }
    const QString nome = campo == 0 ? QString(cp::CodCta) : QString(cp::DescrCta);
    const auto texto = platform::ui::inputQuery(this, QStringLiteral("Localizar"),
                                                campo == 0 ? QStringLiteral("Digite o código da conta")
                                                           : QStringLiteral("Digite a descrição da conta"),
                                                plano.field(nome).asString());
    if (!texto)
        return {};
    platform::db::LocateOptions opcoes;
    opcoes.caseInsensitive = true;
    opcoes.partialKey = true;
    auto achou = plano.locate(nome, {*texto}, opcoes);
    return achou ? Status() : Status(achou.error());
}

void TPlanoContas::Modo(bool alteracao)
{
    Dataset &plano = m_amb.dm2.PlanCont;
    FalhaPlano(this, plano.setFilter(alteracao ? QStringLiteral("[GrauCta]='5'") : QString()));
    FalhaPlano(this, plano.setFiltered(alteracao));
    QList<ColunaPlano> colunas;
    for (int c = 0; c < m_grade->datasetModel()->columnCount(); ++c)
        colunas << m_grade->datasetModel()->column(c);
    // "Consulta": até "Orçamento Novembro" só leitura, menos a taxa, o encerramento e o
    // código da DLPA; "Alteração": de "Correção Monetária" até "Orçamento Novembro"
    // digitáveis. As colunas depois de novembro ficam digitáveis nos dois modos; o
    // código da conta, em nenhum.
    const QString novembro = cp::Orcamento11;
    bool depoisDeNovembro = false;
    for (int i = 0; i < colunas.size(); ++i) {
        const QString campo = colunas[i].field;
        const bool editavelConsulta = campo == cp::TaxaDeprCta || campo == cp::EncerraParaBalanco || campo == cp::CodDLPA;
        colunas[i].readOnly = campo == cp::CodCta || (!depoisDeNovembro && (alteracao ? i < 5 : !editavelConsulta));
        depoisDeNovembro = depoisDeNovembro || campo == novembro;
    }
    m_grade->setDataSource(m_fonte, colunas);
}

TEditaConta::TEditaConta(QWidget *parent, AmbienteContabil ambiente, const QString &codigoAnterior)
    : QDialog(parent), m_amb(std::move(ambiente)), m_codigoAnterior(codigoAnterior)
{
    setWindowTitle(QStringLiteral("Inclusão de Conta p/ Contabilidade"));
    m_fonte = new platform::ui::DataSource(&m_amb.dm2.PlanCont, this);
    auto *layout = new QVBoxLayout(this);
    const auto campo = [this](const QString &nome) {
        auto *e = new platform::ui::DbLineEdit(this);
        e->bind(m_fonte, nome);
        e->installEventFilter(this);
        return e;
    };
    auto *ident = new QGroupBox(QStringLiteral(" Identificação da Conta "), this);
    auto *il = new QGridLayout(ident);
    m_codigo = campo(cp::CodCta);
    CodigoEditavel(m_amb.dm2.PlanCont.state() == platform::db::DatasetState::Insert);
    m_reduzido = campo(cp::CodContaReduzido);
    m_descricao = campo(cp::DescrCta);
    m_natureza = campo(cp::NatCta);
    m_natureza->setToolTip(QStringLiteral("Natureza da Conta:  D= Devedora   C= Credora"));
    m_grau = campo(cp::GrauCta);
    m_grau->setMaxLength(1);
    const std::pair<const char16_t *, QWidget *> ids[] = {{u"Conta Contábil", m_codigo}, {u"Cód. Red.", m_reduzido},
                                                          {u"Descrição da Conta", m_descricao}, {u"Natureza", m_natureza},
                                                          {u"Grau", m_grau}};
    int i = 0;
    for (const auto &[rotulo, w] : ids) {
        il->addWidget(new QLabel(QString::fromUtf16(rotulo), this), 0, i);
        il->addWidget(w, 1, i++);
    }
    layout->addWidget(ident);
    auto *superior = new QGroupBox(QStringLiteral(" Conta de Nível Superior (Grau de 1 a 4: Sintética) "), this);
    auto *sl = new QHBoxLayout(superior);
    m_grupo = campo(cp::CodCtaGrupo);
    m_descricaoGrupo = new QLabel(QStringLiteral("Descrição da Conta Sintética"), this);
    m_pesquisaGrupo = new QToolButton(this);
    m_pesquisaGrupo->setText(QStringLiteral("..."));
    m_pesquisaGrupo->setFocusPolicy(Qt::NoFocus);
    // Pelo teclado, o F2 no campo faz o que o "..." faz.
    platform::ui::declareReachKey(m_pesquisaGrupo, QStringLiteral("F2 na conta de nível superior"));
    connect(m_pesquisaGrupo, &QToolButton::clicked, this, [this] {
        m_grupo->setFocus(Qt::OtherFocusReason);
        PesquisarGrupo();
    });
    sl->addWidget(new QLabel(QStringLiteral("Conta Contábil"), this));
    sl->addWidget(m_grupo);
    sl->addWidget(m_pesquisaGrupo);
    sl->addWidget(m_descricaoGrupo, 1);
    layout->addWidget(superior);
    auto *dados = new QGroupBox(QStringLiteral(" Dados "), this);
    auto *dl = new QGridLayout(dados);
    const std::pair<const char16_t *, QString> caixas[] = {
        {u"Correção Monetária", cp::CorrCta},
        {u"Encerramento Automático p/ Balanço", cp::EncerraParaBalanco},
        {u"Controla na Parte B do Lalur", cp::ParteBLalurCta},
        {u"Contabilização Automática de Pagamento", cp::ContabPagtoAutom}};
    int linha = 0;
    for (const auto &[rotulo, nome] : caixas) {
        auto *c = new platform::ui::DbCheckBox(QString::fromUtf16(rotulo), this);
        c->bind(m_fonte, nome);
        dl->addWidget(c, linha++, 0, 1, 2);
        m_analiticos << c;
        if (nome == cp::ParteBLalurCta)
            m_parteB = c;
        else if (nome == cp::ContabPagtoAutom)
            m_pagtoAutomatico = c;
    }
    m_pagtoAutomatico->installEventFilter(this);
    m_contra = campo(cp::ContaContraPartidaPagto);
    // O campo guarda o código ("00" a "03"); a lista mostra o item que começa por ele.
    auto *ajuste = new ComboPrefixo(this, 2);
    ajuste->addItems({QStringLiteral("00 - Não Ajusta"), QStringLiteral("01 - Adições"), QStringLiteral("02 - Exclusões"),
                      QStringLiteral("03 - Compensações")});
    ajuste->bind(m_fonte, cp::IRPJCta);
    m_ajusteLalur = ajuste;
    m_taxa = campo(cp::TaxaDeprCta);
    m_saldo = new platform::ui::DbCurrencyEdit(this);
    m_saldo->bind(m_fonte, cp::SaldoInicial);
    m_saldo->setTypingAid([](const QString &texto, int cursor) -> std::pair<QString, int> {
        if (!texto.contains(u'.'))
            return {texto, cursor};
        QString t = texto;
        t.remove(u'.');
        t += u',';
        return {t, static_cast<int>(t.size())};
    });
    m_centro = campo(cp::CodCentroCusto);
    const auto botaoPesquisa = [this](QWidget *edicao, const std::function<void()> &pesquisar) {
        auto *b = new QToolButton(this);
        b->setText(QStringLiteral("..."));
        b->setFocusPolicy(Qt::NoFocus);
        platform::ui::declareReachKey(b, QStringLiteral("F2 no campo"));
        connect(b, &QToolButton::clicked, this, [edicao, pesquisar] {
            edicao->setFocus(Qt::OtherFocusReason);
            pesquisar();
        });
        return b;
    };
    m_pesquisaContra = botaoPesquisa(m_contra, [this] { PesquisarContraPartida(); });
    m_pesquisaCentro = botaoPesquisa(m_centro, [this] { PesquisarCentro(); });
    const std::tuple<const char16_t *, QWidget *, QToolButton *> outros[] = {
        {u"Contra Partida", m_contra, m_pesquisaContra}, {u"Ajuste Lalur Parte A", m_ajusteLalur, nullptr},
        {u"Taxa Depr./Amort./Ex.", m_taxa, nullptr}, {u"Saldo Inicial - R$", m_saldo, nullptr},
        {u"Cód. Centro Custo", m_centro, m_pesquisaCentro}};
    for (const auto &[rotulo, w, botao] : outros) {
        dl->addWidget(new QLabel(QString::fromUtf16(rotulo), this), linha, 0);
        if (botao) {
            auto *linhaCampo = new QHBoxLayout;
            linhaCampo->addWidget(w);
            linhaCampo->addWidget(botao);
            dl->addLayout(linhaCampo, linha++, 1);
        } else {
            dl->addWidget(w, linha++, 1);
        }
        m_analiticos << w;
    }
    m_analiticos << m_pesquisaContra;
    const std::tuple<const char16_t *, QString, Demonstracao> demonstracoes[] = {
        {u"Cód. DRE", cp::CodDRE, Demonstracao::DRE},
        {u"Cód. DLPA", cp::CodDLPA, Demonstracao::DLPA},
        {u"Cód. DMPL", cp::CodDMPL, Demonstracao::DMPL}};
    for (const auto &[rotulo, nome, demonstracao] : demonstracoes) {
        dl->addWidget(new QLabel(QString::fromUtf16(rotulo), this), linha, 0);
        auto *linhaCampo = new QHBoxLayout;
        auto *edicao = campo(nome);
        linhaCampo->addWidget(edicao);
        auto *botao = new QToolButton(this);
        botao->setText(QStringLiteral("..."));
        botao->setToolTip(LegendaDemonstracao(demonstracao));
        linhaCampo->addWidget(botao);
        dl->addLayout(linhaCampo, linha++, 1);
        const auto d = demonstracao;
        m_demonstracoes[static_cast<size_t>(d)] = {edicao, botao};
        connect(botao, &QToolButton::clicked, this, [this, d] { FalhaPlano(this, PesquisarDemonstracaoClick(d)); });
    }
    layout->addWidget(dados);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    m_incluir = new QPushButton(QStringLiteral("&Incluir"), this);
    m_incluir->setToolTip(QStringLiteral("Incluir outra conta"));
    m_ok = new QPushButton(QStringLiteral("&OK"), this);
    m_cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    for (QPushButton *b : {m_incluir, m_ok, m_cancelar}) {
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    layout->addLayout(botoes);
    connect(m_incluir, &QPushButton::clicked, this, [this] { FalhaPlano(this, OkClick(true)); });
    connect(m_ok, &QPushButton::clicked, this, [this] { FalhaPlano(this, OkClick(false)); });
    connect(m_cancelar, &QPushButton::clicked, this, &TEditaConta::reject);
    auto *pesquisar = new QAction(QStringLiteral("Pesquisar no Campo Atual"), this);
    pesquisar->setShortcut(QKeySequence(Qt::Key_F2));
    addAction(pesquisar);
    connect(pesquisar, &QAction::triggered, this, [this] {
        QWidget *foco = QApplication::focusWidget();
        if (foco == m_grupo) {
            PesquisarGrupo();
        } else if (foco == m_contra) {
            PesquisarContraPartida();
        } else if (foco == m_centro) {
            PesquisarCentro();
        } else {
            for (size_t i = 0; i < m_demonstracoes.size(); ++i)
                if (foco == m_demonstracoes[i].first)
                    FalhaPlano(this, PesquisarDemonstracaoClick(static_cast<Demonstracao>(i)));
        }
    });
    auto *atalhoCentro = new QAction(QStringLiteral("Atalho p/ Cadastrar Centro de &Custo"), this);
    auto *atalhoCCA = new QAction(QStringLiteral("Atalho p/ Cadastrar Cód. Contab. Autom. (CCA)"), this);
    addActions({atalhoCentro, atalhoCCA});
    setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(atalhoCentro, &QAction::triggered, this, [this] {
        // A janela-modelo se libera ao fechar.
        QPointer<TCentroCusto> centros = new TCentroCusto(this, m_amb);
        centros->exec();
    });
    connect(atalhoCCA, &QAction::triggered, this, [this] {
        if (m_amb.abrirCCA)
            m_amb.abrirCCA(this);
    });
    const int grau = static_cast<int>(m_amb.dm2.PlanCont.field(cp::GrauCta).asFloat());
    seguirGrau(grau);
    if (grau > 1)
        SairGrupo();
    m_codigo->setFocus();
}

Status TEditaConta::PesquisarDemonstracaoClick(Demonstracao d)
{
    auto item = PesquisarItemDemonstracao(this, m_amb.dm2, d);
    if (!item)
        return item.error();
    if (!*item)
        return {};
    static const QString campos[] = {cp::CodDRE, cp::CodDLPA, cp::CodDMPL};
    regras::Gravar(m_amb.dm2.PlanCont, campos[static_cast<size_t>(d)], **item);
    return {};
}

void TEditaConta::seguirGrau(int grau)
{
    for (QWidget *w : m_analiticos)
        w->setEnabled(grau == 5);
    m_grupo->setEnabled(grau >= 2);
    m_pesquisaGrupo->setEnabled(grau >= 2);
    // O centro de custo se pesquisa também nas sintéticas dos graus 2 a 4.
    m_pesquisaCentro->setEnabled(grau >= 2 && grau <= 5);
}

void TEditaConta::PesquisarContraPartida()
{
    if (const auto conta = PesquisarContaPlano(this, m_amb.dm2, true)) {
        Dataset &plano = m_amb.dm2.PlanCont;
        if (!plano.isEditing())
            FalhaPlano(this, plano.edit());
        regras::Gravar(plano, cp::ContaContraPartidaPagto, conta->codigo);
    }
}

void TEditaConta::PesquisarCentro()
{
    if (const auto centro = PesquisarCentroCusto(this, m_amb.dm2)) {
        Dataset &plano = m_amb.dm2.PlanCont;
        if (!plano.isEditing())
            FalhaPlano(this, plano.edit());
        regras::Gravar(plano, cp::CodCentroCusto, *centro);
    }
}

int TEditaConta::grau() const { return static_cast<int>(m_amb.dm2.PlanCont.field(cp::GrauCta).asFloat()); }

void TEditaConta::PesquisarGrupo()
{
    // A conta superior é do grau logo acima: a pesquisa lista só as contas desse grau
    // e devolve depois o filtro que o plano de pesquisa tinha.
    platform::db::Table &pesquisa = m_amb.dm2.PesqPlanCont;
    if (!pesquisa.isActive() || grau() < 2 || grau() > 5)
        return;
    const QString filtro = pesquisa.filter();
    const bool filtrado = pesquisa.isFiltered();
    FalhaPlano(this, pesquisa.setFilter(QStringLiteral("[GrauCta]='") + QString::number(grau() - 1) + QStringLiteral("'")));
    FalhaPlano(this, pesquisa.setFiltered(true));
    std::optional<contabil::ContaPlano> escolhida;
    {
        TPesquisaIncremental janela(this, pesquisas::TipoPesquisaIncremental::PlanoContas, pesquisa);
        if (janela.exec() == QDialog::Accepted && !pesquisa.isEmpty())
            if (auto conta = contabil::ContaDoPlano(pesquisa, pesquisa.field(cp::CodCta).asString()); conta && *conta)
                escolhida = **conta;
    }
    FalhaPlano(this, pesquisa.setFilter(filtro));
    FalhaPlano(this, pesquisa.setFiltered(filtrado));
    if (!escolhida)
        return;
    Dataset &plano = m_amb.dm2.PlanCont;
    if (!plano.isEditing())
        FalhaPlano(this, plano.edit());
    regras::Gravar(plano, cp::CodCtaGrupo, escolhida->codigo);
    m_descricaoGrupo->setText(escolhida->descricao);
    m_grupo->setFocus(Qt::OtherFocusReason);
}

void TEditaConta::CodigoEditavel(bool editavel)
{
    // O código de uma conta que já existe fica só para leitura e cinza: muda pela
    // correção própria, que leva junto as linhas do diário (ou pelo "U").
    platform::ui::lockBox(m_codigo, !editavel);
}

bool TEditaConta::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() == QEvent::KeyPress && objeto == m_codigo && static_cast<QKeyEvent *>(evento)->text() == u"U") {
        CodigoEditavel(true);
        return true;
    }
    if (evento->type() == QEvent::FocusOut && isVisible() && !m_conferindo) {
        const auto motivo = static_cast<QFocusEvent *>(evento)->reason();
        if (motivo == Qt::PopupFocusReason || motivo == Qt::ActiveWindowFocusReason
            || QApplication::focusWidget() == m_cancelar)
            return QDialog::eventFilter(objeto, evento);
        m_conferindo = true;
        FalhaPlano(this, m_fonte->updateRecord());
        QString erro;
        if (objeto == m_codigo)
            erro = SairCodigo();
        else if (objeto == m_natureza)
            erro = SairNatureza();
        else if (objeto == m_grau)
            erro = SairGrau();
        else if (objeto == m_grupo && QApplication::focusWidget() != m_grau)
            erro = SairGrupo();
        else if (objeto == m_contra)
            erro = SairContraPartida();
        else if (objeto == m_pagtoAutomatico)
            SairPagamentoAutomatico();
        if (!erro.isEmpty()) {
            platform::ui::showError(this, erro);
            static_cast<QWidget *>(objeto)->setFocus();
        }
        m_conferindo = false;
        if (!erro.isEmpty())
            return true;
    }
    return QDialog::eventFilter(objeto, evento);
}

QString TEditaConta::SairCodigo()
{
    Dataset &plano = m_amb.dm2.PlanCont;
    if (m_codigo->isReadOnly() && plano.state() != platform::db::DatasetState::Insert)
        return {};
    const auto certo = contabil::CodigoComDigito(plano.field(cp::CodCta).asString());
    if (!certo)
        return certo.error().message;
    regras::Gravar(plano, cp::CodCta, *certo);
    if (plano.state() == platform::db::DatasetState::Insert) {
        auto existe = contabil::ContaDoPlano(m_amb.dm2.PesqPlanCont, *certo);
        if (existe && *existe)
            return QStringLiteral("Código da Conta já existente");
    }
    return {};
}

QString TEditaConta::SairNatureza()
{
    const QString n = m_amb.dm2.PlanCont.field(cp::NatCta).asString();
    if (n != u"D" && n != u"C")
        return QStringLiteral("A natureza só pode ser D= Devedora   C= Credora");
    return {};
}

QString TEditaConta::SairGrau()
{
    const QString texto = m_amb.dm2.PlanCont.field(cp::GrauCta).displayText();
    if (texto.isEmpty())
        return QStringLiteral("GrauCta não preenchido. Deve ser de 1 a 4 para contas sintéticas\re 5 para contas "
                              "analíticas (que recebem lançamentos)");
    const int grau = static_cast<int>(m_amb.dm2.PlanCont.field(cp::GrauCta).asFloat());
    if (grau < 1 || grau > 5)
        return QStringLiteral("GrauCta inválido. Deve ser de 1 a 4 para contas sintéticas e\r5 para contas analíticas "
                              "(que recebem lançamentos)");
    seguirGrau(grau);
    // A conta superior vem logo depois do grau: o Tab não a pula enquanto ela estava
    // desabilitada.
    if (grau == 1) {
        if (!m_amb.dm2.PlanCont.field(cp::CodCtaGrupo).asString().isEmpty())
            regras::Gravar(m_amb.dm2.PlanCont, cp::CodCtaGrupo, QString());
        m_descricaoGrupo->setText(QStringLiteral("Descrição da Conta Sintética"));
        m_incluir->setFocus();
    } else if (QApplication::focusWidget() != m_grupo && isVisible()) {
        // Como o Tab: o texto fica selecionado para ser digitado por cima.
        m_grupo->setFocus(Qt::TabFocusReason);
    }
    return {};
}

QString TEditaConta::SairGrupo()
{
    // Do grau 2 ao 5 a conta superior é obrigatória: uma conta do plano de grau menor.
    const int g = grau();
    if (g < 2 || g > 5)
        return {};
    const QString grupo = m_amb.dm2.PlanCont.field(cp::CodCtaGrupo).asString();
    auto conta = contabil::ContaDoPlano(m_amb.dm2.PesqPlanCont, grupo);
    if (grupo.isEmpty() || !conta || !*conta || (*conta)->grau >= g || (*conta)->grau < 1)
        return QStringLiteral("Conta de nível superior inválida.");
    m_descricaoGrupo->setText((*conta)->descricao);
    return {};
}

void TEditaConta::SairPagamentoAutomatico()
{
    // Marcada a contabilização automática de pagamento, a digitação segue na contra
    // partida (sem ela, na parte B do LALUR); um botão apertado fica com o foco.
    QWidget *destino = QApplication::focusWidget();
    if (!m_pagtoAutomatico->isChecked() || destino == m_contra || qobject_cast<QPushButton *>(destino))
        return;
    QWidget *seguinte = m_contra->isEnabled() && m_contra->isVisible() ? static_cast<QWidget *>(m_contra) : m_parteB;
    if (seguinte != destino)
        seguinte->setFocus(Qt::TabFocusReason);
}

QString TEditaConta::SairContraPartida()
{
    // Preenchida, a contra partida dos pagamentos é uma conta analítica do plano: é
    // nela que a contabilização automática lança.
    const QString conta = m_amb.dm2.PlanCont.field(cp::ContaContraPartidaPagto).asString().trimmed();
    if (conta.isEmpty())
        return {};
    auto achada = contabil::ContaDoPlano(m_amb.dm2.PesqPlanCont, conta);
    if (!achada || !*achada || (*achada)->grau != 5)
        return QStringLiteral("Conta inválida.");
    return {};
}

Status TEditaConta::OkClick(bool incluirOutra)
{
    Dataset &plano = m_amb.dm2.PlanCont;
    if (Status s = m_fonte->updateRecord(); !s)
        return s;
    const std::pair<QString (TEditaConta::*)(), QWidget *> conferencias[] = {
        {&TEditaConta::SairCodigo, m_codigo},
        {&TEditaConta::SairNatureza, m_natureza},
        {&TEditaConta::SairGrau, m_grau},
        {&TEditaConta::SairGrupo, m_grupo},
        {&TEditaConta::SairContraPartida, m_contra}};
    for (const auto &[conferir, campo] : conferencias) {
        m_conferindo = true;
        const QString erro = (this->*conferir)();
        if (!erro.isEmpty()) {
            platform::ui::showError(this, erro);
            campo->setFocus(Qt::OtherFocusReason);
        }
        m_conferindo = false;
        if (!erro.isEmpty())
            return {};
    }
    const QString codigo = plano.field(cp::CodCta).asString();
    if (plano.state() == platform::db::DatasetState::Edit && plano.field(cp::GrauCta).asFloat() < 5
        && !m_codigoAnterior.isEmpty()) {
        m_amb.dm2.Estado.CodCtaSinteticaAnterior = m_codigoAnterior;
        m_amb.dm2.Estado.CodCtaSinteticaNova = codigo;
        m_amb.dm2.Estado.ContaSinteticaAlterada = codigo != m_codigoAnterior;
    }
    if (plano.isEditing())
        if (Status s = plano.post(); !s)
            return s;
    if (m_amb.dm2.PesqPlanCont.isActive())
        FalhaPlano(this, m_amb.dm2.PesqPlanCont.refresh());
    m_descricaoGrupo->setText(QStringLiteral("Descrição da Conta Sintética"));
    if (!incluirOutra) {
        accept();
        return {};
    }
    if (Status s = plano.append(); !s)
        return s;
    for (const QString &campo : {QString(cp::EncerraParaBalanco), QString(cp::CorrCta), QString(cp::ParteBLalurCta),
                                 QString(cp::BaseParaIR), QString(cp::BaseParaCSL)})
        regras::Gravar(plano, campo, QStringLiteral("N"));
    CodigoEditavel(true);
    // Como o Tab: o campo (com a máscara do código) fica todo selecionado e o que se
    // digita começa na primeira posição, não depois da máscara.
    m_codigo->setFocus(Qt::TabFocusReason);
    m_codigo->selectAll();
    return {};
}

void TEditaConta::reject()
{
    Dataset &plano = m_amb.dm2.PlanCont;
    if (plano.isEditing())
        FalhaPlano(this, plano.cancel());
    QDialog::reject();
}

} // namespace fiscal::janelas
