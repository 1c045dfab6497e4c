// Every printed character of the withholding slip and of the three sheets, read back from the
// PDF file that the program's own Qt printer writes, stands clear of the form's rules, inside
// its copy's frame, and every value in the cell its caption names. The documents are filled with
// the widest values their boxes can hold.
#ifdef NENCHO_SCRIPT_PDF
#include "Headless.h"
#include "PdfPrinter.h"
#include "RecordingPrinter.h"
#include "SheetPage.h"
#include "PdfFacts.h"
#include "TempDrive.h"
#include "store/Numbers.h"
#include "printing/SlipData.h"
#include "slip/WithholdingSlip.h"
#include "common/App.h"
#include "ledger/Form2.h"
#include "registers/Form11.h"
#include "registers/Form6.h"
#include "yearend/Form16.h"
#include "yearend/Form4.h"
#include "yearend/Form5.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using pdf::capture;
using pdf::haveTool;

constexpr double MmPerPt = 25.4 / 72;

// A character's em box is wider than its ink: Mincho glyphs keep about a twentieth of an em
// clear on each side, and a rule that only grazes the ink's edge leaves the character legible.
// A rule runs through a character when its stroke reaches further into the em box than this
// share of an em (a caption that sits on its cell's top rule does not count; 昭 of
// 明大昭, 0.18 em into the rule between 昭 and 平, does).
constexpr double Bearing = 0.15;

std::string mm(double v) {
    return RecordingPrinter::mm(v);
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

// The advance of a character in ems: the printing face is fixed-pitch, full-width characters
// one em and the others half, as the recording printer measures them.
double advance(const std::string &ch) {
    RecordingPrinter m;
    m.size = 72 / 25.4;
    return m.textWidth(ch);
}

bool blank(const std::string &ch) {
    return ch == " " || ch == "\u3000";
}

struct Box {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool meets(const Box &o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    bool within(const Box &o) const { return x0 >= o.x0 && x1 <= o.x1 && y0 >= o.y0 && y1 <= o.y1; }
    Box shrunk(double d) const { return {x0 + d, y0 + d, x1 - d, y1 - d}; }
    Box joined(const Box &o) const {
        return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
    }
};

// A character as the PDF holds it: its em box in millimetres from the paper's corner.
struct Glyph {
    std::string ch;
    Box box;
    bool taken = false;
    double em() const { return box.y1 - box.y0; }
    // The part of the em box that holds ink.
    Box ink() const { return box.shrunk(Bearing * em()); }
};

// A ruled line as the PDF draws it: from (x1, y1) to (x2, y2) with its stroke's half width.
struct Rule {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, half = 0;
    // The stroke, square ends included.
    Box stroke() const {
        return {std::min(x1, x2) - half, std::min(y1, y2) - half, std::max(x1, x2) + half,
                std::max(y1, y2) + half};
    }
    std::string name() const {
        if (std::fabs(x1 - x2) < 0.01)
            return "the rule x " + mm(x1) + " (y " + mm(std::min(y1, y2)) + "–" +
                   mm(std::max(y1, y2)) + ")";
        if (std::fabs(y1 - y2) < 0.01)
            return "the rule y " + mm(y1) + " (x " + mm(std::min(x1, x2)) + "–" +
                   mm(std::max(x1, x2)) + ")";
        return "the line " + mm(x1) + "," + mm(y1) + "–" + mm(x2) + "," + mm(y2);
    }
};

struct PdfPage {
    std::vector<Glyph> glyphs;
    std::vector<Rule> rules;
    std::vector<std::string> unread; // what could not be read, so nothing passes unexamined
};

std::string decodeEntities(std::string s) {
    static const std::pair<const char *, const char *> Entities[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
    for (const auto &[from, to] : Entities)
        for (size_t at; (at = s.find(from)) != std::string::npos;)
            s.replace(at, std::string(from).size(), to);
    return s;
}

// The characters, from pdftotext's words: each word is split by the characters' advances,
// which must add up to the word's width.
void readGlyphs(const fs::path &pdf, PdfPage &page) {
    std::string xml = capture("pdftotext -bbox '" + pdf.string() + "' -");
    std::regex word(
        R"re(<word xMin="([-\d.]+)" yMin="([-\d.]+)" xMax="([-\d.]+)" yMax="([-\d.]+)">([^<]*)</word>)re");
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), word); it != std::sregex_iterator();
         ++it) {
        Box w{std::stod((*it)[1]) * MmPerPt, std::stod((*it)[2]) * MmPerPt,
              std::stod((*it)[3]) * MmPerPt, std::stod((*it)[4]) * MmPerPt};
        std::string text = decodeEntities((*it)[5]);
        double em = w.y1 - w.y0, x = w.x0;
        for (const std::string &ch : characters(text)) {
            double a = advance(ch) * em;
            page.glyphs.push_back({ch, {x, w.y0, x + a, w.y1}});
            x += a;
        }
        if (std::fabs(x - w.x1) > 0.02 * em)
            page.unread.push_back("the word 「" + text + "」 is not as wide as its characters");
    }
}

double attribute(const std::string &style, const std::string &name, bool &found) {
    std::smatch m;
    found = std::regex_search(style, m, std::regex(name + ":([-\\d.]+)"));
    return found ? std::stod(m[1]) : 0;
}

