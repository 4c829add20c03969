/*
 * Builds and drives the window where one fiscal note is typed into the outgoing or incoming book,
 * with a single class serving both and two thin subclasses choosing the book. The constructor
 * creates the data source, then the controls, then the menu, then the exit rules, and each step
 * relies on the one before. Typed text goes from a control to the dataset row through
 * `updateRecord`, then `m_lancamento` applies the tax rules, and the window turns the answer into
 * messages, a refusal or a focus move. Entries in `m_servicos` replace the built-in dialogs or,
 * when absent, hide the buttons that need them. Saving runs through `conferirImpostos` and
 * `Gravar`, both from the button and when the window closes.
 */
#include "fiscal/escrita/janelas/lancalivro.h"

#include "fiscal/escrita/janelas/dialogoslivro.h"
#include "fiscal/escrita/janelas/outrasinformacoes.h"
#include "fiscal/cadastros/janelas/escolhas.h"
#include "fiscal/cadastros/janelas/modelform.h"
#include "fiscal/cadastros/copiaplanilha.h"
#include "platform/ui/calculatordialog.h"
#include "platform/ui/command.h"
#include "fiscal/escrita/operacoeslivro.h"
#include "fiscal/escrita/outrasinformacoes.h"
#include "platform/ui/inputbox.h"
#include "common/regras/facilitadigitacao.h"
#include "fiscal/tabelas/campos.h"
#include "platform/db/dataset.h"
#include "platform/errors/logfailure.h"
#include "platform/errors/abort.h"
#include "platform/text/brformat.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/exitchecks.h"
#include "platform/ui/fieldcontrols.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/navigator.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>
#include <QTimer>
#include <QVBoxLayout>

