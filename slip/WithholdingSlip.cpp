#include "slip/WithholdingSlip.h"
#include "store/Numbers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace slip {

namespace {

// ---------------------------------------------------------------------------------------------
// Captions

// One caption, or a vertical label printed one character per item, step mm apart downwards.
struct Caption {
    double x;
    int y;
    int step;
    int size;
    std::array<const char *, 7> texts;
};

// The titles of the bottom copies and the strip labels of the top copies: printed unshifted.
const Caption SheetCaptionsUnshifted[] = {
    {38, 103, 0, 11, {"平成 19 年分"}},
    {65, 102, 0, 14, {"給与所得の源泉徴収票"}},
    {185, 103, 0, 11, {"平成 19 年分"}},
    {212, 102, 0, 14, {"給与所得の源泉徴収票"}},
    {77, 0, 0, 6, {"※種別"}},
    {93, 0, 0, 6, {"※指定番号"}},
    {121, 0, 0, 6, {"※個人番号"}},
    {222, 0, 0, 6, {"※種別"}},
    {238, 0, 0, 6, {"※指定番号"}},
    {266, 0, 0, 6, {"※個人番号"}},
};

// The rest of the sheet's own captions, at page positions.
const Caption SheetCaptions[] = {
    {2, 7, 0, 14, {"⑳"}},
    {2, 25, 5, 14, {"給", "与", "支", "払", "報", "告", "書"}},
    {3, 61, 3, 7, {"個", "人", "別", "明", "細", "書"}},
    {5, 85, 3, 7, {"市", "区", "町", "村", "用"}},
    {147, 7, 0, 14, {"⑳"}},
    {147, 25, 5, 14, {"給", "与", "支", "払", "報", "告", "書"}},
    {148, 61, 3, 7, {"個", "人", "別", "明", "細", "書"}},
    {150, 85, 3, 7, {"市", "区", "町", "村", "用"}},
    {5, 181, 3, 7, {"税", "務", "署", "提", "出", "用"}},
    {150, 184, 3, 7, {"本", "人", "交", "付", "用"}},
    {19, 11, 0, 8, {"※ 区"}},
    {35, 11, 0, 8, {"分"}},
    {19, 15, 6, 8, {"住", "所"}},
    {164, 11, 0, 8, {"※ 区"}},
    {180, 11, 0, 8, {"分"}},
    {164, 15, 6, 8, {"住", "所"}},
    {19, 111, 2, 6, {"住", "所", "又", "は", "居", "所"}},
    {164, 111, 2, 6, {"住", "所", "又", "は", "居", "所"}},
    {13, 199, 0, 8, {"整　理　欄"}},
    {32, 199, 0, 8, {"①"}},
    {68, 199, 0, 8, {"②"}},
    {158, 199, 0, 8, {"整　理　欄"}},
    {177, 199, 0, 8, {"①"}},
    {213, 199, 0, 8, {"②"}},
};

// Stands in the table for the year cell, which prints the era year text.
const char EraYear[] = "<era year>";

// The headings of every box, the same in all four copies, relative to the copy's origin; each
// stands inside its cell, clear of the rules.
const Caption CopyCaptions[] = {
    {9, 9, 0, 7, {"支 　払"}},
    {10, 13, 0, 7, {"を受け"}},
    {9, 17, 0, 7, {"る 　者"}},
    {84, 10, 6, 7, {"氏", "名"}},
    {87, 8, 0, 7, {"受給者番号"}},
    {88, 12, 0, 7, {"フリガナ"}},
    {88, 15, 0, 7, {"(役職名)"}},
    {14, 23, 0, 7, {"種　  　　別"}},
    {37, 23, 0, 7, {"支   払   金   額"}},
    {61, 23, 0, 7, {"給与所得控除後の金額"}},
    {88, 23, 0, 7, {"所得控除の額の合計額"}},
    {118, 23, 0, 7, {"源 泉 徴 収 税 額"}},
    {10, 35, 0, 6, {"控除対象"}},
    {10, 37, 0, 6, {"配偶者の"}},
    {10, 39, 0, 6, {"有  無  等"}},
    {22, 38, 2, 6, {"老", "人"}},
    {17, 44, 0, 7, {"従"}},
    {8.5, 47, 0, 7, {"有無  有無"}},
    {26, 35, 0, 6, {"配偶者特別"}},
    {26, 38, 0, 6, {"控除 の 額"}},
    {41, 34, 0, 6, {"扶   養   親   族   の   数"}},
    {43, 36, 0, 6, {" (配  偶  者  を  除  く)"}},
    {39, 39, 0, 6, {"特  定"}},
    {50, 39, 0, 6, {"老　　人"}},
    {62, 39, 0, 6, {"その他"}},
    {71, 34, 0, 6, {"障害者の数"}},
    {71, 36, 0, 6, {"(本人を除く)"}},
    {72, 39, 0, 6, {"特  別"}},
    {81, 39, 0, 6, {"他"}},
    {87, 35, 0, 6, {"社 会 保 険 料"}},
    {89, 38, 0, 6, {"等 の 金 額"}},
    {104, 35, 0, 6, {"生命保険料"}},
    {104, 38, 0, 6, {"  の控除額"}},
    {116, 35, 0, 6, {"地震保険料"}},
    {116, 38, 0, 6, {"  の控除額"}},
    {128, 35, 0, 6, {"住宅借入金等"}},
    {128, 38, 0, 6, {"特別控除の額"}},
    {10, 51, 0, 7, {"(摘要)"}},
    {83, 52, 0, 8, {"配  偶  者 の 合計所得"}},
    {84, 58, 0, 8, {"個人年金保険料の金額"}},
    {82, 64, 0, 8, {"旧長期損害保険料の金額"}},
    {10, 69, 2, 8, {"未", "成", "年", "者"}},
    {16, 69, 6, 8, {"乙", "欄"}},
    {20, 69, 0, 6, {"本人障害者"}},
    {21, 73, 4, 6, {"特", "別"}},
    {27, 73, 2, 6, {"そ", "の", "他"}},
    {33, 69, 0, 8, {"寡 婦"}},
    {32, 73, 3, 8, {"一", "般"}},
    {38, 73, 3, 8, {"特", "別"}},
    {45, 69, 6, 8, {"寡 ", "夫"}},
    {50, 69, 2, 8, {"勤", "労", "学", "生"}},
    {56, 69, 2, 8, {"死", "亡", "退", "職"}},
    {62, 69, 3, 8, {"災", "害", "者"}},
    {68, 69, 3, 8, {"外", "国", "人"}},
    {82, 69, 0, 6, {"中 途 就・退 職"}},
    {74, 73, 0, 6, {"就職"}},
    {80, 73, 0, 6, {"退職"}},
    {86, 73, 0, 6, {"年　　 月　 　日"}},
    {87, 77, 0, 6, {EraYear}},
    {112, 69, 0, 6, {"受 給 者  生 年 月 日"}},
    {104, 73, 0, 6, {"明　　大 　昭"}},
    {120, 73, 0, 6, {"平"}},
    // One caption each: as one text they do not fit the three cells.
    {125, 73, 0, 6, {"年"}},
    {132.5, 73, 0, 6, {"月"}},
    {138.5, 73, 0, 6, {"日"}},
    {10, 82, 4, 9, {"支", "払", "者"}},
    {16.5, 81, 0, 8, {"住 所(居所)"}},
    {17, 84, 0, 8, {"又は所在地"}},
    {17, 89, 0, 8, {"氏  名又は"}},
    // 名 below 氏 and 称 at the cell's end, which one text cannot reach.
    {17, 92, 0, 8, {"名"}},
    {29, 92, 0, 8, {"称"}},
};

// Prints one caption entry at origin + its position + TextOffset; every item sets its size.
void printCaption(ui::Printer &p, const page::PrintOffsets &o, page::Point16 origin,
                  const Caption &c, const std::string &eraYearText) {
    for (size_t k = 0; k < c.texts.size() && c.texts[k]; ++k) {
        std::string text = c.texts[k] == EraYear ? eraYearText : std::string(c.texts[k]);
        p.setFontSize(c.size);
        page::printText(p, origin.x + c.x + o.textOffset.dx,
                        origin.y + c.y + int(c.step * k) + o.textOffset.dy, text);
    }
}

// ---------------------------------------------------------------------------------------------
// Rules

struct Rule {
    int x1, y1, x2, y2;
};

constexpr int HeavyWidth = 6;
constexpr int LightWidth = 3;

const Rule Frame[] = {{8, 5, 141, 5}, {8, 5, 8, 94}, {141, 5, 141, 94}, {8, 94, 141, 94}};

constexpr Rule vertical(int x, int y1, int y2) {
    return {x, y1, x, y2};
}
constexpr Rule horizontal(int y, int x1, int x2) {
    return {x1, y, x2, y};
}

const Rule InnerRules[] = {
    // Verticals, band by band.
    vertical(18, 5, 20),
    vertical(23, 9, 20),
    vertical(83, 5, 20),
    vertical(87, 5, 20),
    vertical(100, 5, 13),
    //
    vertical(32, 20, 32),
    vertical(60, 20, 32),
    vertical(87, 20, 32),
    vertical(114, 20, 32),
    //
    vertical(25, 32, 48),
    vertical(37, 32, 48),
    vertical(70, 32, 48),
    vertical(84, 32, 48),
    vertical(103, 32, 48),
    vertical(115, 32, 48),
    vertical(128, 32, 48),
    vertical(21, 35, 48),
    vertical(47, 37, 48),
    vertical(61, 37, 48),
    vertical(80, 37, 48),
    //
    vertical(82, 48, 66),
    vertical(114, 48, 66),
    // The condition band, left to right.
    vertical(14, 66, 78),
    vertical(20, 66, 78),
    vertical(26, 70, 78),
    vertical(31, 66, 78),
    vertical(37, 70, 78),
    vertical(43, 66, 78),
    vertical(49, 66, 78),
    vertical(55, 66, 78),
    vertical(61, 66, 78),
    vertical(67, 66, 78),
    vertical(73, 66, 78),
    vertical(79, 70, 78),
    vertical(85, 70, 78),
    vertical(91, 70, 78),
    vertical(97, 70, 78),
    vertical(103, 66, 78),
    vertical(108, 70, 78),
    vertical(113, 70, 78),
    vertical(118, 70, 78),
    vertical(123, 70, 78),
    vertical(129, 70, 78),
    vertical(135, 70, 78),
    //
    vertical(16, 78, 94),
    vertical(32, 78, 94),
    // The full-width horizontals.
    horizontal(20, 8, 141),
    horizontal(24, 8, 141),
    horizontal(32, 8, 141),
    horizontal(40, 8, 141),
    horizontal(48, 8, 141),
    horizontal(66, 8, 141),
    horizontal(78, 8, 141),
    // The partial horizontals.
    horizontal(13, 87, 141),
    horizontal(35, 21, 25),
    horizontal(37, 37, 84),
    horizontal(54, 82, 141),
    horizontal(60, 82, 141),
    horizontal(70, 20, 43),
    horizontal(70, 73, 141),
    horizontal(74, 73, 141),
    horizontal(86, 16, 141),
    horizontal(9, 87, 141),
    // The split of the spouse value cell.
    vertical(15, 40, 48),
};
static_assert(std::size(InnerRules) == 64);

void drawRule(ui::Printer &p, page::Point16 origin, const Rule &r) {
    p.line(origin.x + r.x1, origin.y + r.y1, origin.x + r.x2, origin.y + r.y2);
}

// ---------------------------------------------------------------------------------------------
// Data

const std::string Mark = "〇";

// Places the data items of one copy: its origin plus the item's position plus TextOffset, in
// 16-bit whole millimetres.
class DataPen {
  public:
    DataPen(ui::Printer &p, const page::PrintOffsets &o) : p_(p), o_(o) {}

