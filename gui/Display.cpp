#include "gui/Display.h"
#include "store/Drive.h"
#include "store/Keys.h"
#include "store/RtError.h"

#include <QLibraryInfo>
#include <QString>
#include <QtGlobal>
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <string_view>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <xcb/xcb.h>

namespace gui {

namespace fs = std::filesystem;

namespace {

// How long an X server that turns the connection away while it listens is asked again: it
// resets in a moment when its last client has just left.
constexpr auto XResetWait = std::chrono::seconds(3);

std::string variable(const char *name) {
    const char *v = std::getenv(name);
    return v ? v : "";
}

bool startsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

// The entries of a list (QT_QPA_PLATFORM's, QT_PLUGIN_PATH's), the empty ones left out.
std::vector<std::string_view> entries(std::string_view list, char separator) {
    std::vector<std::string_view> found;
    while (!list.empty()) {
        const size_t end = list.find(separator);
        if (std::string_view one = list.substr(0, end); !one.empty()) found.push_back(one);
        list = end == std::string_view::npos ? std::string_view() : list.substr(end + 1);
    }
    return found;
}

// The compositor's socket name: WAYLAND_DISPLAY, or in a Wayland session the one Wayland's
// library takes when none is given.
std::string waylandName(const StartEnvironment &env) {
    if (!env.waylandDisplay.empty()) return env.waylandDisplay;
    return env.sessionType == "wayland" ? "wayland-0" : "";
}

// Whether one platform of Qt's finds what it draws on.
bool findsItsDisplay(std::string_view platform, const StartEnvironment &env) {
    if (platform == "xcb") return !env.display.empty();
    if (startsWith(platform, "wayland")) return !waylandName(env).empty();
    return true;
}

// Whether Qt has its plugin for a Wayland compositor: without it a Wayland display is none.
bool hasWaylandPlugin(const StartEnvironment &env) {
    for (const fs::path &dir : env.pluginDirs) {
        std::error_code ec;
        for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
            if (startsWith(it->path().filename().string(), "libqwayland")) return true;
    }
    return false;
}

// Where the compositor's socket lies, as Wayland's library finds it; "" when nowhere.
std::string waylandSocket(const StartEnvironment &env) {
    std::string path = waylandName(env);
    if (path.empty() || path[0] == '/') return path;
    return env.runtimeDir.empty() ? "" : env.runtimeDir + "/" + path;
}

// A connection to a local socket (an abstract one when its name starts with '\0'); -1 when none.
int connectLocal(const std::string &path) {
    sockaddr_un address{};
    if (path.empty() || path.size() >= sizeof address.sun_path) return -1;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.data(), path.size());
    const bool abstract = path[0] == '\0';
    const socklen_t length =
        socklen_t(offsetof(sockaddr_un, sun_path) + path.size() + (abstract ? 0 : 1));
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    if (connect(fd, reinterpret_cast<const sockaddr *>(&address), length) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Whether an X server listens on the socket of a display of this computer. Asked after the
// server closed a connection without an answer: one that listens is resetting.
bool xServerListens(const std::string &display) {
    char *host = nullptr;
    int number = 0, screen = 0;
    if (!xcb_parse_display(display.c_str(), &host, &number, &screen)) return false;
    const bool local = !host || !*host || std::strcmp(host, "unix") == 0;
    std::free(host);
    if (!local) return false;
    const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
    for (const std::string &name : {std::string(1, '\0') + path, path}) {
        int fd = connectLocal(name);
        if (fd >= 0) {
            ::close(fd);
            return true;
        }
    }
    return false;
}

// A server's words on one line: they may end in a line break, hold several, or be padded with
// zeros; every run of such characters and spaces becomes one space, none at either end.
std::string oneLine(std::string_view text) {
    std::string line;
    for (char ch : text) {
        if (static_cast<unsigned char>(ch) > ' ')
            line += ch;
        else if (!line.empty() && line.back() != ' ')
            line += ' ';
    }
    if (!line.empty() && line.back() == ' ') line.pop_back();
    return line;
}

// A connection to the X server, and what the server said if it answered with a refusal. X's
// library writes that answer to the standard error itself and keeps no copy of it: it is
// caught there, so that a server that refuses is told from one that closed without a word.
xcb_connection_t *askX(const std::string &display, std::string &refusal) {
    refusal.clear();
    std::fflush(stderr);
    const int caught = memfd_create("nencho-x-answer", MFD_CLOEXEC);
    const int saved = caught < 0 ? -1 : fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    if (saved >= 0) dup2(caught, STDERR_FILENO);
    xcb_connection_t *c = xcb_connect(display.c_str(), nullptr);
    if (saved >= 0) {
        dup2(saved, STDERR_FILENO);
        ::close(saved);
        char buffer[4096];
        for (off_t at = 0;;) {
            const ssize_t n = pread(caught, buffer, sizeof buffer, at);
            if (n <= 0) break;
            refusal.append(buffer, size_t(n));
            at += n;
        }
    }
    if (caught >= 0) ::close(caught);
    refusal = oneLine(refusal);
    return c;
}

// The X server's connection, or nullptr with the server's refusal, if it gave one. A server
// whose last client has just left resets and meanwhile closes a connection as it is made,
// without an answer: it is asked again, for as long as it listens and for a short while at
// most. A refusal is an answer, and final.
xcb_connection_t *connectX(const std::string &display, std::string &refusal) {
    // A server that closes the connection under X's library as it writes would end the
    // program with SIGPIPE, without a word.
    struct sigaction ignore {
    }, before{};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, &before);
    using Clock = std::chrono::steady_clock;
    const Clock::time_point until = Clock::now() + XResetWait;
    xcb_connection_t *connection = nullptr;
    for (;;) {
        xcb_connection_t *c = askX(display, refusal);
        if (!xcb_connection_has_error(c)) {
            connection = c;
            break;
        }
        xcb_disconnect(c);
        if (!refusal.empty() || Clock::now() >= until || !xServerListens(display)) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    sigaction(SIGPIPE, &before, nullptr);
    return connection;
}

} // namespace

StartEnvironment startEnvironment(int argc, const char *const *argv) {
    StartEnvironment env{variable("QT_QPA_PLATFORM"), variable("DISPLAY"),
                         variable("WAYLAND_DISPLAY"), variable("XDG_RUNTIME_DIR"),
                         variable("XDG_SESSION_TYPE")};
    std::string pluginPath = variable("QT_QPA_PLATFORM_PLUGIN_PATH");
    // As Qt reads its own arguments: "-platform NAME" or "--platform NAME", the last one wins;
    // X's "-display NAME" and "-platformpluginpath DIR" likewise.
    for (int i = 1; i + 1 < argc; ++i) {
        std::string_view a = argv[i];
        if (a == "-platform" || a == "--platform")
            env.platform = argv[++i];
        else if (a == "-display" || a == "--display")
            env.display = argv[++i];
        else if (a == "-platformpluginpath" || a == "--platformpluginpath")
            pluginPath = argv[++i];
    }
    if (!pluginPath.empty()) env.pluginDirs.emplace_back(pluginPath);
    const std::string pluginPaths = variable("QT_PLUGIN_PATH");
    for (std::string_view one : entries(pluginPaths, ':'))
        env.pluginDirs.push_back(fs::path(one) / "platforms");
    std::error_code ec;
    if (fs::path self = fs::read_symlink("/proc/self/exe", ec); !ec)
        env.pluginDirs.push_back(self.parent_path() / "platforms");
    env.pluginDirs.push_back(fs::path(QLibraryInfo::path(QLibraryInfo::PluginsPath).toStdString()) /
                             "platforms");
    return env;
}

std::vector<std::string> platformsTried(const StartEnvironment &env) {
    std::vector<std::string> names;
    for (std::string_view entry : entries(env.platform, ';'))
        if (std::string_view name = entry.substr(0, entry.find(':')); !name.empty())
            names.emplace_back(name);
    if (names.empty()) {
        if (!env.waylandDisplay.empty() || env.sessionType == "wayland") names = {"wayland"};
        names.emplace_back("xcb");
    }
    return names;
}

bool canOpenWindows(const StartEnvironment &env) {
    for (const std::string &name : platformsTried(env))
        if (findsItsDisplay(name, env)) return true;
    return false;
}

std::string noDisplayMessage(const StartEnvironment &env) {
    const std::vector<std::string> tried = platformsTried(env);
    for (const std::string &name : tried)
        if (!startsWith(name, "wayland")) return NoDisplayMessage;
    // Only Wayland chosen: X, though it may be there, is not what was asked for.
    const std::string socket = waylandName(env);
    const std::string at = socket.empty() ? "" : " '" + socket + "'";
    return "nencho: 画面の種類 '" + tried.front() + "' に要る Wayland の画面" + at +
           " (WAYLAND_DISPLAY) がないため起動できません / the platform '" + tried.front() +
           "' needs a Wayland compositor" + (socket.empty() ? "" : " at" + at) +
           " (WAYLAND_DISPLAY), and none is there";
}

std::string xRefusedMessage(const std::string &display, const std::string &reason) {
    return "nencho: X の画面 " + display +
           " が接続を断ったため起動できません (サーバーの答え: " + reason + ") / the X display " +
           display + " refused the connection";
}

DisplayConnection::DisplayConnection(const StartEnvironment &env)
    : noDisplay_(noDisplayMessage(env)) {
    for (const std::string &name : platformsTried(env)) {
        if (!findsItsDisplay(name, env)) continue;
        if (name == "xcb") {
            std::string refusal;
            x_ = connectX(env.display, refusal);
            if (!x_) {
                if (!refusal.empty() && refused_.empty())
                    refused_ = xRefusedMessage(env.display, refusal);
                continue;
            }
        } else if (startsWith(name, "wayland")) {
            const std::string socketPath = waylandSocket(env);
            if (!hasWaylandPlugin(env)) {
                // Qt could not draw there, so the compositor is not asked; only told of.
                struct stat st;
                if (!socketPath.empty() && ::stat(socketPath.c_str(), &st) == 0 &&
                    S_ISSOCK(st.st_mode))
                    waylandWithoutPlugin_ = true;
                continue;
            }
            wayland_ = connectLocal(socketPath);
            if (wayland_ < 0) continue;
        }
        reached_ = true;
        platform_ = name;
        return;
    }
}

DisplayConnection::~DisplayConnection() {
    close();
}

std::string DisplayConnection::told() const {
    if (reached_) return "";
    // A display that answered is named first: it is there, and said why not.
    if (!refused_.empty()) return refused_;
    return waylandWithoutPlugin_ ? NoWaylandPluginMessage : noDisplay_;
}

void DisplayConnection::close() {
    if (x_) xcb_disconnect(x_);
    x_ = nullptr;
    if (wayland_ >= 0) ::close(wayland_);
    wayland_ = -1;
}

std::string platformFailedMessage(const std::string &platform) {
    return "nencho: Qt が画面の種類 '" + platform + "' を開けないため起動できません" +
           " / Qt cannot open the platform '" + platform + "'";
}

namespace {

// What Qt says while it starts, kept back until it has.
struct KeptMessage {
    QtMsgType type;
    std::string file, function, category;
    int line;
    QString text;
};

std::mutex watchMutex;
std::string watchedPlatform;
std::vector<KeptMessage> keptBack;
QtMessageHandler handlerBefore = nullptr;

void duringQtStart(QtMsgType type, const QMessageLogContext &context, const QString &text) {
    std::lock_guard<std::mutex> lock(watchMutex);
    if (type == QtFatalMsg) {
        // Qt gives up (and would abort after a few lines of its own): the one line instead.
        std::fprintf(stderr, "%s\n", platformFailedMessage(watchedPlatform).c_str());
        std::fflush(stderr);
        std::_Exit(CannotStart);
    }
    keptBack.push_back({type, context.file ? context.file : "",
                        context.function ? context.function : "",
                        context.category ? context.category : "", context.line, text});
}

} // namespace

void watchQtStart(const std::string &platform) {
    std::lock_guard<std::mutex> lock(watchMutex);
    watchedPlatform = platform;
    keptBack.clear();
    handlerBefore = qInstallMessageHandler(duringQtStart);
}

void qtStarted() {
    std::vector<KeptMessage> kept;
    {
        std::lock_guard<std::mutex> lock(watchMutex);
        qInstallMessageHandler(handlerBefore);
        kept.swap(keptBack);
    }
    for (const KeptMessage &m : kept) {
        const QMessageLogContext context(m.file.empty() ? nullptr : m.file.c_str(), m.line,
                                         m.function.empty() ? nullptr : m.function.c_str(),
                                         m.category.empty() ? nullptr : m.category.c_str());
        if (handlerBefore) handlerBefore(m.type, context, m.text);
    }
}

namespace {

std::string cannotStart(char letter, const std::string &dir, const char *japanese,
                        const char *english) {
    return std::string("nencho: ドライブ ") + letter + ": の " + dir + japanese +
           "ため起動できません / drive " + letter + ": " + dir + english;
}
std::string cannotStart(char letter, const fs::path &dir, const char *japanese,
                        const char *english) {
    return cannotStart(letter, dir.string(), japanese, english);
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

std::string dataDriveReady(const std::vector<DriveOption> &drives) {
    const drive::DriveMap &map = drive::DriveMap::instance();
    const bool fromHome = std::none_of(drives.begin(), drives.end(),
                                       [](const DriveOption &d) { return d.letter == 'c'; });
    if (fromHome) {
        const char *home = std::getenv("HOME");
        if (!home || !*home)
            return "nencho: ドライブ c: のホームフォルダー (HOME) が設定されていないため起動できま"
                   "せん / drive c: the home folder (HOME) is not set";
    }
    const fs::path root = map.resolve("c:");
    // The home folder is named as such: it is no option of the command line.
    const std::string named = root.string() + (fromHome ? " (HOME)" : "");
    std::error_code ec;
    const fs::file_type type = fs::status(root, ec).type();
    if (type == fs::file_type::not_found) return cannotStart('c', named, " がない", " is missing");
    if (type != fs::file_type::directory)
        return cannotStart('c', named, " はフォルダーではない", " is not a folder");
    std::string failed;
    try {
        files::makeDataFolders(keys::TaxYearTag, &failed);
    } catch (const rt::RtError &) {
        return cannotStart('c', map.resolve(failed), " を作れない", " cannot be made");
    }
    for (const std::string &folder : {keys::DataRoot, keys::EmployeeFolder, keys::CompanyFolder,
                                      keys::DataRoot + keys::TaxYearTag + "年末調整"}) {
        const fs::path p = map.resolve(folder);
        // One missing here (made by hand away) is made by the save that needs it.
        if (!fs::exists(p, ec)) continue;
        if (!fs::is_directory(p, ec))
            return cannotStart('c', p, " はフォルダーではない", " is not a folder");
        // One this user may not write into still opens: an archived year or another user's
        // copy is read and printed, and each save that cannot write says so.
    }
    return "";
}

} // namespace gui
