#include "RecordingPrinter.h"
#include "SheetPage.h"
#include "store/Numbers.h"
#include "store/RtError.h"
#include "printing/Sheets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using Q = LedgerQuantity;

using Text = PrintedText;

bool near(double a, double b) {
    return std::fabs(a - b) < 0.011; // positions are recorded to 0.01 mm
}

double halfEm(double points) {
    return points * 25.4 / 72 / 2;
}

// Where an amount right-aligned at `edge` starts: the edge less its plain digits.
double startOf(double edge, int64_t v, double points = 11) {
    return edge - double(num::dec(v).size()) * halfEm(points);
}

std::vector<Text> textsOn(const std::vector<Text> &texts, double y) {
    std::vector<Text> out;
    for (const Text &t : texts)
        if (near(t.y, y)) out.push_back(t);
    return out;
}

int count(const std::vector<Text> &texts, const std::string &text) {
    int n = 0;
    for (const Text &t : texts)
        n += t.text == text;
    return n;
}

const std::string Strike = "＝＝＝＝";

// An employee with pay in every month, two bonuses and a year-end adjustment; every amount is
// different so that each can be told from the others.
printing::LoadedYearRecord sampleRecord() {
    printing::LoadedYearRecord rec;
    rec.employeeNumber = 7;
    auto &e = rec.employee;
    e.addressLine1 = "東京都千代田区1-1";
    e.addressLine2 = "丸の内ビル3F";
    e.employeeName = "山田太郎";
    e.furigana = "ﾔﾏﾀﾞ ﾀﾛｳ";
    e.birthEra = "昭和";
    e.birthYear = 55;
    e.birthMonth = 4;
    e.birthDay = 12;
    auto &l = rec.ledger;
    for (int m = 1; m <= 12; ++m) {
        l.payDayText[m] = std::to_string(m + 10);
        l.at(m, Q::pay) = 300000 + 1000 * m;
        l.at(m, Q::socialInsuranceTotal) = 40000 + 10 * m;
        l.at(m, Q::payAfterSocialInsurance) = 260000 + 100 * m;
        l.at(m, Q::dependantCount) = m % 3 + 1;
        l.at(m, Q::withholdingTax) = 5000 + m;
    }
    l.at(13, Q::pay) = 3678000;
    l.at(13, Q::socialInsuranceTotal) = 480780;
    l.at(13, Q::payAfterSocialInsurance) = 3127800;
    l.at(13, Q::withholdingTax) = 60078;
    for (int b = 1; b <= 2; ++b) {
        l.bonusMonthText[b] = b == 1 ? "7" : "12";
        l.bonusDayText[b] = b == 1 ? "10" : "15";
        l.at(13 + b, Q::pay) = 500000 + b;
        l.at(13 + b, Q::socialInsuranceTotal) = 70000 + b;
        l.at(13 + b, Q::payAfterSocialInsurance) = 430000 + b;
        l.at(13 + b, Q::dependantCount) = 4;
        l.at(13 + b, Q::withholdingTax) = 20000 + b;
    }
    l.at(17, Q::pay) = 1000003;
    l.at(17, Q::socialInsuranceTotal) = 140003;
    l.at(17, Q::payAfterSocialInsurance) = 860003;
    l.at(17, Q::withholdingTax) = 40003;
    // Held, but printed nowhere.
    for (Q q : {Q::pay, Q::socialInsuranceTotal, Q::payAfterSocialInsurance, Q::withholdingTax})
        l.at(18, q) = 9876543;
    auto &v = rec.yearEnd;
    v.salaryPaidTotal = 3678001;
    v.bonusPaidTotal = 1000004;
    v.totalPay = 4678005;
    v.bonusTaxTotal = 40004;
    v.taxWithheldTotal = 100082;
    v.annualEmploymentIncome = 3210006;
    v.socialInsuranceDeducted = 620787;
    v.declaredSocialInsurance = 12008;
    v.smallEnterpriseMutualAid = 24009;
    v.lifeDeductionTotal = 50010;
    v.casualtyDeductionTotal = 15011;
    v.spouseSpecialDeduction = 110012;
    v.basicAndDependantsDeduction = 760013;
    v.incomeDeductionsTotal = 1591014;
    v.taxableIncome = 1619000;
    v.computedAnnualTax = 80950;
    v.housingLoanCredit = 20016;
    v.annualTaxAfterCredit = 60934;
    v.adjustmentDifference = -39148;
    v.roundedPay = 4676000;
    v.flatRateReduction = 12187;
    v.finalAnnualTax = 48747;
    rec.spouseHousing.spouseIncome = 450021;
    rec.insurance.lifeAmounts[8] = 120022;
    rec.insurance.casualtyAmounts[3] = 99023; // the earthquake premium: not on this sheet
    rec.insurance.casualtyAmounts[4] = 30024; // the old long-term premium
    rec.insurance.smallEnterpriseMutualAid = 24025;
    return rec;
}

