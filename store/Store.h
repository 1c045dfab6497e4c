#pragma once
#include "store/Kind.h"
#include "store/RecordFile.h"
#include "store/RtError.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

// The record store: the one road by which every record is read and written.
//
// Reading gives Missing (nothing stands at the path: normal, cheap, raises nothing), Whole,
// or Damaged with the lines the file's own bytes still give. Whatever else stands at the path
// (a folder, a link, a pipe, a file that may not be read) is damaged too, never read through:
// read, peek, readEach and exists give one answer. Saving checks every file of the save first
// (texts, what stands at each path now, the user's answer) and writes none when one is refused;
// a damaged file is replaced only after the user's OK and after a copy of it is kept beside it;
// one that may not be read is never replaced. Writes are durable (see files::Staging).
//
// The store knows nothing of screens: whatever the user must be told goes to the one
// Reporter the screen model installs. Without a reporter nothing is told and no damaged file
// is replaced unless a Replacing scope says so.
namespace store {

enum class Status { Missing, Whole, Damaged };

// What a read found. A file is whole when it has the lines a whole one needs, each reading as
// its field (a text field's "予備1" is the clerk's text), then its spares, or none, or those
// and more placeholders, and nothing says its lines stand shifted; `lines` are then all of its
// lines. For a damaged one whose lines stand in their places (it has its layout's lines, or
// only those a whole one needs, or more ending in placeholders, each spare its own placeholder
// "予備N", and was not cut), all of them too, those that do not fit their field (not a number where
// a number belongs, not one text where a text belongs, not code page 932) blank; for any other
// damaged one, only the lines before the first one that is cut, not there or does not fit. Where
// one line lost or added (see shiftedFrom in Store.cpp) accounts for the file as well as damage in
// place does, no line from the earliest place of that loss or addition on is trusted: they are
// blank, or not kept.
struct Read {
    RecordId id;
    Status status = Status::Missing;
    std::string path;   // the program path read
    std::string reason; // why it is damaged (short, for logs and tests); empty otherwise
    // Damaged because the file may not be opened (its permissions, or a folder's): the one
    // meaning of "unreadable" here (a line that does not fit its field is a misfit, one not
    // shown a blank line). Told in words that say so, never replaced. It has no lines.
    bool unreadable = false;
    record::Lines lines;

