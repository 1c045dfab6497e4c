#include "RecordingPrinter.h"
#include "store/RtError.h"
#include "page/PageConventions.h"
#include "slip/WithholdingSlip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

// One recorded operation, with the font size and line width in force when it ran.
struct Op {
    std::string kind; // "text", "line" or the other operation's first word
    double x = 0, y = 0, x2 = 0, y2 = 0;
    double size = 0;
    int width = 0;
    std::string text;
};

std::vector<Op> parse(const std::vector<std::string> &page) {
    std::vector<Op> ops;
    double size = 0;
    int width = 0;
    for (const std::string &s : page) {
        Op op;
        op.kind = s.substr(0, s.find(' '));
        if (op.kind == "size") size = std::stod(s.substr(5));
        if (op.kind == "width") width = std::stoi(s.substr(6));
        if (op.kind == "text") {
            size_t a = s.find(' ', 5), b = s.find(' ', a + 1);
            op.x = std::stod(s.substr(5, a - 5));
            op.y = std::stod(s.substr(a + 1, b - a - 1));
            op.text = s.substr(b + 1);
        } else if (op.kind == "line") {
            std::sscanf(s.c_str(), "line %lf %lf %lf %lf", &op.x, &op.y, &op.x2, &op.y2);
        }
        op.size = size;
        op.width = width;
        ops.push_back(op);
    }
    return ops;
}

std::vector<Op> only(const std::vector<Op> &ops, const std::string &kind) {
    std::vector<Op> out;
    for (const Op &op : ops)
        if (op.kind == kind) out.push_back(op);
    return out;
}

bool near(double a, double b) {
    return std::fabs(a - b) < 0.011;
}

// The texts printed at (x, y).
std::vector<Op> textsAt(const std::vector<Op> &ops, double x, double y) {
    std::vector<Op> out;
    for (const Op &op : ops)
        if (op.kind == "text" && near(op.x, x) && near(op.y, y)) out.push_back(op);
    return out;
}

int countText(const std::vector<Op> &ops, const std::string &text) {
    int n = 0;
    for (const Op &op : ops)
        n += op.kind == "text" && op.text == text;
    return n;
}

double halfEm(double size) {
    return size * 25.4 / 72 / 2;
}

// The right end of a printed text in the recording printer's metrics.
double rightEnd(const Op &op) {
    RecordingPrinter m;
    m.size = op.size;
    return op.x + m.textWidth(op.text);
}

const std::string IS = "\u3000"; // ideographic space
const std::string Mark = "\u3007";

slip::SlipData sampleData() {
    slip::SlipData d;
    auto &e = d.employee;
    e.addressLine1 = "東京都千代田区1-1";
    e.addressLine2 = "丸の内ビル3F";
    e.employeeName = "山田太郎";
    e.furigana = "ﾔﾏﾀﾞ ﾀﾛｳ";
    e.postTitle = "代表取締役";
    e.payKind[3] = "給与";
    e.attributes[1] = "特別障害者";
    e.attributes[12] = "就" + IS + "職";
    e.attributes[15] = "4";
    e.attributes[16] = "1";
    e.birthEra = "平成";
    e.birthYear = 3;
    e.birthMonth = 0;
    e.birthDay = 15;
    d.company = {"東京都港区芝1-2", "山田商事株式会社", "03-1234-5678"};
    auto &r = d.yearEnd;
    r.totalPay = 1234567;
    r.annualEmploymentIncome = 0;
    r.incomeDeductionsTotal = 456789;
    r.finalAnnualTax = 500;
    r.socialInsuranceDeducted = 100000;
    r.declaredSocialInsurance = 20000;
    r.smallEnterpriseMutualAid = 0;
    r.lifeDeductionTotal = 50000;
    r.casualtyDeductionTotal = 15000;
    r.housingLoanCredit = 30000;
    d.insurance.lifeAmounts[8] = 60000;
    d.insurance.nationalPensionPremium = 0;
    d.dependants.conditionCounts[4] = 1;
    d.dependants.conditionCounts[5] = 1;
    d.dependants.conditionCounts[6] = 2;
    d.dependants.personTexts[1] = "山田花子";
    d.dependants.personTexts[41] = "山田五郎";
    d.spouseHousing.housingLoanCredit = 120000;
    d.spouseHousing.spouseIncome = -1234;
    d.remarkLines[1] = "前職"; // fits left of the spouse's name
    d.spouseFlag = 1;
    d.otherDependantsCount = 2;
    return d;
}

// A printer that fails at its n-th print.
class FailingPrinter : public RecordingPrinter {
  public:
    int failAt = 0;
    int prints = 0;
    void print(const std::string &text) override {
        if (++prints == failAt) throw rt::RtError(rt::Err::DeviceIO);
        RecordingPrinter::print(text);
    }
};

