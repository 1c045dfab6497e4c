#pragma once
#include <string>
#include <string_view>

// Record files are code page 932 on disk; the program works in UTF-8.
namespace cp932 {
// Characters code page 932 cannot hold become "?", as the platform's own conversion does.
std::string fromUtf8(std::string_view utf8);
// Bytes that are not valid code page 932 become U+FFFD.
std::string toUtf8(std::string_view bytes);
} // namespace cp932
