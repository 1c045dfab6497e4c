// What the clerk is told of where a print went: documents written into PDF files for want of
// a printer, a chosen printer that cannot be used, and a PDF file that cannot be written. Once per
// print operation, on the print screen and the batch screen alike, with the printer pretended by
// the recording printer.
#include "ScriptRunner.h"
#include "TempDrive.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(PrintNotice, MessageNamesTheFileOrForABatchTheFolder) {
    const std::string none = "プリンターが見つからないため、PDF ファイルに保存しました。\n";
    const std::string gone =
        "プリンター「事務所」が使えないため、印刷していません。\nプリンターの変"
        "更で、使えるプリンターを選んでください。";
    ui::PrintNotice one{{"/h/年末調整/印刷/a.pdf"}, "/h/年末調整/印刷", ""};
    ui::PrintNotice two{
        {"/h/年末調整/印刷/a.pdf", "/h/年末調整/印刷/b.pdf"}, "/h/年末調整/印刷", ""};
    ui::PrintNotice unusable{{}, "", "事務所"};
    const std::string notWritten =
        "PDF ファイルに保存できなかったため、印刷していません。\n/h/年末調整/印刷/c.pdf";
    ui::PrintNotice unwritable{{}, "", "", "/h/年末調整/印刷/c.pdf"};
    // A batch whose files were written until one was not: the failure first, then the rest.
    ui::PrintNotice twoThenUnwritable = two;
    twoThenUnwritable.unwritablePdf = unwritable.unwritablePdf;
    // Files the clerk chose under プリンターの変更: told the same way, without a reason.
    const std::string chosen = "PDF ファイルに保存しました。\n";
    ui::PrintNotice oneChosen = one, twoChosen = two;
    oneChosen.pdfChosen = twoChosen.pdfChosen = true;
    // Files the clerk chose are told as news (the information icon); a fallback to PDF files
    // and a failure as a warning.
    const int warning = 48, information = 64;
    struct Case {
        ui::PrintNotice notice;
        bool batch;
        std::string expected;
        int style = warning;
    };
    ui::PrintNotice chosenThenUnusable = oneChosen;
    chosenThenUnusable.add(unusable);
    const Case cases[] = {
        {{}, false, ""},
        {{}, true, ""},
        {one, false, none + "/h/年末調整/印刷/a.pdf"},
        {one, true, none + "/h/年末調整/印刷"},
        {two, true, none + "/h/年末調整/印刷"},
        // Not a batch, yet more than one file: the folder holds them all.
        {two, false, none + "/h/年末調整/印刷"},
        {unusable, false, gone},
        {unusable, true, gone},
        // The file that could not be written is named, even in a batch; nothing says saved.
        {unwritable, false, notWritten},
        {unwritable, true, notWritten},
        {twoThenUnwritable, true, notWritten + "\n" + none + "/h/年末調整/印刷"},
        {oneChosen, false, chosen + "/h/年末調整/印刷/a.pdf", information},
        {oneChosen, true, chosen + "/h/年末調整/印刷", information},
        {twoChosen, false, chosen + "/h/年末調整/印刷", information},
        {chosenThenUnusable, true, gone + "\n" + chosen + "/h/年末調整/印刷"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.notice.message(c.batch), c.expected)
            << c.notice.pdfFiles.size() << " files, batch " << c.batch;
        if (!c.expected.empty()) {
            EXPECT_EQ(c.notice.style(), c.style) << c.expected;
        }
    }

    // Notices of one operation add up.
    ui::PrintNotice sum;
    sum.add(one);
    sum.add(ui::PrintNotice{{"/h/年末調整/印刷/b.pdf"}, "/h/年末調整/印刷", ""});
    EXPECT_EQ(sum.pdfFiles, two.pdfFiles);
    EXPECT_FALSE(sum.failed());
    sum.add(unusable);
    EXPECT_EQ(sum.message(true), gone + "\n" + none + "/h/年末調整/印刷");
    EXPECT_TRUE(sum.failed());
    EXPECT_TRUE(unwritable.failed());
    // A failure adds no file and leaves the kind of the files as it was.
    ui::PrintNotice chosenThenUnwritable = oneChosen;
    chosenThenUnwritable.add(unwritable);
    EXPECT_EQ(chosenThenUnwritable.message(true), notWritten + "\n" + chosen + "/h/年末調整/印刷");
}

// The company 甲社 with its employees 1 一郎 and 2 二郎, the first opened on the print screen.
const std::string Fixture =
    R"(file "c:\年末調整\年調法人名\1.txt" 1 0 19 4 1 20 3 31 "\"コウシャ\"" "\"甲社\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" 0 0 0 "予備1" "予備2" "予備3" "予備4" "予備5" "予備6" "予備7" "予備8" "予備9" "予備10" "予備11" "予備12"
file "c:\年末調整\個人名\101.txt" 1 "\"イチロウ\"" "\"一郎\"" "\"\"" "\"昭和\"" 0 0 0 "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "予備2" "予備3" "予備4" "予備5" "予備6" "予備7" "予備8" "予備9" "予備10" "予備11" "予備12"
file "c:\年末調整\個人名\102.txt" 2 "\"ジロウ\"" "\"二郎\"" "\"\"" "\"昭和\"" 0 0 0 "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "予備2" "予備3" "予備4" "予備5" "予備6" "予備7" "予備8" "予備9" "予備10" "予備11" "予備12"
pick Form1.List1 0
pick Form1.List2 0
press Form1.Command6
)";

const std::string NoPrinter = "プリンターが見つからないため、PDF ファイルに保存しました。\n";
const std::string Folder = "c:\\年末調整\\印刷";

