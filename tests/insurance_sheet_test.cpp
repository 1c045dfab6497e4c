#include "RecordingPrinter.h"
#include "SheetPage.h"
#include "printing/Sheets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

namespace {

using printing::LoadedYearRecord;

using printing::Sheet;

using Text = PrintedText;

bool near(double a, double b) {
    return std::fabs(a - b) < 0.011;
}

// The texts printed at (x, y).
std::vector<Text> at(const std::vector<Text> &ts, double x, double y) {
    std::vector<Text> out;
    for (const Text &t : ts)
        if (near(t.x, x) && near(t.y, y)) out.push_back(t);
    return out;
}

const Text *find(const std::vector<Text> &ts, const std::string &text) {
    for (const Text &t : ts)
        if (t.text == text) return &t;
    return nullptr;
}

// The width of a text in the recording printer's metrics.
double width(const std::string &text, double size) {
    RecordingPrinter m;
    m.size = size;
    return m.textWidth(text);
}

// A record in which every printed value can be told from every other.
LoadedYearRecord sample() {
    LoadedYearRecord r;
    r.employeeNumber = 7;
    r.company.companyName = "山田商事株式会社";
    r.company.taxPlace = "東京都港区芝1-2";
    r.employee.furigana = "ﾔﾏﾀﾞ ﾀﾛｳ";
    r.employee.employeeName = "山田太郎";
    r.employee.addressLine1 = "東京都千代田区1-1";
    r.employee.addressLine2 = "丸の内ビル3F";
    r.spouseHousing.spouseFurigana = "ﾔﾏﾀﾞ ﾊﾅｺ";
    r.spouseHousing.spouseName = "山田花子";
    r.spouseHousing.spouseSpecialDeduction = 160000;
    r.spouseHousing.spouseIncome = 654321;
    auto &ins = r.insurance;
    for (int i = 1; i <= 30; ++i)
        ins.policyTexts[i] = "P" + std::to_string(i);
    for (int i = 1; i <= 14; ++i)
        ins.casualtyTexts[i] = "C" + std::to_string(i);
    for (int i = 1; i <= 10; ++i)
        ins.lifeAmounts[i] = 10000 + i;
    for (int i = 1; i <= 7; ++i)
        ins.casualtyAmounts[i] = 20000 + i;
    ins.declaredSocialInsurance = 123456;
    ins.smallEnterpriseMutualAid = 84000;
    ins.nationalPensionPremium = 98765;
    r.ledger.at(LedgerRow::grandTotal, LedgerQuantity::socialInsuranceTotal) = 1234567;
    return r;
}

struct Printed {
    RecordingPrinter printer;
    page::PrintOffsets offsets;
    bool sent = false;
};

void print(Printed &out, const LoadedYearRecord &r) {
    out.sent = printing::printInsuranceSpouseDeclarationSheet(out.printer, out.offsets, r);
}

std::vector<Text> printedTexts(const LoadedYearRecord &r) {
    Printed out;
    print(out, r);
    EXPECT_TRUE(out.sent);
    EXPECT_EQ(out.printer.jobs.size(), 1u);
    return out.printer.jobs.empty()
               ? std::vector<Text>{}
               : ::printedTexts(recordPart(out.printer.jobs[0], Sheet::InsuranceSpouseDeclaration));
}

} // namespace

TEST(InsuranceSheet, SetsUpThePageAndPaintsTheFormFirstAsOneJob) {
    Printed out;
    print(out, sample());
    ASSERT_TRUE(out.sent);
    ASSERT_EQ(out.printer.jobs.size(), 1u);
    EXPECT_TRUE(out.printer.page.empty());
    EXPECT_TRUE(out.printer.killed.empty());
    const auto &page = out.printer.jobs[0];
    ASSERT_GE(page.size(), 4u);
    EXPECT_EQ(page[0], "scale mm");
    EXPECT_EQ(page[1], "font MS 明朝");
    EXPECT_EQ(page[2], "landscape");
    // The form follows as printer text and lines, built into the program: no picture.
    for (const std::string &op : page)
        EXPECT_NE(op.rfind("picture", 0), 0u) << op;
    EXPECT_EQ(std::count(page.begin(), page.end(), "text 74 7.65 給与所得者の保険料控除申告書"), 1);
    EXPECT_EQ(std::count(page.begin(), page.end(), "line 10 15 150 15"), 1);
    // The sheet itself draws no line.
    for (const std::string &op : recordPart(page, Sheet::InsuranceSpouseDeclaration))
        EXPECT_NE(op.rfind("line", 0), 0u) << op;
}

