#pragma once
#include "common/Platform.h"
#include "common/Screen.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <optional>
#include <string>
#include <vector>

namespace ui {

// The registry of long-lived screens. The first touch of a screen creates it and runs its
// load procedure before the touching statement goes on.
class App {
  public:
    using Factory = std::function<std::unique_ptr<Screen>(App &)>;
    explicit App(Platform &platform);
    ~App();

    Platform &platform;
    ScreenObserver *observer = nullptr;

    void registerScreen(const std::string &name, Factory f);
    Screen &form(const std::string &name);
    template <class T> T &form() { return static_cast<T &>(form(T::Name)); }
    bool exists(const std::string &name) const { return screens_.count(name) > 0; }
    Screen *existing(const std::string &name) const;
    std::vector<Screen *> screens() const;

    // Cross-screen operations by name, as the screens' operations are written.
    void push(const std::string &form, const std::string &control, const std::string &value);
    void press(const std::string &form, const std::string &button);
    void select(const std::string &form, const std::string &option);
    void show(const std::string &form);
    void hide(const std::string &form);
    void setVisible(const std::string &form, const std::string &control, bool visible);
    // The records of a company's employee (every employee when `number` is none) were
    // restored, renumbered onto or deleted (`gone`) under the screens: a screen showing a
    // restored employee shows the restored records, and nothing more is stored for a deleted one
    // until the number is registered again (Screen::mayStore).
    void recordsChanged(int32_t company, std::optional<int32_t> number, bool gone);
    // Deletions of the employee key, and new hires under it, so far in this program: a screen
    // loaded before the last one shows someone no longer there.
    unsigned long generation(int32_t key) const {
        auto it = generation_.find(key);
        return it == generation_.end() ? 0 : it->second;
    }
    // Deleted in this program: while no employee file stands under the number, nothing is
    // stored for it.
    bool deleted(int32_t key) const { return deleted_.count(key) > 0; }
    // A new hire registered where no employee file stood: a screen loaded before for the number
    // shows someone else.
    void newHire(int32_t key) { ++generation_[key]; }
    // Tells the message once in the running operation, whichever screen's save refuses first.
    void tellOnce(Screen &s, const std::string &message, const std::string &title);
    // The main screen's choice following a deletion (`gone`), a renumbering or a restore of a
    // company's employee (every employee when `number` is none); set by the main screen, called
    // by the data screen once its files are deleted, copied or restored.
    std::function<void(int32_t company, std::optional<int32_t> number, bool gone)> choiceFollows;
    // Destroys the screen; the next touch creates it anew.
    void unload(const std::string &form);

    // Screens in the order they were created, each with its load run (tests read it).
    std::vector<std::string> loadOrder;

  private:
    std::map<std::string, Factory> factories_;
    std::map<std::string, std::unique_ptr<Screen>> screens_;
    std::vector<std::string> creation_;
    std::map<int32_t, unsigned long> generation_;
    std::set<int32_t> deleted_;
    // The operation and what tellOnce told in it.
    unsigned long toldIn_ = 0;
    std::set<std::string> told_;
    // Unloaded screens live on until the program ends: an END button unloads its own
    // screen while its click is still running.
    std::vector<std::unique_ptr<Screen>> unloaded_;
};

// Every screen of the program.
void registerScreens(App &app);

} // namespace ui
