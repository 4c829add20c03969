// Os conjuntos padrão de verbas e as listagens do cadastro de verbas.
#include "folha/verbas/padronizacao.h"

#include "common/tabelas/camposfolha.h"
#include "folha/dados/tdm2.h"
#include "folha/verbas/rotinascalculo.h"
#include "platform/db/field.h"
#include "platform/db/table.h"
#include "platform/db/tablefile.h"
#include "platform/errors/logfailure.h"
#include "platform/report/band.h"

#include <map>

namespace folha::verbas {

namespace campos = folha::campos;
using platform::Status;
using platform::db::Table;
using platform::report::MemoryDataSource;

namespace {

// Needs Verb already inserting or editing; both callers see to that. RotinaMensal is not among the
// fields copied: IncluirVerbaNoConjunto fills it in itself, while TrocarVerbaDoConjunto leaves the
// line with the one it had.
void copiarVerbaDoCadastro(dados::TDM2 &dm2)
{
    dm2.Verb.field(campos::Codigo_da_verba).setAsString(dm2.Verbas.field(campos::Codigo_SemAcento).asString());
    dm2.Verb.field(campos::Descricao_da_Verba).setAsString(dm2.Verbas.field(campos::Descricao).asString());
    dm2.Verb.field(campos::Provento_Desconto).setAsString(dm2.Verbas.field(campos::Provento_Desconto).asString());
}

// A refused row is cancelled so that it does not stay pending in the table. The caller receives
// the error of the post, which says why the row was refused; a failure of the cancel only goes to
// the log.
Status gravarOuDesfazer(Table &t)
{
    if (Status s = t.post(); !s) {
        platform::logFailure(t.cancel(), u"Padronização: linha recusada desfeita");
        return s;
    }
    return {};
}

/// Uma cópia do cursor, sobre o mesmo arquivo, para ler sem mexer na linha atual.
Status abrirCopia(Table &copia, const Table &original)
{
    copia.setDatabaseName(original.databaseName());
    copia.setTableName(original.tableName());
    return copia.open();
}

} // namespace

// Adds the current verba of Verbas to the current set of CodPVerb. The number of the set is not
// written here, so the new line depends on CodPVerb being on the intended set when this is called.
Status IncluirVerbaNoConjunto(dados::TDM2 &dm2)
{
    if (!dm2.Verbas.isActive() || dm2.Verbas.isEmpty())
        return platform::makeError(QStringLiteral("Nenhuma verba escolhida."));
    if (!dm2.CodPVerb.isActive() || dm2.CodPVerb.isEmpty())
        return platform::makeError(QStringLiteral("Nenhuma padronização escolhida."));
    // A line still being edited is posted before the new one is started. If it is refused, the
    // function stops there, with nothing appended and that line still open for correction.
    if (dm2.Verb.isEditing())
        if (Status s = dm2.Verb.post(); !s)
            return s;
    if (Status s = dm2.Verb.append(); !s)
        return s;
    copiarVerbaDoCadastro(dm2);
    dm2.Verb.field(campos::RotinaMensal).setAsString(dm2.Verbas.field(campos::Rotina_mensal).asString());
    return gravarOuDesfazer(dm2.Verb);
}

// Replaces the verba of the current line with the current one of Verbas. With gravar false the
// line is left in edition, to be posted or cancelled later by whoever called. With gravar true a
// refusal cancels the whole edition, including changes that were already pending in the line.
Status TrocarVerbaDoConjunto(dados::TDM2 &dm2, bool gravar)
{
    if (!dm2.Verbas.isActive() || dm2.Verbas.isEmpty())
        return platform::makeError(QStringLiteral("Nenhuma verba escolhida."));
    if (!dm2.Verb.isActive() || dm2.Verb.isEmpty())
        return platform::makeError(QStringLiteral("A padronização não tem verbas."));
    if (!dm2.Verb.isEditing())
        if (Status s = dm2.Verb.edit(); !s)
            return s;
    copiarVerbaDoCadastro(dm2);
    return gravar ? gravarOuDesfazer(dm2.Verb) : Status();
}

// A closed or empty table counts as nothing to do and returns success. With todas the cursor
// travels through the table and is not brought back to the row it started from; without it only
// the current row is touched.
Status ConverterCampo(Table &tabela, const QString &campo, comum::OpcaoConversao opcao, bool todas)
{
    if (!tabela.isActive() || tabela.isEmpty())
        return {};
    const auto converterAtual = [&]() -> Status {
        const QString antes = tabela.field(campo).asString();
        const QString depois = comum::ConverteTexto(antes, opcao);
        // A row whose text would not change is neither edited nor posted, so repeating a
        // conversion does not rewrite rows already converted.
        if (antes == depois)
            return {};
        if (!tabela.isEditing())
            if (Status s = tabela.edit(); !s)
                return s;
        // The post writes the whole row, so other changes pending in it are recorded together with
        // the converted text.
        tabela.field(campo).setAsString(depois);
        return tabela.post();
    };
    if (!todas)
        return converterAtual();
    for (Status s = tabela.first(); !tabela.eof() && !tabela.isEmpty(); s = tabela.next()) {
        if (!s)
            return s;
        if (Status c = converterAtual(); !c)
            return c;
    }
    return {};
}

// The text converted is Descricao_da_Verba, in the lines Verb shows while CodPVerb stands on each
// set; DescricaoPadronizacao is not changed. Tables found closed are opened, the sets before their
// lines, and stay open afterwards.
Status ConverterDescricoesDosConjuntos(dados::TDM2 &dm2, comum::OpcaoConversao opcao)
{
    for (Table *t : {&dm2.CodPVerb, &dm2.Verb})
        if (!t->isActive())
            if (Status s = t->open(); !s)
                return s;
    for (Status s = dm2.CodPVerb.first(); !dm2.CodPVerb.eof() && !dm2.CodPVerb.isEmpty(); s = dm2.CodPVerb.next()) {
        if (!s)
            return s;
        if (dm2.Verb.isEmpty())
            break;
        if (Status c = ConverterCampo(dm2.Verb, campos::Descricao_da_Verba, opcao, true); !c)
            return c;
    }
    return {};
}

// Spaces around the number are accepted: " 201 " gives 201. Empty text, letters or a value too
// large for an int give 0, so the caller cannot tell these from a typed 0. A negative number is
// returned as it is.
int NumeroConjuntoDigitado(const QString &texto)
{
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    return ok ? n : 0;
}

// Works in two passes over private cursors, so the rows current on the screen do not move. The
// first pass groups the lines by set number and the second sorts the sets; the two are then joined
// into one row per line. Since the join starts from the sets, a line whose number belongs to no
// set does not appear.
platform::Result<Listagem> RelatorioPadronizacao(const Table &conjuntos, const Table &verbasDosConjuntos,
                                                 const QDateTime &agora)
{
    Table cab(&conjuntos.session());
    if (Status s = abrirCopia(cab, conjuntos); !s)
        return s.error();
    Table itens(&verbasDosConjuntos.session());
    if (Status s = abrirCopia(itens, verbasDosConjuntos); !s)
        return s.error();
    // Os itens de cada conjunto, em ordem de código da verba.
    std::map<qint64, std::multimap<QString, std::vector<QVariant>>> porConjunto;
    for (Status s = itens.first(); !itens.eof() && !itens.isEmpty(); s = itens.next()) {
        if (!s)
            return s.error();
        // The inner key is the code as text, so the order is that of characters: "0011" comes
        // before "0012", but "10" would come before "9". A multimap keeps two lines with the same
        // code instead of dropping one.
        porConjunto[itens.field(campos::CodigoPadronizacaoVerba).asInteger()].emplace(
            itens.field(campos::Codigo_da_verba).asString(),
            std::vector<QVariant>{itens.field(campos::Codigo_da_verba).value(),
                                  itens.field(campos::Descricao_da_Verba).value(),
                                  itens.field(campos::Provento_Desconto).value(),
                                  itens.field(campos::Observacoes_SemAcento).value()});
    }
    // Here the key is a number, so the sets come out as 200, 201, 202 whatever order the file
    // gives them in.
    std::multimap<qint64, QString> ordem;
    for (Status s = cab.first(); !cab.eof() && !cab.isEmpty(); s = cab.next()) {
        if (!s)
            return s.error();
        ordem.emplace(cab.field(campos::CodigoPadronizacaoVerba).asInteger(),
                      cab.field(campos::DescricaoPadronizacao).asString());
    }
    auto dados = std::make_unique<MemoryDataSource>(
        QStringList{QStringLiteral("conjunto"), QStringLiteral("descricaoConjunto"), QStringLiteral("verba"),
                    QStringLiteral("descricaoVerba"), QStringLiteral("pd"), QStringLiteral("observacoes")});
    for (const auto &[numero, descricao] : ordem) {
        const auto it = porConjunto.find(numero);
        if (it == porConjunto.end() || it->second.empty()) {
            // A set with no lines still gets a row, with its number and description alone, so it
            // is not lost from the report.
            dados->append({numero, descricao});
            continue;
        }
        for (const auto &[codigo, valores] : it->second)
            dados->append({numero, descricao, valores[0], valores[1], valores[2], valores[3]});
    }
    // The widths add up to the upright print area: 14 + 58 + 12 + 46 + 8 + 48 = 186 mm. Widening
    // one column means narrowing another.
    return MontarListagem(QStringLiteral("PADRONIZAÇÃO GERAL DE VERBAS"), {},
                          {{QStringLiteral("Código"), QStringLiteral("conjunto"), 14, true},
                           {QStringLiteral("Descrição da Padronização"), QStringLiteral("descricaoConjunto"), 58},
                           {QStringLiteral("Verba"), QStringLiteral("verba"), 12},
                           {QStringLiteral("Descrição da Verba"), QStringLiteral("descricaoVerba"), 46},
                           {QStringLiteral("P/D"), QStringLiteral("pd"), 8},
                           {QStringLiteral("Observações"), QStringLiteral("observacoes"), 48}},
                          std::move(dados), agora);
}

// Looks for CONTADOR.DB in the same folder as the table received and takes its first row. A
// missing file or an empty table is not an error: the result is a success with both texts empty,
// and the listing can still be produced. A file that exists but does not open does return an
// error.
platform::Result<EscritorioListagem> EscritorioDaPasta(const Table &vizinha)
{
    const QString arquivo = QStringLiteral("CONTADOR.DB");
    if (!platform::db::TableFile(vizinha.databaseName(), arquivo).exists())
        return EscritorioListagem{};
    Table contador(&vizinha.session());
    contador.setDatabaseName(vizinha.databaseName());
    contador.setTableName(arquivo);
    if (Status s = contador.open(); !s)
        return s.error();
    if (contador.isEmpty())
        return EscritorioListagem{};
    if (Status s = contador.first(); !s)
        return s.error();
    return EscritorioListagem{contador.field(campos::Razao_Social).asString().trimmed(),
                              contador.field(campos::CGC_CEI).asString().trimmed()};
}

// Works on a listing already assembled, since it searches the header for the date element. Only
// the kind of system value changes; the "Data: " prefix, the position and the alignment stay as
// MontarListagem set them.
void DataEHoraNoCabecalho(Listagem &listagem)
{
    for (const auto &e : listagem.relatorio->pageHeader().elements())
        if (e->kind == platform::report::ElementKind::System && e->system == platform::report::SystemField::Date)
            e->system = platform::report::SystemField::DateTime;
}

namespace {

// A área de impressão das listagens (margens de 12 mm) na A4 em pé e deitada.
constexpr double kLarguraEmPeMm = 186;
// On A4, 210 - 2 × 12 = 186 and 297 - 2 × 12 = 273. MontarListagem sets the 12 mm margins and
// draws its header up to 186, so a change there has to be repeated in both constants.
constexpr double kLarguraDeitadaMm = 273;

/// A listagem na A4 deitada: o que o cabeçalho estende até a margem direita da folha
/// em pé (título, data, página, o traço dos títulos) vai até a da folha deitada.
void deitarListagem(Listagem &l)
{
    platform::report::Report &r = *l.relatorio;
    r.page.paper = platform::report::Paper::A4;
    r.page.orientation = platform::report::Orientation::Landscape;
    const double direitaEmPe = platform::report::mm(kLarguraEmPeMm);
    const double acrescimo = platform::report::mm(kLarguraDeitadaMm - kLarguraEmPeMm);
    // Elements are recognised by where they end, within a small tolerance for rounding. Each one
    // found grows by 273 - 186 = 87 mm to the right: the date, aligned right, goes from 126–186 to
    // 126–273 and follows the margin, and the centred title is centred again. Column titles keep
    // their width, as long as none of them ends exactly at 186 mm.
    for (const auto &e : r.pageHeader().elements())
        if (qAbs(e->rect.right() - direitaEmPe) < 0.5)
            e->rect.setWidth(e->rect.width() + acrescimo);
}

} // namespace

platform::Result<Listagem> RelacaoVerbas(const Table &verbas, const QDateTime &agora)
{
    auto escritorio = EscritorioDaPasta(verbas);
    if (!escritorio)
        return escritorio.error();
    // As colunas da relação: título, campo do cadastro, largura e se é uma marca (S/N).
    struct Coluna {
        const char16_t *titulo;
        QString campo;
        double larguraMm;
        bool marca;
    };
    // This array sets the order of everything below: the values of each row, the names in the data
    // source and the titles. A column is added or moved here alone. The widths add up to 263 mm,
    // more than the upright page holds and within the 273 of the landscape one.
    const Coluna colunas[] = {{u"Cód.", campos::Codigo_SemAcento, 12, false},
                              {u"Descrição da verba", campos::Descricao, 54, false},
                              {u"PD", campos::Verba_padrao, 7, true},
                              {u"CF", campos::Provento_Desconto, 7, false},
                              {u"RM", campos::Rotina_mensal, 8, false},
                              {u"Perc.", campos::Percentual_Informacoes, 20, false},
                              {u"TB", campos::Codigo_da_Tabela, 9, false},
                              {u"DSR", campos::Calcula_DSR, 9, true},
                              {u"RAIS", campos::Base_para_RAIS, 11, true},
                              {u"INSS", campos::Base_para_INSS, 11, true},
                              {u"IRRF", campos::Base_para_IRRF, 11, true},
                              {u"FGTS", campos::Base_para_FGTS, 11, true},
                              {u"SF", campos::Base_para_Salario_Familia, 7, true},
                              {u"13º", campos::Base_para_13o_Salario, 8, true},
                              {u"CR", campos::Incidir_s_reservatorio, 8, false},
                              {u"01", campos::Reservatorio_01, 7, true},
                              {u"02", campos::Reservatorio_02, 7, true},
                              {u"03", campos::Reservatorio_03, 7, true},
                              {u"04", campos::Reservatorio_04, 7, true},
                              {u"05", campos::Reservatorio_05, 7, true},
                              {u"06", campos::Reservatorio_06, 7, true},
                              {u"07", campos::Reservatorio_07, 7, true},
                              {u"08", campos::Reservatorio_08, 7, true},
                              {u"09", campos::Reservatorio_09, 7, true},
                              {u"10", campos::Reservatorio_10, 7, true}};
    Table copia(&verbas.session());
    if (Status s = abrirCopia(copia, verbas); !s)
        return s.error();
    std::multimap<QString, std::vector<QVariant>> ordem;
    for (Status s = copia.first(); !copia.eof() && !copia.isEmpty(); s = copia.next()) {
        if (!s)
            return s.error();
        std::vector<QVariant> linha;
        for (const Coluna &c : colunas) {
            const QString texto = copia.field(c.campo).asString();
            // For a mark only the exact text "True" prints S; any other content, an empty field
            // included, prints N. Other columns print their text without the spaces at the ends.
            linha.emplace_back(c.marca ? QString(texto == QStringLiteral("True") ? u'S' : u'N') : texto.trimmed());
        }
        // Rows are sorted by code as text, and two with the same code are both kept.
        ordem.emplace(copia.field(campos::Codigo_SemAcento).asString(), std::move(linha));
    }
    QStringList nomes;
    std::vector<ColunaListagem> titulos;
    for (const Coluna &c : colunas) {
        nomes << c.campo;
        // The field name serves as the name of the column in the data source as well, and that is
        // how the detail band finds each value.
        titulos.push_back({QString::fromUtf16(c.titulo), c.campo, c.larguraMm});
    }
    auto dados = std::make_unique<MemoryDataSource>(nomes);
    for (const auto &[codigo, valores] : ordem)
        dados->append(valores);
    Listagem l = MontarListagem(QStringLiteral("RELAÇÃO DE VERBAS"),
                                QStringLiteral("Cliente: ") + escritorio->razaoSocial + QStringLiteral("      Doc.: ")
                                    + escritorio->cgcCei,
                                std::move(titulos), std::move(dados), agora);
    // This changes the title of the report itself. The heading printed on the page was already
    // placed as a label by MontarListagem and remains "RELAÇÃO DE VERBAS".
    l.relatorio->title = QStringLiteral("Cadastro de Verbas");
    DataEHoraNoCabecalho(l);
    deitarListagem(l);
    return l;
}

// Each routine becomes a single line of text, so there is one data column taking the whole 186 mm
// of the upright page.
Listagem ListaRotinasCalculo(const QDateTime &agora)
{
    auto dados = std::make_unique<MemoryDataSource>(QStringList{QStringLiteral("linha")});
    for (const RotinaCalculo &r : RotinasCalculoImpressas())
        dados->append({LinhaRotina(r)});
    Listagem l = MontarListagem(QStringLiteral("Rotinas de Cálculo Mensal"), {},
                                {{QStringLiteral("Rotina"), QStringLiteral("linha"), 186}}, std::move(dados), agora);
    // A lista cabe sempre numa página, e o cabeçalho diz "Página: 01/01".
    for (const auto &e : l.relatorio->pageHeader().elements()) {
        if (e->kind == platform::report::ElementKind::System && e->system == platform::report::SystemField::PageNumber) {
            // The element is changed in place, keeping its position and right alignment; as a
            // label it prints the fixed text instead of asking for the page number.
            e->kind = platform::report::ElementKind::Label;
            e->text = QStringLiteral("Página: 01/01");
        }
    }
    return l;
}

} // namespace folha::verbas