    bool missing() const { return status == Status::Missing; }
    bool whole() const { return status == Status::Whole; }
    bool damaged() const { return status == Status::Damaged; }
    // Runs take on a reader of the lines and stops quietly where they end: what take stored
    // before stays, and a blank line gives 0 or "", so a damaged record gives the values of
    // its present lines and nothing else. Returns false when take ran past the end or took a
    // blanked line (a damaged or short file); other errors pass on.
    bool values(const std::function<void(record::Reader &)> &take) const;
};

// Reads the record. Damage is told to the reporter (the screen model tells it once per
// operation). A file number that is open already is the program's fault: raises
// rt::RtError (file already open), as opening a record::Reader on it does.
Read read(const RecordId &id);
// The same without telling: for a look that is not a reading of the record (the save's own
// check, tests).
Read peek(const RecordId &id);
// read() of each record in turn, each handed to `each` (missing ones too); files are read a
// few dozen ahead of their turn, so `each` must not change the records of the pass. The records of
// one folder are opened through it, and once a few are missing the folder is listed: a file its
// listing does not hold is missing without a probe of its own (the start-up's pass over every
// company code).
void readEach(const std::vector<RecordId> &ids, const std::function<void(const Read &)> &each);
// The record's copy at another program path (a company copied to another drive), judged as
// read() judges the record itself. Tells nothing.
Read peekCopy(const RecordId &id, const std::string &copyPath);
// Whether anything stands where the employee's EmployeeFile belongs (exists()).
bool employeeExists(int32_t employeeKey);
// Tells the reporter of a damaged record read with peek() (nothing for another).
void tell(const Read &r);
// Whether anything stands where the record belongs: false exactly where read() gives Missing.
// Raises nothing.
bool exists(const RecordId &id);
// The damage check of raw bytes against a kind's layout (tests, tools).
Read judge(const RecordId &id, std::string_view bytes);
// The same without its shortcut for the usual file, every line looked at (tests).
Read judgeInFull(const RecordId &id, std::string_view bytes);

// ----- telling ------------------------------------------------------------------------------

// What the screen model implements. Installed once; the store calls it from whatever
// operation runs.
class Reporter {
  public:
    virtual ~Reporter() = default;
    // A record that exists but cannot be read whole (r.unreadable: not at all, for want of
    // permission).
    virtual void damaged(const Read &r) = 0;
    // May the damaged record r be replaced? keptAs is the program path its copy will be
    // kept under. Asked when it arises; the answer may be remembered for the operation.
    virtual bool askReplace(const Read &r, const std::string &keptAs) = 0;
    // A record that was not written: reason is the error's description (or why its texts
    // cannot be stored).
    virtual void notWritten(const RecordId &id, const std::string &reason) = 0;
    // A save inside LeaveAlone found the damaged (or unreadable) record r and kept it: what the
    // save would have written is not stored.
    virtual void kept(const Read &) {}
    // The copy of the damaged record id was kept under keptAs, not under `promised`, the name its
    // question gave: that one was taken meanwhile.
    virtual void keptUnder(const RecordId &, const std::string & /*promised*/,
                           const std::string & /*keptAs*/) {}
    // An old version of record id that an earlier save left at the file's second name (one that
    // failed, whose partWritten named it there, or one cut short, which nobody told of), holding
    // what the record does not, now has the lasting name `to`.
    virtual void oldMoved(const RecordId &, const std::string & /*to*/) {}
    // A set that failed at `failed` (reason as for notWritten) and could not put back every file
    // it had replaced: each of `left` now holds what the save wrote, its old version kept
    // beside it. By default told as a failure only.
    struct Left {
        RecordId id;
        std::string oldKeptAs; // program path; empty where the record was new
        bool newStands;        // false: the put-back removed the new file, the record is missing
    };
    virtual void partWritten(const RecordId &failed, const std::string &reason,
                             const std::vector<Left> & /*left*/) {
        notWritten(failed, reason);
    }
    // The record was written (a save's file in place), so that a failure later in the same
    // operation can name what was written before it.
    virtual void wasWritten(const RecordId &) {}
};
// nullptr removes it.
void setReporter(Reporter *r);
Reporter *reporter();

// ----- saving -------------------------------------------------------------------------------

enum class Saved {
    Written,  // every file of the save is written and flushed
    Declined, // the user answered Cancel for a damaged file: nothing written
    Kept,     // inside LeaveAlone a damaged file was kept: nothing written
    Refused,  // a text holds a line break or a double quote: nothing written (told)
    Denied,   // a record there may not be read, so it is never replaced: nothing written (told)
    Failed,   // a copy or a write failed (told): nothing written, except where only the flush of
              // the folders failed once every file was in place (the disk may not hold them), or
              // where a set failed half-way and could not put back every file (those hold the new
              // version, their old ones kept beside them, told with their names)
};

// Why a save over a record that may not be read wrote nothing (the reporter's notWritten).
constexpr const char *UnreadableRefusal = "読み込みが許可されていないファイルは置き換えません。";

// What became of a save. A caller that has nothing to add to what the store told discards it
// saying why.
struct [[nodiscard]] SaveResult {
    Saved saved = Saved::Written;
    RecordId id;        // the record that stopped the save
    std::string reason; // for Refused, Denied and Failed
    bool written() const { return saved == Saved::Written; }
};

class SavedWith;

// Several records saved together: all are checked before any is written, every new file is
// written and flushed before any copy is kept, and a failure before the last file is in place
// leaves every file as it was (files::Staging::commit puts back what it renamed), unless the
// put-back fails too (told by Reporter::partWritten). Only a flush of the folders that fails once
// every file is in place reports Failed with the files replaced. Within one operation no save
// runs after one that failed: it reports Failed, told for records not told already; and a save
// that would write again what a save of the operation wrote, every file holding it still, writes
// nothing and reports Written.
class SaveSet {
  public:
    SaveSet &add(const RecordId &id, record::Writer lines);
    SaveResult save();

