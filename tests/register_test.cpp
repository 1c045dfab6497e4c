#include "Headless.h"
#include "TempDrive.h"
#include "common/App.h"
#include "store/Drive.h"
#include "store/RecordFile.h"
#include "store/RtError.h"
#include "registers/Form12.h"

#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

const std::string Year = "c:\\年末調整\\H19年末調整\\";
const std::string Employees = "c:\\年末調整\\個人名\\";

void writeFile(const std::string &path, const std::string &line) {
    record::Writer().text(line).save(path);
}

// The data maintenance screen on a temporary drive, its deletions recorded in order.
class DataScreen : public ::testing::Test {
  protected:
    TempDrive drive;
    HeadlessPlatform platform;
    ui::App app{platform};
    Form12 *form = nullptr;
    std::vector<std::string> attempts;
    std::string failing; // this path can't be deleted

    void SetUp() override {
        for (const char *f : {"c:\\年末調整", "c:\\年末調整\\個人名", "c:\\年末調整\\年調法人名",
                              "c:\\年末調整\\H19年末調整"})
            files::createFolder(f);
        ui::registerScreens(app);
        form = &app.form<Form12>();
        form->Text10.setText("H19");
        form->Command36.press();
        form->deleteFile = [this](const std::string &path) {
            attempts.push_back(path);
            if (path == failing) rt::raise(rt::Err::PermissionDenied);
            files::kill(path);
        };
    }

    void employeeFiles(int key) {
        writeFile(Employees + std::to_string(key) + ".txt", "x");
        for (int kind = 0; kind <= 5; ++kind)
            writeFile(Year + std::to_string(key * 10 + kind) + ".txt", "x");
    }
};

TEST_F(DataScreen, EmployeeDeletionOrderIsTheEmployeeFileThenKinds012354) {
    employeeFiles(103);
    form->Text1.setText("1");
    form->Text4.setText("3");
    platform.answers.push_back(1);
    form->Command1.press();
    const std::vector<std::string> expected = {
        Employees + "103.txt", Year + "1030.txt", Year + "1031.txt", Year + "1032.txt",
        Year + "1033.txt",     Year + "1035.txt", Year + "1034.txt"};
    EXPECT_EQ(attempts, expected);
    EXPECT_EQ(platform.beeps, 1);
    EXPECT_EQ(platform.messages.size(), 1u); // the question only
}

TEST_F(DataScreen, CompanyDeletionGoesThroughEveryNumberInOrder) {
    writeFile("c:\\年末調整\\年調法人名\\1.txt", "x");
    employeeFiles(101);
    form->Text1.setText("1");
    platform.answers.push_back(1);
    form->Command5.press();
    ASSERT_EQ(attempts.size(), 1u + 99u * 7u);
    EXPECT_EQ(attempts[0], "c:\\年末調整\\年調法人名\\1.txt");
    const std::vector<std::string> first(attempts.begin() + 1, attempts.begin() + 8);
    const std::vector<std::string> expected = {
        Employees + "101.txt", Year + "1010.txt", Year + "1011.txt", Year + "1012.txt",
        Year + "1013.txt",     Year + "1014.txt", Year + "1015.txt"};
    EXPECT_EQ(first, expected);
    EXPECT_EQ(attempts.back(), Year + "1995.txt");
    EXPECT_TRUE(form->Label3.visible());
}

