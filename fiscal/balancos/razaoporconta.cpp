#include "fiscal/balancos/razaoporconta.h"

#include "fiscal/balancos/arquivoscontabeis.h"
#include "fiscal/tabelas/campos.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/db/query.h"

namespace fiscal::balancos {

namespace cmp = fiscal::campos;

platform::Result<std::vector<LinhaRazaoConta>> LinhasDaConta(platform::db::Session *sessao, const QString &pasta,
                                                             const QString &codigoEmpresa, const QString &conta)
{
    auto diario = ArquivoDiario(codigoEmpresa);
    if (!diario)
        return diario.error();
    platform::db::Query q(sessao);
    q.setDatabaseName(pasta);
    q.setSql(QStringLiteral("SELECT UsoVorn, Lote, Data, DebCred, ValorDeb, ValorCred, CodOperacao, CodCta, CodHist, "
                            "Hist1, CodgCentroCusto, Usuario, DataLancto, HoraLancto, Hist2, Hist3, Hist4, Hist5 FROM \"")
             + *diario + QStringLiteral("\" WHERE (CodCta = :Conta) ORDER BY CodCta, Data, UsoVorn"));
    q.setParam(QStringLiteral("Conta"), conta.trimmed());
    if (auto s = q.open(); !s)
        return s.error();
    std::vector<LinhaRazaoConta> r;
    for (auto s = q.first(); !q.eof(); s = q.next()) {
        if (!s)
            return s.error();
        LinhaRazaoConta l;
        l.UsoVorn = q.field(0).asInteger();
        l.Lote = q.field(1).asInteger();
        l.Data = q.field(2).asDate();
        l.DebCred = q.field(3).asString();
        l.ValorDeb = q.field(4).asCurrency();
        l.ValorCred = q.field(5).asCurrency();
        l.CodOperacao = q.field(6).asString();
        l.CodCta = q.field(7).asString();
        l.CodHist = q.field(8).asString();
        l.Hist1 = q.field(9).asString();
        l.CodgCentroCusto = q.field(10).asString();
        l.Usuario = q.field(11).asString();
        l.DataLancto = q.field(12).asDate();
        l.HoraLancto = q.field(13).asTime();
        l.Hist2 = q.field(14).asString();
        l.Hist3 = q.field(15).asString();
        l.Hist4 = q.field(16).asString();
        l.Hist5 = q.field(17).asString();
        r.push_back(std::move(l));
    }
    return r;
}

TotaisRazaoConta SomarLinhasDaConta(const std::vector<LinhaRazaoConta> &linhas)
{
    TotaisRazaoConta t;
    for (const LinhaRazaoConta &l : linhas) {
        t.debitos += l.ValorDeb;
        t.creditos += l.ValorCred;
    }
    return t;
}

platform::Status ExcluirLinhaDoDiario(platform::db::Dataset &lotes, platform::db::Dataset &diario,
                                      const LinhaRazaoConta &linha)
{
    auto lote = lotes.locate(QString(cmp::Lote), {linha.Lote});
    if (!lote)
        return lote.error();
    auto achou = diario.locate(QString(cmp::UsoVorn), {linha.UsoVorn});
    if (!achou)
        return achou.error();
    if (!*achou)
        return platform::makeError(QStringLiteral("Lançamento não encontrado no diário."));
    return diario.deleteRecord();
}

} // namespace fiscal::balancos
