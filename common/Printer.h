#pragma once
#include <string>
#include <vector>

namespace ui {

// What one document holds: its kind ("源泉徴収票"), the company's name, and the employee's
// number and name (0 and empty for a blank form). Print queues show the job name; PDF files
// are named from all of it.
struct DocumentName {
    std::string kind;
    std::string company;
    int employeeNumber = 0;
    std::string employeeName;

    // "源泉徴収票 01 山田太郎": the kind, the number in at least two digits, the name; a
    // blank form gives the kind alone.
    std::string jobName() const;
    bool operator==(const DocumentName &) const = default;
};

// What the clerk must be told of where documents went: into PDF files, chosen under
// プリンターの変更 or for want of a printer, or nowhere, as the printer chosen could not be used
// or the PDF file could not be written.
struct PrintNotice {
    std::vector<std::string> pdfFiles; // written, in order
    std::string pdfFolder;             // the folder they are in
    std::string unusablePrinter;       // the chosen printer that could not be used
    std::string unwritablePdf;         // the PDF file that could not be written
    bool pdfChosen = false;            // the files are the clerk's choice, not for want of one

    // Adds a later notice to this one.
    void add(const PrintNotice &later);
    // A document went nowhere: the same would befall the next one, so a run stops.
    bool failed() const { return !unusablePrinter.empty() || !unwritablePdf.empty(); }
    // The one message of a print operation, "" when there is nothing to tell. A batch names
    // the folder instead of each file.
    std::string message(bool batch) const;
    // Its message box style: files the clerk chose are news, not a warning; a fallback or a
    // failure is.
    int style() const;
};

// Where a page stands on the paper: its point (x, y) lands at (left + scale x, top + scale y)
// millimetres from the corner of the printable area, and every size and width is scaled alike.
struct PageFit {
    double scale = 1;
    double left = 0, top = 0;
    bool operator==(const PageFit &) const = default;
};

// A width and a height in millimetres.
struct SizeMm {
    double width = 0, height = 0;
    bool operator==(const SizeMm &) const = default;
};

// The program's one printer, the current default printer. Documents set up the page, place
// texts and lines in millimetres from the top-left corner of the printable page, and end with
// one endDoc: one document, one page, one print job. Failures raise rt::RtError.
class Printer {
  public:
    virtual ~Printer() = default;
    // Names the next document; it holds until that document ends or is thrown away.
    virtual void setDocName(const DocumentName &) {}
    virtual void setLandscape() = 0;
    virtual void setScaleMillimetres() = 0;
    virtual void setFontName(const std::string &face) = 0;
    virtual void setFontSize(double points) = 0;
    virtual void setCurrentX(double mm) = 0;
    virtual void setCurrentY(double mm) = 0;
    // Prints with the text's top-left corner at the current position.
    virtual void print(const std::string &text) = 0;
    // Width in millimetres in the current font and size.
    virtual double textWidth(const std::string &text) = 0;
    // Draws an image file scaled to w x h millimetres at (x, y).
    virtual void paintPicture(const std::string &imagePath, double x, double y, double w,
                              double h) = 0;
    // In printer dots of a 300-dpi page.
    virtual void setLineWidth(int dots) = 0;
    virtual void line(double x1, double y1, double x2, double y2) = 0;
    // The size of the area the printer can print on the page as set up: the whole sheet when
    // the driver prints to the paper's edges, and for a PDF file.
    virtual SizeMm printableSize() = 0;
    // Places what the open document prints from here on; the next document starts 1:1 again.
    virtual void setPageFit(const PageFit &fit) = 0;
    // Sends the page as one print job; the next output starts a fresh document.
    virtual void endDoc() = 0;
    // Throws away the open document without printing it.
    virtual void killDoc() = 0;
    // What happened since the last call that the clerk must be told; then it is forgotten.
    virtual PrintNotice takeNotice() { return {}; }
};

// The name the printer list shows for printing into PDF files instead of on paper.
inline const std::string PdfPrinterName = "PDF ファイル";

} // namespace ui
