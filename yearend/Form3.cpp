#include "yearend/Form3.h"
#include "yearend/Form5.h"
#include "common/App.h"
#include "common/RecordTelling.h"
#include "store/Keys.h"
#include "store/Numbers.h"
#include "store/Store.h"
#include "store/RecordFile.h"
#include "store/RtError.h"

using rt::RtError;
using Q = LedgerQuantity;

namespace {

constexpr int CaptionX = 12, CaptionW = 200;
constexpr int ValueX = 218, ValueW = 136, ColumnGap = 6;
constexpr int BesideX = ValueX + 2 * (ValueW + ColumnGap) + 10;
constexpr int Top = 12, Pitch = 30, TallPitch = 48, BoxH = 24;

// Follows the employee's words, told after the reason the adjustment was refused for.
const char *const KeptResultMessage =
    "の年末調整は実行できないため、記録してある年末調整の結果をそのまま残しました。";
// The same where no result has been recorded yet.
const char *const NoResultMessage =
    "の年末調整は実行できないため、年末調整の結果は記録していません。";

bool isInsuranceText(int line) {
    return (line >= 1 && line <= 30) || (line >= 41 && line <= 54);
}

} // namespace

Form3::Form3(ui::App &app)
    : ui::Screen(app, Name, "年末調整", BesideX + 170, rowTop(18) + Pitch + 24) {
    Text52.setText("支  給  額");
    Text53.setText("税      額");
    Text3.setText("給   与   額");
    Text4.setText("賞   与   額");
    Text5.setText("給 与 総 額");
    Text54.setText("所得控除後の金額 ");
    Text6.setText("社会保険料等");
    Text7.setText("申告社会保険料");
    Text8.setText("小規模企業共済掛金");
    Text28.setText("生保年金");
    Text9.setText("生命保険料");
    Text56.setText("長期損保");
    Text10.setText("損 害 保 険");
    Text11.setText("配偶者特別控除額");
    Text12.setText("基礎・扶養控除合計");
    Text14.setText("控 除 合 計");
    Text15.setText("差引課税所得");
    Text39.setText(std::string(29, ' ') + "住宅取得控除");
    Text17.setText("年 調 年 税 額");
    Text19.setText("年調定率控除額");
    Text18.setText("還 付 額");
    Text13.setText("不 足 額 ");
    onClick(Command36, &Form3::Command36_Click);
    onClick(Command6, &Form3::Command6_Click);
    onClick(Command10, &Form3::Command10_Click);
    onClick(Command1, &Form3::Command1_Click);
    onClick(Command7, &Form3::Command7_Click);
    onClick(Command9, &Form3::Command9_Click);
}

// ---- Layout ----

int Form3::rowTop(int row) {
    // Rows 7 and 8 are taller: a small caption stands over a box in their right column.
    if (row <= 7) return Top + row * Pitch;
    if (row == 8) return rowTop(7) + TallPitch;
    return rowTop(8) + TallPitch + (row - 9) * Pitch;
}
int Form3::rowHeight(int row) {
    return row == 7 || row == 8 ? TallPitch : Pitch;
}
ui::Rect Form3::captionPlace(int row) {
    return {CaptionX, rowTop(row) + rowHeight(row) - Pitch, CaptionW, BoxH};
}
ui::Rect Form3::acrossPlace(int row) {
    return {CaptionX, rowTop(row), ValueX + ValueW - CaptionX, BoxH};
}
ui::Rect Form3::valuePlace(int row, int column) {
    return {ValueX + column * (ValueW + ColumnGap), rowTop(row) + rowHeight(row) - Pitch, ValueW,
            BoxH};
}
ui::Rect Form3::smallCaptionPlace(int row) {
    return {ValueX + ValueW + ColumnGap, rowTop(row), ValueW, TallPitch - Pitch};
}
ui::Rect Form3::smallValuePlace(int row) {
    return valuePlace(row, 1);
}
ui::Rect Form3::besidePlace(int row, int width) {
    return {BesideX, rowTop(row), width, BoxH + 2};
}
ui::Look Form3::captionLook(int back) {
    return {.align = ui::Align::Center, .back = back, .locked = true};
}
// The figures come from the records and the computation: Tab passes over them on its way to
// the commands.
ui::Look Form3::valueLook(int back) {
    return {.align = ui::Align::Right, .back = back, .tabStop = false};
}

