#include "registers/Form11.h"

Form11::Form11(ui::App &app) : ui::Screen(app, Name, "会社登録", 640, 480) {}
