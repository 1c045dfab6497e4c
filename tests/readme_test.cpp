// The README tells a new user what the program is and how to take the first steps with it;
// what it says of the screens (the editions of the rates and tables, the buttons, the
// messages, what a button does) must be what the program does.
#include "BothRoads.h"
#include "common/App.h"
#include "store/Kind.h"
#include "store/Layout.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string readme() {
    std::ifstream in(NENCHO_SOURCE_DIR "/README.md");
    EXPECT_TRUE(in) << NENCHO_SOURCE_DIR "/README.md";
    std::stringstream whole;
    whole << in.rdbuf();
    return whole.str();
}

// The README's section "## title", up to the next one.
std::string section(const std::string &text, const std::string &title) {
    const size_t from = text.find("\n## " + title + "\n");
    if (from == std::string::npos) return "";
    const size_t to = text.find("\n## ", from + 1);
    return text.substr(from, to == std::string::npos ? std::string::npos : to - from);
}

bool names(const std::string &text, const std::string &what) {
    return text.find(what) != std::string::npos;
}

// The text as one line: each line break with the indentation after it becomes one blank.
std::string flat(const std::string &text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\n') {
            out += text[i];
            continue;
        }
        while (i + 1 < text.size() && text[i + 1] == ' ')
            ++i;
        out += ' ';
    }
    return out;
}

// A control's caption as the program's screen carries it.
std::string caption(const char *form, const char *control) {
    TempDrive c;
    ScriptRunner r;
    return r.app->form(form).control(control).caption();
}

// Company 1 甲社 with its employees 1 一郎 and 2 二郎.
const char *const Company =
    R"(file "c:\年末調整\年調法人名\1.txt" 1 0 13 1 1 13 12 31 "フリガナ" "甲社" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" 0 0 0 "予備1" "予備2" "予備3" "予備4" "予備5" "予備6" "予備7" "予備8" "予備9" "予備10" "予備11" "予備12"
file "c:\年末調整\個人名\101.txt" 1 "フリガナ" "一郎" "東京都" "昭和" 50 4 1 "" "" "" "" "" "" "" "" "" "" "" "" "" "" "" "" "" "" "" "" "" "給与" "" "二丁目" "予備2" "予備3" "予備4" "予備5" "予備6" "予備7" "予備8" "予備9" "予備10" "予備11" "予備12"
file "c:\年末調整\個人名\102.txt" 2 "フリガナ" "二郎" "東京都" "昭和" 50 4 1 "" "" "" "" "" "" "" "" "" "" "" "" "" "" "" "" "" "" "" "" "" "給与" "" "二丁目" "予備2" "予備3" "予備4" "予備5" "予備6" "予備7" "予備8" "予備9" "予備10" "予備11" "予備12"
mkdir "c:\年末調整\H19年末調整"
)";

// A button as the README names it: `caption`, and the screen shows it so.
struct Button {
    const char *control, *caption;
};

std::string expectCaptions(const std::vector<Button> &buttons) {
    std::string lines;
    for (const Button &b : buttons)
        lines += std::string("expect ") + b.control + " \"" + b.caption + "\"\n";
    return lines;
}

void expectNamed(const std::string &text, const std::vector<Button> &buttons) {
    for (const Button &b : buttons)
        EXPECT_TRUE(names(text, std::string("`") + b.caption + "`"))
            << b.control << " `" << b.caption << "` is not named";
}

TEST(Readme, QuotesTheEditionsTheScreensCarry) {
    const std::string text = readme();
    const std::pair<const char *, const char *> editions[] = {
        {"Form1", "Label4"},                                            // the main screen's note
        {"Form8", "Label1"},  {"Form8", "Label4"}, {"Form8", "Label5"}, // monthly calculation
        {"Form9", "Label2"},                                            // bonus calculation
        {"Form18", "Label1"},                                           // dependants' reference
    };
    for (const auto &[form, label] : editions) {
        const std::string edition = caption(form, label);
        ASSERT_FALSE(edition.empty()) << form << "." << label;
        EXPECT_NE(text.find(edition), std::string::npos)
            << form << "." << label << " \"" << edition << "\" is not in the README";
    }
}

