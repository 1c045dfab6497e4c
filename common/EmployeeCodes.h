#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace ui {
class Screen;
class TextBox;
} // namespace ui

// Company codes run from 1 to 999 and employee numbers from 1 to 99: a key made of anything
// else names another company's employee, or a file no employee owns.
constexpr bool companyCodeInRange(int64_t code) {
    return code >= 1 && code <= 999;
}
constexpr bool employeeNumberInRange(int64_t number) {
    return number >= 1 && number <= 99;
}
inline constexpr const char *CompanyCodeRangeMessage = "会社コードは 1 から 999 までです。";
inline constexpr const char *EmployeeNumberRangeMessage = "個人コードは 1 から 99 までです。";

// The check before a screen stores a record for the employee its boxes name: true when both
// codes lie within the ranges, or when a box holds no whole number (the save fails its own
// way); otherwise tells the user on behalf of s which code is out of range and answers false.
bool codesInRange(ui::Screen &s, const ui::TextBox &company, const ui::TextBox &employee,
                  const std::string &title);

// The employee key that a company box and an employee box name; none when either is not a
// whole number or the key is beyond the range.
std::optional<int32_t> employeeKeyOf(const ui::TextBox &company, const ui::TextBox &employee);
