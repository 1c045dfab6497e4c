#include "printing/Sheets.h"

namespace printing {

// Not printable yet: the sheet waits for its blank form.
bool printLedgerSheet(ui::Printer &, page::PrintOffsets &, const LoadedYearRecord &) {
    return false;
}

} // namespace printing
