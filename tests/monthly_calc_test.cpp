#include "payroll/MonthlyCalc.h"

#include "store/RtError.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

using namespace payroll;

namespace {

MonthlyInput month(int32_t pay, double rate, int32_t dependants, bool employment) {
    MonthlyInput in;
    in.pay = pay;
    in.HealthPremiumRate = rate;
    in.dependantCount = dependants;
    in.employmentInsurance = employment;
    return in;
}

void expectOverflow(const MonthlyInput &in) {
    try {
        calculateMonth(in);
        FAIL() << "no overflow for pay " << in.pay << ", dependants " << in.dependantCount;
    } catch (const rt::RtError &e) {
        EXPECT_EQ(e.code, rt::Err::Overflow);
    }
}

} // namespace

TEST(MonthlyGrade, LadderBounds) {
    struct Case {
        int32_t pay, grade;
    };
    const Case cases[] = {
        {std::numeric_limits<int32_t>::min(), 0},
        {-5, 0},
        {0, 0},
        {8907, 0},
        {8908, 98},
        {100999, 98},
        {101000, 104},
        {106999, 104},
        {107000, 110},
        {113999, 110},
        {114000, 118},
        {121999, 118},
        {122000, 126},
        {145999, 142},
        {146000, 150},
        {154999, 150},
        {155000, 160},
        {194999, 190},
        {195000, 200},
        {209999, 200},
        {210000, 220},
        {250000, 260},
        {349999, 340},
        {350000, 360},
        {369999, 360},
        {370000, 380},
        {394999, 380},
        {395000, 410},
        {694999, 680},
        {695000, 710},
        {729999, 710},
        {730000, 750},
        {769999, 750},
        {770000, 790},
        {810000, 830},
        {855000, 880},
        {905000, 930},
        {954999, 930},
        {955000, 980},
        {std::numeric_limits<int32_t>::max(), 980},
    };
    for (const Case &c : cases)
        EXPECT_EQ(standardRemunerationGrade(c.pay), c.grade) << "pay " << c.pay;
}

TEST(MonthlyPremium, HealthAndPensionByGrade) {
    struct Case {
        int32_t grade;
        double rate;
        int32_t premium;
    };
    const Case cases[] = {
        {0, HealthRateWithoutCare, 0},
        {98, HealthRateWithoutCare, 4018},   // 98 × 41
        {980, HealthRateWithoutCare, 40180}, // 980 × 41
        {300, HealthRateWithCare, 13965},    // 27,930 / 2
        {980, HealthRateWithCare, 45619},    // 91,238 / 2
        // Exactly 15,827 and 31,654 in decimals; the double product falls just below.
        {340, HealthRateWithCare, 15826},
        {680, HealthRateWithCare, 31653},
        {98, PensionRate, 6654}, // 6,654.2 rounded down
        {300, PensionRate, 20370},
        {620, PensionRate, 42098}, // exactly the cap
        {650, PensionRate, 44135}, // above it; the month caps it
    };
    for (const Case &c : cases)
        EXPECT_EQ(gradePremium(c.grade, c.rate), c.premium) << c.grade << " at " << c.rate;
}

TEST(MonthlyPremium, PensionCapAndDoubleGradesInTheMonth) {
    // Grade 340 (pay 330,000) and 680 (pay 665,000) with long-term care.
    EXPECT_EQ(calculateMonth(month(330000, HealthRateWithCare, 0, false)).healthPremium, 15826);
    MonthlyResult top = calculateMonth(month(665000, HealthRateWithCare, 0, false));
    EXPECT_EQ(top.StandardRemunerationGrade, 680);
    EXPECT_EQ(top.healthPremium, 31653);
    EXPECT_EQ(top.pensionPremium, PensionPremiumCap); // 46,172 capped

    // Grade 590 (pay 575,000) stays below the cap, 620 (605,000) pays exactly the cap, 650
    // (635,000) and 980 are capped.
    struct Case {
        int32_t pay, pension;
    };
    const Case cases[] = {{575000, 40061}, {605000, 42098}, {635000, 42098}, {2000000, 42098}};
    for (const Case &c : cases)
        EXPECT_EQ(calculateMonth(month(c.pay, HealthRateWithoutCare, 0, false)).pensionPremium,
                  c.pension)
            << c.pay;
}

