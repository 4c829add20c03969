// O comunicado de expiração do salário-família.
#include "folha/listas/salariofamilia.h"

#include "common/tabelas/camposfolha.h"
#include "platform/db/field.h"
#include "platform/db/table.h"
#include "platform/errors/logfailure.h"
#include "platform/report/report.h"

#include <QHash>

#include <algorithm>

#include <memory>

namespace folha::listas {

QDate QuatorzeAnos(const QDate &nascimento)
{
    return nascimento.addYears(14);
}

RecontagemSalarioFamilia RecontarQuotas(const std::vector<DependenteSalarioFamilia> &dependentes,
                                        const QDate &primeiro, const QDate &ultimo)
{
    RecontagemSalarioFamilia r;
    for (const DependenteSalarioFamilia &d : dependentes) {
        if (!d.cotaSF || !d.ativo)
            continue;
        if (!d.nascimento.isValid()) {
            ++r.quotas;
            continue;
        }
        const QDate aniversario = QuatorzeAnos(d.nascimento);
        if (aniversario >= primeiro && aniversario <= ultimo)
            r.expiram.push_back(d);
        else if (aniversario >= primeiro)
            ++r.quotas;
    }
    return r;
}

QString MensagemSemComunicado() { return QStringLiteral("Nenhum comunicado a ser impresso neste mês."); }

platform::Result<std::vector<ComunicadoSalarioFamilia>> RecalcularSalarioFamilia(platform::db::Session &sessao,
                                                                                const QString &pastaDados,
                                                                                const QDate &primeiro)
{
    namespace cf = folha::campos;
    if (!primeiro.isValid() || primeiro.day() != 1)
        return platform::makeError(QStringLiteral("Competência inválida."), primeiro.toString(Qt::ISODate));
    const QDate ultimo = primeiro.addMonths(1).addDays(-1);
    const auto abrir = [&](platform::db::Table &t, const QString &nome) {
        t.setDatabaseName(pastaDados);
        t.setTableName(nome);
        return t.open();
    };
    const auto chave = [](const QString &empresa, const QString &funcionario) -> QString {
        return empresa.trimmed() + QChar(0) + funcionario.trimmed();
    };

    QHash<QString, ComunicadoSalarioFamilia> empresas;
    {
        platform::db::Table e(&sessao);
        if (platform::Status s = abrir(e, QStringLiteral("EMPRESAS.DB")); !s)
            return s.error();
        for (platform::Status s = e.first(); s && !e.eof(); s = e.next()) {
            ComunicadoSalarioFamilia c;
            c.cnpj = e.field(cf::CGC_MF).asString().trimmed();
            c.cei = e.field(cf::CEI_INSS).asString().trimmed();
            c.razaoSocial = e.field(cf::Razao_Social).asString();
            c.municipio = e.field(cf::Municipio).asString();
            c.uf = e.field(cf::UF).asString();
            c.primeiroDiaCompetencia = primeiro;
            empresas.insert(e.field(cf::Codigo).asString().trimmed(), c);
        }
    }
    QHash<QString, std::vector<DependenteSalarioFamilia>> dependentes;
    {
        platform::db::Table d(&sessao);
        if (platform::Status s = abrir(d, QStringLiteral("DEPEN.DB")); !s)
            return s.error();
        for (platform::Status s = d.first(); s && !d.eof(); s = d.next()) {
            DependenteSalarioFamilia dep;
            dep.nome = d.field(cf::Nome).asString();
            dep.cotaSF = d.field(cf::Cota_SF).asBool();
            dep.ativo = d.field(cf::Situacao).asBool();
            if (!d.field(cf::Data_de_Nascimento).isNull())
                dep.nascimento = d.field(cf::Data_de_Nascimento).asDate();
            dependentes[chave(d.field(cf::Codigo_da_empresa_SemAcento).asString(),
                              d.field(cf::Codigo_do_funcionario_SemAcento).asString())]
                .push_back(dep);
        }
    }
    std::vector<std::pair<QString, ComunicadoSalarioFamilia>> comunicados;
    platform::db::Table func(&sessao);
    if (platform::Status s = abrir(func, QStringLiteral("FUNC.DB")); !s)
        return s.error();
    for (platform::Status s = func.first(); s && !func.eof(); s = func.next()) {
        const QString empresa = func.field(cf::Codigo_da_empresa).asString().trimmed();
        const RecontagemSalarioFamilia r = RecontarQuotas(
            dependentes.value(chave(empresa, func.field(cf::Codigo_do_funcionario).asString())), primeiro, ultimo);
        if (func.field(cf::Cota_Salario_Familia).isNull() || func.field(cf::Cota_Salario_Familia).asInteger() != r.quotas) {
            if (platform::Status e = func.edit(); !e)
                return e.error();
            func.field(cf::Cota_Salario_Familia).setAsInteger(r.quotas);
            if (platform::Status p = func.post(); !p) {
                platform::logFailure(func.cancel(), u"Salário-família: cancelamento");
                return p.error();
            }
        }
        for (const DependenteSalarioFamilia &d : r.expiram) {
            ComunicadoSalarioFamilia c = empresas.value(empresa);
            c.primeiroDiaCompetencia = primeiro;
            c.funcionario = func.field(cf::Nome).asString();
            c.ctps = func.field(cf::Carteira_Profissional).asString();
            c.serieCtps = func.field(cf::Serie_da_CTPS).asString();
            c.ufCtps = func.field(cf::UF_da_CTPS).asString();
            c.dependente = d.nome;
            c.nascimento = d.nascimento;
            comunicados.emplace_back(empresa, std::move(c));
        }
    }
    std::stable_sort(comunicados.begin(), comunicados.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    std::vector<ComunicadoSalarioFamilia> r;
    for (auto &c : comunicados)
        r.push_back(std::move(c.second));
    return r;
}

QString DataPorExtenso(const QDate &data)
{
    static const char16_t *const meses[] = {u"janeiro", u"fevereiro", u"março",    u"abril",
                                            u"maio",    u"junho",     u"julho",    u"agosto",
                                            u"setembro", u"outubro",  u"novembro", u"dezembro"};
    if (!data.isValid())
        return {};
    return QStringLiteral("%1 de %2 de %3.")
        .arg(data.day(), 2, 10, QLatin1Char('0'))
        .arg(QString::fromUtf16(meses[data.month() - 1]))
        .arg(data.year());
}

platform::report::Document ComunicadosSalarioFamilia(const std::vector<ComunicadoSalarioFamilia> &comunicados)
{
    using namespace platform::report;
    Report r;
    r.title = QStringLiteral("Comunicado de expiração do salário família");
    r.page.paper = Paper::A4;
    const QStringList campos = {QStringLiteral("empresa"), QStringLiteral("razao"),   QStringLiteral("dependente"),
                                QStringLiteral("funcionario"), QStringLiteral("ctps"), QStringLiteral("nascimento"),
                                QStringLiteral("local"),   QStringLiteral("data")};
    auto dados = std::make_unique<MemoryDataSource>(campos);
    for (const ComunicadoSalarioFamilia &c : comunicados) {
        const QString empresa = c.cnpj.trimmed().isEmpty() ? QStringLiteral("CEI/INSS: ") + c.cei
                                                           : QStringLiteral("CNPJ/MF: ") + c.cnpj;
        dados->append({empresa, c.razaoSocial, c.dependente, c.funcionario,
                       QString(c.ctps + u'/' + c.serieCtps + u'-' + c.ufCtps),
                       c.nascimento.isValid() ? c.nascimento.toString(QStringLiteral("dd/MM/yyyy")) : QString(),
                       QString(c.municipio + u'/' + c.uf), DataPorExtenso(c.primeiroDiaCompetencia)});
    }
    // Um comunicado por página.
    r.addGroup([d = dados.get()]() -> QVariant { return d->position(); }).newPage = true;
    Band &det = r.detail();
    det.height = mm(200);
    det.addLabel(mmRect(0, 0, 190, 8),
                 QStringLiteral("COMUNICADO DE EXPIRAÇÃO DO DIREITO À PERCEPÇÃO DO SALÁRIO FAMÍLIA"), Align::Center)
        .font.setBold(true);
    const struct {
        double y;
        const char16_t *rotulo, *campo;
    } linhas[] = {{20, u"Empresa:", u"razao"},
                  {32, u"Funcionário:", u"funcionario"},
                  {38, u"Dependente:", u"dependente"},
                  {44, u"Data de nascimento:", u"nascimento"},
                  {50, u"CTPS/Série:", u"ctps"}};
    for (const auto &l : linhas) {
        det.addLabel(mmRect(0, l.y, 40, 5), QString::fromUtf16(l.rotulo)).font.setBold(true);
        det.addField(mmRect(40, l.y, 150, 5), QString::fromUtf16(l.campo));
    }
    det.addField(mmRect(40, 26, 150, 5), QStringLiteral("empresa"));
    det.addLabel(mmRect(0, 64, 190, 5), QStringLiteral("Prezado(a) Sr(a).:"));
    Element &texto = det.addMemo(
        mmRect(0, 74, 190, 30),
        QStringLiteral("Vimos através do presente comunicar que a partir do próximo mês não será realizado o pagamento "
                       "da quota de salário-família relativa ao dependente acima informado por ter este completado 14 "
                       "anos de idade, nos termos da Portaria MPAS nº 3040/82."),
        Align::Justify);
    texto.wordWrap = true;
    det.addLabel(mmRect(0, 112, 15, 5), QStringLiteral("Local:"));
    det.addField(mmRect(15, 112, 80, 5), QStringLiteral("local"));
    det.addLabel(mmRect(100, 112, 12, 5), QStringLiteral("Data:"));
    det.addField(mmRect(112, 112, 78, 5), QStringLiteral("data"));
    det.addLine(mmRect(0, 140, 85, 0));
    det.addLabel(mmRect(0, 141, 85, 5), QStringLiteral("Empregador(a)"), Align::Center);
    det.addField(mmRect(0, 146, 85, 5), QStringLiteral("razao"), QString(), Align::Center);
    det.addLabel(mmRect(105, 130, 85, 5), QStringLiteral("Ciente:"));
    det.addLine(mmRect(105, 140, 85, 0));
    det.addLabel(mmRect(105, 141, 85, 5), QStringLiteral("Empregado(a)"), Align::Center);
    det.addField(mmRect(105, 146, 85, 5), QStringLiteral("funcionario"), QString(), Align::Center);
    r.data = dados.get();
    return r.run();
}

} // namespace folha::listas
