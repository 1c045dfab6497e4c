#include "bench/BenchDrive.h"
#include "common/App.h"
#include "common/Screen.h"
#include "store/Keys.h"
#include "store/RecordFile.h"
#include "yearend/AnnualTax.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

// Company 1 with employees 1..n, each with an employee file, a filled ledger and a year-end
// result; the numbers above n (up to the summary's 100) have nothing.
void writeCompanyOf(int employees) {
    for (const char *f : {"c:\\年末調整", "c:\\年末調整\\個人名", "c:\\年末調整\\年調法人名",
                          "c:\\年末調整\\H19年末調整"})
        files::createFolder(f);
    bench::writeCompany(1);
    const std::string ledger = bench::ledgerFileBytes();
    for (int e = 1; e <= employees; ++e) {
        const int32_t key = keys::employeeKey(1, e);
        record::Writer person;
        person.num(e).text("フリガナ").text("社員" + std::to_string(e)).text("東京都");
        person.text("昭和").num(45).num(3).num(12);
        for (int i = 1; i <= 19; ++i)
            person.text("");
        person.text("").text("").text("給与").text("").text("").spares(2, 12);
        person.save(keys::employeeFilePath(key));
        files::replaceWhole(drive::DriveMap::instance().resolve(
                                keys::yearFilePath(keys::TaxYearTag, key, store::Kind::Ledger)),
                            ledger);
        yearend::AdjustmentValues v;
        v.salaryPaidTotal = 3000000 + e;
        v.adjustmentDifference = e % 2 == 0 ? 1200 : -800;
        yearend::yearEndRecord(v, yearend::StatusAdjusted)
            .save(keys::yearFilePath(keys::TaxYearTag, key, store::Kind::YearEndResult));
    }
}

// The company's summary table as the operator opens it from the menu: the company chosen in
// the list, then "集計表", which sums every employee number's ledger and year-end result.
void BM_Summary(benchmark::State &state) {
    bench::ScratchDrive drive;
    writeCompanyOf(int(state.range(0)));
    bench::QuietPlatform platform;
    ui::App app(platform);
    ui::registerScreens(app);
    app.form("Form1").Show();
    static_cast<ui::ListBox &>(app.form("Form1").control("List1")).pick(0);
    for (auto _ : state)
        app.press("Form1", "Command20");
    if (app.form("Form13").control("Text41").valueText().empty() || platform.messages > 0)
        state.SkipWithError("the summary did not sum the company");
}
BENCHMARK(BM_Summary)->Arg(10)->Arg(99)->Unit(benchmark::kMicrosecond);

} // namespace
