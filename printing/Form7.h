#pragma once
#include "common/Screen.h"
#include "printing/LoadedYearRecord.h"
#include "page/PageConventions.h"
#include "printing/Sheets.h"

#include <functional>
#include <string>

// The year-end print screen: one employee's year loaded from the data files, the preview of
// the withholding slip values, the navigation, and the printouts.
class Form7 : public ui::Screen {
  public:
    static constexpr const char *Name = "Form7";
    explicit Form7(ui::App &app);
    void Form_QueryUnload(int &cancel, ui::UnloadMode mode) override;

    std::string taxYearTag;  // working tag, set by nenGO; names the tax-year folder
    std::string eraYearText; // the era year the slip prints, set by nenGO
    // The employee loaded last: the only data of the preview and of every document.
    printing::LoadedYearRecord loaded;
    // Text offsets shared by every document of this screen.
    page::PrintOffsets offsets;

    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void Command6_Click();
    void Command7_Click();
    void Command8_Click();
    void Command9_Click();
    void Command36_Click();
    void Command10_Click();
    void Command13_Click();
    void Command14_Click();
    void Command2_Click();
    void Command15_Click();
    // The withholding slip: form only, data only, form and data. The slip's own code carries
    // them out (slip/PrintScreenButtons.cpp), so that the slip builds on this screen's page
    // conventions and loaded record, and never the other way round.
    void Command1_Click();
    void Command11_Click();
    void Command12_Click();
    // The ledger sheet and the two declarations.
    void Command16_Click();
    void Command17_Click();
    void Command18_Click();

  private:
    static constexpr int White = 0xFFFFFF;
    static constexpr int Grey = 0xE4E4E4;
    static constexpr int Red = 0xFF0000;
    static constexpr int Navy = 0x000080;
    // Preview boxes: captions on grey, values on white; amounts right-aligned.
    static ui::Look caption() { return {.align = ui::Align::Center, .fontPt = 9, .back = Grey}; }
    static ui::Look amount() { return {.align = ui::Align::Right, .fontPt = 9, .back = White}; }
    static ui::Look value() { return {.align = ui::Align::Left, .fontPt = 9, .back = White}; }
    static ui::Look mark() { return {.align = ui::Align::Center, .fontPt = 9, .back = White}; }

    void showSpouse(int32_t spouseFlag);
    bool onFile(int32_t number) const;
    void stepEmployee(int delta);
    bool printable(printing::Document d);
    // One print: where the document went is told once, when that is not the printer chosen.
    void printDocument(const std::string &title, const std::function<void(ui::Printer &)> &print);
    void printSheetOf(printing::Document d);

  public:
    // ---- Name, post and date of birth ----
    ui::Label &Label39 = addLabel("Label39", "氏　名", {12, 14, 56, 24});
    ui::TextBox &Text1 = addText("Text1", {70, 12, 240, 26}, {.locked = true});
    ui::Label &Label31 = addLabel("Label31", "", {326, 14, 180, 24}, {.bold = true});
    ui::Label &Label50 = addLabel("Label50", "", {720, 14, 280, 24}, {.align = ui::Align::Right});

    // ---- The slip's amount row ----
    ui::Label &Label1 = addLabel("Label1", "種　　別", {12, 48, 160, 20}, caption());
    ui::Label &Label2 = addLabel("Label2", "支 払 金 額", {174, 48, 205, 20}, caption());
    ui::Label &Label3 = addLabel("Label3", "給与所得控除後の金額", {381, 48, 205, 20}, caption());
    ui::Label &Label4 = addLabel("Label4", "所得控除の額の合計額", {588, 48, 205, 20}, caption());
    ui::Label &Label5 = addLabel("Label5", "源泉徴収税額", {795, 48, 205, 20}, caption());
    ui::Label &Label6 = addLabel("Label6", "", {12, 70, 160, 24}, mark());
    ui::Label &Label7 = addLabel("Label7", "", {174, 70, 205, 24}, amount());
    ui::Label &Label8 = addLabel("Label8", "", {381, 70, 205, 24}, amount());
    ui::Label &Label9 = addLabel("Label9", "", {588, 70, 205, 24}, amount());
    ui::Label &Label10 = addLabel("Label10", "", {795, 70, 205, 24}, amount());

