#include "page/PageConventions.h"
#include "store/Numbers.h"
#include "store/RtError.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>
#include <utility>
#include <vector>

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

// The size, in tenths of a point from `start` down to a tenth, at which `fits` first holds for
// the size in force; a tenth when none does. Widths need not scale exactly with the size, so a
// start estimated from one width is tried, not trusted. The size found is left in force, and
// it is the last that `fits` was asked of.
double firstFitting(ui::Printer &p, int start, const std::function<bool(double)> &fits) {
    int tenths = std::max(1, start);
    p.setFontSize(tenths / 10.0);
    while (!fits(tenths / 10.0) && tenths > 1)
        p.setFontSize(--tenths / 10.0);
    return tenths / 10.0;
}

// Where the search for a shrunk size starts: the share `ratio` of `points`, in tenths and
// below `points`, as the widths would scale if they scaled exactly.
int estimate(double points, double ratio) {
    return std::clamp(int(std::floor(points * ratio * 10)), 1,
                      std::max(1, int(std::ceil(points * 10)) - 1));
}

// The size at which the text is no wider than `room`, left in force when it is not `points`.
double shrinkTo(ui::Printer &p, double points, double room, const std::string &text) {
    if (text.empty()) return points;
    const double w = p.textWidth(text);
    if (w <= room) return points;
    return firstFitting(p, estimate(points, room / w),
                        [&](double) { return p.textWidth(text) <= room; });
}

// Prints at `size`, already in force, on the baseline the text has at `points`; the size
// then returns to `points`.
void printAtSizeFound(ui::Printer &p, double points, double size, double x, double y,
                      const std::string &text) {
    if (size == points) {
        printText(p, x, y, text);
        return;
    }
    printText(p, x, y + AscentShare * (points - size) * MmPerPoint, text);
    p.setFontSize(points);
}

} // namespace

void printTextWithin(ui::Printer &p, double points, double right, double x, double y,
                     const std::string &text) {
    printAtSizeFound(p, points, shrinkTo(p, points, right - RuleClearance - x, text), x, y, text);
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
    auto [d, past] = v == 0 ? std::pair{0.0, 0.0} : widths();
    if (v == 0 || (d <= leftRoom && past <= rightRoom)) {
        printRightAligned(p, edge, y, v);
        return;
    }
    double size =
        firstFitting(p, estimate(points, std::min(leftRoom / d, past > 0 ? rightRoom / past : 1.0)),
                     [&](double) {
                         auto [digitsWidth, separators] = widths();
                         return digitsWidth <= leftRoom && separators <= rightRoom;
                     });
    printAtSizeFound(p, points, size, edge - p.textWidth(digits), y, shown);
}

std::vector<std::string> characters(const std::string &text) {
    std::vector<std::string> out;
    for (size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        size_t len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        out.push_back(text.substr(i, len));
        i += len;
    }
    return out;
}

namespace {

// Half-width letters and digits keep together: "10" and "20" of a period stay whole.
bool wordCharacter(const std::string &c) {
    return c.size() == 1 && std::isalnum(static_cast<unsigned char>(c[0]));
}

// What a line does not start with (closing brackets and punctuation, small kana, the long
// vowel mark) and what it does not end with (opening brackets).
const std::set<std::string, std::less<>> NoLineStart = {
    "、", "。", "，", "．", "）", "」", "』", "】", "〕", "〉", "》", "・", "ー", "々", "ぁ",
    "ぃ", "ぅ", "ぇ", "ぉ", "っ", "ゃ", "ゅ", "ょ", "ァ", "ィ", "ゥ", "ェ", "ォ", "ッ", "ャ",
    "ュ", "ョ", "！", "？", "：", "；", "ｰ",  ")",  ",",  ".",  "!",  "?",  ":",  ";"};
const std::set<std::string, std::less<>> NoLineEnd = {"（", "「", "『", "【",
                                                      "〔", "〈", "《", "("};

bool mayBreakBefore(const std::vector<std::string> &cs, size_t i) {
    if (i == 0 || i >= cs.size()) return false;
    if (wordCharacter(cs[i - 1]) && wordCharacter(cs[i])) return false;
    return !NoLineStart.count(cs[i]) && !NoLineEnd.count(cs[i - 1]);
}

// The text in lines no wider than `room` at the size in force, each as long as it can be and
// ending where a line may end; where none may within the room, after the last character that
// fits. Nothing when one character alone is wider than the room.
std::vector<std::string> wrapLines(ui::Printer &p, const std::string &text, double room) {
    const std::vector<std::string> cs = characters(text);
    std::vector<std::string> lines;
    for (size_t start = 0; start < cs.size();) {
        std::string line, upToBreak;
        size_t end = start, lastBreak = start;
        while (end < cs.size() && p.textWidth(line + cs[end]) <= room) {
            line += cs[end++];
            if (end == cs.size() || mayBreakBefore(cs, end)) {
                lastBreak = end;
                upToBreak = line;
            }
        }
        if (end == start) return {};
        if (end < cs.size() && lastBreak > start) {
            end = lastBreak;
            line = upToBreak;
        }
        lines.push_back(line);
        start = end;
    }
    return lines;
}

} // namespace

void printTextInCell(ui::Printer &p, double points, CellBox cell, double x, double y,
                     const std::string &text) {
    double oneLine = shrinkTo(p, points, cell.right - RuleClearance - x, text);
    if (oneLine >= std::min(points, ReadablePoints)) {
        printAtSizeFound(p, points, oneLine, x, y, text);
        return;
    }
    // Wrapped, the lines start clear of the left rule too, where the text's own place is not.
    const double left = std::max(x, cell.left + RuleClearance);
    const double room = cell.right - RuleClearance - left;
    const double top = cell.top + RuleClearance;
    const double height = cell.bottom - RuleClearance - top;
    // The lines of the size last tried, which is the size found.
    std::vector<std::string> lines;
    // Looked for from `points` down, the first that fits being the largest: no width gives a
    // better start, as a smaller size may take more lines.
    double size = firstFitting(p, int(std::floor(points * 10)), [&](double s) {
        lines = wrapLines(p, text, room);
        return !lines.empty() && double(lines.size()) * s * MmPerPoint <= height;
    });
    // Those lines, as even as that many lines can be: a line of one character under two full
    // ones reads badly.
    if (lines.empty()) lines = {text};
    for (double narrow = 0, wide = room; lines.size() > 1 && wide - narrow > 0.05;) {
        const double middle = (narrow + wide) / 2;
        std::vector<std::string> even = wrapLines(p, text, middle);
        if (even.empty() || even.size() > lines.size()) {
            narrow = middle;
        } else {
            wide = middle;
            lines = even;
        }
    }
    const double em = size * MmPerPoint;
    const double first = top + (height - double(lines.size()) * em) / 2;
    for (size_t k = 0; k < lines.size(); ++k)
        printText(p, left, first + double(k) * em, lines[k]);
    p.setFontSize(points);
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
