#include "yearend/Form16.h"

Form16::Form16(ui::App &app) : ui::Screen(app, Name, "配偶者特別控除・住宅取得控除", 240, 60) {
    onClick(Command36, &Form16::Command36_Click);
}

void Form16::Command36_Click() {
    taxYearTag = Text85.text();
}
