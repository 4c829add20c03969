// Translator of the engine's local SQL into SQLite SQL, and the SQL functions
// the translated text relies on.
//
// The text is tokenized, parsed into a small syntax tree and written back in
// SQLite's dialect. Rules of the old dialect that the programs rely on:
// - a table is a file: quoted or not, with or without ".DB", possibly behind a
//   folder path or a ":Alias:" prefix; each becomes <schema>.data;
// - a double-quoted token is a name after FROM/JOIN/UPDATE/INTO, after "alias."
//   and as a column alias; standing alone inside an expression it is a text
//   constant ("0", "899.999-9", "01/" || Competencia); in ORDER BY and GROUP BY
//   it names a column;
// - CAST('mm/dd/yyyy' AS DATE) is a date written month first; a date built at
//   run time from text (CAST("01/" || Competencia AS DATE)) is read day first,
//   as the engine's date settings of the programs say (dd/mm/yy, 20yy);
// - a text 'mm/dd/yyyy' compared with a field is a date (the engine converted
//   it for a date field) and becomes the ISO text the field stores;
// - LIKE is case-sensitive; UPPER and LOWER know accented letters;
// - a blank field is NULL in this storage, while the engine compared blanks
//   equal to '': x = '' and x <> '' compare coalesce(x, ''), and a field set
//   to '' is set to NULL;
// - names match without regard to case; a name repeated in the result comes
//   out as name_1, name_2...
#include "platform/db/localsql.h"

#include "platform/db/collation.h"

