#pragma once
#include "common/Screen.h"

// Choosing the printer every document prints on (the desktop's default printer).
class Form19 : public ui::Screen {
  public:
    static constexpr const char *Name = "Form19";
    explicit Form19(ui::App &app);
    void Form_Load() override;

    ui::Label &Label1 = addLabel("Label1", "プリンタ：", {16, 12, 100, 24});
    ui::ListBox &List1 = addList("List1", {16, 40, 420, 150});
    ui::CommandButton &Command1 = addCommand("Command1", "設  定", {200, 200, 110, 30});
    ui::CommandButton &Command2 = addCommand("Command2", "閉じる", {326, 200, 110, 30});
    ui::Label &Label2 = addLabel(
        "Label2",
        "（注意事項）　　ここで変更したプリンターはパソコンの標準設定をも変更してしまいます。",
        {16, 240, 420, 44});

    void Command1_Click();
    void Command2_Click();
};
