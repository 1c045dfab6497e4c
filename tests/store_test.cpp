#include "ChildProcess.h"
#include "Headless.h"
#include "RecordIds.h"
#include "TempDrive.h"
#include "common/App.h"
#include "common/RecordTelling.h"
#include "common/Screen.h"
#include "page/PageConventions.h"
#include "store/Cp932.h"
#include "store/Drive.h"
#include "store/Keys.h"
#include "store/Layout.h"
#include "store/RecordFile.h"
#include "store/Store.h"
#include "store/Utf8.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstddef>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <future>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const std::string Tag = "H19";

// What the store told, and how it answers the replace question.
struct FakeReporter : store::Reporter {
    bool answer = false;
    std::vector<std::string> damagedPaths, asked, keptAs, unwritten, keptPaths;
    void damaged(const store::Read &r) override { damagedPaths.push_back(r.path); }
    bool askReplace(const store::Read &r, const std::string &kept) override {
        asked.push_back(r.path);
        keptAs.push_back(kept);
        return answer;
    }
    void notWritten(const store::RecordId &id, const std::string &reason) override {
        unwritten.push_back(id.path() + ": " + reason);
    }
    void kept(const store::Read &r) override { keptPaths.push_back(r.path); }
};

// A drive with the data folders, and the fake reporter installed while it lasts.
struct StoreDrive {
    TempDrive drive;
    FakeReporter told;
    StoreDrive() {
        for (const std::string &f :
             {keys::EmployeeFolder, keys::CompanyFolder, keys::taxYearFolder(Tag)})
            fs::create_directories(real(f));
        store::setReporter(&told);
        store::setStampSource([] { return std::string("20261212-193600"); });
    }
    ~StoreDrive() {
        store::setReporter(nullptr);
        store::setStampSource({});
    }
    static fs::path real(const std::string &winPath) {
        return drive::DriveMap::instance().resolve(winPath);
    }
};

void writeBytes(const std::string &winPath, const std::string &bytes) {
    std::ofstream(StoreDrive::real(winPath), std::ios::binary) << bytes;
}

std::string fileBytes(const std::string &winPath) {
    std::ifstream in(StoreDrive::real(winPath), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A whole record of the kind as its writer would write it: every value one that fits.
std::vector<std::string> wholeLines(store::Kind k) {
    std::vector<std::string> lines;
    const store::Layout &l = store::layout(k);
    for (store::Field f : l.fields)
        lines.push_back(f == store::Field::Number ? std::to_string(lines.size() + 1)
                        : f == store::Field::Text
                            ? "\"値" + std::to_string(lines.size() + 1) + "\""
                            : "\"予備" + std::to_string(l.spareNumber(lines.size())) + "\"");
    return lines;
}

// The first line of the kind holding the given field type; -1 when none.
int firstOf(store::Kind k, store::Field f) {
    const auto &fields = store::layout(k).fields;
    for (size_t i = 0; i < fields.size(); ++i)
        if (fields[i] == f) return int(i);
    return -1;
}

TEST(Store, LayoutsMatchTheWriters) {
    const std::pair<store::Kind, size_t> sizes[] = {
        {store::Ledger, 117},       {store::Insurance, 75},     {store::Dependants, 92},
        {store::YearEndResult, 37}, {store::SpecialRemarks, 2}, {store::SpouseHousing, 22},
        {store::Employee, 43},      {store::Company, 32},       {store::PayRecord, 8},
    };
    for (auto [k, n] : sizes)
        EXPECT_EQ(store::layout(k).lines(), n) << store::kindName(k);
    // The lines the readers take.
    EXPECT_EQ(store::layout(store::Ledger).required(), 105u);
    EXPECT_EQ(store::layout(store::Company).required(), 20u);
    EXPECT_EQ(store::layout(store::SpouseHousing).required(), 10u);
    // The year kinds name their files.
    EXPECT_EQ(store::yearRecord(Tag, 105, store::Dependants).path(),
              "c:\\年末調整\\H19年末調整\\1052.txt");
    EXPECT_EQ(store::payRecord(Tag, 105, 4).path(), "c:\\年末調整\\H19年末調整\\1050004.txt");
}

// What a read of a changed record must give.
struct Outcome {
    enum How { Whole, Leading, InPlace, NotApplicable } how = Whole;
    size_t lines = 0;          // Leading: how many lines still read
    std::vector<size_t> blank; // InPlace: the lines (from 0) that cannot be read
};
Outcome whole() {
    return {};
}
Outcome leading(size_t n) {
    return {Outcome::Leading, n, {}};
}
Outcome blank(std::vector<size_t> lines) {
    return {Outcome::InPlace, 0, std::move(lines)};
}
Outcome notApplicable() {
    return {Outcome::NotApplicable, 0, {}};
}

// Every kind, every way a file can be damaged: the status, and which lines still read. A file
// whose lines stand in their places (its layout's count, or only the lines needed, or more
// ending in placeholders; not cut) gives every line that reads as its field; any other gives
// the lines before the first one that is cut, missing or unreadable.
TEST(Store, ReadStatusesForEveryKind) {
    const std::string utf8Name = "\"山田\""; // UTF-8 as the program holds it
    struct Case {
        const char *name;
        // Changes the whole record's lines (left as the file holds them, where a line that
        // can be read must read); returns what the read must give. May give raw bytes instead
        // (returned through `raw`).
        std::function<Outcome(store::Kind, std::vector<std::string> &, std::string &raw)> make;
    };
    auto required = [](store::Kind k) { return store::layout(k).required(); };
    auto noSpares = [](store::Kind k) {
        return store::layout(k).required() == store::layout(k).lines();
    };
    auto firstNumber = [](store::Kind k) { return firstOf(k, store::Field::Number); };
    auto firstText = [](store::Kind k) { return firstOf(k, store::Field::Text); };
    const Case cases[] = {
        {"whole", [](store::Kind, auto &, auto &) { return whole(); }},
        {"without its spares",
         [&](store::Kind k, auto &l, auto &) {
             l.resize(required(k));
             return whole();
         }},
        {"bare spares",
         [&](store::Kind k, auto &l, auto &) {
             for (size_t i = required(k); i < l.size(); ++i)
                 l[i] = "予備" + std::to_string(i);
             return whole();
         }},
        {"a spare lost, a blank line added at the end",
         [&](store::Kind k, auto &l, auto &) {
             if (noSpares(k)) return notApplicable();
             l.erase(l.begin() + long(required(k)));
             l.push_back("");
             return whole();
         }},
        {"cut at a line end",
         [&](store::Kind k, auto &l, auto &) {
             l.resize(required(k) - 1);
             // Without spares, a line lost anywhere accounts for it as well as the end cut off.
             return leading(noSpares(k) ? 0 : l.size());
         }},
        {"empty",
         [](store::Kind, auto &l, auto &) {
             l.clear();
             return leading(0);
         }},
        {"cut inside a line",
         [&](store::Kind k, auto &l, auto &raw) {
             l.resize(required(k));
             raw = record::fileBytes(l);
             raw.resize(raw.size() - 3); // the last value loses its end and its CR LF
             // A value of one figure goes whole: the lines are then cut at a line end.
             return leading(noSpares(k) && raw.back() == '\n' ? 0 : l.size() - 1);
         }},
        {"not a number",
         [&](store::Kind k, auto &l, auto &) {
             const int at = firstNumber(k);
             if (at < 0) return notApplicable();
             l[size_t(at)] = "\"x\"";
             return blank({size_t(at)});
         }},
        {"full-width figures where a number belongs",
         [&](store::Kind k, auto &l, auto &) {
             const int at = firstNumber(k);
             if (at < 0) return notApplicable();
             l[size_t(at)] = "１２３";
             return whole();
         }},
        {"a quote inside a text",
         [&](store::Kind k, auto &l, auto &) {
             const int at = firstText(k);
             if (at < 0) return notApplicable();
             l[size_t(at)] = "\"ab\"c\"";
             return blank({size_t(at)});
         }},
        {"an unquoted text with a comma",
         [&](store::Kind k, auto &l, auto &) {
             const int at = firstText(k);
             if (at < 0) return notApplicable();
             l[size_t(at)] = "山田,太郎";
             return blank({size_t(at)});
         }},
        {"an unquoted text without comma",
         [&](store::Kind k, auto &l, auto &) {
             const int at = firstText(k);
             if (at < 0) return notApplicable();
             l[size_t(at)] = "山田　太郎";
             return whole();
         }},
        {"bytes that are not code page 932",
         [&](store::Kind k, auto &l, auto &raw) {
             int at = firstText(k);
             if (at < 0) at = 0;
             raw = record::fileBytes(l);
             // A lead byte followed by a line end converts to nothing.
             size_t pos = 0;
             for (int i = 0; i < at; ++i)
                 pos = raw.find('\n', pos) + 1;
             raw.insert(pos, "\"\x81\"");
             raw.erase(pos + 3, raw.find('\r', pos + 3) - pos - 3);
             return blank({size_t(at)});
         }},
        {"saved as UTF-8",
         [&](store::Kind k, auto &l, auto &raw) {
             const int at = firstText(k);
             if (at < 0) return notApplicable();
             raw.clear();
             for (size_t i = 0; i < l.size(); ++i) {
                 if (i > size_t(at) && i < required(k)) l[i] = "0";
                 raw += (int(i) == at ? utf8Name : l[i]) + "\r\n";
             }
             // The plain ASCII lines after it read the same in both encodings.
             return blank({size_t(at)});
         }},
        {"a UTF-8 byte-order mark",
         [&](store::Kind k, auto &l, auto &raw) {
             raw = "\xEF\xBB\xBF" + record::fileBytes(l);
             // Only lines of plain ASCII can be trusted: every text here is kanji.
             std::vector<size_t> texts;
             for (size_t i = 0; i < required(k); ++i)
                 if (store::layout(k).fields[i] == store::Field::Text) texts.push_back(i);
             return blank(texts);
         }},
        {"without its spares, a number that is none",
         [&](store::Kind k, auto &l, auto &) {
             const int at = firstNumber(k);
             if (at < 0) return notApplicable();
             l.resize(required(k));
             l[size_t(at)] = "abc";
             return blank({size_t(at)});
         }},
        {"a bad line and a placeholder more",
         [&](store::Kind k, auto &l, auto &) {
             const int at = firstNumber(k);
             if (at < 0) return notApplicable();
             l[size_t(at)] = "abc";
             l.push_back("\"予備13\"");
             return blank({size_t(at)});
         }},
        {"a bad line and a line missing after it",
         [&](store::Kind k, auto &l, auto &) {
             const int at = firstNumber(k);
             if (at < 0 || size_t(at) + 1 >= required(k)) return notApplicable();
             l[size_t(at)] = "abc";
             l.erase(l.begin() + long(required(k)) - 1);
             // The lines after the bad one may stand shifted.
             return leading(size_t(at));
         }},
        {"a bad line and a line more before the spares",
         [&](store::Kind k, auto &l, auto &) {
             const int at = firstNumber(k);
             if (at < 0) return notApplicable();
             l[size_t(at)] = "abc";
             l.insert(l.begin() + long(required(k)), "0");
             return leading(size_t(at));
         }},
        {"two bad lines",
         [&](store::Kind k, auto &l, auto &) {
             const int at = firstNumber(k), text = firstText(k);
             if (at < 0 || text < 0) return notApplicable();
             l[size_t(at)] = "-";
             l[size_t(text)] = "\"\"\"";
             std::vector<size_t> bad = {size_t(at), size_t(text)};
             std::sort(bad.begin(), bad.end());
             return blank(bad);
         }},
    };
    for (store::Kind k : {store::Ledger, store::Insurance, store::Dependants, store::YearEndResult,
                          store::SpecialRemarks, store::SpouseHousing, store::Employee,
                          store::Company, store::PayRecord}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(store::kindName(k)) + ", " + c.name);
            StoreDrive d;
            std::vector<std::string> lines = wholeLines(k);
            std::string raw;
            const Outcome want = c.make(k, lines, raw);
            if (want.how == Outcome::NotApplicable) continue; // the kind has no such line
            writeBytes(idOf(k).path(), raw.empty() ? record::fileBytes(lines) : raw);
            const store::Read r = store::read(idOf(k));
            if (want.how == Outcome::Whole) {
                EXPECT_EQ(r.status, store::Status::Whole) << r.reason;
                EXPECT_TRUE(d.told.damagedPaths.empty());
                EXPECT_TRUE(r.lines.blanked().empty());
                continue;
            }
            EXPECT_EQ(r.status, store::Status::Damaged);
            EXPECT_FALSE(r.reason.empty());
            EXPECT_EQ(r.lines.size(), want.how == Outcome::Leading ? want.lines : lines.size());
            EXPECT_EQ(r.lines.blanked(), want.blank);
            // The readable values are the file's own, each where it stands.
            for (size_t i = 0; i < r.lines.size() && i < required(k); ++i) {
                if (r.lines.present(i)) {
                    EXPECT_EQ(r.lines[i], lines[i]) << "line " << i + 1;
                }
            }
            EXPECT_EQ(d.told.damagedPaths, std::vector<std::string>{idOf(k).path()});
        }
    }
}

