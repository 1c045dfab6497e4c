#pragma once
#include "common/Screen.h"

class Form18 : public ui::Screen {
  public:
    static constexpr const char *Name = "Form18";
    explicit Form18(ui::App &app);
};
