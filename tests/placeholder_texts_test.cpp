// Texts a clerk may type that look like the placeholders closing a record file ("予備1" to
// "予備12", figures, signs) are values like any other: every text field of every record kind
// holding one reads back whole and prints as typed. A placeholder is evidence of where the
// lines stand only where a spare or padding may stand, and only when it is exactly "予備N".
#include "RecordIds.h"
#include "ScriptRunner.h"
#include "TempDrive.h"
#include "store/Drive.h"
#include "store/Keys.h"
#include "store/Layout.h"
#include "store/RecordFile.h"
#include "store/Store.h"
#include "yearend/AnnualTax.h"
#include "yearend/DependantDeduction.h"
#include "yearend/InsuranceDeduction.h"
#include "yearend/SpouseDeduction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using store::Field;

const std::string Tag = "H19";

const std::vector<std::string> &placeholderLike() {
    static const std::vector<std::string> all = [] {
        std::vector<std::string> t;
        for (int n = 1; n <= 13; ++n)
            t.push_back("予備" + std::to_string(n));
        for (const char *s :
             {"予備", "予備0", "予備01", "予備1号", "予備１", " 予備1", "予備1 ", "予備12予備12",
              "予備9999", "予備10000", "", "0", "-1", "123456789", "1,000", "+", "-"})
            t.push_back(s);
        return t;
    }();
    return all;
}

const store::Kind AllKinds[] = {store::Ledger,        store::Insurance,      store::Dependants,
                                store::YearEndResult, store::SpecialRemarks, store::SpouseHousing,
                                store::Employee,      store::Company,        store::PayRecord};

using TextOf = std::function<std::string(size_t line)>;

// The record of the kind as the program's writer writes it: line i (from 0) the number i + 1
// or the text textOf(i), then the spares (or none).
record::Writer recordOf(store::Kind k, const TextOf &textOf, bool spares = true) {
    const store::Layout &l = store::layout(k);
    record::Writer w;
    for (size_t i = 0; i < l.required(); ++i) {
        if (l.fields[i] == Field::Number)
            w.num(int64_t(i) + 1);
        else
            w.text(textOf(i));
    }
    if (spares && l.lines() > l.required()) w.spares(l.spareNumber(l.required()), store::LastSpare);
    return w;
}

// The read is whole and gives every value as written.
void expectWritten(const store::Read &r, store::Kind k, const TextOf &textOf) {
    ASSERT_TRUE(r.whole()) << r.reason;
    EXPECT_TRUE(r.lines.blanked().empty());
    const store::Layout &l = store::layout(k);
    EXPECT_TRUE(r.values([&](record::Reader &in) {
        for (size_t i = 0; i < l.required(); ++i) {
            if (l.fields[i] == Field::Number)
                EXPECT_EQ(in.num(), int32_t(i) + 1) << "line " << i + 1;
            else
                EXPECT_EQ(in.text(), textOf(i)) << "line " << i + 1;
        }
    }));
}

struct Told : store::Reporter {
    std::vector<std::string> damagedPaths;
    void damaged(const store::Read &r) override { damagedPaths.push_back(r.path); }
    bool askReplace(const store::Read &, const std::string &) override { return false; }
    void notWritten(const store::RecordId &, const std::string &) override {}
};

// Every text field of every kind holding each placeholder-like text: all of them at once,
// written by the program's writer and read from the file (with its spares and without), and
// each one alone with the others plain; judged both ways (the usual file's shortcut, and
// every line looked at).
TEST(PlaceholderTexts, EveryTextFieldOfEveryKindReadsBackWhole) {
    TempDrive drive;
    for (const char *f : {"c:\\年末調整", "c:\\年末調整\\個人名", "c:\\年末調整\\年調法人名",
                          "c:\\年末調整\\H19年末調整"})
        files::createFolder(f);
    Told told;
    store::setReporter(&told);
    for (store::Kind k : AllKinds) {
        const store::Layout &l = store::layout(k);
        for (const std::string &t : placeholderLike()) {
            SCOPED_TRACE(std::string(store::kindName(k)) + ", \"" + t + "\"");
            const TextOf all = [&](size_t) { return t; };
            recordOf(k, all).save(idOf(k).path(), store::channelOf(k));
            expectWritten(store::read(idOf(k)), k, all);
            for (const bool spares : {true, false}) {
                const std::string bytes = recordOf(k, all, spares).bytes();
                expectWritten(store::judge(idOf(k), bytes), k, all);
                expectWritten(store::judgeInFull(idOf(k), bytes), k, all);
            }
            for (size_t at = 0; at < l.required(); ++at) {
                if (l.fields[at] != Field::Text) continue;
                SCOPED_TRACE("line " + std::to_string(at + 1) + " alone");
                const TextOf one = [&](size_t i) { return i == at ? t : "値" + std::to_string(i); };
                const std::string bytes = recordOf(k, one).bytes();
                expectWritten(store::judge(idOf(k), bytes), k, one);
                expectWritten(store::judgeInFull(idOf(k), bytes), k, one);
            }
        }
    }
    store::setReporter(nullptr);
    EXPECT_TRUE(told.damagedPaths.empty());
}

