#include "registers/Form6.h"
#include "registers/RecordHeads.h"
#include "common/App.h"
#include "store/Drive.h"
#include "store/Keys.h"
#include "store/Numbers.h"
#include "store/RecordFile.h"
#include "store/RtError.h"
#include "store/Store.h"
#include "common/RecordTelling.h"
#include "common/EmployeeCodes.h"
#include "common/StoredText.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <tuple>
#include <utility>
#include <vector>

using rt::RtError;

namespace {

const char *const Title = "個人登録";
const char *const NoCompanyTitle =
    "登録された会社を選択してください。または会社登録を先に実行してください。";

// Characters from..from+count-1 (from 1) of a UTF-8 text; empty when it is shorter.
std::string mid(const std::string &s, size_t from, size_t count) {
    std::vector<size_t> starts;
    for (size_t i = 0; i < s.size(); ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) starts.push_back(i);
    if (from < 1 || from > starts.size()) return "";
    size_t b = starts[from - 1];
    size_t e = from - 1 + count < starts.size() ? starts[from - 1 + count] : s.size();
    return s.substr(b, e - b);
}

// Lines 1 to 32 of an EmployeeFile. A damaged record gives the values of its readable lines;
// the others keep these defaults.
struct StoredEmployee {
    int32_t number = 0;
    std::string furigana, name, addressLine1, era;
    // Each empty when its line is not there or cannot be read.
    std::string birthYear, birthMonth, birthDay;
    std::string post;
    std::array<std::string, 19> attributes;
    std::array<std::string, 5> payKind;
    std::string addressLine2;
};

void readEmployee(record::Reader &r, StoredEmployee &e) {
    e.number = r.num();
    e.furigana = r.text();
    e.name = r.text();
    e.addressLine1 = r.text();
    e.era = r.text();
    for (std::string *n : {&e.birthYear, &e.birthMonth, &e.birthDay}) {
        const int32_t v = r.num();
        if (!r.lastBlank()) *n = num::dec(v);
    }
    e.post = r.text();
    for (int i = 1; i <= 18; ++i)
        e.attributes[i] = r.text();
    for (int i = 1; i <= 4; ++i)
        e.payKind[i] = r.text();
    e.addressLine2 = r.text();
}

using Choice = std::pair<ui::OptionButton *, const char *>;

// The option whose text is stored, if any.
ui::OptionButton *matching(std::initializer_list<Choice> choices, const std::string &stored) {
    for (auto [option, text] : choices)
        if (stored == text) return option;
    return nullptr;
}

// Selects `match` (its click runs when it becomes selected) and deselects the rest of the
// group, so the screen shows what a registration would write back.
void showOnly(std::initializer_list<ui::OptionButton *> group, ui::OptionButton *match) {
    for (ui::OptionButton *option : group)
        if (option != match) option->setValue(false);
    if (match) match->setValue(true);
}

} // namespace