#include <QDate>
#include <QHash>
#include <QRegularExpression>

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace platform::db {
namespace {

// ---------------------------------------------------------------- tokens

enum class Tok { End, Word, Quoted, String, Number, Param, Symbol };

// Word and Quoted are kept apart because the place in the statement decides whether a
// double-quoted token is a name or a text. The tokenizer cannot know that, so the choice is left
// to Parser.
struct Token {
    Tok kind = Tok::End;
    QString text;  // Word: as written; Quoted/String: content; Param: name; Symbol: the symbol
    int pos = 0;   // 0-based offset into the source
};

// Offsets are 0-based in tokens and tree nodes; they become 1-based here, for the message and for
// the position stored in the error.
Error syntaxError(const QString &what, int pos)
{
    return makeError(QStringLiteral("SQL inválida na posição %1: %2").arg(pos + 1).arg(what),
                     QStringLiteral("SQL local"), pos + 1);
}

bool isWordStart(QChar c) { return c.isLetter() || c == u'_'; }
bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

// Cuts the text into tokens, with the quotes taken off and doubled quotes undone, and drops spaces
// and comments. The closing End token sits at the text's length; it gives Parser a position to
// report when the text stops too early and a place to stay once the rest is read.
Result<std::vector<Token>> tokenize(const QString &s)
{
    std::vector<Token> out;
    const int n = int(s.size());
    int i = 0;
    while (i < n) {
        const QChar c = s[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        // This test must come before the symbol branch, or -- would be read as two minus signs.
        // The comment runs to the line break or to the end of the text, so it needs no closing
        // mark, unlike the form below.
        if (c == u'-' && i + 1 < n && s[i + 1] == u'-') {
            while (i < n && s[i] != u'\n')
                ++i;
            continue;
        }
        if (c == u'/' && i + 1 < n && s[i + 1] == u'*') {
            const int end = int(s.indexOf(QStringLiteral("*/"), i + 2));
            if (end < 0)
                return syntaxError(QStringLiteral("comentário sem fim"), i);
            i = end + 2;
            continue;
        }
        Token t;
        t.pos = i;
        if (c == u'"' || c == u'\'') {
            t.kind = c == u'"' ? Tok::Quoted : Tok::String;
            int j = i + 1;
            bool closed = false;
            while (j < n) {
                if (s[j] == c) {
                    if (j + 1 < n && s[j + 1] == c) {  // doubled quote stands for itself
                        t.text += c;
                        j += 2;
                        continue;
                    }
                    closed = true;
                    break;
                }
                t.text += s[j++];
            }
            if (!closed)
                return syntaxError(c == u'"' ? QStringLiteral("aspas duplas sem fechamento")
                                             : QStringLiteral("texto sem apóstrofo de fechamento"),
                                   i);
            i = j + 1;
        } else if (c.isDigit() || (c == u'.' && i + 1 < n && s[i + 1].isDigit())) {
            t.kind = Tok::Number;
            int j = i;
            while (j < n && s[j].isDigit())
                ++j;
            // The point joins the number unless a name follows it: 1.5 is one token, while in
            // 1.ABC the number ends at 1 and the point becomes a symbol. There is no exponent
            // form: 1e5 stops at the e and is refused.
            if (j < n && s[j] == u'.' && !(j + 1 < n && isWordStart(s[j + 1]))) {
                ++j;
                while (j < n && s[j].isDigit())
                    ++j;
            }
            if (j < n && isWordStart(s[j]))
                return syntaxError(QStringLiteral("número mal formado"), i);
            t.text = s.mid(i, j - i);
            i = j;
        } else if (isWordStart(c)) {
            t.kind = Tok::Word;
            int j = i;
            while (j < n && isWordChar(s[j]))
                ++j;
            t.text = s.mid(i, j - i);
            i = j;
        } else if (c == u':') {
            int j = i + 1;
            // The name must follow the colon at once. A table name such as ":Dados:FUNC.DB" does
            // not come this way, because it has to be written in quotes.
            if (j >= n || !isWordStart(s[j]))
                return syntaxError(QStringLiteral("parâmetro sem nome depois de ':'"), i);
            while (j < n && isWordChar(s[j]))
                ++j;
            t.kind = Tok::Param;
            t.text = s.mid(i + 1, j - i - 1);
            i = j;
        } else {
            // The pairs are tried before single characters; otherwise <= would come out as < and
            // =, and the parser would not see one operator.
            static const QString twoChar[] = {QStringLiteral("<>"), QStringLiteral("<="), QStringLiteral(">="),
                                              QStringLiteral("!="), QStringLiteral("||")};
            t.kind = Tok::Symbol;
            for (const QString &sym : twoChar) {
                if (QStringView(s).mid(i, 2) == sym) {
                    t.text = sym;
                    break;
                }
            }
            if (t.text.isEmpty()) {
                if (!QStringLiteral("(),.*+-/=<>;").contains(c))
                    return syntaxError(QStringLiteral("caractere inesperado '%1'").arg(c), i);
                t.text = QString(c);
            }
            i += int(t.text.size());
        }
        out.push_back(std::move(t));
    }
    Token end;
    end.pos = n;
    out.push_back(end);
    return out;
}

// ---------------------------------------------------------------- syntax tree

struct Select;

// One node type serves all expressions, and kind tells which members are in use. The order of kids
// is a contract between Parser and Writer: Between holds value, low and high; Like holds text,
// pattern and the optional escape; Trim holds the value and then the characters to cut; In holds
// the tested value and then the list, or has sub in place of the list.
struct Expr {
    enum Kind {
        Column, Star, String, Number, Null, Param, Unary, Binary, Func, Cast, Substring,
        Extract, Trim, Between, In, Like, IsNull, Paren, Subquery, Exists
    };
    Kind kind;
    int pos = 0;
    QString a;  // Column: qualifier; Func: name; Cast: type; Unary/Binary: operator; Extract: field; Trim: mode; literals: text
    QString b;  // Column: name; Cast: size arguments
    // Set for NOT BETWEEN, NOT IN, NOT LIKE and IS NOT NULL. A NOT in front of a whole condition
    // is a Unary node instead.
    bool negated = false;
    bool distinct = false;
    std::vector<std::unique_ptr<Expr>> kids;
    std::unique_ptr<Select> sub;
    Expr(Kind k, int p) : kind(k), pos(p) {}
};
using ExprPtr = std::unique_ptr<Expr>;

struct Source {
    // Stays -1 when the table name could not be read. The parser has recorded an error by then, so
    // such a tree does not reach Writer, which uses this value as an index.
    int table = -1;  // index into the statement's table list
    // When the statement gives no alias, parseSource() fills in the file name without extension,
    // so Writer has a name for each source it meets.
    QString alias;
    int pos = 0;
    QString join;  // empty for the first source, otherwise the join keyword(s) or ","
    ExprPtr on;
};

struct SelectItem {
    ExprPtr expr;
    QString alias;
};

struct OrderItem {
    ExprPtr expr;
    bool desc = false;
};

struct SelectCore {
    bool distinct = false;
    std::vector<SelectItem> items;
    std::vector<Source> from;
    ExprPtr where;
    std::vector<ExprPtr> groupBy;
    ExprPtr having;
};

struct Select {
    std::vector<SelectCore> cores;
    // Holds one entry fewer than cores: ops[i - 1] stands between cores[i - 1] and cores[i].
    QStringList ops;  // "UNION" or "UNION ALL" between cores
    std::vector<OrderItem> orderBy;
};

struct Assignment {
    QString column;
    int pos = 0;
    ExprPtr value;
};

struct ParsedStatement {
    enum Kind { SelectStmt, InsertStmt, UpdateStmt, DeleteStmt } kind = SelectStmt;
    std::unique_ptr<Select> select;      // SELECT, or INSERT ... SELECT
    Source target;                       // INSERT/UPDATE/DELETE
    QStringList insertColumns;
    std::vector<std::vector<ExprPtr>> insertRows;
    std::vector<Assignment> assignments;
    ExprPtr where;
};

// ---------------------------------------------------------------- parser

const QStringList &reservedWords()
{
    // Words that cannot be a bare table name or an alias. Without the list, WHERE in FROM FUNC
    // WHERE would be taken for the alias of FUNC. Quoted tokens are not checked against it, so a
    // table called "ORDER" can still be named in quotes.
    static const QStringList words = {
        QStringLiteral("SELECT"), QStringLiteral("FROM"), QStringLiteral("WHERE"), QStringLiteral("GROUP"),
        QStringLiteral("ORDER"), QStringLiteral("BY"), QStringLiteral("HAVING"), QStringLiteral("UNION"),
        QStringLiteral("INNER"), QStringLiteral("LEFT"), QStringLiteral("RIGHT"), QStringLiteral("FULL"),
        QStringLiteral("OUTER"), QStringLiteral("CROSS"), QStringLiteral("JOIN"), QStringLiteral("ON"),
        QStringLiteral("AS"), QStringLiteral("AND"), QStringLiteral("OR"), QStringLiteral("NOT"),
        QStringLiteral("SET"), QStringLiteral("VALUES"), QStringLiteral("INTO"), QStringLiteral("LIKE"),
        QStringLiteral("IN"), QStringLiteral("IS"), QStringLiteral("BETWEEN"), QStringLiteral("ESCAPE"),
        QStringLiteral("ASC"), QStringLiteral("DESC"), QStringLiteral("ASCENDING"), QStringLiteral("DESCENDING"),
        QStringLiteral("FOR"), QStringLiteral("DISTINCT"), QStringLiteral("NULL"), QStringLiteral("UPDATE"),
        QStringLiteral("DELETE"), QStringLiteral("INSERT"),
    };
    return words;
}

bool isReserved(const QString &w)
{
    return reservedWords().contains(w, Qt::CaseInsensitive);
}

// Builds the key under which different spellings count as one file: Func, FUNC.DB and "func.db"
// all give |func.db. The database part is included, so files of the same name in two folders stay
// two tables.
QString normalizedFileKey(const QString &database, const QString &file)
{
    QString f = file.toLower();
    if (!f.contains(u'.'))
        f += QStringLiteral(".db");
    return database.toLower() + u'|' + f;
}

// Recursive descent with roughly one method per precedence level. Errors do not travel through
// return values: fail() records the first one and moves to the End token, and the methods still
// return a usable node, so callers need no checks. parseStatement() looks at m_error at the end
// and hands out no tree when it is set.
class Parser {
public:
    explicit Parser(std::vector<Token> tokens) : m_t(std::move(tokens)) {}

    Result<ParsedStatement> parseStatement()
    {
        ParsedStatement st;
        const Token &first = peek();
        if (isWord(first, "SELECT")) {
            st.kind = ParsedStatement::SelectStmt;
            st.select = parseSelect();
        } else if (isWord(first, "INSERT")) {
            st.kind = ParsedStatement::InsertStmt;
            next();
            expectWord("INTO");
            st.target = parseSource(true, false);
            if (acceptSymbol("(")) {
                do {
                    const Token &c = next();
                    if (c.kind != Tok::Word && c.kind != Tok::Quoted)
                        fail(QStringLiteral("nome de campo esperado"), c.pos);
                    st.insertColumns << c.text;
                } while (acceptSymbol(","));
                expectSymbol(")");
            }
            if (acceptWord("VALUES")) {
                do {
                    expectSymbol("(");
                    std::vector<ExprPtr> row;
                    do {
                        row.push_back(parseExpr());
                    } while (acceptSymbol(","));
                    expectSymbol(")");
                    st.insertRows.push_back(std::move(row));
                } while (acceptSymbol(","));
            } else if (isWord(peek(), "SELECT")) {
                st.select = parseSelect();
            } else {
                fail(QStringLiteral("VALUES ou SELECT esperado"), peek().pos);
            }
        } else if (isWord(first, "UPDATE")) {
            st.kind = ParsedStatement::UpdateStmt;
            next();
            st.target = parseSource(true, true);
            expectWord("SET");
            do {
                Assignment as;
                // A pointer rather than a reference, because in alias.campo the first word is
                // dropped and c has to move on to the field's token.
                const Token *c = &next();
                as.pos = c->pos;
                if (c->kind == Tok::Word && acceptSymbol("."))  // alias.campo: SQLite wants the bare name
                    c = &next();
                if (c->kind != Tok::Word && c->kind != Tok::Quoted)
                    fail(QStringLiteral("nome de campo esperado"), c->pos);
                as.column = c->text;
                expectSymbol("=");
                as.value = parseExpr();
                st.assignments.push_back(std::move(as));
            } while (acceptSymbol(","));
            if (acceptWord("WHERE"))
                st.where = parseExpr();
        } else if (isWord(first, "DELETE")) {
            st.kind = ParsedStatement::DeleteStmt;
            next();
            expectWord("FROM");
            st.target = parseSource(true, true);
            if (acceptWord("WHERE"))
                st.where = parseExpr();
        } else if (first.kind == Tok::Word) {
            fail(QStringLiteral("instrução %1 não é aceita; use SELECT, INSERT, UPDATE ou DELETE")
                     .arg(first.text.toUpper()),
                 first.pos);
        } else {
            fail(QStringLiteral("instrução SQL esperada"), first.pos);
        }
        // One closing semicolon is accepted. What comes after it is refused, so a text cannot
        // carry a second statement.
        acceptSymbol(";");
        if (peek().kind != Tok::End)
            fail(QStringLiteral("texto inesperado '%1'").arg(describe(peek())), peek().pos);
        if (m_error)
            return *m_error;
        return st;
    }

    // Tables in the order they first appear. The index is what Source::table holds and also the
    // number in the schema name, so entries may be added or marked as written but must not be
    // moved or removed.
    std::vector<SqlTableRef> tables;

private:
    std::vector<Token> m_t;
    size_t m_i = 0;
    std::optional<Error> m_error;
    bool m_quotedIsName = false;  // inside ORDER BY / GROUP BY
    QHash<QString, int> m_tableByKey;

    // Parsing goes on after the first error only far enough to unwind; the
    // position of the first error is the one reported.
    void fail(const QString &what, int pos)
    {
        if (!m_error)
            m_error = syntaxError(what, pos);
        m_i = m_t.size() - 1;  // jump to End so that every loop stops
    }

    const Token &peek(size_t ahead = 0) const
    {
        // Looking beyond the list gives End again, so peek(1) needs no length check. The list must
        // hold at least one token, which tokenize() provides.
        return m_t[std::min(m_i + ahead, m_t.size() - 1)];
    }
    // Returns the current token and then advances, except on End, where it stays. The reference
    // remains good because m_t does not change during parsing.
    const Token &next()
    {
        const Token &t = m_t[m_i];
        if (m_i + 1 < m_t.size())
            ++m_i;
        return t;
    }
    static bool isWord(const Token &t, const char *w)
    {
        return t.kind == Tok::Word && t.text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
    }
    static bool isSymbol(const Token &t, const char *s)
    {
        return t.kind == Tok::Symbol && t.text == QLatin1String(s);
    }
    static QString describe(const Token &t)
    {
        switch (t.kind) {
        case Tok::End: return QStringLiteral("fim do texto");
        case Tok::Quoted: return u'"' + t.text + u'"';
        case Tok::String: return u'\'' + t.text + u'\'';
        case Tok::Param: return u':' + t.text;
        default: return t.text;
        }
    }
    bool acceptWord(const char *w)
    {
        if (!isWord(peek(), w))
            return false;
        next();
        return true;
    }
    bool acceptSymbol(const char *s)
    {
        if (!isSymbol(peek(), s))
            return false;
        next();
        return true;
    }
    void expectWord(const char *w)
    {
        if (!acceptWord(w))
            fail(QStringLiteral("%1 esperado, encontrado '%2'").arg(QLatin1String(w), describe(peek())), peek().pos);
    }
    void expectSymbol(const char *s)
    {
        if (!acceptSymbol(s))
            fail(QStringLiteral("'%1' esperado, encontrado '%2'").arg(QLatin1String(s), describe(peek())),
                 peek().pos);
    }

    // ---- tables

    int tableIndex(const QString &written, bool writes, int pos)
    {
        // Splits the written name into database and file. ":Dados:FUNC.DB" gives the database
        // ":Dados:", both colons kept, and the file "FUNC.DB"; "C:\DADOS\FUNC.DB" gives "C:\DADOS"
        // without the last separator. A plain name leaves the database empty.
        QString database;
        QString file = written.trimmed();
        if (file.startsWith(u':')) {
            const int second = int(file.indexOf(u':', 1));
            if (second < 0) {
                fail(QStringLiteral("nome de tabela com apelido de banco incompleto"), pos);
                return -1;
            }
            database = file.left(second + 1);
            file = file.mid(second + 1);
        } else {
            const int sep = int(std::max(file.lastIndexOf(u'\\'), file.lastIndexOf(u'/')));
            if (sep >= 0) {
                database = file.left(sep);
                file = file.mid(sep + 1);
            }
        }
        if (file.isEmpty()) {
            fail(QStringLiteral("nome de tabela vazio"), pos);
            return -1;
        }
        const QString key = normalizedFileKey(database, file);
        auto it = m_tableByKey.find(key);
        if (it != m_tableByKey.end()) {
            // A table named twice keeps one entry and one schema. The flag is combined, not
            // replaced, so reading a table in a subquery does not clear the mark it got as the
            // target of an UPDATE.
            tables[size_t(*it)].written = tables[size_t(*it)].written || writes;
            return *it;
        }
        SqlTableRef ref;
        ref.database = database;
        ref.file = file;
        // The first table is t0, the second t1, and the written SQL addresses them as t0.data and
        // t1.data. The connection that runs it has to know the files under these schema names.
        ref.schema = QStringLiteral("t%1").arg(tables.size());
        ref.written = writes;
        tables.push_back(ref);
        m_tableByKey.insert(key, int(tables.size() - 1));
        return int(tables.size() - 1);
    }

    Source parseSource(bool writes, bool allowAlias)
    {
        Source src;
        const Token &t = next();
        src.pos = t.pos;
        QString written;
        if (t.kind == Tok::Quoted) {
            written = t.text;
        } else if (t.kind == Tok::Word && !isReserved(t.text)) {
            written = t.text;
            // FUNC.DB: a word, a dot and the extension
            if (isSymbol(peek(), ".") && peek(1).kind == Tok::Word) {
                next();
                written += u'.' + next().text;
            }
        } else {
            fail(QStringLiteral("nome de tabela esperado, encontrado '%1'").arg(describe(t)), t.pos);
            return src;
        }
        src.table = tableIndex(written, writes, t.pos);
        // Without AS, a following word counts as an alias unless it is reserved. INSERT passes
        // false, since a column list, VALUES or SELECT must come next there.
        if (allowAlias) {
            if (acceptWord("AS")) {
                const Token &a = next();
                if (a.kind != Tok::Word && a.kind != Tok::Quoted)
                    fail(QStringLiteral("apelido de tabela esperado"), a.pos);
                src.alias = a.text;
            } else if ((peek().kind == Tok::Word && !isReserved(peek().text)) || peek().kind == Tok::Quoted) {
                src.alias = next().text;
            }
        }
        if (src.alias.isEmpty() && src.table >= 0) {
            // Sem apelido, a tabela é chamada pelo nome do arquivo sem extensão.
            const QString &file = tables[size_t(src.table)].file;
            // CLIENTES.DB without an alias is called CLIENTES, which lets CLIENTES.Nome resolve
            // later. With dot > 0, a name whose last point is its first character is kept whole.
            const int dot = int(file.lastIndexOf(u'.'));
            src.alias = dot > 0 ? file.left(dot) : file;
        }
        return src;
    }

    // ---- SELECT

    std::unique_ptr<Select> parseSelect()
    {
        auto sel = std::make_unique<Select>();
        // An ORDER BY after UNION belongs to the whole compound, so it is read here once, after
        // the last core, and not in parseCore().
        sel->cores.push_back(parseCore());
        while (acceptWord("UNION")) {
            sel->ops << (acceptWord("ALL") ? QStringLiteral("UNION ALL") : QStringLiteral("UNION"));
            if (!isWord(peek(), "SELECT"))
                fail(QStringLiteral("SELECT esperado depois de UNION"), peek().pos);
            sel->cores.push_back(parseCore());
        }
        if (acceptWord("ORDER")) {
            expectWord("BY");
            m_quotedIsName = true;
            do {
                OrderItem item;
                item.expr = parseExpr();
                if (acceptWord("DESC") || acceptWord("DESCENDING"))
                    item.desc = true;
                else if (!acceptWord("ASC"))
                    acceptWord("ASCENDING");
                sel->orderBy.push_back(std::move(item));
            } while (acceptSymbol(","));
            m_quotedIsName = false;
        }
        return sel;
    }

    SelectCore parseCore()
    {
        SelectCore core;
        expectWord("SELECT");
        if (acceptWord("DISTINCT"))
            core.distinct = true;
        else
            acceptWord("ALL");
        do {
            SelectItem item;
            // A bare * is taken here because parseExpr() would refuse it. F.* needs no case of its
            // own: parseColumnAfterQualifier() returns a Star that carries the qualifier.
            if (isSymbol(peek(), "*")) {
                item.expr = std::make_unique<Expr>(Expr::Star, next().pos);
            } else {
                item.expr = parseExpr();
                if (acceptWord("AS")) {
                    const Token &a = next();
                    if (a.kind != Tok::Word && a.kind != Tok::Quoted && a.kind != Tok::String)
                        fail(QStringLiteral("nome de coluna esperado depois de AS"), a.pos);
                    item.alias = a.text;
                } else if ((peek().kind == Tok::Word && !isReserved(peek().text)) || peek().kind == Tok::Quoted) {
                    item.alias = next().text;
                }
            }
            core.items.push_back(std::move(item));
        } while (acceptSymbol(","));
        expectWord("FROM");
        core.from.push_back(parseSource(false, true));
        for (;;) {
            // The join is kept in the spelling that goes to SQLite: INNER JOIN becomes JOIN and
            // LEFT OUTER JOIN becomes LEFT JOIN. The first source keeps an empty string, by which
            // Writer knows to put nothing before it.
            QString join;
            if (acceptSymbol(",")) {
                join = QStringLiteral(",");
            } else if (acceptWord("JOIN")) {
                join = QStringLiteral("JOIN");
            } else if (acceptWord("INNER")) {
                expectWord("JOIN");
                join = QStringLiteral("JOIN");
            } else if (acceptWord("CROSS")) {
                expectWord("JOIN");
                join = QStringLiteral("CROSS JOIN");
            } else if (isWord(peek(), "LEFT") || isWord(peek(), "RIGHT") || isWord(peek(), "FULL")) {
                join = next().text.toUpper();
                acceptWord("OUTER");
                expectWord("JOIN");
                join += QStringLiteral(" JOIN");
            } else {
                break;
            }
            Source src = parseSource(false, true);
            src.join = join;
            // ON is required for these joins, while a comma and CROSS JOIN do not take one.
            if (join != QStringLiteral(",") && join != QStringLiteral("CROSS JOIN")) {
                expectWord("ON");
                src.on = parseExpr();
            }
            core.from.push_back(std::move(src));
        }
        if (acceptWord("WHERE"))
            core.where = parseExpr();
        if (acceptWord("GROUP")) {
            expectWord("BY");
            m_quotedIsName = true;
            do {
                core.groupBy.push_back(parseExpr());
            } while (acceptSymbol(","));
            m_quotedIsName = false;
        }
        if (acceptWord("HAVING"))
            core.having = parseExpr();
        return core;
    }

    // ---- expressions

    ExprPtr make(Expr::Kind k, int pos, QString a = {}) const
    {
        auto e = std::make_unique<Expr>(k, pos);
        e->a = std::move(a);
        return e;
    }
    ExprPtr binary(const QString &op, ExprPtr l, ExprPtr r, int pos) const
    {
        auto e = make(Expr::Binary, pos, op);
        e->kids.push_back(std::move(l));
        e->kids.push_back(std::move(r));
        return e;
    }

    ExprPtr parseExpr()
    {
        // A subquery inside an ORDER BY or GROUP BY term may have an ORDER BY of its own, and
        // parseSelect() leaves the flag false when it is done. Restoring it here lets the outer
        // terms that follow go on reading quoted tokens as names.
        const bool saved = m_quotedIsName;
        auto e = parseOr();
        m_quotedIsName = saved;
        return e;
    }

    ExprPtr parseOr()
    {
        // Precedence comes from the call chain: OR, AND, NOT, tests, then + - ||, then * /, the
        // sign and the primary. The tighter level is finished before the loop looks for its own
        // operator, so A = 1 OR B = 2 AND C = 3 groups as A = 1 OR (B = 2 AND C = 3).
        auto l = parseAnd();
        while (isWord(peek(), "OR")) {
            const int pos = next().pos;
            l = binary(QStringLiteral("OR"), std::move(l), parseAnd(), pos);
        }
        return l;
    }

    ExprPtr parseAnd()
    {
        auto l = parseNot();
        while (isWord(peek(), "AND")) {
            const int pos = next().pos;
            l = binary(QStringLiteral("AND"), std::move(l), parseNot(), pos);
        }
        return l;
    }

    ExprPtr parseNot()
    {
        // Covers a NOT before a whole predicate: NOT A = 1 negates the comparison, not the field.
        // The NOT between a value and IN, LIKE or BETWEEN is read in parsePredicate().
        if (isWord(peek(), "NOT")) {
            const int pos = next().pos;
            auto e = make(Expr::Unary, pos, QStringLiteral("NOT"));
            e->kids.push_back(parseNot());
            return e;
        }
        return parsePredicate();
    }

    ExprPtr parsePredicate()
    {
        // Reads a value and at most one test after it. In A = B = C the second = is left unread
        // and ends in an error.
        auto l = parseAdditive();
        const int pos = peek().pos;
        bool negated = false;
        // Looks one token past NOT and consumes it just when BETWEEN, IN or LIKE follows, so one
        // of the three branches below is then sure to match.
        if (isWord(peek(), "NOT") &&
            (isWord(peek(1), "BETWEEN") || isWord(peek(1), "IN") || isWord(peek(1), "LIKE"))) {
            next();
            negated = true;
        }
        if (acceptWord("BETWEEN")) {
            auto e = make(Expr::Between, pos);
            e->negated = negated;
            e->kids.push_back(std::move(l));
            // The bounds are read with parseAdditive(), which stops before AND. With parseExpr()
            // the AND between the bounds would be taken for the logical one.
            e->kids.push_back(parseAdditive());
            expectWord("AND");
            e->kids.push_back(parseAdditive());
            return e;
        }
        if (acceptWord("IN")) {
            auto e = make(Expr::In, pos);
            e->negated = negated;
            e->kids.push_back(std::move(l));
            expectSymbol("(");
            if (isWord(peek(), "SELECT")) {
                e->sub = parseSelect();
            } else {
                do {
                    e->kids.push_back(parseExpr());
                } while (acceptSymbol(","));
            }
            expectSymbol(")");
            return e;
        }
        if (acceptWord("LIKE")) {
            auto e = make(Expr::Like, pos);
            e->negated = negated;
            e->kids.push_back(std::move(l));
            e->kids.push_back(parseAdditive());
            if (acceptWord("ESCAPE"))
                e->kids.push_back(parseAdditive());
            return e;
        }
        if (isWord(peek(), "IS")) {
            next();
            auto e = make(Expr::IsNull, pos);
            e->negated = acceptWord("NOT");
            expectWord("NULL");
            e->kids.push_back(std::move(l));
            return e;
        }
        static const char *comparisons[] = {"=", "<>", "!=", "<", ">", "<=", ">="};
        // Symbols are compared whole, so the order of this list does not matter. != is stored as
        // <>, which lets the tests for <> in Writer cover both spellings.
        for (const char *op : comparisons) {
            if (isSymbol(peek(), op)) {
                next();
                const QString sqlOp = QLatin1String(op) == QStringLiteral("!=") ? QStringLiteral("<>")
                                                                               : QString::fromLatin1(op);
                return binary(sqlOp, std::move(l), parseAdditive(), pos);
            }
        }
        return l;
    }

    ExprPtr parseAdditive()
    {
        auto l = parseMultiplicative();
        // Here || shares the level of + and -, while SQLite binds it tighter. The tree keeps the
        // grouping read here, and Writer puts nested operators in parentheses: A + B || C is
        // written as ("A" + "B") || "C".
        while (isSymbol(peek(), "+") || isSymbol(peek(), "-") || isSymbol(peek(), "||")) {
            const Token &op = next();
            l = binary(op.text, std::move(l), parseMultiplicative(), op.pos);
        }
        return l;
    }

    ExprPtr parseMultiplicative()
    {
        auto l = parseUnary();
        while (isSymbol(peek(), "*") || isSymbol(peek(), "/")) {
            const Token &op = next();
            l = binary(op.text, std::move(l), parseUnary(), op.pos);
        }
        return l;
    }

    ExprPtr parseUnary()
    {
        if (isSymbol(peek(), "-") || isSymbol(peek(), "+")) {
            const Token &op = next();
            auto e = make(Expr::Unary, op.pos, op.text);
            // The recursion allows repeated signs, as in - -5. Writer puts the inner one in
            // parentheses, giving -(-5); side by side the two signs would start an SQL comment.
            e->kids.push_back(parseUnary());
            return e;
        }
        return parsePrimary();
    }

    ExprPtr parseColumnAfterQualifier(const QString &qualifier, int pos)
    {
        // The point has already been consumed. Reserved words are accepted as field names at this
        // place, so F.ORDER works without quotes. After an error a Null node is returned, so the
        // caller still gets a valid pointer.
        const Token &n = next();
        if (isSymbol(n, "*")) {
            auto e = make(Expr::Star, pos, qualifier);
            return e;
        }
        if (n.kind != Tok::Word && n.kind != Tok::Quoted) {
            fail(QStringLiteral("nome de campo esperado depois de '%1.'").arg(qualifier), n.pos);
            return make(Expr::Null, n.pos);
        }
        auto e = make(Expr::Column, pos, qualifier);
        e->b = n.text;
        return e;
    }

    ExprPtr parsePrimary()
    {
        const Token &t = next();
        switch (t.kind) {
        case Tok::Number: return make(Expr::Number, t.pos, t.text);
        case Tok::String: return make(Expr::String, t.pos, t.text);
        case Tok::Param: return make(Expr::Param, t.pos, t.text);
        case Tok::Quoted:
            // A point makes the quoted token a qualifier wherever it stands, so this is tested
            // before the choice between name and text.
            if (acceptSymbol("."))
                return parseColumnAfterQualifier(t.text, t.pos);
            if (m_quotedIsName) {
                auto e = make(Expr::Column, t.pos);
                e->b = t.text;
                return e;
            }
            // Aspas duplas soltas numa expressão são texto, como no motor antigo.
            return make(Expr::String, t.pos, t.text);
        case Tok::Symbol:
            if (t.text == QStringLiteral("(")) {
                // SELECT after the parenthesis tells a subquery from a grouping. Paren stays a
                // node of its own, so the parentheses come out again and Writer::condition() can
                // look inside them.
                if (isWord(peek(), "SELECT")) {
                    auto e = make(Expr::Subquery, t.pos);
                    e->sub = parseSelect();
                    expectSymbol(")");
                    return e;
                }
                auto e = make(Expr::Paren, t.pos);
                e->kids.push_back(parseExpr());
                expectSymbol(")");
                return e;
            }
            break;
        case Tok::Word: {
            const QString up = t.text.toUpper();
            if (up == QStringLiteral("NULL"))
                return make(Expr::Null, t.pos);
            if (up == QStringLiteral("TRUE") || up == QStringLiteral("FALSE"))  // campo lógico: 1/0
                return make(Expr::Number, t.pos, up == QStringLiteral("TRUE") ? QStringLiteral("1") : QStringLiteral("0"));
            // CAST and the names below are special just when a parenthesis follows, so fields
            // called that remain usable. They must be tested before the general function case,
            // because words such as AS and FROM stand between their arguments.
            if (up == QStringLiteral("CAST") && isSymbol(peek(), "("))
                return parseCast(t.pos);
            if (up == QStringLiteral("SUBSTRING") && isSymbol(peek(), "("))
                return parseSubstring(t.pos);
            if (up == QStringLiteral("EXTRACT") && isSymbol(peek(), "("))
                return parseExtract(t.pos);
            if (up == QStringLiteral("TRIM") && isSymbol(peek(), "("))
                return parseTrim(t.pos);
            if (up == QStringLiteral("EXISTS") && isSymbol(peek(), "(")) {
                next();
                auto e = make(Expr::Exists, t.pos);
                e->sub = parseSelect();
                expectSymbol(")");
                return e;
            }
            if (isSymbol(peek(), "("))
                return parseFunction(t);
            if (isReserved(t.text))
                break;
            if (acceptSymbol("."))
                return parseColumnAfterQualifier(t.text, t.pos);
            auto e = make(Expr::Column, t.pos);
            e->b = t.text;
            return e;
        }
        default: break;
        }
        // Reached by an unexpected symbol, a reserved word or the end of the text. The Null node
        // lets the callers finish their trees, and the recorded error keeps those from being
        // written.
        fail(QStringLiteral("expressão esperada, encontrado '%1'").arg(describe(t)), t.pos);
        return make(Expr::Null, t.pos);
    }

    ExprPtr parseFunction(const Token &name)
    {
        next();  // (
        // Stored in upper case because Writer looks the name up by its exact text. Whether the
        // function exists and accepts these arguments is checked in Writer::function(), not here.
        auto e = make(Expr::Func, name.pos, name.text.toUpper());
        if (acceptSymbol("*")) {
            e->kids.push_back(make(Expr::Star, name.pos));
        } else if (!isSymbol(peek(), ")")) {
            if (acceptWord("DISTINCT"))
                e->distinct = true;
            else
                acceptWord("ALL");
            do {
                e->kids.push_back(parseExpr());
            } while (acceptSymbol(","));
        }
        expectSymbol(")");
        return e;
    }

    ExprPtr parseCast(int pos)
    {
        next();  // (
        auto e = make(Expr::Cast, pos);
        e->kids.push_back(parseExpr());
        expectWord("AS");
        const Token &type = next();
        if (type.kind != Tok::Word) {
            fail(QStringLiteral("tipo esperado em CAST"), type.pos);
            return e;
        }
        e->a = type.text.toUpper();
        if (e->a == QStringLiteral("DOUBLE"))
            acceptWord("PRECISION");
        if (acceptSymbol("(")) {
            QStringList args;
            do {
                const Token &n = next();
                if (n.kind != Tok::Number)
                    fail(QStringLiteral("tamanho numérico esperado em CAST"), n.pos);
                args << n.text;
            } while (acceptSymbol(","));
            expectSymbol(")");
            e->b = args.join(u',');
        }
        expectSymbol(")");
        return e;
    }

    ExprPtr parseSubstring(int pos)
    {
        next();  // (
        auto e = make(Expr::Substring, pos);
        e->kids.push_back(parseExpr());
        // Reads both SUBSTRING(x FROM 1 FOR 3) and SUBSTRING(x, 1, 3). Without a length kids holds
        // two entries, and the SQL substr() then runs to the end of the text.
        if (acceptWord("FROM") || acceptSymbol(",")) {
            e->kids.push_back(parseExpr());
            if (acceptWord("FOR") || acceptSymbol(","))
                e->kids.push_back(parseExpr());
        } else {
            fail(QStringLiteral("FROM esperado em SUBSTRING"), peek().pos);
        }
        expectSymbol(")");
        return e;
    }

    ExprPtr parseExtract(int pos)
    {
        next();  // (
        auto e = make(Expr::Extract, pos);
        const Token &field = next();
        static const QStringList fields = {QStringLiteral("YEAR"), QStringLiteral("MONTH"), QStringLiteral("DAY"),
                                           QStringLiteral("HOUR"), QStringLiteral("MINUTE"), QStringLiteral("SECOND")};
        if (field.kind != Tok::Word || !fields.contains(field.text.toUpper()))
            fail(QStringLiteral("YEAR, MONTH, DAY, HOUR, MINUTE ou SECOND esperado em EXTRACT"), field.pos);
        e->a = field.text.toUpper();
        expectWord("FROM");
        e->kids.push_back(parseExpr());
        expectSymbol(")");
        return e;
    }

    ExprPtr parseTrim(int pos)
    {
        next();  // (
        // Reads TRIM(x), TRIM(LEADING FROM x), TRIM('0' FROM x) and TRIM(LEADING '0' FROM x). What
        // the first expression means is not known until FROM shows up: with it, the characters to
        // cut; without it, the value. The value goes into kids first in both cases, which is the
        // argument order of SQLite's trim functions.
        auto e = make(Expr::Trim, pos, QStringLiteral("BOTH"));
        bool hasMode = false;
        if (isWord(peek(), "LEADING") || isWord(peek(), "TRAILING") || isWord(peek(), "BOTH")) {
            e->a = next().text.toUpper();
            hasMode = true;
        }
        ExprPtr first;
        if (!isWord(peek(), "FROM"))
            first = parseExpr();
        if (acceptWord("FROM")) {
            auto value = parseExpr();
            e->kids.push_back(std::move(value));
            if (first)
                e->kids.push_back(std::move(first));  // the characters to cut
        } else if (hasMode || !first) {
            fail(QStringLiteral("FROM esperado em TRIM"), peek().pos);
        } else {
            e->kids.push_back(std::move(first));
        }
        expectSymbol(")");
        return e;
    }
};

// ---------------------------------------------------------------- writer

QString quoteName(const QString &name)
{
    // Doubling the inner quotes keeps a name from ending early: A"B is written "A""B".
    QString q = name;
    q.replace(u'"', QStringLiteral("\"\""));
    return u'"' + q + u'"';
}

QString quoteText(const QString &text)
{
    QString q = text;
    q.replace(u'\'', QStringLiteral("''"));
    return u'\'' + q + u'\'';
}

/// 'mm/dd/yyyy' (month first, as the programs write dates in SQL) to ISO.
std::optional<QString> isoFromMonthFirst(const QString &text)
{
    // Takes one or two digits for month and day, with spaces around allowed, and leaves the
    // calendar check to QDate: 3/5/2010 gives 2010-03-05, while 15/03/2010 fits the pattern but
    // has no month 15 and gives nullopt.
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d{1,2})/(\\d{1,2})/(\\d{4})\\s*$"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const QDate d(m.captured(3).toInt(), m.captured(1).toInt(), m.captured(2).toInt());
    if (!d.isValid())
        return std::nullopt;
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

// One level of FROM tables plus a link to the query around it. Scopes are locals of the functions
// that write each level, so a pointer to one must not be kept after they return.
struct Scope {
    const std::vector<Source> *sources = nullptr;
    const Scope *parent = nullptr;
};

// Walks the parsed tree and writes SQLite text. Errors work as in Parser: fail() keeps the first
// one, writing goes on with filler text, and the caller must look at error before using the
// result. The table list and the lookup are held by reference and have to outlive the object.
class Writer {
public:
    Writer(const std::vector<SqlTableRef> &tables, const SqlFieldLookup &lookup) : m_tables(tables), m_lookup(lookup)
    {}

    std::optional<Error> error;

    QString statement(const ParsedStatement &st)
    {
        switch (st.kind) {
        case ParsedStatement::SelectStmt: return select(*st.select, nullptr);
        case ParsedStatement::InsertStmt: {
            QString out = QStringLiteral("INSERT INTO ") + tableName(st.target.table);
            if (!st.insertColumns.isEmpty()) {
                QStringList cols;
                for (const QString &c : st.insertColumns)
                    cols << quoteName(canonicalField(st.target.table, c, st.target.pos));
                out += QStringLiteral(" (") + cols.join(QStringLiteral(", ")) + u')';
            }
            if (st.select) {
                out += u' ' + select(*st.select, nullptr);
            } else {
                QStringList rows;
                for (const auto &row : st.insertRows) {
                    QStringList values;
                    // VALUES has no tables around it, hence no scope: a bare name is written as it
                    // stands. The literal '' is stored as NULL, as in UPDATE; the value behind a
                    // parameter is not known here.
                    for (const auto &v : row)
                        values << (isEmptyText(*v) ? QStringLiteral("NULL") : expr(*v, nullptr));
                    rows << u'(' + values.join(QStringLiteral(", ")) + u')';
                }
                out += QStringLiteral(" VALUES ") + rows.join(QStringLiteral(", "));
            }
            return out;
        }
        case ParsedStatement::UpdateStmt: {
            std::vector<Source> sources;
            // The target is put into a source list of one table, so assigned values and WHERE
            // resolve fields as they do in a SELECT, and subqueries can refer to the row being
            // changed.
            sources.push_back(Source{st.target.table, st.target.alias, st.target.pos, {}, nullptr});
            const Scope scope{&sources, nullptr};
            QString out = QStringLiteral("UPDATE ") + tableName(st.target.table) + QStringLiteral(" AS ") +
                          quoteName(st.target.alias) + QStringLiteral(" SET ");
            QStringList sets;
            for (const auto &as : st.assignments)
                // Campo em branco é NULL nesta base; '' gravado deixaria de ser "em branco".
                sets << quoteName(canonicalField(st.target.table, as.column, as.pos)) + QStringLiteral(" = ") +
                            (isEmptyText(*as.value) ? QStringLiteral("NULL") : expr(*as.value, &scope));
            out += sets.join(QStringLiteral(", "));
            // condition() may add its comparisons here: the statement is over one table and gives
            // back no rows whose order could change. The same holds for DELETE.
            if (st.where)
                out += QStringLiteral(" WHERE ") + condition(*st.where, &scope, true);
            return out;
        }
        case ParsedStatement::DeleteStmt: {
            std::vector<Source> sources;
            sources.push_back(Source{st.target.table, st.target.alias, st.target.pos, {}, nullptr});
            const Scope scope{&sources, nullptr};
            QString out = QStringLiteral("DELETE FROM ") + tableName(st.target.table) + QStringLiteral(" AS ") +
                          quoteName(st.target.alias);
            if (st.where)
                out += QStringLiteral(" WHERE ") + condition(*st.where, &scope, true);
            return out;
        }
        }
        return {};
    }

private:
    const std::vector<SqlTableRef> &m_tables;
    const SqlFieldLookup &m_lookup;
    // The lookup is asked once per table. An empty optional is kept too and means that the table's
    // fields are not known.
    QHash<int, std::optional<QStringList>> m_fields;
    // Maps the lower-case name of a parameter to the spelling met first, which is then written for
    // later uses: :Inicio and :INICIO become one SQLite parameter.
    QHash<QString, QString> m_paramSpelling;

    void fail(const QString &what, int pos)
    {
        if (!error)
            error = syntaxError(what, pos);
    }

    QString tableName(int table) const
    {
        return table < 0 ? QString() : m_tables[size_t(table)].schema + QStringLiteral(".data");
    }

    const std::optional<QStringList> &fieldsOf(int table)
    {
        // The returned reference points into the hash. Use it before the next call, since an
        // insertion can move the entries.
        auto it = m_fields.find(table);
        if (it == m_fields.end()) {
            std::optional<QStringList> f;
            if (m_lookup && table >= 0)
                f = m_lookup(m_tables[size_t(table)]);
            it = m_fields.insert(table, f);
        }
        return *it;
    }

    static std::optional<QString> findField(const QStringList &fields, const QString &name)
    {
        for (const QString &f : fields)
            if (f.compare(name, Qt::CaseInsensitive) == 0)
                return f;
        return std::nullopt;
    }

    QString canonicalField(int table, const QString &name, int pos)
    {
        // Without a field list the name goes through as written. With one, the declared spelling
        // is used, and a missing field is reported with its position before SQLite sees the text.
        const auto &fields = fieldsOf(table);
        if (!fields)
            return name;
        if (auto f = findField(*fields, name))
            return *f;
        fail(QStringLiteral("o campo \"%1\" não existe em %2").arg(name, m_tables[size_t(table)].file), pos);
        return name;
    }

    /// Qualifier (empty when none) and field name a column reference comes out as.
    std::pair<QString, QString> resolveColumn(const Expr &e, const Scope *scope)
    {
        if (!e.a.isEmpty()) {
            // The innermost FROM is searched first and then the queries around it, so an inner
            // alias hides an outer one of the same name. A source answers to its alias and to its
            // file name as written. The alias is returned in both cases, since SQLite knows the
            // table by that name.
            for (const Scope *s = scope; s; s = s->parent) {
                for (const Source &src : *s->sources) {
                    if (src.alias.compare(e.a, Qt::CaseInsensitive) == 0 ||
                        m_tables[size_t(src.table)].file.compare(e.a, Qt::CaseInsensitive) == 0)
                        return {src.alias, canonicalField(src.table, e.b, e.pos)};
                }
            }
            fail(QStringLiteral("tabela ou apelido \"%1\" desconhecido").arg(e.a), e.pos);
            return {e.a, e.b};
        }
        // Sem qualificação: o campo é da primeira tabela da lista que o tem.
        bool allKnown = m_lookup != nullptr;
        // A table whose fields are unknown ends the search: it might own the field, so picking a
        // later table could be wrong. The name is then written without a qualifier and SQLite
        // decides. With the lists known, a field that two tables have goes to the first, where
        // SQLite would call it ambiguous.
        for (const Scope *s = scope; s && allKnown; s = s->parent) {
            for (const Source &src : *s->sources) {
                const auto &fields = fieldsOf(src.table);
                if (!fields) {
                    allKnown = false;
                    break;
                }
                if (auto f = findField(*fields, e.b))
                    return {src.alias, *f};
            }
        }
        if (allKnown && scope)
            fail(QStringLiteral("o campo \"%1\" não existe nas tabelas da consulta").arg(e.b), e.pos);
        return {QString(), e.b};
    }

    QString column(const Expr &e, const Scope *scope)
    {
        const auto [qualifier, name] = resolveColumn(e, scope);
        return qualifier.isEmpty() ? quoteName(name) : quoteName(qualifier) + u'.' + quoteName(name);
    }

    static bool isEmptyText(const Expr &e) { return e.kind == Expr::String && e.a.isEmpty(); }

    static bool hasAggregate(const Expr &e)
    {
        // Functions other than UPPER and LOWER count as aggregates, which fits the list in
        // function(); a new scalar function has to be excepted in both places. Subqueries are not
        // entered, because a SUM inside one does not reduce the outer query to one row.
        if (e.kind == Expr::Func && e.a != QStringLiteral("UPPER") && e.a != QStringLiteral("LOWER"))
            return true;
        return std::any_of(e.kids.begin(), e.kids.end(), [](const ExprPtr &k) { return hasAggregate(*k); });
    }

    /// A WHERE condition. With `collated`, each equality of the top-level AND
    /// chain between a field and a value (parameter or text) also compares under
    /// PTBR: the indexes of text fields are PTBR, and SQLite reaches an index only
    /// through a comparison in its collation. The exact comparison stays and
    /// decides which rows match (equal texts are equal under PTBR too); the other
    /// one lets the plan search the index instead of reading the whole table.
    /// Only in a statement over one table, where the plan cannot change the order
    /// the rows come out in.
    /// `added` counts the comparisons added.
    QString condition(const Expr &e, const Scope *scope, bool collated, int *added = nullptr)
    {
        if (!collated)
            return expr(e, scope);
        // Parentheses and AND are passed through, because what stands inside must hold for the
        // row. OR and NOT are not entered; expr() writes them plainly.
        if (e.kind == Expr::Paren)
            return u'(' + condition(*e.kids[0], scope, true, added) + u')';
        if (e.kind == Expr::Binary && e.a == QStringLiteral("AND")) {
            const auto side = [&](const Expr &k) {
                const QString s = condition(k, scope, true, added);
                return needsParens(k) ? u'(' + s + u')' : s;
            };
            return side(*e.kids[0]) + QStringLiteral(" AND ") + side(*e.kids[1]);
        }
        const QString plain = expr(e, scope);
        if (e.kind != Expr::Binary || e.a != QStringLiteral("="))
            return plain;
        const auto isValue = [](const Expr &v) {
            // Two kinds of text are left out because the added comparison would contradict the
            // plain one. A text shaped like a date is written as ISO in the first comparison but
            // would stay as typed in the second. An empty text is compared through coalesce(),
            // which finds NULL fields, while a bare comparison of NULL with '' would drop them.
            static const QRegularExpression dateShape(QStringLiteral("^\\d{2}/\\d{2}/\\d{4}$"));
            return v.kind == Expr::Param ||
                   (v.kind == Expr::String && !v.a.isEmpty() && !dateShape.match(v.a).hasMatch());
        };
        const Expr &l = *e.kids[0];
        const Expr &r = *e.kids[1];
        const Expr *field = nullptr;
        const Expr *value = nullptr;
        if (l.kind == Expr::Column && isValue(r)) {
            field = &l;
            value = &r;
        } else if (r.kind == Expr::Column && isValue(l)) {
            field = &r;
            value = &l;
        }
        if (!field)
            return plain;
        if (added)
            ++*added;
        // With F.Nome = :n the result is "F"."Nome" = :n AND "F"."Nome" COLLATE PTBR = :n. The
        // parameter appears twice under one name, so it is still bound once.
        return plain + QStringLiteral(" AND ") + column(*field, scope) + QStringLiteral(" COLLATE PTBR = ") +
               expr(*value, scope);
    }

    static bool isComparison(const QString &op)
    {
        return op == QStringLiteral("=") || op == QStringLiteral("<>") || op == QStringLiteral("<") ||
               op == QStringLiteral(">") || op == QStringLiteral("<=") || op == QStringLiteral(">=");
    }

    /// A text 'mm/dd/yyyy' compared with a field is a date, as the engine
    /// converted it for a date field: it becomes the ISO text the field stores.
    void dateLiteral(const Expr &e, QString &written)
    {
        // The pattern allows nothing around the date, so ordinary texts are not touched.
        // '03/15/2010' becomes '2010-03-15'; '31/12/2010' has the shape but no month 31, and is
        // reported rather than compared as text.
        static const QRegularExpression shape(QStringLiteral("^\\d{2}/\\d{2}/\\d{4}$"));
        if (e.kind != Expr::String || !shape.match(e.a).hasMatch())
            return;
        if (const auto iso = isoFromMonthFirst(e.a))
            written = quoteText(*iso);
        else
            fail(QStringLiteral("data inválida '%1' (esperado mm/dd/aaaa)").arg(e.a), e.pos);
    }

    static bool needsParens(const Expr &e)
    {
        // Operators and tests get parentheses when they stand inside another operator; names,
        // literals, calls and Paren nodes do not need them. The grouping of the parsed tree thus
        // holds whatever precedence SQLite gives the operators.
        switch (e.kind) {
        case Expr::Binary:
        case Expr::Unary:
        case Expr::Between:
        case Expr::In:
        case Expr::Like:
        case Expr::IsNull: return true;
        default: return false;
        }
    }

    QString operand(const Expr &e, const Scope *scope)
    {
        const QString s = expr(e, scope);
        return needsParens(e) ? u'(' + s + u')' : s;
    }

    QString expr(const Expr &e, const Scope *scope)
    {
        switch (e.kind) {
        case Expr::Column: return column(e, scope);
        case Expr::Star: return e.a.isEmpty() ? QStringLiteral("*") : quoteName(e.a) + QStringLiteral(".*");
        case Expr::String: return quoteText(e.a);
        case Expr::Number: return e.a;
        case Expr::Null: return QStringLiteral("NULL");
        case Expr::Param: {
            // O motor não distinguia :DataInicial de :datainicial; o SQLite, sim.
            const QString key = e.a.toLower();
            if (!m_paramSpelling.contains(key))
                m_paramSpelling.insert(key, e.a);
            return u':' + m_paramSpelling.value(key);
        }
        case Expr::Unary:
            return e.a == QStringLiteral("NOT") ? QStringLiteral("NOT ") + operand(*e.kids[0], scope)
                                               : e.a + operand(*e.kids[0], scope);
        case Expr::Binary: {
            const Expr &l = *e.kids[0];
            const Expr &r = *e.kids[1];
            QString ls = operand(l, scope);
            QString rs = operand(r, scope);
            if (isComparison(e.a)) {
                if (l.kind == Expr::Column)
                    dateLiteral(r, rs);
                if (r.kind == Expr::Column)
                    dateLiteral(l, ls);
            }
            // Campo em branco é NULL aqui; no motor antigo ele era igual a ''.
            if (e.a == QStringLiteral("=") || e.a == QStringLiteral("<>")) {
                // x = '' is written coalesce(x, '') = '', true for NULL and for an empty text
                // alike; with <> it is false for both. Two empty literals are left as they are,
                // since there is no field to wrap.
                if (isEmptyText(r) && !isEmptyText(l))
                    ls = QStringLiteral("coalesce(") + expr(l, scope) + QStringLiteral(", '')");
                else if (isEmptyText(l) && !isEmptyText(r))
                    rs = QStringLiteral("coalesce(") + expr(r, scope) + QStringLiteral(", '')");
            }
            return ls + u' ' + e.a + u' ' + rs;
        }
        case Expr::Func: return function(e, scope);
        case Expr::Cast: return cast(e, scope);
        case Expr::Substring: {
            QString s = QStringLiteral("substr(") + expr(*e.kids[0], scope) + QStringLiteral(", ") +
                        expr(*e.kids[1], scope);
            if (e.kids.size() > 2)
                s += QStringLiteral(", ") + expr(*e.kids[2], scope);
            return s + u')';
        }
        case Expr::Extract: {
            static const QHash<QString, QString> formats = {
                {QStringLiteral("YEAR"), QStringLiteral("%Y")},   {QStringLiteral("MONTH"), QStringLiteral("%m")},
                {QStringLiteral("DAY"), QStringLiteral("%d")},    {QStringLiteral("HOUR"), QStringLiteral("%H")},
                {QStringLiteral("MINUTE"), QStringLiteral("%M")}, {QStringLiteral("SECOND"), QStringLiteral("%S")},
            };
            // strftime() returns text such as '03'. The cast makes it 3, so EXTRACT(MONTH FROM x)
            // = 3 compares two numbers.
            return QStringLiteral("CAST(strftime('") + formats.value(e.a) + QStringLiteral("', ") +
                   expr(*e.kids[0], scope) + QStringLiteral(") AS INTEGER)");
        }
        case Expr::Trim: {
            const QString fn = e.a == QStringLiteral("LEADING")    ? QStringLiteral("ltrim(")
                               : e.a == QStringLiteral("TRAILING") ? QStringLiteral("rtrim(")
                                                                  : QStringLiteral("trim(");
            QString s = fn + expr(*e.kids[0], scope);
            if (e.kids.size() > 1)
                s += QStringLiteral(", ") + expr(*e.kids[1], scope);
            return s + u')';
        }
        case Expr::Between: {
            QString lo = operand(*e.kids[1], scope);
            QString hi = operand(*e.kids[2], scope);
            if (e.kids[0]->kind == Expr::Column) {
                // Each bound is converted on its own: in BETWEEN '01/01/2010' AND :fim just the
                // first becomes ISO text.
                dateLiteral(*e.kids[1], lo);
                dateLiteral(*e.kids[2], hi);
            }
            return operand(*e.kids[0], scope) + (e.negated ? QStringLiteral(" NOT BETWEEN ") : QStringLiteral(" BETWEEN ")) +
                   lo + QStringLiteral(" AND ") + hi;
        }
        case Expr::In: {
            QString s = operand(*e.kids[0], scope) + (e.negated ? QStringLiteral(" NOT IN (") : QStringLiteral(" IN ("));
            if (e.sub) {
                // The current scope becomes the parent, so the subquery may name outer tables. The
                // last argument says that the order of its rows is not read, which lets
                // condition() add its index comparisons.
                s += select(*e.sub, scope, true);
            } else {
                QStringList items;
                for (size_t i = 1; i < e.kids.size(); ++i)
                    items << expr(*e.kids[i], scope);
                s += items.join(QStringLiteral(", "));
            }
            return s + u')';
        }
        case Expr::Like: {
            // LIKE do motor antigo distingue maiúsculas de minúsculas.
            QString s = QStringLiteral("vorn_like(") + expr(*e.kids[1], scope) + QStringLiteral(", ") +
                        expr(*e.kids[0], scope);
            if (e.kids.size() > 2)
                s += QStringLiteral(", ") + expr(*e.kids[2], scope);
            s += u')';
            return e.negated ? QStringLiteral("NOT ") + s : s;
        }
        case Expr::IsNull:
            return operand(*e.kids[0], scope) + (e.negated ? QStringLiteral(" IS NOT NULL") : QStringLiteral(" IS NULL"));
        case Expr::Paren: return u'(' + expr(*e.kids[0], scope) + u')';
        // A subquery used as a value yields its first row, so order matters and orderFree is not
        // passed, unlike for EXISTS and IN.
        case Expr::Subquery: return u'(' + select(*e.sub, scope) + u')';
        case Expr::Exists: return QStringLiteral("EXISTS (") + select(*e.sub, scope, true) + u')';
        }
        return {};
    }

    QString function(const Expr &e, const Scope *scope)
    {
        // The functions the translator accepts; another name is an error. SUM has its own version
        // for exact totals, and UPPER and LOWER have theirs because SQLite's built-in ones change
        // ASCII letters only.
        static const QHash<QString, QString> names = {
            {QStringLiteral("COUNT"), QStringLiteral("count")}, {QStringLiteral("SUM"), QStringLiteral("vorn_sum")},
            {QStringLiteral("AVG"), QStringLiteral("avg")},     {QStringLiteral("MIN"), QStringLiteral("min")},
            {QStringLiteral("MAX"), QStringLiteral("max")},     {QStringLiteral("UPPER"), QStringLiteral("vorn_upper")},
            {QStringLiteral("LOWER"), QStringLiteral("vorn_lower")},
        };
        const auto it = names.find(e.a);
        if (it == names.end()) {
            fail(QStringLiteral("função %1 desconhecida").arg(e.a), e.pos);
            return {};
        }
        const bool aggregate = e.a != QStringLiteral("UPPER") && e.a != QStringLiteral("LOWER");
        // One argument is required. This also keeps MIN and MAX aggregates: with two arguments
        // SQLite's min(a, b) is a different function that works row by row.
        const size_t wanted = 1;
        const bool star = !e.kids.empty() && e.kids[0]->kind == Expr::Star && e.kids[0]->a.isEmpty();
        if (e.kids.size() != wanted || (star && e.a != QStringLiteral("COUNT")) || (e.distinct && !aggregate)) {
            fail(QStringLiteral("argumentos inválidos para %1").arg(e.a), e.pos);
            return {};
        }
        if (star)
            return QStringLiteral("count(*)");
        return *it + u'(' + (e.distinct ? QStringLiteral("DISTINCT ") : QString()) + expr(*e.kids[0], scope) + u')';
    }

    QString cast(const Expr &e, const Scope *scope)
    {
        const Expr &value = *e.kids[0];
        const QString &type = e.a;
        if (type == QStringLiteral("DATE")) {
            // A literal is converted now, month first, and an invalid one fails the translation.
            // Other values exist only at run time and go to castDateFunction(), which reads day
            // first: 03/05/2010 is 5 March as a literal and 3 May as a built text.
            if (value.kind == Expr::String) {
                const auto iso = isoFromMonthFirst(value.a);
                if (!iso) {
                    fail(QStringLiteral("data inválida '%1' (esperado mm/dd/aaaa)").arg(value.a), value.pos);
                    return {};
                }
                return quoteText(*iso);
            }
            return QStringLiteral("vorn_cast_date(") + expr(value, scope) + u')';
        }
        if (type == QStringLiteral("CHAR") || type == QStringLiteral("CHARACTER") || type == QStringLiteral("VARCHAR")) {
            // vorn_cast_char is registered with two arguments, so a missing size is passed as
            // NULL, which it reads as no limit.
            return QStringLiteral("vorn_cast_char(") + expr(value, scope) + QStringLiteral(", ") +
                   (e.b.isEmpty() ? QStringLiteral("NULL") : e.b) + u')';
        }
        if (type == QStringLiteral("INTEGER") || type == QStringLiteral("INT") || type == QStringLiteral("SMALLINT"))
            return QStringLiteral("vorn_cast_integer(") + expr(value, scope) + u')';
        if (type == QStringLiteral("NUMERIC") || type == QStringLiteral("DECIMAL") || type == QStringLiteral("FLOAT") ||
            type == QStringLiteral("DOUBLE") || type == QStringLiteral("MONEY")) {
            // Precision and scale together select the three-argument form, which rounds and checks
            // the size. Otherwise the value is just converted to a number.
            const QStringList args = e.b.split(u',', Qt::SkipEmptyParts);
            if (args.size() == 2)
                return QStringLiteral("vorn_cast_number(") + expr(value, scope) + QStringLiteral(", ") + args[0] +
                       QStringLiteral(", ") + args[1] + u')';
            return QStringLiteral("vorn_cast_number(") + expr(value, scope) + u')';
        }
        fail(QStringLiteral("tipo %1 não é aceito em CAST").arg(type), e.pos);
        return {};
    }

    /// Name under which a select item comes out: its alias, or a plain field's name.
    static QString outputName(const SelectItem &item)
    {
        if (!item.alias.isEmpty())
            return item.alias;
        if (item.expr->kind == Expr::Column)
            return item.expr->b;
        return {};
    }

    /// `ordered`: the rows come out in an order the plan does not change (the
    /// caller does not read them in order, or an ORDER BY puts them in order).
    /// `tieBreak` (when given) comes back true when the rows compared equal by the
    /// ORDER BY need the table's own order to come out as before.
    QString core(const SelectCore &c, const Scope *parent, bool ordered, bool orderFree = false,
                 bool *tieBreak = nullptr)
    {
        // Writes one SELECT without its ORDER BY. The scope points at this core's tables and links
        // to the enclosing query; items, joins, WHERE, GROUP BY and HAVING are resolved through
        // it.
        const Scope scope{&c.from, parent};
        QString out = c.distinct ? QStringLiteral("SELECT DISTINCT ") : QStringLiteral("SELECT ");
        QStringList items;
        QStringList used;  // output names so far
        // Nome repetido sai com _1, _2..., como no motor antigo.
        const auto uniqueName = [&used](const QString &name) {
            QString candidate = name;
            // Nome, Nome, Nome come out as Nome, Nome_1, Nome_2: the number grows until the name
            // is unused, without regard to case. An explicit alias is recorded in used but is not
            // renamed.
            for (int n = 1; used.contains(candidate, Qt::CaseInsensitive); ++n)
                candidate = name + u'_' + QString::number(n);
            used << candidate;
            return candidate;
        };
        for (const SelectItem &item : c.items) {
            const Expr &e = *item.expr;
            if (e.kind == Expr::Star) {
                // With the field lists known, * becomes the columns, named as the engine named them.
                std::vector<const Source *> sources;
                for (const Source &src : c.from)
                    if (e.a.isEmpty() || src.alias.compare(e.a, Qt::CaseInsensitive) == 0)
                        sources.push_back(&src);
                if (sources.empty())
                    fail(QStringLiteral("tabela ou apelido \"%1\" desconhecido").arg(e.a), e.pos);
                // One source with unknown fields is enough to write the star as it is and let
                // SQLite expand it.
                bool known = !sources.empty();
                for (const Source *src : sources)
                    known = known && fieldsOf(src->table).has_value();
                if (!known) {
                    items << expr(e, &scope);
                    continue;
                }
                for (const Source *src : sources)
                    for (const QString &f : *fieldsOf(src->table))
                        items << quoteName(src->alias) + u'.' + quoteName(f) + QStringLiteral(" AS ") +
                                     quoteName(uniqueName(f));
                continue;
            }
            QString s = expr(e, &scope);
            if (!item.alias.isEmpty()) {
                used << item.alias;
                s += QStringLiteral(" AS ") + quoteName(item.alias);
            } else if (e.kind == Expr::Column) {
                // A plain field gets an AS as well, because SQLite does not promise the name of a
                // result column that has none.
                s += QStringLiteral(" AS ") + quoteName(uniqueName(resolveColumn(e, &scope).second));
            }
            items << s;
        }
        out += items.join(QStringLiteral(", "));
        out += QStringLiteral(" FROM ");
        for (const Source &src : c.from) {
            if (!src.join.isEmpty())
                out += src.join == QStringLiteral(",") ? QStringLiteral(", ") : u' ' + src.join + u' ';
            // The alias is needed for each table: in the SQL the tables are all called data, and
            // names such as "F"."Nome" refer to the alias.
            out += tableName(src.table) + QStringLiteral(" AS ") + quoteName(src.alias);
            if (src.on)
                out += QStringLiteral(" ON ") + expr(*src.on, &scope);
        }
        if (c.where) {
            // One row (an aggregate without GROUP BY), groups (they come out in the
            // order of their keys) or rows whose order is set by the ORDER BY or
            // does not matter: the plan may pick another index without changing
            // what the query gives. Only over one table: joins keep today's plans
            // (with SQLite's automatic indexes).
            const bool aggregate = std::any_of(c.items.begin(), c.items.end(),
                                               [](const SelectItem &i) { return hasAggregate(*i.expr); });
            const bool grouped = aggregate || !c.groupBy.empty();
            // True for one table when the order of the rows is not read, or when the result is
            // ordered or grouped and not DISTINCT. DISTINCT is kept out because its rows may come
            // out in the order they are read, which another index would change.
            const bool planFree = c.from.size() == 1 && (orderFree || (!c.distinct && (ordered || grouped)));
            int added = 0;
            const QString where = condition(*c.where, &scope, planFree, &added);
            // Rows equal by the ORDER BY came out in the table's order (read
            // whole); through an index they would come out in the index's order.
            if (tieBreak && added > 0 && !orderFree && !grouped)
                *tieBreak = true;
            out += QStringLiteral(" WHERE ") + where;
        }
        if (!c.groupBy.empty()) {
            QStringList terms;
            for (const auto &g : c.groupBy)
                terms << groupTerm(*g, c, &scope);
            out += QStringLiteral(" GROUP BY ") + terms.join(QStringLiteral(", "));
        }
        if (c.having)
            out += QStringLiteral(" HAVING ") + expr(*c.having, &scope);
        return out;
    }

    QString groupTerm(const Expr &g, const SelectCore &c, const Scope *scope)
    {
        if (g.kind == Expr::Number) {  // GROUP BY 1: the first column of the list, as SQLite also reads it
            const bool star = std::any_of(c.items.begin(), c.items.end(),
                                          [](const SelectItem &i) { return i.expr->kind == Expr::Star; });
            // GROUP BY 2 is passed on as a position after a range check. A star in the list hides
            // the number of columns, so then just numbers below 1 are refused.
            const int n = g.a.toInt();
            if (n < 1 || (!star && n > int(c.items.size())))
                fail(QStringLiteral("GROUP BY %1 fora da lista de colunas").arg(g.a), g.pos);
            return g.a;
        }
        return expr(g, scope);
    }

    /// `orderFree`: the caller does not read the rows in order (IN, EXISTS).
    QString select(const Select &s, const Scope *parent, bool orderFree = false)
    {
        // UNION orders by every column after the ORDER BY ones, so the order of
        // its rows does not depend on the plan; UNION ALL keeps each part's order.
        const bool unionOnly = std::all_of(s.ops.begin(), s.ops.end(), [](const QString &op) { return op == QStringLiteral("UNION"); });
        const bool ordered = orderFree || (!s.orderBy.empty() && unionOnly);
        bool tieBreak = false;
        // The tie-break is asked for with a single core only: the rows of a compound no longer
        // belong to one table whose order could be restored.
        QString out = core(s.cores[0], parent, ordered, orderFree, s.cores.size() == 1 ? &tieBreak : nullptr);
        for (size_t i = 1; i < s.cores.size(); ++i)
            out += u' ' + s.ops[int(i - 1)] + u' ' + core(s.cores[i], parent, ordered, orderFree);
        if (!s.orderBy.empty()) {
            const SelectCore &first = s.cores[0];
            const Scope scope{&first.from, parent};
            const bool compound = s.cores.size() > 1;
            QStringList terms;
            for (const OrderItem &o : s.orderBy) {
                QString term;
                const Expr &e = *o.expr;
                if (e.kind == Expr::Number) {
                    term = e.a;
                } else if (e.kind == Expr::Column) {
                    // Ordem por coluna da lista: pelo nome de saída ou pela posição.
                    int position = 0;
                    bool starBefore = false;
                    // Looks for the term in the select list and prefers its position: SELECT Nome,
                    // Valor AS V ... ORDER BY V DESC ends in ORDER BY 2 DESC. A position still
                    // fits when uniqueName() has changed the name. An unqualified term is matched
                    // against output names; a qualified one matches a plain field without alias.
                    for (size_t i = 0; i < first.items.size() && !position; ++i) {
                        const SelectItem &item = first.items[i];
                        if (item.expr->kind == Expr::Star) {
                            starBefore = true;
                            continue;
                        }
                        if (e.a.isEmpty()) {
                            if (outputName(item).compare(e.b, Qt::CaseInsensitive) == 0)
                                position = int(i) + 1;
                        } else if (item.alias.isEmpty() && item.expr->kind == Expr::Column &&
                                   item.expr->a.compare(e.a, Qt::CaseInsensitive) == 0 &&
                                   item.expr->b.compare(e.b, Qt::CaseInsensitive) == 0) {
                            position = int(i) + 1;
                        }
                    }
                    if (position && starBefore)  // * spreads into columns: the position is not known
                        term = e.a.isEmpty() ? quoteName(outputName(first.items[size_t(position - 1)]))
                                             : expr(e, &scope);
                    else if (position)
                        term = QString::number(position);
                    else if (compound && e.a.isEmpty())
                        term = quoteName(e.b);  // SQLite matches it against the result's column names
                    else if (compound)
                        fail(QStringLiteral("ORDER BY de UNION deve citar uma coluna da lista"), e.pos);
                    else
                        term = expr(e, &scope);
                } else if (compound) {
                    // After a UNION there are no table rows left to compute from, so an expression
                    // cannot be a sort term; a position or the name of a result column can.
                    fail(QStringLiteral("ORDER BY de UNION deve citar uma coluna da lista"), e.pos);
                } else {
                    term = expr(e, &scope);
                }
                terms << term + (o.desc ? QStringLiteral(" DESC") : QString());
            }
            // Added as the last term, so it decides just between rows that the ORDER BY leaves
            // equal. from[0] is the right table, because tieBreak is set for queries over one
            // table alone.
            if (tieBreak)
                terms << quoteName(first.from[0].alias) + QStringLiteral(".rowid");
            out += QStringLiteral(" ORDER BY ") + terms.join(QStringLiteral(", "));
        }
        return out;
    }
};

void collectParameters(const Expr &e, QStringList &out);

void collectParameters(const Select &s, QStringList &out)
{
    // Visits the places of a SELECT where an expression can stand, joins and nested queries
    // included. Names are listed once, without regard to case, in the spelling met first. A new
    // member that holds expressions must be visited here too, or its parameters would be missing
    // from the list.
    for (const SelectCore &c : s.cores) {
        for (const SelectItem &i : c.items)
            collectParameters(*i.expr, out);
        for (const Source &src : c.from)
            if (src.on)
                collectParameters(*src.on, out);
        if (c.where)
            collectParameters(*c.where, out);
        for (const auto &g : c.groupBy)
            collectParameters(*g, out);
        if (c.having)
            collectParameters(*c.having, out);
    }
    for (const OrderItem &o : s.orderBy)
        collectParameters(*o.expr, out);
}

void collectParameters(const Expr &e, QStringList &out)
{
    if (e.kind == Expr::Param && !out.contains(e.a, Qt::CaseInsensitive))
        out << e.a;
    for (const auto &k : e.kids)
        collectParameters(*k, out);
    if (e.sub)
        collectParameters(*e.sub, out);
}

} // namespace

Result<TranslatedSql> translateLocalSql(const QString &localSql)
{
    // With an empty lookup no field list is known: field names and stars are written as typed, and
    // a missing field is left for SQLite to report.
    return translateLocalSql(localSql, SqlFieldLookup());
}

Result<TranslatedSql> translateLocalSql(const QString &localSql, const SqlFieldLookup &fields)
{
    // Works in stages: tokens, tree, SQL text, parameter list. A failure ends the call at its
    // stage and gives the error alone, with no partial result.
    auto tokens = tokenize(localSql);
    if (!tokens)
        return tokens.error();
    Parser parser(std::move(*tokens));
    auto st = parser.parseStatement();
    if (!st)
        return st.error();

    TranslatedSql out;
    // Writer keeps a reference to this list, so it must be filled before Writer is built and not
    // change afterwards. Its order gives the schema numbers used in the text.
    out.tables = parser.tables;
    out.isSelect = st->kind == ParsedStatement::SelectStmt;
    Writer writer(out.tables, fields);
    out.sql = writer.statement(*st);
    if (writer.error)
        return *writer.error;

    if (st->select)
        collectParameters(*st->select, out.parameters);
    for (const auto &row : st->insertRows)
        for (const auto &v : row)
            collectParameters(*v, out.parameters);
    for (const auto &as : st->assignments)
        collectParameters(*as.value, out.parameters);
    if (st->where)
        collectParameters(*st->where, out.parameters);
    return out;
}

// ---------------------------------------------------------------- SQL functions

namespace {

QString argText(sqlite3_value *v)
{
    // sqlite3_value_text() has to come before sqlite3_value_bytes(): the first turns the value
    // into UTF-8 and the second then gives the length of that form.
    const auto *p = reinterpret_cast<const char *>(sqlite3_value_text(v));
    return QString::fromUtf8(p, sqlite3_value_bytes(v));
}

void resultText(sqlite3_context *ctx, const QString &s)
{
    const QByteArray u = s.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, as u is gone when this
    // function returns.
    sqlite3_result_text(ctx, u.constData(), int(u.size()), SQLITE_TRANSIENT);
}

void resultError(sqlite3_context *ctx, const QString &message)
{
    const QByteArray u = message.toUtf8();
    sqlite3_result_error(ctx, u.constData(), int(u.size()));
}

void upperFunction(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    // NULL is answered before the text is read, because argText() would turn it into an empty text
    // and a blank field would no longer be NULL.
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    resultText(ctx, argText(argv[0]).toUpper());
}

void lowerFunction(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    resultText(ctx, argText(argv[0]).toLower());
}

// '%' any run of characters, '_' one character; the escape character makes the
// next pattern character literal. Case-sensitive, whole characters (not bytes).
bool likeMatch(QStringView pattern, QStringView text, QChar escape, bool hasEscape)
{
    // p and t walk the pattern and the text together. starP is the pattern position after the last
    // %, and starT the text position from which that % is being tried. Remembering one % is
    // enough, since the part before it has already matched as early as it could; this also avoids
    // recursion.
    qsizetype p = 0, t = 0;
    qsizetype starP = -1, starT = 0;
    while (t < text.size()) {
        if (p < pattern.size()) {
            QChar pc = pattern[p];
            if (hasEscape && pc == escape && p + 1 < pattern.size()) {
                // The escape and the character after it stand for one literal character; on a
                // mismatch control falls to the backtracking below. An escape at the very end of
                // the pattern has nothing to protect and is handled as if it were no escape.
                if (pattern[p + 1] == text[t]) {
                    p += 2;
                    ++t;
                    continue;
                }
            } else if (pc == u'%') {
                starP = ++p;
                starT = t;
                continue;
            } else if (pc == u'_' || pc == text[t]) {
                ++p;
                ++t;
                continue;
            }
        }
        if (starP < 0)
            return false;
        // After a mismatch the last % takes one more character and matching starts again behind
        // it. With %ab on aab, the first try matches a and fails on the second a; with starT at 1
        // the rest matches ab.
        p = starP;
        t = ++starT;
    }
    // The text is used up, so what remains of the pattern may consist of % signs only, which also
    // match nothing.
    while (p < pattern.size() && pattern[p] == u'%')
        ++p;
    return p == pattern.size();
}

void likeFunction(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    // A NULL argument gives NULL, and NOT of that is NULL too, so a blank field satisfies neither
    // LIKE nor NOT LIKE.
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            return sqlite3_result_null(ctx);
    const QString pattern = argText(argv[0]);
    const QString text = argText(argv[1]);
    QChar escape;
    if (argc > 2) {
        const QString e = argText(argv[2]);
        if (e.size() != 1)
            return resultError(ctx, QStringLiteral("ESCAPE deve ser um único caractere"));
        escape = e[0];
    }
    sqlite3_result_int(ctx, likeMatch(pattern, text, escape, argc > 2) ? 1 : 0);
}

// Soma com compensação (Neumaier): valores em REAL somados sem perder os
// centavos que uma soma simples perde em milhares de linhas.
// SQLite hands the aggregate context zero-filled: every member starts at zero.
struct SumState {
    double sum;
    double compensation;
    // Exact total kept beside the floating one; sumFinal() returns it when the values were
    // integers.
    sqlite3_int64 isum;
    // Tells a group that holds nothing but NULL, whose sum is NULL, from one whose sum is 0.
    bool any;
    bool sawNonInteger;
    bool overflow;
};

void sumStep(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    auto *s = static_cast<SumState *>(sqlite3_aggregate_context(ctx, sizeof(SumState)));
    if (!s)
        return sqlite3_result_error_nomem(ctx);
    const int type = sqlite3_value_numeric_type(argv[0]);
    if (type == SQLITE_NULL)
        return;
    s->any = true;
    if (type == SQLITE_INTEGER && !s->sawNonInteger && !s->overflow) {
        if (__builtin_add_overflow(s->isum, sqlite3_value_int64(argv[0]), &s->isum))
            s->overflow = true;
    } else {
        s->sawNonInteger = true;
    }
    // The floating total runs from the first value, integers included, so a REAL that arrives
    // later finds a complete sum to add to.
    const double x = sqlite3_value_double(argv[0]);
    const double t = s->sum + x;
    // t has lost the low digits of the smaller operand. Subtracting t from the bigger one and
    // adding the smaller recovers them: with a sum of 1e16 and x = 1, t is 1e16 again and the
    // compensation gains 1. sumFinal() adds it back once.
    if (std::fabs(s->sum) >= std::fabs(x))
        s->compensation += (s->sum - t) + x;
    else
        s->compensation += (x - t) + s->sum;
    s->sum = t;
}

void sumFinal(sqlite3_context *ctx)
{
    // Size 0 asks for the existing context without creating one, so the pointer is null when no
    // row reached sumStep().
    auto *s = static_cast<SumState *>(sqlite3_aggregate_context(ctx, 0));
    if (!s || !s->any)
        return sqlite3_result_null(ctx);
    if (!s->sawNonInteger) {
        if (s->overflow)
            return sqlite3_result_error(ctx, "integer overflow", -1);
        return sqlite3_result_int64(ctx, s->isum);
    }
    sqlite3_result_double(ctx, s->sum + s->compensation);
}

/// Data no formato do motor para texto montado em tempo de execução:
/// dd/mm/aa (ano 20aa) ou dd/mm/aaaa; aceita também a data já em ISO.
void castDateFunction(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    const QString text = argText(argv[0]).trimmed();
    if (text.isEmpty())
        return sqlite3_result_null(ctx);
    static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})( \\d{2}:\\d{2}:\\d{2})?$"));
    static const QRegularExpression dmy(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{2}|\\d{4})$"));
    // '01/' || '03/2010' gives 2010-03-01, and 05/03/10 gives 2010-03-05. A time after an ISO date
    // is dropped. When neither pattern matches, d stays a default, invalid QDate, so a wrong shape
    // and an impossible date end in the same error below.
    QDate d;
    if (const auto m = iso.match(text); m.hasMatch()) {
        d = QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    } else if (const auto m2 = dmy.match(text); m2.hasMatch()) {
        int year = m2.captured(3).toInt();
        if (m2.captured(3).size() == 2)
            year += 2000;
        d = QDate(year, m2.captured(2).toInt(), m2.captured(1).toInt());
    }
    if (!d.isValid())
        return resultError(ctx, QStringLiteral("Data inválida: '%1'").arg(text));
    resultText(ctx, d.toString(QStringLiteral("yyyy-MM-dd")));
}

QString numberText(double v)
{
    // Whole numbers are written without point or exponent: 5.0 gives 5. Below 1e15 they convert to
    // qint64 exactly. Other values get up to 15 significant digits, which hides binary noise: 0.1
    // + 0.2 gives 0.3.
    if (std::isfinite(v) && v == std::trunc(v) && std::fabs(v) < 1e15)
        return QString::number(qint64(v));
    return QString::number(v, 'g', 15);
}

void castCharFunction(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    QString text;
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_NULL: return sqlite3_result_null(ctx);
    case SQLITE_INTEGER: text = QString::number(sqlite3_value_int64(argv[0])); break;
    case SQLITE_FLOAT: text = numberText(sqlite3_value_double(argv[0])); break;
    default: {
        text = argText(argv[0]);
        // Datas guardadas em ISO saem como o motor as escrevia: dd/mm/aaaa.
        static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})$"));
        // A text that is an ISO date and nothing else is turned round: 2010-03-15 becomes
        // 15/03/2010. This comes before the size limit, so CHAR(5) keeps 15/03.
        if (const auto m = iso.match(text); m.hasMatch())
            text = m.captured(3) + u'/' + m.captured(2) + u'/' + m.captured(1);
    }
    }
    if (sqlite3_value_type(argv[1]) != SQLITE_NULL) {
        const int size = sqlite3_value_int(argv[1]);
        if (size >= 0 && text.size() > size)
            text.truncate(size);
    }
    resultText(ctx, text);
}

