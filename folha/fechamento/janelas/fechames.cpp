// A janela de impressão da folha de pagamento e do resumo da folha.
#include "folha/fechamento/janelas/fechames.h"

#include "common/tabelas/camposfolha.h"
#include "common/tabelas/nomearquivo.h"
#include "folha/shell/competencia.h"
#include "folha/shell/janelas/campocompetencia.h"
#include "folha/shell/janelas/empresaslote.h"
#include "platform/db/table.h"
#include "platform/db/tablefile.h"
#include "platform/errors/logfailure.h"
#include "platform/ui/servicehooks.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace folha::janelas {

namespace cf = folha::campos;
using fechamento::TipoFolhaFechamento;
using platform::Status;

QString MensagemErroAbrirTabela()
{
    return QStringLiteral("Ocorreu um erro na tentativa de abrir uma tabela.\r"
                          "  Execute a reindexação de tabelas do sistema.   ");
}

namespace {

QString textoEmpresaAtual(platform::db::Table *empresas, const QString &campo)
{
    if (!empresas || !empresas->isActive() || empresas->isEmpty())
        return {};
    platform::db::Field *f = empresas->findField(campo);
    return f ? f->asString().trimmed() : QString();
}

QPushButton *botaoFechaMes(const QString &texto, QWidget *dono, const char *nome)
{
    auto *b = new QPushButton(texto, dono);
    b->setObjectName(QString::fromLatin1(nome));
    b->setAutoDefault(false);
    return b;
}

QRadioButton *radioFechaMes(const QString &texto, QWidget *dono, const char *nome)
{
    auto *r = new QRadioButton(texto, dono);
    r->setObjectName(QString::fromLatin1(nome));
    return r;
}

QCheckBox *caixaFechaMes(const QString &texto, QWidget *dono, const char *nome)
{
    auto *c = new QCheckBox(texto, dono);
    c->setObjectName(QString::fromLatin1(nome));
    return c;
}

} // namespace

