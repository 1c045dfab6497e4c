#include "yearend/Form5.h"

Form5::Form5(ui::App &app) : ui::Screen(app, Name, "扶養控除等", 640, 480) {}
