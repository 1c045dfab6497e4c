#include "common/Printer.h"

#include <cstdio>

namespace ui {

std::string DocumentName::jobName() const {
    std::string out = kind;
    if (employeeNumber != 0) {
        char digits[16];
        std::snprintf(digits, sizeof digits, "%02d", employeeNumber);
        out += std::string(" ") + digits;
    }
    if (!employeeName.empty()) out += " " + employeeName;
    return out;
}

void PrintNotice::add(const PrintNotice &later) {
    pdfFiles.insert(pdfFiles.end(), later.pdfFiles.begin(), later.pdfFiles.end());
    if (!later.pdfFolder.empty()) pdfFolder = later.pdfFolder;
    if (!later.unusablePrinter.empty()) unusablePrinter = later.unusablePrinter;
}

std::string PrintNotice::message(bool batch) const {
    std::string out;
    if (!unusablePrinter.empty())
        out = "プリンター「" + unusablePrinter +
              "」が使えないため、印刷していません。\nプリンターの変更で、使えるプリンターを選んで"
              "ください。";
    if (pdfFiles.empty()) return out;
    if (!out.empty()) out += "\n";
    out += "プリンターが見つからないため、PDF ファイルに保存しました。\n";
    out += batch || pdfFiles.size() > 1 ? pdfFolder : pdfFiles.front();
    return out;
}

} // namespace ui
