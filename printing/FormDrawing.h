#pragma once
#include "common/Printer.h"

#include <string>
#include <string_view>
#include <vector>

// A blank form drawn with the page's own operations: its rules as printer lines and its
// captions as printer text in the document font, as the slip draws its form. The forms are
// written as small SVG drawings in page millimetres (resources/*.svg) and built into the
// program; this reads the little of SVG they use and draws it.
namespace form {

// A straight rule from (x1, y1) to (x2, y2), page millimetres, in printer dots of width.
struct Rule {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int widthDots = 1;
    bool operator==(const Rule &) const = default;
};

// Where x stands on a caption: at its start, its middle or its end.
enum class Anchor { Start, Middle, End };

// A caption whose baseline runs at `baseline`; `points` is its font size.
struct Caption {
    double x = 0, baseline = 0;
    double points = 0;
    Anchor anchor = Anchor::Start;
    std::string text;
    bool operator==(const Caption &) const = default;
};

struct Drawing {
    double widthMm = 0, heightMm = 0; // the page area the form covers, from the origin
    std::vector<Rule> rules;          // drawn first, in this order
    std::vector<Caption> captions;    // then these
};

// Reads a form drawing: an <svg> whose width and height are in millimetres and equal to its
// viewBox (so that its units are page millimetres), holding <g>, <rect>, <line>, <circle> and
// <text> with the presentation attributes stroke, stroke-width, stroke-dasharray, fill,
// font-size and text-anchor (inherited from <g>). Black strokes become rules (dashes and
// circles as short rules), black texts captions; white and "none" draw nothing. Anything else
// raises rt::RtError whose description says what and on which line, so the sheet is not
// printed without its form.
Drawing read(std::string_view svg);

// Draws the form on the open page: each rule in its width, then each caption in its size with
// its top-left corner placed from its baseline and anchor. Leaves the line width of the last
// rule and the font size of the last caption.
void draw(ui::Printer &p, const Drawing &d);

} // namespace form
