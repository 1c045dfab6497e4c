#pragma once
#include "common/Screen.h"

class Form17 : public ui::Screen {
  public:
    static constexpr const char *Name = "Form17";
    explicit Form17(ui::App &app);
};