// ---------------------------------------------------------------------------------------------
// Page conventions

TEST(PageConventions, NumberFormHasASignPlaceAndATrailingBlank) {
    struct Case {
        int64_t v;
        const char *text;
    } cases[] = {{4, " 4 "}, {0, " 0 "}, {-4, "-4 "}, {1989, " 1989 "}};
    for (const Case &c : cases)
        EXPECT_EQ(page::numberForm(c.v), c.text) << c.v;
}

TEST(PageConventions, RightAlignmentMeasuresThePlainDigits) {
    struct Case {
        int64_t v;
        const char *printed; // nullptr: nothing printed
        int commas;
    } cases[] = {
        {1234567, "1,234,567", 2}, {123, "123", 0}, {-1234, "-1,234", 1},
        {999999, "999,999", 1},    {0, nullptr, 0}, {-5, "-5", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.v);
        RecordingPrinter p;
        p.setFontSize(10);
        page::printRightAligned(p, 100, 40, c.v);
        auto texts = only(parse(p.page), "text");
        if (!c.printed) {
            EXPECT_TRUE(texts.empty());
            continue;
        }
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].text, c.printed);
        EXPECT_NEAR(rightEnd(texts[0]), 100 + c.commas * halfEm(10),
                    0.006); // positions are recorded to 0.01 mm
        EXPECT_EQ(texts[0].y, 40);
    }
}

TEST(PageConventions, DocumentResetsOffsetsAndEndsOnce) {
    RecordingPrinter p;
    page::PrintOffsets o;
    o.textOffset = {4, -2};
    o.headerOffsets[1] = {7, 8};
    page::TextOffset seen{99, 99};
    bool sent = page::runDocument(p, o, [&] {
        seen = o.textOffset;
        EXPECT_EQ(o.headerOffsets[1], (page::Point32{0, 0}));
        o.textOffset = {3, 3};
        o.headerOffsets[0] = {1, 1};
        page::printText(p, 1, 2, "x");
    });
    EXPECT_TRUE(sent);
    EXPECT_EQ(seen, (page::TextOffset{0, 0}));
    EXPECT_EQ(o.textOffset, (page::TextOffset{0, 0}));
    EXPECT_EQ(o.headerOffsets[0], (page::Point32{0, 0}));
    ASSERT_EQ(p.jobs.size(), 1u);
    EXPECT_EQ(p.jobs[0], std::vector<std::string>{"text 1 2 x"});
}

TEST(PageConventions, RunTimeErrorEndsTheDocumentSilently) {
    RecordingPrinter p;
    page::PrintOffsets o;
    bool sent = page::runDocument(p, o, [&] {
        o.textOffset = {5, -3};
        page::printText(p, 1, 2, "before");
        rt::raise(rt::Err::TypeMismatch);
    });
    EXPECT_FALSE(sent);
    EXPECT_TRUE(p.jobs.empty());
    // The half-drawn page is thrown away, never printed under the next document.
    ASSERT_EQ(p.killed.size(), 1u);
    EXPECT_EQ(p.killed[0], std::vector<std::string>{"text 1 2 before"});
    EXPECT_TRUE(p.page.empty());
    // The offsets keep the moment of the error; the next document starts from 0.
    EXPECT_EQ(o.textOffset, (page::TextOffset{5, -3}));
    page::runDocument(p, o, [&] { EXPECT_EQ(o.textOffset, (page::TextOffset{0, 0})); });
    EXPECT_EQ(p.jobs.size(), 1u);
}

// ---------------------------------------------------------------------------------------------
// Blank form

struct SlipFixture : ::testing::Test {
    RecordingPrinter p;
    page::PrintOffsets o;
    slip::SlipData d = sampleData();

    std::vector<Op> blankPage() {
        RecordingPrinter q;
        page::PrintOffsets fresh;
        EXPECT_TRUE(slip::printBlankSlipSheet(q, fresh, "19"));
        return parse(q.jobs.at(0));
    }
    std::vector<std::string> dataJob(const slip::PrintShift &shift) {
        RecordingPrinter q;
        page::PrintOffsets fresh;
        EXPECT_TRUE(slip::printSlipDataSheet(q, fresh, d, shift));
        return q.jobs.at(0);
    }
};

