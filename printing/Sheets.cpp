#include "printing/Sheets.h"
#include "store/RtError.h"

#include <array>
#include <optional>
#include <string_view>

namespace printing {

// Made from resources/*.svg at build time.
std::string_view builtInFormDrawing(std::string_view name);

namespace {

struct FormSlot {
    const char *file;
    std::optional<std::string> replacement;
    std::optional<form::Drawing> drawing;
};

FormSlot &slotOf(Sheet s) {
    static std::array<FormSlot, 3> slots{FormSlot{"ledger.svg"}, FormSlot{"dependants.svg"},
                                         FormSlot{"insurance.svg"}};
    switch (s) {
    case Sheet::Ledger:
        return slots[0];
    case Sheet::DependantsDeclaration:
        return slots[1];
    case Sheet::InsuranceSpouseDeclaration:
        break;
    }
    return slots[2];
}

} // namespace

const form::Drawing &blankForm(Sheet s) {
    FormSlot &slot = slotOf(s);
    if (!slot.drawing) {
        std::string_view svg =
            slot.replacement ? std::string_view(*slot.replacement) : builtInFormDrawing(slot.file);
        if (svg.empty())
            throw rt::RtError(rt::Err::InvalidCall,
                              std::string("様式の図 ") + slot.file + " が組み込まれていません");
        slot.drawing = form::read(svg);
    }
    return *slot.drawing;
}

void replaceFormDrawing(Sheet s, const std::string &svg) {
    FormSlot &slot = slotOf(s);
    slot.replacement.reset();
    if (!svg.empty()) slot.replacement = svg;
    slot.drawing.reset();
}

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

Sheet sheetOf(Document d) {
    return d == Document::Ledger       ? Sheet::Ledger
           : d == Document::Dependants ? Sheet::DependantsDeclaration
                                       : Sheet::InsuranceSpouseDeclaration;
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
