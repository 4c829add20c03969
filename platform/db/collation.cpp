// PTBR collation: case and Portuguese accents folded. Folding works on code points
// decoded from UTF-8; ASCII goes through a fast path because keys are mostly ASCII.
#include "platform/db/collation.h"

#include <sqlite3.h>

#include <cstdint>

namespace platform::db {
namespace {

// Folded form of the Latin-1 Supplement block (U+00C0..U+00FF): lower case, no accent.
// 0 marks a character kept as is (its lower-case form for capitals without a base letter).
constexpr char32_t kLatin1Fold[64] = {
    U'a', U'a', U'a', U'a', U'a', U'a', U'æ', U'c', U'e', U'e', U'e', U'e', U'i', U'i', U'i', U'i',  // C0-CF
    U'ð', U'n', U'o', U'o', U'o', U'o', U'o', U'×', U'ø', U'u', U'u', U'u', U'u', U'y', U'þ', U'ß',  // D0-DF
    U'a', U'a', U'a', U'a', U'a', U'a', U'æ', U'c', U'e', U'e', U'e', U'e', U'i', U'i', U'i', U'i',  // E0-EF
    U'ð', U'n', U'o', U'o', U'o', U'o', U'o', U'÷', U'ø', U'u', U'u', U'u', U'u', U'y', U'þ', U'y',  // F0-FF
};

char32_t foldCodePoint(char32_t c)
{
    if (c < 0x80)
        return (c >= 'A' && c <= 'Z') ? c + 32 : c;
    if (c >= 0xC0 && c <= 0xFF)
        return kLatin1Fold[c - 0xC0];
    switch (c) {
    case 0x0152: case 0x0153: return U'œ';
    case 0x0160: case 0x0161: return U's';
    case 0x0178: return U'y';
    case 0x017D: case 0x017E: return U'z';
    default: break;
    }
    // Other letters with a simple case pair in Latin Extended-A: even = capital.
    if (c >= 0x0100 && c <= 0x017F && (c % 2) == 0)
        return c + 1;
    return c;
}

// Decodes one code point at `p` (advancing it); malformed bytes stand for themselves.
char32_t nextCodePoint(const unsigned char *&p, const unsigned char *end)
{
    const unsigned char b = *p++;
    if (b < 0x80)
        return b;
    int extra = 0;
    char32_t c = 0;
    if ((b & 0xE0) == 0xC0) { extra = 1; c = b & 0x1F; }
    else if ((b & 0xF0) == 0xE0) { extra = 2; c = b & 0x0F; }
    else if ((b & 0xF8) == 0xF0) { extra = 3; c = b & 0x07; }
    else return 0xDC00 + b;
    if (end - p < extra)
        return 0xDC00 + b;
    for (int i = 0; i < extra; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return 0xDC00 + b;
        c = (c << 6) | (p[i] & 0x3F);
    }
    p += extra;
    return c;
}

int collate(void *, int la, const void *a, int lb, const void *b)
{
    return comparePtBr(static_cast<const char *>(a), la, static_cast<const char *>(b), lb);
}

} // namespace

int comparePtBr(const char *a, int lengthA, const char *b, int lengthB)
{
    auto pa = reinterpret_cast<const unsigned char *>(a);
    auto pb = reinterpret_cast<const unsigned char *>(b);
    const auto ea = pa + lengthA;
    const auto eb = pb + lengthB;
    while (pa < ea && pb < eb) {
        if (*pa < 0x80 && *pb < 0x80) {
            unsigned char ca = *pa++, cb = *pb++;
            if (ca >= 'A' && ca <= 'Z') ca += 32;
            if (cb >= 'A' && cb <= 'Z') cb += 32;
            if (ca != cb)
                return ca < cb ? -1 : 1;
            continue;
        }
        const char32_t ca = foldCodePoint(nextCodePoint(pa, ea));
        const char32_t cb = foldCodePoint(nextCodePoint(pb, eb));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    if (pa < ea)
        return 1;
    if (pb < eb)
        return -1;
    return 0;
}

QString foldPtBr(const QString &text)
{
    const QList<uint> points = text.toUcs4();
    std::u32string folded;
    folded.reserve(points.size());
    for (const uint c : points)
        folded.push_back(foldCodePoint(c));
    return QString::fromStdU32String(folded);
}

void registerCollations(sqlite3 *db)
{
    sqlite3_create_collation_v2(db, "PTBR", SQLITE_UTF8, nullptr, &collate, nullptr);
}

} // namespace platform::db
