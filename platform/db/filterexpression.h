// Filter expressions in the engine's syntax ("[Campo]='x' and [Outro] > '0,00'",
// "[Conta]='1*'" for a prefix, "[Data] >= '01/01/2010'", and/or/not, parentheses,
// "= null") parsed into a tree and translated to an SQL condition whose values are
// all bound parameters: nothing of the expression's text is spliced into SQL.
// Blank fields: "= ''" and "= null" find them; "<>" counts them as different from
// any value; the other comparisons are false for them, and NOT turns false to true.
#pragma once

#include "platform/db/tabledef.h"
#include "platform/errors/result.h"

#include <QString>
#include <QVariantList>

#include <functional>
#include <memory>

namespace platform::db {

struct FilterOptions {
    bool caseInsensitive = false;    ///< compare texts under PTBR (case and accents folded)
    bool noPartialCompare = false;   ///< a trailing '*' is an ordinary character
};

struct SqlCondition {
    QString sql;
    QVariantList binds;  ///< in the order of the '?' in `sql`
};

class FilterExpression {
public:
    struct Node;

    /// Parses `text`; a blank text gives an expression that keeps every row.
    static Result<FilterExpression> parse(const QString &text);

    bool isEmpty() const { return !m_root; }

    /// Field lookup used by translation: the declared field (or nullptr when unknown)
    /// and the SQL text that names its column.
    using Resolver = std::function<const FieldDef *(const QString &name, QString *sqlColumn)>;
    /// The SQL condition; fails on an unknown field or a value that does not convert
    /// to its field's kind.
    Result<SqlCondition> toSql(const Resolver &resolve, const FilterOptions &options) const;

private:
    std::shared_ptr<const Node> m_root;
};

} // namespace platform::db
