#include "Headless.h"
#include "LayoutCheck.h"
#include "common/App.h"
#include "store/RtError.h"
#include "ledger/Form2.h"
#include "ledger/LedgerTable.h"
#include "yearend/Form5.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace {

using Q = LedgerQuantity;

TEST(LedgerTable, IndexesOutsideTheTableAreErrors) {
    LedgerTable t;
    struct Case {
        int64_t employee;
        int row;
        int quantity;
        bool ok;
    } cases[] = {
        {0, 1, 1, true},   {999, 18, 5, true}, {1000, 1, 1, false},
        {-1, 1, 1, false}, {5, 0, 1, false},   {5, 19, 1, false},
        {5, 1, 0, false},  {5, 1, 6, false},   {99, 13, 4, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.employee) + "/" + std::to_string(c.row) + "/" +
                     std::to_string(c.quantity));
        auto touch = [&] { t.at(c.employee, c.row, Q(c.quantity)) = 7; };
        if (c.ok) {
            EXPECT_NO_THROW(touch());
            EXPECT_EQ(t.at(c.employee, c.row, Q(c.quantity)), 7);
        } else {
            try {
                touch();
                ADD_FAILURE() << "no error";
            } catch (const rt::RtError &e) {
                EXPECT_EQ(e.code, rt::Err::OutOfRange);
            }
        }
    }
}

TEST(LedgerTable, ClearingASlotLeavesTheNeighbours) {
    LedgerTable t;
    for (int e : {4, 5, 6}) {
        t.at(e, 1, Q::pay) = 100 + e;
        t.at(e, 18, Q::dependantCount) = e;
    }
    t.clearSlot(5);
    EXPECT_EQ(t.at(5, 1, Q::pay), 0);
    EXPECT_EQ(t.at(5, 18, Q::dependantCount), 0);
    EXPECT_EQ(t.at(4, 1, Q::pay), 104);
    EXPECT_EQ(t.at(4, 18, Q::dependantCount), 4);
    EXPECT_EQ(t.at(6, 1, Q::pay), 106);
    EXPECT_EQ(t.at(6, 18, Q::dependantCount), 6);
}

// A table nothing has written to yet: every cell reads 0, bad indexes are still errors.
TEST(LedgerTable, AnUntouchedTableReadsZero) {
    const LedgerTable fresh;
    EXPECT_EQ(fresh.at(0, 1, Q::pay), 0);
    EXPECT_EQ(fresh.at(999, 18, Q::dependantCount), 0);
    EXPECT_THROW(fresh.at(1000, 1, Q::pay), rt::RtError);

    LedgerTable t;
    EXPECT_THROW(t.clearSlot(1000), rt::RtError);
    t.clearSlot(5);
    EXPECT_EQ(t.at(5, 1, Q::pay), 0);
    t.at(7, 2, Q::withholdingTax) = 3;
    EXPECT_EQ(t.at(7, 2, Q::withholdingTax), 3);
    EXPECT_EQ(t.at(5, 2, Q::withholdingTax), 0);
    EXPECT_EQ(std::as_const(t).at(999, 18, Q::pay), 0);
}

class LedgerScreen : public ::testing::Test {
  protected:
    HeadlessPlatform platform;
    ui::App app{platform};
    void SetUp() override { ui::registerScreens(app); }
};

// The whole grid must be usable on a 1280 x 1024 screen: every control inside the window and
// no control hiding another.
TEST_F(LedgerScreen, GridFitsTheScreenWithoutOverlaps) {
    for (const std::string &p : layoutProblems(app.form<Form2>()))
        ADD_FAILURE() << p;
}

TEST_F(LedgerScreen, AmountsAreRightAligned) {
    Form2 &f = app.form<Form2>();
    for (int row = 1; row <= LedgerRow::count; ++row)
        for (Form2::Column c :
             {Form2::Pay, Form2::Social, Form2::After, Form2::Tax, Form2::Adjustment, Form2::Tax2})
            EXPECT_EQ(f.box(row, c).look.align, ui::Align::Right) << f.box(row, c).name;
}

