#include "bench/BenchDrive.h"
#include "gui/QtPrinter.h"
#include "printing/LoadedYearRecord.h"
#include "printing/Sheets.h"
#include "printing/SlipData.h"
#include "slip/WithholdingSlip.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

// One page of each printed document into a real PDF file, as the PDF printer entry makes it:
// the time per page, and the file's bytes per page as the counter "bytes_per_page".
namespace {

namespace fs = std::filesystem;

// An employee with every box of every document filled.
printing::LoadedYearRecord sampleRecord() {
    printing::LoadedYearRecord r;
    r.companyCode = 3;
    r.employeeNumber = 7;
    r.company.companyName = "株式会社山田商店";
    r.company.taxPlace = "東京都千代田区神田1-2";
    r.company.phoneNumber = "03-1234-5678";
    auto &e = r.employee;
    e.furigana = "ﾔﾏﾀﾞ ﾀﾛｳ";
    e.employeeName = "山田太郎";
    e.addressLine1 = "東京都杉並区阿佐谷北1-2-3";
    e.addressLine2 = "阿佐谷ハイツ101";
    e.birthEra = "昭和";
    e.birthYear = 55;
    e.birthMonth = 4;
    e.birthDay = 12;
    auto &l = r.ledger;
    for (int m = 1; m <= 12; ++m) {
        l.payDayText[m] = "25";
        l.at(m, LedgerQuantity::pay) = 300000 + 1000 * m;
        l.at(m, LedgerQuantity::socialInsuranceTotal) = 40000 + 10 * m;
        l.at(m, LedgerQuantity::payAfterSocialInsurance) = 260000 + 100 * m;
        l.at(m, LedgerQuantity::dependantCount) = 2;
        l.at(m, LedgerQuantity::withholdingTax) = 5000 + m;
    }
    for (int row : {13, 14, 15, 17, 18})
        for (LedgerQuantity q :
             {LedgerQuantity::pay, LedgerQuantity::socialInsuranceTotal,
              LedgerQuantity::payAfterSocialInsurance, LedgerQuantity::withholdingTax})
            l.at(row, q) = 1234567;
    l.bonusMonthText[1] = "7";
    l.bonusDayText[1] = "10";
    auto &v = r.yearEnd;
    v.salaryPaidTotal = 3678000;
    v.bonusPaidTotal = 1000000;
    v.totalPay = 4678000;
    v.annualEmploymentIncome = 3210000;
    v.socialInsuranceDeducted = 620787;
    v.lifeDeductionTotal = 50000;
    v.basicAndDependantsDeduction = 760000;
    v.incomeDeductionsTotal = 1430787;
    v.taxableIncome = 1779000;
    v.computedAnnualTax = 88950;
    v.annualTaxAfterCredit = 88950;
    v.finalAnnualTax = 71160;
    v.adjustmentDifference = -28920;
    for (int p = 1; p <= 6; ++p)
        for (int f = 1; f <= 8; ++f)
            r.dependants.personTexts[printing::DependantsRecord::personText(p, f)] = "山田花子";
    for (auto &t : r.insurance.policyTexts)
        t = "第一生命";
    for (auto &t : r.insurance.casualtyTexts)
        t = "東京海上";
    for (auto &a : r.insurance.lifeAmounts)
        a = 120000;
    for (auto &a : r.insurance.casualtyAmounts)
        a = 15000;
    r.spouseHousing.spouseName = "山田花子";
    r.spouseHousing.spouseSpecialDeduction = 380000;
    return r;
}

// Prints one document per iteration to the PDF printer on a temporary drive c:, and counts
// the bytes of the files it left, outside the timing.
void printPages(benchmark::State &state,
                const std::function<bool(ui::Printer &, page::PrintOffsets &,
                                         const printing::LoadedYearRecord &)> &print,
                const printing::LoadedYearRecord &rec = sampleRecord()) {
    bench::ScratchDrive c;
    const fs::path &root = c.dir();
    QtPrinter printer;
    printer.choose(QtPrinter::Route::ChosenPdf);
    page::PrintOffsets offsets;
    int64_t bytes = 0, pages = 0;
    for (auto _ : state) {
        if (!print(printer, offsets, rec)) {
            state.SkipWithError("the page was not printed");
            break;
        }
        state.PauseTiming();
        for (const auto &f : fs::recursive_directory_iterator(root))
            if (f.is_regular_file() && f.path().extension() == ".pdf") {
                bytes += int64_t(f.file_size());
                ++pages;
                fs::remove(f.path());
            }
        state.ResumeTiming();
    }
    if (pages > 0) state.counters["bytes_per_page"] = double(bytes) / double(pages);
}

void BM_PrintSlipPdf(benchmark::State &state) {
    printPages(state,
               [](ui::Printer &p, page::PrintOffsets &o, const printing::LoadedYearRecord &rec) {
                   return slip::printCombinedSlipSheet(p, o, printing::slipDataOf(rec),
                                                       slip::PrintShift{}, "19");
               });
}
BENCHMARK(BM_PrintSlipPdf)->Unit(benchmark::kMillisecond);

void BM_PrintLedgerSheetPdf(benchmark::State &state) {
    printPages(state, printing::printLedgerSheet);
}
BENCHMARK(BM_PrintLedgerSheetPdf)->Unit(benchmark::kMillisecond);

void BM_PrintDependantsSheetPdf(benchmark::State &state) {
    printPages(state, printing::printDependantsDeclarationSheet);
}
BENCHMARK(BM_PrintDependantsSheetPdf)->Unit(benchmark::kMillisecond);

void BM_PrintInsuranceSheetPdf(benchmark::State &state) {
    printPages(state, printing::printInsuranceSpouseDeclarationSheet);
}
BENCHMARK(BM_PrintInsuranceSheetPdf)->Unit(benchmark::kMillisecond);

// The first `n` characters of a text repeated as often as it takes.
std::string firstCharacters(const std::string &text, int64_t n) {
    std::string out;
    for (size_t at = 0; n > 0; --n) {
        size_t len = 1;
        while (at + len < text.size() &&
               (static_cast<unsigned char>(text[at + len]) & 0xC0) == 0x80)
            ++len;
        out += text.substr(at, len);
        at = (at + len) % text.size();
    }
    return out;
}

// The declaration with every policy's period and relationship `state.range(0)` characters
// long: 2 fit their cells on one line; 6 and 12 are what clerks type and wrap; 192 wrap into
// the smallest sizes. The slip's page is the yardstick.
void BM_PrintInsuranceSheetLongTextsPdf(benchmark::State &state) {
    printing::LoadedYearRecord rec = sampleRecord();
    const std::string period = firstCharacters("平成10年4月から20年間", state.range(0));
    const std::string relationship = firstCharacters("契約者本人の配偶者の父", state.range(0));
    for (int c : {3, 6}) {
        for (int r = 1; r <= 3; ++r)
            rec.insurance.policyTexts[3 * (c - 1) + r] = c == 3 ? period : relationship;
        for (int r = 1; r <= 2; ++r) {
            rec.insurance.policyTexts[18 + 2 * (c - 1) + r] = c == 3 ? period : relationship;
            rec.insurance.casualtyTexts[2 * (c - 1) + r] = c == 3 ? period : relationship;
        }
    }
    printPages(state, printing::printInsuranceSpouseDeclarationSheet, rec);
}
BENCHMARK(BM_PrintInsuranceSheetLongTextsPdf)
    ->Arg(2)
    ->Arg(6)
    ->Arg(12)
    ->Arg(192)
    ->Unit(benchmark::kMillisecond);

} // namespace
