// Links the slip's documents on their own: the build fails when the slip or the page
// conventions use anything of the screens or the records above them.
#include "slip/WithholdingSlip.h"

// Holding the document's address links it and all it uses.
auto *volatile document = &slip::printWithholdingSlipSheet;

int main() {
    return document ? 0 : 1;
}