// The first steps as written: the company registered (which makes 源泉簿) and listed after
// 初期画面, its name begun with ㈱, which leaves the focus on the button (what is typed then
// reaches no box: the clerk clicks into it first); an employee registered without a company
// chosen is refused with the message the README quotes, title and text; chosen, the employee
// is registered and listed when the company is clicked again, and choosing the employee shows
// the ledger.
TEST(Readme, TheFirstStepsHoldAsWritten) {
    const std::string text = section(readme(), "First steps");
    ASSERT_FALSE(text.empty()) << "no section \"First steps\"";
    const std::vector<Button> buttons = {
        {"Form1.Command5", "会社登録"},  {"Form11.Command1", "㈱"},
        {"Form11.Command2", "㈲"},       {"Form11.Command4", "登録実行"},
        {"Form1.Command17", "初期画面"}, {"Form1.Command12", "法人名"},
        {"Form1.Command13", "個人登録"}, {"Form6.Command3", "登録実行"}};
    expectNamed(text, buttons);
    EXPECT_TRUE(names(text, "`~/年末調整/源泉簿`"));
    EXPECT_TRUE(names(flat(text), "the focus stays on the button: click into the box first"));
    runOnBothRoads(ui::registerScreens,
                   "start\n" + expectCaptions(buttons) + R"(press Form1.Command5
push Form11.Text1 "1"
key Form11.Command1 32
expect Form11.Text3 "株式会社"
expect-focus Form11.Command1
type Form11 "X"
expect Form11.Text3 "株式会社"
push Form11.Text3 "甲社"
press Form11.Command4
expect-no-message
expect-folder "c:\年末調整\源泉簿"
expect-list Form1.List1
press Form1.Command17
expect-list Form1.List1 "01 : 甲社"
press Form1.Command13
push Form6.Text5 "1"
push Form6.Text7 "一郎"
press Form6.Command3
expect-no-file "c:\年末調整\個人名\101.txt"
pick Form1.List1 0
press Form6.Command3
expect-lines "c:\年末調整\個人名\101.txt" 43
expect-list Form1.List2
pick Form1.List1 0
expect-list Form1.List2 "01 : 一郎"
pick Form1.List2 0
expect-shown Form2 1
expect Form2.Text162 "1"
)",
                   [&](bool windows, ScriptRunner &r) {
                       ASSERT_FALSE(r.platform.messages.empty()) << roadName(windows);
                       const HeadlessPlatform::Message &refused = r.platform.messages.front();
                       EXPECT_EQ(refused.asker, "Form6");
                       EXPECT_TRUE(names(flat(text), "titled 「" + refused.title + "」"))
                           << roadName(windows) << ": the refusal's title \"" << refused.title
                           << "\" is not quoted as its title";
                       EXPECT_TRUE(names(flat(text), "says 「" + refused.prompt + "」"))
                           << roadName(windows) << ": the refusal \"" << refused.prompt
                           << "\" is not quoted";
                   });
}

