#pragma once
#include "common/Screen.h"
#include "common/EmployeeCodes.h"
#include "yearend/InsuranceDeduction.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The employee's declared insurance premiums of the year: life and individual-pension
// policies, casualty policies with the earthquake and old long-term totals, and the further
// declared amounts. "計　算　実　行" computes the deductions and writes the InsuranceRecord from
// which the year-end adjustment takes them.
class Form4 : public ui::Screen {
  public:
    static constexpr const char *Name = "Form4";
    explicit Form4(ui::App &app);

    // Folder part of every year file this screen reads or writes; set by nenGO.
    std::string taxYearTag;
    // The record as last read or written (the screen's working values).
    yearend::InsuranceRecord working;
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
    void Command9_Click();
    void Command36_Click();

    // The box each text and amount of the record comes from (index as in the record; null
    // where the record's value is computed and not shown).
    std::array<ui::TextBox *, 31> policyBox{};
    std::array<ui::TextBox *, 15> casualtyBox{};
    std::array<ui::TextBox *, 11> lifeAmountBox{};
    std::array<ui::TextBox *, 8> casualtyAmountBox{};

  private:
    static constexpr int Grey = 0xE0E0E0;
    static constexpr int PaleYellow = 0xFFFFC0;
    static constexpr int Wide = 6;   // insurer, policy holder, beneficiary, 居住者等
    static constexpr int Narrow = 5; // kind of a life or pension policy
    // The period, the relationship, the maturity and the amounts take any length: the
    // declaration wraps a long period or relationship within its cell.
    static ui::Look entry(const char *frame, int maxLength = 0) {
        return {.frame = frame, .maxLength = maxLength};
    }
    static ui::Look amount(const char *frame, int back = -1, bool locked = false) {
        return {.align = ui::Align::Right, .frame = frame, .back = back, .locked = locked};
    }
    static ui::Look captionLook(const char *frame, int back) {
        return {.align = ui::Align::Center, .frame = frame, .back = back, .locked = true};
    }
    static ui::Look heading(const char *frame) { return captionLook(frame, Grey); }

    int32_t readAmount(const ui::TextBox &box) const;
    void refuse(const std::string &prompt);

