// Every employee record cut at each line, or holding a value that is not a number, taken
// through the whole program: the user is told once, nothing of the employee shown before takes
// its place, and no save writes over it without the user's consent.
#include "RawFile.h"
#include "ScriptRunner.h"
#include "TempDrive.h"
#include "common/App.h"
#include "store/Keys.h"
#include "common/RecordTelling.h"
#include "store/Store.h"
#include "store/RecordFile.h"
#include "printing/Form7.h"
#include "yearend/AnnualTax.h"
#include "yearend/DependantDeduction.h"
#include "yearend/InsuranceDeduction.h"
#include "yearend/SpouseDeduction.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

const std::string YearFolder = "c:\\年末調整\\H19年末調整\\";

std::string yearFile(int key, int kind) {
    return YearFolder + std::to_string(key * 10 + kind) + ".txt";
}
std::string employeeFile(int key) {
    return keys::employeeFilePath(key);
}

void makeFolders() {
    for (const char *f : {"c:\\年末調整", "c:\\年末調整\\個人名", "c:\\年末調整\\年調法人名",
                          "c:\\年末調整\\H19年末調整"})
        files::createFolder(f);
}

// Employees 1 ("一郎", tag 甲) and 2 ("二郎", tag 乙) of company 1, every record whole.
void writeEmployee(int number, const std::string &name) {
    record::Writer w;
    w.num(number).text("フリ").text(name).text("住所").text("昭和").num(45).num(3).num(12);
    w.text("");
    for (int i = 1; i <= 18; ++i)
        w.text("");
    w.text("").text("").text("給与").text("").text("住所二").spares(2, 12);
    w.save(employeeFile(100 + number));
}

void writeYear(int key, const std::string &tag, int base) {
    record::Writer ledger;
    for (int i = 1; i <= 87; ++i)
        ledger.num(base + i);
    for (int i = 1; i <= 18; ++i)
        ledger.text(std::to_string(i));
    ledger.spares();
    ledger.save(yearFile(key, store::Kind::Ledger));

    yearend::InsuranceRecord ins;
    for (int i = 1; i <= 30; ++i)
        ins.policyTexts[i] = tag + std::to_string(i);
    ins.lifeAmounts[1] = base;
    ins.smallEnterpriseMutualAid = base + 62;
    yearend::insuranceRecordWriter(ins).save(yearFile(key, store::Kind::Insurance));

    dependants::Record dep;
    dep.amounts[17] = base + 17;
    dep.counts[7] = 1;
    for (int e = 1; e <= 48; ++e)
        if (e != 7) dep.personTexts[e] = tag + std::to_string(e);
    dependants::recordLines(dep).save(yearFile(key, store::Kind::Dependants));

    yearend::AdjustmentValues v;
    v.salaryPaidTotal = base;
    v.finalAnnualTax = base + 25;
    yearend::yearEndRecord(v, yearend::StatusDeclined)
        .save(yearFile(key, store::Kind::YearEndResult));

    record::Writer()
        .text(tag + "特記1")
        .text(tag + "特記2")
        .save(yearFile(key, store::Kind::SpecialRemarks));

    yearend::SpouseHousingRecord s;
    s.housingLoanCredit = base;
    s.spouseName = tag + "花子";
    yearend::spouseHousingRecordWriter(s).save(yearFile(key, store::Kind::SpouseHousing));
}

// One road that reads a record of employee 2 after employee 1 was shown.
struct Road {
    const char *name;
    std::string path; // employee 2's file
    int kind;
    size_t need;        // lines the road reads
    size_t numberLine;  // a line holding a whole number, 0: none
    std::string action; // script lines
    // Shows something of employee 1 where employee 2's record belongs.
    std::function<bool(ScriptRunner &)> showsEmployee1;
    std::string save;      // a save over the record, pressed once it is known to be damaged
    std::string saveTitle; // the screen that asks
    // Answers to the save's own questions before the one about the damaged record, and how
    // many messages the save shows in all (that question last).
    std::string saveAnswers = "";
    size_t saveMessages = 1;
};

std::string box(ScriptRunner &r, const std::string &form, const std::string &control) {
    return r.app->form(form).control(control).valueText();
}
printing::LoadedYearRecord &printed(ScriptRunner &r) {
    return r.app->form<Form7>().loaded;
}

