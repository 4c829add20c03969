// The PTBR collation: text compared without regard to case or to Portuguese
// accents (á = a = A, ç = C), as the case-insensitive indexes of the tables order
// and match their keys. Registered on every connection the layer opens.
#pragma once

#include <QString>

struct sqlite3;

namespace platform::db {

/// Registers the PTBR collation (and the layer's helper SQL functions) on `db`.
void registerCollations(sqlite3 *db);

/// Compares two UTF-8 texts under PTBR: <0, 0 or >0. Equal folded texts compare 0.
int comparePtBr(const char *a, int lengthA, const char *b, int lengthB);

/// The folded form of `text` (lower case, accents removed): equal under PTBR
/// exactly when the folded forms are equal.
QString foldPtBr(const QString &text);

} // namespace platform::db
