#include "store/Cp932.h"
#include "store/Drive.h"
#include "store/Keys.h"
#include "store/Numbers.h"
#include "store/RecordFile.h"
#include "store/RtError.h"
#include "ChildProcess.h"
#include "TempDrive.h"

#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <cerrno>
#include <cstdio>
#include <iconv.h>
#include <optional>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::string rawBytes(const std::filesystem::path &p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

rt::Err errorOf(const std::function<void()> &f) {
    try {
        f();
    } catch (const rt::RtError &e) {
        return e.code;
    }
    ADD_FAILURE() << "no error raised";
    return rt::Err::InvalidCall;
}

} // namespace

TEST(RecordFile, RoundTripKeepsTextsAndNumbers) {
    TempDrive c;
    record::Writer w;
    w.text("株式会社").text("㈱").text("～").text("a,b").text("").num(-5).num(0);
    w.save("c:\\r.txt");
    record::Reader r("c:\\r.txt");
    EXPECT_EQ(r.text(), "株式会社");
    EXPECT_EQ(r.text(), "㈱");
    EXPECT_EQ(r.text(), "～");
    EXPECT_EQ(r.text(), "a,b");
    EXPECT_EQ(r.text(), "");
    EXPECT_EQ(r.num(), -5);
    EXPECT_EQ(r.num(), 0);
    EXPECT_EQ(errorOf([&] { r.num(); }), rt::Err::PastEndOfFile);
    // A quote inside a text line (written by something else) cuts the text there.
    std::ofstream(c.dir / "q.txt", std::ios::binary) << cp932::fromUtf8("\"前\"後\"") << "\r\n";
    EXPECT_EQ(record::Reader("c:\\q.txt", record::CompanyChannel).text(), "前");
}

// A text that would not read back as written (a quote cuts it, a line break shifts every
// later value) is never written: the save fails, says why, and the old record stays.
TEST(RecordFile, TextsWithLineBreaksOrQuotesAreNeverWritten) {
    TempDrive c;
    record::Writer().text("old").num(1).save("c:\\t.txt");
    for (const char *bad : {"前\"後", "\"", "a\r\nb", "a\nb", "a\rb", "末尾\r"}) {
        SCOPED_TRACE(bad);
        try {
            record::Writer().text("new").text(bad).num(2).save("c:\\t.txt");
            ADD_FAILURE() << "written";
        } catch (const rt::RtError &e) {
            EXPECT_EQ(e.description(),
                      "改行または「\"」（二重引用符）を含む文字は保存できません。");
        }
        EXPECT_EQ(rawBytes(c.dir / "t.txt"), "\"old\"\r\n1\r\n");
        EXPECT_FALSE(record::isOpen(2));
    }
}

// Nor is a text holding characters code page 932 has not, whatever road brought it: each
// would be written as "?". The refusal names them; the old record stays. Every other
// character of the code page, the ones the platform maps from two code points included, is
// written.
TEST(RecordFile, TextsWithCharactersTheCodePageHasNotAreNeverWritten) {
    TempDrive c;
    record::Writer().text("old").num(1).save("c:\\t.txt");
    const struct {
        const char *text, *told;
    } cases[] = {
        {"森鷗外", "「鷗」"},      {"𠮷田𠮷", "「𠮷」"},       {"café 😀", "「é」「😀」"},
        {"e\u0301", "「U+0301」"}, {"a\u200db", "「U+200D」"}, {"\uFFFD", "「\uFFFD」"},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.text);
        record::Writer w;
        w.text("new").text(k.text).text("後も\"").num(2);
        EXPECT_FALSE(w.storable());
        try {
            w.save("c:\\t.txt");
            ADD_FAILURE() << "written";
        } catch (const rt::RtError &e) {
            EXPECT_EQ(e.description(), std::string(k.told) +
                                           "は記録の文字コード（コードページ932）にない文字のため、"
                                           "保存できません。");
        }
        EXPECT_EQ(rawBytes(c.dir / "t.txt"), "\"old\"\r\n1\r\n");
        EXPECT_FALSE(record::isOpen(2));
    }
    for (const char *good : {"森鴎外", "髙﨑", "①Ⅰ㈱", "～〜−", "ｱｲｳ", "¢£¬"}) {
        SCOPED_TRACE(good);
        EXPECT_TRUE(record::Writer().text(good).storable());
    }
}

