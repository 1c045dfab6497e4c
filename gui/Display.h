#pragma once
#include <filesystem>
#include <string>
#include <vector>

struct xcb_connection_t;

// What the start-up makes sure of before any window: that the command line holds, that Qt can
// open the program's windows at all, and that every drive maps to a folder. Without a display
// Qt aborts, and the user sees a crash where a reason belongs; the start-up asks first.
namespace gui {

struct StartEnvironment {
    std::string platform;        // QT_QPA_PLATFORM, or the -platform argument, which wins
    std::string display;         // DISPLAY, or the -display argument: an X server
    std::string waylandDisplay;  // WAYLAND_DISPLAY: a Wayland compositor
    std::string runtimeDir = {}; // XDG_RUNTIME_DIR: where a Wayland display's socket lies
};

StartEnvironment startEnvironment(int argc, const char *const *argv);

// False only when every platform that may be used needs a display that is not there: X
// (xcb) without DISPLAY, Wayland without WAYLAND_DISPLAY, and no platform named but neither
// display. A platform that needs none (offscreen, vnc, ...) is Qt's own business.
bool canOpenWindows(const StartEnvironment &env);

// The one connection to the desktop's display before Qt's own: X (xcb) or Wayland, tried in
// the order Qt tries its platforms. An X server started for one client resets when its last
// client leaves, so the connection is held until Qt holds its own: close it once the
// QApplication exists. A platform that needs no display is reached without a connection.
class DisplayConnection {
  public:
    explicit DisplayConnection(const StartEnvironment &env);
    ~DisplayConnection();
    DisplayConnection(const DisplayConnection &) = delete;
    DisplayConnection &operator=(const DisplayConnection &) = delete;

    // Whether Qt will find a display to draw on.
    bool reached() const { return reached_; }
    // The server's connection, for as long as it is held (none: nullptr).
    xcb_connection_t *x() const { return x_; }
    void close();

  private:
    bool reached_ = false;
    xcb_connection_t *x_ = nullptr;
    int wayland_ = -1;
};

// What the start-up prints, on one line, when it cannot open windows.
inline constexpr const char *NoDisplayMessage =
    "nencho: デスクトップの画面 (X または Wayland) がないため起動できません"
    " / a desktop display (X or Wayland) is needed";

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

} // namespace gui
