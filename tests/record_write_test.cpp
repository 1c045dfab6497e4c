// The write side of the record road: what a save leaves behind when the disk fails it on the
// way, what a saved record keeps of the file it replaces, and the flushes that make it durable.
#include "ChildProcess.h"
#include "ScriptRunner.h"
#include "TempDrive.h"
#include "common/RecordTelling.h"
#include "common/Screen.h"
#include "store/Drive.h"
#include "store/Keys.h"
#include "store/Layout.h"
#include "store/RecordFile.h"
#include "store/Store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const std::string Tag = "H19";
const std::string Stamp = "20261212-193600";

std::string bytesAt(const fs::path &p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}
void writeAt(const fs::path &p, const std::string &bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
}
fs::path real(const std::string &winPath) {
    return drive::DriveMap::instance().resolve(winPath);
}
std::vector<std::string> namesIn(const fs::path &dir) {
    std::vector<std::string> names;
    for (auto &e : fs::directory_iterator(dir))
        names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}
// The path an open descriptor stands for.
std::string pathOf(int fd) {
    char buf[PATH_MAX] = {};
    const ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), buf, sizeof buf);
    return n > 0 ? std::string(buf, size_t(n)) : "";
}

// The seams of the file layer, put back whatever the test does.
struct Seams {
    ~Seams() {
        files::setFlush({});
        files::setRename({});
        store::setStampSource({});
    }
};

struct Reporter : store::Reporter {
    bool answer = true;
    std::vector<std::string> notWrittenPaths, keptNames;
    std::vector<Left> left;
    void damaged(const store::Read &) override {}
    int asked = 0;
    bool askReplace(const store::Read &, const std::string &) override {
        ++asked;
        return answer;
    }
    void notWritten(const store::RecordId &id, const std::string &) override {
        notWrittenPaths.push_back(id.path());
    }
    // The name promised, then the name the copy got.
    void keptUnder(const store::RecordId &, const std::string &promised,
                   const std::string &keptAs) override {
        keptNames.push_back(promised);
        keptNames.push_back(keptAs);
    }
    void partWritten(const store::RecordId &failed, const std::string &reason,
                     const std::vector<Left> &l) override {
        notWritten(failed, reason);
        left = l;
    }
    // The record whose old version was given a lasting name, then that name.
    std::vector<std::string> moved;
    void oldMoved(const store::RecordId &id, const std::string &to) override {
        moved.push_back(id.path());
        moved.push_back(to);
    }
};

// A drive with the year folder, this reporter installed and the kept copies' stamp fixed.
struct WriteDrive {
    TempDrive drive;
    Seams seams;
    Reporter told;
    fs::path year;
    WriteDrive() {
        year = real(keys::taxYearFolder(Tag));
        fs::create_directories(year);
        store::setReporter(&told);
        store::setStampSource([] { return Stamp; });
    }
    ~WriteDrive() { store::setReporter(nullptr); }
};

record::Writer remarks(const std::string &text) {
    return record::Writer().text(text).text("");
}

// A set whose second rename fails, and whose put-back of the first fails too: the first target
// holds the new version, its old one stays under the name asked for (numbered when taken), no
// second name of the commit is left, and a later write of the file removes nothing of it.
TEST(Staging, AnOldVersionThatCannotBePutBackStaysUnderItsOwnName) {
    TempDrive drive;
    Seams seams;
    const fs::path a = drive.dir / "a.txt", b = drive.dir / "b.txt";
    writeAt(a, "old a");
    writeAt(b, "old b");
    writeAt(drive.dir / "a-old.txt", "taken");
    files::setRename([&](const char *from, const char *to) {
        if (fs::path(to) == b || fs::path(from) == files::formerFor(a)) {
            errno = EIO;
            return -1;
        }
        return ::rename(from, to);
    });
    {
        files::Staging staging;
        staging.add(a, "new a", {}, [&] { return drive.dir / "a-old.txt"; });
        staging.add(b, "new b");
        EXPECT_THROW(staging.commit(), rt::RtError);
        ASSERT_EQ(staging.left().size(), 1u);
        EXPECT_EQ(staging.left()[0].target, a);
        EXPECT_EQ(staging.left()[0].oldAt, drive.dir / "a-old_2.txt");
        EXPECT_TRUE(staging.left()[0].newStands);
    }
    EXPECT_EQ(bytesAt(a), "new a");
    EXPECT_EQ(bytesAt(b), "old b");
    EXPECT_EQ(bytesAt(drive.dir / "a-old_2.txt"), "old a");
    EXPECT_EQ(namesIn(drive.dir),
              (std::vector<std::string>{"a-old.txt", "a-old_2.txt", "a.txt", "b.txt"}));
    files::setRename({});
    files::Staging again;
    again.add(a, "newer a");
    again.add(b, "newer b");
    again.commit();
    EXPECT_EQ(bytesAt(drive.dir / "a-old_2.txt"), "old a");
}

// A set of a.txt and b.txt whose process ends between the two renames, as a machine that stops
// would end it: a holds the new version, its old one stands at its second name, b's temporary
// file is left.
void commitCutShort(const fs::path &a, const fs::path &b) {
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        files::setRename([&](const char *from, const char *to) {
            if (fs::path(to) == b) ::_exit(0);
            return ::rename(from, to);
        });
        files::Staging staging;
        staging.add(a, "cut a");
        staging.add(b, "cut b");
        staging.commit();
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_EQ(bytesAt(a), "cut a");
    ASSERT_TRUE(fs::exists(files::formerFor(a)));
}

// A commit that fails at a file's own rename (its old version linked aside) puts every file
// back and leaves no second name; one that succeeds leaves none either, and removes a leftover
// of a commit cut short before, also for a file written alone.
TEST(Staging, NoSecondNameOutlivesACommit) {
    TempDrive drive;
    Seams seams;
    const fs::path a = drive.dir / "a.txt", b = drive.dir / "b.txt";
    writeAt(a, "old a");
    writeAt(b, "old b");
    int failing = 2; // the rename of a temporary file that fails, from 1; 0: none
    int renames = 0;
    files::setRename([&](const char *from, const char *to) {
        if (fs::path(from).extension() == ".nencho-tmp" && ++renames == failing) {
            errno = EIO;
            return -1;
        }
        return ::rename(from, to);
    });
    {
        files::Staging staging;
        staging.add(a, "new a");
        staging.add(b, "new b");
        EXPECT_THROW(staging.commit(), rt::RtError);
        EXPECT_TRUE(staging.left().empty());
    }
    EXPECT_EQ(bytesAt(a), "old a");
    EXPECT_EQ(bytesAt(b), "old b");
    EXPECT_EQ(namesIn(drive.dir), (std::vector<std::string>{"a.txt", "b.txt"}));

    failing = 0;
    {
        files::Staging staging;
        staging.add(a, "new a");
        staging.add(b, "new b");
        staging.commit();
    }
    EXPECT_EQ(bytesAt(b), "new b");
    EXPECT_EQ(namesIn(drive.dir), (std::vector<std::string>{"a.txt", "b.txt"}));

    // A commit cut short leaves a's old version at its second name, which a write of a alone
    // that names no lasting name leaves where it stands; b's second name is b itself and goes.
    files::setRename({});
    commitCutShort(a, b);
    files::replaceWhole(a, "alone");
    files::replaceWhole(b, "alone");
    EXPECT_EQ(bytesAt(a), "alone");
    EXPECT_EQ(bytesAt(files::formerFor(a)), "new a");
    EXPECT_EQ(namesIn(drive.dir), (std::vector<std::string>{"a.txt", "a.txt.nencho-old", "b.txt"}));
    // A set needs the name: the old version gets a lasting one.
    {
        files::Staging staging;
        staging.add(a, "in a set");
        staging.add(b, "in a set");
        staging.commit();
        ASSERT_EQ(staging.moved().size(), 1u);
        EXPECT_EQ(staging.moved()[0].to, drive.dir / "a_置き換え前.txt");
    }
    EXPECT_EQ(bytesAt(a), "in a set");
    EXPECT_EQ(bytesAt(drive.dir / "a_置き換え前.txt"), "new a");
    EXPECT_EQ(namesIn(drive.dir), (std::vector<std::string>{"a.txt", "a_置き換え前.txt", "b.txt"}));
}

