#include "yearend/Form5.h"
#include "common/App.h"
#include "store/Keys.h"
#include "store/Numbers.h"
#include "common/Platform.h"
#include "store/Store.h"
#include "store/RecordFile.h"
#include "store/RtError.h"
#include "common/StoredText.h"

namespace {
constexpr const char *Mark = "〇";
constexpr const char *NoTotal = "扶養控除額合計";
} // namespace

Form5::Form5(ui::App &app) : ui::Screen(app, Name, "扶養控除等", 1110, 590) {
    Text14.setText(" 妻");
    Text18.setText("配偶者は、扶養家族になりません。");
    Text40.setText("扶養家族合計を調整して下さい。");
    Text49.setText("対象となる配偶者も合計人数に含めて下さい。");
    Text23.setText(NoTotal);

    onClick(Command3, &Form5::Command3_Click);
    onClick(Command9, &Form5::Command9_Click);
    onClick(Command12, &Form5::Command12_Click);
    onClick(Command22, &Form5::Command22_Click);
    onClick(Command1, &Form5::Command1_Click);
    onClick(Command2, &Form5::Command2_Click);
    onClick(Command25, &Form5::Command25_Click);
    onClick(Command26, &Form5::Command26_Click);
    onClick(Command27, &Form5::Command27_Click);
    onClick(Command13, &Form5::Command13_Click);
    onClick(Command19, &Form5::Command19_Click);
    onClick(Command21, &Form5::Command21_Click);
    onClick(Command18, &Form5::Command18_Click);
    onClick(Command17, &Form5::Command17_Click);
    onClick(Command16, &Form5::Command16_Click);
    onClick(Command20, &Form5::Command20_Click);
    onClick(Command23, &Form5::Command23_Click);
    onClick(Option1, &Form5::Option1_Click);
    onClick(Option2, &Form5::Option2_Click);
    onClick(Option12, &Form5::Option12_Click);
    onClick(Option7, &Form5::Option7_Click);
    onClick(Option3, &Form5::Option3_Click);
    onClick(Option4, &Form5::Option4_Click);
    onClick(Option5, &Form5::Option5_Click);
    onClick(Option6, &Form5::Option6_Click);
    onClick(Command15, &Form5::Command15_Click);
    onClick(Command28, &Form5::Command28_Click);
    onClick(Command29, &Form5::Command29_Click);
    onClick(Command6, &Form5::Command6_Click);
    onClick(Command5, &Form5::Command5_Click);
    onClick(Command24, &Form5::Command24_Click);
    onClick(Command8, &Form5::Command8_Click);
    onClick(Command10, &Form5::Command10_Click);
    onClick(Command31, &Form5::Command31_Click);
    onClick(Command14, &Form5::Command14_Click);
    onClick(Command36, &Form5::Command36_Click);
    // The marks, counts and small clears the clerk sets before 計算実行.
    editButtons({&Command1, &Command2, &Command25, &Command26, &Command27, &Command13, &Command19,
                 &Command21, &Command18, &Command17, &Command16, &Command20, &Command23, &Command15,
                 &Command28, &Command29, &Command5, &Command6, &Command24});
}

std::array<ui::TextBox *, 49> Form5::personBoxes() {
    return {nullptr, &Text13, &Text14, &Text15, &Text39, &Text19, &Text20, nullptr, &Text22,
            &Text24, &Text25, &Text5,  &Text38, &Text30, &Text31, &Text32, &Text33, &Text35,
            &Text36, &Text6,  &Text37, &Text41, &Text42, &Text43, &Text44, &Text46, &Text47,
            &Text12, &Text34, &Text52, &Text53, &Text54, &Text55, &Text57, &Text58, &Text16,
            &Text29, &Text63, &Text64, &Text65, &Text66, &Text68, &Text69, &Text17, &Text28,
            &Text74, &Text75, &Text76, &Text77};
}

int32_t Form5::selectedKey() const {
    return keys::employeeKey(num::readInt(Text161.text()), num::readInt(Text162.text()));
}

std::optional<int32_t> Form5::boxesKey() const {
    try {
        return selectedKey();
    } catch (const rt::RtError &) {
        return std::nullopt;
    }
}

