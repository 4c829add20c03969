#include "folha/rais/janelas/janelarais.h"

#include "folha/rais/listagemverbas.h"
#include "folha/sefip/camposarquivo.h"
#include "platform/ui/searchlabel.h"
#include "platform/ui/servicehooks.h"

#include <QAction>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace folha::janelas {

namespace {

// O topo das janelas de preparo da RAIS: a empresa atual com o botão do seletor de
// empresas e o ano-base (2008 até ser mudado); devolve o formulário, onde cada janela
// acrescenta as suas linhas.
QFormLayout *topoAnoBase(QDialog *janela, QVBoxLayout *principal,
                         const std::function<std::pair<QString, QString>()> &empresaAtual,
                         const std::function<bool()> &escolherEmpresa, QToolButton *&botaoEmpresa, QSpinBox *&anoBase)
{
    auto *linhaEmpresa = new QHBoxLayout;
    auto *codigo = new QLabel(janela);
    auto *legendaRazao = new QLabel(QStringLiteral("&Razão Social: "), janela);
    auto *razao = new QLabel(janela);
    razao->setTextFormat(Qt::PlainText);
    const auto mostrar = [empresaAtual, codigo, razao] {
        const auto [c, r] = empresaAtual ? empresaAtual() : std::pair<QString, QString>();
        codigo->setText(QStringLiteral("Código: ") + c);
        razao->setText(r);
    };
    mostrar();
    botaoEmpresa = new QToolButton(janela);
    botaoEmpresa->setText(QStringLiteral("..."));
    botaoEmpresa->setToolTip(QStringLiteral("Pesquisar empresa"));
    botaoEmpresa->setEnabled(static_cast<bool>(escolherEmpresa));
    // O rótulo "Razão Social" (pela letra ou pelo clique) e o nome da empresa abrem o
    // seletor de empresas, como o botão.
    platform::ui::linkSearchLabel(legendaRazao, botaoEmpresa, {razao});
    QObject::connect(botaoEmpresa, &QToolButton::clicked, janela, [escolherEmpresa, mostrar] {
        if (escolherEmpresa && escolherEmpresa())
            mostrar();
    });
    linhaEmpresa->addWidget(codigo);
    linhaEmpresa->addWidget(legendaRazao);
    linhaEmpresa->addWidget(razao, 1);
    linhaEmpresa->addWidget(botaoEmpresa);
    principal->addLayout(linhaEmpresa);
    auto *form = new QFormLayout;
    anoBase = new QSpinBox(janela);
    anoBase->setRange(1950, 2050);
    anoBase->setValue(2008);
    form->addRow(QStringLiteral("Ano-base"), anoBase);
    principal->addLayout(form);
    // A janela abre no ano-base; o botão da empresa vem antes dele no Tab.
    anoBase->setFocus();
    return form;
}

// O pé das janelas: o botão da ação e "&Fechar"; devolve o da ação.
QPushButton *peComAcao(QDialog *janela, QVBoxLayout *principal, const QString &acao)
{
    auto *botoes = new QHBoxLayout;
    auto *botao = new QPushButton(acao, janela);
    auto *fechar = new QPushButton(QStringLiteral("&Fechar"), janela);
    botoes->addWidget(botao);
    botoes->addWidget(fechar);
    principal->addLayout(botoes);
    QObject::connect(fechar, &QPushButton::clicked, janela, &QDialog::reject);
    return botao;
}

} // namespace

