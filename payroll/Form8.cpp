#include "payroll/Form8.h"
#include "common/App.h"
#include "store/Keys.h"
#include "store/Numbers.h"
#include "store/RecordFile.h"
#include "store/RtError.h"
#include "store/Store.h"

#include <optional>

namespace {

const char *const Title = "毎月の給与計算";
const char *const DependantsQuestion = "扶養家族は何人ですか(配偶者を含む）？";

// The operator cancelled the dependants question: the month stays as it was.
struct Cancelled {};

// Ledger boxes of month m: pay, social insurance, after insurance, dependants, tax, second tax.
std::string monthBox(int32_t m, int column) {
    return "Text" + num::dec(9 * m + column);
}

bool isMonth(int32_t m) {
    return m >= 1 && m <= 12;
}

} // namespace

Form8::Form8(ui::App &app) : ui::Screen(app, Name, Title, 728, 392) {
    Text4.setText("社会保険等入力");
    Text5.setText("源泉所得税入力");
    optFu0.setValue(true);

    onClick(Command1, &Form8::Command1_Click);
    onClick(Command3, &Form8::Command3_Click);
    onClick(Command2, &Form8::Command2_Click);
    onClick(Command5, &Form8::Command5_Click);
    onClick(Command6, &Form8::Command6_Click);
    onClick(Command7, &Form8::Command7_Click);
    onClick(Command4, &Form8::Command4_Click);
    onKey(Text1, &Form8::Text1_KeyPress);
    onKey(Text2, &Form8::Text2_KeyPress);
    onKey(Text7, &Form8::Text7_KeyPress);
    // A figure typed by hand is confirmed with Enter by moving on, as on the bonus screen;
    // Enter elsewhere runs "介護保険なし", which would put the automatic figures in its place.
    for (ui::TextBox *b : {&Text1, &Text2, &Text7})
        b->ownEnter = true;
    defaultButton = &Command1;
    // So Enter leads from box to box and on to "手動計算実行", not onto the grey captions (where
    // the next Enter would run "介護保険なし" over the typed figures) nor onto "扶養家族数".
    int stop = Text4.tabIndex;
    for (ui::Control *c : std::initializer_list<ui::Control *>{
             &Text1, &Text2, &Text7, &Command2, &Command7, &Command5, &Command6, &Text4, &Text5})
        c->tabIndex = stop++;
}

void Form8::Command1_Click() {
    AutomaticMonthCalculation(payroll::HealthRateWithoutCare);
}

void Form8::Command3_Click() {
    AutomaticMonthCalculation(payroll::HealthRateWithCare);
}

void Form8::refuse(const rt::RtError &e) {
    msgBox(e.description(), ui::MbExclamation, Title);
}

// ---- Automatic calculation ----

void Form8::AutomaticMonthCalculation(double healthPremiumRate) {
    // The ledger hands over a pay of 0 as an empty caption.
    try {
        pay = num::readStoredAmount(Label3.caption());
    } catch (const rt::RtError &e) {
        refuse(e);
        return;
    }
    // A failing step runs the month once more from the reading of the month box (a mistyped
    // answer to the question gets a second chance); the pay stays as read. A second failure
    // is reported, and whatever had not been written by then stays unwritten.
    for (int attempt = 1;; ++attempt) {
        try {
            computeMonth(healthPremiumRate);
            writeBack();
            return;
        } catch (const Cancelled &) {
            return;
        } catch (const rt::RtError &e) {
            if (attempt >= 2) {
                refuse(e);
                return;
            }
        }
    }
}

// From the month box to the take-home pay.
void Form8::computeMonth(double healthPremiumRate) {
    monthNumber = num::readLongOr0(Text3.text());

    payroll::MonthlyInput in;
    in.pay = pay;
    in.HealthPremiumRate = healthPremiumRate;
    in.noHealthInsurance = chkKenkou.value() == 1;
    in.noPension = chkNenkin.value() == 1;
    in.employmentInsurance = chkKoho.value() == 1;
    if (optFu5.value()) {
        std::string answer = inputBox(DependantsQuestion);
        // Cancel gives the empty text.
        if (answer.empty()) throw Cancelled{};
        in.dependantCount = num::readLong(answer);
    } else {
        const ui::OptionButton *options[] = {&optFu0, &optFu1, &optFu2, &optFu3, &optFu4};
        for (int i = 0; i < 5; ++i)
            if (options[i]->value()) in.dependantCount = i;
    }
    month = payroll::calculateMonth(in);
}

