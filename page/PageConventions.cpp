#include "page/PageConventions.h"
#include "store/Numbers.h"
#include "store/RtError.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace page {

void setUpSlipPage(ui::Printer &p) {
    p.setLandscape();
    p.setScaleMillimetres();
    p.setFontName(FontName);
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

namespace {

// Prints a text at the largest size, in tenths of a point and below `points`, at which
// `fits` holds for the x it gives, starting from the share `ratio` of `points` that the
// widths scale to; the top moves down as the size shrinks, so that the baseline stays.
// The size then returns to `points`.
void printShrunk(ui::Printer &p, double points, double ratio, double y, const std::string &text,
                 const std::function<bool(double &x)> &fits) {
    int tenths = std::clamp(int(std::floor(points * ratio * 10)), 1,
                            std::max(1, int(std::ceil(points * 10)) - 1));
    double x = 0;
    p.setFontSize(tenths / 10.0);
    // Widths need not scale exactly with the size.
    while (!fits(x) && tenths > 1)
        p.setFontSize(--tenths / 10.0);
    printText(p, x, y + AscentShare * (points - tenths / 10.0) * MmPerPoint, text);
    p.setFontSize(points);
}

} // namespace

namespace {
// The size at which the text is no wider than `room`, left in force when it is not `points`.
double shrinkTo(ui::Printer &p, double points, double room, const std::string &text) {
    if (text.empty()) return points;
    const double w = p.textWidth(text);
    if (w <= room) return points;
    int tenths = std::clamp(int(std::floor(points * room / w * 10)), 1,
                            std::max(1, int(std::ceil(points * 10)) - 1));
    p.setFontSize(tenths / 10.0);
    // Widths need not scale exactly with the size.
    while (p.textWidth(text) > room && tenths > 1)
        p.setFontSize(--tenths / 10.0);
    return tenths / 10.0;
}

// Prints at `size`, already in force, on the baseline the text has at `points`.
void printShrunkAt(ui::Printer &p, double points, double size, double x, double y,
                   const std::string &text) {
    printText(p, x, y + AscentShare * (points - size) * MmPerPoint, text);
    p.setFontSize(points);
}
} // namespace

void printTextWithin(ui::Printer &p, double points, double right, double x, double y,
                     const std::string &text) {
    double size = shrinkTo(p, points, right - RuleClearance - x, text);
    if (size == points)
        printText(p, x, y, text);
    else
        printShrunkAt(p, points, size, x, y, text);
}

double sizeWithin(ui::Printer &p, double points, double room, const std::string &text) {
    double size = shrinkTo(p, points, room, text);
    if (size != points) p.setFontSize(points);
    return size;
}

void printTextAtSize(ui::Printer &p, double points, double size, double x, double y,
                     const std::string &text) {
    if (size == points || text.empty()) {
        printText(p, x, y, text);
        return;
    }
    p.setFontSize(size);
    printShrunkAt(p, points, size, x, y, text);
}

void printRightAlignedWithin(ui::Printer &p, double points, CellSpan cell, double edge, double y,
                             int64_t v) {
    std::string digits = num::dec(v), shown = num::formatAmount(v);
    double leftRoom = edge - (cell.left + RuleClearance);
    double rightRoom = cell.right - RuleClearance - edge;
    // The digits before the edge, and the separators past it.
    auto widths = [&] {
        double d = p.textWidth(digits);
        return std::pair{d, p.textWidth(shown) - d};
    };
    auto fits = [&](double &at) {
        auto [d, past] = widths();
        at = edge - d;
        return d <= leftRoom && past <= rightRoom;
    };
    auto [d, past] = v == 0 ? std::pair{0.0, 0.0} : widths();
    if (v == 0 || (d <= leftRoom && past <= rightRoom))
        printRightAligned(p, edge, y, v);
    else
        printShrunk(p, points, std::min(leftRoom / d, past > 0 ? rightRoom / past : 1.0), y, shown,
                    fits);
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
