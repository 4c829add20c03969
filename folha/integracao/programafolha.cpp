// O programa da folha montado.
#include "folha/integracao/programafolha.h"

#include "common/interacao/janelas/interacaojanelas.h"
#include "folha/backup/janelas/frmbkp.h"
#include "folha/shell/janelas/setup.h"
#include "platform/db/table.h"
#include "platform/errors/logfailure.h"
#include "platform/db/session.h"
#include "platform/settings/paths.h"

#include <QDir>

namespace folha::integracao {

using platform::settings::Hive;
using platform::settings::RegistryIni;

platform::Result<std::unique_ptr<ProgramaFolha>> ProgramaFolha::montar(platform::db::Session &sessao,
                                                                       const shell::PastasWindows &pastas,
                                                                       const QDateTime &agora)
{
    const auto nativas = shell::PastasDasTabelas(pastas);
    if (!nativas)
        return nativas.error();
    for (const QString &pasta : {nativas->instalacao, nativas->dados})
        if (!QDir().mkpath(pasta))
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
    m_criacao = std::make_unique<tabelas::CriacaoTabelas>(*m_interacao, m_pastas);
    m_dados = std::make_unique<shell::DadosComandoAusentes>();
    janelas::GanchosPrincipal ganchos;
    ganchos.primeiroAcesso = [this] { return primeiroAcesso(); };
    m_principal = std::make_unique<janelas::TDPPrinc>(m_estado, *m_dados, m_configuracao, m_caminhoVornComp,
                                                      std::move(ganchos));
    static_cast<common::InteracaoJanelas &>(*m_interacao).definirJanela(m_principal.get());
    registrarJanelas();
}

ProgramaFolha::~ProgramaFolha()
{
    m_principal.reset();
    if (m_setup)
        m_setup->close();
}

platform::Status ProgramaFolha::primeiroAcesso()
{
    const auto verificou = m_criacao->VerificarTabelas({});
    if (!verificou)
        return verificou.error();
    return m_criacao->SemearArquivos();
}

void ProgramaFolha::registrarJanelas()
{
    m_principal->registrarJanela(QStringLiteral("TSETUP"), [this](const shell::ComandoFolha &, const QString &) {
        if (!m_setup) {
            m_setup = std::make_unique<platform::db::Table>(&m_sessao);
            m_setup->setDatabaseName(QString::fromUtf16(shell::kApelidoInstalacao));
            m_setup->setTableName(QStringLiteral("SETUP.db"));
        }
        // Sem a tabela (ainda não criada), a janela abre com o grupo D.S.R. vazio.
        if (!m_setup->isActive())
            platform::logFailure(m_setup->open(), u"Preferências: abertura de SETUP.db");
        janelas::TSETUP janela(m_configuracao, m_setup->isActive() ? m_setup.get() : nullptr,
                               [this](const shell::PreferenciasFolha &p) {
                                   m_estado.MostrarDscrMenuShift = p.MostrarDscrMenu_Shift;
                               },
                               m_principal.get());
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
        janelas::TFrmBkp janela(std::move(contexto), m_principal.get());
        janela.exec();
        return platform::Status{};
    });
}

} // namespace folha::integracao
