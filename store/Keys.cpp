#include "store/Keys.h"
#include "store/Numbers.h"

namespace keys {

int32_t employeeKey(int64_t companyCode, int64_t employeeNumber) {
    return num::toLong(int64_t(num::toLong(companyCode * 100)) + employeeNumber);
}

int32_t yearFileNumber(int64_t employeeKey, int kind) {
    return num::toLong(int64_t(num::toLong(employeeKey * 10)) + kind);
}

int32_t slipNumber(int64_t employeeKey, int month) {
    return num::toLong(int64_t(num::toLong(employeeKey * 10 * 1000)) + month);
}

std::string taxYearFolder(const std::string &tag) {
    return DataRoot + tag + "年末調整\\";
}

std::string previousTaxYearTag(const std::string &tag) {
    auto before = [](const std::string &t) -> std::string {
        if (t.size() < 2 || t.size() > 4 || !(t[0] >= 'A' && t[0] <= 'Z')) return "";
        int year = 0;
        for (size_t i = 1; i < t.size(); ++i) {
            if (t[i] < '0' || t[i] > '9') return "";
            year = year * 10 + (t[i] - '0');
        }
        if (year < 2) return "";
        return t.substr(0, 1) + num::dec(year - 1);
    };
    std::string previous = before(tag);
    return previous.empty() ? before(TaxYearTag) : previous;
}

std::string yearFilePath(const std::string &tag, int64_t employeeKey, int kind) {
    return taxYearFolder(tag) + num::dec(yearFileNumber(employeeKey, kind)) + ".txt";
}

std::string slipPath(const std::string &tag, int64_t employeeKey, int month) {
    return taxYearFolder(tag) + num::dec(slipNumber(employeeKey, month)) + ".txt";
}

std::string employeeFilePath(int64_t employeeKey) {
    return EmployeeFolder + "\\" + num::dec(employeeKey) + ".txt";
}

std::string companyFilePath(int64_t companyCode) {
    return CompanyFolder + "\\" + num::dec(companyCode) + ".txt";
}

std::string listCode(int64_t code) {
    std::string s = num::dec(code);
    if (code < 100) s.insert(s.begin(), '0');
    return s;
}

} // namespace keys
