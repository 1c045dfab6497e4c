// The write side of the record road: what a save leaves behind when the disk fails it on the
// way, what a saved record keeps of the file it replaces, and the flushes that make it durable.
#include "ChildProcess.h"
#include "ScriptRunner.h"
#include "TempDrive.h"
#include "common/RecordTelling.h"
#include "common/Screen.h"
#include "store/Drive.h"
#include "store/Keys.h"
#include "store/RecordFile.h"
#include "store/Store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <sys/stat.h>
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
    void keptUnder(const store::RecordId &, const std::string &keptAs) override {
        keptNames.push_back(keptAs);
    }
    void partWritten(const store::RecordId &failed, const std::string &reason,
                     const std::vector<Left> &l) override {
        notWritten(failed, reason);
        left = l;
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

    writeAt(files::formerFor(a), "left by a commit cut short");
    files::replaceWhole(a, "alone");
    EXPECT_EQ(bytesAt(a), "alone");
    EXPECT_EQ(namesIn(drive.dir), (std::vector<std::string>{"a.txt", "b.txt"}));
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

// The name the question promised, taken by the time the copy is kept (here while the new file
// is flushed), is answered with a fresh one, told: the save the user agreed to is written.
TEST(Store, APromisedNameTakenMeanwhileIsAnsweredWithAFreshOne) {
    WriteDrive d;
    const store::RecordId id = store::yearRecord(Tag, 105, store::SpecialRemarks);
    writeAt(real(id.path()), "\"cut");
    const std::string promised = keys::taxYearFolder(Tag) + "1054_壊れたファイル_" + Stamp;
    ui::OperationScope operation;
    ASSERT_TRUE(store::mayReplace(id));
    files::setFlush([&](int fd) {
        if (!fs::exists(real(promised + ".txt"))) writeAt(real(promised + ".txt"), "another's");
        return ::fsync(fd);
    });
    ASSERT_TRUE(store::save(id, remarks("new")).written());
    EXPECT_EQ(bytesAt(real(promised + ".txt")), "another's");
    EXPECT_EQ(bytesAt(real(promised + "_2.txt")), "\"cut");
    EXPECT_EQ(d.told.keptNames, std::vector<std::string>{promised + "_2.txt"});
    EXPECT_EQ(bytesAt(real(id.path())), remarks("new").bytes());
}

// A month's save (the ledger with the month's pay record) whose pay record cannot be renamed,
// and whose ledger cannot be put back: the box names the ledger as replaced and the name its
// old version stays under, and the same Enter saves nothing more (the ledger's second save
// would have taken the old version's second name).
TEST(Store, AMonthThatCannotBePutBackSaysWhatStands) {
    TempDrive drive;
    Seams seams;
    store::setStampSource([] { return Stamp; });
    ScriptRunner r;
    for (const char *f : {"c:\\年末調整", "c:\\年末調整\\個人名", "c:\\年末調整\\年調法人名",
                          "c:\\年末調整\\H19年末調整"})
        files::createFolder(f);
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
    const store::RecordId ledger = store::yearRecord(Tag, 101, store::Ledger);
    const store::RecordId pay = store::payRecord(Tag, 101, 4);
    record::Writer oldLedger;
    for (int i = 1; i <= 87; ++i)
        oldLedger.num(i);
    for (int i = 1; i <= 18; ++i)
        oldLedger.text("");
    oldLedger.spares();
    oldLedger.save(ledger.path());
    const std::string oldBytes = bytesAt(real(ledger.path()));

    ASSERT_TRUE(r.run("pick Form1.List1 0\npick Form1.List2 0\npress Form1.Command3\n"
                      "expect-no-message\n"))
        << r.failure;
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
    ASSERT_TRUE(
        r.run("push Form2.Text39 \"250,000\"\npress Form2.Command8\npress Form8.Command1\n"))
        << r.failure;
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
