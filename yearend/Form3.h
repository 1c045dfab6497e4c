#pragma once
#include "common/Screen.h"
#include "common/EmployeeCodes.h"
#include "ledger/LedgerTable.h"
#include "yearend/AnnualTax.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>

// The year-end adjustment of one employee: the year's pay and tax from the ledger beside the
// declared deductions, and the annual tax computed from them.
class Form3 : public ui::Screen {
  public:
    static constexpr const char *Name = "Form3";
    explicit Form3(ui::App &app);

    // Folder part of every year file this screen reads or writes; set by nenGO.
    std::string taxYearTag;
    // The company and employee last read from the selection boxes.
    int16_t companyCode = 0;
    int16_t employeeNumber = 0;

    // The values of the last adjustment or decline, whichever employee it was for.
    yearend::AdjustmentValues values;
    // The YearEndResultRecord of the employee whose pay totals (lines 1, 2, 4, 20) and whose
    // results (lines 6, 14 to 18) `values` holds; empty before the first adjustment.
    std::string totalsOwner;
    std::string resultsOwner;

    // The inputs as last loaded, each kind from the last employee whose file could be read.
    LedgerTable ledgerTable;
    std::array<std::string, 19> ledgerDayTexts;     // 1 to 18
    std::array<std::string, 64> insuranceTexts;     // lines 1-30, 41-54
    std::array<int32_t, 64> insuranceAmounts{};     // lines 31-40, 55-63
    std::array<int32_t, 26> dependantsAmounts{};    // lines 1-25
    std::array<std::string, 73> dependantsTexts;    // lines 26-72
    std::array<int32_t, 11> spouseHousingAmounts{}; // lines 1-4, 7-10
    std::array<std::string, 7> spouseHousingTexts;  // lines 5-6

    void Command36_Click();
    void Command6_Click();
    void Command10_Click();
    void Command1_Click();
    void Command7_Click();
    void Command9_Click();

  private:
    struct Employee {
        int16_t companyCode = 0;
        int16_t employeeNumber = 0;
        int32_t key = 0;
    };
    // The selection boxes; raises rt::RtError when they do not name an employee this screen
    // can hold.
    Employee readEmployee();
    std::string resultRecordPath(const Employee &e) const;
    int ledgerIndexOf(const Employee &e) const;
    void loadLedger(const Employee &e, int index);
    void loadInsurance(const Employee &e);
    void loadDependants(const Employee &e);
    void loadSpouseHousing(const Employee &e);
    // Input records of the employee that exist but cannot be read (until their own screens
    // replace them): told again, and true when there is one. An adjustment computed from them
    // would store a wrong tax.
    bool inputsDamaged(const Employee &e, std::initializer_list<int> kinds);
    void showYearCaption();
    // Another employee is loaded: what the last adjustment or decline showed is not theirs.
    void forgetOutcome();
    // The checks before a result is stored for the boxes' employee: the codes lie within
    // their ranges and name the employee the screen was last loaded for.
    bool mayStoreFor(const std::string &title);
    // The adjustment loads its inputs afresh whoever runs it: what it stores is what it shows.
    bool clerkSeesWhatIsStored() const override { return true; }
    std::optional<int32_t> boxesKey() const override;
    // The adjustment's inputs: one saved since the load leaves the shown figures behind it.
    std::vector<std::string> shownRecords(int32_t key) const override;
    void loadFromRecords() override;
    // A decline that runs the adjustment first (see Command7_Click).
    bool adjustingForDecline_ = false;
    // The result record of the employee whose adjustment was refused last (inputs that cannot
    // be read, amounts beyond the limits), and in which operation: a decline that follows keeps
    // the stored result rather than storing totals it has not got.
    std::string refusedFor_;
    unsigned long refusedIn_ = 0;
    void refuseAdjustment(const std::string &path, const std::string &status);

    static int rowTop(int row);
    static int rowHeight(int row);
    static ui::Rect captionPlace(int row);
    static ui::Rect acrossPlace(int row);
    static ui::Rect valuePlace(int row, int column);
    static ui::Rect besidePlace(int row, int width);
    static ui::Look captionLook(int back);
    static ui::Look valueLook(int back);

