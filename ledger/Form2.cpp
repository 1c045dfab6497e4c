#include "ledger/Form2.h"
#include "common/App.h"
#include "store/Drive.h"
#include "store/Keys.h"
#include "store/Numbers.h"
#include "common/RecordTelling.h"
#include "store/Store.h"
#include "store/RecordFile.h"
#include "store/RtError.h"
#include "common/StoredText.h"

#include <optional>

using rt::RtError;
using Q = LedgerQuantity;

namespace {

constexpr int Grey = 0xE0E0E0;
constexpr int Cyan = 0xC0FFFF;

// Column widths in pixels: copy button / month, day, pay, calculate, social insurance, after
// social insurance, dependants, tax, year-end difference, tax again, row clear, payslip.
constexpr int ColumnWidth[12] = {28, 34, 84, 60, 76, 84, 28, 82, 76, 82, 28, 64};
constexpr int Left = 8, Top = 8, RowHeight = 22;

int columnX(int col) {
    int x = Left;
    for (int i = 0; i < col; ++i)
        x += ColumnWidth[i];
    return x;
}

// Grid number base of a ledger row: its box of column c is Text(base + c).
int rowBase(int row) {
    if (row <= LedgerRow::lastMonth) return 9 * row;
    if (row == LedgerRow::salaryTotal) return 117;
    if (row == LedgerRow::bonusTotal) return 151;
    if (row == LedgerRow::grandTotal) return 162;
    return 117 + 9 * (row - LedgerRow::salaryTotal); // bonuses
}

bool isTotalRow(int row) {
    return row == LedgerRow::salaryTotal || row == LedgerRow::bonusTotal ||
           row == LedgerRow::grandTotal;
}

// Pay days of the "日" presets 1 to 8; preset 9 blanks them.
const char *const MonthEnds[12] = {"31", "28", "31", "30", "31", "30",
                                   "31", "31", "30", "31", "30", "31"};
const char *const SameDay[9] = {"", "", "", "25", "20", "15", "10", "5", "1"};

const char *const CalculateTitle = "計算実行";
const char *const LedgerTitle = "源泉徴収簿";
const char *const ResetTitle = "源泉徴収簿データ削除";

// Why a date box cannot hold `t`: empty, or a whole number from 1 to `most` written in
// figures, is a month or a day.
std::optional<std::string> dateRefusal(const std::string &t, const std::string &name, int most) {
    if (t.empty()) return std::nullopt;
    int value = 0;
    bool figures = t.size() <= 2 && t[0] != '0';
    for (char c : t) {
        figures = figures && c >= '0' && c <= '9';
        value = value * 10 + (c - '0');
    }
    if (figures && value >= 1 && value <= most) return std::nullopt;
    return name + "には 1 から " + std::to_string(most) + " までの数字を入れてください。";
}

std::string dayPreset(int preset, int month) {
    if (preset == 1) return MonthEnds[month - 1];
    if (preset == 2) return month == 2 ? "28" : "30";
    if (preset >= 3 && preset <= 8) return SameDay[preset];
    return "";
}

} // namespace

// ---- Layout ----

ui::Rect Form2::cell(int row, int col, int span) {
    int w = 0;
    for (int i = col; i < col + span; ++i)
        w += ColumnWidth[i];
    return {columnX(col), Top + row * RowHeight, w, RowHeight};
}

ui::Rect Form2::side(int index) {
    return {columnX(10), Top + LedgerRow::salaryTotal * RowHeight + 2 + index * 30,
            ColumnWidth[10] + ColumnWidth[11], 26};
}

ui::Rect Form2::endPlace() {
    ui::Rect r = side(3);
    return {r.x + r.w - 60, r.y + 2, 60, 24};
}

ui::Rect Form2::hiddenPlace() {
    return {Left, Top, 60, RowHeight};
}

ui::Look Form2::headerLook() {
    return {.align = ui::Align::Center, .back = Grey, .locked = true};
}
ui::Look Form2::dayLook() {
    return {.align = ui::Align::Center, .maxLength = DayLimit};
}
ui::Look Form2::bonusMonthLook() {
    return {.align = ui::Align::Center, .maxLength = BonusMonthLimit};
}
ui::Look Form2::payLook() {
    return {.align = ui::Align::Right};
}
// A month's or a bonus's figures come from its calculation: Tab passes over them. One typed
// there by hand is read back by the next save, whichever row that save is for.
ui::Look Form2::figureLook() {
    return {.align = ui::Align::Right, .back = Grey, .tabStop = false};
}
ui::Look Form2::countLook() {
    return {.align = ui::Align::Center, .back = Grey, .tabStop = false};
}
ui::Look Form2::totalCaptionLook() {
    return {.align = ui::Align::Center, .back = Cyan, .locked = true};
}
// The totals are only computed, and no record holds the total rows' 人 and 年調過不足: what
// was typed there would be shown and never stored.
ui::Look Form2::totalLook() {
    return {.align = ui::Align::Right, .back = Cyan, .locked = true};
}
ui::Look Form2::totalCountLook() {
    return {.align = ui::Align::Center, .back = Cyan, .locked = true};
}
ui::Look Form2::hiddenTotalLook() {
    return {.visible = false, .back = Cyan};
}
ui::Look Form2::hiddenLook() {
    return {.visible = false};
}

