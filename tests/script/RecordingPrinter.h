#pragma once
#include "common/Printer.h"

#include <ostream>
#include <string>
#include <utility>
#include <vector>

// A printer that keeps every operation as a line of text, one list per print job. Text
// widths are those of a face whose full-width characters are one em wide and the others half.
class RecordingPrinter : public ui::Printer {
  public:
    std::vector<std::vector<std::string>> jobs;   // ended documents
    std::vector<std::string> page;                // the open document
    std::vector<std::vector<std::string>> killed; // documents thrown away unprinted
    std::vector<std::string> jobNames;            // by ended document, as queues show them
    std::string docName;                          // of the open document
    double x = 0, y = 0, size = 9;
    std::string face;

    void setDocName(const ui::DocumentName &doc) override { docName = doc.jobName(); }
    void setLandscape() override { page.push_back("landscape"); }
    void setScaleMillimetres() override { page.push_back("scale mm"); }
    void setFontName(const std::string &f) override;
    void setFontSize(double points) override;
    void setCurrentX(double mm) override { x = mm; }
    void setCurrentY(double mm) override { y = mm; }
    void print(const std::string &text) override;
    double textWidth(const std::string &text) override;
    void paintPicture(const std::string &imagePath, double x, double y, double w,
                      double h) override;
    // The area its pretended driver prints: the whole A4 landscape sheet unless a test says
    // otherwise. A fitted page is recorded as "fit SCALE LEFT TOP"; the operations after it keep
    // the page's own positions.
    ui::SizeMm printable{297, 210};
    ui::SizeMm printableSize() override;
    void setPageFit(const ui::PageFit &fit) override;
    void setLineWidth(int dots) override;
    void line(double x1, double y1, double x2, double y2) override;
    void endDoc() override;
    void killDoc() override {
        killed.push_back(page);
        page.clear();
        docName.clear();
    }

    // The printers a script can pretend: with `noPrinter` every ended document counts as
    // written into the PDF file "c:\年末調整\印刷\JOBNAME.pdf" for want of a printer; with
    // `unusable` naming the chosen printer, the first output of every document fails; with
    // `unwritable`, every document fails as it ends, its PDF file not written.
    bool noPrinter = false;
    std::string unusable;
    bool unwritable = false;
    ui::PrintNotice notice;
    ui::PrintNotice takeNotice() override { return std::exchange(notice, {}); }

    // "12.5" style numbers: up to two decimals, no trailing zeros.
    static std::string mm(double v);

  private:
    // An output that opens the page: fails when the printer is pretended unusable.
    void output();
};

// A printed text of a recorded page, with the font size in force when it was printed.
struct PrintedText {
    double x = 0, y = 0, size = 0;
    std::string text;
    bool operator==(const PrintedText &) const = default;
};
std::ostream &operator<<(std::ostream &os, const PrintedText &t);
// The "text" operations of a page, in order.
std::vector<PrintedText> printedTexts(const std::vector<std::string> &page);
