#include "Headless.h"
#include "RecordingPrinter.h"
#include "SheetPage.h"
#include "TempDrive.h"
#include "batch/Form17.h"
#include "common/App.h"
#include "store/RecordFile.h"
#include "store/RtError.h"
#include "printing/Form7.h"
#include "printing/FormDrawing.h"
#include "printing/Sheets.h"
#include "slip/WithholdingSlip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using printing::Sheet;

const Sheet AllSheets[] = {Sheet::Ledger, Sheet::DependantsDeclaration,
                           Sheet::InsuranceSpouseDeclaration};

std::string page(const std::string &body) {
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<!-- a comment -->
<svg xmlns="http://www.w3.org/2000/svg" width="100mm" height="50mm" viewBox="0 0 100 50">
)" + body + "\n</svg>\n";
}

std::vector<std::string> drawn(const form::Drawing &d) {
    RecordingPrinter p;
    form::draw(p, d);
    return p.page;
}

// ---- Reading a drawing ----

TEST(FormDrawing, DrawsRulesAndCaptionsAsPrinterOperations) {
    // 0.2 mm is 2.36 dots at 300 dpi; 9 pt (3.175 mm) text stands 0.88 of its size above its
    // baseline; the recording printer makes full-width characters one em wide.
    form::Drawing d = form::read(page(R"(
  <rect x="0" y="0" width="100" height="50" fill="white" stroke="none"/>
  <g fill="none" stroke="black" stroke-width="0.2">
    <rect x="10" y="10" width="20" height="5" stroke-width="0.4"/>
    <line x1="40" y1="10" x2="40.9" y2="10" stroke-width="0.12" stroke-dasharray="0.3 0.2"/>
    <line x1="0" y1="0" x2="5" y2="5" stroke="#fff"/>
  </g>
  <g fill="black" stroke="none" font-family="IPAMincho" font-size="3.175">
    <text x="10" y="20">氏&amp;名</text>
    <text x="50" y="20" text-anchor="middle">
      金　額   A</text>
    <text x="90" y="30" text-anchor="end" font-size="6.35">円</text>
    <text x="1" y="1" fill="white">見えない</text>
  </g>)"));
    EXPECT_EQ(d.widthMm, 100);
    EXPECT_EQ(d.heightMm, 50);
    EXPECT_EQ(drawn(d), (std::vector<std::string>{
                            "width 5",
                            "line 10 10 30 10",
                            "line 30 10 30 15",
                            "line 30 15 10 15",
                            "line 10 15 10 10",
                            "width 1",
                            // Dashes of 0.3 mm every 0.5 mm, the last one cut at the end.
                            "line 40 10 40.3 10",
                            "line 40.5 10 40.8 10",
                            "size 9",
                            "text 10 17.21 氏&名",
                            // Blanks run together; the ideographic space stays.
                            "text 43.65 17.21 金　額 A",
                            "size 18",
                            "text 83.65 24.41 円",
                        }));
}

TEST(FormDrawing, CircleIsDrawnAsShortRulesAroundIt) {
    form::Drawing d = form::read(
        page(R"(<circle cx="20" cy="20" r="2" fill="none" stroke="#000" stroke-width="0.15"/>)"));
    ASSERT_EQ(d.rules.size(), 36u);
    for (const form::Rule &r : d.rules) {
        EXPECT_NEAR(std::hypot(r.x1 - 20, r.y1 - 20), 2, 1e-9);
        EXPECT_NEAR(std::hypot(r.x2 - 20, r.y2 - 20), 2, 1e-9);
        EXPECT_EQ(r.widthDots, 2);
    }
    EXPECT_NEAR(d.rules.back().x2, d.rules.front().x1, 1e-9);
    EXPECT_NEAR(d.rules.back().y2, d.rules.front().y1, 1e-9);
}

TEST(FormDrawing, WhatItCannotDrawIsRefusedWithWhereItStands) {
    const struct {
        const char *what;
        std::string svg;
        std::string told; // part of the description
    } cases[] = {
        {"a path", page(R"(<path d="M 0 0 L 1 1"/>)"), "4 行目: <path> は描けない要素です"},
        {"a transform", page(R"x(<g transform="rotate(90)"></g>)x"), "属性 transform は描けません"},
        {"an anchor that is no anchor", page(R"(<text x="1" y="1" text-anchor="1.3">円</text>)"),
         "text-anchor 1.3 は描けません"},
        {"a filled box", page(R"(<rect x="1" y="1" width="2" height="2" fill="black"/>)"),
         "塗りつぶしは描けません"},
        {"a grey rule", page(R"(<line x1="1" y1="1" x2="2" y2="2" stroke="#888"/>)"),
         "stroke の色 #888 は描けません"},
        {"a number that is none", page(R"(<line x1="1" y1="1.2.3" x2="2" y2="2" stroke="black"/>)"),
         "属性 y1 が数ではありません: 1.2.3"},
        {"a missing coordinate", page(R"(<line x1="1" y1="1" x2="2" stroke="black"/>)"),
         "属性 y2 がありません"},
        {"a rule within a text",
         page(R"(<text x="1" y="1">a<line x1="0" y1="0" x2="1" y2="1"/></text>)"),
         "<text> の中の <line> は描けません"},
        {"an unknown entity", page(R"(<text x="1" y="1">&nbsp;</text>)"), "読めない文字参照"},
        {"an unclosed group", R"(<svg width="1mm" height="1mm" viewBox="0 0 1 1"><g>)",
         "<g> が閉じていません"},
        {"a stray closing tag", page(R"(</g>)"), "</g> が対応していません"},
        {"loose text", page("円"), "要素の外に文字があります"},
        {"units that are not millimetres",
         R"(<svg width="100" height="50" viewBox="0 0 100 50"></svg>)",
         "属性 width がミリメートルではありません"},
        {"a viewBox of another size",
         R"(<svg width="100mm" height="50mm" viewBox="0 0 200 100"></svg>)",
         "viewBox が \"0 0 100 50\" ではありません"},
        {"no drawing at all", "", "<svg> がありません"},
        {"something else first", R"(<g></g>)", "最初の要素が <svg> ではありません"},
        {"something after the drawing", page("") + "<g/>", "<svg> の外に要素があります"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        try {
            form::read(c.svg);
            ADD_FAILURE() << "read";
        } catch (const rt::RtError &e) {
            EXPECT_NE(e.description().find(c.told), std::string::npos) << e.description();
            EXPECT_EQ(e.description().rfind("様式の図を読み取れません（", 0), 0u)
                << e.description();
        }
    }
}

// ---- The forms built into the program ----

// The sheets print their forms with nothing of the source tree at hand: run from an empty
// folder, every caption and rule of the form is on the page, as printer text and lines, and
// every one of them lies on the A4 landscape page.
// Works in another folder for its lifetime; the folder before comes back however the test ends.
struct WorkingFolder {
    explicit WorkingFolder(const std::filesystem::path &dir)
        : before(std::filesystem::current_path()) {
        std::filesystem::current_path(dir);
    }
    ~WorkingFolder() { std::filesystem::current_path(before); }
    WorkingFolder(const WorkingFolder &) = delete;
    WorkingFolder &operator=(const WorkingFolder &) = delete;
    std::filesystem::path before;
};

TEST(BuiltInForms, EverySheetPrintsItsWholeFormFromAnyFolder) {
    TempDrive elsewhere;
    WorkingFolder inElsewhere(elsewhere.dir);
    for (Sheet s : AllSheets) {
        SCOPED_TRACE(printing::sheetTitle(s));
        RecordingPrinter p;
        page::PrintOffsets o;
        printing::LoadedYearRecord rec;
        ASSERT_TRUE(printing::printSheet(s, p, o, rec));
        ASSERT_EQ(p.jobs.size(), 1u);
        const auto &job = p.jobs[0];
        for (const std::string &op : job)
            EXPECT_NE(op.rfind("picture", 0), 0u) << op;

        const form::Drawing &blank = printing::blankForm(s);
        EXPECT_GT(blank.rules.size(), 50u);
        EXPECT_GT(blank.captions.size(), 80u);
        std::vector<std::string> texts;
        for (const PrintedText &t : printedTexts(job))
            texts.push_back(t.text);
        for (const std::string &caption : formCaptions(s))
            EXPECT_NE(std::find(texts.begin(), texts.end(), caption), texts.end()) << caption;
        auto lines = std::count_if(job.begin(), job.end(),
                                   [](const std::string &op) { return op.rfind("line ", 0) == 0; });
        EXPECT_EQ(size_t(lines), blank.rules.size());

        for (const form::Rule &r : blank.rules) {
            EXPECT_TRUE(r.x1 >= 0 && r.x2 >= 0 && r.x1 <= blank.widthMm && r.x2 <= blank.widthMm);
            EXPECT_TRUE(r.y1 >= 0 && r.y2 >= 0 && r.y1 <= blank.heightMm && r.y2 <= blank.heightMm);
        }
        for (const PrintedText &t : printedTexts(sheetPageHead(s)))
            EXPECT_TRUE(t.x >= 0 && t.y >= 0 && t.x < 297 && t.y < 210) << t;
    }
}

// ---- Sheets on a printer that cannot print to the paper's edges ----

TEST(SheetFit, ASheetLargerThanThePrintableAreaIsScaledDownAndCentred) {
    struct Case {
        ui::SizeMm sheet, area;
        ui::PageFit fit;
    };
    const double five = 200.0 / 209, insurance = 200.0 / 208, three = 204.0 / 209;
    const Case cases[] = {
        // The whole sheet, or more than the form covers: 1:1 at the corner.
        {{296, 209}, {297, 210}, {}},
        {{296, 209}, {296, 209}, {}},
        {{291, 208}, {297, 210}, {}},
        // A driver's rounding a hundredth short still fits; the fit allows 0.05 mm of slack
        // either way, and not a hundredth more.
        {{296, 209}, {295.99, 208.99}, {}},
        {{296, 209}, {295.951, 208.951}, {}},
        {{296, 209}, {295.94, 209}, {295.94 / 296, 0, (209 - 295.94 / 296 * 209) / 2}},
        {{296, 209}, {296, 208.94}, {208.94 / 209, (296 - 208.94 / 209 * 296) / 2, 0}},
        // 5 mm edges: the height decides, the width is centred.
        {{296, 209}, {287, 200}, {five, (287 - five * 296) / 2, 0}},
        {{291, 208}, {287, 200}, {insurance, (287 - insurance * 291) / 2, 0}},
        // 3 mm edges.
        {{296, 209}, {291, 204}, {three, (291 - three * 296) / 2, 0}},
        // Too narrow only: the width decides, the height is centred.
        {{296, 209}, {259, 210}, {0.875, 0, (210 - 0.875 * 209) / 2}},
        // Too high only, though wide enough: still one scale for both.
        {{200, 209}, {297, 190}, {190.0 / 209, (297 - 190.0 / 209 * 200) / 2, 0}},
        // Nothing sensible to fit into: left as it is.
        {{296, 209}, {0, 0}, {}},
        {{0, 0}, {287, 200}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.sheet.width << " x " << c.sheet.height << " in "
                                        << c.area.width << " x " << c.area.height);
        ui::PageFit fit = printing::fitSheet(c.sheet, c.area);
        EXPECT_NEAR(fit.scale, c.fit.scale, 1e-9);
        EXPECT_NEAR(fit.left, c.fit.left, 1e-9);
        EXPECT_NEAR(fit.top, c.fit.top, 1e-9);
    }
}

// The page is fitted once, before its form, and the form and values keep their own positions
// in it; the slip goes onto pre-printed paper and always stands 1:1 at the printable corner.
TEST(SheetFit, EverySheetIsFittedBeforeItsFormAndTheSlipNever) {
    printing::LoadedYearRecord rec;
    rec.employee.employeeName = "山田太郎";
    rec.ledger.at(1, LedgerQuantity::pay) = 310000;
    for (Sheet s : AllSheets) {
        SCOPED_TRACE(printing::sheetTitle(s));
        RecordingPrinter whole, edged;
        edged.printable = {287, 200};
        page::PrintOffsets o;
        ASSERT_TRUE(printing::printSheet(s, whole, o, rec));
        ASSERT_TRUE(printing::printSheet(s, edged, o, rec));
        std::vector<std::string> fitted = edged.jobs.at(0);
        const auto fit = std::find_if(fitted.begin(), fitted.end(), [](const std::string &op) {
            return op.rfind("fit ", 0) == 0;
        });
        ASSERT_NE(fit, fitted.end());
        EXPECT_EQ(fit - fitted.begin(), 3) << "after the set-up, before the form";
        EXPECT_EQ(*fit, s == Sheet::InsuranceSpouseDeclaration ? "fit 0.9615 3.6 0"
                                                               : "fit 0.9569 1.87 0");
        fitted.erase(fit);
        EXPECT_EQ(fitted, whole.jobs.at(0));
        for (const std::string &op : whole.jobs.at(0))
            EXPECT_NE(op.rfind("fit ", 0), 0u) << op;
    }

    RecordingPrinter edged;
    edged.printable = {287, 200};
    page::PrintOffsets o;
    slip::SlipData d;
    d.employee.employeeName = "山田太郎";
    ASSERT_TRUE(slip::printBlankSlipSheet(edged, o, "19"));
    ASSERT_TRUE(slip::printSlipDataSheet(edged, o, d, {"0", "0"}));
    ASSERT_TRUE(slip::printCombinedSlipSheet(edged, o, d, {"0", "0"}, "19"));
    ASSERT_EQ(edged.jobs.size(), 3u);
    for (const auto &job : edged.jobs)
        for (const std::string &op : job)
            EXPECT_NE(op.rfind("fit ", 0), 0u) << op;
}

// ---- A form that cannot be drawn is told, and nothing is printed ----

const std::string Unreadable = page(R"(<path d="M 0 0 L 1 1"/>)");

struct RestoredForms {
    ~RestoredForms() {
        for (Sheet s : AllSheets)
            printing::replaceFormDrawing(s, "");
    }
};

TEST(UnreadableForm, SheetStopsBeforeThePageAndRaises) {
    RestoredForms restore;
    for (Sheet s : AllSheets) {
        SCOPED_TRACE(printing::sheetTitle(s));
        printing::replaceFormDrawing(s, Unreadable);
        RecordingPrinter p;
        page::PrintOffsets o;
        EXPECT_THROW(printing::printSheet(s, p, o, printing::LoadedYearRecord{}), rt::RtError);
        EXPECT_TRUE(p.jobs.empty());
        EXPECT_TRUE(p.killed.empty());
        EXPECT_TRUE(p.page.empty());
    }
}

TEST(UnreadableForm, PrintScreenTellsTheUserAndPrintsNoPage) {
    RestoredForms restore;
    HeadlessPlatform platform;
    ui::App app{platform};
    ui::registerScreens(app);
    Form7 &f = app.form<Form7>();
    const struct {
        Sheet sheet;
        ui::CommandButton &button;
        const char *title;
    } cases[] = {
        {Sheet::Ledger, f.Command16, "源泉徴収簿"},
        {Sheet::DependantsDeclaration, f.Command17, "扶養控除等申告書"},
        {Sheet::InsuranceSpouseDeclaration, f.Command18, "保険控除 兼 配偶者特別控除申告書"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        platform.messages.clear();
        printing::replaceFormDrawing(c.sheet, Unreadable);
        c.button.press();
        ASSERT_EQ(platform.messages.size(), 1u);
        EXPECT_EQ(platform.messages[0].style, ui::MbExclamation);
        EXPECT_EQ(platform.messages[0].title, c.title);
        EXPECT_EQ(platform.messages[0].asker, "Form7"); // opened over the asking screen
        EXPECT_NE(platform.messages[0].prompt.find("<path> は描けない要素です"), std::string::npos);
        EXPECT_TRUE(platform.recorder.jobs.empty());
        EXPECT_TRUE(platform.recorder.page.empty());

        // With its form back the sheet prints, and nothing is told.
        printing::replaceFormDrawing(c.sheet, "");
        c.button.press();
        EXPECT_EQ(platform.messages.size(), 1u);
        ASSERT_EQ(platform.recorder.jobs.size(), 1u);
        platform.recorder.jobs.clear();
    }
}

TEST(UnreadableForm, BatchRunTellsTheUserOnceAndEnds) {
    RestoredForms restore;
    TempDrive drive;
    for (const char *folder : {"c:\\年末調整", "c:\\年末調整\\個人名"})
        files::createFolder(folder);
    for (int n = 1; n <= 3; ++n) {
        record::Writer w;
        // A whole employee record: a batch run passes over one it can read only in part.
        w.num(n).text("フリガナ").text("社員" + std::to_string(n)).text("").text("昭和");
        w.num(0).num(0).num(0);
        for (int line = 9; line <= 32; ++line)
            w.text("");
        w.spares(2, 12);
        w.save("c:\\年末調整\\個人名\\10" + std::to_string(n) + ".txt");
    }
    HeadlessPlatform platform;
    ui::App app{platform};
    ui::registerScreens(app);
    Form17 &b = app.form<Form17>();
    b.Text10.setText("H19");
    b.Text161.setText("1");
    b.Command36.press();

    printing::replaceFormDrawing(Sheet::DependantsDeclaration, Unreadable);
    b.Command3.press(); // all employees
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].title, "扶養控除等申告書");
    EXPECT_EQ(platform.messages[0].asker, "Form17");
    b.Text1.setText("1");
    b.Text3.setText("3");
    b.Command11.press(); // the range
    EXPECT_EQ(platform.messages.size(), 2u);
    EXPECT_TRUE(platform.recorder.jobs.empty());
    EXPECT_TRUE(platform.recorder.page.empty());

    // The other documents and the mended form print for every employee.
    printing::replaceFormDrawing(Sheet::DependantsDeclaration, "");
    b.Command3.press();
    b.Command1.press();
    EXPECT_EQ(platform.messages.size(), 2u);
    EXPECT_EQ(platform.recorder.jobs.size(), 6u);
}

} // namespace
