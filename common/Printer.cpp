#include "common/Printer.h"

#include <cstdio>

namespace ui {

std::string DocumentName::jobName() const {
    std::string out = kind;
    if (employeeNumber != 0) {
        char digits[16];
        std::snprintf(digits, sizeof digits, "%02d", employeeNumber);
        out += std::string(" ") + digits;
    }
    if (!employeeName.empty()) out += " " + employeeName;
    return out;
}

} // namespace ui
