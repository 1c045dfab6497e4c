#include "common/Cp932.h"

#include <cerrno>
#include <iconv.h>
#include <stdexcept>

namespace cp932 {
namespace {

// One conversion direction; unconvertible input is replaced and skipped.
std::string convert(const char *to, const char *from, std::string_view in,
                    std::string_view replacement, size_t skipUnit) {
    iconv_t cd = iconv_open(to, from);
    if (cd == (iconv_t)-1) throw std::runtime_error("iconv cannot convert between CP932 and UTF-8");
    std::string out;
    out.reserve(in.size() * 2);
    char *src = const_cast<char *>(in.data());
    size_t srcLeft = in.size();
    char buf[4096];
    while (srcLeft > 0) {
        char *dst = buf;
        size_t dstLeft = sizeof buf;
        size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        out.append(buf, dst - buf);
        if (r == (size_t)-1) {
            if (errno == E2BIG) continue;
            // EILSEQ or EINVAL: replace one character (or byte) and go on.
            out += replacement;
            size_t step = skipUnit;
            if (skipUnit == 0) { // one UTF-8 sequence
                unsigned char c = static_cast<unsigned char>(*src);
                step = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
            }
            if (step > srcLeft) step = srcLeft;
            src += step;
            srcLeft -= step;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    iconv_close(cd);
    return out;
}

} // namespace

std::string fromUtf8(std::string_view utf8) {
    return convert("CP932", "UTF-8", utf8, "?", 0);
}

std::string toUtf8(std::string_view bytes) {
    return convert("UTF-8", "CP932", bytes, "\xEF\xBF\xBD", 1);
}

} // namespace cp932
