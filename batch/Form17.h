#pragma once
#include "common/Screen.h"
#include "printing/LoadedYearRecord.h"
#include "page/PageConventions.h"
#include "printing/Sheets.h"

#include <cstdint>
#include <vector>
#include <string>

// Printing one document for every employee of the company, or for a range of numbers. The
// screen loads each employee into its own copy of the year record and prints from that copy,
// so the print screen's employee, preview and offsets stay as they are.
class Form17 : public ui::Screen {
  public:
    static constexpr const char *Name = "Form17";
    explicit Form17(ui::App &app);
    void Form_QueryUnload(int &cancel, ui::UnloadMode mode) override;

    // A company's employees are numbered 1 to 99; other numbers name another company's keys.
    static constexpr int MaxEmployeeNumber = 99;

    std::string taxYearTag;         // working tag, set by nenGO; names the tax-year folder
    int32_t lastEmployeeNumber = 0; // the highest number the last probe found
    // The employee loaded last, the only data the documents print.
    printing::LoadedYearRecord loaded;
    page::PrintOffsets offsets;

    // Runs over all employees: slip, ledger, dependants, insurance and spouse.
    void Command2_Click();
    void Command1_Click();
    void Command3_Click();
    void Command4_Click();
    // Runs over the typed range, in the same order.
    void Command9_Click();
    void Command10_Click();
    void Command11_Click();
    void Command13_Click();
    void Command14_Click();
    void Command15_Click();
    void Command6_Click();

    void Command36_Click();
    void Command5_Click();
    void Command7_Click();
    // The documents of the loaded employee.
    void Command12_Click();
    void Command16_Click();
    void Command17_Click();
    void Command18_Click();

  private:
    static constexpr int Background = 0xFFFFC0;

    enum class Step { Done, Skipped, Stop };
    using Document = printing::Document;
    bool loadEmployee();
    bool printDocument(Document d);
    Step employeeStep(int n, Document document);
    // The employees of the run in progress whose records the document needs exist but could not
    // be read whole; told once at the end of the run.
    std::vector<int> passedOver_;
    void tellPassedOver();
    // Where the documents of the operation in progress went, when the clerk must be told;
    // told once at its end.
    ui::PrintNotice printNotice_;
    void startPrintNotice();
    void tellPrintNotice(bool batch);
    void printOne(Document d);
    void allEmployeesBatch(Document document);
    void rangeBatch(Document document);
    std::string printScreenText(const std::string &box);

    static ui::Look bigButton(const char *frame) {
        return {.frame = frame, .fontPt = 16, .bold = true};
    }
    static ui::Look captionBox(const char *frame) {
        return {.frame = frame, .back = Background, .locked = true};
    }

  public:
    // ---- All employees ----
    ui::Frame &Frame1 = addFrame("Frame1", "全員の一括印刷", {16, 16, 217, 153});
    ui::CommandButton &Command2 =
        addCommand("Command2", "源泉徴収票", {24, 24, 169, 33}, bigButton("Frame1"));
    ui::CommandButton &Command1 =
        addCommand("Command1", "源泉徴収簿", {24, 62, 169, 24}, {.frame = "Frame1"});
    ui::CommandButton &Command3 =
        addCommand("Command3", "扶養控除等申告書", {24, 88, 169, 24}, {.frame = "Frame1"});
    ui::CommandButton &Command4 =
        addCommand("Command4", "保険控除 兼 配偶者", {24, 114, 169, 24}, {.frame = "Frame1"});

    // ---- A range of numbers ----
    ui::Frame &Frame2 = addFrame("Frame2", "特定の印刷", {248, 16, 316, 185});
    ui::TextBox &Text1 =
        addText("Text1", {16, 24, 33, 22}, {.align = ui::Align::Right, .frame = "Frame2"});
    ui::TextBox &Text4 = addText("Text4", {50, 24, 62, 22}, captionBox("Frame2"));
    ui::TextBox &Text3 =
        addText("Text3", {112, 24, 33, 22}, {.align = ui::Align::Right, .frame = "Frame2"});
    ui::TextBox &Text5 = addText("Text5", {146, 24, 112, 22}, captionBox("Frame2"));
    ui::CommandButton &Command14 =
        addCommand("Command14", "Ｃ", {262, 22, 24, 26}, {.frame = "Frame2"});
    ui::CommandButton &Command15 =
        addCommand("Command15", "同", {288, 22, 24, 26}, {.frame = "Frame2"});
    ui::CommandButton &Command9 =
        addCommand("Command9", "源泉徴収票", {72, 56, 169, 33}, bigButton("Frame2"));
    ui::CommandButton &Command10 =
        addCommand("Command10", "源泉徴収簿", {72, 94, 169, 24}, {.frame = "Frame2"});
    ui::CommandButton &Command11 =
        addCommand("Command11", "扶養控除等申告書", {72, 120, 169, 24}, {.frame = "Frame2"});
    ui::CommandButton &Command13 =
        addCommand("Command13", "保険控除 兼 配偶者", {72, 146, 169, 24}, {.frame = "Frame2"});

    // ---- The bottom line ----
    ui::TextBox &Text6 = addText("Text6", {16, 184, 40, 25});
    ui::TextBox &Text7 = addText("Text7", {58, 184, 96, 25}, captionBox(""));
    ui::CommandButton &Command6 = addCommand("Command6", "ＥＮＤ", {176, 184, 49, 25});

    // ---- Hidden: the selection boxes and the commands run by code ----
    ui::TextBox &Text161 = addText("Text161", {16, 330, 40, 22}, {.visible = false});
    ui::TextBox &Text162 = addText("Text162", {60, 330, 40, 22}, {.visible = false});
    ui::TextBox &Text10 = addText("Text10", {104, 330, 40, 22}, {.visible = false});
    ui::TextBox &Text11 = addText("Text11", {148, 330, 40, 22}, {.visible = false});
    ui::CommandButton &Command36 =
        addCommand("Command36", "nenGO", {192, 330, 40, 22}, {.visible = false});
    ui::CommandButton &Command5 =
        addCommand("Command5", "データ呼出", {236, 330, 40, 22}, {.visible = false});
    ui::CommandButton &Command7 =
        addCommand("Command7", "ラストナンバーの取得", {280, 330, 40, 22}, {.visible = false});
    ui::CommandButton &Command16 =
        addCommand("Command16", "源泉徴収簿", {324, 330, 40, 22}, {.visible = false});
    ui::CommandButton &Command12 =
        addCommand("Command12", "源泉徴収票", {368, 330, 40, 22}, {.visible = false});
    ui::CommandButton &Command17 =
        addCommand("Command17", "扶養控除等申告書", {412, 330, 40, 22}, {.visible = false});
    ui::CommandButton &Command18 = addCommand("Command18", "保険控除 兼 配偶者特別控除申告書",
                                              {456, 330, 40, 22}, {.visible = false});
};
