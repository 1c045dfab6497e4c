#include "printing/Sheets.h"
#include "store/Numbers.h"
#include "store/RtError.h"

#include <cmath>
#include <string>

// The insurance premium and spouse special deduction declaration (保険料控除申告書 兼 配偶者特別
// 控除申告書): the year, the payer, the employee, the spouse, the insurance policies with their
// premiums and deductions, and the social insurance, printed over the blank form.
namespace printing {

namespace {

// Places the items after the year: left-aligned texts move by TextOffset and both header
// offsets; right-aligned amounts keep their edge and move by dy only.
class SheetPen {
  public:
    SheetPen(ui::Printer &p, const page::PrintOffsets &o) : p_(p), o_(o) {}

    void size(int points) {
        points_ = points;
        p_.setFontSize(points);
    }
    void text(int x, int y, const std::string &t) { page::printText(p_, px(x), py(y), t); }
    // A text of a cell whose right rule stands at the page position `right`.
    void text(int x, int y, const std::string &t, double right) {
        page::printTextWithin(p_, points_, right, px(x), py(y), t);
    }
    // A policy's text in its cell of the form, whose rules stand where they are whatever the
    // offsets: one too long for a line at a readable size wraps within it.
    void text(int x, int y, const std::string &t, const page::CellBox &cell) {
        page::printTextInCell(p_, points_, cell, px(x), py(y), t);
    }
    void number(int x, int y, int64_t v) { page::printNumber(p_, px(x), py(y), v); }
    void rightAligned(int edge, page::CellSpan cell, int y, int64_t v) {
        page::printRightAlignedWithin(p_, points_, cell, edge,
                                      num::toLong(int64_t(y) + o_.textOffset.dy), v);
    }

  private:
    int32_t px(int x) const {
        const auto &h = o_.headerOffsets;
        return num::toLong(int64_t(x) + o_.textOffset.dx + h[0].x + h[1].x);
    }
    int32_t py(int y) const {
        const auto &h = o_.headerOffsets;
        return num::toLong(int64_t(y) + o_.textOffset.dy + h[0].y + h[1].y);
    }

