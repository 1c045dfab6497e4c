// Printing through print queues of the test's own CUPS scheduler, by the program's own printer
// choice and Qt printer: where the pages land in the spooled jobs, and what the clerk is told
// when there is no printer or the chosen one is gone.
#include "CupsScheduler.h"
#include "PdfFacts.h"
#include "ScriptRunner.h"
#include "TempDrive.h"
#include "gui/QtPrinter.h"
#include "printing/Sheets.h"
#include "slip/WithholdingSlip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The company 甲社 with its employees 1 山田太郎 and 2 鈴木花子, the first opened on the print
// screen; documents go to the machine's printers as the program sees them.
const std::string Fixture =
    R"(file "c:\年末調整\年調法人名\1.txt" 1 0 19 4 1 20 3 31 "\"フリガナ\"" "\"甲社\"" "\"東京都千代田区\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"03-1111-2222\"" 0 0 0 "予備1" "予備2" "予備3" "予備4" "予備5" "予備6" "予備7" "予備8" "予備9" "予備10" "予備11" "予備12"
file "c:\年末調整\個人名\101.txt" 1 "\"ヤマダタロウ\"" "\"山田太郎\"" "\"東京都\"" "\"昭和\"" 45 3 12 "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "予備2" "予備3" "予備4" "予備5" "予備6" "予備7" "予備8" "予備9" "予備10" "予備11" "予備12"
file "c:\年末調整\個人名\102.txt" 2 "\"スズキハナコ\"" "\"鈴木花子\"" "\"東京都\"" "\"昭和\"" 50 6 1 "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "予備2" "予備3" "予備4" "予備5" "予備6" "予備7" "予備8" "予備9" "予備10" "予備11" "予備12"
pick Form1.List1 0
pick Form1.List2 0
press Form1.Command6
printer cups
)";

// Two queues whose drivers can print the whole sheet, and one that leaves 5 mm at every edge.
struct Queue {
    const char *name;
    double edgeMm;
};
constexpr Queue NoEdge{"nencho-noedge", 0};
constexpr Queue NoEdge2{"nencho-noedge-2", 0};
constexpr Queue Edge5{"nencho-edge5", 5};
constexpr Queue Queues[] = {NoEdge, NoEdge2, Edge5};

// Where the documents place 山田太郎, in millimetres from the top-left corner of the page.
struct Item {
    const char *button, *what;
    double x, y;
};
constexpr Item Slip{"Form7.Command12", "slip", 108, 18};
constexpr Item Ledger{"Form7.Command16", "ledger", 211, 13};

// The three sheets printed over a blank form, with the page area their form covers.
struct SheetPrint {
    const char *button;
    printing::Sheet sheet;
    double widthMm, heightMm;
};
constexpr SheetPrint Sheets[] = {
    {"Form7.Command16", printing::Sheet::Ledger, 296, 209},
    {"Form7.Command17", printing::Sheet::DependantsDeclaration, 296, 209},
    {"Form7.Command18", printing::Sheet::InsuranceSpouseDeclaration, 291, 208},
};

// Where a page point lands on the paper of a queue: a sheet that fits the printable area
// stands 1:1 at its corner, a larger one is scaled down to fit and centred in it; the slip is
// always 1:1 at the corner, as pre-printed slip paper needs.
struct Placement {
    double scale = 1, left = 0, top = 0;
    double x(double pageX) const { return left + scale * pageX; }
    double y(double pageY) const { return top + scale * pageY; }
};
Placement placementOf(const Queue &q, double widthMm = 0, double heightMm = 0) {
    const double areaW = 297 - 2 * q.edgeMm, areaH = 210 - 2 * q.edgeMm;
    if (widthMm <= areaW && heightMm <= areaH) return {1, q.edgeMm, q.edgeMm};
    const double s = std::min(areaW / widthMm, areaH / heightMm);
    return {s, q.edgeMm + (areaW - s * widthMm) / 2, q.edgeMm + (areaH - s * heightMm) / 2};
}

const std::string Gone =
    "」が使えないため、印刷していません。\nプリンターの変更で、使えるプリンターを選"
    "んでください。";