// The temporary file of a write has one name per target: what a write cut short (the program
// killed) left behind is taken over by the next write of that file and gone after it.
TEST(RecordFile, LeftoverOfAnInterruptedWriteIsClearedByTheNextWrite) {
    TempDrive c;
    const std::filesystem::path target = c.dir / "l.txt";
    const std::filesystem::path tmp = files::temporaryFor(target);
    EXPECT_EQ(tmp, c.dir / "l.txt.nencho-tmp");
    for (bool readOnly : {false, true}) {
        SCOPED_TRACE(readOnly);
        std::ofstream(tmp, std::ios::binary) << "half a record, much longer than the new one";
        if (readOnly) std::filesystem::permissions(tmp, std::filesystem::perms::owner_read);
        record::Writer().text("new").save("c:\\l.txt");
        EXPECT_EQ(rawBytes(target), "\"new\"\r\n");
        EXPECT_FALSE(std::filesystem::exists(tmp));
    }
    // Copies are written the same way.
    std::ofstream(c.dir / "l2.txt.nencho-tmp", std::ios::binary) << "left over";
    files::copy("c:\\l.txt", "c:\\l2.txt");
    EXPECT_EQ(rawBytes(c.dir / "l2.txt"), "\"new\"\r\n");
    EXPECT_FALSE(std::filesystem::exists(c.dir / "l2.txt.nencho-tmp"));
}

// A link left at the temporary name (by whatever means) must not lead a write to the file it
// points to: the link is replaced and the target becomes a file of its own.
TEST(RecordFile, ALinkAtTheTemporaryNameIsNeverWrittenThrough) {
    TempDrive c;
    std::ofstream(c.dir / "other.txt", std::ios::binary) << "not ours";
    std::ofstream(c.dir / "o2.txt", std::ios::binary) << "old";
    for (const char *name : {"o.txt", "o2.txt"}) {
        SCOPED_TRACE(name);
        const std::filesystem::path target = c.dir / name;
        std::filesystem::create_symlink(c.dir / "other.txt", files::temporaryFor(target));
        record::Writer().text("new").save(std::string("c:\\") + name);
        EXPECT_EQ(rawBytes(c.dir / "other.txt"), "not ours");
        EXPECT_FALSE(std::filesystem::is_symlink(target));
        EXPECT_EQ(rawBytes(target), "\"new\"\r\n");
        EXPECT_FALSE(std::filesystem::exists(files::temporaryFor(target)));
    }
    // A copy goes the same way.
    std::filesystem::create_symlink(c.dir / "other.txt", c.dir / "o3.txt.nencho-tmp");
    files::copy("c:\\o.txt", "c:\\o3.txt");
    EXPECT_EQ(rawBytes(c.dir / "other.txt"), "not ours");
    EXPECT_EQ(rawBytes(c.dir / "o3.txt"), "\"new\"\r\n");
}

// A copy replaces its target whole, as a record save does, never rewriting it in place: a
// copy cut short leaves the old file (seen here through a second link to it) as it was.
TEST(RecordFile, CopyReplacesTheTargetWithoutRewritingItInPlace) {
    TempDrive c;
    record::Writer().text("old").save("c:\\to.txt");
    record::Writer().text("new").num(5).save("c:\\from.txt");
    std::filesystem::create_hard_link(c.dir / "to.txt", c.dir / "before.txt");
    files::copy("c:\\from.txt", "c:\\to.txt");
    EXPECT_EQ(rawBytes(c.dir / "to.txt"), "\"new\"\r\n5\r\n");
    EXPECT_EQ(rawBytes(c.dir / "before.txt"), "\"old\"\r\n");
    EXPECT_EQ(errorOf([] { files::copy("c:\\none.txt", "c:\\to.txt"); }), rt::Err::FileNotFound);
    EXPECT_EQ(errorOf([] { files::copy("c:\\from.txt", "c:\\nofolder\\to.txt"); }),
              rt::Err::PathNotFound);
}

