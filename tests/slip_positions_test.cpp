// The withholding slip sheet against a table of where the printing rules put it: every rule of
// the sheet and every data item of all four copies, each with its width, or its text and font
// size, and its place. The table is written from the layout of the official form, item by
// item, so that a rule drawn short, two items swapped or an item moved within its cell shows as
// a difference of the whole page.
#include "RecordingPrinter.h"
#include "page/PageConventions.h"
#include "slip/WithholdingSlip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

const std::string IS = "\u3000";   // ideographic space
const std::string Mark = "\u3007"; // 〇

// ---- Comparing pages ------------------------------------------------------------------------

struct Text {
    double x, y, size;
    std::string text;
};

struct Line {
    double x1, y1, x2, y2;
    int width;
};

bool same(double a, double b) {
    return std::fabs(a - b) < 0.011; // the recording printer keeps two decimals
}

std::string describe(const Text &t) {
    std::ostringstream s;
    s << "\"" << t.text << "\" at " << t.x << "," << t.y << " size " << t.size;
    return s.str();
}

std::string describe(const Line &l) {
    std::ostringstream s;
    s << l.x1 << "," << l.y1 << "-" << l.x2 << "," << l.y2 << " width " << l.width;
    return s.str();
}

// Each expected item matched by one printed item: what is left on either side is reported.
template <class T>
void expectSame(const std::vector<T> &expected, const std::vector<T> &printed,
                const std::function<bool(const T &, const T &)> &match) {
    std::vector<bool> used(printed.size(), false);
    std::string missing, unexpected;
    for (const T &e : expected) {
        bool found = false;
        for (size_t i = 0; i < printed.size() && !found; ++i)
            if (!used[i] && match(e, printed[i])) used[i] = found = true;
        if (!found) missing += "\n  " + describe(e);
    }
    for (size_t i = 0; i < printed.size(); ++i)
        if (!used[i]) unexpected += "\n  " + describe(printed[i]);
    EXPECT_TRUE(missing.empty() && unexpected.empty())
        << "not printed:" << missing << "\nprinted instead:" << unexpected;
}

void expectTexts(const std::vector<Text> &expected, const std::vector<std::string> &page) {
    std::vector<Text> printed;
    // An empty text leaves nothing on the page.
    for (const PrintedText &t : printedTexts(page))
        if (!t.text.empty()) printed.push_back({t.x, t.y, t.size, t.text});
    expectSame<Text>(expected, printed, [](const Text &a, const Text &b) {
        return a.text == b.text && a.size == b.size && same(a.x, b.x) && same(a.y, b.y);
    });
}

void expectLines(const std::vector<Line> &expected, const std::vector<std::string> &page) {
    std::vector<Line> printed;
    int width = 0;
    for (const std::string &op : page) {
        if (op.rfind("width ", 0) == 0) width = std::stoi(op.substr(6));
        Line l{};
        if (std::sscanf(op.c_str(), "line %lf %lf %lf %lf", &l.x1, &l.y1, &l.x2, &l.y2) == 4) {
            l.width = width;
            printed.push_back(l);
        }
    }
    // A rule is the same whichever end it is drawn from.
    expectSame<Line>(expected, printed, [](const Line &a, const Line &b) {
        auto ends = [](const Line &l) {
            const std::pair<double, double> a{l.x1, l.y1}, b{l.x2, l.y2};
            return a < b ? std::pair{a, b} : std::pair{b, a};
        };
        const auto [a1, a2] = ends(a);
        const auto [b1, b2] = ends(b);
        return a.width == b.width && same(a1.first, b1.first) && same(a1.second, b1.second) &&
               same(a2.first, b2.first) && same(a2.second, b2.second);
    });
}

// ---- The sheet ------------------------------------------------------------------------------

struct Origin {
    int x, y;
};
// Top left, top right, bottom left, bottom right.
const Origin Copies[4] = {{0, 3}, {145, 3}, {0, 103}, {145, 103}};
bool topRow(int copy) {
    return copy < 2;
}

// ---- The rules --------------------------------------------------------------------------