// Tab runs pay box, its button, next pay box ... through the months, then the bonuses.
TEST_F(LedgerScreen, TabOrderRunsAlongThePayColumn) {
    Form2 &f = app.form<Form2>();
    const char *order[] = {"Text12",  "Command1",  "Text21",  "Command6",  "Text30",  "Command7",
                           "Text39",  "Command8",  "Text48",  "Command9",  "Text57",  "Command10",
                           "Text66",  "Command11", "Text75",  "Command12", "Text84",  "Command13",
                           "Text93",  "Command14", "Text102", "Command15", "Text111", "Command16",
                           "Text129", "Command18", "Text138", "Command19", "Text147", "Command20"};
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(f.control(order[i]).tabIndex, i + 1) << order[i];
    std::set<int> seen;
    for (auto &c : f.controls())
        EXPECT_TRUE(seen.insert(c->tabIndex).second) << c->name;
}

// Enter in a pay or bonus box runs that row's calculation; other keys and boxes do nothing.
TEST_F(LedgerScreen, EnterInAPayBoxPressesItsRowsButton) {
    Form2 &f = app.form<Form2>();
    const std::pair<const char *, const char *> rows[] = {
        {"Text12", "Command1"},   {"Text21", "Command6"},   {"Text30", "Command7"},
        {"Text39", "Command8"},   {"Text48", "Command9"},   {"Text57", "Command10"},
        {"Text66", "Command11"},  {"Text75", "Command12"},  {"Text84", "Command13"},
        {"Text93", "Command14"},  {"Text102", "Command15"}, {"Text111", "Command16"},
        {"Text129", "Command18"}, {"Text138", "Command19"}, {"Text147", "Command20"}};
    std::vector<std::string> pressed;
    for (auto [box, button] : rows) {
        std::string name = button;
        f.control(button).onClick = [&pressed, name] { pressed.push_back(name); };
    }
    for (auto [box, button] : rows) {
        pressed.clear();
        EXPECT_EQ(f.control(box).keyPress('5'), '5');
        EXPECT_TRUE(pressed.empty()) << box;
        EXPECT_EQ(f.control(box).keyPress(13), 13);
        EXPECT_EQ(pressed, std::vector<std::string>{button}) << box;
    }
    pressed.clear();
    f.Text13.keyPress(13);
    f.Text11.keyPress(13);
    EXPECT_TRUE(pressed.empty());
}

// "日": nine presets in turn, then round again; only the twelve pay-day boxes change.
TEST_F(LedgerScreen, DayButtonCyclesTheNinePresets) {
    Form2 &f = app.form<Form2>();
    f.Text127.setText("7");
    f.Text128.setText("10");
    using Days = std::vector<std::string>;
    const Days monthEnds = {"31", "28", "31", "30", "31", "30", "31", "31", "30", "31", "30", "31"};
    auto all = [](const char *d) { return Days(12, d); };
    Days thirty = all("30");
    thirty[1] = "28";
    const std::pair<const char *, Days> presses[] = {
        {"1", monthEnds}, {"2", thirty},    {"3", all("25")}, {"4", all("20")},
        {"5", all("15")}, {"6", all("10")}, {"7", all("5")},  {"8", all("1")},
        {"9", all("")},   {"1", monthEnds}, {"2", thirty}};
    int n = 0;
    for (const auto &[counter, days] : presses) {
        SCOPED_TRACE(++n);
        f.Command60.press();
        EXPECT_EQ(f.Text2.text(), counter);
        for (int m = 1; m <= 12; ++m)
            EXPECT_EQ(f.box(m, Form2::Day).text(), days[m - 1]) << "month " << m;
    }
    EXPECT_EQ(f.Text127.text(), "7");
    EXPECT_EQ(f.Text128.text(), "10");
    // A counter that holds no number counts as 0.
    f.Text2.setText("x");
    f.Command60.press();
    EXPECT_EQ(f.Text2.text(), "1");
    EXPECT_EQ(f.Text20.text(), "28");
}

