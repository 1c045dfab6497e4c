#include "registers/Form12.h"
#include "registers/CompanyCopy.h"
#include "registers/RecordHeads.h"
#include "common/App.h"
#include "common/RecordTelling.h"
#include "store/Keys.h"
#include "store/Numbers.h"
#include "store/RecordFile.h"
#include "store/RtError.h"
#include "store/Store.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>

using rt::RtError;

namespace {

const char *const EmployeeDeletionTitle = "個人データの削除";
const char *const CompanyDeletionTitle = "会社・従業員全員の削除";
const char *const NumberChangeFailureTitle =
    "年末調整がまだ完了していません。又は個人登録で再登録して下さい。";
const char *const NumberChangeTitle = "個人コードの変更";
const char *const NotAnEmployeeNumber = "個人コードは 1 から 99 までです。";

using registers::Head;

// A company's employees are numbered 1 to 99; other numbers are the keys of another company.
bool isEmployeeNumber(int64_t n) {
    return n >= 1 && n <= 99;
}

// What a number change that stopped before its first copy leaves.
std::string nothingChanged(int16_t newNumber) {
    return "個人コードは変更していません（個人コード " + num::dec(newNumber) +
           " には何もコピーしていません）。";
}

// Whether a question may name the record by its name: a whole one always (its name may be
// empty), a damaged one when its name could still be read.
bool named(const Head &h) {
    return h.status == store::Status::Whole || !h.name.empty();
}

// A list entry starts with the code or number in three characters ("05 : ", "120 : ").
std::string entryNumber(const std::string &entry) {
    return num::formatAmount(num::readLong(entry.substr(0, 3)));
}

} // namespace

Form12::Form12(ui::App &app) : ui::Screen(app, Name, "データ", 904, 520) {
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
    onClick(Command10, &Form12::Command10_Click);
    onClick(Command14, &Form12::Command14_Click);
    onClick(Command16, &Form12::Command16_Click);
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
    // A damaged file is listed with what it still holds, and told.
    List1.setItems(registers::companyEntries());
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
    listEmployees();
    Text3.setText(lastEmployeeName);
}

