// Parser and SQL translation of the engine's filter expressions.
#include "platform/db/filterexpression.h"

#include "platform/db/errors.h"

#include <vector>

namespace platform::db {

// Turns filter text into a condition tree, and the tree into an SQL condition with bound values.
// The text goes through tokenize() to Parser, which links Node objects by recursive descent;
// toSql() later walks them with a Translator that writes the SQL and collects the binds. A
// finished tree is reached through pointers to const, so copies of a FilterExpression share it and
// translation leaves it unchanged. Parsing knows nothing of the table: fields are resolved and
// literals converted in toSql(), so a text that parses can still fail there.
struct FilterExpression::Node {
    enum class Kind { And, Or, Not, Compare, IsNull, IsNotNull } kind = Kind::Compare;
    // And and Or use both children and Not uses left; for Compare and the null tests both stay
    // null, as their data sits in a and b.
    std::shared_ptr<const Node> left, right;
    // Compare: operands are a field or a literal.
    struct Operand {
        bool isField = false;
        bool isNull = false;
        QString text;        // field name or literal text
        bool quoted = false; // literal written between quotes
    } a, b;
    // Kept in SQL spelling, because compare() writes it into the statement as it is.
    QString op;  // = <> < > <= >=
};

namespace {

using Node = FilterExpression::Node;

struct Token {
    enum class Type { Field, Ident, String, Number, Op, LParen, RParen, End } type = Type::End;
    QString text;
};

Error syntaxError(const QString &what) { return dbError(DbErrorCode::FilterSyntax, QStringLiteral("Filtro inválido: ") + what); }

// Each branch consumes one whole token and moves i past it; a character that no branch accepts is
// an error. Brackets and quotes are tested before words, so an "and" or a parenthesis inside them
// is plain content.
Result<std::vector<Token>> tokenize(const QString &s)
{
    std::vector<Token> out;
    int i = 0;
    const int n = s.size();
    while (i < n) {
        const QChar c = s.at(i);
        if (c.isSpace()) { ++i; continue; }
        if (c == QLatin1Char('[')) {
            // The name runs to the first closing bracket and there is no escape for one, so a
            // field name cannot contain ']'. Spaces are kept: [Data Base] gives Data Base.
            const int close = s.indexOf(QLatin1Char(']'), i + 1);
            if (close < 0)
                return syntaxError(QStringLiteral("falta ']'"));
            out.push_back({Token::Type::Field, s.mid(i + 1, close - i - 1)});
            i = close + 1;
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            QString text;
            int j = i + 1;
            bool closed = false;
            while (j < n) {
                if (s.at(j) == c) {
                    // A doubled quote of the same kind stands for one: 'D''Ouro' gives D'Ouro. The
                    // other kind of quote needs no doubling.
                    if (j + 1 < n && s.at(j + 1) == c) { text += c; j += 2; continue; }
                    closed = true;
                    break;
                }
                text += s.at(j++);
            }
            if (!closed)
                return syntaxError(QStringLiteral("texto sem aspas de fechamento"));
            out.push_back({Token::Type::String, text});
            i = j + 1;
            continue;
        }
        if (c == QLatin1Char('(')) { out.push_back({Token::Type::LParen, {}}); ++i; continue; }
        if (c == QLatin1Char(')')) { out.push_back({Token::Type::RParen, {}}); ++i; continue; }
        if (c == QLatin1Char('=') || c == QLatin1Char('<') || c == QLatin1Char('>') || c == QLatin1Char('!')) {
            QString op(c);
            if (i + 1 < n && (s.at(i + 1) == QLatin1Char('=') || (c == QLatin1Char('<') && s.at(i + 1) == QLatin1Char('>'))))
                op += s.at(++i);
            ++i;
            if (op == QStringLiteral("!="))
                op = QStringLiteral("<>");
            if (op == QStringLiteral("!") || op == QStringLiteral("=="))
                return syntaxError(op);
            out.push_back({Token::Type::Op, op});
            continue;
        }
        // A minus sign or a leading point belongs to the number when a digit follows, so -5 is one
        // token and there is no subtraction. Points and commas are taken freely, which keeps
        // 1.234,56 whole; whether it is a valid value is settled by toStorage() in
        // Translator::compare().
        if (c.isDigit() || ((c == QLatin1Char('-') || c == QLatin1Char('.')) && i + 1 < n && s.at(i + 1).isDigit())) {
            int j = i + 1;
            while (j < n && (s.at(j).isDigit() || s.at(j) == QLatin1Char('.') || s.at(j) == QLatin1Char(',')))
                ++j;
            out.push_back({Token::Type::Number, s.mid(i, j - i)});
            i = j;
            continue;
        }
        if (c.isLetter() || c == QLatin1Char('_')) {
            int j = i + 1;
            while (j < n && (s.at(j).isLetterOrNumber() || s.at(j) == QLatin1Char('_')))
                ++j;
            out.push_back({Token::Type::Ident, s.mid(i, j - i)});
            i = j;
            continue;
        }
        return syntaxError(QString(c));
    }
    // This token keeps Parser::peek() inside the vector: no parse step consumes End, so the
    // position cannot move beyond it.
    out.push_back({Token::Type::End, {}});
    return out;
}

// Nesting (parentheses, "not") and chained terms are bounded: the tree is walked
// recursively, and a hostile text must not run the stack out.
constexpr int kMaxDepth = 64;
// Counts the and/or connectives of the whole text, those in parentheses included. A chain such as
// a and b and c grows the tree to the left, so each further term makes Translator::node() recurse
// one level deeper, although the parser itself only loops.
constexpr int kMaxTerms = 1000;

// Recursive descent with one token of lookahead. parseOr calls parseAnd, which calls parseNot,
// which calls parseComparison, so "or" binds loosest: a or b and c becomes Or(a, And(b, c)). Each
// level passes an error up at once.
class Parser {
public:
    explicit Parser(std::vector<Token> tokens) : m_t(std::move(tokens)) {}

