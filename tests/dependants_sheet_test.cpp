#include "RecordingPrinter.h"
#include "SheetPage.h"
#include "TempDrive.h"
#include "store/Drive.h"
#include "store/RecordFile.h"
#include "store/RtError.h"
#include "printing/LoadedYearRecord.h"
#include "printing/Sheets.h"
#include "yearend/DependantDeduction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using printing::DependantsRecord;
using printing::LoadedYearRecord;
using printing::Sheet;

// What the page printed of the record, as texts.
std::vector<PrintedText> recordTexts(const std::vector<std::string> &page) {
    return printedTexts(recordPart(page, Sheet::DependantsDeclaration));
}

using Item = PrintedText;

const Item *find(const std::vector<Item> &items, const std::string &text) {
    for (const Item &i : items)
        if (i.text == text) return &i;
    return nullptr;
}

// Every person field holds its own text, "p<person>f<field>", as do the header fields.
LoadedYearRecord fullRecord() {
    LoadedYearRecord r;
    r.company.companyName = "株式会社山田商店";
    r.company.taxPlace = "東京都千代田区神田1-2";
    r.employee.furigana = "ﾔﾏﾀﾞ ﾀﾛｳ";
    r.employee.employeeName = "山田太郎";
    r.employee.addressLine1 = "東京都杉並区阿佐谷北1";
    r.employee.addressLine2 = "阿佐谷ハイツ101";
    for (int p = 1; p <= 6; ++p)
        for (int f = 1; f <= 8; ++f)
            r.dependants.personTexts[DependantsRecord::personText(p, f)] =
                "p" + std::to_string(p) + "f" + std::to_string(f);
    return r;
}

// Fails with a printer error when asked to print `failText`, or at its first output when
// `failOutput` is set, as a printer that cannot be used does.
struct FailingPrinter : RecordingPrinter {
    std::string failText;
    bool failOutput = false;
    void print(const std::string &text) override {
        if (failOutput || text == failText) rt::raise(rt::Err::DeviceIO);
        RecordingPrinter::print(text);
    }
    double textWidth(const std::string &text) override {
        if (failOutput) rt::raise(rt::Err::DeviceIO);
        return RecordingPrinter::textWidth(text);
    }
    void line(double x1, double y1, double x2, double y2) override {
        if (failOutput) rt::raise(rt::Err::DeviceIO);
        RecordingPrinter::line(x1, y1, x2, y2);
    }
};

struct DependantsSheetFixture : ::testing::Test {
    RecordingPrinter p;
    page::PrintOffsets o;

    std::vector<Item> print(const LoadedYearRecord &r) {
        EXPECT_TRUE(printing::printDependantsDeclarationSheet(p, o, r));
        EXPECT_FALSE(p.jobs.empty());
        return p.jobs.empty() ? std::vector<Item>{} : recordTexts(p.jobs.back());
    }
};

TEST_F(DependantsSheetFixture, SetsUpThePageAndDrawsTheFormFirst) {
    print(fullRecord());
    ASSERT_EQ(p.jobs.size(), 1u);
    const auto &job = p.jobs[0];
    ASSERT_GE(job.size(), 4u);
    std::vector<std::string> head(job.begin(), job.begin() + 3);
    EXPECT_EQ(head, (std::vector<std::string>{"scale mm", "font MS 明朝", "landscape"}));
    EXPECT_TRUE(p.page.empty());
    // The form is printer text and lines, built into the program: no picture is painted.
    for (const std::string &op : job)
        EXPECT_NE(op.rfind("picture", 0), 0u) << op;
    EXPECT_TRUE(std::count(job.begin(), job.end(), "text 96.5 6.85 年分"));
    EXPECT_GT(std::count_if(job.begin(), job.end(),
                            [](const std::string &op) { return op.rfind("line ", 0) == 0; }),
              50);
    // Texts only over the form: no line.
    for (const std::string &op : recordPart(job, Sheet::DependantsDeclaration))
        EXPECT_NE(op.rfind("line", 0), 0u) << op;
}