const std::string NoPrinter = "プリンターが見つからないため、PDF ファイルに保存しました。\n";

class CupsPrint : public ::testing::Test {
  protected:
    // One scheduler for the process: libcups keeps the address it first read.
    static inline CupsScheduler *scheduler = nullptr;

    static void SetUpTestSuite() {
        if (!CupsScheduler::missing().empty()) return;
        scheduler = new CupsScheduler;
        scheduler->useFromThisProcess();
    }
    static void TearDownTestSuite() {
        delete scheduler;
        scheduler = nullptr;
    }

    void SetUp() override {
        if (std::string why = CupsScheduler::missing(); !why.empty()) GTEST_SKIP() << why;
        if (!pdf::haveTool("pdftotext")) GTEST_SKIP() << "poppler-utils is not installed";
        ASSERT_TRUE(scheduler->start()) << scheduler->failure;
        // Every test starts from the three queues, none of them a default.
        for (const Queue &q : Queues) {
            scheduler->removeQueue(q.name);
            ASSERT_TRUE(scheduler->addQueue(q.name, q.edgeMm)) << scheduler->log();
        }
        scheduler->clearUserDefault();
        run(Fixture);
    }

    void run(const std::string &script) { ASSERT_TRUE(r.run(script)) << r.failure; }
    // The printer change screen's choice of that printer.
    void choose(const std::string &name) {
        run("press Form1.Command30");
        const auto &items =
            dynamic_cast<ui::ListBox &>(r.app->form("Form19").control("List1")).items();
        auto at = std::find(items.begin(), items.end(), name);
        ASSERT_NE(at, items.end()) << name << " is not listed";
        run("pick Form19.List1 " + std::to_string(at - items.begin()) + "\npress Form19.Command1");
    }
    // Presses the button; the one job it spooled.
    fs::path printJob(const std::string &button) {
        size_t before = scheduler->jobFiles().size();
        run("press " + button);
        std::vector<fs::path> jobs = scheduler->jobFiles();
        EXPECT_EQ(jobs.size(), before + 1) << button << "\n" << scheduler->log();
        return jobs.size() == before + 1 ? jobs.back() : fs::path();
    }
    std::vector<HeadlessPlatform::Message> messages() const { return r.platform.messages; }
    std::vector<fs::path> pdfFiles() const {
        std::vector<fs::path> out;
        std::error_code ec;
        for (const auto &e : fs::directory_iterator(drive.dir / "年末調整" / "印刷", ec))
            out.push_back(e.path());
        std::sort(out.begin(), out.end());
        return out;
    }

    TempDrive drive;
    ScriptRunner r;
};

// Every page starts at the corner of the area the queue's driver says it can print: on the
// desktop's default queue and on queues chosen under プリンターの変更, with no edge and with 5 mm.
// The slip stays 1:1 there; the ledger, larger than the 5 mm queue's area, is fitted into it.
TEST_F(CupsPrint, PagesStartAtTheCornerOfThePrintableArea) {
    ASSERT_TRUE(scheduler->setServerDefault(NoEdge.name)) << scheduler->log();
    for (const Queue &q : {NoEdge, NoEdge2, Edge5}) {
        SCOPED_TRACE(q.name);
        if (q.name != NoEdge.name) choose(q.name);
        for (const Item &item : {Slip, Ledger}) {
            SCOPED_TRACE(item.what);
            fs::path job = printJob(item.button);
            if (job.empty()) continue;
            pdf::Facts f = pdf::examine(job);
            EXPECT_EQ(pdf::infoLine(f.info, "Pages"), "1");
            EXPECT_NEAR(f.widthMm, 297, 0.5);
            EXPECT_NEAR(f.heightMm, 210, 0.5);
            const pdf::Word *name = pdf::findWord(f, "山田太郎");
            ASSERT_NE(name, nullptr);
            // The ledger is fitted into a printable area smaller than its form.
            const Placement at =
                item.what == Ledger.what ? placementOf(q, 296, 209) : placementOf(q);
            std::printf("%s %s: 山田太郎 at (%.2f, %.2f) mm, placed at (%g, %g) x %.4f + (%.2f, "
                        "%.2f) mm\n",
                        q.name, item.what, name->x, name->y, item.x, item.y, at.scale, at.left,
                        at.top);
            EXPECT_NEAR(name->x, at.x(item.x), 0.3);
            EXPECT_NEAR(name->y, at.y(item.y), 0.3);
        }
        std::string jobs;
        ASSERT_TRUE(scheduler->client(std::string("lpstat -W all -o ") + q.name, &jobs));
        EXPECT_EQ(std::count(jobs.begin(), jobs.end(), '\n'), 2) << jobs;
    }
    EXPECT_TRUE(messages().empty());
    EXPECT_TRUE(pdfFiles().empty());
}

