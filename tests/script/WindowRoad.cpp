#include "WindowRoad.h"

#ifdef NENCHO_SCRIPT_PDF
// Mouse clicks go in through the window, as the windowing system delivers them: to whatever
// widget is under the point.
#define QTEST_QPA_MOUSE_HANDLING
#include "Headless.h"
#include "Offscreen.h"
#include "common/App.h"
#include "gui/FrontEnd.h"
#include "gui/QtPlatform.h"
#include "gui/ScreenWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QWindow>
#include <stdexcept>
#include <utility>

namespace {

[[noreturn]] void refuse(const ui::Control &c, const std::string &why) {
    throw std::runtime_error(c.screen.name + "." + c.name + " " + why);
}

QString qs(const std::string &s) {
    return QString::fromStdString(s);
}

Qt::Key qtKeyFor(ui::Arrow a) {
    switch (a) {
    case ui::Arrow::Left:
        return Qt::Key_Left;
    case ui::Arrow::Up:
        return Qt::Key_Up;
    case ui::Arrow::Right:
        return Qt::Key_Right;
    case ui::Arrow::Down:
        return Qt::Key_Down;
    }
    return Qt::Key_unknown;
}

// Whether a box shows the whole of a text that is not empty selected.
bool wholeSelected(const QWidget *x) {
    if (auto *e = qobject_cast<const QLineEdit *>(x))
        return !e->text().isEmpty() && e->selectedText() == e->text();
    if (auto *p = qobject_cast<const QPlainTextEdit *>(x)) {
        const QTextCursor c = p->textCursor();
        const int end = p->document()->characterCount() - 1;
        return end > 0 && c.selectionStart() == 0 && c.selectionEnd() == end;
    }
    return false;
}

class QtWindowRoad : public WindowRoad {
  public:
    QtWindowRoad(ui::App &app, HeadlessPlatform &platform) : app_(app), platform_(platform) {
        startOffscreenApplication();
        front_ = std::make_unique<FrontEnd>();
        front_->onEscape = [this](std::exception_ptr e) {
            if (!escaped_) escaped_ = e;
        };
        app_.observer = front_.get();
        platform_.tabKey = [] { QtPlatform::pressTab(); };
    }
    ~QtWindowRoad() override {
        app_.observer = nullptr;
        platform_.tabKey = nullptr;
        front_.reset();
        settle();
    }

    void start(ui::Screen &main) override {
        act([&] { front_->call([&] { main.Show(); }); });
    }

    void program(const std::function<void()> &step) override {
        act([&] { front_->call(step); });
    }

    void push(ui::Control &c, const std::string &text) override {
        QWidget *x = c.kind == ui::Kind::Text && !c.look.locked ? reachable(c) : nullptr;
        if (!x) {
            program([&] { c.pushText(text); });
            return;
        }
        act([&] { typeOver(c, x, qs(text), false); });
        if (!front_->ended() && c.valueText() != text)
            refuse(c, "holds \"" + c.valueText() + "\" after typing \"" + text + "\"");
    }

    void type(ui::TextBox &box, const std::string &text, bool paste) override {
        QWidget *x = !box.look.locked ? reachable(box) : nullptr;
        if (!x) {
            program([&] { box.typeText(text); });
            return;
        }
        act([&] { typeOver(box, x, qs(text), paste); });
    }

    void check(ui::CheckBox &c, int value) override {
        if (c.value() == value) return;
        QWidget *x = reachable(c);
        if (!x) {
            program([&] { c.setValue(value); });
            return;
        }
        clickIndicator(x, QStyle::PM_IndicatorWidth);
        if (!front_->ended() && c.value() != value)
            refuse(c, "is " + std::to_string(c.value()) + " after a click");
    }

    void select(ui::OptionButton &o) override {
        QWidget *x = reachable(o);
        if (!x) {
            program([&] { o.setValue(true); });
            return;
        }
        clickIndicator(x, QStyle::PM_ExclusiveIndicatorWidth);
        if (!front_->ended() && !o.value()) refuse(o, "is not selected after a click");
    }

    void press(ui::CommandButton &b) override {
        QWidget *x = reachable(b);
        if (!x) {
            // A button the clerk cannot see is pressed by the program's own code.
            program([&] { b.press(); });
            return;
        }
        act([&] { QTest::mouseClick(x, Qt::LeftButton, {}, x->rect().center()); });
    }

    void pick(ui::ListBox &l, int row) override {
        QWidget *x = reachable(l);
        if (!x) {
            program([&] { l.pick(row); });
            return;
        }
        auto *list = static_cast<QListWidget *>(x);
        QListWidgetItem *item = list->item(row);
        if (!item) refuse(l, "shows no row " + std::to_string(row));
        act([&] {
            list->scrollToItem(item);
            const QRect r = list->visualItemRect(item);
            if (r.isEmpty()) refuse(l, "does not lay out row " + std::to_string(row));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
        });
    }

