#include "app/Form14.h"
#include "app/Links.h"
#include "common/Platform.h"

Form14::Form14(ui::App &app) : ui::Screen(app, Name, "使用上の注意", 460, 222) {
    onClick(Label1, &Form14::Label1_Click);
    onClick(Label3, &Form14::Label3_Click);
    onClick(Command3, &Form14::Command3_Click);
}

void Form14::Label1_Click() {
    platform().openLink(links::HomePage);
    Command3.press();
}

void Form14::Label3_Click() {
    platform().openLink(links::mailTarget(links::SupportMail));
    Command3.press();
}
