#pragma once
#include "store/Store.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The leading values the lists and selections take from the company and employee records.
namespace registers {

struct Head {
    store::Status status = store::Status::Missing;
    // The stored company code or employee number; the probed one when the stored one cannot
    // be read or is none of its own (a code outside 1 to 999, a number outside 1 to 99), so
    // that a selection never passes on the keys of another company.
    int32_t number = 0;
    std::string name; // empty when it cannot be read
    bool found() const { return status != store::Status::Missing; }
    // "05 : 甲社": the list entry.
    std::string entry() const;
};

// The code and name of a CompanyFile (lines 1 and 10) and the number and name of an
// EmployeeFile (lines 1 and 3). A damaged record gives what it still holds and is told (once
// per operation); the peek functions do not tell. Raise nothing for a missing record.
Head companyHead(int32_t code);
Head employeeHead(int32_t key);
Head peekCompanyHead(int32_t code);
Head peekEmployeeHead(int32_t key);

// The list entry of every company with a file, codes 1 to 999 in ascending order, damaged
// ones included (they are told). Inside a SharedCompanyPass the pass taken first serves every
// later call.
std::shared_ptr<const std::vector<std::string>> companyEntries();

// The start-up fills two company lists (the main screen's and the data screen's): one pass
// over the files serves both.
class SharedCompanyPass {
  public:
    SharedCompanyPass();
    ~SharedCompanyPass();
    SharedCompanyPass(const SharedCompanyPass &) = delete;
    SharedCompanyPass &operator=(const SharedCompanyPass &) = delete;
};

} // namespace registers
