#include "store/RtError.h"
#include "printing/Sheets.h"

#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <string>

// The withholding ledger sheet (源泉徴収簿): one employee's months, bonuses, totals and
// year-end adjustment, printed over the blank form at fixed page positions.
namespace printing {

namespace {

using Q = LedgerQuantity;

// The six amount columns of a ledger row, by right edge, with the rules of their column on the
// form. The tax is printed twice: once as computed and once as collected; the year-end
// difference column between them stays empty.
struct Column {
    double edge;
    page::CellSpan cell;
    Q quantity;
};
const Column RowColumns[] = {
    {71, {55, 75.7}, Q::pay},
    {88, {75.7, 92}, Q::socialInsuranceTotal},
    {108, {92, 112.5}, Q::payAfterSocialInsurance},
    {117, {112.5, 119.5}, Q::dependantCount},
    {133, {119.5, 136}, Q::withholdingTax},
    {163, {149, 166}, Q::withholdingTax},
};

// The year-end column's boxes, and its tax boxes and side notes right of them.
constexpr page::CellSpan YearEndBoxes{224, 245.5};
constexpr page::CellSpan TaxBoxes{245.5, 285};

// Values right-aligned at one edge, one per line.
struct Item {
    double y;
    int64_t value;
};

class LedgerPen {
  public:
    LedgerPen(ui::Printer &p, page::PrintOffsets &o) : p_(p), o_(o) {}

    void size(double points) {
        points_ = points;
        p_.setFontSize(points);
    }
    void offset(int16_t dy) { o_.textOffset = {0, dy}; }

    // Header items also take both header offsets.
    double headerX(double x) const {
        return x + o_.textOffset.dx + o_.headerOffsets[0].x + o_.headerOffsets[1].x;
    }
    double headerY(double y) const {
        return y + o_.textOffset.dy + o_.headerOffsets[0].y + o_.headerOffsets[1].y;
    }
    // A header text whose cell ends at the page position `right`, where the form's rule
    // stands whatever the offsets.
    void headerText(double x, double y, const std::string &t, double right) {
        page::printTextWithin(p_, points_, right, headerX(x), headerY(y), t);
    }
    void headerText(double x, double y, const std::string &t) {
        page::printText(p_, headerX(x), headerY(y), t);
    }
    void headerNumber(double x, double y, int64_t v) {
        page::printNumber(p_, headerX(x), headerY(y), v);
    }

    void text(double x, double y, const std::string &t) {
        page::printText(p_, x + o_.textOffset.dx, y + o_.textOffset.dy, t);
    }
    void text(double x, double y, const std::string &t, double right) {
        page::printTextWithin(p_, points_, right, x + o_.textOffset.dx, y + o_.textOffset.dy, t);
    }
    void number(double x, double y, int64_t v) {
        page::printNumber(p_, x + o_.textOffset.dx, y + o_.textOffset.dy, v);
    }
    // The edge is a fixed page position, as are the rules; only the line moves with the
    // offset.
    void rightAligned(double edge, page::CellSpan cell, double y, int64_t v) {
        page::printRightAlignedWithin(p_, points_, cell, edge, y + o_.textOffset.dy, v);
    }
    void column(double edge, page::CellSpan cell, std::initializer_list<Item> items) {
        for (const Item &i : items)
            rightAligned(edge, cell, i.y, i.value);
    }

