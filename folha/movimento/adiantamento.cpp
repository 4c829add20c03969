// O adiantamento de salários.
#include "folha/movimento/adiantamento.h"

#include "common/tabelas/camposfolha.h"
#include "folha/calculo/numeroscalculo.h"
#include "folha/calculo/salariohistorico.h"
#include "folha/shell/competencia.h"
#include "platform/db/transaction.h"
#include "platform/report/report.h"
#include "platform/text/brformat.h"
#include "platform/errors/logfailure.h"

namespace folha::movimento {

namespace cf = folha::campos;

namespace {

QString textoAdiant(platform::db::Dataset &t, const QString &campo)
{
    platform::db::Field *f = t.findField(campo);
    return f ? f->asString() : QString();
}

double horasDe(const QString &texto) { return calculo::LerNumero(texto).value_or(0.0); }

} // namespace

Moeda BaseAdiantamento(const FuncionarioAdiantamento &f, const QString &competencia, Moeda salarioBaseCompetencia)
{
    const QDate primeiro = calculo::PrimeiroDiaCompetencia(competencia);
    const QDate ultimo = calculo::UltimoDiaCompetencia(competencia);
    const QDate inicio = f.admissao.isValid() && f.admissao > primeiro ? f.admissao : primeiro;
    const QDate fim = f.demissao.isValid() && f.demissao < ultimo ? f.demissao : ultimo;
    if (f.situacao != QStringLiteral("01") && f.situacao != QStringLiteral("05"))
        return {};
    const int dias = calculo::DiferencaEntreDatas(true, competencia, inicio, fim);
    const double salario = salarioBaseCompetencia.toDouble();
    double quantidade = 0, unidade = 0;
    const QString &tipo = f.tipoSalario;
    if (tipo == QStringLiteral("1") || tipo == QStringLiteral("3") || tipo == QStringLiteral("4")
        || tipo == QStringLiteral("5")) {
        quantidade = dias > 31 || dias < 0 ? 30 : dias;
        unidade = tipo == QStringLiteral("5") ? salario : salario / 30.0;
    } else if (tipo == QStringLiteral("2")) {
        quantidade = (dias == 0 ? 1 : dias) * horasDe(f.horasMensais) / 30.0;
        if (quantidade > 220 || quantidade < 0)
            quantidade = 220;
        unidade = salario;
    }
    return calculo::MoedaDe(quantidade * unidade);
}

Moeda SalarioBaseCompetencia(Table *salAltr, Table &func, const QString &competencia)
{
    const Moeda cadastro = func.field(cf::Salario_Base).asCurrency();
    if (!salAltr || !salAltr->isActive())
        return cadastro;
    const QString empresa = textoAdiant(func, cf::Codigo_da_empresa);
    const QString funcionario = textoAdiant(func, cf::Codigo_do_funcionario);
    std::vector<calculo::LinhaHistoricoSalario> linhas;
    for (Status s = salAltr->first(); s && !salAltr->eof() && !salAltr->isEmpty(); s = salAltr->next()) {
        if (textoAdiant(*salAltr, cf::CodgEmpr) != empresa || textoAdiant(*salAltr, cf::CodgFunc) != funcionario)
            continue;
        linhas.push_back({salAltr->field(cf::Data).asDate(), salAltr->field(cf::SalarioBase).asCurrency()});
    }
    return calculo::SalarioBaseNaData(linhas, cadastro, calculo::UltimoDiaCompetencia(competencia));
}

Status GerarAdiantamento(const TabelasAdiantamento &t, const QString &competencia, const QString &percentual,
                         bool todos, int dias)
{
    if (!t.Adiantamento || !t.Func || !t.Func->isActive() || t.Func->isEmpty())
        return platform::ui::silentAbort();
    const double perc = calculo::LerNumero(percentual).value_or(0.0);
    Table &func = *t.Func;
    Table &adiant = *t.Adiantamento;
    const auto gerarAtual = [&](bool proporcional) -> Status {
        FuncionarioAdiantamento f;
        f.situacao = textoAdiant(func, cf::Situacao);
        f.tipoSalario = textoAdiant(func, cf::Tipo_Salario);
        f.horasMensais = textoAdiant(func, cf::Horas_mensais);
        f.admissao = func.field(cf::Data_de_admissao).asDate();
        f.demissao = func.field(cf::Data_de_demissao).asDate();
        const Moeda base = BaseAdiantamento(f, competencia, SalarioBaseCompetencia(t.SalAltr, func, competencia));
        double valor = base.toDouble() / 100.0 * perc;
        if (proporcional)
            valor = valor / 30.0 * dias;
        if (Status s = adiant.append(); !s)
            return s;
        adiant.field(cf::Competencia_SemAcento).setAsString(competencia);
        adiant.field(cf::Codigo_do_funcionario_SemAcento).setAsString(textoAdiant(func, cf::Codigo_do_funcionario));
        adiant.field(cf::Nome).setAsString(textoAdiant(func, cf::Nome));
        adiant.field(cf::No_Reg).setAsString(textoAdiant(func, cf::Numero_Registro));
        adiant.field(cf::Referencia).setAsString(percentual);
        adiant.field(cf::Base_de_Calculo).setAsCurrency(base);
        adiant.field(cf::Valor).setAsCurrency(calculo::MoedaDe(valor));
        return adiant.post();
    };
    if (!todos)
        return gerarAtual(true);
    const auto marca = func.bookmark();
    for (Status s = func.first(); !func.eof() && !func.isEmpty(); s = func.next()) {
        if (!s)
            return s;
        const QString participa = textoAdiant(func, cf::ParticAdntmtSal);
        if (!participa.isEmpty() && participa != QStringLiteral("S"))
            continue;
        if (Status g = gerarAtual(false); !g)
            return g;
    }
    if (marca.isValid())
        platform::logFailure(func.gotoBookmark(marca), u"Adiantamento: volta ao funcionário atual");
    return {};
}

Status ExcluirAdiantamento(const TabelasAdiantamento &t, const QString &competencia)
{
    if (!t.Adiantamento || !t.Func || !t.Func->isActive())
        return {};
    Table &func = *t.Func;
    Table &adiant = *t.Adiantamento;
    const auto marca = func.bookmark();
    platform::db::Transaction tx(adiant);
    if (!tx.status())
        return tx.status();
    for (Status s = func.first(); !func.eof() && !func.isEmpty(); s = func.next()) {
        if (!s)
            return s;
        for (Status a = adiant.first(); a && !adiant.eof() && !adiant.isEmpty();) {
            if (textoAdiant(adiant, cf::Competencia_SemAcento) == competencia)
                a = adiant.deleteRecord();
            else
                a = adiant.next();
        }
    }
    if (Status c = tx.commit(); !c)
        return c;
    if (marca.isValid())
        platform::logFailure(func.gotoBookmark(marca), u"Adiantamento: volta ao funcionário atual");
    return {};
}

platform::Result<std::vector<LinhaAdiantamento>> LerAdiantamento(Table &adiantamento, const QString &competencia)
{
    Table todas(&adiantamento.session());
    todas.setDatabaseName(adiantamento.databaseName());
    todas.setTableName(adiantamento.tableName());
    if (Status s = todas.open(); !s)
        return s.error();
    if (!adiantamento.indexName().isEmpty())
        platform::logFailure(todas.setIndexName(adiantamento.indexName()), u"Adiantamento: índice das linhas");
    std::vector<LinhaAdiantamento> r;
    for (Status s = todas.first(); s && !todas.eof() && !todas.isEmpty(); s = todas.next()) {
        if (textoAdiant(todas, cf::Competencia_SemAcento) != competencia)
            continue;
        LinhaAdiantamento l;
        l.funcionario = textoAdiant(todas, cf::Codigo_do_funcionario_SemAcento);
        l.nome = textoAdiant(todas, cf::Nome);
        l.registro = textoAdiant(todas, cf::No_Reg);
        l.referencia = textoAdiant(todas, cf::Referencia);
        l.setor = textoAdiant(todas, cf::Setor);
        l.centroCusto = textoAdiant(todas, cf::Centro_de_Custo);
        l.valor = todas.field(cf::Valor).asCurrency();
        r.push_back(l);
    }
    return r;
}

platform::report::Document DocumentoAdiantamento(const QString &razaoSocial, const QString &endereco,
                                                 const QString &cnpj, const QString &municipio,
                                                 const QString &competencia,
                                                 const std::vector<LinhaAdiantamento> &linhas)
{
    using platform::report::Align;
    platform::report::MemoryDataSource dados({QStringLiteral("f"), QStringLiteral("n"), QStringLiteral("r"),
                                              QStringLiteral("ref"), QStringLiteral("v"), QStringLiteral("s"),
                                              QStringLiteral("c"), QStringLiteral("valor")});
    for (const auto &l : linhas)
        dados.append({l.funcionario, l.nome, l.registro, l.referencia,
                      platform::text::BrFormat::format(l.valor, u"#,##0.00"), l.setor, l.centroCusto,
                      l.valor.toDouble()});
    platform::report::Report rel;
    rel.title = QStringLiteral("FOLHA DE ADIANTAMENTO DE SALÁRIOS");
    rel.data = &dados;
    const double w = rel.page.bodyPoints().width();
    auto &h = rel.pageHeader();
    h.height = 86;
    const QString periodo = competencia.size() == 5 ? shell::CompPorExtenso(competencia) : competencia;
    const std::pair<const char16_t *, QString> linhasCab[] = {
        {u"Empresa ......:", razaoSocial}, {u"Endereço ......:", endereco},
        {u"Relatório .....:", rel.title}, {u"CNPJ/CEI:", cnpj}, {u"Cidade:", municipio}, {u"Período:", periodo}};
    double y = 0;
    for (const auto &[rotulo, valor] : linhasCab) {
        h.addLabel({0, y, 80, 12}, QString::fromUtf16(rotulo));
        h.addLabel({82, y, w - 180, 12}, valor);
        y += 12;
    }
    h.addSystem({w - 90, 0, 90, 12}, platform::report::SystemField::PageNumber, QStringLiteral("Página: "), Align::Right);
    auto &c = rel.columnHeader();
    c.height = 16;
    const double xs[] = {0, 40, 230, 290, 350, 430, 470};
    const char16_t *titulos[] = {u"Código", u"Nome do funcionário", u"Nº Reg.", u"Referência", u"Valor em R$", u"Setor",
                                 u"Centro"};
    for (int i = 0; i < 7; ++i)
        c.addLabel({xs[i], 2, (i < 6 ? xs[i + 1] : w) - xs[i] - 4, 12}, QString::fromUtf16(titulos[i]),
                   i == 4 ? Align::Right : (i == 3 ? Align::Center : Align::Left));
    c.addLine({0, 15, w, 0});
    auto &d = rel.detail();
    d.height = 12;
    const char *campos[] = {"f", "n", "r", "ref", "v", "s", "c"};
    for (int i = 0; i < 7; ++i)
        d.addField({xs[i], 0, (i < 6 ? xs[i + 1] : w) - xs[i] - 4, 12}, QString::fromLatin1(campos[i]), {},
                   i == 4 ? Align::Right : (i == 3 ? Align::Center : Align::Left));
    auto &s = rel.summary();
    s.height = 18;
    s.addLine({0, 2, w, 0});
    s.addLabel({0, 4, 100, 12}, QStringLiteral("Total"));
    s.addSum({xs[4], 4, xs[5] - xs[4] - 4, 12}, QStringLiteral("valor"), QStringLiteral("#,##0.00"));
    return rel.run();
}

} // namespace folha::movimento
