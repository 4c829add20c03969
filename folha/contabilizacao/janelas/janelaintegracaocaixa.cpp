// A janela da integração da folha com o livro caixa do fiscal.
#include "folha/contabilizacao/janelas/janelaintegracaocaixa.h"

#include "platform/text/brdate.h"

#include "common/tabelas/camposfolha.h"
#include "common/regras/facilitadigitacao.h"
#include "folha/contabilizacao/janelas/pesquisacodigo.h"
#include "platform/errors/abort.h"
#include "platform/errors/logfailure.h"
#include "platform/ui/fieldcontrols.h"
#include "platform/ui/servicehooks.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace folha::contabilizacao::janelas {

namespace cf = folha::campos;
using platform::Status;

namespace {

constexpr char16_t kSecao[] = u"ItgrDPCx";

} // namespace

TFrmItgrCx::TFrmItgrCx(ContextoIntegracaoCaixa contexto, QWidget *parent) : QDialog(parent), m_c(std::move(contexto))
{
    platform::ui::declareHooks(this, {{"visualizar", bool(m_c.visualizar)},
                                      {"calendario", bool(m_c.calendario)}});
    setObjectName(QStringLiteral("TFrmItgrCx"));
    setWindowTitle(QStringLiteral("Integração com o VornEscrita: Livro Caixa - Competência ") + m_c.competencia);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Código: ") + m_c.empresa->field(cf::Codigo).asString()
                                     + QStringLiteral("   Razão Social: ")
                                     + m_c.empresa->field(cf::Razao_Social).asString(),
                                 this));
    auto *grupo = new QGroupBox(QStringLiteral("Código da empresa no VornEscrita"), this);
    auto *gh = new QHBoxLayout(grupo);
    DBEdtCodgEmprVNEF = new QLineEdit(m_c.empresa->field(cf::CodgEmprVNEF).asString(), grupo);
    DBEdtCodgEmprVNEF->setMaxLength(4);
    gh->addWidget(DBEdtCodgEmprVNEF);
    gh->addStretch();
    layout->addWidget(grupo);
    auto *competencia = new QLabel(QStringLiteral("Competência: ") + m_c.competencia, this);
    competencia->setAlignment(Qt::AlignCenter);
    layout->addWidget(competencia);
    auto *g = new QGridLayout;
    const char16_t *titulos[] = {u"Selecione o que será baixado:", u"Conta (F2)", u"Histórico (F2)", u"Data",
                                 u"Valor"};
    for (int c = 0; c < 5; ++c)
        g->addWidget(new QLabel(QString::fromUtf16(titulos[c]), this), 0, c);
    for (int t = 0; t < kQtdeTiposCaixa; ++t) {
        const TipoPagamentoCaixa &tipo = kTiposCaixa[static_cast<size_t>(t)];
        LinhaTipo &l = tipos[static_cast<size_t>(t)];
        const QString sufixo = QString::fromUtf16(tipo.sufixo);
        l.marca = new QCheckBox(QString::fromUtf16(tipo.marca), this);
        l.marca->setChecked(true);
        l.conta = new QLineEdit(this);
        l.historico = new QLineEdit(this);
        l.datas = new QLineEdit(this);
        l.valores = new QLineEdit(QStringLiteral("0,00"), this);
        l.conta->setMaxLength(4);
        l.historico->setMaxLength(4);
        l.conta->setObjectName(QStringLiteral("EdtCta") + sufixo);
        l.historico->setObjectName(QStringLiteral("EdtHist") + sufixo);
        l.datas->setObjectName(QStringLiteral("EdtDt") + sufixo);
        l.valores->setObjectName(QStringLiteral("EdtVlr") + sufixo);
        l.conta->setText(m_c.configuracao ? m_c.configuracao->readString(kSecao, QStringLiteral("Cta") + sufixo)
                                          : QString());
        l.historico->setText(m_c.configuracao ? m_c.configuracao->readString(kSecao, QStringLiteral("Hist") + sufixo)
                                              : QString());
        // A barra das datas entra sozinha; o ponto digitado num valor vira a vírgula
        // no fim do texto.
        platform::ui::installDateTyping(l.datas, comum::BarraDaDataNoCampo);
        platform::ui::installTypingAid(l.valores, &comum::PontoViraVirgulaNoCampo);
        // Caixa de valor vazia vira "0,00" ao sair; um valor que não se lê traz o
        // cursor de volta para a caixa, sem mensagem.
        connect(l.valores, &QLineEdit::editingFinished, this, [this, e = l.valores] {
            if (e->text().trimmed().isEmpty())
                e->setText(QStringLiteral("0,00"));
            if (!LerValores(e->text().trimmed()))
                QTimer::singleShot(0, e, [this, e] {
                    if (isVisible())
                        e->setFocus();
                });
        });
        g->addWidget(l.marca, t + 1, 0);
        g->addWidget(l.conta, t + 1, 1);
        g->addWidget(l.historico, t + 1, 2);
        g->addWidget(l.datas, t + 1, 3);
        g->addWidget(l.valores, t + 1, 4);
    }
    g->setColumnStretch(3, 3);
    g->setColumnStretch(4, 2);
    layout->addLayout(g);
    // A data dos salários com dez caracteres refaz a do IRRF; dez caracteres que não
    // são data dizem isso e deixam a do IRRF como está.
    connect(tipos[Salarios].datas, &QLineEdit::editingFinished, this, [this] {
        const QString salarios = tipos[Salarios].datas->text();
        const QString irrf = DataPadraoCaixa(Irrf, m_c.competencia, salarios);
        if (!irrf.isEmpty())
            tipos[Irrf].datas->setText(irrf);
        else if (salarios.size() == 10 && m_c.ui)
            m_c.ui->erro(platform::text::BrDate::notADateMessage(salarios));
    });
    LinhasCaixa inicio = lerCaixas();
    SugerirDatasCaixa(inicio, m_c.competencia, false);
    mostrar(inicio);

    auto *botoes = new QHBoxLayout;
    BttnCalendario = new QPushButton(QStringLiteral("&Calendário"), this);
    BttnInformarValores = new QPushButton(QStringLiteral("Informar &Valores"), this);
    BttnImprimirValores = new QPushButton(QStringLiteral("I&mprimir Valores"), this);
    BttnIntegrar = new QPushButton(QStringLiteral("&Integrar"), this);
    BttnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    BttnCalendario->setEnabled(static_cast<bool>(m_c.calendario));
    BttnImprimirValores->setEnabled(static_cast<bool>(m_c.visualizar));
    for (QPushButton *b : {BttnCalendario, BttnInformarValores, BttnImprimirValores, BttnIntegrar, BttnFechar})
        botoes->addWidget(b);
    layout->addLayout(botoes);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    layout->addWidget(ProgressBar1);
    connect(BttnInformarValores, &QPushButton::clicked, this, &TFrmItgrCx::BttnInformarValoresClick);
    connect(BttnIntegrar, &QPushButton::clicked, this, &TFrmItgrCx::BttnIntegrarClick);
    connect(BttnImprimirValores, &QPushButton::clicked, this, &TFrmItgrCx::BttnImprimirValoresClick);
    connect(BttnCalendario, &QPushButton::clicked, this, [this] {
        if (m_c.calendario)
            m_c.calendario(this);
    });
    connect(BttnFechar, &QPushButton::clicked, this, &QDialog::close);
}