    Result<std::shared_ptr<const Node>> parseAll()
    {
        auto e = parseOr();
        if (!e)
            return e;
        // Without this test the rest of the text would be dropped in silence: [A]=1 [B]=2 stops
        // after the first comparison and is refused here.
        if (peek().type != Token::Type::End)
            return syntaxError(QStringLiteral("texto inesperado: ") + peek().text);
        return e;
    }

private:
    const Token &peek() const { return m_t[m_i]; }
    bool isKeyword(const char *word) const
    {
        return peek().type == Token::Type::Ident && peek().text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }

    Result<std::shared_ptr<const Node>> parseOr()
    {
        auto left = parseAnd();
        if (!left)
            return left;
        std::shared_ptr<const Node> node = *left;
        while (isKeyword("or")) {
            ++m_i;
            if (++m_terms > kMaxTerms)
                return tooLong();
            auto right = parseAnd();
            if (!right)
                return right;
            auto n = std::make_shared<Node>();
            n->kind = Node::Kind::Or;
            n->left = node;
            n->right = *right;
            node = n;
        }
        return node;
    }

    Result<std::shared_ptr<const Node>> parseAnd()
    {
        auto left = parseNot();
        if (!left)
            return left;
        std::shared_ptr<const Node> node = *left;
        while (isKeyword("and")) {
            ++m_i;
            if (++m_terms > kMaxTerms)
                return tooLong();
            auto right = parseNot();
            if (!right)
                return right;
            auto n = std::make_shared<Node>();
            n->kind = Node::Kind::And;
            n->left = node;
            n->right = *right;
            node = n;
        }
        return node;
    }

    Error tooLong() const
    {
        return syntaxError(QStringLiteral("expressão longa demais (até %1 condições)").arg(kMaxTerms));
    }

    /// Counts one level of nesting for the life of the object.
    struct Level {
        explicit Level(int &depth) : m_depth(depth) { ++m_depth; }
        ~Level() { --m_depth; }
        int &m_depth;
    };

    Result<std::shared_ptr<const Node>> parseNot()
    {
        // Both "not" and an opening parenthesis come back through parseNot, so counting here
        // bounds both. Neighbouring groups do not add up, because the level is released on return:
        // (a) and (b) reaches depth 2, not 3.
        const Level level(m_depth);
        if (m_depth > kMaxDepth)
            return syntaxError(QStringLiteral("parênteses aninhados demais (até %1 níveis)").arg(kMaxDepth));
        if (isKeyword("not")) {
            ++m_i;
            // Going back to parseNot rather than parseOr makes "not" apply to the next term alone:
            // not a and b is And(Not(a), b).
            auto inner = parseNot();
            if (!inner)
                return inner;
            auto n = std::make_shared<Node>();
            n->kind = Node::Kind::Not;
            n->left = *inner;
            return std::shared_ptr<const Node>(n);
        }
        if (peek().type == Token::Type::LParen) {
            ++m_i;
            auto inner = parseOr();
            if (!inner)
                return inner;
            if (peek().type != Token::Type::RParen)
                return syntaxError(QStringLiteral("falta ')'"));
            ++m_i;
            return inner;
        }
        return parseComparison();
    }

