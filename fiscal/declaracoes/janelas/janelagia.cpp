// A exportação para a GIA: o diálogo dos dados e a janela da exportação.
#include "fiscal/declaracoes/janelas/janelagia.h"

#include "fiscal/declaracoes/exportacaosintegra.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/servicehooks.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace fiscal::declaracoes::janelas {

namespace {

QDateEdit *dataGia(QWidget *dono, const QDate &d, const QString &dica)
{
    auto *e = new QDateEdit(d, dono);
    e->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    e->setCalendarPopup(true);
    e->setToolTip(dica);
    return e;
}

/// Um rótulo que, clicado, abre a pesquisa de empresas.
class RotuloPesquisa : public QLabel {
public:
    RotuloPesquisa(const QString &texto, std::function<void()> aoClicar, QWidget *parent)
        : QLabel(texto, parent), m_aoClicar(std::move(aoClicar))
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *evento) override
    {
        if (evento->button() == Qt::LeftButton && rect().contains(evento->position().toPoint()) && m_aoClicar)
            m_aoClicar();
        QLabel::mouseReleaseEvent(evento);
    }

private:
    std::function<void()> m_aoClicar;
};

constexpr int kMaximoAndamento = 200;

} // namespace

TDadosGIA::TDadosGIA(QWidget *parent, ServicosGia &servicos) : QDialog(parent), m_s(servicos)
{
    platform::ui::declareHooks(this, {{"pesquisarEmpresa", bool(m_s.pesquisarEmpresa)},
                                      {"empresaAtual", bool(m_s.empresaAtual)}});
    setWindowTitle(QStringLiteral("Vorn"));
    auto *raiz = new QVBoxLayout(this);
    auto *grupo = new QGroupBox(QStringLiteral(" Seleção de empresa p/ exportação para GIA "), this);
    auto *f = new QFormLayout(grupo);
    // A empresa só se lê: troca-se pela pesquisa ("...", F2 no código, os rótulos).
    DBEdit1 = new QLineEdit(m_s.codigoEmpresa, grupo);
    DBEdit1->setReadOnly(true);
    DBEdit1->setMaximumWidth(DBEdit1->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 16);
    DBEdit2 = new QLineEdit(m_s.razaoSocial, grupo);
    DBEdit2->setReadOnly(true);
    DBEdit2->setMinimumWidth(280);
    SpeedButton2 = new QToolButton(grupo);
    SpeedButton2->setText(QStringLiteral("..."));
    SpeedButton2->setToolTip(QStringLiteral("Pesquisa empresa"));
    auto *pesquisaCampo = new QAction(QStringLiteral("Pesquisa Campo"), DBEdit1);
    pesquisaCampo->setShortcut(QKeySequence(Qt::Key_F2));
    pesquisaCampo->setShortcutContext(Qt::WidgetShortcut);
    DBEdit1->addAction(pesquisaCampo);
    DBEdit1->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto *rotuloCodigo = new RotuloPesquisa(QStringLiteral("Có&digo"), [this] { PesquisarEmpresa(); }, grupo);
    rotuloCodigo->setBuddy(DBEdit1);
    auto *rotuloRazao = new RotuloPesquisa(QStringLiteral("Razão Social"), [this] { PesquisarEmpresa(); }, grupo);
    auto *linhaEmpresa = new QHBoxLayout;
    linhaEmpresa->addWidget(rotuloCodigo);
    linhaEmpresa->addWidget(DBEdit1);
    linhaEmpresa->addWidget(rotuloRazao);
    linhaEmpresa->addWidget(DBEdit2, 1);
    linhaEmpresa->addWidget(SpeedButton2);
    f->addRow(linhaEmpresa);
    const int ano = m_s.exercicio.toInt();
    const QString obrigatorio = QStringLiteral("Campo de preenchimento obrigatório");
    DateTimePicker1 = dataGia(grupo, QDate(ano, 1, 1), obrigatorio);
    DateTimePicker2 = dataGia(grupo, QDate(ano, 1, 31), obrigatorio);
    const QString dicaUfesp = QStringLiteral("Preencher somente se for entre a referência 02/94 e 12/96");
    DateTimePicker3 = dataGia(grupo, QDate(1994, 1, 31), dicaUfesp);
    Edit1 = new QLineEdit(QStringLiteral("0,00"), grupo);
    Edit1->setToolTip(dicaUfesp);
    Check1 = new QCheckBox(QStringLiteral("Exportar verso da Gia"), grupo);
    Check2 = new QCheckBox(QStringLiteral("Exportar empresas subsequentes"), grupo);
    f->addRow(QStringLiteral("Data Inicial"), DateTimePicker1);
    f->addRow(QStringLiteral("Data Final"), DateTimePicker2);
    f->addRow(QStringLiteral("Data da UFESP"), DateTimePicker3);
    f->addRow(QStringLiteral("Valor da UFESP"), Edit1);
    f->addRow(Check1);
    f->addRow(Check2);
    raiz->addWidget(grupo);
    auto *botoes = new QHBoxLayout;
    BotaoOk = new QPushButton(QStringLiteral("&OK"), this);
    BotaoOk->setToolTip(QStringLiteral("Inicia a exportação da GIA"));
    BotaoOk->setDefault(true);
    BotaoCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    BotaoCancelar->setToolTip(QStringLiteral("Cancela e sai"));
    botoes->addStretch();
    botoes->addWidget(BotaoOk);
    botoes->addWidget(BotaoCancelar);
    raiz->addLayout(botoes);
    setTabOrder(DBEdit1, SpeedButton2);
    setTabOrder(SpeedButton2, DateTimePicker1);
    connect(BotaoOk, &QPushButton::clicked, this, [this] {
        opcoes = Conferir();
        if (opcoes)
            accept();
    });
    connect(BotaoCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { PesquisarEmpresa(); });
    connect(pesquisaCampo, &QAction::triggered, this, [this] { PesquisarEmpresa(); });
}