// A set over a file the user may not write (its mode, or another user's file; the folder lets it
// be replaced): the old version put aside (another user's file is copied, since the user may not
// link it) is removed by the commit that put it there, without being taken for an old version
// someone was told of.
TEST(Staging, ASetOverAFileTheUserMayNotWriteLeavesNoSecondName) {
    for (const bool anothers : {false, true}) {
        SCOPED_TRACE(anothers ? "another user's file" : "the user's read-only file");
        // Only the superuser can place another user's file.
        if (anothers && ::geteuid() != 0) continue;
        TempDrive drive;
        const fs::path a = drive.dir / "a.txt", b = drive.dir / "b.txt";
        writeAt(a, "old a");
        writeAt(b, "old b");
        ASSERT_EQ(::chmod(a.c_str(), 0444), 0);
        child::giveToOrdinaryUser(drive.dir);
        if (anothers) {
            ASSERT_EQ(::chown(a.c_str(), 0, 0), 0);
        }
        EXPECT_HOLDS_IN_CHILD(true, [&] {
            files::Staging staging;
            staging.add(a, "new a", {}, [&] { return drive.dir / "a-old.txt"; });
            staging.add(b, "new b");
            staging.commit();
            EXPECT_TRUE(staging.moved().empty());
            EXPECT_EQ(bytesAt(a), "new a");
            EXPECT_EQ(namesIn(drive.dir), (std::vector<std::string>{"a.txt", "b.txt"}));
        });
    }
}

// A record a set put back, or cut short between its second name and its rename, made read-only
// then: a later failed set that can give the old version no name but the second one, and names it
// there, leaves it for the next write to keep, never to remove (run as an ordinary user, whom the
// permissions bind).
TEST(Staging, AnOldVersionToldOfOverARecordPutBackBeforeIsKept) {
    for (const bool cutShort : {false, true}) {
        SCOPED_TRACE(cutShort ? "cut short" : "put back");
        TempDrive drive;
        const fs::path a = drive.dir / "a.txt", b = drive.dir / "b.txt";
        writeAt(a, "old a");
        writeAt(b, "old b");
        child::giveToOrdinaryUser(drive.dir);
        EXPECT_HOLDS_IN_CHILD(true, [&] {
            Seams seams;
            auto commitBoth = [&](const std::string &text) {
                files::Staging staging;
                staging.add(a, text);
                staging.add(b, text);
                EXPECT_THROW(staging.commit(), rt::RtError);
                return staging.left();
            };
            if (cutShort) {
                // Ended at a's rename: b replaced, a linked aside.
                commitCutShort(b, a);
            } else {
                files::setRename([&](const char *from, const char *to) {
                    if (fs::path(to) == b) {
                        errno = EIO;
                        return -1;
                    }
                    return ::rename(from, to);
                });
                EXPECT_TRUE(commitBoth("new").empty());
            }
            EXPECT_EQ(bytesAt(a), "old a");
            ASSERT_EQ(::chmod(a.c_str(), 0444), 0);
            // The folder turns read-only at b's rename: a stays replaced, its old version at the
            // second name.
            files::setRename([&](const char *from, const char *to) {
                if (fs::path(to) == b) ::chmod(drive.dir.c_str(), 0555);
                return ::rename(from, to);
            });
            const std::vector<files::Staging::Left> left = commitBoth("newer");
            ASSERT_EQ(left.size(), 1u);
            EXPECT_EQ(left[0].oldAt, files::formerFor(a));
            files::setRename({});
            ASSERT_EQ(::chmod(drive.dir.c_str(), 0755), 0);
            files::replaceWhole(a, "newest");
            EXPECT_EQ(bytesAt(files::formerFor(a)), "old a");
        });
    }
}

// A file at the second name that holds what the file does not (an old version a failed commit
// named to the user, where the folder gave it no other name, or one a commit cut short left) is
// never removed: a write that names a lasting name, or needs the second name for a set, gives it
// that name and says so; a file written alone without one leaves it where it stands. What holds
// nothing the file does not (another name of it, a link) goes.
TEST(Staging, AnOldVersionAtTheSecondNameIsNeverRemoved) {
    enum What { OldVersion, TheFileItself, ACopyOfIt, Link, Folder };
    // InASetNoName: the lasting name asked for is in a folder that is not there; AloneNameFails:
    // asking for it fails (the name beside the file is taken instead).
    enum How { AloneUnnamed, AloneNamed, InASet, InASetNoName, AloneNameFails };
    struct Case {
        const char *name;
        What what;
        How how;
        const char *keptIn; // where the old version stays; nullptr: it is gone
        bool written;
        rt::Err error = {}; // why, where nothing is written
    } cases[] = {
        {"an old version, a file alone", OldVersion, AloneUnnamed, "a.txt.nencho-old", true},
        {"an old version, a file naming where", OldVersion, AloneNamed, "a-old.txt", true},
        {"an old version, in a set", OldVersion, InASet, "a_置き換え前.txt", true},
        {"an old version, no name given", OldVersion, AloneNameFails, "a_置き換え前.txt", true},
        {"another name of the file itself", TheFileItself, InASet, nullptr, true},
        {"a copy of the file, in a set", ACopyOfIt, InASet, nullptr, true},
        {"a copy of the file, a file naming where", ACopyOfIt, AloneNamed, nullptr, true},
        {"a link", Link, InASet, nullptr, true},
        {"a folder, a file alone", Folder, AloneNamed, nullptr, true},
        {"a folder, in a set", Folder, InASet, nullptr, false, rt::Err::PathFileAccess},
        {"an old version, in a set, no other name to be had", OldVersion, InASetNoName,
         "a.txt.nencho-old", false, rt::Err::PermissionDenied},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TempDrive drive;
        const fs::path a = drive.dir / "a.txt", b = drive.dir / "b.txt";
        const fs::path former = files::formerFor(a);
        writeAt(a, "now");
        writeAt(b, "b");
        switch (c.what) {
        case OldVersion:
            writeAt(former, "old");
            break;
        case TheFileItself:
            fs::create_hard_link(a, former);
            break;
        case ACopyOfIt:
            writeAt(former, "now");
            break;
        case Link:
            fs::create_symlink("a.txt", former);
            break;
        case Folder:
            fs::create_directory(former);
            break;
        }
        files::Staging staging;
        std::function<fs::path()> oldName;
        if (c.how == AloneNamed) oldName = [&] { return drive.dir / "a-old.txt"; };
        if (c.how == InASetNoName) oldName = [&] { return drive.dir / "none" / "a-old.txt"; };
        if (c.how == AloneNameFails)
            oldName = []() -> fs::path { rt::raise(rt::Err::PathNotFound); };
        staging.add(a, "new", {}, oldName);
        if (c.how == InASet || c.how == InASetNoName) staging.add(b, "new b");
        if (c.written) {
            EXPECT_NO_THROW(staging.commit());
        } else {
            try {
                staging.commit();
                ADD_FAILURE() << "written";
            } catch (const rt::RtError &e) {
                EXPECT_EQ(e.code, c.error);
            }
        }
        EXPECT_EQ(bytesAt(a), c.written ? "new" : "now");
        const bool moved = c.keptIn && std::string(c.keptIn) != "a.txt.nencho-old";
        if (c.keptIn) {
            EXPECT_EQ(bytesAt(drive.dir / c.keptIn), "old");
        } else if (c.what != Folder) {
            EXPECT_FALSE(fs::exists(fs::symlink_status(former)));
        }
        ASSERT_EQ(staging.moved().size(), moved ? 1u : 0u);
        if (moved) {
            EXPECT_EQ(staging.moved()[0].target, a);
            EXPECT_EQ(staging.moved()[0].to, drive.dir / c.keptIn);
            EXPECT_FALSE(fs::exists(former));
        }
    }
}

