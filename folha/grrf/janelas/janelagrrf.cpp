#include "folha/grrf/janelas/janelagrrf.h"

#include "folha/cadastros/janelas/seletorempresafolha.h"
#include "common/tabelas/camposfolha.h"
#include "folha/cadastros/selecaoempresas.h"
#include "folha/grrf/exportacaogrrf.h"
#include "folha/shell/programasexternos.h"
#include "platform/db/table.h"
#include "platform/errors/abort.h"
#include "platform/errors/logfailure.h"
#include "platform/plain/currency.h"
#include "platform/settings/paths.h"
#include "platform/settings/registry.h"
#include "platform/text/brformat.h"
#include "platform/ui/datasource.h"
#include "platform/ui/fieldcontrols.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/navigator.h"
#include "platform/ui/servicehooks.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHash>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace folha::grrf::janelas {

namespace cf = folha::campos;

namespace {

/// Os valores do registro 40, guardados em centavos com zeros na frente, com o rótulo
/// da caixa em que a página os edita em reais.
struct CampoValor {
    const char16_t *rotulo;
    common::tabelas::NomeCampo campo;
};
constexpr CampoValor kValores40[] = {
    {u"Valor Dissídio", cf::VlrDissidio},
    {u"Remun. Mês Anterior", cf::RemunMesAnterior},
    {u"Remun. Mês Rescisão", cf::RemunMesRescisao},
    {u"Aviso Prévio Indenizado", cf::AvisoPrevioInden},
    {u"Percentual Pensão", cf::PercentualPensao},
    {u"Vlr. Pensão", cf::VlrPensao},
    {u"Saldo p/ Fins Rescisórios", cf::SaldoFinsRescisorios},
};

bool CampoDeValor(const QString &campo)
{
    return std::any_of(std::begin(kValores40), std::end(kValores40),
                       [&](const CampoValor &v) { return campo.compare(v.campo.texto(), Qt::CaseInsensitive) == 0; });
}

} // namespace

QString ValorDosCentavos(const QString &centavos)
{
    const QString t = centavos.trimmed();
    if (t.isEmpty())
        return {};
    bool ok = false;
    const qint64 n = t.toLongLong(&ok);
    if (!ok || n < 0 || t.front() == u'+')
        return centavos;
    return platform::text::BrFormat::format(platform::text::Currency::fromRaw(n * 100), u"#,##0.00");
}

std::optional<QString> CentavosDoValor(const QString &valor, int tamanho)
{
    const auto lido = platform::text::BrFormat::parseCurrency(valor.trimmed());
    if (!lido || lido->raw() < 0)
        return std::nullopt;
    const QString centavos = QString::number(lido->roundedHalfUp(2).raw() / 100).rightJustified(tamanho, u'0');
    if (centavos.size() > tamanho)
        return std::nullopt;
    return centavos;
}