Form2::Form2(ui::App &app)
    : ui::Screen(app, Name, "源泉徴収簿", columnX(12) + Left, Top + 19 * RowHeight + Top) {
    fontPt = 9;
    Text1.setText("月");
    Text3.setText("給与支給額");
    Text4.setText("社会保険料");
    Text5.setText("社保控除後");
    Text6.setText("人");
    Text7.setText("源泉所得税額");
    Text8.setText("年調過不足");
    Text9.setText("源泉所得税額");
    Text118.setText("合  計");
    Text119.setText("合  計");
    Text163.setText("総  計");

    for (int row = 1; row <= LedgerRow::count; ++row)
        for (int c = Day; c <= Tax2; ++c) {
            if (c == Day && isTotalRow(row)) continue;
            grid_[row][c] =
                static_cast<ui::TextBox *>(&control("Text" + std::to_string(rowBase(row) + c)));
        }

    // No save reads the second tax column (it repeats the first) nor 年調過不足 (nothing
    // writes it): neither takes typing.
    for (int row = 1; row <= LedgerRow::count; ++row)
        if (!isTotalRow(row))
            for (Column c : {Adjustment, Tax2})
                box(row, c).look.locked = true;

    // Tab order: each pay box is followed by its calculate button, months then bonuses; then
    // the dates down the grid, so that a date is followed by the next one; the rest keep the
    // order of declaration after them.
    ui::CommandButton *calc[15] = {&Command1,  &Command6,  &Command7,  &Command8,  &Command9,
                                   &Command10, &Command11, &Command12, &Command13, &Command14,
                                   &Command15, &Command16, &Command18, &Command19, &Command20};
    const int rows[15] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 15, 16};
    int next = 31 + 18; // after the pay boxes, their buttons and the 18 dates
    for (auto &c : controls())
        c->tabIndex = next++;
    for (int i = 0; i < 15; ++i) {
        box(rows[i], Pay).tabIndex = 2 * i + 1;
        calc[i]->tabIndex = 2 * i + 2;
    }
    int date = 31;
    for (int month = 1; month <= 12; ++month)
        box(month, Day).tabIndex = date++;
    for (ui::TextBox *b : {&Text127, &Text128, &Text136, &Text137, &Text145, &Text146})
        b->tabIndex = date++;

    // A row's date boxes hold a month or a day: a figure that is none (the pay typed one box
    // too far) is refused where it is typed.
    auto dateRule = [](ui::TextBox &b, std::string name, int most) {
        b.refuses = [name = std::move(name), most](const std::string &t) {
            return dateRefusal(t, name, most);
        };
    };
    for (int month = 1; month <= 12; ++month)
        dateRule(box(month, Day), std::to_string(month) + "月の支給日", 31);
    for (int b = 1; b <= 3; ++b) {
        const int row = LedgerRow::bonus(b);
        dateRule(bonusMonthBox(b), "賞与" + std::to_string(b) + "の月", 12);
        dateRule(box(row, Day), "賞与" + std::to_string(b) + "の日", 31);
    }

    onClick(Command36, &Form2::Command36_Click);
    onClick(Command2, &Form2::Command2_Click);
    onClick(Command3, &Form2::Command3_Click);
    onClick(Command17, &Form2::Command17_Click);
    onClick(Command21, &Form2::Command21_Click);
    onClick(Command22, &Form2::Command22_Click);
    onClick(Command23, &Form2::Command23_Click);
    onClick(Command37, &Form2::Command37_Click);
    onClick(Command60, &Form2::Command60_Click);
    onClick(Command47, &Form2::Command47_Click);
    onClick(Command46, &Form2::Command46_Click);
    onClick(Command45, &Form2::Command45_Click);
    onClick(Command44, &Form2::Command44_Click);
    onClick(Command43, &Form2::Command43_Click);
    onClick(Command42, &Form2::Command42_Click);
    onClick(Command41, &Form2::Command41_Click);
    onClick(Command40, &Form2::Command40_Click);
    onClick(Command39, &Form2::Command39_Click);
    onClick(Command38, &Form2::Command38_Click);
    onClick(Command5, &Form2::Command5_Click);
    onClick(Command59, &Form2::Command59_Click);
    onClick(Command1, &Form2::Command1_Click);
    onClick(Command6, &Form2::Command6_Click);
    onClick(Command7, &Form2::Command7_Click);
    onClick(Command8, &Form2::Command8_Click);
    onClick(Command9, &Form2::Command9_Click);
    onClick(Command10, &Form2::Command10_Click);
    onClick(Command11, &Form2::Command11_Click);
    onClick(Command12, &Form2::Command12_Click);
    onClick(Command13, &Form2::Command13_Click);
    onClick(Command14, &Form2::Command14_Click);
    onClick(Command15, &Form2::Command15_Click);
    onClick(Command16, &Form2::Command16_Click);
    onClick(Command18, &Form2::Command18_Click);
    onClick(Command19, &Form2::Command19_Click);
    onClick(Command20, &Form2::Command20_Click);
    onClick(Command24, &Form2::Command24_Click);
    onClick(Command25, &Form2::Command25_Click);
    onClick(Command26, &Form2::Command26_Click);
    onClick(Command27, &Form2::Command27_Click);
    onClick(Command28, &Form2::Command28_Click);
    onClick(Command29, &Form2::Command29_Click);
    onClick(Command30, &Form2::Command30_Click);
    onClick(Command31, &Form2::Command31_Click);
    onClick(Command32, &Form2::Command32_Click);
    onClick(Command33, &Form2::Command33_Click);
    onClick(Command34, &Form2::Command34_Click);
    onClick(Command35, &Form2::Command35_Click);
    onClick(Command4, &Form2::Command4_Click);
    onClick(Command48, &Form2::Command48_Click);
    onClick(Command49, &Form2::Command49_Click);
    onClick(Command50, &Form2::Command50_Click);
    onClick(Command51, &Form2::Command51_Click);
    onClick(Command52, &Form2::Command52_Click);
    onClick(Command53, &Form2::Command53_Click);
    onClick(Command54, &Form2::Command54_Click);
    onClick(Command55, &Form2::Command55_Click);
    onClick(Command56, &Form2::Command56_Click);
    onClick(Command57, &Form2::Command57_Click);
    onClick(Command58, &Form2::Command58_Click);
    onKey(Text12, &Form2::Text12_KeyPress);
    onKey(Text21, &Form2::Text21_KeyPress);
    onKey(Text30, &Form2::Text30_KeyPress);
    onKey(Text39, &Form2::Text39_KeyPress);
    onKey(Text48, &Form2::Text48_KeyPress);
    onKey(Text57, &Form2::Text57_KeyPress);
    onKey(Text66, &Form2::Text66_KeyPress);
    onKey(Text75, &Form2::Text75_KeyPress);
    onKey(Text84, &Form2::Text84_KeyPress);
    onKey(Text93, &Form2::Text93_KeyPress);
    onKey(Text102, &Form2::Text102_KeyPress);
    onKey(Text111, &Form2::Text111_KeyPress);
    onKey(Text129, &Form2::Text129_KeyPress);
    onKey(Text138, &Form2::Text138_KeyPress);
    onKey(Text147, &Form2::Text147_KeyPress);
}

ui::TextBox &Form2::box(int row, Column c) const {
    ui::TextBox *b = row >= 1 && row <= LedgerRow::count ? grid_[row][c] : nullptr;
    if (!b) rt::raise(rt::Err::OutOfRange);
    return *b;
}

