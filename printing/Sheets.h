#pragma once
#include "common/Printer.h"
#include "printing/LoadedYearRecord.h"
#include "printing/PageConventions.h"

#include <string>

// The three sheets printed over images of the blank official forms: the withholding ledger
// sheet, the dependants declaration and the insurance and spouse declaration. Each prints one
// employee's page from the loaded year record alone, as one print job, and returns whether the
// page went to the printer.
//
// None of them can print yet: the form images are still missing. Until they come, each prints
// nothing and returns false, and sheetAvailable says so, so that the screens can tell the user
// instead of printing blank pages.
namespace printing {

enum class Sheet {
    Ledger,                     // "源泉徴収簿"
    DependantsDeclaration,      // "扶養控除等申告書"
    InsuranceSpouseDeclaration, // "保険控除 兼 配偶者特別控除申告書"
};

// Whether the sheet can be printed in this build.
bool sheetAvailable(Sheet s);

// The name the user knows the sheet by.
std::string sheetTitle(Sheet s);
// What the screens tell the user when the sheet cannot be printed.
std::string sheetUnavailableMessage(Sheet s);

bool printLedgerSheet(ui::Printer &p, page::PrintOffsets &o, const LoadedYearRecord &rec);
bool printDependantsDeclarationSheet(ui::Printer &p, page::PrintOffsets &o,
                                     const LoadedYearRecord &rec);
bool printInsuranceSpouseDeclarationSheet(ui::Printer &p, page::PrintOffsets &o,
                                          const LoadedYearRecord &rec);

// The sheet's print by its kind.
bool printSheet(Sheet s, ui::Printer &p, page::PrintOffsets &o, const LoadedYearRecord &rec);

} // namespace printing
