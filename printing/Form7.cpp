#include "printing/Form7.h"
#include "common/App.h"
#include "common/Keys.h"
#include "common/Numbers.h"
#include "common/RecordFile.h"
#include "common/RtError.h"

Form7::Form7(ui::App &app) : ui::Screen(app, Name, "年末調整印刷", 640, 360) {
    onClick(Command7, &Form7::Command7_Click);
    onClick(Command36, &Form7::Command36_Click);
    onClick(Command5, &Form7::Command5_Click);
    onClick(Command3, &Form7::Command3_Click);
    onClick(Command8, &Form7::Command8_Click);
    onClick(Command2, &Form7::Command2_Click);
    onClick(Command14, &Form7::Command14_Click);
}

void Form7::Form_QueryUnload(int &, ui::UnloadMode mode) {
    if (mode == ui::UnloadMode::User) endProgram();
}

int32_t Form7::employeeKey() const {
    return keys::employeeKey(num::readLong(Text161.text()), num::readLong(Text162.text()));
}

void Form7::Command7_Click() {
    Text1.setText("");
    for (ui::Label *l : {&Label24, &Label25, &Label26, &Label27, &Label42, &Label43})
        l->setCaption("");
}

void Form7::Command36_Click() {
    taxYearTag = Text10.text();
    eraYear = Text9.text();
}

void Form7::Command5_Click() {
    try {
        std::string name;
        {
            record::Reader r(keys::employeeFilePath(employeeKey()));
            r.num();
            r.text();
            name = r.text();
        }
        Command7.press();
        Text1.setText(name);
        Command3.press();
    } catch (const rt::RtError &) {
    }
}

void Form7::Command3_Click() {}

void Form7::Command8_Click() {
    try {
        record::Reader r(keys::yearFilePath(taxYearTag, employeeKey(), keys::SpecialRemarksKind));
        Label42.setCaption(r.text());
        Label43.setCaption(r.text());
    } catch (const rt::RtError &) {
    }
}

void Form7::Command2_Click() {
    app.push("Form17", "Text10", taxYearTag);
    app.push("Form17", "Text161", Text161.text());
    app.push("Form17", "Text162", Text162.text());
    app.press("Form17", "Command36");
    app.show("Form17");
}

void Form7::Command14_Click() {
    app.push("Form1", "Text162", Text162.text());
    app.show("Form1");
    for (int i = 2; i <= 14; ++i)
        app.hide("Form" + std::to_string(i));
    app.press("Form1", "Command11");
}
