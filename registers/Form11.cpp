#include "registers/Form11.h"
#include "common/App.h"
#include "store/Drive.h"
#include "store/Keys.h"
#include "store/Numbers.h"
#include "store/RecordFile.h"
#include "store/RtError.h"
#include "store/Store.h"
#include "common/StoredText.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

using rt::RtError;

namespace {

const char *const Title = "会社登録";
const char *const RecallTitle = "会社呼出";
const char *const ImportTitle = "法人税ファイルより呼出";
const std::string CorporateTaxFolder = "c:\\法人税\\法人名\\";

// Capital as the recall and the import show it: two spaces, then "#,###".
std::string capitalText(int32_t v) {
    return "  " + num::formatAmount(v);
}

// The company layouts: eight whole numbers, the texts, then three whole numbers.
struct CompanyValues {
    std::array<int32_t, 11> numbers{};
    std::vector<std::string> texts;
};

CompanyValues readCompanyValues(const std::string &path, int textCount) {
    CompanyValues v;
    record::Reader r(path, record::CompanyChannel);
    for (int i = 0; i < 8; ++i)
        v.numbers[i] = r.num();
    for (int i = 0; i < textCount; ++i)
        v.texts.push_back(r.text());
    for (int i = 8; i < 11; ++i)
        v.numbers[i] = r.num();
    return v;
}

} // namespace

Form11::Form11(ui::App &app) : ui::Screen(app, Name, "会社登録", 600, 290) {
    Text1.setText("　");
    Text15.setText("1");
    Text10.setText("自平成");
    Text16.setText("至平成");
    Text22.setText("平成");

    onClick(Command4, &Form11::Command4_Click);
    onClick(Command12, &Form11::Command12_Click);
    onClick(Command3, &Form11::Command3_Click);
    onClick(Command9, &Form11::Command9_Click);
    onClick(Command1, &Form11::Command1_Click);
    onClick(Command2, &Form11::Command2_Click);
    onClick(Command10, &Form11::Command10_Click);
    onClick(Command36, &Form11::Command36_Click);
    onClick(Command6, &Form11::Command6_Click);
    onClick(Command7, &Form11::Command7_Click);
    onClick(Command11, &Form11::Command11_Click);
    returnNextOn({Text1, Text2, Text3, Text5, Text6, Text7, Text8, Text9, Text11, Text12, Text13,
                  Text14, Text16, Text20, Text21, Text25});
}

ui::TextBox &Form11::mark(const std::string &name, ui::Rect at) {
    ui::TextBox &b = addText(
        name, {at.x, at.y, 22, 26},
        {.align = ui::Align::Center, .fontPt = 12, .bold = true, .back = 0xFFC0C0, .locked = true});
    b.setText("*");
    return b;
}

ui::TextBox &Form11::hidden(const std::string &name, int column, int row) {
    return addText(name, {380 + column * 30, 200 + row * 24, 28, 22}, {.visible = false});
}

// ---- Registration ----

void Form11::Command4_Click() {
    Command12.press();
    // Only codes the company lists probe can be registered: anything else would be saved
    // where no list ever finds it.
    int32_t code = num::readLongOr0(Text1.text());
    if (code < 1 || code > 999) {
        msgBox("会社コードは 1 から 999 までの数字で入力してください。", ui::MbExclamation, Title);
        return;
    }
    if (!storedTextsStorable()) return;
    if (!dataFoldersReady()) return;

    if (store::exists(store::companyRecord(code))) {
        msgBox(rt::describe(rt::Err::FileExists), ui::MbExclamation, "同じコード名があります");
        if (msgBox("", ui::MbQuestion | ui::MbOkCancel, "書き換えますか") != ui::AnswerOk) return;
    }
    writeCompanyFile(code);
}

// A double quote would end the stored text early when it is read back, and a character code
// page 932 has not would come back as "?".
bool Form11::storedTextsStorable() {
    return stored::refuseUnstorable(*this,
                                    {{&Text2, "フリガナ"},
                                     {&Text3, "法人名"},
                                     {&Text5, "納税地"},
                                     {&Text6, "代表者フリガナ"},
                                     {&Text25, "代表者氏名"},
                                     {&Text7, "代表者住所"},
                                     {&Text8, "事業種目"},
                                     {&Text9, "税務署名"},
                                     {&Text12, "電話番号"}},
                                    Title);
}

