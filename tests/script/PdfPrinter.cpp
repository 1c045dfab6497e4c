#include "PdfPrinter.h"

#ifdef NENCHO_SCRIPT_PDF
#include "gui/Fonts.h"
#include "gui/QtPlatform.h"
#include "gui/QtPrinter.h"

#include <QApplication>
#include <cstdlib>

namespace {

// Scripts run without a display; the application lives until the process ends.
void startOffscreenApplication() {
    if (QCoreApplication::instance()) return;
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "nencho-script";
    static char *argv[] = {name, nullptr};
    new QApplication(argc, argv);
    gui::installFonts();
}

} // namespace

std::unique_ptr<ui::Printer> makePdfPrinter() {
    startOffscreenApplication();
    auto printer = std::make_unique<QtPrinter>();
    printer->choose(QtPrinter::Route::ChosenPdf);
    return printer;
}

std::unique_ptr<ui::Platform> makeQtPrinting() {
    startOffscreenApplication();
    return std::make_unique<QtPlatform>();
}

#else

std::unique_ptr<ui::Printer> makePdfPrinter() {
    return nullptr;
}

std::unique_ptr<ui::Platform> makeQtPrinting() {
    return nullptr;
}

#endif