class LedgerSheetFixture : public ::testing::Test {
  protected:
    RecordingPrinter p;
    page::PrintOffsets o;
    printing::LoadedYearRecord rec = sampleRecord();

    // Prints the sheet and returns the texts of its one job.
    std::vector<Text> print() {
        size_t killed = p.killed.size();
        EXPECT_TRUE(printing::printLedgerSheet(p, o, rec));
        EXPECT_EQ(p.killed.size(), killed);
        EXPECT_TRUE(p.page.empty());
        if (p.jobs.empty()) return {};
        return printedTexts(recordPart(p.jobs.back(), printing::Sheet::Ledger));
    }
};

// ---------------------------------------------------------------------------------------------

TEST_F(LedgerSheetFixture, SetsUpThePageAndPaintsTheFormFirst) {
    print();
    ASSERT_EQ(p.jobs.size(), 1u);
    const auto &ops = p.jobs[0];
    ASSERT_GE(ops.size(), 4u);
    EXPECT_EQ(ops[0], "scale mm");
    EXPECT_EQ(ops[1], "font MS 明朝");
    EXPECT_EQ(ops[2], "landscape");
    // The form follows as printer text and lines, built into the program: no picture.
    EXPECT_EQ(std::count_if(ops.begin(), ops.end(),
                            [](const std::string &s) { return s.rfind("picture", 0) == 0; }),
              0);
    auto head = sheetPageHead(printing::Sheet::Ledger);
    ASSERT_GT(head.size(), 3u);
    EXPECT_TRUE(std::equal(head.begin(), head.end(), ops.begin()));
    // 年分 below the year, and the box of the monthly table.
    EXPECT_EQ(std::count(head.begin(), head.end(), "text 24 44.01 年"), 1);
    EXPECT_EQ(std::count(head.begin(), head.end(), "line 30 23 166 23"), 1);
}

