#pragma once
#include "store/Kind.h"

#include <cstdint>
#include <string>

// Keys and the paths they name. All arithmetic is 32-bit with overflow errors.
namespace keys {

inline const std::string DataRoot = "c:\\年末調整\\";
inline const std::string EmployeeFolder = "c:\\年末調整\\個人名";
inline const std::string CompanyFolder = "c:\\年末調整\\年調法人名";
inline const std::string TaxYearTag = "H19";

int32_t employeeKey(int64_t companyCode, int64_t employeeNumber);
// kind: a year kind of store::Kind (0 to 5).
int32_t yearFileNumber(int64_t employeeKey, int kind);
int32_t slipNumber(int64_t employeeKey, int month);

// "c:\年末調整\" + tag + "年末調整\" (an empty tag gives c:\年末調整\年末調整\).
std::string taxYearFolder(const std::string &tag);
// The tag of the tax year before: "H19" gives "H18". A tag that is not an era letter and a
// year from 2 on gives the year before the program's own tax year.
std::string previousTaxYearTag(const std::string &tag);
std::string yearFilePath(const std::string &tag, int64_t employeeKey, int kind);
std::string slipPath(const std::string &tag, int64_t employeeKey, int month);
std::string employeeFilePath(int64_t employeeKey);
std::string companyFilePath(int64_t companyCode);

// List entries show codes below 100 with one leading "0".
std::string listCode(int64_t code);

} // namespace keys
