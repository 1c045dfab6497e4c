#include "RecordingPrinter.h"
#include "store/RtError.h"

#include <cmath>
#include <cstdio>

std::string RecordingPrinter::mm(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", std::round(v * 100) / 100);
    std::string s = buf;
    while (s.back() == '0')
        s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s == "-0" ? "0" : s;
}

void RecordingPrinter::setFontName(const std::string &f) {
    face = f;
    page.push_back("font " + f);
}

void RecordingPrinter::setFontSize(double points) {
    size = points;
    page.push_back("size " + mm(points));
}

void RecordingPrinter::output() {
    if (unusable.empty()) return;
    notice.unusablePrinter = unusable;
    rt::raise(rt::Err::DeviceIO);
}

void RecordingPrinter::print(const std::string &text) {
    output();
    page.push_back("text " + mm(x) + " " + mm(y) + " " + text);
}

double RecordingPrinter::textWidth(const std::string &text) {
    output();
    double em = size * 25.4 / 72.0, w = 0;
    for (size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        size_t len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        // Half-width katakana (U+FF61..U+FF9F) are half an em like ASCII.
        bool half = c < 0x80 || (len == 3 && c == 0xEF &&
                                 ((static_cast<unsigned char>(text[i + 1]) == 0xBD &&
                                   static_cast<unsigned char>(text[i + 2]) >= 0xA1) ||
                                  static_cast<unsigned char>(text[i + 1]) == 0xBE));
        w += half ? em / 2 : em;
        i += len;
    }
    return w;
}

void RecordingPrinter::paintPicture(const std::string &imagePath, double px, double py, double w,
                                    double h) {
    output();
    page.push_back("picture " + imagePath + " " + mm(px) + " " + mm(py) + " " + mm(w) + " " +
                   mm(h));
}

ui::SizeMm RecordingPrinter::printableSize() {
    output();
    return printable;
}

void RecordingPrinter::setPageFit(const ui::PageFit &fit) {
    char scale[32];
    std::snprintf(scale, sizeof scale, "%.4f", fit.scale);
    page.push_back(std::string("fit ") + scale + " " + mm(fit.left) + " " + mm(fit.top));
}

void RecordingPrinter::setLineWidth(int dots) {
    page.push_back("width " + std::to_string(dots));
}

void RecordingPrinter::line(double x1, double y1, double x2, double y2) {
    output();
    page.push_back("line " + mm(x1) + " " + mm(y1) + " " + mm(x2) + " " + mm(y2));
}

void RecordingPrinter::endDoc() {
    output();
    const std::string folder = "c:\\年末調整\\印刷";
    if (unwritable) {
        notice.unwritablePdf = folder + "\\" + docName + ".pdf";
        rt::raise(rt::Err::DeviceIO);
    }
    if (noPrinter) {
        notice.pdfFolder = folder;
        notice.pdfFiles.push_back(folder + "\\" + docName + ".pdf");
    }
    jobs.push_back(page);
    page.clear();
    jobNames.push_back(docName);
    docName.clear();
}

std::ostream &operator<<(std::ostream &os, const PrintedText &t) {
    return os << "(" << t.x << ", " << t.y << ", " << t.size << "pt) " << t.text;
}

std::vector<PrintedText> printedTexts(const std::vector<std::string> &page) {
    std::vector<PrintedText> out;
    double size = 0;
    for (const std::string &s : page) {
        if (s.rfind("size ", 0) == 0) size = std::stod(s.substr(5));
        if (s.rfind("text ", 0) != 0) continue;
        size_t a = s.find(' ', 5), b = s.find(' ', a + 1);
        out.push_back({std::stod(s.substr(5, a - 5)), std::stod(s.substr(a + 1, b - a - 1)), size,
                       s.substr(b + 1)});
    }
    return out;
}