// ---- Small commands ----

void Form3::Command36_Click() {
    taxYearTag = Text16.text();
}

// Files are closed by their readers and writers on every path, so nothing is left to close.
void Form3::Command6_Click() {
    for (ui::TextBox *b : {&Text2,  &Text22, &Text23, &Text24, &Text25, &Text26, &Text27, &Text29,
                           &Text30, &Text31, &Text32, &Text33, &Text34, &Text35, &Text37, &Text38,
                           &Text45, &Text36, &Text55, &Text46, &Text47, &Text49, &Text50, &Text48})
        b->clear();
    sourceCleared();
}

void Form3::forgetOutcome() {
    Text40.clear();
    Text13.setVisible(false);
    Text18.setVisible(false);
    for (ui::TextBox *b : {&Text49, &Text50, &Text48})
        b->clear();
}

void Form3::Command9_Click() {
    platform().endProgram();
    throw ui::ProgramEnded{};
}

// ---- Keys ----

Form3::Employee Form3::readEmployee() {
    Employee e;
    e.companyCode = num::readInt(Text161.text());
    e.employeeNumber = num::readInt(Text162.text());
    // The number indexes this screen's ledger table; one beyond it names no employee here.
    if (!LedgerTable::holds(e.employeeNumber)) rt::raise(rt::Err::OutOfRange);
    companyCode = e.companyCode;
    employeeNumber = e.employeeNumber;
    e.key = keys::employeeKey(e.companyCode, e.employeeNumber);
    return e;
}

std::string Form3::resultRecordPath(const Employee &e) const {
    return keys::yearFilePath(taxYearTag, e.key, store::Kind::YearEndResult);
}

// ---- Loading ----

// The ledger table is indexed by the number stored in the EmployeeFile.
int Form3::ledgerIndexOf(const Employee &e) const {
    int16_t stored = -1;
    try {
        // Only its first line, for the index: the file's damage is for its readers to tell.
        // A line that cannot be read gives no index.
        if (!store::peek(store::employeeRecord(e.key)).values([&](record::Reader &r) {
                stored = r.num16();
            }))
            stored = -1;
    } catch (const RtError &) {
        // Not a number this table knows: the selected number stays the index.
    }
    return LedgerTable::holds(stored) ? stored : e.employeeNumber;
}

// Read now, not remembered: a record mended from outside since is simply whole.
bool Form3::inputsDamaged(const Employee &e, std::initializer_list<int> kinds) {
    bool damaged = false;
    for (int kind : kinds)
        if (store::read(store::yearRecord(taxYearTag, e.key, store::Kind(kind))).damaged())
            damaged = true;
    return damaged;
}

// Each loader starts from nothing, so that no input of the employee before (or of another
// company's employee with the same number) stays, then takes what the record gives: all of
// it, or for a damaged one (told by the store) the values of its readable lines.
void Form3::loadLedger(const Employee &e, int index) {
    ledgerTable.clearSlot(index);
    for (auto &t : ledgerDayTexts)
        t.clear();
    store::read(store::yearRecord(taxYearTag, e.key, store::Kind::Ledger))
        .values([&](record::Reader &r) {
            readLedgerFigures(r, ledgerTable, index);
            for (int i = 1; i <= 18; ++i)
                ledgerDayTexts[i] = r.text();
        });
}