void Form12::listEmployees() {
    List2.clear();
    for (int n = 1; n <= 99; ++n) {
        try {
            int32_t code = num::readLong(Text1.text());
            // A damaged file is listed with what it still holds; choosing it tells it.
            const Head employee = registers::peekEmployeeHead(keys::employeeKey(code, n));
            if (!employee.found()) continue;
            List2.addItem(employee.entry());
            lastEmployeeName = employee.name;
        } catch (const RtError &) {
            // A code box that is not a company's code: nothing to list.
        }
    }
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
    std::optional<Head> company;
    try {
        int32_t code = num::readLong(Text1.text());
        // A damaged file is told; the company is recalled with what it still holds.
        if (code >= 1 && code <= 999) company = registers::companyHead(code);
    } catch (const RtError &) {
    }
    if (!company || !company->found()) {
        for (ui::TextBox *b : {&Text1, &Text2, &Text3, &Text4})
            b->clear();
        return;
    }
    Text2.setText(company->name);
    Text7.setText(company->name);
    Text6.setText(company->name);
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
        // A damaged file is told; its name is shown when it still holds one.
        const Head employee = registers::employeeHead(keys::employeeKey(code, number));
        if (!employee.found()) rt::raise(rt::Err::FileNotFound);
        lastEmployeeName = employee.name;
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
        // The number box has moved on; the name stays until a file is found.
        const Head employee = registers::employeeHead(keys::employeeKey(code, number));
        if (!employee.found()) return;
        lastEmployeeName = employee.name;
        Text3.setText(lastEmployeeName);
    } catch (const RtError &) {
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
    // No EmployeeFile, or one without a readable name: its files may still be there to delete.
    if (const Head employee = registers::peekEmployeeHead(key); named(employee)) {
        lastEmployeeName = employee.name;
        title = lastEmployeeName + " 氏を削除しますか";
    }
    if (msgBox("", ui::MbQuestion | ui::MbOkCancel, title) != ui::AnswerOk) {
        beep();
        return;
    }

    std::vector<std::string> paths{keys::employeeFilePath(key)};
    for (const std::string &p :
         yearFiles(key, {store::Kind::Ledger, store::Kind::Insurance, store::Kind::Dependants,
                         store::Kind::YearEndResult, store::Kind::SpouseHousing,
                         store::Kind::SpecialRemarks}))
        paths.push_back(p);
    std::vector<std::string> failures;
    deleteFiles(paths, failures);
    // No screen still showing the employee stores anything for the number again.
    app.recordsChanged(key / 100, number, true);
    if (app.choiceFollows) app.choiceFollows(key / 100, number, true);
    // The employee is no longer listed or shown here either.
    const std::string name = lastEmployeeName;
    listEmployees();
    lastEmployeeName = name;
    Text4.clear();
    Text3.clear();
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
    // No CompanyFile, or one without a readable name: its employees' files may still be there.
    if (const Head company = registers::peekCompanyHead(code); named(company))
        title = company.name + " を削除しますか";
    if (msgBox("", ui::MbQuestion | ui::MbOkCancel, title) != ui::AnswerOk) return;

    std::vector<std::string> paths{keys::companyFilePath(code)};
    for (int n = 1; n <= 99; ++n) {
        int32_t key = keys::employeeKey(code, n);
        paths.push_back(keys::employeeFilePath(key));
        for (const std::string &p :
             yearFiles(key, {store::Kind::Ledger, store::Kind::Insurance, store::Kind::Dependants,
                             store::Kind::YearEndResult, store::Kind::SpecialRemarks,
                             store::Kind::SpouseHousing}))
            paths.push_back(p);
    }
    std::vector<std::string> failures;
    deleteFiles(paths, failures);
    app.recordsChanged(code, std::nullopt, true);
    if (app.choiceFollows) app.choiceFollows(code, std::nullopt, true);

    Command8.press();
    Command12.press();
    List2.clear();
    if (failures.empty())
        Label3.setVisible(true);
    else
        reportFailures(failures, CompanyDeletionTitle);
}

// ---- Number change ----