std::vector<Road> roads() {
    const std::string step = "press Form1.Command14\n";
    const std::string print = "push Form7.Text162 \"2\"\npress Form7.Command5\n";
    const std::string recall =
        "press Form1.Command13\npush Form6.Text5 \"1\"\npress Form6.Command4\n"
        "push Form6.Text5 \"2\"\npress Form6.Command4\n";
    return {
        {"ledger", yearFile(102, store::Kind::Ledger), store::Kind::Ledger, 105, 1, step,
         [](ScriptRunner &r) {
             return box(r, "Form2", "Text12") == "1,001" || box(r, "Form3", "Text25") == "1,018";
         },
         "press Form2.Command22\n", "源泉徴収簿"},
        {"insurance", yearFile(102, store::Kind::Insurance), store::Kind::Insurance, 64, 31, step,
         [](ScriptRunner &r) { return box(r, "Form4", "Text9") == "甲1"; },
         "press Form4.Command1\n", "保険等"},
        {"dependants", yearFile(102, store::Kind::Dependants), store::Kind::Dependants, 80, 18,
         step, [](ScriptRunner &r) { return box(r, "Form5", "Text13") == "甲1"; },
         "press Form5.Command3\n", "扶養控除等"},
        {"spouse and housing", yearFile(102, store::Kind::SpouseHousing),
         store::Kind::SpouseHousing, 10, 1, step + "press Form1.Command21\n",
         [](ScriptRunner &r) { return box(r, "Form16", "Text6") == "甲花子"; },
         "press Form16.Command3\n", "配偶者特別控除・住宅取得控除"},
        {"year-end result, year-end menu", yearFile(102, store::Kind::YearEndResult),
         store::Kind::YearEndResult, 26, 1, step + "press Form1.Command2\n",
         [](ScriptRunner &r) { return box(r, "Form3", "Text50") == "1,025"; },
         "press Form3.Command1\n", "年末調整"},
        {"year-end result, print screen", yearFile(102, store::Kind::YearEndResult),
         store::Kind::YearEndResult, 25, 1, print,
         [](ScriptRunner &r) { return printed(r).yearEnd.finalAnnualTax == 1025; },
         "push Form3.Text162 \"2\"\npress Form3.Command7\n", "年末調整"},
        {"special remarks, print screen", yearFile(102, store::Kind::SpecialRemarks),
         store::Kind::SpecialRemarks, 2, 0, print,
         [](ScriptRunner &r) { return printed(r).remarkLines[1] == "甲特記1"; }, "", ""},
        {"special remarks, registration screen", yearFile(102, store::Kind::SpecialRemarks),
         store::Kind::SpecialRemarks, 2, 0, recall,
         [](ScriptRunner &r) { return box(r, "Form6", "Text20") == "甲特記1"; },
         "press Form6.Command3\n", "会社登録・個人の登録", "answer 1\nanswer 1\n", 3},
        {"employee, print screen", employeeFile(102), store::Kind::Employee, 32, 6, print,
         [](ScriptRunner &r) { return printed(r).employee.employeeName == "一郎"; }, "", ""},
        // A step onto a damaged employee tells it and still brings the work screens to that
        // employee, so none of them shows employee 1 any more.
        {"employee, next employee", employeeFile(102), store::Kind::Employee, 32, 6, step,
         [](ScriptRunner &r) {
             return box(r, "Form2", "Text162") == "1" || box(r, "Form7", "Text162") == "1" ||
                    box(r, "Form4", "Text9") == "甲1";
         },
         "", ""},
    };
}

