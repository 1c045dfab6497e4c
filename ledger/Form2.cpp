#include "ledger/Form2.h"

Form2::Form2(ui::App &app) : ui::Screen(app, Name, "源泉徴収簿", 640, 480) {}
