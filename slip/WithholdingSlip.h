#pragma once
#include "common/Printer.h"
#include "page/PageConventions.h"

#include <array>
#include <cstdint>
#include <string>

// The withholding slip sheet: four copies of the slip on one A4 landscape page, printed as the
// blank form, as the employee's data alone onto pre-printed slip paper (moved by the user's
// millimetre shift), or as form and data together. Every document is one page and one print
// job; a run-time error ends it silently without ending the job.
namespace slip {

enum class SlipPrintMode {
    FormOnly,    // "源泉徴収票のフォームのみ印刷"
    DataOnly,    // "データのみ印刷"
    FormAndData, // "源泉徴収票の印刷"
};

// The values the slip prints, taken from the loaded year record and named as there. Arrays
// count from 1 like the records; only the elements named below are printed.
struct SlipData {
    struct Employee {
        std::string addressLine1;
        std::string addressLine2;
        std::string employeeName;
        std::string furigana;
        std::string postTitle;
        std::array<std::string, 5> payKind{};     // [1..4]
        std::array<std::string, 19> attributes{}; // [1], [2], [4]-[7], [9]-[13], [15]-[18]
        std::string birthEra;
        int16_t birthYear = 0;
        int16_t birthMonth = 0;
        int16_t birthDay = 0;
    } employee;

    struct Company {
        std::string taxPlace; // the payer's address
        std::string companyName;
        std::string phoneNumber;
    } company;

    struct YearEndResult {
        int32_t totalPay = 0;
        int32_t annualEmploymentIncome = 0;
        int32_t socialInsuranceDeducted = 0;
        int32_t declaredSocialInsurance = 0;
        int32_t smallEnterpriseMutualAid = 0;
        int32_t lifeDeductionTotal = 0;
        int32_t casualtyDeductionTotal = 0;
        int32_t spouseSpecialDeduction = 0;
        int32_t incomeDeductionsTotal = 0;
        int32_t housingLoanCredit = 0; // the credit applied (line 17)
        int32_t finalAnnualTax = 0;
    } yearEnd;

    struct Insurance {
        std::array<int32_t, 11> lifeAmounts{};    // [8]: individual pension premiums
        std::array<int32_t, 8> casualtyAmounts{}; // [4]: old long-term casualty premium
        int32_t nationalPensionPremium = 0;
    } insurance;

    struct Dependants {
        std::array<int16_t, 9> conditionCounts{}; // [1..6]
        // Names at [1] (spouse), [9], [17], [25], [33], [41].
        std::array<std::string, 49> personTexts{};
    } dependants;

    struct SpouseHousing {
        int32_t housingLoanCredit = 0; // the credit available (line 1)
        int32_t spouseIncome = 0;
    } spouseHousing;

    std::array<std::string, 3> remarkLines{}; // [1], [2]

    int32_t spouseFlag = 0; // 1 with a spouse, 0 without
    int32_t otherDependantsCount = 0;

    int16_t employeeNumber = 0; // names the print job only
};

// The user's shift of the slip data: the texts of the boxes "右側へ … mm" and "下方へ … mm".
// They are converted while the data prints, so a box that holds no number stops the document
// after the notes.
struct PrintShift {
    std::string right = "0";
    std::string down = "0";
};

// The reference point of a copy: 0 top left, 1 top right, 2 bottom left, anything else
// bottom right.
page::Point16 slipCopyOrigin(int copyIndex);

// The passes, on a page the caller has started.
// Every fixed text of the four copies and of the sheet; leaves TextOffset at (0, -2).
void printSlipCaptions(ui::Printer &p, page::PrintOffsets &o, const std::string &eraYearText);
// Every ruled line of the sheet, at fixed page positions; leaves the line width at 3.
void drawSlipRules(ui::Printer &p, page::PrintOffsets &o);
// From the page set-up through the bottom copies' data: no reset at the end, no endDoc.
void printSlipData(ui::Printer &p, page::PrintOffsets &o, const SlipData &d,
                   const PrintShift &shift);

// The documents. Each returns whether its page went to the printer.
bool printBlankSlipSheet(ui::Printer &p, page::PrintOffsets &o, const std::string &eraYearText);
bool printSlipDataSheet(ui::Printer &p, page::PrintOffsets &o, const SlipData &d,
                        const PrintShift &shift);
bool printCombinedSlipSheet(ui::Printer &p, page::PrintOffsets &o, const SlipData &d,
                            const PrintShift &shift, const std::string &eraYearText);

// The sheet in the given mode.
bool printWithholdingSlipSheet(SlipPrintMode mode, ui::Printer &p, page::PrintOffsets &o,
                               const SlipData &d, const PrintShift &shift,
                               const std::string &eraYearText);

} // namespace slip
