#include "yearend/Form3.h"

Form3::Form3(ui::App &app) : ui::Screen(app, Name, "年末調整", 564, 188) {
    Text52.setText("支  給  額");
    Text53.setText("税      額");
    Text3.setText("給   与   額");
    Text4.setText("賞   与   額");
    Text5.setText("給 与 総 額");
    Text6.setText("社会保険料等");
    onClick(Command36, &Form3::Command36_Click);
    onClick(Command6, &Form3::Command6_Click);
    onClick(Command10, &Form3::Command10_Click);
    onClick(Command1, &Form3::Command1_Click);
}

ui::Rect Form3::captionPlace(int row) {
    return {16, 16 + row * 30, 150, 26};
}
ui::Rect Form3::valuePlace(int row, int column) {
    return {172 + column * 116, 16 + row * 30, 110, 26};
}
ui::Look Form3::captionLook(int back) {
    return {.align = ui::Align::Center, .back = back, .locked = true};
}
ui::Look Form3::valueLook(int back) {
    return {.align = ui::Align::Right, .back = back};
}

void Form3::Command36_Click() {
    taxYearTag = Text16.text();
}

void Form3::Command6_Click() {
    for (ui::TextBox *b : {&Text2, &Text22, &Text23, &Text24, &Text25, &Text26, &Text29})
        b->clear();
}

// Gathers the adjustment's inputs; for now only the year tag is taken.
void Form3::Command10_Click() {
    Command36.press();
    taxYearTag = Text16.text();
}

void Form3::Command1_Click() {
    Text40.setText("年末調整実行");
    Command10.press();
}
