#include "fiscal/caixa/diarionocaixa.h"

#include "fiscal/tabelas/campos.h"
#include "platform/db/table.h"
#include "platform/db/transaction.h"

#include <QHash>

#include <memory>
#include <vector>

namespace fiscal::caixa {

namespace c = fiscal::campos;
using platform::Status;
using platform::db::Table;
using platform::text::Currency;

QString ContaCaixaProposta()
{
    return QStringLiteral("111.101-5");
}

std::optional<QString> RecusaDiarioCaixa(const PedidoDiarioCaixa &p)
{
    if (!p.inicial.isValid())
        return QStringLiteral("Data inicial inválida.");
    if (!p.final.isValid())
        return QStringLiteral("Data final inválida.");
    if (p.contaCaixa.isEmpty())
        return QStringLiteral("Conta caixa não informada.");
    if (p.contaCaixa.size() != 9)
        return QStringLiteral("Máscara da conta caixa informada incorretamente.");
    return std::nullopt;
}

QString MensagemDiarioCaixa(const ResultadoDiarioCaixa &r)
{
    return QStringLiteral("Integração realizada com sucesso.\n\nTotal de registros integrados: \nEntrada: ")
        + QString::number(r.entradas) + QStringLiteral("\nSaída: ") + QString::number(r.saidas)
        + QStringLiteral("\n\nTotal Geral: ") + QString::number(r.entradas + r.saidas);
}

namespace {

/// Um cursor próprio sobre o arquivo de `modelo`, na ordem `indice`.
Result<std::unique_ptr<Table>> cursorSobre(Table &modelo, const QString &indice)
{
    auto t = std::make_unique<Table>(&modelo.session());
    t->setDatabaseName(modelo.databaseName());
    t->setTableName(modelo.tableName());
    if (Status s = t->open(); !s)
        return s.error();
    if (Status s = t->setIndexName(indice); !s)
        return s.error();
    return t;
}

QString historico(Table &t)
{
    QString h;
    for (const QString &campo : {c::Hist1.texto(), c::Hist2.texto(), c::Hist3.texto(), c::Hist4.texto(),
                                 c::Hist5.texto()})
        h += t.field(campo).asString();
    return h;
}

struct LinhaDiario {
    QDate data;
    bool debito = false;
    Currency valor;
    QString descricao;  ///< vazia: vale a do lote
};

} // namespace

Result<ResultadoDiarioCaixa> IntegrarDiarioNoCaixa(Table &lotes, Table &linhas, Table &caixa,
                                                   const PedidoDiarioCaixa &p,
                                                   const std::function<void(int, int)> &andamento)
{
    auto cursorLinhas = cursorSobre(linhas, QStringLiteral("LOTE INDEX"));
    if (!cursorLinhas)
        return cursorLinhas.error();
    // As linhas da conta no período, agrupadas pelo lote, na ordem do arquivo.
    QHash<qint64, std::vector<LinhaDiario>> porLote;
    Table &d = **cursorLinhas;
    if (Status s = d.first(); !s)
        return s.error();
    while (!d.eof() && !d.isEmpty()) {
        const QDate data = d.field(c::Data).asDate();
        if (data >= p.inicial && data <= p.final && d.field(c::CodCta).asString() == p.contaCaixa) {
            LinhaDiario l;
            l.data = data;
            l.debito = d.field(c::DebCred).asString() == QStringLiteral("D");
            l.valor = d.field(l.debito ? c::ValorDeb : c::ValorCred).asCurrency();
            if (!d.field(c::Hist1).asString().isEmpty())
                l.descricao = historico(d).left(82);
            porLote[d.field(c::Lote).asInteger()].push_back(l);
        }
        if (Status s = d.next(); !s)
            return s.error();
    }

    auto cursorLotes = cursorSobre(lotes, QStringLiteral("DATA LOTE INDEX"));
    if (!cursorLotes)
        return cursorLotes.error();
    Table &l = **cursorLotes;
    const int total = static_cast<int>(l.recordCount());
    int feitos = 0;
    ResultadoDiarioCaixa r;
    if (caixa.isEditing())
        if (Status s = caixa.post(); !s)
            return s.error();
    platform::db::Transaction transacao(caixa);
    if (!transacao.status())
        return transacao.status().error();
    if (Status s = l.first(); !s)
        return s.error();
    while (!l.eof() && !l.isEmpty()) {
        const auto achou = porLote.constFind(l.field(c::Lote).asInteger());
        if (achou != porLote.cend()) {
            const QString doLote = historico(l).left(82);
            for (const LinhaDiario &linha : *achou) {
                if (Status s = caixa.append(); !s)
                    return s.error();
                caixa.field(c::Data).setAsDate(linha.data);
                caixa.field(c::Descricao).setAsString(linha.descricao.isEmpty() ? doLote : linha.descricao);
                caixa.field(c::Entrada_Saida).setAsString(linha.debito ? QStringLiteral("E") : QStringLiteral("S"));
                caixa.field(linha.debito ? c::Entrada : c::Saida).setAsCurrency(linha.valor);
                caixa.field(c::CodOperacao).setAsString(QStringLiteral("55"));
                if (Status s = caixa.post(); !s) {
                    (void)caixa.cancel();
                    return s.error();
                }
                ++(linha.debito ? r.entradas : r.saidas);
            }
        }
        if (andamento)
            andamento(++feitos, total);
        if (Status s = l.next(); !s)
            return s.error();
    }
    if (Status s = transacao.commit(); !s)
        return s.error();
    return r;
}

} // namespace fiscal::caixa