// Copies the employee's six year files and EmployeeFile to the new number and writes the new
// number into the copied EmployeeFile; the old files stay. Everything is checked before the
// first copy, and a change that stops part way takes back every copy it made, so that no
// half-copied employee is left under the new number for a later registration to inherit.
void Form12::Command10_Click() {
    std::vector<std::pair<std::string, std::string>> copies; // from, to
    store::RecordId oldId, newId;
    int32_t oldKey = 0;
    int16_t newNumber = 0;
    try {
        int32_t code = num::readLong(Text1.text());
        int16_t oldNumber = num::readInt(Text4.text());
        newNumber = num::readInt(Text5.text());
        if (!isEmployeeNumber(oldNumber) || !isEmployeeNumber(newNumber)) {
            msgBox(NotAnEmployeeNumber, ui::MbExclamation, NumberChangeTitle);
            return;
        }
        oldKey = keys::employeeKey(code, oldNumber);
        int32_t newKey = keys::employeeKey(code, newNumber);
        std::vector<store::Kind> missing;
        for (store::Kind kind : {store::Kind::Ledger, store::Kind::Insurance,
                                 store::Kind::Dependants, store::Kind::YearEndResult,
                                 store::Kind::SpecialRemarks, store::Kind::SpouseHousing}) {
            copies.emplace_back(keys::yearFilePath(taxYearTag, oldKey, kind),
                                keys::yearFilePath(taxYearTag, newKey, kind));
            if (!files::fileExists(copies.back().first)) missing.push_back(kind);
        }
        oldId = store::employeeRecord(oldKey);
        newId = store::employeeRecord(newKey);
        // Anything standing where the EmployeeFile belongs is read below, and told when it
        // is no file.
        if (!store::exists(oldId)) missing.push_back(store::Kind::Employee);
        if (!missing.empty()) {
            std::string names;
            for (store::Kind kind : missing)
                names += (names.empty() ? "" : "、") + std::string(store::kindName(kind));
            msgBox(rt::describe(rt::Err::FileNotFound) + "\n" + record::employeeWords(oldKey) +
                       "の" + names + "がありません。" + nothingChanged(newNumber),
                   ui::MbExclamation, NumberChangeFailureTitle);
            return;
        }
        copies.emplace_back(oldId.path(), newId.path());
    } catch (const RtError &e) {
        msgBox(e.description(), ui::MbExclamation, NumberChangeFailureTitle);
        return;
    }
    // The new EmployeeFile is the old one's values under the new number: one that cannot be
    // read whole is told and not carried over.
    const store::Read old = store::read(oldId);
    if (!old.whole()) {
        // Told with the damage, in the same box.
        ui::tellWithRecords(nothingChanged(newNumber));
        return;
    }

    // The new number must be free: its files would belong to another employee.
    bool taken = false;
    for (const auto &c : copies)
        taken = taken || files::entryExists(c.second);
    if (taken) {
        msgBox("個人コード " + num::dec(newNumber) +
                   " のデータが既にあります。上書きしないため、変更を中止しました。",
               ui::MbExclamation, NumberChangeTitle);
        return;
    }

    record::Writer w;
    w.num(newNumber);
    for (size_t line = 2; line <= 32; ++line) {
        if (line >= 6 && line <= 8)
            w.num(record::numberValue(old.lines[line - 1]));
        else
            w.text(record::textValue(old.lines[line - 1]));
    }
    w.spares(2, 12);

    // Every file this change wrote under the new number (none stood there before it) is
    // taken back; the message says so, naming any that could not be removed.
    size_t copied = 0;
    auto takenBack = [&] {
        std::string left;
        size_t removed = 0;
        for (size_t i = 0; i < copied; ++i) {
            try {
                if (!files::entryExists(copies[i].second)) continue;
                deleteFile(copies[i].second);
                ++removed;
            } catch (const RtError &) {
                left += "\n" + copies[i].second;
            }
        }
        if (removed == 0 && left.empty()) return nothingChanged(newNumber);
        const std::string stopped = "個人コード " + num::dec(newNumber) +
                                    " へのコピーが途中で止まったため、個人コードは変更して"
                                    "いません（" +
                                    record::employeeWords(oldKey) + "のデータは元のままです）。";
        if (left.empty()) return stopped + "今回コピーしたものはすべて取り消しました。";
        return stopped + "今回コピーしたもののうち、次のファイルは取り消せずに残っています。" +
               left;
    };
    try {
        for (const auto &c : copies) {
            ++copied;
            copyFile(c.first, c.second);
        }
    } catch (const RtError &e) {
        msgBox(e.description() + "\n" + takenBack(), ui::MbExclamation, NumberChangeTitle);
        return;
    }
    // The copied EmployeeFile takes the new number; a write that fails is told by the store,
    // with what the change then took back.
    if (!store::save(newId, w).written()) {
        ui::tellWithRecords(takenBack());
        return;
    }
    // Screens that showed the new number hold none of these records.
    try {
        const int32_t code = num::readLong(Text1.text());
        app.recordsChanged(code, newNumber, false);
        if (app.choiceFollows) app.choiceFollows(code, newNumber, false);
        const std::string name = lastEmployeeName;
        listEmployees();
        lastEmployeeName = name;
    } catch (const RtError &) {
    }
    beep();
}

// ---- Copy to another drive and back ----

void Form12::Command14_Click() {
    registers::CompanyCopy(*this, true).run();
}

void Form12::Command16_Click() {
    registers::CompanyCopy(*this, false).run();
}
