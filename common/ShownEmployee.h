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
    // them fails its own way) or when they name the shown one; otherwise tells the user on
    // behalf of s and answers false.
    bool allows(ui::Screen &s, std::optional<int32_t> boxesKey, const std::string &title) const;

  private:
    std::optional<int32_t> key_;
};

// The employee key that a company box and an employee box name; none when either is not a
// whole number or the key is beyond the range.
std::optional<int32_t> employeeKeyOf(const ui::TextBox &company, const ui::TextBox &employee);
