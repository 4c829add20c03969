// O LMC de um dia: totalização, fechamento por tanque e cópia do fechamento.
#include "fiscal/combustiveis/lmc.h"

#include "fiscal/tabelas/campos.h"
#include "platform/db/dataset.h"
#include "platform/db/errors.h"
#include "platform/errors/logfailure.h"
#include "platform/text/brformat.h"

#include <algorithm>
#include <cmath>

namespace fiscal::combustiveis {

namespace c = fiscal::campos;

namespace {

// Totals one day of fuel movement and carries a day's closing over as the opening of another.
// Volumes become whole thousandths of a litre as they are read, and turn back into litres only
// when written or shown. TotalizarLMC drives the work: LerDiaLMC copies the detail rows into plain
// structs, TotalizarDia computes on those without touching a dataset, and the results go back to
// lmc1 and lmc5. The walks over rows go through PercorrerLinhas, which moves the dataset's current
// row, and the field helpers read whatever row is current.
QString nomeLmc(const char *campo) { return QString::fromUtf8(campo); }

Mililitros volumeLmc(Conjunto &d, const char *campo) { return EmMililitros(d.field(nomeLmc(campo)).asFloat()); }

int inteiroLmc(Conjunto &d, const char *campo) { return static_cast<int>(d.field(nomeLmc(campo)).asInteger()); }

QString litrosQuatroCasas(Mililitros v)
{
    return platform::text::BrFormat::format(EmLitros(v), u"0.0000");
}

} // namespace

// When `linha` fails the walk ends without moving on, so the dataset stays on the row that stopped
// it. gravarFechamentosLmc depends on this to delete the row it was looking for.
Status PercorrerLinhas(Conjunto &d, const std::function<Status()> &linha)
{
    if (!d.isActive() || d.isEmpty())
        return {};
    if (Status s = d.first(); !s)
        return s;
    while (!d.eof()) {
        if (Status s = linha(); !s)
            return s;
        if (Status s = d.next(); !s)
            return s;
    }
    return {};
}

// Rounds to the nearest thousandth, halves away from zero, where a plain cast would cut the
// fraction off: 1099.0006 litres gives 1099001, not 1099000.
Mililitros EmMililitros(double litros) { return static_cast<Mililitros>(std::llround(litros * 1000.0)); }

double EmLitros(Mililitros volume) { return static_cast<double>(volume) / 1000.0; }

TotaisLMC TotalizarDia(const DiaLMC &dia, const std::vector<FechamentoTanque> &fechamentoAnterior)
{
    TotaisLMC t;
    // Every opening row counts here, even two for the same tank, while the tank's own closing
    // below keeps only the last one. Such a day therefore closes with a difference unless the
    // overwritten stock was zero.
    for (const AberturaTanque &a : dia.aberturas)
        t.abertura += a.estoque;
    for (const Recebimento &r : dia.recebimentos)
        t.recebido += r.volume;
    t.disponivel = t.recebido + t.abertura;
    // Pump rows count towards the day whether or not their tank has an opening. Sales from a tank
    // without one lower the day's closing but no tank's.
    for (const VendaBico &b : dia.bicos) {
        t.vendas += b.vendas;
        t.perdas += b.perdas;
        t.ganhos += b.ganhos;
    }
    // With 1800000 available, 700000 sold, 2000 lost and 1000 gained, the book stock is 1100000
    // and the closing 1099000.
    t.escritural = t.disponivel - t.vendas;
    t.fechamento = t.escritural - t.perdas + t.ganhos;

    // The iterator returned points into t.tanques and does not survive a push_back, so each use
    // searches again.
    const auto achar = [&t](int tanque) {
        return std::find_if(t.tanques.begin(), t.tanques.end(),
                            [tanque](const FechamentoTanque &f) { return f.tanque == tanque; });
    };
    // Cada abertura apura o seu tanque; com duas aberturas do mesmo tanque vale a última.
    for (const AberturaTanque &a : dia.aberturas) {
        // Each opening starts from its own stock and goes through all the receipts and pumps of
        // its tank. A repeated tank must replace the earlier result, because adding to it would
        // count those movements twice.
        Mililitros estoque = a.estoque;
        for (const Recebimento &r : dia.recebimentos)
            if (r.tanqueDescarga == a.tanque)
                estoque += r.volume;
        for (const VendaBico &b : dia.bicos)
            if (b.tanque == a.tanque)
                estoque += b.ganhos - b.vendas - b.perdas;
        auto it = achar(a.tanque);
        if (it == t.tanques.end())
            t.tanques.push_back({a.tanque, estoque, true});
        else
            it->estoque = estoque;
    }
    // Um tanque só descarregado fica com o fechamento que já tinha (sem linha, nenhum).
    for (const Recebimento &r : dia.recebimentos) {
        // Skips tanks already closed by an opening, and also the second receipt of a tank that an
        // earlier receipt has just added.
        if (achar(r.tanqueDescarga) != t.tanques.end())
            continue;
        const auto anterior = std::find_if(fechamentoAnterior.begin(), fechamentoAnterior.end(),
                                           [&r](const FechamentoTanque &f) { return f.tanque == r.tanqueDescarga; });
        if (anterior != fechamentoAnterior.end())
            t.tanques.push_back({r.tanqueDescarga, anterior->estoque, false});
    }
    for (const FechamentoTanque &f : t.tanques)
        t.apurado += f.estoque;
    // Exact equality works because both sides are integers; in floating-point litres, rounding
    // noise could make equal stocks differ.
    t.correto = t.apurado == t.fechamento;
    return t;
}

QString MensagemDiferencaLMC(const TotaisLMC &totais)
{
    return QStringLiteral("Existe diferença entre o Estoque informado\npelo usuário e o apurado pelo sistema.\n\nApurado: ")
        + litrosQuatroCasas(totais.apurado) + QStringLiteral("\nInformado: ") + litrosQuatroCasas(totais.fechamento);
}

// A closed or empty detail set just leaves its list empty; only a failed walk is an error. From
// lmc5 only the tank numbers are taken, as TotalizarLMC reads the stored stocks separately.
Result<DiaLMC> LerDiaLMC(Conjunto &lmc2, Conjunto &lmc3, Conjunto &lmc4, Conjunto &lmc5)
{
    DiaLMC dia;
    if (Status s = PercorrerLinhas(lmc2, [&] {
            dia.aberturas.push_back({inteiroLmc(lmc2, c::Tanque), volumeLmc(lmc2, c::EstoqueAbertura)});
            return Status();
        });
        !s)
        return s.error();
    if (Status s = PercorrerLinhas(lmc3, [&] {
            dia.recebimentos.push_back({lmc3.field(nomeLmc(c::Nota)).asString(),
                                        lmc3.field(nomeLmc(c::DtNota)).asDate(), inteiroLmc(lmc3, c::TanqueDescarga),
                                        volumeLmc(lmc3, c::VolumeRecebido)});
            return Status();
        });
        !s)
        return s.error();
    if (Status s = PercorrerLinhas(lmc4, [&] {
            dia.bicos.push_back({inteiroLmc(lmc4, c::Tanque), inteiroLmc(lmc4, c::Bico), volumeLmc(lmc4, c::Vol_Vendas),
                                 volumeLmc(lmc4, c::Perdas), volumeLmc(lmc4, c::Ganhos)});
            return Status();
        });
        !s)
        return s.error();
    if (Status s = PercorrerLinhas(lmc5, [&] {
            dia.tanquesFechamento.push_back(inteiroLmc(lmc5, c::Tanque));
            return Status();
        });
        !s)
        return s.error();
    return dia;
}

namespace {

// Only fills fields of the current row: the caller must already have lmc1 in edit mode and must
// post it afterwards. Without `comSituacao` the situation keeps its previous value.
void gravarTotaisLmc(Conjunto &lmc1, const TotaisLMC &t, bool comSituacao)
{
    const std::pair<const char *, Mililitros> totais[] = {
        {c::TotalEstoqueAbertura, t.abertura}, {c::TotalVolumeRecebido, t.recebido},
        {c::TotalVolumeDisponivel, t.disponivel}, {c::TotalVendasNoDia, t.vendas},
        {c::EstoqueEscritural, t.escritural},   {c::AjustePerdas, t.perdas},
        {c::AjusteGanhos, t.ganhos},            {c::EstoqueFechamento, t.fechamento}};
    for (const auto &[campo, v] : totais)
        lmc1.field(nomeLmc(campo)).setAsFloat(EmLitros(v));
    if (comSituacao)
        lmc1.field(nomeLmc(c::Situacao_SemAcento)).setAsString(t.correto ? QStringLiteral("CORRETO") : QStringLiteral("INCORRETO"));
}

/// Os fechamentos dos tanques: cria os que faltam, grava os apurados, apaga os de
/// tanques que o dia não nomeia; devolve os estoques gravados, para a soma.
Status gravarFechamentosLmc(Conjunto &lmc5, const DiaLMC &dia, TotaisLMC &t)
{
    // Os tanques com abertura e sem linha de fechamento ganham a sua.
    for (const AberturaTanque &a : dia.aberturas) {
        // This list was read before any row was added, so it does not show the rows created by
        // this loop. The walk below looks at the live rows, which keeps a second opening of the
        // same tank from creating a second closing.
        if (std::find(dia.tanquesFechamento.begin(), dia.tanquesFechamento.end(), a.tanque)
            != dia.tanquesFechamento.end())
            continue;
        bool jaCriado = false;
        if (Status s = PercorrerLinhas(lmc5, [&] {
                jaCriado = jaCriado || inteiroLmc(lmc5, c::Tanque) == a.tanque;
                return Status();
            });
            !s)
            return s;
        if (jaCriado)
            continue;
        // Only the tank number is filled in here; the last pass writes the stock.
        if (Status s = lmc5.append(); !s)
            return s;
        lmc5.field(nomeLmc(c::Tanque)).setAsInteger(a.tanque);
        if (Status s = lmc5.post(); !s)
            return s;
    }
    // Pumps do not count as naming a tank: one that appears only in pump rows loses its closing.
    const auto nomeado = [&dia](int tanque) {
        return std::any_of(dia.aberturas.begin(), dia.aberturas.end(),
                           [tanque](const AberturaTanque &a) { return a.tanque == tanque; })
            || std::any_of(dia.recebimentos.begin(), dia.recebimentos.end(),
                           [tanque](const Recebimento &r) { return r.tanqueDescarga == tanque; });
    };
    // Os fechamentos de tanques que o dia não nomeia saem, um a um.
    for (;;) {
        // Each pass finds one row, leaves the walk standing on it, deletes it outside the walk and
        // starts again from the first row. Deleting inside the callback would shift the rows under
        // the walk's own next().
        bool achou = false;
        if (Status s = PercorrerLinhas(lmc5, [&] {
                if (!achou && !nomeado(inteiroLmc(lmc5, c::Tanque)))
                    achou = true;
                // The abort error is only a way to stop on the row found. The condition below
                // therefore treats a failure as real only when nothing was found.
                return achou ? Status(platform::db::abortError()) : Status();
            });
            !s && !achou)
            return s;
        if (!achou)
            break;
        if (Status s = lmc5.deleteRecord(); !s)
            return s;
    }
    // The sum is redone from the rows that really remain in lmc5, replacing the one TotalizarDia
    // made from its own list.
    t.apurado = 0;
    if (Status s = PercorrerLinhas(lmc5, [&]() -> Status {
            const int tanque = inteiroLmc(lmc5, c::Tanque);
            // A tank known only from receipts is in the list with `apurado` false, so it does not
            // match here and its stored stock is added unchanged.
            const auto it = std::find_if(t.tanques.begin(), t.tanques.end(), [tanque](const FechamentoTanque &f) {
                return f.tanque == tanque && f.apurado;
            });
            if (it == t.tanques.end()) {
                t.apurado += volumeLmc(lmc5, c::EstoqueFechamento);
                return {};
            }
            // Compared in thousandths, so a row that already holds the right volume is neither
            // edited nor posted.
            if (volumeLmc(lmc5, c::EstoqueFechamento) != it->estoque) {
                if (Status s = lmc5.edit(); !s)
                    return s;
                lmc5.field(nomeLmc(c::EstoqueFechamento)).setAsFloat(EmLitros(it->estoque));
                if (Status s = lmc5.post(); !s)
                    return s;
            }
            t.apurado += it->estoque;
            return {};
        });
        !s)
        return s;
    t.correto = t.apurado == t.fechamento;
    return {};
}

} // namespace

Result<ResultadoTotalizacao> TotalizarLMC(Conjunto &lmc1, Conjunto &lmc2, Conjunto &lmc3, Conjunto &lmc4,
                                          Conjunto &lmc5)
{
    ResultadoTotalizacao r;
    if (!lmc1.isActive() || lmc1.isEmpty() || !lmc2.isActive() || lmc2.isEmpty())
        return r;
    // Read before lmc1 enters edit mode, so a failure here leaves the day untouched.
    auto dia = LerDiaLMC(lmc2, lmc3, lmc4, lmc5);
    if (!dia)
        return dia.error();
    if (!lmc1.isEditing())
        if (Status s = lmc1.edit(); !s)
            return s.error();
    r.feito = true;
    std::vector<FechamentoTanque> anteriores;
    // The stored stocks are collected before anything is written to lmc5. If the walk fails, its
    // error is the one returned, and the outcome of the post goes only to logFailure.
    if (Status s = PercorrerLinhas(lmc5, [&] {
            anteriores.push_back({inteiroLmc(lmc5, c::Tanque), volumeLmc(lmc5, c::EstoqueFechamento), false});
            return Status();
        });
        !s) {
        gravarTotaisLmc(lmc1, r.totais, false);
        platform::logFailure(lmc1.post(), u"LMC: gravando o dia depois da falha");
        return s.error();
    }
    r.totais = TotalizarDia(*dia, anteriores);
    // Written without the situation, so that the day still has its totals to post if the tank
    // closings fail. The situation waits for the second call, when `correto` reflects the rows of
    // lmc5.
    gravarTotaisLmc(lmc1, r.totais, false);
    const Status fechamentos = gravarFechamentosLmc(lmc5, *dia, r.totais);
    if (fechamentos)
        gravarTotaisLmc(lmc1, r.totais, true);
    // O dia é gravado também quando um passo falhou, com o que foi calculado.
    const Status gravacao = lmc1.post();
    // When both steps fail, the error from the closings is returned, not the one from the post.
    if (!fechamentos)
        return fechamentos.error();
    if (!gravacao)
        return gravacao.error();
    return r;
}

QString DataPropostaCopia(Conjunto &lmc1, const QDate &hoje)
{
    QDate d = hoje;
    if (lmc1.isActive() && !lmc1.isEmpty())
        d = lmc1.field(nomeLmc(c::DtFech)).asDate().addDays(1);
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

// Returns openings, ready for CopiarFechamento. Call it before that method: the detail rows follow
// the current day, and the copy makes the new day current.
Result<std::vector<AberturaTanque>> FechamentoDoDia(Conjunto &lmc5)
{
    std::vector<AberturaTanque> r;
    if (Status s = PercorrerLinhas(lmc5, [&] {
            // Um fechamento zerado vira abertura zerada.
            r.push_back({inteiroLmc(lmc5, c::Tanque), volumeLmc(lmc5, c::EstoqueFechamento)});
            return Status();
        });
        !s)
        return s.error();
    return r;
}

Result<bool> DiaJaLancado(Conjunto &lmc1, const QDate &data)
{
    if (!lmc1.isActive() || lmc1.isEmpty())
        return false;
    // Procura sem mover o dia atual.
    return lmc1.lookup(nomeLmc(c::DtFech), {data}, nomeLmc(c::ID)).isValid();
}

// Does not look for an existing day itself; DiaJaLancado answers that beforehand. It stops at the
// first failure, with the earlier rows already posted.
Status CopiarFechamento(Conjunto &lmc1, Conjunto &lmc2, const QDate &data, const std::vector<AberturaTanque> &fechamento)
{
    if (Status s = lmc1.append(); !s)
        return s;
    lmc1.field(nomeLmc(c::DtFech)).setAsDate(data);
    // The day has to be posted before its openings are appended, since they are detail rows linked
    // to it.
    if (Status s = lmc1.post(); !s)
        return s;
    for (const AberturaTanque &a : fechamento) {
        if (Status s = lmc2.append(); !s)
            return s;
        lmc2.field(nomeLmc(c::Tanque)).setAsInteger(a.tanque);
        lmc2.field(nomeLmc(c::EstoqueAbertura)).setAsFloat(EmLitros(a.estoque));
        if (Status s = lmc2.post(); !s)
            return s;
    }
    return {};
}

} // namespace fiscal::combustiveis
