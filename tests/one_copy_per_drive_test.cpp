#include "ChildProcess.h"
#include "ScriptRunner.h"
#include "TempDrive.h"
#include "store/DriveHold.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <grp.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <pwd.h>
#include <regex>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// One running copy of the program per drive c:. A second copy started on the same folder,
// whatever path names it, is told which copy holds it and ends before it reads or writes a
// record; the first goes on; a start after the holder was killed goes on as any start.

namespace {

namespace fs = std::filesystem;

const char *const Fixtures =
    R"(file "c:\年末調整\年調法人名\1.txt" 1 0 13 1 1 13 12 31 "フリガナ" "甲社" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" 0 0 0
file "c:\年末調整\個人名\101.txt" 1 "フリガナ" "一郎" "東京都" "昭和" 50 4 1 "" "" "" "" "" "" "" "" "" "" "" "" "" "" "" "" "" "" "" "" "" "給与" "" "二丁目" "予備2" "予備3" "予備4" "予備5" "予備6" "予備7" "予備8" "予備9" "予備10" "予備11" "予備12"
pick Form1.List1 0
pick Form1.List2 0
press Form1.Command1
push Form2.Text12 "310,000"
press Form2.Command1
select Form8.optFu0
press Form8.Command1
)";

// What a second copy would do: a fixture of the script tool's own, then a month of 一郎's
// stored.
const char *const SecondCopy = R"(file "c:\年末調整\個人名\102.txt" "2"
pick Form1.List1 0
pick Form1.List2 0
press Form1.Command1
push Form2.Text21 "990,000"
press Form2.Command6
press Form8.Command1
)";

using Files = std::map<std::string, std::string>;

// Every entry on the drive: files with their bytes, folders and links by name.
Files everything(const fs::path &dir) {
    Files all;
    for (const auto &e : fs::recursive_directory_iterator(dir)) {
        const std::string name = fs::relative(e.path(), dir).string();
        if (e.is_symlink())
            all[name] = "link " + fs::read_symlink(e.path()).string();
        else if (e.is_directory())
            all[name] = "folder";
        else {
            std::ifstream in(e.path(), std::ios::binary);
            all[name] = std::string(std::istreambuf_iterator<char>(in), {});
        }
    }
    return all;
}

std::string quoted(const std::string &s) {
    return "'" + s + "'";
}

struct Ran {
    int status = -1;
    std::string output; // stdout and stderr
};

Ran runCommand(const std::string &command) {
    Ran r;
    if (FILE *p = popen((command + " 2>&1").c_str(), "r")) {
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;)
            r.output.append(buffer, n);
        const int status = pclose(p);
        r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return r;
}

// The script tool run on a drive c: named `c` with the script `text`.
Ran runScriptTool(const fs::path &scriptFile, const std::string &text, const std::string &c) {
    std::ofstream(scriptFile) << text;
    return runCommand(quoted(NENCHO_SCRIPT_TOOL) + " " + quoted(scriptFile.string()) + " --drive " +
                      quoted("c=" + c));
}

std::string me() {
    const passwd *p = ::getpwuid(::geteuid());
    return p ? p->pw_name : std::to_string(::geteuid());
}

// What a second copy is told: which copy holds the drive, by user and process, since when.
void expectToldHeldBy(const std::string &told, const std::string &named, long pid) {
    EXPECT_NE(told.find("ドライブ c:（" + named +
                        "）のデータは、もう一つ起動している給与計算"
                        "システムが使用中です（ユーザー " +
                        me() + "、プロセス " + std::to_string(pid) + "、"),
              std::string::npos)
        << told;
    EXPECT_TRUE(std::regex_search(
        told, std::regex("、[0-9]{4}/[0-9]{2}/[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2} から）。")))
        << told;
    EXPECT_NE(told.find("同じデータを二つで同時に使うと記録が失われるため、起動を中止します。"),
              std::string::npos)
        << told;
}

