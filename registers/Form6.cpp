#include "registers/Form6.h"

Form6::Form6(ui::App &app) : ui::Screen(app, Name, "会社登録・個人の登録", 640, 480) {}