namespace fiscal::janelas {

namespace cp = fiscal::campos;
using platform::Status;
using platform::db::DatasetState;
namespace ui = platform::ui;
namespace esc = fiscal::escrita;

namespace {

// Os campos de valor, em que o "." do teclado numérico vira a vírgula decimal.
bool campoDeValorLanca(const QString &campo)
{
    // The rates are listed beside the amounts, so a dot typed in a rate also becomes a comma. A
    // new value field must be added here by its field name, otherwise `eventFilter` leaves its dot
    // alone.
    static const QStringList valores{cp::Valor_Contabil, cp::Base_de_Calculo_do_ICMS, cp::BC_Dif_de_Aliquotas,
                                     cp::Aliquota_do_ICMS, cp::ICMS, cp::Isento_de_ICMS, cp::Outras_ICMS,
                                     cp::Base_de_Calculo_do_IPI, cp::Aliquota_do_IPI, cp::IPI, cp::Isento_de_IPI,
                                     cp::Outras_IPI, cp::BCIcmsST, cp::IMPFONTE, cp::IPI_nao_aproveitavel};
    return valores.contains(campo);
}

} // namespace

// The order of the body matters. `campo` binds to `m_fonte`, `montar` registers skip targets on
// `m_checks`, `montarMenu` needs the layout that `montar` installs, and `ligarConferencias` looks
// up controls that must exist by then.
TLancaLivro::TLancaLivro(QWidget *parent, esc::ConjuntosLancamento conjuntos, ServicosLancamento servicos)
    : QDialog(parent), m_lancamento(std::move(conjuntos)), m_servicos(std::move(servicos))
{
    // Closing hides the dialog without deleting it, so its lifetime stays with its parent or with
    // whoever created it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowTitle(QStringLiteral("Vorn"));
    m_fonte = new ui::DataSource(m_lancamento.conjuntos().notas, this);
    // The set with the other lines of the same note is optional. Without it no second source is
    // made here, and the grid in `montar` is left with no source or columns.
    if (m_lancamento.conjuntos().mesmaNota)
        m_fonteMesmaNota = new ui::DataSource(m_lancamento.conjuntos().mesmaNota, this);
    m_checks = new ui::ExitChecks(this);
    montar();
    montarMenu();
    ligarConferencias();
    // A memória da última nota começa vazia a cada janela.
    esc::MemoriaDoLivro(m_lancamento.livro()) = {};
}

TLancaLivro::~TLancaLivro() = default;

// Creates an edit bound to the field `nome` and enters it in three places: by name for `controle`,
// in `m_ordem` for the Tab order, and by object so `eventFilter` can find the field from the
// widget. The order of calls is therefore the Tab order, and a second call with the same name
// would replace the first control in the lookup.
ui::DbLineEdit *TLancaLivro::campo(const QString &nome, bool moeda)
{
    ui::DbLineEdit *e = moeda ? new ui::DbCurrencyEdit(this) : new ui::DbLineEdit(this);
    e->setObjectName(nome);
    e->bind(m_fonte, nome);
    e->installEventFilter(this);
    m_controles.insert(nome, e);
    m_ordem.push_back(e);
    m_campoDoControle.insert(e, nome);
    return e;
}

// Lays out the window from top to bottom, and the sequence of the `campo` calls and `m_ordem`
// pushes is what the Tab key later follows. Moving a block changes the keyboard path as well as
// the look. Lambdas connected here may name members created further down, because they run on a
// click and not during the build.
void TLancaLivro::montar()
{
    auto *raiz = new QVBoxLayout(this);
    auto *titulo = new QLabel(saidas() ? QStringLiteral("Saídas") : QStringLiteral("Entradas"), this);
    titulo->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 14pt"));
    raiz->addWidget(titulo);

    // Documento fiscal.
    auto *documento = new QGroupBox(QStringLiteral(" Documento Fiscal "), this);
    auto *fd = new QFormLayout(documento);
    auto *diaMes = campo(cp::Dia_Mes);
    diaMes->setTypingAid(comum::BarraDoDiaMesNoCampo);
    if (!saidas())
        diaMes->setToolTip(QStringLiteral("Entrada de mercadorias ou aquisição de serviços"));
    fd->addRow(QStringLiteral("Dia/Mês"), diaMes);
    if (!saidas()) {
        auto *emissao = campo(cp::Emissao);
        emissao->setTypingAid(comum::BarraDoDiaMesNoCampo);
        fd->addRow(QStringLiteral("Emissão"), emissao);
    }
    // Os botões de pesquisa ao lado da espécie e do CFOP fazem o que o F2 faz no campo;
    // ficam fora da ordem do Tab.
    const auto comPesquisa = [this](QWidget *edit, const QString &nome, const QString &dica) {
        // `BotaoDePesquisa` hands the row back through this pointer. It holds the edit and its
        // button side by side, and the form takes that layout as the row's field.
        QLayout *linha = nullptr;
        m_botoesPesquisa.insert(nome, BotaoDePesquisa(this, edit, nome, dica, [this, nome] { pesquisarCampo(nome); },
                                                      &linha));
        return linha;
    };
    // Cada linha do quadro, criada na sua vez: a ordem das linhas é a ordem do Tab.
    // Nas saídas a nota vai da faixa ao CFOP e ao participante; nas entradas o
    // fornecedor vem logo depois do número (o seu estado chega antes do CFOP, que é
    // conferido contra ele), e a faixa de notas não é digitada.
    const auto especie = [&] {
        fd->addRow(QStringLiteral("Espécie"),
                   comPesquisa(campo(cp::Especie), cp::Especie,
                               saidas() ? QStringLiteral("Pesquisa de Modelo de NF") : QStringLiteral("Pesquisar Espécie")));
    };
    const auto modelo = [&] { fd->addRow(QStringLiteral("Mod."), campo(cp::Serie)); };
    const auto subserie = [&] { fd->addRow(QStringLiteral("SubS."), campo(cp::SubSerie)); };
    const auto nota = [&] { fd->addRow(QStringLiteral("NF. nº"), campo(cp::Nota)); };
    const auto faixa = [&] { fd->addRow(QStringLiteral("a NF. nº"), campo(cp::NotaA)); };
    const auto uf = [&] { fd->addRow(QStringLiteral("UF"), campo(cp::UF)); };
    const auto cfop = [&] {
        fd->addRow(saidas() ? QStringLiteral("CFOP") : QStringLiteral("Cfop"),
                   comPesquisa(campo(cp::CFOP), cp::CFOP, QStringLiteral("Pesquisa de CFOP")));
    };
    const auto subitem = [&] {
        auto *e = campo(cp::Descricao_CFOP);
        // Starts disabled because whether a subitem applies depends on the CFOP. `sairCfop`
        // enables or disables it again each time the CFOP is accepted.
        e->setEnabled(false);
        if (saidas())
            e->setToolTip(QStringLiteral("1 - Outras saídas ou prestações de serviço não especificadas              9 - "
                                         "Outras saídas ou prestações de serviço não especificadas"));
        fd->addRow(QStringLiteral("Subitem"), e);
    };
    const auto cca = [&] { fd->addRow(QStringLiteral("CCA (F2)"), campo(cp::CODCONTA)); };
    const auto observacoes = [&] {
        auto *e = campo(cp::Observacoes);
        e->setToolTip(QStringLiteral("Em caso de nota fiscal cancelada escreva o seguinte: Cancelada"));
        fd->addRow(QStringLiteral("Observações"), e);
    };
    const auto sequencia = [&] {
        auto *seq = campo(cp::No_de_Ordem_do_Lancamento);
        seq->setReadOnly(true);
        seq->setFocusPolicy(Qt::ClickFocus);
        fd->addRow(saidas() ? QStringLiteral("Nº Seq. *") : QStringLiteral("Nº Seq.*"), seq);
    };
    const auto participante = [&] { fd->addRow(QStringLiteral("Cnpj/Cpf/MF"), campo(cp::CGCCPF)); };
    // These fields show values that come with the participant. With no focus policy they stay out
    // of the Tab path, although `campo` still adds them to `m_ordem`.
    const auto somenteLeitura = [&](const QString &nome, const QString &rotulo) {
        auto *e = campo(nome);
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        e->setStyleSheet(QStringLiteral("background: lightgray"));
        fd->addRow(rotulo, e);
    };
    const auto inscricao = [&] { somenteLeitura(cp::Inscricao_Estadual, QStringLiteral("Inscrição Estadual")); };
    const auto razao = [&] { somenteLeitura(cp::Razao_Social, QStringLiteral("Razão Social")); };
    // "NF canc.": fora da ordem do Tab; pelo teclado, a sua letra (Alt+N) a marca com
    // o efeito do clique.
    const auto cancelada = [&] {
        // Built by hand instead of through `campo`, so it is reachable by `controle` but is absent
        // from `m_ordem` and from the event filter's lookup.
        m_cancelada = new ui::DbCheckBox(QStringLiteral("&NF canc."), this);
        m_cancelada->setObjectName(cp::NFCanc);
        m_cancelada->setTextValues(QStringLiteral("S"), QStringLiteral("N"));
        m_cancelada->bind(m_fonte, cp::NFCanc);
        m_cancelada->setFocusPolicy(Qt::ClickFocus);
        m_controles.insert(cp::NFCanc, m_cancelada);
        fd->addRow(QString(), m_cancelada);
    };
    // The lambdas above create nothing until the loop below calls them, so this list decides both
    // which rows exist and their order. The incoming book gets no `subserie` or `faixa` row, so
    // code that touches those controls must first test that they exist, as `ligarConferencias`
    // does for `NotaA`.
    const std::vector<std::function<void()>> linhas =
        saidas() ? std::vector<std::function<void()>>{especie, modelo, subserie, nota, faixa, uf, cfop, subitem, cca,
                                                      observacoes, sequencia, participante, inscricao, razao, cancelada}
                 : std::vector<std::function<void()>>{especie, modelo, nota, participante, inscricao, cancelada, razao,
                                                      uf, cfop, subitem, sequencia, cca, observacoes};
    for (const auto &linha : linhas)
        linha();
    // The button exists when the service was supplied. After the items window returns, focus goes
    // to the cash book check box, and the totals are compared if the note already has a book
    // value, since a null value has nothing to compare.
    if (m_servicos.rcpe) {
        m_botaoRcpe = new QPushButton(QStringLiteral("&RCPE"), this);
        m_botaoRcpe->setAutoDefault(false);
        m_botaoRcpe->setFocusPolicy(Qt::ClickFocus);
        connect(m_botaoRcpe, &QPushButton::clicked, this, [this] {
            m_servicos.rcpe(this);
            m_jub->setFocus(Qt::OtherFocusReason);
            if (!m_fonte->dataset()->field(cp::Valor_Contabil).isNull())
                ConferirRcpe();
        });
        fd->addRow(QString(), m_botaoRcpe);
    }
    m_rcpe = new QLabel(this);
    m_rcpe->setObjectName(QStringLiteral("LbelConfereTotaisRCPE"));
    m_rcpe->setStyleSheet(QStringLiteral("color: red"));
    fd->addRow(QString(), m_rcpe);

    // Valores.
    auto *valores = new QGroupBox(QStringLiteral(" Valor Contábil "), this);
    auto *fv = new QFormLayout(valores);
    // O perfil da integração com o livro caixa: "01" nas entradas, "02" nas saídas.
    m_jub = new ui::DbCheckBox(saidas() ? QStringLiteral("Lança como venda a vista no Livro Caixa/Diário")
                                        : QStringLiteral("Lança como compra a vista no Livro Caixa/Diário"),
                               this);
    // The first text is stored when the box is checked and the second when it is unchecked. An
    // outgoing note sold at sight stores "02", and an unchecked box stores "Fal" in both books.
    m_jub->setTextValues(saidas() ? QStringLiteral("02") : QStringLiteral("01"), QStringLiteral("Fal"));
    m_jub->bind(m_fonte, cp::Jub);
    // This box does not come from `campo`, so it has to be put in the Tab order here, before the
    // accounts button and the book value.
    m_ordem.push_back(m_jub);
    fv->addRow(QString(), m_jub);
    if (m_servicos.contas) {
        m_contas = new QPushButton(saidas() ? QStringLiteral("Ctas. Receber") : QStringLiteral("Ctas. Pagar"), this);
        m_contas->setAutoDefault(false);
        connect(m_contas, &QPushButton::clicked, this, &TLancaLivro::ContasClick);
        m_ordem.push_back(m_contas);
        fv->addRow(QString(), m_contas);
    }
    fv->addRow(QStringLiteral("Valor Contábil"), campo(cp::Valor_Contabil, true));

    auto *icms = new QGroupBox(QStringLiteral(" Icms - Valores Fiscais "), this);
    auto *fi = new QFormLayout(icms);
    auto *baseIcms = campo(cp::Base_de_Calculo_do_ICMS, true);
    if (saidas())
        baseIcms->setToolTip(QStringLiteral("Para que o sistema pare neste campo automaticamente, basta preencher o campo "
                                            "Tipo de Empresa no cadastro da empresa"));
    fi->addRow(QStringLiteral("Base de Cálculo"), baseIcms);
    // Kept as a lambda because its place differs by book: right after the ICMS base for outgoing
    // notes, and after "Outras" for incoming ones. Calling it at the right moment gives both the
    // row and the Tab position.
    const auto diferencial = [&] { fi->addRow(QStringLiteral("BC Dif. de Alíq."), campo(cp::BC_Dif_de_Aliquotas, true)); };
    if (saidas())
        diferencial();
    fi->addRow(QStringLiteral("Alíq."), campo(cp::Aliquota_do_ICMS));
    fi->addRow(saidas() ? QStringLiteral("ICMS") : QStringLiteral("Icms"), campo(cp::ICMS, true));
    fi->addRow(saidas() ? QStringLiteral("Isentas/N.Trib.") : QStringLiteral("Isentas/Não Trib."),
               campo(cp::Isento_de_ICMS, true));
    fi->addRow(QStringLiteral("Outras"), campo(cp::Outras_ICMS, true));
    if (!saidas()) {
        // O diferencial das compras de outro estado e a sua alíquota, que os relatórios
        // do diferencial agrupam.
        diferencial();
        auto *aliquotaDiferencial = campo(cp::Portaria_CAT);
        aliquotaDiferencial->setToolTip(QStringLiteral("Alíquota do diferencial de alíquotas"));
        fi->addRow(QStringLiteral("Alíq."), aliquotaDiferencial);
    }
    // The label is kept in a member because it has to appear and vanish together with its field.
    // `showEvent` sets the first state, and `sairCfop` may change it.
    m_rotuloAnexo = new QLabel(QStringLiteral("Anexo Simples Nacional (F2)"), this);
    auto *anexo = campo(cp::SN_CodAnexo);
    fi->addRow(m_rotuloAnexo, anexo);

    m_grupoIpi = new QGroupBox(QStringLiteral(" Ipi - Valores Fiscais "), this);
    auto *fp = new QFormLayout(m_grupoIpi);
    fp->addRow(QStringLiteral("Base de Cálculo"), campo(cp::Base_de_Calculo_do_IPI, true));
    fp->addRow(QStringLiteral("Alíq."), campo(cp::Aliquota_do_IPI));
    fp->addRow(saidas() ? QStringLiteral("IPI") : QStringLiteral("Ipi"), campo(cp::IPI, true));
    fp->addRow(QStringLiteral("Isentas/Não Trib."), campo(cp::Isento_de_IPI, true));
    fp->addRow(QStringLiteral("Outras"), campo(cp::Outras_IPI, true));

    auto *outros = new QGroupBox(QStringLiteral(" Outros Valores "), this);
    auto *fo = new QFormLayout(outros);
    fo->addRow(QStringLiteral("BC Icms ST"), campo(cp::BCIcmsST, true));
    fo->addRow(QStringLiteral("Icms ST"), campo(cp::IMPFONTE, true));
    fo->addRow(QStringLiteral("Ipi não aprov."), campo(cp::IPI_nao_aproveitavel, true));
    m_outras = new QPushButton(QStringLiteral("&Outras Informações --> SPED"), outros);
    m_outras->setFocusPolicy(Qt::ClickFocus);
    m_outras->setAutoDefault(false);
    connect(m_outras, &QPushButton::clicked, this, &TLancaLivro::OutrasInformacoesClick);
    fo->addRow(QString(), m_outras);

    auto *colunas = new QHBoxLayout;
    auto *esquerda = new QVBoxLayout;
    esquerda->addWidget(documento);
    auto *direita = new QVBoxLayout;
    direita->addWidget(valores);
    direita->addWidget(icms);
    direita->addWidget(m_grupoIpi);
    direita->addWidget(outros);
    colunas->addLayout(esquerda);
    colunas->addLayout(direita);
    raiz->addLayout(colunas);

    auto *conferencia = new QHBoxLayout;
    m_lancar = new QPushButton(QStringLiteral("&Lançamento"), this);
    m_lancar->setToolTip(QStringLiteral("Confere o lançamento atual e insere outro registro"));
    m_lancar->setAutoDefault(false);
    connect(m_lancar, &QPushButton::clicked, this, &TLancaLivro::BttnLancamentoClick);
    m_exclusoes = new QPushButton(QStringLiteral("Exclusões"), this);
    m_exclusoes->setAutoDefault(false);
    // Só para empresas de Minas Gerais.
    m_exclusoes->setVisible(m_lancamento.mostraExclusoes());
    connect(m_exclusoes, &QPushButton::clicked, this, [this] {
        // A supplied service takes the place of the built-in dialog. Without one, `TFrmExclusoes`
        // works on the same data source, so what is typed there lands in the row being entered.
        if (m_servicos.exclusoes) {
            m_servicos.exclusoes(this);
            return;
        }
        TFrmExclusoes dialogo(this, m_fonte, saidas());
        dialogo.exec();
    });
    conferencia->addWidget(m_exclusoes);
    conferencia->addStretch();
    auto *grupoConferencia = new QGroupBox(QStringLiteral(" Conferência "), this);
    auto *fc = new QHBoxLayout(grupoConferencia);
    m_lancar->setParent(grupoConferencia);
    fc->addWidget(m_lancar);
    conferencia->addWidget(grupoConferencia);
    raiz->addLayout(conferencia);

    // As linhas já lançadas da mesma nota.
    m_grupoMesmaNota = new QGroupBox(QStringLiteral(" * Icms - Lançto. anterior "), this);
    auto *fm = new QVBoxLayout(m_grupoMesmaNota);
    m_grade = new ui::DbGrid(m_grupoMesmaNota);
    m_grade->setFocusPolicy(Qt::NoFocus);
    if (m_fonteMesmaNota)
        m_grade->setDataSource(m_fonteMesmaNota, {{cp::No_de_Ordem_do_Lancamento, QStringLiteral("Nº Seq.")},
                                                  {cp::Valor_Contabil, QStringLiteral("Valor Contábil")},
                                                  {cp::Base_de_Calculo_do_ICMS, QStringLiteral("Base de Cálculo")},
                                                  {cp::Isento_de_ICMS, QStringLiteral("Isentas")},
                                                  {cp::Outras_ICMS, QStringLiteral("Outras")},
                                                  {cp::Aliquota_do_ICMS, QStringLiteral("Alíquota")}});
    m_grade->setMaximumHeight(110);
    fm->addWidget(m_grade);
    auto *somas = new QHBoxLayout;
    for (size_t i = 0; i < m_somas.size(); ++i) {
        m_somas[i] = new QLabel(QStringLiteral("0,00"), m_grupoMesmaNota);
        somas->addWidget(m_somas[i]);
    }
    // The caption goes in at position 4, after the sums with indexes 0 to 3 and before the one
    // with index 4, which `SomaOutrasAliquotas` fills with the total. Changing the number or order
    // of the sums means changing this position too.
    somas->insertWidget(4, new QLabel(QStringLiteral("Soma de B.C. + Isentas + Outras"), m_grupoMesmaNota));
    fm->addLayout(somas);
    raiz->addWidget(m_grupoMesmaNota);

    // O nome da empresa, em letras grandes azul-marinho.
    m_nomeEmpresa = new QLabel(m_lancamento.razaoSocial(), this);
    m_nomeEmpresa->setObjectName(QStringLiteral("LbelEmpresa"));
    m_nomeEmpresa->setStyleSheet(QStringLiteral("color: navy; font-size: 16pt; font-weight: bold"));
    raiz->addWidget(m_nomeEmpresa);

    auto *rodape = new QHBoxLayout;
    m_fixar = new QCheckBox(QStringLiteral("Fixar &dados da última NF para facilitar o próximo lanctº"), this);
    m_fixar->setToolTip(QStringLiteral("Fixa os dados da última NF para facilitar o próximo lançamento"));
    m_fixar->setChecked(true);
    m_fixar->setFocusPolicy(Qt::ClickFocus);
    // Unchecking wipes the memory at once, and checking again does not bring it back: it stays
    // empty until something fills it again. The Enter key in the book value reads the same memory,
    // so it loses its value to repeat as well.
    connect(m_fixar, &QCheckBox::toggled, this, [this](bool marcado) {
        if (!marcado)
            esc::MemoriaDoLivro(m_lancamento.livro()) = {};
    });
    // Receives a function instead of a value, so the state of the check box is read when the
    // question is asked and not frozen at build time.
    m_memoriaAoGravar = std::make_unique<esc::MemoriaAoGravar>(m_lancamento, [this] { return m_fixar->isChecked(); });
    rodape->addWidget(m_fixar);
    rodape->addStretch();
    // O navegador desta janela não pergunta nada: antes de andar limpa a conferência
    // do RCPE; antes de incluir, o foco vai ao dia/mês; exclui, grava e cancela direto
    // (nas entradas, a exclusão ainda pede a confirmação do próprio navegador).
    m_navegador = new ui::Navigator(this);
    m_navegador->setMain(true);
    m_navegador->setObjectName(QStringLiteral("DBNavigator1"));
    m_navegador->setDataSource(m_fonte);
    // Andar grava a nota. O Esc é o "&Fechar": cancela a nota em edição e fecha. O
    // fechamento da janela (Alt+F4, o botão da barra de título), que o livro não
    // define, pergunta pela gravação em vez de perder o digitado.
    // A nota é digitada aqui, embora o livro por baixo a mostre também.
    m_fonte->setEntryWindow(this);
    m_fonte->setLeaveRules(ui::LeaveRule::Post, ui::LeaveRule::Ask, ui::LeaveRule::Cancel);
    // O Sim do fechamento grava como o "Lançamento": as conferências do ICMS e do IPI,
    // as linhas da mesma nota e os dados fixados.
    m_fonte->setStore([this]() -> Status { return gravarAoFechar(); });
    m_navegador->setFocusPolicy(Qt::NoFocus);
    // Runs before an action of the navigator, and returning an abort stops that action. The menu
    // items go through the same navigator, so a rule placed here covers buttons and shortcuts
    // alike. Actions not named in the switch pass without any extra step.
    m_fonte->setBeforeAction([this](ui::Navigator::Action a) -> Status {
        using A = ui::Navigator::Action;
        switch (a) {
        case A::First:
        case A::Prior:
        case A::Next:
        case A::Last:
            m_rcpe->clear();
            m_rcpe->setToolTip(QString());
            break;
        case A::Insert:
            // The focus is queued and not set now, because the new row does not exist yet: the
            // insert happens after this function returns.
            focarDepois(controle(cp::Dia_Mes));
            break;
        case A::Delete:
            // The outgoing book passes straight through. For the incoming one, answering No aborts
            // silently, so the row stays and no error box follows the question.
            if (!saidas() && !ui::askYesNo(this, QStringLiteral("Excluir registro?")))
                return platform::ui::silentAbort();
            break;
        default:
            break;
        }
        return {};
    });
    m_checks->addSkipTarget(m_navegador);
    rodape->addWidget(m_navegador);
    if (m_servicos.livroCaixa) {
        auto *caixa = new QPushButton(QStringLiteral("Livro Cai&xa"), this);
        caixa->setObjectName(QStringLiteral("BttnLivroCaixa"));
        caixa->setAutoDefault(false);
        connect(caixa, &QPushButton::clicked, this, [this] { m_servicos.livroCaixa(this); });
        rodape->addWidget(caixa);
    }
    m_fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    m_fechar->setAutoDefault(false);
    connect(m_fechar, &QPushButton::clicked, this, &TLancaLivro::reject);
    rodape->addWidget(m_fechar);
    raiz->addLayout(rodape);

    m_checks->addSkipTarget(m_fechar);
    m_ordem.push_back(m_exclusoes);
    m_ordem.push_back(m_lancar);
    m_ordem.push_back(m_fechar);
    // Chains neighbours in pairs, so with three controls it links the first to the second and the
    // second to the third. It must stay after the last push into `m_ordem`. Controls that accept
    // focus by click alone may be in the chain, since Tab passes over them.
    for (size_t i = 1; i < m_ordem.size(); ++i)
        QWidget::setTabOrder(m_ordem[i - 1], m_ordem[i]);

    // `clicked` fires for the user's click or Alt+N, while `toggled` would also fire when the
    // binding updates the box on moving to another note, and would then apply the cancellation to
    // a note that was merely shown. Unchecking does not call the rule, so it does not undo what
    // marking did.
    connect(m_cancelada, &QCheckBox::clicked, this, [this](bool marcada) {
        if (marcada)
            m_lancamento.MarcarCancelada(true);
    });
    // A change in one field's value is skipped, as it would repeat this work for every field that
    // a rule writes. Other changes refresh the IPI group, and a move to another row also compares
    // the RCPE totals again.
    connect(m_fonte, &ui::DataSource::changed, this, [this](int mudanca, int) {
        if (mudanca == static_cast<int>(platform::db::DatasetChange::FieldValue))
            return;
        atualizarIpi();
        if (mudanca == static_cast<int>(platform::db::DatasetChange::Scroll))
            ConferirRcpe();
    });
    // No change signal has arrived yet at this point, so the first state of the IPI group is set
    // by hand.
    atualizarIpi();
}

// Finishes what depends on the current note, each time the window is shown. The participant is
// looked up before `markNewRowDefaults`, so anything that lookup writes in a new row counts as a
// default and not as typing. The focus comes last, when the fields are already visible.
void TLancaLivro::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    // Saídas: a empresa de vários anexos; entradas: a optante pelo Simples (o anexo das
    // devoluções).
    const bool anexo = saidas() ? m_lancamento.variosAnexos() : m_lancamento.optanteSimples();
    m_rotuloAnexo->setVisible(anexo);
    controle(cp::SN_CodAnexo)->setVisible(anexo);
    // A nota aberta da lista (ou a nova) já aparece conferida com os seus itens do RCPE.
    ConferirRcpe();
    // A nota aberta da lista traz o seu participante, como se o CNPJ/CPF fosse digitado.
    m_lancamento.LocalizarParticipante();
    // O que a nota nova traz ao abrir é o seu padrão: só o que for digitado depois conta.
    m_fonte->dataset()->markNewRowDefaults();
    controle(cp::Dia_Mes)->setFocus(Qt::OtherFocusReason);
}

