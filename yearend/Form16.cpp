#include "yearend/Form16.h"
#include "store/Keys.h"
#include "store/Numbers.h"
#include "common/Platform.h"
#include "store/RecordFile.h"
#include "store/RtError.h"
#include "store/Store.h"
#include "common/StoredText.h"

using rt::RtError;

Form16::Form16(ui::App &app) : ui::Screen(app, Name, "配偶者特別控除・住宅取得控除", 900, 380) {
    for (ui::TextBox *box : {&Text1, &Text2, &Text3, &Text4, &Text5, &Text6})
        box->setText(" ");
    onClick(Command1, &Form16::Command1_Click);
    onClick(Command2, &Form16::Command2_Click);
    onClick(Command3, &Form16::Command3_Click);
    onClick(Command4, &Form16::Command4_Click);
    onClick(Command5, &Form16::Command5_Click);
    onClick(Command6, &Form16::Command6_Click);
    onClick(Command7, &Form16::Command7_Click);
    onClick(Command8, &Form16::Command8_Click);
    onClick(Command10, &Form16::Command10_Click);
    onClick(Command26, &Form16::Command26_Click);
    onClick(Command36, &Form16::Command36_Click);
    // The small clears change boxes the clerk means to store.
    editButtons({&Command2, &Command26, &Command4, &Command8, &Command6});

    // Tab goes through the boxes in reading order (the spouse's, the frame's pay received, the
    // housing credit) and only then through the buttons: each caption button blanks its box,
    // so a Tab from one box must never stop on the next one's.
    tabOrderLast({&Text5, &Text6, &Text2, &Text3, &Text4, &Text1, &Command4, &Command8, &Command6,
                  &Command1, &Command2, &Command7, &Command26, &Command5, &Command10, &Command3});
}

// An empty box counts as 0; a text that is not a number or a number beyond the 32-bit range is
// refused rather than quietly taken as 0.
int32_t Form16::readAmount(const ui::TextBox &box) const {
    return num::readStoredAmount(box.text());
}

std::optional<int32_t> Form16::boxesKey() const {
    return employeeKeyOf(Text161, Text162);
}

std::vector<std::string> Form16::shownRecords(int32_t key) const {
    if (taxYearTag.empty()) return {};
    return {store::yearRecord(taxYearTag, key, store::Kind::SpouseHousing).path()};
}

void Form16::loadFromRecords() {
    Command5.press();
}

void Form16::refuse(const std::string &prompt) {
    msgBox(prompt, ui::MbExclamation, caption());
}

void Form16::Command36_Click() {
    taxYearTag = Text85.text();
}

// "計 算 す る": the spouse's income from the pay received, then the deduction and the save.
void Form16::Command7_Click() {
    int32_t pay = 0, income = 0;
    try {
        pay = readAmount(Text4);
        income = yearend::spouseIncomeFromPay(pay);
    } catch (const RtError &e) {
        refuse(e.description());
        return;
    }
    Text4.setText(num::formatAmount(pay));
    Text2.setText(pay == 0 ? "" : num::formatAmount(income));
    Command1.press();
}

// "配偶者特別控除の額": the deduction from the spouse's income, then the save.
void Form16::Command1_Click() {
    int32_t income = 0;
    try {
        income = readAmount(Text2);
    } catch (const RtError &e) {
        refuse(e.description());
        return;
    }
    Text2.setText(num::formatAmount(income));
    Text3.setText(num::formatAmount(yearend::spouseSpecialDeduction(income)));
    Command3.press();
}

// "計算実行": the boxes as they stand (a deduction typed by hand included) into the
// SpouseHousingRecord.
void Form16::Command3_Click() {
    if (!stored::refuseUnstorable(*this, {{&Text5, "フリガナ"}, {&Text6, "配偶者の氏名"}},
                                  caption()))
        return;
    yearend::SpouseHousingRecord r = working;
    r.spouseFurigana = Text5.text();
    r.spouseName = Text6.text();
    try {
        r.spousePayReceived = readAmount(Text4);
        r.spouseIncome = readAmount(Text2);
        r.spouseSpecialDeduction = readAmount(Text3);
        r.housingLoanCredit = readAmount(Text1);
    } catch (const RtError &e) {
        refuse(e.description());
        return;
    }
    working = r;
    Text1.setText(num::formatAmount(r.housingLoanCredit));

    std::optional<int32_t> key = employeeKeyOf(Text161, Text162);
    if (!key) return;
    // Before the screen's year is set there is no folder to write to and nothing to tell.
    if (taxYearTag.empty()) return;
    if (!mayStore(key, caption())) return;
    // Codes outside the ranges (a code line "-1" in the company or employee file) name no
    // employee whose record may be kept.
    if (!codesInRange(*this, Text161, Text162, caption())) return;
    // A damaged record is replaced only after the user's OK (a copy is kept); a failed write is
    // told by the store.
    const store::RecordId id = store::yearRecord(taxYearTag, *key, store::Kind::SpouseHousing);
    if (!mayStoreOverUnread(id)) return;
    if (store::save(id, yearend::spouseHousingRecordWriter(r)).written()) sourceLoaded(*key);
}

// "DATA": the stored record into the boxes.
void Form16::Command5_Click() {
    std::optional<int32_t> key = employeeKeyOf(Text161, Text162);
    if (!key) return;
    sourceLoading();
    const store::Read stored =
        store::read(store::yearRecord(taxYearTag, *key, store::Kind::SpouseHousing));
    // The entries shown belong to the employee before: no record shows empty boxes, and a
    // damaged one (told by the store) shows what can still be read of it, so that replacing
    // it keeps those values.
    if (!stored.whole()) Command10.press();
    if (!taxYearTag.empty()) sourceLoaded(*key);
    if (!taxYearTag.empty() && stored.damaged()) sourceLoadFailed();
    yearend::SpouseHousingRecord r;
    stored.values([&](record::Reader &in) { yearend::readSpouseHousingRecord(in, r); });
    working = r;
    if (stored.missing()) return;
    Text5.setText(r.spouseFurigana);
    Text6.setText(r.spouseName);
    Text1.setText(num::formatAmount(r.housingLoanCredit));
    Text4.setText(num::formatAmount(r.spousePayReceived));
    Text2.setText(num::formatAmount(r.spouseIncome));
    Text3.setText(num::formatAmount(r.spouseSpecialDeduction));
}

// "クリア": the six boxes; working values and the file stay.
void Form16::Command10_Click() {
    for (ui::TextBox *box : {&Text1, &Text2, &Text3, &Text4, &Text5, &Text6})
        box->clear();
    sourceCleared();
}

void Form16::Command2_Click() {
    Text4.clear();
    Text2.clear();
    Text3.clear();
}

void Form16::Command26_Click() {
    Text1.clear();
}

void Form16::Command4_Click() {
    Text5.clear();
}

void Form16::Command8_Click() {
    Text6.clear();
}

void Form16::Command6_Click() {
    Text2.clear();
}
