#pragma once
#include "common/Screen.h"
#include "ledger/LedgerTable.h"

#include <array>
#include <cstdint>
#include <string>

// The company's summary of pay, tax and year-end differences over all its employees: each
// ledger row summed over the employees' ledger files, the two half years, and the net of the
// year-end differences. Recomputed in full by the menu each time it opens the screen.
class Form13 : public ui::Screen {
  public:
    static constexpr const char *Name = "Form13";
    explicit Form13(ui::App &app);

    // Employee numbers summed: 1 to 100, as the ledgers of a company are numbered.
    static constexpr int firstEmployee = 1;
    static constexpr int lastEmployee = 100;

    struct PayAndTax {
        int32_t pay = 0;
        int32_t withholdingTax = 0;
    };

    // Folder part of the files summed; set by nenGO.
    std::string taxYearTag;
    // The company of the last run that could read its company box.
    int32_t companyCode = 0;
    // The employees' ledgers as last read; only pay and tax take part in the sums.
    LedgerTable ledgerTable;
    // Rows 1 to 18 summed over the company's ledgers.
    std::array<PayAndTax, LedgerRow::count + 1> companyLedgerTotals{};
    PayAndTax firstHalfTotals, secondHalfTotals;
    // Shortfalls positive, refunds negative.
    int32_t adjustmentDifferenceTotal = 0;

    void Command36_Click();
    void Command5_Click();
    void Command29_Click();
    void Command35_Click();
    void Command37_Click();

    // The pay and tax boxes of a ledger row (1 to 18).
    ui::TextBox &payBox(int row) const;
    ui::TextBox &taxBox(int row) const;

  private:
    static ui::Rect cell(int row, int col, int span = 1);
    static ui::Rect side(int row, int col, int span = 1);
    static ui::Rect hiddenPlace();
    static ui::Rect endPlace();
    static ui::Look captionLook(int back);
    static ui::Look amountLook(int back);
    static ui::Look hiddenLook();

    // Rows 1 to 6 or 7 to 12 of the company totals; beyond the amount range is an error.
    PayAndTax halfYear(int firstMonth) const;
    // Nothing could be summed soundly: every figure back to zero.
    void clearTotals();
    void showTotals();