// The ruled lines, from pdftocairo's drawing of the page: every stroked path, made of straight
// segments, through its transform.
void readRules(const fs::path &pdf, const fs::path &work, PdfPage &page) {
    fs::path svgPath = work / (pdf.stem().string() + ".svg");
    std::system(
        ("pdftocairo -svg '" + pdf.string() + "' '" + svgPath.string() + "' 2>/dev/null").c_str());
    std::ifstream in(svgPath);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string svg = ss.str();
    if (svg.empty()) {
        page.unread.push_back("pdftocairo drew nothing");
        return;
    }
    if (std::regex_search(svg, std::regex("<g[^>]*transform")))
        page.unread.push_back("a group is transformed");
    std::regex path(R"re(<path ([^>]*)/>)re");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), path); it != std::sregex_iterator();
         ++it) {
        std::string attrs = (*it)[1];
        std::smatch m;
        std::string style = std::regex_search(attrs, m, std::regex(R"re(style="([^"]*)")re"))
                                ? std::string(m[1])
                                : std::string();
        if (style.find("stroke:none") != std::string::npos ||
            style.find("stroke:") == std::string::npos)
            continue;
        bool hasWidth = false;
        double width = attribute(style, "stroke-width", hasWidth);
        if (!hasWidth) width = 1;
        std::array<double, 6> t{1, 0, 0, 1, 0, 0};
        if (std::regex_search(attrs, m, std::regex(R"re(transform="matrix\(([^)]*)\)")re"))) {
            std::stringstream ts(std::regex_replace(std::string(m[1]), std::regex(","), " "));
            for (double &v : t)
                ts >> v;
        } else if (attrs.find("transform") != std::string::npos) {
            page.unread.push_back("a path is transformed other than by a matrix");
            continue;
        }
        if (!std::regex_search(attrs, m, std::regex(R"re(d="([^"]*)")re"))) continue;
        std::stringstream d{std::string(m[1])};
        double scale = std::sqrt(std::fabs(t[0] * t[3] - t[1] * t[2]));
        double half = width * scale / 2 * MmPerPt;
        std::string op;
        double cx = 0, cy = 0;
        bool have = false;
        while (d >> op) {
            double x, y;
            if ((op != "M" && op != "L") || !(d >> x >> y)) {
                page.unread.push_back("a stroked path that is not straight lines: " + op);
                break;
            }
            double px = (t[0] * x + t[2] * y + t[4]) * MmPerPt;
            double py = (t[1] * x + t[3] * y + t[5]) * MmPerPt;
            if (op == "L" && have) page.rules.push_back({cx, cy, px, py, half});
            cx = px;
            cy = py;
            have = true;
        }
    }
}

PdfPage readPdf(const fs::path &pdf, const fs::path &work) {
    PdfPage page;
    readGlyphs(pdf, page);
    readRules(pdf, work, page);
    return page;
}

// ---------------------------------------------------------------------------------------------
// The printed items: each text the document prints, with its characters as the PDF holds them.

struct Item {
    PrintedText text;
    bool value = false; // printed from the record, not a caption of the form
    std::vector<Glyph> glyphs;
    Box box() const {
        Box b = glyphs.front().ink();
        for (const Glyph &g : glyphs)
            b = b.joined(g.ink());
        return b;
    }
    std::string where() const {
        return "「" + text.text + "」 (" + mm(text.size) + " pt at " + mm(text.x) + ", " +
               mm(text.y) + ")";
    }
};

struct Examined {
    std::vector<Item> items;
    std::vector<Rule> rules;
    std::vector<std::string> unread;
};

// Finds each recorded text's characters in the PDF, and checks that the PDF holds exactly the
// recorded texts and lines. The values are the first `split` texts, or all but those.
Examined examine(PdfPage &page, const std::vector<std::string> &recorded, size_t split,
                 bool valuesFirst) {
    Examined out;
    out.unread = page.unread;
    out.rules = page.rules;
    std::vector<PrintedText> texts = printedTexts(recorded);
    for (size_t i = 0; i < texts.size(); ++i) {
        Item item{texts[i], (i < split) == valuesFirst, {}};
        double x = item.text.x, scale = 1;
        for (const std::string &ch : characters(item.text.text)) {
            double a = advance(ch) * item.text.size * MmPerPt;
            if (blank(ch)) {
                x += a * scale;
                continue;
            }
            Glyph *found = nullptr;
            for (Glyph &g : page.glyphs)
                if (!g.taken && g.ch == ch && std::fabs(g.box.x0 - x) < 0.3 &&
                    std::fabs(g.box.y0 - item.text.y) < 0.3) {
                    found = &g;
                    break;
                }
            if (!found) {
                out.unread.push_back("「" + ch + "」 of " + item.where() + " is not in the PDF");
                x += a * scale;
                continue;
            }
            found->taken = true;
            item.glyphs.push_back(*found);
            scale = (found->box.x1 - found->box.x0) / a;
            x = found->box.x1;
        }
        if (!item.glyphs.empty()) out.items.push_back(item);
    }
    for (const Glyph &g : page.glyphs)
        if (!g.taken)
            out.unread.push_back("「" + g.ch + "」 at " + mm(g.box.x0) + ", " + mm(g.box.y0) +
                                 " was not printed by the document");
    // The lines must be the document's own, where it drew them.
    std::vector<bool> matched(page.rules.size());
    for (const std::string &op : recorded) {
        double x1, y1, x2, y2;
        if (std::sscanf(op.c_str(), "line %lf %lf %lf %lf", &x1, &y1, &x2, &y2) != 4) continue;
        bool found = false;
        for (size_t k = 0; k < page.rules.size() && !found; ++k) {
            const Rule &r = page.rules[k];
            auto same = [](double a, double b) { return std::fabs(a - b) < 0.05; };
            found = !matched[k] &&
                    ((same(r.x1, x1) && same(r.y1, y1) && same(r.x2, x2) && same(r.y2, y2)) ||
                     (same(r.x1, x2) && same(r.y1, y2) && same(r.x2, x1) && same(r.y2, y1)));
            if (found) matched[k] = true;
        }
        if (!found) out.unread.push_back("the PDF lacks the " + op);
    }
    for (size_t k = 0; k < matched.size(); ++k)
        if (!matched[k])
            out.unread.push_back(page.rules[k].name() + " was not drawn by the document");
    return out;
}

// Offenders, each told once, in the order found.
class Offenders {
  public:
    void add(const std::string &s) {
        if (seen_.insert(s).second) list_.push_back(s);
    }
    const std::vector<std::string> &list() const { return list_; }
    std::string report() const {
        std::string out = std::to_string(list_.size()) + " offenders:";
        for (const std::string &s : list_)
            out += "\n  " + s;
        return out;
    }

  private:
    std::set<std::string> seen_;
    std::vector<std::string> list_;
};

// No rule runs through a character, nor through a value between its characters.
void checkRules(const Examined &e, Offenders &out) {
    for (const Item &item : e.items) {
        bool crossed = false;
        for (const Glyph &g : item.glyphs)
            for (const Rule &r : e.rules)
                if (g.ink().meets(r.stroke())) {
                    out.add("「" + g.ch + "」 of " + item.where() + " at x " + mm(g.box.x0) + ": " +
                            r.name() + " runs through it");
                    crossed = true;
                }
        if (!item.value || crossed) continue;
        for (const Rule &r : e.rules)
            if (item.box().meets(r.stroke()))
                out.add(item.where() + ": " + r.name() + " runs between its characters");
    }
}

// Everything printed stays on the page.
void checkPage(const Examined &e, Offenders &out) {
    Box page{0, 0, 297, 210};
    for (const Item &item : e.items)
        if (!item.box().within(page)) out.add(item.where() + " runs off the page");
}

// ---------------------------------------------------------------------------------------------
// Printing through the program's Qt printer into PDF files on a temporary drive.

using Document = std::function<bool(ui::Printer &, page::PrintOffsets &)>;

class PrintedCells : public ::testing::Test {
  protected:
    std::unique_ptr<TempDrive> drive;
    std::unique_ptr<ui::Printer> pdf;
    fs::path work;

    void SetUp() override {
        if (!haveTool("pdftotext") || !haveTool("pdftocairo"))
            GTEST_SKIP() << "poppler-utils (pdftotext, pdftocairo) is not installed";
        drive = std::make_unique<TempDrive>();
        work = drive->dir / "work";
        fs::create_directories(work);
        pdf = makePdfPrinter();
        ASSERT_NE(pdf, nullptr);
    }

    // Prints a document through the Qt printer and returns its one new PDF file.
    fs::path printPdf(const Document &document) {
        fs::path folder = drive->dir / "年末調整" / "印刷";
        std::set<fs::path> before;
        if (fs::is_directory(folder))
            for (const auto &f : fs::directory_iterator(folder))
                before.insert(f.path());
        page::PrintOffsets o;
        EXPECT_TRUE(document(*pdf, o));
        std::vector<fs::path> added;
        if (fs::is_directory(folder))
            for (const auto &f : fs::directory_iterator(folder))
                if (!before.count(f.path())) added.push_back(f.path());
        EXPECT_EQ(added.size(), 1u);
        return added.empty() ? fs::path() : added.front();
    }

    // The same document on the recording printer: its operations.
    static std::vector<std::string> record(const Document &document) {
        RecordingPrinter p;
        page::PrintOffsets o;
        EXPECT_TRUE(document(p, o));
        return p.jobs.empty() ? std::vector<std::string>{} : p.jobs.front();
    }

    // The combined slip and the three sheets of the record: what crosses a rule, leaves the
    // page, stands outside its cell or too near its neighbour.
    void examineAll(const printing::LoadedYearRecord &rec, Offenders &out);

    // The record's combined slip as read back from the PDF, in e: every text read, no rule
    // through a character, every value in its own cell, texts side by side 1 mm apart.
    void printSoundSlip(const printing::LoadedYearRecord &rec, Examined &e);

    // The document as the PDF shows it, each text known by the recording.
    Examined printed(const Document &document, size_t split, bool valuesFirst) {
        std::vector<std::string> recorded = record(document);
        fs::path file = printPdf(document);
        if (file.empty()) return {};
        PdfPage page = readPdf(file, work);
        Examined e = examine(page, recorded, split, valuesFirst);
        for (const std::string &u : e.unread)
            ADD_FAILURE() << "PDF: " << u;
        return e;
    }

    // The combined slip, unshifted, its data's texts told apart from the form's.
    Examined printedSlip(const slip::SlipData &d) {
        slip::PrintShift none;
        size_t values = printedTexts(record([&](ui::Printer &p, page::PrintOffsets &o) {
                            return slip::printSlipDataSheet(p, o, d, none);
                        })).size();
        return printed(
            [&](ui::Printer &p, page::PrintOffsets &o) {
                return slip::printCombinedSlipSheet(p, o, d, none, "19");
            },
            values, true);
    }
};

// ---------------------------------------------------------------------------------------------
// The widest values

// The first n characters of a text, repeated as needed.
std::string widest(const std::string &sample, size_t n) {
    std::vector<std::string> chars = characters(sample);
    std::string out;
    for (size_t k = 0; k < n; ++k)
        out += chars[k % chars.size()];
    return out;
}

const std::string Kanji = "東京都千代田区丸の内一丁目二番三号東京駅前第一ビル十二階";
const std::string Kana = "チョウソカベモトチカタロウエモン";
constexpr int32_t Widest = 9'999'999;

// ---------------------------------------------------------------------------------------------
// The withholding slip

// A value cell of a slip copy, named by its caption, relative to the copy's origin.
struct Cell {
    const char *name;
    double x0, y0, x1, y1;
};

const Cell Address{"住所", 23, 9, 83, 20}; // the bottom copies have no 区分 row above it
const Cell AddressBelow{"住所", 23, 5, 83, 20};
const Cell Furigana{"フリガナ", 100, 9, 141, 13};
const Cell Name{"氏名", 87, 13, 141, 20};
const Cell PayKind{"種別", 8, 24, 32, 32};
const Cell AmountCells[] = {{"支払金額", 32, 24, 60, 32},
                            {"給与所得控除後の金額", 60, 24, 87, 32},
                            {"所得控除の額の合計額", 87, 24, 114, 32},
                            {"源泉徴収税額", 114, 24, 141, 32}};
const Cell SpouseMark{"控除対象配偶者の有無等", 8, 40, 15, 48};
const Cell SpouseSpecial{"配偶者特別控除の額", 25, 40, 37, 48};
const Cell Specified{"扶養親族の数 特定", 37, 40, 47, 48};
const Cell Elderly{"扶養親族の数 老人", 47, 40, 61, 48};
const Cell OtherDependants{"扶養親族の数 その他", 61, 40, 70, 48};
const Cell SpeciallyDisabled{"障害者の数 特別", 70, 40, 80, 48};
const Cell Disabled{"障害者の数 他", 80, 40, 84, 48};
const Cell SocialInsurance{"社会保険料等の金額", 84, 40, 103, 48};
const Cell Life{"生命保険料の控除額", 103, 40, 115, 48};
const Cell Earthquake{"地震保険料の控除額", 115, 40, 128, 48};
const Cell Housing{"住宅借入金等特別控除の額", 128, 40, 141, 48};
const Cell Remarks{"摘要", 8, 48, 82, 66};
const Cell SpouseIncome{"配偶者の合計所得", 114, 48, 141, 54};
const Cell Pension{"個人年金保険料の金額", 114, 54, 141, 60};
const Cell OldLongTerm{"旧長期損害保険料の金額", 114, 60, 141, 66};
const Cell PayerAddress{"支払者 住所(居所)又は所在地", 32, 78, 141, 86};
const Cell PayerName{"支払者 氏名又は名称", 32, 86, 141, 94};

// The condition marks: the attribute, the text that sets it, and its cell.
struct Condition {
    int attribute;
    const char *text;
    Cell cell;
};
const Condition Conditions[] = {
    {9, "未成年者", {"未成年者", 8, 66, 14, 78}},
    {17, "乙欄", {"乙欄", 14, 66, 20, 78}},
    {1, "特別障害者", {"本人障害者 特別", 20, 70, 26, 78}},
    {2, "障害者", {"本人障害者 その他", 26, 70, 31, 78}},
    {4, "寡婦", {"寡婦 一般", 31, 70, 37, 78}},
    {5, "特別寡婦", {"寡婦 特別", 37, 70, 43, 78}},
    {6, "寡夫", {"寡夫", 43, 66, 49, 78}},
    {7, "勤労学生", {"勤労学生", 49, 66, 55, 78}},
    {10, "死亡退職", {"死亡退職", 55, 66, 61, 78}},
    {18, "災害者", {"災害者", 61, 66, 67, 78}},
    {11, "外国人", {"外国人", 67, 66, 73, 78}},
    {12, "就\u3000職", {"中途就・退職 就職", 73, 74, 79, 78}},
    {13, "退\u3000職", {"中途就・退職 退職", 79, 74, 85, 78}},
};
const Cell JoinedMonth{"中途就・退職 月", 91, 74, 97, 78};
const Cell JoinedDay{"中途就・退職 日", 97, 74, 103, 78};
const std::pair<const char *, Cell> Eras[] = {
    {"明治", {"受給者生年月日 明", 103, 74, 108, 78}},
    {"大正", {"受給者生年月日 大", 108, 74, 113, 78}},
    {"昭和", {"受給者生年月日 昭", 113, 74, 118, 78}},
    {"平成", {"受給者生年月日 平", 118, 74, 123, 78}},
};
const Cell BirthYear{"受給者生年月日 年", 123, 74, 129, 78};
const Cell BirthMonth{"受給者生年月日 月", 129, 74, 135, 78};
const Cell BirthDay{"受給者生年月日 日", 135, 74, 141, 78};

const char *const PostTitles[] = {"代表取締役", "取締役", "監査役"};
const std::string Mark = "\u3007";

// The names of the spouse, then dependants 1 to 5, on the slip; those not given are empty.
void setNames(printing::LoadedYearRecord &r, const std::vector<std::string> &names) {
    for (size_t p = 0; p < 6; ++p)
        r.dependants.personTexts[printing::DependantsRecord::personText(int(p) + 1, 1)] =
            p < names.size() ? names[p] : "";
}

// An employee with every box of the slip at its widest. The choices of which only one can
// hold (pay kind, post, spouse, era) follow `variant`, 0 to 3, so that four prints show them
// all.
printing::LoadedYearRecord widestSlipRecord(int variant) {
    printing::LoadedYearRecord r;
    r.employeeNumber = 1;
    auto &e = r.employee;
    // Texts as long as their box holds from where they start.
    e.addressLine1 = widest(Kanji, 14);
    e.addressLine2 = widest("大阪府大阪市北区梅田三丁目一番一号", 14);
    e.employeeName = widest("長谷川左衛門太郎", 8);
    e.furigana = widest(Kana, 12);
    e.payKind[1 + variant] = printing::PayKindTexts[1 + variant];
    e.postTitle = PostTitles[variant % 3];
    for (const Condition &c : Conditions)
        e.attributes[c.attribute] = c.text;
    e.attributes[15] = "12";
    e.attributes[16] = "31";
    e.birthEra = Eras[variant].first;
    e.birthYear = 64;
    e.birthMonth = 12;
    e.birthDay = 31;
    r.company.taxPlace = widest("神奈川県横浜市中区山下町一番地横浜港湾合同庁舎二十三階", 26);
    r.company.companyName = widest("株式会社日本橋三越前商事本店営業", 15);
    r.company.phoneNumber = "090-1234-5678";

    auto &y = r.yearEnd;
    y.totalPay = Widest;
    y.annualEmploymentIncome = Widest;
    y.incomeDeductionsTotal = Widest;
    y.finalAnnualTax = Widest;
    // The social insurance cell shows the sum of three amounts and, above it, the mutual aid.
    y.smallEnterpriseMutualAid = Widest;
    // Deductions the law caps: two life deductions of 50,000, the earthquake deduction,
    // the spouse special deduction and the housing-loan credit.
    y.lifeDeductionTotal = 100'000;
    y.casualtyDeductionTotal = 50'000;
    y.spouseSpecialDeduction = 380'000;
    y.housingLoanCredit = 500'000;
    r.spouseHousing.housingLoanCredit = Widest;
    r.spouseHousing.spouseIncome = Widest;
    r.insurance.lifeAmounts[8] = Widest;
    r.insurance.casualtyAmounts[4] = Widest;
    r.insurance.nationalPensionPremium = Widest;

    // Counts of two digits, each its own.
    auto &cc = r.dependants.conditionCounts;
    cc[1] = 99;
    cc[2] = 50;
    cc[3] = 48;
    cc[4] = 97;
    cc[5] = 50;
    cc[6] = 46;
    r.otherDependantsCount = 95;
    // Six names of four characters: the 摘要 cell holds them 15 mm apart.
    setNames(r, {"山田花子", "山田一郎", "山田二郎", "山田三郎", "山田四郎", "山田五郎"});
    // The remarks run left of the names, from x 10 to 20.
    r.remarkLines[1] = "前職分";
    r.remarkLines[2] = "再掲載";
    r.spouseFlag = variant % 2 ? 0 : 1;
    return r;
}

struct Expected {
    Cell cell;
    std::string text;
    bool met = false;
};

// What each cell of a copy must hold, as printed.
std::vector<Expected> slipExpectations(const slip::SlipData &d, bool bottom) {
    const auto &e = d.employee;
    const auto &y = d.yearEnd;
    const auto &cc = d.dependants.conditionCounts;
    auto amount = [](int64_t v) { return num::formatAmount(v); };
    std::vector<Expected> out = {
        {bottom ? AddressBelow : Address, e.addressLine1},
        {bottom ? AddressBelow : Address, e.addressLine2},
        {Name, e.employeeName},
        {Furigana, e.furigana},
        {PayerAddress, d.company.taxPlace},
        {PayerName, d.company.companyName},
        {PayerName, "(Tel) " + d.company.phoneNumber},
        {AmountCells[0], amount(y.totalPay)},
        {AmountCells[1], amount(y.annualEmploymentIncome)},
        {AmountCells[2], amount(y.incomeDeductionsTotal)},
        {AmountCells[3], amount(y.finalAnnualTax)},
        {SocialInsurance, amount(int64_t(y.declaredSocialInsurance) + y.socialInsuranceDeducted +
                                 y.smallEnterpriseMutualAid)},
        {SocialInsurance, amount(y.smallEnterpriseMutualAid)},
        {SocialInsurance, "内"},
        {Life, amount(y.lifeDeductionTotal)},
        {Earthquake, amount(y.casualtyDeductionTotal)},
        {Housing, amount(y.housingLoanCredit)},
        {SpouseIncome, amount(d.spouseHousing.spouseIncome)},
        {Pension, amount(d.insurance.lifeAmounts[8])},
        {OldLongTerm, amount(d.insurance.casualtyAmounts[4])},
        {SpouseMark, Mark},
        {SpouseSpecial, amount(y.spouseSpecialDeduction)},
        {Specified, amount(cc[4])},
        {Elderly, amount(cc[5] + cc[6])},
        {OtherDependants, amount(d.otherDependantsCount)},
        {SpeciallyDisabled, amount(cc[2] + cc[3])},
        {Disabled, amount(cc[1])},
        {JoinedMonth, e.attributes[15]},
        {JoinedDay, e.attributes[16]},
        {BirthYear, page::numberForm(e.birthYear)},
        {BirthMonth, page::numberForm(e.birthMonth)},
        {BirthDay, page::numberForm(e.birthDay)},
        {Remarks,
         "住宅借入金等特別控除可能額  " + amount(d.spouseHousing.housingLoanCredit) + "円"},
        {Remarks, "国民年金等の額  " + amount(d.insurance.nationalPensionPremium) + "円"},
        {Remarks, d.remarkLines[1]},
        {Remarks, d.remarkLines[2]},
    };
    for (int p = 0; p < 6; ++p)
        if (!d.dependants.personTexts[8 * p + 1].empty())
            out.push_back({Remarks, d.dependants.personTexts[8 * p + 1]});
    for (int k = 1; k <= 4; ++k)
        if (e.payKind[k] == printing::PayKindTexts[k])
            out.push_back({PayKind, k == 3 ? "給    与" : printing::PayKindTexts[k]});
    for (const char *title : PostTitles)
        if (e.postTitle == title) out.push_back({Name, title});
    for (const Condition &c : Conditions)
        if (e.attributes[c.attribute] == c.text) out.push_back({c.cell, Mark});
    for (const auto &[era, cell] : Eras)
        if (e.birthEra == era) out.push_back({cell, Mark});
    return out;
}

// The copies' frames and where the values stand in them.
void checkSlip(const Examined &e, const slip::SlipData &d, Offenders &out) {
    for (int copy = 0; copy <= 3; ++copy) {
        page::Point16 o = slip::slipCopyOrigin(copy);
        Box frame{o.x + 8.0, o.y + 5.0, o.x + 141.0, o.y + 94.0};
        double half = 0;
        for (const Rule &r : e.rules)
            if (std::fabs(r.x1 - frame.x0) < 0.01 && std::fabs(r.x2 - frame.x0) < 0.01)
                half = std::max(half, r.half);
        Box inside = frame.shrunk(half);
        auto ofCopy = [&](const Item &item) {
            double cy = item.text.y + item.text.size * MmPerPt / 2;
            return item.text.x >= frame.x0 && item.text.x < frame.x1 && cy >= frame.y0 &&
                   cy < frame.y1;
        };
        std::vector<Expected> expected = slipExpectations(d, copy >= 2);
        std::string copyName = "copy " + std::to_string(copy) + ": ";
        for (const Item &item : e.items) {
            if (!ofCopy(item)) continue;
            for (const Glyph &g : item.glyphs)
                if (!g.ink().within(inside))
                    out.add(copyName + "「" + g.ch + "」 of " + item.where() + " at x " +
                            mm(g.box.x0) + " lies outside the copy's frame");
            if (!item.value) continue;
            Expected *home = nullptr;
            for (Expected &x : expected) {
                Box cell{o.x + x.cell.x0, o.y + x.cell.y0, o.x + x.cell.x1, o.y + x.cell.y1};
                if (!x.met && x.text == item.text.text && item.box().within(cell)) {
                    home = &x;
                    break;
                }
            }
            if (home)
                home->met = true;
            else
                out.add(copyName + item.where() + " stands in no cell of its own");
        }
        for (const Expected &x : expected)
            if (!x.met)
                out.add(copyName + "the cell " + x.cell.name + " does not hold 「" + x.text + "」");
    }
    for (const Item &item : e.items) {
        if (!item.value) continue;
        bool inAFrame = false;
        for (int copy = 0; copy <= 3; ++copy) {
            page::Point16 o = slip::slipCopyOrigin(copy);
            inAFrame |= item.text.x >= o.x + 8 && item.text.x < o.x + 141 &&
                        item.text.y >= o.y + 5 && item.text.y < o.y + 94;
        }
        if (!inAFrame) out.add(item.where() + " stands outside every copy");
    }
}

// ---------------------------------------------------------------------------------------------
// The three sheets

using printing::LoadedYearRecord;

// The payer and the employee, each text as long as the sheet's header holds it.
LoadedYearRecord withHeader(size_t company, size_t name, size_t furigana, size_t address) {
    LoadedYearRecord r;
    r.employeeNumber = 1;
    r.company.companyName = widest("株式会社日本橋三越前商事本店営業部第一課", company);
    r.company.taxPlace = widest("東京都中央区日本橋室町一丁目四番一号三越前", company);
    r.employee.employeeName = widest("長谷川左衛門太郎兵衛之介", name);
    r.employee.furigana = widest(Kana, furigana);
    r.employee.addressLine1 = widest(Kanji, address);
    r.employee.addressLine2 = widest("大阪府大阪市北区梅田三丁目一番一号梅田ビル", address);
    return r;
}

LoadedYearRecord widestLedgerRecord() {
    LoadedYearRecord r = withHeader(0, 9, 14, 20);
    auto &e = r.employee;
    e.birthEra = "昭和";
    e.birthYear = 64;
    e.birthMonth = 12;
    e.birthDay = 31;
    auto &l = r.ledger;
    using Q = LedgerQuantity;
    for (int row = 1; row <= 17; ++row) {
        l.at(row, Q::pay) = Widest;
        l.at(row, Q::socialInsuranceTotal) = Widest;
        l.at(row, Q::payAfterSocialInsurance) = Widest;
        l.at(row, Q::dependantCount) = 99;
        l.at(row, Q::withholdingTax) = Widest;
    }
    for (int m = 1; m <= 12; ++m)
        l.payDayText[m] = "31";
    for (int b = 1; b <= 3; ++b) {
        l.bonusMonthText[b] = "12";
        l.bonusDayText[b] = "31";
    }
    auto &y = r.yearEnd;
    for (int32_t *v :
         {&y.salaryPaidTotal, &y.bonusPaidTotal, &y.totalPay, &y.bonusTaxTotal, &y.taxWithheldTotal,
          &y.annualEmploymentIncome, &y.socialInsuranceDeducted, &y.declaredSocialInsurance,
          &y.smallEnterpriseMutualAid, &y.basicAndDependantsDeduction, &y.incomeDeductionsTotal,
          &y.taxableIncome, &y.computedAnnualTax, &y.annualTaxAfterCredit, &y.flatRateReduction,
          &y.finalAnnualTax})
        *v = Widest;
    // The deductions the law caps too: their boxes hold what the record holds.
    for (int32_t *v : {&y.lifeDeductionTotal, &y.casualtyDeductionTotal, &y.spouseSpecialDeduction,
                       &y.housingLoanCredit})
        *v = Widest;
    y.adjustmentDifference = -Widest;
    r.spouseHousing.spouseIncome = Widest;
    r.insurance.lifeAmounts[8] = Widest;
    r.insurance.casualtyAmounts[4] = Widest;
    r.insurance.smallEnterpriseMutualAid = Widest;
    return r;
}

LoadedYearRecord widestDependantsRecord() {
    LoadedYearRecord r = withHeader(20, 13, 20, 18);
    // By field: name, relationship, birth date, mark, occupation, address, (income, never
    // stored), other; each as long as its column holds.
    const std::pair<const char *, int> Fields[] = {{"長谷川太郎", 6},
                                                   {"長男", 4},
                                                   {"昭和六十四年十二月", 9},
                                                   {"老人", 3},
                                                   {"会社員", 3},
                                                   {"東京都千代田区丸の内一丁目二番", 13},
                                                   {"", 0},
                                                   {"障害者非居住者同居", 11}};
    for (int p = 1; p <= 6; ++p)
        for (int f = 1; f <= 8; ++f)
            if (Fields[f - 1].second)
                r.dependants.personTexts[printing::DependantsRecord::personText(p, f)] =
                    widest(Fields[f - 1].first, size_t(Fields[f - 1].second));
    return r;
}

LoadedYearRecord widestInsuranceRecord() {
    // The name ends before the seal's circle.
    LoadedYearRecord r = withHeader(20, 27, 46, 29);
    r.spouseHousing.spouseFurigana = widest(Kana, 23);
    r.spouseHousing.spouseName = widest("長谷川花子", 15);
    r.spouseHousing.spouseSpecialDeduction = 380'000;
    auto &ins = r.insurance;
    // The policy columns: insurer, kind, period, policy holder, beneficiary, relationship. The
    // screens take six characters for the insurer, holder and beneficiary and five for the
    // kind; period and relationship have no limit, and three characters already pass their
    // columns' rules.
    const std::pair<const char *, int> Policy[] = {{"第一生命保険", 6}, {"終身保険", 5},
                                                   {"二十年", 3},       {"山田太郎", 6},
                                                   {"山田花子", 6},     {"配偶者", 3}};
    for (int c = 1; c <= 6; ++c) {
        for (int row = 1; row <= 3; ++row)
            ins.policyTexts[3 * (c - 1) + row] =
                widest(Policy[c - 1].first, size_t(Policy[c - 1].second));
        for (int row = 1; row <= 2; ++row)
            ins.policyTexts[18 + 2 * (c - 1) + row] =
                widest(Policy[c - 1].first, size_t(Policy[c - 1].second));
    }
    // Casualty columns: insurer, kind, period, policy holder, 居住者等, relationship; six
    // characters in all but period and relationship.
    const std::pair<const char *, int> Casualty[] = {{"東京海上日動", 6}, {"地震保険料", 6},
                                                     {"二十年", 3},       {"山田太郎", 6},
                                                     {"山田花子同居", 6}, {"配偶者", 3}};
    for (int c = 1; c <= 6; ++c)
        for (int row = 1; row <= 2; ++row)
            ins.casualtyTexts[2 * (c - 1) + row] =
                widest(Casualty[c - 1].first, size_t(Casualty[c - 1].second));
    for (int i = 1; i <= 10; ++i)
        ins.lifeAmounts[i] = Widest;
    for (int i = 1; i <= 7; ++i)
        ins.casualtyAmounts[i] = Widest;
    // The social insurance total is the sum of two amounts: eight digits.
    ins.declaredSocialInsurance = Widest;
    ins.smallEnterpriseMutualAid = Widest;
    r.ledger.at(LedgerRow::grandTotal, LedgerQuantity::socialInsuranceTotal) = Widest;
    return r;
}

// ---------------------------------------------------------------------------------------------
// Neighbours

// Cells of a slip copy that hold two texts or more side by side: the 摘要's remarks and names,
// the payer's name and phone, the title and the name.
const Cell SharedCells[] = {Remarks, PayerName, Name};

// Two texts side by side in one cell keep at least 1 mm between them, lest they read as one.
void checkApart(const Examined &e, Offenders &out) {
    for (int copy = 0; copy <= 3; ++copy) {
        page::Point16 o = slip::slipCopyOrigin(copy);
        for (const Cell &c : SharedCells) {
            Box cell{o.x + c.x0, o.y + c.y0, o.x + c.x1, o.y + c.y1};
            std::vector<const Item *> in;
            for (const Item &item : e.items)
                if (item.value && item.text.x >= cell.x0 && item.text.x < cell.x1 &&
                    item.text.y >= cell.y0 && item.text.y < cell.y1)
                    in.push_back(&item);
            for (size_t i = 0; i < in.size(); ++i)
                for (size_t j = i + 1; j < in.size(); ++j) {
                    const Item &a = *in[i], &b = *in[j];
                    Box ai = a.box(), bi = b.box();
                    if (ai.y0 >= bi.y1 || bi.y0 >= ai.y1) continue; // not on one line
                    double gap = std::max(b.glyphs.front().box.x0 - a.glyphs.back().box.x1,
                                          a.glyphs.front().box.x0 - b.glyphs.back().box.x1);
                    if (gap < 1 - 0.01)
                        out.add("copy " + std::to_string(copy) + ", " + c.name + ": " + a.where() +
                                " and " + b.where() + " stand " + mm(gap) + " mm apart");
                }
        }
    }
}

// ---------------------------------------------------------------------------------------------
// What the clerk types: every box whose text is printed, with the field of the loaded record
// it ends up in.

struct TypedBox {
    std::string name; // "Form6.Text8"
    const ui::TextBox *box;
    std::function<void(LoadedYearRecord &, const std::string &)> fill;
    // The limit is the one the insurance screen's own layout gives: six or five characters for
    // the insurer, kind, holder and beneficiary, smaller than what prints at 5 pt, and none for
    // the period and the relationship, which wrap in their cells when long.
    bool givenLimit = false;
    // Boxes of one column share its limit, that of the narrowest of their cells.
    std::string column = name;
};

std::vector<TypedBox> typedBoxes(ui::App &app) {
    std::vector<TypedBox> out;
    auto add = [&](ui::Screen &s, const std::string &box, auto fill, bool given = false,
                   const std::string &column = "") {
        const std::string name = s.name + "." + box;
        out.push_back({name, static_cast<const ui::TextBox *>(&s.control(box)), fill, given,
                       column.empty() ? name : column});
    };
    using R = LoadedYearRecord;
    using T = const std::string &;
    Form6 &f6 = app.form<Form6>();
    add(f6, "Text6", [](R &r, T t) { r.employee.furigana = t; });
    add(f6, "Text7", [](R &r, T t) { r.employee.employeeName = t; });
    add(f6, "Text8", [](R &r, T t) { r.employee.addressLine1 = t; });
    add(f6, "Text15", [](R &r, T t) { r.employee.addressLine2 = t; });
    add(f6, "Text13", [](R &r, T t) { r.employee.attributes[15] = t; });
    add(f6, "Text14", [](R &r, T t) { r.employee.attributes[16] = t; });
    add(f6, "Text20", [](R &r, T t) { r.remarkLines[1] = t; });
    add(f6, "Text21", [](R &r, T t) { r.remarkLines[2] = t; });
    Form11 &f11 = app.form<Form11>();
    add(f11, "Text3", [](R &r, T t) { r.company.companyName = t; });
    add(f11, "Text5", [](R &r, T t) { r.company.taxPlace = t; });
    add(f11, "Text12", [](R &r, T t) { r.company.phoneNumber = t; });
    // The persons' grid by row (the spouse, then dependants 1 to 5) and field 1 to 8; the mark
    // (field 4) is a button, the spouse's relationship and income are not kept.
    const char *const Persons[6][8] = {
        {"Text13", "", "Text15", "", "Text19", "Text20", "", "Text22"},
        {"Text24", "Text25", "Text5", "", "Text30", "Text31", "Text32", "Text33"},
        {"Text35", "Text36", "Text6", "", "Text41", "Text42", "Text43", "Text44"},
        {"Text46", "Text47", "Text12", "", "Text52", "Text53", "Text54", "Text55"},
        {"Text57", "Text58", "Text16", "", "Text63", "Text64", "Text65", "Text66"},
        {"Text68", "Text69", "Text17", "", "Text74", "Text75", "Text76", "Text77"}};
    Form5 &f5 = app.form<Form5>();
    for (int p = 1; p <= 6; ++p)
        for (int f = 1; f <= 8; ++f)
            if (*Persons[p - 1][f - 1])
                add(
                    f5, Persons[p - 1][f - 1],
                    [e = printing::DependantsRecord::personText(p, f)](R &r, T t) {
                        r.dependants.personTexts[e] = t;
                    },
                    false, "Form5 field " + std::to_string(f));
    Form16 &f16 = app.form<Form16>();
    add(f16, "Text5", [](R &r, T t) { r.spouseHousing.spouseFurigana = t; });
    add(f16, "Text6", [](R &r, T t) { r.spouseHousing.spouseName = t; });
    // The policies: columns insurer, kind, period, holder, beneficiary (居住者等),
    // relationship; the screen's layout gives every limit. The casualty policies' seventh
    // column is not printed.
    Form4 &f4 = app.form<Form4>();
    for (int i = 1; i <= 30; ++i)
        add(
            f4, f4.policyBox[i]->name, [i](R &r, T t) { r.insurance.policyTexts[i] = t; }, true);
    for (int i = 1; i <= 12; ++i)
        add(
            f4, f4.casualtyBox[i]->name, [i](R &r, T t) { r.insurance.casualtyTexts[i] = t; },
            true);
    Form2 &f2 = app.form<Form2>();
    for (int m = 1; m <= 12; ++m)
        add(f2, f2.box(m, Form2::Day).name, [m](R &r, T t) { r.ledger.payDayText[m] = t; });
    const char *const BonusMonths[] = {"Text127", "Text136", "Text145"};
    const char *const BonusDays[] = {"Text128", "Text137", "Text146"};
    for (int b = 1; b <= 3; ++b) {
        add(f2, BonusMonths[b - 1], [b](R &r, T t) { r.ledger.bonusMonthText[b] = t; });
        add(f2, BonusDays[b - 1], [b](R &r, T t) { r.ledger.bonusDayText[b] = t; });
    }
    return out;
}

// Full-width characters, all different, so that each box's value is its own.
std::vector<std::string> distinctKanji() {
    const std::string pool =
        "東京都千代田区丸内一丁目二番三号駅前第十階大阪府市北梅神奈川県横浜中山下町地港湾合同庁舎"
        "株式会社日本橋越商事店営業部課長谷左衛門太郎兵之介花子次四五六七八九百万円年月時分秒春夏秋"
        "冬海空雨雪風森林石松竹桜菊鈴木佐藤高伊渡辺小村加吉清水斎井上西岡野原近福田";
    std::vector<std::string> out;
    for (const std::string &ch : characters(pool))
        if (std::find(out.begin(), out.end(), ch) == out.end()) out.push_back(ch);
    return out;
}

// The value of box `index` of the table: n full-width characters of its own.
std::string typedValue(size_t index, size_t n) {
    static const std::vector<std::string> kanji = distinctKanji();
    std::string out;
    for (size_t k = 0; k < n; ++k)
        out += kanji[(index * 7 + k) % kanji.size()];
    return out;
}

// An employee whose every printed box holds `length` of its box full-width characters, on the
// widest amounts, marks and dates.
LoadedYearRecord typedRecord(const std::vector<TypedBox> &boxes,
                             const std::function<size_t(const TypedBox &)> &length) {
    LoadedYearRecord r = widestSlipRecord(0);
    r.employee.birthYear = 99;
    r.employee.birthMonth = 99;
    r.employee.birthDay = 99;
    for (size_t i = 0; i < boxes.size(); ++i)
        boxes[i].fill(r, typedValue(i, length(boxes[i])));
    return r;
}

// A box that takes any length (an insurance policy's period or relationship) is filled with 12
// characters, more than a long period such as 「平成19年から10年間」 holds.
size_t limitOf(const TypedBox &b) {
    return b.box->look.maxLength > 0 ? size_t(b.box->look.maxLength) : 12;
}

// The smallest size, in points, at which each text is printed on the slip and the three
// sheets; texts printed nowhere are absent.
std::map<std::string, double> smallestSizes(const LoadedYearRecord &rec) {
    std::map<std::string, double> out;
    auto take = [&](const std::function<bool(ui::Printer &, page::PrintOffsets &)> &document) {
        RecordingPrinter p;
        page::PrintOffsets o;
        EXPECT_TRUE(document(p, o));
        for (const auto &job : p.jobs)
            for (const PrintedText &t : printedTexts(job)) {
                auto [it, fresh] = out.emplace(t.text, t.size);
                if (!fresh) it->second = std::min(it->second, t.size);
            }
    };
    slip::SlipData d = printing::slipDataOf(rec);
    take([&](ui::Printer &p, page::PrintOffsets &o) {
        return slip::printSlipDataSheet(p, o, d, slip::PrintShift{});
    });
    for (printing::Sheet s : {printing::Sheet::Ledger, printing::Sheet::DependantsDeclaration,
                              printing::Sheet::InsuranceSpouseDeclaration})
        take([&](ui::Printer &p, page::PrintOffsets &o) {
            return printing::printSheet(s, p, o, rec);
        });
    return out;
}

// Where the value of a box prints: alone, or after "(Tel) ".
double smallestSizeOf(const std::map<std::string, double> &sizes, const std::string &value) {
    double out = 1000;
    for (const std::string &t : {value, "(Tel) " + value})
        if (auto it = sizes.find(t); it != sizes.end()) out = std::min(out, it->second);
    return out;
}

void PrintedCells::examineAll(const LoadedYearRecord &rec, Offenders &out) {
    slip::SlipData d = printing::slipDataOf(rec);
    Examined e = printedSlip(d);
    Offenders slipOut;
    checkRules(e, slipOut);
    checkPage(e, slipOut);
    checkSlip(e, d, slipOut);
    checkApart(e, slipOut);
    for (const std::string &o : slipOut.list())
        out.add("源泉徴収票: " + o);
    for (printing::Sheet s : {printing::Sheet::Ledger, printing::Sheet::DependantsDeclaration,
                              printing::Sheet::InsuranceSpouseDeclaration}) {
        Examined sheet =
            printed([&](ui::Printer &p,
                        page::PrintOffsets &o) { return printing::printSheet(s, p, o, rec); },
                    printedTexts(sheetPageHead(s)).size(), false);
        Offenders sheetOut;
        checkRules(sheet, sheetOut);
        checkPage(sheet, sheetOut);
        for (const std::string &o : sheetOut.list())
            out.add(printing::sheetTitle(s) + ": " + o);
    }
}

void PrintedCells::printSoundSlip(const LoadedYearRecord &rec, Examined &e) {
    const slip::SlipData d = printing::slipDataOf(rec);
    e = printedSlip(d);
    ASSERT_TRUE(e.unread.empty());
    Offenders out;
    checkRules(e, out);
    checkSlip(e, d, out);
    checkApart(e, out);
    EXPECT_TRUE(out.list().empty()) << out.report();
}

// ---------------------------------------------------------------------------------------------
// The 摘要 cell

double pointsOf(const Item &item) {
    return item.glyphs.front().em() / MmPerPt;
}

double baseline(const Item &item) {
    return item.glyphs.front().box.y0 + page::AscentShare * item.glyphs.front().em();
}

// The 摘要 cell of a copy, on the page.
Box remarksCell(int copy) {
    const page::Point16 o = slip::slipCopyOrigin(copy);
    return {o.x + Remarks.x0, o.y + Remarks.y0, o.x + Remarks.x1, o.y + Remarks.y1};
}

bool startsIn(const Item &item, const Box &cell) {
    return item.text.x >= cell.x0 && item.text.x < cell.x1 && item.text.y >= cell.y0 &&
           item.text.y < cell.y1;
}

// The value that prints `text` in the copy's 摘要 cell, or null.
const Item *remarksValue(const Examined &e, int copy, const std::string &text) {
    for (const Item &item : e.items)
        if (item.value && item.text.text == text && startsIn(item, remarksCell(copy))) return &item;
    return nullptr;
}

// The names the copy's 摘要 cell prints.
std::vector<const Item *> namesOf(const Examined &e, int copy,
                                  const std::vector<std::string> &names) {
    std::vector<const Item *> out;
    for (const Item &item : e.items)
        if (item.value && startsIn(item, remarksCell(copy)) &&
            std::find(names.begin(), names.end(), item.text.text) != names.end())
            out.push_back(&item);
    return out;
}

// Whether a name prints as large as its place allows: a tenth of a point more and it would end
// within 1 mm of the next name of its row, or on the 摘要 cell's rule.
bool fillsItsPlace(const Item &name, const std::vector<const Item *> &copyNames, int copy) {
    double end = remarksCell(copy).x1 - 0.127; // the rule's half stroke
    for (const Item *other : copyNames)
        if (std::fabs(baseline(*other) - baseline(name)) < 0.05 && other->text.x > name.text.x)
            end = std::min(end, other->text.x - 1);
    const double left = name.glyphs.front().box.x0, width = name.glyphs.back().box.x1 - left;
    const double points = pointsOf(name);
    return left + width * (points + 0.1) / points > end - page::RuleClearance;
}

// The screens whose boxes the clerk types into (on the drive the test has mapped).
struct Screens {
    HeadlessPlatform platform;
    ui::App app{platform};
    Screens() { ui::registerScreens(app); }
};

} // namespace

// The combined print, in four variants that between them set every mark: no rule through a
// character, nothing of a copy outside its frame, every value in its own cell.
TEST_F(PrintedCells, WithholdingSlipKeepsEveryCharacterInItsCell) {
    Offenders out;
    for (int variant = 0; variant <= 3; ++variant) {
        SCOPED_TRACE("variant " + std::to_string(variant));
        slip::SlipData d = printing::slipDataOf(widestSlipRecord(variant));
        slip::PrintShift none;
        auto document = [&](ui::Printer &p, page::PrintOffsets &o) {
            return slip::printCombinedSlipSheet(p, o, d, none, "19");
        };
        // The data comes first, as the data-only print prints it.
        size_t values = printedTexts(record([&](ui::Printer &p, page::PrintOffsets &o) {
                            return slip::printSlipDataSheet(p, o, d, none);
                        })).size();
        Examined e = printed(document, values, true);
        checkRules(e, out);
        checkPage(e, out);
        checkSlip(e, d, out);
    }
    EXPECT_TRUE(out.list().empty()) << out.report();
}

// Over each sheet's form: no rule through a character or between the characters of a value,
// so that every value stays in one cell, and nothing off the page.
TEST_F(PrintedCells, SheetsKeepEveryCharacterInItsCell) {
    using printing::Sheet;
    const std::pair<Sheet, LoadedYearRecord> sheets[] = {
        {Sheet::Ledger, widestLedgerRecord()},
        {Sheet::DependantsDeclaration, widestDependantsRecord()},
        {Sheet::InsuranceSpouseDeclaration, widestInsuranceRecord()},
    };
    for (const auto &[sheet, rec] : sheets) {
        SCOPED_TRACE(printing::sheetTitle(sheet));
        auto document = [&](ui::Printer &p, page::PrintOffsets &o) {
            return printing::printSheet(sheet, p, o, rec);
        };
        // The form's captions come first.
        Examined e = printed(document, printedTexts(sheetPageHead(sheet)).size(), false);
        Offenders out;
        checkRules(e, out);
        checkPage(e, out);
        EXPECT_TRUE(out.list().empty()) << out.report();
    }
}

// Every box whose text is printed takes the most characters that still print at 5 pt in the
// narrowest cell its text goes to, counted as full-width ones: at its limit each of its texts
// prints at 5 pt or more on the slip and on every sheet, one character more and one prints
// smaller. The insurance policies' limits given by the form may be smaller still.
TEST(TypingLimits, EachPrintedBoxTakesWhatStillPrintsAtFivePoints) {
    TempDrive drive;
    Screens screens;
    std::vector<TypedBox> boxes = typedBoxes(screens.app);
    // The remarks are measured beside six names, each at its own limit.
    const auto atLimit = smallestSizes(typedRecord(boxes, limitOf));
    for (size_t i = 0; i < boxes.size(); ++i) {
        const TypedBox &b = boxes[i];
        SCOPED_TRACE(b.name);
        if (b.box->look.maxLength <= 0) {
            if (!b.givenLimit) ADD_FAILURE() << b.name << " takes any length";
            continue;
        }
        EXPECT_GE(smallestSizeOf(atLimit, typedValue(i, limitOf(b))), 5);
    }
    // One character more in every box of a column, and one of them prints smaller.
    std::set<std::string> columns;
    for (const TypedBox &b : boxes)
        if (!b.givenLimit && b.box->look.maxLength > 0) columns.insert(b.column);
    for (const std::string &column : columns) {
        auto longer = [&](const TypedBox &x) { return limitOf(x) + (x.column == column ? 1 : 0); };
        const auto beyond = smallestSizes(typedRecord(boxes, longer));
        double smallest = 1000;
        for (size_t i = 0; i < boxes.size(); ++i)
            if (boxes[i].column == column)
                smallest =
                    std::min(smallest, smallestSizeOf(beyond, typedValue(i, longer(boxes[i]))));
        EXPECT_LT(smallest, 5) << column << " could take a character more";
    }
    // The birth date's figures take two digits, which the slip's cells hold.
    for (const char *box : {"Text9", "Text10", "Text11"})
        EXPECT_EQ(screens.app.form<Form6>().control(box).look.maxLength, 2) << box;
}

// The slip with every box at its longest, through the program's Qt printer: no rule through a
// character, every value in its own cell, and texts side by side 1 mm apart at least.
TEST_F(PrintedCells, LongestTypedTextsStayInTheirCells) {
    Screens screens;
    std::vector<TypedBox> boxes = typedBoxes(screens.app);
    LoadedYearRecord rec = typedRecord(boxes, limitOf);
    for (const TypedBox &b : boxes)
        if (!b.givenLimit) {
            EXPECT_GT(b.box->look.maxLength, 0) << b.name << " takes any length";
        }
    Offenders out;
    examineAll(rec, out);
    EXPECT_TRUE(out.list().empty()) << out.report();
}

// Ordinary long texts as stored, beyond what the boxes take now: an 18-character address (as
// "二番地" ran over the フリガナ caption), a 30-character one, five- and ten-character names,
// long remarks and a long payer. Without a spouse a remark reaches no further than the first
// name of the second row, which it touches in the copies where it stands between the rows.
TEST_F(PrintedCells, OrdinaryLongTextsStayInTheirCells) {
    struct Variant {
        const char *names[6];
        const char *remarks[2];
    } const variants[] = {
        {{"山田　花子", "山田　一郎", "山田　二郎", "山田　三郎", "山田　四郎", "山田　五郎"},
         {"前職 株式会社甲 給与1,200,000円", "社会保険料 150,000円"}},
        {{"長谷川左衛門太郎兵衛", "長谷川左衛門次郎兵衛", "長谷川左衛門三郎兵衛",
          "長谷川左衛門四郎兵衛", "長谷川左衛門五郎兵衛", "長谷川左衛門六郎兵衛"},
         {"前職 株式会社甲 給与1,200,000円", "社会保険料 150,000円"}},
        {{"", "山田一郎", "山田二郎", "", "山田四郎", ""}, {"前職分含む", "再掲載分"}},
    };
    for (int variant = 0; variant <= 2; ++variant) {
        SCOPED_TRACE("variant " + std::to_string(variant));
        const Variant &v = variants[variant];
        LoadedYearRecord r = widestSlipRecord(variant);
        auto &e = r.employee;
        e.addressLine1 = variant ? widest(Kanji, 30) : "東京都千代田区神田須田町一丁目二番地";
        e.addressLine2 = widest("大阪府大阪市北区梅田三丁目一番一号梅田ビル", variant ? 30 : 18);
        e.employeeName = widest("長谷川左衛門太郎兵衛", 10);
        e.furigana = widest(Kana, 20);
        r.company.companyName =
            widest("株式会社日本橋三越前商事本店営業部第一課", variant ? 40 : 20);
        r.company.taxPlace = widest("神奈川県横浜市中区山下町一番地横浜港湾合同庁舎二十三階", 30);
        setNames(r, std::vector<std::string>(v.names, v.names + 6));
        r.remarkLines[1] = v.remarks[0];
        r.remarkLines[2] = v.remarks[1];
        r.spouseHousing.spouseName = "長谷川左衛門花子";
        Offenders out;
        examineAll(r, out);
        EXPECT_TRUE(out.list().empty()) << out.report();
    }
}

// The special remarks at real lengths, 20 and 39 characters (a previous employer, what it
// paid and withheld), with no names, two and six beside them, read back from the PDF file: every
// line whole, at 5 pt or more, inside its copy's 摘要 cell and clear of every other character
// and rule. With no name they stand where they always stood, at 9 pt as far as the cell allows;
// where the names leave too little room, both lines stand, in their order, under the last row of
// names, as large as the band allows up to 9 pt. The names of a row share a baseline, each at
// 9 pt or as large as its place allows.
TEST_F(PrintedCells, RemarksPrintWholeAndReadableBesideTheNames) {
    const std::string Remarks20[2] = {"前職分　株式会社乙　給与５００，０００円",
                                      "社会保険料　１５０，０００円　源泉徴収済"};
    const std::string Remarks39[2] = {
        "前職　株式会社関東電機製作所　平成１９年３月末日退職　給与１，８５０，０００円",
        "社会保険料等　２１０，５００円　源泉徴収税額　４５，６００円　年末調整分を含む"};
    for (const auto *lines : {Remarks20, Remarks39})
        for (const std::string &l : {lines[0], lines[1]})
            ASSERT_EQ(characters(l).size(), lines == Remarks20 ? 20u : 39u) << l;
    const std::vector<std::string> NoNames, TwoNames{"山田花子", "山田一郎"},
        SixNames{"長谷川花子", "長谷川一郎", "長谷川二郎",
                 "長谷川三郎", "長谷川四郎", "長谷川五郎"};
    // The remark lines' places on the slip: copy, line, and the page position they keep.
    const struct {
        int copy, line;
        double x, y;
    } Places[] = {{2, 1, 10, 158}, {2, 2, 10, 161}, {0, 1, 10, 58},   {0, 2, 10, 61},
                  {1, 1, 157, 59}, {1, 2, 157, 62}, {3, 1, 157, 158}, {3, 2, 157, 161}};
    for (const auto *lines : {Remarks20, Remarks39})
        for (const auto *names : {&NoNames, &TwoNames, &SixNames}) {
            const size_t length = characters(lines[0]).size();
            SCOPED_TRACE(std::to_string(length) + " characters, " + std::to_string(names->size()) +
                         " names");
            LoadedYearRecord r = widestSlipRecord(0);
            setNames(r, *names);
            r.remarkLines[1] = lines[0];
            r.remarkLines[2] = lines[1];
            Examined e;
            ASSERT_NO_FATAL_FAILURE(printSoundSlip(r, e));

            auto em = [](const Item &item) { return item.glyphs.front().em() / MmPerPt; };
            for (const auto &place : Places) {
                SCOPED_TRACE("copy " + std::to_string(place.copy) + ", line " +
                             std::to_string(place.line));
                const page::Point16 o = slip::slipCopyOrigin(place.copy);
                const Box cell{o.x + 8.0, o.y + 48.0, o.x + 82.0, o.y + 66.0};
                const std::string &text = lines[place.line - 1];
                const Item *remark = nullptr;
                for (const Item &item : e.items)
                    if (item.value && item.text.text == text && item.text.x >= cell.x0 &&
                        item.text.x < cell.x1 && item.text.y >= cell.y0 && item.text.y < cell.y1)
                        remark = &item;
                ASSERT_NE(remark, nullptr);
                // Whole, every character in the PDF, and readable.
                const std::vector<std::string> chars = characters(text);
                EXPECT_EQ(remark->glyphs.size(),
                          size_t(std::count_if(chars.begin(), chars.end(),
                                               [](const std::string &c) { return !blank(c); })));
                EXPECT_GE(em(*remark), 5 - 0.05) << remark->where();
                // Inside the cell, em boxes and all.
                Box all = remark->glyphs.front().box;
                for (const Glyph &g : remark->glyphs)
                    all = all.joined(g.box);
                EXPECT_TRUE(all.within(cell)) << remark->where();
                // No other character of the page inks where the remark inks.
                for (const Item &other : e.items) {
                    if (&other == remark) continue;
                    for (const Glyph &g : other.glyphs)
                        for (const Glyph &m : remark->glyphs)
                            EXPECT_FALSE(m.ink().meets(g.ink()))
                                << "「" << m.ch << "」 of " << remark->where() << " over 「" << g.ch
                                << "」 of " << other.where();
                }
                const double top = remark->glyphs.front().box.y0;
                if (names->empty()) {
                    // Its own place, at 9 pt as far as the cell allows, on its baseline there.
                    EXPECT_NEAR(remark->glyphs.front().box.x0, place.x, 0.3);
                    EXPECT_NEAR(top + page::AscentShare * em(*remark) * MmPerPt,
                                place.y + page::AscentShare * 9 * MmPerPt, 0.1);
                    if (length == 20) {
                        EXPECT_NEAR(em(*remark), 9, 0.05);
                    }
                    continue;
                }
                // Under every name of its copy, the first line above the second.
                for (const Item &other : e.items) {
                    if (other.value && other.text.x >= cell.x0 && other.text.x < cell.x1 &&
                        other.text.y >= cell.y0 && other.text.y < cell.y1 &&
                        std::find(names->begin(), names->end(), other.text.text) != names->end()) {
                        EXPECT_GE(top, other.box().y1) << other.where();
                    }
                }
                const Item *second = nullptr;
                if (place.line == 1)
                    for (const Item &item : e.items)
                        if (item.value && item.text.text == lines[1] &&
                            std::fabs(item.text.x - remark->text.x) < 0.01 &&
                            item.text.y >= cell.y0 && item.text.y < cell.y1)
                            second = &item;
                if (place.line == 1) {
                    ASSERT_NE(second, nullptr);
                    EXPECT_GE(second->glyphs.front().box.y0, all.y1 - 0.05);
                }
                // As large as it can be: 9 pt, or a tenth of a point more would leave the cell
                // or meet the other line.
                const double grown = (em(*remark) + 0.2) / em(*remark);
                const double clear = 0.127 + page::RuleClearance; // the rule's half stroke
                const bool full = all.x0 + (all.x1 - all.x0) * grown > cell.x1 - clear ||
                                  all.y0 + (all.y1 - all.y0) * 2 * grown > cell.y1 - clear;
                EXPECT_TRUE(em(*remark) > 9 - 0.05 || full) << remark->where();
            }
            // The names of one row on one baseline, each at 9 pt or as large as its place
            // allows.
            for (int copy = 0; copy <= 3; ++copy) {
                std::set<long> rows; // by baseline
                const std::vector<const Item *> printedNames = namesOf(e, copy, *names);
                for (const Item *name : printedNames) {
                    rows.insert(std::lround(baseline(*name) * 10));
                    EXPECT_TRUE(em(*name) > 9 - 0.05 || fillsItsPlace(*name, printedNames, copy))
                        << "copy " << copy << ": " << name->where();
                }
                EXPECT_EQ(rows.size(), names->size() > 4 ? 2u : names->empty() ? 0u : 1u);
            }
        }
}

// Each name of the 摘要 prints at 9 pt; one that does not fit its place, 1 mm short of the next
// name printed on its row or of the cell's rule, prints alone at the largest size that fits,
// and the names beside it keep their own. Names 15 mm apart hold four characters at 9 pt, five
// at 7.8 pt and seven, what the box takes, at 5.6 pt; the last name of a row reaches to the
// rule, and a name whose next place is empty to the next name printed.
TEST_F(PrintedCells, EachNameShrinksAloneWhereItDoesNotFitItsPlace) {
    // The places of the spouse and the five dependants, relative to the copy.
    const struct { int x, row; } Places[] = {{20, 0}, {35, 0}, {50, 0}, {65, 0}, {20, 1}, {35, 1}};
    const struct {
        const char *names[6];
        double points[6];
    } cases[] = {
        {{"長谷川花子", "長谷川左衛門一", "山田二郎", "長谷川三郎", "長谷川四郎", "長谷川左衛門五"},
         {7.8, 5.6, 9, 9, 7.8, 9}},
        {{"長谷川左衛門花", "", "長谷川左衛門二", "山田三郎", "", "長谷川左衛門五"},
         {9, 0, 5.6, 9, 0, 9}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.names[0]) + ", " + c.names[1] + ", …");
        LoadedYearRecord r = widestSlipRecord(0);
        setNames(r, std::vector<std::string>(c.names, c.names + 6));
        Examined e;
        ASSERT_NO_FATAL_FAILURE(printSoundSlip(r, e));
        for (int copy = 0; copy <= 3; ++copy) {
            const page::Point16 o = slip::slipCopyOrigin(copy);
            const double rowTop[2] = {o.y + 55.0 + (copy >= 2), o.y + 58.0 + (copy >= 2)};
            for (int p = 0; p < 6; ++p) {
                if (!*c.names[p]) continue;
                const Item *name = remarksValue(e, copy, c.names[p]);
                ASSERT_NE(name, nullptr) << "copy " << copy << ": " << c.names[p];
                EXPECT_NEAR(pointsOf(*name), c.points[p], 0.05)
                    << "copy " << copy << ": " << name->where();
                // At its place, on its row's baseline.
                EXPECT_NEAR(name->glyphs.front().box.x0, o.x + Places[p].x, 0.3);
                EXPECT_NEAR(baseline(*name),
                            rowTop[Places[p].row] + page::AscentShare * 9 * MmPerPt, 0.1)
                    << "copy " << copy << ": " << name->where();
            }
        }
    }
}

// The remark lines stand at their own places, at 9 pt, where both fit whole left of the first
// name in every copy (copies 1 and 3 start 2 mm further right than 0 and 2). Otherwise both,
// in their order, stand in the band of the 摘要 cell under the last row that holds a name, as
// large as the band allows up to 9 pt: 9 pt under the first row; under the second 6.5 pt in
// the top copies and 5.0 pt in the bottom ones, whose rows stand 1 mm lower.
TEST_F(PrintedCells, RemarkBandTakesBothLinesUnderTheLastRowOfNames) {
    const std::vector<std::string> Six{"山田花子", "山田一郎", "山田二郎",
                                       "山田三郎", "山田四郎", "山田五郎"},
        FirstRow{"山田花子", "山田一郎", "山田二郎", "山田三郎", "", ""},
        FromDependant{"", "山田一郎", "山田二郎", "山田三郎", "", ""};
    const std::string Long[2] = {"前職分　株式会社乙　給与５００，０００円",
                                 "社会保険料　１５０，０００円　源泉徴収済"};
    const struct {
        const char *what;
        const std::vector<std::string> &names; // the spouse, then dependants 1 to 5
        std::string lines[2];
        int underRow;        // the row of names the band is under; -1 for none
        double points[2][2]; // by line, in the top copies and in the bottom ones
    } cases[] = {
        // 前職 alone would fit left of the spouse's name, 6.9 mm in copies 1 and 3.
        {"a short first line and a long second one",
         Six,
         {"前職", Long[1]},
         1,
         {{6.5, 5.0}, {6.5, 5.0}}},
        // 7.5 ems: 23.8 mm at 9 pt, in 23.9 mm left of the first name in copies 0 and 2 and
        // 21.9 mm in copies 1 and 3.
        {"a line too wide beside the names in copies 1 and 3 only",
         FromDependant,
         {"前職 株式会社乙", "前職分"},
         0,
         {{9, 9}, {9, 9}}},
        {"a line that fits beside the names in copies 1 and 3",
         FromDependant,
         {"前職 関東電機", "前職分"},
         -1,
         {{9, 9}, {9, 9}}},
        {"names in the first row only", FirstRow, {Long[0], Long[1]}, 0, {{9, 9}, {9, 9}}},
    };
    // Where each remark line of a copy stands beside the names, on the page.
    const double Beside[4][2][2] = {{{10, 58}, {10, 61}},
                                    {{157, 59}, {157, 62}},
                                    {{10, 158}, {10, 161}},
                                    {{157, 158}, {157, 161}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        LoadedYearRecord r = widestSlipRecord(0);
        setNames(r, c.names);
        r.remarkLines[1] = c.lines[0];
        r.remarkLines[2] = c.lines[1];
        Examined e;
        ASSERT_NO_FATAL_FAILURE(printSoundSlip(r, e));
        for (int copy = 0; copy <= 3; ++copy) {
            SCOPED_TRACE("copy " + std::to_string(copy));
            const page::Point16 o = slip::slipCopyOrigin(copy);
            const bool bottom = copy >= 2;
            const Item *line[2] = {remarksValue(e, copy, c.lines[0]),
                                   remarksValue(e, copy, c.lines[1])};
            ASSERT_NE(line[0], nullptr);
            ASSERT_NE(line[1], nullptr);
            for (int l : {0, 1}) {
                EXPECT_NEAR(pointsOf(*line[l]), c.points[l][bottom], 0.05) << line[l]->where();
                EXPECT_NEAR(line[l]->glyphs.front().box.x0, Beside[copy][l][0], 0.3);
            }
            const double top = line[0]->glyphs.front().box.y0;
            if (c.underRow < 0) {
                for (int l : {0, 1})
                    EXPECT_NEAR(line[l]->glyphs.front().box.y0, Beside[copy][l][1], 0.1)
                        << line[l]->where();
                continue;
            }
            // Right under the row's 9-pt em boxes, and under every name of the copy.
            const double rowBottom = o.y + (c.underRow ? 58 : 55) + bottom + 9 * MmPerPt;
            EXPECT_NEAR(top, rowBottom, 0.1) << line[0]->where();
            for (const Item *name : namesOf(e, copy, c.names))
                EXPECT_LE(name->glyphs.front().box.y1, top + 0.01) << name->where();
            // The second line under the first.
            EXPECT_GE(line[1]->glyphs.front().box.y0, line[0]->glyphs.front().box.y1 - 0.05)
                << line[1]->where();
        }
    }
}

#endif
