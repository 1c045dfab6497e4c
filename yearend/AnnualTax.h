#pragma once
#include "store/RecordFile.h"

#include <array>
#include <cstdint>
#include <string>

// The year-end adjustment of one employee: employment income, income deductions, taxable
// income, annual tax, housing-loan credit and the refund or shortfall, and the
// YearEndResultRecord that stores them. Pure: no screen, no file. Every result outside 32 bits
// raises rt::RtError(rt::Err::Overflow) instead of wrapping.
namespace yearend {

// Statuses stored on line 26 of the record.
inline const std::string StatusAdjusted = "年末調整実行";
inline const std::string StatusDeclined = "年調しない";

// Beyond these the adjustment is not made for the employee.
inline constexpr int32_t TotalPayLimit = 20'000'000;
inline constexpr int32_t TaxableIncomeLimit = 16'920'000;

inline const std::string LimitTitle = "年末調整の判定";
inline const std::string TotalPayLimitMessage =
    "２０００万円を超える所得のために年末調整は出来ません。";
inline const std::string TaxableIncomeLimitMessage =
    "課税所得１６９２万円を超えるものは年末調整は出来ません。";

// The values of one adjustment, named as the lines of the YearEndResultRecord. Lines 1-5,
// 7-13 and 17 are inputs; the rest are computed. zeroAmounts and flatRateReduction are never
// set.
struct AdjustmentValues {
    int32_t salaryPaidTotal = 0;             // 1
    int32_t bonusPaidTotal = 0;              // 2
    int32_t totalPay = 0;                    // 3
    int32_t bonusTaxTotal = 0;               // 4
    int32_t taxWithheldTotal = 0;            // 5
    int32_t annualEmploymentIncome = 0;      // 6
    int32_t socialInsuranceDeducted = 0;     // 7
    int32_t declaredSocialInsurance = 0;     // 8
    int32_t smallEnterpriseMutualAid = 0;    // 9
    int32_t lifeDeductionTotal = 0;          // 10
    int32_t casualtyDeductionTotal = 0;      // 11
    int32_t spouseSpecialDeduction = 0;      // 12
    int32_t basicAndDependantsDeduction = 0; // 13
    int32_t incomeDeductionsTotal = 0;       // 14
    int32_t taxableIncome = 0;               // 15
    int32_t computedAnnualTax = 0;           // 16
    int32_t housingLoanCredit = 0;           // 17
    int32_t annualTaxAfterCredit = 0;        // 18
    int32_t adjustmentDifference = 0;        // 19: positive a shortfall, otherwise a refund
    int32_t roundedPay = 0;                  // 20
    std::array<int32_t, 3> zeroAmounts{};    // 21-23
    int32_t flatRateReduction = 0;           // 24
    int32_t finalAnnualTax = 0;              // 25
};

// totalPay rounded down to the steps of the employment income table; totalPay must not
// exceed TotalPayLimit.
int32_t roundedPayOf(int32_t totalPay);

// Employment income after the employment income deduction, from the rounded pay; a product
// is rounded to the nearest yen, an exact half to the even neighbour.
int32_t employmentIncomeOf(int32_t roundedPay);

// The seven income deductions added.
int32_t incomeDeductionsTotalOf(const AdjustmentValues &v);

// Income less deductions, rounded down to a multiple of 1,000, never below 0.
int32_t taxableIncomeOf(int32_t annualEmploymentIncome, int32_t incomeDeductionsTotal);

// Tax by the rate bands; taxableIncome is a multiple of 1,000 not above TaxableIncomeLimit.
int32_t annualTaxOf(int32_t taxableIncome);

// Where an adjustment stopped.
enum class Stop {
    None,          // computed through the refund or shortfall
    TotalPay,      // totalPay above TotalPayLimit: nothing computed
    TaxableIncome, // taxableIncome above TaxableIncomeLimit: computed through taxableIncome
};

// Computes, from the inputs in `v`, the values of an adjustment in order, writing each into
// `v` as it goes. At a limit it returns with the later values untouched.
Stop adjust(AdjustmentValues &v);

// The values a declined adjustment stores: the pay, tax and social insurance as read, no
// deductions, the tax withheld as the annual tax. The rest of `held` is kept.
AdjustmentValues decline(AdjustmentValues held, int32_t totalPay, int32_t taxWithheldTotal,
                         int32_t socialInsuranceDeducted);

// The 37 lines of the YearEndResultRecord.
record::Writer yearEndRecord(const AdjustmentValues &v, const std::string &status);

} // namespace yearend
