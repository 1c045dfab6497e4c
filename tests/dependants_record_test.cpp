#include "BothRoads.h"
#include "store/Drive.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

// The DependantsRecord belongs to the dependants screen. Before that screen has run in the
// program, a month's save writes none for an employee whose screen never stored one, and the
// year-end writes it; once it has run, a month's save presses its calculation for the
// employee it shows, one without a record included. Either way the record is what the screen
// gives opened from the menu and calculated with nothing entered, the employee's own status
// included, December's dependants handed over as the ledger's saves hand them.

namespace {

namespace fs = std::filesystem;

// The EmployeeFile of `number`, whose line `statusLine` (10 to 16) holds `status`.
std::string employeeFile(int number, const std::string &name, int statusLine,
                         const std::string &status) {
    const std::string n = std::to_string(number);
    std::string file = R"(file "c:\年末調整\個人名\10)" + n + R"(.txt" )" + n + R"( "フリガナ" ")" +
                       name + R"(" "東京都" "昭和" 50 4 1 "")";
    for (int line = 10; line <= 29; ++line)
        file += line == statusLine ? " \"\\\"" + status + "\\\"\"" : std::string(" \"\"");
    file += R"( "給与" "" "二丁目")";
    for (int i = 2; i <= 12; ++i)
        file += " \"予備" + std::to_string(i) + "\"";
    return file + "\n";
}

// Company 1 with 一郎, whose own status is `status`, chosen on the main screen.
std::string fixtures(int statusLine, const std::string &status) {
    return R"(file "c:\年末調整\年調法人名\1.txt" 1 0 13 1 1 13 12 31 "フリガナ" "甲社" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" 0 0 0
)" + employeeFile(1, "一郎", statusLine, status) +
           "pick Form1.List1 0\npick Form1.List2 0\n";
}

// Months 1, 2 and 12, two dependants each, and a bonus, through the ledger.
const char *const Months = R"(press Form1.Command1
push Form2.Text12 "310,000"
press Form2.Command1
select Form8.optFu2
press Form8.Command1
push Form2.Text21 "310,000"
press Form2.Command6
press Form8.Command1
push Form2.Text129 "500,000"
press Form2.Command18
push Form9.Text1 "310,000"
press Form9.Command1
push Form2.Text111 "310,000"
press Form2.Command16
press Form8.Command1
)";

const char *const NoDependantsRecord = R"(expect-no-file "c:\年末調整\H19年末調整\1012.txt"
)";
const char *const DependantsRecordMade = R"(expect-lines "c:\年末調整\H19年末調整\1012.txt" 92
)";
const char *const YearEnd = "press Form1.Command2\npress Form3.Command1\n";
const char *const DependantsOpened = "press Form1.Command4\npress Form5.Command3\n";

using Files = std::map<std::string, std::string>;

Files dataFiles(const fs::path &drive) {
    Files files;
    for (const auto &entry : fs::recursive_directory_iterator(drive / "年末調整"))
        if (entry.is_regular_file()) {
            std::ifstream in(entry.path(), std::ios::binary);
            files[fs::relative(entry.path(), drive).string()] =
                std::string(std::istreambuf_iterator<char>(in), {});
        }
    return files;
}

Files run(const std::string &script, bool windows, bool &ran) {
    TempDrive c;
    ScriptRunner r;
    ran = !windows || r.useWindows();
    if (!ran) return {};
    EXPECT_TRUE(r.run(script)) << roadName(windows) << ": " << r.failure;
    return dataFiles(c.dir);
}

struct OwnStatus {
    const char *name;
    int line;
    const char *status;
    // Line 17 of the record: the employee and two dependants, and the status's own amount.
    const char *total;
};
const OwnStatus Statuses[] = {
    {"none", 10, "", "1140000"},
    {"disabled", 11, "障害者", "1410000"},
    {"specially_disabled", 10, "特別障害者", "1540000"},
    {"widow", 13, "寡婦", "1410000"},
    {"special_widow", 14, "特別寡婦", "1490000"},
    {"student", 16, "勤労学生", "1410000"},
};

// The year with the dependants screen never opened for this employee, and with it opened from
// the menu and calculated with nothing entered before the months, on both roads: every file
// byte for byte the same; `afterMonths` is what the months leave of the record; `check` looks
// further at each year without the screen.
void expectAsIfOpenedFirst(const std::string &start, const char *afterMonths = NoDependantsRecord,
                           const std::function<void(const Files &, bool windows)> &check = {}) {
    for (bool windows : {false, true}) {
        bool ran = false;
        const Files done = run(start + Months + afterMonths + YearEnd, windows, ran);
        if (!ran) continue;
        const Files meant = run(start + DependantsOpened + Months + YearEnd, windows, ran);
        EXPECT_EQ(done, meant) << roadName(windows);
        if (check) check(done, windows);
    }
}

