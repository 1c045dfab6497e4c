#pragma once
#include "common/Screen.h"

class Form13 : public ui::Screen {
  public:
    static constexpr const char *Name = "Form13";
    explicit Form13(ui::App &app);
};
