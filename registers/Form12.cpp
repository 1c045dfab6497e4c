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
#include <set>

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

// A company's employees are numbered 1 to 99; other numbers are the keys of another company.
bool isEmployeeNumber(int64_t n) {
    return n >= 1 && n <= 99;
}

// What a number change that stopped before its first copy leaves.
std::string nothingChanged(int16_t newNumber) {
    return "個人コードは変更していません（個人コード " + num::dec(newNumber) +
           " には何もコピーしていません）。";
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
    copyCompany(true);
}

void Form12::Command16_Click() {
    copyCompany(false);
}

// One record of one employee, on both sides of a copy.
struct Form12::CopyRun {
    bool toDrive = true;
    int32_t code = 0;
    std::string root; // the drive's 年末調整 folder
    const char *title = "";

    enum class Do {
        Copy,          // whole at the source: copied
        Absent,        // nothing at the source
        DamagedSource, // the source cannot be read whole: never copied over anything
        NoFileAtTarget // a folder, a link or a file that may not be read stands at the target
    };
    struct File {
        int number = 0;  // the employee; 0 for the company's record copied on its own
        size_t step = 0; // its place among the eight, for the bar
        store::RecordId id;
        std::string from, to;
        store::Read source, target;
        Do what = Do::Copy;
        bool copied = false;
        std::string keptAs; // where a damaged file at the target was kept before the copy
        // The clerk chose to take this damaged file over the whole one, kept first under
        // wholeKeptAs.
        bool taken = false;
        std::string wholeKeptAs;
    };
    std::vector<File> files;
    // Backup: employees c: no longer has whose earlier copy the drive still holds (deleted or
    // renumbered since), with the records it holds of them.
    std::vector<std::pair<int, std::string>> onlyOnDrive;
    // Restore: employees c: had no EmployeeFile of, brought back from the drive.
    std::vector<int> backOnC;
    std::string failure; // why the copy stopped; empty when it ran to its end
    std::string failedFile;
    size_t copied = 0;

    std::string onDrive(const std::string &dataPath) const {
        return root + "\\" + dataPath.substr(keys::DataRoot.size());
    }
    std::string where() const { return toDrive ? "ドライブ" : "c: "; }
};

namespace {

// The kinds of the eight records of an employee, in the copy's order; the first is the
// company's.
std::vector<store::RecordId> copiedRecords(const std::string &tag, int32_t code, int n) {
    const int32_t key = keys::employeeKey(code, n);
    std::vector<store::RecordId> ids{store::companyRecord(code), store::employeeRecord(key)};
    for (size_t step = 2; step < std::size(CopiedKinds); ++step)
        ids.push_back(store::yearRecord(tag, key, CopiedKinds[step]));
    return ids;
}

// A file a copy may replace: a plain file, not a folder or a link, that may be read.
bool replaceable(const store::Read &target, const std::string &winPath) {
    if (target.missing()) return true;
    if (target.unreadable) return false;
    std::error_code ec;
    const std::filesystem::file_status st =
        std::filesystem::symlink_status(drive::DriveMap::instance().resolve(winPath), ec);
    return !ec && std::filesystem::is_regular_file(st);
}

std::string who(int32_t code, int number) {
    return number == 0 ? "会社コード " + num::dec(code) + " の"
                       : record::employeeWords(keys::employeeKey(code, number)) + "の";
}

// Ten lines at most, the rest counted.
std::vector<std::string> tenAtMost(std::vector<std::string> lines) {
    if (lines.size() <= ListedAtMost) return lines;
    const size_t more = lines.size() - ListedAtMost;
    lines.resize(ListedAtMost);
    lines.push_back("ほか " + num::dec(int64_t(more)) + " 人");
    return lines;
}

// One line an employee: whose records, then each record's words; ten employees at most.
std::vector<std::string>
linesOf(const Form12::CopyRun &run,
        const std::function<std::string(const Form12::CopyRun::File &)> &words) {
    std::vector<std::string> lines;
    int number = -1;
    std::string line;
    auto flush = [&] {
        if (!line.empty()) lines.push_back(line);
        line.clear();
    };
    for (const Form12::CopyRun::File &f : run.files) {
        const std::string w = words(f);
        if (w.empty()) continue;
        // The company's own record is said on a line of its own.
        const int owner = f.step == 0 ? 0 : f.number;
        if (owner != number) {
            flush();
            number = owner;
        }
        line += line.empty() ? who(run.code, owner) + w : "、" + w;
    }
    flush();
    return tenAtMost(lines);
}

// The record on both sides of the copy, read as every read judges it, and what the copy does
// with it.
Form12::CopyRun::File judged(const Form12::CopyRun &run, const store::RecordId &id, int number,
                             size_t step) {
    using Do = Form12::CopyRun::Do;
    Form12::CopyRun::File f;
    f.number = number;
    f.step = step;
    f.id = id;
    const std::string onC = id.path(), onDrive = run.onDrive(onC);
    f.from = run.toDrive ? onC : onDrive;
    f.to = run.toDrive ? onDrive : onC;
    f.source = run.toDrive ? store::peek(id) : store::peekCopy(id, onDrive);
    f.target = run.toDrive ? store::peekCopy(id, onDrive) : store::peek(id);
    f.what = f.source.missing()             ? Do::Absent
             : !f.source.whole()            ? Do::DamagedSource
             : !replaceable(f.target, f.to) ? Do::NoFileAtTarget
                                            : Do::Copy;
    return f;
}

// An employee c: no longer has, named as the drive's copy names him.
std::string driveWho(const Form12::CopyRun &run, int number) {
    const store::RecordId id = store::employeeRecord(keys::employeeKey(run.code, number));
    const store::Read r = store::peekCopy(id, run.onDrive(id.path()));
    const std::string name = r.lines.present(2) ? record::textValue(r.lines[2]) : "";
    const std::string words =
        "会社コード " + num::dec(run.code) + "・個人コード " + num::dec(number);
    return words + (name.empty() ? " の" : "（" + name + "）の");
}

std::string kindWords(const Form12::CopyRun::File &f) {
    return store::kindName(f.id.kind);
}

// The company's record is copied once for each employee: said once, with the first.
bool saidOnce(const Form12::CopyRun &run, const Form12::CopyRun::File &f) {
    return f.step != 0 || &f == &run.files.front();
}

void addSection(std::string &prompt, const std::string &heading,
                const std::vector<std::string> &lines) {
    if (lines.empty()) return;
    prompt += (prompt.empty() ? "" : "\n") + heading;
    for (const std::string &l : lines)
        prompt += "\n" + l;
}

} // namespace

