#pragma once
#include "common/Screen.h"

#include <string>

// The spouse special deduction and the housing-loan credit.
class Form16 : public ui::Screen {
  public:
    static constexpr const char *Name = "Form16";
    explicit Form16(ui::App &app);

    // Folder part of every year file this screen reads or writes; set by nenGO.
    std::string taxYearTag;

    void Command36_Click();

    ui::CommandButton &Command10 = addCommand("Command10", "クリア", {16, 16, 100, 26});
    ui::CommandButton &Command5 = addCommand("Command5", "DATA", {122, 16, 100, 26});
    // Hidden: the selection and the year.
    ui::TextBox &Text85 = addText("Text85", {0, 0, 60, 22}, {.visible = false});
    ui::TextBox &Text161 = addText("Text161", {0, 0, 60, 22}, {.visible = false});
    ui::TextBox &Text162 = addText("Text162", {0, 0, 60, 22}, {.visible = false});
    ui::CommandButton &Command36 =
        addCommand("Command36", "nenGO", {0, 0, 60, 24}, {.visible = false});
};
