// Comandos de manutenção das tabelas da folha, atrás da senha do menu.
#include "folha/tabelas/comandosmanutencao.h"

#include "common/tabelas/codigoservico.h"
#include "platform/db/errors.h"
#include "platform/errors/logfailure.h"

namespace folha::tabelas {

using platform::Status;
using platform::db::abortError;

namespace {

QString textoReindexacao(bool servidor)
{
    return QStringLiteral("Para executar a reindexação das tabelas é necessário\rque o Sistema de Departamento "
                          "Pessoal esteja\rfechado em todas as estações da rede, se for o caso.\r")
           + (servidor ? QStringLiteral("Esta opção deve ser executada no servidor.\r") : QString())
           + QStringLiteral("Continuar?");
}

} // namespace

ComandosManutencao::ComandosManutencao(common::Interacao &ui, CriacaoTabelas &criacao, ReaberturaTabelas &reabertura,
                                       common::tabelas::SenhaMenu &senha, GanchosManutencao ganchos)
    : m_ui(ui), m_criacao(criacao), m_reabertura(reabertura), m_senha(senha), m_ganchos(std::move(ganchos))
{
}

QString ComandosManutencao::TextoSenhaInvalida()
{
    return QStringLiteral("Senha inválida!  Entre em contato\r com o administrador do sistema. ");
}

Status ComandosManutencao::ConferirSenha()
{
    if (!m_senha.definida())
        return {};
    const auto digitada = m_ui.perguntar(QStringLiteral("Segurança"), QStringLiteral("Digite sua senha de 4 dígitos:"), true);
    if (digitada && m_senha.confere(*digitada))
        return {};
    m_ui.erro(TextoSenhaInvalida());
    return abortError();
}

bool ComandosManutencao::ConferirCodigoServico(const QString &digitado, const QString &operacao) const
{
    const QDate hoje = m_ganchos.hoje ? m_ganchos.hoje() : QDate::currentDate();
    return common::tabelas::ConferirCodigoServico(kSecaoSuporteFolha, digitado, operacao, hoje);
}

Status ComandosManutencao::CriarReindexarSistema(bool doMenu)
{
    if (Status s = ConferirSenha(); !s)
        return s;
    if (doMenu && !m_ui.simCancelar(textoReindexacao(true)))
        return abortError();
    auto r = m_criacao.VerificarTabelas(QString(), [this] { m_reabertura.FecharTabelas(); });
    return r ? Status() : Status(r.error());
}

Status ComandosManutencao::CriarReindexarEmpresa()
{
    if (Status s = ConferirSenha(); !s)
        return s;
    if (!m_ui.simCancelar(textoReindexacao(false)))
        return abortError();
    const auto codigo = m_ganchos.escolherEmpresa ? m_ganchos.escolherEmpresa() : std::nullopt;
    if (!codigo)
        return abortError();
    auto r = m_criacao.VerificarTabelas(*codigo, [this] { m_reabertura.FecharTabelas(); });
    return r ? Status() : Status(r.error());
}

Status ComandosManutencao::SobrescreverTabela()
{
    if (Status s = ConferirSenha(); !s)
        return s;
    return m_criacao.ForcarCriacaoTabela();
}

Status ComandosManutencao::ReorganizarTabelaEspecifica()
{
    if (Status s = ConferirSenha(); !s)
        return s;
    if (!m_ui.simCancelar(QStringLiteral("Para executar esta opção é necessário\rque o Sistema de Departamento Pessoal "
                                         "esteja\rfechado em todas as estações da rede, se for o caso.\rEsta opção deve "
                                         "ser executada no servidor.\rContinuar?")))
        return abortError();
    m_reabertura.FecharTabelas();
    if (m_ganchos.mostrarReorganizacao)
        m_ganchos.mostrarReorganizacao();
    m_reabertura.AtivarTabelasSistema();
    return {};
}

Status ComandosManutencao::RestaurarArquivoEspecificoDoBackup()
{
    if (Status s = ConferirSenha(); !s)
        return s;
    // Sem a cópia de segurança ligada não há o que restaurar: nada é desligado.
    if (!m_ganchos.restaurarArquivoBackup)
        return abortError();
    return m_ganchos.restaurarArquivoBackup(
        m_ui, [this] { m_reabertura.FecharTabelas(); }, [this] { m_reabertura.AtivarTabelasSistema(); });
}

Status ComandosManutencao::ConsultasSQL()
{
    if (Status s = ConferirSenha(); !s)
        return s;
    if (!m_ui.simCancelar(QStringLiteral("Esta opção deve ser utilizada somente sob a orientação\rde um consultor da Vorn "
                                         "Redidudadad. Deve-se realizar\rum backup em uma mídia nova antes de prosseguir.\r"
                                         "Deseja continuar?")))
        return abortError();
    const auto codigo =
        m_ui.perguntar(QStringLiteral("Pergunte ao Consultor Vorn"), QStringLiteral("Informe o código de segurança:"));
    if (!codigo || !ConferirCodigoServico(*codigo, QStringLiteral("Consultas SQL")))
        return abortError();
    if (m_ganchos.mostrarConsultasSql)
        m_ganchos.mostrarConsultasSql();
    return {};
}

} // namespace folha::tabelas