Form6::Form6(ui::App &app) : ui::Screen(app, Name, "会社登録・個人の登録", 1000, 600) {
    for (ui::TextBox *b : {&Text9, &Text10, &Text11})
        b->setText(" ");
    Text20.setText("　");
    Text21.setText("　");
    // As the screen is drawn; its load takes these back and selects "昭和".
    for (ui::OptionButton *o : {&Option9, &Option22, &Option24, &Option26})
        o->setValue(true);

    onClick(Command3, &Form6::Command3_Click);
    onKey(Command3, &Form6::Command3_KeyPress);
    onClick(Command12, &Form6::Command12_Click);
    onClick(Option1, &Form6::Option1_Click);
    onClick(Option2, &Form6::Option2_Click);
    onClick(Option3, &Form6::Option3_Click);
    onClick(Option4, &Form6::Option4_Click);
    onClick(Option5, &Form6::Option5_Click);
    onClick(Option6, &Form6::Option6_Click);
    onClick(Option7, &Form6::Option7_Click);
    onClick(Option8, &Form6::Option8_Click);
    onClick(Option9, &Form6::Option9_Click);
    onClick(Option10, &Form6::Option10_Click);
    onClick(Option11, &Form6::Option11_Click);
    onClick(Option12, &Form6::Option12_Click);
    onClick(Option13, &Form6::Option13_Click);
    onClick(Option14, &Form6::Option14_Click);
    onClick(Option15, &Form6::Option15_Click);
    onClick(Option16, &Form6::Option16_Click);
    onClick(Option20, &Form6::Option20_Click);
    onClick(Option21, &Form6::Option21_Click);
    onClick(Option22, &Form6::Option22_Click);
    onClick(Option24, &Form6::Option24_Click);
    onClick(Option26, &Form6::Option26_Click);
    onClick(Option27, &Form6::Option27_Click);
    onClick(Option28, &Form6::Option28_Click);
    onClick(Check1, &Form6::Check1_Click);
    onClick(Check2, &Form6::Check2_Click);
    onClick(Check3, &Form6::Check3_Click);
    onClick(Check4, &Form6::Check4_Click);
    onClick(Check5, &Form6::Check5_Click);
    onClick(Check6, &Form6::Check6_Click);
    onClick(Command2, &Form6::Command2_Click);
    onClick(Command5, &Form6::Command5_Click);
    onClick(Command6, &Form6::Command6_Click);
    onClick(Command8, &Form6::Command8_Click);
    onClick(Command9, &Form6::Command9_Click);
    onClick(Command13, &Form6::Command13_Click);
    onClick(Command14, &Form6::Command14_Click);
    onClick(Command4, &Form6::Command4_Click);
    onClick(Command1, &Form6::Command1_Click);
    onClick(Command15, &Form6::Command15_Click);
    onClick(Command16, &Form6::Command16_Click);
    onClick(Command11, &Form6::Command11_Click);
    onClick(Command17, &Form6::Command17_Click);
    onClick(Command18, &Form6::Command18_Click);
    onClick(Command10, &Form6::Command10_Click);
    onClick(Command36, &Form6::Command36_Click);
    // Enter does nothing special in the lower address line: the clerk leaves it with Tab.
    returnNextOn({Text5, Text6, Text7, Text8, Text9, Text10, Text11, Text20, Text21});

    // The typed boxes and "登録実行" first, so that Enter, moving on from box to box, ends on
    // the button it presses. The rest follows the screen's reading: the era, the post and the
    // status down the left; the attributes, joining or leaving and the pay kind down the
    // right; クリア; then the small buttons that empty one box or step through the employees,
    // and END.
    tabOrderLast({&Text5,     &Text6,     &Text7,     &Text8,    &Text15,   &Text9,     &Text10,
                  &Text11,    &Text20,    &Text21,    &Command3, &Option1,  &Option2,   &Option3,
                  &Option4,   &Option6,   &Option7,   &Option8,  &Option9,  &Text16,    &Option11,
                  &Option12,  &Option22,  &Option13,  &Option14, &Option15, &Option16,  &Check2,
                  &Check4,    &Check6,    &Check3,    &Check5,   &Command2, &Option20,  &Option21,
                  &Option24,  &Text12,    &Text13,    &Text14,   &Option5,  &Option26,  &Option27,
                  &Option28,  &Command6,  &Command11, &Command4, &Command1, &Command14, &Command15,
                  &Command16, &Command17, &Command18, &Command5, &Command10});
}

ui::Label &Form6::note(const std::string &name, const std::string &text, int y) {
    return addLabel(name, text, {116, y + 2, 480, 22}, {.frame = "Frame3", .fontPt = 9});
}

void Form6::Form_Load() {
    takeYearFromBox();
    for (ui::OptionButton *o : {&Option9, &Option22, &Option24, &Option26})
        o->setValue(false);
    Option3.setValue(true);
}

