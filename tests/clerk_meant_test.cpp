#include "BothRoads.h"
#include "common/RecordTelling.h"
#include "store/Cp932.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

// A record changes only by what the clerk meant. Each case runs two scripts from the same
// start: what the clerk did (a clear, an entry left with END, records restored, renumbered or
// deleted under an open screen, then a save on another screen), and what the clerk meant by
// it (the same work without the stray step, or with the screens chosen again from the menu).
// Every file on drive c: must come out byte for byte the same, on both roads.

namespace {

namespace fs = std::filesystem;

// Company 1 with 一郎 (the employee worked on) and 二郎, whose ledger alone is there (two
// dependants in December). 一郎's special remarks and spouse record are there so that a backup
// copies all of him.
const char *const Fixtures =
    R"(map-drive d "c:\usb"
file "c:\年末調整\年調法人名\1.txt" 1 0 13 1 1 13 12 31 "フリガナ" "甲社" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" 0 0 0
file "c:\年末調整\個人名\101.txt" 1 "フリガナ" "一郎" "東京都" "昭和" 50 4 1 "" "" "" "" "" "" "" "" "" "" "" "" "" "" "" "" "" "" "" "" "" "給与" "" "二丁目" "予備2" "予備3" "予備4" "予備5" "予備6" "予備7" "予備8" "予備9" "予備10" "予備11" "予備12"
file "c:\年末調整\個人名\102.txt" 2 "フリガナ" "二郎" "東京都" "昭和" 50 4 1 "" "" "" "" "" "" "" "" "" "" "" "" "" "" "" "" "" "" "" "" "" "給与" "" "二丁目" "予備2" "予備3" "予備4" "予備5" "予備6" "予備7" "予備8" "予備9" "予備10" "予備11" "予備12"
file "c:\年末調整\H19年末調整\1020.txt" 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 2 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "予備1" "予備2" "予備3" "予備4" "予備5" "予備6" "予備7" "予備8" "予備9" "予備10" "予備11" "予備12"
file "c:\年末調整\H19年末調整\1014.txt" "\"一郎特記\"" "\"\""
file "c:\年末調整\H19年末調整\1015.txt" 0 0 0 0 "\"\"" "\"\"" 0 0 0 0 "予備1" "予備2" "予備3" "予備4" "予備5" "予備6" "予備7" "予備8" "予備9" "予備10" "予備11" "予備12"
pick Form1.List1 0
pick Form1.List2 0
)";

// 一郎's insurance and dependants entered on their screens, opened from the menu.
const char *const Entries = R"(press Form1.Command3
push Form4.Text9 "第一生命"
push Form4.Text14 "100,000"
push Form4.Text57 "東京海上"
push Form4.Text64 "40,000"
press Form4.Command1
press Form1.Command4
push Form5.Text13 "一郎妻"
press Form5.Command3
)";

// Months 1, 2, 4 and 11 and bonus 1 through the ledger's roads.
const char *const Months = R"(press Form1.Command1
push Form2.Text12 "310,000"
press Form2.Command1
select Form8.optFu0
press Form8.Command1
push Form2.Text21 "310,000"
press Form2.Command6
press Form8.Command1
push Form2.Text39 "310,000"
press Form2.Command8
press Form8.Command1
push Form2.Text102 "300,000"
press Form2.Command15
press Form8.Command1
push Form2.Text129 "500,000"
press Form2.Command18
push Form9.Text1 "275,000"
press Form9.Command1
)";

// The roads by which one screen stores another's boxes.
struct Road {
    const char *name;
    const char *script;
};
const Road Roads[] = {
    {"month", "push Form2.Text48 \"320,000\"\npress Form2.Command9\npress Form8.Command1\n"},
    {"copy_forward", "press Form2.Command27\n"},
    {"bonus", "push Form2.Text138 \"400,000\"\npress Form2.Command19\npress Form9.Command1\n"},
    // The step to the next employee and back recomputes the insurance of each.
    {"employee_step", "press Form1.Command14\npress Form1.Command15\n"},
};

// The registration of a new hire, 三郎 under number 3.
#define NEW_HIRE                                                                                   \
    "press Form1.Command13\npush Form6.Text5 \"3\"\npush Form6.Text7 \"三郎\"\n"                 \
    "push Form6.Text9 \"50\"\npush Form6.Text10 \"4\"\npush Form6.Text11 \"1\"\n"                  \
    "press Form6.Command3\n"