namespace {

/// Uma caixa de uma página dos registros preparados: o rótulo e o campo.
struct CaixaGrrf {
    const char16_t *rotulo;
    common::tabelas::NomeCampo campo;
};

// As caixas de cada página, na ordem da tela. As de valor do registro 40 (kValores40)
// entram na página 40 no seu lugar, com a ajuda dos centavos.
constexpr CaixaGrrf kCaixas00[] = {
    {u"Tipo Remessa", cf::TipoRemessa},
    {u"Tipo Insc. Responsável", cf::TipoInscricaoResp},
    {u"Inscrição Responsável", cf::InscricaoResp},
    {u"Nome", cf::Nome},
    {u"Contato", cf::Contato},
    {u"Logradouro", cf::Logradouro},
    {u"Bairro", cf::Bairro},
    {u"Cep", cf::Cep},
    {u"Cidade", cf::Cidade},
    {u"UF", cf::UF},
    {u"Telefone", cf::Telefone},
    {u"Endereço Internet", cf::EnderecoInternet},
    {u"Data Recolhimento GRRF", cf::DtRecolhimentoGRRF},
};
constexpr CaixaGrrf kCaixas10[] = {
    {u"Tipo Insc. Empresa", cf::TipoInscricaoEmpr},
    {u"Inscrição Empresa", cf::InscricaoEmpr},
    {u"Razão Social", cf::NomeEmpresa},
    {u"Logradouro", cf::Logradouro},
    {u"Bairro", cf::Bairro},
    {u"Cep", cf::Cep},
    {u"Cidade", cf::Cidade},
    {u"UF", cf::UF},
    {u"Telefone", cf::Telefone},
    {u"CNAE Fiscal", cf::CNAEFiscal},
    {u"Simples", cf::Simples},
    {u"FPAS", cf::FPAS},
};
constexpr CaixaGrrf kCaixas40[] = {
    {u"Tipo Insc. Empresa", cf::TipoInscricaoEmpr},
    {u"Inscrição Empresa", cf::InscricaoEmpr},
    {u"Tipo Insc. Tomador", cf::TipoInscricaoTomador},
    {u"Inscrição Tomador", cf::InscricaoTomador},
    {u"Pis/Pasep", cf::PisPasep},
    {u"Data Admissão", cf::DtAdmissao},
    {u"Categoria", cf::Categoria},
    {u"Nome Trabalhador", cf::NomeTrabalhador},
    {u"Ctps", cf::NumeroCtps},
    {u"Série", cf::SerieCtps},
    {u"Sexo", cf::Sexo},
    {u"Grau Instrução", cf::GrauInstrucao},
    {u"Dt. Nascimento", cf::DtNasc},
    {u"Qtde. Hs. Trab. Sem.", cf::QtdeHsTrabSem},
    {u"CBO", cf::CBO},
    {u"Data Opção", cf::DtOpcao},
    {u"Cód. Movimentação", cf::CodMovimentacao},
    {u"Data Movimentação", cf::DtMovimentacao},
    {u"Cód. Saque", cf::CodSaque},
    {u"Aviso Prévio", cf::AvisoPrevio},
    {u"Data Início Aviso Prévio", cf::DtInicioAvisoPrevio},
    {u"Reposição de Vaga", cf::ReposicaoVaga},
    {u"Data Homologação Diss. Coletivo", cf::DtHomolDissColetivo},
    {u"Valor Dissídio", cf::VlrDissidio},
    {u"Remun. Mês Anterior", cf::RemunMesAnterior},
    {u"Remun. Mês Rescisão", cf::RemunMesRescisao},
    {u"Aviso Prévio Indenizado", cf::AvisoPrevioInden},
    {u"Indicativo Pensão", cf::IndicativoPensao},
    {u"Percentual Pensão", cf::PercentualPensao},
    {u"Vlr. Pensão", cf::VlrPensao},
    {u"CPF", cf::CPF},
    {u"Saldo p/ Fins Rescisórios", cf::SaldoFinsRescisorios},
    {u"Dados Conta Trabalhador --->  Banco", cf::BancoTrab},
    {u"Agência", cf::AgenciaTrab},
    {u"Conta Corrente", cf::ContaTrab},
};

} // namespace


using platform::Status;

namespace {

const QString kSecao = QStringLiteral("GRRF");

QLineEdit *caixaData(QWidget *pai)
{
    auto *e = new platform::ui::MaskedLineEdit(QStringLiteral("00/00/0000;_"), pai);
    e->setToolTip(QStringLiteral("Filtra de acordo com o período em que ocorreu o afastamento (data de demissão)"));
    return e;
}

QDate dataDa(const QLineEdit *e) { return QDate::fromString(e->text(), QStringLiteral("dd/MM/yyyy")); }

shell::ProgramaExterno conectividade()
{
    return {QStringLiteral("C:\\Arquivos de programas\\CAIXA\\CNS\\cnsini.exe"), {}};
}

} // namespace