void TLancaLivro::atualizarIpi()
{
    const bool ipi = m_lancamento.contribuinteIpi();
    // Adding the IPI fields to the group's form made them its children, so disabling the group
    // disables all five at once without touching each one.
    m_grupoIpi->setEnabled(ipi);
}

// Turns the result of a rule into what the exit check expects. Messages come first, even when the
// exit is refused. A refusal then wins over a focus return: it aborts silently, because the user
// has already read the reason. With `voltaFoco` alone the exit is accepted and the focus is
// brought back afterwards.
Status TLancaLivro::mostrar(const esc::Checagem &c, QWidget *campoAtual)
{
    for (const QString &m : c.mensagens)
        ui::showPlain(this, m);
    if (c.recusa)
        return platform::ui::silentAbort();
    if (c.voltaFoco)
        focarDepois(campoAtual);
    return {};
}

// Waits for the event in progress to finish before moving the focus, since a move made during a
// field's exit would be overridden by the move already under way. The guarded pointer covers a
// widget destroyed meanwhile, and also makes a null argument harmless. If two moves are queued,
// the later one wins.
void TLancaLivro::focarDepois(QWidget *w)
{
    QPointer<QWidget> alvo(w);
    QTimer::singleShot(0, this, [alvo] {
        if (alvo)
            alvo->setFocus(Qt::OtherFocusReason);
    });
}

