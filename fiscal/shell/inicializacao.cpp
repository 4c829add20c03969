// Passos da partida do programa fiscal que não dependem de janela.
#include "fiscal/shell/inicializacao.h"

#include "fiscal/tabelas/campos.h"
#include "platform/db/query.h"
#include "platform/db/session.h"
#include "platform/db/table.h"
#include "platform/db/tablefile.h"
#include "platform/settings/folders.h"
#include "platform/settings/paths.h"
#include "platform/settings/registry.h"

#include <QDir>
#include <QLocale>

namespace fiscal::shell {

using platform::settings::Hive;
using platform::settings::Paths;
using platform::settings::RegistryKey;

namespace {

const QString kJubFisc1 = QStringLiteral("JubFisc1");
const QString kJubFisc2 = QStringLiteral("JubFisc2");
const QString kJubFolha2 = QStringLiteral("JubFolha2");

// Unidade de dados do produto no registro da máquina; "C:" quando vazia.
QString unidadeDados(const QString &chave)
{
    const auto key = RegistryKey::open(Hive::LocalMachine, chave, RegistryKey::Mode::Create);
    const QString unidade = key ? key->readString(u"UnidadeDados").trimmed() : QString();
    return unidade.isEmpty() ? QStringLiteral("C:") : unidade;
}

} // namespace

QString PastaTemp()
{
    return QStringLiteral("C:\\Jub\\DuroDazu\\Temp\\");
}

platform::Status CriarPastaTemp()
{
    const auto nativa = Paths::nativePath(PastaTemp());
    if (!nativa)
        return nativa.error();
    if (!platform::settings::makeFolder(*nativa))
        return platform::makeError(QStringLiteral("Não foi possível criar a pasta."), *nativa);
    return {};
}

std::vector<AliasPasta> AliasesDoRegistro()
{
    return {
        {kJubFisc1, QStringLiteral("C:\\Jub\\DuroDazu")},
        {kJubFisc2, unidadeDados(QStringLiteral("Software\\Vorn\\VornEscrita")) + QStringLiteral("\\Jub\\DuroDazu\\Dados")},
        {kJubFolha2, unidadeDados(QStringLiteral("Software\\Vorn\\VornFolha")) + QStringLiteral("\\Jub\\Vezav\\Dados")},
    };
}

TabelaAliases &TabelaAliases::programa()
{
    static TabelaAliases tabela;
    return tabela;
}

bool TabelaAliases::contem(const QString &nome) const
{
    return pasta(nome).has_value();
}

std::optional<QString> TabelaAliases::pasta(const QString &nome) const
{
    for (const auto &a : m_aliases)
        if (a.nome.compare(nome, Qt::CaseInsensitive) == 0)
            return a.pasta;
    return std::nullopt;
}

void TabelaAliases::definir(const QString &nome, const QString &pastaWindows)
{
    for (auto &a : m_aliases)
        if (a.nome.compare(nome, Qt::CaseInsensitive) == 0) {
            a.pasta = pastaWindows;
            return;
        }
    m_aliases.push_back({nome, pastaWindows});
}

void TabelaAliases::limpar()
{
    m_aliases.clear();
}

void RegistrarAliases(platform::db::Session &sessao, TabelaAliases &tabela)
{
    // O registro é lido uma vez, mas cada alias só é criado quando falta.
    std::optional<std::vector<AliasPasta>> doRegistro;
    for (const QString &nome : {kJubFisc1, kJubFisc2, kJubFolha2}) {
        if (sessao.hasAlias(nome))
            continue;
        if (!doRegistro)
            doRegistro = AliasesDoRegistro();
        for (const auto &a : *doRegistro) {
            if (a.nome != nome)
                continue;
            const auto nativa = Paths::nativePath(a.pasta);
            if (!nativa)
                break;
            sessao.setAlias(a.nome, *nativa);
            tabela.definir(a.nome, a.pasta);
        }
    }
}

QString DiretorioDados(const TabelaAliases &tabela)
{
    return tabela.pasta(kJubFisc2).value_or(QStringLiteral("C:\\Jub\\DuroDazu\\Dados"));
}

QString DiretorioDadosDP(const TabelaAliases &tabela)
{
    return tabela.pasta(kJubFolha2).value_or(QStringLiteral("C:\\Jub\\Vezav\\Dados"));
}

common::backup::RetomadaNaPartida RetomarRestauracaoInterrompida(const TabelaAliases &tabela)
{
    QStringList pastas;
    if (const auto dados = Paths::nativePath(DiretorioDados(tabela)))
        pastas << *dados;
    return common::backup::RetomarTrocasNaPartida(pastas);
}

CampoSetup AtualizarCampoSetup(platform::db::Session &sessao)
{
    const QString campo = fiscal::campos::VariosHistoricosPorLote;
    // Numa instalação nova a tabela ainda não existe: o primeiro acesso a cria, já
    // com o campo, e não há falha a mostrar.
    if (const auto pasta = sessao.resolveFolder(kJubFisc2);
        pasta && !platform::db::TableFile(*pasta, QStringLiteral("Setup.DB")).exists())
        return CampoSetup::SemTabela;
    {
        platform::db::Table setup(&sessao);
        setup.setDatabaseName(kJubFisc2);
        setup.setTableName(QStringLiteral("Setup.DB"));
        if (!setup.open())
            return CampoSetup::Falhou;
        const bool tem = setup.fieldNames().contains(campo);
        setup.close();
        if (tem)
            return CampoSetup::JaExistia;
    }
    platform::db::Query alteracao(&sessao);
    alteracao.setDatabaseName(kJubFisc2);
    alteracao.setSql(QStringLiteral("ALTER TABLE \"Setup.DB\" ADD VariosHistoricosPorLote CHARACTER(1)"));
    return alteracao.execSql() ? CampoSetup::Criado : CampoSetup::Falhou;
}

QString MensagemFalhaCampoSetup()
{
    return QStringLiteral("Falha na criação do campo VariosHistoricosPorLote");
}

void AplicarFormatosBrasileiros()
{
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
}

QString ParametroInicialDe(const QStringList &argumentos)
{
    return argumentos.size() > 1 ? argumentos.at(1) : QString();
}

} // namespace fiscal::shell