  private:
    ui::Printer &p_;
    page::PrintOffsets &o_;
    double points_ = 0;
};

// One ledger row in the six columns. The totals carry no head count.
void printRow(LedgerPen &pen, const WithholdingLedger &ledger, int row, double y) {
    bool total = row == LedgerRow::salaryTotal || row == LedgerRow::bonusTotal;
    for (const Column &c : RowColumns) {
        if (total && c.quantity == Q::dependantCount) continue;
        pen.rightAligned(c.edge, c.cell, y, ledger.at(row, c.quantity));
    }
}

// The rules that end the header's cells: the address before 生年月日, the name and its
// furigana before the birth date's column.
constexpr double AddressEnd = 195;
constexpr double NameEnd = 248;
// The pay date's 日 and the bonus date's 月 and 日 columns.
constexpr double DayEnd = 55;
constexpr double BonusMonthEnd = 47.5;

void printHeader(LedgerPen &pen, const EmployeeFile &e) {
    pen.size(11);
    pen.headerText(115, 12, e.addressLine1, AddressEnd);
    pen.headerText(115, 16, e.addressLine2, AddressEnd);
    pen.headerText(211, 13, e.employeeName, NameEnd);
    pen.size(7);
    pen.headerText(211, 10, e.furigana, NameEnd);
    pen.size(9);
    pen.headerText(217, 17, e.birthEra);
    pen.headerNumber(224, 17, e.birthYear);
    pen.headerNumber(231, 17, e.birthMonth);
    pen.headerNumber(237, 17, e.birthDay);
}

void printPayDates(LedgerPen &pen, const WithholdingLedger &ledger) {
    for (int m = 1; m <= 12; ++m) {
        double y = 23 + 10 * m;
        // Two-digit months start a millimetre further left.
        pen.number(m <= 9 ? 42 : 41, y, m);
        pen.text(48, y, ledger.payDayText[m], DayEnd);
    }
    for (int k = 1; k <= 3; ++k) {
        double y = 158 + 5 * k;
        pen.text(43, y, ledger.bonusMonthText[k], BonusMonthEnd);
        pen.text(48, y, ledger.bonusDayText[k], DayEnd);
    }
}

void printYearEnd(LedgerPen &pen, const LoadedYearRecord &rec) {
    const yearend::AdjustmentValues &v = rec.yearEnd;

    pen.offset(7);
    pen.column(241, YearEndBoxes,
               {
                   {63, v.salaryPaidTotal},
                   {68, v.bonusPaidTotal},
                   {73, v.totalPay},
                   {78, v.annualEmploymentIncome},
                   {83, v.socialInsuranceDeducted},
                   {88, v.declaredSocialInsurance},
                   {93, v.smallEnterpriseMutualAid},
                   {98, v.lifeDeductionTotal},
                   {103, v.casualtyDeductionTotal},
                   {108, v.spouseSpecialDeduction},
                   {113, v.basicAndDependantsDeduction},
                   {118, v.incomeDeductionsTotal},
                   {126, v.taxableIncome},
               });

    // The salary tax comes from the ledger's own total; bonus and overall tax from the
    // adjustment.
    pen.offset(6);
    pen.column(276, TaxBoxes,
               {
                   {65, rec.ledger.at(LedgerRow::salaryTotal, Q::withholdingTax)},
                   {69, v.bonusTaxTotal},
                   {74, v.taxWithheldTotal},
                   {127, v.computedAnnualTax},
                   {132, v.housingLoanCredit},
                   {137, v.annualTaxAfterCredit},
                   {142, v.flatRateReduction},
                   {148, v.finalAnnualTax},
                   {154, std::llabs(int64_t(v.adjustmentDifference))},
               });

    // Box ㉔ names both the excess and the shortfall; the one that does not apply is struck
    // out, both when there is no difference.
    const std::string Strike = "＝＝＝＝";
    if (v.adjustmentDifference >= 0) pen.text(186, 153, Strike);
    if (v.adjustmentDifference <= 0) pen.text(216, 153, Strike);

    // The long-term casualty note shows the old long-term premium, not the earthquake
    // premium kept beside it.
    pen.column(275, TaxBoxes,
               {
                   {83, rec.spouseHousing.spouseIncome},
                   {90, rec.insurance.lifeAmounts[8]},
                   {98, rec.insurance.casualtyAmounts[4]},
                   {109, rec.insurance.smallEnterpriseMutualAid},
               });
}

} // namespace

bool printLedgerSheet(ui::Printer &p, page::PrintOffsets &o, const LoadedYearRecord &rec) {
    const form::Drawing &blank = blankForm(Sheet::Ledger);
    p.setDocName(sheetDocument(Sheet::Ledger, rec));
    return page::runDocument(p, o, [&] {
        setUpSheetPage(p, blank);
        LedgerPen pen(p, o);

        // The era year of the tax year, a fixed text above the form's 年分.
        p.setFontSize(12);
        page::printText(p, 24, 29, "平");
        page::printText(p, 24, 34, "成");
        page::printText(p, 24, 39, "19");

        printHeader(pen, rec.employee);

        pen.size(11);
        pen.offset(0);
        printPayDates(pen, rec.ledger);

        // The amounts belong to the ledger slot of the loaded employee number; a number
        // outside the ledger's range has none, and the sheet stops here.
        if (!LedgerTable::holds(rec.employeeNumber)) rt::raise(rt::Err::OutOfRange);
        for (int m = 1; m <= 12; ++m)
            printRow(pen, rec.ledger, m, 23 + 10 * m);

        pen.offset(3);
        printRow(pen, rec.ledger, LedgerRow::salaryTotal, 23 + 10 * 13);

        pen.offset(5);
        for (int r = LedgerRow::bonus(1); r <= LedgerRow::bonus(3); ++r)
            printRow(pen, rec.ledger, r, 88 + 5 * r);

        pen.offset(-1);
        printRow(pen, rec.ledger, LedgerRow::bonusTotal, 194);

        printYearEnd(pen, rec);
    });
}

} // namespace printing
