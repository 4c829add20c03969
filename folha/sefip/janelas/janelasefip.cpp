#include "folha/sefip/janelas/janelasefip.h"

#include "folha/sefip/camposarquivo.h"
#include "folha/sefip/movimentosefip.h"
#include "common/regras/facilitadigitacao.h"
#include "folha/shell/competencia.h"
#include "folha/shell/janelas/campocompetencia.h"
#include "platform/ui/fieldcontrols.h"
#include "platform/ui/reachkey.h"
#include "platform/ui/servicehooks.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace folha::janelas {

namespace {

QString mensagem905() { return QStringLiteral("Este código não existe mais a partir da versão 8.1 da Sefip."); }

QString mensagemSemEmpresa()
{
    return QStringLiteral("Não existe empresa com este código de Sefíp.\nVerifique o campo \"Cód. da Sefip\" no Cadastro "
                          "de Empresas.");
}

void pintarData(QLineEdit *e, bool ligado)
{
    e->setEnabled(ligado);
    e->setStyleSheet(ligado ? QStringLiteral("background: white;") : QString());
}

} // namespace

QStringList TExportaSefip::ItensCodigoRecolhimento()
{
    static const char16_t *itens[][2] = {
        {u"115", u"Recolhimento ao FGTS e informações à Previdência Social."},
        {u"130", u"Recolhimento ao FGTS e informações à Previdência Social relativas ao trabalhador avulso portuário."},
        {u"135", u"Recolhimento e/ou declaração ao FGTS e informações à Previdência Social relativas ao trabalhador "
                 u"avulso não portuário"},
        {u"145", u"Recolhimento ao FGTS de diferenças apuradas pela CAIXA."},
        {u"150", u"Recolhimento ao FGTS e informações à Previdência Social de empresa prestadora de serviços com "
                 u"cessão de mão-de-obra e empresa de trabalho temporário Lei nº 6.019/74, em relação aos empregados "
                 u"cedidos, ou de obra de construção civil – empreitada parcial."},
        {u"155", u"Recolhimento ao FGTS e informações à Previdência Social de obra de construção civil – empreitada "
                 u"total ou obra própria."},
        {u"211", u"Declaração para a Previdência Social de Cooperativa de Trabalho relativa aos contribuintes "
                 u"individuais cooperados."},
        {u"307", u"Recolhimento de Parcelamento de débito com o FGTS."},
        {u"317", u"Recolhimento de Parcelamento de débito com o FGTS de empresa com tomador de serviços."},
        {u"327", u"Recolhimento de Parcelamento de débito com o FGTS priorizando os valores devidos aos trabalhadores."},
        {u"337", u"Recolhimento de Parcelamento de débito com o FGTS de empresas com tomador de serviços, priorizando "
                 u"os valores devidos aos trabalhadores."},
        {u"345", u"Recolhimento de parcelamento de débito com o FGTS relativo a diferença de recolhimento, priorizando "
                 u"os valores devidos aos trabalhadores"},
        {u"418", u"Recolhimento recursal para o FGTS."},
        {u"604", u"Recolhimento ao FGTS de entidades com fins filantrópicos – Decreto-Lei n° 194, de 24/02/1967 "
                 u"(competências anteriores a 10/1989)."},
        {u"608", u"Recolhimento ao FGTS e informações à Previdência Social relativo a dirigente sindical."},
        {u"640", u"Recolhimento ao FGTS para empregado não optante (competência anterior a 10/1988)."},
        {u"650", u"Recolhimento ao FGTS e informações à Previdência Social relativo a dissídio coletivo, reclamatória "
                 u"trabalhista ou conciliação perante as Comissões de Conciliação Prévia (no prazo ou em atraso)."},
        {u"660", u"Recolhimento exclusivo ao FGTS referente a dissídio coletivo, reclamatória trabalhista ou conciliação "
                 u"perante as Comissões de Conciliação Prévia (no prazo ou em atraso)."},
    };
    QStringList r;
    for (const auto &i : itens)
        r << QString::fromUtf16(i[0]) + QStringLiteral(" - ") + QString::fromUtf16(i[1]);
    return r;
}

QStringList TExportaSefip::ItensModalidade()
{
    return {QStringLiteral("0 - Recolhimento ao FGTS e Declaração à Previdência"),
            QStringLiteral("1 - Declaração ao FGTS e à Previdência"),
            QStringLiteral("7 - Retificação de Recolhimento ao FGTS e à Previdência  "),
            QStringLiteral("8 - Retificação de Declaração ao FGTS e à Previdência  "),
            QStringLiteral("9 - Confirmação Informações anteriores - Rec/Decl ao FGTS e Decl à Previdência        Branco - "
                           "Recolhimento ao FGTS e Declaração à Previdência")};
}