// END on the screens the README names ends the program at once; on the monthly and bonus
// calculation screens, which it names apart, it only closes them.
TEST(Readme, EndEndsTheProgramOnTheScreensItNames) {
    const std::string text = section(readme(), "First steps");
    const size_t at = text.find("`END` on the ");
    ASSERT_NE(at, std::string::npos) << "no paragraph on END";
    const std::string list = text.substr(at + 13, text.find(" screens ends", at) - at - 13);
    std::set<std::string> named;
    for (size_t p = list.find('`'); p != std::string::npos; p = list.find('`', p)) {
        const size_t q = list.find('`', p + 1);
        named.insert(list.substr(p + 1, q - p - 1));
        p = q + 1;
    }
    const struct {
        const char *menu, *caption, *end;
        const char *open; // what opens the screen, the menu button pressed
        bool ends;
    } screens[] = {
        {"Form1.Command1", "源泉徴収簿", "Form2.Command37", "", true},
        {"Form1.Command3", "保険等", "Form4.Command4", "", true},
        {"Form1.Command4", "扶養控除等", "Form5.Command14", "", true},
        {"Form1.Command2", "年末調整", "Form3.Command9", "", true},
        {"Form1.Command13", "個人登録", "Form6.Command10", "", true},
        {"Form1.Command20", "集計表", "Form13.Command37", "", true},
        {"Form1.Command22", "使用上の注意", "Form14.Command3", "", true},
        // The monthly and the bonus calculation, from the ledger's April and first bonus.
        {"Form1.Command1", "", "Form8.Command4",
         "push Form2.Text39 \"300,000\"\npress Form2.Command8\n", false},
        {"Form1.Command1", "", "Form9.Command3",
         "push Form2.Text129 \"150,000\"\npress Form2.Command18\n", false},
    };
    std::set<std::string> ending;
    for (const auto &s : screens)
        if (s.ends) ending.insert(s.caption);
    EXPECT_EQ(named, ending);
    EXPECT_TRUE(names(text, "`END` on the monthly and bonus calculation screens only closes"));
    for (const auto &s : screens) {
        SCOPED_TRACE(s.end);
        const std::string form = std::string(s.end).substr(0, std::string(s.end).find('.'));
        std::string script = std::string(Company) + "pick Form1.List1 0\npick Form1.List2 0\n";
        if (*s.caption) script += std::string("expect ") + s.menu + " \"" + s.caption + "\"\n";
        script += std::string("press ") + s.menu + "\n" + s.open + "expect-shown " + form + " 1\n" +
                  "expect " + s.end + " \"END\"\npress " + s.end + "\n" +
                  (s.ends ? "expect-ended 1\n" : "expect-ended 0\nexpect-shown " + form + " 0\n");
        runOnBothRoads(ui::registerScreens, script);
    }
}

// Backing up and restoring as the README says: the company chosen by its code, the copy to
// drive d:, the company deleted, its code typed for the restore (会社呼出 would empty it), and
// the restored company listed after 初期画面. 二郎 lacks his year-end result: every other record
// of his is copied and restored, and the one he lacks is named, in the words the README quotes.
TEST(Readme, BackupAndRestoreHoldAsWritten) {
    const std::string text = section(readme(), "Backing up a company and restoring it");
    ASSERT_FALSE(text.empty()) << "no section on backing up";
    const std::vector<Button> buttons = {{"Form1.Command16", "データ"},
                                         {"Form12.Command9", "会社コード"},
                                         {"Form12.Command6", "会社呼出"},
                                         {"Form12.Label4", "ドライブ名の選択"},
                                         {"Form12.Command14", "ドライブへのリカバリーを実行する"},
                                         {"Form12.Command16", "ドライブより、リストアする"},
                                         {"Form1.Command17", "初期画面"}};
    expectNamed(text, buttons);
    // Whole records of the year, each holding its own number wherever a number stands.
    std::string year;
    for (const char *file :
         {"1010", "1011", "1012", "1013", "1014", "1015", "1020", "1021", "1022", "1024", "1025"}) {
        const store::Layout &l = store::layout(store::Kind(file[3] - '0'));
        year += std::string("file \"c:\\年末調整\\H19年末調整\\") + file + ".txt\"";
        for (size_t i = 0; i < l.lines(); ++i)
            year += l.fields[i] == store::Field::Number ? std::string(" ") + file
                    : l.fields[i] == store::Field::Text
                        ? std::string(" \"\\\"\\\"\"")
                        : " \"予備" + std::to_string(l.spareNumber(i)) + "\"";
        year += "\n";
    }
    runOnBothRoads(ui::registerScreens, std::string(Company) + year +
                                            "map-drive d \"c:\\usb\"\nstart\n" +
                                            expectCaptions(buttons) + R"(press Form1.Command16
push Form12.Text1 "1"
press Form12.Command6
expect Form12.Text7 "甲社"
expect Form12.Text6 "甲社"
push Form12.Drive1 "d:"
press Form12.Command14
expect-message-lines 48 "ドライブへのリカバリー" "コピーしました。次の記録はまだないため、ドライブにはありません。" "会社コード 1・個人コード 2（二郎）の年末調整の結果"
expect-no-message
expect-line "d:年末調整\H19年末調整\1013.txt" 1 "1013"
expect-line "d:年末調整\H19年末調整\1022.txt" 1 "1022"
expect-no-file "d:年末調整\H19年末調整\1023.txt"
expect-line "d:年末調整\H19年末調整\1024.txt" 1 "\"\""
answer 1
press Form12.Command5
expect-message 33 "甲社 を削除しますか" ""
expect-no-file "c:\年末調整\年調法人名\1.txt"
press Form1.Command17
expect-list Form1.List1
push Form12.Text1 "1"
push Form12.Drive2 "d:"
press Form12.Command16
expect-message-lines 48 "ドライブよりリストア" "リストアしました。次の記録はドライブにも c: にもありません。" "会社コード 1・個人コード 2（二郎）の年末調整の結果" "次の社員は c: にいなかったため、ドライブから戻しました。" "会社コード 1・個人コード 1（一郎）" "会社コード 1・個人コード 2（二郎）"
expect-no-message
expect-line "c:\年末調整\H19年末調整\1013.txt" 1 "1013"
expect-line "c:\年末調整\H19年末調整\1025.txt" 1 "1025"
press Form1.Command17
expect-list Form1.List1 "01 : 甲社"
)");
    // The screen's note and the two tellings, as the README quotes them.
    EXPECT_TRUE(names(text, "「" + caption("Form12", "Label7") + "」"));
    EXPECT_TRUE(
        names(text, "「コピーしました。次の記録はまだないため、ドライブにはありません。」"));
    for (const char *told :
         {"「次の記録は c: にないため、コピーしていません。ドライブには前のコピーが残っていて、"
          "このドライブからリストアすると c: に戻ります。」",
          "「次の社員は c: にいません（削除したか、個人コードを変更したもの）。ドライブには前の"
          "コピーが残っていて、このドライブからリストアすると、この社員が c: に戻ります。」",
          "「次の記録は c: のものが壊れているため、コピーしていません。ドライブにあるものはその"
          "まま残しました。」",
          "「リストアしました。次の記録はドライブにないため、リストアしていません（c: のものを"
          "そのまま残しました）。」",
          "「次の社員は c: にいなかったため、ドライブから戻しました。」",
          "「次の記録はドライブのものが壊れているため、リストアしていません。c: にあるものはその"
          "まま残しました。」",
          "「ドライブへのコピーが途中で止まりました。」"})
        EXPECT_TRUE(names(text, told)) << told;
}

