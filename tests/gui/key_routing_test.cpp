#include "common/App.h"
#include "gui/FrontEnd.h"
#include "gui/QtPlatform.h"
#include "gui/ScreenWindow.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

std::vector<std::string> trace;

// Boxes inside a frame that move on with Enter, a plain one beside them, a default and a
// cancel button, and a button whose own key procedure presses it.
class KeyScreen : public ui::Screen {
  public:
    static constexpr const char *Name = "Keys";
    explicit KeyScreen(ui::App &app) : ui::Screen(app, Name, "Keys", 400, 300) {
        onKey(Text1, &KeyScreen::next);
        onKey(Text2, &KeyScreen::next);
        Text1.ownEnter = Text2.ownEnter = true;
        onClick(Command1, &KeyScreen::Command1_Click);
        onClick(Command2, &KeyScreen::Command2_Click);
        onClick(Command3, &KeyScreen::Command3_Click);
        onKey(Command3, &KeyScreen::Command3_KeyPress);
        defaultButton = &Command1;
        cancelButton = &Command2;
    }
    ui::Frame &Frame1 = addFrame("Frame1", "frame", {10, 10, 200, 140});
    ui::TextBox &Text1 = addText("Text1", {10, 20, 100, 24}, {.frame = "Frame1"});
    ui::TextBox &Text2 = addText("Text2", {10, 50, 100, 24}, {.frame = "Frame1"});
    ui::TextBox &Text3 = addText("Text3", {10, 80, 100, 24}, {.frame = "Frame1"});
    ui::CommandButton &Command1 = addCommand("Command1", "default", {220, 10, 100, 30});
    ui::CommandButton &Command2 = addCommand("Command2", "cancel", {220, 50, 100, 30});
    ui::CommandButton &Command3 = addCommand("Command3", "any key", {220, 90, 100, 30});
    void next(int &k) { ReturnNext(k); }
    void Command1_Click() { trace.push_back("default"); }
    void Command2_Click() { trace.push_back("cancel"); }
    void Command3_Click() { trace.push_back("any key"); }
    void Command3_KeyPress(int &) { Command3.press(); }
};

// A screen of its own, shown in its window and active there.
template <class S> struct OneWindow : testing::Test {
    QtPlatform platform;
    ui::App app{platform};
    FrontEnd front;
    S *screen = nullptr;
    QWidget *window = nullptr;

    void SetUp() override {
        app.observer = &front;
        app.registerScreen(S::Name, [](ui::App &a) { return std::make_unique<S>(a); });
        screen = &app.form<S>();
        front.call([&] { screen->Show(); });
        window = front.windowOf(*screen);
        ASSERT_TRUE(window);
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }
    void TearDown() override { app.observer = nullptr; }

    QWidget *widget(const char *name) { return window->findChild<QWidget *>(name); }
    std::string focused() {
        QWidget *f = QApplication::focusWidget();
        return f ? f->objectName().toStdString() : "";
    }
};

struct Keys : OneWindow<KeyScreen> {
    void SetUp() override {
        trace.clear();
        OneWindow::SetUp();
    }
    // A key as the keyboard sends it: into the window, to whatever has the focus there.
    void key(const char *focus, Qt::Key k, char text = 0) {
        widget(focus)->setFocus(Qt::OtherFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), widget(focus));
        if (text)
            QTest::keyClick(window->windowHandle(), text);
        else
            QTest::keyClick(window->windowHandle(), k);
    }
};

// A box that moves on with Enter does so in its window too: the Enter it leaves unused goes on
// to its frame, which must not take it for a key of its own and run the default button.
TEST_F(Keys, EnterInABoxOfAFrameMovesOnWithoutTheDefaultButton) {
    key("Text1", Qt::Key_Return);
    EXPECT_EQ(focused(), "Text2");
    key("Text2", Qt::Key_Return);
    EXPECT_EQ(focused(), "Text3");
    EXPECT_TRUE(trace.empty());
    EXPECT_TRUE(screen->shown());

    // Enter in any other box runs the default button, once; on a button it runs that button.
    key("Text3", Qt::Key_Return);
    EXPECT_EQ(trace, std::vector<std::string>{"default"});
    key("Command2", Qt::Key_Return);
    EXPECT_EQ(trace, (std::vector<std::string>{"default", "cancel"}));
}

TEST_F(Keys, EscapeRunsTheCancelButtonFromAnyControl) {
    key("Text1", Qt::Key_Escape);
    key("Command1", Qt::Key_Escape);
    EXPECT_EQ(trace, (std::vector<std::string>{"cancel", "cancel"}));
}

