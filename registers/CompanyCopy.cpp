#include "registers/CompanyCopy.h"
#include "registers/Form12.h"
#include "common/App.h"
#include "common/RecordTelling.h"
#include "store/Drive.h"
#include "store/Keys.h"
#include "store/Numbers.h"
#include "store/RecordFile.h"
#include "store/RtError.h"

#include <dirent.h>

#include <algorithm>
#include <cerrno>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>

using rt::RtError;

namespace registers {

namespace {

const char *const CopyTitle = "ドライブへのリカバリー";
const char *const RestoreTitle = "ドライブよりリストア";
constexpr int Red = 0xFF0000;
constexpr int ButtonFace = -1;

// The kinds of the eight files a copy takes for each employee, in its order.
constexpr store::Kind CopiedKinds[] = {store::Kind::Company,       store::Kind::Employee,
                                       store::Kind::Ledger,        store::Kind::Insurance,
                                       store::Kind::Dependants,    store::Kind::YearEndResult,
                                       store::Kind::SpouseHousing, store::Kind::SpecialRemarks};
// Employees named in one message at most; the rest are counted.
constexpr size_t ListedAtMost = 10;

std::string lower(std::string s) {
    for (char &c : s)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The whole content of a file, or nothing when it can't be read.
std::optional<std::string> fileBytes(const std::string &winPath) {
    std::ifstream in(drive::DriveMap::instance().resolve(winPath), std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

// Whether a file's bytes may be copied as they stand: a plain file, not a folder or a link,
// that may be read.
bool copiable(const store::Read &r, const std::string &winPath) {
    if (r.missing() || r.unreadable) return false;
    std::error_code ec;
    const std::filesystem::file_status st =
        std::filesystem::symlink_status(drive::DriveMap::instance().resolve(winPath), ec);
    return !ec && std::filesystem::is_regular_file(st);
}

// A file a copy may replace: nothing, or a file whose bytes may be kept first.
bool replaceable(const store::Read &target, const std::string &winPath) {
    return target.missing() || copiable(target, winPath);
}

// Ten lines at most, the rest counted.
std::vector<std::string> tenAtMost(std::vector<std::string> lines) {
    if (lines.size() <= ListedAtMost) return lines;
    const size_t more = lines.size() - ListedAtMost;
    lines.resize(ListedAtMost);
    lines.push_back("ほか " + num::dec(int64_t(more)) + " 人");
    return lines;
}

void addSection(std::string &prompt, const std::string &heading,
                const std::vector<std::string> &lines) {
    if (lines.empty()) return;
    prompt += (prompt.empty() ? "" : "\n") + heading;
    for (const std::string &l : lines)
        prompt += "\n" + l;
}

std::string kindWords(const CompanyCopy::File &f) {
    return store::kindName(f.id.kind);
}

} // namespace

CompanyCopy::CompanyCopy(Form12 &form, bool toDrive) : form_(form), toDrive_(toDrive) {}

// The company's records go, employee by employee, as the data root holds them, to the same
// names under the drive's 年末調整 folder, or back.
void CompanyCopy::run() {
    if (!start()) return;
    survey();
    if (files_.empty() && onTargetOnly_.empty() && otherPerson_.empty()) {
        form_.msgBox("会社コード " + num::dec(code_) + " の記録は" +
                         (toDrive_ ? "" : "ドライブに") + "ありません。何も" +
                         (toDrive_ ? "コピー" : "リストア") + "していません。",
                     ui::MbExclamation, title_);
        return;
    }
    if (!toDrive_ && !agreed()) return;
    askTakeDamaged();
    form_.setBackColor(Red);
    copyFiles();
    (toDrive_ ? form_.ProgressBar1 : form_.ProgressBar2).setValue(0);
    form_.setBackColor(ButtonFace);
    // Screens showing the company's employees show records the restore may have replaced.
    if (!toDrive_ && copied_ > 0) {
        form_.app.recordsChanged(code_, std::nullopt, false);
        if (form_.app.choiceFollows) form_.app.choiceFollows(code_, std::nullopt, false);
        // The employees brought back are listed here too.
        const std::string name = form_.lastEmployeeName;
        form_.listEmployees();
        form_.lastEmployeeName = name;
        if (failure_.empty()) notePayRecords();
    }
    tell();
}

// The company code and the drive; false when there is nothing to copy to.
bool CompanyCopy::start() {
    try {
        code_ = num::readLong(form_.Text1.text());
    } catch (const RtError &) {
        return false;
    }
    title_ = toDrive_ ? CopyTitle : RestoreTitle;
    // Here "c:年末調整" is the data root itself: the copy would land on its own files.
    const std::string designation = (toDrive_ ? form_.Drive1 : form_.Drive2).drive();
    if (designation.size() >= 1 && (designation[0] == 'c' || designation[0] == 'C')) {
        form_.msgBox("c: は年末調整のデータがあるドライブです。別のドライブを選択して下さい。",
                     ui::MbExclamation, title_);
        return false;
    }
    root_ = designation + "年末調整";
    // A drive that is not there has nothing to restore from: told as the failure_ it is.
    if (!toDrive_) {
        try {
            drive::DriveMap::instance().resolve(root_);
        } catch (const RtError &e) {
            form_.msgBox("リストアできません。何もリストアしていません。\n" + root_ + "\n" +
                             e.description(),
                         ui::MbExclamation, title_);
            return false;
        }
    }
    return true;
}

std::string CompanyCopy::onDrive(const std::string &dataPath) const {
    return root_ + "\\" + dataPath.substr(keys::DataRoot.size());
}

namespace {

// The names in one folder, each folder read once.
void list(const std::string &winFolder, bool &known, std::set<std::string> &names) {
    std::filesystem::path p;
    try {
        p = drive::DriveMap::instance().resolve(winFolder);
    } catch (const RtError &) {
        return; // each record's own look says what this means
    }
    DIR *dir = ::opendir(p.c_str());
    if (!dir) {
        // Where the folder is not, none of its records is.
        known = errno == ENOENT || errno == ENOTDIR;
        return;
    }
    while (const dirent *e = ::readdir(dir))
        names.insert(lower(e->d_name));
    ::closedir(dir);
    known = true;
}

} // namespace

// A record on one side, looked at only where its folder's listing holds its name.
store::Read CompanyCopy::look(const store::RecordId &id, bool drive) const {
    const Listing *side = drive ? onDrive_ : onC_;
    const Listing &l = side[id.kind == store::Kind::Company    ? 0
                            : id.kind == store::Kind::Employee ? 1
                                                               : 2];
    if (!l.mayHold(lower(id.fileName()))) {
        store::Read r;
        r.id = id;
        r.path = drive ? onDrive(id.path()) : id.path();
        return r;
    }
    return drive ? store::peekCopy(id, onDrive(id.path())) : store::peek(id);
}

// The employee numbers either side holds a record of.
std::set<int> CompanyCopy::numbersFound() const {
    std::set<int> numbers;
    for (const Listing *side : {onC_, onDrive_}) {
        for (int folder : {1, 2}) {
            const Listing &l = side[folder];
            if (!l.known) {
                for (int n = 1; n <= 99; ++n)
                    numbers.insert(n);
                return numbers;
            }
            for (const std::string &name : l.names) {
                if (name.size() < 5 || !name.ends_with(".txt")) continue;
                const std::string digits = name.substr(0, name.size() - 4);
                if (digits.size() > 9 || !std::all_of(digits.begin(), digits.end(), ::isdigit))
                    continue;
                int64_t value = std::stoll(digits);
                if (folder == 2) {
                    if (value % 10 > 5) continue;
                    value /= 10;
                }
                if (value / 100 == code_ && value % 100 >= 1) numbers.insert(int(value % 100));
            }
        }
    }
    return numbers;
}

// The record on both sides of the copy, read as every read judges it, and what the copy does
// with it.
CompanyCopy::File CompanyCopy::judged(const store::RecordId &id, int number, size_t step) const {
    File f;
    f.number = number;
    f.step = step;
    f.id = id;
    const std::string onC = id.path(), there = onDrive(onC);
    f.from = toDrive_ ? onC : there;
    f.to = toDrive_ ? there : onC;
    if (id.kind == store::Kind::Company) {
        f.source = company_;
        f.target = companyAtTarget_;
    } else {
        f.source = look(id, !toDrive_);
        f.target = look(id, toDrive_);
    }
    f.what = f.source.missing()             ? Do::Absent
             : !replaceable(f.target, f.to) ? Do::NoFileAtTarget
             : f.source.whole()             ? Do::Copy
             // Where the other side has none, the record is carried as it stands: a record cut
             // short still holds most of the year.
             : f.target.missing() && copiable(f.source, f.from) ? Do::Copy
                                                                : Do::DamagedSource;
    f.carried = f.what == Do::Copy && !f.source.whole();
    return f;
}

std::optional<CompanyCopy::Identity> CompanyCopy::identityOf(const store::Read &r) {
    if (r.missing() || r.unreadable) return std::nullopt;
    for (size_t i : {2, 4, 5, 6, 7})
        if (!r.lines.present(i)) return std::nullopt;
    try {
        Identity id;
        id.name = r.lines.text(2);
        id.era = r.lines.text(4);
        id.year = record::numberValue(r.lines[5]);
        id.month = record::numberValue(r.lines[6]);
        id.day = record::numberValue(r.lines[7]);
        return id;
    } catch (const RtError &) {
        return std::nullopt;
    }
}

// Both sides listed once, every employee judged as a whole.
void CompanyCopy::survey() {
    const std::string tag = form_.taxYearTag;
    const std::string folders[3] = {"年調法人名", "個人名", tag + "年末調整"};
    for (int i = 0; i < 3; ++i) {
        list(keys::DataRoot + folders[i], onC_[i].known, onC_[i].names);
        list(root_ + "\\" + folders[i], onDrive_[i].known, onDrive_[i].names);
    }
    const store::RecordId company = store::companyRecord(code_);
    company_ = look(company, !toDrive_);
    companyAtTarget_ = look(company, toDrive_);
    for (int n : numbersFound())
        judgeEmployee(n);
    // A company without employees yet: its own record.
    if (!employees_) {
        File f = judged(company, 0, 0);
        if (!f.source.missing()) files_.insert(files_.begin(), std::move(f));
    }
}

// One employee, his employee record and his year records judged together.
void CompanyCopy::judgeEmployee(int n) {
    const int32_t key = keys::employeeKey(code_, n);
    std::vector<File> files;
    files.push_back(judged(store::companyRecord(code_), n, 0));
    files.push_back(judged(store::employeeRecord(key), n, 1));
    for (size_t step = 2; step < std::size(CopiedKinds); ++step)
        files.push_back(
            judged(store::yearRecord(form_.taxYearTag, key, CopiedKinds[step]), n, step));
    const File &employee = files[1];
    auto nameIn = [](const store::Read &r) {
        return r.lines.present(2) ? r.lines.text(2) : std::string();
    };
    names_[n] = nameIn(employee.source).empty() ? nameIn(employee.target) : nameIn(employee.source);
    targetNames_[n] = nameIn(employee.target);

    // Nothing of him at the source to go with his year records: they stay where they are.
    if (employee.source.missing()) {
        std::string held;
        for (const File &f : files)
            if (f.step > 0 && !f.target.missing())
                held += std::string(held.empty() ? "" : "、") + store::kindName(f.id.kind);
        if (!held.empty()) {
            names_[n] = nameIn(employee.target);
            onTargetOnly_.emplace_back(n, held);
        }
        for (File &f : files)
            if (f.step > 1 && !f.source.missing()) {
                f.what = Do::Orphan;
                files_.push_back(std::move(f));
            }
        return;
    }

    employees_ = true;
    // Another person under the number at the target, or year records there without an
    // employee record: none of them may end beside this employee's records.
    const std::optional<Identity> here = identityOf(employee.source);
    const std::optional<Identity> there = identityOf(employee.target);
    const bool other = !employee.target.missing() && here && there && *here != *there;
    const bool orphansThere = employee.target.missing();
    if (other && !toDrive_) {
        // A restore never puts one person's records over another's: c: keeps its own.
        otherPerson_.emplace_back(n, nameIn(employee.target));
        return;
    }
    if (other || orphansThere) {
        const bool keepable = std::all_of(files.begin() + 1, files.end(), [](const File &f) {
            return f.target.missing() || copiable(f.target, f.to);
        });
        if (!keepable) {
            // What cannot be kept aside cannot be taken away either: nothing of this employee
            // is copied, and what stands at the target stays, told.
            for (File &f : files)
                if (f.step > 0 && f.what != Do::NoFileAtTarget && !f.source.missing())
                    f.what = Do::Held;
            for (File &f : files)
                if (f.step > 0) files_.push_back(std::move(f));
            return;
        }
        for (File &f : files)
            f.aside = f.step > 0 && !f.target.missing();
        for (File &f : files) {
            if (!f.aside) continue;
            // The source's record now meets no record of its own at the target.
            if (f.source.missing())
                f.what = Do::Absent;
            else if (f.source.whole() || copiable(f.source, f.from)) {
                f.what = Do::Copy;
                f.carried = !f.source.whole();
            }
        }
        if (other) otherPerson_.emplace_back(n, nameIn(employee.target));
    }
    if (!toDrive_ && employee.target.missing()) backOnC_.push_back(n);
    for (File &f : files)
        files_.push_back(std::move(f));
}

// Putting back the drive's copies is what a restore is for, but records on c: that differ
// from them may hold work done since the copy: the operator is asked once, with the files
// named, whether to replace them. Files that are the same are simply copied again, so a
// restore that stopped can be repeated.
bool CompanyCopy::agreed() {
    std::vector<std::string> differing;
    for (const File &f : files_) {
        if (f.target.missing()) continue;
        if (f.what != Do::Copy && !f.aside) continue;
        std::string line = f.to;
        if (f.target.damaged())
            line += "（c: のものは壊れています：" + f.target.reason + "）";
        else if (!f.aside && fileBytes(f.to) == fileBytes(f.from))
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
    return form_.msgBox(prompt, ui::MbQuestion | ui::MbOkCancel, title_) == ui::AnswerOk;
}

// A damaged record is not put over a whole one, but the clerk, told which it is, may still
// take it: the whole one is then kept first, under a name the message gives. The safe answer
// is the default one: Enter keeps the whole record.
void CompanyCopy::askTakeDamaged() {
    auto offered = [&](const File &f) {
        return f.what == Do::DamagedSource && copiable(f.source, f.from) && f.target.whole();
    };
    const std::vector<std::string> lines = linesOf([&](const File &f) {
        return offered(f) && saidOnce(f) ? kindWords(f) + "（" + f.source.reason + "）"
                                         : std::string();
    });
    if (lines.empty()) return;
    const std::string source = toDrive_ ? " c: " : "ドライブ";
    const std::string target = toDrive_ ? "ドライブ" : "c: ";
    std::string prompt =
        "次の記録は" + source + "のものが壊れています。" + target + "のものをそのまま残します。";
    for (const std::string &l : lines)
        prompt += "\n" + l;
    prompt += "\n壊れたもので置き換えますか。（OK で置き換え、" + target +
              "のものは置き換える前に「…_置き換え前_….txt」の名前で残します。キャンセルでは置き換え"
              "ません）";
    if (form_.msgBox(prompt, ui::MbQuestion | ui::MbOkCancel | ui::MbDefaultButton2, title_) !=
        ui::AnswerOk)
        return;
    for (File &f : files_)
        if (offered(f)) {
            f.what = Do::Copy;
            f.taken = true;
        }
}

// Keeps the target's record of another person (or of none) under its own name, then takes it
// away where the copy brings no record in its place.
void CompanyCopy::keepAside(File &f) {
    f.asideAs = keep(f.to, store::oldVersionPath(f.to));
    if (f.what != Do::Copy) form_.deleteFile(f.to);
}

// Keeps the target's file under `wanted` before it is replaced; a keep that fails is
// remembered, so that the message names no kept copy that was never made.
std::string CompanyCopy::keep(const std::string &to, const std::string &wanted) {
    const drive::DriveMap &map = drive::DriveMap::instance();
    try {
        files::keepCopy(map.resolve(to), map.resolve(wanted));
    } catch (const RtError &) {
        notKept_ = to + " → " + wanted;
        throw;
    }
    return wanted;
}

// Copies the records in order, the bar following each. A damaged file at the target is kept
// under a name of its own before it is replaced. The first failure_ stops the copy: the drive
// may have gone.
void CompanyCopy::copyFiles() {
    ui::ProgressBar &bar = toDrive_ ? form_.ProgressBar1 : form_.ProgressBar2;
    File *current = nullptr;
    try {
        // The copies are flushed once, all together, before the copy is said to be finished:
        // a drive pulled after that holds them.
        files::BulkFlush bulk;
        failedFile_ = root_;
        if (toDrive_ && !files::folderExists(root_)) {
            for (const std::string &folder : {root_, root_ + "\\年調法人名", root_ + "\\個人名",
                                              root_ + "\\" + form_.taxYearTag + "年末調整"}) {
                failedFile_ = folder;
                files::createFolder(folder);
            }
        }
        failedFile_.clear();
        bar.setVisible(true);
        // The company's record, copied for every employee, is damaged at the target only the
        // first time.
        std::set<std::string> written;
        for (File &f : files_) {
            current = &f;
            if (f.aside) keepAside(f);
            if (f.what != Do::Copy) continue;
            if (!f.aside && f.target.damaged() && written.insert(f.to).second)
                f.keptAs = keep(f.to, store::keptCopyPath(f.to));
            else if (f.taken && written.insert(f.to).second)
                f.wholeKeptAs = keep(f.to, store::oldVersionPath(f.to));
            written.insert(f.to);
            form_.copyFile(f.from, f.to);
            f.copied = true;
            ++copied_;
            bar.setValue(int(100 * (f.step + 1) / std::size(CopiedKinds)));
        }
        current = nullptr;
        bulk.finish();
    } catch (const RtError &e) {
        failure_ = e.description();
        if (current) failedFile_ = current->from + " → " + current->to;
    }
}

// A pay record left on c: beside a restored ledger whose month holds another pay (most often
// none: the copy was made before that month) is named: the payslip of that month would show
// what the ledger no longer does.
void CompanyCopy::notePayRecords() {
    for (const File &f : files_) {
        if (f.id.kind != store::Kind::Ledger || !f.copied || !f.source.whole()) continue;
        std::string months;
        for (int m = 1; m <= 12; ++m) {
            const store::RecordId pay = store::payRecord(form_.taxYearTag, f.id.key, m);
            if (!onC_[2].mayHold(lower(pay.fileName()))) continue;
            const store::Read r = store::peek(pay);
            if (r.missing()) continue;
            int32_t inLedger = 0, inRecord = 0;
            try {
                inLedger = record::numberValue(f.source.lines[size_t(m - 1)]);
                if (r.lines.present(1)) inRecord = record::numberValue(r.lines[1]);
            } catch (const RtError &) {
            }
            if (r.whole() && inLedger == inRecord) continue;
            auto yen = [](int32_t v) { return v == 0 ? "0" : num::formatAmount(v); };
            months += std::string(months.empty() ? "" : "、") + num::dec(m) + "月（給与明細 " +
                      yen(inRecord) + " 円、源泉徴収簿 " + yen(inLedger) + " 円）";
        }
        if (!months.empty()) payRecords_.push_back(who(f.number) + months);
    }
}

std::string CompanyCopy::who(int number, bool atTarget) const {
    if (number == 0) return "会社コード " + num::dec(code_) + " の";
    const std::map<int, std::string> &names = atTarget ? targetNames_ : names_;
    const auto it = names.find(number);
    const std::string words = "会社コード " + num::dec(code_) + "・個人コード " + num::dec(number);
    if (it == names.end() || it->second.empty()) return words + " の";
    return words + "（" + it->second + "）の";
}

// One line an employee: whose records, then each record's words; ten employees at most.
std::vector<std::string> CompanyCopy::linesOf(const std::function<std::string(const File &)> &words,
                                              bool atTarget) const {
    std::vector<std::string> lines;
    int number = -1;
    std::string line;
    auto flush = [&] {
        if (!line.empty()) lines.push_back(line);
        line.clear();
    };
    for (const File &f : files_) {
        const std::string w = words(f);
        if (w.empty()) continue;
        // The company's own record is said on a line of its own.
        const int owner = f.step == 0 ? 0 : f.number;
        if (owner != number) {
            flush();
            number = owner;
        }
        line += line.empty() ? who(owner, atTarget) + w : "、" + w;
    }
    flush();
    return tenAtMost(lines);
}

// The company's record is copied once for each employee: said once, with the first.
bool CompanyCopy::saidOnce(const File &f) const {
    if (f.step != 0) return true;
    for (const File &g : files_)
        if (g.step == 0) return &g == &f;
    return false;
}

// What the run did, true for every record: a failure_ first, with the file it stopped at and
// which records are now new and which old; then what was not copied, and why.
// The records of another person (or of none) kept aside at the target, with their names: said
// alike by a finished copy and a stopped one.
void CompanyCopy::addAsideSection(std::string &prompt, const std::string &target) const {
    addSection(prompt,
               "次の記録は、" + target +
                   "にあった別の社員のもの（または個人データのないもの）を、"
                   "次の名前で残してあります。",
               linesOf(
                   [&](const File &f) {
                       return !f.asideAs.empty() ? kindWords(f) + "「" + f.asideAs + "」"
                                                 : std::string();
                   },
                   true));
}

void CompanyCopy::tellStopped() {
    const std::string target = toDrive_ ? "ドライブ" : "c: ";
    const std::string done = toDrive_ ? "コピー" : "リストア";
    std::string prompt;
    const std::string stopped =
        copied_ == 0 ? (toDrive_ ? "ドライブへコピーできません。何もコピーしていません。"
                                 : "リストアできません。何もリストアしていません。")
                     : (toDrive_ ? "ドライブへのコピーが途中で止まりました。"
                                 : "リストアが途中で止まりました。");
    if (!notKept_.empty()) {
        // A record at the target could not be kept before it was to be replaced or taken away:
        // it stands as it stood, and the copy stopped there.
        prompt = stopped + "\n次のファイルを残せなかったため、置き換えていません。\n" + notKept_ +
                 "\n" + failure_;
    } else if (failedFile_.empty()) {
        // Every file was written, but the flush that makes them last failed.
        prompt = (toDrive_ ? "ドライブへのコピーを書き終えられませんでした。"
                           : "リストアを書き終えられませんでした。") +
                 std::string("\n") + failure_;
        addSection(prompt,
                   "今回" + done + "した次の記録が、" + target + "に残っているかわかりません。",
                   linesOf([&](const File &f) {
                       return f.copied && saidOnce(f) ? kindWords(f) : std::string();
                   }));
    } else {
        prompt = stopped + "\n" + failedFile_ + "\n" + failure_;
    }
    if (copied_ > 0 && (!failedFile_.empty() || !notKept_.empty())) {
        addSection(prompt, target + "の次の記録は、今回" + done + "したものです。",
                   linesOf([&](const File &f) {
                       return f.copied && saidOnce(f) ? kindWords(f) : std::string();
                   }));
        addSection(prompt,
                   "次の記録は" + done +
                       (toDrive_ ? "していません。ドライブのものは前のコピーのままか、ありません。"
                                 : "していません。c: のものは元のままか、ありません。"),
                   linesOf([&](const File &f) {
                       if (f.copied || f.what == Do::Absent || !saidOnce(f)) return std::string();
                       if (f.what == Do::DamagedSource || f.what == Do::Orphan)
                           return kindWords(f) + (f.source.reason.empty()
                                                      ? std::string()
                                                      : "（" + f.source.reason + "）");
                       if (f.what == Do::NoFileAtTarget)
                           return kindWords(f) + "（" + f.target.reason + "）";
                       return kindWords(f);
                   }));
    }
    // Kept files stay kept.
    addSection(prompt,
               "次の記録は、" + target + "のものが壊れていたため、次の名前で残してあります。",
               linesOf([&](const File &f) {
                   return !f.keptAs.empty() ? kindWords(f) + "「" + f.keptAs + "」" : std::string();
               }));
    addSection(prompt, "次の記録は、壊れたもので置き換える前のものを次の名前で残してあります。",
               linesOf([&](const File &f) {
                   return !f.wholeKeptAs.empty() ? kindWords(f) + "「" + f.wholeKeptAs + "」"
                                                 : std::string();
               }));
    addAsideSection(prompt, target);
    form_.msgBox(prompt, ui::MbExclamation, title_);
}

void CompanyCopy::tell() {
    if (!failure_.empty()) {
        tellStopped();
        return;
    }
    const std::string target = toDrive_ ? "ドライブ" : "c: ";
    const std::string source = toDrive_ ? "c: " : "ドライブ";
    // After "は" a drive letter stands apart.
    const std::string sourceAfterHa = toDrive_ ? " c: " : "ドライブ";
    const std::string done = toDrive_ ? "コピー" : "リストア";
    std::string prompt;
    auto section = [&](const std::string &heading, const std::function<bool(const File &)> &which,
                       const std::function<std::string(const File &)> &words) {
        addSection(prompt, heading, linesOf([&](const File &f) {
                       return which(f) && saidOnce(f) ? kindWords(f) + words(f) : "";
                   }));
    };
    auto nothing = [](const File &) { return std::string(); };
    auto reason = [](const File &f) { return "（" + f.source.reason + "）"; };

    if (copied_ > 0) form_.beep();
    // Records the source side has none of.
    section(
        toDrive_ ? "次の記録はまだないため、ドライブにはありません。"
                 : "次の記録はドライブにも c: にもありません。",
        // A record kept aside is no longer at the target either.
        [](const File &f) { return f.what == Do::Absent && (f.target.missing() || f.aside); },
        nothing);
    section(
        toDrive_ ? "次の記録は c: にないため、コピーしていません。ドライブには前のコピーが"
                   "残っていて、このドライブからリストアすると c: に戻ります。"
                 : "次の記録はドライブにないため、リストアしていません（c: のものを"
                   "そのまま残しました）。",
        [](const File &f) { return f.what == Do::Absent && !f.target.missing() && !f.aside; },
        nothing);
    // Whole employees on one side only.
    std::vector<std::string> employees;
    for (const auto &[number, kinds] : onTargetOnly_)
        employees.push_back(who(number) + kinds);
    addSection(prompt,
               toDrive_
                   ? "次の社員は c: にいません（削除したか、個人コードを変更したもの）。ドライブ"
                     "には前のコピーが残っていて、このドライブからリストアすると、この社員が c: "
                     "に戻ります。"
                   : "次の社員はドライブにいないため、リストアしていません（c: のものをそのまま"
                     "残しました）。",
               tenAtMost(employees));
    employees.clear();
    for (int number : backOnC_) {
        std::string w = who(number);
        employees.push_back(w.substr(0, w.size() - std::string("の").size()));
    }
    addSection(prompt, "次の社員は c: にいなかったため、ドライブから戻しました。",
               tenAtMost(employees));
    // Year records without an employee record of theirs at the source.
    section(
        "次の記録は、" + source + "にその社員の個人データがないため、" + done + "していません。",
        [](const File &f) { return f.what == Do::Orphan; }, nothing);
    // Another person under the number.
    employees.clear();
    for (const auto &[number, name] : otherPerson_)
        employees.push_back(
            "会社コード " + num::dec(code_) + "・個人コード " + num::dec(number) + "（" + target +
            "は" + (name.empty() ? "名前のない社員" : name) + "、" + source + "は" +
            (names_.at(number).empty() ? "名前のない社員" : names_.at(number)) + "）");
    addSection(prompt,
               toDrive_ ? "次の個人コードは、ドライブでは別の社員のものでした。ドライブにあった"
                          "その社員の記録は下の名前で残して、c: の社員をコピーしました。"
                        : "次の個人コードは、c: では別の社員のものです。その社員の記録はそのまま"
                          "残し、ドライブの社員はリストアしていません。",
               tenAtMost(employees));
    addAsideSection(prompt, target);
    // Records not whole: never put over another, carried where the other side has none.
    section(
        "次の記録は" + sourceAfterHa + "のものが壊れているため、" + done + "していません。" +
            target + "にあるものはそのまま残しました。",
        [](const File &f) {
            return f.what == Do::DamagedSource && !f.target.missing() && !f.aside;
        },
        reason);
    section(
        "次の記録は" + sourceAfterHa + "のものが壊れているため、" + done + "していません。" +
            target + "にもありません。",
        [](const File &f) {
            return f.what == Do::DamagedSource && (f.target.missing() || f.aside);
        },
        reason);
    section(
        "次の記録は" + sourceAfterHa + "のものが壊れていますが、" + target +
            "になかったため、そのまま" + done + "しました。",
        [](const File &f) { return f.carried && f.copied; }, reason);
    section(
        "次の記録は、" + target + "のその場所にファイルでないものがあるため、" + done +
            "していません。",
        [](const File &f) { return f.what == Do::NoFileAtTarget && !f.target.unreadable; },
        [](const File &f) { return "（" + f.target.reason + "）"; });
    section(
        "次の記録は、" + target + "のものを読み込めないため、" + done + "していません（" + target +
            "のものはそのまま残しました）。",
        [](const File &f) { return f.what == Do::NoFileAtTarget && f.target.unreadable; },
        [](const File &f) { return "（" + f.target.reason + "）"; });
    section(
        "次の記録は、" + target + "にある同じ個人コードの記録を残せないため、" + done +
            "していません（" + target + "のものはそのまま残しました）。",
        [](const File &f) { return f.what == Do::Held; }, nothing);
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
    addSection(prompt,
               "次の月の給与明細のデータは c: に残っていますが、リストアした源泉徴収簿のその月と"
               "合いません（給与明細のデータはそのまま残しました）。",
               tenAtMost(payRecords_));
    if (prompt.empty()) return;
    prompt = (copied_ > 0 ? done + "しました。" : "何も" + done + "していません。") + prompt;
    form_.msgBox(prompt, ui::MbExclamation, title_);
}

} // namespace registers