// Only exactly "予備N" is a placeholder, and only where a spare or padding may stand: after a
// record's spares a further placeholder leaves its lines in their places (a bad line blank,
// every other kept), while a line that only looks like one says that something was added, and
// only the lines before the bad one are kept.
TEST(PlaceholderTexts, OnlyAnExactPlaceholderAfterTheSparesKeepsTheLinesInPlace) {
    const struct {
        const char *line;
        bool placeholder;
    } after[] = {
        {"\"予備13\"", true},   {"予備13", true},        {"\"予備1\"", true},
        {"\"予備1号\"", false}, {"\"予備13号\"", false}, {"\"予備\"", false},
        {"\"予備0\"", false},   {"\"予備013\"", false},  {"\"予備１３\"", false},
        {"\"x予備13\"", false}, {"\"予備13 \"", false},  {"\"予備10000\"", false},
    };
    for (store::Kind k : AllKinds) {
        const store::Layout &l = store::layout(k);
        size_t bad = 0;
        while (bad < l.required() && l.fields[bad] != Field::Number)
            ++bad;
        // The special remarks end in a text: after it, even an exact placeholder may be the
        // clerk's text moved on by a line added before it.
        if (bad == l.required() || l.fields.back() == Field::Text) continue;
        for (const auto &a : after) {
            SCOPED_TRACE(std::string(store::kindName(k)) + ", " + a.line);
            std::vector<std::string> lines =
                recordOf(k, [](size_t i) { return "値" + std::to_string(i); }).lines();
            lines[bad] = "abc";
            lines.push_back(a.line);
            for (const bool full : {false, true}) {
                const store::Read r = full ? store::judgeInFull(idOf(k), record::fileBytes(lines))
                                           : store::judge(idOf(k), record::fileBytes(lines));
                EXPECT_TRUE(r.damaged());
                if (a.placeholder) {
                    EXPECT_EQ(r.lines.size(), lines.size());
                    EXPECT_EQ(r.lines.blanked(), std::vector<size_t>{bad});
                } else {
                    EXPECT_EQ(r.lines.size(), bad);
                }
            }
        }
    }
}

// ---- Printed ------------------------------------------------------------------------------