// What a backup made after the First steps names as missing, and after a month's save too, is
// what the backup paragraph prepares the reader for: each record the message names is named
// there, and the message after a month is quoted as the copy says it.
TEST(Readme, TheBackupAfterTheFirstStepsNamesWhatTheReadmeSaysIsMissing) {
    const std::string text = flat(section(readme(), "Backing up a company and restoring it"));
    ASSERT_FALSE(text.empty()) << "no section on backing up";
    EXPECT_TRUE(names(text, "`保険等` is saved with its `" + caption("Form4", "Command1") + "`"));
    const std::string firstSteps = R"(map-drive d "c:\usb"
mkdir "c:\usb"
start
press Form1.Command5
push Form11.Text1 "1"
push Form11.Text3 "甲社"
press Form11.Command4
press Form1.Command17
pick Form1.List1 0
press Form1.Command13
push Form6.Text5 "1"
push Form6.Text7 "一郎"
press Form6.Command3
pick Form1.List1 0
pick Form1.List2 0
)";
    const std::string month = R"(push Form2.Text12 "250,000"
key Form2.Text12 13
key Form8.Text3 13
expect-shown Form8 0
expect Form2.Text13 "28,314"
)";
    const std::string backup = R"(press Form1.Command16
push Form12.Text1 "1"
press Form12.Command6
push Form12.Drive1 "d:"
press Form12.Command14
)";
    const std::string employee = "会社コード 1・個人コード 1（一郎）の";
    for (bool monthSaved : {false, true}) {
        SCOPED_TRACE(monthSaved ? "after a month" : "right after the first steps");
        runOnBothRoads(ui::registerScreens, firstSteps + (monthSaved ? month : "") + backup,
                       [&](bool windows, ScriptRunner &r) {
                           ASSERT_FALSE(r.platform.messages.empty()) << roadName(windows);
                           const std::string said = r.platform.messages.back().prompt;
                           const size_t at = said.find(employee);
                           ASSERT_NE(at, std::string::npos) << said;
                           const std::string line = said.substr(at);
                           std::string missing = line.substr(employee.size());
                           for (size_t from = 0; from < missing.size();) {
                               size_t to = missing.find("、", from);
                               if (to == std::string::npos) to = missing.size();
                               const std::string record = missing.substr(from, to - from);
                               EXPECT_TRUE(names(text, record))
                                   << roadName(windows) << ": " << record << " is not named";
                               from = to + std::string("、").size();
                           }
                           if (monthSaved) {
                               EXPECT_TRUE(names(text, "「" + line + "」"))
                                   << roadName(windows) << ": " << line << " is not quoted";
                           }
                       });
    }
}

