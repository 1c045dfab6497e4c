#include "yearend/AnnualTax.h"

#include "store/RtError.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

using namespace yearend;

namespace {

constexpr int32_t Max = std::numeric_limits<int32_t>::max();
constexpr int32_t Min = std::numeric_limits<int32_t>::min();

template <class F> void expectError(F f, rt::Err code) {
    try {
        f();
        ADD_FAILURE() << "no error";
    } catch (const rt::RtError &e) {
        EXPECT_EQ(e.code, code);
    }
}

// The invariants of every completed adjustment.
void expectConsistent(const AdjustmentValues &v) {
    EXPECT_EQ(v.incomeDeductionsTotal,
              int64_t(v.socialInsuranceDeducted) + v.declaredSocialInsurance +
                  v.smallEnterpriseMutualAid + v.lifeDeductionTotal + v.casualtyDeductionTotal +
                  v.spouseSpecialDeduction + v.basicAndDependantsDeduction);
    EXPECT_GE(v.taxableIncome, 0);
    EXPECT_EQ(v.taxableIncome % 1000, 0);
    EXPECT_GE(v.annualTaxAfterCredit, 0);
    EXPECT_GE(v.finalAnnualTax, 0);
    EXPECT_EQ(v.finalAnnualTax % 100, 0);
    EXPECT_EQ(v.adjustmentDifference, int64_t(v.finalAnnualTax) - v.taxWithheldTotal);
}

} // namespace

TEST(AnnualTax, RoundedPaySteps) {
    struct Case {
        int32_t totalPay, rounded;
    } cases[] = {
        {-5, -5},
        {0, 0},
        {1'618'999, 1'618'999},
        {1'619'000, 1'619'000},
        {1'619'999, 1'619'000},
        {1'620'000, 1'620'000},
        {1'621'999, 1'620'000},
        {1'622'000, 1'622'000},
        {1'623'999, 1'622'000},
        {1'624'000, 1'624'000},
        {1'627'999, 1'624'000},
        {1'628'000, 1'628'000},
        {3'578'000, 3'576'000},
        {6'599'999, 6'596'000},
        {6'600'000, 6'600'000},
        {6'600'001, 6'600'001},
        {20'000'000, 20'000'000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.totalPay);
        EXPECT_EQ(roundedPayOf(c.totalPay), c.rounded);
    }
}

