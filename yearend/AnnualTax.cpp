#include "yearend/AnnualTax.h"
#include "store/Numbers.h"
#include "store/RtError.h"

#include <cstdlib>

namespace yearend {

namespace {

// r × percent / 100 in exact arithmetic, rounded half to even.
int64_t percentOf(int64_t r, int64_t percent) {
    int64_t p = r * percent;
    int64_t q = p / 100, rem = p % 100;
    if (rem < 0) {
        rem += 100;
        --q;
    }
    if (rem > 50 || (rem == 50 && q % 2 != 0)) ++q;
    return q;
}

struct IncomeBand {
    int32_t from; // lowest rounded pay of the band
    int64_t percent;
    int64_t subtract;
};

// Rounded pay at or above `from` up to the next band; below the first band the income is 0.
// A percent of 0 marks the band where the income is the pay less a fixed amount.
constexpr IncomeBand EmploymentIncomeTable[] = {
    {651'000, 0, 650'000},       {1'619'000, 60, 2'400},   {1'620'000, 60, 2'000},
    {1'622'000, 60, 1'200},      {1'624'000, 60, 400},     {1'628'000, 60, 0},
    {1'800'000, 70, 180'000},    {3'600'000, 80, 540'000}, {6'600'000, 90, 1'200'000},
    {10'000'000, 95, 1'700'000},
};

struct TaxBand {
    int32_t upTo;
    int64_t percent;
    int64_t subtract;
};

constexpr TaxBand AnnualTaxRateBands[] = {
    {1'950'000, 5, 0},        {3'300'000, 10, 97'500},     {6'950'000, 20, 427'500},
    {9'000'000, 23, 636'000}, {16'920'000, 33, 1'536'000},
};

} // namespace

int32_t roundedPayOf(int32_t totalPay) {
    if (totalPay > TotalPayLimit) rt::raise(rt::Err::InvalidCall);
    if (totalPay < 1'619'000) return totalPay;
    if (totalPay < 1'620'000) return 1'619'000;
    if (totalPay < 1'624'000) return 1'620'000 + (totalPay - 1'620'000) / 2'000 * 2'000;
    if (totalPay < 6'600'000) return 1'624'000 + (totalPay - 1'624'000) / 4'000 * 4'000;
    return totalPay;
}

int32_t employmentIncomeOf(int32_t roundedPay) {
    const IncomeBand *band = nullptr;
    for (const IncomeBand &b : EmploymentIncomeTable)
        if (roundedPay >= b.from) band = &b;
    if (!band) return 0;
    if (band->percent == 0) return num::toLong(int64_t(roundedPay) - band->subtract);
    return num::toLong(percentOf(roundedPay, band->percent) - band->subtract);
}

int32_t incomeDeductionsTotalOf(const AdjustmentValues &v) {
    int64_t sum = int64_t(v.socialInsuranceDeducted) + v.declaredSocialInsurance +
                  v.smallEnterpriseMutualAid + v.lifeDeductionTotal + v.casualtyDeductionTotal +
                  v.spouseSpecialDeduction + v.basicAndDependantsDeduction;
    return num::toLong(sum);
}

int32_t taxableIncomeOf(int32_t annualEmploymentIncome, int32_t incomeDeductionsTotal) {
    int64_t t = int64_t(annualEmploymentIncome) - incomeDeductionsTotal;
    if (t <= 0) return 0;
    return num::toLong(t / 1'000 * 1'000);
}

int32_t annualTaxOf(int32_t taxableIncome) {
    for (const TaxBand &b : AnnualTaxRateBands)
        if (taxableIncome <= b.upTo)
            return num::toLong(percentOf(taxableIncome, b.percent) - b.subtract);
    rt::raise(rt::Err::InvalidCall);
}

Stop adjust(AdjustmentValues &v) {
    if (v.totalPay > TotalPayLimit) return Stop::TotalPay;
    v.roundedPay = roundedPayOf(v.totalPay);
    v.annualEmploymentIncome = employmentIncomeOf(v.roundedPay);
    v.incomeDeductionsTotal = incomeDeductionsTotalOf(v);
    v.taxableIncome = taxableIncomeOf(v.annualEmploymentIncome, v.incomeDeductionsTotal);
    if (v.taxableIncome > TaxableIncomeLimit) return Stop::TaxableIncome;
    v.computedAnnualTax = annualTaxOf(v.taxableIncome);
    int64_t afterCredit = int64_t(v.computedAnnualTax) - v.housingLoanCredit;
    v.annualTaxAfterCredit = num::toLong(afterCredit < 0 ? 0 : afterCredit);
    // Truncated towards zero to whole hundreds.
    int64_t final = int64_t(v.annualTaxAfterCredit) - v.flatRateReduction;
    v.finalAnnualTax = num::toLong(final / 100 * 100);
    v.adjustmentDifference = num::toLong(int64_t(v.finalAnnualTax) - v.taxWithheldTotal);
    return Stop::None;
}

AdjustmentValues decline(AdjustmentValues held, int32_t totalPay, int32_t taxWithheldTotal,
                         int32_t socialInsuranceDeducted) {
    AdjustmentValues v = held;
    v.totalPay = totalPay;
    v.taxWithheldTotal = taxWithheldTotal;
    v.socialInsuranceDeducted = socialInsuranceDeducted;
    v.declaredSocialInsurance = 0;
    v.smallEnterpriseMutualAid = 0;
    v.lifeDeductionTotal = 0;
    v.casualtyDeductionTotal = 0;
    v.spouseSpecialDeduction = 0;
    v.basicAndDependantsDeduction = 0;
    v.incomeDeductionsTotal = 0;
    v.taxableIncome = 0;
    v.computedAnnualTax = 0;
    v.housingLoanCredit = 0;
    v.annualTaxAfterCredit = 0;
    v.flatRateReduction = 0;
    v.adjustmentDifference = 0;
    v.finalAnnualTax = taxWithheldTotal;
    return v;
}

record::Writer yearEndRecord(const AdjustmentValues &v, const std::string &status) {
    record::Writer w;
    for (int32_t n : {v.salaryPaidTotal,
                      v.bonusPaidTotal,
                      v.totalPay,
                      v.bonusTaxTotal,
                      v.taxWithheldTotal,
                      v.annualEmploymentIncome,
                      v.socialInsuranceDeducted,
                      v.declaredSocialInsurance,
                      v.smallEnterpriseMutualAid,
                      v.lifeDeductionTotal,
                      v.casualtyDeductionTotal,
                      v.spouseSpecialDeduction,
                      v.basicAndDependantsDeduction,
                      v.incomeDeductionsTotal,
                      v.taxableIncome,
                      v.computedAnnualTax,
                      v.housingLoanCredit,
                      v.annualTaxAfterCredit,
                      v.adjustmentDifference,
                      v.roundedPay,
                      v.zeroAmounts[0],
                      v.zeroAmounts[1],
                      v.zeroAmounts[2],
                      v.flatRateReduction,
                      v.finalAnnualTax})
        w.num(n);
    w.text(status);
    w.spares(2, 12);
    return w;
}

} // namespace yearend