// ---- Start-up and year tag ----

// At the first touch Text10 is still empty, so the tag stays empty until nenGO runs again.
void Form2::Form_Load() {
    Command36.press();
}

void Form2::Command36_Click() {
    ledgerYearTag = Text10.text();
}

// ---- Save ----

void Form2::Command22_Click() {
    std::optional<PendingPay> *p = writtenBackBy(ui::pressedBy(*this));
    if (p && unsavedWriteBack_ == ui::currentOperation()) return;
    const bool saved = saveLedger();
    if (!p || !*p || !(*p)->writtenBack) return;
    // The data deletion's own month 1 goes on to its copy, which stores the year blank.
    if (!saved && ui::clerkScreen() != this) {
        putRowBack(**p);
        unsavedWriteBack_ = ui::currentOperation();
    }
    p->reset();
}

// True only when the ledger file holds what the screen shows.
bool Form2::saveLedger() {
    if (!recordsStillShown() || !settlePendingPay()) return false;
    // The employee the boxes name, read once for the guard, the damage question and the file.
    // Boxes that do not read are told where the save takes them.
    std::optional<int32_t> company, number, key;
    std::optional<std::string> path;
    std::optional<RtError> unnamed;
    try {
        company = num::readLong(Text161.text());
        number = num::readLong(Text162.text());
        key = keys::employeeKey(*company, *number);
        path = keys::yearFilePath(ledgerYearTag, *key, store::Kind::Ledger);
    } catch (const RtError &e) {
        unnamed = e;
    }
    // The pay days and bonus dates are stored texts: one a record cannot hold is refused before
    // anything is handed on or written.
    std::vector<stored::NamedBox> days;
    for (int month = 1; month <= 12; ++month)
        days.push_back({&box(month, Day), std::to_string(month) + "月の支給日"});
    const ui::TextBox *bonusDays[] = {&Text127, &Text128, &Text136, &Text137, &Text145, &Text146};
    for (int i = 0; i < 6; ++i)
        days.push_back(
            {bonusDays[i], "賞与" + std::to_string(i / 2 + 1) + (i % 2 == 0 ? "の月" : "の日")});
    if (const auto told = stored::refusal(days)) {
        refuseSave(*told, caption());
        return false;
    }
    try {
        // A figure typed into a month's or a bonus's boxes is stored by the next save, whichever
        // row it is for: the month's totals read only the months, the bonus's only the bonuses.
        if (LedgerTable::holds(ledgerEmployeeNumber)) {
            salaryTotals();
            bonusTotals();
        }
        const int e = ledgerEmployeeNumber;
        // Totals that cannot be added (a year beyond the amount range) would be stored not
        // adding up: the save is refused here, told, and the file keeps its last good state.
        for (Q q :
             {Q::pay, Q::socialInsuranceTotal, Q::payAfterSocialInsurance, Q::withholdingTax}) {
            int64_t months = 0, bonuses = 0;
            for (int m = 1; m <= LedgerRow::lastMonth; ++m)
                months += ledgerTable.at(e, m, q);
            for (int b = 1; b <= 3; ++b)
                bonuses += ledgerTable.at(e, LedgerRow::bonus(b), q);
            num::toLong(months);
            num::toLong(bonuses);
        }
        // A stored ledger that could not be read is replaced only when the user says so.
        // (A number outside the table is refused below, before anything is written.)
        if (key && LedgerTable::holds(*number) &&
            !store::mayReplace(store::yearRecord(ledgerYearTag, *key, store::Kind::Ledger)))
            return false;

        // A date a clear blanked keeps the text stored.
        auto takeDay = [&](int i, const ui::TextBox &b) {
            if (!b.blanked()) ledgerDayTexts[size_t(i)] = b.text();
        };
        for (int month = 1; month <= 12; ++month)
            takeDay(month, box(month, Day));
        takeDay(13, Text127);
        takeDay(14, Text128);
        takeDay(15, Text136);
        takeDay(16, Text137);
        takeDay(17, Text145);
        takeDay(18, Text146);

        addGrandTotals();

        pushYearTotal("Text25", LedgerRow::grandTotal, Q::pay);
        pushYearTotal("Text26", LedgerRow::grandTotal, Q::withholdingTax);
        pushYearTotal("Text29", LedgerRow::grandTotal, Q::socialInsuranceTotal);
        // The totals are this employee's: the screens that take them are told whose, so that
        // a screen still showing another employee (the employee screen's recall moves the
        // ledger alone) loads this one's records before it stores anything.
        for (const char *form : {"Form4", "Form5"})
            pushEmployee(form);
        app.push("Form5", "Text48", num::dec(ledgerTable.at(e, 12, Q::dependantCount)));
        app.push(
            "Form4", "Text91",
            num::formatAmount(ledgerTable.at(e, LedgerRow::grandTotal, Q::socialInsuranceTotal)));
        {
            // Their records are rewritten on the ledger's behalf: a damaged one stays as it is.
            store::LeaveAlone keep;
            app.press("Form4", "Command1");
            // Once the dependants screen has run in this program, an employee without a record
            // gets the one it gives for him; before that it writes nothing.
            app.press("Form5", "Command3");
        }

        if (company) ledgerCompanyCode = *company;
        if (number) ledgerEmployeeNumber = *number;
        if (unnamed) throw *unnamed;

        // The record is complete in memory before the file is touched, and the writer
        // replaces the old file only once the new one is whole.
        const int s = ledgerEmployeeNumber;
        record::Writer w;
        for (Q q : {Q::pay, Q::socialInsuranceTotal, Q::payAfterSocialInsurance})
            for (int row = 1; row <= LedgerRow::count; ++row)
                w.num(ledgerTable.at(s, row, q));
        for (int row = 1; row <= LedgerRow::lastMonth; ++row)
            w.num(ledgerTable.at(s, row, Q::dependantCount));
        for (int b = 1; b <= 3; ++b)
            w.num(ledgerTable.at(s, LedgerRow::bonus(b), Q::dependantCount));
        for (int row = 1; row <= LedgerRow::count; ++row)
            w.num(ledgerTable.at(s, row, Q::withholdingTax));
        for (int i = 1; i <= 18; ++i)
            w.text(ledgerDayTexts[i]);
        w.spares(1, 12);
        // A write that fails is told by the store, and the screen keeps what it shows.
        const bool written =
            store::save(store::yearRecord(ledgerYearTag, *key, store::Kind::Ledger), w).written();
        if (written) {
            sourceLoaded(*key);
        } else {
            // What this operation handed the other screens (the year-end's totals, December's
            // dependants) is not in the ledger: it goes, so that no later save there uses it.
            for (const char *form : {"Form3", "Form4", "Form5"})
                if (ui::Screen *s = app.existing(form)) s->takeBackPushes();
        }
        return written;
    } catch (const RtError &e) {
        refuseSave(e.description(), "メモリー不足により登録不可");
    }
    return false;
}

