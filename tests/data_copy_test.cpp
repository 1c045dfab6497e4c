#include "Headless.h"
#include "TempDrive.h"
#include "common/App.h"
#include "store/Drive.h"
#include "store/Keys.h"
#include "store/Layout.h"
#include "store/Store.h"
#include "store/RecordFile.h"
#include "ChildProcess.h"
#include "store/RtError.h"
#include "registers/Form12.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

const std::string Year = "c:\\年末調整\\H19年末調整\\";
const std::string Employees = "c:\\年末調整\\個人名\\";
const std::string Company1 = "c:\\年末調整\\年調法人名\\1.txt";
constexpr int Red = 0xFF0000;

// A whole record of the kind: every number 0, every text `mark`, then its spares.
void wholeRecord(store::Kind k, const std::string &path, const std::string &mark) {
    const store::Layout &l = store::layout(k);
    record::Writer w;
    for (size_t i = 0; i < l.lines(); ++i) {
        if (l.fields[i] == store::Field::Spare) {
            w.spares(l.spareNumber(i), store::LastSpare);
            break;
        }
        if (l.fields[i] == store::Field::Number)
            w.num(0);
        else
            w.text(mark);
    }
    w.save(path);
}

// The kind of a company or year file by its path.
store::Kind kindOf(const std::string &path) {
    if (path.find("年調法人名") != std::string::npos) return store::Company;
    if (path.find("個人名") != std::string::npos) return store::Employee;
    const size_t dot = path.rfind('.');
    return store::Kind(path[dot - 1] - '0');
}

// The company's record, or an employee's year record, whole, holding `mark` as its texts.
void writeFile(const std::string &path, const std::string &mark) {
    wholeRecord(kindOf(path), path, mark);
}

// The first text of a record written by writeFile.
std::string markOf(const std::string &path) {
    record::Reader r(path);
    for (store::Field f : store::layout(kindOf(path)).fields) {
        if (f == store::Field::Text) return r.text();
        r.num();
    }
    return {};
}

// Records what the front end would be told while an operation runs.
struct Watch : ui::ScreenObserver {
    std::vector<int> bar1, backs;
    void screenCreated(ui::Screen &) override {}
    void screenDestroyed(ui::Screen &) override {}
    void screenVisibility(ui::Screen &) override {}
    void screenCaption(ui::Screen &s) override {
        if (s.name == "Form12") backs.push_back(s.back);
    }
    void controlChanged(ui::Control &c) override {
        if (c.name == "ProgressBar1") bar1.push_back(static_cast<ui::ProgressBar &>(c).value());
    }
    void focusRequested(ui::Control &) override {}
};

struct Copy {
    std::string from, to;
    int back;
    bool operator==(const Copy &) const = default;
};

// The data maintenance screen on a temporary drive c: with a second drive d:, its copies
// recorded in order.
class DataCopy : public ::testing::Test {
  protected:
    TempDrive drive;
    HeadlessPlatform platform;
    ui::App app{platform};
    Form12 *form = nullptr;
    Watch watch;
    std::vector<Copy> copies;
    std::string failing; // copying to this path fails

    void SetUp() override {
        for (const char *f : {"c:\\年末調整", "c:\\年末調整\\個人名", "c:\\年末調整\\年調法人名",
                              "c:\\年末調整\\H19年末調整", "c:\\usb"})
            files::createFolder(f);
        drive::DriveMap::instance().map('d', drive.dir / "usb");
        ui::registerScreens(app);
        form = &app.form<Form12>();
        form->Text10.setText("H19");
        form->Command36.press();
        form->copyFile = [this](const std::string &from, const std::string &to) {
            copies.push_back({from, to, form->back});
            if (to == failing) rt::raise(rt::Err::PermissionDenied);
            files::copy(from, to);
        };
        app.observer = &watch;
    }
    void TearDown() override { app.observer = nullptr; }

    void employee(int key, std::initializer_list<int> kinds = {0, 1, 2, 3, 4, 5},
                  const std::string &name = "") {
        record::Writer w;
        w.num(key % 100).text("カナ").text(name.empty() ? "社員" + std::to_string(key) : name);
        w.text("東京都").text("昭和").num(50).num(4).num(1);
        for (int line = 9; line <= 32; ++line)
            w.text("");
        w.spares(2, 12).save(Employees + std::to_string(key) + ".txt");
        for (int kind : kinds)
            writeFile(Year + std::to_string(key * 10 + kind) + ".txt", std::to_string(kind));
    }
};

std::vector<std::string> eightFiles(int key) {
    std::vector<std::string> paths{Company1, Employees + std::to_string(key) + ".txt"};
    for (int kind : {0, 1, 2, 3, 5, 4})
        paths.push_back(Year + std::to_string(key * 10 + kind) + ".txt");
    return paths;
}

std::string onDrive(const std::string &path) {
    return "d:年末調整\\" + path.substr(std::string("c:\\年末調整\\").size());
}

// Employee 3 has no year-end result: the copy goes file by file through employees 1 to 3,
// passes over that one record and goes on with employee 3's last two; the bar follows each
// copy. It ends with a beep and names the record it found none of.
TEST_F(DataCopy, CopyToTheDriveGoesFileByFileWithItsProgressAndRedBackground) {
    writeFile(Company1, "甲社");
    employee(101);
    employee(102);
    employee(103, {0, 1, 2, 4, 5});
    form->Text1.setText("1");
    form->Drive1.setDrive("d:");
    form->Command14.press();

    std::vector<Copy> expected;
    for (int key : {101, 102, 103})
        for (const std::string &p : eightFiles(key))
            if (p != Year + "1033.txt") expected.push_back({p, onDrive(p), Red});
    EXPECT_EQ(copies, expected);
    // The first change is the bar being shown.
    const std::vector<int> bar = {0,  12, 25, 37,  50, 62, 75, 87, 100, 12, 25,  37, 50,
                                  62, 75, 87, 100, 12, 25, 37, 50, 62,  87, 100, 0};
    EXPECT_EQ(watch.bar1, bar);
    EXPECT_EQ(watch.backs, (std::vector<int>{Red, -1}));
    EXPECT_EQ(form->ProgressBar1.value(), 0);
    EXPECT_TRUE(form->ProgressBar1.visible());
    EXPECT_FALSE(form->ProgressBar2.visible());
    EXPECT_EQ(platform.beeps, 1);
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].prompt,
              "コピーしました。次の記録はまだないため、ドライブにはありません。\n"
              "会社コード 1・個人コード 3（社員103）の年末調整の結果");
}

// Only a company with all 99 employees complete ends without a missing file: then a beep.
TEST_F(DataCopy, AllNinetyNineEmployeesCopiedBeepOnceEachWay) {
    writeFile(Company1, "甲社");
    for (int n = 1; n <= 99; ++n)
        employee(100 + n);
    form->Text1.setText("1");
    form->Drive1.setDrive("d:");
    form->Command14.press();
    EXPECT_EQ(copies.size(), 99u * 8u);
    EXPECT_EQ(platform.beeps, 1);
    EXPECT_TRUE(platform.messages.empty());
    EXPECT_TRUE(files::fileExists("d:年末調整\\H19年末調整\\1994.txt"));

    // The restore finds every file the same as on c: and so may copy them again.
    copies.clear();
    form->Drive2.setDrive("d:");
    form->Command16.press();
    EXPECT_EQ(copies.size(), 99u * 8u);
    EXPECT_EQ(copies.front().from, "d:年末調整\\年調法人名\\1.txt");
    EXPECT_EQ(copies.front().to, Company1);
    EXPECT_EQ(platform.beeps, 2);
    EXPECT_TRUE(platform.messages.empty());
}

