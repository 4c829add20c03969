// "Integração da Escrita Fiscal com a Contabilidade".
#include "fiscal/integracaocontabil/janelas/integracaocontabilescrita.h"

#include "common/regras/facilitadigitacao.h"
#include "fiscal/contabil/janelas/pesquisascontabeis.h"
#include "platform/errors/abort.h"
#include "platform/text/brdate.h"
#include "platform/ui/fieldcontrols.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/servicehooks.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace fiscal::integracaocontabil::janelas {

namespace {

using platform::text::BrDate;

QLineEdit *SomenteLeitura(const QString &texto, QWidget *dono)
{
    auto *e = new QLineEdit(texto, dono);
    e->setReadOnly(true);
    return e;
}

} // namespace

TIntegracaoContabilEscrita::TIntegracaoContabilEscrita(QWidget *parent, const QString &codigo,
                                                       const QString &razaoSocial, const QDate &inicial,
                                                       const QDate &final, ServicosIntegracaoContabil servicos)
    : QDialog(parent), m_servicos(std::move(servicos))
{
    platform::ui::declareHooks(this, {{"integrar", bool(m_servicos.integrar)},
                                      {"escolherOrigem", bool(m_servicos.escolherOrigem)},
                                      {"escolherDestino", bool(m_servicos.escolherDestino)}});
    setWindowTitle(QStringLiteral("Integração da Escrita Fiscal com a Contabilidade"));
    auto *layout = new QVBoxLayout(this);
    m_codigo = SomenteLeitura(codigo, this);
    m_razao = SomenteLeitura(razaoSocial, this);
    m_codigoDestino = SomenteLeitura(codigo, this);
    m_razaoDestino = SomenteLeitura(razaoSocial, this);
    for (QLineEdit *e : {m_codigo, m_codigoDestino})
        e->setMaximumWidth(60);
    for (QLineEdit *e : {m_razao, m_razaoDestino})
        e->setMinimumWidth(280);

    // Os dois grupos das empresas: a de origem troca a atual e leva o destino junto.
    const struct {
        const char *titulo, *rotulo;
        QLineEdit *codigo, *razao;
        bool origem;
    } grupos[] = {{" Selecione uma empresa ", "Có&digo", m_codigo, m_razao, true},
                  {" Selecione a empresa destinatária ", "&Código", m_codigoDestino, m_razaoDestino, false}};
    for (const auto &g : grupos) {
        auto *caixa = new QGroupBox(QString::fromUtf8(g.titulo), this);
        auto *linha = new QHBoxLayout(caixa);
        auto *rotulo = new QLabel(QString::fromUtf8(g.rotulo), caixa);
        auto *pesquisa = new QPushButton(QStringLiteral("..."), caixa);
        pesquisa->setFixedWidth(30);
        rotulo->setBuddy(pesquisa);
        linha->addWidget(rotulo);
        linha->addWidget(g.codigo);
        linha->addWidget(pesquisa);
        linha->addWidget(new QLabel(QStringLiteral("Razão Social"), caixa));
        linha->addWidget(g.razao, 1);
        layout->addWidget(caixa);
        const bool origem = g.origem;
        connect(pesquisa, &QPushButton::clicked, this, [this, origem] {
            const EscolhaEmpresa &escolher = origem ? m_servicos.escolherOrigem : m_servicos.escolherDestino;
            if (!escolher)
                return;
            const auto e = escolher();
            if (!e)
                return;
            if (origem) {
                m_codigo->setText(e->first);
                m_razao->setText(e->second);
            }
            m_codigoDestino->setText(e->first);
            m_razaoDestino->setText(e->second);
        });
    }

    auto *datas = new QGroupBox(QStringLiteral(" Datas e Livros "), this);
    auto *grade = new QGridLayout(datas);
    const auto texto = [](const QDate &d, const char *padrao) {
        return d.isValid() ? BrDate::formatDate(d) : QString::fromLatin1(padrao);
    };
    m_inicial = new QLineEdit(texto(inicial, "01/01/2003"), datas);
    m_final = new QLineEdit(texto(final, "31/01/2003"), datas);
    for (QLineEdit *d : {m_inicial, m_final})
        platform::ui::installDateTyping(d, comum::BarraDaDataNoCampo);
    grade->addWidget(new QLabel(QStringLiteral("Data Inicial"), datas), 0, 0);
    grade->addWidget(m_inicial, 0, 1);
    grade->addWidget(new QLabel(QStringLiteral("Data Final"), datas), 1, 0);
    grade->addWidget(m_final, 1, 1);
    const struct {
        Origem origem;
        const char *texto;
        bool marcada;
    } caixas[] = {{Origem::Entradas, "Reg. de &Entradas", true},      {Origem::Saidas, "Reg. de &Saídas", true},
                  {Origem::Servicos, "Reg. de Ser&viços", true},      {Origem::ContasRecebidas, "Contas Recebidas", true},
                  {Origem::ContasPagas, "Contas Pagas", true},        {Origem::Ecf, "ECF - Cupom Fiscal", true},
                  {Origem::ContasReceber, "Contas a Receber", false}, {Origem::ContasPagar, "Contas a Pagar", false}};
    int n = 0;
    for (const auto &c : caixas) {
        auto *cb = new QCheckBox(QString::fromUtf8(c.texto), datas);
        cb->setChecked(c.marcada);
        m_origens[static_cast<size_t>(c.origem)] = cb;
        grade->addWidget(cb, 2 + n / 2, n % 2);
        ++n;
    }
    layout->addWidget(datas);

    // O andamento: o rótulo da etapa e a barra de 0 a 100.
    m_status = new QLabel(QStringLiteral("- - -"), this);
    m_progresso = new QProgressBar(this);
    m_progresso->setRange(0, 100);
    m_progresso->setValue(0);
    for (QWidget *w : std::initializer_list<QWidget *>{m_status, m_progresso})
        layout->addWidget(w);
    auto *botoes = new QDialogButtonBox(this);
    QPushButton *iniciar = botoes->addButton(QStringLiteral("&Iniciar"), QDialogButtonBox::ActionRole);
    m_fechar = botoes->addButton(QStringLiteral("&Fechar"), QDialogButtonBox::RejectRole);
    layout->addWidget(botoes);
    connect(iniciar, &QPushButton::clicked, this, &TIntegracaoContabilEscrita::BotaoIniciarClick);
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *fecharJanela = new QAction(QStringLiteral("Fechar janela"), this);
    fecharJanela->setShortcut(Qt::Key_Escape);
    addAction(fecharJanela);
    setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(fecharJanela, &QAction::triggered, this, &QDialog::reject);
    fiscal::janelas::AdicionarCalculadoraF9(this);
}

