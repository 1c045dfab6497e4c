#pragma once
#include "common/Screen.h"

#include <QPointer>
#include <exception>
#include <functional>
#include <map>
#include <vector>

class ScreenWindow;
class QWidget;

// Mirrors the screen model in Qt windows and carries the user's clicks and keys back into it.
// Every step of the model that the user starts goes through call().
class FrontEnd : public ui::ScreenObserver {
  public:
    FrontEnd() = default;
    ~FrontEnd() override;
    FrontEnd(const FrontEnd &) = delete;
    FrontEnd &operator=(const FrontEnd &) = delete;

    // Runs one step of the model. The program's end leaves the event loop at once; a
    // runtime error that escaped its procedure is shown rather than brought down on the user.
    // False when the step did not complete.
    bool call(const std::function<void()> &step, QWidget *parent = nullptr);
    bool ended() const { return ended_; }
    // The window of a screen, when it has one.
    ScreenWindow *windowOf(const ui::Screen &s) const { return window(s); }

    // Where an error that escaped a step goes instead of a message box (the script tool
    // fails the script with it).
    std::function<void(std::exception_ptr)> onEscape;

    void screenCreated(ui::Screen &s) override;
    void screenDestroyed(ui::Screen &s) override;
    void screenVisibility(ui::Screen &s) override;
    void screenCaption(ui::Screen &s) override;
    void controlChanged(ui::Control &c) override;
    void focusRequested(ui::Control &c) override;
    void focusReopened(ui::Screen &s) override;

  private:
    ScreenWindow *window(const ui::Screen &s) const;
    ScreenWindow *windowMade(ui::Screen &s);
    void end();
    bool anyShown() const;

    std::map<const ui::Screen *, ScreenWindow *> windows_;
    std::vector<QPointer<ScreenWindow>> retired_;
    int depth_ = 0;
    bool ended_ = false;
};
