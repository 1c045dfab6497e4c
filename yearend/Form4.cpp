#include "yearend/Form4.h"

Form4::Form4(ui::App &app) : ui::Screen(app, Name, "保険料控除", 640, 480) {}
