#include "registers/Form12.h"
#include "common/App.h"
#include "common/Keys.h"
#include "common/Numbers.h"
#include "common/RecordFile.h"
#include "common/RtError.h"

using rt::RtError;

namespace {

const char *const EmployeeDeletionTitle = "個人データの削除";
const char *const CompanyDeletionTitle = "会社・従業員全員の削除";

struct Head {
    int32_t number = 0;
    std::string name;
};

// The code and name of a CompanyFile (lines 1 and 10).
Head readCompany(int64_t code) {
    record::Reader r(keys::companyFilePath(code), record::CompanyChannel);
    Head h;
    h.number = r.num();
    for (int line = 2; line <= 8; ++line)
        r.num();
    r.text();
    h.name = r.text();
    return h;
}

// The number and name of an EmployeeFile (lines 1 and 3), after reading its first `lines`
// lines, so that a file shorter than that fails.
Head readEmployee(int64_t key, int lines) {
    record::Reader r(keys::employeeFilePath(key));
    Head h;
    h.number = r.num();
    r.text();
    h.name = r.text();
    for (int line = 4; line <= lines; ++line) {
        if (line >= 6 && line <= 8)
            r.num();
        else
            r.text();
    }
    return h;
}

// A company's employees are numbered 1 to 99; other numbers are the keys of another company.
bool isEmployeeNumber(int64_t n) {
    return n >= 1 && n <= 99;
}

// A list entry starts with the code or number in three characters ("05 : ", "120 : ").
std::string entryNumber(const std::string &entry) {
    return num::formatAmount(num::readLong(entry.substr(0, 3)));
}

} // namespace

Form12::Form12(ui::App &app) : ui::Screen(app, Name, "データ", 780, 470) {
    for (ui::TextBox *b : {&Text1, &Text4, &Text5, &Text6, &Text7})
        b->setText("　");
    Text2.setText(" ");
    Text3.setText(" ");

    onClick(Command12, &Form12::Command12_Click);
    onClick(List1, &Form12::List1_Click);
    onClick(List2, &Form12::List2_Click);
    onClick(Command6, &Form12::Command6_Click);
    onClick(Command8, &Form12::Command8_Click);
    onClick(Command9, &Form12::Command9_Click);
    onClick(Command2, &Form12::Command2_Click);
    onClick(Command4, &Form12::Command4_Click);
    onClick(Command3, &Form12::Command3_Click);
    onClick(Command1, &Form12::Command1_Click);
    onClick(Command5, &Form12::Command5_Click);
    onClick(Command36, &Form12::Command36_Click);
}

// Runs at program start-up: it only reads.
void Form12::Form_Load() {
    Command36.press();
    Command12.press();
}

void Form12::Command36_Click() {
    taxYearTag = Text10.text();
}

// ---- Lists ----

void Form12::Command12_Click() {
    List1.clear();
    for (int code = 1; code <= 999; ++code) {
        try {
            Head company = readCompany(code);
            List1.addItem(keys::listCode(company.number) + " : " + company.name);
        } catch (const RtError &) {
            // No file, or a short one: that code is skipped.
        }
    }
}

void Form12::List1_Click() {
    Label3.setVisible(false);
    Text4.clear();
    Text3.clear();
    try {
        Text1.setText(entryNumber(List1.selectedText()));
    } catch (const RtError &) {
        return;
    }
    Command6.press();
    List2.clear();
    for (int n = 1; n <= 99; ++n) {
        try {
            int32_t code = num::readLong(Text1.text());
            Head employee = readEmployee(keys::employeeKey(code, n), 3);
            List2.addItem(keys::listCode(employee.number) + " : " + employee.name);
            lastEmployeeName = employee.name;
        } catch (const RtError &) {
            // No file, or an unreadable one: that number is skipped.
        }
    }
    Text3.setText(lastEmployeeName);
}

void Form12::List2_Click() {
    Text5.clear();
    try {
        Text4.setText(entryNumber(List2.selectedText()));
    } catch (const RtError &) {
        return;
    }
    Command4.press();
}

// ---- Company ----

void Form12::Command6_Click() {
    try {
        record::closeAll();
        int32_t code = num::readLong(Text1.text());
        std::string name = readCompany(code).name;
        Text2.setText(name);
        Text7.setText(name);
        Text6.setText(name);
    } catch (const RtError &) {
        for (ui::TextBox *b : {&Text1, &Text2, &Text3, &Text4})
            b->clear();
    }
}

// Not a company choice: the note stays and no company is recalled. The employees shown belong
// to the company that is cleared, so they go too.
void Form12::Command8_Click() {
    List1.deselect();
    Text1.clear();
    Text2.clear();
    List2.clear();
    Text4.clear();
    Text3.clear();
}

void Form12::Command9_Click() {
    Text1.clear();
    Text2.clear();
    Label3.setVisible(false);
}

// ---- Employee ----

void Form12::Command2_Click() {
    Text4.clear();
    Text3.clear();
}