TEST_F(SlipFixture, BlankFormSetsUpThePageAndEndsOnce) {
    EXPECT_TRUE(slip::printBlankSlipSheet(p, o, "19"));
    ASSERT_EQ(p.jobs.size(), 1u);
    EXPECT_TRUE(p.page.empty());
    const auto &job = p.jobs[0];
    ASSERT_GE(job.size(), 5u);
    EXPECT_EQ(job[0], "landscape");
    EXPECT_EQ(job[1], "scale mm");
    EXPECT_EQ(job[2], "font MS 明朝");
    EXPECT_EQ(job[3], "size 11");
    EXPECT_EQ(job[4], "text 38 103 平成 19 年分");
    auto ops = parse(job);
    EXPECT_EQ(only(ops, "text").size(), 465u); // 85 for the sheet, 95 in each copy
    EXPECT_EQ(only(ops, "line").size(), 332u);
    EXPECT_EQ(job.back(), "line 168 108 168 117"); // the last upper 住所 line
    EXPECT_EQ(ops.back().width, 3);
    EXPECT_EQ(o.textOffset, (page::TextOffset{0, 0}));
    EXPECT_EQ(o.copyIndex, 4);
}

TEST_F(SlipFixture, CaptionsLandWhereTheFormHasThem) {
    auto ops = blankPage();
    struct Case {
        std::string text;
        double x, y, size;
    } cases[] = {
        // Printed before the 2 mm lift.
        {"平成 19 年分", 38, 103, 11},
        {"平成 19 年分", 185, 103, 11},
        {"給与所得の源泉徴収票", 212, 102, 14},
        {"※種別", 77, 0, 6},
        {"※種別", 222, 0, 6},
        {"※個人番号", 266, 0, 6},
        // Sheet captions, 2 mm above their place.
        {"⑳", 2, 5, 14},
        {"⑳", 147, 5, 14},
        {"告", 2, 48, 14},  // 給与支払報告書, sixth character
        {"所", 19, 119, 6}, // 住所又は居所 of the bottom-left copy, last character
        {"本", 150, 182, 7},
        {"整" + IS + "理" + IS + "欄", 13, 197, 8},
        {"整" + IS + "理" + IS + "欄", 158, 197, 8},
        {"②", 213, 197, 8},
        {"※ 区", 164, 9, 8},
        // Copy captions in all four copies.
        {"(摘要)", 10, 52, 7},
        {"(摘要)", 155, 52, 7},
        {"(摘要)", 10, 152, 7},
        {"(摘要)", 155, 152, 7},
        {"明" + IS + IS + "大 " + IS + "昭", 104, 74, 6},
        {"明" + IS + IS + "大 " + IS + "昭", 249, 174, 6},
        {"19", 87, 78, 6},
        {"19", 232, 178, 6},
        {"種" + IS + "  " + IS + IS + "別", 159, 24, 7},
        {"支 " + IS + "払", 9, 10, 7},
        // The birth date's 年, 月 and 日 each in its cell, and 名 and 称 of the payer's name.
        {"年", 125, 174, 6},
        {"月", 132.5, 174, 6},
        {"日", 138.5, 174, 6},
        {"名", 162, 193, 8},
        {"称", 174, 193, 8},
        {"寡 ", 45, 70, 8},
        {"者", 10, 191, 9}, // 支払者 of the bottom-left copy
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text + " at " + std::to_string(c.x) + "," + std::to_string(c.y));
        auto at = textsAt(ops, c.x, c.y);
        ASSERT_EQ(at.size(), 1u);
        EXPECT_EQ(at[0].text, c.text);
        EXPECT_EQ(at[0].size, c.size);
    }
    EXPECT_EQ(countText(ops, "(摘要)"), 4);
    EXPECT_EQ(countText(ops, "⑳"), 2);
    // The bottom-right titles stand 2 mm further right in their copy than the bottom-left.
    EXPECT_EQ(textsAt(ops, 185, 103).size(), 1u);
    EXPECT_EQ(textsAt(ops, 183, 103).size(), 0u);
}

TEST_F(SlipFixture, EraYearCellFollowsTheTextButTitlesDoNot) {
    EXPECT_TRUE(slip::printBlankSlipSheet(p, o, "20"));
    auto ops = parse(p.jobs.at(0));
    EXPECT_EQ(countText(ops, "20"), 4);
    EXPECT_EQ(countText(ops, "19"), 0);
    EXPECT_EQ(countText(ops, "平成 19 年分"), 2);
}