// A character the records cannot hold is refused as the README quotes it.
TEST(Readme, ACharacterTheRecordsCannotHoldIsRefusedAsQuoted) {
    const std::string text = flat(section(readme(), "Where the data lives"));
    runOnBothRoads(ui::registerScreens, std::string(Company) + R"(start
pick Form1.List1 0
press Form1.Command13
push Form6.Text5 "3"
paste Form6.Text7 "森鷗外"
press Form6.Command3
expect-no-file "c:\年末調整\個人名\103.txt"
)",
                   [&](bool windows, ScriptRunner &r) {
                       ASSERT_EQ(r.platform.messages.size(), 1u) << roadName(windows);
                       EXPECT_TRUE(names(text, "「" + r.platform.messages[0].prompt + "」"))
                           << roadName(windows) << ": " << r.platform.messages[0].prompt;
                   });
}

// An ordinary user is told what to ask root for: the install the tests need, as
// scripts/test.sh runs it.
TEST(Readme, AnOrdinaryUserAsksRootForTheTestsPackages) {
    const std::string text = flat(section(readme(), "Set up"));
    const size_t at = text.find("as a user without root or sudo");
    ASSERT_NE(at, std::string::npos);
    const std::string sentence = text.substr(at, text.find(". ", at) - at);
    EXPECT_TRUE(names(sentence, "ask root to install them with `scripts/install-deps.sh --tests`"))
        << sentence;
    std::ifstream in(NENCHO_SOURCE_DIR "/scripts/test.sh");
    std::stringstream script;
    script << in.rdbuf();
    EXPECT_TRUE(names(script.str(), "\nscripts/install-deps.sh --tests\n"));
}

