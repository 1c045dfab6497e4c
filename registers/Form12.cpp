#include "registers/Form12.h"

Form12::Form12(ui::App &app) : ui::Screen(app, Name, "データ", 640, 480) {
    onClick(Command36, &Form12::Command36_Click);
}

void Form12::Form_Load() { Command36.press(); }
