#include "gui/ProgramStyle.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A button holding the focus is drawn marked however the focus came there (a click, or the
// program's own move), not only after the Tab key was used in its window.
TEST(ProgramStyle, AFocusedButtonIsMarked) {
    std::unique_ptr<QStyle> style(gui::programStyle());
    QWidget window;
    window.resize(200, 100);
    auto *button = new QPushButton(QStringLiteral("手動計算実行"), &window);
    button->setGeometry(10, 10, 140, 32);
    button->setStyle(style.get());
    auto *box = new QLineEdit(&window);
    box->setGeometry(10, 50, 140, 24);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    box->setFocus(Qt::OtherFocusReason);
    const QImage plain = button->grab().toImage();
    button->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(button->hasFocus());
    ASSERT_FALSE(window.testAttribute(Qt::WA_KeyboardFocusChange));
    EXPECT_NE(button->grab().toImage(), plain);
    box->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(button->grab().toImage(), plain);
}

} // namespace