// Ties each field's exit to its rule. `anexar` first stores the typed text in the dataset, because
// the rules read the row and not the control; if storing fails, the rule does not run and the
// failure is returned. A rule that moves the focus does so through `focarDepois`, after the exit
// has been decided.
void TLancaLivro::ligarConferencias()
{
    const auto gravarDigitado = [this]() -> Status { return m_fonte->updateRecord(); };
    const auto anexar = [this, gravarDigitado](const QString &nome, std::function<Status(ui::FieldExit &)> regra,
                                               const QList<QWidget *> &pular = {}) {
        m_checks->attach(
            controle(nome),
            [gravarDigitado, regra](ui::FieldExit &saida) -> Status {
                if (auto s = gravarDigitado(); !s)
                    return s;
                return regra(saida);
            },
            pular);
    };
    anexar(cp::Dia_Mes, [this](ui::FieldExit &s) { return mostrar(m_lancamento.SairDiaMes(), s.field()); });
    if (!saidas()) {
        anexar(cp::Emissao, [this](ui::FieldExit &s) {
            // Here the focus is held by `keepFocus` during the exit itself. The result is then
            // passed to `mostrar` with its third member false, otherwise a second, queued focus
            // move would follow the first.
            const esc::Checagem c = m_lancamento.SairEmissao();
            if (c.voltaFoco)
                s.keepFocus();
            return mostrar({c.mensagens, c.recusa, false}, s.field());
        });
    }
    anexar(cp::Especie, [this](ui::FieldExit &s) { return mostrar(m_lancamento.SairEspecie(), s.field()); });
    anexar(cp::Nota, [this](ui::FieldExit &) -> Status {
        m_lancamento.SairNota(cp::Nota);
        return {};
    });
    // The upper end of the note range is built for the outgoing book alone, so the control is
    // tested before a rule is attached to it.
    if (controle(cp::NotaA))
        anexar(cp::NotaA, [this](ui::FieldExit &) -> Status {
            m_lancamento.SairNota(cp::NotaA);
            return {};
        });
    anexar(cp::CFOP, [this](ui::FieldExit &) { return sairCfop(); }, {controle(cp::UF)});
    if (saidas()) {
        // In the outgoing book the sequence number comes right after the notes field and is not
        // reached by Tab, so it is assigned on leaving this field. In both books, entering the
        // sequence field also assigns it, in `eventFilter`.
        anexar(cp::Observacoes, [this](ui::FieldExit &) -> Status {
            m_lancamento.NumerarSequencia();
            return {};
        });
    }
    anexar(cp::CGCCPF, [this](ui::FieldExit &) { return sairParticipante(); });
    // "Nº Seq." só se alcança pelo clique; ao deixá-lo, o foco vai ao valor contábil.
    m_checks->attach(controle(cp::No_de_Ordem_do_Lancamento), [this](ui::FieldExit &) -> Status {
        focarDepois(controle(cp::Valor_Contabil));
        return {};
    });
    if (m_contas) {
        // "Lança como": a venda a prazo põe as contas na ordem do Tab, logo depois da
        // caixa; a venda à vista as tira, e o Tab segue ao valor contábil. A ordem muda
        // quando a caixa muda, antes de o usuário sair dela: o foco vai aonde ele o
        // põe (Tab ou clique), sem ser movido depois, e o valor contábil nunca é pulado.
        connect(m_jub, &QCheckBox::toggled, this,
                [this](bool aVista) { m_contas->setFocusPolicy(aVista ? Qt::ClickFocus : Qt::StrongFocus); });
        // `toggled` reports changes alone, so the state that the box has now must be applied once
        // here.
        m_contas->setFocusPolicy(m_jub->isChecked() ? Qt::ClickFocus : Qt::StrongFocus);
    }
    anexar(cp::Valor_Contabil, [this](ui::FieldExit &) { return sairValorContabil(); });
    anexar(cp::Base_de_Calculo_do_ICMS, [this](ui::FieldExit &) -> Status {
        if (m_lancamento.emEdicao())
            m_lancamento.SairBaseIcms(false);
        // Até 2002, os CFOP 5.91 e 6.91 levam à base do diferencial (ou, quando ela não
        // recebe o foco, à alíquota); os outros seguem a ordem do Tab.
        if (m_lancamento.DiferencialAposBase()) {
            QWidget *diferencial = controle(cp::BC_Dif_de_Aliquotas);
            // The target must be enabled, visible and reachable by Tab. The mask works because
            // `Qt::StrongFocus` contains `Qt::TabFocus` while `Qt::ClickFocus` does not. When any
            // test fails the focus goes to the ICMS rate instead.
            const bool recebe = diferencial && diferencial->isEnabled() && diferencial->isVisible()
                && (diferencial->focusPolicy() & Qt::TabFocus);
            focarDepois(recebe ? diferencial : controle(cp::Aliquota_do_ICMS));
        }
        return {};
    });
    if (!saidas()) {
        // A alíquota do diferencial inválida é um erro: a caixa de erro, e o foco fica.
        anexar(cp::Portaria_CAT, [this](ui::FieldExit &) -> Status {
            const esc::Checagem c = m_lancamento.SairDiferencial();
            for (const QString &m : c.mensagens)
                ui::showError(this, m);
            return c.recusa ? Status(platform::ui::silentAbort()) : Status();
        });
        // Depois de "Outras": o diferencial nas compras de outro estado (CFOP 2...); senão a
        // base do IPI do contribuinte do IPI; senão a base do ICMS ST.
        anexar(cp::Outras_ICMS, [this](ui::FieldExit &) -> Status {
            // When the row is just being viewed, the focus follows the normal Tab order.
            if (!m_lancamento.emEdicao())
                return {};
            const QString cfop = m_fonte->dataset()->field(cp::CFOP).asString();
            // The first match wins. A CFOP "2102" goes to the differential base even if the
            // company pays IPI; "1102" goes to the IPI base for an IPI payer and to the ICMS ST
            // base otherwise.
            const QString proximo = cfop.startsWith(u'2')              ? QString(cp::BC_Dif_de_Aliquotas)
                                    : m_lancamento.contribuinteIpi() ? QString(cp::Base_de_Calculo_do_IPI)
                                                                     : QString(cp::BCIcmsST);
            focarDepois(controle(proximo));
            return {};
        });
    }
    anexar(cp::Aliquota_do_ICMS, [this](ui::FieldExit &) { return sairAliquota(true); });
    anexar(cp::Aliquota_do_IPI, [this](ui::FieldExit &) { return sairAliquota(false); });
}

