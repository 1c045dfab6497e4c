#include "yearend/DependantDeduction.h"

#include "Headless.h"
#include "TempDrive.h"
#include "common/App.h"
#include "store/RtError.h"
#include "yearend/Form5.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <utility>

namespace {

using dependants::Amounts;
using dependants::WorkCounts;

WorkCounts work(std::initializer_list<std::pair<int, int32_t>> entries) {
    WorkCounts w{};
    for (auto [k, v] : entries)
        w[k] = v;
    return w;
}

Amounts amounts(std::initializer_list<std::pair<int, int32_t>> entries) {
    Amounts a{};
    for (auto [k, v] : entries)
        a[k] = v;
    return a;
}

struct Case {
    const char *name;
    WorkCounts work;
    int32_t persons;
    Amounts given;
    std::array<int32_t, 7> counts;     // conditionCounts 1..6 as stored
    std::array<int32_t, 9> rowAmounts; // amounts 10..15, then 16, 17 and the shown total
    bool reset;
    dependants::OwnStatus own;
};

TEST(DependantDeduction, Totals) {
    const Case cases[] = {
        {"nothing entered",
         {},
         0,
         {},
         {},
         {0, 0, 0, 0, 0, 0, 380000, 380000, 380000},
         false,
         dependants::OwnStatus::None},
        {"one person",
         {},
         1,
         {},
         {},
         {0, 0, 0, 0, 0, 0, 760000, 760000, 760000},
         false,
         dependants::OwnStatus::None},
        {"two 特定 of two persons",
         work({{11, 2}}),
         2,
         {},
         {0, 0, 0, 0, 2, 0, 0},
         {0, 0, 0, 500000, 0, 0, 1140000, 1640000, 1640000},
         false,
         dependants::OwnStatus::None},
        // A count of the 老人扶養 row is count 5 at 100,000; 特定 is count 4 at 250,000.
        {"老人扶養 row",
         work({{10, 1}}),
         1,
         {},
         {0, 0, 0, 0, 0, 1, 0},
         {0, 0, 0, 0, 100000, 0, 760000, 860000, 860000},
         false,
         dependants::OwnStatus::None},
        {"同居老親等 and 同居特別障害者",
         work({{12, 1}, {9, 1}}),
         2,
         {},
         {0, 0, 0, 1, 0, 0, 1},
         {0, 0, 750000, 0, 0, 200000, 1140000, 2090000, 2090000},
         false,
         dependants::OwnStatus::None},
        {"own 特別障害者 mark and two more",
         work({{2, 1}, {8, 2}}),
         2,
         {},
         {0, 0, 3, 0, 0, 0, 0},
         {0, 1200000, 0, 0, 0, 0, 1140000, 2340000, 2340000},
         false,
         dependants::OwnStatus::None},
        // The own choice and the own mark of the same row: one condition, deducted once.
        {"Option1 and the own mark",
         work({{1, 1}}),
         0,
         amounts({{2, 270000}}),
         {0, 1, 0, 0, 0, 0, 0},
         {0, 0, 0, 0, 0, 0, 380000, 650000, 650000},
         false,
         dependants::OwnStatus::Disabled},
        {"Option2 and the own special mark",
         work({{2, 1}}),
         0,
         amounts({{3, 400000}}),
         {0, 0, 1, 0, 0, 0, 0},
         {0, 0, 0, 0, 0, 0, 380000, 780000, 780000},
         false,
         dependants::OwnStatus::SpeciallyDisabled},
        // A mark in a row the own choice does not cover still adds its amount.
        {"special widow and the own disabled mark",
         work({{1, 1}}),
         0,
         amounts({{5, 350000}}),
         {0, 1, 0, 0, 0, 0, 0},
         {270000, 0, 0, 0, 0, 0, 380000, 1000000, 1000000},
         false,
         dependants::OwnStatus::SpecialWidow},
        {"two conditions of two persons",
         work({{7, 1}, {8, 1}}),
         1,
         {},
         {0, 1, 1, 0, 0, 0, 0},
         {270000, 400000, 0, 0, 0, 0, 760000, 1430000, 1430000},
         false,
         dependants::OwnStatus::None},
        // Three conditions for two persons: the entries go, and the stored amounts add up to
        // what remains (the employee alone and the own choice).
        {"three conditions of two persons",
         work({{7, 1}, {8, 1}, {11, 1}}),
         1,
         amounts({{2, 270000}}),
         {0, 1, 1, 0, 1, 0, 0},
         {0, 0, 0, 0, 0, 0, 380000, 650000, 1950000},
         true,
         dependants::OwnStatus::None},
        // A spouse choice is one more condition.
        {"spouse choice makes it too many",
         work({{7, 1}}),
         0,
         amounts({{6, 270000}}),
         {0, 1, 0, 0, 0, 0, 0},
         {0, 0, 0, 0, 0, 0, 380000, 380000, 920000},
         true,
         dependants::OwnStatus::None},
        // A disabled spouse loaded back: the mark, the extra count and the choice.
        {"spouse counted three times",
         work({{3, 1}, {19, 1}}),
         1,
         amounts({{6, 270000}}),
         {0, 2, 0, 0, 0, 0, 0},
         {0, 0, 0, 0, 0, 0, 380000, 380000, 1570000},
         true,
         dependants::OwnStatus::None},
        // Amount 4 is carried but never totalled; amount 1 is totalled whatever it holds.
        {"carried amounts",
         {},
         0,
         amounts({{1, 10}, {4, 500000}, {5, 350000}}),
         {},
         {0, 0, 0, 0, 0, 0, 380000, 730010, 730010},
         false,
         dependants::OwnStatus::None},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto r = dependants::calculate(c.work, c.persons, c.given, c.own);
        for (int k = 1; k <= 6; ++k)
            EXPECT_EQ(r.counts[k], c.counts[k]) << "count " << k;
        for (int k = 10; k <= 17; ++k)
            EXPECT_EQ(r.amounts[k], c.rowAmounts[k - 10]) << "amount " << k;
        EXPECT_EQ(r.shownTotal, c.rowAmounts[8]);
        EXPECT_EQ(r.reset, c.reset);
        EXPECT_EQ(r.counts[7], c.reset ? 0 : c.persons);
        EXPECT_EQ(r.counts[8], 0);
        EXPECT_EQ(r.amounts[4], c.given[4]);
        for (int k : {1, 2, 3, 5})
            EXPECT_EQ(r.amounts[k], c.given[k]);
        for (int k = 6; k <= 9; ++k)
            EXPECT_EQ(r.amounts[k], c.reset ? 0 : c.given[k]);
    }
}

// Every own status with each own mark: the mark repeats the choice only where both are the
// same condition (障害者 or 勤労学生 with the 障害者 mark, 特別障害者 with its own); a
// widow's or widower's disability is a second condition and counts in full.
TEST(DependantDeduction, OwnStatusAndOwnMark) {
    using dependants::OwnStatus;
    struct Status {
        const char *shown;
        OwnStatus own;
        int amount; // the choice's amount element, 0 for none
        int32_t yen;
    };
    const Status statuses[] = {
        {"", OwnStatus::None, 0, 0},
        {"障害者", OwnStatus::Disabled, 2, 270000},
        {"勤労学生", OwnStatus::Student, 2, 270000},
        {"特別障害者", OwnStatus::SpeciallyDisabled, 3, 400000},
        {"寡  婦", OwnStatus::Widow, 2, 270000},
        {"寡婦", OwnStatus::Widow, 2, 270000},
        {"寡  夫", OwnStatus::Widower, 2, 270000},
        {"特別寡婦", OwnStatus::SpecialWidow, 5, 350000},
        {"老年者", OwnStatus::Elderly, 0, 0},
    };
    struct Mark {
        const char *name;
        int element; // conditionWorkCounts element of the own mark, 0 for none
        int32_t yen;
    };
    const Mark marks[] = {
        {"no mark", 0, 0}, {"障害者 mark", 1, 270000}, {"特別障害者 mark", 2, 400000}};
    for (const Status &s : statuses) {
        for (const Mark &m : marks) {
            SCOPED_TRACE(std::string(s.shown) + " / " + m.name);
            EXPECT_EQ(dependants::ownStatus(s.shown), s.own);
            WorkCounts w{};
            if (m.element) w[m.element] = 1;
            Amounts a{};
            if (s.amount) a[s.amount] = s.yen;
            const bool same =
                (m.element == 1 && (s.own == OwnStatus::Disabled || s.own == OwnStatus::Student)) ||
                (m.element == 2 && s.own == OwnStatus::SpeciallyDisabled);
            auto r = dependants::calculate(w, 0, a, s.own);
            EXPECT_EQ(r.amounts[17], 380000 + s.yen + (same ? 0 : m.yen));
            EXPECT_EQ(r.amounts[10] + r.amounts[11], same ? 0 : m.yen);
            EXPECT_FALSE(r.reset);
        }
    }
    // The disabled widow of the complaint: 920,000 with the basic deduction.
    EXPECT_EQ(dependants::calculate(work({{1, 1}}), 0, amounts({{2, 270000}}), OwnStatus::Widow)
                  .amounts[17],
              920000);
    EXPECT_EQ(dependants::ownStatus("　特別寡婦 "), OwnStatus::SpecialWidow);
    EXPECT_EQ(dependants::ownStatus("該当なし"), OwnStatus::None);
}

TEST(DependantDeduction, RowSums) {
    auto r = dependants::calculate(work({{1, 1},
                                         {3, 1},
                                         {7, 2},
                                         {19, 1},
                                         {2, 1},
                                         {4, 1},
                                         {8, 1},
                                         {20, 1},
                                         {5, 1},
                                         {9, 1},
                                         {21, 1},
                                         {6, 1},
                                         {10, 3},
                                         {22, 1},
                                         {11, 4},
                                         {12, 5}}),
                                   30, {});
    const int32_t rows[] = {5, 4, 3, 5, 4, 5};
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(r.work[13 + k], rows[k]) << 13 + k;
    EXPECT_EQ(r.conditionTotal, 26);
    EXPECT_EQ(r.work[7], 2); // the read elements stay
}

// Counts beyond what the record's readers take and amounts beyond 32 bits are errors, never a
// wrapped total.
TEST(DependantDeduction, OverflowIsAnError) {
    // (5,650 + 1) × 380,000 still fits; one more person does not.
    EXPECT_EQ(dependants::calculate({}, 5650, {}).amounts[16], 2147380000);
    EXPECT_THROW(dependants::calculate({}, 5651, {}), rt::RtError);
    EXPECT_THROW(dependants::calculate({}, 40000, {}), rt::RtError);
    // 2,860 × 750,000 and the employee still fit (shown, then thrown out as too many);
    // 2,864 × 750,000 does not.
    EXPECT_EQ(dependants::calculate(work({{9, 2860}}), 0, {}).shownTotal, 2145380000);
    EXPECT_THROW(dependants::calculate(work({{9, 2864}}), 5000, {}), rt::RtError);
    EXPECT_THROW(dependants::calculate(work({{7, 32767}, {19, 1}}), 0, {}), rt::RtError);
    // Every amount fits but not their sum.
    EXPECT_THROW(dependants::calculate(work({{9, 2000}, {8, 2000}}), 4000, amounts({{2, 270000}})),
                 rt::RtError);
}

TEST(DependantDeduction, RecordLayout) {
    dependants::Record r;
    for (int k = 1; k <= 17; ++k)
        r.amounts[k] = k * 1000;
    for (int k = 1; k <= 8; ++k)
        r.counts[k] = k;
    for (int e = 1; e <= 48; ++e)
        r.personTexts[e] = "p" + std::to_string(e);
    r.zeroPair = {0, 5, 6};
    for (int k = 1; k <= 6; ++k)
        r.categoryCounts[k] = 70 + k;
    auto lines = dependants::recordLines(r).lines();
    ASSERT_EQ(lines.size(), size_t(dependants::RecordLines));
    EXPECT_EQ(lines[0], "1000");
    EXPECT_EQ(lines[16], "17000");
    EXPECT_EQ(lines[17], "1");
    EXPECT_EQ(lines[24], "8");
    EXPECT_EQ(lines[25], "\"p1\"");
    EXPECT_EQ(lines[30], "\"p6\"");
    EXPECT_EQ(lines[31], "\"p8\""); // the spouse's income has no line
    EXPECT_EQ(lines[32], "\"p9\"");
    EXPECT_EQ(lines[65], "\"p42\"");
    EXPECT_EQ(lines[71], "\"p48\"");
    EXPECT_EQ(lines[72], "0"); // the pair is always written as 0
    EXPECT_EQ(lines[73], "0");
    EXPECT_EQ(lines[74], "71");
    EXPECT_EQ(lines[79], "76");
    EXPECT_EQ(lines[80], "\"予備1\"");
    EXPECT_EQ(lines[91], "\"予備12\"");
}

TEST(DependantDeduction, RecordReadsBackAndShortFilesFail) {
    TempDrive drive;
    std::filesystem::create_directories(drive.dir / "r");
    dependants::Record r;
    r.amounts[4] = 500000;
    r.amounts[17] = 380000;
    r.counts[7] = 2;
    r.personTexts[1] = "山田 花子";
    r.personTexts[7] = "lost";
    r.personTexts[44] = "特定";
    r.categoryCounts[5] = 2;
    dependants::recordLines(r).save("c:\\r\\1052.txt");
    {
        record::Reader in("c:\\r\\1052.txt");
        auto back = dependants::readRecord(in);
        EXPECT_EQ(back.amounts, r.amounts);
        EXPECT_EQ(back.counts, r.counts);
        EXPECT_EQ(back.personTexts[1], "山田 花子");
        EXPECT_EQ(back.personTexts[7], "");
        EXPECT_EQ(back.personTexts[44], "特定");
        EXPECT_EQ(back.categoryCounts, r.categoryCounts);
        EXPECT_EQ(in.remaining(), 12u);
    }
    // A file cut after line 79 is an error: the reader reads no further than line 80.
    auto lines = record::readLines("c:\\r\\1052.txt");
    std::ofstream out(drive.dir / "r" / "short.txt", std::ios::binary);
    for (int i = 0; i < 79; ++i)
        out << lines[i] << "\r\n";
    out.close();
    record::Reader in("c:\\r\\short.txt");
    EXPECT_THROW(dependants::readRecord(in), rt::RtError);
}

// The amounts behind the screen's choices, which only the record shows otherwise.
class DependantsScreen : public ::testing::Test {
  protected:
    HeadlessPlatform platform;
    ui::App app{platform};
    Form5 *f = nullptr;
    void SetUp() override {
        ui::registerScreens(app);
        f = &app.form<Form5>();
    }
    std::array<int32_t, 10> choiceAmounts() const {
        std::array<int32_t, 10> a{};
        for (int k = 1; k <= 9; ++k)
            a[k] = f->dependantDeductionAmounts[k];
        return a;
    }
};

TEST_F(DependantsScreen, SpouseChoicesSetOneAmountOfTheirGroup) {
    struct Case {
        const char *option;
        std::array<int32_t, 10> amounts; // 1..9
        const char *spouseCategory;      // the caption of the spouse's 老・特 afterwards
    } cases[] = {
        {"Option3", {0, 9, 9, 9, 9, 9, 270000, 0, 0, 0}, ""},
        {"Option4", {0, 9, 9, 9, 9, 9, 0, 400000, 0, 0}, ""},
        {"Option5", {0, 9, 9, 9, 9, 9, 0, 0, 750000, 0}, ""},
        {"Option6", {0, 9, 9, 9, 9, 9, 0, 0, 0, 100000}, "老人"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.option);
        f->dependantDeductionAmounts.fill(9);
        f->Command20.setCaption("x");
        static_cast<ui::OptionButton &>(f->control(c.option)).setValue(true);
        EXPECT_EQ(choiceAmounts(), c.amounts);
        EXPECT_EQ(f->Command20.caption(), c.spouseCategory);
    }
    EXPECT_EQ(f->Command23.caption(), "老人扶養");
    // The spouse's choices share the group with the employee's own.
    f->Option1.setValue(true);
    EXPECT_FALSE(f->Option6.value());
    EXPECT_EQ(f->dependantDeductionAmounts[9], 100000);
}

TEST_F(DependantsScreen, SpouseCategoryAndConditionCycle) {
    f->Command20.press(); // 1: 老人
    EXPECT_EQ(f->dependantDeductionAmounts[9], 100000);
    f->Command20.press(); // 2: empty; the amount and the mark stay
    EXPECT_EQ(f->Command20.caption(), "");
    EXPECT_FALSE(f->Option6.value());
    EXPECT_EQ(f->dependantDeductionAmounts[9], 100000);
    EXPECT_EQ(f->Command13.caption(), "〇");
    EXPECT_EQ(f->Text105.text(), "1");
    f->Command23.press(); // 3: 特別障害者
    EXPECT_EQ(f->Command23.caption(), "特別障害者");
    EXPECT_EQ(f->dependantDeductionAmounts[7], 400000);
    EXPECT_EQ(f->dependantDeductionAmounts[9], 0);
    f->Command23.press(); // 4: 同居特別障害者
    EXPECT_EQ(f->dependantDeductionAmounts[8], 750000);
    EXPECT_EQ(f->dependantDeductionAmounts[7], 0);
    f->Command23.press(); // 5: none
    EXPECT_EQ(choiceAmounts(), (std::array<int32_t, 10>{}));
    EXPECT_EQ(f->Text23.text(), "扶養控除額合計");
    EXPECT_EQ(f->Text23.look.align, ui::Align::Center);
}

TEST_F(DependantsScreen, ClearsAndTheFullReset) {
    f->dependantDeductionAmounts.fill(7);
    f->conditionWorkCounts.fill(7);
    f->zeroPair = {0, 7, 7};
    f->Command29.press();
    for (int k = 7; k <= 12; ++k)
        EXPECT_EQ(f->conditionWorkCounts[k], 0) << k;
    EXPECT_EQ(f->conditionWorkCounts[13], 7);
    f->Command6.press();
    for (int k = 10; k <= 15; ++k)
        EXPECT_EQ(f->dependantDeductionAmounts[k], 0) << k;
    EXPECT_EQ(f->dependantDeductionAmounts[16], 7);
    EXPECT_EQ(f->dependantDeductionAmounts[9], 7);
    f->Command5.press();
    for (int k = 6; k <= 9; ++k)
        EXPECT_EQ(f->dependantDeductionAmounts[k], 0) << k;
    EXPECT_EQ(f->dependantDeductionAmounts[5], 7);
    f->Option2.setValue(true);
    f->Command10.press();
    EXPECT_EQ(f->dependantDeductionAmounts, dependants::Amounts{});
    EXPECT_EQ(f->conditionWorkCounts, dependants::WorkCounts{});
    EXPECT_EQ(f->zeroPair, (std::array<int32_t, 3>{}));
    EXPECT_TRUE(f->Option2.value()); // the choice stays selected
    // Deselecting from the employee screen runs nothing: the amount stays.
    f->Option1.setValue(true);
    app.push("Form5", "Option1", "0");
    EXPECT_EQ(f->dependantDeductionAmounts[2], 270000);
}

} // namespace
