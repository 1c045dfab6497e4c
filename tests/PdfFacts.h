#pragma once
// What poppler's pdfinfo and pdftotext read from a PDF file: its report, its page size and the
// position of every word, for tests of printed pages.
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
    std::regex word(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)"[^>]*>([^<]*)</word>)re");
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), word); it != std::sregex_iterator();
         ++it)
        f.words.push_back({std::stod((*it)[1]) / PtPerMm, std::stod((*it)[2]) / PtPerMm, (*it)[3]});
    return f;
}

inline std::string infoLine(const std::string &info, const std::string &key) {
    std::smatch m;
    if (std::regex_search(info, m, std::regex("(^|\n)" + key + ": *([^\n]*)"))) return m[2];
    return "";
}

// The first word with that text, or null.
inline const Word *findWord(const Facts &f, const std::string &text) {
    for (const Word &w : f.words)
        if (w.text == text) return &w;
    return nullptr;
}

inline bool wordAt(const Facts &f, const std::string &text, double x, double y) {
    for (const Word &w : f.words)
        if (w.text == text && std::fabs(w.x - x) < 0.3 && std::fabs(w.y - y) < 0.3) return true;
    return false;
}

} // namespace pdf
