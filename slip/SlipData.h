#pragma once
#include "printing/LoadedYearRecord.h"
#include "slip/WithholdingSlip.h"

namespace slip {
// The values of the loaded year that the withholding slip prints.
SlipData slipDataOf(const printing::LoadedYearRecord &rec);
} // namespace slip
