#pragma once
#include "common/Screen.h"

#include <string>

// The year-end print screen: the employee's year record, its preview and the printouts.
class Form7 : public ui::Screen {
  public:
    static constexpr const char *Name = "Form7";
    explicit Form7(ui::App &app);
    void Form_QueryUnload(int &cancel, ui::UnloadMode mode) override;

    std::string taxYearTag; // working tag, set by nenGO
    std::string eraYear;

    ui::Label &Label2 = addLabel("Label2", "氏名", {12, 12, 60, 24});
    ui::TextBox &Text1 = addText("Text1", {76, 12, 220, 26}, {.locked = true});
    ui::Label &Label24 = addLabel("Label24", "", {12, 60, 200, 22}, {.align = ui::Align::Right});
    ui::Label &Label25 = addLabel("Label25", "", {12, 86, 200, 22}, {.align = ui::Align::Right});
    ui::Label &Label26 = addLabel("Label26", "", {12, 112, 200, 22}, {.align = ui::Align::Right});
    ui::Label &Label27 = addLabel("Label27", "", {12, 138, 200, 22}, {.align = ui::Align::Right});
    ui::Label &Label42 = addLabel("Label42", "", {12, 180, 600, 22});
    ui::Label &Label43 = addLabel("Label43", "", {12, 206, 600, 22});
    ui::CommandButton &Command7 = addCommand("Command7", "クリア", {12, 260, 120, 30});
    ui::CommandButton &Command2 = addCommand("Command2", "全員の一括印刷", {140, 260, 160, 30});
    ui::CommandButton &Command14 = addCommand("Command14", "初期画面に戻る", {308, 260, 160, 30});
    ui::TextBox &Text9 = addText("Text9", {12, 320, 40, 22}, {.visible = false});
    ui::TextBox &Text10 = addText("Text10", {56, 320, 40, 22}, {.visible = false});
    ui::TextBox &Text161 = addText("Text161", {100, 320, 40, 22}, {.visible = false});
    ui::TextBox &Text162 = addText("Text162", {144, 320, 40, 22}, {.visible = false});
    ui::CommandButton &Command36 =
        addCommand("Command36", "nenGO", {188, 320, 60, 22}, {.visible = false});
    ui::CommandButton &Command5 =
        addCommand("Command5", "データ呼出", {252, 320, 60, 22}, {.visible = false});
    ui::CommandButton &Command3 =
        addCommand("Command3", "表示実行", {316, 320, 60, 22}, {.visible = false});
    ui::CommandButton &Command8 =
        addCommand("Command8", "特記事項呼出", {380, 320, 60, 22}, {.visible = false});

    void Command7_Click();
    void Command36_Click();
    void Command5_Click();
    void Command3_Click();
    void Command8_Click();
    void Command2_Click();
    void Command14_Click();

  private:
    int32_t employeeKey() const;
};
