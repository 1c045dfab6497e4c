#include "app/Form1.h"
#include "app/Links.h"
#include "common/App.h"
#include "common/EmployeeCodes.h"
#include "store/Drive.h"
#include "store/DriveHold.h"
#include "store/Keys.h"
#include "store/Numbers.h"
#include "common/RecordTelling.h"
#include "store/RecordFile.h"
#include "store/RtError.h"
#include "store/Store.h"
#include "registers/RecordHeads.h"

using rt::RtError;

namespace {

// A list entry starts with its code ("05 : ", "045 : ", "123 : "); its first three
// characters read as a number give the code for the box.
std::string entryCode(const std::string &entry) {
    std::string head = entry.substr(0, 3);
    try {
        return num::formatAmount(num::readLong(head));
    } catch (const RtError &) {
        return head;
    }
}

// The caption of the employee button: the stored name, or the button's own caption when a
// damaged record no longer holds one.
std::string employeeCaption(const registers::Head &h) {
    return h.name.empty() && h.status == store::Status::Damaged ? "個人名" : h.name;
}

} // namespace

Form1::Form1(ui::App &app) : ui::Screen(app, Name, "", 1044, 580) {
    cancelButton = &Command8;
    onClick(Command7, &Form1::Command7_Click);
    onClick(Command8, &Form1::Command8_Click);
    onClick(Command19, &Form1::Command19_Click);
    onClick(List1, &Form1::List1_Click);
    onClick(List2, &Form1::List2_Click);
    onClick(Command12, &Form1::Command12_Click);
    onClick(Command11, &Form1::Command11_Click);
    onClick(Command25, &Form1::Command25_Click);
    onClick(Command10, &Form1::Command10_Click);
    onClick(Command9, &Form1::Command9_Click);
    onClick(Command17, &Form1::Command17_Click);
    onClick(Command18, &Form1::Command18_Click);
    onClick(Command14, &Form1::Command14_Click);
    onClick(Command24, &Form1::Command24_Click);
    onClick(Command15, &Form1::Command15_Click);
    onClick(Command23, &Form1::Command23_Click);
    onClick(Command1, &Form1::Command1_Click);
    onClick(Command3, &Form1::Command3_Click);
    onClick(Command4, &Form1::Command4_Click);
    onClick(Command21, &Form1::Command21_Click);
    onClick(Command2, &Form1::Command2_Click);
    onClick(Command6, &Form1::Command6_Click);
    onClick(Command20, &Form1::Command20_Click);
    onClick(Command5, &Form1::Command5_Click);
    onClick(Command13, &Form1::Command13_Click);
    onClick(Command16, &Form1::Command16_Click);
    onClick(Command22, &Form1::Command22_Click);
    onClick(Command30, &Form1::Command30_Click);
    onClick(Command26, &Form1::Command26_Click);
    onClick(Command27, &Form1::Command27_Click);
    onClick(Command28, &Form1::Command28_Click);
    app.choiceFollows = [this](int32_t company, std::optional<int32_t> number, bool gone) {
        followRecords(company, number, gone);
    };
}

// ---- Start-up ----

void Form1::Form_Load() {
    // A second copy on the same drive ends here, before any record is read or written.
    std::string refused;
    driveHold = files::holdDrive(refused);
    if (!driveHold) {
        msgBox(refused, ui::MbExclamation, files::HeldDriveTitle);
        endProgram(false);
    }
    // One operation: whatever the start-up finds damaged is told in one box.
    ui::OperationScope operation;
    // The main screen's list and the data screen's are filled from one pass over the files.
    registers::SharedCompanyPass pass;
    try {
        Command7.press();
        taxYearTag = keys::TaxYearTag;
        app.push("Form6", "Text12", "19");
        app.push("Form7", "Text9", "19");
        std::string year = taxYearTag.substr(taxYearTag.size() - 2);
        setCaption("平成 " + year + " 年分の給与計算システム");
        Label1.setCaption("平成 " + year + " 年分");
        // On a first start the whole data root is made, so that the year files of this run
        // land in the tax-year folder where every later run looks for them.
        files::makeDataFolders(taxYearTag);
        for (auto [form, box] : {std::pair{"Form2", "Text10"},
                                 {"Form3", "Text16"},
                                 {"Form4", "Text85"},
                                 {"Form5", "Text73"},
                                 {"Form6", "Text3"},
                                 {"Form7", "Text10"},
                                 {"Form11", "Text24"},
                                 {"Form12", "Text10"},
                                 {"Form13", "Text10"},
                                 {"Form16", "Text85"}})
            app.push(form, box, taxYearTag);
        for (const char *form : {"Form2", "Form3", "Form4", "Form5", "Form6", "Form7", "Form8",
                                 "Form9", "Form16", "Form17", "Form18"})
            app.hide(form);
        Command19.press();
    } catch (const RtError &) {
        // The start-up stops at the failing step; the main screen shows what was done.
    }
}