// A whole record of the kind whose every text is a placeholder-like text the clerk may type,
// each its own ("予備1" on line 1, "予備2" on line 2, ...): values, not spares.
std::vector<std::string> placeholderTexts(store::Kind k) {
    std::vector<std::string> lines = wholeLines(k);
    const store::Layout &l = store::layout(k);
    for (size_t i = 0; i < l.required(); ++i)
        if (l.fields[i] == store::Field::Text) lines[i] = "\"予備" + std::to_string(i + 1) + "\"";
    return lines;
}

// A whole record of the kind whose every text is "あN", N its line: in UTF-8 its bytes are no
// code page 932 (the "あ" leaves a lead byte before the figure).
std::vector<std::string> kanaTexts(store::Kind k) {
    std::vector<std::string> lines = wholeLines(k);
    const store::Layout &l = store::layout(k);
    for (size_t i = 0; i < l.required(); ++i)
        if (l.fields[i] == store::Field::Text) lines[i] = "\"あ" + std::to_string(i + 1) + "\"";
    return lines;
}

// One line lost or added, at the start, in the middle or at the end of the lines a whole file
// needs, of every kind: a lost line with a blank line, a placeholder or nothing added at the
// end, an added line of every type; in a record of plain texts, in one whose texts are all
// placeholder-like, and in one whose texts saved as UTF-8 are no code page 932. Whatever the read
// keeps stands in its own place (every value of the whole record differs, so a value in another
// field's place shows), and the lines before the run of fields of one type where the change was
// made are all kept.
TEST(Store, ALineLostOrAddedLeavesNoValueInAnotherFieldsPlace) {
    struct Change {
        const char *name;
        bool lose;
        const char *line; // the padding or the added line; nullptr: none
    };
    const Change changes[] = {
        {"lost, a blank line added at the end", true, ""},
        {"lost, a placeholder added at the end", true, "\"予備1\""},
        {"lost, a bare placeholder added at the end", true, "予備13"},
        {"lost", true, nullptr},
        {"a blank line added", false, ""},
        {"a number added", false, "0"},
        {"a text added", false, "\"追加\""},
    };
    int misplaced = 0, cases = 0;
    for (store::Kind k :
         {store::Employee, store::Company, store::Ledger, store::Insurance, store::Dependants,
          store::YearEndResult, store::SpecialRemarks, store::SpouseHousing, store::PayRecord}) {
        const store::Layout &layout = store::layout(k);
        const size_t need = layout.required();
        for (const size_t at : {size_t(0), need / 2, need - 1}) {
            for (const int texts : {0, 1, 2}) {
                for (const Change &c : changes) {
                    SCOPED_TRACE(std::string(store::kindName(k)) + ", line " +
                                 std::to_string(at + 1) + " " + c.name +
                                 (texts == 1   ? ", texts like placeholders"
                                  : texts == 2 ? ", texts whose UTF-8 is no code page 932"
                                               : ""));
                    const std::vector<std::string> whole = texts == 1   ? placeholderTexts(k)
                                                           : texts == 2 ? kanaTexts(k)
                                                                        : wholeLines(k);
                    std::vector<std::string> lines = whole;
                    if (c.lose) {
                        lines.erase(lines.begin() + long(at));
                        if (c.line) lines.push_back(c.line);
                    } else {
                        lines.insert(lines.begin() + long(at), c.line);
                    }
                    const std::string cp932Bytes = record::fileBytes(lines);
                    // Where the run of fields of the changed line's type starts (an added line may
                    // also lengthen the run before it).
                    auto runStart = [&](size_t i) {
                        while (i > 0 && layout.fields[i - 1] == layout.fields[i])
                            --i;
                        return i;
                    };
                    const size_t run = c.lose || at == 0 ? runStart(at) : runStart(at - 1);
                    // Where no spare follows the last text (the special remarks), a placeholder
                    // added at the end stands where a text belongs: the file is a whole record
                    // whose last text is what the clerk may have typed.
                    const bool typedAlike = c.lose && c.line && *c.line &&
                                            layout.fields[lines.size() - 1] == store::Field::Text;
                    for (const int road : {0, 1, 2}) {
                        // In full, and saved as UTF-8 by another editor: no line of a UTF-8 file
                        // but plain ASCII is kept, yet its lines still show where they stand.
                        const bool utf8 = road == 2;
                        const std::string bytes = utf8 ? cp932::toUtf8(cp932Bytes) : cp932Bytes;
                        const store::Read r = road == 1 ? store::judgeInFull(idOf(k), bytes)
                                                        : store::judge(idOf(k), bytes);
                        if (typedAlike && !utf8) {
                            EXPECT_TRUE(r.whole()) << r.reason;
                            continue;
                        }
                        ++cases;
                        for (size_t i = 0; i < r.lines.size() && i < need; ++i)
                            if (r.lines.present(i) && r.lines[i] != whole[i]) {
                                ++misplaced;
                                ADD_FAILURE() << "line " << i + 1 << " reads " << r.lines[i];
                            }
                        // Of a UTF-8 file with a line lost or added, the lines before its first
                        // one that is not plain ASCII.
                        size_t kept = run;
                        for (size_t i = 0; utf8 && i < kept; ++i)
                            if (cp932::asciiPrefix(whole[i]) != whole[i].size()) kept = i;
                        for (size_t i = 0; i < kept; ++i)
                            EXPECT_TRUE(r.lines.present(i)) << "line " << i + 1 << " lost";
                        // Anything left out is told.
                        if (r.lines.size() < need || !r.lines.blanked().empty()) {
                            EXPECT_TRUE(r.damaged());
                        }
                    }
                }
            }
        }
    }
    EXPECT_EQ(misplaced, 0) << "of " << cases << " reads";
}

