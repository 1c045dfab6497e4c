#pragma once
#include "common/Screen.h"
#include "common/EmployeeCodes.h"
#include "store/Store.h"
#include "yearend/DependantDeduction.h"

#include <array>
#include <optional>
#include <cstdint>
#include <string>

// Dependants and the personal deductions of the employee, the spouse and up to five
// dependants; the basic and dependants deduction of the year-end adjustment.
class Form5 : public ui::Screen {
  public:
    static constexpr const char *Name = "Form5";
    explicit Form5(ui::App &app);

    // Folder part of every year file this screen reads or writes; set by nenGO.
    std::string dependantsYearTag;
    // Deduction amounts 1 to 17 (yen); 2, 3 and 5 are the employee's own conditions.
    dependants::Amounts dependantDeductionAmounts{};
    dependants::Counts conditionCounts{};
    dependants::WorkCounts conditionWorkCounts{};
    // The particulars of the spouse (1 to 8) and dependants 1 to 5 (9 to 48).
    std::array<std::string, 49> personTexts{};
    // The pair read from lines 73 and 74 of the record, shown in Text21 and Text26.
    std::array<int32_t, 3> zeroPair{};

    // The whole screen with its working values, held while the year-end computes a missing
    // record through it, then put back.
    struct Held {
        ui::Screen::Held screen;
        std::string yearTag;
        dependants::Amounts amounts{};
        dependants::Counts counts{};
        dependants::WorkCounts workCounts{};
        std::array<std::string, 49> persons{};
        std::array<int32_t, 3> pair{};
    };
    // Whether the clerk chose the employee's own condition here since the load.
    bool ownStatusChosen() const {
        return clerkChanged(Option1) || clerkChanged(Option2) || clerkChanged(Option12) ||
               clerkChanged(Option7);
    }
    Held hold() const {
        return {holdAll(),       dependantsYearTag,   dependantDeductionAmounts,
                conditionCounts, conditionWorkCounts, personTexts,
                zeroPair};
    }
    void putBack(const Held &h) {
        putBackAll(h.screen);
        dependantsYearTag = h.yearTag;
        dependantDeductionAmounts = h.amounts;
        conditionCounts = h.counts;
        conditionWorkCounts = h.workCounts;
        personTexts = h.persons;
        zeroPair = h.pair;
    }

    std::optional<int32_t> boxesKey() const override;
    std::vector<std::string> shownRecords(int32_t key) const override;
    void loadFromRecords() override;

    // Calculation and loading.
    void Command3_Click();
    void Command9_Click();
    void Command12_Click();
    void Command22_Click();
    // Marks of the conditions table.
    void Command1_Click();
    void Command2_Click();
    void Command25_Click();
    void Command26_Click();
    void Command27_Click();
    void Command13_Click();
    // 老・特 of dependant rows 1 to 5 and of the spouse, and the spouse's condition.
    void Command19_Click();
    void Command21_Click();
    void Command18_Click();
    void Command17_Click();
    void Command16_Click();
    void Command20_Click();
    void Command23_Click();
    // Status choices.
    void Option1_Click();
    void Option2_Click();
    void Option12_Click();
    void Option7_Click();
    void Option3_Click();
    void Option4_Click();
    void Option5_Click();
    void Option6_Click();
    // Persons, clears and the rest.
    void Command15_Click();
    void Command28_Click();
    void Command29_Click();
    void Command6_Click();
    void Command5_Click();
    void Command24_Click();
    void Command8_Click();
    void Command10_Click();
    void Command31_Click();
    void Command14_Click();
    void Command36_Click();

    // ---- The persons: the spouse's row and five dependants, first in tab order ----
    ui::Label &Label1 = addLabel("Label1", "氏　　　名", {104, 16, 150, 24}, header());
    ui::Label &Label2 = addLabel("Label2", "続柄", {258, 16, 64, 24}, header());
    ui::Label &Label3 = addLabel("Label3", "生年月日", {326, 16, 110, 24}, header());
    ui::Label &Label4 = addLabel("Label4", "老・特", {440, 16, 56, 24}, header());
    ui::Label &Label5 = addLabel("Label5", "職　業", {500, 16, 110, 24}, header());
    ui::Label &Label6 = addLabel("Label6", "住   　　　  　所", {614, 16, 250, 24}, header());
    ui::Label &Label7 = addLabel("Label7", "年間所得", {868, 16, 100, 24}, header());
    ui::Label &Label8 = addLabel("Label8", "その他", {972, 16, 120, 24}, header());

