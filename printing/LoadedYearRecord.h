#pragma once
#include "ledger/LedgerTable.h"
#include "store/Kind.h"
#include "yearend/AnnualTax.h"
#include "yearend/InsuranceDeduction.h"
#include "yearend/SpouseDeduction.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>
#include <string_view>

// One employee's whole tax year as the print screen and the batch printing hold it: every
// value the preview and the printed documents use, read from the employee's data files. The
// documents read this record only, never a file or a screen. Arrays are numbered as the files
// number their items; element 0 is unused.
namespace printing {

// CompanyFile, lines 1 to 20.
struct CompanyFile {
    int32_t companyCode = 0; // the file's own copy; the record's key stays as typed
    int32_t capital = 0;
    std::array<int32_t, 3> fiscalYearFrom{}; // year, month, day
    std::array<int32_t, 3> fiscalYearTo{};
    std::string companyFurigana;
    std::string companyName;
    std::string taxPlace; // the payer's address
    std::string representativeFurigana;
    std::string representativeName;
    std::string representativeAddress;
    std::string businessType;
    std::string taxOfficeName;
    std::string phoneNumber;
    std::array<int32_t, 3> settlementDate{};
};

// EmployeeFile, lines 2 to 32 (line 1 is the record's employeeNumber).
struct EmployeeFile {
    std::string furigana;
    std::string employeeName;
    std::string addressLine1;
    std::string birthEra; // "明治", "大正", "昭和" or "平成"
    int16_t birthYear = 0;
    int16_t birthMonth = 0;
    int16_t birthDay = 0;
    std::string postTitle;
    std::array<std::string, 19> attributes{}; // 1..18
    std::array<std::string, 5> payKind{};     // 1..4, the chosen one set
    std::string addressLine2;
};

// The texts of the pay kinds, by payKind index.
inline const std::array<std::string, 5> PayKindTexts{"", "役員報酬", "給与賞与", "給与",
                                                     "専従者給与"};

// WithholdingLedgerFile, lines 1 to 105, of the loaded employee only. Rows are LedgerRow
// (months 1-12, 13 salaryTotal, 14-16 bonuses, 17 bonusTotal, 18 grandTotal); the file has no
// dependantCount for rows 13, 17 and 18, which stay 0.
struct WithholdingLedger {
    // A row or quantity outside the ledger raises rt::RtError (OutOfRange).
    int32_t at(int row, LedgerQuantity q) const { return cells_[index(row, q)]; }
    int32_t &at(int row, LedgerQuantity q) { return cells_[index(row, q)]; }

    std::array<std::string, 13> payDayText{};    // 1..12
    std::array<std::string, 4> bonusMonthText{}; // 1..3
    std::array<std::string, 4> bonusDayText{};   // 1..3

  private:
    static size_t index(int row, LedgerQuantity q);
    std::array<int32_t, LedgerRow::count * LedgerTable::quantities> cells_{};
};

// DependantsRecord, lines 1 to 72.
struct DependantsRecord {
    std::array<int32_t, 18> dependantDeductionAmounts{}; // 1..17
    // 1 disabled and working students, 2 special disabled, 3 special disabled living together,
    // 4 specified dependants, 5 elderly dependants, 6 elderly parents living together,
    // 7 persons including the spouse, 8 the spouse-amount flag.
    std::array<int16_t, 9> conditionCounts{};
    // Person p (1 the spouse, 2 to 6 dependants 1 to 5), field f (1 name, 2 relationship,
    // 3 birth date, 4 elderly or specified mark, 5 occupation, 6 address, 7 annual income,
    // 8 other) is element personText(p, f). Element 7 is never stored.
    std::array<std::string, 49> personTexts{};
    static constexpr int personText(int p, int f) { return 8 * (p - 1) + f; }
};

struct LoadedYearRecord {
    // The keys of the last load: companyCode and employeeNumber as the boxes gave them, then
    // employeeNumber as the EmployeeFile stores it. The print screen's remarks, steps and
    // batch hand-off take both from the boxes again; the loaded values stay as they are.
    int16_t companyCode = 0;
    int16_t employeeNumber = 0;
    int32_t employeeKey = 0;
    std::array<int32_t, 6> yearFileNumber{}; // by record kind

    std::array<std::string, 3> remarkLines{}; // SpecialRemarksRecord, 1..2
    CompanyFile company;
    EmployeeFile employee;
    WithholdingLedger ledger;
    yearend::InsuranceRecord insurance;
    DependantsRecord dependants;
    yearend::AdjustmentValues yearEnd; // YearEndResultRecord, lines 1 to 25
    yearend::SpouseHousingRecord spouseHousing;

    // The records of the last load that exist but could not be read whole (the lines before
    // the first one that fails are loaded). A document that needs one of them is not printed.
    struct Damaged {
        store::RecordId id;
        std::string path;
    };
    std::vector<Damaged> damaged;

    // Set by the spouse choice after each load (applySpouse); printed by the slip.
    int32_t spouseFlag = 0;
    int32_t otherDependantsCount = 0;
};

// Whether a load tells the user of the damaged records it finds (the print screen) or only
// lists them in `damaged` (the batch, which tells its own way at the end of a run).
enum class Telling { Tell, Quiet };

// Reads the employee's eight files into `rec`. The keys come from the texts of the company
// and employee boxes; files are named by the employee key and, for the year files, by the
// tax-year tag. Returns false, having read no file, when a box holds no whole number in
// range (the keys converted before the failure are kept).
//
// Each file's values are blanked before the file is read, so nothing of the previously loaded
// employee stays in the record: a missing file leaves its values 0 or empty, and a damaged
// file gives the lines it still holds and is listed in `damaged`. spouseFlag is reset to 0;
// otherDependantsCount is left for applySpouse.
bool loadYearRecord(LoadedYearRecord &rec, std::string_view companyCodeText,
                    std::string_view employeeNumberText, const std::string &taxYearTag,
                    Telling telling = Telling::Quiet);

// The documents printed from a loaded record. The blank slip form reads none.
enum class Document {
    Slip,            // "源泉徴収票", data only or with the form
    Ledger,          // "源泉徴収簿"
    Dependants,      // "扶養控除等申告書"
    InsuranceSpouse, // "保険控除 兼 配偶者特別控除申告書"
};

// The name the user knows the document by.
std::string documentTitle(Document d);

// The records whose values the document prints (the company also names its print job).
std::vector<store::Kind> recordsOf(Document d);

// The damaged records of the last load that the document prints from: a document is printed
// only when there are none, on the print screen and in the batch alike.
std::vector<store::RecordId> damagedFor(Document d, const LoadedYearRecord &rec);

// Whether the loaded dependants record names a spouse.
bool hasSpouse(const LoadedYearRecord &rec);

// Sets spouseFlag (0 or 1) and the count of other dependants: the persons less the six
// condition counts and the spouse, never below 0. The arithmetic is that of 16-bit counts: a
// result beyond them raises rt::RtError (Overflow).
void applySpouse(LoadedYearRecord &rec, int32_t spouseFlag);

} // namespace printing
