#include "gui/Display.h"
#include "store/Drive.h"
#include "tests/TempDrive.h"

#include <gtest/gtest.h>

#include <QtGlobal>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Without a display Qt aborts; the start-up must see that coming, and must not refuse a
// platform that needs no display.
TEST(StartWithoutDisplay, OnlyAPlatformThatFindsItsDisplayOpensWindows) {
    struct Case {
        const char *platform, *display, *wayland;
        bool opens;
    } cases[] = {
        {"", "", "", false},
        {"", ":0", "", true},
        {"", "", "wayland-0", true},
        // Chosen platforms that draw without a desktop.
        {"offscreen", "", "", true},
        {"offscreen:fontengine=freetype", "", "", true},
        {"minimal", "", "", true},
        // X or Wayland named: its own display must be there.
        {"xcb", "", "", false},
        {"xcb", ":0", "", true},
        {"xcb", "", "wayland-0", false},
        {"xcb:nomitshm", ":0", "", true},
        {"wayland", "", "", false},
        {"wayland", ":0", "", false},
        {"wayland-egl", "", "wayland-0", true},
        // A list is tried in turn.
        {"wayland;xcb", ":0", "", true},
        {"wayland;xcb", "", "", false},
        {"xcb;offscreen", "", "", true},
        {";", "", "", false},
        {";", ":0", "", true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(gui::canOpenWindows({c.platform, c.display, c.wayland}), c.opens)
            << "platform '" << c.platform << "', DISPLAY '" << c.display << "', WAYLAND_DISPLAY '"
            << c.wayland << "'";
}

// Sets an environment variable for one scope and puts back what was there.
class Variable {
  public:
    Variable(const char *name, const char *value) : name_(name) {
        if (const char *old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~Variable() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

  private:
    const char *name_;
    std::optional<std::string> old_;
};

TEST(StartWithoutDisplay, ThePlatformArgumentWinsOverTheVariable) {
    Variable platform("QT_QPA_PLATFORM", "xcb"), x("DISPLAY", nullptr),
        wayland("WAYLAND_DISPLAY", "wayland-1");
    const char *plain[] = {"nencho", "--drive", "c=/tmp/x"};
    gui::StartEnvironment env = gui::startEnvironment(3, plain);
    EXPECT_EQ(env.platform, "xcb");
    EXPECT_EQ(env.display, "");
    EXPECT_EQ(env.waylandDisplay, "wayland-1");
    EXPECT_FALSE(gui::canOpenWindows(env));

    const char *single[] = {"nencho", "-platform", "offscreen"};
    EXPECT_EQ(gui::startEnvironment(3, single).platform, "offscreen");
    const char *twoDashes[] = {"nencho", "--platform", "wayland", "--drive", "c=/tmp/x"};
    env = gui::startEnvironment(5, twoDashes);
    EXPECT_EQ(env.platform, "wayland");
    EXPECT_TRUE(gui::canOpenWindows(env));
    // Without its value the argument is no choice.
    const char *cut[] = {"nencho", "-platform"};
    EXPECT_EQ(gui::startEnvironment(2, cut).platform, "xcb");
}

// Qt is asked in a child whether its platform starts: the child's abort, a fatal message of
// Qt's or a child that never comes back are a platform that does not start, and what the
// child prints never reaches the terminal, so that the start-up says its one line alone.
TEST(StartWithoutDisplay, TheChildAskedEndsEitherWayAndSaysNothing) {
    using std::chrono::milliseconds;
    const fs::path work = fs::temp_directory_path() / ("nencho-child-" + std::to_string(getpid()));
    fs::create_directories(work);
    const fs::path told = work / "stderr";
    // This process's standard error into a file for the scope of the cases.
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    const int file = open(told.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(file, 0);
    dup2(file, STDERR_FILENO);
    close(file);
    // A core file would be left where the child stood; the child must leave none.
    const fs::path before = fs::current_path();
    fs::current_path(work);
    rlimit core{};
    getrlimit(RLIMIT_CORE, &core);
    rlimit unlimited = core;
    unlimited.rlim_cur = core.rlim_max;
    setrlimit(RLIMIT_CORE, &unlimited);

    struct Case {
        const char *what;
        std::function<void()> attempt;
        bool returns;
    };
    const Case cases[] = {
        {"returns", [] {}, true},
        {"prints and returns", [] { std::fprintf(stderr, "qt.qpa.xcb: noise\n"); }, true},
        {"aborts", [] { std::abort(); }, false},
        {"Qt's fatal message", [] { qFatal("This application failed to start"); }, false},
        {"exits with a failure", [] { _exit(5); }, false},
        {"never comes back",
         [] {
             for (;;)
                 pause();
         },
         false},
    };
    std::vector<std::string> wrong;
    const auto start = std::chrono::steady_clock::now();
    for (const Case &c : cases)
        if (gui::returnsInChild(c.attempt, milliseconds(300)) != c.returns) wrong.push_back(c.what);
    const auto took = std::chrono::steady_clock::now() - start;

    setrlimit(RLIMIT_CORE, &core);
    fs::current_path(before);
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);

    EXPECT_TRUE(wrong.empty()) << wrong.front();
    EXPECT_LT(took, std::chrono::seconds(5));
    std::ifstream in(told);
    std::string printed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(printed, "");
    std::string pattern;
    std::getline(std::ifstream("/proc/sys/kernel/core_pattern"), pattern);
    std::vector<std::string> left;
    for (const auto &e : fs::directory_iterator(work))
        if (e.path() != told) left.push_back(e.path().filename().string());
    if (pattern.empty() || pattern[0] != '|')
        EXPECT_TRUE(left.empty()) << left.front();
    else
        std::printf("core files go to '%s': not looked for\n", pattern.c_str());
    fs::remove_all(work);
}

// A --drive mapping to anything but a folder stops the start-up with one line naming it;
// drive c: is made when missing, and what maps is mapped.
TEST(StartWithBadDrive, ADriveThatIsNotAFolderIsNamedInOneLine) {
    TempDrive temp; // a folder to work in; the map is cleared again at its end
    const fs::path file = temp.dir / "file.txt", missing = temp.dir / "none";
    std::ofstream(file) << "not a folder";
    auto notAFolder = [](char letter, const fs::path &dir) {
        return std::string("nencho: ドライブ ") + letter + ": の " + dir.string() +
               " はフォルダーではないため起動できません / drive " + letter + ": " + dir.string() +
               " is not a folder";
    };
    struct Case {
        std::vector<std::string> options;
        std::string told;
    };
    const Case cases[] = {
        {{"c=/proc/nope"}, notAFolder('c', "/proc/nope")},
        {{"c=" + file.string()}, notAFolder('c', file)},
        // Another letter stands for media that must be there.
        {{"d=" + missing.string()}, notAFolder('d', missing)},
        // The first that fails stops the rest.
        {{"c=" + temp.dir.string(), "d=" + file.string(), "e=/proc/nope"}, notAFolder('d', file)},
        {{"cc"}, "nencho: --drive wants X=DIR, not 'cc'"},
        {{}, ""},
        {{"c=" + temp.dir.string(), "d=" + temp.dir.string()}, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.options.empty() ? std::string("none") : c.options.front());
        drive::DriveMap::instance().clear();
        EXPECT_EQ(gui::mapDrives(c.options), c.told);
    }
    EXPECT_EQ(drive::DriveMap::instance().resolve("d:\\x"), temp.dir / "x");

    // A missing drive c: is made, its parents too.
    drive::DriveMap::instance().clear();
    const fs::path made = temp.dir / "new" / "c";
    EXPECT_EQ(gui::mapDrives({"c=" + made.string()}), "");
    EXPECT_TRUE(fs::is_directory(made));
    EXPECT_EQ(drive::DriveMap::instance().resolve("c:\\年末調整"), made / "年末調整");
}

} // namespace