// Every folder the registers write into is made when it is missing, not only on a first run.
bool Form11::dataFoldersReady() {
    std::vector<std::string> folders = {"c:\\年末調整", keys::CompanyFolder, keys::EmployeeFolder,
                                        "c:\\年末調整\\源泉簿"};
    if (!taxYearTag.empty()) folders.push_back(keys::DataRoot + taxYearTag + "年末調整");
    try {
        for (auto &f : folders)
            if (!files::folderExists(f)) files::createFolder(f);
    } catch (const RtError &e) {
        msgBox(e.description(), ui::MbExclamation, Title);
        return false;
    }
    return true;
}

void Form11::writeCompanyFile(int32_t code) {
    int32_t capital = num::readLongOr0(Text11.text());
    record::Writer w;
    w.num(code).num(capital);
    w.num(fiscalFromYear).num(fiscalFromMonth).num(fiscalFromDay);
    w.num(fiscalToYear).num(fiscalToMonth).num(fiscalToDay);
    for (ui::TextBox *b :
         {&Text2, &Text3, &Text5, &Text6, &Text25, &Text7, &Text8, &Text9, &Text12})
        w.text(b->text());
    for (ui::TextBox *b : {&Text21, &Text20, &Text4})
        w.num(num::readLongOr0(b->text()));
    w.spares(1, 12);
    // A damaged record is replaced only after the question; a failed write is told by the
    // store. Either way the screen keeps its values so that the operator can try again: the
    // result has nothing to add.
    static_cast<void>(store::save(store::companyRecord(code), w));
}

// ---- Sole-proprietor defaults and the fiscal year ----

void Form11::Command12_Click() {
    Text13.setText("13");
    Text14.setText("1");
    Command3.press();
    Text11.setText("0");
    Text21.setText("0");
    Text20.setText("0");
    Text4.setText("0");
}

void Form11::Command3_Click() {
    try {
        fiscalFromYear = num::readLong(Text13.text());
        fiscalFromMonth = num::readLong(Text14.text());
        fiscalFromDay = num::readLong(Text15.text());
        fiscalToYear = fiscalFromYear;
        fiscalToMonth = 12;
        fiscalToDay = 31;
        Text17.setText(num::dec(fiscalToYear));
        Text18.setText(num::dec(fiscalToMonth));
        Text19.setText(num::dec(fiscalToDay));
        Text21.setText(num::dec(int64_t(fiscalToYear) + 1));
        Text20.setText("2");
        Text4.setText("13");
    } catch (const RtError &e) {
        msgBox(e.description(), ui::MbExclamation, "事業年度入力");
    }
}

// ---- Small buttons ----

void Form11::Command9_Click() {
    for (ui::TextBox *b :
         {&Text1, &Text11, &Text2, &Text3, &Text5, &Text6, &Text25, &Text7, &Text8, &Text9, &Text13,
          &Text14, &Text17, &Text18, &Text19, &Text12, &Text21, &Text20, &Text4})
        b->setText("");
}

void Form11::Command1_Click() {
    Text3.setText("株式会社");
}
void Form11::Command2_Click() {
    Text3.setText("有限会社");
}

void Form11::Command10_Click() {
    app.show("Form1");
}

void Form11::Command36_Click() {
    taxYearTag = Text24.text();
}

// ---- Recall and import ----

// A recall that finds nothing clears the screen. A damaged record is told, and the cleared
// screen shows what it still holds, so that a registration after the question keeps that and
// takes nothing from the company shown before.
void Form11::Command6_Click() {
    int32_t code = 0;
    store::Read r;
    try {
        code = num::readLong(Text1.text());
        r = store::read(store::companyRecord(code));
    } catch (const RtError &) {
        Command9.press();
        return;
    }
    Command9.press();
    if (r.missing()) return;
    // The start day is no box the clear empties.
    Text15.setText("1");
    std::array<int32_t, 11> n{};
    std::vector<std::string> t;
    LinesRead read{}; // by line: the value was there and could be read
    r.values([&](record::Reader &in) {
        for (size_t line = 1; line <= 20; ++line) {
            if (line >= 9 && line <= 17)
                t.push_back(in.text());
            else
                n[line <= 8 ? line - 1 : line - 10] = in.num();
            read[line] = !in.lastBlank();
        }
    });
    // A stored code that is no company's would register the screen where no list finds it.
    if (!read[1] || n[0] < 1 || n[0] > 999) n[0] = code;
    showNumbers(n, read);
    ui::TextBox *texts[] = {&Text2, &Text3, &Text5, &Text6, &Text25,
                            &Text7, &Text8, &Text9, &Text12};
    for (size_t i = 0; i < t.size(); ++i)
        texts[i]->setText(t[i]);
}