void Form1::Form_QueryUnload(int &, ui::UnloadMode mode) {
    if (mode == ui::UnloadMode::User) endProgram();
}

// Every reader and writer closes its file on every path, so nothing is left open to close.
void Form1::Command7_Click() {}

void Form1::Command8_Click() {
    endProgram();
}

void Form1::Command19_Click() {
    // A damaged file is listed with what it still holds, and told.
    List1.setItems(registers::companyEntries());
}

// ---- Company and employee selection ----

void Form1::List1_Click() {
    Text161.setText(entryCode(List1.selectedText()));
    Command12.press();
    listEmployees(false);
}

void Form1::List2_Click() {
    Text162.setText(entryCode(List2.selectedText()));
    Command11.press();
}

void Form1::Command25_Click() {
    Text161.setText(entryCode(List1.selectedText()));
    Command12.press();
    listEmployees(true);
}

// The first listing ends at the first number without a file; the full one skips gaps.
void Form1::listEmployees(bool skipGaps) {
    List2.clear();
    currentEmployeeNumber = 1;
    while (currentEmployeeNumber <= 99) {
        int16_t probe = currentEmployeeNumber;
        bool listed = false;
        try {
            currentCompanyCode = num::readLong(Text161.text());
            int32_t key = keys::employeeKey(currentCompanyCode, probe);
            // A damaged file is listed with what it still holds; choosing it tells it.
            const registers::Head employee = registers::peekEmployeeHead(key);
            if (employee.found()) {
                currentEmployeeNumber = num::toInt(employee.number);
                List2.addItem(employee.entry());
                listed = true;
            }
        } catch (const RtError &) {
        }
        if (!listed) {
            currentEmployeeNumber = probe;
            if (!skipGaps) return;
        }
        // A stored number that does not move forward would probe the same file again.
        currentEmployeeNumber = std::max<int16_t>(currentEmployeeNumber, probe) + 1;
    }
    if (skipGaps) currentEmployeeNumber = 100;
}

void Form1::Command12_Click() {
    try {
        Command7.press();
        currentCompanyCode = num::readLong(Text161.text());
        app.push("Form7", "Text161", num::dec(currentCompanyCode));
        if (!companyCodeInRange(currentCompanyCode)) return;
        // A damaged file is told; the company is chosen with what it still holds.
        const registers::Head company = registers::companyHead(currentCompanyCode);
        if (!company.found()) return;
        currentCompanyCode = company.number;
        const std::string &name = company.name;
        Command12.setCaption(name);
        std::string code = num::dec(currentCompanyCode);
        for (auto [form, box] : {std::pair{"Form2", "Text161"},
                                 {"Form3", "Text161"},
                                 {"Form4", "Text161"},
                                 {"Form5", "Text161"},
                                 {"Form6", "Text1"},
                                 {"Form11", "Text23"},
                                 {"Form7", "Text161"},
                                 {"Form13", "Text161"}})
            app.push(form, box, code);
        app.push("Form13", "Text4", name);
        app.push("Form16", "Text161", code);
    } catch (const RtError &) {
    }
}

void Form1::Command11_Click() {
    try {
        Command7.press();
        Command12.press();
        currentEmployeeNumber = num::readInt(Text162.text());
        currentCompanyCode = num::readLong(Text161.text());
        employeeKey = keys::employeeKey(currentCompanyCode, currentEmployeeNumber);
        app.push("Form6", "Text2", num::dec(currentEmployeeNumber));
        // A damaged file is told, and this employee is still passed on: every work screen
        // then shows this employee's own records, none the previous one's. A number outside
        // the company's is no employee of it.
        registers::Head employee;
        if (companyCodeInRange(currentCompanyCode) && employeeNumberInRange(currentEmployeeNumber))
            employee = registers::employeeHead(employeeKey);
        if (!employee.found()) {
            msgBox(rt::describe(rt::Err::FileNotFound), ui::MbExclamation, "個人呼び出し");
            return;
        }
        currentEmployeeNumber = num::toInt(employee.number);
        employeeKey = keys::employeeKey(currentCompanyCode, currentEmployeeNumber);
        Command11.setCaption(employeeCaption(employee));
        passOn(false);
    } catch (const RtError &e) {
        msgBox(e.description(), ui::MbExclamation, "個人呼び出し");
    }
}