std::string bytesOf(const std::string &winPath) {
    std::ifstream in(drive::DriveMap::instance().resolve(winPath), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A copy made again over an older one: a record the drive still holds from that copy but c: no
// longer has (an employee renumbered and deleted since, a year-end result deleted) is not
// said to be missing from the drive. The copy leaves it there and names it, since a restore
// from that drive puts it back.
TEST_F(DataCopy, ACopyOverAnOlderOneNamesWhatTheDriveStillHoldsAndCDoesNot) {
    writeFile(Company1, "甲社");
    employee(101);
    employee(122);
    form->Text1.setText("1");
    form->Drive1.setDrive("d:");
    form->Command14.press();
    ASSERT_TRUE(platform.messages.empty());

    // Employee 22 renumbered to 2 and deleted; employee 1's year-end result deleted.
    employee(102);
    for (const std::string &p : eightFiles(122))
        if (p != Company1) files::kill(p);
    files::kill(Year + "1013.txt");
    form->Command14.press();
    EXPECT_EQ(platform.beeps, 2);
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].prompt,
              "コピーしました。次の記録は c: にないため、コピーしていません。ドライブには前のコピー"
              "が残っていて、このドライブからリストアすると c: に戻ります。\n"
              "会社コード 1・個人コード 1（社員101）の年末調整の結果\n"
              "次の社員は c: にいません（削除したか、個人コードを変更したもの）。ドライブには前の"
              "コピーが残っていて、このドライブからリストアすると、この社員が c: に戻ります。\n"
              "会社コード 1・個人コード 22（社員122）の個人データ、源泉徴収簿、保険料控除のデータ、"
              "扶養控除等のデータ、年末調整の結果、配偶者特別控除・住宅取得控除のデータ、特記事項");
    for (const std::string &p : eightFiles(122))
        EXPECT_TRUE(files::fileExists(onDrive(p))) << p;
    EXPECT_EQ(bytesOf(onDrive(Employees + "102.txt")), bytesOf(Employees + "102.txt"));
}

// A copy made in the middle of the year, before any year end, with a gap in the numbers:
// every record there is goes to the drive, employee by employee, and the copy names the
// records it found none of; none is a silent part of one employee. Restored onto a computer
// that lost them, every record comes back as it was copied, and a record c: holds that the
// copy has not is kept and named.
TEST_F(DataCopy, AMidYearCopyTakesEveryRecordThereIsAndTheRestoreGivesThemBack) {
    writeFile(Company1, "甲社");
    employee(101, {0, 1, 2, 4});
    employee(102, {0, 4});
    employee(104, {0, 1, 2, 4, 5});
    std::vector<std::string> records{Company1};
    for (int key : {101, 102, 104})
        for (const std::string &p : eightFiles(key))
            if (files::fileExists(p) && p != Company1) records.push_back(p);
    ASSERT_EQ(records.size(), 1u + 5u + 3u + 6u);
    form->Text1.setText("1");
    form->Drive1.setDrive("d:");
    form->Command14.press();
    for (const std::string &p : records)
        EXPECT_EQ(bytesOf(onDrive(p)), bytesOf(p)) << p;
    EXPECT_FALSE(files::fileExists(onDrive(Year + "1013.txt")));
    EXPECT_FALSE(files::fileExists(onDrive(Employees + "103.txt")));
    EXPECT_EQ(platform.beeps, 1);
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].style, 48);
    EXPECT_EQ(platform.messages[0].title, "ドライブへのリカバリー");
    EXPECT_EQ(platform.messages[0].prompt,
              "コピーしました。次の記録はまだないため、ドライブにはありません。\n"
              "会社コード 1・個人コード 1（社員101）の年末調整の結果、"
              "配偶者特別控除・住宅取得控除のデータ\n"
              "会社コード 1・個人コード 2（社員102）の保険料控除のデータ、扶養控除等のデータ、"
              "年末調整の結果、配偶者特別控除・住宅取得控除のデータ\n"
              "会社コード 1・個人コード 4（社員104）の年末調整の結果");

    // The computer loses the records; a year-end result stands on c: under employee 1's number
    // without his employee record. Whose it is nobody knows: the restore, which brings his
    // employee record, asks first and keeps it aside under the name it tells, so that it does
    // not pass for his.
    std::vector<std::string> copied;
    for (const std::string &p : records) {
        copied.push_back(bytesOf(p));
        files::kill(p);
    }
    writeFile(Year + "1013.txt", "年末調整実行");
    const std::string stray = bytesOf(Year + "1013.txt");
    platform.messages.clear();
    form->Drive2.setDrive("d:");
    store::setStampSource([] { return std::string("20261213-120000"); });
    platform.answers.push_back(ui::AnswerOk);
    form->Command16.press();
    store::setStampSource({});
    for (size_t i = 0; i < records.size(); ++i)
        EXPECT_EQ(bytesOf(records[i]), copied[i]) << records[i];
    const std::string aside = Year + "1013_置き換え前_20261213-120000.txt";
    EXPECT_FALSE(files::entryExists(Year + "1013.txt"));
    EXPECT_EQ(bytesOf(aside), stray);
    EXPECT_EQ(platform.beeps, 2);
    ASSERT_EQ(platform.messages.size(), 2u);
    EXPECT_EQ(platform.messages[0].prompt,
              "次のファイルが既にあり、ドライブのものと内容が異なります。ドライブのもので置き換え"
              "ますか。（キャンセルでは何もリストアしません）\n" +
                  Year + "1013.txt");
    platform.messages.erase(platform.messages.begin());
    EXPECT_EQ(platform.messages[0].title, "ドライブよりリストア");
    EXPECT_EQ(platform.messages[0].prompt,
              "リストアしました。次の記録はドライブにも c: にもありません。\n"
              "会社コード 1・個人コード "
              "1（社員101）の年末調整の結果、配偶者特別控除・住宅取得控除のデータ\n"
              "会社コード 1・個人コード 2（社員102）の保険料控除のデータ、扶養控除等のデータ、"
              "年末調整の結果、配偶者特別控除・住宅取得控除のデータ\n"
              "会社コード 1・個人コード 4（社員104）の年末調整の結果\n"
              "次の社員は c: にいなかったため、ドライブから戻しました。\n"
              "会社コード 1・個人コード 1（社員101）\n"
              "会社コード 1・個人コード 2（社員102）\n"
              "会社コード 1・個人コード 4（社員104）\n"
              "次の記録は、c: にあった別の社員のもの（または個人データのないもの）を、次の名前で"
              "残してあります。\n"
              "会社コード 1・個人コード 1 の年末調整の結果「" +
                  aside + "」");
}

// Twelve employees before their first save of the year: the message names ten of them and
// counts the rest; every record there is was copied.
TEST_F(DataCopy, ManyEmployeesLackingRecordsAreNamedTenAndCounted) {
    writeFile(Company1, "甲社");
    for (int n = 1; n <= 12; ++n)
        employee(100 + n, {4});
    form->Text1.setText("1");
    form->Drive1.setDrive("d:");
    form->Command14.press();
    EXPECT_EQ(copies.size(), 12u * 3u);
    ASSERT_EQ(platform.messages.size(), 1u);
    const std::string &prompt = platform.messages[0].prompt;
    EXPECT_EQ(std::count(prompt.begin(), prompt.end(), '\n'), 11);
    EXPECT_NE(prompt.find("\n会社コード 1・個人コード 10（社員110）の源泉徴収簿、"),
              std::string::npos);
    EXPECT_EQ(prompt.find("個人コード 11"), std::string::npos);
    EXPECT_TRUE(prompt.ends_with("\nほか 2 人")) << prompt;
}

// A company of no records, on c: or on the drive, is told: nothing was copied.
TEST_F(DataCopy, ACompanyWithoutRecordsIsTold) {
    form->Text1.setText("7");
    form->Drive1.setDrive("d:");
    form->Command14.press();
    form->Drive2.setDrive("d:");
    form->Command16.press();
    ASSERT_EQ(platform.messages.size(), 2u);
    EXPECT_EQ(platform.messages[0].prompt,
              "会社コード 7 の記録はありません。何もコピーしていません。");
    EXPECT_EQ(platform.messages[1].prompt,
              "会社コード 7 の記録はドライブにありません。何もリストアしていません。");
    EXPECT_TRUE(copies.empty());
    EXPECT_EQ(platform.beeps, 0);
}

