#pragma once
#include "common/Screen.h"

class Form15 : public ui::Screen {
  public:
    static constexpr const char *Name = "Form15";
    explicit Form15(ui::App &app);
};