    void size(double points) {
        points_ = points;
        p_.setFontSize(points);
    }
    void text(int x, int y, const std::string &t) { page::printText(p_, px(x), py(y), t); }
    // A text that must end before `right`, relative to the copy like its position: one wider
    // than that prints smaller.
    void text(double x, double y, const std::string &t, double right) {
        double r = double(o_.copyOrigin.x) + right + o_.textOffset.dx;
        page::printTextWithin(p_, points_, r, pxd(x), pyd(y), t);
    }
    void textIf(int x, int y, const std::string &t, bool condition) {
        if (condition) text(x, y, t);
    }
    void mark(int x, int y, bool condition) { textIf(x, y, Mark, condition); }
    void amount(int x, int y, int64_t v) { page::printAmount(p_, px(x), py(y), v); }
    void rightAligned(int edge, int y, int64_t v) {
        page::printRightAligned(p_, px(edge), py(y), v);
    }
    void number(int x, int y, int64_t v) { page::printNumber(p_, px(x), py(y), v); }

  private:
    // A fractional position: its whole millimetres are summed in 16 bits like any other.
    double pxd(double x) const { return px(int(std::floor(x))) + (x - std::floor(x)); }
    double pyd(double y) const { return py(int(std::floor(y))) + (y - std::floor(y)); }
    int16_t px(int x) const {
        return page::add16(page::add16(o_.copyOrigin.x, x), o_.textOffset.dx);
    }
    int16_t py(int y) const {
        return page::add16(page::add16(o_.copyOrigin.y, y), o_.textOffset.dy);
    }