TFechaMes::TFechaMes(ContextoFechaMes contexto, QWidget *parent) : QDialog(parent), m_c(std::move(contexto))
{
    platform::ui::declareHooks(this, {{"competenciaMudou", bool(m_c.competenciaMudou)},
                                      {"escolherEmpresa", bool(m_c.escolherEmpresa)},
                                      {"posicionarEmpresa", bool(m_c.posicionarEmpresa)},
                                      {"abrirTabelas", bool(m_c.abrirTabelas)},
                                      {"atualizarAfastamentos", bool(m_c.atualizarAfastamentos)},
                                      {"fechamentoGravado", bool(m_c.fechamentoGravado)},
                                      {"recalcularGps", bool(m_c.recalcularGps)},
                                      {"marcarCopias", bool(m_c.marcarCopias)},
                                      {"visualizar", bool(m_c.visualizar)},
                                      {"imprimir", bool(m_c.imprimir)}});
    setObjectName(QStringLiteral("FechaMes"));
    setWindowTitle(QStringLiteral("Impressão da Folha de Pagamento"));
    auto *raiz = new QVBoxLayout(this);

    auto *empresa = new QHBoxLayout;
    empresa->addWidget(new QLabel(QStringLiteral("Código"), this));
    m_codigo = new QLineEdit(this);
    m_codigo->setObjectName(QStringLiteral("DBEdit1"));
    m_codigo->setReadOnly(true);
    m_codigo->setMaximumWidth(60);
    empresa->addWidget(m_codigo);
    empresa->addWidget(new QLabel(QStringLiteral("Razão Social"), this));
    m_razao = new QLineEdit(this);
    m_razao->setObjectName(QStringLiteral("DBEdit2"));
    m_razao->setReadOnly(true);
    empresa->addWidget(m_razao, 1);
    auto *pesquisa = botaoFechaMes(QStringLiteral("..."), this, "SpeedButton2");
    pesquisa->setToolTip(QStringLiteral("Razão Social"));
    empresa->addWidget(pesquisa);
    raiz->addLayout(empresa);

    auto *meio = new QHBoxLayout;
    auto *grupoComp = new QGroupBox(QStringLiteral(" Competência "), this);
    auto *lComp = new QHBoxLayout(grupoComp);
    // A barra entra sozinha depois do mês; a competência é conferida ao sair da caixa
    // (menos para "&Fechar") e, valendo, passa a ser a atual do programa.
    auto regras = RegrasCompetencia([this](const QString &m) { m_c.ui->mensagem(m); }, true);
    regras.accepted = [this](platform::ui::FieldExit &) {
        m_c.competencia = m_edit1->text();
        if (m_c.competenciaMudou)
            m_c.competenciaMudou(m_c.competencia);
    };
    m_competencia = new platform::ui::CompetenceEdit(std::move(regras), this);
    m_edit1 = m_competencia->edit();
    m_edit1->setObjectName(QStringLiteral("Edit1"));
    m_competencia->previousButton()->setObjectName(QStringLiteral("BttnCompAnterior"));
    m_competencia->previousButton()->setToolTip(QStringLiteral("Competência anterior"));
    m_competencia->nextButton()->setObjectName(QStringLiteral("BttnCompProxima"));
    m_competencia->nextButton()->setToolTip(QStringLiteral("Próxima competência"));
    lComp->addWidget(m_competencia);
    meio->addWidget(grupoComp);

    auto *grupoFolha = new QGroupBox(QStringLiteral(" Folha de "), this);
    auto *lFolha = new QVBoxLayout(grupoFolha);
    m_radio[0] = radioFechaMes(QStringLiteral("Pagtº Salário Mensal"), this, "RadioButton1");
    m_radio[1] = radioFechaMes(QStringLiteral("13º Salário (1ª Parcela)"), this, "RadioButton2");
    m_radio[2] = radioFechaMes(QStringLiteral("13º Salário (2ª Parcela)"), this, "RadioButton3");
    auto *gFolha = new QButtonGroup(this);
    for (int k = 0; k < 3; ++k) {
        gFolha->addButton(m_radio[k]);
        lFolha->addWidget(m_radio[k]);
    }
    m_radio[0]->setChecked(true);
    meio->addWidget(grupoFolha);

    auto *grupoRel = new QGroupBox(QStringLiteral(" Imprimir qual relatório ? "), this);
    auto *lRel = new QVBoxLayout(grupoRel);
    m_radio[3] = radioFechaMes(QStringLiteral("Folha de pagamento"), this, "RadioButton4");
    m_radio[4] = radioFechaMes(QStringLiteral("Resumo da folha"), this, "RadioButton5");
    auto *gRel = new QButtonGroup(this);
    gRel->addButton(m_radio[3]);
    gRel->addButton(m_radio[4]);
    lRel->addWidget(m_radio[3]);
    lRel->addWidget(m_radio[4]);
    m_radio[3]->setChecked(true);
    meio->addWidget(grupoRel);
    raiz->addLayout(meio);

    auto *baixo = new QHBoxLayout;
    auto *grupoFiltro = new QGroupBox(QStringLiteral(" Filtro "), this);
    auto *lFiltro = new QGridLayout(grupoFiltro);
    m_centroCusto = new QLineEdit(this);
    m_centroCusto->setObjectName(QStringLiteral("EdtCntrCust"));
    m_centroCusto->setMaxLength(4);
    m_setor = new QLineEdit(this);
    m_setor->setObjectName(QStringLiteral("EdtStor"));
    m_setor->setMaxLength(4);
    lFiltro->addWidget(new QLabel(QStringLiteral("C. Custo"), this), 0, 0);
    lFiltro->addWidget(m_centroCusto, 0, 1);
    lFiltro->addWidget(new QLabel(QStringLiteral("Setor"), this), 1, 0);
    lFiltro->addWidget(m_setor, 1, 1);
    baixo->addWidget(grupoFiltro);

    auto *grupoOrdem = new QGroupBox(QStringLiteral(" Ordem "), this);
    auto *lOrdem = new QVBoxLayout(grupoOrdem);
    m_ordemCodigo = radioFechaMes(QStringLiteral("Código"), this, "RdBttnOrdemCodigo");
    m_ordemNome = radioFechaMes(QStringLiteral("Nome"), this, "RdBttnOrdemNome");
    lOrdem->addWidget(m_ordemCodigo);
    lOrdem->addWidget(m_ordemNome);
    m_ordemCodigo->setChecked(true);
    baixo->addWidget(grupoOrdem);

    auto *opcoes = new QVBoxLayout;
    m_visualizar = caixaFechaMes(QStringLiteral("Visualização na tela"), this, "VisualizacaoNaTela");
    m_visualizar->setChecked(true);
    m_modoDos = caixaFechaMes(QStringLiteral("Modo DOS"), this, "CkBxModoDOS");
    // O atalho Alt+I fica com "&Imprimir"; a caixa leva o Alt+V.
    m_semVerbas = caixaFechaMes(QStringLiteral("Imprimir func. sem &verbas"), this, "CheckBoxFuncionariosSemVerbas");
    m_semVerbas->setToolTip(QStringLiteral(
        "Imprime todos os funcionários, mesmo que não tenham verbas de pagamento, férias ou rescisão"));
    opcoes->addWidget(m_visualizar);
    opcoes->addWidget(m_modoDos);
    opcoes->addWidget(m_semVerbas);
    baixo->addLayout(opcoes);
    raiz->addLayout(baixo);

    auto *botoes = new QHBoxLayout;
    m_imprimir = botaoFechaMes(QStringLiteral("&Imprimir"), this, "BttnImprimir");
    m_lote = botaoFechaMes(QStringLiteral("Imprimir &Lote"), this, "BttnImprimirLote");
    m_fechar = botaoFechaMes(QStringLiteral("&Fechar"), this, "BitBtn2");
    botoes->addStretch();
    botoes->addWidget(m_imprimir);
    botoes->addWidget(m_lote);
    botoes->addWidget(m_fechar);
    raiz->addLayout(botoes);

    m_edit1->setText(m_c.competencia);
    m_conferencias = new platform::ui::ExitChecks(this);
    m_conferencias->addSkipTarget(m_fechar);
    m_competencia->attachCheck(m_conferencias);
    mostrarEmpresa();

    connect(pesquisa, &QPushButton::clicked, this, &TFechaMes::SpeedButton2Click);
    // As falhas já foram mostradas pela impressão; aqui só ficam no registro.
    connect(m_imprimir, &QPushButton::clicked, this,
            [this] { platform::logFailure(BttnImprimirClick(), u"Fechamento: impressão"); });
    connect(m_lote, &QPushButton::clicked, this, &TFechaMes::BttnImprimirLoteClick);
    connect(m_fechar, &QPushButton::clicked, this, &QDialog::reject);
    const QString *competencias[] = {&m_c.competencia, &m_c.competencia13Parcela1, &m_c.competencia13Parcela2};
    for (int k = 0; k < 3; ++k)
        connect(m_radio[k], &QRadioButton::clicked, this, [this, c = competencias[k]] { m_edit1->setText(*c); });
}

