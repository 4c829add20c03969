// A planilha de pagamento e a relação bancária.
#include "folha/pagamentos/janelas/janelaspagamentos.h"

#include "folha/shell/janelas/campocompetencia.h"

#include "common/regras/facilitadigitacao.h"
#include "common/tabelas/camposfolha.h"
#include "platform/errors/abort.h"
#include "platform/errors/logfailure.h"
#include "platform/text/brformat.h"
#include "platform/ui/exitchecks.h"
#include "platform/ui/fieldcontrols.h"
#include "platform/ui/servicehooks.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace folha::janelas {

namespace cf = folha::campos;
using namespace folha::pagamentos;

namespace {

// O texto de uma caixa de valor que não é valor.
QString MensagemValorInvalido(const QString &texto, const QString &caixa)
{
    return QStringLiteral("'%1' não é um valor válido (%2).").arg(texto, caixa);
}

QString textoEmpresa(platform::db::Table *t, const QString &campo)
{
    if (!t || !t->isActive() || t->isEmpty())
        return {};
    platform::db::Field *f = t->findField(campo);
    return f ? f->asString() : QString();
}

QString formatar(Moeda v, const char16_t *mascara)
{
    return platform::text::BrFormat::format(v, mascara, platform::text::BrFormat::Rounding::HalfAwayFromZero);
}

/// O grupo " Identificação " com o código, a razão social e o botão do seletor.
QGroupBox *grupoEmpresa(QWidget *dono, QLabel *&codigo, QLabel *&razao, const std::function<void()> &trocar)
{
    auto *g = new QGroupBox(QStringLiteral(" Identificação "), dono);
    auto *h = new QHBoxLayout(g);
    h->addWidget(new QLabel(QStringLiteral("Código"), g));
    codigo = new QLabel(g);
    codigo->setFrameShape(QFrame::Panel);
    codigo->setFrameShadow(QFrame::Sunken);
    h->addWidget(codigo);
    h->addWidget(new QLabel(QStringLiteral("Razão Social"), g));
    razao = new QLabel(g);
    razao->setFrameShape(QFrame::Panel);
    razao->setFrameShadow(QFrame::Sunken);
    h->addWidget(razao, 1);
    auto *b = new QPushButton(QStringLiteral("..."), g);
    b->setObjectName(QStringLiteral("SpeedButton2"));
    b->setToolTip(QStringLiteral("Razão Social"));
    b->setAutoDefault(false);
    b->setMaximumWidth(32);
    QObject::connect(b, &QPushButton::clicked, dono, [trocar] {
        if (trocar)
            trocar();
    });
    h->addWidget(b);
    return g;
}

} // namespace

// ---------------------------------------------------------------------------
// Planilha de pagamento