// The selected employee to every work screen, then the screens brought to that employee.
void Form1::passOn(bool step) {
    // A calculation screen or a payslip left open belongs to the previous employee.
    app.hide("Form8");
    app.hide("Form9");
    app.hide("Form10");
    const std::string number = num::dec(currentEmployeeNumber);
    if (step) {
        for (auto [form, box] : {std::pair{"Form2", "Text162"},
                                 {"Form3", "Text162"},
                                 {"Form4", "Text162"},
                                 {"Form5", "Text162"},
                                 {"Form6", "Text2"},
                                 {"Form7", "Text162"},
                                 {"Form16", "Text162"}})
            app.push(form, box, number);
    } else {
        app.push("Form2", "Text161", num::dec(currentCompanyCode));
        for (const char *form : {"Form2", "Form3", "Form4", "Form5", "Form7", "Form13", "Form16"})
            app.push(form, "Text162", number);
    }
    refreshWorkScreens(step);
}

// Brings the work screens to the selected employee. The insurance and dependants screens are
// cleared first so that nothing of the previous employee stays when this one has no record;
// the year-end, spouse and print screens load the employee afresh for the same reason, each
// from nothing.
void Form1::refreshWorkScreens(bool step) {
    // The step's recompute rewrites the insurance record on the selection's behalf: one that
    // could not be read stays as it is.
    store::LeaveAlone keep;
    app.press("Form4", "Command3");
    app.press("Form4", "Command2");
    app.press("Form5", "Command10");
    app.press("Form5", "Command9");
    Command1.press();
    app.press("Form2", "Command2");
    if (step) app.press("Form4", "Command1");
    app.press("Form3", "Command10");
    app.press("Form16", "Command5");
    app.press("Form7", "Command5");
    app.press("Form7", "Command8");
    // A screen left shown now holds another employee: its focus starts afresh, as when it
    // opens, so that no button left focused runs for this one at the next key.
    for (const char *form : {"Form2", "Form3", "Form4", "Form5", "Form16", "Form7"})
        app.form(form).focusAsOpened();
}

void Form1::Command10_Click() {
    Command7.press();
    Text161.setText("");
    Command12.setCaption("法人名");
    for (const char *form : {"Form2", "Form3", "Form4", "Form5", "Form6", "Form7", "Form8", "Form9",
                             "Form16", "Form17", "Form18"})
        app.hide(form);
    List1.deselect();
}

void Form1::Command9_Click() {
    Command7.press();
    Text162.setText("");
    Command11.setCaption("個人名");
    for (const char *form :
         {"Form2", "Form3", "Form4", "Form5", "Form6", "Form7", "Form8", "Form9"})
        app.hide(form);
}

void Form1::refill() {
    Command19.press();
    Show();
}

void Form1::Command17_Click() {
    refill();
}
void Form1::Command18_Click() {
    refill();
}

// The data screen deleted, renumbered or restored employees of a company: the lists show the
// employees there are now, and a deleted employee is no longer chosen, nor shown on a work
// screen.
void Form1::followRecords(int32_t company, std::optional<int32_t> number, bool gone) {
    int32_t shownCompany = 0;
    std::optional<int32_t> chosen;
    try {
        shownCompany = num::readLong(Text161.text());
        chosen = num::readInt(Text162.text());
    } catch (const RtError &) {
    }
    if (shownCompany != company) return;
    if (gone && !number) {
        // The company itself is gone.
        Command10.press();
        dropEmployeeChoice();
        List2.clear();
        Command19.press();
        return;
    }
    if (gone && chosen && *chosen == *number) dropEmployeeChoice();
    // Every employee there is now, gaps or not; the probe counter stays the selection's.
    const int16_t held = currentEmployeeNumber;
    listEmployees(true);
    currentEmployeeNumber = held;
}

void Form1::dropEmployeeChoice() {
    Text162.setText("");
    Command11.setCaption("個人名");
    for (const char *form :
         {"Form2", "Form3", "Form4", "Form5", "Form7", "Form8", "Form9", "Form10", "Form16"})
        if (app.exists(form)) app.hide(form);
}

