#include "payroll/BonusCalc.h"

#include "store/Numbers.h"
#include "payroll/MonthlyCalc.h"

namespace payroll {

namespace {

// Division rounded toward minus infinity, also for a negative amount.
int64_t floorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

} // namespace

int32_t bonusEmploymentBandAmount(int32_t bonusAmount) {
    // The monthly bands, with their half-thousand midpoints made whole before the rate applies.
    return num::roundEven(employmentBandMidpoint(bonusAmount));
}

int16_t bonusRate(int32_t previousMonthPay, int dependantCount) {
    int column = dependantCount >= 1 && dependantCount < BonusColumns ? dependantCount : 0;
    for (int row = 0; row < BonusRateCount; ++row)
        if (previousMonthPay < BonusRateTable[row][column]) return int16_t(row * 2);
    return BonusTopRate;
}

BonusResult calculateBonus(const BonusInput &in) {
    BonusResult r;
    r.bonusAmount = in.bonusAmount;
    r.previousMonthPay = in.previousMonthPay;
    r.dependantCount = in.dependantCount;

    // Only a product that is charged can overflow: an unticked switch charges nothing.
    if (in.healthInsurance) {
        int32_t product = num::toLong(int64_t(r.bonusAmount) * BonusHealthRate);
        r.healthPremium = num::toLong(floorDiv(product, 1000));
    }
    r.EmploymentInsuranceBandAmount = bonusEmploymentBandAmount(r.bonusAmount);
    if (in.employmentInsurance)
        r.employmentPremium =
            num::toLong(int64_t(r.EmploymentInsuranceBandAmount) * BonusEmploymentRate);

    r.socialInsuranceTotal = num::toLong(int64_t(r.healthPremium) + r.employmentPremium);
    r.payAfterSocialInsurance = num::toLong(int64_t(r.bonusAmount) - r.socialInsuranceTotal);

    r.bonusRate = bonusRate(r.previousMonthPay, r.dependantCount);
    // rate × amount / 100, cut down to whole tens of yen: never rounded up.
    int32_t product = num::toLong(int64_t(r.bonusRate) * r.payAfterSocialInsurance);
    r.withholdingTax = num::toLong(floorDiv(product, 1000) * 10);
    return r;
}

} // namespace payroll
