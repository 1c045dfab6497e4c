#pragma once
#include "common/Screen.h"

// One month's payslip as the ledger hands it over: pay, the three premiums, the tax, their
// subtotal and the take-home pay. A view only; nothing reads its boxes back.
class Form10 : public ui::Screen {
  public:
    static constexpr const char *Name = "Form10";
    explicit Form10(ui::App &app);

    void Command1_Click();

  private:
    static ui::Rect captionPlace(int row);
    static ui::Rect valuePlace(int row);
    static ui::Look captionLook(int row);
    static ui::Look valueLook(int row);

  public:
    // The amounts, rows 1 to 7.
    ui::TextBox &Text1 = addText("Text1", valuePlace(1), valueLook(1));
    ui::TextBox &Text2 = addText("Text2", valuePlace(2), valueLook(2));
    ui::TextBox &Text3 = addText("Text3", valuePlace(3), valueLook(3));
    ui::TextBox &Text4 = addText("Text4", valuePlace(4), valueLook(4));
    ui::TextBox &Text5 = addText("Text5", valuePlace(5), valueLook(5));
    ui::TextBox &Text6 = addText("Text6", valuePlace(6), valueLook(6));
    ui::TextBox &Text7 = addText("Text7", valuePlace(7), valueLook(7));
    // Their captions.
    ui::TextBox &Text8 = addText("Text8", captionPlace(1), captionLook(1));
    ui::TextBox &Text9 = addText("Text9", captionPlace(2), captionLook(2));
    ui::TextBox &Text10 = addText("Text10", captionPlace(3), captionLook(3));
    ui::TextBox &Text11 = addText("Text11", captionPlace(4), captionLook(4));
    ui::TextBox &Text12 = addText("Text12", captionPlace(5), captionLook(5));
    ui::TextBox &Text13 = addText("Text13", captionPlace(6), captionLook(6));
    ui::TextBox &Text14 = addText("Text14", captionPlace(7), captionLook(7));
    // The month line beneath: "<m>月分" and the return to the ledger.
    ui::TextBox &Text15 = addText(
        "Text15", {24, 252, 48, 32},
        {.align = ui::Align::Right, .fontPt = 14, .bold = true, .back = 0xFFFF80, .locked = true});
    ui::Label &Label1 = addLabel("Label1", "月分", {76, 260, 44, 22});
    ui::CommandButton &Command1 = addCommand("Command1", "確　　認", {184, 254, 140, 28});
};
