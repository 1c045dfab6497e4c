#include "PdfPrinter.h"

#ifdef NENCHO_SCRIPT_PDF
#include "Offscreen.h"
#include "gui/QtPlatform.h"
#include "gui/QtPrinter.h"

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