    ui::Printer &p_;
    const page::PrintOffsets &o_;
    double points_ = 0;
};

// Where the cells the texts print in end, relative to the copy: at the left edge of the
// stroke of their right rule, whose width is in dots of a 300-dpi page.
constexpr double strokeStart(int x, int widthDots) {
    return x - widthDots * 25.4 / 300 / 2;
}
constexpr double AddressRight = strokeStart(83, LightWidth); // left of the 氏名 label
constexpr double FrameRight = strokeStart(141, HeavyWidth);  // the copy's frame
constexpr double RemarksRight = strokeStart(82, LightWidth); // the 摘要 cell
constexpr double JoinedMonthRight = strokeStart(97, LightWidth);
constexpr double JoinedDayRight = strokeStart(103, LightWidth);
// Two texts side by side in one cell stay this far apart.
constexpr int Apart = 1;

// The 摘要's two rows of names, left to right: where each starts, and its personTexts element.
struct NameSlot {
    int x;
    int person;
};
const std::vector<NameSlot> NameRows[] = {{{20, 1}, {35, 9}, {50, 17}, {65, 25}},
                                          {{20, 33}, {35, 41}}};

// Where a text of a name row that starts at `from` must end: short of the next name printed
// in the row, or of the cell's rule when none follows.
double nameRowRight(const SlipData &d, int row, int from) {
    for (const NameSlot &s : NameRows[row])
        if (s.x > from && !d.dependants.personTexts[s.person].empty()) return s.x - Apart;
    return RemarksRight;
}

constexpr double NamePoints = 9;
constexpr double MmPerPoint = page::MmPerPoint;
// The name rows' tops, relative to the copy: 1 mm lower in the bottom copies.
int nameRowTop(int row, bool bottomRow) {
    return (row ? 58 : 55) + (bottomRow ? 1 : 0);
}

bool rowHasName(const SlipData &d, int row) {
    for (const NameSlot &s : NameRows[row])
        if (!d.dependants.personTexts[s.person].empty()) return true;
    return false;
}

// The left edge of the first name printed, or 0 with none.
int firstNameX(const SlipData &d) {
    int first = 0;
    for (int row : {0, 1})
        for (const NameSlot &s : NameRows[row])
            if (!d.dependants.personTexts[s.person].empty() && (!first || s.x < first)) first = s.x;
    return first;
}

// A text's width in ems of the fixed-pitch face: full-width characters one, ASCII and
// half-width kana half. Where the remarks go is judged by it, so that it follows from the
// data alone, whatever the printer measures.
double ems(const std::string &t) {
    double out = 0;
    for (const std::string &ch : page::characters(t)) {
        const auto byte = [&](size_t k) { return static_cast<unsigned char>(ch[k]); };
        // Half-width kana are U+FF61 to U+FF9F: EF BD A1 to EF BE 9F.
        bool half = byte(0) < 0x80 || (ch.size() == 3 && byte(0) == 0xEF &&
                                       ((byte(1) == 0xBD && byte(2) >= 0xA1) || byte(1) == 0xBE));
        out += half ? 0.5 : 1;
    }
    return out;
}

// The special remarks stand left of the names, from x 10 (copies 0 and 2) or 12 (copies 1 and
// 3) of their copy, at 9 pt. Where a remark line does not fit there whole at 9 pt, both lines
// go, in their order, into the band of the 摘要 cell under the last row of names, where nothing
// else prints: each in its own half of the band, at the largest size up to 9 pt that fits.
constexpr int RemarkPoints = 9;
constexpr double RemarksBottom = 66 - LightWidth * 25.4 / 300 / 2 - page::RuleClearance;

bool remarksBesideNames(const SlipData &d) {
    const int first = firstNameX(d);
    if (!first) return true; // no name: the whole width of the cell
    // Copies 1 and 3 start 2 mm further right, with the least room.
    const double room = first - Apart - page::RuleClearance - 12;
    for (int line : {1, 2})
        if (ems(d.remarkLines[line]) * RemarkPoints * MmPerPoint > room) return false;
    return true;
}

// The band's two lines: their tops, relative to the copy, and the size they print at when they
// fit (smaller, a line keeps the baseline it has at that size).
struct RemarkBand {
    double top[2];
    double points;
};

RemarkBand remarkBand(const SlipData &d, bool bottomRow) {
    const int lastRow = rowHasName(d, 1) ? 1 : 0;
    const double top = nameRowTop(lastRow, bottomRow) + NamePoints * MmPerPoint;
    const double line = std::min((RemarksBottom - top) / 2, RemarkPoints * MmPerPoint);
    const double points = std::floor(line / MmPerPoint * 10) / 10;
    return {{top, top + line}, points};
}

// The housing credit available and the national pension premium, in the 摘要 cell.
std::string housingNote(const SlipData &d) {
    return "住宅借入金等特別控除可能額  " + num::formatAmount(d.spouseHousing.housingLoanCredit) +
           "円";
}
std::string pensionNote(const SlipData &d) {
    return "国民年金等の額  " + num::formatAmount(d.insurance.nationalPensionPremium) + "円";
}

void printCopyData(DataPen &pen, const SlipData &d, bool bottomRow) {
    const auto &e = d.employee;
    const auto &c = d.company;
    const auto &r = d.yearEnd;
    const auto &cc = d.dependants.conditionCounts;
    const auto &names = d.dependants.personTexts;
    const auto &attr = e.attributes;

    // The phone follows the company's name on its row.
    const int phoneX = bottomRow ? 108 : 98;

    pen.size(11);
    pen.text(25, 10, e.addressLine1, AddressRight);
    pen.text(25, 15, e.addressLine2, AddressRight);
    pen.text(108, 15, e.employeeName, FrameRight);
    pen.text(36, 80, c.taxPlace, FrameRight);
    pen.text(36, 88, c.companyName, phoneX - Apart);
    pen.textIf(11, 27, "役員報酬", e.payKind[1] == "役員報酬");
    pen.textIf(11, 27, "給与賞与", e.payKind[2] == "給与賞与");
    pen.textIf(11, 27, "給    与", e.payKind[3] == "給与");
    pen.textIf(11, 27, "専従者給与", e.payKind[4] == "専従者給与");
    pen.rightAligned(54, 27, r.totalPay);
    pen.rightAligned(81, 27, r.annualEmploymentIncome);
    pen.rightAligned(108, 27, r.incomeDeductionsTotal);
    pen.rightAligned(136, 27, r.finalAnnualTax);

    pen.size(9);
    // A name that does not end before the next one prints alone smaller; the others keep 9 pt.
    for (int row : {0, 1})
        for (const NameSlot &s : NameRows[row])
            pen.text(s.x, nameRowTop(row, bottomRow), names[s.person], nameRowRight(d, row, s.x));
    // The title stands left of the name.
    for (const char *title : {"代表取締役", "取締役", "監査役"})
        if (e.postTitle == title) pen.text(87, 16, title, 108 - Apart);
    pen.text(102, 10, e.furigana, FrameRight);
    pen.text(phoneX, 88, "(Tel) " + c.phoneNumber, FrameRight);
    int32_t socialInsurance = num::toLong(
        int64_t(num::toLong(int64_t(r.declaredSocialInsurance) + r.socialInsuranceDeducted)) +
        r.smallEnterpriseMutualAid);
    pen.rightAligned(99, 43, socialInsurance);
    pen.rightAligned(99, 40, r.smallEnterpriseMutualAid);
    pen.size(6);
    pen.text(85, 40, "内");
    pen.size(9);
    pen.rightAligned(113, 43, r.lifeDeductionTotal);
    pen.amount(118, 43, r.casualtyDeductionTotal);
    pen.amount(129, 43, r.housingLoanCredit);
    pen.rightAligned(135, 50, d.spouseHousing.spouseIncome);
    pen.rightAligned(135, 56, d.insurance.lifeAmounts[8]);
    // The old long-term premium; element 3 is the earthquake premium, which has no cell here.
    pen.rightAligned(135, 62, d.insurance.casualtyAmounts[4]);
    pen.mark(8, 44, d.spouseFlag == 1);
    pen.mark(11, 44, d.spouseFlag == 0);
    pen.mark(10, 75, attr[9] == "未成年者");
    pen.mark(16, 75, attr[17] == "乙欄");
    pen.mark(21, 75, attr[1] == "特別障害者");
    pen.mark(27, 75, attr[2] == "障害者");
    pen.mark(32, 75, attr[4] == "寡婦");
    pen.mark(38, 75, attr[5] == "特別寡婦");
    pen.mark(45, 75, attr[6] == "寡夫");
    pen.mark(50, 75, attr[7] == "勤労学生");
    pen.mark(56, 75, attr[10] == "死亡退職");
    pen.mark(62, 75, attr[18] == "災害者");
    pen.mark(68, 75, attr[11] == "外国人");

    pen.size(8);
    pen.amount(26, 43, r.spouseSpecialDeduction);
    pen.amount(42, 43, cc[4]);
    pen.amount(55, 43, num::toInt(int32_t(cc[5]) + cc[6]));
    pen.amount(63, 43, d.otherDependantsCount);
    pen.amount(71, 43, num::toInt(int32_t(cc[2]) + cc[3]));
    pen.amount(81, 43, cc[1]);
    pen.mark(75, 75, attr[12] == "就　職");
    pen.mark(80, 75, attr[13] == "退　職");
    pen.text(93, 75, attr[15], JoinedMonthRight);
    pen.text(99, 75, attr[16], JoinedDayRight);
    pen.mark(105, 75, e.birthEra == "明治");
    pen.mark(109, 75, e.birthEra == "大正");
    pen.mark(114, 75, e.birthEra == "昭和");
    // In the 平 cell (118-123) like the other era marks, clear of the year's digits at 124.
    pen.mark(119, 75, e.birthEra == "平成");
    pen.number(124, 75, e.birthYear);
    pen.number(130, 75, e.birthMonth);
    pen.number(136, 75, e.birthDay);
}

} // namespace

