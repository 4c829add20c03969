#include "fiscal/pesquisas/localizacfop.h"

#include "fiscal/pesquisas/pesquisasql.h"
#include "fiscal/tabelas/campos.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"

namespace fiscal::pesquisas {

platform::Result<bool> LocalizarCFOP(platform::db::Dataset &novoCfop, const QString &codigo)
{
    if (codigo.isEmpty())
        return false;
    return novoCfop.locate(fiscal::campos::CFOP, {codigo});
}

bool ExercicioCfopAntigo(const QString &exercicio)
{
    bool ok = false;
    const int ano = exercicio.trimmed().toInt(&ok);
    return ok && ano <= 2002;
}

QString TabelaCFOP(const QString &exercicio)
{
    return ExercicioCfopAntigo(exercicio) ? QStringLiteral("Cfop.db") : QStringLiteral("NovoCfop.db");
}

ConsultaCFOP MontarPesquisaCFOP(const QString &codigo, const QString &descricao, const QString &exercicio)
{
    ConsultaCFOP c;
    c.sql = QStringLiteral("SELECT * FROM \"") + TabelaCFOP(exercicio) + QStringLiteral("\" ");
    const QString cod = codigo.trimmed();
    if (!cod.isEmpty()) {
        c.codigo = cod;
        c.sql += QStringLiteral("WHERE CFOP = :Codigo ");
    } else if (!descricao.isEmpty()) {
        c.padrao = PadraoContem(descricao);
        c.sql += QStringLiteral("WHERE UPPER(Descrição) LIKE :Padrao ESCAPE '\\' ");
    }
    c.sql += QStringLiteral("ORDER BY CFOP");
    return c;
}

platform::Status AbrirPesquisaCFOP(platform::db::Query &consulta, const QString &pasta, const ConsultaCFOP &pesquisa)
{
    consulta.close();
    consulta.setDatabaseName(pasta);
    consulta.setSql(pesquisa.sql);
    consulta.clearParams();
    if (!pesquisa.codigo.isEmpty())
        consulta.setParam(QStringLiteral("Codigo"), pesquisa.codigo);
    if (!pesquisa.padrao.isEmpty())
        consulta.setParam(QStringLiteral("Padrao"), pesquisa.padrao);
    return consulta.open();
}

bool PesquisaDeSaidas(const QString &menuClicado)
{
    return menuClicado == QStringLiteral("Livro Reg. Saídas") || menuClicado == QStringLiteral("Lançamento de ECF");
}

platform::Status PosicionarSaidas(platform::db::Query &consulta)
{
    if (!consulta.isActive() || consulta.isEmpty())
        return {};
    platform::db::LocateOptions opcoes;
    opcoes.partialKey = true;
    auto achou = consulta.locate(fiscal::campos::CFOP, {QStringLiteral("5")}, opcoes);
    if (!achou)
        return achou.error();
    return {};
}

QString CodigoEntregue(const QString &cfop, const QString &exercicio)
{
    if (cfop.isEmpty() || !ExercicioCfopAntigo(exercicio))
        return cfop;
    return cfop.left(1) + QLatin1Char('.') + cfop.mid(1, 2);
}

} // namespace fiscal::pesquisas