TEST(MonthlyPremium, EmploymentBandsAndCorrections) {
    struct Case {
        int32_t pay;
        float band;
        int32_t premium;
    };
    const Case cases[] = {
        {0, 0, 0},
        {87999, 0, 0},
        {88000, 90, 630}, // the first band reaches down to its anchor
        {91999, 90, 630},
        {92000, 94, 658},
        {139999, 138, 966},
        {140000, 142.5f, 998},  // 997.5 to even
        {145000, 147.5f, 1033}, // 1,032.5 to even is 1,032, corrected
        {150000, 152.5f, 1068},
        {155000, 157.5f, 1103}, // corrected
        {160000, 162.5f, 1138},
        {165000, 167.5f, 1173}, // corrected
        {170000, 172.5f, 1208},
        {179999, 177.5f, 1243}, // corrected
        {180000, 183, 1281},
        {215999, 213, 1491},
        {216000, 219.5f, 1536}, // 1,536.5 stays at the even yen
        {223000, 226.5f, 1586}, // 1,585.5 to even
        {230000, 234, 1638},
        {300000, 300.5f, 2104},
        {413999, 406.5f, 2846}, // 2,845.5 to even
        {414000, 422, 2954},
        {440000, 438.5f, 3070}, // 3,069.5 to even
        {464999, 456, 3192},
        {465000, 465, 3255},
        {465999, 465, 3255},
        {1000000, 1000, 7000},
    };
    for (const Case &c : cases) {
        MonthlyResult r = calculateMonth(month(c.pay, HealthRateWithoutCare, 0, true));
        EXPECT_EQ(r.EmploymentInsuranceBandAmount, c.band) << "pay " << c.pay;
        EXPECT_EQ(r.employmentPremium, c.premium) << "pay " << c.pay;
    }
    // Not ticked: no premium, though the band is still found.
    MonthlyResult off = calculateMonth(month(145000, HealthRateWithoutCare, 0, false));
    EXPECT_EQ(off.EmploymentInsuranceBandAmount, 147.5f);
    EXPECT_EQ(off.employmentPremium, 0);
}

TEST(MonthlyDeduction, EmploymentIncomeDeductionBands) {
    struct Case {
        int32_t a, deduction;
    };
    const Case cases[] = {
        {-100000, 54167},  {0, 54167},
        {135416, 54167},   {135417, 54167}, // 54,166.8 + 0.9 rounded down: no step at the bound
        {149999, 60000},                    // 59,999.6 + 0.9
        {150000, 60000},                    // 45,000 + 0.9, + 15,000
        {218457, 80537}, // 65,537.1 + 0.9 is 65,538 in decimals, a yen less in doubles
        {265226, 94568}, // 79,567.8 + 0.9, + 15,000
        {299999, 105000},  {300000, 105000}, // 60,000.9, + 45,000
        {549999, 155000},  {550000, 155000}, // 55,000.9, + 100,000
        {833333, 183334},                    // 83,334.2, + 100,000
        {833334, 183334},                    // 41,667.6, + 141,667
        {1000000, 191667},
    };
    for (const Case &c : cases)
        EXPECT_EQ(employmentIncomeDeduction(c.a), c.deduction) << c.a;
}

TEST(MonthlyTax, BandsRoundThenCut) {
    struct Case {
        int32_t taxable, tax;
    };
    const Case cases[] = {
        {0, 0},
        {11245, 900},     // 899.6 rounds to 900 before the cut, not 890
        {75657, 6050},    // 6,052.56
        {275000, 22000},  // 8 %
        {275001, 22000},  // 44,000.16 − 22,000
        {658334, 83330},  // 105,333.44 − 22,000
        {658335, 83330},  // 131,667 − 48,334
        {750000, 101660}, // 150,000 − 48,334
        {750001, 101660}, // 225,000.3 − 123,334
        {750045, 101680}, // 101,679.5 goes to the even yen, then cut
        {1500000, 326660},
        {1500001, 326660}, // 555,000.37 − 228,334
        {2000000, 511660},
    };
    for (const Case &c : cases)
        EXPECT_EQ(monthlyWithholdingTax(c.taxable), c.tax) << c.taxable;
}