/// Texto numérico: sinal opcional, dígitos, separador decimal '.' ou ','.
std::optional<QString> decimalText(const QString &raw)
{
    static const QRegularExpression re(QStringLiteral("^[+-]?(\\d+([.,]\\d*)?|[.,]\\d+)$"));
    QString t = raw.trimmed();
    // One separator is allowed: 12,5 becomes 12.5, while 1.234,56 is refused rather than read as
    // another number.
    if (!re.match(t).hasMatch())
        return std::nullopt;
    t.replace(u',', u'.');
    return t;
}

bool numericArgument(sqlite3_context *ctx, sqlite3_value *v, double &out, bool &isNull)
{
    // There are three outcomes: true with out set, true with isNull set for NULL or blank text,
    // and false once an error has been given to SQLite. On false the caller has to return at once.
    isNull = false;
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL: isNull = true; return true;
    case SQLITE_INTEGER:
    case SQLITE_FLOAT: out = sqlite3_value_double(v); return true;
    default: {
        const QString raw = argText(v);
        if (raw.trimmed().isEmpty()) {
            isNull = true;
            return true;
        }
        const auto t = decimalText(raw);
        if (!t) {
            resultError(ctx, QStringLiteral("Valor não numérico: '%1'").arg(raw));
            return false;
        }
        out = t->toDouble();
        return true;
    }
    }
}