std::vector<Line> sheetRules() {
    std::vector<Line> lines;
    for (int copy = 0; copy < 4; ++copy) {
        const Origin o = Copies[copy];
        auto h = [&](int y, int x1, int x2, int w) {
            lines.push_back(
                {double(o.x + x1), double(o.y + y), double(o.x + x2), double(o.y + y), w});
        };
        auto v = [&](int x, int y1, int y2, int w) {
            lines.push_back(
                {double(o.x + x), double(o.y + y1), double(o.x + x), double(o.y + y2), w});
        };
        // The frame.
        h(5, 8, 141, 6);
        v(8, 5, 94, 6);
        v(141, 5, 94, 6);
        h(94, 8, 141, 6);
        // The payee.
        h(9, 87, 141, 3);
        h(13, 87, 141, 3);
        v(18, 5, 20, 3);
        v(23, 9, 20, 3);
        v(83, 5, 20, 3);
        v(87, 5, 20, 3);
        v(100, 5, 13, 3);
        // The amounts.
        h(20, 8, 141, 3);
        h(24, 8, 141, 3);
        for (int x : {32, 60, 87, 114})
            v(x, 20, 32, 3);
        // The deductions.
        h(32, 8, 141, 3);
        h(40, 8, 141, 3);
        h(35, 21, 25, 3);
        h(37, 37, 84, 3);
        for (int x : {25, 37, 70, 84, 103, 115, 128})
            v(x, 32, 48, 3);
        v(21, 35, 48, 3);
        for (int x : {47, 61, 80})
            v(x, 37, 48, 3);
        v(15, 40, 48, 3);
        // The remarks.
        h(48, 8, 141, 3);
        h(54, 82, 141, 3);
        h(60, 82, 141, 3);
        v(82, 48, 66, 3);
        v(114, 48, 66, 3);
        // The conditions.
        h(66, 8, 141, 3);
        h(70, 20, 43, 3);
        h(70, 73, 141, 3);
        h(74, 73, 141, 3);
        for (int x : {14, 20, 31, 43, 49, 55, 61, 67, 73, 103})
            v(x, 66, 78, 3);
        for (int x : {26, 37, 79, 85, 91, 97, 108, 113, 118, 123, 129, 135})
            v(x, 70, 78, 3);
        // The payer.
        h(78, 8, 141, 3);
        h(86, 16, 141, 3);
        v(16, 78, 94, 3);
        v(32, 78, 94, 3);
        if (topRow(copy)) {
            // The strip of small cells above the copy, and the 区分 row.
            h(-3, 8, 141, 6);
            v(8, -3, 5, 6);
            for (int i = 1; i <= 17; ++i)
                v(8 + 4 * i, -3, 5, 6);
            for (int x : {92, 120, 141})
                v(x, -3, 5, 6);
            h(9, 18, 83, 3);
            v(39, 5, 9, 3);
        } else {
            // The 整理欄 box under the copy, and the 住所 label column from the top.
            v(8, 94, 97, 3);
            v(103, 94, 97, 3);
            h(97, 8, 103, 6);
            v(31, 94, 97, 3);
            v(67, 94, 97, 3);
            v(23, 5, 14, 3);
        }
    }
    return lines;
}

// ---- The data ---------------------------------------------------------------------------

// "#,###": nothing for 0.
std::string amount(int64_t v) {
    if (v == 0) return "";
    std::string digits = std::to_string(v < 0 ? -v : v), out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ",";
        out += digits[i];
    }
    return v < 0 ? "-" + out : out;
}

// The printer's number form: a sign place, the digits, a trailing blank.
std::string numberForm(int v) {
    return (v < 0 ? "-" : " ") + std::to_string(v < 0 ? -v : v) + " ";
}

double halfEm(double size) {
    return size * 25.4 / 72 / 2;
}