  public:
    // ---- 生命保険控除: life rows 1-3 and pension rows 1-2 ----
    ui::Frame &Frame1 = addFrame("Frame1", "生命保険控除", {12, 8, 756, 240});
    // Headings in column order.
    ui::TextBox &Text1 = addText("Text1", {10, 22, 106, 24}, heading("Frame1"));
    ui::TextBox &Text2 = addText("Text2", {116, 22, 94, 24}, heading("Frame1"));
    ui::TextBox &Text4 = addText("Text4", {210, 22, 66, 24}, heading("Frame1"));
    ui::TextBox &Text3 = addText("Text3", {276, 22, 106, 24}, heading("Frame1"));
    ui::TextBox &Text5 = addText("Text5", {382, 22, 106, 24}, heading("Frame1"));
    ui::TextBox &Text6 = addText("Text6", {488, 22, 64, 24}, heading("Frame1"));
    ui::TextBox &Text7 = addText("Text7", {552, 22, 120, 24}, heading("Frame1"));
    // Life row 1.
    ui::TextBox &Text9 = addText("Text9", {10, 46, 106, 24}, entry("Frame1", Wide));
    ui::TextBox &Text8 = addText("Text8", {116, 46, 94, 24}, entry("Frame1", Narrow));
    ui::TextBox &Text11 = addText("Text11", {210, 46, 66, 24}, entry("Frame1"));
    ui::TextBox &Text10 = addText("Text10", {276, 46, 106, 24}, entry("Frame1", Wide));
    ui::TextBox &Text12 = addText("Text12", {382, 46, 106, 24}, entry("Frame1", Wide));
    ui::TextBox &Text13 = addText("Text13", {488, 46, 64, 24}, entry("Frame1"));
    ui::TextBox &Text14 = addText("Text14", {552, 46, 120, 24}, amount("Frame1"));
    // Life row 2.
    ui::TextBox &Text16 = addText("Text16", {10, 70, 106, 24}, entry("Frame1", Wide));
    ui::TextBox &Text15 = addText("Text15", {116, 70, 94, 24}, entry("Frame1", Narrow));
    ui::TextBox &Text18 = addText("Text18", {210, 70, 66, 24}, entry("Frame1"));
    ui::TextBox &Text17 = addText("Text17", {276, 70, 106, 24}, entry("Frame1", Wide));
    ui::TextBox &Text19 = addText("Text19", {382, 70, 106, 24}, entry("Frame1", Wide));
    ui::TextBox &Text20 = addText("Text20", {488, 70, 64, 24}, entry("Frame1"));
    ui::TextBox &Text21 = addText("Text21", {552, 70, 120, 24}, amount("Frame1"));
    // Life row 3.
    ui::TextBox &Text23 = addText("Text23", {10, 94, 106, 24}, entry("Frame1", Wide));
    ui::TextBox &Text22 = addText("Text22", {116, 94, 94, 24}, entry("Frame1", Narrow));
    ui::TextBox &Text25 = addText("Text25", {210, 94, 66, 24}, entry("Frame1"));
    ui::TextBox &Text24 = addText("Text24", {276, 94, 106, 24}, entry("Frame1", Wide));
    ui::TextBox &Text26 = addText("Text26", {382, 94, 106, 24}, entry("Frame1", Wide));
    ui::TextBox &Text27 = addText("Text27", {488, 94, 64, 24}, entry("Frame1"));
    ui::TextBox &Text28 = addText("Text28", {552, 94, 120, 24}, amount("Frame1"));
    // Life total.
    ui::TextBox &Text29 = addText("Text29", {382, 122, 170, 24}, heading("Frame1"));
    ui::TextBox &Text30 = addText("Text30", {552, 122, 120, 24}, amount("Frame1", Grey, true));
    // Pension row 1.
    ui::TextBox &Text32 = addText("Text32", {10, 150, 106, 24}, entry("Frame1", Wide));
    ui::TextBox &Text31 = addText("Text31", {116, 150, 94, 24}, entry("Frame1", Narrow));
    ui::TextBox &Text34 = addText("Text34", {210, 150, 66, 24}, entry("Frame1"));
    ui::TextBox &Text33 = addText("Text33", {276, 150, 106, 24}, entry("Frame1", Wide));
    ui::TextBox &Text35 = addText("Text35", {382, 150, 106, 24}, entry("Frame1", Wide));
    ui::TextBox &Text36 = addText("Text36", {488, 150, 64, 24}, entry("Frame1"));
    ui::TextBox &Text37 = addText("Text37", {552, 150, 120, 24}, amount("Frame1"));
    // Pension row 2.
    ui::TextBox &Text39 = addText("Text39", {10, 174, 106, 24}, entry("Frame1", Wide));
    ui::TextBox &Text38 = addText("Text38", {116, 174, 94, 24}, entry("Frame1", Narrow));
    ui::TextBox &Text41 = addText("Text41", {210, 174, 66, 24}, entry("Frame1"));
    ui::TextBox &Text40 = addText("Text40", {276, 174, 106, 24}, entry("Frame1", Wide));
    ui::TextBox &Text42 = addText("Text42", {382, 174, 106, 24}, entry("Frame1", Wide));
    ui::TextBox &Text43 = addText("Text43", {488, 174, 64, 24}, entry("Frame1"));
    ui::TextBox &Text44 = addText("Text44", {552, 174, 120, 24}, amount("Frame1"));
    // Pension total and the life-insurance deduction.
    ui::TextBox &Text45 = addText("Text45", {10, 204, 106, 24}, heading("Frame1"));
    ui::TextBox &Text46 = addText("Text46", {116, 204, 120, 24}, amount("Frame1", Grey, true));
    ui::TextBox &Text79 = addText("Text79", {382, 204, 170, 24}, captionLook("Frame1", PaleYellow));
    ui::TextBox &Text48 =
        addText("Text48", {552, 204, 120, 24}, amount("Frame1", PaleYellow, true));