TEST(InsuranceSheet, TextsStandAtTheirBoxes) {
    LoadedYearRecord r = sample();
    std::vector<Text> ts = printedTexts(r);
    // Positions as printed: the year at its own place, everything after it 2 mm left of and
    // 3 mm above the position given for it.
    const struct {
        double x, y, size;
        std::string text;
    } cases[] = {
        {45, 8, 12, "平"},
        {50, 8, 12, "成"},
        {55, 8, 12, "19"},
        {72, 18, 11, "山田商事株式会社"},
        {72, 28, 11, "東京都港区芝1-2"},
        {172, 20, 11, "山田太郎"},
        {172, 26, 11, "東京都千代田区1-1"},
        {172, 31, 11, "丸の内ビル3F"},
        {172, 16, 7, "ﾔﾏﾀﾞ ﾀﾛｳ"},
        {228, 61, 7, "ﾔﾏﾀﾞ ﾊﾅｺ"},
        {228, 65, 11, "山田花子"},
        // 160,000 in the two digit boxes before 万円, each in the printer's number form.
        {252, 102, 11, " 1 "},
        {256, 102, 11, " 6 "},
        // Life rows, column by column: company, type, period, contractor, beneficiary,
        // relationship; element 3(c - 1) + r.
        {35, 60, 11, "P1"},
        {35, 71, 11, "P3"},
        {60, 65, 11, "P5"},
        {82, 60, 11, "P7"},
        {91, 65, 11, "P11"},
        {113, 71, 11, "P15"},
        {134, 60, 11, "P16"},
        {134, 71, 11, "P18"},
        // Pension rows: element 18 + 2(c - 1) + r.
        {35, 81, 11, "P19"},
        {35, 87, 11, "P20"},
        {60, 81, 11, "P21"},
        {91, 87, 11, "P26"},
        {134, 87, 11, "P30"},
        // Casualty rows: element 2(c - 1) + r, the insured person in column 5.
        {29, 133, 11, "C1"},
        {29, 138, 11, "C2"},
        {51, 133, 11, "C3"},
        {72, 138, 11, "C6"},
        {82, 133, 11, "C7"},
        {104, 138, 11, "C10"},
        {135, 133, 11, "C11"},
        {135, 138, 11, "C12"},
        {29, 179, 11, "社会保険料"},
        {29, 184, 11, "国民健康保険"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        auto found = at(ts, c.x, c.y);
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].text, c.text);
        EXPECT_EQ(found[0].size, c.size);
    }
}

TEST(InsuranceSheet, AmountsAreRightAlignedAtTheirEdgesByTheirPlainDigits) {
    LoadedYearRecord r = sample();
    std::vector<Text> ts = printedTexts(r);
    // Edges take no dx; y moves 3 mm up.
    const struct {
        double edge, y;
        int64_t value;
        const char *printed;
        const char *box;
    } cases[] = {
        {163, 60, 10001, "10,001", "life premium 1"},
        {163, 65, 10002, "10,002", "life premium 2"},
        {163, 71, 10003, "10,003", "life premium 3"},
        {163, 77, 10004, "10,004", "イ"},
        {163, 82, 10006, "10,006", "pension premium 1"},
        {163, 87, 10007, "10,007", "pension premium 2"},
        {163, 93, 10008, "10,008", "ロ"},
        {176, 109, 10010, "10,010", "life deduction (1)+(2)"},
        {165, 133, 20001, "20,001", "casualty premium 1"},
        {165, 138, 20002, "20,002", "casualty premium 2"},
        {114, 144, 20003, "20,003", "A, the earthquake premiums"},
        {176, 144, 20004, "20,004", "B, the old long-term premiums"},
        {87, 158, 20005, "20,005", "worked from A"},
        {138, 158, 20006, "20,006", "worked from B"},
        {176, 158, 20007, "20,007", "earthquake deduction"},
        {113, 179, 1234567, "1,234,567", "social insurance of the ledger"},
        {113, 184, 123456, "123,456", "declared social insurance"},
        {113, 194, 1234567 + 123456, "1,358,023", "social insurance total"},
        {178, 194, 84000, "84,000", "small-enterprise mutual aid"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.box);
        std::string plain = std::to_string(c.value);
        auto found = at(ts, c.edge - width(plain, 11), c.y);
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].text, c.printed);
        EXPECT_EQ(found[0].size, 11);
    }
    // Each grouped amount ends past its edge by its commas.
    const Text *total = find(ts, "1,358,023");
    ASSERT_NE(total, nullptr);
    EXPECT_NEAR(total->x + width(total->text, 11), 113 + width(",,", 11), 0.01);
}

