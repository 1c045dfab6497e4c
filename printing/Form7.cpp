#include "printing/Form7.h"
#include "printing/Sheets.h"
#include "common/App.h"
#include "store/Keys.h"
#include "store/Numbers.h"
#include "common/RecordTelling.h"
#include "store/Store.h"
#include "store/RecordFile.h"
#include "store/RtError.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>
#include <tuple>

using printing::DependantsRecord;

namespace {

std::string amountWithYen(int32_t v) {
    return num::formatAmount(v) + "  円";
}

} // namespace

Form7::Form7(ui::App &app) : ui::Screen(app, Name, "年末調整印刷", 1012, 620) {
    Text3.setText("0");
    Text6.setText("0");
    onClick(Command3, &Form7::Command3_Click);
    onClick(Command4, &Form7::Command4_Click);
    onClick(Command5, &Form7::Command5_Click);
    onClick(Command6, &Form7::Command6_Click);
    onClick(Command7, &Form7::Command7_Click);
    onClick(Command8, &Form7::Command8_Click);
    onClick(Command9, &Form7::Command9_Click);
    onClick(Command36, &Form7::Command36_Click);
    onClick(Command10, &Form7::Command10_Click);
    onClick(Command13, &Form7::Command13_Click);
    onClick(Command14, &Form7::Command14_Click);
    onClick(Command2, &Form7::Command2_Click);
    onClick(Command15, &Form7::Command15_Click);
    onClick(Command1, &Form7::Command1_Click);
    onClick(Command11, &Form7::Command11_Click);
    onClick(Command12, &Form7::Command12_Click);
    onClick(Command16, &Form7::Command16_Click);
    onClick(Command17, &Form7::Command17_Click);
    onClick(Command18, &Form7::Command18_Click);
}

// Closing the window ends the program; a close Windows asks for passes.
void Form7::Form_QueryUnload(int &, ui::UnloadMode mode) {
    if (mode == ui::UnloadMode::User) endProgram();
}

void Form7::Command15_Click() {
    endProgram();
}

void Form7::Command36_Click() {
    taxYearTag = Text10.text();
    eraYearText = Text9.text();
}

// ---- Loading ----

void Form7::Command5_Click() {
    // The screen shows what could be read of a damaged record; the load tells the user of it.
    if (!printing::loadYearRecord(loaded, Text161.text(), Text162.text(), taxYearTag,
                                  printing::Telling::Tell))
        return;
    Label14.setCaption("");
    Label42.setCaption("");
    Label43.setCaption("");
    Command7.press();
    Text1.setText(loaded.employee.employeeName);
    Command3.press();
}

// ---- Preview ----

void Form7::Command7_Click() {
    for (ui::Label *l :
         {&Label29, &Label46, &Label47, &Label41, &Label48, &Label49, &Label45, &Label42,
          &Label43, &Label54, &Label14, &Label31, &Label6,  &Label7,  &Label8,  &Label9,
          &Label10, &Label15, &Label21, &Label30, &Label22, &Label23, &Label32, &Label18})
        l->setCaption("");
    Text1.setText("");
    Label50.setCaption("");
}