// The company's records go, employee by employee, as the data root holds them, to the same
// names under the drive's 年末調整 folder, or back. Each record is judged on both sides first,
// as every read of a record judges it: a record that is not whole is never put over another,
// and the run says at its end what it copied, what it did not, and why.
void Form12::copyCompany(bool toDrive) {
    CopyRun run;
    run.toDrive = toDrive;
    if (!startCopy(run)) return;
    judgeCopies(run);
    if (run.files.empty() && run.onlyOnDrive.empty()) {
        msgBox("会社コード " + num::dec(run.code) + " の記録は" + (toDrive ? "" : "ドライブに") +
                   "ありません。何も" + (toDrive ? "コピー" : "リストア") + "していません。",
               ui::MbExclamation, run.title);
        return;
    }
    if (!toDrive && !restoreAgreed(run)) return;
    askTakeDamaged(run);
    setBackColor(Red);
    copyFiles(run);
    (toDrive ? ProgressBar1 : ProgressBar2).setValue(0);
    setBackColor(ButtonFace);
    // Screens showing the company's employees show records the restore may have replaced.
    if (!toDrive && run.copied > 0) {
        app.recordsChanged(run.code, std::nullopt, false);
        if (app.choiceFollows) app.choiceFollows(run.code, std::nullopt, false);
        // The employees brought back are listed here too.
        const std::string name = lastEmployeeName;
        listEmployees();
        lastEmployeeName = name;
    }
    tellCopied(run);
}

// The company code and the drive; false when there is nothing to copy to.
bool Form12::startCopy(CopyRun &run) {
    try {
        run.code = num::readLong(Text1.text());
    } catch (const RtError &) {
        return false;
    }
    run.title = run.toDrive ? CopyTitle : RestoreTitle;
    // Here "c:年末調整" is the data root itself: the copy would land on its own files.
    const std::string designation = (run.toDrive ? Drive1 : Drive2).drive();
    if (designation.size() >= 1 && (designation[0] == 'c' || designation[0] == 'C')) {
        msgBox("c: は年末調整のデータがあるドライブです。別のドライブを選択して下さい。",
               ui::MbExclamation, run.title);
        return false;
    }
    run.root = designation + "年末調整";
    // A drive that is not there has nothing to restore from: told as the failure it is.
    if (!run.toDrive) {
        try {
            drive::DriveMap::instance().resolve(run.root);
        } catch (const RtError &e) {
            msgBox("リストアできません。何もリストアしていません。\n" + run.root + "\n" +
                       e.description(),
                   ui::MbExclamation, run.title);
            return false;
        }
    }
    return true;
}

