#include "batch/Form17.h"
#include "common/App.h"
#include "store/Keys.h"
#include "store/Numbers.h"
#include "common/Platform.h"
#include "common/RecordTelling.h"
#include "store/Store.h"
#include "store/RtError.h"
#include "printing/SlipData.h"
#include "slip/WithholdingSlip.h"

#include <algorithm>

using printing::Sheet;

namespace {

const char *const Title = "全員の印刷";

} // namespace

Form17::Form17(ui::App &app) : ui::Screen(app, Name, Title, 570, 361) {
    fontPt = 11;
    setBackColor(Background);
    Text4.setText("人目から");
    Text5.setText("人目までの印刷");
    Text7.setText("人目を印刷中");

    onClick(Command2, &Form17::Command2_Click);
    onClick(Command1, &Form17::Command1_Click);
    onClick(Command3, &Form17::Command3_Click);
    onClick(Command4, &Form17::Command4_Click);
    onClick(Command9, &Form17::Command9_Click);
    onClick(Command10, &Form17::Command10_Click);
    onClick(Command11, &Form17::Command11_Click);
    onClick(Command13, &Form17::Command13_Click);
    onClick(Command14, &Form17::Command14_Click);
    onClick(Command15, &Form17::Command15_Click);
    onClick(Command6, &Form17::Command6_Click);
    onClick(Command36, &Form17::Command36_Click);
    onClick(Command5, &Form17::Command5_Click);
    onClick(Command7, &Form17::Command7_Click);
    onClick(Command12, &Form17::Command12_Click);
    onClick(Command16, &Form17::Command16_Click);
    onClick(Command17, &Form17::Command17_Click);
    onClick(Command18, &Form17::Command18_Click);
}

// ---- Closing ----

// Unloading and hiding again gives a fresh hidden screen with its initial values.
void Form17::Command6_Click() {
    app.unload(Name);
    app.hide(Name);
}

// The close box closes the screen as ＥＮＤ does, boxes emptied; the program goes on.
void Form17::Form_QueryUnload(int &cancel, ui::UnloadMode mode) {
    if (mode != ui::UnloadMode::User) return;
    cancel = 1;
    Command6_Click();
}

// ---- Loading the employee of Text162 ----

void Form17::Command36_Click() {
    taxYearTag = Text10.text();
}

// The print screen's loading steps and spouse choice, on this screen's own copy.
void Form17::Command5_Click() {
    loadEmployee();
}

// False when the employee of Text162 could not be loaded (a box without a number). Damaged
// records are listed in the copy; each document decides whether it can be printed.
bool Form17::loadEmployee() {
    if (!printing::loadYearRecord(loaded, Text161.text(), Text162.text(), taxYearTag)) return false;
    try {
        printing::applySpouse(loaded, printing::hasSpouse(loaded) ? 1 : 0);
    } catch (const rt::RtError &) {
        // The counts stay as they were; the slip prints what was loaded.
    }
    return true;
}

// The highest employee number of the company with an EmployeeFile; gaps are passed over. A
// file that can't be read counts, so that a run reaches it and tells it was passed over.
void Form17::Command7_Click() {
    int32_t company = 0;
    bool haveCompany = true;
    try {
        company = num::readInt(Text161.text());
    } catch (const rt::RtError &) {
        haveCompany = false;
    }
    // The company code is a 16-bit number: its keys always fit.
    for (int n = 1; haveCompany && n <= MaxEmployeeNumber; ++n)
        if (store::exists(store::employeeRecord(keys::employeeKey(company, n))))
            Text11.setText(num::dec(n));
    // No file found: Text11 keeps an earlier probe's number, or holds none and the run
    // prints nothing.
    try {
        lastEmployeeNumber = num::readLong(Text11.text());
    } catch (const rt::RtError &) {
        lastEmployeeNumber = 0;
    }
}

// ---- The documents of the loaded employee ----

// The slip's shift and era year are the print screen's settings, read at every print so that
// a change there applies to the next run as well.
std::string Form17::printScreenText(const std::string &box) {
    return app.form("Form7").control(box).valueText();
}

void Form17::Command12_Click() {
    printOne(Document::Slip);
}

void Form17::Command16_Click() {
    printOne(Document::Ledger);
}

void Form17::Command17_Click() {
    printOne(Document::Dependants);
}

void Form17::Command18_Click() {
    printOne(Document::InsuranceSpouse);
}

void Form17::printOne(Document d) {
    startPrintNotice();
    printDocument(d);
    tellPrintNotice(false);
}