std::vector<std::string> Form5::shownRecords(int32_t key) const {
    if (dependantsYearTag.empty()) return {};
    return {store::yearRecord(dependantsYearTag, key, store::Kind::Dependants).path()};
}

void Form5::loadFromRecords() {
    if (dependantsYearTag.empty()) Command36.press();
    if (!dependantsYearTag.empty()) load(dependantsYearTag, false);
}

void Form5::showTotal(int32_t amount) {
    Text23.look.align = ui::Align::Right;
    Text23.setColors(Text23.look.fore, Text23.look.back); // makes the front end take the change
    Text23.setText(num::formatAmount(amount) + "円");
}

void Form5::showNoTotal(const std::string &text) {
    Text23.look.align = ui::Align::Center;
    Text23.setColors(Text23.look.fore, Text23.look.back);
    Text23.setText(text);
}

// ---- 計算実行 ----

void Form5::Command3_Click() {
    std::optional<int32_t> boxesKey;
    try {
        boxesKey = selectedKey();
    } catch (const rt::RtError &) {
        // No employee in the boxes: the save below ends quietly.
    }
    // Before the screen's year is set (it was never opened from the menu) another screen's
    // operation has nothing to load or write: a month's save leaves the record as it stands.
    if (dependantsYearTag.empty() && !clerkSeesWhatIsStored()) return;
    if (!mayStore(boxesKey, caption())) return;
    // The own status shown comes from the EmployeeFile. A file damaged before it leaves the
    // status unknown: a total computed without it would be wrong, so nothing is computed or
    // stored and the damage is told. A file damaged further on gives the status whole.
    try {
        if (boxesKey) {
            const Attributes own = readAttributes(*boxesKey, false);
            if (own.status == store::Status::Damaged && !own.complete) return;
        }
    } catch (const rt::RtError &) {
        // A number beyond its range before the status: the file's readers tell it.
    }
    auto boxes = personBoxes();
    // The persons' texts are stored: one a record cannot hold is refused before anything is
    // computed or written.
    static const char *const fields[] = {"氏名", "続柄", "生年月日",     "老人・特定",
                                         "職業", "住所", "所得の見積額", "その他"};
    std::vector<stored::NamedBox> named;
    for (int e = 1; e <= 48; ++e)
        if (boxes[e])
            named.push_back({boxes[e], (e <= 8 ? std::string("配偶者")
                                               : "扶養親族" + std::to_string((e - 1) / 8)) +
                                           "の" + fields[(e - 1) % 8]});
    if (!stored::refuseUnstorable(*this, named, caption())) return;
    for (int e = 1; e <= 48; ++e)
        if (boxes[e]) personTexts[e] = boxes[e]->text();

    const std::pair<int, ui::TextBox *> sources[] = {
        {1, &Text80},   {2, &Text81},   {3, &Text99},   {4, &Text98},  {5, &Text97},  {6, &Text95},
        {7, &Text91},   {8, &Text90},   {9, &Text89},   {10, &Text88}, {11, &Text87}, {12, &Text86},
        {19, &Text108}, {20, &Text107}, {21, &Text106}, {22, &Text105}};
    dependants::WorkCounts read{};
    int32_t persons = 0;
    try {
        // The marks' flags and extra counts are the screen's own; the count column and the
        // persons are typed, and a typed text that is not a number is refused rather than
        // stored as no one.
        for (auto [k, box] : sources)
            read[k] = k >= 7 && k <= 12 ? num::readStoredAmount(box->text())
                                        : num::readLongOr0(box->text());
        persons = num::readStoredAmount(Text48.text());
    } catch (const rt::RtError &e) {
        if (e.code != rt::Err::TypeMismatch) {
            showNoTotal(NoTotal);
            beep();
            return;
        }
        msgBox(e.description(), ui::MbExclamation, caption());
        return;
    }

    dependants::Calculation c;
    try {
        c = dependants::calculate(read, persons, dependantDeductionAmounts,
                                  dependants::ownStatus(Text50.text()));
    } catch (const rt::RtError &) {
        // A count or an amount beyond what the record can hold: no total, nothing stored.
        showNoTotal(NoTotal);
        beep();
        return;
    }

    for (int k = 1; k <= 22; ++k)
        conditionWorkCounts[k] = c.work[k];
    ui::TextBox *totals[] = {&Text92, &Text96, &Text100, &Text51, &Text59, &Text70};
    for (int r = 0; r < 6; ++r)
        totals[r]->setText(num::formatAmount(c.work[13 + r]));
    showTotal(c.shownTotal);

    if (c.reset) {
        Command6.press();
        Text48.clear();
        for (ui::TextBox *b : {&Text91, &Text90, &Text89, &Text88, &Text87, &Text86})
            b->clear();
        Command5.press();
        beep();
    }
    conditionCounts = c.counts;
    dependantDeductionAmounts = c.amounts;
    Text82.setText(c.conditionTotal == 0 ? "" : num::dec(c.conditionTotal));

    dependants::Record rec;
    rec.amounts = dependantDeductionAmounts;
    rec.counts = conditionCounts;
    rec.personTexts = personTexts;
    for (int k = 1; k <= 6; ++k)
        rec.categoryCounts[k] = conditionWorkCounts[6 + k];
    if (!boxesKey) return; // no employee chosen: nothing to store
    // Before the screen's year is set there is no folder to write to and nothing to tell.
    if (dependantsYearTag.empty()) return;
    // Codes outside the ranges (a code line "-1" in the company or employee file) name no
    // employee whose record may be kept.
    if (!codesInRange(*this, Text161, Text162, caption())) return;
    // A damaged record is asked about, a failed write told, by the store.
    const store::RecordId id =
        store::yearRecord(dependantsYearTag, *boxesKey, store::Kind::Dependants);
    if (!mayStoreOverUnread(id)) return;
    if (!store::save(id, dependants::recordLines(rec)).written()) return;
    sourceLoaded(*boxesKey);
    // The spouse's income is not part of this record: the preview label is cleared.
    app.push("Form7", "Label25", "");
}

