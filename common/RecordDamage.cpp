#include "common/RecordDamage.h"
#include "common/Drive.h"
#include "common/Keys.h"
#include "common/Numbers.h"
#include "common/Platform.h"
#include "common/RecordFile.h"
#include "common/Screen.h"

#include <map>
#include <set>

namespace record {

Found classify(const rt::RtError &e, const std::string &winPath) {
    if (e.code == rt::Err::FileAlreadyOpen) throw e;
    // Whatever the reader's error, only what stands at the path is damage: a folder or another
    // non-file where the record belongs is not "no record"; a path that leads nowhere, or one
    // the drive map refuses, is.
    return files::entryExists(winPath) ? Found::Damaged : Found::Missing;
}

const char *kindName(int kind) {
    switch (kind) {
    case keys::LedgerKind:
        return "源泉徴収簿";
    case keys::InsuranceKind:
        return "保険料控除のデータ";
    case keys::DependantsKind:
        return "扶養控除等のデータ";
    case keys::YearEndResultKind:
        return "年末調整の結果";
    case keys::SpecialRemarksKind:
        return "特記事項";
    case keys::SpouseHousingKind:
        return "配偶者特別控除・住宅取得控除のデータ";
    case PayRecordKind:
        return "給与明細のデータ";
    default:
        return "個人データ";
    }
}

std::string writeFailedMessage(int kind, const rt::RtError &e) {
    return std::string(kindName(kind)) + "のファイルに書き込めませんでした。" + e.description();
}

namespace {

// "会社コード 1・個人コード 5（山田太郎）" or "会社コード 1・個人コード 5 ": the name from the
// EmployeeFile when it can be read.
std::string employeeWords(int32_t key, int kind) {
    std::string words = "会社コード " + num::dec(key / 100) + "・個人コード " + num::dec(key % 100);
    if (kind == EmployeeKind) return words + " ";
    try {
        // Read without a file number: the caller may still hold one.
        auto lines = readLines(keys::employeeFilePath(key));
        if (lines.size() >= 3) {
            std::string name = textValue(lines[2]);
            if (!name.empty()) return words + "（" + name + "）";
        }
    } catch (const rt::RtError &) {
    }
    return words + " ";
}

struct Entry {
    int32_t key = 0;
    int kind = 0;
};

struct State {
    std::map<std::string, Entry> damaged;
    unsigned long operation = 0;
    std::set<std::string> told;     // in the current operation
    std::set<std::string> declined; // replacement refused in the current operation
    int leaveAlone = 0;
    int replacing = 0;

    void sync() {
        if (operation == ui::currentOperation()) return;
        operation = ui::currentOperation();
        told.clear();
        declined.clear();
    }
};

State &state() {
    static State s;
    return s;
}

void remember(const std::string &winPath, int32_t employeeKey, int kind) {
    state().damaged[winPath] = {employeeKey, kind};
}

} // namespace

std::string damagedMessage(int32_t employeeKey, int kind) {
    return employeeWords(employeeKey, kind) + "の" + kindName(kind) +
           "のファイルが壊れていて、全部を読み込めません。ファイルはそのまま残します。";
}

namespace damage {

void tell(ui::Screen &s, const std::string &winPath) {
    State &st = state();
    auto it = st.damaged.find(winPath);
    if (it == st.damaged.end()) return;
    st.sync();
    if (!st.told.insert(winPath).second) return;
    s.msgBox(damagedMessage(it->second.key, it->second.kind), ui::MbExclamation, DamagedTitle);
}

void found(ui::Screen &s, const std::string &winPath, int32_t employeeKey, int kind) {
    remember(winPath, employeeKey, kind);
    tell(s, winPath);
}

Found afterFailedRead(ui::Screen &s, const rt::RtError &e, const std::string &winPath,
                      int32_t employeeKey, int kind) {
    Found f = classify(e, winPath);
    if (f == Found::Missing)
        cleared(winPath);
    else
        found(s, winPath, employeeKey, kind);
    return f;
}

void cleared(const std::string &winPath) {
    state().damaged.erase(winPath);
}

bool isDamaged(const std::string &winPath) {
    return state().damaged.count(winPath) > 0;
}

bool mayReplace(ui::Screen &s, const std::string &winPath) {
    State &st = state();
    auto it = st.damaged.find(winPath);
    if (it == st.damaged.end()) return true;
    if (st.leaveAlone > 0) return false;
    if (st.replacing > 0) return true;
    st.sync();
    if (st.declined.count(winPath)) return false;
    std::string prompt = employeeWords(it->second.key, it->second.kind) + "の" +
                         kindName(it->second.kind) +
                         "のファイルは壊れています。画面の内容で置き換えますか？";
    if (s.msgBox(prompt, ui::MbQuestion | ui::MbOkCancel, s.caption()) == ui::AnswerOk) return true;
    st.declined.insert(winPath);
    return false;
}

LeaveAlone::LeaveAlone() {
    ++state().leaveAlone;
}
LeaveAlone::~LeaveAlone() {
    --state().leaveAlone;
}
Replacing::Replacing() {
    ++state().replacing;
}
Replacing::~Replacing() {
    --state().replacing;
}

void reset() {
    state() = State{};
}

} // namespace damage
} // namespace record
