#include "app/Form14.h"

Form14::Form14(ui::App &app) : ui::Screen(app, Name, "使用上の注意", 640, 480) {}
