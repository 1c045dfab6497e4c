#include "bench/BenchDrive.h"
#include "common/App.h"
#include "store/Keys.h"
#include "store/RecordFile.h"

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

// Employee 105 on file, the ledger loaded for him, and 保険等 and 扶養控除等 opened for him as the
// menu opens them: every save of the ledger stores those screens too, each after the check that
// they still show his records.
struct LedgerWithScreens {
    bench::QuietPlatform platform;
    ui::App app{platform};
    LedgerWithScreens() {
        bench::companyDrive(1);
        record::Writer w;
        w.num(5).text("フリ").text("五郎").text("住所").text("昭和").num(45).num(3).num(12);
        w.text("");
        for (int i = 1; i <= 18; ++i)
            w.text("");
        w.text("").text("").text("給与").text("").text("住所二").spares(2, 12);
        w.save(keys::employeeFilePath(105));
        ui::registerScreens(app);
        app.form("Form1").Show();
        for (auto [form, year] :
             {std::pair{"Form2", "Text10"}, {"Form4", "Text85"}, {"Form5", "Text73"}}) {
            app.push(form, year, keys::TaxYearTag);
            app.push(form, "Text161", "1");
            app.push(form, "Text162", "5");
        }
        app.press("Form2", "Command36");
        app.press("Form2", "Command2");
        for (const char *b : {"Command36", "Command3", "Command2", "Command5"})
            app.press("Form4", b);
        app.show("Form4");
        for (const char *b : {"Command36", "Command10", "Command9", "Command22"})
            app.press("Form5", b);
        app.show("Form5");
        // The dependants screen's own save: the ledger's saves store it from now on.
        app.press("Form5", "Command3");
    }
    void check(benchmark::State &state, const std::string &slip) {
        if (!std::filesystem::exists(drive::DriveMap::instance().resolve(slip)) ||
            platform.messages > 0)
            state.SkipWithError("the save did not go through");
    }
};

// A month with 保険等 and 扶養控除等 open.
void BM_MonthSaveScreensOpen(benchmark::State &state) {
    LedgerWithScreens l;
    for (auto _ : state) {
        l.app.push("Form2", "Text39", "250,000");
        l.app.press("Form2", "Command8");
        l.app.press("Form8", "Command1");
    }
    l.check(state, keys::slipPath(keys::TaxYearTag, 105, 4));
}
BENCHMARK(BM_MonthSaveScreensOpen);

// A bonus from the ledger's box, its button and "計算実行", with 保険等 and 扶養控除等 open.
void BM_Bonus(benchmark::State &state) {
    LedgerWithScreens l;
    for (auto _ : state) {
        l.app.push("Form2", "Text129", "150,000");
        l.app.press("Form2", "Command18");
        l.app.push("Form9", "Text1", "200,000");
        l.app.press("Form9", "Command1");
    }
    l.check(state, keys::yearFilePath(keys::TaxYearTag, 105, store::Kind::Ledger));
}
BENCHMARK(BM_Bonus);

// April copied into the later months (its totals and the save), with 保険等 and 扶養控除等 open.
void BM_CopyForward(benchmark::State &state) {
    LedgerWithScreens l;
    l.app.push("Form2", "Text39", "250,000");
    l.app.press("Form2", "Command8");
    l.app.press("Form8", "Command1");
    for (auto _ : state)
        l.app.press("Form2", "Command27");
    l.check(state, keys::yearFilePath(keys::TaxYearTag, 105, store::Kind::Ledger));
}
BENCHMARK(BM_CopyForward);

} // namespace