// ---- Loading ----

Form5::Attributes Form5::readAttributes(int32_t key, bool smallDates) {
    const store::RecordId id = store::employeeRecord(key);
    const store::Read employee = store::peek(id);
    Attributes a;
    a.status = employee.status;
    a.complete = employee.values([&](record::Reader &in) {
        in.num16();
        for (int i = 0; i < 4; ++i)
            in.text();
        for (int i = 0; i < 3; ++i)
            smallDates ? in.num16() : in.num();
        in.text();
        for (int i = 1; i <= 7; ++i)
            a.values[i] = in.text();
    });
    if (!a.complete) store::tell(employee);
    return a;
}

void Form5::choose(ui::OptionButton &option) {
    if (option.value())
        option.onClick();
    else
        option.setValue(true);
}

bool Form5::load(const std::string &tag, bool previousYear) {
    int32_t key = 0;
    std::array<std::string, 8> attribute;
    try {
        key = selectedKey();
        if (!previousYear) sourceLoading();
        // No EmployeeFile names no employee: nothing changes. From a damaged one the own
        // status is taken as far as it can be read; the record is loaded all the same, so that
        // the screen shows this employee's entries and a calculation keeps them.
        const Attributes a = readAttributes(key, false);
        if (a.status == store::Status::Missing) return false;
        attribute = a.values;
    } catch (const rt::RtError &) {
        return false;
    }

    const store::Read stored = store::read(store::yearRecord(tag, key, store::Kind::Dependants));
    if (!previousYear) {
        // Nothing of the employee before stays: a missing or damaged record starts from an
        // empty screen.
        if (!stored.whole()) Command10.press();
        // Before the year is set nothing was read. (A damaged record shows what it still
        // gives: a save for another operation leaves the file and says so.)
        if (!tag.empty()) sourceLoaded(key);
        if (!tag.empty() && stored.damaged()) sourceLoadFailed();
    }

    // The employee's own status; a later match overrides an earlier one.
    Command1.setCaption("");
    Command2.setCaption("");
    if (attribute[2] == "障害者") {
        Command1.setCaption(Mark), Command2.setCaption(""), Text50.setText("障害者");
    }
    if (attribute[7] == "勤労学生") {
        Command1.setCaption(Mark), Command2.setCaption(""), Text50.setText("勤労学生");
    }
    if (attribute[1] == "特別障害者") {
        Command1.setCaption(""), Command2.setCaption(Mark), Text50.setText("特別障害者");
    }
    if (attribute[4] == "寡婦") Text50.setText("寡婦");
    if (attribute[5] == "特別寡婦") Text50.setText("特別寡婦");
    if (attribute[6] == "寡夫") Text50.setText("寡夫");

    // The own status a record does not hold is chosen as his employee file gives it on his
    // own line, as choosing it on the employee screen does (not as a dependant's condition).
    auto chooseOwnStatus = [&] {
        if (attribute[1] == "特別障害者")
            choose(Option2);
        else if (attribute[5] == "特別寡婦")
            choose(Option12);
        else if (attribute[2] == "障害者" || attribute[4] == "寡婦" || attribute[6] == "寡夫" ||
                 attribute[7] == "勤労学生")
            choose(Option1);
    };
    // A damaged record (told by the store) shows the values its readable lines give, the
    // others empty, so that replacing it keeps them. An employee without one yet is shown as
    // the screen opens for him from the menu: his own status chosen, nothing else entered, so
    // that a calculation pressed by a month's save counts it as the year-end would.
    if (stored.missing()) {
        if (!previousYear && !tag.empty()) chooseOwnStatus();
        return false;
    }
    dependants::Record rec;
    stored.values([&](record::Reader &in) { dependants::readRecord(in, rec); });
    dependantDeductionAmounts = rec.amounts;
    conditionCounts = rec.counts;
    for (int e = 1; e <= 48; ++e)
        if (e != 7) personTexts[e] = rec.personTexts[e];
    zeroPair = rec.zeroPair;
    for (int k = 1; k <= 6; ++k)
        conditionWorkCounts[6 + k] = rec.categoryCounts[k];

    auto boxes = personBoxes();
    for (int e = 1; e <= 48; ++e)
        if (boxes[e]) boxes[e]->setText(personTexts[e]);
    ui::TextBox *category[] = {&Text91, &Text90, &Text89, &Text88, &Text87, &Text86};
    for (int k = 0; k < 6; ++k)
        category[k]->setText(num::formatAmount(conditionWorkCounts[7 + k]));

    // The choices the amounts stand for; each zeroes the others of its group before the next
    // test reads them, so the first amount above 10 wins.
    auto &a = dependantDeductionAmounts;
    if (previousYear && a[1] > 10) choose(Option7);
    if (a[2] > 10) choose(Option1);
    if (a[3] > 10) choose(Option2);
    if (a[5] > 10) choose(Option12);
    // A record that holds none of the employee's own conditions takes the status his employee
    // file gives.
    if (!previousYear && a[2] <= 10 && a[3] <= 10 && a[5] <= 10) chooseOwnStatus();

    Command13.setCaption("");
    if (personTexts[4] == "老人") {
        Command20.setCaption("老人");
        Command23.setCaption("老人扶養");
        Command13.setCaption(Mark);
    }
    ui::CommandButton *spouseMarks[] = {&Command25, &Command26, &Command27, &Command13};
    ui::TextBox *spouseCounts[] = {&Text99, &Text98, &Text97, &Text95};
    ui::OptionButton *spouseOptions[] = {&Option3, &Option4, &Option5, &Option6};
    for (int i = 0; i < 4; ++i) {
        if (a[6 + i] <= 10) continue;
        choose(*spouseOptions[i]);
        for (int j = 0; j < 4; ++j) {
            spouseMarks[j]->setCaption(i == j ? Mark : "");
            spouseCounts[j]->setText(i == j ? "1" : "0");
        }
    }

    ui::TextBox *totals[] = {&Text92, &Text96, &Text100, &Text59, &Text51, &Text70};
    for (int k = 0; k < 6; ++k)
        totals[k]->setText(num::formatAmount(conditionCounts[1 + k]));
    Text48.setText(num::formatAmount(conditionCounts[7]));
    showTotal(a[17]);
    Text21.setText(num::formatAmount(zeroPair[1]));
    Text26.setText(num::formatAmount(zeroPair[2]));

    const std::pair<ui::CommandButton *, int> categoryButtons[] = {
        {&Command20, 4},  {&Command19, 12}, {&Command21, 20},
        {&Command18, 28}, {&Command17, 36}, {&Command16, 44}};
    for (auto [button, element] : categoryButtons)
        button->setCaption(personTexts[element]);

    const std::pair<ui::CommandButton *, ui::TextBox *> flags[] = {
        {&Command1, &Text80},   {&Command2, &Text81},   {&Command25, &Text108},
        {&Command26, &Text107}, {&Command27, &Text106}, {&Command13, &Text105}};
    for (auto [button, flag] : flags)
        flag->setText(button->caption() == Mark ? "1" : "0");

    // Records of the earlier program kept 特定 in dependant 5's relationship.
    if (previousYear && personTexts[42] == "特定") {
        Command19.setCaption("特定");
        Text69.clear();
    }
    return stored.whole();
}

