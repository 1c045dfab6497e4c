#include "ScriptRunner.h"
#include "PdfPrinter.h"
#include "common/RecordTelling.h"
#include "common/Screen.h"
#include "store/Store.h"
#include "store/Cp932.h"
#include "store/Drive.h"
#include "store/RecordFile.h"
#include "store/RtError.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

namespace fs = std::filesystem;

namespace {

struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[noreturn]] void fail(const std::string &what) {
    throw Failure(what);
}

// The arrow keys by name; nothing for a key code.
std::optional<ui::Arrow> arrowNamed(const std::string &name) {
    if (name == "Up") return ui::Arrow::Up;
    if (name == "Down") return ui::Arrow::Down;
    if (name == "Left") return ui::Arrow::Left;
    if (name == "Right") return ui::Arrow::Right;
    return std::nullopt;
}

int toInt(const std::string &s) {
    try {
        size_t used = 0;
        int v = std::stoi(s, &used);
        if (used != s.size()) fail("not a number: " + s);
        return v;
    } catch (const std::logic_error &) {
        fail("not a number: " + s);
    }
}

void want(size_t n, const std::vector<std::string> &t) {
    if (t.size() != n) fail(t[0] + " takes " + std::to_string(n - 1) + " argument(s)");
}

std::string show(const std::string &s) {
    return "\"" + s + "\"";
}

} // namespace

ScriptRunner::ScriptRunner(const std::function<void(ui::App &)> &screens)
    : app(std::make_unique<ui::App>(platform)) {
    platform.tabKey = [this] { tabInModel(); };
    // Copies of damaged records are kept under names the scripts can expect.
    store::setStampSource([] { return std::string("20261212-193600"); });
    screens(*app);
}

ScriptRunner::~ScriptRunner() = default;

void ScriptRunner::tabInModel() {
    if (keyScreen_) keyScreen_->tabKey();
}

// A key typed on the headless road into whatever has the screen's focus, as its window
// routes it: the control's key rules first, then the box takes what is left of the key.
void ScriptRunner::typeInModel(ui::Screen &s, int code) {
    // The Tab key moves the focus before any key rule sees it, from the screen itself too.
    if (code == 9) {
        s.tabKey();
        return;
    }
    ui::Control *f = s.focused;
    if (!f) {
        // The screen itself: only its default and cancel buttons answer.
        ui::CommandButton *b = code == 13 ? s.defaultButton : code == 27 ? s.cancelButton : nullptr;
        if (b) b->keyPress(code);
        return;
    }
    const int left = f->keyPress(code);
    if (f->kind != ui::Kind::Text || f->look.locked || !f->canHoldFocus()) return;
    static_cast<ui::TextBox *>(f)->typeKey(left);
}

// An arrow key on the headless road: an option group chooses; a box keeps no cursor here, so
// only Right (to the end of the text, ending its selection) and Up and Down (nothing) are
// taken there.
void ScriptRunner::arrowInModel(ui::Screen &s, ui::Arrow a) {
    ui::Control *f = s.focused;
    if (!f || f->arrowKey(a) || f->kind != ui::Kind::Text) return;
    if (a == ui::Arrow::Left) fail("Left in a box: the headless road keeps no cursor");
    if (a == ui::Arrow::Right) static_cast<ui::TextBox *>(f)->deselect();
}

// A box the clerk can type into: shown on a shown screen, enabled and not locked. The
// window road types a push into such a box; other pushes are the program's own.
bool ScriptRunner::clerkTypesInto(const ui::Control &c) {
    return c.kind == ui::Kind::Text && !c.look.locked && c.screen.shown() && c.canHoldFocus();
}

bool ScriptRunner::useWindows() {
    if (!window_) window_ = makeWindowRoad(*app, platform);
    return window_ != nullptr;
}

bool ScriptRunner::ended() const {
    return platform.ended || (window_ && window_->ended());
}

