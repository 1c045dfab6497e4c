#include "store/Layout.h"
#include "store/RecordFile.h"

#include <array>

namespace store {

namespace {

// Builds a layout from runs: (field, count), in line order.
struct Run {
    Field field;
    int count;
};

Layout make(Kind k, std::initializer_list<Run> runs) {
    Layout l{k, {}, {}, {}};
    for (const Run &r : runs)
        l.fields.insert(l.fields.end(), size_t(r.count), r.field);
    size_t n = l.fields.size();
    while (n > 0 && l.fields[n - 1] == Field::Spare)
        --n;
    for (size_t i = 0; i < n; ++i)
        l.needed += l.fields[i] == Field::Number ? 'N' : l.fields[i] == Field::Text ? 'T' : 'S';
    if (n < l.lines()) l.spareBytes = record::Writer().spares(l.spareNumber(n), LastSpare).bytes();
    return l;
}

constexpr Field N = Field::Number;
constexpr Field T = Field::Text;
constexpr Field S = Field::Spare;

std::array<Layout, 9> build() {
    return {
        // Pay, social insurance and pay after it for 18 rows (12 months, their total, 3
        // bonuses, their total, the year's), the dependants of the months and the bonuses,
        // the tax of 18 rows, 18 pay days.
        make(Ledger, {{N, 18 * 3}, {N, 12}, {N, 3}, {N, 18}, {T, 18}, {S, 12}}),
        make(Insurance, {{T, 30}, {N, 10}, {T, 14}, {N, 7}, {N, 3}, {S, 11}}),
        make(Dependants, {{N, 17}, {N, 8}, {T, 47}, {N, 2}, {N, 6}, {S, 12}}),
        make(YearEndResult, {{N, 25}, {T, 1}, {S, 11}}),
        make(SpecialRemarks, {{T, 2}}),
        make(SpouseHousing, {{N, 4}, {T, 2}, {N, 4}, {S, 12}}),
        // Number, furigana, name, address, birth era; birth year, month, day; the phone;
        // 18 attributes, 4 pay kinds, one more text.
        make(Employee, {{N, 1}, {T, 4}, {N, 3}, {T, 1}, {T, 18}, {T, 4}, {T, 1}, {S, 11}}),
        // Code, capital, fiscal year from and to; 9 texts; 3 numbers.
        make(Company, {{N, 8}, {T, 9}, {N, 3}, {S, 12}}),
        make(PayRecord, {{N, 8}}),
    };
}

} // namespace

const Layout &layout(Kind k) {
    static const std::array<Layout, 9> all = build();
    return all[size_t(k)];
}

bool fits(Field f, std::string_view line) {
    switch (f) {
    case Field::Number:
        return record::isNumber(line);
    case Field::Text:
        return record::isText(line);
    case Field::Spare:
        return true;
    }
    return false;
}

int placeholderNumber(std::string_view line) {
    if (line.empty() || !record::isText(line)) return 0;
    std::string_view t = record::textPart(line);
    // As text, or as the file's bytes in code page 932.
    constexpr std::string_view word = "予備", stored = "\x97\x5C\x94\xF5";
    const size_t w = t.substr(0, word.size()) == word       ? word.size()
                     : t.substr(0, stored.size()) == stored ? stored.size()
                                                            : 0;
    // "予備" and one to four figures, the first not 0: "予備01" or "予備1号" is a text.
    if (w == 0 || t.size() <= w || t.size() > w + 4 || t[w] == '0') return 0;
    int n = 0;
    for (const char c : t.substr(w)) {
        if (c < '0' || c > '9') return 0;
        n = n * 10 + (c - '0');
    }
    return n;
}

} // namespace store
