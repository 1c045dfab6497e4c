#pragma once
#include "store/RecordFile.h"

#include <array>
#include <cstdint>
#include <string>

// The spouse special deduction and the record that keeps it with the housing-loan credit.
// Pure: no screen, no file access. Results beyond the 32-bit range raise
// rt::RtError(rt::Err::Overflow).
namespace yearend {

// Fixed deduction for employment income taken from the spouse's pay received.
inline constexpr int32_t SpouseEmploymentDeduction = 650000;

// Deduction of one band of the spouse's total income, from `from` up to and including `to`.
struct SpouseDeductionBand {
    int32_t from;
    int32_t to;
    int32_t deduction;
};
// Outside these bands (380,000 and less, negative incomes, 760,000 and more) it is 0.
inline constexpr std::array<SpouseDeductionBand, 9> SpouseSpecialDeductionTable{{
    {380001, 399999, 380000},
    {400000, 449999, 360000},
    {450000, 499999, 310000},
    {500000, 549999, 260000},
    {550000, 599999, 210000},
    {600000, 649999, 160000},
    {650000, 699999, 110000},
    {700000, 749999, 60000},
    {750000, 759999, 30000},
}};

int32_t spouseSpecialDeduction(int32_t spouseIncome);

// The spouse's total income from the pay received; negative below 650,000.
int32_t spouseIncomeFromPay(int32_t payReceived);

// One employee's SpouseHousingRecord (year file of kind 5), lines 1 to 10.
struct SpouseHousingRecord {
    int32_t housingLoanCredit = 0;
    int32_t spousePayReceived = 0;
    int32_t spouseIncome = 0;
    int32_t spouseSpecialDeduction = 0;
    std::string spouseFurigana;
    std::string spouseName;
    // Lines 7 to 10 carry no meaning; they are written back as last read.
    std::array<int32_t, 4> spareAmounts{};
};

inline constexpr int SpouseHousingRecordLines = 22;

// All 22 lines, the placeholders "予備1" to "予備12" last.
record::Writer spouseHousingRecordWriter(const SpouseHousingRecord &r);
// Lines 1 to 10 (the employee registration's ten-line form reads as zeros and names "0"); a
// short or malformed file raises rt::RtError.
SpouseHousingRecord readSpouseHousingRecord(record::Reader &in);
// The same into `r`, value by value: a read that fails leaves the values before it in place.
void readSpouseHousingRecord(record::Reader &in, SpouseHousingRecord &r);

} // namespace yearend