void TIntegracaoContabilEscrita::BotaoIniciarClick()
{
    PedidoIntegracao p;
    p.inicial = BrDate::parseDate(m_inicial->text().trimmed());
    p.final = BrDate::parseDate(m_final->text().trimmed());
    if (!p.inicial.isValid()) {
        platform::ui::showError(this, QStringLiteral("Data inicial inválida."));
        m_inicial->setFocus();
        return;
    }
    if (!p.final.isValid()) {
        platform::ui::showError(this, QStringLiteral("Data final inválida."));
        m_final->setFocus();
        return;
    }
    for (size_t i = 0; i < m_origens.size(); ++i)
        p.origens[i] = m_origens[i]->isChecked();
    if (!m_servicos.integrar)
        return;
    m_status->setText(QStringLiteral("Localizando Contas"));
    m_progresso->setValue(30);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto r = m_servicos.integrar(p, m_codigo->text(), m_codigoDestino->text());
    QApplication::restoreOverrideCursor();
    if (!r) {
        m_progresso->setValue(0);
        m_status->setText(QStringLiteral("- - -"));
        if (!platform::ui::isSilentAbort(r.error()))
            platform::ui::showError(this, r.error());
        m_fechar->setFocus();
        return;
    }
    m_progresso->setValue(100);
    m_status->setText(QStringLiteral("Concluído"));
    platform::ui::showInformation(this, MensagemIntegracao(*r));
    m_fechar->setFocus();
}

} // namespace fiscal::integracaocontabil::janelas