// A step the clerk did not mean to reach a record.
struct Stray {
    const char *name;
    const char *script;
    // What the clerk meant instead (nothing: the work without the step).
    const char *meant;
};
const Stray Strays[] = {
    {"ledger_clear", "press Form2.Command3\n", ""},
    {"row_clears", "press Form2.Command47\npress Form2.Command44\npress Form2.Command23\n", ""},
    {"insurance_clear", "press Form4.Command3\n", ""},
    // What the clerk types after a clear is meant; what the clear blanked is not.
    {"insurance_clear_retyped", "press Form4.Command3\npush Form4.Text14 \"120,000\"\n",
     "push Form4.Text14 \"120,000\"\n"},
    {"dependants_clear", "press Form5.Command10\n", ""},
    {"dependants_grid_clear", "press Form5.Command8\n", ""},
    {"spouse_housing_clear", "press Form16.Command10\n", ""},
    // The registration of a new hire presses the clears of the ledger, insurance and
    // dependants screens while they still show 一郎.
    {"registration", NEW_HIRE, NEW_HIRE "pick Form1.List1 0\npick Form1.List2 0\n"},
    // The step to another employee and back blanks row 11 of the ledger shown.
    {"employee_step_and_back", "press Form1.Command14\npress Form1.Command15\n",
     "press Form1.Command14\npress Form1.Command15\npick Form1.List2 0\n"},
    // The employee screen's recall of 二郎 moves the ledger alone; the others still show 一郎.
    {"recall_other_employee",
     "press Form1.Command13\npush Form6.Text5 \"2\"\npress Form6.Command4\n",
     "pick Form1.List2 1\n"},
    // A status chosen on the employee screen and never registered: it chooses the dependants
    // screen's own condition too.
    {"status_not_registered", "press Form1.Command13\nselect Form6.Option12\n", ""},
    {"abandoned_month",
     "push Form2.Text21 \"350,000\"\npress Form2.Command6\npress Form8.Command4\n", ""},
    {"abandoned_bonus",
     "push Form2.Text129 \"800,000\"\npress Form2.Command18\npress Form9.Command3\n", ""},
};

struct Case {
    std::string name;
    std::string done;
    std::string meant;
};

std::vector<Case> cases() {
    std::vector<Case> all;
    const std::string start = std::string(Fixtures) + Entries + Months;
    for (const Stray &s : Strays)
        for (const Road &r : Roads)
            all.push_back({std::string(s.name) + "_then_" + r.name, start + s.script + r.script,
                           start + s.meant + r.script});

    // A year with every stray step in it (the recall, which leaves the screens on two
    // employees, aside), then further months, a bonus, a copy forward and the year-end
    // adjustment.
    std::string strays = start, meantStrays = start;
    for (const Stray &s : Strays) {
        if (std::string(s.name) == "recall_other_employee") continue;
        strays += s.script;
        meantStrays += s.meant;
    }
    const std::string rest = std::string(Roads[0].script) + Roads[2].script +
                             "push Form2.Text57 \"330,000\"\npress Form2.Command10\n"
                             "press Form8.Command1\npress Form2.Command29\n"
                             "press Form1.Command2\npress Form3.Command1\n";
    all.push_back({"every_stray_then_the_year", strays + rest, meantStrays + rest});

    // The year-end result, so that a backup copies all of 一郎; then a backup to d:, month 7,
    // and the restore of the backup under the open ledger, which still shows month 7.
    const std::string backup = start + R"(press Form1.Command2
press Form3.Command1
press Form1.Command16
push Form12.Text1 "1"
push Form12.Drive1 "d:"
press Form12.Command14
push Form2.Text66 "330,000"
press Form2.Command11
press Form8.Command1
push Form12.Drive2 "d:"
answer 1
press Form12.Command16
)";
    const std::string chosenAgain = "pick Form1.List1 0\npick Form1.List2 0\n";
    for (const Road &r : Roads)
        all.push_back({std::string("restore_then_") + r.name, backup + r.script,
                       backup + chosenAgain + r.script});

    // 一郎 renumbered to 3 and the old number deleted under the open screens: nothing more is
    // stored for number 1.
    const std::string renumbered = start + R"(press Form1.Command16