// Where the printing rules put the slip data of `d`, with the user's shift (dx, dy).
std::vector<Text> slipData(const slip::SlipData &d, int dx, int dy) {
    std::vector<Text> out;
    auto at = [&](double x, double y, double size, const std::string &text) {
        if (!text.empty()) out.push_back({x, y, size, text});
    };

    // The notes: fixed page positions, never shifted.
    const std::string housing =
        "住宅借入金等特別控除可能額  " + amount(d.spouseHousing.housingLoanCredit) + "円";
    const std::string pension =
        "国民年金等の額  " + amount(d.insurance.nationalPensionPremium) + "円";
    for (auto [x, y] : {std::pair{17, 52}, {162, 52}, {17, 153}, {162, 153}}) {
        at(x, y, 7, housing);
        at(x, y + 3, 7, pension);
    }

    // The remarks: page positions, shifted with the data.
    const auto &r = d.remarkLines;
    for (auto [x, y] : {std::pair{10, 158}, {10, 58}, {157, 59}, {157, 158}}) {
        at(x + dx, y + dy, 9, r[1]);
        at(x + dx, y + 3 + dy, 9, r[2]);
    }

    const auto &e = d.employee;
    const auto &c = d.company;
    const auto &y = d.yearEnd;
    const auto &counts = d.dependants.conditionCounts;
    const auto &persons = d.dependants.personTexts;
    for (int copy = 0; copy < 4; ++copy) {
        const double ox = Copies[copy].x + dx, oy = Copies[copy].y + dy;
        const int nameRow = topRow(copy) ? 0 : 1; // the names stand 1 mm lower below
        auto left = [&](double x, double yy, double size, const std::string &text) {
            at(ox + x, oy + yy, size, text);
        };
        auto right = [&](double edge, double yy, double size, int64_t v) {
            const std::string plain = std::to_string(v);
            at(ox + edge - double(plain.size()) * halfEm(size), oy + yy, size, amount(v));
        };
        auto when = [](bool condition, const std::string &text) {
            return condition ? text : std::string();
        };
        left(25, 10, 11, e.addressLine1);
        left(25, 15, 11, e.addressLine2);
        left(108, 15, 11, e.employeeName);
        left(36, 80, 11, c.taxPlace);
        left(36, 88, 11, c.companyName);
        left(11, 27, 11, when(e.payKind[1] == "役員報酬", "役員報酬"));
        left(11, 27, 11, when(e.payKind[2] == "給与賞与", "給与賞与"));
        left(11, 27, 11, when(e.payKind[3] == "給与", "給    与"));
        left(11, 27, 11, when(e.payKind[4] == "専従者給与", "専従者給与"));
        right(54, 27, 11, y.totalPay);
        right(81, 27, 11, y.annualEmploymentIncome);
        right(108, 27, 11, y.incomeDeductionsTotal);
        right(136, 27, 11, y.finalAnnualTax);
        left(20, 55 + nameRow, 9, persons[1]);
        left(35, 55 + nameRow, 9, persons[9]);
        left(50, 55 + nameRow, 9, persons[17]);
        left(65, 55 + nameRow, 9, persons[25]);
        left(20, 58 + nameRow, 9, persons[33]);
        left(35, 58 + nameRow, 9, persons[41]);
        for (const char *title : {"代表取締役", "取締役", "監査役"})
            left(87, 16, 9, when(e.postTitle == title, title));
        left(102, 10, 9, e.furigana);
        left(topRow(copy) ? 98 : 108, 88, 9, "(Tel) " + c.phoneNumber);
        right(99, 43, 9,
              int64_t(y.declaredSocialInsurance) + y.socialInsuranceDeducted +
                  y.smallEnterpriseMutualAid);
        right(99, 40, 9, y.smallEnterpriseMutualAid);
        left(85, 40, 6, "内");
        right(113, 43, 9, y.lifeDeductionTotal);
        left(118, 43, 9, amount(y.casualtyDeductionTotal));
        left(129, 43, 9, amount(y.housingLoanCredit));
        right(135, 50, 9, d.spouseHousing.spouseIncome);
        right(135, 56, 9, d.insurance.lifeAmounts[8]);
        // The 旧長期損害保険料 cell: the tests fill the old long-term premium and the element
        // before it alike (slip_test.cpp says which of the two the cell shows).
        right(135, 62, 9, d.insurance.casualtyAmounts[4]);
        left(8, 44, 9, when(d.spouseFlag == 1, Mark));
        left(11, 44, 9, when(d.spouseFlag == 0, Mark));
        const std::tuple<double, int, const char *> marks[] = {
            {10, 9, "未成年者"},  {16, 17, "乙欄"},    {21, 1, "特別障害者"}, {27, 2, "障害者"},
            {32, 4, "寡婦"},      {38, 5, "特別寡婦"}, {45, 6, "寡夫"},       {50, 7, "勤労学生"},
            {56, 10, "死亡退職"}, {62, 18, "災害者"},  {68, 11, "外国人"},
        };
        for (auto [x, i, text] : marks)
            left(x, 75, 9, when(e.attributes[i] == text, Mark));
        left(26, 43, 8, amount(y.spouseSpecialDeduction));
        left(42, 43, 8, amount(counts[4]));
        left(55, 43, 8, amount(counts[5] + counts[6]));
        left(63, 43, 8, amount(d.otherDependantsCount));
        left(71, 43, 8, amount(counts[2] + counts[3]));
        // Departs from the form's x 78, which is in the 特別 cell (70-80): the count of other
        // disabled dependants stands in its own 他 cell (80-84).
        left(81, 43, 8, amount(counts[1]));
        left(75, 75, 8, when(e.attributes[12] == "就" + IS + "職", Mark));
        left(80, 75, 8, when(e.attributes[13] == "退" + IS + "職", Mark));
        left(93, 75, 8, e.attributes[15]);
        left(99, 75, 8, e.attributes[16]);
        left(105, 75, 8, when(e.birthEra == "明治", Mark));
        left(109, 75, 8, when(e.birthEra == "大正", Mark));
        left(114, 75, 8, when(e.birthEra == "昭和", Mark));
        // Departs from the form's x 123, which is the rule before the 年 cell: the 平成 mark
        // stands in its own 平 cell (118-123) like the other era marks.
        left(119, 75, 8, when(e.birthEra == "平成", Mark));
        left(124, 75, 8, numberForm(e.birthYear));
        left(130, 75, 8, numberForm(e.birthMonth));
        left(136, 75, 8, numberForm(e.birthDay));
    }
    return out;
}

