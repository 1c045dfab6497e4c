#pragma once
#include "common/Screen.h"

class Form4 : public ui::Screen {
  public:
    static constexpr const char *Name = "Form4";
    explicit Form4(ui::App &app);
};
