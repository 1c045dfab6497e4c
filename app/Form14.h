#pragma once
#include "common/Screen.h"

class Form14 : public ui::Screen {
  public:
    static constexpr const char *Name = "Form14";
    explicit Form14(ui::App &app);
};