// An old version at the second name that may be copied but not removed there (another user's
// file in a folder with the sticky bit) is not given a second lasting name: it stays where it is
// and no copy of it is told of, so that each later write does not add one more.
TEST(Staging, AnOldVersionThatCannotLeaveItsSecondNameIsNotCopied) {
    if (::geteuid() != 0) GTEST_SKIP() << "only the superuser can place another user's file";
    TempDrive drive;
    const fs::path a = drive.dir / "a.txt", former = files::formerFor(a);
    writeAt(a, "now");
    writeAt(former, "old");
    ASSERT_EQ(::chmod(drive.dir.c_str(), 01777), 0);
    ASSERT_EQ(::chown(a.c_str(), child::OrdinaryUser, child::OrdinaryUser), 0);
    EXPECT_HOLDS_IN_CHILD(true, [&] {
        for (const char *text : {"new", "newer"}) {
            files::Staging staging;
            staging.add(a, text, {}, [&] { return drive.dir / "a-old.txt"; });
            staging.commit();
            EXPECT_TRUE(staging.moved().empty());
            EXPECT_EQ(bytesAt(a), text);
        }
        EXPECT_EQ(namesIn(drive.dir), (std::vector<std::string>{"a.txt", "a.txt.nencho-old"}));
        EXPECT_EQ(bytesAt(former), "old");
    });
}

// What stands at a kept name taken since it was promised is never replaced: the folder or link
// in a record's place is moved aside under the next numbered name, and so is a copy kept.
TEST(Staging, AKeptNameTakenMeanwhileGetsTheNextOne) {
    TempDrive drive;
    const fs::path link = drive.dir / "l.txt", file = drive.dir / "f.txt";
    fs::create_symlink("elsewhere.txt", link);
    writeAt(file, "damaged");
    files::Staging staging;
    staging.add(link, "new l", drive.dir / "l-kept.txt");
    staging.add(file, "new f", drive.dir / "f-kept.txt");
    writeAt(drive.dir / "l-kept.txt", "someone else's");
    writeAt(drive.dir / "f-kept.txt", "someone else's too");
    staging.commit();
    EXPECT_EQ(staging.keptAt(0), drive.dir / "l-kept_2.txt");
    EXPECT_EQ(staging.keptAt(1), drive.dir / "f-kept_2.txt");
    EXPECT_EQ(bytesAt(drive.dir / "l-kept.txt"), "someone else's");
    EXPECT_EQ(bytesAt(drive.dir / "f-kept.txt"), "someone else's too");
    EXPECT_EQ(fs::read_symlink(drive.dir / "l-kept_2.txt"), "elsewhere.txt");
    EXPECT_EQ(bytesAt(drive.dir / "f-kept_2.txt"), "damaged");
    EXPECT_EQ(bytesAt(link), "new l");
}

// A put-back is made as durable as a commit: the folder is flushed after the old file is renamed
// back.
TEST(Staging, APutBackIsFlushed) {
    TempDrive drive;
    Seams seams;
    const fs::path a = drive.dir / "a.txt", b = drive.dir / "b.txt";
    writeAt(a, "old a");
    writeAt(b, "old b");
    std::vector<std::string> done;
    files::setRename([&](const char *from, const char *to) {
        if (fs::path(to) == b) {
            errno = EIO;
            return -1;
        }
        done.push_back("rename to " + fs::path(to).filename().string());
        return ::rename(from, to);
    });
    files::setFlush([&](int fd) {
        done.push_back("flush " + pathOf(fd));
        return 0;
    });
    files::Staging staging;
    staging.add(a, "new a");
    staging.add(b, "new b");
    done.clear();
    EXPECT_THROW(staging.commit(), rt::RtError);
    EXPECT_EQ(done, (std::vector<std::string>{"rename to a.txt", "rename to a.txt",
                                              "flush " + drive.dir.string()}));
    EXPECT_EQ(bytesAt(a), "old a");
}

// The name the question promised, taken by the time the copy is kept (before the save begins, or
// while its new file is flushed), is answered with the next numbered one, told with the name
// promised: the save the user agreed to is written, and the user knows the promised name holds
// another file.
TEST(Store, APromisedNameTakenMeanwhileIsAnsweredWithAFreshOne) {
    for (const bool beforeTheSave : {true, false}) {
        SCOPED_TRACE(beforeTheSave ? "taken before the save" : "taken during the save");
        WriteDrive d;
        const store::RecordId id = store::yearRecord(Tag, 105, store::SpecialRemarks);
        writeAt(real(id.path()), "\"cut");
        const std::string promised = keys::taxYearFolder(Tag) + "1054_壊れたファイル_" + Stamp;
        ui::OperationScope operation;
        ASSERT_TRUE(store::mayReplace(id));
        auto take = [&] {
            if (!fs::exists(real(promised + ".txt"))) writeAt(real(promised + ".txt"), "another's");
        };
        if (beforeTheSave) take();
        files::setFlush([&](int fd) {
            take();
            return ::fsync(fd);
        });
        ASSERT_TRUE(store::save(id, remarks("new")).written());
        EXPECT_EQ(bytesAt(real(promised + ".txt")), "another's");
        EXPECT_EQ(bytesAt(real(promised + "_2.txt")), "\"cut");
        EXPECT_EQ(d.told.keptNames,
                  (std::vector<std::string>{promised + ".txt", promised + "_2.txt"}));
        EXPECT_EQ(bytesAt(real(id.path())), remarks("new").bytes());
    }
}