TEST_F(SlipFixture, RulesStandAtTheirPlacesAndWidths) {
    auto lines = only(blankPage(), "line");
    struct Case {
        double x1, y1, x2, y2;
        int width;
    } cases[] = {
        {8, 8, 141, 8, 6},       // frame top, copy 0
        {286, 108, 286, 197, 6}, // frame right, copy 3
        {153, 197, 286, 197, 6}, // frame bottom, copy 3
        {153, 0, 286, 0, 6},     // strip top, copy 1
        {76, 0, 76, 8, 6},       // the last 4 mm strip cell
        {265, 0, 265, 8, 6},     // strip divider at 120, copy 1
        {8, 200, 103, 200, 6},   // 整理欄 bottom, copy 2
        {176, 197, 176, 200, 3}, // 整理欄 divider at 31, copy 3
        {8, 197, 8, 200, 3},     // 整理欄 left end, copy 2
        {15, 143, 15, 151, 3},   // spouse cell split, copy 2
        {163, 12, 228, 12, 3},   // 区分 row, copy 1
        {184, 8, 184, 12, 3},    // 区分 divider, copy 1
        {23, 108, 23, 117, 3},   // upper 住所 line, copy 2
        {153, 81, 286, 81, 3},   // conditions/payer, copy 1
        {268, 173, 268, 181, 3}, // 平 | 年 of the birth date, copy 3
        {100, 8, 100, 16, 3},    // 受給者番号 label, copy 0
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.x1) + "," + std::to_string(c.y1) + "-" +
                     std::to_string(c.x2) + "," + std::to_string(c.y2));
        int found = 0;
        for (const Op &l : lines)
            if (l.x == c.x1 && l.y == c.y1 && l.x2 == c.x2 && l.y2 == c.y2) {
                ++found;
                EXPECT_EQ(l.width, c.width);
            }
        EXPECT_EQ(found, 1);
    }
    int heavyStrip = 0, kubunRows = 0;
    for (const Op &l : lines) {
        EXPECT_TRUE(l.x == l.x2 || l.y == l.y2);
        EXPECT_LE(std::max(l.x, l.x2), 286);
        EXPECT_LE(std::max(l.y, l.y2), 200);
        EXPECT_GE(std::min(l.y, l.y2), 0);
        heavyStrip += l.x == l.x2 && l.y == 0 && l.y2 == 8 && l.x >= 8 && l.x <= 76;
        kubunRows += l.y == l.y2 && l.x2 - l.x == 65 && std::fmod(l.x, 145) == 18;
    }
    EXPECT_EQ(heavyStrip, 18); // 17 cells of 4 mm
    EXPECT_EQ(kubunRows, 2);   // only the top copies have the 区分 row
}

TEST_F(SlipFixture, BlankFormIsTheSameWhateverCameBefore) {
    auto first = blankPage();
    slip::printSlipDataSheet(p, o, d, {"5", "-3"});
    slip::printBlankSlipSheet(p, o, "19");
    slip::printBlankSlipSheet(p, o, "19");
    ASSERT_EQ(p.jobs.size(), 3u);
    EXPECT_EQ(parse(p.jobs[1]).size(), first.size());
    EXPECT_EQ(p.jobs[1], p.jobs[2]);
    RecordingPrinter q;
    page::PrintOffsets fresh;
    slip::printBlankSlipSheet(q, fresh, "19");
    EXPECT_EQ(p.jobs[1], q.jobs[0]);
}

// ---------------------------------------------------------------------------------------------
// Data only

TEST_F(SlipFixture, DataItemsLandInTheirCells) {
    d.dependants.conditionCounts[1] = 4;
    auto ops = parse(dataJob({}));
    struct Case {
        std::string text;
        double x, y, size;
    } cases[] = {
        {"住宅借入金等特別控除可能額  120,000円", 17, 52, 7},
        {"国民年金等の額  円", 17, 55, 7}, // a zero premium leaves the literals
        {"国民年金等の額  円", 162, 156, 7},
        {"東京都千代田区1-1", 25, 13, 11},   // copy 0
        {"東京都千代田区1-1", 170, 113, 11}, // copy 3
        {"山田太郎", 253, 18, 11},
        {"山田商事株式会社", 36, 191, 11},
        {"給    与", 11, 30, 11},
        {"代表取締役", 87, 19, 9},
        {"ﾔﾏﾀﾞ ﾀﾛｳ", 247, 113, 9},
        {"山田花子", 20, 58, 9}, // top row names
        {"山田五郎", 35, 61, 9},
        {"山田花子", 20, 159, 9}, // bottom row names, 1 mm lower
        {"山田五郎", 180, 162, 9},
        {"(Tel) 03-1234-5678", 98, 91, 9},   // top row phone
        {"(Tel) 03-1234-5678", 253, 191, 9}, // bottom row phone
        {"内", 85, 43, 6},                   // even with no mutual aid
        {"15,000", 118, 46, 9},              // left-aligned
        {"30,000", 274, 146, 9},
        {Mark, 8, 47, 9},    // spouse
        {Mark, 21, 78, 9},   // 特別障害者
        {Mark, 166, 178, 9}, // 特別障害者, copy 3
        {Mark, 75, 178, 8},  // 就職
        {"4", 93, 78, 8},
        {"1", 244, 78, 8},
        {"1", 42, 46, 8},   // specified dependants
        {"3", 55, 46, 8},   // elderly 1 + 2
        {"2", 63, 46, 8},   // other dependants
        {"4", 81, 46, 8},   // disabled dependants, in the 他 cell (80-84), not 特別
        {Mark, 119, 78, 8}, // 平成
        {" 3 ", 124, 78, 8},
        {" 0 ", 130, 78, 8}, // month 0 prints the digit
        {" 15 ", 281, 178, 8},
        {"前職", 10, 158, 9}, // remarks: copy 2, 0, 1 (1 mm lower), 3
        {"前職", 10, 58, 9},
        {"前職", 157, 59, 9},
        {"前職", 157, 158, 9},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text + " at " + std::to_string(c.x) + "," + std::to_string(c.y));
        auto at = textsAt(ops, c.x, c.y);
        ASSERT_EQ(at.size(), 1u);
        EXPECT_EQ(at[0].text, c.text);
        EXPECT_EQ(at[0].size, c.size);
    }
    EXPECT_EQ(countText(ops, Mark), 4 * 4); // spouse, 特別障害者, 就職, 平成, nothing else
    EXPECT_EQ(textsAt(ops, 11, 47).size(), 0u); // 無 stays empty with a spouse
    EXPECT_EQ(only(ops, "line").size(), 0u);
    EXPECT_EQ(ops.back().size, 8);
}