// Applies the CFOP rule and shows its consequences in order: annex visibility, messages, refusal,
// sums of the same note, the question about the state, and last the subitem. A refusal leaves
// before the sums and the subitem are touched. Answering No to the state question also refuses the
// exit, but by then the sums are already refreshed.
Status TLancaLivro::sairCfop()
{
    const esc::SaidaCfop r = m_lancamento.SairCfop();
    // The value is optional: empty means the rule has no opinion, and the annex stays as it was.
    if (r.mostrarAnexo) {
        m_rotuloAnexo->setVisible(*r.mostrarAnexo);
        controle(cp::SN_CodAnexo)->setVisible(*r.mostrarAnexo);
    }
    for (const QString &m : r.checagem.mensagens) {
        // The annex reminder is recognised by comparing its text, so it must keep coming from the
        // same `mensagens` function on both sides. It is shown as information, and the other
        // messages as errors.
        if (m == esc::mensagens::AnexoDevolucao())
            ui::showInformation(this, m);
        else
            ui::showError(this, m);
    }
    if (r.checagem.recusa)
        return platform::ui::silentAbort();
    SomaOutrasAliquotas();
    if (r.perguntarUf && !ui::askYesNo(this, esc::mensagens::CfopInvalidoContinua()))
        return platform::ui::silentAbort();
    QWidget *subitem = controle(cp::Descricao_CFOP);
    subitem->setEnabled(r.subitem);
    subitem->setStyleSheet(r.subitem ? QString() : QStringLiteral("background: lightgray"));
    // O subitem habilitado agora (o Tab já passou por ele, desabilitado) recebe o foco.
    if (r.subitem)
        focarDepois(subitem);
    return {};
}