page::Point16 slipCopyOrigin(int copyIndex) {
    switch (copyIndex) {
    case 0:
        return {0, 3};
    case 1:
        return {145, 3};
    case 2:
        return {0, 103};
    default:
        return {145, 103};
    }
}

void printSlipCaptions(ui::Printer &p, page::PrintOffsets &o, const std::string &eraYearText) {
    for (const Caption &c : SheetCaptionsUnshifted)
        printCaption(p, o, {}, c, eraYearText);
    o.textOffset.dy = -2;
    for (const Caption &c : SheetCaptions)
        printCaption(p, o, {}, c, eraYearText);
    for (o.copyIndex = 0; o.copyIndex <= 3; ++o.copyIndex) {
        page::Point16 origin = slipCopyOrigin(o.copyIndex);
        for (const Caption &c : CopyCaptions)
            printCaption(p, o, origin, c, eraYearText);
    }
}

void drawSlipRules(ui::Printer &p, page::PrintOffsets &o) {
    for (o.copyIndex = 0; o.copyIndex <= 3; ++o.copyIndex) {
        page::Point16 origin = slipCopyOrigin(o.copyIndex);
        p.setLineWidth(HeavyWidth);
        for (const Rule &r : Frame)
            drawRule(p, origin, r);
        p.setLineWidth(LightWidth);
        for (const Rule &r : InnerRules)
            drawRule(p, origin, r);
    }
    // The strip of small cells above the top copies; the frame's top edge closes it.
    for (int copy : {0, 1}) {
        page::Point16 origin = slipCopyOrigin(copy);
        p.setLineWidth(HeavyWidth);
        drawRule(p, origin, horizontal(-3, 8, 141));
        drawRule(p, origin, vertical(8, -3, 5));
        for (int i = 1; i <= 17; ++i)
            drawRule(p, origin, vertical(8 + 4 * i, -3, 5));
        for (int x : {92, 120, 141})
            drawRule(p, origin, vertical(x, -3, 5));
        p.setLineWidth(LightWidth);
        drawRule(p, origin, horizontal(9, 18, 83));
        drawRule(p, origin, vertical(39, 5, 9));
    }
    // The 整理欄 boxes under the bottom copies; the frame's bottom edge closes them.
    for (int copy : {2, 3}) {
        page::Point16 origin = slipCopyOrigin(copy);
        p.setLineWidth(LightWidth);
        drawRule(p, origin, vertical(8, 94, 97));
        drawRule(p, origin, vertical(103, 94, 97));
        p.setLineWidth(HeavyWidth);
        drawRule(p, origin, horizontal(97, 8, 103));
        p.setLineWidth(LightWidth);
        drawRule(p, origin, vertical(31, 94, 97));
        drawRule(p, origin, vertical(67, 94, 97));
        drawRule(p, origin, vertical(23, 5, 14));
    }
}

