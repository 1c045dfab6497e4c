#pragma once
#include "store/Store.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

class Form12;
namespace ui {
class ProgressBar;
}

namespace registers {

// One copy of a company's records to another drive (a backup) or back (a restore), on the data
// maintenance screen. An employee is its unit: his employee record and his records of the year
// are judged together on both sides, so that his year records never land where no employee
// record of his stands, nor beside another person's under the same number. Each record is
// judged as every read judges it; what is not whole is never put over a whole one unasked. The
// copy says at its end what it did, what it did not, and why.
class CompanyCopy {
  public:
    CompanyCopy(Form12 &form, bool toDrive);
    void run();

    enum class Do {
        Copy,           // copied (a damaged one only where the other side has none)
        Absent,         // nothing at the source
        DamagedSource,  // the source is not whole and the target holds one: not copied
        NoFileAtTarget, // a folder, a link or a file that may not be read stands at the target
        Orphan,         // the source holds no employee record of his: not copied
        Held,           // his records at the target cannot all be kept aside: not copied
    };
    struct File {
        int number = 0;  // the employee; 0 for the company's record copied on its own
        size_t step = 0; // its place among the eight, for the bar
        store::RecordId id;
        std::string from, to;
        store::Read source, target;
        Do what = Do::Copy;
        bool copied = false;
        // Damaged at the source and copied as it stands, the target holding none.
        bool carried = false;
        // Where a damaged file at the target was kept before the copy.
        std::string keptAs;
        // The clerk chose to take this damaged file over the whole one, kept first under
        // wholeKeptAs.
        bool taken = false;
        std::string wholeKeptAs;
        // The target's record belongs to no employee record of the source's person (another
        // person under the number, or none): kept aside under asideAs, then replaced or removed.
        bool aside = false;
        std::string asideAs;
    };

  private:
    // The names one folder holds, listed once; unknown where it could not be listed, and
    // then every record of it is looked at on its own.
    struct Listing {
        bool known = false;
        std::set<std::string> names;
        bool mayHold(const std::string &name) const { return !known || names.count(name) > 0; }
    };
    // A person as his employee record names him: name and birth date.
    struct Identity {
        std::string name, era;
        int32_t year = 0, month = 0, day = 0;
        bool operator==(const Identity &) const = default;
    };

    bool start();
    void survey();
    std::set<int> numbersFound() const;
    store::Read look(const store::RecordId &id, bool onDrive) const;
    File judged(const store::RecordId &id, int number, size_t step) const;
    void judgeEmployee(int n);
    static std::optional<Identity> identityOf(const store::Read &r);
    bool agreed();
    void askTakeDamaged();
    void copyFiles();
    void keepAside(File &f);
    std::string keep(const std::string &to, const std::string &wanted);
    void notePayRecords();
    void tell();
    void tellStopped();

    std::string onDrive(const std::string &dataPath) const;
    // Whose records: the employee as the source names him, or as the target does.
    std::string who(int number, bool atTarget = false) const;
    std::vector<std::string> linesOf(const std::function<std::string(const File &)> &words,
                                     bool atTarget = false) const;
    bool saidOnce(const File &f) const;
    void addAsideSection(std::string &prompt, const std::string &target) const;

    Form12 &form_;
    bool toDrive_;
    int32_t code_ = 0;
    std::string root_; // the drive's 年末調整 folder
    const char *title_ = "";
    // The listings of both sides: c: first, then the drive; company, employee, year folders.
    Listing onC_[3], onDrive_[3];
    store::Read company_, companyAtTarget_;
    std::vector<File> files_;
    bool employees_ = false;           // whether the source holds an employee record of the company
    std::map<int, std::string> names_; // the employees' names as the records give them
    std::map<int, std::string> targetNames_; // as the target's employee records give them
    // Backup: employees c: no longer has whose earlier copy the drive still holds, with the
    // records it holds of them. Restore: employees of c: the drive has none of.
    std::vector<std::pair<int, std::string>> onTargetOnly_;
    // Restore: employees c: had no employee record of, brought back from the drive.
    std::vector<int> backOnC_;
    // Another person under the number at the target: a backup keeps the drive's records aside,
    // a restore leaves c:'s and brings none.
    std::vector<std::pair<int, std::string>> otherPerson_;
    // Restore: pay records left on c: that disagree with the month of the restored ledger.
    std::vector<std::string> payRecords_;
    std::string failure_; // why the copy stopped; empty when it ran to its end
    std::string failedFile_;
    std::string notKept_; // a keep that failed: what it could not keep
    size_t copied_ = 0;
};

} // namespace registers