    ui::Printer &p_;
    const page::PrintOffsets &o_;
    int points_ = 0;
};

// The policy columns: company, type, period, contractor, beneficiary (or insured person),
// relationship; each with the page positions of the rules either side of its cell on the form.
// The casualty period and relationship start on the rule of the column before.
struct PolicyColumn {
    int x;
    double left, right;
};
constexpr PolicyColumn LifeColumns[] = {{37, 34, 59.5},    {62, 59.5, 81.5},    {84, 81.5, 90.5},
                                        {93, 90.5, 112.5}, {115, 112.5, 133.5}, {136, 133.5, 142}};
constexpr PolicyColumn CasualtyColumns[] = {{31, 28.5, 51}, {53, 51, 72},    {74, 72, 82},
                                            {84, 82, 104},  {106, 104, 135}, {137, 135, 143}};
// The rows' texts by their position, with the rules above and below each row.
struct PolicyRow {
    int y;
    double top, bottom;
};
constexpr PolicyRow LifeRows[] = {{63, 59, 64.5}, {68, 64.5, 70}, {74, 70, 75.6}};
constexpr PolicyRow PensionRows[] = {{84, 80.8, 86.5}, {90, 86.5, 92}};
constexpr PolicyRow CasualtyRows[] = {{136, 131.5, 137.4}, {141, 137.4, 143}};

constexpr page::CellBox cellOf(const PolicyColumn &c, const PolicyRow &r) {
    return {c.left, r.top, c.right, r.bottom};
}

// The header's cells end at the payer's frame, at the seal's circle (the employee's name) and
// at the form's right edge; so do the spouse's name and furigana. The frames are 0.4 mm wide:
// a text ends at their stroke, not at its middle.
constexpr double PayerEnd = 150 - 0.4 / 2;
constexpr double SealStart = 283 - 2.1 - 0.15 / 2;
constexpr double FrameEnd = 287 - 0.4 / 2;

// An amount by its right edge, with the rules of its box on the form.
struct AmountItem {
    int edge;
    page::CellSpan cell;
    int y;
    int index;
};

constexpr page::CellSpan PremiumBoxes{142, 169};
constexpr page::CellSpan DeductionBoxes{150, 183};

// Premiums by row, then the イ total.
constexpr AmountItem LifeAmountItems[] = {{163, PremiumBoxes, 63, 1},
                                          {163, PremiumBoxes, 68, 2},
                                          {163, PremiumBoxes, 74, 3},
                                          {163, PremiumBoxes, 80, 4}};
// Premiums by row, the ロ total, then the life deduction (①+②). The first pension amount
// stands 1 mm below its row's texts, as the form's cell wants.
constexpr AmountItem PensionAmountItems[] = {{163, PremiumBoxes, 85, 6},
                                             {163, PremiumBoxes, 90, 7},
                                             {163, PremiumBoxes, 96, 8},
                                             {176, DeductionBoxes, 112, 10}};
// Row premiums, the earthquake premium (A) and the old long-term premium (B), the amounts
// worked from A and from B, and their total, the earthquake insurance deduction.
constexpr AmountItem CasualtyAmountItems[] = {
    {165, DeductionBoxes, 136, 1}, {165, DeductionBoxes, 141, 2}, {114, {82, 120}, 147, 3},
    {176, DeductionBoxes, 147, 4}, {87, {28.5, 92}, 161, 5},      {138, {92, 142}, 161, 6},
    {176, {142, 183}, 161, 7}};

// The social insurance amounts and their total, and the mutual aid total.
constexpr page::CellSpan SocialInsuranceBoxes{94, 120};
constexpr page::CellSpan MutualAidBox{163, 183};

// The two digits of the spouse special deduction in ten-thousands of yen, as the form's two
// digit boxes before 万円 take them.
int64_t hundredThousands(int32_t v) {
    return static_cast<int64_t>(std::floor(v / 100000.0));
}
int64_t tenThousands(int32_t v) {
    return static_cast<int64_t>(std::floor((v - hundredThousands(v) * 100000.0) / 10000.0));
}

void printSheetBody(ui::Printer &p, page::PrintOffsets &o, const LoadedYearRecord &rec,
                    const form::Drawing &blank) {
    setUpSheetPage(p, blank);

    // The era year before the form's 年分; always this program's tax year, never shifted.
    p.setFontSize(12);
    page::printText(p, 45, 8, "平");
    page::printText(p, 50, 8, "成");
    page::printText(p, 55, 8, "19");

    // Everything else stands 2 mm left of and 3 mm above its position.
    o.textOffset = {-2, -3};
    SheetPen pen(p, o);

    pen.size(11);
    pen.text(74, 21, rec.company.companyName, PayerEnd);
    pen.text(74, 31, rec.company.taxPlace, PayerEnd);
    pen.text(174, 23, rec.employee.employeeName, SealStart);
    pen.text(174, 29, rec.employee.addressLine1, FrameEnd);
    pen.text(174, 34, rec.employee.addressLine2, FrameEnd);
    pen.size(7);
    pen.text(174, 19, rec.employee.furigana, FrameEnd);

    const auto &spouse = rec.spouseHousing;
    pen.text(230, 64, spouse.spouseFurigana, FrameEnd);
    pen.size(11);
    pen.text(230, 68, spouse.spouseName, FrameEnd);
    // Both digits always print, 0 as "0".
    pen.number(254, 105, hundredThousands(spouse.spouseSpecialDeduction));
    pen.number(258, 105, tenThousands(spouse.spouseSpecialDeduction));

    // The policies column by column, each text in its own cell.
    const auto &ins = rec.insurance;
    auto policyText = [&](const PolicyColumn &c, const PolicyRow &r, const std::string &t) {
        pen.text(c.x, r.y, t, cellOf(c, r));
    };
    for (int c = 1; c <= 6; ++c)
        for (int r = 1; r <= 3; ++r)
            policyText(LifeColumns[c - 1], LifeRows[r - 1], ins.policyTexts[3 * (c - 1) + r]);
    for (const AmountItem &a : LifeAmountItems)
        pen.rightAligned(a.edge, a.cell, a.y, ins.lifeAmounts[a.index]);

    for (int c = 1; c <= 6; ++c)
        for (int r = 1; r <= 2; ++r)
            policyText(LifeColumns[c - 1], PensionRows[r - 1],
                       ins.policyTexts[18 + 2 * (c - 1) + r]);
    for (const AmountItem &a : PensionAmountItems)
        pen.rightAligned(a.edge, a.cell, a.y, ins.lifeAmounts[a.index]);

    for (int c = 1; c <= 6; ++c)
        for (int r = 1; r <= 2; ++r)
            policyText(CasualtyColumns[c - 1], CasualtyRows[r - 1],
                       ins.casualtyTexts[2 * (c - 1) + r]);
    for (const AmountItem &a : CasualtyAmountItems)
        pen.rightAligned(a.edge, a.cell, a.y, ins.casualtyAmounts[a.index]);

    // Social insurance: what the payroll deducted over the year, and what the employee
    // declared paying himself; their sum is the deduction.
    pen.text(31, 182, "社会保険料");
    // The ledger holds employee numbers 0 to 999 only.
    if (!LedgerTable::holds(rec.employeeNumber)) rt::raise(rt::Err::OutOfRange);
    int32_t payroll = rec.ledger.at(LedgerRow::grandTotal, LedgerQuantity::socialInsuranceTotal);
    pen.rightAligned(113, SocialInsuranceBoxes, 182, payroll);
    pen.text(31, 187, "国民健康保険");
    pen.rightAligned(113, SocialInsuranceBoxes, 187, ins.declaredSocialInsurance);
    pen.rightAligned(113, SocialInsuranceBoxes, 197,
                     num::toLong(int64_t(payroll) + ins.declaredSocialInsurance));
    pen.rightAligned(178, MutualAidBox, 197, ins.smallEnterpriseMutualAid);
}

} // namespace

bool printInsuranceSpouseDeclarationSheet(ui::Printer &p, page::PrintOffsets &o,
                                          const LoadedYearRecord &rec) {
    const form::Drawing &blank = blankForm(Sheet::InsuranceSpouseDeclaration);
    p.setDocName(sheetDocument(Sheet::InsuranceSpouseDeclaration, rec));
    return page::runDocument(p, o, [&] { printSheetBody(p, o, rec, blank); });
}

} // namespace printing