void Form3::loadInsurance(const Employee &e) {
    insuranceTexts.fill("");
    insuranceAmounts.fill(0);
    store::read(store::yearRecord(taxYearTag, e.key, store::Kind::Insurance))
        .values([&](record::Reader &r) {
            for (int line = 1; line <= 63; ++line) {
                if (isInsuranceText(line))
                    insuranceTexts[line] = r.text();
                else
                    insuranceAmounts[line] = r.num();
            }
        });
}

void Form3::loadDependants(const Employee &e) {
    dependantsAmounts.fill(0);
    dependantsTexts.fill("");
    store::read(store::yearRecord(taxYearTag, e.key, store::Kind::Dependants))
        .values([&](record::Reader &r) {
            for (int line = 1; line <= 25; ++line)
                dependantsAmounts[line] = r.num();
            for (int line = 26; line <= 72; ++line)
                dependantsTexts[line] = r.text();
        });
}

void Form3::loadSpouseHousing(const Employee &e) {
    spouseHousingAmounts.fill(0);
    spouseHousingTexts.fill("");
    store::read(store::yearRecord(taxYearTag, e.key, store::Kind::SpouseHousing))
        .values([&](record::Reader &r) {
            for (int line = 1; line <= 4; ++line)
                spouseHousingAmounts[line] = r.num();
            for (int line = 5; line <= 6; ++line)
                spouseHousingTexts[line] = r.text();
            for (int line = 7; line <= 10; ++line)
                spouseHousingAmounts[line] = r.num();
        });
}

void Form3::showYearCaption() {
    static const std::pair<const char *, const char *> captions[] = {
        {"H13", "平成１３年分年税額"}, {"H14", "平成１４年分年税額"}, {"H15", "平成１５年分年税額"},
        {"H16", "平成１６年分年税額"}, {"H17", "平成１７年分年税額"}, {"H18", "平成１８年分年税額"},
        {"H19", "平成１９年分年税額"},
    };
    for (const auto &[tag, caption] : captions)
        if (taxYearTag == tag) Text20.setText(caption);
}

void Form3::Command10_Click() {
    sourceLoading();
    Employee e;
    try {
        e = readEmployee();
    } catch (const RtError &) {
        return; // no employee chosen: nothing changes
    }
    Command36.press();
    taxYearTag = Text16.text();
    showYearCaption();
    // The outcome shown (status, refund or shortfall, final tax) is the previous employee's.
    if (sourceKey() && *sourceKey() != e.key) forgetOutcome();
    sourceLoaded(e.key);

    const int index = ledgerIndexOf(e);
    loadLedger(e, index);
    loadInsurance(e);
    loadDependants(e);
    loadSpouseHousing(e);

    // Results of an adjustment belong on the screen of the employee they were computed for.
    const bool ownResults = !resultsOwner.empty() && resultsOwner == resultRecordPath(e);
    auto result = [&](int32_t v) { return num::formatAmount(ownResults ? v : 0); };
    auto ledger = [&](int row, Q q) { return num::formatAmount(ledgerTable.at(index, row, q)); };
    Text2.setText(ledger(LedgerRow::salaryTotal, Q::pay));
    Text23.setText(ledger(LedgerRow::bonusTotal, Q::pay));
    Text25.setText(ledger(LedgerRow::grandTotal, Q::pay));
    Text22.setText(ledger(LedgerRow::salaryTotal, Q::withholdingTax));
    Text24.setText(ledger(LedgerRow::bonusTotal, Q::withholdingTax));
    Text26.setText(ledger(LedgerRow::grandTotal, Q::withholdingTax));
    Text27.setText(result(values.annualEmploymentIncome));
    Text29.setText(ledger(LedgerRow::grandTotal, Q::socialInsuranceTotal));
    Text30.setText(num::formatAmount(insuranceAmounts[63]));
    Text31.setText(num::formatAmount(insuranceAmounts[62]));
    Text32.setText(num::formatAmount(insuranceAmounts[40]));
    Text33.setText(num::formatAmount(insuranceAmounts[61]));
    Text34.setText(num::formatAmount(spouseHousingAmounts[4]));
    Text35.setText(num::formatAmount(dependantsAmounts[17]));
    Text37.setText(result(values.incomeDeductionsTotal));
    Text38.setText(result(values.taxableIncome));
    Text45.setText(result(values.computedAnnualTax));
    Text46.setText(num::formatAmount(spouseHousingAmounts[1]));
    Text47.setText(result(values.annualTaxAfterCredit));
    Text36.setText(num::formatAmount(insuranceAmounts[38]));
    Text55.setText(num::formatAmount(insuranceAmounts[57]));

    if (Text40.text() == yearend::StatusDeclined)
        for (ui::TextBox *b : {&Text30, &Text31, &Text32, &Text33, &Text34, &Text35})
            b->clear();
}

