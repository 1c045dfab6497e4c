#include "store/Numbers.h"
#include "store/RtError.h"

#include <cmath>
#include <limits>

namespace num {

std::string formatAmount(int64_t v) {
    if (v == 0) return "";
    bool neg = v < 0;
    uint64_t u = neg ? uint64_t(0) - uint64_t(v) : uint64_t(v);
    std::string digits = std::to_string(u);
    std::string out;
    int n = int(digits.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return neg ? "-" + out : out;
}

std::string dec(int64_t v) {
    return std::to_string(v);
}

double roundEvenD(double v) {
    double f = std::floor(v);
    double diff = v - f;
    if (diff > 0.5) return f + 1;
    if (diff < 0.5) return f;
    return std::fmod(f, 2.0) == 0 ? f : f + 1;
}

int32_t roundEven(double v) {
    if (!std::isfinite(v)) rt::raise(rt::Err::Overflow);
    double r = roundEvenD(v);
    if (r < double(std::numeric_limits<int32_t>::min()) ||
        r > double(std::numeric_limits<int32_t>::max()))
        rt::raise(rt::Err::Overflow);
    return int32_t(r);
}

int32_t toLong(int64_t v) {
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
        rt::raise(rt::Err::Overflow);
    return int32_t(v);
}

int16_t toInt(int64_t v) {
    if (v < std::numeric_limits<int16_t>::min() || v > std::numeric_limits<int16_t>::max())
        rt::raise(rt::Err::Overflow);
    return int16_t(v);
}

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// A Japanese input method types digits and signs full width: they read as their ASCII
// counterparts, and the ideographic blank as a blank.
std::string narrowed(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const unsigned char c0 = static_cast<unsigned char>(s[i]);
        if (i + 2 < s.size() && c0 == 0xEF && static_cast<unsigned char>(s[i + 1]) == 0xBC) {
            const unsigned char c2 = static_cast<unsigned char>(s[i + 2]);
            if (c2 >= 0x90 && c2 <= 0x99) { // ０ to ９
                out += char('0' + (c2 - 0x90));
                i += 3;
                continue;
            }
            const char ascii = c2 == 0x8B   ? '+' // ＋
                               : c2 == 0x8C ? ',' // ，
                               : c2 == 0x8D ? '-' // －
                               : c2 == 0x8E ? '.' // ．
                                            : '\0';
            if (ascii) {
                out += ascii;
                i += 3;
                continue;
            }
        }
        if (s.substr(i, 3) == "\xE2\x88\x92") { // − minus sign
            out += '-';
            i += 3;
            continue;
        }
        if (s.substr(i, 3) == "\xE3\x80\x80") { // ideographic blank
            out += ' ';
            i += 3;
            continue;
        }
        out += s[i];
        ++i;
    }
    return out;
}

// How a text read as a number came out.
enum class Parsed { Number, NotANumber, TooLarge };

// Parses the accepted number forms into an exact value rounded half to even, without raising:
// a damaged record's judgement asks this of every line that is not plain decimal.
// Digits are accumulated as integer and fraction strings so no precision is lost.
Parsed parseWhole(std::string_view typed, int64_t &value) {
    const std::string text = narrowed(typed);
    const std::string_view s = text;
    size_t b = 0, e = s.size();
    auto stripFront = [&] {
        while (b < e && isBlank(s[b]))
            ++b;
    };
    auto stripBack = [&] {
        while (e > b && isBlank(s[e - 1]))
            --e;
    };
    stripFront();
    stripBack();
    bool neg = false;
    if (b < e && (s[b] == '+' || s[b] == '-')) {
        neg = s[b] == '-';
        ++b;
        stripFront();
    }
    std::string intPart, fracPart;
    bool seenDot = false, seenDigit = false;
    for (size_t i = b; i < e; ++i) {
        char c = s[i];
        if (c >= '0' && c <= '9') {
            (seenDot ? fracPart : intPart) += c;
            seenDigit = true;
        } else if (c == ',' && !seenDot) {
            continue;
        } else if (c == '.' && !seenDot) {
            seenDot = true;
        } else {
            return Parsed::NotANumber;
        }
    }
    if (!seenDigit) return Parsed::NotANumber;
    size_t nz = intPart.find_first_not_of('0');
    intPart = nz == std::string::npos ? "0" : intPart.substr(nz);
    if (intPart.size() > 12) return Parsed::TooLarge;
    int64_t whole = std::stoll(intPart);
    // Half to even on the exact decimal fraction.
    if (!fracPart.empty()) {
        char first = fracPart[0];
        bool restNonZero = fracPart.find_first_not_of('0', 1) != std::string::npos;
        if (first > '5' || (first == '5' && restNonZero) || (first == '5' && whole % 2 == 1))
            ++whole;
    }
    value = neg ? -whole : whole;
    return Parsed::Number;
}

int64_t parseWhole(std::string_view typed) {
    int64_t v = 0;
    switch (parseWhole(typed, v)) {
    case Parsed::NotANumber:
        rt::raise(rt::Err::TypeMismatch);
    case Parsed::TooLarge:
        rt::raise(rt::Err::Overflow);
    case Parsed::Number:
        break;
    }
    return v;
}

} // namespace

int32_t readLong(std::string_view text) {
    return toLong(parseWhole(text));
}
int16_t readInt(std::string_view text) {
    return toInt(parseWhole(text));
}

bool readsAsLong(std::string_view text) {
    int64_t v = 0;
    return parseWhole(text, v) == Parsed::Number && v >= std::numeric_limits<int32_t>::min() &&
           v <= std::numeric_limits<int32_t>::max();
}

int32_t readLongOr0(std::string_view text) {
    if (text.empty()) return 0; // the usual empty box, without an error raised for it
    try {
        return readLong(text);
    } catch (const rt::RtError &) {
        return 0;
    }
}

int32_t readAmountOr0(std::string_view text) {
    if (text.empty()) return 0; // the usual empty box, without an error raised for it
    try {
        return readLong(text);
    } catch (const rt::RtError &e) {
        if (e.code == rt::Err::Overflow) throw;
        return 0;
    }
}

namespace {
bool blankOnly(std::string_view text) {
    const std::string n = narrowed(text);
    return n.find_first_not_of(" \t") == std::string::npos;
}
} // namespace

int32_t readStoredAmount(std::string_view text) {
    if (blankOnly(text)) return 0;
    return readLong(text);
}

int16_t readStoredCount(std::string_view text) {
    if (blankOnly(text)) return 0;
    return readInt(text);
}

int16_t readCountOr0(std::string_view text) {
    if (text.empty()) return 0; // the usual empty box, without an error raised for it
    try {
        return readInt(text);
    } catch (const rt::RtError &e) {
        if (e.code == rt::Err::Overflow) throw;
        return 0;
    }
}

} // namespace num
