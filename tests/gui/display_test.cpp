#include "gui/Display.h"
#include "store/Drive.h"
#include "store/RtError.h"
#include "tests/ChildProcess.h"
#include "tests/TempDrive.h"

#include <QLibraryInfo>
#include <QLoggingCategory>
#include <QtGlobal>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Without a display Qt aborts; the start-up must see that coming, and must not refuse a
// platform that needs no display.
TEST(StartWithoutDisplay, OnlyAPlatformThatFindsItsDisplayOpensWindows) {
    struct Case {
        const char *platform, *display, *wayland;
        bool opens;
        const char *session = "";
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
        // A Wayland session without WAYLAND_DISPLAY: Wayland's own default display.
        {"", "", "", true, "wayland"},
        {"wayland", "", "", true, "wayland"},
        {"", "", "", false, "x11"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(gui::canOpenWindows({c.platform, c.display, c.wayland, "", c.session}), c.opens)
            << "platform '" << c.platform << "', DISPLAY '" << c.display << "', WAYLAND_DISPLAY '"
            << c.wayland << "', XDG_SESSION_TYPE '" << c.session << "'";
}

// Asked in Qt's order, so that the connection held is the one Qt goes on to use: Wayland first
// wherever there is one to try, X after it.
TEST(StartWithoutDisplay, ThePlatformsAreTriedInQtsOrder) {
    using Names = std::vector<std::string>;
    struct Case {
        const char *platform, *display, *wayland, *session;
        Names tried;
    } cases[] = {
        {"", "", "", "", {"xcb"}},
        {"", ":0", "", "x11", {"xcb"}},
        {"", ":0", "wayland-0", "", {"wayland", "xcb"}},
        {"", "", "wayland-0", "x11", {"wayland", "xcb"}},
        {"", ":0", "", "wayland", {"wayland", "xcb"}},
        {"xcb", ":0", "wayland-0", "wayland", {"xcb"}},
        {"offscreen:fontengine=freetype;xcb", "", "", "", {"offscreen", "xcb"}},
        {";wayland-egl;", "", "", "", {"wayland-egl"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(gui::platformsTried({c.platform, c.display, c.wayland, "", c.session}), c.tried)
            << "platform '" << c.platform << "', DISPLAY '" << c.display << "', WAYLAND_DISPLAY '"
            << c.wayland << "', XDG_SESSION_TYPE '" << c.session << "'";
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

    // X's display likewise: the argument is the server Qt goes to, with DISPLAY or without.
    Variable xDisplay("DISPLAY", ":7");
    EXPECT_EQ(gui::startEnvironment(3, plain).display, ":7");
    const char *display[] = {"nencho", "-display", ":3", "--display", ":4"};
    EXPECT_EQ(gui::startEnvironment(3, display).display, ":3");
    EXPECT_EQ(gui::startEnvironment(5, display).display, ":4");
    Variable noDisplay("DISPLAY", nullptr);
    env = gui::startEnvironment(3, display);
    EXPECT_EQ(env.display, ":3");
    env.platform = "xcb";
    EXPECT_TRUE(gui::canOpenWindows(env));
}

// The platform plugins are looked for where Qt looks: the chosen folder (the argument wins
// over the variable), each folder of QT_PLUGIN_PATH, then the program's and Qt's own.
TEST(StartWithoutDisplay, PluginsAreLookedForWhereQtLooks) {
    using Dirs = std::vector<fs::path>;
    const fs::path program = fs::read_symlink("/proc/self/exe").parent_path() / "platforms";
    const fs::path qt =
        fs::path(QLibraryInfo::path(QLibraryInfo::PluginsPath).toStdString()) / "platforms";
    const char *plain[] = {"nencho"};
    const char *chosen[] = {"nencho", "-platformpluginpath", "/p/arg"};
    struct Case {
        const char *platformPath, *pluginPath;
        int argc;
        const char *const *argv;
        Dirs dirs;
    } cases[] = {
        {nullptr, nullptr, 1, plain, {program, qt}},
        {"/p/var", nullptr, 1, plain, {"/p/var", program, qt}},
        {"/p/var", nullptr, 3, chosen, {"/p/arg", program, qt}},
        {nullptr, "/q/1::/q/2", 1, plain, {"/q/1/platforms", "/q/2/platforms", program, qt}},
    };
    for (const Case &c : cases) {
        Variable platformPath("QT_QPA_PLATFORM_PLUGIN_PATH", c.platformPath),
            pluginPath("QT_PLUGIN_PATH", c.pluginPath);
        EXPECT_EQ(gui::startEnvironment(c.argc, c.argv).pluginDirs, c.dirs)
            << (c.platformPath ? c.platformPath : "-") << " "
            << (c.pluginPath ? c.pluginPath : "-");
    }
}

// The connection the start-up makes is held until it is closed, once Qt holds its own; a
// Wayland display counts only with Qt's plugin for it, and one without is told as such, in
// place of no display at all. The plugins are looked for in a folder of the test's own,
// whether or not Qt's Wayland plugin is installed here. (X: start.connections,
// start.resetting_display and start.no_display.)
TEST(StartWithDisplay, AWaylandConnectionIsHeldUntilClosed) {
    TempDrive temp;
    const fs::path plugins = temp.dir / "plugins", socketPath = temp.dir / "wayland-nencho";
    fs::create_directories(plugins);
    gui::StartEnvironment env{"", "", "wayland-nencho", temp.dir.string()};
    env.pluginDirs = {temp.dir / "none", plugins};

    // No compositor there.
    {
        gui::DisplayConnection none(env);
        EXPECT_FALSE(none.reached());
        EXPECT_EQ(none.told(), gui::NoDisplayMessage);
    }

    const int server = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
    ASSERT_GE(server, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, socketPath.c_str());
    ASSERT_EQ(bind(server, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    ASSERT_EQ(listen(server, 4), 0);

    // A compositor, but no plugin of Qt's for it: Qt could not draw there, so none is asked,
    // and the plugin is what is missing.
    for (const char *platform : {"", "wayland", "wayland-egl"}) {
        env.platform = platform;
        gui::DisplayConnection withoutPlugin(env);
        EXPECT_FALSE(withoutPlugin.reached()) << platform;
        EXPECT_EQ(withoutPlugin.told(), gui::NoWaylandPluginMessage) << platform;
        EXPECT_LT(accept(server, nullptr, nullptr), 0) << platform;
    }

    std::ofstream(plugins / "libqwayland-generic.so") << "";
    env.platform = "";
    env.display = ":0"; // Qt tries Wayland first: the connection held is the compositor's
    gui::DisplayConnection held(env);
    EXPECT_TRUE(held.reached());
    EXPECT_EQ(held.platform(), "wayland");
    EXPECT_EQ(held.told(), "");
    const int client = accept(server, nullptr, nullptr);
    ASSERT_GE(client, 0) << "no connection made";
    char byte;
    EXPECT_LT(recv(client, &byte, 1, MSG_DONTWAIT), 0) << "the connection was not held";
    held.close();
    EXPECT_EQ(recv(client, &byte, 1, 0), 0) << "the connection was not closed";
    close(client);
    close(server);
}

// An X display with no server is told at once; one whose socket takes the connection but never
// lets it become X's (a server resetting, for as long as it would) is asked again and again,
// for a few seconds at most.
// A display number free here, taken on the abstract socket X's library tries first: the
// socket, bound but not yet listening, and the display's name.
int takeFreeDisplay(std::string &display) {
    const int server = socket(AF_UNIX, SOCK_STREAM, 0);
    for (int number = 400; server >= 0 && number < 500; ++number) {
        const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
        if (fs::exists(path)) continue;
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path + 1, path.data(), path.size());
        if (bind(server, reinterpret_cast<sockaddr *>(&address),
                 socklen_t(offsetof(sockaddr_un, sun_path) + 1 + path.size())) == 0) {
            display = ":" + std::to_string(number);
            return server;
        }
    }
    if (server >= 0) close(server);
    return -1;
}

TEST(StartWithDisplay, AnXServerThatTurnsTheConnectionAwayIsAskedAgainForAShortWhile) {
    std::string display;
    const int server = takeFreeDisplay(display);
    ASSERT_GE(server, 0) << "no free display number";
    using Clock = std::chrono::steady_clock;
    auto seconds = [](Clock::duration d) { return std::chrono::duration<double>(d).count(); };

    // Bound, but not listening: nothing there.
    Clock::time_point start = Clock::now();
    EXPECT_FALSE(gui::DisplayConnection({"", display, ""}).reached());
    EXPECT_LT(seconds(Clock::now() - start), 0.5) << "waited for a display that is not there";

    ASSERT_EQ(listen(server, 16), 0);
    std::atomic<int> turnedAway{0};
    std::atomic<bool> stop{false};
    std::thread closer([&] {
        while (!stop) {
            pollfd p{server, POLLIN, 0};
            if (poll(&p, 1, 50) <= 0) continue;
            const int c = accept(server, nullptr, nullptr);
            if (c < 0) continue;
            close(c);
            ++turnedAway;
        }
    });
    start = Clock::now();
    gui::DisplayConnection refused({"", display, ""});
    const double waited = seconds(Clock::now() - start);
    stop = true;
    closer.join();
    close(server);
    EXPECT_FALSE(refused.reached());
    EXPECT_EQ(refused.told(), gui::NoDisplayMessage);
    EXPECT_GT(turnedAway, 10) << "not asked again";
    EXPECT_GE(waited, 1.0);
    EXPECT_LT(waited, 6.0);
}

// A server that answers with a refusal (failed, or asking to authenticate further) is told at
// once, with its own words on one line, and they go nowhere else; it is asked once only.
TEST(StartWithDisplay, AnXServerThatRefusesIsToldAtOnceWithItsAnswer) {
    std::string display;
    const int server = takeFreeDisplay(display);
    ASSERT_GE(server, 0) << "no free display number";
    ASSERT_EQ(listen(server, 16), 0);
    struct Case {
        unsigned char status; // 0 failed, 2 authenticate
        std::string answer, told;
    } cases[] = {
        {0, "No protocol specified\n", "No protocol specified"},
        {0, "Invalid MIT-MAGIC-COOKIE-1 key", "Invalid MIT-MAGIC-COOKIE-1 key"},
        {2, "Two\r\nlines\t", "Two lines"}, // padded with zeros to four bytes
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.told);
        std::atomic<int> asked{0};
        std::thread answerer([&] {
            for (;;) {
                pollfd p{server, POLLIN, 0};
                if (poll(&p, 1, 300) <= 0) return;
                const int client = accept(server, nullptr, nullptr);
                if (client < 0) return;
                ++asked;
                char request[12];
                if (recv(client, request, sizeof request, MSG_WAITALL) == 12) {
                    // The reply's head: status, the reason's length where it fails, the
                    // protocol (11.0), then the length of what follows in four-byte units.
                    std::string reason = c.answer;
                    reason.resize((reason.size() + 3) / 4 * 4, '\0');
                    std::string reply(8, '\0');
                    reply[0] = char(c.status);
                    if (c.status == 0) reply[1] = char(c.answer.size());
                    reply[2] = 11;
                    const uint16_t units = uint16_t(reason.size() / 4);
                    std::memcpy(&reply[6], &units, 2);
                    reply += reason;
                    (void)!send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
                }
                close(client);
            }
        });
        testing::internal::CaptureStderr();
        const auto start = std::chrono::steady_clock::now();
        gui::DisplayConnection refused({"", display, ""});
        const double waited =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const std::string stderrText = testing::internal::GetCapturedStderr();
        answerer.join();
        EXPECT_FALSE(refused.reached());
        EXPECT_EQ(refused.told(), gui::xRefusedMessage(display, c.told));
        EXPECT_EQ(refused.told(),
                  "nencho: X の画面 " + display +
                      " が接続を断ったため起動できません (サーバーの答え: " + c.told +
                      ") / the X display " + display + " refused the connection");
        EXPECT_EQ(asked, 1) << "asked again";
        EXPECT_LT(waited, 0.5);
        EXPECT_EQ(stderrText, "") << "the answer went out besides the line";
    }
    close(server);
}

// What Qt says while it starts is kept back, and let out as it was said once Qt has started;
// from then on Qt's messages go out as before, and a later fatal error of Qt's is Qt's own, not
// the start-up's line about the platform.
struct Said {
    QtMsgType type;
    std::string category, text;
    bool operator==(const Said &o) const {
        return type == o.type && category == o.category && text == o.text;
    }
};
std::vector<Said> said;
Q_LOGGING_CATEGORY(testCategory, "qt.qpa.test")
void keep(QtMsgType type, const QMessageLogContext &context, const QString &text) {
    said.push_back({type, context.category ? context.category : "", text.toStdString()});
}

TEST(StartWithDisplay, QtsMessagesDuringItsStartAreLetOutOnceItHasStarted) {
    said.clear();
    const QtMessageHandler before = qInstallMessageHandler(keep);
    gui::watchQtStart("xcb");
    qWarning("while Qt starts");
    qCWarning(testCategory, "a category's");
    EXPECT_TRUE(said.empty()) << "let out before Qt had started";
    gui::qtStarted();
    const std::vector<Said> kept = {{QtWarningMsg, "default", "while Qt starts"},
                                    {QtWarningMsg, "qt.qpa.test", "a category's"}};
    EXPECT_EQ(said, kept);
    qCritical("after the start");
    ASSERT_EQ(said.size(), 3u);
    EXPECT_EQ(said.back(), (Said{QtCriticalMsg, "default", "after the start"}));
    qInstallMessageHandler(before);
}

TEST(StartWithDisplayDeathTest, AFatalErrorOfQtsIsThePlatformsOnlyWhileQtStarts) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            gui::watchQtStart("nencho-none");
            qFatal("Qt gives up");
        },
        testing::ExitedWithCode(gui::CannotStart),
        "nencho: Qt が画面の種類 'nencho-none' を開けないため起動できません / Qt cannot "
        "open the platform 'nencho-none'\n$");
    EXPECT_EXIT(
        {
            gui::watchQtStart("nencho-none");
            gui::qtStarted();
            qFatal("a later fault");
        },
        testing::KilledBySignal(SIGABRT), "a later fault");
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

// Drive c: once mapped: the data root is made in it as a first start makes it, and a drive c:
// where it cannot be made, or where a save could not write, is named in one line: the start
// used to go on and say only 「パスが見つかりません。」 at the first save.
TEST(StartWithBadDrive, ADriveCWhereNoRecordCanBeKeptIsNamedInOneLine) {
    TempDrive temp;
    auto told = [](const fs::path &dir, const char *japanese, const char *english) {
        return "nencho: ドライブ c: の " + dir.string() + japanese +
               "ため起動できません / drive c: " + dir.string() + english;
    };
    auto given = [&](const fs::path &dir) {
        drive::DriveMap::instance().clear();
        drive::DriveMap::instance().map('c', dir);
        return std::vector<gui::DriveOption>{{'c', dir}};
    };
    // A fresh folder gets the data root with its three folders.
    const fs::path fresh = temp.dir / "fresh";
    fs::create_directory(fresh);
    EXPECT_EQ(gui::dataDriveReady(given(fresh)), "");
    for (const char *folder : {"個人名", "年調法人名", "H19年末調整"})
        EXPECT_TRUE(fs::is_directory(fresh / "年末調整" / folder)) << folder;
    // The home folder, named as such.
    const char *homeBefore = std::getenv("HOME");
    const std::string keptHome = homeBefore ? homeBefore : "";
    const fs::path file = temp.dir / "file.txt";
    std::ofstream(file) << "not a folder";
    drive::DriveMap::instance().clear();
    ::setenv("HOME", (temp.dir / "none").c_str(), 1);
    EXPECT_EQ(gui::dataDriveReady({}),
              told(temp.dir / "none" += " (HOME)", " がない", " is missing"));
    ::setenv("HOME", file.c_str(), 1);
    EXPECT_EQ(gui::dataDriveReady({}),
              told(fs::path(file) += " (HOME)", " はフォルダーではない", " is not a folder"));
    // No HOME at all is no drive c:, not the root folder: the records would be kept where no
    // start with HOME set looks for them.
    const std::string noHome = "nencho: ドライブ c: のホームフォルダー (HOME) が設定されていない"
                               "ため起動できません / drive c: the home folder (HOME) is not set";
    ::setenv("HOME", "", 1);
    EXPECT_EQ(gui::dataDriveReady({}), noHome);
    ::unsetenv("HOME");
    EXPECT_EQ(gui::dataDriveReady({}), noHome);
    EXPECT_THROW(drive::DriveMap::instance().resolve("c:\\年末調整"), rt::RtError);
    if (homeBefore)
        ::setenv("HOME", keptHome.c_str(), 1);
    else
        ::unsetenv("HOME");
    EXPECT_FALSE(fs::exists(temp.dir / "none"));

    // Folders this user may not write into, checked by an ordinary user, whom permissions bind:
    // missing ones that cannot be made end the start; those that are there open (a copy kept
    // for reading and printing), whichever of them may not be written into.
    const fs::path shut = temp.dir / "shut", yearMissing = temp.dir / "yearMissing",
                   rootShut = temp.dir / "rootShut", yearShut = temp.dir / "yearShut",
                   allShut = temp.dir / "allShut";
    fs::create_directories(shut);
    fs::create_directories(yearMissing / "年末調整" / "個人名");
    fs::create_directories(rootShut / "年末調整" / "H19年末調整");
    fs::create_directories(yearShut / "年末調整" / "H19年末調整");
    for (const char *folder : {"個人名", "年調法人名", "H19年末調整"})
        fs::create_directories(allShut / "年末調整" / folder);
    child::giveToOrdinaryUser(temp.dir);
    const auto readOnly = fs::perms::owner_read | fs::perms::owner_exec;
    const std::vector<fs::path> shutFolders = {shut,
                                               yearMissing / "年末調整",
                                               rootShut / "年末調整",
                                               yearShut / "年末調整" / "H19年末調整",
                                               allShut / "年末調整" / "個人名",
                                               allShut / "年末調整" / "年調法人名",
                                               allShut / "年末調整" / "H19年末調整",
                                               allShut / "年末調整",
                                               allShut};
    for (const fs::path &p : shutFolders)
        fs::permissions(p, readOnly);
    EXPECT_HOLDS_IN_CHILD(true, [&] {
        EXPECT_EQ(gui::dataDriveReady(given(shut)),
                  told(shut / "年末調整", " を作れない", " cannot be made"));
        EXPECT_EQ(gui::dataDriveReady(given(yearMissing)),
                  told(yearMissing / "年末調整" / "H19年末調整", " を作れない", " cannot be made"));
        EXPECT_EQ(gui::dataDriveReady(given(rootShut)), "");
        EXPECT_EQ(gui::dataDriveReady(given(yearShut)), "");
        EXPECT_EQ(gui::dataDriveReady(given(allShut)), "");
    });
    // Opened again, so that the temporary folder goes whoever runs the test.
    for (const fs::path &p : shutFolders)
        fs::permissions(p, fs::perms::owner_all);
}

} // namespace
