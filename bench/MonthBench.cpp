#include "bench/BenchDrive.h"
#include "common/App.h"
#include "store/Keys.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <memory>

namespace {

// One month as the operator enters it: the pay in the ledger, the row's button, the
// automatic calculation, and the ledger's saves that follow.
void BM_MonthSave(benchmark::State &state) {
    bench::companyDrive(1);
    bench::QuietPlatform platform;
    ui::App app(platform);
    ui::registerScreens(app);
    app.form("Form1").Show();
    app.push("Form2", "Text10", keys::TaxYearTag);
    app.press("Form2", "Command36");
    app.push("Form2", "Text161", "1");
    app.push("Form2", "Text162", "5");
    app.press("Form2", "Command2");
    for (auto _ : state) {
        app.push("Form2", "Text39", "250,000");
        app.press("Form2", "Command8");
        app.press("Form8", "Command1");
    }
    const std::string slip = keys::slipPath(keys::TaxYearTag, 105, 4);
    if (!std::filesystem::exists(drive::DriveMap::instance().resolve(slip)) ||
        platform.messages > 0)
        state.SkipWithError("the month was not saved");
}
BENCHMARK(BM_MonthSave);

} // namespace
