#pragma once
#include "common/Screen.h"
#include "store/Kind.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

// Employee registration: the EmployeeFile of one employee of the current company, with the
// choices of status, attributes and pay kind, the special remarks and the next free number.
class Form6 : public ui::Screen {
  public:
    static constexpr const char *Name = "Form6";
    explicit Form6(ui::App &app);

    void Form_Load() override;

    // Working tax-year tag, from Text3 (nenGO, the load and the clear).
    std::string taxYearTag;
    std::string birthEra;
    // Elements 1 to 18 and 1 to 4; element 0 is unused.
    std::array<std::string, 19> attributes;
    std::array<std::string, 5> payKind;
    // The working selection, left by the registration and the number search.
    int32_t companyCode = 0;
    int32_t employeeNumber = 0;
    int32_t employeeKey = 0;
    // Where the number search stopped: the next free employee number.
    int32_t nextFreeNumber = 1;

    // Frames first, so their contents have a place.
    ui::Frame &Frame1 = addFrame("Frame1", "生年月日", {12, 176, 606, 58});
    ui::Frame &Frame2 = addFrame("Frame2", "役職", {12, 242, 606, 58});
    ui::Frame &Frame3 = addFrame("Frame3", "本人の状況", {12, 308, 606, 172});
    ui::Frame &Frame7 = addFrame("Frame7", "特記事項　(前職等の記述）", {12, 490, 606, 96});
    ui::Frame &Frame4 = addFrame("Frame4", "該当事項", {632, 46, 356, 96});
    ui::Frame &Frame5 = addFrame("Frame5", "中途就職・退職", {632, 150, 356, 92});
    ui::Frame &Frame6 = addFrame("Frame6", "給与の種類", {632, 250, 356, 92});

    // Captions.
    ui::Label &Label1 = addLabel("Label1", "フリガナ", {12, 50, 100, 22});
    ui::Label &Label2 = addLabel("Label2", "氏　　名", {12, 82, 100, 22});
    ui::Label &Label3 = addLabel("Label3", "年", {354, 26, 20, 22}, {.frame = "Frame1"});
    ui::Label &Label4 = addLabel("Label4", "月", {422, 26, 20, 22}, {.frame = "Frame1"});
    ui::Label &Label5 = addLabel("Label5", "日", {490, 26, 20, 22}, {.frame = "Frame1"});
    ui::Label &Label6 = note("Label6", "合計所得５００万円以下の人", 52);
    ui::Label &Label7 = note("Label7", "扶養親族を有し、合計所得５００万円以下の人", 80);
    ui::Label &Label8 = note("Label8", "生計を一にする子を有し、合計所得５００万円以下の人", 108);
    ui::Label &Label9 =
        note("Label9", "給与収入が１３０万円以下、かつ給与以外の合計所得１０万円以下の人", 136);
    ui::Label &Label10 = addLabel("Label10", "年", {58, 60, 20, 22}, {.frame = "Frame5"});
    ui::Label &Label11 = addLabel("Label11", "月", {126, 60, 20, 22}, {.frame = "Frame5"});
    ui::Label &Label12 = addLabel("Label12", "日", {194, 60, 20, 22}, {.frame = "Frame5"});

    // What is typed here is printed: each box takes at most the characters that still print at
    // 5 pt in the narrowest cell they go to, full-width ones counted.
    static constexpr int FuriganaLimit = 20; // the ledger's furigana, 37 mm
    static constexpr int NameLimit = 18;     // the slip's 氏名, 33 mm
    static constexpr int AddressLimit = 32;  // the slip's address, 58 mm
    // The slip's 摘要 cell, 70 mm. Where the dependants' names leave too little room beside
    // them, the remarks print under the names, across the cell.
    static constexpr int RemarksLimit = 39;
    // The birth date's figures and the month and day of joining or leaving: two characters,
    // which the slip's cells hold at their own size.
    static constexpr int DateLimit = 2;

