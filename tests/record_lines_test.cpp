// How the lines of a record file become texts and values: code page 932 both ways against a
// conversion made character by character, each line converted once and afresh for new bytes,
// the values of older unquoted texts and of full-width figures, and the rule that spots a
// file saved as UTF-8.
#include "store/Cp932.h"
#include "store/Kind.h"
#include "store/RecordFile.h"
#include "store/RtError.h"
#include "store/Store.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One character in both encodings, as the tables of code page 932 give it; "?" where code page
// 932 has no such character.
struct Char {
    const char *name;
    std::string utf8, cp932;
};

const Char Ascii{"A", "A", "A"};
const std::vector<Char> &specials() {
    static const std::vector<Char> all = {
        {"katakana with an ASCII trail byte", "ソ", "\x83\x5C"},
        {"half-width katakana", "ｿ", "\xBF"},
        {"kanji", "山", "\x8E\x52"},
        {"kanji with an ASCII trail byte", "予", "\x97\x5C"},
        {"full-width figure", "３", "\x82\x52"},
        {"two-byte UTF-8 without a code page 932 character", "é", "?"},
        {"three-byte UTF-8 without one", "€", "?"},
        {"four-byte UTF-8 without one", "😀", "?"},
    };
    return all;
}

// Plain ASCII letters, `n` of them.
std::string letters(size_t n, char from = 'A') {
    std::string s;
    for (size_t i = 0; i < n; ++i)
        s += char(from + i % 26);
    return s;
}

size_t firstHighByte(const std::string &s) {
    for (size_t i = 0; i < s.size(); ++i)
        if (static_cast<unsigned char>(s[i]) >= 0x80) return i;
    return s.size();
}

// A character that is not ASCII at every offset modulo 8 (and beyond a word), alone, before
// more ASCII, and twice: the ASCII runs taken a word at a time must stop exactly where a byte
// by byte look stops, and both conversions give what converting each character gives.
TEST(CodePage932, EveryOffsetMatchesACharacterByCharacterConversion) {
    for (const Char &c : specials()) {
        for (size_t before = 0; before <= 17; ++before) {
            for (size_t after = 0; after <= 9; ++after) {
                for (bool twice : {false, true}) {
                    SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(before) + " before, " +
                                 std::to_string(after) + " after" + (twice ? ", twice" : ""));
                    std::string utf8 = letters(before) + c.utf8 + letters(after, 'a');
                    std::string cp932 = letters(before) + c.cp932 + letters(after, 'a');
                    if (twice) {
                        utf8 += letters(before % 8) + c.utf8;
                        cp932 += letters(before % 8) + c.cp932;
                    }
                    EXPECT_EQ(cp932::asciiPrefix(utf8), firstHighByte(utf8));
                    EXPECT_EQ(cp932::asciiPrefix(cp932), firstHighByte(cp932));
                    EXPECT_EQ(cp932::fromUtf8(utf8), cp932);
                    if (c.cp932 == "?") continue;
                    EXPECT_EQ(cp932::toUtf8(cp932), utf8);
                    EXPECT_EQ(cp932::firstUnconvertible(cp932), std::string::npos);
                    // A record line shows the text, never the file's bytes.
                    const record::Lines lines(cp932 + "\r\n" + cp932 + "\r\n");
                    ASSERT_EQ(lines.size(), 2u);
                    EXPECT_EQ(lines[0], utf8);
                    EXPECT_EQ(lines.text(1), utf8);
                }
            }
        }
    }
    // A byte that is no code page 932 at every offset is found where it stands.
    for (size_t before = 0; before <= 17; ++before) {
        const std::string bytes = letters(before) + "\x81" + "\r\n" + letters(3);
        EXPECT_EQ(cp932::firstUnconvertible(bytes), before);
        EXPECT_EQ(cp932::toUtf8(bytes), letters(before) + "\xEF\xBF\xBD\r\n" + letters(3));
    }
}

