// Long texts of the boxes that take any length: how a text too long for a readable line wraps
// in its cell, and, read back from the PDF file the program's own Qt printer writes, a policy's
// period or relationship on the insurance declaration: whole, on lines of 5 points or more,
// inside its cell and clear of its rules.
#include "RecordingPrinter.h"
#include "page/PageConventions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// The lines a cell text printed, from the top down, with their size.
std::vector<PrintedText> cellLines(const std::string &text, const page::CellBox &cell, double x) {
    RecordingPrinter p;
    p.setFontSize(11);
    page::printTextInCell(p, 11, cell, x, cell.top + 1, text);
    EXPECT_EQ(p.size, 11) << "the size in force afterwards";
    std::vector<PrintedText> out = printedTexts(p.page);
    std::sort(out.begin(), out.end(),
              [](const PrintedText &a, const PrintedText &b) { return a.y < b.y; });
    return out;
}

bool halfWidthDigit(const std::string &line, bool atEnd) {
    if (line.empty()) return false;
    const unsigned char c = static_cast<unsigned char>(atEnd ? line.back() : line.front());
    return std::isdigit(c);
}

} // namespace

// A wrapped text breaks where a reader expects: never inside a run of half-width figures, before
// a closing bracket or after an opening one; its lines are as even as their number allows,
// whole, no wider than the cell and within its height. Cells of 6 to 12 mm, 5.5 mm high.
TEST(PageConventions, AWrappedTextBreaksBetweenWordsAndKeepsWhole) {
    const std::string Texts[] = {"平成10年4月から20年間", "配偶者（妻）", "契約者本人の配偶者",
                                 "平成19年4月1日から10年間", "60歳から10年間"};
    const double MmPerPt = 25.4 / 72;
    for (const std::string &text : Texts)
        for (double width : {6.0, 8.0, 10.0, 12.0}) {
            SCOPED_TRACE(text + " in " + std::to_string(width) + " mm");
            const page::CellBox cell{100, 50, 100 + width, 55.5};
            const double x = 100.5;
            const std::vector<PrintedText> lines = cellLines(text, cell, x);
            ASSERT_FALSE(lines.empty());
            std::string whole;
            for (const PrintedText &l : lines)
                whole += l.text;
            EXPECT_EQ(whole, text);
            if (lines.size() == 1 && lines[0].size >= 5) continue; // one readable line
            RecordingPrinter m;
            m.size = lines[0].size;
            const double em = lines[0].size * MmPerPt;
            double longest = 0, shortest = 1000;
            for (size_t k = 0; k < lines.size(); ++k) {
                const PrintedText &l = lines[k];
                EXPECT_EQ(l.size, lines[0].size);
                EXPECT_EQ(l.x, x);
                EXPECT_LE(l.x + m.textWidth(l.text), cell.right - page::RuleClearance + 1e-9);
                longest = std::max(longest, m.textWidth(l.text));
                shortest = std::min(shortest, m.textWidth(l.text));
                if (k + 1 < lines.size()) {
                    const std::string &next = lines[k + 1].text;
                    EXPECT_FALSE(halfWidthDigit(l.text, true) && halfWidthDigit(next, false))
                        << l.text << " / " << next;
                    EXPECT_NE(l.text.substr(l.text.size() - 3), "（") << l.text;
                    EXPECT_NE(next.substr(0, 3), "）") << next;
                }
            }
            EXPECT_GE(lines.front().y, cell.top + page::RuleClearance - 1e-9);
            EXPECT_LE(lines.back().y + em, cell.bottom - page::RuleClearance + 1e-9);
            // No line of one character under lines of four: within two ems of each other.
            EXPECT_LE(longest - shortest, 2 * em + 1e-9);
        }
}