class DependantsNeverOpened : public testing::TestWithParam<OwnStatus> {};

// The months write no dependants record; the year-end's is byte for byte the one the screen's
// 計算実行 gives with nothing entered before the months, and so is everything else stored.
TEST_P(DependantsNeverOpened, TheYearEndWritesWhatTheScreenGivesWithNothingEntered) {
    const OwnStatus &s = GetParam();
    expectAsIfOpenedFirst(
        fixtures(s.line, s.status), NoDependantsRecord, [&](const Files &done, bool windows) {
            const std::string record = done.count("年末調整/H19年末調整/1012.txt")
                                           ? done.at("年末調整/H19年末調整/1012.txt")
                                           : std::string();
            // Line 17, after 16 lines of figures.
            size_t at = 0;
            for (int line = 1; line < 17 && at != std::string::npos; ++line)
                at = record.find("\r\n", at) + 2;
            EXPECT_EQ(record.substr(at, record.find("\r\n", at) - at), s.total)
                << roadName(windows);
        });
}

// The dependants screen opened from the menu for another employee has run: the months write
// this one's record, the one his own screen gives, his own status counted, for each status.
TEST_P(DependantsNeverOpened, TheScreenOpenedForAnotherEmployeeMakesThisOnesRecord) {
    const OwnStatus &s = GetParam();
    expectAsIfOpenedFirst(employeeFile(2, "二郎", 0, "") + fixtures(s.line, s.status) +
                              "pick Form1.List2 1\n" + DependantsOpened + "pick Form1.List2 0\n",
                          DependantsRecordMade);
}

INSTANTIATE_TEST_SUITE_P(OwnStatuses, DependantsNeverOpened, testing::ValuesIn(Statuses),
                         [](const testing::TestParamInfo<OwnStatus> &i) { return i.param.name; });

// What a month's save writes and flushes for an employee whose dependants screen never stored
// a record: the ledger and the month's pay record (the second save of the month writes nothing
// again), each file flushed before its rename and their folder after.
TEST(DependantsNeverOpened, AMonthsSaveWritesTheLedgerAndThePayRecordAlone) {
    TempDrive c;
    ScriptRunner r;
    ASSERT_TRUE(r.run(fixtures(11, "障害者") + "press Form1.Command1\n")) << r.failure;
    std::vector<std::string> flushed;
    files::setFlush([&](int fd) {
        char path[4096] = {};
        const std::string link = "/proc/self/fd/" + std::to_string(fd);
        const ssize_t n = ::readlink(link.c_str(), path, sizeof path - 1);
        flushed.push_back(fs::path(std::string(path, n > 0 ? size_t(n) : 0)).filename());
        return 0;
    });
    struct Restore {
        ~Restore() { files::setFlush({}); }
    } restore;
    for (int month = 1; month <= 2; ++month) {
        SCOPED_TRACE(month);
        flushed.clear();
        const std::string box = month == 1 ? "Text12" : "Text21";
        const std::string button = month == 1 ? "Command1" : "Command6";
        ASSERT_TRUE(r.run("push Form2." + box + " \"310,000\"\npress Form2." + button +
                          "\npress Form8.Command1\n"))
            << r.failure;
        // The two new files under their temporary names, then their folder.
        EXPECT_EQ(flushed,
                  (std::vector<std::string>{"1010.txt.nencho-tmp",
                                            "101000" + std::to_string(month) + ".txt.nencho-tmp",
                                            "H19年末調整"}));
    }
    EXPECT_FALSE(fs::exists(c.dir / "年末調整" / "H19年末調整" / "1012.txt"));
}

// Before the dependants screen has been opened from the menu in a run, the months leave the
// record as it stands, also one stored in an earlier run.
TEST(DependantsNotYetOpened, TheMonthsLeaveARecordOfAnEarlierRun) {
    TempDrive c;
    {
        ScriptRunner earlier;
        ASSERT_TRUE(earlier.run(fixtures(11, "障害者") + DependantsOpened)) << earlier.failure;
    }
    const Files before = dataFiles(c.dir);
    ASSERT_TRUE(before.count("年末調整/H19年末調整/1012.txt"));
    ScriptRunner r;
    ASSERT_TRUE(r.run(fixtures(11, "障害者") + Months)) << r.failure;
    EXPECT_EQ(dataFiles(c.dir).at("年末調整/H19年末調整/1012.txt"),
              before.at("年末調整/H19年末調整/1012.txt"));
}

} // namespace