    // The boxes and "登録実行" (the tab order is set with the screen).
    ui::TextBox &Text5 = addText("Text5", {116, 12, 60, 26}, {.align = ui::Align::Right});
    ui::TextBox &Text6 = addText("Text6", {116, 46, 360, 26}, {.maxLength = FuriganaLimit});
    ui::TextBox &Text7 = addText("Text7", {116, 78, 360, 26}, {.maxLength = NameLimit});
    ui::TextBox &Text8 = addText("Text8", {116, 110, 502, 26}, {.maxLength = AddressLimit});
    ui::TextBox &Text15 = addText("Text15", {116, 142, 502, 26}, {.maxLength = AddressLimit});
    ui::TextBox &Text9 = addText("Text9", {300, 22, 50, 26}, dateLook("Frame1"));
    ui::TextBox &Text10 = addText("Text10", {378, 22, 40, 26}, dateLook("Frame1"));
    ui::TextBox &Text11 = addText("Text11", {446, 22, 40, 26}, dateLook("Frame1"));
    ui::TextBox &Text20 =
        addText("Text20", {10, 24, 500, 26}, {.frame = "Frame7", .maxLength = RemarksLimit});
    ui::TextBox &Text21 =
        addText("Text21", {10, 56, 500, 26}, {.frame = "Frame7", .maxLength = RemarksLimit});
    ui::CommandButton &Command3 =
        addCommand("Command3", "登録実行", {818, 354, 170, 32}, {.bold = true});

    // Birth era.
    ui::OptionButton &Option1 = addOption("Option1", "明治", {10, 24, 64, 24}, {.frame = "Frame1"});
    ui::OptionButton &Option2 = addOption("Option2", "大正", {78, 24, 64, 24}, {.frame = "Frame1"});
    ui::OptionButton &Option3 =
        addOption("Option3", "昭和", {146, 24, 64, 24}, {.frame = "Frame1"});
    ui::OptionButton &Option4 =
        addOption("Option4", "平成", {214, 24, 64, 24}, {.frame = "Frame1"});

    // Post.
    ui::OptionButton &Option6 =
        addOption("Option6", "代表取締役", {10, 24, 110, 24}, {.frame = "Frame2"});
    ui::OptionButton &Option7 =
        addOption("Option7", "取締役", {124, 24, 80, 24}, {.frame = "Frame2"});
    ui::OptionButton &Option8 =
        addOption("Option8", "監査役", {208, 24, 80, 24}, {.frame = "Frame2"});
    ui::OptionButton &Option9 =
        addOption("Option9", "役職なし", {292, 24, 92, 24}, {.frame = "Frame2"});
    ui::TextBox &Text16 = addText("Text16", {390, 22, 206, 26}, {.frame = "Frame2"});

    // Personal status.
    ui::OptionButton &Option11 =
        addOption("Option11", "特別障害", {10, 24, 100, 24}, {.frame = "Frame3"});
    ui::OptionButton &Option12 =
        addOption("Option12", "障害者", {116, 24, 90, 24}, {.frame = "Frame3"});
    ui::OptionButton &Option22 =
        addOption("Option22", "該当なし", {212, 24, 100, 24}, {.frame = "Frame3"});
    ui::OptionButton &Option13 =
        addOption("Option13", "寡　婦", {10, 52, 100, 24}, {.frame = "Frame3"});
    ui::OptionButton &Option14 =
        addOption("Option14", "特別寡婦", {10, 80, 100, 24}, {.frame = "Frame3"});
    ui::OptionButton &Option15 =
        addOption("Option15", "寡　夫", {10, 108, 100, 24}, {.frame = "Frame3"});
    ui::OptionButton &Option16 =
        addOption("Option16", "勤労学生", {10, 136, 100, 24}, {.frame = "Frame3"});

