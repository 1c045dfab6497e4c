#pragma once
#include "store/StoredText.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ui {
class Screen;
class TextBox;
} // namespace ui

// Refusing a stored text where the user typed it: the box is named, and so is what it may not
// hold.
namespace stored {

// "<caption>に「"」（二重引用符）は使えません。"
std::string quoteRefusal(const std::string &caption);
// "<caption>に「鷗」は使えません（…）。": characters code page 932 cannot hold.
std::string characterRefusal(const std::string &caption, const std::vector<std::string> &chars);

// A box and the caption that names it in a message.
using NamedBox = std::pair<const ui::TextBox *, std::string>;
// The refusal of the first box whose text a record cannot hold (a double quote, or characters
// code page 932 has not); none when every one can be stored.
std::optional<std::string> refusal(const std::vector<NamedBox> &boxes);
// Shows that refusal (style 48, the title given; once in an operation) and returns false; true
// when there is none.
// The boxes keep what was typed, for the clerk to mend.
bool refuseUnstorable(ui::Screen &screen, const std::vector<NamedBox> &boxes,
                      const std::string &title);

} // namespace stored
