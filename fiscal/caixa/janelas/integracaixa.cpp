#include "fiscal/caixa/janelas/integracaixa.h"

#include "common/regras/facilitadigitacao.h"
#include "platform/text/brdate.h"
#include "platform/ui/fieldcontrols.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/servicehooks.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

namespace fiscal::janelas {

namespace {

QGroupBox *grupoEmpresa(QWidget *dono, const QString &titulo, const QString &rotulo, QLineEdit *&codigo,
                        QLabel *&razao, const EscolhaEmpresaCaixa &escolher, const std::function<void(const QString &, const QString &)> &depois)
{
    auto *g = new QGroupBox(titulo, dono);
    auto *h = new QHBoxLayout(g);
    auto *rotuloCodigo = new QLabel(g);
    h->addWidget(rotuloCodigo);
    // O código só se lê; com o foco nele, F2 ("Pesquisa Campo") abre o seletor, como o botão.
    codigo->setParent(g);
    codigo->setReadOnly(true);
    codigo->setMaximumWidth(codigo->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 16);
    h->addWidget(codigo);
    auto *busca = new QToolButton(g);
    busca->setText(QStringLiteral("..."));
    if (rotulo.contains(u'&')) {
        // O "&" é o atalho da pesquisa da empresa e não aparece.
        rotuloCodigo->setText(rotulo);
        rotuloCodigo->setBuddy(busca);
    } else {
        // Só a letra sublinhada: Alt+D é de "Desfazer integração deste período".
        rotuloCodigo->setTextFormat(Qt::RichText);
        rotuloCodigo->setText(rotulo);
    }
    h->addWidget(busca);
    h->addWidget(new QLabel(QStringLiteral("Razão Social"), g));
    h->addWidget(razao, 1);
    if (escolher) {
        const auto pesquisar = [escolher, depois] {
            if (auto e = escolher())
                depois(e->first, e->second);
        };
        QObject::connect(busca, &QToolButton::clicked, dono, pesquisar);
        auto *f2 = new QShortcut(QKeySequence(Qt::Key_F2), codigo, nullptr, nullptr, Qt::WidgetShortcut);
        QObject::connect(f2, &QShortcut::activated, dono, pesquisar);
    }
    return g;
}

} // namespace

TIntegraCaixa::TIntegraCaixa(QWidget *parent, const QString &exercicio, const QString &codigo,
                             const QString &razaoSocial, const QDate &inicial, const QDate &final,
                             ServicosIntegraCaixa servicos)
    : QDialog(parent), m_exercicio(exercicio), m_servicosIntegracao(std::move(servicos))
{
    platform::ui::declareHooks(this, {{"integrar", bool(m_servicosIntegracao.integrar)},
                                      {"preferencias", bool(m_servicosIntegracao.preferencias)},
                                      {"escolherOrigem", bool(m_servicosIntegracao.escolherOrigem)},
                                      {"escolherDestino", bool(m_servicosIntegracao.escolherDestino)}});
    setWindowTitle(QStringLiteral("Integração"));
    auto *layout = new QVBoxLayout(this);
    m_codigo = new QLineEdit(codigo, this);
    m_razao = new QLabel(razaoSocial, this);
    m_codigoDestino = new QLineEdit(codigo, this);
    m_razaoDestino = new QLabel(razaoSocial, this);
    layout->addWidget(grupoEmpresa(this, QStringLiteral(" Selecione uma empresa "),
                                   QStringLiteral("Có<u>d</u>igo"), m_codigo, m_razao,
                                   m_servicosIntegracao.escolherOrigem, [this](const QString &c, const QString &r) {
                                       m_codigo->setText(c);
                                       m_razao->setText(r);
                                       m_codigoDestino->setText(c);
                                       m_razaoDestino->setText(r);
                                   }));
    layout->addWidget(grupoEmpresa(this, QStringLiteral(" Selecione a empresa destinatária "),
                                   QStringLiteral("&Código"), m_codigoDestino,
                                   m_razaoDestino, m_servicosIntegracao.escolherDestino,
                                   [this](const QString &c, const QString &r) {
                                       m_codigoDestino->setText(c);
                                       m_razaoDestino->setText(r);
                                   }));
    // O Tab segue a tela: o código da origem e o seu botão, depois os do destino.
    const auto botaoDe = [](QLineEdit *codigo) { return codigo->parentWidget()->findChild<QToolButton *>(); };
    QWidget::setTabOrder(m_codigo, botaoDe(m_codigo));
    QWidget::setTabOrder(botaoDe(m_codigo), m_codigoDestino);
    QWidget::setTabOrder(m_codigoDestino, botaoDe(m_codigoDestino));
    auto *datas = new QGroupBox(QStringLiteral(" Datas e Livros "), this);
    auto *g = new QGridLayout(datas);
    const auto texto = [](const QDate &d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); };
    m_inicial = new QLineEdit(texto(inicial), datas);
    m_final = new QLineEdit(texto(final), datas);
    for (QLineEdit *d : {m_inicial, m_final})
        platform::ui::installDateTyping(d, comum::BarraDaDataNoCampo);
    g->addWidget(new QLabel(QStringLiteral("Data Inicial"), datas), 0, 0);
    g->addWidget(m_inicial, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Data Final"), datas), 1, 0);
    g->addWidget(m_final, 1, 1);
    m_entradas = new QCheckBox(QStringLiteral("Reg. de &Entradas x Livro Caixa"), datas);
    m_saidas = new QCheckBox(QStringLiteral("Reg. de &Saídas x Livro Caixa"), datas);
    m_servicos = new QCheckBox(QStringLiteral("Reg. de Ser&viços x Livro Caixa"), datas);
    m_ecf = new QCheckBox(QStringLiteral("Reg. de ECF com Reg. de Saídas"), datas);
    m_recebidas = new QCheckBox(QStringLiteral("Contas Recebidas x Livro Caixa"), datas);
    m_pagas = new QCheckBox(QStringLiteral("Contas Pagas x Livro Caixa"), datas);
    m_folha = new QCheckBox(QStringLiteral("Folha de Pagamento x Livro Caixa"), datas);
    m_folha->setVisible(false);
    int linha = 2;
    for (QCheckBox *cb : {m_entradas, m_saidas, m_servicos, m_ecf, m_recebidas, m_pagas, m_folha})
        g->addWidget(cb, linha++, 0, 1, 2);
    m_cfopEcf = new QLineEdit(QStringLiteral("5102"), datas);
    m_cfopEcf->setMaxLength(4);
    g->addWidget(new QLabel(QStringLiteral("CFOP/ECF"), datas), linha, 0);
    g->addWidget(m_cfopEcf, linha++, 1);
    auto *nota = new QLabel(QStringLiteral("Obs.: a integração com livro diário deve ser realizada no módulo de "
                                           "contabilidade. O campo CFOP somente será utilizado se não estiver "
                                           "preenchido no ECF."),
                            datas);
    nota->setWordWrap(true);
    g->addWidget(nota, linha++, 0, 1, 2);
    layout->addWidget(datas);
    m_desfazer = new QCheckBox(QStringLiteral("&Desfazer integração deste período"), this);
    layout->addWidget(m_desfazer);
    connect(m_desfazer, &QCheckBox::toggled, this, [this](bool on) {
        m_folha->setVisible(on);
        if (!on)
            m_folha->setChecked(false);
        // A caixa a mais não aperta a observação: a janela cresce e volta.
        adjustSize();
    });
    m_status = new QLabel(QStringLiteral("Tabela: ---"), this);
    m_progresso = new QProgressBar(this);
    m_progresso->setRange(0, 100);
    m_progresso->setValue(0);
    layout->addWidget(m_status);
    layout->addWidget(m_progresso);
    auto *botoes = new QHBoxLayout;
    auto *iniciar = new QPushButton(QStringLiteral("&Iniciar"), this);
    m_fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    botoes->addStretch();
    botoes->addWidget(iniciar);
    botoes->addWidget(m_fechar);
    layout->addLayout(botoes);
    connect(iniciar, &QPushButton::clicked, this, &TIntegraCaixa::IniciarClick);
    connect(m_fechar, &QPushButton::clicked, this, &QDialog::reject);
}

void TIntegraCaixa::IniciarClick()
{
    caixa::PedidoIntegracaoCaixa p;
    p.inicial = platform::text::BrDate::parseDate(m_inicial->text().trimmed());
    p.final = platform::text::BrDate::parseDate(m_final->text().trimmed());
    p.entradas = m_entradas->isChecked();
    p.saidas = m_saidas->isChecked();
    p.servicos = m_servicos->isChecked();
    p.ecf = m_ecf->isChecked();
    p.cfopEcf = m_cfopEcf->text().trimmed();
    p.recebidas = m_recebidas->isChecked();
    p.pagas = m_pagas->isChecked();
    p.desfazer = m_desfazer->isChecked();
    p.folha = p.desfazer && m_folha->isChecked();
    const caixa::PreferenciasIntegracao pref =
        m_servicosIntegracao.preferencias ? m_servicosIntegracao.preferencias() : caixa::PreferenciasIntegracao{};
    if (auto recusa = caixa::RecusaIntegracaoCaixa(p, pref, m_exercicio)) {
        if (recusa->startsWith(QStringLiteral("Data ")))
            platform::ui::showError(this, *recusa);
        else
            platform::ui::showInformation(this, *recusa);
        return;
    }
    if (!m_servicosIntegracao.integrar)
        return;
    const QString destino = m_codigoDestino->text().isEmpty() ? m_codigo->text() : m_codigoDestino->text();
    m_status->setText(QStringLiteral("Tabela: Caix") + destino + QStringLiteral(".DB"));
    m_progresso->setValue(30);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto r = m_servicosIntegracao.integrar(p, destino);
    QApplication::restoreOverrideCursor();
    if (!r) {
        m_progresso->setValue(0);
        m_status->setText(QStringLiteral("Tabela: ---"));
        platform::ui::showError(this, r.error());
        return;
    }
    m_progresso->setValue(100);
    m_status->setText(QStringLiteral("Concluído"));
    platform::ui::showInformation(this, caixa::MensagemIntegracaoCaixa(p));
    m_fechar->setFocus();
}

} // namespace fiscal::janelas