void Form5::Command9_Click() {
    if (load(dependantsYearTag, false)) Command3.press();
}

// The record kept under the previous tax year's folder; stored only by a later calculation.
void Form5::Command12_Click() {
    load(keys::previousTaxYearTag(dependantsYearTag), true);
}

// The employee's own status from the EmployeeFile alone.
void Form5::Command22_Click() {
    struct Status {
        int attribute;
        const char *text;
        ui::OptionButton *option;
        const char *shown;
        bool disabled, speciallyDisabled;
    };
    const Status statuses[] = {
        {1, "特別障害者", &Option2, "特別障害者", false, true},
        {2, "障害者", &Option1, "障害者", true, false},
        {3, "老年者", &Option7, "老年者", false, false},
        {4, "寡婦", &Option1, "寡  婦", false, false},
        {5, "特別寡婦", &Option12, "特別寡婦", false, false},
        {6, "寡夫", &Option1, "寡  夫", false, false},
        {7, "勤労学生", &Option1, "勤労学生", true, false},
    };
    try {
        Text50.clear();
        const auto attribute = readAttributes(selectedKey(), true).values;
        for (const Status &s : statuses) {
            if (attribute[s.attribute] != s.text) continue;
            choose(*s.option);
            Text50.setText(s.shown);
            Command1.setCaption(s.disabled ? Mark : "");
            Command2.setCaption(s.speciallyDisabled ? Mark : "");
            Text94.setText(s.disabled ? "1" : "0");
            Text93.setText(s.speciallyDisabled ? "1" : "0");
        }
    } catch (const rt::RtError &) {
    }
}

