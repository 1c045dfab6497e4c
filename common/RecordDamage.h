#pragma once
#include "common/RtError.h"

#include <cstdint>
#include <string>

namespace ui {
class Screen;
}

// Record files that exist but cannot be read whole. A missing record is normal (the employee
// has none yet) and loads as empty; a damaged one is told once per user operation, is never
// mixed with another employee's values, and is not written over until the user means to
// replace it.
namespace record {

enum class Found { Missing, Damaged };

// What a failed read of the file at winPath means: damage only when something stands at the
// path (a short file, a value that is not a number, a folder in its place, a file that cannot
// be opened); a path that names no file at all is missing. A file number still in use is a
// fault of the program, not of the file: that error is thrown on.
Found classify(const rt::RtError &e, const std::string &winPath);

// The EmployeeFile among the record kinds of keys::RecordKind.
constexpr int EmployeeKind = -1;
// A month's pay record behind a payslip.
constexpr int PayRecordKind = -2;

constexpr const char *DamagedTitle = "データ読込";
constexpr const char *OtherEmployeeMessage =
    "表示中のデータは別の社員のものです。メニューから開き直してください。";

// "源泉徴収簿" for keys::LedgerKind, "個人データ" for EmployeeKind.
const char *kindName(int kind);

// "会社コード 1・個人コード 5（山田太郎）の源泉徴収簿のファイルが壊れています。…"
std::string damagedMessage(int32_t employeeKey, int kind);

// "保険料控除のデータのファイルに書き込めませんでした。" followed by the reason.
std::string writeFailedMessage(int kind, const rt::RtError &e);

namespace damage {

// A reader found the record damaged. It is remembered until it is replaced, found missing or
// read whole by its own screen, and told unless this user operation has told it already.
void found(ui::Screen &s, const std::string &winPath, int32_t employeeKey, int kind);
// A read of winPath failed with e: a record that is not there is forgotten, a damaged one is
// found (remembered and told). Returns which it was.
Found afterFailedRead(ui::Screen &s, const rt::RtError &e, const std::string &winPath,
                      int32_t employeeKey, int kind);
// Tells a remembered record again, unless this user operation has told it already.
void tell(ui::Screen &s, const std::string &winPath);
// The record's own screen read it whole, or it is not there: nothing left to protect.
void cleared(const std::string &winPath);
bool isDamaged(const std::string &winPath);

// Before a write over winPath: true when the write may go on. A damaged record is replaced
// only when the user says so (OK/Cancel, once per operation) or during a deliberate
// replacement; inside LeaveAlone it is kept without a question.
bool mayReplace(ui::Screen &s, const std::string &winPath);

// Recomputes run on behalf of another operation (moving between employees, the ledger's
// save) keep damaged records as they are.
struct LeaveAlone {
    LeaveAlone();
    ~LeaveAlone();
    LeaveAlone(const LeaveAlone &) = delete;
    LeaveAlone &operator=(const LeaveAlone &) = delete;
};

// The user asked for the record to be replaced (the ledger's data deletion).
struct Replacing {
    Replacing();
    ~Replacing();
    Replacing(const Replacing &) = delete;
    Replacing &operator=(const Replacing &) = delete;
};

// Forgets everything (a new program run in tests).
void reset();

} // namespace damage
} // namespace record
