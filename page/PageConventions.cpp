#include "page/PageConventions.h"
#include "store/Numbers.h"
#include "store/RtError.h"
#include "store/Utf8.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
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

// The size, in tenths of a point from `top` down to a tenth, at which `fits` first holds for
// the size in force; a tenth when none does. Widths need not scale exactly with the size, so a
// top estimated from one width is tried, not trusted. The size found is left in force, and it
// is the last that `fits` was asked of.
//
// What fits at one size fits at every smaller one (a text only narrows as its size does), so
// that size is found in a few tries rather than a tenth at a time: from `guess` (the top unless
// given), steps that double up while sizes fit or down while they do not, then halves of the
// gap between the largest size found to fit and the smallest found not to. Each size tried
// loads its font and may wrap the whole text.
double firstFitting(ui::Printer &p, int top, const std::function<bool(double)> &fits,
                    int guess = 0) {
    top = std::max(1, top);
    int last = 0;
    auto tryAt = [&](int tenths) {
        last = tenths;
        p.setFontSize(tenths / 10.0);
        return fits(tenths / 10.0);
    };
    const int first = guess > 0 ? std::min(guess, top) : top;
    int fitting = 0, tooBig = top + 1; // the sizes known to fit and not to, past the top
    if (tryAt(first)) {
        fitting = first;
        for (int step = 1; fitting < top; step *= 2) {
            const int tenths = std::min(top, fitting + step);
            if (!tryAt(tenths)) {
                tooBig = tenths;
                break;
            }
            fitting = tenths;
        }
    } else {
        tooBig = first;
        for (int step = 1; !fitting; step *= 2) {
            if (tooBig == 1) return 0.1;
            const int tenths = std::max(1, tooBig - step);
            if (tryAt(tenths))
                fitting = tenths;
            else
                tooBig = tenths;
        }
    }
    while (tooBig - fitting > 1) {
        const int middle = fitting + (tooBig - fitting) / 2;
        if (tryAt(middle))
            fitting = middle;
        else
            tooBig = middle;
    }
    if (last != fitting) tryAt(fitting);
    return fitting / 10.0;
}

// Where the search for a shrunk size starts: the share `ratio` of `points`, in tenths and
// below `points`, as the widths would scale if they scaled exactly.
int estimate(double points, double ratio) {
    return std::clamp(int(std::floor(points * ratio * 10)), 1,
                      std::max(1, int(std::ceil(points * 10)) - 1));
}

// The size at which the text is no wider than `room`, left in force when it is not `points`.
// `width` is the text's width at `points`. Where the size found could only be below `least`, as
// the search starts below it, no search is made: 0, and `points` stays in force.
double shrinkTo(ui::Printer &p, double points, double room, const std::string &text, double width,
                double least = 0) {
    if (text.empty() || width <= room) return points;
    const int start = estimate(points, room / width);
    if (start / 10.0 < least) return 0;
    return firstFitting(p, start, [&](double) { return p.textWidth(text) <= room; });
}

double shrinkTo(ui::Printer &p, double points, double room, const std::string &text) {
    return shrinkTo(p, points, room, text, text.empty() ? 0 : p.textWidth(text));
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
        const size_t len = utf8::characterLength(text, i);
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

} // namespace

bool mayBreakBefore(const std::vector<std::string> &cs, size_t i) {
    if (i == 0 || i >= cs.size()) return false;
    if (wordCharacter(cs[i - 1]) && wordCharacter(cs[i])) return false;
    return !NoLineStart.count(cs[i]) && !NoLineEnd.count(cs[i - 1]);
}

namespace {

// A text set in lines at one size after another. Only where a line ends matters: where the
// printer's width of the line first passes the room. A face that sets characters side by side
// at their own widths (the document font does) gives a line the sum of its characters' widths,
// measured once a size; for another, or where that sum comes within a hair of the room, the
// printer measures the line itself there and one character further.
class LineSetter {
  public:
    // Whether the widths add up is seen from the whole text, `width` wide at `points`, the
    // size in force.
    LineSetter(ui::Printer &p, const std::string &text, double points, double width)
        : p_(p), cs_(characters(text)), whole_(width) {
        measure(points);
        double sum = 0;
        for (double w : widths_)
            sum += w;
        adding_ = std::abs(whole_ - sum) <= Hair;
    }

    // The whole text's width at `points`.
    double width() const { return whole_; }