// The grand total row from the salary and bonus totals; raises when they do not add up.
void Form2::addGrandTotals() {
    const int e = ledgerEmployeeNumber;
    for (Q q : {Q::pay, Q::socialInsuranceTotal, Q::payAfterSocialInsurance, Q::withholdingTax}) {
        int32_t sum = num::toLong(int64_t(ledgerTable.at(e, LedgerRow::salaryTotal, q)) +
                                  ledgerTable.at(e, LedgerRow::bonusTotal, q));
        ledgerTable.at(e, LedgerRow::grandTotal, q) = sum;
        box(LedgerRow::grandTotal, q == Q::pay                       ? Pay
                                   : q == Q::socialInsuranceTotal    ? Social
                                   : q == Q::payAfterSocialInsurance ? After
                                                                     : Tax)
            .setText(num::formatAmount(sum));
        if (q == Q::withholdingTax) Text171.setText(num::formatAmount(sum));
    }
}

// The monthly calculation and the copies save twice in one operation (the salary totals
// save, then they do): the same refusal is told once. The totals themselves tell nothing, so
// a year beyond the amount range is told here alone.
void Form2::refuseSave(const std::string &message, const std::string &title) {
    if (saveRefusalTold_ == std::pair{ui::currentOperation(), message}) return;
    saveRefusalTold_ = {ui::currentOperation(), message};
    msgBox(message, ui::MbExclamation, title);
}

void Form2::pushYearTotal(const char *boxName, int row, LedgerQuantity q) {
    pushEmployee("Form3");
    app.push("Form3", boxName, num::formatAmount(ledgerTable.at(ledgerEmployeeNumber, row, q)));
}

void Form2::pushEmployee(const char *form) {
    app.push(form, "Text161", Text161.text());
    app.push(form, "Text162", Text162.text());
}

// The year-end screen's salary, bonus and grand totals of the loaded employee.
void Form2::pushYearTotals() {
    pushYearTotal("Text2", LedgerRow::salaryTotal, Q::pay);
    pushYearTotal("Text22", LedgerRow::salaryTotal, Q::withholdingTax);
    pushYearTotal("Text23", LedgerRow::bonusTotal, Q::pay);
    pushYearTotal("Text24", LedgerRow::bonusTotal, Q::withholdingTax);
    pushYearTotal("Text25", LedgerRow::grandTotal, Q::pay);
    pushYearTotal("Text26", LedgerRow::grandTotal, Q::withholdingTax);
    pushYearTotal("Text29", LedgerRow::grandTotal, Q::socialInsuranceTotal);
}

// ---- Load ----

void Form2::Command2_Click() {
    try {
        ledgerCompanyCode = num::readLong(Text161.text());
        ledgerEmployeeNumber = num::readLong(Text162.text());
        int32_t key = keys::employeeKey(ledgerCompanyCode, ledgerEmployeeNumber);
        const store::RecordId id = store::yearRecord(ledgerYearTag, key, store::Kind::Ledger);
        id.path(); // a key beyond the file numbers ends the load before the grid is cleared
        Command3.press();

        // Neither a missing nor a damaged ledger may leave in the slot what an employee with
        // the same number in another company (or a deleted one) left there, or the next save
        // would write that employee's months into this employee's file.
        const int e = ledgerEmployeeNumber;
        if (LedgerTable::holds(e)) {
            ledgerTable.clearSlot(e);
            for (auto &t : ledgerDayTexts)
                t.clear();
        }
        sourceLoading();
        const store::Read r = store::read(id);
        sourceLoaded(key);
        // A number the table has no room for is shown but never stored.
        if (!LedgerTable::holds(e)) {
            sourceChanged();
            return;
        }
        if (r.missing()) {
            // The year-end screen's totals are this employee's too: none yet.
            pushYearTotals();
            return;
        }

        // A damaged ledger shows what its own lines still give, so that a replacement the
        // user agrees to keeps it; the rest stays empty.
        r.values([&](record::Reader &in) {
            readLedgerFigures(in, ledgerTable, e);
            for (int i = 1; i <= 18; ++i)
                ledgerDayTexts[i] = in.text();
        });

        auto amount = [&](int row, Q q) { return num::formatAmount(ledgerTable.at(e, row, q)); };
        for (int month = 1; month <= 12; ++month)
            box(month, Day).setText(ledgerDayTexts[month]);
        for (int row = 1; row <= LedgerRow::count; ++row)
            box(row, Pay).setText(amount(row, Q::pay));
        for (int row = 1; row <= LedgerRow::count; ++row)
            box(row, Social).setText(amount(row, Q::socialInsuranceTotal));
        for (int row = 1; row <= LedgerRow::count; ++row)
            box(row, After).setText(amount(row, Q::payAfterSocialInsurance));
        for (int row = 1; row <= LedgerRow::count; ++row)
            if (!isTotalRow(row))
                box(row, Dependants).setText(num::dec(ledgerTable.at(e, row, Q::dependantCount)));
        for (int row = 1; row <= LedgerRow::count; ++row)
            box(row, Tax).setText(amount(row, Q::withholdingTax));
        for (int row = 1; row <= LedgerRow::count; ++row)
            box(row, Tax2).setText(amount(row, Q::withholdingTax));
        Text127.setText(ledgerDayTexts[13]);
        Text128.setText(ledgerDayTexts[14]);
        Text136.setText(ledgerDayTexts[15]);
        Text137.setText(ledgerDayTexts[16]);
        Text145.setText(ledgerDayTexts[17]);
        Text146.setText(ledgerDayTexts[18]);

        pushYearTotals();
    } catch (const RtError &) {
        // Silent: what was done before the failing step stays done.
    }
}