// A text wider than its cell prints smaller and ends short of the stroke of the rule that
// closes its cell (a quarter of a millimetre wide, the copy's frame half a millimetre).
TEST_F(SlipFixture, OverWideTextsEndShortOfTheirRulesStroke) {
    auto &e = d.employee;
    e.addressLine1 = "東京都千代田区神田須田町一丁目二番地";
    e.addressLine2 = "大阪府大阪市北区梅田三丁目一番一号梅田ビル";
    e.employeeName = "長谷川左衛門太郎兵衛";
    e.furigana = "チョウソカベモトチカタロウエモン";
    e.attributes[15] = "十二月";
    e.attributes[16] = "三十一日";
    d.company.taxPlace = "神奈川県横浜市中区山下町一番地横浜港湾合同庁舎二十三階";
    d.company.phoneNumber = "０３－１２３４－５６７８－９０";
    d.dependants.personTexts[25] = "長谷川左衛門四郎兵衛"; // the last of its row
    const std::vector<std::string> wide = {e.addressLine1,        e.addressLine2,
                                           e.employeeName,        e.furigana,
                                           e.attributes[15],      e.attributes[16],
                                           d.company.taxPlace,    "(Tel) " + d.company.phoneNumber,
                                           "長谷川左衛門四郎兵衛"};
    RecordingPrinter q;
    page::PrintOffsets fresh;
    ASSERT_TRUE(slip::printCombinedSlipSheet(q, fresh, d, {}, "19"));
    const std::vector<Op> ops = parse(q.jobs.at(0));
    int checked = 0;
    for (const Op &t : only(ops, "text")) {
        if (std::find(wide.begin(), wide.end(), t.text) == wide.end()) continue;
        // The rule that closes its cell: the first upright one right of it on its line.
        const double em = t.size * 25.4 / 72, top = t.y + 0.15 * em, bottom = t.y + 0.85 * em;
        const Op *rule = nullptr;
        for (const Op &l : ops)
            if (l.kind == "line" && near(l.x, l.x2) && l.x > t.x && std::min(l.y, l.y2) < bottom &&
                std::max(l.y, l.y2) > top && (!rule || l.x < rule->x))
                rule = &l;
        ASSERT_NE(rule, nullptr) << t.text;
        EXPECT_LT(t.size, 11) << t.text << " prints at its full size";
        EXPECT_LE(rightEnd(t), rule->x - rule->width * 25.4 / 300 / 2)
            << t.text << " at " << t.x << ", " << t.y << " reaches into the rule at " << rule->x;
        ++checked;
    }
    EXPECT_EQ(checked, 4 * int(wide.size()));
}

// The 旧長期損害保険料の金額 cell shows the old long-term premium, not the earthquake premium
// stored before it.
TEST_F(SlipFixture, OldLongTermCellShowsTheOldLongTermPremium) {
    d.insurance.casualtyAmounts[3] = 70000; // 地震保険料
    d.insurance.casualtyAmounts[4] = 8000;  // 旧長期保険
    auto ops = parse(dataJob({}));
    EXPECT_EQ(countText(ops, "70,000"), 0);
    EXPECT_EQ(countText(ops, "8,000"), 4);
    int inCopy0 = 0;
    for (const Op &op : ops)
        if (op.text == "8,000" && near(op.y, 65) && op.x < 145) {
            ++inCopy0;
            EXPECT_NEAR(rightEnd(op), 135 + halfEm(9), 0.006);
        }
    EXPECT_EQ(inCopy0, 1);
}