// ---- The adjustment and its decline ----

bool Form3::mayStoreFor(const std::string &title) {
    return codesInRange(*this, Text161, Text162, title) &&
           mayStore(employeeKeyOf(Text161, Text162), title);
}

std::optional<int32_t> Form3::boxesKey() const {
    return employeeKeyOf(Text161, Text162);
}

std::vector<std::string> Form3::shownRecords(int32_t key) const {
    if (taxYearTag.empty()) return {};
    std::vector<std::string> paths;
    for (store::Kind kind : {store::Kind::Ledger, store::Kind::Insurance, store::Kind::Dependants,
                             store::Kind::SpouseHousing})
        paths.push_back(store::yearRecord(taxYearTag, key, kind).path());
    return paths;
}

void Form3::loadFromRecords() {
    Command10.press();
}

void Form3::Command1_Click() {
    // The adjustment loads the boxes' employee afresh: after another company or employee was
    // chosen on the main screen, that one may not exist at all.
    if (!mayStoreFor(caption())) return;
    const std::string status = Text40.text();
    Text40.setText(yearend::StatusAdjusted);
    // An employee whose dependants screen never stored a record has no basic and dependants
    // deduction yet: it is written first as that screen gives it opened from the menu, with
    // the employee's own conditions, and calculated with nothing entered but December's
    // dependants, which the ledger's saves hand it.
    Command36.press();
    try {
        const Employee e = readEmployee();
        if (!taxYearTag.empty() &&
            !store::exists(store::yearRecord(taxYearTag, e.key, store::Kind::Dependants))) {
            const int index = ledgerIndexOf(e);
            loadLedger(e, index);
            const std::string december = num::dec(ledgerTable.at(index, 12, Q::dependantCount));
            auto &dependants = app.form<Form5>();
            if (dependants.shown() && !dependants.dependantsYearTag.empty() &&
                dependants.boxesKey() == e.key && dependants.sourceKey() == e.key &&
                dependants.clerkChangedFor(e.key)) {
                // The screen is open on this employee with the clerk's entries: the record is
                // what it shows, what he typed there (a spouse) included, with the employee's
                // own conditions and December's dependants as the menu gives them unless he
                // chose them there himself.
                if (!dependants.ownStatusChosen()) app.press("Form5", "Command22");
                if (!dependants.clerkChanged(dependants.Text48))
                    app.push("Form5", "Text48", december);
                app.press("Form5", "Command3");
            } else if (dependants.boxesKey()) {
                // Computed through the screen as its menu opens it, for this employee whoever
                // it shows, then the screen put back as the clerk left it. (A screen that never
                // named an employee has made no record, and makes none here.)
                const Form5::Held held = dependants.hold();
                app.push("Form5", "Text161", num::dec(e.companyCode));
                app.push("Form5", "Text162", num::dec(e.employeeNumber));
                for (const char *b : {"Command36", "Command10", "Command9", "Command22"})
                    app.press("Form5", b);
                app.push("Form5", "Text48", december);
                app.press("Form5", "Command3");
                dependants.putBack(held);
            }
        }
    } catch (const RtError &) {
        // No employee chosen: the load below ends the adjustment.
    }
    Command10.press();

    Employee e;
    std::string path;
    try {
        e = readEmployee();
        taxYearTag = Text16.text();
        path = resultRecordPath(e);
    } catch (const RtError &) {
        return;
    }
    // Inputs read only in part would give a wrong tax: nothing is computed or stored.
    if (inputsDamaged(e, {store::Kind::Ledger, store::Kind::Insurance, store::Kind::Dependants,
                          store::Kind::SpouseHousing})) {
        refuseAdjustment(path, status);
        return;
    }

    yearend::AdjustmentValues v = values;
    yearend::Stop stop;
    try {
        // A box that is not a number (typed where no file refilled it) is refused: taking it
        // as 0 would store a wrong year's tax.
        auto read = [](const ui::TextBox &b) { return num::readStoredAmount(b.text()); };
        v.salaryPaidTotal = read(Text2);
        v.bonusPaidTotal = read(Text23);
        v.totalPay = read(Text25);
        v.bonusTaxTotal = read(Text24);
        v.taxWithheldTotal = read(Text26);
        v.socialInsuranceDeducted = read(Text29);
        v.declaredSocialInsurance = read(Text30);
        v.smallEnterpriseMutualAid = read(Text31);
        v.lifeDeductionTotal = read(Text32);
        v.casualtyDeductionTotal = read(Text33);
        v.spouseSpecialDeduction = read(Text34);
        v.basicAndDependantsDeduction = read(Text35);
        v.housingLoanCredit = read(Text46);
        stop = yearend::adjust(v);
    } catch (const RtError &err) {
        // Amounts beyond any real pay, or no number at all: nothing is stored from them.
        msgBox(err.description(), ui::MbExclamation, yearend::LimitTitle);
        refuseAdjustment(path, status);
        return;
    }

    refusedFor_.clear();
    values = v;
    totalsOwner = path;
    if (stop == yearend::Stop::TotalPay) {
        msgBox(yearend::TotalPayLimitMessage, ui::MbCritical, yearend::LimitTitle);
        values.roundedPay = 0;
        // Not computed at this run: an earlier run's employment income is not this year's
        // figure for this pay.
        values.annualEmploymentIncome = 0;
        resultsOwner = path;
        Text27.clear();
        Command7.press();
        return;
    }
    resultsOwner = path;
    Text27.setText(num::formatAmount(v.annualEmploymentIncome));
    Text37.setText(num::formatAmount(v.incomeDeductionsTotal));
    if (stop == yearend::Stop::TaxableIncome) {
        msgBox(yearend::TaxableIncomeLimitMessage, ui::MbCritical, yearend::LimitTitle);
        values.roundedPay = 0;
        Command7.press();
        return;
    }

    const bool shortfall = v.adjustmentDifference > 0;
    Text13.setVisible(shortfall);
    Text18.setVisible(!shortfall);
    Text38.setText(num::formatAmount(v.taxableIncome));
    Text45.setText(num::formatAmount(v.computedAnnualTax));
    Text47.setText(num::formatAmount(v.annualTaxAfterCredit));
    Text49.setText(num::formatAmount(v.flatRateReduction));
    Text50.setText(num::formatAmount(v.finalAnnualTax));
    Text48.setText(num::formatAmount(v.adjustmentDifference < 0 ? -int64_t(v.adjustmentDifference)
                                                                : v.adjustmentDifference));

    try {
        e = readEmployee();
        path = resultRecordPath(e);
    } catch (const RtError &) {
        return;
    }
    // The screen shows the result, so a record that was not stored is said (by the store).
    if (!store::save(store::yearRecord(taxYearTag, e.key, store::Kind::YearEndResult),
                     yearend::yearEndRecord(v, yearend::StatusAdjusted))
             .written())
        return;
    app.push("Form7", "Label24", num::formatAmount(v.housingLoanCredit));
}

