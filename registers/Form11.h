#pragma once
#include "common/Screen.h"

#include <cstdint>
#include <initializer_list>
#include <array>
#include <string>

// Company registration: the CompanyFile of one company, written with its fixed defaults.
class Form11 : public ui::Screen {
  public:
    static constexpr const char *Name = "Form11";
    explicit Form11(ui::App &app);

    // Working tax-year tag, set by nenGO from Text24.
    std::string taxYearTag;
    // Fiscal year last computed by "事業年度"; written as lines 3 to 8.
    int32_t fiscalFromYear = 0, fiscalFromMonth = 0, fiscalFromDay = 0;
    int32_t fiscalToYear = 0, fiscalToMonth = 0, fiscalToDay = 0;

    // The name, tax place and telephone are printed: each box takes at most the characters
    // that still print at 5 pt in the narrowest cell they go to, full-width ones counted.
    static constexpr int NameLimit = 34;     // the slip's payer's name, before the phone: 61 mm
    static constexpr int TaxPlaceLimit = 44; // the two declarations' payer's address, 78 mm
    static constexpr int PhoneLimit = 15;    // the slip's bottom copies, after "(Tel) ": 28 mm

    // The four shown boxes first: Enter walks code, name, tax place, telephone.
    ui::TextBox &Text1 = addText("Text1", {128, 16, 80, 26}, {.align = ui::Align::Right});
    ui::TextBox &Text3 = addText("Text3", {160, 56, 400, 26}, {.maxLength = NameLimit});
    ui::TextBox &Text5 = addText("Text5", {160, 92, 400, 26}, {.maxLength = TaxPlaceLimit});
    ui::TextBox &Text12 = addText("Text12", {160, 128, 200, 26}, {.maxLength = PhoneLimit});
    ui::CommandButton &Command4 =
        addCommand("Command4", "登録実行", {160, 176, 140, 30}, {.bold = true});
    ui::CommandButton &Command10 = addCommand("Command10", "menu", {12, 176, 110, 30});

    // Row 1: clear, recall, the main screen's company, import.
    ui::CommandButton &Command9 = addCommand("Command9", "会社コード", {12, 16, 110, 26});
    ui::CommandButton &Command6 = addCommand("Command6", "会社呼出", {214, 16, 90, 26});
    ui::CommandButton &Command7 = addCommand("Command7", "DATA", {308, 16, 64, 26});
    ui::CommandButton &Command11 =
        addCommand("Command11", "法人税ファイルより呼出", {376, 16, 184, 26});

    // Rows 2 to 4: captions and the legal-form buttons.
    ui::Label &Label1 = addLabel("Label1", "法人名", {12, 60, 70, 22});
    ui::CommandButton &Command1 = addCommand("Command1", "㈱", {84, 56, 34, 26});
    ui::CommandButton &Command2 = addCommand("Command2", "㈲", {122, 56, 34, 26});
    ui::Label &Label2 = addLabel("Label2", "納税地", {12, 96, 140, 22});
    ui::Label &Label3 = addLabel("Label3", "電話番号", {12, 132, 140, 22});

    // The "*" marks of the required boxes and the notes below.
    ui::TextBox &Text26 = mark("Text26", {566, 16});
    ui::TextBox &Text27 = mark("Text27", {566, 56});
    ui::TextBox &Text28 = mark("Text28", {566, 92});
    ui::TextBox &Text29 = mark("Text29", {366, 128});
    ui::Label &Label4 = addLabel("Label4", "個人の場合は、会社を個人に読み替える。",
                                 {12, 222, 548, 22}, {.fore = 0xFF0000});
    ui::TextBox &Text30 = mark("Text30", {12, 252});
    ui::Label &Label5 =
        addLabel("Label5", "は登録必要事項。", {40, 254, 300, 22}, {.fore = 0xFF0000});

    // Hidden boxes: the rest of the record, the captions of the fiscal year and the
    // selection boxes.
    ui::TextBox &Text2 = hidden("Text2", 0, 0);   // company furigana
    ui::TextBox &Text6 = hidden("Text6", 1, 0);   // representative's furigana
    ui::TextBox &Text25 = hidden("Text25", 2, 0); // representative's name
    ui::TextBox &Text7 = hidden("Text7", 3, 0);   // representative's address
    ui::TextBox &Text8 = hidden("Text8", 4, 0);   // business type
    ui::TextBox &Text9 = hidden("Text9", 5, 0);   // tax office
    ui::TextBox &Text11 = hidden("Text11", 6, 0); // capital
    ui::TextBox &Text10 = hidden("Text10", 0, 1); // "自平成"
    ui::TextBox &Text13 = hidden("Text13", 1, 1);
    ui::TextBox &Text14 = hidden("Text14", 2, 1);
    ui::TextBox &Text15 = hidden("Text15", 3, 1); // fiscal year start day
    ui::TextBox &Text16 = hidden("Text16", 4, 1); // "至平成"
    ui::TextBox &Text17 = hidden("Text17", 5, 1);
    ui::TextBox &Text18 = hidden("Text18", 6, 1);
    ui::TextBox &Text19 = hidden("Text19", 0, 2);
    ui::TextBox &Text22 = hidden("Text22", 1, 2); // "平成"
    ui::TextBox &Text21 = hidden("Text21", 2, 2); // settlement year
    ui::TextBox &Text20 = hidden("Text20", 3, 2); // settlement month
    ui::TextBox &Text4 = hidden("Text4", 4, 2);   // settlement day
    ui::TextBox &Text23 = hidden("Text23", 5, 2); // company code from the main screen
    ui::TextBox &Text24 = hidden("Text24", 6, 2); // tax year
    ui::CommandButton &Command12 =
        addCommand("Command12", "個人", {380, 176, 60, 22}, {.visible = false});
    ui::CommandButton &Command3 =
        addCommand("Command3", "事業年度", {444, 176, 60, 22}, {.visible = false});
    ui::CommandButton &Command36 =
        addCommand("Command36", "nenGO", {508, 176, 60, 22}, {.visible = false});

    void Command4_Click();
    void Command12_Click();
    void Command3_Click();
    void Command9_Click();
    void Command1_Click();
    void Command2_Click();
    void Command10_Click();
    void Command36_Click();
    void Command6_Click();
    void Command7_Click();
    void Command11_Click();

  private:
    ui::TextBox &mark(const std::string &name, ui::Rect at);
    ui::TextBox &hidden(const std::string &name, int column, int row);
    bool storedTextsStorable();
    bool dataFoldersReady();
    void writeCompanyFile(int32_t code);
    // Which of lines 1 to 20 of a company file were read, by line number.
    using LinesRead = std::array<bool, 21>;
    void showNumbers(const std::array<int32_t, 11> &n, const LinesRead &read);
    struct StoredText {
        int line;
        const char *caption;
    };
    bool textsRecallable(const std::string &path, std::initializer_list<StoredText> texts,
                         const std::string &source, const char *title);
};
