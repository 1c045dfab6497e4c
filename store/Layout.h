#pragma once
#include "store/Kind.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The record formats: which value stands on which line of each kind's file, as the writers
// write them. A file of the kind is whole when every line up to the last that is not a spare
// is there and has the type given here. The trailing spares are never read: files without
// them (the spouse record the registration starts has 10 lines) are whole, and what they hold
// is not looked at, nor is anything beyond the layout.
namespace store {

enum class Field {
    Number, // a whole number as a reader takes it (record::numberValue)
    Text,   // one quoted text without a quote inside; or, as older files hold it, an
            // unquoted text without comma or quote
    Spare,  // the placeholder "予備N", quoted or bare; never read
};

// Every writer ends its spares with "予備12", one number a line: a spare's own number follows
// from its line.
constexpr int LastSpare = 12;

struct Layout {
    Kind kind;
    std::vector<Field> fields; // line 1 first
    // The lines a whole file must have, a letter each: 'N' a number, 'T' a text, 'S' a spare.
    std::string needed;
    size_t lines() const { return fields.size(); }
    // The lines a whole file must have: up to the last that is not a spare.
    size_t required() const { return needed.size(); }
    // The number of the placeholder that belongs on line i (from 0), a spare's line.
    int spareNumber(size_t i) const { return LastSpare - int(lines() - 1 - i); }
};

// EmployeeFile 43 lines, CompanyFile 32, pay record 8, ledger 117, insurance 75,
// dependants 92, year-end result 37, special remarks 2, spouse and housing 22.
const Layout &layout(Kind k);

// Whether one line of a file holds what the field wants. No text field takes a placeholder:
// such a line was padding, not the field's value. A spare is not looked at.
bool fits(Field f, std::string_view line);

// Whether a line (as text) is a placeholder "予備N", quoted or bare.
bool isPlaceholder(std::string_view line);
// Its N; 0 for a line that is not a placeholder.
int placeholderNumber(std::string_view line);

} // namespace store
