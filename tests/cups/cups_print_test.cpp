// Printing through print queues of the test's own CUPS scheduler, by the program's own printer
// choice and Qt printer: where the pages land in the spooled jobs.
#include "CupsScheduler.h"
#include "PdfFacts.h"
#include "ScriptRunner.h"
#include "TempDrive.h"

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
            std::printf("%s %s: 山田太郎 at (%.2f, %.2f) mm, placed at (%g, %g) + %g mm edge\n",
                        q.name, item.what, name->x, name->y, item.x, item.y, q.edgeMm);
            EXPECT_NEAR(name->x, item.x + q.edgeMm, 0.3);
            EXPECT_NEAR(name->y, item.y + q.edgeMm, 0.3);
        }
        std::string jobs;
        ASSERT_TRUE(scheduler->client(std::string("lpstat -W all -o ") + q.name, &jobs));
        EXPECT_EQ(std::count(jobs.begin(), jobs.end(), '\n'), 2) << jobs;
    }
    EXPECT_TRUE(messages().empty());
    EXPECT_TRUE(pdfFiles().empty());
}

} // namespace