void castNumberFunction(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    double v = 0;
    bool isNull = false;
    if (!numericArgument(ctx, argv[0], v, isNull))
        return;
    if (isNull)
        return sqlite3_result_null(ctx);
    if (argc == 3) {
        // The bounds keep the arithmetic below in range: 10 to the 18th still fits a qint64, and
        // the digit read at dot + 1 + scale exists because the text has scale + 6 decimals.
        const int precision = std::clamp(sqlite3_value_int(argv[1]), 1, 18);
        const int scale = std::clamp(sqlite3_value_int(argv[2]), 0, 15);
        // Arredonda sobre o texto decimal (metade para longe do zero), não sobre
        // o binário: 1.005 com duas casas dá 1.01.
        const QString text = QString::number(std::fabs(v), 'f', scale + 6);
        // For 1.005 with scale 2 the text is 1.00500000. The digits 1 and 00 give 100 units, the
        // next digit is 5, so units becomes 101 and the result 1.01. The sign is set aside and put
        // back at the end, so -1.005 gives -1.01.
        const bool negative = v < 0;
        const int dot = int(text.indexOf(u'.'));
        qint64 units = QString(text.left(dot) + text.mid(dot + 1, scale)).toLongLong();
        if (text[dot + 1 + scale] >= u'5')
            ++units;
        // Compared in units of the last decimal and after rounding: NUMERIC(5,2) allows 99999
        // units, that is 999.99, and 999.995 rounds to 100000 units and is refused.
        const qint64 limit = qint64(std::pow(10.0, std::max(precision, scale)));
        if (units >= limit)
            return resultError(ctx, QStringLiteral("Valor %1 não cabe em NUMERIC(%2,%3)")
                                        .arg(numberText(v)).arg(precision).arg(scale));
        v = double(units) / std::pow(10.0, scale);
        if (negative)
            v = -v;
    }
    sqlite3_result_double(ctx, v);
}