// Where a wrapped line may end, one character at a time: a line never ends with an opening
// bracket, nor does the next start with a closing bracket, punctuation, a small kana or the long
// vowel mark; half-width letters and digits keep together. Each character in a line of four
// ems where the rule moves the break back by one.
TEST(PageConventions, AWrappedLineEndsWhereTheRulesAllow) {
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    };
    std::vector<Case> cases = {
        {"あいうかえお", {"あいうか", "えお"}}, // no rule: the line is as long as it can be
        {"あいab12cd", {"あい", "ab12cd"}},     // half-width letters and digits keep together
        {"あいうabc", {"あいう", "abc"}},
        {"（（（（（（", {"（（（（", "（（"}}, // nowhere to break: after what fits
    };
    for (const char *open : {"（", "「", "『", "【", "〔", "〈", "《", "("})
        cases.push_back(
            {std::string("あいう") + open + "えお", {"あいう", open + std::string("えお")}});
    for (const char *close :
         {"、", "。", "，", "．", "）", "」", "』", "】", "〕", "〉", "》", "・", "ー", "々", "ぁ",
          "ぃ", "ぅ", "ぇ", "ぉ", "っ", "ゃ", "ゅ", "ょ", "ァ", "ィ", "ゥ", "ェ", "ォ", "ッ", "ャ",
          "ュ", "ョ", "！", "？", "：", "；", "ｰ",  ")",  ",",  ".",  "!",  "?",  ":",  ";"})
        cases.push_back(
            {std::string("あいうえ") + close + "お", {"あいう", std::string("え") + close + "お"}});
    RecordingPrinter p;
    p.setFontSize(10);
    const double em = 10 * page::MmPerPoint;
    for (const Case &c : cases)
        EXPECT_EQ(page::wrappedLines(p, 10, c.text, 4 * em + 1e-6), c.lines) << c.text;
}

