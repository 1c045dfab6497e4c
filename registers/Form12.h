#pragma once
#include "common/Drive.h"
#include "common/Screen.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Data maintenance: the company and employee lists, recall, and the deletion of one employee
// or of a whole company with all its employees' files.
class Form12 : public ui::Screen {
  public:
    static constexpr const char *Name = "Form12";
    explicit Form12(ui::App &app);
    void Form_Load() override;

    // Working tax-year tag, from Text10 (nenGO); names the year folder of every path.
    std::string taxYearTag;
    // The employee name read last (listing, recall, next).
    std::string lastEmployeeName;
    // Deletes one file. Tests replace it to watch the order and to make a deletion fail.
    std::function<void(const std::string &)> deleteFile = files::kill;

    // Lists.
    ui::ListBox &List1 = addList("List1", {12, 12, 250, 206});
    ui::ListBox &List2 = addList("List2", {12, 228, 250, 232});

    // Company.
    ui::CommandButton &Command9 = addCommand("Command9", "会社コード", {276, 12, 100, 24});
    ui::TextBox &Text1 = addText("Text1", {382, 13, 60, 22}, {.align = ui::Align::Right});
    ui::CommandButton &Command6 = addCommand("Command6", "会社呼出", {448, 12, 90, 24});
    ui::CommandButton &Command8 = addCommand("Command8", "クリア", {544, 12, 70, 24});
    ui::Label &Label1 = addLabel("Label1", "法人名", {276, 46, 100, 22});
    ui::TextBox &Text2 = addText("Text2", {382, 44, 380, 22}, {.locked = true});
    ui::CommandButton &Command5 =
        addCommand("Command5", "会社・従業員全員の削除", {382, 74, 232, 24});
    ui::Label &Label3 = addLabel("Label3", "会社・従業員全員の削除が完了しました",
                                 {382, 104, 380, 22}, {.visible = false, .fore = 0xFF0000});

    // The company name for the copy to another drive and back.
    ui::TextBox &Text7 = addText("Text7", {276, 144, 220, 22}, {.locked = true});
    ui::TextBox &Text6 = addText("Text6", {276, 196, 220, 22}, {.locked = true});

    // Employee.
    ui::CommandButton &Command2 = addCommand("Command2", "個人コード", {276, 260, 100, 24});
    ui::TextBox &Text4 = addText("Text4", {382, 261, 60, 22}, {.align = ui::Align::Right});
    ui::CommandButton &Command4 = addCommand("Command4", "個人呼出", {448, 260, 90, 24});
    ui::CommandButton &Command3 = addCommand("Command3", "NEXT", {544, 260, 70, 24});
    ui::Label &Label2 = addLabel("Label2", "個人名", {276, 294, 100, 22});
    ui::TextBox &Text3 = addText("Text3", {382, 292, 380, 22}, {.locked = true});
    ui::CommandButton &Command1 = addCommand("Command1", "個人データの削除", {382, 322, 232, 24});
    ui::TextBox &Text5 = addText("Text5", {382, 365, 60, 22}, {.align = ui::Align::Right});
    ui::CommandButton &Command10 =
        addCommand("Command10", "に、個人コードを変更する", {448, 364, 232, 24});

    // Hidden: the company list fill and the tax year.
    ui::CommandButton &Command12 =
        addCommand("Command12", "表示", {276, 420, 60, 22}, {.visible = false});
    ui::TextBox &Text10 = addText("Text10", {340, 420, 40, 22}, {.visible = false});
    ui::CommandButton &Command36 =
        addCommand("Command36", "nenGO", {384, 420, 60, 22}, {.visible = false});

    void Command12_Click();
    void List1_Click();
    void List2_Click();
    void Command6_Click();
    void Command8_Click();
    void Command9_Click();
    void Command2_Click();
    void Command4_Click();
    void Command3_Click();
    void Command1_Click();
    void Command5_Click();
    void Command36_Click();

  private:
    void deleteFiles(const std::vector<std::string> &paths, std::vector<std::string> &failures);
    void reportFailures(const std::vector<std::string> &failures, const std::string &title);
    std::vector<std::string> yearFiles(int32_t employeeKey, std::initializer_list<int> kinds) const;
};
