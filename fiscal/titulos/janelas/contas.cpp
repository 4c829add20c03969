#include "fiscal/titulos/janelas/contas.h"

#include "common/interacao/janelas/interacaojanelas.h"
#include "common/regras/facilitadigitacao.h"
#include "fiscal/cadastros/janelas/comboprefixo.h"
#include "fiscal/tabelas/campos.h"
#include "platform/db/table.h"
#include "platform/errors/abort.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/fieldcontrols.h"
#include "platform/ui/inputbox.h"
#include "platform/ui/leavegate.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/navigator.h"
#include "platform/ui/servicehooks.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QFocusEvent>
#include <QTimer>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace fiscal::janelas {

namespace c = fiscal::campos;

TFrmContas::TFrmContas(QWidget *parent, titulos::LadoTitulos lado, platform::db::Table &tabela,
                       platform::db::Dataset &participantes, ServicosContas servicos, common::Interacao *ui)
    : QDialog(parent), m_lado(lado), m_titulos(tabela), m_servicos(std::move(servicos)),
      m_fonte(new platform::ui::DataSource(&tabela, this)),
      m_fonteParticipante(new platform::ui::DataSource(&participantes, this))
{
    platform::ui::declareHooks(this, {{"escolherParticipante", bool(m_servicos.escolherParticipante)},
                                      {"pesquisarCca", bool(m_servicos.pesquisarCca)},
                                      {"relatorios", bool(m_servicos.relatorios)},
                                      {"notaEmLancamento", bool(m_servicos.notaEmLancamento)},
                                      {"listarErros", bool(m_servicos.listarErros)}});
    const bool receber = lado == titulos::LadoTitulos::Receber;
    setWindowTitle(receber ? QStringLiteral("Contas a Receber") : QStringLiteral("Contas a Pagar"));
    auto *layout = new QVBoxLayout(this);

    auto *grupo = new QGroupBox(receber ? QStringLiteral(" Selecione um Cliente (F2) ")
                                        : QStringLiteral(" Selecione um Fornecedor (F2) "),
                                this);
    m_grupoParticipante = grupo;
    auto *gp = new QGridLayout(grupo);
    const std::pair<const char16_t *, const char16_t *> participante[] = {
        {u"CNPJ/CPF", c::CGC},
        {u"Razão Social/Nome", c::Razao_Social},
        {u"Insc. Estadual", c::Inscricao_Estadual},
        {u"Estado", c::Estado},
        {u"Conta Contábil Fornecedor", c::CodCtaForn},
        {u"Conta Contábil Cliente", c::CodCtaClie}};
    int i = 0;
    for (const auto &[rotulo, campo] : participante) {
        auto *e = new platform::ui::DbLineEdit(grupo);
        e->bind(m_fonteParticipante, QString::fromUtf16(campo));
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        const bool proprio = QString::fromUtf16(campo) == (receber ? c::CodCtaClie.texto() : c::CodCtaForn.texto());
        if (proprio)
            e->setStyleSheet(QStringLiteral("color: red;"));
        gp->addWidget(new QLabel(QString::fromUtf16(rotulo), grupo), i / 2, (i % 2) * 2);
        gp->addWidget(e, i / 2, (i % 2) * 2 + 1);
        ++i;
    }
    auto *bParticipante = new QPushButton(QStringLiteral("..."), grupo);
    bParticipante->setAutoDefault(false);
    gp->addWidget(bParticipante, 0, 4);
    connect(bParticipante, &QPushButton::clicked, this, [this] {
        if (m_servicos.escolherParticipante)
            m_servicos.escolherParticipante(this);
    });
    layout->addWidget(grupo);

    auto *form = new QGridLayout;
    const auto edit = [this, form](int linha, int coluna, const QString &rotulo, const QString &campo,
                                   platform::ui::DbLineEdit *e) {
        e->bind(m_fonte, campo);
        form->addWidget(new QLabel(rotulo, this), linha * 2, coluna);
        form->addWidget(e, linha * 2 + 1, coluna);
        return e;
    };
    m_nf = edit(0, 0, QStringLiteral("NF. nº"), c::NFNUMR, new platform::ui::DbLineEdit(this));
    m_data = edit(0, 1, receber ? QStringLiteral("Data Venda") : QStringLiteral("Data Compra"),
                  receber ? c::DTVNDA : c::DTCMPR, new platform::ui::DbDateEdit(this));
    edit(0, 2, QStringLiteral("Nº Doc./Duplicata"), c::NUMRDOC, new platform::ui::DbLineEdit(this));
    platform::ui::DbLineEdit *vencimento =
        edit(0, 3, QStringLiteral("Data Vencimento"), c::DTVCTO, new platform::ui::DbDateEdit(this));
    m_valor = new platform::ui::DbCurrencyEdit(this);
    edit(1, 0, QStringLiteral("Valor"), c::VALOR, m_valor);
    platform::ui::DbLineEdit *pagamento =
        edit(1, 1, QStringLiteral("Data Pagamento"), c::DTPGTO, new platform::ui::DbDateEdit(this));
    for (platform::ui::DbLineEdit *data : {m_data, vencimento, pagamento})
        data->setTypingAid(comum::BarraDaDataNoCampo);
    m_cca = edit(1, 2, QStringLiteral("CCA (F2)"), c::CCA, new platform::ui::DbLineEdit(this));
    if (!receber)
        edit(1, 3, QStringLiteral("Nº Cheque"), c::NUMRCHEQUE, new platform::ui::DbLineEdit(this));
    // O emitente e o tipo de título: listas de escolha; o campo guarda só o código.
    const auto lista = [this, form](int coluna, const QString &rotulo, const QString &campo, int largura,
                                    const QStringList &itens) {
        auto *combo = new ComboPrefixo(this, largura);
        combo->setObjectName(campo);
        combo->addItems(itens);
        combo->bind(m_fonte, campo);
        form->addWidget(new QLabel(rotulo, this), 4, coluna);
        form->addWidget(combo, 5, coluna);
    };
    lista(0, QStringLiteral("Emitente"), c::Ind_Emit, 1,
          {QStringLiteral("0 - Emissão própria"), QStringLiteral("1 - Terceiros")});
    lista(1, QStringLiteral("Tipo de Título"), c::Ind_Tit, 2,
          {QStringLiteral("00 - Duplicata"), QStringLiteral("01 - Cheque"), QStringLiteral("02 - Promissória"),
           QStringLiteral("03 - Recibo"), QStringLiteral("99 - Outros (use o campo descrição)")});
    auto *descricao = edit(2, 2, QStringLiteral("Descrição (somente quando tipo igual a 99)"), c::Descr_Tit,
                           new platform::ui::DbLineEdit(this));
    form->addWidget(descricao, 5, 2, 1, 2);
    m_descricao = descricao;
    m_descricao->installEventFilter(this);
    layout->addLayout(form);

    m_grade = new platform::ui::DbGrid(this);
    QList<platform::ui::DatasetModel::Column> colunas{
        {c::NFNUMR, QStringLiteral("NF. nº")},
        {receber ? c::DTVNDA : c::DTCMPR, receber ? QStringLiteral("Data Venda") : QStringLiteral("Data Compra")},
        {c::NUMRDOC, QStringLiteral("Nº Doc./Duplicata")},
        {c::DTVCTO, QStringLiteral("Data Vencimento")},
        {c::VALOR, QStringLiteral("Valor")},
        {c::DTPGTO, QStringLiteral("Data Pagamento")}};
    if (!receber)
        colunas.append({c::NUMRCHEQUE, QStringLiteral("Nº Cheque")});
    m_grade->setDataSource(m_fonte, colunas);
    layout->addWidget(m_grade, 1);

    auto *botoes = new QHBoxLayout;
    // O navegador dos títulos: antes de incluir, o foco vai ao NF; a exclusão pergunta
    // como a do menu; o resto age direto.
    m_navegador = new platform::ui::Navigator(this);
    m_navegador->setObjectName(QStringLiteral("DBNavigator1"));
    m_navegador->setDataSource(m_fonte);
    // Fechar com um título em edição segue a regra do fechamento sobre o valor digitado:
    // com valor grava, zerado pergunta se o apaga.
    m_fonte->setWindowLeave([this]() -> platform::Status {
        switch (titulos::RegraFechamento(m_titulos.isEditing(), m_titulos.field(c::VALOR).asCurrency())) {
        case titulos::FechamentoTitulo::Fechar:
            return {};
        case titulos::FechamentoTitulo::Gravar:
            return m_titulos.post();
        case titulos::FechamentoTitulo::Perguntar:
            if (!platform::ui::askYesCancel(this, titulos::PerguntaValorZerado()))
                return platform::ui::silentAbort();
            return m_titulos.cancel();
        }
        return {};
    });
    m_fonte->setBeforeAction([this](platform::ui::Navigator::Action a) -> platform::Status {
        using A = platform::ui::Navigator::Action;
        if (a == A::Insert)
            m_nf->setFocus(Qt::OtherFocusReason);
        if (a == A::Delete && !platform::ui::askYesCancel(this, QStringLiteral("Confirma a exclusão deste registro?")))
            return platform::ui::silentAbort();
        return {};
    });
    botoes->addWidget(m_navegador);
    auto *bRelatorios = new QPushButton(QStringLiteral("&Relatórios"), this);
    auto *bLocalizar = new QPushButton(QStringLiteral("Localizar NF"), this);
    botoes->addWidget(bRelatorios);
    botoes->addWidget(bLocalizar);
    botoes->addStretch();
    layout->addLayout(botoes);
    connect(bRelatorios, &QPushButton::clicked, this, [this] {
        if (m_servicos.relatorios)
            m_servicos.relatorios(this);
    });
    connect(bLocalizar, &QPushButton::clicked, this, &TFrmContas::LocalizarNFClick);

    auto *menu = new QMenu(this);
    const auto item = [this, menu](const QString &titulo, const QKeySequence &tecla, auto alvo) {
        QAction *a = menu->addAction(titulo, this, alvo);
        if (!tecla.isEmpty()) {
            a->setShortcut(tecla);
            a->setShortcutContext(Qt::WindowShortcut);
            addAction(a);
        }
        return a;
    };
    item(QStringLiteral("&Primeiro registro"), QKeySequence(Qt::CTRL | Qt::Key_Home), [this] { (void)m_titulos.first(); });
    item(QStringLiteral("Registro &anterior"), QKeySequence(Qt::Key_PageUp), [this] { (void)m_titulos.prior(); });
    item(QStringLiteral("Próximo &registro"), QKeySequence(Qt::Key_PageDown), [this] { (void)m_titulos.next(); });
    item(QStringLiteral("Últi&mo registro"), QKeySequence(Qt::CTRL | Qt::Key_End), [this] { (void)m_titulos.last(); });
    item(QStringLiteral("&Inclui um registro"), QKeySequence(Qt::CTRL | Qt::Key_Insert), [this] { IncluirTitulo(); });
    item(QStringLiteral("&Exclui registro atual"), QKeySequence(Qt::CTRL | Qt::Key_Delete), [this] { ExcluirTitulo(); });
    item(QStringLiteral("&Grava alterações"), QKeySequence(Qt::CTRL | Qt::Key_G), [this] {
        if (m_titulos.isEditing())
            if (platform::Status s = m_titulos.post(); !s)
                platform::ui::showError(this, s.error());
    });
    item(QStringLiteral("&Cancela alterações"), QKeySequence(Qt::ALT | Qt::Key_C), [this] {
        if (m_titulos.isEditing())
            (void)m_titulos.cancel();
    });
    common::AdicionarCalculadora(this, menu, ui);
    item(QStringLiteral("&Pesquisar Campo"), QKeySequence(Qt::Key_F2), [this] {
        if (m_cca->hasFocus()) {
            if (m_titulos.isEmpty() || !m_servicos.pesquisarCca)
                return;
            if (auto cca = m_servicos.pesquisarCca(this)) {
                if (!m_titulos.isEditing())
                    (void)m_titulos.edit();
                m_titulos.field(c::CCA).setAsString(*cca);
            }
        } else if (m_servicos.escolherParticipante) {
            m_servicos.escolherParticipante(this);
        }
    });
    item(QStringLiteral("Apagar todos registros"), {}, [this] { ApagarTodos(); });
    item(QStringLiteral("Fechar esta janela"), QKeySequence(Qt::Key_Escape), [this] { reject(); });
    item(receber ? QStringLiteral("Localizar Próximo") : QStringLiteral("Localizar próximo"), QKeySequence(Qt::Key_F3),
         [this] { LocalizarProximo(); });
    m_listarErros = item(QStringLiteral("Integração Contábil: Listar erros possíveis"), {}, [this] { ListarErrosClick(); });
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, [this, menu](const QPoint &p) { menu->popup(mapToGlobal(p)); });
    m_valor->installEventFilter(this);
    for (QWidget *w : {static_cast<QWidget *>(m_nf), static_cast<QWidget *>(m_data), static_cast<QWidget *>(m_cca)})
        w->installEventFilter(this);
    m_nf->setFocus();

    // Enquanto a janela existe, um título sem participante não é gravado.
    m_anteriorGravar = m_titulos.events().beforePost;
    m_titulos.events().beforePost = [this, anterior = m_anteriorGravar](platform::db::Dataset &d) -> platform::Status {
        if (platform::Status s = titulos::ConferirParticipanteTitulo(d, m_lado); !s)
            return s;
        return anterior ? anterior(d) : platform::Status{};
    };
}