TEST(Store, WhatStandsAtThePath) {
    StoreDrive d;
    const store::RecordId ledger = store::yearRecord(Tag, 105, store::Ledger);
    // Nothing there, nor a folder for it: missing, raising nothing and telling nothing.
    store::Read r;
    EXPECT_NO_THROW(r = store::read(ledger));
    EXPECT_TRUE(r.missing());
    EXPECT_NO_THROW(r = store::read(store::yearRecord("H05", 105, store::Ledger)));
    EXPECT_TRUE(r.missing());
    EXPECT_FALSE(store::exists(ledger));
    EXPECT_TRUE(d.told.damagedPaths.empty());
    // A folder in the file's place is damage, not "no file".
    fs::create_directory(StoreDrive::real(ledger.path()));
    EXPECT_TRUE(store::read(ledger).damaged());
    EXPECT_TRUE(store::exists(ledger));
    // A file number in use is the program's fault, thrown on as opening a reader on it is.
    fs::remove(StoreDrive::real(ledger.path()));
    {
        writeBytes(ledger.path(), record::fileBytes(wholeLines(store::Ledger)));
        record::Reader open(ledger.path());
        EXPECT_THROW(store::read(ledger), rt::RtError);
    }
    EXPECT_TRUE(store::read(ledger).whole());
}

// A pass over many records gives what reading each gives, whatever stands at a path, and
// tells the same damage in the same order.
TEST(Store, ReadingManyGivesWhatReadingEachGives) {
    StoreDrive d;
    auto company = [](int code) { return store::companyRecord(code).path(); };
    const std::string whole = record::fileBytes(wholeLines(store::Company));
    writeBytes(company(1), whole);
    writeBytes(company(2), whole.substr(0, whole.size() / 2));
    fs::create_directory(StoreDrive::real(company(3)));
    fs::create_symlink("nowhere.txt", StoreDrive::real(company(4)));
    writeBytes(keys::CompanyFolder + "\\5.TXT", whole); // not 5.txt where case counts
    ASSERT_EQ(::mkfifo(StoreDrive::real(company(6)).c_str(), 0600), 0);
    writeBytes(company(7), whole);
    fs::permissions(StoreDrive::real(company(7)), fs::perms::none);
    writeBytes(keys::DataRoot + "elsewhere.txt", whole);
    fs::create_symlink("../elsewhere.txt", StoreDrive::real(company(8)));
    writeBytes(company(9), cp932::fromUtf8("1\r\n\"社\"名\"\r\n"));
    writeBytes(store::employeeRecord(105).path(), record::fileBytes(wholeLines(store::Employee)));

    std::vector<store::RecordId> ids;
    for (int code = 1; code <= 12; ++code)
        ids.push_back(store::companyRecord(code));
    ids.push_back(store::employeeRecord(105));
    ids.push_back(store::employeeRecord(106));
    ids.push_back(store::yearRecord("H05", 105, store::Ledger)); // no folder
    writeBytes(store::yearRecord(Tag, 105, store::Insurance).path(), "1\r\n");
    for (store::Kind k : {store::Ledger, store::Insurance, store::YearEndResult})
        ids.push_back(store::yearRecord(Tag, 105, k));
    ids.push_back(store::payRecord(Tag, 105, 4));
    ids.push_back(store::companyRecord(1));

    auto shown = [](const store::Read &r) {
        std::string s = r.path + " " + std::to_string(int(r.status)) + " " + r.reason;
        for (size_t i = 0; i < r.lines.size(); ++i)
            s += "|" + std::string(r.lines[i]);
        return s;
    };
    // The same records after a run of absent ones, so that the pass has listed the folder
    // before it comes to them, and they straddle the end of a batch it reads ahead.
    std::vector<store::RecordId> afterAbsent;
    for (int code = 500; code < 560; ++code)
        afterAbsent.push_back(store::companyRecord(code));
    afterAbsent.insert(afterAbsent.end(), ids.begin(), ids.end());
    auto compareIn = [&](const std::vector<store::RecordId> &order) {
        std::vector<std::string> each, many;
        d.told.damagedPaths.clear();
        for (const store::RecordId &id : order)
            each.push_back(shown(store::read(id)));
        const std::vector<std::string> toldEach = d.told.damagedPaths;
        d.told.damagedPaths.clear();
        store::readEach(order, [&](const store::Read &r) { many.push_back(shown(r)); });
        EXPECT_EQ(many, each);
        EXPECT_EQ(d.told.damagedPaths, toldEach);
        return each;
    };
    auto compare = [&](const std::string &what) {
        SCOPED_TRACE(what);
        {
            SCOPED_TRACE("after absent records");
            compareIn(afterAbsent);
        }
        return compareIn(ids);
    };
    // Permissions do not bind root: the looks run as an ordinary user.
    child::giveToOrdinaryUser(d.drive.dir);
    EXPECT_HOLDS_IN_CHILD(true, [&] {
        const std::vector<std::string> first = compare("every kind of entry");
        EXPECT_EQ(first.size(), ids.size());
        EXPECT_NE(first[0].find(" 1 "), std::string::npos) << first[0]; // whole
        // Nothing read through a link, a dangling one included; a file that may not be read
        // says so.
        for (int code : {4, 8})
            EXPECT_TRUE(store::peek(store::companyRecord(code)).damaged()) << code;
        EXPECT_TRUE(store::peek(store::companyRecord(7)).unreadable);
        // A folder that cannot be listed, and one that is not there.
        fs::permissions(StoreDrive::real(keys::CompanyFolder),
                        fs::perms::owner_write | fs::perms::owner_exec);
        EXPECT_EQ(::opendir(StoreDrive::real(keys::CompanyFolder).c_str()), nullptr);
        compare("a folder that cannot be listed");
        fs::permissions(StoreDrive::real(keys::CompanyFolder), fs::perms::owner_all);
        fs::remove_all(StoreDrive::real(keys::CompanyFolder));
        compare("no folder");
    });
    // A file number in use is the program's fault here too.
    fs::create_directory(StoreDrive::real(keys::CompanyFolder));
    writeBytes(company(1), whole);
    record::Reader open(company(1), record::CompanyChannel);
    EXPECT_THROW(store::readEach(ids, [](const store::Read &) {}), rt::RtError);
}

// A folder whose listing fails part-way (here every listing is refused, in a child process)
// answers for none of its files: a file after the failed listing is still looked at and read.
TEST(Store, AListingThatFailsAnswersForNoFile) {
    StoreDrive d;
    std::vector<store::RecordId> ids;
    for (int code = 1; code <= 12; ++code) // eight absent ones first: the pass lists the folder
        ids.push_back(store::companyRecord(code));
    writeBytes(ids.back().path(), record::fileBytes(wholeLines(store::Company)));
    if (::prctl(PR_GET_SECCOMP, 0, 0, 0, 0) < 0)
        GTEST_SKIP() << "this kernel has no seccomp, with which a listing is made to fail";
    EXPECT_HOLDS_IN_CHILD(false, [&] {
        sock_filter refuseListings[] = {
            BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_getdents64, 0, 1),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EIO),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        };
        const sock_fprog program = {static_cast<unsigned short>(std::size(refuseListings)),
                                    refuseListings};
        ASSERT_EQ(::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0), 0);
        ASSERT_EQ(::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program), 0);
        DIR *folder = ::opendir(StoreDrive::real(keys::CompanyFolder).c_str());
        ASSERT_NE(folder, nullptr);
        errno = 0;
        EXPECT_EQ(::readdir(folder), nullptr);
        EXPECT_EQ(errno, EIO);
        ::closedir(folder);
        std::vector<store::Status> seen;
        store::readEach(ids, [&](const store::Read &r) { seen.push_back(r.status); });
        ASSERT_EQ(seen.size(), ids.size());
        EXPECT_EQ(seen.back(), store::Status::Whole);
    });
}

