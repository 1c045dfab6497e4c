// The monthly and bonus calculation screens against a stand-in ledger that records what it is
// pressed with, so the write-back order and the faults around it show on their own.
#include "ScriptRunner.h"
#include "TempDrive.h"
#include "common/App.h"
#include "store/Drive.h"
#include "store/Numbers.h"
#include "store/Store.h"
#include "payroll/Form8.h"
#include "payroll/Form9.h"

#include <gtest/gtest.h>

#include <utility>

#include <filesystem>
#include <string>
#include <vector>

namespace {

const std::string Slip = R"("c:\年末調整\H19年末調整\1050004.txt")";

class EmptyMain : public ui::Screen {
  public:
    static constexpr const char *Name = "Form1";
    explicit EmptyMain(ui::App &a) : Screen(a, Name, "main", 200, 100) {}
};

// The ledger's boxes Text1..Text171 and its hidden totals and save commands. Each press is
// logged with what the month-4 row and its pay record looked like at that moment; the save
// writes a ledger of zeros for company 1, employee 5 of the year in Text10 through the store,
// as the ledger's own save does.
class StandInLedger : public ui::Screen {
  public:
    static constexpr const char *Name = "Form2";
    explicit StandInLedger(ui::App &a) : Screen(a, Name, "源泉徴収簿", 800, 600) {
        for (int i = 1; i <= 171; ++i)
            addText("Text" + std::to_string(i), {0, 0, 10, 10});
        static_cast<ui::TextBox &>(control("Text10")).setText("H19");
        for (const char *n : {"Command17", "Command21", "Command22"}) {
            ui::CommandButton &b = addCommand(n, "計算実行", {0, 0, 10, 10}, {.visible = false});
            b.onClick = [this, n] {
                pressed.push_back(std::string(n) + " " + snapshot());
                if (std::string(n) == "Command22") save();
            };
        }
    }
    void save() {
        record::Writer w;
        for (int i = 0; i < 87; ++i)
            w.num(0);
        for (int i = 0; i < 18; ++i)
            w.text("");
        w.spares();
        // As the ledger's save: whatever fails is told by the store.
        static_cast<void>(store::save(store::yearRecord(box(10), 105, store::Kind::Ledger), w));
    }
    std::string box(int i) const { return control("Text" + std::to_string(i)).valueText(); }
    std::string snapshot() const {
        bool slip = std::filesystem::exists(
            drive::DriveMap::instance().resolve("c:\\年末調整\\H19年末調整\\1050004.txt"));
        return "row4=" + box(39) + " slip=" + (slip ? "yes" : "no");
    }
    std::vector<std::string> pressed;
};

class PayrollScreens : public ::testing::Test {
  protected:
    TempDrive drive;
    ScriptRunner r{[](ui::App &a) {
        ui::registerScreens(a);
        a.registerScreen("Form1", [](ui::App &x) { return std::make_unique<EmptyMain>(x); });
        a.registerScreen("Form2", [](ui::App &x) { return std::make_unique<StandInLedger>(x); });
    }};