// A file that can't be written ends the run like a missing one, but it is a failure and is
// told as one: the normal end of a run shows nothing either.
TEST_F(DataCopy, AFailedCopyIsReportedAndEndsTheRun) {
    struct Case {
        const char *name;
        bool toDrive;
        const char *title;
    } cases[] = {{"copy", true, "ドライブへのリカバリー"},
                 {"restore", false, "ドライブよりリストア"}};
    writeFile(Company1, "甲社");
    employee(101);
    employee(102);
    form->Text1.setText("1");
    form->Drive1.setDrive("d:");
    form->Command14.press(); // the drive now holds the company for the restore
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        copies.clear();
        platform.beeps = 0;
        platform.messages.clear();
        const std::string year = Year + "1021.txt";
        failing = c.toDrive ? onDrive(year) : year;
        form->Drive2.setDrive("d:");
        (c.toDrive ? form->Command14 : form->Command16).press();
        ASSERT_EQ(platform.messages.size(), 1u);
        EXPECT_EQ(platform.messages[0].style, 48);
        EXPECT_EQ(platform.messages[0].title, c.title);
        const std::string drive = c.toDrive ? "ドライブ" : "c: ";
        const std::string did = c.toDrive ? "コピー" : "リストア";
        EXPECT_EQ(
            platform.messages[0].prompt,
            (c.toDrive ? "ドライブへのコピーが途中で止まりました。\n"
                       : "リストアが途中で止まりました。\n") +
                copies.back().from + " → " + failing + "\n書き込みできません。\n" + drive +
                "の次の記録は、今回" + did +
                "したものです。\n"
                "会社コード 1 の会社データ\n"
                "会社コード 1・個人コード "
                "1（社員101）の個人データ、源泉徴収簿、保険料控除のデータ、"
                "扶養控除等のデータ、年末調整の結果、配偶者特別控除・住宅取得控除のデータ、特記事項"
                "\n"
                "会社コード 1・個人コード 2（社員102）の個人データ、源泉徴収簿\n"
                "次の記録は" +
                did +
                (c.toDrive ? "していません。ドライブのものは前のコピーのままか、ありません。\n"
                           : "していません。c: のものは元のままか、ありません。\n") +
                "会社コード 1・個人コード 2（社員102）の保険料控除のデータ、扶養控除等のデータ、"
                "年末調整の結果、配偶者特別控除・住宅取得控除のデータ、特記事項");
        EXPECT_EQ(copies.back().to, failing);
        EXPECT_EQ(copies.size(), 8u + 4u);
        EXPECT_EQ(form->back, -1);
        EXPECT_EQ(platform.beeps, 0);
    }
}

// The copies are flushed once, at the end, and only a flush that holds them lets the copy say
// it is finished: a copy the drive lost before the flush (here: taken away from the drive after
// it was written) is told as a failure and there is no beep.
TEST_F(DataCopy, TheCopyIsFinishedOnlyOnceItsFlushHeld) {
    writeFile(Company1, "甲社");
    for (int n = 1; n <= 99; ++n)
        employee(100 + n);
    form->Text1.setText("1");
    form->Drive1.setDrive("d:");
    const std::string lost = onDrive(Employees + "150.txt");
    form->copyFile = [&](const std::string &from, const std::string &to) {
        copies.push_back({from, to, form->back});
        files::copy(from, to);
        if (to == lost) files::kill(to);
    };
    form->Command14.press();
    EXPECT_EQ(copies.size(), 99u * 8u);
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].title, "ドライブへのリカバリー");
    const std::string &prompt = platform.messages[0].prompt;
    EXPECT_TRUE(prompt.starts_with(
        "ドライブへのコピーを書き終えられませんでした。\n" + rt::describe(rt::Err::DeviceIO) +
        "\n今回コピーした次の記録が、ドライブに残っているかわかりません。"
        "\n会社コード 1 の会社データ\n"))
        << prompt;
    EXPECT_TRUE(prompt.ends_with("\nほか 90 人")) << prompt;
    EXPECT_EQ(platform.beeps, 0);
    EXPECT_EQ(form->back, -1);
}

// A drive text holding "/" (as a script may give) names no folder of the drive: the copy is
// refused with a message and nothing is made or written outside the mapped folders.
TEST_F(DataCopy, ADriveTextWithASlashIsRefused) {
    writeFile(Company1, "甲社");
    employee(101);
    form->Text1.setText("1");
    const std::string outside = (drive.dir / "outside").string();
    form->Drive1.setDrive("d:/" + outside);
    form->Command14.press();
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].title, "ドライブへのリカバリー");
    EXPECT_EQ(platform.messages[0].prompt,
              "ドライブへコピーできません。何もコピーしていません。\nd:/" + outside +
                  "年末調整\nファイル名または番号が不正です。");
    EXPECT_FALSE(std::filesystem::exists(outside + "年末調整"));
    EXPECT_TRUE(copies.empty());
    EXPECT_EQ(platform.beeps, 0);
}

// The restore asks once before replacing files on c: whose contents differ from the drive's,
// naming them (the CompanyFile, copied for every employee, once): Cancel restores nothing, OK
// puts the drive's copies back.
TEST_F(DataCopy, RestoreAsksBeforeReplacingDifferingFilesAndNamesThem) {
    writeFile(Company1, "甲社");
    employee(101);
    employee(102);
    form->Text1.setText("1");
    form->Drive1.setDrive("d:");
    form->Command14.press();
    copies.clear();
    platform.beeps = 0;
    writeFile(Company1, "甲社（新住所）");
    writeFile(Year + "1011.txt", "新しい記録");
    writeFile(Year + "1024.txt", "新しい摘要");
    form->Drive2.setDrive("d:");
    const std::string question = "次のファイルが既にあり、ドライブのものと内容が異なります。"
                                 "ドライブのもので置き換えますか。"
                                 "（キャンセルでは何もリストアしません）\n" +
                                 Company1 + "\n" + Year + "1011.txt\n" + Year + "1024.txt";

    platform.answers.push_back(ui::AnswerCancel);
    form->Command16.press();
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].style, 33);
    EXPECT_EQ(platform.messages[0].title, "ドライブよりリストア");
    EXPECT_EQ(platform.messages[0].prompt, question);
    EXPECT_TRUE(copies.empty());
    EXPECT_FALSE(form->ProgressBar2.visible());
    EXPECT_EQ(markOf(Year + "1011.txt"), "新しい記録");
    EXPECT_EQ(platform.beeps, 0);

    platform.answers.push_back(ui::AnswerOk);
    form->Command16.press();
    ASSERT_EQ(platform.messages.size(), 2u);
    EXPECT_EQ(platform.messages[1].prompt, question);
    EXPECT_EQ(copies.size(), 8u + 8u);
    EXPECT_EQ(markOf(Year + "1011.txt"), "1");
    EXPECT_EQ(markOf(Year + "1024.txt"), "4");
    EXPECT_EQ(markOf(Company1), "甲社");
    EXPECT_EQ(platform.beeps, 1);
}

