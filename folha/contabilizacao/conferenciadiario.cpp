// Conferências do diário do fiscal antes da integração.
#include "folha/contabilizacao/conferenciadiario.h"

#include "common/tabelas/camposfolha.h"
#include "platform/db/tablefile.h"

#include <set>
#include <tuple>

namespace folha::contabilizacao {

namespace cf = folha::campos;
using platform::Status;

namespace {

using ChaveLinha = std::tuple<QDate, QString, QString>;

ChaveLinha chave(const QDate &data, const QString &conta, const QString &historico)
{
    return {data, conta.trimmed(), historico.trimmed()};
}

} // namespace

platform::Result<LotesNoDiario> LotesJaNoDiario(platform::db::Table &diar, const std::vector<LoteFolha> &lotes)
{
    std::multiset<ChaveLinha> noDiario;
    if (Status s = diar.refresh(); !s)
        return s.error();
    for (Status s = diar.first(); !diar.eof() && !diar.isEmpty(); s = diar.next()) {
        if (!s)
            return s.error();
        if (diar.field(cf::CodOperacao).asString().trimmed() != u"07" || diar.field(cf::DebCred).asString() != u"D")
            continue;
        noDiario.insert(chave(diar.field(cf::Data).asDate(), diar.field(cf::CodCta).asString(),
                              diar.field(cf::Hist1).asString()));
    }
    LotesNoDiario r;
    for (const LoteFolha &l : lotes) {
        const auto it = noDiario.find(chave(l.data, l.debito, l.observacao(true)));
        if (it == noDiario.end())
            continue;
        noDiario.erase(it);
        ++r.lotes;
        if (!r.inicio.isValid() || l.data < r.inicio)
            r.inicio = l.data;
        if (!r.fim.isValid() || l.data > r.fim)
            r.fim = l.data;
    }
    return r;
}

platform::Result<QStringList> ContasForaDoPlano(platform::db::Session &sessao, const QString &pastaExercicio,
                                                const QString &arquivoPlano, const std::vector<LoteFolha> &lotes)
{
    std::set<QString> plano;
    if (platform::db::TableFile(pastaExercicio, arquivoPlano).exists()) {
        platform::db::Table t(&sessao);
        t.setDatabaseName(pastaExercicio);
        t.setTableName(arquivoPlano);
        if (Status s = t.open(); !s)
            return s.error();
        for (Status s = t.first(); !t.eof() && !t.isEmpty(); s = t.next()) {
            if (!s)
                return s.error();
            plano.insert(t.field(cf::CodCta).asString().trimmed());
        }
    }
    QStringList fora;
    for (const LoteFolha &l : lotes)
        for (const QString &conta : {l.debito.trimmed(), l.credito.trimmed()})
            if (!conta.isEmpty() && !plano.count(conta) && !fora.contains(conta))
                fora << conta;
    return fora;
}

} // namespace folha::contabilizacao