    void run(const std::string &script) { ASSERT_TRUE(r.run(script)) << r.failure; }
    StandInLedger &ledger() { return r.app->form<StandInLedger>(); }
    std::vector<std::string> pressed() { return ledger().pressed; }
    // What the ledger's month-4 button does before the operator takes over.
    void openMonth(const std::string &pay, const std::string &month = "4",
                   const std::string &tag = "H19") {
        run(R"(mkdir "c:\年末調整\H19年末調整"
press Form8.Command7
push Form8.Label3 ")" +
            pay + R"("
push Form8.Text3 ")" +
            month + R"("
push Form8.Text11 ")" +
            tag + R"("
push Form8.Text161 "1"
push Form8.Text162 "5"
)");
        r.app->show("Form8");
    }
    // Month 4's row and its 年調過不足 box hold earlier values.
    void oldRow4() {
        run(R"(push Form2.Text39 "old"
push Form2.Text40 "old"
push Form2.Text41 "old"
push Form2.Text42 "old"
push Form2.Text43 "old"
push Form2.Text44 "x"
push Form2.Text45 "old"
)");
    }
    void expectRow4Untouched() {
        run(R"(expect Form2.Text39 "old"
expect Form2.Text40 "old"
expect Form2.Text41 "old"
expect Form2.Text42 "old"
expect Form2.Text43 "old"
expect Form2.Text44 "x"
expect Form2.Text45 "old"
)");
        EXPECT_TRUE(pressed().empty());
    }
};

// ---- Automatic month calculation ----

// The pay record is not written ahead of the ledger: the ledger's save writes it with the
// ledger file.
TEST_F(PayrollScreens, MonthWithoutCareFillsRowThenTotalsAndSaveWhichWritesTheRecord) {
    openMonth("300,000");
    oldRow4();
    run(R"(select Form8.optFu2
check Form8.chkKoho 1
press Form8.Command1
expect-shown Form8 0
expect Form2.Text39 "300,000"
expect Form2.Text40 "34,774"
expect Form2.Text41 "265,226"
expect Form2.Text42 "2"
expect Form2.Text43 "6,050"
expect Form2.Text44 "x"
expect Form2.Text45 "6,050"
expect Form2.Text30 ""
expect Form2.Text48 ""
expect-file )" +
        Slip + R"( "4" "300000" "12300" "20370" "2104" "6050" "40824" "259176"
expect-no-message
)");
    EXPECT_EQ(pressed(), (std::vector<std::string>{"Command17 row4=300,000 slip=no",
                                                   "Command22 row4=300,000 slip=no"}));
}

TEST_F(PayrollScreens, CareButtonChangesOnlyTheHealthRate) {
    // Grade 340: 340 × 41 without care; 340 × 93.1 ÷ 2 falls just below 15,827 in doubles.
    struct Case {
        const char *button, *health, *tax;
    } cases[] = {{"Command1", "13940", "12670"}, {"Command3", "15826", "12560"}};
    for (const Case &c : cases) {
        openMonth("330,000");
        run(std::string("press Form8.") + c.button + "\nexpect-line " + Slip + " 3 \"" + c.health +
            "\"\nexpect-line " + Slip + " 4 \"23086\"\nexpect-line " + Slip + " 6 \"" + c.tax +
            "\"\n");
    }
}

TEST_F(PayrollScreens, EnterRunsWithoutCareUnlessAnotherButtonHasFocus) {
    openMonth("330,000");
    run("key Form8.Text3 13\nexpect-line " + Slip + " 3 \"13940\"\n");
    openMonth("330,000");
    run("key Form8.Command3 13\nexpect-line " + Slip + " 3 \"15826\"\n");
    // Enter on "クリア" clears and calculates nothing.
    openMonth("330,000");
    run(R"(push Form8.Text1 "5"
key Form8.Command7 13
expect Form8.Text1 ""
expect-shown Form8 1
expect-tabs 0
)");
    EXPECT_EQ(pressed().size(), 4u);
}

// Figures typed into the manual boxes are confirmed with Enter: it moves on and leaves them,
// as on the bonus screen, instead of running the automatic calculation over them.
TEST_F(PayrollScreens, EnterInAManualBoxMovesToTheNextBox) {
    for (const char *box : {"Text1", "Text2", "Text7"}) {
        SCOPED_TRACE(box);
        openMonth("330,000");
        oldRow4();
        const int tabsBefore = r.platform.tabs;
        run(std::string("push Form8.") + box + " \"45,000\"\nkey Form8." + box +
            " 13\nexpect Form8." + box + " \"45,000\"\nexpect-shown Form8 1\nexpect-no-file " +
            Slip + "\n");
        EXPECT_EQ(r.platform.tabs, tabsBefore + 1);
        expectRow4Untouched();
    }
}