    // Attributes.
    ui::CheckBox &Check2 = addCheck("Check2", "未成年者", {10, 24, 100, 24}, {.frame = "Frame4"});
    ui::CheckBox &Check4 = addCheck("Check4", "死亡退職", {120, 24, 100, 24}, {.frame = "Frame4"});
    ui::CheckBox &Check6 = addCheck("Check6", "外国人", {230, 24, 100, 24}, {.frame = "Frame4"});
    ui::CheckBox &Check3 = addCheck("Check3", "乙  欄", {10, 56, 100, 24}, {.frame = "Frame4"});
    ui::CheckBox &Check5 = addCheck("Check5", "災害者", {120, 56, 100, 24}, {.frame = "Frame4"});
    ui::CommandButton &Command2 =
        addCommand("Command2", "該当なし", {240, 54, 100, 26}, {.frame = "Frame4"});

    // Joining or leaving during the year.
    ui::OptionButton &Option20 =
        addOption("Option20", "就　職", {10, 24, 90, 24}, {.frame = "Frame5"});
    ui::OptionButton &Option21 =
        addOption("Option21", "退　職", {104, 24, 90, 24}, {.frame = "Frame5"});
    ui::OptionButton &Option24 =
        addOption("Option24", "該当なし", {198, 24, 100, 24}, {.frame = "Frame5"});
    ui::TextBox &Text12 =
        addText("Text12", {10, 56, 44, 26}, {.align = ui::Align::Right, .frame = "Frame5"});
    ui::TextBox &Text13 = addText("Text13", {82, 56, 40, 26}, dateLook("Frame5"));
    ui::TextBox &Text14 = addText("Text14", {150, 56, 40, 26}, dateLook("Frame5"));

    // Pay kind.
    ui::OptionButton &Option5 =
        addOption("Option5", "役員報酬", {10, 24, 110, 24}, {.frame = "Frame6"});
    ui::OptionButton &Option26 =
        addOption("Option26", "給与賞与", {124, 24, 110, 24}, {.frame = "Frame6"});
    ui::OptionButton &Option27 =
        addOption("Option27", "給　　　与", {10, 56, 110, 24}, {.frame = "Frame6"});
    ui::OptionButton &Option28 =
        addOption("Option28", "専従者給与", {124, 56, 110, 24}, {.frame = "Frame6"});

    // Buttons.
    ui::CommandButton &Command5 =
        addCommand("Command5", "クリア", {520, 24, 76, 26}, {.frame = "Frame7"});
    ui::CommandButton &Command6 = addCommand("Command6", "クリア", {632, 354, 170, 32});
    ui::CommandButton &Command11 = addCommand("Command11", "個人コード", {12, 12, 100, 26});
    ui::CommandButton &Command4 = addCommand("Command4", "呼び出し", {182, 12, 90, 26});
    ui::CommandButton &Command1 = addCommand("Command1", "DATA", {276, 12, 70, 26});
    ui::CommandButton &Command14 = addCommand("Command14", "ラストナンバー", {350, 12, 130, 26});
    ui::CommandButton &Command15 = addCommand("Command15", "前の人", {486, 12, 64, 26});
    ui::CommandButton &Command16 = addCommand("Command16", "次の人", {554, 12, 64, 26});
    ui::CommandButton &Command17 = addCommand("Command17", "住所(上欄)", {12, 110, 100, 26});
    ui::CommandButton &Command18 = addCommand("Command18", "住所(下欄)", {12, 142, 100, 26});
    ui::CommandButton &Command10 = addCommand("Command10", "END", {818, 554, 170, 32});