    ui::TextBox &Text13 = addText("Text13", cell(0, 0), entry(0, 0));
    ui::TextBox &Text14 = addText("Text14", cell(0, 1), entry(0, 1));
    ui::TextBox &Text15 = addText("Text15", cell(0, 2), entry(0, 2));
    ui::CommandButton &Command20 = addCommand("Command20", "", cell(0, 3));
    ui::TextBox &Text19 = addText("Text19", cell(0, 4), entry(0, 4));
    ui::TextBox &Text20 = addText("Text20", cell(0, 5), entry(0, 5));
    ui::TextBox &Text21 = addText("Text21", cell(0, 6), entry(0, 6));
    ui::TextBox &Text22 = addText("Text22", cell(0, 7), entry(0, 7));

    ui::Label &Label9 = addLabel("Label9", "扶\n\n養\n\n家\n\n族", {16, 72, 84, 136},
                                 {.align = ui::Align::Center, .back = 0xE0E0E0});
    ui::TextBox &Text24 = addText("Text24", cell(1, 0), entry(1, 0));
    ui::TextBox &Text25 = addText("Text25", cell(1, 1), entry(1, 1));
    ui::TextBox &Text5 = addText("Text5", cell(1, 2), entry(1, 2));
    ui::CommandButton &Command19 = addCommand("Command19", "", cell(1, 3));
    ui::TextBox &Text30 = addText("Text30", cell(1, 4), entry(1, 4));
    ui::TextBox &Text31 = addText("Text31", cell(1, 5), entry(1, 5));
    ui::TextBox &Text32 = addText("Text32", cell(1, 6), entry(1, 6));
    ui::TextBox &Text33 = addText("Text33", cell(1, 7), entry(1, 7));

    ui::TextBox &Text35 = addText("Text35", cell(2, 0), entry(2, 0));
    ui::TextBox &Text36 = addText("Text36", cell(2, 1), entry(2, 1));
    ui::TextBox &Text6 = addText("Text6", cell(2, 2), entry(2, 2));
    ui::CommandButton &Command21 = addCommand("Command21", "", cell(2, 3));
    ui::TextBox &Text41 = addText("Text41", cell(2, 4), entry(2, 4));
    ui::TextBox &Text42 = addText("Text42", cell(2, 5), entry(2, 5));
    ui::TextBox &Text43 = addText("Text43", cell(2, 6), entry(2, 6));
    ui::TextBox &Text44 = addText("Text44", cell(2, 7), entry(2, 7));

    ui::TextBox &Text46 = addText("Text46", cell(3, 0), entry(3, 0));
    ui::TextBox &Text47 = addText("Text47", cell(3, 1), entry(3, 1));
    ui::TextBox &Text12 = addText("Text12", cell(3, 2), entry(3, 2));
    ui::CommandButton &Command18 = addCommand("Command18", "", cell(3, 3));
    ui::TextBox &Text52 = addText("Text52", cell(3, 4), entry(3, 4));
    ui::TextBox &Text53 = addText("Text53", cell(3, 5), entry(3, 5));
    ui::TextBox &Text54 = addText("Text54", cell(3, 6), entry(3, 6));
    ui::TextBox &Text55 = addText("Text55", cell(3, 7), entry(3, 7));

    ui::TextBox &Text57 = addText("Text57", cell(4, 0), entry(4, 0));
    ui::TextBox &Text58 = addText("Text58", cell(4, 1), entry(4, 1));
    ui::TextBox &Text16 = addText("Text16", cell(4, 2), entry(4, 2));
    ui::CommandButton &Command17 = addCommand("Command17", "", cell(4, 3));
    ui::TextBox &Text63 = addText("Text63", cell(4, 4), entry(4, 4));
    ui::TextBox &Text64 = addText("Text64", cell(4, 5), entry(4, 5));
    ui::TextBox &Text65 = addText("Text65", cell(4, 6), entry(4, 6));
    ui::TextBox &Text66 = addText("Text66", cell(4, 7), entry(4, 7));

    ui::TextBox &Text68 = addText("Text68", cell(5, 0), entry(5, 0));
    ui::TextBox &Text69 = addText("Text69", cell(5, 1), entry(5, 1));
    ui::TextBox &Text17 = addText("Text17", cell(5, 2), entry(5, 2));
    ui::CommandButton &Command16 = addCommand("Command16", "", cell(5, 3));
    ui::TextBox &Text74 = addText("Text74", cell(5, 4), entry(5, 4));
    ui::TextBox &Text75 = addText("Text75", cell(5, 5), entry(5, 5));
    ui::TextBox &Text76 = addText("Text76", cell(5, 6), entry(5, 6));
    ui::TextBox &Text77 = addText("Text77", cell(5, 7), entry(5, 7));