void Form8::writeBack() {
    // Everything that can fail before anything is handed on: the employee's records.
    std::optional<store::RecordId> payRecord;
    if (isMonth(monthNumber)) {
        int32_t companyCode = num::readLong(Text161.text());
        int32_t employeeNumber = num::readLong(Text162.text());
        int32_t employeeKey = keys::employeeKey(companyCode, employeeNumber);
        payRecord = store::payRecord(Text11.text(), employeeKey, monthNumber);
        payRecord->path();
    }

    Hide();
    if (!isMonth(monthNumber)) return;

    // The pay record is written by the ledger's save, in one set with the ledger: a save that
    // is refused or declined writes neither, and one that fails leaves both as they were. A
    // month whose ledger is not saved leaves no record either.
    record::Writer w;
    w.num(monthNumber)
        .num(month.pay)
        .num(month.healthPremium)
        .num(month.pensionPremium)
        .num(month.employmentPremium)
        .num(month.withholdingTax)
        .num(month.totalDeductions)
        .num(month.takeHomePay);
    store::SavedWith withLedger(store::Kind::Ledger, *payRecord, std::move(w));

    LedgerRowWriteBack(monthNumber, month.pay, month.socialInsuranceTotal,
                       month.payAfterSocialInsurance, month.dependantCount, month.withholdingTax);
    app.press("Form2", "Command17");
    app.press("Form2", "Command22");
}

void Form8::LedgerRowWriteBack(int32_t m, int32_t rowPay, int32_t socialInsuranceTotal,
                               int32_t payAfterSocialInsurance, int32_t dependantCount,
                               int32_t withholdingTax) {
    app.push("Form2", monthBox(m, 3), num::formatAmount(rowPay));
    app.push("Form2", monthBox(m, 4), num::formatAmount(socialInsuranceTotal));
    app.push("Form2", monthBox(m, 5), num::formatAmount(payAfterSocialInsurance));
    app.push("Form2", monthBox(m, 6), num::formatAmount(dependantCount));
    app.push("Form2", monthBox(m, 7), num::formatAmount(withholdingTax));
    app.push("Form2", monthBox(m, 9), num::formatAmount(withholdingTax));
}

// ---- Manual entry ----

void Form8::Command2_Click() {
    int32_t manualPay, socialInsuranceTotal, withholdingTax, dependantCount;
    int32_t payAfterSocialInsurance;
    int32_t m = num::readLongOr0(Text3.text());
    try {
        manualPay = num::readStoredAmount(Label3.caption());
        socialInsuranceTotal = num::readStoredAmount(Text1.text());
        withholdingTax = num::readStoredAmount(Text2.text());
        dependantCount = num::readStoredAmount(Text7.text());
        payAfterSocialInsurance = num::toLong(int64_t(manualPay) - socialInsuranceTotal);
    } catch (const rt::RtError &e) {
        // A figure that is not a number or beyond 32 bits: nothing is taken, the operator
        // corrects the box.
        refuse(e);
        return;
    }

    Hide();
    if (isMonth(m)) {
        LedgerRowWriteBack(m, manualPay, socialInsuranceTotal, payAfterSocialInsurance,
                           dependantCount, withholdingTax);
        app.press("Form2", "Command17");
        app.press("Form2", "Command22");
    }
    Text1.setText("");
    Text2.setText("");
    Text7.setText("");
}

// ---- Dependants buttons, clear, END and keys ----

void Form8::stepDependants(int delta) {
    try {
        int32_t n = num::toLong(int64_t(num::readAmountOr0(Text7.text())) + delta);
        if (n < 0) n = 0;
        Text7.setText(num::dec(n));
    } catch (const rt::RtError &e) {
        refuse(e);
    }
}

void Form8::Command5_Click() {
    stepDependants(+1);
}

void Form8::Command6_Click() {
    stepDependants(-1);
}

void Form8::Command7_Click() {
    Text1.setText("");
    Text2.setText("");
    Text7.setText("");
}

void Form8::Command4_Click() {
    Hide();
}

void Form8::Text1_KeyPress(int &keyAscii) {
    ReturnNext(keyAscii);
}
void Form8::Text2_KeyPress(int &keyAscii) {
    ReturnNext(keyAscii);
}
void Form8::Text7_KeyPress(int &keyAscii) {
    ReturnNext(keyAscii);
}
