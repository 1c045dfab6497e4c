#include "BothRoads.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Company 1 with employee 1, who has insurance, dependants and spouse records, so that the
// boxes those screens open on hold a text.
const char *const Fixtures =
    R"(file "c:\年末調整\年調法人名\1.txt" 1 0 13 1 1 13 12 31 "フリガナ" "甲社" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" 0 0 0
file "c:\年末調整\個人名\101.txt" 1 "フリガナ" "二郎" "東京都" "昭和" 50 4 1 "" "" "" "" "" "" "" "" "" "" "" "" "" "" "" "" "" "" "" "" "" "給与" "" "二丁目" "予備2" "予備3" "予備4" "予備5" "予備6" "予備7" "予備8" "予備9" "予備10" "予備11" "予備12"
file "c:\年末調整\H19年末調整\1011.txt" "\"二郎生命\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" 41000 0 0 41000 0 0 0 61000 0 72000 "\"二郎損保\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" 31000 0 32000 0 0 0 33000 12300 24500 14500 "予備2" "予備3" "予備4" "予備5" "予備6" "予備7" "予備8" "予備9" "予備10" "予備11" "予備12"
file "c:\年末調整\H19年末調整\1012.txt" 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 380000 1030000 0 0 0 0 0 0 0 0 "\"二郎妻\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" 0 0 0 0 0 0 0 0 "予備1" "予備2" "予備3" "予備4" "予備5" "予備6" "予備7" "予備8" "予備9" "予備10" "予備11" "予備12"
file "c:\年末調整\H19年末調整\1015.txt" 15000 0 520000 250000 "\"ジロウツマ\"" "\"二郎妻\"" 0 0 0 0 "予備1" "予備2" "予備3" "予備4" "予備5" "予備6" "予備7" "予備8" "予備9" "予備10" "予備11" "予備12"
pick Form1.List1 0
pick Form1.List2 0
)";

// Each menu command of the main screen that opens a screen, the screen's button the clerk
// leaves the focus on (a clear among them), and where the screen opens: its first box that is
// not a button, or no control where it offers only buttons.
struct MenuCase {
    const char *command, *screen, *button, *opensOn;
};
const MenuCase Menu[] = {
    {"Command1", "Form2", "Command3", "Text12"},  // 源泉徴収簿: データ表示クリア
    {"Command3", "Form4", "Command3", "Text9"},   // 保険等: クリア
    {"Command4", "Form5", "Command10", "Text13"}, // 扶養控除等: クリア
    {"Command21", "Form16", "Command10", "Text5"}, // 配偶者特別控除住宅取得控除: クリア
    {"Command2", "Form3", "Command1", nullptr},    // 年末調整: 年末調整実行
    {"Command6", "Form7", "Command9", "Text3"},    // 印刷: クリア
    {"Command20", "Form13", "Command37", nullptr}, // 集計表
    {"Command5", "Form11", "Command9", "Text1"}, // 会社登録: 会社コード (blanks the company)
    {"Command13", "Form6", "Command6", "Text5"},  // 個人登録: クリア
    {"Command16", "Form12", "Command8", "List1"}, // データ: クリア
    {"Command22", "Form14", "Command3", nullptr}, // 使用上の注意
    {"Command30", "Form19", "Command2", "List1"}, // プリンターの変更
};

// A screen chosen again from the menu while it is still shown opens where it opens the first
// time, its box holding its text selected: never on the button the clerk last pressed, where
// one Enter would run it (a clear) on the screen just loaded.
TEST(MenuReopen, AScreenChosenAgainOpensWhereItOpensTheFirstTime) {
    for (const MenuCase &m : Menu) {
        SCOPED_TRACE(m.screen);
        const std::string screen = m.screen;
        const std::string expectOpening = m.opensOn
                                              ? "expect-focus " + screen + "." + m.opensOn + "\n"
                                              : "expect-no-focus " + screen + "\n";
        const std::string script =
            std::string(Fixtures) + "press Form1." + m.command + "\n" + expectOpening + "key " +
            screen + "." + m.button + " 65\n" + "expect-focus " + screen + "." + m.button + "\n" +
            "press Form1." + m.command + "\n" + "expect-shown " + screen + " 1\n" + expectOpening;
        runOnBothRoads(ui::registerScreens, script, [&](bool windows, ScriptRunner &r) {
            const ui::Control *f = r.app->form(screen).focused;
            if (!m.opensOn) {
                EXPECT_EQ(f, nullptr) << roadName(windows);
                return;
            }
            ASSERT_NE(f, nullptr) << roadName(windows);
            EXPECT_EQ(f->name, m.opensOn) << roadName(windows);
            if (f->kind != ui::Kind::Text) return;
            const auto *box = static_cast<const ui::TextBox *>(f);
            EXPECT_TRUE(box->text().empty() || box->selectedAll())
                << roadName(windows) << ": " << box->text() << " not selected";
        });
    }
}

} // namespace