// The space clicks the button with the focus once, also when the button's own key procedure
// presses it.
TEST_F(Keys, SpaceOnAButtonPressesItOnce) {
    key("Command3", Qt::Key_Space, ' ');
    EXPECT_EQ(trace, std::vector<std::string>{"any key"});
    key("Command2", Qt::Key_Space, ' ');
    EXPECT_EQ(trace, (std::vector<std::string>{"any key", "cancel"}));
    key("Command3", Qt::Key_A, 'a');
    EXPECT_EQ(trace, (std::vector<std::string>{"any key", "cancel", "any key"}));
}

// The platform's Tab key moves the focus along the screen's tab order, wrapping at the end.
TEST_F(Keys, TabKeyFollowsTheTabOrder) {
    widget("Text3")->setFocus(Qt::OtherFocusReason);
    const char *order[] = {"Command1", "Command2", "Command3", "Text1"};
    for (const char *next : order) {
        platform.sendTab();
        EXPECT_EQ(focused(), next);
    }
    EXPECT_TRUE(trace.empty());
}

// A row of grey captions and computed figures beside the boxes the clerk types into.
class GreyScreen : public ui::Screen {
  public:
    static constexpr const char *Name = "Grey";
    explicit GreyScreen(ui::App &app) : ui::Screen(app, Name, "Grey", 400, 200) {}
    ui::TextBox &Caption1 =
        addText("Caption1", {10, 10, 100, 24}, {.back = 0xE0E0E0, .locked = true});
    ui::TextBox &Text1 = addText("Text1", {120, 10, 100, 24});
    ui::TextBox &Figure1 = addText("Figure1", {230, 10, 100, 24}, {.tabStop = false});
    ui::TextBox &Caption2 =
        addText("Caption2", {10, 40, 100, 24}, {.back = 0xE0E0E0, .locked = true});
    ui::TextBox &Text2 = addText("Text2", {120, 40, 100, 24});
    ui::TextBox &Figure2 = addText("Figure2", {230, 40, 100, 24}, {.tabStop = false});
    ui::CommandButton &Command1 = addCommand("Command1", "run", {120, 80, 100, 30});
};

struct GreyBoxes : OneWindow<GreyScreen> {
    // The offscreen platform leaves a window hidden and shown again inactive, although it is
    // still its focus window; a window manager makes it the active one.
    void activate() {
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        if (QApplication::activeWindow() != window) QApplication::setActiveWindow(window);
        ASSERT_EQ(QApplication::activeWindow(), window);
    }
};

// The Tab key of the keyboard walks the boxes and the button only, round again; the model's
// walk agrees at every step. A click still puts the cursor into a grey box.
TEST_F(GreyBoxes, TabPassesOverCaptionsAndComputedFigures) {
    widget("Command1")->setFocus(Qt::OtherFocusReason);
    const char *order[] = {"Text1", "Text2", "Command1", "Text1"};
    for (const char *next : order) {
        const ui::Control *model = screen->nextTabStop(screen->focused);
        QTest::keyClick(window->windowHandle(), Qt::Key_Tab);
        EXPECT_EQ(focused(), next);
        ASSERT_TRUE(model);
        EXPECT_EQ(model->name, next);
        EXPECT_EQ(screen->focused, model);
    }
    for (const char *grey : {"Caption1", "Figure2"}) {
        QTest::mouseClick(widget(grey), Qt::LeftButton);
        EXPECT_EQ(focused(), grey);
    }
}

// Hidden with a button holding the focus and shown again, the window starts on its first box as
// it did when first shown, not on the button where the next key would press it. With no box to
// start on the window itself holds the focus, so that no button does.
TEST_F(GreyBoxes, AWindowShownAgainStartsOnItsFirstBox) {
    EXPECT_EQ(focused(), "Text1");
    QTest::mouseClick(widget("Command1"), Qt::LeftButton);
    ASSERT_EQ(focused(), "Command1");
    front.call([&] {
        screen->Hide();
        screen->Show();
    });
    activate();
    EXPECT_EQ(focused(), "Text1");
    EXPECT_EQ(screen->focused, &screen->Text1);

    QTest::mouseClick(widget("Command1"), Qt::LeftButton);
    front.call([&] {
        screen->Hide();
        screen->Text1.setVisible(false);
        screen->Text2.setVisible(false);
        screen->Show();
    });
    activate();
    EXPECT_EQ(QApplication::focusWidget(), window);
    EXPECT_EQ(screen->focused, nullptr);
}

} // namespace
