#include "common/App.h"
#include "gui/FrontEnd.h"
#include "gui/QtPlatform.h"
#include "tests/TempDrive.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <gtest/gtest.h>

namespace {

class ListScreen : public ui::Screen {
  public:
    explicit ListScreen(ui::App &app) : ui::Screen(app, "Lists", "Lists", 400, 300) {}
    ui::ListBox &List1 = addList("List1", {10, 10, 200, 200});
    ui::TextBox &Text1 = addText("Text1", {220, 10, 100, 24});
};

struct Front : testing::Test {
    QtPlatform platform;
    ui::App app{platform};
    FrontEnd front;
    Front() {
        app.observer = &front;
        app.registerScreen("Lists", [](ui::App &a) { return std::make_unique<ListScreen>(a); });
    }
    ~Front() override { app.observer = nullptr; }
    ListScreen &screen() { return static_cast<ListScreen &>(app.form("Lists")); }

    static QWidget *window(const char *name) {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String(name)) return w;
        return nullptr;
    }
    template <class W> static W *widget(const char *screen, const char *control) {
        QWidget *w = window(screen);
        return w ? w->findChild<W *>(QLatin1String(control)) : nullptr;
    }
    static QStringList shown(QListWidget *l) {
        QStringList out;
        for (int i = 0; i < l->count(); ++i)
            out << l->item(i)->text();
        return out;
    }
};

TEST_F(Front, ListWidgetFollowsItsModel) {
    ListScreen &s = screen();
    front.call([&] { s.Show(); });
    auto *l = widget<QListWidget>("Lists", "List1");
    ASSERT_NE(l, nullptr);

    for (const char *item : {"01 : 甲", "02 : 乙", "03 : 丙"})
        s.List1.addItem(item);
    EXPECT_EQ(shown(l), QStringList({"01 : 甲", "02 : 乙", "03 : 丙"}));
    s.List1.pick(1);
    s.List1.addItem("05 : 丁");
    EXPECT_EQ(shown(l), QStringList({"01 : 甲", "02 : 乙", "03 : 丙", "05 : 丁"}));
    EXPECT_EQ(l->currentRow(), 1);
    EXPECT_EQ(l->selectedItems().size(), 1);

    // Filled anew with the same first items, or with fewer: shown once, nothing selected.
    s.List1.clear();
    s.List1.addItem("01 : 甲");
    s.List1.addItem("02 : 乙");
    EXPECT_EQ(shown(l), QStringList({"01 : 甲", "02 : 乙"}));
    EXPECT_TRUE(l->selectedItems().isEmpty());
    s.List1.clear();
    EXPECT_EQ(l->count(), 0);
    s.List1.addItem("09 : 戊");
    EXPECT_EQ(shown(l), QStringList({"09 : 戊"}));

    // A long list, as the company list at start-up.
    s.List1.clear();
    for (int i = 1; i <= 999; ++i)
        s.List1.addItem(std::to_string(i));
    ASSERT_EQ(l->count(), 999);
    EXPECT_EQ(l->item(998)->text(), "999");

    // Changes the window did not follow as they came are caught up by the next one.
    s.List1.clear();
    s.List1.addItem("x");
    app.observer = nullptr;
    s.List1.clear();
    s.List1.addItem("y");
    s.List1.addItem("z");
    app.observer = &front;
    s.List1.pick(1);
    EXPECT_EQ(shown(l), QStringList({"y", "z"}));
    EXPECT_EQ(l->currentRow(), 1);
}

// Screens made hidden get their window when first shown, with everything done to them
// meanwhile.
TEST_F(Front, HiddenScreenGetsItsWindowWhenShown) {
    ListScreen &s = screen();
    s.Hide();
    s.Text1.setText("105");
    s.List1.addItem("01 : 甲");
    s.List1.clear();
    s.List1.addItem("02 : 乙");
    s.List1.pick(0);
    s.Text1.setFocus();
    EXPECT_EQ(window("Lists"), nullptr);

    front.call([&] { s.Show(); });
    ASSERT_NE(window("Lists"), nullptr);
    EXPECT_TRUE(window("Lists")->isVisible());
    // The focus asked for while hidden is not kept: the screen opens on its first control.
    EXPECT_EQ(window("Lists")->focusWidget(), widget<QListWidget>("Lists", "List1"));
    EXPECT_EQ(widget<QLineEdit>("Lists", "Text1")->text(), "105");
    auto *l = widget<QListWidget>("Lists", "List1");
    EXPECT_EQ(shown(l), QStringList({"02 : 乙"}));
    EXPECT_EQ(l->currentRow(), 0);

    s.Hide();
    EXPECT_FALSE(window("Lists")->isVisible());
}

// A stored text longer than its box (a long insurance period, a relationship) is shown from
// its start when the program fills the box, not scrolled to its end.
TEST_F(Front, AFilledBoxShowsItsTextFromTheStart) {
    ListScreen &s = screen();
    front.call([&] { s.Show(); });
    auto *e = widget<QLineEdit>("Lists", "Text1");
    ASSERT_NE(e, nullptr);
    const std::string longText = "平成10年4月から平成40年3月まで";
    s.Text1.setText(longText);
    EXPECT_EQ(e->text(), QString::fromStdString(longText));
    EXPECT_EQ(e->cursorPosition(), 0);
    // Filled while hidden: the window made later shows the start too.
    s.Hide();
    s.Text1.setText("妻（配偶者）本人の妻、同居");
    front.call([&] { s.Show(); });
    EXPECT_EQ(e->cursorPosition(), 0);
}

// The program's own start-up: the work screens are made hidden, and the ledger opened from
// the menu shows what the start-up pushed into it.
TEST(FrontEndStartUp, WorkScreenShowsWhatWasPushedWhileHidden) {
    TempDrive c;
    QtPlatform platform;
    ui::App app(platform);
    FrontEnd front;
    app.observer = &front;
    ui::registerScreens(app);
    front.call([&] { app.form("Form1").Show(); });
    EXPECT_TRUE(Front::window("Form1") && Front::window("Form1")->isVisible());
    EXPECT_EQ(Front::window("Form2"), nullptr);

    front.call([&] { app.press("Form1", "Command1"); });
    ASSERT_NE(Front::window("Form2"), nullptr);
    EXPECT_TRUE(Front::window("Form2")->isVisible());
    EXPECT_EQ(Front::widget<QLineEdit>("Form2", "Text10")->text(), "H19");
    app.observer = nullptr;
}

} // namespace
