#include "Headless.h"
#include "LayoutCheck.h"
#include "TempDrive.h"
#include "common/App.h"
#include "store/RecordFile.h"
#include "store/RtError.h"
#include "yearend/Form16.h"
#include "yearend/SpouseDeduction.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using namespace yearend;

TEST(SpouseDeduction, BandEdges) {
    struct Case {
        int32_t income;
        int32_t deduction;
    } cases[] = {
        {INT32_MIN, 0},   {-50000, 0},      {0, 0},           {380000, 0},      {380001, 380000},
        {399999, 380000}, {400000, 360000}, {449999, 360000}, {450000, 310000}, {499999, 310000},
        {500000, 260000}, {549999, 260000}, {550000, 210000}, {599999, 210000}, {600000, 160000},
        {649999, 160000}, {650000, 110000}, {699999, 110000}, {700000, 60000},  {749999, 60000},
        {750000, 30000},  {759999, 30000},  {760000, 0},      {INT32_MAX, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.income);
        EXPECT_EQ(spouseSpecialDeduction(c.income), c.deduction);
    }
}

TEST(SpouseDeduction, IncomeFromPayReceived) {
    struct Case {
        int32_t pay;
        int32_t income;
    } cases[] = {
        {1030001, 380001},
        {1410000, 760000},
        {600000, -50000},
        {650000, 0},
        {0, -650000},
        {INT32_MAX, INT32_MAX - 650000},
        {INT32_MIN + 650000, INT32_MIN},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pay);
        EXPECT_EQ(spouseIncomeFromPay(c.pay), c.income);
    }
    // Below the 32-bit range: an error, not a wrapped income.
    try {
        spouseIncomeFromPay(INT32_MIN + 649999);
        ADD_FAILURE() << "no error";
    } catch (const rt::RtError &e) {
        EXPECT_EQ(e.code, rt::Err::Overflow);
    }
}

TEST(SpouseHousingRecordFile, TwentyTwoLinesAndTheTenLineForm) {
    TempDrive drive;
    const std::string path = "c:\\1055.txt";
    SpouseHousingRecord r;
    r.housingLoanCredit = 123456;
    r.spousePayReceived = 600000;
    r.spouseIncome = -50000;
    r.spouseSpecialDeduction = 0;
    r.spouseFurigana = "ヤマダ　ハナコ";
    r.spouseName = "山田花子";
    r.spareAmounts = {7, 8, 9, 10};
    record::Writer w = spouseHousingRecordWriter(r);
    const std::vector<std::string> expected = {
        "123456",    "600000",     "-50000",     "0",         "\"ヤマダ　ハナコ\"", "\"山田花子\"",
        "7",         "8",          "9",          "10",        "\"予備1\"",          "\"予備2\"",
        "\"予備3\"", "\"予備4\"",  "\"予備5\"",  "\"予備6\"", "\"予備7\"",          "\"予備8\"",
        "\"予備9\"", "\"予備10\"", "\"予備11\"", "\"予備12\""};
    EXPECT_EQ(w.lines(), expected);
    EXPECT_EQ(int(w.lines().size()), SpouseHousingRecordLines);
    w.save(path);
    {
        record::Reader in(path);
        SpouseHousingRecord back = readSpouseHousingRecord(in);
        EXPECT_EQ(back.housingLoanCredit, 123456);
        EXPECT_EQ(back.spouseIncome, -50000);
        EXPECT_EQ(back.spouseFurigana, "ヤマダ　ハナコ");
        EXPECT_EQ(back.spouseName, "山田花子");
        EXPECT_EQ(back.spareAmounts, r.spareAmounts);
    }

    // The employee registration's form: ten lines of 0, read as zero amounts and names "0".
    record::Writer ten;
    for (int i = 0; i < 10; ++i)
        ten.num(0);
    ten.save(path);
    {
        record::Reader in(path);
        SpouseHousingRecord back = readSpouseHousingRecord(in);
        EXPECT_EQ(back.housingLoanCredit, 0);
        EXPECT_EQ(back.spouseSpecialDeduction, 0);
        EXPECT_EQ(back.spouseFurigana, "0");
        EXPECT_EQ(back.spouseName, "0");
        EXPECT_EQ(back.spareAmounts, (std::array<int32_t, 4>{}));
    }

    record::Writer nine;
    for (int i = 0; i < 9; ++i)
        nine.num(0);
    nine.save(path);
    {
        record::Reader in(path);
        EXPECT_THROW(readSpouseHousingRecord(in), rt::RtError);
    }
    EXPECT_FALSE(record::isOpen(record::OtherChannel));
}

// Legible on a 1280 x 1024 screen; the reference table's eight cells lie on its picture and
// nothing else covers another control.
TEST(SpouseScreen, LayoutFitsWithoutOverlaps) {
    HeadlessPlatform platform;
    ui::App app{platform};
    ui::registerScreens(app);
    Form16 &f = app.form<Form16>();
    for (const std::string &p : layoutProblems(f))
        ADD_FAILURE() << p;
    const ui::Rect &pic = f.Picture1.place;
    int cells = 0;
    for (auto &c : f.controls())
        if (c->visible() && c->kind == ui::Kind::Label && c->name != "Label1" &&
            c->place.x >= pic.x && c->place.y >= pic.y &&
            c->place.x + c->place.w <= pic.x + pic.w && c->place.y + c->place.h <= pic.y + pic.h)
            ++cells;
    EXPECT_EQ(cells, 8);
}

} // namespace
