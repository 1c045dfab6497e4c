#include "ledger/Form10.h"

Form10::Form10(ui::App &app) : ui::Screen(app, Name, "給与明細書", 640, 480) {}
