#pragma once
#include <string>
#include <string_view>
#include <vector>

// A stored text is one line of its record file, between double quotes with no escaping: a
// line break inside it would start a new value and shift every later one, and a double quote
// ends it early when it is read back. The file is code page 932: a character it cannot hold
// would be written as "?".
namespace stored {

// Why a record holding such a text is not written.
constexpr const char *UnstorableText = "改行または「\"」（二重引用符）を含む文字は保存できません。";

bool holdsLineBreak(std::string_view s);
bool holdsQuote(std::string_view s);
// The characters of s that code page 932 cannot hold, each once.
std::vector<std::string> unholdable(std::string_view s);
// The characters as a message names them: 「鷗」「𠮷」. One that shows nothing on its own (a
// combining mark, a joiner, a variation selector, a control) is named by its code, 「U+0301」.
std::string named(const std::vector<std::string> &characters);
// Why a record holding such characters is not written.
std::string unholdableText(const std::vector<std::string> &characters);
// Every line break (CR LF, a lone CR or a lone LF) becomes one blank.
std::string oneLine(std::string_view s);

} // namespace stored
