#include "folha/guias/recalculogps.h"

#include "common/tabelas/camposfolha.h"
#include "common/tabelas/nomearquivo.h"
#include "platform/db/session.h"
#include "platform/db/table.h"
#include "platform/db/transaction.h"

#include <QDir>

#include <algorithm>
#include <map>
#include <numeric>

namespace folha::guias {

namespace cf = folha::campos;
using platform::Status;

QString TextoMesAcumulado() { return QStringLiteral("Valores acumulados em mês posterior."); }

QString TextoSemAcumulo() { return QStringLiteral("---"); }

Moeda MinimoGps(const QDate &data)
{
    if (data.isValid() && data < QDate(2000, 11, 30))
        return Moeda::fromUnits(25);
    return Moeda::fromUnits(29);
}

std::vector<SaldoGps> RecalcularSaldosGps(const std::vector<MesGps> &meses)
{
    std::vector<SaldoGps> r;
    r.reserve(meses.size());
    const QString semAcumulo = TextoSemAcumulo();
    QString texto = semAcumulo;
    Moeda accSegurados, accEmpresa, accTerceiros, accDeducoes, accTotal;
    for (MesGps m : meses) {
        // Cada parte em centavos, como a guia imprime: o saldo total é a soma dos
        // quadros da guia, também para os meses que uma versão anterior gravou com
        // quatro casas.
        for (Moeda *v : {&m.segurados, &m.empresa, &m.terceiros, &m.deducoes, &m.totalLiquido})
            *v = v->roundedHalfUp(2);
        SaldoGps s;
        if (m.totalLiquido + accTotal < MinimoGps(m.data)) {
            s.acumulado = true;
            accSegurados += m.segurados;
            accEmpresa += m.empresa;
            accTerceiros += m.terceiros;
            // Só as deduções do próprio mês: o que não couber no mês pago que o
            // recolher passa adiante pela regra do mês pago.
            accDeducoes += m.deducoes;
            accTotal += m.totalLiquido;
            s.mesAcumulado = TextoMesAcumulado();
            // Um mês sem valor não abre o período acumulado.
            if (texto == semAcumulo) {
                if (m.totalLiquido != Moeda())
                    texto = m.competencia;
            } else {
                texto = texto.left(5) + QStringLiteral(" a ") + m.competencia;
            }
        } else {
            s.sSegurados = m.segurados + accSegurados;
            s.sEmpresa = m.empresa + accEmpresa;
            s.sTerceiros = m.terceiros + accTerceiros;
            const Moeda base = s.sSegurados + s.sEmpresa;
            if (base >= m.deducoes + accDeducoes) {
                s.sDeducoes = m.deducoes + accDeducoes;
                accDeducoes = Moeda();
            } else {
                // A dedução que não cabe vai para o próximo mês pago.
                s.sDeducoes = base;
                accDeducoes = accDeducoes + m.deducoes - base;
            }
            s.sTotalLiquido = s.sSegurados + s.sEmpresa + s.sTerceiros - s.sDeducoes;
            if (texto != semAcumulo)
                texto = texto.left(5) + QStringLiteral(" a ") + m.competencia;
            s.mesAcumulado = texto;
            accSegurados = accEmpresa = accTerceiros = accTotal = Moeda();
            texto = semAcumulo;
        }
        r.push_back(s);
    }
    return r;
}

namespace {

struct LinhaLida {
    qint64 id = 0;
    MesGps mes;
};

Status gravarSaldo(platform::db::Table &psac, const SaldoGps &s)
{
    if (!psac.isEditing())
        if (Status e = psac.edit(); !e)
            return e;
    psac.field(cf::SSegurados).setAsCurrency(s.sSegurados);
    psac.field(cf::SEmpresa).setAsCurrency(s.sEmpresa);
    psac.field(cf::STerceiros).setAsCurrency(s.sTerceiros);
    psac.field(cf::SDeducoes).setAsCurrency(s.sDeducoes);
    psac.field(cf::STotal_Liquido).setAsCurrency(s.sTotalLiquido);
    psac.field(cf::Mes_acumulado_1).setAsString(s.mesAcumulado);
    return psac.post();
}

} // namespace

MesGps LerMesGps(platform::db::Table &psac)
{
    MesGps m;
    m.data = psac.field(cf::Data).asDate();
    m.competencia = psac.field(cf::Competencia_SemAcento).asString();
    m.segurados = psac.field(cf::Segurados).asCurrency();
    m.empresa = psac.field(cf::Empresa).asCurrency();
    m.terceiros = psac.field(cf::Terceiros).asCurrency();
    m.deducoes = psac.field(cf::Deducoes).asCurrency();
    m.totalLiquido = psac.field(cf::Total_liquido).asCurrency();
    return m;
}

Status RecalcularGps(platform::db::Table &psac)
{
    if (psac.isEditing())
        if (Status p = psac.post(); !p)
            return p;
    std::vector<LinhaLida> linhas;
    for (Status s = psac.first(); !psac.eof() && !psac.isEmpty(); s = psac.next()) {
        if (!s)
            return s;
        LinhaLida l;
        l.id = psac.field(cf::ID).asInteger();
        l.mes = LerMesGps(psac);
        linhas.push_back(l);
    }
    if (linhas.empty())
        return {};
    // A ordem da data; linhas sem data vêm antes, como no índice.
    std::stable_sort(linhas.begin(), linhas.end(), [](const LinhaLida &a, const LinhaLida &b) {
        if (a.mes.data != b.mes.data)
            return a.mes.data < b.mes.data;
        return a.id < b.id;
    });
    std::vector<MesGps> meses;
    meses.reserve(linhas.size());
    for (const LinhaLida &l : linhas)
        meses.push_back(l.mes);
    const std::vector<SaldoGps> saldos = RecalcularSaldosGps(meses);
    std::map<qint64, const SaldoGps *> porId;
    for (size_t i = 0; i < linhas.size(); ++i)
        porId[linhas[i].id] = &saldos[i];

    platform::db::Transaction tx(psac);
    if (!tx.status())
        return tx.status();
    for (Status s = psac.first(); !psac.eof() && !psac.isEmpty(); s = psac.next()) {
        if (!s)
            return s;
        auto it = porId.find(psac.field(cf::ID).asInteger());
        if (it == porId.end())
            continue;
        if (Status g = gravarSaldo(psac, *it->second); !g)
            return g;
    }
    return tx.commit();
}

Status AbrirControleGps(platform::db::Table &psac, const QString &pastaDados, const QString &codigoEmpresa)
{
    // Sem código, o nome seria o do modelo da pasta de dados: recusado como malformado.
    if (!common::tabelas::CodigoEmpresaValido(codigoEmpresa))
        return platform::makeError(QStringLiteral("Código de empresa inválido: \"") + codigoEmpresa
                                       + QStringLiteral("\"."),
                                   QStringLiteral("Controle mensal da GPS"));
    auto arquivo = common::tabelas::NomeArquivoEmpresa(QStringLiteral("PSAC"), codigoEmpresa);
    if (!arquivo)
        return arquivo.error();
    psac.setDatabaseName(QDir(pastaDados).filePath(codigoEmpresa));
    psac.setTableName(*arquivo);
    return psac.open();
}

Status RecalcularGps(platform::db::Session &sessao, const QString &pastaDados, const QString &codigoEmpresa)
{
    platform::db::Table psac(&sessao);
    if (Status s = AbrirControleGps(psac, pastaDados, codigoEmpresa); !s)
        return s;
    return RecalcularGps(psac);
}

} // namespace folha::guias
