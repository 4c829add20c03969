// Per-state layouts of the state registration and its check digits.
//
// Every state validator receives the registration reduced to its digits (the
// São Paulo rural-producer "P" is handled before). Positions in the comments
// count from 1, as the states' own descriptions do.
#include "platform/stateid/stateregistration.h"

#include <array>
#include <cstddef>
#include <initializer_list>
#include <string>

namespace platform::stateid {
namespace {

using Digits = std::string; // only '0'..'9'

int at(const Digits &d, std::size_t position) { return d[position - 1] - '0'; }

// Sum of the digits from position 1 on, each times the weight in the same place.
int weightedSum(const Digits &d, std::initializer_list<int> weights)
{
    int sum = 0;
    std::size_t position = 1;
    for (int weight : weights)
        sum += at(d, position++) * weight;
    return sum;
}

// Sum of the first `count` digits with the weights count+1 down to 2.
int descendingSum(const Digits &d, std::size_t count)
{
    int sum = 0;
    for (std::size_t i = 1; i <= count; ++i)
        sum += at(d, i) * static_cast<int>(count + 2 - i);
    return sum;
}

// The common modulus-11 digit: 11 minus the remainder, where remainders 0 and 1
// (which would give 11 and 10) give 0.
int mod11(int sum)
{
    const int r = sum % 11;
    return r < 2 ? 0 : 11 - r;
}

// Variant where 11 minus the remainder keeps only its units (11 → 1, 10 → 0).
int mod11Units(int sum) { return (11 - sum % 11) % 10; }

// The number written by the first `count` digits.
long numberOf(const Digits &d, std::size_t count)
{
    long n = 0;
    for (std::size_t i = 1; i <= count; ++i)
        n = n * 10 + at(d, i);
    return n;
}

bool startsWith(const Digits &d, std::string_view prefix) { return d.compare(0, prefix.size(), prefix) == 0; }

bool checkLast(const Digits &d, int digit) { return at(d, d.size()) == digit; }

// Nine digits, check digit by weights 9..2 and the common modulus 11.
bool nineMod11(const Digits &d) { return d.size() == 9 && checkLast(d, mod11(descendingSum(d, 8))); }

// Acre and Distrito Federal: 13 digits after a fixed prefix, two check digits by
// the common modulus 11.
bool thirteenWithTwoDigits(const Digits &d, std::string_view prefix)
{
    if (d.size() != 13 || !startsWith(d, prefix))
        return false;
    return at(d, 12) == mod11(weightedSum(d, {4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}))
        && at(d, 13) == mod11(weightedSum(d, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}));
}

bool acre(const Digits &d) { return thirteenWithTwoDigits(d, "01"); }

// Alagoas and Rio Grande do Norte: the sum times 10, modulo 11; 10 gives 0.
int times10Mod11(int sum)
{
    const int r = sum * 10 % 11;
    return r == 10 ? 0 : r;
}

bool alagoas(const Digits &d)
{
    return d.size() == 9 && startsWith(d, "24") && checkLast(d, times10Mod11(descendingSum(d, 8)));
}

bool amapa(const Digits &d)
{
    if (d.size() != 9 || !startsWith(d, "03"))
        return false;
    const long number = numberOf(d, 8);
    int p = 0;
    int whenEleven = 0;
    if (number <= 3017000) {
        p = 5;
    } else if (number <= 3019022) {
        p = 9;
        whenEleven = 1;
    }
    const int dv = 11 - (p + descendingSum(d, 8)) % 11;
    return checkLast(d, dv == 10 ? 0 : dv == 11 ? whenEleven : dv);
}

bool amazonas(const Digits &d)
{
    if (d.size() != 9)
        return false;
    const int sum = descendingSum(d, 8);
    // Below 11 the state takes 11 minus the sum itself; a sum of 0 or 1 thus has
    // no valid digit.
    return checkLast(d, sum < 11 ? 11 - sum : mod11(sum));
}

// Bahia: two check digits, the last one computed first. The modulus comes from
// the first digit (8-digit form) or the second (9-digit form): 6, 7 and 9 use
// modulus 11, the others modulus 10.
bool bahia(const Digits &d)
{
    if (d.size() != 8 && d.size() != 9)
        return false;
    const std::size_t base = d.size() - 2;
    const int selector = at(d, d.size() == 8 ? 1 : 2);
    const bool eleven = selector == 6 || selector == 7 || selector == 9;
    auto digitOf = [eleven](int sum) {
        if (eleven)
            return mod11(sum);
        const int r = sum % 10;
        return r == 0 ? 0 : 10 - r;
    };
    const int last = digitOf(descendingSum(d, base));
    if (at(d, d.size()) != last)
        return false;
    Digits withLast = d.substr(0, base);
    withLast += static_cast<char>('0' + last);
    return at(d, base + 1) == digitOf(descendingSum(withLast, base + 1));
}

bool distritoFederal(const Digits &d) { return thirteenWithTwoDigits(d, "07"); }

bool goias(const Digits &d)
{
    if (d.size() != 9)
        return false;
    // 10, 11 and 15 are the published series; the 20s are the newer ones.
    const long prefix = numberOf(d, 2);
    if (prefix != 10 && prefix != 11 && prefix != 15 && !(prefix >= 20 && prefix <= 29))
        return false;
    const long number = numberOf(d, 8);
    // A registration issued with either digit, kept valid by the state.
    if (number == 11094402)
        return at(d, 9) == 0 || at(d, 9) == 1;
    const int r = descendingSum(d, 8) % 11;
    int dv = 11 - r;
    if (r == 0)
        dv = 0;
    else if (r == 1)
        dv = (number >= 10103105 && number <= 10119997) ? 1 : 0;
    return checkLast(d, dv);
}

bool maranhao(const Digits &d) { return startsWith(d, "12") && nineMod11(d); }

bool matoGrosso(const Digits &d)
{
    // Shorter registrations are completed with zeros on the left up to 11 digits.
    if (d.size() < 9 || d.size() > 11)
        return false;
    const Digits full = Digits(11 - d.size(), '0') + d;
    return checkLast(full, mod11(weightedSum(full, {3, 2, 9, 8, 7, 6, 5, 4, 3, 2})));
}

bool matoGrossoDoSul(const Digits &d) { return (startsWith(d, "28") || startsWith(d, "50")) && nineMod11(d); }

// Minas Gerais, 13 digits: municipality (3), order (6), order suffix (2), two
// check digits. The first takes digits 1-11 with a 0 put after the municipality,
// weights 1 and 2 alternating, and adds the digits of each product; it is what
// is missing to reach the next multiple of ten.
bool minasGerais(const Digits &d)
{
    if (d.size() != 13)
        return false;
    const Digits spread = d.substr(0, 3) + '0' + d.substr(3, 8);
    int sum = 0;
    for (std::size_t i = 1; i <= 12; ++i) {
        const int product = at(spread, i) * (i % 2 == 1 ? 1 : 2);
        sum += product / 10 + product % 10;
    }
    const int first = (10 - sum % 10) % 10;
    if (at(d, 12) != first)
        return false;
    return at(d, 13) == mod11(weightedSum(d, {3, 2, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2}));
}

bool para(const Digits &d) { return startsWith(d, "15") && nineMod11(d); }

bool parana(const Digits &d)
{
    if (d.size() != 10)
        return false;
    return at(d, 9) == mod11(weightedSum(d, {3, 2, 7, 6, 5, 4, 3, 2}))
        && at(d, 10) == mod11(weightedSum(d, {4, 3, 2, 7, 6, 5, 4, 3, 2}));
}

// Pernambuco: the current 9-digit form with two check digits, and the older
// 14-digit form with one.
bool pernambuco(const Digits &d)
{
    if (d.size() == 9)
        return at(d, 8) == mod11(descendingSum(d, 7)) && at(d, 9) == mod11(descendingSum(d, 8));
    if (d.size() == 14)
        return checkLast(d, mod11Units(weightedSum(d, {5, 4, 3, 2, 1, 9, 8, 7, 6, 5, 4, 3, 2})));
    return false;
}

bool rioDeJaneiro(const Digits &d)
{
    return d.size() == 8 && checkLast(d, mod11(weightedSum(d, {2, 7, 6, 5, 4, 3, 2})));
}

bool rioGrandeDoNorte(const Digits &d)
{
    if ((d.size() != 9 && d.size() != 10) || !startsWith(d, "20"))
        return false;
    return checkLast(d, times10Mod11(descendingSum(d, d.size() - 1)));
}

bool rioGrandeDoSul(const Digits &d)
{
    return d.size() == 10 && checkLast(d, mod11(weightedSum(d, {2, 9, 8, 7, 6, 5, 4, 3, 2})));
}

// Rondônia: the 14-digit form in use since 2000, and the older 9-digit one
// (municipality, then five digits of the company checked alone).
bool rondonia(const Digits &d)
{
    if (d.size() == 14)
        return checkLast(d, mod11Units(weightedSum(d, {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2})));
    if (d.size() == 9) {
        int sum = 0;
        for (std::size_t i = 4; i <= 8; ++i)
            sum += at(d, i) * static_cast<int>(10 - i);
        return checkLast(d, mod11Units(sum));
    }
    return false;
}

bool roraima(const Digits &d)
{
    return d.size() == 9 && startsWith(d, "24") && checkLast(d, weightedSum(d, {1, 2, 3, 4, 5, 6, 7, 8}) % 9);
}

bool santaCatarina(const Digits &d) { return nineMod11(d); }

// São Paulo: the units of the remainder modulo 11 (10 gives 0).
int spDigit(int sum) { return sum % 11 % 10; }

bool saoPaulo(const Digits &d)
{
    if (d.size() != 12)
        return false;
    return at(d, 9) == spDigit(weightedSum(d, {1, 3, 4, 5, 6, 7, 8, 10}))
        && at(d, 12) == spDigit(weightedSum(d, {3, 2, 10, 9, 8, 7, 6, 5, 4, 3, 2}));
}

// São Paulo rural producer, "P" followed by 12 digits: one check digit, the 9th.
bool saoPauloProdutorRural(const Digits &d)
{
    return d.size() == 12 && at(d, 9) == spDigit(weightedSum(d, {1, 3, 4, 5, 6, 7, 8, 10}));
}

// Tocantins: 9 digits, or the older 11 whose 3rd and 4th digits give the kind of
// company (01, 02, 03 or 99) and stay out of the check digit.
bool tocantins(const Digits &d)
{
    if (d.size() == 9)
        return nineMod11(d);
    if (d.size() != 11)
        return false;
    const Digits kind = d.substr(2, 2);
    if (kind != "01" && kind != "02" && kind != "03" && kind != "99")
        return false;
    return nineMod11(d.substr(0, 2) + d.substr(4));
}

using Validator = bool (*)(const Digits &);

struct StateRule {
    std::string_view state;
    Validator validate;
};

constexpr std::array<StateRule, 27> kRules{{
    {"AC", acre},           {"AL", alagoas},         {"AP", amapa},
    {"AM", amazonas},       {"BA", bahia},           {"CE", nineMod11},
    {"DF", distritoFederal}, {"ES", nineMod11},       {"GO", goias},
    {"MA", maranhao},       {"MT", matoGrosso},      {"MS", matoGrossoDoSul},
    {"MG", minasGerais},    {"PA", para},            {"PB", nineMod11},
    {"PR", parana},         {"PE", pernambuco},      {"PI", nineMod11},
    {"RJ", rioDeJaneiro},   {"RN", rioGrandeDoNorte}, {"RS", rioGrandeDoSul},
    {"RO", rondonia},       {"RR", roraima},         {"SC", santaCatarina},
    {"SP", saoPaulo},       {"SE", nineMod11},       {"TO", tocantins},
}};

bool isBlank(char c) { return c == ' ' || c == '\t'; }

bool isPunctuation(char c) { return c == '.' || c == '-' || c == '/' || c == ',' || c == ';' || c == ':'; }

char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (upper(a[i]) != upper(b[i]))
            return false;
    return true;
}

} // namespace

bool isValidRegistration(std::string_view registration, std::string_view state)
{
    state = trimmed(state);
    const StateRule *rule = nullptr;
    for (const StateRule &r : kRules)
        if (equalsIgnoringCase(r.state, state))
            rule = &r;
    const bool foreign = equalsIgnoringCase(state, "EX");
    if (rule == nullptr && !foreign)
        return false;

    std::string cleaned;
    for (char c : registration)
        if (!isPunctuation(c))
            cleaned += c;
    std::string_view text = trimmed(cleaned);
    if (text.empty() || equalsIgnoringCase(text, "ISENTO"))
        return true;
    if (foreign)
        return false;

    const bool ruralProducer = rule->state == "SP" && upper(text.front()) == 'P';
    if (ruralProducer)
        text.remove_prefix(1);
    if (text.empty())
        return false;
    Digits digits;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        digits += c;
    }
    return ruralProducer ? saoPauloProdutorRural(digits) : rule->validate(digits);
}

} // namespace platform::stateid

extern "C" int ConsisteInscricaoEstadual(const char *inscricao, const char *uf)
{
    if (inscricao == nullptr || uf == nullptr)
        return 1;
    return platform::stateid::isValidRegistration(inscricao, uf) ? 0 : 1;
}