// Values of ordinary length, each item's its own, so that no two items print the same text.
slip::SlipData ordinaryData() {
    slip::SlipData d;
    auto &e = d.employee;
    e.addressLine1 = "東京都千代田区一丁目";
    e.addressLine2 = "丸の内ビル三階";
    e.employeeName = "山田太郎";
    e.furigana = "ヤマダ　タロウ";
    e.attributes[15] = "4";
    e.attributes[16] = "12";
    e.birthEra = "昭和";
    e.birthYear = 48;
    e.birthMonth = 7;
    e.birthDay = 21;
    d.company = {"東京都港区芝二丁目", "山田商事株式会社", "03-1234-5678"};
    auto &y = d.yearEnd;
    y.totalPay = 3456789;
    y.annualEmploymentIncome = 2345678;
    y.incomeDeductionsTotal = 1234567;
    y.finalAnnualTax = 98765;
    y.declaredSocialInsurance = 11111;
    y.socialInsuranceDeducted = 222222;
    y.smallEnterpriseMutualAid = 33333;
    y.lifeDeductionTotal = 44444;
    y.casualtyDeductionTotal = 15000;
    y.housingLoanCredit = 55555;
    y.spouseSpecialDeduction = 130000;
    d.insurance.lifeAmounts[8] = 77777;
    d.insurance.casualtyAmounts[3] = 8888;
    d.insurance.casualtyAmounts[4] = 8888;
    d.insurance.nationalPensionPremium = 180000;
    for (int i = 1; i <= 6; ++i)
        d.dependants.conditionCounts[size_t(i)] = int16_t(i);
    auto &p = d.dependants.personTexts;
    p[1] = "山田花子";
    p[9] = "山田一郎";
    p[17] = "山田二郎";
    p[25] = "山田三郎";
    p[33] = "山田四郎";
    p[41] = "山田五郎";
    d.spouseHousing = {120000, 380000};
    d.remarkLines[1] = "前職"; // short enough to stand at 9 pt left of the names
    d.remarkLines[2] = "摘要";
    d.spouseFlag = 1;
    d.otherDependantsCount = 9;
    return d;
}

// Each condition of the slip alone, named by the item it prints.
struct Condition {
    const char *name;
    std::function<void(slip::SlipData &)> set;
};
std::vector<Condition> conditions() {
    std::vector<Condition> all = {
        {"役員報酬", [](auto &d) { d.employee.payKind[1] = "役員報酬"; }},
        {"給与賞与", [](auto &d) { d.employee.payKind[2] = "給与賞与"; }},
        {"給与", [](auto &d) { d.employee.payKind[3] = "給与"; }},
        {"専従者給与", [](auto &d) { d.employee.payKind[4] = "専従者給与"; }},
        {"代表取締役", [](auto &d) { d.employee.postTitle = "代表取締役"; }},
        {"取締役", [](auto &d) { d.employee.postTitle = "取締役"; }},
        {"監査役", [](auto &d) { d.employee.postTitle = "監査役"; }},
        {"部長", [](auto &d) { d.employee.postTitle = "部長"; }},
        {"配偶者なし", [](auto &d) { d.spouseFlag = 0; }},
        {"就職", [](auto &d) { d.employee.attributes[12] = "就" + IS + "職"; }},
        {"退職", [](auto &d) { d.employee.attributes[13] = "退" + IS + "職"; }},
    };
    for (const char *era : {"明治", "大正", "平成"})
        all.push_back({era, [era](auto &d) { d.employee.birthEra = era; }});
    const std::pair<int, const char *> marks[] = {
        {9, "未成年者"},  {17, "乙欄"},    {1, "特別障害者"}, {2, "障害者"},
        {4, "寡婦"},      {5, "特別寡婦"}, {6, "寡夫"},       {7, "勤労学生"},
        {10, "死亡退職"}, {18, "災害者"},  {11, "外国人"},
    };
    for (auto [i, text] : marks)
        all.push_back({text, [i, text](auto &d) { d.employee.attributes[size_t(i)] = text; }});
    return all;
}

