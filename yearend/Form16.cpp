#include "yearend/Form16.h"

Form16::Form16(ui::App &app) : ui::Screen(app, Name, "配偶者特別控除・住宅取得控除", 640, 480) {}