// What stands on both sides of each record. A number without any record of its own at the
// source is no employee there (a gap in the numbers), but the drive may still hold one that c:
// no longer has.
void Form12::judgeCopies(CopyRun &run) const {
    bool employees = false;
    for (int n = 1; n <= 99; ++n) {
        std::vector<CopyRun::File> files;
        bool employed = false;
        for (const store::RecordId &id : copiedRecords(taxYearTag, run.code, n)) {
            files.push_back(judged(run, id, n, files.size()));
            employed = employed || (files.back().step > 0 && !files.back().source.missing());
        }
        if (!employed) {
            std::string left;
            for (const CopyRun::File &f : files)
                if (f.step > 0 && run.toDrive && !f.target.missing())
                    left += std::string(left.empty() ? "" : "、") + store::kindName(f.id.kind);
            if (!left.empty()) run.onlyOnDrive.emplace_back(n, left);
            continue;
        }
        employees = true;
        if (!run.toDrive && files[1].target.missing() && !files[1].source.missing())
            run.backOnC.push_back(n);
        for (CopyRun::File &f : files)
            run.files.push_back(std::move(f));
    }
    // A company without employees yet: its own record.
    if (!employees) {
        CopyRun::File f = judged(run, store::companyRecord(run.code), 0, 0);
        if (!f.source.missing()) run.files.push_back(std::move(f));
    }
}

// Putting back the drive's copies is what a restore is for, but records on c: that differ
// from them may hold work done since the copy: the operator is asked once, with the files
// named, whether to replace them. Files that are the same are simply copied again, so a
// restore that stopped can be repeated.
bool Form12::restoreAgreed(const CopyRun &run) {
    std::vector<std::string> differing;
    for (const CopyRun::File &f : run.files) {
        if (f.what != CopyRun::Do::Copy || f.target.missing()) continue;
        std::string line = f.to;
        if (f.target.damaged())
            line += "（c: のものは壊れています：" + f.target.reason + "）";
        else if (fileBytes(f.to) == fileBytes(f.from))
            continue;
        if (std::find(differing.begin(), differing.end(), line) == differing.end())
            differing.push_back(line);
    }
    if (differing.empty()) return true;
    std::string prompt = "次のファイルが既にあり、ドライブのものと内容が異なります。"
                         "ドライブのもので置き換えますか。"
                         "（キャンセルでは何もリストアしません）";
    for (size_t i = 0; i < differing.size() && i < 10; ++i)
        prompt += "\n" + differing[i];
    if (differing.size() > 10)
        prompt += "\nほか " + num::dec(int64_t(differing.size() - 10)) + " 件";
    return msgBox(prompt, ui::MbQuestion | ui::MbOkCancel, run.title) == ui::AnswerOk;
}

// A damaged record is not put over a whole one, but the clerk, told which it is, may still
// take it: the whole one is then kept first, under a name the message gives.
void Form12::askTakeDamaged(CopyRun &run) {
    using File = CopyRun::File;
    auto offered = [&](const File &f) {
        return f.what == CopyRun::Do::DamagedSource && !f.source.unreadable && f.target.whole() &&
               replaceable(f.source, f.from);
    };
    const std::vector<std::string> lines = linesOf(run, [&](const File &f) {
        return offered(f) && saidOnce(run, f) ? kindWords(f) + "（" + f.source.reason + "）"
                                              : std::string();
    });
    if (lines.empty()) return;
    const std::string source = run.toDrive ? " c: " : "ドライブ";
    const std::string target = run.toDrive ? "ドライブ" : "c: ";
    std::string prompt =
        "次の記録は" + source + "のものが壊れています。" + target + "のものをそのまま残します。";
    for (const std::string &l : lines)
        prompt += "\n" + l;
    prompt += "\n壊れたもので置き換えますか。（OK で置き換え、" + target +
              "のものは置き換える前に「…_置き換え前_….txt」の名前で残します。キャンセルでは置き換え"
              "ません）";
    if (msgBox(prompt, ui::MbQuestion | ui::MbOkCancel, run.title) != ui::AnswerOk) return;
    for (File &f : run.files)
        if (offered(f)) {
            f.what = CopyRun::Do::Copy;
            f.taken = true;
        }
}