// The number change copies kinds 0 to 5, then the EmployeeFile. A copy or a write that fails
// takes back every copy made, so the new number holds nothing, and says so, naming any copy
// that could not be taken back; the old files stay.
TEST_F(DataCopy, NumberChangeCopiesInOrderAndTakesBackAFailedOne) {
    employee(103);
    form->Text1.setText("1");
    form->Text4.setText("3");
    form->Text5.setText("8");
    failing = Year + "1084.txt";
    form->Command10.press();
    std::vector<std::string> to;
    for (const Copy &c : copies)
        to.push_back(c.to);
    EXPECT_EQ(to, (std::vector<std::string>{Year + "1080.txt", Year + "1081.txt", Year + "1082.txt",
                                            Year + "1083.txt", Year + "1084.txt"}));
    const std::string stopped =
        "書き込みできません。\n個人コード 8 へのコピーが途中で止まったため、個人コードは変更して"
        "いません（会社コード 1・個人コード 3（社員103）のデータは元のままです）。";
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].title, "個人コードの変更");
    EXPECT_EQ(platform.messages[0].prompt, stopped + "今回コピーしたものはすべて取り消しました。");
    for (int kind = 0; kind <= 5; ++kind) {
        EXPECT_FALSE(files::fileExists(Year + std::to_string(1080 + kind) + ".txt"));
        EXPECT_TRUE(files::fileExists(Year + std::to_string(1030 + kind) + ".txt"));
    }
    EXPECT_FALSE(files::fileExists(Employees + "108.txt"));
    EXPECT_EQ(platform.beeps, 0);

    // A copy that cannot be taken back is named; the others are still taken back.
    copies.clear();
    platform.messages.clear();
    form->deleteFile = [](const std::string &path) {
        if (path == Year + "1081.txt") rt::raise(rt::Err::PermissionDenied);
        files::kill(path);
    };
    form->Command10.press();
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].prompt,
              stopped + "今回コピーしたもののうち、次のファイルは取り消せずに残っています。\n" +
                  Year + "1081.txt");
    for (int kind : {0, 2, 3, 4})
        EXPECT_FALSE(files::fileExists(Year + std::to_string(1080 + kind) + ".txt"));
    files::kill(Year + "1081.txt");
    form->deleteFile = files::kill;

    // All seven copied, and the new number cannot be written into the copied EmployeeFile:
    // the store tells the failed write, and every copy is taken back.
    failing.clear();
    copies.clear();
    platform.messages.clear();
    const std::string blocked = Employees + "108.txt.nencho-tmp";
    form->copyFile = [&](const std::string &from, const std::string &to) {
        copies.push_back({from, to, form->back});
        files::copy(from, to);
        if (to == Employees + "108.txt") files::createFolder(blocked);
    };
    form->Command10.press();
    EXPECT_EQ(copies.size(), 7u);
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_TRUE(platform.messages[0].prompt.ends_with("\n" +
                                                      stopped.substr(stopped.find('\n') + 1) +
                                                      "今回コピーしたものはすべて取り消しました。"))
        << platform.messages[0].prompt;
    for (int kind = 0; kind <= 5; ++kind)
        EXPECT_FALSE(files::fileExists(Year + std::to_string(1080 + kind) + ".txt"));
    EXPECT_FALSE(files::fileExists(Employees + "108.txt"));
    EXPECT_EQ(platform.beeps, 0);
    std::filesystem::remove(drive::DriveMap::instance().resolve(blocked));
    form->copyFile = [this](const std::string &from, const std::string &to) {
        copies.push_back({from, to, form->back});
        files::copy(from, to);
    };

    // Nothing left behind: the same change goes through once the copies work.
    failing.clear();
    copies.clear();
    platform.messages.clear();
    form->Command10.press();
    ASSERT_EQ(copies.size(), 7u);
    EXPECT_EQ(copies.back().to, Employees + "108.txt");
    EXPECT_TRUE(platform.messages.empty());
    EXPECT_EQ(platform.beeps, 1);
    EXPECT_EQ(record::Reader(Employees + "108.txt").num(), 8);
}

// A link in a record's place leads to another file, here another employee's ledger: neither the
// copy to a drive nor a number change carries its contents as this employee's. Each is told:
// the copy names the record as damaged and copies the rest; the number change stops.
TEST_F(DataCopy, ALinkInARecordsPlaceIsNeverCopiedThrough) {
    writeFile(Company1, "甲社");
    employee(101);
    employee(102);
    const std::string linked = Year + "1010.txt";
    const auto real = drive::DriveMap::instance().resolve(linked);
    std::filesystem::remove(real);
    std::filesystem::create_symlink(drive::DriveMap::instance().resolve(Year + "1020.txt"), real);
    const std::string told = linked + " にはファイルではなくリンクがあるため、コピーしません。";

    form->Text1.setText("1");
    form->Drive1.setDrive("d:");
    form->Command14.press();
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].prompt,
              "コピーしました。次の記録は c: のものが壊れているため、コピーしていません。ドライブ"
              "にもありません。\n"
              "会社コード 1・個人コード 1（社員101）の源泉徴収簿（ファイルの代わりにリンクがあり"
              "ます）");
    EXPECT_FALSE(files::entryExists(onDrive(linked)));
    EXPECT_EQ(platform.beeps, 1);

    platform.messages.clear();
    form->Text4.setText("1");
    form->Text5.setText("8");
    form->Command10.press();
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].prompt,
              told + "\n個人コードは変更していません（個人コード 8 には何もコピーしていません）。");
    EXPECT_FALSE(files::entryExists(Year + "1080.txt"));
    EXPECT_FALSE(files::entryExists(Employees + "108.txt"));
    EXPECT_EQ(platform.beeps, 1);
}

} // namespace

namespace {

void writeRaw(const std::string &winPath, const std::string &bytes) {
    std::ofstream(drive::DriveMap::instance().resolve(winPath), std::ios::binary) << bytes;
}

// What the drive holds where employee 1's ledger belongs, as a restore finds it or a backup
// meets it.
enum class Holds { Whole, OneLine, Binary, Utf16, Empty, Foreign, Folder, Link, GonePartWay };

struct DriveCase {
    const char *name;
    Holds holds;
};

} // namespace

