#pragma once
#include "printing/LoadedYearRecord.h"
#include "slip/WithholdingSlip.h"

namespace printing {
// The values of the loaded year that the withholding slip prints.
slip::SlipData slipDataOf(const LoadedYearRecord &rec);
} // namespace printing
