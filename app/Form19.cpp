#include "app/Form19.h"
#include "common/App.h"
#include "common/Platform.h"

Form19::Form19(ui::App &app) : ui::Screen(app, Name, "プリンタ変更", 452, 296) {
    onClick(Command1, &Form19::Command1_Click);
    onClick(Command2, &Form19::Command2_Click);
}

void Form19::Form_Load() {
    for (auto &name : platform().printers())
        List1.addItem(name);
    if (!List1.items().empty()) List1.pick(0);
}

void Form19::Command1_Click() {
    // With no printer installed there is nothing to choose.
    if (List1.listIndex() >= 0) {
        const std::string previous = platform().defaultPrinter();
        const std::string chosen = List1.selectedText();
        // The screen stays, so that another printer can be chosen.
        if (!platform().setDefaultPrinter(chosen)) {
            msgBox("プリンター「" + chosen + "」に変更できませんでした。\nこれまでのプリンター「" +
                       previous + "」のままです。",
                   ui::MbExclamation, caption());
            return;
        }
    }
    app.show("Form1");
    Hide();
}

void Form19::Command2_Click() {
    app.show("Form1");
    Hide();
}
