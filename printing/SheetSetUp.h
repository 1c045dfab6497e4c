#pragma once
#include "common/Printer.h"
#include "printing/FormDrawing.h"

// The page of a sheet printed over a blank form, on a printer that may not print to the paper's
// edges.
namespace printing {

// Where a sheet whose blank form covers `sheet` from the page origin stands in a printable area
// of the size `area`: 1:1 at its corner when the sheet fits; otherwise scaled down uniformly to
// fit and centred, so that no rule of the form is lost beyond the printer's edges.
ui::PageFit fitSheet(ui::SizeMm sheet, ui::SizeMm area);

// The set-up of a sheet printed over a blank form: millimetres, the font, landscape, the sheet
// fitted to the printable area, then the form drawn from the page origin, under everything
// printed afterwards.
void setUpSheetPage(ui::Printer &p, const form::Drawing &blank);

} // namespace printing