void castIntegerFunction(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    double v = 0;
    bool isNull = false;
    // An integer is passed on untouched; going through double it could lose digits above 2 to the
    // 53rd.
    if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER)
        return sqlite3_result_int64(ctx, sqlite3_value_int64(argv[0]));
    if (!numericArgument(ctx, argv[0], v, isNull))
        return;
    if (isNull)
        return sqlite3_result_null(ctx);
    // Written as a negated test so that NaN, for which the comparison is false, is refused too.
    // 9.2e18 lies just under the largest qint64, which keeps the cast below defined.
    if (!(std::fabs(v) < 9.2e18))
        return resultError(ctx, QStringLiteral("Valor fora do limite de inteiro"));
    // Cuts towards zero: 2.7 gives 2 and -2.7 gives -2.
    sqlite3_result_int64(ctx, sqlite3_int64(std::trunc(v)));
}

} // namespace

// Functions belong to one connection, so this has to run on each one that executes translated SQL,
// before the text is prepared. Names and argument counts must match what Writer writes; vorn_like
// and vorn_cast_number are registered twice because their last arguments are optional.
void registerLocalSqlFunctions(sqlite3 *db)
{
    registerCollations(db);
    // The results depend on the arguments alone, which is what SQLITE_DETERMINISTIC states. It
    // lets SQLite compute a call with constant arguments once instead of for each row.
    constexpr int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function(db, "vorn_upper", 1, flags, nullptr, upperFunction, nullptr, nullptr);
    sqlite3_create_function(db, "vorn_lower", 1, flags, nullptr, lowerFunction, nullptr, nullptr);
    sqlite3_create_function(db, "vorn_like", 2, flags, nullptr, likeFunction, nullptr, nullptr);
    sqlite3_create_function(db, "vorn_like", 3, flags, nullptr, likeFunction, nullptr, nullptr);
    sqlite3_create_function(db, "vorn_sum", 1, flags, nullptr, nullptr, sumStep, sumFinal);
    sqlite3_create_function(db, "vorn_cast_date", 1, flags, nullptr, castDateFunction, nullptr, nullptr);
    sqlite3_create_function(db, "vorn_cast_char", 2, flags, nullptr, castCharFunction, nullptr, nullptr);
    sqlite3_create_function(db, "vorn_cast_number", 1, flags, nullptr, castNumberFunction, nullptr, nullptr);
    sqlite3_create_function(db, "vorn_cast_number", 3, flags, nullptr, castNumberFunction, nullptr, nullptr);
    sqlite3_create_function(db, "vorn_cast_integer", 1, flags, nullptr, castIntegerFunction, nullptr, nullptr);
    // Stops SQLite from reading an unknown double-quoted name as a text. Writer puts names in
    // double quotes, so without this a misspelt field could yield its own name as a value instead
    // of an error.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
}

} // namespace platform::db
