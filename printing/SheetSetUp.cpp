#include "printing/SheetSetUp.h"
#include "page/PageConventions.h"

#include <algorithm>

namespace printing {

ui::PageFit fitSheet(ui::SizeMm sheet, ui::SizeMm area) {
    // Drivers round their margins: a hundredth of a millimetre short still fits.
    constexpr double Slack = 0.05;
    if (sheet.width <= 0 || sheet.height <= 0 || area.width <= 0 || area.height <= 0) return {};
    if (sheet.width <= area.width + Slack && sheet.height <= area.height + Slack) return {};
    double scale = std::min(area.width / sheet.width, area.height / sheet.height);
    return {scale, (area.width - scale * sheet.width) / 2,
            (area.height - scale * sheet.height) / 2};
}

void setUpSheetPage(ui::Printer &p, const form::Drawing &blank) {
    p.setScaleMillimetres();
    p.setFontName(page::FontName);
    p.setLandscape();
    // Form and values together: the values keep their boxes on a smaller sheet.
    ui::PageFit fit = fitSheet({blank.widthMm, blank.heightMm}, p.printableSize());
    if (fit != ui::PageFit{}) p.setPageFit(fit);
    form::draw(p, blank);
}

} // namespace printing