// A screen opened on a number without an employee file would show, and then store, records of
// nobody (an employee deleted, or one never registered): it is not opened, and the clerk is
// told which number it holds. A screen that holds no number opens as it is.
bool Form1::employeeOnFile(const char *form, const char *title) {
    ui::Screen &screen = app.form(form);
    int32_t code = 0, number = 0;
    try {
        code = num::readLong(static_cast<ui::TextBox &>(screen.control("Text161")).text());
        number = num::readLong(static_cast<ui::TextBox &>(screen.control("Text162")).text());
    } catch (const RtError &) {
        return true;
    }
    if (companyCodeInRange(code) && employeeNumberInRange(number) &&
        store::employeeExists(keys::employeeKey(code, number)))
        return true;
    app.hide(form);
    msgBox(noEmployeeMessage(code, number), ui::MbExclamation, title);
    return false;
}

// The menu's screens show the employee the main screen names, not the one another screen's
// operation last handed them (a recall, another employee's month): his numbers go into the
// screen's boxes first. A number without an employee file is refused before anything reaches
// the screen. Boxes that name no employee leave the screen's own as they are.
bool Form1::openForChoice(const char *form, const char *title) {
    int32_t code = 0, number = 0;
    try {
        code = num::readLong(Text161.text());
        number = num::readLong(Text162.text());
    } catch (const RtError &) {
        return employeeOnFile(form, title);
    }
    if (!companyCodeInRange(code) || !employeeNumberInRange(number) ||
        !store::employeeExists(keys::employeeKey(code, number))) {
        if (app.exists(form)) app.hide(form);
        msgBox(noEmployeeMessage(code, number), ui::MbExclamation, title);
        return false;
    }
    app.push(form, "Text161", num::dec(code));
    app.push(form, "Text162", num::dec(number));
    return true;
}

std::string Form1::noEmployeeMessage(int32_t code, int32_t number) {
    return "会社コード " + num::dec(code) + "・個人コード " + num::dec(number) +
           " の個人データがありません（削除されたか、登録されていません）。社員を選び直して"
           "ください。";
}

// ---- Next and previous employee ----

void Form1::stepEmployee(int delta) {
    try {
        int16_t number = num::readInt(Text162.text());
        number = num::toInt(int32_t(number) + delta);
        currentEmployeeNumber = number;
        Text162.setText(num::dec(number));
        currentCompanyCode = num::readLong(Text161.text());
        // Beyond the first or last number lies no employee of this company.
        if (!companyCodeInRange(currentCompanyCode) || !employeeNumberInRange(number)) return;
        employeeKey = keys::employeeKey(currentCompanyCode, currentEmployeeNumber);
        // A gap in the numbers ends the step quietly; a file that is there but cannot be read
        // is told, and the step still brings the work screens to this employee.
        const registers::Head employee = registers::employeeHead(employeeKey);
        if (!employee.found()) return;
        currentEmployeeNumber = num::toInt(employee.number);
        employeeKey = keys::employeeKey(currentCompanyCode, currentEmployeeNumber);
        // Only now that the new employee is loaded: row 11 of the shown ledger belongs to the
        // employee being left.
        app.press("Form2", "Command23");
        Command11.setCaption(employeeCaption(employee));
        passOn(true);
    } catch (const RtError &) {
    }
}

void Form1::Command14_Click() {
    stepEmployee(+1);
}
void Form1::Command24_Click() {
    stepEmployee(+1);
}
void Form1::Command15_Click() {
    stepEmployee(-1);
}
void Form1::Command23_Click() {
    stepEmployee(-1);
}

// ---- Menu ----

// A screen chosen from the menu opens where it opens the first time, also when it is still
// shown: the focus left on a button it holds (クリア, 年末調整実行, …) would run it for the
// screen just loaded at the next Enter.
void Form1::open(const char *form) {
    app.show(form);
    app.form(form).focusAsOpened();
}

void Form1::Command1_Click() {
    if (!openForChoice("Form2", "源泉徴収簿")) return;
    try {
        app.press("Form2", "Command36");
        app.press("Form2", "Command3");
        app.press("Form2", "Command2");
        open("Form2");
    } catch (const RtError &) {
        beep();
    }
}

void Form1::Command3_Click() {
    if (!openForChoice("Form4", "保険等")) return;
    try {
        for (const char *b : {"Command36", "Command3", "Command2", "Command5"})
            app.press("Form4", b);
        open("Form4");
    } catch (const RtError &) {
        beep();
    }
}