TEST(MonthlyCalculation, WholeMonths) {
    // 300,000, two dependants, employment ticked, without care:
    // grade 300: health 12,300, pension 20,370; band 300.5 × 7 = 2,103.5 → 2,104.
    // 300,000 − 34,774 = 265,226; deduction 94,568 → 170,658; less 3 × 31,667 = 75,657;
    // 6,052.56 → 6,053 → 6,050.
    MonthlyResult a = calculateMonth(month(300000, HealthRateWithoutCare, 2, true));
    EXPECT_EQ(a.pay, 300000);
    EXPECT_EQ(a.StandardRemunerationGrade, 300);
    EXPECT_EQ(a.healthPremium, 12300);
    EXPECT_EQ(a.pensionPremium, 20370);
    EXPECT_EQ(a.EmploymentInsuranceBandAmount, 300.5f);
    EXPECT_EQ(a.employmentPremium, 2104);
    EXPECT_EQ(a.socialInsuranceTotal, 34774);
    EXPECT_EQ(a.payAfterSocialInsurance, 265226);
    EXPECT_EQ(a.EmploymentIncomeDeduction, 94568);
    EXPECT_EQ(a.incomeAfterEmploymentDeduction, 170658);
    EXPECT_EQ(a.dependantCount, 2);
    EXPECT_EQ(a.personalDeduction, 95001);
    EXPECT_EQ(a.taxableAmount, 75657);
    EXPECT_EQ(a.withholdingTax, 6050);
    EXPECT_EQ(a.totalDeductions, 40824);
    EXPECT_EQ(a.takeHomePay, 259176);

    // With care only the health premium changes: 13,965; 300,000 − 36,439 = 263,561;
    // 79,068.3 + 0.9 → 94,069; 169,492 − 95,001 = 74,491; 5,959.28 → 5,950.
    MonthlyResult b = calculateMonth(month(300000, HealthRateWithCare, 2, true));
    EXPECT_EQ(b.healthPremium, 13965);
    EXPECT_EQ(b.pensionPremium, 20370);
    EXPECT_EQ(b.employmentPremium, 2104);
    EXPECT_EQ(b.socialInsuranceTotal, 36439);
    EXPECT_EQ(b.payAfterSocialInsurance, 263561);
    EXPECT_EQ(b.incomeAfterEmploymentDeduction, 169492);
    EXPECT_EQ(b.taxableAmount, 74491);
    EXPECT_EQ(b.withholdingTax, 5950);
    EXPECT_EQ(b.totalDeductions, 42389);
    EXPECT_EQ(b.takeHomePay, 257611);

    // 250,000 in the first state of the screen: grade 260, 10,660 + 17,654, no employment;
    // 221,686 − 81,506 = 140,180; − 31,667 = 108,513; 8,681.04 → 8,680.
    MonthlyResult c = calculateMonth(MonthlyInput{.pay = 250000});
    EXPECT_EQ(c.StandardRemunerationGrade, 260);
    EXPECT_EQ(c.healthPremium, 10660);
    EXPECT_EQ(c.pensionPremium, 17654);
    EXPECT_EQ(c.employmentPremium, 0);
    EXPECT_EQ(c.payAfterSocialInsurance, 221686);
    EXPECT_EQ(c.taxableAmount, 108513);
    EXPECT_EQ(c.withholdingTax, 8680);
    EXPECT_EQ(c.totalDeductions, 36994);
    EXPECT_EQ(c.takeHomePay, 213006);
}

TEST(MonthlyCalculation, EmptyPayComputesToZero) {
    MonthlyResult r = calculateMonth(month(0, HealthRateWithCare, 0, true));
    EXPECT_EQ(r.StandardRemunerationGrade, 0);
    EXPECT_EQ(r.healthPremium, 0);
    EXPECT_EQ(r.pensionPremium, 0);
    EXPECT_EQ(r.employmentPremium, 0);
    EXPECT_EQ(r.socialInsuranceTotal, 0);
    EXPECT_EQ(r.payAfterSocialInsurance, 0);
    EXPECT_EQ(r.incomeAfterEmploymentDeduction, -54167);
    EXPECT_EQ(r.taxableAmount, 0);
    EXPECT_EQ(r.withholdingTax, 0);
    EXPECT_EQ(r.totalDeductions, 0);
    EXPECT_EQ(r.takeHomePay, 0);
}