// ---- Marks of the conditions table ----

int32_t Form5::nextCount(ui::TextBox &counter) {
    int32_t n = 1;
    try {
        n = num::toInt(int32_t(num::readInt(counter.text())) + 1);
    } catch (const rt::RtError &) {
        n = 1;
    }
    counter.setText(num::dec(n));
    return n;
}

// Odd clicks mark the condition, even ones take the mark away.
void Form5::toggle(ui::CommandButton &button, ui::TextBox &counter, ui::TextBox &flag) {
    bool marked = nextCount(counter) % 2 != 0;
    button.setCaption(marked ? Mark : "");
    flag.setText(marked ? "1" : "0");
}

void Form5::Command1_Click() {
    toggle(Command1, Text84, Text80);
    Command2.setCaption("");
    Text81.clear();
}

void Form5::Command2_Click() {
    toggle(Command2, Text85, Text81);
    Command1.setCaption("");
    Text80.clear();
}

void Form5::Command25_Click() {
    toggle(Command25, Text104, Text108);
    for (auto [b, f] :
         {std::pair{&Command26, &Text107}, {&Command27, &Text106}, {&Command13, &Text105}})
        b->setCaption(""), f->clear();
}

void Form5::Command26_Click() {
    toggle(Command26, Text103, Text107);
    for (auto [b, f] :
         {std::pair{&Command25, &Text108}, {&Command27, &Text106}, {&Command13, &Text105}})
        b->setCaption(""), f->clear();
}

