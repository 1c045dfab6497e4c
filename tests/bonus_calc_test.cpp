#include "payroll/BonusCalc.h"

#include "store/RtError.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

using namespace payroll;

namespace {

BonusInput bonus(int32_t amount, int32_t previousPay, int16_t dependants, bool health,
                 bool employment) {
    BonusInput in;
    in.bonusAmount = amount;
    in.previousMonthPay = previousPay;
    in.dependantCount = dependants;
    in.healthInsurance = health;
    in.employmentInsurance = employment;
    return in;
}

} // namespace

TEST(BonusRate, BoundsAreExclusive) {
    struct Case {
        int dependants;
        int32_t previousPay;
        int16_t rate;
    };
    const Case cases[] = {
        {0, 0, 0},
        {0, -1, 0},
        {0, 64999, 0},
        {0, 65000, 2},
        {0, 84999, 6},
        {0, 85000, 8},
        {7, 1975999, 32},
        {7, 1976000, 35},
        {7, std::numeric_limits<int32_t>::max(), 35},
        // The 4 % bound is shared by two, three and four dependants.
        {2, 247999, 4},
        {2, 248000, 6},
        {3, 247999, 4},
        {3, 248000, 6},
        {4, 247999, 4},
        {4, 248000, 6},
        // The 12 % bound is shared by none and one dependant.
        {0, 497999, 12},
        {0, 498000, 14},
        {1, 497999, 12},
        {1, 498000, 14},
        // Six dependants around the 10 % bound 580,000 and its neighbours.
        {6, 529999, 8},
        {6, 530000, 10},
        {6, 579999, 10},
        {6, 580000, 12},
        {6, 639999, 12},
        {6, 640000, 14},
        // One bound of every other rate, in various columns.
        {1, 97999, 2},
        {1, 98000, 4},
        {5, 285999, 4},
        {5, 286000, 6},
        {3, 451999, 8},
        {3, 452000, 10},
        {4, 768999, 14},
        {4, 769000, 16},
        {5, 835999, 16},
        {5, 836000, 18},
        {2, 799999, 18},
        {2, 800000, 20},
        {6, 949999, 20},
        {6, 950000, 22},
        {7, 1031999, 22},
        {7, 1032000, 24},
        {0, 874999, 24},
        {0, 875000, 26},
        {1, 982999, 26},
        {1, 983000, 28},
        {2, 1381999, 28},
        {2, 1382000, 30},
        {3, 1553999, 30},
        {3, 1554000, 32},
        // Any count the options never set reads the column of none.
        {8, 65000, 2},
        {-1, 65000, 2},
    };
    for (const Case &c : cases)
        EXPECT_EQ(bonusRate(c.previousPay, c.dependants), c.rate)
            << c.dependants << " dependants, " << c.previousPay;
}

TEST(BonusRate, EveryColumnRisesAndEveryRateIsReachable) {
    for (int column = 0; column < BonusColumns; ++column) {
        for (int row = 0; row < BonusRateCount; ++row) {
            int32_t bound = BonusRateTable[row][column];
            if (row > 0) {
                EXPECT_LT(BonusRateTable[row - 1][column], bound) << row << "/" << column;
            }
            EXPECT_EQ(bonusRate(bound - 1, column), row * 2) << row << "/" << column;
            EXPECT_EQ(bonusRate(bound, column), row + 1 < BonusRateCount ? row * 2 + 2 : 35)
                << row << "/" << column;
        }
    }
}

TEST(BonusEmployment, BandLadder) {
    struct Case {
        int32_t amount, band;
    };
    const Case cases[] = {
        {-1000, 0},    {0, 0},        {87999, 0},    {88000, 90},   {91999, 90},   {92000, 94},
        {139999, 138}, {140000, 142}, {145000, 148}, {150000, 152}, {179999, 178}, {180000, 183},
        {215999, 213}, {216000, 220}, {223000, 226}, {246000, 250}, {255000, 260}, {284000, 290},
        {295000, 300}, {306000, 312}, {330000, 336}, {343000, 350}, {384000, 392}, {399000, 406},
        {414000, 422}, {440000, 438}, {447000, 456}, {464999, 456}, {465000, 465}, {1000000, 1000},
    };
    for (const Case &c : cases)
        EXPECT_EQ(bonusEmploymentBandAmount(c.amount), c.band) << c.amount;
}