    // ---- Spouse, dependants, disabled persons and the deductions ----
    ui::Label &Label11_0 = addLabel("Label11_0", "配偶  者", {12, 104, 62, 42}, caption());
    ui::Label &Label11_1 = addLabel("Label11_1", "配偶者特別控除", {76, 104, 114, 42}, caption());
    ui::Label &Label11_2 =
        addLabel("Label11_2", "扶  養  家  族  数", {192, 104, 222, 20}, caption());
    ui::Label &Label12_0 = addLabel("Label12_0", "特定", {192, 126, 73, 20}, caption());
    ui::Label &Label12_1 = addLabel("Label12_1", "老人", {267, 126, 72, 20}, caption());
    ui::Label &Label13_0 = addLabel("Label13_0", "その他", {341, 126, 73, 20}, caption());
    ui::Label &Label13_2 = addLabel("Label13_2", "障 害 者", {416, 104, 140, 20}, caption());
    ui::Label &Label13_3 = addLabel("Label13_3", "特別", {416, 126, 69, 20}, caption());
    ui::Label &Label13_4 = addLabel("Label13_4", "その他", {487, 126, 69, 20}, caption());
    ui::Label &Label13_1 = addLabel("Label13_1", "社会保険料", {558, 104, 130, 20}, caption());
    ui::Label &Label30 = addLabel("Label30", "", {558, 126, 130, 20}, amount());
    ui::Label &Label13_5 = addLabel("Label13_5", "生命保険", {690, 104, 102, 42}, caption());
    ui::Label &Label13_6 = addLabel("Label13_6", "損害保険", {794, 104, 102, 42}, caption());
    ui::Label &Label13_7 = addLabel("Label13_7", "住宅取得控除", {898, 104, 102, 42}, caption());
    ui::Label &Label14 = addLabel("Label14", "", {12, 148, 62, 24}, mark());
    ui::Label &Label15 = addLabel("Label15", "", {76, 148, 114, 24}, amount());
    ui::Label &Label16 = addLabel("Label16", "", {192, 148, 73, 24}, amount());
    ui::Label &Label17 = addLabel("Label17", "", {267, 148, 72, 24}, amount());
    ui::Label &Label18 = addLabel("Label18", "", {341, 148, 73, 24}, amount());
    ui::Label &Label19 = addLabel("Label19", "", {416, 148, 69, 24}, amount());
    ui::Label &Label20 = addLabel("Label20", "", {487, 148, 69, 24}, amount());
    ui::Label &Label21 = addLabel("Label21", "", {558, 148, 130, 24}, amount());
    ui::Label &Label22 = addLabel("Label22", "", {690, 148, 102, 24}, amount());
    ui::Label &Label23 = addLabel("Label23", "", {794, 148, 102, 24}, amount());
    ui::Label &Label24 = addLabel("Label24", "", {898, 148, 102, 24}, amount());

    // ---- Spouse and dependants by name; the side amounts ----
    ui::Label &Label13_11 = addLabel("Label13_11", " 配偶者等:", {12, 184, 80, 24}, caption());
    ui::Label &Label28 = addLabel("Label28", "", {94, 184, 114, 24}, value());
    ui::Label &Label33 = addLabel("Label33", "", {210, 184, 114, 24}, value());
    ui::Label &Label34 = addLabel("Label34", "", {326, 184, 114, 24}, value());
    ui::Label &Label35 = addLabel("Label35", "", {442, 184, 114, 24}, value());
    ui::Label &Label36 = addLabel("Label36", "", {558, 184, 114, 24}, value());
    ui::Label &Label37 = addLabel("Label37", "", {674, 184, 114, 24}, value());
    ui::Label &Label13_8 = addLabel("Label13_8", "配偶者合計所得", {800, 184, 112, 24}, caption());
    ui::Label &Label25 = addLabel("Label25", "", {914, 184, 86, 24}, amount());
    ui::Label &Label13_9 = addLabel("Label13_9", "個人年金保険料", {800, 210, 112, 24}, caption());
    ui::Label &Label26 = addLabel("Label26", "", {914, 210, 86, 24}, amount());
    ui::Label &Label13_10 =
        addLabel("Label13_10", "旧長期損害保険料", {800, 236, 112, 24}, caption());
    ui::Label &Label27 = addLabel("Label27", "", {914, 236, 86, 24}, amount());

    // ---- The employee's own conditions ----
    ui::Label &Label13_12 =
        addLabel("Label13_12", "[本人の条件]", {12, 216, 100, 24}, {.fontPt = 9, .bold = true});
    ui::Label &Label29 = addLabel("Label29", "", {114, 216, 110, 24}, mark());
    ui::Label &Label46 = addLabel("Label46", "", {226, 216, 90, 24}, mark());
    ui::Label &Label47 = addLabel("Label47", "", {318, 216, 70, 24}, mark());
    ui::Label &Label41 = addLabel("Label41", "", {114, 242, 110, 24}, mark());
    ui::Label &Label48 = addLabel("Label48", "", {226, 242, 90, 24}, mark());
    ui::Label &Label49 = addLabel("Label49", "", {318, 242, 70, 24}, mark());
    ui::Label &Label45 = addLabel("Label45", "", {390, 242, 70, 24}, mark());

    // ---- Special remarks, the refund or shortfall, and the notes ----
    ui::Label &Label42 = addLabel("Label42", "", {12, 278, 660, 22}, value());
    ui::Label &Label43 = addLabel("Label43", "", {12, 302, 660, 22}, value());
    ui::Label &Label38 =
        addLabel("Label38", "", {800, 272, 112, 28}, {.align = ui::Align::Center, .bold = true});
    ui::Label &Label32 =
        addLabel("Label32", "", {914, 272, 86, 28}, {.align = ui::Align::Right, .bold = true});
    ui::Label &Label51 = addLabel("Label51", "", {12, 334, 160, 22}, {.fontPt = 9});
    ui::Label &Label52 = addLabel("Label52", "", {174, 334, 140, 22}, {.fontPt = 9});
    ui::Label &Label53 = addLabel("Label53", "", {330, 334, 200, 22}, {.fontPt = 9});
    ui::Label &Label54 = addLabel("Label54", "", {532, 334, 140, 22}, {.fontPt = 9});

