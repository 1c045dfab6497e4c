#pragma once
#include <chrono>
#include <functional>
#include <string>
#include <vector>

// What the start-up makes sure of before any window: that Qt can open the program's windows at
// all, and that every drive maps to a folder. Without a display Qt aborts, and the user sees a
// crash where a reason belongs; the start-up asks first.
namespace gui {

struct StartEnvironment {
    std::string platform;       // QT_QPA_PLATFORM, or the -platform argument, which wins
    std::string display;        // DISPLAY: an X server
    std::string waylandDisplay; // WAYLAND_DISPLAY: a Wayland compositor
};

StartEnvironment startEnvironment(int argc, const char *const *argv);

// False only when every platform that may be used needs a display that is not there: X
// (xcb) without DISPLAY, Wayland without WAYLAND_DISPLAY, and no platform named but neither
// display. A platform that needs none (offscreen, vnc, ...) is Qt's own business.
bool canOpenWindows(const StartEnvironment &env);

// Whether Qt's platform starts here, asked of Qt itself with the program's own arguments: a
// display that is named but cannot be reached (no X server there, a Wayland display without
// Qt's plugin for it) makes Qt abort. Tried in a child process that ends at once; call before
// the program's QApplication exists.
bool platformStarts(int argc, char **argv);

// Runs `attempt` in a child process, its output silenced and without a core file (Qt's
// failure to start is an abort); whether it came back within `limit`. A child still busy then
// is stopped. When no child can be made, true: the caller goes on as if it had not asked.
bool returnsInChild(const std::function<void()> &attempt, std::chrono::milliseconds limit);

// What the start-up prints, on one line, when it cannot open windows.
inline constexpr const char *NoDisplayMessage =
    "nencho: デスクトップの画面 (X または Wayland) がないため起動できません"
    " / a desktop display (X or Wayland) is needed";

// Maps the drives of the --drive X=DIR options, in order. Drive c: is made when missing; every
// letter must then stand for a folder, or the records would be looked for where none can be
// kept. Returns the one line to print and stop with, or "" when every drive is mapped.
std::string mapDrives(const std::vector<std::string> &options);

} // namespace gui