TEST_F(LedgerSheetFixture, ItemsLandInTheirBoxes) {
    const auto &v = rec.yearEnd;
    const auto &l = rec.ledger;
    // x is the left edge of the printed text: for amounts, their right edge less the plain
    // digits.
    struct Case {
        const char *what;
        double x, y, size;
        std::string text;
    } cases[] = {
        {"year 平", 24, 29, 12, "平"},
        {"year 成", 24, 34, 12, "成"},
        {"year 19", 24, 39, 12, "19"},
        {"address 1", 115, 12, 11, "東京都千代田区1-1"},
        {"address 2", 115, 16, 11, "丸の内ビル3F"},
        {"name", 211, 13, 11, "山田太郎"},
        {"furigana", 211, 10, 7, "ﾔﾏﾀﾞ ﾀﾛｳ"},
        {"birth era", 217, 17, 9, "昭和"},
        {"birth year", 224, 17, 9, " 55 "},
        {"birth month", 231, 17, 9, " 4 "},
        {"birth day", 237, 17, 9, " 12 "},
        {"month 1", 42, 33, 11, " 1 "},
        {"month 9", 42, 113, 11, " 9 "},
        {"month 10, a millimetre left", 41, 123, 11, " 10 "},
        {"month 12", 41, 143, 11, " 12 "},
        {"pay day 1", 48, 33, 11, "11"},
        {"pay day 12", 48, 143, 11, "22"},
        {"bonus 1 month", 43, 163, 11, "7"},
        {"bonus 1 day", 48, 163, 11, "10"},
        {"bonus 2 month", 43, 168, 11, "12"},
        {"bonus 2 day", 48, 168, 11, "15"},
        // Month rows.
        {"January pay", startOf(71, 301000), 33, 11, "301,000"},
        {"January social insurance", startOf(88, 40010), 33, 11, "40,010"},
        {"January after insurance", startOf(108, 260100), 33, 11, "260,100"},
        {"January dependants", startOf(117, 2), 33, 11, "2"},
        {"January computed tax", startOf(133, 5001), 33, 11, "5,001"},
        {"January collected tax", startOf(163, 5001), 33, 11, "5,001"},
        {"December pay", startOf(71, 312000), 143, 11, "312,000"},
        {"December dependants", startOf(117, 1), 143, 11, "1"},
        // Salary total, 3 mm below its row line.
        {"salary total pay ①", startOf(71, 3678000), 156, 11, "3,678,000"},
        {"salary total insurance ②", startOf(88, 480780), 156, 11, "480,780"},
        {"salary total after insurance", startOf(108, 3127800), 156, 11, "3,127,800"},
        {"salary total tax ③", startOf(133, 60078), 156, 11, "60,078"},
        // Bonus rows, level with their dates.
        {"bonus 1 pay", startOf(71, 500001), 163, 11, "500,001"},
        {"bonus 1 dependants", startOf(117, 4), 163, 11, "4"},
        {"bonus 2 collected tax", startOf(163, 20002), 168, 11, "20,002"},
        // Bonus total, a millimetre above its row line.
        {"bonus total pay ④", startOf(71, 1000003), 193, 11, "1,000,003"},
        {"bonus total tax ⑥", startOf(133, 40003), 193, 11, "40,003"},
        {"bonus total collected tax", startOf(163, 40003), 193, 11, "40,003"},
        // Year-end amounts at 241, 7 mm down.
        {"① salary", startOf(241, v.salaryPaidTotal), 70, 11, "3,678,001"},
        {"④ bonus", startOf(241, v.bonusPaidTotal), 75, 11, "1,000,004"},
        {"⑦ total", startOf(241, v.totalPay), 80, 11, "4,678,005"},
        {"⑨ employment income", startOf(241, v.annualEmploymentIncome), 85, 11, "3,210,006"},
        {"⑩ social insurance", startOf(241, v.socialInsuranceDeducted), 90, 11, "620,787"},
        {"⑪ declared insurance", startOf(241, v.declaredSocialInsurance), 95, 11, "12,008"},
        {"⑫ mutual aid", startOf(241, v.smallEnterpriseMutualAid), 100, 11, "24,009"},
        {"⑬ life", startOf(241, v.lifeDeductionTotal), 105, 11, "50,010"},
        {"⑭ casualty", startOf(241, v.casualtyDeductionTotal), 110, 11, "15,011"},
        {"⑮ spouse special", startOf(241, v.spouseSpecialDeduction), 115, 11, "110,012"},
        {"⑯ basic and dependants", startOf(241, v.basicAndDependantsDeduction), 120, 11, "760,013"},
        {"⑰ deductions", startOf(241, v.incomeDeductionsTotal), 125, 11, "1,591,014"},
        {"⑱ taxable", startOf(241, v.taxableIncome), 133, 11, "1,619,000"},
        // Year-end taxes at 276, 6 mm down; box ③ is the ledger's own salary tax total.
        {"③ salary tax", startOf(276, l.at(13, Q::withholdingTax)), 71, 11, "60,078"},
        {"⑥ bonus tax", startOf(276, v.bonusTaxTotal), 75, 11, "40,004"},
        {"⑧ tax withheld", startOf(276, v.taxWithheldTotal), 80, 11, "100,082"},
        {"⑲ annual tax", startOf(276, v.computedAnnualTax), 133, 11, "80,950"},
        {"⑳ housing credit", startOf(276, v.housingLoanCredit), 138, 11, "20,016"},
        {"㉑ after credit", startOf(276, v.annualTaxAfterCredit), 143, 11, "60,934"},
        {"㉒ flat-rate reduction", startOf(276, v.flatRateReduction), 148, 11, "12,187"},
        {"㉓ final tax", startOf(276, v.finalAnnualTax), 154, 11, "48,747"},
        {"㉔ difference, without its sign", startOf(276, 39148), 160, 11, "39,148"},
        // Side notes at 275.
        {"spouse income", startOf(275, 450021), 89, 11, "450,021"},
        {"pension premiums", startOf(275, 120022), 96, 11, "120,022"},
        {"old long-term premium", startOf(275, 30024), 104, 11, "30,024"},
        {"mutual aid premiums", startOf(275, 24025), 115, 11, "24,025"},
    };
    auto texts = print();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        bool found = false;
        for (const Text &t : texts)
            if (t.text == c.text && near(t.x, c.x) && near(t.y, c.y)) {
                found = true;
                EXPECT_EQ(t.size, c.size);
            }
        EXPECT_TRUE(found) << c.text << " at " << c.x << ", " << c.y;
    }
}

