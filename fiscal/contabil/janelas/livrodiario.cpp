// A janela do diário da empresa.
#include "fiscal/contabil/janelas/livrodiario.h"
#include "fiscal/tabelas/campos.h"

#include "common/interacao/janelas/interacaojanelas.h"
#include "fiscal/contabil/ferramentasdiario.h"
#include "fiscal/contabil/janelas/itemferramenta.h"
#include "fiscal/contabil/janelas/lancadiario.h"
#include "fiscal/contabil/janelas/lancadiario2.h"
#include "platform/errors/abort.h"
#include "platform/text/brdate.h"
#include "platform/text/brformat.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/inputbox.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/servicehooks.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace fiscal::janelas {

namespace cp = fiscal::campos;
using platform::Status;
using platform::db::Dataset;
using Coluna = platform::ui::DatasetModel::Column;

namespace {

Coluna ColunaDiario(const QString &campo, const QString &titulo, bool soLeitura)
{
    Coluna c(campo, titulo);
    c.readOnly = soLeitura;
    return c;
}

contabil::ContextoDiario Contexto(AmbienteContabil &a, common::Interacao &ui)
{
    return contabil::ContextoDiario{a.dm2, ui, a.pastaExercicio, a.codigoEmpresa, a.pastaListagens, a.abrirArquivo,
                                    a.variosHistoricosPorLote};
}

struct CampoDePesquisa {
    const char16_t *item;
    QString campo;
    const char16_t *pergunta;
};

} // namespace

