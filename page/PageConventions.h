#pragma once
#include "common/Printer.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// What every printed document of the print screen does the same way: the page set-up, text
// items, amounts and their right alignment, the offsets shared by all documents, and the error
// trap that ends a document. Pages are A4 landscape in millimetres from the top-left corner.
namespace page {

inline const std::string FontName = "MS 明朝";
// How far a text's top stands above its baseline, as a share of its size: the ascent of the
// face the document font prints in.
inline constexpr double AscentShare = 0.88;
inline constexpr double PageWidthMm = 297;
inline constexpr double PageHeightMm = 210;

// `TextOffset`: added to the positions of text items; lines and blank forms ignore it.
struct TextOffset {
    int16_t dx = 0;
    int16_t dy = 0;
    bool operator==(const TextOffset &) const = default;
};

struct Point32 {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const Point32 &) const = default;
};

struct Point16 {
    int16_t x = 0;
    int16_t y = 0;
    bool operator==(const Point16 &) const = default;
};

// The working values the documents share; they belong to the print screen and live as long as
// it. A document that stops part-way leaves them as they were at that moment; every document
// starts from 0 anyway.
struct PrintOffsets {
    TextOffset textOffset;
    // Added to the employee and company header of the three sheets; nothing sets them but
    // the resets.
    std::array<Point32, 2> headerOffsets{};
    // The slip copy being printed by the slip data pass, and the copy counter of the slip's
    // caption and rule passes.
    Point16 copyOrigin;
    int16_t copyIndex = 0;

    // The start and end of every document.
    void resetText() {
        textOffset = {};
        headerOffsets = {};
    }
};

// The slip sheet's set-up: landscape, millimetres, the document font.
void setUpSlipPage(ui::Printer &p);

// A text item with its top-left corner at (x, y). An empty text leaves nothing on the page.
void printText(ui::Printer &p, double x, double y, const std::string &text);

// The printer's form of a whole number printed without a pattern: the sign place (a blank, or
// "-"), the digits, a trailing blank. 0 gives " 0 ".
std::string numberForm(int64_t v);

// A whole number in the printer's number form at (x, y).
void printNumber(ui::Printer &p, double x, double y, int64_t v);

// An amount or count with "#,###" at (x, y), left-aligned; 0 prints nothing.
void printAmount(ui::Printer &p, double x, double y, int64_t v);

// An amount with "#,###" right-aligned at the edge e. The place is measured by the plain
// digits (and minus sign), not by the printed text, so a grouped amount ends past e by the
// width of its commas. 0 prints nothing.
void printRightAligned(ui::Printer &p, double edge, double y, int64_t v);

// The x of the form's rules either side of a value's cell.
struct CellSpan {
    double left = 0;
    double right = 0;
};

// A value longer than its cell would run over the rule into the next cell of the form. Such a
// value prints alone in the largest smaller size, in tenths of a point, that keeps it clear of
// its rules, on the baseline it has at `points`; the size then returns to `points`, the size in
// force. A value that fits prints exactly as printText and printRightAligned print it.

// A text left-aligned at (x, y), kept left of the rule at `right`.
void printTextWithin(ui::Printer &p, double points, double right, double x, double y,
                     const std::string &text);

// How near a printed text's box may come to the centre of a rule: past the stroke of the
// form's thin rules, while a glyph's own side bearing keeps its ink off the thicker ones.
inline constexpr double RuleClearance = 0.1;
inline constexpr double MmPerPoint = 25.4 / 72;

// An amount right-aligned at the edge as printRightAligned places it, kept inside the cell:
// the digits right of its left rule and the separators past the edge left of its right rule.
void printRightAlignedWithin(ui::Printer &p, double points, CellSpan cell, double edge, double y,
                             int64_t v);

// The rules around a text's cell on the form, page millimetres: the x of its left and right
// rules and the y of its top and bottom ones.
struct CellBox {
    double left = 0, top = 0, right = 0, bottom = 0;
};

// The smallest size a text is shrunk to on one line; a longer one wraps in its cell.
inline constexpr double ReadablePoints = 5;

// A text of a box that takes any length, left-aligned at (x, y) in its cell. While it prints at
// ReadablePoints or more on one line it prints as printTextWithin prints it, kept left of the
// cell's right rule. A longer one wraps onto as many lines as the cell holds, at the largest
// size, up to `points`, at which it fits inside the cell clear of its rules: from x, or clear
// of the left rule where x is not, the lines one under the other, as even as their number
// allows and centred in the cell's height, breaking between characters but not within a run of
// half-width letters and digits, before a closing bracket or punctuation, or after an opening
// bracket. Only a text too long to fit at ReadablePoints even so prints smaller, still whole
// and inside the cell. The size then returns to `points`, the size in force.
void printTextInCell(ui::Printer &p, double points, CellBox cell, double x, double y,
                     const std::string &text);

// Whether a wrapped line may end before character i of the characters `cs`: not at either end,
// not inside a run of half-width letters and digits, before a closing bracket or punctuation,
// or after an opening bracket.
bool mayBreakBefore(const std::vector<std::string> &cs, size_t i);

// A text wrapped as printTextInCell wraps it, in lines no wider than `room` at `size`, the size
// in force: each as long as it can be and ending where a line may end; where none may within
// the room, after the last character that fits. Nothing when one character alone is wider
// than the room.
std::vector<std::string> wrappedLines(ui::Printer &p, double size, const std::string &text,
                                      double room);

// The characters of a UTF-8 text, each as its own text; a sequence cut short at the end is one.
std::vector<std::string> characters(const std::string &text);

// Whole-millimetre positions are 16-bit sums; leaving that range is an overflow.
int16_t add16(int32_t a, int32_t b);

// One document: the error trap, the offsets to 0, the body, the offsets back to 0 and one
// endDoc. A run-time error anywhere in the body ends the document silently where it stands: no
// reset and no endDoc; what was drawn stays on the printer's open page. Returns whether the
// page was sent.
bool runDocument(ui::Printer &p, PrintOffsets &offsets, const std::function<void()> &body);

} // namespace page
