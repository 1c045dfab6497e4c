// Whether a screen's boxes are its employee's records as they stand: known from the program's own
// changes, not from what the disk says of the file (its inode, size and times).
#include "Headless.h"
#include "TempDrive.h"
#include "common/App.h"
#include "store/Drive.h"
#include "store/Keys.h"
#include "store/Store.h"
#include "yearend/InsuranceDeduction.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr int32_t Key = 101;

store::RecordId insuranceOf(int32_t key) {
    return store::yearRecord(keys::TaxYearTag, key, store::Kind::Insurance);
}

// Employee 101's insurance record with this small-enterprise aid: every amount of the same width
// gives a file of the same size.
void writeInsurance(int32_t aid) {
    yearend::InsuranceRecord r;
    r.smallEnterpriseMutualAid = aid;
    ASSERT_TRUE(store::save(insuranceOf(Key), yearend::insuranceRecordWriter(r)).written());
}

// The aid a read of the record gives, as the screen shows it.
std::string aidIn(const store::Read &r) {
    yearend::InsuranceRecord rec;
    r.values([&](record::Reader &in) { yearend::readInsuranceRecord(in, rec); });
    return std::to_string(rec.smallEnterpriseMutualAid);
}

void makeFolders() {
    const fs::path root = drive::DriveMap::instance().resolve(keys::DataRoot);
    for (const char *f : {"個人名", "年調法人名", "H19年末調整"})
        fs::create_directories(root / f);
}

// A screen that shows one record of its employee, as 保険等 does: its load reads the record into
// its box and notes the source.
class Shown : public ui::Screen {
  public:
    static constexpr const char *Name = "Form1";
    explicit Shown(ui::App &a) : Screen(a, Name, "shown", 200, 100) {}
    ui::TextBox &Text1 = addText("Text1", {0, 0, 60, 20});
    // Runs once, after the next load's read and before its note.
    std::function<void()> afterRead;
    int loads = 0;

    std::optional<int32_t> boxesKey() const override { return Key; }
    std::vector<std::string> shownRecords(int32_t key) const override {
        return {insuranceOf(key).path()};
    }
    void loadFromRecords() override { load(); }
    void load() {
        ++loads;
        sourceLoading();
        const store::Read r = store::read(insuranceOf(Key));
        Text1.setText(aidIn(r));
        if (auto f = std::exchange(afterRead, nullptr)) f();
        sourceLoaded(Key);
    }
};

struct SourceRevision : ::testing::Test {
    HeadlessPlatform platform;
    ui::App app{platform};
    Shown *screen = nullptr;
    void SetUp() override {
        app.registerScreen(Shown::Name, [](ui::App &a) { return std::make_unique<Shown>(a); });
    }
    void start() {
        makeFolders();
        screen = &app.form<Shown>();
    }
    // What the box would show of the file now.
    std::string shownNow() const { return aidIn(store::peek(insuranceOf(Key))); }
};

} // namespace

// A write that lands after the load has read the record and before it notes its source is one
// the boxes do not show: the next save another screen's operation runs loads them again.
TEST_F(SourceRevision, AWriteBetweenTheReadAndTheNoteIsNotSeen) {
    TempDrive drive;
    start();
    writeInsurance(100000);
    screen->afterRead = [] { writeInsurance(200000); };
    screen->load();
    EXPECT_EQ(screen->Text1.text(), "100000");
    EXPECT_FALSE(screen->showsCurrentRecords(Key));
    // Outside the screen's own operation: the save loads the record as it stands first.
    EXPECT_TRUE(screen->mayStore(Key, "t"));
    EXPECT_EQ(screen->loads, 2);
    EXPECT_EQ(screen->Text1.text(), shownNow());
    EXPECT_TRUE(screen->showsCurrentRecords(Key));
}

