#include "printing/FormDrawing.h"
#include "page/PageConventions.h"
#include "store/RtError.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <map>
#include <numbers>
#include <set>

namespace form {

namespace {

constexpr double PointsPerMm = 72 / 25.4;
constexpr double DotsPerMm = 300 / 25.4;
// Enough that a circle of a few millimetres looks round.
constexpr int CircleRules = 36;

enum class Paint { None, Black, White };

// What a drawing element inherits from the groups around it.
struct Style {
    Paint stroke = Paint::None;
    Paint fill = Paint::Black;
    double strokeWidth = 1;
    std::vector<double> dashes; // empty: solid
    double fontSize = 16;
    Anchor anchor = Anchor::Start;
};

const std::set<std::string, std::less<>> StyleAttributes = {
    "stroke", "stroke-width", "stroke-dasharray", "stroke-linecap",
    "fill",   "font-size",    "font-family",      "text-anchor"};

const std::map<std::string, std::set<std::string, std::less<>>, std::less<>> ElementAttributes = {
    {"svg", {"xmlns", "version", "baseProfile", "width", "height", "viewBox"}},
    {"g", {}},
    {"rect", {"x", "y", "width", "height"}},
    {"line", {"x1", "y1", "x2", "y2"}},
    {"circle", {"cx", "cy", "r"}},
    {"text", {"x", "y"}},
};

class Reader {
  public:
    explicit Reader(std::string_view s) : s_(s) {}

    Drawing read() {
        std::vector<std::string> open;
        std::vector<Style> styles{Style{}};
        bool seenRoot = false;
        bool inText = false;
        bool drawText = false; // whether the <text> being read is drawn
        Caption caption;
        std::string captionText;
        while (i_ < s_.size()) {
            if (s_[i_] != '<') {
                size_t end = std::min(s_.find('<', i_), s_.size());
                std::string text = decode(s_.substr(i_, end - i_));
                if (inText)
                    captionText += text;
                else if (text.find_first_not_of(" \t\r\n") != std::string::npos)
                    fail("要素の外に文字があります");
                i_ = end;
            } else if (starts("<?")) {
                skipPast("?>");
            } else if (starts("<!--")) {
                skipPast("-->");
            } else if (starts("</")) {
                i_ += 2;
                std::string name = nameHere();
                skipBlanks();
                expect('>');
                if (open.empty() || open.back() != name) fail("</" + name + "> が対応していません");
                if (name == "text") {
                    caption.text = collapse(captionText);
                    if (drawText && !caption.text.empty()) d_.captions.push_back(caption);
                    inText = false;
                }
                open.pop_back();
                styles.pop_back();
            } else {
                ++i_;
                std::string name = nameHere();
                auto known = ElementAttributes.find(name);
                if (known == ElementAttributes.end()) fail("<" + name + "> は描けない要素です");
                if (inText) fail("<text> の中の <" + name + "> は描けません");
                if (!seenRoot && name != "svg") fail("最初の要素が <svg> ではありません");
                if (seenRoot && open.empty()) fail("<svg> の外に要素があります");
                if (seenRoot && name == "svg") fail("<svg> の中の <svg> は描けません");
                seenRoot = true;
                auto attributes = attributesHere(known->second);
                bool empty = starts("/>");
                i_ += empty ? 2 : 1;
                Style style = styleOf(styles.back(), attributes);
                if (name == "svg") page(attributes);
                if (name == "rect") rect(style, attributes);
                if (name == "line") line(style, attributes);
                if (name == "circle") circle(style, attributes);
                if (name == "text") {
                    if (style.stroke == Paint::Black) fail("縁取りした文字は描けません");
                    caption = Caption{number(attributes, "x"), number(attributes, "y"),
                                      style.fontSize * PointsPerMm, style.anchor, ""};
                    // A white or unfilled text is read but not drawn.
                    drawText = style.fill == Paint::Black;
                    inText = !empty;
                    captionText.clear();
                }
                if (!empty) {
                    open.push_back(name);
                    styles.push_back(style);
                }
            }
        }
        if (!seenRoot) fail("<svg> がありません");
        if (!open.empty()) fail("<" + open.back() + "> が閉じていません");
        return d_;
    }

  private:
    using Attributes = std::map<std::string, std::string, std::less<>>;

    [[noreturn]] void fail(const std::string &what) const {
        size_t line = 1 + std::count(s_.begin(), s_.begin() + std::min(i_, s_.size()), '\n');
        throw rt::RtError(rt::Err::InvalidCall, "様式の図を読み取れません（" +
                                                    std::to_string(line) + " 行目: " + what + "）");
    }

    bool starts(std::string_view t) const { return s_.substr(i_, t.size()) == t; }

