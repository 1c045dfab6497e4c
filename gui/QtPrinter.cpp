#include "gui/QtPrinter.h"
#include "store/Drive.h"
#include "store/Keys.h"
#include "store/RtError.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSvgRenderer>
#include <QTransform>
#include <algorithm>
#include <utility>

namespace {
QString qs(const std::string &s) {
    return QString::fromStdString(s);
}

// One part of a PDF file name: blanks dropped, characters that file systems refuse made "_",
// and short enough that the whole name stays within common file name limits.
QString fileNamePart(const std::string &text) {
    QString out;
    for (QChar c : qs(text)) {
        if (c.isSpace()) continue;
        if (c.unicode() < 0x20 || QStringLiteral("\\/:*?\"<>|").contains(c))
            out += u'_';
        else
            out += c;
    }
    constexpr int MaxChars = 24;
    if (out.size() > MaxChars) {
        out.truncate(MaxChars);
        if (out.back().isHighSurrogate()) out.chop(1);
    }
    return out;
}

// Whether the PDF file was written to its end: the writer's last line is "%%EOF".
bool pdfComplete(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() < 8) return false;
    constexpr qint64 TailBytes = 64;
    if (!file.seek(std::max<qint64>(0, file.size() - TailBytes))) return false;
    return file.readAll().contains("%%EOF");
}

// The top-left corner of the area the printer's driver says it can print, in millimetres
// from the paper's corner.
QPointF printableCorner(const QPrinter &printer) {
    QPageLayout layout = printer.pageLayout();
    QMarginsF edge = layout.minimumMargins();
    double toMm = layout.fullRect(QPageLayout::Millimeter).width() / layout.fullRect().width();
    return {edge.left() * toMm, edge.top() * toMm};
}
} // namespace

QString QtPrinter::pdfBaseName(const ui::DocumentName &doc, const QDateTime &when) {
    QStringList parts;
    for (const std::string *text : {&doc.kind, &doc.company}) {
        QString part = fileNamePart(*text);
        if (!part.isEmpty()) parts << part;
    }
    if (doc.employeeNumber != 0)
        parts << QStringLiteral("%1").arg(doc.employeeNumber, 2, 10, QLatin1Char('0'));
    QString name = fileNamePart(doc.employeeName);
    if (!name.isEmpty()) parts << name;
    if (parts.isEmpty()) parts << QStringLiteral("印刷");
    parts << when.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    return parts.join(u'_');
}

QString QtPrinter::createPdfFile(const QString &folder, const QString &base) {
    for (int n = 1; n <= 9999; ++n) {
        QString path = folder + u'/' + base + (n == 1 ? QString() : QStringLiteral("-%1").arg(n)) +
                       QStringLiteral(".pdf");
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return path;
        // Only a name already taken moves on to the next one; anything else is a failure.
        if (!QFileInfo::exists(path)) break;
    }
    return {};
}

QtPrinter::QtPrinter() {
    font_ = QFont(QStringLiteral("MS 明朝"), 10);
}

QtPrinter::~QtPrinter() {
    // A page left open by a document that stopped part-way is sent at program end.
    if (painter_) painter_->end();
}

void QtPrinter::choose(Route route, const std::string &queue) {
    route_ = route;
    queue_ = queue;
}

QPainter &QtPrinter::painter() {
    if (painter_) return *painter_;
    const bool pdf = route_ != Route::Queue;
    printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    pdfPath_.clear();
    if (pdf) {
        std::string folder = keys::DataRoot + "印刷";
        QString dir = QString::fromStdString(drive::DriveMap::instance().resolve(folder).string());
        QDir().mkpath(dir);
        const QString base = pdfBaseName(doc_, QDateTime::currentDateTime());
        pdfPath_ = createPdfFile(dir, base);
        if (pdfPath_.isEmpty()) {
            printer_.reset();
            notice_.unwritablePdf = (dir + u'/' + base + QStringLiteral(".pdf")).toStdString();
            rt::raise(rt::Err::DeviceIO);
        }
        printer_->setOutputFormat(QPrinter::PdfFormat);
        printer_->setOutputFileName(pdfPath_);
    } else {
        // A queue removed, or a scheduler no longer running.
        QPrinterInfo info = QPrinterInfo::printerInfo(qs(queue_));
        if (info.isNull()) {
            printer_.reset();
            notice_.unusablePrinter = queue_;
            rt::raise(rt::Err::DeviceIO);
        }
        printer_->setPrinterName(info.printerName());
    }
    printer_->setDocName(qs(doc_.jobName()));
    printer_->setPageSize(QPageSize(QPageSize::A4));
    printer_->setPageOrientation(landscape_ ? QPageLayout::Landscape : QPageLayout::Portrait);
    // Qt's default margins (10 pt) would move every item: the page is the whole sheet, and a
    // printer's origin is moved to its printable area's corner here, exactly, where Qt's own
    // margins would round it.
    printer_->setFullPage(true);
    printer_->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    painter_ = std::make_unique<QPainter>();
    if (!painter_->begin(printer_.get())) {
        painter_.reset();
        printer_.reset();
        if (pdf) notice_.unwritablePdf = pdfPath_.toStdString();
        discardPdf();
        rt::raise(rt::Err::DeviceIO);
    }
    corner_ = pdf ? QPointF() : printableCorner(*printer_);
    place();
    return *painter_;
}