// The result stays as stored, the screen showing the status it had; told where it replaces
// a decline.
void Form3::refuseAdjustment(const std::string &path, const std::string &status) {
    refusedFor_ = path;
    refusedIn_ = ui::currentOperation();
    Text40.setText(status);
}

void Form3::Command7_Click() {
    // The pay totals stored come from the boxes as shown: only for the employee shown.
    if (!mayStoreFor(caption())) return;
    std::optional<std::string> own;
    std::optional<int32_t> key;
    try {
        const Employee e = readEmployee();
        own = resultRecordPath(e);
        key = e.key;
    } catch (const RtError &) {
    }
    // Those totals are the ledger's: blanked by the clear, behind an input saved since the load,
    // or with the adjustment last run for another employee, or refused for this one in an
    // earlier operation, they are loaded and the adjustment run again first, as the menu does
    // for a stored decline.
    if (!adjustingForDecline_) {
        const bool cleared = sourceKey() && !showsCurrentRecords(*sourceKey());
        const bool refusedBefore =
            own && refusedFor_ == *own && refusedIn_ != ui::currentOperation();
        if (own && (cleared || (!totalsOwner.empty() && totalsOwner != *own) || refusedBefore)) {
            adjustingForDecline_ = true;
            Command1.press();
            adjustingForDecline_ = false;
        }
    }
    // An adjustment refused for this employee leaves the decline no totals of its own: the
    // stored result stays.
    if (own && key && refusedFor_ == *own) {
        const bool recorded =
            !taxYearTag.empty() &&
            store::exists(store::yearRecord(taxYearTag, *key, store::Kind::YearEndResult));
        ui::tellWithRecords(record::employeeWords(*key) +
                            (recorded ? KeptResultMessage : NoResultMessage));
        return;
    }
    Text40.setText(yearend::StatusDeclined);
    std::string path;
    Employee e;
    try {
        e = readEmployee();
        taxYearTag = Text16.text();
        path = resultRecordPath(e);
        // The pay totals stored with a decline come from the ledger as loaded; the declared
        // deductions are not stored.
        if (inputsDamaged(e, {store::Kind::Ledger})) return;
    } catch (const RtError &) {
        beep();
        return;
    }

    int32_t totalPay = 0, taxWithheld = 0, socialInsurance = 0;
    try {
        auto read = [](const ui::TextBox &b) { return num::readStoredAmount(b.text()); };
        totalPay = read(Text25);
        taxWithheld = read(Text26);
        socialInsurance = read(Text29);
    } catch (const RtError &err) {
        msgBox(err.description(), ui::MbExclamation, "年末調整しない");
        return;
    }
    const store::RecordId result = store::yearRecord(taxYearTag, e.key, store::Kind::YearEndResult);
    if (!store::mayReplace(result)) return;
    values = yearend::decline(values, totalPay, taxWithheld, socialInsurance);
    for (ui::TextBox *b : {&Text30, &Text31, &Text32, &Text33, &Text34, &Text35, &Text37, &Text38,
                           &Text45, &Text47, &Text49, &Text50, &Text48, &Text36, &Text55})
        b->clear();

    // Pay totals and employment income computed for another employee are not this one's.
    yearend::AdjustmentValues stored = values;
    if (totalsOwner != path) {
        stored.salaryPaidTotal = 0;
        stored.bonusPaidTotal = 0;
        stored.bonusTaxTotal = 0;
        stored.roundedPay = 0;
    }
    if (resultsOwner != path) stored.annualEmploymentIncome = 0;
    if (!store::save(result, yearend::yearEndRecord(stored, yearend::StatusDeclined)).written()) {
        beep();
        return;
    }
    for (const char *label : {"Label25", "Label26", "Label27"})
        app.push("Form7", label, "");
}
