#include "ledger/Form10.h"
#include "common/App.h"

namespace {

constexpr int Top = 20, RowStep = 30, RowHeight = 26;
constexpr int CaptionX = 24, CaptionW = 124, ValueX = 152, ValueW = 172;

constexpr int LightCyan = 0x80FFFF;
constexpr int PaleCyan = 0xC0FFFF;
constexpr int LightGrey = 0xE0E0E0;

// Pay and take-home pay stand out, the subtotal a little less, the deductions least.
int rowBack(int row) {
    if (row == 1 || row == 7) return LightCyan;
    if (row == 6) return PaleCyan;
    return LightGrey;
}

} // namespace

ui::Rect Form10::captionPlace(int row) {
    return {CaptionX, Top + (row - 1) * RowStep, CaptionW, RowHeight};
}
ui::Rect Form10::valuePlace(int row) {
    return {ValueX, Top + (row - 1) * RowStep, ValueW, RowHeight};
}
ui::Look Form10::captionLook(int row) {
    return {.align = ui::Align::Center, .back = rowBack(row), .locked = true};
}
ui::Look Form10::valueLook(int row) {
    return {.align = ui::Align::Right, .back = rowBack(row), .locked = true};
}

Form10::Form10(ui::App &app) : ui::Screen(app, Name, "給与明細書", 348, 304) {
    Text8.setText("支　給　額");
    Text9.setText("健康保険料");
    Text10.setText("厚生年金");
    Text11.setText("雇用保険料");
    Text12.setText("源泉所得税");
    Text13.setText("小　　　計");
    Text14.setText("手　取　額");
    onClick(Command1, &Form10::Command1_Click);
}

// Back to the ledger; the payslip stays as it was until the next one replaces it.
void Form10::Command1_Click() {
    app.show("Form2");
    Hide();
}
