#pragma once
#include "common/Screen.h"

class Form2 : public ui::Screen {
  public:
    static constexpr const char *Name = "Form2";
    explicit Form2(ui::App &app);
};
