// Every record kind cut at each line, or holding a value that is not a number, taken through
// the screens that read and save it: the user is told once per operation, nothing of the
// employee (or company) shown before takes its place, and a save asks first. Cancel keeps the
// file byte for byte; OK keeps a copy of it under the kept name and writes the screen's
// content, which holds what the damaged record could still give.
#include "ChildProcess.h"
#include "RawFile.h"
#include "ScriptRunner.h"
#include "TempDrive.h"
#include "common/App.h"
#include "common/RecordTelling.h"
#include "store/Cp932.h"
#include "store/Drive.h"
#include "store/Keys.h"
#include "store/Layout.h"
#include "store/RecordFile.h"
#include "store/Store.h"
#include "printing/Form7.h"
#include "yearend/AnnualTax.h"
#include "yearend/DependantDeduction.h"
#include "yearend/InsuranceDeduction.h"
#include "yearend/SpouseDeduction.h"

#include <gtest/gtest.h>

#include <cctype>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

const std::string YearFolder = "c:\\年末調整\\H19年末調整\\";

std::string yearFile(int key, int kind) {
    return YearFolder + std::to_string(key * 10 + kind) + ".txt";
}
std::string employeeFile(int key) {
    return keys::employeeFilePath(key);
}

std::string bytesOf(const std::string &winPath) {
    std::ifstream in(drive::DriveMap::instance().resolve(winPath), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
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

void writeCompany(int code, const std::string &name) {
    record::Writer w;
    w.num(code).num(0).num(13).num(1).num(1).num(13).num(12).num(31);
    w.text("フリ").text(name).text(name + "所在地").text("").text("").text("").text("");
    w.text("").text("03-0000-0000").num(0).num(0).num(0).spares(1, 12);
    w.save(keys::companyFilePath(code));
}

// April's pay record, agreeing with the ledger writeYear gives the same base.
void writePayRecord(int key, int base) {
    record::Writer()
        .num(4)
        .num(base + 4)
        .num(base + 22)
        .num(0)
        .num(0)
        .num(base + 73)
        .num(0)
        .num(0)
        .save(store::payRecord("H19", key, 4).path());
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

// Company 1 with employees 1 and 2, every record of theirs whole.
void companyOfTwo() {
    makeFolders();
    writeCompany(1, "甲社");
    writeEmployee(1, "一郎");
    writeEmployee(2, "二郎");
    writeYear(101, "甲", 1000);
    writeYear(102, "乙", 5000);
}

// One road that reads a record of employee 2 (or company 2) after employee 1 of company 1 was
// shown, and the save over it that the same screens offer.
struct Road {
    const char *name;
    store::RecordId id; // the damaged record
    size_t numberLine;  // a line holding a whole number, 0: none
    std::string action; // script lines
    // Shows something of employee 1 (company 1) where the damaged record's values belong.
    std::function<bool(ScriptRunner &)> showsOther;
    std::string save;      // a save over the record, pressed once it is known to be damaged
    std::string saveTitle; // the screen that asks
    // Answers to the save's own questions before the one about the damaged record, and how
    // many messages the save shows in all (that question last).
    std::string saveAnswers = "";
    size_t saveMessages = 1;
    // A line whose value the screen shows and saves as it was read (0: the screen computes
    // every line anew): after OK the written file holds it where the damaged one could give it.
    size_t keptLine = 0;
};

std::string box(ScriptRunner &r, const std::string &form, const std::string &control) {
    return r.app->form(form).control(control).valueText();
}
printing::LoadedYearRecord &printed(ScriptRunner &r) {
    return r.app->form<Form7>().loaded;
}

std::vector<Road> roads() {
    using K = store::Kind;
    const std::string step = "press Form1.Command14\n";
    const std::string print = "push Form7.Text162 \"2\"\npress Form7.Command5\n";
    const std::string recall =
        "press Form1.Command13\npush Form6.Text5 \"1\"\npress Form6.Command4\n"
        "push Form6.Text5 \"2\"\npress Form6.Command4\n";
    auto year = [](K kind) { return store::yearRecord("H19", 102, kind); };
    return {
        {"ledger", year(K::Ledger), 1, step,
         [](ScriptRunner &r) {
             return box(r, "Form2", "Text12") == "1,001" || box(r, "Form3", "Text25") == "1,018";
         },
         "press Form2.Command22\n", "源泉徴収簿", "", 1, 1},
        {"insurance", year(K::Insurance), 31, step,
         [](ScriptRunner &r) { return box(r, "Form4", "Text9") == "甲1"; },
         "press Form4.Command1\n", "保険等", "", 1, 1},
        {"dependants", year(K::Dependants), 18, step,
         [](ScriptRunner &r) { return box(r, "Form5", "Text13") == "甲1"; },
         "press Form5.Command3\n", "扶養控除等", "", 1, 26},
        {"spouse and housing", year(K::SpouseHousing), 1, step,
         [](ScriptRunner &r) { return box(r, "Form16", "Text6") == "甲花子"; },
         "press Form16.Command3\n", "配偶者特別控除・住宅取得控除", "", 1, 6},
        {"year-end result, year-end menu", year(K::YearEndResult), 1,
         "push Form1.Text162 \"2\"\npress Form1.Command2\n",
         [](ScriptRunner &r) { return box(r, "Form3", "Text50") == "1,025"; },
         "press Form3.Command1\n", "年末調整", "", 1, 0},
        {"year-end result, print screen", year(K::YearEndResult), 1, print,
         [](ScriptRunner &r) { return printed(r).yearEnd.finalAnnualTax == 1025; },
         "push Form3.Text162 \"2\"\npress Form3.Command10\npress Form3.Command7\n", "年末調整", "",
         1, 0},
        {"special remarks, print screen", year(K::SpecialRemarks), 0, print,
         [](ScriptRunner &r) { return printed(r).remarkLines[1] == "甲特記1"; }, "", ""},
        {"special remarks, registration screen", year(K::SpecialRemarks), 0, recall,
         [](ScriptRunner &r) { return box(r, "Form6", "Text20") == "甲特記1"; },
         "press Form6.Command3\n", "会社登録・個人の登録", "answer 1\nanswer 1\n", 3, 1},
        {"employee, print screen", store::employeeRecord(102), 6, print,
         [](ScriptRunner &r) { return printed(r).employee.employeeName == "一郎"; }, "", ""},
        // A step onto a damaged employee tells it and still brings the work screens to that
        // employee, so none of them shows employee 1 any more.
        {"employee, next employee", store::employeeRecord(102), 6, step,
         [](ScriptRunner &r) {
             return box(r, "Form2", "Text162") == "1" || box(r, "Form7", "Text162") == "1" ||
                    box(r, "Form4", "Text9") == "甲1";
         },
         "", "", "", 1, 0},
        {"employee, registration screen", store::employeeRecord(102), 6, recall,
         [](ScriptRunner &r) { return box(r, "Form6", "Text7") == "一郎"; },
         "press Form6.Command3\n", "会社登録・個人の登録", "answer 1\nanswer 1\n", 3, 3},
        {"company, print screen", store::companyRecord(2), 1,
         "push Form7.Text161 \"2\"\npush Form7.Text162 \"1\"\npress Form7.Command5\n",
         [](ScriptRunner &r) { return printed(r).company.companyName == "甲社"; }, "", ""},
        {"company, registration screen", store::companyRecord(2), 1,
         "show Form11\npush Form11.Text1 \"1\"\npress Form11.Command6\n"
         "push Form11.Text1 \"2\"\npress Form11.Command6\n",
         [](ScriptRunner &r) { return box(r, "Form11", "Text3") == "甲社"; },
         "press Form11.Command4\n", "会社登録", "answer 1\nanswer 1\n", 3, 10},
        {"pay record, payslip", store::payRecord("H19", 102, 4), 2,
         step + "press Form2.Command50\n",
         [](ScriptRunner &r) { return box(r, "Form10", "Text1") == "1,004"; },
         "push Form2.Text39 \"250,000\"\npress Form2.Command8\npress Form8.Command1\n",
         "源泉徴収簿", "", 1, 0},
    };
}

// Runs one damaged (or whole) file of a road; `damaged` says what the road must make of it.
// `answer` (1 OK, 2 Cancel) answers the save's question about the damaged record. `later`, when
// given, is a line (from 1) and the text the file written after OK must hold there.
void runCase(const Road &road, const std::vector<std::string> &lines, bool damaged, int answer = 2,
             const std::pair<size_t, std::string> &later = {}) {
    TempDrive drive;
    ScriptRunner r;
    makeFolders();
    writeCompany(1, "甲社");
    writeCompany(2, "乙社");
    writeEmployee(1, "一郎");
    writeEmployee(2, "二郎");
    writeYear(101, "甲", 1000);
    writeYear(102, "乙", 5000);
    writePayRecord(101, 1000);
    writePayRecord(102, 5000);
    // Company 2's employee 1, for the company's roads: the same values as employee 2.
    writeRawLines(employeeFile(201), record::readLines(employeeFile(102)));
    const std::string path = road.id.path();
    writeRawLines(path, lines);
    const std::string original = bytesOf(path);
    const std::string toldDamaged = record::damagedMessage(store::judge(road.id, original));

    // The start-up lists the companies and tells a damaged company file once.
    if (damaged && road.id.kind == store::Kind::Company) {
        ASSERT_TRUE(r.run("expect-message 48 \"" + std::string(record::DamagedTitle) + "\" \"" +
                          toldDamaged + "\"\n"))
            << r.failure;
    }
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
        EXPECT_EQ(said[0].prompt, toldDamaged);
    } else {
        EXPECT_TRUE(said.empty()) << said[0].prompt;
    }
    // Never mixed with employee 1's values.
    EXPECT_FALSE(road.showsOther(r));
    if (!damaged) return;

    // Not overwritten: a save asks first, naming the copy it will keep.
    const std::string keptAs = store::keptCopyPath(path);
    if (!road.save.empty()) {
        ASSERT_TRUE(r.run(road.saveAnswers + "answer " + std::to_string(answer) + "\n" + road.save))
            << r.failure;
        ASSERT_EQ(r.platform.messages.size(), before + 1 + road.saveMessages) << [&] {
            std::string all;
            for (size_t i = before; i < r.platform.messages.size(); ++i)
                all += r.platform.messages[i].title + ": " + r.platform.messages[i].prompt + "\n";
            return all;
        }();
        const auto &asked = r.platform.messages.back();
        EXPECT_EQ(asked.style, ui::MbQuestion | ui::MbOkCancel);
        EXPECT_EQ(asked.title, road.saveTitle);
        EXPECT_EQ(asked.prompt, record::replaceQuestion(road.id, keptAs));
    }
    if (road.save.empty() || answer == 2) {
        // Cancel, or no save at all: the file byte for byte, and no copy.
        EXPECT_EQ(bytesOf(path), original);
        EXPECT_FALSE(files::entryExists(keptAs));
        return;
    }
    // OK: the damaged file kept as it was, the record written whole from the screen, which
    // showed what the damaged one could give.
    EXPECT_EQ(bytesOf(keptAs), original);
    const store::Read written = store::peek(road.id);
    EXPECT_TRUE(written.whole()) << written.reason;
    const store::Read damagedRead = store::judge(road.id, original);
    const size_t k = road.keptLine;
    if (k && damagedRead.lines.present(k - 1)) {
        ASSERT_GE(written.lines.size(), k);
        EXPECT_EQ(written.lines[k - 1], damagedRead.lines[k - 1]);
    }
    if (later.first) {
        ASSERT_GE(written.lines.size(), later.first);
        EXPECT_EQ(written.lines[later.first - 1], later.second);
    }
}

void PrintTo(const Road &road, std::ostream *out) {
    *out << road.name;
}

class DamagedRecords : public testing::TestWithParam<Road> {};

std::vector<std::string> wholeLines(const Road &road) {
    TempDrive drive;
    makeFolders();
    writeCompany(2, "乙社");
    writeEmployee(2, "二郎");
    writeYear(102, "乙", 5000);
    writePayRecord(102, 5000);
    return record::readLines(road.id.path());
}

// Every cut of the file and a value that is not a number; every damaged one answered Cancel.
TEST_P(DamagedRecords, CutAtEachLineOrHoldingANonNumber) {
    const Road &road = GetParam();
    const std::vector<std::string> full = wholeLines(road);
    const size_t need = store::layout(road.id.kind).required();
    ASSERT_GE(full.size(), need);
    for (size_t cut = 0; cut < full.size(); ++cut) {
        SCOPED_TRACE("lines " + std::to_string(cut));
        runCase(road, {full.begin(), full.begin() + long(cut)}, cut < need);
    }
    if (road.numberLine) {
        SCOPED_TRACE("not a number at line " + std::to_string(road.numberLine));
        std::vector<std::string> bad = full;
        bad[road.numberLine - 1] = "\"x\"";
        runCase(road, bad, true);
    }
}

// The roads on which a screen saves over the record.
class DamagedRecordsSaved : public DamagedRecords {};

std::vector<Road> savingRoads() {
    std::vector<Road> saving;
    for (const Road &road : roads())
        if (!road.save.empty()) saving.push_back(road);
    return saving;
}

// OK on the question: an empty file, one cut before its last required line, one cut just
// after the line the screen keeps, and one holding a text where a number belongs.
TEST_P(DamagedRecordsSaved, ReplacedAfterOkWithACopyKept) {
    const Road &road = GetParam();
    const std::vector<std::string> full = wholeLines(road);
    const size_t need = store::layout(road.id.kind).required();
    std::vector<size_t> cuts = {0, need - 1};
    // Cut just after the kept line: the screen can show it.
    if (road.keptLine && road.keptLine < need - 1) cuts.push_back(road.keptLine);
    for (size_t cut : cuts) {
        SCOPED_TRACE("lines " + std::to_string(cut));
        runCase(road, {full.begin(), full.begin() + long(cut)}, true, 1);
    }
    if (road.numberLine) {
        SCOPED_TRACE("not a number at line " + std::to_string(road.numberLine));
        std::vector<std::string> bad = full;
        bad[road.numberLine - 1] = "\"x\"";
        runCase(road, bad, true, 1);
    }
}

std::string roadName(const testing::TestParamInfo<Road> &info) {
    std::string n;
    for (const char *c = info.param.name; *c; ++c)
        n += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return n;
}

INSTANTIATE_TEST_SUITE_P(Roads, DamagedRecords, testing::ValuesIn(roads()), roadName);
INSTANTIATE_TEST_SUITE_P(Roads, DamagedRecordsSaved, testing::ValuesIn(savingRoads()), roadName);

// A road whose screen shows and saves, as read, a value that stands after a line that cannot be
// read: `bad` is made unreadable, `kept` comes after it.
struct LaterRoad {
    Road road;
    size_t bad, kept;
};

void PrintTo(const LaterRoad &later, std::ostream *out) {
    *out << later.road.name;
}

std::vector<LaterRoad> laterRoads() {
    const std::pair<const char *, std::pair<size_t, size_t>> lines[] = {
        {"ledger", {1, 2}},                               // January's pay, February's
        {"insurance", {31, 62}},                          // a life premium, the mutual aid
        {"dependants", {18, 26}},                         // a count, a person's name
        {"spouse and housing", {1, 6}},                   // the loan credit, the spouse's name
        {"special remarks, registration screen", {1, 2}}, // the first line, the second
        {"employee, registration screen", {6, 32}},       // the birth year, the address
        {"company, registration screen", {1, 10}},        // the code, the name
    };
    std::vector<LaterRoad> out;
    for (const Road &road : roads())
        for (const auto &[name, at] : lines)
            if (std::string(road.name) == name) out.push_back({road, at.first, at.second});
    return out;
}

class DamagedRecordsAfterABadLine : public testing::TestWithParam<LaterRoad> {};

// With its lines in their places, a record with one line that cannot be read gives every other
// one: the screen shows the value after the bad line, and OK writes it back where it stood.
TEST_P(DamagedRecordsAfterABadLine, ReadableValueAfterItSurvivesOk) {
    const LaterRoad &later = GetParam();
    std::vector<std::string> lines = wholeLines(later.road);
    ASSERT_GE(lines.size(), later.kept);
    const bool number =
        store::layout(later.road.id.kind).fields[later.bad - 1] == store::Field::Number;
    lines[later.bad - 1] = number ? "\"x\"" : "\"a\"b\"";
    runCase(later.road, lines, true, 1, {later.kept, lines[later.kept - 1]});
}

INSTANTIATE_TEST_SUITE_P(Roads, DamagedRecordsAfterABadLine, testing::ValuesIn(laterRoads()),
                         [](const testing::TestParamInfo<LaterRoad> &info) {
                             return roadName({info.param.road, info.index});
                         });

// What a read finds depends on what stands at the path: nothing (or no folder, or a path that
// leads nowhere) is a missing record and raises nothing; anything standing there that is not
// a whole record is damaged, a link too (never read through, even to a whole record), and a
// file that may not be opened says so. Every look gives the same answer: read, peek, a pass
// over many (readEach) and exists. Run as an ordinary user, whom permissions bind.
TEST(DamagedRecordsAtThePath, OnlyWhatStandsAtThePathIsDamage) {
    enum Stands { Nothing, Lines, Folder, Unreadable, ClosedFolder, LinkToRecord, DanglingLink };
    const store::RecordId ledger = store::yearRecord("H19", 105, store::Kind::Ledger);
    struct Case {
        const char *name;
        Stands stands;
        store::RecordId id;
        std::vector<std::string> lines;
        store::Status status;
    } cases[] = {
        {"no file", Nothing, ledger, {}, store::Status::Missing},
        {"no folder",
         Nothing,
         store::yearRecord("H18", 105, store::Kind::Ledger),
         {},
         store::Status::Missing},
        {"a file where a folder belongs",
         Nothing,
         store::yearRecord("H17", 105, store::Kind::Ledger),
         {},
         store::Status::Missing},
        {"a year box with a slash",
         Nothing,
         store::yearRecord("H/19", 105, store::Kind::Ledger),
         {},
         store::Status::Missing},
        {"cut short", Lines, ledger, {"1"}, store::Status::Damaged},
        {"not a number", Lines, ledger, {"\"x\""}, store::Status::Damaged},
        {"cannot be opened", Unreadable, ledger, {"1"}, store::Status::Damaged},
        {"in a folder that may not be searched",
         ClosedFolder,
         ledger,
         {"1"},
         store::Status::Damaged},
        {"a folder in its place", Folder, ledger, {}, store::Status::Damaged},
        {"a link to another employee's whole record",
         LinkToRecord,
         ledger,
         {},
         store::Status::Damaged},
        {"a link that leads nowhere", DanglingLink, ledger, {}, store::Status::Damaged},
    };
    EXPECT_HOLDS_IN_CHILD(true, [&] {
        for (const Case &c : cases) {
            SCOPED_TRACE(c.name);
            TempDrive drive;
            makeFolders();
            const std::string path = c.id.path();
            auto real = [&] { return drive::DriveMap::instance().resolve(path); };
            writeRawLines("c:\\年末調整\\H17年末調整", {"1"});
            if (c.stands == Lines || c.stands == Unreadable || c.stands == ClosedFolder)
                writeRawLines(path, c.lines);
            if (c.stands == Unreadable)
                std::filesystem::permissions(real(), std::filesystem::perms::none);
            if (c.stands == Folder) files::createFolder(path);
            const std::filesystem::path year = drive::DriveMap::instance().resolve(YearFolder);
            if (c.stands == ClosedFolder)
                std::filesystem::permissions(year, std::filesystem::perms::owner_read |
                                                       std::filesystem::perms::owner_write);
            if (c.stands == LinkToRecord) {
                writeYear(106, "乙", 5000);
                std::filesystem::create_symlink("1060.txt", real());
            }
            if (c.stands == DanglingLink) std::filesystem::create_symlink("nowhere.txt", real());

            const store::Read peeked = store::peek(c.id);
            EXPECT_EQ(peeked.status, c.status);
            EXPECT_EQ(peeked.unreadable, c.stands == Unreadable || c.stands == ClosedFolder);
            if (c.stands == LinkToRecord || c.stands == DanglingLink) {
                EXPECT_EQ(peeked.lines.size(), 0u);
            }
            EXPECT_EQ(store::exists(c.id), c.stands != Nothing);
            auto same = [&](const store::Read &r) {
                EXPECT_EQ(r.status, peeked.status);
                EXPECT_EQ(r.unreadable, peeked.unreadable);
                EXPECT_EQ(r.reason, peeked.reason);
                EXPECT_EQ(r.lines.size(), peeked.lines.size());
            };
            same(store::read(c.id));
            // In a pass, alone and after enough absent records that the folder is listed.
            std::vector<store::RecordId> pass;
            for (int key = 110; key < 130; ++key)
                pass.push_back(store::yearRecord("H19", key, store::Kind::Ledger));
            pass.push_back(c.id);
            size_t seen = 0;
            store::readEach({c.id}, [&](const store::Read &r) { ++seen, same(r); });
            store::readEach(pass, [&](const store::Read &r) {
                if (r.id == c.id) ++seen, same(r);
            });
            EXPECT_EQ(seen, 2u);
            std::filesystem::permissions(year, std::filesystem::perms::owner_all);
        }
    });
    // A file number still held open is the program's own fault, as when a reader is opened on it.
    TempDrive drive;
    makeFolders();
    writeRawLines(ledger.path(), {"1"});
    record::Reader held(ledger.path(), record::OtherChannel);
    try {
        store::peek(ledger);
        ADD_FAILURE() << "not thrown on";
    } catch (const rt::RtError &e) {
        EXPECT_EQ(e.code, rt::Err::FileAlreadyOpen);
    }
}

// A record that may not be read (its permissions) is told in words that say so and shows
// nothing of the employee before; a save over it asks nothing, is refused and told, the print
// screen names it so, and the intact file stays as it was. Run as an ordinary user, whom
// permissions bind.
TEST(DamagedRecordsAtThePath, ARecordThatMayNotBeReadIsNeverReplaced) {
    EXPECT_HOLDS_IN_CHILD(true, [] {
        TempDrive drive;
        ScriptRunner r;
        companyOfTwo();
        const store::RecordId id = store::yearRecord("H19", 102, store::Kind::Insurance);
        const std::filesystem::path real = drive::DriveMap::instance().resolve(id.path());
        const std::string original = bytesOf(id.path());
        std::filesystem::permissions(real, std::filesystem::perms::none);
        ASSERT_TRUE(r.run("pick Form1.List1 0\npick Form1.List2 0\npress Form1.Command3\n"
                          "expect-no-message\n"))
            << r.failure;
        ASSERT_TRUE(r.run("press Form1.Command14\nexpect-message 48 \"" +
                          std::string(record::DamagedTitle) + "\" \"" +
                          record::unreadableMessage(id) + "\"\nexpect-no-message\n"))
            << r.failure;
        EXPECT_EQ(box(r, "Form4", "Text9"), "");
        ASSERT_TRUE(r.run("press Form4.Command1\nexpect-message 48 \"保険等\" \"" +
                          record::writeFailedMessage(id.kind, store::UnreadableRefusal) +
                          "\"\nexpect-no-message\n"))
            << r.failure;
        // The print screen names it the same way when it will not print from it.
        const std::string sheet = "保険控除 兼 配偶者特別控除申告書";
        ASSERT_TRUE(r.run(
            "press Form1.Command6\nexpect-message 48 \"" + std::string(record::DamagedTitle) +
            "\" \"" + record::unreadableMessage(id) + "\"\npress Form7.Command18\n" +
            "expect-message-lines 48 \"" + sheet + "\" \"" + record::unreadableMessage(id) +
            "\" \"このため、" + sheet + "は印刷しません。\"\nexpect-no-message\nexpect-jobs 0\n"))
            << r.failure;
        std::filesystem::permissions(real, std::filesystem::perms::owner_read);
        EXPECT_EQ(bytesOf(id.path()), original);
        EXPECT_FALSE(files::entryExists(store::keptCopyPath(id.path())));
    });
}

// The company summary names a ledger that may not be read apart from damaged ones: it adds
// nothing, and the message says so rather than calling it damaged.
TEST(DamagedRecordsAtThePath, TheSummaryNamesALedgerThatMayNotBeRead) {
    EXPECT_HOLDS_IN_CHILD(true, [] {
        TempDrive drive;
        ScriptRunner r;
        companyOfTwo();
        const store::RecordId id = store::yearRecord("H19", 102, store::Kind::Ledger);
        std::filesystem::permissions(drive::DriveMap::instance().resolve(id.path()),
                                     std::filesystem::perms::none);
        ASSERT_TRUE(r.run("pick Form1.List1 0\npress Form1.Command20\nexpect-message 48 \"" +
                          std::string(record::DamagedTitle) +
                          "\" \"次のファイルは読み込みが許可されていないため、開けません。集計には"
                          "含めていません。（個人コード 2 の源泉徴収簿）\"\nexpect-no-message\n"))
            << r.failure;
    });
}

// A record whose text is not code page 932 (saved as UTF-8 by another editor, with or without a
// byte-order mark) or holds a quote inside a text: the insurance screen tells it as damaged,
// shows none of it as garbage, asks no quote question nobody typed for, and a save asks before
// replacing it (Cancel keeps it byte for byte).
TEST(DamagedRecordsText, ForeignTextIsToldAndKept) {
    struct Case {
        const char *name;
        std::function<std::string(const std::string &cp932)> bytes;
    } cases[] = {
        {"utf-8", [](const std::string &b) { return cp932::toUtf8(b); }},
        {"utf-8 with a byte-order mark",
         [](const std::string &b) { return "\xEF\xBB\xBF" + cp932::toUtf8(b); }},
        {"a quote inside a text",
         [](const std::string &b) {
             std::string out = b;
             const std::string policy = cp932::fromUtf8("\"乙1\"");
             out.replace(out.find(policy), policy.size(), cp932::fromUtf8("\"乙\"1\""));
             return out;
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TempDrive drive;
        ScriptRunner r;
        companyOfTwo();
        const store::RecordId id = store::yearRecord("H19", 102, store::Kind::Insurance);
        const std::string path = id.path();
        const std::string original = c.bytes(bytesOf(path));
        {
            std::ofstream out(drive::DriveMap::instance().resolve(path), std::ios::binary);
            out << original;
        }
        ASSERT_TRUE(r.run("pick Form1.List1 0\npick Form1.List2 0\npress Form1.Command3\n"
                          "expect-no-message\n"))
            << r.failure;
        const size_t before = r.platform.messages.size();
        ASSERT_TRUE(r.run("press Form1.Command14\n")) << r.failure;
        ASSERT_EQ(r.platform.messages.size(), before + 1);
        EXPECT_EQ(r.platform.messages.back().title, record::DamagedTitle);
        EXPECT_EQ(r.platform.messages.back().prompt,
                  record::damagedMessage(store::judge(id, original)));
        // The policy text is the record's own or nothing: never the bytes misread.
        const std::string policy = box(r, "Form4", "Text9");
        EXPECT_TRUE(policy.empty() || policy == "乙1") << policy;
        ASSERT_TRUE(r.run("answer 2\npress Form4.Command1\n")) << r.failure;
        EXPECT_EQ(r.platform.messages.back().prompt,
                  record::replaceQuestion(id, store::keptCopyPath(path)));
        EXPECT_EQ(bytesOf(path), original);
    }
}

} // namespace