    // ---- 地震保険料控除控除: casualty rows 1-2 with the earthquake and old long-term totals ----
    ui::Frame &Frame2 = addFrame("Frame2", "地震保険料控除控除", {12, 256, 756, 144});
    ui::TextBox &Text49 = addText("Text49", {10, 22, 106, 24}, heading("Frame2"));
    ui::TextBox &Text50 = addText("Text50", {116, 22, 106, 24}, heading("Frame2"));
    ui::TextBox &Text51 = addText("Text51", {222, 22, 66, 24}, heading("Frame2"));
    ui::TextBox &Text52 = addText("Text52", {288, 22, 106, 24}, heading("Frame2"));
    ui::TextBox &Text53 = addText("Text53", {394, 22, 106, 24}, heading("Frame2"));
    ui::TextBox &Text54 = addText("Text54", {500, 22, 64, 24}, heading("Frame2"));
    ui::TextBox &Text55 = addText("Text55", {564, 22, 70, 24}, heading("Frame2"));
    ui::TextBox &Text56 = addText("Text56", {634, 22, 112, 24}, heading("Frame2"));
    // Casualty row 1.
    ui::TextBox &Text57 = addText("Text57", {10, 46, 106, 24}, entry("Frame2", Wide));
    ui::TextBox &Text58 = addText("Text58", {116, 46, 106, 24}, entry("Frame2", Wide));
    ui::TextBox &Text59 = addText("Text59", {222, 46, 66, 24}, entry("Frame2"));
    ui::TextBox &Text61 = addText("Text61", {288, 46, 106, 24}, entry("Frame2", Wide));
    ui::TextBox &Text60 = addText("Text60", {394, 46, 106, 24}, entry("Frame2", Wide));
    ui::TextBox &Text62 = addText("Text62", {500, 46, 64, 24}, entry("Frame2"));
    ui::TextBox &Text63 = addText("Text63", {564, 46, 70, 24}, entry("Frame2"));
    ui::TextBox &Text64 = addText("Text64", {634, 46, 112, 24}, amount("Frame2"));
    // Casualty row 2.
    ui::TextBox &Text65 = addText("Text65", {10, 70, 106, 24}, entry("Frame2", Wide));
    ui::TextBox &Text66 = addText("Text66", {116, 70, 106, 24}, entry("Frame2", Wide));
    ui::TextBox &Text67 = addText("Text67", {222, 70, 66, 24}, entry("Frame2"));
    ui::TextBox &Text69 = addText("Text69", {288, 70, 106, 24}, entry("Frame2", Wide));
    ui::TextBox &Text68 = addText("Text68", {394, 70, 106, 24}, entry("Frame2", Wide));
    ui::TextBox &Text70 = addText("Text70", {500, 70, 64, 24}, entry("Frame2"));
    ui::TextBox &Text71 = addText("Text71", {564, 70, 70, 24}, entry("Frame2"));
    ui::TextBox &Text72 = addText("Text72", {634, 70, 112, 24}, amount("Frame2"));
    // Earthquake and old long-term premium totals, and the casualty deduction.
    ui::TextBox &Text73 = addText("Text73", {10, 106, 106, 24}, heading("Frame2"));
    ui::TextBox &Text74 = addText("Text74", {116, 106, 106, 24}, amount("Frame2"));
    ui::TextBox &Text77 = addText("Text77", {236, 106, 106, 24}, heading("Frame2"));
    ui::TextBox &Text76 = addText("Text76", {342, 106, 106, 24}, amount("Frame2"));
    ui::TextBox &Text47 = addText("Text47", {500, 106, 134, 24}, captionLook("Frame2", PaleYellow));
    ui::TextBox &Text80 =
        addText("Text80", {634, 106, 112, 24}, amount("Frame2", PaleYellow, true));

    // ---- Further declared amounts; each caption button blanks its box ----
    ui::CommandButton &Command5 = addCommand("Command5", "給与控除社保料呼出", {22, 412, 210, 26});
    ui::TextBox &Text91 =
        addText("Text91", {238, 413, 130, 24}, {.align = ui::Align::Right, .locked = true});
    ui::TextBox &Text89 = addText("Text89", {370, 413, 30, 24}, captionLook("", -1));
    ui::CommandButton &Command6 = addCommand("Command6", "申告社会保険料等", {22, 444, 210, 26});
    ui::TextBox &Text83 = addText("Text83", {238, 445, 130, 24}, amount(""));
    ui::TextBox &Text87 = addText("Text87", {370, 445, 30, 24}, captionLook("", -1));
    ui::CommandButton &Command7 = addCommand("Command7", "小規模共済掛金", {22, 476, 210, 26});
    ui::TextBox &Text84 = addText("Text84", {238, 477, 130, 24}, amount(""));
    ui::TextBox &Text88 = addText("Text88", {370, 477, 30, 24}, captionLook("", -1));
    ui::CommandButton &Command8 =
        addCommand("Command8", "うち国民年金保険料の額", {22, 508, 210, 26});
    ui::TextBox &Text90 = addText("Text90", {238, 509, 130, 24}, amount(""));
    // Copies the declared social insurance into the national pension box.
    ui::CommandButton &Command9 = addCommand("Command9", "円", {370, 508, 30, 26});

    ui::CommandButton &Command2 = addCommand("Command2", "データ呼出", {470, 444, 140, 28});
    ui::CommandButton &Command3 = addCommand("Command3", "クリア", {618, 444, 140, 28});
    ui::CommandButton &Command1 =
        addCommand("Command1", "計　算　実　行", {470, 480, 140, 34}, {.bold = true});
    ui::CommandButton &Command4 = addCommand("Command4", "END", {618, 480, 140, 34});

    // Hidden: the selection and the year.
    ui::TextBox &Text85 = addText("Text85", {0, 0, 60, 22}, {.visible = false});
    ui::TextBox &Text161 = addText("Text161", {0, 0, 60, 22}, {.visible = false});
    ui::TextBox &Text162 = addText("Text162", {0, 0, 60, 22}, {.visible = false});
    ui::CommandButton &Command36 =
        addCommand("Command36", "nenGO", {0, 0, 60, 24}, {.visible = false});
};
