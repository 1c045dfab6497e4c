#pragma once
#include "store/StoredText.h"

#include <string>
#include <utility>
#include <vector>

namespace ui {
class Screen;
class TextBox;
} // namespace ui

// Refusing a stored text where the user typed it: the box is named.
namespace stored {

// "<caption>に「"」（二重引用符）は使えません。"
std::string quoteRefusal(const std::string &caption);

// A box and the caption that names it in a message.
using NamedBox = std::pair<const ui::TextBox *, std::string>;
// Shows the refusal (style 48, the title given) for the first box whose text holds a double
// quote and returns false; true when none does.
bool refuseQuotes(ui::Screen &screen, const std::vector<NamedBox> &boxes, const std::string &title);

} // namespace stored