TEST(InsuranceSheet, LeavesOutWhatTheFormHasNoBoxFor) {
    LoadedYearRecord r = sample();
    std::vector<Text> ts = printedTexts(r);
    // lifeAmounts[5] and [9], casualtyTexts[13] and [14], the national pension premium and
    // the spouse's income.
    for (const char *absent : {"10,005", "10,009", "C13", "C14", "98,765", "654,321"})
        EXPECT_EQ(find(ts, absent), nullptr) << absent;
    // 3 year items, 6 header, 4 spouse, 30 policy and 12 casualty texts, 8 life and 7
    // casualty amounts, 2 captions and 4 social amounts.
    EXPECT_EQ(ts.size(), 3u + 6 + 4 + 30 + 12 + 8 + 7 + 2 + 4);
}

TEST(InsuranceSheet, SpouseDeductionInTenThousandsAlwaysPrintsBothDigits) {
    const struct {
        int32_t deduction;
        const char *first, *second;
    } cases[] = {
        {0, " 0 ", " 0 "},     {380000, " 3 ", " 8 "}, {160000, " 1 ", " 6 "},
        {30000, " 0 ", " 3 "}, {60000, " 0 ", " 6 "},  {379999, " 3 ", " 7 "},
        {9999, " 0 ", " 0 "},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.deduction);
        LoadedYearRecord r;
        r.spouseHousing.spouseSpecialDeduction = c.deduction;
        std::vector<Text> ts = printedTexts(r);
        auto first = at(ts, 252, 102), second = at(ts, 256, 102);
        ASSERT_EQ(first.size(), 1u);
        ASSERT_EQ(second.size(), 1u);
        EXPECT_EQ(first[0].text, c.first);
        EXPECT_EQ(second[0].text, c.second);
    }
}

TEST(InsuranceSheet, EmptyRecordPrintsOnlyTheFixedItems) {
    // No spouse and no insurance: the year, both digits 0 and the two captions; the empty
    // texts and zero amounts leave nothing, the social insurance total among them.
    LoadedYearRecord r;
    std::vector<Text> ts = printedTexts(r);
    std::vector<std::string> printed;
    for (const Text &t : ts)
        printed.push_back(t.text);
    EXPECT_EQ(printed, (std::vector<std::string>{"平", "成", "19", " 0 ", " 0 ", "社会保険料",
                                                 "国民健康保険"}));
}

TEST(InsuranceSheet, StoredTextsPrintAsTheyAre) {
    // The registration's blank spouse record reads back as "0": nothing is tested or trimmed.
    LoadedYearRecord r;
    r.spouseHousing.spouseFurigana = "0";
    r.spouseHousing.spouseName = "0";
    r.insurance.policyTexts[1] = " 日本生命 ";
    std::vector<Text> ts = printedTexts(r);
    ASSERT_EQ(at(ts, 228, 61).size(), 1u);
    EXPECT_EQ(at(ts, 228, 61)[0].text, "0");
    ASSERT_EQ(at(ts, 228, 65).size(), 1u);
    EXPECT_EQ(at(ts, 228, 65)[0].text, "0");
    ASSERT_EQ(at(ts, 35, 60).size(), 1u);
    EXPECT_EQ(at(ts, 35, 60)[0].text, " 日本生命 ");
}