// A file the user may not read is told as a read that was refused, not as a write.
TEST(RecordFile, AReadRefusedByPermissionsSaysSo) {
    TempDrive c;
    record::Writer().text("secret").save("c:\\p.txt");
    record::Writer().text("old").save("c:\\q.txt");
    std::filesystem::permissions(c.dir / "p.txt", std::filesystem::perms::none);
    // Each failure as a word, so that the reads can also run in a child process.
    auto reads = [] {
        std::string failures;
        for (const auto &read : std::vector<std::function<void()>>{
                 [] { record::Reader r("c:\\p.txt"); }, [] { record::readLines("c:\\p.txt"); },
                 [] { files::copy("c:\\p.txt", "c:\\q.txt"); }}) {
            try {
                read();
                failures += "read ";
            } catch (const rt::RtError &e) {
                if (e.code != rt::Err::PermissionDenied ||
                    e.description() != "読み込みできません。")
                    failures += e.description() + " ";
            }
        }
        return failures;
    };
    if (::geteuid() != 0) {
        EXPECT_EQ(reads(), "");
    } else {
        // Permissions do not bind the superuser: the reads run as an ordinary user.
        std::filesystem::permissions(
            c.dir, std::filesystem::perms::others_read | std::filesystem::perms::others_exec,
            std::filesystem::perm_options::add);
        std::fflush(nullptr);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
            ::_exit(reads().empty() ? 0 : 1);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "1: a read was not refused as a refused read";
    }
    EXPECT_EQ(rawBytes(c.dir / "q.txt"), "\"old\"\r\n");
    std::filesystem::permissions(c.dir / "p.txt", std::filesystem::perms::owner_all);
}

TEST(RecordFile, BytesAreCodePage932WithCrLf) {
    TempDrive c;
    record::Writer w;
    w.text("㈱").num(-5).spares(11, 12);
    w.save("c:\\b.txt");
    // ㈱ is 0x878A in code page 932, and ～ must survive as 0x8160.
    // The placeholders are texts, quoted like every other.
    EXPECT_EQ(rawBytes(c.dir / "b.txt"), "\"\x87\x8A\"\r\n-5\r\n\"\x97\x5C\x94\xF5"
                                         "11\"\r\n"
                                         "\"\x97\x5C\x94\xF5"
                                         "12\"\r\n");
    EXPECT_EQ(cp932::fromUtf8("～"), "\x81\x60");
}

TEST(RecordFile, FailuresAndChannels) {
    TempDrive c;
    EXPECT_EQ(errorOf([] { record::Reader r("c:\\none.txt"); }), rt::Err::FileNotFound);
    EXPECT_EQ(errorOf([] { record::Reader r("c:\\nofolder\\x.txt"); }), rt::Err::PathNotFound);
    EXPECT_EQ(errorOf([] { record::Writer().num(1).save("c:\\nofolder\\x.txt"); }),
              rt::Err::PathNotFound);
    // A failed read leaves no file number open behind it.
    record::Writer().num(1).save("c:\\short.txt");
    EXPECT_EQ(errorOf([] {
                  record::Reader r("c:\\short.txt");
                  r.num();
                  r.num();
              }),
              rt::Err::PastEndOfFile);
    EXPECT_FALSE(record::isOpen(2));
    record::Reader again("c:\\short.txt");
    EXPECT_EQ(errorOf([] { record::Reader r("c:\\short.txt"); }), rt::Err::FileAlreadyOpen);
}