// Decides whether the participant field may be left. A blank one is accepted at once for outgoing
// notes, and for incoming notes after a Yes. A No goes on to the lookup with the blank text. When
// the lookup finds nobody, the exit is refused whatever the answer, even after a registration, so
// the user leaves the field again with the data already filled in.
Status TLancaLivro::sairParticipante()
{
    const QString texto = m_fonte->dataset()->field(cp::CGCCPF).asString();
    if (texto.isEmpty()) {
        if (saidas())
            return {};
        if (ui::askYesNo(this, esc::mensagens::CnpjEmBranco()))
            return {};
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const esc::SaidaParticipante p = m_lancamento.SairParticipante();
    // Qt stacks override cursors, so each one set needs its own restore. It is restored before the
    // question, so the box does not appear under a wait cursor.
    QApplication::restoreOverrideCursor();
    if (p.achado)
        return {};
    const bool cadastrar = ui::askYesCancel(this, p.pergunta);
    if (cadastrar && m_servicos.cadastrarParticipante) {
        // O cadastro abre com o que a nota já tem (a UF digitada); cadastrado, a nota
        // recebe dele o nome, a inscrição e a UF, como quando o acha ao sair do campo.
        m_servicos.cadastrarParticipante(this, p.texto, m_fonte->dataset()->field(cp::UF).asString());
        QApplication::setOverrideCursor(Qt::WaitCursor);
        (void)m_lancamento.SairParticipante();
        QApplication::restoreOverrideCursor();
    }
    return platform::ui::silentAbort();
}

// Runs the chain that spreads the book value over the tax fields, while the row is in edit. The
// dialogs write to the row before `ComporValorContabil` reads it, and `ZeraCampos` runs after the
// DARF percentage and before the covered note and the reduction. Changing this order would let a
// later step clear or miss what an earlier one prepared.
Status TLancaLivro::sairValorContabil()
{
    if (!m_lancamento.emEdicao())
        return {};
    ConferirRcpe();
    if (m_lancamento.pedeDarf()) {
        if (m_servicos.percentualDarf)
            m_servicos.percentualDarf(this, m_fonte);
        else
            TDarfSaidas::Executar(this, m_fonte);
    }
    m_lancamento.ZeraCampos();
    if (m_lancamento.PrepararNotaAcobertada()) {
        if (m_servicos.notaAcobertada) {
            m_servicos.notaAcobertada(this);
        } else {
            TFrmNFAcbt dialogo(this, m_lancamento.conjuntos(), m_servicos);
            dialogo.exec();
        }
    }
    // Stays empty both when no reduction is asked for and when the user closes the choice without
    // OK, so `ComporValorContabil` receives the same argument in the two cases.
    std::optional<int> opcao;
    if (m_lancamento.pedeReducao()) {
        const auto percentuais = m_lancamento.percentuaisReducao();
        opcao = m_servicos.escolherReducao ? m_servicos.escolherReducao(this, percentuais)
                                           : TReduzBCICMS::Escolher(this, percentuais);
    }
    // The answer says which field the user should complete next. With `Nenhum` the focus stays
    // where Tab or the click took it.
    switch (m_lancamento.ComporValorContabil(opcao)) {
    case esc::FocoComposicao::IsentoIcms:
        focarDepois(controle(cp::Isento_de_ICMS));
        break;
    case esc::FocoComposicao::OutrasIcms:
        focarDepois(controle(cp::Outras_ICMS));
        break;
    case esc::FocoComposicao::BaseIcms:
        focarDepois(controle(cp::Base_de_Calculo_do_ICMS));
        break;
    case esc::FocoComposicao::Nenhum:
        break;
    }
    return {};
}

// Checks a rate and then computes its tax. The check reads the text in the control, so it sees the
// characters as typed and not the converted field value. The ICMS rate of outgoing notes has its
// own check; the other rates share the integer one.
Status TLancaLivro::sairAliquota(bool icms)
{
    auto *edit = qobject_cast<QLineEdit *>(controle(icms ? cp::Aliquota_do_ICMS : cp::Aliquota_do_IPI));
    const QString texto = edit ? edit->text() : QString();
    const esc::Aliquota a = icms && saidas() ? esc::ConferirAliquotaIcmsSaida(texto) : esc::ConferirAliquotaInteira(texto);
    // No keeps the user in the rate. Yes accepts the odd text, sends the focus to the tax amount
    // and still goes on to the calculation below.
    if (a == esc::Aliquota::Perguntar) {
        if (!ui::askYesNo(this, esc::mensagens::CaractereInvalidoContinua()))
            return platform::ui::silentAbort();
        focarDepois(controle(icms ? cp::ICMS : cp::IPI));
    }
    // A blank rate computes nothing, so an amount typed by hand is not recalculated.
    if (texto.isEmpty())
        return {};
    if (icms)
        m_lancamento.CalcularIcms();
    else
        m_lancamento.CalcularIpi();
    return {};
}

// Sees the events of the controls created by `campo` before they do. On entry it lets the rules
// fill the field and adjusts the selection; on a key it handles the decimal dot, Enter in the book
// value and F2. Returning true swallows the key, and other events continue to the base class.
bool TLancaLivro::eventFilter(QObject *objeto, QEvent *evento)
{
    const auto it = m_campoDoControle.constFind(objeto);
    if (it == m_campoDoControle.constEnd())
        return QDialog::eventFilter(objeto, evento);
    const QString &nome = it.value();
    auto *edit = qobject_cast<QLineEdit *>(objeto);
    if (evento->type() == QEvent::FocusIn && edit) {
        const bool subitem = controle(cp::Descricao_CFOP)->isEnabled();
        const bool preencheu = m_lancamento.PreencherAoEntrar(nome, subitem);
        if (nome == cp::BC_Dif_de_Aliquotas && !saidas())
            m_lancamento.EntrarDiferencial();
        if (nome == cp::No_de_Ordem_do_Lancamento)
            m_lancamento.NumerarSequencia();
        QPointer<QLineEdit> alvo(edit);
        const bool dia = nome == cp::Dia_Mes || nome == cp::Emissao;
        // The selection is queued because the edit handles the focus event after this filter, and
        // its own selection or the mouse click would replace one made now.
        QTimer::singleShot(0, this, [alvo, dia, preencheu] {
            if (!alvo)
                return;
            // Selects the two digits of the day, so in "05/03" typing replaces "05" and keeps the
            // month. A field that is not a date is selected whole when the rule has just filled
            // it, so that typing replaces the suggestion.
            if (dia && !alvo->text().isEmpty())
                alvo->setSelection(0, 2);
            else if (preencheu)
                alvo->selectAll();
        });
    }
    if (evento->type() == QEvent::KeyPress && edit) {
        auto *tecla = static_cast<QKeyEvent *>(evento);
        // Tests the character and not the key, so the dot of the main keyboard is converted as
        // well. The cursor goes to the end without a selection, then a comma is sent: "12" becomes
        // "12,". The comma passes through this same filter, but it fails this test, so there is no
        // loop.
        if (campoDeValorLanca(nome) && tecla->text() == u"." && !edit->isReadOnly()) {
            edit->end(false);
            QKeyEvent virgula(QEvent::KeyPress, Qt::Key_Comma, Qt::NoModifier, QStringLiteral(","));
            QCoreApplication::sendEvent(edit, &virgula);
            return true;
        }
        // Enter brings back the book value of the last remembered note in place of what is in the
        // field. The text is written to the control and to the dataset, so both agree before the
        // exit rule runs. The key is swallowed and does not reach the dialog's own handling of
        // Enter.
        if (nome == cp::Valor_Contabil && (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter)) {
            if (!m_lancamento.emEdicao())
                platform::logFailure(m_fonte->edit(), u"lançamento: editar para repetir o valor");
            const QString anterior = esc::MemoriaDoLivro(m_lancamento.livro()).valorContabil;
            edit->setText(anterior);
            m_fonte->dataset()->field(cp::Valor_Contabil).setAsString(anterior);
            return true;
        }
        // F2 is swallowed when the field has a search; in other fields it continues to the base
        // class.
        if (tecla->key() == Qt::Key_F2 && pesquisarCampo(nome))
            return true;
    }
    return QDialog::eventFilter(objeto, evento);
}

// Runs the search that belongs to a field and writes the choice to the row. True means that the
// field has a search, even if the user gave up and nothing was written; false means that it has
// none or that its service was not supplied. It uses no member of the window, so another dialog
// can call it with its own source.
bool PesquisarCampoDaNota(QWidget *dono, const ServicosLancamento &servicos, ui::DataSource &fonte, const QString &nome)
{
    platform::db::Dataset &d = *fonte.dataset();
    // Puts the row in edit before writing, since a search may start while the note is just being
    // viewed.
    const auto gravar = [&fonte, &d](const QString &campo, const QString &valor) {
        platform::logFailure(fonte.edit(), u"lançamento: editar para a pesquisa");
        d.field(campo).setAsString(valor);
    };
    if (nome == cp::CFOP && servicos.pesquisarCfop) {
        if (const auto c = servicos.pesquisarCfop(dono))
            gravar(cp::CFOP, *c);
        return true;
    }
    if (nome == cp::CODCONTA && servicos.pesquisarCca) {
        if (const auto c = servicos.pesquisarCca(dono))
            gravar(cp::CODCONTA, *c);
        return true;
    }
    if (nome == cp::Especie && servicos.pesquisarModelo) {
        if (const auto m = servicos.pesquisarModelo(dono)) {
            gravar(cp::Especie, m->first);
            // The series follows the chosen model: "02" is written as "D-1", and any other model
            // is copied as it is.
            gravar(cp::Serie, m->second == u"02" ? QStringLiteral("D-1") : m->second);
        }
        return true;
    }
    return false;
}

// Puts `campo` and a small button in one row, which is returned through `linha`; that pointer must
// not be null, and the caller has to add the row to a layout. The button takes no focus of its
// own, so the click moves it to the field explicitly before searching, and the search starts as F2
// would. The guarded pointer covers a field destroyed before the button.
QToolButton *BotaoDePesquisa(QWidget *dono, QWidget *campo, const QString &nome, const QString &dica,
                             std::function<void()> pesquisar, QLayout **linha)
{
    auto *l = new QHBoxLayout;
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(campo, 1);
    auto *botao = new QToolButton(dono);
    botao->setText(QStringLiteral("..."));
    botao->setToolTip(dica);
    botao->setObjectName(QStringLiteral("SpeedButton") + nome);
    botao->setFocusPolicy(Qt::NoFocus);
    QObject::connect(botao, &QToolButton::clicked, dono, [campo = QPointer<QWidget>(campo), pesquisar] {
        if (campo)
            campo->setFocus(Qt::OtherFocusReason);
        pesquisar();
    });
    l->addWidget(botao);
    *linha = l;
    return botao;
}

// The annex is handled here because its tree needs the dataset and the name of the book's table.
// It opens only if the row could be put in edit, but the key counts as handled either way. The
// remaining fields go to the shared search.
bool TLancaLivro::pesquisarCampo(const QString &nome)
{
    if (nome == cp::SN_CodAnexo) {
        // O anexo do Simples: a árvore grava o código escolhido na linha, em edição.
        if (platform::logFailure(m_fonte->edit(), u"lançamento: editar para o anexo")) {
            TFrmAnexosSimplesNacional anexos(this, saidas() ? QStringLiteral("LanctoSaidas")
                                                            : QStringLiteral("LanctoEntradas"),
                                             m_fonte->dataset());
            anexos.exec();
        }
        return true;
    }
    return PesquisarCampoDaNota(this, m_servicos, *m_fonte, nome);
}

// Shows the totals of the lines already entered for the same note. The indexes follow the labels
// created in `montar`: 0 to 3 are the parts, and 4 is the total beside its caption.
void TLancaLivro::SomaOutrasAliquotas()
{
    // As somas como número simples: vírgula decimal, sem milhar nem casas fixas
    // ("1234,5"; "0" sem linhas). Antes da primeira soma os rótulos mostram "0,00".
    const auto emReais = [](esc::Moeda v) { return platform::text::BrFormat::shortest(v); };
    const esc::SomasMesmaNota s = m_lancamento.SomarMesmaNota();
    m_somas[0]->setText(emReais(s.valorContabil));
    m_somas[1]->setText(emReais(s.base));
    m_somas[2]->setText(emReais(s.isentas));
    m_somas[3]->setText(emReais(s.outras));
    m_somas[4]->setText(emReais(s.total()));
    m_grupoMesmaNota->setTitle(m_lancamento.LegendaMesmaNota());
}

// Clears the warning before comparing, so one left by another note does not survive when the
// current totals agree. An empty result means there is nothing to warn about; otherwise its text
// becomes the tooltip.
void TLancaLivro::ConferirRcpe()
{
    m_rcpe->clear();
    m_rcpe->setToolTip(QString());
    if (const auto dica = m_lancamento.ConferirRcpe()) {
        m_rcpe->setText(esc::mensagens::TotaisRcpeNaoConferem());
        m_rcpe->setToolTip(*dica);
    }
}

// Returns true when saving may go on. A tax that does not match is not a block: the user may
// accept it with Yes. A No puts the focus on that tax's base and stops, so the IPI question
// appears only after the ICMS has matched or been accepted.
bool TLancaLivro::conferirImpostos()
{
    const esc::ConferenciaGravacao c = m_lancamento.Conferir();
    if (!c.icmsConfere
        && !ui::askYesNo(this, saidas() ? esc::mensagens::IcmsIncorretoSaidas() : esc::mensagens::IcmsIncorretoEntradas())) {
        controle(cp::Base_de_Calculo_do_ICMS)->setFocus(Qt::OtherFocusReason);
        return false;
    }
    if (!c.ipiConfere
        && !ui::askYesNo(this, saidas() ? esc::mensagens::IpiIncorretoSaidas() : esc::mensagens::IpiIncorretoEntradas())) {
        controle(cp::Base_de_Calculo_do_IPI)->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}

// Saves on behalf of the close question and returns a status, so a refusal or an error keeps the
// window from closing over unsaved data.
Status TLancaLivro::gravarAoFechar()
{
    if (!conferirImpostos())
        return platform::ui::silentAbort();
    if (const auto g = m_lancamento.Gravar(m_fixar->isChecked()); !g)
        return g.error();
    // A gravação já abriu a nota seguinte; a janela fecha sem ela.
    platform::db::Dataset *d = m_fonte->dataset();
    // `Gravar` leaves a fresh note in edit, which would otherwise remain open behind the closed
    // window, so it is cancelled here.
    return d->isEditing() ? d->cancel() : Status{};
}

// Stores the text still in the control, checks the taxes, confirms, saves and prepares the window
// for the next note. Clicking does not guarantee that the last field was stored, which is why
// `updateRecord` comes first. Answering No to the confirmation does not return to the note: it
// calls `reject`, which cancels the entry and closes the window.
void TLancaLivro::BttnLancamentoClick()
{
    if (auto s = m_fonte->updateRecord(); !s) {
        ui::showError(this, s.error());
        return;
    }
    if (!conferirImpostos())
        return;
    if (!ui::askYesNo(this, esc::mensagens::DesejaGravar())) {
        reject();
        return;
    }
    const auto g = m_lancamento.Gravar(m_fixar->isChecked());
    if (!g) {
        // A silent abort means that the user has already been told, so a second box is not shown.
        if (!platform::ui::isSilentAbort(g.error()))
            ui::showError(this, g.error());
        return;
    }
    // O que a nota seguinte já traz (o próximo número, os dados fixados) é o seu padrão.
    m_fonte->dataset()->markNewRowDefaults();
    // The note was saved; this tells the user that the next number could not be suggested.
    if (g->semProximoNumero)
        ui::showInformation(this, esc::mensagens::NumeroNaoNumerico());
    SomaOutrasAliquotas();
    ConferirRcpe();
    // The flag is raised just for this focus move and must be lowered right after, because the
    // window stays in use and its exit rules have to work for the next note.
    m_checks->setClosing(true);
    controle(cp::Dia_Mes)->setFocus(Qt::OtherFocusReason);
    m_checks->setClosing(false);
}

// The complements dialog writes to the same note, so the steps before it guarantee a row, with the
// typed text stored, in edit, and with the complements positioned on it. A failure in any of them
// is shown and the dialog does not open.
void TLancaLivro::OutrasInformacoesClick()
{
    platform::db::Dataset *d = m_fonte->dataset();
    if (d->isEmpty()) {
        ui::showInformation(this, QStringLiteral("Primeiramente, cadastre uma Nota Fiscal."));
        return;
    }
    if (auto s = m_fonte->updateRecord(); !s) {
        ui::showError(this, s.error());
        return;
    }
    if (!d->isEditing())
        if (auto s = d->edit(); !s) {
            ui::showError(this, s.error());
            return;
        }
    // Os complementos mostram os da nota como está (a nova, com o que já se digitou).
    if (auto s = esc::SeguirNotaNosComplementos(m_lancamento.conjuntos()); !s) {
        ui::showError(this, s.error());
        return;
    }
    if (m_servicos.outrasInformacoes) {
        m_servicos.outrasInformacoes(this);
        return;
    }
    TFrmOutrasInf dialogo(this, m_lancamento.conjuntos(), m_servicos);
    dialogo.exec();
}

// The number must be a value of `Navigator::Action`, as it is cast without a check. Going through
// the navigator keeps the rules set by `setBeforeAction` in force.
Status TLancaLivro::acaoRegistro(int numero)
{
    return m_navegador->runFromMenu(static_cast<ui::Navigator::Action>(numero));
}

// Needs the layout and the navigator, so it runs after `montar`. The record items come from the
// list in `TModelForm`, which keeps texts and shortcuts equal to those of the other record
// windows.
void TLancaLivro::montarMenu()
{
    m_menu = new QMenuBar(this);
    layout()->setMenuBar(m_menu);
    const auto item = [this](QMenu *menu, const QString &texto, void (TLancaLivro::*f)()) {
        QAction *a = menu->addAction(texto);
        connect(a, &QAction::triggered, this, [this, f] { (this->*f)(); });
        return a;
    };
    // O menu "&Arquivo" das janelas de registro: mover, incluir, excluir, gravar e
    // cancelar sempre pelo navegador (as regras desta janela valem também no teclado),
    // a ajuda, a calculadora, o orientador e a cópia do livro para a planilha.
    QMenu *arquivo = m_menu->addMenu(QStringLiteral("&Arquivo"));
    const auto atalho = [this, arquivo](const QString &texto, const QKeySequence &tecla, std::function<void()> f) {
        QAction *a = arquivo->addAction(texto);
        a->setShortcut(tecla);
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);  // o atalho vale com o menu fechado
        connect(a, &QAction::triggered, this, std::move(f));
        return a;
    };
    const auto registro = [this, atalho](const QString &texto, const QKeySequence &tecla, ui::Navigator::Action acao) {
        // Items are stored by the number of their action, so the array must be large enough for
        // every action in the list.
        m_itensRegistro[static_cast<size_t>(acao)] =
            atalho(texto, tecla, [this, acao] { ui::runCommand(this, [this, acao] { return acaoRegistro(static_cast<int>(acao)); }); });
    };
    atalho(QStringLiteral("Para obter Ajuda pressione F1 no formulário"), QKeySequence(Qt::Key_F1),
           [this] { TModelForm::mostrarAjuda(this); });
    for (const TModelForm::ItemRegistro &r : TModelForm::itensRegistro()) {
        if (r.separadorAntes)
            arquivo->addSeparator();
        registro(r.texto, r.tecla, r.acao);
    }
    atalho(QStringLiteral("&Calculadora"), QKeySequence(Qt::Key_F9), [this] { (void)ui::showCalculator(this); })
        ->setToolTip(QStringLiteral("Calculadora"));
    atalho(QStringLiteral("Orientador Vorn + Suporte Técnico"), QKeySequence(Qt::CTRL | Qt::Key_O),
           [this] { TModelForm::mostrarOrientador(this); });
    atalho(QStringLiteral("Exportar dados para Microsoft Excel"), QKeySequence(), [this] {
        ui::runCommand(this, [this]() -> Status {
            const platform::Result<QString> texto = cadastros::TextoConjuntoParaPlanilha(*m_fonte->dataset(), {});
            if (!texto)
                return texto.error();
            QApplication::clipboard()->setText(*texto);
            ui::showInformation(this, cadastros::MensagemDadosCopiados());
            return {};
        });
    });
    if (!saidas()) {
        arquivo->addSeparator();
        QAction *localizar = item(arquivo, QStringLiteral("Localizar NF"), &TLancaLivro::LocalizarNFClick);
        // `item` sets no shortcut, so this entry repeats by hand what `atalho` does: key, window
        // scope and registration in the window.
        localizar->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
        localizar->setShortcutContext(Qt::WindowShortcut);
        addAction(localizar);
    }
    QMenu *verificar = m_menu->addMenu(QStringLiteral("Verificar lançamentos"));
    item(verificar,
         saidas() ? QStringLiteral("Localizar diferença entre RCPE e Valor Contábil da NF")
                  : QStringLiteral("Localizar próxima diferença entre RCPE e Valor Contábil da NF"),
         &TLancaLivro::LocalizarDiferencaRcpeClick);
    item(verificar, QStringLiteral("Localizar todas diferenças entre RCPE e Valor Contábil da NF"),
         &TLancaLivro::LocalizarTodasDiferencasRcpeClick);
    if (!saidas() && m_servicos.conferirPagar)
        item(verificar, QStringLiteral("Localizar NF lançada no Contas a Pagar e não lançada no Reg. Entradas"),
             &TLancaLivro::ConferirPagarClick);
}

// Decides whether the commands that walk through the book may leave the current note. Without an
// edit it agrees at once. A changed existing note is refused with a message. An unchanged one, or
// a new note however much was typed, is cancelled without a question and the walk goes on. Callers
// must stop when it returns false.
bool TLancaLivro::sairDaEdicaoParaAndar()
{
    platform::db::Dataset *d = m_fonte->dataset();
    if (!d->isEditing())
        return true;
    if (d->state() != DatasetState::Insert) {
        // Without this, text still in the control would not count in `isModified`, and the cancel
        // below would drop it unnoticed.
        if (auto s = m_fonte->updateRecord(); !s) {
            ui::showError(this, s.error());
            return false;
        }
        if (d->isModified()) {
            ui::showInformation(this, QStringLiteral("Primeiramente, salve as alterações realizadas no registro atual."));
            return false;
        }
    }
    // A nota nova só é gravada pelo "&Lançamento": andar pelo livro a descarta.
    m_checks->setClosing(true);
    platform::logFailure(d->cancel(), u"lançamento: cancelar para andar pelo livro");
    m_checks->setClosing(false);
    return true;
}

// The accounts are made from the note's row, so it must be in edit and hold the typed text before
// the service opens.
void TLancaLivro::ContasClick()
{
    if (!m_lancamento.emEdicao()) {
        ui::showInformation(this, QStringLiteral("A NF deve estar no modo de edição."));
        return;
    }
    if (auto s = m_fonte->updateRecord(); !s) {
        ui::showError(this, s.error());
        return;
    }
    // Os títulos são do participante desta nota, qualquer que seja o atual no cadastro.
    m_lancamento.LocalizarParticipante();
    if (m_servicos.contas)
        m_servicos.contas(this);
}

// The search may stop on another note, so the warning is cleared before it and computed again for
// whichever note is current afterwards, including when the search fails.
void TLancaLivro::LocalizarDiferencaRcpeClick()
{
    if (!sairDaEdicaoParaAndar())
        return;
    m_rcpe->clear();
    m_rcpe->setToolTip(QString());
    if (const auto r = m_lancamento.LocalizarDiferencaRcpe(); !r)
        ui::showError(this, r.error());
    ConferirRcpe();
}

void TLancaLivro::LocalizarTodasDiferencasRcpeClick()
{
    if (!sairDaEdicaoParaAndar())
        return;
    const auto linhas = m_lancamento.ListarDiferencasRcpe();
    if (!linhas) {
        ui::showError(this, linhas.error());
        return;
    }
    // The current note may have changed, because leaving the edit cancels a new one, so its
    // warning is computed again.
    ConferirRcpe();
    QGuiApplication::clipboard()->setText(linhas->join(u'\n'));
    ui::showInformation(this, linhas->isEmpty()
                                  ? QStringLiteral("Não foi encontrado nenhum diferença entre RCPE e Valor Contábil da NF.")
                                  : QStringLiteral("Os erros foram copiados para a área de transferência."));
}

// Stricter than the other searches: any edit in progress, even a new note, refuses the command
// instead of being cancelled. Giving up or leaving the number blank does nothing, and a failure of
// the search is logged without a message box.
void TLancaLivro::LocalizarNFClick()
{
    if (m_fonte->dataset()->isEditing()) {
        ui::showInformation(this, QStringLiteral("Primeiramente, salve as alterações realizadas no registro atual."));
        return;
    }
    const auto numero = ui::inputQuery(this, QStringLiteral("Localizar NF"), QStringLiteral("Informe o número da NF:"));
    if (numero && !numero->isEmpty())
        platform::valueOrLogged(escrita::LocalizarNotaExata(*m_fonte->dataset(), *numero), false,
                                u"entradas: localizar NF");
}

void TLancaLivro::ConferirPagarClick()
{
    // The service is tested first, so without it the note in progress is not cancelled for
    // nothing.
    if (!m_servicos.conferirPagar || !sairDaEdicaoParaAndar())
        return;
    const auto erros = m_servicos.conferirPagar();
    if (!erros) {
        ui::showError(this, erros.error());
        return;
    }
    if (erros->isEmpty()) {
        ui::showInformation(this, QStringLiteral("Processo concluído. Nenhum erro foi encontrado."));
        return;
    }
    QGuiApplication::clipboard()->setText(erros->join(u'\n'));
    ui::showInformation(this, QStringLiteral("Os erros foram copiados para a área de transferência."));
}

// The common way out for "&Fechar", Esc and the No of the save confirmation: it drops the note in
// edit without asking. The closing flag goes up before the cancel and, unlike in the other
// methods, is not lowered here. If the cancel fails it is logged and the window closes all the
// same.
void TLancaLivro::reject()
{
    m_fechando = true;
    m_checks->setClosing(true);
    platform::db::Dataset *d = m_fonte->dataset();
    if (d && d->isEditing())
        platform::logFailure(d->cancel(), u"lançamento: cancelar ao fechar");
    QDialog::reject();
}

// The book is set inside the argument of the base constructor because that constructor already
// builds rows, labels and rules according to it; setting it in this body would be too late.
// Whatever book the caller had put in the sets is overwritten.
TLancaSaida::TLancaSaida(QWidget *parent, esc::ConjuntosLancamento conjuntos, ServicosLancamento servicos)
    : TLancaLivro(parent, [&] {
          conjuntos.livro = esc::Livro::Saidas;
          return std::move(conjuntos);
      }(), std::move(servicos))
{
    setObjectName(QStringLiteral("TLancaSaida"));
}

// Works as `TLancaSaida` does, fixing the incoming book before the base class builds the window.
TLancaEntrada::TLancaEntrada(QWidget *parent, esc::ConjuntosLancamento conjuntos, ServicosLancamento servicos)
    : TLancaLivro(parent, [&] {
          conjuntos.livro = esc::Livro::Entradas;
          return std::move(conjuntos);
      }(), std::move(servicos))
{
    setObjectName(QStringLiteral("TLancaEntrada"));
}

} // namespace fiscal::janelas