// Copies the whole records in order, the bar following each. A damaged file at the target is
// kept under a name of its own before it is replaced. The first failure stops the copy: the
// drive may have gone.
void Form12::copyFiles(CopyRun &run) {
    ui::ProgressBar &bar = run.toDrive ? ProgressBar1 : ProgressBar2;
    const drive::DriveMap &map = drive::DriveMap::instance();
    CopyRun::File *current = nullptr;
    try {
        // The copies are flushed once, all together, before the copy is said to be finished:
        // a drive pulled after that holds them.
        files::BulkFlush bulk;
        run.failedFile = run.root;
        if (run.toDrive && !files::folderExists(run.root)) {
            for (const std::string &folder :
                 {run.root, run.root + "\\年調法人名", run.root + "\\個人名",
                  run.root + "\\" + taxYearTag + "年末調整"}) {
                run.failedFile = folder;
                files::createFolder(folder);
            }
        }
        run.failedFile.clear();
        bar.setVisible(true);
        // The company's record, copied for every employee, is damaged at the target only the
        // first time.
        std::set<std::string> written;
        for (CopyRun::File &f : run.files) {
            if (f.what != CopyRun::Do::Copy) continue;
            current = &f;
            if (f.target.damaged() && written.insert(f.to).second) {
                f.keptAs = store::keptCopyPath(f.to);
                files::keepCopy(map.resolve(f.to), map.resolve(f.keptAs));
            } else if (f.taken && written.insert(f.to).second) {
                f.wholeKeptAs = store::oldVersionPath(f.to);
                files::keepCopy(map.resolve(f.to), map.resolve(f.wholeKeptAs));
            }
            copyFile(f.from, f.to);
            f.copied = true;
            ++run.copied;
            bar.setValue(int(100 * (f.step + 1) / std::size(CopiedKinds)));
        }
        current = nullptr;
        bulk.finish();
    } catch (const RtError &e) {
        run.failure = e.description();
        if (current) run.failedFile = current->from + " → " + current->to;
    }
}

// What the run did, true for every record: a failure first, with the file it stopped at and
// which records are now new and which old; then what was not copied, and why.
void Form12::tellStopped(const CopyRun &run) {
    using Do = CopyRun::Do;
    const bool toDrive = run.toDrive;
    const std::string target = toDrive ? "ドライブ" : "c: ";
    const std::string done = toDrive ? "コピー" : "リストア";
    std::string prompt;
    if (run.failedFile.empty()) {
        // Every file was written, but the flush that makes them last failed.
        prompt = (toDrive ? "ドライブへのコピーを書き終えられませんでした。"
                          : "リストアを書き終えられませんでした。") +
                 std::string("\n") + run.failure;
        addSection(prompt,
                   "今回" + done + "した次の記録が、" + target + "に残っているかわかりません。",
                   linesOf(run, [&](const CopyRun::File &f) {
                       return f.copied && saidOnce(run, f) ? kindWords(f) : std::string();
                   }));
    } else if (run.copied == 0) {
        prompt = (toDrive ? "ドライブへコピーできません。何もコピーしていません。"
                          : "リストアできません。何もリストアしていません。") +
                 std::string("\n") + run.failedFile + "\n" + run.failure;
    } else {
        prompt = (toDrive ? "ドライブへのコピーが途中で止まりました。"
                          : "リストアが途中で止まりました。");
        prompt += "\n" + run.failedFile + "\n" + run.failure;
        addSection(prompt, target + "の次の記録は、今回" + done + "したものです。",
                   linesOf(run, [&](const CopyRun::File &f) {
                       return f.copied && saidOnce(run, f) ? kindWords(f) : std::string();
                   }));
        addSection(prompt,
                   "次の記録は" + done +
                       (toDrive ? "していません。ドライブのものは前のコピーのままか、ありません。"
                                : "していません。c: のものは元のままか、ありません。"),
                   linesOf(run, [&](const CopyRun::File &f) {
                       if (f.copied || f.what == Do::Absent || !saidOnce(run, f))
                           return std::string();
                       if (f.what == Do::DamagedSource)
                           return kindWords(f) + "（" + f.source.reason + "）";
                       if (f.what == Do::NoFileAtTarget)
                           return kindWords(f) + "（" + f.target.reason + "）";
                       return kindWords(f);
                   }));
    }
    // A damaged file kept before the copy that was to replace it stays kept.
    addSection(prompt,
               "次の記録は、" + target + "のものが壊れていたため、次の名前で残してあります。",
               linesOf(run, [&](const CopyRun::File &f) {
                   return !f.keptAs.empty() ? kindWords(f) + "「" + f.keptAs + "」" : std::string();
               }));
    addSection(prompt, "次の記録は、壊れたもので置き換える前のものを次の名前で残してあります。",
               linesOf(run, [&](const CopyRun::File &f) {
                   return !f.wholeKeptAs.empty() ? kindWords(f) + "「" + f.wholeKeptAs + "」"
                                                 : std::string();
               }));
    msgBox(prompt, ui::MbExclamation, run.title);
}