// A file that exists but can't be deleted is reported by name; the deletion goes on with the
// others, and nothing is announced as done.
TEST_F(DataScreen, AFileThatCannotBeDeletedIsReportedAndTheRestStillGo) {
    struct Case {
        const char *name;
        bool company;
        const char *title;
    } cases[] = {{"employee", false, "個人データの削除"},
                 {"company", true, "会社・従業員全員の削除"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        attempts.clear();
        platform.messages.clear();
        platform.beeps = 0;
        writeFile("c:\\年末調整\\年調法人名\\1.txt", "x");
        employeeFiles(103);
        failing = Year + "1032.txt";
        form->Label3.setVisible(false);
        form->Text1.setText("1");
        form->Text4.setText("3");
        platform.answers.push_back(1);
        (c.company ? form->Command5 : form->Command1).press();

        ASSERT_EQ(platform.messages.size(), 2u);
        const auto &m = platform.messages[1];
        EXPECT_EQ(m.style, 48);
        EXPECT_EQ(m.title, c.title);
        EXPECT_NE(m.prompt.find(Year + "1032.txt"), std::string::npos) << m.prompt;
        EXPECT_NE(m.prompt.find("書き込みできません。"), std::string::npos) << m.prompt;
        EXPECT_EQ(platform.beeps, 0);
        EXPECT_FALSE(form->Label3.visible());
        EXPECT_FALSE(files::fileExists(Employees + "103.txt"));
        for (int kind : {0, 1, 3, 4, 5})
            EXPECT_FALSE(files::fileExists(Year + std::to_string(1030 + kind) + ".txt"));
        EXPECT_TRUE(files::fileExists(Year + "1032.txt"));
        files::kill(Year + "1032.txt");
    }
}

} // namespace

namespace {

// Counts the opens of the files in one folder while it lives.
class OpenWatch {
  public:
    explicit OpenWatch(const std::filesystem::path &folder) {
        fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (fd_ >= 0) inotify_add_watch(fd_, folder.c_str(), IN_OPEN);
    }
    ~OpenWatch() {
        if (fd_ >= 0) ::close(fd_);
    }
    bool ready() const { return fd_ >= 0; }
    // Opens of each file name since the last call.
    std::map<std::string, int> opens() {
        std::map<std::string, int> n;
        alignas(inotify_event) char buf[64 * 1024];
        for (;;) {
            const ssize_t got = ::read(fd_, buf, sizeof buf);
            if (got <= 0) break;
            for (ssize_t at = 0; at < got;) {
                const auto *e = reinterpret_cast<const inotify_event *>(buf + at);
                if (e->len && !(e->mask & IN_ISDIR)) ++n[e->name];
                at += ssize_t(sizeof(inotify_event) + e->len);
            }
        }
        return n;
    }

  private:
    int fd_ = -1;
};

} // namespace

// The start-up fills the main screen's company list and the data screen's from one reading of
// each CompanyFile; both lists hold every company.
TEST(StartUp, ReadsEachCompanyFileOnceForBothLists) {
    TempDrive drive;
    for (const char *f : {"c:\\年末調整", "c:\\年末調整\\個人名", "c:\\年末調整\\年調法人名",
                          "c:\\年末調整\\H19年末調整"})
        files::createFolder(f);
    for (int code : {3, 45, 120}) {
        record::Writer w;
        w.num(code).num(0).num(13).num(1).num(1).num(13).num(12).num(31);
        w.text("").text("社" + std::to_string(code));
        for (int i = 0; i < 7; ++i)
            w.text("");
        w.num(0).num(0).num(0).spares(1, 12);
        w.save("c:\\年末調整\\年調法人名\\" + std::to_string(code) + ".txt");
    }
    OpenWatch watch(drive.dir / "年末調整" / "年調法人名");
    ASSERT_TRUE(watch.ready());
    HeadlessPlatform platform;
    ui::App app{platform};
    ui::registerScreens(app);
    app.form("Form1").Show();
    EXPECT_EQ(watch.opens(),
              (std::map<std::string, int>{{"3.txt", 1}, {"45.txt", 1}, {"120.txt", 1}}));
    const std::vector<std::string> listed{"03 : 社3", "045 : 社45", "120 : 社120"};
    for (const char *form : {"Form1", "Form12"}) {
        auto &list = static_cast<ui::ListBox &>(app.form(form).control("List1"));
        EXPECT_EQ(list.items(), listed) << form;
    }
    EXPECT_TRUE(platform.messages.empty());
}