// The screens take six characters for an insurer, a policy holder or a beneficiary, and any
// length for a period or a relationship, while some columns hold five characters or two. A
// policy text too long for its column that still prints at 5 points on one line prints alone
// in the largest smaller size, in tenths of a point, that ends it before the column's rule,
// from its own x and on its row's baseline; a text that fits keeps 11 points, and so does the
// next one.
TEST(InsuranceSheet, APolicyTextLongerThanItsColumnShrinksBeforeTheRule) {
    LoadedYearRecord r = sample();
    auto &ins = r.insurance;
    ins.policyTexts[10] = "山田太郎山田";  // life row 1, policy holder
    ins.policyTexts[11] = "山田太郎山";    // life row 2, policy holder: fits
    ins.policyTexts[16] = "配偶者";        // life row 1, relationship
    ins.policyTexts[28] = "山田花子山田";  // pension row 2, beneficiary
    ins.casualtyTexts[1] = "東京海上日動"; // casualty row 1, insurer
    ins.casualtyTexts[3] = "地震保険料地"; // casualty row 1, kind
    ins.policyTexts[7] = "10年間";         // life row 1, period
    ins.casualtyTexts[5] = "5年間";        // casualty row 1, period
    ins.casualtyTexts[11] = "契約者";      // casualty row 1, relationship
    std::vector<Text> ts = printedTexts(r);
    const struct {
        double x, y, rule;
        std::string text;
        bool shrinks;
    } cases[] = {
        {91, 60, 112.5, "山田太郎山田", true},
        {91, 65, 112.5, "山田太郎山", false},
        {134, 60, 142, "配偶者", true},
        {113, 87, 133.5, "山田花子山田", true},
        {29, 133, 51, "東京海上日動", true},
        {51, 133, 72, "地震保険料地", true},
        {29, 138, 51, "C2", false},
        {82, 60, 90.5, "10年間", true},
        {72, 133, 82, "5年間", false},
        {135, 133, 143, "契約者", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const Text *t = find(ts, c.text);
        ASSERT_NE(t, nullptr);
        ASSERT_EQ(t->size < 11, c.shrinks) << t->size;
        EXPECT_GE(t->size, 5);
        EXPECT_NEAR(t->x, c.x, 0.011);
        // The top moves down by the ascent it loses.
        EXPECT_NEAR(t->y, c.y + 0.88 * (11 - t->size) * 25.4 / 72, 0.011);
        // A tenth of a millimetre clear of the rule, and a tenth of a point more would not be.
        EXPECT_LE(c.x + width(c.text, t->size), c.rule - 0.1 + 1e-9);
        if (c.shrinks) {
            EXPECT_GT(c.x + width(c.text, t->size + 0.1), c.rule - 0.1);
        }
    }
}

// A period or relationship, whose boxes take any length, that would print below 5 points on
// one line wraps in its cell instead: on as many lines as the cell holds, one under the other,
// each line from the text's own x (or clear of the left rule where the casualty columns start
// on it), inside the cell's rules, at the largest size that fits; 5 points or more for the
// lengths a clerk types, and smaller, still whole and inside, only for a text too long for
// that. Every such box of the sheet, at real lengths.
TEST(InsuranceSheet, ALongPeriodOrRelationshipWrapsInItsCellAtAReadableSize) {
    const std::string Period13 = "平成10年4月から20年間";
    const std::string Spouse = "配偶者（妻）";
    const std::string TooLong = "平成19年4月1日から平成29年3月31日まで";
    struct Case {
        const char *box;
        bool casualty;
        int index;
        std::string text;
        double left, top, right, bottom; // the rules of its cell
        std::vector<std::string> lines;
        double size;
    };
    const Case cases[] = {
        {"life 1 period",
         false,
         7,
         Period13,
         82,
         59,
         90.5,
         64.5,
         {"平成10年", "4月から", "20年間"},
         5},
        {"life 2 period",
         false,
         8,
         "平成19年から10年間",
         82,
         64.5,
         90.5,
         70,
         {"平成19", "年から", "10年間"},
         5},
        {"life 3 period",
         false,
         9,
         Period13,
         82,
         70,
         90.5,
         75.6,
         {"平成10年", "4月から", "20年間"},
         5.1},
        {"pension 1 period",
         false,
         18 + 2 * 2 + 1,
         "60歳から10年間",
         82,
         80.8,
         90.5,
         86.5,
         {"60歳から", "10年間"},
         5.9},
        {"pension 2 period",
         false,
         18 + 2 * 2 + 2,
         Period13,
         82,
         86.5,
         90.5,
         92,
         {"平成10年", "4月から", "20年間"},
         5},
        {"life 1 relationship", false, 16, Spouse, 134, 59, 142, 64.5, {"配偶者", "（妻）"}, 7.4},
        {"life 2 relationship",
         false,
         17,
         "契約者本人の配偶者",
         134,
         64.5,
         142,
         70,
         {"契約者", "本人の", "配偶者"},
         5},
        {"life 3 relationship", false, 18, "本人", 134, 70, 142, 75.6, {"本人"}, 11},
        {"pension 1 relationship",
         false,
         18 + 2 * 5 + 1,
         "契約者本人",
         134,
         80.8,
         142,
         86.5,
         {"契約者", "本人"},
         7.4},
        {"pension 2 relationship",
         false,
         18 + 2 * 5 + 2,
         Spouse,
         134,
         86.5,
         142,
         92,
         {"配偶者", "（妻）"},
         7.4},
        {"casualty 1 period",
         true,
         5,
         Period13,
         72.1,
         131.5,
         82,
         137.4,
         {"平成10年", "4月から", "20年間"},
         5.3},
        {"casualty 2 period",
         true,
         6,
         TooLong,
         72.1,
         137.4,
         82,
         143,
         {"平成19年4月1", "日から平成29", "年3月31日まで"},
         4.2},
        {"casualty 1 relationship",
         true,
         11,
         Spouse,
         135.1,
         131.5,
         143,
         137.4,
         {"配偶者", "（妻）"},
         7.3},
        {"casualty 2 relationship",
         true,
         12,
         "契約者本人の配偶者の父",
         135.1,
         137.4,
         143,
         143,
         {"契約者本", "人の配偶", "者の父"},
         5.1},
    };
    LoadedYearRecord r = sample();
    for (const Case &c : cases)
        (c.casualty ? r.insurance.casualtyTexts[c.index] : r.insurance.policyTexts[c.index]) =
            c.text;
    const std::vector<Text> ts = printedTexts(r);
    const double mmPerPt = 25.4 / 72;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.box);
        // Its lines, in the cell's column, from the top down.
        std::vector<Text> lines;
        for (const Text &t : ts)
            if (near(t.x, c.left) && t.y >= c.top && t.y < c.bottom) lines.push_back(t);
        std::sort(lines.begin(), lines.end(),
                  [](const Text &a, const Text &b) { return a.y < b.y; });
        std::vector<std::string> texts;
        for (const Text &t : lines)
            texts.push_back(t.text);
        ASSERT_EQ(texts, c.lines);
        if (c.lines.size() == 1) {
            // One that fits stays where it stands, at 11 points.
            EXPECT_EQ(lines[0].size, 11);
            continue;
        }
        const double em = c.size * mmPerPt;
        for (size_t k = 0; k < lines.size(); ++k) {
            EXPECT_EQ(lines[k].size, c.size);
            if (k) {
                EXPECT_NEAR(lines[k].y, lines[k - 1].y + em, 0.011);
            }
            EXPECT_LE(lines[k].x + width(lines[k].text, c.size), c.right - 0.1 + 1e-9);
        }
        // Inside the rules above and below, with as much room above the lines as below them.
        const double above = lines.front().y - c.top, below = c.bottom - (lines.back().y + em);
        EXPECT_GE(above, 0.1 - 0.011);
        EXPECT_GE(below, 0.1 - 0.011);
        EXPECT_NEAR(above, below, 0.02);
        if (c.text != TooLong) {
            EXPECT_GE(c.size, 5);
        }
    }
    // The maturity of a casualty policy has no box on the form, however long.
    r.insurance.casualtyTexts[13] = "平成29年3月31日満期";
    for (const Text &t : printedTexts(r))
        EXPECT_EQ(t.text.find("満期"), std::string::npos) << t.text;
}

