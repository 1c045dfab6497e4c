#pragma once
#include "common/Screen.h"

class Form12 : public ui::Screen {
  public:
    static constexpr const char *Name = "Form12";
    explicit Form12(ui::App &app);
};