pick Form12.List1 0
pick Form12.List2 0
push Form12.Text5 "3"
press Form12.Command10
push Form12.Text4 "1"
answer 1
press Form12.Command1
)";
    for (const Road &r : Roads)
        if (std::string(r.name) != "employee_step")
            all.push_back(
                {std::string("deleted_then_") + r.name, renumbered + r.script, renumbered});

    // 年末調整しない after the year-end's clear, and after another employee was chosen: the
    // totals as the menu stores them.
    const std::string yearEnd = start + "press Form1.Command2\n";
    const std::string adjusted = yearEnd + "press Form3.Command1\n";
    const std::string declinedThroughMenu =
        "press Form1.Command2\npress Form3.Command1\npress Form3.Command7\n";
    all.push_back({"yearend_clear_then_decline",
                   adjusted + "press Form3.Command6\npress Form3.Command7\n",
                   adjusted + declinedThroughMenu});
    all.push_back(
        {"other_employee_then_decline",
         adjusted +
             "pick Form1.List2 1\npress Form3.Command1\npick Form1.List2 0\npress Form3.Command7\n",
         adjusted + "pick Form1.List2 1\npress Form3.Command1\npick Form1.List2 0\n" +
             declinedThroughMenu});

    // An employee whose dependants screen was never opened: the months and the year-end give
    // what its 計算実行 gives with nothing entered.
    const std::string noDependants = std::string(Fixtures) + R"(press Form1.Command3
push Form4.Text9 "第一生命"
push Form4.Text14 "100,000"
press Form4.Command1
)";
    all.push_back({"dependants_never_opened_then_year_end",
                   noDependants + Months + "press Form1.Command2\npress Form3.Command1\n",
                   noDependants + "press Form1.Command4\npress Form5.Command3\n" + Months +
                       "press Form1.Command2\npress Form3.Command1\n"});
    all.push_back({"dependants_never_opened_then_year_end_only",
                   noDependants + "press Form1.Command2\npress Form3.Command1\n",
                   noDependants + "press Form1.Command4\npress Form5.Command3\n"
                                  "press Form1.Command2\npress Form3.Command1\n"});
    return all;
}

using Files = std::map<std::string, std::string>;

// Every file under the data root of drive c:, by its path below it.
Files dataFiles(const fs::path &drive) {
    Files files;
    const fs::path root = drive / "年末調整";
    if (!fs::exists(root)) return files;
    for (const auto &entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        files[fs::relative(entry.path(), root).string()] =
            std::string(std::istreambuf_iterator<char>(in), {});
    }
    return files;
}

// The files a script leaves, on one road; empty with a failure when the script failed.
Files runScript(const std::string &script, bool windows, bool &ran, std::string &failure) {
    TempDrive c;
    ScriptRunner r;
    ran = !windows || r.useWindows();
    if (!ran) return {};
    if (!r.run(script)) failure = r.failure;
    return dataFiles(c.dir);
}

// The first differing line of two record files, for the failure message.
std::string firstDifference(const std::string &a, const std::string &b) {
    std::istringstream x(a), y(b);
    std::string l, m;
    for (int line = 1;; ++line) {
        const bool more = bool(std::getline(x, l)), alsoMore = bool(std::getline(y, m));
        if (!more && !alsoMore) return "same lines";
        if (l != m || more != alsoMore)
            return "line " + std::to_string(line) + ": \"" + l + "\" where meant \"" + m + "\"";
    }
}

void PrintTo(const Case &c, std::ostream *os) {
    *os << c.name;
}

class ClerkMeant : public testing::TestWithParam<Case> {};

TEST_P(ClerkMeant, EveryRecordAsTheClerkLastSavedIt) {
    const Case &c = GetParam();
    for (bool windows : {false, true}) {
        const char *road = windows ? "window road" : "headless";
        bool ran = false;
        std::string failure;
        const Files done = runScript(c.done, windows, ran, failure);
        if (!ran) continue;
        ASSERT_EQ(failure, "") << road << ", what was done";
        const Files meant = runScript(c.meant, windows, ran, failure);
        ASSERT_EQ(failure, "") << road << ", what was meant";
        for (const auto &[path, bytes] : meant) {
            auto it = done.find(path);
            if (it == done.end())
                ADD_FAILURE() << road << ": " << path << " missing";
            else if (it->second != bytes)
                ADD_FAILURE() << road << ": " << path << " " << firstDifference(it->second, bytes);
        }
        for (const auto &[path, bytes] : done)
            if (!meant.count(path)) ADD_FAILURE() << road << ": " << path << " not meant";
    }
}