TEST(InsuranceSheet, StartsFromZeroOffsetsAndLeavesThemAtZero) {
    LoadedYearRecord r = sample();
    Printed clean;
    print(clean, r);

    Printed shifted;
    shifted.offsets.textOffset = {5, -7};
    shifted.offsets.headerOffsets = {page::Point32{3, 4}, page::Point32{-6, 8}};
    print(shifted, r);
    ASSERT_TRUE(shifted.sent);
    EXPECT_EQ(shifted.printer.jobs, clean.printer.jobs);
    EXPECT_EQ(shifted.offsets.textOffset, page::TextOffset{});
    EXPECT_EQ(shifted.offsets.headerOffsets[0], page::Point32{});
    EXPECT_EQ(shifted.offsets.headerOffsets[1], page::Point32{});
}

TEST(InsuranceSheet, EachPrintIsOneJobAndTheSamePage) {
    LoadedYearRecord r = sample();
    Printed out;
    print(out, r);
    print(out, r);
    ASSERT_EQ(out.printer.jobs.size(), 2u);
    EXPECT_EQ(out.printer.jobs[0], out.printer.jobs[1]);
}

TEST(InsuranceSheet, FailuresStopTheSheetSilentlyAndTheNextStartsClean) {
    const struct {
        const char *what;
        int16_t employeeNumber;
        int32_t ledgerSocial, declared;
        std::string lastText; // the last item on the stopped page
    } cases[] = {
        // The ledger holds employee numbers 0 to 999: the sheet stops at its first social
        // insurance amount, after the caption.
        {"employee number 1000", 1000, 100, 200, "社会保険料"},
        {"employee number -1", -1, 100, 200, "社会保険料"},
        // A total beyond the 32-bit range stops at the total.
        {"total overflow", 7, std::numeric_limits<int32_t>::max(), 1, "1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        LoadedYearRecord r = sample();
        r.employeeNumber = c.employeeNumber;
        r.ledger.at(LedgerRow::grandTotal, LedgerQuantity::socialInsuranceTotal) = c.ledgerSocial;
        r.insurance.declaredSocialInsurance = c.declared;
        Printed out;
        print(out, r);
        EXPECT_FALSE(out.sent);
        EXPECT_TRUE(out.printer.jobs.empty());
        ASSERT_EQ(out.printer.killed.size(), 1u);
        std::vector<Text> ts =
            ::printedTexts(recordPart(out.printer.killed[0], Sheet::InsuranceSpouseDeclaration));
        ASSERT_FALSE(ts.empty());
        EXPECT_EQ(ts.back().text, c.lastText);
        // The stopped sheet leaves its offsets as they were.
        EXPECT_EQ(out.offsets.textOffset, (page::TextOffset{-2, -3}));

        // The next sheet prints at its own positions.
        print(out, sample());
        ASSERT_TRUE(out.sent);
        ASSERT_EQ(out.printer.jobs.size(), 1u);
        EXPECT_EQ(
            at(::printedTexts(recordPart(out.printer.jobs[0], Sheet::InsuranceSpouseDeclaration)),
               72, 18)
                .size(),
            1u);
        EXPECT_EQ(out.offsets.textOffset, page::TextOffset{});
    }
}

TEST(InsuranceSheet, FormIsDrawnToThePaintedSizeWithTheBoxesTheSheetFills) {
    const form::Drawing &blank = printing::blankForm(Sheet::InsuranceSpouseDeclaration);
    EXPECT_EQ(blank.widthMm, 291);
    EXPECT_EQ(blank.heightMm, 208);
    std::string svg;
    for (const std::string &c : formCaptions(Sheet::InsuranceSpouseDeclaration))
        svg += c;
    // The earthquake premiums go in A and the old long-term premiums in B, so the boxes say so.
    for (const char *caption :
         {"給与所得者の保険料控除申告書", "給与所得者の配偶者特別控除申告書",
          "地震保険料の金額の合計額", "旧長期損害保険料の", "地震保険料控除額", "生命保険料控除額",
          "配偶者特別控除額", "万円", "小規模"})
        EXPECT_NE(svg.find(caption), std::string::npos) << caption;
}