TEST(DependantsSheetForm, IsAnA4LandscapeFormInMillimetres) {
    const form::Drawing &blank = printing::blankForm(Sheet::DependantsDeclaration);
    EXPECT_EQ(blank.widthMm, 296);
    EXPECT_EQ(blank.heightMm, 209);
    // Every box the sheet prints into carries its caption.
    std::string captions;
    for (const std::string &c : formCaptions(Sheet::DependantsDeclaration))
        captions += c;
    for (const char *caption :
         {"年分", "給与所得者の扶養控除等（異動）申告書", "名称（氏名）", "所在地（住所）",
          "（フリガナ）", "あなたの氏名", "あなたの住所", "控除対象配偶者", "扶養親族", "氏　名",
          "続柄", "生年月日", "老人・特定", "職　業", "住所又は居所", "所得の見積額",
          "異動月日及び事由"})
        EXPECT_NE(captions.find(caption), std::string::npos) << caption;
}

TEST_F(DependantsSheetFixture, ItemsLandInTheirBoxes) {
    auto items = print(fullRecord());
    // The table stands 3 mm left of its positions: (x - 3).
    const Item cases[] = {
        {80, 7, 12, "平"},
        {85, 7, 12, "成"},
        {90, 7, 12, "19"},
        {79, 31, 11, "株式会社山田商店"},
        {79, 43, 11, "東京都千代田区神田1-2"},
        {189, 32, 11, "山田太郎"},
        {219, 39, 11, "東京都杉並区阿佐谷北1"},
        {219, 44, 11, "阿佐谷ハイツ101"},
        {189, 28, 7, "ﾔﾏﾀﾞ ﾀﾛｳ"},
        // The spouse, row A.
        {56, 68, 11, "p1f1"},
        {102, 68, 11, "p1f3"},
        {154, 68, 11, "p1f5"},
        {171, 68, 11, "p1f6"},
        {247, 68, 11, "p1f8"},
        // Dependant 1: every column.
        {56, 77, 11, "p2f1"},
        {84, 77, 11, "p2f2"},
        {102, 77, 11, "p2f3"},
        {140, 77, 11, "p2f4"},
        {154, 77, 11, "p2f5"},
        {171, 77, 11, "p2f6"},
        {227, 77, 11, "p2f7"},
        {247, 77, 11, "p2f8"},
        // The other rows, 7 mm apart.
        {56, 84, 11, "p3f1"},
        {227, 91, 11, "p4f7"},
        {84, 98, 11, "p5f2"},
        {56, 105, 11, "p6f1"},
        {247, 105, 11, "p6f8"},
    };
    for (const Item &c : cases) {
        const Item *got = find(items, c.text);
        ASSERT_NE(got, nullptr) << c.text;
        EXPECT_EQ(*got, c);
    }
    // Year 3, header 6, spouse 5, five dependants of 8.
    EXPECT_EQ(items.size(), 3u + 6u + 5u + 40u);
}

TEST_F(DependantsSheetFixture, PrintsInTheOrderOfTheFormAndReturnsToSizeEleven) {
    auto items = print(fullRecord());
    ASSERT_EQ(items.size(), 54u);
    EXPECT_EQ(items[2].text, "19");
    EXPECT_EQ(items[8].text, "ﾔﾏﾀﾞ ﾀﾛｳ"); // the furigana ends the header
    EXPECT_EQ(items[9].text, "p1f1");
    // Each dependant's row from left to right, the rows from top to bottom.
    for (size_t i = 15; i < items.size(); ++i) {
        const Item &a = items[i - 1], &b = items[i];
        EXPECT_TRUE(a.y < b.y || (a.y == b.y && a.x < b.x)) << a << " / " << b;
    }
    std::vector<std::string> sizes;
    for (const std::string &s : recordPart(p.jobs[0], Sheet::DependantsDeclaration))
        if (s.rfind("size ", 0) == 0) sizes.push_back(s);
    EXPECT_EQ(sizes, (std::vector<std::string>{"size 12", "size 11", "size 7", "size 11"}));
}