// A clerk who clears a screen and presses its own button means the clear: the screen's record
// is stored empty, and the next month's save keeps it so.
TEST(ClerkMeantOwnButton, StoresWhatTheClearLeft) {
    runOnBothRoads(ui::registerScreens,
                   std::string(Fixtures) + Entries + Months +
                       "press Form4.Command3\npress Form4.Command1\npress Form5.Command10\n"
                       "press Form5.Command3\n" +
                       Roads[0].script +
                       R"(expect-line "c:\年末調整\H19年末調整\1011.txt" 1 "\"\""
expect-line "c:\年末調整\H19年末調整\1011.txt" 31 "0"
expect-line "c:\年末調整\H19年末調整\1011.txt" 41 "\"\""
expect-line "c:\年末調整\H19年末調整\1012.txt" 26 "\"\""
)");
}

INSTANTIATE_TEST_SUITE_P(EveryRoad, ClerkMeant, testing::ValuesIn(cases()),
                         [](const testing::TestParamInfo<Case> &i) { return i.param.name; });

// ---- Stray steps two at a time ----
//
// Every stray step below, taken two at a time in order, then each storing road of every screen
// that stores. What was done runs the steps as they are; what was meant runs each as the clerk
// meant it for the road that follows (a clear or a change on the very screen whose own button
// stores is meant as it stands: the clerk sees it). A road that would store for an employee
// deleted before is meant to store nothing and to say so. Every record on drive c: and every
// message shown must come out as meant. (A second copy of the program on the same drive no
// longer starts: one_copy_per_drive_test.cpp.)

struct PairStray {
    const char *name;
    const char *done;
    const char *meant;
    const char *screen = "";     // the screen it changes the boxes of, where it changes one
    bool deletes = false;        // the employee worked on is deleted
    bool restores = false;       // the backup is restored
    bool leavesFirst = false;    // the ledger and the employee screen leave 一郎
    bool leavesRegister = false; // the employee screen shows 一郎 recalled no more
    const char *saves = "";      // the screen whose own button it presses
    bool choosesAgain = false;   // what was meant chooses 一郎 again on the main screen
    bool failsSave = false;      // a ledger save that fails or is cancelled: the month unstored
};

#define REHIRE                                                                                     \
    "press Form1.Command13\npush Form6.Text5 \"1\"\npush Form6.Text7 \"新一\"\n"                 \
    "push Form6.Text9 \"50\"\npush Form6.Text10 \"4\"\npush Form6.Text11 \"1\"\n"                  \
    "press Form6.Command3\n"

const char *const MonthSaveFails = R"(mkdir "c:\年末調整\H19年末調整\1010006.txt.nencho-tmp"
mkdir "c:\年末調整\H19年末調整\1020006.txt.nencho-tmp"
push Form2.Text57 "340,000"
press Form2.Command10
press Form8.Command1
)";

const char *const MonthSaveCancelled = R"(file "c:\年末調整\H19年末調整\1010004.txt" "4" "310000"
file "c:\年末調整\H19年末調整\1020004.txt" "4" "0"
push Form2.Text39 "330,000"
press Form2.Command8
answer 2
press Form8.Command1
)";

// Texts the strays type for 一郎 alone: no record of another employee may ever hold one, whatever
// was meant.
const char *const TypedForFirst[] = {"日本生命", "一郎子"};

