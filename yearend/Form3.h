#pragma once
#include "common/Screen.h"

#include <string>

// The year-end adjustment of one employee: the year's pay and tax from the ledger beside the
// declared deductions, and the annual tax computed from them.
class Form3 : public ui::Screen {
  public:
    static constexpr const char *Name = "Form3";
    explicit Form3(ui::App &app);

    // Folder part of every year file this screen reads or writes; set by nenGO.
    std::string taxYearTag;

    void Command36_Click();
    void Command6_Click();
    void Command10_Click();
    void Command1_Click();

  private:
    static ui::Rect captionPlace(int row);
    static ui::Rect valuePlace(int row, int column);
    static ui::Look captionLook(int back);
    static ui::Look valueLook(int back);

  public:
    ui::CommandButton &Command6 = addCommand("Command6", "ク    リ   ア", captionPlace(0));
    ui::TextBox &Text52 = addText("Text52", valuePlace(0, 0), captionLook(0xE0E0E0));
    ui::TextBox &Text53 = addText("Text53", valuePlace(0, 1), captionLook(0xE0E0E0));
    // The ledger's year totals: salaries, bonuses, all pay, social insurance.
    ui::TextBox &Text3 = addText("Text3", captionPlace(1), captionLook(0xE0E0E0));
    ui::TextBox &Text2 = addText("Text2", valuePlace(1, 0), valueLook(0xE0E0E0));
    ui::TextBox &Text22 = addText("Text22", valuePlace(1, 1), valueLook(0xE0E0E0));
    ui::TextBox &Text4 = addText("Text4", captionPlace(2), captionLook(0xE0E0E0));
    ui::TextBox &Text23 = addText("Text23", valuePlace(2, 0), valueLook(0xE0E0E0));
    ui::TextBox &Text24 = addText("Text24", valuePlace(2, 1), valueLook(0xE0E0E0));
    ui::TextBox &Text5 = addText("Text5", captionPlace(3), captionLook(0xC0FFC0));
    ui::TextBox &Text25 = addText("Text25", valuePlace(3, 0), valueLook(0xC0FFC0));
    ui::TextBox &Text26 = addText("Text26", valuePlace(3, 1), valueLook(0xC0FFC0));
    ui::TextBox &Text6 = addText("Text6", captionPlace(4), captionLook(0xE0E0E0));
    ui::TextBox &Text29 = addText("Text29", valuePlace(4, 0), valueLook(0xE0E0E0));
    ui::CommandButton &Command7 = addCommand("Command7", "年末調整しない", {408, 48, 140, 26});
    ui::CommandButton &Command1 = addCommand("Command1", "年末調整実行", {408, 80, 140, 26});
    // Hidden: the selection, the year, the adjustment mode and the commands behind them.
    ui::TextBox &Text161 = addText("Text161", {0, 0, 60, 22}, {.visible = false});
    ui::TextBox &Text162 = addText("Text162", {0, 0, 60, 22}, {.visible = false});
    ui::TextBox &Text16 = addText("Text16", {0, 0, 60, 22}, {.visible = false});
    ui::TextBox &Text40 = addText("Text40", {0, 0, 100, 22}, {.visible = false, .back = 0xFF00FF});
    ui::CommandButton &Command10 =
        addCommand("Command10", "データ呼出", {0, 0, 90, 24}, {.visible = false});
    ui::CommandButton &Command36 =
        addCommand("Command36", "nenGO", {0, 0, 60, 24}, {.visible = false});
};
