// O controle de fim de aviso prévio de todas as empresas.
#include "folha/listas/fimavisoprevio.h"

#include "common/tabelas/camposfolha.h"
#include "folha/shell/funcionariosfolha.h"
#include "platform/db/field.h"
#include "platform/db/table.h"
#include "platform/report/report.h"

#include <QHash>

#include <algorithm>
#include <memory>

namespace folha::listas {

namespace cf = folha::campos;

platform::Result<std::vector<LinhaFimAviso>> AvisosQueTerminamNoMes(platform::db::Session &sessao,
                                                                    const QString &pastaDados,
                                                                    const QString &competencia)
{
    const QDate primeiro(2000 + competencia.mid(3, 2).toInt(), competencia.left(2).toInt(), 1);
    if (!primeiro.isValid())
        return platform::makeError(QStringLiteral("Competência inválida."), competencia);
    const QDate ultimo = primeiro.addMonths(1).addDays(-1);

    auto lidas = shell::RazoesSociaisEmpresas(sessao, pastaDados);
    if (!lidas)
        return lidas.error();
    const QHash<QString, QString> razoes = std::move(*lidas);
    platform::db::Table func(&sessao);
    func.setDatabaseName(pastaDados);
    func.setTableName(QStringLiteral("FUNC.DB"));
    if (platform::Status s = func.open(); !s)
        return s.error();
    std::vector<LinhaFimAviso> r;
    for (platform::Status s = func.first(); s && !func.eof(); s = func.next()) {
        const platform::db::Field &fim = func.field(cf::Data_final_Aviso_Previo);
        if (fim.isNull())
            continue;
        const QDate d = fim.asDate();
        if (d < primeiro || d > ultimo)
            continue;
        LinhaFimAviso l;
        l.empresa = func.field(cf::Codigo_da_empresa).asString().trimmed();
        l.razaoSocial = razoes.value(l.empresa);
        l.nome = func.field(cf::Nome).asString();
        l.funcionario = func.field(cf::Codigo_do_funcionario).asString().trimmed();
        l.fimAviso = d;
        r.push_back(std::move(l));
    }
    std::stable_sort(r.begin(), r.end(), [](const LinhaFimAviso &a, const LinhaFimAviso &b) {
        return a.empresa != b.empresa ? a.empresa < b.empresa : a.nome < b.nome;
    });
    return r;
}

platform::report::Document ControleFimAvisoPrevio(const std::vector<LinhaFimAviso> &linhas,
                                                  const QString &competencia, const QDateTime &agora)
{
    using namespace platform::report;
    Report r;
    r.title = QStringLiteral("Controle de Fim de Aviso Prévio");
    r.setNow(agora);
    r.page.paper = Paper::A4;
    Band &cab = r.pageHeader();
    cab.height = mm(22);
    cab.addLabel(mmRect(0, 0, 190, 7), QStringLiteral("Controle de Fim de Aviso Prévio"), Align::Center).font.setBold(true);
    cab.addLabel(mmRect(0, 7, 190, 5), QStringLiteral("(todas empresas)"), Align::Center);
    cab.addLabel(mmRect(0, 12, 60, 5), QStringLiteral("Competência: ") + competencia);
    cab.addSystem(mmRect(150, 12, 40, 5), SystemField::PageNumber, QStringLiteral("Página nº "), Align::Right);
    const struct {
        double x, w;
        const char16_t *titulo, *campo;
    } colunas[] = {{0, 15, u"Empresa", u"empresa"},
                   {15, 60, u"Razão Social", u"razao"},
                   {75, 60, u"Nome do funcionário", u"nome"},
                   {135, 13, u"Cód.", u"codigo"},
                   {148, 42, u"Data final Aviso Prévio", u"fim"}};
    for (const auto &c : colunas)
        cab.addLabel(mmRect(c.x, 17, c.w - 1, 5), QString::fromUtf16(c.titulo)).font.setBold(true);
    auto dados = std::make_unique<MemoryDataSource>(
        QStringList{QStringLiteral("empresa"), QStringLiteral("razao"), QStringLiteral("nome"), QStringLiteral("codigo"),
                    QStringLiteral("fim")});
    for (const LinhaFimAviso &l : linhas)
        dados->append({l.empresa, l.razaoSocial, l.nome, l.funcionario, l.fimAviso.toString(QStringLiteral("dd/MM/yyyy"))});
    Band &det = r.detail();
    det.height = mm(5);
    for (const auto &c : colunas)
        det.addField(mmRect(c.x, 0, c.w - 1, 5), QString::fromUtf16(c.campo));
    r.data = dados.get();
    return r.run();
}

} // namespace folha::listas