void Form5::Command27_Click() {
    toggle(Command27, Text102, Text106);
    for (auto [b, f] :
         {std::pair{&Command25, &Text108}, {&Command26, &Text107}, {&Command13, &Text105}})
        b->setCaption(""), f->clear();
}

// 老人扶養 blanks the other spouse flags but leaves their marks.
void Form5::Command13_Click() {
    toggle(Command13, Text101, Text105);
    for (ui::TextBox *f : {&Text108, &Text107, &Text106})
        f->clear();
}

// ---- 老・特 and the spouse's condition, on one shared click counter ----

void Form5::ageCategory(ui::CommandButton &button, ui::TextBox &flag) {
    int32_t r = (nextCount(Text45) % 3 + 3) % 3;
    const char *caption = r == 1 ? "老人" : r == 2 ? "特定" : "";
    button.setCaption(caption);
    flag.setText(caption);
}

void Form5::Command19_Click() {
    ageCategory(Command19, Text38);
}
void Form5::Command21_Click() {
    ageCategory(Command21, Text37);
}
void Form5::Command18_Click() {
    ageCategory(Command18, Text34);
}
void Form5::Command17_Click() {
    ageCategory(Command17, Text29);
}
void Form5::Command16_Click() {
    ageCategory(Command16, Text28);
}

void Form5::Command20_Click() {
    if (nextCount(Text45) % 2 != 0) {
        Command20.setCaption("老人");
        Text39.setText("老人");
        Command13.setCaption(Mark);
        Text105.setText("1");
        choose(Option6);
        for (ui::OptionButton *o : {&Option3, &Option4, &Option5})
            o->setValue(false);
        Command23.setCaption("老人扶養");
    } else {
        // The 老人扶養 amount and mark stay as they were.
        Command20.setCaption("");
        Text39.clear();
        Option6.setValue(false);
        Command23.setCaption("");
    }
}

void Form5::Command23_Click() {
    switch ((nextCount(Text45) % 5 + 5) % 5) {
    case 1:
        Command23.setCaption("障害者");
        choose(Option3);
        break;
    case 2:
        Command23.setCaption("勤労学生");
        choose(Option3);
        break;
    case 3:
        Command23.setCaption("特別障害者");
        choose(Option4);
        break;
    case 4:
        Command23.setCaption("同居特別障害者");
        choose(Option5);
        break;
    default:
        Command23.setCaption("");
        Command5.press();
        break;
    }
}

// ---- Status choices ----

// The employee's own condition sets its deduction and zeroes the others.
void Form5::Option1_Click() {
    Option1.setCaption("障害者");
    for (ui::OptionButton *o : {&Option2, &Option7, &Option12})
        o->setCaption("");
    auto &a = dependantDeductionAmounts;
    a[1] = 0, a[2] = dependants::SelfDisabledAmount, a[3] = 0, a[5] = 0;
}

void Form5::Option2_Click() {
    Option2.setCaption("特別障害者");
    for (ui::OptionButton *o : {&Option1, &Option7, &Option12})
        o->setCaption("");
    auto &a = dependantDeductionAmounts;
    a[1] = 0, a[2] = 0, a[3] = dependants::SelfSpeciallyDisabledAmount, a[5] = 0;
}

void Form5::Option12_Click() {
    Option12.setCaption("特別寡婦");
    for (ui::OptionButton *o : {&Option1, &Option2, &Option7})
        o->setCaption("");
    auto &a = dependantDeductionAmounts;
    a[1] = 0, a[2] = 0, a[3] = 0, a[5] = dependants::SelfSpecialWidowAmount;
}

void Form5::Option7_Click() {
    for (ui::OptionButton *o : {&Option1, &Option2, &Option7, &Option12})
        o->setCaption("");
    auto &a = dependantDeductionAmounts;
    a[1] = 0, a[2] = 0, a[3] = 0, a[5] = 0;
}

