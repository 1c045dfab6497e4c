#pragma once
// What poppler's pdfinfo and pdftotext read from a PDF file: its report, its page size and the
// position of every word, for tests of printed pages.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

namespace pdf {

// The standard output of a shell command; its exit status in *status (-1: not started).
inline std::string capture(const std::string &command, int *status = nullptr) {
    std::string out;
    int ended = -1;
    if (FILE *f = popen(command.c_str(), "r")) {
        std::array<char, 4096> buf;
        size_t n;
        while ((n = fread(buf.data(), 1, buf.size(), f)) > 0)
            out.append(buf.data(), n);
        ended = pclose(f);
    }
    if (status) *status = ended;
    return out;
}

inline bool haveTool(const char *name) {
    return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

constexpr double PtPerMm = 72 / 25.4;

struct Word {
    double x = 0, y = 0; // top-left corner, millimetres from the paper's corner
    std::string text;
    double width = 0, height = 0; // millimetres; the height is the font's size
};

struct Facts {
    std::string info; // pdfinfo's report
    std::vector<Word> words;
    double widthMm = 0, heightMm = 0;
};

inline Facts examine(const std::filesystem::path &file) {
    Facts f;
    f.info = capture("pdfinfo '" + file.string() + "'");
    std::string xml = capture("pdftotext -bbox '" + file.string() + "' -");
    std::smatch m;
    if (std::regex_search(xml, m, std::regex(R"re(<page width="([\d.]+)" height="([\d.]+)")re"))) {
        f.widthMm = std::stod(m[1]) / PtPerMm;
        f.heightMm = std::stod(m[2]) / PtPerMm;
    }
    std::regex word(
        R"re(<word xMin="([-\d.]+)" yMin="([-\d.]+)" xMax="([-\d.]+)" yMax="([-\d.]+)">([^<]*)</word>)re");
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), word); it != std::sregex_iterator();
         ++it) {
        const double x0 = std::stod((*it)[1]), y0 = std::stod((*it)[2]);
        f.words.push_back({x0 / PtPerMm, y0 / PtPerMm, (*it)[5],
                           (std::stod((*it)[3]) - x0) / PtPerMm,
                           (std::stod((*it)[4]) - y0) / PtPerMm});
    }
    return f;
}

inline std::string infoLine(const std::string &info, const std::string &key) {
    std::smatch m;
    if (std::regex_search(info, m, std::regex("(^|\n)" + key + ": *([^\n]*)"))) return m[2];
    return "";
}

// The first word with that text, or null. It points into f: the facts of a temporary would be
// gone before the word is read, so they are refused.
inline const Word *findWord(const Facts &f, const std::string &text) {
    for (const Word &w : f.words)
        if (w.text == text) return &w;
    return nullptr;
}
const Word *findWord(const Facts &&, const std::string &) = delete;

inline bool wordAt(const Facts &f, const std::string &text, double x, double y) {
    for (const Word &w : f.words)
        if (w.text == text && std::fabs(w.x - x) < 0.3 && std::fabs(w.y - y) < 0.3) return true;
    return false;
}

// The first page rendered in grey by poppler's pdftoppm, for where the ink lies.
struct Raster {
    int width = 0, height = 0;
    double dotsPerMm = 0;
    std::vector<unsigned char> grey; // row by row; 0 black, 255 white

    bool empty() const { return grey.empty(); }
    unsigned char at(int x, int y) const { return grey[size_t(y) * size_t(width) + size_t(x)]; }
    // Whether any dot within `reachMm` of (x, y) millimetres is darker than mid-grey.
    bool inkNear(double x, double y, double reachMm) const {
        int r = int(std::ceil(reachMm * dotsPerMm));
        int cx = int(std::lround(x * dotsPerMm)), cy = int(std::lround(y * dotsPerMm));
        for (int v = std::max(0, cy - r); v <= std::min(height - 1, cy + r); ++v)
            for (int u = std::max(0, cx - r); u <= std::min(width - 1, cx + r); ++u)
                if (at(u, v) < 128) return true;
        return false;
    }
};

// The box around every dot darker than `threshold`, in millimetres from the paper's corner.
struct InkBox {
    double left = 0, top = 0, right = 0, bottom = 0;
    bool any = false;
};

inline InkBox inkBox(const Raster &r, unsigned char threshold = 250) {
    InkBox b;
    int x0 = r.width, y0 = r.height, x1 = -1, y1 = -1;
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x)
            if (r.at(x, y) < threshold) {
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    if (x1 < 0) return b;
    // A dot covers its own width: the box reaches the far side of its last dots.
    return {x0 / r.dotsPerMm, y0 / r.dotsPerMm, (x1 + 1) / r.dotsPerMm, (y1 + 1) / r.dotsPerMm,
            true};
}

inline Raster render(const std::filesystem::path &file, int dpi,
                     const std::filesystem::path &work) {
    Raster r;
    const std::filesystem::path out = work / "page";
    capture("pdftoppm -r " + std::to_string(dpi) + " -gray -singlefile '" + file.string() + "' '" +
            out.string() + "'");
    FILE *f = std::fopen((out.string() + ".pgm").c_str(), "rb");
    if (!f) return r;
    int maxval = 0;
    if (std::fscanf(f, "P5 %d %d %d", &r.width, &r.height, &maxval) == 3 && maxval == 255 &&
        std::fgetc(f) != EOF) {
        r.grey.resize(size_t(r.width) * size_t(r.height));
        if (std::fread(r.grey.data(), 1, r.grey.size(), f) != r.grey.size()) r.grey.clear();
    }
    std::fclose(f);
    std::filesystem::remove(out.string() + ".pgm");
    r.dotsPerMm = dpi / 25.4;
    return r;
}

} // namespace pdf
