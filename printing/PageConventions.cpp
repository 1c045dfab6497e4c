#include "printing/PageConventions.h"
#include "store/Numbers.h"
#include "store/RtError.h"

namespace page {

void setUpSlipPage(ui::Printer &p) {
    p.setLandscape();
    p.setScaleMillimetres();
    p.setFontName(FontName);
}

void setUpSheetPage(ui::Printer &p, const form::Drawing &blank) {
    p.setScaleMillimetres();
    p.setFontName(FontName);
    p.setLandscape();
    form::draw(p, blank);
}

void printText(ui::Printer &p, double x, double y, const std::string &text) {
    p.setCurrentX(x);
    p.setCurrentY(y);
    if (!text.empty()) p.print(text);
}

std::string numberForm(int64_t v) {
    // A negative number's minus sign stands in the sign place.
    return (v < 0 ? "" : " ") + num::dec(v) + " ";
}

void printNumber(ui::Printer &p, double x, double y, int64_t v) {
    printText(p, x, y, numberForm(v));
}

void printAmount(ui::Printer &p, double x, double y, int64_t v) {
    printText(p, x, y, num::formatAmount(v));
}

void printRightAligned(ui::Printer &p, double edge, double y, int64_t v) {
    double x = edge - p.textWidth(num::dec(v));
    printText(p, x, y, num::formatAmount(v));
}

int16_t add16(int32_t a, int32_t b) {
    return num::toInt(int64_t(a) + b);
}

bool runDocument(ui::Printer &p, PrintOffsets &offsets, const std::function<void()> &body) {
    try {
        offsets.resetText();
        body();
        offsets.resetText();
        p.endDoc();
        return true;
    } catch (const rt::RtError &) {
        // Silent by design: the document simply stops; the next one starts from 0. Its
        // half-drawn page is thrown away so that it never lands under the next document.
        p.killDoc();
        return false;
    }
}

} // namespace page
