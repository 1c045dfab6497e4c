#include "ScriptRunner.h"
#include "TempDrive.h"
#include "common/App.h"
#include "store/RecordFile.h"
#include "common/Screen.h"
#include "store/StoredText.h"
#include "store/Utf8.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

const std::string Year = "c:\\年末調整\\H19年末調整\\";

// A one-line box never holds a line break, whichever road the text comes by: typed or pasted
// in the front end, pushed by another screen or by a script.
TEST(StoredTexts, LineBreaksInABoxBecomeBlanksExceptInMultiLineBoxes) {
    TempDrive c;
    ScriptRunner r;
    r.start();
    ui::Screen &spouse = r.app->form("Form16");
    auto &name = static_cast<ui::TextBox &>(spouse.control("Text6"));
    struct Case {
        const char *typed, *kept;
    } cases[] = {{"山田\r\n花子", "山田 花子"},  {"山田\r花子", "山田 花子"},
                 {"山田\n花子", "山田 花子"},    {"\r\n\r\n", "  "},
                 {"山田\n\r花子", "山田  花子"}, {"山田　花子", "山田　花子"}};
    for (const Case &c : cases) {
        name.pushText(c.typed);
        EXPECT_EQ(name.text(), c.kept) << c.typed;
        name.setText(c.typed);
        EXPECT_EQ(name.text(), c.kept) << c.typed;
    }
    // The dependants screen's note box is multi-line: it keeps its line ends.
    auto &note = static_cast<ui::TextBox &>(r.app->form("Form5").control("Text49"));
    note.setText("一行目\r\n二行目");
    EXPECT_EQ(note.text(), "一行目\r\n二行目");
}

// A line break pasted into a stored box used to be written as it was and shift every later
// line of the record; it is stored as a blank and the record keeps its length.
TEST(StoredTexts, APastedLineBreakIsStoredAsABlank) {
    TempDrive c;
    ScriptRunner r;
    ASSERT_TRUE(r.run(R"(mkdir "c:\年末調整\H19年末調整"
press Form16.Command36
push Form16.Text161 "1"
push Form16.Text162 "5")"))
        << r.failure;
    r.app->form("Form16").control("Text6").pushText("山田\r\n花子");
    ASSERT_TRUE(r.run("press Form16.Command3\nexpect-no-message")) << r.failure;
    std::vector<std::string> lines = record::readLines(Year + "1055.txt");
    ASSERT_EQ(lines.size(), 22u);
    EXPECT_EQ(lines[5], "\"山田 花子\"");
    EXPECT_EQ(lines[6], "0");
}

// Every screen that stores a typed text refuses a double quote in it, naming the box, and
// writes nothing: the text would come back cut at the quote. The registers always did; the
// insurance, dependants, spouse and ledger screens stored it silently.
TEST(StoredTexts, EverySavingScreenRefusesADoubleQuote) {
    struct Case {
        const char *setup;  // script lines before the quoted text is typed
        const char *box;    // the box typed into
        const char *save;   // the button that stores it
        const char *title;  // of the message
        const char *prompt; // of the message
        const char *record; // the file that must not be written
    } cases[] = {
        {"press Form4.Command36\npush Form4.Text161 \"1\"\npush Form4.Text162 \"5\"",
         "Form4.Text16", "Form4.Command1", "保険等",
         "生命保険2の保険会社等に「\"」（二重引用符）は使えません。", "1051.txt"},
        {"press Form4.Command36\npush Form4.Text161 \"1\"\npush Form4.Text162 \"5\"",
         "Form4.Text61", "Form4.Command1", "保険等",
         "損害保険1の契約者に「\"」（二重引用符）は使えません。", "1051.txt"},
        {"press Form5.Command36\npush Form5.Text161 \"1\"\npush Form5.Text162 \"5\"",
         "Form5.Text13", "Form5.Command3", "扶養控除等",
         "配偶者の氏名に「\"」（二重引用符）は使えません。", "1052.txt"},
        {"press Form5.Command36\npush Form5.Text161 \"1\"\npush Form5.Text162 \"5\"",
         "Form5.Text24", "Form5.Command3", "扶養控除等",
         "扶養親族1の氏名に「\"」（二重引用符）は使えません。", "1052.txt"},
        {"press Form16.Command36\npush Form16.Text161 \"1\"\npush Form16.Text162 \"5\"",
         "Form16.Text6", "Form16.Command3", "配偶者特別控除・住宅取得控除",
         "配偶者の氏名に「\"」（二重引用符）は使えません。", "1055.txt"},
        {"press Form2.Command36\npush Form2.Text161 \"1\"\npush Form2.Text162 \"5\"",
         "Form2.Text38", "Form2.Command22", "源泉徴収簿",
         "4月の支給日に「\"」（二重引用符）は使えません。", "1050.txt"},
        {"press Form2.Command36\npush Form2.Text161 \"1\"\npush Form2.Text162 \"5\"",
         "Form2.Text146", "Form2.Command22", "源泉徴収簿",
         "賞与3の日に「\"」（二重引用符）は使えません。", "1050.txt"},
        {"push Form6.Text1 \"1\"\npush Form6.Text5 \"5\"", "Form6.Text7", "Form6.Command3",
         "個人登録", "氏名に「\"」（二重引用符）は使えません。", "c:\\年末調整\\個人名\\105.txt"},
        {"push Form11.Text1 \"1\"", "Form11.Text3", "Form11.Command4", "会社登録",
         "法人名に「\"」（二重引用符）は使えません。", "c:\\年末調整\\年調法人名\\1.txt"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.box) + " " + c.save);
        TempDrive drive;
        ScriptRunner r;
        std::string record = c.record;
        if (record.find('\\') == std::string::npos) record = Year + record;
        const std::string script =
            std::string("mkdir \"c:\\年末調整\\H19年末調整\"\n") + c.setup + "\npush " + c.box +
            " \"山田\\\"一郎\"\npress " + c.save + "\nexpect-message 48 \"" + c.title + "\" \"" +
            std::string(c.prompt).replace(std::string(c.prompt).find('"'), 1, "\\\"") +
            "\"\nexpect-no-message\nexpect-no-file \"" + record + "\"";
        EXPECT_TRUE(r.run(script)) << r.failure;
    }
}

