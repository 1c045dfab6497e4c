// Documents printed into real PDF files through the program's Qt printer, as the script
// command "printer pdf" sends them, examined with poppler's pdfinfo and pdftotext.
#ifdef NENCHO_SCRIPT_PDF
#include "PdfFacts.h"
#include "ScriptRunner.h"
#include "TempDrive.h"
#include "gui/QtPrinter.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <csignal>
#include <regex>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The company 甲社 and its employee 1, 山田太郎, opened on the print screen; then the
// printer is switched to PDF files.
const std::string Fixture =
    R"(file "c:\年末調整\年調法人名\1.txt" 1 0 19 4 1 20 3 31 "\"フリガナ\"" "\"甲社\"" "\"東京都千代田区\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"03-1111-2222\"" 0 0 0 "予備1" "予備2" "予備3" "予備4" "予備5" "予備6" "予備7" "予備8" "予備9" "予備10" "予備11" "予備12"
file "c:\年末調整\個人名\101.txt" 1 "\"ヤマダタロウ\"" "\"山田太郎\"" "\"東京都\"" "\"昭和\"" 45 3 12 "\"取締役\"" "\"\"" "\"障害者\"" "\"\"" "\"寡婦\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"未成年者\"" "\"死亡退職\"" "\"外国人\"" "\"就　職\"" "\"退　職\"" "\"\"" "\"4\"" "\"1\"" "\"乙欄\"" "\"災害者\"" "\"\"" "\"\"" "\"給与\"" "\"\"" "\"二丁目\"" "予備2" "予備3" "予備4" "予備5" "予備6" "予備7" "予備8" "予備9" "予備10" "予備11" "予備12"
pick Form1.List1 0
pick Form1.List2 0
press Form1.Command6
printer pdf
)";

using pdf::capture;
using pdf::examine;
using pdf::haveTool;
using pdf::infoLine;
using pdf::wordAt;
using PdfFacts = pdf::Facts;
using pdf::Word;

// The files of the folder, in name order; none when it is not a folder.
std::vector<fs::path> filesIn(const fs::path &folder) {
    std::vector<fs::path> out;
    if (fs::is_directory(folder))
        for (const auto &e : fs::directory_iterator(folder))
            out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

class PdfPrint : public ::testing::Test {
  protected:
    fs::path dir;
    void SetUp() override {
        if (!haveTool("pdfinfo") || !haveTool("pdftotext"))
            GTEST_SKIP() << "poppler-utils is not installed";
        std::string tmpl = (fs::temp_directory_path() / "nencho-pdf-XXXXXX").string();
        dir = mkdtemp(tmpl.data());
        fs::create_directory(dir / "c");
    }
    void TearDown() override {
        std::error_code ec;
        if (!dir.empty()) fs::remove_all(dir, ec);
    }
    // Runs the script tool on the fixture followed by `steps`; its exit code.
    int run(const std::string &steps) {
        std::ofstream(dir / "print.nsc") << Fixture << steps;
        std::string cmd = std::string("'") + NENCHO_SCRIPT_TOOL + "' '" +
                          (dir / "print.nsc").string() + "' --drive c='" + (dir / "c").string() +
                          "' 2>&1";
        output = capture(cmd + "; echo \"exit $?\"");
        std::smatch m;
        return std::regex_search(output, m, std::regex(R"(exit (\d+)\s*$)")) ? std::stoi(m[1]) : -1;
    }
    std::vector<fs::path> pdfs() const { return filesIn(dir / "c" / "年末調整" / "印刷"); }
    // The one file whose name starts with `prefix`.
    fs::path pdfStarting(const std::string &prefix) const {
        fs::path found;
        for (const fs::path &p : pdfs())
            if (p.filename().string().rfind(prefix, 0) == 0) {
                EXPECT_TRUE(found.empty()) << "two files " << prefix;
                found = p;
            }
        EXPECT_FALSE(found.empty()) << "no file " << prefix;
        return found;
    }
    std::string output;
};

} // namespace

