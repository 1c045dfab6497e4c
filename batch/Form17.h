#pragma once
#include "common/Screen.h"

#include <string>

// Printing one document for every employee of the company, or for a range of numbers.
class Form17 : public ui::Screen {
  public:
    static constexpr const char *Name = "Form17";
    explicit Form17(ui::App &app);

    std::string taxYearTag;

    ui::TextBox &Text10 = addText("Text10", {12, 200, 40, 22}, {.visible = false});
    ui::TextBox &Text161 = addText("Text161", {56, 200, 40, 22}, {.visible = false});
    ui::TextBox &Text162 = addText("Text162", {100, 200, 40, 22}, {.visible = false});
    ui::CommandButton &Command36 =
        addCommand("Command36", "nenGO", {144, 200, 60, 22}, {.visible = false});
    ui::CommandButton &Command1 = addCommand("Command1", "ＥＮＤ", {12, 12, 120, 30});

    void Command36_Click() { taxYearTag = Text10.text(); }
    void Command1_Click();
};
