#pragma once
#include "common/Printer.h"
#include "printing/FormDrawing.h"
#include "printing/LoadedYearRecord.h"
#include "page/PageConventions.h"
#include "printing/SheetSetUp.h"

#include <string>

// The three sheets printed over the blank official forms: the withholding ledger sheet, the
// dependants declaration and the insurance and spouse declaration. Each prints one employee's
// page from the loaded year record alone, as one print job, and returns whether the page went
// to the printer. A printer failure ends the page silently; a form that cannot be drawn raises
// rt::RtError before anything is printed, for the caller to tell the user.
// The blank forms are drawn in resources/ (ledger.svg, dependants.svg, insurance.svg) and built
// into the program.
namespace printing {

enum class Sheet {
    Ledger,                     // "源泉徴収簿"
    DependantsDeclaration,      // "扶養控除等申告書"
    InsuranceSpouseDeclaration, // "保険控除 兼 配偶者特別控除申告書"
};

// The name the user knows the sheet by.
std::string sheetTitle(Sheet s);

// The sheet a document other than the slip is printed on.
Sheet sheetOf(Document d);

// The name of the sheet's print job and PDF file for the loaded employee.
ui::DocumentName sheetDocument(Sheet s, const LoadedYearRecord &rec);

bool printLedgerSheet(ui::Printer &p, page::PrintOffsets &o, const LoadedYearRecord &rec);
bool printDependantsDeclarationSheet(ui::Printer &p, page::PrintOffsets &o,
                                     const LoadedYearRecord &rec);
bool printInsuranceSpouseDeclarationSheet(ui::Printer &p, page::PrintOffsets &o,
                                          const LoadedYearRecord &rec);

// The sheet's blank form, read from the drawing built into the program when first needed.
// Raises rt::RtError when the drawing cannot be read.
const form::Drawing &blankForm(Sheet s);
// Puts another drawing in place of the built-in one ("" restores it); for tests.
void replaceFormDrawing(Sheet s, const std::string &svg);

// The sheet's print by its kind.
bool printSheet(Sheet s, ui::Printer &p, page::PrintOffsets &o, const LoadedYearRecord &rec);

} // namespace printing
