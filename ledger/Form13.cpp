#include "ledger/Form13.h"
#include "common/App.h"
#include "store/Keys.h"
#include "store/Numbers.h"
#include "common/RecordTelling.h"
#include "store/Store.h"
#include "store/RecordFile.h"
#include "store/RtError.h"

using rt::RtError;
using Q = LedgerQuantity;

namespace {

// Grid: month, day, pay, tax; the half-year and year-end blocks stand to its right.
constexpr int ColumnWidth[4] = {44, 44, 120, 120};
constexpr int Left = 12, Top = 48, RowHeight = 24;
constexpr int SideLeft = Left + 44 + 44 + 120 + 120 + 24, SideWidth = 128;

// Month box (captioned with its month), then the day, pay and tax boxes of month k are
// Text(9k + 2), Text(9k + 3) and Text(9k + 7).
constexpr int MonthBox[13] = {0, 37, 36, 35, 33, 32, 31, 28, 27, 26, 24, 23, 22};

// Pay and tax boxes of the rows after the months.
constexpr int LaterPayBox[6] = {120, 129, 138, 147, 154, 165};
constexpr int LaterTaxBox[6] = {124, 133, 142, 151, 158, 169};

} // namespace

ui::Rect Form13::cell(int row, int col, int span) {
    int x = Left;
    for (int i = 0; i < col; ++i)
        x += ColumnWidth[i];
    int w = 0;
    for (int i = col; i < col + span; ++i)
        w += ColumnWidth[i];
    return {x, Top + row * RowHeight, w, RowHeight};
}

ui::Rect Form13::side(int row, int col, int span) {
    return {SideLeft + col * SideWidth, Top + row * RowHeight, span * SideWidth, RowHeight};
}

ui::Rect Form13::hiddenPlace() {
    return {Left, Top, 60, RowHeight};
}

ui::Rect Form13::endPlace() {
    return {SideLeft + 2 * SideWidth - 96, Top + 18 * RowHeight - 1, 96, 26};
}

ui::Look Form13::captionLook(int back) {
    return {.align = ui::Align::Center, .back = back, .locked = true};
}

ui::Look Form13::amountLook(int back) {
    return {.align = ui::Align::Right, .back = back, .locked = true};
}

ui::Look Form13::hiddenLook() {
    return {.visible = false};
}

Form13::Form13(ui::App &app)
    : ui::Screen(app, Name, "集計表", SideLeft + 2 * SideWidth + Left, Top + 19 * RowHeight + 44) {
    Text1.setText("月");
    Text2.setText("日");
    Text3.setText("給与支給額");
    Text7.setText("源泉所得税額");
    Text118.setText("合  計");
    Text119.setText("合  計");
    Text163.setText("総  計");
    Text18.setText("１月から６月までの計");
    Text14.setText("給与支給額");
    Text13.setText("源泉所得税額");
    Text19.setText("７月から１２月までの計");
    Text17.setText("給与支給額");
    Text15.setText("源泉所得税額");
    Text40.setText("年末調整の超過");
    Text42.setText("・不足の合計額");

    auto textBox = [&](int n) {
        return static_cast<ui::TextBox *>(&control("Text" + std::to_string(n)));
    };
    for (int month = 1; month <= LedgerRow::lastMonth; ++month) {
        textBox(MonthBox[month])->setText(num::dec(month));
        payBoxes_[size_t(month)] = textBox(9 * month + 3);
        taxBoxes_[size_t(month)] = textBox(9 * month + 7);
    }
    for (int row = LedgerRow::salaryTotal; row <= LedgerRow::grandTotal; ++row) {
        payBoxes_[size_t(row)] = textBox(LaterPayBox[row - LedgerRow::salaryTotal]);
        taxBoxes_[size_t(row)] = textBox(LaterTaxBox[row - LedgerRow::salaryTotal]);
    }

    onClick(Command36, &Form13::Command36_Click);
    onClick(Command5, &Form13::Command5_Click);
    onClick(Command29, &Form13::Command29_Click);
    onClick(Command35, &Form13::Command35_Click);
    onClick(Command37, &Form13::Command37_Click);
}

ui::TextBox &Form13::payBox(int row) const {
    if (row < 1 || row > LedgerRow::count) rt::raise(rt::Err::OutOfRange);
    return *payBoxes_[size_t(row)];
}

ui::TextBox &Form13::taxBox(int row) const {
    if (row < 1 || row > LedgerRow::count) rt::raise(rt::Err::OutOfRange);
    return *taxBoxes_[size_t(row)];
}

void Form13::Command36_Click() {
    taxYearTag = Text10.text();
}

