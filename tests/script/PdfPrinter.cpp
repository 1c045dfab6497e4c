#include "PdfPrinter.h"

#ifdef NENCHO_SCRIPT_PDF
#include "Offscreen.h"
#include "gui/QtPrinter.h"

std::unique_ptr<ui::Printer> makePdfPrinter() {
    startOffscreenApplication();
    auto printer = std::make_unique<QtPrinter>();
    printer->choose("", true);
    return printer;
}

#else

std::unique_ptr<ui::Printer> makePdfPrinter() {
    return nullptr;
}

#endif
