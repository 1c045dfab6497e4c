#include "payroll/Form9.h"
#include "common/App.h"
#include "store/Numbers.h"
#include "store/RtError.h"

#include <string>

namespace {

const char *const Title = "賞与の源泉所得税";

// Ledger boxes of bonus b: amount, social insurance, after insurance, dependants, tax, second tax.
std::string bonusBox(int b, int column) {
    return "Text" + num::dec(117 + 9 * b + column);
}

bool isBonus(int b) {
    return b >= 1 && b <= 3;
}

} // namespace

Form9::Form9(ui::App &app) : ui::Screen(app, Name, Title, 668, 376) {
    optFu0.setValue(true);

    onClick(Command1, &Form9::Command1_Click);
    onClick(Command4, &Form9::Command4_Click);
    onKey(Command4, &Form9::Command4_KeyPress);
    onClick(Command10, &Form9::Command10_Click);
    onClick(Command2, &Form9::Command2_Click);
    onClick(Command8, &Form9::Command8_Click);
    onClick(Command9, &Form9::Command9_Click);
    onClick(Command7, &Form9::Command7_Click);
    onClick(Command6, &Form9::Command6_Click);
    onClick(Command3, &Form9::Command3_Click);
    onClick(optFu0, &Form9::optFu0_Click);
    onClick(optFu1, &Form9::optFu1_Click);
    onClick(optFu2, &Form9::optFu2_Click);
    onClick(optFu3, &Form9::optFu3_Click);
    onClick(optFu4, &Form9::optFu4_Click);
    onClick(Option1, &Form9::Option1_Click);
    onClick(Option2, &Form9::Option2_Click);
    onClick(optFu5, &Form9::optFu5_Click);
    onKey(Text8, &Form9::Text8_KeyPress);
    onKey(Text2, &Form9::Text2_KeyPress);
    onKey(Text7, &Form9::Text7_KeyPress);
}

void Form9::refuse(const rt::RtError &e) {
    msgBox(e.description(), ui::MbExclamation, Title);
}

// ---- "計算実行" ----

void Form9::Command1_Click() {
    payroll::BonusInput in;
    int16_t bonusNumber = 0;
    try {
        in.bonusAmount = num::readStoredAmount(Label3.caption());
        try {
            bonusNumber = num::readInt(Text3.text());
        } catch (const rt::RtError &) {
            bonusNumber = 0; // no bonus row to write
        }
        in.previousMonthPay = num::readStoredAmount(Text1.text());
        in.dependantCount = dependantCount;
        in.healthInsurance = chkKenkou.value() == 1;
        in.employmentInsurance = chkKoho.value() == 1;
        bonus = payroll::calculateBonus(in);
    } catch (const rt::RtError &e) {
        // An amount or a product beyond 32 bits: nothing is computed or written.
        refuse(e);
        return;
    }

    Text1.setText(num::formatAmount(bonus.previousMonthPay));
    Hide();
    if (!isBonus(bonusNumber)) return;
    LedgerRowWriteBack(bonusNumber, bonus.bonusAmount, bonus.socialInsuranceTotal,
                       bonus.payAfterSocialInsurance, bonus.dependantCount, bonus.withholdingTax);
    app.press("Form2", "Command21");
    app.press("Form2", "Command22");
}

void Form9::LedgerRowWriteBack(int16_t b, int32_t bonusAmount, int32_t socialInsuranceTotal,
                               int32_t payAfterSocialInsurance, int32_t dependants,
                               int32_t withholdingTax) {
    app.push("Form2", bonusBox(b, 3), num::formatAmount(bonusAmount));
    app.push("Form2", bonusBox(b, 4), num::formatAmount(socialInsuranceTotal));
    app.push("Form2", bonusBox(b, 5), num::formatAmount(payAfterSocialInsurance));
    app.push("Form2", bonusBox(b, 6), num::formatAmount(dependants));
    app.push("Form2", bonusBox(b, 7), num::formatAmount(withholdingTax));
    app.push("Form2", bonusBox(b, 9), num::formatAmount(withholdingTax));
}

// ---- "手動計算実行" ----

void Form9::Command4_Click() {
    int16_t bonusNumber;
    try {
        bonusNumber = num::readInt(Text28.text());
    } catch (const rt::RtError &) {
        return;
    }
    int32_t bonusAmount, socialInsuranceTotal, withholdingTax, payAfterSocialInsurance;
    int16_t typedDependants;
    try {
        bonusAmount = num::readStoredAmount(Label3.caption());
        socialInsuranceTotal = num::readStoredAmount(Text8.text());
        withholdingTax = num::readStoredAmount(Text2.text());
        typedDependants = num::readStoredCount(Text7.text());
        payAfterSocialInsurance = num::toLong(int64_t(bonusAmount) - socialInsuranceTotal);
    } catch (const rt::RtError &e) {
        refuse(e);
        return;
    }

    Hide();
    if (!isBonus(bonusNumber)) return;
    LedgerRowWriteBack(bonusNumber, bonusAmount, socialInsuranceTotal, payAfterSocialInsurance,
                       typedDependants, withholdingTax);
    app.press("Form2", "Command21");
    app.press("Form2", "Command22");
}

// Any key on "手動計算実行" runs it (Enter already does as on every button).
void Form9::Command4_KeyPress(int &) {
    Command4.press();
}

// ---- Small buttons ----

void Form9::Command10_Click() {
    Text8.setText("");
    Text2.setText("");
    Text7.setText("");
}

void Form9::Command2_Click() {
    Text1.setText("");
}
void Form9::Command8_Click() {
    Text8.setText("");
}
void Form9::Command9_Click() {
    Text2.setText("");
}

void Form9::stepDependants(int delta) {
    try {
        int16_t n = num::toInt(int64_t(num::readCountOr0(Text7.text())) + delta);
        if (n < 0) n = 0;
        Text7.setText(num::dec(n));
    } catch (const rt::RtError &e) {
        refuse(e);
    }
}

void Form9::Command7_Click() {
    stepDependants(+1);
}
void Form9::Command6_Click() {
    stepDependants(-1);
}

void Form9::Command3_Click() {
    Hide();
}

// ---- Dependants options ----

void Form9::optFu0_Click() {
    dependantCount = 0;
}
void Form9::optFu1_Click() {
    dependantCount = 1;
}
void Form9::optFu2_Click() {
    dependantCount = 2;
}
void Form9::optFu3_Click() {
    dependantCount = 3;
}
void Form9::optFu4_Click() {
    dependantCount = 4;
}
void Form9::Option1_Click() {
    dependantCount = 5;
}
void Form9::Option2_Click() {
    dependantCount = 6;
}
void Form9::optFu5_Click() {
    dependantCount = 7;
}

void Form9::Text8_KeyPress(int &keyAscii) {
    ReturnNext(keyAscii);
}
void Form9::Text2_KeyPress(int &keyAscii) {
    ReturnNext(keyAscii);
}
void Form9::Text7_KeyPress(int &keyAscii) {
    ReturnNext(keyAscii);
}