// ---- Totals ----

void Form2::Command17_Click() {
    ++salaryTotalsStarted_;
    if (!recordsStillShown() || !settlePendingPay()) return;
    if (addSalaries()) ++salaryTotalsCompleted_;
    Command22.press();
}

// The salary totals from the table's pays and the boxes' other figures; false when they do not
// add up.
bool Form2::addSalaries() {
    try {
        salaryTotals();
        return true;
    } catch (const RtError &) {
        // A year's total beyond the amount range: the save adds the months again, refuses
        // them and tells it, once however many saves the operation presses.
        return false;
    }
}

void Form2::salaryTotals() {
    const int e = ledgerEmployeeNumber;
    const int total = LedgerRow::salaryTotal;
    // The pay comes from the table; the other figures are taken back from the boxes, an
    // unreadable box counting as 0 while it keeps its text.
    auto sumMonths = [&](Q q) {
        int64_t sum = 0;
        for (int m = 1; m <= 12; ++m)
            sum += ledgerTable.at(e, m, q);
        return ledgerTable.at(e, total, q) = num::toLong(sum);
    };
    auto readMonths = [&](Column c, Q q) {
        for (int m = 1; m <= 12; ++m)
            readBack(box(m, c), ledgerTable.at(e, m, q));
    };
    Text120.setText(num::formatAmount(sumMonths(Q::pay)));
    readMonths(Social, Q::socialInsuranceTotal);
    Text121.setText(num::formatAmount(sumMonths(Q::socialInsuranceTotal)));
    readMonths(After, Q::payAfterSocialInsurance);
    Text122.setText(num::formatAmount(sumMonths(Q::payAfterSocialInsurance)));
    readMonths(Tax, Q::withholdingTax);
    readMonths(Dependants, Q::dependantCount);
    int32_t tax = sumMonths(Q::withholdingTax);
    Text124.setText(num::formatAmount(tax));
    Text126.setText(num::formatAmount(tax));
    pushYearTotal("Text2", total, Q::pay);
    pushYearTotal("Text22", total, Q::withholdingTax);
}

void Form2::Command21_Click() {
    if (!recordsStillShown() || !settlePendingPay()) return;
    addBonuses();
}

void Form2::addBonuses() {
    try {
        bonusTotals();
    } catch (const RtError &) {
        // Not told here: the save that the bonus screen presses next adds the bonuses again,
        // refuses them and tells it.
    }
}

void Form2::bonusTotals() {
    const int e = ledgerEmployeeNumber;
    const int total = LedgerRow::bonusTotal;
    auto sumBonuses = [&](Q q) {
        int64_t sum = 0;
        for (int b = 1; b <= 3; ++b)
            sum += ledgerTable.at(e, LedgerRow::bonus(b), q);
        return ledgerTable.at(e, total, q) = num::toLong(sum);
    };
    auto readBonuses = [&](Column c, Q q) {
        for (int b = 1; b <= 3; ++b)
            readBack(box(LedgerRow::bonus(b), c), ledgerTable.at(e, LedgerRow::bonus(b), q));
    };
    Text154.setText(num::formatAmount(sumBonuses(Q::pay)));
    readBonuses(Social, Q::socialInsuranceTotal);
    Text155.setText(num::formatAmount(sumBonuses(Q::socialInsuranceTotal)));
    readBonuses(After, Q::payAfterSocialInsurance);
    Text156.setText(num::formatAmount(sumBonuses(Q::payAfterSocialInsurance)));
    readBonuses(Tax, Q::withholdingTax);
    int32_t tax = sumBonuses(Q::withholdingTax);
    Text158.setText(num::formatAmount(tax));
    Text160.setText(num::formatAmount(tax));
    readBonuses(Dependants, Q::dependantCount);
    pushYearTotal("Text23", total, Q::pay);
    pushYearTotal("Text24", total, Q::withholdingTax);
}

// ---- Clearing ----

// Blanks exactly what the load fills.
void Form2::Command3_Click() {
    for (int row = 1; row <= LedgerRow::count; ++row) {
        for (Column c : {Pay, Social, After, Tax, Tax2})
            box(row, c).blank();
        if (!isTotalRow(row)) {
            box(row, Day).blank();
            box(row, Dependants).blank();
        }
    }
    for (ui::TextBox *b : {&Text127, &Text136, &Text145})
        b->blank();
}

void Form2::clearMonthRow(int month) {
    for (int c = Day; c <= Tax2; ++c)
        box(month, Column(c)).blank();
}

void Form2::Command47_Click() {
    clearMonthRow(1);
}
void Form2::Command46_Click() {
    clearMonthRow(2);
}
void Form2::Command45_Click() {
    clearMonthRow(3);
}
void Form2::Command44_Click() {
    clearMonthRow(4);
}
void Form2::Command43_Click() {
    clearMonthRow(5);
}
void Form2::Command42_Click() {
    clearMonthRow(6);
}
void Form2::Command41_Click() {
    clearMonthRow(7);
}
void Form2::Command40_Click() {
    clearMonthRow(8);
}
void Form2::Command39_Click() {
    clearMonthRow(9);
}
void Form2::Command38_Click() {
    clearMonthRow(10);
}
void Form2::Command23_Click() {
    clearMonthRow(11);
}
void Form2::Command5_Click() {
    clearMonthRow(12);
}

// ---- Pay-day presets ----

// Each press moves the counter on by one, 1 to 9 and round again.
void Form2::Command60_Click() {
    int64_t n = int64_t(num::readLongOr0(Text2.text())) + 1;
    if (n == 10) n = 1; // 9 presets, then round again
    Text2.setText(num::dec(n));
    if (n < 1 || n > 9) return;
    for (int month = 1; month <= 12; ++month)
        box(month, Day).setText(dayPreset(int(n), month));
}

// ---- End ----

void Form2::Command37_Click() {
    endProgram();
}

// ---- Enter in a pay box runs that row's calculation ----

