#include "ScriptRunner.h"
#include "TempDrive.h"
#include "common/App.h"
#include "store/RecordFile.h"
#include "common/Screen.h"

#include <gtest/gtest.h>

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

} // namespace
