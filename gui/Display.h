#pragma once
#include <filesystem>
#include <string>
#include <vector>

struct xcb_connection_t;

// What the start-up makes sure of before any window: that the command line holds, that Qt can
// open the program's windows at all, and that every drive maps to a folder. Without a display
// Qt aborts, and the user sees a crash where a reason belongs; the start-up asks first.
namespace gui {

// How a start that cannot run ends: a mistake on the command line (an option, an argument, a
// drive that is no folder), or what the start needs is not there (a display Qt can open, a
// drive c: it can make).
inline constexpr int CommandLineMistake = 2;
inline constexpr int CannotStart = 1;

struct StartEnvironment {
    std::string platform;         // QT_QPA_PLATFORM, or the -platform argument, which wins
    std::string display;          // DISPLAY, or the -display argument: an X server
    std::string waylandDisplay;   // WAYLAND_DISPLAY: a Wayland compositor
    std::string runtimeDir = {};  // XDG_RUNTIME_DIR: where a Wayland display's socket lies
    std::string sessionType = {}; // XDG_SESSION_TYPE: "wayland" has Qt try Wayland first
    // Where Qt looks for its platform plugins: -platformpluginpath, QT_QPA_PLATFORM_PLUGIN_PATH,
    // each folder of QT_PLUGIN_PATH, the program's own folder and Qt's, each with "platforms".
    std::vector<std::filesystem::path> pluginDirs = {};
};

StartEnvironment startEnvironment(int argc, const char *const *argv);

// The platforms Qt tries, in its order: those named (without their ":options"), or else
// Wayland first when WAYLAND_DISPLAY is set or the session is a Wayland one, then X.
std::vector<std::string> platformsTried(const StartEnvironment &env);

// False only when every platform that may be used needs a display that is not there: X
// (xcb) without DISPLAY, Wayland without WAYLAND_DISPLAY (nor a Wayland session), and no
// platform named but neither display. A platform that needs none (offscreen, vnc, ...) is
// Qt's own business.
bool canOpenWindows(const StartEnvironment &env);

// The one connection to the desktop's display before Qt's own: X (xcb) or Wayland, tried in
// the order Qt tries its platforms. An X server started for one client resets when its last
// client leaves, so the connection is held until Qt holds its own: close it once the
// QApplication exists. One that is resetting as it is asked (another client has just left)
// closes the connection without an answer and is asked again for a short while; one that
// answers with a refusal (another user's, a wrong cookie) is not. A platform that needs no
// display is reached without a connection.
class DisplayConnection {
  public:
    explicit DisplayConnection(const StartEnvironment &env);
    ~DisplayConnection();
    DisplayConnection(const DisplayConnection &) = delete;
    DisplayConnection &operator=(const DisplayConnection &) = delete;

    // Whether Qt will find a display to draw on.
    bool reached() const { return reached_; }
    // The platform reached ("xcb", "wayland", or the one named that needs no display).
    const std::string &platform() const { return platform_; }
    // Not reached: the one line to stop with.
    std::string told() const;
    void close();

  private:
    bool reached_ = false;
    bool waylandWithoutPlugin_ = false;
    std::string refused_;   // the line for an X server that refused
    std::string noDisplay_; // the line for no display at all
    std::string platform_;
    xcb_connection_t *x_ = nullptr;
    int wayland_ = -1;
};

// What the start-up prints, on one line, when it cannot open windows.
inline constexpr const char *NoDisplayMessage =
    "nencho: デスクトップの画面 (X または Wayland) がないため起動できません"
    " / a desktop display (X or Wayland) is needed";
// A Wayland display is there, but Qt has nothing to draw on it with (and no X to fall back on).
inline constexpr const char *NoWaylandPluginMessage =
    "nencho: Wayland の画面を使う Qt のプラグイン (qt6-wayland) がないため起動できません"
    " / Qt's Wayland plugin (qt6-wayland) is needed for the Wayland display";
// No display for any platform tried: NoDisplayMessage, or where only Wayland is chosen (as
// QT_QPA_PLATFORM=wayland does), a line that names the platform and the missing compositor.
std::string noDisplayMessage(const StartEnvironment &env);
// An X server that answered the connection with a refusal: the display and the server's words.
std::string xRefusedMessage(const std::string &display, const std::string &reason);
// Qt could not start the platform the start-up found (or the one named): one line in place of
// Qt's abort.
std::string platformFailedMessage(const std::string &platform);

// Around Qt's start (the QApplication's construction): what Qt says meanwhile is kept back, and
// should Qt give up, the program ends with platformFailedMessage(platform) alone. Once Qt has
// started, qtStarted() lets out what was kept back and Qt's messages go out as before.
void watchQtStart(const std::string &platform);
void qtStarted();

struct DriveOption {
    char letter;
    std::filesystem::path dir; // absolute
};

// Reads the --drive X=DIR options, in order, and changes nothing: every letter must stand for
// a folder, or the records would be looked for where none can be kept; only drive c:, the
// data drive, may be missing (it is made by mapDrives). Returns the one line to print and stop
// with, or "" with `drives` filled.
std::string checkDrives(const std::vector<std::string> &options, std::vector<DriveOption> &drives);

// Makes a missing drive c: and maps every drive. The line to stop with, or "".
std::string mapDrives(const std::vector<DriveOption> &drives);

// Drive c: once the drives are mapped (the home folder unless one was given, and HOME set): a
// folder, with the data root in it made where missing, as the main screen makes it. The line to
// stop with, or "": a start where no record could be kept would otherwise say so only at the
// first save. Folders that are there but may not be written into open (a copy kept for reading
// and printing): each save there says that it could not write.
std::string dataDriveReady(const std::vector<DriveOption> &drives);

} // namespace gui