// A damaged record of every kind is replaced by the button the README names for it, on the
// screen it names, after the question it quotes; the damaged file is kept beside it. A
// registration asks first whether to write over the code (two boxes, OK).
TEST(Readme, EachDamagedRecordIsReplacedByTheButtonItNames) {
    const std::string text = section(readme(), "When a record is damaged");
    ASSERT_FALSE(text.empty()) << "no section on damaged records";
    const std::string chosen = "pick Form1.List1 0\npick Form1.List2 0\n";
    const struct {
        store::Kind kind;
        const char *file; // the damaged record, one line
        const char *menu, *menuCaption, *save, *saveCaption;
        const char *before;   // after the menu, before the answers and the save
        int answers;          // OK to every box of the save
        const char *question; // the question's start
    } roads[] = {
        {store::Employee, "個人名\\102.txt", "Form1.Command13", "個人登録", "Form6.Command3",
         "登録実行", "push Form6.Text5 \"2\"\npress Form6.Command4\n", 3,
         "会社コード 1・個人コード 2 の"},
        {store::SpecialRemarks, "H19年末調整\\1014.txt", "Form1.Command13", "個人登録",
         "Form6.Command3", "登録実行", "push Form6.Text5 \"1\"\npress Form6.Command4\n", 3,
         "会社コード 1・個人コード 1（一郎）の"},
        {store::Company, "年調法人名\\1.txt", "Form1.Command5", "会社登録", "Form11.Command4",
         "登録実行", "push Form11.Text1 \"1\"\npush Form11.Text3 \"甲社\"\n", 3, "会社コード 1 の"},
        {store::Ledger, "H19年末調整\\1010.txt", "Form1.Command1", "源泉徴収簿", "Form8.Command1",
         "介護保険なし", "push Form2.Text39 \"300,000\"\npress Form2.Command8\n", 1,
         "会社コード 1・個人コード 1（一郎）の"},
        {store::Insurance, "H19年末調整\\1011.txt", "Form1.Command3", "保険等", "Form4.Command1",
         "計　算　実　行", "", 1, "会社コード 1・個人コード 1（一郎）の"},
        {store::Dependants, "H19年末調整\\1012.txt", "Form1.Command4", "扶養控除等",
         "Form5.Command3", "計算実行", "", 1, "会社コード 1・個人コード 1（一郎）の"},
        {store::SpouseHousing, "H19年末調整\\1015.txt", "Form1.Command21",
         "配偶者特別控除住宅取得控除", "Form16.Command3", "計算実行", "", 1,
         "会社コード 1・個人コード 1（一郎）の"},
        {store::YearEndResult, "H19年末調整\\1013.txt", "Form1.Command2", "年末調整",
         "Form3.Command1", "年末調整実行", "", 1, "会社コード 1・個人コード 1（一郎）の"},
    };
    for (const auto &r : roads) {
        const std::string kind = store::kindName(r.kind);
        SCOPED_TRACE(kind);
        EXPECT_TRUE(names(text, kind)) << "not named";
        EXPECT_TRUE(names(text, std::string("`") + r.menuCaption + "`"));
        // The ledger is saved by a month's calculation, which the README names as such.
        if (r.kind != store::Ledger) {
            EXPECT_TRUE(names(text, std::string("`") + r.saveCaption + "`"));
        }
        const std::string path = std::string("c:\\年末調整\\") + r.file;
        const std::string kept =
            path.substr(0, path.size() - 4) + "_壊れたファイル_20261212-193600.txt";
        std::string script = std::string(Company) + "file \"" + path + "\" \"2\"\n" +
                             (r.kind == store::Company ? "" : chosen) + "expect " + r.menu + " \"" +
                             r.menuCaption + "\"\npress " + r.menu + "\n" + r.before;
        for (int i = 0; i < r.answers; ++i)
            script += "answer 1\n";
        script += std::string("press ") + r.save + "\nexpect-file \"" + kept + "\" \"2\"\n";
        runOnBothRoads(ui::registerScreens, script, [&](bool windows, ScriptRunner &run) {
            const std::vector<HeadlessPlatform::Message> &messages = run.platform.messages;
            const std::string question = std::string(r.question) + kind +
                                         "のファイルは壊れています。画面の内容で置き換えますか？";
            bool asked = false;
            for (const auto &m : messages)
                if (m.style == (ui::MbQuestion | ui::MbOkCancel) &&
                    m.prompt.rfind(question, 0) == 0) {
                    asked = true;
                    // The README's example is the employee record's question, word for word.
                    if (r.kind == store::Employee) {
                        EXPECT_TRUE(names(text, "「" + m.prompt + "」")) << m.prompt;
                    }
                }
            // So is the message that tells the damage when the record is read.
            if (r.kind == store::Employee) {
                bool told = false;
                for (const auto &m : messages)
                    if (m.title == "データ読込" && m.prompt.rfind(r.question, 0) == 0) {
                        told = true;
                        EXPECT_TRUE(names(text, "「" + m.prompt + "」")) << m.prompt;
                    }
                EXPECT_TRUE(told) << roadName(windows) << ": the damage was not told";
            }
            EXPECT_TRUE(asked) << roadName(windows) << ": not asked \"" << question << "…\"";
        });
    }
}

} // namespace

// A deletion of the chosen employee, as the README tells it: the choice goes, and the menu
// refuses the number with the message the README quotes.
TEST(Readme, ADeletedEmployeeIsNoLongerChosenAsWritten) {
    const std::string text = section(readme(), "First steps");
    const std::string told = "会社コード 1・個人コード 2 の個人データがありません（削除されたか、"
                             "登録されていません）。社員を選び直してください。";
    EXPECT_TRUE(names(text, "「" + told + "」"));
    EXPECT_TRUE(names(text, "`個人データの削除`"));
    runOnBothRoads(ui::registerScreens, std::string(Company) + R"(start
pick Form1.List1 0
pick Form1.List2 1
press Form1.Command16
pick Form12.List1 0
pick Form12.List2 1
answer 1
press Form12.Command1
expect-message 33 "二郎 氏を削除しますか" ""
expect Form1.Text162 ""
expect-list Form1.List2 "01 : 一郎"
press Form1.Command1
expect-message 48 "源泉徴収簿" ")" + told + R"("
expect-shown Form2 0
expect-no-message
)");
}
