#include "yearend/Form4.h"
#include "store/Keys.h"
#include "store/Numbers.h"
#include "common/Platform.h"
#include "store/RecordFile.h"
#include "store/RtError.h"
#include "store/Store.h"
#include "common/StoredText.h"
#include "common/App.h"

using rt::RtError;

namespace {

// A box that was never typed into.
const char *const Untouched = "\u3000";

// The policy boxes named by row and column, as the record orders them: each column for all
// rows before the next (life rows 1-3, pension rows 1-2, casualty rows 1-2).
std::vector<stored::NamedBox> policyTextBoxes(const Form4 &f) {
    static const char *const policyColumns[] = {"保険会社等", "種類",   "期間",
                                                "契約者",     "受取人", "続柄"};
    static const char *const casualtyColumns[] = {"保険会社等", "種類", "期間", "契約者",
                                                  "居住者等",   "続柄", "満期"};
    std::vector<stored::NamedBox> boxes;
    for (int i = 1; i <= 18; ++i)
        boxes.push_back({f.policyBox[i], "生命保険" + std::to_string((i - 1) % 3 + 1) + "の" +
                                             policyColumns[(i - 1) / 3]});
    for (int i = 19; i <= 30; ++i)
        boxes.push_back({f.policyBox[i], "年金保険" + std::to_string((i - 19) % 2 + 1) + "の" +
                                             policyColumns[(i - 19) / 2]});
    for (int i = 1; i <= 14; ++i)
        boxes.push_back({f.casualtyBox[i], "損害保険" + std::to_string((i - 1) % 2 + 1) + "の" +
                                               casualtyColumns[(i - 1) / 2]});
    return boxes;
}

} // namespace

Form4::Form4(ui::App &app) : ui::Screen(app, Name, "保険等", 780, 552) {
    policyBox = {nullptr, &Text9,  &Text16, &Text23, &Text8,  &Text15, &Text22, &Text11,
                 &Text18, &Text25, &Text10, &Text17, &Text24, &Text12, &Text19, &Text26,
                 &Text13, &Text20, &Text27, &Text32, &Text39, &Text31, &Text38, &Text34,
                 &Text41, &Text33, &Text40, &Text35, &Text42, &Text36, &Text43};
    lifeAmountBox = {nullptr, &Text14, &Text21, &Text28, &Text30, nullptr,
                     &Text37, &Text44, &Text46, nullptr, &Text48};
    casualtyBox = {nullptr, &Text57, &Text65, &Text58, &Text66, &Text59, &Text67, &Text61,
                   &Text69, &Text60, &Text68, &Text62, &Text70, &Text63, &Text71};
    casualtyAmountBox = {nullptr, &Text64, &Text72, &Text74, &Text76, nullptr, nullptr, &Text80};

    const std::pair<ui::TextBox *, const char *> captions[] = {
        {&Text1, "生命保険会社等"},
        {&Text2, "種　　類"},
        {&Text4, "期間"},
        {&Text3, "契　約　者"},
        {&Text5, "受　取　人"},
        {&Text6, "続柄"},
        {&Text7, "支払金額"},
        {&Text29, "生命保険合計"},
        {&Text45, "年金保険合計"},
        {&Text79, "生命保険料控除額"},
        {&Text49, "保険会社等"},
        {&Text50, "種　　類"},
        {&Text51, "期間"},
        {&Text52, "契　約　者"},
        {&Text53, "居住者等"},
        {&Text54, "続柄"},
        {&Text55, "満期"},
        {&Text56, "保　険　料"},
        {&Text73, "地震保険料"},
        {&Text77, "旧長期保険"},
        {&Text47, "損保控除額"},
        {&Text89, "円"},
        {&Text87, "円"},
        {&Text88, "円"},
    };
    for (auto [box, text] : captions)
        box->setText(text);
    for (ui::TextBox *box : policyBox)
        if (box) box->setText(Untouched);
    for (ui::TextBox *box : casualtyBox)
        if (box) box->setText(Untouched);
    for (ui::TextBox *box : lifeAmountBox)
        if (box) box->setText(Untouched);
    for (ui::TextBox *box : casualtyAmountBox)
        if (box) box->setText(Untouched);
    for (ui::TextBox *box : {&Text91, &Text83, &Text84, &Text90})
        box->setText(Untouched);

    onClick(Command1, &Form4::Command1_Click);
    onClick(Command2, &Form4::Command2_Click);
    onClick(Command3, &Form4::Command3_Click);
    onClick(Command4, &Form4::Command4_Click);
    onClick(Command5, &Form4::Command5_Click);
    onClick(Command6, &Form4::Command6_Click);
    onClick(Command7, &Form4::Command7_Click);
    onClick(Command8, &Form4::Command8_Click);
    onClick(Command9, &Form4::Command9_Click);
    onClick(Command36, &Form4::Command36_Click);
    // The small clears and 円 change boxes the clerk means to store.
    editButtons({&Command6, &Command7, &Command8, &Command9});
}

