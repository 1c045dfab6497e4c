#include "yearend/Form5.h"
#include "common/App.h"
#include "common/Numbers.h"
#include "common/RtError.h"

Form5::Form5(ui::App &app) : ui::Screen(app, Name, "扶養控除等", 400, 230) {
    Text49.setText("対象となる配偶者も合計人数に含めて下さい。");
    onClick(Command36, &Form5::Command36_Click);
    onClick(Command10, &Form5::Command10_Click);
    onClick(Command1, &Form5::Command1_Click);
    onClick(Command31, &Form5::Command31_Click);
    onClick(Option1, &Form5::Option1_Click);
    onClick(Option2, &Form5::Option2_Click);
    onClick(Option12, &Form5::Option12_Click);
    onClick(Option7, &Form5::Option7_Click);
}

void Form5::Command36_Click() {
    dependantsYearTag = Text73.text();
}

// Back to an empty screen; the choice of the own condition stays.
void Form5::Command10_Click() {
    Text100.clear();
    Text48.clear();
    dependantDeductionAmounts.fill(0);
    for (ui::CommandButton *b : {&Command1, &Command2})
        b->setCaption("");
    for (ui::TextBox *b : {&Text80, &Text81, &Text84, &Text85})
        b->clear();
}

// Odd presses mark the condition, even ones take the mark away; the 特別障害者 mark goes.
void Form5::Command1_Click() {
    int32_t n = 1; // an unreadable counter counts as 0
    try {
        n = int32_t(num::readInt(Text84.text())) + 1;
    } catch (const rt::RtError &) {
    }
    if (n > INT16_MAX) n = 1;
    Text84.setText(num::dec(n));
    bool marked = n % 2 != 0;
    Command1.setCaption(marked ? "〇" : "");
    Text80.setText(marked ? "1" : "0");
    Command2.setCaption("");
    Text81.setText("");
}

void Form5::Command31_Click() {
    app.show("Form18");
}

// The employee's own condition sets its deduction and zeroes the others.
void Form5::Option1_Click() {
    Option1.setCaption("障害者");
    for (ui::OptionButton *o : {&Option2, &Option7, &Option12})
        o->setCaption("");
    auto &a = dependantDeductionAmounts;
    a[1] = 0, a[2] = 270000, a[3] = 0, a[5] = 0;
}

void Form5::Option2_Click() {
    Option2.setCaption("特別障害者");
    for (ui::OptionButton *o : {&Option1, &Option7, &Option12})
        o->setCaption("");
    auto &a = dependantDeductionAmounts;
    a[1] = 0, a[2] = 0, a[3] = 400000, a[5] = 0;
}

void Form5::Option12_Click() {
    Option12.setCaption("特別寡婦");
    for (ui::OptionButton *o : {&Option1, &Option2, &Option7})
        o->setCaption("");
    auto &a = dependantDeductionAmounts;
    a[1] = 0, a[2] = 0, a[3] = 0, a[5] = 350000;
}

void Form5::Option7_Click() {
    for (ui::OptionButton *o : {&Option1, &Option2, &Option7, &Option12})
        o->setCaption("");
    auto &a = dependantDeductionAmounts;
    a[1] = 0, a[2] = 0, a[3] = 0, a[5] = 0;
}
