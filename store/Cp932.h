#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Record files are code page 932 on disk; the program works in UTF-8.
namespace cp932 {
// How many bytes from the start are ASCII, which both encodings keep byte for byte.
size_t asciiPrefix(std::string_view bytes);
// Characters code page 932 cannot hold become "?", as the platform's own conversion does.
std::string fromUtf8(std::string_view utf8);
// The characters of a UTF-8 text that code page 932 cannot hold (fromUtf8 would make each a
// "?"), each once, in the order they first stand.
std::vector<std::string> unholdable(std::string_view utf8);
// Bytes that are not valid code page 932 become U+FFFD; firstBad, when given, receives the
// offset of the first such byte (npos when there is none).
std::string toUtf8(std::string_view bytes, size_t *firstBad = nullptr);
// The offset of the first byte toUtf8 would replace (npos when there is none), found
// without converting.
size_t firstUnconvertible(std::string_view bytes);
// How many bytes from the start are characters that convert, up to the first double quote,
// control character or byte that does not convert (a quoted text's run).
size_t textRun(std::string_view bytes);
// The same, appended to out (firstBad counts from the start of bytes).
void appendUtf8(std::string &out, std::string_view bytes, size_t *firstBad = nullptr);
} // namespace cp932
