#include "registers/RecordHeads.h"
#include "store/Keys.h"
#include "store/RecordFile.h"

namespace registers {

Head readCompanyHead(int64_t code) {
    record::Reader r(keys::companyFilePath(code), record::CompanyChannel);
    Head h;
    h.number = r.num();
    for (int line = 2; line <= 8; ++line)
        r.num();
    r.text();
    h.name = r.text();
    return h;
}

Head readEmployeeHead(int64_t key, int lines) {
    record::Reader r(keys::employeeFilePath(key));
    Head h;
    h.number = r.num();
    r.text();
    h.name = r.text();
    for (int line = 4; line <= lines; ++line) {
        if (line >= 6 && line <= 8)
            r.num();
        else
            r.text();
    }
    return h;
}

} // namespace registers
