#pragma once
#include <array>
#include <cstdint>

// The month's social insurance premiums and withholding tax for one salary, computed from the
// values the monthly calculation screen reads. Pure: no screen, no file. Every 32-bit overflow
// raises rt::RtError(rt::Err::Overflow); the screen's own handler decides what follows.
namespace payroll {

// Health insurance per mille of the grade: without and with long-term-care insurance.
inline constexpr double HealthRateWithoutCare = 82.0;
inline constexpr double HealthRateWithCare = 93.1;
// Employees' pension per mille of the grade, and the most a month pays.
inline constexpr double PensionRate = 135.8;
inline constexpr int32_t PensionPremiumCap = 42098;
// Employment insurance per mille of the band amount.
inline constexpr int32_t EmploymentRate = 7;
inline constexpr int32_t PersonalDeductionPerHead = 31667;

// Half-yen premiums that rounding halves to even takes down but the premium table rounds up.
struct PremiumCorrection {
    int32_t from;
    int32_t to;
};
inline constexpr std::array<PremiumCorrection, 4> EmploymentPremiumCorrections{
    {{1032, 1033}, {1102, 1103}, {1172, 1173}, {1242, 1243}}};

// Tax band of a taxable amount up to and including `upTo`: amount × rate − subtract.
struct TaxBand {
    int32_t upTo;
    double rate;
    int32_t subtract;
};
inline constexpr std::array<TaxBand, 5> MonthlyTaxRateBands{{
    {275000, 0.08, 0},
    {658334, 0.16, 22000},
    {750000, 0.2, 48334},
    {1500000, 0.3, 123334},
    {INT32_MAX, 0.37, 228334},
}};

struct MonthlyInput {
    int32_t pay = 0;                                  // Label3; 0 when it cannot be read
    double HealthPremiumRate = HealthRateWithoutCare; // Command1 or Command3
    int32_t dependantCount = 0;       // optFu0..optFu4, or the answer to the question
    bool noHealthInsurance = false;   // chkKenkou "健康保険なし"
    bool noPension = false;           // chkNenkin "厚生年金なし"
    bool employmentInsurance = false; // chkKoho "雇用保険あり"
};

struct MonthlyResult {
    int32_t pay = 0;
    int32_t StandardRemunerationGrade = 0; // thousands of yen: 0 or 98 to 980
    int32_t healthPremium = 0;
    int32_t pensionPremium = 0;
    float EmploymentInsuranceBandAmount = 0; // thousands of yen, may end in .5
    int32_t employmentPremium = 0;
    int32_t socialInsuranceTotal = 0;
    int32_t payAfterSocialInsurance = 0;
    int32_t EmploymentIncomeDeduction = 0;
    int32_t incomeAfterEmploymentDeduction = 0; // may be negative
    int32_t dependantCount = 0;
    int32_t personalDeduction = 0;
    int32_t taxableAmount = 0;
    int32_t withholdingTax = 0; // a multiple of 10 yen
    int32_t totalDeductions = 0;
    int32_t takeHomePay = 0;
};

// Grade in thousands of yen; 0 below 8,908 yen.
int32_t standardRemunerationGrade(int32_t pay);

// Employee's share of the premium at `ratePerMille` of the grade, in double arithmetic,
// rounded down.
int32_t gradePremium(int32_t grade, double ratePerMille);

// Midpoint of the employment insurance band of an amount, in thousands of yen (it may end in
// .5); 0 below 88,000 yen. The bonus ladder shares these bands.
double employmentBandMidpoint(int32_t amount);

// Month's employment premium of a band amount, before the employment switch is applied.
int32_t monthlyEmploymentPremium(float bandAmount);

// Deduction from pay after social insurance (a flat 54,167 up to 135,416 yen).
int32_t employmentIncomeDeduction(int32_t payAfterSocialInsurance);

// Tax of a taxable amount (0 or more): rounded to the yen, halves to even, then cut to 10 yen.
int32_t monthlyWithholdingTax(int32_t taxableAmount);

MonthlyResult calculateMonth(const MonthlyInput &in);

} // namespace payroll
