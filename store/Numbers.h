#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// Whole-yen amounts: display pattern "#,###", reading a box as a whole number, and
// range-checked narrowing. Every failure raises rt::RtError (type mismatch or overflow).
namespace num {

// "#,###": groups of three, leading "-" when negative, empty text for 0.
std::string formatAmount(int64_t v);

// A box read as a whole number: blanks around, optional sign, digits with "," group
// separators and an optional fraction rounded half to even. Full-width digits, sign, comma
// and full stop and the ideographic blank read as their ASCII counterparts. Empty or
// non-numeric text is a type mismatch; a value out of range an overflow.
int32_t readLong(std::string_view text);
int16_t readInt(std::string_view text);
// Whether readLong takes the text without an error; raises nothing.
bool readsAsLong(std::string_view text);
// The same but returns 0 where reading fails (the usual "counts as 0" resume point).
int32_t readLongOr0(std::string_view text);
// A typed amount: empty or not a number counts as 0, but a number beyond the range still
// raises the overflow error rather than being quietly taken as 0.
int32_t readAmountOr0(std::string_view text);
int16_t readCountOr0(std::string_view text);
// A box whose value is stored: an empty (or blank) box is 0, but a text that is not a number
// raises the type mismatch and one beyond the range the overflow, so that the caller refuses
// it instead of storing 0 over the old value.
int32_t readStoredAmount(std::string_view text);
int16_t readStoredCount(std::string_view text);

// Narrowing with overflow errors.
int32_t toLong(int64_t v);
int16_t toInt(int64_t v);

// Nearest whole number, halves to the even one; overflow beyond 32 bits.
int32_t roundEven(double v);
double roundEvenD(double v);

// Plain decimal, no separators (codes, numbers, file names).
std::string dec(int64_t v);

} // namespace num