// A fitted page's scale ends with its document: on the 5 mm queue a slip printed right after a
// fitted ledger sheet, or after a fitted document thrown away unprinted, stands 1:1 at the
// corner, as its pre-printed paper needs.
TEST_F(CupsPrint, ASlipAfterAFittedSheetIsNotScaled) {
    choose(Edge5.name);
    const Placement slip = placementOf(Edge5), ledger = placementOf(Edge5, 296, 209);
    ASSERT_LT(ledger.scale, 0.99);
    for (const Item &item : {Ledger, Slip, Ledger, Slip}) {
        SCOPED_TRACE(item.what);
        fs::path job = printJob(item.button);
        ASSERT_FALSE(job.empty());
        const pdf::Facts facts = pdf::examine(job);
        const pdf::Word *name = pdf::findWord(facts, "山田太郎");
        ASSERT_NE(name, nullptr);
        const Placement &at = item.what == Ledger.what ? ledger : slip;
        EXPECT_NEAR(name->x, at.x(item.x), 0.3);
        EXPECT_NEAR(name->y, at.y(item.y), 0.3);
    }

    // A document fitted and then thrown away, on the same printer.
    QtPrinter printer;
    printer.choose(QtPrinter::Route::Queue, Edge5.name);
    printer.setLandscape();
    printer.setScaleMillimetres();
    printer.setPageFit({0.5, 20, 20});
    printer.line(0, 0, 10, 10);
    printer.killDoc();
    slip::SlipData d;
    d.employee.employeeName = "山田太郎";
    page::PrintOffsets o;
    const size_t before = scheduler->jobFiles().size();
    ASSERT_TRUE(slip::printCombinedSlipSheet(printer, o, d, slip::PrintShift{}, "19"));
    ASSERT_EQ(scheduler->jobFiles().size(), before + 1) << scheduler->log();
    const pdf::Facts facts = pdf::examine(scheduler->jobFiles().back());
    const pdf::Word *name = pdf::findWord(facts, "山田太郎");
    ASSERT_NE(name, nullptr);
    EXPECT_NEAR(name->x, slip.x(Slip.x), 0.3);
    EXPECT_NEAR(name->y, slip.y(Slip.y), 0.3);
}