void QtPrinter::place() {
    const double k = dotsPerMm();
    QTransform t;
    t.translate((corner_.x() + fit_.left) * k, (corner_.y() + fit_.top) * k);
    t.scale(fit_.scale, fit_.scale);
    painter_->setTransform(t);
}

ui::SizeMm QtPrinter::printableSize() {
    painter(); // the driver's area is known once the document is open
    QPageLayout layout = printer_->pageLayout();
    QRectF paper = layout.fullRect(QPageLayout::Millimeter);
    if (route_ != Route::Queue) return {paper.width(), paper.height()};
    QMarginsF edge = layout.minimumMargins();
    double toMm = paper.width() / layout.fullRect().width();
    return {paper.width() - (edge.left() + edge.right()) * toMm,
            paper.height() - (edge.top() + edge.bottom()) * toMm};
}

void QtPrinter::setPageFit(const ui::PageFit &fit) {
    fit_ = fit;
    if (painter_) place();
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
    inForce_ = nullptr;
}

void QtPrinter::setFontSize(double points) {
    font_.setPointSizeF(points);
    inForce_ = nullptr;
}

QtPrinter::Measures &QtPrinter::measures() {
    painter();
    if (printer_->resolution() != metricsDpi_) {
        measures_.clear();
        metricsDpi_ = printer_->resolution();
        inForce_ = nullptr;
    }
    if (!inForce_) {
        const std::pair key{font_.family(), font_.pointSizeF()};
        auto it = measures_.find(key);
        if (it == measures_.end())
            it = measures_.emplace(key, Measures{QFontMetricsF(font_, printer_.get()), {}}).first;
        inForce_ = &it->second;
    }
    return *inForce_;
}

void QtPrinter::print(const std::string &text) {
    if (text.empty()) return;
    const double ascent = measures().metrics.ascent();
    QPainter &p = painter();
    p.setFont(font_);
    double k = dotsPerMm();
    p.drawText(QPointF(x_ * k, y_ * k + ascent), qs(text));
}

double QtPrinter::textWidth(const std::string &text) {
    Measures &m = measures();
    // A text wrapped in its cell is measured character by character at each size tried.
    constexpr size_t LongestCharacter = 4;
    if (text.size() > LongestCharacter) return m.metrics.horizontalAdvance(qs(text)) / dotsPerMm();
    auto [it, fresh] = m.characterWidths.try_emplace(text, 0);
    if (fresh) it->second = m.metrics.horizontalAdvance(qs(text));
    return it->second / dotsPerMm();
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
    const bool ended = painter_->end();
    painter_.reset();
    printer_.reset();
    landscape_ = false;
    fit_ = {};
    doc_ = {};
    if (route_ == Route::Queue) return;
    // A full disk shows only in the file: Qt's PDF writer reports no failed write.
    if (!ended || !pdfComplete(pdfPath_)) {
        notice_.unwritablePdf = pdfPath_.toStdString();
        discardPdf();
        rt::raise(rt::Err::DeviceIO);
    }
    // The clerk is told where the file went, chosen or not.
    notice_.pdfFiles.push_back(pdfPath_.toStdString());
    notice_.pdfFolder = QFileInfo(pdfPath_).absolutePath().toStdString();
    notice_.pdfChosen = route_ == Route::ChosenPdf;
}

void QtPrinter::killDoc() {
    bool begun = painter_ != nullptr;
    if (begun) {
        printer_->abort();
        painter_->end();
    }
    painter_.reset();
    printer_.reset();
    // A thrown-away document leaves no file behind; an earlier document's file stays.
    if (begun) discardPdf();
    landscape_ = false;
    fit_ = {};
    doc_ = {};
}

ui::PrintNotice QtPrinter::takeNotice() {
    return std::exchange(notice_, {});
}

void QtPrinter::discardPdf() {
    if (!pdfPath_.isEmpty()) QFile::remove(pdfPath_);
    pdfPath_.clear();
}