TEST_F(PayrollScreens, FiveOrMoreAsksTheQuestionAndTakesTheAnswerUnchanged) {
    openMonth("300,000");
    run(R"(check Form8.chkKoho 1
select Form8.optFu5
answer "3"
press Form8.Command1
expect-input "扶養家族は何人ですか(配偶者を含む）？"
expect Form2.Text42 "3"
expect Form2.Text43 "3,510"
)");
    // The answer is not remembered: the next run asks again.
    openMonth("300,000");
    run(R"(answer "7"
press Form8.Command1
expect Form2.Text42 "7"
expect Form2.Text43 ""
)");
    EXPECT_EQ(r.platform.inputPrompts.size(), 2u);
}

TEST_F(PayrollScreens, EmptyPayWritesAZeroMonthAndStillSaves) {
    openMonth("");
    oldRow4();
    run(R"(select Form8.optFu1
press Form8.Command1
expect Form2.Text39 ""
expect Form2.Text40 ""
expect Form2.Text41 ""
expect Form2.Text42 "1"
expect Form2.Text43 ""
expect Form2.Text45 ""
expect-file )" +
        Slip + R"( "4" "0" "0" "0" "0" "0" "0" "0"
expect-no-message
)");
    EXPECT_EQ(pressed().size(), 2u);
}

TEST_F(PayrollScreens, MonthOutsideTheYearOrNotANumberOnlyHides) {
    for (const char *month : {"13", "0", "abc", "", "99999999999"}) {
        SCOPED_TRACE(month);
        openMonth("300,000", month);
        oldRow4();
        run(R"(push Form8.Text161 ""
press Form8.Command1
expect-shown Form8 0
expect-no-file )" +
            Slip + "\nexpect-no-message\n");
        expectRow4Untouched();
    }
}

TEST_F(PayrollScreens, CancelOnTheQuestionLeavesScreenRowAndFilesAlone) {
    openMonth("300,000");
    oldRow4();
    run(R"(file )" + Slip + R"( "4" "250000" "1" "2" "3" "4" "5" "6"
select Form8.optFu5
answer ""
press Form8.Command1
expect-shown Form8 1
expect-file )" +
        Slip + R"( "4" "250000" "1" "2" "3" "4" "5" "6"
expect-no-message
)");
    expectRow4Untouched();
    EXPECT_EQ(r.platform.inputPrompts.size(), 1u);
}

TEST_F(PayrollScreens, MistypedAnswerIsAskedOnceMoreWithThePayKept) {
    openMonth("300,000");
    run(R"(check Form8.chkKoho 1
select Form8.optFu5
answer "三人"
answer "3"
press Form8.Command1
expect Form2.Text39 "300,000"
expect Form2.Text42 "3"
expect-line )" +
        Slip + R"( 2 "300000"
expect-no-message
)");
    EXPECT_EQ(r.platform.inputPrompts.size(), 2u);
}

TEST_F(PayrollScreens, SecondFailureIsReportedAndNothingIsWritten) {
    openMonth("300,000");
    oldRow4();
    run(R"(select Form8.optFu5
answer "x"
answer "y"
press Form8.Command1
expect-message 48 "毎月の給与計算" "型が一致しません。"
expect-no-message
expect-shown Form8 1
expect-no-file )" +
        Slip + "\n");
    expectRow4Untouched();
    // An answer too large for the personal deduction fails the same way.
    run(R"(answer "99999"
answer "99999"
press Form8.Command1
expect-message 48 "毎月の給与計算" "オーバーフローしました。"
)");
    expectRow4Untouched();
}

// A pay record that cannot be written fails the ledger's save with it: told once by the
// save, neither file written, and no second run of the calculation.
TEST_F(PayrollScreens, RecordThatCannotBeWrittenFailsTheLedgerSaveWithIt) {
    openMonth("300,000", "4", "H18");
    oldRow4();
    run(R"(select Form8.optFu5
answer "2"
press Form8.Command1
expect-message-lines 48 "源泉徴収簿" "給与明細のデータのファイルに書き込めませんでした。パスが見つかりません。" "源泉徴収簿のファイルに書き込めませんでした。一緒に保存する給与明細のデータを書き込めなかったため、書き込んでいません。"
expect-no-message
expect-no-file "c:\年末調整\H18年末調整\1050004.txt"
expect-no-file "c:\年末調整\H19年末調整\1050.txt"
expect Form2.Text39 "300,000"
)");
    EXPECT_EQ(r.platform.inputPrompts.size(), 1u);
}

