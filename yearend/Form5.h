#pragma once
#include "common/Screen.h"

#include <array>
#include <cstdint>
#include <string>

// Dependants and the personal deductions of the employee and the spouse.
class Form5 : public ui::Screen {
  public:
    static constexpr const char *Name = "Form5";
    explicit Form5(ui::App &app);

    // Folder part of every year file this screen reads or writes; set by nenGO.
    std::string dependantsYearTag;
    // Deduction amounts 1 to 17 (yen); 2, 3 and 5 are the employee's own conditions.
    std::array<int32_t, 18> dependantDeductionAmounts{};

    void Command36_Click();
    void Command10_Click();
    void Command1_Click();
    void Command31_Click();
    void Option1_Click();
    void Option2_Click();
    void Option12_Click();
    void Option7_Click();

    // The employee's own conditions: 障害者/勤労学生 and 特別障害者 marks.
    ui::CommandButton &Command1 = addCommand("Command1", "", {16, 16, 40, 26});
    ui::CommandButton &Command2 = addCommand("Command2", "", {16, 46, 40, 26});
    // Number of persons, the spouse included, and a total of the 合計 column.
    ui::TextBox &Text48 = addText("Text48", {16, 88, 60, 24}, {.align = ui::Align::Right});
    ui::TextBox &Text49 = addText("Text49", {82, 88, 300, 24}, {.locked = true});
    ui::TextBox &Text100 =
        addText("Text100", {16, 118, 60, 24}, {.align = ui::Align::Right, .back = 0xE0E0E0});
    ui::CommandButton &Command10 = addCommand("Command10", "クリア", {16, 156, 100, 26});
    ui::CommandButton &Command9 = addCommand("Command9", "データ呼出", {122, 156, 100, 26});
    ui::CommandButton &Command3 = addCommand("Command3", "計算実行", {228, 156, 100, 26});
    ui::CommandButton &Command31 = addCommand("Command31", "扶養控除の参照", {16, 188, 130, 26});
    // Hidden: the employee's own condition chosen on the employee screen.
    ui::OptionButton &Option1 =
        addOption("Option1", "障害・寡婦学生等", {0, 0, 120, 22}, {.visible = false});
    ui::OptionButton &Option2 =
        addOption("Option2", "特別障害者", {0, 0, 120, 22}, {.visible = false});
    ui::OptionButton &Option12 =
        addOption("Option12", "特別寡婦", {0, 0, 120, 22}, {.visible = false});
    ui::OptionButton &Option7 = addOption("Option7", "老年者", {0, 0, 120, 22}, {.visible = false});
    // Hidden: press counters and flags of the two marks, the selection and the year.
    ui::TextBox &Text84 = addText("Text84", {0, 0, 40, 22}, {.visible = false});
    ui::TextBox &Text80 = addText("Text80", {0, 0, 40, 22}, {.visible = false});
    ui::TextBox &Text85 = addText("Text85", {0, 0, 40, 22}, {.visible = false});
    ui::TextBox &Text81 = addText("Text81", {0, 0, 40, 22}, {.visible = false});
    ui::TextBox &Text73 = addText("Text73", {0, 0, 60, 22}, {.visible = false});
    ui::TextBox &Text161 = addText("Text161", {0, 0, 60, 22}, {.visible = false});
    ui::TextBox &Text162 = addText("Text162", {0, 0, 60, 22}, {.visible = false});
    ui::CommandButton &Command22 =
        addCommand("Command22", "表示", {0, 0, 60, 24}, {.visible = false});
    ui::CommandButton &Command36 =
        addCommand("Command36", "nenGO", {0, 0, 60, 24}, {.visible = false});
};