// A folder outside the drive for the scripts and links of a test.
struct Beside {
    fs::path dir;
    Beside() {
        std::string tmpl = (fs::temp_directory_path() / "nencho-beside-XXXXXX").string();
        dir = mkdtemp(tmpl.data());
    }
    ~Beside() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

// While this process runs a copy on the drive, a second process on it, under every name the
// folder has, is refused with the one line and leaves every file as it was, byte for byte;
// then this copy's year goes on.
TEST(OneCopyPerDrive, ASecondCopyIsRefusedAndTouchesNothing) {
    TempDrive c;
    Beside beside;
    ScriptRunner first;
    ASSERT_TRUE(first.run(Fixtures)) << first.failure;
    fs::create_directory_symlink(c.dir, beside.dir / "link");
    const Files before = everything(c.dir);
    for (const std::string &named :
         {c.dir.string(), (beside.dir / "link").string(), (c.dir / "年末調整" / "..").string()}) {
        SCOPED_TRACE(named);
        const Ran second = runScriptTool(beside.dir / "second.nsc", SecondCopy, named);
        EXPECT_EQ(second.status, 1) << second.output;
        // One line, naming this process.
        EXPECT_EQ(second.output.rfind("nencho-script: ", 0), 0u) << second.output;
        EXPECT_EQ(std::count(second.output.begin(), second.output.end(), '\n'), 1) << second.output;
        expectToldHeldBy(second.output, named, long(::getpid()));
        EXPECT_EQ(everything(c.dir), before);
    }
    // The first copy's year goes on: month 2 stored after the refusals.
    ASSERT_TRUE(first.run(R"(push Form2.Text21 "320,000"
press Form2.Command6
press Form8.Command1
expect-line "c:\年末調整\H19年末調整\1010.txt" 2 "320000"
expect-no-message
)")) << first.failure;
}

// The tests' own copies in one process share its hold: a start in a process that holds the
// drive already goes on.
TEST(OneCopyPerDrive, CopiesInOneProcessShareItsHold) {
    TempDrive c;
    ScriptRunner first, second;
    ASSERT_TRUE(first.run("start\nexpect-ended 0\n")) << first.failure;
    ASSERT_TRUE(second.run("start\nexpect-ended 0\nexpect-no-message\n")) << second.failure;
}

// A copy of the records that this user may not write into (an archived year, another user's
// copy) opens: it is read and printed, and each save that cannot write says so and leaves the
// records as they are. The lock is taken without writing. Checked by an ordinary user, whom
// permissions bind.
TEST(OneCopyPerDrive, AReadOnlyCopyOpensForReadingAndPrinting) {
    TempDrive c;
    {
        ScriptRunner made;
        ASSERT_TRUE(made.run(Fixtures)) << made.failure;
    }
    child::giveToOrdinaryUser(c.dir);
    std::vector<fs::path> folders = {c.dir};
    for (const auto &e : fs::recursive_directory_iterator(c.dir))
        if (e.is_directory()) folders.push_back(e.path());
    for (const fs::path &f : folders)
        fs::permissions(f, fs::perms::owner_read | fs::perms::owner_exec);
    const Files before = everything(c.dir);
    EXPECT_HOLDS_IN_CHILD(true, [&] {
        std::string refused;
        const std::shared_ptr<void> hold = files::holdDrive(refused);
        ASSERT_TRUE(hold) << refused;
        files::noteHold(hold); // there is no room for the note: none is written, nothing told
        ScriptRunner r;
        ASSERT_TRUE(r.run(R"(pick Form1.List1 0
pick Form1.List2 0
expect Form1.Command11 "一郎"
press Form1.Command1
expect Form2.Text12 "310,000"
press Form1.Command6
press Form7.Command16
expect-jobs 1
expect-doc 1 "源泉徴収簿 01 一郎"
push Form2.Text21 "320,000"
press Form2.Command6
press Form8.Command1
)")) << r.failure;
        bool told = false;
        for (const auto &m : r.platform.messages)
            told = told || m.prompt.find("書き込めませんでした") != std::string::npos;
        EXPECT_TRUE(told) << "the month's save that could not write was not told";
    });
    EXPECT_EQ(everything(c.dir), before);
#ifdef NENCHO_PROGRAM
    // The program itself opens it too, and waits for the clerk.
    if (::geteuid() == 0 || ::geteuid() == child::OrdinaryUser) {
        // The build may lie behind a folder only root may enter (a clone in root's home): the
        // ordinary user runs a copy of the program.
        std::string run = NENCHO_PROGRAM;
        fs::path given;
        if (::geteuid() == 0) {
            char folder[] = "/tmp/nencho-program-XXXXXX";
            ASSERT_NE(::mkdtemp(folder), nullptr);
            given = folder;
            fs::permissions(given, fs::perms::owner_all | fs::perms::group_read |
                                       fs::perms::group_exec | fs::perms::others_read |
                                       fs::perms::others_exec);
            fs::copy_file(NENCHO_PROGRAM, given / "nencho");
            fs::permissions(given / "nencho", fs::perms::owner_all | fs::perms::group_read |
                                                  fs::perms::group_exec | fs::perms::others_read |
                                                  fs::perms::others_exec);
            run = (given / "nencho").string();
        }
        std::fflush(nullptr);
        const pid_t program = ::fork();
        ASSERT_GE(program, 0);
        if (program == 0) {
            if (::geteuid() == 0 &&
                (::setgroups(0, nullptr) != 0 || ::setgid(child::OrdinaryUser) != 0 ||
                 ::setuid(child::OrdinaryUser) != 0))
                ::_exit(126);
            ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
            const int quiet = ::open("/dev/null", O_WRONLY);
            ::dup2(quiet, 1);
            ::dup2(quiet, 2);
            const std::string drive = "c=" + c.dir.string();
            ::execl(run.c_str(), run.c_str(), "--drive", drive.c_str(), (char *)nullptr);
            ::_exit(127);
        }
        int status = 0;
        pid_t ended = 0;
        for (int i = 0; i < 150 && ended == 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            ended = ::waitpid(program, &status, WNOHANG);
        }
        if (ended == 0) {
            ::kill(program, SIGKILL);
            ::waitpid(program, nullptr, 0);
        } else if (WIFEXITED(status) && WEXITSTATUS(status) == 127) {
            ADD_FAILURE() << "the ordinary user cannot run " << run;
        } else {
            ADD_FAILURE() << "the program ended at its start on the read-only copy (status "
                          << status << ")";
        }
        EXPECT_EQ(everything(c.dir), before);
        if (!given.empty()) fs::remove_all(given);
    }
#endif
    for (const fs::path &f : folders)
        fs::permissions(f, fs::perms::owner_all);
}

#ifdef NENCHO_PROGRAM
// The program itself, on Qt's offscreen platform, as the holder: noted beside the drive once it
// runs. A second copy is told the program's process; killed, it leaves its note, and a start
// after it goes on as any start does.
TEST(OneCopyPerDrive, AStartAfterTheHolderWasKilledGoesOn) {
    TempDrive c;
    Beside beside;
    const pid_t program = ::fork();
    ASSERT_GE(program, 0);
    if (program == 0) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        const std::string drive = "c=" + c.dir.string();
        ::execl(NENCHO_PROGRAM, NENCHO_PROGRAM, "--drive", drive.c_str(), (char *)nullptr);
        ::_exit(127);
    }
    // Whatever fails below, the program goes with the test.
    struct Ends {
        pid_t pid;
        ~Ends() {
            if (::kill(pid, SIGKILL) == 0) ::waitpid(pid, nullptr, 0);
        }
    } ends{program};
    // Its note names it once it holds the drive.
    const fs::path note = c.dir / files::HoldNoteName;
    const std::string noted = "pid " + std::to_string(program) + "\r\n";
    auto noteText = [&] {
        std::ifstream in(note, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (noteText().find(noted) == std::string::npos && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_NE(noteText().find(noted), std::string::npos) << "the program never held the drive";
    EXPECT_NE(noteText().find("user " + me() + "\r\n"), std::string::npos) << noteText();
    const Files before = everything(c.dir);

    // A second copy by the script tool: the one line; by the start-up of a copy in this
    // process: the one box, and the program ends.
    const Ran second = runScriptTool(beside.dir / "second.nsc", SecondCopy, c.dir.string());
    EXPECT_EQ(second.status, 1) << second.output;
    expectToldHeldBy(second.output, c.dir.string(), long(program));
    {
        ScriptRunner inProcess;
        EXPECT_TRUE(inProcess.run("start\nexpect-ended 1\n")) << inProcess.failure;
        ASSERT_EQ(inProcess.platform.messages.size(), 1u);
        EXPECT_EQ(inProcess.platform.messages[0].title, files::HeldDriveTitle);
        EXPECT_EQ(inProcess.platform.messages[0].style, 48);
        expectToldHeldBy(inProcess.platform.messages[0].prompt, c.dir.string(), long(program));
        EXPECT_TRUE(inProcess.app->existing("Form2") == nullptr) << "a screen was loaded";
    }
    EXPECT_EQ(everything(c.dir), before);

    // Killed: its note stays, and the next start goes on, its year too; ended as the clerk
    // ends it, that start takes its own note away.
    ::kill(program, SIGKILL);
    ::waitpid(program, nullptr, 0);
    ASSERT_TRUE(fs::exists(note));
    const Ran tool = runScriptTool(beside.dir / "third.nsc",
                                   std::string(Fixtures) + "expect-no-message\n", c.dir.string());
    EXPECT_EQ(tool.status, 0) << tool.output;
    EXPECT_FALSE(fs::exists(note));
    ScriptRunner after;
    EXPECT_TRUE(after.run(R"(pick Form1.List1 0
pick Form1.List2 0
press Form1.Command1
push Form2.Text21 "320,000"
press Form2.Command6
press Form8.Command1
expect-line "c:\年末調整\H19年末調整\1010.txt" 2 "320000"
expect-no-message
)")) << after.failure;
}
#endif

} // namespace
