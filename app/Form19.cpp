#include "app/Form19.h"

Form19::Form19(ui::App &app) : ui::Screen(app, Name, "プリンタ変更", 640, 480) {}