TFrmContas::~TFrmContas() { m_titulos.events().beforePost = std::move(m_anteriorGravar); }

void TFrmContas::preencherDaNota(titulos::CampoDaNota campo)
{
    if (!m_servicos.notaEmLancamento)
        return;
    if (const auto nota = m_servicos.notaEmLancamento())
        titulos::PreencherTituloDaNota(m_titulos, m_lado, campo, *nota, m_servicos.exercicio);
}

void TFrmContas::IncluirTitulo()
{
    if (platform::Status s = m_titulos.append(); !s) {
        platform::ui::showError(this, s.error());
        return;
    }
    preencherDaNota(titulos::CampoDaNota::Nota);
    m_nf->setFocus();
}

void TFrmContas::SalvarEIncluir()
{
    if (!m_titulos.isEditing() || !platform::ui::askYesNo(this, QStringLiteral("Salvar este registro?")))
        return;
    if (platform::Status s = m_fonte->updateRecord(); !s) {
        platform::ui::showError(this, s.error());
        return;
    }
    if (platform::Status s = m_titulos.post(); !s) {
        if (!platform::ui::isSilentAbort(s))
            platform::ui::showError(this, s.error());
        return;
    }
    IncluirTitulo();
}

void TFrmContas::ListarErrosClick()
{
    if (!m_servicos.listarErros)
        return;
    // A lista percorre os participantes, e os títulos com eles: o título em digitação
    // é gravado ou descartado antes, pelo usuário.
    if (m_titulos.isEditing()) {
        platform::ui::showInformation(this,
                                      QStringLiteral("Primeiramente, salve as alterações realizadas no registro atual."));
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto linhas = m_servicos.listarErros([this] {
        // O participante percorrido aparece no cabeçalho da janela.
        if (m_grupoParticipante && isVisible())
            m_grupoParticipante->repaint();
    });
    QApplication::restoreOverrideCursor();
    if (!linhas) {
        platform::ui::showError(this, linhas.error());
        return;
    }
    if (linhas->size() >= 3)
        QApplication::clipboard()->setText(linhas->join(u'\n'));
    platform::ui::showInformation(this, titulos::MensagemErrosTitulos(*linhas));
}

void TFrmContas::LocalizarNFClick()
{
    if (m_titulos.isEditing()) {
        platform::ui::showInformation(this,
                                      QStringLiteral("Primeiramente, salve as alterações realizadas no registro atual."));
        return;
    }
    const auto nf = platform::ui::inputQuery(this, QStringLiteral("Localizar NF"),
                                             QStringLiteral("Informe o número da NF:"), m_nfProcurada);
    if (!nf)
        return;
    m_nfProcurada = *nf;
    if (!m_nfProcurada.isEmpty())
        if (auto r = titulos::LocalizarNF(m_titulos, m_nfProcurada); !r)
            platform::ui::showError(this, r.error());
}

void TFrmContas::LocalizarProximo()
{
    if (auto r = titulos::LocalizarProximaNF(m_titulos, m_nfProcurada); !r)
        platform::ui::showError(this, r.error());
}

void TFrmContas::ExcluirTitulo()
{
    if (m_titulos.isEmpty())
        return;
    if (!platform::ui::askYesCancel(this, QStringLiteral("Confirma a exclusão deste registro?")))
        return;
    if (platform::Status s = m_titulos.deleteRecord(); !s)
        platform::ui::showError(this, s.error());
}

void TFrmContas::ApagarTodos()
{
    if (!platform::ui::askYesCancelSafe(this, QStringLiteral("Confirma a exclusão de todos registros?")))
        return;
    if (m_titulos.isEditing())
        (void)m_titulos.cancel();
    while (!m_titulos.isEmpty())
        if (platform::Status s = m_titulos.deleteRecord(); !s) {
            platform::ui::showError(this, s.error());
            return;
        }
}

void TFrmContas::reject()
{
    // O fechamento passa pela saída do título, que lê antes o valor ainda no controle.
    if (platform::Status s = platform::ui::leaveWindow(this); !s) {
        if (!platform::ui::isSilentAbort(s.error()))
            platform::ui::showError(this, s.error());
        return;
    }
    QDialog::reject();
}

bool TFrmContas::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() == QEvent::FocusIn) {
        if (objeto == m_nf)
            preencherDaNota(titulos::CampoDaNota::Nota);
        else if (objeto == m_data)
            preencherDaNota(titulos::CampoDaNota::Data);
        else if (objeto == m_cca)
            preencherDaNota(titulos::CampoDaNota::Conta);
    }
    // Ao deixar a descrição de um título em digitação: grava e começa o próximo.
    if (objeto == m_descricao && evento->type() == QEvent::FocusOut && m_titulos.isEditing()) {
        const Qt::FocusReason motivo = static_cast<QFocusEvent *>(evento)->reason();
        if ((motivo == Qt::TabFocusReason || motivo == Qt::BacktabFocusReason || motivo == Qt::MouseFocusReason)
            && isVisible()) {
            QTimer::singleShot(0, this, [this] { SalvarEIncluir(); });
        }
    }
    if (objeto == m_valor && evento->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(evento)->text() == QStringLiteral(".")) {
        m_valor->end(false);
        m_valor->insert(QStringLiteral(","));
        return true;
    }
    return QDialog::eventFilter(objeto, evento);
}

} // namespace fiscal::janelas