    Result<Node::Operand> parseOperand()
    {
        const Token t = peek();
        Node::Operand o;
        switch (t.type) {
        case Token::Type::Field:
            o.isField = true;
            o.text = t.text;
            break;
        case Token::Type::String:
            o.text = t.text;
            o.quoted = true;
            break;
        case Token::Type::Number:
            o.text = t.text;
            break;
        // Bare words are sorted here. true and false stay literals for toStorage() to convert, and
        // the four keywords are refused so that a missing operand, as in [A] = and, is reported
        // instead of being taken for a field.
        case Token::Type::Ident:
            if (t.text.compare(QStringLiteral("null"), Qt::CaseInsensitive) == 0)
                o.isNull = true;
            else if (t.text.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0
                     || t.text.compare(QStringLiteral("false"), Qt::CaseInsensitive) == 0)
                o.text = t.text;
            else if (t.text.compare(QStringLiteral("and"), Qt::CaseInsensitive) == 0
                     || t.text.compare(QStringLiteral("or"), Qt::CaseInsensitive) == 0
                     || t.text.compare(QStringLiteral("not"), Qt::CaseInsensitive) == 0
                     || t.text.compare(QStringLiteral("is"), Qt::CaseInsensitive) == 0)
                return syntaxError(QStringLiteral("operando esperado antes de ") + t.text);
            else {
                o.isField = true;  // a bare field name
                o.text = t.text;
            }
            break;
        default:
            return syntaxError(QStringLiteral("operando esperado"));
        }
        ++m_i;
        return o;
    }

    Result<std::shared_ptr<const Node>> parseComparison()
    {
        auto a = parseOperand();
        if (!a)
            return a.error();
        auto n = std::make_shared<Node>();
        if (isKeyword("is")) {
            ++m_i;
            bool negated = false;
            if (isKeyword("not")) { negated = true; ++m_i; }
            if (!isKeyword("null"))
                return syntaxError(QStringLiteral("'null' esperado"));
            ++m_i;
            n->kind = negated ? Node::Kind::IsNotNull : Node::Kind::IsNull;
            n->a = *a;
            return std::shared_ptr<const Node>(n);
        }
        if (peek().type != Token::Type::Op)
            return syntaxError(QStringLiteral("operador esperado"));
        n->op = peek().text;
        ++m_i;
        auto b = parseOperand();
        if (!b)
            return b.error();
        n->kind = Node::Kind::Compare;
        n->a = *a;
        n->b = *b;
        // compare() expects the field in a. 10 < [Valor] is therefore stored as [Valor] > 10; =
        // and <> read the same both ways and keep their operator.
        if (!n->a.isField && n->b.isField) {
            // Literal on the left: mirror the comparison.
            std::swap(n->a, n->b);
            if (n->op == QStringLiteral("<")) n->op = QStringLiteral(">");
            else if (n->op == QStringLiteral(">")) n->op = QStringLiteral("<");
            else if (n->op == QStringLiteral("<=")) n->op = QStringLiteral(">=");
            else if (n->op == QStringLiteral(">=")) n->op = QStringLiteral("<=");
        }
        if (!n->a.isField)
            return syntaxError(QStringLiteral("a comparação precisa de um campo"));
        return std::shared_ptr<const Node>(n);
    }

    std::vector<Token> m_t;
    size_t m_i = 0;
    int m_depth = 0;
    int m_terms = 0;
};

// Writes the tree depth first, left before right. Each value must be added to binds in the order
// its ? appears in the text, since the two are matched by position; a new case has to keep them in
// step.
struct Translator {
    const FilterExpression::Resolver &resolve;
    const FilterOptions &options;
    QVariantList binds;

    // The column text comes from the resolver and enters the SQL as it is, so quoting it is the
    // resolver's duty. On failure *def is null, and callers must test the result before they read
    // it.
    Result<QString> column(const QString &name, const FieldDef **def)
    {
        QString sql;
        *def = resolve(name, &sql);
        if (!*def)
            return dbError(DbErrorCode::FieldNotFound, QStringLiteral("Campo não encontrado no filtro: ") + name);
        return sql;
    }

    Result<QString> node(const Node &n)
    {
        switch (n.kind) {
        case Node::Kind::And:
        case Node::Kind::Or: {
            auto l = node(*n.left);
            if (!l)
                return l;
            auto r = node(*n.right);
            if (!r)
                return r;
            return QString(QLatin1Char('(') + *l + (n.kind == Node::Kind::And ? QStringLiteral(" AND ") : QStringLiteral(" OR "))
                   + *r + QLatin1Char(')'));
        }
        case Node::Kind::Not: {
            auto inner = node(*n.left);
            if (!inner)
                return inner;
            // Two-valued: a comparison with a blank field is false, so NOT of it is true.
            return QString(QStringLiteral("(NOT coalesce(") + *inner + QStringLiteral(", 0))"));
        }
        case Node::Kind::IsNull:
        case Node::Kind::IsNotNull: {
            const FieldDef *def = nullptr;
            auto col = column(n.a.text, &def);
            if (!col)
                return col;
            return QString(QLatin1Char('(') + *col + (n.kind == Node::Kind::IsNull ? QStringLiteral(" IS NULL)")
                                                                          : QStringLiteral(" IS NOT NULL)")));
        }
        case Node::Kind::Compare:
            return compare(n);
        }
        return syntaxError(QString());
    }