    // ---- Printing ----
    ui::Frame &Frame2 = addFrame("Frame2", "各種の印刷", {12, 372, 330, 152});
    ui::CommandButton &Command16 =
        addCommand("Command16", "源泉徴収簿", {12, 26, 306, 32}, {.frame = "Frame2"});
    ui::CommandButton &Command17 =
        addCommand("Command17", "扶養控除等申告書", {12, 66, 306, 32}, {.frame = "Frame2"});
    ui::CommandButton &Command18 = addCommand("Command18", "保険控除 兼 配偶者特別控除申告書",
                                              {12, 106, 306, 32}, {.frame = "Frame2"});
    ui::CommandButton &Command1 =
        addCommand("Command1", "源泉徴収票のフォームのみ印刷", {356, 398, 290, 32});
    ui::CommandButton &Command12 = addCommand("Command12", "源泉徴収票の印刷", {356, 446, 290, 32});
    ui::Frame &Frame1 = addFrame("Frame1", "源泉徴収票", {660, 372, 340, 152});
    ui::CommandButton &Command11 =
        addCommand("Command11", "データのみ印刷", {12, 24, 200, 30}, {.frame = "Frame1"});
    ui::Label &Label55 = addLabel("Label55", "右側へ", {12, 68, 56, 22}, {.frame = "Frame1"});
    ui::TextBox &Text3 =
        addText("Text3", {70, 66, 60, 24}, {.align = ui::Align::Right, .frame = "Frame1"});
    ui::Label &Label56 =
        addLabel("Label56", " mm 移動する", {134, 68, 110, 22}, {.frame = "Frame1"});
    ui::Label &Label57 = addLabel("Label57", "下方へ", {12, 104, 56, 22}, {.frame = "Frame1"});
    ui::TextBox &Text6 =
        addText("Text6", {70, 102, 60, 24}, {.align = ui::Align::Right, .frame = "Frame1"});
    ui::Label &Label58 =
        addLabel("Label58", " mm 移動する", {134, 104, 110, 22}, {.frame = "Frame1"});
    ui::CommandButton &Command9 =
        addCommand("Command9", "クリア", {250, 66, 76, 60}, {.frame = "Frame1"});
    ui::Label &Label44 = addLabel("Label44", "※ 印刷はA4コピー用紙に印刷してください",
                                  {12, 536, 500, 24}, {.fore = Navy});

    // ---- Navigation ----
    ui::CommandButton &Command13 = addCommand("Command13", "前の人", {12, 574, 120, 34});
    ui::CommandButton &Command10 = addCommand("Command10", "次の人", {140, 574, 120, 34});
    ui::CommandButton &Command14 = addCommand("Command14", "初期画面に戻る", {276, 574, 170, 34});
    ui::CommandButton &Command2 = addCommand("Command2", "全員の一括印刷", {462, 574, 184, 34});
    ui::CommandButton &Command15 = addCommand("Command15", "終　　了", {860, 574, 140, 34});

    // ---- Hidden: the selection boxes, the form images and the commands run by code ----
    ui::TextBox &Text9 = addText("Text9", {12, 620, 40, 22}, {.visible = false});
    ui::TextBox &Text10 = addText("Text10", {56, 620, 40, 22}, {.visible = false});
    ui::TextBox &Text161 = addText("Text161", {100, 620, 40, 22}, {.visible = false});
    ui::TextBox &Text162 = addText("Text162", {144, 620, 40, 22}, {.visible = false});
    ui::Picture &Picture1 = addPicture("Picture1", {188, 620, 20, 20}, {.visible = false});
    ui::Picture &Picture2 = addPicture("Picture2", {212, 620, 20, 20}, {.visible = false});
    ui::Picture &Picture3 = addPicture("Picture3", {236, 620, 20, 20}, {.visible = false});
    ui::CommandButton &Command36 =
        addCommand("Command36", "nenGO", {260, 620, 60, 22}, {.visible = false});
    ui::CommandButton &Command5 =
        addCommand("Command5", "データ呼出", {324, 620, 60, 22}, {.visible = false});
    ui::CommandButton &Command3 =
        addCommand("Command3", "表示実行", {388, 620, 60, 22}, {.visible = false});
    ui::CommandButton &Command4 =
        addCommand("Command4", "配偶者あり", {452, 620, 60, 22}, {.visible = false});
    ui::CommandButton &Command6 =
        addCommand("Command6", "配偶者なし", {516, 620, 60, 22}, {.visible = false});
    ui::CommandButton &Command7 =
        addCommand("Command7", "クリア", {580, 620, 60, 22}, {.visible = false});
    ui::CommandButton &Command8 =
        addCommand("Command8", "特記事項呼出", {644, 620, 60, 22}, {.visible = false});
};
