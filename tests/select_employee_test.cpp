#include "BothRoads.h"

#include <gtest/gtest.h>

namespace {

// Company 1 with three employees: 一郎 has no year records, 二郎 has one of every kind, and
// 三郎's year leaves tax owed at the year end.
const char *const Fixtures =
    R"(file "c:\年末調整\年調法人名\1.txt" 1 0 13 1 1 13 12 31 "フリガナ" "甲社" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" 0 0 0
file "c:\年末調整\個人名\101.txt" 1 "フリガナ" "一郎" "東京都" "昭和" 50 4 1 "" "" "" "" "" "" "" "" "" "" "" "" "" "" "" "" "" "" "" "" "" "給与" "" "二丁目" "予備2" "予備3" "予備4" "予備5" "予備6" "予備7" "予備8" "予備9" "予備10" "予備11" "予備12"
file "c:\年末調整\個人名\102.txt" 2 "フリガナ" "二郎" "東京都" "昭和" 50 4 1 "" "" "" "" "" "" "" "" "" "" "" "" "" "" "" "" "" "" "" "" "" "給与" "" "二丁目" "予備2" "予備3" "予備4" "予備5" "予備6" "予備7" "予備8" "予備9" "予備10" "予備11" "予備12"
file "c:\年末調整\H19年末調整\1020.txt" 200000 0 0 0 0 0 0 0 0 0 0 0 200000 0 0 0 0 200000 6240 0 0 0 0 0 0 0 0 0 0 0 6240 0 0 0 0 6240 193760 0 0 0 0 0 0 0 0 0 0 0 193760 0 0 0 0 193760 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 21780 0 0 0 0 0 0 0 0 0 0 0 21780 0 0 0 0 21780 "\"25\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "予備1" "予備2" "予備3" "予備4" "予備5" "予備6" "予備7" "予備8" "予備9" "予備10" "予備11" "予備12"
file "c:\年末調整\H19年末調整\1020001.txt" 1 200000 3000 3000 240 21780 28020 171980
file "c:\年末調整\H19年末調整\1021.txt" "\"二郎生命\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" 41000 0 0 41000 0 0 0 61000 0 72000 "\"二郎損保\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" 31000 0 32000 0 0 0 33000 12300 24500 14500 "予備2" "予備3" "予備4" "予備5" "予備6" "予備7" "予備8" "予備9" "予備10" "予備11" "予備12"
file "c:\年末調整\H19年末調整\1022.txt" 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 380000 1030000 0 0 0 0 0 0 0 0 "\"二郎妻\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" 0 0 0 0 0 0 0 0 "予備1" "予備2" "予備3" "予備4" "予備5" "予備6" "予備7" "予備8" "予備9" "予備10" "予備11" "予備12"
file "c:\年末調整\H19年末調整\1024.txt" "\"二郎特記一\"" "\"二郎特記二\""
file "c:\年末調整\H19年末調整\1025.txt" 15000 0 520000 250000 "\"ジロウツマ\"" "\"二郎妻\"" 0 0 0 0 "予備1" "予備2" "予備3" "予備4" "予備5" "予備6" "予備7" "予備8" "予備9" "予備10" "予備11" "予備12"
file "c:\年末調整\個人名\103.txt" 3 "フリガナ" "三郎" "東京都" "昭和" 50 4 1 "" "" "" "" "" "" "" "" "" "" "" "" "" "" "" "" "" "" "" "" "" "給与" "" "二丁目" "予備2" "予備3" "予備4" "予備5" "予備6" "予備7" "予備8" "予備9" "予備10" "予備11" "予備12"
file "c:\年末調整\H19年末調整\1030.txt" 3000000 0 0 0 0 0 0 0 0 0 0 0 3000000 0 0 0 0 3000000 6240 0 0 0 0 0 0 0 0 0 0 0 6240 0 0 0 0 6240 2993760 0 0 0 0 0 0 0 0 0 0 0 2993760 0 0 0 0 2993760 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 "\"25\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "予備1" "予備2" "予備3" "予備4" "予備5" "予備6" "予備7" "予備8" "予備9" "予備10" "予備11" "予備12"
)";

// 二郎 on every screen: the ledger, the insurance, dependants and spouse screens, the year-end
// screen after its adjustment, the print screen and a payslip.
const char *const JiroEverywhere = R"(pick Form1.List1 0
pick Form1.List2 1
press Form1.Command3
press Form1.Command4
press Form1.Command21
press Form1.Command2
press Form3.Command1
press Form1.Command6
press Form2.Command4
expect Form2.Text12 "200,000"
expect Form3.Text25 "200,000"
expect Form3.Text29 "6,240"
expect Form3.Text26 "21,780"
expect Form3.Text40 "年末調整実行"
expect Form3.Text48 "21,780"
expect Form4.Text9 "二郎生命"
expect Form5.Text13 "二郎妻"
expect Form16.Text6 "二郎妻"
expect Form7.Text1 "二郎"
expect Form7.Label42 "二郎特記一"
expect Form10.Text1 "200,000"
expect-no-message
)";