    // The grid's clear at its corner and the spouse row's header.
    ui::CommandButton &Command8 = addCommand("Command8", "クリア", {16, 16, 84, 24});
    ui::CommandButton &Command24 = addCommand("Command24", "配偶者", {16, 44, 84, 24});

    // ---- The conditions table ----
    ui::Label &Label10 = addLabel("Label10", "扶養家族の条件", {16, 232, 504, 26}, header());
    ui::Label &Label11 = addLabel("Label11", "本人", {524, 232, 56, 26}, header());
    ui::Label &Label12 = addLabel("Label12", "配偶者", {584, 232, 56, 26}, header());
    ui::CommandButton &Command29 = addCommand("Command29", "　扶養　家族", {644, 232, 84, 26});
    ui::CommandButton &Command6 = addCommand("Command6", "合計", {732, 232, 84, 26});

    ui::Label &Label13 = addLabel("Label13", "障害者/勤労学生", rowLabel(0));
    ui::CommandButton &Command1 = addCommand("Command1", "", mark(0, 0));
    ui::CommandButton &Command25 = addCommand("Command25", "", mark(0, 1));
    ui::TextBox &Text91 = addText("Text91", count(0, 0), {.align = ui::Align::Right});
    ui::TextBox &Text92 = addText("Text92", count(0, 1), total());

    ui::Label &Label14 = addLabel("Label14", "特別障害者", rowLabel(1));
    ui::CommandButton &Command2 = addCommand("Command2", "", mark(1, 0));
    ui::CommandButton &Command26 = addCommand("Command26", "", mark(1, 1));
    ui::TextBox &Text90 = addText("Text90", count(1, 0), {.align = ui::Align::Right});
    ui::TextBox &Text96 = addText("Text96", count(1, 1), total());

    ui::Label &Label15 = addLabel("Label15", "同居特別障害者", rowLabel(2));
    ui::CommandButton &Command27 = addCommand("Command27", "", mark(2, 1));
    ui::TextBox &Text89 = addText("Text89", count(2, 0), {.align = ui::Align::Right});
    ui::TextBox &Text100 = addText("Text100", count(2, 1), total());

    ui::Label &Label16 = addLabel("Label16", "老 人 扶 養", rowLabel(3));
    ui::Label &Label20 = addLabel("Label20", "７０歳以上（昭和７年１月１日以前生まれ）", note(3));
    ui::CommandButton &Command13 = addCommand("Command13", "", mark(3, 1));
    ui::TextBox &Text88 = addText("Text88", count(3, 0), {.align = ui::Align::Right});
    ui::TextBox &Text51 = addText("Text51", count(3, 1), total());

    ui::Label &Label17 = addLabel("Label17", "特定扶養家族", rowLabel(4));
    ui::Label &Label21 =
        addLabel("Label21", "昭和５４年１月２日から昭和６１年１月１日までの間の生まれ", note(4));
    ui::TextBox &Text87 = addText("Text87", count(4, 0), {.align = ui::Align::Right});
    ui::TextBox &Text59 = addText("Text59", count(4, 1), total());

    ui::Label &Label18 = addLabel("Label18", "同居老親等", rowLabel(5));
    ui::TextBox &Text86 = addText("Text86", count(5, 0), {.align = ui::Align::Right});
    ui::TextBox &Text70 = addText("Text70", count(5, 1), total());

    ui::Label &Label19 = addLabel("Label19", "総合計（本人も１人として計算）", {16, 446, 504, 26});
    ui::TextBox &Text82 = addText("Text82", count(6, 1), total());

    // ---- Persons, statuses and the total ----
    ui::Frame &Frame1 = addFrame("Frame1", "扶養家族の人数合計", {840, 232, 252, 120});
    ui::TextBox &Text48 =
        addText("Text48", {12, 26, 70, 24}, {.align = ui::Align::Right, .frame = "Frame1"});
    ui::CommandButton &Command15 =
        addCommand("Command15", "1人", {88, 25, 60, 26}, {.frame = "Frame1"});
    ui::CommandButton &Command28 =
        addCommand("Command28", "c", {154, 25, 40, 26}, {.frame = "Frame1"});
    ui::TextBox &Text49 =
        addText("Text49", {12, 58, 228, 50},
                {.visible = false, .frame = "Frame1", .multiline = true, .locked = true});
    ui::TextBox &Text18 =
        addText("Text18", {12, 58, 228, 24}, {.frame = "Frame1", .fore = 0xC00000, .locked = true});
    ui::TextBox &Text40 =
        addText("Text40", {12, 84, 228, 24}, {.frame = "Frame1", .fore = 0xC00000, .locked = true});

