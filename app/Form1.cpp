#include "app/Form1.h"

Form1::Form1(ui::App &app) : ui::Screen(app, Name, "", 800, 600) {}
