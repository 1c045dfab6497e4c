#pragma once
#include "store/Kind.h"

#include <cstddef>
#include <string_view>
#include <vector>

// The record formats: which value stands on which line of each kind's file. Derived from the
// writers; a file of the kind is whole only when every line up to the layout's last has the
// type given here. Lines beyond the layout are not looked at (no reader takes them).
namespace store {

enum class Field {
    Number, // a whole number as a reader takes it (record::numberValue)
    Text,   // one quoted text without a quote inside; or, as older files hold it, an
            // unquoted text without comma or quote
    Spare,  // the placeholder "予備N", quoted or bare; any text or number is taken
};

struct Layout {
    Kind kind;
    std::vector<Field> fields; // line 1 first
    size_t lines() const { return fields.size(); }
};

// EmployeeFile 43 lines, CompanyFile 32, pay record 8, ledger 117, insurance 75,
// dependants 92, year-end result 37, special remarks 2, spouse and housing 22.
const Layout &layout(Kind k);

// Whether one line of a file holds what the field wants.
bool fits(Field f, std::string_view line);

} // namespace store