TEST_F(DependantsSheetFixture, SpouseRelationshipMarkAndIncomeNeverPrint) {
    auto items = print(fullRecord());
    for (const char *t : {"p1f2", "p1f4", "p1f7"})
        EXPECT_EQ(find(items, t), nullptr) << t;
}

TEST_F(DependantsSheetFixture, NoSpouseNoDependantsLeavesTheTableEmpty) {
    LoadedYearRecord r = fullRecord();
    r.dependants.personTexts = {};
    auto items = print(r);
    EXPECT_EQ(items.size(), 9u); // the year and the header
    for (const Item &i : items)
        EXPECT_LT(i.y, 50) << i;
    EXPECT_EQ(p.jobs.size(), 1u);
}

TEST_F(DependantsSheetFixture, TextsPrintExactlyAsStored) {
    LoadedYearRecord r;
    const std::string longAddress = " 北海道札幌市中央区北一条西二丁目三番地四号　札幌ビル五階 ";
    r.dependants.personTexts[DependantsRecord::personText(3, 6)] = longAddress;
    r.dependants.personTexts[DependantsRecord::personText(3, 7)] = "0"; // a text, not an amount
    r.dependants.personTexts[DependantsRecord::personText(3, 4)] = "老人";
    auto items = print(r);
    // The year and exactly the three stored texts, uncut, unformatted.
    ASSERT_EQ(items.size(), 6u);
    EXPECT_EQ(items[3], (Item{140, 84, 11, "老人"}));
    // Uncut, though smaller: it is wider than its cell.
    EXPECT_EQ(items[4].text, longAddress);
    EXPECT_EQ(items[4].x, 171);
    EXPECT_LT(items[4].size, 11);
    EXPECT_EQ(items[5], (Item{227, 84, 11, "0"}));
}

TEST_F(DependantsSheetFixture, YearIsFixedWhateverTheRecordHolds) {
    // Nothing of the record goes into the year: an empty one still gives 平成 19.
    auto items = print(LoadedYearRecord{});
    EXPECT_EQ(items, (std::vector<Item>{{80, 7, 12, "平"}, {85, 7, 12, "成"}, {90, 7, 12, "19"}}));
}

TEST_F(DependantsSheetFixture, OffsetsLeftByAnEarlierDocumentDoNotMoveTheSheet) {
    RecordingPrinter first;
    page::PrintOffsets fresh;
    ASSERT_TRUE(printing::printDependantsDeclarationSheet(first, fresh, fullRecord()));
    EXPECT_EQ(fresh.textOffset, (page::TextOffset{0, 0}));

    o.textOffset = {12, -5};
    o.headerOffsets = {page::Point32{4, 4}, page::Point32{-7, 9}};
    print(fullRecord());
    EXPECT_EQ(p.jobs[0], first.jobs[0]);
    EXPECT_EQ(o.textOffset, (page::TextOffset{0, 0}));
    EXPECT_EQ(o.headerOffsets[0], (page::Point32{0, 0}));
    EXPECT_EQ(o.headerOffsets[1], (page::Point32{0, 0}));
}

TEST_F(DependantsSheetFixture, EachSheetIsOneJobAndTheSameRecordGivesTheSamePage) {
    LoadedYearRecord r = fullRecord();
    print(r);
    print(r);
    ASSERT_EQ(p.jobs.size(), 2u);
    EXPECT_EQ(p.jobs[0], p.jobs[1]);
    EXPECT_TRUE(p.killed.empty());
}

