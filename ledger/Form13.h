#pragma once
#include "common/Screen.h"

#include <string>

// The company's summary of pay, tax and year-end differences over all its employees.
class Form13 : public ui::Screen {
  public:
    static constexpr const char *Name = "Form13";
    explicit Form13(ui::App &app);

    // Folder part of the files summed; set by nenGO.
    std::string taxYearTag;

    void Command36_Click();

    // The company's name above the table.
    ui::TextBox &Text4 = addText("Text4", {16, 16, 320, 26},
                                 {.align = ui::Align::Center, .fontPt = 12, .locked = true});
    // Hidden: the selection, the year, nenGO and the summing command.
    ui::TextBox &Text10 = addText("Text10", {0, 0, 60, 22}, {.visible = false});
    ui::TextBox &Text161 = addText("Text161", {0, 0, 60, 22}, {.visible = false});
    ui::TextBox &Text162 = addText("Text162", {0, 0, 60, 22}, {.visible = false});
    ui::CommandButton &Command36 =
        addCommand("Command36", "nenGO", {0, 0, 60, 24}, {.visible = false});
    ui::CommandButton &Command5 =
        addCommand("Command5", "集計", {0, 0, 60, 24}, {.visible = false});
};