const std::vector<std::pair<int, int>> Shifts = {{0, 0}, {5, -3}};

std::vector<std::string> dataPage(const slip::SlipData &d, std::pair<int, int> shift) {
    RecordingPrinter p;
    page::PrintOffsets o;
    EXPECT_TRUE(slip::printSlipDataSheet(
        p, o, d, {std::to_string(shift.first), std::to_string(shift.second)}));
    return p.jobs.empty() ? std::vector<std::string>{} : p.jobs[0];
}

std::vector<std::string> combinedPage(const slip::SlipData &d, std::pair<int, int> shift) {
    RecordingPrinter p;
    page::PrintOffsets o;
    EXPECT_TRUE(slip::printCombinedSlipSheet(
        p, o, d, {std::to_string(shift.first), std::to_string(shift.second)}, "19"));
    return p.jobs.empty() ? std::vector<std::string>{} : p.jobs[0];
}

} // namespace

TEST(SlipPositions, TheTableHasEveryRuleOfTheForm) {
    EXPECT_EQ(sheetRules().size(), 332u); // 92 in each top copy, 74 in each bottom copy
}

TEST(SlipPositions, BlankFormHasEveryRuleInItsPlace) {
    RecordingPrinter p;
    page::PrintOffsets o;
    ASSERT_TRUE(slip::printBlankSlipSheet(p, o, "19"));
    ASSERT_EQ(p.jobs.size(), 1u);
    expectLines(sheetRules(), p.jobs[0]);
}

// Every data item of the four copies, with every condition that prints one alone and with all
// of them together, unshifted and shifted.
TEST(SlipPositions, DataOnlyHasEveryItemOfEveryCopyInItsPlace) {
    for (auto shift : Shifts) {
        SCOPED_TRACE("shift " + std::to_string(shift.first) + "," + std::to_string(shift.second));
        const slip::SlipData base = ordinaryData();
        {
            SCOPED_TRACE("no condition but the spouse");
            const auto page = dataPage(base, shift);
            expectTexts(slipData(base, shift.first, shift.second), page);
            expectLines({}, page);
        }
        for (const Condition &c : conditions()) {
            SCOPED_TRACE(c.name);
            slip::SlipData d = base;
            c.set(d);
            expectTexts(slipData(d, shift.first, shift.second), dataPage(d, shift));
        }
        // Every condition that can hold together with the others.
        slip::SlipData all = base;
        for (const Condition &c : conditions())
            if (std::string(c.name) != "部長" && std::string(c.name) != "配偶者なし") c.set(all);
        all.employee.postTitle = "取締役";
        all.employee.birthEra = "大正";
        SCOPED_TRACE("all conditions");
        expectTexts(slipData(all, shift.first, shift.second), dataPage(all, shift));
    }
}

// The data, then the form, on one page: the data where the table puts it, the rules where the
// table has them and the captions where the blank form has them, whatever the shift.
TEST(SlipPositions, CombinedHasTheDataAndTheFormInTheirPlaces) {
    RecordingPrinter blank;
    page::PrintOffsets o;
    ASSERT_TRUE(slip::printBlankSlipSheet(blank, o, "19"));
    ASSERT_EQ(blank.jobs.size(), 1u);
    std::vector<Text> captions;
    for (const PrintedText &t : printedTexts(blank.jobs[0]))
        captions.push_back({t.x, t.y, t.size, t.text});
    for (auto shift : Shifts) {
        SCOPED_TRACE("shift " + std::to_string(shift.first) + "," + std::to_string(shift.second));
        const slip::SlipData d = ordinaryData();
        const auto page = combinedPage(d, shift);
        std::vector<Text> texts = slipData(d, shift.first, shift.second);
        texts.insert(texts.end(), captions.begin(), captions.end());
        expectTexts(texts, page);
        expectLines(sheetRules(), page);
    }
}
