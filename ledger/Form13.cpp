#include "ledger/Form13.h"

Form13::Form13(ui::App &app) : ui::Screen(app, Name, "集計表", 640, 480) {}