    void key(ui::Control &c, int code) override {
        if (!c.screen.shown())
            throw std::runtime_error(c.screen.name + " is not shown: no key reaches " + c.name);
        if (code < 0 || ScreenWindow::qtKeyFor(code) == Qt::Key_unknown ||
            (code < 32 && ScreenWindow::qtKeyFor(code) < 32))
            refuse(c, "gets no key " + std::to_string(code));
        QWidget *x = reachable(c);
        if (!x) {
            // A hidden control never holds the focus: only its key procedure can be run.
            program([&] {
                c.setFocus();
                c.keyPress(code);
            });
            return;
        }
        act([&] {
            // The focus given as the program gives it, on both roads.
            front_->call([&] { c.setFocus(); });
            if (QApplication::focusWidget() != x) refuse(c, "cannot take the focus");
            QWindow *win = x->window()->windowHandle();
            if (code >= 32 && code < 127)
                QTest::keyClick(win, char(code));
            else
                QTest::keyClick(win, Qt::Key(ScreenWindow::qtKeyFor(code)));
        });
    }

    void type(ui::Screen &s, int code) override {
        ScreenWindow *w = front_->windowOf(s);
        if (!w || !w->isVisible())
            throw std::runtime_error(s.name + " is not shown: no key reaches it");
        act([&] {
            activate(w);
            QWindow *win = w->windowHandle();
            if (code >= 32 && code < 127)
                QTest::keyClick(win, char(code));
            else
                QTest::keyClick(win, Qt::Key(ScreenWindow::qtKeyFor(code)));
        });
    }

    void arrow(ui::Screen &s, ui::Arrow a) override {
        ScreenWindow *w = front_->windowOf(s);
        if (!w || !w->isVisible())
            throw std::runtime_error(s.name + " is not shown: no key reaches it");
        act([&] {
            activate(w);
            QTest::keyClick(w->windowHandle(), qtKeyFor(a));
        });
    }

    void close(ui::Screen &s) override {
        ScreenWindow *w = front_->windowOf(s);
        if (!w || !w->isVisible()) {
            program([&] { s.closeByUser(); });
            return;
        }
        act([&] {
            activate(w);
            // What the window manager's close box sends.
            QCloseEvent e;
            QCoreApplication::sendEvent(w->windowHandle(), &e);
        });
    }

    bool ended() const override { return front_->ended(); }

    std::string shownDiffers(const ui::Control &c) const override {
        QWidget *x = widget(c);
        if (!x) return {};
        QString shown;
        std::string model = c.valueText();
        switch (c.kind) {
        case ui::Kind::Text:
            if (auto *e = qobject_cast<QLineEdit *>(x))
                shown = e->text();
            else if (auto *p = qobject_cast<QPlainTextEdit *>(x))
                shown = p->toPlainText().replace(u'\n', QStringLiteral("\r\n"));
            break;
        case ui::Kind::Label:
            shown = static_cast<QLabel *>(x)->text();
            break;
        case ui::Kind::Command:
            shown = static_cast<QPushButton *>(x)->text();
            break;
        case ui::Kind::Option:
            shown = static_cast<QRadioButton *>(x)->isChecked() ? "1" : "0";
            break;
        case ui::Kind::Check: {
            const Qt::CheckState state = static_cast<QCheckBox *>(x)->checkState();
            shown = state == Qt::Checked ? "1" : state == Qt::Unchecked ? "0" : "2";
            break;
        }
        case ui::Kind::List: {
            auto *l = static_cast<QListWidget *>(x);
            const auto &items = static_cast<const ui::ListBox &>(c).items();
            model.clear();
            for (const auto &i : items)
                model += "\"" + i + "\" ";
            for (int i = 0; i < l->count(); ++i)
                shown += "\"" + l->item(i)->text() + "\" ";
            break;
        }
        default:
            return {};
        }
        return shown.toStdString() == model ? std::string() : shown.toStdString();
    }

    std::string visibilityDiffers(const ui::Control &c) const override {
        QWidget *x = widget(c);
        if (!x || x->isHidden() == !c.visible()) return {};
        return x->isHidden() ? "hidden" : "visible";
    }

    std::string focusDiffers(const ui::Control &c) const override {
        ScreenWindow *w = front_->windowOf(c.screen);
        if (!w) return "no window";
        QWidget *f = w->focusWidget();
        if (!f) return "nothing";
        if (f != w->widgetOf(c)) return f->objectName().toStdString();
        // A box shows its text selected exactly when the screen holds it so.
        if (c.kind != ui::Kind::Text || static_cast<const ui::TextBox &>(c).text().empty())
            return {};
        const bool selected = static_cast<const ui::TextBox &>(c).selectedAll();
        if (wholeSelected(f) == selected) return {};
        return f->objectName().toStdString() +
               (selected ? " with its text not selected" : " with its whole text selected");
    }