TEST_F(PayrollScreens, UnreadableEmployeeIsReportedBeforeTheScreenHides) {
    openMonth("300,000");
    oldRow4();
    run(R"(push Form8.Text162 ""
press Form8.Command1
expect-message 48 "毎月の給与計算" "型が一致しません。"
expect-shown Form8 1
expect-no-file )" +
        Slip + "\n");
    expectRow4Untouched();
}

TEST_F(PayrollScreens, PayBeyond32BitsIsRefused) {
    openMonth("2,147,483,648");
    oldRow4();
    run(R"(select Form8.optFu5
press Form8.Command1
expect-message 48 "毎月の給与計算" "オーバーフローしました。"
expect-shown Form8 1
expect-no-file )" +
        Slip + "\n");
    expectRow4Untouched();
    EXPECT_TRUE(r.platform.inputPrompts.empty());
}

// ---- Manual month entry ----

TEST_F(PayrollScreens, ManualMonthFillsRowAndSavesButWritesNoRecord) {
    openMonth("300,000");
    oldRow4();
    run(R"(file )" + Slip + R"( "4" "250000" "1" "2" "3" "4" "5" "6"
push Form8.Text1 "45000"
push Form8.Text2 "6,000"
push Form8.Text7 "2"
press Form8.Command2
expect-shown Form8 0
expect Form2.Text39 "300,000"
expect Form2.Text40 "45,000"
expect Form2.Text41 "255,000"
expect Form2.Text42 "2"
expect Form2.Text43 "6,000"
expect Form2.Text44 "x"
expect Form2.Text45 "6,000"
expect Form8.Text1 ""
expect Form8.Text2 ""
expect Form8.Text7 ""
expect-file )" +
        Slip + R"( "4" "250000" "1" "2" "3" "4" "5" "6"
)");
    EXPECT_EQ(pressed(), (std::vector<std::string>{"Command17 row4=300,000 slip=yes",
                                                   "Command22 row4=300,000 slip=yes"}));
}

TEST_F(PayrollScreens, ManualMonthTakesFiguresAsTheyStand) {
    struct Case {
        const char *social, *tax, *dependants;
        const char *row[6];
    } cases[] = {
        {"", "", "", {"300,000", "", "300,000", "", "", ""}},
        {"350,000", "", "", {"300,000", "350,000", "-50,000", "", "", ""}},
        // What a Japanese input method types: full-width digits, comma and blank.
        {"４５，０００",
         "６０００",
         "　２",
         {"300,000", "45,000", "255,000", "2", "6,000", "6,000"}},
        {"－１，０００", "　", "", {"300,000", "-1,000", "301,000", "", "", ""}},
    };
    for (const Case &c : cases) {
        openMonth("300,000");
        run(std::string("push Form8.Text1 \"") + c.social + "\"\npush Form8.Text2 \"" + c.tax +
            "\"\npush Form8.Text7 \"" + c.dependants + "\"\npress Form8.Command2\n");
        int boxes[] = {39, 40, 41, 42, 43, 45};
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(ledger().box(boxes[i]), c.row[i]) << boxes[i];
    }
    run("expect-no-file " + Slip + "\n");
}

TEST_F(PayrollScreens, ManualMonthOutsideTheYearHidesAndClearsOnly) {
    openMonth("300,000", "abc");
    oldRow4();
    run(R"(push Form8.Text1 "45000"
press Form8.Command2
expect-shown Form8 0
expect Form8.Text1 ""
)");
    expectRow4Untouched();
}

TEST_F(PayrollScreens, ManualFigureBeyond32BitsIsRefused) {
    openMonth("300,000");
    oldRow4();
    run(R"(push Form8.Text1 "3,000,000,000"
press Form8.Command2
expect-message 48 "毎月の給与計算" "オーバーフローしました。"
expect-shown Form8 1
expect Form8.Text1 "3,000,000,000"
)");
    expectRow4Untouched();
}

