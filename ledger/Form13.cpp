#include "ledger/Form13.h"

Form13::Form13(ui::App &app) : ui::Screen(app, Name, "集計表", 352, 60) {
    onClick(Command36, &Form13::Command36_Click);
}

void Form13::Command36_Click() {
    taxYearTag = Text10.text();
}
