// O programa da folha montado.
#include "folha/integracao/programafolha.h"

#include "common/interacao/janelas/interacaojanelas.h"
#include "common/janelas/emaillog.h"
#include "common/janelas/historicoemails.h"
#include "common/tabelas/camposfolha.h"
#include "common/tabelas/nomearquivo.h"
#include "folha/backup/janelas/frmbkp.h"
#include "folha/shell/competencia.h"
#include "folha/shell/funcionariosfolha.h"
#include "folha/shell/janelas/empresaslote.h"
#include "folha/shell/janelas/setup.h"
#include "folha/verbas/dadosinstalados.h"
#include "platform/db/table.h"
#include "platform/db/tablefile.h"
#include "platform/errors/logfailure.h"
#include "platform/db/session.h"
#include "platform/settings/folders.h"
#include "platform/settings/paths.h"
#include "platform/ui/translations.h"

#include <QApplication>
#include <QDir>
#include <QStatusBar>

#include <algorithm>

namespace folha::integracao {

namespace {

// Os módulos de dados como os comandos os veem; a empresa é escolhida no seletor.
class DadosComandoModulos : public shell::DadosComandoFolha {
public:
    using Abrir = std::function<platform::Status(const shell::ComandoFolha &)>;
    using Filtrar = std::function<platform::Status(const shell::ComandoFolha &, const QString &)>;
    DadosComandoModulos(dados::TDM1 &dm1, dados::TDM2 &dm2, QString pastaDados, std::function<bool()> escolher,
                        Abrir abrir, Filtrar filtrar)
        : m_dm1(dm1), m_dm2(dm2), m_pastaDados(std::move(pastaDados)), m_escolher(std::move(escolher)),
          m_abrir(std::move(abrir)), m_filtrar(std::move(filtrar))
    {
    }
    bool haEmpresas() override { return m_dm1.Empresas.isActive() && !m_dm1.Empresas.isEmpty(); }
    bool escolherEmpresa() override { return m_escolher(); }
    bool haFuncionarios() override { return m_dm2.Func.isActive() && !m_dm2.Func.isEmpty(); }
    bool tabelasDaEmpresaCriadas() override
    {
        const QString codigo = m_dm1.CodigoEmpresa();
        const QString pasta = QDir(m_pastaDados).filePath(codigo);
        const auto mensal = common::tabelas::NomeArquivoEmpresa(QStringLiteral("Paga"), codigo);
        return !codigo.isEmpty() && mensal && QDir(pasta).exists() && platform::db::TableFile(pasta, *mensal).exists();
    }
    platform::Status tirarFiltroFuncionarios() override
    {
        return m_dm2.Func.isActive() ? shell::TirarFiltroFuncionarios(m_dm2.Func) : platform::Status();
    }
    platform::Status restaurarFiltroFuncionarios() override
    {
        return m_dm2.Func.isActive() ? shell::CancelarFiltroFuncionarios(m_dm2.Func) : platform::Status();
    }
    platform::Status abrirTabelas(const shell::ComandoFolha &c) override { return m_abrir(c); }
    platform::Status aplicarCompetencia(const shell::ComandoFolha &c, const QString &competencia) override
    {
        return m_filtrar(c, competencia);
    }

private:
    dados::TDM1 &m_dm1;
    dados::TDM2 &m_dm2;
    QString m_pastaDados;
    std::function<bool()> m_escolher;
    Abrir m_abrir;
    Filtrar m_filtrar;
};

} // namespace

using platform::settings::Hive;
using platform::settings::RegistryIni;

void PrepararAplicacaoFolha(QApplication &app)
{
    QApplication::setApplicationName(QString::fromUtf16(shell::kNomePrograma));
    QApplication::setApplicationDisplayName(QString::fromUtf16(shell::kTituloAplicacao));
    platform::ui::installQtTranslations(app);
}

platform::Result<std::unique_ptr<ProgramaFolha>> ProgramaFolha::montar(platform::db::Session &sessao,
                                                                       const shell::PastasWindows &pastas,
                                                                       const QDateTime &agora)
{
    const auto nativas = shell::PastasDasTabelas(pastas);
    if (!nativas)
        return nativas.error();
    for (const QString &pasta : {nativas->instalacao, nativas->dados})
        if (!platform::settings::makeFolder(pasta))
            return platform::makeError(QStringLiteral("Não foi possível criar a pasta."), pasta);
    const auto caminho = shell::CaminhoVornComp();
    if (!caminho)
        return caminho.error();
    const auto competencia = shell::LerOuCriarVornComp(*caminho, agora.date());
    if (!competencia)
        return competencia.error();
    RegistryIni configuracao(Hive::CurrentUser, QString::fromUtf16(shell::kChaveConfiguracao));
    shell::EstadoFolha estado = shell::EstadoFolha::criar(configuracao, shell::DiretorioDados(pastas),
                                                          shell::DiretorioDadosEF(), *competencia, agora);
    return std::unique_ptr<ProgramaFolha>(new ProgramaFolha(sessao, *nativas, std::move(estado), *caminho));
}

ProgramaFolha::ProgramaFolha(platform::db::Session &sessao, tabelas::PastasFolha pastas, shell::EstadoFolha estado,
                             QString caminhoVornComp)
    : m_sessao(sessao), m_pastas(std::move(pastas)),
      m_configuracao(Hive::CurrentUser, QString::fromUtf16(shell::kChaveConfiguracao)), m_estado(std::move(estado)),
      m_caminhoVornComp(std::move(caminhoVornComp))
{
    m_interacao = std::make_unique<common::InteracaoJanelas>();
    tabelas::GanchosCriacao ganchosCriacao;
    ganchosCriacao.carregarDadosInstalados = [dados = m_pastas.dados](common::Interacao &ui) {
        return verbas::CarregarDadosInstalados(dados, ui);
    };
    // Depois da verificação das tabelas, as do sistema abrem de novo (cada falha já
    // avisou) e a empresa de antes volta a ser a atual.
    ganchosCriacao.ativarTabelasSistema = [this]() -> platform::Status {
        if (!m_reabertura || m_reabertura->AtivarTabelasSistema())
            return {};
        return platform::makeError(QStringLiteral("Tabelas do sistema não reabertas."));
    };
    ganchosCriacao.empresaAtual = [this] { return m_dm1 ? m_dm1->CodigoEmpresa() : QString(); };
    ganchosCriacao.posicionarEmpresa = [this](const QString &codigo) {
        if (m_dm1 && m_dm1->Empresas.isActive() && !codigo.isEmpty())
            platform::valueOrLogged(m_dm1->Empresas.locate(folha::campos::Codigo, {codigo}), false,
                                    u"Criação de tabelas: empresa atual");
    };
    m_criacao = std::make_unique<tabelas::CriacaoTabelas>(*m_interacao, m_pastas, std::move(ganchosCriacao));

    // Os módulos de dados, com o que eles usam da janela principal.
    m_ambiente.pastas = m_pastas;
    m_ambiente.pastaDadosFiscal =
        platform::settings::Paths::nativePath(shell::DiretorioDadosEF()).valueOr(QString());
    m_ambiente.configuracao = &m_configuracao;
    m_ambiente.VerComp = [this](const QString &c) {
        return shell::VerComp(*m_interacao, c, m_estado.ExemploCompetencia).ok();
    };
    m_ambiente.PercVerdadeiro = [this](const QString &p) { return shell::PercVerdadeiro(*m_interacao, p); };
    // A maior remuneração: o último salário do histórico do funcionário atual.
    m_ambiente.SalarioBaseUltimo = [this] {
        return shell::SalarioBaseUltimo(m_dm1->SalAltr, m_dm2->Func).valueOr(platform::text::Currency());
    };
    m_ambiente.SalarioBaseNaData = [this](const QDate &ate) {
        return shell::SalarioBaseNaData(m_dm1->SalAltr, m_dm2->Func, ate).valueOr(platform::text::Currency());
    };
    m_ambiente.hoje = [] { return QDate::currentDate(); };
    m_ambiente.inicioCompetencia = [this] {
        return QDate::fromString(QStringLiteral("01/") + shell::CompAno4(m_estado.CompetenciaAtual),
                                 QStringLiteral("dd/MM/yyyy"));
    };
    m_ambiente.agora = [] { return QDateTime::currentDateTime(); };
    m_janelasDados = std::make_unique<JanelasDadosFolha>();
    m_dm1 = std::make_unique<dados::TDM1>(m_sessao, *m_interacao, m_ambiente, *m_janelasDados);
    m_dm2 = std::make_unique<dados::TDM2>(m_sessao, *m_interacao, m_ambiente, *m_janelasDados, *m_dm1);
    m_dm1->LigarSegundoModulo(m_dm2.get());
    m_modulos = std::make_unique<dados::ModulosDadosFolha>(*m_dm1, *m_dm2, m_ambiente);
    m_reabertura = std::make_unique<tabelas::ReaberturaTabelas>(*m_modulos, *m_interacao);
    m_dados = std::make_unique<DadosComandoModulos>(
        *m_dm1, *m_dm2, m_pastas.dados, [this] { return escolherEmpresa(); },
        [this](const shell::ComandoFolha &c) { return abrirTabelasComando(c); },
        [this](const shell::ComandoFolha &c, const QString &competencia) { return aplicarCompetenciaComando(c, competencia); });

    janelas::GanchosPrincipal ganchos;
    ganchos.primeiroAcesso = [this] { return primeiroAcesso(); };
    ganchos.codigoEmpresaAtual = [this] { return m_dm1->CodigoEmpresa(); };
    ganchos.nomeEscritorio = [this] {
        return m_dm1->Contador.isActive() && !m_dm1->Contador.isEmpty()
                   ? m_dm1->Contador.field(folha::campos::Razao_Social).asString()
                   : QString();
    };
    ganchos.fecharTabelas = [this] { m_reabertura->FecharTabelas(); };
    ganchos.tabelasCompartilhadas = [this] { return tabelasCompartilhadas(); };
    ganchos.escritorio = [this] {
        shell::DadosEscritorio e;
        platform::db::Table &c = m_dm1->Contador;
        if (!c.isActive() || c.isEmpty())
            return e;
        e.razaoSocial = c.field(folha::campos::Razao_Social).asString();
        e.endereco = c.field(folha::campos::Endereco).asString();
        e.numero = c.field(folha::campos::Numero).asString();
        e.cidade = c.field(folha::campos::Cidade).asString();
        e.estado = c.field(folha::campos::Estado).asString();
        e.cgcCei = c.field(folha::campos::CGC_CEI).asString();
        return e;
    };
    m_principal = std::make_unique<janelas::TDPPrinc>(m_estado, *m_dados, m_configuracao, m_caminhoVornComp,
                                                      std::move(ganchos));
    auto &interacao = static_cast<common::InteracaoJanelas &>(*m_interacao);
    interacao.definirJanela(m_principal.get());
    // A espera pela vez de criar as tabelas (outro programa criando) aparece já.
    interacao.aoBarraDeEstado = [this](const QString &texto) {
        common::EscreverPainelDeEstado(m_principal.get(), texto.isEmpty() ? QStringLiteral("Pronto") : texto);
    };
    m_principal->ligarEmpresas(&m_dm1->Empresas);
    registrarJanelas();
    // Na primeira partida as tabelas ainda não existem: o primeiro acesso as cria e
    // reabre; nas outras, reabrem aqui, antes da janela aparecer.
    // Uma versão nova do programa acrescenta às tabelas do sistema os dados padrão
    // que traz de novo.
    if (m_configuracao.readString(u"Outros1", u"PrimeiroAcesso", QStringLiteral("S")) != u"S") {
        platform::logFailure(m_criacao->CarregarDadosInstalados(), u"Partida: dados padrão do sistema");
        m_reabertura->RdxrTbSstm(tabelas::RemetenteReabertura::Aplicacao);
    }
}

std::vector<platform::db::Dataset *> ProgramaFolha::tabelasCompartilhadas()
{
    std::vector<platform::db::Dataset *> lista;
    const platform::db::Dataset *proprias[] = {&m_dm1->Empresas, &m_dm2->Func, &m_dm2->CodPVerb};
    for (platform::db::Dataset *d : m_dm1->Conjuntos())
        if (std::find(std::begin(proprias), std::end(proprias), d) == std::end(proprias))
            lista.push_back(d);
    for (platform::db::Dataset *d : m_dm2->Conjuntos())
        if (std::find(std::begin(proprias), std::end(proprias), d) == std::end(proprias))
            lista.push_back(d);
    return lista;
}

ProgramaFolha::~ProgramaFolha()
{
    m_principal.reset();
    if (m_setup)
        m_setup->close();
    m_reabertura->FecharTabelas();
    m_dm2.reset();
    m_dm1.reset();
}

platform::Status ProgramaFolha::primeiroAcesso()
{
    const auto verificou = m_criacao->VerificarTabelas({});
    if (!verificou)
        return verificou.error();
    if (auto s = m_criacao->SemearArquivos(); !s)
        return s;
    m_reabertura->RdxrTbSstm(tabelas::RemetenteReabertura::Aplicacao);
    return {};
}

void ProgramaFolha::registrarJanelas()
{
    registrarJanelasCadastros();
    registrarJanelasManutencao();
    registrarJanelasRegistros();
    registrarJanelasMovimento();
    registrarJanelasFechamento();
    registrarJanelasDecimo();
    registrarJanelasFormularios();
    registrarJanelasFerias();
    registrarJanelasGuias();
    registrarJanelasHolerites();
    registrarJanelasRendimentos();
    registrarJanelasPagamentos();
    registrarJanelasRescisao();
    registrarJanelasRetencao();
    registrarJanelasRelatorios();
    registrarJanelasDeclaracoes();
    registrarJanelasGrrf();
    registrarJanelasDocumentos();
    registrarJanelasCartas();
    registrarJanelasEventos();
    registrarJanelasListas();
    registrarJanelasLotes();
    registrarJanelasContabilizacao();
    m_principal->registrarJanela(QStringLiteral("TSETUP"), [this](const shell::ComandoFolha &, const QString &) {
        if (!m_setup) {
            m_setup = std::make_unique<platform::db::Table>(&m_sessao);
            m_setup->setDatabaseName(QString::fromUtf16(shell::kApelidoInstalacao));
            m_setup->setTableName(QStringLiteral("SETUP.db"));
        }
        // Sem a tabela (ainda não criada), a janela abre com o grupo D.S.R. vazio.
        if (!m_setup->isActive())
            platform::logFailure(m_setup->open(), u"Preferências: abertura de SETUP.db");
        janelas::GanchosSetup ganchos;
        ganchos.padronizacaoVerbas = [this](QWidget *) {
            m_principal->abrirJanela(QStringLiteral("TPadronizacaoVerbasGeral"));
        };
        ganchos.historicoEmails = [](QWidget *dono) { comum::MostrarHistoricoEmails(dono, comum::ArquivoEmailLogFolha()); };
        ganchos.escolherPasta = [this](QWidget *, const QString &inicio) {
            return m_principal->interacao().escolherPasta(QStringLiteral("Selecionar diretório"), inicio);
        };
        janelas::TSETUP janela(m_configuracao, m_setup->isActive() ? m_setup.get() : nullptr,
                               [this](const shell::PreferenciasFolha &p) {
                                   m_estado.MostrarDscrMenuShift = p.MostrarDscrMenu_Shift;
                               },
                               m_principal.get(), std::move(ganchos));
        janela.exec();
        return platform::Status{};
    });
    m_principal->registrarJanela(QStringLiteral("TFrmBkp"), [this](const shell::ComandoFolha &, const QString &) {
        janelas::ContextoBackupFolha contexto;
        contexto.pastaDados = m_pastas.dados;
        contexto.ui = &m_principal->interacao();
        contexto.haEmpresas = [this] { return m_dados->haEmpresas(); };
        contexto.escolherEmpresa = [this] { return m_dados->escolherEmpresa(); };
        contexto.barraEstado = [this](const QString &texto) { m_principal->interacao().barraDeEstado(texto); };
        // A cópia e a restauração trabalham com todas as tabelas fechadas.
        contexto.fecharTabelas = [this] { m_reabertura->FecharTabelas(); };
        contexto.reabrirTabelas = [this] { m_reabertura->RdxrTbSstm(tabelas::RemetenteReabertura::Aplicacao); };
        contexto.codigoEmpresa = [this] { return m_dm1->CodigoEmpresa(); };
        const auto campoAtual = [](platform::db::Table &t, const common::tabelas::NomeCampo &campo) {
            return t.isActive() && !t.isEmpty() ? t.field(campo).asString() : QString();
        };
        contexto.razaoEmpresa = [this, campoAtual] { return campoAtual(m_dm1->Empresas, folha::campos::Razao_Social); };
        contexto.razaoContador = [this, campoAtual] { return campoAtual(m_dm1->Contador, folha::campos::Razao_Social); };
        contexto.estadoContador = [this, campoAtual] { return campoAtual(m_dm1->Contador, folha::campos::Estado); };
        contexto.contaEmail = [this] { return comum::LerContaEmail(m_configuracao); };
        janelas::TFrmBkp janela(std::move(contexto), m_principal.get());
        janela.exec();
        return platform::Status{};
    });
}

std::optional<QStringList> ProgramaFolha::empresasDoLote()
{
    const auto escolhidas = janelas::SelecionarEmpresas(QApplication::activeModalWidget(), m_dm1->Empresas);
    if (!escolhidas) {
        m_principal->interacao().erro(escolhidas.error().text());
        return std::nullopt;
    }
    return *escolhidas;
}

} // namespace folha::integracao
