#include "Headless.h"
#include "LayoutCheck.h"
#include "TempDrive.h"
#include "common/App.h"
#include "store/RecordFile.h"
#include "store/RtError.h"
#include "yearend/Form4.h"
#include "yearend/InsuranceDeduction.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>

namespace {

using namespace yearend;

struct LadderCase {
    int32_t premium;
    int32_t deduction;
};

TEST(InsuranceDeduction, LifeLadder) {
    const LadderCase cases[] = {
        {0, 0},          {25000, 25000},     {25001, 25000}, {30001, 27500},
        {49999, 37499},  {50000, 37500},     {50003, 37500}, {99999, 49999},
        {100000, 50000}, {INT32_MAX, 50000}, {-4000, -4000},
    };
    for (const LadderCase &c : cases) {
        SCOPED_TRACE(c.premium);
        EXPECT_EQ(lifeInsuranceDeduction(c.premium), c.deduction);
    }
}

TEST(InsuranceDeduction, OldLongTermLadder) {
    const LadderCase cases[] = {
        {0, 0},         {10000, 10000}, {10001, 10000},     {10003, 10001},
        {19999, 14999}, {20000, 15000}, {INT32_MAX, 15000}, {-1, -1},
    };
    for (const LadderCase &c : cases) {
        SCOPED_TRACE(c.premium);
        EXPECT_EQ(oldLongTermCasualtyDeduction(c.premium), c.deduction);
    }
}

TEST(InsuranceDeduction, EarthquakeCap) {
    const LadderCase cases[] = {{0, 0}, {1, 1}, {50000, 50000}, {50001, 50000}, {-7, -7}};
    for (const LadderCase &c : cases) {
        SCOPED_TRACE(c.premium);
        EXPECT_EQ(earthquakeInsuranceDeduction(c.premium), c.deduction);
    }
}

TEST(InsuranceDeduction, LifeAndPensionCountSeparatelyCasualtyIsCappedTogether) {
    struct Case {
        const char *what;
        InsurancePremiums in;
        InsuranceDeductions out;
    } cases[] = {
        {"nothing declared", {}, {}},
        {"life rows add up before the ladder",
         {{10000, 15000, 5001}, {0, 0}, 0, 0},
         {30001, 27500, 0, 0, 27500, 0, 0, 0}},
        {"both caps reached",
         {{40000, 40000, 40000}, {60000, 40000}, 0, 0},
         {120000, 50000, 100000, 50000, 100000, 0, 0, 0}},
        {"earthquake and old long-term capped together",
         {{}, {}, 40000, 20000},
         {0, 0, 0, 0, 0, 40000, 15000, 50000}},
        {"below the casualty cap", {{}, {}, 20000, 12000}, {0, 0, 0, 0, 0, 20000, 11000, 31000}},
        {"earthquake alone above its cap", {{}, {}, 50001, 0}, {0, 0, 0, 0, 0, 50000, 0, 50000}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        InsuranceDeductions d = computeInsuranceDeductions(c.in);
        EXPECT_EQ(d.lifeTotal, c.out.lifeTotal);
        EXPECT_EQ(d.lifeDeduction, c.out.lifeDeduction);
        EXPECT_EQ(d.pensionTotal, c.out.pensionTotal);
        EXPECT_EQ(d.pensionDeduction, c.out.pensionDeduction);
        EXPECT_EQ(d.lifeDeductionTotal, c.out.lifeDeductionTotal);
        EXPECT_EQ(d.earthquakeDeduction, c.out.earthquakeDeduction);
        EXPECT_EQ(d.oldLongTermDeduction, c.out.oldLongTermDeduction);
        EXPECT_EQ(d.casualtyDeductionTotal, c.out.casualtyDeductionTotal);
    }
}

// A premium total beyond 32 bits is an error, never a wrapped (negative) total.
TEST(InsuranceDeduction, SumsBeyondThirtyTwoBitsAreErrors) {
    InsurancePremiums life;
    life.life = {INT32_MAX, 1, 0};
    InsurancePremiums pension;
    pension.pension = {2000000000, 2000000000};
    InsurancePremiums negative;
    negative.life = {INT32_MIN, -1, 0};
    for (const InsurancePremiums *p : {&life, &pension, &negative}) {
        try {
            computeInsuranceDeductions(*p);
            ADD_FAILURE() << "no error";
        } catch (const rt::RtError &e) {
            EXPECT_EQ(e.code, rt::Err::Overflow);
        }
    }
    InsurancePremiums atTheEdge;
    atTheEdge.life = {INT32_MAX - 2, 1, 1};
    EXPECT_EQ(computeInsuranceDeductions(atTheEdge).lifeTotal, INT32_MAX);
}

InsuranceRecord sampleRecord() {
    InsuranceRecord r;
    for (int i = 1; i <= 30; ++i)
        r.policyTexts[i] = "p" + std::to_string(i);
    for (int i = 1; i <= 14; ++i)
        r.casualtyTexts[i] = "c" + std::to_string(i);
    r.lifeAmounts[1] = 10000;
    r.lifeAmounts[2] = 15000;
    r.lifeAmounts[3] = 5001;
    r.lifeAmounts[6] = 30000;
    r.lifeAmounts[7] = -1234;
    r.casualtyAmounts[1] = 7777;
    r.casualtyAmounts[2] = 8888;
    r.casualtyAmounts[3] = 40000;
    r.casualtyAmounts[4] = 20000;
    r.smallEnterpriseMutualAid = 62;
    r.declaredSocialInsurance = 63;
    r.nationalPensionPremium = 64;
    r.computeDeductions();
    return r;
}

// Every reader depends on the line order: check the lines by number.
TEST(InsuranceRecordFile, LinesByNumber) {
    InsuranceRecord r = sampleRecord();
    const record::Writer w = insuranceRecordWriter(r);
    const std::vector<std::string> &lines = w.lines();
    ASSERT_EQ(lines.size(), size_t(InsuranceRecordLines));
    const std::map<int, std::string> expected = {
        {1, "\"p1\""},  {4, "\"p4\""},   {18, "\"p18\""},   {19, "\"p19\""},    {30, "\"p30\""},
        {31, "10000"},  {32, "15000"},   {33, "5001"},      {34, "30001"},      {35, "27500"},
        {36, "30000"},  {37, "-1234"},   {38, "28766"},     {39, "26883"},      {40, "54383"},
        {41, "\"c1\""}, {54, "\"c14\""}, {55, "7777"},      {56, "8888"},       {57, "40000"},
        {58, "20000"},  {59, "40000"},   {60, "15000"},     {61, "50000"},      {62, "62"},
        {63, "63"},     {64, "64"},      {65, "\"予備2\""}, {75, "\"予備12\""},
    };
    for (auto [line, text] : expected)
        EXPECT_EQ(lines[line - 1], text) << "line " << line;
}

TEST(InsuranceRecordFile, ReadsBackWhatWasWrittenAndRefusesShortFiles) {
    TempDrive drive;
    const std::string path = "c:\\1051.txt";
    InsuranceRecord r = sampleRecord();
    r.policyTexts[5] = "";
    r.policyTexts[6] = "\u3000";
    r.casualtyTexts[3] = "東京,大阪";
    insuranceRecordWriter(r).save(path);
    {
        record::Reader in(path);
        InsuranceRecord back = readInsuranceRecord(in);
        EXPECT_EQ(back.policyTexts, r.policyTexts);
        EXPECT_EQ(back.lifeAmounts, r.lifeAmounts);
        EXPECT_EQ(back.casualtyTexts, r.casualtyTexts);
        EXPECT_EQ(back.casualtyAmounts, r.casualtyAmounts);
        EXPECT_EQ(back.nationalPensionPremium, 64);
    }
    EXPECT_FALSE(record::isOpen(record::OtherChannel));

    // A file that ends before line 64 is an error, and its file number is closed again.
    record::Writer w;
    for (int i = 0; i < 63; ++i)
        w.num(0);
    w.save(path);
    {
        record::Reader in(path);
        EXPECT_THROW(readInsuranceRecord(in), rt::RtError);
    }
    EXPECT_FALSE(record::isOpen(record::OtherChannel));
}

class InsuranceScreen : public ::testing::Test {
  protected:
    HeadlessPlatform platform;
    ui::App app{platform};
    void SetUp() override { ui::registerScreens(app); }
};

// Legible on a 1280 x 1024 screen: inside the window (frames' controls inside their frame),
// and no control covering another in the same container.
TEST_F(InsuranceScreen, LayoutFitsWithoutOverlaps) {
    for (const std::string &p : layoutProblems(app.form<Form4>()))
        ADD_FAILURE() << p;
}

// The screen's own limits: six characters, five for a life or pension policy's kind; the
// period and the relationship take any length, and print smaller on the declaration.
TEST_F(InsuranceScreen, TypingLimits) {
    Form4 &f = app.form<Form4>();
    std::map<std::string, int> limits;
    for (const char *n :
         {"Text9",  "Text16", "Text23", "Text32", "Text39", "Text10", "Text17", "Text24",
          "Text33", "Text40", "Text12", "Text19", "Text26", "Text35", "Text42", "Text57",
          "Text65", "Text58", "Text66", "Text61", "Text69", "Text60", "Text68"})
        limits[n] = 6;
    for (const char *n : {"Text8", "Text15", "Text22", "Text31", "Text38"})
        limits[n] = 5;
    // Every other box takes any length: the periods, relationships, maturities and amounts.
    for (auto &c : f.controls()) {
        auto it = limits.find(c->name);
        EXPECT_EQ(c->look.maxLength, it == limits.end() ? 0 : it->second) << c->name;
    }
}

} // namespace