LinhasCaixa TFrmItgrCx::lerCaixas() const
{
    LinhasCaixa linhas;
    for (size_t t = 0; t < tipos.size(); ++t)
        linhas[t] = {tipos[t].marca->isChecked(), tipos[t].conta->text().trimmed(), tipos[t].historico->text().trimmed(),
                     tipos[t].datas->text().trimmed(), tipos[t].valores->text().trimmed()};
    return linhas;
}

void TFrmItgrCx::mostrar(const LinhasCaixa &linhas)
{
    for (size_t t = 0; t < tipos.size(); ++t) {
        tipos[t].marca->setChecked(linhas[t].marcada);
        tipos[t].datas->setText(linhas[t].datas);
        tipos[t].valores->setText(linhas[t].valores);
    }
}

bool TFrmItgrCx::gravarCodigoEmpresa()
{
    platform::db::Table &e = *m_c.empresa;
    const QString codigo = DBEdtCodgEmprVNEF->text().trimmed();
    if (e.field(cf::CodgEmprVNEF).asString().trimmed() == codigo)
        return true;
    Status s = e.isEditing() ? Status() : e.edit();
    if (s) {
        e.field(cf::CodgEmprVNEF).setAsString(codigo);
        s = e.post();
    }
    if (!s) {
        platform::logFailure(e.cancel(), u"Integração do caixa: cancela a empresa");
        m_c.ui->erro(s.error().text());
    }
    return s.ok();
}

bool TFrmItgrCx::existe(const QString &arquivo, const QString &campo, const QString &codigo)
{
    platform::db::Table t(m_c.sessao);
    t.setDatabaseName(m_c.pastaFiscal);
    t.setTableName(arquivo);
    if (!t.exists() || !t.open())
        return false;
    const auto achou = t.locate(campo, {codigo});
    return achou && *achou;
}

void TFrmItgrCx::BttnInformarValoresClick()
{
    common::Ampulheta ampulheta(*m_c.ui);
    ProgressBar1->setValue(0);
    LinhasCaixa linhas = lerCaixas();
    const Status s = ReunirValoresCaixa(m_c, linhas);
    mostrar(linhas);
    if (!s)
        m_c.ui->erro(s.error().text());
    ProgressBar1->setValue(0);
}