// A damaged ledger the user let replace, saved with a month's pay record: the pay record's
// rename fails and the ledger cannot be put back. Its old version is the copy kept of it under
// the name the question gave: the message names that copy, and no second name stays.
TEST(Store, ADamagedRecordLeftReplacedIsNamedByItsCopy) {
    WriteDrive d;
    const store::RecordId ledger = store::yearRecord(Tag, 101, store::Ledger);
    const store::RecordId pay = store::payRecord(Tag, 101, 4);
    writeAt(real(ledger.path()), "1\r\n2\r\n");
    files::setRename([&](const char *from, const char *to) {
        if (fs::path(to) == real(pay.path()) ||
            fs::path(from) == files::formerFor(real(ledger.path()))) {
            errno = EIO;
            return -1;
        }
        return ::rename(from, to);
    });
    EXPECT_EQ(
        store::SaveSet().add(ledger, remarks("new")).add(pay, record::Writer().num(4)).save().saved,
        store::Saved::Failed);
    EXPECT_EQ(d.told.asked, 1);
    const std::string kept = "1010_壊れたファイル_" + Stamp + ".txt";
    ASSERT_EQ(d.told.left.size(), 1u);
    EXPECT_EQ(d.told.left[0].id, ledger);
    EXPECT_EQ(d.told.left[0].oldKeptAs, keys::taxYearFolder(Tag) + kept);
    EXPECT_TRUE(d.told.left[0].newStands);
    EXPECT_EQ(bytesAt(d.year / kept), "1\r\n2\r\n");
    EXPECT_EQ(bytesAt(real(ledger.path())), remarks("new").bytes());
    EXPECT_EQ(namesIn(d.year), (std::vector<std::string>{"1010.txt", kept}));
}

// Company 1 with employee 1 and a ledger of the year (written before the run, as another day's
// saves would have left it): the drive of a month's save.
struct MonthDrive {
    TempDrive drive;
    Seams seams;
    const store::RecordId ledger = store::yearRecord(Tag, 101, store::Ledger);
    std::string oldBytes; // the ledger as it stands before the run
    fs::path year;
    MonthDrive() {
        store::setStampSource([] { return Stamp; });
        for (const char *f : {"c:\\年末調整", "c:\\年末調整\\個人名", "c:\\年末調整\\年調法人名",
                              "c:\\年末調整\\H19年末調整"})
            files::createFolder(f);
        year = real(keys::taxYearFolder(Tag));
        record::Writer company;
        company.num(1).num(0).num(13).num(1).num(1).num(13).num(12).num(31);
        company.text("フリ").text("甲社").text("所在地").text("").text("").text("").text("");
        company.text("").text("03-0000-0000").num(0).num(0).num(0).spares(1, 12);
        company.save(keys::companyFilePath(1));
        record::Writer employee;
        employee.num(1).text("フリ").text("一郎").text("住所").text("昭和").num(45).num(3).num(12);
        for (int i = 0; i <= 18; ++i)
            employee.text("");
        employee.text("").text("").text("給与").text("").text("住所二").spares(2, 12);
        employee.save(keys::employeeFilePath(101));
        record::Writer oldLedger;
        for (int i = 1; i <= 87; ++i)
            oldLedger.num(i);
        for (int i = 1; i <= 18; ++i)
            oldLedger.text("");
        oldLedger.spares();
        oldLedger.save(ledger.path());
        oldBytes = bytesAt(real(ledger.path()));
    }
};
// The employee chosen on the main screen.
const char *const ChooseEmployee =
    "pick Form1.List1 0\npick Form1.List2 0\npress Form1.Command3\nexpect-no-message\n";
// Month m (1 to 12) calculated for the pay: typed into its row and its button pressed.
std::string monthRun(int m, const std::string &pay) {
    static const char *const buttons[] = {"Command1",  "Command6",  "Command7",  "Command8",
                                          "Command9",  "Command10", "Command11", "Command12",
                                          "Command13", "Command14", "Command15", "Command16"};
    return "push Form2.Text" + std::to_string(9 * m + 3) + " \"" + pay + "\"\npress Form2." +
           buttons[m - 1] + "\npress Form8.Command1\n";
}
// Every message of the run, one a line.
std::string allSaid(const ScriptRunner &r) {
    std::string said;
    for (const auto &m : r.platform.messages)
        said += m.prompt + "\n";
    return said;
}
// The names in the folder whose file holds these bytes.
std::vector<std::string> holding(const fs::path &dir, const std::string &bytes) {
    std::vector<std::string> names;
    for (const std::string &n : namesIn(dir))
        if (fs::is_regular_file(dir / n) && bytesAt(dir / n) == bytes) names.push_back(n);
    return names;
}

// A month's save (the ledger with the month's pay record) whose pay record cannot be renamed,
// and whose ledger cannot be put back: the box names the ledger as replaced and the name its
// old version stays under, and the same Enter saves nothing more (the ledger's second save
// would have taken the old version's second name).
TEST(Store, AMonthThatCannotBePutBackSaysWhatStands) {
    MonthDrive d;
    ScriptRunner r;
    const store::RecordId &ledger = d.ledger;
    const store::RecordId pay = store::payRecord(Tag, 101, 4);
    const std::string &oldBytes = d.oldBytes;

    ASSERT_TRUE(r.run(ChooseEmployee)) << r.failure;
    // Every rename after the failure is one more save.
    std::vector<std::string> renames;
    bool failed = false;
    files::setRename([&](const char *from, const char *to) {
        if (failed) renames.push_back(fs::path(to).filename());
        if (fs::path(to) == real(pay.path()) ||
            fs::path(from) == files::formerFor(real(ledger.path()))) {
            failed = true;
            errno = EIO;
            return -1;
        }
        return ::rename(from, to);
    });
    ASSERT_TRUE(r.run(monthRun(4, "250,000"))) << r.failure;
    files::setRename({});

    const std::string oldAt = keys::taxYearFolder(Tag) + "1010_置き換え前_" + Stamp + ".txt";
    EXPECT_EQ(bytesAt(real(oldAt)), oldBytes);
    EXPECT_NE(bytesAt(real(ledger.path())), oldBytes);
    EXPECT_FALSE(fs::exists(real(pay.path())));
    // The put-back that failed, and no save after it.
    EXPECT_EQ(renames, std::vector<std::string>{"1010.txt"});
    EXPECT_FALSE(fs::exists(files::formerFor(real(ledger.path()))));
    ASSERT_FALSE(r.platform.messages.empty());
    const std::string &said = r.platform.messages.back().prompt;
    // First the failure and what stands; the later saves of the operation, not run, after it.
    const std::string unfinished = record::unfinishedMessage(
        store::PayRecord, rt::describe(rt::Err::PermissionDenied), {{ledger, oldAt, true}});
    EXPECT_EQ(said.substr(0, unfinished.size()), unfinished);
    EXPECT_NE(said.find("「1010_置き換え前_" + Stamp + ".txt」"), std::string::npos) << said;
    EXPECT_NE(said.find("源泉徴収簿のファイルは新しい内容に置き換わっています"), std::string::npos)
        << said;
}