// A pass reads ahead into buffers it uses again: every file's texts are its own, never a
// conversion left from the file read into the same buffer before.
TEST(Store, ReadingManyGivesEachFileItsOwnTexts) {
    StoreDrive d;
    std::vector<store::RecordId> ids;
    for (int code = 1; code <= 200; ++code) {
        std::vector<std::string> lines = wholeLines(store::Company);
        lines[9] = "\"会社" + std::to_string(code) + "\"";
        writeBytes(store::companyRecord(code).path(), record::fileBytes(lines));
        ids.push_back(store::companyRecord(code));
    }
    std::vector<std::string> names;
    store::readEach(ids, [&](const store::Read &r) {
        r.values([&](record::Reader &in) {
            for (int line = 1; line < 10; ++line)
                in.text();
            names.push_back(in.text());
        });
    });
    ASSERT_EQ(names.size(), ids.size());
    for (size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(names[i], "会社" + std::to_string(i + 1));
}

// The usual file is judged in one pass; whatever a file holds, that gives what looking at
// every line gives. Whole files of every kind with a few bytes changed, put in or taken out:
// quotes, line ends, figures, signs, kanji, bytes that do not convert, UTF-8.
TEST(Store, TheQuickJudgementAgreesWithTheFullOne) {
    const std::vector<std::string> pieces = {"\"",
                                             "\r",
                                             "\n",
                                             "\r\n",
                                             "-",
                                             "0",
                                             "9",
                                             "1234567890",
                                             ",",
                                             " ",
                                             "\t",
                                             "\x7F",
                                             cp932::fromUtf8("値"),
                                             cp932::fromUtf8("ｶ"),
                                             cp932::fromUtf8("１"),
                                             "\x81",
                                             "\x81\x22",
                                             "\xA0",
                                             "\xFF",
                                             "\xE3\x81\x82",
                                             "\xEF\xBB\xBF",
                                             "\x82\x0A",
                                             "a",
                                             "2147483648",
                                             "9999999999",
                                             "-2147483648",
                                             "\"\"",
                                             "\"a\"b\""};
    uint32_t seed = 4242;
    auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
    int quick = 0;
    for (store::Kind k : {store::Ledger, store::Insurance, store::Dependants, store::YearEndResult,
                          store::SpecialRemarks, store::SpouseHousing, store::Employee,
                          store::Company, store::PayRecord}) {
        const std::string whole = record::fileBytes(wholeLines(k));
        for (int round = 0; round < 400; ++round) {
            std::string bytes = whole;
            // Most changes fall on the lines a whole file needs; some on the spares after.
            for (int changes = round % 4; changes > 0; --changes) {
                const size_t at = next() % (bytes.size() + 1);
                const std::string &piece = pieces[next() % pieces.size()];
                switch (next() % 4) {
                case 0:
                    bytes.insert(at, piece);
                    break;
                case 1:
                    bytes.replace(at, piece.size(), piece);
                    break;
                case 2: { // the line holding `at` becomes the piece
                    const size_t from = bytes.rfind('\n', at == 0 ? 0 : at - 1);
                    const size_t start = from == std::string::npos || at == 0 ? 0 : from + 1;
                    const size_t end = bytes.find('\r', start);
                    bytes.replace(start, (end == std::string::npos ? bytes.size() : end) - start,
                                  piece);
                    break;
                }
                default:
                    bytes.erase(at, 1 + next() % 3);
                }
            }
            if (round % 7 == 0) bytes.resize(next() % (bytes.size() + 1));
            const store::Read a = store::judge(idOf(k), bytes);
            const store::Read b = store::judgeInFull(idOf(k), bytes);
            const std::string shown = testing::PrintToString(bytes);
            ASSERT_EQ(a.status, b.status) << shown;
            ASSERT_EQ(a.reason, b.reason) << shown;
            ASSERT_EQ(a.lines.size(), b.lines.size()) << shown;
            ASSERT_EQ(a.lines.blanked(), b.lines.blanked()) << shown;
            for (size_t i = 0; i < a.lines.size(); ++i)
                ASSERT_EQ(a.lines[i], b.lines[i]) << shown;
            quick += a.whole();
        }
    }
    EXPECT_GT(quick, 400); // many whole files: the quick road was compared, not only the full one
}

TEST(Store, ValuesStopWhereTheReadableLinesEnd) {
    StoreDrive d;
    const store::RecordId spouse = store::yearRecord(Tag, 105, store::SpouseHousing);
    writeBytes(spouse.path(), record::fileBytes({"1000", "2000", "x"}));
    const store::Read r = store::read(spouse);
    int32_t a = 0, b = 0, c = 7;
    EXPECT_FALSE(r.values([&](record::Reader &in) {
        a = in.num();
        b = in.num();
        c = in.num();
    }));
    EXPECT_EQ(a, 1000);
    EXPECT_EQ(b, 2000);
    EXPECT_EQ(c, 7);
}

// With the lines in their places, a line that cannot be read gives 0 (or "") and the reading
// goes on: the values after it are the file's own.
TEST(Store, ValuesGoOnPastALineThatCannotBeRead) {
    StoreDrive d;
    const store::RecordId spouse = store::yearRecord(Tag, 105, store::SpouseHousing);
    writeBytes(spouse.path(), record::fileBytes({"x", "2000", "3000", "4000", "\"a\"b\"",
                                                 "\"花子\"", "7", "8", "9", "10"}));
    const store::Read r = store::read(spouse);
    ASSERT_TRUE(r.damaged());
    EXPECT_EQ(r.lines.blanked(), (std::vector<size_t>{0, 4}));
    std::vector<int32_t> numbers;
    std::vector<std::string> texts;
    std::vector<bool> blank;
    EXPECT_FALSE(r.values([&](record::Reader &in) {
        for (int i = 0; i < 4; ++i)
            numbers.push_back(in.num()), blank.push_back(in.lastBlank());
        for (int i = 0; i < 2; ++i)
            texts.push_back(in.text()), blank.push_back(in.lastBlank());
        numbers.push_back(in.num16()), blank.push_back(in.lastBlank());
    }));
    EXPECT_EQ(numbers, (std::vector<int32_t>{0, 2000, 3000, 4000, 7}));
    EXPECT_EQ(texts, (std::vector<std::string>{"", "花子"}));
    EXPECT_EQ(blank, (std::vector<bool>{true, false, false, false, true, false, false}));
}

// Only the end of the lines is the reading's quiet stop: any other error of a value (a number
// beyond a small whole number, a type the reader cannot take) is the reader's to handle.
TEST(Store, ValuesPassOnOtherErrors) {
    StoreDrive d;
    const store::RecordId spouse = store::yearRecord(Tag, 105, store::SpouseHousing);
    std::vector<std::string> lines = wholeLines(store::SpouseHousing);
    lines[0] = "40000";
    writeBytes(spouse.path(), record::fileBytes(lines));
    const store::Read r = store::read(spouse);
    ASSERT_TRUE(r.whole());
    for (auto take : std::vector<std::function<void(record::Reader &)>>{
             [](record::Reader &in) { in.num16(); },
             [](record::Reader &in) {
                 in.num();
                 in.num();
                 in.num();
                 in.num();
                 in.num(); // line 5 is a text
             },
             [](record::Reader &) { rt::raise(rt::Err::FileNotFound); }}) {
        EXPECT_THROW(r.values(take), rt::RtError);
    }
    EXPECT_TRUE(r.values([](record::Reader &in) { in.num(); }));
}

record::Writer remarks(const std::string &line) {
    return record::Writer().text(line).text("");
}

// A save set checks every file before it writes any.
TEST(Store, SaveSetWritesNoneWhenOneIsRefused) {
    const store::RecordId a = store::yearRecord(Tag, 105, store::SpecialRemarks);
    const store::RecordId b = store::yearRecord(Tag, 106, store::SpecialRemarks);
    const std::string old = record::fileBytes({"\"old\"", "\"\""});
    struct Case {
        const char *name;
        std::function<void()> arrange;
        std::string secondText;
        store::Saved saved;
    } cases[] = {
        {"a text with a quote", [] {}, "a\"b", store::Saved::Refused},
        {"a text with a line break", [] {}, "a\nb", store::Saved::Refused},
        {"a damaged file, Cancel", [&] { writeBytes(b.path(), "\"cut"); }, "new",
         store::Saved::Declined},
        {"a file that cannot be written",
         [&] { fs::create_directory(StoreDrive::real(b.path() + ".nencho-tmp")); }, "new",
         store::Saved::Failed},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        StoreDrive d;
        writeBytes(a.path(), old);
        c.arrange();
        const std::string bBefore =
            fs::exists(StoreDrive::real(b.path())) ? fileBytes(b.path()) : "";
        const store::SaveResult r =
            store::SaveSet().add(a, remarks("new")).add(b, remarks(c.secondText)).save();
        EXPECT_EQ(r.saved, c.saved);
        EXPECT_EQ(r.id, b);
        EXPECT_EQ(fileBytes(a.path()), old);
        if (!bBefore.empty()) {
            EXPECT_EQ(fileBytes(b.path()), bBefore);
        }
        EXPECT_FALSE(fs::exists(StoreDrive::real(a.path() + ".nencho-tmp")));
        // Refusals and failures are told, for both records of the set (the first was not
        // written either); a Cancel was the user's own answer.
        if (c.saved == store::Saved::Declined) {
            EXPECT_EQ(d.told.unwritten, std::vector<std::string>{});
        } else {
            ASSERT_EQ(d.told.unwritten.size(), 2u);
            EXPECT_EQ(d.told.unwritten[0].substr(0, b.path().size()), b.path());
            EXPECT_EQ(d.told.unwritten[1], a.path() + ": 一緒に保存する特記事項を書き込めなかった"
                                                      "ため、書き込んでいません。");
        }
    }
}

TEST(Store, ADamagedFileIsKeptBeforeItIsReplaced) {
    StoreDrive d;
    const store::RecordId id = store::yearRecord(Tag, 105, store::SpecialRemarks);
    const std::string damaged = "\"cut";
    writeBytes(id.path(), damaged);
    const std::string kept = "c:\\年末調整\\H19年末調整\\1054_壊れたファイル_20261212-193600";
    // A name taken already gets a number, by a link leading nowhere too (a copy made through
    // it would land where it leads).
    writeBytes(kept + ".txt", "other");
    fs::create_symlink("nowhere.txt", StoreDrive::real(kept + "_2.txt"));
    d.told.answer = true;
    ASSERT_TRUE(store::save(id, remarks("new")).written());
    const std::string keptAs = kept + "_3.txt";
    EXPECT_FALSE(fs::exists(StoreDrive::real("c:\\年末調整\\H19年末調整\\nowhere.txt")));
    EXPECT_EQ(d.told.keptAs, std::vector<std::string>{keptAs});
    EXPECT_EQ(fileBytes(keptAs), damaged);
    EXPECT_EQ(fileBytes(id.path()), record::fileBytes({"\"new\"", "\"\""}));
    // Whole now: the next save asks nothing.
    ASSERT_TRUE(store::save(id, remarks("again")).written());
    EXPECT_EQ(d.told.asked.size(), 1u);

    // A folder in the file's place is moved aside under the kept name.
    const store::RecordId spouse = store::yearRecord(Tag, 105, store::SpouseHousing);
    fs::create_directory(StoreDrive::real(spouse.path()));
    ASSERT_TRUE(store::save(spouse, record::Writer().num(1)).written());
    EXPECT_TRUE(fs::is_directory(
        StoreDrive::real("c:\\年末調整\\H19年末調整\\1055_壊れたファイル_20261212-193600.txt")));
}

// The question asked before a save names the copy; the save keeps it under that name even when
// the clock has moved on in between.
TEST(Store, TheCopyIsKeptUnderTheNameTheQuestionGave) {
    StoreDrive d;
    int second = 0;
    store::setStampSource([&] { return "20261212-19360" + std::to_string(second++); });
    const store::RecordId id = store::yearRecord(Tag, 105, store::SpecialRemarks);
    writeBytes(id.path(), "\"cut");
    d.told.answer = true;
    ASSERT_TRUE(store::mayReplace(id));
    ASSERT_TRUE(store::save(id, remarks("new")).written());
    const std::string promised =
        "c:\\年末調整\\H19年末調整\\1054_壊れたファイル_20261212-193600.txt";
    EXPECT_EQ(d.told.keptAs.front(), promised);
    EXPECT_EQ(fileBytes(promised), "\"cut");
    EXPECT_FALSE(fs::exists(
        StoreDrive::real("c:\\年末調整\\H19年末調整\\1054_壊れたファイル_20261212-193601.txt")));
}

TEST(Store, ContextsDecideWithoutAQuestion) {
    StoreDrive d;
    const store::RecordId id = store::yearRecord(Tag, 105, store::SpecialRemarks);
    writeBytes(id.path(), "\"cut");
    d.told.answer = true;
    {
        store::LeaveAlone keep;
        EXPECT_EQ(store::save(id, remarks("new")).saved, store::Saved::Kept);
        EXPECT_FALSE(store::mayReplace(id));
    }
    // Both are heard of: what the save would have stored is not.
    EXPECT_EQ(d.told.keptPaths, std::vector<std::string>(2, id.path()));
    EXPECT_EQ(fileBytes(id.path()), "\"cut");
    {
        store::Replacing replacing;
        EXPECT_TRUE(store::save(id, remarks("new")).written());
    }
    EXPECT_TRUE(d.told.asked.empty());
    EXPECT_EQ(d.told.keptPaths.size(), 2u);
    EXPECT_EQ(fileBytes("c:\\年末調整\\H19年末調整\\1054_壊れたファイル_20261212-193600.txt"),
              "\"cut");
    // A save on another's behalf keeps the record even where the user asked for a replacement.
    writeBytes(id.path(), "\"cut again");
    {
        store::Replacing replacing;
        store::LeaveAlone keep;
        EXPECT_EQ(store::save(id, remarks("new")).saved, store::Saved::Kept);
    }
    EXPECT_EQ(fileBytes(id.path()), "\"cut again");
    EXPECT_EQ(d.told.keptPaths.size(), 3u);
}

// Whatever stands at the temporary name is removed, never written through or waited on.
TEST(Store, TheTemporaryNameIsNeverWrittenThrough) {
    enum What { HardLink, SymLink, Fifo, Leftover };
    for (What w : {HardLink, SymLink, Fifo, Leftover}) {
        SCOPED_TRACE(int(w));
        StoreDrive d;
        const store::RecordId id = store::yearRecord(Tag, 105, store::SpecialRemarks);
        const fs::path target = StoreDrive::real(id.path());
        const fs::path tmp = files::temporaryFor(target);
        const fs::path other = StoreDrive::real("c:\\other.txt");
        std::ofstream(other, std::ios::binary) << "other";
        if (w == HardLink) fs::create_hard_link(other, tmp);
        if (w == SymLink) fs::create_symlink(other, tmp);
        if (w == Fifo) {
            ASSERT_EQ(::mkfifo(tmp.c_str(), 0600), 0);
        }
        if (w == Leftover) std::ofstream(tmp, std::ios::binary) << "half";
        auto saved =
            std::async(std::launch::async, [&] { return store::save(id, remarks("new")); });
        ASSERT_EQ(saved.wait_for(std::chrono::seconds(10)), std::future_status::ready);
        EXPECT_TRUE(saved.get().written());
        EXPECT_EQ(fileBytes(id.path()), record::fileBytes({"\"new\"", "\"\""}));
        std::ifstream in(other, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "other");
        EXPECT_FALSE(fs::exists(fs::symlink_status(tmp)));
    }
}

TEST(Store, AReplacedFileKeepsItsMode) {
    StoreDrive d;
    const store::RecordId id = store::yearRecord(Tag, 105, store::SpecialRemarks);
    ASSERT_TRUE(store::save(id, remarks("a")).written());
    const fs::path p = StoreDrive::real(id.path());
    const mode_t mask = ::umask(0);
    ::umask(mask);
    struct stat st = {};
    ASSERT_EQ(::stat(p.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);
    ASSERT_EQ(::chmod(p.c_str(), 0640), 0);
    ASSERT_TRUE(store::save(id, remarks("b")).written());
    ASSERT_EQ(::stat(p.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    // A link in the record's place gives nothing of the file it leads to: the record is new.
    const fs::path elsewhere = p.parent_path() / "elsewhere.txt";
    fs::rename(p, elsewhere);
    ASSERT_EQ(::chmod(elsewhere.c_str(), 0604), 0);
    fs::create_symlink("elsewhere.txt", p);
    d.told.answer = true;
    ASSERT_TRUE(store::save(id, remarks("c")).written());
    ASSERT_EQ(::lstat(p.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);
}

TEST(Store, ABulkCopyIsFlushedAtItsEnd) {
    StoreDrive d;
    const std::string from = "c:\\年末調整\\H19年末調整\\1054.txt";
    writeBytes(from, "\"a\"\r\n");
    files::BulkFlush bulk;
    files::copy(from, "c:\\年末調整\\H19年末調整\\1064.txt");
    EXPECT_NO_THROW(bulk.finish());
    EXPECT_EQ(fileBytes("c:\\年末調整\\H19年末調整\\1064.txt"), "\"a\"\r\n");
}

// A record saved with another kind's save (a month's pay record with the ledger): checked,
// asked about and written with it, or not at all; written once; dropped when no such save
// was written while it waited.
TEST(Store, ARecordSavedWithAnotherGoesInItsSet) {
    const store::RecordId ledger = store::yearRecord(Tag, 105, store::Ledger);
    const store::RecordId pay = store::payRecord(Tag, 105, 4);
    const std::string damagedPay = "4\r\n300000\r\n";
    auto payLines = [](int n) { return record::Writer().num(4).num(n).num(0).num(0); };
    auto ledgerLines = [] {
        record::Writer w;
        for (int i = 0; i < 87; ++i)
            w.num(i);
        for (int i = 0; i < 18; ++i)
            w.text("");
        return w.spares();
    };
    struct Case {
        const char *name;
        bool damaged, answer, unwritable;
        store::Saved saved;
    } cases[] = {
        {"both new", false, false, false, store::Saved::Written},
        {"the pay record damaged, Cancel", true, false, false, store::Saved::Declined},
        {"the pay record damaged, OK", true, true, false, store::Saved::Written},
        {"the pay record cannot be written", false, false, true, store::Saved::Failed},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        StoreDrive d;
        d.told.answer = c.answer;
        if (c.damaged) writeBytes(pay.path(), damagedPay);
        if (c.unwritable) fs::create_directory(StoreDrive::real(pay.path() + ".nencho-tmp"));
        const std::string payBefore = c.damaged ? damagedPay : "";
        auto payNow = [&] {
            return fs::exists(StoreDrive::real(pay.path())) ? fileBytes(pay.path()) : "";
        };
        {
            store::SavedWith with(store::Ledger, pay, payLines(1));
            // Another kind's save leaves it waiting, and so does the check of another record.
            ASSERT_TRUE(
                store::save(store::yearRecord(Tag, 105, store::SpecialRemarks), remarks("x"))
                    .written());
            EXPECT_TRUE(store::mayReplace(store::yearRecord(Tag, 105, store::Insurance)));
            EXPECT_FALSE(with.written());
            EXPECT_EQ(payNow(), payBefore);
            EXPECT_TRUE(d.told.asked.empty());
            // The ledger's up-front check asks about it.
            EXPECT_EQ(store::mayReplace(ledger), c.saved != store::Saved::Declined);
            EXPECT_EQ(d.told.asked.size(), c.damaged ? 1u : 0u);

            EXPECT_EQ(store::save(ledger, ledgerLines()).saved, c.saved);
            EXPECT_EQ(with.written(), c.saved == store::Saved::Written);
            // The pay record that failed, then the ledger it goes with.
            EXPECT_EQ(d.told.unwritten.size(), c.unwritable ? 2u : 0u);
            if (c.saved != store::Saved::Written) {
                EXPECT_EQ(payNow(), payBefore);
                EXPECT_FALSE(fs::exists(StoreDrive::real(ledger.path())));
                continue;
            }
            EXPECT_EQ(payNow(), payLines(1).bytes());
            EXPECT_EQ(fs::exists(StoreDrive::real(
                          "c:\\年末調整\\H19年末調整\\1050004_壊れたファイル_20261212-193600.txt")),
                      c.damaged);
            // Written once: the ledger's second save of the month leaves it.
            writeBytes(pay.path(), payLines(2).bytes());
            ASSERT_TRUE(store::save(ledger, ledgerLines()).written());
            EXPECT_EQ(payNow(), payLines(2).bytes());
        }
    }
    // Dropped when its scope ends before a ledger save was written.
    StoreDrive d;
    { store::SavedWith with(store::Ledger, pay, payLines(1)); }
    ASSERT_TRUE(store::save(ledger, ledgerLines()).written());
    EXPECT_FALSE(fs::exists(StoreDrive::real(pay.path())));
}

// A link in a record's place is damage, never read through: employee 5's ledger linked to
// employee 6's is no ledger of employee 5. After OK the link itself is kept aside (what it
// leads to stays as it was) and the record becomes a file of its own; Cancel leaves it.
TEST(Store, ALinkInARecordsPlaceIsKeptAsideAsItself) {
    StoreDrive d;
    const store::RecordId own = store::yearRecord(Tag, 105, store::Ledger);
    const store::RecordId other = store::yearRecord(Tag, 106, store::Ledger);
    const std::string otherBytes = record::fileBytes(wholeLines(store::Ledger));
    writeBytes(other.path(), otherBytes);
    fs::create_symlink("1060.txt", StoreDrive::real(own.path()));
    const store::Read r = store::read(own);
    EXPECT_TRUE(r.damaged());
    EXPECT_EQ(r.lines.size(), 0u);
    EXPECT_EQ(d.told.damagedPaths, std::vector<std::string>{own.path()});
    EXPECT_EQ(store::save(own, remarks("new")).saved, store::Saved::Declined);
    EXPECT_TRUE(fs::is_symlink(StoreDrive::real(own.path())));
    d.told.answer = true;
    ASSERT_TRUE(store::save(own, remarks("new")).written());
    const fs::path kept =
        StoreDrive::real("c:\\年末調整\\H19年末調整\\1050_壊れたファイル_20261212-193600.txt");
    EXPECT_TRUE(fs::is_symlink(kept));
    EXPECT_EQ(fs::read_symlink(kept), "1060.txt");
    EXPECT_FALSE(fs::is_symlink(StoreDrive::real(own.path())));
    EXPECT_EQ(fileBytes(own.path()), remarks("new").bytes());
    EXPECT_EQ(fileBytes(other.path()), otherBytes);
}

// A record that may not be read (its permissions) is told as such and never replaced: no
// question, the save refused and told, inside LeaveAlone kept as a damaged one is.
TEST(Store, ARecordThatMayNotBeReadIsNeverReplaced) {
    StoreDrive d;
    const store::RecordId id = store::yearRecord(Tag, 105, store::Insurance);
    const std::string bytes = record::fileBytes(wholeLines(store::Insurance));
    writeBytes(id.path(), bytes);
    fs::permissions(StoreDrive::real(id.path()), fs::perms::none);
    child::giveToOrdinaryUser(d.drive.dir);
    EXPECT_HOLDS_IN_CHILD(true, [&] {
        d.told.answer = true;
        const store::Read r = store::read(id);
        EXPECT_TRUE(r.damaged());
        EXPECT_TRUE(r.unreadable);
        EXPECT_EQ(d.told.damagedPaths, std::vector<std::string>{id.path()});
        EXPECT_FALSE(store::mayReplace(id));
        const store::SaveResult saved = store::save(id, remarks("new"));
        EXPECT_EQ(saved.saved, store::Saved::Denied);
        EXPECT_TRUE(d.told.asked.empty());
        EXPECT_EQ(d.told.unwritten,
                  std::vector<std::string>(2, id.path() + ": " + store::UnreadableRefusal));
        {
            store::Replacing replacing;
            EXPECT_EQ(store::save(id, remarks("new")).saved, store::Saved::Denied);
        }
        {
            store::LeaveAlone keep;
            EXPECT_EQ(store::save(id, remarks("new")).saved, store::Saved::Kept);
        }
        EXPECT_EQ(d.told.keptPaths, std::vector<std::string>{id.path()});
    });
    // Read back by its owner, whoever runs the tests: given read access first.
    ASSERT_EQ(::chmod(StoreDrive::real(id.path()).c_str(), 0400), 0);
    EXPECT_EQ(fileBytes(id.path()), bytes);
    for (auto &e : fs::directory_iterator(StoreDrive::real(keys::taxYearFolder(Tag))))
        EXPECT_EQ(e.path().filename(), "1051.txt");
}

// The copy of a damaged record is as private as the record: its mode, and its owner where the
// process may give it. It is created where nothing stands, never over a file.
TEST(Store, AKeptCopyIsAsPrivateAsTheRecord) {
    StoreDrive d;
    const store::RecordId id = store::yearRecord(Tag, 105, store::Ledger);
    writeBytes(id.path(), "1\r\n");
    const fs::path p = StoreDrive::real(id.path());
    ASSERT_EQ(::chmod(p.c_str(), 0600), 0);
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(p.c_str(), child::OrdinaryUser, child::OrdinaryUser), 0);
    }
    d.told.answer = true;
    ASSERT_TRUE(store::save(id, remarks("new")).written());
    const fs::path kept =
        StoreDrive::real("c:\\年末調整\\H19年末調整\\1050_壊れたファイル_20261212-193600.txt");
    struct stat st = {};
    ASSERT_EQ(::stat(kept.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    if (root) {
        EXPECT_EQ(st.st_uid, child::OrdinaryUser);
        EXPECT_EQ(st.st_gid, child::OrdinaryUser);
    }
    EXPECT_EQ(fileBytes("c:\\年末調整\\H19年末調整\\1050_壊れたファイル_20261212-193600.txt"),
              "1\r\n");
    ASSERT_EQ(::stat(p.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // Never over what stands at the name: a file, or a link that would lead the copy elsewhere.
    const fs::path from = d.drive.dir / "from.txt", taken = d.drive.dir / "taken.txt",
                   link = d.drive.dir / "link.txt";
    std::ofstream(from, std::ios::binary) << "copy";
    std::ofstream(taken, std::ios::binary) << "taken";
    fs::create_symlink(d.drive.dir / "elsewhere.txt", link);
    for (const fs::path &to : {taken, link}) {
        SCOPED_TRACE(to);
        try {
            files::keepCopy(from, to);
            ADD_FAILURE() << "copied";
        } catch (const rt::RtError &e) {
            EXPECT_EQ(e.code, rt::Err::FileExists);
        }
    }
    EXPECT_EQ(fileBytes("c:\\taken.txt"), "taken");
    EXPECT_FALSE(fs::exists(d.drive.dir / "elsewhere.txt"));
}

// Nothing is kept, moved or replaced before every file of a set is written: a set that fails
// on the way leaves every file where it stands and keeps no copy, however often it is tried
// in one operation.
TEST(Store, ASetKeepsNothingUntilEveryFileIsStaged) {
    const store::RecordId ledger = store::yearRecord(Tag, 105, store::Ledger);
    const store::RecordId pay = store::payRecord(Tag, 105, 4);
    const store::RecordId spouse = store::yearRecord(Tag, 105, store::SpouseHousing);
    const store::RecordId remarksId = store::yearRecord(Tag, 105, store::SpecialRemarks);
    StoreDrive d;
    d.told.answer = true;
    writeBytes(ledger.path(), "1\r\n");
    fs::create_directory(StoreDrive::real(pay.path() + ".nencho-tmp"));
    fs::create_directory(StoreDrive::real(spouse.path()));
    writeBytes(spouse.path() + "\\inside.txt", "inside");
    fs::create_directory(StoreDrive::real(remarksId.path() + ".nencho-tmp"));
    {
        ui::OperationScope operation;
        store::SavedWith with(store::Ledger, pay, record::Writer().num(4));
        for (int attempt = 0; attempt < 2; ++attempt)
            EXPECT_EQ(store::save(ledger, remarks("new")).saved, store::Saved::Failed);
        EXPECT_EQ(store::SaveSet()
                      .add(spouse, record::Writer().num(1))
                      .add(remarksId, remarks("new"))
                      .save()
                      .saved,
                  store::Saved::Failed);
    }
    EXPECT_EQ(fileBytes(ledger.path()), "1\r\n");
    EXPECT_EQ(fileBytes(spouse.path() + "\\inside.txt"), "inside");
    for (auto &e : fs::directory_iterator(StoreDrive::real(keys::taxYearFolder(Tag))))
        EXPECT_EQ(e.path().string().find("壊れたファイル"), std::string::npos) << e.path();
}

// Several files replaced together: a rename that fails puts back every file renamed before it
// (the very file, linked aside) and removes the ones that were new; what was moved aside for
// keeping comes back, and a copy kept for it goes.
TEST(Staging, AFailedRenamePutsBackWhatWasRenamed) {
    TempDrive drive;
    const fs::path dir = drive.dir;
    auto bytesOf = [](const fs::path &p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    auto inode = [](const fs::path &p) {
        struct stat st = {};
        return ::lstat(p.c_str(), &st) == 0 ? st.st_ino : ino_t(0);
    };
    const fs::path old = dir / "old.txt", fresh = dir / "new.txt", blocked = dir / "blocked.txt",
                   folder = dir / "folder.txt", damaged = dir / "damaged.txt";
    std::ofstream(old, std::ios::binary) << "old";
    std::ofstream(blocked, std::ios::binary) << "blocked";
    std::ofstream(damaged, std::ios::binary) << "damaged";
    fs::create_directory(folder);
    std::ofstream(folder / "inside.txt", std::ios::binary) << "inside";
    const ino_t oldInode = inode(old);
    {
        files::Staging staging;
        staging.add(folder, "f", dir / "folder-kept.txt");
        staging.add(damaged, "d", dir / "damaged-kept.txt");
        staging.add(old, "o");
        staging.add(fresh, "n");
        staging.add(blocked, "b");
        // Its rename cannot go through: a folder with a file in it now stands there.
        fs::remove(blocked);
        fs::create_directory(blocked);
        std::ofstream(blocked / "x", std::ios::binary) << "x";
        EXPECT_THROW(staging.commit(), rt::RtError);
    }
    EXPECT_EQ(bytesOf(old), "old");
    EXPECT_EQ(inode(old), oldInode);
    EXPECT_FALSE(fs::exists(fs::symlink_status(fresh)));
    EXPECT_EQ(bytesOf(folder / "inside.txt"), "inside");
    EXPECT_EQ(bytesOf(damaged), "damaged");
    std::vector<std::string> names;
    for (auto &e : fs::directory_iterator(dir))
        names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names,
              (std::vector<std::string>{"blocked.txt", "damaged.txt", "folder.txt", "old.txt"}));
}

// The rename takes the file this write made and holds, never one that took its name since.
TEST(Staging, TheTemporaryFileIsStillOursAtTheRename) {
    TempDrive drive;
    const fs::path target = drive.dir / "r.txt";
    std::ofstream(target, std::ios::binary) << "old";
    files::Staging staging;
    staging.add(target, "new");
    const fs::path tmp = files::temporaryFor(target);
    fs::remove(tmp);
    std::ofstream(tmp, std::ios::binary) << "someone else's";
    try {
        staging.commit();
        ADD_FAILURE() << "renamed";
    } catch (const rt::RtError &e) {
        EXPECT_EQ(e.code, rt::Err::FileAlreadyOpen);
    }
    std::ifstream in(target, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old");
    // Not ours to remove either.
    EXPECT_TRUE(fs::exists(tmp));
}

// A staged temporary file is locked until its rename: another write of the same file (another
// copy of the program) sees the lock and leaves it alone.
TEST(Staging, AStagedFileIsLockedAgainstAnotherWrite) {
    TempDrive drive;
    const fs::path target = drive.dir / "r.txt";
    files::Staging staging;
    staging.add(target, "first");
    const fs::path tmp = files::temporaryFor(target);
    files::Fd other(::open(tmp.c_str(), O_RDONLY | O_CLOEXEC));
    ASSERT_GE(other.fd, 0);
    EXPECT_NE(::flock(other.fd, LOCK_EX | LOCK_NB), 0);
    try {
        files::replaceWhole(target, "second");
        ADD_FAILURE() << "written";
    } catch (const rt::RtError &e) {
        EXPECT_EQ(e.code, rt::Err::FileAlreadyOpen);
    }
    staging.commit();
    std::ifstream in(target, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "first");
}

// A write cut short by the disk (here the file-size limit) fails, leaves the old record as it
// was and no temporary file behind.
TEST(Store, AWriteThatCannotFinishLeavesNoTemporaryFile) {
    StoreDrive d;
    const store::RecordId id = store::yearRecord(Tag, 105, store::SpecialRemarks);
    writeBytes(id.path(), record::fileBytes({"\"old\"", "\"\""}));
    EXPECT_HOLDS_IN_CHILD(false, [&] {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit = {64, 64};
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
        const store::SaveResult r = store::save(id, remarks(std::string(200, 'x')));
        EXPECT_EQ(r.saved, store::Saved::Failed);
        EXPECT_EQ(d.told.unwritten.size(), 1u);
    });
    EXPECT_EQ(fileBytes(id.path()), record::fileBytes({"\"old\"", "\"\""}));
    for (auto &e : fs::directory_iterator(StoreDrive::real(keys::taxYearFolder(Tag))))
        EXPECT_EQ(e.path().filename(), "1054.txt");
}

// Every write reaches the disk before it takes the record's place, and the rename reaches it
// after: the new file is flushed before its rename, its folder after; a flush that fails is a
// save that failed.
TEST(Store, EveryWriteIsFlushedBeforeItsRenameAndItsFolderAfter) {
    StoreDrive d;
    const store::RecordId id = store::yearRecord(Tag, 105, store::SpecialRemarks);
    const fs::path target = StoreDrive::real(id.path());
    const std::string old = remarks("old").bytes();
    writeBytes(id.path(), old);
    // Each flush: a file or a folder, and what the record held then.
    std::vector<std::string> flushes;
    int failing = 0; // the flush that fails, from 1; 0: none
    files::setFlush([&](int fd) {
        struct stat st = {};
        ::fstat(fd, &st);
        flushes.push_back((S_ISDIR(st.st_mode) ? "folder " : "file ") + fileBytes(id.path()));
        return int(flushes.size()) == failing ? -1 : 0;
    });
    struct Restore {
        ~Restore() { files::setFlush({}); }
    } restore;
    ASSERT_TRUE(store::save(id, remarks("new")).written());
    const std::string now = remarks("new").bytes();
    EXPECT_EQ(flushes, (std::vector<std::string>{"file " + old, "folder " + now}));
    for (failing = 1; failing <= 2; ++failing) {
        SCOPED_TRACE(failing);
        writeBytes(id.path(), old);
        flushes.clear();
        d.told.unwritten.clear();
        EXPECT_EQ(store::save(id, remarks("new")).saved, store::Saved::Failed);
        EXPECT_EQ(d.told.unwritten.size(), 1u);
        // A file that did not reach the disk does not take the record's place.
        if (failing == 1) {
            EXPECT_EQ(fileBytes(id.path()), old);
        }
        EXPECT_FALSE(fs::exists(files::temporaryFor(target)));
    }
}

// A name promised by the question holds for its operation only: a save of a later operation
// asks again and keeps the copy under a name of its own time.
TEST(Store, APromisedNameEndsWithItsOperation) {
    StoreDrive d;
    int second = 0;
    store::setStampSource([&] { return "20261212-19360" + std::to_string(second++); });
    const store::RecordId id = store::yearRecord(Tag, 105, store::SpecialRemarks);
    writeBytes(id.path(), "\"cut");
    d.told.answer = true;
    {
        ui::OperationScope operation;
        ASSERT_TRUE(store::mayReplace(id)); // the save that would follow never comes
    }
    {
        ui::OperationScope operation;
        ASSERT_TRUE(store::save(id, remarks("new")).written());
    }
    const std::string base = "c:\\年末調整\\H19年末調整\\1054_壊れたファイル_20261212-19360";
    EXPECT_EQ(d.told.keptAs, (std::vector<std::string>{base + "0.txt", base + "1.txt"}));
    EXPECT_EQ(fileBytes(base + "1.txt"), "\"cut");
    EXPECT_FALSE(fs::exists(StoreDrive::real(base + "0.txt")));
}

// readEach reads 64 files ahead and uses its buffers again: a file missing in a later batch
// has no lines, whatever the file of its place in the batch before had.
TEST(Store, AMissingFileInALaterBatchHasNoLines) {
    StoreDrive d;
    std::vector<store::RecordId> ids;
    for (int code = 1; code <= 130; ++code)
        ids.push_back(store::companyRecord(code));
    writeBytes(ids[0].path(), record::fileBytes(wholeLines(store::Company)));
    writeBytes(ids[1].path(), record::fileBytes({"1", "\"cut"}));
    std::vector<std::string> seen;
    store::readEach(ids, [&](const store::Read &r) {
        seen.push_back(std::to_string(int(r.status)) + " " + std::to_string(r.lines.size()) +
                       (r.reason.empty() ? "" : " " + r.reason) + (r.unreadable ? " !" : ""));
    });
    for (size_t later : {64u, 65u, 66u, 128u, 129u}) {
        SCOPED_TRACE(later);
        EXPECT_EQ(seen[later], "0 0");
    }
}

// The screen model tells everything of one operation in one box, when it ends; outside any
// operation at once.
TEST(RecordTelling, OneBoxPerOperation) {
    TempDrive drive;
    HeadlessPlatform platform;
    ui::App app(platform);
    auto damaged = [](store::Kind k) {
        store::Read r;
        r.id = store::yearRecord(Tag, 105, k);
        r.path = r.id.path();
        r.status = store::Status::Damaged;
        return r;
    };
    {
        ui::OperationScope operation;
        store::reporter()->damaged(damaged(store::Ledger));
        store::reporter()->damaged(damaged(store::Insurance));
        store::reporter()->damaged(damaged(store::Ledger)); // told once
        { ui::OperationScope inner; }
        EXPECT_TRUE(platform.messages.empty());
    }
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].style, ui::MbExclamation);
    EXPECT_EQ(platform.messages[0].title, record::DamagedTitle);
    EXPECT_EQ(platform.messages[0].prompt, record::damagedMessage(105, store::Ledger) + "\n" +
                                               record::damagedMessage(105, store::Insurance));
    store::reporter()->damaged(damaged(store::Ledger));
    EXPECT_EQ(platform.messages.size(), 2u);
}

// The box of an operation takes the title of its first telling, whether a screen acts (the box
// opens over it, a failed write titled with its caption) or none does; a record that may not be
// read is told in words that say so.
TEST(RecordTelling, TheBoxTakesTheFirstTellingsTitle) {
    TempDrive drive;
    HeadlessPlatform platform;
    ui::App app(platform);
    ui::Screen screen(app, "Form8", "源泉徴収簿", 400, 300);
    store::Read r;
    r.id = store::yearRecord(Tag, 105, store::Ledger);
    r.path = r.id.path();
    r.status = store::Status::Damaged;
    const store::RecordId insurance = store::yearRecord(Tag, 105, store::Insurance);
    for (ui::Screen *acting : {static_cast<ui::Screen *>(nullptr), &screen})
        for (bool damageFirst : {true, false}) {
            SCOPED_TRACE(std::string(acting ? "screen " : "no screen ") +
                         (damageFirst ? "damage first" : "failed write first"));
            platform.messages.clear();
            {
                ui::OperationScope operation(acting);
                if (damageFirst) store::reporter()->damaged(r);
                store::reporter()->notWritten(insurance, "理由");
                if (!damageFirst) store::reporter()->damaged(r);
            }
            ASSERT_EQ(platform.messages.size(), 1u);
            const std::string writeTitle = acting ? acting->caption() : ui::ProgramTitle;
            EXPECT_EQ(platform.messages[0].title, damageFirst ? record::DamagedTitle : writeTitle);
            EXPECT_EQ(platform.messages[0].asker, acting ? acting->name : "");
        }
    r.unreadable = true;
    platform.messages.clear();
    store::reporter()->damaged(r);
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].prompt, record::unreadableMessage(r.id));
    EXPECT_NE(platform.messages[0].prompt.find("読み込みが許可されていない"), std::string::npos);
}

// A record kept by a save on another operation's behalf is told as kept, in words that say
// why: damaged, or one that may not be read.
TEST(RecordTelling, AKeptRecordIsToldAsWhatItIs) {
    TempDrive drive;
    HeadlessPlatform platform;
    ui::App app(platform);
    for (const bool unreadable : {false, true}) {
        SCOPED_TRACE(unreadable ? "may not be read" : "damaged");
        store::Read r;
        r.id = store::yearRecord(Tag, 105 + unreadable, store::Insurance);
        r.path = r.id.path();
        r.status = store::Status::Damaged;
        r.unreadable = unreadable;
        platform.messages.clear();
        store::reporter()->kept(r);
        ASSERT_EQ(platform.messages.size(), 1u);
        EXPECT_EQ(platform.messages[0].prompt,
                  unreadable ? record::unreadableKeptMessage(r.id) : record::keptMessage(r.id));
    }
}

// The message names the first five blank lines and counts the others.
TEST(RecordTelling, TheBlankLinesBeyondFiveAreCounted) {
    StoreDrive d;
    for (const size_t bad : {size_t(5), size_t(6), size_t(12)}) {
        SCOPED_TRACE(bad);
        std::vector<std::string> lines = wholeLines(store::Ledger);
        for (size_t i = 0; i < bad; ++i)
            lines[i * 3] = "x";
        const store::Read r = store::judge(idOf(store::Ledger), record::fileBytes(lines));
        ASSERT_EQ(r.lines.blanked().size(), bad);
        const std::string told = record::damagedMessage(r);
        const std::string named = "1、4、7、10、13 行目";
        EXPECT_NE(told.find("読み込めない行（" + named +
                            (bad > 5 ? "ほか " + std::to_string(bad - 5) + " 行" : "") +
                            "）は空欄として扱います。"),
                  std::string::npos)
            << told;
    }
}

// The buffers of a pass over many files serve one file after another: a line blank in one
// file is not blank in the file read into the same buffer later.
TEST(Store, ReadingManyForgetsTheBlankLinesOfTheFileBefore) {
    StoreDrive d;
    std::vector<store::RecordId> ids;
    for (int code = 1; code <= 130; ++code) {
        ids.push_back(store::companyRecord(code));
        std::vector<std::string> lines = wholeLines(store::Company);
        if (code <= 64) lines[1] = "x"; // damaged in place: its line 2 blank
        writeBytes(ids.back().path(), record::fileBytes(lines));
    }
    int whole = 0;
    store::readEach(ids, [&](const store::Read &r) {
        if (r.id.key <= 64) {
            EXPECT_EQ(r.lines.blanked(), std::vector<size_t>{1});
            return;
        }
        ++whole;
        EXPECT_TRUE(r.whole()) << r.id.key;
        EXPECT_TRUE(r.lines.blanked().empty()) << r.id.key;
        EXPECT_TRUE(r.lines.present(1)) << r.id.key;
    });
    EXPECT_EQ(whole, 66);
}

} // namespace

// The screens' typing limit, the printed pages' wrapping and the conversion to code page 932
// split a text into the same characters: whole sequences of one to four bytes, and one cut
// short by the end of the text as what is left of it.
TEST(Utf8, EveryLayerSplitsATextIntoTheSameCharacters) {
    const struct {
        std::string text;
        std::vector<std::string> characters;
        std::string cp932; // as UTF-8 again
    } cases[] = {
        {"", {}, ""},
        {"ab1", {"a", "b", "1"}, "ab1"},
        {"山田ｹｲ", {"山", "田", "ｹ", "ｲ"}, "山田ｹｲ"},
        {"a𠮷あ", {"a", "𠮷", "あ"}, "a?あ"},
        {"é𠮷𠮷", {"é", "𠮷", "𠮷"}, "???"},
        {"あ\xE3\x81", {"あ", "\xE3\x81"}, "あ?"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(page::characters(c.text), c.characters);
        EXPECT_EQ(utf8::characterCount(c.text), c.characters.size());
        size_t length = 0;
        for (size_t n = 0; n <= c.characters.size(); ++n) {
            EXPECT_EQ(utf8::prefixLength(c.text, n), length) << n;
            if (n < c.characters.size()) length += c.characters[n].size();
        }
        EXPECT_EQ(utf8::prefixLength(c.text, c.characters.size() + 1), c.text.size());
        EXPECT_EQ(cp932::toUtf8(cp932::fromUtf8(c.text)), c.cp932);
    }
}