void TFechaMes::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    m_edit1->setFocus();
}

void TFechaMes::Edit1Exit()
{
    // Fechando a janela: sai sem conferir.
    if (QApplication::focusWidget() == m_fechar || m_fechar->isDown())
        return;
    m_competencia->confirm(QApplication::focusWidget());
}

void TFechaMes::BttnCompAnteriorClick()
{
    m_competencia->stepBack();
}

void TFechaMes::BttnCompProximaClick()
{
    m_competencia->stepForward();
}

void TFechaMes::SpeedButton2Click()
{
    // Cancelado, a empresa atual fica.
    if (m_c.escolherEmpresa && m_c.escolherEmpresa())
        mostrarEmpresa();
}

void TFechaMes::mostrarEmpresa()
{
    m_codigo->setText(textoEmpresaAtual(m_c.Empresas, cf::Codigo));
    m_razao->setText(textoEmpresaAtual(m_c.Empresas, cf::Razao_Social));
}

TipoFolhaFechamento TFechaMes::tipo() const
{
    if (m_radio[1]->isChecked())
        return TipoFolhaFechamento::PrimeiraParcela;
    if (m_radio[2]->isChecked())
        return TipoFolhaFechamento::SegundaParcela;
    return TipoFolhaFechamento::Mensal;
}

void TFechaMes::mostrar(const platform::report::Document &doc, const QString &titulo, const QString &nome)
{
    // As imagens das páginas: "FolhaPgto", "FolhaPgto13a", "FolhaPgto13b" (e o mesmo
    // no resumo), na competência da impressão.
    if (m_c.marcarCopias) {
        const TipoFolhaFechamento t = tipo();
        const QString sufixo = t == TipoFolhaFechamento::PrimeiraParcela   ? QStringLiteral("13a")
                               : t == TipoFolhaFechamento::SegundaParcela ? QStringLiteral("13b")
                                                                          : QString();
        m_c.marcarCopias(nome + sufixo, m_edit1->text());
    }
    if (m_visualizar->isChecked() || m_modoDos->isChecked() || !m_c.imprimir) {
        if (m_c.visualizar)
            m_c.visualizar(doc, titulo);
    } else {
        m_c.imprimir(doc, titulo);
    }
}

