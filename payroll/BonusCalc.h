#pragma once
#include <array>
#include <cstdint>

// A bonus's health and employment premiums and its withholding tax, found by the bonus rate
// table from the previous month's pay. Pure: no screen, no file. A 32-bit product or amount
// that leaves the range raises rt::RtError(rt::Err::Overflow).
namespace payroll {

// Health insurance per mille of the bonus, and employment insurance per mille of its band.
inline constexpr int32_t BonusHealthRate = 3;
inline constexpr int32_t BonusEmploymentRate = 4;

// Rates 0, 2, ..., 32 per cent, one row each; at or above a row's last bound the rate is 35.
inline constexpr int BonusRateCount = 17;
inline constexpr int16_t BonusTopRate = 35;
inline constexpr int BonusColumns = 8; // dependants 0 to 6, and 7 or more

// Exclusive upper bounds of the previous month's pay (yen): row = rate / 2, column = dependants.
inline constexpr std::array<std::array<int32_t, BonusColumns>, BonusRateCount> BonusRateTable{{
    {65000, 89000, 123000, 159000, 195000, 228000, 259000, 289000},   // 0 %
    {71000, 98000, 140000, 180000, 219000, 254000, 288000, 322000},   // 2 %
    {77000, 115000, 248000, 248000, 248000, 286000, 324000, 363000},  // 4 %
    {85000, 365000, 393000, 417000, 441000, 465000, 488000, 512000},  // 6 %
    {371000, 401000, 427000, 452000, 478000, 504000, 530000, 556000}, // 8 %
    // Six dependants: the row steps by 28,000 to 29,000 yen per dependant and widens to the
    // right (551,000 for five, 610,000 for seven); 580,000 continues that, steps of 29,000 and
    // 30,000, and lies between the column's own 530,000 and 640,000.
    {410000, 438000, 466000, 494000, 522000, 551000, 580000, 610000},         // 10 %
    {498000, 498000, 514000, 545000, 579000, 610000, 640000, 669000},         // 12 %
    {682000, 704000, 725000, 747000, 769000, 790000, 812000, 834000},         // 14 %
    {715000, 739000, 763000, 787000, 811000, 836000, 861000, 886000},         // 16 %
    {749000, 774000, 800000, 825000, 851000, 877000, 903000, 930000},         // 18 %
    {786000, 813000, 839000, 867000, 895000, 923000, 950000, 978000},         // 20 %
    {827000, 856000, 886000, 915000, 944000, 973000, 1002000, 1032000},       // 22 %
    {875000, 906000, 937000, 968000, 999000, 1030000, 1061000, 1092000},      // 24 %
    {951000, 983000, 1016000, 1048000, 1081000, 1114000, 1146000, 1179000},   // 26 %
    {1331000, 1356000, 1382000, 1407000, 1432000, 1457000, 1482000, 1508000}, // 28 %
    {1471000, 1498000, 1526000, 1554000, 1582000, 1610000, 1638000, 1665000}, // 30 %
    {1745000, 1778000, 1811000, 1844000, 1877000, 1910000, 1943000, 1976000}, // 32 %
}};

struct BonusInput {
    int32_t bonusAmount = 0;          // Label3; 0 when it cannot be read
    int32_t previousMonthPay = 0;     // Text1 "前月給与額"; 0 when it cannot be read
    int16_t dependantCount = 0;       // the selected option: 0 to 7
    bool healthInsurance = false;     // chkKenkou "健康保険あり"
    bool employmentInsurance = false; // chkKoho "雇用保険あり"
};

struct BonusResult {
    int32_t bonusAmount = 0;
    int32_t previousMonthPay = 0;
    int16_t dependantCount = 0;
    int32_t healthPremium = 0;
    int32_t EmploymentInsuranceBandAmount = 0; // thousands of yen
    int32_t employmentPremium = 0;
    int32_t socialInsuranceTotal = 0;
    int32_t payAfterSocialInsurance = 0;
    int16_t bonusRate = 0;      // per cent
    int32_t withholdingTax = 0; // a multiple of 10 yen
};

// Band amount of a bonus in whole thousands of yen (half-thousand midpoints rounded, halves to
// even); 0 below 88,000 yen.
int32_t bonusEmploymentBandAmount(int32_t bonusAmount);

// Rate in per cent: the first bound of the dependants' column that the pay lies strictly below.
// Dependants outside 1 to 7 use the column of none.
int16_t bonusRate(int32_t previousMonthPay, int dependantCount);

BonusResult calculateBonus(const BonusInput &in);

} // namespace payroll