// The month saved again as it stands (the ledger and its pay record unchanged) while the disk
// turns read-only between the set's two renames: the ledger holds what it held, so no old
// version of it is told of; the box names both records as not written, and the next save,
// which removes what the failed one left at the ledger's second name, tells nothing more.
TEST(Store, AnUnchangedMonthWhoseSetFailsTellsNoOldVersion) {
    MonthDrive d;
    ScriptRunner r;
    const store::RecordId pay = store::payRecord(Tag, 101, 4);
    ASSERT_TRUE(r.run(ChooseEmployee)) << r.failure;
    ASSERT_TRUE(r.run(monthRun(4, "250,000"))) << r.failure;
    ASSERT_EQ(allSaid(r), "");
    const std::string ledgerBytes = bytesAt(real(d.ledger.path())),
                      payBytes = bytesAt(real(pay.path()));
    bool readOnly = false;
    files::setDriveFaults({false, [&] { return readOnly; }});
    files::setRename([&](const char *from, const char *to) {
        if (fs::path(to) == real(pay.path())) readOnly = true;
        if (readOnly) {
            errno = EROFS;
            return -1;
        }
        return ::rename(from, to);
    });
    ASSERT_TRUE(r.run(monthRun(4, "250,000"))) << r.failure;
    files::setRename({});
    files::setDriveFaults({});
    const std::string reason = rt::describe(rt::Err::PermissionDenied);
    // The insurance record the month recomputed before its set failed is named as written.
    EXPECT_EQ(
        allSaid(r),
        record::writeFailedMessage(store::PayRecord, reason) + "\n" +
            record::writeFailedMessage(store::Ledger, "一緒に保存する給与明細のデータを書き込めな"
                                                      "かったため、書き込んでいません。") +
            "\n" + record::writtenBeforeMessage({store::yearRecord(Tag, 101, store::Insurance)}) +
            "\n");
    EXPECT_EQ(bytesAt(real(d.ledger.path())), ledgerBytes);
    EXPECT_EQ(bytesAt(real(pay.path())), payBytes);
    r.platform.messages.clear();
    ASSERT_TRUE(r.run(monthRun(5, "260,000"))) << r.failure;
    EXPECT_EQ(allSaid(r), "");
    EXPECT_FALSE(fs::exists(files::formerFor(real(d.ledger.path()))));
    // The pay record's second name, which the read-only disk kept, holds the record itself: the
    // month's next save removes it.
    EXPECT_EQ(bytesAt(files::formerFor(real(pay.path()))), payBytes);
}

// A month's save saves the ledger twice: with its pay record, then alone with the same content.
// Where the disk would refuse that second write, nothing is said: the ledger and the pay record
// stand as the month's save wrote them.
TEST(Store, AMonthSavedHasNoSecondWriteToFail) {
    MonthDrive d;
    ScriptRunner r;
    const store::RecordId pay = store::payRecord(Tag, 101, 4);
    ASSERT_TRUE(r.run(ChooseEmployee)) << r.failure;
    int ledgerRenames = 0;
    files::setRename([&](const char *from, const char *to) {
        if (fs::path(to) == real(d.ledger.path()) && ++ledgerRenames > 1) {
            errno = EROFS;
            return -1;
        }
        return ::rename(from, to);
    });
    ASSERT_TRUE(r.run(monthRun(4, "250,000"))) << r.failure;
    EXPECT_EQ(allSaid(r), "");
    EXPECT_EQ(ledgerRenames, 1);
    EXPECT_NE(bytesAt(real(d.ledger.path())).find("\r\n250000\r\n"), std::string::npos);
    EXPECT_EQ(store::peek(pay).lines.size(), 8u);
    // The next month is written again.
    ASSERT_TRUE(r.run(monthRun(5, "260,000"))) << r.failure;
    EXPECT_EQ(
        allSaid(r),
        record::writeFailedMessage(store::Ledger, rt::describe(rt::Err::PermissionDenied)) + "\n" +
            record::writeFailedMessage(
                store::PayRecord,
                "一緒に保存する源泉徴収簿を書き込めなかったため、書き込んでいません。") +
            "\n" + record::writtenBeforeMessage({store::yearRecord(Tag, 101, store::Insurance)}) +
            "\n");
}

// A save that repeats one of its operation writes all the same where the file no longer holds
// what that one wrote.
TEST(Store, ARepeatedSaveWritesWhatNoLongerStands) {
    WriteDrive d;
    const store::RecordId id = store::yearRecord(Tag, 105, store::SpecialRemarks);
    ui::OperationScope operation;
    ASSERT_TRUE(store::save(id, remarks("x")).written());
    writeAt(real(id.path()), remarks("changed").bytes());
    ASSERT_TRUE(store::save(id, remarks("x")).written());
    EXPECT_EQ(bytesAt(real(id.path())), remarks("x").bytes());
}

// The folder turns read-only during a month's save, after the ledger's rename: the ledger
// cannot be put back and its old version can be given no lasting name, so the box names the
// commit's second name. Once the folder may be written again, the next months' saves keep that
// version, told where (run as an ordinary user, whom the folder's permissions bind).
TEST(Store, AnOldVersionAMessageNamedOutlivesTheNextSaves) {
    MonthDrive d;
    const store::RecordId pay = store::payRecord(Tag, 101, 4);
    child::giveToOrdinaryUser(d.drive.dir);
    EXPECT_HOLDS_IN_CHILD(true, [&] {
        ScriptRunner r;
        ASSERT_TRUE(r.run(ChooseEmployee)) << r.failure;
        files::setRename([&](const char *from, const char *to) {
            if (fs::path(to) == real(pay.path())) ::chmod(d.year.c_str(), 0555);
            return ::rename(from, to);
        });
        ASSERT_TRUE(r.run(monthRun(4, "250,000"))) << r.failure;
        files::setRename({});
        ASSERT_EQ(::chmod(d.year.c_str(), 0755), 0);
        const std::string said = allSaid(r);
        EXPECT_NE(said.find("元の内容は「1010.txt.nencho-old」として残してあります。"),
                  std::string::npos)
            << said;
        EXPECT_EQ(holding(d.year, d.oldBytes), std::vector<std::string>{"1010.txt.nencho-old"});

        // The next save gives it a lasting name and says so; the one after it keeps it there.
        r.platform.messages.clear();
        const std::string lasting = "1010_置き換え前_" + Stamp + ".txt";
        ASSERT_TRUE(r.run(monthRun(5, "260,000"))) << r.failure;
        EXPECT_EQ(holding(d.year, d.oldBytes), std::vector<std::string>{lasting});
        EXPECT_EQ(allSaid(r),
                  "会社コード 1・個人コード 1（一郎）の源泉徴収簿の、以前の書き込みで置き換え"
                  "た元の内容は「" +
                      lasting + "」として残してあります。\n");
        ASSERT_TRUE(r.run(monthRun(6, "270,000"))) << r.failure;
        EXPECT_EQ(holding(d.year, d.oldBytes), std::vector<std::string>{lasting});
    });
}