// One table: what the drive holds at one record (a whole older copy, a damaged one, an empty
// file, another kind's record, a folder, a link, or a drive pulled out part way), each way. A
// record that is not whole is never put over a whole one on either side, and is named with
// why; a damaged one replaced by a whole one is kept first, under the name told; a drive gone
// part way is a failure, told with the file it stopped at and what is now new and old, at
// every position of the copy.
TEST_F(DataCopy, EveryDriveContentEachWayKeepsTheWholeRecordAndSaysWhatItDid) {
    const DriveCase cases[] = {
        {"whole", Holds::Whole},     {"one line", Holds::OneLine}, {"binary", Holds::Binary},
        {"UTF-16", Holds::Utf16},    {"empty", Holds::Empty},      {"foreign", Holds::Foreign},
        {"a folder", Holds::Folder}, {"a link", Holds::Link},      {"gone", Holds::GonePartWay}};
    store::setStampSource([] { return std::string("20261213-120000"); });
    int code = 0;
    for (const DriveCase &c : cases)
        for (bool toDrive : {true, false}) {
            // Gone part way: the drive is pulled out before each copy in turn.
            const int positions = c.holds == Holds::GonePartWay ? 16 : 1;
            for (int at = 1; at <= positions; ++at) {
                ++code;
                SCOPED_TRACE(std::string(c.name) + (toDrive ? " / backup" : " / restore") +
                             " / position " + std::to_string(at));
                const std::string company = keys::companyFilePath(code);
                writeFile(company, "甲社");
                for (int n : {1, 2}) {
                    const int32_t key = keys::employeeKey(code, n);
                    record::Writer w;
                    w.num(n).text("カナ").text("社員" + std::to_string(n));
                    w.text("東京都").text("昭和").num(50).num(4).num(1);
                    for (int line = 9; line <= 32; ++line)
                        w.text("");
                    w.spares(2, 12).save(keys::employeeFilePath(key));
                    for (int kind : {0, 1, 2, 3, 4, 5})
                        writeFile(keys::yearFilePath("H19", key, kind), "4月");
                }
                const int32_t key1 = keys::employeeKey(code, 1);
                const std::string ledger = keys::yearFilePath("H19", key1, 0);
                const std::string ledger2 = keys::yearFilePath("H19", key1 + 1, 0);
                form->Text1.setText(std::to_string(code));
                form->Drive1.setDrive("d:");
                form->Drive2.setDrive("d:");
                form->copyFile = [this](const std::string &from, const std::string &to) {
                    copies.push_back({from, to, form->back});
                    files::copy(from, to);
                };
                platform.messages.clear();
                form->Command14.press();
                ASSERT_TRUE(platform.messages.empty());
                // May is saved on c: after the backup.
                writeFile(ledger, "5月");
                const std::string onC = bytesOf(ledger);
                const std::string older = bytesOf(onDrive(ledger));
                const auto real = drive::DriveMap::instance().resolve(onDrive(ledger));
                std::string held;
                switch (c.holds) {
                case Holds::Whole:
                case Holds::GonePartWay:
                    break;
                case Holds::OneLine:
                    held = older.substr(0, older.find('\n') + 1);
                    break;
                case Holds::Binary:
                    held = std::string("\x00\x01\xff\xfe\x80", 5) + std::string(300, '\x9f');
                    break;
                case Holds::Utf16:
                    held = std::string("\xff\xfe"
                                       "1\0\r\0\n\0",
                                       8);
                    break;
                case Holds::Empty:
                    held = "";
                    break;
                case Holds::Foreign:
                    held = bytesOf(keys::yearFilePath("H19", key1, 1));
                    break;
                case Holds::Folder:
                    std::filesystem::remove(real);
                    std::filesystem::create_directory(real);
                    break;
                case Holds::Link:
                    std::filesystem::remove(real);
                    std::filesystem::create_symlink(
                        drive::DriveMap::instance().resolve(onDrive(ledger2)), real);
                    break;
                }
                const bool damaged = c.holds != Holds::Whole && c.holds != Holds::GonePartWay &&
                                     c.holds != Holds::Folder && c.holds != Holds::Link;
                if (damaged) writeRaw(onDrive(ledger), held);
                const std::filesystem::path usb = drive.dir / "usb", pulled = drive.dir / "pulled";
                int copied = 0;
                if (c.holds == Holds::GonePartWay)
                    form->copyFile = [&](const std::string &from, const std::string &to) {
                        if (++copied == at) std::filesystem::rename(usb, pulled);
                        files::copy(from, to);
                    };
                copies.clear();
                platform.messages.clear();
                platform.beeps = 0;
                // The restore asks before it puts the drive's older ledger over May.
                const bool asked =
                    !toDrive && (c.holds == Holds::Whole || c.holds == Holds::GonePartWay);
                // The restore's question about files that differ is answered OK, as the clerk
                // did; the one offering a damaged record over a whole one, Cancel.
                const bool offered = !toDrive && damaged;
                if (!toDrive) platform.answers.push_back(offered ? ui::AnswerCancel : ui::AnswerOk);
                (toDrive ? form->Command14 : form->Command16).press();
                if (c.holds == Holds::GonePartWay) std::filesystem::rename(pulled, usb);
                EXPECT_EQ(std::count_if(platform.messages.begin(), platform.messages.end(),
                                        [](const auto &m) { return (m.style & 0xff) == 33; }),
                          asked || offered ? 1 : 0);
                platform.answers.clear();
                const size_t messages =
                    (asked || offered ? 1u : 0u) + (c.holds == Holds::Whole ? 0u : 1u);
                EXPECT_EQ(platform.messages.size(), messages);
                if (platform.messages.size() != messages) continue;
                const std::string told =
                    platform.messages.empty() ? "" : platform.messages.back().prompt;
                const std::string why =
                    c.holds == Holds::Folder ? "ファイルの代わりにフォルダーがあります"
                    : c.holds == Holds::Link ? "ファイルの代わりにリンクがあります"
                                             : "";
                const std::string whose = "会社コード " + std::to_string(code) + "・個人コード ";

                if (c.holds == Holds::GonePartWay) {
                    // A failure, told at once: the file it stopped at, and employee 2, whose
                    // records the drive holds, among those not copied.
                    EXPECT_EQ(platform.beeps, 0);
                    EXPECT_TRUE(told.starts_with(toDrive ? "ドライブへ" : "リストア")) << told;
                    if (at == 1) {
                        EXPECT_NE(told.find("何も"), std::string::npos) << told;
                    } else {
                        EXPECT_NE(told.find("止まりました"), std::string::npos) << told;
                        EXPECT_NE(told.find(whose + "2（社員2）"), std::string::npos) << told;
                    }
                    EXPECT_EQ(told.find("しました。次の記録"), std::string::npos) << told;
                    // c: holds what it held, or what the drive held: nothing else.
                    if (!toDrive) {
                        EXPECT_TRUE(bytesOf(ledger) == onC || bytesOf(ledger) == older);
                    }
                    continue;
                }
                EXPECT_EQ(platform.beeps, 1);
                if (toDrive) {
                    // c:'s whole record goes over anything that is a file; a folder or a link
                    // stays, named.
                    if (c.holds == Holds::Folder || c.holds == Holds::Link) {
                        EXPECT_EQ(told,
                                  "コピーしました。次の記録は、ドライブのその場所にファイルでない"
                                  "ものがあるため、コピーしていません。\n" +
                                      whose + "1（社員1）の源泉徴収簿（" + why + "）");
                        EXPECT_FALSE(std::filesystem::is_regular_file(
                            std::filesystem::symlink_status(real)));
                    } else {
                        EXPECT_EQ(bytesOf(onDrive(ledger)), onC);
                    }
                    if (damaged) {
                        const std::string kept = onDrive(keys::DataRoot) + "H19年末調整\\" +
                                                 std::to_string(key1 * 10) +
                                                 "_壊れたファイル_20261213-120000.txt";
                        EXPECT_EQ(bytesOf(kept), held);
                        EXPECT_EQ(told, "コピーしました。次の記録は、ドライブのものが壊れていたため"
                                        "置き換えました。元のものを次の名前で残してあります。\n" +
                                            whose + "1（社員1）の源泉徴収簿「" + kept + "」");
                    }
                    EXPECT_EQ(bytesOf(onDrive(ledger2)), bytesOf(ledger2));
                } else {
                    // The drive's record goes back only when whole; c:'s May stands otherwise.
                    EXPECT_EQ(bytesOf(ledger), c.holds == Holds::Whole ? older : onC);
                    if (c.holds != Holds::Whole) {
                        EXPECT_TRUE(told.starts_with(
                            "リストアしました。次の記録はドライブのものが壊れているため、リストア"
                            "していません。c: にあるものはそのまま残しました。\n" +
                            whose + "1（社員1）の源泉徴収簿（"))
                            << told;
                        if (!why.empty()) {
                            EXPECT_NE(told.find(why), std::string::npos) << told;
                        }
                    }
                }
            }
        }
    store::setStampSource({});
}

// A record damaged on c: (one line left of the ledger) never goes over the drive's whole copy
// unasked: the backup names the damaged record and why, and asks whether to take it. Cancel
// keeps the drive's; OK takes the damaged one, the drive's whole one kept first under the name
// the message gives.
TEST_F(DataCopy, ABackupKeepsTheDrivesWholeCopyOfARecordDamagedOnC) {
    store::setStampSource([] { return std::string("20261213-120000"); });
    writeFile(Company1, "甲社");
    employee(101);
    employee(102);
    form->Text1.setText("1");
    form->Drive1.setDrive("d:");
    form->Command14.press();
    ASSERT_TRUE(platform.messages.empty());
    const std::string whole = bytesOf(onDrive(Year + "1010.txt"));
    const std::string cut = whole.substr(0, whole.find('\n') + 1);
    writeRaw(Year + "1010.txt", cut);
    const std::string question =
        "次の記録は c: のものが壊れています。ドライブのものをそのまま残します。\n"
        "会社コード 1・個人コード 1（社員101）の源泉徴収簿（途中で切れています）\n"
        "壊れたもので置き換えますか。（OK で置き換え、ドライブのものは置き換える前に"
        "「…_置き換え前_….txt」の名前で残します。キャンセルでは置き換えません）";

    platform.answers.push_back(ui::AnswerCancel);
    form->Command14.press();
    EXPECT_EQ(bytesOf(onDrive(Year + "1010.txt")), whole);
    ASSERT_EQ(platform.messages.size(), 2u);
    EXPECT_EQ(platform.messages[0].style, 33 | 256);
    EXPECT_EQ(platform.messages[0].prompt, question);
    EXPECT_EQ(platform.messages[1].prompt,
              "コピーしました。次の記録は c: のものが壊れているため、コピーしていません。ドライブ"
              "にあるものはそのまま残しました。\n"
              "会社コード 1・個人コード 1（社員101）の源泉徴収簿（途中で切れています）");

    platform.messages.clear();
    platform.answers.push_back(ui::AnswerOk);
    form->Command14.press();
    store::setStampSource({});
    const std::string kept = onDrive(Year + "1010_置き換え前_20261213-120000.txt");
    EXPECT_EQ(bytesOf(onDrive(Year + "1010.txt")), cut);
    EXPECT_EQ(bytesOf(kept), whole);
    ASSERT_EQ(platform.messages.size(), 2u);
    EXPECT_EQ(platform.messages[0].prompt, question);
    EXPECT_EQ(platform.messages[1].prompt,
              "コピーしました。次の記録は、壊れたもので置き換えました。元のものを次の名前で残して"
              "あります。\n会社コード 1・個人コード 1（社員101）の源泉徴収簿「" +
                  kept + "」");
}

