#include "registers/Form12.h"

Form12::Form12(ui::App &app) : ui::Screen(app, Name, "データ", 640, 480) {}
