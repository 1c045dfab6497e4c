#include "gui/Display.h"

#include <cstdlib>
#include <string_view>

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

} // namespace gui
