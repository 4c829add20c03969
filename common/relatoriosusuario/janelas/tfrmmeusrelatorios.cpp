#include "common/relatoriosusuario/janelas/tfrmmeusrelatorios.h"

#include "common/relatoriosusuario/executorrelatorio.h"
#include "common/relatoriosusuario/janelas/editorrelatorio.h"
#include "common/relatoriosusuario/janelas/tfrmprmtgr.h"
#include "common/interacao/janelas/dialogoabertura.h"
#include "common/regras/pastagravacao.h"
#include "common/tabelas/camposfolha.h"
#include "platform/db/field.h"
#include "platform/db/table.h"
#include "platform/errors/logfailure.h"
#include "platform/settings/paths.h"
#include "platform/ui/command.h"
#include "platform/ui/datasource.h"
#include "platform/ui/fieldcontrols.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/navigator.h"
#include "platform/ui/servicehooks.h"

#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace comum::janelas {

using namespace Qt::StringLiterals;
using platform::ui::Navigator;

namespace {

namespace cf = folha::campos;
const QString kArqExec = cf::ArqExec;

/// Os nove botões dos dois navegadores, com as dicas desta janela.
void MontarNavegador(Navigator *navegador)
{
    using A = Navigator::Action;
    navegador->setVisibleActions({{A::First, u"Primeiro registro"_s},
                                  {A::Prior, u"Registro anterior"_s},
                                  {A::Next, u"Próximo registro"_s},
                                  {A::Last, u"Último registro"_s},
                                  {A::Insert, u"Inserir registro"_s},
                                  {A::Delete, u"Apagar registro"_s},
                                  {A::Edit, u"Editar registro"_s},
                                  {A::Post, u"Salvar registro"_s},
                                  {A::Cancel, u"Cancelar edição"_s}});
}

} // namespace

LeitorCampo CamposDeDatasets(std::vector<std::pair<QString, platform::db::Dataset *>> fontes)
{
    return [fontes = std::move(fontes)](const QString &fonte, const QString &campo) -> QVariant {
        for (const auto &[nome, dataset] : fontes) {
            if (nome.compare(fonte, Qt::CaseInsensitive) != 0 || !dataset || !dataset->isActive())
                continue;
            // Procura pela lista de campos: o nome vem do relatório que o usuário escreveu.
            for (int i = 0; i < dataset->fieldCount(); ++i) {
                platform::db::Field &f = dataset->field(i);
                if (f.name().compare(campo, Qt::CaseInsensitive) != 0)
                    continue;
                if (dataset->isEmpty())
                    return QString();
                const QVariant v = f.value();
                return v.isValid() ? v : QVariant(QString());
            }
        }
        return {};
    };
}

void VisualizarRelatorioUsuario(const DefinicaoRelatorio &definicao, const ContextoMeusRelatorios &contexto,
                                QWidget *parent)
{
    auto doc = ExecutarRelatorio(
        definicao, contexto.campos,
        [parent](std::vector<ParametroRelatorio> &ps) { return TFrmPrmtGR::Perguntar(ps, parent); },
        QDateTime::currentDateTime());
    if (!doc) {
        platform::ui::showError(parent, doc.error());
        return;
    }
    if (contexto.mostrar)
        contexto.mostrar(std::move(*doc), parent);
}