const PairStray PairStrays[] = {
    // Typing after a clear is the employee's the boxes named: never another's.
    {"insurance_clear_typed",
     "press Form4.Command3\npush Form4.Text9 \"日本生命\"\npush Form4.Text14 \"60,000\"\n",
     "push Form4.Text9 \"日本生命\"\npush Form4.Text14 \"60,000\"\n", "Form4"},
    {"dependants_clear_typed",
     "press Form5.Command10\npush Form5.Text24 \"一郎子\"\npush Form5.Text25 \"子\"\n",
     "push Form5.Text24 \"一郎子\"\npush Form5.Text25 \"子\"\n", "Form5"},
    {"insurance_saved", "push Form4.Text14 \"200,000\"\npress Form4.Command1\n",
     "push Form4.Text14 \"200,000\"\npress Form4.Command1\n", "", false, false, false, false,
     "Form4"},
    {"dependants_clear", "press Form5.Command10\n", "", "Form5"},
    {"spouse_clear", "press Form16.Command10\n", "", "Form16"},
    {"ledger_clear", "press Form2.Command3\n", ""},
    {"yearend_clear", "press Form3.Command6\n", "", "Form3"},
    // The employee screen's recall of 二郎 moves the ledger alone.
    {"recall_other", "press Form1.Command13\npush Form6.Text5 \"2\"\npress Form6.Command4\n",
     "press Form1.Command13\npush Form6.Text5 \"2\"\npress Form6.Command4\n", "", false, false,
     true, true},
    // 障害者 chosen for 二郎 and never registered, while the dependants screen shows 一郎.
    {"status_other", "press Form1.Command13\npush Form6.Text5 \"2\"\nselect Form6.Option12\n",
     "press Form1.Command13\npush Form6.Text5 \"2\"\n", "", false, false, false, true},
    {"registration", NEW_HIRE, NEW_HIRE "pick Form1.List1 0\npick Form1.List2 0\n", "Form4 Form5",
     false, false, false, true, "", true},
    // A new hire under 一郎's number: what the screens still show of 一郎 is not his.
    {"rehire_number", REHIRE, REHIRE, "", false, false, false, true},
    {"abandoned_month",
     "push Form2.Text21 \"350,000\"\npress Form2.Command6\npress Form8.Command4\n", ""},
    // The main screen's step to 二郎 and back moves every screen, as choosing 一郎 again does.
    {"employee_step", "press Form1.Command14\npress Form1.Command15\n",
     "press Form1.Command14\npress Form1.Command15\npick Form1.List1 0\npick Form1.List2 0\n", "",
     false, false, false, false, "", true},
    // June's save fails (a folder stands where the pay record's new file would be written, for
    // whichever employee the ledger shows): June is told and not stored, while what the
    // operation stores before it (the insurance and dependants screens, reloaded where stale)
    // is meant as any month's save stores it.
    {"month_save_fails", MonthSaveFails, MonthSaveFails, "", false, false, false, false, "", false,
     true},
    // April's save cancelled at the question whether the damaged pay record may be replaced.
    {"month_save_cancelled", MonthSaveCancelled, MonthSaveCancelled, "", false, false, false, false,
     "", false, true},
    // 一郎's records copied to the free number 5 on the data screen; the screens still show him.
    {"renumber",
     "press Form1.Command16\npick Form12.List1 0\npush Form12.Text4 \"1\"\n"
     "push Form12.Text5 \"5\"\npress Form12.Command10\n",
     "press Form1.Command16\npick Form12.List1 0\npush Form12.Text4 \"1\"\n"
     "push Form12.Text5 \"5\"\npress Form12.Command10\n",
     "", false, false, false, false, "Form12"},
    // The backup (taken before month 7) restored under the open screens.
    {"restore", "push Form12.Drive2 \"d:\"\nanswer 1\npress Form12.Command16\n",
     "push Form12.Drive2 \"d:\"\nanswer 1\npress Form12.Command16\npick Form1.List1 0\n"
     "pick Form1.List2 0\n",
     "", false, true, false, false, "", true},
    {"delete",
     "press Form1.Command16\npick Form12.List1 0\npush Form12.Text4 \"1\"\nanswer 1\n"
     "press Form12.Command1\n",
     "press Form1.Command16\npick Form12.List1 0\npush Form12.Text4 \"1\"\nanswer 1\n"
     "press Form12.Command1\n",
     "", true},
};

struct PairRoad {
    const char *name;
    const char *script;
    const char *own = "";          // the screen whose own button stores
    bool ledger = false;           // stores for the ledger's employee
    const char *refused = nullptr; // the road where it is refused before any question
    int operations = 1;            // the clerk's operations in it: each refused is told once
};

