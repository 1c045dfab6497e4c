#pragma once
#include "common/Screen.h"
#include "common/EmployeeCodes.h"
#include "ledger/LedgerTable.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The withholding ledger of one employee: twelve months, three bonuses and their totals. The
// grid shows the employee's slot of the LedgerTable; the hidden save writes the ledger file and
// hands the year's totals to the year-end screens.
class Form2 : public ui::Screen {
  public:
    static constexpr const char *Name = "Form2";
    explicit Form2(ui::App &app);

    // Columns of a grid row, numbered as the boxes of a month row are (month k: Text(9k + c)).
    enum Column : int {
        Day = 2,
        Pay = 3,
        Social = 4,
        After = 5,
        Dependants = 6,
        Tax = 7,
        Adjustment = 8,
        Tax2 = 9,
    };
    // The box of a row (LedgerRow 1 to 18) and column; the total rows have no day box.
    ui::TextBox &box(int row, Column c) const;
    // The month box of bonus 1 to 3.
    ui::TextBox &bonusMonthBox(int bonus) const {
        return bonus == 1 ? Text127 : bonus == 2 ? Text136 : Text145;
    }

    std::string ledgerYearTag;
    int32_t ledgerCompanyCode = 0;
    int32_t ledgerEmployeeNumber = 0;
    // 1 to 12 the pay days of the months; 13 to 18 month and day of bonuses 1, 2 and 3.
    std::array<std::string, 19> ledgerDayTexts;
    LedgerTable ledgerTable;

    void Form_Load() override;
    void Command36_Click();
    void Command2_Click();
    void Command3_Click();
    void Command17_Click();
    void Command21_Click();
    void Command22_Click();
    void Command23_Click();
    void Command37_Click();
    void Command60_Click();
    void Command59_Click();
    // Month calculation buttons, months 1 to 12.
    void Command1_Click();
    void Command6_Click();
    void Command7_Click();
    void Command8_Click();
    void Command9_Click();
    void Command10_Click();
    void Command11_Click();
    void Command12_Click();
    void Command13_Click();
    void Command14_Click();
    void Command15_Click();
    void Command16_Click();
    // Bonus calculation buttons, bonuses 1 to 3.
    void Command18_Click();
    void Command19_Click();
    void Command20_Click();
    // Copy buttons, months 1 to 12.
    void Command24_Click();
    void Command25_Click();
    void Command26_Click();
    void Command27_Click();
    void Command28_Click();
    void Command29_Click();
    void Command30_Click();
    void Command31_Click();
    void Command32_Click();
    void Command33_Click();
    void Command34_Click();
    void Command35_Click();
    void Command47_Click();
    void Command46_Click();
    void Command45_Click();
    void Command44_Click();
    void Command43_Click();
    void Command42_Click();
    void Command41_Click();
    void Command40_Click();
    void Command39_Click();
    void Command38_Click();
    void Command5_Click();
    // Payslip buttons, months 1 to 12.
    void Command4_Click();
    void Command48_Click();
    void Command49_Click();
    void Command50_Click();
    void Command51_Click();
    void Command52_Click();
    void Command53_Click();
    void Command54_Click();
    void Command55_Click();
    void Command56_Click();
    void Command57_Click();
    void Command58_Click();
    void Text12_KeyPress(int &keyAscii);
    void Text21_KeyPress(int &keyAscii);
    void Text30_KeyPress(int &keyAscii);
    void Text39_KeyPress(int &keyAscii);
    void Text48_KeyPress(int &keyAscii);
    void Text57_KeyPress(int &keyAscii);
    void Text66_KeyPress(int &keyAscii);
    void Text75_KeyPress(int &keyAscii);
    void Text84_KeyPress(int &keyAscii);
    void Text93_KeyPress(int &keyAscii);
    void Text102_KeyPress(int &keyAscii);
    void Text111_KeyPress(int &keyAscii);
    void Text129_KeyPress(int &keyAscii);
    void Text138_KeyPress(int &keyAscii);
    void Text147_KeyPress(int &keyAscii);

