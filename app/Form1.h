#pragma once
#include "common/Screen.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// The main screen: start-up, the current company and employee, the menu and program end.
class Form1 : public ui::Screen {
  public:
    static constexpr const char *Name = "Form1";
    explicit Form1(ui::App &app);

    void Form_Load() override;
    void Form_QueryUnload(int &cancel, ui::UnloadMode mode) override;

    std::string taxYearTag;
    int32_t currentCompanyCode = 0;
    int16_t currentEmployeeNumber = 0;
    int32_t employeeKey = 0;
    // This copy's hold on drive c:, taken by the start-up (one running copy per drive).
    std::shared_ptr<void> driveHold;

    // Selection row.
    ui::TextBox &Text161 = addText("Text161", {12, 12, 56, 26}, {.align = ui::Align::Right});
    ui::CommandButton &Command10 = addCommand("Command10", "C", {72, 12, 30, 26});
    ui::CommandButton &Command12 = addCommand("Command12", "法人名", {106, 12, 250, 26});
    ui::TextBox &Text162 = addText("Text162", {370, 12, 46, 26}, {.align = ui::Align::Right});
    ui::CommandButton &Command9 = addCommand("Command9", "C", {420, 12, 30, 26});
    ui::CommandButton &Command11 = addCommand("Command11", "個人名", {454, 12, 190, 26});
    ui::CommandButton &Command14 = addCommand("Command14", "次の人", {650, 12, 80, 26});
    ui::CommandButton &Command15 = addCommand("Command15", "前の人", {734, 12, 80, 26});

    // Menu column.
    ui::CommandButton &Command17 = addCommand("Command17", "初期画面", {12, 52, 200, 30});
    ui::CommandButton &Command1 = addCommand("Command1", "源泉徴収簿", {12, 86, 200, 30});
    ui::CommandButton &Command3 = addCommand("Command3", "保険等", {12, 120, 200, 30});
    ui::CommandButton &Command4 = addCommand("Command4", "扶養控除等", {12, 154, 200, 30});
    ui::CommandButton &Command21 =
        addCommand("Command21", "配偶者特別控除住宅取得控除", {12, 188, 200, 30});
    ui::CommandButton &Command2 = addCommand("Command2", "年末調整", {12, 222, 200, 30});
    ui::CommandButton &Command24 = addCommand("Command24", "次の人", {12, 256, 200, 30});
    ui::CommandButton &Command23 = addCommand("Command23", "前の人", {12, 290, 200, 30});
    ui::CommandButton &Command6 = addCommand("Command6", "印     刷", {12, 324, 200, 30});
    ui::CommandButton &Command20 = addCommand("Command20", "集計表", {12, 358, 200, 30});
    ui::CommandButton &Command5 = addCommand("Command5", "会社登録", {12, 392, 200, 30});
    ui::CommandButton &Command13 = addCommand("Command13", "個人登録", {12, 426, 200, 30});
    ui::CommandButton &Command16 = addCommand("Command16", "データ", {12, 460, 200, 30});
    ui::CommandButton &Command8 = addCommand("Command8", "終　　了", {12, 494, 200, 30});
    ui::CommandButton &Command18 = addCommand("Command18", "初期画面", {12, 528, 200, 30});

    // The two lists with the full-listing button and the notes below them.
    ui::ListBox &List1 = addList("List1", {226, 52, 290, 360});
    ui::ListBox &List2 = addList("List2", {524, 52, 290, 360});
    ui::CommandButton &Command25 = addCommand(
        "Command25", "           個人名全員表示                (とび番個人コードを有する時使用)",
        {226, 418, 588, 30});
    ui::Label &Label4 =
        addLabel("Label4", "税率・計算式は平成13年分を使用しています。", {226, 460, 588, 22});
    ui::Label &Label5 = addLabel("Label5", "本ソフトは無料配布です。", {226, 484, 588, 22});
    ui::Label &Label6 = addLabel("Label6", "ヘルプ機能はありません。", {226, 508, 588, 22});

    // Right column.
    ui::Label &Label1 = addLabel("Label1", "", {830, 52, 200, 40},
                                 {.align = ui::Align::Center, .fontPt = 16, .bold = true});
    ui::CommandButton &Command30 = addCommand("Command30", "プリンターの変更", {830, 110, 200, 30});
    ui::Frame &Frame2 = addFrame("Frame2", "インターネット接続", {830, 160, 200, 140});
    ui::CommandButton &Command28 =
        addCommand("Command28", "サポートセンターへ接続", {10, 24, 180, 30}, {.frame = "Frame2"});
    ui::CommandButton &Command27 =
        addCommand("Command27", "メールを出す", {10, 62, 180, 30}, {.frame = "Frame2"});
    ui::CommandButton &Command26 =
        addCommand("Command26", "orvikのホームページ", {10, 100, 180, 30}, {.frame = "Frame2"});
    ui::CommandButton &Command22 = addCommand("Command22", "使用上の注意", {830, 316, 200, 30});

    // Hidden commands and boxes.
    ui::CommandButton &Command7 =
        addCommand("Command7", "ファイル閉鎖", {830, 400, 90, 24}, {.visible = false});
    ui::CommandButton &Command19 =
        addCommand("Command19", "表示", {930, 400, 90, 24}, {.visible = false});
    ui::CommandButton &Command29 =
        addCommand("Command29", "年末調整", {830, 430, 90, 24}, {.visible = false});
    ui::TextBox &Text2 = addText("Text2", {830, 460, 40, 22}, {.visible = false});
    ui::TextBox &Text3 = addText("Text3", {874, 460, 40, 22}, {.visible = false});
    ui::TextBox &Text4 = addText("Text4", {918, 460, 40, 22}, {.visible = false});
    ui::TextBox &Text5 = addText("Text5", {962, 460, 40, 22}, {.visible = false});

    void Command7_Click();
    void Command8_Click();
    void Command19_Click();

    // Selection.
    void List1_Click();
    void List2_Click();
    void Command12_Click();
    void Command11_Click();
    void Command25_Click();
    void Command10_Click();
    void Command9_Click();
    void Command17_Click();
    void Command18_Click();

    // Next and previous employee.
    void Command14_Click();
    void Command24_Click();
    void Command15_Click();
    void Command23_Click();

    // Menu.
    void Command1_Click();
    void Command3_Click();
    void Command4_Click();
    void Command21_Click();
    void Command2_Click();
    void Command6_Click();
    void Command20_Click();
    void Command5_Click();
    void Command13_Click();
    void Command16_Click();
    void Command22_Click();
    void Command30_Click();

    // Links.
    void Command26_Click();
    void Command27_Click();
    void Command28_Click();

  private:
    void listEmployees(bool skipGaps);
    void stepEmployee(int delta);
    void refreshWorkScreens(bool step);
    void passOn(bool step);
    void refill();
    void open(const char *form);
    void followRecords(int32_t company, std::optional<int32_t> number, bool gone);
    void dropEmployeeChoice();
    bool employeeOnFile(const char *form, const char *title);
    bool openForChoice(const char *form, const char *title);
    static std::string noEmployeeMessage(int32_t code, int32_t number);
};