const PairRoad PairRoads[] = {
    {"month", "push Form2.Text48 \"320,000\"\npress Form2.Command9\npress Form8.Command1\n", "",
     true, nullptr, 2},
    {"copy_forward", "press Form2.Command27\n", "", true},
    {"bonus", "push Form2.Text138 \"400,000\"\npress Form2.Command19\npress Form9.Command1\n", "",
     true, nullptr, 2},
    {"insurance_own", "press Form4.Command1\n", "Form4"},
    {"dependants_own", "press Form5.Command3\n", "Form5"},
    {"spouse_own", "press Form16.Command3\n", "Form16"},
    // The year-end screen's boxes follow the employee the ledger pushes its totals for.
    {"yearend_own", "press Form3.Command1\n", "Form3", true},
    {"register_own", "answer 1\nanswer 1\npress Form6.Command3\n", "Form6", false,
     "press Form6.Command3\n"},
};

struct PairCase {
    std::string name, done, meant;
    std::vector<std::string> told; // messages shown beyond what was meant's
    std::string registered;        // an employee file the case must leave
};

std::vector<PairCase> pairCases() {
    // 一郎's year-end result, a backup to d:, month 7 after it; the spouse screen and the
    // employee screen open on 一郎.
    const std::string start = std::string(Fixtures) + Entries + Months +
                              "press Form1.Command2\npress Form3.Command1\n"
                              "press Form1.Command16\npush Form12.Text1 \"1\"\n"
                              "push Form12.Drive1 \"d:\"\npress Form12.Command14\n"
                              "push Form2.Text66 \"330,000\"\npress Form2.Command11\n"
                              "press Form8.Command1\npress Form1.Command21\n"
                              "press Form1.Command13\npush Form6.Text5 \"1\"\n"
                              "press Form6.Command4\n";
    std::vector<PairCase> all;
    for (const PairStray &a : PairStrays)
        for (const PairStray &b : PairStrays) {
            if (&a == &b) continue;
            for (const PairRoad &r : PairRoads) {
                bool gone = false, ledgerOnFirst = true, registerOnFirst = true;
                size_t strayRefusals = 0;
                for (const PairStray *s : {&a, &b}) {
                    // A month calculated on the ledger of a deleted employee is refused.
                    if (gone && ledgerOnFirst && std::string(s->name) == "abandoned_month")
                        ++strayRefusals;
                    if (s->deletes) gone = true;
                    if (s->restores) gone = false;
                    if (s->leavesFirst) ledgerOnFirst = false;
                    if (s->leavesRegister) registerOnFirst = false;
                }
                // A save refused for a deleted employee never asks the damage question.
                if (std::string(b.name) == "month_save_cancelled" && gone && ledgerOnFirst)
                    continue;
                // The employee screen's road registers the one it shows: only 一郎 recalled.
                if (std::string(r.own) == "Form6" && !registerOnFirst) continue;
                const bool forFirst = r.ledger ? ledgerOnFirst : true;
                const bool refused = gone && forFirst;
                PairCase c{
                    std::string(a.name) + "_" + b.name + "_then_" + r.name, start, start, {}};
                // Choosing 一郎 again would undo the step to another employee, and a deleted one
                // cannot be chosen.
                if (a.leavesFirst && b.choosesAgain) continue;
                if (a.deletes && b.choosesAgain && !b.restores) continue;
                const auto rehires = [](const PairStray &s) {
                    return std::string(s.name).find("rehire") != std::string::npos;
                };
                // Number 1 is given anew only once 一郎 is deleted.
                if (rehires(a) || (rehires(b) && !a.deletes)) continue;
                // A change to a screen is meant as it stands once that screen's own button
                // stores it.
                auto changes = [](const PairStray &s, const char *screen) {
                    if (!*screen) return false;
                    std::istringstream names(s.screen);
                    for (std::string n; names >> n;)
                        if (n == screen) return true;
                    return false;
                };
                const bool editsOnly = !a.deletes && !a.restores && !a.leavesFirst &&
                                       !a.leavesRegister && !*a.saves && !a.choosesAgain &&
                                       !a.failsSave;
                auto meantOf = [&](const PairStray &s) {
                    // The ledger's save reloads a stale insurance or dependants screen before
                    // it stores it, keeping only the edits: so does one that then fails. One
                    // cancelled at the damage question stops before.
                    if (&s == &a && std::string(b.name) == "month_save_fails" &&
                        (changes(a, "Form4") || changes(a, "Form5")))
                        return std::string(s.meant);
                    const bool asShown = changes(s, r.own) || (&s == &a && changes(s, b.saves));
                    if (asShown) return std::string(s.done);
                    // What was typed is gone with the next clear of its screen.
                    if (&s == &a && editsOnly && *b.screen && !*b.meant && changes(a, b.screen))
                        return std::string();
                    return std::string(s.meant);
                };
                c.done += std::string(a.done) + b.done;
                // Edits to the open screens outlive a restore: meant as made after it (the
                // screens chosen again, then the edits). A clear does not outlive a restore: a
                // save of the cleared screen would undo it.
                if (b.restores && editsOnly)
                    c.meant += meantOf(b) + a.meant; // a clear is undone by the restore too
                else
                    c.meant += meantOf(a) + meantOf(b);
                c.done += refused && r.refused ? r.refused : r.script;
                if (refused)
                    c.told.assign(size_t(r.operations), record::GoneEmployeeMessage);
                else
                    c.meant += r.script;
                c.told.insert(c.told.end(), strayRefusals, record::GoneEmployeeMessage);
                // The new hire under the deleted number is registered, whatever was shown.
                if (std::string(b.name) == "rehire_number") c.registered = "個人名/101.txt";
                all.push_back(std::move(c));
            }
        }
    return all;
}