// An empty box counts as 0; a text that is not a number or a number beyond the 32-bit range is
// refused rather than quietly taken as 0.
int32_t Form4::readAmount(const ui::TextBox &box) const {
    return num::readStoredAmount(box.text());
}

std::optional<int32_t> Form4::boxesKey() const {
    return employeeKeyOf(Text161, Text162);
}

std::vector<std::string> Form4::shownRecords(int32_t key) const {
    if (taxYearTag.empty()) return {};
    return {store::yearRecord(taxYearTag, key, store::Kind::Insurance).path()};
}

void Form4::loadFromRecords() {
    Command2.press();
}

void Form4::refuse(const std::string &prompt) {
    msgBox(prompt, ui::MbExclamation, caption());
}

void Form4::Command36_Click() {
    taxYearTag = Text85.text();
}

// "計　算　実　行": the deductions from the boxes, shown and written as the InsuranceRecord.
void Form4::Command1_Click() {
    std::optional<int32_t> key = employeeKeyOf(Text161, Text162);
    if (!key) return;
    // Before the screen's year is set (its menu never opened) nothing is read or stored.
    if (!taxYearTag.empty() && !mayStore(key, caption())) return;
    if (!stored::refuseUnstorable(*this, policyTextBoxes(*this), caption())) return;
    yearend::InsuranceRecord r;
    try {
        for (int i = 1; i <= 30; ++i)
            r.policyTexts[i] = policyBox[i]->text();
        for (int i : {1, 2, 3, 6, 7})
            r.lifeAmounts[i] = readAmount(*lifeAmountBox[i]);
        for (int i = 1; i <= 14; ++i)
            r.casualtyTexts[i] = casualtyBox[i]->text();
        for (int i = 1; i <= 4; ++i)
            r.casualtyAmounts[i] = readAmount(*casualtyAmountBox[i]);
        r.smallEnterpriseMutualAid = readAmount(Text84);
        r.declaredSocialInsurance = readAmount(Text83);
        r.nationalPensionPremium = readAmount(Text90);
        r.computeDeductions();
    } catch (const RtError &e) {
        // A box that is not a number, or a sum beyond the 32-bit range: nothing is shown or
        // stored as another amount.
        refuse(e.description());
        return;
    }
    working = r;

    // The row premiums keep their text as typed; totals and declared amounts are redisplayed.
    Text30.setText(num::formatAmount(r.lifeAmounts[4]));
    Text46.setText(num::formatAmount(r.lifeAmounts[8]));
    Text48.setText(num::formatAmount(r.lifeAmounts[10]));
    Text74.setText(num::formatAmount(r.casualtyAmounts[3]));
    Text76.setText(num::formatAmount(r.casualtyAmounts[4]));
    Text80.setText(num::formatAmount(r.casualtyAmounts[7]));
    Text84.setText(num::formatAmount(r.smallEnterpriseMutualAid));
    Text83.setText(num::formatAmount(r.declaredSocialInsurance));
    Text90.setText(num::formatAmount(r.nationalPensionPremium));

    // Before the screen's year is set (its menu never opened) there is no folder to write to
    // and nothing to tell.
    if (taxYearTag.empty()) return;
    // Codes outside the ranges (a code line "-1" in the company or employee file) name no
    // employee whose record may be kept.
    if (!codesInRange(*this, Text161, Text162, caption())) return;
    // A damaged record is replaced only after the user's OK (a copy is kept); a failed write is
    // told by the store, and the screen is then not taken as this employee's stored record.
    const store::RecordId id = store::yearRecord(taxYearTag, *key, store::Kind::Insurance);
    if (!mayStoreOverUnread(id)) return;
    if (store::save(id, yearend::insuranceRecordWriter(r)).written()) sourceLoaded(*key);
}