// Each document is a file of its own, named for what it holds: one A4 landscape page whose
// texts stand where the documents place them, measured from the paper's corner, as text
// that extracts.
TEST_F(PdfPrint, EachDocumentIsOneA4LandscapePageFromThePaperCorner) {
    ASSERT_EQ(run("press Form7.Command12\n"   // slip, form and data
                  "press Form7.Command16\n"   // ledger
                  "press Form7.Command17\n"   // dependants declaration
                  "press Form7.Command18\n"), // insurance and spouse declaration
              0)
        << output;
    ASSERT_EQ(pdfs().size(), 4u);

    struct Case {
        std::string file, title;
        double nameX, nameY; // where the document places the employee's name
    };
    const Case cases[] = {
        {"源泉徴収票_甲社_01_山田太郎_", "源泉徴収票 01 山田太郎", 108, 18},
        {"源泉徴収簿_甲社_01_山田太郎_", "源泉徴収簿 01 山田太郎", 211, 13},
        {"扶養控除等申告書_甲社_01_山田太郎_", "扶養控除等申告書 01 山田太郎", 189, 32},
        {"保険控除兼配偶者特別控除申告書_甲社_01_山田太郎_",
         "保険控除 兼 配偶者特別控除申告書 01 山田太郎", 172, 20},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        fs::path pdf = pdfStarting(c.file);
        if (pdf.empty()) continue;
        PdfFacts f = examine(pdf);
        EXPECT_EQ(infoLine(f.info, "Pages"), "1");
        EXPECT_EQ(infoLine(f.info, "Title"), c.title);
        EXPECT_NEAR(f.widthMm, 297, 0.5);
        EXPECT_NEAR(f.heightMm, 210, 0.5);
        EXPECT_TRUE(wordAt(f, "山田太郎", c.nameX, c.nameY))
            << "name not at " << c.nameX << ", " << c.nameY;
    }

    // The slip's other three copies, and its year captions ("平成 19 年分", twice a sheet).
    PdfFacts slip = examine(pdfStarting("源泉徴収票_"));
    EXPECT_TRUE(wordAt(slip, "山田太郎", 253, 18));
    EXPECT_TRUE(wordAt(slip, "山田太郎", 108, 118));
    EXPECT_TRUE(wordAt(slip, "山田太郎", 253, 118));
    size_t yearCaptions = 0;
    for (const Word &w : slip.words)
        yearCaptions += w.text == "年分";
    EXPECT_EQ(yearCaptions, 2u);
}

// Printing the same document twice gives two files; a document that stops part-way leaves
// no file behind, and the blank form is named by its kind alone.
TEST_F(PdfPrint, FilesAreNeverReusedAndAStoppedDocumentLeavesNone) {
    ASSERT_EQ(run("press Form7.Command12\n"
                  "press Form7.Command12\n"
                  // A shift that is not a number stops the data print after its notes.
                  "push Form7.Text3 \"x\"\n"
                  "press Form7.Command11\n"
                  "press Form7.Command1\n"),
              0)
        << output;
    std::vector<fs::path> files = pdfs();
    ASSERT_EQ(files.size(), 3u);
    int slips = 0, blank = 0;
    for (const fs::path &p : files) {
        std::string name = p.filename().string();
        if (name.rfind("源泉徴収票_甲社_01_山田太郎_", 0) == 0) ++slips;
        if (std::regex_match(name,
                             std::regex("源泉徴収票のフォームのみ_\\d{8}-\\d{6}(-\\d+)?\\.pdf")))
            ++blank;
        EXPECT_EQ(infoLine(examine(p).info, "Pages"), "1") << name;
    }
    EXPECT_EQ(slips, 2);
    EXPECT_EQ(blank, 1);
}

// The slip's three prints each name their files as the print screen's buttons name them; the
// data-only print used to take the combined print's name.
TEST_F(PdfPrint, TheThreeSlipPrintsAreNamedApart) {
    ASSERT_EQ(run("press Form7.Command12\n"  // 源泉徴収票の印刷: form and data
                  "press Form7.Command11\n"  // データのみ印刷
                  "press Form7.Command1\n"), // 源泉徴収票のフォームのみ印刷
              0)
        << output;
    ASSERT_EQ(pdfs().size(), 3u);
    const struct {
        const char *file, *title;
    } prints[] = {
        {"源泉徴収票_甲社_01_山田太郎_", "源泉徴収票 01 山田太郎"},
        {"源泉徴収票のデータのみ_甲社_01_山田太郎_", "源泉徴収票のデータのみ 01 山田太郎"},
        {"源泉徴収票のフォームのみ_", "源泉徴収票のフォームのみ"},
    };
    for (const auto &p : prints) {
        SCOPED_TRACE(p.file);
        fs::path pdf = pdfStarting(p.file);
        if (pdf.empty()) continue;
        EXPECT_EQ(infoLine(examine(pdf).info, "Title"), p.title);
    }
}

