#pragma once
#include "store/Store.h"

#include <cstdint>
#include <string>
#include <vector>

// How the screen model tells the user about records: damaged ones found by a read, records not
// written, and the question before a damaged record is replaced. The store reports through
// ui::RecordTeller; every telling of one user operation (see ui::OperationScope) is collected
// and shown as one message box (style 48) when the outermost operation ends, listing them one
// a line. Its title is that of the first telling: "データ読込" for a damaged record, the caption
// of the screen that saved for a record not written. A telling outside any operation is
// shown at once. The replace question (OK/Cancel) is asked when it arises, over the screen
// whose operation runs, with its caption; Cancel is remembered for the rest of the operation.
namespace record {

constexpr const char *DamagedTitle = "データ読込";
constexpr const char *OtherEmployeeMessage =
    "表示中のデータは別の社員のものです。メニューから開き直してください。";
// The employee shown was deleted under the screen.
constexpr const char *GoneEmployeeMessage =
    "表示中の社員のデータは削除されています。メニューから選び直してください。";

// "会社コード 1・個人コード 5（山田太郎）", the name as far as the employee file gives it, or
// "会社コード 1・個人コード 5 " without one.
std::string employeeWords(int32_t key);

// "会社コード 1・個人コード 5（山田太郎）の源泉徴収簿のファイルが壊れていて、全部を読み込め
// ません。ファイルはそのまま残します。"; for a company file "会社コード 1 の会社データの…".
std::string damagedMessage(const store::RecordId &id);
std::string damagedMessage(int32_t employeeKey, store::Kind kind);
// The same for what a read found: where the lines still stand in their places and only some
// are blank, followed by "読み込めない行（3、7 行目）は空欄として扱います。" (at most five
// lines named, then "ほか N 行").
std::string damagedMessage(const store::Read &r);

// "会社コード 1・個人コード 5（山田太郎）の源泉徴収簿のファイルは読み込みが許可されていないため、
// 開けません。ファイルはそのまま残します。": a record that stands there but may not be read
// (its permissions), told in the damage's place.
std::string unreadableMessage(const store::RecordId &id);
// The damage message or the unreadable one, as the read found the record.
std::string troubleMessage(const store::Read &r);

// "…の保険料控除のデータのファイルが壊れているため、画面の内容は保存していません。ファイルは
// そのまま残します。": a save on another operation's behalf kept the damaged record.
std::string keptMessage(const store::RecordId &id);
// The same for a record that may not be read: "…のファイルは読み込みが許可されていないため、
// 画面の内容は保存していません。…".
std::string unreadableKeptMessage(const store::RecordId &id);

// "保険料控除のデータのファイルに書き込めませんでした。" followed by the reason.
std::string writeFailedMessage(store::Kind kind, const std::string &reason);

// "…の特記事項のファイルは壊れています。画面の内容で置き換えますか？（元のファイルは
// 「10504_壊れたファイル_20261212-193600.txt」として残します）"
std::string replaceQuestion(const store::RecordId &id, const std::string &keptAs);

// The screen's load could not read the record, which reads whole now: "…の保険料控除のデータの
// ファイルは、画面に読み込めなかったものです。画面の内容で置き換えますか？（元のファイルは
// 「10501_壊れたファイル_20261212-193600.txt」として残します）"
std::string unreadReplaceQuestion(const store::RecordId &id, const std::string &keptAs);

// A set that failed half-way and could not put every file back: the failure, then for each
// record left with the new version "…の源泉徴収簿のファイルは新しい内容に置き換わっています。
// 元の内容は「1010_置き換え前_20261212-193600.txt」として残してあります。"
std::string unfinishedMessage(store::Kind failed, const std::string &reason,
                              const std::vector<store::Reporter::Left> &left);

// The copy of a damaged record kept under another name than its question gave: "…の特記事項の
// ファイルの元の内容は、お知らせした「10504_壊れたファイル_20261212-193600.txt」が別のファイルに
// 使われていたため、「10504_壊れたファイル_20261212-193600_2.txt」として残しました。"
std::string keptUnderMessage(const store::RecordId &id, const std::string &promised,
                             const std::string &keptAs);

// An old version an earlier save left at the record's second name, given a lasting name by a
// later save: "…の源泉徴収簿の、以前の書き込みで置き換えた元の内容は
// 「1010_置き換え前_20261212-193600.txt」として残してあります。" The second name is not named:
// the user was told of it only where that save failed, not where it was cut short.
std::string oldMovedMessage(const store::RecordId &id, const std::string &to);

// A failed save of an operation that wrote records before it: "この操作で次の記録は書き込み
// ました：会社コード 1・個人コード 5（山田太郎）の保険料控除のデータ、扶養控除等のデータ"
std::string writtenBeforeMessage(const std::vector<store::RecordId> &written);

// A registration whose employee record was written and whose other records were not:
// "会社コード 1・個人コード 5 の個人データは登録しました。特記事項と配偶者特別控除・住宅取得控除の
// データは保存していません。"
std::string registeredWithoutMessage(const store::RecordId &employee,
                                     const std::vector<store::Kind> &unsaved);

} // namespace record

namespace ui {

class App;

// The store's reporter for one App: installed by the App, removed when it ends.
void installRecordTeller(App &app);
void removeRecordTeller(App &app);

// Shows what the ending operation collected (ui::OperationScope calls it at the end of the
// outermost operation; the front end and the script runner after each step). Nothing when
// nothing was collected.
void showTellings();
// Drops what was collected (the program ended meanwhile).
void dropTellings();
// A line a screen adds to what its operation tells of records, shown after them in the same box.
void tellWithRecords(const std::string &text);

} // namespace ui