// A record damaged on c: is named as damaged in the restore's question; OK puts the drive's
// whole copy back, the damaged file kept first under the name the message gives.
TEST_F(DataCopy, ARestoreNamesARecordDamagedOnCAndKeepsItBeforeReplacingIt) {
    store::setStampSource([] { return std::string("20261213-120000"); });
    writeFile(Company1, "甲社");
    employee(101);
    form->Text1.setText("1");
    form->Drive1.setDrive("d:");
    form->Command14.press();
    const std::string whole = bytesOf(Year + "1010.txt");
    writeRaw(Year + "1010.txt", whole.substr(0, whole.find('\n') + 1));
    platform.answers.push_back(ui::AnswerOk);
    form->Drive2.setDrive("d:");
    form->Command16.press();
    store::setStampSource({});
    EXPECT_EQ(bytesOf(Year + "1010.txt"), whole);
    const std::string kept = Year + "1010_壊れたファイル_20261213-120000.txt";
    EXPECT_EQ(bytesOf(kept), whole.substr(0, whole.find('\n') + 1));
    ASSERT_EQ(platform.messages.size(), 2u);
    EXPECT_EQ(platform.messages[0].prompt,
              "次のファイルが既にあり、ドライブのものと内容が異なります。ドライブのもので置き換え"
              "ますか。（キャンセルでは何もリストアしません）\n" +
                  Year + "1010.txt（c: のものは壊れています：途中で切れています）");
    EXPECT_EQ(platform.messages[1].prompt,
              "リストアしました。次の記録は、c: のものが壊れていたため置き換えました。元のものを"
              "次の名前で残してあります。\n"
              "会社コード 1・個人コード 1（社員101）の源泉徴収簿「" +
                  kept + "」");
}

// The company's record, copied for every employee, is damaged on the drive only until the first
// copy: it is kept once, and named once.
TEST_F(DataCopy, ADamagedCompanyRecordOnTheDriveIsKeptOnce) {
    store::setStampSource([] { return std::string("20261213-120000"); });
    writeFile(Company1, "甲社");
    employee(101);
    employee(102);
    form->Text1.setText("1");
    form->Drive1.setDrive("d:");
    form->Command14.press();
    writeRaw(onDrive(Company1), "1\r\n");
    form->Command14.press();
    store::setStampSource({});
    const std::string kept =
        onDrive("c:\\年末調整\\年調法人名\\1_壊れたファイル_20261213-120000.txt");
    EXPECT_EQ(bytesOf(kept), "1\r\n");
    EXPECT_FALSE(files::entryExists(
        onDrive("c:\\年末調整\\年調法人名\\1_壊れたファイル_20261213-120000_2.txt")));
    EXPECT_EQ(bytesOf(onDrive(Company1)), bytesOf(Company1));
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].prompt,
              "コピーしました。次の記録は、ドライブのものが壊れていたため置き換えました。元のものを"
              "次の名前で残してあります。\n会社コード 1 の会社データ「" +
                  kept + "」");
}

// The restore offers a record damaged on the drive over c:'s whole one the same way: OK takes
// it, c:'s whole one kept first; the next read of the record tells it is damaged.
TEST_F(DataCopy, ARestoreTakesADamagedRecordOnlyWhenAskedKeepingCsWholeOne) {
    store::setStampSource([] { return std::string("20261213-120000"); });
    writeFile(Company1, "甲社");
    employee(101);
    form->Text1.setText("1");
    form->Drive1.setDrive("d:");
    form->Command14.press();
    const std::string whole = bytesOf(Year + "1010.txt");
    writeRaw(onDrive(Year + "1010.txt"), "");
    platform.answers.push_back(ui::AnswerOk);
    form->Drive2.setDrive("d:");
    form->Command16.press();
    store::setStampSource({});
    const std::string kept = Year + "1010_置き換え前_20261213-120000.txt";
    EXPECT_EQ(bytesOf(Year + "1010.txt"), "");
    EXPECT_EQ(bytesOf(kept), whole);
    ASSERT_EQ(platform.messages.size(), 2u);
    EXPECT_EQ(platform.messages[0].prompt,
              "次の記録はドライブのものが壊れています。c: のものをそのまま残します。\n"
              "会社コード 1・個人コード 1（社員101）の源泉徴収簿（途中で切れています）\n"
              "壊れたもので置き換えますか。（OK で置き換え、c: のものは置き換える前に"
              "「…_置き換え前_….txt」の名前で残します。キャンセルでは置き換えません）");
    EXPECT_EQ(platform.messages[1].prompt,
              "リストアしました。次の記録は、壊れたもので置き換えました。元のものを次の名前で残して"
              "あります。\n会社コード 1・個人コード 1（社員101）の源泉徴収簿「" +
                  kept + "」");
    EXPECT_TRUE(store::peek(store::yearRecord("H19", 101, store::Ledger)).damaged());
}

namespace {

// Every year record on a side stands beside an employee record of its own number: the copy
// never lands one without the other.
std::vector<std::string> yearRecordsWithoutEmployee(const std::string &side) {
    std::vector<std::string> stray;
    const auto year = drive::DriveMap::instance().resolve(side + "H19年末調整");
    if (!std::filesystem::is_directory(year)) return stray;
    for (const auto &e : std::filesystem::directory_iterator(year)) {
        const std::string name = e.path().filename().string();
        if (name.size() != 8 || !name.ends_with(".txt")) continue; // kept copies, pay records
        const std::string key = name.substr(0, 3);
        if (!files::entryExists(side + "個人名\\" + key + ".txt")) stray.push_back(name);
    }
    return stray;
}

const std::string OnC = "c:\\年末調整\\";
const std::string OnD = "d:年末調整\\";

} // namespace

