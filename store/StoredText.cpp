#include "store/StoredText.h"
#include "store/Cp932.h"

#include <cstdio>
#include <utility>

namespace stored {

bool holdsLineBreak(std::string_view s) {
    return s.find_first_of("\r\n") != std::string_view::npos;
}

bool holdsQuote(std::string_view s) {
    return s.find('"') != std::string_view::npos;
}

std::string oneLine(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\r') {
            if (i + 1 < s.size() && s[i + 1] == '\n') ++i;
            out += ' ';
        } else if (s[i] == '\n') {
            out += ' ';
        } else {
            out += s[i];
        }
    }
    return out;
}

std::vector<std::string> unholdable(std::string_view s) {
    return cp932::unholdable(s);
}

namespace {

// The code point of one UTF-8 character; U+FFFD for one cut short.
char32_t codePoint(std::string_view c) {
    const auto b = [&](size_t i) { return char32_t(static_cast<unsigned char>(c[i])); };
    if (c.empty()) return 0xFFFD;
    const size_t length = b(0) < 0x80 ? 1 : b(0) < 0xE0 ? 2 : b(0) < 0xF0 ? 3 : 4;
    if (c.size() < length) return 0xFFFD;
    if (length == 1) return b(0);
    char32_t u = b(0) & (0x7F >> length);
    for (size_t i = 1; i < length; ++i)
        u = u << 6 | (b(i) & 0x3F);
    return u;
}

// Characters that show nothing of their own between the brackets, or lean on the bracket.
bool showsNothing(char32_t u) {
    const std::pair<char32_t, char32_t> ranges[] = {
        {0x0000, 0x001F},   {0x007F, 0x00A0}, {0x00AD, 0x00AD}, {0x0300, 0x036F},
        {0x1AB0, 0x1AFF},   {0x1DC0, 0x1DFF}, {0x2000, 0x200F}, {0x2028, 0x202F},
        {0x205F, 0x206F},   {0x20D0, 0x20FF}, {0x3099, 0x309A}, {0xFE00, 0xFE0F},
        {0xFE20, 0xFE2F},   {0xFEFF, 0xFEFF}, {0xFFF9, 0xFFFB}, {0xE0000, 0xE007F},
        {0xE0100, 0xE01EF},
    };
    for (const auto &[from, to] : ranges)
        if (u >= from && u <= to) return true;
    return false;
}

} // namespace

std::string named(const std::vector<std::string> &characters) {
    std::string out;
    for (const std::string &c : characters) {
        const char32_t u = codePoint(c);
        if (showsNothing(u)) {
            char code[16];
            std::snprintf(code, sizeof code, "U+%04X", unsigned(u));
            out += std::string("「") + code + "」";
        } else {
            out += "「" + c + "」";
        }
    }
    return out;
}

std::string unholdableText(const std::vector<std::string> &characters) {
    return named(characters) +
           "は記録の文字コード（コードページ932）にない文字のため、保存できません。";
}

} // namespace stored
