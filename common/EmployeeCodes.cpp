#include "common/EmployeeCodes.h"
#include "common/Platform.h"
#include "common/RecordTelling.h"
#include "common/Screen.h"
#include "store/Keys.h"
#include "store/Numbers.h"
#include "store/RtError.h"

bool codesInRange(ui::Screen &s, const ui::TextBox &company, const ui::TextBox &employee,
                  const std::string &title) {
    int64_t code = 0, number = 0;
    try {
        code = num::readLong(company.text());
        number = num::readLong(employee.text());
    } catch (const rt::RtError &) {
        return true;
    }
    // A code line such as "-1" in the company or employee file reaches the boxes as it is.
    if (!companyCodeInRange(code)) {
        s.msgBox(CompanyCodeRangeMessage, ui::MbExclamation, title);
        return false;
    }
    if (!employeeNumberInRange(number)) {
        s.msgBox(EmployeeNumberRangeMessage, ui::MbExclamation, title);
        return false;
    }
    return true;
}

std::optional<int32_t> employeeKeyOf(const ui::TextBox &company, const ui::TextBox &employee) {
    try {
        return keys::employeeKey(num::readLong(company.text()), num::readLong(employee.text()));
    } catch (const rt::RtError &) {
        return std::nullopt;
    }
}
