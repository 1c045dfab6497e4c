#pragma once
#include "common/Printer.h"

#include <QDateTime>
#include <QFont>
#include <QFontMetricsF>
#include <QPointF>
#include <QString>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>

class QPainter;
class QPrinter;

// Documents on a CUPS printer, or into PDF files under the data root's folder "印刷". A PDF
// page is the whole sheet of paper; a CUPS page starts at the corner of the area its driver
// says it can print, and a page fitted into that area is scaled about that corner.
class QtPrinter : public ui::Printer {
  public:
    // Where the next documents go: a CUPS printer, PDF files the clerk chose, or PDF files
    // for want of a printer, which the clerk is told of.
    enum class Route { Queue, ChosenPdf, FallbackPdf };

    QtPrinter();
    ~QtPrinter() override;
    // The queue's name for Route::Queue.
    void choose(Route route, const std::string &queue = {});

    // "源泉徴収票_甲社_01_山田太郎_20071220-093000": what the file holds and when it was
    // made, without characters that file names cannot carry.
    static QString pdfBaseName(const ui::DocumentName &doc, const QDateTime &when);
    // Creates a new empty file "BASE.pdf" in the folder, or "BASE-2.pdf", "BASE-3.pdf", ...
    // when the name is taken; an existing file is never opened. Empty when none can be made.
    static QString createPdfFile(const QString &folder, const QString &base);

    void setDocName(const ui::DocumentName &doc) override { doc_ = doc; }

    void setLandscape() override;
    void setScaleMillimetres() override {}
    void setFontName(const std::string &face) override;
    void setFontSize(double points) override;
    void setCurrentX(double mm) override { x_ = mm; }
    void setCurrentY(double mm) override { y_ = mm; }
    void print(const std::string &text) override;
    double textWidth(const std::string &text) override;
    void paintPicture(const std::string &imagePath, double x, double y, double w,
                      double h) override;
    ui::SizeMm printableSize() override;
    void setPageFit(const ui::PageFit &fit) override;
    void setLineWidth(int dots) override { lineDots_ = dots; }
    void line(double x1, double y1, double x2, double y2) override;
    void endDoc() override;
    void killDoc() override;
    ui::PrintNotice takeNotice() override;

  private:
    QPainter &painter();
    void discardPdf();
    double dotsPerMm() const;
    // The page's placement on the paper: the printable corner, then the fit.
    void place();
    // What is known of one face and size on the paper: its metrics, and the widths of the
    // texts of a character's length or less (four bytes) measured in it so far, in dots.
    struct Measures {
        QFontMetricsF metrics;
        std::unordered_map<std::string, qreal> characterWidths;
    };
    // Those of the font in force on the open document's paper.
    Measures &measures();
    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<QPainter> painter_;
    QFont font_;
    // Every face and size measured at the resolution `metricsDpi_`, kept: a text shrunk to fit
    // its cell is measured at many sizes, and a font is loaded afresh each time nothing holds
    // it any more. The sizes are tenths of a point, so they are few.
    std::map<std::pair<QString, double>, Measures> measures_;
    Measures *inForce_ = nullptr;
    int metricsDpi_ = 0;
    bool landscape_ = false;
    Route route_ = Route::Queue;
    std::string queue_;
    ui::PrintNotice notice_;
    ui::DocumentName doc_;
    QString pdfPath_;
    double x_ = 0, y_ = 0;
    QPointF corner_;
    ui::PageFit fit_;
    int lineDots_ = 1;
};