namespace {

// Another printer, with what it printed at which size.
struct SizeKeepingPrinter : ui::Printer {
    ui::Printer &q;
    double size = 0;
    std::vector<PrintedText> printed;
    explicit SizeKeepingPrinter(ui::Printer &q) : q(q) {}
    void setLandscape() override { q.setLandscape(); }
    void setScaleMillimetres() override { q.setScaleMillimetres(); }
    void setFontName(const std::string &f) override { q.setFontName(f); }
    void setFontSize(double points) override { q.setFontSize(size = points); }
    void setCurrentX(double mm) override { q.setCurrentX(mm); }
    void setCurrentY(double mm) override { q.setCurrentY(mm); }
    void print(const std::string &t) override { printed.push_back({0, 0, size, t}); }
    double textWidth(const std::string &t) override { return q.textWidth(t); }
    void paintPicture(const std::string &, double, double, double, double) override {}
    ui::SizeMm printableSize() override { return q.printableSize(); }
    void setPageFit(const ui::PageFit &f) override { q.setPageFit(f); }
    void setLineWidth(int dots) override { q.setLineWidth(dots); }
    void line(double, double, double, double) override {}
    void endDoc() override { q.endDoc(); }
    void killDoc() override { q.killDoc(); }
};

// The wrapping as first written: each line grown by a character at a time and measured whole
// by the printer at every step.
std::vector<std::string> measuredLines(ui::Printer &p, const std::string &text, double room) {
    const std::vector<std::string> cs = page::characters(text);
    std::vector<std::string> lines;
    for (size_t start = 0; start < cs.size();) {
        std::string line, upToBreak;
        size_t end = start, lastBreak = start;
        while (end < cs.size() && p.textWidth(line + cs[end]) <= room) {
            line += cs[end++];
            if (end == cs.size() || page::mayBreakBefore(cs, end)) {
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

// A cell text's lines and size as first looked for: the one-line size a tenth of a point at a
// time down from where the widths say, then the wrapped size a tenth at a time down from the
// top, then the even lines. Each size's fit is kept in `fits`, tenths 1 to the top.
std::vector<std::pair<double, std::string>> linearCellText(ui::Printer &p, double points,
                                                           page::CellBox cell, double x,
                                                           const std::string &text,
                                                           std::vector<bool> &fits) {
    p.setFontSize(points);
    const double oneRoom = cell.right - page::RuleClearance - x;
    const double w = p.textWidth(text);
    if (w <= oneRoom) return {{points, text}};
    int tenths = std::clamp(int(std::floor(points * oneRoom / w * 10)), 1,
                            std::max(1, int(std::ceil(points * 10)) - 1));
    p.setFontSize(tenths / 10.0);
    while (p.textWidth(text) > oneRoom && tenths > 1)
        p.setFontSize(--tenths / 10.0);
    if (tenths / 10.0 >= std::min(points, page::ReadablePoints)) return {{tenths / 10.0, text}};
    const double left = std::max(x, cell.left + page::RuleClearance);
    const double room = cell.right - page::RuleClearance - left;
    const double height = cell.bottom - cell.top - 2 * page::RuleClearance;
    auto fitsAt = [&](int t, std::vector<std::string> &lines) {
        p.setFontSize(t / 10.0);
        lines = measuredLines(p, text, room);
        return !lines.empty() && double(lines.size()) * t / 10.0 * page::MmPerPoint <= height;
    };
    const int top = int(std::floor(points * 10));
    fits.assign(top + 1, false);
    std::vector<std::string> lines;
    for (int t = 1; t <= top; ++t)
        fits[t] = fitsAt(t, lines);
    tenths = top;
    while (!fitsAt(tenths, lines) && tenths > 1)
        --tenths;
    if (lines.empty()) lines = {text};
    for (double narrow = 0, wide = room; lines.size() > 1 && wide - narrow > 0.05;) {
        const double middle = (narrow + wide) / 2;
        std::vector<std::string> even = measuredLines(p, text, middle);
        if (even.empty() || even.size() > lines.size()) {
            narrow = middle;
        } else {
            wide = middle;
            lines = even;
        }
    }
    std::vector<std::pair<double, std::string>> out;
    for (const std::string &l : lines)
        out.emplace_back(tenths / 10.0, l);
    return out;
}

// A face that sets some characters closer or further apart than their own widths: punctuation
// and closing brackets a third of an em into the character before, and a digit 1 a fifth of an
// em away from a 0 after it.
class KerningPrinter : public RecordingPrinter {
  public:
    double textWidth(const std::string &text) override {
        const std::vector<std::string> cs = page::characters(text);
        double w = RecordingPrinter::textWidth(text);
        const double em = size * page::MmPerPoint;
        for (size_t k = 1; k < cs.size(); ++k) {
            if (cs[k] == "、" || cs[k] == "。" || cs[k] == "）") w -= em / 3;
            if (cs[k - 1] == "1" && cs[k] == "0") w += em / 5;
        }
        return w;
    }
};

// Texts of every kind of character a box takes, as long as `length` characters.
std::vector<std::string> sampleTexts(int length) {
    const std::string Pool[] = {
        "平成10年4月から20年間",        "契約者本人の配偶者の父",
        "配偶者（妻）「長男」、。本人", "60歳から10年間(ABC)123",
        "ｹｲﾔｸｼｬﾎﾝﾆﾝ 12345 abc",         "【終身】〔定期〕『年金』《母》〈父〉",
        "あいうえおかきくけこっゃー々", "1234567890123456789012345"};
    std::vector<std::string> out;
    for (const std::string &pool : Pool) {
        const std::vector<std::string> cs = page::characters(pool);
        std::string text;
        for (int k = 0; k < length; ++k)
            text += cs[size_t(k) % cs.size()];
        out.push_back(text);
    }
    return out;
}

// The period and relationship cells of the life and casualty rows, the widest, and where
// their texts start.
const page::CellBox SampleCells[] = {
    {81.5, 59, 90.5, 64.5}, {133.5, 64.5, 142, 70}, {72, 137.4, 82, 143}, {104, 131.5, 135, 137.4}};
const double SampleXs[] = {82, 134, 72, 104};

// Whether a cell text prints as it did when its size was found a tenth of a point at a time
// with every line measured whole; and, where it wraps, whether what fits at one size fits at
// every smaller one, which makes a search in halves find the same size. Counts the wrapped.
void expectAsFoundATenthAtATime(ui::Printer &printer, int &wrapped) {
    SizeKeepingPrinter p(printer);
    p.setScaleMillimetres();
    p.setFontName(page::FontName);
    for (int length : {3, 6, 9, 12, 16, 24, 40, 64, 192})
        for (const std::string &text : sampleTexts(length))
            for (size_t c = 0; c < std::size(SampleCells); ++c) {
                SCOPED_TRACE(text + " in cell " + std::to_string(c));
                std::vector<bool> fits;
                const auto expected =
                    linearCellText(p, 11, SampleCells[c], SampleXs[c], text, fits);
                p.printed.clear();
                p.setFontSize(11);
                page::printTextInCell(p, 11, SampleCells[c], SampleXs[c], SampleCells[c].top + 1,
                                      text);
                ASSERT_EQ(p.printed.size(), expected.size());
                for (size_t k = 0; k < expected.size(); ++k) {
                    EXPECT_EQ(p.printed[k].size, expected[k].first);
                    EXPECT_EQ(p.printed[k].text, expected[k].second);
                }
                if (fits.empty()) continue;
                ++wrapped;
                for (size_t t = 2; t < fits.size(); ++t)
                    EXPECT_TRUE(!fits[t] || fits[t - 1]) << "fits at " << t << " tenths only";
            }
}

} // namespace

// A face whose characters do not simply add up wraps a text as measuring each line whole would:
// the same lines at the same size as when the size was found a tenth of a point at a time.
TEST(PageConventions, AKernedFaceWrapsAsMeasuringEachLineWhole) {
    KerningPrinter p;
    int wrapped = 0;
    expectAsFoundATenthAtATime(p, wrapped);
    EXPECT_GT(wrapped, 100) << "texts that wrapped";
}

#ifdef NENCHO_SCRIPT_PDF
#include "PdfFacts.h"
#include "PdfPrinter.h"
#include "TempDrive.h"
#include "printing/Sheets.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace {

constexpr double PtPerMm = pdf::PtPerMm;

// One box's text at a length a clerk types, with the rules of the cell it prints in.
struct LongText {
    const char *box;
    bool casualty;
    int index; // in policyTexts or casualtyTexts
    std::string text;
    double left, top, right, bottom;
    size_t lines;
};

const std::string Period13 = "平成10年4月から20年間";
const std::string Spouse = "配偶者（妻）";
// Longer than any period a policy has: it alone may print below 5 points.
const std::string TooLong = "平成19年4月1日から平成29年3月31日まで";

const LongText Texts[] = {
    {"life 1 period", false, 7, Period13, 81.5, 59, 90.5, 64.5, 3},
    {"life 2 period", false, 8, "平成19年から10年間", 81.5, 64.5, 90.5, 70, 3},
    {"life 3 period", false, 9, Period13, 81.5, 70, 90.5, 75.6, 3},
    {"pension 1 period", false, 23, "60歳から10年間", 81.5, 80.8, 90.5, 86.5, 2},
    {"pension 2 period", false, 24, Period13, 81.5, 86.5, 90.5, 92, 3},
    {"life 1 relationship", false, 16, Spouse, 133.5, 59, 142, 64.5, 2},
    {"life 2 relationship", false, 17, "契約者本人の配偶者", 133.5, 64.5, 142, 70, 3},
    {"pension 1 relationship", false, 29, "契約者本人", 133.5, 80.8, 142, 86.5, 2},
    {"pension 2 relationship", false, 30, Spouse, 133.5, 86.5, 142, 92, 2},
    {"casualty 1 period", true, 5, Period13, 72, 131.5, 82, 137.4, 3},
    {"casualty 2 period", true, 6, TooLong, 72, 137.4, 82, 143, 3},
    {"casualty 1 relationship", true, 11, Spouse, 135, 131.5, 143, 137.4, 2},
    {"casualty 2 relationship", true, 12, "契約者本人の配偶者の父", 135, 137.4, 143, 143, 3},
};

// The half width of the form's thin rules as drawn, in millimetres.
double thinRuleHalf() {
    double half = 0;
    for (const form::Rule &r :
         printing::blankForm(printing::Sheet::InsuranceSpouseDeclaration).rules)
        if (r.widthDots <= 2) half = std::max(half, r.widthDots * 25.4 / 300 / 2);
    return half;
}

} // namespace

TEST(WrappedCells, LongPoliciesPrintWholeReadableAndInsideTheirCells) {
    if (!pdf::haveTool("pdftotext")) GTEST_SKIP() << "poppler-utils is not installed";
    TempDrive drive;
    std::unique_ptr<ui::Printer> printer = makePdfPrinter();
    ASSERT_NE(printer, nullptr);

    printing::LoadedYearRecord rec;
    rec.employeeNumber = 1;
    for (const LongText &t : Texts)
        (t.casualty ? rec.insurance.casualtyTexts[t.index] : rec.insurance.policyTexts[t.index]) =
            t.text;
    // A maturity prints nowhere, however long.
    rec.insurance.casualtyTexts[13] = "平成29年3月31日満期";
    page::PrintOffsets offsets;
    ASSERT_TRUE(printing::printInsuranceSpouseDeclarationSheet(*printer, offsets, rec));
    const fs::path folder = drive.dir / "年末調整" / "印刷";
    std::vector<fs::path> files;
    for (const auto &f : fs::directory_iterator(folder))
        files.push_back(f.path());
    ASSERT_EQ(files.size(), 1u);
    const pdf::Facts facts = pdf::examine(files[0]);
    // The sheet stands 1:1 on the page, its rules where the form draws them.
    ASSERT_NEAR(facts.widthMm, 297, 0.5);
    ASSERT_NEAR(facts.heightMm, 210, 0.5);

    const double half = thinRuleHalf();
    ASSERT_GT(half, 0);
    for (const LongText &t : Texts) {
        SCOPED_TRACE(t.box);
        // The words of the cell, from the top line down.
        std::vector<pdf::Word> lines;
        for (const pdf::Word &w : facts.words) {
            const double cx = w.x + w.width / 2, cy = w.y + w.height / 2;
            if (cx > t.left && cx < t.right && cy > t.top && cy < t.bottom) lines.push_back(w);
        }
        std::sort(lines.begin(), lines.end(),
                  [](const pdf::Word &a, const pdf::Word &b) { return a.y < b.y; });
        std::string whole;
        for (const pdf::Word &w : lines)
            whole += w.text;
        EXPECT_EQ(whole, t.text);
        EXPECT_EQ(lines.size(), t.lines);
        for (const pdf::Word &w : lines) {
            const double points = w.height * PtPerMm;
            // pdftotext gives a word's height a little short of the size it printed in.
            if (t.text == TooLong) {
                EXPECT_LT(points, 5) << w.text;
            } else {
                EXPECT_GE(points, 5 - 0.05) << w.text;
            }
            // The em box inside the cell, off the stroke of every rule around it.
            EXPECT_GT(w.x, t.left + half) << w.text;
            EXPECT_LT(w.x + w.width, t.right - half) << w.text;
            EXPECT_GT(w.y, t.top + half) << w.text;
            EXPECT_LT(w.y + w.height, t.bottom - half) << w.text;
        }
        // One line under the other, none over another.
        for (size_t k = 1; k < lines.size(); ++k)
            EXPECT_GE(lines[k].y, lines[k - 1].y + lines[k - 1].height - 0.02);
    }
    for (const pdf::Word &w : facts.words)
        EXPECT_EQ(w.text.find("満期"), std::string::npos) << w.text;
}

// The size of a wrapped cell text is found in a few tries and its lines from the characters'
// widths, where it was once found a tenth of a point at a time with every line measured whole
// at every step: for texts of every length a box takes, in the declaration's own cells, the
// same lines at the same size, on the program's own Qt printer. And the fit at each size is
// what makes a search in halves exact: a text that fits at one size fits at every smaller one.
TEST(WrappedCells, FoundInAFewTriesAsATenthAtATime) {
    TempDrive drive;
    std::unique_ptr<ui::Printer> qt = makePdfPrinter();
    ASSERT_NE(qt, nullptr);
    int wrapped = 0;
    expectAsFoundATenthAtATime(*qt, wrapped);
    EXPECT_GT(wrapped, 100) << "texts that wrapped";
    qt->killDoc();
}

#endif
