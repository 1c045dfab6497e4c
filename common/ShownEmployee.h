#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace ui {
class Screen;
class TextBox;
} // namespace ui

// The employee whose entries a screen shows, from its last load or save. Another company or
// employee chosen in the screen's boxes since (without a load) must not receive them.
class ShownEmployee {
  public:
    void set(int32_t key) { key_ = key; }
    void reset() { key_.reset(); }

    // True when nothing is shown yet, when the boxes name no employee (the step that reads
    // them fails its own way) or when they name the shown one.
    bool admits(std::optional<int32_t> boxesKey) const {
        return !key_ || !boxesKey || *boxesKey == *key_;
    }
    // admits(), and otherwise tells the user on behalf of s and answers false.
    bool allows(ui::Screen &s, std::optional<int32_t> boxesKey, const std::string &title) const;

  private:
    std::optional<int32_t> key_;
};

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
