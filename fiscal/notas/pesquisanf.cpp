// A pesquisa avançada de nota: consultas, conferências e troca de datas.
#include "fiscal/notas/pesquisanf.h"

#include "fiscal/tabelas/campos.h"
#include "fiscal/tabelas/nomearquivo.h"
#include "platform/db/query.h"
#include "platform/db/table.h"
#include "platform/text/brformat.h"

#include <QFile>
#include <QSaveFile>

namespace fiscal::notas {

namespace c = fiscal::campos;

namespace {

// The order in which the books are queried, read and changed. Each value also serves as an index
// into the arrays kept per book.
constexpr LivroNF kTodosLivros[] = {LivroNF::Entradas, LivroNF::Saidas, LivroNF::Servicos, LivroNF::RCPE};

// A missing column gives an empty text and not an error, so `linhas` can read the four books with
// the same code although their columns differ.
QString textoNF(platform::db::Dataset &d, const QString &campo)
{
    const platform::db::Field *f = d.findField(campo);
    return f ? f->asString().trimmed() : QString();
}

// A missing column counts as zero. Rounding each value to cents before it is summed, 10.005 to
// 10.01 for instance, lets `ConferirNF` compare totals with a plain inequality.
Currency valorNF(platform::db::Dataset &d, const QString &campo)
{
    const platform::db::Field *f = d.findField(campo);
    return f ? f->asCurrency().roundedHalfUp(2) : Currency();
}

QString momentoNF(const QDateTime &agora) { return agora.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")); }

// A row that covers a range shows both ends, as in "000010 a 000012".
QString notaDaLinha(const LinhaNF &l) { return l.notaA.isEmpty() ? l.nota : l.nota + QStringLiteral(" a ") + l.notaA; }

QString valorSimples(Currency v) { return platform::text::BrFormat::shortest(v); }

} // namespace

// Numbers are compared as text, so the typed one must have the stored width: "45" becomes
// "000045". Six characters or more stay as they are, and an empty text becomes "000000".
QString NumeroNFPesquisado(const QString &numero)
{
    const QString n = numero.trimmed();
    return n.size() < 6 ? n.rightJustified(6, u'0') : n;
}

// Gives nothing for an empty or non-numeric text, or when the step would go below zero, as with
// "000000" and -1. Otherwise "000045" and +1 give "000046"; past 999999 the number simply grows to
// seven digits.
std::optional<QString> NumeroNFVizinho(const QString &numero, int passo)
{
    bool ok = false;
    const qlonglong n = numero.trimmed().toLongLong(&ok);
    if (numero.trimmed().isEmpty() || !ok || n + passo < 0)
        return std::nullopt;
    return QString::number(n + passo).rightJustified(6, u'0');
}

QString PrefixoLivroNF(LivroNF livro)
{
    switch (livro) {
    case LivroNF::Entradas: return QStringLiteral("Entr");
    case LivroNF::Saidas: return QStringLiteral("Said");
    case LivroNF::Servicos: return QStringLiteral("Serv");
    case LivroNF::RCPE: break;
    }
    return QStringLiteral("RCPE");
}

ConsultasNF::ConsultasNF(platform::db::Session *sessao)
{
    for (auto &q : m_consultas)
        q = std::make_unique<platform::db::Query>(sessao);
}

// Defined here, where `Query` is a complete type, as the owning pointers need in order to delete
// it.
ConsultasNF::~ConsultasNF() = default;

// Opens one query per book for the same number, which must already have gone through
// `NumeroNFPesquisado`. The first failure ends the search, and the books after it are not queried.
Status ConsultasNF::pesquisar(const QString &pastaExercicio, const QString &codigo, const QString &numero)
{
    for (LivroNF livro : kTodosLivros) {
        auto arquivo = tabelas::NomeArquivoEmpresa(PrefixoLivroNF(livro), codigo);
        if (!arquivo)
            return arquivo.error();
        // The previous result is closed before the folder, the parameters and the SQL are
        // replaced.
        platform::db::Query &q = consulta(livro);
        q.close();
        q.setDatabaseName(pastaExercicio);
        q.clearParams();
        // O número vai como parâmetro; o nome do arquivo vem do código conferido.
        QString ordem = QString(c::Nota) + QStringLiteral(", ") + c::Data;
        // The services book is not sorted by CFOP. In the others the sort also decides which row
        // comes last, and `ConferirNF` takes that last row as the document to compare.
        if (livro != LivroNF::Servicos)
            ordem += QStringLiteral(", ") + c::CFOP;
        // A row matches by either end of its range, and the single parameter fills both places in
        // the condition.
        q.setSql(QStringLiteral("SELECT * FROM \"") + *arquivo + QStringLiteral("\" WHERE (") + c::Nota
                 + QStringLiteral(" = :NumeroNF) OR (") + c::NotaA + QStringLiteral(" = :NumeroNF) ORDER BY ") + ordem);
        q.setParam(QStringLiteral("NumeroNF"), numero);
        if (Status s = q.open(); !s)
            return s;
    }
    return {};
}

// Copies the open results into plain rows, so that the checks need no database. A book that is not
// open or has no rows keeps an empty list. The queries themselves are walked, so their cursors end
// up past the last row.
Result<LinhasNF> ConsultasNF::linhas()
{
    LinhasNF r;
    for (LivroNF livro : kTodosLivros) {
        platform::db::Query &q = consulta(livro);
        if (!q.isActive() || q.isEmpty())
            continue;
        if (Status s = q.first(); !s)
            return s.error();
        // The production and stock table names the three value columns differently from the books.
        const bool estoque = livro == LivroNF::RCPE;
        while (!q.eof()) {
            LinhaNF l;
            l.nota = textoNF(q, c::Nota);
            l.notaA = textoNF(q, c::NotaA);
            l.cfop = textoNF(q, c::CFOP);
            l.uf = textoNF(q, c::UF);
            l.tipoNF = textoNF(q, c::TipoNF);
            if (const platform::db::Field *f = q.findField(c::Data))
                l.data = f->asDate();
            l.contabil = valorNF(q, estoque ? QString(c::VlrContabil) : QString(c::Valor_Contabil));
            l.icms = valorNF(q, estoque ? QString(c::VlrIcms) : QString(c::ICMS));
            l.ipi = valorNF(q, estoque ? QString(c::VlrIpi) : QString(c::IPI));
            r[size_t(livro)].push_back(std::move(l));
            if (Status s = q.next(); !s)
                return s.error();
        }
    }
    return r;
}

// Works only on the copied rows and the moment it receives, and returns the lights with the
// history lines in the order the checks run. One document may collect several failures, each with
// its own line.
ConferenciaNF ConferirNF(const QString &numero, const LinhasNF &linhas, const QString &ufEmpresa,
                         const QDateTime &agora)
{
    ConferenciaNF r;
    const auto &entradas = linhas[size_t(LivroNF::Entradas)];
    const auto &saidas = linhas[size_t(LivroNF::Saidas)];
    const auto &servicos = linhas[size_t(LivroNF::Servicos)];
    const auto &estoque = linhas[size_t(LivroNF::RCPE)];
    // Starting colours: black without rows, green with them. Later steps only turn lights red, and
    // that can happen to a black one too: a book value with no stock rows reddens RCPE.
    for (LivroNF livro : kTodosLivros)
        r.luzes[size_t(livro)] = linhas[size_t(livro)].empty() ? LuzLivro::Preta : LuzLivro::Verde;
    // Each failure goes through here, so a history line and its red lights always come together.
    // The messages bring their own leading space.
    const auto falha = [&](const LinhaNF &l, const QString &mensagem, std::initializer_list<LivroNF> vermelhos) {
        r.historico << QStringLiteral("Data/Hora pesquisa: ") + momentoNF(agora) + QStringLiteral(" *** NF: ")
                + notaDaLinha(l) + QStringLiteral(" *** ") + mensagem;
        for (LivroNF v : vermelhos)
            r.luzes[size_t(v)] = LuzLivro::Vermelha;
    };

    // 1. Cada linha achada nos livros.
    for (const auto *livro : {&entradas, &saidas, &servicos})
        for (const LinhaNF &l : *livro)
            r.historico << QStringLiteral("Data/Hora conferência: ") + momentoNF(agora) + QStringLiteral(" *** NF: ")
                    + notaDaLinha(l) + QStringLiteral(" *** ok");
    // 2. Em nenhum livro.
    if (entradas.empty() && saidas.empty() && servicos.empty() && estoque.empty()) {
        // There is no row to take the number from, so the searched one is shown. The lights all
        // stay black.
        r.historico << QStringLiteral("Data/Hora pesquisa: ") + momentoNF(agora) + QStringLiteral(" *** NF: ") + numero
                + QStringLiteral(" *** ") + QStringLiteral(" NF não encontrada ou foi lançada incorretamente");
        return r;
    }
    // 3. O tipo de nota do estoque conforme o livro.
    if (!saidas.empty() && entradas.empty()) {
        // With the number only in the outgoing book, each stock row must have type 2 or 3; only in
        // the incoming book, type 1. When both books or neither have it, the type is not checked.
        for (const LinhaNF &l : estoque)
            if (l.tipoNF != u"2" && l.tipoNF != u"3")
                falha(l, QStringLiteral(" Tipo de NF lançado incorretamente no RCPE"), {LivroNF::RCPE});
    } else if (!entradas.empty() && saidas.empty()) {
        for (const LinhaNF &l : estoque)
            if (l.tipoNF != u"1")
                falha(l, QStringLiteral(" Tipo de NF lançado incorretamente no RCPE"), {LivroNF::RCPE});
    }
    // 4. Os valores do documento contra as somas do estoque, quantas linhas ele
    // tenha: sem nenhuma, as somas são zero e cada valor do livro que não é zero é uma
    // diferença. Com o número nos dois livros não há um documento só para comparar, e
    // a conferência não é feita.
    if (entradas.empty() != saidas.empty()) {
        // Exactly one of the two lists has rows here, so `back` is valid. With several rows, the
        // last in the order of the query, by number, date and CFOP, is the one compared.
        const LinhaNF &doc = entradas.empty() ? saidas.back() : entradas.back();
        Currency contabil, icms, ipi;
        // A document may be spread over several stock rows. A book value of 100.00 against rows of
        // 60.00 and 30.00 is compared with 90.00 and fails.
        for (const LinhaNF &l : estoque) {
            contabil += l.contabil;
            icms += l.icms;
            ipi += l.ipi;
        }
        const std::tuple<Currency, Currency, const char16_t *> valores[] = {
            {doc.contabil, contabil, u" Valor Contábil lançado incorretamente no RCPE - Livro Reg. NF = "},
            {doc.icms, icms, u" Valor do Icms lançado incorretamente no RCPE - Livro Reg. NF = "},
            {doc.ipi, ipi, u" Valor do Ipi lançado incorretamente no RCPE - Livro Reg. NF = "}};
        for (const auto &[livro, soma, texto] : valores)
            if (livro != soma)
                falha(doc, QString::fromUtf16(texto) + valorSimples(livro) + QStringLiteral(" - RCPE = ") + valorSimples(soma),
                      {LivroNF::RCPE});
    }
    // 5 e 6. O CFOP conforme o livro e a UF.
    const auto conferirCfop = [&](const std::vector<LinhaNF> &livro, LivroNF qual, QChar interno, const QString &inicios,
                                  const QString &nomeLivro) {
        for (const LinhaNF &l : livro) {
            // An empty CFOP becomes a null character, which fails the check of the first digit and
            // also counts as not internal in the check of the UF.
            const QChar primeiro = l.cfop.isEmpty() ? QChar() : l.cfop.at(0);
            // The message takes its three digits from `inicios`, so that text must hold at least
            // three characters: "567" gives "5, 6 ou 7".
            if (primeiro.isNull() || !inicios.contains(primeiro))
                falha(l, QStringLiteral(" CFOP lançado incorretamente no Livro Reg. ") + nomeLivro
                             + QStringLiteral(" - Início dif. de ") + inicios.at(0) + QStringLiteral(", ")
                             + inicios.at(1) + QStringLiteral(" ou ") + inicios.at(2),
                      {qual});
            // Both sides must agree: the internal digit goes with the company's UF, and other
            // digits with another UF. For a company in PB, 5102 with PB and 6102 with PE pass,
            // while 6102 with PB and 5102 with PE fail.
            if ((primeiro == interno) != (l.uf == ufEmpresa))
                falha(l, QStringLiteral(" CFOP lançado incorretamente no Livro Reg. ") + nomeLivro
                             + QStringLiteral(" - Outra UF"),
                      {qual});
        }
    };
    // Only these two books have their CFOP checked this way; the services rows are left out.
    conferirCfop(entradas, LivroNF::Entradas, u'1', QStringLiteral("123"), QStringLiteral("Entradas"));
    conferirCfop(saidas, LivroNF::Saidas, u'5', QStringLiteral("567"), QStringLiteral("Saídas"));
    // 7 e 8. CFOP e data iguais no livro e no estoque.
    const std::pair<const std::vector<LinhaNF> *, std::pair<LivroNF, const char16_t *>> pares[] = {
        {&saidas, {LivroNF::Saidas, u"Saídas"}}, {&entradas, {LivroNF::Entradas, u"Entradas"}}};
    // Each book row is compared with each stock row, so two and three rows make six comparisons,
    // and each difference adds a line and reddens both lights. Without stock rows nothing is
    // compared.
    for (const auto &[livro, qual] : pares)
        for (const LinhaNF &l : *livro)
            for (const LinhaNF &e : estoque)
                if (l.cfop != e.cfop)
                    falha(l, QStringLiteral(" CFOP lançado incorretamente, diferentes no Livro Reg. ")
                                 + QString::fromUtf16(qual.second) + QStringLiteral(" e RCPE"),
                          {qual.first, LivroNF::RCPE});
    // A second pass, so that the lines about dates come after those about CFOP.
    for (const auto &[livro, qual] : pares)
        for (const LinhaNF &l : *livro)
            for (const LinhaNF &e : estoque)
                if (l.data != e.data)
                    falha(l, QStringLiteral(" Data lançada incorretamente, diferentes no Livro Reg. ")
                                 + QString::fromUtf16(qual.second) + QStringLiteral(" e RCPE"),
                          {qual.first, LivroNF::RCPE});
    return r;
}

// Returns the message to show, or nothing when the date is accepted. 31/02/2010 is refused as
// invalid, and 15/03/2009 is refused when the year in use is 2010.
std::optional<QString> RecusaNovaDataNF(const QString &texto, int exercicio)
{
    const QDate d = QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid())
        return QStringLiteral("'") + texto + QStringLiteral("' não é uma data válida.");
    if (d.year() != exercicio)
        return QStringLiteral("A data informada é de um exercício diferente do atual.");
    return std::nullopt;
}

// Changes the date in the books marked in `livros` and returns how many rows were written. The
// year is not checked here, so the date should have passed `RecusaNovaDataNF` first. Rows are
// posted one by one, so an error can come back after earlier rows were already changed.
Result<int> AlterarDatasNF(platform::db::Session *sessao, const QString &pastaExercicio, const QString &codigo,
                           const QString &numero, const QDate &data, MudancaData mudanca,
                           const std::array<bool, kLivrosNF> &livros)
{
    int alteradas = 0;
    const QString diaMes = data.toString(QStringLiteral("dd/MM"));
    for (LivroNF livro : kTodosLivros) {
        if (!livros[size_t(livro)])
            continue;
        // In RCPE this function writes only the date, so a change of emission has nothing to do
        // there.
        if (livro == LivroNF::RCPE && mudanca == MudancaData::Emissao)
            continue;
        auto arquivo = tabelas::NomeArquivoEmpresa(PrefixoLivroNF(livro), codigo);
        if (!arquivo)
            return arquivo.error();
        platform::db::Table t(sessao);
        t.setDatabaseName(pastaExercicio);
        t.setTableName(*arquivo);
        if (Status s = t.open(); !s)
            return s.error();
        const QString nota(c::Nota), notaA(c::NotaA);
        // The same condition as in the search, on either end of the range, so that the rows
        // changed are the ones that were found. The number must come already completed to six
        // digits.
        if (Status s = t.setFilterCallback([&](platform::db::Dataset &d) {
                return d.field(nota).asString().trimmed() == numero || d.field(notaA).asString().trimmed() == numero;
            });
            !s)
            return s.error();
        if (Status s = t.setFiltered(true); !s)
            return s.error();
        // The filter is active by now, so this lands on the first matching row and the loop sees
        // only matching ones.
        if (Status s = t.first(); !s)
            return s.error();
        while (!t.isEmpty() && !t.eof()) {
            if (Status s = t.edit(); !s)
                return s.error();
            if (livro == LivroNF::RCPE) {
                t.field(c::Data).setAsDate(data);
            } else {
                // A change of date writes three columns: for 15/03/2010, the full date and then
                // "15/03" in both `Dia_Mes` and `Emissao`. A change of emission writes only the
                // last one.
                if (mudanca == MudancaData::Data) {
                    t.field(c::Data).setAsDate(data);
                    t.field(c::Dia_Mes).setAsString(diaMes);
                }
                t.field(c::Emissao).setAsString(diaMes);
            }
            if (Status s = t.post(); !s)
                return s.error();
            ++alteradas;
            if (Status s = t.next(); !s)
                return s.error();
        }
    }
    return alteradas;
}

// An empty file gives an empty text; only a failure to open is an error. Without text mode the
// line breaks arrive as they are stored.
Result<QString> LerHistoricoNF(const QString &caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return platform::makeError(QStringLiteral("Não foi possível abrir o arquivo ") + caminho + QStringLiteral("."),
                                   f.errorString());
    return QString::fromUtf8(f.readAll());
}

// Replaces the whole file, so the caller passes the complete history and not just the new lines.
Status GravarHistoricoNF(const QString &caminho, const QString &texto)
{
    QSaveFile f(caminho);
    // `QSaveFile` writes to a temporary file, and `commit` puts it in place of the old one. It is
    // reached only when opening and writing succeeded, so a failure leaves the earlier history
    // untouched.
    if (!f.open(QIODevice::WriteOnly) || f.write(texto.toUtf8()) < 0 || !f.commit())
        return platform::makeError(QStringLiteral("Não foi possível gravar o arquivo ") + caminho + QStringLiteral("."),
                                   f.errorString());
    return {};
}

} // namespace fiscal::notas
