#pragma once
#include "common/Screen.h"

// Usage notes with the maker's links.
class Form14 : public ui::Screen {
  public:
    static constexpr const char *Name = "Form14";
    explicit Form14(ui::App &app);

    ui::Label &Label2 = addLabel("Label2", "本ソフトの使用上の注意", {16, 12, 420, 28},
                                 {.fontPt = 14, .bold = true});
    ui::Label &Label9 = addLabel("Label9", "詳細はヘルプをご参照ください。", {16, 52, 420, 24});
    ui::Label &Label10 =
        addLabel("Label10", " 質問等は下記をクリックしてください。", {16, 80, 420, 24});
    ui::Label &Label1 =
        addLabel("Label1", " orvik のホームページを開く", {16, 112, 300, 24}, {.fore = 0x0000FF});
    ui::Label &Label3 =
        addLabel("Label3", " サポートセンタへの連絡", {16, 140, 300, 24}, {.fore = 0x0000FF});
    ui::CommandButton &Command3 = addCommand("Command3", "END", {330, 176, 110, 30});

    void Label1_Click();
    void Label3_Click();
    void Command3_Click() { endProgram(); }
};