TExportaRais::TExportaRais(ContextoRais contexto, QWidget *parent) : QDialog(parent), m_c(std::move(contexto))
{
    platform::ui::declareHooks(this, {{"ui", m_c.ui != nullptr},
                                      {"empresaAtual", bool(m_c.empresaAtual)},
                                      {"escolherEmpresa", bool(m_c.escolherEmpresa)},
                                      {"municipioDaEmpresa", bool(m_c.municipioDaEmpresa)},
                                      {"lerDados", bool(m_c.lerDados)},
                                      {"guardarTabelas", bool(m_c.guardarTabelas)},
                                      {"escolherArquivo", bool(m_c.escolherArquivo)}});
    setObjectName(QStringLiteral("ExportaRais"));
    setWindowTitle(QStringLiteral("Fgts - Exportação para Rais"));
    auto *principal = new QVBoxLayout(this);

    auto *identificacao = new QGroupBox(QStringLiteral(" Identificação "), this);
    auto *li = new QHBoxLayout(identificacao);
    m_codigo = new QLabel(identificacao);
    auto *legendaRazao = new QLabel(QStringLiteral("&Razão Social:"), identificacao);
    m_razao = new QLabel(identificacao);
    m_razao->setTextFormat(Qt::PlainText);
    auto *trocar = new QPushButton(QStringLiteral("..."), identificacao);
    trocar->setToolTip(QStringLiteral("Razão Social"));
    trocar->setAutoDefault(false);
    // O rótulo "Razão Social" (pela letra ou pelo clique) e o nome da empresa abrem o
    // seletor de empresas, como o botão.
    platform::ui::linkSearchLabel(legendaRazao, trocar, {m_razao});
    li->addWidget(m_codigo);
    li->addWidget(legendaRazao);
    li->addWidget(m_razao, 1);
    li->addWidget(trocar);
    principal->addWidget(identificacao);

    auto *linha = new QHBoxLayout;
    auto *grupoAno = new QGroupBox(QStringLiteral(" Ano Base "), this);
    m_anoBase = new QSpinBox(grupoAno);
    m_anoBase->setRange(1950, 2050);
    m_anoBase->setValue(m_c.anoAtual - 1);
    (new QVBoxLayout(grupoAno))->addWidget(m_anoBase);
    auto *grupoMun = new QGroupBox(QStringLiteral(" Cód. Município Respons. "), this);
    m_codMunResp = new QLineEdit(grupoMun);
    m_codMunResp->setMaxLength(7);
    (new QVBoxLayout(grupoMun))->addWidget(m_codMunResp);
    linha->addWidget(grupoAno);
    linha->addWidget(grupoMun);
    principal->addLayout(linha);

    // Guardadas como a janela sempre teve; o arquivo leva declaração original e recibo
    // no endereço do responsável.
    auto *retificadora = new QCheckBox(QStringLiteral("Declaração Retificadora"), this);
    auto *grupoRecibo = new QGroupBox(QStringLiteral(" Enviar Recibo para o endereço de "), this);
    auto *lr = new QHBoxLayout(grupoRecibo);
    auto *responsavel = new QRadioButton(QStringLiteral("Responsável"), grupoRecibo);
    responsavel->setChecked(true);
    lr->addWidget(responsavel);
    lr->addWidget(new QRadioButton(QStringLiteral("Empresa"), grupoRecibo));
    retificadora->setEnabled(false);
    grupoRecibo->setEnabled(false);
    principal->addWidget(retificadora);
    principal->addWidget(grupoRecibo);

    m_progresso = new QProgressBar(this);
    m_progresso->setRange(0, 100);
    m_progresso->setValue(0);
    principal->addWidget(m_progresso);
    auto *botoes = new QHBoxLayout;
    auto *exportar = new QPushButton(QStringLiteral("&Exportar"), this);
    auto *fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    exportar->setAutoDefault(false);
    fechar->setAutoDefault(false);
    botoes->addWidget(exportar);
    botoes->addWidget(fechar);
    principal->addLayout(botoes);

    mostrarEmpresa();
    // A janela abre no ano-base; entrar no município vazio o procura de novo.
    m_anoBase->setFocus();
    m_codMunResp->installEventFilter(this);
    connect(exportar, &QPushButton::clicked, this, &TExportaRais::ExportarClick);
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
    connect(trocar, &QPushButton::clicked, this, [this] {
        // O município é o do responsável pela declaração: a outra empresa o preenche
        // só quando a caixa está vazia.
        if (m_c.escolherEmpresa && m_c.escolherEmpresa())
            mostrarEmpresa();
    });
}

void TExportaRais::mostrarEmpresa()
{
    const auto [codigo, razao] = m_c.empresaAtual ? m_c.empresaAtual() : std::pair<QString, QString>();
    m_codigo->setText(codigo);
    m_razao->setText(razao);
    preencherMunicipio();
}

void TExportaRais::preencherMunicipio()
{
    if (m_codMunResp->text().isEmpty() && m_c.municipioDaEmpresa)
        m_codMunResp->setText(m_c.municipioDaEmpresa());
}