void Form2::Text12_KeyPress(int &k) {
    if (k == 13) Command1.press();
}
void Form2::Text21_KeyPress(int &k) {
    if (k == 13) Command6.press();
}
void Form2::Text30_KeyPress(int &k) {
    if (k == 13) Command7.press();
}
void Form2::Text39_KeyPress(int &k) {
    if (k == 13) Command8.press();
}
void Form2::Text48_KeyPress(int &k) {
    if (k == 13) Command9.press();
}
void Form2::Text57_KeyPress(int &k) {
    if (k == 13) Command10.press();
}
void Form2::Text66_KeyPress(int &k) {
    if (k == 13) Command11.press();
}
void Form2::Text75_KeyPress(int &k) {
    if (k == 13) Command12.press();
}
void Form2::Text84_KeyPress(int &k) {
    if (k == 13) Command13.press();
}
void Form2::Text93_KeyPress(int &k) {
    if (k == 13) Command14.press();
}
void Form2::Text102_KeyPress(int &k) {
    if (k == 13) Command15.press();
}
void Form2::Text111_KeyPress(int &k) {
    if (k == 13) Command16.press();
}
void Form2::Text129_KeyPress(int &k) {
    if (k == 13) Command18.press();
}
void Form2::Text138_KeyPress(int &k) {
    if (k == 13) Command19.press();
}
void Form2::Text147_KeyPress(int &k) {
    if (k == 13) Command20.press();
}

// ---- Month and bonus calculation buttons ----

// The company and employee of the screen, from its own boxes, once the check before every save
// lets them be stored. Without a readable employee inside the table nothing can be stored, so
// the caller ends quietly.
bool Form2::takeKeys() {
    if (!recordsStillShown()) return false;
    try {
        ledgerCompanyCode = num::readLong(Text161.text());
        int32_t employee = num::readLong(Text162.text());
        if (!LedgerTable::holds(employee)) return false;
        ledgerEmployeeNumber = employee;
        return true;
    } catch (const RtError &) {
        return false;
    }
}

// Hands the typed pay of a row to its calculation. A pay that is not a number or beyond the
// amount range is refused with a message: storing 0 instead would lose the month without a
// word.
bool Form2::takePay(ui::TextBox &payBox, int row, int32_t &pay) {
    try {
        pay = num::readStoredAmount(payBox.text());
    } catch (const RtError &e) {
        msgBox(e.description(), ui::MbExclamation, CalculateTitle);
        return false;
    }
    std::optional<PendingPay> &p = pendingPay_[calculationOf(row)];
    // Pressed again for the row whose calculation was left: the pay typed now replaces the
    // one handed over before, and the box keeps it.
    if (p && !p->writtenBack && p->row == row) p.reset();
    static_cast<void>(settlePendingPay()); // the clerk's own press: no write-back
    // The screen given another row leaves the one it had; pressed again for the same row it
    // keeps what the clerk typed.
    if (p && p->row != row) takeBack(p);
    p = PendingPay{.row = row, .pay = pay, .key = sourceKey().value_or(0)};
    return true;
}

size_t Form2::calculationOf(int row) {
    return row <= LedgerRow::lastMonth ? 0 : 1;
}

void Form2::takeBack(std::optional<PendingPay> &p) {
    const int row = p->row;
    p.reset();
    if (!LedgerTable::holds(ledgerEmployeeNumber)) return;
    // A row a clear has blanked since stays blank, its pay kept in the table with the rest.
    if (!box(row, Pay).blanked())
        box(row, Pay).setText(num::formatAmount(ledgerTable.at(ledgerEmployeeNumber, row, Q::pay)));
}

bool Form2::settlePendingPay() {
    static const char *const screens[] = {"Form8", "Form9"};
    const ui::Screen *by = ui::pressedBy(*this);
    // A calculation handed over for another employee writes its row back into this one's
    // grid: nothing of it is stored, and the grid shows the table again.
    if (std::optional<PendingPay> *writer = writtenBackBy(by);
        writer && *writer && (*writer)->key != sourceKey().value_or(0)) {
        if (unsavedWriteBack_ != ui::currentOperation()) {
            unsavedWriteBack_ = ui::currentOperation();
            writer->reset();
            app.tellOnce(*this, record::OtherEmployeeMessage, LedgerTitle);
            Command2.press();
        }
        return false;
    }
    for (size_t i = 0; i < pendingPay_.size(); ++i) {
        std::optional<PendingPay> &p = pendingPay_[i];
        if (!p) continue;
        if (p->writtenBack) continue;
        if (by && by->name == screens[i]) {
            if (!LedgerTable::holds(ledgerEmployeeNumber)) continue;
            for (Q q : {Q::pay, Q::socialInsuranceTotal, Q::payAfterSocialInsurance,
                        Q::dependantCount, Q::withholdingTax})
                p->before[size_t(q)] = ledgerTable.at(ledgerEmployeeNumber, p->row, q);
            ledgerTable.at(ledgerEmployeeNumber, p->row, Q::pay) = p->pay;
            p->writtenBack = true;
            continue;
        }
        const ui::Screen *calculation = app.existing(screens[i]);
        if (!calculation || !calculation->shown()) takeBack(p);
    }
    return true;
}

std::optional<Form2::PendingPay> *Form2::writtenBackBy(const ui::Screen *by) {
    if (!by) return nullptr;
    if (by->name == "Form8") return &pendingPay_[0];
    if (by->name == "Form9") return &pendingPay_[1];
    return nullptr;
}

// The row as it was before its write-back, the pay box keeping the pay typed so that the
// calculation can be pressed again; the totals follow.
void Form2::putRowBack(const PendingPay &p) {
    const int e = ledgerEmployeeNumber;
    if (!LedgerTable::holds(e)) return;
    for (Q q : {Q::pay, Q::socialInsuranceTotal, Q::payAfterSocialInsurance, Q::dependantCount,
                Q::withholdingTax})
        ledgerTable.at(e, p.row, q) = p.before[size_t(q)];
    auto amount = [&](Q q) { return num::formatAmount(ledgerTable.at(e, p.row, q)); };
    box(p.row, Social).setText(amount(Q::socialInsuranceTotal));
    box(p.row, After).setText(amount(Q::payAfterSocialInsurance));
    box(p.row, Dependants).setText(num::dec(ledgerTable.at(e, p.row, Q::dependantCount)));
    box(p.row, Tax).setText(amount(Q::withholdingTax));
    box(p.row, Tax2).setText(amount(Q::withholdingTax));
    if (calculationOf(p.row) == 0)
        addSalaries();
    else
        addBonuses();
    try {
        addGrandTotals();
    } catch (const RtError &) {
        // Told by the save that was refused for it.
    }
}