// A month button hands the typed pay over with the month, the table keeping the month as it
// was calculated until the calculation writes it back; without an employee inside the table it
// does nothing at all.
TEST_F(LedgerScreen, MonthButtonStoresThePayOnlyForAChosenEmployee) {
    Form2 &f = app.form<Form2>();
    f.Text10.setText("H19");
    f.Text39.setText("250,000");
    for (const char *employee : {"", "x", "1000", "-1"}) {
        SCOPED_TRACE(employee);
        f.Text161.setText("1");
        f.Text162.setText(employee);
        f.Command8.press();
        EXPECT_FALSE(app.exists("Form8"));
        EXPECT_EQ(f.ledgerEmployeeNumber, 0);
        EXPECT_EQ(f.ledgerTable.at(0, 4, Q::pay), 0);
    }
    f.Text162.setText("5");
    f.Command8.press();
    EXPECT_EQ(f.ledgerTable.at(5, 4, Q::pay), 0);
    EXPECT_EQ(app.form("Form8").control("Label3").valueText(), "250,000");
    EXPECT_EQ(f.ledgerEmployeeNumber, 5);
    EXPECT_EQ(f.ledgerYearTag, "H19");
    EXPECT_TRUE(app.form("Form8").shown());
    // Pressed again, the second reading counts.
    f.Text39.setText("12.5");
    f.Command8.press();
    EXPECT_EQ(f.ledgerTable.at(5, 4, Q::pay), 0);
    EXPECT_EQ(f.Text39.text(), "12.5");
    EXPECT_EQ(app.form("Form8").control("Label3").valueText(), "12");
    EXPECT_TRUE(platform.messages.empty());
}

// The employee slot outside the table (a failed save leaves it there): the copy does nothing.
TEST_F(LedgerScreen, CopyWithoutAnEmployeeSlotDoesNothing) {
    Form2 &f = app.form<Form2>();
    f.ledgerEmployeeNumber = 1000;
    f.Text12.setText("1");
    f.Command24.press();
    f.Command30.press();
    EXPECT_EQ(f.Text21.text(), "");
    EXPECT_EQ(f.Text120.text(), "");
    EXPECT_TRUE(platform.messages.empty());
}

// The employee screen's status choice sets the own deduction on the dependants screen.
TEST_F(LedgerScreen, OwnConditionChoicesSetCaptionsAndAmounts) {
    Form5 &f = app.form<Form5>();
    struct Case {
        const char *option;
        const char *captions[4]; // Option1, Option2, Option12, Option7
        int32_t amounts[4];      // amounts 1, 2, 3, 5
    } cases[] = {
        {"Option1", {"障害者", "", "", ""}, {0, 270000, 0, 0}},
        {"Option2", {"", "特別障害者", "", ""}, {0, 0, 400000, 0}},
        {"Option12", {"", "", "特別寡婦", ""}, {0, 0, 0, 350000}},
        {"Option7", {"", "", "", ""}, {0, 0, 0, 0}},
    };
    for (const Case &c : cases) {
        f.dependantDeductionAmounts.fill(9);
        static_cast<ui::OptionButton &>(f.control(c.option)).setValue(true);
        SCOPED_TRACE(c.option);
        ui::OptionButton *opts[] = {&f.Option1, &f.Option2, &f.Option12, &f.Option7};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(opts[i]->caption(), c.captions[i]);
        const int index[] = {1, 2, 3, 5};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(f.dependantDeductionAmounts[index[i]], c.amounts[i]) << index[i];
        EXPECT_EQ(f.dependantDeductionAmounts[4], 9); // not an own-condition amount
    }
    // Deselecting all four runs nothing: the amount of the last choice stays.
    f.Option1.setValue(true);
    f.Option1.setValue(false);
    EXPECT_EQ(f.dependantDeductionAmounts[2], 270000);
}

} // namespace