// Every record of employee 1 of company 1, each written by the program's writer, every text
// field of each holding textOf(n) for its n-th text (from 1).
void writeEmployeeRecords(const std::function<std::string(int)> &textOf) {
    for (const char *f : {"c:\\年末調整", "c:\\年末調整\\個人名", "c:\\年末調整\\年調法人名",
                          "c:\\年末調整\\H19年末調整"})
        files::createFolder(f);
    int n = 0;
    auto next = [&] { return textOf(++n); };
    auto text = [&](record::Writer &w, int count) {
        for (int i = 0; i < count; ++i)
            w.text(next());
    };

    record::Writer company;
    company.num(1).num(1000).num(19).num(4).num(1).num(20).num(3).num(31);
    text(company, 9);
    company.num(20).num(5).num(31).spares();
    company.save(keys::companyFilePath(1), record::CompanyChannel);

    n = 0;
    record::Writer employee;
    employee.num(1);
    text(employee, 4);
    employee.num(45).num(3).num(12);
    text(employee, 1 + 18 + 4 + 1);
    employee.spares(2, 12);
    employee.save(keys::employeeFilePath(101));

    const int key = 101;
    auto year = [&](store::Kind k) { return store::yearRecord(Tag, key, k).path(); };
    n = 0;
    record::Writer ledger;
    for (int i = 1; i <= 87; ++i)
        ledger.num(i < 55 ? 1000 * i : i % 3);
    text(ledger, 18);
    ledger.spares().save(year(store::Ledger));

    n = 0;
    yearend::InsuranceRecord ins;
    for (int i = 1; i <= 30; ++i)
        ins.policyTexts[i] = next();
    for (int i = 1; i <= 14; ++i)
        ins.casualtyTexts[i] = next();
    ins.lifeAmounts[1] = 60000;
    ins.casualtyAmounts[1] = 3000;
    ins.computeDeductions();
    yearend::insuranceRecordWriter(ins).save(year(store::Insurance));

    n = 0;
    dependants::Record dep;
    for (int e = 1; e <= 48; ++e)
        if (e != 7) dep.personTexts[e] = next();
    dep.amounts[17] = 380000;
    dep.counts[7] = 2;
    dependants::recordLines(dep).save(year(store::Dependants));

    n = 0;
    yearend::AdjustmentValues v;
    v.salaryPaidTotal = 3000000;
    v.finalAnnualTax = 45000;
    v.adjustmentDifference = -5000;
    yearend::yearEndRecord(v, next()).save(year(store::YearEndResult));

    n = 0;
    record::Writer remarks;
    text(remarks, 2);
    remarks.save(year(store::SpecialRemarks));

    n = 0;
    yearend::SpouseHousingRecord s;
    s.housingLoanCredit = 10000;
    s.spouseIncome = 750000;
    s.spouseFurigana = next();
    s.spouseName = next();
    yearend::spouseHousingRecordWriter(s).save(year(store::SpouseHousing));
}

// What the print screen prints of employee 1: the slip, the ledger sheet and the two
// declarations, each job's operations and then its name; and every message shown.
std::vector<std::string> printed(const std::function<std::string(int)> &textOf) {
    TempDrive drive;
    writeEmployeeRecords(textOf);
    ScriptRunner r;
    EXPECT_TRUE(r.run("pick Form1.List1 0\npick Form1.List2 0\npress Form1.Command6\n"
                      "press Form7.Command12\npress Form7.Command16\npress Form7.Command17\n"
                      "press Form7.Command18\nexpect-jobs 4\n"))
        << r.failure;
    std::vector<std::string> out;
    for (size_t j = 0; j < r.platform.recorder.jobs.size(); ++j) {
        out.insert(out.end(), r.platform.recorder.jobs[j].begin(),
                   r.platform.recorder.jobs[j].end());
        out.push_back("job " + r.platform.recorder.jobNames[j]);
    }
    for (const auto &m : r.platform.messages)
        out.push_back("message " + m.title + ": " + m.prompt);
    return out;
}

// Every text field of every record the documents print from holds a placeholder: "予備1" to
// "予備12", and on ("予備13" ...) where a record has more texts. Printed, they stand exactly
// where texts of the same width stand ("値値1" ...), and nothing is told.
TEST(PlaceholderTexts, PrintedWhereOtherTextsArePrinted) {
    const std::vector<std::string> plain =
        printed([](int n) { return "値値" + std::to_string(n); });
    const std::vector<std::string> yobi = printed([](int n) { return "予備" + std::to_string(n); });
    std::vector<std::string> expected;
    for (std::string line : plain) {
        for (size_t at; (at = line.find("値値")) != std::string::npos;)
            line.replace(at, std::string("値値").size(), "予備");
        expected.push_back(line);
    }
    EXPECT_EQ(yobi, expected);
    // The texts are there to be seen: the slip prints the remarks and the furigana.
    EXPECT_NE(std::find(yobi.begin(), yobi.end(), "job 源泉徴収票 01 予備2"), yobi.end());
    const std::string first = " 予備1";
    EXPECT_NE(std::find_if(yobi.begin(), yobi.end(),
                           [&](const std::string &line) {
                               return line.rfind("text ", 0) == 0 && line.size() > first.size() &&
                                      line.compare(line.size() - first.size(), first.size(),
                                                   first) == 0;
                           }),
              yobi.end());
}

} // namespace