// One table: an employee's records with his employee record damaged or missing on one side.
// His year records go only with an employee record of his: a damaged one where the other side
// has none is carried as it stands, so the list shows him and his records have an owner; year
// records without any employee record stay where they are, named.
TEST_F(DataCopy, AnEmployeeIsCopiedOnlyWithHisEmployeeRecord) {
    struct Case {
        const char *name;
        bool toDrive;
        bool damaged; // the source's employee record: damaged (true) or missing (false)
        const char *told;
    } cases[] = {
        {"backup, damaged on c:", true, true,
         "次の記録は c: のものが壊れていますが、ドライブになかったため、そのままコピーしました。"
         "\n会社コード 1・個人コード 2（社員102）の個人データ（"},
        {"restore, damaged on the drive", false, true,
         "次の社員は c: にいなかったため、ドライブから戻しました。\n"
         "会社コード 1・個人コード 2（社員102）\n"},
        {"backup, missing on c:", true, false,
         "次の記録は、c: にその社員の個人データがないため、コピーしていません。\n"
         "会社コード 1・個人コード 2 の源泉徴収簿、保険料控除のデータ、扶養控除等のデータ、"
         "年末調整の結果、配偶者特別控除・住宅取得控除のデータ、特記事項"},
        {"restore, missing on the drive", false, false,
         "次の記録は、ドライブにその社員の個人データがないため、リストアしていません。\n"
         "会社コード 1・個人コード 2 の源泉徴収簿、保険料控除のデータ、扶養控除等のデータ、"
         "年末調整の結果、配偶者特別控除・住宅取得控除のデータ、特記事項"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(drive.dir / "usb");
        std::filesystem::create_directories(drive.dir / "usb");
        writeFile(Company1, "甲社");
        employee(101);
        employee(102);
        form->Text1.setText("1");
        form->Drive1.setDrive("d:");
        form->Drive2.setDrive("d:");
        platform.messages.clear();
        if (!c.toDrive) {
            // The drive holds the company; employee 2 is deleted on c:.
            form->Command14.press();
            for (const std::string &p : eightFiles(102))
                if (p != Company1) files::kill(p);
        }
        const std::string from = c.toDrive ? Employees + "102.txt" : onDrive(Employees + "102.txt");
        const std::string to = c.toDrive ? onDrive(Employees + "102.txt") : Employees + "102.txt";
        // Cut short in its eleventh line: name and birth date still read.
        const std::string whole = bytesOf(from);
        size_t at = 0;
        for (int line = 0; line < 10; ++line)
            at = whole.find('\n', at) + 1;
        const std::string cut = whole.substr(0, at + 1);
        if (c.damaged)
            writeRaw(from, cut);
        else
            files::kill(from);
        platform.messages.clear();
        (c.toDrive ? form->Command14 : form->Command16).press();
        ASSERT_EQ(platform.messages.size(), 1u);
        EXPECT_NE(platform.messages[0].prompt.find(c.told), std::string::npos)
            << platform.messages[0].prompt;
        EXPECT_TRUE(yearRecordsWithoutEmployee(c.toDrive ? OnD : OnC).empty());
        if (c.damaged) {
            EXPECT_EQ(bytesOf(to), cut);
            EXPECT_TRUE(files::fileExists((c.toDrive ? onDrive(Year) : Year) + "1020.txt"));
        } else {
            EXPECT_FALSE(files::entryExists(to));
            EXPECT_FALSE(files::entryExists((c.toDrive ? onDrive(Year) : Year) + "1020.txt"));
        }
        // Employee 1 goes as always.
        EXPECT_EQ(bytesOf(onDrive(Year + "1010.txt")), bytesOf(Year + "1010.txt"));
        for (int key : {101, 102})
            for (const std::string &p : eightFiles(key))
                if (p != Company1) std::filesystem::remove(drive::DriveMap::instance().resolve(p));
    }
}

// A number deleted and hired again: the drive holds 鈴木 as 2 from an earlier backup; on c: she
// is deleted and 新人 registered as 2 (his employee record and special remarks only). The backup
// keeps 鈴木's records on the drive aside under names it tells and copies 新人 alone; restored
// onto an emptied c:, 新人 has none of her pay, insurance or year end. A restore onto a c: where
// the number is another person's brings nothing of the drive's person and leaves c:'s.
TEST_F(DataCopy, ANumberHiredAgainNeverMixesTwoPeople) {
    store::setStampSource([] { return std::string("20261213-120000"); });
    writeFile(Company1, "甲社");
    employee(101);
    employee(102, {0, 1, 2, 3, 4, 5}, "鈴木　花子");
    form->Text1.setText("1");
    form->Drive1.setDrive("d:");
    form->Drive2.setDrive("d:");
    form->Command14.press();
    const std::string suzukiLedger = bytesOf(onDrive(Year + "1020.txt"));

    // The drive's 鈴木 restored over c:'s 新人: refused, c: as it was.
    for (const std::string &p : eightFiles(102))
        if (p != Company1) files::kill(p);
    employee(102, {4}, "新人　一郎");
    const std::string shinjin = bytesOf(Employees + "102.txt");
    platform.messages.clear();
    form->Command16.press();
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].prompt,
              "リストアしました。次の個人コードは、c: では別の社員のものです。その社員の記録は"
              "そのまま残し、ドライブの社員はリストアしていません。\n"
              "会社コード 1・個人コード 2（c: は新人　一郎、ドライブは鈴木　花子）");
    EXPECT_EQ(bytesOf(Employees + "102.txt"), shinjin);
    EXPECT_FALSE(files::entryExists(Year + "1020.txt"));

    // The backup: 鈴木's records kept aside on the drive, 新人 copied alone.
    platform.messages.clear();
    form->Command14.press();
    ASSERT_EQ(platform.messages.size(), 1u);
    const std::string &told = platform.messages[0].prompt;
    EXPECT_NE(told.find("次の個人コードは、ドライブでは別の社員のものでした。ドライブにあったその"
                        "社員の記録は下の名前で残して、c: の社員をコピーしました。\n"
                        "会社コード 1・個人コード 2（ドライブは鈴木　花子、c: は新人　一郎）"),
              std::string::npos)
        << told;
    const std::string aside = onDrive(Year + "1020_置き換え前_20261213-120000.txt");
    EXPECT_NE(told.find("（鈴木　花子）の個人データ「" + onDrive(Employees) +
                        "102_置き換え前_20261213-120000.txt」、源泉徴収簿「" + aside + "」"),
              std::string::npos)
        << told;
    EXPECT_EQ(bytesOf(aside), suzukiLedger);
    EXPECT_EQ(bytesOf(onDrive(Employees + "102.txt")), shinjin);
    for (int kind : {0, 1, 2, 3, 5})
        EXPECT_FALSE(files::entryExists(onDrive(Year) + std::to_string(1020 + kind) + ".txt"));
    EXPECT_EQ(bytesOf(onDrive(Year + "1024.txt")), bytesOf(Year + "1024.txt"));

    // Restored onto an emptied c:: 新人 with his own records only.
    std::filesystem::remove_all(drive.dir / "年末調整");
    for (const char *f : {"c:\\年末調整", "c:\\年末調整\\個人名", "c:\\年末調整\\年調法人名",
                          "c:\\年末調整\\H19年末調整"})
        files::createFolder(f);
    platform.messages.clear();
    form->Command16.press();
    EXPECT_EQ(bytesOf(Employees + "102.txt"), shinjin);
    for (int kind : {0, 1, 2, 3, 5})
        EXPECT_FALSE(files::entryExists(Year + std::to_string(1020 + kind) + ".txt"));
    EXPECT_TRUE(yearRecordsWithoutEmployee(OnC).empty());
    store::setStampSource({});
}

// A damaged record the other side has none of is carried as it stands, and named as damaged:
// nothing is replaced, so nothing is asked.
TEST_F(DataCopy, ADamagedRecordAloneIsCarriedAndNamed) {
    for (bool toDrive : {true, false}) {
        SCOPED_TRACE(toDrive ? "backup" : "restore");
        std::filesystem::remove_all(drive.dir / "usb");
        std::filesystem::create_directories(drive.dir / "usb");
        writeFile(Company1, "甲社");
        employee(101);
        form->Text1.setText("1");
        form->Drive1.setDrive("d:");
        form->Drive2.setDrive("d:");
        if (!toDrive) form->Command14.press();
        const std::string from = toDrive ? Year + "1010.txt" : onDrive(Year + "1010.txt");
        const std::string to = toDrive ? onDrive(Year + "1010.txt") : Year + "1010.txt";
        if (!toDrive) files::kill(to);
        const std::string whole = bytesOf(from);
        const std::string cut = whole.substr(0, whole.find('\n') + 1);
        writeRaw(from, cut);
        platform.messages.clear();
        (toDrive ? form->Command14 : form->Command16).press();
        EXPECT_EQ(bytesOf(to), cut);
        ASSERT_EQ(platform.messages.size(), 1u);
        EXPECT_EQ(platform.messages[0].style, 48);
        EXPECT_EQ(platform.messages[0].prompt,
                  std::string(toDrive ? "コピー" : "リストア") + "しました。次の記録は" +
                      (toDrive ? " c: " : "ドライブ") + "のものが壊れていますが、" +
                      (toDrive ? "ドライブ" : "c: ") + "になかったため、そのまま" +
                      (toDrive ? "コピー" : "リストア") +
                      "しました。\n会社コード 1・個人コード 1（社員101）の源泉徴収簿（途中で切れて"
                      "います）");
    }
}

