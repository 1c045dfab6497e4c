#pragma once
#include "common/Screen.h"
#include "payroll/MonthlyCalc.h"

#include <cstdint>
#include <string>

namespace rt {
class RtError;
}

// The month's salary of the current employee becomes that month's ledger row: computed from
// the premium and tax rules ("自動計算") or typed by hand ("手動計算"). The ledger hands over the
// pay, the month, the tax year, the company and the employee before it shows the screen.
class Form8 : public ui::Screen {
  public:
    static constexpr const char *Name = "Form8";
    explicit Form8(ui::App &app);

    // The month handed over by the ledger.
    ui::Label &Label3 =
        addLabel("Label3", "", {20, 16, 170, 30},
                 {.align = ui::Align::Right, .fontPt = 12, .bold = true, .back = 0xFFFFFF});
    ui::TextBox &Text3 = addText("Text3", {200, 18, 44, 26}, {.align = ui::Align::Right});
    ui::Label &Label2 = addLabel("Label2", "月分の給与", {250, 20, 120, 24});

    // "自動計算": the three switches, the dependants and the two calculations.
    ui::Frame &Frame1 = addFrame("Frame1", "自動計算", {16, 60, 400, 236});
    ui::CheckBox &chkKenkou =
        addCheck("chkKenkou", "健康保険なし", {16, 30, 150, 24}, {.frame = "Frame1"});
    ui::CheckBox &chkNenkin =
        addCheck("chkNenkin", "厚生年金なし", {16, 60, 150, 24}, {.frame = "Frame1"});
    ui::CheckBox &chkKoho =
        addCheck("chkKoho", "雇用保険あり", {16, 90, 150, 24}, {.frame = "Frame1"});
    ui::Frame &Frame2 = addFrame("Frame2", "扶養家族数", {180, 22, 204, 124}, {.frame = "Frame1"});
    ui::OptionButton &optFu0 = addOption("optFu0", "なし", {14, 26, 84, 24}, {.frame = "Frame2"});
    ui::OptionButton &optFu1 = addOption("optFu1", " １人", {14, 56, 84, 24}, {.frame = "Frame2"});
    ui::OptionButton &optFu2 = addOption("optFu2", "2人", {14, 86, 84, 24}, {.frame = "Frame2"});
    ui::OptionButton &optFu3 = addOption("optFu3", "３人", {104, 26, 94, 24}, {.frame = "Frame2"});
    ui::OptionButton &optFu4 = addOption("optFu4", "４人", {104, 56, 94, 24}, {.frame = "Frame2"});
    ui::OptionButton &optFu5 =
        addOption("optFu5", "５人以上", {104, 86, 94, 24}, {.frame = "Frame2"});
    ui::CommandButton &Command1 =
        addCommand("Command1", "介護保険なし", {16, 170, 176, 32}, {.frame = "Frame1"});
    ui::CommandButton &Command3 =
        addCommand("Command3", "介護保険あり", {208, 170, 176, 32}, {.frame = "Frame1"});

    // "手動計算": the month's figures typed by hand.
    ui::Frame &Frame3 = addFrame("Frame3", "手動計算", {432, 60, 280, 236});
    ui::TextBox &Text4 =
        addText("Text4", {12, 30, 124, 26}, {.frame = "Frame3", .back = 0xE0E0E0, .locked = true});
    ui::TextBox &Text1 =
        addText("Text1", {142, 30, 124, 26}, {.align = ui::Align::Right, .frame = "Frame3"});
    ui::TextBox &Text5 =
        addText("Text5", {12, 62, 124, 26}, {.frame = "Frame3", .back = 0xE0E0E0, .locked = true});
    ui::TextBox &Text2 =
        addText("Text2", {142, 62, 124, 26}, {.align = ui::Align::Right, .frame = "Frame3"});
    ui::CommandButton &Command5 =
        addCommand("Command5", "扶養家族数", {12, 94, 124, 28}, {.frame = "Frame3"});
    ui::TextBox &Text7 =
        addText("Text7", {142, 95, 60, 26}, {.align = ui::Align::Right, .frame = "Frame3"});
    ui::CommandButton &Command6 =
        addCommand("Command6", "減少", {208, 94, 58, 28}, {.frame = "Frame3"});
    ui::CommandButton &Command2 =
        addCommand("Command2", "手動計算実行", {12, 138, 254, 32}, {.frame = "Frame3"});
    ui::CommandButton &Command7 =
        addCommand("Command7", "クリア", {12, 180, 254, 28}, {.frame = "Frame3"});

    // The editions of the rates the automatic calculation applies.
    ui::Label &Label1 = addLabel("Label1", "1)社会保険・厚生年金の率は、平成１６年１０月改訂版",
                                 {20, 310, 560, 22});
    ui::Label &Label4 =
        addLabel("Label4", "2)雇用保険の率は、平成１４年１０月改訂版", {20, 334, 560, 22});
    ui::Label &Label5 =
        addLabel("Label5", "3)源泉所得税の税額表は、平成１２年４月現在版", {20, 358, 560, 22});
    ui::CommandButton &Command4 = addCommand("Command4", "END", {600, 340, 112, 32});

    // Pushed by the ledger and read only by the automatic calculation.
    ui::TextBox &Text11 = addText("Text11", {600, 16, 40, 22}, {.visible = false});
    ui::TextBox &Text161 = addText("Text161", {644, 16, 30, 22}, {.visible = false});
    ui::TextBox &Text162 = addText("Text162", {678, 16, 30, 22}, {.visible = false});
    ui::CommandButton &Command36 =
        addCommand("Command36", "nenGO", {600, 300, 60, 24}, {.visible = false});

    // Working values of the last automatic calculation.
    int32_t pay = 0;
    int32_t monthNumber = 0;
    payroll::MonthlyResult month;

    void Command1_Click();
    void Command3_Click();
    void Command2_Click();
    void Command5_Click();
    void Command6_Click();
    void Command7_Click();
    void Command4_Click();
    void Text1_KeyPress(int &keyAscii);
    void Text2_KeyPress(int &keyAscii);
    void Text7_KeyPress(int &keyAscii);

    void AutomaticMonthCalculation(double healthPremiumRate);

  private:
    void computeMonth(double healthPremiumRate);
    void writeBack();
    void LedgerRowWriteBack(int32_t monthNumber, int32_t pay, int32_t socialInsuranceTotal,
                            int32_t payAfterSocialInsurance, int32_t dependantCount,
                            int32_t withholdingTax);
    void stepDependants(int delta);
    void refuse(const rt::RtError &e);
};