TFrmMeusRelatorios::TFrmMeusRelatorios(platform::db::Table &menu1, platform::db::Table &menu2,
                                       ContextoMeusRelatorios contexto, QWidget *parent)
    : QDialog(parent), m_menu1(menu1), m_menu2(menu2), m_ctx(std::move(contexto))
{
    // As tabelas do menu do usuário abrem com a janela: fechadas, nada se incluiria.
    for (platform::db::Table *t : {&m_menu1, &m_menu2})
        if (!t->isActive())
            platform::logFailure(t->open(), u"Meus relatórios: tabelas do menu");
    platform::ui::declareHooks(this, {{"escolherEmpresa", bool(m_ctx.escolherEmpresa)},
                                      {"escolherFuncionario", bool(m_ctx.escolherFuncionario), true},
                                      {"mostrar", bool(m_ctx.mostrar)}});
    setWindowTitle(u"Meus relatórios"_s);
    auto *layout = new QVBoxLayout(this);

    m_fonteTipos = new platform::ui::DataSource(&m_menu1, this);
    m_fonteRelatorios = new platform::ui::DataSource(&m_menu2, this);

    auto *grupoTipos = new QGroupBox(u" Tipos de relatórios "_s, this);
    auto *lt = new QFormLayout(grupoTipos);
    m_nomeTipo = new platform::ui::DbLineEdit(grupoTipos);
    m_nomeTipo->bind(m_fonteTipos, QString(cf::NomeMenu));
    m_navTipos = new Navigator(grupoTipos);
    m_navTipos->setDataSource(m_fonteTipos);
    MontarNavegador(m_navTipos);
    lt->addRow(u"Tipo"_s, m_nomeTipo);
    lt->addRow(m_navTipos);
    layout->addWidget(grupoTipos);

    auto *grupoRel = new QGroupBox(u"Relatórios pertencentes ao tipo acima "_s, this);
    auto *lr = new QFormLayout(grupoRel);
    m_nomeRelatorio = new platform::ui::DbLineEdit(grupoRel);
    m_nomeRelatorio->bind(m_fonteRelatorios, QString(cf::NomeSubMenu));
    auto *linhaArquivo = new QHBoxLayout;
    m_arquivo = new platform::ui::DbLineEdit(grupoRel);
    m_arquivo->bind(m_fonteRelatorios, kArqExec);
    auto *procurar = new QToolButton(grupoRel);
    procurar->setText(u"..."_s);
    linhaArquivo->addWidget(m_arquivo, 1);
    linhaArquivo->addWidget(procurar);
    m_pesqEmpr = new platform::ui::DbCheckBox(u"Executar pesquisa de empresa"_s, grupoRel);
    m_pesqEmpr->setTextValues(u"S"_s, u"N"_s);
    m_pesqEmpr->bind(m_fonteRelatorios, QString(cf::ExecutaPesqEmpr));
    m_navRelatorios = new Navigator(grupoRel);
    m_navRelatorios->setDataSource(m_fonteRelatorios);
    MontarNavegador(m_navRelatorios);
    m_fonteRelatorios->setBeforeAction([this](Navigator::Action a) -> platform::Status {
        if (a == Navigator::Action::Post)
            return garantirTipoDoRelatorio();
        return {};
    });
    lr->addRow(u"Relatório"_s, m_nomeRelatorio);
    lr->addRow(u"Localização do arquivo de relatório"_s, linhaArquivo);
    lr->addRow(m_pesqEmpr);
    if (m_ctx.escolherFuncionario) {
        m_pesqFunc = new platform::ui::DbCheckBox(u"Executar pesquisa de funcionário"_s, grupoRel);
        m_pesqFunc->setTextValues(u"S"_s, u"N"_s);
        m_pesqFunc->bind(m_fonteRelatorios, QString(cf::ExecutaPesqFunc));
        lr->addRow(m_pesqFunc);
    }
    lr->addRow(m_navRelatorios);
    layout->addWidget(grupoRel);

    auto *grupoOpcoes = new QGroupBox(u" Opções "_s, this);
    auto *lo = new QHBoxLayout(grupoOpcoes);
    auto *configurar = new QPushButton(u"&Configurar"_s, grupoOpcoes);
    auto *imprimir = new QPushButton(u"&Imprimir"_s, grupoOpcoes);
    lo->addWidget(configurar);
    lo->addWidget(imprimir);
    layout->addWidget(grupoOpcoes);
    auto *fechar = new QPushButton(u"&Fechar"_s, this);
    auto *rodape = new QHBoxLayout;
    rodape->addStretch();
    rodape->addWidget(fechar);
    layout->addLayout(rodape);

    connect(procurar, &QToolButton::clicked, this, &TFrmMeusRelatorios::SpeedButton1Click);
    connect(configurar, &QPushButton::clicked, this, &TFrmMeusRelatorios::BttnConfigurarClick);
    connect(imprimir, &QPushButton::clicked, this, &TFrmMeusRelatorios::BttnImprimirClick);
    connect(fechar, &QPushButton::clicked, this, &QDialog::accept);
}

TFrmMeusRelatorios::~TFrmMeusRelatorios()
{
    // Não deixa registro pela metade nas tabelas de menu, que continuam abertas.
    for (platform::db::Table *t : {&m_menu2, &m_menu1})
        if (t->state() == platform::db::DatasetState::Edit || t->state() == platform::db::DatasetState::Insert)
            platform::logFailure(t->cancel(), u"Meus relatórios: cancelar edição"_s);
}

platform::Status TFrmMeusRelatorios::garantirTipoDoRelatorio()
{
    auto &id = m_menu2.field(QString(cf::IDMenuUsr1));
    if (id.isNull() && m_menu1.isActive() && !m_menu1.isEmpty())
        id.setAsInteger(m_menu1.field(QString(cf::UsoVorn)).asInteger());
    return {};
}

