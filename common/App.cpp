#include "common/App.h"
#include "common/RecordTelling.h"

#include <stdexcept>

namespace ui {

App::App(Platform &p) : platform(p) {
    installRecordTeller(*this);
}

App::~App() {
    removeRecordTeller(*this);
    // Screens go in reverse order of creation; the front end is told first.
    for (auto it = creation_.rbegin(); it != creation_.rend(); ++it) {
        auto s = screens_.find(*it);
        if (s == screens_.end()) continue;
        if (observer) observer->screenDestroyed(*s->second);
        screens_.erase(s);
    }
}

void App::registerScreen(const std::string &name, Factory f) {
    factories_[name] = std::move(f);
}

Screen *App::existing(const std::string &name) const {
    auto it = screens_.find(name);
    return it == screens_.end() ? nullptr : it->second.get();
}

std::vector<Screen *> App::screens() const {
    std::vector<Screen *> out;
    for (auto &n : creation_)
        if (auto *s = existing(n)) out.push_back(s);
    return out;
}

Screen &App::form(const std::string &name) {
    if (Screen *s = existing(name)) return *s;
    auto f = factories_.find(name);
    if (f == factories_.end()) throw std::logic_error("no screen " + name);
    auto owned = f->second(*this);
    Screen &s = *owned;
    // Registered before its load runs, so the load may touch its own screen again.
    screens_[name] = std::move(owned);
    creation_.push_back(name);
    if (observer) observer->screenCreated(s);
    loadOrder.push_back(name);
    s.Form_Load();
    return s;
}

void App::push(const std::string &f, const std::string &c, const std::string &value) {
    Screen &s = form(f);
    Control &control = s.control(c);
    const std::string before = control.valueText();
    control.pushText(value);
    if (Screen *by = actingScreen(); by && by != &s) s.notePush(control, value, before);
}

void App::recordsChanged(int32_t company, std::optional<int32_t> number, bool gone) {
    for (int32_t n = number ? *number : 1; n <= (number ? *number : 99); ++n) {
        const int32_t key = company * 100 + n;
        if (gone) {
            ++generation_[key];
            deleted_.insert(key);
        }
    }
    if (gone) return;
    for (Screen *s : screens()) {
        const std::optional<int32_t> key = s->sourceKey();
        if (key && *key / 100 == company && (!number || *key % 100 == *number))
            s->recordsRestored();
    }
}

void App::tellOnce(Screen &s, const std::string &message, const std::string &title) {
    // Every message told in the operation, not the last one alone: a month's two saves tell
    // 保険等's and 扶養控除等's refusals in turn.
    if (toldIn_ != currentOperation() || !inOperation()) {
        toldIn_ = currentOperation();
        told_.clear();
    }
    if (!told_.insert(message).second) return;
    s.msgBox(message, MbExclamation, title);
}

void App::press(const std::string &f, const std::string &b) {
    Control &c = form(f).control(b);
    if (c.kind != Kind::Command) throw std::logic_error(f + "." + b + " is not a button");
    static_cast<CommandButton &>(c).press();
}

void App::select(const std::string &f, const std::string &o) {
    Control &c = form(f).control(o);
    if (c.kind != Kind::Option) throw std::logic_error(f + "." + o + " is not an option");
    static_cast<OptionButton &>(c).setValue(true);
}

void App::setVisible(const std::string &f, const std::string &c, bool visible) {
    form(f).control(c).setVisible(visible);
}

void App::show(const std::string &f) {
    form(f).Show();
}
void App::hide(const std::string &f) {
    form(f).Hide();
}

void App::unload(const std::string &f) {
    auto it = screens_.find(f);
    if (it == screens_.end()) return;
    if (observer) observer->screenDestroyed(*it->second);
    unloaded_.push_back(std::move(it->second));
    screens_.erase(it);
    std::erase(creation_, f);
}

} // namespace ui
