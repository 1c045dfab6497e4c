#pragma once
#include "Headless.h"
#include "WindowRoad.h"
#include "common/App.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// Runs a scenario script against the program with a headless platform. The grammar is in
// tests/README.md.
class ScriptRunner {
  public:
    // `screens` registers the screens; the program's own by default.
    explicit ScriptRunner(const std::function<void(ui::App &)> &screens = ui::registerScreens);
    ~ScriptRunner();

    // Runs the whole script; false at the first failing line, described in `failure`.
    bool run(const std::string &scriptText);
    // Program start: the main screen is created (its load runs) and shown.
    void start();
    // From now on the user's actions go through the program's own Qt windows on the
    // offscreen platform. False in a build without Qt.
    bool useWindows();
    // The program has ended (on the window road also by closing its last window).
    bool ended() const;

    HeadlessPlatform platform;
    std::unique_ptr<ui::App> app;
    std::string failure;

    static std::vector<std::string> tokenize(const std::string &line,
                                             std::vector<bool> *quoted = nullptr);

  private:
    void execute(const std::vector<std::string> &t);
    ui::Control &control(const std::string &dotted);
    // The Tab key on the headless road: the focus moves on in the screen's tab order.
    void tabInModel();
    ui::Screen *keyScreen_ = nullptr; // the screen of the key being pressed
    // A key typed into whatever has the screen's focus, on the headless road.
    void typeInModel(ui::Screen &s, int code);
    void arrowInModel(ui::Screen &s, ui::Arrow a);
    static bool clerkTypesInto(const ui::Control &c);
    size_t checkedMessages_ = 0;
    bool started_ = false;
    std::vector<bool> quoted_;
    // Before the program's screens go, so that their windows go first.
    std::unique_ptr<WindowRoad> window_;
};