TEST(AnnualTax, EmploymentIncomeTable) {
    struct Case {
        int32_t rounded, income;
    } cases[] = {
        {Min, 0},
        {0, 0},
        {650'999, 0},
        {651'000, 1'000},
        {1'618'999, 968'999},
        {1'619'000, 969'000},
        {1'620'000, 970'000},
        {1'622'000, 972'000},
        {1'624'000, 974'000},
        {1'628'000, 976'800},
        {1'799'000, 1'079'400},
        {1'800'000, 1'080'000},
        {3'576'000, 2'323'200},
        {3'600'000, 2'340'000},
        {6'596'000, 4'736'800},
        {6'600'000, 4'740'000},
        // Halves go to the even neighbour.
        {6'600'001, 4'740'001},
        {6'600'005, 4'740'004},
        {6'600'015, 4'740'014},
        {6'600'025, 4'740'022},
        {9'999'999, 7'799'999},
        {10'000'000, 7'800'000},
        {10'000'010, 7'800'010},
        {10'000'030, 7'800'028},
        {19'999'990, 17'299'990},
        {20'000'000, 17'300'000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rounded);
        EXPECT_EQ(employmentIncomeOf(c.rounded), c.income);
    }
}

TEST(AnnualTax, TaxableIncomeRoundsDownAndNotBelowZero) {
    struct Case {
        int32_t income, deductions, taxable;
    } cases[] = {
        {0, 0, 0},
        {999, 0, 0},
        {1'000'999, 0, 1'000'000},
        {2'323'200, 1'956'078, 367'000},
        {1'000'000, 1'000'000, 0},
        {1'000'000, 2'000'000, 0},
        {0, Max, 0},
        {17'300'000, -2'000'000'000, 2'017'300'000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.income) + " - " + std::to_string(c.deductions));
        EXPECT_EQ(taxableIncomeOf(c.income, c.deductions), c.taxable);
    }
    expectError([] { taxableIncomeOf(17'300'000, Min); }, rt::Err::Overflow);
}

TEST(AnnualTax, RateBands) {
    struct Case {
        int32_t taxable, tax;
    } cases[] = {
        {0, 0},
        {1'000, 50},
        {367'000, 18'350},
        {1'950'000, 97'500},
        {1'951'000, 97'600},
        {3'300'000, 232'500},
        {3'301'000, 232'700},
        {6'950'000, 962'500},
        {6'951'000, 962'730},
        {9'000'000, 1'434'000},
        {9'001'000, 1'434'330},
        {16'920'000, 4'047'600},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.taxable);
        EXPECT_EQ(annualTaxOf(c.taxable), c.tax);
    }
}

TEST(AnnualTax, DeductionsBeyond32BitsAreAnError) {
    AdjustmentValues v;
    v.socialInsuranceDeducted = Max;
    v.lifeDeductionTotal = 1;
    expectError([&] { incomeDeductionsTotalOf(v); }, rt::Err::Overflow);
    v.lifeDeductionTotal = -1;
    EXPECT_EQ(incomeDeductionsTotalOf(v), Max - 1);
}

namespace {

AdjustmentValues inputs(int32_t totalPay, int32_t withheld, int32_t deductions,
                        int32_t credit = 0) {
    AdjustmentValues v;
    v.totalPay = totalPay;
    v.taxWithheldTotal = withheld;
    v.socialInsuranceDeducted = deductions;
    v.housingLoanCredit = credit;
    return v;
}

} // namespace

TEST(AnnualTax, AdjustmentsThatComplete) {
    struct Case {
        const char *what;
        AdjustmentValues in;
        int32_t income, taxable, tax, afterCredit, final, difference;
    } cases[] = {
        {"nothing at all", inputs(0, 0, 0), 0, 0, 0, 0, 0, 0},
        {"refund", inputs(3'578'000, 87'566, 1'956'078, 10'000), 2'323'200, 367'000, 18'350, 8'350,
         8'300, -79'266},
        {"shortfall", inputs(3'578'000, 3'000, 1'956'078, 10'000), 2'323'200, 367'000, 18'350,
         8'350, 8'300, 5'300},
        {"tax equal to the tax withheld", inputs(3'578'000, 8'300, 1'956'078, 10'000), 2'323'200,
         367'000, 18'350, 8'350, 8'300, 0},
        {"deductions beyond the income", inputs(3'578'000, 87'566, 3'000'000), 2'323'200, 0, 0, 0,
         0, -87'566},
        {"credit beyond the tax", inputs(3'578'000, 87'566, 1'956'078, 50'000), 2'323'200, 367'000,
         18'350, 0, 0, -87'566},
        {"the last two digits dropped", inputs(4'000'000, 0, 709'000, 50), 2'660'000, 1'951'000,
         97'600, 97'550, 97'500, 97'500},
        {"negative credit adds tax", inputs(4'000'000, 0, 709'000, -99), 2'660'000, 1'951'000,
         97'600, 97'699, 97'600, 97'600},
        {"at both limits", inputs(20'000'000, 0, 380'000), 17'300'000, 16'920'000, 4'047'600,
         4'047'600, 4'047'600, 4'047'600},
        {"negative pay", inputs(-100, 0, 0), 0, 0, 0, 0, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        AdjustmentValues v = c.in;
        EXPECT_EQ(adjust(v), Stop::None);
        EXPECT_EQ(v.annualEmploymentIncome, c.income);
        EXPECT_EQ(v.taxableIncome, c.taxable);
        EXPECT_EQ(v.computedAnnualTax, c.tax);
        EXPECT_EQ(v.annualTaxAfterCredit, c.afterCredit);
        EXPECT_EQ(v.finalAnnualTax, c.final);
        EXPECT_EQ(v.adjustmentDifference, c.difference);
        EXPECT_EQ(v.flatRateReduction, 0);
        EXPECT_EQ(v.zeroAmounts, (std::array<int32_t, 3>{0, 0, 0}));
        expectConsistent(v);
    }
}

TEST(AnnualTax, LimitsStopTheComputation) {
    // Values of an earlier adjustment that a stop must leave alone.
    AdjustmentValues earlier;
    earlier.roundedPay = 11;
    earlier.annualEmploymentIncome = 22;
    earlier.computedAnnualTax = 33;
    earlier.finalAnnualTax = 44;

    AdjustmentValues v = earlier;
    v.totalPay = 20'000'001;
    EXPECT_EQ(adjust(v), Stop::TotalPay);
    EXPECT_EQ(v.roundedPay, 11);
    EXPECT_EQ(v.annualEmploymentIncome, 22);

    v = earlier;
    v.totalPay = 20'000'000;
    v.socialInsuranceDeducted = 379'000;
    EXPECT_EQ(adjust(v), Stop::TaxableIncome);
    EXPECT_EQ(v.roundedPay, 20'000'000);
    EXPECT_EQ(v.annualEmploymentIncome, 17'300'000);
    EXPECT_EQ(v.incomeDeductionsTotal, 379'000);
    EXPECT_EQ(v.taxableIncome, 16'921'000);
    EXPECT_EQ(v.computedAnnualTax, 33);
    EXPECT_EQ(v.finalAnnualTax, 44);

    // Negative deductions far beyond any real amount reach the limit too.
    v = inputs(3'578'000, 0, -2'000'000'000);
    EXPECT_EQ(adjust(v), Stop::TaxableIncome);
}

TEST(AnnualTax, AmountsBeyond32BitsAreErrors) {
    struct Case {
        const char *what;
        AdjustmentValues in;
    } cases[] = {
        {"deductions", inputs(3'578'000, 0, Max, 0)},
        {"taxable income", inputs(17'300'000, 0, Min, 0)},
        {"credit", inputs(3'578'000, 0, 0, Min)},
        {"difference", inputs(3'578'000, Min, 0, 0)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        AdjustmentValues v = c.in;
        if (std::string(c.what) == "deductions") v.lifeDeductionTotal = 1;
        expectError([&] { adjust(v); }, rt::Err::Overflow);
    }
}

TEST(AnnualTax, DeclineKeepsThePayTotalsAndDropsTheDeductions) {
    AdjustmentValues held = inputs(3'578'000, 87'566, 510'078, 10'000);
    held.salaryPaidTotal = 2'478'000;
    held.bonusPaidTotal = 1'100'000;
    held.bonusTaxTotal = 45'000;
    held.declaredSocialInsurance = 24'000;
    held.basicAndDependantsDeduction = 380'000;
    ASSERT_EQ(adjust(held), Stop::None);

    AdjustmentValues v = decline(held, 3'000'000, 85'000, 400'000);
    EXPECT_EQ(v.salaryPaidTotal, 2'478'000);
    EXPECT_EQ(v.bonusPaidTotal, 1'100'000);
    EXPECT_EQ(v.bonusTaxTotal, 45'000);
    EXPECT_EQ(v.annualEmploymentIncome, held.annualEmploymentIncome);
    EXPECT_EQ(v.roundedPay, held.roundedPay);
    EXPECT_EQ(v.totalPay, 3'000'000);
    EXPECT_EQ(v.taxWithheldTotal, 85'000);
    EXPECT_EQ(v.socialInsuranceDeducted, 400'000);
    for (int32_t zero :
         {v.declaredSocialInsurance, v.smallEnterpriseMutualAid, v.lifeDeductionTotal,
          v.casualtyDeductionTotal, v.spouseSpecialDeduction, v.basicAndDependantsDeduction,
          v.incomeDeductionsTotal, v.taxableIncome, v.computedAnnualTax, v.housingLoanCredit,
          v.annualTaxAfterCredit, v.adjustmentDifference, v.flatRateReduction})
        EXPECT_EQ(zero, 0);
    EXPECT_EQ(v.finalAnnualTax, 85'000);
}

TEST(AnnualTax, RecordLayout) {
    AdjustmentValues v = inputs(3'578'000, 87'566, 510'078, 10'000);
    v.salaryPaidTotal = 2'478'000;
    ASSERT_EQ(adjust(v), Stop::None);
    const record::Writer record = yearEndRecord(v, StatusAdjusted);
    const auto &lines = record.lines();
    ASSERT_EQ(lines.size(), 37u);
    EXPECT_EQ(lines[0], "2478000");
    EXPECT_EQ(lines[2], "3578000");
    EXPECT_EQ(lines[4], "87566");
    EXPECT_EQ(lines[5], std::to_string(v.annualEmploymentIncome));
    EXPECT_EQ(lines[16], "10000");
    EXPECT_EQ(lines[18], std::to_string(v.adjustmentDifference));
    EXPECT_EQ(lines[18].front(), '-');
    EXPECT_EQ(lines[19], "3576000");
    for (int i = 20; i <= 23; ++i)
        EXPECT_EQ(lines[i], "0");
    EXPECT_EQ(lines[24], std::to_string(v.finalAnnualTax));
    EXPECT_EQ(lines[25], "\"年末調整実行\"");
    for (int i = 2; i <= 12; ++i)
        EXPECT_EQ(lines[size_t(24 + i)], "\"予備" + std::to_string(i) + "\"");
    const record::Writer declined = yearEndRecord(AdjustmentValues{}, StatusDeclined);
    EXPECT_EQ(declined.lines()[25], "\"年調しない\"");
}
