#include "gui/Display.h"
#include "store/Drive.h"

#include <QGuiApplication>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string_view>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace gui {

namespace {

std::string variable(const char *name) {
    const char *v = std::getenv(name);
    return v ? v : "";
}

bool startsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

// Whether one platform of Qt's finds what it draws on.
bool findsItsDisplay(std::string_view platform, const StartEnvironment &env) {
    if (platform == "xcb") return !env.display.empty();
    if (startsWith(platform, "wayland")) return !env.waylandDisplay.empty();
    return true;
}

} // namespace

StartEnvironment startEnvironment(int argc, const char *const *argv) {
    StartEnvironment env{variable("QT_QPA_PLATFORM"), variable("DISPLAY"),
                         variable("WAYLAND_DISPLAY")};
    // As Qt reads its own arguments: "-platform NAME" or "--platform NAME", the last one wins.
    for (int i = 1; i + 1 < argc; ++i) {
        std::string_view a = argv[i];
        if (a == "-platform" || a == "--platform") env.platform = argv[++i];
    }
    return env;
}

bool canOpenWindows(const StartEnvironment &env) {
    // Qt tries the platforms of a ";" list in turn; each may carry ":options".
    bool named = false;
    std::string_view list = env.platform;
    while (!list.empty()) {
        size_t end = list.find(';');
        std::string_view entry = list.substr(0, end);
        list = end == std::string_view::npos ? std::string_view() : list.substr(end + 1);
        std::string_view name = entry.substr(0, entry.find(':'));
        if (name.empty()) continue;
        named = true;
        if (findsItsDisplay(name, env)) return true;
    }
    // Unnamed, Qt's default is X or Wayland.
    return !named && (!env.display.empty() || !env.waylandDisplay.empty());
}

bool returnsInChild(const std::function<void()> &attempt, std::chrono::milliseconds limit) {
    const pid_t child = fork();
    if (child < 0) return true;
    if (child == 0) {
        int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
        }
        // An abort here is an answer, not a crash worth a core file.
        rlimit none{0, 0};
        setrlimit(RLIMIT_CORE, &none);
        attempt();
        _exit(0);
    }
    const auto until = std::chrono::steady_clock::now() + limit;
    int status = 0;
    for (;;) {
        const pid_t ended = waitpid(child, &status, WNOHANG);
        if (ended == child) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (ended < 0 && errno != EINTR) return true; // not ours to wait for after all
        if (std::chrono::steady_clock::now() >= until) {
            kill(child, SIGKILL);
            while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
            }
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

bool platformStarts(int argc, char **argv) {
    // A display that answers slowly is still a display; one that never answers is none.
    constexpr std::chrono::seconds Patience(30);
    return returnsInChild(
        [&] {
            int n = argc;
            // Left standing: the child ends right after, without Qt's tear-down.
            new QGuiApplication(n, argv);
        },
        Patience);
}

std::string mapDrives(const std::vector<std::string> &options) {
    namespace fs = std::filesystem;
    for (const std::string &o : options) {
        char letter = 0;
        fs::path dir;
        if (!drive::parseDriveOption(o, letter, dir))
            return "nencho: --drive wants X=DIR, not '" + o + "'";
        std::error_code ec;
        fs::path abs = fs::absolute(dir, ec);
        if (!ec) dir = abs;
        // The data drive is made on first use; other letters stand for media that must exist.
        if (letter == 'c' && !fs::exists(dir, ec)) fs::create_directories(dir, ec);
        if (!fs::is_directory(dir, ec))
            return std::string("nencho: ドライブ ") + letter + ": の " + dir.string() +
                   " はフォルダーではないため起動できません / drive " + letter + ": " +
                   dir.string() + " is not a folder";
        drive::DriveMap::instance().map(letter, dir);
    }
    return "";
}

} // namespace gui
