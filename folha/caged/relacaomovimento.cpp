// A relação de empregados e desempregados do mês.
#include "folha/caged/relacaomovimento.h"

#include "common/tabelas/camposfolha.h"
#include "folha/caged/exportacaocaged.h"
#include "folha/shell/competencia.h"
#include "folha/shell/funcionariosfolha.h"
#include "platform/db/field.h"
#include "platform/db/table.h"
#include "platform/report/report.h"

#include <QHash>

#include <memory>

namespace folha::caged {

namespace cf = folha::campos;

platform::Result<std::vector<LinhaMovimento>> MovimentoDoMes(platform::db::Session &sessao, const QString &pastaDados,
                                                             const QString &competencia)
{
    if (shell::ErroCompetencia(competencia, QString::fromUtf16(shell::kExemploCompetencia)))
        return platform::makeError(QStringLiteral("Competência inválida."), competencia);
    const QDate primeiro = PrimeiroDiaCompetencia(competencia);
    const QDate ultimo = primeiro.addMonths(1).addDays(-1);
    const auto noMes = [&](const platform::db::Field &f) {
        return !f.isNull() && f.asDate() >= primeiro && f.asDate() <= ultimo;
    };
    // A razão social vem do cadastro de empresas; a do empregado só quando a empresa não está lá.
    auto lidas = shell::RazoesSociaisEmpresas(sessao, pastaDados);
    if (!lidas)
        return lidas.error();
    const QHash<QString, QString> razoes = std::move(*lidas);
    platform::db::Table func(&sessao);
    func.setDatabaseName(pastaDados);
    func.setTableName(QStringLiteral("FUNC.DB"));
    if (platform::Status s = func.open(); !s)
        return s.error();
    std::vector<LinhaMovimento> r;
    for (platform::Status s = func.first(); s && !func.eof(); s = func.next()) {
        const platform::db::Field &adm = func.field(cf::Data_de_admissao);
        const platform::db::Field &dem = func.field(cf::Data_de_demissao);
        if (adm.isNull() || !(noMes(adm) || noMes(dem)))
            continue;
        LinhaMovimento l;
        l.empresa = func.field(cf::Codigo_da_empresa).asString().trimmed();
        l.razaoSocial = razoes.value(l.empresa, func.field(cf::Razao_Social).asString());
        l.funcionario = func.field(cf::Codigo_do_funcionario).asString().trimmed();
        l.nome = func.field(cf::Nome).asString();
        l.admissao = adm.asDate();
        if (!dem.isNull())
            l.demissao = dem.asDate();
        r.push_back(std::move(l));
    }
    return r;
}

platform::report::Document RelacaoEmpregadosDesempregados(const std::vector<LinhaMovimento> &linhas,
                                                          const QString &competencia, const QDateTime &agora)
{
    using namespace platform::report;
    Report r;
    r.title = QStringLiteral("Relação de Empregados e Desempregados");
    r.setNow(agora);
    r.page.paper = Paper::A4;
    Band &cab = r.pageHeader();
    cab.height = mm(24);
    cab.addLabel(mmRect(0, 0, 190, 7), QStringLiteral("RELAÇÃO DE EMPREGADOS E DESEMPREGADOS"), Align::Center)
        .font.setBold(true);
    cab.addSystem(mmRect(0, 8, 60, 5), SystemField::Date, QStringLiteral("Data: "));
    cab.addSystem(mmRect(150, 8, 40, 5), SystemField::PageNumber, QStringLiteral("Página: "), Align::Right);
    cab.addLabel(mmRect(0, 13, 100, 5), QStringLiteral("Competência: ") + competencia);
    const struct {
        double x, w;
        const char16_t *titulo;
    } titulos[] = {{0, 80, u"Cód./Empresa"}, {80, 70, u"Cód./Funcionário"}, {150, 20, u"Admissão"}, {170, 20, u"Demissão"}};
    for (const auto &t : titulos)
        cab.addLabel(mmRect(t.x, 19, t.w - 1, 5), QString::fromUtf16(t.titulo)).font.setBold(true);
    auto dados = std::make_unique<MemoryDataSource>(
        QStringList{QStringLiteral("empresa"), QStringLiteral("razao"), QStringLiteral("funcionario"),
                    QStringLiteral("nome"), QStringLiteral("admissao"), QStringLiteral("demissao")});
    const auto data = [](const QDate &d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); };
    for (const LinhaMovimento &l : linhas)
        dados->append({l.empresa, l.razaoSocial, l.funcionario, l.nome, data(l.admissao), data(l.demissao)});
    Band &det = r.detail();
    det.height = mm(5);
    const struct {
        double x, w;
        const char16_t *campo;
    } colunas[] = {{0, 12, u"empresa"},    {12, 68, u"razao"},     {80, 12, u"funcionario"},
                   {92, 58, u"nome"},      {150, 20, u"admissao"}, {170, 20, u"demissao"}};
    for (const auto &c : colunas)
        det.addField(mmRect(c.x, 0, c.w - 1, 5), QString::fromUtf16(c.campo));
    r.data = dados.get();
    return r.run();
}

} // namespace folha::caged
