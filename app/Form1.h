#pragma once
#include "common/Screen.h"

class Form1 : public ui::Screen {
  public:
    static constexpr const char *Name = "Form1";
    explicit Form1(ui::App &app);
};
