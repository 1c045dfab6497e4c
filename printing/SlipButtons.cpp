#include "printing/Form7.h"
#include "printing/SlipData.h"
#include "slip/WithholdingSlip.h"

// The print screen's three slip buttons: the slip's documents, printed from the loaded record
// alone.

namespace {
const char *const SlipTitle = "源泉徴収票";
} // namespace

// The blank form reads no record.
void Form7::Command1_Click() {
    printDocument(SlipTitle,
                  [&](ui::Printer &p) { slip::printBlankSlipSheet(p, offsets, eraYearText); });
}

void Form7::Command11_Click() {
    if (!printable(printing::Document::Slip)) return;
    printDocument(SlipTitle, [&](ui::Printer &p) {
        slip::printSlipDataSheet(p, offsets, printing::slipDataOf(loaded),
                                 slip::PrintShift{Text3.text(), Text6.text()});
    });
}

void Form7::Command12_Click() {
    if (!printable(printing::Document::Slip)) return;
    printDocument(SlipTitle, [&](ui::Printer &p) {
        slip::printCombinedSlipSheet(p, offsets, printing::slipDataOf(loaded),
                                     slip::PrintShift{Text3.text(), Text6.text()}, eraYearText);
    });
}