// Every change of the program to a shown record or the employee file is seen, and nothing else
// makes the boxes stale: another employee's record, a record the screen does not show.
TEST_F(SourceRevision, OnlyAChangeOfWhatTheScreenShowsMakesItStale) {
    TempDrive drive;
    start();
    writeInsurance(100000);
    screen->load();
    ASSERT_TRUE(screen->showsCurrentRecords(Key));
    struct Case {
        const char *what;
        std::function<void()> change;
        bool stale;
    };
    const Case cases[] = {
        {"another employee's record",
         [] { ASSERT_TRUE(store::save(insuranceOf(102), record::Writer().num(1)).written()); },
         false},
        {"another record of the employee",
         [] {
             ASSERT_TRUE(store::save(store::yearRecord(keys::TaxYearTag, Key, store::Kind::Ledger),
                                     record::Writer().num(1))
                             .written());
         },
         false},
        {"the record written again", [] { writeInsurance(300000); }, true},
        {"the record removed", [] { files::kill(insuranceOf(Key).path()); }, true},
        {"the record copied over (a restore)",
         [] {
             writeInsurance(400000);
             files::copy(insuranceOf(Key).path(), insuranceOf(103).path());
             files::copy(insuranceOf(103).path(), insuranceOf(Key).path());
         },
         true},
        {"the employee file written",
         [] {
             ASSERT_TRUE(
                 store::save(store::employeeRecord(Key), record::Writer().num(1)).written());
         },
         true},
        // A set fails at its second record and cannot put the first one back: that one holds
        // the new version, though the save failed.
        {"a failed set that left the record new",
         [&] {
             const store::RecordId ledger =
                 store::yearRecord(keys::TaxYearTag, 104, store::Kind::Ledger);
             const std::string ledgerFile =
                 drive::DriveMap::instance().resolve(ledger.path()).string();
             files::setRename([&](const char *from, const char *to) {
                 const std::string f = from;
                 if (to == ledgerFile || f.ends_with(".nencho-old")) {
                     errno = EIO;
                     return -1;
                 }
                 return ::rename(from, to);
             });
             yearend::InsuranceRecord r;
             r.smallEnterpriseMutualAid = 500000;
             store::SaveSet set;
             set.add(insuranceOf(Key), yearend::insuranceRecordWriter(r));
             set.add(ledger, record::Writer().num(2));
             EXPECT_FALSE(set.save().written());
             files::setRename(nullptr);
             EXPECT_EQ(shownNow(), "500000");
         },
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        screen->load();
        c.change();
        EXPECT_EQ(screen->showsCurrentRecords(Key), !c.stale);
    }
}

namespace {
// A drive whose file times are whole seconds and whose freed inode numbers are given out again
// at once (ext4 with 128-byte inodes, as old installations and some removable media are): a loop
// mount only root may make; the test is skipped where it cannot be made.
struct WholeSecondDrive {
    fs::path dir, image, mount;
    std::string why; // empty once mounted
    WholeSecondDrive() {
        std::string tmpl = (fs::temp_directory_path() / "nencho-test-XXXXXX").string();
        dir = mkdtemp(tmpl.data());
        image = dir / "drive.img";
        mount = dir / "c";
        fs::create_directory(mount);
        if (::geteuid() != 0) {
            why = "a loop mount needs root";
            return;
        }
        const std::string make = "truncate -s 4M '" + image.string() +
                                 "' && mkfs.ext4 -q -F -I 128 '" + image.string() +
                                 "' >/dev/null 2>&1 && mount -o loop '" + image.string() + "' '" +
                                 mount.string() + "' 2>/dev/null";
        if (std::system(make.c_str()) != 0) {
            why = "no ext4 loop mount here (mkfs.ext4 or a loop device missing)";
            return;
        }
        mounted = true;
    }
    ~WholeSecondDrive() {
        if (mounted) ::umount2(mount.c_str(), MNT_DETACH);
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    bool mounted = false;
};

struct Stamp {
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    timespec mtime{}, ctime{};
    bool operator==(const Stamp &o) const {
        return dev == o.dev && ino == o.ino && size == o.size && mtime.tv_sec == o.mtime.tv_sec &&
               mtime.tv_nsec == o.mtime.tv_nsec && ctime.tv_sec == o.ctime.tv_sec &&
               ctime.tv_nsec == o.ctime.tv_nsec;
    }
};
Stamp stampOf(const fs::path &p) {
    struct stat st = {};
    if (::lstat(p.c_str(), &st) != 0) return {};
    return {st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
}
} // namespace

// Two writes of the same size within one second on such a drive leave the record with the
// inode, size and times it had at the load: the record has changed all the same.
TEST_F(SourceRevision, ARecordWrittenAgainWithItsOldInodeSizeAndSecondIsSeen) {
    WholeSecondDrive whole;
    if (!whole.mounted) GTEST_SKIP() << whole.why;
    drive::DriveMap::instance().clear();
    drive::DriveMap::instance().map('c', whole.mount);
    // The flushes cost a disk's time: the writes must land within one second.
    files::setFlush([](int) { return 0; });
    start();
    const fs::path file = drive::DriveMap::instance().resolve(insuranceOf(Key).path());
    bool same = false;
    for (int attempt = 0; attempt < 20 && !same; ++attempt) {
        writeInsurance(100000);
        screen->load();
        const Stamp atLoad = stampOf(file);
        writeInsurance(200000);
        writeInsurance(300000);
        same = stampOf(file) == atLoad;
    }
    files::setFlush(nullptr);
    if (!same) {
        drive::DriveMap::instance().clear();
        GTEST_SKIP() << "the drive gave the record's inode to another file";
    }
    EXPECT_EQ(shownNow(), "300000");
    EXPECT_FALSE(screen->showsCurrentRecords(Key));
    EXPECT_TRUE(screen->mayStore(Key, "t"));
    EXPECT_EQ(screen->Text1.text(), "300000");
    drive::DriveMap::instance().clear();
}