// Runs one damaged (or whole) file of a road; `damaged` says what the road must make of it.
void runCase(const Road &road, const std::vector<std::string> &lines, bool damaged) {
    TempDrive drive;
    ScriptRunner r;
    makeFolders();
    record::Writer()
        .num(1)
        .num(0)
        .num(13)
        .num(1)
        .num(1)
        .num(13)
        .num(12)
        .num(31)
        .text("フリ")
        .text("甲社")
        .text("")
        .text("")
        .text("")
        .text("")
        .text("")
        .text("")
        .text("")
        .num(0)
        .num(0)
        .num(0)
        .spares(1, 12)
        .save(keys::companyFilePath(1));
    writeEmployee(1, "一郎");
    writeEmployee(2, "二郎");
    writeYear(101, "甲", 1000);
    writeYear(102, "乙", 5000);
    writeRawLines(road.path, lines);

    // Employee 1 on every screen, each screen's year taken from its menu.
    ASSERT_TRUE(r.run("pick Form1.List1 0\npick Form1.List2 0\npress Form1.Command3\n"
                      "press Form1.Command4\npress Form1.Command21\npress Form1.Command6\n"
                      "expect-no-message\n"))
        << r.failure;
    const size_t before = r.platform.messages.size();
    ASSERT_TRUE(r.run(road.action)) << r.failure;

    // Told once, naming the employee and the kind of record; nothing else said.
    std::vector<HeadlessPlatform::Message> said(r.platform.messages.begin() + long(before),
                                                r.platform.messages.end());
    if (damaged) {
        ASSERT_EQ(said.size(), 1u);
        EXPECT_EQ(said[0].style, ui::MbExclamation);
        EXPECT_EQ(said[0].title, record::DamagedTitle);
        EXPECT_EQ(said[0].prompt, record::damagedMessage(102, store::Kind(road.kind)));
    } else {
        EXPECT_TRUE(said.empty()) << said[0].prompt;
    }
    // Never mixed with employee 1's values.
    EXPECT_FALSE(road.showsEmployee1(r));
    if (!damaged) return;

    // Not overwritten: a save asks first and Cancel keeps the file as it is.
    if (!road.save.empty()) {
        ASSERT_TRUE(r.run(road.saveAnswers + "answer 2\n" + road.save)) << r.failure;
        ASSERT_EQ(r.platform.messages.size(), before + 1 + road.saveMessages);
        EXPECT_EQ(r.platform.messages.back().style, ui::MbQuestion | ui::MbOkCancel);
        EXPECT_EQ(r.platform.messages.back().title, road.saveTitle);
    }
    EXPECT_EQ(record::readLines(road.path), lines);
}

TEST(DamagedRecords, CutAtEachLineOrHoldingANonNumber) {
    for (const Road &road : roads()) {
        SCOPED_TRACE(road.name);
        std::vector<std::string> full;
        {
            TempDrive drive;
            makeFolders();
            writeEmployee(2, "二郎");
            writeYear(102, "乙", 5000);
            full = record::readLines(road.path);
        }
        ASSERT_GE(full.size(), road.need);
        for (size_t cut = 0; cut < full.size(); ++cut) {
            SCOPED_TRACE("lines " + std::to_string(cut));
            runCase(road, {full.begin(), full.begin() + long(cut)}, cut < road.need);
        }
        if (road.numberLine) {
            SCOPED_TRACE("not a number at line " + std::to_string(road.numberLine));
            std::vector<std::string> bad = full;
            bad[road.numberLine - 1] = "\"x\"";
            runCase(road, bad, true);
        }
    }
}

// What a failed read means depends on what stands at the path, whatever the reader's error.
TEST(DamagedRecords, OnlyWhatStandsAtThePathIsDamage) {
    enum Stands { Nothing, File, Folder };
    enum Answer { Missing, Damaged, ThrownOn };
    const std::string ledger = yearFile(105, store::Kind::Ledger);
    struct Case {
        const char *name;
        Stands stands;
        std::string path;
        rt::Err error;
        Answer answer;
    } cases[] = {
        {"no file", Nothing, ledger, rt::Err::FileNotFound, Missing},
        {"no file, refused", Nothing, ledger, rt::Err::PermissionDenied, Missing},
        {"no folder", Nothing, "c:\\年末調整\\H18年末調整\\1050.txt", rt::Err::PathNotFound,
         Missing},
        {"a file where a folder belongs", File, ledger + "\\1050.txt", rt::Err::PathNotFound,
         Missing},
        {"a year box with a slash", Nothing, "c:\\年末調整\\H/19年末調整\\1050.txt",
         rt::Err::BadFileName, Missing},
        {"cut short", File, ledger, rt::Err::PastEndOfFile, Damaged},
        {"not a number", File, ledger, rt::Err::TypeMismatch, Damaged},
        {"cannot be opened", File, ledger, rt::Err::PermissionDenied, Damaged},
        {"a folder in its place", Folder, ledger, rt::Err::FileNotFound, Damaged},
        {"file number in use", File, ledger, rt::Err::FileAlreadyOpen, ThrownOn},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TempDrive drive;
        makeFolders();
        if (c.stands == File) writeRawLines(ledger, {"1"});
        if (c.stands == Folder) files::createFolder(ledger);
        const rt::RtError error(c.error);
        if (c.answer == ThrownOn) {
            try {
                store::statusAfter(error, c.path);
                ADD_FAILURE() << "not thrown on";
            } catch (const rt::RtError &e) {
                EXPECT_EQ(e.code, c.error);
            }
            continue;
        }
        EXPECT_EQ(store::statusAfter(error, c.path),
                  c.answer == Damaged ? store::Status::Damaged : store::Status::Missing);
    }
}

} // namespace
