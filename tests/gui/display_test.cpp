#include "gui/Display.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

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

} // namespace
