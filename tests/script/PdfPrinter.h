#pragma once
#include "common/Platform.h"

#include <memory>

// The program's own Qt printer, writing each document into a PDF file in c:\年末調整\印刷,
// inside an offscreen Qt application started on first use. Null in a build without Qt.
std::unique_ptr<ui::Printer> makePdfPrinter();
// The program's own Qt front end, for its printers alone: the CUPS printers and the printer
// the documents go to. Null in a build without Qt.
std::unique_ptr<ui::Platform> makeQtPrinting();
