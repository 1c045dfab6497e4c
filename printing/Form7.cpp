#include "printing/Form7.h"

Form7::Form7(ui::App &app) : ui::Screen(app, Name, "年末調整印刷", 640, 480) {}
