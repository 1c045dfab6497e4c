#pragma once
#include "common/Screen.h"

// Reference of the birth-date limits of the dependant categories.
class Form18 : public ui::Screen {
  public:
    static constexpr const char *Name = "Form18";
    explicit Form18(ui::App &app);
    void Form_Load() override;

    ui::Label &Label1 = addLabel("Label1", "", {16, 12, 520, 26}, {.fontPt = 12, .bold = true});
    ui::Label &Label2 = addLabel("Label2", "", {16, 48, 520, 24});
    ui::Label &Label3 = addLabel("Label3", "", {16, 76, 520, 24});
    ui::Label &Label4 = addLabel("Label4", "", {16, 104, 520, 24});
    ui::Label &Label5 = addLabel("Label5", "", {16, 132, 520, 24});
    ui::CommandButton &Command1 = addCommand("Command1", "ＥＮＤ", {416, 168, 120, 30});

    void Command1_Click();
};