// The 平成 mark stands in its own cell like the other era marks, not over the year.
TEST_F(SlipFixture, HeiseiMarkStaysOutOfTheYearCell) {
    auto ops = parse(dataJob({}));
    for (double originX : {0.0, 145.0}) {
        auto mark = textsAt(ops, originX + 119, 78);
        ASSERT_EQ(mark.size(), 1u);
        EXPECT_EQ(mark[0].text, Mark);
        EXPECT_LE(rightEnd(mark[0]), originX + 123); // the rule between 平 and 年
        auto year = textsAt(ops, originX + 124, 78);
        ASSERT_EQ(year.size(), 1u);
        EXPECT_EQ(year[0].text, " 3 ");
    }
}

TEST_F(SlipFixture, AmountsAreRightAlignedByTheirPlainDigits) {
    auto ops = parse(dataJob({}));
    struct Case {
        std::string text;
        double edge, y;
        int commas;
    } cases[] = {
        {"1,234,567", 54, 30, 2},                           // totalPay, copy 0
        {"1,234,567", 199, 130, 2},                         // totalPay, copy 3
        {"456,789", 108, 30, 1},                            // incomeDeductionsTotal
        {"500", 136, 30, 0},                                // finalAnnualTax
        {"120,000", 99, 46, 1},                             // social insurance 20,000 + 100,000 + 0
        {"50,000", 113, 46, 1},     {"-1,234", 135, 53, 1}, // spouseIncome
        {"60,000", 280, 159, 1},                            // lifeAmounts[8], copy 3
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const Op *found = nullptr;
        for (const Op &op : ops)
            if (op.kind == "text" && op.text == c.text && near(op.y, c.y) && op.x < c.edge &&
                op.x > c.edge - 40)
                found = &op;
        ASSERT_NE(found, nullptr);
        EXPECT_NEAR(rightEnd(*found), c.edge + c.commas * halfEm(found->size), 0.006);
    }
    // Zero amounts leave their cells empty (copy 0): 給与所得控除後の金額 at y 30, the mutual
    // aid above the social insurance total at y 43 ("内" stays), 旧長期 at y 65.
    int incomeCell = 0, mutualAidRow = 0, oldLongTermRow = 0;
    for (const Op &op : ops) {
        if (op.kind != "text" || op.x >= 145) continue;
        incomeCell += near(op.y, 30) && op.x > 60 && op.x < 87;
        mutualAidRow += near(op.y, 43);
        oldLongTermRow += near(op.y, 65);
    }
    EXPECT_EQ(incomeCell, 0);
    EXPECT_EQ(mutualAidRow, 1); // "内" alone
    EXPECT_EQ(oldLongTermRow, 0);
}

TEST_F(SlipFixture, ShiftMovesTheDataButNotTheNotes) {
    auto plain = parse(dataJob({"0", "0"}));
    auto shifted = parse(dataJob({"5", "-3"}));
    ASSERT_EQ(plain.size(), shifted.size());
    int notes = 0, moved = 0;
    for (size_t i = 0; i < plain.size(); ++i) {
        ASSERT_EQ(plain[i].kind, shifted[i].kind);
        if (plain[i].kind != "text") continue;
        EXPECT_EQ(plain[i].text, shifted[i].text);
        if (plain[i].text.find("円") != std::string::npos) {
            ++notes;
            EXPECT_EQ(plain[i].x, shifted[i].x);
            EXPECT_EQ(plain[i].y, shifted[i].y);
        } else {
            ++moved;
            EXPECT_NEAR(shifted[i].x, plain[i].x + 5, 0.011) << plain[i].text;
            EXPECT_NEAR(shifted[i].y, plain[i].y - 3, 0.011) << plain[i].text;
        }
    }
    EXPECT_EQ(notes, 8);
    EXPECT_GT(moved, 100);
}

TEST_F(SlipFixture, ShiftIsRoundedHalfToEven) {
    struct Case {
        const char *right, *down;
        double dx, dy;
    } cases[] = {{"2.5", "0", 2, 0}, {"3.5", "0", 4, 0}, {"0", "-1.5", 0, -2}, {" 7 ", "+1", 7, 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.right) + "/" + c.down);
        auto ops = parse(dataJob({c.right, c.down}));
        EXPECT_EQ(textsAt(ops, 25 + c.dx, 13 + c.dy).size(), 1u);
    }
}

TEST_F(SlipFixture, BadShiftStopsAfterTheNotesWithoutEndingTheDocument) {
    for (slip::PrintShift shift : {slip::PrintShift{"0", ""}, slip::PrintShift{"abc", "0"},
                                   slip::PrintShift{"0", "40000"}}) {
        SCOPED_TRACE(shift.right + "/" + shift.down);
        RecordingPrinter q;
        page::PrintOffsets fresh;
        EXPECT_FALSE(slip::printSlipDataSheet(q, fresh, d, shift));
        EXPECT_TRUE(q.jobs.empty());
        ASSERT_EQ(q.killed.size(), 1u);
        auto texts = only(parse(q.killed[0]), "text");
        EXPECT_EQ(texts.size(), 8u);
        for (const Op &t : texts)
            EXPECT_NE(t.text.find("円"), std::string::npos);
    }
}