Status TFechaMes::BttnImprimirClick()
{
    const QString comp = m_edit1->text();
    if (Status s = shell::VerComp(*m_c.ui, comp, QString::fromUtf16(shell::kExemploCompetencia)); !s)
        return s;
    const QString codigo = textoEmpresaAtual(m_c.Empresas, cf::Codigo);
    const fechamento::OrigemFechamento origem{m_c.pastaDados, codigo};
    // Sem a pasta da empresa ou sem a folha mensal dela: nada se abre nem se grava.
    auto mensal = common::tabelas::NomeArquivoEmpresa(QStringLiteral("Paga"), codigo);
    const QString pasta = QDir(m_c.pastaDados).filePath(codigo);
    if (!mensal || !QDir(pasta).exists() || !platform::db::TableFile(pasta, *mensal).exists()) {
        m_c.ui->mensagem(fechamento::MensagemEmpresaSemTabelas());
        return platform::makeError(fechamento::MensagemEmpresaSemTabelas(), windowTitle());
    }
    if (m_c.abrirTabelas)
        if (Status s = m_c.abrirTabelas(); !s)
            return s;
    if (m_c.atualizarAfastamentos)
        if (Status s = m_c.atualizarAfastamentos(comp); !s)
            return s;
    auto linhas = fechamento::FecharMes(*m_c.sessao, origem, comp);
    if (!linhas) {
        m_c.ui->erro(MensagemErroAbrirTabela());
        return linhas.error();
    }
    if (m_c.fechamentoGravado)
        m_c.fechamentoGravado();
    auto movimento = fechamento::LerMovimentoEmpresa(*m_c.sessao, origem, comp);
    if (!movimento) {
        m_c.ui->erro(MensagemErroAbrirTabela());
        return movimento.error();
    }
    const fechamento::FiltroFolha filtro{m_centroCusto->text().trimmed(), m_setor->text().trimmed()};
    fechamento::CabecalhoFechamento cabecalho{movimento->empresa, movimento->escritorio, comp, QString(),
                                              filtro.rotulo()};
    const TipoFolhaFechamento t = tipo();
    if (m_radio[3]->isChecked()) {
        fechamento::OpcoesFolha o;
        o.tipo = t;
        o.filtro = filtro;
        o.ordem = m_ordemNome->isChecked() ? fechamento::OrdemFolha::Nome : fechamento::OrdemFolha::Codigo;
        o.semVerbas = m_semVerbas->isChecked();
        const fechamento::FolhaMontada folha = fechamento::PreparaFolha(*movimento, o);
        if (Status s = fechamento::GuardarFolha(*m_c.sessao, m_c.pastaDados, folha); !s) {
            m_c.ui->erro(QStringLiteral("Erro ao salvar o registro.\r") + s.error().text());
            return s;
        }
        cabecalho.titulo = folha.titulo;
        mostrar(m_modoDos->isChecked() ? fechamento::FolhaModoTexto(cabecalho, folha).toDocument()
                                       : fechamento::DocumentoFolha(cabecalho, folha),
                folha.titulo, QStringLiteral("FolhaPgto"));
        return {};
    }
    // Os percentuais vazios da empresa valem zero e assim ficam gravados.
    if (m_c.Empresas)
        if (Status s = fechamento::ZerarPercentuaisVazios(*m_c.Empresas); !s) {
            m_c.ui->erro(QStringLiteral("Erro ao salvar o registro."));
            return s;
        }
    const fechamento::ResumoMontado resumo = fechamento::PreparaResumo(*movimento, t, filtro, comp);
    cabecalho.titulo = resumo.titulo;
    // O resumo fica nas tabelas de trabalho até o próximo.
    if (Status s = fechamento::GuardarResumo(*m_c.sessao, origem, comp, resumo); !s) {
        m_c.ui->erro(QStringLiteral("Erro ao salvar o registro.\r") + s.error().text());
        return s;
    }
    if (auto registro = fechamento::RegistroDoMes(resumo, t, comp)) {
        if (Status s = fechamento::GravarMesContribuicoes(*m_c.sessao, origem, *registro, m_c.recalcularGps); !s) {
            m_c.ui->erro(QStringLiteral("Erro ao salvar o registro.\r") + s.error().text());
            return s;
        }
    }
    mostrar(m_modoDos->isChecked() ? fechamento::ResumoModoTexto(cabecalho, resumo).toDocument()
                                   : fechamento::DocumentoResumo(cabecalho, resumo, m_c.caixaGps),
            resumo.titulo, QStringLiteral("ResumoFolha"));
    return {};
}

void TFechaMes::BttnImprimirLoteClick()
{
    if (!m_c.Empresas || !m_c.Empresas->isActive())
        return;
    const auto escolhidas = SelecionarEmpresas(this, *m_c.Empresas);
    if (!escolhidas) {
        m_c.ui->erro(MensagemErroAbrirTabela());
        return;
    }
    // Cancelar a escolha encerra o lote: nenhuma empresa é impressa.
    for (const QString &codigo : *escolhidas) {
        if (!m_c.posicionarEmpresa || !m_c.posicionarEmpresa(codigo))
            break;
        mostrarEmpresa();
        if (!BttnImprimirClick())
            break;
    }
}

} // namespace folha::janelas
