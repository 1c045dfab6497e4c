#include "app/Form18.h"
#include "common/App.h"

Form18::Form18(ui::App &app) : ui::Screen(app, Name, "Form18", 560, 214) {
    onClick(Command1, &Form18::Command1_Click);
}

void Form18::Form_Load() {
    Label1.setCaption("平成１８年分の扶養控除の参照・抄");
    Label2.setCaption("老人配偶者：昭和１２年１月１日生まれ以前");
    Label3.setCaption("特定扶養家族：昭和５９年１月２日～平成３年１月１日");
    Label4.setCaption("老人扶養：昭和１３年１月１日生まれ以前");
    Label5.setCaption("老年者控除は廃止されました。");
}

void Form18::Command1_Click() {
    app.unload(Name);
    app.hide(Name);
}
