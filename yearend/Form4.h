#pragma once
#include "common/Screen.h"

#include <string>

// Life, pension and casualty insurance premiums and their deductions.
class Form4 : public ui::Screen {
  public:
    static constexpr const char *Name = "Form4";
    explicit Form4(ui::App &app);

    // Folder part of every year file this screen reads or writes; set by nenGO.
    std::string taxYearTag;

    void Command36_Click();
    void Command3_Click();
    void Command5_Click();

    // Heading of the life-insurance table.
    ui::TextBox &Text1 = addText("Text1", {16, 16, 180, 24},
                                 {.align = ui::Align::Center, .back = 0xE0E0E0, .locked = true});
    // The ledger's social insurance of the year, for the operator's reference.
    ui::CommandButton &Command5 = addCommand("Command5", "給与控除社保料呼出", {16, 52, 180, 26});
    ui::TextBox &Text91 = addText("Text91", {202, 54, 110, 24}, {.align = ui::Align::Right});
    ui::TextBox &Text89 =
        addText("Text89", {314, 54, 28, 24}, {.align = ui::Align::Center, .locked = true});
    ui::CommandButton &Command3 = addCommand("Command3", "クリア", {16, 96, 100, 26});
    ui::CommandButton &Command2 = addCommand("Command2", "データ呼出", {122, 96, 100, 26});
    ui::CommandButton &Command1 = addCommand("Command1", "計　算　実　行", {228, 96, 114, 26});
    // Hidden: the selection and the year.
    ui::TextBox &Text85 = addText("Text85", {0, 0, 60, 22}, {.visible = false});
    ui::TextBox &Text161 = addText("Text161", {0, 0, 60, 22}, {.visible = false});
    ui::TextBox &Text162 = addText("Text162", {0, 0, 60, 22}, {.visible = false});
    ui::CommandButton &Command36 =
        addCommand("Command36", "nenGO", {0, 0, 60, 24}, {.visible = false});
};
