#include "gui/QtPrinter.h"
#include "common/Drive.h"
#include "common/Keys.h"
#include "common/RtError.h"

#include <QDateTime>
#include <QDir>
#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSvgRenderer>

namespace {
QString qs(const std::string &s) {
    return QString::fromStdString(s);
}
} // namespace

QtPrinter::QtPrinter() {
    font_ = QFont(QStringLiteral("MS 明朝"), 10);
}

QtPrinter::~QtPrinter() {
    // A page left open by a document that stopped part-way is sent at program end.
    if (painter_) painter_->end();
}

void QtPrinter::choose(const std::string &cupsName, bool pdf) {
    cupsName_ = cupsName;
    pdf_ = pdf;
}

QPainter &QtPrinter::painter() {
    if (painter_) return *painter_;
    printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (pdf_) {
        std::string folder = keys::DataRoot + "印刷";
        auto dir = drive::DriveMap::instance().resolve(folder);
        QDir().mkpath(QString::fromStdString(dir.string()));
        QString name = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
        printer_->setOutputFormat(QPrinter::PdfFormat);
        printer_->setOutputFileName(QString::fromStdString(dir.string()) + "/" + name + ".pdf");
    } else {
        QPrinterInfo info = cupsName_.empty() ? QPrinterInfo::defaultPrinter()
                                              : QPrinterInfo::printerInfo(qs(cupsName_));
        if (info.isNull()) rt::raise(rt::Err::DeviceIO);
        printer_->setPrinterName(info.printerName());
    }
    printer_->setPageSize(QPageSize(QPageSize::A4));
    printer_->setPageOrientation(landscape_ ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer_->setFullPage(false);
    painter_ = std::make_unique<QPainter>();
    if (!painter_->begin(printer_.get())) {
        painter_.reset();
        printer_.reset();
        rt::raise(rt::Err::DeviceIO);
    }
    return *painter_;
}

double QtPrinter::dotsPerMm() const {
    return printer_->resolution() / 25.4;
}

void QtPrinter::setLandscape() {
    landscape_ = true;
    if (printer_) printer_->setPageOrientation(QPageLayout::Landscape);
}

void QtPrinter::setFontName(const std::string &face) {
    font_.setFamily(qs(face));
}

void QtPrinter::setFontSize(double points) {
    font_.setPointSizeF(points);
}

void QtPrinter::print(const std::string &text) {
    if (text.empty()) return;
    QPainter &p = painter();
    p.setFont(font_);
    QFontMetricsF m(font_, printer_.get());
    double k = dotsPerMm();
    p.drawText(QPointF(x_ * k, y_ * k + m.ascent()), qs(text));
}

double QtPrinter::textWidth(const std::string &text) {
    painter();
    QFontMetricsF m(font_, printer_.get());
    return m.horizontalAdvance(qs(text)) / dotsPerMm();
}

void QtPrinter::paintPicture(const std::string &imagePath, double x, double y, double w, double h) {
    // The page's resolution is known only once the document is open; a sheet's form image is
    // its first output.
    QPainter &p = painter();
    double k = dotsPerMm();
    QRectF target(x * k, y * k, w * k, h * k);
    // Blank forms drawn as SVG stay sharp at any printer resolution.
    if (QString::fromStdString(imagePath).endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)) {
        QSvgRenderer svg(qs(imagePath));
        if (!svg.isValid()) rt::raise(rt::Err::FileNotFound);
        svg.render(&p, target);
        return;
    }
    QImage image(qs(imagePath));
    if (image.isNull()) rt::raise(rt::Err::FileNotFound);
    p.drawImage(target, image);
}

void QtPrinter::line(double x1, double y1, double x2, double y2) {
    QPainter &p = painter();
    double k = dotsPerMm();
    QPen pen(Qt::black);
    pen.setWidthF(std::max(1, lineDots_) * printer_->resolution() / 300.0);
    p.setPen(pen);
    p.drawLine(QPointF(x1 * k, y1 * k), QPointF(x2 * k, y2 * k));
}

void QtPrinter::endDoc() {
    if (!painter_) painter(); // an empty document is still one job
    painter_->end();
    painter_.reset();
    printer_.reset();
    landscape_ = false;
}

void QtPrinter::killDoc() {
    if (painter_) {
        printer_->abort();
        painter_->end();
    }
    painter_.reset();
    printer_.reset();
    landscape_ = false;
}
