#pragma once
#include "common/Screen.h"

#include <string>

// Data maintenance: the company and employee lists, recall and deletion.
class Form12 : public ui::Screen {
  public:
    static constexpr const char *Name = "Form12";
    explicit Form12(ui::App &app);
    void Form_Load() override;

    std::string taxYearTag;

    ui::TextBox &Text1 = addText("Text1", {12, 12, 60, 24});
    ui::TextBox &Text2 = addText("Text2", {80, 12, 60, 24});
    ui::TextBox &Text3 = addText("Text3", {148, 12, 60, 24});
    ui::TextBox &Text4 = addText("Text4", {216, 12, 60, 24});
    ui::TextBox &Text6 = addText("Text6", {284, 12, 60, 24});
    ui::TextBox &Text7 = addText("Text7", {352, 12, 60, 24});
    ui::Label &Label3 = addLabel("Label3", "完了", {12, 48, 120, 24}, {.visible = false});
    ui::TextBox &Text10 = addText("Text10", {12, 300, 40, 22}, {.visible = false});
    ui::CommandButton &Command36 =
        addCommand("Command36", "nenGO", {56, 300, 60, 22}, {.visible = false});

    void Command36_Click() { taxYearTag = Text10.text(); }
};
