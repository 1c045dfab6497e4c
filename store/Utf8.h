#pragma once
#include <algorithm>
#include <cstddef>
#include <string_view>

// The characters of UTF-8 texts, one rule for every layer (the screens' typing limit, the
// printed pages' wrapping, the conversion to code page 932): a character is its first byte and
// as many bytes as that byte announces; one cut short by the end of the text is what is left.
namespace utf8 {

// Whether a byte carries on a character rather than starting one.
constexpr bool continues(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The length in bytes of the character that starts at `at`, inside the text.
constexpr size_t characterLength(std::string_view t, size_t at) {
    const unsigned char c = static_cast<unsigned char>(t[at]);
    const size_t announced = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    return std::min(announced, t.size() - at);
}

// The number of characters of a text.
constexpr size_t characterCount(std::string_view t) {
    size_t n = 0;
    for (size_t at = 0; at < t.size(); at += characterLength(t, at))
        ++n;
    return n;
}

// The length in bytes of the first n characters of a text, or of all of it when it is shorter.
constexpr size_t prefixLength(std::string_view t, size_t n) {
    size_t at = 0;
    for (size_t k = 0; k < n && at < t.size(); ++k)
        at += characterLength(t, at);
    return at;
}

} // namespace utf8
