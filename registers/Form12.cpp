#include "registers/Form12.h"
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

using rt::RtError;

namespace {

const char *const EmployeeDeletionTitle = "個人データの削除";
const char *const CompanyDeletionTitle = "会社・従業員全員の削除";
const char *const NumberChangeFailureTitle =
    "年末調整がまだ完了していません。又は個人登録で再登録して下さい。";
const char *const NumberChangeTitle = "個人コードの変更";
const char *const CopyTitle = "ドライブへのリカバリー";
const char *const RestoreTitle = "ドライブよりリストア";
const char *const NotAnEmployeeNumber = "個人コードは 1 から 99 までです。";
constexpr int Red = 0xFF0000;
constexpr int ButtonFace = -1;

using registers::Head;

// The kinds of the eight files a copy takes for each employee, in its order.
constexpr store::Kind CopiedKinds[] = {store::Kind::Company,       store::Kind::Employee,
                                       store::Kind::Ledger,        store::Kind::Insurance,
                                       store::Kind::Dependants,    store::Kind::YearEndResult,
                                       store::Kind::SpouseHousing, store::Kind::SpecialRemarks};
// Employees named in one message at most; the rest are counted.
constexpr size_t ListedAtMost = 10;
// Said of a record the copy did not find on c: while the drive holds it from an earlier copy.
constexpr const char *LeftOnDrive = "（ドライブの前のコピーをそのまま残しました）";

// A company's employees are numbered 1 to 99; other numbers are the keys of another company.
bool isEmployeeNumber(int64_t n) {
    return n >= 1 && n <= 99;
}

// The whole content of a file, or nothing when it can't be read.
std::optional<std::string> fileBytes(const std::string &winPath) {
    std::ifstream in(drive::DriveMap::instance().resolve(winPath), std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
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
// first copy, and copies made before a failure are taken back, so that no half-copied
// employee is left under the new number for a later registration to inherit.
void Form12::Command10_Click() {
    std::vector<std::pair<std::string, std::string>> copies; // from, to
    store::RecordId oldId, newId;
    int16_t newNumber = 0;
    try {
        int32_t code = num::readLong(Text1.text());
        int16_t oldNumber = num::readInt(Text4.text());
        newNumber = num::readInt(Text5.text());
        if (!isEmployeeNumber(oldNumber) || !isEmployeeNumber(newNumber)) {
            msgBox(NotAnEmployeeNumber, ui::MbExclamation, NumberChangeTitle);
            return;
        }
        int32_t oldKey = keys::employeeKey(code, oldNumber);
        int32_t newKey = keys::employeeKey(code, newNumber);
        for (int kind :
             {store::Kind::Ledger, store::Kind::Insurance, store::Kind::Dependants,
              store::Kind::YearEndResult, store::Kind::SpecialRemarks, store::Kind::SpouseHousing})
            copies.emplace_back(keys::yearFilePath(taxYearTag, oldKey, kind),
                                keys::yearFilePath(taxYearTag, newKey, kind));
        oldId = store::employeeRecord(oldKey);
        newId = store::employeeRecord(newKey);
        for (const auto &c : copies)
            if (!files::fileExists(c.first)) rt::raise(rt::Err::FileNotFound);
        // Anything standing where the EmployeeFile belongs is read below, and told when it
        // is no file.
        if (!store::exists(oldId)) rt::raise(rt::Err::FileNotFound);
        copies.emplace_back(oldId.path(), newId.path());
    } catch (const RtError &e) {
        msgBox(e.description(), ui::MbExclamation, NumberChangeFailureTitle);
        return;
    }
    // The new EmployeeFile is the old one's values under the new number: one that cannot be
    // read whole is told and not carried over.
    const store::Read old = store::read(oldId);
    if (!old.whole()) return;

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

    // Copies made before a failure are taken back, so that no half-copied employee is left
    // under the new number for a later registration to inherit.
    size_t copied = 0;
    auto takeBack = [&] {
        for (size_t i = 0; i < copied; ++i) {
            try {
                if (files::fileExists(copies[i].second)) files::kill(copies[i].second);
            } catch (const RtError &) {
                // Left behind; the operator is told the change failed.
            }
        }
    };
    try {
        for (const auto &c : copies) {
            ++copied;
            copyFile(c.first, c.second);
        }
    } catch (const RtError &e) {
        takeBack();
        msgBox(e.description(), ui::MbExclamation, NumberChangeFailureTitle);
        return;
    }
    // The copied EmployeeFile takes the new number; a write that fails is told by the store.
    if (!store::save(newId, w).written()) {
        takeBack();
        return;
    }
    // Screens that showed the new number hold none of these records.
    try {
        app.recordsChanged(num::readLong(Text1.text()), newNumber, false);
    } catch (const RtError &) {
    }
    beep();
}

// ---- Copy to another drive and back ----

void Form12::Command14_Click() {
    copyCompany(true);
}

void Form12::Command16_Click() {
    copyCompany(false);
}

// Per employee number: the CompanyFile, the EmployeeFile and the year files of kinds 0, 1, 2,
// 3, 5, 4, as the data root holds them; the drive mirrors the data root under its 年末調整
// folder. Every record there is is copied, whatever the year has reached: a record not made yet
// (the year-end result before the year end) is passed over, and the run goes on to the next
// record and the next employee, and says at the end which records it found none of.
void Form12::copyCompany(bool toDrive) {
    int32_t code = 0;
    try {
        code = num::readLong(Text1.text());
    } catch (const RtError &) {
        return;
    }
    ui::DriveList &list = toDrive ? Drive1 : Drive2;
    ui::ProgressBar &bar = toDrive ? ProgressBar1 : ProgressBar2;
    const char *title = toDrive ? CopyTitle : RestoreTitle;

    // Here "c:年末調整" is the data root itself: the copy would land on its own files.
    std::string designation = list.drive();
    if (designation.size() >= 1 && (designation[0] == 'c' || designation[0] == 'C')) {
        msgBox("c: は年末調整のデータがあるドライブです。別のドライブを選択して下さい。",
               ui::MbExclamation, title);
        return;
    }
    const std::string root = designation + "年末調整";
    auto onDrive = [&](const std::string &dataPath) {
        return root + "\\" + dataPath.substr(keys::DataRoot.size());
    };
    auto filesOf = [&](int n) {
        int32_t key = keys::employeeKey(code, n);
        std::vector<std::string> paths{keys::companyFilePath(code), keys::employeeFilePath(key)};
        for (const std::string &p :
             yearFiles(key, {store::Kind::Ledger, store::Kind::Insurance, store::Kind::Dependants,
                             store::Kind::YearEndResult, store::Kind::SpouseHousing,
                             store::Kind::SpecialRemarks}))
            paths.push_back(p);
        return paths;
    };

    // Putting back the drive's copies is what a restore is for, but records on c: that differ
    // from them may hold work done since the copy: the operator is asked once, with the files
    // named, whether to replace them. Files that are the same are simply copied again, so a
    // restore that stopped can be repeated.
    if (!toDrive) {
        std::vector<std::string> differing;
        try {
            for (int n = 1; n <= 99; ++n)
                for (const std::string &path : filesOf(n)) {
                    const std::string from = onDrive(path);
                    if (!files::fileExists(from)) continue;
                    if (files::fileExists(path) && fileBytes(path) != fileBytes(from) &&
                        std::find(differing.begin(), differing.end(), path) == differing.end())
                        differing.push_back(path);
                }
        } catch (const RtError &) {
            // The drive can't be read: the restore below meets the same failure and says so.
        }
        if (!differing.empty()) {
            std::string prompt = "次のファイルが既にあり、ドライブのものと内容が異なります。"
                                 "ドライブのもので置き換えますか。"
                                 "（キャンセルでは何もリストアしません）";
            for (size_t i = 0; i < differing.size() && i < 10; ++i)
                prompt += "\n" + differing[i];
            if (differing.size() > 10)
                prompt += "\nほか " + num::dec(int64_t(differing.size() - 10)) + " 件";
            if (msgBox(prompt, ui::MbQuestion | ui::MbOkCancel, title) != ui::AnswerOk) return;
        }
    }

    // What the source side lacks: the CompanyFile, and for each employee the records not
    // there, one line an employee. A restore keeps in place what c: holds of those.
    bool noCompany = false;
    std::vector<std::string> lacking;
    size_t copied = 0;
    auto copyAll = [&] {
        if (toDrive && !files::folderExists(root)) {
            files::createFolder(root);
            files::createFolder(root + "\\年調法人名");
            files::createFolder(root + "\\個人名");
            files::createFolder(root + "\\" + taxYearTag + "年末調整");
        }
        bar.setVisible(true);
        bool employees = false;
        for (int n = 1; n <= 99; ++n) {
            const std::vector<std::string> paths = filesOf(n);
            auto from = [&](size_t step) { return toDrive ? paths[step] : onDrive(paths[step]); };
            // A number without any record of its own is no employee (a gap in the numbers).
            bool employed = false;
            for (size_t step = 1; step < paths.size() && !employed; ++step)
                employed = files::fileExists(from(step));
            // The drive's copies of records c: no longer has (an employee deleted since an
            // earlier copy) stay on the drive, and a restore would put them back: named.
            if (!employed) {
                if (!toDrive) continue;
                std::string left;
                for (size_t step = 1; step < paths.size(); ++step)
                    if (files::fileExists(onDrive(paths[step])))
                        left += std::string(left.empty() ? "" : "、") +
                                store::kindName(CopiedKinds[step]);
                if (!left.empty())
                    lacking.push_back(record::employeeWords(keys::employeeKey(code, n)) + "の" +
                                      left + LeftOnDrive);
                continue;
            }
            employees = true;
            std::string missing;
            for (size_t step = 0; step < paths.size(); ++step) {
                const std::string to = toDrive ? onDrive(paths[step]) : paths[step];
                if (files::fileExists(from(step))) {
                    copyFile(from(step), to);
                    ++copied;
                    bar.setValue(int(100 * (step + 1) / paths.size()));
                } else if (step == 0) {
                    noCompany = true;
                } else {
                    missing += std::string(missing.empty() ? "" : "、") +
                               store::kindName(CopiedKinds[step]);
                    if (files::fileExists(to))
                        missing += toDrive ? LeftOnDrive : "（c: のものをそのまま残しました）";
                }
            }
            if (!missing.empty())
                lacking.push_back(record::employeeWords(keys::employeeKey(code, n)) + "の" +
                                  missing);
        }
        // A company without employees yet: its own record.
        const std::string company = keys::companyFilePath(code);
        const std::string from = toDrive ? company : onDrive(company);
        if (!employees && files::fileExists(from)) {
            copyFile(from, toDrive ? onDrive(company) : company);
            ++copied;
        }
    };

    setBackColor(Red);
    std::string failure;
    try {
        // The copies are flushed once, all together, before the copy is said to be finished:
        // a drive pulled after that holds them.
        files::BulkFlush bulk;
        copyAll();
        bulk.finish();
    } catch (const RtError &e) {
        failure = e.description();
    }
    bar.setValue(0);
    setBackColor(ButtonFace);
    // Screens showing the company's employees show records the restore may have replaced.
    if (!toDrive) app.recordsChanged(code, std::nullopt, false);
    // A failure means the files were not copied, which the operator must not take for a
    // finished copy; records that were not there to copy are named, so that a copy made before
    // the year end is not taken for one holding it.
    if (!failure.empty()) {
        msgBox(failure, ui::MbExclamation, title);
        return;
    }
    if (copied == 0) {
        msgBox("会社コード " + num::dec(code) + " の記録は" + (toDrive ? "" : "ドライブに") +
                   "ありません。何も" + (toDrive ? "コピー" : "リストア") + "していません。",
               ui::MbExclamation, title);
        return;
    }
    beep();
    if (lacking.empty() && !noCompany) return;
    std::string prompt = toDrive
                             ? "コピーしました。次の記録はまだないため、ドライブにはありません。"
                             : "リストアしました。次の記録はドライブにないため、リストアして"
                               "いません。";
    if (noCompany) prompt += "\n会社コード " + num::dec(code) + " の会社データ";
    for (size_t i = 0; i < lacking.size() && i < ListedAtMost; ++i)
        prompt += "\n" + lacking[i];
    if (lacking.size() > ListedAtMost)
        prompt += "\nほか " + num::dec(int64_t(lacking.size() - ListedAtMost)) + " 人";
    msgBox(prompt, ui::MbExclamation, title);
}
