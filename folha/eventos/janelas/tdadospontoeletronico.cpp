// As janelas dos eventos fixos e da importação do ponto eletrônico.
#include "folha/eventos/janelas/tdadospontoeletronico.h"

#include "platform/errors/abort.h"
#include "platform/ui/datasource.h"
#include "platform/ui/exitchecks.h"
#include "platform/ui/navigator.h"
#include "platform/ui/servicehooks.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace folha::janelas {

namespace {

// Shows two dialogs: a small one that edits a single event in memory, and the main one that lists
// the current employee's events and starts deletions, imports and copies. The small dialog never
// touches the table; editar() takes the result from evento() and stores it. Data, questions and
// messages come through the callbacks in m_contexto. atualizar() reloads m_eventos and the grid
// together, so a grid row number is also an index into m_eventos, and the handlers that write call
// it afterwards. Quantities appear with a comma and two decimals, 7.5 as "7,50".
QString quantidadeComVirgula(double q)
{
    return QString::number(q, 'f', 2).replace(u'.', u',');
}

} // namespace

// Asks for a window with a title but no system buttons, so it is left through its own buttons or
// the keyboard. `erro` is called without a test and must be set; `escolherVerba` may be empty. The
// event is copied, so the caller's stays as it was until evento() is read.
TFrmInclEventoFixo::TFrmInclEventoFixo(const QString &legenda, QHash<QString, QString> verbas,
                                       const eventos::EventoFixo &evento, std::function<void(const QString &)> erro,
                                       EscolhaVerba escolherVerba, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_verbas(std::move(verbas)),
      m_evento(evento), m_erro(std::move(erro)), m_escolherVerba(std::move(escolherVerba))
{
    setWindowTitle(legenda);
    auto *l = new QVBoxLayout(this);
    auto *gv = new QGroupBox(QStringLiteral(" Verba "), this);
    auto *lv = new QHBoxLayout(gv);
    DBEdtCodgVerba = new QLineEdit(evento.verba.trimmed(), gv);
    DBEdtCodgVerba->setObjectName(QStringLiteral("DBEdtCodgVerba"));
    // Four characters, the width of the verba code in the time clock file.
    DBEdtCodgVerba->setMaxLength(4);
    DBEdtDscrVerba = new QLineEdit(evento.observacoes, gv);
    DBEdtDscrVerba->setObjectName(QStringLiteral("DBEdtDscrVerba"));
    auto *pesquisa = new QToolButton(gv);
    pesquisa->setText(QStringLiteral("..."));
    pesquisa->setObjectName(QStringLiteral("SpeedBttnPesqVerba"));
    connect(pesquisa, &QToolButton::clicked, this, &TFrmInclEventoFixo::SpeedBttnPesqVerbaClick);
    lv->addWidget(DBEdtCodgVerba);
    lv->addWidget(pesquisa);
    lv->addWidget(DBEdtDscrVerba, 1);
    // O menu do botão direito: "Pesquisar Verba" (F2), só no código ou na descrição.
    auto *pesquisar = new QAction(QStringLiteral("Pesquisar Verba"), this);
    pesquisar->setShortcut(Qt::Key_F2);
    // The action belongs to the whole dialog, so F2 also arrives from the quantity field; the
    // focus test makes it do nothing there.
    connect(pesquisar, &QAction::triggered, this, [this] {
        if (DBEdtCodgVerba->hasFocus() || DBEdtDscrVerba->hasFocus())
            SpeedBttnPesqVerbaClick();
    });
    addAction(pesquisar);
    setContextMenuPolicy(Qt::ActionsContextMenu);
    l->addWidget(gv);
    auto *gq = new QGroupBox(QStringLiteral(" Valor / Qtde. de horas "), this);
    auto *lq = new QHBoxLayout(gq);
    // An event without a verba is a new one, and its quantity starts blank instead of "0,00".
    DBEdtQtdeHoras = new QLineEdit(evento.verba.isEmpty() ? QString() : quantidadeComVirgula(evento.quantidade), gq);
    DBEdtQtdeHoras->setObjectName(QStringLiteral("DBEdtQtdeHoras"));
    lq->addWidget(DBEdtQtdeHoras);
    l->addWidget(gq);
    auto *botoes = new QDialogButtonBox(this);
    auto *ok = botoes->addButton(QStringLiteral("&Ok"), QDialogButtonBox::AcceptRole);
    ok->setToolTip(QStringLiteral("Grava o evento atual e fecha esta tela"));
    auto *cancelar = botoes->addButton(QStringLiteral("&Cancelar"), QDialogButtonBox::RejectRole);
    cancelar->setToolTip(QStringLiteral("Cancela as alterações realizadas e fecha esta tela"));
    // Goes to this class's accept(), which validates first and may keep the dialog open.
    connect(botoes, &QDialogButtonBox::accepted, this, &TFrmInclEventoFixo::accept);
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
    l->addWidget(botoes);
    // O ponto digitado vira a vírgula decimal, no fim do texto.
    connect(DBEdtQtdeHoras, &QLineEdit::textEdited, this, [this](const QString &t) {
        if (!t.contains(u'.'))
            return;
        QString s = t;
        // Removes every point, not just the one typed: "12." becomes "12,", and a pasted "1.234"
        // becomes "1234,".
        s.remove(u'.');
        // setText() does not emit textEdited, so this handler does not call itself.
        DBEdtQtdeHoras->setText(s + u',');
        DBEdtQtdeHoras->setCursorPosition(static_cast<int>(DBEdtQtdeHoras->text().size()));
    });
    // Ao deixar o código (a não ser para "&Cancelar"): a verba tem de existir, e a
    // descrição passa a ser a dela; sem verba, a mensagem e o foco fica no código.
    auto *verificacoes = new platform::ui::ExitChecks(this);
    // Without this, someone who typed a wrong code would get the message on the way to cancelling.
    verificacoes->addSkipTarget(cancelar);
    verificacoes->attach(DBEdtCodgVerba, [this](platform::ui::FieldExit &) -> platform::Status {
        // Trimmed as in evento() and accept(), so all three agree on which codes exist.
        const auto it = m_verbas.constFind(DBEdtCodgVerba->text().trimmed());
        if (it == m_verbas.cend()) {
            m_erro(QStringLiteral("Verba não encontrada."));
            // The message has already been shown through m_erro; the status returned here is what
            // refuses the exit.
            return platform::ui::silentAbort();
        }
        DBEdtDscrVerba->setText(*it);
        return {};
    });
}

void TFrmInclEventoFixo::SpeedBttnPesqVerbaClick()
{
    // With no search callback, the button and F2 do nothing.
    if (!m_escolherVerba)
        return;
    const auto verba = m_escolherVerba(this);
    // No choice made: the code and the description keep what they had.
    if (!verba)
        return;
    // Fills both fields from the choice at once, so the description is right even before the focus
    // leaves the code.
    DBEdtCodgVerba->setText(verba->first.trimmed());
    DBEdtDscrVerba->setText(verba->second);
}

// Builds the event from the fields, or returns nullopt for an unknown verba or a bad quantity. It
// changes nothing, so accept() can use it as a test and editar() can call it again after the
// dialog closes.
std::optional<eventos::EventoFixo> TFrmInclEventoFixo::evento() const
{
    const auto it = m_verbas.constFind(DBEdtCodgVerba->text().trimmed());
    if (it == m_verbas.cend())
        return std::nullopt;
    QString q = DBEdtQtdeHoras->text().trimmed();
    q.replace(u',', u'.');
    bool ok = q.isEmpty();
    const double valor = q.isEmpty() ? 0.0 : q.toDouble(&ok);
    // "nan", "inf" e expoentes enormes a conversão aceita; a quantidade, não.
    if (!ok || !std::isfinite(valor) || std::abs(valor) >= eventos::MaiorQuantidadeEvento)
        return std::nullopt;
    // Starts from the event received, which keeps the company, employee and competence that this
    // dialog does not show.
    eventos::EventoFixo e = m_evento;
    e.verba = it.key();
    // A blank description falls back to the one registered for the verba; a typed one is kept.
    e.observacoes = DBEdtDscrVerba->text().isEmpty() ? *it : DBEdtDscrVerba->text();
    e.quantidade = valor;
    return e;
}

void TFrmInclEventoFixo::accept()
{
    // Repeats the check made on leaving the code, because Enter can trigger the default button
    // while the focus is still in that field.
    if (!m_verbas.contains(DBEdtCodgVerba->text().trimmed())) {
        DBEdtCodgVerba->setFocus();
        m_erro(QStringLiteral("Verba não encontrada."));
        return;
    }
    // The verba is known to exist at this point, so a missing event can only mean a bad quantity.
    if (!evento()) {
        DBEdtQtdeHoras->setFocus();
        m_erro(QStringLiteral("Valor / Qtde. de horas inválido."));
        return;
    }
    QDialog::accept();
}

TDadosPontoEletronico::TDadosPontoEletronico(ContextoEventos contexto, QWidget *parent)
    : QDialog(parent), m_contexto(std::move(contexto))
{
    // Declares each callback by name with a flag that tells whether it is set. This comes before
    // the first atualizar(), which calls funcionarioAtual without testing it.
    platform::ui::declareHooks(this, {{"funcionarioAtual", bool(m_contexto.funcionarioAtual)},
                                      {"escolherFuncionario", bool(m_contexto.escolherFuncionario)},
                                      {"funcionariosDaEmpresa", bool(m_contexto.funcionariosDaEmpresa)},
                                      {"verbas", bool(m_contexto.verbas)},
                                      {"escolherVerba", bool(m_contexto.escolherVerba)},
                                      {"perguntarCompetencia", bool(m_contexto.perguntarCompetencia)},
                                      {"escolherArquivo", bool(m_contexto.escolherArquivo)},
                                      {"mensagem", bool(m_contexto.mensagem)},
                                      {"erro", bool(m_contexto.erro)},
                                      {"confirmar", bool(m_contexto.confirmar)},
                                      {"mostrarRelatorio", bool(m_contexto.mostrarRelatorio)},
                                      {"agora", bool(m_contexto.agora)}});
    setWindowTitle(QStringLiteral("Eventos Fixos / Importação do Ponto Eletrônico"));
    auto *principal = new QVBoxLayout(this);
    auto *topo = new QHBoxLayout;
    topo->addWidget(new QLabel(m_contexto.empresa + QStringLiteral(" - ") + m_contexto.razaoSocial, this), 1);
    auto *comp = new QLabel(m_contexto.competencia, this);
    comp->setObjectName(QStringLiteral("PanelCompetencia"));
    comp->setFrameShape(QFrame::Panel);
    topo->addWidget(comp);
    principal->addLayout(topo);

    auto *gf = new QGroupBox(QStringLiteral(" Selecione o funcionário "), this);
    auto *lf = new QVBoxLayout(gf);
    auto *linhaFunc = new QHBoxLayout;
    m_codigo = new QLabel(gf);
    m_nome = new QLabel(gf);
    auto *escolher = new QToolButton(gf);
    escolher->setText(QStringLiteral("..."));
    escolher->setObjectName(QStringLiteral("SpeedButton2"));
    linhaFunc->addWidget(m_codigo);
    linhaFunc->addWidget(escolher);
    linhaFunc->addWidget(m_nome, 1);
    lf->addLayout(linhaFunc);
    // The navigator needs a dataset. Without one the employee is changed only through the "..."
    // button.
    if (m_contexto.funcionarios) {
        // O navegador anda pelos empregados; os eventos acompanham o empregado atual.
        auto *fonte = new platform::ui::DataSource(m_contexto.funcionarios, this);
        auto *navegador = new platform::ui::Navigator(gf);
        navegador->setObjectName(QStringLiteral("DBNavigator1"));
        navegador->setDataSource(fonte);
        using A = platform::ui::Navigator::Action;
        navegador->setVisibleActions({A::First, A::Prior, A::Next, A::Last});
        // The move has already happened when this runs, so atualizar() just asks
        // funcionarioAtual() who is current and reloads.
        connect(navegador, &platform::ui::Navigator::actionDone, this, [this](platform::ui::Navigator::Action) {
            atualizar();
        });
        // Built after the other widgets of the row, yet placed at index 0, to their left.
        linhaFunc->insertWidget(0, navegador);
    }
    // The six columns follow the order of `celulas` in atualizar(); a new column has to be added
    // in both places.
    m_grade = new QTableWidget(0, 6, gf);
    m_grade->setHorizontalHeaderLabels({QStringLiteral("Mês/Ano"), QStringLiteral("Cód. Empresa"),
                                        QStringLiteral("Cód. Funcionário"), QStringLiteral("Cód. Verba"),
                                        QStringLiteral("Valor / Qtde. Horas"),
                                        QStringLiteral("Descrição da Verba / Observações")});
    // The cells are for reading only: changes go through editar(), which validates them and writes
    // to the table.
    m_grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    // With one row at a time, currentRow() is enough to know which event a button acts on.
    m_grade->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grade->horizontalHeader()->setStretchLastSection(true);
    lf->addWidget(m_grade);
    principal->addWidget(gf);

    // Makes a button bound to a member function without arguments. The object name and the tip
    // come from the call, and the layout places it.
    const auto botao = [this](QLayout *l, const QString &texto, const char *nome, void (TDadosPontoEletronico::*acao)(),
                              const QString &dica = {}) {
        auto *b = new QPushButton(texto, this);
        b->setObjectName(QString::fromLatin1(nome));
        b->setToolTip(dica);
        connect(b, &QPushButton::clicked, this, acao);
        l->addWidget(b);
        return b;
    };
    auto *grupos = new QHBoxLayout;
    auto *ga = new QGroupBox(QStringLiteral(" Eventos do funcionário atual "), this);
    auto *la = new QHBoxLayout(ga);
    // Made by hand, as is the next one, because both call editar() with a different flag and the
    // helper above takes only functions without arguments.
    auto *incluir = new QPushButton(QStringLiteral("&Incluir"), ga);
    incluir->setObjectName(QStringLiteral("BttnIncluir"));
    connect(incluir, &QPushButton::clicked, this, [this]() { editar(false); });
    la->addWidget(incluir);
    auto *alterar = new QPushButton(QStringLiteral("Altera&r"), ga);
    alterar->setObjectName(QStringLiteral("BttnAlterar"));
    connect(alterar, &QPushButton::clicked, this, [this]() { editar(true); });
    la->addWidget(alterar);
    botao(la, QStringLiteral("E&xcluir Atual"), "BttnExcluirAtual", &TDadosPontoEletronico::BttnExcluirAtualClick);
    botao(la, QStringLiteral("Excluir &Todos"), "BttnExcluirTodos", &TDadosPontoEletronico::BttnExcluirTodosClick);
    grupos->addWidget(ga);
    auto *gt = new QGroupBox(QStringLiteral(" Eventos de todos funcionários "), this);
    auto *lt = new QHBoxLayout(gt);
    botao(lt, QStringLiteral("Excluir Todos"), "BttnExcluirTodosFuncionarios",
          &TDadosPontoEletronico::BttnExcluirTodosFuncionariosClick);
    botao(lt, QStringLiteral("&Gerar Nova Competência"), "BttnGerarNovaCompetencia",
          &TDadosPontoEletronico::BttnGerarNovaCompetenciaClick);
    grupos->addWidget(gt);
    principal->addLayout(grupos);
    auto *rodape = new QHBoxLayout;
    botao(rodape, QStringLiteral("Importar"), "ButtonImportar", &TDadosPontoEletronico::ButtonImportarClick,
          QStringLiteral("Importar dados do Cartão de Ponto Eletrônico"));
    botao(rodape, QStringLiteral("Leiaute"), "ButtonLeiaute", &TDadosPontoEletronico::ButtonLeiauteClick,
          QStringLiteral("Imprime o leiaute de importação de dados do cartão de ponto eletrônico"));
    rodape->addStretch();
    auto *fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
    rodape->addWidget(fechar);
    principal->addLayout(rodape);
    // Reloads only when the callback reports a choice; giving up leaves the grid alone.
    connect(escolher, &QToolButton::clicked, this, [this]() {
        if (m_contexto.escolherFuncionario && m_contexto.escolherFuncionario(this))
            atualizar();
    });
    // Comes after the labels and the grid have been created, since it fills them.
    atualizar();
    resize(760, 480);
}

// Brings the labels, m_eventos and the grid into line with the current employee. Call it after
// anything that changes the employee or the stored events.
void TDadosPontoEletronico::atualizar()
{
    const auto [codigo, nome] = m_contexto.funcionarioAtual();
    m_codigo->setText(codigo);
    m_nome->setText(nome);
    // Emptied before reading, so a failed read shows an empty grid and not the previous employee's
    // events.
    m_eventos.clear();
    // An empty code must not reach eventos(), which would take it as all employees and fill the
    // grid with the whole company.
    if (!codigo.isEmpty()) {
        auto lista = m_contexto.eventos->eventos(m_contexto.empresa, codigo, m_contexto.competencia);
        if (!lista)
            m_contexto.erro(lista.error().text());
        else
            m_eventos = std::move(*lista);
    }
    m_grade->setRowCount(static_cast<int>(m_eventos.size()));
    for (int i = 0; i < static_cast<int>(m_eventos.size()); ++i) {
        const eventos::EventoFixo &e = m_eventos[static_cast<std::size_t>(i)];
        const QString celulas[] = {e.competencia, e.empresa, e.funcionario, e.verba, quantidadeComVirgula(e.quantidade),
                                   e.observacoes};
        // setItem() hands the new item to the grid, which deletes the one it replaces.
        for (int c = 0; c < 6; ++c)
            m_grade->setItem(i, c, new QTableWidgetItem(celulas[c]));
    }
    // Makes the first row current again after each reload, so Altera&r and E&xcluir Atual have an
    // event to act on.
    if (!m_eventos.empty())
        m_grade->selectRow(0);
}

void TDadosPontoEletronico::editar(bool alterar)
{
    const int linha = m_grade->currentRow();
    // Altera&r without a valid row becomes an inclusion: the dialog opens blank, with the matching
    // title, and nothing is deleted.
    const bool existe = alterar && linha >= 0 && linha < static_cast<int>(m_eventos.size());
    eventos::EventoFixo e;
    if (existe) {
        e = m_eventos[static_cast<std::size_t>(linha)];
    } else {
        e.empresa = m_contexto.empresa;
        e.funcionario = m_contexto.funcionarioAtual().first;
        e.competencia = m_contexto.competencia;
    }
    // With no current employee there is nobody to own the event, so the dialog does not open.
    if (e.funcionario.isEmpty())
        return;
    // `e` is left untouched by the dialog, so it still holds the old key for the comparison and
    // the deletion below.
    TFrmInclEventoFixo dialogo(existe ? QStringLiteral("Alteração de Evento Fixo") : QStringLiteral("Inclusão de Evento Fixo"),
                               m_contexto.verbas(), e, m_contexto.erro, m_contexto.escolherVerba, this);
    if (dialogo.exec() != QDialog::Accepted)
        return;
    const auto novo = dialogo.evento();
    if (!novo)
        return;
    // Trocar a verba de um evento existente é excluir o antigo e gravar o novo.
    if (existe && novo->verba != e.verba)
        if (auto r = m_contexto.eventos->excluir(e); !r)
            m_contexto.erro(r.error().text());
    // gravar() searches by the verba now chosen. When 0100 becomes 0200 it looks for 0200 and
    // would leave 0100 in the table, hence the deletion before it.
    if (platform::Status s = m_contexto.eventos->gravar(*novo); !s)
        m_contexto.erro(s.error().text());
    atualizar();
}

void TDadosPontoEletronico::BttnExcluirAtualClick()
{
    const int linha = m_grade->currentRow();
    // currentRow() is -1 when no row is current; the test also protects the index into m_eventos.
    if (linha < 0 || linha >= static_cast<int>(m_eventos.size())) {
        m_contexto.erro(QStringLiteral("Não existe registro a excluir."));
        return;
    }
    // Only a failure is reported. If the event was already gone, the result is false and the
    // reload simply stops showing it.
    if (auto r = m_contexto.eventos->excluir(m_eventos[static_cast<std::size_t>(linha)]); !r)
        m_contexto.erro(r.error().text());
    atualizar();
}

void TDadosPontoEletronico::BttnExcluirTodosClick()
{
    // m_eventos is also empty when atualizar() found no employee. That keeps an empty code, which
    // excluirTodos() takes as the whole company, from being sent from this button.
    if (m_eventos.empty()) {
        m_contexto.erro(QStringLiteral("Não existe registro a excluir."));
        return;
    }
    if (auto r = m_contexto.eventos->excluirTodos(m_contexto.empresa, m_contexto.funcionarioAtual().first,
                                                  m_contexto.competencia);
        !r)
        m_contexto.erro(r.error().text());
    atualizar();
}

void TDadosPontoEletronico::BttnExcluirTodosFuncionariosClick()
{
    // Apagar os eventos de todos os empregados não se desfaz: pergunta antes.
    if (!m_contexto.confirmar(QStringLiteral("Excluir os eventos fixos de todos os funcionários da empresa na "
                                             "competência ")
                              + m_contexto.competencia + QStringLiteral("?")))
        return;
    // The empty employee asks for the events of the whole company, limited to the competence of
    // this window.
    if (auto r = m_contexto.eventos->excluirTodos(m_contexto.empresa, QString(), m_contexto.competencia); !r)
        m_contexto.erro(r.error().text());
    atualizar();
}

void TDadosPontoEletronico::BttnGerarNovaCompetenciaClick()
{
    const auto destino =
        m_contexto.perguntarCompetencia(this, QStringLiteral("Gerar nova competência"), m_contexto.competencia);
    // No answer to the question ends the operation with nothing read or written.
    if (!destino)
        return;
    // Copies from the competence of this window, which does not change afterwards: the reload
    // shows the origin, so events copied to another competence do not appear in the grid.
    auto r = m_contexto.eventos->gerarNovaCompetencia(m_contexto.empresa, m_contexto.funcionariosDaEmpresa(),
                                                      m_contexto.competencia, *destino);
    if (!r)
        m_contexto.erro(r.error().text());
    atualizar();
}

// Asks for the competence and the file, gathers what the analysis needs, and writes only if it
// found no error. Giving up at either question, or failing at a step, returns before anything
// later runs.
void TDadosPontoEletronico::ButtonImportarClick()
{
    // The competence answered here rules the whole import and may differ from the one shown in the
    // window.
    const auto competencia = m_contexto.perguntarCompetencia(this, QStringLiteral("Competência"), QString());
    if (!competencia)
        return;
    const QString arquivo = m_contexto.escolherArquivo(this);
    if (arquivo.isEmpty())
        return;
    auto conteudo = eventos::LerArquivoPonto(arquivo);
    if (!conteudo) {
        m_contexto.erro(conteudo.error().message);
        return;
    }
    QSet<QString> existentes;
    QSet<QString> funcionarios;
    // Trimmed because the analysis searches for the trimmed code of each line.
    for (const QString &f : m_contexto.funcionariosDaEmpresa())
        funcionarios.insert(f.trimmed());
    // Reads the whole company, since the file may bring lines of several employees, and uses the
    // competence of the import, so a repeated event is found where it would be written.
    auto atuais = m_contexto.eventos->eventos(m_contexto.empresa, QString(), *competencia);
    if (!atuais) {
        m_contexto.erro(atuais.error().text());
        return;
    }
    // Uses the same key function as the analysis, so blanks around the codes make no difference:
    // both sides get "0023|0100".
    for (const eventos::EventoFixo &e : *atuais)
        existentes.insert(eventos::ChaveEvento(e.funcionario, e.verba));
    const eventos::AnalisePonto analise = eventos::AnalisarArquivoPonto(*conteudo, m_contexto.empresa, *competencia,
                                                                        funcionarios, m_contexto.verbas(), existentes);
    // Nothing has been written at this point, so the message is all there is to do.
    if (!analise.erro.isEmpty()) {
        m_contexto.erro(analise.erro);
        return;
    }
    auto gravados = m_contexto.eventos->importar(analise, *competencia);
    if (!gravados) {
        m_contexto.erro(gravados.error().text());
        return;
    }
    // The first arg() fills %1 with the count and the second fills %2 with the competence.
    QString resumo = QStringLiteral("%1 evento(s) importado(s) na competência %2.").arg(*gravados).arg(*competencia);
    // Skipped lines do not make the import fail, so they are listed under the total. Lines of a
    // wrong length are not among them, as the analysis drops them without a note.
    if (!analise.ignoradas.isEmpty())
        resumo += QStringLiteral("\n\nLinhas não importadas:\n") + analise.ignoradas.join(u'\n');
    m_contexto.mensagem(resumo);
    // Reloads the window's own competence; the imported events show up only if it is the one
    // chosen above and they belong to the current employee.
    atualizar();
}

void TDadosPontoEletronico::ButtonLeiauteClick()
{
    // The time comes from the callback and is passed on to the report, so the sheet does not read
    // the clock itself here.
    m_contexto.mostrarRelatorio(eventos::LeiautePonto(m_contexto.agora()), this);
}

} // namespace folha::janelas