    Result<QString> compare(const Node &n)
    {
        const FieldDef *def = nullptr;
        auto col = column(n.a.text, &def);
        if (!col)
            return col;
        const QString &op = n.op;
        const bool text = isTextKind(def->kind);
        const QString collate = (text && options.caseInsensitive) ? QStringLiteral(" COLLATE PTBR") : QString();
        if (n.b.isField) {
            const FieldDef *other = nullptr;
            auto col2 = column(n.b.text, &other);
            if (!col2)
                return col2;
            return QString(QLatin1Char('(') + *col + collate + QLatin1Char(' ') + op + QLatin1Char(' ') + *col2 + QLatin1Char(')'));
        }
        // Tested before the conversion, so '' and null work for number and date fields as well as
        // for texts.
        const bool blank = n.b.isNull || (n.b.text.isEmpty());
        if (blank) {
            // Blank is stored as NULL; "= ''" and "= null" both find the blank rows.
            if (op == QStringLiteral("="))
                return QString(QLatin1Char('(') + *col + QStringLiteral(" IS NULL") + (text ? QStringLiteral(" OR ") + *col + QStringLiteral(" = '')") : QStringLiteral(")")));
            if (op == QStringLiteral("<>"))
                return QString(QLatin1Char('(') + *col + QStringLiteral(" IS NOT NULL") + (text ? QStringLiteral(" AND ") + *col + QStringLiteral(" <> '')") : QStringLiteral(")")));
            if (op == QStringLiteral(">"))
                return QString(QLatin1Char('(') + *col + QStringLiteral(" IS NOT NULL") + (text ? QStringLiteral(" AND ") + *col + QStringLiteral(" <> '')") : QStringLiteral(")")));
            if (op == QStringLiteral(">="))
                return QStringLiteral("(1)");
            return QStringLiteral("(0)");  // nothing is below blank
        }
        QString literal = n.b.text;
        // '1*' on a column c gives (substr(c, 1, 1) = ?) with 1 bound. A bare number or another
        // operator does not take this path. With '*' alone the prefix is empty, and = keeps the
        // rows whose column is not NULL.
        if (!options.noPartialCompare && n.b.quoted && literal.endsWith(QLatin1Char('*'))
            && (op == QStringLiteral("=") || op == QStringLiteral("<>"))) {
            literal.chop(1);
            binds << literal;
            const QString prefix = QStringLiteral("substr(") + *col + QStringLiteral(", 1, %1)").arg(literal.size());
            if (op == QStringLiteral("="))
                return QString(QLatin1Char('(') + prefix + collate + QStringLiteral(" = ?)"));
            return QString(QStringLiteral("(") + *col + QStringLiteral(" IS NULL OR ") + prefix + collate + QStringLiteral(" <> ?)"));
        }
        // What is bound is the result of toStorage() for the field's kind, not the typed text. The
        // error message shows the text as typed, so the user can find it in the filter.
        const auto value = toStorage(FieldDef{def->name, def->kind, 0}, QVariant(literal));
        if (!value || !value->isValid())
            return dbError(DbErrorCode::InvalidValue,
                           QStringLiteral("Valor inválido no filtro para o campo ") + def->name + QStringLiteral(": ") + n.b.text);
        binds << *value;
        if (op == QStringLiteral("<>"))  // a blank field differs from any value
            return QString(QLatin1Char('(') + *col + QStringLiteral(" IS NULL OR ") + *col + collate + QStringLiteral(" <> ?)"));
        return QString(QLatin1Char('(') + *col + collate + QLatin1Char(' ') + op + QStringLiteral(" ?)"));
    }
};

} // namespace

// A blank text skips the tokenizer and leaves m_root null, which isEmpty() and toSql() both read
// as no filter.
Result<FilterExpression> FilterExpression::parse(const QString &text)
{
    FilterExpression e;
    if (text.trimmed().isEmpty())
        return e;
    auto tokens = tokenize(text);
    if (!tokens)
        return tokens.error();
    Parser parser(std::move(*tokens));
    auto root = parser.parseAll();
    if (!root)
        return root.error();
    e.m_root = *root;
    return e;
}

Result<SqlCondition> FilterExpression::toSql(const Resolver &resolve, const FilterOptions &options) const
{
    // The condition 1 is true for each row, so a caller can put it after WHERE or AND without a
    // special case for an empty filter.
    if (!m_root)
        return SqlCondition{QStringLiteral("1"), {}};
    Translator t{resolve, options, {}};
    auto sql = t.node(*m_root);
    if (!sql)
        return sql.error();
    return SqlCondition{*sql, t.binds};
}

} // namespace platform::db