// A 39-character remark beside six names prints whole and at 5 pt or more on every queue, in all
// four copies, with the slip 1:1 at the printable corner.
TEST_F(CupsPrint, LongRemarksBesideSixNamesPrintReadably) {
    slip::SlipData d;
    d.employee.employeeName = "山田太郎";
    const char *const names[] = {"長谷川花子", "長谷川一郎", "長谷川二郎",
                                 "長谷川三郎", "長谷川四郎", "長谷川五郎"};
    for (int p = 0; p < 6; ++p)
        d.dependants.personTexts[size_t(8 * p + 1)] = names[p];
    // Two remark lines of 39 characters, each one word for pdftotext.
    d.remarkLines[1] =
        "前職株式会社関東電機製作所平成１９年３月末日退職給与１，８５０，０００円支払分";
    d.remarkLines[2] =
        "社会保険料等２１０，５００円源泉徴収税額４５，６００円年末調整分を含む再掲載分";
    for (const Queue &q : {NoEdge, Edge5}) {
        SCOPED_TRACE(q.name);
        QtPrinter printer;
        printer.choose(QtPrinter::Route::Queue, q.name);
        page::PrintOffsets o;
        const size_t before = scheduler->jobFiles().size();
        ASSERT_TRUE(slip::printCombinedSlipSheet(printer, o, d, slip::PrintShift{}, "19"));
        ASSERT_EQ(scheduler->jobFiles().size(), before + 1) << scheduler->log();
        const pdf::Facts f = pdf::examine(scheduler->jobFiles().back());
        const Placement at = placementOf(q);
        for (int line : {1, 2}) {
            int copies = 0;
            for (const pdf::Word &w : f.words) {
                if (w.text != d.remarkLines[size_t(line)]) continue;
                ++copies;
                EXPECT_GE(w.height * 72 / 25.4, 5 - 0.05) << line;
                // Inside the 摘要 cell of its copy.
                const double x = (w.x - at.left) / at.scale, y = (w.y - at.top) / at.scale;
                const int copy = (x >= 145 ? 1 : 0) + (y >= 103 ? 2 : 0);
                const page::Point16 origin = slip::slipCopyOrigin(copy);
                EXPECT_GE(x, origin.x + 8);
                EXPECT_LE(x + w.width / at.scale, origin.x + 82);
                EXPECT_GE(y, origin.y + 48);
                EXPECT_LE(y + w.height / at.scale, origin.y + 66);
            }
            EXPECT_EQ(copies, 4) << "line " << line;
        }
    }
}

// On a queue whose driver leaves 5 mm at every edge, the three sheets, form and values
// together, are scaled down to the printable area and centred in it: every rule of the form
// lands where the placement puts it and all ink stays inside the area. Where the whole sheet
// can be printed, they stand 1:1 at the corner as before.
TEST_F(CupsPrint, TheSheetsFitThePrintableArea) {
    if (!pdf::haveTool("pdftoppm")) GTEST_SKIP() << "poppler-utils' pdftoppm is not installed";
    for (const Queue &q : {NoEdge, Edge5}) {
        SCOPED_TRACE(q.name);
        choose(q.name);
        for (const SheetPrint &sheet : Sheets) {
            SCOPED_TRACE(printing::sheetTitle(sheet.sheet));
            fs::path job = printJob(sheet.button);
            if (job.empty()) continue;
            const Placement at = placementOf(q, sheet.widthMm, sheet.heightMm);
            std::printf("%s %s: scale %.4f, page corner at (%.2f, %.2f) mm\n", q.name,
                        printing::sheetTitle(sheet.sheet).c_str(), at.scale, at.left, at.top);
            const pdf::Raster page = pdf::render(job, 150, drive.dir);
            ASSERT_FALSE(page.empty());
            const pdf::InkBox ink = pdf::inkBox(page);
            ASSERT_TRUE(ink.any);
            EXPECT_GE(ink.left, q.edgeMm);
            EXPECT_GE(ink.top, q.edgeMm);
            EXPECT_LE(ink.right, 297 - q.edgeMm);
            EXPECT_LE(ink.bottom, 210 - q.edgeMm);
            int missing = 0;
            for (const form::Rule &r : printing::blankForm(sheet.sheet).rules) {
                const double x = at.x((r.x1 + r.x2) / 2), y = at.y((r.y1 + r.y2) / 2);
                if (page.inkNear(x, y, 0.35)) continue;
                if (++missing <= 5)
                    ADD_FAILURE() << "no rule at (" << x << ", " << y << ") mm, the rule from ("
                                  << r.x1 << ", " << r.y1 << ") to (" << r.x2 << ", " << r.y2
                                  << ")";
            }
            EXPECT_EQ(missing, 0);
            const pdf::Facts facts = pdf::examine(job);
            const pdf::Word *name = pdf::findWord(facts, "山田太郎");
            ASSERT_NE(name, nullptr);
            if (sheet.sheet == printing::Sheet::Ledger) {
                EXPECT_NEAR(name->x, at.x(Ledger.x), 0.3);
                EXPECT_NEAR(name->y, at.y(Ledger.y), 0.3);
            }
        }
    }
    EXPECT_TRUE(messages().empty());
}