void Form1::Command4_Click() {
    if (!openForChoice("Form5", "扶養控除等")) return;
    try {
        for (const char *b : {"Command36", "Command10", "Command9", "Command22"})
            app.press("Form5", b);
        open("Form5");
    } catch (const RtError &) {
        beep();
    }
}

void Form1::Command21_Click() {
    try {
        currentCompanyCode = num::readLong(Text161.text());
        employeeKey = keys::employeeKey(currentCompanyCode, currentEmployeeNumber);
        // The employee box, not the held number: after a company click that holds the listing's
        // probe, a number nobody may have. With no employee chosen the held number is refused.
        if (num::readsAsLong(Text162.text())) {
            if (!openForChoice("Form16", "配偶者特別控除住宅取得控除")) return;
        } else {
            app.push("Form16", "Text161", num::dec(currentCompanyCode));
            app.push("Form16", "Text162", num::dec(currentEmployeeNumber));
            if (!employeeOnFile("Form16", "配偶者特別控除住宅取得控除")) return;
        }
        for (const char *b : {"Command36", "Command10", "Command5"})
            app.press("Form16", b);
        open("Form16");
    } catch (const RtError &) {
        // No company chosen: nothing was pushed yet.
        beep();
    }
}

void Form1::Command2_Click() {
    try {
        currentEmployeeNumber = num::readInt(Text162.text());
        currentCompanyCode = num::readLong(Text161.text());
        employeeKey = keys::employeeKey(currentCompanyCode, currentEmployeeNumber);
        keys::yearFileNumber(employeeKey, store::Kind::YearEndResult);
        app.push("Form3", "Text161", num::dec(currentCompanyCode));
        app.push("Form3", "Text162", num::dec(currentEmployeeNumber));
        if (!employeeOnFile("Form3", "年末調整")) return;
        app.press("Form3", "Command6");
        app.press("Form3", "Command10");
        // No record yet, or one that cannot be read whole (told): no replay.
        std::string status;
        const store::Read result =
            store::read(store::yearRecord(taxYearTag, employeeKey, store::Kind::YearEndResult));
        if (result.whole())
            result.values([&](record::Reader &r) {
                for (int i = 0; i < 25; ++i)
                    r.num();
                status = r.text();
            });
        if (status == "年末調整実行" || status == "年調しない") {
            app.push("Form3", "Text40", status);
            app.press("Form3", "Command6");
            app.press("Form3", "Command1");
            if (status == "年調しない") app.press("Form3", "Command7");
        }
    } catch (const RtError &) {
        // No company or employee chosen: the screen opens as it was, unless that was an
        // employee who is gone.
        beep();
        if (!employeeOnFile("Form3", "年末調整")) return;
    }
    open("Form3");
}

void Form1::Command6_Click() {
    if (!employeeOnFile("Form7", "印     刷")) return;
    try {
        for (const char *b : {"Command7", "Command36", "Command5", "Command3", "Command8"})
            app.press("Form7", b);
        open("Form7");
    } catch (const RtError &) {
    }
}

void Form1::Command20_Click() {
    try {
        app.press("Form13", "Command36");
        app.press("Form13", "Command5");
        open("Form13");
    } catch (const RtError &) {
        beep();
    }
}

void Form1::Command5_Click() {
    try {
        app.press("Form11", "Command36");
        app.press("Form11", "Command9");
        open("Form11");
    } catch (const RtError &) {
        beep();
    }
}

void Form1::Command13_Click() {
    try {
        for (const char *b : {"Command36", "Command6", "Command2"})
            app.press("Form6", b);
        open("Form6");
    } catch (const RtError &) {
        beep();
    }
}

void Form1::Command16_Click() {
    try {
        app.setVisible("Form12", "Label3", false);
        for (const char *box : {"Text1", "Text2", "Text3", "Text4", "Text7", "Text6"})
            app.push("Form12", box, "");
        app.press("Form12", "Command36");
        open("Form12");
    } catch (const RtError &) {
        beep();
    }
}

void Form1::Command22_Click() {
    open("Form14");
}
void Form1::Command30_Click() {
    open("Form19");
}

// ---- Links: handed to the desktop, which opens them or not ----

void Form1::Command26_Click() {
    platform().openLink(links::HomePage);
}
void Form1::Command28_Click() {
    platform().openLink(links::SupportForum);
}
void Form1::Command27_Click() {
    platform().openLink(links::mailTarget(links::QuestionMail));
}