    std::string focusDiffers(const ui::Screen &s) const override {
        ScreenWindow *w = front_->windowOf(s);
        if (!w) return {};
        QWidget *f = w->focusWidget();
        return !f || f == w ? std::string() : f->objectName().toStdString();
    }

    std::string windowDiffers(const ui::Screen &s) const override {
        if (front_->ended()) return {};
        ScreenWindow *w = front_->windowOf(s);
        const bool shown = w && w->isVisible();
        if (shown == s.shown()) return {};
        return shown ? "shown" : "not shown";
    }

  private:
    static void settle() {
        // What the event loop does between the clerk's actions.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // One action of the clerk; an error that escaped the program's steps fails the script
    // as it would on the headless road.
    void act(const std::function<void()> &f) {
        escaped_ = nullptr;
        f();
        settle();
        if (escaped_) std::rethrow_exception(std::exchange(escaped_, nullptr));
    }

    QWidget *widget(const ui::Control &c) const {
        ScreenWindow *w = front_->windowOf(c.screen);
        return w ? w->widgetOf(c) : nullptr;
    }

    // The control's widget when the clerk can see it: its window shown (and brought to the
    // front), itself shown. Null when only the program's code can reach it; an error when it
    // is in sight but disabled.
    QWidget *reachable(const ui::Control &c) {
        if (front_->ended()) return nullptr;
        ScreenWindow *w = front_->windowOf(c.screen);
        QWidget *x = w ? w->widgetOf(c) : nullptr;
        if (!x || !w->isVisible() || !x->isVisible()) return nullptr;
        if (!x->isEnabled()) refuse(c, "is disabled");
        activate(w);
        return x;
    }

    // The clerk's click on a window brings it to the front and makes it the active one.
    static void activate(QWidget *top) {
        if (QApplication::activeWindow() == top) return;
        top->activateWindow();
        (void)QTest::qWaitForWindowActive(top, 2000);
        // The offscreen platform leaves a window that was hidden and shown again inactive,
        // although it is still its focus window.
        if (QApplication::activeWindow() != top) QApplication::setActiveWindow(top);
        if (QApplication::activeWindow() != top)
            throw std::runtime_error("the window " + top->objectName().toStdString() +
                                     " does not become active");
    }

    // Option buttons and check boxes take a click on their mark.
    void clickIndicator(QWidget *x, QStyle::PixelMetric mark) {
        const int w = x->style()->pixelMetric(mark, nullptr, x);
        act([&] { QTest::mouseClick(x, Qt::LeftButton, {}, QPoint(w / 2 + 1, x->height() / 2)); });
    }

    // A click into the box, everything in it selected, then the keys, or the text pasted from
    // the clipboard.
    void typeOver(const ui::Control &c, QWidget *x, const QString &text, bool paste) {
        auto *plain = qobject_cast<QPlainTextEdit *>(x);
        QWidget *target = plain ? plain->viewport() : x;
        QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
        if (QApplication::focusWidget() != x) refuse(c, "does not take the focus on a click");
        QWindow *win = x->window()->windowHandle();
        QTest::keyClick(win, Qt::Key_A, Qt::ControlModifier);
        if (paste) {
            QGuiApplication::clipboard()->setText(text);
            QTest::keyClick(win, Qt::Key_V, Qt::ControlModifier);
        } else if (text.isEmpty()) {
            QTest::keyClick(win, Qt::Key_Delete);
        } else {
            type(win, text);
        }
    }

    // Letters and figures as keys; other characters arrive as an input method hands them
    // over, committed whole.
    void type(QWindow *win, const QString &text) {
        for (int i = 0; i < text.size() && !front_->ended();) {
            const char16_t ch = text[i].unicode();
            if (ch >= 32 && ch < 127) {
                QTest::keyClick(win, char(ch));
                ++i;
                continue;
            }
            int end = i;
            while (end < text.size() && !(text[end].unicode() >= 32 && text[end].unicode() < 127))
                ++end;
            QInputMethodEvent commit;
            commit.setCommitString(text.mid(i, end - i));
            if (QObject *focus = QGuiApplication::focusObject())
                QCoreApplication::sendEvent(focus, &commit);
            i = end;
        }
    }

    ui::App &app_;
    HeadlessPlatform &platform_;
    std::unique_ptr<FrontEnd> front_;
    std::exception_ptr escaped_;
};

} // namespace

std::unique_ptr<WindowRoad> makeWindowRoad(ui::App &app, HeadlessPlatform &platform) {
    return std::make_unique<QtWindowRoad>(app, platform);
}

#else

std::unique_ptr<WindowRoad> makeWindowRoad(ui::App &, HeadlessPlatform &) {
    return nullptr;
}

#endif
