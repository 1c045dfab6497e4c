#include "yearend/DependantDeduction.h"
#include "store/Numbers.h"
#include "store/RtError.h"

#include <utility>

namespace dependants {

int32_t deductionTotal(const Amounts &amounts) {
    int64_t sum = 0;
    for (int k = 1; k <= 16; ++k)
        if (k != 4) sum += amounts[k];
    return num::toLong(sum);
}

namespace {
// Counts are stored where the record's readers take small whole numbers.
int32_t smallCount(int64_t v) {
    return num::toInt(v);
}
} // namespace

OwnStatus ownStatus(std::string_view shown) {
    std::string text;
    for (size_t i = 0; i < shown.size();) {
        if (shown[i] == ' ' || shown[i] == '\t') {
            ++i;
        } else if (shown.substr(i, 3) == "\xE3\x80\x80") {
            i += 3;
        } else {
            text += shown[i];
            ++i;
        }
    }
    static const std::pair<const char *, OwnStatus> known[] = {
        {"障害者", OwnStatus::Disabled},
        {"勤労学生", OwnStatus::Student},
        {"特別障害者", OwnStatus::SpeciallyDisabled},
        {"寡婦", OwnStatus::Widow},
        {"寡夫", OwnStatus::Widower},
        {"特別寡婦", OwnStatus::SpecialWidow},
        {"老年者", OwnStatus::Elderly}};
    for (auto [name, status] : known)
        if (text == name) return status;
    return OwnStatus::None;
}

Calculation calculate(const WorkCounts &work, int32_t persons, const Amounts &amounts,
                      OwnStatus own) {
    Calculation c;
    c.work = work;
    WorkCounts &w = c.work;
    const int64_t rows[7] = {0,
                             int64_t(w[1]) + w[3] + w[7] + w[19], // 障害者/勤労学生
                             int64_t(w[2]) + w[4] + w[8] + w[20], // 特別障害者
                             int64_t(w[5]) + w[9] + w[21],        // 同居特別障害者
                             int64_t(w[6]) + w[10] + w[22],       // 老人扶養
                             w[11],                               // 特定扶養家族
                             w[12]};                              // 同居老親等
    for (int r = 1; r <= 6; ++r)
        w[12 + r] = smallCount(rows[r]);

    // The counts follow the 合計 boxes in the record's order: 特定扶養家族 before 老人扶養.
    Counts &n = c.counts;
    n[1] = w[13], n[2] = w[14], n[3] = w[15], n[4] = w[17], n[5] = w[16], n[6] = w[18];
    n[7] = smallCount(persons);

    Amounts &a = c.amounts;
    a = amounts;
    for (int k = 1; k <= 6; ++k)
        a[9 + k] = num::toLong(int64_t(n[k]) * CountUnits[k]);
    // The employee's own 障害者, 勤労学生 or 特別障害者 is deducted once: when the own
    // choice stands for the very condition of the own mark, the mark still counts as a
    // condition but adds nothing more. Amount 2 also stands for 寡婦 and 寡夫, and a disabled
    // widow or widower gets both.
    const bool ownDisabledRow = own == OwnStatus::Disabled || own == OwnStatus::Student;
    if (ownDisabledRow && a[2] > 0 && w[1] > 0) a[10] = num::toLong(int64_t(a[10]) - DisabledUnit);
    if (own == OwnStatus::SpeciallyDisabled && a[3] > 0 && w[2] > 0)
        a[11] = num::toLong(int64_t(a[11]) - SpeciallyDisabledUnit);
    a[16] = num::toLong((int64_t(n[7]) + 1) * PersonUnit);
    a[17] = deductionTotal(a);
    c.shownTotal = a[17];

    bool spouseCondition = a[6] > 0 || a[7] > 0 || a[8] > 0 || a[9] > 0;
    int64_t conditions =
        int64_t(n[1]) + n[2] + n[3] + n[4] + n[5] + n[6] + (spouseCondition ? 1 : 0);
    if (conditions > int64_t(n[7]) + 1) {
        // More conditions than persons: the counted entries, the persons and the spouse's
        // choice are thrown out, and what is stored must add up to what remains.
        c.reset = true;
        n[7] = 0;
        for (int k = 6; k <= 15; ++k)
            a[k] = 0;
        a[16] = PersonUnit;
        a[17] = deductionTotal(a);
    }
    n[8] = 0;
    c.conditionTotal = w[13] + w[14] + w[15] + w[16] + w[17] + w[18];
    return c;
}

record::Writer recordLines(const Record &r) {
    record::Writer out;
    for (int k = 1; k <= 17; ++k)
        out.num(r.amounts[k]);
    for (int k = 1; k <= 8; ++k)
        out.num(r.counts[k]);
    for (int e = 1; e <= 48; ++e)
        if (e != 7) out.text(r.personTexts[e]);
    out.num(0).num(0);
    for (int k = 1; k <= 6; ++k)
        out.num(r.categoryCounts[k]);
    out.spares(1, 12);
    return out;
}

Record readRecord(record::Reader &in) {
    Record r;
    readRecord(in, r);
    return r;
}

void readRecord(record::Reader &in, Record &r, bool categoryCounts) {
    for (int k = 1; k <= 17; ++k)
        r.amounts[k] = in.num();
    for (int k = 1; k <= 8; ++k)
        r.counts[k] = in.num();
    for (int e = 1; e <= 48; ++e)
        if (e != 7) r.personTexts[e] = in.text();
    r.zeroPair[1] = in.num();
    r.zeroPair[2] = in.num();
    if (!categoryCounts) return;
    for (int k = 1; k <= 6; ++k)
        r.categoryCounts[k] = in.num();
}

} // namespace dependants