void TFrmItgrCx::BttnIntegrarClick()
{
    if (!gravarCodigoEmpresa())
        return;
    LinhasCaixa linhas = lerCaixas();
    std::optional<ErroCaixa> foco;
    ProgressBar1->setValue(0);
    const Status s = IntegrarNoCaixa(
        m_c, linhas, [this](const QString &conta) { return existe(QStringLiteral("ContaCx.db"), cf::CodConta, conta); },
        [this](const QString &hist) { return existe(QStringLiteral("Historic.DB"), cf::CodHist, hist); }, *m_c.ui,
        &foco, [this](int porcento) { ProgressBar1->setValue(porcento); });
    if (foco) {
        const LinhaTipo &l = tipos[static_cast<size_t>(foco->tipo)];
        QLineEdit *caixas[] = {l.conta, l.historico, l.datas, l.valores};
        caixas[foco->caixa]->setFocus();
    } else if (s.ok() || platform::ui::isSilentAbort(s)) {
        mostrar(linhas);
    }
    if (!s && !platform::ui::isSilentAbort(s))
        m_c.ui->erro(s.error().text());
    ProgressBar1->setValue(s ? 100 : 0);
}

void TFrmItgrCx::BttnImprimirValoresClick()
{
    if (m_c.visualizar)
        m_c.visualizar(ResumoIntegracaoCaixa(lerCaixas()), QStringLiteral("Resumo Integração DP x Caixa"));
}

platform::report::Document ResumoIntegracaoCaixa(const LinhasCaixa &linhas)
{
    using platform::report::mm;
    using platform::report::TextItem;
    platform::report::Document doc;
    doc.title = QStringLiteral("Resumo Integração DP x Caixa");
    platform::report::Page pagina;
    pagina.size = QSizeF(mm(210), mm(297));
    const auto texto = [&pagina](double x, double y, double largura, const QString &t, const QFont &fonte) {
        TextItem item;
        item.box = platform::report::mmRect(x, y, largura, 5);
        item.origin = QPointF(mm(x), mm(y) + platform::report::TextMetrics::ascent(fonte));
        item.text = t;
        item.font = fonte;
        pagina.items.emplace_back(item);
    };
    QFont titulo(QStringLiteral("Arial"), 12);
    titulo.setBold(true);
    titulo.setUnderline(true);
    QFont negrito(QStringLiteral("Arial"), 9);
    negrito.setBold(true);
    const QFont normal(QStringLiteral("Arial"), 9);
    // Margens de 10 mm dos lados e 5 mm em cima.
    texto(10, 8, 190, QStringLiteral("RESUMO DA INTEGRAÇÃO DA FOLHA COM O LIVRO CAIXA"), titulo);
    const double colunas[] = {10, 70, 90, 110, 160};
    const char16_t *cabecalhos[] = {u"", u"Conta", u"Hist.", u"Data", u"Valor"};
    for (int c = 1; c < 5; ++c)
        texto(colunas[c], 20, 40, QString::fromUtf16(cabecalhos[c]), negrito);
    for (int t = 0; t < kQtdeTiposCaixa; ++t) {
        const LinhaCaixa &l = linhas[static_cast<size_t>(t)];
        const double y = 27 + 6 * t;
        const QString valores[] = {QString::fromUtf16(kTiposCaixa[static_cast<size_t>(t)].rotulo), l.conta, l.historico,
                                   l.datas, l.valores};
        for (int c = 0; c < 5; ++c)
            texto(colunas[c], y, c == 3 ? 48 : 40, valores[c], normal);
    }
    doc.pages.push_back(std::move(pagina));
    return doc;
}

void TFrmItgrCx::PesquisarClick()
{
    auto *caixa = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    if (!caixa || caixa == DBEdtCodgEmprVNEF)
        return;
    const bool historico = caixa->objectName().startsWith(QStringLiteral("EdtHist"));
    platform::db::Table t(m_c.sessao);
    t.setDatabaseName(m_c.pastaFiscal);
    t.setTableName(historico ? QStringLiteral("Historic.DB") : QStringLiteral("ContaCx.db"));
    if (!t.exists() || !t.open()) {
        m_c.ui->erro(QStringLiteral("A tabela ") + t.tableName() + QStringLiteral(" do VornEscrita não foi encontrada."));
        return;
    }
    const QString codigo = historico ? QString(cf::CodHist) : QString(cf::CodConta);
    TPesquisaCodigo pesquisa(historico ? QStringLiteral("Pesquisa de Históricos") : QStringLiteral("Pesquisa de Contas"),
                             t, {{codigo, QStringLiteral("Código"), true}, {cf::Descricao_SemAcento, QStringLiteral("Descrição"), true}},
                             this);
    if (pesquisa.exec() == QDialog::Accepted)
        caixa->setText(pesquisa.codigoEscolhido());
}

void TFrmItgrCx::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F2) {
        PesquisarClick();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TFrmItgrCx::done(int resultado)
{
    gravarCodigoEmpresa();
    if (m_c.configuracao)
        for (size_t t = 0; t < tipos.size(); ++t) {
            const QString sufixo = QString::fromUtf16(kTiposCaixa[t].sufixo);
            platform::logFailure(m_c.configuracao->writeString(kSecao, QStringLiteral("Cta") + sufixo,
                                                                tipos[t].conta->text()),
                                 u"Integração do caixa: conta na configuração");
            platform::logFailure(m_c.configuracao->writeString(kSecao, QStringLiteral("Hist") + sufixo,
                                                                tipos[t].historico->text()),
                                 u"Integração do caixa: histórico na configuração");
        }
    QDialog::done(resultado);
}

} // namespace folha::contabilizacao::janelas