void Form2::readBack(ui::TextBox &b, int32_t &cell) const {
    if (!b.blanked()) cell = num::readLongOr0(b.text());
}

bool Form2::recordsStillShown() {
    // The employee the boxes name where the table holds his number (a company chosen without a
    // new employee leaves the grid as it was: refused), otherwise the grid's own (boxes that do
    // not read fail their own way); none before the grid was first loaded. A calculation still
    // open keeps its row: its pay is not in the table, so what a load shows is what an abandoned
    // one leaves.
    std::optional<int32_t> key = sourceKey();
    try {
        const int32_t number = num::readLong(Text162.text());
        if (key && LedgerTable::holds(number))
            key = keys::employeeKey(num::readLong(Text161.text()), number);
    } catch (const RtError &) {
    }
    return mayStore(key, LedgerTitle);
}

std::optional<int32_t> Form2::boxesKey() const {
    return employeeKeyOf(Text161, Text162);
}

std::vector<std::string> Form2::shownRecords(int32_t key) const {
    return {store::yearRecord(ledgerYearTag, key, store::Kind::Ledger).path()};
}

void Form2::loadFromRecords() {
    Command2.press();
}

// Hands the month's pay to the monthly calculation; the calculation writes the row back and
// runs the totals and the save.
void Form2::calculateMonth(int month) {
    // A load the records changed under the screen call for keeps the pay typed.
    const std::string typed = box(month, Pay).text();
    if (!takeKeys()) return;
    if (box(month, Pay).text() != typed) box(month, Pay).edit(typed);
    int32_t pay = 0;
    if (!takePay(box(month, Pay), month, pay)) return;
    app.press("Form8", "Command7");
    app.show("Form8");
    app.push("Form8", "Label3", num::formatAmount(pay));
    app.push("Form8", "Text3", num::dec(month));
    ledgerYearTag = Text10.text();
    app.push("Form8", "Text11", ledgerYearTag);
    app.push("Form8", "Text161", num::dec(ledgerCompanyCode));
    app.push("Form8", "Text162", num::dec(ledgerEmployeeNumber));
}

// The bonus screen knows no employee: it writes into whichever one this screen shows.
void Form2::calculateBonus(int bonus) {
    ui::TextBox &amountBox = box(LedgerRow::bonus(bonus), Pay);
    const std::string typed = amountBox.text();
    if (!takeKeys()) return;
    if (amountBox.text() != typed) amountBox.edit(typed);
    int32_t amount = 0;
    if (!takePay(box(LedgerRow::bonus(bonus), Pay), LedgerRow::bonus(bonus), amount)) return;
    app.press("Form9", "Command10");
    app.show("Form9");
    app.push("Form9", "Label3", num::formatAmount(amount));
    app.push("Form9", "Text3", num::dec(bonus));
    app.push("Form9", "Text28", num::dec(bonus));
}

void Form2::Command1_Click() {
    calculateMonth(1);
}
void Form2::Command6_Click() {
    calculateMonth(2);
}
void Form2::Command7_Click() {
    calculateMonth(3);
}
void Form2::Command8_Click() {
    calculateMonth(4);
}
void Form2::Command9_Click() {
    calculateMonth(5);
}
void Form2::Command10_Click() {
    calculateMonth(6);
}
void Form2::Command11_Click() {
    calculateMonth(7);
}
void Form2::Command12_Click() {
    calculateMonth(8);
}
void Form2::Command13_Click() {
    calculateMonth(9);
}
void Form2::Command14_Click() {
    calculateMonth(10);
}
void Form2::Command15_Click() {
    calculateMonth(11);
}
void Form2::Command16_Click() {
    calculateMonth(12);
}
void Form2::Command18_Click() {
    calculateBonus(1);
}
void Form2::Command19_Click() {
    calculateBonus(2);
}
void Form2::Command20_Click() {
    calculateBonus(3);
}

// ---- Copying a month forward ----

// Month n's figures as the table holds them go into every later month, then the totals and
// the save. Month 1 takes its after-insurance figure from the box first, month 3 its pay;
// months 2 to 11 show their own figures from the table again (month 3 and 7 to 11 the pay
// too), so a hand edit there is replaced before the totals read the boxes back.
void Form2::CopyMonthForward(int n) {
    if (!recordsStillShown()) return;
    static_cast<void>(settlePendingPay());
    const int e = ledgerEmployeeNumber;
    if (!LedgerTable::holds(e)) return;

    // The boxes read first, so that a refused figure leaves everything as it was; a box a
    // clear blanked gives the table's figure.
    int32_t typedPay = ledgerTable.at(e, 3, Q::pay),
            typedAfter = ledgerTable.at(e, 1, Q::payAfterSocialInsurance);
    try {
        if (n == 3 && !Text30.blanked()) typedPay = num::readStoredAmount(Text30.text());
        if (n == 1 && !Text14.blanked()) typedAfter = num::readStoredAmount(Text14.text());
    } catch (const RtError &err) {
        msgBox(err.description(), ui::MbExclamation, LedgerTitle);
        return;
    }
    const bool ownPay = n == 3 || n >= 7;
    const bool ownFigures = n >= 2;

    auto copy = [&](Q q, Column c, bool own) {
        for (int m = n + 1; m <= 12; ++m)
            ledgerTable.at(e, m, q) = ledgerTable.at(e, n, q);
        for (int m = own ? n : n + 1; m <= 12; ++m)
            box(m, c).setText(num::formatAmount(ledgerTable.at(e, m, q)));
    };
    if (n == 3) ledgerTable.at(e, 3, Q::pay) = typedPay;
    copy(Q::pay, Pay, ownPay);
    copy(Q::socialInsuranceTotal, Social, ownFigures);
    if (n == 1) ledgerTable.at(e, 1, Q::payAfterSocialInsurance) = typedAfter;
    copy(Q::payAfterSocialInsurance, After, ownFigures);
    copy(Q::withholdingTax, Tax, ownFigures);
    copy(Q::dependantCount, Dependants, ownFigures);
    for (int m = ownFigures ? n : n + 1; m <= 12; ++m)
        box(m, Tax2).setText(num::formatAmount(ledgerTable.at(e, m, Q::withholdingTax)));

    // When the totals fail (a year beyond the amount range) their own save has refused them
    // and told it; the file keeps its last good state and nothing is pressed again.
    const int before = salaryTotalsCompleted_;
    Command17.press();
    if (salaryTotalsCompleted_ != before) Command22.press();
}

