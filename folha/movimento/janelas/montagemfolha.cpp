// As peças comuns das janelas das folhas sobre a moldura.
#include "folha/movimento/janelas/montagemfolha.h"

#include "common/interacao/janelas/interacaojanelas.h"
#include "common/tabelas/camposfolha.h"
#include "folha/calculo/motorcalculo.h"
#include "folha/movimento/janelas/janelasfolha.h"
#include "platform/ui/command.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/navigator.h"

#include <QAbstractScrollArea>
#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace folha::janelas {

namespace cf = folha::campos;
using platform::ui::Navigator;

// A null table and a table that isn't editing both give back a default Status, the same value
// GravarLinhaDaGrade uses for nothing to do. Otherwise the Status of post() goes back unchanged,
// so the caller sees a refused write.
platform::Status GravarSeEmEdicao(platform::db::Table *t)
{
    return t && t->isEditing() ? t->post() : platform::Status();
}

QString TextoDoCampo(platform::db::Table *t, const QString &campo)
{
    // The null test comes first because the other two tests dereference `t`. An open table with no
    // rows has no current record to read from.
    if (!t || !t->isActive() || t->isEmpty())
        return {};
    platform::db::Field *f = t->findField(campo);
    // An unknown field reads as empty text, just like a missing record, so the caller can't tell
    // the two apart.
    return f ? f->asString() : QString();
}

QString TextoDaEmpresa(platform::db::Table *empresas)
{
    // Each half falls back to empty on its own: code 12 and name Alfa give "12 - Alfa", while a
    // table with no records gives " - ", not an empty string.
    return TextoDoCampo(empresas, cf::Codigo) + QStringLiteral(" - ") + TextoDoCampo(empresas, cf::Razao_Social);
}

QPushButton *BotaoFolha(const QString &texto, const QString &nome, QWidget *dono, const QString &dica)
{
    auto *b = new QPushButton(texto, dono);
    b->setObjectName(nome);
    b->setToolTip(dica);
    // Inside a QDialog a push button is auto-default unless told otherwise, and Enter typed in a
    // field could then press it.
    b->setAutoDefault(false);
    return b;
}

QLabel *TituloFolha(const QString &texto, QWidget *dono)
{
    auto *l = new QLabel(texto, dono);
    QFont f = l->font();
    f.setBold(true);
    // The size is relative to the font the label already has: 9 points become 13.
    f.setPointSize(f.pointSize() + 4);
    l->setFont(f);
    return l;
}

QLabel *TopoFolha(QBoxLayout *raiz, QWidget *dono, const QString &titulo, const QString &competencia,
                  const QString &rotulo)
{
    auto *topo = new QHBoxLayout;
    topo->addWidget(TituloFolha(titulo, dono));
    // The stretch takes the spare width, which keeps the title at the left and pushes the label
    // and the panel to the right edge.
    topo->addStretch();
    topo->addWidget(new QLabel(rotulo, dono));
    auto *painel = new QLabel(competencia, dono);
    painel->setObjectName(QStringLiteral("PanelCompetencia"));
    painel->setFrameShape(QFrame::Panel);
    painel->setFrameShadow(QFrame::Sunken);
    topo->addWidget(painel);
    raiz->addLayout(topo);
    // This label holds the competência text itself, so setText on it is enough to show another
    // month.
    return painel;
}

QList<platform::ui::DatasetModel::Column> ColunasVerbas(const QString &referencia, const QString &base)
{
    platform::ui::DatasetModel::Column codigo(cf::Codigo_da_verba_SemAcento, QStringLiteral("Cód. Verba"));
    // The lock is set per column because GradeVerbas opens the grid as a whole for editing.
    codigo.readOnly = true;
    platform::ui::DatasetModel::Column descricao(cf::Descricao_da_verba, QStringLiteral("Descrição/Verba"));
    descricao.readOnly = true;
    return {codigo, descricao, {cf::Referencia, referencia}, {cf::Base_de_Calculo, base},
            {cf::Valor, QStringLiteral("Valor da Verba")}};
}

platform::ui::DbGrid *GradeVerbas(platform::db::Table *linhas, const QString &nome, QWidget *dono,
                                  const QList<platform::ui::DatasetModel::Column> &colunas, QObject *donoFonte)
{
    // A grade nasce antes da sua fonte: entre os filhos do mesmo dono, sai antes dela.
    auto *g = new platform::ui::DbGrid(dono);
    g->setObjectName(nome);
    auto *fonte = new platform::ui::DataSource(linhas, donoFonte ? donoFonte : g);
    g->setDataSource(fonte, colunas);
    g->setReadOnly(false);
    return g;
}

