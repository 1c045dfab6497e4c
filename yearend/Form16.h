#pragma once
#include "common/Screen.h"

class Form16 : public ui::Screen {
  public:
    static constexpr const char *Name = "Form16";
    explicit Form16(ui::App &app);
};
