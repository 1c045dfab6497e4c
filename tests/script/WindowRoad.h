#pragma once
#include "common/Screen.h"

#include <functional>
#include <memory>
#include <string>

class HeadlessPlatform;
namespace ui {
class App;
}

// The user's actions done through the program's own Qt windows on the offscreen platform:
// typing, clicks and keys are real Qt events on the widgets, so the windows' own routing runs
// as it does for the clerk. Dialogs and the printer stay those of the headless platform.
class WindowRoad {
  public:
    virtual ~WindowRoad() = default;

    // The program's own start-up: the main screen shown through its window.
    virtual void start(ui::Screen &main) = 0;
    // Steps of the program's own code (show, hide, setting what the clerk cannot reach).
    virtual void program(const std::function<void()> &step) = 0;

    // Types the text into a box (selecting what it held first); a control the clerk cannot
    // type into is set as the program's code would.
    virtual void push(ui::Control &c, const std::string &text) = 0;
    // Types the text into a box, or pastes it, over what it held; the box may take less than
    // all of it. A box the clerk cannot reach takes it as the typing of the headless road.
    virtual void type(ui::TextBox &box, const std::string &text, bool paste) = 0;
    // Clicks the check box when its value is to change.
    virtual void check(ui::CheckBox &c, int value) = 0;
    virtual void select(ui::OptionButton &o) = 0;
    virtual void press(ui::CommandButton &b) = 0;
    virtual void pick(ui::ListBox &l, int row) = 0;
    // Gives the control the focus and sends the key through the application.
    virtual void key(ui::Control &c, int code) = 0;
    // Sends the key into the screen's window as it stands, to whatever has its focus.
    virtual void type(ui::Screen &s, int code) = 0;
    // Sends an arrow key the same way.
    virtual void arrow(ui::Screen &s, ui::Arrow a) = 0;
    // The window's close box.
    virtual void close(ui::Screen &s) = 0;

    // The program ended with its last window.
    virtual bool ended() const = 0;
    // Empty when the window shows what the model holds; otherwise what it shows.
    virtual std::string shownDiffers(const ui::Control &c) const = 0;
    virtual std::string visibilityDiffers(const ui::Control &c) const = 0;
    // Empty when the control's widget has its window's focus; otherwise what has.
    virtual std::string focusDiffers(const ui::Control &c) const = 0;
    // Empty when none of the screen's controls has its window's focus; otherwise which has.
    virtual std::string focusDiffers(const ui::Screen &s) const = 0;
    virtual std::string windowDiffers(const ui::Screen &s) const = 0;
};

// Null in a build without Qt.
std::unique_ptr<WindowRoad> makeWindowRoad(ui::App &app, HeadlessPlatform &platform);
