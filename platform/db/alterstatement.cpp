// ALTER TABLE parsing and application.
#include "platform/db/alterstatement.h"

#include "platform/db/errors.h"
#include "platform/db/tablefile.h"

#include <QRegularExpression>

namespace platform::db {
namespace {

// Turns ALTER TABLE text into a list of field additions and drops, then applies that list to a
// table file. Scanner reads the text from left to right, parseType turns an SQL type into a
// FieldDef, and parseAlterStatement joins both into an AlterStatement without touching a file.
// applyAlterStatement first tries the actions on a copy of the structure and only then changes the
// table. Syntax errors are built here, with one common prefix.
Error alterError(const QString &what) { return dbError(DbErrorCode::SqlError, QStringLiteral("ALTER TABLE inválido: ") + what); }

// A read position over the statement text. The reading methods skip blanks first and move past a
// token only when it matches, so a caller can try one alternative after another.
class Scanner {
public:
    explicit Scanner(const QString &s) : m_s(s) {}
    void skipBlanks()
    {
        while (m_i < m_s.size() && m_s.at(m_i).isSpace())
            ++m_i;
    }
    // A semicolon counts as the end, so a statement may be closed with one.
    bool atEnd()
    {
        skipBlanks();
        return m_i >= m_s.size() || m_s.at(m_i) == QLatin1Char(';');
    }
    bool peekChar(QChar c)
    {
        skipBlanks();
        return m_i < m_s.size() && m_s.at(m_i) == c;
    }
    bool takeChar(QChar c)
    {
        if (!peekChar(c))
            return false;
        ++m_i;
        return true;
    }
    // A word, or a quoted name ("..." or '...').
    std::optional<QString> name(bool *quoted = nullptr)
    {
        skipBlanks();
        if (m_i >= m_s.size())
            return std::nullopt;
        const QChar q = m_s.at(m_i);
        if (q == QLatin1Char('"') || q == QLatin1Char('\'')) {
            // Only the same quote character closes the name, so the other kind may appear inside
            // it.
            const int close = m_s.indexOf(q, m_i + 1);
            if (close < 0)
                return std::nullopt;
            // Drops both quotes: for "ENTR0001.DB" at position 0 the closing quote is at 12, so 11
            // characters are taken from position 1.
            const QString out = m_s.mid(m_i + 1, close - m_i - 1);
            m_i = close + 1;
            if (quoted)
                *quoted = true;
            return out;
        }
        const int start = m_i;
        // Dot and colon belong to a bare word, so ENTR0001.DB and :Alias:File are read whole.
        // Slashes do not, so a path with folders has to be quoted.
        while (m_i < m_s.size() && (m_s.at(m_i).isLetterOrNumber() || m_s.at(m_i) == QLatin1Char('_')
                                    || m_s.at(m_i) == QLatin1Char('.') || m_s.at(m_i) == QLatin1Char(':')))
            ++m_i;
        if (m_i == start)
            return std::nullopt;
        if (quoted)
            *quoted = false;
        return m_s.mid(start, m_i - start);
    }
    bool keyword(const char *word)
    {
        skipBlanks();
        const QLatin1String w(word);
        if (m_s.mid(m_i, w.size()).compare(w, Qt::CaseInsensitive) != 0)
            return false;
        const int after = m_i + int(w.size());
        // Only a whole word matches: CHAR is refused on CHARACTER(4) because a letter follows.
        // This lets parseType test TIME, INT and similar words without depending on their order.
        if (after < m_s.size() && (m_s.at(after).isLetterOrNumber() || m_s.at(after) == QLatin1Char('_')))
            return false;
        m_i = after;
        return true;
    }
    std::optional<int> number()
    {
        skipBlanks();
        const int start = m_i;
        while (m_i < m_s.size() && m_s.at(m_i).isDigit())
            ++m_i;
        if (m_i == start)
            return std::nullopt;
        // toInt gives 0 when the digits overflow an int, and parseType then refuses that size for
        // a text field.
        return m_s.mid(start, m_i - start).toInt();
    }

private:
    // Held by reference, so the text must outlive the scanner.
    const QString &m_s;
    int m_i = 0;
};

Result<FieldDef> parseType(Scanner &in, const QString &name)
{
    FieldDef f{name, FieldKind::Text, 0};
    // Reads the optional size after any type name. The kind is set first because it decides below
    // whether the size is kept.
    auto sized = [&](FieldKind kind) -> Result<FieldDef> {
        f.kind = kind;
        if (in.takeChar(QLatin1Char('('))) {
            auto n = in.number();
            if (!n)
                return alterError(QStringLiteral("tamanho do campo ") + name);
            f.size = *n;
            // Further numbers are checked but not stored: NUMERIC(10,2) reads 10, then reads the 2
            // and drops it.
            while (in.takeChar(QLatin1Char(','))) {
                if (!in.number())
                    return alterError(QStringLiteral("tamanho do campo ") + name);
            }
            if (!in.takeChar(QLatin1Char(')')))
                return alterError(QStringLiteral("falta ')' no campo ") + name);
        }
        // Only text fields keep a size; the other kinds store 0 whatever was written.
        if (kind != FieldKind::Text)
            f.size = 0;
        return f;
    };
    if (in.keyword("CHARACTER") || in.keyword("CHAR") || in.keyword("VARCHAR") || in.keyword("ALPHA")) {
        auto r = sized(FieldKind::Text);
        // CHARACTER without parentheses leaves the size at 0 and is refused here, as is
        // CHARACTER(0). An error from sized itself passes through unchanged.
        if (r && r->size <= 0)
            return alterError(QStringLiteral("campo texto sem tamanho: ") + name);
        return r;
    }
    if (in.keyword("MONEY"))
        return sized(FieldKind::Money);
    if (in.keyword("NUMERIC") || in.keyword("DECIMAL") || in.keyword("NUMBER") || in.keyword("FLOAT"))
        return sized(FieldKind::Number);
    if (in.keyword("TIMESTAMP"))
        return sized(FieldKind::Timestamp);
    if (in.keyword("DATE"))
        return sized(FieldKind::Date);
    if (in.keyword("TIME"))
        return sized(FieldKind::Time);
    if (in.keyword("SMALLINT"))
        return sized(FieldKind::SmallInt);
    if (in.keyword("INTEGER") || in.keyword("INT"))
        return sized(FieldKind::Integer);
    if (in.keyword("BOOLEAN") || in.keyword("LOGICAL"))
        return sized(FieldKind::Logical);
    if (in.keyword("AUTOINC"))
        return sized(FieldKind::AutoIncrement);
    if (in.keyword("BLOB"))
        return sized(FieldKind::Memo);
    return alterError(QStringLiteral("tipo desconhecido do campo ") + name);
}

} // namespace

// Looks only at the two opening words, so a statement accepted here can still fail in
// parseAlterStatement.
bool isAlterStatement(const QString &sql)
{
    static const QRegularExpression re(QStringLiteral("^\\s*ALTER\\s+TABLE\\b"), QRegularExpression::CaseInsensitiveOption);
    return re.match(sql).hasMatch();
}

Result<AlterStatement> parseAlterStatement(const QString &sql)
{
    Scanner in(sql);
    if (!in.keyword("ALTER") || !in.keyword("TABLE"))
        return alterError(QStringLiteral("esperado ALTER TABLE"));
    AlterStatement st;
    bool quoted = false;
    auto table = in.name(&quoted);
    if (!table)
        return alterError(QStringLiteral("tabela não informada"));
    QString ref = *table;
    // ":Alias:File" names the alias's folder.
    if (ref.startsWith(QLatin1Char(':'))) {
        // For ":Alias:File" the second colon is at 6, so database becomes ":Alias:" with both
        // colons and file becomes "File". Without a second colon the whole name stays as the file.
        const int second = ref.indexOf(QLatin1Char(':'), 1);
        if (second > 0) {
            st.database = ref.left(second + 1);
            ref = ref.mid(second + 1);
        }
    } else {
        // Either slash may separate the folder, and the last one wins: "dados/ENTR0001.DB" gives
        // database "dados", without the slash, and file "ENTR0001.DB".
        const int slash = std::max(ref.lastIndexOf(QLatin1Char('/')), ref.lastIndexOf(QLatin1Char('\\')));
        if (slash >= 0) {
            st.database = ref.left(slash);
            ref = ref.mid(slash + 1);
        }
    }
    st.file = ref;
    // The body runs before the comma is tested, so at least one action is required and a trailing
    // comma is an error.
    do {
        AlterAction action;
        if (in.keyword("ADD"))
            action.kind = AlterAction::Kind::Add;
        else if (in.keyword("DROP"))
            action.kind = AlterAction::Kind::Drop;
        else
            return alterError(QStringLiteral("esperado ADD ou DROP"));
        (void)in.keyword("COLUMN");
        // The optional word COLUMN has been consumed by now, so a field with that very name must
        // be quoted.
        auto name = in.name();
        if (!name)
            return alterError(QStringLiteral("nome do campo"));
        if (action.kind == AlterAction::Kind::Add) {
            auto type = parseType(in, *name);
            if (!type)
                return type.error();
            action.field = *type;
        } else {
            action.field.name = *name;
        }
        st.actions.push_back(action);
    } while (in.takeChar(QLatin1Char(',')));
    if (!in.atEnd())
        return alterError(QStringLiteral("texto inesperado no fim"));
    return st;
}

Status applyAlterStatement(const QString &path, const AlterStatement &statement)
{
    const TableFile file(path);
    auto def = file.definition();
    if (!def)
        return def.error();
    // Check the whole statement against the structure before changing anything.
    TableDef probe = *def;
    // The copy changes along with each action, so the checks respect order: "DROP X, ADD X" passes
    // because X is already gone, while adding X twice fails on the second ADD.
    for (const AlterAction &a : statement.actions) {
        const int at = probe.fieldIndex(a.field.name);
        if (a.kind == AlterAction::Kind::Add) {
            if (at >= 0)
                return dbError(DbErrorCode::SqlError, QStringLiteral("Campo já existe: ") + a.field.name, path);
            probe.fields.push_back(a.field);
        } else {
            if (at < 0)
                return dbError(DbErrorCode::FieldNotFound, QStringLiteral("Campo não encontrado: ") + a.field.name, path);
            probe.fields.erase(probe.fields.begin() + at);
        }
    }
    // "DROP X, ADD X <type>" in one statement changes X: its values are kept
    // (converted, and cut to a narrower size) instead of being lost with the drop.
    std::vector<bool> done(statement.actions.size(), false);
    for (size_t i = 0; i < statement.actions.size(); ++i) {
        // Skips an ADD that was already carried out together with its DROP.
        if (done[i])
            continue;
        const AlterAction &a = statement.actions[i];
        if (a.kind == AlterAction::Kind::Drop) {
            // The size of the list stands for "no matching ADD found".
            size_t readd = statement.actions.size();
            // Only later actions are searched, ignoring case. In "DROP X, ADD X DATE" action 0
            // finds action 1 and both become one changeField; "ADD X, DROP X" is not paired and
            // runs as written.
            for (size_t j = i + 1; j < statement.actions.size(); ++j)
                if (!done[j] && statement.actions[j].kind == AlterAction::Kind::Add
                    && statement.actions[j].field.name.compare(a.field.name, Qt::CaseInsensitive) == 0) {
                    readd = j;
                    break;
                }
            if (readd < statement.actions.size()) {
                done[readd] = true;
                if (Status s = file.changeField(a.field.name, statement.actions[readd].field); !s)
                    return s;
                continue;
            }
        }
        // Unpaired actions run one by one in the order written; the first failure returns its
        // status and the rest are not tried.
        Status s = a.kind == AlterAction::Kind::Add ? file.addField(a.field) : file.dropField(a.field.name);
        if (!s)
            return s;
    }
    return {};
}

} // namespace platform::db
