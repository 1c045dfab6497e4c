#include "printing/Sheets.h"
#include "store/Numbers.h"

#include <string>

// The dependants declaration (扶養控除等(異動)申告書): the year, the payer, the employee and
// the six-person table printed over the blank form. Texts only, exactly as stored.
namespace printing {

namespace {

// A header or table item: TextOffset and both header offsets added to its position. Its cell
// ends at the page position `right`, where the form's rule stands whatever the offsets; an
// item too wide for it prints smaller than `points`, the size in force.
void printItem(ui::Printer &p, const page::PrintOffsets &o, double points, int x, int y,
               const std::string &t, double right) {
    const auto &h = o.headerOffsets;
    int32_t px = num::toLong(int64_t(x) + o.textOffset.dx + h[0].x + h[1].x);
    int32_t py = num::toLong(int64_t(y) + o.textOffset.dy + h[0].y + h[1].y);
    page::printTextWithin(p, points, right, px, py, t);
}

// The table's columns by person field, with the rule that ends each column's cell; the spouse
// row has no relationship, mark or income.
struct Column {
    int x;
    int field;
    double end;
};
// The form's frames are 0.45 mm wide: a text ends at their stroke, not at its middle.
constexpr double FrameEnd = 290 - 0.45 / 2;
const Column SpouseColumns[] = {
    {59, 1, 82}, {105, 3, 138}, {157, 5, 169}, {174, 6, 225}, {250, 8, FrameEnd}};
const Column DependantColumns[] = {{59, 1, 82},   {87, 2, 100},  {105, 3, 138}, {143, 4, 152},
                                   {157, 5, 169}, {174, 6, 225}, {230, 7, 246}, {250, 8, FrameEnd}};

// The header's cells: the payer's name and address, the employee's name with its furigana,
// and the employee's address.
constexpr double PayerEnd = 158 - 0.45 / 2;
constexpr double NameEnd = 240;
constexpr double AddressEnd = FrameEnd;

void printSheetBody(ui::Printer &p, page::PrintOffsets &o, const LoadedYearRecord &rec,
                    const form::Drawing &blank) {
    setUpSheetPage(p, blank);

    // The era year before the form's 年分; always this program's tax year.
    p.setFontSize(12);
    page::printText(p, 80, 7, "平");
    page::printText(p, 85, 7, "成");
    page::printText(p, 90, 7, "19");

    p.setFontSize(11);
    printItem(p, o, 11, 79, 31, rec.company.companyName, PayerEnd);
    printItem(p, o, 11, 79, 43, rec.company.taxPlace, PayerEnd);
    printItem(p, o, 11, 189, 32, rec.employee.employeeName, NameEnd);
    printItem(p, o, 11, 219, 39, rec.employee.addressLine1, AddressEnd);
    printItem(p, o, 11, 219, 44, rec.employee.addressLine2, AddressEnd);
    p.setFontSize(7);
    printItem(p, o, 7, 189, 28, rec.employee.furigana, NameEnd);
    p.setFontSize(11);

    // The table stands 3 mm left of its positions.
    o.textOffset = {-3, 0};
    const auto &persons = rec.dependants.personTexts;
    for (const Column &c : SpouseColumns)
        printItem(p, o, 11, c.x, 68, persons[DependantsRecord::personText(1, c.field)], c.end);
    for (int person = 2; person <= 6; ++person) {
        int y = 77 + 7 * (person - 2);
        for (const Column &c : DependantColumns)
            printItem(p, o, 11, c.x, y, persons[DependantsRecord::personText(person, c.field)],
                      c.end);
    }
}

} // namespace

bool printDependantsDeclarationSheet(ui::Printer &p, page::PrintOffsets &o,
                                     const LoadedYearRecord &rec) {
    const form::Drawing &blank = blankForm(Sheet::DependantsDeclaration);
    p.setDocName(sheetDocument(Sheet::DependantsDeclaration, rec));
    return page::runDocument(p, o, [&] { printSheetBody(p, o, rec, blank); });
}

} // namespace printing
