#include "common/ShownEmployee.h"
#include "store/Keys.h"
#include "store/Numbers.h"
#include "common/Platform.h"
#include "common/RecordTelling.h"
#include "store/RtError.h"
#include "common/Screen.h"

bool ShownEmployee::allows(ui::Screen &s, std::optional<int32_t> boxesKey,
                           const std::string &title) const {
    if (!key_ || !boxesKey || *boxesKey == *key_) return true;
    s.msgBox(record::OtherEmployeeMessage, ui::MbExclamation, title);
    return false;
}

std::optional<int32_t> employeeKeyOf(const ui::TextBox &company, const ui::TextBox &employee) {
    try {
        return keys::employeeKey(num::readLong(company.text()), num::readLong(employee.text()));
    } catch (const rt::RtError &) {
        return std::nullopt;
    }
}
