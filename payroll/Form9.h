#pragma once
#include "common/Screen.h"

class Form9 : public ui::Screen {
  public:
    static constexpr const char *Name = "Form9";
    explicit Form9(ui::App &app);
};