QGroupBox *GrupoDeBotoes(QWidget *janela, const QString &titulo, const QList<BotaoDeFolha> &botoes)
{
    auto *grupo = new QGroupBox(titulo, janela);
    auto *v = new QVBoxLayout(grupo);
    for (const BotaoDeFolha &b : botoes) {
        QPushButton *botao = BotaoFolha(b.texto, b.nome, grupo, b.dica);
        v->addWidget(botao);
        // An empty std::function throws when called, so a button without an action is shown but
        // left unconnected. With `janela` as context, the connection ends when the window is
        // destroyed.
        if (b.acao)
            QObject::connect(botao, &QPushButton::clicked, janela, b.acao);
    }
    return grupo;
}

QGroupBox *GrupoVerbaAtual(QWidget *janela, std::function<void()> recalcular, std::function<void()> excluir)
{
    return GrupoDeBotoes(janela, QStringLiteral(" Verba Atual "),
                         {{QStringLiteral("&Recalcular"), QStringLiteral("BitBtn1"),
                           QStringLiteral("Recalcula a verba atual no quadro ao lado"), std::move(recalcular)},
                          {QStringLiteral("E&xcluir"), QStringLiteral("BitBtn9"),
                           QStringLiteral("Exclui a verba atual do quadro ao lado"), std::move(excluir)}});
}

platform::Status GravarLinhaDaGrade(platform::ui::DbGrid *grade, QWidget *janela)
{
    // Walks from the grid to its model, its source and its dataset; a null at any step means there
    // is no row to post.
    platform::ui::DataSource *fonte = grade && grade->datasetModel() ? grade->datasetModel()->dataSource() : nullptr;
    platform::db::Dataset *linhas = fonte ? fonte->dataset() : nullptr;
    if (!linhas || !linhas->isActive() || !linhas->isEditing())
        return {};
    // A mesma porta da seta para a linha seguinte: a célula aberta escreve o seu texto,
    // a linha nova em branco é descartada e vale a regra de saída da linha da grade.
    if (platform::Status s = fonte->beforeAction(platform::ui::RecordAction::Next, janela); !s)
        return s;
    // The exit rule above may already have posted the row or discarded it, so the editing state is
    // tested again. Posting without this test would act on a row that is no longer being edited.
    return linhas->isEditing() ? linhas->post() : platform::Status();
}

QPushButton *BotaoFechar(QDialog *janela, std::function<void()> acao)
{
    QPushButton *fechar = BotaoFolha(QStringLiteral("Fec&har"), QStringLiteral("BitBtn6"), janela,
                                     QStringLiteral("Fecha esta janela"));
    // A given `acao` replaces reject() instead of preceding it, so the window then closes only if
    // the action closes it.
    if (acao)
        QObject::connect(fechar, &QPushButton::clicked, janela, std::move(acao));
    else
        QObject::connect(fechar, &QPushButton::clicked, janela, &QDialog::reject);
    return fechar;
}

QVBoxLayout *ColunaBotoesMensal(QDialog *janela, const AcoesColunaMensal &acoes)
{
    // The layout is returned without a parent and the caller must place it in the window; the
    // buttons and groups already belong to `janela`.
    auto *botoes = new QVBoxLayout;
    botoes->addWidget(GrupoVerbaAtual(janela, acoes.recalcular, acoes.excluir));
    // The shortcut letters of the whole column are distinct: R, X, E, L, A, F, M and H. A new
    // button needs a free letter, as Qt doesn't click a button whose shortcut is ambiguous.
    botoes->addWidget(GrupoDeBotoes(
        janela, QStringLiteral(" Lançamentos "),
        {{QStringLiteral("&Excluir"), QStringLiteral("BitBtn7"),
          QStringLiteral("Exclui os lançamentos para pagamento do empregado atual"), acoes.excluirFuncionario},
         {QStringLiteral("&Lançar verbas"), QStringLiteral("BitBtn8"),
          QStringLiteral("Faz os lançamentos para pagamento deste empregado"), acoes.lancar},
         {QStringLiteral("Recalcular verb&as"), QStringLiteral("BitBtn11"),
          QStringLiteral("Recalcula todas as verbas automaticamente"), acoes.recalcularTodas},
         {QStringLiteral("Excluir todos &Func."), QStringLiteral("BitBtn10"),
          QStringLiteral("Exclui os lançamentos para pagamento de todos empregados"), acoes.excluirTodos}}));
    QPushButton *mudar = BotaoFolha(QStringLiteral("&Mudar Competência"), QStringLiteral("BitBtn5"), janela,
                                    QStringLiteral("Muda para outro mês/ano"));
    // This button is built outside GrupoDeBotoes, so it needs its own test for an empty action.
    if (acoes.mudarCompetencia)
        QObject::connect(mudar, &QPushButton::clicked, janela, acoes.mudarCompetencia);
    botoes->addWidget(mudar);
    botoes->addStretch();
    botoes->addWidget(BotaoFechar(janela, acoes.fechar));
    return botoes;
}