bool TExportaRais::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == m_codMunResp && evento->type() == QEvent::FocusIn)
        preencherMunicipio();
    return QDialog::eventFilter(objeto, evento);
}

void TExportaRais::ExportarClick()
{
    using Tipo = common::Interacao::Tipo;
    common::Interacao &ui = *m_c.ui;
    platform::Result<rais::ArquivoRais> arquivo = platform::makeError(QString());
    {
        common::Ampulheta ampulheta(ui);
        m_progresso->setValue(20);
        auto dados = m_c.lerDados(m_anoBase->value());
        if (!dados) {
            m_progresso->setValue(0);
            ui.mostrar(Tipo::Simples, dados.error().text());
            return;
        }
        m_progresso->setValue(67);
        arquivo = rais::MontarArquivoRais(*dados, {m_anoBase->value(), m_codMunResp->text().trimmed(), m_c.hoje});
        m_progresso->setValue(100);
    }
    if (!arquivo) {
        // A etapa em que a exportação parou (o registro e o funcionário) fica também na
        // área de transferência, para o suporte.
        m_progresso->setValue(0);
        const QString etapa = QStringLiteral("Exportação da RAIS %1 interrompida.\r").arg(m_anoBase->value())
                              + arquivo.error().text();
        ui.copiarParaAreaTransferencia(etapa);
        ui.mostrar(Tipo::Erro, etapa + QStringLiteral("\r\rEste texto foi copiado para a área de transferência. "
                                                      "Nenhum arquivo foi gravado."));
        return;
    }
    // As linhas ficam nas tabelas intermediárias, também quando a gravação do arquivo
    // é cancelada.
    if (m_c.guardarTabelas)
        if (const platform::Status s = m_c.guardarTabelas(arquivo->linhas); !s)
            ui.mostrar(Tipo::Erro, QStringLiteral("As tabelas intermediárias da Rais não foram gravadas: ") + s.error().text());
    for (const QString &a : arquivo->avisos)
        ui.mostrar(Tipo::Informacao, a);
    // O passo a que a montagem chegou fica na área de transferência também quando tudo
    // deu certo, antes da escolha do arquivo.
    ui.copiarParaAreaTransferencia(arquivo->etapa);
    if (const std::optional<QString> caminho = m_c.escolherArquivo()) {
        auto bytes = sefip::LinhasWindows1252(arquivo->linhas);
        const platform::Status s = bytes ? sefip::GravarArquivo(*caminho, *bytes) : platform::Status(bytes.error());
        if (!s)
            ui.mostrar(Tipo::Erro, s.error().text());
    }
    m_progresso->setValue(0);
}

TFrmAcumularContribSindic::TFrmAcumularContribSindic(ContextoAcumularContrib contexto, QWidget *parent)
    : QDialog(parent), m_c(std::move(contexto))
{
    platform::ui::declareHooks(this, {{"ui", m_c.ui != nullptr},
                                      {"empresaAtual", bool(m_c.empresaAtual)},
                                      {"escolherEmpresa", bool(m_c.escolherEmpresa)},
                                      {"pesquisarVerba", bool(m_c.pesquisarVerba)},
                                      {"acumular", bool(m_c.acumular)}});
    setWindowTitle(QStringLiteral("Acumular Sindical/Assistencial/Confederativa para RAIS"));
    auto *principal = new QVBoxLayout(this);
    QFormLayout *form = topoAnoBase(this, principal, m_c.empresaAtual, m_c.escolherEmpresa, m_empresa, m_anoBase);
    static const char16_t *rotulos[] = {u"Cód. Verba - Contrib. Associativa", u"Cód. Verba - Contrib. Sindical",
                                        u"Cód. Verba - Contrib. Assistencial", u"Cód. Verba - Contrib. Confederativa"};
    for (int i = 0; i < 4; ++i) {
        m_verbas[i] = new QLineEdit(this);
        m_verbas[i]->setMaxLength(4);
        form->addRow(QString::fromUtf16(rotulos[i]), m_verbas[i]);
    }
    m_zerarAntes = new QCheckBox(QStringLiteral("Zerar valores acumulados anteriormente"), this);
    m_zerarAntes->setChecked(true);
    principal->addWidget(m_zerarAntes);
    auto *nota = new QLabel(QStringLiteral("Esta tela irá acumular os valores referentes ao sindicatos no cadastro do "
                                           "funcionário, na aba RAIS."),
                            this);
    nota->setWordWrap(true);
    principal->addWidget(nota);
    connect(peComAcao(this, principal, QStringLiteral("&Acumular")), &QPushButton::clicked, this,
            &TFrmAcumularContribSindic::BttnAcumularClick);
    // O menu da janela: "Pesquisa de campo" (F2) e "Fechar janela" (Esc).
    auto *pesquisa = new QAction(QStringLiteral("Pesquisa de campo"), this);
    pesquisa->setShortcut(Qt::Key_F2);
    pesquisa->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(pesquisa, &QAction::triggered, this, &TFrmAcumularContribSindic::PesquisaCampoClick);
    auto *fechar = new QAction(QStringLiteral("Fechar janela"), this);
    fechar->setShortcut(Qt::Key_Escape);
    fechar->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(fechar, &QAction::triggered, this, &QDialog::reject);
    addAction(pesquisa);
    addAction(fechar);
    setContextMenuPolicy(Qt::ActionsContextMenu);
}