  private:
    // Takes in the records waiting for one of the set's (SavedWith); returns them.
    std::vector<SavedWith *> joinWaiting();
    // Everything that stops the save before a file is written: a failed save of the operation,
    // a text, a damaged or unreadable record and the user's answer. keptAs receives where each
    // damaged record's copy is to be kept (empty where none is).
    std::optional<SaveResult> check(std::vector<std::string> &keptAs);
    // Writes and commits the set, telling what stands where it fails.
    SaveResult write(const std::vector<std::string> &keptAs);
    // Whether a save of the operation wrote every file of the set as it would be written now,
    // and each holds that still.
    bool standsAlready() const;
    std::vector<std::pair<RecordId, record::Writer>> items_;
};
SaveResult save(const RecordId &id, record::Writer lines);

// A record written only together with another: while this scope lives, the next save that
// holds a record of kind `with` takes it into its set, so that it is checked, asked about and
// written with that record, or not at all (a month: its pay record goes with the ledger's
// save). Once written it takes no part in later saves; a scope that ends before such a save
// was written drops it unwritten.
class SavedWith {
  public:
    SavedWith(Kind with, const RecordId &id, record::Writer lines);
    ~SavedWith();
    SavedWith(const SavedWith &) = delete;
    SavedWith &operator=(const SavedWith &) = delete;
    bool written() const { return written_; }

  private:
    friend class SaveSet;
    friend bool mayReplace(const RecordId &id);
    Kind with_;
    RecordId id_;
    record::Writer lines_;
    bool written_ = false;
};

// Saves inside this scope recompute on behalf of another operation (moving between
// employees, the ledger's own save): a damaged record is kept without a question, the
// reporter hears of it (Reporter::kept) and the save reports Kept.
struct LeaveAlone {
    LeaveAlone();
    ~LeaveAlone();
    LeaveAlone(const LeaveAlone &) = delete;
    LeaveAlone &operator=(const LeaveAlone &) = delete;
};
// Saves inside this scope replace damaged records without a question (the user asked for the
// replacement, as the ledger's data deletion does); the copy is still kept. LeaveAlone
// opened inside it wins, and a record that may not be read is refused all the same.
struct Replacing {
    Replacing();
    ~Replacing();
    Replacing(const Replacing &) = delete;
    Replacing &operator=(const Replacing &) = delete;
};

// The name a damaged file is kept under before it is replaced: "10500.txt" gives
// "10500_壊れたファイル_20261212-193600.txt" in the same folder, with "_2", "_3" ... added
// when that name is taken. A program path.
std::string keptCopyPath(const std::string &winPath);
// The time stamp of kept copies ("20261212-193600", local time). Tests fix it; an empty
// function gives the clock back.
void setStampSource(std::function<std::string()> stamp);

// For a save that must know before it does other work whether it may replace the record: the
// check save() makes (the damage of what stands there now, the contexts, the question), for
// the record and for every record waiting to be saved with it (SavedWith). The reporter
// remembers the answer for the operation, so the save that follows does not ask again, and
// that save keeps the copy under the name the question gave (or, where that name was taken
// meanwhile, under the next numbered one, told by Reporter::keptUnder). A record that may not be
// read is told and gives false; so does every record after a failed save of the operation.
bool mayReplace(const RecordId &id);
// The user's operation has begun and ended (the screen model calls them): the kept names its
// questions promised are forgotten at its end, so that a save of a later operation asks and
// names its own, and so is a failed save, which stops the later saves of its operation only.
void operationBegan();
void operationEnded();
// Why a save after a failed one of its operation wrote nothing.
constexpr const char *AfterFailure = "先の書き込みに失敗したため、書き込んでいません。";
// The lasting name of the old version of a record that a failed set cannot put back (or left at
// the set's second name, where the folder gave it no other): "1010.txt" gives
// "1010_置き換え前_20261212-193600.txt" (the kept copies' time stamp).
std::string oldVersionPath(const std::string &winPath);

} // namespace store
