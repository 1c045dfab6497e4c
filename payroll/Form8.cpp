#include "payroll/Form8.h"

Form8::Form8(ui::App &app) : ui::Screen(app, Name, "毎月の給与計算", 640, 480) {}
