#include "payroll/Form9.h"

Form9::Form9(ui::App &app) : ui::Screen(app, Name, "賞与の源泉所得税", 640, 480) {}