    ui::Frame &Frame2 = addFrame("Frame2", "本人の条件", {840, 360, 252, 58});
    ui::TextBox &Text50 = addText("Text50", {12, 24, 228, 24},
                                  {.align = ui::Align::Center, .frame = "Frame2", .locked = true});

    ui::Frame &Frame3 = addFrame("Frame3", "配偶者の条件", {840, 426, 252, 58});
    ui::CommandButton &Command23 =
        addCommand("Command23", "条件変更", {12, 23, 228, 26}, {.frame = "Frame3"});

    ui::Label &Label22 = addLabel("Label22", "扶養控除額合計", {16, 496, 150, 28},
                                  {.align = ui::Align::Center, .bold = true, .back = 0xE0E0E0});
    ui::TextBox &Text23 =
        addText("Text23", {170, 494, 220, 30},
                {.align = ui::Align::Center, .fontPt = 12, .bold = true, .locked = true});

    ui::CommandButton &Command10 = addCommand("Command10", "クリア", {16, 544, 120, 30});
    ui::CommandButton &Command9 = addCommand("Command9", "データ呼出", {144, 544, 120, 30});
    ui::CommandButton &Command12 = addCommand("Command12", "前年度データ取込", {272, 544, 150, 30});
    ui::CommandButton &Command3 =
        addCommand("Command3", "計算実行", {430, 544, 120, 30}, {.bold = true});
    ui::CommandButton &Command31 = addCommand("Command31", "扶養控除の参照", {558, 544, 150, 30});
    ui::CommandButton &Command14 = addCommand("Command14", "END", {972, 544, 120, 30});

    // ---- Hidden: status choices (one option group) ----
    ui::OptionButton &Option1 =
        addOption("Option1", "障害・寡婦学生等", hidden(120), {.visible = false});
    ui::OptionButton &Option2 = addOption("Option2", "特別障害者", hidden(120), {.visible = false});
    ui::OptionButton &Option12 = addOption("Option12", "特別寡婦", hidden(120), {.visible = false});
    ui::OptionButton &Option7 = addOption("Option7", "老年者", hidden(120), {.visible = false});
    ui::OptionButton &Option3 = addOption("Option3", "障害・学生", hidden(120), {.visible = false});
    ui::OptionButton &Option4 = addOption("Option4", "特別障害者", hidden(120), {.visible = false});
    ui::OptionButton &Option5 =
        addOption("Option5", "同居特別障害者", hidden(120), {.visible = false});
    ui::OptionButton &Option6 = addOption("Option6", "老人扶養", hidden(120), {.visible = false});

    // ---- Hidden: click counters, flags and extra counts of the marks ----
    ui::TextBox &Text84 = addText("Text84", hidden(), {.visible = false}); // Command1
    ui::TextBox &Text80 = addText("Text80", hidden(), {.visible = false});
    ui::TextBox &Text85 = addText("Text85", hidden(), {.visible = false}); // Command2
    ui::TextBox &Text81 = addText("Text81", hidden(), {.visible = false});
    ui::TextBox &Text104 = addText("Text104", hidden(), {.visible = false}); // Command25
    ui::TextBox &Text108 = addText("Text108", hidden(), {.visible = false});
    ui::TextBox &Text103 = addText("Text103", hidden(), {.visible = false}); // Command26
    ui::TextBox &Text107 = addText("Text107", hidden(), {.visible = false});
    ui::TextBox &Text102 = addText("Text102", hidden(), {.visible = false}); // Command27
    ui::TextBox &Text106 = addText("Text106", hidden(), {.visible = false});
    ui::TextBox &Text101 = addText("Text101", hidden(), {.visible = false}); // Command13
    ui::TextBox &Text105 = addText("Text105", hidden(), {.visible = false});
    ui::TextBox &Text94 =
        addText("Text94", hidden(), {.visible = false}); // 本人 entries: no part in the totals
    ui::TextBox &Text93 = addText("Text93", hidden(), {.visible = false});
    ui::TextBox &Text99 =
        addText("Text99", hidden(), {.visible = false}); // 配偶者 entries of four rows
    ui::TextBox &Text98 = addText("Text98", hidden(), {.visible = false});
    ui::TextBox &Text97 = addText("Text97", hidden(), {.visible = false});
    ui::TextBox &Text95 = addText("Text95", hidden(), {.visible = false});
    // The 老・特 category of each person as stored, and the click counter all 老・特 buttons
    // and "条件変更" share.
    ui::TextBox &Text39 = addText("Text39", hidden(), {.visible = false});
    ui::TextBox &Text38 = addText("Text38", hidden(), {.visible = false});
    ui::TextBox &Text37 = addText("Text37", hidden(), {.visible = false});
    ui::TextBox &Text34 = addText("Text34", hidden(), {.visible = false});
    ui::TextBox &Text29 = addText("Text29", hidden(), {.visible = false});
    ui::TextBox &Text28 = addText("Text28", hidden(), {.visible = false});
    ui::TextBox &Text45 = addText("Text45", hidden(), {.visible = false});
    ui::TextBox &Text26 = addText("Text26", hidden(), {.visible = false});
    // The selection and the year.
    ui::TextBox &Text73 = addText("Text73", hidden(), {.visible = false});
    ui::TextBox &Text161 = addText("Text161", hidden(), {.visible = false});
    ui::TextBox &Text162 = addText("Text162", hidden(), {.visible = false});
    ui::CommandButton &Command5 = addCommand("Command5", "配偶者", hidden(), {.visible = false});
    ui::CommandButton &Command22 = addCommand("Command22", "表示", hidden(), {.visible = false});
    ui::CommandButton &Command36 = addCommand("Command36", "nenGO", hidden(), {.visible = false});