TEST(MonthlyCalculation, SwitchesRemoveOnlyTheirPremium) {
    MonthlyInput in = month(300000, HealthRateWithoutCare, 2, true);
    in.noHealthInsurance = true;
    MonthlyResult noHealth = calculateMonth(in);
    EXPECT_EQ(noHealth.StandardRemunerationGrade, 300);
    EXPECT_EQ(noHealth.healthPremium, 0);
    EXPECT_EQ(noHealth.pensionPremium, 20370);
    EXPECT_EQ(noHealth.employmentPremium, 2104);
    EXPECT_EQ(noHealth.socialInsuranceTotal, 22474);

    in.noHealthInsurance = false;
    in.noPension = true;
    MonthlyResult noPension = calculateMonth(in);
    EXPECT_EQ(noPension.StandardRemunerationGrade, 300);
    EXPECT_EQ(noPension.healthPremium, 12300);
    EXPECT_EQ(noPension.pensionPremium, 0);
    EXPECT_EQ(noPension.socialInsuranceTotal, 14404);
}

TEST(MonthlyCalculation, DependantsTakenAsGiven) {
    // Pay 300,000 leaves 170,658 after the employment income deduction.
    struct Case {
        int32_t dependants, personal, taxable, tax;
    };
    const Case cases[] = {
        {0, 31667, 138991, 11110}, // 11,119.28
        {3, 126668, 43990, 3510},  // 3,519.2
        {7, 253336, 0, 0},         // more deduction than income: no negative tax
        {-1, 0, 170658, 13650},    // 13,652.64
    };
    for (const Case &c : cases) {
        MonthlyResult r = calculateMonth(month(300000, HealthRateWithoutCare, c.dependants, true));
        EXPECT_EQ(r.dependantCount, c.dependants);
        EXPECT_EQ(r.personalDeduction, c.personal) << c.dependants;
        EXPECT_EQ(r.taxableAmount, c.taxable) << c.dependants;
        EXPECT_EQ(r.withholdingTax, c.tax) << c.dependants;
    }
}

TEST(MonthlyCalculation, LargestPayFitsWithoutOverflow) {
    // 40,180 + 42,098 + 2,147,483 × 7 = 15,114,659; 2,132,368,988 after insurance;
    // deduction 106,618,450 + 141,667; taxable 2,025,577,204; × 0.37 − 228,334 = 749,235,231.48.
    MonthlyResult r =
        calculateMonth(month(std::numeric_limits<int32_t>::max(), HealthRateWithoutCare, 0, true));
    EXPECT_EQ(r.socialInsuranceTotal, 15114659);
    EXPECT_EQ(r.EmploymentIncomeDeduction, 106760117);
    EXPECT_EQ(r.taxableAmount, 2025577204);
    EXPECT_EQ(r.withholdingTax, 749235230);
    EXPECT_EQ(r.takeHomePay, 1383133758);
}

TEST(MonthlyCalculation, OverflowIsAnError) {
    // 67,814 × 31,667 = 2,147,465,938 still fits, 67,815 heads do not.
    EXPECT_NO_THROW(calculateMonth(month(300000, HealthRateWithoutCare, 67813, false)));
    expectOverflow(month(300000, HealthRateWithoutCare, 67814, false));
    expectOverflow(month(0, HealthRateWithoutCare, std::numeric_limits<int32_t>::max(), false));
    expectOverflow(month(0, HealthRateWithoutCare, std::numeric_limits<int32_t>::min(), false));
    // −54,167 less 2,147,465,938 leaves the range.
    expectOverflow(month(0, HealthRateWithoutCare, 67813, false));
    // The flat deduction taken from the lowest pay.
    expectOverflow(month(std::numeric_limits<int32_t>::min(), HealthRateWithoutCare, 0, false));
}