void Form7::Command3_Click() {
    try {
        const printing::EmployeeFile &e = loaded.employee;
        const yearend::AdjustmentValues &y = loaded.yearEnd;
        const auto &persons = loaded.dependants.personTexts;

        Label50.setCaption(e.birthEra + " " + num::dec(e.birthYear) + "年 " +
                           num::dec(e.birthMonth) + "月 " + num::dec(e.birthDay) + "日生");
        Text1.setText(e.employeeName);

        ui::Label *names[] = {&Label28, &Label33, &Label34, &Label35, &Label36, &Label37};
        for (int p = 1; p <= 6; ++p)
            names[p - 1]->setCaption(persons[DependantsRecord::personText(p, 1)]);

        Label25.setCaption(num::formatAmount(loaded.spouseHousing.spouseIncome));
        Label26.setCaption(num::formatAmount(loaded.insurance.lifeAmounts[8]));
        // 旧長期損害保険料: the insurance screen keeps it in [4] ([3] is the earthquake premium).
        Label27.setCaption(num::formatAmount(loaded.insurance.casualtyAmounts[4]));
        Label24.setCaption(num::formatAmount(loaded.spouseHousing.housingLoanCredit));

        Label51.setCaption("");
        Label52.setCaption("");
        if (y.flatRateReduction > 0) {
            Label51.setCaption("年調定率控除額");
            Label52.setCaption(amountWithYen(y.flatRateReduction));
        }
        Label53.setCaption("");
        Label54.setCaption("");
        if (loaded.insurance.nationalPensionPremium > 0) {
            Label53.setCaption("国民年金保険料等の金額");
            Label54.setCaption(amountWithYen(loaded.insurance.nationalPensionPremium));
        }

        Label31.setCaption(e.postTitle.empty() ? "役職なし" : e.postTitle);

        for (int i = 1; i <= 4; ++i)
            if (e.payKind[i] == printing::PayKindTexts[i]) Label6.setCaption(e.payKind[i]);

        Label7.setCaption(num::formatAmount(y.totalPay));
        Label8.setCaption(num::formatAmount(y.annualEmploymentIncome));
        Label9.setCaption(num::formatAmount(y.incomeDeductionsTotal));
        Label10.setCaption(num::formatAmount(y.finalAnnualTax));
        Label15.setCaption(num::formatAmount(y.spouseSpecialDeduction));

        // A label whose condition does not hold keeps what it shows; the clear before a load
        // empties them.
        static const std::pair<int, const char *> statuses[] = {{1, "特別障害者"}, {2, "障害者"},
                                                                {4, "寡婦"},       {5, "特別寡婦"},
                                                                {6, "寡夫"},       {7, "勤労学生"}};
        for (auto [i, text] : statuses)
            if (e.attributes[i] == text) Label29.setCaption(text);
        const std::tuple<int, const char *, ui::Label *> marks[] = {
            {9, "未成年者", &Label46}, {10, "死亡退職", &Label48}, {11, "外国人", &Label45},
            {17, "乙欄", &Label47},    {18, "災害者", &Label49},   {12, "就　職", &Label41},
            {13, "退　職", &Label41}};
        for (auto [i, text, label] : marks)
            if (e.attributes[i] == text) label->setCaption(text);

        int32_t social = num::toLong(int64_t(y.socialInsuranceDeducted) +
                                     y.declaredSocialInsurance + y.smallEnterpriseMutualAid);
        Label21.setCaption(num::formatAmount(social));
        Label30.setCaption("内 " + num::formatAmount(y.smallEnterpriseMutualAid));
        Label22.setCaption(num::formatAmount(y.lifeDeductionTotal));
        Label23.setCaption(num::formatAmount(y.casualtyDeductionTotal));

        Label32.setColors(Label32.look.fore, -1);
        if (y.adjustmentDifference > 0) {
            Label38.setCaption("不 足 額");
            Label32.setCaption(num::formatAmount(y.adjustmentDifference));
            Label32.setColors(Label32.look.fore, Red);
        } else {
            Label32.setCaption(num::formatAmount(std::llabs(int64_t(y.adjustmentDifference))));
            Label38.setCaption("還 付 額");
        }

        if (printing::hasSpouse(loaded))
            Command4.press();
        else
            Command6.press();
    } catch (const rt::RtError &) {
        // Silent: the labels not yet written keep their texts.
    }
}

// The spouse choice: "有" or "無", and the counts that follow from it. Run by the display only,
// whose trap ends it on an overflow.
void Form7::showSpouse(int32_t spouseFlag) {
    Label14.setCaption("");
    printing::applySpouse(loaded, spouseFlag);
    Label14.setCaption(spouseFlag ? "有" : "無");
    const auto &c = loaded.dependants.conditionCounts;
    Label16.setCaption(num::formatAmount(c[4]));
    Label17.setCaption(num::formatAmount(num::toInt(int32_t(c[5]) + c[6])));
    Label18.setCaption(num::formatAmount(loaded.otherDependantsCount));
    Label19.setCaption(num::formatAmount(num::toInt(int32_t(c[2]) + c[3])));
    Label20.setCaption(num::formatAmount(c[1]));
}

void Form7::Command4_Click() {
    showSpouse(1);
}

void Form7::Command6_Click() {
    showSpouse(0);
}

// The special remarks of the employee the boxes name, read again and shown.
void Form7::Command8_Click() {
    int32_t key = 0;
    try {
        loaded.companyCode = num::readInt(Text161.text());
        loaded.employeeNumber = num::readInt(Text162.text());
        key = keys::employeeKey(loaded.companyCode, loaded.employeeNumber);
    } catch (const rt::RtError &) {
        return;
    }
    // Another employee's remarks would print on the loaded employee's slip.
    if (key != loaded.employeeKey) return;
    const store::RecordId id = store::yearRecord(taxYearTag, key, store::Kind::SpecialRemarks);
    const store::Read r = store::read(id);
    if (r.missing()) return;
    loaded.remarkLines = {};
    r.values([&](record::Reader &in) {
        loaded.remarkLines[1] = in.text();
        loaded.remarkLines[2] = in.text();
    });
    // What the slip prints follows this reading.
    std::erase_if(loaded.damaged, [&](const auto &d) { return d.id == id; });
    if (r.damaged()) loaded.damaged.push_back({id, r.path});
    Label42.setCaption(loaded.remarkLines[1]);
    Label43.setCaption(loaded.remarkLines[2]);
}

void Form7::Command9_Click() {
    Text3.setText("");
    Text6.setText("");
}

// ---- Navigation ----

// A company's employees are numbered 1 to 99; a number without an employee file (deleted, or
// never registered) is no employee to show, print or hand back to the main screen.
bool Form7::onFile(int32_t number) const {
    try {
        const int32_t code = num::readLong(Text161.text());
        return code >= 0 && code <= 32767 && number >= 1 && number <= 99 &&
               store::employeeExists(keys::employeeKey(code, number));
    } catch (const rt::RtError &) {
        return false;
    }
}

