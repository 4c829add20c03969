// Fechamento e reabertura das tabelas do sistema; desligamento das pastas.
#include "fiscal/tabelas/manutencaosistema.h"

#include "platform/db/dataset.h"
#include "platform/db/errors.h"
#include "platform/db/table.h"
#include "platform/settings/paths.h"

#include <QDir>
#include <QFile>

namespace fiscal::tabelas {

using platform::Status;

GrupoPasta GrupoDaPasta(const QString &pasta)
{
    QString limpa = QDir::fromNativeSeparators(pasta).trimmed();
    while (limpa.endsWith(u'/'))
        limpa.chop(1);
    const QStringList partes = limpa.split(u'/', Qt::SkipEmptyParts);
    if (partes.isEmpty())
        return GrupoPasta::Nenhum;
    if (partes.last() == QStringLiteral("Dados"))
        return GrupoPasta::Dados;
    if (partes.last() == QStringLiteral("DuroDazu"))
        return GrupoPasta::Instalacao;
    if (partes.mid(0, partes.size() - 1).contains(QStringLiteral("Dados")))
        return GrupoPasta::Empresa;
    return GrupoPasta::Nenhum;
}

ManutencaoSistema::ManutencaoSistema(platform::db::Session &sessao, std::function<PastasFiscais()> pastas,
                                     common::Interacao &ui, ModulosDados &modulos)
    : m_sessao(sessao), m_pastas(std::move(pastas)), m_ui(ui), m_modulos(modulos)
{
}

ManutencaoSistema::ManutencaoSistema(platform::db::Session &sessao, const PastasFiscais &pastas, common::Interacao &ui,
                                     ModulosDados &modulos)
    : ManutencaoSistema(sessao, [&pastas] { return pastas; }, ui, modulos)
{
}

void ManutencaoSistema::DesabilitarTabelas()
{
    for (platform::db::Dataset *d : m_modulos.tabelasParaFechar())
        if (d)
            d->close();
    for (const TabelaDoSistema &t : m_modulos.tabelasDoSistema())
        if (t.tabela)
            t.tabela->close();
}

Status ManutencaoSistema::abrirTabelasDoSistema(QString &rotuloFalha)
{
    // O arquivo de menus do usuário é procurado sempre no mesmo lugar, qualquer que
    // seja a pasta de dados.
    bool menusExistem = false;
    if (auto pasta = platform::settings::Paths::nativePath(u"C:\\Jub\\DuroDazu\\Dados"))
        menusExistem = QFile::exists(platform::db::tablePath(*pasta, QStringLiteral("MenuUsr1.db")));
    for (const TabelaDoSistema &t : m_modulos.tabelasDoSistema()) {
        if (!t.tabela || (t.menuDoUsuario && !menusExistem))
            continue;
        if (Status s = t.tabela->open(); !s) {
            rotuloFalha = t.rotulo;
            return s;
        }
    }
    return {};
}

bool ManutencaoSistema::HabilitarTabelasDoSistema()
{
    QString rotulo;
    if (Status s = abrirTabelasDoSistema(rotulo); !s) {
        m_ui.informar(s.error().message + QStringLiteral("\r\rMensagem para suporte: erro na tabela ")
                                                      + rotulo);
        return false;
    }
    return true;
}

bool ManutencaoSistema::DesconectarJubFisc1()
{
    m_sessao.closeConnections([](const QString &pasta) { return GrupoDaPasta(pasta) == GrupoPasta::Instalacao; });
    return true;
}

bool ManutencaoSistema::DesconectarJubFisc2()
{
    m_sessao.closeConnections([](const QString &pasta) { return GrupoDaPasta(pasta) == GrupoPasta::Dados; });
    return true;
}

bool ManutencaoSistema::DesconectarJubFiscEmpresa()
{
    m_sessao.closeConnections([](const QString &pasta) { return GrupoDaPasta(pasta) == GrupoPasta::Empresa; });
    return true;
}

void ManutencaoSistema::DesconectarTudo()
{
    DesconectarJubFisc1();
    DesconectarJubFisc2();
    DesconectarJubFiscEmpresa();
}

QString ManutencaoSistema::TextoErroIndiceSistema(const QString &mensagem)
{
    return QStringLiteral("Não foi possível abrir o índice de uma tabela\r do sistema. Entre no menu Ferramentas e em\r"
                          "seguida em Reindexar tabelas (sistema) para\r         corrigir este problema.           \r\r"
                          "Mensagem para o suporte: \r")
           + mensagem;
}

QString ManutencaoSistema::TextoConfirmacaoReindexacao()
{
    return QStringLiteral("Para executar a reindexação das tabelas é necessário\rque o Sistema de "
                          "Contabilidade e Escrita Fiscal esteja\rfechado em todas as estações da "
                          "rede, se for o caso.\rEsta opção deve ser executada no servidor.\r"
                          "Continuar?");
}

bool ManutencaoSistema::ReabrirSistemaEPreferencias()
{
    QString rotulo;
    Status s = abrirTabelasDoSistema(rotulo);
    if (s)
        s = m_modulos.abrirPreferencias();
    if (!s) {
        m_ui.erro(TextoErroIndiceSistema(s.error().message));
        return false;
    }
    return true;
}

Status ManutencaoSistema::RdxrTbSstm(Remetente remetente, const std::function<platform::Result<bool>()> &passagemSistema)
{
    if (remetente == Remetente::MenuReindexar
        && !m_ui.simCancelar(TextoConfirmacaoReindexacao()))
        return platform::db::abortError();
    DesabilitarTabelas();
    bool reabrir = remetente == Remetente::Aplicacao;
    Status resultado;
    if (remetente == Remetente::MenuReindexar && passagemSistema) {
        auto r = passagemSistema();
        if (!r)
            resultado = r.error();
        else
            reabrir = *r;
    }
    if (!reabrir)
        return resultado;
    HabilitarTabelasDoSistema();
    if (Status s = m_modulos.abrirPreferencias(); !s) {
        m_ui.erro(TextoErroIndiceSistema(s.error().message));
        return resultado;
    }
    if (const QString ano = pastas().exercicioAtual; !ano.isEmpty())
        m_modulos.definirMascaraCfop(ano.toInt() <= 2002 ? QStringLiteral("9.99;1;_") : QString());
    return resultado;
}

} // namespace fiscal::tabelas
