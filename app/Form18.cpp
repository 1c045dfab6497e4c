#include "app/Form18.h"

Form18::Form18(ui::App &app) : ui::Screen(app, Name, "Form18", 640, 480) {}