// The document of the loaded employee; false when the run must end. A form that cannot be
// drawn fails every employee alike: told once, and the run ends; so does a printer that
// cannot be used or a PDF file that cannot be written, told at the end.
bool Form17::printDocument(Document d) {
    ui::Printer &printer = platform().printer();
    if (d == Document::Slip) {
        try {
            slip::printCombinedSlipSheet(
                printer, offsets, printing::slipDataOf(loaded),
                slip::PrintShift{printScreenText("Text3"), printScreenText("Text6")},
                printScreenText("Text9"));
        } catch (const rt::RtError &) {
        }
    } else {
        const Sheet s = printing::sheetOf(d);
        try {
            printing::printSheet(s, printer, offsets, loaded);
        } catch (const rt::RtError &e) {
            msgBox(e.description(), ui::MbExclamation, printing::sheetTitle(s));
            return false;
        }
    }
    printNotice_.add(printer.takeNotice());
    return !printNotice_.failed();
}

// A notice an earlier operation left is not this one's.
void Form17::startPrintNotice() {
    printNotice_ = {};
    platform().printer().takeNotice();
}

void Form17::tellPrintNotice(bool batch) {
    std::string told = printNotice_.message(batch);
    const int style = printNotice_.style();
    printNotice_ = {};
    if (!told.empty()) msgBox(told, style, Title);
}

// ---- The runs ----

// Employee n: loaded into the copy and its document printed, when the EmployeeFile is there.
// A missing EmployeeFile (a deleted employee) is passed over in silence; one that exists but
// can't be read, or an employee the load command could not load, is passed over and noted.
// A company box without a number ends the run.
Form17::Step Form17::employeeStep(int n, Document document) {
    int32_t key = 0;
    try {
        key = keys::employeeKey(num::readInt(Text161.text()), n);
    } catch (const rt::RtError &) {
        return Step::Stop;
    }
    if (!store::exists(store::employeeRecord(key))) return Step::Skipped;
    const std::string loadedNumber = Text162.text();
    Text162.setText(num::dec(n));
    // Printing now would give the previous employee's values under this number, or a damaged
    // record's missing figures as if they were right.
    if (!loadEmployee() || !printing::damagedFor(document, loaded).empty()) {
        passedOver_.push_back(n);
        // An EmployeeFile that can't be read names no employee: the box keeps the one before.
        if (std::any_of(loaded.damaged.begin(), loaded.damaged.end(),
                        [](const auto &d) { return d.id.kind == store::Kind::Employee; }))
            Text162.setText(loadedNumber);
        return Step::Skipped;
    }
    return printDocument(document) ? Step::Done : Step::Stop;
}

// One message at the end of a run, only when an employee was passed over.
void Form17::tellPassedOver() {
    if (passedOver_.empty()) return;
    std::string numbers;
    for (int n : passedOver_)
        numbers += (numbers.empty() ? "" : "、") + num::dec(n);
    const std::string prompt =
        "データを読み込めなかったため、個人コード " + numbers + " の社員は印刷していません。";
    passedOver_.clear();
    msgBox(prompt, ui::MbExclamation, Title);
}

void Form17::allEmployeesBatch(Document document) {
    passedOver_.clear();
    startPrintNotice();
    try {
        Command7.press();
        int last = std::min<int>(num::toInt(lastEmployeeNumber), MaxEmployeeNumber);
        for (int n = 1; n <= last; ++n)
            if (employeeStep(n, document) == Step::Stop) break;
    } catch (const rt::RtError &) {
    }
    tellPrintNotice(true);
    tellPassedOver();
}

void Form17::rangeBatch(Document document) {
    int first = 0, last = 0;
    try {
        first = num::readInt(Text1.text());
        last = num::readInt(Text3.text());
    } catch (const rt::RtError &) {
        return;
    }
    // Numbers outside 1 to 99 would reach another company's employees.
    first = std::max(first, 1);
    last = std::min(last, MaxEmployeeNumber);
    passedOver_.clear();
    startPrintNotice();
    for (int n = first; n <= last; ++n)
        if (employeeStep(n, document) == Step::Stop) break;
    tellPrintNotice(true);
    tellPassedOver();
}

void Form17::Command2_Click() {
    allEmployeesBatch(Document::Slip);
}

void Form17::Command1_Click() {
    allEmployeesBatch(Document::Ledger);
}

void Form17::Command3_Click() {
    allEmployeesBatch(Document::Dependants);
}

void Form17::Command4_Click() {
    allEmployeesBatch(Document::InsuranceSpouse);
}

void Form17::Command9_Click() {
    rangeBatch(Document::Slip);
}

void Form17::Command10_Click() {
    rangeBatch(Document::Ledger);
}

void Form17::Command11_Click() {
    rangeBatch(Document::Dependants);
}

void Form17::Command13_Click() {
    rangeBatch(Document::InsuranceSpouse);
}

// "Ｃ": a new range.
void Form17::Command14_Click() {
    Text1.setText("");
    Text3.setText("");
}

// "同": a range of one. A start box without a number leaves the end box as it is.
void Form17::Command15_Click() {
    try {
        Text3.setText(num::dec(num::readLong(Text1.text())));
    } catch (const rt::RtError &) {
    }
}