// With no default printer and none chosen, each document goes into a PDF file, which the
// clerk is told once per operation: the file for one document, the folder for a batch. The
// PDF file's page starts at the paper's corner. PDF files chosen are told alike.
TEST_F(CupsPrint, WithNoPrinterTheClerkIsToldWhichPdfFileHoldsTheDocument) {
    run("press Form7.Command12");
    ASSERT_EQ(pdfFiles().size(), 1u);
    fs::path slip = pdfFiles()[0];
    run("press Form7.Command16");
    ASSERT_EQ(pdfFiles().size(), 2u);
    fs::path ledger = pdfFiles()[0] == slip ? pdfFiles()[1] : pdfFiles()[0];
    ASSERT_EQ(messages().size(), 2u);
    EXPECT_EQ(messages()[0].style, 48);
    EXPECT_EQ(messages()[0].title, "源泉徴収票");
    EXPECT_EQ(messages()[0].prompt, NoPrinter + slip.string());
    EXPECT_EQ(messages()[1].title, "源泉徴収簿");
    EXPECT_EQ(messages()[1].prompt, NoPrinter + ledger.string());
    EXPECT_TRUE(pdf::wordAt(pdf::examine(slip), "山田太郎", Slip.x, Slip.y));
    EXPECT_TRUE(pdf::wordAt(pdf::examine(ledger), "山田太郎", Ledger.x, Ledger.y));

    // A batch of two slips: two files, one message naming their folder.
    run("press Form7.Command2\npress Form17.Command2");
    EXPECT_EQ(pdfFiles().size(), 4u);
    ASSERT_EQ(messages().size(), 3u);
    EXPECT_EQ(messages()[2].style, 48);
    EXPECT_EQ(messages()[2].title, "全員の印刷");
    EXPECT_EQ(messages()[2].prompt, NoPrinter + (drive.dir / "年末調整" / "印刷").string());
    EXPECT_TRUE(scheduler->jobFiles().empty());

    // PDF files the clerk chose are told without a reason, and as news, not as a warning.
    choose("PDF ファイル");
    const std::vector<fs::path> before = pdfFiles();
    run("press Form7.Command12");
    ASSERT_EQ(pdfFiles().size(), 5u);
    fs::path chosen;
    for (const fs::path &f : pdfFiles())
        if (std::find(before.begin(), before.end(), f) == before.end()) chosen = f;
    ASSERT_EQ(messages().size(), 4u);
    EXPECT_EQ(messages()[3].style, 64);
    EXPECT_EQ(messages()[3].title, "源泉徴収票");
    EXPECT_EQ(messages()[3].prompt, "PDF ファイルに保存しました。\n" + chosen.string());
    EXPECT_TRUE(scheduler->jobFiles().empty());
}

// A chosen printer that is removed: every print operation says so once, prints nothing and
// writes no file; a batch stops at its first document.
TEST_F(CupsPrint, AChosenPrinterRemovedIsToldAndNothingGoesElsewhere) {
    choose(Edge5.name);
    ASSERT_FALSE(printJob(Slip.button).empty());
    EXPECT_TRUE(messages().empty());

    ASSERT_TRUE(scheduler->removeQueue(Edge5.name)) << scheduler->log();
    const size_t jobs = scheduler->jobFiles().size();
    run("press Form7.Command12\npress Form7.Command16\npress Form7.Command2\npress "
        "Form17.Command1");
    ASSERT_EQ(messages().size(), 3u);
    const std::string told = std::string("プリンター「") + Edge5.name + Gone;
    const char *titles[] = {"源泉徴収票", "源泉徴収簿", "全員の印刷"};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(messages()[i].style, 48);
        EXPECT_EQ(messages()[i].title, titles[i]);
        EXPECT_EQ(messages()[i].prompt, told);
    }
    EXPECT_EQ(scheduler->jobFiles().size(), jobs);
    EXPECT_TRUE(pdfFiles().empty());
}