// "データ呼出": the stored record back into the boxes, then the ledger's social insurance.
void Form4::Command2_Click() {
    working = {};
    std::optional<int32_t> key = employeeKeyOf(Text161, Text162);
    if (!key) return;
    sourceLoading();
    const store::Read stored =
        store::read(store::yearRecord(taxYearTag, *key, store::Kind::Insurance));
    // Nothing of another employee stays on the screen: no record shows empty boxes, and a
    // damaged one (told by the store) shows what can still be read of it, so that replacing
    // it keeps those values.
    if (!stored.whole()) Command3.press();
    // Before the year is set nothing was read. (A damaged record shows what it still gives:
    // a save for another operation leaves the file and says so.)
    if (!taxYearTag.empty()) sourceLoaded(*key);
    if (!taxYearTag.empty() && stored.damaged()) sourceLoadFailed();
    if (stored.missing()) return;
    yearend::InsuranceRecord r;
    stored.values([&](record::Reader &in) { yearend::readInsuranceRecord(in, r); });
    working = r;
    for (int i = 1; i <= 30; ++i)
        policyBox[i]->setText(r.policyTexts[i]);
    for (int i = 1; i <= 14; ++i)
        casualtyBox[i]->setText(r.casualtyTexts[i]);
    for (int i = 1; i <= 10; ++i)
        if (lifeAmountBox[i]) lifeAmountBox[i]->setText(num::formatAmount(r.lifeAmounts[i]));
    for (int i = 1; i <= 7; ++i)
        if (casualtyAmountBox[i])
            casualtyAmountBox[i]->setText(num::formatAmount(r.casualtyAmounts[i]));
    Text84.setText(num::formatAmount(r.smallEnterpriseMutualAid));
    Text83.setText(num::formatAmount(r.declaredSocialInsurance));
    Text90.setText(num::formatAmount(r.nationalPensionPremium));
    if (stored.whole()) Command5.press();
}

// "クリア": every entry and result box; headings, working values and files stay.
void Form4::Command3_Click() {
    for (ui::TextBox *box : policyBox)
        if (box) box->clear();
    for (ui::TextBox *box : lifeAmountBox)
        if (box) box->clear();
    for (ui::TextBox *box : casualtyBox)
        if (box) box->clear();
    for (ui::TextBox *box : casualtyAmountBox)
        if (box) box->clear();
    for (ui::TextBox *box : {&Text91, &Text83, &Text84, &Text90})
        box->clear();
    sourceCleared();
}

// Ends at once: this END does not beep.
void Form4::Command4_Click() {
    endProgram(false);
}

// "給与控除社保料呼出": the year's social insurance deducted from pay (line 36 of the
// ledger file), for reference only.
void Form4::Command5_Click() {
    try {
        int32_t code = num::readLong(Text161.text());
        int32_t number = num::readLong(Text162.text());
        int32_t key = keys::employeeKey(code, number);
        // The ledger's table holds employee numbers 0 to 999 only.
        if (number < 0 || number > 999) return;
        // For reference only: the ledger's damage is the ledger screen's to tell.
        const store::Read ledger =
            store::peek(store::yearRecord(taxYearTag, key, store::Kind::Ledger));
        ledger.values([&](record::Reader &in) {
            int32_t socialInsurance = 0;
            for (int line = 1; line <= 36; ++line)
                socialInsurance = in.num();
            Text91.setText(num::formatAmount(socialInsurance));
        });
    } catch (const RtError &) {
        // No employee chosen: the box keeps what it showed, as it does when the ledger is
        // missing or cut before the value.
    }
}

void Form4::Command6_Click() {
    Text83.clear();
}

void Form4::Command7_Click() {
    Text84.clear();
}

void Form4::Command8_Click() {
    Text90.clear();
}

// "円": the declared social insurance is also the national pension part.
void Form4::Command9_Click() {
    try {
        int32_t declared = readAmount(Text83);
        Text83.setText(num::formatAmount(declared));
        working.declaredSocialInsurance = declared;
        int32_t national = readAmount(Text83);
        Text90.setText(num::formatAmount(national));
        working.nationalPensionPremium = national;
    } catch (const RtError &e) {
        refuse(e.description());
    }
}