// An old version an earlier failed save named at the second name is given its lasting name by
// the next save of the record, and told where, also where that save fails in turn: the second
// name the user heard of is empty then.
TEST(Store, AnOldVersionMovedByASaveThatFailsIsTold) {
    WriteDrive d;
    const store::RecordId a = store::yearRecord(Tag, 105, store::SpecialRemarks);
    const store::RecordId b = store::yearRecord(Tag, 105, store::SpouseHousing);
    writeAt(real(a.path()), remarks("a").bytes());
    writeAt(files::formerFor(real(a.path())), "told");
    files::setRename([&](const char *from, const char *to) {
        if (fs::path(to) == real(b.path())) {
            errno = EIO;
            return -1;
        }
        return ::rename(from, to);
    });
    EXPECT_EQ(store::SaveSet().add(a, remarks("new a")).add(b, remarks("new b")).save().saved,
              store::Saved::Failed);
    const std::string lasting = "1054_置き換え前_" + Stamp + ".txt";
    EXPECT_EQ(d.told.moved,
              (std::vector<std::string>{a.path(), keys::taxYearFolder(Tag) + lasting}));
    EXPECT_EQ(bytesAt(d.year / lasting), "told");
    EXPECT_EQ(bytesAt(real(a.path())), remarks("a").bytes());
    EXPECT_EQ(namesIn(d.year), (std::vector<std::string>{"1054.txt", lasting}));
}

// The record told first as not written is the one whose step failed, the first of a set too;
// then the set's other one, which was not written either.
TEST(Store, TheRecordToldIsTheOneThatFailedThenTheRestOfItsSet) {
    const store::RecordId a = store::yearRecord(Tag, 105, store::SpecialRemarks);
    const store::RecordId b = store::yearRecord(Tag, 105, store::SpouseHousing);
    for (const store::RecordId &failing : {a, b}) {
        SCOPED_TRACE(failing.path());
        WriteDrive d;
        files::setRename([&](const char *from, const char *to) {
            if (fs::path(to) == real(failing.path())) {
                errno = EIO;
                return -1;
            }
            return ::rename(from, to);
        });
        EXPECT_EQ(store::SaveSet().add(a, remarks("a")).add(b, remarks("b")).save().saved,
                  store::Saved::Failed);
        const store::RecordId &other = failing == a ? b : a;
        EXPECT_EQ(d.told.notWrittenPaths, (std::vector<std::string>{failing.path(), other.path()}));
    }
}

// A failed save ends the saving of its operation: a later save in it writes nothing and tells
// it, once for a record not told already; the next operation saves again.
TEST(Store, NoSaveRunsAfterAFailedOneInItsOperation) {
    WriteDrive d;
    const store::RecordId a = store::yearRecord(Tag, 105, store::SpecialRemarks);
    const store::RecordId b = store::yearRecord(Tag, 105, store::SpouseHousing);
    {
        ui::OperationScope operation;
        files::setRename([](const char *, const char *) {
            errno = EIO;
            return -1;
        });
        EXPECT_EQ(store::save(a, remarks("1")).saved, store::Saved::Failed);
        files::setRename({});
        EXPECT_EQ(store::save(a, remarks("2")).saved, store::Saved::Failed);
        EXPECT_EQ(store::save(b, remarks("2")).saved, store::Saved::Failed);
        EXPECT_EQ(d.told.notWrittenPaths, (std::vector<std::string>{a.path(), b.path()}));
        // Nor is a question asked for a save that will not come.
        writeAt(real(b.path()), "1\r\n");
        EXPECT_FALSE(store::mayReplace(b));
        EXPECT_EQ(d.told.asked, 0);
    }
    EXPECT_FALSE(fs::exists(real(a.path())));
    EXPECT_EQ(bytesAt(real(b.path())), "1\r\n");
    ui::OperationScope operation;
    EXPECT_TRUE(store::save(a, remarks("3")).written());
    EXPECT_TRUE(store::mayReplace(b));
    EXPECT_EQ(d.told.asked, 1);
}

// A saved record keeps the owner, group and mode of the file it replaces where the process may
// give them; where it may not give the group, the group has no access. Checked as the superuser
// and as an ordinary user.
TEST(Store, ASavedRecordKeepsItsOwnerGroupAndMode) {
    WriteDrive d;
    const store::RecordId id = store::yearRecord(Tag, 105, store::SpecialRemarks);
    const fs::path p = real(id.path());
    struct Owned {
        uid_t uid;
        gid_t gid;
        mode_t mode;
    };
    auto ownedBy = [&] {
        struct stat st = {};
        EXPECT_EQ(::stat(p.c_str(), &st), 0);
        return Owned{st.st_uid, st.st_gid, mode_t(st.st_mode & 07777)};
    };
    auto expectOwned = [&](Owned want) {
        const Owned now = ownedBy();
        EXPECT_EQ(now.uid, want.uid);
        EXPECT_EQ(now.gid, want.gid);
        EXPECT_EQ(now.mode, want.mode);
    };
    if (::geteuid() == 0) {
        // Another user's record of a staff group, saved by the superuser.
        writeAt(p, "\"old\"\r\n\"\"\r\n");
        ASSERT_EQ(::chown(p.c_str(), child::OrdinaryUser, 4242), 0);
        ASSERT_EQ(::chmod(p.c_str(), 0640), 0);
        ASSERT_TRUE(store::save(id, remarks("by root")).written());
        expectOwned({child::OrdinaryUser, 4242, 0640});
        // Then a record of the superuser's group that the ordinary user may write.
        ASSERT_EQ(::chown(p.c_str(), child::OrdinaryUser, 0), 0);
        ASSERT_EQ(::chmod(p.c_str(), 0660), 0);
        child::giveToOrdinaryUser(d.drive.dir);
        ASSERT_EQ(::chown(p.c_str(), child::OrdinaryUser, 0), 0);
    } else {
        writeAt(p, "\"old\"\r\n\"\"\r\n");
        ASSERT_EQ(::chmod(p.c_str(), 0660), 0);
    }
    const Owned before = ownedBy();
    EXPECT_HOLDS_IN_CHILD(true, [&] {
        ASSERT_TRUE(store::save(id, remarks("by the user")).written());
        // A group the user is not in (the superuser's) is not given: it gets no access.
        const bool mayGive = before.gid == ::getegid();
        expectOwned(
            {::geteuid(), mayGive ? before.gid : ::getegid(), mode_t(mayGive ? 0660 : 0600)});
        // The user's own group is kept with its access.
        ASSERT_EQ(::chmod(p.c_str(), 0664), 0);
        ASSERT_TRUE(store::save(id, remarks("again")).written());
        expectOwned({::geteuid(), ::getegid(), 0664});
    });
    EXPECT_EQ(bytesAt(p), remarks("again").bytes());
    // Another user's record of the user's own group: the owner cannot be given, the group can,
    // with its access.
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(p.c_str(), 0, child::OrdinaryUser), 0);
        ASSERT_EQ(::chmod(p.c_str(), 0660), 0);
        EXPECT_HOLDS_IN_CHILD(true, [&] {
            ASSERT_TRUE(store::save(id, remarks("by a member")).written());
            expectOwned({::geteuid(), child::OrdinaryUser, 0660});
        });
    }
}

