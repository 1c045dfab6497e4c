#pragma once
#include "store/Drive.h"
#include "common/Screen.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Data maintenance: the company and employee lists, recall, the deletion of one employee or
// of a whole company with all its employees' files, the change of an employee's number, and
// the copy of a company's files to another drive and back.
namespace registers {
class CompanyCopy;
}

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
    // Copies one file (number change, copy to a drive and back). Tests replace it likewise.
    std::function<void(const std::string &, const std::string &)> copyFile = files::copy;

    // Lists.
    ui::ListBox &List1 = addList("List1", {12, 12, 250, 206});
    ui::ListBox &List2 = addList("List2", {12, 228, 250, 280});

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

    // Copy of the company to another drive; the company name, then the drive.
    ui::TextBox &Text7 = addText("Text7", {276, 150, 220, 22}, {.locked = true});
    ui::CommandButton &Command13 = addCommand("Command13", "を", {500, 149, 32, 24});
    ui::Label &Label4 = addLabel("Label4", "ドライブ名の選択", {536, 130, 130, 18});
    ui::DriveList &Drive1 = addDriveList("Drive1", {536, 150, 110, 22});
    ui::CommandButton &Command14 =
        addCommand("Command14", "ドライブへのリカバリーを実行する", {652, 149, 240, 24});
    ui::ProgressBar &ProgressBar1 =
        addProgress("ProgressBar1", {652, 177, 240, 14}, {.visible = false});
    ui::Label &Label6 =
        addLabel("Label6", "※リカバリーの注意※", {276, 198, 150, 20}, {.fore = 0x0000FF});
    ui::Label &Label7 =
        addLabel("Label7", "リカバリーは年末調整を実行したファイルしかリカバリーされません",
                 {430, 198, 462, 20}, {.fore = 0x0000FF});

    // Restore of the company from another drive.
    ui::TextBox &Text6 = addText("Text6", {276, 244, 220, 22}, {.locked = true});
    ui::CommandButton &Command15 = addCommand("Command15", "を", {500, 243, 32, 24});
    ui::Label &Label5 = addLabel("Label5", "ドライブ名の選択", {536, 224, 130, 18});
    ui::DriveList &Drive2 = addDriveList("Drive2", {536, 244, 110, 22});
    ui::CommandButton &Command16 =
        addCommand("Command16", "ドライブより、リストアする", {652, 243, 240, 24});
    ui::ProgressBar &ProgressBar2 =
        addProgress("ProgressBar2", {652, 271, 240, 14}, {.visible = false});

    // Employee.
    ui::CommandButton &Command2 = addCommand("Command2", "個人コード", {276, 308, 100, 24});
    ui::TextBox &Text4 = addText("Text4", {382, 309, 60, 22}, {.align = ui::Align::Right});
    ui::CommandButton &Command4 = addCommand("Command4", "個人呼出", {448, 308, 90, 24});
    ui::CommandButton &Command3 = addCommand("Command3", "NEXT", {544, 308, 70, 24});
    ui::Label &Label2 = addLabel("Label2", "個人名", {276, 342, 100, 22});
    ui::TextBox &Text3 = addText("Text3", {382, 340, 380, 22}, {.locked = true});
    ui::CommandButton &Command1 = addCommand("Command1", "個人データの削除", {382, 370, 232, 24});
    ui::TextBox &Text5 = addText("Text5", {382, 413, 60, 22}, {.align = ui::Align::Right});
    ui::CommandButton &Command10 =
        addCommand("Command10", "に、個人コードを変更する", {448, 412, 232, 24});

    // Hidden: the company list fill and the tax year.
    ui::CommandButton &Command12 =
        addCommand("Command12", "表示", {276, 468, 60, 22}, {.visible = false});
    ui::TextBox &Text10 = addText("Text10", {340, 468, 40, 22}, {.visible = false});
    ui::CommandButton &Command36 =
        addCommand("Command36", "nenGO", {384, 468, 60, 22}, {.visible = false});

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
    void Command10_Click();
    void Command14_Click();
    void Command16_Click();

  private:
    friend class registers::CompanyCopy;
    void listEmployees();
    void deleteFiles(const std::vector<std::string> &paths, std::vector<std::string> &failures);
    void reportFailures(const std::vector<std::string> &failures, const std::string &title);
    std::vector<std::string> yearFiles(int32_t employeeKey, std::initializer_list<int> kinds) const;
};
