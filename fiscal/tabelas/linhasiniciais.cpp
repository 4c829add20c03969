// As linhas de entrega das tabelas do programa.
#include "fiscal/tabelas/linhasiniciais.h"
#include "platform/errors/logfailure.h"

#include "fiscal/tabelas/campos.h"
#include "platform/db/table.h"

#include <QFileInfo>

namespace fiscal::tabelas {

namespace {

QString SemExtensao(const QString &nome)
{
    QString base = nome.trimmed().toUpper();
    if (base.endsWith(QStringLiteral(".DB")))
        base.chop(3);
    return base;
}

} // namespace

bool TemLinhasIniciais(const QString &nomeCatalogo)
{
    return SemExtensao(nomeCatalogo) == QStringLiteral("IMPR");
}

platform::Status GarantirLinhasIniciais(platform::db::Session &sessao, const QString &caminho,
                                        const QString &nomeCatalogo)
{
    if (!TemLinhasIniciais(nomeCatalogo))
        return {};
    const QFileInfo arquivo(caminho);
    platform::db::Table tabela(&sessao);
    tabela.setDatabaseName(arquivo.absolutePath());
    tabela.setTableName(arquivo.fileName());
    if (platform::Status s = tabela.open(); !s)
        return s;
    if (tabela.recordCount() > 0)
        return {};
    if (platform::Status s = tabela.append(); !s)
        return s;
    if (!tabela.field(fiscal::campos::ParaImpressao).setAsBool(true)) {
        platform::Error erro = tabela.lastError();
        platform::logFailure(tabela.cancel(), QString(QStringLiteral("Linhas iniciais ") + tabela.name() + QStringLiteral(": cancelamento")));
        return erro;
    }
    return tabela.post();
}

} // namespace fiscal::tabelas