// A keep that fails stops the copy before the record it was to keep is touched, and the message
// names what it could not keep, never a kept copy that was not made; a full drive is said to be
// full.
TEST_F(DataCopy, AKeepThatFailsStopsAndNamesNoKeptCopy) {
    store::setStampSource([] { return std::string("20261213-120000"); });
    struct Case {
        const char *name;
        files::DriveFaults faults;
        const char *why;
    } cases[] = {
        {"a full drive", {.full = [] { return true; }}, "ディスクがいっぱいです。"},
        {"a read-only drive", {.readOnly = [] { return true; }}, "書き込みできません。"},
    };
    writeFile(Company1, "甲社");
    employee(101);
    form->Text1.setText("1");
    form->Drive1.setDrive("d:");
    form->Command14.press();
    writeRaw(onDrive(Company1), "1\r\n");
    const std::string kept =
        onDrive("c:\\年末調整\\年調法人名\\1_壊れたファイル_20261213-120000.txt");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        platform.messages.clear();
        platform.beeps = 0;
        files::setDriveFaults(c.faults);
        form->Command14.press();
        files::setDriveFaults({});
        ASSERT_EQ(platform.messages.size(), 1u);
        EXPECT_EQ(platform.messages[0].prompt,
                  "ドライブへコピーできません。何もコピーしていません。\n次のファイルを残せな"
                  "かったため、置き換えていません。\n" +
                      onDrive(Company1) + " → " + kept + "\n" + c.why);
        EXPECT_FALSE(files::entryExists(kept));
        EXPECT_EQ(bytesOf(onDrive(Company1)), "1\r\n");
        EXPECT_EQ(platform.beeps, 0);
    }
    // A full drive met by a copy, not a keep, is said to be full too.
    writeRaw(onDrive(Company1), bytesOf(Company1));
    platform.messages.clear();
    files::setDriveFaults({.full = [] { return true; }});
    form->Command14.press();
    files::setDriveFaults({});
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_TRUE(platform.messages[0].prompt.ends_with("\nディスクがいっぱいです。"))
        << platform.messages[0].prompt;
    store::setStampSource({});
}

// The question whether to put a damaged record over a whole one makes Cancel its default
// button: Enter keeps the whole one, both ways.
TEST_F(DataCopy, EnterOnTheTakeDamagedQuestionKeepsTheWholeRecord) {
    for (bool toDrive : {true, false}) {
        SCOPED_TRACE(toDrive ? "backup" : "restore");
        writeFile(Company1, "甲社");
        employee(101);
        form->Text1.setText("1");
        form->Drive1.setDrive("d:");
        form->Drive2.setDrive("d:");
        form->Command14.press();
        const std::string damagedSide = toDrive ? Year + "1010.txt" : onDrive(Year + "1010.txt");
        const std::string wholeSide = toDrive ? onDrive(Year + "1010.txt") : Year + "1010.txt";
        const std::string whole = bytesOf(wholeSide);
        writeRaw(damagedSide, whole.substr(0, whole.find('\n') + 1));
        platform.messages.clear();
        platform.answers.push_back(ui::AnswerEnter);
        (toDrive ? form->Command14 : form->Command16).press();
        EXPECT_EQ(bytesOf(wholeSide), whole);
        ASSERT_EQ(platform.messages.size(), 2u);
        EXPECT_EQ(platform.messages[0].style,
                  ui::MbQuestion | ui::MbOkCancel | ui::MbDefaultButton2);
        EXPECT_TRUE(platform.messages[1].prompt.find("置き換え前") == std::string::npos);
        writeRaw(damagedSide, whole);
    }
}

// A restore names every employee and record it did not bring: an employee c: has that the drive
// has not, and a month's pay record c: keeps beside a restored ledger whose month differs.
TEST_F(DataCopy, ARestoreNamesWhatItDidNotBringAndThePayRecordsThatDisagree) {
    writeFile(Company1, "甲社");
    employee(101);
    form->Text1.setText("1");
    form->Drive1.setDrive("d:");
    form->Drive2.setDrive("d:");
    form->Command14.press();
    // After the backup: employee 3 hired; July's pay computed for employee 1 (ledger and pay
    // record).
    employee(103, {4});
    {
        record::Writer w;
        for (int month = 1; month <= 87; ++month)
            w.num(month == 7 ? 330000 : 0);
        for (int d = 0; d < 18; ++d)
            w.text("");
        w.spares(1, 12).save(Year + "1010.txt");
        record::Writer pay;
        pay.num(7).num(330000).num(16000).num(29000).num(2000).num(8000).num(55000).num(275000);
        pay.save(store::payRecord("H19", 101, 7).path());
    }
    platform.messages.clear();
    platform.answers.push_back(ui::AnswerOk);
    form->Command16.press();
    ASSERT_EQ(platform.messages.size(), 2u);
    const std::string &told = platform.messages[1].prompt;
    EXPECT_NE(
        told.find("次の社員はドライブにいないため、リストアしていません（c: のものをそのまま"
                  "残しました）。\n会社コード 1・個人コード 3（社員103）の個人データ、特記事項"),
        std::string::npos)
        << told;
    EXPECT_NE(told.find("次の月の給与明細のデータは c: に残っていますが、リストアした源泉徴収簿の"
                        "その月と合いません（給与明細のデータはそのまま残しました）。\n"
                        "会社コード 1・個人コード 1（社員101）の7月（給与明細 330,000 円、"
                        "源泉徴収簿 0 円）"),
              std::string::npos)
        << told;
}

// The four steps a change could break. A record at the target that may not be read (an ordinary
// user's run) is left alone and named, never replaced.
TEST_F(DataCopy, AnUnreadableRecordAtTheTargetIsLeftAloneAndNamed) {
    writeFile(Company1, "甲社");
    employee(101);
    form->Text1.setText("1");
    form->Drive1.setDrive("d:");
    form->Command14.press();
    writeFile(Year + "1011.txt", "新しい記録");
    const auto locked = drive::DriveMap::instance().resolve(onDrive(Year + "1011.txt"));
    const std::string before = bytesOf(onDrive(Year + "1011.txt"));
    child::giveToOrdinaryUser(drive.dir);
    std::filesystem::permissions(locked, std::filesystem::perms::none);
    EXPECT_HOLDS_IN_CHILD(true, [&] {
        platform.messages.clear();
        form->Command14.press();
        ASSERT_EQ(platform.messages.size(), 1u);
        EXPECT_EQ(platform.messages[0].prompt,
                  "コピーしました。次の記録は、ドライブのものを読み込めないため、コピーしていません"
                  "（ドライブのものはそのまま残しました）。\n会社コード 1・個人コード 1（社員101）"
                  "の保険料控除のデータ（読み込みが許可されていません）");
    });
    std::filesystem::permissions(locked, std::filesystem::perms::owner_read |
                                             std::filesystem::perms::owner_write);
    EXPECT_EQ(bytesOf(onDrive(Year + "1011.txt")), before);
}

// A company registered without employees yet is backed up: its company record.
TEST_F(DataCopy, ACompanyWithoutEmployeesIsBackedUpWithItsRecord) {
    writeFile(Company1, "甲社");
    form->Text1.setText("1");
    form->Drive1.setDrive("d:");
    form->Command14.press();
    EXPECT_EQ(bytesOf(onDrive(Company1)), bytesOf(Company1));
    EXPECT_TRUE(platform.messages.empty());
    EXPECT_EQ(platform.beeps, 1);
}

// The restore's question compares every record of an employee, also those behind one the drive
// lacks: c:'s newer special remarks, behind the year-end result the drive has not, are asked
// about, not replaced unasked.
TEST_F(DataCopy, TheRestoreAsksAboutEveryDifferingRecordOfAnEmployee) {
    writeFile(Company1, "甲社");
    employee(101, {0, 1, 2, 4, 5});
    form->Text1.setText("1");
    form->Drive1.setDrive("d:");
    form->Drive2.setDrive("d:");
    form->Command14.press();
    writeFile(Year + "1013.txt", "年末調整実行");
    writeFile(Year + "1014.txt", "新しい摘要");
    platform.messages.clear();
    platform.answers.push_back(ui::AnswerCancel);
    form->Command16.press();
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].prompt,
              "次のファイルが既にあり、ドライブのものと内容が異なります。ドライブのもので置き換え"
              "ますか。（キャンセルでは何もリストアしません）\n" +
                  Year + "1014.txt");
    EXPECT_EQ(markOf(Year + "1014.txt"), "新しい摘要");
}
