#include "yearend/Form3.h"

Form3::Form3(ui::App &app) : ui::Screen(app, Name, "年末調整", 640, 480) {}
