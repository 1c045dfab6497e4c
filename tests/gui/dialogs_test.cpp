#include "common/App.h"
#include "common/Screen.h"
#include "gui/FrontEnd.h"
#include "gui/QtPlatform.h"
#include "gui/ScreenWindow.h"

#include <QApplication>
#include <QFontMetrics>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

class PlainScreen : public ui::Screen {
  public:
    PlainScreen(ui::App &a, const std::string &name, const std::string &caption)
        : Screen(a, name, caption, 420, 300) {
        addText("Text1", {10, 10, 120, 24});
    }
};

// What the next modal box looked like when it came up; it is then closed (Cancel or OK).
struct Seen {
    QPointer<QWidget> parent;
    QString title;
    QString text;
    int width = 0;
    bool shown = false;
};

void watchNextBox(Seen &seen) {
    auto *poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, &seen] {
        QWidget *box = QApplication::activeModalWidget();
        if (!box) return;
        seen.shown = true;
        seen.parent = box->parentWidget();
        seen.title = box->windowTitle();
        seen.width = box->width();
        if (auto *m = qobject_cast<QMessageBox *>(box)) {
            seen.text = m->text();
            m->done(0);
        } else if (auto *d = qobject_cast<QDialog *>(box))
            d->reject();
        poll->stop();
        poll->deleteLater();
    });
    poll->start(10);
}

class Dialogs : public ::testing::Test {
  protected:
    QtPlatform platform;
    ui::App app{platform};
    FrontEnd front;

    void SetUp() override {
        app.observer = &front;
        app.registerScreen("Form4", [](ui::App &a) {
            return std::make_unique<PlainScreen>(a, "Form4", "保険等");
        });
        app.registerScreen("Form6", [](ui::App &a) {
            return std::make_unique<PlainScreen>(a, "Form6", "個人名の登録");
        });
    }
    void TearDown() override { app.observer = nullptr; }

    QWidget *windowOf(const ui::Screen &s) {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *sw = dynamic_cast<ScreenWindow *>(w))
                if (sw->screen() == &s) return sw;
        return nullptr;
    }
};

// A question raised by one screen opens over that screen's window, even while another screen
// is in front, and is not lent to the screen in front.
TEST_F(Dialogs, BoxOpensOverTheAskingScreen) {
    ui::Screen &registration = app.form("Form6");
    ui::Screen &insurance = app.form("Form4");
    registration.Show();
    insurance.Show();
    QWidget *front = windowOf(insurance);
    ASSERT_TRUE(front);
    front->raise();
    front->activateWindow();
    QApplication::processEvents();

    for (int style : {ui::MbExclamation, ui::MbQuestion | ui::MbOkCancel}) {
        Seen seen;
        watchNextBox(seen);
        registration.msgBox("上書きしますか？", style, "個人名の登録");
        ASSERT_TRUE(seen.shown);
        EXPECT_EQ(seen.parent.data(), windowOf(registration)) << style;
    }
    Seen input;
    watchNextBox(input);
    registration.inputBox("何人ですか？");
    ASSERT_TRUE(input.shown);
    EXPECT_EQ(input.parent.data(), windowOf(registration));

    // A screen that is not shown leaves the box to the window in use.
    registration.Hide();
    QApplication::processEvents();
    Seen hidden;
    watchNextBox(hidden);
    registration.msgBox("x", ui::MbExclamation, "個人名の登録");
    ASSERT_TRUE(hidden.shown);
    EXPECT_NE(hidden.parent.data(), windowOf(registration));
}

// The whole title fits: a short prompt under a long title still gets a box that wide.
TEST_F(Dialogs, BoxIsAtLeastAsWideAsItsTitle) {
    ui::Screen &s = app.form("Form4");
    s.Show();
    const std::string title = "5月分のデータは保存されていません";
    QFont bold = QApplication::font();
    bold.setBold(true);
    const int titleWidth = QFontMetrics(bold).horizontalAdvance(QString::fromStdString(title));

    Seen box;
    watchNextBox(box);
    s.msgBox("OK", ui::MbExclamation, title);
    ASSERT_TRUE(box.shown);
    EXPECT_GE(box.width, titleWidth + 100);

    Seen input;
    watchNextBox(input);
    s.inputBox("？", title);
    ASSERT_TRUE(input.shown);
    EXPECT_GE(input.width, titleWidth + 100);
}

// A box without a title of its own carries the program's title, not the executable's name.
TEST_F(Dialogs, UntitledBoxesCarryTheProgramTitle) {
    ui::Screen &s = app.form("Form4");
    s.Show();
    Seen input;
    watchNextBox(input);
    EXPECT_EQ(s.inputBox("扶養家族は何人ですか(配偶者を含む）？"), "");
    ASSERT_TRUE(input.shown);
    EXPECT_EQ(input.title, QStringLiteral("年末調整"));

    Seen box;
    watchNextBox(box);
    s.msgBox("給与データが変更されました。");
    ASSERT_TRUE(box.shown);
    EXPECT_EQ(box.title, QStringLiteral("年末調整"));

    Seen own;
    watchNextBox(own);
    s.msgBox("x", ui::MbExclamation, "個人呼び出し");
    EXPECT_EQ(own.title, QStringLiteral("個人呼び出し"));
}

// Enter answers a question with its default button: OK, or Cancel where the style makes the
// second button the default (a question whose OK cannot be undone).
TEST_F(Dialogs, EnterPicksTheDefaultButton) {
    ui::Screen &s = app.form("Form4");
    s.Show();
    for (const auto &[style, answer] :
         {std::pair{ui::MbQuestion | ui::MbOkCancel, ui::AnswerOk},
          std::pair{ui::MbQuestion | ui::MbOkCancel | ui::MbDefaultButton2, ui::AnswerCancel}}) {
        auto *poll = new QTimer;
        QObject::connect(poll, &QTimer::timeout, [poll] {
            QWidget *box = QApplication::activeModalWidget();
            if (!box) return;
            QWidget *focused = box->focusWidget() ? box->focusWidget() : box;
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(focused, &press);
            poll->stop();
            poll->deleteLater();
        });
        poll->start(10);
        EXPECT_EQ(s.msgBox("壊れたもので置き換えますか。", style, "ドライブよりリストア"), answer)
            << style;
    }
}

// A character that no installed font draws would show as an empty box: the message names it by
// its code as well. One the fonts draw is named as it is.
TEST_F(Dialogs, CharactersNoFontDrawsAreNamedByTheirCodesToo) {
    ui::Screen &s = app.form("Form4");
    s.Show();
    Seen box;
    watchNextBox(box);
    s.msgBox("生命保険1の期間に「鷗」「\U0010FFFD」は使えません。", ui::MbExclamation, "保険等");
    ASSERT_TRUE(box.shown);
    EXPECT_EQ(box.text,
              QString::fromUtf8("生命保険1の期間に「鷗」「\U0010FFFD（U+10FFFD）」は使えません。"));
}

} // namespace

int main(int argc, char **argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication qapp(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