    // Hidden: the status and attribute kept outside the frames, the selection boxes and the
    // subroutines.
    ui::OptionButton &Option10 =
        addOption("Option10", "老年者", {632, 404, 90, 24}, {.visible = false});
    ui::CheckBox &Check1 = addCheck("Check1", "夫あり", {726, 404, 90, 24}, {.visible = false});
    ui::TextBox &Text1 = addText("Text1", {632, 434, 40, 22}, {.visible = false});
    ui::TextBox &Text2 = addText("Text2", {676, 434, 40, 22}, {.visible = false});
    ui::TextBox &Text3 = addText("Text3", {720, 434, 40, 22}, {.visible = false});
    ui::TextBox &Text4 = addText("Text4", {764, 434, 40, 22}, {.visible = false});
    ui::CommandButton &Command8 =
        addCommand("Command8", "特記事項呼出", {632, 462, 110, 22}, {.visible = false});
    ui::CommandButton &Command9 =
        addCommand("Command9", "特記事項登録", {746, 462, 110, 22}, {.visible = false});
    ui::CommandButton &Command12 =
        addCommand("Command12", "一部クリア", {632, 488, 110, 22}, {.visible = false});
    ui::CommandButton &Command13 =
        addCommand("Command13", "LastNumber", {746, 488, 110, 22}, {.visible = false});
    ui::CommandButton &Command36 =
        addCommand("Command36", "nenGO", {860, 488, 60, 22}, {.visible = false});

    // Registration.
    void Command3_Click();
    void Command3_KeyPress(int &keyAscii);
    void Command12_Click();

    // Status, attributes, joining or leaving, pay kind, post and era.
    void Option1_Click();
    void Option2_Click();
    void Option3_Click();
    void Option4_Click();
    void Option5_Click();
    void Option6_Click();
    void Option7_Click();
    void Option8_Click();
    void Option9_Click();
    void Option10_Click();
    void Option11_Click();
    void Option12_Click();
    void Option13_Click();
    void Option14_Click();
    void Option15_Click();
    void Option16_Click();
    void Option20_Click();
    void Option21_Click();
    void Option22_Click();
    void Option24_Click();
    void Option26_Click();
    void Option27_Click();
    void Option28_Click();
    void Check1_Click();
    void Check2_Click();
    void Check3_Click();
    void Check4_Click();
    void Check5_Click();
    void Check6_Click();
    void Command2_Click();
    void Command5_Click();
    void Command6_Click();

    // Special remarks.
    void Command8_Click();
    void Command9_Click();
    // Whether the last special-remarks save wrote its records; a registration that could not
    // write them neither beeps nor clears.
    bool remarksStored_ = false;
    // The kinds of the records that save failed to write, told as a failure; empty where it
    // wrote them or the operator's answer kept them.
    std::vector<store::Kind> remarksNotWritten_;
    // A registration whose remarks save failed: the employee record stands, told with what was
    // not saved.
    void tellRegisteredWithoutRemarks();
    // The remarks record whose lines a recall put into the remarks boxes, and the lines the
    // screen itself last put there: a registration writes the remarks over a stored record
    // only when they are that record's own or the operator's.
    std::optional<store::RecordId> shownRemarks_;
    std::pair<std::string, std::string> remarksPut_{"　", "　"};

    // Next free number.
    void Command13_Click();
    void Command14_Click();

    // Recall, the steps to the previous and next employee and the small buttons.
    void Command4_Click();
    void Command1_Click();
    void Command15_Click();
    void Command16_Click();
    void Command11_Click();
    void Command17_Click();
    void Command18_Click();
    void Command10_Click();

    void Command36_Click();

  private:
    ui::Label &note(const std::string &name, const std::string &text, int y);
    static ui::Look dateLook(const char *frame) {
        return {.align = ui::Align::Right, .frame = frame, .maxLength = DateLimit};
    }
    void takeYearFromBox();
    void resetChoices();
    void chooseStatus(ui::OptionButton &self, int element, const char *text,
                      const char *dependantsOption);
    void choosePayKind(ui::OptionButton &self, int element, const char *text);
    void choosePost(ui::OptionButton &self, const char *text);
    void storeCheck(ui::CheckBox &box, int element, const char *text);
    bool storedTextsStorable();
    bool dataFoldersReady();
    bool writeEmployeeFile();
    void proposeNextNumber();
    void endWithNextNumber();
    void startNextEmployee();
    void stepEmployee(int step);
};
