#include "BothRoads.h"
#include "Headless.h"
#include "common/App.h"
#include "ledger/Form2.h"
#include "ledger/LedgerTable.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <set>
#include <string>
#include <vector>

// Every box of the ledger the clerk can reach by Tab or type into holds a figure the record will
// hold: the dates and the pays are where Tab goes; a month's or a bonus's figures take typing
// (the hand correction of a calculated row) and the next save stores what they show, whichever
// row that save is for; the boxes no save reads take no typing.
namespace {

using Col = Form2::Column;

const int Rows[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 15, 16};
const Col Figures[] = {Form2::Social, Form2::After, Form2::Dependants, Form2::Tax};

bool isBonus(int row) {
    return row >= LedgerRow::bonus(1) && row <= LedgerRow::bonus(3);
}
int bonusOf(int row) {
    return row - LedgerRow::salaryTotal;
}

// The ledger file's line of a row's figure (its layout: pays, social insurance, after social
// insurance, dependants of the months then the bonuses, tax, then the 18 date texts).
int lineOf(int row, Col c) {
    switch (c) {
    case Form2::Pay:
        return row;
    case Form2::Social:
        return 18 + row;
    case Form2::After:
        return 36 + row;
    case Form2::Dependants:
        return isBonus(row) ? 66 + bonusOf(row) : 54 + row;
    case Form2::Tax:
        return 69 + row;
    default:
        return 0;
    }
}

// The date boxes in file order: months 1 to 12, then each bonus's month and day.
std::vector<std::string> dateBoxes(const Form2 &f) {
    std::vector<std::string> names;
    for (int m = 1; m <= 12; ++m)
        names.push_back(f.box(m, Form2::Day).name);
    for (const char *b : {"Text127", "Text128", "Text136", "Text137", "Text145", "Text146"})
        names.emplace_back(b);
    return names;
}

struct LedgerBoxes : testing::Test {
    HeadlessPlatform platform;
    ui::App app{platform};
    void SetUp() override { ui::registerScreens(app); }
};

// Which boxes take typing, and where Tab goes: the pay boxes with their buttons first, then the
// dates down the grid (a bonus's day is followed by the next bonus's month, not by a figure),
// never a figure, a total or a box no save reads.
TEST_F(LedgerBoxes, TabGoesToWhatTheClerkTypesAndOnlyStoredBoxesTakeTyping) {
    Form2 &f = app.form<Form2>();
    std::set<std::string> typed, reached;
    for (const std::string &d : dateBoxes(f))
        typed.insert(d);
    for (int row : Rows) {
        typed.insert(f.box(row, Form2::Pay).name);
        for (Col c : Figures)
            typed.insert(f.box(row, c).name);
    }
    for (const auto &c : f.controls()) {
        if (c->kind != ui::Kind::Text || !c->visible()) continue;
        EXPECT_EQ(!c->look.locked, typed.count(c->name) > 0) << c->name;
    }

    std::vector<std::string> walk;
    const ui::Control *at = f.nextTabStop(nullptr);
    for (size_t i = 0; at && i < f.controls().size(); ++i) {
        if (std::find(walk.begin(), walk.end(), at->name) != walk.end()) break;
        walk.push_back(at->name);
        at = f.nextTabStop(at);
    }
    std::vector<std::string> boxes;
    for (const std::string &n : walk)
        if (f.control(n).kind == ui::Kind::Text) boxes.push_back(n);
    std::vector<std::string> want;
    for (int row : Rows)
        want.push_back(f.box(row, Form2::Pay).name);
    for (const std::string &d : dateBoxes(f))
        want.push_back(d);
    EXPECT_EQ(boxes, want);
    EXPECT_EQ(f.nextTabStop(&f.Text128), &f.Text136);
    EXPECT_EQ(f.nextTabStop(&f.Text11), &f.Text20);
}

// The table: every box that takes typing, typed through the keyboard on both roads, then saved
// by the calculation of another row (a month's, then a bonus's); the record holds what each box
// shows. The pay boxes reach it through their calculation, Enter in the box.
TEST_F(LedgerBoxes, WhatIsTypedIntoAnyBoxReachesTheRecordAtTheNextSave) {
    Form2 &f = app.form<Form2>();
    const std::string file = "c:\\年末調整\\H19年末調整\\1050.txt";
    std::string s = "mkdir \"c:\\年末調整\\H19年末調整\"\n"
                    "push Form2.Text10 \"H19\"\npress Form2.Command36\n"
                    "push Form2.Text161 \"1\"\npush Form2.Text162 \"5\"\npress Form2.Command2\n"
                    "show Form2\n";
    auto expectLine = [&](int line, const std::string &value) {
        s += "expect-line \"" + file + "\" " + std::to_string(line) + " \"" + value + "\"\n";
    };
    // The row's own calculation: Enter in its pay box, the figures typed by hand.
    auto calculate = [&](int row, int pay) {
        s += "type Form2." + f.box(row, Form2::Pay).name + " \"" + std::to_string(pay) + "\"\n";
        s += "key Form2." + f.box(row, Form2::Pay).name + " 13\n";
        s += isBonus(row) ? "press Form9.Command4\n" : "press Form8.Command2\n";
        s += "expect-shown " + std::string(isBonus(row) ? "Form9" : "Form8") + " 0\n";
    };

    // Each pay box.
    for (int row : Rows) {
        const int pay = 100000 + row * 1000;
        calculate(row, pay);
        expectLine(lineOf(row, Form2::Pay), std::to_string(pay));
    }
    // Every figure and date typed, then another row calculated: bonus 3's, then month 12's.
    for (int saved : {LedgerRow::bonus(3), 12}) {
        const int round = saved == 12 ? 2 : 1;
        s += "# saved by row " + std::to_string(saved) + "\n";
        std::vector<std::pair<int, std::string>> lines;
        for (int row : Rows) {
            if (row == saved) continue;
            for (Col c : Figures) {
                const int v = c == Form2::Dependants ? round * 20 + row
                                                     : round * 100000 + row * 1000 + int(c) * 10;
                s += "type Form2." + f.box(row, c).name + " \"" + std::to_string(v) + "\"\n";
                lines.push_back({lineOf(row, c), std::to_string(v)});
            }
        }
        // Tab from a bonus's day leads to the next date, not to a figure.
        s += "key Form2.Text128 8\ntype-key Form2 9\nexpect-focus Form2.Text136\n";
        const std::vector<std::string> dates = dateBoxes(f);
        for (size_t k = 0; k < dates.size(); ++k) {
            // A month or a day.
            const std::string v = std::to_string(round + int(k) % 10 + 1);
            s += "type Form2." + dates[k] + " \"" + v + "\"\n";
            lines.push_back({88 + int(k), "\\\"" + v + "\\\""});
        }
        calculate(saved, 300000);
        for (const auto &[line, value] : lines)
            expectLine(line, value);
    }
    s += "expect-no-message\n";
    runOnBothRoads(ui::registerScreens, s);
}

} // namespace