  private:
    // Layout of the grids.
    static constexpr int ColumnX[8] = {104, 258, 326, 440, 500, 614, 868, 972};
    static constexpr int ColumnW[8] = {150, 64, 110, 56, 110, 250, 100, 120};
    static ui::Rect cell(int row, int column) {
        return {ColumnX[column], 44 + 28 * row, ColumnW[column], 24};
    }
    static ui::Rect rowLabel(int row) { return {16, 262 + 30 * row, 150, 26}; }
    static ui::Rect note(int row) { return {170, 262 + 30 * row, 350, 26}; }
    static ui::Rect mark(int row, int column) {
        return {524 + 60 * column, 262 + 30 * row, 56, 26};
    }
    static ui::Rect count(int row, int column) {
        return {644 + 88 * column, 263 + 30 * row, 84, 24};
    }
    static ui::Rect hidden(int w = 40) { return {0, 0, w, 22}; }
    static ui::Look header() { return {.align = ui::Align::Center, .back = 0xE0E0E0}; }
    // The persons' texts are printed on the dependants declaration, their names on the slip
    // too: a box takes at most the characters that still print at 5 pt in the narrowest cell
    // it goes to, full-width ones counted. The name's is the room before the next name in the
    // slip's 摘要 (14 mm); the others are the declaration's columns. The spouse's relationship
    // and income are not kept, so not printed.
    static constexpr int ColumnLimit[8] = {7, 9, 20, 0, 8, 30, 10, 24};
    static ui::Look entry(int row, int column) {
        const bool printed = row > 0 || (column != 1 && column != 6);
        return {.align = column == 6 ? ui::Align::Right : ui::Align::Left,
                .maxLength = printed ? ColumnLimit[column] : 0};
    }
    static ui::Look total() {
        return {.align = ui::Align::Right, .back = 0xF0F0F0, .locked = true};
    }

    // The 47 boxes of the persons by personTexts element; element 7 (Text21) is never
    // copied.
    std::array<ui::TextBox *, 49> personBoxes();
    // One more click on a counter box: unreadable counts as 0, 32,767 starts again at 1.
    static int32_t nextCount(ui::TextBox &counter);
    void toggle(ui::CommandButton &button, ui::TextBox &counter, ui::TextBox &flag);
    void ageCategory(ui::CommandButton &button, ui::TextBox &flag);
    // Selects a choice of this screen; one already selected runs its procedure again, so the
    // amount it stands for is restored after a clear.
    void choose(ui::OptionButton &option);
    void showTotal(int32_t amount);
    void showNoTotal(const std::string &text);
    // Lines 10 to 16 of the EmployeeFile: attributes 1 to 7, as far as the file gives them
    // (the others stay empty). The file's damage is told only when it reaches them: the rest
    // of the file is its readers' to tell. Raises rt::RtError for a date beyond its range.
    struct Attributes {
        store::Status status = store::Status::Missing;
        bool complete = false; // all seven read
        std::array<std::string, 8> values;
    };
    static Attributes readAttributes(int32_t key, bool smallDates);
    int32_t selectedKey() const;
    // The two loaders' common steps; the caller presses the calculation or not. False when
    // the screen does not show a whole record: no employee named, no EmployeeFile, or a
    // record missing or damaged (a damaged one shows what can still be read of it).
    bool load(const std::string &tag, bool previousYear);
    // The employee whose record the screen shows since its last load; the calculation does
    // not store it under another one chosen since.
};
