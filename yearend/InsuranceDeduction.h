#pragma once
#include "store/RecordFile.h"

#include <array>
#include <cstdint>
#include <string>

// The insurance premium deductions of the year-end adjustment and the record that keeps the
// declared policies with them. Pure: no screen, no file access. Sums beyond the 32-bit range
// raise rt::RtError(rt::Err::Overflow); the screen decides what follows.
namespace yearend {

// Life insurance: the premium total up to this is deducted in full...
inline constexpr int32_t LifeFullUpTo = 25000;
// ...up to this half of it plus 12,500, up to the cap a quarter plus 25,000...
inline constexpr int32_t LifeHalfUpTo = 49999;
inline constexpr int32_t LifeQuarterUpTo = 99999;
// ...and from 100,000 on the deduction is capped. Life and pension policies count separately.
inline constexpr int32_t LifeDeductionCap = 50000;

// Old long-term casualty insurance: in full up to 10,000, half plus 5,000 up to 19,999, then
// the cap.
inline constexpr int32_t OldLongTermFullUpTo = 10000;
inline constexpr int32_t OldLongTermHalfUpTo = 19999;
inline constexpr int32_t OldLongTermDeductionCap = 15000;

// Earthquake insurance alone, and earthquake with old long-term together, deduct at most this.
inline constexpr int32_t CasualtyDeductionCap = 50000;

// Deduction of one premium total; "\" in the ladders drops the remainder.
int32_t lifeInsuranceDeduction(int32_t premiumTotal);
int32_t oldLongTermCasualtyDeduction(int32_t premiumTotal);
int32_t earthquakeInsuranceDeduction(int32_t premiumTotal);

// The premiums that enter a deduction. The two casualty rows' own premiums do not: only the
// earthquake and old long-term totals the operator enters beside them do.
struct InsurancePremiums {
    std::array<int32_t, 3> life{};
    std::array<int32_t, 2> pension{};
    int32_t earthquake = 0;
    int32_t oldLongTerm = 0;
};

struct InsuranceDeductions {
    int32_t lifeTotal = 0;
    int32_t lifeDeduction = 0;
    int32_t pensionTotal = 0;
    int32_t pensionDeduction = 0;
    int32_t lifeDeductionTotal = 0; // life + pension, at most 100,000
    int32_t earthquakeDeduction = 0;
    int32_t oldLongTermDeduction = 0;
    int32_t casualtyDeductionTotal = 0; // earthquake + old long-term, capped
};

InsuranceDeductions computeInsuranceDeductions(const InsurancePremiums &p);

// One employee's InsuranceRecord (year file of kind 1). Index 0 of every array is unused so
// that the indexes are the numbers the record's layout gives them.
struct InsuranceRecord {
    // 1-18 life rows and 19-30 pension rows: insurer, kind, period, policy holder,
    // beneficiary, relationship, each column for all rows before the next column.
    std::array<std::string, 31> policyTexts{};
    // 1-3 life premiums, 4 their total, 5 its deduction, 6-7 pension premiums, 8 their total,
    // 9 its deduction, 10 lifeDeductionTotal.
    std::array<int32_t, 11> lifeAmounts{};
    // 1-14 casualty rows: insurer, kind, period, policy holder, 居住者等, relationship,
    // maturity, each column for both rows.
    std::array<std::string, 15> casualtyTexts{};
    // 1-2 row premiums, 3 earthquake premium, 4 old long-term premium, 5 and 6 their
    // deductions, 7 casualtyDeductionTotal.
    std::array<int32_t, 8> casualtyAmounts{};
    int32_t smallEnterpriseMutualAid = 0;
    int32_t declaredSocialInsurance = 0;
    int32_t nationalPensionPremium = 0;

    // Fills the computed lines (4, 5, 8, 9, 10 of the life amounts, 5 to 7 of the casualty
    // amounts) from the premiums.
    void computeDeductions();
};

// Readers take the record's leading lines; every reader stops by line 64.
inline constexpr int InsuranceRecordLines = 75;
inline constexpr int InsuranceRecordReadLines = 64;

// All 75 lines, the placeholders "予備2" to "予備12" last.
record::Writer insuranceRecordWriter(const InsuranceRecord &r);
// Lines 1 to 64; a short or malformed file raises rt::RtError.
InsuranceRecord readInsuranceRecord(record::Reader &in);
// The same into `r`, value by value: a read that fails leaves the values before it in place.
void readInsuranceRecord(record::Reader &in, InsuranceRecord &r);

} // namespace yearend
