// O relatório da provisão de 13º salário e férias.
#include "folha/listas/provisao.h"

#include "platform/report/report.h"
#include "platform/text/brformat.h"

#include <cmath>
#include <memory>

namespace folha::listas {

namespace {

double duasCasas(double v) { return std::round(v * 100.0) / 100.0; }

// Os valores com duas casas e a vírgula decimal, sem o ponto dos milhares: o valor
// impresso é o mesmo de que parte a conta da coluna seguinte.
QString valor(double v) { return platform::text::BrFormat::format(v, u"0.00"); }

} // namespace

double AliquotaInssProvisao(double empregador, double terceiros, double sat)
{
    return std::round((empregador + terceiros + sat) / 100.0 * 10000.0) / 10000.0;
}

ValoresProvisao CalcularProvisao(double salario, double aliquotaInss, bool simples)
{
    const double fgts = simples ? 0.08 : 0.085;
    const auto encargos = [&](double base, double &inss, double &f) {
        inss = base > 0 ? duasCasas(base * aliquotaInss) : base;
        f = base > 0 ? duasCasas(base * fgts) : base;
    };
    ValoresProvisao v;
    v.salario = duasCasas(salario);
    v.decimo = duasCasas(v.salario / 12.0);
    encargos(v.decimo, v.inssDecimo, v.fgtsDecimo);
    v.ferias = duasCasas(v.salario / 9.0);
    encargos(v.ferias, v.inssFerias, v.fgtsFerias);
    return v;
}

platform::report::Document RelatorioProvisao(const QString &razaoSocial, const QString &competencia,
                                             const std::vector<LinhaProvisao> &linhas, const QDateTime &agora)
{
    using namespace platform::report;
    Report r;
    r.title = QStringLiteral("Relatório Contab. Mensal Provisão 13º/Férias");
    r.setNow(agora);
    r.page.paper = Paper::A4;
    Band &cab = r.pageHeader();
    cab.height = mm(24);
    cab.addLabel(mmRect(0, 0, 190, 6),
                 QStringLiteral("RELATÓRIO PARA CONTABILIZAÇÃO MENSAL DA PROVISÃO DE 13º SALÁRIO E FÉRIAS"), Align::Center)
        .font.setBold(true);
    cab.addLabel(mmRect(0, 7, 120, 5), razaoSocial);
    cab.addLabel(mmRect(120, 7, 70, 5), QStringLiteral("Competência: ") + competencia, Align::Right);
    cab.addSystem(mmRect(0, 12, 60, 5), SystemField::PageNumber, QStringLiteral("Página: "));
    cab.addSystem(mmRect(110, 12, 80, 5), SystemField::DateTime, QStringLiteral("Data/Hora: "), Align::Right);
    const QStringList titulos = {QStringLiteral("Funcionário"), QStringLiteral("Salário"), QStringLiteral("13º Salário"),
                                 QStringLiteral("Inss"),        QStringLiteral("Fgts"),    QStringLiteral("Férias"),
                                 QStringLiteral("Inss"),        QStringLiteral("Fgts")};
    const QStringList campos = {QStringLiteral("nome"), QStringLiteral("sal"),  QStringLiteral("dec"),
                                QStringLiteral("idec"), QStringLiteral("fdec"), QStringLiteral("fer"),
                                QStringLiteral("ifer"), QStringLiteral("ffer")};
    const auto x = [](int c) { return c == 0 ? 0.0 : 55.0 + (c - 1) * 19.3; };
    const auto w = [](int c) { return c == 0 ? 54.0 : 18.8; };
    for (int c = 0; c < titulos.size(); ++c)
        cab.addLabel(mmRect(x(c), 18, w(c), 5), titulos.at(c), c == 0 ? Align::Left : Align::Right).font.setBold(true);

    auto dados = std::make_unique<MemoryDataSource>(campos);
    ValoresProvisao total;
    for (const LinhaProvisao &l : linhas) {
        if (!l.ativo)
            continue;
        const ValoresProvisao &v = l.valores;
        dados->append({l.nome, valor(v.salario), valor(v.decimo), valor(v.inssDecimo), valor(v.fgtsDecimo),
                       valor(v.ferias), valor(v.inssFerias), valor(v.fgtsFerias)});
        total.salario += v.salario;
        total.decimo += v.decimo;
        total.inssDecimo += v.inssDecimo;
        total.fgtsDecimo += v.fgtsDecimo;
        total.ferias += v.ferias;
        total.inssFerias += v.inssFerias;
        total.fgtsFerias += v.fgtsFerias;
    }
    Band &det = r.detail();
    det.height = mm(5);
    for (int c = 0; c < campos.size(); ++c)
        det.addField(mmRect(x(c), 0, w(c), 5), campos.at(c), QString(), c == 0 ? Align::Left : Align::Right);
    Band &soma = r.summary();
    soma.height = mm(8);
    soma.addLabel(mmRect(0, 2, 54, 5), QStringLiteral("TOTAIS:")).font.setBold(true);
    const double totais[] = {total.salario, total.decimo,  total.inssDecimo, total.fgtsDecimo,
                             total.ferias,  total.inssFerias, total.fgtsFerias};
    for (int c = 1; c < campos.size(); ++c)
        soma.addLabel(mmRect(x(c), 2, w(c), 5), valor(totais[c - 1]), Align::Right);
    r.data = dados.get();
    return r.run();
}

} // namespace folha::listas