void AbrirMenuPeloBotaoDireito(QWidget *alvo, QMenu *menu)
{
    // Under this policy Qt emits customContextMenuRequested, the signal connected below, instead
    // of calling the widget's own contextMenuEvent.
    alvo->setContextMenuPolicy(Qt::CustomContextMenu);
    // Numa área rolável, o ponto vem na área visível.
    auto *area = qobject_cast<QAbstractScrollArea *>(alvo);
    // If a header puts the viewport 20 pixels below the top of the grid, mapping from the grid
    // itself would open the menu 20 pixels too high.
    QWidget *origem = area ? area->viewport() : alvo;
    QObject::connect(alvo, &QWidget::customContextMenuRequested, menu,
                     [origem, menu](const QPoint &p) { menu->popup(origem->mapToGlobal(p)); });
}

QMenu *MenuDaGrade(QWidget *janela, platform::ui::DbGrid *grade, const ItensMenuVerbas &itens)
{
    auto *menu = new QMenu(janela);
    // Unlike in GrupoDeBotoes, this action is connected without an empty test, as are `excluir`,
    // `excluirZeradas`, `incluir` and `copiarRastreamento`. The caller must fill all five, since
    // calling an empty std::function throws.
    menu->addAction(QStringLiteral("&Recalcular a verba atual"), janela, itens.recalcular);
    menu->addAction(QStringLiteral("&Excluir a verba atual"), janela, itens.excluir);
    menu->addAction(QStringLiteral("E&xcluir verbas zeradas"), janela, itens.excluirZeradas);
    if (itens.excluirZeradasTodos) {
        // The outer test asks whether the optional has a value, this one whether the function
        // inside it can be called.
        if (*itens.excluirZeradasTodos)
            menu->addAction(QStringLiteral("Ex&cluir verbas zeradas (todos funcionários)"), janela,
                            *itens.excluirZeradasTodos);
        else
            menu->addAction(QStringLiteral("Ex&cluir verbas zeradas (todos funcionários)"));
    }
    QAction *incluir = menu->addAction(QStringLiteral("&Incluir verba nova"), janela, itens.incluir);
    incluir->setObjectName(QStringLiteral("Incluirverbanova1"));
    if (itens.calculadora)
        common::AdicionarCalculadora(janela, menu, itens.ui);
    // Runs once, while the menu is being built. Actions are appended, so what it adds lands before
    // the copy item.
    if (itens.depoisDaCalculadora)
        itens.depoisDaCalculadora(*menu);
    menu->addAction(QStringLiteral("Copiar o rastreamento para área de transferência"), janela,
                    itens.copiarRastreamento);
    grade->setToolTip(QStringLiteral("Clique com o botão direito do mouse sobre esta planilha para ver mais opções"));
    AbrirMenuPeloBotaoDireito(grade, menu);
    return menu;
}

Navigator *NavegadorFuncionarios(platform::db::Table *func, QWidget *dono, QObject *donoFonte)
{
    auto *nav = new Navigator(dono);
    // Unlike in GradeVerbas, a null `donoFonte` isn't replaced by the widget, so the caller has to
    // give the source an owner.
    nav->setDataSource(new platform::ui::DataSource(func, donoFonte));
    // Only movement is offered here; inserting, deleting and posting stay out of this navigator.
    nav->setVisibleActions({Navigator::Action::First, Navigator::Action::Prior, Navigator::Action::Next,
                            Navigator::Action::Last});
    nav->setToolTip(QStringLiteral("Muda o funcionário atual"));
    return nav;
}

int OuvirFuncionario(platform::db::Table *func, std::function<void()> atualizar)
{
    // The table keeps `atualizar` inside the listener, so whatever it captures must live as long
    // as the listener stays registered.
    return func->addListener([atualizar = std::move(atualizar)](platform::db::DatasetChange mudanca, int) {
        if (mudanca == platform::db::DatasetChange::Scroll || mudanca == platform::db::DatasetChange::Data)
            atualizar();
    });
}

void InformarVerba(movimento::FolhaMovimento &moldura, common::Interacao &ui)
{
    const QString texto = moldura.TextoInformacoesVerba();
    if (!texto.isEmpty())
        ui.informar(texto);
}

void CopiarRastreamento(movimento::FolhaMovimento &moldura, common::Interacao &ui)
{
    // The text is copied before the notice, so the clipboard is already filled when the message
    // appears. There is no test for empty text, unlike in InformarVerba.
    ui.copiarParaAreaTransferencia(moldura.TextoRastreamento());
    ui.informar(calculo::MotorCalculo::MensagemRastreamento());
}

void RecalcularComGradeParada(QWidget *janela, platform::db::Table *linhas, const std::function<platform::Status()> &acao)
{
    if (linhas)
        linhas->disableControls();
    // Declared before the command runs, the guard undoes disableControls on every way out,
    // exceptions included. It holds the bare pointer, so `linhas` must still exist when `acao`
    // ends.
    const auto descongelar = qScopeGuard([linhas] {
        if (linhas)
            linhas->enableControls();
    });
    // Runs even when `linhas` is null. The Status of `acao` goes to runCommand and isn't handed
    // back to the caller.
    platform::ui::runCommand(janela, acao);
}

} // namespace folha::janelas