void Form12::tellCopied(const CopyRun &run) {
    using Do = CopyRun::Do;
    using File = CopyRun::File;
    if (!run.failure.empty()) {
        tellStopped(run);
        return;
    }
    const bool toDrive = run.toDrive;
    const std::string target = toDrive ? "ドライブ" : "c: ";
    std::string prompt;
    auto section = [&](const std::string &heading, const std::function<bool(const File &)> &which,
                       const std::function<std::string(const File &)> &why) {
        addSection(prompt, heading, linesOf(run, [&](const File &f) {
                       return which(f) && saidOnce(run, f) ? kindWords(f) + why(f) : "";
                   }));
    };
    auto nothing = [](const File &) { return std::string(); };

    if (run.copied > 0) beep();
    // Records the source side has none of.
    section(
        toDrive ? "次の記録はまだないため、ドライブにはありません。"
                : "次の記録はドライブにも c: にもありません。",
        [](const File &f) { return f.what == Do::Absent && f.target.missing(); }, nothing);
    section(
        toDrive ? "次の記録は c: にないため、コピーしていません。ドライブには前のコピーが"
                  "残っていて、このドライブからリストアすると c: に戻ります。"
                : "次の記録はドライブにないため、リストアしていません（c: のものを"
                  "そのまま残しました）。",
        [](const File &f) { return f.what == Do::Absent && !f.target.missing(); }, nothing);
    // Whole employees on one side only.
    std::vector<std::string> employees;
    for (const auto &[number, kinds] : run.onlyOnDrive)
        employees.push_back(driveWho(run, number) + kinds);
    for (int number : run.backOnC)
        employees.push_back(record::employeeWords(keys::employeeKey(run.code, number)));
    addSection(prompt,
               toDrive
                   ? "次の社員は c: にいません（削除したか、個人コードを変更したもの）。ドライブ"
                     "には前のコピーが残っていて、このドライブからリストアすると、この社員が c: "
                     "に戻ります。"
                   : "次の社員は c: にいなかったため、ドライブから戻しました。",
               tenAtMost(employees));
    // Records not whole: never put over another.
    section(
        toDrive ? "次の記録は c: のものが壊れているため、コピーしていません。ドライブにある"
                  "ものはそのまま残しました。"
                : "次の記録はドライブのものが壊れているため、リストアしていません。c: に"
                  "あるものはそのまま残しました。",
        [](const File &f) { return f.what == Do::DamagedSource; },
        [](const File &f) { return "（" + f.source.reason + "）"; });
    section(
        "次の記録は、" + target + "のその場所にファイルでないものがあるため、" +
            (toDrive ? "コピー" : "リストア") + "していません。",
        [](const File &f) { return f.what == Do::NoFileAtTarget; },
        [](const File &f) { return "（" + f.target.reason + "）"; });
    section(
        "次の記録は、" + target +
            "のものが壊れていたため置き換えました。元のものを次の名前で"
            "残してあります。",
        [](const File &f) { return f.copied && !f.keptAs.empty(); },
        [](const File &f) { return "「" + f.keptAs + "」"; });
    section(
        "次の記録は、壊れたもので置き換えました。元のものを次の名前で残してあります。",
        [](const File &f) { return !f.wholeKeptAs.empty(); },
        [](const File &f) { return "「" + f.wholeKeptAs + "」"; });
    if (prompt.empty()) return;
    prompt =
        (run.copied > 0 ? (toDrive ? "コピーしました。" : "リストアしました。")
                        : (toDrive ? "何もコピーしていません。" : "何もリストアしていません。")) +
        prompt;
    msgBox(prompt, ui::MbExclamation, run.title);
}