// What a script left: the files on drive c: and the messages shown (title and text), in
// order.
struct Outcome {
    Files files;
    std::vector<std::string> messages;
    std::string failure;
};

Outcome runPairScript(const std::string &script) {
    Outcome o;
    TempDrive c;
    ScriptRunner r;
    if (!r.run(script)) o.failure = r.failure;
    o.files = dataFiles(c.dir);
    for (const auto &m : r.platform.messages)
        o.messages.push_back(m.title + ": " + m.prompt);
    return o;
}

void PrintTo(const PairCase &c, std::ostream *os) {
    *os << c.name;
}

class ClerkMeantPairs : public testing::TestWithParam<PairCase> {};

TEST_P(ClerkMeantPairs, EveryRecordAndMessageAsMeant) {
    const PairCase &c = GetParam();
    const Outcome done = runPairScript(c.done);
    ASSERT_EQ(done.failure, "") << "what was done";
    const Outcome meant = runPairScript(c.meant);
    ASSERT_EQ(meant.failure, "") << "what was meant";
    for (const auto &[path, bytes] : meant.files) {
        auto it = done.files.find(path);
        if (it == done.files.end())
            ADD_FAILURE() << path << " missing";
        else if (it->second != bytes)
            ADD_FAILURE() << path << " " << firstDifference(it->second, bytes);
    }
    for (const auto &[path, bytes] : done.files)
        if (!meant.files.count(path)) ADD_FAILURE() << path << " not meant";
    if (!c.registered.empty()) {
        EXPECT_TRUE(done.files.count(fs::path(c.registered).string())) << c.registered;
    }
    for (const char *typed : TypedForFirst)
        for (const auto &[path, bytes] : done.files) {
            const std::string name = fs::path(path).filename().string();
            if (name.rfind("101", 0) != 0 &&
                bytes.find(cp932::fromUtf8(typed)) != std::string::npos)
                ADD_FAILURE() << path << " holds " << typed << ", typed for 一郎";
        }
    // The messages meant, and the refusals the rule tells; nothing more.
    std::vector<std::string> rest = done.messages;
    auto take = [&rest](const std::string &text, bool whole) {
        for (auto it = rest.begin(); it != rest.end(); ++it)
            if (whole ? *it == text : it->find(text) != std::string::npos) {
                rest.erase(it);
                return true;
            }
        return false;
    };
    for (const std::string &m : meant.messages)
        if (!take(m, true)) ADD_FAILURE() << "meant, not shown: " << m;
    for (const std::string &t : c.told)
        if (!take(t, false)) ADD_FAILURE() << "not told: " << t;
    for (const std::string &m : rest)
        ADD_FAILURE() << "shown, not meant: " << m;
}

INSTANTIATE_TEST_SUITE_P(TwoStrays, ClerkMeantPairs, testing::ValuesIn(pairCases()),
                         [](const testing::TestParamInfo<PairCase> &i) { return i.param.name; });

} // namespace