// A name typed with a character the records cannot hold is refused at the registration, so
// that the slip's file never names the employee by a stand-in ("?田", made "_田"): it names
// the employee as the record holds the name.
TEST_F(PdfPrint, ANameTheRecordsCannotHoldNeverNamesTheSlipsFile) {
    ASSERT_EQ(
        run("press Form1.Command13\n"
            "push Form6.Text5 \"1\"\n"
            "paste Form6.Text7 \"𠮷田太郎\"\n"
            "press Form6.Command3\n"
            "expect-message 48 \"個人登録\" "
            "\"氏名に「𠮷」は使えません（記録の文字コード、コードページ932にない文字です）。\"\n"
            "expect Form6.Text7 \"𠮷田太郎\"\n"
            "pick Form1.List2 0\n"
            "press Form1.Command6\n"
            "press Form7.Command12\n"),
        0)
        << output;
    ASSERT_EQ(pdfs().size(), 1u);
    const std::string name = pdfs().front().filename().string();
    EXPECT_EQ(name.rfind("源泉徴収票_甲社_01_山田太郎_", 0), 0u) << name;
    EXPECT_EQ(name.find_first_of("?"), std::string::npos) << name;
}

TEST(PdfFileName, TellsWhatTheFileHolds) {
    QDateTime when(QDate(2007, 12, 20), QTime(9, 30, 5));
    struct Case {
        ui::DocumentName doc;
        const char *expected;
    };
    const Case cases[] = {
        {{"源泉徴収票", "甲社", 1, "山田太郎"}, "源泉徴収票_甲社_01_山田太郎_20071220-093005"},
        // Blanks go; what a file name cannot hold becomes "_".
        {{"保険控除 兼 配偶者特別控除申告書", "株式会社　A/B", 12, "山田　太郎"},
         "保険控除兼配偶者特別控除申告書_株式会社A_B_12_山田太郎_20071220-093005"},
        {{"源泉徴収簿", "a\\b:c*d?e\"f<g>h|i", 105, ""},
         "源泉徴収簿_a_b_c_d_e_f_g_h_i_105_20071220-093005"},
        {{"源泉徴収票のデータのみ", "甲社", 1, "山田太郎"},
         "源泉徴収票のデータのみ_甲社_01_山田太郎_20071220-093005"},
        // The blank form holds no company or employee.
        {{"源泉徴収票のフォームのみ"}, "源泉徴収票のフォームのみ_20071220-093005"},
        {{}, "印刷_20071220-093005"},
        // Long names are cut short so that the whole name fits the file system.
        {{"源泉徴収票", std::string(40 * 3, 'x'), 1, "山田太郎"},
         "源泉徴収票_xxxxxxxxxxxxxxxxxxxxxxxx_01_山田太郎_20071220-093005"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(QtPrinter::pdfBaseName(c.doc, when).toStdString(), c.expected) << c.doc.jobName();
}

TEST(PdfFileName, AnExistingFileIsNeverOpened) {
    TempDrive drive;
    QString folder = QString::fromStdString(drive.dir.string());
    {
        QFile old(folder + "/帳票.pdf");
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("earlier");
    }
    EXPECT_EQ(QtPrinter::createPdfFile(folder, "帳票"), folder + "/帳票-2.pdf");
    EXPECT_EQ(QtPrinter::createPdfFile(folder, "帳票"), folder + "/帳票-3.pdf");
    EXPECT_EQ(QtPrinter::createPdfFile(folder, "別"), folder + "/別.pdf");
    QFile old(folder + "/帳票.pdf");
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("earlier"));
    // A folder that is not there is a failure, not an endless search.
    EXPECT_TRUE(QtPrinter::createPdfFile(folder + "/none", "帳票").isEmpty());
}

namespace {

// Files this process writes may grow to `bytes` and no further, as on a full disk; root is
// held to it too.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        // A write past the limit then fails instead of ending the process.
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &before_);
        rlimit limit = before_;
        limit.rlim_cur = bytes;
        ok = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &before_); }
    bool ok = false;

  private:
    rlimit before_{};
};

// What the clerk is told of a PDF file the chosen printer wrote.
const std::string Saved = "PDF ファイルに保存しました。\n";

