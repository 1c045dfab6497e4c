#pragma once
#include "common/Printer.h"

#include <QFont>
#include <memory>

class QPainter;
class QPrinter;

// Documents on the desktop's default CUPS printer, or into a PDF file under the data root's
// folder "印刷" when the PDF entry is the chosen printer.
class QtPrinter : public ui::Printer {
  public:
    QtPrinter();
    ~QtPrinter() override;
    // "" for the CUPS default printer.
    void choose(const std::string &cupsName, bool pdf);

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
    void setLineWidth(int dots) override { lineDots_ = dots; }
    void line(double x1, double y1, double x2, double y2) override;
    void endDoc() override;
    void killDoc() override;

  private:
    QPainter &painter();
    double dotsPerMm() const;
    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<QPainter> painter_;
    QFont font_;
    bool landscape_ = false;
    bool pdf_ = false;
    std::string cupsName_;
    double x_ = 0, y_ = 0;
    int lineDots_ = 1;
};