void Form12::Command4_Click() {
    try {
        int16_t number = num::readInt(Text4.text());
        int32_t code = num::readLong(Text1.text());
        if (!isEmployeeNumber(number))
            throw RtError(rt::Err::OutOfRange, "個人コードは 1 から 99 までです。");
        lastEmployeeName = readEmployee(keys::employeeKey(code, number), 31).name;
        Text3.setText(lastEmployeeName);
    } catch (const RtError &e) {
        msgBox(e.description(), ui::MbExclamation, "個人呼び出し");
    }
}

void Form12::Command3_Click() {
    try {
        int16_t number = num::readInt(Text4.text());
        if (!isEmployeeNumber(int64_t(number) + 1)) {
            beep();
            return;
        }
        number = num::toInt(int32_t(number) + 1);
        Text4.setText(num::dec(number));
        int32_t code = num::readLong(Text1.text());
        record::closeAll();
        lastEmployeeName = readEmployee(keys::employeeKey(code, number), 8).name;
        Text3.setText(lastEmployeeName);
    } catch (const RtError &) {
        // The number box has moved on; the name stays until a file is found.
    }
}

// ---- Deletion ----

std::vector<std::string> Form12::yearFiles(int32_t employeeKey,
                                           std::initializer_list<int> kinds) const {
    std::vector<std::string> paths;
    for (int kind : kinds)
        paths.push_back(keys::yearFilePath(taxYearTag, employeeKey, kind));
    return paths;
}

// A missing file is normal (the year-end result exists only once the adjustment has run), so
// it is skipped; every file that exists is deleted, and those that can't be are collected.
void Form12::deleteFiles(const std::vector<std::string> &paths,
                         std::vector<std::string> &failures) {
    for (const std::string &path : paths) {
        try {
            deleteFile(path);
        } catch (const RtError &e) {
            if (e.code == rt::Err::FileNotFound || e.code == rt::Err::PathNotFound) continue;
            failures.push_back(path + "　" + e.description());
        }
    }
}

void Form12::reportFailures(const std::vector<std::string> &failures, const std::string &title) {
    std::string prompt = "次のファイルを削除できませんでした。";
    for (const std::string &f : failures)
        prompt += "\n" + f;
    msgBox(prompt, ui::MbExclamation, title);
}

void Form12::Command1_Click() {
    int32_t key = 0;
    int16_t number = 0;
    try {
        number = num::readInt(Text4.text());
        int32_t code = num::readLong(Text1.text());
        if (!isEmployeeNumber(number)) return;
        key = keys::employeeKey(code, number);
    } catch (const RtError &) {
        return;
    }

    // The question names the employee whose files go, whatever was shown last.
    std::string title = "個人コード " + num::dec(number) + " のデータを削除しますか";
    try {
        lastEmployeeName = readEmployee(key, 3).name;
        title = lastEmployeeName + " 氏を削除しますか";
    } catch (const RtError &) {
        // No EmployeeFile: its year files may still be there to delete.
    }
    if (msgBox("", ui::MbQuestion | ui::MbOkCancel, title) != ui::AnswerOk) {
        beep();
        return;
    }

    std::vector<std::string> paths{keys::employeeFilePath(key)};
    for (const std::string &p : yearFiles(key, {keys::LedgerKind, keys::InsuranceKind,
                                                keys::DependantsKind, keys::YearEndResultKind,
                                                keys::SpouseHousingKind, keys::SpecialRemarksKind}))
        paths.push_back(p);
    std::vector<std::string> failures;
    deleteFiles(paths, failures);
    if (failures.empty())
        beep();
    else
        reportFailures(failures, EmployeeDeletionTitle);
}

void Form12::Command5_Click() {
    int32_t code = 0;
    try {
        code = num::readLong(Text1.text());
    } catch (const RtError &) {
        return;
    }
    if (code < 1 || code > 999) return;

    // The question names the company whose files go, whatever was shown last.
    std::string title = "会社コード " + num::dec(code) + " を削除しますか";
    try {
        title = readCompany(code).name + " を削除しますか";
    } catch (const RtError &) {
        // No CompanyFile: its employees' files may still be there to delete.
    }
    if (msgBox("", ui::MbQuestion | ui::MbOkCancel, title) != ui::AnswerOk) return;

    std::vector<std::string> paths{keys::companyFilePath(code)};
    for (int n = 1; n <= 99; ++n) {
        int32_t key = keys::employeeKey(code, n);
        paths.push_back(keys::employeeFilePath(key));
        for (const std::string &p : yearFiles(
                 key, {keys::LedgerKind, keys::InsuranceKind, keys::DependantsKind,
                       keys::YearEndResultKind, keys::SpecialRemarksKind, keys::SpouseHousingKind}))
            paths.push_back(p);
    }
    std::vector<std::string> failures;
    deleteFiles(paths, failures);

    Command8.press();
    Command12.press();
    List2.clear();
    if (failures.empty())
        Label3.setVisible(true);
    else
        reportFailures(failures, CompanyDeletionTitle);
}
