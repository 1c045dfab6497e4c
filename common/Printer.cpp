#include "common/Printer.h"
#include "common/Platform.h"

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
    if (!later.pdfFiles.empty()) pdfChosen = later.pdfChosen;
    if (!later.unusablePrinter.empty()) unusablePrinter = later.unusablePrinter;
    if (!later.unwritablePdf.empty()) unwritablePdf = later.unwritablePdf;
}

std::string PrintNotice::message(bool batch) const {
    std::string out;
    auto tell = [&out](const std::string &text) { out += (out.empty() ? "" : "\n") + text; };
    if (!unusablePrinter.empty())
        tell("プリンター「" + unusablePrinter +
             "」が使えないため、印刷していません。\nプリンターの変更で、使えるプリンターを選んで"
             "ください。");
    if (!unwritablePdf.empty())
        tell("PDF ファイルに保存できなかったため、印刷していません。\n" + unwritablePdf);
    if (!pdfFiles.empty())
        tell(std::string(pdfChosen ? "" : "プリンターが見つからないため、") +
             "PDF ファイルに保存しました。\n" +
             (batch || pdfFiles.size() > 1 ? pdfFolder : pdfFiles.front()));
    return out;
}

int PrintNotice::style() const {
    return !pdfFiles.empty() && pdfChosen && !failed() ? MbInformation : MbExclamation;
}

} // namespace ui