class PrintNoticeScreens : public ::testing::Test {
  protected:
    void SetUp() override { run(Fixture); }
    void run(const std::string &script) { ASSERT_TRUE(r.run(script)) << r.failure; }
    const std::vector<HeadlessPlatform::Message> &messages() const { return r.platform.messages; }
    RecordingPrinter &printer() { return r.platform.recorder; }

    TempDrive drive;
    ScriptRunner r;
};

// With no printer, every print button of the print screen tells the one file its document
// went into, under the document's own title.
TEST_F(PrintNoticeScreens, WithNoPrinterEachPrintNamesItsFile) {
    run("printer none");
    struct Case {
        const char *button, *title;
    };
    const Case cases[] = {
        {"Form7.Command1", "源泉徴収票"},
        {"Form7.Command11", "源泉徴収票"},
        {"Form7.Command12", "源泉徴収票"},
        {"Form7.Command16", "源泉徴収簿"},
        {"Form7.Command17", "扶養控除等申告書"},
        {"Form7.Command18", "保険控除 兼 配偶者特別控除申告書"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.button);
        const size_t before = messages().size();
        run(std::string("press ") + c.button);
        ASSERT_EQ(messages().size(), before + 1);
        ASSERT_EQ(printer().jobNames.size(), before + 1);
        EXPECT_EQ(messages().back().style, 48);
        EXPECT_EQ(messages().back().title, c.title);
        EXPECT_EQ(messages().back().prompt,
                  NoPrinter + Folder + "\\" + printer().jobNames.back() + ".pdf");
    }
}

// A batch tells once, naming the folder; one document of the batch screen names its file.
TEST_F(PrintNoticeScreens, WithNoPrinterABatchNamesTheFolderOnce) {
    run("printer none\npress Form7.Command2\npress Form17.Command1");
    EXPECT_EQ(printer().jobs.size(), 2u);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].style, 48);
    EXPECT_EQ(messages()[0].title, "全員の印刷");
    EXPECT_EQ(messages()[0].prompt, NoPrinter + Folder);

    run("push Form17.Text1 \"1\"\npush Form17.Text3 \"2\"\npress Form17.Command9");
    EXPECT_EQ(printer().jobs.size(), 4u);
    ASSERT_EQ(messages().size(), 2u);
    EXPECT_EQ(messages()[1].prompt, NoPrinter + Folder);

    run("press Form17.Command16");
    ASSERT_EQ(messages().size(), 3u);
    EXPECT_EQ(messages()[2].title, "全員の印刷");
    EXPECT_EQ(messages()[2].prompt, NoPrinter + Folder + "\\" + printer().jobNames.back() + ".pdf");
}

// A chosen printer that cannot be used: each operation says so once and prints nothing; a
// batch stops at its first document rather than failing every employee.
TEST_F(PrintNoticeScreens, AChosenPrinterThatCannotBeUsedIsToldOnce) {
    run("printer gone \"事務所\"\npress Form7.Command12\npress Form7.Command18\n"
        "press Form7.Command2\npress Form17.Command2");
    const std::string gone =
        "プリンター「事務所」が使えないため、印刷していません。\nプリンターの変"
        "更で、使えるプリンターを選んでください。";
    ASSERT_EQ(messages().size(), 3u);
    const char *titles[] = {"源泉徴収票", "保険控除 兼 配偶者特別控除申告書", "全員の印刷"};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(messages()[i].style, 48);
        EXPECT_EQ(messages()[i].title, titles[i]);
        EXPECT_EQ(messages()[i].prompt, gone);
    }
    EXPECT_TRUE(printer().jobs.empty());
    // The batch tried its first employee only.
    EXPECT_EQ(printer().killed.size(), 3u);
    EXPECT_EQ(r.app->form("Form17").control("Text162").valueText(), "1");
}

// A PDF file that cannot be written: each operation names the file once and says nothing
// was printed, never that it was saved; a batch stops at its first document.
TEST_F(PrintNoticeScreens, APdfFileThatCannotBeWrittenIsToldOnce) {
    run("printer unwritable\npress Form7.Command12\npress Form7.Command17\n"
        "press Form7.Command2\npress Form17.Command1");
    const std::string notWritten = "PDF ファイルに保存できなかったため、印刷していません。\n";
    const struct {
        const char *title, *doc;
    } told[] = {
        {"源泉徴収票", "源泉徴収票 01 一郎"},
        {"扶養控除等申告書", "扶養控除等申告書 01 一郎"},
        {"全員の印刷", "源泉徴収簿 01 一郎"},
    };
    ASSERT_EQ(messages().size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(messages()[i].style, 48);
        EXPECT_EQ(messages()[i].title, told[i].title);
        EXPECT_EQ(messages()[i].prompt, notWritten + Folder + "\\" + told[i].doc + ".pdf");
    }
    EXPECT_TRUE(printer().jobs.empty());
    // The batch tried its first employee only.
    EXPECT_EQ(printer().killed.size(), 3u);
    EXPECT_EQ(r.app->form("Form17").control("Text162").valueText(), "1");

    // Once the files can be written again, the batch goes on to the end.
    run("printer none\npress Form17.Command1");
    EXPECT_EQ(printer().jobs.size(), 2u);
    ASSERT_EQ(messages().size(), 4u);
    EXPECT_EQ(messages()[3].prompt, NoPrinter + Folder);
}

// A printer that works tells nothing.
TEST_F(PrintNoticeScreens, APrinterThatWorksTellsNothing) {
    run("press Form7.Command12\npress Form7.Command16\npress Form7.Command2\npress "
        "Form17.Command2");
    EXPECT_EQ(printer().jobs.size(), 4u);
    EXPECT_TRUE(messages().empty());
}

} // namespace
