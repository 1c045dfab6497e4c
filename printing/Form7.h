#pragma once
#include "common/Screen.h"

class Form7 : public ui::Screen {
  public:
    static constexpr const char *Name = "Form7";
    explicit Form7(ui::App &app);
};