// The working tag, and the era year of the tax year as the default year of joining or leaving.
void Form6::takeYearFromBox() {
    taxYearTag = Text3.text();
    Text12.setText(mid(taxYearTag, 2, 2));
}

void Form6::Command36_Click() {
    taxYearTag = Text3.text();
}

// ---- Recall ----

void Form6::Command4_Click() {
    try {
        int32_t number = num::readLong(Text5.text());
        int32_t code = num::readLong(Text1.text());
        // Numbers outside 1 to 99 are the keys of another company's employees.
        if (number < 1 || number > 99) rt::raise(rt::Err::Overflow);
        // A number without an employee file: the screen clears, and the ledger stays on the
        // employee it shows, so that nothing is saved under a number of nobody.
        if (!store::employeeExists(keys::employeeKey(code, number)))
            rt::raise(rt::Err::FileNotFound);
        employeeNumber = number;
        companyCode = code;
        employeeKey = keys::employeeKey(companyCode, employeeNumber);

        // The ledger follows the recalled employee.
        app.push("Form2", "Text161", num::dec(companyCode));
        app.push("Form2", "Text162", num::dec(employeeNumber));
        app.press("Form2", "Command2");
        shownRemarks_.reset();
        for (int i = 1; i <= 7; ++i)
            attributes[i].clear();
        Option22.setValue(true);
        Option24.setValue(true);

        // Missing: the failure path. Damaged: told, and shown with the values it still holds
        // (nothing of the employee shown before), so that a registration keeps them.
        sourceLoading();
        const store::Read r = store::read(store::employeeRecord(employeeKey));
        if (r.missing()) rt::raise(rt::Err::FileNotFound);
        sourceLoaded(employeeKey);
        StoredEmployee e;
        r.values([&](record::Reader &in) { readEmployee(in, e); });
        birthEra = e.era;
        attributes = e.attributes;
        payKind = e.payKind;
        Text6.setText(e.furigana);
        Text7.setText(e.name);
        Text8.setText(e.addressLine1);
        Text15.setText(e.addressLine2);
        showOnly(
            {&Option1, &Option2, &Option3, &Option4},
            matching(
                {{&Option1, "明治"}, {&Option2, "大正"}, {&Option3, "昭和"}, {&Option4, "平成"}},
                e.era));
        Text9.setText(e.birthYear);
        Text10.setText(e.birthMonth);
        Text11.setText(e.birthDay);
        showOnly({&Option6, &Option7, &Option8, &Option9}, matching({{&Option6, "代表取締役"},
                                                                     {&Option7, "取締役"},
                                                                     {&Option8, "監査役"},
                                                                     {&Option9, "なし"},
                                                                     {&Option9, ""}},
                                                                    e.post));
        // The post options write their own caption (none for "役職なし"): the stored post is
        // what a registration after the recall must write back.
        Text16.setText(e.post);

        const Choice statuses[] = {{&Option11, "特別障害者"}, {&Option12, "障害者"},
                                   {&Option10, "老年者"},     {&Option13, "寡婦"},
                                   {&Option14, "特別寡婦"},   {&Option15, "寡夫"},
                                   {&Option16, "勤労学生"}};
        for (int i = 1; i <= 7; ++i)
            if (e.attributes[i] == statuses[i - 1].second) statuses[i - 1].first->setValue(true);

        const std::tuple<ui::CheckBox *, int, const char *> checks[] = {
            {&Check1, 8, "夫あり"},  {&Check2, 9, "未成年者"}, {&Check4, 10, "死亡退職"},
            {&Check6, 11, "外国人"}, {&Check3, 17, "乙欄"},    {&Check5, 18, "災害者"}};
        for (auto [box, element, text] : checks)
            box->setValue(e.attributes[element] == text ? 1 : 0);

        if (e.attributes[12] == "就　職") Option20.setValue(true);
        if (e.attributes[13] == "退　職") Option21.setValue(true);
        Text12.setText(e.attributes[14]);
        Text13.setText(e.attributes[15]);
        Text14.setText(e.attributes[16]);
        const Choice payKinds[] = {{&Option5, "役員報酬"},
                                   {&Option26, "給与賞与"},
                                   {&Option27, "給与"},
                                   {&Option28, "専従者給与"}};
        ui::OptionButton *pay = nullptr;
        for (int i = 1; i <= 4 && !pay; ++i)
            if (e.payKind[i] == payKinds[i - 1].second) pay = payKinds[i - 1].first;
        showOnly({&Option5, &Option26, &Option27, &Option28}, pay);

        // The choices' clicks store their own texts; a registration writes the record's back.
        birthEra = e.era;
        attributes = e.attributes;
        payKind = e.payKind;

        // Another employee's remarks must not stay on the screen when this one has none.
        Command5.press();
        Command8.press();
    } catch (const RtError &) {
        Command6.press();
    }
}

