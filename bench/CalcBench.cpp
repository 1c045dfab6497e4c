#include "payroll/BonusCalc.h"
#include "payroll/MonthlyCalc.h"
#include "yearend/AnnualTax.h"

#include <benchmark/benchmark.h>

namespace {

void BM_MonthlyCalc(benchmark::State &state) {
    payroll::MonthlyInput in;
    in.pay = 300000;
    in.dependantCount = 2;
    in.employmentInsurance = true;
    for (auto _ : state) {
        benchmark::DoNotOptimize(in);
        benchmark::DoNotOptimize(payroll::calculateMonth(in));
    }
}
BENCHMARK(BM_MonthlyCalc);

void BM_BonusCalc(benchmark::State &state) {
    payroll::BonusInput in;
    in.bonusAmount = 500000;
    in.previousMonthPay = 300000;
    in.dependantCount = 2;
    in.healthInsurance = true;
    in.employmentInsurance = true;
    for (auto _ : state) {
        benchmark::DoNotOptimize(in);
        benchmark::DoNotOptimize(payroll::calculateBonus(in));
    }
}
BENCHMARK(BM_BonusCalc);

void BM_AnnualTax(benchmark::State &state) {
    yearend::AdjustmentValues in;
    in.salaryPaidTotal = 3600000;
    in.bonusPaidTotal = 1000000;
    in.totalPay = 4600000;
    in.bonusTaxTotal = 40000;
    in.taxWithheldTotal = 120000;
    in.socialInsuranceDeducted = 520000;
    in.lifeDeductionTotal = 50000;
    in.basicAndDependantsDeduction = 760000;
    for (auto _ : state) {
        yearend::AdjustmentValues v = in;
        benchmark::DoNotOptimize(v);
        benchmark::DoNotOptimize(yearend::adjust(v));
        benchmark::DoNotOptimize(v);
    }
}
BENCHMARK(BM_AnnualTax);

// The floor of the three: one lookup in the bonus rate table, 17 rows as the grade table.
void BM_TableLookup(benchmark::State &state) {
    int32_t pay = 300000;
    int dependants = 2;
    for (auto _ : state) {
        benchmark::DoNotOptimize(pay);
        benchmark::DoNotOptimize(dependants);
        benchmark::DoNotOptimize(payroll::bonusRate(pay, dependants));
    }
}
BENCHMARK(BM_TableLookup);

} // namespace
