#include "yearend/InsuranceDeduction.h"

#include "store/Numbers.h"

namespace yearend {

namespace {

// A premium sum outside the 32-bit range is an overflow, never a wrapped value.
int32_t add(int32_t a, int32_t b) {
    return num::toLong(int64_t(a) + b);
}

} // namespace

int32_t lifeInsuranceDeduction(int32_t p) {
    if (p <= LifeFullUpTo) return p;
    if (p <= LifeHalfUpTo) return p / 2 + 12500;
    if (p <= LifeQuarterUpTo) return p / 4 + 25000;
    return LifeDeductionCap;
}

int32_t oldLongTermCasualtyDeduction(int32_t p) {
    if (p <= OldLongTermFullUpTo) return p;
    if (p <= OldLongTermHalfUpTo) return p / 2 + 5000;
    return OldLongTermDeductionCap;
}

int32_t earthquakeInsuranceDeduction(int32_t p) {
    return p > CasualtyDeductionCap ? CasualtyDeductionCap : p;
}

InsuranceDeductions computeInsuranceDeductions(const InsurancePremiums &p) {
    InsuranceDeductions d;
    d.lifeTotal = add(add(p.life[0], p.life[1]), p.life[2]);
    d.lifeDeduction = lifeInsuranceDeduction(d.lifeTotal);
    d.pensionTotal = add(p.pension[0], p.pension[1]);
    d.pensionDeduction = lifeInsuranceDeduction(d.pensionTotal);
    d.lifeDeductionTotal = add(d.pensionDeduction, d.lifeDeduction);
    d.earthquakeDeduction = earthquakeInsuranceDeduction(p.earthquake);
    d.oldLongTermDeduction = oldLongTermCasualtyDeduction(p.oldLongTerm);
    d.casualtyDeductionTotal = add(d.oldLongTermDeduction, d.earthquakeDeduction);
    if (d.casualtyDeductionTotal > CasualtyDeductionCap)
        d.casualtyDeductionTotal = CasualtyDeductionCap;
    return d;
}

void InsuranceRecord::computeDeductions() {
    InsurancePremiums p;
    p.life = {lifeAmounts[1], lifeAmounts[2], lifeAmounts[3]};
    p.pension = {lifeAmounts[6], lifeAmounts[7]};
    p.earthquake = casualtyAmounts[3];
    p.oldLongTerm = casualtyAmounts[4];
    InsuranceDeductions d = computeInsuranceDeductions(p);
    lifeAmounts[4] = d.lifeTotal;
    lifeAmounts[5] = d.lifeDeduction;
    lifeAmounts[8] = d.pensionTotal;
    lifeAmounts[9] = d.pensionDeduction;
    lifeAmounts[10] = d.lifeDeductionTotal;
    casualtyAmounts[5] = d.earthquakeDeduction;
    casualtyAmounts[6] = d.oldLongTermDeduction;
    casualtyAmounts[7] = d.casualtyDeductionTotal;
}

record::Writer insuranceRecordWriter(const InsuranceRecord &r) {
    record::Writer w;
    for (int i = 1; i <= 30; ++i)
        w.text(r.policyTexts[i]);
    for (int i = 1; i <= 10; ++i)
        w.num(r.lifeAmounts[i]);
    for (int i = 1; i <= 14; ++i)
        w.text(r.casualtyTexts[i]);
    for (int i = 1; i <= 7; ++i)
        w.num(r.casualtyAmounts[i]);
    w.num(r.smallEnterpriseMutualAid);
    w.num(r.declaredSocialInsurance);
    w.num(r.nationalPensionPremium);
    w.spares(2, 12);
    return w;
}

InsuranceRecord readInsuranceRecord(record::Reader &in) {
    InsuranceRecord r;
    readInsuranceRecord(in, r);
    return r;
}

void readInsuranceRecord(record::Reader &in, InsuranceRecord &r) {
    for (int i = 1; i <= 30; ++i)
        r.policyTexts[i] = in.text();
    for (int i = 1; i <= 10; ++i)
        r.lifeAmounts[i] = in.num();
    for (int i = 1; i <= 14; ++i)
        r.casualtyTexts[i] = in.text();
    for (int i = 1; i <= 7; ++i)
        r.casualtyAmounts[i] = in.num();
    r.smallEnterpriseMutualAid = in.num();
    r.declaredSocialInsurance = in.num();
    r.nationalPensionPremium = in.num();
}

} // namespace yearend
