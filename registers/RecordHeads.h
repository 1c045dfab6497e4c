#pragma once
#include <cstdint>
#include <string>

// The leading values the lists and selections take from the company and employee records.
namespace registers {

struct Head {
    int32_t number = 0; // the stored company code or employee number
    std::string name;
};

// The code and name of a CompanyFile (lines 1 and 10). Raises rt::RtError.
Head readCompanyHead(int64_t code);

// The number and name of an EmployeeFile (lines 1 and 3), after reading its first `lines`
// lines (lines 6 to 8 are numbers, the others texts), so that a file shorter than that fails.
// Raises rt::RtError.
Head readEmployeeHead(int64_t key, int lines = 3);

} // namespace registers