// The spouse's condition: one amount of 6 to 9.
void Form5::Option3_Click() {
    auto &a = dependantDeductionAmounts;
    a[6] = dependants::SpouseDisabledAmount, a[7] = 0, a[8] = 0, a[9] = 0;
    Command20.setCaption("");
}

void Form5::Option4_Click() {
    auto &a = dependantDeductionAmounts;
    a[6] = 0, a[7] = dependants::SpouseSpeciallyDisabledAmount, a[8] = 0, a[9] = 0;
    Command20.setCaption("");
}

void Form5::Option5_Click() {
    auto &a = dependantDeductionAmounts;
    a[6] = 0, a[7] = 0, a[8] = dependants::SpouseCohabitingAmount, a[9] = 0;
    Command20.setCaption("");
}

void Form5::Option6_Click() {
    auto &a = dependantDeductionAmounts;
    a[6] = 0, a[7] = 0, a[8] = 0, a[9] = dependants::SpouseElderlyAmount;
    Command20.setCaption("老人");
    Command23.setCaption("老人扶養");
}

// ---- Persons and clears ----

void Form5::Command15_Click() {
    nextCount(Text48);
}

void Form5::Command28_Click() {
    Text48.clear();
}

void Form5::Command29_Click() {
    for (ui::TextBox *b : {&Text91, &Text90, &Text89, &Text88, &Text87, &Text86})
        b->clear();
    for (int k = 7; k <= 12; ++k)
        conditionWorkCounts[k] = 0;
}

void Form5::Command6_Click() {
    for (ui::TextBox *b : {&Text92, &Text96, &Text100, &Text59, &Text51, &Text70})
        b->clear();
    for (int k = 10; k <= 15; ++k)
        dependantDeductionAmounts[k] = 0;
    showNoTotal(NoTotal);
    Text82.clear();
}

void Form5::Command5_Click() {
    for (ui::OptionButton *o : {&Option3, &Option4, &Option5, &Option6}) {
        o->setCaption("");
        o->setValue(false);
    }
    for (int k = 6; k <= 9; ++k)
        dependantDeductionAmounts[k] = 0;
    showNoTotal(NoTotal);
}

void Form5::Command24_Click() {
    for (ui::TextBox *b : {&Text13, &Text15, &Text19, &Text20, &Text21, &Text22})
        b->clear();
}

// "クリア" of the person grid: what it blanks is not the record's any more.
void Form5::Command8_Click() {
    for (ui::TextBox *b : personBoxes())
        if (b) b->clear();
    sourceCleared();
}

// Back to an empty screen; the status choices and the shared 老・特 counter stay.
void Form5::Command10_Click() {
    sourceCleared();
    Command6.press();
    Command23.setCaption("条件変更");
    Text18.setVisible(false);
    Text40.setVisible(false);
    Text49.setVisible(true);
    for (ui::TextBox *b : personBoxes())
        if (b) b->clear();
    Text14.setText("妻");
    for (ui::TextBox *b : {&Text92, &Text96, &Text100, &Text59, &Text51, &Text70, &Text48})
        b->clear();
    Text23.setText("扶養控除額合計 ");
    Text21.clear();
    Text26.clear();
    dependantDeductionAmounts.fill(0);
    zeroPair.fill(0);
    for (ui::CommandButton *b :
         {&Command20, &Command19, &Command21, &Command18, &Command17, &Command16, &Command1,
          &Command2, &Command25, &Command26, &Command27, &Command13})
        b->setCaption("");
    for (ui::TextBox *b : {&Text94, &Text93, &Text99, &Text98, &Text97, &Text95})
        b->setText("0");
    for (ui::TextBox *b : {&Text50, &Text91, &Text90,  &Text89,  &Text88,  &Text87,  &Text86,
                           &Text82, &Text80, &Text81,  &Text108, &Text107, &Text106, &Text105,
                           &Text84, &Text85, &Text104, &Text103, &Text102, &Text101})
        b->clear();
    conditionWorkCounts.fill(0);
}

void Form5::Command31_Click() {
    app.show("Form18");
}

// Ends at once: this END does not beep.
void Form5::Command14_Click() {
    endProgram(false);
}

void Form5::Command36_Click() {
    dependantsYearTag = Text73.text();
}