// Every figure and name of 二郎's that a screen could keep.
const char *const JirosTexts =
    R"("二郎" "ジロウツマ" "200,000" "6,240" "193,760" "21,780" "24,500" "12,300" "61,000" )"
    R"("72,000" "32,000" "33,000" "250,000" "778,040" "15,000" "41,000" "31,000" "14,500" )"
    R"("43,040" "520,000" "3,000" "28,020" "171,980")";

// A button of each shown screen holds the focus (年末調整実行 among them), as the clerk may
// leave them.
const char *const ButtonsFocused = R"(key Form3.Command1 65
expect-focus Form3.Command1
key Form4.Command1 65
key Form5.Command3 65
key Form16.Command3 65
key Form7.Command10 65
key Form2.Command1 65
)";

// The roads that choose another employee, each step from the employee the one before left:
// 一郎 (employee 1) from 二郎, back to 二郎, on to 三郎 (employee 3), and back to 二郎.
struct Road {
    const char *name;
    const char *toIchiro, *toJiro, *toSaburo, *fromSaburo;
};
const Road Roads[] = {
    {"the list", "pick Form1.List2 0\n", "pick Form1.List2 1\n", "pick Form1.List2 2\n",
     "pick Form1.List2 1\n"},
    {"前の人 and 次の人", "press Form1.Command15\n", "press Form1.Command14\n",
     "press Form1.Command14\n", "press Form1.Command15\n"},
    {"the typed number", "push Form1.Text162 \"1\"\npress Form1.Command11\n",
     "push Form1.Text162 \"2\"\npress Form1.Command11\n",
     "push Form1.Text162 \"3\"\npress Form1.Command11\n",
     "push Form1.Text162 \"2\"\npress Form1.Command11\n"},
};

// Choosing 一郎, who has no year records yet, after 二郎 stood on every screen: no screen shows
// anything of 二郎's (pay, premiums, tax, deductions, results, names, notes), and each screen
// left shown starts afresh where it opens, so that no button left focused runs for 一郎 at the
// next Enter. Choosing 二郎 again brings his own figures back.
TEST(SelectOtherEmployee, EveryRoadBringsEveryScreenToTheChosenEmployee) {
    for (const Road &road : Roads) {
        SCOPED_TRACE(road.name);
        std::string script = std::string(Fixtures) + JiroEverywhere + ButtonsFocused +
                             road.toIchiro +
                             R"(expect Form1.Command11 "一郎"
expect Form3.Text162 "1"
expect Form3.Text40 ""
expect-visible Form3.Text18 0
expect-visible Form3.Text13 0
expect Form7.Text1 "一郎"
expect Form16.Text162 "1"
expect-shown Form10 0
)";
        for (const char *form : {"Form2", "Form3", "Form4", "Form5", "Form7", "Form10", "Form16"})
            script += std::string("expect-nowhere ") + form + " " + JirosTexts + "\n";
        script += R"(expect-no-message
expect-no-focus Form3
expect-focus Form4.Text9
expect-focus Form16.Text5
expect-focus Form7.Text3
type-key Form3 13
expect Form3.Text40 ""
expect-no-message
)";
        script += road.toJiro;
        script += R"(expect Form1.Command11 "二郎"
expect Form3.Text25 "200,000"
expect Form3.Text30 "24,500"
expect Form7.Text1 "二郎"
expect Form7.Label42 "二郎特記一"
expect Form16.Text6 "二郎妻"
expect-no-message
)";
        runOnBothRoads(ui::registerScreens, script);
    }
}

// A screen loaded for another employee while a button holds its focus starts afresh on its
// first box, holding the new employee's text selected: what the clerk types next replaces it
// (never 「二郎生命A」).
TEST(SelectOtherEmployee, TheBoxStartedAfreshHoldsTheNewEmployeesTextSelected) {
    for (const Road &road : Roads) {
        SCOPED_TRACE(road.name);
        const std::string script = std::string(Fixtures) + JiroEverywhere + road.toIchiro +
                                   ButtonsFocused + road.toJiro + R"(expect-focus Form4.Text9
expect Form4.Text9 "二郎生命"
type Form4 "A"
expect Form4.Text9 "A"
expect-focus Form5.Text13
expect Form5.Text13 "二郎妻"
type Form5 "B"
expect Form5.Text13 "B"
expect-focus Form16.Text5
expect Form16.Text5 "ジロウツマ"
type Form16 "C"
expect Form16.Text5 "C"
expect-no-message
)";
        runOnBothRoads(ui::registerScreens, script);
    }
}

// 三郎 owes tax at the year end: the shortfall caption shows until another employee is chosen,
// by the same road.
TEST(SelectOtherEmployee, TheShortfallCaptionGoesWithItsEmployee) {
    for (const Road &road : Roads) {
        const std::string script = std::string(Fixtures) +
                                   "pick Form1.List1 0\npick Form1.List2 1\n" + road.toSaburo +
                                   R"(expect Form1.Command11 "三郎"
press Form3.Command1
expect-visible Form3.Text13 1
expect-visible Form3.Text18 0
)" + road.fromSaburo + R"(expect Form1.Command11 "二郎"
expect-visible Form3.Text13 0
expect-visible Form3.Text18 0
expect-no-message
)";
        TempDrive c;
        ScriptRunner r;
        EXPECT_TRUE(r.run(script)) << road.name << ": " << r.failure;
    }
}

} // namespace