void Form6::Command1_Click() {
    takeYearFromBox();
    int32_t number = 0;
    try {
        number = num::readLong(Text2.text());
    } catch (const RtError &) {
        msgBox("メイン画面で個人を選択してください。", ui::MbExclamation, "個人呼び出し");
        return;
    }
    Text5.setText(num::dec(number));
    Command4.press();
    Command8.press();
    // The recall showed the stored year of joining or leaving; the tax year is proposed again.
    takeYearFromBox();
}

void Form6::stepEmployee(int step) {
    app.show("Form1");
    for (const char *form : {"Form2", "Form3", "Form4", "Form5"})
        app.hide(form);
    Show();
    for (const char *form :
         {"Form7", "Form8", "Form9", "Form10", "Form11", "Form12", "Form13", "Form14"})
        app.hide(form);
    for (ui::OptionButton *o : {&Option6, &Option7, &Option8, &Option9})
        o->setValue(false);
    int64_t number = 0;
    try {
        number = int64_t(num::readLong(Text5.text())) + step;
    } catch (const RtError &) {
        return;
    }
    // A company's employees are 1 to 99; a step beyond them would land on another company.
    if (number < 1 || number > 99) {
        beep();
        return;
    }
    Text5.setText(num::dec(number));
    Command4.press();
}

void Form6::Command15_Click() {
    stepEmployee(-1);
}
void Form6::Command16_Click() {
    stepEmployee(+1);
}

void Form6::Command11_Click() {
    Text5.setText("");
}
void Form6::Command17_Click() {
    Text8.setText("");
}
void Form6::Command18_Click() {
    Text15.setText("");
}

// Ends at once, without the beep of the other end buttons.
void Form6::Command10_Click() {
    platform().endProgram();
    throw ui::ProgramEnded{};
}

// ---- Registration ----

