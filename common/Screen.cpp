#include "common/Screen.h"
#include "common/App.h"
#include "common/RecordTelling.h"
#include "common/StoredText.h"
#include "common/Platform.h"
#include "store/Drive.h"
#include "store/Revisions.h"
#include "store/RtError.h"
#include "store/Store.h"
#include "store/Utf8.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

namespace ui {

namespace {
unsigned long operationSerial = 0;
// One entry per open scope, innermost last (null where no screen acts).
std::vector<Screen *> actingScreens;
} // namespace

OperationScope::OperationScope(Screen *acting) : exceptions_(std::uncaught_exceptions()) {
    if (actingScreens.empty()) {
        ++operationSerial;
        store::operationBegan();
    }
    actingScreens.push_back(acting);
}
OperationScope::~OperationScope() {
    actingScreens.pop_back();
    if (!actingScreens.empty()) return;
    // A kept name its question promised is not carried into the next operation, however this
    // one ended.
    store::operationEnded();
    // Leaving through an error (the program's end among them): the caller decides whether
    // what was collected is still shown.
    if (std::uncaught_exceptions() > exceptions_) return;
    try {
        showTellings();
    } catch (...) {
    }
}
unsigned long currentOperation() {
    return operationSerial;
}
bool inOperation() {
    return !actingScreens.empty();
}
Screen *actingScreen() {
    for (auto it = actingScreens.rbegin(); it != actingScreens.rend(); ++it)
        if (*it) return *it;
    return nullptr;
}

namespace {
// Presses running now: a control changed inside one is changed by the program.
int pressesRunning = 0;
// Whether the clerk's own hand changes a control of `s` now: a shown screen, no press running,
// and no operation of another screen around it.
bool clerksHand(const Screen &s) {
    if (pressesRunning > 0 || !s.shown()) return false;
    for (Screen *a : actingScreens)
        if (a && a != &s) return false;
    return true;
}
} // namespace

Screen *clerkScreen() {
    for (Screen *s : actingScreens)
        if (s) return s;
    return nullptr;
}
Screen *pressedBy(const Screen &s) {
    for (auto it = actingScreens.rbegin(); it != actingScreens.rend(); ++it)
        if (*it && *it != &s) return *it;
    return nullptr;
}

Control::Control(Screen &s, Kind k, std::string_view n, std::string_view caption, Rect r, Look &&l)
    : screen(s), kind(k), name(n), place(r), look(std::move(l)), caption_(caption) {}

void Control::changed() {
    screen.notify(*this);
}

void Control::setVisible(bool v) {
    if (look.visible == v) return;
    look.visible = v;
    changed();
}

void Control::setEnabled(bool v) {
    if (look.enabled == v) return;
    look.enabled = v;
    changed();
}

void Control::setColors(int fore, int back) {
    look.fore = fore;
    look.back = back;
    changed();
}

void Control::setCaption(const std::string &c) {
    if (caption_ == c) return;
    caption_ = c;
    changed();
}

int Control::keyPress(int keyAscii) {
    OperationScope operation(&screen);
    Screen &s = screen;
    if (keyAscii == 13 && s.defaultButton && kind != Kind::Command && !ownEnter) {
        s.defaultButton->press();
        return 0;
    }
    if (keyAscii == 27 && s.cancelButton) {
        s.cancelButton->press();
        return 0;
    }
    if (kind == Kind::Command && keyAscii == 13) {
        static_cast<CommandButton *>(this)->press();
        return 0;
    }
    const bool ownProcedure = bool(onKeyPress);
    if (onKeyPress) onKeyPress(keyAscii);
    // The space clicks the button that has the focus, once: a button whose own key
    // procedure took the key has done with it what the key does there.
    if (kind == Kind::Command && keyAscii == 32) {
        if (!ownProcedure) static_cast<CommandButton *>(this)->press();
        return 0;
    }
    return keyAscii;
}

bool Control::arrowKey(Arrow a) {
    if (kind != Kind::Option) return false;
    // The group in tab order, as the Tab key reads it; options that cannot hold the focus
    // are passed over.
    std::vector<Control *> group;
    for (Control *o : screen.tabOrder())
        if (sameGroup(*o) && (o == this || o->canHoldFocus())) group.push_back(o);
    // The option itself is always among them: it is one of its group and may move on.
    const auto at = std::find(group.begin(), group.end(), this);
    const int n = int(group.size());
    const int step = a == Arrow::Down || a == Arrow::Right ? 1 : -1;
    auto *next =
        static_cast<OptionButton *>(group[size_t((int(at - group.begin()) + step + n) % n)]);
    OperationScope operation(&screen);
    next->setFocus();
    next->setValue(true);
    return true;
}

void Control::setFocus() {
    screen.moveFocus(this);
    if (screen.app.observer) screen.app.observer->focusRequested(*this);
}

namespace {
bool focusKind(Kind k) {
    switch (k) {
    case Kind::Label:
    case Kind::Frame:
    case Kind::Progress:
    case Kind::Picture:
        return false;
    default:
        return true;
    }
}
} // namespace

bool Control::tabStop() const {
    if (!focusKind(kind) || !look.tabStop) return false;
    if (kind == Kind::Text) return !look.locked;
    if (kind != Kind::Option) return true;
    // A group of options is one stop: its selected option, or its first one when none that
    // can take the focus is selected (the arrow keys choose within the group).
    if (static_cast<const OptionButton *>(this)->value()) return true;
    // The first in tab order: the lowest tab index, the earlier declared of equal ones (asked
    // for every option a window shows, so the controls are not sorted for it).
    const Control *first = nullptr;
    for (const auto &o : screen.controls()) {
        if (!sameGroup(*o) || !o->canHoldFocus()) continue;
        if (static_cast<const OptionButton *>(o.get())->value()) return false;
        if (!first || o->tabIndex < first->tabIndex) first = o.get();
    }
    return first == this;
}

bool Control::canHoldFocus() const {
    if (!focusKind(kind)) return false;
    for (const Control *x = this; x;) {
        if (!x->visible() || !x->enabled()) return false;
        if (x->look.frame.empty() || x->look.frame == x->name) break;
        const Control *f = screen.find(x->look.frame);
        x = f && f->kind == Kind::Frame ? f : nullptr;
    }
    return true;
}

void TextBox::setText(const std::string &t) {
    blanked_ = false;
    store(t, screen.focused == this);
}

void TextBox::edit(const std::string &t) {
    if (refuses && t != text_) {
        if (const std::optional<std::string> why = refuses(t)) {
            // The window shows the box as it was before the message.
            changed();
            screen.msgBox(*why, MbExclamation, screen.caption());
            return;
        }
    }
    blanked_ = false;
    store(t, false);
    screen.noteTyped(*this);
}

void TextBox::blank() {
    setText("");
    blanked_ = true;
}

void TextBox::select(bool whole) {
    // Only the box that holds the focus starts one; the focus leaving a box ends its selection
    // in one place, Screen::moveFocus.
    if (whole && screen.focused != this) return;
    if (selectedAll_ == whole) return;
    selectedAll_ = whole;
    changed();
}

// A one-line box cannot hold a line break (one pasted in would end up inside a stored
// value); each becomes a blank, whoever sets the text.
void TextBox::store(std::string t, bool selected) {
    if (!look.multiline && stored::holdsLineBreak(t)) t = stored::oneLine(t);
    if (text_ == t && selectedAll_ == selected) return;
    text_ = std::move(t);
    selectedAll_ = selected;
    if (look.maxLength > 0 && utf8::characterCount(text_) < size_t(look.maxLength))
        limitTold_ = false;
    changed();
}

TextBox::Typed TextBox::typedOver(const std::string &before, const std::string &after) const {
    const size_t limit = look.maxLength > 0 ? size_t(look.maxLength) : 0;
    const size_t total = utf8::characterCount(after);
    if (!limit || total <= limit || total <= utf8::characterCount(before))
        return {after, after.size()};
    // The edit replaced the middle of `before`: what both share at the start and at the end
    // stays, whole characters only.
    size_t head = 0;
    while (head < before.size() && head < after.size() && before[head] == after[head])
        ++head;
    while (head > 0 && head < after.size() && utf8::continues(after[head]))
        --head;
    size_t tail = 0;
    const size_t most = std::min(before.size(), after.size()) - head;
    while (tail < most && before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
        ++tail;
    while (tail > 0 && utf8::continues(after[after.size() - tail]))
        --tail;
    const std::string_view inserted(after.data() + head, after.size() - head - tail);
    const size_t kept = total - utf8::characterCount(inserted);
    const size_t room = kept < limit ? limit - kept : 0;
    const size_t fits = utf8::prefixLength(inserted, room);
    Typed typed;
    typed.text = after.substr(0, head);
    typed.text.append(inserted.substr(0, fits));
    typed.cursor = typed.text.size();
    typed.text.append(after, after.size() - tail, tail);
    typed.cut = fits < inserted.size();
    return typed;
}

void TextBox::typeText(const std::string &t) {
    const Typed typed = typedOver("", t);
    edit(typed.text);
    if (typed.cut) tellLimit();
}

void TextBox::typeKey(int code) {
    const std::string before = selectedAll_ ? std::string() : text_;
    std::string t = before;
    bool cut = false;
    if (code == 8) {
        // One character off the end (a UTF-8 sequence whole).
        while (!t.empty() && utf8::continues(t.back()))
            t.pop_back();
        if (!t.empty()) t.pop_back();
    } else if (code >= 32 && code < 127) {
        t += char(code);
        Typed typed = typedOver(before, t);
        t = std::move(typed.text);
        cut = typed.cut;
    } else {
        return;
    }
    edit(t);
    // A full box takes no more keys and says so once while it stays full, as the window does.
    if (cut) tellLimitOnce();
}

void TextBox::tellLimit() {
    limitTold_ = true;
    screen.msgBox("この欄は " + std::to_string(look.maxLength) + " 文字までです。", MbExclamation,
                  screen.caption());
}

void CommandButton::press() {
    OperationScope operation(&screen);
    const bool noted = edits && clerksHand(screen);
    if (noted) ++screen.noting_;
    ++pressesRunning;
    try {
        if (onClick) onClick();
    } catch (...) {
        --pressesRunning;
        if (noted) --screen.noting_;
        throw;
    }
    --pressesRunning;
    if (noted) --screen.noting_;
}

void OptionButton::setValue(bool v) {
    if (!v) {
        if (value_) {
            value_ = false;
            changed();
        }
        return;
    }
    if (value_) return;
    if (clerksHand(screen)) screen.noteChanged(*this);
    for (auto &c : screen.controls())
        if (c.get() != this && sameGroup(*c)) {
            auto *o = static_cast<OptionButton *>(c.get());
            if (o->value_) {
                o->value_ = false;
                o->changed();
            }
        }
    value_ = true;
    changed();
    OperationScope operation(&screen);
    if (onClick) onClick();
}

void OptionButton::pushText(const std::string &t) {
    setValue(t == "1" || t == "True");
}

void CheckBox::setValue(int v) {
    if (value_ == v) return;
    if (clerksHand(screen)) screen.noteChanged(*this);
    value_ = v;
    changed();
    OperationScope operation(&screen);
    if (onClick) onClick();
}

void CheckBox::pushText(const std::string &t) {
    setValue(std::stoi(t));
}

void ListBox::clear() {
    items_.clear();
    shared_.reset();
    index_ = -1;
    ++clears_;
    changed();
}

void ListBox::addItem(std::string item) {
    if (shared_) {
        items_ = *shared_;
        shared_.reset();
    }
    items_.push_back(std::move(item));
    changed();
}

void ListBox::setItems(std::shared_ptr<const std::vector<std::string>> items) {
    items_.clear();
    shared_ = std::move(items);
    index_ = -1;
    ++clears_;
    changed();
}

void ListBox::pick(int i) {
    if (i < 0 || i >= int(items().size()))
        throw std::out_of_range(name + ": no item " + std::to_string(i));
    index_ = i;
    changed();
    OperationScope operation(&screen);
    if (onClick) onClick();
}

void ListBox::deselect() {
    if (index_ == -1) return;
    index_ = -1;
    changed();
}

std::string ListBox::selectedText() const {
    const std::vector<std::string> &all = items();
    return index_ >= 0 && index_ < int(all.size()) ? all[size_t(index_)] : std::string();
}

void ProgressBar::setValue(int v) {
    if (value_ == v) return;
    value_ = v;
    changed();
}

void DriveList::setDrive(const std::string &d) {
    if (drive_ == d) return;
    drive_ = d;
    changed();
    OperationScope operation(&screen);
    if (onClick) onClick();
}

Screen::Screen(App &a, std::string n, std::string caption, int w, int h)
    : app(a), name(std::move(n)), width(w), height(h), caption_(std::move(caption)) {}

void Screen::setCaption(const std::string &c) {
    caption_ = c;
    if (app.observer) app.observer->screenCaption(*this);
}

void Screen::setBackColor(int rgb) {
    back = rgb;
    if (app.observer) app.observer->screenCaption(*this);
}

void Screen::Show() {
    // A screen opens the same way every time: the focus it had when it was hidden (most
    // often on the button that hid it, where the next key would press it) stays behind.
    if (!shown_) moveFocus(openingFocus());
    shown_ = true;
    if (app.observer) app.observer->screenVisibility(*this);
}

void Screen::Hide() {
    shown_ = false;
    if (app.observer) app.observer->screenVisibility(*this);
}

void Screen::closeByUser() {
    int cancel = 0;
    Form_QueryUnload(cancel, UnloadMode::User);
    if (!cancel) Hide();
}

void Screen::Form_QueryUnload(int &, UnloadMode) {}

bool Screen::clerkSeesWhatIsStored() const {
    return clerkScreen() == this;
}

bool Screen::changedSince(int32_t key, uint64_t asOf) const {
    // Nothing written anywhere since: no path to look up.
    if (store::lastChange() <= asOf) return false;
    try {
        if (store::revisionOf(store::employeeRecord(key).path()) > asOf) return true;
        for (const std::string &path : shownRecords(key))
            if (store::revisionOf(path) > asOf) return true;
    } catch (const std::exception &) {
        // A key beyond the file numbers names no file: nothing to compare.
    }
    return false;
}

void Screen::sourceLoading() {
    loading_.emplace(currentOperation(), store::lastChange());
}

void Screen::sourceLoaded(int32_t key) {
    source_.key = key;
    source_.shown = true;
    source_.stale = false;
    source_.generation = app.generation(key);
    // A load counts only what stood before its read; a save, what it wrote.
    source_.asOf =
        loading_ && loading_->first == currentOperation() ? loading_->second : store::lastChange();
    loading_.reset();
    source_.loadFailed = false;
    typed_.clear();
}

bool Screen::mayStoreOverUnread(const store::RecordId &id) {
    if (!source_.loadFailed) return true;
    if (!store::peek(id).whole()) return true;
    // Another operation's save loaded the record again first, once it changed (mayStore): one
    // that still finds the load failed leaves the record.
    if (!clerkSeesWhatIsStored()) return false;
    std::string path, keptAs;
    try {
        path = id.path();
        keptAs = store::keptCopyPath(path);
    } catch (const std::exception &) {
        return false;
    }
    const int answer =
        msgBox(record::unreadReplaceQuestion(id, keptAs), MbQuestion | MbOkCancel, caption());
    if (answer != AnswerOk) return false;
    try {
        files::copy(path, keptAs);
    } catch (const rt::RtError &e) {
        msgBox(e.description(), MbExclamation, caption());
        return false;
    }
    return true;
}

void Screen::sourceCleared() {
    source_.shown = false;
    typed_.clear();
}

bool Screen::showsCurrentRecords(int32_t key) const {
    // (A deletion since is refused by the check before it asks this.)
    return source_.key == key && source_.shown && !source_.stale &&
           !changedSince(key, source_.asOf);
}

bool Screen::employeeGone(int32_t key) const {
    // Deleted since the load, whoever was registered under the number since: a new hire.
    if (source_.key == key && source_.generation != app.generation(key)) return true;
    // Deleted here, for a screen loaded before or for another: gone while no employee file stands
    // under the number again (a registration or a restore puts one back).
    if (!app.deleted(key)) return false;
    try {
        switch (store::leftAt(store::employeeRecord(key).path())) {
        case store::Left::Nothing:
            return true;
        case store::Left::Something:
            return false;
        case store::Left::Unknown:
            return !store::employeeExists(key);
        }
    } catch (const std::exception &) {
    }
    return false;
}

bool Screen::mayStore(std::optional<int32_t> key, const std::string &title) {
    if (!key) return true;
    if (employeeGone(*key)) {
        app.tellOnce(*this, record::GoneEmployeeMessage, title);
        return false;
    }
    if (clerkSeesWhatIsStored()) {
        // Cleared since or not, the boxes were shown, and typed into, for the employee last
        // loaded: numbers pushed into them since (a company chosen on the main screen) name
        // someone else.
        if (source_.key && *source_.key != *key) {
            app.tellOnce(*this, record::OtherEmployeeMessage, title);
            return false;
        }
        if (!ownSaveTakesChangedRecords()) return true;
    }
    if (showsCurrentRecords(*key)) return true;
    return reloadKeepingEdits(*key);
}

bool Screen::reloadKeepingEdits(int32_t key) {
    std::vector<std::pair<Control *, std::string>> kept;
    std::vector<int32_t> dropped;
    for (const auto &[c, forKey] : typed_) {
        if (forKey == key)
            kept.emplace_back(c, c->valueText());
        else if (forKey && std::find(dropped.begin(), dropped.end(), *forKey) == dropped.end())
            dropped.push_back(*forKey);
    }
    loadFromRecords();
    if (!showsCurrentRecords(key)) return false;
    for (const auto &[c, value] : kept) {
        putBackValue(*c, value);
        noteChanged(*c);
    }
    putBackPushes();
    // What was typed or chosen while the boxes named another employee is not this one's: the
    // load took it away, and the clerk hears of it.
    for (int32_t other : dropped)
        ui::tellWithRecords(caption() + "の画面で" + record::employeeWords(other) +
                            "のために入力した内容は、" + record::employeeWords(key) +
                            "の記録を読み込んだため、取り消しました。");
    return true;
}

void Screen::putBackValue(Control &c, const std::string &value) {
    switch (c.kind) {
    case Kind::Text:
        static_cast<TextBox &>(c).edit(value);
        break;
    case Kind::Option: {
        auto &o = static_cast<OptionButton &>(c);
        if (value != "1") {
            o.setValue(false);
        } else if (o.value()) {
            // Chosen already by the load: what it stands for is set again by its click.
            OperationScope operation(&c.screen);
            if (o.onClick) o.onClick();
        } else {
            o.setValue(true);
        }
        break;
    }
    case Kind::Check:
        static_cast<CheckBox &>(c).setValue(value == "1" ? 1 : 0);
        break;
    case Kind::Command:
    case Kind::Label:
        c.setCaption(value);
        break;
    default:
        break;
    }
}

void Screen::recordsRestored() {
    if (!source_.key) return;
    // The records put back are his, whatever was deleted before.
    source_.generation = app.generation(*source_.key);
    // Cleared or not: a clear stored now would undo the restore. (Boxes that name another
    // employee now load him at their next save: the restore changed his files.)
    if (boxesKey() == source_.key) reloadKeepingEdits(*source_.key);
}

void Screen::noteChanged(Control &c) {
    // The clerk types for the employee whose records the boxes were loaded with: a company
    // chosen on the main screen since moves the number boxes, not what the screen shows.
    const std::optional<int32_t> key = source_.key ? source_.key : boxesKey();
    for (auto &[b, forKey] : typed_)
        if (b == &c) {
            forKey = key;
            return;
        }
    typed_.emplace_back(&c, key);
}

bool Screen::clerkChanged(const Control &c) const {
    return std::any_of(typed_.begin(), typed_.end(),
                       [&](const auto &entry) { return entry.first == &c; });
}

bool Screen::clerkChangedFor(int32_t key) const {
    return std::any_of(typed_.begin(), typed_.end(),
                       [&](const auto &entry) { return entry.second == key; });
}

void Screen::tellTypingTaken(const std::string &why) {
    std::vector<int32_t> told;
    for (const auto &[c, forKey] : typed_)
        if (forKey && std::find(told.begin(), told.end(), *forKey) == told.end()) {
            told.push_back(*forKey);
            ui::tellWithRecords(caption() + "の画面で" + record::employeeWords(*forKey) +
                                "のために入力した内容は、" + why);
        }
}

void Screen::editButtons(std::initializer_list<CommandButton *> buttons) {
    for (CommandButton *b : buttons)
        b->edits = true;
}

void Screen::notePush(Control &c, const std::string &value, const std::string &before) {
    if (pushesOperation_ != currentOperation()) {
        pushesOperation_ = currentOperation();
        pushes_.clear();
        pushedOver_.clear();
    }
    pushes_.emplace_back(&c, value);
    if (std::none_of(pushedOver_.begin(), pushedOver_.end(),
                     [&](const auto &p) { return p.first == &c; }))
        pushedOver_.emplace_back(&c, before);
}

void Screen::takeBackPushes() {
    if (pushesOperation_ != currentOperation()) return;
    const auto over = pushedOver_;
    pushes_.clear();
    pushedOver_.clear();
    for (auto it = over.rbegin(); it != over.rend(); ++it)
        it->first->pushText(it->second);
}

void Screen::putBackPushes() {
    if (pushesOperation_ != currentOperation()) return;
    const auto pushes = pushes_;
    for (const auto &[c, value] : pushes)
        c->pushText(value);
}

Screen::Held Screen::holdAll() const {
    Held h;
    h.values.reserve(controls_.size());
    for (const auto &c : controls_) {
        Held::Value v{c.get(), c->caption_, "", false, 0, c->look};
        if (c->kind == Kind::Text) {
            const auto &box = static_cast<const TextBox &>(*c);
            v.text = box.text_;
            v.blanked = box.blanked_;
        } else if (c->kind == Kind::Option) {
            v.value = static_cast<const OptionButton &>(*c).value_ ? 1 : 0;
        } else if (c->kind == Kind::Check) {
            v.value = static_cast<const CheckBox &>(*c).value_;
        }
        h.values.push_back(std::move(v));
    }
    h.source = {source_.key,        source_.shown, source_.stale,
                source_.generation, source_.asOf,  source_.loadFailed};
    h.typed = typed_;
    h.pushesOperation = pushesOperation_;
    h.pushes = pushes_;
    h.pushedOver = pushedOver_;
    h.focused = focused;
    return h;
}

void Screen::putBackAll(const Held &h) {
    for (const Held::Value &v : h.values) {
        Control &c = *v.control;
        c.caption_ = v.caption;
        c.look = v.look;
        if (c.kind == Kind::Text) {
            auto &box = static_cast<TextBox &>(c);
            box.text_ = v.text;
            box.blanked_ = v.blanked;
            box.selectedAll_ = false;
        } else if (c.kind == Kind::Option) {
            static_cast<OptionButton &>(c).value_ = v.value != 0;
        } else if (c.kind == Kind::Check) {
            static_cast<CheckBox &>(c).value_ = v.value;
        }
        if (app.observer) app.observer->controlChanged(c);
    }
    source_.key = h.source.key;
    source_.shown = h.source.shown;
    source_.stale = h.source.stale;
    source_.generation = h.source.generation;
    source_.asOf = h.source.asOf;
    source_.loadFailed = h.source.loadFailed;
    typed_ = h.typed;
    pushesOperation_ = h.pushesOperation;
    pushes_ = h.pushes;
    pushedOver_ = h.pushedOver;
    moveFocus(h.focused, false);
}

void Screen::ReturnNext(int keyAscii) {
    if (keyAscii == 13) platform().sendTab();
}

std::vector<Control *> Screen::tabOrder() const {
    std::vector<Control *> order;
    order.reserve(controls_.size());
    for (auto &c : controls_)
        order.push_back(c.get());
    std::stable_sort(order.begin(), order.end(),
                     [](const Control *a, const Control *b) { return a->tabIndex < b->tabIndex; });
    return order;
}

Control *Screen::nextTabStop(const Control *from) const {
    const std::vector<Control *> order = tabOrder();
    const size_t n = order.size();
    auto at = std::find(order.begin(), order.end(), from);
    size_t i = at == order.end() ? 0 : size_t(at - order.begin()) + 1;
    for (size_t step = 0; step < n; ++step, ++i)
        if (Control *c = order[i % n]; c->tabStop() && c->canHoldFocus()) return c;
    return nullptr;
}

Control *Screen::tabKey() {
    Control *next = nextTabStop(focused);
    if (next) next->setFocus();
    return next;
}

Control *Screen::openingFocus() const {
    for (Control *c : tabOrder())
        if (c->kind != Kind::Command && c->tabStop() && c->canHoldFocus()) return c;
    return nullptr;
}

void Screen::moveFocus(Control *to, bool selectText) {
    Control *left = focused;
    focused = to;
    // The one place where the focus leaving a box ends its selection, whoever moved it; the
    // window follows.
    if (left && left != to && left->kind == Kind::Text) static_cast<TextBox *>(left)->deselect();
    if (selectText && to && to->kind == Kind::Text) static_cast<TextBox *>(to)->selectAll();
}

void Screen::focusAsOpened() {
    moveFocus(openingFocus());
    if (shown_ && app.observer) app.observer->focusReopened(*this);
}

void Screen::followFocus(Control &c) {
    moveFocus(&c, false);
}

void Screen::returnNextOn(std::initializer_list<std::reference_wrapper<TextBox>> boxes) {
    for (TextBox &b : boxes)
        b.onKeyPress = [this](int &k) { ReturnNext(k); };
}

void Screen::tabOrderLast(std::initializer_list<Control *> order) {
    int next = int(controls_.size());
    for (Control *c : order)
        c->tabIndex = next++;
}

Control *Screen::find(const std::string &n) const {
    auto it = byName_.find(n);
    return it == byName_.end() ? nullptr : it->second;
}

Control &Screen::control(const std::string &n) const {
    if (Control *c = find(n)) return *c;
    throw std::logic_error(name + " has no control " + n);
}

Platform &Screen::platform() const {
    return app.platform;
}

void Screen::beep() {
    platform().beep();
}

void Screen::endProgram(bool withBeep) {
    if (withBeep) platform().beep();
    platform().endProgram();
    throw ProgramEnded{};
}

int Screen::msgBox(const std::string &prompt, int style, const std::string &title) {
    return platform().msgBoxFor(*this, prompt, style, title);
}

std::string Screen::inputBox(const std::string &prompt, const std::string &title,
                             const std::string &initial) {
    return platform().inputBoxFor(*this, prompt, title, initial);
}

void Screen::notify(Control &c) {
    // What the clerk's edit button changes is his (its own caption included).
    if (noting_ > 0 && c.kind != Kind::Frame && c.kind != Kind::Progress) noteChanged(c);
    if (app.observer) app.observer->controlChanged(c);
}

template <class T>
T &Screen::add(Kind k, std::string_view n, std::string_view caption, Rect r, Look &&l) {
    auto c = std::make_unique<T>(*this, k, n, caption, r, std::move(l));
    // One look-up, keyed by the control's own name: screens declare thousands of controls at
    // the start-up.
    auto [slot, fresh] = byName_.try_emplace(c->name, c.get());
    if (!fresh) throw std::logic_error(name + ": control " + c->name + " declared twice");
    c->tabIndex = c->look.tab >= 0 ? c->look.tab : int(controls_.size());
    T &ref = *c;
    try {
        controls_.push_back(std::move(c));
    } catch (...) {
        byName_.erase(slot);
        throw;
    }
    return ref;
}

TextBox &Screen::addText(std::string_view n, Rect r, Look l) {
    return add<TextBox>(Kind::Text, n, "", r, std::move(l));
}
Label &Screen::addLabel(std::string_view n, std::string_view c, Rect r, Look l) {
    return add<Label>(Kind::Label, n, c, r, std::move(l));
}
CommandButton &Screen::addCommand(std::string_view n, std::string_view c, Rect r, Look l) {
    return add<CommandButton>(Kind::Command, n, c, r, std::move(l));
}
OptionButton &Screen::addOption(std::string_view n, std::string_view c, Rect r, Look l) {
    return add<OptionButton>(Kind::Option, n, c, r, std::move(l));
}
CheckBox &Screen::addCheck(std::string_view n, std::string_view c, Rect r, Look l) {
    return add<CheckBox>(Kind::Check, n, c, r, std::move(l));
}
ListBox &Screen::addList(std::string_view n, Rect r, Look l) {
    return add<ListBox>(Kind::List, n, "", r, std::move(l));
}
Frame &Screen::addFrame(std::string_view n, std::string_view c, Rect r, Look l) {
    return add<Frame>(Kind::Frame, n, c, r, std::move(l));
}
ProgressBar &Screen::addProgress(std::string_view n, Rect r, Look l) {
    return add<ProgressBar>(Kind::Progress, n, "", r, std::move(l));
}
DriveList &Screen::addDriveList(std::string_view n, Rect r, Look l) {
    return add<DriveList>(Kind::DriveList, n, "", r, std::move(l));
}
Picture &Screen::addPicture(std::string_view n, Rect r, Look l) {
    return add<Picture>(Kind::Picture, n, "", r, std::move(l));
}

} // namespace ui