void TFrmAcumularContribSindic::PesquisaCampoClick()
{
    QLineEdit *caixa = nullptr;
    for (QLineEdit *v : m_verbas)
        if (v == focusWidget())
            caixa = v;
    if (!caixa || !m_c.pesquisarVerba)
        return;
    if (const std::optional<QString> codigo = m_c.pesquisarVerba(this)) {
        caixa->setText(*codigo);
        caixa->setFocus();
    }
}

void TFrmAcumularContribSindic::BttnAcumularClick()
{
    using Tipo = common::Interacao::Tipo;
    rais::VerbasContribuicao verbas;
    bool alguma = false;
    for (int i = 0; i < 4; ++i) {
        verbas[i] = m_verbas[i]->text().trimmed();
        alguma = alguma || !verbas[i].isEmpty();
    }
    if (!alguma) {
        m_c.ui->mostrar(Tipo::Informacao, rais::MensagemNenhumaVerba());
        return;
    }
    platform::Status s;
    {
        common::Ampulheta ampulheta(*m_c.ui);
        s = m_c.acumular(m_anoBase->value(), verbas, m_zerarAntes->isChecked());
    }
    if (!s) {
        m_c.ui->mostrar(Tipo::Erro, s.error().text());
        return;
    }
    m_c.ui->mostrar(Tipo::Informacao, QStringLiteral("Processo concluído."));
}

TFrmListarVerbasAnoBase::TFrmListarVerbasAnoBase(ContextoListarVerbas contexto, QWidget *parent)
    : QDialog(parent), m_c(std::move(contexto))
{
    platform::ui::declareHooks(this, {{"ui", m_c.ui != nullptr},
                                      {"empresaAtual", bool(m_c.empresaAtual)},
                                      {"escolherEmpresa", bool(m_c.escolherEmpresa)},
                                      {"verbas", bool(m_c.verbas)},
                                      {"visualizar", bool(m_c.visualizar)}});
    setWindowTitle(QStringLiteral("Listagem de Verbas Utilizadas no Ano-Base"));
    auto *principal = new QVBoxLayout(this);
    topoAnoBase(this, principal, m_c.empresaAtual, m_c.escolherEmpresa, m_empresa, m_anoBase);
    connect(peComAcao(this, principal, QStringLiteral("&Imprimir")), &QPushButton::clicked, this,
            &TFrmListarVerbasAnoBase::BttnImprimirClick);
}

void TFrmListarVerbasAnoBase::BttnImprimirClick()
{
    using Tipo = common::Interacao::Tipo;
    auto verbas = m_c.verbas(m_anoBase->value());
    if (!verbas) {
        m_c.ui->mostrar(Tipo::Erro, verbas.error().text());
        return;
    }
    if (verbas->empty()) {
        m_c.ui->mostrar(Tipo::Informacao, QStringLiteral("Nenhum registro a exibir."));
        return;
    }
    auto fonte = rais::FonteListagemVerbas(*verbas);
    auto relatorio = rais::ListagemVerbasAnoBase(*fonte, m_anoBase->value());
    const platform::report::Document documento = relatorio->run();
    if (m_c.visualizar)
        m_c.visualizar(documento, relatorio->title);
}

} // namespace folha::janelas