void TDadosGIA::PesquisarEmpresa()
{
    if (m_s.pesquisarEmpresa && m_s.pesquisarEmpresa(this) && m_s.empresaAtual) {
        m_s.empresaAtual(m_s);
        DBEdit1->setText(m_s.codigoEmpresa);
        DBEdit2->setText(m_s.razaoSocial);
    }
}

std::optional<OpcoesGia> TDadosGIA::Conferir()
{
    const QString formato = QStringLiteral("dd/MM/yyyy");
    auto conferido = ConferirPedidoGia(DateTimePicker1->date().toString(formato),
                                       DateTimePicker2->date().toString(formato), m_s.exercicio,
                                       DateTimePicker3->date(), Edit1->text(), Check1->isChecked());
    if (!conferido) {
        platform::ui::showInformation(this, conferido.error().message);
        return std::nullopt;
    }
    return *conferido;
}

TApuraGIA::TApuraGIA(QWidget *parent, const ServicosGia &servicos, bool subsequentes, OpcoesGia opcoes)
    : QDialog(parent), m_s(servicos), m_subsequentes(subsequentes), m_opcoes(std::move(opcoes))
{
    platform::ui::declareHooks(this, {{"exportar", bool(m_s.exportar)},
                                      {"salvarComo", bool(m_s.salvarComo)}});
    setWindowTitle(QStringLiteral("Vorn  -  Escrita Fiscal"));
    auto *raiz = new QVBoxLayout(this);
    auto *titulo = new QLabel(QStringLiteral("Exportação para GIA ..."), this);
    QFont negrito = titulo->font();
    negrito.setBold(true);
    titulo->setFont(negrito);
    raiz->addWidget(titulo);
    // A linha da empresa sendo exportada.
    auto *painel = new QFrame(this);
    painel->setFrameShape(QFrame::StyledPanel);
    auto *lp = new QHBoxLayout(painel);
    DBText2 = new QLabel(m_s.codigoEmpresa, painel);
    DBText1 = new QLabel(m_s.razaoSocial, painel);
    lp->addWidget(DBText2);
    lp->addWidget(DBText1, 1);
    raiz->addWidget(painel);
    NeatoMeter1 = new QProgressBar(this);
    NeatoMeter1->setRange(0, kMaximoAndamento);
    NeatoMeter1->setValue(0);
    raiz->addWidget(NeatoMeter1);
    auto *botoes = new QHBoxLayout;
    BitBtn1 = new QPushButton(QStringLiteral("&Iniciar"), this);
    BitBtn1->setDefault(true);
    BitBtn1->setAutoDefault(true);
    botoes->addStretch();
    botoes->addWidget(BitBtn1);
    botoes->addStretch();
    raiz->addLayout(botoes);
    resize(460, sizeHint().height());
    connect(BitBtn1, &QPushButton::clicked, this, [this] { (void)BitBtn1Click(); });
}

bool TApuraGIA::BitBtn1Click()
{
    NeatoMeter1->setRange(0, kMaximoAndamento);
    NeatoMeter1->setValue(0);
    if (BitBtn1->text() == QStringLiteral("&Fechar")) {
        BitBtn1->setText(QStringLiteral("&Iniciar"));
        accept();
        return true;
    }
    const ServicosGia::Andamento andamento = [this](const QString &codigo, const QString &razao, int posicao,
                                                    int total) {
        DBText2->setText(codigo);
        DBText1->setText(razao);
        NeatoMeter1->setValue(total > 0 ? kMaximoAndamento * posicao / total : 0);
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto arquivo = m_s.exportar(m_s.codigoEmpresa, m_subsequentes, m_opcoes, andamento);
    QApplication::restoreOverrideCursor();
    // Um erro encerra a exportação: nada é gravado e o botão segue "&Iniciar".
    if (!arquivo) {
        platform::ui::showError(this, MensagemErroExportacao(arquivo.error()));
        return false;
    }
    NeatoMeter1->setValue(kMaximoAndamento);
    if (!arquivo->avisos.isEmpty())
        platform::ui::showWarning(this, arquivo->avisos.join(u'\r'));
    const auto caminho = m_s.salvarComo ? m_s.salvarComo(this, QStringLiteral("GIA.TXT")) : std::nullopt;
    if (caminho) {
        if (const auto gravado = GravarArquivoDeclaracao(*caminho, arquivo->conteudo); !gravado) {
            platform::ui::showError(this, MensagemErroExportacao(gravado.error()));
            return false;
        }
    }
    BitBtn1->setText(QStringLiteral("&Fechar"));
    return true;
}

void MostrarDadosGia(QWidget *parent, ServicosGia servicos)
{
    TDadosGIA dados(parent, servicos);
    if (dados.exec() != QDialog::Accepted || !dados.opcoes)
        return;
    TApuraGIA apuracao(parent, servicos, dados.Check2->isChecked(), *dados.opcoes);
    apuracao.exec();
}

} // namespace fiscal::declaracoes::janelas