// A manual figure that is not a number is refused like one beyond 32 bits: the old month stays.
TEST_F(PayrollScreens, ManualFigureNotANumberIsRefused) {
    for (const char *box : {"Text1", "Text2", "Text7"}) {
        for (const char *typed : {"abc", "1e9", "３００ ０００", "1-2"}) {
            SCOPED_TRACE(std::string(box) + " " + typed);
            openMonth("300,000");
            oldRow4();
            run(std::string("push Form8.") + box + " \"" + typed +
                "\"\npress Form8.Command2\n"
                "expect-message 48 \"毎月の給与計算\" \"型が一致しません。\"\n"
                "expect-shown Form8 1\nexpect Form8." +
                box + " \"" + typed + "\"\n");
            expectRow4Untouched();
        }
    }
}

TEST_F(PayrollScreens, MonthDependantsButtonsClearAndEnd) {
    struct Case {
        const char *before, *button, *after;
    } cases[] = {
        {"", "Command5", "1"},   {"", "Command6", "0"},    {"0", "Command6", "0"},
        {"5", "Command6", "4"},  {"abc", "Command5", "1"}, {"1,999", "Command5", "2000"},
        {"-3", "Command6", "0"},
    };
    openMonth("300,000");
    for (const Case &c : cases) {
        run(std::string("push Form8.Text7 \"") + c.before + "\"\npress Form8." + c.button +
            "\nexpect Form8.Text7 \"" + c.after + "\"\n");
    }
    run(R"(push Form8.Text1 "1"
push Form8.Text2 "2"
push Form8.Text7 "3"
press Form8.Command7
expect Form8.Text1 ""
expect Form8.Text2 ""
expect Form8.Text7 ""
expect Form8.Text4 "社会保険等入力"
press Form8.Command4
expect-shown Form8 0
)");
    EXPECT_TRUE(pressed().empty());
}

// ---- Bonus ----

class BonusScreen : public PayrollScreens {
  protected:
    // What the ledger's bonus button does before the operator takes over.
    void openBonus(const std::string &amount, const std::string &number) {
        run(R"(mkdir "c:\年末調整\H19年末調整"
press Form9.Command10
push Form9.Label3 ")" +
            amount + "\"\npush Form9.Text3 \"" + number + "\"\npush Form9.Text28 \"" + number +
            "\"\n");
        r.app->show("Form9");
    }
    std::vector<std::string> row(int b) {
        std::vector<std::string> out;
        for (int col : {3, 4, 5, 6, 7, 9})
            out.push_back(ledger().box(117 + 9 * b + col));
        return out;
    }
    using Row = std::vector<std::string>;
};

TEST_F(BonusScreen, CalculationFillsTheBonusRowThenTotalsThenSave) {
    struct Case {
        const char *amount, *previous, *option, *number;
        Row row;
    } cases[] = {
        {"500,000",
         "300000",
         "optFu2",
         "2",
         {"500,000", "3,500", "496,500", "2", "29,790", "29,790"}},
        {"150,000",
         "200000",
         "optFu0",
         "1",
         {"150,000", "1,058", "148,942", "", "11,910", "11,910"}},
    };
    run("push Form2.Text143 \"x\"\n");
    for (const Case &c : cases) {
        openBonus(c.amount, c.number);
        run(std::string("push Form9.Text1 \"") + c.previous + "\"\nselect Form9." + c.option +
            "\ncheck Form9.chkKenkou 1\ncheck Form9.chkKoho 1\npress Form9.Command1\n" +
            "expect-shown Form9 0\n");
        EXPECT_EQ(row(std::stoi(c.number)), c.row);
        EXPECT_EQ(r.app->form<Form9>().Text1.text(), num::formatAmount(std::stoi(c.previous)));
    }
    EXPECT_EQ(row(3), Row(6, ""));
    EXPECT_EQ(ledger().box(143), "x");
    ASSERT_EQ(pressed().size(), 4u);
    EXPECT_EQ(pressed()[0].substr(0, 9), "Command21");
    EXPECT_EQ(pressed()[1].substr(0, 9), "Command22");
    run("expect-no-message\n");
}