void printSlipData(ui::Printer &p, page::PrintOffsets &o, const SlipData &d,
                   const PrintShift &shift) {
    o.textOffset = {};
    o.copyOrigin = {};
    page::setUpSlipPage(p);
    p.setFontSize(7);

    // The notes stay where they are whatever the shift.
    const std::string housing = housingNote(d), pension = pensionNote(d);
    const struct {
        int x, y;
        const std::string &text;
    } notes[] = {{17, 52, housing},  {17, 55, pension},  {162, 52, housing},  {162, 55, pension},
                 {17, 153, housing}, {17, 156, pension}, {162, 153, housing}, {162, 156, pension}};
    for (const auto &n : notes)
        page::printText(p, n.x, n.y, n.text);

    int16_t dx = num::readInt(shift.right);
    int16_t dy = num::readInt(shift.down);
    o.textOffset = {dx, dy};

    DataPen pen(p, o);
    for (int copy : {0, 1}) {
        o.copyOrigin = slipCopyOrigin(copy);
        printCopyData(pen, d, false);
    }

    // The special remarks, at page positions, moved by the shift like the data. Left of
    // their copy's names they stand level with one name row and, in some copies, touching the
    // other: each ends short of the first name printed on either.
    pen.size(RemarkPoints);
    o.copyOrigin = {};
    const struct {
        int x, y, line, copy;
    } remarks[] = {{10, 158, 1, 2}, {10, 161, 2, 2}, {10, 58, 1, 0},   {10, 61, 2, 0},
                   {157, 59, 1, 1}, {157, 62, 2, 1}, {157, 158, 1, 3}, {157, 161, 2, 3}};
    const bool besideNames = remarksBesideNames(d);
    const int first = firstNameX(d);
    for (const auto &r : remarks) {
        const page::Point16 copy = slipCopyOrigin(r.copy);
        const std::string &text = d.remarkLines[r.line];
        if (besideNames) {
            pen.text(r.x, r.y, text, copy.x + (first ? first - Apart : RemarksRight));
            continue;
        }
        const RemarkBand band = remarkBand(d, r.copy >= 2);
        pen.size(band.points);
        pen.text(r.x, copy.y + band.top[r.line - 1], text, copy.x + RemarksRight);
    }

    for (int copy : {2, 3}) {
        o.copyOrigin = slipCopyOrigin(copy);
        printCopyData(pen, d, true);
    }
}

