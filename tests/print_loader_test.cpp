#include "Headless.h"
#include "LayoutCheck.h"
#include "RawFile.h"
#include "TempDrive.h"
#include "common/App.h"
#include "store/Drive.h"
#include "store/Keys.h"
#include "common/RecordTelling.h"
#include "store/RecordFile.h"
#include "printing/Form7.h"
#include "printing/LoadedYearRecord.h"
#include "yearend/AnnualTax.h"
#include "yearend/DependantDeduction.h"
#include "yearend/InsuranceDeduction.h"
#include "yearend/SpouseDeduction.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>

namespace {

using printing::LoadedYearRecord;
using Q = LedgerQuantity;

const std::string YearFolder = "c:\\年末調整\\H19年末調整\\";

std::string yearFile(int key, int kind) {
    return YearFolder + std::to_string(key * 10 + kind) + ".txt";
}

// The data folders of a fresh drive c:.
struct DataDrive : TempDrive {
    DataDrive() {
        for (const char *f : {"c:\\年末調整", "c:\\年末調整\\個人名", "c:\\年末調整\\年調法人名",
                              "c:\\年末調整\\H19年末調整"})
            files::createFolder(f);
    }
};

void writeEmployee(int key, int number, const std::string &name,
                   const std::function<void(std::array<std::string, 19> &)> &attrs = {}) {
    std::array<std::string, 19> a{};
    if (attrs) attrs(a);
    record::Writer w;
    w.num(number).text("フリ" + name).text(name).text("住所一").text("昭和").num(45).num(3).num(12);
    w.text("取締役");
    for (int i = 1; i <= 18; ++i)
        w.text(a[i]);
    w.text("").text("").text("給与").text("");
    w.text("住所二").spares(2, 12);
    w.save("c:\\年末調整\\個人名\\" + std::to_string(key) + ".txt");
}

void writeCompany(int code, const std::string &name) {
    record::Writer w;
    w.num(code).num(1000).num(19).num(4).num(1).num(20).num(3).num(31);
    w.text("フリ").text(name).text(name + "所在地").text("ダイ").text("代表").text("代表住所");
    w.text("小売").text("麹町").text("03-1111-2222").num(20).num(5).num(31).spares();
    w.save("c:\\年末調整\\年調法人名\\" + std::to_string(code) + ".txt");
}

// Amounts derived from `base` so that two employees' ledgers differ everywhere.
void writeLedger(int key, int base) {
    record::Writer w;
    for (int q = 0; q < 3; ++q)
        for (int row = 1; row <= 18; ++row)
            w.num(base + q * 100 + row);
    for (int row = 1; row <= 15; ++row)
        w.num(row % 4);
    for (int row = 1; row <= 18; ++row)
        w.num(base + 900 + row);
    for (int m = 1; m <= 12; ++m)
        w.text(std::to_string(m + 10));
    for (int b = 1; b <= 3; ++b)
        w.text(std::to_string(b + 5)).text(std::to_string(b + 20));
    w.spares();
    w.save(yearFile(key, 0));
}

yearend::InsuranceRecord insurance(const std::string &tag) {
    yearend::InsuranceRecord r;
    for (int i = 1; i <= 30; ++i)
        r.policyTexts[i] = tag + std::to_string(i);
    for (int i = 1; i <= 10; ++i)
        r.lifeAmounts[i] = 1000 * i;
    for (int i = 1; i <= 14; ++i)
        r.casualtyTexts[i] = tag + "c" + std::to_string(i);
    for (int i = 1; i <= 7; ++i)
        r.casualtyAmounts[i] = 100 * i;
    r.smallEnterpriseMutualAid = 62;
    r.declaredSocialInsurance = 63;
    r.nationalPensionPremium = 64;
    return r;
}

dependants::Record dependantsRecord(const std::string &tag) {
    dependants::Record r;
    for (int k = 1; k <= 17; ++k)
        r.amounts[k] = 10 * k;
    for (int k = 1; k <= 7; ++k)
        r.counts[k] = k;
    for (int e = 1; e <= 48; ++e)
        if (e != 7) r.personTexts[e] = tag + std::to_string(e);
    return r;
}

yearend::AdjustmentValues yearEnd() {
    yearend::AdjustmentValues v;
    v.salaryPaidTotal = 1;
    v.totalPay = 3;
    v.taxableIncome = 15;
    v.adjustmentDifference = -19;
    v.flatRateReduction = 24;
    v.finalAnnualTax = 25;
    return v;
}

void writeYear(int key, const std::string &tag) {
    writeLedger(key, 1000);
    yearend::insuranceRecordWriter(insurance(tag)).save(yearFile(key, 1));
    dependants::recordLines(dependantsRecord(tag)).save(yearFile(key, 2));
    yearend::yearEndRecord(yearEnd(), yearend::StatusAdjusted).save(yearFile(key, 3));
    record::Writer().text(tag + "特記1").text(tag + "特記2").save(yearFile(key, 4));
    yearend::SpouseHousingRecord s;
    s.housingLoanCredit = 10000;
    s.spouseIncome = 750000;
    s.spouseSpecialDeduction = 30000;
    s.spouseFurigana = "ハナコ";
    s.spouseName = tag + "花子";
    yearend::spouseHousingRecordWriter(s).save(yearFile(key, 5));
}

TEST(LoadedYearRecord, ReadsEveryFileOfTheEmployee) {
    DataDrive drive;
    writeCompany(1, "甲社");
    writeEmployee(105, 5, "山田", [](auto &a) {
        a[12] = "就　職";
        a[15] = "4";
        a[16] = "1";
    });
    writeYear(105, "甲");

    LoadedYearRecord rec;
    ASSERT_TRUE(printing::loadYearRecord(rec, "1", "5", "H19"));
    EXPECT_EQ(rec.employeeKey, 105);
    EXPECT_EQ(rec.yearFileNumber[5], 1055);
    EXPECT_EQ(rec.remarkLines[1], "甲特記1");
    EXPECT_EQ(rec.remarkLines[2], "甲特記2");
    EXPECT_EQ(rec.company.companyName, "甲社");
    EXPECT_EQ(rec.company.taxPlace, "甲社所在地");
    EXPECT_EQ(rec.company.phoneNumber, "03-1111-2222");
    EXPECT_EQ(rec.company.settlementDate[2], 31);
    EXPECT_EQ(rec.employeeNumber, 5);
    EXPECT_EQ(rec.employee.furigana, "フリ山田");
    EXPECT_EQ(rec.employee.employeeName, "山田");
    EXPECT_EQ(rec.employee.birthEra, "昭和");
    EXPECT_EQ(rec.employee.birthDay, 12);
    EXPECT_EQ(rec.employee.postTitle, "取締役");
    EXPECT_EQ(rec.employee.attributes[12], "就　職");
    EXPECT_EQ(rec.employee.attributes[16], "1");
    EXPECT_EQ(rec.employee.payKind[3], "給与");
    EXPECT_EQ(rec.employee.addressLine2, "住所二");
    // The ledger's lines by row and quantity; the dependants skip the total rows 13 and 17.
    EXPECT_EQ(rec.ledger.at(1, Q::pay), 1001);
    EXPECT_EQ(rec.ledger.at(18, Q::socialInsuranceTotal), 1118);
    EXPECT_EQ(rec.ledger.at(13, Q::payAfterSocialInsurance), 1213);
    EXPECT_EQ(rec.ledger.at(12, Q::dependantCount), 0);
    EXPECT_EQ(rec.ledger.at(11, Q::dependantCount), 3);
    EXPECT_EQ(rec.ledger.at(13, Q::dependantCount), 0);
    EXPECT_EQ(rec.ledger.at(14, Q::dependantCount), 1);
    EXPECT_EQ(rec.ledger.at(16, Q::dependantCount), 3);
    EXPECT_EQ(rec.ledger.at(17, Q::withholdingTax), 1917);
    EXPECT_EQ(rec.ledger.payDayText[12], "22");
    EXPECT_EQ(rec.ledger.bonusMonthText[3], "8");
    EXPECT_EQ(rec.ledger.bonusDayText[3], "23");
    EXPECT_THROW(rec.ledger.at(19, Q::pay), rt::RtError);
    EXPECT_EQ(rec.insurance.policyTexts[30], "甲30");
    EXPECT_EQ(rec.insurance.lifeAmounts[8], 8000);
    EXPECT_EQ(rec.insurance.casualtyAmounts[3], 300);
    EXPECT_EQ(rec.insurance.nationalPensionPremium, 64);
    EXPECT_EQ(rec.dependants.dependantDeductionAmounts[17], 170);
    EXPECT_EQ(rec.dependants.conditionCounts[7], 7);
    EXPECT_EQ(rec.dependants.personTexts[1], "甲1");
    EXPECT_EQ(rec.dependants.personTexts[48], "甲48");
    EXPECT_EQ(rec.yearEnd.totalPay, 3);
    EXPECT_EQ(rec.yearEnd.adjustmentDifference, -19);
    EXPECT_EQ(rec.yearEnd.flatRateReduction, 24);
    EXPECT_EQ(rec.yearEnd.finalAnnualTax, 25);
    EXPECT_EQ(rec.spouseHousing.spouseIncome, 750000);
    EXPECT_EQ(rec.spouseHousing.spouseName, "甲花子");
    EXPECT_FALSE(record::isOpen(record::CompanyChannel));
    EXPECT_FALSE(record::isOpen(record::OtherChannel));

    // A second load of the same employee gives the same record.
    LoadedYearRecord again = rec;
    ASSERT_TRUE(printing::loadYearRecord(again, "1", "5", "H19"));
    EXPECT_EQ(again.ledger.at(18, Q::withholdingTax), rec.ledger.at(18, Q::withholdingTax));
    EXPECT_EQ(again.dependants.personTexts, rec.dependants.personTexts);
}

// An employee without files must not carry the previously loaded employee's values onto the
// screen or the printed forms: the same number in another company, or a number not yet
// registered.
TEST(LoadedYearRecord, MissingFilesLeaveNothingOfThePreviousEmployee) {
    DataDrive drive;
    writeCompany(1, "甲社");
    writeCompany(2, "乙社");
    writeEmployee(105, 5, "山田");
    writeYear(105, "甲");
    writeEmployee(205, 5, "佐藤");

    LoadedYearRecord rec;
    ASSERT_TRUE(printing::loadYearRecord(rec, "1", "5", "H19"));
    ASSERT_TRUE(printing::loadYearRecord(rec, "2", "5", "H19"));
    EXPECT_EQ(rec.employee.employeeName, "佐藤");
    EXPECT_EQ(rec.company.companyName, "乙社");
    for (int row = 1; row <= 18; ++row)
        for (Q q : {Q::pay, Q::socialInsuranceTotal, Q::payAfterSocialInsurance, Q::withholdingTax,
                    Q::dependantCount})
            EXPECT_EQ(rec.ledger.at(row, q), 0) << row;
    EXPECT_EQ(rec.ledger.payDayText[1], "");
    EXPECT_EQ(rec.remarkLines[1], "");
    EXPECT_EQ(rec.insurance.policyTexts[1], "");
    EXPECT_EQ(rec.insurance.declaredSocialInsurance, 0);
    EXPECT_EQ(rec.dependants.personTexts[2], "");
    EXPECT_EQ(rec.dependants.personTexts[1], "");
    EXPECT_EQ(rec.dependants.dependantDeductionAmounts[17], 0);
    EXPECT_EQ(rec.yearEnd.finalAnnualTax, 0);
    EXPECT_EQ(rec.spouseHousing.spouseName, "");
    EXPECT_EQ(rec.spouseHousing.housingLoanCredit, 0);

    // No employee file either: no name, address or birth date of anyone.
    ASSERT_TRUE(printing::loadYearRecord(rec, "2", "6", "H19"));
    EXPECT_EQ(rec.employee.employeeName, "");
    EXPECT_EQ(rec.employee.addressLine1, "");
    EXPECT_EQ(rec.employee.birthYear, 0);
    EXPECT_EQ(rec.employeeNumber, 6);
}

TEST(LoadedYearRecord, ShortFilesKeepTheLinesReadBeforeTheEnd) {
    DataDrive drive;
    writeEmployee(105, 5, "山田");
    writeYear(105, "甲");
    LoadedYearRecord rec;
    ASSERT_TRUE(printing::loadYearRecord(rec, "1", "5", "H19"));

    record::Writer().text("一行だけ").save(yearFile(105, 4));
    record::Writer().num(7).num(8).num(9).save(yearFile(105, 3));
    record::Writer().num(5).text("フリ").text("短い").save("c:\\年末調整\\個人名\\105.txt");
    record::Writer w;
    for (int i = 1; i <= 64; ++i)
        w.text("x");
    w.save(yearFile(105, 1)); // a text where an amount belongs ends the reading
    ASSERT_TRUE(printing::loadYearRecord(rec, "1", "5", "H19"));
    // One line where two belong may be either of them: neither is shown.
    EXPECT_EQ(rec.remarkLines[1], "");
    EXPECT_EQ(rec.remarkLines[2], "");
    EXPECT_EQ(rec.yearEnd.salaryPaidTotal, 7);
    EXPECT_EQ(rec.yearEnd.totalPay, 9);
    EXPECT_EQ(rec.yearEnd.finalAnnualTax, 0);
    EXPECT_EQ(rec.employee.employeeName, "短い");
    EXPECT_EQ(rec.employee.postTitle, "");
    // The lines before a value that is not a number are loaded like those of a short file.
    EXPECT_EQ(rec.insurance.policyTexts[1], "x");
    EXPECT_EQ(rec.insurance.policyTexts[30], "x");
    EXPECT_EQ(rec.insurance.lifeAmounts[1], 0);
    // The files after the short ones still load.
    EXPECT_EQ(rec.spouseHousing.spouseName, "甲花子");
    // Each file that could not be read through is listed for the screen to tell.
    std::vector<int> kinds;
    for (const auto &d : rec.damaged)
        kinds.push_back(d.id.kind);
    EXPECT_EQ(kinds, (std::vector<int>{4, store::Kind::Employee, 1, 3}));
    EXPECT_FALSE(record::isOpen(record::OtherChannel));
}

// A dependants record cut anywhere gives the lines it has; it is listed as damaged when cut
// before its last required line (80), as every screen judges it, though the print screen
// reads only lines 1 to 74.
TEST(LoadedYearRecord, DependantsRecordCutAtEachLine) {
    DataDrive drive;
    writeEmployee(105, 5, "山田");
    writeYear(105, "甲");
    const auto full = dependants::recordLines(dependantsRecord("甲")).lines();
    ASSERT_EQ(full.size(), 92u);
    for (size_t cut : {size_t(20), size_t(26), size_t(50), size_t(73), size_t(74), size_t(75),
                       size_t(79), size_t(80), size_t(91), size_t(92)}) {
        SCOPED_TRACE(cut);
        writeRawLines(yearFile(105, 2), {full.begin(), full.begin() + long(cut)});
        LoadedYearRecord rec;
        ASSERT_TRUE(printing::loadYearRecord(rec, "1", "5", "H19"));
        const auto &d = rec.dependants;
        EXPECT_EQ(d.dependantDeductionAmounts[17], cut >= 17 ? 170 : 0);
        EXPECT_EQ(d.conditionCounts[7], cut >= 24 ? 7 : 0);
        EXPECT_EQ(d.personTexts[1], cut >= 26 ? "甲1" : "");
        EXPECT_EQ(d.personTexts[48], cut >= 72 ? "甲48" : "");
        bool listed = false;
        for (const auto &x : rec.damaged)
            listed = listed || x.id.kind == store::Kind::Dependants;
        EXPECT_EQ(listed, cut < 80);
    }
}

TEST(LoadedYearRecord, KeysFromTheBoxes) {
    DataDrive drive;
    writeEmployee(105, 5, "山田");
    writeEmployee(40005, 5, "四百社");
    writeEmployee(107, 9, "番号替え");
    writeLedger(107, 5000);

    LoadedYearRecord rec;
    ASSERT_TRUE(printing::loadYearRecord(rec, "1", "5", "H19"));
    // A box without a whole number loads nothing and clears nothing; what was converted
    // before it stays.
    for (auto [company, employee] : {std::pair{"3", ""}, {"3", "abc"}, {"3", "40000"}}) {
        SCOPED_TRACE(employee);
        EXPECT_FALSE(printing::loadYearRecord(rec, company, employee, "H19"));
        EXPECT_EQ(rec.companyCode, 3);
        EXPECT_EQ(rec.employee.employeeName, "山田");
        EXPECT_EQ(rec.employeeKey, 105);
    }
    EXPECT_FALSE(printing::loadYearRecord(rec, "", "5", "H19"));
    EXPECT_EQ(rec.employee.employeeName, "山田");

    // Keys are 32-bit: company codes from 328 on load like any other.
    ASSERT_TRUE(printing::loadYearRecord(rec, "400", "5", "H19"));
    EXPECT_EQ(rec.employeeKey, 40005);
    EXPECT_EQ(rec.employee.employeeName, "四百社");

    // A renumbered employee: the files are those of the box's number, the number the stored
    // one.
    ASSERT_TRUE(printing::loadYearRecord(rec, "1", "7", "H19"));
    EXPECT_EQ(rec.employeeNumber, 9);
    EXPECT_EQ(rec.ledger.at(1, Q::pay), 5001);

    // Every read closes its file number, so none is left open for the load to find; one held
    // open while the load runs is the program's own fault, raised and not closed behind the
    // holder's back.
    {
        record::Reader holding("c:\\年末調整\\個人名\\105.txt");
        EXPECT_THROW(printing::loadYearRecord(rec, "1", "5", "H19"), rt::RtError);
        EXPECT_TRUE(record::isOpen(record::OtherChannel));
    }
    EXPECT_FALSE(record::isOpen(record::OtherChannel));
    ASSERT_TRUE(printing::loadYearRecord(rec, "1", "5", "H19"));
    EXPECT_EQ(rec.employee.employeeName, "山田");
}

TEST(LoadedYearRecord, SpouseHousingAsTheRegistrationStartsIt) {
    DataDrive drive;
    LoadedYearRecord rec;
    record::Writer().num(0).num(0).num(0).num(0).text("").text("").num(0).num(0).num(0).num(0).save(
        yearFile(105, 5));
    ASSERT_TRUE(printing::loadYearRecord(rec, "1", "5", "H19"));
    EXPECT_EQ(rec.spouseHousing.spouseName, "");
    record::Writer ten;
    for (int i = 0; i < 10; ++i)
        ten.num(0);
    ten.save(yearFile(105, 5));
    ASSERT_TRUE(printing::loadYearRecord(rec, "1", "5", "H19"));
    EXPECT_EQ(rec.spouseHousing.spouseName, "0");
    EXPECT_EQ(rec.spouseHousing.spouseIncome, 0);
}

TEST(LoadedYearRecord, OtherDependantsCount) {
    struct Case {
        int persons, disabled, special, cohabiting, specified, elderly, parents, spouse;
        int others;
    } cases[] = {
        {3, 0, 0, 0, 1, 0, 0, 1, 1}, {0, 0, 0, 0, 0, 0, 0, 0, 0}, {1, 2, 0, 0, 0, 0, 0, 0, 0},
        {7, 1, 1, 1, 1, 1, 1, 0, 1}, {7, 1, 1, 1, 1, 1, 1, 1, 0}, {2, 0, 0, 0, 0, 0, 0, 1, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.persons * 10 + c.spouse);
        LoadedYearRecord rec;
        rec.otherDependantsCount = 99;
        rec.dependants.conditionCounts = {0,
                                          int16_t(c.disabled),
                                          int16_t(c.special),
                                          int16_t(c.cohabiting),
                                          int16_t(c.specified),
                                          int16_t(c.elderly),
                                          int16_t(c.parents),
                                          int16_t(c.persons),
                                          0};
        printing::applySpouse(rec, c.spouse);
        EXPECT_EQ(rec.spouseFlag, c.spouse);
        EXPECT_EQ(rec.otherDependantsCount, c.others);
    }
    LoadedYearRecord rec;
    rec.dependants.conditionCounts[7] = -32768;
    rec.dependants.conditionCounts[1] = 1;
    EXPECT_THROW(printing::applySpouse(rec, 0), rt::RtError);
}

// ---- The preview ----

class PrintScreen : public ::testing::Test {
  protected:
    HeadlessPlatform platform;
    ui::App app{platform};
    Form7 *f = nullptr;
    void SetUp() override {
        ui::registerScreens(app);
        f = &app.form<Form7>();
    }
};

TEST_F(PrintScreen, RefundOrShortfall) {
    struct Case {
        int32_t difference;
        const char *caption, *amount;
        int back;
    } cases[] = {
        {25000, "不 足 額", "25,000", 0xFF0000},
        {-25000, "還 付 額", "25,000", -1},
        {0, "還 付 額", "", -1},
        {INT32_MIN, "還 付 額", "2,147,483,648", -1},
        {1, "不 足 額", "1", 0xFF0000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.difference);
        f->loaded.yearEnd.adjustmentDifference = c.difference;
        f->Command3.press();
        EXPECT_EQ(f->Label38.caption(), c.caption);
        EXPECT_EQ(f->Label32.caption(), c.amount);
        EXPECT_EQ(f->Label32.look.back, c.back);
    }
}

TEST_F(PrintScreen, SpouseAndDependantCounts) {
    struct Case {
        const char *spouseName;
        std::array<int16_t, 9> counts;
        const char *spouse, *specified, *elderly, *others, *special, *disabled;
    } cases[] = {
        {"花子", {0, 0, 0, 0, 1, 0, 0, 3, 0}, "有", "1", "", "1", "", ""},
        {"", {}, "無", "", "", "", "", ""},
        {"", {0, 2, 0, 0, 0, 0, 0, 1, 0}, "無", "", "", "", "", "2"},
        {"花子", {0, 1, 2, 1, 0, 3, 1, 10, 0}, "有", "", "4", "1", "3", "1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.spouse + std::string(c.others));
        f->loaded.dependants.personTexts[1] = c.spouseName;
        f->loaded.dependants.conditionCounts = c.counts;
        f->Command3.press();
        EXPECT_EQ(f->Label14.caption(), c.spouse);
        EXPECT_EQ(f->loaded.spouseFlag, *c.spouseName ? 1 : 0);
        EXPECT_EQ(f->Label16.caption(), c.specified);
        EXPECT_EQ(f->Label17.caption(), c.elderly);
        EXPECT_EQ(f->Label18.caption(), c.others);
        EXPECT_EQ(f->Label19.caption(), c.special);
        EXPECT_EQ(f->Label20.caption(), c.disabled);
        EXPECT_EQ(f->Label28.caption(), c.spouseName);
    }
}

TEST_F(PrintScreen, NotesAndSmallCases) {
    LoadedYearRecord &r = f->loaded;
    f->Command3.press();
    EXPECT_EQ(f->Label31.caption(), "役職なし");
    EXPECT_EQ(f->Label30.caption(), "内 ");
    EXPECT_EQ(f->Label51.caption(), "");
    EXPECT_EQ(f->Label53.caption(), "");
    EXPECT_EQ(f->Label50.caption(), " 0年 0月 0日生");

    r.insurance.nationalPensionPremium = 180000;
    r.yearEnd.smallEnterpriseMutualAid = 5000;
    r.yearEnd.socialInsuranceDeducted = 500000;
    r.yearEnd.declaredSocialInsurance = 6000;
    r.employee.birthEra = "平成";
    r.employee.birthYear = 3;
    r.employee.birthMonth = 4;
    r.employee.birthDay = 30;
    r.employee.attributes[12] = "就職"; // without the ideographic space: no match
    r.employee.attributes[2] = "障害者";
    r.employee.attributes[7] = "勤労学生";
    r.employee.payKind[1] = "役員報酬";
    r.employee.payKind[4] = "専従者給与";
    f->Command3.press();
    EXPECT_EQ(f->Label51.caption(), "");
    EXPECT_EQ(f->Label52.caption(), "");
    EXPECT_EQ(f->Label53.caption(), "国民年金保険料等の金額");
    EXPECT_EQ(f->Label54.caption(), "180,000  円");
    EXPECT_EQ(f->Label30.caption(), "内 5,000");
    EXPECT_EQ(f->Label21.caption(), "511,000");
    EXPECT_EQ(f->Label50.caption(), "平成 3年 4月 30日生");
    EXPECT_EQ(f->Label41.caption(), "");
    EXPECT_EQ(f->Label29.caption(), "勤労学生");
    EXPECT_EQ(f->Label6.caption(), "専従者給与");

    // A social insurance sum beyond 32 bits stops the display there: no spouse command runs.
    f->Label14.setCaption("前");
    f->Label22.setCaption("前");
    r.yearEnd.socialInsuranceDeducted = INT32_MAX;
    f->Command3.press();
    EXPECT_EQ(f->Label21.caption(), "511,000");
    EXPECT_EQ(f->Label22.caption(), "前");
    EXPECT_EQ(f->Label14.caption(), "前");

    // The clear leaves the counts, the side amounts, the names and the result caption.
    r.yearEnd.socialInsuranceDeducted = 0;
    r.dependants.conditionCounts[4] = 2;
    r.yearEnd.adjustmentDifference = 5;
    r.spouseHousing.housingLoanCredit = 7000;
    r.dependants.personTexts[9] = "太郎";
    f->Command3.press();
    f->Command7.press();
    EXPECT_EQ(f->Label16.caption(), "2");
    EXPECT_EQ(f->Label24.caption(), "7,000");
    EXPECT_EQ(f->Label33.caption(), "太郎");
    EXPECT_EQ(f->Label38.caption(), "不 足 額");
    EXPECT_EQ(f->Label32.caption(), "");
    EXPECT_EQ(f->Label32.look.back, 0xFF0000);
    EXPECT_EQ(f->Label29.caption(), "");
    EXPECT_EQ(f->Label6.caption(), "");
    EXPECT_EQ(f->Label14.caption(), "");
    EXPECT_EQ(f->Label50.caption(), "");
}

// Legible on a 1280 x 1024 screen: inside the window (a frame's controls inside their frame)
// and no control covering another in the same container.
TEST_F(PrintScreen, LayoutFitsWithoutOverlaps) {
    for (const std::string &p : layoutProblems(*f))
        ADD_FAILURE() << p;
}

} // namespace
