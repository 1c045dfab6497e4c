#include "registers/RecordHeads.h"
#include "store/Keys.h"

#include <memory>

namespace registers {

namespace {

Head headOf(const store::Read &r, int32_t probed, int nameLine, int32_t highest) {
    Head h;
    h.status = r.status;
    h.number = probed;
    if (r.missing()) return h;
    // Two lines of every file in a list: taken where they stand, as a reader would take them
    // (the lines between are not looked at; a damaged file gives each that is not blank).
    const record::Lines &lines = r.lines;
    if (lines.present(0)) {
        const int32_t stored = record::numberValue(lines[0]);
        if (stored >= 1 && stored <= highest) h.number = stored;
    }
    if (lines.present(size_t(nameLine) - 1)) h.name = lines.text(size_t(nameLine) - 1);
    return h;
}

Head company(int32_t code, bool tell) {
    const store::RecordId id = store::companyRecord(code);
    return headOf(tell ? store::read(id) : store::peek(id), code, 10, 999);
}

Head employee(int32_t key, bool tell) {
    const store::RecordId id = store::employeeRecord(key);
    return headOf(tell ? store::read(id) : store::peek(id), key % 100, 3, 99);
}

int sharing = 0;
std::shared_ptr<const std::vector<std::string>> shared;

} // namespace

std::string Head::entry() const {
    std::string e = keys::listCode(number);
    e.reserve(e.size() + 3 + name.size());
    e += " : ";
    e += name;
    return e;
}

Head companyHead(int32_t code) {
    return company(code, true);
}
Head employeeHead(int32_t key) {
    return employee(key, true);
}
Head peekCompanyHead(int32_t code) {
    return company(code, false);
}
Head peekEmployeeHead(int32_t key) {
    return employee(key, false);
}

std::shared_ptr<const std::vector<std::string>> companyEntries() {
    if (sharing > 0 && shared) return shared;
    std::vector<store::RecordId> ids;
    ids.reserve(999);
    for (int32_t code = 1; code <= 999; ++code)
        ids.push_back(store::companyRecord(code));
    auto entries = std::make_shared<std::vector<std::string>>();
    entries->reserve(ids.size());
    store::readEach(ids, [&](const store::Read &r) {
        if (!r.missing()) entries->push_back(headOf(r, r.id.key, 10, 999).entry());
    });
    if (sharing > 0) shared = entries;
    return entries;
}

SharedCompanyPass::SharedCompanyPass() {
    ++sharing;
}
SharedCompanyPass::~SharedCompanyPass() {
    if (--sharing == 0) shared.reset();
}

} // namespace registers