TEST(DependantsSheetFailure, PrinterFailureStopsSilentlyAndTheNextSheetStartsClean) {
    FailingPrinter f;
    page::PrintOffsets o;
    f.failText = "p4f1"; // in the middle of the table
    EXPECT_FALSE(printing::printDependantsDeclarationSheet(f, o, fullRecord()));
    EXPECT_TRUE(f.jobs.empty());
    ASSERT_EQ(f.killed.size(), 1u);
    auto stopped = recordTexts(f.killed[0]);
    ASSERT_FALSE(stopped.empty());
    EXPECT_EQ(stopped.back().text, "p3f8");             // nothing after the failing item
    EXPECT_EQ(o.textOffset, (page::TextOffset{-3, 0})); // no reset

    f.failText.clear();
    EXPECT_TRUE(printing::printDependantsDeclarationSheet(f, o, fullRecord()));
    RecordingPrinter clean;
    page::PrintOffsets fresh;
    printing::printDependantsDeclarationSheet(clean, fresh, fullRecord());
    ASSERT_EQ(f.jobs.size(), 1u);
    EXPECT_EQ(f.jobs[0], clean.jobs[0]);
    EXPECT_EQ(o.textOffset, (page::TextOffset{0, 0}));
}

TEST(DependantsSheetFailure, UnusablePrinterStopsAtThePageSetUp) {
    FailingPrinter f;
    f.failOutput = true;
    page::PrintOffsets o;
    EXPECT_FALSE(printing::printDependantsDeclarationSheet(f, o, fullRecord()));
    EXPECT_TRUE(f.jobs.empty());
    ASSERT_EQ(f.killed.size(), 1u);
    EXPECT_TRUE(printedTexts(f.killed[0]).empty());
}

// From the data files through the loader to the page: the dependants record's fields reach
// their columns although the spouse's income has no line in the file.
TEST(DependantsSheetFromFiles, LoadedEmployeeLandsInTheBoxes) {
    TempDrive drive;
    for (const char *f : {"c:\\年末調整", "c:\\年末調整\\個人名", "c:\\年末調整\\年調法人名",
                          "c:\\年末調整\\H19年末調整"})
        files::createFolder(f);
    {
        record::Writer w;
        w.num(3).num(1000).num(19).num(4).num(1).num(20).num(3).num(31);
        w.text("フリ").text("三星商事").text("大阪市北区梅田1").text("ダイ").text("代表");
        w.text("代表住所").text("小売").text("北").text("06-1111-2222").num(20).num(5).num(31);
        w.spares().save("c:\\年末調整\\年調法人名\\3.txt");
    }
    {
        record::Writer w;
        w.num(7).text("ｻﾄｳ ﾊﾅｺ").text("佐藤花子").text("大阪市北区中津2").text("昭和");
        w.num(45).num(3).num(12).text("");
        for (int i = 1; i <= 18; ++i)
            w.text("");
        w.text("").text("").text("給与").text("").text("中津マンション3").spares(2, 12);
        w.save("c:\\年末調整\\個人名\\307.txt");
    }
    dependants::Record d;
    for (int e = 1; e <= 48; ++e)
        if (e != 7) d.personTexts[e] = "e" + std::to_string(e);
    dependants::recordLines(d).save("c:\\年末調整\\H19年末調整\\3072.txt");

    LoadedYearRecord rec;
    ASSERT_TRUE(printing::loadYearRecord(rec, "3", "7", "H19"));
    RecordingPrinter p;
    page::PrintOffsets o;
    ASSERT_TRUE(printing::printDependantsDeclarationSheet(p, o, rec));
    auto items = recordTexts(p.jobs.at(0));
    const Item cases[] = {
        {79, 31, 11, "三星商事"},
        {79, 43, 11, "大阪市北区梅田1"},
        {189, 32, 11, "佐藤花子"},
        {219, 39, 11, "大阪市北区中津2"},
        {219, 44, 11, "中津マンション3"},
        {189, 28, 7, "ｻﾄｳ ﾊﾅｺ"},
        {56, 68, 11, "e1"},
        {247, 68, 11, "e8"},
        {56, 77, 11, "e9"},
        {227, 77, 11, "e15"},
        {140, 105, 11, "e44"},
        {247, 105, 11, "e48"},
    };
    for (const Item &c : cases) {
        const Item *got = find(items, c.text);
        ASSERT_NE(got, nullptr) << c.text;
        EXPECT_EQ(*got, c);
    }
}

} // namespace
