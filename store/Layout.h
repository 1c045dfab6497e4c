#pragma once
#include "store/Kind.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The record formats: which value stands on which line of each kind's file, as the writers
// write them. A file of the kind is whole when every line up to the last that is not a spare
// is there and has the type given here. The trailing spares hold no value: files without them
// (the spouse record the registration starts has 10 lines) are whole. Where they stand, they
// are read only as evidence that the lines before them stand in their places (see Store.cpp).
namespace store {

enum class Field {
    Number, // a whole number as a reader takes it (record::numberValue)
    Text,   // one quoted text without a quote inside; or, as older files hold it, an
            // unquoted text without comma or quote. Any such text is a value, "予備1" too.
    Spare,  // the placeholder "予備N", quoted or bare: no value, evidence of the lines' places
};

// Every writer ends its spares with "予備12", one number a line: a spare's own number follows
// from its line.
constexpr int LastSpare = 12;

struct Layout {
    Kind kind;
    std::vector<Field> fields; // line 1 first
    // The lines a whole file must have, a letter each: 'N' a number, 'T' a text, 'S' a spare.
    std::string needed;
    // The lines after those a whole file needs (its spares) as the writers write them, in the
    // file's bytes with their line ends: the usual file's end, compared in one go.
    std::string spareBytes;
    size_t lines() const { return fields.size(); }
    // The lines a whole file must have: up to the last that is not a spare.
    size_t required() const { return needed.size(); }
    // The number of the placeholder that belongs on line i (from 0), a spare's line.
    int spareNumber(size_t i) const { return LastSpare - int(lines() - 1 - i); }
    // Whether a placeholder after the layout's last line may be padding. Not where that line
    // is a text: the placeholder may be the clerk's text, moved on by a line added before it.
    bool paddedAfter() const { return fields.empty() || fields.back() != Field::Text; }
};

// EmployeeFile 43 lines, CompanyFile 32, pay record 8, ledger 117, insurance 75,
// dependants 92, year-end result 37, special remarks 2, spouse and housing 22.
const Layout &layout(Kind k);

// Whether one line of a file holds what the field wants. A text field takes any one text,
// placeholder-like or not: what the clerk typed is a value. A spare is not looked at here.
bool fits(Field f, std::string_view line);

// The one test for a placeholder: the line (as text, or as the file's bytes in code page 932)
// is exactly "予備N", quoted or bare, N a number from 1 written as the writers write it. Gives
// N; 0 for any other line.
int placeholderNumber(std::string_view line);

} // namespace store
