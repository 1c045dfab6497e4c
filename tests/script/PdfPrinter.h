#pragma once
#include "common/Printer.h"

#include <memory>

// The program's own Qt printer, writing each document into a PDF file in c:\年末調整\印刷,
// inside an offscreen Qt application started on first use. Null in a build without Qt.
std::unique_ptr<ui::Printer> makePdfPrinter();
