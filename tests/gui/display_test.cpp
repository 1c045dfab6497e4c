#include "gui/Display.h"
#include "store/Drive.h"
#include "tests/TempDrive.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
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

// The connection the start-up makes is held until it is closed, once Qt holds its own; a
// Wayland display counts only with Qt's plugin for it. (X: start.connections and
// start.no_display.)
TEST(StartWithDisplay, AWaylandConnectionIsHeldUntilClosed) {
    TempDrive temp;
    const fs::path plugins = temp.dir / "plugins", socketPath = temp.dir / "wayland-nencho";
    fs::create_directories(plugins);
    Variable pluginPath("QT_QPA_PLATFORM_PLUGIN_PATH", plugins.c_str()),
        qtPlugins("QT_PLUGIN_PATH", nullptr);
    const gui::StartEnvironment env{"wayland", "", "wayland-nencho", temp.dir.string()};

    // No compositor there.
    EXPECT_FALSE(gui::DisplayConnection(env).reached());

    const int server = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
    ASSERT_GE(server, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, socketPath.c_str());
    ASSERT_EQ(bind(server, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    ASSERT_EQ(listen(server, 4), 0);

    // A compositor, but no plugin of Qt's for it: Qt could not draw there, so none is asked.
    EXPECT_FALSE(gui::DisplayConnection(env).reached());
    EXPECT_LT(accept(server, nullptr, nullptr), 0);

    std::ofstream(plugins / "libqwayland-generic.so") << "";
    gui::DisplayConnection held(env);
    EXPECT_TRUE(held.reached());
    const int client = accept(server, nullptr, nullptr);
    ASSERT_GE(client, 0) << "no connection made";
    char byte;
    EXPECT_LT(recv(client, &byte, 1, MSG_DONTWAIT), 0) << "the connection was not held";
    held.close();
    EXPECT_EQ(recv(client, &byte, 1, 0), 0) << "the connection was not closed";
    close(client);
    close(server);
}

// The drives are read without changing anything: a --drive mapping to anything but a folder
// stops the start-up with one line naming it, a missing one is called missing, and only drive
// c: may be missing, to be made once the start-up can run; what maps is mapped then.
TEST(StartWithBadDrive, ADriveThatIsNotAFolderIsNamedInOneLine) {
    TempDrive temp; // a folder to work in; the map is cleared again at its end
    const fs::path file = temp.dir / "file.txt", missing = temp.dir / "none";
    std::ofstream(file) << "not a folder";
    auto told = [](char letter, const fs::path &dir, const char *japanese, const char *english) {
        return std::string("nencho: ドライブ ") + letter + ": の " + dir.string() + japanese +
               "ため起動できません / drive " + letter + ": " + dir.string() + english;
    };
    auto notAFolder = [&](char letter, const fs::path &dir) {
        return told(letter, dir, " はフォルダーではない", " is not a folder");
    };
    struct Case {
        std::vector<std::string> options;
        std::string told;
    };
    const Case cases[] = {
        {{"c=" + file.string()}, notAFolder('c', file)},
        {{"c=" + (file / "below").string()}, ""}, // made later, where it fails
        // Another letter stands for media that must be there.
        {{"d=" + missing.string()}, told('d', missing, " がない", " is missing")},
        {{"d=/proc/nope"}, told('d', "/proc/nope", " がない", " is missing")},
        {{"d=" + file.string()}, notAFolder('d', file)},
        // The first that fails stops the rest.
        {{"c=" + temp.dir.string(), "d=" + file.string(), "e=/proc/nope"}, notAFolder('d', file)},
        {{"cc"}, "nencho: --drive wants X=DIR, not 'cc'"},
        {{}, ""},
        {{"c=" + temp.dir.string(), "d=" + temp.dir.string()}, ""},
    };
    const fs::path madeLater = temp.dir / "new" / "c";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.options.empty() ? std::string("none") : c.options.front());
        std::vector<gui::DriveOption> drives;
        std::vector<std::string> options = c.options;
        options.push_back("c=" + madeLater.string()); // read, never made here
        EXPECT_EQ(gui::checkDrives(options, drives), c.told);
        EXPECT_FALSE(fs::exists(madeLater.parent_path()));
    }

    // Mapped, with a missing drive c: made, its parents too.
    drive::DriveMap::instance().clear();
    std::vector<gui::DriveOption> drives;
    ASSERT_EQ(gui::checkDrives({"d=" + temp.dir.string(), "c=" + madeLater.string()}, drives), "");
    EXPECT_EQ(gui::mapDrives(drives), "");
    EXPECT_TRUE(fs::is_directory(madeLater));
    EXPECT_EQ(drive::DriveMap::instance().resolve("c:\\年末調整"), madeLater / "年末調整");
    EXPECT_EQ(drive::DriveMap::instance().resolve("d:\\x"), temp.dir / "x");

    // A drive c: that cannot be made stops the start-up then.
    drive::DriveMap::instance().clear();
    for (const fs::path &dir : {fs::path("/proc/nope"), file / "below"}) {
        ASSERT_EQ(gui::checkDrives({"c=" + dir.string()}, drives), "");
        EXPECT_EQ(gui::mapDrives(drives), told('c', dir, " を作れない", " cannot be made"));
    }
}

} // namespace
