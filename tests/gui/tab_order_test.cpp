#include "common/App.h"
#include "gui/FrontEnd.h"
#include "gui/QtPlatform.h"
#include "gui/ScreenWindow.h"

#include <QApplication>
#include <QRadioButton>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>
#include <map>

namespace {

// The program's own screens in their windows: the Tab key of the keyboard walks them in the
// screen's reading order, past the grey captions and computed figures, and the model's walk
// (the script tool's headless road) agrees with the window at every step.
struct TabOrder : testing::Test {
    QtPlatform platform;
    ui::App app{platform};
    FrontEnd front;

    void SetUp() override {
        app.observer = &front;
        ui::registerScreens(app);
    }
    void TearDown() override { app.observer = nullptr; }

    // The names the focus passes through, from where the screen opens, with `tabs` presses.
    std::vector<std::string> walk(const std::string &name, int tabs) {
        ui::Screen &s = app.form(name);
        front.call([&] { s.Show(); });
        QWidget *window = front.windowOf(s);
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        std::vector<std::string> seen;
        auto focused = [&] {
            QWidget *f = QApplication::focusWidget();
            return f == window || !f ? std::string("(none)") : f->objectName().toStdString();
        };
        seen.push_back(focused());
        EXPECT_EQ(s.focused ? s.focused->name : "(none)", seen.back());
        for (int i = 0; i < tabs; ++i) {
            const ui::Control *model = s.nextTabStop(s.focused);
            QTest::keyClick(window->windowHandle(), Qt::Key_Tab);
            seen.push_back(focused());
            EXPECT_EQ(model ? model->name : "(none)", seen.back()) << "after " << seen[i];
        }
        return seen;
    }
};

TEST_F(TabOrder, YearEndScreenGoesFromCommandToCommand) {
    EXPECT_EQ(walk("Form3", 5), (std::vector<std::string>{"(none)", "Command6", "Command7",
                                                          "Command1", "Command9", "Command6"}));
}

// The ledger: each pay box and its button, months then bonuses, then the dates down the grid, a
// bonus's day followed by the next bonus's month; no figure, total or box no save reads, which
// the window passes over as the screen does.
TEST_F(TabOrder, LedgerGoesAlongThePaysThenDownTheDates) {
    const std::vector<std::string> order = {
        "Text12",    "Command1",  "Text21",    "Command6",  "Text30",    "Command7",  "Text39",
        "Command8",  "Text48",    "Command9",  "Text57",    "Command10", "Text66",    "Command11",
        "Text75",    "Command12", "Text84",    "Command13", "Text93",    "Command14", "Text102",
        "Command15", "Text111",   "Command16", "Text129",   "Command18", "Text138",   "Command19",
        "Text147",   "Command20", "Text11",    "Text20",    "Text29",    "Text38",    "Text47",
        "Text56",    "Text65",    "Text74",    "Text83",    "Text92",    "Text101",   "Text110",
        "Text127",   "Text128",   "Text136",   "Text137",   "Text145",   "Text146",   "Command60"};
    EXPECT_EQ(walk("Form2", int(order.size()) - 1), order);
}

// The typed boxes and "登録実行" first, the road that Enter takes; then down the left column,
// then the right, then クリア; the buttons beside single boxes last. A group of options is one
// stop: its selected option (昭和 after the load), or its first when none is; the arrow keys
// choose within the group, and a click on another option moves the group's stop there.
TEST_F(TabOrder, RegistrationTypesToItsButtonThenReadsDownTheLeftThenTheRight) {
    const std::vector<std::string> order = {
        "Text5",    "Text6",     "Text7",     "Text8",     "Text15",    "Text9",     "Text10",
        "Text11",   "Text20",    "Text21",    "Command3",  "Option3",   "Option6",   "Text16",
        "Option11", "Check2",    "Check4",    "Check6",    "Check3",    "Check5",    "Command2",
        "Option20", "Text12",    "Text13",    "Text14",    "Option5",   "Command6",  "Command11",
        "Command4", "Command1",  "Command14", "Command15", "Command16", "Command17", "Command18",
        "Command5", "Command10", "Text5"};
    EXPECT_EQ(walk("Form6", int(order.size()) - 1), order);

    ui::Screen &s = app.form("Form6");
    QWidget *window = front.windowOf(s);
    auto widget = [&](const char *name) { return window->findChild<QWidget *>(name); };
    widget("Option3")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(window->windowHandle(), Qt::Key_Right);
    EXPECT_EQ(QApplication::focusWidget(), widget("Option4"));
    EXPECT_EQ(s.focused, s.find("Option4"));
    EXPECT_EQ(s.nextTabStop(s.focused), s.find("Option6"));
    QTest::keyClick(window->windowHandle(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), widget("Option6"));

    QTest::mouseClick(widget("Option2"), Qt::LeftButton, {},
                      QPoint(8, widget("Option2")->height() / 2));
    ASSERT_EQ(s.find("Option2")->valueText(), "1");
    widget("Command3")->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(window->windowHandle(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), widget("Option2"));
    EXPECT_EQ(s.nextTabStop(s.find("Command3")), s.find("Option2"));
}

// In every group of options of the screens that show some (the dependants of the monthly and
// the bonus screen, the registration's era, post, status, entry and pay kind), the arrow keys
// of the keyboard choose the option they move to: Down and Right the next in tab order, Up and
// Left the one before, round the group. What has the focus is what is chosen, in the window and
// in the screen.
TEST_F(TabOrder, ArrowKeysChooseInEveryGroupOfOptions) {
    const std::pair<Qt::Key, int> keys[] = {{Qt::Key_Down, 1}, {Qt::Key_Right, 1},
                                            {Qt::Key_Up, -1},  {Qt::Key_Left, -1},
                                            {Qt::Key_Up, -1},  {Qt::Key_Right, 1}};
    for (const char *name : {"Form6", "Form8", "Form9"}) {
        ui::Screen &s = app.form(name);
        front.call([&] { s.Show(); });
        QWidget *window = front.windowOf(s);
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        std::map<std::string, std::vector<ui::Control *>> groups;
        for (ui::Control *c : s.tabOrder())
            if (c->kind == ui::Kind::Option && c->canHoldFocus())
                groups[c->look.frame].push_back(c);
        int tried = 0;
        for (auto &[frame, group] : groups) {
            if (group.size() < 2) continue;
            ++tried;
            const int n = int(group.size());
            int at = 0;
            for (int i = 0; i < n; ++i)
                if (group[size_t(i)]->valueText() == "1") at = i;
            QWidget *first =
                window->findChild<QWidget *>(QString::fromStdString(group[size_t(at)]->name));
            first->setFocus(Qt::TabFocusReason);
            for (auto [key, step] : keys) {
                const ui::Control *was = group[size_t(at)];
                at = (at + step + n) % n;
                const ui::Control *now = group[size_t(at)];
                QTest::keyClick(window->windowHandle(), key);
                const std::string where = std::string(name) + "." + frame + " to " + now->name;
                auto *radio = window->findChild<QRadioButton *>(QString::fromStdString(now->name));
                EXPECT_EQ(QApplication::focusWidget(), radio) << where;
                EXPECT_EQ(s.focused, now) << where;
                EXPECT_EQ(now->valueText(), "1") << where;
                EXPECT_TRUE(radio->isChecked()) << where;
                EXPECT_EQ(was->valueText(), "0") << where;
                EXPECT_FALSE(window->findChild<QRadioButton *>(QString::fromStdString(was->name))
                                 ->isChecked())
                    << where;
            }
        }
        EXPECT_GT(tried, 0) << name;
    }
}

} // namespace
