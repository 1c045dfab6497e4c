#include "batch/Form17.h"
#include "common/App.h"

Form17::Form17(ui::App &app) : ui::Screen(app, Name, "全員の印刷", 480, 260) {
    onClick(Command36, &Form17::Command36_Click);
    onClick(Command1, &Form17::Command1_Click);
}

// Unloading and hiding again gives a fresh hidden screen with its initial values.
void Form17::Command1_Click() {
    app.unload(Name);
    app.hide(Name);
}
