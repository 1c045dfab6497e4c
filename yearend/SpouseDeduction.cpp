#include "yearend/SpouseDeduction.h"

#include "store/Numbers.h"

namespace yearend {

int32_t spouseSpecialDeduction(int32_t income) {
    for (const SpouseDeductionBand &b : SpouseSpecialDeductionTable)
        if (income >= b.from && income <= b.to) return b.deduction;
    return 0;
}

int32_t spouseIncomeFromPay(int32_t payReceived) {
    return num::toLong(int64_t(payReceived) - SpouseEmploymentDeduction);
}

record::Writer spouseHousingRecordWriter(const SpouseHousingRecord &r) {
    record::Writer w;
    w.num(r.housingLoanCredit)
        .num(r.spousePayReceived)
        .num(r.spouseIncome)
        .num(r.spouseSpecialDeduction)
        .text(r.spouseFurigana)
        .text(r.spouseName);
    for (int32_t v : r.spareAmounts)
        w.num(v);
    w.spares(1, 12);
    return w;
}

SpouseHousingRecord readSpouseHousingRecord(record::Reader &in) {
    SpouseHousingRecord r;
    readSpouseHousingRecord(in, r);
    return r;
}

void readSpouseHousingRecord(record::Reader &in, SpouseHousingRecord &r) {
    r.housingLoanCredit = in.num();
    r.spousePayReceived = in.num();
    r.spouseIncome = in.num();
    r.spouseSpecialDeduction = in.num();
    r.spouseFurigana = in.text();
    r.spouseName = in.text();
    for (int32_t &v : r.spareAmounts)
        v = in.num();
}

} // namespace yearend
