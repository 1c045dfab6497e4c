#include "batch/Form17.h"

Form17::Form17(ui::App &app) : ui::Screen(app, Name, "全員の印刷", 640, 480) {}