void ScriptRunner::start() {
    started_ = true;
    if (window_) {
        // The main screen's load may end the program (a second copy on a held drive).
        try {
            window_->start(app->form("Form1"));
        } catch (const ui::ProgramEnded &) {
            ui::dropTellings();
        }
        return;
    }
    // The start-up is one operation: what it has to tell is one box.
    try {
        ui::OperationScope operation;
        app->form("Form1").Show();
    } catch (const ui::ProgramEnded &) {
        ui::dropTellings();
    }
}

std::vector<std::string> ScriptRunner::tokenize(const std::string &line,
                                                std::vector<bool> *quoted) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
            ++i;
            continue;
        }
        std::string tok;
        if (quoted) quoted->push_back(line[i] == '"');
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char c = line[i];
                if (c == '\\' && i + 1 < line.size() &&
                    (line[i + 1] == '"' || line[i + 1] == '\\')) {
                    tok += line[i + 1];
                    i += 2;
                } else if (c == '"') {
                    ++i;
                    closed = true;
                    break;
                } else {
                    tok += c;
                    ++i;
                }
            }
            if (!closed) fail("unterminated quote");
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
                tok += line[i++];
        }
        out.push_back(tok);
    }
    return out;
}

namespace {
const std::vector<std::unique_ptr<ui::Control>> NoControls;
} // namespace

ui::Control &ScriptRunner::control(const std::string &dotted) {
    size_t dot = dotted.find('.');
    if (dot == std::string::npos) fail("expected Form.Control: " + dotted);
    std::string form = dotted.substr(0, dot), name = dotted.substr(dot + 1);
    ui::Control *c = app->form(form).find(name);
    if (!c) fail("unknown control " + dotted);
    return *c;
}

bool ScriptRunner::run(const std::string &text) {
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        std::vector<std::string> t;
        try {
            quoted_.clear();
            t = tokenize(line, &quoted_);
            if (t.empty() || t[0][0] == '#') continue;
            execute(t);
        } catch (const Failure &f) {
            failure = "line " + std::to_string(lineNo) + ": " + line + "\n  " + f.what();
            return false;
        } catch (const HeadlessPlatform::Unanswered &u) {
            failure = "line " + std::to_string(lineNo) + ": " + line + "\n  " + u.what();
            return false;
        } catch (const rt::RtError &e) {
            failure = "line " + std::to_string(lineNo) + ": " + line +
                      "\n  unhandled error: " + e.description();
            return false;
        } catch (const std::exception &e) {
            failure = "line " + std::to_string(lineNo) + ": " + line + "\n  " + e.what();
            return false;
        }
    }
    if (!platform.answers.empty()) {
        failure = "end of script: " + std::to_string(platform.answers.size()) +
                  " answer(s) never asked for";
        return false;
    }
    return true;
}