  public:
    // The company's name above the table.
    ui::TextBox &Text4 =
        addText("Text4", {12, 12, 328, 28},
                {.align = ui::Align::Center, .fontPt = 12, .back = 0xC0FFFF, .locked = true});
    // Heading.
    ui::TextBox &Text1 = addText("Text1", cell(0, 0), captionLook(0xE0E0E0));
    ui::TextBox &Text2 = addText("Text2", cell(0, 1), captionLook(0xE0E0E0));
    ui::TextBox &Text3 = addText("Text3", cell(0, 2), captionLook(0xE0E0E0));
    ui::TextBox &Text7 = addText("Text7", cell(0, 3), captionLook(0xE0E0E0));
    // Months 1 to 6.
    ui::TextBox &Text37 = addText("Text37", cell(1, 0), captionLook(0xE0E0E0));
    ui::TextBox &Text11 = addText("Text11", cell(1, 1), captionLook(0xE0E0E0));
    ui::TextBox &Text12 = addText("Text12", cell(1, 2), amountLook(0xE0E0E0));
    ui::TextBox &Text16 = addText("Text16", cell(1, 3), amountLook(0xE0E0E0));
    ui::TextBox &Text36 = addText("Text36", cell(2, 0), captionLook(0xE0E0E0));
    ui::TextBox &Text20 = addText("Text20", cell(2, 1), captionLook(0xE0E0E0));
    ui::TextBox &Text21 = addText("Text21", cell(2, 2), amountLook(0xE0E0E0));
    ui::TextBox &Text25 = addText("Text25", cell(2, 3), amountLook(0xE0E0E0));
    ui::TextBox &Text35 = addText("Text35", cell(3, 0), captionLook(0xE0E0E0));
    ui::TextBox &Text29 = addText("Text29", cell(3, 1), captionLook(0xE0E0E0));
    ui::TextBox &Text30 = addText("Text30", cell(3, 2), amountLook(0xE0E0E0));
    ui::TextBox &Text34 = addText("Text34", cell(3, 3), amountLook(0xE0E0E0));
    ui::TextBox &Text33 = addText("Text33", cell(4, 0), captionLook(0xE0E0E0));
    ui::TextBox &Text38 = addText("Text38", cell(4, 1), captionLook(0xE0E0E0));
    ui::TextBox &Text39 = addText("Text39", cell(4, 2), amountLook(0xE0E0E0));
    ui::TextBox &Text43 = addText("Text43", cell(4, 3), amountLook(0xE0E0E0));
    ui::TextBox &Text32 = addText("Text32", cell(5, 0), captionLook(0xE0E0E0));
    ui::TextBox &Text47 = addText("Text47", cell(5, 1), captionLook(0xE0E0E0));
    ui::TextBox &Text48 = addText("Text48", cell(5, 2), amountLook(0xE0E0E0));
    ui::TextBox &Text52 = addText("Text52", cell(5, 3), amountLook(0xE0E0E0));
    ui::TextBox &Text31 = addText("Text31", cell(6, 0), captionLook(0xE0E0E0));
    ui::TextBox &Text56 = addText("Text56", cell(6, 1), captionLook(0xE0E0E0));
    ui::TextBox &Text57 = addText("Text57", cell(6, 2), amountLook(0xE0E0E0));
    ui::TextBox &Text61 = addText("Text61", cell(6, 3), amountLook(0xE0E0E0));
    // Months 7 to 12.
    ui::TextBox &Text28 = addText("Text28", cell(7, 0), captionLook(0xFFE0C0));
    ui::TextBox &Text65 = addText("Text65", cell(7, 1), captionLook(0xFFE0C0));
    ui::TextBox &Text66 = addText("Text66", cell(7, 2), amountLook(0xFFE0C0));
    ui::TextBox &Text70 = addText("Text70", cell(7, 3), amountLook(0xFFE0C0));
    ui::TextBox &Text27 = addText("Text27", cell(8, 0), captionLook(0xFFE0C0));
    ui::TextBox &Text74 = addText("Text74", cell(8, 1), captionLook(0xFFE0C0));
    ui::TextBox &Text75 = addText("Text75", cell(8, 2), amountLook(0xFFE0C0));
    ui::TextBox &Text79 = addText("Text79", cell(8, 3), amountLook(0xFFE0C0));
    ui::TextBox &Text26 = addText("Text26", cell(9, 0), captionLook(0xFFE0C0));
    ui::TextBox &Text83 = addText("Text83", cell(9, 1), captionLook(0xFFE0C0));
    ui::TextBox &Text84 = addText("Text84", cell(9, 2), amountLook(0xFFE0C0));
    ui::TextBox &Text88 = addText("Text88", cell(9, 3), amountLook(0xFFE0C0));
    ui::TextBox &Text24 = addText("Text24", cell(10, 0), captionLook(0xFFE0C0));
    ui::TextBox &Text92 = addText("Text92", cell(10, 1), captionLook(0xFFE0C0));
    ui::TextBox &Text93 = addText("Text93", cell(10, 2), amountLook(0xFFE0C0));
    ui::TextBox &Text97 = addText("Text97", cell(10, 3), amountLook(0xFFE0C0));
    ui::TextBox &Text23 = addText("Text23", cell(11, 0), captionLook(0xFFE0C0));
    ui::TextBox &Text101 = addText("Text101", cell(11, 1), captionLook(0xFFE0C0));
    ui::TextBox &Text102 = addText("Text102", cell(11, 2), amountLook(0xFFE0C0));
    ui::TextBox &Text106 = addText("Text106", cell(11, 3), amountLook(0xFFE0C0));
    ui::TextBox &Text22 = addText("Text22", cell(12, 0), captionLook(0xFFE0C0));
    ui::TextBox &Text110 = addText("Text110", cell(12, 1), captionLook(0xFFE0C0));
    ui::TextBox &Text111 = addText("Text111", cell(12, 2), amountLook(0xFFE0C0));
    ui::TextBox &Text115 = addText("Text115", cell(12, 3), amountLook(0xFFE0C0));
    // Salary total.
    ui::TextBox &Text118 = addText("Text118", cell(13, 0, 2), captionLook(0xC0FFFF));
    ui::TextBox &Text120 = addText("Text120", cell(13, 2), amountLook(0xC0FFFF));
    ui::TextBox &Text124 = addText("Text124", cell(13, 3), amountLook(0xC0FFFF));
    // Bonuses 1 to 3.
    ui::TextBox &Text127 = addText("Text127", cell(14, 0), captionLook(0xE0E0E0));
    ui::TextBox &Text128 = addText("Text128", cell(14, 1), captionLook(0xE0E0E0));
    ui::TextBox &Text129 = addText("Text129", cell(14, 2), amountLook(0xE0E0E0));
    ui::TextBox &Text133 = addText("Text133", cell(14, 3), amountLook(0xE0E0E0));
    ui::TextBox &Text136 = addText("Text136", cell(15, 0), captionLook(0xE0E0E0));
    ui::TextBox &Text137 = addText("Text137", cell(15, 1), captionLook(0xE0E0E0));
    ui::TextBox &Text138 = addText("Text138", cell(15, 2), amountLook(0xE0E0E0));
    ui::TextBox &Text142 = addText("Text142", cell(15, 3), amountLook(0xE0E0E0));
    ui::TextBox &Text145 = addText("Text145", cell(16, 0), captionLook(0xE0E0E0));
    ui::TextBox &Text146 = addText("Text146", cell(16, 1), captionLook(0xE0E0E0));
    ui::TextBox &Text147 = addText("Text147", cell(16, 2), amountLook(0xE0E0E0));
    ui::TextBox &Text151 = addText("Text151", cell(16, 3), amountLook(0xE0E0E0));
    // Bonus total and grand total.
    ui::TextBox &Text119 = addText("Text119", cell(17, 0, 2), captionLook(0xC0FFFF));
    ui::TextBox &Text154 = addText("Text154", cell(17, 2), amountLook(0xC0FFFF));
    ui::TextBox &Text158 = addText("Text158", cell(17, 3), amountLook(0xC0FFFF));
    ui::TextBox &Text163 = addText("Text163", cell(18, 0, 2), captionLook(0xC0FFFF));
    ui::TextBox &Text165 = addText("Text165", cell(18, 2), amountLook(0xC0FFFF));
    ui::TextBox &Text169 = addText("Text169", cell(18, 3), amountLook(0xC0FFFF));