  private:
    // Grid geometry: row 0 is the header, rows 1 to 18 the ledger rows.
    static ui::Rect cell(int row, int col, int span = 1);
    static ui::Rect side(int index);
    static ui::Rect endPlace();
    static ui::Rect hiddenPlace();
    static ui::Look headerLook();
    // The dates are printed on the ledger sheet: a box takes at most the characters that still
    // print at 5 pt in its column there, full-width ones counted (the day's 6.9 mm, the bonus
    // month's 4.4 mm).
    static constexpr int DayLimit = 3;
    static constexpr int BonusMonthLimit = 2;
    static ui::Look dayLook();
    static ui::Look bonusMonthLook();
    static ui::Look payLook();
    static ui::Look figureLook();
    static ui::Look countLook();
    static ui::Look totalCaptionLook();
    static ui::Look totalLook();
    static ui::Look totalCountLook();
    static ui::Look hiddenTotalLook();
    static ui::Look hiddenLook();

    void clearMonthRow(int month);
    void pushYearTotal(const char *box, int row, LedgerQuantity q);
    // The employee this screen shows, into another screen's company and employee boxes.
    void pushEmployee(const char *form);
    void pushYearTotals();
    // The salary and bonus total rows from the table's pay and the figures the boxes show;
    // raise rt::RtError for a total beyond the amount range.
    void salaryTotals();
    void bonusTotals();
    bool takeKeys();
    bool takePay(ui::TextBox &payBox, int row, int32_t &pay);
    void calculateMonth(int month);
    void calculateBonus(int bonus);
    void CopyMonthForward(int month);
    void ShowPayslip(int month);

    // Salary totals passes that added up; lets a caller tell whether the pass it pressed went
    // through (the save pressed by one that did not has been refused already).
    int salaryTotalsCompleted_ = 0;
    // Salary totals passes begun; the monthly calculation presses them only once it has
    // written its row back.
    int salaryTotalsStarted_ = 0;

    // The operation whose save was last refused, and why.
    std::pair<unsigned long, std::string> saveRefusalTold_;
    void refuseSave(const std::string &message, const std::string &title);
    // The one check before the calculations and the save (Screen::mayStore).
    bool recordsStillShown();
    // The table is what the clerk sees and stores, whoever runs the save; it is the file's
    // figures beside the clerk's, so a change of the file since is loaded first.
    bool clerkSeesWhatIsStored() const override { return true; }
    bool ownSaveTakesChangedRecords() const override { return true; }
    std::optional<int32_t> boxesKey() const override;
    std::vector<std::string> shownRecords(int32_t key) const override;
    void loadFromRecords() override;
    // The pay a calculation button hands to its screen (month or bonus), kept out of the table
    // until that screen writes its row back: the table holds only what was calculated. Taken
    // back (the box shows the table's pay again) only when that screen was left without
    // calculating or given another row, at the ledger's next operation (the same row's button
    // pressed again keeps what the clerk typed); a write-back whose save is cancelled or fails
    // puts the row back as it was, so that no later save stores it without its pay record.
    struct PendingPay {
        int row = 0;
        int32_t pay = 0;
        int32_t key = 0;
        // Written back, its save still to come; `before` is the row as the table held it.
        bool writtenBack = false;
        std::array<int32_t, 6> before{};
    };
    std::array<std::optional<PendingPay>, 2> pendingPay_;
    // The operation whose write-back was not saved: the saves it presses after store nothing.
    unsigned long unsavedWriteBack_ = 0;
    static size_t calculationOf(int row);
    // False when the calculation writing its row back was handed over for another employee.
    bool settlePendingPay();
    void takeBack(std::optional<PendingPay> &p);
    std::optional<PendingPay> *writtenBackBy(const ui::Screen *by);
    void putRowBack(const PendingPay &p);
    // salaryTotals and bonusTotals for the buttons: a total beyond the range is left to the save
    // that follows, which refuses and tells it (false for the salaries then).
    bool addSalaries();
    void addBonuses();
    void addGrandTotals();
    bool saveLedger();
    // A box a clear blanked shows nothing of the table: the table keeps its value.
    void readBack(ui::TextBox &box, int32_t &cell) const;
    // The eight values last read from each month's pay record (index 1 to 12), in file order.
    std::array<std::array<int32_t, 8>, 13> payslipRecords_{};