// The set-group-ID and sticky bits of a replaced record go with it as its other mode bits do;
// where the group cannot be given, the set-group-ID bit goes with the group's access (it would
// stand for a group that is not the record's) and the sticky bit stays. Saved by the superuser,
// then by an ordinary user.
TEST(Store, ASavedRecordKeepsItsSetGroupAndStickyBits) {
    WriteDrive d;
    const store::RecordId id = store::yearRecord(Tag, 105, store::SpecialRemarks);
    const fs::path p = real(id.path());
    auto modeOf = [&] {
        struct stat st = {};
        EXPECT_EQ(::stat(p.c_str(), &st), 0);
        return mode_t(st.st_mode & 07777);
    };
    const bool root = ::geteuid() == 0;
    // The record, another user's when the superuser runs the test (a change of owner clears
    // the set-ID bits, so the mode comes after it).
    auto place = [&](gid_t gid, mode_t mode) {
        writeAt(p, "\"old\"\r\n\"\"\r\n");
        if (root) {
            ASSERT_EQ(::chown(p.c_str(), child::OrdinaryUser, gid), 0);
        }
        ASSERT_EQ(::chmod(p.c_str(), mode), 0);
    };
    if (root) {
        for (const mode_t mode : {02640, 01640, 03660}) {
            SCOPED_TRACE(mode);
            place(4242, mode);
            ASSERT_TRUE(store::save(id, remarks("by root")).written());
            EXPECT_EQ(modeOf(), mode);
        }
        child::giveToOrdinaryUser(d.drive.dir);
    }
    const struct {
        const char *name;
        bool ownGroup; // the record's group is the user's own
        mode_t mode, saved;
    } cases[] = {
        {"the user's own group", true, 03660, 03660},
        {"a group the user is not in", false, 03660, 01600},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.ownGroup && !root) continue; // only the superuser can place such a record
        place(c.ownGroup ? child::OrdinaryUser : 0, c.mode);
        EXPECT_HOLDS_IN_CHILD(true, [&] {
            ASSERT_TRUE(store::save(id, remarks("by the user")).written());
            EXPECT_EQ(modeOf(), c.saved);
        });
    }
}

// The flushes no test saw fail: the kept copy of a damaged record is flushed before the record
// is replaced (a copy that did not reach the disk is no copy, and the save fails leaving the
// record), and a bulk copy flushes every file and folder it wrote at its end.
TEST(Store, TheKeptCopyAndABulkCopyAreFlushed) {
    WriteDrive d;
    const store::RecordId id = store::yearRecord(Tag, 105, store::SpecialRemarks);
    writeAt(real(id.path()), "\"cut");
    const std::string kept = keys::taxYearFolder(Tag) + "1054_壊れたファイル_" + Stamp + ".txt";
    files::setFlush([&](int fd) {
        if (pathOf(fd) == real(kept).string()) {
            errno = EIO;
            return -1;
        }
        return 0;
    });
    EXPECT_EQ(store::save(id, remarks("new")).saved, store::Saved::Failed);
    EXPECT_EQ(bytesAt(real(id.path())), "\"cut");
    EXPECT_FALSE(fs::exists(real(kept)));

    std::vector<std::string> flushed;
    files::setFlush([&](int fd) {
        flushed.push_back(pathOf(fd));
        return 0;
    });
    const std::string from = keys::taxYearFolder(Tag) + "1054.txt";
    const std::string to = keys::taxYearFolder(Tag) + "1064.txt";
    files::BulkFlush bulk;
    files::copy(from, to);
    EXPECT_TRUE(flushed.empty());
    bulk.finish();
    EXPECT_EQ(flushed, (std::vector<std::string>{real(to).string(), d.year.string()}));
    // A folder flush that fails is a copy that failed.
    files::setFlush([&](int fd) { return pathOf(fd) == d.year.string() ? -1 : 0; });
    files::copy(from, to);
    EXPECT_THROW(bulk.finish(), rt::RtError);
}

} // namespace

// A record of the kind whose values all read `n` (texts "版n"), with its spares: whole.
record::Writer wholeRecord(store::Kind k, int n) {
    const store::Layout &l = store::layout(k);
    record::Writer w;
    for (size_t i = 0; i < l.lines(); ++i) {
        if (l.fields[i] == store::Field::Spare) return w.spares(l.spareNumber(i)), w;
        if (l.fields[i] == store::Field::Number)
            w.num(n);
        else
            w.text("版" + std::to_string(n));
    }
    return w;
}

// Takes off every extended attribute of the folder's files: a drive that keeps none.
void dropAttributes(const fs::path &dir) {
    for (const std::string &n : namesIn(dir)) {
        const fs::path p = dir / n;
        char names[4096];
        const ssize_t size = ::llistxattr(p.c_str(), names, sizeof names);
        for (ssize_t at = 0; at < size; at += ssize_t(std::strlen(names + at)) + 1)
            ::lremovexattr(p.c_str(), names + at);
    }
}

// What the clerk is told of old versions, and what no message may say: a file named that the
// clerk never heard of, or content called old that the record holds as it stood before the save.
struct ToldReporter : store::Reporter {
    fs::path year;
    std::map<std::string, std::string> before; // each record's bytes before the save
    std::map<std::string, std::string> told;   // file name told of -> the version it held then
    std::vector<std::string> faults;
    void damaged(const store::Read &) override {}
    bool askReplace(const store::Read &, const std::string &) override { return true; }
    void notWritten(const store::RecordId &, const std::string &) override {}
    void partWritten(const store::RecordId &, const std::string &,
                     const std::vector<Left> &left) override {
        for (const Left &l : left) {
            if (l.oldKeptAs.empty()) continue;
            if (bytesAt(real(l.oldKeptAs)) == bytesAt(real(l.id.path())))
                faults.push_back("the record's own content told as its old version: " +
                                 l.oldKeptAs);
            tell(l.oldKeptAs);
        }
    }
    void oldMoved(const store::RecordId &id, const std::string &to) override {
        const std::string name = fs::path(real(to)).filename();
        // Every name the message gives, but the one it tells of now.
        const std::string said = record::oldMovedMessage(id, to);
        for (size_t at = said.find("「"); at != said.npos; at = said.find("「", at + 1)) {
            const size_t from = at + std::string("「").size(), end = said.find("」", from);
            const std::string named = said.substr(from, end - from);
            if (named != name && !told.count(named))
                faults.push_back("「" + named + "」 was never told of: " + said);
        }
        if (bytesAt(real(to)) == before[id.path()])
            faults.push_back("the record's own content called old: " + said);
        tell(to);
    }
    void tell(const std::string &at) { told[fs::path(real(at)).filename()] = bytesAt(real(at)); }
    // Every version told of still stands under a name told.
    void expectAllThere() const {
        for (const auto &[name, bytes] : told) {
            bool there = false;
            for (const std::string &n : holding(year, bytes))
                there = there || told.count(n);
            EXPECT_TRUE(there) << "the version told of at " << name << " is gone";
        }
    }
};

