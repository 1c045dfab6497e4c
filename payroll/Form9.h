#pragma once
#include "common/Screen.h"
#include "payroll/BonusCalc.h"

#include <cstdint>

namespace rt {
class RtError;
}

// One of the current employee's three bonuses becomes its ledger row: the premiums and the
// tax by the bonus rate table ("計算実行"), or the figures typed by hand ("手動計算実行"). The
// screen knows no employee: it writes into whichever one the ledger shows.
class Form9 : public ui::Screen {
  public:
    static constexpr const char *Name = "Form9";
    explicit Form9(ui::App &app);

    // The bonus handed over by the ledger.
    ui::Label &Label1 = addLabel("Label1", " 賞　  与", {20, 18, 90, 26}, {.fontPt = 12});
    ui::Label &Label3 =
        addLabel("Label3", " ", {112, 16, 180, 30},
                 {.align = ui::Align::Right, .fontPt = 12, .bold = true, .back = 0xFFFFFF});

    // The previous month's pay chooses the rate.
    ui::Label &Label4 = addLabel("Label4", "前月給与額", {20, 60, 90, 24});
    ui::TextBox &Text1 = addText("Text1", {112, 58, 160, 26}, {.align = ui::Align::Right});
    ui::CommandButton &Command2 = addCommand("Command2", "", {274, 58, 18, 26});

    ui::Frame &Frame1 = addFrame("Frame1", "扶養家族数", {20, 98, 272, 150});
    ui::OptionButton &optFu0 = addOption("optFu0", "なし", {16, 26, 110, 24}, {.frame = "Frame1"});
    ui::OptionButton &optFu1 = addOption("optFu1", " １人", {16, 56, 110, 24}, {.frame = "Frame1"});
    ui::OptionButton &optFu2 = addOption("optFu2", "2人", {16, 86, 110, 24}, {.frame = "Frame1"});
    ui::OptionButton &optFu3 = addOption("optFu3", "３人", {16, 116, 110, 24}, {.frame = "Frame1"});
    ui::OptionButton &optFu4 = addOption("optFu4", "４人", {140, 26, 120, 24}, {.frame = "Frame1"});
    ui::OptionButton &Option1 =
        addOption("Option1", "５人", {140, 56, 120, 24}, {.frame = "Frame1"});
    ui::OptionButton &Option2 =
        addOption("Option2", "６人", {140, 86, 120, 24}, {.frame = "Frame1"});
    ui::OptionButton &optFu5 =
        addOption("optFu5", "７人以上", {140, 116, 120, 24}, {.frame = "Frame1"});

    ui::CheckBox &chkKenkou = addCheck("chkKenkou", "健康保険あり", {20, 258, 130, 24});
    ui::CheckBox &chkKoho = addCheck("chkKoho", "雇用保険あり", {160, 258, 130, 24});
    ui::CommandButton &Command1 = addCommand("Command1", "計算実行", {20, 292, 272, 32});

    // "手動計算": Enter leads from box to box and on to "手動計算実行".
    ui::Frame &Frame2 = addFrame("Frame2", "手動計算", {312, 16, 340, 250});
    ui::TextBox &Text8 =
        addText("Text8", {164, 30, 160, 26}, {.align = ui::Align::Right, .frame = "Frame2"});
    ui::TextBox &Text2 =
        addText("Text2", {164, 64, 160, 26}, {.align = ui::Align::Right, .frame = "Frame2"});
    ui::TextBox &Text7 =
        addText("Text7", {164, 98, 70, 26}, {.align = ui::Align::Right, .frame = "Frame2"});
    ui::CommandButton &Command4 =
        addCommand("Command4", "手動計算実行", {14, 144, 310, 32}, {.frame = "Frame2"});
    ui::CommandButton &Command8 =
        addCommand("Command8", "社会保険等入力", {14, 29, 144, 28}, {.frame = "Frame2"});
    ui::CommandButton &Command9 =
        addCommand("Command9", "源泉所得税入力", {14, 63, 144, 28}, {.frame = "Frame2"});
    ui::CommandButton &Command7 =
        addCommand("Command7", "扶養家族数", {14, 97, 144, 28}, {.frame = "Frame2"});
    ui::CommandButton &Command6 =
        addCommand("Command6", "減少", {240, 97, 84, 28}, {.frame = "Frame2"});
    ui::CommandButton &Command10 =
        addCommand("Command10", "クリア", {14, 186, 310, 28}, {.frame = "Frame2"});

    ui::CommandButton &Command3 = addCommand("Command3", "END", {540, 292, 112, 32});
    ui::Label &Label2 =
        addLabel("Label2", "1)雇用保険の率は、平成４年４月改訂版", {20, 340, 500, 22});

    // The bonus number, pushed by the ledger: read by "計算実行" and "手動計算実行".
    ui::TextBox &Text3 = addText("Text3", {540, 340, 30, 22}, {.visible = false});
    ui::TextBox &Text28 = addText("Text28", {574, 340, 30, 22}, {.visible = false});

    // Set by the dependants options.
    int16_t dependantCount = 0;
    // The last automatic calculation.
    payroll::BonusResult bonus;

    void Command1_Click();
    void Command4_Click();
    void Command4_KeyPress(int &keyAscii);
    void Command10_Click();
    void Command2_Click();
    void Command8_Click();
    void Command9_Click();
    void Command7_Click();
    void Command6_Click();
    void Command3_Click();
    void optFu0_Click();
    void optFu1_Click();
    void optFu2_Click();
    void optFu3_Click();
    void optFu4_Click();
    void Option1_Click();
    void Option2_Click();
    void optFu5_Click();
    void Text8_KeyPress(int &keyAscii);
    void Text2_KeyPress(int &keyAscii);
    void Text7_KeyPress(int &keyAscii);

  private:
    void LedgerRowWriteBack(int16_t bonusNumber, int32_t bonusAmount, int32_t socialInsuranceTotal,
                            int32_t payAfterSocialInsurance, int32_t dependants,
                            int32_t withholdingTax);
    void stepDependants(int delta);
    void refuse(const rt::RtError &e);
};
