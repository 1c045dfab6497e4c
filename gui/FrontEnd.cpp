#include "gui/FrontEnd.h"
#include "common/Platform.h"
#include "common/RecordTelling.h"
#include "common/Screen.h"
#include "store/RtError.h"
#include "gui/ScreenWindow.h"

#include <QApplication>
#include <QMessageBox>
#include <cstdio>
#include <cstdlib>

namespace {

QString describe(std::exception_ptr escaped) {
    try {
        std::rethrow_exception(escaped);
    } catch (const rt::RtError &e) {
        return QStringLiteral("実行時エラー '%1':\n\n%2")
            .arg(e.number())
            .arg(QString::fromStdString(e.description()));
    } catch (const std::exception &e) {
        return QString::fromStdString(e.what());
    } catch (...) {
        return QStringLiteral("予期しないエラーが発生しました。");
    }
}

} // namespace

FrontEnd::~FrontEnd() {
    for (auto &[s, w] : windows_)
        delete w;
    for (auto &w : retired_)
        delete w.data();
}

ScreenWindow *FrontEnd::window(const ui::Screen &s) const {
    auto it = windows_.find(&s);
    return it == windows_.end() ? nullptr : it->second;
}

bool FrontEnd::anyShown() const {
    for (auto &[s, w] : windows_)
        if (s->shown()) return true;
    return false;
}

bool FrontEnd::call(const std::function<void()> &step, QWidget *parent) {
    if (ended_) return false;
    QString problem;
    bool done = false;
    ++depth_;
    try {
        // One operation: what it has to tell about records is one box at its end.
        ui::OperationScope operation;
        step();
        done = true;
    } catch (const ui::ProgramEnded &) {
        --depth_;
        ui::dropTellings();
        end();
        return false;
    } catch (...) {
        if (onEscape)
            onEscape(std::current_exception());
        else
            problem = describe(std::current_exception());
    }
    --depth_;
    // Left through an error: what was collected before it is still told.
    if (!ended_) ui::showTellings();
    if (!problem.isEmpty()) {
        std::fprintf(stderr, "nencho: %s\n", problem.toLocal8Bit().constData());
        QMessageBox::critical(parent && parent->isVisible() ? parent : nullptr,
                              QString::fromUtf8(ui::ProgramTitle), problem);
    }
    // A program without a window left could never be used or closed again.
    if (depth_ == 0 && !ended_ && !anyShown()) {
        end();
        return false;
    }
    return done;
}

void FrontEnd::end() {
    if (ended_) return;
    ended_ = true;
    for (auto &[s, w] : windows_)
        w->hide();
    std::fflush(stdout);
    std::fflush(stderr);
    // Ended from inside a dialog of another step: nothing more of that step may run.
    if (depth_ > 0) std::_Exit(0);
    QCoreApplication::exit(0);
}

// A screen gets its window when it is first shown: most screens are created hidden at
// start-up, and a window follows its screen's whole state whenever it is made, so nothing is
// lost by waiting.
void FrontEnd::screenCreated(ui::Screen &) {}

ScreenWindow *FrontEnd::windowMade(ui::Screen &s) {
    if (ScreenWindow *w = window(s)) return w;
    return windows_[&s] = new ScreenWindow(s, *this);
}

void FrontEnd::screenDestroyed(ui::Screen &s) {
    ScreenWindow *w = window(s);
    if (!w) return;
    windows_.erase(&s);
    w->detach();
    // Its own button may still be on the stack: the window goes once the event is over.
    retired_.emplace_back(w);
    w->deleteLater();
}

void FrontEnd::screenVisibility(ui::Screen &s) {
    if (ScreenWindow *w = s.shown() ? windowMade(s) : window(s)) w->syncVisibility();
}

void FrontEnd::screenCaption(ui::Screen &s) {
    if (ScreenWindow *w = window(s)) w->syncWindow();
}

void FrontEnd::controlChanged(ui::Control &c) {
    if (ScreenWindow *w = window(c.screen)) w->syncControl(c);
}

// A hidden screen needs no window for it: once shown, it opens where it starts whatever had the
// focus before.
void FrontEnd::focusRequested(ui::Control &c) {
    if (ScreenWindow *w = c.screen.shown() ? window(c.screen) : nullptr) w->focusControl(c);
}

void FrontEnd::focusReopened(ui::Screen &s) {
    if (ScreenWindow *w = window(s)) w->focusReopened();
}
