#include "payroll/MonthlyCalc.h"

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

} // namespace
