#include "gui/Display.h"
#include "store/Drive.h"

#include <QLibraryInfo>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace gui {

namespace fs = std::filesystem;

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

// The platforms of a ";" list, in the order Qt tries them, without their ":options"; none
// named: X, then Wayland.
std::vector<std::string> platformsTried(const StartEnvironment &env) {
    std::vector<std::string> names;
    std::string_view list = env.platform;
    while (!list.empty()) {
        size_t end = list.find(';');
        std::string_view entry = list.substr(0, end);
        list = end == std::string_view::npos ? std::string_view() : list.substr(end + 1);
        std::string_view name = entry.substr(0, entry.find(':'));
        if (!name.empty()) names.emplace_back(name);
    }
    if (names.empty()) names = {"xcb", "wayland"};
    return names;
}

// Whether Qt has its plugin for a Wayland compositor: without it a Wayland display is none.
bool hasWaylandPlugin() {
    std::vector<fs::path> dirs;
    if (std::string p = variable("QT_QPA_PLATFORM_PLUGIN_PATH"); !p.empty()) dirs.emplace_back(p);
    std::string_view paths = std::getenv("QT_PLUGIN_PATH") ? std::getenv("QT_PLUGIN_PATH") : "";
    while (!paths.empty()) {
        size_t end = paths.find(':');
        if (std::string_view one = paths.substr(0, end); !one.empty())
            dirs.push_back(fs::path(one) / "platforms");
        paths = end == std::string_view::npos ? std::string_view() : paths.substr(end + 1);
    }
    dirs.push_back(fs::path(QLibraryInfo::path(QLibraryInfo::PluginsPath).toStdString()) /
                   "platforms");
    for (const fs::path &dir : dirs) {
        std::error_code ec;
        for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
            if (startsWith(it->path().filename().string(), "libqwayland")) return true;
    }
    return false;
}

// A connection to the compositor's socket, as Qt's Wayland plugin makes it; -1 when none.
int connectWayland(const StartEnvironment &env) {
    if (env.waylandDisplay.empty()) return -1;
    std::string path = env.waylandDisplay;
    if (path[0] != '/') {
        if (env.runtimeDir.empty()) return -1;
        path = env.runtimeDir + "/" + path;
    }
    sockaddr_un address{};
    if (path.size() >= sizeof address.sun_path) return -1;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    if (connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

StartEnvironment startEnvironment(int argc, const char *const *argv) {
    StartEnvironment env{variable("QT_QPA_PLATFORM"), variable("DISPLAY"),
                         variable("WAYLAND_DISPLAY"), variable("XDG_RUNTIME_DIR")};
    // As Qt reads its own arguments: "-platform NAME" or "--platform NAME", the last one wins;
    // X's "-display NAME" likewise.
    for (int i = 1; i + 1 < argc; ++i) {
        std::string_view a = argv[i];
        if (a == "-platform" || a == "--platform")
            env.platform = argv[++i];
        else if (a == "-display" || a == "--display")
            env.display = argv[++i];
    }
    return env;
}

bool canOpenWindows(const StartEnvironment &env) {
    for (const std::string &name : platformsTried(env))
        if (findsItsDisplay(name, env)) return true;
    return false;
}

DisplayConnection::DisplayConnection(const StartEnvironment &env) {
    for (const std::string &name : platformsTried(env)) {
        if (!findsItsDisplay(name, env)) continue;
        if (name == "xcb") {
            xcb_connection_t *c = xcb_connect(env.display.c_str(), nullptr);
            if (!xcb_connection_has_error(c)) {
                x_ = c;
                reached_ = true;
                return;
            }
            xcb_disconnect(c);
        } else if (startsWith(name, "wayland")) {
            if (!hasWaylandPlugin()) continue;
            wayland_ = connectWayland(env);
            if (wayland_ >= 0) {
                reached_ = true;
                return;
            }
        } else {
            reached_ = true; // a platform that draws without a desktop
            return;
        }
    }
}

DisplayConnection::~DisplayConnection() {
    close();
}

void DisplayConnection::close() {
    if (x_) xcb_disconnect(x_);
    x_ = nullptr;
    if (wayland_ >= 0) ::close(wayland_);
    wayland_ = -1;
}

namespace {

std::string cannotStart(char letter, const fs::path &dir, const char *japanese,
                        const char *english) {
    return std::string("nencho: ドライブ ") + letter + ": の " + dir.string() + japanese +
           "ため起動できません / drive " + letter + ": " + dir.string() + english;
}

} // namespace

std::string checkDrives(const std::vector<std::string> &options, std::vector<DriveOption> &drives) {
    drives.clear();
    for (const std::string &o : options) {
        char letter = 0;
        fs::path dir;
        if (!drive::parseDriveOption(o, letter, dir))
            return "nencho: --drive wants X=DIR, not '" + o + "'";
        std::error_code ec;
        fs::path abs = fs::absolute(dir, ec);
        if (!ec) dir = abs;
        const fs::file_status st = fs::status(dir, ec);
        if (st.type() == fs::file_type::not_found) {
            // The data drive is made on first use; other letters stand for media that must
            // be there.
            if (letter != 'c') return cannotStart(letter, dir, " がない", " is missing");
        } else if (st.type() != fs::file_type::directory && (letter != 'c' || !ec)) {
            // One that cannot be looked at is no folder of this user's; for drive c: making
            // it says more.
            return cannotStart(letter, dir, " はフォルダーではない", " is not a folder");
        }
        drives.push_back({letter, dir});
    }
    return "";
}

std::string mapDrives(const std::vector<DriveOption> &drives) {
    for (const DriveOption &d : drives) {
        std::error_code ec;
        if (d.letter == 'c' && !fs::exists(d.dir, ec)) fs::create_directories(d.dir, ec);
        if (!fs::is_directory(d.dir, ec))
            return cannotStart(d.letter, d.dir, " を作れない", " cannot be made");
        drive::DriveMap::instance().map(d.letter, d.dir);
    }
    return "";
}

} // namespace gui