TEST(RecordFile, FailedWriteKeepsTheOldFile) {
    TempDrive c;
    record::Writer().text("old").save("c:\\keep.txt");
    std::filesystem::create_directory(c.dir / "keep.txt.dir");
    // A target that cannot be replaced: a folder of that name.
    EXPECT_EQ(errorOf([] { record::Writer().text("new").save("c:\\keep.txt.dir"); }),
              rt::Err::PathFileAccess);
    // A folder that may not be written: permissions bind an ordinary user only.
    child::giveToOrdinaryUser(c.dir);
    std::filesystem::permissions(c.dir, std::filesystem::perms::owner_read |
                                            std::filesystem::perms::owner_exec);
    EXPECT_HOLDS_IN_CHILD(
        true, [] { EXPECT_THROW(record::Writer().text("new").save("c:\\keep.txt"), rt::RtError); });
    std::filesystem::permissions(c.dir, std::filesystem::perms::owner_all);
    record::Reader r("c:\\keep.txt");
    EXPECT_EQ(r.text(), "old");
    for (auto &e : std::filesystem::directory_iterator(c.dir))
        EXPECT_EQ(e.path().filename().string().find("nencho-"), std::string::npos) << e.path();
}

TEST(Amounts, FormatPattern) {
    struct Case {
        int64_t v;
        const char *text;
    } cases[] = {{0, ""},
                 {5, "5"},
                 {999, "999"},
                 {1000, "1,000"},
                 {42098, "42,098"},
                 {-1234, "-1,234"},
                 {1234567, "1,234,567"},
                 {2147483647, "2,147,483,647"}};
    for (auto &c : cases)
        EXPECT_EQ(num::formatAmount(c.v), c.text) << c.v;
}

TEST(Amounts, ReadingABox) {
    struct Case {
        const char *text;
        int32_t v;
    } cases[] = {{"12.5", 12},
                 {"13.5", 14},
                 {"1,234", 1234},
                 {" 42 ", 42},
                 {"-1,234", -1234},
                 {"+7", 7},
                 {"0.5", 0},
                 {"1.5", 2},
                 {"2.51", 3},
                 {"-2.5", -2},
                 {"2147483647", 2147483647}};
    for (auto &c : cases)
        EXPECT_EQ(num::readLong(c.text), c.v) << c.text;
    for (const char *bad : {"", " ", "abc", "1a", "1.2.3", "-"})
        EXPECT_EQ(errorOf([&] { num::readLong(bad); }), rt::Err::TypeMismatch) << bad;
    EXPECT_EQ(errorOf([] { num::readLong("2147483648"); }), rt::Err::Overflow);
    EXPECT_EQ(errorOf([] { num::readInt("32768"); }), rt::Err::Overflow);
    EXPECT_EQ(num::readInt("-32768"), -32768);
    EXPECT_EQ(num::readLongOr0(""), 0);
    // Typed amounts: blank or text counts as 0, but a number out of range is never taken as 0.
    EXPECT_EQ(num::readAmountOr0("abc"), 0);
    EXPECT_EQ(num::readAmountOr0("1,234"), 1234);
    EXPECT_EQ(errorOf([] { num::readAmountOr0("2147483648"); }), rt::Err::Overflow);
    EXPECT_EQ(num::readCountOr0(""), 0);
    EXPECT_EQ(errorOf([] { num::readCountOr0("40000"); }), rt::Err::Overflow);
}

// Full-width digits and signs as an input method types them, and the stored-box readers that
// keep an empty box at 0 but refuse a text that is no number.
TEST(Amounts, TypedFullWidthAndStoredBoxes) {
    struct Case {
        const char *text;
        int32_t v;
    } cases[] = {{"３００，０００", 300000},
                 {"－１，２３４", -1234},
                 {"\xE2\x88\x92"
                  "５",
                  -5},
                 {"＋７", 7},
                 {"１２．５", 12},
                 {"１３．５", 14},
                 {"　４２　", 42},
                 {"0１2", 12}};
    for (auto &c : cases) {
        EXPECT_EQ(num::readLong(c.text), c.v) << c.text;
        EXPECT_EQ(num::readStoredAmount(c.text), c.v) << c.text;
    }
    EXPECT_EQ(num::readStoredCount("３"), 3);
    for (const char *empty : {"", " ", "　", "　 　"}) {
        EXPECT_EQ(num::readStoredAmount(empty), 0) << empty;
        EXPECT_EQ(num::readStoredCount(empty), 0) << empty;
    }
    for (const char *bad :
         {"abc", "1e9", "３０万", "1 000", "３００　０００", "¥100", "１２ａ", "--1"}) {
        EXPECT_EQ(errorOf([&] { num::readStoredAmount(bad); }), rt::Err::TypeMismatch) << bad;
        EXPECT_EQ(errorOf([&] { num::readStoredCount(bad); }), rt::Err::TypeMismatch) << bad;
        // The loose readers still count such a box as 0.
        EXPECT_EQ(num::readAmountOr0(bad), 0) << bad;
    }
    EXPECT_EQ(errorOf([] { num::readStoredAmount("２１４７４８３６４８"); }), rt::Err::Overflow);
    EXPECT_EQ(errorOf([] { num::readStoredCount("40000"); }), rt::Err::Overflow);
}