TEST(BonusCalculation, WholeBonuses) {
    struct Case {
        const char *what;
        BonusInput in;
        int32_t health, band, employment, total, after;
        int16_t rate;
        int32_t tax;
    };
    const Case cases[] = {
        // 1,500 + 500 × 4; 6 % of 496,500 = 29,790.
        {"both ticked", bonus(500000, 300000, 2, true, true), 1500, 500, 2000, 3500, 496500, 6,
         29790},
        // 450 + 152 × 4; 8 % of 148,942 = 11,915.36, cut to 11,910, never rounded up.
        {"tax cut", bonus(150000, 200000, 0, true, true), 450, 152, 608, 1058, 148942, 8, 11910},
        // Employment only: 90 × 4 at the lowest band.
        {"lowest band", bonus(88000, 300000, 0, false, true), 0, 90, 360, 360, 87640, 8, 7010},
        // 438 × 4; 3 × 440,000 / 1,000 = 1,320.
        {"half band", bonus(440000, 300000, 2, true, true), 1320, 438, 1752, 3072, 436928, 6,
         26210},
        // Neither ticked: the rate applies to the whole bonus.
        {"switches off", bonus(500000, 300000, 2, false, false), 0, 500, 0, 0, 500000, 6, 30000},
        // 3,000 + 4,000; 35 % of 993,000.
        {"top rate", bonus(1000000, 2000000, 0, true, true), 3000, 1000, 4000, 7000, 993000, 35,
         347550},
        {"no previous pay", bonus(1000000, 0, 7, true, true), 3000, 1000, 4000, 7000, 993000, 0, 0},
        {"empty bonus", bonus(0, 300000, 3, true, true), 0, 0, 0, 0, 0, 6, 0},
        // Rounded toward minus infinity: −3,003 / 1,000 is −4; 8 % of −997 is −79.76, −80.
        {"negative bonus", bonus(-1001, 300000, 0, true, true), -4, 0, 0, -4, -997, 8, -80},
    };
    for (const Case &c : cases) {
        BonusResult r = calculateBonus(c.in);
        EXPECT_EQ(r.bonusAmount, c.in.bonusAmount) << c.what;
        EXPECT_EQ(r.previousMonthPay, c.in.previousMonthPay) << c.what;
        EXPECT_EQ(r.dependantCount, c.in.dependantCount) << c.what;
        EXPECT_EQ(r.healthPremium, c.health) << c.what;
        EXPECT_EQ(r.EmploymentInsuranceBandAmount, c.band) << c.what;
        EXPECT_EQ(r.employmentPremium, c.employment) << c.what;
        EXPECT_EQ(r.socialInsuranceTotal, c.total) << c.what;
        EXPECT_EQ(r.payAfterSocialInsurance, c.after) << c.what;
        EXPECT_EQ(r.bonusRate, c.rate) << c.what;
        EXPECT_EQ(r.withholdingTax, c.tax) << c.what;
    }
}

TEST(BonusCalculation, ProductsBeyond32BitsAreErrors) {
    auto overflows = [](const BonusInput &in) {
        try {
            calculateBonus(in);
        } catch (const rt::RtError &e) {
            return e.code == rt::Err::Overflow;
        }
        return false;
    };
    // 715,827,882 × 3 = 2,147,483,646 still fits; one yen more does not.
    EXPECT_EQ(calculateBonus(bonus(715827882, 0, 0, true, false)).healthPremium, 2147483);
    EXPECT_TRUE(overflows(bonus(715827883, 0, 0, true, false)));
    // Without health insurance that product is never formed.
    EXPECT_FALSE(overflows(bonus(715827883, 0, 0, false, false)));
    // 35 × 100,000,000 leaves the range; at 0 % any bonus is taxed nothing.
    EXPECT_TRUE(overflows(bonus(100000000, 2000000, 0, false, false)));
    EXPECT_EQ(calculateBonus(bonus(std::numeric_limits<int32_t>::max(), 0, 0, false, true))
                  .withholdingTax,
              0);
}