// Sums the company's year: the year-end differences first, then the ledgers row by row. No
// file is written; a missing or short file only contributes what it holds.
void Form13::Command5_Click() {
    adjustmentDifferenceTotal = 0;
    for (int e = firstEmployee; e <= lastEmployee; ++e)
        ledgerTable.clearSlot(e);

    // Without a readable company nothing is summed: the figures of an earlier company would
    // otherwise stand under this one's name.
    bool haveCompany = false;
    try {
        int32_t code = num::readInt(Text161.text());
        if (code >= 1) {
            companyCode = code;
            haveCompany = true;
        }
    } catch (const RtError &) {
    }

    // Year-end differences. Employees without a record (not adjusted yet, or a number left
    // free) are passed over rather than ending the sum, so that the net covers the same
    // employees as the ledger sums below.
    // Files that are there but cannot be read whole: summed as far as their readable lines go,
    // and named in one message afterwards.
    // Files that may not be opened at all add nothing, and are named apart.
    std::string damaged, unreadable;
    auto note = [&](std::string &list, int e, store::Kind kind) {
        list += (list.empty() ? "" : "、") + std::string("個人コード ") + num::dec(e) + " の" +
                store::kindName(kind);
    };
    // Each number is probed through the store: a number without a file costs a look at the
    // folder, not an error raised and caught.
    auto probe = [&](int e, store::Kind kind) {
        const store::RecordId id =
            store::yearRecord(taxYearTag, keys::employeeKey(companyCode, e), kind);
        // Most numbers have no file: a look for the entry costs less than a read.
        if (!store::exists(id)) return store::Read{};
        store::Read r = store::peek(id);
        if (r.unreadable)
            note(unreadable, e, kind);
        else if (r.damaged())
            note(damaged, e, kind);
        return r;
    };
    int64_t difference = 0;
    for (int e = firstEmployee; haveCompany && e <= lastEmployee; ++e) {
        const store::Read r = probe(e, store::Kind::YearEndResult);
        if (r.missing()) continue;
        r.values([&](record::Reader &in) {
            for (int line = 1; line < 19; ++line)
                in.num();
            difference += in.num();
        });
    }

    // Ledgers: each employee's pay and tax of every row, the totals rows as stored.
    std::array<int64_t, LedgerRow::count + 1> pay{}, tax{};
    for (int e = firstEmployee; haveCompany && e <= lastEmployee; ++e) {
        const store::Read r = probe(e, store::Kind::Ledger);
        if (r.missing()) continue; // no ledger: the employee adds nothing
        r.values([&](record::Reader &in) { readLedgerFigures(in, ledgerTable, e); });
        for (int row = 1; row <= LedgerRow::count; ++row) {
            pay[size_t(row)] += ledgerTable.at(e, row, Q::pay);
            tax[size_t(row)] += ledgerTable.at(e, row, Q::withholdingTax);
        }
    }

    // A total beyond the amount range is refused as a whole rather than shown wrapped or cut.
    try {
        for (int row = 1; row <= LedgerRow::count; ++row)
            companyLedgerTotals[size_t(row)] = {num::toLong(pay[size_t(row)]),
                                                num::toLong(tax[size_t(row)])};
        adjustmentDifferenceTotal = num::toLong(difference);
        halfYear(1);
        halfYear(7);
    } catch (const RtError &e) {
        clearTotals();
        msgBox(e.description(), ui::MbExclamation, "集計表");
    }
    showTotals();
    Command29.press();
    Command35.press();
    if (!damaged.empty())
        msgBox(
            "次のファイルが壊れていて、全部を読み込めません。読み込めた分だけを集計しました。（" +
                damaged + "）",
            ui::MbExclamation, record::DamagedTitle);
    if (!unreadable.empty())
        msgBox(
            "次のファイルは読み込みが許可されていないため、開けません。集計には含めていません。（" +
                unreadable + "）",
            ui::MbExclamation, record::DamagedTitle);
}

void Form13::clearTotals() {
    companyLedgerTotals.fill({});
    adjustmentDifferenceTotal = 0;
}

void Form13::showTotals() {
    Text41.setText(num::formatAmount(adjustmentDifferenceTotal));
    for (int row = 1; row <= LedgerRow::count; ++row)
        payBox(row).setText(num::formatAmount(companyLedgerTotals[size_t(row)].pay));
    for (int row = 1; row <= LedgerRow::count; ++row)
        taxBox(row).setText(num::formatAmount(companyLedgerTotals[size_t(row)].withholdingTax));
}

Form13::PayAndTax Form13::halfYear(int firstMonth) const {
    int64_t pay = 0, tax = 0;
    for (int month = firstMonth; month < firstMonth + 6; ++month) {
        pay += companyLedgerTotals[size_t(month)].pay;
        tax += companyLedgerTotals[size_t(month)].withholdingTax;
    }
    return {num::toLong(pay), num::toLong(tax)};
}

// Months 1 to 6 of the last summing; bonuses are not part of a half year.
void Form13::Command29_Click() {
    try {
        firstHalfTotals = halfYear(1);
    } catch (const RtError &) {
        firstHalfTotals = {};
    }
    Text6.setText(num::formatAmount(firstHalfTotals.pay));
    Text5.setText(num::formatAmount(firstHalfTotals.withholdingTax));
}

void Form13::Command35_Click() {
    try {
        secondHalfTotals = halfYear(7);
    } catch (const RtError &) {
        secondHalfTotals = {};
    }
    Text9.setText(num::formatAmount(secondHalfTotals.pay));
    Text8.setText(num::formatAmount(secondHalfTotals.withholdingTax));
}

void Form13::Command37_Click() {
    endProgram();
}
