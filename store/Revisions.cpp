#include "store/Revisions.h"
#include "store/Drive.h"
#include "store/RtError.h"

#include <unordered_map>

namespace store {

namespace {
struct Change {
    Revision revision = 0;
    Left left = Left::Unknown;
};
struct Changes {
    Revision last = 0;
    std::unordered_map<std::string, Change> at;
};
Changes &changes() {
    static Changes c;
    return c;
}
const Change *changeOf(const std::string &winPath) {
    std::filesystem::path p;
    try {
        p = drive::DriveMap::instance().resolve(winPath);
    } catch (const rt::RtError &) {
        return nullptr;
    }
    const auto it = changes().at.find(p.native());
    return it == changes().at.end() ? nullptr : &it->second;
}
} // namespace

Revision lastChange() {
    return changes().last;
}

Revision revisionAt(const std::filesystem::path &p) {
    const auto it = changes().at.find(p.native());
    return it == changes().at.end() ? 0 : it->second.revision;
}

Revision revisionOf(const std::string &winPath) {
    const Change *c = changeOf(winPath);
    return c ? c->revision : 0;
}

Left leftAt(const std::string &winPath) {
    const Change *c = changeOf(winPath);
    return c ? c->left : Left::Unknown;
}

void changedAt(const std::filesystem::path &p, Left left) {
    Changes &c = changes();
    c.at[p.native()] = {++c.last, left};
}

} // namespace store