    // The text in lines no wider than `room` at `size`, the size in force, each as long as it
    // can be and ending where a line may end; where none may within the room, after the last
    // character that fits. Nothing when one character alone is wider than the room.
    std::vector<std::string> lines(double size, double room) {
        measure(size);
        std::vector<std::string> out;
        for (size_t start = 0; start < cs_.size();) {
            size_t end = reach(start, room);
            if (end == start) return {};
            if (end < cs_.size()) {
                size_t lastBreak = end;
                while (lastBreak > start && !mayBreakBefore(cs_, lastBreak))
                    --lastBreak;
                if (lastBreak > start) end = lastBreak;
            }
            out.push_back(run(start, end));
            start = end;
        }
        return out;
    }

  private:
    // Far more than sums of a line's widths are out by, far less than any width.
    static constexpr double Hair = 1e-9;

    void measure(double size) {
        if (size == measuredAt_) return;
        measuredAt_ = size;
        runWidths_.clear();
        std::map<std::string, double, std::less<>> seen;
        widths_.clear();
        for (const std::string &c : cs_) {
            auto it = seen.find(c);
            if (it == seen.end()) it = seen.emplace(c, p_.textWidth(c)).first;
            widths_.push_back(it->second);
        }
    }

    std::string run(size_t start, size_t end) const {
        std::string out;
        for (size_t k = start; k < end; ++k)
            out += cs_[k];
        return out;
    }

    // Where the longest run of characters from `start` no wider than `room` ends.
    size_t reach(size_t start, double room) {
        size_t end = start;
        double sum = 0;
        for (; end < cs_.size() && sum + widths_[end] <= room; sum += widths_[end++]) {
        }
        const bool near = std::abs(sum - room) <= Hair ||
                          (end < cs_.size() && std::abs(sum + widths_[end] - room) <= Hair);
        if (adding_ && !near) return end;
        // The printer's own width decides, from where the sum stopped.
        bool over = false; // whether the run one character longer is known not to fit
        while (end > start && width(start, end) > room) {
            --end;
            over = true;
        }
        while (!over && end < cs_.size() && width(start, end + 1) <= room)
            ++end;
        return end;
    }

    // The printer's width of a run at the size measured, each asked of it once: the evened
    // lines are looked for at many widths of the room, mostly with the same runs.
    double width(size_t start, size_t end) {
        auto [it, fresh] = runWidths_.try_emplace({start, end}, 0.0);
        if (fresh) it->second = p_.textWidth(run(start, end));
        return it->second;
    }

    ui::Printer &p_;
    const std::vector<std::string> cs_;
    double measuredAt_ = -1;
    std::vector<double> widths_;
    std::map<std::pair<size_t, size_t>, double> runWidths_;
    double whole_ = 0;
    bool adding_ = false;
};

} // namespace

std::vector<std::string> wrappedLines(ui::Printer &p, double size, const std::string &text,
                                      double room) {
    return LineSetter(p, text, size, p.textWidth(text)).lines(size, room);
}

void printTextInCell(ui::Printer &p, double points, CellBox cell, double x, double y,
                     const std::string &text) {
    const double readable = std::min(points, ReadablePoints);
    const double width = text.empty() ? 0 : p.textWidth(text);
    const double oneLine =
        shrinkTo(p, points, cell.right - RuleClearance - x, text, width, readable);
    if (oneLine >= readable) {
        printAtSizeFound(p, points, oneLine, x, y, text);
        return;
    }
    // Wrapped, the lines start clear of the left rule too, where the text's own place is not.
    const double left = std::max(x, cell.left + RuleClearance);
    const double room = cell.right - RuleClearance - left;
    const double top = cell.top + RuleClearance;
    const double height = cell.bottom - RuleClearance - top;
    // The text at `points` tells whether its characters' widths add up.
    p.setFontSize(points);
    LineSetter setter(p, text, points, width);
    // The lines of the size last tried, which is the size found.
    std::vector<std::string> lines;
    // The largest size that fits from `points` down, looked for first where the lines would
    // just fill the cell's height if widths scaled exactly: the text's width shared out over
    // lines of the room's width.
    const double widthPerPoint = std::max(setter.width(), 1e-9) / points;
    const double guess = std::sqrt(height * room / (widthPerPoint * MmPerPoint));
    const int largest = int(std::floor(points * 10));
    double size = firstFitting(
        p, largest,
        [&](double s) {
            lines = setter.lines(s, room);
            return !lines.empty() && double(lines.size()) * s * MmPerPoint <= height;
        },
        int(std::clamp(std::floor(guess * 10), 1.0, double(std::max(1, largest)))));
    // Those lines, as even as that many lines can be: a line of one character under two full
    // ones reads badly.
    if (lines.empty()) lines = {text};
    for (double narrow = 0, wide = room; lines.size() > 1 && wide - narrow > 0.05;) {
        const double middle = (narrow + wide) / 2;
        std::vector<std::string> even = setter.lines(size, middle);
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
