// Os relatórios diversos: consultas e leiautes.
#include "folha/relatorios/modelosdiversos.h"

#include "common/tabelas/camposfolha.h"
#include "common/tabelas/nomearquivo.h"
#include "folha/shell/competencia.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/report/report.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace folha::relatorios {

namespace cf = folha::campos;
using platform::Status;
using namespace platform::report;

namespace {

// Builds the miscellaneous payroll reports in two steps that run in order: ConsultarModeloDiverso
// reads companies, employees and, for two models, dependents into an in-memory source, and
// ImprimirModeloDiverso lays bands over that source and runs the report. The steps meet only
// through the column names of colunasModelo, so a renamed column must change in the query, the row
// building and the layout together. A row holds the employee's values first, then the company's,
// then the dependent's. SQL columns go through campoModelo, which qualifies them with the alias T,
// so a query using it must name its table T.
QString campoModelo(const QString &nome) { return QStringLiteral("T.\"") + nome + QLatin1Char('"'); }

// As colunas das linhas de todos os modelos.
const QStringList &colunasModelo()
{
    // The position here is the contract for the rows built below: 24 employee columns (0 to 23),
    // 12 company columns from "razao" (24 to 35) and 3 dependent columns (36 to 38), 39 in all.
    // Values are stored by position, not by name, so a column inserted in the middle shifts
    // everything after it unless the matching list of values changes too.
    static const QStringList c = {
        QStringLiteral("codigo"),    QStringLiteral("nome"),      QStringLiteral("endereco"),
        QStringLiteral("bairro"),    QStringLiteral("cidade"),    QStringLiteral("cep"),
        QStringLiteral("uf"),        QStringLiteral("admissao"),  QStringLiteral("nascimento"),
        QStringLiteral("cargo"),     QStringLiteral("cpf"),       QStringLiteral("rg"),
        QStringLiteral("registro"),  QStringLiteral("estadocivil"), QStringLiteral("ctps"),
        QStringLiteral("seriectps"), QStringLiteral("ufctps"),    QStringLiteral("salariobase"),
        QStringLiteral("fimcontrato"), QStringLiteral("ultimoexame"), QStringLiteral("quantidade"),
        QStringLiteral("unitario"),  QStringLiteral("total"),     QStringLiteral("situacao"),
        QStringLiteral("razao"),     QStringLiteral("empendereco"), QStringLiteral("empnumero"),
        QStringLiteral("empcompl"),  QStringLiteral("empbairro"), QStringLiteral("empmunicipio"),
        QStringLiteral("empuf"),     QStringLiteral("empcep"),    QStringLiteral("cgc"),
        QStringLiteral("ie"),        QStringLiteral("telefone"),  QStringLiteral("empcodigo"),
        QStringLiteral("depnome"),   QStringLiteral("depnascimento"), QStringLiteral("depgrau")};
    return c;
}

// Turns a date into text at query time, so the layouts handle it as a plain string. An invalid
// date becomes an empty string and prints as a blank. The day and month come first, which the
// birthday list relies on when it cuts the first five characters.
QString data(platform::db::Dataset &d, const QString &campo)
{
    const QDate v = d.field(campo).asDate();
    return v.isValid() ? v.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString texto(platform::db::Dataset &d, const QString &campo) { return d.field(campo).asString(); }

// Chooses the sort key used after the employees are read: these four models come out by name, the
// others by employee code. The two dependents models must stay out of this list, because their
// report groups consecutive rows by code.
bool porNome(ModeloDiverso m)
{
    return m == ModeloDiverso::MapaValeTransporte || m == ModeloDiverso::ReciboValeTransporte
           || m == ModeloDiverso::ReciboCestaBasica || m == ModeloDiverso::ReciboValeRefeicao;
}

// Tells whether the employee range limits the query. It is written as a list of exceptions, so a
// model added to the enum uses the range unless it is named here. The answer decides both the SQL
// text and the parameters bound to it, which have to agree.
bool usaIntervalo(ModeloDiverso m)
{
    return m != ModeloDiverso::Aniversariantes && m != ModeloDiverso::Empresas
           && m != ModeloDiverso::ContratoExperiencia && m != ModeloDiverso::ProrrogacaoExperiencia;
}

struct DadosEmpresaModelo {
    std::vector<QVariant> valores;  // razao ... empcodigo
};

// Gives the 12 company values in the exact order of the columns "razao" to "empcodigo". It reads
// the row the dataset is currently on, so the caller must have positioned it on a record first.
// The company list and the employee models both use it, which keeps their company columns
// identical.
std::vector<QVariant> empresaDe(platform::db::Dataset &e)
{
    return {texto(e, cf::Razao_Social), texto(e, cf::Endereco),     texto(e, cf::Numero),
            texto(e, cf::Complemento),  texto(e, cf::Bairro),       texto(e, cf::Municipio),
            texto(e, cf::UF),           texto(e, cf::Cep),          texto(e, cf::CGC_MF),
            texto(e, cf::Inscricao_Estadual), texto(e, cf::Telefone), texto(e, cf::Codigo)};
}

} // namespace

// The order must follow the values of ModeloDiverso, because ImprimirModeloDiverso uses the enum
// value as the index for the report title. A name inserted out of place would give the wrong title
// to the models after it.
QStringList NomesModelosDiversos()
{
    return {QStringLiteral("Declaração e Termo de Compromisso - Vale Transporte"),
            QStringLiteral("Declaração de Encargos de Família para Fins de Imposto de Renda"),
            QStringLiteral("Relação de Dependentes por Funcionário"),
            QStringLiteral("Relação de Aniversariantes"),
            QStringLiteral("Relação de Empresas"),
            QStringLiteral("Relação de Contrato Experiência a Vencer / Vencidos"),
            QStringLiteral("Relação de Prorrogação Contrato Experiência a Vencer / Vencidos"),
            QStringLiteral("Planilha de Funcionários"),
            QStringLiteral("Programa de Controle Médico de Saúde Ocupacional - Relação Funcionários / Cooperados"),
            QStringLiteral("Mapa de Compra de Vale Transporte"),
            QStringLiteral("Opção de Desistência de Vale -Transporte"),
            QStringLiteral("Recibo de Vale Transporte"),
            QStringLiteral("Recibo de Entrega de Cesta Básica"),
            QStringLiteral("Recibo de Vale Refeição")};
}

QString MensagemSemRegistros() { return QStringLiteral("Não existem registros para serem exibidos."); }

// Spaces around the code are ignored, so " 2 " gives "Solteiro". Text that is not a number
// converts to 0, which matches no case and gives an empty string, as does an unlisted code such as
// 5.
QString EstadoCivilPorExtenso(const QString &codigo)
{
    bool ok = false;
    switch (codigo.trimmed().toInt(&ok)) {
    case 1: return ok ? QStringLiteral("Casado") : QString();
    case 2: return QStringLiteral("Solteiro");
    case 3: return QStringLiteral("Divorciado");
    case 4: return QStringLiteral("Viúvo");
    case 9: return QStringLiteral("Outros");
    default: return {};
    }
}

// Reads the data for one model and returns the filled source, or an error when the company code or
// the birthday month is not accepted or a query fails to open. Finding no records is not an error:
// the source simply comes back without rows, and it is for the caller to check that. The result
// should be printed with the same model, since the filters, the order and the meaning of the
// quantity columns depend on it.
platform::Result<std::unique_ptr<MemoryDataSource>>
ConsultarModeloDiverso(platform::db::Session &sessao, ModeloDiverso modelo, const ParametrosModelo &p)
{
    auto linhas = std::make_unique<MemoryDataSource>(colunasModelo());
    const int totalColunas = static_cast<int>(colunasModelo().size());

    // The company list is settled before the company code is checked, because it reads the whole
    // table and does not depend on a selected company.
    if (modelo == ModeloDiverso::Empresas) {
        platform::db::Query q(&sessao);
        q.setDatabaseName(p.pastaDados);
        q.setSql(QStringLiteral("SELECT * FROM \"EMPRESAS.DB\" T ORDER BY ") + campoModelo(cf::Razao_Social));
        if (Status s = q.open(); !s)
            return s.error();
        for (Status s = q.first(); s && !q.eof() && !q.isEmpty(); s = q.next()) {
            // The row starts with all 39 positions null and only the company block is written,
            // starting at the index of "razao" (24). The employee and dependent columns stay null,
            // but the row keeps the same width as those of the other models.
            std::vector<QVariant> l(static_cast<std::size_t>(totalColunas));
            const auto e = empresaDe(q);
            std::copy(e.begin(), e.end(), l.begin() + colunasModelo().indexOf(QStringLiteral("razao")));
            linhas->append(std::move(l));
        }
        return linhas;
    }

    // From here on the models belong to one company, so an invalid code stops the work before any
    // query is opened.
    if (!common::tabelas::CodigoEmpresaValido(p.codigoEmpresa))
        return platform::makeError(QStringLiteral("Código de empresa inválido: ") + p.codigoEmpresa,
                                   QStringLiteral("Relatórios diversos"));
    int mesAniversario = 0;
    if (modelo == ModeloDiverso::Aniversariantes) {
        bool ok = false;
        // The month is the first two characters, so "03/2024" gives 3. A month typed with one
        // digit, as in "3/2024", yields "3/", which is not a number and is refused, as are "00"
        // and "13". The check comes before the queries, and the comparison with birth dates below
        // counts on a value from 1 to 12.
        mesAniversario = p.mesAno.left(2).toInt(&ok);
        if (!ok || mesAniversario < 1 || mesAniversario > 12)
            return platform::makeError(QStringLiteral("'") + p.mesAno.left(2) + QStringLiteral("' não é um mês válido."),
                                       QStringLiteral("Relatórios diversos"));
    }

    // A empresa.
    platform::db::Query emp(&sessao);
    emp.setDatabaseName(p.pastaDados);
    emp.setSql(QStringLiteral("SELECT * FROM \"EMPRESAS.DB\" T WHERE ") + campoModelo(cf::Codigo)
               + QStringLiteral(" = :CodEmp"));
    emp.setParam(QStringLiteral("CodEmp"), p.codigoEmpresa);
    if (Status s = emp.open(); !s)
        return s.error();
    // Twelve null values stand in until the company is read. If no company record is found they
    // remain, so the company prints blank, while the dependent columns still begin at position 36.
    std::vector<QVariant> empresa(12);
    if (Status s = emp.first(); s && !emp.eof() && !emp.isEmpty())
        empresa = empresaDe(emp);

    // Os funcionários da empresa (no intervalo de códigos quando o modelo o usa).
    platform::db::Query q(&sessao);
    q.setDatabaseName(p.pastaDados);
    QString sql = QStringLiteral("SELECT * FROM \"FUNC.DB\" T WHERE ") + campoModelo(cf::Codigo_da_empresa)
                  + QStringLiteral(" = :CodEmp");
    const bool intervalo = usaIntervalo(modelo);
    // Both ends of the range are included. The :De and :Ate placeholders exist only when the model
    // uses the range, so the binding below tests the same flag.
    if (intervalo)
        sql += QStringLiteral(" AND ") + campoModelo(cf::Codigo_do_funcionario) + QStringLiteral(" >= :De AND ")
               + campoModelo(cf::Codigo_do_funcionario) + QStringLiteral(" <= :Ate");
    // The transport voucher receipt leaves out employees whose situation equals the value bound to
    // :SitFora further down. The other models list employees in whatever situation.
    if (modelo == ModeloDiverso::ReciboValeTransporte)
        sql += QStringLiteral(" AND ") + campoModelo(cf::Situacao) + QStringLiteral(" <> :SitFora");
    // This order is not the final one: the rows are sorted again in memory. As that sort is
    // stable, the ID order survives only between employees whose sort keys are equal.
    q.setSql(sql + QStringLiteral(" ORDER BY ") + campoModelo(cf::ID));
    q.setParam(QStringLiteral("CodEmp"), p.codigoEmpresa);
    if (intervalo) {
        q.setParam(QStringLiteral("De"), p.funcionarioDe);
        q.setParam(QStringLiteral("Ate"), p.funcionarioAte);
    }
    if (modelo == ModeloDiverso::ReciboValeTransporte)
        q.setParam(QStringLiteral("SitFora"), QStringLiteral("02"));
    if (Status s = q.open(); !s)
        return s.error();

    // The code and the name are kept apart from the row values because they serve as sort keys,
    // and the code is also the key for finding the dependents.
    struct Func {
        QString codigo, nome;
        std::vector<QVariant> valores;
    };
    std::vector<Func> funcs;
    for (Status s = q.first(); s && !q.eof() && !q.isEmpty(); s = q.next()) {
        const bool experiencia = q.field(cf::Contrato_de_Experiencia).asBool();
        // The contract list needs both the trial contract mark and an end date. The extension
        // list, tested next, needs only the mark, so its due date column can print blank.
        if (modelo == ModeloDiverso::ContratoExperiencia
            && (!experiencia || q.field(cf::Fim_de_contrato_a_prazo).isNull()))
            continue;
        if (modelo == ModeloDiverso::ProrrogacaoExperiencia && !experiencia)
            continue;
        // An invalid date has month 0 in Qt. As the wanted month was already limited to 1 to 12,
        // an employee without a valid birth date never matches and drops out of the list.
        if (modelo == ModeloDiverso::Aniversariantes && q.field(cf::Data_de_nascimento).asDate().month() != mesAniversario)
            continue;
        // The same three columns carry different figures according to the model: daily transport
        // vouchers for the declaration, monthly meal vouchers for the meal receipt and monthly
        // transport vouchers for the rest. The layouts therefore print "quantidade", "unitario"
        // and "total" without knowing where they came from. Models that do not print them are
        // filled all the same.
        QVariant quantidade, unitario, total;
        if (modelo == ModeloDiverso::DeclaracaoValeTransporte) {
            quantidade = q.field(cf::ValeTransp_QtdeDia).value();
            unitario = q.field(cf::ValeTransp_VlrUntr).value();
            total = q.field(cf::ValeTransp_VlrTotlDia).value();
        } else if (modelo == ModeloDiverso::ReciboValeRefeicao) {
            quantidade = q.field(cf::ValeRef_QtdeMes).value();
            unitario = q.field(cf::ValeRef_VlrUntr).value();
            total = q.field(cf::ValeRef_VlrTotlMes).value();
        } else {
            quantidade = q.field(cf::ValeTransp_QtdeMes).value();
            unitario = q.field(cf::ValeTransp_VlrUntr).value();
            total = q.field(cf::ValeTransp_VlrTotlMes).value();
        }
        Func f;
        // The code is trimmed here and also when the dependents are loaded. Both sides must be
        // treated alike, or a code padded with spaces in one table would find no dependents.
        f.codigo = texto(q, cf::Codigo_do_funcionario).trimmed();
        f.nome = texto(q, cf::Nome);
        // These 24 values follow the first 24 names of colunasModelo one by one. The base salary
        // and the quantities go in as raw values, so the report can apply number formats to them,
        // while dates and marital status are already converted to text.
        f.valores = {f.codigo,
                     f.nome,
                     texto(q, cf::Endereco),
                     texto(q, cf::Bairro),
                     texto(q, cf::Cidade),
                     texto(q, cf::Cep),
                     texto(q, cf::UF),
                     data(q, cf::Data_de_admissao),
                     data(q, cf::Data_de_nascimento),
                     texto(q, cf::Cargo),
                     texto(q, cf::CPF),
                     texto(q, cf::RG),
                     texto(q, cf::Numero_Registro),
                     EstadoCivilPorExtenso(texto(q, cf::Estado_Civil)),
                     texto(q, cf::Carteira_Profissional),
                     texto(q, cf::Serie_da_CTPS),
                     texto(q, cf::UF_da_CTPS),
                     q.field(cf::Salario_Base).value(),
                     data(q, cf::Fim_de_contrato_a_prazo),
                     data(q, cf::Ultimo_exame_realizado),
                     quantidade,
                     unitario,
                     total,
                     texto(q, cf::Situacao)};
        // The company block is repeated in each employee row, which brings it to 36 values. The
        // page headers and receipts can then take company data from the current row with no second
        // source.
        f.valores.insert(f.valores.end(), empresa.begin(), empresa.end());
        funcs.push_back(std::move(f));
    }
    // Codes and names are compared as text, character by character: "0009" comes before "0010",
    // but without leading zeros "10" would come before "9". In the models ordered by name, the
    // code decides between employees with the same name.
    std::stable_sort(funcs.begin(), funcs.end(), [modelo](const Func &a, const Func &b) {
        return porNome(modelo) ? std::tie(a.nome, a.codigo) < std::tie(b.nome, b.codigo) : a.codigo < b.codigo;
    });

    // Without dependents there is one row per employee. The row is widened from 36 to 39 values,
    // leaving the dependent columns null, and is moved into the source, so funcs must not be read
    // after this loop.
    if (modelo != ModeloDiverso::EncargosFamilia && modelo != ModeloDiverso::DependentesPorFuncionario) {
        for (Func &f : funcs) {
            f.valores.resize(static_cast<std::size_t>(totalColunas));
            linhas->append(std::move(f.valores));
        }
        return linhas;
    }

    // Os dependentes de cada funcionário, pelo nome do dependente.
    platform::db::Query d(&sessao);
    d.setDatabaseName(p.pastaDados);
    // The dependents are read once for the whole range and matched to the employees in memory,
    // instead of one query per employee. The range is the same as in the employee query, and both
    // models that get here do use it. This table has its own constants for the company and
    // employee code columns, so those of the employee table do not apply.
    d.setSql(QStringLiteral("SELECT * FROM \"DEPEN.DB\" T WHERE ") + campoModelo(cf::Codigo_da_empresa_SemAcento)
             + QStringLiteral(" = :CodEmp AND ") + campoModelo(cf::Codigo_do_funcionario_SemAcento)
             + QStringLiteral(" >= :De AND ") + campoModelo(cf::Codigo_do_funcionario_SemAcento)
             + QStringLiteral(" <= :Ate ORDER BY ") + campoModelo(cf::Codigo_do_funcionario_SemAcento)
             + QStringLiteral(", ") + campoModelo(cf::Nome));
    d.setParam(QStringLiteral("CodEmp"), p.codigoEmpresa);
    d.setParam(QStringLiteral("De"), p.funcionarioDe);
    d.setParam(QStringLiteral("Ate"), p.funcionarioAte);
    if (Status s = d.open(); !s)
        return s.error();
    // A multimap keeps entries with equal keys in the order they were inserted, so the ordering by
    // dependent name done in the query is preserved for each employee. The employee code alone is
    // enough as the key because the query is restricted to one company.
    std::multimap<QString, std::vector<QVariant>> dependentes;
    for (Status s = d.first(); s && !d.eof() && !d.isEmpty(); s = d.next())
        dependentes.emplace(texto(d, cf::Codigo_do_funcionario_SemAcento).trimmed(),
                            std::vector<QVariant>{texto(d, cf::Nome), data(d, cf::Data_de_Nascimento),
                                                  texto(d, cf::Grau_de_Parentesco)});
    // Each dependent yields a full row: a copy of the employee's 36 values plus name, birth date
    // and kinship. An employee with two dependents gives two rows in sequence, and one with none
    // gives no row and so does not appear in the report. Keeping the rows of an employee together
    // is what lets the report group them by code.
    for (const Func &f : funcs) {
        auto [de, ate] = dependentes.equal_range(f.codigo);
        for (auto it = de; it != ate; ++it) {
            std::vector<QVariant> l = f.valores;
            l.insert(l.end(), it->second.begin(), it->second.end());
            linhas->append(std::move(l));
        }
    }
    return linhas;
}

namespace {

QFont negritoModelo(double pontos)
{
    QFont f = defaultFont(pontos);
    f.setBold(true);
    return f;
}

// The names are fixed in Portuguese, so the dates written out do not change with the system
// language. Month 3 reads index 2, "Março". A number outside 1 to 12, such as the 0 of an invalid
// date, gives an empty string instead of reading past the array.
QString mesPorExtenso(int mes)
{
    static const char16_t *const nomes[] = {u"Janeiro", u"Fevereiro", u"Março",    u"Abril",   u"Maio",
                                            u"Junho",   u"Julho",     u"Agosto",   u"Setembro", u"Outubro",
                                            u"Novembro", u"Dezembro"};
    return mes >= 1 && mes <= 12 ? QString::fromUtf16(nomes[mes - 1]) : QString();
}

// Um parágrafo que cresce com as suas linhas.
double paragrafo(Band &b, double y, const QString &t, double altura = 10)
{
    // The result is where the next item starts, 1 mm below this one: y 10 with the default height
    // of 10 gives 21. It counts the nominal height, not the one reached by growing, so a longer
    // text needs a larger "altura" for the positions below it to be planned correctly.
    Element &e = b.addMemo(mmRect(0, y, 190, altura), t);
    e.font = defaultFont(9);
    return y + altura + 1;
}

// Despite the name, it serves all the models, not just the lists, because ImprimirModeloDiverso
// calls it after the switch.
void rodapeLista(Report &r)
{
    Band &rod = r.pageFooter();
    rod.height = mm(6);
    rod.addSystem(mmRect(0, 1, 95, 4), SystemField::DateTime, QStringLiteral("Emissão: "));
    rod.addSystem(mmRect(95, 1, 95, 4), SystemField::PageNumber, QStringLiteral("Página: "), Align::Right);
}

// With a company the band is 18 mm high, to hold its lines at 7 and 12 mm; without one, 10 mm is
// enough for the title. The reference text is placed only together with the company, so it has no
// effect when comEmpresa is false.
void cabecalhoLista(Report &r, const QString &titulo, bool comEmpresa, const QString &referencia = {})
{
    Band &cab = r.pageHeader();
    cab.height = mm(comEmpresa ? 18 : 10);
    cab.addLabel(mmRect(0, 0, 190, 6), titulo, Align::Center).font = negritoModelo(11);
    if (comEmpresa) {
        cab.addField(mmRect(0, 7, 120, 5), QStringLiteral("razao")).font = negritoModelo(9);
        cab.addLabel(mmRect(120, 7, 70, 5), referencia, Align::Right);
        cab.addField(mmRect(0, 12, 60, 5), QStringLiteral("cgc"));
        cab.addField(mmRect(60, 12, 60, 5), QStringLiteral("ie"));
    }
}

// Position and width are in millimetres. An empty "campo" makes a column with a title only, either
// left blank for handwriting or filled by the caller. It must be an empty string and not null,
// because its first character is read. "dinheiro" sets right alignment and two decimals, and also
// suits quantities.
struct ColunaModelo {
    const char16_t *titulo, *campo;
    double x, w;
    bool dinheiro;
};

// Fills the column header and the detail band from the same list, so titles and values share
// position, width and alignment. Each cell is 1 mm narrower than its column, which keeps
// neighbours apart: a column at 18 with width 90 occupies 18 to 107. The caller may go on adding
// elements to the detail band afterwards.
void colunas(Report &r, std::initializer_list<ColunaModelo> cs)
{
    Band &ch = r.columnHeader();
    ch.height = mm(6);
    Band &det = r.detail();
    det.height = mm(5);
    for (const ColunaModelo &c : cs) {
        ch.addLabel(mmRect(c.x, 0, c.w - 1, 5), QString::fromUtf16(c.titulo), c.dinheiro ? Align::Right : Align::Left)
            .font = negritoModelo(8);
        if (c.campo[0] != u'\0')
            det.addField(mmRect(c.x, 0, c.w - 1, 5), QString::fromUtf16(c.campo),
                         c.dinheiro ? QStringLiteral("#,##0.00") : QString(), c.dinheiro ? Align::Right : Align::Left);
    }
    ch.addLine(mmRect(0, 5.5, 190, 0));
}

} // namespace

// Defines the bands for the chosen model and runs the report. The expressions hold "linhas" by
// reference and read its current row when they are called, so the source must stay alive and
// unchanged in structure until run() finishes. The fields are found by name, so the source has to
// come from ConsultarModeloDiverso. No test for an empty source is made here.
Document ImprimirModeloDiverso(ModeloDiverso modelo, MemoryDataSource &linhas, const ParametrosModelo &p,
                               const QDateTime &agora)
{
    Report r;
    r.page.paper = modelo == ModeloDiverso::ContratoExperiencia || modelo == ModeloDiverso::ProrrogacaoExperiencia
                           || modelo == ModeloDiverso::ControleMedico
                       ? Paper::A4
                       : Paper::Letter;
    r.title = NomesModelosDiversos().value(static_cast<int>(modelo));
    r.data = &linhas;
    r.setNow(agora);
    // Only the transport voucher map and the three receipts print this text. In the other models
    // the month and year given do not appear through it.
    const QString referencia = QStringLiteral("Mês/Ano Ref.: ") + p.mesAno;
    Band &det = r.detail();
    switch (modelo) {
    case ModeloDiverso::DeclaracaoValeTransporte: {
        // Each employee row starts a new page, giving one declaration per sheet to sign.
        det.forceNewPage = true;
        det.height = mm(200);
        det.addLabel(mmRect(0, 0, 190, 7), QStringLiteral("DECLARAÇÃO E TERMO DE COMPROMISSO - VALE TRANSPORTE"),
                     Align::Center)
            .font = negritoModelo(11);
        // From here y carries the vertical position from block to block. It goes 10, 21, 27 and
        // 38, where the employee's text begins, and reaches 133 after the last paragraph, so the
        // name under the signature ends at 150 mm, within the 200 mm of the band. Changing the
        // height of a paragraph moves everything after it.
        double y = paragrafo(det, 10, QStringLiteral("O vale-transporte é um direito do trabalhador; faça sua opção se "
                                                     "quer adquirí-lo ou não, assinalando com um X:"));
        y = paragrafo(det, y, QStringLiteral("(   ) Sim      (   ) Não"), 5);
        y = paragrafo(det, y, QStringLiteral("(Não  Se sua opção for não, apenas assine o formulário; se for sim, "
                                             "preencha-o com os dados necessários)"));
        // These five lines are expressions and not fields because they mix fixed wording with
        // values of the current row. Each is a separate element 5 mm high, so the sentence breaks
        // at fixed points whatever the length of the name or address.
        det.addExpression(mmRect(0, y, 190, 5), [&linhas]() -> QString {
            return QStringLiteral("Eu, ") + linhas.value(QStringLiteral("nome")).toString()
                   + QStringLiteral(", empregado(a) da empresa");
        });
        det.addExpression(mmRect(0, y + 5, 190, 5), [&linhas]() -> QString {
            return linhas.value(QStringLiteral("razao")).toString() + QStringLiteral(", desejando adquirir vales- transporte,");
        });
        det.addExpression(mmRect(0, y + 10, 190, 5), [&linhas]() -> QString {
            return QStringLiteral("declaro que estou morando no endereço ") + linhas.value(QStringLiteral("endereco")).toString();
        });
        det.addExpression(mmRect(0, y + 15, 190, 5), [&linhas]() -> QString {
            return QStringLiteral("bairro ") + linhas.value(QStringLiteral("bairro")).toString() + QStringLiteral(", cidade ")
                   + linhas.value(QStringLiteral("cidade")).toString();
        });
        det.addExpression(mmRect(0, y + 20, 190, 5),
                          [&linhas]() -> QString { return QStringLiteral("estado ") + linhas.value(QStringLiteral("uf")).toString(); });
        // The five lines take 25 mm and 2 mm are left as a gap before the next paragraph.
        y += 27;
        y = paragrafo(det, y, QStringLiteral("e necessito diariamente no meu deslocamento residência-trabalho-residência. "
                                             "dos seguintes vales-transporte:"));
        det.addLabel(mmRect(0, y, 40, 5), QStringLiteral("QUANT."), Align::Right);
        det.addLabel(mmRect(45, y, 40, 5), QStringLiteral("VALOR UNIT."), Align::Right);
        det.addLabel(mmRect(90, y, 40, 5), QStringLiteral("TOTAL"), Align::Right);
        det.addField(mmRect(0, y + 5, 40, 5), QStringLiteral("quantidade"), QString(), Align::Right);
        det.addField(mmRect(45, y + 5, 40, 5), QStringLiteral("unitario"), QStringLiteral("0.00"), Align::Right);
        det.addField(mmRect(90, y + 5, 40, 5), QStringLiteral("total"), QStringLiteral("0.00"), Align::Right);
        y += 13;
        y = paragrafo(det, y,
                      QStringLiteral("Assumo  o  compromisso  de utilizar o vale-transporte  exclusivamente  para  o meu "
                                     "efetivo deslocamento residência-trabalho-residência,  e afirmo ter conhecido do "
                                     "artigo 7.  parágrafo 3.  do  Decreto  nº 95.247, de 17/11/1987, de que constitui "
                                     "falta grave o seu uso indevido ou a falsidade dessa declaração."),
                      14);
        y = paragrafo(det, y,
                      QStringLiteral("Comprometo-me a  atualizar anualmente  as informações ou qualquer tempo  quando  "
                                     "ocorrer a  mudança residencial ou no(s) meio(s) de transporte."));
        y = paragrafo(det, y,
                      QStringLiteral("Autorizo  a  empresa a  descontar  mensalmente, até 6% de meu salário-base o valor "
                                     "destinado a  cobrir o fornecimento de vales-transporte por mim utilizados."));
        y = paragrafo(det, y,
                      QStringLiteral("Por ser a expressão da verdade, firmo a presente declaração e termo de compromisso."),
                      6);
        // The date chosen for the declaration has priority; without a valid one, the day of issue
        // is used. It is settled once and copied into the expression, so all the declarations of a
        // run carry the same date.
        const QDate dia = p.dataDeclaracao.isValid() ? p.dataDeclaracao : agora.date();
        det.addExpression(mmRect(0, y + 6, 190, 5), [&linhas, dia]() -> QString {
            return linhas.value(QStringLiteral("empmunicipio")).toString().trimmed() + QStringLiteral(" , ")
                   + dia.toString(QStringLiteral("dd")) + QStringLiteral(" de ") + mesPorExtenso(dia.month())
                   + QStringLiteral(" de ") + dia.toString(QStringLiteral("yyyy")) + QStringLiteral(" , ")
                   + QStringLiteral("____________________________");
        });
        det.addField(mmRect(120, y + 12, 70, 5), QStringLiteral("nome"), QString(), Align::Center);
        break;
    }
    case ModeloDiverso::EncargosFamilia:
    case ModeloDiverso::DependentesPorFuncionario: {
        const bool encargos = modelo == ModeloDiverso::EncargosFamilia;
        // A group lasts while the code stays the same from one row to the next. This works because
        // the query returns these two models sorted by employee code with the dependents together.
        // Each employee starts a new page, with the header above and the dependents in the detail
        // band.
        Group &g = r.addGroup(QStringLiteral("codigo"));
        g.newPage = true;
        // A declaração de encargos traz também o endereço da empresa.
        const double d = encargos ? 12 : 0;
        // The shift d opens 12 mm for the company address, and the items below it add d to their
        // position. In the declaration the column titles sit at 45 + 12 = 57 mm and end at 62,
        // inside the 64 mm of the header. In the plain list the last line ends at 25, inside the
        // 30 mm.
        g.header.height = mm(encargos ? 52 + d : 30);
        g.header.addLabel(mmRect(0, 0, 190, 7),
                          encargos ? QStringLiteral("DECLARAÇÃO DE ENCARGOS DE FAMÍLIA PARA FINS DE IMPOSTO DE RENDA")
                                   : QStringLiteral("RELAÇÃO DE DEPENDENTES POR FUNCIONÁRIO"),
                          Align::Center)
            .font = negritoModelo(11);
        g.header.addLabel(mmRect(0, 9, 18, 5), QStringLiteral("Empresa:"));
        g.header.addField(mmRect(18, 9, 110, 5), QStringLiteral("razao"));
        if (encargos) {
            // Cada rótulo com a sua largura; o campo ocupa o resto da largura da entrada.
            const struct {
                double x, y, wr, w;
                const char16_t *rotulo, *campo;
            } endereco[] = {{0, 14, 18, 110, u"Endereço:", u"empendereco"}, {130, 14, 18, 60, u"Número:", u"empnumero"},
                            {0, 19, 18, 70, u"Bairro:", u"empbairro"},      {75, 19, 18, 60, u"Cidade:", u"empmunicipio"},
                            {140, 19, 8, 18, u"UF:", u"empuf"},             {160, 19, 10, 30, u"CEP:", u"empcep"}};
            for (const auto &e : endereco) {
                g.header.addLabel(mmRect(e.x, e.y, e.wr, 5), QString::fromUtf16(e.rotulo));
                // The width of the entry includes its label, so it is discounted here. For
                // "Número:", starting at 130 with label 18 and width 60, the field runs from 148
                // to 190.
                g.header.addField(mmRect(e.x + e.wr, e.y, e.w - e.wr, 5), QString::fromUtf16(e.campo));
            }
        }
        g.header.addLabel(mmRect(0, 14 + d, 30, 5), encargos ? QStringLiteral("C.N.P.J.:") : QStringLiteral("C.N.P.J. (MF):"));
        g.header.addField(mmRect(30, 14 + d, 50, 5), QStringLiteral("cgc"));
        g.header.addLabel(mmRect(80, 14 + d, 28, 5), QStringLiteral("Inscr. Estadual:"));
        g.header.addField(mmRect(108, 14 + d, 50, 5), QStringLiteral("ie"));
        // The plain list identifies the employee in the header. The declaration leaves this for
        // the footer, next to the signature.
        if (!encargos) {
            g.header.addLabel(mmRect(0, 20, 28, 5), QStringLiteral("FUNCIONÁRIO"));
            g.header.addField(mmRect(28, 20, 12, 5), QStringLiteral("codigo"));
            g.header.addField(mmRect(40, 20, 100, 5), QStringLiteral("nome"));
            g.header.addLabel(mmRect(140, 20, 18, 5), QStringLiteral("Admissão:"));
            g.header.addField(mmRect(158, 20, 30, 5), QStringLiteral("admissao"));
        }
        if (encargos) {
            paragrafo(g.header, 27 + d,
                      QStringLiteral("Em obediência  à legislação  do Imposto de Renda, venho  pelo  presente "
                                     "informar-lhes  que  tenho  como encargo de família as pessoas relacionadas abaixo:"));
            g.header.addLabel(mmRect(0, 39 + d, 190, 5), QStringLiteral("Dependentes considerados como Encargo de Família"))
                .font = negritoModelo(9);
            g.header.addLabel(mmRect(0, 45 + d, 120, 5), QStringLiteral("Nome completo dos dependentes"));
            g.header.addLabel(mmRect(130, 45 + d, 50, 5), QStringLiteral("Data de Nascimento"));
            det.height = mm(5);
            det.addField(mmRect(0, 0, 120, 5), QStringLiteral("depnome"));
            det.addField(mmRect(130, 0, 50, 5), QStringLiteral("depnascimento"));
            // The footer closes the declaration after the last dependent. The paragraph ends with
            // y at 15, and the furthest line of employee data, at y + 45, ends at 65 mm, so the 80
            // mm leave some room for additions.
            g.footer.height = mm(80);
            double y = paragrafo(g.footer, 4,
                                 QStringLiteral("Declaro  sob  as  penas da  lei,  que as  informações  aqui  prestadas "
                                                "são  verdadeiras e  de minha inteira responsabilidade,não cabendo a "
                                                "V.Sa(s) (fonte pagadora) qualquer responsabilidade perante a fiscalização."));
            g.footer.addLabel(mmRect(0, y + 2, 25, 5), QStringLiteral("Local e Data"));
            g.footer.addExpression(mmRect(25, y + 2, 120, 5), [&linhas, agora]() -> QString {
                // This d is the issue date and hides the vertical shift of the same name outside
                // the lambda. The day comes from "agora"; the declaration date in the parameters
                // serves only the transport voucher model.
                const QDate d = agora.date();
                return linhas.value(QStringLiteral("empmunicipio")).toString().trimmed() + QStringLiteral(", ")
                       + d.toString(QStringLiteral("dd")) + QStringLiteral(" de ") + mesPorExtenso(d.month())
                       + QStringLiteral(" de ") + d.toString(QStringLiteral("yyyy"));
            });
            g.footer.addLine(mmRect(110, y + 16, 80, 0));
            g.footer.addLabel(mmRect(110, y + 17, 80, 5), QStringLiteral("(Assinatura do Empregado)"), Align::Center);
            g.footer.addLabel(mmRect(0, y + 25, 26, 5), QStringLiteral("Funcionário:"));
            g.footer.addField(mmRect(26, y + 25, 100, 5), QStringLiteral("nome"));
            g.footer.addLabel(mmRect(130, y + 25, 20, 5), QStringLiteral("Dt. Nasc.:"));
            g.footer.addField(mmRect(150, y + 25, 30, 5), QStringLiteral("nascimento"));
            g.footer.addLabel(mmRect(0, y + 30, 20, 5), QStringLiteral("Endereço:"));
            g.footer.addField(mmRect(20, y + 30, 110, 5), QStringLiteral("endereco"));
            // O endereço completo e os documentos do empregado.
            const struct {
                double x, dy, wr, w;
                const char16_t *rotulo, *campo;
            } empregado[] = {{0, 35, 16, 70, u"Bairro:", u"bairro"},        {75, 35, 16, 60, u"Cidade:", u"cidade"},
                             {140, 35, 8, 15, u"UF:", u"uf"},               {160, 35, 10, 30, u"CEP:", u"cep"},
                             {0, 40, 26, 40, u"Nº C.T.P.S.:", u"ctps"},    {70, 40, 12, 30, u"Série:", u"seriectps"},
                             {110, 40, 8, 15, u"UF:", u"ufctps"},           {0, 45, 26, 40, u"Nº C.P.F.:", u"cpf"},
                             {70, 45, 20, 40, u"Nº R.G.:", u"rg"},          {130, 45, 26, 34, u"Estado Civil:", u"estadocivil"}};
            for (const auto &e : empregado) {
                g.footer.addLabel(mmRect(e.x, y + e.dy, e.wr, 5), QString::fromUtf16(e.rotulo));
                g.footer.addField(mmRect(e.x + e.wr, y + e.dy, e.w, 5), QString::fromUtf16(e.campo));
            }
        } else {
            // Each dependent takes 22 mm, exactly up to the end of the line at 17. The certificate
            // details are labels with a rule to be filled in by hand, as the source has no columns
            // for them.
            det.height = mm(22);
            det.addLabel(mmRect(0, 1, 34, 5), QStringLiteral("Nome Dependente:"));
            det.addField(mmRect(34, 1, 100, 5), QStringLiteral("depnome"));
            det.addLabel(mmRect(134, 1, 30, 5), QStringLiteral("Data Nascimento:"));
            det.addField(mmRect(164, 1, 26, 5), QStringLiteral("depnascimento"));
            det.addLabel(mmRect(0, 7, 95, 5), QStringLiteral("Local Nascimento: ______________________________"));
            det.addLabel(mmRect(95, 7, 95, 5), QStringLiteral("Registro: ______________________________"));
            det.addLabel(mmRect(0, 12, 95, 5), QStringLiteral("Folha:  ______________________________"));
            det.addLabel(mmRect(95, 12, 95, 5), QStringLiteral("Cartório:  ______________________________"));
            det.addLabel(mmRect(0, 17, 95, 5), QStringLiteral("Livro: ______________________________"));
            det.addLabel(mmRect(95, 17, 95, 5), QStringLiteral("Entrega Certidão:  ______________________"));
        }
        break;
    }
    case ModeloDiverso::Aniversariantes:
        cabecalhoLista(r, QStringLiteral("RELAÇÃO DE ANIVERSARIANTES"), true);
        // The birth date column has only its title here because the list shows the day and month
        // without the year, which a plain field could not cut. Rows come in order of employee
        // code, not of birthday.
        colunas(r, {{u"CÓDIGO", u"codigo", 0, 18, false},
                    {u"NOME DO FUNCIONÁRIO", u"nome", 18, 90, false},
                    {u"NASCIMENTO", u"", 108, 25, false},
                    {u"OBSERVAÇÕES", u"", 133, 57, false}});
        // The text date is in the form dd/MM/yyyy, so its first five characters are the day and
        // month. A shift in the column at 108 must be repeated here.
        det.addExpression(mmRect(108, 0, 24, 5),
                          [&linhas]() -> QString { return linhas.value(QStringLiteral("nascimento")).toString().left(5); });
        break;
    case ModeloDiverso::Empresas:
        // No company heading is asked for, because here each row is itself a company and a heading
        // would show only one of them.
        cabecalhoLista(r, QStringLiteral("RELAÇÃO DE EMPRESAS"), false);
        colunas(r, {{u"RAZÃO SOCIAL", u"razao", 0, 100, false},
                    {u"C.N.P.J", u"cgc", 100, 45, false},
                    {u"TELEFONE", u"telefone", 145, 45, false}});
        break;
    case ModeloDiverso::ContratoExperiencia:
    case ModeloDiverso::ProrrogacaoExperiencia:
        cabecalhoLista(r,
                       modelo == ModeloDiverso::ContratoExperiencia
                           ? QStringLiteral("RELAÇÃO DE CONTRATOS EXPERIÊNCIA A VENCER / VENCIDOS")
                           : QStringLiteral("RELAÇÃO DE PRORROGAÇÃO CONTRATO EXPERIÊNCIA A VENCER / VENCIDOS"),
                       true);
        // The trial contract and its extension share the same columns; they differ in the title
        // and in the filter applied when the data is read. The last two columns have no field and
        // stay blank for notes.
        colunas(r, {{u"CÓDIGO", u"codigo", 0, 16, false},
                    {u"NOME DO FUNCIONÁRIO", u"nome", 16, 70, false},
                    {u"ADMISSÃO", u"admissao", 86, 22, false},
                    {u"VENCIMENTO", u"fimcontrato", 108, 22, false},
                    {u"PRORROGADO", u"", 130, 22, false},
                    {u"OBSERVAÇÃO", u"", 152, 38, false}});
        break;
    case ModeloDiverso::PlanilhaFuncionarios:
        cabecalhoLista(r, QStringLiteral("PLANILHA DE FUNCIONÁRIOS"), true);
        colunas(r, {{u"CÓDIGO", u"codigo", 0, 18, false},
                    {u"NOME DO FUNCIONÁRIO", u"nome", 18, 120, false},
                    {u"SALÁRIO / MÊS", u"salariobase", 140, 50, true}});
        break;
    case ModeloDiverso::ControleMedico:
        cabecalhoLista(r, QStringLiteral("PROGRAMA DE CONTROLE MÉDICO DE SAÚDE OCUPACIONAL"), true,
                       QStringLiteral("Relação de Funcionários / Cooperados"));
        // The place used for the reference month in the voucher map takes the second line of the
        // title here. The exam due date is not calculated: its column prints empty, like the one
        // for remarks.
        colunas(r, {{u"NOME DO FUNCIONÁRIO", u"nome", 0, 70, false},
                    {u"NASCIMENTO", u"nascimento", 70, 22, false},
                    {u"ADMISSÃO", u"admissao", 92, 22, false},
                    {u"DATA EXAME", u"ultimoexame", 114, 22, false},
                    {u"VENCTO EXAME", u"", 136, 24, false},
                    {u"OBSERVAÇÕES", u"", 160, 30, false}});
        break;
    case ModeloDiverso::MapaValeTransporte: {
        cabecalhoLista(r, QStringLiteral("MAPA DE COMPRA DE VALE TRANSPORTE"), true, referencia);
        // "FUNCIONÁRIO" encabeça o código e o nome juntos.
        colunas(r, {{u"FUNCIONÁRIO", u"", 0, 84, false},
                    {u"BAIRRO", u"bairro", 84, 40, false},
                    {u"QUANT.", u"quantidade", 124, 18, true},
                    {u"VALOR UNIT.", u"unitario", 142, 24, true},
                    {u"TOTAL", u"total", 166, 24, true}});
        det.addField(mmRect(0, 0, 13, 5), QStringLiteral("codigo"));
        det.addField(mmRect(14, 0, 69, 5), QStringLiteral("nome"));
        // The sums sit under their columns, with the same starts (124 and 166) and the same 1 mm
        // discount in width, so they must move along with the column list. The unit price is not
        // added up, since a sum of prices would mean nothing.
        Band &s = r.summary();
        s.height = mm(7);
        s.addLine(mmRect(124, 0.5, 66, 0));
        s.addLabel(mmRect(84, 1, 39, 5), QStringLiteral("TOTAIS:"), Align::Right);
        s.addSum(mmRect(124, 1, 17, 5), QStringLiteral("quantidade"), QStringLiteral("0.00"));
        s.addSum(mmRect(166, 1, 23, 5), QStringLiteral("total"), QStringLiteral("0.00"));
        break;
    }
    case ModeloDiverso::DesistenciaValeTransporte: {
        // There is no forced page break, so one form follows another on the sheet while they fit.
        // The content ends at 75 mm and the rest of the 86 separates it from the next form.
        det.height = mm(86);
        det.addLabel(mmRect(0, 0, 190, 6), QStringLiteral("OPÇÃO DE DESISTÊNCIA DE VALE-TRANSPORTE"), Align::Center)
            .font = negritoModelo(10);
        det.addLabel(mmRect(0, 8, 20, 5), QStringLiteral("Empresa:"));
        det.addField(mmRect(20, 8, 170, 5), QStringLiteral("razao"));
        det.addLabel(mmRect(0, 13, 20, 5), QStringLiteral("Endereço:"));
        det.addExpression(mmRect(20, 13, 170, 5), [&linhas]() -> QString {
            // Trims the spaces around each part before the address is joined in a single line. The
            // separators are fixed, so an empty part, such as a missing number, still leaves its
            // comma or spaces.
            auto v = [&linhas](const char *c) -> QString { return linhas.value(QString::fromLatin1(c)).toString().trimmed(); };
            return v("empendereco") + QStringLiteral(", ") + v("empnumero") + QStringLiteral("  ") + v("empbairro")
                   + QStringLiteral("  ") + v("empmunicipio") + QStringLiteral("-") + v("empuf");
        });
        double y = paragrafo(det, 20,
                             QStringLiteral("Pelo presente valho-me da opção de não utilizar o Sistema de Vale-Transporte "
                                            "por ter meios de locomoção que não afetam o meu salário básico. Esta decisão "
                                            "é válido enquanto não necessitar desse recurso legal. A opção, é por tempo "
                                            "indeterminado, é a expressão de minha livre e espontânea vontade."),
                             15);
        det.addLabel(mmRect(0, y, 60, 5), QStringLiteral("Atenciosamente,"));
        det.addLine(mmRect(0, y + 16, 90, 0));
        det.addField(mmRect(0, y + 17, 90, 5), QStringLiteral("nome"));
        det.addLabel(mmRect(0, y + 23, 26, 5), QStringLiteral("Nº Registro:"));
        det.addField(mmRect(26, y + 23, 30, 5), QStringLiteral("registro"));
        det.addLabel(mmRect(60, y + 23, 16, 5), QStringLiteral("Função:"));
        det.addField(mmRect(76, y + 23, 50, 5), QStringLiteral("cargo"));
        det.addLabel(mmRect(0, y + 28, 26, 5), QStringLiteral("C.T.P.S Nº: "));
        det.addField(mmRect(26, y + 28, 30, 5), QStringLiteral("ctps"));
        det.addLabel(mmRect(60, y + 28, 16, 5), QStringLiteral("Série:"));
        det.addField(mmRect(76, y + 28, 30, 5), QStringLiteral("seriectps"));
        det.addLabel(mmRect(0, y + 34, 150, 5), QStringLiteral("Local \\ Data: __________________________, ___/___/_____"));
        break;
    }
    case ModeloDiverso::ReciboValeTransporte:
    case ModeloDiverso::ReciboCestaBasica:
    case ModeloDiverso::ReciboValeRefeicao: {
        // The three receipts share the frame, the signature and the company data, and differ in
        // the title and the body. The basic food basket has two paragraphs and no amounts; the
        // other two have one paragraph and three amounts.
        const bool cesta = modelo == ModeloDiverso::ReciboCestaBasica;
        det.height = mm(90);
        det.addLabel(mmRect(0, 0, 190, 6),
                     modelo == ModeloDiverso::ReciboValeTransporte ? QStringLiteral("RECIBO DE VALE TRANSPORTE")
                     : cesta                                       ? QStringLiteral("RECIBO DE ENTREGA DE CESTA BÁSICA")
                                                                   : QStringLiteral("RECIBO DE VALE REFEIÇÃO"),
                     Align::Center)
            .font = negritoModelo(10);
        det.addField(mmRect(0, 8, 120, 5), QStringLiteral("razao")).font = negritoModelo(9);
        det.addLabel(mmRect(120, 8, 70, 5), referencia, Align::Right);
        det.addLabel(mmRect(0, 13, 20, 5), QStringLiteral("C.N.P.J.:"));
        det.addField(mmRect(20, 13, 50, 5), QStringLiteral("cgc"));
        det.addLabel(mmRect(80, 13, 30, 5), QStringLiteral("Inscr. Estadual:"));
        det.addField(mmRect(110, 13, 50, 5), QStringLiteral("ie"));
        double y = 20;
        if (cesta) {
            y = paragrafo(det, y,
                          QStringLiteral("Recebí da empresa acima qualificada a Cesta Básica, conforme determinado em "
                                         "Acordo Coletivo."),
                          6);
            y = paragrafo(det, y,
                          QStringLiteral("Caso algum dos produtos apresente-se temporariamente indisponível para "
                                         "fornecimento, face à proibição ou impossibilidade de abastecimento, poderá ser "
                                         "substituído por produto equivalente no mesmo peso ou quantidade indicada."));
        } else {
            y = paragrafo(det, y,
                          modelo == ModeloDiverso::ReciboValeTransporte
                              ? QStringLiteral("Recebí da empresa acima qualificada os vales transportes abaixo "
                                               "discriminados:")
                              : QStringLiteral("Recebí da empresa acima qualificada os vales refeição abaixo "
                                               "discriminados:"),
                          6);
            // The same table serves transport and meal vouchers, because the query has already put
            // the right figures in these columns. The quantity goes without a format, and the two
            // amounts in money have two decimals.
            const struct {
                const char16_t *rotulo, *campo;
                bool dinheiro;
            } valores[] = {{u"Quantidade:", u"quantidade", false},
                           {u"Valor Unitário:", u"unitario", true},
                           {u"Valor Total:", u"total", true}};
            for (const auto &v : valores) {
                det.addLabel(mmRect(0, y, 30, 5), QString::fromUtf16(v.rotulo));
                det.addField(mmRect(30, y, 30, 5), QString::fromUtf16(v.campo),
                             v.dinheiro ? QStringLiteral("0.00") : QString(), Align::Right);
                y += 5;
            }
        }
        // Position follows the y left by the body: 38 for the basket and 42 for the vouchers, so
        // the signature ends at 62 or 66 mm of the 90. The city is that of the employee's address,
        // while the transport voucher declaration uses the company's.
        det.addExpression(mmRect(0, y + 3, 190, 5), [&linhas]() -> QString {
            return QStringLiteral("Local e data: ") + linhas.value(QStringLiteral("cidade")).toString().trimmed()
                   + QStringLiteral(" _________________________, ____/____/_____.");
        });
        det.addLine(mmRect(100, y + 18, 90, 0));
        det.addExpression(mmRect(100, y + 19, 90, 5), [&linhas]() -> QString {
            return linhas.value(QStringLiteral("nome")).toString().trimmed() + QStringLiteral(" (")
                   + linhas.value(QStringLiteral("codigo")).toString() + QLatin1Char(')');
        }, Align::Center);
        break;
    }
    }
    rodapeLista(r);
    // The report is run before returning, while the source and the values captured by the
    // expressions still exist.
    return r.run();
}

} // namespace folha::relatorios
