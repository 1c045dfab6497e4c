#pragma once
#include "common/Screen.h"

class Form11 : public ui::Screen {
  public:
    static constexpr const char *Name = "Form11";
    explicit Form11(ui::App &app);
};
