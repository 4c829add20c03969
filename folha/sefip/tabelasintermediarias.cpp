#include "folha/sefip/tabelasintermediarias.h"

#include "common/tabelas/catalogofolha.h"
#include "platform/db/deleteall.h"
#include "platform/db/table.h"
#include "platform/db/transactiongroup.h"

#include <map>
#include <memory>

namespace folha::sefip {

namespace {
const QStringList kTiposSefip = {u"00"_qs, u"10"_qs, u"12"_qs, u"13"_qs, u"14"_qs,
                                 u"20"_qs, u"21"_qs, u"30"_qs, u"32"_qs, u"90"_qs};
} // namespace

QStringList TabelasIntermediariasSefip()
{
    QStringList t;
    for (const QString &tipo : kTiposSefip)
        t << QStringLiteral("SEFIP") + tipo + QStringLiteral(".DB");
    return t;
}

QStringList CamposForaDaLinhaSefip() { return {QStringLiteral("SEFIP12.DB.RecCompAntEventoTerc")}; }

QString TabelaDaLinhaSefip(const QString &linha)
{
    const QString tipo = linha.left(2);
    return kTiposSefip.contains(tipo) ? QStringLiteral("SEFIP") + tipo + QStringLiteral(".DB") : QString();
}

platform::Status GuardarNasTabelasIntermediarias(platform::db::Session &sessao, const QString &pastaDados,
                                                 const QStringList &tabelas, const QStringList &linhas,
                                                 const std::function<QString(const QString &linha)> &tabelaDaLinha,
                                                 const QStringList &foraDaLinha)
{
    // Cada tabela aberta uma vez, com a sua declaração no catálogo.
    struct Aberta {
        std::unique_ptr<platform::db::Table> tabela;
        const common::tabelas::DefTabela *def;
    };
    std::map<QString, Aberta> abertas;
    platform::db::TransactionGroup grupo;
    for (const QString &nome : tabelas) {
        const common::tabelas::DefTabela *def = folha::tabelas::CarregarEstruturaFolha(nome.toStdString());
        if (!def)
            return platform::makeError(QStringLiteral("Tabela fora do catálogo: ") + nome);
        auto t = std::make_unique<platform::db::Table>(&sessao);
        t->setDatabaseName(pastaDados);
        t->setTableName(nome);
        if (platform::Status s = t->open(); !s)
            return s;
        if (platform::Status s = grupo.add(t->connection()); !s)
            return s;
        if (platform::Status s = platform::db::deleteAllRecords(*t); !s)
            return s;
        abertas[nome.toUpper()] = {std::move(t), def};
    }
    for (const QString &linha : linhas) {
        const auto achou = abertas.find(tabelaDaLinha(linha).toUpper());
        if (achou == abertas.end())
            continue;
        platform::db::Table &t = *achou->second.tabela;
        if (platform::Status s = t.append(); !s)
            return s;
        qsizetype posicao = 0;
        for (const common::tabelas::DefCampo &c : achou->second.def->listaCampos()) {
            const QString campo = QString::fromUtf8(c.nome);
            if (c.tipo != common::tabelas::TipoCampo::Texto
                || foraDaLinha.contains(t.tableName() + u'.' + campo, Qt::CaseInsensitive))
                continue;  // a chave, ou um campo que o registro não leva
            t.field(campo).setAsString(linha.mid(posicao, c.tamanho).trimmed());
            posicao += c.tamanho;
        }
        if (platform::Status s = t.post(); !s)
            return s;
    }
    return grupo.commit();
}

} // namespace folha::sefip
