#pragma once
#include "common/Screen.h"
#include "common/EmployeeCodes.h"
#include "yearend/SpouseDeduction.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The spouse special deduction (from the spouse's total income, or from the pay the spouse
// received) and the housing-loan credit, kept in the employee's SpouseHousingRecord.
class Form16 : public ui::Screen {
  public:
    static constexpr const char *Name = "Form16";
    explicit Form16(ui::App &app);

    // Folder part of every year file this screen reads or writes; set by nenGO.
    std::string taxYearTag;
    // The record as last read or written (the screen's working values).
    yearend::SpouseHousingRecord working;
    std::optional<int32_t> boxesKey() const override;
    std::vector<std::string> shownRecords(int32_t key) const override;
    void loadFromRecords() override;

    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void Command6_Click();
    void Command7_Click();
    void Command8_Click();
    void Command10_Click();
    void Command26_Click();
    void Command36_Click();

  private:
    static constexpr int Grey = 0xE0E0E0;
    static constexpr int Red = 0xFF0000;
    static ui::Look amount(int back = -1) { return {.align = ui::Align::Right, .back = back}; }
    static ui::Look cell(ui::Align align, int back = -1) {
        return {.align = align, .fontPt = 9, .back = back};
    }

    int32_t readAmount(const ui::TextBox &box) const;
    void refuse(const std::string &prompt);

  public:
    // The spouse's furigana and name are printed on the insurance declaration: each box takes
    // at most the characters that still print at 5 pt in its cell there (59 mm), full-width
    // ones counted.
    static constexpr int SpouseLimit = 33;

    // Each button blanks the box beside it, except Command1, which computes the deduction.
    ui::CommandButton &Command4 = addCommand("Command4", "フリガナ", {16, 16, 190, 26});
    ui::TextBox &Text5 =
        addText("Text5", {212, 17, 250, 24}, {.align = ui::Align::Right, .maxLength = SpouseLimit});
    ui::CommandButton &Command8 = addCommand("Command8", "配偶者の氏名", {16, 50, 190, 26});
    ui::TextBox &Text6 = addText("Text6", {212, 51, 250, 24}, {.maxLength = SpouseLimit});
    ui::CommandButton &Command6 = addCommand("Command6", "配偶者の所得金額", {16, 84, 190, 26});
    ui::TextBox &Text2 = addText("Text2", {212, 85, 160, 24}, amount());
    ui::CommandButton &Command1 = addCommand("Command1", "配偶者特別控除の額", {16, 118, 190, 26});
    ui::TextBox &Text3 = addText("Text3", {212, 119, 160, 24}, amount(Grey));

    ui::Label &Label1 = addLabel("Label1",
                                 "配偶者の合計所得金額が38万円以下のとき又は76万円以上であるとき"
                                 "は、配偶者特別控\n除は受けられません。",
                                 {16, 156, 580, 44}, {.fore = Red});

    // The reference table, shown only; the deduction itself comes from the band table.
    ui::Picture &Picture1 = addPicture("Picture1", {16, 206, 524, 110});
    ui::Label &Label2 = addLabel("Label2", "配偶者の合計所得金額", {18, 208, 228, 24},
                                 cell(ui::Align::Center, Grey));
    ui::Label &Label3 =
        addLabel("Label3", "控除額", {248, 208, 290, 24}, cell(ui::Align::Center, Grey));
    ui::Label &Label4 = addLabel("Label4", "380,001円以上 400,000円未満", {22, 236, 222, 24},
                                 cell(ui::Align::Left));
    ui::Label &Label5 = addLabel("Label5", "380,000円", {252, 236, 282, 24}, cell(ui::Align::Left));
    ui::Label &Label6 = addLabel("Label6", "400,000円以上 750,000円未満", {22, 262, 222, 24},
                                 cell(ui::Align::Left));
    ui::Label &Label7 = addLabel("Label7", "380,000円－（合計所得金額－380,000円）",
                                 {252, 262, 282, 24}, cell(ui::Align::Left));
    ui::Label &Label8 = addLabel("Label8", "750,000円以上 760,000円未満", {22, 288, 222, 24},
                                 cell(ui::Align::Left));
    ui::Label &Label9 = addLabel("Label9", "30,000円", {252, 288, 282, 24}, cell(ui::Align::Left));

    // For a spouse whose income the employee cannot state: the pay received gives it.
    ui::Frame &Frame1 = addFrame("Frame1", "配偶者の所得が分からない時", {612, 16, 272, 146});
    ui::CommandButton &Command2 =
        addCommand("Command2", "受取った給与賞与の計", {14, 28, 244, 26}, {.frame = "Frame1"});
    ui::TextBox &Text4 =
        addText("Text4", {14, 62, 244, 24}, {.align = ui::Align::Right, .frame = "Frame1"});
    ui::CommandButton &Command7 =
        addCommand("Command7", "計 算 す る", {14, 98, 244, 30}, {.frame = "Frame1"});

    ui::CommandButton &Command26 =
        addCommand("Command26", "住宅所得控除金額の入力", {16, 336, 210, 26});
    ui::TextBox &Text1 = addText("Text1", {232, 337, 160, 24}, amount());
    ui::CommandButton &Command5 = addCommand("Command5", "DATA", {560, 334, 100, 30});
    ui::CommandButton &Command10 = addCommand("Command10", "クリア", {670, 334, 100, 30});
    ui::CommandButton &Command3 =
        addCommand("Command3", "計算実行", {780, 334, 104, 30}, {.bold = true});

    // Hidden: the selection and the year.
    ui::TextBox &Text85 = addText("Text85", {0, 0, 60, 22}, {.visible = false});
    ui::TextBox &Text161 = addText("Text161", {0, 0, 60, 22}, {.visible = false});
    ui::TextBox &Text162 = addText("Text162", {0, 0, 60, 22}, {.visible = false});
    ui::CommandButton &Command36 =
        addCommand("Command36", "nenGO", {0, 0, 60, 24}, {.visible = false});
};