// PDF files that cannot be written, through the program's own Qt printer in this process:
// the clerk is told which file once per print, and nothing is left that looks like it.
class PdfUnwritable : public ::testing::Test {
  protected:
    void SetUp() override { run(Fixture); }
    void run(const std::string &script) { ASSERT_TRUE(r.run(script)) << r.failure; }
    fs::path folder() const { return drive.dir / "年末調整" / "印刷"; }
    const std::vector<HeadlessPlatform::Message> &messages() const { return r.platform.messages; }
    // The one message of the slip's print: the file it could not write, named for the slip.
    void expectToldNotWritten(size_t at) {
        ASSERT_GT(messages().size(), at);
        const HeadlessPlatform::Message &m = messages()[at];
        EXPECT_EQ(m.style, 48);
        EXPECT_EQ(m.title, "源泉徴収票");
        const std::string told = "PDF ファイルに保存できなかったため、印刷していません。\n" +
                                 folder().string() + "/源泉徴収票_甲社_01_山田太郎_";
        ASSERT_EQ(m.prompt.substr(0, told.size()), told) << m.prompt;
        EXPECT_TRUE(std::regex_match(m.prompt.substr(told.size()),
                                     std::regex(R"(\d{8}-\d{6}(-\d+)?\.pdf)")))
            << m.prompt;
    }

    TempDrive drive;
    ScriptRunner r;
};

} // namespace

// PDF files chosen under プリンターの変更: each print names the file it wrote, once, in the
// words of the no-printer message; a batch names the folder.
TEST_F(PdfUnwritable, EachChosenPdfIsNamedAndABatchNamesItsFolder) {
    struct Case {
        const char *button, *title, *file;
    };
    const Case cases[] = {
        {"Form7.Command12", "源泉徴収票", "源泉徴収票_甲社_01_山田太郎_"},
        {"Form7.Command16", "源泉徴収簿", "源泉徴収簿_甲社_01_山田太郎_"},
        {"Form7.Command18", "保険控除 兼 配偶者特別控除申告書",
         "保険控除兼配偶者特別控除申告書_甲社_01_山田太郎_"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.button);
        const size_t before = messages().size();
        run(std::string("press ") + c.button);
        ASSERT_EQ(messages().size(), before + 1);
        const HeadlessPlatform::Message &m = messages().back();
        EXPECT_EQ(m.style, 64) << "the information icon: the file is where the clerk chose";
        EXPECT_EQ(m.title, c.title);
        ASSERT_EQ(m.prompt.substr(0, Saved.size()), Saved) << m.prompt;
        const fs::path told = m.prompt.substr(Saved.size());
        EXPECT_EQ(told.parent_path(), folder());
        EXPECT_EQ(told.filename().string().rfind(c.file, 0), 0u) << told;
        EXPECT_TRUE(fs::is_regular_file(told)) << told;
    }
    run("press Form7.Command2\npress Form17.Command1");
    ASSERT_EQ(messages().size(), 4u);
    EXPECT_EQ(messages()[3].title, "全員の印刷");
    EXPECT_EQ(messages()[3].style, 64);
    EXPECT_EQ(messages()[3].prompt, Saved + folder().string());
    EXPECT_EQ(filesIn(folder()).size(), 4u);
}

// The folder cannot be made: a file stands in its place, which stops root as well.
TEST_F(PdfUnwritable, AFolderThatCannotBeMadeIsToldAndThenPrintingGoesOn) {
    fs::remove_all(folder());
    std::ofstream(folder()) << "not a folder";
    run("press Form7.Command12");
    ASSERT_EQ(messages().size(), 1u);
    expectToldNotWritten(0);

    fs::remove(folder());
    run("press Form7.Command12");
    ASSERT_EQ(filesIn(folder()).size(), 1u);
    ASSERT_EQ(messages().size(), 2u);
    EXPECT_EQ(messages()[1].prompt, Saved + filesIn(folder())[0].string());
}

// A disk that fills while the document is written: the cut-short file is told and removed.
TEST_F(PdfUnwritable, AFileCutShortIsToldAndRemoved) {
    {
        FileSizeLimit full(16 * 1024);
        ASSERT_TRUE(full.ok);
        run("press Form7.Command12");
    }
    ASSERT_EQ(messages().size(), 1u);
    expectToldNotWritten(0);
    EXPECT_TRUE(filesIn(folder()).empty());

    run("press Form7.Command12");
    ASSERT_EQ(filesIn(folder()).size(), 1u);
    ASSERT_EQ(messages().size(), 2u);
    EXPECT_EQ(messages()[1].prompt, Saved + filesIn(folder())[0].string());
    if (haveTool("pdfinfo")) {
        EXPECT_EQ(infoLine(examine(filesIn(folder())[0]).info, "Pages"), "1");
    }
}

#endif