void Form6::Command3_Click() {
    // Numbers outside 1 to 99 would land on the keys of another company.
    int32_t number = num::readLongOr0(Text5.text());
    if (number < 1 || number > 99) {
        msgBox("個人コードを 1 から 99 までの数字で入力してください。", ui::MbExclamation, Title);
        return;
    }
    int32_t code = 0;
    try {
        code = num::readLong(Text1.text());
    } catch (const RtError &e) {
        msgBox(e.description(), ui::MbExclamation, NoCompanyTitle);
        return;
    }
    if (code < 1 || code > 999) {
        msgBox("会社コードは 1 から 999 までです。", ui::MbExclamation, NoCompanyTitle);
        return;
    }
    if (!storedTextsStorable()) return;

    employeeNumber = number;
    companyCode = code;
    employeeKey = keys::employeeKey(companyCode, employeeNumber);
    // A recalled employee deleted since (here or by another running copy) is not registered
    // again from what the screen still shows.
    if (showsEmployee(employeeKey) && !mayStore(employeeKey, Title)) return;
    if (Option3.value()) birthEra = "昭和";
    attributes[14] = Text12.text();
    attributes[15] = Text13.text();
    attributes[16] = Text14.text();
    if (!dataFoldersReady()) return;

    if (store::exists(store::employeeRecord(employeeKey))) {
        msgBox(rt::describe(rt::Err::FileExists), ui::MbExclamation, "同じコード名があります");
        if (msgBox("", ui::MbQuestion | ui::MbOkCancel, "書き換えますか") != ui::AnswerOk) return;
        if (!writeEmployeeFile()) return;
        Option22.setValue(true);
        Option24.setValue(true);
        Command9.press();
        if (!remarksStored_) {
            tellRegisteredWithoutRemarks();
            return;
        }
        Command6.press();
        endWithNextNumber();
        startNextEmployee();
        return;
    }
    if (!writeEmployeeFile()) return;
    // No employee file stood under the number: whoever the screens still show under it (deleted
    // here or by another running copy) is not this new hire.
    app.newHire(employeeKey);
    Option9.setValue(true);
    Option22.setValue(true);
    Option24.setValue(true);
    Command9.press();
    // The screen keeps its values so that the operator can try again.
    if (!remarksStored_) {
        tellRegisteredWithoutRemarks();
        return;
    }
    // The clears that follow take away what was typed on the declaration screens: the clerk
    // hears of it. (A pay typed on the ledger is the ledger's own, taken back by its next step.)
    for (const char *form : {"Form4", "Form5"})
        app.form(form).tellTypingTaken("新しい社員を登録したため、クリアしました。");
    app.press("Form2", "Command3");
    app.press("Form4", "Command3");
    app.press("Form5", "Command10");
    Command6.press();
    beep();
    Command14.press();
    startNextEmployee();
}

void Form6::tellRegisteredWithoutRemarks() {
    if (remarksNotWritten_.empty()) return;
    ui::tellWithRecords(
        record::registeredWithoutMessage(store::employeeRecord(employeeKey), remarksNotWritten_));
}

// The next employee starts at the number box: left on "登録実行", whose key procedure presses
// it at any key, the first key typed for the next employee would register an empty one.
void Form6::startNextEmployee() {
    if (shown()) Text5.setFocus();
}

void Form6::Command3_KeyPress(int &) {
    Command3.press();
}

// A double quote would end the stored text early when it is read back, and a character code
// page 932 has not would come back as "?".
bool Form6::storedTextsStorable() {
    return stored::refuseUnstorable(*this,
                                    {{&Text6, "フリガナ"},
                                     {&Text7, "氏名"},
                                     {&Text8, "住所(上欄)"},
                                     {&Text15, "住所(下欄)"},
                                     {&Text16, "役職"},
                                     {&Text12, "就職・退職の年"},
                                     {&Text13, "就職・退職の月"},
                                     {&Text14, "就職・退職の日"},
                                     {&Text20, "特記事項"},
                                     {&Text21, "特記事項"}},
                                    Title);
}