void ScriptRunner::execute(const std::vector<std::string> &t) {
    const std::string &cmd = t[0];

    // Fixture commands may come before the start-up.
    if (cmd == "file") {
        if (t.size() < 2) fail("file takes a path and its lines");
        fs::path p = drive::DriveMap::instance().resolve(t[1]);
        fs::create_directories(p.parent_path());
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        for (size_t i = 2; i < t.size(); ++i)
            out << cp932::fromUtf8(t[i]) << "\r\n";
        return;
    }
    if (cmd == "mkdir") {
        want(2, t);
        fs::create_directories(drive::DriveMap::instance().resolve(t[1]));
        return;
    }
    if (cmd == "map-drive") {
        want(3, t);
        if (t[1].size() != 1 || !std::isalpha(static_cast<unsigned char>(t[1][0])) ||
            std::tolower(static_cast<unsigned char>(t[1][0])) == 'c')
            fail("map-drive takes a drive letter other than c and a folder");
        fs::path dir = drive::DriveMap::instance().resolve(t[2]);
        fs::create_directories(dir);
        drive::DriveMap::instance().map(t[1][0], dir);
        return;
    }
    if (cmd == "start") {
        want(1, t);
        if (started_) fail("already started");
        start();
        return;
    }
    if (!started_) start();

    // "type" into a named box; with a screen's name alone it types to whatever holds the
    // screen's focus (further below), as keys do.
    const bool typesIntoBox =
        (cmd == "type" && t.size() > 1 && t[1].find('.') != std::string::npos) || cmd == "paste";
    bool acts = cmd == "push" || typesIntoBox || cmd == "check" || cmd == "select" ||
                cmd == "press" || cmd == "key" || cmd == "pick" || cmd == "close" ||
                cmd == "show" || cmd == "hide";
    if (acts && ended()) fail("the program has ended");
    // Each command is one operation, as a step of the front end is.
    auto act = [&](auto &&f) {
        try {
            ui::OperationScope operation;
            f();
        } catch (const ui::ProgramEnded &) {
            ui::dropTellings();
        }
    };

    if (cmd == "push") {
        want(3, t);
        ui::Control &c = control(t[1]);
        if (window_)
            window_->push(c, t[2]);
        else if (clerkTypesInto(c))
            // What the clerk types leaves nothing selected, as on the window road.
            act([&] { static_cast<ui::TextBox &>(c).edit(t[2]); });
        else
            act([&] { c.pushText(t[2]); });
    } else if (typesIntoBox) {
        want(3, t);
        ui::Control &c = control(t[1]);
        if (c.kind != ui::Kind::Text) fail(t[1] + " is not a text box");
        auto &box = static_cast<ui::TextBox &>(c);
        if (window_)
            window_->type(box, t[2], cmd == "paste");
        else
            act([&] { box.typeText(t[2]); });
    } else if (cmd == "check") {
        want(3, t);
        ui::Control &c = control(t[1]);
        if (c.kind != ui::Kind::Check) fail(t[1] + " is not a check box");
        auto &box = static_cast<ui::CheckBox &>(c);
        const int value = toInt(t[2]);
        if (window_)
            window_->check(box, value);
        else
            act([&] { box.setValue(value); });
    } else if (cmd == "select") {
        want(2, t);
        ui::Control &c = control(t[1]);
        if (c.kind != ui::Kind::Option) fail(t[1] + " is not an option button");
        auto &option = static_cast<ui::OptionButton &>(c);
        if (window_)
            window_->select(option);
        else
            act([&] { option.setValue(true); });
    } else if (cmd == "press") {
        want(2, t);
        ui::Control &c = control(t[1]);
        if (c.kind != ui::Kind::Command) fail(t[1] + " is not a command button");
        auto &button = static_cast<ui::CommandButton &>(c);
        if (window_)
            window_->press(button);
        else
            act([&] { button.press(); });
    } else if (cmd == "key") {
        want(3, t);
        ui::Control &c = control(t[1]);
        int code = toInt(t[2]);
        if (window_)
            window_->key(c, code);
        else
            act([&] {
                keyScreen_ = &c.screen;
                c.setFocus();
                c.keyPress(code);
                keyScreen_ = nullptr;
            });
    } else if (cmd == "type" || cmd == "type-key") {
        want(3, t);
        ui::Screen *s = app->existing(t[1]);
        if (!s) fail("no screen " + t[1] + " has been opened");
        std::vector<int> codes;
        std::optional<ui::Arrow> arrow;
        if (cmd == "type-key") {
            arrow = arrowNamed(t[2]);
            if (!arrow) codes.push_back(toInt(t[2]));
        } else {
            for (char ch : t[2]) {
                if (ch < 32 || ch >= 127) fail("type takes letters, figures and signs only");
                codes.push_back(ch);
            }
        }
        auto shownNow = [&] {
            if (ended()) fail("the program has ended");
            if (!s->shown()) fail(s->name + " is not shown: no key reaches it");
        };
        if (arrow) {
            shownNow();
            if (window_)
                window_->arrow(*s, *arrow);
            else
                act([&] { arrowInModel(*s, *arrow); });
        }
        for (int code : codes) {
            shownNow();
            if (window_) {
                window_->type(*s, code);
            } else {
                act([&] {
                    keyScreen_ = s;
                    typeInModel(*s, code);
                    keyScreen_ = nullptr;
                });
            }
        }
    } else if (cmd == "pick") {
        want(3, t);
        ui::Control &c = control(t[1]);
        if (c.kind != ui::Kind::List) fail(t[1] + " is not a list");
        auto &l = static_cast<ui::ListBox &>(c);
        int i = toInt(t[2]);
        if (i < 0 || i >= int(l.items().size())) fail("no item " + t[2] + " in " + t[1]);
        if (window_)
            window_->pick(l, i);
        else
            act([&] { l.pick(i); });
    } else if (cmd == "show" || cmd == "hide") {
        want(2, t);
        auto step = [&] { cmd == "show" ? app->show(t[1]) : app->hide(t[1]); };
        if (window_)
            window_->program(step);
        else
            act(step);
    } else if (cmd == "close") {
        want(2, t);
        ui::Screen &s = app->form(t[1]);
        if (window_)
            window_->close(s);
        else
            act([&] { s.closeByUser(); });
    } else if (cmd == "links") {
        if (t.size() != 2 || t[1] != "none") fail("links takes none");
        platform.linksOpen = false;
    } else if (cmd == "printer") {
        if (t.size() < 2 || t.size() != (t[1] == "gone" ? 3u : 2u))
            fail("printer takes pdf, cups, none, gone NAME, unwritable or fixed");
        if (t[1] == "pdf") {
            if (!platform.realPrinter) platform.realPrinter = makePdfPrinter();
            if (!platform.realPrinter) fail("this build has no Qt printer");
        } else if (t[1] == "cups") {
            if (!platform.printing) platform.printing = makeQtPrinting();
            if (!platform.printing) fail("this build has no Qt printer");
        } else if (t[1] == "none" || t[1] == "gone" || t[1] == "unwritable") {
            platform.realPrinter.reset();
            platform.printing.reset();
            platform.recorder.noPrinter = t[1] != "gone";
            platform.recorder.unusable = t[1] == "gone" ? t[2] : "";
            platform.recorder.unwritable = t[1] == "unwritable";
        } else if (t[1] == "fixed") {
            platform.defaultFixed = true;
        } else {
            fail("printer takes pdf, cups, none, gone NAME, unwritable or fixed");
        }
    } else if (cmd == "answer") {
        want(2, t);
        // A bare number answers a message box, a quoted text an input box.
        if (quoted_.at(1))
            platform.answers.push_back(t[1]);
        else if (t[1] == "enter")
            platform.answers.push_back(ui::AnswerEnter);
        else
            platform.answers.push_back(toInt(t[1]));
    } else if (cmd == "expect") {
        want(3, t);
        ui::Control &c = control(t[1]);
        std::string v = c.valueText();
        if (v != t[2]) fail(t[1] + " is " + show(v) + ", expected " + show(t[2]));
        // What the clerk sees must be what the model holds.
        if (window_)
            if (std::string shown = window_->shownDiffers(c); !shown.empty())
                fail(t[1] + " shows " + show(shown) + " in its window");
    } else if (cmd == "expect-visible") {
        want(3, t);
        ui::Control &c = control(t[1]);
        bool v = c.visible();
        if (v != (toInt(t[2]) != 0)) fail(t[1] + " visibility is " + std::to_string(v));
        if (window_)
            if (std::string shown = window_->visibilityDiffers(c); !shown.empty())
                fail(t[1] + " is " + shown + " in its window");
    } else if (cmd == "expect-shown") {
        want(3, t);
        ui::Screen *s = app->existing(t[1]);
        bool v = s && s->shown();
        if (v != (toInt(t[2]) != 0)) fail(t[1] + " shown is " + std::to_string(v));
        if (window_ && s)
            if (std::string shown = window_->windowDiffers(*s); !shown.empty())
                fail(t[1] + "'s window is " + shown);
    } else if (cmd == "expect-nowhere") {
        // No control the clerk can see on the screen shows any of the texts, as a whole or
        // within its text (an amount followed by "円", a count after "内"). A screen that is
        // not shown shows nothing.
        if (t.size() < 3) fail("expect-nowhere takes a screen and texts");
        ui::Screen *s = app->existing(t[1]);
        std::string found;
        for (const auto &c : s && s->shown() ? s->controls() : NoControls) {
            if (!c->visible()) continue;
            std::vector<std::string> shown{c->valueText()};
            if (c->kind == ui::Kind::List) shown = static_cast<ui::ListBox &>(*c).items();
            for (const std::string &v : shown)
                for (size_t i = 2; i < t.size(); ++i)
                    if (!t[i].empty() && v.find(t[i]) != std::string::npos)
                        found += " " + c->name + "=" + show(v);
            if (window_)
                if (std::string w = window_->shownDiffers(*c); !w.empty())
                    found += " " + c->name + " shows " + show(w) + " in its window";
        }
        if (!found.empty()) fail(t[1] + ":" + found);
    } else if (cmd == "expect-caption") {
        want(3, t);
        std::string v = app->form(t[1]).caption();
        if (v != t[2]) fail(t[1] + " caption is " + show(v));
    } else if (cmd == "expect-list") {
        ui::Control &c = control(t.at(1));
        if (c.kind != ui::Kind::List) fail(t[1] + " is not a list");
        auto &items = static_cast<ui::ListBox &>(c).items();
        std::vector<std::string> want(t.begin() + 2, t.end());
        if (items != want) {
            std::string got;
            for (auto &i : items)
                got += " " + show(i);
            fail(t[1] + " holds" + (got.empty() ? " nothing" : got));
        }
        if (window_)
            if (std::string shown = window_->shownDiffers(c); !shown.empty())
                fail(t[1] + " shows " + shown + "in its window");
    } else if (cmd == "expect-message") {
        want(4, t);
        if (checkedMessages_ >= platform.messages.size()) fail("no message box was shown");
        auto &m = platform.messages[checkedMessages_++];
        if (m.style != toInt(t[1]) || m.title != t[2] || m.prompt != t[3])
            fail("message was " + std::to_string(m.style) + " " + show(m.title) + " " +
                 show(m.prompt));
    } else if (cmd == "expect-message-lines") {
        // One box listing several things, one a line.
        if (t.size() < 4) fail("expect-message-lines takes a style, a title and its lines");
        std::string prompt;
        for (size_t i = 3; i < t.size(); ++i)
            prompt += (i > 3 ? "\n" : "") + t[i];
        if (checkedMessages_ >= platform.messages.size()) fail("no message box was shown");
        auto &m = platform.messages[checkedMessages_++];
        if (m.style != toInt(t[1]) || m.title != t[2] || m.prompt != prompt)
            fail("message was " + std::to_string(m.style) + " " + show(m.title) + " " +
                 show(m.prompt));
    } else if (cmd == "expect-no-message") {
        want(1, t);
        if (checkedMessages_ < platform.messages.size()) {
            auto &m = platform.messages[checkedMessages_];
            fail("message shown: " + std::to_string(m.style) + " " + show(m.title) + " " +
                 show(m.prompt));
        }
    } else if (cmd == "expect-input") {
        want(2, t);
        if (platform.inputPrompts.empty() || platform.inputPrompts.back() != t[1])
            fail("last input box was " + (platform.inputPrompts.empty()
                                              ? std::string("none")
                                              : show(platform.inputPrompts.back())));
    } else if (cmd == "expect-beeps") {
        want(2, t);
        if (platform.beeps != toInt(t[1])) fail("beeps: " + std::to_string(platform.beeps));
    } else if (cmd == "expect-ended") {
        want(2, t);
        if (ended() != (toInt(t[1]) != 0))
            fail(std::string("the program has ") + (ended() ? "" : "not ") + "ended");
    } else if (cmd == "expect-tabs") {
        want(2, t);
        if (platform.tabs != toInt(t[1])) fail("tabs sent: " + std::to_string(platform.tabs));
    } else if (cmd == "expect-focus") {
        want(2, t);
        ui::Control &c = control(t[1]);
        ui::Control *f = c.screen.focused;
        if (f != &c) fail("the focus is on " + (f ? c.screen.name + "." + f->name : "nothing"));
        if (window_)
            if (std::string shown = window_->focusDiffers(c); !shown.empty())
                fail("the window's focus is on " + shown);
    } else if (cmd == "expect-no-focus") {
        want(2, t);
        ui::Screen &s = app->form(t[1]);
        if (s.focused) fail("the focus is on " + s.name + "." + s.focused->name);
        if (window_)
            if (std::string shown = window_->focusDiffers(s); !shown.empty())
                fail("the window's focus is on " + shown);
    } else if (cmd == "expect-link") {
        want(2, t);
        if (platform.links.empty() || platform.links.back() != t[1]) fail("last link differs");
    } else if (cmd == "expect-created") {
        std::vector<std::string> want(t.begin() + 1, t.end());
        std::vector<std::string> got;
        for (auto &n : app->loadOrder)
            if (std::find(want.begin(), want.end(), n) != want.end()) got.push_back(n);
        if (got != want) {
            std::string s;
            for (auto &n : got)
                s += " " + n;
            fail("created in the order" + s);
        }
    } else if (cmd == "expect-lines") {
        want(3, t);
        std::vector<std::string> lines;
        try {
            lines = record::readLines(t[1]);
        } catch (const rt::RtError &) {
            fail("no file " + t[1]);
        }
        if (int(lines.size()) != toInt(t[2]))
            fail(t[1] + " has " + std::to_string(lines.size()) + " lines");
    } else if (cmd == "expect-line") {
        want(4, t);
        std::vector<std::string> lines;
        try {
            lines = record::readLines(t[1]);
        } catch (const rt::RtError &) {
            fail("no file " + t[1]);
        }
        int n = toInt(t[2]);
        if (n < 1 || n > int(lines.size())) fail(t[1] + " has no line " + t[2]);
        if (lines[n - 1] != t[3]) fail("line " + t[2] + " is " + show(lines[n - 1]));
    } else if (cmd == "expect-file") {
        if (t.size() < 2) fail("expect-file takes a path and its lines");
        std::vector<std::string> lines;
        try {
            lines = record::readLines(t[1]);
        } catch (const rt::RtError &) {
            fail("no file " + t[1]);
        }
        std::vector<std::string> want(t.begin() + 2, t.end());
        for (size_t i = 0; i < std::max(lines.size(), want.size()); ++i) {
            std::string got = i < lines.size() ? lines[i] : "(none)";
            std::string exp = i < want.size() ? want[i] : "(none)";
            if (got != exp)
                fail("line " + std::to_string(i + 1) + " is " + show(got) + ", expected " +
                     show(exp));
        }
    } else if (cmd == "expect-jobs") {
        want(2, t);
        size_t n = platform.recorder.jobs.size();
        if (int(n) != toInt(t[1])) fail(std::to_string(n) + " print job(s)");
    } else if (cmd == "expect-doc") {
        want(3, t);
        int job = toInt(t[1]);
        auto &names = platform.recorder.jobNames;
        if (job < 1 || job > int(names.size())) fail("no print job " + t[1]);
        if (names[job - 1] != t[2]) fail("print job " + t[1] + " is named " + show(names[job - 1]));
    } else if (cmd == "expect-printed" || cmd == "expect-not-printed") {
        want(3, t);
        int job = toInt(t[1]);
        auto &jobs = platform.recorder.jobs;
        if (job < 1 || job > int(jobs.size())) fail("no print job " + t[1]);
        auto &ops = jobs[job - 1];
        bool found = std::find(ops.begin(), ops.end(), t[2]) != ops.end();
        if (found != (cmd == "expect-printed"))
            fail(std::string(found ? "printed: " : "not printed: ") + show(t[2]));
    } else if (cmd == "expect-no-file") {
        want(2, t);
        if (fs::exists(drive::DriveMap::instance().resolve(t[1]))) fail(t[1] + " exists");
    } else if (cmd == "expect-folder") {
        want(2, t);
        if (!fs::is_directory(drive::DriveMap::instance().resolve(t[1]))) fail("no folder " + t[1]);
    } else {
        fail("unknown command " + cmd);
    }
}