// Whatever ends a save half-way, on any drive, every version of a record the clerk was told of
// is still there after two later saves, and no message names a file the clerk never heard of or
// calls what the record held old. Drives: with hard links and extended attributes; with neither
// (a FAT stick: the second name is a copy); with links but no attributes. Faults, between a set's
// two renames (at the rename of a record saved alone): the folder turns read-only, the disk turns
// read-only, the process is killed. Sets: as each screen saves them (run as an ordinary user,
// whom the folder's permissions bind); the sets of two also saved with the content they hold
// (an unchanged ledger saved again), which leaves no old version to tell of.
TEST(Store, EveryOldVersionToldOfOutlivesTheNextSaves) {
    const struct DriveKind {
        const char *name;
        bool links, attributes;
    } drives[] = {{"links and attributes", true, true},
                  {"neither", false, false},
                  {"links without attributes", true, false}};
    enum Fault { FolderReadOnly, DiskReadOnly, Killed };
    const char *const faultNames[] = {"folder read-only", "disk read-only", "killed"};
    const int32_t key = 105;
    const std::vector<store::RecordId> month = {store::yearRecord(Tag, key, store::Ledger),
                                                store::payRecord(Tag, key, 4)},
                                       registration = {
                                           store::yearRecord(Tag, key, store::SpecialRemarks),
                                           store::yearRecord(Tag, key, store::SpouseHousing)};
    const struct SetKind {
        const char *name;
        std::vector<store::RecordId> ids;
        bool unchanged = false; // saved again with the content it holds
    } sets[] = {
        {"month", month},
        {"month, unchanged", month, true},
        {"bonus", {store::yearRecord(Tag, key, store::Ledger)}},
        {"year-end", {store::yearRecord(Tag, key, store::YearEndResult)}},
        {"registration", registration},
        {"registration, unchanged", registration, true},
    };
    for (const DriveKind &kind : drives)
        for (const Fault fault : {FolderReadOnly, DiskReadOnly, Killed})
            for (const SetKind &set : sets) {
                SCOPED_TRACE(std::string(kind.name) + ", " + faultNames[fault] + ", " + set.name);
                TempDrive drive;
                const fs::path year = real(keys::taxYearFolder(Tag));
                fs::create_directories(year);
                child::giveToOrdinaryUser(drive.dir);
                EXPECT_HOLDS_IN_CHILD(true, [&] {
                    Seams seams;
                    store::setStampSource([] { return Stamp; });
                    bool readOnly = false;
                    files::setDriveFaults({!kind.links, [&] { return readOnly; }});
                    ToldReporter told;
                    told.year = year;
                    store::setReporter(&told);
                    auto save = [&](int n) {
                        for (const store::RecordId &id : set.ids)
                            told.before[id.path()] = bytesAt(real(id.path()));
                        store::SaveSet s;
                        for (const store::RecordId &id : set.ids)
                            s.add(id, wholeRecord(id.kind, n));
                        const store::Saved saved = s.save().saved;
                        if (!kind.attributes) dropAttributes(year);
                        return saved;
                    };
                    ASSERT_EQ(save(1), store::Saved::Written);
                    const fs::path last = real(set.ids.back().path());
                    files::setRename([&](const char *from, const char *to) {
                        if (fs::path(to) != last) return ::rename(from, to);
                        if (fault == Killed) ::_exit(0);
                        if (fault == FolderReadOnly) ::chmod(year.c_str(), 0555);
                        if (fault == DiskReadOnly) readOnly = true;
                        errno = fault == DiskReadOnly ? EROFS : EACCES;
                        return -1;
                    });
                    if (fault == Killed) {
                        const pid_t pid = ::fork();
                        ASSERT_GE(pid, 0);
                        if (pid == 0) {
                            (void)save(set.unchanged ? 1 : 2);
                            ::_exit(1);
                        }
                        int status = 0;
                        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
                        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
                    } else {
                        EXPECT_EQ(save(set.unchanged ? 1 : 2), store::Saved::Failed);
                        // A set that could not put its first record back told where its old
                        // version stays; one whose first record holds what it held has none.
                        if (set.ids.size() > 1) {
                            EXPECT_EQ(told.told.size(), set.unchanged ? 0u : 1u);
                        }
                    }
                    files::setRename({});
                    readOnly = false;
                    ASSERT_EQ(::chmod(year.c_str(), 0755), 0);
                    if (!kind.attributes) dropAttributes(year);
                    for (int n : {3, 4}) {
                        SCOPED_TRACE("save " + std::to_string(n));
                        EXPECT_EQ(save(n), store::Saved::Written);
                        told.expectAllThere();
                    }
                    EXPECT_EQ(told.faults, std::vector<std::string>{});
                    store::setReporter(nullptr);
                });
            }
}

// The record a message names is the one the file belongs to, the second of a set too: a set of
// three whose last rename fails and whose second record cannot be put back, its second name
// holding an old version an earlier save named.
TEST(Store, TheRecordNamedIsTheFilesOwn) {
    WriteDrive d;
    const store::RecordId a = store::yearRecord(Tag, 105, store::SpecialRemarks);
    const store::RecordId b = store::yearRecord(Tag, 105, store::SpouseHousing);
    const store::RecordId c = store::yearRecord(Tag, 105, store::Insurance);
    for (const store::RecordId &id : {a, b, c})
        writeAt(real(id.path()), wholeRecord(id.kind, 1).bytes());
    writeAt(files::formerFor(real(b.path())), "told");
    files::setRename([&](const char *from, const char *to) {
        if (fs::path(to) == real(c.path()) || fs::path(from) == files::formerFor(real(b.path()))) {
            errno = EIO;
            return -1;
        }
        return ::rename(from, to);
    });
    EXPECT_EQ(store::SaveSet()
                  .add(a, wholeRecord(a.kind, 2))
                  .add(b, wholeRecord(b.kind, 2))
                  .add(c, wholeRecord(c.kind, 2))
                  .save()
                  .saved,
              store::Saved::Failed);
    const std::string folder = keys::taxYearFolder(Tag);
    EXPECT_EQ(d.told.moved,
              (std::vector<std::string>{b.path(), folder + "1055_置き換え前_" + Stamp + ".txt"}));
    ASSERT_EQ(d.told.left.size(), 1u);
    EXPECT_EQ(d.told.left[0].id, b);
    EXPECT_EQ(d.told.left[0].oldKeptAs, folder + "1055_置き換え前_" + Stamp + "_2.txt");
    // c failed; a was put back (not written); b is named with where its old version stays.
    EXPECT_EQ(d.told.notWrittenPaths, (std::vector<std::string>{c.path(), a.path()}));
}

// The wording of the messages that name where an old version stays.
TEST(Store, TheOldVersionMessagesSayWhereItStays) {
    WriteDrive d;
    const store::RecordId id = store::yearRecord(Tag, 105, store::SpecialRemarks);
    const std::string folder = keys::taxYearFolder(Tag);
    EXPECT_EQ(record::oldMovedMessage(id, folder + "1054_置き換え前_" + Stamp + ".txt"),
              "会社コード 1・個人コード 5 の特記事項の、以前の書き込みで置き換えた元の内容は"
              "「1054_置き換え前_20261212-193600.txt」として残してあります。");
    EXPECT_EQ(record::keptUnderMessage(id, folder + "1054_壊れたファイル_" + Stamp + ".txt",
                                       folder + "1054_壊れたファイル_" + Stamp + "_2.txt"),
              "会社コード 1・個人コード 5 の特記事項のファイルの元の内容は、お知らせした"
              "「1054_壊れたファイル_20261212-193600.txt」が別のファイルに使われていたため、"
              "「1054_壊れたファイル_20261212-193600_2.txt」として残しました。");
}