// A character code page 932 cannot hold is written as one "?", whatever the length of its
// UTF-8 sequence; the characters around it stay as they are.
TEST(CodePage932, CharactersItCannotHoldBecomeOneQuestionMark) {
    const struct {
        const char *utf8;
        std::string cp932;
    } cases[] = {
        {"Renée", "Ren?e"},
        {"ßa", "?a"},
        {"a€", "a?"},
        {"€€", "??"},
        {"山€川", "\x8E\x52?\x90\xEC"},
        {"한국", "??"},
        {"😀😀x", "??x"},
        {"é€😀ソ", "???\x83\x5C"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(cp932::fromUtf8(c.utf8), c.cp932);
        // So does a record's text.
        EXPECT_EQ(record::Writer().text(c.utf8).bytes(), "\"" + c.cp932 + "\"\r\n");
    }
}

// Each line is converted once however often it is looked at, and lines assigned again are
// converted from their own bytes, never from a conversion of the bytes before.
TEST(RecordLines, EachLineConvertedOnceAndAfreshForNewBytes) {
    const std::string first = cp932::fromUtf8("\"山田\"\r\n\"川口\"\r\n12\r\n");
    const std::string second = cp932::fromUtf8("\"予備\"\r\n\"ソ\"\r\n３\r\n");
    record::Lines lines(first);
    const std::string_view view = lines[0];
    EXPECT_EQ(lines[0], "\"山田\"");
    EXPECT_EQ(lines[1], "\"川口\"");
    EXPECT_EQ(lines[0], "\"山田\"");
    EXPECT_EQ(view, "\"山田\""); // still good after the other line was converted
    lines.assign(second);
    EXPECT_EQ(lines[0], "\"予備\"");
    EXPECT_EQ(lines[1], "\"ソ\"");
    EXPECT_EQ(lines[2], "３");
    ASSERT_TRUE(lines.assignPlain(first, "TTN"));
    EXPECT_EQ(lines[0], "\"山田\"");
    EXPECT_EQ(lines[1], "\"川口\"");
    EXPECT_EQ(lines[1], "\"川口\"");
    lines.keep(1);
    lines.assign(second);
    EXPECT_EQ(lines[1], "\"ソ\"");
    EXPECT_EQ(lines[0], "\"予備\"");
}

// Texts as a reader takes them: between the quotes as they stand, or (older files) unquoted up
// to the first comma with the blanks around trimmed. The same from the file's bytes.
TEST(RecordLines, TextValuesOfQuotedAndOlderUnquotedLines) {
    const struct {
        const char *line, *value;
    } cases[] = {
        {"\"山田　太郎\"", "山田　太郎"},
        {"\"  a  \"", "  a  "},
        {"\"\"", ""},
        {"\"ab\"cd", "ab"},
        {"\"ab", "ab"},
        {"山田", "山田"},
        {"  山田  ", "山田"},
        {" 山田 太郎 ", "山田 太郎"},
        {"山田,太郎", "山田"},
        {"  a , b", "a"},
        {"   ", ""},
        {"", ""},
        {",x", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(record::textValue(c.line), c.value);
        const record::Lines lines(cp932::fromUtf8(std::string(c.line) + "\r\n"));
        EXPECT_EQ(lines.text(0), c.value);
    }
}

// Full-width figures, signs and separators, as an input method types them into a file, are
// the number they show: the record is whole and the reader takes the value.
TEST(RecordLines, FullWidthFiguresAreTheirNumber) {
    const struct {
        const char *line;
        int32_t value;
    } cases[] = {
        {"１２３", 123}, {"３１０，０００", 310000}, {"－５", -5}, {"　７　", 7}, {"12３", 123},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        std::vector<std::string> lines = {"4", c.line, "0", "0", "0", "0", "0", "0"};
        const store::Read r =
            store::judge(store::payRecord("H19", 105, 4), record::fileBytes(lines));
        EXPECT_TRUE(r.whole()) << r.reason;
        int32_t month = 0, pay = 0;
        EXPECT_TRUE(r.values([&](record::Reader &in) {
            month = in.num();
            pay = in.num();
        }));
        EXPECT_EQ(month, 4);
        EXPECT_EQ(pay, c.value);
    }
}

// A file saved as UTF-8 is told by its sequences of three bytes (kana and kanji): half-width
// katakana in code page 932, which can pair up as two-byte UTF-8 sequences, do not make it one.
TEST(RecordLines, OnlyThreeByteSequencesMarkAFileAsUtf8) {
    const store::RecordId remarks = store::yearRecord("H19", 105, store::SpecialRemarks);
    const struct {
        const char *name;
        std::string bytes;
        bool whole;
        const char *first; // the first text as read; "" where it cannot be read
    } cases[] = {
        {"half-width katakana pairing as UTF-8", "\"\xC3\xA8\"\r\n\"\xC3\xA9\xC2\xB1\"\r\n", true,
         "ﾃｨ"},
        {"half-width katakana", cp932::fromUtf8("\"ｱｲｳ\"\r\n\"\"\r\n"), true, "ｱｲｳ"},
        {"code page 932 kanji", cp932::fromUtf8("\"山田\"\r\n\"\"\r\n"), true, "山田"},
        {"UTF-8 kanji", "\"山田\"\r\n\"\"\r\n", false, ""},
        // Once the file is UTF-8, only its plain ASCII lines can be trusted.
        {"UTF-8 kanji after pairing katakana", "\"\xC3\xA8\"\r\n\"山\"\r\n", false, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const store::Read r = store::judge(remarks, c.bytes);
        EXPECT_EQ(r.whole(), c.whole) << r.reason;
        std::string first;
        r.values([&](record::Reader &in) { first = in.text(); });
        EXPECT_EQ(first, c.first);
    }
}

} // namespace

// Whether a line is a number is judged without raising; it says exactly whether a reader takes
// the line as a number.
TEST(RecordLines, ANumberIsJudgedAsTheReaderTakesIt) {
    for (const char *line :
         {"0",          "-5",          "123456789",   "1234567890", "2147483647",
          "2147483648", "-2147483648", "-2147483649", "1,234",      " 12 ",
          "12.5",       "１２３",      "－７",        "",           "-",
          "x",          "12x",         "\"12\"",      "1.2.3",      "9999999999999",
          "+",          "+3",          "\t4\t",       "1 2"}) {
        SCOPED_TRACE(line);
        bool reads = true;
        try {
            record::numberValue(line);
        } catch (const rt::RtError &) {
            reads = false;
        }
        EXPECT_EQ(record::isNumber(line), reads);
    }
}