void TFrmMeusRelatorios::SpeedButton1Click()
{
    const QString caminho = comum::ArquivoParaAbrir(
        this, u"Vorn Gerador de Relatórios"_s, m_ctx.pastaRelatorios,
        u"Relatório criado pelo usuário (*.vrel);;Relatório do gerador antigo (*.frf);;Todos os arquivos (*)"_s);
    if (!caminho.isEmpty())
        escolherArquivo(caminho);
}

void TFrmMeusRelatorios::escolherArquivo(const QString &caminho)
{
    platform::ui::runCommand(this, [&]() -> platform::Status {
        // Um arquivo que não se lê é dito já na escolha, e não fica no menu.
        if (const auto def = CarregarDefinicao(caminho); !def)
            return def.error();
        if (m_menu2.state() == platform::db::DatasetState::Browse)
            if (auto s = m_menu2.edit(); !s)
                return s;
        if (auto s = m_fonteRelatorios->updateRecord(); !s)
            return s;
        // Guardado na forma do escritório ("C:\Jub\...\x.vrel"), que as outras estações e
        // uma raiz de dados mudada de lugar também leem.
        const QString nativo = QFileInfo(caminho).absoluteFilePath();
        m_menu2.field(kArqExec).setAsString(comum::CaminhoDoEscritorio(nativo));
        if (auto s = garantirTipoDoRelatorio(); !s)
            return s;
        return m_menu2.post();
    });
}

void TFrmMeusRelatorios::BttnConfigurarClick()
{
    if (!m_menu1.isActive() || m_menu1.isEmpty()) {
        platform::ui::showError(this, u"Primeiramente, crie uma opção de menu."_s);
        return;
    }
    const bool temRelatorios = m_menu2.isActive() && !m_menu2.isEmpty();
    const QString arquivo = comum::CaminhoDigitado((temRelatorios ? m_menu2 : m_menu1).field(kArqExec).asString());
    DefinicaoRelatorio definicao;
    QString caminho;
    if (!arquivo.isEmpty() && QFileInfo::exists(arquivo)) {
        auto lida = CarregarDefinicao(arquivo);
        if (!lida) {
            platform::ui::showError(this, lida.error());
            return;
        }
        definicao = std::move(*lida);
        caminho = arquivo;
    }
    const ContextoMeusRelatorios ctx = m_ctx;
    EditorRelatorio editor(std::move(definicao), caminho, m_ctx.pastaRelatorios,
                           [ctx](const DefinicaoRelatorio &d, QWidget *dono) { VisualizarRelatorioUsuario(d, ctx, dono); },
                           this);
    if (aoAbrirEditor)
        aoAbrirEditor(editor);
    else
        editor.exec();
    // Um relatório novo gravado fica no relatório atual que ainda não tem arquivo.
    if (caminho.isEmpty() && !editor.caminho().isEmpty() && temRelatorios &&
        m_menu2.field(kArqExec).asString().trimmed().isEmpty())
        escolherArquivo(editor.caminho());
}

void TFrmMeusRelatorios::BttnImprimirClick()
{
    if (!m_menu1.isActive()) {
        platform::ui::showError(this, u"O arquivo MenuUsr1.db não foi encontrado.\n       Entre em contato com a Vorn       "_s);
        return;
    }
    const QString arquivo = m_menu2.isActive() ? comum::CaminhoDigitado(m_menu2.field(kArqExec).asString()) : QString();
    if (arquivo.isEmpty()) {
        platform::ui::showError(this, u"Arquivo de configuração do relatório não especificado pelo usuário."_s);
        m_arquivo->setFocus();
        return;
    }
    if (!QFileInfo::exists(arquivo)) {
        platform::ui::showError(this, u"Arquivo de configuração do relatório não existente."_s);
        m_arquivo->setFocus();
        return;
    }
    if (m_menu2.field(QString(cf::ExecutaPesqEmpr)).asString() == u"S" &&
        !(m_ctx.escolherEmpresa && m_ctx.escolherEmpresa(this)))
        return;
    if (m_ctx.escolherFuncionario && m_menu2.field(QString(cf::ExecutaPesqFunc)).asString() == u"S" &&
        !m_ctx.escolherFuncionario(this))
        return;
    const auto definicao = CarregarDefinicao(arquivo);
    if (!definicao) {
        platform::ui::showError(this, definicao.error());
        return;
    }
    VisualizarRelatorioUsuario(*definicao, m_ctx, this);
}

} // namespace comum::janelas