TEST(Keys, NamesOfFiles) {
    EXPECT_EQ(keys::employeeKey(1, 5), 105);
    EXPECT_EQ(keys::employeeFilePath(105), "c:\\年末調整\\個人名\\105.txt");
    EXPECT_EQ(keys::yearFilePath("H19", 105, 0), "c:\\年末調整\\H19年末調整\\1050.txt");
    EXPECT_EQ(keys::yearFilePath("H19", 105, 5), "c:\\年末調整\\H19年末調整\\1055.txt");
    EXPECT_EQ(keys::slipNumber(105, 4), 1050004);
    EXPECT_EQ(keys::employeeKey(999, 99), 99999);
    EXPECT_EQ(keys::yearFileNumber(99999, 5), 999995);
    EXPECT_EQ(keys::slipPath("H19", 99999, 12), "c:\\年末調整\\H19年末調整\\999990012.txt");
    // Company codes above 327 work on every screen: the key is 32-bit everywhere.
    EXPECT_EQ(keys::employeeKey(328, 1), 32801);
    EXPECT_EQ(keys::taxYearFolder(""), "c:\\年末調整\\年末調整\\");
    EXPECT_EQ(keys::companyFilePath(45), "c:\\年末調整\\年調法人名\\45.txt");
    EXPECT_EQ(keys::listCode(5), "05");
    EXPECT_EQ(keys::listCode(120), "120");
}

TEST(Keys, PreviousTaxYear) {
    const std::pair<const char *, const char *> cases[] = {
        {"H19", "H18"},
        {"H10", "H9"},
        {"H2", "H1"},
        // Not a tag: the year before the program's own.
        {"", "H18"},
        {"H1", "H18"},
        {"19", "H18"},
        {"Hx", "H18"},
        {"H", "H18"}};
    for (auto [tag, previous] : cases)
        EXPECT_EQ(keys::previousTaxYearTag(tag), previous) << tag;
}

TEST(DriveMap, PathsResolveThroughTheMap) {
    TempDrive c;
    auto p = drive::DriveMap::instance().resolve("c:\\年末調整\\個人名\\105.txt");
    EXPECT_EQ(p, c.dir / "年末調整" / "個人名" / "105.txt");
    EXPECT_EQ(errorOf([] { drive::DriveMap::instance().resolve("q:\\x"); }), rt::Err::PathNotFound);
    // Every part stays inside the mapped folder: no way up, no "/" that starts another path.
    for (const char *out : {"c:\\..\\etc", "c:..", "c:/tmp/x", "c:\\年末調整/../..\\x",
                            "c:\\a\\/etc\\passwd", "c:\\a/b", "c:\\a\\..\\..\\b"})
        EXPECT_EQ(errorOf([&] { drive::DriveMap::instance().resolve(out); }), rt::Err::BadFileName)
            << out;
    EXPECT_EQ(drive::DriveMap::instance().resolve("c:年末調整"), c.dir / "年末調整");
    EXPECT_EQ(drive::DriveMap::instance().resolve("c:\\a\\.\\b..c"), c.dir / "a" / "b..c");
    // Empty parts add nothing: the same path, character for character.
    for (auto [win, real] : {std::pair{"c:", c.dir},
                             {"c:\\", c.dir},
                             {"c:\\年末調整\\", c.dir / "年末調整"},
                             {"c:\\a\\\\b", c.dir / "a" / "b"}})
        EXPECT_EQ(drive::DriveMap::instance().resolve(win).native(), real.native()) << win;
    EXPECT_EQ(errorOf([] { files::createFolder("c:\\a\\b"); }), rt::Err::PathNotFound);
    files::createFolder("c:\\a");
    EXPECT_EQ(errorOf([] { files::createFolder("c:\\a"); }), rt::Err::FileExists);
    files::createNewFile("c:\\a\\n.txt");
    EXPECT_EQ(errorOf([] { files::createNewFile("c:\\a\\n.txt"); }), rt::Err::FileExists);
    files::kill("c:\\a\\n.txt");
    EXPECT_EQ(errorOf([] { files::kill("c:\\a\\n.txt"); }), rt::Err::FileNotFound);
}