TEST_F(LedgerSheetFixture, GroupedAmountsEndPastTheirEdgeByTheirCommas) {
    auto texts = print();
    RecordingPrinter m;
    m.size = 11;
    struct Case {
        std::string text;
        double y, edge;
        int commas;
    } cases[] = {
        {"3,678,000", 156, 71, 2},
        {"40,010", 33, 88, 1},
        {"2", 33, 117, 0},
        {"39,148", 160, 276, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        auto row = textsOn(texts, c.y);
        auto it = std::find_if(row.begin(), row.end(), [&](const Text &t) {
            return t.text == c.text && t.x + m.textWidth(t.text) > c.edge - 1;
        });
        ASSERT_NE(it, row.end());
        EXPECT_NEAR(it->x + m.textWidth(it->text), c.edge + c.commas * halfEm(11), 0.011);
    }
}

// A seven-digit social insurance or tax would run over its column's rule into the next column:
// it prints alone in the largest smaller size, in tenths of a point, that keeps it between
// the rules, right-aligned at its edge on its line's baseline. Amounts that fit, the next item
// of the row among them, keep 11 points.
TEST_F(LedgerSheetFixture, AnAmountWiderThanItsColumnShrinksBetweenItsRules) {
    rec.ledger.at(1, Q::pay) = 9'876'543;
    rec.ledger.at(1, Q::socialInsuranceTotal) = 1'234'567;
    rec.ledger.at(1, Q::payAfterSocialInsurance) = 8'641'976;
    rec.ledger.at(1, Q::withholdingTax) = 2'345'678;
    rec.ledger.at(2, Q::socialInsuranceTotal) = 999'999;
    rec.ledger.at(2, Q::withholdingTax) = 999'999;
    auto texts = print();
    RecordingPrinter m;
    // Between the rules, and no nearer to them than a tenth of a millimetre.
    auto within = [&](double edge, int64_t v, double size, double left, double right) {
        m.size = size;
        double start = edge - m.textWidth(num::dec(v));
        double end = start + m.textWidth(num::formatAmount(v));
        return start >= left + 0.1 - 1e-9 && end <= right - 0.1 + 1e-9;
    };
    struct Case {
        int row;
        int64_t value;
        double edge, left, right;
        bool shrinks;
    } cases[] = {
        {1, 9'876'543, 71, 55, 75.7, false},   {1, 1'234'567, 88, 75.7, 92, true},
        {1, 8'641'976, 108, 92, 112.5, false}, {1, 2'345'678, 133, 119.5, 136, true},
        {1, 2'345'678, 163, 149, 166, true},   {2, 999'999, 88, 75.7, 92, false},
        {2, 999'999, 133, 119.5, 136, false},  {2, 999'999, 163, 149, 166, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + " at " + std::to_string(c.edge));
        double y = 23 + 10 * c.row;
        std::string shown = num::formatAmount(c.value);
        auto it = std::find_if(texts.begin(), texts.end(), [&](const Text &t) {
            return t.text == shown && t.x < c.edge && t.x > c.left - 2 && std::fabs(t.y - y) < 1;
        });
        ASSERT_NE(it, texts.end());
        ASSERT_EQ(it->size < 11, c.shrinks) << it->size;
        EXPECT_TRUE(within(c.edge, c.value, it->size, c.left, c.right));
        if (c.shrinks) {
            EXPECT_FALSE(within(c.edge, c.value, it->size + 0.1, c.left, c.right));
        }
        m.size = it->size;
        EXPECT_NEAR(it->x, c.edge - m.textWidth(num::dec(c.value)), 0.011);
        // The top moves down by the ascent it loses.
        EXPECT_NEAR(it->y, y + 0.88 * (11 - it->size) * 25.4 / 72, 0.011);
    }
}

TEST_F(LedgerSheetFixture, TaxPrintsTwiceAndTheDifferenceColumnStaysEmpty) {
    auto texts = print();
    RecordingPrinter m;
    m.size = 11;
    // Every month, bonus and total row: the amounts, and nothing between the two tax columns.
    std::vector<std::pair<double, int>> rows; // y, amounts printed on it
    for (int month = 1; month <= 12; ++month)
        rows.push_back({23 + 10 * month, 6});
    rows.push_back({156, 5}); // salary total: no dependants
    rows.push_back({163, 6});
    rows.push_back({168, 6});
    rows.push_back({193, 5}); // bonus total: no dependants
    for (auto [y, amounts] : rows) {
        SCOPED_TRACE(y);
        int found = 0;
        for (const Text &t : textsOn(texts, y)) {
            if (t.x < 55 || t.x > 166) continue; // the dates; the year-end block
            ++found;
            double end = t.x + m.textWidth(t.text);
            EXPECT_FALSE(end > 136 && end < 149) << t.text << " in the difference column";
        }
        EXPECT_EQ(found, amounts);
    }
    EXPECT_EQ(count(texts, "5,001"), 2);
    EXPECT_EQ(count(texts, "40,003"), 2);
}

TEST_F(LedgerSheetFixture, TotalsLeaveDependantsEmptyAndTheGrandTotalIsNowhere) {
    // Whatever the ledger holds there, the total rows carry no head count.
    rec.ledger.at(LedgerRow::salaryTotal, Q::dependantCount) = 77;
    rec.ledger.at(LedgerRow::bonusTotal, Q::dependantCount) = 88;
    auto texts = print();
    EXPECT_EQ(count(texts, "77"), 0);
    EXPECT_EQ(count(texts, "88"), 0);
    EXPECT_EQ(count(texts, "9,876,543"), 0);
}

TEST_F(LedgerSheetFixture, LongTermCasualtyNoteShowsTheOldLongTermPremium) {
    auto texts = print();
    EXPECT_EQ(count(texts, "99,023"), 0); // the earthquake premium
    auto note = textsOn(texts, 104);
    ASSERT_EQ(note.size(), 1u);
    EXPECT_EQ(note[0].text, "30,024");
    EXPECT_NEAR(note[0].x, startOf(275, 30024), 0.011);
}

TEST_F(LedgerSheetFixture, ZeroPrintsNothingButNumbersWithoutPatternDo) {
    printing::LoadedYearRecord empty;
    rec = empty;
    auto texts = print();
    std::vector<std::string> printed;
    for (const Text &t : texts)
        printed.push_back(t.text);
    std::vector<std::string> expected{"平", "成", "19", " 0 ", " 0 ", " 0 "};
    for (int m = 1; m <= 12; ++m)
        expected.push_back(page::numberForm(m));
    expected.push_back(Strike);
    expected.push_back(Strike);
    EXPECT_EQ(printed, expected);
}

TEST_F(LedgerSheetFixture, StrikeMarksCrossOutTheWordThatDoesNotApply) {
    struct Case {
        int32_t difference;
        const char *box; // nullptr: box ㉔ stays empty
        std::vector<double> marks;
    } cases[] = {
        {25000, "25,000", {186}},      // shortfall: 超過額 struck
        {-25000, "25,000", {216}},     // refund: 不足額 struck
        {0, nullptr, {186, 216}},      // neither applies
        {-1, "1", {216}},              //
        {1234567, "1,234,567", {186}}, //
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.difference);
        p = RecordingPrinter{};
        rec.yearEnd.adjustmentDifference = c.difference;
        auto texts = print();
        std::vector<double> marks;
        for (const Text &t : textsOn(texts, 159)) {
            EXPECT_EQ(t.text, Strike);
            marks.push_back(t.x);
        }
        EXPECT_EQ(marks, c.marks);
        auto box = textsOn(texts, 160);
        if (!c.box) {
            EXPECT_TRUE(box.empty());
            continue;
        }
        ASSERT_EQ(box.size(), 1u);
        EXPECT_EQ(box[0].text, c.box);
        EXPECT_NEAR(box[0].x, startOf(276, std::abs(int64_t(c.difference))), 0.011);
    }
}

TEST_F(LedgerSheetFixture, PrintedTheSameWhateverTheOffsetsWereAndLeavesThemAtZero) {
    print();
    auto clean = p.jobs.back();

    o.textOffset = {5, -7};
    o.headerOffsets = {page::Point32{3, 4}, page::Point32{-2, 9}};
    print();
    EXPECT_EQ(p.jobs.back(), clean);
    EXPECT_EQ(o.textOffset, (page::TextOffset{0, 0}));
    EXPECT_EQ(o.headerOffsets[0], (page::Point32{0, 0}));
    EXPECT_EQ(o.headerOffsets[1], (page::Point32{0, 0}));

    // After a document that stopped with its offsets set.
    EXPECT_FALSE(page::runDocument(p, o, [&] {
        o.textOffset = {0, 12};
        o.headerOffsets[0] = {8, 8};
        rt::raise(rt::Err::DeviceIO);
    }));
    print();
    EXPECT_EQ(p.jobs.back(), clean);
}

TEST_F(LedgerSheetFixture, EachPrintIsOneJobOfOnePage) {
    print();
    print();
    ASSERT_EQ(p.jobs.size(), 2u);
    EXPECT_EQ(p.jobs[0], p.jobs[1]);
}

TEST_F(LedgerSheetFixture, EmployeeNumberOutsideTheLedgerStopsBeforeTheFirstAmount) {
    // What a good sheet prints before its first amount: the year, the header and the dates,
    // the second bonus's day last.
    auto good = print();
    auto last = std::find_if(good.begin(), good.end(), [](const Text &t) {
        return t.text == "15" && near(t.x, 48) && near(t.y, 168);
    });
    ASSERT_NE(last, good.end());
    std::vector<std::string> before;
    for (auto it = good.begin(); it != last + 1; ++it)
        before.push_back(it->text);

    for (int16_t number : {int16_t(-1), int16_t(1000)}) {
        SCOPED_TRACE(number);
        p = RecordingPrinter{};
        rec.employeeNumber = number;
        EXPECT_FALSE(printing::printLedgerSheet(p, o, rec));
        EXPECT_TRUE(p.jobs.empty());
        ASSERT_EQ(p.killed.size(), 1u);
        std::vector<std::string> printed;
        for (const Text &t : printedTexts(recordPart(p.killed[0], printing::Sheet::Ledger)))
            printed.push_back(t.text);
        EXPECT_EQ(printed, before);
    }
    for (int16_t number : {int16_t(0), int16_t(999)}) {
        SCOPED_TRACE(number);
        p = RecordingPrinter{};
        rec.employeeNumber = number;
        auto texts = print();
        EXPECT_EQ(count(texts, "301,000"), 1);
    }
}

TEST(LedgerForm, IsTheLedgerFormAtThePaintedSize) {
    const form::Drawing &blank = printing::blankForm(printing::Sheet::Ledger);
    EXPECT_EQ(blank.widthMm, 296);
    EXPECT_EQ(blank.heightMm, 209);
    // The captions of the boxes the sheet prints into. Vertical captions are drawn a
    // character at a time, so the texts are read run together.
    std::string captions;
    for (const std::string &c : formCaptions(printing::Sheet::Ledger))
        captions += c;
    for (const char *caption : {"給与所得に対する源泉徴収簿",
                                "年分",
                                "住　所",
                                "氏　名",
                                "生年月日",
                                "支給月日",
                                "総支給金額",
                                "算出税額",
                                "差引徴収税額",
                                "給料・手当等",
                                "賞与等",
                                "給与所得控除後の給与等の金額",
                                "配偶者特別控除額",
                                "所得控除額の合計額",
                                "算出年税額",
                                "年調定率控除額",
                                "配偶者の合計所得金額",
                                "個人年金保険料支払額",
                                "長期損害保険料支払額",
                                "⑩のうち小規模企業共済等掛金の金額",
                                "超過額",
                                "不足額"})
        EXPECT_NE(captions.find(caption), std::string::npos) << caption;
}

} // namespace