TFrmPlanilhaDePagamento::TFrmPlanilhaDePagamento(ContextoPlanilha contexto, QWidget *parent)
    : QDialog(parent), m_c(std::move(contexto))
{
    platform::ui::declareHooks(this, {{"escolherVerba", bool(m_c.escolherVerba)},
                                      {"selecionarEmpresa", bool(m_c.selecionarEmpresa)},
                                      {"visualizar", bool(m_c.visualizar)}});
    setObjectName(QStringLiteral("TFrmPlanilhaDePagamento"));
    setWindowTitle(QStringLiteral("Planilha de Pagamento"));
    auto *raiz = new QVBoxLayout(this);
    raiz->addWidget(grupoEmpresa(this, m_codigo, m_razao, [this] {
        if (m_c.selecionarEmpresa)
            m_c.selecionarEmpresa();
        atualizarEmpresa();
    }));
    auto *listas = new QGridLayout;
    listas->addWidget(new QLabel(QStringLiteral("Proventos (máx. 7)"), this), 0, 0);
    listas->addWidget(new QLabel(QStringLiteral("duplo clique exclui a verba"), this), 0, 1, Qt::AlignCenter);
    listas->addWidget(new QLabel(QStringLiteral("Descontos (máx. 4)"), this), 0, 2);
    m_proventos = new QListWidget(this);
    m_proventos->setObjectName(QStringLiteral("LstBxProventos"));
    m_descontos = new QListWidget(this);
    m_descontos->setObjectName(QStringLiteral("LstBxDescontos"));
    listas->addWidget(m_proventos, 1, 0, 1, 2);
    listas->addWidget(m_descontos, 1, 2);
    raiz->addLayout(listas, 1);
    auto *botoes = new QHBoxLayout;
    auto *adicionar = new QPushButton(QStringLiteral("Adicionar Verba"), this);
    adicionar->setObjectName(QStringLiteral("BttnAdicionar"));
    auto *imprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
    imprimir->setObjectName(QStringLiteral("BttnImprimir"));
    auto *fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    fechar->setObjectName(QStringLiteral("BttnFechar"));
    for (QPushButton *b : {adicionar, imprimir, fechar}) {
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    raiz->addLayout(botoes);
    connect(adicionar, &QPushButton::clicked, this, &TFrmPlanilhaDePagamento::BttnAdicionarClick);
    connect(imprimir, &QPushButton::clicked, this, &TFrmPlanilhaDePagamento::BttnImprimirClick);
    connect(fechar, &QPushButton::clicked, this, &TFrmPlanilhaDePagamento::BttnFecharClick);
    connect(m_proventos, &QListWidget::itemDoubleClicked, this, [this] { LstBxDblClick(m_proventos); });
    connect(m_descontos, &QListWidget::itemDoubleClicked, this, [this] { LstBxDblClick(m_descontos); });
    // "Fechar Janela" (Esc) grava como "&Fechar"; o botão da barra de título não grava.
    auto *fecharJanela = new QAction(QStringLiteral("Fechar Janela"), this);
    fecharJanela->setObjectName(QStringLiteral("FecharJanela1"));
    fecharJanela->setShortcut(QKeySequence(Qt::Key_Escape));
    connect(fecharJanela, &QAction::triggered, this, &TFrmPlanilhaDePagamento::BttnFecharClick);
    addAction(fecharJanela);
    setContextMenuPolicy(Qt::ActionsContextMenu);

    m_proventos->addItems(LerItensPlanilha(ArquivoItensPlanilha(m_c.pastaInstalacao, ListaPlanilha::Proventos)));
    m_descontos->addItems(LerItensPlanilha(ArquivoItensPlanilha(m_c.pastaInstalacao, ListaPlanilha::Descontos)));
    atualizarEmpresa();
    resize(640, 360);
}

TFrmPlanilhaDePagamento::~TFrmPlanilhaDePagamento() = default;

void TFrmPlanilhaDePagamento::atualizarEmpresa()
{
    m_codigo->setText(textoEmpresa(m_c.Empresas, cf::Codigo));
    m_razao->setText(textoEmpresa(m_c.Empresas, cf::Razao_Social));
}

namespace {

QStringList itensDe(QListWidget *l)
{
    QStringList r;
    for (int i = 0; i < l->count(); ++i)
        r << l->item(i)->text();
    return r;
}

} // namespace

void TFrmPlanilhaDePagamento::BttnAdicionarClick()
{
    const auto verba = m_c.escolherVerba ? m_c.escolherVerba() : std::nullopt;
    if (!verba)
        return;
    const bool provento = verba->provento == u"P";
    QListWidget *lista = provento ? m_proventos : m_descontos;
    QStringList itens = itensDe(lista);
    const QString texto = TextoItemPlanilha(verba->codigo, verba->descricao);
    if (AdicionarItemPlanilha(itens, MaximoItensPlanilha(provento ? ListaPlanilha::Proventos : ListaPlanilha::Descontos),
                              texto))
        lista->addItem(texto);
}

void TFrmPlanilhaDePagamento::LstBxDblClick(QListWidget *lista)
{
    if (lista->count() > 0)
        delete lista->takeItem(std::max(lista->currentRow(), 0));
    if (lista->count() == 0)
        BttnAdicionarClick();
}

void TFrmPlanilhaDePagamento::BttnImprimirClick()
{
    const auto t = [this](const QString &campo) { return textoEmpresa(m_c.Empresas, campo); };
    EmpresaPlanilha empresa{t(cf::CGC_MF), t(cf::Razao_Social),
                            EnderecoPlanilha(t(cf::Endereco), t(cf::Numero), t(cf::Complemento), t(cf::Bairro),
                                             t(cf::Municipio), t(cf::UF), t(cf::Cep))};
    std::vector<FuncionarioPlanilha> funcionarios;
    if (m_c.Func) {
        auto lidos = LerFuncionariosPlanilha(*m_c.Func, m_c.SalAltr, m_c.competencia);
        if (!lidos) {
            m_c.ui->erro(lidos.error().text());
            return;
        }
        funcionarios = std::move(*lidos);
    }
    auto doc = DocumentoPlanilha(m_c.competencia, empresa, itensDe(m_proventos), itensDe(m_descontos), funcionarios);
    if (!doc) {
        m_c.ui->erro(doc.error().text());
        return;
    }
    if (m_c.visualizar)
        m_c.visualizar(doc->toDocument(), windowTitle());
}

void TFrmPlanilhaDePagamento::BttnFecharClick()
{
    for (const auto &[lista, qual] : {std::pair{m_proventos, ListaPlanilha::Proventos},
                                      std::pair{m_descontos, ListaPlanilha::Descontos}}) {
        if (platform::Status s = GravarItensPlanilha(ArquivoItensPlanilha(m_c.pastaInstalacao, qual), itensDe(lista)); !s) {
            m_c.ui->erro(s.error().text());
            return;
        }
    }
    accept();
}

// ---------------------------------------------------------------------------
// Relação bancária

TFrmRelBanc::TFrmRelBanc(ContextoRelBanc contexto, QWidget *parent) : QDialog(parent), m_c(std::move(contexto))
{
    platform::ui::declareHooks(this, {{"conferirCompetencia", bool(m_c.conferirCompetencia)},
                                      {"competenciaMudou", bool(m_c.competenciaMudou)},
                                      {"selecionarEmpresa", bool(m_c.selecionarEmpresa)},
                                      {"marcarCopias", bool(m_c.marcarCopias)},
                                      {"visualizar", bool(m_c.visualizar)},
                                      {"selecionarEmpresas", bool(m_c.selecionarEmpresas)},
                                      {"posicionarEmpresa", bool(m_c.posicionarEmpresa)}});
    setObjectName(QStringLiteral("TFrmRelBanc"));
    setWindowTitle(QStringLiteral("Relação Bancária"));
    auto *raiz = new QVBoxLayout(this);
    raiz->addWidget(grupoEmpresa(this, m_codigo, m_razao, [this] {
        if (m_c.selecionarEmpresa)
            m_c.selecionarEmpresa();
        mostrarEmpresa();
    }));
    mostrarEmpresa();

    auto *meio = new QHBoxLayout;
    auto *comp = new QGroupBox(QStringLiteral(" Competência "), this);
    auto *vc = new QVBoxLayout(comp);
    // A competência ganha a barra enquanto é digitada ("1026" vira "10/26") e é
    // conferida ao sair da caixa (salvo para "&Fechar"): a válida passa a ser a atual.
    auto regras = RegrasCompetenciaConferida(
        [this](const QString &c) { return !m_c.conferirCompetencia || m_c.conferirCompetencia(c.trimmed()); }, false);
    regras.accepted = [this](platform::ui::FieldExit &) {
        if (m_c.competenciaMudou)
            m_c.competenciaMudou(m_competencia->text().trimmed());
    };
    auto *campoCompetencia = new platform::ui::CompetenceEdit(std::move(regras), comp);
    m_competencia = campoCompetencia->edit();
    m_competencia->setObjectName(QStringLiteral("Edit1"));
    m_competencia->setText(m_c.competencia);
    vc->addWidget(campoCompetencia);
    meio->addWidget(comp);
    auto *folhas = new QGroupBox(QStringLiteral(" Folha de "), this);
    auto *vf = new QVBoxLayout(folhas);
    const std::pair<const char16_t *, FolhaBanco> opcoes[] = {{u"Folha Mensal", FolhaBanco::Mensal},
                                                              {u"&Adiantamento", FolhaBanco::Adiantamento},
                                                              {u"13º Salário 1ª Parcela", FolhaBanco::Decimo1},
                                                              {u"13º Salário 2ª Parcela", FolhaBanco::Decimo2}};
    int n = 0;
    for (const auto &[texto, folha] : opcoes) {
        auto *r = new QRadioButton(QString::fromUtf16(texto), folhas);
        r->setObjectName(QStringLiteral("RadioButton%1").arg(++n));
        r->setChecked(folha == FolhaBanco::Mensal);
        connect(r, &QRadioButton::clicked, this, [this, f = folha] { escolherFolha(f); });
        vf->addWidget(r);
    }
    meio->addWidget(folhas);
    auto *outros = new QGroupBox(QStringLiteral(" Outros Valores "), this);
    auto *go = new QGridLayout(outros);
    m_fator = new QLineEdit(QStringLiteral("0,000"), outros);
    m_fator->setObjectName(QStringLiteral("EdtFatorCpmf"));
    m_saque = new QLineEdit(QStringLiteral("0,00"), outros);
    m_saque->setObjectName(QStringLiteral("EdtVlrSaque"));
    m_referencia = new QLineEdit(ReferenciaBanco(FolhaBanco::Mensal), outros);
    m_referencia->setObjectName(QStringLiteral("EdtRef"));
    m_referencia->setMinimumWidth(220);
    go->addWidget(new QLabel(QStringLiteral("Fator CPMF"), outros), 0, 0);
    go->addWidget(m_fator, 0, 1);
    go->addWidget(new QLabel(QStringLiteral("Valor Saque"), outros), 1, 0);
    go->addWidget(m_saque, 1, 1);
    go->addWidget(new QLabel(QStringLiteral("Referência"), outros), 2, 0);
    go->addWidget(m_referencia, 2, 1);
    meio->addWidget(outros, 1);
    raiz->addLayout(meio);

    m_somenteConta = new QCheckBox(QStringLiteral("&Somente funcionários com conta corrente"), this);
    m_somenteConta->setObjectName(QStringLiteral("CkBxCC"));
    m_somenteConta->setChecked(true);
    m_naTela = new QCheckBox(QStringLiteral("Visualização na tela"), this);
    m_naTela->setObjectName(QStringLiteral("VisualizacaoNaTela"));
    m_naTela->setChecked(true);
    raiz->addWidget(m_somenteConta);
    raiz->addWidget(m_naTela);
    auto *ordem = new QGroupBox(QStringLiteral(" Ordem de impressão "), this);
    auto *ho = new QHBoxLayout(ordem);
    auto *porCodigo = new QRadioButton(QStringLiteral("Código"), ordem);
    porCodigo->setObjectName(QStringLiteral("RdBttnCodigo"));
    porCodigo->setChecked(true);
    m_porNome = new QRadioButton(QStringLiteral("Nome"), ordem);
    m_porNome->setObjectName(QStringLiteral("RdBttnNome"));
    ho->addWidget(porCodigo);
    ho->addWidget(m_porNome);
    ho->addWidget(new QLabel(QStringLiteral("Ctrl+V após impressão cola o relatório da área de transferência"), ordem), 1);
    raiz->addWidget(ordem);

    auto *botoes = new QHBoxLayout;
    auto *imprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
    imprimir->setObjectName(QStringLiteral("BttnImprimir"));
    imprimir->setToolTip(QStringLiteral("Imprime a relação bancária"));
    auto *lote = new QPushButton(QStringLiteral("Imprimir &Lote"), this);
    lote->setObjectName(QStringLiteral("BttnImprimirLote"));
    m_exportar = new QPushButton(QStringLiteral("Exportar TXT"), this);
    m_exportar->setObjectName(QStringLiteral("BttnRelBancTXT"));
    m_exportar->setVisible(false);
    auto *fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    fechar->setObjectName(QStringLiteral("BitBtn2"));
    fechar->setToolTip(QStringLiteral("Fecha esta janela"));
    for (QPushButton *b : {imprimir, lote, m_exportar, fechar}) {
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    raiz->addLayout(botoes);
    connect(imprimir, &QPushButton::clicked, this, &TFrmRelBanc::BttnImprimirClick);
    connect(lote, &QPushButton::clicked, this, &TFrmRelBanc::BttnImprimirLoteClick);
    connect(m_exportar, &QPushButton::clicked, this, &TFrmRelBanc::BttnRelBancTXTClick);
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
    auto *checks = new platform::ui::ExitChecks(this);
    checks->addSkipTarget(fechar);
    campoCompetencia->attachCheck(checks);
    // Ao sair das caixas de valores, o texto é conferido e reescrito com a máscara; o
    // que não é valor o diz e fica como foi digitado.
    const auto aoSair = [this](QLineEdit *caixa, const char16_t *nome, const char16_t *mascara) {
        connect(caixa, &QLineEdit::editingFinished, this, [this, caixa, nome, mascara] {
            if (auto v = LerValorDigitado(caixa->text()))
                caixa->setText(formatar(*v, mascara));
            else
                m_c.ui->erro(MensagemValorInvalido(caixa->text(), QString::fromUtf16(nome)));
        });
    };
    aoSair(m_fator, u"Fator CPMF", u"##0.0000");
    aoSair(m_saque, u"Valor Saque", u"##0.00");
}

TFrmRelBanc::~TFrmRelBanc() = default;

void TFrmRelBanc::escolherFolha(FolhaBanco folha)
{
    m_folha = folha;
    m_referencia->setText(ReferenciaBanco(folha));
}

bool TFrmRelBanc::conferirValores()
{
    const std::pair<QLineEdit *, const char16_t *> caixas[] = {{m_fator, u"Fator CPMF"}, {m_saque, u"Valor Saque"}};
    for (const auto &[caixa, nome] : caixas)
        if (!LerValorDigitado(caixa->text())) {
            m_c.ui->erro(MensagemValorInvalido(caixa->text(), QString::fromUtf16(nome)));
            caixa->setFocus();
            return false;
        }
    return true;
}

void TFrmRelBanc::mostrarEmpresa()
{
    m_codigo->setText(textoEmpresa(m_c.Empresas, cf::Codigo));
    m_razao->setText(textoEmpresa(m_c.Empresas, cf::Razao_Social));
}

bool TFrmRelBanc::conferirOpcoes()
{
    const QString comp = m_competencia->text().trimmed();
    if (m_c.conferirCompetencia && !m_c.conferirCompetencia(comp)) {
        m_competencia->setFocus();
        return false;
    }
    if (!conferirValores())
        return false;
    if (m_c.competenciaMudou)
        m_c.competenciaMudou(comp);
    return true;
}

void TFrmRelBanc::BttnImprimirClick()
{
    if (conferirOpcoes())
        imprimirEmpresaAtual();
}

void TFrmRelBanc::BttnImprimirLoteClick()
{
    if (!conferirOpcoes() || !m_c.selecionarEmpresas || !m_c.posicionarEmpresa)
        return;
    const auto empresas = m_c.selecionarEmpresas();
    if (!empresas)
        return;
    for (const QString &codigo : *empresas) {
        if (!m_c.posicionarEmpresa(codigo))
            continue;
        mostrarEmpresa();
        imprimirEmpresaAtual();
    }
}

void TFrmRelBanc::imprimirEmpresaAtual()
{
    const QString comp = m_competencia->text().trimmed();
    ParametrosBanco p;
    p.folha = m_folha;
    p.competencia = comp;
    p.fatorCpmf = *LerValorDigitado(m_fator->text());
    p.valorSaque = *LerValorDigitado(m_saque->text());
    p.somenteComConta = m_somenteConta->isChecked();
    p.ordemPorNome = m_porNome->isChecked();
    const auto linhas = LerRelacaoBancaria({m_c.sessao, m_c.pastaDados, textoEmpresa(m_c.Empresas, cf::Codigo)}, p);
    if (!linhas) {
        m_c.ui->erro(linhas.error().text());
        return;
    }
    CabecalhoBanco cab{textoEmpresa(m_c.Empresas, cf::Razao_Social), textoEmpresa(m_c.Empresas, cf::Municipio),
                       m_referencia->text(), comp, m_fator->text(), m_saque->text()};
    m_ultimo = DocumentoRelacaoBancaria(cab, p, *linhas);
    m_c.ui->copiarParaAreaTransferencia(TextoAreaTransferenciaBanco(*linhas));
    m_exportar->setVisible(true);
    if (m_c.marcarCopias && m_naTela->isChecked())
        m_c.marcarCopias(NomeImagemBanco(m_folha), comp);
    if (m_c.visualizar)
        m_c.visualizar(*m_ultimo, QStringLiteral("Vorn - Relação Bancária"), m_naTela->isChecked());
}

void TFrmRelBanc::BttnRelBancTXTClick()
{
    if (!m_ultimo)
        return;
    if (platform::Status s = ExportarTextoBanco(*m_ultimo); !s) {
        m_c.ui->erro(s.error().text());
        return;
    }
    m_c.ui->informar(QStringLiteral("Arquivo ") + ArquivoTextoBanco() + QStringLiteral(" salvo com sucesso."));
}

} // namespace folha::janelas