namespace {
// The three prints are named as the print screen's buttons name them, so that their jobs and
// PDF files tell them apart: "源泉徴収票の印刷" (form and data, also the batch's),
// "データのみ印刷" and "源泉徴収票のフォームのみ印刷".
const std::string SlipKind = "源泉徴収票";
const std::string SlipDataOnlyKind = "源泉徴収票のデータのみ";
const std::string SlipFormOnlyKind = "源泉徴収票のフォームのみ";

ui::DocumentName slipDocument(const std::string &kind, const SlipData &d) {
    return {kind, d.company.companyName, d.employeeNumber, d.employee.employeeName};
}
} // namespace

bool printBlankSlipSheet(ui::Printer &p, page::PrintOffsets &o, const std::string &eraYearText) {
    p.setDocName({SlipFormOnlyKind});
    return page::runDocument(p, o, [&] {
        page::setUpSlipPage(p);
        printSlipCaptions(p, o, eraYearText);
        drawSlipRules(p, o);
    });
}

bool printSlipDataSheet(ui::Printer &p, page::PrintOffsets &o, const SlipData &d,
                        const PrintShift &shift) {
    p.setDocName(slipDocument(SlipDataOnlyKind, d));
    return page::runDocument(p, o, [&] {
        printSlipData(p, o, d, shift);
        o.copyOrigin = {};
    });
}

bool printCombinedSlipSheet(ui::Printer &p, page::PrintOffsets &o, const SlipData &d,
                            const PrintShift &shift, const std::string &eraYearText) {
    p.setDocName(slipDocument(SlipKind, d));
    return page::runDocument(p, o, [&] {
        printSlipData(p, o, d, shift);
        // From the data to the form on the same page: no new page, no second set-up.
        o.copyOrigin = {};
        o.textOffset = {};
        printSlipCaptions(p, o, eraYearText);
        drawSlipRules(p, o);
    });
}

bool printWithholdingSlipSheet(SlipPrintMode mode, ui::Printer &p, page::PrintOffsets &o,
                               const SlipData &d, const PrintShift &shift,
                               const std::string &eraYearText) {
    switch (mode) {
    case SlipPrintMode::FormOnly:
        return printBlankSlipSheet(p, o, eraYearText);
    case SlipPrintMode::DataOnly:
        return printSlipDataSheet(p, o, d, shift);
    case SlipPrintMode::FormAndData:
        break;
    }
    return printCombinedSlipSheet(p, o, d, shift, eraYearText);
}

} // namespace slip