// The other program's company file is the one road by which a text reaches a box without
// being typed and without the judging every record's read gets: a byte in it that is not code
// page 932 would come into the box as a stand-in and be stored as "?". The recall is refused,
// naming the field, as one holding a double quote is.
TEST(StoredTexts, ARecalledTextOfBytesNotInTheCodePageIsRefused) {
    TempDrive drive;
    ScriptRunner r;
    std::filesystem::create_directories(drive.dir / "法人税" / "法人名");
    {
        std::ofstream out(drive.dir / "法人税" / "法人名" / "7.txt", std::ios::binary);
        out << "7\r\n0\r\n13\r\n1\r\n1\r\n13\r\n12\r\n31\r\n\"\"\r\n\"\x8a\x94\xfd\"\r\n"
               "\"\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n0\r\n0\r\n0\r\n";
    }
    ASSERT_TRUE(r.run(R"(start
press Form1.Command5
push Form11.Text1 "7"
press Form11.Command11
expect-message 48 "法人税ファイルより呼出" "法人税ファイルの法人名にコードページ932の文字でないものが含まれているため、呼び出せません。"
expect-no-message
expect Form11.Text1 ""
expect Form11.Text3 ""
press Form11.Command4
expect-message 48 "会社登録" "会社コードは 1 から 999 までの数字で入力してください。")"))
        << r.failure;
}

// The twin of the table above for characters code page 932 has not: pasted into any box the
// clerk can type into on a saving screen, such a character either is refused by the save,
// naming it, with the box keeping every character pasted and nothing written, or is not
// stored as a text at all. It never comes back as "?" (113 of 124 boxes stored it so).
struct SavingScreen {
    const char *screen;
    const char *setup; // script lines that make the screen an employee's (or a company's)
    const char *save;
    size_t refusing; // how many of the boxes the clerk can type into hold a stored text
};

void PrintTo(const SavingScreen &s, std::ostream *os) {
    *os << s.screen;
}

class UnholdableCharacters : public ::testing::TestWithParam<SavingScreen> {};

// Every file on the drive, by path, with its bytes.
std::map<std::string, std::string> filesOn(const std::filesystem::path &dir) {
    std::map<std::string, std::string> out;
    for (const auto &e : std::filesystem::recursive_directory_iterator(dir))
        if (e.is_regular_file()) {
            std::ifstream in(e.path(), std::ios::binary);
            out[e.path().string()] = {std::istreambuf_iterator<char>(in), {}};
        }
    return out;
}

TEST_P(UnholdableCharacters, ArePastedIntoEveryBoxAndNeverStoredAsAQuestionMark) {
    const SavingScreen &p = GetParam();
    // The issue's names, a Latin letter, an emoji and a combining mark; a box too short for
    // the text takes the character alone.
    const std::string texts[] = {"森鷗外", "𠮷田", "café", "笑顔😀", "e\u0301"};
    // The company 甲社 and its employee 1, chosen on the main screen; the screen opened
    // from the menu.
    const std::string setup =
        std::string(
            R"(file "c:\年末調整\年調法人名\1.txt" 1 0 19 4 1 20 3 31 "\"コウシャ\"" "\"甲社\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" 0 0 0 "予備1" "予備2" "予備3" "予備4" "予備5" "予備6" "予備7" "予備8" "予備9" "予備10" "予備11" "予備12"
file "c:\年末調整\個人名\101.txt" 1 "\"ヤマダ\"" "\"山田\"" "\"東京都\"" "\"昭和\"" 45 3 12 "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"給与\"" "\"\"" "\"\"" "予備2" "予備3" "予備4" "予備5" "予備6" "予備7" "予備8" "予備9" "予備10" "予備11" "予備12"
mkdir "c:\年末調整\H19年末調整"
start
pick Form1.List1 0
pick Form1.List2 0
)") + p.setup +
        "\n";
    std::vector<std::string> boxes;
    {
        TempDrive drive;
        ScriptRunner r;
        ASSERT_TRUE(r.run(setup)) << r.failure;
        for (const auto &c : r.app->form(p.screen).controls())
            if (c->kind == ui::Kind::Text && !c->look.locked && c->canHoldFocus())
                boxes.push_back(c->name);
    }
    size_t refused = 0;
    for (size_t i = 0; i < boxes.size(); ++i) {
        TempDrive drive;
        ScriptRunner r;
        ASSERT_TRUE(r.run(setup)) << r.failure;
        auto &box = static_cast<ui::TextBox &>(r.app->form(p.screen).control(boxes[i]));
        std::string typed = texts[i % std::size(texts)];
        if (box.look.maxLength > 0 && utf8::characterCount(typed) > size_t(box.look.maxLength))
            typed = "鷗";
        SCOPED_TRACE(std::string(p.screen) + "." + boxes[i] + " " + typed);
        const auto before = filesOn(drive.dir);
        const size_t told = r.platform.messages.size();
        ASSERT_TRUE(r.run("paste " + std::string(p.screen) + "." + boxes[i] + " \"" + typed +
                          "\"\npress " + p.save))
            << r.failure;
        const auto after = filesOn(drive.dir);
        for (const auto &[path, bytes] : after)
            EXPECT_EQ(bytes.find('?'), std::string::npos) << path;
        // Refused: one message, naming the box and the character; the box keeps it all and
        // nothing is written. (An amount box may refuse a text for a reason of its own.)
        const std::string end = "に" + stored::named(stored::unholdable(typed)) +
                                "は使えません（記録の文字コード、コードページ932にない文字です）。";
        std::vector<HeadlessPlatform::Message> refusals;
        for (size_t m = told; m < r.platform.messages.size(); ++m) {
            const std::string &prompt = r.platform.messages[m].prompt;
            if (prompt.size() > end.size() &&
                prompt.compare(prompt.size() - end.size(), end.size(), end) == 0)
                refusals.push_back(r.platform.messages[m]);
        }
        if (refusals.empty()) continue;
        ++refused;
        EXPECT_EQ(refusals.size(), 1u);
        EXPECT_EQ(refusals[0].style, 48);
        EXPECT_EQ(box.text(), typed);
        EXPECT_EQ(after, before);
    }
    EXPECT_EQ(refused, p.refusing);
}

INSTANTIATE_TEST_SUITE_P(
    StoredTexts, UnholdableCharacters,
    // The ledger's date boxes hold a month or a day alone: they refuse such a text where it is
    // typed, before any save (ledger_date_boxes.nsc), and no box of the ledger is left to refuse
    // it at the save.
    ::testing::Values(SavingScreen{"Form2", "press Form1.Command1", "Form2.Command22", 0},
                      SavingScreen{"Form4", "press Form1.Command3", "Form4.Command1", 44},
                      SavingScreen{"Form5", "press Form1.Command4", "Form5.Command3", 41},
                      SavingScreen{"Form16", "press Form1.Command21", "Form16.Command3", 2},
                      // A new employee and a new company.
                      SavingScreen{"Form6", "press Form1.Command13\npush Form6.Text5 \"2\"",
                                   "Form6.Command3", 10},
                      SavingScreen{"Form11", "press Form1.Command5\npush Form11.Text1 \"2\"",
                                   "Form11.Command4", 3}),
    [](const ::testing::TestParamInfo<SavingScreen> &i) { return std::string(i.param.screen); });

} // namespace