    void skipPast(std::string_view t) {
        size_t at = s_.find(t, i_);
        if (at == std::string_view::npos) fail(std::string(t) + " がありません");
        i_ = at + t.size();
    }

    void skipBlanks() {
        while (i_ < s_.size() && std::string_view(" \t\r\n").find(s_[i_]) != std::string::npos)
            ++i_;
    }

    void expect(char c) {
        if (i_ >= s_.size() || s_[i_] != c) fail(std::string("「") + c + "」がありません");
        ++i_;
    }

    std::string nameHere() {
        size_t start = i_;
        while (i_ < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[i_])) ||
                                  s_[i_] == '-' || s_[i_] == ':' || s_[i_] == '_'))
            ++i_;
        if (i_ == start) fail("名前がありません");
        return std::string(s_.substr(start, i_ - start));
    }

    Attributes attributesHere(const std::set<std::string, std::less<>> &own) {
        Attributes out;
        for (;;) {
            skipBlanks();
            if (i_ >= s_.size()) fail("タグが閉じていません");
            if (s_[i_] == '>' || starts("/>")) return out;
            std::string name = nameHere();
            if (!own.count(name) && !StyleAttributes.count(name))
                fail("属性 " + name + " は描けません");
            skipBlanks();
            expect('=');
            skipBlanks();
            char quote = i_ < s_.size() ? s_[i_] : '\0';
            if (quote != '"' && quote != '\'') fail("属性 " + name + " の値に引用符がありません");
            size_t end = s_.find(quote, ++i_);
            if (end == std::string_view::npos) fail("属性 " + name + " の値が閉じていません");
            out[name] = decode(s_.substr(i_, end - i_));
            i_ = end + 1;
        }
    }

    std::string decode(std::string_view t) const {
        static const std::pair<std::string_view, char> Entities[] = {
            {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
        std::string out;
        for (size_t k = 0; k < t.size();) {
            if (t[k] != '&') {
                out += t[k++];
                continue;
            }
            bool known = false;
            for (const auto &[name, c] : Entities)
                if (t.substr(k, name.size()) == name) {
                    out += c;
                    k += name.size();
                    known = true;
                    break;
                }
            if (!known) fail("読めない文字参照があります");
        }
        return out;
    }

    // Blanks and line breaks inside a caption count as one blank; none at its ends.
    static std::string collapse(const std::string &t) {
        std::string out;
        bool blank = false;
        for (char c : t) {
            if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
                blank = !out.empty();
                continue;
            }
            if (blank) out += ' ';
            blank = false;
            out += c;
        }
        return out;
    }

    double parseNumber(std::string_view v, const std::string &what) const {
        double out = 0;
        auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
        if (ec != std::errc() || end != v.data() + v.size() || !std::isfinite(out))
            fail(what + " が数ではありません: " + std::string(v));
        return out;
    }

    double number(const Attributes &a, const std::string &name) const {
        auto it = a.find(name);
        if (it == a.end()) fail("属性 " + name + " がありません");
        return parseNumber(it->second, "属性 " + name);
    }

    Paint paint(const std::string &name, const std::string &v) const {
        if (v == "none") return Paint::None;
        if (v == "black" || v == "#000" || v == "#000000") return Paint::Black;
        if (v == "white" || v == "#fff" || v == "#ffffff") return Paint::White;
        fail(name + " の色 " + v + " は描けません（黒か白だけです）");
    }

    Style styleOf(const Style &parent, const Attributes &a) const {
        Style s = parent;
        for (const auto &[name, v] : a) {
            if (name == "stroke") s.stroke = paint(name, v);
            if (name == "fill") s.fill = paint(name, v);
            if (name == "stroke-width") s.strokeWidth = parseNumber(v, name);
            if (name == "font-size") s.fontSize = parseNumber(v, name);
            if (name == "stroke-dasharray") s.dashes = dashes(v);
            if (name == "text-anchor") {
                if (v == "start")
                    s.anchor = Anchor::Start;
                else if (v == "middle")
                    s.anchor = Anchor::Middle;
                else if (v == "end")
                    s.anchor = Anchor::End;
                else
                    fail("text-anchor " + v + " は描けません");
            }
            if (name == "stroke-linecap" && v != "butt" && v != "square")
                fail("stroke-linecap " + v + " は描けません");
        }
        return s;
    }

    std::vector<double> dashes(const std::string &v) const {
        std::vector<double> out;
        if (v == "none") return out;
        size_t k = 0;
        while (k < v.size()) {
            size_t end = std::min(v.find_first_of(" ,", k), v.size());
            if (end > k) out.push_back(parseNumber(std::string_view(v).substr(k, end - k), "破線"));
            k = end + 1;
        }
        double total = 0;
        for (double d : out) {
            if (d < 0) fail("破線の長さが負です");
            total += d;
        }
        if (out.empty() || total <= 0) fail("破線 " + v + " が描けません");
        // An odd list repeats itself, as drawings do.
        if (out.size() % 2) out.insert(out.end(), out.begin(), out.end());
        return out;
    }

    // The drawing's units are page millimetres: its size is given in mm and its viewBox is
    // that same size from the origin.
    void page(const Attributes &a) {
        auto mm = [&](const std::string &name) {
            auto it = a.find(name);
            if (it == a.end() || it->second.size() < 3 || !it->second.ends_with("mm"))
                fail("属性 " + name + " がミリメートルではありません");
            return parseNumber(std::string_view(it->second).substr(0, it->second.size() - 2),
                               "属性 " + name);
        };
        d_.widthMm = mm("width");
        d_.heightMm = mm("height");
        auto box = a.find("viewBox");
        std::string expected = "0 0 " + shortNumber(d_.widthMm) + " " + shortNumber(d_.heightMm);
        if (box == a.end() || box->second != expected)
            fail("viewBox が \"" + expected + "\" ではありません");
    }

    static std::string shortNumber(double v) {
        char buf[32];
        auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
        return ec == std::errc() ? std::string(buf, end) : std::string();
    }

    void addRule(const Style &s, double x1, double y1, double x2, double y2) {
        int dots = std::max(1, int(std::lround(s.strokeWidth * DotsPerMm)));
        if (s.dashes.empty()) {
            d_.rules.push_back(Rule{x1, y1, x2, y2, dots});
            return;
        }
        double length = std::hypot(x2 - x1, y2 - y1);
        if (length <= 0) return;
        double ux = (x2 - x1) / length, uy = (y2 - y1) / length;
        size_t k = 0;
        for (double at = 0; at < length; at += s.dashes[k], k = (k + 1) % s.dashes.size()) {
            if (k % 2) continue;
            double end = std::min(at + s.dashes[k], length);
            d_.rules.push_back(
                Rule{x1 + ux * at, y1 + uy * at, x1 + ux * end, y1 + uy * end, dots});
        }
    }

    void checkFill(const Style &s) const {
        if (s.fill == Paint::Black) fail("塗りつぶしは描けません");
    }

    void rect(const Style &s, const Attributes &a) {
        double x = number(a, "x"), y = number(a, "y");
        double w = number(a, "width"), h = number(a, "height");
        checkFill(s);
        if (s.stroke != Paint::Black) return;
        addRule(s, x, y, x + w, y);
        addRule(s, x + w, y, x + w, y + h);
        addRule(s, x + w, y + h, x, y + h);
        addRule(s, x, y + h, x, y);
    }

    void line(const Style &s, const Attributes &a) {
        double x1 = number(a, "x1"), y1 = number(a, "y1");
        double x2 = number(a, "x2"), y2 = number(a, "y2");
        if (s.stroke == Paint::Black) addRule(s, x1, y1, x2, y2);
    }

    void circle(const Style &s, const Attributes &a) {
        double cx = number(a, "cx"), cy = number(a, "cy"), r = number(a, "r");
        checkFill(s);
        if (s.stroke != Paint::Black) return;
        if (!s.dashes.empty()) fail("破線の円は描けません");
        for (int k = 0; k < CircleRules; ++k) {
            double a0 = 2 * std::numbers::pi * k / CircleRules;
            double a1 = 2 * std::numbers::pi * (k + 1) / CircleRules;
            addRule(s, cx + r * std::cos(a0), cy + r * std::sin(a0), cx + r * std::cos(a1),
                    cy + r * std::sin(a1));
        }
    }

    std::string_view s_;
    size_t i_ = 0;
    Drawing d_;
};

} // namespace

Drawing read(std::string_view svg) {
    return Reader(svg).read();
}

void draw(ui::Printer &p, const Drawing &d) {
    int width = -1;
    for (const Rule &r : d.rules) {
        if (r.widthDots != width) p.setLineWidth(width = r.widthDots);
        p.line(r.x1, r.y1, r.x2, r.y2);
    }
    double points = -1;
    for (const Caption &c : d.captions) {
        if (c.points != points) p.setFontSize(points = c.points);
        double x = c.x;
        if (c.anchor != Anchor::Start) {
            double w = p.textWidth(c.text);
            x -= c.anchor == Anchor::Middle ? w / 2 : w;
        }
        p.setCurrentX(x);
        p.setCurrentY(c.baseline - page::AscentShare * c.points / PointsPerMm);
        p.print(c.text);
    }
}

} // namespace form
