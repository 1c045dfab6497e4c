#include "registers/Form15.h"

Form15::Form15(ui::App &app) : ui::Screen(app, Name, "Form15", 640, 480) {}
