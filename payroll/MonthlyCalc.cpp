#include "payroll/MonthlyCalc.h"

#include "store/Numbers.h"

#include <cmath>
#include <iterator>

namespace payroll {

namespace {

// 32-bit amount arithmetic: a result outside the range is an overflow, never a wrapped value.
int32_t add(int32_t a, int32_t b) {
    return num::toLong(int64_t(a) + b);
}
int32_t sub(int32_t a, int32_t b) {
    return num::toLong(int64_t(a) - b);
}
int32_t mul(int32_t a, int32_t b) {
    return num::toLong(int64_t(a) * b);
}

// A run of equal-width bands: the band of an amount is its whole number of widths above
// `from`, and the value steps by `step` per band from `first`.
struct BandGroup {
    int32_t from;
    int32_t below;
    int32_t width;
    double first;
    double step;
};

constexpr BandGroup EmploymentBands[] = {
    {88000, 140000, 4000, 90, 4},     {140000, 180000, 5000, 142.5, 5},
    {180000, 216000, 6000, 183, 6},   {216000, 230000, 7000, 219.5, 7},
    {230000, 246000, 8000, 234, 8},   {246000, 264000, 9000, 250.5, 9},
    {264000, 284000, 10000, 269, 10}, {284000, 306000, 11000, 289.5, 11},
    {306000, 330000, 12000, 312, 12}, {330000, 356000, 13000, 336.5, 13},
    {356000, 384000, 14000, 363, 14}, {384000, 414000, 15000, 391.5, 15},
    {414000, 430000, 16000, 422, 0},  {430000, 447000, 17000, 438.5, 0},
    {447000, 465000, 18000, 456, 0},
};
constexpr int32_t EmploymentBandsEnd = 465000;

constexpr BandGroup GradeGroups[] = {
    {8908, 101000, 92092, 98, 0},     {101000, 107000, 6000, 104, 0},
    {107000, 114000, 7000, 110, 0},   {114000, 146000, 8000, 118, 8},
    {146000, 155000, 9000, 150, 0},   {155000, 195000, 10000, 160, 10},
    {195000, 210000, 15000, 200, 0},  {210000, 350000, 20000, 220, 20},
    {350000, 370000, 20000, 360, 0},  {370000, 395000, 25000, 380, 0},
    {395000, 695000, 30000, 410, 30}, {695000, 730000, 35000, 710, 0},
    {730000, 770000, 40000, 750, 0},  {770000, 810000, 40000, 790, 0},
    {810000, 855000, 45000, 830, 0},  {855000, 905000, 50000, 880, 0},
    {905000, 955000, 50000, 930, 0},
};
constexpr int32_t TopGrade = 980;

// Deduction of pay after social insurance above `above`: (a × rate + 0.9) rounded down plus
// the constant, which rounds the share up to the yen without a step at any bound.
struct DeductionBand {
    int32_t above;
    double rate;
    int32_t constant;
};
constexpr int32_t FlatDeductionUpTo = 135416;
constexpr int32_t FlatDeduction = 54167;
constexpr DeductionBand DeductionBands[] = {
    {833333, 0.05, 141667}, {549999, 0.1, 100000}, {299999, 0.2, 45000},
    {149999, 0.3, 15000},   {135416, 0.4, 0},
};

const BandGroup *findGroup(const BandGroup *begin, const BandGroup *end, int32_t amount) {
    for (const BandGroup *g = begin; g != end; ++g)
        if (amount >= g->from && amount < g->below) return g;
    return nullptr;
}

double valueIn(const BandGroup &g, int32_t amount) {
    int32_t k = (amount - g.from) / g.width;
    return g.first + g.step * k;
}

} // namespace

int32_t standardRemunerationGrade(int32_t pay) {
    if (pay >= GradeGroups[std::size(GradeGroups) - 1].below) return TopGrade;
    const BandGroup *g = findGroup(std::begin(GradeGroups), std::end(GradeGroups), pay);
    return g ? int32_t(valueIn(*g, pay)) : 0;
}

int32_t gradePremium(int32_t grade, double ratePerMille) {
    double half = double(grade) * ratePerMille / 2.0;
    return num::toLong(int64_t(std::floor(half)));
}

double employmentBandMidpoint(int32_t amount) {
    if (amount >= EmploymentBandsEnd) return std::floor(double(amount) / 1000.0);
    const BandGroup *g = findGroup(std::begin(EmploymentBands), std::end(EmploymentBands), amount);
    return g ? valueIn(*g, amount) : 0.0;
}

int32_t monthlyEmploymentPremium(float bandAmount) {
    int32_t premium = num::roundEven(double(bandAmount) * EmploymentRate);
    for (const PremiumCorrection &c : EmploymentPremiumCorrections)
        if (premium == c.from) return c.to;
    return premium;
}

int32_t employmentIncomeDeduction(int32_t payAfterSocialInsurance) {
    int32_t a = payAfterSocialInsurance;
    if (a <= FlatDeductionUpTo) return FlatDeduction;
    for (const DeductionBand &b : DeductionBands) {
        if (a > b.above) {
            double share = std::floor(double(a) * b.rate + 0.9);
            return add(num::toLong(int64_t(share)), b.constant);
        }
    }
    return FlatDeduction; // not reached: the last band starts where the flat one ends
}

int32_t monthlyWithholdingTax(int32_t taxableAmount) {
    for (const TaxBand &b : MonthlyTaxRateBands) {
        if (taxableAmount <= b.upTo) {
            // Round to the yen first, then drop the units: 899.6 gives 900, not 890.
            int32_t yen = num::roundEven(double(taxableAmount) * b.rate - b.subtract);
            return yen / 10 * 10;
        }
    }
    return 0; // not reached: the last band is open above
}

MonthlyResult calculateMonth(const MonthlyInput &in) {
    MonthlyResult r;
    r.pay = in.pay;

    r.StandardRemunerationGrade = standardRemunerationGrade(r.pay);
    r.healthPremium = gradePremium(r.StandardRemunerationGrade, in.HealthPremiumRate);
    r.pensionPremium = gradePremium(r.StandardRemunerationGrade, PensionRate);
    if (r.pensionPremium > PensionPremiumCap) r.pensionPremium = PensionPremiumCap;
    if (in.noHealthInsurance) r.healthPremium = 0;
    if (in.noPension) r.pensionPremium = 0;

    r.EmploymentInsuranceBandAmount = float(employmentBandMidpoint(r.pay));
    r.employmentPremium =
        in.employmentInsurance ? monthlyEmploymentPremium(r.EmploymentInsuranceBandAmount) : 0;

    r.socialInsuranceTotal = add(add(r.healthPremium, r.pensionPremium), r.employmentPremium);
    r.payAfterSocialInsurance = sub(r.pay, r.socialInsuranceTotal);

    r.EmploymentIncomeDeduction = employmentIncomeDeduction(r.payAfterSocialInsurance);
    r.incomeAfterEmploymentDeduction = sub(r.payAfterSocialInsurance, r.EmploymentIncomeDeduction);

    r.dependantCount = in.dependantCount;
    r.personalDeduction = mul(add(r.dependantCount, 1), PersonalDeductionPerHead);
    r.taxableAmount = sub(r.incomeAfterEmploymentDeduction, r.personalDeduction);
    if (r.taxableAmount < 0) r.taxableAmount = 0;

    r.withholdingTax = monthlyWithholdingTax(r.taxableAmount);
    r.totalDeductions = add(r.socialInsuranceTotal, r.withholdingTax);
    r.takeHomePay = sub(r.pay, r.totalDeductions);
    return r;
}

} // namespace payroll