TEST_F(BonusScreen, EachOptionSetsItsDependants) {
    struct Case {
        const char *option, *shown;
    } cases[] = {{"optFu1", "1"},  {"optFu4", "4"}, {"Option1", "5"},
                 {"Option2", "6"}, {"optFu5", "7"}, {"optFu0", ""}};
    for (const Case &c : cases) {
        openBonus("500,000", "1");
        run(std::string("select Form9.") + c.option + "\npress Form9.Command1\n");
        EXPECT_EQ(row(1)[3], c.shown) << c.option;
    }
    // Neither switch ticked: no premiums, the rate of six dependants applies to the whole bonus.
    openBonus("500,000", "1");
    run("push Form9.Text1 \"300,000\"\nselect Form9.Option2\npress Form9.Command1\n");
    EXPECT_EQ(row(1), (Row{"500,000", "", "500,000", "6", "20,000", "20,000"}));
}

TEST_F(BonusScreen, EmptyPreviousPayTaxesNothing) {
    openBonus("500,000", "3");
    run(R"(check Form9.chkKenkou 1
press Form9.Command2
press Form9.Command1
expect Form9.Text1 ""
)");
    EXPECT_EQ(row(3), (Row{"500,000", "1,500", "498,500", "", "", ""}));
}

TEST_F(BonusScreen, NumberOutsideTheBonusesOnlyHides) {
    for (const char *number : {"4", "", "x"}) {
        openBonus("500,000", number);
        run("push Form9.Text1 \"1000\"\npress Form9.Command1\nexpect-shown Form9 0\n"
            "expect Form9.Text1 \"1,000\"\n");
    }
    EXPECT_TRUE(pressed().empty());
}

TEST_F(BonusScreen, AmountsBeyond32BitsAreRefused) {
    struct Case {
        const char *amount, *previous;
    } cases[] = {
        {"1,000,000,000", "300,000"}, // three per mille: the product leaves 32 bits
        {"100,000,000", "2,000,000"}, // 35 % of the remainder leaves 32 bits
        {"500,000", "3,000,000,000"}, // the previous month's pay itself
        {"2,147,483,648", ""},        // the bonus itself
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.amount);
        openBonus(c.amount, "1");
        run(std::string("push Form9.Text1 \"") + c.previous +
            "\"\ncheck Form9.chkKenkou 1\npress Form9.Command1\n"
            "expect-message 48 \"賞与の源泉所得税\" \"オーバーフローしました。\"\n"
            "expect-shown Form9 1\nexpect Form9.Text1 \"" +
            c.previous + "\"\n");
    }
    EXPECT_TRUE(pressed().empty());
    EXPECT_EQ(row(1), Row(6, ""));
}

TEST_F(BonusScreen, ManualEntryWritesTypedFiguresAndSavesOnce) {
    openBonus("400,000", "2");
    run(R"(select Form9.optFu3
push Form9.Text8 "12000"
push Form9.Text2 "20,000"
push Form9.Text7 "2"
press Form9.Command4
expect-shown Form9 0
)");
    EXPECT_EQ(row(2), (Row{"400,000", "12,000", "388,000", "2", "20,000", "20,000"}));
    ASSERT_EQ(pressed().size(), 2u);
    EXPECT_EQ(pressed()[0].substr(0, 9), "Command21");
    EXPECT_EQ(pressed()[1].substr(0, 9), "Command22");
    // The typed dependants leave the option's count for the next calculation.
    EXPECT_EQ(r.app->form<Form9>().dependantCount, 3);
}