// Bytes that do not convert are replaced where they stand, also in the middle of a file and
// right before a line end; the lines around them and the line ends stay as they are.
TEST(RecordFile, DecodingKeepsLinesAroundBytesThatDoNotConvert) {
    const std::string yobi = cp932::fromUtf8("予備1"); // its trail byte 0x5C is ASCII
    const std::string bad = "\xEF\xBF\xBD";            // U+FFFD
    struct Case {
        std::string bytes;
        std::vector<std::string> lines;
    } cases[] = {
        {"", {}},
        {"1\r\n2\r\n", {"1", "2"}},
        {"1\n2", {"1", "2"}},                    // lone LF, no line end at the close
        {"1\r\n2\r", {"1", "2"}},                // a last CR without LF
        {"\r\n\r\n5\r\n", {"", "", "5"}},        // empty lines
        {"a\rb\r\n", {"a\rb"}},                  // a CR inside a line stays
        {"1\r\n\x81\r\n3\r\n", {"1", bad, "3"}}, // a lead byte alone before CR LF
        {"1\r\n\x81\n3\r\n", {"1", bad, "3"}},   // ... and before a lone LF
        {"1\r\n2\x81", {"1", "2" + bad}},        // ... and at the very end
        {"A\xFF"
         "B\r\n" +
             yobi + "\r\n",
         {"A" + bad + "B", "予備1"}},
        {yobi + "\r\n\x80\xFD\r\n7\r\n", {"予備1", bad + bad, "7"}},
        {"12\r\n-5\r\n\"\x81\"\r\n" + yobi + "\r\n", {"12", "-5", "\"" + bad + "\"", "予備1"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(record::decodeLines(c.bytes), c.lines) << testing::PrintToString(c.bytes);
}

// Lines converted one by one, when looked at, give what converting the whole file gives cut
// at its line ends; the first byte that does not convert is found without converting; a
// list's text cut from the bytes is the text cut from the converted line; and a view of a
// line stays good while the other lines are converted.
TEST(RecordFile, LinesConvertedOnTheirOwnMatchTheWholeFile) {
    const char alphabet[] = {'\r',   '\n',   'a',    '1',    '"',    '\x5C', ',',
                             '\x81', '\x82', '\x97', '\x94', '\xF5', '\xA0', ' ',
                             '\xB1', '\xE0', '\xFC', '\xFF', '\x40', '\x7F'};
    uint32_t seed = 12345;
    auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
    for (int round = 0; round < 3000; ++round) {
        std::string bytes;
        for (size_t n = next() % 24; n > 0; --n)
            bytes += alphabet[next() % sizeof alphabet];
        size_t wholeBad = 0;
        const std::string whole = cp932::toUtf8(bytes, &wholeBad);
        std::vector<std::string> expected;
        for (size_t i = 0; i < whole.size();) {
            size_t j = whole.find('\n', i);
            size_t end = j == std::string::npos ? whole.size() : j;
            size_t len = end - i;
            if (len > 0 && whole[i + len - 1] == '\r') --len;
            expected.push_back(whole.substr(i, len));
            if (j == std::string::npos) break;
            i = j + 1;
        }
        size_t firstBad = 0;
        const record::Lines lines(bytes, &firstBad);
        EXPECT_EQ(firstBad, wholeBad) << testing::PrintToString(bytes);
        ASSERT_EQ(lines.size(), expected.size()) << testing::PrintToString(bytes);
        std::vector<std::string_view> views(lines.size());
        for (size_t i = lines.size(); i-- > 0;)
            views[i] = lines[i];
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(views[i], expected[i]) << testing::PrintToString(bytes);
            EXPECT_EQ(lines.text(i), record::textValue(expected[i]))
                << testing::PrintToString(bytes);
        }
    }
}

// The platform's own conversion, a byte that does not convert replaced on its own: what the
// decoding must give byte for byte.
std::string platformToUtf8(std::string_view in, size_t &firstBad) {
    static iconv_t cd = iconv_open("UTF-8", "CP932");
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    firstBad = std::string_view::npos;
    std::string out;
    char *src = const_cast<char *>(in.data());
    size_t left = in.size();
    while (left > 0) {
        char buf[256];
        char *dst = buf;
        size_t room = sizeof buf;
        const size_t r = iconv(cd, &src, &left, &dst, &room);
        out.append(buf, size_t(dst - buf));
        if (r == size_t(-1) && errno != E2BIG) {
            if (firstBad == std::string_view::npos) firstBad = size_t(src - in.data());
            out += "\xEF\xBF\xBD";
            ++src;
            --left;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    return out;
}

// Every one- and two-byte input, each lead byte before every byte and a line end, and long
// random runs: the conversion gives what the platform gives, and the same first bad byte.
TEST(RecordFile, ConversionMatchesThePlatform) {
    auto same = [](const std::string &bytes) {
        size_t want = 0, got = 0;
        const std::string expected = platformToUtf8(bytes, want);
        const std::string actual = cp932::toUtf8(bytes, &got);
        if (actual == expected && got == want && cp932::firstUnconvertible(bytes) == want)
            return true;
        ADD_FAILURE() << testing::PrintToString(bytes);
        return false;
    };
    for (int a = 0; a < 256; ++a) {
        if (!same(std::string(1, char(a)))) return;
        for (int b = 0; b < 256; ++b) {
            const std::string two = {char(a), char(b)};
            if (!same(two) || !same(two + "\r\n") || !same("x" + two)) return;
        }
    }
    uint32_t seed = 777;
    auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
    for (int round = 0; round < 2000; ++round) {
        std::string bytes;
        for (size_t n = next() % 64; n > 0; --n)
            bytes += char(next() % 3 == 0 ? 0x20 + next() % 0x60 : 0x80 + next() % 0x80);
        if (!same(bytes)) return;
    }
}

// Numbers read as the box reader reads them, the plain decimal that writers store included.
TEST(RecordFile, NumberLines) {
    struct Case {
        const char *line;
        int32_t value;
        std::optional<rt::Err> error;
    } cases[] = {
        {"123", 123, std::nullopt},
        {"-5", -5, std::nullopt},
        {"007", 7, std::nullopt},
        {"-0", 0, std::nullopt},
        {"2147483647", 2147483647, std::nullopt},
        {"-2147483648", -2147483647 - 1, std::nullopt},
        {"2147483648", 0, rt::Err::Overflow},
        {"-2147483649", 0, rt::Err::Overflow},
        {"99999999999999999999", 0, rt::Err::Overflow},
        {"000000000000000000001", 1, std::nullopt},
        {"12,345", 12345, std::nullopt},
        {" 5 ", 5, std::nullopt},
        {"2.5", 2, std::nullopt},
        {"-", 0, rt::Err::TypeMismatch},
        {"", 0, rt::Err::TypeMismatch},
        {"1a", 0, rt::Err::TypeMismatch},
        {"\"5\"", 0, rt::Err::TypeMismatch},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        if (!c.error)
            EXPECT_EQ(record::numberValue(c.line), c.value);
        else
            EXPECT_EQ(errorOf([&] { record::numberValue(c.line); }), *c.error);
    }
}
