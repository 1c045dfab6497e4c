#pragma once
#include "common/Screen.h"

class Form5 : public ui::Screen {
  public:
    static constexpr const char *Name = "Form5";
    explicit Form5(ui::App &app);
};
