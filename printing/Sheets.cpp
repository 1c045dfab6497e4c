#include "printing/Sheets.h"

namespace printing {

std::string sheetTitle(Sheet s) {
    switch (s) {
    case Sheet::Ledger:
        return "源泉徴収簿";
    case Sheet::DependantsDeclaration:
        return "扶養控除等申告書";
    case Sheet::InsuranceSpouseDeclaration:
        break;
    }
    return "保険控除 兼 配偶者特別控除申告書";
}

ui::DocumentName sheetDocument(Sheet s, const LoadedYearRecord &rec) {
    return {sheetTitle(s), rec.company.companyName, rec.employeeNumber, rec.employee.employeeName};
}

bool printSheet(Sheet s, ui::Printer &p, page::PrintOffsets &o, const LoadedYearRecord &rec) {
    switch (s) {
    case Sheet::Ledger:
        return printLedgerSheet(p, o, rec);
    case Sheet::DependantsDeclaration:
        return printDependantsDeclarationSheet(p, o, rec);
    case Sheet::InsuranceSpouseDeclaration:
        break;
    }
    return printInsuranceSpouseDeclarationSheet(p, o, rec);
}

} // namespace printing