// The scheduler gone after the default queue printed: the same, as that printer cannot be
// reached; back again, the next print goes out.
TEST_F(CupsPrint, TheSchedulerGoneIsToldAsThePrinterUnusable) {
    ASSERT_TRUE(scheduler->setServerDefault(NoEdge2.name)) << scheduler->log();
    ASSERT_FALSE(printJob(Ledger.button).empty());
    const size_t jobs = scheduler->jobFiles().size();
    scheduler->stop();
    run("press Form7.Command12");
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].style, 48);
    EXPECT_EQ(messages()[0].prompt, std::string("プリンター「") + NoEdge2.name + Gone);
    EXPECT_TRUE(pdfFiles().empty());

    ASSERT_TRUE(scheduler->start()) << scheduler->failure;
    EXPECT_FALSE(printJob(Slip.button).empty());
    EXPECT_EQ(scheduler->jobFiles().size(), jobs + 1);
    EXPECT_EQ(messages().size(), 1u);
}

// With no printer, a PDF file that cannot be made (a file stands where its folder should be):
// each operation names the file and says nothing was printed; a batch stops at its first
// document.
TEST_F(CupsPrint, WithNoPrinterAPdfFileThatCannotBeMadeIsTold) {
    const fs::path folder = drive.dir / "年末調整" / "印刷";
    fs::remove_all(folder);
    std::FILE *f = std::fopen(folder.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);

    run("press Form7.Command12\npress Form7.Command2\npress Form17.Command2");
    ASSERT_EQ(messages().size(), 2u);
    const std::string told = "PDF ファイルに保存できなかったため、印刷していません。\n" +
                             folder.string() + "/源泉徴収票_甲社_01_山田太郎_";
    const char *titles[] = {"源泉徴収票", "全員の印刷"};
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(messages()[i].style, 48);
        EXPECT_EQ(messages()[i].title, titles[i]);
        EXPECT_EQ(messages()[i].prompt.substr(0, told.size()), told);
        EXPECT_EQ(messages()[i].prompt.find("保存しました"), std::string::npos);
    }
    EXPECT_EQ(r.app->form("Form17").control("Text162").valueText(), "1");
    EXPECT_TRUE(fs::is_regular_file(folder));
    EXPECT_TRUE(scheduler->jobFiles().empty());
}

// A printer the desktop does not take as its default, under プリンターの変更: the clerk is told
// which one, and documents go on where they went before. The desktop refuses a queue removed
// since the screen listed it; a program that cannot be run changes nothing either.
TEST_F(CupsPrint, APrinterChoiceThatFailsIsToldAndThePreviousStays) {
    auto refused = [](const std::string &chosen, const std::string &previous) {
        return "プリンター「" + chosen + "」に変更できませんでした。\nこれまでのプリンター「" +
               previous + "」のままです。";
    };
    choose("PDF ファイル");
    ASSERT_TRUE(scheduler->removeQueue(Edge5.name)) << scheduler->log();
    choose(Edge5.name);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].style, 48);
    EXPECT_EQ(messages()[0].title, "プリンタ変更");
    EXPECT_EQ(messages()[0].prompt, refused(Edge5.name, "PDF ファイル"));
    run("expect-shown Form19 1\npress Form19.Command2\npress Form7.Command12");
    ASSERT_EQ(pdfFiles().size(), 1u);
    ASSERT_EQ(messages().size(), 2u);
    EXPECT_EQ(messages()[1].prompt, "PDF ファイルに保存しました。\n" + pdfFiles()[0].string());

    choose(NoEdge.name);
    ASSERT_EQ(messages().size(), 2u);
    {
        const std::string path = getenv("PATH") ? getenv("PATH") : "";
        setenv("PATH", drive.dir.c_str(), 1);
        choose(NoEdge2.name);
        setenv("PATH", path.c_str(), 1);
    }
    ASSERT_EQ(messages().size(), 3u);
    EXPECT_EQ(messages()[2].prompt, refused(NoEdge2.name, NoEdge.name));
    run("press Form19.Command2");
    ASSERT_FALSE(printJob(Slip.button).empty());
    std::string jobs;
    ASSERT_TRUE(scheduler->client(std::string("lpstat -W all -o ") + NoEdge.name, &jobs));
    EXPECT_EQ(std::count(jobs.begin(), jobs.end(), '\n'), 1) << jobs;
    EXPECT_EQ(messages().size(), 3u);
}

} // namespace