TEST_F(SlipFixture, DataOnlyRunsAreOneJobEach) {
    EXPECT_TRUE(slip::printSlipDataSheet(p, o, d, {"5", "-3"}));
    EXPECT_EQ(o.textOffset, (page::TextOffset{0, 0}));
    EXPECT_EQ(o.copyOrigin, (page::Point16{0, 0}));
    EXPECT_TRUE(slip::printSlipDataSheet(p, o, d, {"5", "-3"}));
    ASSERT_EQ(p.jobs.size(), 2u);
    EXPECT_EQ(p.jobs[0], p.jobs[1]);
    EXPECT_TRUE(p.page.empty());
}

TEST_F(SlipFixture, ConditionsPrintOnlyOnExactTexts) {
    struct Case {
        const char *what;
        void (*set)(slip::SlipData &);
        double x, y; // in copy 0
        bool printed;
    } cases[] = {
        {"no spouse", [](slip::SlipData &d) { d.spouseFlag = 0; }, 11, 47, true},
        {"no spouse, 有", [](slip::SlipData &d) { d.spouseFlag = 0; }, 8, 47, false},
        {"障害者", [](slip::SlipData &d) { d.employee.attributes[2] = "障害者"; }, 27, 78, true},
        {"typed title", [](slip::SlipData &d) { d.employee.postTitle = "部長"; }, 87, 19, false},
        {"監査役", [](slip::SlipData &d) { d.employee.postTitle = "監査役"; }, 87, 19, true},
        {"就職 without the wide space",
         [](slip::SlipData &d) { d.employee.attributes[12] = "就職"; }, 75, 78, false},
        {"給与 with a blank", [](slip::SlipData &d) { d.employee.payKind[3] = "給与 "; }, 11, 30,
         false},
        {"昭和", [](slip::SlipData &d) { d.employee.birthEra = "昭和"; }, 114, 78, true},
        {"外国人", [](slip::SlipData &d) { d.employee.attributes[11] = "外国人"; }, 68, 78, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        d = sampleData();
        c.set(d);
        auto ops = parse(dataJob({}));
        EXPECT_EQ(textsAt(ops, c.x, c.y).size(), c.printed ? 1u : 0u);
    }
}

TEST_F(SlipFixture, SumOutOfRangeStopsWhereItIs) {
    struct Case {
        const char *what;
        void (*set)(slip::SlipData &);
    } cases[] = {
        {"elderly count", [](slip::SlipData &d) { d.dependants.conditionCounts[6] = 32767; }},
        {"disabled count",
         [](slip::SlipData &d) {
             d.dependants.conditionCounts[2] = -32768;
             d.dependants.conditionCounts[3] = -1;
         }},
        {"social insurance",
         [](slip::SlipData &d) {
             d.yearEnd.declaredSocialInsurance = std::numeric_limits<int32_t>::max();
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        d = sampleData();
        c.set(d);
        RecordingPrinter q;
        page::PrintOffsets offsets;
        EXPECT_FALSE(slip::printSlipDataSheet(q, offsets, d, {"5", "-3"}));
        EXPECT_TRUE(q.jobs.empty());
        // Stopped in copy 0, with the shift still in force.
        EXPECT_EQ(offsets.textOffset, (page::TextOffset{5, -3}));
        EXPECT_EQ(offsets.copyOrigin, (page::Point16{0, 3}));
        ASSERT_EQ(q.killed.size(), 1u);
        EXPECT_EQ(countText(parse(q.killed[0]), "東京都千代田区1-1"), 1);
    }
}

TEST_F(SlipFixture, ShiftOutOfThePageRangeStopsAtTheFirstItem) {
    EXPECT_FALSE(slip::printSlipDataSheet(p, o, d, {"32767", "0"}));
    EXPECT_TRUE(p.jobs.empty());
    ASSERT_EQ(p.killed.size(), 1u);
    EXPECT_EQ(only(parse(p.killed[0]), "text").size(), 8u);
    EXPECT_EQ(o.textOffset, (page::TextOffset{32767, 0}));
}

// ---------------------------------------------------------------------------------------------
// The error trap across documents

TEST_F(SlipFixture, PrinterFailureMidFormLeavesNoJobAndTheNextStartsClean) {
    FailingPrinter f;
    f.failAt = 30; // among the lifted sheet captions
    EXPECT_FALSE(slip::printBlankSlipSheet(f, o, "19"));
    EXPECT_TRUE(f.jobs.empty());
    EXPECT_EQ(o.textOffset, (page::TextOffset{0, -2}));
    ASSERT_EQ(f.killed.size(), 1u);
    EXPECT_EQ(only(parse(f.killed[0]), "line").size(), 0u);

    // The next document prints at its own places; the stopped page is the printer's business.
    f.failAt = 0;
    EXPECT_TRUE(slip::printBlankSlipSheet(f, o, "19"));
    ASSERT_EQ(f.jobs.size(), 1u);
    RecordingPrinter q;
    page::PrintOffsets fresh;
    slip::printBlankSlipSheet(q, fresh, "19");
    const auto &job = f.jobs[0], &clean = q.jobs[0];
    ASSERT_GE(job.size(), clean.size());
    EXPECT_TRUE(std::equal(clean.begin(), clean.end(), job.end() - clean.size()));
    EXPECT_EQ(o.textOffset, (page::TextOffset{0, 0}));
}

TEST_F(SlipFixture, DataAfterAStoppedDocumentStartsFromZero) {
    d.dependants.conditionCounts[6] = 32767;
    EXPECT_FALSE(slip::printSlipDataSheet(p, o, d, {"5", "-3"}));
    d = sampleData();
    p.page.clear(); // the stopped page is dropped here so the pages can be compared
    EXPECT_TRUE(slip::printSlipDataSheet(p, o, d, {"0", "0"}));
    EXPECT_EQ(p.jobs.at(0), dataJob({"0", "0"}));
}

// ---------------------------------------------------------------------------------------------
// Form and data

TEST_F(SlipFixture, CombinedIsTheDataThenTheFormOnOnePage) {
    for (slip::PrintShift shift : {slip::PrintShift{"0", "0"}, slip::PrintShift{"5", "-3"}}) {
        SCOPED_TRACE(shift.right + "/" + shift.down);
        RecordingPrinter q;
        page::PrintOffsets offsets;
        EXPECT_TRUE(slip::printCombinedSlipSheet(q, offsets, d, shift, "19"));
        ASSERT_EQ(q.jobs.size(), 1u);
        EXPECT_TRUE(q.page.empty());

        RecordingPrinter b;
        page::PrintOffsets fresh;
        slip::printBlankSlipSheet(b, fresh, "19");
        std::vector<std::string> expected = dataJob(shift);
        // The form follows without a second set-up.
        expected.insert(expected.end(), b.jobs[0].begin() + 3, b.jobs[0].end());
        EXPECT_EQ(q.jobs[0], expected);
        EXPECT_EQ(offsets.textOffset, (page::TextOffset{0, 0}));
        EXPECT_EQ(offsets.copyOrigin, (page::Point16{0, 0}));
        EXPECT_EQ(offsets.copyIndex, 4);
        EXPECT_EQ(only(parse(q.jobs[0]), "line").size(), 332u);
    }
}

TEST_F(SlipFixture, CombinedWithAnEmptyShiftStopsBeforeTheForm) {
    EXPECT_FALSE(slip::printCombinedSlipSheet(p, o, d, {"", "0"}, "19"));
    EXPECT_TRUE(p.jobs.empty());
    ASSERT_EQ(p.killed.size(), 1u);
    auto ops = parse(p.killed[0]);
    EXPECT_EQ(only(ops, "text").size(), 8u);
    EXPECT_EQ(only(ops, "line").size(), 0u);
}

TEST_F(SlipFixture, CombinedAfterOtherPrintsGivesTheSamePage) {
    RecordingPrinter q;
    page::PrintOffsets fresh;
    slip::printCombinedSlipSheet(q, fresh, d, {"0", "0"}, "19");

    slip::printSlipDataSheet(p, o, d, {"5", "-3"});
    slip::printBlankSlipSheet(p, o, "19");
    slip::printCombinedSlipSheet(p, o, d, {"0", "0"}, "19");
    ASSERT_EQ(p.jobs.size(), 3u);
    EXPECT_EQ(p.jobs[2], q.jobs[0]);
}

TEST_F(SlipFixture, ModesPickTheirDocuments) {
    using M = slip::SlipPrintMode;
    for (M mode : {M::FormOnly, M::DataOnly, M::FormAndData}) {
        RecordingPrinter q;
        page::PrintOffsets offsets;
        EXPECT_TRUE(slip::printWithholdingSlipSheet(mode, q, offsets, d, {"0", "0"}, "19"));
        ASSERT_EQ(q.jobs.size(), 1u);
        auto ops = parse(q.jobs[0]);
        EXPECT_EQ(only(ops, "line").size(), mode == M::DataOnly ? 0u : 332u);
        EXPECT_EQ(countText(ops, "山田太郎"), mode == M::FormOnly ? 0 : 4);
    }
}

} // namespace
