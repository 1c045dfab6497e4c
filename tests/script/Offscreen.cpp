#include "Offscreen.h"
#include "gui/Fonts.h"
#include "gui/ProgramStyle.h"

#include <QApplication>
#include <cstdlib>

void startOffscreenApplication() {
    if (QCoreApplication::instance()) return;
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "nencho-script";
    static char *argv[] = {name, nullptr};
    new QApplication(argc, argv);
    // As the program itself starts.
    QApplication::setStyle(gui::programStyle());
    QApplication::setQuitOnLastWindowClosed(false);
    gui::installFonts();
}