TLancamentosDiario::TLancamentosDiario(QWidget *parent, AmbienteContabil ambiente)
    : TModelForm(parent), m_amb(std::move(ambiente))
{
    platform::ui::declareHooks(this, {{"abrirCCA", bool(m_amb.abrirCCA)},
                                      {"abrirPlanoContas", bool(m_amb.abrirPlanoContas)},
                                      {"visualizarRazaoPorConta", bool(m_amb.visualizarRazaoPorConta)}});
    setWindowTitle(QStringLiteral("Livro Diário"));
    Panel4()->setText(QStringLiteral("Livro Diário"));
    ScrollBox1()->hide();
    BitBtn2()->hide();
    BitBtn3()->hide();
    Dataset &lotes = m_amb.dm2.LotD;
    Dataset &linhas = m_amb.dm2.Diario;
    m_fonteLotes = new platform::ui::DataSource(&lotes, this);
    m_fonteLinhas = new platform::ui::DataSource(&linhas, this);
    setDataSource(m_fonteLotes);

    const bool variosHistoricos = m_amb.variosHistoricosPorLote == u"S";
    m_gradeLotes = new platform::ui::DbGrid(this);
    QList<Coluna> colunasLotes{ColunaDiario(cp::Data, QStringLiteral("Data"), true),
                               ColunaDiario(cp::TotalDebitos, QStringLiteral("Total Débitos"), true),
                               ColunaDiario(cp::TotalCreditos, QStringLiteral("Total Créditos"), true),
                               ColunaDiario(cp::Situacao_SemAcento, QStringLiteral("Situação"), true),
                               ColunaDiario(cp::Formula, QStringLiteral("Fórmula"), true),
                               ColunaDiario(cp::CodigoRelatorioGerencial, QStringLiteral("Nº Lote"), true)};
    const QString hist[] = {cp::Hist1, cp::Hist2, cp::Hist3, cp::Hist4, cp::Hist5};
    if (!variosHistoricos)
        for (int i = 0; i < 5; ++i)
            colunasLotes << ColunaDiario(hist[i], QStringLiteral("Histórico Geral ") + QString::number(i + 1), false);
    colunasLotes << ColunaDiario(cp::Ind_Lcto, QStringLiteral("Indicador Lançamento (Normal ou Encerramento)"), false);
    m_gradeLotes->setDataSource(m_fonteLotes, colunasLotes);

    m_gradeLinhas = new platform::ui::DbGrid(this);
    QList<Coluna> colunasLinhas{ColunaDiario(cp::CodCta, QStringLiteral("Conta"), true),
                                ColunaDiario(cp::DebCred, QStringLiteral("D/C"), true),
                                ColunaDiario(cp::ValorDeb, QStringLiteral("Débito"), true),
                                ColunaDiario(cp::ValorCred, QStringLiteral("Crédito"), true),
                                ColunaDiario(cp::CodgCentroCusto, QStringLiteral("Centro de Custo"), false),
                                ColunaDiario(cp::CodOperacao, QStringLiteral("Oper."), true)};
    if (variosHistoricos)
        for (int i = 0; i < 5; ++i)
            colunasLinhas << ColunaDiario(hist[i], QStringLiteral("Histórico ") + QString::number(i + 1), false);
    m_gradeLinhas->setDataSource(m_fonteLinhas, colunasLinhas);
    m_gradeLinhas->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto *excluirLinha = new QAction(QStringLiteral("Excluir somente este lançamento"), m_gradeLinhas);
    m_gradeLinhas->addAction(excluirLinha);
    connect(excluirLinha, &QAction::triggered, this, [this] { executar([this] { return ExcluirLinhaAtual(); }); });

    corpo()->addWidget(m_gradeLotes, 3);
    corpo()->addWidget(m_gradeLinhas, 2);

    auto *rodape = new QHBoxLayout;
    auto *grupoLanc = new QGroupBox(QStringLiteral(" Lançamentos "), this);
    auto *botoes = new QHBoxLayout(grupoLanc);
    m_incluir1 = new QPushButton(QStringLiteral("&Incluir (1)"), this);
    m_incluir1->setToolTip(QStringLiteral("Inclusão de lançamentos (com CCA)"));
    m_incluir2 = new QPushButton(QStringLiteral("I&ncluir (2)"), this);
    m_incluir2->setToolTip(QStringLiteral("Inclusão rápida (somente lançamentos de 1ª fórmula)"));
    m_incluir2->setVisible(!variosHistoricos);
    m_alterar = new QPushButton(QStringLiteral("A&lterar"), this);
    m_alterar->setToolTip(QStringLiteral("Altera o lançamento atual"));
    for (QPushButton *b : {m_incluir1, m_incluir2, m_alterar}) {
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    rodape->addWidget(grupoLanc);
    auto *grupoPesq = new QGroupBox(QStringLiteral(" Pesquisar por "), this);
    auto *pesq = new QHBoxLayout(grupoPesq);
    m_pesquisaPor = new QComboBox(this);
    m_pesquisaPor->addItems({QStringLiteral("Data"), QStringLiteral("Conta Contábil"), QStringLiteral("Total de Débitos"),
                             QStringLiteral("Total de Créditos"), QStringLiteral("Situação"), QStringLiteral("Número do lote"),
                             QStringLiteral("Histórico Linha 1"), QStringLiteral("Histórico Linha 2"),
                             QStringLiteral("Histórico Linha 3"), QStringLiteral("Histórico Linha 4"),
                             QStringLiteral("Histórico Linha 5"), QStringLiteral("Palavra específica no histórico"),
                             QStringLiteral("Valor específico")});
    m_pesquisaPor->setCurrentIndex(-1);
    pesq->addWidget(m_pesquisaPor);
    rodape->addWidget(grupoPesq);
    rodape->addStretch();
    m_fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    m_fechar->setAutoDefault(false);
    rodape->addWidget(m_fechar);
    corpo()->addLayout(rodape);
    corpo()->addWidget(new QLabel(m_amb.razaoSocial, this));

    connect(m_incluir1, &QPushButton::clicked, this, [this] { executar([this] { return Incluir1Click(); }); });
    connect(m_incluir2, &QPushButton::clicked, this, [this] { executar([this] { return Incluir2Click(); }); });
    connect(m_alterar, &QPushButton::clicked, this, [this] { executar([this] { return AlterarClick(); }); });
    connect(m_gradeLotes, &QAbstractItemView::doubleClicked, this, [this] { executar([this] { return AlterarClick(); }); });
    connect(m_gradeLinhas, &QAbstractItemView::doubleClicked, this, [this] { executar([this] { return AlterarClick(); }); });
    connect(m_fechar, &QPushButton::clicked, this, [this] { executar([this] { return FecharClick(); }); });
    connect(m_pesquisaPor, &QComboBox::activated, this,
            [this](int) { executar([this] { return Pesquisar(m_pesquisaPor->currentText()); }); });
    montarMenu();
    resize(900, 600);
}

void TLancamentosDiario::executar(const std::function<Status()> &acao)
{
    const Status s = acao();
    if (!s && !platform::ui::isSilentAbort(s.error()))
        platform::ui::showError(this, s.error().text());
}

QAction *TLancamentosDiario::itemMenuContabil(const QString &texto) const
{
    for (QAction *a : m_itens)
        if (a->text().remove(u'&') == texto)
            return a;
    return nullptr;
}

void TLancamentosDiario::montarMenu()
{
    using Ferramenta = Status (*)(contabil::ContextoDiario &);
    const auto item = [this](QMenu *menu, const QString &texto, Ferramenta f) {
        return ItemFerramenta<contabil::ContextoDiario>(
            this, menu, texto, f, [this](common::Interacao &ui) { return Contexto(m_amb, ui); }, m_itens);
    };
    QMenu *menu = menuArquivo();
    menu->addSeparator();
    item(menu, QStringLiteral("Excluir lançamentos do &mês"), &contabil::ExcluirLancamentosDoMes);
    item(menu, QStringLiteral("Excluir &todos os lançamentos"), &contabil::ExcluirTodosLancamentos);
    menu->addSeparator();
    QAction *cca = menu->addAction(QStringLiteral("Cadastrar CCA"));
    m_itens << cca;
    connect(cca, &QAction::triggered, this, [this] {
        if (m_amb.abrirCCA)
            m_amb.abrirCCA(this);
    });
    QAction *plano = menu->addAction(QStringLiteral("Atalho para Cadastrar Contas no Plano"));
    m_itens << plano;
    connect(plano, &QAction::triggered, this, [this] {
        if (m_amb.abrirPlanoContas)
            m_amb.abrirPlanoContas(this);
    });
    QAction *razaoConta = menu->addAction(QStringLiteral("Visualizar Razão por Conta"));
    m_itens << razaoConta;
    connect(razaoConta, &QAction::triggered, this, [this] {
        if (m_amb.visualizarRazaoPorConta)
            m_amb.visualizarRazaoPorConta(this);
    });
    QAction *proximo = menu->addAction(QStringLiteral("&Localizar próximo"));
    proximo->setShortcut(QKeySequence(Qt::Key_F3));
    m_itens << proximo;
    connect(proximo, &QAction::triggered, this, [this] { executar([this] { return LocalizarProximo(); }); });
    menu->addSeparator();
    item(menu, QStringLiteral("Renumerar Lotes"), &contabil::RenumerarLotes);
    item(menu, QStringLiteral("Confirmar Situação dos Lotes"), &contabil::ConfirmarSituacaoLotes);
    item(menu, QStringLiteral("Confirmar cadastro de contas"), &contabil::ConfirmarCadastroContas)
        ->setToolTip(QStringLiteral("Verificar se todas as contas lançadas estão cadastradas no plano"));
    item(menu, QStringLiteral("Relacionar as contas de Despesas que foram creditadas manualmente"),
         &contabil::RelacionarDespesasCreditadas);
    item(menu, QStringLiteral("Relacionar lançamentos com valores negativos"), &contabil::RelacionarValoresNegativos);
    item(menu, QStringLiteral("Relacionar lançamentos com código de histórico em branco"),
         &contabil::RelacionarCodigoHistoricoEmBranco);
    item(menu, QStringLiteral("Relacionar lançamentos com histórico em branco"), &contabil::RelacionarHistoricoEmBranco);
    QMenu *correcoes = menu->addMenu(QStringLiteral("Correções"));
    item(correcoes, QStringLiteral("Alterar o Código de uma Conta específica em todos os lançamentos"),
         &contabil::AlterarCodigoContaNosLancamentos);
    item(correcoes, QStringLiteral("Copiar o Histórico dos Lotes para os lançamentos analíticos"),
         &contabil::CopiarHistoricoDosLotes);
    item(correcoes, QStringLiteral("Inverter lançamentos a crédito das contas de Despesas para débitos"),
         &contabil::InverterDespesasCreditadas);
    item(correcoes, QStringLiteral("Excluir lançamentos que tenham o Cód. da Conta em branco"),
         &contabil::ExcluirLinhasSemConta);
    item(correcoes, QStringLiteral("Apagar o campo Centro de Custo em todos os lançamentos"),
         &contabil::ApagarCentrosDeCusto);
    item(correcoes, QStringLiteral("Informar Indicador de Lançamento em todos os lotes"),
         &contabil::InformarIndicadorLancamento);
}

Status TLancamentosDiario::abrirLote()
{
    TLancaDiario lancamento(this, m_amb);
    lancamento.exec();
    return {};
}

Status TLancamentosDiario::Incluir1Click()
{
    Dataset &lotes = m_amb.dm2.LotD;
    if (lotes.isEditing())
        return {};
    if (Status s = lotes.append(); !s)
        return s;
    return abrirLote();
}

Status TLancamentosDiario::Incluir2Click()
{
    TLancaDiario2 rapido(this, m_amb);
    rapido.exec();
    return {};
}

Status TLancamentosDiario::AlterarClick()
{
    Dataset &lotes = m_amb.dm2.LotD;
    if (lotes.isEmpty())
        return {};
    if (lotes.isEditing()) {
        if (Status s = lotes.cancel(); !s)
            return s;
    } else if (Status s = lotes.edit(); !s) {
        return s;
    }
    return abrirLote();
}

Status TLancamentosDiario::FecharClick()
{
    for (Dataset *d : {static_cast<Dataset *>(&m_amb.dm2.Diario), static_cast<Dataset *>(&m_amb.dm2.LotD)})
        if (d->state() == platform::db::DatasetState::Insert)
            if (Status s = d->post(); !s)
                return s;
    accept();
    return {};
}

Status TLancamentosDiario::ExcluirLinhaAtual()
{
    Dataset &linhas = m_amb.dm2.Diario;
    if (linhas.isEmpty() || linhas.isEditing())
        return {};
    if (platform::ui::showMessage(this, platform::ui::MessageKind::Confirmation,
                                  QStringLiteral("Deseja excluir o lançamento da conta ")
                                      + linhas.field(cp::CodCta).asString() + QStringLiteral("?"),
                                  platform::ui::Button::Yes | platform::ui::Button::Cancel)
        != platform::ui::Button::Yes)
        return {};
    // A exclusão passa pelo conjunto das linhas, que soma o lote de novo.
    return linhas.deleteRecord();
}

Status TLancamentosDiario::Pesquisar(const QString &item)
{
    Dataset &lotes = m_amb.dm2.LotD;
    if (lotes.isEditing()) {
        platform::ui::showInformation(this, QStringLiteral("Primeiramente, finalize a edição do registro."));
        return {};
    }
    if (lotes.isEmpty())
        return {};
    common::InteracaoJanelas ui(this);
    auto c = Contexto(m_amb, ui);
    const QString titulo = QStringLiteral("Localizar");
    if (item == u"Conta Contábil") {
        CampoPesquisa = QString(cp::CodCta);
        const auto conta = platform::ui::inputQuery(this, titulo, QStringLiteral("Digite a conta contábil"),
                                                    m_amb.dm2.Diario.isEmpty() ? QString()
                                                                               : m_amb.dm2.Diario.field(cp::CodCta).asString());
        if (!conta || conta->isEmpty())
            return {};
        TextoPesquisa = *conta;
        auto achou = contabil::PesquisarConta(c, *conta);
        return achou ? Status() : Status(achou.error());
    }
    if (item == u"Palavra específica no histórico") {
        CampoPesquisa = QString(cp::Hist2);
        if (Status s = lotes.first(); !s)
            return s;
        const auto texto = platform::ui::inputQuery(this, titulo, QStringLiteral("Digite o texto"), TextoPesquisa);
        if (!texto)
            return {};
        if (texto->isEmpty()) {
            platform::ui::showInformation(this, QStringLiteral("Texto para pesquisa não informado."));
            return {};
        }
        TextoPesquisa = *texto;
        auto achou = contabil::PesquisarPalavra(c, *texto);
        return achou ? Status() : Status(achou.error());
    }
    if (item == u"Valor específico") {
        const auto valor = platform::ui::inputQuery(this, titulo, QStringLiteral("Digite o valor"), TextoPesquisa);
        if (!valor || valor->isEmpty())
            return {};
        if (const auto formatado = contabil::ValorDaPesquisa(*valor))
            TextoPesquisa = *formatado;
        return contabil::PesquisarValor(c, *valor);
    }
    const CampoDePesquisa campos[] = {
        {u"Data", cp::Data, u"Digite a data do lote"},
        {u"Total de Créditos", cp::TotalCreditos, u"Digite o total de créditos"},
        {u"Total de Débitos", cp::TotalDebitos, u"Digite o total de débitos"},
        {u"Número do lote", cp::CodigoRelatorioGerencial, u"Digite o número do lote desejado"},
        {u"Situação", cp::Situacao_SemAcento, u"Digite a situação desejada"},
        {u"Histórico Linha 1", cp::Hist1, u"Digite o histórico 1"},
        {u"Histórico Linha 2", cp::Hist2, u"Digite o histórico 2"},
        {u"Histórico Linha 3", cp::Hist3, u"Digite o histórico 3"},
        {u"Histórico Linha 4", cp::Hist4, u"Digite o histórico 4"},
        {u"Histórico Linha 5", cp::Hist5, u"Digite o histórico 5"},
    };
    for (const CampoDePesquisa &p : campos) {
        if (item != QStringView(p.item))
            continue;
        CampoPesquisa = p.campo;
        TextoPesquisa = lotes.field(p.campo).displayText();
        const auto texto = platform::ui::inputQuery(this, titulo, QString::fromUtf16(p.pergunta), TextoPesquisa);
        if (!texto)
            return {};
        TextoPesquisa = *texto;
        QVariant valor = *texto;
        if (p.campo == cp::Data) {
            const QDate data = platform::text::BrDate::parseDate(*texto);
            if (!data.isValid())
                return platform::makeError(QStringLiteral("'") + *texto + QStringLiteral("' não é uma data válida."));
            valor = data;
        } else if (p.campo == cp::TotalCreditos || p.campo == cp::TotalDebitos) {
            const auto numero = platform::text::BrFormat::parseDouble(*texto);
            if (!numero)
                return platform::makeError(QStringLiteral("'") + *texto + QStringLiteral("' não é um valor válido."));
            valor = *numero;
        } else if (p.campo == cp::CodigoRelatorioGerencial) {
            valor = texto->toDouble();
        }
        platform::db::LocateOptions opcoes;
        opcoes.caseInsensitive = true;
        opcoes.partialKey = true;
        auto achou = lotes.locate(p.campo, {valor}, opcoes);
        return achou ? Status() : Status(achou.error());
    }
    return {};
}

Status TLancamentosDiario::LocalizarProximo()
{
    Dataset &lotes = m_amb.dm2.LotD;
    if (m_amb.dm2.Diario.isEditing()) {
        platform::ui::showInformation(this, QStringLiteral("Primeiramente, finalize a edição do registro."));
        return {};
    }
    if (TextoPesquisa.isEmpty()) {
        platform::ui::showInformation(this, QStringLiteral("Primeiramente, selecione o campo em \"Pesquisar por\"."));
        return {};
    }
    common::InteracaoJanelas ui(this);
    auto c = Contexto(m_amb, ui);
    if (m_pesquisaPor->currentText() == u"Palavra específica no histórico") {
        if (Status s = lotes.next(); !s)
            return s;
        auto achou = contabil::PesquisarPalavra(c, TextoPesquisa);
        return achou ? Status() : Status(achou.error());
    }
    if (CampoPesquisa == cp::CodCta) {
        auto achou = contabil::PesquisarConta(c, TextoPesquisa);
        return achou ? Status() : Status(achou.error());
    }
    if (CampoPesquisa.isEmpty())
        return {};
    for (;;) {
        if (Status s = lotes.next(); !s)
            return s;
        if (lotes.eof() || lotes.field(CampoPesquisa).displayText() == TextoPesquisa)
            return {};
    }
}

} // namespace fiscal::janelas
