#pragma once
#include "common/Screen.h"

class Form19 : public ui::Screen {
  public:
    static constexpr const char *Name = "Form19";
    explicit Form19(ui::App &app);
};
