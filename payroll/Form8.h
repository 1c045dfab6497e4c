#pragma once
#include "common/Screen.h"

class Form8 : public ui::Screen {
  public:
    static constexpr const char *Name = "Form8";
    explicit Form8(ui::App &app);
};
