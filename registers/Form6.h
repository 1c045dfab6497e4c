#pragma once
#include "common/Screen.h"

class Form6 : public ui::Screen {
  public:
    static constexpr const char *Name = "Form6";
    explicit Form6(ui::App &app);
};