    // January to June, level with month 6.
    ui::TextBox &Text18 = addText("Text18", side(4, 0, 2), captionLook(0xE0E0E0));
    ui::TextBox &Text14 = addText("Text14", side(5, 0), captionLook(0xE0E0E0));
    ui::TextBox &Text13 = addText("Text13", side(5, 1), captionLook(0xE0E0E0));
    ui::TextBox &Text6 = addText("Text6", side(6, 0), amountLook(0xE0E0E0));
    ui::TextBox &Text5 = addText("Text5", side(6, 1), amountLook(0xE0E0E0));
    // July to December, level with month 12.
    ui::TextBox &Text19 = addText("Text19", side(10, 0, 2), captionLook(0xFFE0C0));
    ui::TextBox &Text17 = addText("Text17", side(11, 0), captionLook(0xFFE0C0));
    ui::TextBox &Text15 = addText("Text15", side(11, 1), captionLook(0xFFE0C0));
    ui::TextBox &Text9 = addText("Text9", side(12, 0), amountLook(0xFFE0C0));
    ui::TextBox &Text8 = addText("Text8", side(12, 1), amountLook(0xFFE0C0));
    // The net of the year-end differences.
    ui::TextBox &Text40 = addText("Text40", side(14, 0, 2), captionLook(0xC0FFC0));
    ui::TextBox &Text42 = addText("Text42", side(15, 0, 2), captionLook(0xC0FFC0));
    ui::TextBox &Text41 = addText("Text41", side(16, 0, 2), amountLook(0xC0FFC0));

    ui::CommandButton &Command37 = addCommand("Command37", "END", endPlace());

    // Hidden: the selection, the year, nenGO, the summing command and the half-year sums.
    ui::TextBox &Text10 = addText("Text10", hiddenPlace(), hiddenLook());
    ui::TextBox &Text161 = addText("Text161", hiddenPlace(), hiddenLook());
    ui::TextBox &Text162 = addText("Text162", hiddenPlace(), hiddenLook());
    ui::CommandButton &Command36 = addCommand("Command36", "nenGO", hiddenPlace(), hiddenLook());
    ui::CommandButton &Command5 = addCommand("Command5", "集計", hiddenPlace(), hiddenLook());
    ui::CommandButton &Command29 = addCommand("Command29", "6", side(6, 2), hiddenLook());
    ui::CommandButton &Command35 = addCommand("Command35", "12", side(12, 2), hiddenLook());

  private:
    std::array<ui::TextBox *, LedgerRow::count + 1> payBoxes_{}, taxBoxes_{};
};
