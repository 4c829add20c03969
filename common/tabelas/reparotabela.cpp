// Verificação, reorganização e reparo de chave de um arquivo de tabela.
#include "common/tabelas/reparotabela.h"

#include "platform/db/errors.h"
#include "platform/db/table.h"
#include "platform/settings/paths.h"

#include <QDir>
#include <QFileInfo>

namespace common::tabelas {

using platform::db::DbErrorCode;
using platform::db::VerifyLevel;

QString TextoVerificacao(VerifyLevel nivel)
{
    switch (nivel) {
    case VerifyLevel::NoErrors: return QStringLiteral("Verificado com sucesso. Tabela não tem erro.");
    case VerifyLevel::Completed: return QStringLiteral("Verificado com sucesso. Verificação completada.");
    case VerifyLevel::CannotComplete: return QStringLiteral("Verificação não pode ser completada.");
    case VerifyLevel::MustRebuild: return QStringLiteral("Tabela deve ser reorganizada manualmente.");
    case VerifyLevel::CannotRebuild: return QStringLiteral("Tabela não pode ser reorganizada.");
    }
    return QStringLiteral("Verificação SEM sucesso.");
}

QString VerificarArquivo(const QString &caminho, const platform::db::RepairProgress &andamento)
{
    auto r = platform::db::TableFile(caminho).verify(andamento);
    return r ? TextoVerificacao(r->level) : QString();
}

QString ReorganizarArquivo(const QString &caminho, const platform::db::RepairProgress &andamento)
{
    return platform::db::TableFile(caminho).rebuild(andamento) ? QStringLiteral("Reorganizado com sucesso.")
                                                               : QStringLiteral("Tabela corrompida. Não foi possível reorganizar.");
}

platform::Result<platform::db::AutoIncrementRepair> CorrigirAutoIncremento(common::Interacao &ui,
                                                                           const QString &caminho)
{
    auto reparo = platform::db::TableFile(caminho).repairAutoIncrement();
    if (!reparo)
        ui.mostrar(common::Interacao::Tipo::Informacao, QStringLiteral("Erro na recuperação do campo Auto-Incremento."),
                   QStringLiteral("Atenção"));
    return reparo;
}

QString CorrigirChavePrimaria(common::Interacao &ui, const QString &caminho)
{
    const auto reparo = CorrigirAutoIncremento(ui, caminho);
    if (!reparo)
        return {};
    // O contador estava atrás da última chave: as janelas já abertas ainda não o veem.
    if (reparo->changed)
        ui.mostrar(common::Interacao::Tipo::Informacao,
                   QStringLiteral("A chave primária da tabela foi reorganizada.\rFeche o sistema, em seguida abra-o e "
                                  "acesse esta opção novamente."));
    return QStringLiteral("Chave primária reorganizada.");
}

platform::Result<std::array<QString, 10>> PropriedadesArquivo(const QString &caminho)
{
    auto info = platform::db::TableFile(caminho).info();
    if (!info)
        return info.error();
    const auto n = [](qint64 v) { return QString::number(v); };
    return std::array<QString, 10>{
        n(info->fieldCount), n(info->recordSize), n(info->indexCount), n(0), n(0),
        n(0),                n(0),                n(65001),            n(info->pageSize / 1024), n(info->formatVersion),
    };
}

QStringList TabelasDaPasta(const QString &pasta)
{
    QStringList tabelas;
    const QStringList arquivos =
        QDir(pasta).entryList(QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase);
    for (const QString &arquivo : arquivos)
        if (QFileInfo(arquivo).suffix().compare(QStringLiteral("db"), Qt::CaseInsensitive) == 0)
            tabelas << arquivo;
    return tabelas;
}

platform::Result<QString> ArquivoDentroDaRaiz(const QString &escolhido, const QString &raiz)
{
    const auto fora = [&] {
        return platform::makeError(QStringLiteral("O arquivo escolhido não está na pasta de dados do programa:\r")
                                   + QDir::toNativeSeparators(escolhido));
    };
    if (escolhido.trimmed().isEmpty() || raiz.trimmed().isEmpty())
        return fora();
    // Um ".." no caminho recebido é recusado antes de limpar, para que não sirva de
    // atalho para fora da raiz.
    const QStringList partes = QDir::fromNativeSeparators(escolhido).split(u'/');
    if (partes.contains(QStringLiteral("..")) || !QFileInfo(escolhido).isAbsolute())
        return fora();
    const QString arquivo = QDir::cleanPath(QFileInfo(escolhido).absoluteFilePath());
    const QString base = QDir::cleanPath(QFileInfo(raiz).absoluteFilePath());
    const auto dentro = [](const QString &caminho, const QString &pasta) {
        return !pasta.isEmpty() && caminho.startsWith(pasta + u'/');
    };
    // Pela grafia, ou pelo caminho real quando a raiz ou uma unidade são ligações
    // simbólicas (uma unidade numa pasta de rede montada).
    const QString real = QFileInfo(arquivo).canonicalFilePath();
    const QString raizReal = QFileInfo(base).canonicalFilePath();
    if (!dentro(arquivo, base) && !dentro(real, raizReal))
        return fora();
    const QFileInfo info(arquivo);
    if (!info.exists() || !info.isFile())
        return platform::makeError(QStringLiteral("Arquivo não encontrado:\r") + QDir::toNativeSeparators(arquivo));
    return arquivo;
}

bool ErroDeIndice(const platform::Error &erro)
{
    return platform::db::isError(erro, DbErrorCode::IndexNotFound) || platform::db::isError(erro, DbErrorCode::CorruptFile)
           || erro.message.contains(QStringLiteral("index")) || erro.message.contains(QStringLiteral("INDEX"))
           || erro.message.contains(QStringLiteral("Index")) || erro.message.contains(QStringLiteral("índice"));
}

QString TextoErroGravacao(const platform::db::Table &tabela, const platform::Error &erro)
{
    // A pasta como o escritório a conhece (C:\...), não o caminho desta máquina; um alias
    // fica como está.
    const QString pasta =
        platform::settings::Paths::windowsPath(tabela.databaseName()).value_or(tabela.databaseName());
    return QStringLiteral("Erro ao salvar o registro.\rTabela: ") + tabela.tableName() + QStringLiteral("\rObjeto: ")
           + tabela.name() + QStringLiteral("\rPasta/Alias: ") + pasta + QStringLiteral("\rMensagem: ")
           + erro.message;
}

bool RepararChaveViolada(common::Interacao &ui, const platform::db::Table &tabela, const platform::Error &erro)
{
    if (erro.message != platform::db::keyViolationText())
        return false;
    auto reparo = CorrigirAutoIncremento(ui, tabela.filePath());
    return reparo && reparo->changed;
}

} // namespace common::tabelas
