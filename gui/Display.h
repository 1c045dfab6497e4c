#pragma once
#include <string>

// Whether Qt can open the program's windows at all. Without a display Qt aborts, and the user
// sees a crash where a reason belongs; the start-up asks first.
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

// What the start-up prints, on one line, when it cannot.
inline constexpr const char *NoDisplayMessage =
    "nencho: デスクトップの画面 (X または Wayland) がないため起動できません"
    " / a desktop display (X or Wayland) is needed";

} // namespace gui