// Every folder the registration writes into is made when it is missing, not only on a first
// run; a folder that can't be made is reported as such.
bool Form6::dataFoldersReady() {
    std::vector<std::string> folders = {"c:\\年末調整", keys::CompanyFolder, keys::EmployeeFolder};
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

// A damaged record is replaced only after the question; a write that fails is told. Either
// way the screen keeps its values so that the operator can try again.
bool Form6::writeEmployeeFile() {
    record::Writer w;
    w.num(employeeNumber).text(Text6.text()).text(Text7.text()).text(Text8.text()).text(birthEra);
    for (ui::TextBox *b : {&Text9, &Text10, &Text11})
        w.num(num::readLongOr0(b->text()));
    w.text(Text16.text());
    for (int i = 1; i <= 18; ++i)
        w.text(attributes[i]);
    for (int i = 1; i <= 4; ++i)
        w.text(payKind[i]);
    w.text(Text15.text());
    w.spares(2, 12);
    return store::save(store::employeeRecord(employeeKey), w).written();
}

// The ending of a confirmed correction.
void Form6::endWithNextNumber() {
    Command13.press();
    proposeNextNumber();
    beep();
    Command12.press();
}

// The part both clears share: era, post, status, attributes and the special remarks.
void Form6::resetChoices() {
    for (ui::OptionButton *o :
         {&Option1, &Option2, &Option3, &Option4, &Option6, &Option7, &Option8})
        o->setValue(false);
    Option9.setValue(true);
    Option6.setCaption("代表取締役");
    Option7.setCaption("取締役");
    Option8.setCaption("監査役");
    Option9.setCaption("役職なし");
    Option22.setValue(true);
    Command2.press();
    Option24.setValue(true);
    Command5.press();
}

void Form6::Command12_Click() {
    for (ui::TextBox *b : {&Text6, &Text7, &Text8, &Text9, &Text10, &Text11, &Text13, &Text14})
        b->setText("");
    resetChoices();
    shownRemarks_.reset();
}

// ---- Era and post ----

void Form6::Option1_Click() {
    birthEra = "明治";
}
void Form6::Option2_Click() {
    birthEra = "大正";
}
void Form6::Option3_Click() {
    birthEra = "昭和";
}
void Form6::Option4_Click() {
    birthEra = "平成";
}

void Form6::choosePost(ui::OptionButton &self, const char *text) {
    self.setValue(true);
    for (ui::OptionButton *o : {&Option6, &Option7, &Option8, &Option9})
        if (o != &self) o->setValue(false);
    Text16.setText(text);
}

void Form6::Option6_Click() {
    choosePost(Option6, "代表取締役");
}
void Form6::Option7_Click() {
    choosePost(Option7, "取締役");
}
void Form6::Option8_Click() {
    choosePost(Option8, "監査役");
}
void Form6::Option9_Click() {
    choosePost(Option9, "");
}

// ---- Personal status, mirrored into the dependants screen ----

void Form6::chooseStatus(ui::OptionButton &self, int element, const char *text,
                         const char *dependantsOption) {
    for (ui::OptionButton *o :
         {&Option10, &Option11, &Option12, &Option13, &Option14, &Option15, &Option16})
        if (o != &self) o->setValue(false);
    for (int i = 1; i <= 7; ++i)
        attributes[i].clear();
    attributes[element] = text;
    // Mirrored at once into the dependants screen showing this employee, and no other. Until it
    // is registered, a save another screen runs loads that screen again from the records (the
    // employee file gives the status once registered).
    ui::Screen &dependants = app.form("Form5");
    const std::optional<int32_t> key = employeeKeyOf(Text1, Text5);
    if (!key || !dependants.showsEmployee(*key)) return;
    app.select("Form5", dependantsOption);
    dependants.sourceChanged();
}

void Form6::Option11_Click() {
    chooseStatus(Option11, 1, "特別障害者", "Option2");
}
void Form6::Option12_Click() {
    chooseStatus(Option12, 2, "障害者", "Option1");
}
void Form6::Option10_Click() {
    chooseStatus(Option10, 3, "老年者", "Option7");
}
void Form6::Option13_Click() {
    chooseStatus(Option13, 4, "寡婦", "Option1");
}
void Form6::Option14_Click() {
    chooseStatus(Option14, 5, "特別寡婦", "Option12");
}
void Form6::Option15_Click() {
    chooseStatus(Option15, 6, "寡夫", "Option1");
}
void Form6::Option16_Click() {
    chooseStatus(Option16, 7, "勤労学生", "Option1");
}

void Form6::Option22_Click() {
    for (ui::OptionButton *o :
         {&Option10, &Option11, &Option12, &Option13, &Option14, &Option15, &Option16})
        o->setValue(false);
    for (int i = 1; i <= 7; ++i)
        attributes[i].clear();
    // Mirrored into the dependants screen showing this employee, and no other (the menu's clear
    // of this screen leaves a choice made there for someone else). Deselecting runs nothing
    // there: the amounts it derived stay as they were.
    ui::Screen &dependants = app.form("Form5");
    const std::optional<int32_t> key = employeeKeyOf(Text1, Text5);
    if (!key || !dependants.showsEmployee(*key)) return;
    for (const char *o : {"Option1", "Option2", "Option12", "Option7"})
        app.push("Form5", o, "0");
    dependants.sourceChanged();
}

// ---- Attributes ----

void Form6::storeCheck(ui::CheckBox &box, int element, const char *text) {
    attributes[element] = box.value() == 1 ? text : "";
}

void Form6::Check1_Click() {
    storeCheck(Check1, 8, "夫あり");
}
void Form6::Check2_Click() {
    storeCheck(Check2, 9, "未成年者");
}
void Form6::Check4_Click() {
    storeCheck(Check4, 10, "死亡退職");
}
void Form6::Check6_Click() {
    storeCheck(Check6, 11, "外国人");
}
void Form6::Check3_Click() {
    storeCheck(Check3, 17, "乙欄");
}
void Form6::Check5_Click() {
    storeCheck(Check5, 18, "災害者");
}

void Form6::Command2_Click() {
    for (ui::CheckBox *c : {&Check1, &Check2, &Check3, &Check4, &Check5, &Check6})
        c->setValue(0);
    for (int i : {8, 9, 10, 11, 17, 18})
        attributes[i].clear();
}

// ---- Joining or leaving ----

void Form6::Option20_Click() {
    Option21.setValue(false);
    Option24.setValue(false);
    attributes[12] = "就　職";
    attributes[13] = " ";
}

void Form6::Option21_Click() {
    Option20.setValue(false);
    Option24.setValue(false);
    attributes[12] = " ";
    attributes[13] = "退　職";
}

// The year box keeps the tax year's era year.
void Form6::Option24_Click() {
    Option20.setValue(false);
    Option21.setValue(false);
    for (int i : {12, 13, 15, 16})
        attributes[i].clear();
    Text13.setText("");
    Text14.setText("");
}

// ---- Pay kind ----

void Form6::choosePayKind(ui::OptionButton &self, int element, const char *text) {
    for (int i = 1; i <= 4; ++i)
        payKind[i].clear();
    payKind[element] = text;
    self.setValue(true);
    for (ui::OptionButton *o : {&Option5, &Option26, &Option27, &Option28})
        if (o != &self) o->setValue(false);
}

void Form6::Option5_Click() {
    choosePayKind(Option5, 1, "役員報酬");
}
void Form6::Option26_Click() {
    choosePayKind(Option26, 2, "給与賞与");
}
void Form6::Option27_Click() {
    choosePayKind(Option27, 3, "給与");
}
void Form6::Option28_Click() {
    choosePayKind(Option28, 4, "専従者給与");
}

// ---- Clears ----

// The pay kind stays: it usually carries over to the next employee.
void Form6::Command6_Click() {
    takeYearFromBox();
    for (ui::TextBox *b : {&Text5, &Text6, &Text7, &Text8, &Text15, &Text9, &Text10, &Text11,
                           &Text13, &Text14, &Text16})
        b->setText("");
    resetChoices();
    shownRemarks_.reset();
    sourceCleared();
}

// Empties the remarks boxes. After a recall this is the operator's own choice, which a
// registration writes.
void Form6::Command5_Click() {
    Text20.setText("");
    Text21.setText("");
    remarksPut_ = {"", ""};
}

// ---- Special remarks ----

void Form6::Command9_Click() {
    remarksStored_ = false;
    remarksNotWritten_.clear();
    std::vector<store::Kind> kinds;
    std::string line1 = Text20.text(), line2 = Text21.text();
    try {
        employeeNumber = num::readLong(Text5.text());
        companyCode = num::readLong(Text1.text());
        employeeKey = keys::employeeKey(companyCode, employeeNumber);
    } catch (const RtError &) {
        return; // no employee in the boxes: nothing to store
    }
    // The spouse and housing record belongs to the year-end screens: it is only started here,
    // never overwritten. Both are written, or neither.
    store::SaveSet set;
    bool anything = false;
    try {
        // Stored remarks are written over only with what the screen holds of them: those a
        // recall showed (edited or not), or what the operator typed. The empty boxes of a
        // cleared screen are not this employee's remarks.
        const store::RecordId remarks =
            store::yearRecord(taxYearTag, employeeKey, store::Kind::SpecialRemarks);
        const bool typed = std::pair{line1, line2} != remarksPut_;
        if (shownRemarks_ == remarks || typed || !store::exists(remarks)) {
            set.add(remarks, record::Writer().text(line1).text(line2));
            kinds.push_back(remarks.kind);
            anything = true;
        }
        const store::RecordId spouse =
            store::yearRecord(taxYearTag, employeeKey, store::Kind::SpouseHousing);
        if (!store::exists(spouse)) {
            record::Writer w;
            w.num(0).num(0).num(0).num(0).text("").text("").num(0).num(0).num(0).num(0);
            set.add(spouse, w);
            kinds.push_back(spouse.kind);
            anything = true;
        }
    } catch (const RtError &) {
        return; // a key whose file number does not fit: nothing to store
    }
    if (anything) {
        const store::Saved saved = set.save().saved;
        // A Cancel, or a damaged record kept, is the operator's own answer: told as nothing more.
        if (saved == store::Saved::Failed || saved == store::Saved::Denied ||
            saved == store::Saved::Refused)
            remarksNotWritten_ = kinds;
        if (saved != store::Saved::Written) return;
    }
    remarksStored_ = true;
}

void Form6::Command8_Click() {
    store::Read r;
    try {
        employeeNumber = num::readLong(Text5.text());
        companyCode = num::readLong(Text1.text());
        employeeKey = keys::employeeKey(companyCode, employeeNumber);
        // None: the lines shown stay. Damaged: told, and shown with what it still holds; a
        // registration asks before it replaces it.
        r = store::read(store::yearRecord(taxYearTag, employeeKey, store::Kind::SpecialRemarks));
    } catch (const RtError &) {
        return; // no employee in the boxes
    }
    if (r.missing()) return;
    std::string line1, line2;
    r.values([&](record::Reader &in) {
        line1 = in.text();
        line2 = in.text();
    });
    Text20.setText(line1);
    Text21.setText(line2);
    remarksPut_ = {line1, line2};
    shownRemarks_ = r.id;
}

// ---- Next free number ----

void Form6::Command13_Click() {
    int64_t n = 1;
    try {
        while (n <= 99) {
            companyCode = num::readLong(Text1.text());
            employeeNumber = int32_t(n);
            employeeKey = keys::employeeKey(companyCode, n);
            // The first number without a file ends the search. A damaged file is another
            // employee's to tell: it only keeps its number taken.
            const registers::Head employee = registers::peekEmployeeHead(employeeKey);
            if (!employee.found()) break;
            const int32_t stored = employee.number;
            Text4.setText(num::dec(stored));
            // A stored number behind the probe would send the search round the same files.
            n = std::max<int64_t>(stored, n) + 1;
        }
    } catch (const RtError &) {
        // An unreadable company box ends the search.
    }
    nextFreeNumber = int32_t(std::min<int64_t>(n, 100));
}

void Form6::Command14_Click() {
    Command13.press();
    proposeNextNumber();
}

// Number 100 would be number 0 of the next company.
void Form6::proposeNextNumber() {
    if (nextFreeNumber <= 99)
        Text5.setText(num::dec(nextFreeNumber));
    else
        msgBox("個人コード 1 から 99 までがすべて使われています。", ui::MbExclamation,
               "ラストナンバー");
}