// The nearest employee beyond the one shown, passing over numbers without an employee file;
// when there is none, the screen stays on the one shown.
void Form7::stepEmployee(int delta) {
    for (int i = 1; i <= 6; ++i)
        app.hide("Form" + std::to_string(i));
    Show();
    for (int i = 8; i <= 14; ++i)
        app.hide("Form" + std::to_string(i));
    int32_t number = 0;
    try {
        loaded.employeeNumber = num::readInt(Text162.text());
    } catch (const rt::RtError &) {
        // No employee chosen yet: nothing to step to.
        return;
    }
    number = std::clamp<int32_t>(loaded.employeeNumber, 0, 100);
    do
        number += delta;
    while (number >= 1 && number <= 99 && !onFile(number));
    if (!onFile(number)) return;
    Text162.setText(num::dec(number));
    Command5.press();
}

void Form7::Command10_Click() {
    stepEmployee(+1);
}

void Form7::Command13_Click() {
    stepEmployee(-1);
}

// Back to the main screen, which takes this screen's employee as its current one. A number
// without an employee file is not handed back: the main screen keeps its own employee and
// brings the work screens, this one included, back to that one.
void Form7::Command14_Click() {
    bool chosen = false;
    try {
        loaded.employeeNumber = num::readInt(Text162.text());
        if (onFile(loaded.employeeNumber))
            app.push("Form1", "Text162", num::dec(loaded.employeeNumber));
        chosen = !static_cast<ui::TextBox &>(app.form("Form1").control("Text162")).text().empty();
    } catch (const rt::RtError &) {
        // No employee chosen: back to the main screen as it is.
    }
    app.show("Form1");
    for (int i = 2; i <= 14; ++i)
        app.hide("Form" + std::to_string(i));
    if (chosen) app.press("Form1", "Command11");
}

// ---- Batch printing ----

void Form7::Command2_Click() {
    try {
        taxYearTag = Text10.text();
        loaded.companyCode = num::readInt(Text161.text());
        try {
            loaded.employeeNumber = num::readInt(Text162.text());
        } catch (const rt::RtError &) {
            // The number loaded last is handed over instead.
        }
        app.push("Form17", "Text10", taxYearTag);
        app.push("Form17", "Text161", num::dec(loaded.companyCode));
        app.push("Form17", "Text162", num::dec(loaded.employeeNumber));
        app.press("Form17", "Command36");
        app.press("Form17", "Command5");
        app.show("Form17");
    } catch (const rt::RtError &) {
    }
}

// ---- Where a print went ----

namespace {
// One print operation: a notice an earlier one left is dropped, and where this one's document
// went is told once when it went into a PDF file or nowhere; a printer's job is not told.
void printOperation(Form7 &f, const std::string &title,
                    const std::function<void(ui::Printer &)> &print) {
    ui::Printer &printer = f.platform().printer();
    printer.takeNotice();
    print(printer);
    const ui::PrintNotice notice = printer.takeNotice();
    std::string told = notice.message(false);
    if (!told.empty()) f.msgBox(told, notice.style(), title);
}

} // namespace

void Form7::printDocument(const std::string &title,
                          const std::function<void(ui::Printer &)> &print) {
    printOperation(*this, title, print);
}

// ---- The documents, from the loaded record alone ----

// A document is printed only from records read whole: one printed from a damaged record would
// carry its missing figures as if they were right. Says which records stop it.
bool Form7::printable(printing::Document d) {
    const std::vector<store::RecordId> damaged = printing::damagedFor(d, loaded);
    if (damaged.empty()) return true;
    std::string prompt;
    // In the words its reading was told in: damaged, or not to be read at all.
    for (const store::RecordId &id : damaged)
        prompt += record::troubleMessage(store::peek(id)) + "\n";
    prompt += "このため、" + printing::documentTitle(d) + "は印刷しません。";
    msgBox(prompt, ui::MbExclamation, printing::documentTitle(d));
    return false;
}

// ---- The sheets over their blank forms ----

// A failure while the page prints ends it; a printer that cannot be used is told as every
// print's, a form that cannot be drawn here, as no page went out.
void Form7::printSheetOf(printing::Document d) {
    if (!printable(d)) return;
    const printing::Sheet s = printing::sheetOf(d);
    printOperation(*this, printing::sheetTitle(s), [&](ui::Printer &p) {
        try {
            printing::printSheet(s, p, offsets, loaded);
        } catch (const rt::RtError &e) {
            msgBox(e.description(), ui::MbExclamation, printing::sheetTitle(s));
        }
    });
}

void Form7::Command16_Click() {
    printSheetOf(printing::Document::Ledger);
}
void Form7::Command17_Click() {
    printSheetOf(printing::Document::Dependants);
}
void Form7::Command18_Click() {
    printSheetOf(printing::Document::InsuranceSpouse);
}