TExportaSefip::TExportaSefip(ContextoSefip contexto, QWidget *parent) : QDialog(parent), m_c(std::move(contexto))
{
    platform::ui::declareHooks(this, {{"competenciaMudou", bool(m_c.competenciaMudou)},
                                      {"gravarOpcoes", bool(m_c.gravarOpcoes)},
                                      {"empresasDoCodigo", bool(m_c.empresasDoCodigo)},
                                      {"lerSelecaoAnterior", bool(m_c.lerSelecaoAnterior), true},
                                      {"selecionarEmpresas", bool(m_c.selecionarEmpresas)},
                                      {"exportar", bool(m_c.exportar)},
                                      {"escolherArquivo", bool(m_c.escolherArquivo)},
                                      {"programaExiste", bool(m_c.programaExiste)},
                                      {"iniciarPrograma", bool(m_c.iniciarPrograma)}});
    setObjectName(QStringLiteral("ExportaSefip"));
    setWindowTitle(QStringLiteral("Fgts - Exportação para Sefip"));
    auto *principal = new QVBoxLayout(this);

    auto *grupoComp = new QGroupBox(QStringLiteral(" Competência "), this);
    auto *lc = new QHBoxLayout(grupoComp);
    // A barra entra sozinha depois do mês; a competência é conferida ao sair da caixa
    // (as mensagens de VerComp e "Competência Inválida."), e "<<" e ">>" ficam fora do Tab.
    auto regras = RegrasCompetencia(
        [this](const QString &m) { m_c.ui->mostrar(common::Interacao::Tipo::Simples, m); }, true);
    regras.refusal = [](const QString &comp) -> std::optional<QString> {
        if (auto erro = shell::ErroCompetencia(comp, QString::fromUtf16(shell::kExemploCompetencia)))
            return erro;
        if (!sefip::CompetenciaValida(comp))
            return QStringLiteral("Competência Inválida.");
        return std::nullopt;
    };
    regras.accepted = [this](platform::ui::FieldExit &saida) { competenciaAceita(saida.destination()); };
    m_competencia = new platform::ui::CompetenceEdit(std::move(regras), grupoComp);
    m_editComp = m_competencia->edit();
    m_editComp->setObjectName(QStringLiteral("EditComp"));
    m_editComp->setToolTip(QStringLiteral("Competência  (Mês/Ano) Exemplo: 01/00"));
    QToolButton *anterior = m_competencia->previousButton();
    anterior->setObjectName(QStringLiteral("BttnCompAnterior"));
    anterior->setToolTip(QStringLiteral("Competência anterior"));
    anterior->setFocusPolicy(Qt::NoFocus);
    QToolButton *proxima = m_competencia->nextButton();
    proxima->setObjectName(QStringLiteral("BttnCompProxima"));
    proxima->setToolTip(QStringLiteral("Próxima competência"));
    proxima->setFocusPolicy(Qt::NoFocus);
    m_salario13 = new QCheckBox(QStringLiteral("13ºSal. 2ªP."), grupoComp);
    m_salario13->setObjectName(QStringLiteral("Salario13"));
    lc->addWidget(m_competencia);
    lc->addWidget(m_salario13);

    auto *grupoFgts = new QGroupBox(QStringLiteral(" Informações do Fgts "), this);
    auto *lf = new QGridLayout(grupoFgts);
    m_fgtsAtraso = new QCheckBox(QStringLiteral("&Rec. com atraso"), grupoFgts);
    m_dataFgts = new QLineEdit(grupoFgts);
    m_dataFgts->setInputMask(QStringLiteral("99/99/9999;_"));
    lf->addWidget(m_fgtsAtraso, 0, 0, 1, 2);
    lf->addWidget(new QLabel(QStringLiteral("Data de Rec. Fgts"), grupoFgts), 1, 0);
    lf->addWidget(m_dataFgts, 1, 1);

    auto *grupoInss = new QGroupBox(QStringLiteral(" Informações do Inss (Gps) "), this);
    auto *li = new QGridLayout(grupoInss);
    m_inssAtraso = new QCheckBox(QStringLiteral("Recolhimento com &atraso"), grupoInss);
    m_dataInss = new QLineEdit(grupoInss);
    m_dataInss->setInputMask(QStringLiteral("99/99/9999;_"));
    m_indiceInss = new QLineEdit(grupoInss);
    m_indiceInss->setMaxLength(7);
    li->addWidget(m_inssAtraso, 0, 0, 1, 2);
    li->addWidget(new QLabel(QStringLiteral("Data de Rec. Inss"), grupoInss), 1, 0);
    li->addWidget(m_dataInss, 1, 1);
    li->addWidget(new QLabel(QStringLiteral("Índice Recolhimento"), grupoInss), 2, 0);
    li->addWidget(m_indiceInss, 2, 1);
    auto *linhaOpcoes = new QHBoxLayout;
    linhaOpcoes->addWidget(grupoComp);
    linhaOpcoes->addWidget(grupoFgts);
    linhaOpcoes->addWidget(grupoInss);
    principal->addLayout(linhaOpcoes);

    auto *grupoCodigo = new QGroupBox(QStringLiteral(" Código da Sefip "), this);
    auto *lcod = new QVBoxLayout(grupoCodigo);
    m_codRec = new QComboBox(grupoCodigo);
    m_codRec->setObjectName(QStringLiteral("CodRec"));
    m_codRec->setEditable(true);
    m_codRec->addItems(ItensCodigoRecolhimento());
    m_codRec->setToolTip(QStringLiteral("Código para entrega da Sefip"));
    m_codRec->setMinimumContentsLength(60);
    m_codRec->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_informacoesAdicionais = new QCheckBox(QStringLiteral("&Informações Adicionais"), grupoCodigo);
    m_propriaTomadora = new QCheckBox(QStringLiteral("Incluir automaticamente os dados como Tomadora também"), grupoCodigo);
    m_propriaTomadora->setVisible(false);
    lcod->addWidget(m_codRec);
    lcod->addWidget(m_informacoesAdicionais);
    lcod->addWidget(m_propriaTomadora);
    principal->addWidget(grupoCodigo);

    auto *grupoModalidade = new QGroupBox(QStringLiteral(" Modalidade do arquivo "), this);
    auto *lm = new QVBoxLayout(grupoModalidade);
    m_modalidade = new QComboBox(grupoModalidade);
    m_modalidade->setEditable(true);
    m_modalidade->addItems(ItensModalidade());
    lm->addWidget(m_modalidade);
    principal->addWidget(grupoModalidade);

    m_empresa = new QLabel(this);
    principal->addWidget(m_empresa);
    principal->addWidget(
        new QLabel(QStringLiteral("Antes de iniciar a exportação para a Sefip, imprima o resumo da folha de pagamento"), this));
    m_fase = new QLabel(this);
    m_progresso = new QProgressBar(this);
    m_progresso->setRange(0, 100);
    m_progresso->setValue(0);
    principal->addWidget(m_fase);
    principal->addWidget(m_progresso);

    auto *botoes = new QHBoxLayout;
    m_exportar = new QPushButton(QStringLiteral("&Exportar"), this);
    m_exportar->setToolTip(QStringLiteral("Iniciar a exportação para Sefip"));
    m_sefipBtn = new QPushButton(QStringLiteral("&Sefip"), this);
    m_conectividadeBtn = new QPushButton(QStringLiteral("&Conectividade"), this);
    auto *fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    fechar->setToolTip(QStringLiteral("Fecha esta tela"));
    for (QPushButton *b : {m_exportar, m_sefipBtn, m_conectividadeBtn, fechar}) {
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    principal->addLayout(botoes);

    m_editComp->setText(m_c.competencia);
    m_codRec->setEditText(m_c.codigoGravado.isEmpty() ? QStringLiteral("115") : m_c.codigoGravado);
    m_modalidade->setEditText(m_c.modalidadeGravada.isEmpty() ? QStringLiteral("0") : m_c.modalidadeGravada);
    const auto existe = [this](const QString &p) { return !p.isEmpty() && (!m_c.programaExiste || m_c.programaExiste(p)); };
    m_sefipBtn->setEnabled(existe(m_c.programaSefip));
    m_conectividadeBtn->setEnabled(existe(m_c.programaConectividade));
    atualizarDatas();
    CodRecChange();

    // "<<" e ">>" ficam fora do Tab; no campo da competência, PgDn e PgUp fazem o mesmo,
    // como na pergunta da competência do programa.
    for (const auto &[botao, tecla] : {std::pair{anterior, Qt::Key_PageDown}, std::pair{proxima, Qt::Key_PageUp}}) {
        auto *atalho = new QAction(botao->toolTip(), m_editComp);
        atalho->setShortcut(QKeySequence(tecla));
        atalho->setShortcutContext(Qt::WidgetShortcut);
        m_editComp->addAction(atalho);
        connect(atalho, &QAction::triggered, botao, &QToolButton::click);
        platform::ui::declareReachKey(botao, QKeySequence(tecla).toString() + QStringLiteral(" na competência"));
    }
    // Saindo para fechar a janela, a competência não é conferida.
    m_conferencias = new platform::ui::ExitChecks(this);
    m_conferencias->addSkipTarget(fechar);
    m_competencia->attachCheck(m_conferencias);
    connect(m_fgtsAtraso, &QCheckBox::toggled, this, &TExportaSefip::atualizarDatas);
    connect(m_inssAtraso, &QCheckBox::toggled, this, &TExportaSefip::atualizarDatas);
    connect(m_codRec, &QComboBox::currentTextChanged, this, &TExportaSefip::CodRecChange);
    connect(m_exportar, &QPushButton::clicked, this, &TExportaSefip::ExportarClick);
    connect(m_sefipBtn, &QPushButton::clicked, this, [this] { iniciar(m_c.programaSefip, m_sefipBtn); });
    connect(m_conectividadeBtn, &QPushButton::clicked, this,
            [this] { iniciar(m_c.programaConectividade, m_conectividadeBtn); });
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
}

TExportaSefip::~TExportaSefip()
{
    // A competência perde o foco quando a janela é destruída: a sua conferência ao
    // sair não roda sobre uma janela que já não existe.
    m_conferencias->setClosing(true);
}

void TExportaSefip::atualizarDatas()
{
    pintarData(m_dataFgts, m_fgtsAtraso->isChecked());
    pintarData(m_dataInss, m_inssAtraso->isChecked());
    pintarData(m_indiceInss, m_inssAtraso->isChecked());
}

void TExportaSefip::CodRecChange()
{
    const QString codigo = m_codRec->currentText().left(3);
    m_propriaTomadora->setVisible(codigo == u"150" || codigo == u"155");
    m_propriaTomadora->setChecked(false);
}

void TExportaSefip::BttnCompAnteriorClick()
{
    m_competencia->stepBack();
}

void TExportaSefip::BttnCompProximaClick()
{
    m_competencia->stepForward();
}

bool TExportaSefip::EditCompExit()
{
    return m_competencia->confirm(QApplication::focusWidget());
}

void TExportaSefip::competenciaAceita(QWidget *destino)
{
    if (m_c.competenciaMudou)
        m_c.competenciaMudou(m_editComp->text());
    // Com Tab, fora de dezembro, o foco pula o 13º salário e vai ao código (depois que
    // o Tab chegou à caixa do 13º).
    if (destino == m_salario13 && m_editComp->text().left(2) != u"12")
        QTimer::singleShot(0, m_codRec, [c = m_codRec] { c->setFocus(Qt::TabFocusReason); });
}

sefip::OpcoesSefip TExportaSefip::opcoes() const
{
    sefip::OpcoesSefip o;
    o.competencia = m_editComp->text();
    o.salario13 = m_salario13->isChecked();
    o.fgtsEmAtraso = m_fgtsAtraso->isChecked();
    o.dataFgts = m_dataFgts->text();
    o.inssEmAtraso = m_inssAtraso->isChecked();
    o.dataInss = m_dataInss->text();
    o.indiceInss = m_indiceInss->text();
    o.codigoRecolhimento = m_codRec->currentText();
    o.modalidade = m_modalidade->currentText();
    o.informacoesAdicionais = m_informacoesAdicionais->isChecked();
    o.propriaEmpresaTomadora = m_propriaTomadora->isVisible() && m_propriaTomadora->isChecked();
    o.cnpjFornecedor = m_c.cnpjFornecedor;
    return o;
}

void TExportaSefip::ExportarClick()
{
    using Tipo = common::Interacao::Tipo;
    common::Interacao &ui = *m_c.ui;
    m_fase->setText(QStringLiteral("0"));
    const QString codigo = m_codRec->currentText().left(3);
    if (codigo == u"905") {
        ui.mostrar(Tipo::Informacao, mensagem905());
        return;
    }
    if (!EditCompExit())
        return;
    sefip::OpcoesSefip op = opcoes();
    // A etapa da montagem de cada empresa fica no rótulo (onde parou, para o suporte).
    op.etapa = [this](int etapa) {
        m_fase->setText(QString::number(etapa));
        m_fase->repaint();
    };
    for (const auto &[ligado, data] : {std::pair{op.fgtsEmAtraso, op.dataFgts}, std::pair{op.inssEmAtraso, op.dataInss}})
        if (ligado && !QDate::fromString(data, QStringLiteral("dd/MM/yyyy")).isValid()) {
            ui.mostrar(Tipo::Erro, QStringLiteral("Data de recolhimento inválida: ") + data);
            return;
        }

    auto lidas = m_empresasLidas.find(codigo);
    if (lidas == m_empresasLidas.end()) {
        auto empresas = m_c.empresasDoCodigo(codigo);
        if (!empresas) {
            ui.mostrar(Tipo::Erro, empresas.error().text());
            return;
        }
        lidas = m_empresasLidas.emplace(codigo, std::move(*empresas)).first;
    }
    QStringList disponiveis, selecionadas;
    for (const sefip::EmpresaDoCodigo &e : lidas->second)
        disponiveis << e.entrada();
    m_fase->setText(QStringLiteral("1"));
    if (m_c.lerSelecaoAnterior)
        m_c.selecaoAnterior = m_c.lerSelecaoAnterior();
    if (m_c.selecaoAnterior && m_c.codigoGravado == m_codRec->currentText()
        && m_c.modalidadeGravada == m_modalidade->currentText()) {
        for (const QString &linha : *m_c.selecaoAnterior) {
            const auto it = std::find_if(disponiveis.begin(), disponiveis.end(),
                                         [&](const QString &d) { return d.left(4) == linha.left(4); });
            if (it != disponiveis.end()) {
                selecionadas << *it;
                disponiveis.erase(it);
            }
        }
    }
    m_fase->setText(QStringLiteral("2"));
    if (disponiveis.isEmpty() && selecionadas.isEmpty() && m_c.selecaoAnterior) {
        ui.mostrar(Tipo::Simples, mensagemSemEmpresa());
        return;
    }
    const std::optional<QStringList> escolhidas = m_c.selecionarEmpresas(disponiveis, selecionadas);
    if (!escolhidas || escolhidas->isEmpty()) {
        m_codRec->setFocus();
        return;
    }
    m_fase->setText(QStringLiteral("3"));
    m_c.codigoGravado = m_codRec->currentText();
    m_c.modalidadeGravada = m_modalidade->currentText();
    m_c.selecaoAnterior = *escolhidas;
    if (m_c.gravarOpcoes)
        m_c.gravarOpcoes(m_c.codigoGravado, m_c.modalidadeGravada);

    QStringList codigos;
    for (const QString &e : *escolhidas)
        codigos << e.left(4).trimmed();
    sefip::ResultadoSefip r;
    {
        common::Ampulheta ampulheta(ui);
        m_progresso->setValue(2);
        r = m_c.exportar(codigos, op, [&](const QString &empresa, int posicao) {
            m_empresa->setText(empresa);
            m_fase->setText(QStringLiteral("6"));
            m_progresso->setValue(20 + 80 * posicao / std::max<qsizetype>(1, codigos.size()));
        });
        m_progresso->setValue(100);
    }
    if (!r.erro.isEmpty()) {
        ui.mostrar(Tipo::Erro, r.erro);
        m_progresso->setValue(0);
        return;
    }
    if (const QString t = sefip::MensagemEmpresasRecusadas(r); !t.isEmpty())
        ui.mostrar(Tipo::Erro, t);
    // Os avisos (o responsável pelo arquivo incompleto, um telefone deixado em branco)
    // não impedem o arquivo: são avisos, não erros.
    for (const QString &a : r.avisos)
        ui.mostrar(Tipo::Aviso, a);
    if (!r.linhas.isEmpty()) {
        if (const std::optional<QString> caminho = m_c.escolherArquivo()) {
            auto bytes = sefip::LinhasWindows1252(r.linhas);
            platform::Status s = bytes ? sefip::GravarArquivo(*caminho, *bytes) : platform::Status(bytes.error());
            if (!s)
                ui.mostrar(Tipo::Erro, s.error().text());
            else
                m_sefipBtn->setFocus();
        }
    }
    if (const QString t = sefip::MensagemSemMovimento(r); !t.isEmpty())
        ui.mostrar(Tipo::Erro, t);
    if (const QString t = sefip::MensagemPisDuplicado(r); !t.isEmpty())
        ui.mostrar(Tipo::Informacao, t);
    m_progresso->setValue(0);
}

void TExportaSefip::iniciar(const QString &programa, QPushButton *botao)
{
    if (programa.isEmpty() || (m_c.programaExiste && !m_c.programaExiste(programa))) {
        botao->setEnabled(false);
        return;
    }
    if (platform::Status s = m_c.iniciarPrograma(programa); !s)
        m_c.ui->mostrar(common::Interacao::Tipo::Erro, s.error().text());
    m_codRec->setFocus();
}

} // namespace folha::janelas