  public:
    // Header row.
    ui::TextBox &Text1 = addText("Text1", cell(0, 0), headerLook());
    ui::CommandButton &Command60 = addCommand("Command60", "日", cell(0, 1));
    ui::TextBox &Text3 = addText("Text3", cell(0, 2), headerLook());
    ui::TextBox &Text4 = addText("Text4", cell(0, 4), headerLook());
    ui::TextBox &Text5 = addText("Text5", cell(0, 5), headerLook());
    ui::TextBox &Text6 = addText("Text6", cell(0, 6), headerLook());
    ui::TextBox &Text7 = addText("Text7", cell(0, 7), headerLook());
    ui::TextBox &Text8 = addText("Text8", cell(0, 8), headerLook());
    ui::TextBox &Text9 = addText("Text9", cell(0, 9), headerLook());
    // Month 1.
    ui::CommandButton &Command24 = addCommand("Command24", "1", cell(1, 0));
    ui::TextBox &Text11 = addText("Text11", cell(1, 1), dayLook());
    ui::TextBox &Text12 = addText("Text12", cell(1, 2), payLook());
    ui::CommandButton &Command1 = addCommand("Command1", "計算実行", cell(1, 3));
    ui::TextBox &Text13 = addText("Text13", cell(1, 4), figureLook());
    ui::TextBox &Text14 = addText("Text14", cell(1, 5), figureLook());
    ui::TextBox &Text15 = addText("Text15", cell(1, 6), countLook());
    ui::TextBox &Text16 = addText("Text16", cell(1, 7), figureLook());
    ui::TextBox &Text17 = addText("Text17", cell(1, 8), figureLook());
    ui::TextBox &Text18 = addText("Text18", cell(1, 9), figureLook());
    ui::CommandButton &Command47 = addCommand("Command47", "1", cell(1, 10));
    ui::CommandButton &Command4 = addCommand("Command4", "給与明細", cell(1, 11));
    // Month 2.
    ui::CommandButton &Command25 = addCommand("Command25", "2", cell(2, 0));
    ui::TextBox &Text20 = addText("Text20", cell(2, 1), dayLook());
    ui::TextBox &Text21 = addText("Text21", cell(2, 2), payLook());
    ui::CommandButton &Command6 = addCommand("Command6", "計算実行", cell(2, 3));
    ui::TextBox &Text22 = addText("Text22", cell(2, 4), figureLook());
    ui::TextBox &Text23 = addText("Text23", cell(2, 5), figureLook());
    ui::TextBox &Text24 = addText("Text24", cell(2, 6), countLook());
    ui::TextBox &Text25 = addText("Text25", cell(2, 7), figureLook());
    ui::TextBox &Text26 = addText("Text26", cell(2, 8), figureLook());
    ui::TextBox &Text27 = addText("Text27", cell(2, 9), figureLook());
    ui::CommandButton &Command46 = addCommand("Command46", "2", cell(2, 10));
    ui::CommandButton &Command48 = addCommand("Command48", "給与明細", cell(2, 11));
    // Month 3.
    ui::CommandButton &Command26 = addCommand("Command26", "3", cell(3, 0));
    ui::TextBox &Text29 = addText("Text29", cell(3, 1), dayLook());
    ui::TextBox &Text30 = addText("Text30", cell(3, 2), payLook());
    ui::CommandButton &Command7 = addCommand("Command7", "計算実行", cell(3, 3));
    ui::TextBox &Text31 = addText("Text31", cell(3, 4), figureLook());
    ui::TextBox &Text32 = addText("Text32", cell(3, 5), figureLook());
    ui::TextBox &Text33 = addText("Text33", cell(3, 6), countLook());
    ui::TextBox &Text34 = addText("Text34", cell(3, 7), figureLook());
    ui::TextBox &Text35 = addText("Text35", cell(3, 8), figureLook());
    ui::TextBox &Text36 = addText("Text36", cell(3, 9), figureLook());
    ui::CommandButton &Command45 = addCommand("Command45", "3", cell(3, 10));
    ui::CommandButton &Command49 = addCommand("Command49", "給与明細", cell(3, 11));
    // Month 4.
    ui::CommandButton &Command27 = addCommand("Command27", "4", cell(4, 0));
    ui::TextBox &Text38 = addText("Text38", cell(4, 1), dayLook());
    ui::TextBox &Text39 = addText("Text39", cell(4, 2), payLook());
    ui::CommandButton &Command8 = addCommand("Command8", "計算実行", cell(4, 3));
    ui::TextBox &Text40 = addText("Text40", cell(4, 4), figureLook());
    ui::TextBox &Text41 = addText("Text41", cell(4, 5), figureLook());
    ui::TextBox &Text42 = addText("Text42", cell(4, 6), countLook());
    ui::TextBox &Text43 = addText("Text43", cell(4, 7), figureLook());
    ui::TextBox &Text44 = addText("Text44", cell(4, 8), figureLook());
    ui::TextBox &Text45 = addText("Text45", cell(4, 9), figureLook());
    ui::CommandButton &Command44 = addCommand("Command44", "4", cell(4, 10));
    ui::CommandButton &Command50 = addCommand("Command50", "給与明細", cell(4, 11));
    // Month 5.
    ui::CommandButton &Command28 = addCommand("Command28", "5", cell(5, 0));
    ui::TextBox &Text47 = addText("Text47", cell(5, 1), dayLook());
    ui::TextBox &Text48 = addText("Text48", cell(5, 2), payLook());
    ui::CommandButton &Command9 = addCommand("Command9", "計算実行", cell(5, 3));
    ui::TextBox &Text49 = addText("Text49", cell(5, 4), figureLook());
    ui::TextBox &Text50 = addText("Text50", cell(5, 5), figureLook());
    ui::TextBox &Text51 = addText("Text51", cell(5, 6), countLook());
    ui::TextBox &Text52 = addText("Text52", cell(5, 7), figureLook());
    ui::TextBox &Text53 = addText("Text53", cell(5, 8), figureLook());
    ui::TextBox &Text54 = addText("Text54", cell(5, 9), figureLook());
    ui::CommandButton &Command43 = addCommand("Command43", "5", cell(5, 10));
    ui::CommandButton &Command51 = addCommand("Command51", "給与明細", cell(5, 11));
    // Month 6.
    ui::CommandButton &Command29 = addCommand("Command29", "6", cell(6, 0));
    ui::TextBox &Text56 = addText("Text56", cell(6, 1), dayLook());
    ui::TextBox &Text57 = addText("Text57", cell(6, 2), payLook());
    ui::CommandButton &Command10 = addCommand("Command10", "計算実行", cell(6, 3));
    ui::TextBox &Text58 = addText("Text58", cell(6, 4), figureLook());
    ui::TextBox &Text59 = addText("Text59", cell(6, 5), figureLook());
    ui::TextBox &Text60 = addText("Text60", cell(6, 6), countLook());
    ui::TextBox &Text61 = addText("Text61", cell(6, 7), figureLook());
    ui::TextBox &Text62 = addText("Text62", cell(6, 8), figureLook());
    ui::TextBox &Text63 = addText("Text63", cell(6, 9), figureLook());
    ui::CommandButton &Command42 = addCommand("Command42", "6", cell(6, 10));
    ui::CommandButton &Command52 = addCommand("Command52", "給与明細", cell(6, 11));
    // Month 7.
    ui::CommandButton &Command30 = addCommand("Command30", "7", cell(7, 0));
    ui::TextBox &Text65 = addText("Text65", cell(7, 1), dayLook());
    ui::TextBox &Text66 = addText("Text66", cell(7, 2), payLook());
    ui::CommandButton &Command11 = addCommand("Command11", "計算実行", cell(7, 3));
    ui::TextBox &Text67 = addText("Text67", cell(7, 4), figureLook());
    ui::TextBox &Text68 = addText("Text68", cell(7, 5), figureLook());
    ui::TextBox &Text69 = addText("Text69", cell(7, 6), countLook());
    ui::TextBox &Text70 = addText("Text70", cell(7, 7), figureLook());
    ui::TextBox &Text71 = addText("Text71", cell(7, 8), figureLook());
    ui::TextBox &Text72 = addText("Text72", cell(7, 9), figureLook());
    ui::CommandButton &Command41 = addCommand("Command41", "7", cell(7, 10));
    ui::CommandButton &Command53 = addCommand("Command53", "給与明細", cell(7, 11));
    // Month 8.
    ui::CommandButton &Command31 = addCommand("Command31", "8", cell(8, 0));
    ui::TextBox &Text74 = addText("Text74", cell(8, 1), dayLook());
    ui::TextBox &Text75 = addText("Text75", cell(8, 2), payLook());
    ui::CommandButton &Command12 = addCommand("Command12", "計算実行", cell(8, 3));
    ui::TextBox &Text76 = addText("Text76", cell(8, 4), figureLook());
    ui::TextBox &Text77 = addText("Text77", cell(8, 5), figureLook());
    ui::TextBox &Text78 = addText("Text78", cell(8, 6), countLook());
    ui::TextBox &Text79 = addText("Text79", cell(8, 7), figureLook());
    ui::TextBox &Text80 = addText("Text80", cell(8, 8), figureLook());
    ui::TextBox &Text81 = addText("Text81", cell(8, 9), figureLook());
    ui::CommandButton &Command40 = addCommand("Command40", "8", cell(8, 10));
    ui::CommandButton &Command54 = addCommand("Command54", "給与明細", cell(8, 11));
    // Month 9.
    ui::CommandButton &Command32 = addCommand("Command32", "9", cell(9, 0));
    ui::TextBox &Text83 = addText("Text83", cell(9, 1), dayLook());
    ui::TextBox &Text84 = addText("Text84", cell(9, 2), payLook());
    ui::CommandButton &Command13 = addCommand("Command13", "計算実行", cell(9, 3));
    ui::TextBox &Text85 = addText("Text85", cell(9, 4), figureLook());
    ui::TextBox &Text86 = addText("Text86", cell(9, 5), figureLook());
    ui::TextBox &Text87 = addText("Text87", cell(9, 6), countLook());
    ui::TextBox &Text88 = addText("Text88", cell(9, 7), figureLook());
    ui::TextBox &Text89 = addText("Text89", cell(9, 8), figureLook());
    ui::TextBox &Text90 = addText("Text90", cell(9, 9), figureLook());
    ui::CommandButton &Command39 = addCommand("Command39", "9", cell(9, 10));
    ui::CommandButton &Command55 = addCommand("Command55", "給与明細", cell(9, 11));
    // Month 10.
    ui::CommandButton &Command33 = addCommand("Command33", "10", cell(10, 0));
    ui::TextBox &Text92 = addText("Text92", cell(10, 1), dayLook());
    ui::TextBox &Text93 = addText("Text93", cell(10, 2), payLook());
    ui::CommandButton &Command14 = addCommand("Command14", "計算実行", cell(10, 3));
    ui::TextBox &Text94 = addText("Text94", cell(10, 4), figureLook());
    ui::TextBox &Text95 = addText("Text95", cell(10, 5), figureLook());
    ui::TextBox &Text96 = addText("Text96", cell(10, 6), countLook());
    ui::TextBox &Text97 = addText("Text97", cell(10, 7), figureLook());
    ui::TextBox &Text98 = addText("Text98", cell(10, 8), figureLook());
    ui::TextBox &Text99 = addText("Text99", cell(10, 9), figureLook());
    ui::CommandButton &Command38 = addCommand("Command38", "10", cell(10, 10));
    ui::CommandButton &Command56 = addCommand("Command56", "給与明細", cell(10, 11));
    // Month 11.
    ui::CommandButton &Command34 = addCommand("Command34", "11", cell(11, 0));
    ui::TextBox &Text101 = addText("Text101", cell(11, 1), dayLook());
    ui::TextBox &Text102 = addText("Text102", cell(11, 2), payLook());
    ui::CommandButton &Command15 = addCommand("Command15", "計算実行", cell(11, 3));
    ui::TextBox &Text103 = addText("Text103", cell(11, 4), figureLook());
    ui::TextBox &Text104 = addText("Text104", cell(11, 5), figureLook());
    ui::TextBox &Text105 = addText("Text105", cell(11, 6), countLook());
    ui::TextBox &Text106 = addText("Text106", cell(11, 7), figureLook());
    ui::TextBox &Text107 = addText("Text107", cell(11, 8), figureLook());
    ui::TextBox &Text108 = addText("Text108", cell(11, 9), figureLook());
    ui::CommandButton &Command23 = addCommand("Command23", "11", cell(11, 10));
    ui::CommandButton &Command57 = addCommand("Command57", "給与明細", cell(11, 11));
    // Month 12.
    ui::CommandButton &Command35 = addCommand("Command35", "12", cell(12, 0));
    ui::TextBox &Text110 = addText("Text110", cell(12, 1), dayLook());
    ui::TextBox &Text111 = addText("Text111", cell(12, 2), payLook());
    ui::CommandButton &Command16 = addCommand("Command16", "計算実行", cell(12, 3));
    ui::TextBox &Text112 = addText("Text112", cell(12, 4), figureLook());
    ui::TextBox &Text113 = addText("Text113", cell(12, 5), figureLook());
    ui::TextBox &Text114 = addText("Text114", cell(12, 6), countLook());
    ui::TextBox &Text115 = addText("Text115", cell(12, 7), figureLook());
    ui::TextBox &Text116 = addText("Text116", cell(12, 8), figureLook());
    ui::TextBox &Text117 = addText("Text117", cell(12, 9), figureLook());
    ui::CommandButton &Command5 = addCommand("Command5", "12", cell(12, 10));
    ui::CommandButton &Command58 = addCommand("Command58", "給与明細", cell(12, 11));
    // Salary total.
    ui::TextBox &Text118 = addText("Text118", cell(13, 0, 2), totalCaptionLook());
    ui::TextBox &Text120 = addText("Text120", cell(13, 2), totalLook());
    ui::CommandButton &Command17 =
        addCommand("Command17", "計算実行", cell(13, 3), hiddenTotalLook());
    ui::TextBox &Text121 = addText("Text121", cell(13, 4), totalLook());
    ui::TextBox &Text122 = addText("Text122", cell(13, 5), totalLook());
    ui::TextBox &Text123 = addText("Text123", cell(13, 6), totalCountLook());
    ui::TextBox &Text124 = addText("Text124", cell(13, 7), totalLook());
    ui::TextBox &Text125 = addText("Text125", cell(13, 8), totalLook());
    ui::TextBox &Text126 = addText("Text126", cell(13, 9), totalLook());
    // Bonus 1.
    ui::TextBox &Text127 = addText("Text127", cell(14, 0), bonusMonthLook());
    ui::TextBox &Text128 = addText("Text128", cell(14, 1), dayLook());
    ui::TextBox &Text129 = addText("Text129", cell(14, 2), payLook());
    ui::CommandButton &Command18 = addCommand("Command18", "計算実行", cell(14, 3));
    ui::TextBox &Text130 = addText("Text130", cell(14, 4), figureLook());
    ui::TextBox &Text131 = addText("Text131", cell(14, 5), figureLook());
    ui::TextBox &Text132 = addText("Text132", cell(14, 6), countLook());
    ui::TextBox &Text133 = addText("Text133", cell(14, 7), figureLook());
    ui::TextBox &Text134 = addText("Text134", cell(14, 8), figureLook());
    ui::TextBox &Text135 = addText("Text135", cell(14, 9), figureLook());
    // Bonus 2.
    ui::TextBox &Text136 = addText("Text136", cell(15, 0), bonusMonthLook());
    ui::TextBox &Text137 = addText("Text137", cell(15, 1), dayLook());
    ui::TextBox &Text138 = addText("Text138", cell(15, 2), payLook());
    ui::CommandButton &Command19 = addCommand("Command19", "計算実行", cell(15, 3));
    ui::TextBox &Text139 = addText("Text139", cell(15, 4), figureLook());
    ui::TextBox &Text140 = addText("Text140", cell(15, 5), figureLook());
    ui::TextBox &Text141 = addText("Text141", cell(15, 6), countLook());
    ui::TextBox &Text142 = addText("Text142", cell(15, 7), figureLook());
    ui::TextBox &Text143 = addText("Text143", cell(15, 8), figureLook());
    ui::TextBox &Text144 = addText("Text144", cell(15, 9), figureLook());
    // Bonus 3.
    ui::TextBox &Text145 = addText("Text145", cell(16, 0), bonusMonthLook());
    ui::TextBox &Text146 = addText("Text146", cell(16, 1), dayLook());
    ui::TextBox &Text147 = addText("Text147", cell(16, 2), payLook());
    ui::CommandButton &Command20 = addCommand("Command20", "計算実行", cell(16, 3));
    ui::TextBox &Text148 = addText("Text148", cell(16, 4), figureLook());
    ui::TextBox &Text149 = addText("Text149", cell(16, 5), figureLook());
    ui::TextBox &Text150 = addText("Text150", cell(16, 6), countLook());
    ui::TextBox &Text151 = addText("Text151", cell(16, 7), figureLook());
    ui::TextBox &Text152 = addText("Text152", cell(16, 8), figureLook());
    ui::TextBox &Text153 = addText("Text153", cell(16, 9), figureLook());
    // Bonus total.
    ui::TextBox &Text119 = addText("Text119", cell(17, 0, 2), totalCaptionLook());
    ui::TextBox &Text154 = addText("Text154", cell(17, 2), totalLook());
    ui::CommandButton &Command21 =
        addCommand("Command21", "計算実行", cell(17, 3), hiddenTotalLook());
    ui::TextBox &Text155 = addText("Text155", cell(17, 4), totalLook());
    ui::TextBox &Text156 = addText("Text156", cell(17, 5), totalLook());
    ui::TextBox &Text157 = addText("Text157", cell(17, 6), totalCountLook());
    ui::TextBox &Text158 = addText("Text158", cell(17, 7), totalLook());
    ui::TextBox &Text159 = addText("Text159", cell(17, 8), totalLook());
    ui::TextBox &Text160 = addText("Text160", cell(17, 9), totalLook());
    // Grand total.
    ui::TextBox &Text163 = addText("Text163", cell(18, 0, 2), totalCaptionLook());
    ui::TextBox &Text165 = addText("Text165", cell(18, 2), totalLook());
    ui::CommandButton &Command22 =
        addCommand("Command22", "登録実行", cell(18, 3), hiddenTotalLook());
    ui::TextBox &Text166 = addText("Text166", cell(18, 4), totalLook());
    ui::TextBox &Text167 = addText("Text167", cell(18, 5), totalLook());
    ui::TextBox &Text168 = addText("Text168", cell(18, 6), totalCountLook());
    ui::TextBox &Text169 = addText("Text169", cell(18, 7), totalLook());
    ui::TextBox &Text170 = addText("Text170", cell(18, 8), totalLook());
    ui::TextBox &Text171 = addText("Text171", cell(18, 9), totalLook());

    // Commands beside the bonus and total rows.
    ui::CommandButton &Command2 = addCommand("Command2", "データ呼出", side(0));
    ui::CommandButton &Command3 = addCommand("Command3", "データ表示クリア", side(1));
    ui::CommandButton &Command59 = addCommand("Command59", "データ削除", side(2));
    ui::CommandButton &Command37 = addCommand("Command37", "END", endPlace());
    // Hidden: the selection and year boxes, the day-preset counter and nenGO.
    ui::TextBox &Text161 = addText("Text161", hiddenPlace(), hiddenLook());
    ui::TextBox &Text162 = addText("Text162", hiddenPlace(), hiddenLook());
    ui::TextBox &Text10 = addText("Text10", hiddenPlace(), hiddenLook());
    ui::TextBox &Text2 = addText("Text2", hiddenPlace(), hiddenLook());
    ui::CommandButton &Command36 = addCommand("Command36", "nenGO", hiddenPlace(), hiddenLook());

  private:
    std::array<std::array<ui::TextBox *, 10>, 19> grid_{};
};