void Form2::Command24_Click() {
    CopyMonthForward(1);
}
void Form2::Command25_Click() {
    CopyMonthForward(2);
}
void Form2::Command26_Click() {
    CopyMonthForward(3);
}
void Form2::Command27_Click() {
    CopyMonthForward(4);
}
void Form2::Command28_Click() {
    CopyMonthForward(5);
}
void Form2::Command29_Click() {
    CopyMonthForward(6);
}
void Form2::Command30_Click() {
    CopyMonthForward(7);
}
void Form2::Command31_Click() {
    CopyMonthForward(8);
}
void Form2::Command32_Click() {
    CopyMonthForward(9);
}
void Form2::Command33_Click() {
    CopyMonthForward(10);
}
void Form2::Command34_Click() {
    CopyMonthForward(11);
}
// The last month has nothing to copy into.
void Form2::Command35_Click() {}

// ---- Data deletion ----

// The ledger becomes zeros through the ordinary roads: month 1 calculated from an empty pay,
// copied into the whole year, and the three bonuses entered empty. No file is deleted.
void Form2::Command59_Click() {
    // Every step works on the chosen employee; without one the calculation screens would
    // write into whatever employee and month they held last.
    bool chosen = false;
    try {
        num::readLong(Text161.text());
        chosen = LedgerTable::holds(num::readLong(Text162.text()));
    } catch (const RtError &) {
    }
    if (!chosen) {
        msgBox("個人が選ばれていません。", ui::MbExclamation, ResetTitle);
        return;
    }
    if (!recordsStillShown()) return;
    if (msgBox("本当に源泉徴収簿のデータを削除しますか ？", ui::MbQuestion | ui::MbOkCancel,
               ResetTitle) != ui::AnswerOk)
        return;
    // The user asked for the ledger to be replaced, a damaged one included.
    store::Replacing replacing;
    beep();
    Command3.press();
    // The reset means its clear: what it blanked is stored blank.
    for (auto &row : grid_)
        for (ui::TextBox *b : row)
            if (b && b->blanked()) b->setText("");
    for (ui::TextBox *b : {&Text127, &Text136, &Text145})
        if (b->blanked()) b->setText("");
    Command1.press();
    // A month 1 that did not come back (the dependants question cancelled, a record that
    // could not be written) must not be copied over the year: the reset stops there. Once it
    // is back the reset goes on even when its totals failed: the later months may hold pays
    // too large to add up, and the copy that follows is what replaces them with zeros.
    const int before = salaryTotalsStarted_;
    app.press("Form8", "Command1");
    if (salaryTotalsStarted_ == before) return;
    Command24.press();
    for (ui::CommandButton *bonus : {&Command18, &Command19, &Command20}) {
        bonus->press();
        app.press("Form9", "Command4");
    }
}

// ---- Payslips ----

// Shows the month's pay record on the payslip screen, but only while the ledger still holds
// the pay, premiums and tax that the record was computed with: a month changed by hand or
// by a new pay since would otherwise show a payslip that no longer matches the ledger.
void Form2::ShowPayslip(int month) {
    static_cast<void>(settlePendingPay());
    try {
        ledgerCompanyCode = num::readLong(Text161.text());
        ledgerEmployeeNumber = num::readLong(Text162.text());
        ledgerYearTag = Text10.text();
        const store::RecordId id = store::payRecord(
            ledgerYearTag, keys::employeeKey(ledgerCompanyCode, ledgerEmployeeNumber), month);

        // A record that is there but cannot be read whole is damaged (told by the read), not
        // "not saved". Its payslip is shown only when every figure it checks and shows can be
        // read (the stored month is not used): a blank one would show as a wrong amount.
        const store::Read r = store::read(id);
        if (r.missing())
            rt::raise(files::folderExists(keys::taxYearFolder(ledgerYearTag))
                          ? rt::Err::FileNotFound
                          : rt::Err::PathNotFound);
        std::array<int32_t, 8> read{};
        bool figuresRead = false;
        r.values([&](record::Reader &in) {
            bool blank = false;
            for (size_t i = 0; i < read.size(); ++i) {
                read[i] = in.num();
                blank = blank || (i > 0 && in.lastBlank());
            }
            figuresRead = !blank;
        });
        if (!figuresRead) return;
        auto &slot = payslipRecords_[size_t(month)];
        slot = read;
        const int32_t pay = slot[1], health = slot[2], pension = slot[3], employment = slot[4],
                      tax = slot[5];

        const int e = ledgerEmployeeNumber;
        bool same = ledgerTable.at(e, month, Q::pay) == pay;
        if (same) {
            int32_t premiums =
                num::toLong(int64_t(num::toLong(int64_t(health) + pension)) + employment);
            same = ledgerTable.at(e, month, Q::socialInsuranceTotal) == premiums;
        }
        if (same) same = ledgerTable.at(e, month, Q::withholdingTax) == tax;
        if (!same) {
            msgBox("給与データが変更されました。", ui::MbOk);
            return;
        }

        for (int line = 2; line <= 8; ++line)
            app.push("Form10", "Text" + std::to_string(line - 1),
                     num::formatAmount(slot[size_t(line - 1)]));
        app.push("Form10", "Text15", num::dec(month));
        app.show("Form10");
    } catch (const RtError &e) {
        msgBox(e.description(), ui::MbExclamation,
               num::dec(month) + "月分のデータは保存されていません");
    }
}

void Form2::Command4_Click() {
    ShowPayslip(1);
}
void Form2::Command48_Click() {
    ShowPayslip(2);
}
void Form2::Command49_Click() {
    ShowPayslip(3);
}
void Form2::Command50_Click() {
    ShowPayslip(4);
}
void Form2::Command51_Click() {
    ShowPayslip(5);
}
void Form2::Command52_Click() {
    ShowPayslip(6);
}
void Form2::Command53_Click() {
    ShowPayslip(7);
}
void Form2::Command54_Click() {
    ShowPayslip(8);
}
void Form2::Command55_Click() {
    ShowPayslip(9);
}
void Form2::Command56_Click() {
    ShowPayslip(10);
}
void Form2::Command57_Click() {
    ShowPayslip(11);
}
void Form2::Command58_Click() {
    ShowPayslip(12);
}