// The code, the capital and the fiscal-year and settlement numbers of a read company; of a
// damaged one those of the lines that were read (the code is always shown).
void Form11::showNumbers(const std::array<int32_t, 11> &n, const LinesRead &read) {
    Text1.setText(num::dec(n[0]));
    if (read[2]) Text11.setText(capitalText(n[1]));
    ui::TextBox *boxes[] = {&Text13, &Text14, &Text15, &Text17, &Text18,
                            &Text19, &Text21, &Text20, &Text4};
    // Lines 3 to 8, then 18 to 20.
    const size_t lines[] = {3, 4, 5, 6, 7, 8, 18, 19, 20};
    for (int i = 0; i < 9; ++i)
        if (read[lines[i]]) boxes[i]->setText(num::dec(n[i + 2]));
}

void Form11::Command7_Click() {
    try {
        int32_t code = num::readLong(Text23.text());
        Text1.setText(num::dec(code));
    } catch (const RtError &) {
        // No company has been chosen on the main screen yet: as a recall that finds nothing.
        Command9.press();
        return;
    }
    Command6.press();
}

// The other program's company file: the company record without the representative's name.
// Every box is filled only once all 19 values have been read; a failure empties the code box.
void Form11::Command11_Click() {
    try {
        int32_t code = num::readLong(Text1.text());
        std::string path = CorporateTaxFolder + num::dec(code) + ".txt";
        CompanyValues v = readCompanyValues(path, 8);
        const auto &n = v.numbers;
        const auto &t = v.texts;
        if (!textsRecallable(path,
                             {{9, "フリガナ"},
                              {10, "法人名"},
                              {11, "納税地"},
                              {12, "代表者フリガナ"},
                              {13, "代表者住所"},
                              {14, "事業種目"},
                              {15, "税務署名"},
                              {16, "電話番号"}},
                             "法人税ファイルの", ImportTitle)) {
            Text1.setText("");
            return;
        }
        LinesRead all;
        all.fill(true);
        showNumbers(n, all);
        ui::TextBox *texts[] = {&Text2, &Text3, &Text5, &Text6, &Text7, &Text8, &Text9, &Text12};
        for (int i = 0; i < 8; ++i)
            texts[i]->setText(t[i]);
    } catch (const RtError &) {
        Text1.setText("");
    }
}

namespace {

// The control characters of a line (a NUL, the end-of-file mark 0x1A, ...), each once: no
// typing puts them into a box, and a record holding one shows it as nothing.
std::vector<std::string> controlCharacters(const std::string &line) {
    std::vector<std::string> found;
    for (char c : line) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u != 0x7F) continue;
        const std::string one(1, c);
        if (std::find(found.begin(), found.end(), one) == found.end()) found.push_back(one);
    }
    return found;
}

} // namespace

// A text written with a double quote inside reads back cut at that quote, and what follows
// would be lost on the next registration; bytes that are not code page 932 read back as a
// stand-in that no record can hold. Such a file is refused, naming the field, so that it is
// corrected where it was written.
bool Form11::textsRecallable(const std::string &path, std::initializer_list<StoredText> texts,
                             const std::string &source, const char *title) {
    std::vector<std::string> lines = record::readLines(path);
    for (const StoredText &t : texts) {
        if (size_t(t.line) > lines.size()) continue;
        const std::string &l = lines[size_t(t.line) - 1];
        std::string why;
        if (std::count(l.begin(), l.end(), '"') > 2)
            why = "に「\"」（二重引用符）が含まれているため、呼び出せません。";
        else if (!stored::unholdable(l).empty())
            why = "にコードページ932の文字でないものが含まれているため、呼び出せません。";
        else if (const std::vector<std::string> controls = controlCharacters(l); !controls.empty())
            why = "に制御文字" + stored::named(controls) + "が含まれているため、呼び出せません。";
        if (!why.empty()) {
            msgBox(source + t.caption + why, ui::MbExclamation, title);
            return false;
        }
    }
    return true;
}
