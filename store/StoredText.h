#pragma once
#include <string>
#include <string_view>

// A stored text is one line of its record file, between double quotes with no escaping: a
// line break inside it would start a new value and shift every later one, and a double quote
// ends it early when it is read back.
namespace stored {

// Why a record holding such a text is not written.
constexpr const char *UnstorableText = "改行または「\"」（二重引用符）を含む文字は保存できません。";

bool holdsLineBreak(std::string_view s);
bool holdsQuote(std::string_view s);
// Every line break (CR LF, a lone CR or a lone LF) becomes one blank.
std::string oneLine(std::string_view s);

} // namespace stored
