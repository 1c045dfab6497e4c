#pragma once
#include <cstdint>
#include <string>

// The kinds of record the program keeps, and which file holds one.
namespace store {

// One enumeration for every record kind. The six year kinds keep their numbers: they name the
// files of a tax-year folder (keys::yearFileNumber = employee key * 10 + kind). Unscoped so
// that a year kind still passes where a file number's kind is an int; write it qualified,
// store::Kind::Ledger.
enum Kind : int {
    Ledger = 0,         // WithholdingLedgerFile, "源泉徴収簿"
    Insurance = 1,      // InsuranceRecord
    Dependants = 2,     // DependantsRecord
    YearEndResult = 3,  // YearEndResultRecord
    SpecialRemarks = 4, // SpecialRemarksRecord
    SpouseHousing = 5,  // SpouseHousingRecord
    Employee = 6,       // EmployeeFile, in the employee folder
    Company = 7,        // CompanyFile, in the company folder, file number 1
    PayRecord = 8,      // MonthlyPayRecord: one month's pay of one employee
};

// A year kind: one file per employee in a tax-year folder.
constexpr bool isYearKind(Kind k) {
    return k >= Ledger && k <= SpouseHousing;
}

// How messages name the kind: "源泉徴収簿", "保険料控除のデータ", "扶養控除等のデータ",
// "年末調整の結果", "特記事項", "配偶者特別控除・住宅取得控除のデータ", "個人データ",
// "会社データ", "給与明細のデータ".
const char *kindName(Kind k);

// One record: its kind and what names its file. Build it with the functions below.
struct RecordId {
    Kind kind = Ledger;
    int32_t key = 0; // the employee key; the company code for Company
    std::string tag; // the tax-year tag of a year kind or a pay record
    int month = 0;   // PayRecord only: 1 to 12, or the bonus months as the payslip numbers them

    // The program path ("c:\年末調整\H19年末調整\10501.txt"). Raises rt::RtError (overflow)
    // for a key whose file number does not fit 32 bits.
    std::string path() const;
    // The file's name in its folder ("10501.txt"): path() is the folder's path, "\" and this.
    // Raises as path() does.
    std::string fileName() const;
    // Whether the other record's file lies in the same folder.
    bool sameFolder(const RecordId &other) const;
    // The employee the record belongs to; 0 for a company record.
    int32_t employeeKey() const { return kind == Company ? 0 : key; }
    int32_t companyCode() const { return kind == Company ? key : key / 100; }
    bool operator==(const RecordId &) const = default;
};

RecordId yearRecord(const std::string &tag, int32_t employeeKey, Kind kind);
RecordId employeeRecord(int32_t employeeKey);
RecordId companyRecord(int32_t companyCode);
RecordId payRecord(const std::string &tag, int32_t employeeKey, int month);

// The file number a kind is read and written on: 1 for the company file, 2 for the others.
int channelOf(Kind k);

} // namespace store