TEST_F(BonusScreen, TypedFiguresReadFullWidthAndRefuseText) {
    openBonus("400,000", "2");
    run(R"(push Form9.Text8 "１２，０００"
push Form9.Text2 "２００００"
push Form9.Text7 "２"
press Form9.Command4
expect-shown Form9 0
)");
    EXPECT_EQ(row(2), (Row{"400,000", "12,000", "388,000", "2", "20,000", "20,000"}));
    const std::pair<const char *, const char *> refused[] = {
        {"Text8", "abc"}, {"Text2", "1e9"}, {"Text7", "two"}};
    for (auto [box, typed] : refused) {
        SCOPED_TRACE(box);
        openBonus("500,000", "1");
        run(std::string("push Form9.") + box + " \"" + typed +
            "\"\npress Form9.Command4\n"
            "expect-message 48 \"賞与の源泉所得税\" \"型が一致しません。\"\n"
            "expect-shown Form9 1\n");
    }
    // The previous month's pay of the calculation too.
    openBonus("500,000", "1");
    run("push Form9.Text1 \"３０万\"\npress Form9.Command1\n"
        "expect-message 48 \"賞与の源泉所得税\" \"型が一致しません。\"\nexpect-shown Form9 1\n");
    EXPECT_EQ(row(1), Row(6, ""));
    EXPECT_EQ(pressed().size(), 2u); // only the first, good entry
}

TEST_F(BonusScreen, ManualEntryEdges) {
    // The data deletion: an empty amount and cleared boxes empty the row.
    run(R"(push Form2.Text147 "1"
push Form2.Text148 "1"
push Form2.Text149 "1"
push Form2.Text150 "1"
push Form2.Text151 "1"
push Form2.Text153 "1"
)");
    openBonus("", "3");
    run("press Form9.Command4\n");
    EXPECT_EQ(row(3), Row(6, ""));
    // An unreadable bonus number ends at once: the screen stays as it was.
    openBonus("400,000", "");
    run("press Form9.Command4\nexpect-shown Form9 1\n");
    // A number outside the bonuses hides the screen and writes nothing.
    openBonus("400,000", "5");
    run("press Form9.Command4\nexpect-shown Form9 0\n");
    // A figure beyond the range is refused.
    openBonus("400,000", "1");
    run(R"(push Form9.Text8 "9,999,999,999"
press Form9.Command4
expect-message 48 "賞与の源泉所得税" "オーバーフローしました。"
expect-shown Form9 1
)");
    EXPECT_EQ(pressed().size(), 2u);
}

TEST_F(BonusScreen, KeysAndSmallButtons) {
    openBonus("400,000", "1");
    // Enter leads through the manual boxes; the screen has no default button.
    run(R"(key Form9.Text8 13
key Form9.Text2 13
key Form9.Text7 13
key Form9.Text8 49
expect-tabs 3
expect-shown Form9 1
)");
    EXPECT_TRUE(pressed().empty());
    // Any key on "手動計算実行" runs it.
    run("key Form9.Command4 32\nexpect-shown Form9 0\n");
    EXPECT_EQ(pressed().size(), 2u);

    struct Case {
        const char *before, *button, *after;
    } steps[] = {{"", "Command7", "1"},  {"", "Command6", "0"},  {"0", "Command6", "0"},
                 {"7", "Command6", "6"}, {"x", "Command7", "1"}, {"2,000", "Command7", "2001"}};
    for (const Case &c : steps)
        run(std::string("push Form9.Text7 \"") + c.before + "\"\npress Form9." + c.button +
            "\nexpect Form9.Text7 \"" + c.after + "\"\n");
    run(R"(push Form9.Text7 "32767"
press Form9.Command7
expect-message 48 "賞与の源泉所得税" "オーバーフローしました。"
expect Form9.Text7 "32767"
push Form9.Text1 "1"
push Form9.Text8 "2"
push Form9.Text2 "3"
press Form9.Command8
expect Form9.Text8 ""
expect Form9.Text2 "3"
press Form9.Command9
expect Form9.Text2 ""
press Form9.Command2
expect Form9.Text1 ""
push Form9.Text8 "2"
push Form9.Text2 "3"
push Form9.Text7 "4"
press Form9.Command10
expect Form9.Text8 ""
expect Form9.Text2 ""
expect Form9.Text7 ""
)");
    r.app->show("Form9");
    run("press Form9.Command3\nexpect-shown Form9 0\n");
}

} // namespace
