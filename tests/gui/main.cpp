#include "gui/Fonts.h"

#include <QApplication>
#include <cstdlib>
#include <gtest/gtest.h>

// The front end's tests run in one application on the offscreen platform.
int main(int argc, char **argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication qapp(argc, argv);
    gui::installFonts();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
