#pragma once
#include "common/Screen.h"

class Form3 : public ui::Screen {
  public:
    static constexpr const char *Name = "Form3";
    explicit Form3(ui::App &app);
};
