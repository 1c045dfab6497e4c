#pragma once
#include "common/Screen.h"

class Form10 : public ui::Screen {
  public:
    static constexpr const char *Name = "Form10";
    explicit Form10(ui::App &app);
};