  public:
    ui::CommandButton &Command6 = addCommand("Command6", "ク    リ   ア", captionPlace(0));
    ui::TextBox &Text52 = addText("Text52", valuePlace(0, 0), captionLook(0xE0E0E0));
    ui::TextBox &Text53 = addText("Text53", valuePlace(0, 1), captionLook(0xE0E0E0));
    // The ledger's year totals: salaries, bonuses, all pay.
    ui::TextBox &Text3 = addText("Text3", captionPlace(1), captionLook(0xE0E0E0));
    ui::TextBox &Text2 = addText("Text2", valuePlace(1, 0), valueLook(0xE0E0E0));
    ui::TextBox &Text22 = addText("Text22", valuePlace(1, 1), valueLook(0xE0E0E0));
    ui::TextBox &Text4 = addText("Text4", captionPlace(2), captionLook(0xE0E0E0));
    ui::TextBox &Text23 = addText("Text23", valuePlace(2, 0), valueLook(0xE0E0E0));
    ui::TextBox &Text24 = addText("Text24", valuePlace(2, 1), valueLook(0xE0E0E0));
    ui::TextBox &Text5 = addText("Text5", captionPlace(3), captionLook(0xC0FFC0));
    ui::TextBox &Text25 = addText("Text25", valuePlace(3, 0), valueLook(0xC0FFC0));
    ui::TextBox &Text26 = addText("Text26", valuePlace(3, 1), valueLook(0xC0FFC0));
    // The status of the employee's adjustment.
    ui::TextBox &Text40 = addText("Text40", besidePlace(3, 130),
                                  {.align = ui::Align::Center, .back = 0xFF00FF, .locked = true});
    ui::TextBox &Text54 = addText("Text54", captionPlace(4), captionLook(0xFFFFC0));
    ui::TextBox &Text27 = addText("Text27", valuePlace(4, 0), valueLook(0xFFFFC0));
    // The income deductions.
    ui::TextBox &Text6 = addText("Text6", captionPlace(5), captionLook(0xE0E0E0));
    ui::TextBox &Text29 = addText("Text29", valuePlace(5, 0), valueLook(0xE0E0E0));
    ui::TextBox &Text7 = addText("Text7", captionPlace(6), captionLook(0xE0E0E0));
    ui::TextBox &Text30 = addText("Text30", valuePlace(6, 0), valueLook(0xE0E0E0));
    ui::TextBox &Text8 = addText("Text8", captionPlace(7), captionLook(0xE0E0E0));
    ui::TextBox &Text31 = addText("Text31", valuePlace(7, 0), valueLook(0xE0E0E0));
    // Shown only: the individual-pension premiums and the old long-term casualty premiums.
    ui::TextBox &Text28 =
        addText("Text28", smallCaptionPlace(7),
                {.align = ui::Align::Center, .fontPt = 9, .back = 0xE0E0E0, .locked = true});
    ui::TextBox &Text36 = addText("Text36", smallValuePlace(7), valueLook(0xE0E0E0));
    ui::TextBox &Text9 = addText("Text9", captionPlace(8), captionLook(0xE0E0E0));
    ui::TextBox &Text32 = addText("Text32", valuePlace(8, 0), valueLook(0xE0E0E0));
    ui::TextBox &Text56 =
        addText("Text56", smallCaptionPlace(8),
                {.align = ui::Align::Center, .fontPt = 9, .back = 0xE0E0E0, .locked = true});
    ui::TextBox &Text55 = addText("Text55", smallValuePlace(8), valueLook(0xE0E0E0));
    ui::TextBox &Text10 = addText("Text10", captionPlace(9), captionLook(0xE0E0E0));
    ui::TextBox &Text33 = addText("Text33", valuePlace(9, 0), valueLook(0xE0E0E0));
    ui::TextBox &Text11 = addText("Text11", captionPlace(10), captionLook(0xE0E0E0));
    ui::TextBox &Text34 = addText("Text34", valuePlace(10, 0), valueLook(0xE0E0E0));
    ui::TextBox &Text12 = addText("Text12", captionPlace(11), captionLook(0xE0E0E0));
    ui::TextBox &Text35 = addText("Text35", valuePlace(11, 0), valueLook(0xE0E0E0));
    ui::TextBox &Text14 = addText("Text14", captionPlace(12), captionLook(0xC0FFFF));
    ui::TextBox &Text37 = addText("Text37", valuePlace(12, 0), valueLook(0xC0FFFF));
    // The tax.
    ui::TextBox &Text15 = addText("Text15", captionPlace(13), captionLook(0xFFFFC0));
    ui::TextBox &Text38 = addText("Text38", valuePlace(13, 0), valueLook(0xFFFFC0));
    ui::TextBox &Text45 = addText("Text45", valuePlace(13, 1), valueLook(0xFFFFC0));
    ui::TextBox &Text39 = addText("Text39", acrossPlace(14), {.back = 0xE0E0E0, .locked = true});
    ui::TextBox &Text46 = addText("Text46", valuePlace(14, 1), valueLook(0xE0E0E0));
    ui::TextBox &Text17 = addText("Text17", acrossPlace(15), captionLook(0xE0E0E0));
    ui::TextBox &Text47 = addText("Text47", valuePlace(15, 1), valueLook(0xE0E0E0));
    ui::CommandButton &Command7 = addCommand("Command7", "年末調整しない", besidePlace(15, 150));
    ui::TextBox &Text19 = addText("Text19", acrossPlace(16), captionLook(0xE0E0E0));
    ui::TextBox &Text49 = addText("Text49", valuePlace(16, 1), valueLook(0xE0E0E0));
    ui::CommandButton &Command1 = addCommand("Command1", "年末調整実行", besidePlace(16, 150));
    ui::TextBox &Text20 = addText("Text20", acrossPlace(17), captionLook(0xC0FFC0));
    ui::TextBox &Text50 = addText("Text50", valuePlace(17, 1), valueLook(0xC0FFC0));
    // Refund or shortfall: the adjustment shows one of the two captions.
    ui::TextBox &Text18 =
        addText("Text18", acrossPlace(18),
                {.visible = false, .align = ui::Align::Center, .back = 0xFFFF00, .locked = true});
    ui::TextBox &Text13 =
        addText("Text13", acrossPlace(18),
                {.visible = false, .align = ui::Align::Center, .back = 0xFF0000, .locked = true});
    ui::TextBox &Text48 = addText("Text48", valuePlace(18, 1), valueLook(0xE0E0E0));
    ui::CommandButton &Command9 = addCommand("Command9", "END", besidePlace(18, 70));
    // Hidden: the selection, the year and the commands behind them.
    ui::TextBox &Text161 = addText("Text161", {0, 0, 60, 22}, {.visible = false});
    ui::TextBox &Text162 = addText("Text162", {0, 0, 60, 22}, {.visible = false});
    ui::TextBox &Text16 = addText("Text16", {0, 0, 60, 22}, {.visible = false});
    ui::CommandButton &Command10 =
        addCommand("Command10", "データ呼出", {0, 0, 90, 24}, {.visible = false});
    ui::CommandButton &Command36 =
        addCommand("Command36", "nenGO", {0, 0, 60, 24}, {.visible = false});

  private:
    static ui::Rect smallCaptionPlace(int row);
    static ui::Rect smallValuePlace(int row);
};