TExportaGrrf::TExportaGrrf(ContextoGrrf contexto, QWidget *parent)
    : QDialog(parent)
    , m_c(std::move(contexto))
{
    // Sem a escolha do programa, a filtragem de empresas comum.
    platform::ui::declareHooks(this, {{"escolherEmpresas", bool(m_c.escolherEmpresas), true},
                                      {"escolherArquivo", bool(m_c.escolherArquivo), true},
                                      {"avisar", bool(m_c.avisar), true}});
    setObjectName(QStringLiteral("TExportaGrrf"));
    setWindowTitle(QStringLiteral("Grrf - Exportação para Grrf"));

    auto *topo = new QFormLayout;
    EdtDtInic = caixaData(this);
    EdtDtFinl = caixaData(this);
    EdtDtRecGRRF = caixaData(this);
    EdtDtRecGRRF->setToolTip({});
    CmbBxTipoRemessa = new QComboBox(this);
    CmbBxTipoRemessa->setEditable(true);
    CmbBxTipoRemessa->addItem(QStringLiteral("2 - GRRF"));
    topo->addRow(QStringLiteral("Período: Dt. Inicial"), EdtDtInic);
    topo->addRow(QStringLiteral("Período: Dt. Final"), EdtDtFinl);
    topo->addRow(QStringLiteral("Data Recolhimento GRRF"), EdtDtRecGRRF);
    topo->addRow(QStringLiteral("Tipo de Remessa"), CmbBxTipoRemessa);
    // A empresa atual do programa.
    auto *empresa = new QHBoxLayout;
    for (const auto &[rotulo, campo, nome] : {std::tuple{u"Código", cf::Codigo, u"LabelCodigo"},
                                              std::tuple{u"Razão Social", cf::Razao_Social, u"LabelRazaoSocial"}}) {
        auto *valor = new QLabel(this);
        valor->setObjectName(QString::fromUtf16(nome));
        if (m_c.empresas && m_c.empresas->isActive() && !m_c.empresas->isEmpty())
            valor->setText(m_c.empresas->field(campo).asString());
        valor->setFrameShape(QFrame::Panel);
        valor->setFrameShadow(QFrame::Sunken);
        empresa->addWidget(new QLabel(QString::fromUtf16(rotulo), this));
        empresa->addWidget(valor, campo == cf::Razao_Social ? 1 : 0);
    }
    topo->addRow(empresa);

    Exportar = new QPushButton(QStringLiteral("&Exportar"), this);
    ConectividadeBtn = new QPushButton(QStringLiteral("&Conectiv."), this);
    ConectividadeBtn->setToolTip(QStringLiteral(
        "Executa o programa Conectividade Social através do arquivo C:\\Arquivos de programas\\CAIXA\\CNS\\cnsini.exe"));
    FecharBtn = new QPushButton(QStringLiteral("&Fechar"), this);
    FecharBtn->setToolTip(QStringLiteral("Fecha esta tela"));
    auto *botoes = new QVBoxLayout;
    for (QPushButton *b : {Exportar, ConectividadeBtn, FecharBtn}) {
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    botoes->addStretch();
    m_progresso = new QProgressBar(this);
    m_progresso->setRange(0, 100);
    m_progresso->setValue(0);

    // As tabelas de preparação: a página 40 mostra os trabalhadores da empresa da página 10.
    m_r00 = std::make_unique<platform::db::Table>(m_c.sessao);
    m_r10 = std::make_unique<platform::db::Table>(m_c.sessao);
    m_r40 = std::make_unique<platform::db::Table>(m_c.sessao);
    bool abertas = true;
    for (auto [t, nome, indice] : {std::tuple{m_r00.get(), "GRFC_R00.DB", ""}, {m_r10.get(), "GRFC_R10.DB", "INDEX"},
                                   {m_r40.get(), "GRFC_R40.DB", "INDEX"}}) {
        t->setDatabaseName(m_c.pastaPreparacao);
        t->setTableName(QString::fromLatin1(nome));
        if (*indice)
            t->setIndexName(QString::fromLatin1(indice)).ok();
        abertas = abertas && t->open().ok();
    }
    if (abertas)
        abertas = m_r40->setMasterSource(m_r10.get(), QStringLiteral("TipoInscricaoEmpr;InscricaoEmpr"),
                                         QStringLiteral("TipoInscricaoEmpr;InscricaoEmpr")).ok();
    for (platform::db::Table *t : {m_r00.get(), m_r10.get(), m_r40.get()}) {
        const QString nome = t->tableName();
        t->events().beforePost = [nome](platform::db::Dataset &d) {
            LimparCamposGrrf(d, nome);
            return Status{};
        };
    }
    // Excluir uma empresa exclui antes os trabalhadores dela.
    m_r10->events().beforeDelete = [this](platform::db::Dataset &) -> Status {
        Status s = m_r40->first();
        while (s && !m_r40->isEmpty() && !m_r40->eof())
            s = m_r40->deleteRecord();
        return s;
    };

    m_fonte00 = new platform::ui::DataSource(m_r00.get(), this);
    m_fonte10 = new platform::ui::DataSource(m_r10.get(), this);
    m_fonte40 = new platform::ui::DataSource(m_r40.get(), this);
    auto *paginas = new QTabWidget(this);
    // Cada página: o navegador (nas 10 e 40) e as caixas ligadas aos campos do
    // registro preparado; o que se digita vai para a linha, limpo ao gravar.
    const auto pagina = [&](platform::ui::DataSource *fonte, const QString &titulo, int registro,
                            const CaixaGrrf *caixas, size_t quantas) {
        auto *w = new QWidget(paginas);
        auto *l = new QVBoxLayout(w);
        if (registro == 40) {
            // A empresa da página 10 cujos trabalhadores a página mostra.
            auto *empresa = new QHBoxLayout;
            for (const auto &campo : {cf::InscricaoEmpr, cf::NomeEmpresa}) {
                auto *e = new platform::ui::DbLineEdit(w);
                e->bind(m_fonte10, campo.texto());
                e->setReadOnly(true);
                e->setFocusPolicy(Qt::NoFocus);
                QFont negrito = e->font();
                negrito.setBold(true);
                e->setFont(negrito);
                empresa->addWidget(e, campo == cf::NomeEmpresa ? 1 : 0);
            }
            l->addLayout(empresa);
        }
        if (registro != 0) {
            auto *nav = new platform::ui::Navigator(w);
            nav->setObjectName(QStringLiteral("DBNavigator%1").arg(registro));
            nav->setDataSource(fonte);
            using A = platform::ui::Navigator::Action;
            nav->setVisibleActions({A::First, A::Prior, A::Next, A::Last, A::Delete, A::Post, A::Cancel});
            // O foco vai antes à primeira caixa da página: a caixa de valor que está
            // sendo deixada grava o que foi digitado antes de o navegador agir.
            fonte->setBeforeAction([this, registro, fonte](platform::ui::Navigator::Action acao) -> Status {
                if (QLineEdit *primeira = caixa(registro, cf::TipoInscricaoEmpr.texto())) {
                    if (QWidget *foco = QApplication::focusWidget(); foco && foco != primeira) {
                        primeira->setFocus();
                        if (QLineEdit *deixada = qobject_cast<QLineEdit *>(foco))
                            for (const auto &[valor, campo] : m_valores40)
                                if (valor == deixada)
                                    gravarValor40(valor, campo);
                    }
                }
                return platform::ui::Navigator::recordConfirmations(*fonte->dataset(), acao, this);
            });
            l->addWidget(nav);
        }
        auto *grupo = new QWidget(w);
        auto *g = new QGridLayout(grupo);
        constexpr int kColunas = 3;
        for (size_t i = 0; i < quantas; ++i) {
            const QString campo = caixas[i].campo.texto();
            QLineEdit *e = nullptr;
            if (registro == 40 && CampoDeValor(campo)) {
                // Os valores em reais: a caixa mostra "1.234,56" e grava centavos.
                e = new QLineEdit(grupo);
                e->setAlignment(Qt::AlignRight);
                m_valores40.emplace_back(e, campo);
                connect(e, &QLineEdit::editingFinished, this, [this, e, campo] { gravarValor40(e, campo); });
            } else {
                auto *d = new platform::ui::DbLineEdit(grupo);
                d->bind(fonte, campo);
                // A chave da empresa liga o registro 10 aos seus trabalhadores: não se muda aqui.
                if (campo == cf::TipoInscricaoEmpr.texto() || campo == cf::InscricaoEmpr.texto())
                    d->setReadOnly(true);
                e = d;
            }
            e->setObjectName(campo);
            auto *rotulo = new QLabel(QString::fromUtf16(caixas[i].rotulo), grupo);
            rotulo->setBuddy(e);
            const int linha = static_cast<int>(i) / kColunas, coluna = static_cast<int>(i) % kColunas;
            g->addWidget(rotulo, linha * 2, coluna);
            g->addWidget(e, linha * 2 + 1, coluna);
            m_caixas[registro].append(e);
        }
        l->addWidget(grupo);
        l->addStretch();
        paginas->addTab(w, titulo);
        return l;
    };
    pagina(m_fonte00, QStringLiteral("00- Responsável"), 0, kCaixas00, std::size(kCaixas00));
    pagina(m_fonte10, QStringLiteral("10- Empresas"), 10, kCaixas10, std::size(kCaixas10));
    QVBoxLayout *p40 = pagina(m_fonte40, QStringLiteral("40- Recolhimento Rescisório"), 40, kCaixas40,
                              std::size(kCaixas40));
    connect(m_fonte40, &platform::ui::DataSource::changed, this, [this](int mudanca, int) {
        if (mudanca != static_cast<int>(platform::db::DatasetChange::UpdateRecord))
            mostrarValores40();
    });
    BttnRegravarGRRF = new QPushButton(QStringLiteral("Regravar GRRF.RE"), this);
    BttnRegravarGRRF->setAutoDefault(false);
    p40->addWidget(BttnRegravarGRRF);

    auto *cima = new QHBoxLayout;
    cima->addLayout(topo, 1);
    cima->addLayout(botoes);
    auto *tudo = new QVBoxLayout(this);
    tudo->addLayout(cima);
    tudo->addWidget(m_progresso);
    tudo->addWidget(paginas, 1);
    resize(900, 600);

    connect(Exportar, &QPushButton::clicked, this, &TExportaGrrf::ExportarClick);
    connect(BttnRegravarGRRF, &QPushButton::clicked, this, &TExportaGrrf::BttnRegravarGRRFClick);
    connect(ConectividadeBtn, &QPushButton::clicked, this, &TExportaGrrf::ConectividadeBtnClick);
    connect(FecharBtn, &QPushButton::clicked, this, &TExportaGrrf::FecharBtnClick);

    if (!abertas)
        avisar(false, QStringLiteral("Erro ao abrir as tabelas de GRFC_R00 a GRFC_R90"));
    if (m_c.configuracao) {
        m_ultimoCaminho = m_c.configuracao->readString(kSecao, u"UltmCaminho", QStringLiteral("C:\\"));
        EdtDtInic->setText(m_c.configuracao->readString(kSecao, u"DtInic"));
        EdtDtFinl->setText(m_c.configuracao->readString(kSecao, u"DtFinl"));
        EdtDtRecGRRF->setText(m_c.configuracao->readString(kSecao, u"DtRecGRRF"));
        CmbBxTipoRemessa->setCurrentText(m_c.configuracao->readString(kSecao, u"TipoRemessa"));
    }
    mostrarValores40();
    Exportar->setFocus();
}

TExportaGrrf::~TExportaGrrf()
{
    // As grades e as fontes usam as tabelas: saem antes delas.
    qDeleteAll(findChildren<QWidget *>(Qt::FindDirectChildrenOnly));
    delete m_fonte00;
    delete m_fonte10;
    delete m_fonte40;
}

void TExportaGrrf::avisar(bool erro, const QString &texto)
{
    if (m_c.avisar)
        m_c.avisar(this, erro, texto);
    else if (erro)
        platform::ui::showError(this, texto);
    else
        platform::ui::showInformation(this, texto);
}

std::optional<QStringList> TExportaGrrf::escolherEmpresas()
{
    QStringList disponiveis;
    if (m_c.empresas && m_c.empresas->isActive()) {
        const auto marca = m_c.empresas->bookmark();
        for (Status s = m_c.empresas->first(); s && !m_c.empresas->eof() && !m_c.empresas->isEmpty();
             s = m_c.empresas->next())
            if (m_c.empresas->field(cf::FGTS_em_disquete).asBool())
                disponiveis << cadastros::LinhaEmpresaSelecionada(m_c.empresas->field(cf::Codigo).asString(),
                                                                  m_c.empresas->field(cf::Razao_Social).asString());
        if (marca.isValid())
            platform::logFailure(m_c.empresas->gotoBookmark(marca), u"GRRF: empresa atual");
    }
    disponiveis.sort();
    const bool temLog = QFileInfo::exists(m_c.arquivoEmprSel);
    QStringList selecionadas;
    for (const QString &l : cadastros::LerEmprSel(m_c.arquivoEmprSel)) {
        const bool marcada = std::any_of(disponiveis.begin(), disponiveis.end(),
                                         [&](const QString &d) { return d.left(4) == l.left(4); });
        if (marcada)
            selecionadas << l;
    }
    disponiveis.erase(std::remove_if(disponiveis.begin(), disponiveis.end(),
                                     [&](const QString &d) {
                                         return std::any_of(selecionadas.begin(), selecionadas.end(),
                                                            [&](const QString &s) { return s.left(4) == d.left(4); });
                                     }),
                      disponiveis.end());
    if (disponiveis.isEmpty() && selecionadas.isEmpty() && temLog) {
        avisar(false, QStringLiteral("Não existe empresa com o campo Exporta para Sefip/Grrf\r        marcado no "
                                     "Cadastro de Empresas."));
        return std::nullopt;
    }
    cadastros::FechamentoFiltragem fechamento;
    if (m_c.escolherEmpresas) {
        fechamento = m_c.escolherEmpresas(this, disponiveis, selecionadas);
    } else {
        fechamento = folha::janelas::FiltrarEmpresas(this, disponiveis, selecionadas);
    }
    // Fechada com OK ou não, a lista das selecionadas fica para a próxima vez.
    auto concluida = cadastros::ConcluirFiltragem(m_c.arquivoEmprSel, fechamento);
    if (!concluida)
        avisar(true, concluida.error().text());
    const std::optional<QStringList> escolha = concluida ? *concluida : std::nullopt;
    if (!escolha || escolha->isEmpty()) {
        EdtDtInic->setFocus();
        return std::nullopt;
    }
    return escolha;
}

void TExportaGrrf::ExportarClick()
{
    ParametrosGrrf p;
    p.pastaDados = m_c.pastaDados;
    p.pastaPreparacao = m_c.pastaPreparacao;
    p.inicio = dataDa(EdtDtInic);
    p.fim = dataDa(EdtDtFinl);
    p.recolhimento = dataDa(EdtDtRecGRRF);
    p.tipoRemessa = CmbBxTipoRemessa->currentText();
    if (!p.inicio.isValid() || !p.fim.isValid()) {
        avisar(true, QStringLiteral("Informe as datas inicial e final do período."));
        (p.inicio.isValid() ? EdtDtFinl : EdtDtInic)->setFocus();
        return;
    }
    const auto escolha = escolherEmpresas();
    if (!escolha)
        return;
    for (const QString &l : *escolha)
        p.empresas << cadastros::CodigoDaLinha(l);
    for (platform::db::Table *t : {m_r40.get(), m_r10.get(), m_r00.get()})
        if (t->isEditing())
            platform::logFailure(t->cancel(), u"GRRF: alteração pendente");
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const auto r = ExportarGrrf(*m_c.sessao, p);
    QGuiApplication::restoreOverrideCursor();
    for (platform::db::Table *t : {m_r00.get(), m_r10.get(), m_r40.get()})
        platform::logFailure(t->refresh(), u"GRRF: tabelas de preparação");
    if (!r) {
        avisar(true, r.error().text());
        return;
    }
    for (const QString &aviso : r->avisos)
        avisar(false, aviso);
    m_progresso->setValue(100);
    gravarArquivo();
    if (!r->semMovimento.isEmpty())
        avisar(true, MensagemSemMovimento(r->semMovimento));
    m_progresso->setValue(0);
}

void TExportaGrrf::gravarArquivo()
{
    // O que está digitado numa caixa vai para a linha antes da gravação do arquivo.
    for (platform::ui::DataSource *fonte : {m_fonte00, m_fonte10, m_fonte40})
        if (Status s = fonte->updateRecord(); !s) {
            avisar(true, s.error().text());
            return;
        }
    for (platform::db::Table *t : {m_r00.get(), m_r10.get(), m_r40.get()})
        if (t->isEditing())
            if (Status s = t->post(); !s) {
                avisar(true, s.error().text());
                return;
            }
    const auto inicial = platform::settings::Paths::nativePath(m_ultimoCaminho);
    const QString pasta = inicial ? *inicial : QDir::homePath();
    QString caminho;
    if (m_c.escolherArquivo)
        caminho = m_c.escolherArquivo(this, pasta);
    else
        caminho = QFileDialog::getSaveFileName(this, QStringLiteral("Exportação para Grrf"),
                                               QDir(pasta).filePath(QStringLiteral("GRRF.RE")),
                                               QStringLiteral("Arquivo Grrf (*.re)"));
    if (caminho.isEmpty())
        return;
    if (Status s = GravarArquivoGrrf(*m_c.sessao, m_c.pastaPreparacao, caminho); !s) {
        avisar(true, s.error().text());
        return;
    }
    m_arquivoGravado = caminho;
    ConectividadeBtn->setFocus();
}

void TExportaGrrf::BttnRegravarGRRFClick() { gravarArquivo(); }

QLineEdit *TExportaGrrf::caixa(int registro, const QString &campo) const
{
    for (QLineEdit *e : m_caixas.value(registro))
        if (e->objectName().compare(campo, Qt::CaseInsensitive) == 0)
            return e;
    return nullptr;
}

QLineEdit *TExportaGrrf::caixaValor40(const QString &campo) const
{
    for (const auto &[caixa, nome] : m_valores40)
        if (nome.compare(campo, Qt::CaseInsensitive) == 0)
            return caixa;
    return nullptr;
}

void TExportaGrrf::mostrarValores40()
{
    const bool temLinha = m_r40->isActive() && !m_r40->isEmpty();
    for (const auto &[caixa, campo] : m_valores40) {
        caixa->setEnabled(temLinha);
        if (caixa->hasFocus() && caixa->isModified())
            continue;
        caixa->setText(temLinha ? ValorDosCentavos(m_r40->field(campo).asString()) : QString());
        caixa->setModified(false);
    }
}

void TExportaGrrf::gravarValor40(QLineEdit *caixa, const QString &campo)
{
    if (m_gravandoValor || !caixa->isModified() || !m_r40->isActive() || m_r40->isEmpty())
        return;
    // Caixa vazia: nada muda.
    if (caixa->text().trimmed().isEmpty()) {
        caixa->setModified(false);
        mostrarValores40();
        return;
    }
    m_gravandoValor = true;
    const auto centavos = CentavosDoValor(caixa->text(), m_r40->field(campo).size());
    if (!centavos) {
        avisar(true, QStringLiteral("'") + caixa->text().trimmed() + QStringLiteral("' não é um valor válido."));
        m_gravandoValor = false;
        QTimer::singleShot(0, caixa, [caixa] {
            caixa->setFocus();
            caixa->selectAll();
        });
        return;
    }
    Status s = m_r40->isEditing() ? Status() : m_r40->edit();
    if (s) {
        m_r40->field(campo).setAsString(*centavos);
        s = m_r40->post();
    }
    if (!s) {
        platform::logFailure(m_r40->cancel(), u"GRRF: valor do trabalhador");
        avisar(true, s.error().text());
    }
    caixa->setModified(false);
    m_gravandoValor = false;
    mostrarValores40();
}

void TExportaGrrf::ConectividadeBtnClick()
{
    if (!shell::ProgramaInstalado(conectividade())) {
        ConectividadeBtn->setEnabled(false);
        return;
    }
    if (Status s = shell::IniciarProgramaExterno(conectividade()); !s)
        avisar(true, s.error().text());
    EdtDtRecGRRF->setFocus();
}

void TExportaGrrf::FecharBtnClick()
{
    if (m_c.configuracao) {
        platform::logFailure(m_c.configuracao->writeString(kSecao, u"DtInic", EdtDtInic->text()), u"GRRF: DtInic");
        platform::logFailure(m_c.configuracao->writeString(kSecao, u"DtFinl", EdtDtFinl->text()), u"GRRF: DtFinl");
        platform::logFailure(m_c.configuracao->writeString(kSecao, u"DtRecGRRF", EdtDtRecGRRF->text()),
                             u"GRRF: DtRecGRRF");
        platform::logFailure(m_c.configuracao->writeString(kSecao, u"TipoRemessa", CmbBxTipoRemessa->currentText()),
                             u"GRRF: TipoRemessa");
    }
    close();
}

void TExportaGrrf::reject() { FecharBtnClick(); }

void TExportaGrrf::closeEvent(QCloseEvent *event)
{
    for (platform::ui::DataSource *fonte : {m_fonte00, m_fonte10, m_fonte40})
        platform::logFailure(fonte->updateRecord(), u"GRRF: caixa ao fechar");
    for (platform::db::Table *t : {m_r40.get(), m_r10.get(), m_r00.get()})
        if (t->isEditing())
            platform::logFailure(t->post(), u"GRRF: alteração ao fechar");
    if (m_c.configuracao && !m_arquivoGravado.isEmpty() && QFileInfo::exists(m_arquivoGravado)) {
        const QString pasta = QFileInfo(m_arquivoGravado).absolutePath();
        const auto windows = platform::settings::Paths::windowsPath(pasta);
        platform::logFailure(m_c.configuracao->writeString(kSecao, u"UltmCaminho", windows ? *windows : pasta),
                             u"GRRF: UltmCaminho");
    }
    QDialog::done(QDialog::Accepted);
    event->accept();
}

} // namespace folha::grrf::janelas
