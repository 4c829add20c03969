#include "common/relatoriosusuario/registrouso.h"

#include "common/tabelas/camposfolha.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/table.h"
#include "platform/db/tablefile.h"
#include "platform/errors/logfailure.h"

namespace comum {

using namespace Qt::StringLiterals;
namespace cf = folha::campos;

namespace {

QString aspas(const QString &nome) { return u'"' + nome + u'"'; }

// Um valor de uma consulta de agregação sobre uma tabela da pasta de dados; a
// tabela que não existe conta zero (a pasta de um escritório novo).
platform::Result<QVariant> agregado(platform::db::Session &sessao, const QString &pasta, const QString &tabela,
                                    const QString &expressao, const QString &condicao = {},
                                    const QVariantMap &parametros = {})
{
    if (!platform::db::TableFile(pasta, tabela).exists())
        return QVariant();
    platform::db::Query q(&sessao);
    q.setDatabaseName(pasta);
    q.setSql(u"SELECT "_s + expressao + u" AS Agregado FROM "_s + aspas(tabela) + u" T"_s +
             (condicao.isEmpty() ? QString() : u" WHERE "_s + condicao));
    for (auto it = parametros.cbegin(); it != parametros.cend(); ++it)
        q.setParam(it.key(), it.value());
    if (auto s = q.open(); !s)
        return platform::makeError(s.error().message, tabela);
    QVariant v = q.field(u"Agregado"_s).value();
    q.close();
    return v;
}

platform::Result<qint64> contar(platform::db::Session &sessao, const QString &pasta, const QString &tabela,
                                const QString &condicao = {}, const QVariantMap &parametros = {})
{
    auto v = agregado(sessao, pasta, tabela, u"COUNT(*)"_s, condicao, parametros);
    if (!v)
        return v.error();
    return v->toLongLong();
}

QString campo(const QString &nome) { return u"T."_s + aspas(nome); }

} // namespace

platform::Result<EstatisticaGeral> ContarEstatisticaGeral(platform::db::Session &sessao, const QString &pastaDados)
{
    EstatisticaGeral r;
    const struct {
        qint64 *destino;
        QString tabela, condicao;
    } contagens[] = {
        {&r.empresas, u"EMPRESAS.DB"_s, {}},
        {&r.funcionarios, u"FUNC.DB"_s, {}},
        {&r.funcionariosAtivos, u"FUNC.DB"_s, campo(cf::Data_de_demissao) + u" IS NULL"_s},
        {&r.socios, u"SOCIOS.DB"_s, {}},
        {&r.autonomos, u"AUTON.DB"_s, {}},
    };
    for (const auto &c : contagens) {
        auto n = contar(sessao, pastaDados, c.tabela, c.condicao);
        if (!n)
            return n.error();
        *c.destino = *n;
    }
    return r;
}

platform::Result<FotografiaUso> FotografarUso(platform::db::Session &sessao, const QString &pastaDados)
{
    FotografiaUso f;
    const QVariantMap sim{{u"Sim"_s, true}};
    const QVariantMap nao{{u"Sim"_s, false}};
    const auto marcado = [](const QString &nome) { return campo(nome) + u" = :Sim"_s; };
    const struct {
        qint64 *destino;
        QString tabela, condicao;
        QVariantMap parametros;
    } contagens[] = {
        {&f.empresas, u"EMPRESAS.DB"_s, {}, {}},
        {&f.empresasSimples, u"EMPRESAS.DB"_s, marcado(cf::Empresa_optante_Simples), sim},
        {&f.empresasNaoSimples, u"EMPRESAS.DB"_s, marcado(cf::Empresa_optante_Simples), nao},
        {&f.empresasRais, u"EMPRESAS.DB"_s, marcado(cf::RAIS_em_disquete), sim},
        {&f.empresasSefip, u"EMPRESAS.DB"_s, marcado(cf::FGTS_em_disquete), sim},
        {&f.empresasCaged, u"EMPRESAS.DB"_s, marcado(cf::CAGED_em_disquete), sim},
        {&f.socios, u"SOCIOS.DB"_s, {}, {}},
        {&f.autonomos, u"AUTON.DB"_s, {}, {}},
        {&f.funcionarios, u"FUNC.DB"_s, {}, {}},
    };
    for (const auto &c : contagens) {
        auto n = contar(sessao, pastaDados, c.tabela, c.condicao, c.parametros);
        if (!n)
            return n.error();
        *c.destino = *n;
    }
    const struct {
        QString tabela, expressao;
        std::function<void(const QVariant &)> guardar;
    } somas[] = {
        {u"AUTON.DB"_s, u"SUM("_s + campo(cf::Valor_do_Servico) + u')',
         [&](const QVariant &v) { f.honorariosAutonomos = v.toDouble(); }},
        {u"FUNC.DB"_s, u"SUM("_s + campo(cf::Cota_Salario_Familia) + u')',
         [&](const QVariant &v) { f.cotasSalarioFamilia = v.toLongLong(); }},
        {u"FUNC.DB"_s, u"SUM("_s + campo(cf::Salario_Base) + u')',
         [&](const QVariant &v) { f.salariosBase = v.toDouble(); }},
        {u"INSS.DB"_s, u"MAX("_s + campo(cf::C1o_dia_do_mes) + u')',
         [&](const QVariant &v) { f.ultimaTabelaInss = v.toDate(); }},
        {u"SALFAM.DB"_s, u"MAX("_s + campo(cf::C1o_dia_do_mes) + u')',
         [&](const QVariant &v) { f.ultimaTabelaSalFam = v.toDate(); }},
        {u"IRRF.DB"_s, u"MAX("_s + campo(cf::C1o_dia_do_mes) + u')',
         [&](const QVariant &v) { f.ultimaTabelaIrrf = v.toDate(); }},
    };
    for (const auto &s : somas) {
        auto v = agregado(sessao, pastaDados, s.tabela, s.expressao);
        if (!v)
            return v.error();
        s.guardar(*v);
    }
    return f;
}

platform::Status RegistrarUso(const ContextoRegistroUso &ctx, QString msg, const QString &competencia,
                              const QString &tipo)
{
    using platform::db::Table;
    if (msg.isEmpty())
        msg = u"Botão de atalho"_s;
    if (!ctx.info1 || !ctx.info2 || !ctx.info1->isActive() || !ctx.info2->isActive())
        return {};
    Table &info1 = *ctx.info1;
    Table &info2 = *ctx.info2;
    const QDateTime agora = ctx.agora ? ctx.agora() : QDateTime::currentDateTime();
    const auto achou = info1.locate(QString(cf::Competencia_SemAcento), {competencia});
    if (!achou)
        return achou.error();
    if (*achou) {
        if (auto s = info1.edit(); !s)
            return s;
    } else {
        // A fotografia vem antes da linha nova: uma falha não deixa linha pela metade.
        FotografiaUso f;
        if (ctx.fotografar) {
            auto r = ctx.fotografar();
            if (!r)
                return r.error();
            f = *r;
        }
        if (auto s = info1.append(); !s)
            return s;
        const auto num = [&info1](const QString &nome, qint64 v) { info1.field(nome).setAsInteger(v); };
        const auto data = [&info1](const QString &nome, const QDate &d) {
            info1.field(nome).setAsString(d.isValid() ? d.toString(u"dd/MM/yyyy"_s) : QString());
        };
        info1.field(QString(cf::Competencia_SemAcento)).setAsString(competencia);
        info1.field(QString(cf::Contabilista)).setAsString(ctx.contabilista ? ctx.contabilista() : QString());
        info1.field(QString(cf::Enviado)).setAsString(u"N"_s);
        num(cf::QtdeEmpr, f.empresas);
        num(cf::QtdeEmprSmpl, f.empresasSimples);
        num(cf::QtdeEmprNaoSmpl, f.empresasNaoSimples);
        num(cf::QtdeEmprExptRais, f.empresasRais);
        num(cf::QtdeEmprExptSefip, f.empresasSefip);
        num(cf::QtdeEmprExptCaged, f.empresasCaged);
        num(cf::QtdeSocios, f.socios);
        num(cf::QtdeAuton, f.autonomos);
        info1.field(QString(cf::TotlHonrCdtrAuton)).setAsFloat(f.honorariosAutonomos);
        info1.field(QString(cf::TotlHonrCdtrEmpr)).setAsFloat(0);
        num(cf::QtdeFunc, f.funcionarios);
        num(cf::QtdeSalFam, f.cotasSalarioFamilia);
        info1.field(QString(cf::TotlSalBaseAtu)).setAsFloat(f.salariosBase);
        data(cf::UltmCompTabInss, f.ultimaTabelaInss);
        data(cf::UltmCompTabSalFam, f.ultimaTabelaSalFam);
        data(cf::UltmCompTabIrrf, f.ultimaTabelaIrrf);
        num(cf::QtdeClickMenu, 0);
        num(cf::QtdeErros, 0);
        info1.field(QString(cf::DtRgtr)).setAsDate(agora.date());
        info1.field(QString(cf::HrRgtr)).setAsTime(agora.time());
    }
    if (tipo == u"E")
        info1.field(QString(cf::QtdeErros)).setAsInteger(info1.field(QString(cf::QtdeErros)).asInteger() + 1);
    else if (tipo == u"M")
        info1.field(QString(cf::QtdeClickMenu)).setAsInteger(info1.field(QString(cf::QtdeClickMenu)).asInteger() + 1);
    if (auto s = info1.post(); !s) {
        platform::logFailure(info1.cancel(), u"Registro de uso: Info1");
        return s;
    }
    if (auto s = info2.append(); !s)
        return s;
    info2.field(QString(cf::Competencia_SemAcento)).setAsString(competencia);
    info2.field(QString(cf::TipoRgtr)).setAsString(tipo);
    info2.field(QString(cf::Msg)).setAsString(msg.left(100));
    info2.field(QString(cf::DtRgtr)).setAsDate(agora.date());
    info2.field(QString(cf::HrRgtr)).setAsTime(agora.time());
    if (auto s = info2.post(); !s) {
        platform::logFailure(info2.cancel(), u"Registro de uso: Info2");
        return s;
    }
    return {};
}

} // namespace comum
