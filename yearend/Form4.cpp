#include "yearend/Form4.h"
#include "common/Keys.h"
#include "common/Numbers.h"
#include "common/RecordFile.h"
#include "common/RtError.h"

Form4::Form4(ui::App &app) : ui::Screen(app, Name, "保険料控除", 360, 140) {
    Text1.setText("生命保険会社等");
    Text89.setText("円");
    onClick(Command36, &Form4::Command36_Click);
    onClick(Command3, &Form4::Command3_Click);
    onClick(Command5, &Form4::Command5_Click);
}

void Form4::Command36_Click() {
    taxYearTag = Text85.text();
}

void Form4::Command3_Click() {
    Text91.clear();
}

// Shows the social insurance of the year (line 36 of the ledger file).
void Form4::Command5_Click() {
    try {
        record::closeAll();
        int16_t code = num::readInt(Text161.text());
        int16_t number = num::readInt(Text162.text());
        int16_t key = num::toInt(int32_t(num::toInt(int32_t(code) * 100)) + number);
        record::Reader r(keys::yearFilePath(taxYearTag, key, keys::LedgerKind));
        int32_t socialInsurance = 0;
        for (int line = 1; line <= 36; ++line)
            socialInsurance = r.num();
        Text91.setText(num::formatAmount(socialInsurance));
    } catch (const rt::RtError &) {
        // No ledger yet, or no employee chosen: the box keeps what it showed.
    }
}
